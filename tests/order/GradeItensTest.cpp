// The order screen's item grid: the colour and icon tables as plain rules, and on a stored
// document the marking of lines, the replication of a column to the marked ones, the payment
// type of a service line and the warning of different delivery and billing states.

#include "TelaPedidoTeste.h"

#include "order/NVUGradeItens.h"
#include "platform/Connection.h"

using namespace GradeItens;

namespace {
// Baseline for the rule tables: an active line with a product and quantity 2, no promotion and no
// lot control. A quantity of 0 or an empty REFPRO would already bring in the waiting or empty line
// colours, so each case starts from here and changes just the fields its rule reads.
TLinhaGrade LinhaComum() {
    TLinhaGrade l;
    l.FLGEST = QStringLiteral("A");
    l.TIPENT = QStringLiteral("1");
    l.TIPPRO = QStringLiteral("0");
    l.PROMOC = QStringLiteral("N");
    l.REFPRO = QStringLiteral("101");
    l.USALOT = QStringLiteral("F");
    l.QTDITE = 2;
    return l;
}
} // namespace

// Each rule of the colour table on an ordinary line of an ordinary document; a later rule wins
// over an earlier one unless the earlier stops.
TEST(GradeItens, CoresDasCelulas) {
    struct Caso {
        const char* nome;
        const char* campo;
        // Applied to a fresh line and document before the colours are asked for, so a case can
        // alter either one.
        std::function<void(TLinhaGrade&, TDocumentoGrade&)> muda;
        TColor fundo, fonte;
        // Last and defaulted, so that rows about unselected cells can leave it out; the two
        // selected rows set it to true.
        bool destacada = false;
    };
    const TColor cinza = clBtnFace;
    const Caso casos[] = {
        {"ordinary", "QTDITE", [](auto&, auto&) {}, clWindow, clBlack},
        {"locked lines", "QTDITE", [](auto&, auto& d) { d.LinhasBloqueadas = true; }, cinza, clBlack},
        {"stock location stops", "DESCRI",
         [](auto& l, auto& d) {
             // A non-zero CODMUL makes the cell take the document's own colour pair. Both the
             // background and the font must come back exactly as given here.
             l.CODMUL = 3;
             d.CorFundoCodMul = 0x112233;
             d.CorLetraCodMul = 0x445566;
         },
         0x112233, 0x445566},
        {"maximum discount", "DESMAX", [](auto&, auto&) {}, clSilver, clBlack},
        {"in a load", "QTDITE", [](auto& l, auto&) { l.ComCarga = true; }, cinza, clBlack},
        {"invoiced header", "VLRITE", [](auto&, auto& d) { d.FLGEST = QStringLiteral("E"); }, cinza, clBlack},
        {"payment type: its cell", "TIPPGT", [](auto& l, auto&) { l.ComTipoPagamento = true; }, clWindow,
         clBlack},
        {"payment type: other cells", "QTDITE", [](auto& l, auto&) { l.ComTipoPagamento = true; }, cinza,
         clBlack},
        {"information field", "VLRENT", [](auto&, auto&) {}, cinza, clBlack},
        {"computed field", "VLRICM", [](auto&, auto&) {}, cinza, clBlack},
        {"task column of a task product", "TECEQP", [](auto& l, auto&) { l.FLGSER = QStringLiteral("E"); },
         clWindow, clBlack},
        {"task column otherwise", "TECEQP", [](auto&, auto&) {}, cinza, clBlack},
        {"service tax on a product", "PERISS", [](auto&, auto&) {}, cinza, clBlack},
        {"service tax on a service", "PERISS", [](auto& l, auto&) { l.TIPPRO = QStringLiteral("1"); },
         clWindow, clBlack},
        {"waiting line", "DESCRI", [](auto& l, auto&) { l.QTDITE = 0; }, clMoneyGreen, clBlack},
        {"waiting line, any cell", "VLRITE", [](auto& l, auto&) { l.QTDITE = 0; }, clMoneyGreen, clBlack},
        {"empty line", "VLRITE",
         [](auto& l, auto&) {
             // The case above has the same column and the same zero quantity but keeps its REFPRO,
             // and is green. Clearing REFPRO as well turns the line from waiting into empty, and
             // the background falls back to clWindow.
             l.QTDITE = 0;
             l.REFPRO.clear();
         },
         clWindow, clBlack},
        {"lot required", "NUMLOT", [](auto& l, auto&) { l.USALOT = QStringLiteral("T"); }, clInfoBk, clBlack},
        {"lot of a cancelled line", "NUMLOT",
         [](auto& l, auto&) {
             // USALOT "T" alone gives clInfoBk in the previous case; cancelling the line must win
             // over it and leave the cell grey.
             l.USALOT = QStringLiteral("T");
             l.FLGEST = QStringLiteral("C");
         },
         cinza, clBlack},
        {"reserve branch fixed", "FILRES", [](auto& l, auto&) { l.FilialPeloTipoEntrega = true; }, cinza,
         clBlack},
        {"promotion font", "QTDITE", [](auto& l, auto&) { l.PROMOC = QStringLiteral("Q"); }, clWindow,
         clGreen},
        {"selected cell", "QTDITE", [](auto&, auto&) {}, clSkyBlue, clBlack, true},
        {"selected promoted cell", "QTDITE", [](auto& l, auto&) { l.PROMOC = QStringLiteral("E"); },
         clMoneyGreen, clGreen, true},
    };
    // The line and the document are rebuilt on each pass, so what one case changes cannot colour
    // the next.
    for (const Caso& c : casos) {
        TLinhaGrade l = LinhaComum();
        TDocumentoGrade d;
        d.FLGEST = QStringLiteral("A");
        c.muda(l, d);
        TCores entrada;
        // Selection reaches CoresCelula through the incoming background: clHighlight goes in, and
        // the table expects clSkyBlue back, or clMoneyGreen for a promoted line.
        entrada.Fundo = c.destacada ? clHighlight : clWindow;
        const TCores r = CoresCelula(QLatin1String(c.campo), false, false, l, d, entrada);
        EXPECT_EQ(r.Fundo, c.fundo) << c.nome;
        EXPECT_EQ(r.Fonte, c.fonte) << c.nome;
    }
    // The table compares colours alone, so the read-only flag that locked lines also set is
    // checked here.
    TDocumentoGrade bloqueado;
    bloqueado.LinhasBloqueadas = true;
    EXPECT_TRUE(
        CoresCelula(QStringLiteral("QTDITE"), false, false, LinhaComum(), bloqueado, {}).SomenteLeitura);
}

TEST(GradeItens, IconesDasCelulas) {
    struct Caso {
        const char* campo;
        const char* valor;
        bool carga;
        const char* bonus;
        int icone;
    };
    // The state "A" has three outcomes: 24 plainly, 106 on a bonus document and 102 when the line
    // is in a load. The value -1 is expected for an unknown state, for ITEM_PRESENTE "F" and for a
    // column without icons.
    const Caso casos[] = {
        {"FLGEST", "C", false, "F", 9},          {"FLGEST", "O", false, "F", 50},
        {"FLGEST", "A", false, "F", 24},         {"FLGEST", "A", false, "T", 106},
        {"FLGEST", "T", false, "F", 23},         {"FLGEST", "E", false, "F", 55},
        {"FLGEST", "R", false, "F", 52},         {"FLGEST", "A", true, "F", 102},
        {"FLGEST", "X", false, "F", -1},         {"PROMOC", "E", false, "F", 83},
        {"PROMOC", "Q", false, "F", 92},         {"PROMOC", "N", false, "F", 91},
        {"ITEM_PRESENTE", "T", false, "F", 108}, {"ITEM_PRESENTE", "F", false, "F", -1},
        {"QTDITE", "", false, "F", -1},
    };
    for (const Caso& c : casos) {
        TLinhaGrade l;
        const QString v = QLatin1String(c.valor);
        // The same value goes into all three fields, so the column name has to pick the right
        // table: "E" gives 55 through FLGEST but 83 through PROMOC.
        l.FLGEST = l.PROMOC = l.ITEM_PRESENTE = v;
        l.ComCarga = c.carga;
        EXPECT_EQ(IconeCelula(QLatin1String(c.campo), l, QLatin1String(c.bonus)), c.icone)
            << c.campo << c.valor;
    }
}

TEST(GradeItens, TabelaDaReplicacao) {
    for (const char* c : {"TOTDES", "VLRDES_DESC", "VLRDES_ACRE", "DESMUL", "TIPENT", "FILRES", "TAXDES"})
        EXPECT_TRUE(ColunaReplicavel(QLatin1String(c))) << c;
    for (const char* c : {"QTDITE", "VLRITE", "NUMLOT"})
        EXPECT_FALSE(ColunaReplicavel(QLatin1String(c))) << c;
    EXPECT_EQ(PerguntaReplicacao(QStringLiteral("VLRDES_DESC")),
              QStringLiteral("Replicar o valor do campo selecionado?"));
    EXPECT_EQ(PerguntaReplicacao(QStringLiteral("TAXDES")),
              QStringLiteral("Replicar o valor do campo selecionado para os itens marcados?"));
    // The arguments are the column, the line's state and its mark. The unit discount takes part
    // even on a cancelled, unmarked line; TAXDES needs a line that is both marked and not
    // cancelled, and the two refusals below break one condition each.
    EXPECT_TRUE(ParticipaReplicacao(QStringLiteral("VLRDES_DESC"), QStringLiteral("C"), QStringLiteral("F")));
    EXPECT_TRUE(ParticipaReplicacao(QStringLiteral("TAXDES"), QStringLiteral("A"), QStringLiteral("T")));
    EXPECT_FALSE(ParticipaReplicacao(QStringLiteral("TAXDES"), QStringLiteral("C"), QStringLiteral("T")));
    EXPECT_FALSE(ParticipaReplicacao(QStringLiteral("TAXDES"), QStringLiteral("A"), QStringLiteral("F")));
    // The arguments are the replicated type, the user's default and whether the user holds the
    // permission. A "6" gives way to the default just when that default is "7" and the permission
    // is missing; a default of "1" leaves the "6", and a "2" passes through unchanged.
    EXPECT_EQ(TipoEntregaReplicado(QStringLiteral("6"), QStringLiteral("7"), false), QStringLiteral("7"));
    EXPECT_EQ(TipoEntregaReplicado(QStringLiteral("6"), QStringLiteral("7"), true), QStringLiteral("6"));
    EXPECT_EQ(TipoEntregaReplicado(QStringLiteral("6"), QStringLiteral("1"), false), QStringLiteral("6"));
    EXPECT_EQ(TipoEntregaReplicado(QStringLiteral("2"), QStringLiteral("7"), false), QStringLiteral("2"));
    // States are compared without their surrounding blanks: " SP" equals "SP", "MG " still differs
    // from it, and a state made of blanks counts as not filled in, which is no divergence.
    EXPECT_TRUE(EstadosDivergentes(QStringLiteral("SP"), QStringLiteral("MG ")));
    EXPECT_FALSE(EstadosDivergentes(QStringLiteral("SP"), QStringLiteral(" SP")));
    EXPECT_FALSE(EstadosDivergentes(QStringLiteral("SP"), QStringLiteral("  ")));
}

namespace {

// Abre has to come first in each test, since it creates the screen and opens the two datasets that
// PoeLinha and Coluna work on.
struct GradePedidoTeste : TelaPedidoTeste {
    void Abre(int itens) {
        Cria();
        // Kept until the item query below, which needs the FILPRE and CODPRE that the document was
        // created with.
        TDocumentoTeste d;
        d.Itens = itens;
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
        // The datasets are opened directly, without keying the document into the screen, so the
        // editable flag is set by hand.
        pedido->FPedidoEditavel = true;
        Sessao->ValidaEstoqueOrder = false;
        for (int n = 1; n <= itens; ++n) // discounts within the limits: no question
            for (const char* c : {"DESMAX", "DESIDE"})
                PoeLinha(n, c, 50.0);
        // Fields can be set only while the dataset is being edited, and Edit is called just when
        // it is still browsing. The header is not posted afterwards, so tests can go on setting
        // its fields without another Edit.
        if (dm->qr_Pedido.State() == TDataSetState::dsBrowse) dm->qr_Pedido.Edit();
        for (const char* c : {"FILCLI", "PLA_PREINF"})
            dm->qr_Pedido.FieldByName(QLatin1String(c))->SetValue(QString());
        dm->qr_Pedido.FieldByName(QStringLiteral("PLA_INDDES"))->SetValue(100.0);
    }
    // Line n (1-based): a field's value set and posted.
    void PoeLinha(int n, const char* campo, const QVariant& v) {
        // Positions by count from the first line: n = 1 moves by 0, n = 3 by 2. Line n stays
        // current afterwards, so a test that depends on the current line must move again after
        // calling this.
        dm->qr_Item.First();
        dm->qr_Item.MoveBy(n - 1);
        dm->qr_Item.Edit();
        TField* f = dm->qr_Item.FieldByName(QLatin1String(campo));
        // Lets the test write fields that are read-only on the grid. The flag is not put back, so
        // the field stays writable for the rest of the test.
        f->ReadOnly = false;
        f->SetValue(v);
        dm->qr_Item.Post();
    }
    QStringList Coluna(const char* campo) {
        QStringList r;
        // The walk below ends past the last line; the bookmark brings back the current one, so a
        // column can be read between two steps without disturbing a check on RecNo.
        const TBookmark b = dm->qr_Item.GetBookmark();
        for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next())
            r << dm->qr_Item.FieldByName(QLatin1String(campo))->Value().toString();
        dm->qr_Item.GotoBookmark(b);
        return r;
    }
};

} // namespace

// Marking skips cancelled lines; the current line stays current.
TEST_F(GradePedidoTeste, MarcarDesmarcarEInverter) {
    NV_REQUIRE_DB();
    Abre(3);
    PoeLinha(2, "FLGEST", QStringLiteral("C"));
    dm->qr_Item.Last();
    pedido->bt_MarcarTodosClick();
    EXPECT_EQ(Coluna("REPLICAR"), (QStringList{"T", "F", "T"}));
    EXPECT_EQ(dm->qr_Item.RecNo(), 3);
    PoeLinha(1, "REPLICAR", QStringLiteral("F"));
    pedido->bt_InverteSelecaoClick();
    EXPECT_EQ(Coluna("REPLICAR"), (QStringList{"T", "F", "F"}));
    pedido->bt_DesmarcarTodosClick();
    EXPECT_EQ(Coluna("REPLICAR"), (QStringList{"F", "F", "F"}));
    // The marking loops must give back every DisableControls they take, or the grid would stop
    // following the dataset.
    EXPECT_FALSE(dm->qr_Item.ControlsDisabled());
}

// A discount percent replicated to three marked lines, one of them cancelled: the two others
// take it through their field rules; the unit discount asks the shorter question and reaches
// every line; a declined question changes nothing.
TEST_F(GradePedidoTeste, ReplicaParaAsLinhasMarcadas) {
    NV_REQUIRE_DB();
    Abre(4);
    for (int n : {1, 2, 3})
        PoeLinha(n, "REPLICAR", QStringLiteral("T"));
    PoeLinha(3, "FLGEST", QStringLiteral("C"));
    const QStringList antes = Coluna("VLRITE");
    PoeLinha(1, "TAXDES", -10.0);
    dm->qr_Item.First();
    // The replication takes its column from the grid's current column and its value from the
    // current line, so both are set before the click.
    tela.DefineColunaAtual(QStringLiteral("gd_Item"), QStringLiteral("TAXDES"));

    // The answer must be scripted before the click, because the question is asked inside it.
    dialogos.script.Answers = {mrCancel};
    pedido->bt_ReplicarClick();
    EXPECT_EQ(Coluna("VLRITE"), antes);
    // An assertion that stops the test, since the next check indexes the first message.
    ASSERT_EQ(Mensagens().size(), 1);
    EXPECT_EQ(Mensagens()[0],
              QStringLiteral("Replicar o valor do campo selecionado para os itens marcados?"));

    // Without this the declined question would still be in the list and the count below would be
    // 2.
    dialogos.script.Messages.clear();
    dialogos.script.Answers = {mrOk};
    pedido->bt_ReplicarClick();
    EXPECT_EQ(Mensagens().size(), 1) << Mensagens().join(QLatin1Char('|')).toStdString();
    const QStringList depois = Coluna("VLRITE"), taxas = Coluna("TAXDES");
    for (int i : {0, 1}) {
        EXPECT_NEAR(depois[i].toDouble(), antes[i].toDouble() * 0.9, 1e-3) << i;
        EXPECT_NEAR(taxas[i].toDouble(), -10, 1e-6) << i;
    }
    EXPECT_EQ(depois[2], antes[2]) << "the cancelled line is skipped";
    EXPECT_EQ(depois[3], antes[3]) << "the unmarked line is skipped";
    EXPECT_EQ(dm->qr_Item.RecNo(), 1);

    // the unit discount reaches every line; the cancelled one is refused by its rules
    dm->qr_Item.First();
    PoeLinha(1, "VLRDES_DESC", 0.5);
    dm->qr_Item.First();
    tela.DefineColunaAtual(QStringLiteral("gd_Item"), QStringLiteral("VLRDES_DESC"));
    dialogos.script.Messages.clear();
    dialogos.script.Answers = {mrOk};
    pedido->bt_ReplicarClick();
    // The count is a lower bound because the refusal of the cancelled line adds its message after
    // the question.
    ASSERT_GE(Mensagens().size(), 1);
    EXPECT_EQ(Mensagens()[0], QStringLiteral("Replicar o valor do campo selecionado?"));
    EXPECT_TRUE(Mensagens().contains(QStringLiteral("Não é permitido alterar um item cancelado.")));
    const QStringList unidade = Coluna("VLRDES_DESC");
    EXPECT_NEAR(unidade[3].toDouble(), 0.5, 1e-6) << "an unmarked line takes the unit discount";
}

// Replicated delivery types: quote-only becomes the user's default "7" without permission 399.
TEST_F(GradePedidoTeste, ReplicaTipoDeEntrega) {
    NV_REQUIRE_DB();
    // The guard is never committed, so the change to the delivery type table ends with the test.
    TTransactionGuard desfaz(&Db);
    exec(QStringLiteral("UPDATE TD_ENT SET ENTATI = 'T' WHERE TIPENT = '7'")); // the user's default, offered
    Abre(2);
    Sessao->Transportadora = QStringLiteral("7");
    // The permissions are indexed from zero, so permission 399 sits at 398.
    Sessao->Permissoes[398] = false;
    PoeLinha(1, "REPLICAR", QStringLiteral("T"));
    PoeLinha(2, "REPLICAR", QStringLiteral("T"));
    // The quote-only type is put on the source line alone. Both lines must end with "7", which
    // shows that the substitution also rewrites the line the value came from.
    PoeLinha(1, "TIPENT", QStringLiteral("6"));
    dm->qr_Item.First();
    tela.DefineColunaAtual(QStringLiteral("gd_Item"), QStringLiteral("TIPENT"));
    dialogos.script.Answers = {mrOk};
    pedido->bt_ReplicarClick();
    EXPECT_EQ(Coluna("TIPENT"), (QStringList{"7", "7"}));
}

// The replication button follows the current column; locked lines never replicate.
TEST_F(GradePedidoTeste, BotaoDeReplicarPelaColuna) {
    NV_REQUIRE_DB();
    Abre(1);
    for (const auto& [coluna, habilitado] :
         std::vector<std::pair<const char*, bool>>{{"QTDITE", false}, {"TAXDES", true}, {"FILRES", true}}) {
        // Setting the column does not refresh the button by itself; the cell change handler called
        // next does.
        tela.DefineColunaAtual(QStringLiteral("gd_Item"), QLatin1String(coluna));
        pedido->gd_ItemCellChanged();
        EXPECT_EQ(tela.Habilitado(QStringLiteral("bt_Replicar")), habilitado) << coluna;
    }
    // TAXDES enabled the button in the loop above, so the bonus flag is what has to disable it
    // here.
    pedido->FPedidoBonus = true;
    tela.DefineColunaAtual(QStringLiteral("gd_Item"), QStringLiteral("TAXDES"));
    pedido->gd_ItemCellChanged();
    EXPECT_FALSE(tela.Habilitado(QStringLiteral("bt_Replicar")));
}

// The line's own editors follow their columns: the task's technician and equipment only on a
// service line with a task, the lot only on a lot product with a quantity.
TEST_F(GradePedidoTeste, EditoresDaLinhaSeguemSuasColunas) {
    NV_REQUIRE_DB();
    Abre(1);
    // A column belonging to none of the three editors is made current, so their state has to come
    // from the line's data.
    tela.DefineColunaAtual(QStringLiteral("gd_Item"), QStringLiteral("QTDITE"));
    struct Caso {
        const char *flgser, *usalot;
        bool tarefaFixa, loteFixo;
    };
    // The first case opens all three editors and the second locks them on the same screen, so the
    // handler must also undo what it set before.
    for (const Caso& c : {Caso{"E", "T", false, false}, Caso{"F", "F", true, true}}) {
        PoeLinha(1, "FLGSER", QLatin1String(c.flgser));
        PoeLinha(1, "USALOT", QLatin1String(c.usalot));
        PoeLinha(1, "TIPENT", QStringLiteral("0"));
        pedido->gd_ItemCellChanged();
        EXPECT_EQ(tela.SomenteLeitura(QStringLiteral("cbTecnico")), c.tarefaFixa) << c.flgser;
        EXPECT_EQ(tela.SomenteLeitura(QStringLiteral("cdEquipamento")), c.tarefaFixa) << c.flgser;
        EXPECT_EQ(tela.SomenteLeitura(QStringLiteral("db_NUMLOT")), c.loteFixo) << c.usalot;
    }
}

// Different delivery and billing states show both warnings; one of them empty shows none.
TEST_F(GradePedidoTeste, DivergenciaDeEstados) {
    NV_REQUIRE_DB();
    Abre(1);
    const char* const controles[] = {"lb_EstadoFaturamentoDiferenteDestino",
                                     "lb_EstadoFaturamentoDiferenteDestino2", "bt_AvisaDivergenciaEstado",
                                     "bt_AvisaDivergenciaEstado2"};
    struct Caso {
        const char *entrega, *fatura;
        bool mostra;
    };
    // The warnings appear in the first case, so the next one also proves that they are hidden
    // again when the billing state is emptied.
    for (const Caso c : {Caso{"SP", "MG", true}, Caso{"SP", "", false}, Caso{"SP", "SP", false}}) {
        dm->qr_Pedido.FieldByName(QStringLiteral("EENT_SIGEST"))->SetValue(QLatin1String(c.entrega));
        dm->qr_Pedido.FieldByName(QStringLiteral("EFAT_SIGEST"))->SetValue(QLatin1String(c.fatura));
        pedido->VerificaDivergenciaEstado();
        for (const char* nome : controles)
            EXPECT_EQ(tela.Visivel(QLatin1String(nome)), c.mostra) << nome << c.entrega << c.fatura;
    }
    // Both states are "SP" by now: the click shows its text without comparing them again. The
    // single message also shows that the checks above opened no dialog of their own.
    pedido->bt_AvisaDivergenciaEstadoClick();
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].title, QStringLiteral("Informação"));
    EXPECT_EQ(dialogos.script.Messages[0].text,
              QStringLiteral(
                  "O estado de Faturamento e Destino não são iguais. Consulte a legislação, \r\nPode ser "
                  "necessário a emissão de notas complementares para o transporte da mercadoria."));
}

// The payment type of a service line: "Faturamento" invoices the line with its whole quantity;
// clearing it opens the line again.
TEST_F(GradePedidoTeste, TipoDePagamentoDoServico) {
    NV_REQUIRE_DB();
    Abre(1);
    dm->qr_Item.First();
    tela.DefineValor(QStringLiteral("cbTipPgt"), QStringLiteral("F"));
    // The value reads back empty when the list does not hold it. The list is then filled, each
    // entry being a caption, a tab and the stored value, and the choice is made again.
    if (tela.Valor(QStringLiteral("cbTipPgt")).isEmpty()) {
        tela.DefineItens(QStringLiteral("cbTipPgt"),
                         {QStringLiteral("Contrato\tC"), QStringLiteral("Faturamento\tF")});
        tela.DefineValor(QStringLiteral("cbTipPgt"), QStringLiteral("F"));
    }
    pedido->cbTipPgtCloseUp();
    TDataSet& it = dm->qr_Item;
    EXPECT_EQ(it.FieldByName(QStringLiteral("TIPPGT"))->AsString(), QStringLiteral("F"));
    EXPECT_EQ(it.FieldByName(QStringLiteral("FLGEST"))->AsString(), QStringLiteral("E"));
    // Compared with the line's own quantity, so the check holds whatever quantity the stored
    // document was created with.
    EXPECT_DOUBLE_EQ(it.FieldByName(QStringLiteral("QTDENT"))->AsFloat(),
                     it.FieldByName(QStringLiteral("QTDITE"))->AsFloat());
    // An empty choice must be stored as null and not as an empty string; the state goes back to
    // "A" and the invoiced quantity to 0.
    tela.DefineValor(QStringLiteral("cbTipPgt"), QString());
    pedido->cbTipPgtCloseUp();
    EXPECT_TRUE(it.FieldByName(QStringLiteral("TIPPGT"))->IsNull());
    EXPECT_EQ(it.FieldByName(QStringLiteral("FLGEST"))->AsString(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(it.FieldByName(QStringLiteral("QTDENT"))->AsFloat(), 0);
}

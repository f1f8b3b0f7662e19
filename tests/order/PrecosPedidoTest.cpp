// The order screen's pricing on the demo database: the price queries' choice of promotion, the
// price of a line, the quantities sold under a promotion, the totals of a stored document, the
// price-table change with its unpriced-lines question and the session's table at close.

#include "TelaPedidoTeste.h"

#include "foundation/NVUFuncoes.h"
#include "order/NVUConsultasPedido.h"

namespace {

struct PrecosPedidoTeste : TelaPedidoTeste {
    // Opens a stored document on the screen's data sets, header in edit as a load leaves it.
    TChavePedido Abre(TDocumentoTeste d) {
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
        pedido->FPedidoEditavel = true; // as the load leaves an open document
        return k;
    }
    QString Item(const char* campo) { return dm->qr_Item.FieldByName(QLatin1String(campo))->AsString(); }
    double ItemNum(const char* campo) { return dm->qr_Item.FieldByName(QLatin1String(campo))->AsFloat(); }
    double Cab(const char* campo) { return dm->qr_Pedido.FieldByName(QLatin1String(campo))->AsFloat(); }
    // Each line's fields (the document's own key and times left out).
    std::vector<QStringList> CamposLinhas() {
        std::vector<QStringList> r;
        TDataSet& it = dm->qr_Item;
        for (it.First(); !it.Eof(); it.Next()) {
            QStringList campos;
            for (int i = 0; i < it.FieldCount(); ++i) {
                const QString nome = it.Fields(i)->FieldName.toUpper();
                if (nome != QLatin1String("NUMPED") && nome != QLatin1String("ATU_EM") &&
                    nome != QLatin1String("DATINC"))
                    campos << nome + QLatin1Char('=') + it.Fields(i)->AsString();
            }
            r.push_back(campos);
        }
        return r;
    }
    // A line on the document for each grade the query lists.
    static void AcrescentaGrades(TDocumentoTeste& d, TDataSet& grades) {
        for (; !grades.Eof(); grades.Next())
            d.Grades.push_back({grades.FieldByName(QStringLiteral("FILMAT"))->AsString(),
                                grades.FieldByName(QStringLiteral("CODMAT"))->AsString(),
                                grades.FieldByName(QStringLiteral("CODCOR"))->AsInteger(),
                                grades.FieldByName(QStringLiteral("CODTAM"))->AsInteger()});
    }
    void DefineItem(const char* campo, const QVariant& v) {
        if (dm->qr_Item.State() != TDataSetState::dsEdit) dm->qr_Item.Edit();
        TField* f = dm->qr_Item.FieldByName(QLatin1String(campo));
        f->ReadOnly = false;
        f->SetValue(v);
    }
    void DefineCab(const char* campo, const QVariant& v) {
        if (dm->qr_Pedido.State() != TDataSetState::dsEdit) dm->qr_Pedido.Edit();
        TField* f = dm->qr_Pedido.FieldByName(QLatin1String(campo));
        f->ReadOnly = false;
        f->SetValue(v);
    }
};

const QString kPromocao = QStringLiteral(
    "INSERT INTO TT_CPM (FILCPM, SEQUEN, DESCPM, FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM,"
    " PRECOP, DATINI, DATVAL, DATINC, FILPGT, CODPGT, FILPRO, QTDMAX, CLILEV, TEMDES, FILLOT,"
    " SEQLOT, QTDMIN) VALUES ('900', LPAD('%1', 10), 'TESTE', '001', 1, '001', '  101', 1, 1, %2,"
    " %3, %4, TRUNC(AGORA()) - 30, %5, %6, %7, %8, '%9', 'F', %10, %11, %12)");

// One promotion of the white 18 l paint in the retail table (number, price, start, end, plan,
// branch, limit, take-away, lot, minimum quantity).
QString Promocao(int seq, double preco, const char* inicio, const char* fim, const char* plano,
                 const char* filial, const char* limite, const char* retira, const char* lote,
                 const char* minimo) {
    const QString p = QLatin1String(plano);
    return kPromocao.arg(seq)
        .arg(preco, 0, 'f', 2)
        .arg(QLatin1String(inicio), QLatin1String(fim),
             p == QLatin1String("NULL") ? p : QStringLiteral("'001'"),
             p == QLatin1String("NULL") ? p : QStringLiteral("'  %1'").arg(p), QLatin1String(filial),
             QLatin1String(limite), QLatin1String(retira))
        .arg(QLatin1String(lote) == QLatin1String("NULL") ? QStringLiteral("NULL") : QStringLiteral("'001'"),
             QLatin1String(lote), QLatin1String(minimo));
}

} // namespace

// The price queries choose on the server among promotions by validity, plan, branch, lot,
// minimum quantity and take-away: the first of the ones that apply (take-away first for a
// line the customer takes).
TEST_F(PrecosPedidoTeste, ConsultaEscolheAPromocao) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    // mid-day: a promotion ending today is still in force until the day ends
    Db.SelectValue(QStringLiteral(
        "SELECT set_config('nvorder.agora', TO_CHAR(CURRENT_DATE, 'YYYY-MM-DD') || ' 13:30:00', false)"));
    const char* ontem = "TRUNC(AGORA()) - 1";
    const char* adiante = "TRUNC(AGORA()) + 30";
    for (const QString& sql :
         {Promocao(1, 70, "TRUNC(AGORA()) - 30", "TRUNC(AGORA()) - 2", "NULL", "NULL", "NULL", "F", "NULL",
                   "NULL"),
          Promocao(2, 60, "TRUNC(AGORA()) + 1", adiante, "NULL", "NULL", "NULL", "F", "NULL", "NULL"),
          Promocao(3, 65, ontem, adiante, "3", "NULL", "NULL", "F", "NULL", "NULL"),
          Promocao(4, 55, ontem, adiante, "NULL", "'002'", "NULL", "F", "NULL", "NULL"),
          Promocao(5, 50, ontem, adiante, "NULL", "NULL", "NULL", "F", "'        10'", "NULL"),
          Promocao(6, 45, ontem, adiante, "NULL", "NULL", "NULL", "F", "NULL", "12"),
          Promocao(7, 85, ontem, adiante, "NULL", "NULL", "NULL", "T", "NULL", "NULL"),
          Promocao(8, 80, ontem, adiante, "NULL", "NULL", "NULL", "F", "NULL", "NULL"),
          Promocao(9, 75, ontem, "TRUNC(AGORA())", "2", "NULL", "NULL", "F", "NULL", "NULL"),
          Promocao(0, 72, ontem, "TRUNC(AGORA())", "4", "NULL", "NULL", "F", "NULL", "NULL")})
        exec(sql);
    struct Caso {
        const char* nome;
        const char* plano;
        const char* lote;
        double quantidade;
        const char* tipent;
        const char* filial;
        int promocao;
        const char* promoc; // the promotion mark both queries give
    } casos[] = {
        {"delivered, any plan", "  1", "", 0, "1", "001", 8, "Q"},
        {"the customer takes it", "  1", "", 0, "0", "001", 7, "Q"},
        {"no delivery type counts as taking", "  1", "", 0, "", "001", 7, "Q"},
        {"the plan's own promotion ending today", "  2", "", 0, "1", "001", 8, "Q"},
        {"the plan's own promotion ending today and coming first", "  4", "", 0, "1", "001", 0, "E"},
        {"another plan's promotion", "  3", "", 0, "1", "001", 3, "E"},
        {"the lot's promotion", "  1", "        10", 0, "1", "001", 5, "Q"},
        {"another lot", "  1", "        11", 0, "1", "001", 8, "Q"},
        {"minimum quantity reached", "  1", "", 12, "1", "001", 6, "Q"},
        {"minimum quantity not reached", "  1", "", 11, "1", "001", 8, "Q"},
        {"the working branch's promotion", "  1", "", 0, "1", "002", 4, "Q"},
    };
    for (const Caso& c : casos) {
        Sessao->FilialAtual = QLatin1String(c.filial);
        const QString lote = QLatin1String(c.lote);
        const QString filLote = lote.isEmpty() ? QString() : QStringLiteral("001");
        for (TUniQuery* q : {&dm->qr_Promocao, &dm->qr_PrecoVenda}) {
            if (q == &dm->qr_Promocao)
                pedido->CarregaQueryPromocao(QStringLiteral("001"), QStringLiteral("  101"), 1, 1,
                                             QStringLiteral("001"), QStringLiteral("1"),
                                             QStringLiteral("001"), QLatin1String(c.plano), filLote, lote, q,
                                             QStringLiteral("001"), QLatin1String(c.tipent), c.quantidade);
            else
                pedido->CarregaQueryPrecoVenda(
                    QStringLiteral("001"), QStringLiteral("  101"), 1, 1, QStringLiteral("001"),
                    QStringLiteral("1"), QStringLiteral("001"), QLatin1String(c.plano), filLote, lote, q,
                    QStringLiteral("001"), QLatin1String(c.tipent), c.quantidade);
            EXPECT_FALSE(q->Active()) << c.nome; // left closed for the caller
            q->Open();
            ASSERT_FALSE(q->IsEmpty()) << c.nome;
            EXPECT_EQ(q->FieldByName(QStringLiteral("FILCPM"))->AsString(), QStringLiteral("900")) << c.nome;
            EXPECT_EQ(q->FieldByName(QStringLiteral("SEQCPM"))->AsString().trimmed().toInt(), c.promocao)
                << c.nome;
            EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("VLRITE"))->AsFloat(),
                             q->FieldByName(QStringLiteral("PRECOP"))->AsFloat())
                << c.nome;
            EXPECT_EQ(q->FieldByName(QStringLiteral("PROMOC"))->AsString(), QLatin1String(c.promoc))
                << c.nome;
            q->Close();
        }
    }
    // a grade without a row in the table: no row at all
    pedido->CarregaQueryPrecoVenda(QStringLiteral("001"), QStringLiteral("  601"), 0, 0,
                                   QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("001"),
                                   QStringLiteral("  1"), QString(), QString(), &dm->qr_PrecoVenda,
                                   QStringLiteral("001"), QStringLiteral("1"), 0);
    dm->qr_PrecoVenda.Open();
    EXPECT_TRUE(dm->qr_PrecoVenda.IsEmpty());
}

// A value typed by the user never changes what the price query does.
TEST_F(PrecosPedidoTeste, ValoresDaConsultaVaoComoParametros) {
    NV_REQUIRE_DB();
    pedido->CarregaQueryPromocao(QStringLiteral("001"), QStringLiteral("' OR '1'='1"), 1, 1,
                                 QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("001"),
                                 QStringLiteral("  1"), QStringLiteral("001"), QStringLiteral("x' OR 'a'='a"),
                                 &dm->qr_Promocao, QStringLiteral("001"), QStringLiteral("1"), 0);
    EXPECT_FALSE(dm->qr_Promocao.SQL.Text().contains(QStringLiteral("OR '1'='1")));
    dm->qr_Promocao.Open();
    EXPECT_TRUE(dm->qr_Promocao.IsEmpty());
}

// The price of a new line: the table price less the plan's share of the ideal discount; with a
// commercial agreement the table price; a stored document keeps the caller's promotion mark.
TEST_F(PrecosPedidoTeste, PrecoDaLinha) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 1;
    d.CODCLI = QStringLiteral("    13");
    d.Grades = {{"001", "  101", 1, 1}};
    Abre(d);
    DefineCab("EXPIROU", QStringLiteral("T"));
    DefineCab("PLA_INDDES", 50);
    DefineItem("DESIDE", 10);
    DefineItem("PRECOV", 100);
    DefineItem("TIPENT", QStringLiteral("1"));
    pedido->AtualizaPrecoItemAtual(false);
    EXPECT_DOUBLE_EQ(ItemNum("VLRITE"), 95.0000);
    EXPECT_DOUBLE_EQ(ItemNum("VLRENT"), 89.90); // the retail price; the branch quotes prices without IPI
    EXPECT_EQ(Item("PROMOC"), QStringLiteral("N"));
    EXPECT_TRUE(Rodou(QStringLiteral("CalculeTotal")));
}

// What a limited promotion has already sold: reserved promotional lines of documents since its
// start (the line itself left out), sales under a promotion less returns, by lot on request.
TEST_F(PrecosPedidoTeste, QuantidadeVendidaEmPromocao) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    TDocumentoTeste outro;
    outro.Itens = 2;
    outro.FLGEST_ITENS = QStringLiteral("R");
    outro.Grades = {{"001", "  401", 0, 0}};
    const TChavePedido a = CriaDocumentoTeste(Db, outro); // quantities 2 and 3
    exec(QStringLiteral(
             "UPDATE TT_IOR SET PROMOC = 'Q', FILLOT = '001', SEQLOT = '        11' WHERE CODFIL = '%1'"
             " AND TIPPED = '%2' AND NUMPED = '%3'")
             .arg(a.CODFIL, a.TIPPED, a.NUMPED));
    exec(QStringLiteral("UPDATE TT_IOR SET DATINC = TRUNC(AGORA()) - 40 WHERE CODFIL = '%1' AND TIPPED = '%2'"
                        " AND NUMPED = '%3' AND NUMITE = 2")
             .arg(a.CODFIL, a.TIPPED, a.NUMPED)); // before the start: not counted
    auto venda = [&](const QString& numnot, int nature, const char* flgest, double qtd, const char* seqlot) {
        exec(QStringLiteral(
                 "INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATVEN, NATURE, FLGEST)"
                 " VALUES ('001', '000', 'T1', '%1', '%1', AGORA(), %2, '%3')")
                 .arg(numnot)
                 .arg(nature)
                 .arg(QLatin1String(flgest)));
        exec(QStringLiteral(
                 "INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE,"
                 " QTDMOV, FILCPM, SEQCPM, VEN_DATHOR, FILLOT, SEQLOT) VALUES ('001', '%1', 1, '001',"
                 " '  401', 0, 0, %2, %2, '001', '         4', AGORA(), '001', '%3')")
                 .arg(numnot)
                 .arg(qtd)
                 .arg(QLatin1String(seqlot)));
    };
    venda(QStringLiteral("T90001"), 1, "E", 5, "        11");
    venda(QStringLiteral("T90002"), 1, "E", 4, "        10");
    venda(QStringLiteral("T90003"), 3, "E", 1, "        11"); // a return
    venda(QStringLiteral("T90004"), 1, "C", 7, "        11"); // cancelled
    const QDateTime inicio = QDateTime(QDate::currentDate().addDays(-10), QTime(0, 0));
    auto vendido = [&](const QString& numped, int numite, bool porLote) {
        return pedido->QuantidadeVendidaPromocao(QStringLiteral("001"), QStringLiteral("  401"), 0, 0,
                                                 QStringLiteral("001"), QStringLiteral("        11"),
                                                 QStringLiteral("001"), QStringLiteral("O"), numped, inicio,
                                                 numite, porLote);
    };
    EXPECT_DOUBLE_EQ(vendido(QString(), 0, false), 2 + 5 + 4 - 1);
    EXPECT_DOUBLE_EQ(vendido(QString(), 0, true), 2 + 5 - 1);
    EXPECT_DOUBLE_EQ(vendido(a.NUMPED, 1, true), 5 - 1); // the line itself is left out
    EXPECT_DOUBLE_EQ(vendido(a.NUMPED, 3, true), 2 + 5 - 1);
}

// The totals of a stored document from its lines, and the grand total without a discount.
TEST_F(PrecosPedidoTeste, TotaisDoDocumento) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 4; // cement, putty, paint, brush: quantities 2, 3, 4, 5
    Abre(d);
    double total = 0, quantidade = 0, peso = 0;
    for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next()) {
        total += ArredondaDecimais(ItemNum("QTDITE") * ItemNum("VLRITE"), 2);
        quantidade += ItemNum("QTDITE");
        peso += ArredondaDecimais(ItemNum("QTDITE") * ItemNum("PESBRU"), 4);
    }
    dm->qr_Item.First();
    dm->qr_Item.Next(); // the current line stays where it was
    bool repetida = true;
    pedido->CalculeTotal(QString(), repetida);
    EXPECT_FALSE(repetida);
    EXPECT_EQ(dm->qr_Item.FieldByName(QStringLiteral("NUMITE"))->AsInteger(), 2);
    EXPECT_NEAR(Cab("TOTITE"), total, 0.001);
    EXPECT_NEAR(Cab("TOTQTDITE"), quantidade, 0.0001);
    EXPECT_GT(peso, 0);
    EXPECT_NEAR(Cab("PESBRU"), peso, 0.0001);
    EXPECT_EQ(Cab("PESBRU_ENT"), 0); // the fixture's lines are taken by the customer
    pedido->TotalGeralPedido();
    EXPECT_NEAR(Cab("VLRTOT"), total, 0.001);
    EXPECT_TRUE(dm->qr_Pedido.FieldByName(QStringLiteral("TAXDES"))->IsNull());
    EXPECT_NEAR(pedido->FValorTotalPedido, total, 0.001);
}

// Picking another price table re-prices the lines under it; a line without a price there is
// listed and the user decides: No goes back to the table left (and its prices), Yes removes the
// lines and keeps the new table. The table already in use changes nothing and asks nothing.
TEST_F(PrecosPedidoTeste, TrocaDeTabelaComLinhasSemPreco) {
    NV_REQUIRE_DB();
    for (const bool remove : {false, true}) {
        SCOPED_TRACE(remove ? "Yes" : "No");
        Sessao->CodigoPreco = QStringLiteral("2");
        Cria();
        pedido->FormShow(); // the price-table list
        TDocumentoTeste d;
        d.Itens = 2;
        d.CODPRE = 2;
        d.Grades = {{"001", "  601", 0, 0}, {"001", "  501", 0, 0}}; // the brush has no retail price
        Abre(d);
        dialogos.script.Messages.clear();
        tela.DefineTexto(QStringLiteral("cb_TabPre"), QStringLiteral("ATACADO"));
        pedido->cb_TabPreCloseUp();
        EXPECT_TRUE(Mensagens().isEmpty());

        LimpaRastro();
        tela.DefineTexto(QStringLiteral("cb_TabPre"), QStringLiteral("VAREJO"));
        dialogos.script.Answers = {mrOk, remove ? mrYes : mrNo};
        pedido->cb_TabPreCloseUp();
        const QStringList m = Mensagens();
        ASSERT_GE(m.size(), 2);
        EXPECT_EQ(m[0],
                  QStringLiteral("A tabela de preços foi alterada. Os valores serão recalculados de acordo "
                                 "com a nova tabela."));
        EXPECT_TRUE(m[1].startsWith(QStringLiteral("Os produtos abaixo não possuem preço definido na tabela "
                                                   "selecionada: \n\r")));
        EXPECT_TRUE(m[1].contains(QStringLiteral("  (PINCEL-2)\n\r")));
        EXPECT_FALSE(m[1].contains(QStringLiteral("CIMENTO-50")));
        EXPECT_TRUE(m[1].endsWith(QStringLiteral("Deseja removê-los do orçamento?")));
        EXPECT_EQ(dialogos.script.Messages[1].buttons & mbYes, mbYes);
        if (remove) {
            EXPECT_EQ(Sessao->CodigoPreco, QStringLiteral("1"));
            EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("CODPRE"))->AsInteger(), 1);
            EXPECT_TRUE(Rodou(QStringLiteral("DoExcluiItem")));
        } else {
            EXPECT_EQ(Sessao->CodigoPreco, QStringLiteral("2"));
            EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("CODPRE"))->AsInteger(), 2);
            ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), 1));
            EXPECT_DOUBLE_EQ(ItemNum("VLRITE"), 7.11); // the wholesale price again
        }
        EXPECT_TRUE(Rodou(QStringLiteral("CalculaPlano")));
        EXPECT_TRUE(Rodou(QStringLiteral("CalculaImpostosComTotais")));
        // closing gives the session back the table the screen opened with
        pedido->FormClose();
        EXPECT_EQ(Sessao->FilialPreco, QStringLiteral("001"));
        EXPECT_EQ(Sessao->CodigoPreco, QStringLiteral("2"));
        pedido = std::make_unique<TfrmOrder>(*dm, tela);
    }
}

// A line still waiting for its product (the grid's new line) has no price in any table: picking
// another table re-prices the other lines and does not offer to remove it.
TEST_F(PrecosPedidoTeste, TrocaDeTabelaComLinhaSemProduto) {
    NV_REQUIRE_DB();
    Sessao->CodigoPreco = QStringLiteral("1");
    Cria();
    pedido->FormShow(); // the price-table list
    TDocumentoTeste d;
    d.Itens = 1;
    d.Grades = {{"001", "  501", 0, 0}};
    Abre(d);
    dm->qr_Item.Append(); // the grid's new line, no product yet
    dialogos.script.Messages.clear();
    dialogos.script.Answers = {mrOk, mrNo};
    tela.DefineTexto(QStringLiteral("cb_TabPre"), QStringLiteral("ATACADO"));
    pedido->cb_TabPreCloseUp();
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("A tabela de preços foi alterada. Os valores serão "
                                                      "recalculados de acordo com a nova tabela.")});
    EXPECT_EQ(Sessao->CodigoPreco, QStringLiteral("2"));
    ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), 1));
    EXPECT_DOUBLE_EQ(ItemNum("VLRITE"), 29.25); // the cement's wholesale price (retail 32.50)
    pedido->FormClose();
}

// Re-pricing all lines after a plan change turns a line of the previous plan's promotion back to
// its table price and says so; a line left without a price is removed and named.
TEST_F(PrecosPedidoTeste, AtualizaTodosPrecosDepoisDoPlano) {
    NV_REQUIRE_DB();
    Cria();
    TDocumentoTeste d;
    d.Itens = 2;
    d.CODCLI = QStringLiteral("    13");
    d.Grades = {{"001", "  101", 1, 2}, {"001", "  601", 0, 0}};
    Abre(d);
    pedido->FPedidoLido = true;
    ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), 1));
    DefineItem("PROMOC", QStringLiteral("E"));
    DefineItem("VLRITE", 22.90);
    DefineItem("PRECOV", 24.90);
    ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), 2));
    DefineItem("PRECOV", 0);
    dm->qr_Item.Post();
    dialogos.script.Messages.clear();
    pedido->AtualizaTodosPrecos(QStringLiteral("VLRITE"), false, false);
    const QStringList m = Mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(m[0].startsWith(QStringLiteral("O plano anterior era promocional. Os valores serão alterados "
                                               "para seus preços originais.")));
    EXPECT_TRUE(m[0].contains(QStringLiteral("A referência PINCEL-2 está com preço zerado e foi removida do "
                                             "orçamento\r\n")));
    EXPECT_TRUE(Rodou(QStringLiteral("DoExcluiItem")));
    ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), 1));
    EXPECT_EQ(Item("PROMOC"), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(ItemNum("VLRITE"), 24.90);
}

// What the lines would total at the promotional prices of a plan, and the part that admits no
// order discount; the lines are read again only when the caller asks.
TEST_F(PrecosPedidoTeste, TotaisDasPromocoesDoPlano) {
    NV_REQUIRE_DB();
    Cria();
    TDocumentoTeste d;
    d.Itens = 3; // roller 2, paint 18 l 3, roller 4
    d.Grades = {{"001", "  201", 0, 0}, {"001", "  101", 1, 1}};
    Abre(d);
    double total = -1, promocao = -1, semDesconto = -1;
    pedido->TotaisProdutoPromocao(QStringLiteral("001"), QStringLiteral("  1"), total, promocao, semDesconto,
                                  true);
    EXPECT_DOUBLE_EQ(promocao, 19.90 * 6); // the roller week, for every plan
    EXPECT_DOUBLE_EQ(semDesconto, 19.90 * 6);
    EXPECT_EQ(total, -1); // not written for an order with lines

    ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), 3));
    DefineItem("FLGEST", QStringLiteral("C"));
    dm->qr_Item.Post();
    pedido->TotaisProdutoPromocao(QStringLiteral("001"), QStringLiteral("  1"), total, promocao, semDesconto,
                                  false);
    EXPECT_DOUBLE_EQ(promocao, 19.90 * 6); // the lines as read before
    pedido->TotaisProdutoPromocao(QStringLiteral("001"), QStringLiteral("  1"), total, promocao, semDesconto,
                                  true);
    EXPECT_DOUBLE_EQ(promocao, 19.90 * 2);
}

// The substitution percentage is the largest of the product's classes and the customer's
// categories in the branch.
TEST_F(PrecosPedidoTeste, PercentualDeSubstituicao) {
    NV_REQUIRE_DB();
    const QString nenhum;
    auto percentual = [&](const char* class1, const char* categ3, const char* filial) {
        return pedido->PercentualSubstituicao(QLatin1String(class1), nenhum, nenhum, nenhum, nenhum, nenhum,
                                              nenhum, QLatin1String(categ3), QLatin1String(filial));
    };
    EXPECT_DOUBLE_EQ(percentual("1", "1", "001"), 7); // category 7 over class 5
    EXPECT_DOUBLE_EQ(percentual("1", "", "001"), 5);
    EXPECT_DOUBLE_EQ(percentual("2", "", "001"), 0);
    EXPECT_DOUBLE_EQ(percentual("1", "1", "002"), 0);
}

// A lot already on another line of the same grade; an empty lot never counts.
TEST_F(PrecosPedidoTeste, ProdutoRepetidoPorLote) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 3;
    d.Grades = {{"001", "  401", 0, 0}};
    Abre(d);
    auto lote = [&](int numite, const char* numlot, double qtd) {
        ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), numite));
        DefineItem("NUMLOT", QLatin1String(numlot));
        DefineItem("QTDITE", qtd);
        dm->qr_Item.Post();
    };
    auto repetido = [&](const char* numlot) {
        return pedido->ProdutoRepetido(QStringLiteral("001"), QStringLiteral("  401"), 0, 0,
                                       QLatin1String(numlot), &dm->qr_Item);
    };
    lote(1, "LT2026-01", 2);
    lote(2, "LT2026-02", 3);
    lote(3, "", 4);
    EXPECT_FALSE(repetido(""));
    EXPECT_FALSE(repetido("LT2026-01"));
    lote(3, "LT2026-01", 4);
    EXPECT_TRUE(repetido("LT2026-01"));
    lote(3, "", 0); // a line of the grade without quantity and lot counts
    EXPECT_TRUE(repetido("LT2026-02"));
}

// Two lines of the cement that together reach the promotion's minimum quantity both get the
// promotional price when the user leaves the items tab; without an edit nothing happens.
TEST_F(PrecosPedidoTeste, PromocaoDeQuantidadeMinimaAoSairDosItens) {
    NV_REQUIRE_DB();
    Cria();
    TDocumentoTeste d;
    d.Itens = 2;
    d.CODCLI = QStringLiteral("    13");
    d.Grades = {{"001", "  501", 0, 0}};
    Abre(d);
    for (int n : {1, 2}) {
        ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), n));
        DefineItem("QTDITE", n == 1 ? 3 : 9);
        DefineItem("TIPENT", QStringLiteral("1"));
        dm->qr_Item.Post();
    }
    pedido->FItensAlterados = false;
    pedido->Aplica_PromocaoQuantidadeMinima();
    ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), 1));
    EXPECT_DOUBLE_EQ(ItemNum("VLRITE"), 32.50);

    pedido->FItensAlterados = true;
    pedido->Aplica_PromocaoQuantidadeMinima();
    for (int n : {1, 2}) {
        ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), n));
        EXPECT_DOUBLE_EQ(ItemNum("VLRITE"), 29.90) << n; // 3 + 9 reach the minimum of 10
        EXPECT_EQ(Item("PROMOC"), QStringLiteral("Q")) << n;
        EXPECT_EQ(Item("SEQCPM").trimmed(), QStringLiteral("2")) << n;
        EXPECT_EQ(Item("FLGEST"), QStringLiteral("R")) << n; // a limited promotion reserves the line
    }
    EXPECT_TRUE(Rodou(QStringLiteral("CalculaPlano")));
}

// Re-pricing reads the lines' price rows and product data ahead, all lines at once, and of the
// product data only what it uses: every line ends exactly as when each line reads alone all the
// data a new line reads, over every priced grade of the demo store, for a customer with
// commercial agreements and one without, with a promotion running; and for the customer
// without agreements a few statements price any number of lines.
TEST_F(PrecosPedidoTeste, RepricingAheadEqualsLineByLine) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    Db.ExecSQL(Promocao(1, 80, "TRUNC(AGORA()) - 1", "TRUNC(AGORA()) + 30", "NULL", "NULL", "NULL", "F",
                        "NULL", "NULL"));
    Cria();
    TDocumentoTeste d;
    auto grades =
        AbreConsulta(&Db, {QStringLiteral("SELECT GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM"
                                          "  FROM TT_GRA GRA"
                                          " WHERE EXISTS (SELECT 1 FROM TT_PRE PRE"
                                          "  WHERE PRE.FILPRE = '001' AND PRE.CODPRE = 1"
                                          "    AND PRE.FILMAT = GRA.FILMAT AND PRE.CODMAT = GRA.CODMAT"
                                          "    AND PRE.CODCOR = GRA.CODCOR AND PRE.CODTAM = GRA.CODTAM)"
                                          " ORDER BY 1, 2, 3, 4")});
    AcrescentaGrades(d, *grades);
    ASSERT_GE(d.Grades.size(), 5u);
    // each line's fields after the re-pricing (the document's own key and times left out), and
    // the statements it sent
    auto reprecia = [&](const TChavePedido& k, bool antecipa, quint64& instrucoes) {
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
        pedido->FPedidoEditavel = true;
        pedido->FPedidoLido = true;
        pedido->FLeiturasAntecipadas = antecipa;
        dm->qr_DetalhePreco.SQL.SetText(antecipa ? ConsultasPedido::DadosPrecoProduto()
                                                 : ConsultasPedido::DetalheProduto());
        dialogos.script.Messages.clear();
        Db.ZeraEstatisticas();
        pedido->AtualizaTodosPrecos(QStringLiteral("PRECOV"), false, false);
        instrucoes = Db.Estatisticas().Instrucoes;
        return CamposLinhas();
    };
    for (const char* cliente : {"    12", "    13"}) {
        d.CODCLI = QLatin1String(cliente);
        // the documents first: each sees the other's lines among the pending quantities
        d.Itens = int(d.Grades.size());
        const TChavePedido sozinha = CriaDocumentoTeste(Db, d), junta = CriaDocumentoTeste(Db, d);
        d.Itens = 2 * int(d.Grades.size());
        const TChavePedido dobrada = CriaDocumentoTeste(Db, d);
        quint64 sozinhas = 0, juntas = 0, dobro = 0;
        const auto esperado = reprecia(sozinha, false, sozinhas);
        const auto antecipado = reprecia(junta, true, juntas);
        ASSERT_EQ(antecipado.size(), esperado.size()) << cliente;
        for (size_t k = 0; k < esperado.size(); ++k)
            EXPECT_EQ(antecipado[k], esperado[k]) << cliente << " line " << k + 1;
        reprecia(dobrada, true, dobro);
        EXPECT_LT(juntas, sozinhas) << cliente;
        if (d.CODCLI == QLatin1String("    13")) { // no agreements: a few statements for any number of lines
            EXPECT_LE(juntas, 10u);
            EXPECT_LE(dobro, 10u);
        }
    }
}

// A change of price table reads every line's sale price and operational expenses ahead, all
// lines at once: from retail to wholesale and back, every line ends exactly as when each line
// reads alone, over every grade of the demo store priced in both tables, with a promotion
// running, for a customer with commercial agreements and one without; and the statements of a
// change do not grow with the lines.
TEST_F(PrecosPedidoTeste, TableChangeAheadEqualsLineByLine) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    Db.ExecSQL(Promocao(1, 80, "TRUNC(AGORA()) - 1", "TRUNC(AGORA()) + 30", "NULL", "NULL", "NULL", "F",
                        "NULL", "NULL"));
    Cria();
    pedido->FormShow(); // the price-table list
    TDocumentoTeste d;
    auto grades =
        AbreConsulta(&Db, {QStringLiteral("SELECT GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM"
                                          "  FROM TT_GRA GRA"
                                          " WHERE (SELECT COUNT(DISTINCT PRE.CODPRE) FROM TT_PRE PRE"
                                          "  WHERE PRE.FILPRE = '001' AND PRE.CODPRE IN (1, 2)"
                                          "    AND PRE.FILMAT = GRA.FILMAT AND PRE.CODMAT = GRA.CODMAT"
                                          "    AND PRE.CODCOR = GRA.CODCOR AND PRE.CODTAM = GRA.CODTAM)"
                                          "       = 2"
                                          " ORDER BY 1, 2, 3, 4")});
    AcrescentaGrades(d, *grades);
    ASSERT_GE(d.Grades.size(), 3u);
    // each line's fields after the change to the table (the document's own key and times left
    // out), and the statements the change sent
    auto troca = [&](const char* tabela, bool antecipa, quint64& instrucoes) {
        pedido->FLeiturasAntecipadas = antecipa;
        dialogos.script.Messages.clear();
        dialogos.script.Answers = {mrOk};
        tela.DefineTexto(QStringLiteral("cb_TabPre"), QLatin1String(tabela));
        Db.ZeraEstatisticas();
        pedido->cb_TabPreCloseUp();
        instrucoes = Db.Estatisticas().Instrucoes;
        return CamposLinhas();
    };
    for (const char* cliente : {"    12", "    13"}) {
        d.CODCLI = QLatin1String(cliente);
        for (const int linhas : {1, 2}) {
            // the documents first: each sees the other's lines among the pending quantities
            d.Itens = linhas * int(d.Grades.size());
            const TChavePedido sozinha = CriaDocumentoTeste(Db, d), junta = CriaDocumentoTeste(Db, d);
            std::vector<std::vector<QStringList>> esperado;
            std::vector<quint64> sozinhas;
            for (const bool antecipa : {false, true}) {
                const TChavePedido k = antecipa ? junta : sozinha;
                dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
                dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE),
                                   k.CODFIL);
                pedido->FPedidoEditavel = true;
                pedido->FPedidoLido = true;
                size_t passo = 0;
                for (const char* tabela : {"ATACADO", "VAREJO"}) {
                    SCOPED_TRACE(std::string(cliente) + " " + tabela + " x" + std::to_string(linhas));
                    quint64 instrucoes = 0;
                    const auto linhasDepois = troca(tabela, antecipa, instrucoes);
                    ASSERT_EQ(Sessao->CodigoPreco,
                              QLatin1String(passo == 0 ? "2" : "1")); // the change took place
                    if (!antecipa) {
                        esperado.push_back(linhasDepois);
                        sozinhas.push_back(instrucoes);
                    } else {
                        ASSERT_EQ(linhasDepois.size(), esperado[passo].size());
                        for (size_t n = 0; n < linhasDepois.size(); ++n)
                            EXPECT_EQ(linhasDepois[n], esperado[passo][n]) << "line " << n + 1;
                        EXPECT_LT(instrucoes, sozinhas[passo]);
                        // no agreements: a few statements for any number of lines
                        if (d.CODCLI == QLatin1String("    13")) {
                            EXPECT_LE(instrucoes, 10u);
                        }
                    }
                    ++passo;
                }
            }
        }
    }
}

// The order screen's panels, small look-ups, header fields and tabs.

#include "TelaPedidoTeste.h"
#include "order/NVUBuscasPedido.h"
#include "order/NVUConsultasCarga.h"

namespace {

const QString Consumidor = QStringLiteral("     1");

} // namespace

// The tests below share this fixture. They call the screen's logic through pedido, set and read
// controls through tela, work the datasets through dm, and script dialog answers and count
// messages or beeps through dialogos. It adds a way to put a stored document on screen and a
// TearDown that restores the search hooks.
struct PaineisPedidoTeste : TelaPedidoTeste {
    // A stored document of the customer on screen with its header in edit.
    TChavePedido Documento(const QString& Cliente, int Itens = 1) {
        TDocumentoTeste d;
        d.CODCLI = Cliente;
        d.Itens = Itens;
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        // Header and lines are opened with the key that CriaDocumentoTeste returned, so both
        // datasets show the same document.
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
        // The header must be in edit because the tests write to its fields and several handlers
        // write to it too. Callers end that edit themselves with Cancel or Post.
        dm->qr_Pedido.Edit();
        return k;
    }
    QString Cabecalho(const char* Campo) {
        return dm->qr_Pedido.FieldByName(QLatin1String(Campo))->AsString();
    }
    void TearDown() override {
        // BuscasPedido() hands out one shared set of hooks. A test may store a lambda there that
        // captures its own locals by reference, so the set is replaced with a default one before
        // the base class tears down; otherwise a later call could reach variables that no longer
        // exist.
        BuscasPedido() = TBuscasPedido{};
        TelaPedidoTeste::TearDown();
    }
};

TEST_F(PaineisPedidoTeste, FootersFollowThePanelPosition) {
    NV_REQUIRE_DB();
    pedido->FValorTotalPedido = 1234.5;
    pedido->FValorTotalSemDesconto = 1300;
    pedido->FQuantidadeTotal = 7;
    const struct {
        const char* posicao;
        const char* vlrcus;
        const char* vlrpgt;
    } casos[] = {{"I", "", "1.300,00"}, {"D", "", "1.300,00"}, {"N", "1.234,50", ""}};
    // The footers are not reset between rows, so the step from D to N also proves that
    // UpdateFooterItem blanks the VLRPGT text left by the previous position.
    for (const auto& c : casos) {
        Sessao->PosicaoPainel = QLatin1String(c.posicao);
        pedido->UpdateFooterItem();
        EXPECT_EQ(tela.Rodape(QStringLiteral("gd_Item"), QStringLiteral("VLRCUS")), QLatin1String(c.vlrcus))
            << c.posicao;
        EXPECT_EQ(tela.Rodape(QStringLiteral("gd_Item"), QStringLiteral("VLRPGT")), QLatin1String(c.vlrpgt))
            << c.posicao;
        // The quantity does not depend on the panel position, so the expected text is the same for
        // each row.
        EXPECT_EQ(tela.Rodape(QStringLiteral("gd_Item"), QStringLiteral("QTDITE")), QStringLiteral("7,00"));
    }
}

// The main window ticks or unticks the entry clicked before the screen is told.
TEST_F(PaineisPedidoTeste, PanelMenuLeavesOnlyTheClickedEntryTicked) {
    NV_REQUIRE_DB();
    const std::set<QString> todos{QStringLiteral("miPainelNaoUsa"), QStringLiteral("miPainelDireita"),
                                  QStringLiteral("miPainelInferior")};
    // The rows form one sequence and depend on their order: ticks and position carry over from one
    // to the next. For example, the second row expects D only because the first row set it.
    const struct {
        const char* clicado;
        bool marcado; // the entry's tick after the main window toggled it
        const char* posicao;
        std::set<QString> marcados;
    } casos[] = {
        {"miPainelDireita", true, "D", {QStringLiteral("miPainelDireita")}},
        {"miPainelDireita", false, "D", {}}, // clicked again: unticked, position kept
        {"miPainelNaoUsa", true, "N", {QStringLiteral("miPainelNaoUsa")}},
        {"miPainelInferior", true, "I", {QStringLiteral("miPainelInferior")}},
        {"miUsaBanner", true, "I", {QStringLiteral("miPainelInferior"), QStringLiteral("miUsaBanner")}},
    };
    for (const auto& c : casos) {
        // The tick is set before ConfigPosicao because that call works on the state after the
        // toggle. It has to remove the ticks of the other position entries, but must leave the
        // clicked one as it finds it, even when that is unticked.
        tela.MarcaPreferencia(QLatin1String(c.clicado), c.marcado);
        pedido->ConfigPosicao(QLatin1String(c.clicado));
        EXPECT_EQ(Sessao->PosicaoPainel, QLatin1String(c.posicao)) << c.clicado;
        EXPECT_EQ(tela.Preferencias, c.marcados) << c.clicado;
    }
}

// The plate rule, the registry of vehicles and the owner check, over the demo's vehicles
// (FRT4B21 of customer 20, BRA2E19 of customer 13).
TEST_F(PaineisPedidoTeste, PlateIsCheckedAgainstItsOwner) {
    NV_REQUIRE_DB();
    Cria();
    // A plate of the wrong shape and a plate that is not registered both give a message and empty
    // the box. When the plate belongs to someone else, customer 12 is asked: mrNo keeps customer
    // 12, mrYes moves the document to customer 20, and the plate stays either way. Customer 1 is
    // moved to the owner, 13, without a question.
    const struct {
        const char* cliente;
        const char* placa;
        std::vector<int> respostas;
        const char* mensagem;  // empty: none
        const char* codcli;    // the customer afterwards
        const char* placaFica; // the box afterwards
    } casos[] = {
        {"    12", "AB12345", {}, "Formato de placa inválido", "    12", ""},
        {"    12", "XYZ9Z99", {}, "Placa não cadastrada", "    12", ""},
        {"    20", "FRT4B21", {}, "", "    20", "FRT4B21"},
        {"    12",
         "FRT4B21",
         {mrNo},
         "A placa não pertence ao cliente deste orçamento e sim ao cliente",
         "    12",
         "FRT4B21"},
        {"    12",
         "FRT4B21",
         {mrYes},
         "A placa não pertence ao cliente deste orçamento e sim ao cliente",
         "    20",
         "FRT4B21"},
        {"     1", "BRA2E19", {}, "", "    13", "BRA2E19"},
    };
    for (const auto& c : casos) {
        // Each row gets a new document, because an earlier row may have changed the customer of
        // its own.
        Documento(QLatin1String(c.cliente));
        // The plate goes into both the header field and the box, so the checks after the exit can
        // tell whether both were kept or both were emptied.
        dm->qr_Pedido.FieldByName(QStringLiteral("PLACAS"))->SetAsString(QLatin1String(c.placa));
        tela.DefineTexto(QStringLiteral("ed_Placas"), QLatin1String(c.placa));
        // The last plate examined is remembered and the same text is skipped. Three rows in a run
        // use FRT4B21, so without this the second and third would not be examined.
        pedido->FUltimaPlaca.clear();
        dialogos.script.Messages.clear();
        dialogos.script.Answers = c.respostas;
        pedido->ed_PlacasExit();
        const QString msg = QString::fromUtf8(c.mensagem);
        if (msg.isEmpty())
            EXPECT_TRUE(Mensagens().isEmpty())
                << c.placa << " " << Mensagens().join(QLatin1Char('|')).toStdString();
        else
            ASSERT_EQ(Mensagens().size(), 1) << c.placa;
        // The ASSERT above ends the test unless there is exactly one message, so first() has
        // something to return here. Only the start of the text is compared, so the table need not
        // spell out what follows it.
        if (!msg.isEmpty()) {
            EXPECT_TRUE(Mensagens().first().startsWith(msg)) << Mensagens().first().toStdString();
        }
        EXPECT_EQ(Cabecalho("CODCLI"), QLatin1String(c.codcli)) << c.placa;
        EXPECT_EQ(tela.Texto(QStringLiteral("ed_Placas")), QString::fromUtf8(c.placaFica)) << c.placa;
        EXPECT_EQ(Cabecalho("PLACAS"), QString::fromUtf8(c.placaFica)) << c.placa;
        dm->qr_Pedido.Cancel();
    }
    // the same text typed again right afterwards is not examined again
    Documento(QStringLiteral("    12"));
    tela.DefineTexto(QStringLiteral("ed_Placas"), QStringLiteral("AB12345"));
    pedido->ed_PlacasExit();
    // The first exit may have given its own message; it is dropped so that only the second exit is
    // judged.
    dialogos.script.Messages.clear();
    // The text is set again because a plate refused for its format is removed from the box, as the
    // first row of the table shows.
    tela.DefineTexto(QStringLiteral("ed_Placas"), QStringLiteral("AB12345"));
    pedido->ed_PlacasExit();
    EXPECT_TRUE(Mensagens().isEmpty());
    dm->qr_Pedido.Cancel();
}

TEST(PaineisPedido, SeriesKindsAgainstProductKinds) {
    enum { A = 0, C = 1, F = 2, N = 3, Outro = 4 };
    // Each kind among the products limits the series. A accepts series A, C or F; C accepts C or
    // A; F accepts F or A; and all the kinds present must agree. So {A, F} allows series F, but
    // not C, which F refuses, and {C, F} is left with A alone. N, Outro and an empty set put no
    // limit on the series.
    const struct {
        QSet<int> tipos;
        const char* serdoc;
        bool permite;
    } casos[] = {
        {{A}, "A", true},       {{A}, "C", true},     {{A}, "F", true},     {{A}, "X", false},
        {{C}, "C", true},       {{C}, "A", true},     {{C}, "F", false},    {{C, F}, "A", true},
        {{C, F}, "C", false},   {{C, F}, "F", false}, {{F}, "F", true},     {{F}, "A", true},
        {{F}, "C", false},      {{A, F}, "F", true},  {{A, F}, "C", false}, {{N}, "X", true},
        {{N, Outro}, "", true}, {{}, "", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(SeriePermiteTipos(c.tipos, QLatin1String(c.serdoc)), c.permite)
            << c.serdoc << " "
            << QStringList([&] {
                   // This list only feeds the failure message. A QSet has no fixed order, so the
                   // kinds may be printed in a different order from the table.
                   QStringList l;
                   for (int t : c.tipos)
                       l << QString::number(t);
                   return l;
               }())
                   .join(QLatin1Char(','))
                   .toStdString();
    // "FX" still counts as F. The match is case-sensitive, so "a" falls to Outro, as do an empty
    // text and an unknown letter.
    const struct {
        const char* tipdoc;
        int indice;
    } indices[] = {{"A", A}, {"C", C}, {"FX", F}, {"N", N}, {"", Outro}, {"Z", Outro}, {"a", Outro}};
    for (const auto& i : indices)
        EXPECT_EQ(TipoDocumentoIndice(QLatin1String(i.tipdoc)), i.indice) << i.tipdoc;
}

// The document's products give the kinds; the header's series gives SERDOC.
TEST_F(PaineisPedidoTeste, SeriesOfTheDocumentCanIssueItsLines) {
    NV_REQUIRE_DB();
    // The guard is declared ahead of the first write, so the new series and the changed product
    // kinds all fall within its scope.
    TTransactionGuard desfaz(&Db);
    exec(QStringLiteral("INSERT INTO TD_SER (CODSER, DESSER, SERATI, SERORD, MODNOT, SERDOC) VALUES "
                        "('SA', 'A', 'T', 'T', '55', 'A'), ('SC', 'C', 'T', 'T', '65', 'C'), "
                        "('SF', 'F', 'T', 'T', '59', 'F')"));
    // Two lines are needed so that the document can mix two kinds of product.
    Documento(QStringLiteral("    12"), 2);
    // Writes the first kind to the product of the first line and the second kind to the products
    // of the lines after it. The kind is stored on the product, so this relies on the two lines
    // having different products; a shared one would keep only the last value.
    auto tipos = [&](const char* primeiro, const char* segundo) {
        int n = 0;
        for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next(), ++n)
            exec(QStringLiteral("UPDATE TT_PRO SET TIPDOC = '%1' WHERE FILMAT = '%2' AND CODMAT = '%3'")
                     .arg(QLatin1String(n == 0 ? primeiro : segundo),
                          dm->qr_Item.FieldByName(QStringLiteral("FILMAT"))->AsString(),
                          dm->qr_Item.FieldByName(QStringLiteral("CODMAT"))->AsString()));
    };
    // In the row C, F with series SC, the first product accepts the series but the second refuses
    // it, so the answer is false. SA suits both. Products of kind N accept SF and 1 alike.
    const struct {
        const char *t1, *t2, *serie;
        bool permite;
    } casos[] = {{"C", "C", "SF", false}, {"C", "C", "SC", true}, {"C", "F", "SC", false},
                 {"C", "F", "SA", true},  {"N", "N", "SF", true}, {"N", "N", "1", true}};
    for (const auto& c : casos) {
        tipos(c.t1, c.t2);
        dm->qr_Pedido.FieldByName(QStringLiteral("CODSER"))->SetAsString(QLatin1String(c.serie));
        EXPECT_EQ(pedido->PermiteSerie(), c.permite) << c.t1 << c.t2 << " " << c.serie;
    }
    // the series' model follows the series chosen, and is cleared without one
    dm->qr_Pedido.FieldByName(QStringLiteral("CODSER"))->SetAsString(QStringLiteral("SC"));
    // Leaving the series box copies the model of the series into the header; SC was inserted above
    // with MODNOT 65.
    pedido->CB_SERIEExit();
    EXPECT_EQ(Cabecalho("MODNOT"), QStringLiteral("65"));
    dm->qr_Pedido.FieldByName(QStringLiteral("CODSER"))->Clear();
    pedido->CB_SERIEExit();
    // The model must become null, which is stricter than an empty text.
    EXPECT_TRUE(dm->qr_Pedido.FieldByName(QStringLiteral("MODNOT"))->IsNull());
    dm->qr_Pedido.Cancel();
}

TEST_F(PaineisPedidoTeste, DebtorNoticeOnlyForOpenRecords) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    pedido->VerificaDivida(QStringLiteral("001"), QStringLiteral("    40"));
    EXPECT_TRUE(tela.Visivel(QStringLiteral("lb_spc")));
    pedido->VerificaDivida(QStringLiteral("001"), QStringLiteral("    20"));
    EXPECT_FALSE(tela.Visivel(QStringLiteral("lb_spc")));
    // A date in REGEXC takes the record out of the check, so customer 40, who raised the notice
    // above, must no longer raise it.
    exec(QStringLiteral("UPDATE TT_DEV SET REGEXC = DATE '2024-01-01' WHERE CODCLI = '    40'"));
    // The label was already hidden by the previous call. It is shown again here so that finding it
    // hidden afterwards proves that this call hid it.
    tela.Mostra(QStringLiteral("lb_spc"), true);
    pedido->VerificaDivida(QStringLiteral("001"), QStringLiteral("    40"));
    EXPECT_FALSE(tela.Visivel(QStringLiteral("lb_spc")));
    // a blank key changes nothing
    tela.Mostra(QStringLiteral("lb_spc"), true);
    // A customer code made only of blanks counts as no key, so the label stays as it was set just
    // before.
    pedido->VerificaDivida(QStringLiteral("001"), QStringLiteral("  "));
    EXPECT_TRUE(tela.Visivel(QStringLiteral("lb_spc")));
}

// Separation rows of the document itself or of the sale line that invoiced one of its lines.
TEST_F(PaineisPedidoTeste, SeparationRowsOfALineOrOfTheWholeDocument) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    TDocumentoTeste d;
    d.Itens = 3;
    const TChavePedido k = CriaDocumentoTeste(Db, d);
    // VerRegSepara takes the number before the type, the reverse of the order in the key and in
    // the dataset calls. Swapping them would still compile, since both are strings.
    auto separa = [&](const QString& Item) {
        return pedido->VerRegSepara(k.CODFIL, k.NUMPED, k.TIPPED, Item);
    };
    // Item "0" asks about the whole document, which has no separation rows yet.
    EXPECT_FALSE(separa(QStringLiteral("0")));
    exec(QStringLiteral("INSERT INTO TT_IVO (FILVOL, SEQUEN, FILPED, TIPPED, NUMPED, NUMITE, FLGEST) VALUES "
                        "('001', 'T1', '%1', '%2', '%3', 2, 'P'), ('001', 'T2', '%1', '%2', '%3', 3, 'C')")
             .arg(k.CODFIL, k.TIPPED, k.NUMPED));
    const struct {
        const char* item;
        bool separado;
    } casos[] = {{"0", true}, {"2", true}, {"3", false}, {"1", false}, {"", false}};
    for (const auto& c : casos)
        EXPECT_EQ(separa(QLatin1String(c.item)), c.separado) << c.item;
    // line 1 was invoiced by a sale line that is being separated
    exec(QStringLiteral("INSERT INTO TT_VEN (CODFIL, SEQUEN, NUMECF, SERNOT, NUMNOT, FLGEST) "
                        "VALUES ('001', 'V9', '000', '1', '0000009001', 'E') ON CONFLICT DO NOTHING"));
    exec(QStringLiteral("INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE) VALUES ('001', 'V9', 1)"));
    exec(QStringLiteral("UPDATE TT_IOR SET FILIVE = '001', SEQIVE = 'V9', NUMIVE = 1 "
                        "WHERE CODFIL = '%1' AND TIPPED = '%2' AND NUMPED = '%3' AND NUMITE = 1")
             .arg(k.CODFIL, k.TIPPED, k.NUMPED));
    exec(QStringLiteral("INSERT INTO TT_IVO (FILVOL, SEQUEN, FILIVE, SEQIVE, NUMIVE, FLGEST) "
                        "VALUES ('001', 'T3', '001', 'V9', 1, 'E')"));
    EXPECT_TRUE(separa(QStringLiteral("1")));
    // A missing item still gives false, although the document now has separation rows of both
    // sorts.
    EXPECT_FALSE(separa(QString()));
}

TEST_F(PaineisPedidoTeste, PriceTableDescriptionOfAnActiveOfferedTable) {
    NV_REQUIRE_DB();
    Cria();
    dm->qr_TabPre.Close();
    // The list of offered tables is reopened for branch 001 with no filter, so the first checks
    // depend on the requested table itself and not on a filter left active.
    dm->qr_TabPre.ParamByName(QStringLiteral("CODFIL"))->SetAsString(QStringLiteral("001"));
    dm->qr_TabPre.SetFilter(QString());
    dm->qr_TabPre.SetFiltered(false);
    dm->qr_TabPre.Open();
    EXPECT_EQ(pedido->TabelaPrecos(QStringLiteral("001"), QStringLiteral("2")), QStringLiteral("ATACADO"));
    EXPECT_EQ(pedido->TabelaPrecos(QStringLiteral("001"), QStringLiteral("13")), QString()); // inactive
    EXPECT_EQ(pedido->TabelaPrecos(QStringLiteral("001"), QString()), QString());
    EXPECT_EQ(pedido->TabelaPrecos(QStringLiteral("001"), QStringLiteral("99")), QString());
    // an active table not offered: the one offered table replaces it
    dm->qr_TabPre.SetFilter(QStringLiteral("DESPRE = 'REVENDA'"));
    // With the filter on, REVENDA is the only table offered. Table 1 is active but not among those
    // offered, so the look-up answers with a table other than the one asked for.
    dm->qr_TabPre.SetFiltered(true);
    EXPECT_EQ(pedido->TabelaPrecos(QStringLiteral("001"), QStringLiteral("1")), QStringLiteral("REVENDA"));
    // The replacement also changes the session: the price table in use becomes 12 of branch 001,
    // not just the text returned.
    EXPECT_EQ(Sessao->FilialPreco, QStringLiteral("001"));
    EXPECT_EQ(Sessao->CodigoPreco, QStringLiteral("12"));
    // with several offered, none
    Sessao->CodigoPreco = QStringLiteral("1");
    // CodigoPreco was put back to 1 because the previous call left 12 there. Now two tables are
    // offered and neither can be chosen for the user, so the result is empty and the session must
    // still hold 1.
    dm->qr_TabPre.SetFilter(QStringLiteral("DESPRE = 'REVENDA' OR DESPRE = 'ATACADO'"));
    EXPECT_EQ(pedido->TabelaPrecos(QStringLiteral("001"), QStringLiteral("1")), QString());
    EXPECT_EQ(Sessao->CodigoPreco, QStringLiteral("1"));
}

TEST_F(PaineisPedidoTeste, KeysOfTheDigitsOnlyFields) {
    NV_REQUIRE_DB();
    // Digits and backspace pass, so typing can still be corrected. Signs and separators are
    // refused along with letters.
    const struct {
        QChar tecla;
        bool aceita;
    } casos[] = {{QLatin1Char('0'), true},  {QLatin1Char('9'), true},  {QLatin1Char('\b'), true},
                 {QLatin1Char('a'), false}, {QLatin1Char('-'), false}, {QLatin1Char(','), false},
                 {QLatin1Char('.'), false}, {QLatin1Char('+'), false}};
    int bipes = 0;
    for (const auto& c : casos) {
        // The handlers receive the key by reference and turn a refused one into a null character,
        // so each gets its own copy.
        QChar volumes = c.tecla, documento = c.tecla;
        pedido->DBNUMVOLKeyPress(volumes);
        pedido->DBDOCNFPKeyPress(documento);
        EXPECT_EQ(volumes, c.aceita ? c.tecla : QChar()) << c.tecla.toLatin1();
        EXPECT_EQ(documento, c.aceita ? c.tecla : QChar()) << c.tecla.toLatin1();
        // A refused key counts once although both handlers refuse it, so only one of the two may
        // beep. The five refused keys give 5 beeps, not 10.
        if (!c.aceita) ++bipes;
    }
    EXPECT_EQ(dialogos.script.Beeps, bipes);
}

TEST_F(PaineisPedidoTeste, DocumentOfTheInvoiceProgramme) {
    NV_REQUIRE_DB();
    const QString invalido =
        QStringLiteral("Número do Documento para Nota Fiscal Paulista inválido. Verifique!");
    // The function returns the error text, and an empty result means the document is accepted.
    // Twelve digits match neither of the accepted lengths below, 11 and 14.
    EXPECT_EQ(pedido->ValidaDocumentoNFP(QStringLiteral("123456789012")), invalido);
    EXPECT_EQ(pedido->ValidaDocumentoNFP(QString()), invalido);
    // The last two digits are modulo 11 check digits, as in a CPF. The first nine, weighted 10
    // down to 2, add up to 295, which leaves 9, and 11 - 9 = 2. With that 2 included and weights
    // 11 down to 2 the sum is 347, which leaves 6, and 11 - 6 = 5.
    EXPECT_EQ(pedido->ValidaDocumentoNFP(QStringLiteral("52998224725")), QString());
    EXPECT_EQ(pedido->ValidaDocumentoNFP(QStringLiteral(" 11222333000181 ")), QString());
    // Same number as the accepted one, but ending in 00 instead of 25, so only the check digits
    // are wrong.
    EXPECT_FALSE(pedido->ValidaDocumentoNFP(QStringLiteral("52998224700")).isEmpty());
    // The field is hidden first so that the later check shows that rbEnviarClick brings it back.
    pedido->rbNaoEnviarClick();
    EXPECT_FALSE(tela.Visivel(QStringLiteral("DBDOCNFP")));
    pedido->rbEnviarClick();
    EXPECT_TRUE(tela.Visivel(QStringLiteral("DBDOCNFP")));
}

TEST_F(PaineisPedidoTeste, CategoryFilter) {
    NV_REQUIRE_DB();
    // Rows with no category at all are let through by each of the filters built here, and this is
    // the whole filter when no code is given.
    const QString nulas = QStringLiteral("(CATEG1 IS NULL AND CATEG2 IS NULL AND CATEG3 IS NULL)");
    EXPECT_EQ(pedido->filtra_categorias(QString(), QString(), QString()), nulas);
    EXPECT_EQ(pedido->filtra_categorias(QStringLiteral(" "), QString(), QString()), nulas);
    // Each code present adds its own " OR (CATEGn = x) " to the base condition, and the missing
    // second code adds nothing. The double space and the space before the last bracket come from
    // joining these pieces, and the comparison is exact, so they matter.
    EXPECT_EQ(pedido->filtra_categorias(QStringLiteral("5"), QString(), QStringLiteral("7")),
              QStringLiteral("((CATEG1 IS NULL AND CATEG2 IS NULL AND CATEG3 IS NULL) OR (CATEG1 = 5)  OR "
                             "(CATEG3 = 7) )"));
    // a code that is not a number stays a value of the filter
    EXPECT_EQ(
        pedido->filtra_categorias(QStringLiteral("1) OR (1 = 1"), QString(), QString()),
        QStringLiteral("((CATEG1 IS NULL AND CATEG2 IS NULL AND CATEG3 IS NULL) OR (CATEG1 = '1) OR (1 = "
                       "1') )"));
}

// The "Outros dados" tab fills the names of the indicator and the transporter of a header
// being edited, and clears half keys; a header only browsed is left alone.
TEST_F(PaineisPedidoTeste, OtherDataTabShowsTheNamesOfTheKeys) {
    NV_REQUIRE_DB();
    Cria();
    Documento(QStringLiteral("    12"));
    // A null QString clears the field instead of storing an empty text, which is how half a key is
    // set up below.
    auto poe = [&](const char* c, const QString& v) {
        if (v.isNull())
            dm->qr_Pedido.FieldByName(QLatin1String(c))->Clear();
        else
            dm->qr_Pedido.FieldByName(QLatin1String(c))->SetAsString(v);
    };
    poe("FILGUI", QStringLiteral("001"));
    poe("CODGUI", QStringLiteral("    20"));
    // The transporter has a branch but no code, unlike the indicator above, whose key is complete.
    // The tab must drop this branch and the old name shown for it.
    poe("FILTRA", QStringLiteral("001"));
    poe("CODTRA", QString());
    tela.DefineTexto(QStringLiteral("ed_NOMTRA"), QStringLiteral("antigo"));
    // FicharioChange acts according to the active page, so the page has to be switched first.
    tela.AtivaPagina(QStringLiteral("FichaOutros"));
    pedido->FicharioChange();
    EXPECT_FALSE(tela.Texto(QStringLiteral("ed_NOMGUI")).isEmpty());
    EXPECT_EQ(Cabecalho("CODGUI"), QStringLiteral("    20"));
    EXPECT_TRUE(tela.Texto(QStringLiteral("ed_NOMTRA")).isEmpty());
    EXPECT_TRUE(dm->qr_Pedido.FieldByName(QStringLiteral("FILTRA"))->IsNull());
    EXPECT_TRUE(Rodou(QStringLiteral("AtualizaCampoFrete")));
    // browsing only
    dm->qr_Pedido.Post();
    // This text matches no key, so it can only survive if the handler leaves a header that is not
    // in edit alone.
    tela.DefineTexto(QStringLiteral("ed_NOMGUI"), QStringLiteral("como estava"));
    pedido->FicharioChange();
    EXPECT_EQ(tela.Texto(QStringLiteral("ed_NOMGUI")), QStringLiteral("como estava"));
}

TEST_F(PaineisPedidoTeste, IndicatorIsSearchedOnlyWhenItsKeyChanges) {
    NV_REQUIRE_DB();
    Cria();
    Documento(QStringLiteral("    12"));
    int buscas = 0;
    // Replaces the search with one that counts its calls and knows a single indicator. It matches
    // only the code padded to six characters, so typing "20" succeeds only if the screen pads it
    // first.
    BuscasPedido().LocalizaIndicador = [&](QString& Filial, QString& Codigo) {
        ++buscas;
        return Filial == QLatin1String("001") && Codigo == QLatin1String("    20");
    };
    tela.AtivaPagina(QStringLiteral("FichaOutros"));
    // An item holds a value and its text separated by a tab; the value 001 set next has to be one
    // of them.
    tela.DefineItens(QStringLiteral("DBFILGUI"), {QStringLiteral("001\t001")});
    tela.DefineValor(QStringLiteral("DBFILGUI"), QStringLiteral("001"));
    tela.DefineTexto(QStringLiteral("DBCODGUI"), QStringLiteral("20"));
    pedido->DBCODGUIExit();
    EXPECT_EQ(buscas, 1);
    EXPECT_EQ(Cabecalho("CODGUI"), QStringLiteral("    20"));
    // The hook only answers yes or no and supplies no name, so the name shown was looked up
    // separately after the key was confirmed.
    EXPECT_FALSE(tela.Texto(QStringLiteral("ed_NOMGUI")).isEmpty());
    // the field shows the confirmed key: leaving it again searches nothing
    tela.DefineTexto(QStringLiteral("DBCODGUI"), QStringLiteral("    20"));
    pedido->DBCODGUIExit();
    // Leaving the branch box checks the same key, so it must not cause a search either.
    pedido->DBFILGUIExit();
    EXPECT_EQ(buscas, 1);
    // a key that names no indicator clears the indicator
    tela.DefineTexto(QStringLiteral("DBCODGUI"), QStringLiteral("99"));
    pedido->DBCODGUIExit();
    EXPECT_EQ(buscas, 2);
    EXPECT_TRUE(dm->qr_Pedido.FieldByName(QStringLiteral("CODGUI"))->IsNull());
    EXPECT_TRUE(tela.Texto(QStringLiteral("ed_NOMGUI")).isEmpty());
    EXPECT_TRUE(Rodou(QStringLiteral("VerificaVendaConsumidor")));
    // outside the tab nothing is searched
    tela.AtivaPagina(QStringLiteral("FichaItens"));
    tela.DefineTexto(QStringLiteral("DBCODGUI"), QStringLiteral("20"));
    // The code in the box differs from the header's cleared key, so it is the inactive tab that
    // prevents the search.
    pedido->DBCODGUIExit();
    EXPECT_EQ(buscas, 2);
    dm->qr_Pedido.Cancel();
}

// The stock location and the room of a line from the descriptions chosen in their boxes.
TEST_F(PaineisPedidoTeste, StockLocationAndRoomOfTheLine) {
    NV_REQUIRE_DB();
    Cria();
    Documento(QStringLiteral("    12"));
    // Only the line is edited in this test, so the header's edit is dropped at once while the line
    // dataset stays open.
    dm->qr_Pedido.Cancel();
    dm->qr_Item.Edit();
    dm->qr_Item.FieldByName(QStringLiteral("CODMUL"))->SetAsInteger(2);
    // A value other than the expected 0 is stored first, so the change can be seen. Posting also
    // takes the line out of edit, so the handler has to open the edit itself.
    dm->qr_Item.Post();
    // The lower case and the surrounding blanks are deliberate: the description must still be
    // recognised.
    tela.DefineTexto(QStringLiteral("lc_Estoque"), QStringLiteral(" loja "));
    pedido->lc_EstoqueCloseUp();
    EXPECT_EQ(dm->qr_Item.FieldByName(QStringLiteral("CODMUL"))->AsInteger(), 0);
    // The handler leaves the change pending and does not post it, so the room below is set within
    // the same edit.
    EXPECT_EQ(dm->qr_Item.State(), TDataSetState::dsEdit);
    tela.DefineTexto(QStringLiteral("lc_ambiente"), QStringLiteral("cozinha"));
    pedido->lc_ambienteCloseUp();
    EXPECT_EQ(dm->qr_Item.FieldByName(QStringLiteral("CODAMB"))->AsInteger(), 2);
    dm->qr_Item.Cancel();
}

TEST_F(PaineisPedidoTeste, HistoryFilterFollowsItsBox) {
    NV_REQUIRE_DB();
    // Clicking the box only switches the filter on or off; the filter's text has to be there
    // beforehand.
    dm->qr_Log.SetFilter(QStringLiteral("TIPLOG = 'F'"));
    tela.Marca(QStringLiteral("ch_AltSit"), false);
    pedido->ch_AltSitClick();
    EXPECT_FALSE(dm->qr_Log.Filtered());
    tela.Marca(QStringLiteral("ch_AltSit"), true);
    pedido->ch_AltSitClick();
    EXPECT_TRUE(dm->qr_Log.Filtered());
}

TEST_F(PaineisPedidoTeste, LookUpsOfOtherGroups) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    // The update covers a customer who already has a row, and the insert after it adds one only if
    // none exists, so the address is in place in both cases.
    exec(QStringLiteral(
        "UPDATE TT_SPC SET E_MAIL = 'ana@exemplo.com.br' WHERE FILCLI = '001' AND CODCLI = '    12'"));
    exec(QStringLiteral(
        "INSERT INTO TT_SPC (FILCLI, CODCLI, E_MAIL) SELECT '001', '    12', 'ana@exemplo.com.br' "
        "WHERE NOT EXISTS (SELECT 1 FROM TT_SPC WHERE FILCLI = '001' AND CODCLI = '    12')"));
    EXPECT_EQ(pedido->GetEmailCli(QStringLiteral("001"), QStringLiteral("    12")),
              QStringLiteral("ana@exemplo.com.br"));
    EXPECT_EQ(pedido->GetEmailCli(QStringLiteral("001"), QStringLiteral("  9999")), QString());
    // The plan is picked from the data by these conditions instead of by a fixed code. Its key is
    // the branch and the code joined without a separator, which is also the form
    // LocalizaDescricaoPlano takes.
    const QString plano = valor(QStringLiteral(
        "SELECT CONCAT(FILPGT, CODPGT) FROM TT_PLA WHERE COALESCE(SIGNAT, 0) >= 0 AND APLICA IN (0, 2) "
        "AND COALESCE(PROPOR, 'F') = 'F' AND RENEGO = 'F' ORDER BY 1 LIMIT 1"));
    ASSERT_FALSE(plano.isEmpty());
    EXPECT_EQ(
        pedido->LocalizaDescricaoPlano(plano),
        valor(QStringLiteral("SELECT DESPGT FROM TT_PLA WHERE CONCAT(FILPGT, CODPGT) = '%1'").arg(plano)));
    // A negative SIGNAT breaks the first condition of the query above, so the plan that was just
    // found must now give an empty description.
    exec(QStringLiteral("UPDATE TT_PLA SET SIGNAT = -1 WHERE CONCAT(FILPGT, CODPGT) = '%1'").arg(plano));
    EXPECT_EQ(pedido->LocalizaDescricaoPlano(plano), QString());
    // Three values travel in one text, separated by a bar: the branch, the product code and the
    // expected reference. The sections taken below follow that order.
    const QString grade = valor(QStringLiteral(
        "SELECT CONCAT(GRA.FILMAT, '|', GRA.CODMAT, '|', PRO.REFBAS) FROM TT_GRA GRA JOIN TT_PRO PRO "
        "ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT WHERE PRO.REFBAS IS NOT NULL ORDER BY 1 "
        "LIMIT 1"));
    // Without a row the sections would all be empty and the comparison below would prove nothing.
    ASSERT_FALSE(grade.isEmpty());
    // the code is found whether typed with or without its blanks
    EXPECT_EQ(pedido->ObterProdutoPelaChave(grade.section(QLatin1Char('|'), 0, 0),
                                            grade.section(QLatin1Char('|'), 1, 1).trimmed()),
              grade.section(QLatin1Char('|'), 2, 2));
    EXPECT_EQ(pedido->ObterProdutoPelaChave(QStringLiteral("001"), QStringLiteral("ZZZZZ")), QString());
}

TEST_F(PaineisPedidoTeste, TintingOrderEntriesOnlyWithATintLine) {
    NV_REQUIRE_DB();
    pedido->PopupMenuPrincipalPopup();
    // The entries are compared with the flag itself, so the test holds whether or not the document
    // has a tint line.
    EXPECT_EQ(tela.Visivel(QStringLiteral("MenuItemSalvaImprimeOrdemTingimento")), pedido->FTemItemTinta);
    EXPECT_EQ(tela.Visivel(QStringLiteral("MenuItemImprimeOrdemTingimento")), pedido->FTemItemTinta);
}

TEST_F(PaineisPedidoTeste, SuggestionButtonBlinks) {
    NV_REQUIRE_DB();
    // Each tick of the timer reverses the button's mark, so two ticks bring it back to where it
    // started.
    pedido->TmrPiscaTimer();
    EXPECT_TRUE(tela.Marcado(QStringLiteral("BtnSugPro")));
    pedido->TmrPiscaTimer();
    EXPECT_FALSE(tela.Marcado(QStringLiteral("BtnSugPro")));
}

TEST_F(PaineisPedidoTeste, CustomerKeyMemoryAndBranchChange) {
    NV_REQUIRE_DB();
    Cria();
    Documento(QStringLiteral("    12"));
    tela.DefineItens(QStringLiteral("cb_FilCli"), {QStringLiteral("001\t001")});
    tela.DefineValor(QStringLiteral("cb_FilCli"), QStringLiteral("001"));
    tela.DefineTexto(QStringLiteral("cb_CodCli"), QStringLiteral("    12"));
    pedido->cb_CodCliEnter();
    // On entry the screen remembers the branch and the code padded to six characters, joined into
    // one text.
    EXPECT_EQ(pedido->FClienteAoEntrar, QStringLiteral("001    12"));
    // A series is filled in first so that the loop below can show that the change of branch really
    // clears it.
    dm->qr_Pedido.FieldByName(QStringLiteral("CODSER"))->SetAsString(QStringLiteral("1"));
    pedido->cb_FilCliCloseUp();
    for (const char* c : {"CODCLI", "NOMCLI", "ULTNOM", "CODSER"})
        EXPECT_TRUE(Cabecalho(c).isEmpty()) << c;
    // The branch itself is kept, since it is what the user has just chosen; only the data that
    // depended on the old customer goes.
    EXPECT_EQ(Cabecalho("FILCLI"), QStringLiteral("001"));
    dm->qr_Pedido.Cancel();
}

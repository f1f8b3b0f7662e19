/*
 * Fills one combo from numbered kinds of look-up query on the demo database and compares the
 * resulting items, each a description, a tab and a code. Most tests go through Carrega, which
 * refills the fixture's combo and returns its items; checks on codes, descriptions and the
 * selected value then read what that last fill left behind. The expected lists match the demo rows
 * exactly, order included, plus the branch 010 that the suite set-up inserts. A change to the demo
 * data or to a statement's ordering therefore shows up here.
 */
#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "platform/MapListCombo.h"
#include "foundation/NVFMSGER.h"
#include "foundation/NVUEnumeradores.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/Paths.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QTemporaryDir>
#include <set>

// Members are built in declaration order and destroyed in reverse, so the combo goes first and the
// connection in geral outlives dominio. The fill functions take no module argument; the first test
// asserts that the global dmDominio points at this fixture's dominio.
class DominioTest : public DbTest {
  protected:
    static void SetUpTestSuite() {
        EnsureApp(); // before the fixture's combo is made
        DbTest::SetUpTestSuite();
        // With no database there is nothing to insert into, so the suite set-up ends here.
        if (!database_) return;
        // one more branch beside the demo's (003 of the demo is closed), for the branch list
        TCustomConnection c;
        database_->Configure(c);
        c.Connect();
        c.ExecSQL("INSERT INTO TD_FIL (CODFIL, NOMFIL, FILATI) VALUES ('010', 'DEPÓSITO CENTRAL', 'T')");
    }
    void SetUp() override {
        DbTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so without this return the
        // lines below would go on to use the database.
        if (IsSkipped()) return;
        DefinePastaTemporaria(tmp.path());
        database_->Configure(geral.Db);
        // Set after Configure, so this value stands whatever Configure stored, and before Connect,
        // which needs it.
        geral.Db.ProviderName = QStringLiteral("PostgreSQL");
        geral.Db.Connect();
    }
    // Runs before the fixture's members are destroyed, so the temporary folder setting is cleared
    // before tmp removes its directory.
    void TearDown() override { DefinePastaTemporaria(QString()); }

    // The fill goes into the shared combo, so besides the returned list the caller can go on to
    // test selection and look-ups on it. With the defaults the kind is loaded unfiltered.
    QStringList Carrega(int tipo, const QString& filtro = QString(), const TValoresFiltro& valores = {}) {
        CarregaComboDominioFiltro(combo, tipo, filtro, valores);
        return combo.Items();
    }

    QTemporaryDir tmp;
    TdmGeral geral; // the shared connection the look-ups run on
    TdmDominio dominio;
    TMapListCombo combo;
};

// Every kind runs on the demo database, gives well-formed items and keeps its statement;
// the kinds the screens show have demo rows.
TEST_F(DominioTest, EveryKindFillsFromTheDemo) {
    NV_REQUIRE_DB();
    ASSERT_EQ(dmDominio, &dominio);
    // Kinds that must give at least one row on the demo. A kind left out, such as 35, still has to
    // run but may come back empty.
    const std::set<int> comLinhas{0,   1,   2,   3,   4,   5,   23,  25,  26,  29,  30,  31,  36,  38,
                                  39,  42,  46,  49,  50,  51,  53,  54,  55,  60,  62,  68,  73,  77,
                                  79,  80,  82,  84,  85,  87,  91,  92,  99,  104, 111, 112, 119, 124,
                                  126, 129, 131, 132, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161,
                                  164, 165, 176, 177, 180, 181, 183, 184, 185, 186, 187, 188};
    for (int tipo = 0; tipo < TdmDominio::QuantidadeTipos; ++tipo) {
        SCOPED_TRACE(TdmDominio::NomeTipo(tipo).toStdString() + " " + std::to_string(tipo));
        TUniQuery* q = dominio.Consulta(tipo);
        ASSERT_NE(q, nullptr);
        // Looking the name up must give back the same query, so two kinds sharing a name would
        // fail here for one of them.
        EXPECT_EQ(dominio.ConsultaPorNome(q->Name), q);
        const QString comando = q->SQL.Text();
        // A marker from before the fill: if the fill appended instead of replacing, its code would
        // still be found below.
        combo.SetItems({"antigo\t#antigo#"});
        ASSERT_NO_THROW(CarregaComboDominio(combo, tipo));
        EXPECT_EQ(q->SQL.Text(), comando);
        EXPECT_FALSE(q->Active());
        EXPECT_EQ(combo.IndexOfCodigo("#antigo#"), -1);
        for (const QString& item : combo.Items())
            EXPECT_TRUE(item.contains('\t')) << item.toStdString();
        if (comLinhas.count(tipo)) {
            EXPECT_GT(combo.count(), 0);
        }
    }
    EXPECT_TRUE(combo.MapList());
    EXPECT_TRUE(combo.AutoDropDown);
    EXPECT_EQ(TdmDominio::NomeTipo(31), "Filial");
    EXPECT_EQ(TdmDominio::NomeTipo(188), "ORIVEN");
    // A number past either end gives null rather than a neighbouring query; 188 is the last kind.
    EXPECT_EQ(dominio.Consulta(189), nullptr);
    EXPECT_EQ(dominio.Consulta(-1), nullptr);

    // outside the kinds: nothing to fill, the combo ends empty
    combo.SetItems({"antigo\tX"});
    CarregaComboDominio(combo, 189);
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(DominioTest, BranchesAndUsers) {
    NV_REQUIRE_DB();
    // The deactivated mark belongs to the description, before the tab, so the code after it stays
    // a plain 003.
    EXPECT_EQ(Carrega(31),
              (QStringList{"001 (NORVEL TINTAS E MATERIAIS)\t001", "002 (NORVEL FILIAL CENTRO)\t002",
                           "003 (NORVEL FILIAL ANTIGA) --> Desativado\t003", "010 (DEPÓSITO CENTRAL)\t010"}));
    // the branch typed at the login goes in as a value, never as statement text
    EXPECT_TRUE(Carrega(31, "CODFIL = :CODFIL", {{"CODFIL", "001' OR '1'='1"}}).isEmpty());
    EXPECT_EQ(Carrega(31, "CODFIL = :CODFIL", {{"CODFIL", "010"}}),
              QStringList{"010 (DEPÓSITO CENTRAL)\t010"});

    // Three kinds list the same users under different codes. Kind 39 uses the name itself. Kind 55
    // joins the branch and the user number right-aligned to three places, so user 5 of branch 001
    // is "001  5" and user 11 is "001 11". Kind 126 adds T or F for active, giving "001  5F" for
    // ANTIGO, and is the only one of the three to mark the description too.
    EXPECT_EQ(Carrega(39),
              (QStringList{"ANTIGO\tANTIGO", "CADASTRO\tCADASTRO", "CAIXA\tCAIXA", "CONTATO\tCONTATO",
                           "ESTOQUISTA\tESTOQUISTA", "NORVEL\tNORVEL", "SEMCONSUM\tSEMCONSUM",
                           "SEMFINANC\tSEMFINANC", "SEPARADOR\tSEPARADOR", "SUPERVISOR\tSUPERVISOR",
                           "VENDEDOR\tVENDEDOR"}));
    EXPECT_EQ(Carrega(55),
              (QStringList{"ANTIGO\t001  5", "CADASTRO\t001  6", "CAIXA\t001  4", "CONTATO\t001  7",
                           "ESTOQUISTA\t001 11", "NORVEL\t001  1", "SEMCONSUM\t001  9", "SEMFINANC\t001  8",
                           "SEPARADOR\t001 10", "SUPERVISOR\t001  3", "VENDEDOR\t001  2"}));
    // A SIGNAT of -1 must turn the user's code into "001  3F" and add the mark in the next fill.
    Db.ExecSQL("UPDATE TT_USU SET SIGNAT = -1 WHERE APEUSU = 'SUPERVISOR'");
    EXPECT_EQ(Carrega(126),
              (QStringList{"ANTIGO --> Desativado\t001  5F", "CADASTRO\t001  6T", "CAIXA\t001  4T",
                           "CONTATO\t001  7T", "ESTOQUISTA\t001 11T", "NORVEL\t001  1T", "SEMCONSUM\t001  9T",
                           "SEMFINANC\t001  8T", "SEPARADOR\t001 10T", "SUPERVISOR --> Desativado\t001  3F",
                           "VENDEDOR\t001  2T"}));
    // The checks above are EXPECTs, so this line is reached even when a list differs and the user
    // does not stay at -1.
    Db.ExecSQL("UPDATE TT_USU SET SIGNAT = 2 WHERE APEUSU = 'SUPERVISOR'");
}

// The filters the screens pass: where the statement has a WHERE before its placeholder the
// filter is one more condition, otherwise it becomes the WHERE; only the matching rows come.
TEST_F(DominioTest, FiltersReturnOnlyTheirRows) {
    NV_REQUIRE_DB();
    struct Caso {
        int tipo;
        QString filtro;
        TValoresFiltro valores;
        QStringList itens;
    };
    // Values travel apart from the filter text and are matched by parameter name. The two cases of
    // kind 82 differ only in ENTATI = 'T', which drops the deactivated "Venda sob Encomenda". The
    // codes are compared with their padding, as in CODPGT "  1".
    const std::vector<Caso> casos = {
        {5, "ETIATI = 'T'", {}, {"GÔNDOLA 3 COLUNAS\t1", "PRATELEIRA COM CÓDIGO DE BARRAS\t2"}},
        {188, "CODTAB IN (1, 3)", {}, {"BALCÃO\t1", "SITE\t3"}},
        {82,
         " TIPENT IN ('0','1','2','3','5','6','7') ",
         {},
         {"Apenas Orçamento\t6", "Cliente Leva\t0", "Entrega Direta\t1", "Entrega Futura\t5",
          "Loja Entrega\t2", "Retira no Depósito\t3", "Venda sob Encomenda --> Desativado\t7"}},
        {82,
         " (TIPENT IN ('0','1','2','3','5','6','7')) AND (ENTATI='T') ",
         {},
         {"Apenas Orçamento\t6", "Cliente Leva\t0", "Entrega Direta\t1", "Entrega Futura\t5",
          "Loja Entrega\t2", "Retira no Depósito\t3"}},
        // a table without SIGNAT is active
        {159,
         "VAREJO IN (0, 2)",
         {},
         {"PROMOCIONAL\t0013", "VAREJO\t0011", "VAREJO 2022 --> Desativado\t00113"}},
        {159, "VAREJO IN (1, 2, 3, 4)", {}, {"ATACADO\t0012", "PROMOCIONAL\t0013", "REVENDA\t00112"}},
        {91,
         "NIVNAE = 1",
         {},
         {"20 - FABRICAÇÃO DE PRODUTOS QUÍMICOS\t1", "43 - SERVIÇOS ESPECIALIZADOS PARA CONSTRUÇÃO\t6",
          "47 - COMÉRCIO VAREJISTA\t12"}},
        {30, "TITAVU = 'T'", {}, {"RC - RECIBO AVULSO\tRC"}},
        {38, "CTRATI = 'T'", {}, {"OBRAS\t2", "TELEVENDAS\t3", "VAREJO\t1"}},
        // the cost centres' own condition stays: only active ones, then the filter
        {29, "CODTAB <> 3", {}, {"ADMINISTRAÇÃO\t2", "LOJA\t1"}},
        {62,
         "TIPCOB = :TIPCOB",
         {{"TIPCOB", "B"}},
         {"BANCO ANTIGO --> Desativado\t3", "BANCO DO BRASIL\t1", "ITAÚ\t2"}},
        {153,
         "CODARQ = :CODARQ AND NOMCPO = :NOMCPO",
         {{"CODARQ", "TIN"}, {"NOMCPO", "SISTIN"}},
         {"SelfColor\t0", "ShotColor\t1"}},
        {154,
         "CODARQ = :CODARQ AND NOMCPO = :NOMCPO AND CODINT <> 5",
         {{"CODARQ", "CLI"}, {"NOMCPO", "FLGTIP"}},
         {"0 - Física\t0", "1 - Jurídica\t1", "2 - Entidade\t2", "3 - Especial\t3", "4 - M.E.\t4"}},
        {155,
         "CODARQ = :CODARQ AND NOMCPO = :NOMCPO",
         {{"CODARQ", "IOR"}, {"NOMCPO", "SITISS"}},
         {"Isenta\tI", "Normal\tN", "Retida\tR", "Substituta\tS"}},
        {156,
         "CODARQ = :CODARQ AND NOMCPO = :NOMCPO",
         {{"CODARQ", "IOR"}, {"NOMCPO", "FLGEST"}},
         {"A - Aberto\tA", "C - Cancelado\tC", "EA - Em aprovação\tEA", "F - Faturado\tF"}},
        {84, "CODCHR <> 'C'", {}, {"Aguardando separação\tA", "Separado\tS"}},
        {187,
         "FILPGT = :FILPGT AND CODPGT = :CODPGT",
         {{"FILPGT", "001"}, {"CODPGT", "  1"}},
         {"Cartão Débito\tD", "Carteira/Carnê\tN", "Moeda Corrente\tR", "TEFs\tT"}},
        {164,
         "CXN.CODNCM = :NCM",
         {{"NCM", "32091010"}},
         // with the deactivated code the invoice maintenance's demo links to the same NCM, marked
         {"10.007.00 - PARAFUSOS, PINOS E SIMILARES (DESATIVADO) --> Desativado\t1000700",
          "24.001.00 - TINTAS, VERNIZES E OUTROS, À BASE DE POLÍMEROS SINTÉTICOS\t2400100"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.tipo) + ": " + c.filtro.toStdString());
        // The combo is not cleared between cases, so rows kept from the previous one would show up
        // as a difference.
        EXPECT_EQ(Carrega(c.tipo, c.filtro, c.valores), c.itens);
    }
    // These look at the built text without running it. Kind 5 has no condition of its own, so the
    // filter brings the WHERE; kinds 188 and 29 already have one, so it is joined with AND.
    EXPECT_TRUE(dominio.ComandoComFiltro(5, "ETIATI = 'T'").contains("FROM TD_ETI WHERE ETIATI = 'T'"));
    EXPECT_TRUE(dominio.ComandoComFiltro(188, "CODTAB = 1").contains("WHERE 1=1\n AND CODTAB = 1"));
    EXPECT_TRUE(dominio.ComandoComFiltro(29, "CODTAB = 1").contains("WHERE CUSATI = 'T' AND CODTAB = 1"));

    // the placeholder is back after a filtered fill
    EXPECT_EQ(Carrega(5), (QStringList{"ETIQUETA ANTIGA 2 COLUNAS --> Desativado\t3", "GÔNDOLA 3 COLUNAS\t1",
                                       "PRATELEIRA COM CÓDIGO DE BARRAS\t2"}));

    // kinds without placeholder ignore any filter, even one that could not run
    const QString tipo35 = dominio.Consulta(35)->SQL.Text();
    EXPECT_EQ(dominio.ComandoComFiltro(35, "COLUNA_QUE_NAO_EXISTE = 1"), tipo35);
    EXPECT_NO_THROW(Carrega(35, "COLUNA_QUE_NAO_EXISTE = 1"));
    // Had the filter reached the server, the unknown column would have raised an error; the full
    // list shows it was dropped.
    EXPECT_EQ(Carrega(87, "COLUNA_QUE_NAO_EXISTE = 1"),
              (QStringList{"À VISTA\t001  1", "BOLETO 30/60/90\t001  3", "CARTÃO DE CRÉDITO 3X\t001  2",
                           "CHEQUE PRÉ 30 DIAS\t001  4", "CONTA CORRENTE\t001  5",
                           "ENTRADA + 2X (1/3 DE ENTRADA)\t001 10", "ENTRADA IGUAL À PARCELA + 4X\t001 11",
                           "ESPECIAL (PARCELAS LIVRES)\t001 13", "CREDIÁRIO 3X JUROS FLEXÍVEIS\t001 12",
                           "PROMOÇÃO DE VERÃO 2025 (VENCIDO)\t001 14"}));
}

// A failing statement leaves the combo as it was, its error reaches the database-error
// dialog, and the next fill of the kind works.
TEST_F(DominioTest, AFailureKeepsTheComboAndReachesTheDialog) {
    NV_REQUIRE_DB();
    TScopedDialogs dlg;
    TfrmMsgDBError dialogo;
    const QStringList antes = Carrega(5);
    // A selection is made as well, since a failed fill must keep the chosen value and not just the
    // items.
    combo.SetValue("2");

    // Protegido catches the exception and returns false, which is why the error is looked for in
    // the recorded messages and not with EXPECT_THROW.
    EXPECT_FALSE(
        Protegido(nullptr, [&] { CarregaComboDominioFiltro(combo, 5, "COLUNA_QUE_NAO_EXISTE = 1"); }));
    EXPECT_EQ(combo.Items(), antes);
    EXPECT_EQ(combo.Value(), "2");
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].title, "Erro");
    // PostgreSQL folds unquoted names to lower case, so the column comes back in its message in
    // small letters.
    EXPECT_TRUE(dlg.script.Messages[0].text.contains("coluna_que_nao_existe"))
        << dlg.script.Messages[0].text.toStdString();

    // a parameter left without value, and a value for no parameter, are refused the same way
    EXPECT_THROW(CarregaComboDominioFiltro(combo, 5, "CODTAB = :CODTAB"), EDatabaseError);
    EXPECT_THROW(CarregaComboDominioFiltro(combo, 5, "CODTAB = 1", {{"CODTAB", 1}}), EDatabaseError);
    EXPECT_EQ(combo.Items(), antes);

    // Three fills have failed by now, so the placeholder must be put back on the error path as
    // well as after a good fill.
    EXPECT_TRUE(dominio.Consulta(5)->SQL.Text().contains(TdmDominio::Macro));
    EXPECT_EQ(Carrega(5, "CODTAB = :CODTAB", {{"CODTAB", 1}}), QStringList{"GÔNDOLA 3 COLUNAS\t1"});
    // no value is left over from the last fill
    EXPECT_THROW(CarregaComboDominioFiltro(combo, 5, "CODTAB = :CODTAB"), EDatabaseError);
}

// Descriptions and choices by code for codes of one and of several characters.
TEST_F(DominioTest, DescriptionsByCode) {
    NV_REQUIRE_DB();
    Carrega(80);
    EXPECT_EQ(combo.Items(), (QStringList{"Aberto\tA", "Cancelado\tC", "Em aprovação\tEA", "Faturado\tF"}));
    EXPECT_EQ(DescricaoItemCombo("A", combo), "Aberto");
    EXPECT_EQ(DescricaoItemCombo("EA", combo), "Em aprovação");
    // Codes are compared whole: "E" begins "EA" but finds nothing, and the empty description is
    // the answer for an unknown code.
    EXPECT_EQ(DescricaoItemCombo("E", combo), "");
    EXPECT_EQ(DescricaoItemCombo("X", combo), "");

    Carrega(159);
    EXPECT_EQ(DescricaoItemCombo("0011", combo), "VAREJO");
    EXPECT_EQ(DescricaoItemCombo("00112", combo), "REVENDA");
    EXPECT_EQ(DescricaoItemCombo("00113", combo), "VAREJO 2022 --> Desativado");
    EXPECT_EQ(DescricaoItemCombo("001", combo), "");
    EXPECT_TRUE(combo.SetValue("00112"));
    EXPECT_EQ(combo.currentText(), "REVENDA");

    Carrega(55);
    EXPECT_TRUE(combo.SetValue("001  2"));
    EXPECT_EQ(combo.currentText(), "VENDEDOR");
    // "001  " is only the start of "001  2". SetValue refuses it and also drops the earlier
    // choice, so Value is empty instead of still naming VENDEDOR.
    EXPECT_FALSE(combo.SetValue("001  "));
    EXPECT_EQ(combo.Value(), "");
}

// The means of payment the plans offer carry the codes and captions of the payment-means
// enumeration.
TEST_F(DominioTest, MeansOfPaymentMatchTheEnumeration) {
    NV_REQUIRE_DB();
    const QStringList itens = Carrega(187);
    // With an empty list the loop below would pass without checking a thing.
    ASSERT_FALSE(itens.isEmpty());
    for (int i = 0; i < combo.count(); ++i) {
        SCOPED_TRACE(itens[i].toStdString());
        // Goes from code to enumeration value to caption, so a row like "Cartão Débito" with code
        // D passes only if the enumeration gives D that same caption.
        EXPECT_EQ(TEnum::DescricaoTipoMeio(TEnum::TipoMeioDoCodigo(combo.Codigo(i))), combo.Descricao(i));
    }
}

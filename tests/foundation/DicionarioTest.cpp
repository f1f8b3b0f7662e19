/*
 * Runs the data dictionary functions against a test database: SELECT statements built from layout
 * rows, number formats, and the custom fields of a record panel. The fixture adds a layout SLX
 * over the stock table and two custom fields of CLI once for the whole suite, and opens a further
 * connection, geral, for each test. The tests build a statement or configure a panel from those
 * rows, then check the text, the opened result or the panel's field list. The expected values
 * depend both on these rows and on the data that the test database already holds.
 */
#include "foundation/NVDDB.h"
#include "foundation/NVFRVIEW.h"
#include "foundation/NVUFNGERDicionario.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

// SetUpTestSuite and SetUp both call the DbTest version first and stop when there is no database,
// because database_ is used right after.
class Dicionario : public DbTest {
  protected:
    static void SetUpTestSuite() {
        DbTest::SetUpTestSuite();
        if (!database_) return;
        TCustomConnection c;
        database_->Configure(c);
        c.Connect();
        // a layout of the stock table with a joined value, a domain, an expression, a column
        // that would be taken for a parameter and a label holding a double quote
        c.ExecSQL("INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES ('SLX', 'Saldos (teste)', 'TT_SAL')");
        // The rows cover different paths. The condition with Oracle's (+) must become a LEFT OUTER
        // JOIN, and the one without it an INNER JOIN. The ":MI" inside the HORA expression looks
        // like a parameter, and PRECMP has a blank label; neither column appears in the result.
        c.ExecSQL(
            R"(INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, OUJOIN, NUMDOM, ARQLIS, CODLIS,
                     DESLIS, CODGRU, SEQUEN, TAMCPO, NUMDEC) VALUES
            ('SLX', 'CODFIL', 'Filial', 'CODFIL', 'N', 'C', 'F', NULL, NULL, NULL, NULL, 1, 1, 3, 0),
            ('SLX', 'CODMUL', 'Local de Estoque', 'CODMUL', 'V', 'F', 'F', NULL, 'DMUL',
             'SLX.CODMUL = DMUL.CODTAB(+)', 'DMUL.DESMUL', 1, 2, 4, 0),
            ('SLX', 'FILMAT', 'Produto', 'FILMAT', 'V', 'C', 'F', NULL, 'PRO',
             'pro.FILMAT = SLX.FILMAT AND pro.CODMAT = SLX.CODMAT', 'PRO.DESMAT', 1, 3, 3, 0),
            ('SLX', 'CODTAM', 'Embalagem', 'CODTAM', 'D', 'S', 'F', 6, NULL, NULL, NULL, 1, 4, 5, 0),
            ('SLX', 'QTDEST', 'Saldo "Atual"', 'QTDEST', 'N', 'F', 'F', NULL, NULL, NULL, NULL, 2, 1, 15, 4),
            ('SLX', 'DOBRO', 'Dobro', 'COALESCE(SLX.QTDEST,0)*2', 'N', 'F', 'F', NULL, NULL, NULL, NULL, 2, 2, 15, 4),
            ('SLX', 'HORA', 'Hora', 'to_char(agora(),''HH24:MI'')', 'N', 'C', 'F', NULL, NULL, NULL, NULL, 2, 3, 5, 0),
            ('SLX', 'RESERV', 'Reservado', 'RESERV', 'N', 'F', 'F', NULL, NULL, NULL, NULL, 2, 4, 15, 4),
            ('SLX', 'PRECMP', ' ', 'PRECMP', 'N', 'F', 'F', NULL, NULL, NULL, NULL, 2, 5, 15, 4))");
        c.ExecSQL("INSERT INTO TT_DOM (CODARQ, NOMCPO, CODSTR, CODINT, DESDOM) VALUES "
                  "('SLX', 'CODTAM', '1', 1, 'GALÃO 18 LITROS')");
        // PODNUL decides whether a field is mandatory: 'F' for CAMPO1 and 'T' for CAMPOY. Type Y
        // is the one shown as a check box.
        c.ExecSQL("INSERT INTO TP_LAY (CODTAB, NOMCPO, NOMUSU, TIPCPO, TIPFIL, DESCPO, PODNUL) VALUES "
                  "('CLI', 'CAMPO1', 'Campo Um', 'C', NULL, 'Descrição do campo um', 'F'), "
                  "('CLI', 'CAMPOY', 'Aceita', 'Y', 'L', 'Aceita contato', 'T')");
    }
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        database_->Configure(geral);
        geral.Connect();
    }
    TDatabase geral{"DBGeral"};
};

TEST_F(Dicionario, LayoutSelectRunsWithTheCustomColumnsUnderTheirLabels) {
    NV_REQUIRE_DB();
    // The last argument leaves RESERV out of the layout's columns, while the third brings the same
    // value back under the label Extra, after the others.
    const QString sql =
        MontaSelectLayout("TT", "SLX", "SLX.RESERV as \"Extra\"", "",
                          "SLX.CODMAT = '  101' AND SLX.CODTAM = 1 AND SLX.CODMUL = 0", "RESERV");
    // Each joined table gets a numbered alias, SLX1 and SLX2, and its condition is rewritten to
    // use it.
    EXPECT_TRUE(sql.contains("LEFT OUTER JOIN TD_MUL SLX1 ON SLX.CODMUL = SLX1.CODTAB")) << sql.toStdString();
    EXPECT_TRUE(sql.contains("INNER JOIN TT_PRO SLX2 ON SLX2.FILMAT = SLX.FILMAT")) << sql.toStdString();
    EXPECT_FALSE(sql.contains("(+)"));
    EXPECT_FALSE(sql.contains("HH24:MI"));

    TQuery q;
    q.SetConnection(&geral);
    AbreSQL(&q, sql);
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldNames(), QStringList({"Filial", "Local de Estoque", "Produto", "Embalagem",
                                           "Saldo \"Atual\"", "Dobro", "Extra"}));
    EXPECT_EQ(q.FieldByName("Local de Estoque")->AsString(), "LOJA");
    EXPECT_EQ(q.FieldByName("Produto")->AsString(), "TINTA ACRÍLICA FOSCA");
    // The text comes from the domain row for code 1, cut to six characters: "GALÃO 18 LITROS"
    // leaves "GALÃO " with its trailing blank.
    EXPECT_EQ(q.FieldByName("Embalagem")->AsString(), "GALÃO ");
    // The expression COALESCE(SLX.QTDEST,0)*2 is computed by the database: a balance of 40 gives
    // 80.
    EXPECT_EQ(q.FieldByName("Dobro")->AsFloat(), 80.0);
    EXPECT_EQ(q.FieldByName("Extra")->AsFloat(), 5.0);

    // the same statement keeps the open result; another one runs
    Db.ExecSQL("UPDATE TT_SAL SET RESERV = 6 WHERE CODMAT = '  101' AND CODTAM = 1 AND CODMUL = 0");
    // AbreSQL compares only the text, so it does not notice that the row changed, and the old 5
    // stays.
    AbreSQL(&q, sql);
    EXPECT_EQ(q.FieldByName("Extra")->AsFloat(), 5.0);
    // One trailing blank makes the text different, which is enough to run the statement again and
    // read 6.
    AbreSQL(&q, sql + " ");
    EXPECT_EQ(q.FieldByName("Extra")->AsFloat(), 6.0);

    // a table code is bound: an unknown or hostile one has no layout and stops silently
    EXPECT_THROW(MontaSelectLayout("TT", "SLX' OR '1'='1", "", "", "", ""), EAbort);
}

TEST_F(Dicionario, EventDetailStatements) {
    NV_REQUIRE_DB();
    // ON CONFLICT keeps a layout that the database may already have for this table.
    Db.ExecSQL("INSERT INTO TT_ARQ (CODTAB, NOMTAB, PATH) VALUES ('REC', 'Contas a Receber', 'TT_REC') "
               "ON CONFLICT (CODTAB) DO NOTHING");
    Db.ExecSQL(
        "INSERT INTO TT_LAY (CODTAB, NOMCPO, NOMUSU, EXPRES, TIPFIL, TIPCPO, CODGRU, SEQUEN) VALUES "
        "('REC', 'NUMPAR', 'Parcela', 'NUMPAR', 'N', 'F', 1, 1) ON CONFLICT (CODTAB, NOMCPO) DO NOTHING");
    const QString rec = MontaSQLDetalheEvento("TT", "REC", "REC.CODCLI = 1");
    EXPECT_TRUE(rec.contains("INNER JOIN TT_PLA PLA ON PLA.FILPGT = VEN.FILPGT")) << rec.toStdString();
    EXPECT_TRUE(rec.contains("PLA.DESPGT as \"Plano\""));
    // The caller's condition is put in parentheses, so an OR inside it stays one unit, and the
    // order by instalment comes last.
    EXPECT_TRUE(rec.endsWith("where (REC.CODCLI = 1) ORDER BY REC.NUMPAR, REC.SUBPAR, REC.DATVEN"));

    // item tables: the product's classification and no colour, size or branch of the layout
    const QString ico = MontaSQLDetalheEvento("TT", "ICO", "ICO.SEQUEN = 1");
    EXPECT_TRUE(ico.contains("INNER JOIN TV_IPR IPR ON (IPR.FILMAT = ICO.FILMAT")) << ico.toStdString();
    EXPECT_TRUE(ico.contains("CASE WHEN IPE.NUMPED IS NULL THEN NULL ELSE"));
    EXPECT_FALSE(ico.contains("ICO.CODCOR as"));
    EXPECT_TRUE(ico.contains("ICO.QTDMOV as \"Quantidade\""));
}

TEST_F(Dicionario, NumericFormatsOfTheLayout) {
    NV_REQUIRE_DB();
    TQuery q;
    q.SetConnection(&geral);
    q.SQL.Add("SELECT CODFIL, QTDEST AS \"Saldo \"\"Atual\"\"\" FROM TT_SAL");
    q.Open();
    // The code is accepted with blanks around it, and NOMUSU says that fields are matched by their
    // label. The quoted balance field matches and gets four decimals, as in its NUMDEC. CODFIL
    // matches nothing, because its label is "Filial".
    FormataCamposLayout(&q, " SLX ", "NOMUSU");
    EXPECT_TRUE(q.FieldByName("Saldo \"Atual\"")->DisplayFormat.endsWith("0.###0"));
    EXPECT_TRUE(q.FieldByName("CODFIL")->DisplayFormat.isEmpty());
}

TEST_F(Dicionario, CustomFieldsInTheRecordPanel) {
    NV_REQUIRE_DB();
    EnsureApp();
    TdmGeral dm;
    database_->Configure(dm.Db);
    dm.Db.ProviderName = QStringLiteral("PostgreSQL");
    dm.Db.Connect();

    TQuery dados;
    dados.SetConnection(&geral);
    // One constant row is enough, as only the names matter. ATU_EM is not in the exclusion list
    // below, yet it does not reach the panel either.
    dados.SQL.Add("SELECT '1' AS FILCLI, '2' AS CODCLI, 'x' AS CLI, 'y' AS CAMPO1, 'T' AS CAMPOY, "
                  "agora() AS ATU_EM, 3 AS OUTRO");
    dados.Open();
    TDataSource fonte;
    fonte.SetDataSet(&dados);
    TwwRecordViewPanel painel;
    painel.SetDataSource(&fonte);
    TStrings tipos;
    // The exclusion list must end with a comma, since a name is searched together with the comma
    // after it. That is also why CLI is found inside "FILCLI,".
    ConfiguraPainelCampos("CLI", &painel, &dados, "FILCLI,CODCLI,", &tipos);

    // CLI goes too: the exclusion is a plain search for the name followed by a comma
    QStringList campos;
    // Each line of Selected is split by tabs and starts with the field name. Unquoted aliases come
    // back from PostgreSQL in lower case, hence toUpper.
    for (const QString& l : painel.Selected.Lines())
        campos << l.section('\t', 0, 0).toUpper();
    EXPECT_EQ(campos, QStringList({"CAMPO1", "CAMPOY", "OUTRO"}));
    // The panel takes the long description from DESCPO, while the field's DisplayLabel gets the
    // short NOMUSU.
    EXPECT_TRUE(painel.Selected[0].endsWith("\tDescrição do campo um\tF"));
    EXPECT_TRUE(painel.Selected[2].toUpper().endsWith("\tOUTRO\tF")); // its own name
    EXPECT_EQ(dados.FieldByName("CAMPO1")->DisplayLabel, "Campo Um");
    // Only the type Y field needs a control entry: name, control, value when checked, value when
    // not. ASSERT stops here if the list is empty, as the next lines read entry 0.
    ASSERT_EQ(tipos.Count(), 1);
    EXPECT_EQ(tipos[0].section(';', 1), "CheckBox;T;F");
    EXPECT_EQ(tipos[0].section(';', 0, 0).toUpper(), "CAMPOY");
    EXPECT_EQ(painel.DataSource(), &fonte);
    EXPECT_FALSE(painel.isHidden());
    EXPECT_EQ(painel.FieldNames().size(), 3); // the editors are there at once

    // With every remaining field excluded the panel has nothing to show and hides itself.
    ConfiguraPainelCampos("CLI", &painel, &dados, "FILCLI,CODCLI,CAMPO1,CAMPOY,OUTRO,", &tipos);
    EXPECT_TRUE(painel.isHidden());

    // Only an existing field with PODNUL 'F' is mandatory; an unknown table or field answers false
    // and raises no error.
    EXPECT_TRUE(CampoPersonalizadoObrigatorio("CLI", "CAMPO1"));
    EXPECT_FALSE(CampoPersonalizadoObrigatorio("CLI", "CAMPOY"));
    EXPECT_FALSE(CampoPersonalizadoObrigatorio("CLI", "NADA"));
    EXPECT_FALSE(CampoPersonalizadoObrigatorio("CLI' OR '1'='1", "CAMPO1' OR '1'='1"));
}

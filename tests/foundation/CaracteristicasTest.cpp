/*
 * Checks the statements that turn stored characteristics into a single row with one column per
 * characteristic. CarregaCaracteristicas fills lists shared by the whole program, and the SQL
 * functions take their columns from those lists, so a change in TD_CRT shows only after another
 * load. The values themselves are read from the database when a statement is built or run. The
 * tests open the statements to check column names and contents, or compare the text where no key
 * or no list is given.
 */
#include "foundation/NVUFNGERCaracteristicas.h"
#include "platform/Query.h"
#include "support/TestDb.h"

// Demo characteristics: products "Família de Cor" and "Acabamento" (paint 101: "Branco e
// Neutros", "Fosco"), grade items "Rendimento", customers "Segmento", addresses
// "Ponto de Referência".
class Caracteristicas : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        database_->Configure(geral);
        geral.Connect();
        CarregaCaracteristicas();
    }
    // Runs after every test, also when SetUp was skipped or the test has freed the lists itself,
    // so freeing must work with nothing loaded.
    void TearDown() override { LiberaCaracteristicas(); }

    // The query keeps a pointer to geral, so it must not outlive the fixture.
    std::unique_ptr<TQuery> Abre(const QString& sql) {
        auto q = std::make_unique<TQuery>();
        q->SetConnection(&geral);
        q->SQL.Add(sql);
        q->Open();
        return q;
    }
    TDatabase geral{"DBGeral"};
};

TEST_F(Caracteristicas, ListsPerUsage) {
    NV_REQUIRE_DB();
    ASSERT_NE(CaracteristicasDoUso('P', "G"), nullptr);
    // Each entry is the code in five digits and the description, both closed by a semicolon.
    EXPECT_EQ(*CaracteristicasDoUso('P', "G"), QStringList({"00001;Família de Cor;", "00002;Acabamento;"}));
    EXPECT_EQ(*CaracteristicasDoUso('G', "G"), QStringList({"00003;Rendimento;"}));
    EXPECT_EQ(CaracteristicasDoUso('P', "X"), nullptr);
    // "F" frees the list of that usage and gives null itself, so it has to come after the checks
    // that read the list.
    EXPECT_EQ(CaracteristicasDoUso('P', "F"), nullptr);
    EXPECT_EQ(CaracteristicasDoUso('P', "G"), nullptr); // freed
    EXPECT_TRUE(ListaCaracteristicasUso("Z").isEmpty());
}

TEST_F(Caracteristicas, OneRowWithAColumnPerCharacteristic) {
    NV_REQUIRE_DB();
    // The four texts are key values in the order of the key columns. A product uses the first two;
    // a grade item also fills colour and size.
    auto q = Abre(SQLCaracteristicasProduto({"001", "  101", "", ""}));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldNames(), QStringList({"FILMAT", "CODMAT", "Família de Cor", "Acabamento"}));
    EXPECT_EQ(q->FieldByName("CODMAT")->AsString(), "  101");
    EXPECT_EQ(q->FieldByName("Família de Cor")->AsString(), "Branco e Neutros");
    EXPECT_EQ(q->FieldByName("Acabamento")->AsString(), "Fosco");

    q = Abre(SQLCaracteristicasProduto({"001", "  201", "", ""})); // no values: empty texts
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("Família de Cor")->AsString(), "");

    q = Abre(SQLCaracteristicasGrade({"001", "  101", "1", "1"}));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("CODTAM")->AsString(), "1");
    EXPECT_EQ(q->FieldByName("Rendimento")->AsString(), "380 m²");

    // quotes in keys and values change nothing
    q = Abre(SQLCaracteristicasCliente({"001", "  1' OR '1'='1", "", ""}));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("CODCLI")->AsString(), "  1' OR '1'='1");
    EXPECT_EQ(q->FieldByName("Segmento")->AsString(), "");
}

TEST_F(Caracteristicas, DescriptionsAndValuesAreCleaned) {
    NV_REQUIRE_DB();
    // The semicolon separates the parts of a list entry, so it is dropped from the description,
    // and the column is called Linha "Pro".
    Db.ExecSQL("INSERT INTO TD_CRT (CODTAB, DESCRT, USODET, ORDCRT) VALUES (6, 'Linha; \"Pro\"', 'P', 3)");
    // The value is stored with a single backslash, which comes out as a slash: D'Água\Premium is
    // read as D'Água/Premium.
    Db.ExecSQL("INSERT INTO TT_CRTXPRO (FILMAT, CODMAT, CODCRT, USODET, DESCRT) "
               "VALUES ('001', '  101', 6, 'P', 'D''Água\\Premium')");
    // The lists loaded in SetUp do not know code 6 yet.
    CarregaCaracteristicas();
    auto q = Abre(SQLCaracteristicasProduto({"001", "  101", "", ""}));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("Linha \"Pro\"")->AsString(), "D'Água/Premium");

    // defined when the lists were loaded, gone since: the column stays, empty
    Db.ExecSQL("DELETE FROM TT_CRTXPRO WHERE CODCRT = 6");
    Db.ExecSQL("DELETE FROM TD_CRT WHERE CODTAB = 6");
    q = Abre(SQLCaracteristicasProduto({"001", "  101", "", ""}));
    EXPECT_TRUE(q->FieldByName("Linha \"Pro\"")->IsNull());
    EXPECT_EQ(q->FieldByName("Acabamento")->AsString(), "Fosco");
}

TEST_F(Caracteristicas, AValueNamingAnotherCharacteristicStaysInItsLiteral) {
    NV_REQUIRE_DB();
    // "%" followed by a code or a key column is how a column's place is marked while the row is
    // built: a stored value that holds one is still just text
    Db.ExecSQL("UPDATE TT_CRTXPRO SET DESCRT = '%00002 e ''%00001'' e %CODMAT' "
               "WHERE FILMAT = '001' AND CODMAT = '  101' AND CODCRT = 1");
    auto q = Abre(SQLCaracteristicasProduto({"001", "  101", "", ""}));
    ASSERT_EQ(q->RecordCount(), 1);
    // "%00002" is also the mark of the Acabamento column. If marks were replaced in text already
    // filled in, "Fosco" would turn up inside this value.
    EXPECT_EQ(q->FieldByName("Família de Cor")->AsString(), "%00002 e '%00001' e %CODMAT");
    EXPECT_EQ(q->FieldByName("Acabamento")->AsString(), "Fosco");
    EXPECT_EQ(q->FieldByName("CODMAT")->AsString(), "  101");

    q = Abre(SQLCaracteristicasCliente({"001", "'%00004'", "", ""}));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName("CODCLI")->AsString(), "'%00004'");
}

TEST_F(Caracteristicas, EmptyStatementsKeepTheKeyColumns) {
    NV_REQUIRE_DB();
    // A blank key counts as empty. The condition 1=0 gives no rows but keeps the key columns, so
    // the result can still be opened.
    EXPECT_EQ(SQLCaracteristicasProduto({" ", "", "", ""}),
              "SELECT FILMAT, CODMAT FROM TT_CRTXPRO WHERE 1=0");
    EXPECT_EQ(SQLCaracteristicasEndereco({"", "", "", ""}),
              "SELECT FILCLI, CODCLI, FILEND, NUMEND FROM TT_CRTXEND WHERE 1=0");
    LiberaCaracteristicas(); // a usage without a list
    EXPECT_EQ(SQLCaracteristicasGrade({"001", "  101", "1", "1"}),
              "SELECT FILMAT, CODMAT, CODCOR, CODTAM FROM TT_CRTXGRA  WHERE 1=0");
    auto q = Abre(SQLCaracteristicasCliente({"001", "  1", "", ""}));
    // Unquoted column names come back in the server's own case, hence the comparison in upper
    // case.
    EXPECT_EQ(q->FieldNames().join(',').toUpper(), "FILCLI,CODCLI");
}

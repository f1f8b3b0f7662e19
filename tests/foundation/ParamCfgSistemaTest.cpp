/*
 * Checks how a system parameter is resolved from a declaration in TT_PCS and its values in TT_IPC.
 * A value may apply in general, to a branch, to an ECF or to a series, and the most specific
 * active level that the declaration allows wins. The fixture empties both tables and its helpers
 * insert declarations and values, after which the factory reads them through a typed object with
 * Valor, Declarado and Encontrado. The database type is global state, so it is switched and put
 * back around the tests. The last test needs no database, since it compares the SQL text alone.
 */
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUParamCfgSistema.h"
#include "platform/SysUtils.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace {

class ParamCfgSistemaTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // The base fixture may have skipped the test, for which Db must not be used.
        if (IsSkipped()) return;
        // Saved before the switch, because DefineTipoBanco changes a global that later tests in
        // the same process also see.
        tipoAnterior = TipoBancoAtual;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        // Values refer to declarations through ID_PCS, so they are deleted first.
        Db.ExecSQL("DELETE FROM TT_IPC");
        Db.ExecSQL("DELETE FROM TT_PCS");
    }
    void TearDown() override { DefineTipoBanco(tipoAnterior); }

    // The letters of niveis switch the levels on in the order general, branch, ECF, series: "TFTT"
    // forbids branch values. The returned key is what Valor needs to attach values to this
    // declaration.
    int Declara(const QString& nome, const QString& tipo, const QString& niveis = "TTTT",
                const QString& ativo = "T") {
        // GoogleTest builds a new fixture for each test, so keys start again from 1, which works
        // because SetUp has emptied the tables.
        ++ultimoPcs;
        Db.ExecSQL("INSERT INTO TT_PCS (ID_PCS, NOMPCS, TIPPCS, PCSATI, PCSGER, PCSFIL, PCSECF, PCSSER) "
                   "VALUES (:ID, :NOME, :TIPO, :ATI, :GER, :FIL, :ECF, :SER)",
                   {{"ID", ultimoPcs},
                    {"NOME", nome},
                    {"TIPO", tipo},
                    {"ATI", ativo},
                    {"GER", niveis.mid(0, 1)},
                    {"FIL", niveis.mid(1, 1)},
                    {"ECF", niveis.mid(2, 1)},
                    {"SER", niveis.mid(3, 1)}});
        return ultimoPcs;
    }
    // A value row; empty context texts are stored as nulls.
    void Valor(int pcs, const QString& coluna, const QVariant& valor, const QString& fil = {},
               const QString& filEcf = {}, const QString& numEcf = {}, const QString& serie = {},
               const QString& ativo = "T") {
        // The general level is recognised by nulls in all four context columns, so an empty text
        // must be stored as null to count as absent.
        auto nulo = [](const QString& s) { return s.isEmpty() ? QVariant() : QVariant(s); };
        ++ultimoIpc;
        // A column name cannot be bound as a parameter, so coluna is joined into the statement and
        // must be one of the value columns; the value itself is bound.
        Db.ExecSQL("INSERT INTO TT_IPC (ID_IPC, ID_PCS, IPCATI, FILIPC, FILECF, NUMECF, CODSER, " + coluna +
                       ") VALUES (:ID, :PCS, :ATI, :FIL, :FILECF, :NUMECF, :SER, :V)",
                   {{"ID", ultimoIpc},
                    {"PCS", pcs},
                    {"ATI", ativo},
                    {"FIL", nulo(fil)},
                    {"FILECF", nulo(filEcf)},
                    {"NUMECF", nulo(numEcf)},
                    {"SER", nulo(serie)},
                    {"V", valor}});
    }

    // The initial value matters when SetUp leaves early: TearDown still runs and passes this to
    // DefineTipoBanco.
    TTipoBanco tipoAnterior = TTipoBanco::tbPostgreSQL;
    int ultimoPcs = 0;
    int ultimoIpc = 0;
};

TEST_F(ParamCfgSistemaTest, TheMostSpecificActiveLevelWins) {
    NV_REQUIRE_DB();
    int p = Declara("SERPAD_ORC_TELEVENDA", "T");
    Valor(p, "VLRTXT", "GER");
    Valor(p, "VLRTXT", "FIL", "001");
    Valor(p, "VLRTXT", "ECF", "", "001", "01");
    Valor(p, "VLRTXT", "SER", "", "", "", "S1");
    Valor(p, "VLRTXT", "INATIVO", "", "", "", "S3", "F");
    struct Caso {
        const char *filial, *filEcf, *numEcf, *serie, *esperado;
    };
    // The ECF level needs both its branch and its number, so "001" with no number falls back to
    // FIL. Its branch is independent of the first one: 002 with ECF 001/01 still gives ECF. Series
    // S3 has just an inactive value, so the next level down answers, and a branch of spaces counts
    // as none.
    const Caso casos[] = {
        {"", "", "", "", "GER"},           {"001", "", "", "", "FIL"},        {"002", "", "", "", "GER"},
        {"001", "001", "01", "", "ECF"},   {"001", "001", "", "", "FIL"},     {"001", "", "01", "", "FIL"},
        {"002", "001", "01", "", "ECF"},   {"001", "001", "01", "S1", "SER"}, {"", "", "", "S2", "GER"},
        {"001", "001", "01", "S3", "ECF"}, {"   ", "", "", "", "GER"},
    };
    for (const Caso& c : casos) {
        auto prm = TFabricaParamCfgSistema::CriaTxt(&Db, "SERPAD_ORC_TELEVENDA", c.filial, c.filEcf, c.numEcf,
                                                    c.serie);
        EXPECT_EQ(prm->Valor, c.esperado) << c.filial << "/" << c.filEcf << "/" << c.numEcf << "/" << c.serie;
        EXPECT_TRUE(prm->Declarado);
        EXPECT_TRUE(prm->Encontrado);
    }
}

TEST_F(ParamCfgSistemaTest, LevelsTheDeclarationDoesNotAllowAreIgnored) {
    NV_REQUIRE_DB();
    int b = Declara("IGNJNUMPLV", "B");
    Valor(b, "VLRBOO", "T");
    Valor(b, "VLRBOO", "F", "001");
    // The branch's false overrides the general true, so a stored false is a real value and not a
    // missing one.
    EXPECT_FALSE(TFabricaParamCfgSistema::CriaBoo(&Db, "IGNJNUMPLV", "001")->Valor);
    EXPECT_TRUE(TFabricaParamCfgSistema::CriaBoo(&Db, "IGNJNUMPLV", "002")->Valor);

    // no branch values for this one: the general value applies everywhere
    int n = Declara("OBRIG_EMAIL", "N", "TFTT");
    Valor(n, "VLRNUM", 12.3456);
    Valor(n, "VLRNUM", 7, "001");
    auto num = TFabricaParamCfgSistema::CriaNum(&Db, "OBRIG_EMAIL", "001");
    // Numbers are held as ten-thousandths: 12.3456 becomes 123456, and AsFloat converts back.
    EXPECT_EQ(num->Valor, 123456);
    EXPECT_DOUBLE_EQ(num->AsFloat(), 12.3456);

    // without a general level and without context nothing applies
    int s = Declara("BUSCA_GRA_APL", "B", "FTFF");
    Valor(s, "VLRBOO", "T");
    Valor(s, "VLRBOO", "T", "001");
    // The general row exists, but the declaration forbids that level and no branch is given. The
    // parameter is therefore declared but not found, and the value keeps its false default.
    auto semGeral = TFabricaParamCfgSistema::CriaBoo(&Db, "BUSCA_GRA_APL", "");
    EXPECT_TRUE(semGeral->Declarado);
    EXPECT_FALSE(semGeral->Encontrado);
    EXPECT_FALSE(semGeral->Valor);
    EXPECT_TRUE(TFabricaParamCfgSistema::CriaBoo(&Db, "BUSCA_GRA_APL", "001")->Valor);
}

TEST_F(ParamCfgSistemaTest, UndeclaredOrInactiveParametersKeepTheirEmptyValue) {
    NV_REQUIRE_DB();
    // An inactive declaration counts as undeclared, even though it has an active value of true.
    int inativo = Declara("CONSID_ENTPEN_SALREA", "B", "TTTT", "F");
    Valor(inativo, "VLRBOO", "T");
    int txt = Declara("TEXTO_VAZIO", "T");
    // The reverse case: the declaration is active and its one value is not, so Declarado is true
    // and Encontrado false.
    Valor(txt, "VLRTXT", "X", "", "", "", "", "F");

    auto a = TFabricaParamCfgSistema::CriaBoo(&Db, "CONSID_ENTPEN_SALREA", "001");
    EXPECT_FALSE(a->Declarado);
    EXPECT_FALSE(a->Valor);
    auto b = TFabricaParamCfgSistema::CriaNum(&Db, "NAO_EXISTE", "001");
    EXPECT_FALSE(b->Declarado);
    EXPECT_EQ(b->Valor, 0);
    auto c = TFabricaParamCfgSistema::CriaTxt(&Db, "TEXTO_VAZIO", "001");
    EXPECT_TRUE(c->Declarado);
    EXPECT_FALSE(c->Encontrado);
    EXPECT_EQ(c->Valor, "");

    // a hostile name is only a name
    auto d = TFabricaParamCfgSistema::CriaTxt(&Db, "X' OR '1'='1", "001' OR '1'='1");
    EXPECT_FALSE(d->Declarado);
    // The two rows are those declared above, so the quotes in the names did not alter the
    // statement.
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_PCS").toInt(), 2);
}

TEST_F(ParamCfgSistemaTest, WrongTypeAndBlankNameRaise) {
    NV_REQUIRE_DB();
    Declara("DESC_REG_ALIQICMS", "B");
    try {
        // The declared type is compared with the requested one even though the parameter has no
        // value row.
        TFabricaParamCfgSistema::CriaNum(&Db, "DESC_REG_ALIQICMS", "001");
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Parâmetro [DESC_REG_ALIQICMS] criado com tipo incorreto.\r\n"
                             "Esperado: B - Booleano\r\nSolicitado: N - Numérico");
    }
    for (const char* nome : {"", "   "}) {
        try {
            // The constructor itself refuses the name, before any database is involved; a name of
            // spaces counts as blank.
            TParamCfgSistemaBoo p(nome);
            FAIL() << "accepted a blank name";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Nome do parâmetro não informado");
        }
    }
}

// A separate suite name is required, because GoogleTest does not allow TEST and TEST_F in the same
// suite.
TEST(ParamCfgSistemaSQL, OracleTextOfTheValueReading) {
    TTipoBanco anterior = TipoBancoAtual;
    DefineTipoBanco(TTipoBanco::tbOracle);
    // ORDEM runs from 4 for general to 1 for series, so ascending order puts the most specific row
    // first. Oracle assigns ROWNUM before sorting, so the limit has to sit in a query outside the
    // sorted one; beside the ORDER BY it would keep an arbitrary row.
    const QString esperado = QStringLiteral(
        "SELECT * FROM (\n"
        "SELECT * FROM (\n"
        "SELECT IPC.VLRNUM, IPC.VLRINT, IPC.VLRTXT, IPC.VLRBOO, IPC.VLRDAT, 4 AS ORDEM\n"
        "  FROM TT_IPC IPC\n"
        " INNER JOIN TT_PCS PCS ON PCS.ID_PCS = IPC.ID_PCS\n"
        " WHERE PCS.NOMPCS = :NOMPCS\n"
        "   AND PCS.PCSATI = 'T'\n"
        "   AND IPC.IPCATI = 'T'\n"
        "   AND PCS.PCSGER = 'T' AND IPC.FILIPC IS NULL AND IPC.FILECF IS NULL AND IPC.NUMECF IS NULL AND "
        "IPC.CODSER IS NULL\n"
        "UNION ALL\n"
        "SELECT IPC.VLRNUM, IPC.VLRINT, IPC.VLRTXT, IPC.VLRBOO, IPC.VLRDAT, 3 AS ORDEM\n"
        "  FROM TT_IPC IPC\n"
        " INNER JOIN TT_PCS PCS ON PCS.ID_PCS = IPC.ID_PCS\n"
        " WHERE PCS.NOMPCS = :NOMPCS\n"
        "   AND PCS.PCSATI = 'T'\n"
        "   AND IPC.IPCATI = 'T'\n"
        "   AND PCS.PCSFIL = 'T' AND IPC.FILIPC = :FILIPC\n"
        "UNION ALL\n"
        "SELECT IPC.VLRNUM, IPC.VLRINT, IPC.VLRTXT, IPC.VLRBOO, IPC.VLRDAT, 2 AS ORDEM\n"
        "  FROM TT_IPC IPC\n"
        " INNER JOIN TT_PCS PCS ON PCS.ID_PCS = IPC.ID_PCS\n"
        " WHERE PCS.NOMPCS = :NOMPCS\n"
        "   AND PCS.PCSATI = 'T'\n"
        "   AND IPC.IPCATI = 'T'\n"
        "   AND PCS.PCSECF = 'T' AND IPC.FILECF = :FILECF AND IPC.NUMECF = :NUMECF\n"
        "UNION ALL\n"
        "SELECT IPC.VLRNUM, IPC.VLRINT, IPC.VLRTXT, IPC.VLRBOO, IPC.VLRDAT, 1 AS ORDEM\n"
        "  FROM TT_IPC IPC\n"
        " INNER JOIN TT_PCS PCS ON PCS.ID_PCS = IPC.ID_PCS\n"
        " WHERE PCS.NOMPCS = :NOMPCS\n"
        "   AND PCS.PCSATI = 'T'\n"
        "   AND IPC.IPCATI = 'T'\n"
        "   AND PCS.PCSSER = 'T' AND IPC.CODSER = :CODSER\n"
        ") TAB\n"
        " ORDER BY TAB.ORDEM\n"
        ") TAB2\n"
        " WHERE 1 = 1    AND ROWNUM<=1");
    EXPECT_EQ(TFabricaParamCfgSistema::MontaSQLValor("001", "001", "01", "S1").join('\n'), esperado);
    // only the levels whose context is complete take part
    QString parcial = TFabricaParamCfgSistema::MontaSQLValor("", "001", "", "").join('\n');
    // An ECF branch without a number is incomplete, which leaves the general level alone and so
    // nothing to unite.
    EXPECT_EQ(parcial.count("UNION ALL"), 0);
    // The checks above are EXPECT and not ASSERT, so a mismatch does not return early and the
    // global is still restored.
    DefineTipoBanco(anterior);
}

} // namespace

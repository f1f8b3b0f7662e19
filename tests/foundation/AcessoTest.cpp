/*
 * Runs the login's access registration against a PostgreSQL test database and checks what it
 * leaves behind. The fixture resets the tables and connects a TDatabase; Registra performs one
 * registration inside a transaction, on that database or on a UniDAC connection, and Linhas reads
 * the TT_UID rows back through the separate connection Db, so the tests see committed data.
 * TMP_UID belongs to one session and has to be read over the connection that registered. The
 * remaining tests cover the version check, the temporary user name, maintenance mode and the SQL
 * trace, including what a refusal leaves in the log and in the transaction.
 */
#include "foundation/NVUFNGERAcesso.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUSEGURDLL.h"
#include "foundation/nvusegur.h"
#include "platform/Dialogs.h"
#include "support/TestDb.h"
#include "PastasTeste.h"
#include "SegredosTeste.h"

#include <gtest/gtest.h>
#include <optional>

class AcessoTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip inside the base SetUp only leaves that function, so it has to be tested again
        // here before the database is used.
        if (IsSkipped()) return;
        // The database type is global state; it is saved before being changed so that TearDown can
        // put it back for later tests.
        tipoAnterior = TipoBancoAtual;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(geral);
        geral.Connect();
        // Silences the notices PostgreSQL sends when DROP ... IF EXISTS finds nothing to drop.
        Db.ExecSQL("SET client_min_messages = warning");
        // The Oracle test creates this view and the table below and does not drop them itself;
        // left in place, its next CREATE would fail.
        Db.ExecSQL("DROP VIEW IF EXISTS v$session");
        Db.ExecSQL("DROP TABLE IF EXISTS public.user_tables");
        Db.ExecSQL("DELETE FROM TT_UID");
        Db.ExecSQL("DELETE FROM TT_FUN WHERE NOMFUN = 'ASSINS'");
        Db.ExecSQL("DELETE FROM TT_IDF");
        // The baseline the tests start from: version 7 required, no maintenance. Tests that need
        // another state update or delete this row.
        Db.ExecSQL("INSERT INTO TT_IDF (VERBAS, VERSEG, MANUT) VALUES (5, '7', 'F')");
    }
    void TearDown() override { DefineTipoBanco(tipoAnterior); }

    // The login's registration: on the BDE database, or on a UniDAC connection.
    void Registra(TUniConnection* uni = nullptr) {
        TCustomConnection* c = uni ? static_cast<TCustomConnection*>(uni) : &geral;
        // The guard works on the very connection that registers. If RegistraAcesso throws, Commit
        // is not reached, and the tests then expect no open transaction and no row.
        TTransactionGuard transacao(c);
        RegistraAcesso(" maria ", "PC-01", "6.8-R4", nullptr, 84, uni != nullptr, 5, uni, "NVORDER");
        transacao.Commit();
    }
    struct Linha {
        qint64 coduid, verbas, sessao;
        QString useros, nommaq, versis, nomsis, assina, termin;
        // Kept as a QVariant because the tests must tell NULL from a text value.
        QVariant assins;
        QDateTime datope;
    };
    // Reads the rows of one server session, ordered by CODUID so that the positions the tests
    // index are stable. A session without rows gives an empty vector.
    std::vector<Linha> Linhas(int sessao) {
        TQuery q;
        q.SetConnection(&Db);
        q.SQL.Add("SELECT * FROM TT_UID WHERE SESSION_ID = :S ORDER BY CODUID");
        q.ParamByName("S")->SetAsInteger(sessao);
        q.Open();
        std::vector<Linha> linhas;
        for (; !q.Eof(); q.Next())
            linhas.push_back({q.FieldByName("CODUID")->AsLargeInt(), q.FieldByName("VERBAS")->AsLargeInt(),
                              q.FieldByName("SESSION_ID")->AsLargeInt(), q.FieldByName("USEROS")->AsString(),
                              q.FieldByName("NOMMAQ")->AsString(), q.FieldByName("VERSIS")->AsString(),
                              q.FieldByName("NOMSIS")->AsString(), q.FieldByName("ASSINA")->AsString(),
                              q.FieldByName("TERMIN")->AsString(), q.FieldByName("ASSINS")->Value(),
                              q.FieldByName("DATOPE")->AsDateTime()});
        return linhas;
    }
    // Looks at the lowest CODUID only. Empty text means the session has no row at all, which
    // differs from both 'F' and 'T'.
    QString Termin(int sessao) {
        auto l = Linhas(sessao);
        return l.empty() ? QString() : l.front().termin;
    }

    // TearDown also runs after a skipped SetUp, and then this initial value is the one it sets.
    TTipoBanco tipoAnterior = TTipoBanco::tbPostgreSQL;
    PastasTeste pastas;
    SegredosTeste segredos;
    TDatabase geral{"DBGeral"};
};

TEST_F(AcessoTest, RegistrationWritesARowThatARecomputationVerifies) {
    Registra();
    // SESSION_ID holds the PostgreSQL backend pid, so the connection's own pid finds its row.
    const auto linhas = Linhas(geral.BackendPid());
    ASSERT_EQ(linhas.size(), 1u);
    const Linha& l = linhas[0];
    // The row's code must be the last one handed out by the counter in TT_COD.
    EXPECT_EQ(l.coduid, Db.SelectValue("SELECT ULTCOD FROM TT_COD WHERE CODTAB = 'TT_UID' AND FILCOD = '*' "
                                       "AND CODSER = '001'")
                            .toLongLong());
    EXPECT_EQ(l.useros, " maria ");
    EXPECT_EQ(l.nommaq, "PC-01");
    EXPECT_EQ(l.verbas, 5);
    EXPECT_EQ(l.versis, "6.8-R4");
    EXPECT_EQ(l.nomsis, "NVORDER");
    EXPECT_EQ(l.termin, "F");
    EXPECT_TRUE(l.assins.isNull()); // the database lacks the feature ASSINS
    EXPECT_TRUE(l.datope.isValid());
    EXPECT_TRUE(EhAssinatura(l.assina)) << qPrintable(l.assina);

    // the head office recomputes the signature from the stored row on a connection of its own
    IdConexaoAssinatura = "987654";
    // The stored columns alone must be enough to reproduce the signature, so DATOPE has to come
    // back from the database exactly as it was signed.
    EXPECT_EQ(
        AssinaRegistroAcesso(l.coduid, l.useros, l.nommaq, l.datope, l.verbas, l.versis, l.nomsis, l.sessao),
        l.assina);
    // One second more must change the result, which proves that the time is part of what is
    // signed.
    EXPECT_NE(AssinaRegistroAcesso(l.coduid, l.useros, l.nommaq, l.datope.addSecs(1), l.verbas, l.versis,
                                   l.nomsis, l.sessao),
              l.assina);

    // the session's temporary table carries the code, then the login name (typed names are bound)
    TQuery tmp;
    tmp.SetConnection(&geral);
    tmp.SQL.Add("SELECT CODUID, APEUSU, ASSINS FROM TMP_UID");
    tmp.Open();
    ASSERT_EQ(tmp.RecordCount(), 1);
    EXPECT_EQ(tmp.FieldByName("CODUID")->AsLargeInt(), l.coduid);
    EXPECT_TRUE(tmp.FieldByName("APEUSU")->IsNull());
    // The temporary row says 'T' even though TT_UID.ASSINS is NULL here; the two columns are
    // filled independently.
    EXPECT_EQ(tmp.FieldByName("ASSINS")->AsString(), "T");
    // Closed so that the second Open runs the SELECT again and sees the updated name.
    tmp.Close();
    SetUsuarioTmpUID("D'AVILA", nullptr, false, nullptr);
    EXPECT_FALSE(geral.InTransaction());
    tmp.Open();
    EXPECT_EQ(tmp.FieldByName("APEUSU")->AsString(), "D'AVILA");
}

// With ASSINS listed in TT_FUN the registration also fills TT_UID.ASSINS, which stays NULL
// otherwise.
TEST_F(AcessoTest, FeatureAssinsIsWrittenOnTheUniDACConnection) {
    Db.ExecSQL("INSERT INTO TT_FUN (NOMFUN) VALUES ('ASSINS')");
    TUniConnection uni;
    database_->Configure(uni);
    uni.Connect();
    Registra(&uni);
    const auto linhas = Linhas(uni.BackendPid());
    ASSERT_EQ(linhas.size(), 1u);
    EXPECT_EQ(linhas[0].assins.toString(), "T");
    // No row under the other connection's pid: the whole registration went over the connection
    // passed in.
    EXPECT_TRUE(Linhas(geral.BackendPid()).empty());
    EXPECT_EQ(
        uni.SelectValue("SELECT ASSINS FROM TMP_UID WHERE CODUID = :C", {{"C", linhas[0].coduid}}).toString(),
        "T");

    SetUsuarioTmpUID("JOAO", &uni, true, nullptr);
    EXPECT_EQ(uni.SelectValue("SELECT APEUSU FROM TMP_UID").toString(), "JOAO");
}

TEST_F(AcessoTest, RowsOfSessionsTheServerNoLongerKnowsAreClosed) {
    TUniConnection primeira, segunda;
    database_->Configure(primeira);
    database_->Configure(segunda);
    primeira.Connect();
    segunda.Connect();
    const int pidPrimeira = primeira.BackendPid(), pidSegunda = segunda.BackendPid();
    Registra(&primeira);
    Registra(&segunda);
    EXPECT_EQ(Termin(pidPrimeira), "F"); // a live instance keeps its row open

    // The second argument makes PostgreSQL wait up to 10000 ms for the backend to end. Without the
    // wait the server could still list the session when the next registration looks for dead ones.
    ASSERT_TRUE(Db.SelectValue("SELECT pg_terminate_backend(:P, 10000)", {{"P", pidPrimeira}}).toBool());
    // Closing is a side effect of somebody else's registration: the dead session's row stays 'F'
    // until this call.
    Registra(&segunda);
    EXPECT_EQ(Termin(pidPrimeira), "T");
    const auto linhas = Linhas(pidSegunda);
    // Registering twice on one session adds a second row with its own code, and both stay open
    // because the session is alive.
    ASSERT_EQ(linhas.size(), 2u);
    EXPECT_EQ(linhas[0].termin, "F");
    EXPECT_EQ(linhas[1].termin, "F");
    EXPECT_NE(linhas[0].coduid, linhas[1].coduid);
}

TEST_F(AcessoTest, InstallationsMinimumSigningVersion) {
    // NULL and blanks both count as not configured, and the comma is the decimal sign. Since 7,00
    // passes and 7,5 is refused, the module's own version has to lie from 7 up to but not
    // including 7,5.
    struct Caso {
        std::optional<QString> verseg;
        QString erro; // empty: registered
    } casos[] = {
        {std::nullopt, "A versão da NVSEGUR.dll não foi configurada no banco de dados."},
        {"  ", "A versão da NVSEGUR.dll não foi configurada no banco de dados."},
        {"7", ""},
        {"7,00", ""},
        {"6,5", ""},
        {"7,5", "A NVSEGUR.dll está com uma versão inferior a mínima exigida pelo sistema(7,5)."},
        {"sete", "Except ao Converte versão para numerico."},
    };
    for (const Caso& c : casos) {
        // Emptied for each case, so that exactly one row, or none, can be put down to this case
        // alone.
        Db.ExecSQL("DELETE FROM TT_UID");
        // An absent value becomes an invalid QVariant, which is bound as NULL and not as empty
        // text.
        Db.ExecSQL("UPDATE TT_IDF SET VERSEG = :V", {{"V", c.verseg ? QVariant(*c.verseg) : QVariant()}});
        if (c.erro.isEmpty()) {
            EXPECT_NO_THROW(Registra()) << qPrintable(c.verseg.value_or("NULL"));
            EXPECT_EQ(Linhas(geral.BackendPid()).size(), 1u);
            continue;
        }
        try {
            Registra();
            ADD_FAILURE() << "registered with VERSEG " << qPrintable(c.verseg.value_or("NULL"));
        } catch (const EDLLError& e) {
            EXPECT_EQ(e.Message, c.erro);
        }
        // A refused version must leave no row, no open transaction and a log entry carrying the
        // same message as the exception.
        EXPECT_TRUE(Linhas(geral.BackendPid()).empty());
        EXPECT_FALSE(geral.InTransaction());
        EXPECT_TRUE(PastasTeste::Le(ArquivoLogErro()).contains(("RegistraAcesso:-\r\n" + c.erro).toUtf8()));
    }
}

TEST_F(AcessoTest, OracleCreatesTheSessionTableOnlyWhenMissing) {
    // the Oracle catalogue as far as the registration reads it
    Db.ExecSQL("CREATE VIEW v$session AS SELECT pid AS audsid FROM pg_stat_activity");
    // PostgreSQL folds unquoted names to lower case, so the query on USER_TABLES finds this table.
    // It starts empty, which means TMP_UID is reported as missing.
    Db.ExecSQL("CREATE TABLE public.user_tables (table_name text)");
    DefineTipoBanco(TTipoBanco::tbOracle);
    QStringList enviados;
    geral.OnTrace = [&](const QString& sql) { enviados << sql; };
    const QString cria = "CREATE GLOBAL TEMPORARY TABLE TMP_UID (CODUID Number, APEUSU VARCHAR2(10), ASSINS "
                         "VARCHAR2(1) DEFAULT 'T') ON COMMIT PRESERVE ROWS";
    // The trace records statements as they are sent, so the UPDATE and the CREATE can be checked
    // although the server rejects the latter.
    EXPECT_THROW(Registra(), EDBError); // PostgreSQL does not take the Oracle table
    EXPECT_TRUE(
        enviados.contains("   UPDATE TT_UID\n      SET TERMIN = 'T'\n    WHERE TERMIN = 'F'\n      AND NOT "
                          "SESSION_ID IN (SELECT audsid FROM v$session)"));
    EXPECT_TRUE(enviados.contains(cria));

    Db.ExecSQL("INSERT INTO user_tables VALUES ('TMP_UID')");
    // The row in user_tables only stops the CREATE; the registration still needs a real TMP_UID on
    // its own connection to write to.
    geral.ExecSQL("CREATE TEMPORARY TABLE TMP_UID (CODUID NUMERIC, APEUSU VARCHAR(10), ASSINS VARCHAR(1))");
    // Cleared because the CREATE from the first attempt would otherwise spoil the check that none
    // is sent now.
    enviados.clear();
    Registra();
    EXPECT_TRUE(enviados.contains("SELECT COUNT(*) AS C FROM USER_TABLES WHERE TABLE_NAME = 'TMP_UID'"));
    EXPECT_FALSE(enviados.contains(cria));
    EXPECT_EQ(Linhas(geral.BackendPid()).size(), 1u);
}

TEST(Acesso, SigningModuleVersionIsComparedAsTextThenAsNumber) {
    PastasTeste pastas;
    // The module version is first compared as text with "2.4", then as a number with the required
    // one. So "2.3" fails the first step, "6.99" passes it because '6' sorts after '2' but is
    // below 7, and "7.x" passes it and then fails to convert.
    struct Caso {
        QString verseg, modulo, erro;
    } casos[] = {
        {"7", "7.00", ""},
        {"2.4", "2.4", ""},
        {"7", "10.0", "É necessário atualizar a versão da NVSEGUR.dll para: 7!"}, // "10.0" sorts below "2.4"
        {"7", "", "É necessário atualizar a versão da NVSEGUR.dll para: 7!"},
        {"7", "2.3", "É necessário atualizar a versão da NVSEGUR.dll para: 7!"},
        {"7", "6.99", "A NVSEGUR.dll está com uma versão inferior a mínima exigida pelo sistema(7)."},
        {"", "7.00", "A versão da NVSEGUR.dll não foi configurada no banco de dados."},
        {"7", "7.x", "Except ao Converte versão para numerico."},
    };
    for (const Caso& c : casos) {
        if (c.erro.isEmpty()) {
            EXPECT_NO_THROW(ConfereVersaoSeguranca(c.verseg, c.modulo)) << qPrintable(c.modulo);
            continue;
        }
        try {
            ConfereVersaoSeguranca(c.verseg, c.modulo);
            ADD_FAILURE() << qPrintable(c.modulo);
        } catch (const EDLLError& e) {
            EXPECT_EQ(e.Message, c.erro);
        }
    }
}

// This connection is new and has not registered, so TMP_UID does not exist on it. The database
// error must come back with the prefix, be logged and leave no transaction open.
TEST_F(AcessoTest, TemporaryUserNameFailsWithoutTheSessionTable) {
    try {
        SetUsuarioTmpUID("JOAO", nullptr, false, nullptr);
        ADD_FAILURE() << "no TMP_UID on this connection";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.startsWith("Erro ao atualizar nome temporário do usuário: "))
            << qPrintable(e.Message);
    }
    EXPECT_FALSE(geral.InTransaction());
    EXPECT_TRUE(PastasTeste::Le(ArquivoLogErro()).contains("-SetUsuarioTmpUID-"));
}

TEST_F(AcessoTest, MaintenanceMode) {
    // A NULL flag means no maintenance, whereas a missing TT_IDF row blocks the login just as
    // maintenance does, with an error dialog instead of a warning. The icon of the silent cases is
    // not checked.
    struct Caso {
        const char* sql;
        bool resultado;
        QString mensagem;
        TMsgDlgType icone;
    } casos[] = {
        {"UPDATE TT_IDF SET MANUT = 'F'", false, "", TMsgDlgType::mtWarning},
        {"UPDATE TT_IDF SET MANUT = NULL", false, "", TMsgDlgType::mtWarning},
        {"UPDATE TT_IDF SET MANUT = 'T'", true, "O sistema está em manutenção. Tente novamente mais tarde.",
         TMsgDlgType::mtWarning},
        {"DELETE FROM TT_IDF", true, "Erro na verificação de manutenção!", TMsgDlgType::mtError},
    };
    for (const Caso& c : casos) {
        Db.ExecSQL(c.sql);
        // Created inside the loop so that each case starts with an empty message list.
        TScopedDialogs dialogos;
        EXPECT_EQ(VerificaManutencao(), c.resultado) << c.sql;
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(dialogos.script.Messages.empty()) << c.sql;
            continue;
        }
        // Has to be an ASSERT, because the next lines index the first message.
        ASSERT_EQ(dialogos.script.Messages.size(), 1u) << c.sql;
        EXPECT_EQ(dialogos.script.Messages[0].text, c.mensagem);
        EXPECT_EQ(dialogos.script.Messages[0].type, c.icone);
    }
}

TEST_F(AcessoTest, SqlTraceOnlyWithTheFileAndWithoutHarmToAnOpenTransaction) {
    QStringList enviados;
    geral.OnTrace = [&](const QString& sql) { enviados << sql; };
    AtivaTraceSQL();
    EXPECT_TRUE(enviados.isEmpty());

    // An empty file is enough: its presence switches the trace on, not its content.
    PastasTeste::Grava(pastas.exe + "altersys.txt", "");
    // PostgreSQL aborts a whole transaction after a failed statement. The UPDATE reaching the
    // table after Commit therefore proves that AtivaTraceSQL contains its own failure and does not
    // merely swallow the exception.
    TTransactionGuard transacao(&geral);
    geral.ExecSQL("UPDATE TT_IDF SET MANUT = 'T'");
    AtivaTraceSQL(); // PostgreSQL refuses the statement: ignored
    EXPECT_TRUE(enviados.contains("ALTER SESSION SET SQL_TRACE = TRUE"));
    transacao.Commit();
    EXPECT_EQ(Db.SelectValue("SELECT MANUT FROM TT_IDF").toString(), "T");
}

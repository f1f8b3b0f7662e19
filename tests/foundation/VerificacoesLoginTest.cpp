/*
 * Checks the verifications made around login: duplicate logins, table statistics, server version,
 * and disabled triggers or invalid objects with their repair. Each test picks a database type with
 * DefineTipoBanco, runs a check, and then looks at the result, the messages shown and the
 * statements sent. TScopedDialogs collects the messages and gives the scripted answers, so no
 * dialog waits for a user. The Oracle branch runs on the PostgreSQL server: tables named like the
 * Oracle catalogue supply the rows, and commands PostgreSQL cannot run serve as the failing cases.
 */
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUVerificacoesLogin.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"
#include "support/TestDb.h"
#include "PastasTeste.h"

#include <QCoreApplication>
#include <QSettings>
#include <gtest/gtest.h>

namespace {

// Compared character by character with the statement sent, so the runs of blanks count. %1 is the
// user name with its quotes already doubled, and %2 the program name.
const QString SqlLoginDuplicado =
    " SELECT COUNT(*) AS ACESSOS FROM(    SELECT  COUNT(*)      FROM  V$SESSION     WHERE  STATUS != "
    "'KILLED'      AND  "
    "USERNAME = '%1'      AND  PROGRAM = PROGRAM      AND  UPPER(PROGRAM) = '%2'    GROUP BY MACHINE )";
// The pieces join into one line with no break between them; "ATUALIZAD" and the "O" after it form
// a single alias.
const QString SqlEstatisticas =
    "SELECT DECODE(MIN(LAST_ANALYZED),NULL,'T','F') AS VAZIO,       "
    "DECODE(GREATEST(TRUNC(MIN(LAST_ANALYZED)),       "
    "                TRUNC(SYSDATE)),              TRUNC(SYSDATE),'F','T') AS ERRO,       "
    "DECODE(GREATEST(TRUNC(SYSDATE)"
    "-15,                       TRUNC(MIN(LAST_ANALYZED))),              TRUNC(MIN(LAST_ANALYZED)),'T','F') "
    "AS ATUALIZAD"
    "O FROM ALL_TABLES WHERE OWNER = QUALDONO                  AND TABLE_NAME = 'TT_VEN'";

// Settings of these tests in a private folder.
struct AjustesTeste {
    // Removed with its contents when the object goes, so no setting outlives the test.
    QTemporaryDir pasta;
    AjustesTeste() {
        QCoreApplication::setOrganizationName("NVORDER-testes");
        QCoreApplication::setApplicationName("VerificacoesLogin");
        // The path set below is for the INI format, so this has to be the default for a plain
        // QSettings() to read and write in the private folder.
        QSettings::setDefaultFormat(QSettings::IniFormat);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, pasta.path());
    }
    ~AjustesTeste() { QSettings::setDefaultFormat(QSettings::NativeFormat); }
};

} // namespace

class VerificacoesTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        // Saved before the type is changed, since TearDown puts this value back.
        tipoAnterior = TipoBancoAtual;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(geral);
        geral.Connect();
        // Records only what goes through geral. Preparation runs through Db, so it does not show
        // up among the statements a test counts.
        geral.OnTrace = [this](const QString& sql) { enviados << sql; };
        // Keeps the notices of DROP ... IF EXISTS out of the output.
        Db.ExecSQL("SET client_min_messages = warning");
        // the catalogue view of that name (partner roles) gives way to the Oracle catalogue
        // these tests lay out as tables of their own
        Db.ExecSQL("DO $$ BEGIN IF EXISTS (SELECT 1 FROM pg_views WHERE schemaname = 'public' AND "
                   "viewname = 'user_constraints') THEN DROP VIEW public.user_constraints CASCADE; END IF; "
                   "END $$");
        // The order matters: tt_gat may hold a foreign key to tt_gat_alvo, and a table still
        // referenced cannot be dropped without CASCADE.
        for (const char* tabela :
             {"tt_gat", "\"Tt \"\"Gat\"", "tt_gat_alvo", "all_objects", "all_triggers", "user_constraints"})
            Db.ExecSQL(QStringLiteral("DROP TABLE IF EXISTS public.%1").arg(tabela));
        Db.ExecSQL("CREATE TABLE tt_gat_alvo (x integer PRIMARY KEY)");
    }
    // The type is global, so a test that switched to Oracle must not leave it so for the next one.
    void TearDown() override { DefineTipoBanco(tipoAnterior); }
    // Keeps the order and the repeats of the statements, which the test of the three repair rounds
    // relies on.
    QStringList Enviados(const QString& inicio) const {
        QStringList l;
        for (const QString& s : enviados)
            if (s.startsWith(inicio)) l << s;
        return l;
    }
    // Counts over the whole database, not just the tables of these tests, so the expected numbers
    // need every other trigger to be enabled.
    int TriggersDesabilitadas() {
        return Db.SelectValue("SELECT COUNT(*) FROM pg_trigger WHERE tgenabled = 'D'").toInt();
    }

    // The initial value matters when the test is skipped: SetUp then returns before saving, but
    // TearDown still runs.
    TTipoBanco tipoAnterior = TTipoBanco::tbPostgreSQL;
    PastasTeste pastas;
    TDatabase geral{"DBGeral"};
    QStringList enviados;
};

TEST_F(VerificacoesTest, PostgreSQLSkipsTheOracleChecks) {
    TScopedDialogs dialogos;
    // False lets the login go on, while true from the statistics check means nothing is wrong.
    EXPECT_FALSE(VerificaLoginDuplicado("JOAO"));
    EXPECT_TRUE(VerificaEstatisticas(true));
    EXPECT_TRUE(enviados.isEmpty());
    EXPECT_TRUE(dialogos.script.Messages.empty());
}

TEST_F(VerificacoesTest, ServerVersionAgainstTheAcceptedList) {
    AjustesTeste ajustes;
    // The expectations below name version 15, so on any other server the test stops here.
    ASSERT_TRUE(geral.ServerVersion().startsWith("15")) << qPrintable(geral.ServerVersion());
    // With no setting stored yet, the built-in list applies.
    EXPECT_EQ(VersoesPostgreSQLAceitas(), (QStringList{"9.5", "9.6", "15", "16"}));
    {
        TScopedDialogs dialogos;
        EXPECT_TRUE(VerificaVersaoPostgreSQL());
        EXPECT_TRUE(dialogos.script.Messages.empty());
    }
    // 15 is missing from this list, so the running server is refused. The uneven blanks after the
    // commas are deliberate input.
    QSettings().setValue("PostgreSQL/VersoesAceitas", "9.5, 9.6,16");
    {
        TScopedDialogs dialogos;
        EXPECT_FALSE(VerificaVersaoPostgreSQL());
        ASSERT_EQ(dialogos.script.Messages.size(), 1u);
        EXPECT_EQ(dialogos.script.Messages[0].text,
                  "Versão do PostgreSQL incompatível: 15.\r\nVersão esperada: (9.5 ou 16.x).");
        EXPECT_EQ(dialogos.script.Messages[0].type, TMsgDlgType::mtError);
    }
    // The setting may also be stored as a list and not as one text with commas.
    QSettings().setValue("PostgreSQL/VersoesAceitas", QStringList{"15"});
    EXPECT_TRUE(VerificaVersaoPostgreSQL());
    QSettings().remove("PostgreSQL/VersoesAceitas");

    DefineTipoBanco(TTipoBanco::tbOracle);
    // Earlier checks may have sent statements; emptied here so the last line speaks only for the
    // Oracle case.
    enviados.clear();
    EXPECT_TRUE(VerificaVersaoPostgreSQL());
    EXPECT_TRUE(enviados.isEmpty());
}

TEST_F(VerificacoesTest, DisabledTriggersAreFoundAndEnabledOnRequest) {
    // The function is not dropped in SetUp, so it may already exist from an earlier test.
    Db.ExecSQL(
        "CREATE OR REPLACE FUNCTION f_gat() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$");
    for (const char* tabela : {"tt_gat", "\"Tt \"\"Gat\""}) { // a name that only works quoted
        Db.ExecSQL(QStringLiteral("CREATE TABLE %1 (x integer)").arg(tabela));
        Db.ExecSQL(
            QStringLiteral("CREATE TRIGGER t_gat BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION f_gat()")
                .arg(tabela));
        // These tables have no foreign key, so ALL covers just t_gat on each of them, which makes
        // two in total.
        Db.ExecSQL(QStringLiteral("ALTER TABLE %1 DISABLE TRIGGER ALL").arg(tabela));
    }
    ASSERT_EQ(TriggersDesabilitadas(), 2);
    {
        TScopedDialogs dialogos;
        // With false the check only reports: one message, no question, and the triggers stay as
        // they are.
        EXPECT_FALSE(VerificaObjetosInvalidos(false));
        ASSERT_EQ(dialogos.script.Messages.size(), 1u);
        EXPECT_EQ(dialogos.script.Messages[0].text,
                  "Há trigger desabilitadas na base.\nInforme o administrador do banco de dados.");
    }
    {
        TScopedDialogs dialogos;
        dialogos.script.Answers = {mrNo};
        // A refused repair leaves the check failed and both triggers disabled.
        EXPECT_FALSE(VerificaObjetosInvalidos(true));
        EXPECT_EQ(TriggersDesabilitadas(), 2);
    }
    {
        TScopedDialogs dialogos;
        dialogos.script.Answers = {mrYes};
        EXPECT_TRUE(VerificaObjetosInvalidos(true));
        // The question is the only message; a repair that works adds none.
        ASSERT_EQ(dialogos.script.Messages.size(), 1u);
        EXPECT_EQ(dialogos.script.Messages[0].text,
                  "Há triggers desabilitadas no banco.\nDeseja que o sistema tente habilitá-las?");
        EXPECT_EQ(dialogos.script.Messages[0].buttons, mbYes | mbNo);
        EXPECT_EQ(TriggersDesabilitadas(), 0);
    }
    // After the repair the same check passes without a word.
    TScopedDialogs dialogos;
    EXPECT_TRUE(VerificaObjetosInvalidos(false));
    EXPECT_TRUE(dialogos.script.Messages.empty());
}

TEST_F(VerificacoesTest, TriggersThatCannotBeEnabledAreReported) {
    // a table with a foreign key: enabling all of its triggers touches system triggers too
    Db.ExecSQL(
        "CREATE OR REPLACE FUNCTION f_gat() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RETURN NEW; END $$");
    // The foreign key makes PostgreSQL create system triggers on tt_gat, which only a superuser
    // may enable or disable. The test therefore needs a connection without that right.
    Db.ExecSQL("CREATE TABLE tt_gat (x integer REFERENCES tt_gat_alvo (x))");
    Db.ExecSQL("CREATE TRIGGER t_gat BEFORE INSERT ON tt_gat FOR EACH ROW EXECUTE FUNCTION f_gat()");
    // Disabled by name, because ALL would already fail here on the system triggers.
    Db.ExecSQL("ALTER TABLE tt_gat DISABLE TRIGGER t_gat");
    TScopedDialogs dialogos;
    dialogos.script.Answers = {mrYes};
    EXPECT_FALSE(VerificaObjetosInvalidos(true));
    // First the question, then the report of the failure.
    ASSERT_EQ(dialogos.script.Messages.size(), 2u);
    // Only the start is compared, since more text follows the last line break.
    EXPECT_TRUE(dialogos.script.Messages[1].text.startsWith(
        "Não foi possível habilitar as triggers na base.\nProvavelmente por falta de privilégios (createuser "
        "createdb).\nReporte esse problema ao administrador do banco de dados.\n"))
        << qPrintable(dialogos.script.Messages[1].text);
    EXPECT_EQ(TriggersDesabilitadas(), 1);
}

TEST_F(VerificacoesTest, OracleRepairRunsThreeRoundsInOrder) {
    DefineTipoBanco(TTipoBanco::tbOracle);
    // the catalogue as the Oracle server shows it
    Db.ExecSQL("CREATE TABLE all_objects (owner text, object_name text, object_type text, status text)");
    Db.ExecSQL("CREATE TABLE all_triggers (owner text, trigger_name text, status text)");
    Db.ExecSQL("CREATE TABLE user_constraints (owner text, table_name text, constraint_name text, "
               "constraint_type text, status text, validated text)");
    // Body and package of PKG_X lead to a single ALTER PACKAGE. The valid function, the object of
    // another owner and the entry of type TABLE must lead to no command.
    Db.ExecSQL("INSERT INTO all_objects VALUES (qualdono(), 'PKG_X', 'PACKAGE BODY', 'INVALID'), "
               "(qualdono(), 'PKG_X', 'PACKAGE', 'INVALID'), (qualdono(), 'V_X', 'VIEW', 'INVALID'), "
               "(qualdono(), 'F_OK', 'FUNCTION', 'VALID'), ('OUTRO', 'P_Y', 'PROCEDURE', 'INVALID'), "
               "(qualdono(), 'T_X', 'TABLE', 'INVALID')");
    Db.ExecSQL("INSERT INTO all_triggers VALUES (qualdono(), 'TRG_Y', 'DISABLED'), (qualdono(), 'TRG_Z', "
               "'ENABLED')");
    // A constraint counts when it is disabled or not validated, as CK_ABC and CK_ABD show; type
    // 'O' does not. TTXABC guards the name filter: in LIKE an underscore matches any character, so
    // an unescaped TT_ would let it in. TT_ABD is inserted before TT_ABC, so the expected commands
    // also prove the sorting.
    Db.ExecSQL("INSERT INTO user_constraints VALUES (qualdono(), 'TT_ABD', 'CK_ABD', 'C', 'ENABLED', 'NOT "
               "VALIDATED'), "
               "(qualdono(), 'TT_ABC', 'CK_ABC', 'C', 'DISABLED', 'VALIDATED'), "
               "(qualdono(), 'TT_ABC', 'O_ABC', 'O', 'DISABLED', 'VALIDATED'), "
               "(qualdono(), 'XX_ABC', 'CK_X', 'C', 'DISABLED', 'VALIDATED'), "
               "(qualdono(), 'TTXABC', 'CK_Y', 'C', 'DISABLED', 'VALIDATED')");
    // One round in its order: packages, views, triggers, then constraints.
    const QStringList comandos{"ALTER PACKAGE PKG_X COMPILE", "ALTER VIEW V_X COMPILE",
                               "ALTER TRIGGER TRG_Y ENABLE", "ALTER TABLE TT_ABC ENABLE CONSTRAINT CK_ABC",
                               "ALTER TABLE TT_ABD ENABLE CONSTRAINT CK_ABD"};
    {
        TScopedDialogs dialogos;
        EXPECT_FALSE(VerificaObjetosInvalidos(false));
        ASSERT_EQ(dialogos.script.Messages.size(), 1u);
        EXPECT_EQ(dialogos.script.Messages[0].text,
                  "Há objetos inválidos na base.\nInforme o administrador do banco de dados.");
    }
    {
        TScopedDialogs dialogos;
        dialogos.script.Answers = {mrNo};
        EXPECT_FALSE(VerificaObjetosInvalidos(true));
        // After a "no" not a single repair command may have been sent.
        EXPECT_TRUE(Enviados("ALTER").isEmpty());
    }
    {
        TScopedDialogs dialogos;
        dialogos.script.Answers = {mrYes};
        EXPECT_FALSE(VerificaObjetosInvalidos(true)); // nothing repairs here: every command fails
        // Three rounds of the same five commands make fifteen. A failing command must not stop the
        // rest of its round.
        EXPECT_EQ(Enviados("ALTER"), comandos + comandos + comandos);
        ASSERT_EQ(dialogos.script.Messages.size(), 2u);
        EXPECT_EQ(dialogos.script.Messages[0].text,
                  "Há objeto(s) inválido(s) no banco.\nDeseja que o sistema tente corrigi-lo(s)?");
        EXPECT_EQ(dialogos.script.Messages[1].text,
                  "Após 3 tentativas, ainda restaram objetos inválidos no banco de "
                  "dados!\nRecomenda-se uma intervenção manual.");
    }
    // Without this table the catalogue query itself fails, which gives its own message and no
    // question about repairing.
    Db.ExecSQL("DROP TABLE all_triggers");
    {
        TScopedDialogs dialogos;
        EXPECT_FALSE(VerificaObjetosInvalidos(true));
        ASSERT_EQ(dialogos.script.Messages.size(), 1u);
        EXPECT_EQ(
            dialogos.script.Messages[0].text,
            "Não foi possível fazer verificação de rotina na base.\nProvavelmente por falta de privilégios.\n"
            "Reporte esse problema ao administrador do banco de dados.");
    }
    Db.ExecSQL("CREATE TABLE all_triggers (owner text, trigger_name text, status text)");
    // F_OK, which is valid, and the disabled constraint of type 'O' stay behind, so the check has
    // to pass with rows still present.
    Db.ExecSQL("DELETE FROM all_objects WHERE status = 'INVALID'");
    Db.ExecSQL("DELETE FROM user_constraints WHERE constraint_type = 'C'");
    TScopedDialogs dialogos;
    EXPECT_TRUE(VerificaObjetosInvalidos(true));
    EXPECT_TRUE(dialogos.script.Messages.empty());
}

TEST_F(VerificacoesTest, OracleStatementsAndTheirFailures) {
    DefineTipoBanco(TTipoBanco::tbOracle);
    // The name goes into the statement in upper case with quotes doubled: d'avila becomes
    // D''AVILA.
    struct Caso {
        QString usuario, literal;
    } casos[] = {{"joao", "JOAO"}, {"d'avila", "D''AVILA"}};
    for (const Caso& c : casos) {
        // Emptied on each pass, so the count of one below belongs to the current name.
        enviados.clear();
        TScopedDialogs dialogos;
        EXPECT_TRUE(VerificaLoginDuplicado(c.usuario)); // PostgreSQL cannot run it: the login is refused
        ASSERT_EQ(enviados.size(), 1);
        // Both texts go in with one call, so a percent sign inside the first could not be taken
        // for the second place.
        EXPECT_EQ(enviados[0], SqlLoginDuplicado.arg(c.literal, "NVORDER"));
        ASSERT_EQ(dialogos.script.Messages.size(), 1u);
        EXPECT_EQ(dialogos.script.Messages[0].text, "Erro na contagem de acessos!");
    }

    enviados.clear();
    {
        TScopedDialogs dialogos;
        EXPECT_FALSE(VerificaEstatisticas(true));
        ASSERT_EQ(enviados.size(), 1);
        EXPECT_EQ(enviados[0], SqlEstatisticas);
        ASSERT_EQ(dialogos.script.Messages.size(), 1u);
        // A failed statistics query makes the check return false, but is shown as information and
        // not as an error.
        EXPECT_EQ(dialogos.script.Messages[0].type, TMsgDlgType::mtInformation);
        EXPECT_TRUE(
            dialogos.script.Messages[0].text.startsWith("Não foi possível verificar se as estatísticas"));
    }
    TScopedDialogs dialogos;
    // With false the same failure still gives false, but no message appears.
    EXPECT_FALSE(VerificaEstatisticas(false));
    EXPECT_TRUE(dialogos.script.Messages.empty());
}

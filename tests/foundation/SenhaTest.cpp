/*
 * Checks, against a live test database, the rules for accepting a new password, when a stored one
 * counts as expired, and what storing a new one writes. The fixture rebuilds the same users,
 * client, contact and settings row before each test, so the tests do not depend on their order.
 * Rows are prepared and read back through Db, while geral is a second connection to the same
 * database. Helpers change only the two inputs of expiry, the number of days in TT_CFG and the
 * date in VALSEN.
 */
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUFNGERSenha.h"
#include "support/TestDb.h"

class SenhaTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip raised in the base SetUp only leaves that function, so without this return the
        // statements below would still run with no database.
        if (IsSkipped()) return;
        database_->Configure(geral);
        geral.Connect();
        Db.ExecSQL("DELETE FROM TT_CON");
        Db.ExecSQL("DELETE FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = '   901'");
        Db.ExecSQL("DELETE FROM TT_USU WHERE CODUSU IN ('951','952')");
        // Exactly one settings row must exist: Expira updates without a WHERE, and on an empty
        // table it would change nothing.
        Db.ExecSQL("DELETE FROM TT_CFG");
        Db.ExecSQL("INSERT INTO TT_CFG (EXPIRAR_SENHA) VALUES (NULL)");
        // The client code is padded with blanks to six characters and must be written the same way
        // in TT_CLI, TT_CON and TT_USU, or the user is no longer tied to the client.
        Db.ExecSQL("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, NUMDOC, DATNAS) "
                   "VALUES ('001', '   901', 'Joaquim Xavier', '52998224725', '1985-07-14')");
        Db.ExecSQL("INSERT INTO TT_CON (FILCLI, CODCLI, CONTAT, TELCON) VALUES ('001', '   901', "
                   "'Rosangela', '33224455')");
        // JOAO has a client, so rule 6 has names to compare; D'AVILA has none. JOAO also starts
        // with values in SENHA1 and SENHA2, so that the storing test can see them emptied.
        Db.ExecSQL("INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU, NOMUSU, FILCLI, CODCLI, CSENHA, SENHA1, "
                   "SENHA2, SIGNAT) VALUES "
                   "('001','951','JOAO','JOAO DA SILVA','001','   901', :MD5, '123', '456', 2),"
                   "('001','952','D''AVILA','ANA D''AVILA', NULL, NULL, :MD5, NULL, NULL, 2)",
                   {{"MD5", MD5Hexa("Atual9")}});
    }
    void Expira(const QVariant& dias) { Db.ExecSQL("UPDATE TT_CFG SET EXPIRAR_SENHA = :D", {{"D", dias}}); }
    // Takes text as DD/MM/YYYY HH24:MI:SS, the mask used in the statement; an empty text is sent
    // as a null variant instead.
    void Validade(const QString& valsen) {
        Db.ExecSQL("UPDATE TT_USU SET VALSEN = TO_DATE(:V, 'DD/MM/YYYY HH24:MI:SS') WHERE CODUSU = '951'",
                   {{"V", valsen.isEmpty() ? QVariant() : QVariant(valsen)}});
    }
    // A column name cannot be bound as a parameter, so it is put into the statement text; pass
    // plain column names only.
    QVariant Coluna(const QString& coluna) {
        return Db.SelectValue(QString("SELECT %1 FROM TT_USU WHERE CODUSU = '951'").arg(coluna));
    }
    TDatabase geral{"DBGeral"};
};

TEST_F(SenhaTest, RulesInOrder) {
    // The numbers give the order of checking: a password that breaks two rules gets the message of
    // the lower one.
    const QString r1 = "A Senha é obrigatória!", r2 = "A Senha deve ter no mínimo 6 caracteres!",
                  r3 = "A Senha pode apenas conter caracteres numéricos e alfanuméricos!",
                  r4 = "A senha não confere com sua confirmação!",
                  r5 = "A senha não pode conter o apelido do usuário!",
                  r6 = "A senha não pode conter nomes relacionados ao cliente!",
                  r7 = "A senha não pode ser uma sequência de caracteres!",
                  r8 = "A senha não pode ter uma sequência de números iguais!";
    struct Caso {
        QString senha, confirmacao, esperado;
    } casos[] = {
        {"", "", r1},
        {"Tr0ub4", "", r1},
        {"", "Tr0ub4", r1},
        {"aaa12", "aaa12", r2}, // five characters: rule 2 before rule 8
        {"abc 12x", "abc 12x", r3},
        {"abc-12x", "abc-12x", r3},
        {"caçar9", "caçar9", r3}, // accented letters are not allowed
        {"Tr0ub4", "tr0ub4", r4},
        {"xJoAo72", "xJoAo72", r5}, // the login name in any letter case
        {"Rosang", "Rosang", r6},   // contact name
        {"224455", "224455", r6},   // contact phone (before rules 7 and 8)
        {"Xavier", "Xavier", r6},   // partner name
        {"rosang", "rosang", ""},   // the server compares with case
        {"xk789q", "xk789q", r7},
        {"xk987q", "xk987q", r7},
        {"qwcbaz", "qwcbaz", r7},
        {"QWXYZ1", "QWXYZ1", r7},
        {"abccc1", "abccc1", r7}, // breaks rules 7 and 8: rule 7 is reported
        {"aBcD12", "aBcD12", ""}, // mixed cases and kinds are never runs
        {"9ab8Yz", "9ab8Yz", ""},
        {"xk111q", "xk111q", r8},
        {"xkaaaq", "xkaaaq", r8},
        {"Tr0ub4dor", "Tr0ub4dor", ""},
    };
    for (const auto& c : casos) {
        // The marker makes an accepted password prove itself: the call has to empty the message,
        // not just leave it alone.
        QString msg = "não tocado";
        ValidaNovaSenha("JOAO", c.senha, c.confirmacao, msg);
        EXPECT_EQ(msg, c.esperado) << c.senha.toStdString();
    }
    // names are values, never statement text
    QString msg;
    ValidaNovaSenha("D'AVILA", "Tr0ub4", "Tr0ub4", msg);
    EXPECT_EQ(msg, "");
    // This name matches no user. Pasted into the statement, its OR would match JOAO's row too, and
    // "Xavier" would then be refused by rule 6.
    ValidaNovaSenha("X' OR '1'='1", "Xavier", "Xavier", msg);
    EXPECT_EQ(msg, "");
}

TEST_F(SenhaTest, Expiry) {
    EXPECT_FALSE(SenhaExpirada("JOAO")); // NULL: passwords do not expire
    // Zero days switches expiry off just as NULL does.
    Expira(0);
    EXPECT_FALSE(SenhaExpirada("JOAO"));
    Expira(30);
    EXPECT_TRUE(SenhaExpirada("JOAO")); // no date yet
    // The time comes from the server, so a difference between the two clocks cannot spoil the
    // two-minute margins below.
    const QDateTime agora = Db.SelectValue("SELECT Agora()").toDateTime();
    Validade(agora.addSecs(120).toString("dd/MM/yyyy HH:mm:ss"));
    EXPECT_FALSE(SenhaExpirada("JOAO"));
    Validade(agora.addSecs(-120).toString("dd/MM/yyyy HH:mm:ss"));
    EXPECT_TRUE(SenhaExpirada("JOAO"));
}

TEST_F(SenhaTest, StoringKeepsOrRenewsTheExpiry) {
    QString erro = "não tocado";
    GravaNovaSenha("JOAO", "Nova12", erro);
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Coluna("CSENHA").toString(), MD5Hexa("Nova12"));
    EXPECT_EQ(Coluna("SENHA1").toString(), "");
    EXPECT_EQ(Coluna("SENHA2").toString(), "");
    EXPECT_TRUE(Coluna("VALSEN").isNull()); // EXPIRAR_SENHA NULL

    Expira(30);
    // The expected date is today plus 30 days, cut to midnight.
    const QDate hoje30 = Db.SelectValue("SELECT TRUNC(ADD_DAY(Agora(), 30))").toDateTime().date();
    GravaNovaSenha("JOAO", "Nova12", erro); // same password, no date yet: gets one
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Coluna("VALSEN").toDateTime(), QDateTime(hoje30, QTime(0, 0)));

    // A date far from today plus 30 makes it plain whether the next call kept or replaced it.
    Validade("15/01/2031 00:00:00");
    GravaNovaSenha("JOAO", "Nova12", erro); // same password keeps its date
    EXPECT_EQ(Coluna("VALSEN").toDateTime(), QDateTime(QDate(2031, 1, 15), QTime(0, 0)));
    GravaNovaSenha("JOAO", "Outra34", erro); // a new one gets the new date
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Coluna("VALSEN").toDateTime(), QDateTime(hoje30, QTime(0, 0)));
    EXPECT_EQ(Coluna("CSENHA").toString(), MD5Hexa("Outra34"));

    // a name without a row is an error, not a silent success, and nothing is left open
    GravaNovaSenha("X' OR '1'='1", "Nova12", erro);
    // Only the start is compared, because more text follows the line break.
    EXPECT_TRUE(erro.startsWith("Não foi possível alterar a senha do sistema!\r\n")) << erro.toStdString();
    EXPECT_FALSE(geral.InTransaction());
    EXPECT_EQ(Coluna("CSENHA").toString(), MD5Hexa("Outra34"));
    GravaNovaSenha("D'AVILA", "Nova12", erro);
    EXPECT_EQ(erro, "");
    EXPECT_EQ(Db.SelectValue("SELECT CSENHA FROM TT_USU WHERE CODUSU = '952'").toString(), MD5Hexa("Nova12"));
}

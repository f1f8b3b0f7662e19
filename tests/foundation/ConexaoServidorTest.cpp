/*
 * Checks what a connection reports about its server and how ConectaSQLDirect derives a second
 * session from the shared connection. The database type is a global that selects the branch taken,
 * so the fixture sets it to PostgreSQL and puts the earlier value back. SetUp also empties TT_UID,
 * because the tests count the access rows that a registered connection adds.
 */
#include "foundation/NVUFuncoesBanco.h"
#include "support/TestDb.h"
#include "PastasTeste.h"
#include "SegredosTeste.h"

#include <QRegularExpression>

class ConexaoServidorTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        tipoAnterior = TipoBancoAtual;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(geral);
        geral.DatabaseName = "DBGeral";
        geral.AliasName = "NORVEL_PG";
        geral.Connect();
        Db.ExecSQL("DELETE FROM TT_UID");
        Db.ExecSQL("DELETE FROM TT_IDF");
        Db.ExecSQL("INSERT INTO TT_IDF (CODLOJ, VERBAS, VERSEG, MANUT) VALUES ('001', 5, '7', 'F')");
    }
    void TearDown() override { DefineTipoBanco(tipoAnterior); }
    TTipoBanco tipoAnterior = TTipoBanco::tbOracle;
    TDatabase geral{"DBGeral"};
};

TEST_F(ConexaoServidorTest, ServerIdentity) {
    const auto& cfg = TestDbConfig::Get();
    // The connection was named "DBGeral": the search ignores case, and an unknown name throws.
    TConnDatabase c = GetConnDatabase("dbgeral");
    EXPECT_EQ(c.Host, cfg.host);
    EXPECT_EQ(c.Database, database_->Name);
    EXPECT_EQ(c.Porta, QString::number(cfg.port));
    EXPECT_THROW(GetConnDatabase("NAO_EXISTE"), EDatabaseError);

    DefineTipoBanco(TTipoBanco::tbMySQL);
    try {
        GetConnDatabase("DBGeral");
        // Reached only if nothing was thrown, which would otherwise pass unnoticed.
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Função [GetConnDatabase] não implementada para o [MySQL].");
    }
}

TEST_F(ConexaoServidorTest, LocalSocketUsesTheConnectionsOwnHost) {
    // the local server's socket folder, from its command line (the setting itself is restricted)
    QString pasta;
    const QString porta = QString("port=%1").arg(TestDbConfig::Get().port);
    for (const QString& pid : QDir("/proc").entryList(QDir::Dirs)) {
        QByteArray linha = PastasTeste::Le("/proc/" + pid + "/cmdline");
        // The arguments in cmdline are each ended by a null byte. As blanks they stop the \S+ of
        // the pattern, and even the last argument gets a blank after it.
        linha.replace('\0', ' ');
        const QString texto = QString::fromLocal8Bit(linha);
        static const QRegularExpression re("unix_socket_directories=(\\S+)");
        auto m = re.match(texto);
        // The blank after the port keeps port=543 from matching port=5432. Of several folders
        // separated by commas the first is taken.
        if (texto.contains(porta + " ") && m.hasMatch()) pasta = m.captured(1).section(',', 0, 0);
    }
    TDatabase soquete("Soquete");
    database_->Configure(soquete);
    soquete.DatabaseName = "Soquete";
    soquete.Server = pasta;
    try {
        // Thrown so that a missing folder and a failed connection end in the same skip.
        if (pasta.isEmpty()) throw EDatabaseError("no socket folder");
        soquete.Connect();
    } catch (const EDatabaseError&) {
        GTEST_SKIP() << "the server's local socket is out of reach";
    }
    TConnDatabase c = GetConnDatabase("Soquete");
    // A connection through a socket has no server address to ask for, so the host expected is the
    // folder it was given.
    EXPECT_EQ(c.Host, soquete.Server);
    EXPECT_EQ(c.Database, database_->Name);
    EXPECT_EQ(c.Porta, QString::number(soquete.Port));
}

TEST_F(ConexaoServidorTest, SQLDirectIsACopyOfTheBDEConnection) {
    PastasTeste pastas;
    SegredosTeste segredos;
    TSDDatabase etiquetas("db_Impressao");
    ConectaSQLDirect(&etiquetas, "OUTRO_ALIAS", false, "VENDEDOR");
    ASSERT_TRUE(etiquetas.Connected());
    EXPECT_FALSE(etiquetas.InTransaction());
    EXPECT_EQ(etiquetas.ServerType, "ODBC");
    EXPECT_EQ(etiquetas.RemoteDatabase, "NORVEL_PG"); // the BDE alias, whatever Alias says
    EXPECT_EQ(etiquetas.SelectValue("SELECT current_database()").toString(), database_->Name);
    EXPECT_EQ(etiquetas.SelectValue("SELECT current_user").toString(), geral.Username);
    // Same database and user but another backend: the copy is a session of its own, with its own
    // transactions.
    EXPECT_NE(etiquetas.BackendPid(), geral.BackendPid());
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_UID").toInt(), 0);

    // with registration: its own signed access row and an empty login name in TMP_UID
    TSDDatabase registrado("db_Registrado");
    ConectaSQLDirect(&registrado, QString(), true, QString());
    EXPECT_FALSE(registrado.InTransaction());
    // Counts by the new session's own backend, so the row must belong to it and not to geral; the
    // signature is 32 upper-case hexadecimal digits.
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_UID WHERE SESSION_ID = :S AND TERMIN = 'F' "
                             "AND ASSINA ~ '^[0-9A-F]{32}$'",
                             {{"S", registrado.BackendPid()}})
                  .toInt(),
              1);
    EXPECT_EQ(registrado.SelectValue("SELECT COUNT(*) FROM TMP_UID WHERE COALESCE(APEUSU, '') = ''").toInt(),
              1);

    DefineTipoBanco(TTipoBanco::tbOracle);
    TSDDatabase oracle("db_Oracle");
    ConectaSQLDirect(&oracle, "ORCL", false, QString());
    // For Oracle the alias passed in is used, where the PostgreSQL case above ignored it.
    EXPECT_EQ(oracle.ServerType, "Oracle");
    EXPECT_EQ(oracle.RemoteDatabase, "ORCL");
}

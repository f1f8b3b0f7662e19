/*
 * Tests how the direct connection, dm.Db, is set up from the one already open, geral.
 * ConectaSemBDE uses the server, database and port stored for the branch in TD_FIL, or finds them
 * through geral and stores them, and then registers an access for the new connection.
 * ValidaConexao accepts a candidate only if it reaches the same database, which it can tell only
 * while geral has its access row, so SetUp registers that first. The form is the last resort, and
 * a scripted handler answers it.
 */
#include "foundation/NVDDB.h"
#include "foundation/NVUFNGERAcesso.h"
#include "foundation/NVUMensagens.h"
#include "platform/Dialogs.h"
#include "shell/NVFSEMBDE.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"
#include "foundation/PastasTeste.h"
#include "foundation/SegredosTeste.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class ConexaoSemBDETest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        EnsureApp();
        // The database type is process-wide and OracleAsksAtOnce changes it, so TearDown needs the
        // earlier value.
        tipoAnterior = TipoBancoAtual;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(geral);
        geral.DatabaseName = "DBGeral";
        geral.Connect();
        usuario = geral.Username;
        senha = geral.Password;
        Db.ExecSQL("DELETE FROM TT_UID");
        Db.ExecSQL("DELETE FROM TT_IDF");
        Db.ExecSQL("INSERT INTO TT_IDF (CODLOJ, VERBAS, VERSEG, MANUT) VALUES ('001', 5, '7', 'F')");
        // A feature is present when its row exists. FeaturesAndFailures deletes both rows, so they
        // are put back here, and ON CONFLICT passes over those still there.
        Db.ExecSQL("INSERT INTO TT_FUN (NOMFUN) VALUES ('SEM_BDE'), ('PORTA_DB') ON CONFLICT DO NOTHING");
        // Empty branch values make the first call of each test discover them and not merely read
        // them.
        Db.ExecSQL("UPDATE TD_FIL SET SERVID = NULL, DATBAS = NULL, PORTA_DB = NULL WHERE CODFIL = '001'");
        // the login registers the BDE connection first
        TTransactionGuard t(&geral);
        RegistraAcesso("maria", "PC-01", "6.8-R4", nullptr, 84, false, 5, nullptr, "NVORDER");
        // Without the commit the row would be invisible to the direct connection, which is another
        // session.
        t.Commit();
        // Counts and cancels each form that would open, so a test can require that nothing was
        // asked and never waits for input.
        dialogos.script.OnModal = [this](QDialog*) {
            ++formularios;
            return int(mrCancel);
        };
    }
    void TearDown() override { DefineTipoBanco(tipoAnterior); }
    // Server, database, port and row version of branch 001. PostgreSQL changes xmin on every
    // update, even to equal values, so two equal lists mean that nothing was written. A null port
    // gives an empty text, distinct from 0.
    QStringList Filial() {
        TQuery q;
        q.SetConnection(&Db);
        q.SQL.Add("SELECT SERVID, DATBAS, PORTA_DB, xmin::text AS VERSAO FROM TD_FIL WHERE CODFIL = '001'");
        q.Open();
        return {q.FieldByName("SERVID")->AsString(), q.FieldByName("DATBAS")->AsString(),
                q.FieldByName("PORTA_DB")->IsNull() ? QString()
                                                    : QString::number(q.FieldByName("PORTA_DB")->AsInteger()),
                q.FieldByName("VERSAO")->AsString()};
    }
    // Leaves the branch blank and passes the credentials taken from geral. servidor and banco come
    // back filled when the connection is found; tipo is 1 for PostgreSQL and 0 for Oracle.
    bool Conecta(QString& servidor, QString& banco, std::uint8_t tipo = 1) {
        return TfrmConexaoSemBde::ConectaSemBDE(servidor, banco, "", "", senha, usuario, tipo);
    }

    PastasTeste pastas;
    SegredosTeste segredos;
    TScopedDialogs dialogos;
    TTipoBanco tipoAnterior = TTipoBanco::tbOracle;
    TDatabase geral{"DBGeral"};
    TdmGeral dm;
    QString usuario, senha;
    int formularios = 0;
};

TEST_F(ConexaoSemBDETest, DiscoversAndStoresTheBranchValues) {
    const auto& cfg = TestDbConfig::Get();
    QString servidor, banco;
    ASSERT_TRUE(Conecta(servidor, banco)); // blank branch: the installation's own
    EXPECT_EQ(formularios, 0);
    EXPECT_TRUE(dialogos.script.Messages.empty());
    EXPECT_EQ(servidor, cfg.host);
    EXPECT_EQ(banco, database_->Name);
    const QStringList gravado = Filial();
    // Leaves out the row version, which cannot be known beforehand; the second call below is
    // compared with the full list.
    EXPECT_EQ(gravado.mid(0, 3), QStringList({cfg.host, database_->Name, QString::number(cfg.port)}));
    EXPECT_EQ(dm.Db.SelectValue("SELECT current_database()").toString(), database_->Name);
    // the direct connection registered its own access
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_UID WHERE SESSION_ID = :S AND TERMIN = 'F'",
                             {{"S", dm.Db.BackendPid()}})
                  .toInt(),
              1);

    // stored and reachable: nothing asked, nothing written
    servidor.clear();
    banco.clear();
    EXPECT_TRUE(TfrmConexaoSemBde::ConectaSemBDE(servidor, banco, "", "001", senha, usuario, 1));
    EXPECT_EQ(formularios, 0);
    EXPECT_EQ(Filial(), gravado);
}

TEST_F(ConexaoSemBDETest, AnotherDatabaseIsAMismatch) {
    const auto& cfg = TestDbConfig::Get();
    // The same credentials open this database too, so only the check for the same database can
    // refuse it.
    TestDatabase copia; // same schema, another database
    TfrmConexaoSemBde form;
    QString erro;
    form.ValidaConexao(cfg.host, copia.Name, erro, 1, QString::number(cfg.port), senha, usuario);
    EXPECT_EQ(erro, "Conexão informada aponta para outra base de dados.");
    // erro still holds the mismatch text, so a successful check has to empty it.
    form.ValidaConexao(cfg.host, database_->Name, erro, 1, QString::number(cfg.port), senha, usuario);
    EXPECT_EQ(erro, "");
    form.ValidaConexao(cfg.host, "nao_existe", erro, 1, QString::number(cfg.port), senha, usuario);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(
        PastasTeste::Le(ArquivoLogErro()).contains("ConectaSemBDE:-\r\nErro ao realizar conexão sem BDE."));

    // the branch pointing at the copy is corrected from the BDE connection
    Db.ExecSQL("UPDATE TD_FIL SET SERVID = :S, DATBAS = :D, PORTA_DB = :P WHERE CODFIL = '001'",
               {{"S", cfg.host}, {"D", copia.Name}, {"P", cfg.port}});
    QString servidor, banco;
    EXPECT_TRUE(Conecta(servidor, banco));
    EXPECT_EQ(formularios, 0);
    EXPECT_EQ(Filial()[1], database_->Name);

    // a BDE connection without its access row proves nothing
    Db.ExecSQL("DELETE FROM TT_UID");
    // These are the arguments that passed above; only the access row is gone.
    form.ValidaConexao(cfg.host, database_->Name, erro, 1, QString::number(cfg.port), senha, usuario);
    EXPECT_FALSE(erro.isEmpty());
}

TEST_F(ConexaoSemBDETest, FeaturesAndFailures) {
    QString servidor, banco;
    // without the port feature the port is neither read nor written
    Db.ExecSQL("DELETE FROM TT_FUN WHERE NOMFUN = 'PORTA_DB'");
    EXPECT_TRUE(Conecta(servidor, banco));
    EXPECT_EQ(Filial()[1], database_->Name);
    // Still empty from SetUp, although the server and database were stored.
    EXPECT_EQ(Filial()[2], "");

    // a failed second registration is shown and the set-up goes on
    Db.ExecSQL("UPDATE TT_IDF SET VERSEG = '99'");
    // VERSEG goes from 7 to 99, which makes the registration fail. The connection itself is good,
    // so the call still returns true and only a warning with the number is shown.
    EXPECT_TRUE(Conecta(servidor, banco));
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].title, "Aviso");
    EXPECT_TRUE(dialogos.script.Messages[0].text.contains("99"))
        << dialogos.script.Messages[0].text.toStdString();
    // The failed registration must end its transaction, or dm.Db would be handed over inside it.
    EXPECT_FALSE(dm.Db.InTransaction());

    Db.ExecSQL("DELETE FROM TT_FUN WHERE NOMFUN = 'SEM_BDE'");
    // Without SEM_BDE the call raises an exception instead of showing the form, and the same text
    // goes to the error log.
    try {
        Conecta(servidor, banco);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Não existe no banco a funcionalidade SEM_BDE");
    }
    EXPECT_TRUE(PastasTeste::Le(ArquivoLogErro())
                    .contains("ConectaSemBDE:-\r\nNão existe no banco a funcionalidade SEM_BDE."));
}

TEST_F(ConexaoSemBDETest, OracleAsksAtOnce) {
    // Only the type setting changes: the server is still PostgreSQL, so Filial can go on reading
    // the branch.
    DefineTipoBanco(TTipoBanco::tbOracle);
    QString rotulo;
    dialogos.script.OnModal = [&](QDialog* d) {
        ++formularios;
        // The handler takes the place of the modal run, so the form is shown by hand before its
        // label is read.
        d->show();
        rotulo = static_cast<TfrmConexaoSemBde*>(d)->lbDataBase->text();
        return int(mrCancel);
    };
    QString servidor, banco;
    EXPECT_FALSE(Conecta(servidor, banco, 0));
    EXPECT_EQ(formularios, 1);
    EXPECT_EQ(rotulo, "SID");
    // The form was cancelled, so the branch keeps the null server from SetUp.
    EXPECT_EQ(Filial()[0], "");
}

TEST_F(ConexaoSemBDETest, FormAcceptsOnlyAVerifiedConnection) {
    const auto& cfg = TestDbConfig::Get();
    TfrmConexaoSemBde form;
    form.UsuarioBanco = usuario;
    form.SenhaBanco = senha;
    form.TipoBanco = 1;
    // A lone blank counts as an empty database name. The last case passes the field checks and
    // fails on connecting; the cause follows the fixed text, hence the comparison by its start.
    struct Caso {
        QString servidor, banco, porta, mensagem;
    } casos[] = {
        {"", database_->Name, "", "Preencha o Servidor e Database"},
        {cfg.host, " ", "", "Preencha o Servidor e Database"},
        {cfg.host, database_->Name, "54a", "Porta inválida. Informe apenas números!"},
        {cfg.host, "nao_existe", QString::number(cfg.port), "Erro ao realizar conexão sem BDE.\r\n"},
    };
    for (const auto& c : casos) {
        dialogos.script.Messages.clear();
        form.setResult(QDialog::Rejected);
        form.edServidor->setText(c.servidor);
        form.edDataBase->setText(c.banco);
        form.edPorta->setText(c.porta);
        form.btn_Ok->click();
        EXPECT_EQ(form.result(), QDialog::Rejected) << c.mensagem.toStdString();
        ASSERT_EQ(dialogos.script.Messages.size(), 1u);
        EXPECT_TRUE(dialogos.script.Messages[0].text.startsWith(c.mensagem))
            << dialogos.script.Messages[0].text.toStdString();
    }
    dialogos.script.Messages.clear();
    // The server and port are still those of the last case, so correcting the database name is
    // enough to be accepted.
    form.edDataBase->setText(database_->Name);
    form.btn_Ok->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    // A refusal would have left its reason here, so any text fails the test and is printed.
    for (const auto& m : dialogos.script.Messages)
        ADD_FAILURE() << m.text.toStdString();
}

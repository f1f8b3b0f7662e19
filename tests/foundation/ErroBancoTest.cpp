/*
 * Provokes database failures and checks what the user is told: constraint errors appear in
 * TfrmMsgDBError, reworded with the dictionary's names, while other errors go to a plain message
 * box. The fixture answers the modal dialog by script and records its text, so a test can tell the
 * two routes apart by which record grew. The log file is counted as well, since an error must be
 * logged once however it is shown. The last test drives the dialog's own parsing and layout
 * without a database.
 */
#include "foundation/NVFMSGER.h"
#include "foundation/NVUMensagens.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Query.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

// Keeps two separate records: mostrado and detalhe hold the texts of the error dialog, and
// dlg.script.Messages holds the plain message boxes. Both start empty for each test, because gtest
// builds a new fixture object every time.
class ErroBancoTest : public DbTest {
  protected:
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        // A skip raised in the base SetUp leaves just that function, so without this return the
        // code below would go on to connect.
        if (IsSkipped()) return;
        DefinePastaTemporaria(tmp.path());
        database_->Configure(geral);
        geral.Connect();
        dialogo = std::make_unique<TfrmMsgDBError>();
        // Stands in for the user while the dialog is modal. The message must be copied before
        // btDetalheClick, because the detail replaces it in the same Quadro. The cast is
        // unchecked, so a test with this fixture must not open another kind of modal dialog.
        dlg.script.OnModal = [this](QDialog* d) {
            auto* f = static_cast<TfrmMsgDBError*>(d);
            f->FormActivate();
            mostrado << f->Quadro->toPlainText();
            f->btDetalheClick();
            detalhe << f->Quadro->toPlainText();
            f->btOkClick();
            return int(mrOk);
        };
    }
    // Runs before the members are destroyed, so the application stops using the folder before
    // QTemporaryDir removes it.
    void TearDown() override { DefinePastaTemporaria(QString()); }
    // Runs a statement and hands its error to the application's handler.
    void falha(const QString& sql) {
        try {
            Db.ExecSQL(sql);
            // FAIL returns from this helper but not from the test that called it, which is why
            // callers assert the size of mostrado before indexing it.
            FAIL() << "no error: " << sql.toStdString();
        } catch (const std::exception& e) {
            HandleException(nullptr, e);
        }
    }
    int entradasLog() {
        QFile f(ArquivoLogErro());
        // A log that cannot be opened counts as zero entries, which covers the case where nothing
        // has been logged yet.
        if (!f.open(QIODevice::ReadOnly)) return 0;
        return QString::fromUtf8(f.readAll()).count(QStringLiteral("Aviso de Erro Geral"));
    }
    QTemporaryDir tmp;
    TDatabase geral{"DBGeral"};
    TScopedDialogs dlg;
    // Held by pointer because Qt needs the application object before a widget is built, and
    // fixture members are constructed before SetUp calls EnsureApp.
    std::unique_ptr<TfrmMsgDBError> dialogo;
    QStringList mostrado, detalhe;
};

TEST_F(ErroBancoTest, ConstraintsInTheSystemsWords) {
    falha("INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU) VALUES ('001', '  1', 'OUTRO')");
    ASSERT_EQ(mostrado.size(), 1);
    EXPECT_EQ(
        mostrado[0],
        "Em \"Usuários\", já existe um item com este código. Defina um código exclusivo e tente novamente.");
    // The detail keeps the constraint name from the server, which the reworded message leaves out.
    EXPECT_TRUE(detalhe[0].contains("pk_usu")) << detalhe[0].toStdString();

    // User 999 does not exist, so the foreign key fails. The message lists two situations because
    // the same constraint also refuses the deletion of a user who still has permissions.
    falha("INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT) VALUES ('001', '999', 29, 'S')");
    ASSERT_EQ(mostrado.size(), 2);
    EXPECT_EQ(
        mostrado[1],
        "Ocorreu uma das situações abaixo:\n1) Em \"Permissões de Usuário\", tentou-se gravar um código "
        "que precisar existir em \"Usuários\". Entre com um código existente e tente mais uma vez.\n"
        "2) Antes de eliminar um código em \"Usuários\", é preciso eliminá-lo em \"Permissões de Usuário\".");

    // An error raised by the application's own server code already carries a text for the user, so
    // it is shown unchanged except for the code, which stays in the detail.
    falha("SELECT raise_application_error(20010, 'Limite de crédito excedido.')");
    ASSERT_EQ(mostrado.size(), 3);
    EXPECT_EQ(mostrado[2], "Limite de crédito excedido.");
    EXPECT_EQ(detalhe[2], "PG-20010 Limite de crédito excedido.");
    EXPECT_EQ(entradasLog(), 3);
    EXPECT_TRUE(dlg.script.Messages.empty());
}

TEST_F(ErroBancoTest, CheckNotNullAndUniqueViolationsNameTableAndColumn) {
    // real violations on the server, each named through the dictionary: the table ("Filiais",
    // "Usuários") and the column that was refused
    const struct {
        // Two rows depend on the demo users: giving 'X1' to both VENDEDOR and SUPERVISOR makes the
        // second one collide, and 'vendedor' collides with VENDEDOR because uniqueness of the
        // nickname ignores case.
        const char* sql;
        const char* texto;
    } casos[] = {
        {"UPDATE TD_FIL SET FILATI = 'X' WHERE CODFIL = '001'",
         "Em \"Filiais\", tentou-se gravar um valor em \"Ativa\" que não é válido. Verifique os valores "
         "permitidos e tente novamente."},
        {"UPDATE TD_FIL SET NOMFIL = NULL WHERE CODFIL = '001'",
         "Em \"Filiais\", faltou definir um valor para \"Nome da Filial\". Informe qual o valor e tente "
         "outra "
         "vez."},
        {"INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU) VALUES (NULL, '998', 'SEMFILIAL')",
         "Em \"Usuários\", faltou definir um valor para \"Filial do Usuário\". Informe qual o valor e tente "
         "outra vez."},
        {"UPDATE TT_USU SET CODEXT = 'X1' WHERE APEUSU IN ('VENDEDOR', 'SUPERVISOR')",
         "Em \"Usuários\", tentou-se gravar um valor em \"Código Externo\" que já é utilizado."},
        {"UPDATE TT_USU SET APEUSU = 'vendedor' WHERE APEUSU = 'SUPERVISOR'",
         "Em \"Usuários\", tentou-se gravar um valor em \"Apelido\" que já é utilizado."},
    };
    for (const auto& c : casos) {
        // Emptied for each case so that index 0 is the message of the statement just run.
        mostrado.clear();
        falha(QString::fromUtf8(c.sql));
        ASSERT_EQ(mostrado.size(), 1) << c.sql;
        EXPECT_EQ(mostrado[0], QString::fromUtf8(c.texto)) << c.sql;
    }
    EXPECT_TRUE(dlg.script.Messages.empty());
}

TEST_F(ErroBancoTest, PlainErrorsAndOtherExceptions) {
    // A missing table involves no constraint to translate, so the error takes the message box
    // route and the dialog stays closed.
    falha("SELECT * FROM tabela_que_nao_existe");
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].title, "Erro");
    EXPECT_TRUE(mostrado.isEmpty());

    HandleException(nullptr, std::runtime_error("falhou"));
    ASSERT_EQ(dlg.script.Messages.size(), 2u);
    EXPECT_EQ(dlg.script.Messages[1].text, "falhou");
    EXPECT_EQ(entradasLog(), 2);
    HandleException(nullptr, EAbort()); // silent
    // Both counts stay at 2: EAbort is neither shown nor logged.
    EXPECT_EQ(dlg.script.Messages.size(), 2u);
    EXPECT_EQ(entradasLog(), 2);
}

TEST_F(ErroBancoTest, AnApplyErrorShowsOnceAndStops) {
    TQuery q;
    TUniUpdateSQL up;
    q.SetConnection(&geral);
    // Post just stores the rows locally, so the foreign key is not checked until ApplyUpdates.
    q.CachedUpdates = true;
    // The false condition fetches no rows but still gives the query the columns to append to.
    q.SQL.SetText("SELECT FILUSU, CODUSU, NUMPRM, PERMIT FROM TT_PUS WHERE 1 = 0");
    up.InsertSQL.SetText(
        "INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT) VALUES (:FILUSU, :CODUSU, :NUMPRM, :PERMIT)");
    q.SetUpdateObject(&up);
    dialogo->Conecta(&q);
    q.Open();
    for (int i = 0; i < 2; ++i) {
        q.Append();
        q.FieldByName("FILUSU")->SetAsString("001");
        q.FieldByName("CODUSU")->SetAsString("999");
        // The numbers 29 and 30 keep the two rows distinct, so each would fail on its own for the
        // missing user; a single message then shows that the apply stopped at the first.
        q.FieldByName("NUMPRM")->SetAsInteger(29 + i);
        q.FieldByName("PERMIT")->SetAsString("S");
        q.Post();
    }
    // The error has been shown by the time this is raised, and HandleException is silent on
    // EAbort, so a caller that lets it through does not show it twice.
    EXPECT_THROW(ApplyUpdates(&geral, {&q}), EAbort);
    EXPECT_TRUE(dlg.script.Messages.empty()); // decoded although the transaction had failed
    EXPECT_EQ(mostrado.size(), 1);
    EXPECT_EQ(entradasLog(), 1);
    // The rows stay pending after the failure, so they can be corrected and applied again.
    EXPECT_TRUE(q.UpdatesPending());
}

TEST(ErroBancoDialogo, DetailToggleAndCodes) {
    EnsureApp();
    TfrmMsgDBError f;
    f.setGeometry(100, 300, 500, 200);
    f.FormActivate();
    EXPECT_EQ(f.btDetalhe->text(), "Detalhe >>");
    f.btDetalheClick();
    EXPECT_EQ(f.btDetalhe->text(), "<< Volta");
    EXPECT_EQ(f.btDetalhe->toolTip(), "Volta a exibir a mensagem original");
    // The window grows from 200 to 500 and moves up by half of the 300 gained, from 300 to 150, so
    // its centre stays at 400. The second click restores both values.
    EXPECT_EQ(f.geometry().y(), 150);
    EXPECT_EQ(f.geometry().height(), 500);
    f.btDetalheClick();
    EXPECT_EQ(f.geometry().y(), 300);
    EXPECT_EQ(f.geometry().height(), 200);

    struct Case {
        const char* texto;
        bool aplicacao;
        const char* resta;
    } cases[] = {
        {"ORA-20001: Cliente bloqueado.\r\nORA-06512: at line 3", true, "Cliente bloqueado. "},
        {"PG-20010 Limite excedido.", true, "Limite excedido."},
        {"PG-123 baixo", false, "baixo"},
        {"erro qualquer", false, "erro qualquer"},
    };
    for (const auto& c : cases) {
        // ExtraiCodigo strips the code from its argument in place and returns whether the
        // application raised the error. "PG-123 baixo" loses its code but still gives false.
        QString t = QString::fromUtf8(c.texto);
        EXPECT_EQ(f.ExtraiCodigo(t), c.aplicacao) << c.texto;
        EXPECT_EQ(t, QString::fromUtf8(c.resta)) << c.texto;
    }
    struct R {
        const char* texto;
        const char* restricao;
    } rs[] = {
        {"ORA-00001: unique constraint (NORVEL.PK_CLI) violated", "PK_CLI"},
        {"violates foreign key constraint \"fk_orc_cli\"", "FK_ORC_CLI"},
        {"ORA-01400: cannot insert NULL into (\"NORVEL\".\"TT_CLI\".\"CODCLI\")", "NN_CLI_CODCLI"},
        {"ORA-01400: cannot insert NULL into (\"NORVEL\".\"TD_FIL\".\"NOMFIL\")", "NN_DFIL_NOMFIL"},
        {"unique constraint I_UQ_ORC_X violated", "UQ_ORC_X"},
    };
    // Names come out in upper case, without the schema or a leading "I_". A refused null carries
    // no constraint name in Oracle's text, so one is built from table and column: TT_CLI.CODCLI
    // gives NN_CLI_CODCLI, while TD_FIL.NOMFIL keeps the D and gives NN_DFIL_NOMFIL.
    for (const auto& r : rs) {
        QString out;
        EXPECT_TRUE(f.ExtraiRestricao(r.texto, out)) << r.texto;
        EXPECT_EQ(out, r.restricao);
    }
}

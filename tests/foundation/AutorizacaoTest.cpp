/*
 * Plays the user in the authorisation prompt and the lock prompt against seeded rows of TT_USU,
 * and checks return codes, out parameters and messages. Each test puts a lambda in
 * dlg.script.OnModal before it calls the form; the lambda runs in place of the modal loop, fills
 * and confirms the fields, and hands back the outcome. Messages pile up in dlg.script.Messages for
 * the whole test, so their order is part of what is checked. UsuarioAutorizado and
 * VendedorAutorizado are globals that carry names from one prompt to the next, so SetUp must empty
 * them.
 */
#include "foundation/NVFAUBLO.h"
#include "foundation/NVFckaut.h"
#include "foundation/NVUCRMD5.h"
#include "platform/Dialogs.h"
#include "support/TextosCortados.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// sendEvent delivers the key at once and straight to the widget, focused or not, so its effect can
// be checked on the next line. The event carries no text, so it can trigger a key handler but
// types nothing.
void tecla(QWidget* w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// The user leaves the field with Tab.
void sai(QWidget* w) {
    // Only the event is sent and the focus does not move: the field's leave handler runs even if
    // the field never had the focus.
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w, &e);
}

// A dialog that is still open has result 0, the same as Rejected, so it comes out as mrCancel
// here. Tests that must tell "still open" from "cancelled" look at result() inside the lambda.
int resultado(const QDialog* d) {
    return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
}

} // namespace

// Fixture with one connection, one dialog script and one prompt per test. The prompt is declared
// last and so destroyed first, while the script and the connection still exist.
class Autorizacao : public DbTest {
  protected:
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        // A skip in the base SetUp only leaves that function, so this one has to stop by itself
        // before it touches the database.
        if (IsSkipped()) return;
        database_->Configure(geral);
        geral.Connect();
        Db.ExecSQL("DELETE FROM TT_USU WHERE CODUSU IN ('951','952','953')");
        // SEMPERM has a level but no permission row. INATIVO has level 0 and is given permission
        // 25 below, so only SIGNAT -1 sets it apart from a user who would be accepted. SEMNIVEL
        // has a NULL level, which must not pass for level 0.
        Db.ExecSQL(
            "INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU, CSENHA, NIVUSU, SIGNAT) VALUES "
            "('001','951','SEMPERM', :SEM, 2, 2),"
            "('001','952','INATIVO', :INATIVO, 0, -1),"
            "('001','953','SEMNIVEL', :SEMNIVEL, NULL, 2)",
            {{"SEM", MD5Hexa("sem")}, {"INATIVO", MD5Hexa("inativo")}, {"SEMNIVEL", MD5Hexa("semnivel")}});
        Db.ExecSQL("INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT) VALUES ('001','952',25,'S')");
        Db.ExecSQL("UPDATE TT_USU SET CSENHA = :S WHERE APEUSU = 'VENDEDOR'", {{"S", MD5Hexa("vendedor")}});
        // Gives NORVEL an external code, so that one test can identify the same user by name and
        // by code.
        Db.ExecSQL("UPDATE TT_USU SET CODEXT = '0000000099' WHERE APEUSU = 'NORVEL'");
        UsuarioAutorizado.clear();
        VendedorAutorizado.clear();
        // The same prompt object serves all calls of a test, which is how leftovers of one call
        // can be looked for in the next.
        prompt = std::make_unique<TfrmAutoriza>();
    }
    // The prompt answered with a name and a password confirmed with OK.
    void responde(const QString& nome, const QString& senha) {
        // The strings are captured by value because the lambda runs later, when the arguments are
        // gone. It stays in force until OnModal is set again, and its cast is valid only while the
        // dialog that opens is a TfrmAutoriza.
        dlg.script.OnModal = [nome, senha](QDialog* d) {
            auto* f = static_cast<TfrmAutoriza*>(d);
            f->edNome->setText(nome);
            f->edSenha->setText(senha);
            f->btnOk->click();
            return resultado(d);
        };
    }
    QStringList mensagens() const {
        QStringList r;
        for (const auto& m : dlg.script.Messages)
            r << m.text;
        return r;
    }
    TDatabase geral{"DBGeral"};
    TScopedDialogs dlg;
    std::unique_ptr<TfrmAutoriza> prompt;
};

TEST_F(Autorizacao, GrantsRefusesAndCancels) {
    // Starting values other than the expected ones show that the prompt really writes all three
    // outs.
    QString fil = "x", cod = "y", perms = "z";
    responde("supervisor", "supervisor");
    // The results are 0 for granted, 1 for confirmed without the permission and 2 for cancelled.
    // The flag chooses the label: true shows "Supervisor", false "Usuário".
    EXPECT_EQ(prompt->Autoriza(fil, cod, true, 25, perms), 0);
    EXPECT_EQ(prompt->Label1->text(), "Supervisor");
    EXPECT_EQ(fil, "001");
    EXPECT_EQ(cod, "  3");
    ASSERT_EQ(perms.size(), 1000);
    // The permission text holds one character per permission, and number n stands at index n - 1:
    // permission 25 is read at index 24.
    EXPECT_EQ(perms.at(24), QLatin1Char('S'));
    EXPECT_TRUE(dlg.script.Messages.empty());

    // confirmed without the permission: the outs are filled, the refusal names the permission
    const std::pair<int, const char*> casos[] = {
        {7, "007"}, {112, "112"}, {1, "1 - Cadastrar Parceiro."}, {2000, "2000"}};
    // A permission without a description is shown with at least three digits: 7 gives "007", 112
    // stays, and 2000 keeps its four. Permission 1 has a description and is shown with it.
    for (const auto& [permissao, texto] : casos) {
        // Without this the second case would find two messages where one is expected.
        dlg.script.Messages.clear();
        fil.clear();
        cod.clear();
        responde("SEMPERM", "sem");
        EXPECT_EQ(prompt->ConfereAutorizacao(fil, cod, false, permissao), 1) << permissao;
        EXPECT_EQ(cod, "951");
        ASSERT_EQ(dlg.script.Messages.size(), 1u);
        EXPECT_EQ(dlg.script.Messages[0].text,
                  QStringLiteral("Você não possui privilégios suficientes para esta operação.\nPermissão: ") +
                      QString::fromUtf8(texto));
        EXPECT_EQ(dlg.script.Messages[0].type, TMsgDlgType::mtWarning);
    }
    EXPECT_EQ(prompt->Label1->text(), "Usuário");

    // Esc cancels and leaves the outs alone
    fil = "f";
    cod = "c";
    perms = "p";
    dlg.script.OnModal = [](QDialog* d) {
        auto* f = static_cast<TfrmAutoriza*>(d);
        f->edNome->setText("SUPERVISOR");
        f->edSenha->setText("supervisor");
        // The pair typed above is a valid one, so the 2 below can only come from Esc and not from
        // a failed check.
        tecla(f->edSenha, Qt::Key_Escape);
        return resultado(d);
    };
    EXPECT_EQ(prompt->Autoriza(fil, cod, true, 25, perms), 2);
    EXPECT_EQ(fil + cod + perms, "fcp");
}

TEST_F(Autorizacao, WrongOrMissingAnswersKeepThePromptOpen) {
    QString fil, cod, perms;
    dlg.script.OnModal = [](QDialog* d) {
        auto* f = static_cast<TfrmAutoriza*>(d);
        // Both fields are empty here and only the name is asked for; the password is asked for
        // once a name is there.
        f->btnOk->click();
        f->edNome->setText("SUPERVISOR");
        f->btnOk->click();
        f->edSenha->setText("errada");
        tecla(f->edSenha, Qt::Key_Return);
        EXPECT_EQ(f->result(), 0);
        // focusWidget() gives the child that would get the keys even though the window is not
        // active, where hasFocus() would be false.
        EXPECT_EQ(f->focusWidget(), f->edSenha);
        // an inactive supervisor, and a name that tries to change the statement
        f->edNome->setText("INATIVO");
        f->edSenha->setText("inativo");
        f->btnOk->click();
        f->edNome->setText("X' OR '1'='1");
        f->btnOk->click();
        EXPECT_EQ(f->result(), 0);
        f->edNome->setText("SUPERVISOR");
        f->edSenha->setText("supervisor");
        tecla(f->edSenha, Qt::Key_Return);
        return resultado(d);
    };
    EXPECT_EQ(prompt->Solicita(fil, cod, true, perms), 0);
    EXPECT_EQ(cod, "  3");
    // The last three are the wrong password, the inactive user with his right password and the
    // name with quotes: all are answered with the same text.
    EXPECT_EQ(mensagens(),
              (QStringList{"Informe o supervisor!", "Informe a senha!", "Supervisor ou senha não conferem!",
                           "Supervisor ou senha não conferem!", "Supervisor ou senha não conferem!"}));
    for (const auto& m : dlg.script.Messages) {
        EXPECT_EQ(m.title, "Mensagem");
        EXPECT_EQ(m.type, TMsgDlgType::mtWarning);
    }
}

TEST_F(Autorizacao, SchemaOwnerHoldsEveryPermission) {
    QString fil, cod, perms;
    // permission 2000 is beyond every permission text: only the owner rules grant it
    responde("norvel", "norvel");
    EXPECT_EQ(prompt->Autoriza(fil, cod, true, 2000, perms), 0);
    responde("0000000099", "norvel");
    EXPECT_EQ(prompt->Autoriza(fil, cod, true, 2000, perms), 0);
    EXPECT_EQ(cod, "  1");
    EXPECT_TRUE(dlg.script.Messages.empty());
    responde("SUPERVISOR", "supervisor");
    // SUPERVISOR is granted 25 in other tests, but 2000 would be index 1999 in a text of 1000
    // characters, so it counts as not held.
    EXPECT_EQ(prompt->Autoriza(fil, cod, true, 2000, perms), 1);
}

TEST_F(Autorizacao, ExternalCodeAndTheNextPrompt) {
    QString fil, cod, perms;
    dlg.script.OnModal = [](QDialog* d) {
        auto* f = static_cast<TfrmAutoriza*>(d);
        f->edNome->setText("3");
        f->edSenha->setText("supervisor");
        tecla(f->edNome, Qt::Key_Return); // still in the name field: looked up as typed
        EXPECT_EQ(f->result(), 0);
        // Leaving the field pads a name made only of digits to ten places, "3" becoming
        // "0000000003"; "12A" has a letter and stays as typed.
        f->edNome->setText("12A");
        sai(f->edNome);
        EXPECT_EQ(f->edNome->text(), "12A");
        f->edNome->setText("3");
        sai(f->edNome);
        EXPECT_EQ(f->edNome->text(), "0000000003");
        tecla(f->edSenha, Qt::Key_Return);
        return resultado(d);
    };
    EXPECT_EQ(prompt->Solicita(fil, cod, true, perms), 0);
    EXPECT_EQ(cod, "  3");
    EXPECT_EQ(mensagens(), QStringList{"Supervisor ou senha não conferem!"});
    // What is remembered is the text as it stood in the field, here the padded code and not the
    // user's name.
    EXPECT_EQ(UsuarioAutorizado, "0000000003");

    // the next prompt opens with the same name; only the password is typed again
    dlg.script.OnModal = [](QDialog* d) {
        auto* f = static_cast<TfrmAutoriza*>(d);
        EXPECT_EQ(f->edNome->text(), "0000000003");
        EXPECT_TRUE(f->edSenha->text().isEmpty());
        EXPECT_TRUE(f->FILUSU.isEmpty() && f->CODUSU.isEmpty() && f->PERMIS.isEmpty());
        f->edSenha->setText("supervisor");
        f->btnOk->click();
        return resultado(d);
    };
    // Emptied so that the check below cannot pass on the value of the first call.
    cod.clear();
    EXPECT_EQ(prompt->Solicita(fil, cod, true, perms), 0);
    EXPECT_EQ(cod, "  3");
}

TEST_F(Autorizacao, SellerRow) {
    QString fil, cod, perms;
    // The setting stays on for later calls of this prompt until it is turned off again further
    // down.
    prompt->MostraVendedor(true);
    dlg.script.OnModal = [](QDialog* d) {
        auto* f = static_cast<TfrmAutoriza*>(d);
        EXPECT_EQ(f->Label1->text(), "Responsável");
        EXPECT_EQ(f->focusWidget(), f->edVendedor);
        f->edVendedor->setText("X' OR '1'='1");
        // Leaving the field looks the seller up. The quoted text finds nobody and gives the only
        // message of this run; the second name leaves qrDinVendedor open on its row.
        sai(f->edVendedor);
        f->edVendedor->setText("VENDEDOR");
        sai(f->edVendedor);
        EXPECT_TRUE(f->qrDinVendedor.Active());
        EXPECT_EQ(f->qrDinVendedor.FieldByName("CODUSU")->AsString(), "  2");
        f->edNome->setText("SUPERVISOR");
        f->edSenha->setText("supervisor");
        f->btnOk->click();
        return resultado(d);
    };
    EXPECT_EQ(prompt->Solicita(fil, cod, false, perms), 0);
    EXPECT_EQ(mensagens(), QStringList{"Vendedor não cadastrado!"});
    EXPECT_EQ(VendedorAutorizado, "VENDEDOR");

    dlg.script.OnModal = [](QDialog* d) {
        auto* f = static_cast<TfrmAutoriza*>(d);
        EXPECT_EQ(f->edVendedor->text(), "VENDEDOR");
        EXPECT_EQ(f->edNome->text(), "SUPERVISOR");
        // Returns the cancel code directly, without pressing anything in the form.
        return int(mrCancel);
    };
    EXPECT_EQ(prompt->Solicita(fil, cod, false, perms), 2);
    prompt->MostraVendedor(false);
    responde("SUPERVISOR", "supervisor");
    EXPECT_EQ(prompt->Solicita(fil, cod, false, perms), 0);
    EXPECT_EQ(prompt->Label1->text(), "Usuário");
}

TEST_F(Autorizacao, LockingUserUnlocksWithTheLockTimePassword) {
    QString usuario = "u0", senha = "s0";
    dlg.script.OnModal = [](QDialog* d) {
        auto* f = static_cast<TfrmBloqueio*>(d);
        EXPECT_EQ(f->windowTitle(), "Impede acesso");
        EXPECT_EQ(f->height(), 109);
        // Blanks around the name and lower case are accepted, and the caller gets back "VENDEDOR".
        f->edNome->setText(" vendedor ");
        f->edSenha->setText("vendedor");
        tecla(f->edSenha, Qt::Key_F12);
        return resultado(d);
    };
    ASSERT_TRUE(TfrmBloqueio::ImpedeAcesso(usuario, senha));
    EXPECT_EQ(usuario, "VENDEDOR");
    // a key, never the password
    EXPECT_FALSE(senha.contains("VENDEDOR", Qt::CaseInsensitive));
    EXPECT_NE(senha, MD5Hexa("VENDEDOR"));
    EXPECT_EQ(frmBloqueio, nullptr);

    // he changes his password while the program is locked
    Db.ExecSQL("UPDATE TT_USU SET CSENHA = :S WHERE APEUSU = 'VENDEDOR'", {{"S", MD5Hexa("nova")}});
    bool bloqueado = false;
    dlg.script.OnModal = [&bloqueado](QDialog* d) {
        auto* f = static_cast<TfrmBloqueio*>(d);
        // The locked state can only be seen from inside the modal run: it is over when
        // LiberaAcesso returns, as checked below.
        bloqueado = ProgramaBloqueado();
        EXPECT_EQ(f->windowTitle(), "Libera acesso");
        EXPECT_EQ(f->laLibera->text(),
                  "Este programa está bloqueado somente podendo ser liberado por VENDEDOR ou um supervisor.");
        EXPECT_EQ(f->edNome->text(), "VENDEDOR");
        EXPECT_TRUE(f->btnSai->isHidden());
        // Geometry is only settled once the window has been shown and its events handled, so the
        // two layout checks must come after both.
        f->show(); // the whole message is in sight
        QCoreApplication::processEvents();
        EXPECT_EQ(TextosCortados(f), QStringList());
        EXPECT_LE(f->btnOk->geometry().bottom(), f->height());
        // Unlike the locking prompt, this one cannot be given up: Esc does nothing and close() is
        // refused.
        tecla(f->edNome, Qt::Key_Escape);
        EXPECT_FALSE(f->close());
        EXPECT_EQ(f->result(), 0);
        f->edNome->setText("  vendedor ");
        f->edSenha->setText("nova");
        // The new password is refused, which gives the single message of the test. The one in
        // force when the program was locked still opens it, in whatever case it is typed.
        tecla(f->edSenha, Qt::Key_F12);
        EXPECT_EQ(f->result(), 0);
        f->edSenha->setText("VenDedor");
        tecla(f->edSenha, Qt::Key_Return);
        return resultado(d);
    };
    EXPECT_EQ(TfrmBloqueio::LiberaAcesso(usuario, senha), int(mrOk));
    EXPECT_TRUE(bloqueado);
    EXPECT_FALSE(ProgramaBloqueado());
    EXPECT_EQ(frmBloqueio, nullptr);
    EXPECT_EQ(mensagens(), QStringList{"Senha não confere!"});
}

TEST_F(Autorizacao, SupervisorUnlocksOthersAreRefused) {
    dlg.script.OnModal = [](QDialog* d) {
        auto* f = static_cast<TfrmBloqueio*>(d);
        // a wrong supervisor password, and users who are no supervisors with their own passwords
        const std::pair<const char*, const char*> recusados[] = {
            {"SUPERVISOR", "errada"}, {"SEMPERM", "sem"}, {"SEMNIVEL", "semnivel"}, {"INATIVO", "inativo"}};
        for (const auto& [nome, senha] : recusados) {
            f->edNome->setText(nome);
            f->edSenha->setText(senha);
            f->btnOk->click();
            EXPECT_EQ(f->result(), 0) << nome;
        }
        f->edNome->setText("3"); // a supervisor by his external code
        sai(f->edNome);
        f->edSenha->setText("supervisor");
        f->btnOk->click();
        return resultado(d);
    };
    // a password in clear is taken as well
    EXPECT_EQ(TfrmBloqueio::LiberaAcesso("VENDEDOR", "vendedor"), int(mrOk));
    // Four copies of the text, one for each refused pair; the fifth answer succeeds without a
    // message.
    EXPECT_EQ(mensagens(), QStringList(4, "Senha não confere!"));
}

TEST_F(Autorizacao, LockPromptChecksAndCancels) {
    QString usuario = "u", senha = "s";
    dlg.script.OnModal = [](QDialog* d) {
        auto* f = static_cast<TfrmBloqueio*>(d);
        f->btnOk->click();
        f->edNome->setText("42");
        sai(f->edNome);
        EXPECT_EQ(f->edNome->text(), "0000000042");
        f->edNome->setText("ANA");
        sai(f->edNome);
        EXPECT_EQ(f->edNome->text(), "ANA");
        f->edNome->setText("vendedor");
        tecla(f->edSenha, Qt::Key_Return); // password empty: back to the name, nothing said
        // With the password still empty the button does say so, while Return in the password box
        // just above stays silent.
        f->btnOk->click();
        f->edSenha->setText("errada");
        f->btnOk->click();
        f->edNome->setText("INATIVO");
        f->edSenha->setText("inativo");
        f->btnOk->click();
        EXPECT_EQ(f->result(), 0);
        tecla(f->edSenha, Qt::Key_Escape);
        return resultado(d);
    };
    EXPECT_FALSE(TfrmBloqueio::ImpedeAcesso(usuario, senha));
    EXPECT_EQ(usuario + senha, "us");
    EXPECT_EQ(mensagens(), (QStringList{"Informe o usuário!", "Informe a senha!",
                                        "Nome ou senha não conferem!", "Nome ou senha não conferem!"}));
}

// Typed and clicked as a user does: after a wrong password the focus is back in the password
// box, and a click on Cancelar gives up without checking the pair again.
TEST_F(Autorizacao, LockPromptCancelledByClickAfterAWrongPassword) {
    QString usuario = "u", senha = "s";
    dlg.script.OnModal = [](QDialog* d) {
        auto* f = static_cast<TfrmBloqueio*>(d);
        // Real keys and focus need a shown and active window, because hasFocus() is false in an
        // inactive one.
        f->show();
        f->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(f));
        f->edNome->setFocus(Qt::OtherFocusReason);
        QTest::keyClicks(f->edNome, "vendedor");
        QTest::keyClick(f->edNome, Qt::Key_Return);
        QTest::keyClicks(f->edSenha, "errada");
        QTest::keyClick(f->edSenha, Qt::Key_Return);
        EXPECT_EQ(f->result(), 0);
        EXPECT_TRUE(f->edSenha->hasFocus());
        QTest::mouseClick(f->btnSai, Qt::LeftButton);
        return resultado(d);
    };
    EXPECT_FALSE(TfrmBloqueio::ImpedeAcesso(usuario, senha));
    EXPECT_EQ(usuario + senha, "us");
    // Just one message: the click takes the focus out of the password box, and that must not check
    // the pair a second time.
    EXPECT_EQ(mensagens(), QStringList{"Nome ou senha não conferem!"});
}

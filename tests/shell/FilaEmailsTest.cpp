/*
 * Tests how a report is queued as e-mail, starting from the EnviarEmail hook of the report window.
 * The hook opens TfrmRelacaoEmails, whose recipients live in dmRelacaoEmails; GravaEmail then
 * writes a TT_MAI and a TT_ANX row per recipient and archives one encrypted copy of the PDF below
 * the folder set in TT_CFG. Envia drives this path and lets a callback act as the user inside the
 * modal dialog. The fixture swaps the global session, clock, database type and hook, so TearDown
 * has to put them back.
 */
#include "support/GuiApp.h"
#include "support/Printers.h"
#include "support/TestDb.h"

#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUSEGURDLL.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/ReportPreview.h"
#include "shell/NVFPRINC.h"
#include "shell/nvfreeml.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so a missing archive shows up as a failed check in
// the calling test.
QByteArray Le(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Searches subfolders too and counts files alone: empty date folders, or a root that does not
// exist, give an empty list.
QStringList ArquivosSob(const QString& pasta) {
    QStringList r;
    QDirIterator it(pasta, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        r << it.next();
    return r;
}

// Supplies a sender, a partner with three addresses and a small report file, with the clock fixed
// so that the dated archive path is known.
class FilaEmails : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        EnsureApp();
        tipoAnterior = ObtemTipoBanco();
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        qputenv("NV_SECRETS_FILE", (pasta.path() + "/segredos.ini").toLocal8Bit());
        DefinePastaTemporaria(pasta.path() + "/tmp/");
        relogioAnterior = SetClock(&relogio);
        database_->Configure(geral);
        geral.Connect();
        sessaoAnterior = Sessao;
        sessao.FilialAtual = "002";
        sessao.FilialUsuario = "001";
        sessao.CodigoUsuario = "981";
        Sessao = &sessao;
        RegistraFilaEmails();

        raiz = pasta.path() + "/publico";
        // TT_CFG gets a row when it has none; without it the UPDATE below would match nothing and
        // the archive folder would stay unset.
        Db.ExecSQL("INSERT INTO TT_CFG (RBPATH) SELECT NULL WHERE NOT EXISTS (SELECT 1 FROM TT_CFG)");
        Db.ExecSQL("UPDATE TT_CFG SET PATH_ARQUIVOS = :P", {{"P", raiz}});
        Db.ExecSQL("DELETE FROM TT_ANX");
        Db.ExecSQL("DELETE FROM TT_MAI");
        Db.ExecSQL("DELETE FROM TT_USU WHERE CODUSU IN ('981', '982')");
        Db.ExecSQL("INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU, E_MAIL) VALUES "
                   "('001', '981', 'ENVIA', 'vendas@loja.com.br'), ('001', '982', 'SEMMAIL', NULL)");
        Db.ExecSQL("DELETE FROM TT_CON WHERE FILCLI = '001' AND CODCLI = '   777'");
        Db.ExecSQL("DELETE FROM TT_SPC WHERE FILCLI = '001' AND CODCLI = '   777'");
        Db.ExecSQL("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI) SELECT '001', '   777', 'CLIENTE' "
                   "WHERE NOT EXISTS (SELECT 1 FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = '   777')");
        Db.ExecSQL("INSERT INTO TT_CON (FILCLI, CODCLI, NUMCON, E_MAIL) VALUES "
                   "('001', '   777', 2, 'compras@cliente.com'), ('001', '   777', 1, 'dono@cliente.com')");
        Db.ExecSQL("INSERT INTO TT_SPC (FILCLI, CODCLI, E_MAIL) VALUES ('001', '   777', 'spc@cliente.com')");

        QDir().mkpath(pasta.path() + "/tmp");
        pdf = pasta.path() + "/tmp/Relatorio.pdf";
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        conteudo = "%PDF-1.4 pedido 123";
        f.write(conteudo);
    }
    void TearDown() override {
        TFRMRELATORIOS::Hooks().EnviarEmail = nullptr;
        // The global points at a member of this fixture, so it must be restored before the fixture
        // is destroyed or it would dangle.
        Sessao = sessaoAnterior;
        DefineTipoBanco(tipoAnterior);
        SetClock(relogioAnterior);
        DefinePastaTemporaria(QString());
        qunsetenv("NV_SECRETS_FILE");
    }
    // "&Enviar" of the report window for the partner, answering the dialog with the action.
    bool Envia(const QString& form, const std::function<int(TfrmRelacaoEmails*)>& acao) {
        // The scripted dialogs last for this one call, so their messages are copied to the fixture
        // before the scope ends. The callback's number is the answer to the modal dialog.
        TScopedDialogs d;
        d.script.OnModal = [&](QDialog* dlg) { return acao(static_cast<TfrmRelacaoEmails*>(dlg)); };
        EXPECT_TRUE(TFRMRELATORIOS::Hooks().EnviarEmail);
        TFRMRELATORIOS::Hooks().EnviarEmail(TReportEmail{pdf, "001", "   777", form});
        mensagens = d.script.Messages;
        // The dialog object is still read after the modal call has returned; the null test covers
        // the case where none was created.
        return frmRelacaoEmails && frmRelacaoEmails->result() == QDialog::Accepted;
    }
    QString Valor(const QString& sql) { return Db.SelectValue(sql).toString(); }

    QTemporaryDir pasta;
    TManualClock relogio{QDateTime(QDate(2026, 3, 5), QTime(9, 30))};
    TClock* relogioAnterior = nullptr;
    TDatabase geral{"DBGeral"};
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    TTipoBanco tipoAnterior = TTipoBanco::tbOracle;
    QString raiz, pdf;
    QByteArray conteudo;
    std::vector<TScriptedDialogs::Shown> mensagens;
};

TEST_F(FilaEmails, ThreeRecipientsQueueThreeMessagesWithOneArchivedPdf) {
    NV_REQUIRE_DB();
    const bool ok = Envia("frmRelPedido", [](TfrmRelacaoEmails* f) {
        f->edAssunto->setText("Pedido 123");
        f->meCorpo->setPlainText("Segue o pedido.");
        for (const char* d : {"a@cliente.com", "b@cliente.com", "c@cliente.com"}) {
            // The address goes straight into the current record with no Post, so GravaEmail must
            // also take the last row, which is still being edited.
            f->IncluiClick();
            dmRelacaoEmails->qr_RelEmail.FieldByName("E_MAIL")->SetAsString(d);
        }
        return f->GravaEmail() ? int(mrOk) : int(mrCancel);
    });
    ASSERT_TRUE(ok) << (mensagens.empty() ? "" : mensagens[0].text.toStdString());
    EXPECT_TRUE(mensagens.empty());

    TQuery q;
    q.SetConnection(&Db);
    // SEQUEN is stored as text of ten characters, so it is cast to a number for the arithmetic
    // below. The join pairs a message with its attachment by branch and sequence.
    q.SQL.Add("SELECT M.*, A.NOMANX, A.ANEXO, CAST(M.SEQUEN AS INTEGER) AS NUM FROM TT_MAI M "
              "JOIN TT_ANX A ON A.CODFIL = M.CODFIL AND A.SEQMAI = M.SEQUEN ORDER BY M.SEQUEN");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 3);
    const QString anexo = "Emails\\2026\\03\\05\\Relatorio.pdf.cps";
    QStringList destinos;
    int primeiro = q.FieldByName("NUM")->AsInteger();
    for (int i = 0; !q.Eof(); q.Next(), ++i) {
        destinos << q.FieldByName("MAI_TO")->AsString();
        // Numbers must follow on without a gap: if the first message is 41, the others are 42 and
        // 43.
        EXPECT_EQ(q.FieldByName("NUM")->AsInteger(), primeiro + i);
        EXPECT_EQ(q.FieldByName("SEQUEN")->AsString().size(), 10);
        // The three attachment rows name the same archived file, with backslashes in the table
        // even though the path on disk uses slashes.
        EXPECT_EQ(q.FieldByName("ANEXO")->AsString(), anexo);
        EXPECT_EQ(q.FieldByName("NOMANX")->AsString(), "Relatorio.pdf");
        EXPECT_EQ(q.FieldByName("CODFIL")->AsString(), "002");
        EXPECT_EQ(q.FieldByName("MAI_FR")->AsString(), "vendas@loja.com.br");
        EXPECT_EQ(q.FieldByName("MAI_CB")->AsString(), "vendas@loja.com.br");
        EXPECT_EQ(q.FieldByName("ASSUNT")->AsString(), "Pedido 123");
        EXPECT_EQ(q.FieldByName("TEXTOS")->AsString(), "Segue o pedido.");
        EXPECT_EQ(q.FieldByName("FILCLI")->AsString() + q.FieldByName("CODCLI")->AsString(), "001   777");
        EXPECT_EQ(q.FieldByName("FILUSU")->AsString() + q.FieldByName("CODUSU")->AsString(), "001981");
        EXPECT_EQ(q.FieldByName("EXCLUI")->AsString() + q.FieldByName("TIPMSG")->AsString(), "FT");
        EXPECT_FALSE(q.FieldByName("DATSOL")->IsNull());
        EXPECT_TRUE(q.FieldByName("DATENV")->IsNull());
    }
    EXPECT_EQ(destinos, (QStringList{"a@cliente.com", "b@cliente.com", "c@cliente.com"}));

    // one encrypted copy in the archive; the temporary report is gone
    EXPECT_EQ(ArquivosSob(raiz), QStringList{raiz + "/Emails/2026/03/05/Relatorio.pdf.cps"});
    QByteArray claro;
    ASSERT_TRUE(DecifraAES(Le(raiz + "/Emails/2026/03/05/Relatorio.pdf.cps"),
                           "Q3K8W2M7R9T4B6N1V5X0C8L2P7H3J9D", claro));
    EXPECT_EQ(claro, conteudo);
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(FilaEmails, AFailureWhileQueueingLeavesNoRowNoFileAndReportsIt) {
    NV_REQUIRE_DB();
    // the third attachment row is refused by the server
    Db.ExecSQL("CREATE OR REPLACE FUNCTION teste_recusa_anexo() RETURNS trigger LANGUAGE plpgsql AS $$ "
               "BEGIN IF (SELECT COUNT(*) FROM TT_ANX) >= 2 THEN RAISE EXCEPTION 'anexo recusado'; END IF; "
               "RETURN NEW; END $$");
    Db.ExecSQL("CREATE TRIGGER teste_recusa_anexo BEFORE INSERT ON TT_ANX FOR EACH ROW "
               "EXECUTE FUNCTION teste_recusa_anexo()");
    const bool ok = Envia("frmRelPedido", [](TfrmRelacaoEmails* f) {
        f->edAssunto->setText("Pedido 123");
        for (const char* d : {"a@cliente.com", "b@cliente.com", "c@cliente.com"})
            dmRelacaoEmails->IncluiDestinatario(d);
        return f->GravaEmail() ? int(mrOk) : int(mrCancel);
    });
    // Dropped before the checks, so that a failed assertion cannot leave the trigger behind to
    // refuse attachments in other tests.
    Db.ExecSQL("DROP TRIGGER teste_recusa_anexo ON TT_ANX");

    EXPECT_FALSE(ok);
    ASSERT_EQ(mensagens.size(), 1u);
    EXPECT_TRUE(mensagens[0].text.contains("anexo recusado")) << mensagens[0].text.toStdString();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_MAI"), "0");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_ANX"), "0");
    EXPECT_TRUE(ArquivosSob(raiz).isEmpty());
}

TEST_F(FilaEmails, ChecksKeepTheDialogOpenUntilTheMessageCanBeQueued) {
    NV_REQUIRE_DB();
    std::vector<std::pair<QString, bool>> passos;
    const bool ok = Envia("frmRelPedido", [&](TfrmRelacaoEmails* f) {
        TScriptedDialogs& d = static_cast<TScriptedDialogs&>(Dialogs());
        // Pairs the result of one attempt with the message it raised, or with an empty text if the
        // message count did not grow.
        const auto tenta = [&] {
            const size_t antes = d.Messages.size();
            const bool r = f->GravaEmail();
            passos.emplace_back(d.Messages.size() > antes ? d.Messages.back().text : QString(), r);
        };
        f->edAssunto->clear(); // the dialog keeps the subject of its previous opening
        tenta();
        f->edAssunto->setText("  Orçamento ");
        // Sessao points at this object, so the open dialog sees the change of user at once.
        sessao.CodigoUsuario = "982";
        tenta(); // the user has no address
        sessao.CodigoUsuario = "981";
        f->IncluiClick(); // a row left blank is dropped
        tenta();
        f->IncluiClick();
        dmRelacaoEmails->qr_RelEmail.FieldByName("E_MAIL")->SetAsString("dono@cliente.com");
        // F12 confirms
        QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
        // The key is sent to the subject field rather than to the form, so it also shows that F12
        // works while an edit has the focus.
        QApplication::sendEvent(f->edAssunto, &f12);
        return f->result();
    });
    // Three refused attempts are listed; the fourth is confirmed by F12 and does not pass through
    // tenta.
    const std::vector<std::pair<QString, bool>> esperado{
        {"O assunto é obrigatório e não foi informado!", false},
        {"E-mail de usuário para remetente deve estar preenchido.\nCadastre o e-mail no cadastro de "
         "usuários.",
         false},
        {"Digite pelo menos um email para destino.", false}};
    EXPECT_EQ(passos, esperado);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Valor("SELECT MAI_TO FROM TT_MAI"), "dono@cliente.com");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_ANX"), "1");
}

TEST_F(FilaEmails, SuggestionReportsStartWithThePreferredAddressAndCancelWritesNothing) {
    NV_REQUIRE_DB();
    struct Caso {
        QString form;
        QStringList inicio;
    };
    for (const Caso& c : {Caso{"frmReportSugestao", {"dono@cliente.com"}}, Caso{"frmRelPedido", {}}}) {
        // Written anew in each pass, because closing the dialog deletes the report even when the
        // user cancels.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        f.close();
        QStringList inicio, oferecidos;
        const bool ok = Envia(c.form, [&](TfrmRelacaoEmails*) {
            inicio = dmRelacaoEmails->Destinatarios();
            oferecidos = dmRelacaoEmails->EnderecosParceiro();
            return int(mrCancel);
        });
        EXPECT_FALSE(ok);
        EXPECT_EQ(inicio, c.inicio) << c.form.toStdString();
        oferecidos.sort();
        EXPECT_EQ(oferecidos, (QStringList{"compras@cliente.com", "dono@cliente.com", "spc@cliente.com"}));
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_MAI"), "0");
    // Cancelling does not even create the archive root, which SetUp names but leaves unmade.
    EXPECT_FALSE(QFileInfo::exists(raiz));
}

} // namespace

// "Manutenção de Notas" corrected and saved through its real window: the electronic-document
// page, the change log, the authorisations, the additional sellers and correction letters; the
// save in one transaction with the commissions reopened, a failed save kept for another try; the
// second copy read back from its PDF.

#include "AmbienteConsultaNota.h"
#include "support/ErrosBancoPrograma.h"

#include "foundation/NVDDB.h"
#include "fulfilment/NVFCONNT.h"
#include "fulfilment/NVFLCNOT.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/ReportPreview.h"
#include "shell/RBPOPMEN.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Fixture that scripts the window's modal dialogs, loads an invoice by its key and reads results
// straight from the tables. The tests act on tela by key and mouse, then compare what dm holds
// with what Venda and Valor find in the database; that is how a pending edit is told from a saved
// one.
class CorrecoesNota : public AmbienteConsultaNota {
  protected:
    void SetUp() override {
        AmbienteConsultaNota::SetUp();
        // A skip in the base SetUp does not stop this override by itself, so it has to be asked
        // for here before going on.
        if (IsSkipped()) return;
        // a shared number: the older invoice (counter 0); the second copy: written to a PDF
        dialogos.script.OnModal = [this](QDialog* d) {
            if (auto* rel = dynamic_cast<TFRMRELATORIOS*>(d)) {
                // Counted before the report is looked at, so a print dialog without a report
                // counts as well. The number also names the file: the first print goes to
                // via1.pdf, the second to via2.pdf.
                ++impressoes;
                if (!rel->Report()) return int(mrCancel);
                rel->Report()->DeviceType = QStringLiteral("PDFFile");
                rel->Report()->TextFileName = pdf.filePath(QStringLiteral("via%1.pdf").arg(impressoes));
                EXPECT_TRUE(rel->Report()->Print());
                return int(mrOk);
            }
            auto* f = dynamic_cast<TfrmLocalizaNF*>(d);
            if (!f) return int(mrCancel);
            // The result is reset first, so that unless the keys below accept a row the answer is
            // mrCancel and no invoice is taken by accident.
            d->setResult(QDialog::Rejected);
            // Shown rather than executed: the handler itself sends the keys and returns the
            // answer, with no nested event loop to wait in. The window must be active for setFocus
            // to take effect.
            d->show();
            QApplication::setActiveWindow(d);
            f->gd_NF->setFocus();
            QTest::keyClick(f->gd_NF, Qt::Key_Down);
            QTest::keyClick(f->gd_NF, Qt::Key_Return);
            d->hide();
            // The main window is made active again, because later steps send their keys to
            // whatever widget has the focus.
            QApplication::setActiveWindow(tela.get());
            return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        };
    }
    // Types the key; the invoice is loaded.
    void Digita(const QString& Ecf, const QString& Serie, const QString& Nota) {
        // ASSERT_TRUE leaves just this function when the load fails; the calling test goes on with
        // its next line, so a failure here explains the ones after it.
        AmbienteConsultaNota::Digita(Ecf, Serie, Nota);
        ASSERT_TRUE(tela->Carregada()) << Ultima().toStdString();
    }
    QString Ultima() const {
        return dialogos.script.Messages.empty() ? QString() : dialogos.script.Messages.back().text;
    }
    QString Valor(const QString& sql) {
        // Gives the first column of the first row, or an empty string when no row is found.
        // Trimming strips the padding at the ends but not inside: customer code "    12" reads as
        // "12", while branch and seller joined stay "001  2".
        auto q = AbreConsulta(&Db, {sql});
        return q->IsEmpty() ? QString() : q->Fields(0)->AsString().trimmed();
    }
    void Executa(const QString& sql) { ExecutaSQL(&Db, {sql}); }
    // The commission states of a sale, in key order.
    QString Comissoes(const char* Nota) {
        // Joins the states into one string, so two commissions in states P and A read "PA" and a
        // single comparison covers both their number and their order. Counter and series are part
        // of the filter because an invoice number alone can match more than one sale.
        return Valor(QStringLiteral(
                         "SELECT STRING_AGG(CMS.FLGEST, '' ORDER BY CMS.SEQUEN) FROM TT_CMS CMS JOIN TT_VEN "
                         "VEN ON VEN.CODFIL = CMS.FILREC AND VEN.SEQUEN = CMS.SEQREC WHERE VEN.NUMNOT = '%1'"
                         " AND VEN.CNT_RO = '0' AND VEN.SERNOT = '1'")
                         .arg(QString::fromUtf8(Nota)));
    }
    // Campo goes into the SELECT as it stands, so it may be an expression such as FILVEN||CODVEN
    // or a whole subquery. Nota has to carry its left padding, as in "   703", since it is
    // compared with the stored text. The three values are filled in by one arg call, so a percent
    // sign inside one is not replaced again.
    QString Venda(const char* Campo, const char* Nota, const char* Serie = "1") {
        return Valor(
            QStringLiteral("SELECT %1 FROM TT_VEN WHERE CODFIL = '001' AND NUMNOT = '%2' AND CNT_RO = '0'"
                           " AND SERNOT = '%3'")
                .arg(QString::fromUtf8(Campo), QString::fromUtf8(Nota), QString::fromUtf8(Serie)));
    }
    // Types at the end of a note.
    void EscreveNota(QPlainTextEdit* t, const QString& texto) {
        // Real key events are used so that the window's own handlers run, as they would for a
        // user. The cursor goes to the end first; otherwise the text would land wherever the
        // cursor stood.
        t->setFocus();
        t->moveCursor(QTextCursor::End);
        QTest::keyClicks(t, texto);
    }
    // The page is found by its widget and not by a fixed number, so moving tabs does not break the
    // tests. For a grid laid inside a page, callers pass its parentWidget().
    void Pagina(QWidget* w) { tela->PageControl1->setCurrentIndex(tela->PageControl1->indexOf(w)); }
    // The value of the open instalment's current-account entry typed over in its grid, and Enter.
    void CorrigeEntradaDaParcelaAberta(const QString& Valor) {
        Pagina(tela->grdParcelas->parentWidget());
        tela->grdParcelas->setFocus();
        // The entries grid follows the current instalment, so this move decides which entry stands
        // in row 0 below.
        QTest::keyClick(tela->grdParcelas, Qt::Key_Down); // the open instalment
        TwwDBGrid* g = tela->gdLanca;
        // The column is looked up by field name, which keeps the step valid if the grid's columns
        // are reordered.
        const QModelIndex celula = g->model()->index(0, g->ColumnIndex(QStringLiteral("VLRLAN")));
        g->setFocus();
        // Item views take their mouse events on the viewport, and visualRect is given in viewport
        // coordinates, so the click must go there and not to the grid itself.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(celula).center());
        // The focus is asked for again before each character: the first one may open a cell editor
        // that takes the focus, and the rest must go to that editor.
        for (QChar c : Valor)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Gives the text of print number n. An empty string means that no such file was written, while
    // the marker means that pdftotext could not be run, so a caller can tell a failed print from a
    // missing tool.
    QString TextoPDF(int n) {
        const QString arquivo = pdf.filePath(QStringLiteral("via%1.pdf").arg(n));
        if (!QFile::exists(arquivo)) return QString();
        QProcess texto;
        // The layout option keeps the columns of a line together in the text, and the final dash
        // sends the result to standard output, where it is read below.
        texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        if (!texto.waitForStarted() || !texto.waitForFinished()) return QStringLiteral("<sem pdftotext>");
        return QString::fromUtf8(texto.readAllStandardOutput());
    }

    // Each test has its own directory, removed with its files when the fixture goes, so via1.pdf
    // of one test cannot be mistaken for that of another.
    QTemporaryDir pdf;
    int impressoes = 0;
};

// Suites of their own: each saves into a database of its own.
using CorrecoesNotaGravadas = CorrecoesNota;
using CorrecoesNotaFalha = CorrecoesNota;
using CorrecoesNotaIndicador = CorrecoesNota;

} // namespace

// Three corrections in different tables, the sale's seller, an item's IPI framework and an
// additional seller, go through one click on btOk. Each is then read back from its own table, and
// the commissions must have moved to state C.
TEST_F(CorrecoesNotaGravadas, SellerLineAndAddedSellerSavedTogetherCommissionsReopened) {
    NV_REQUIRE_DB();
    // Rights are stored from index 0, so index 259 is right 260.
    sessao.Permissoes[259] = true;
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    // another seller for the invoice
    tela->cb_apeven->setFocus();
    // One step up picks the neighbouring seller. The assertion after it makes sure the value
    // really moved; without a change the later comparisons would prove nothing.
    QTest::keyClick(tela->cb_apeven, Qt::Key_Up);
    const QString vendedor = tela->cb_apeven->Value();
    ASSERT_NE(vendedor, QStringLiteral("001  2"));
    // the paint's IPI framework corrected in its cell
    Pagina(tela->grdItens);
    TwwDBGrid* g = tela->grdItens;
    const QModelIndex enq = g->model()->index(0, g->ColumnIndex(QStringLiteral("CODENQ")));
    g->setFocus();
    // The cell has to be current before it is edited. The assertion below then confirms that the
    // shared combo DBCODENQ is the editor in use, because the next key goes straight to it.
    g->setCurrentIndex(enq);
    g->edit(enq);
    ASSERT_EQ(g->CellEditor(), tela->DBCODENQ);
    QTest::keyClick(tela->DBCODENQ, Qt::Key_Down);
    // Closing the editor carries the chosen value into the dataset, which is why the field is read
    // after this call and not before.
    g->FinishEditing();
    const QString enquadramento = dm->qrDin_Itens.FieldByName(QStringLiteral("CODENQ"))->AsString();
    ASSERT_FALSE(enquadramento.isEmpty());
    // the supervisor is listed; the caixa is added
    ASSERT_NE(tela->GridVendedores, nullptr);
    Pagina(tela->tsVendedores);
    EXPECT_EQ(dm->qrVendedores.RecordCount(), 1);
    // The insert button is expected to leave the new row with its seller cell already open, so the
    // combo can be used without a further click.
    QTest::mouseClick(tela->btInsereGrade, Qt::LeftButton);
    ASSERT_EQ(tela->GridVendedores->CellEditor(), tela->DBCHAVE_VEN);
    const int caixa = tela->DBCHAVE_VEN->findText(QStringLiteral("CAIXA"));
    ASSERT_GE(caixa, 0);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is emitted by hand to run the handlers that depend on it.
    tela->DBCHAVE_VEN->setCurrentIndex(caixa);
    emit tela->DBCHAVE_VEN->activated(caixa);
    tela->GridVendedores->FinishEditing();

    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_EQ(Ultima(),
              QStringLiteral("As comissões relacionadas a esta venda serão reabertas na tela de comissões!"));
    EXPECT_FALSE(tela->Carregada()) << "the screen is cleared after the save";
    EXPECT_EQ(impressoes, 0) << "O&K saves only";
    EXPECT_EQ(Venda("FILVEN||CODVEN", "   703"), vendedor);
    // One C for each of the sale's two commissions: both were reopened, not just the first.
    EXPECT_EQ(Comissoes("   703"), QStringLiteral("CC"));
    EXPECT_EQ(
        Valor("SELECT IVE.CODENQ FROM TT_IVE IVE JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = "
              "IVE.SEQUEN WHERE VEN.NUMNOT = '   703' AND VEN.SERNOT = '1' AND IVE.NUMITE = 1"),
        enquadramento);
    // the added seller is listed again with the sale
    EXPECT_EQ(
        Valor("SELECT STRING_AGG(TRIM(USU.APEUSU), ',' ORDER BY VDV.DATINC, VDV.SEQUEN) FROM TT_VDV VDV JOIN"
              " TT_USU USU ON USU.FILUSU = VDV.FILVDD AND USU.CODUSU = VDV.CODVDD JOIN TT_VEN VEN ON "
              "VEN.CODFIL = VDV.FILVEN AND VEN.SEQUEN = VDV.SEQVEN WHERE VEN.NUMNOT = '   703' AND "
              "VDV.TIPVDD = 'O'"),
        QStringLiteral("SUPERVISOR,CAIXA"));
}

// Invoice 701 has one commission in state P. The same sale is saved first with a changed note and
// then with a changed seller, to show that the paid commission blocks the second change and not
// the first.
TEST_F(CorrecoesNota, PaidCommissionsLetNotesThroughButNotSellers) {
    NV_REQUIRE_DB();
    sessao.Permissoes[259] = true;
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("701"));
    // the note alone: saved without a word about commissions
    EscreveNota(tela->rtObs, QStringLiteral(" Portao azul."));
    // The message count is taken just before the click, so silence can be proved by the count
    // alone; Ultima could still return an older message.
    const size_t antes = dialogos.script.Messages.size();
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_EQ(dialogos.script.Messages.size(), antes) << Ultima().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), tela->Edfilial) << "the next invoice is typed at once";
    // typed at the end of the generated related-invoice line, saved on a line of its own
    EXPECT_TRUE(Venda("OBSERV", "   701")
                    .contains(QStringLiteral("emitida na filial 001 está relacionada a esta\nPortao azul.")))
        << Venda("OBSERV", "   701").toStdString();
    EXPECT_EQ(Comissoes("   701"), QStringLiteral("PA"));

    // another seller: refused while a commission is paid; nothing written, the screen kept
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("701"));
    tela->cb_apeven->setFocus();
    QTest::keyClick(tela->cb_apeven, Qt::Key_Up);
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_TRUE(Ultima().endsWith(QStringLiteral("Verifique em Principal->A Pagar->Comissões")))
        << Ultima().toStdString();
    EXPECT_TRUE(tela->Carregada());
    EXPECT_EQ(Venda("FILVEN||CODVEN", "   701"), QStringLiteral("001  2"));
    // Still PA: the refusal came before the commission in state A was touched.
    EXPECT_EQ(Comissoes("   701"), QStringLiteral("PA"));
}

// A trigger made by the test refuses the update of TT_VEN, so the save breaks midway. The test
// checks that the database is back as it was, that the window still holds the edits, and that the
// same click succeeds once the trigger is gone.
TEST_F(CorrecoesNotaFalha, FailedSaveRollsBackKeepsTheEditsAndTheRetrySaves) {
    NV_REQUIRE_DB();
    sessao.Permissoes[196] = sessao.Permissoes[259] = true;
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    tela->cb_apeven->setFocus();
    QTest::keyClick(tela->cb_apeven, Qt::Key_Up);
    const QString vendedor = tela->cb_apeven->Value();
    EscreveNota(tela->rtObs, QStringLiteral(" Conferido."));
    // the header's write fails after the commissions were cancelled in the same transaction
    Executa(QStringLiteral(
        "CREATE FUNCTION TESTE_FALHA_VEN() RETURNS TRIGGER LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
        "'gravação recusada pelo teste'; END $$"));
    Executa(
        QStringLiteral("CREATE TRIGGER TG_TESTE_FALHA BEFORE UPDATE ON TT_VEN FOR EACH ROW EXECUTE FUNCTION "
                       "TESTE_FALHA_VEN()"));
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    // The start and the trigger's text are checked separately, because the database layer may put
    // wording of its own around the raised message.
    EXPECT_TRUE(Ultima().startsWith(QStringLiteral("Erro na gravação dos dados. Erro: ")))
        << Ultima().toStdString();
    EXPECT_TRUE(Ultima().contains(QStringLiteral("gravação recusada pelo teste")));
    EXPECT_EQ(Comissoes("   703"), QStringLiteral("AA")) << "the commissions are as they were";
    EXPECT_EQ(Venda("FILVEN||CODVEN", "   703"), QStringLiteral("001  2"));
    // the screen keeps the corrections
    ASSERT_TRUE(tela->Carregada());
    EXPECT_TRUE(tela->btOk->isEnabled());
    EXPECT_EQ(tela->cb_apeven->Value(), vendedor);
    EXPECT_TRUE(tela->rtObs->toPlainText().endsWith(QStringLiteral(" Conferido.")));

    // Dropping the trigger is enough; nothing calls the function after that.
    Executa(QStringLiteral("DROP TRIGGER TG_TESTE_FALHA ON TT_VEN"));
    // Nothing is typed again between the two clicks, so the values found below can have come only
    // from the edits the window kept.
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_EQ(Ultima(),
              QStringLiteral("As comissões relacionadas a esta venda serão reabertas na tela de comissões!"));
    EXPECT_EQ(Venda("FILVEN||CODVEN", "   703"), vendedor);
    // The text was typed with a leading blank, which Valor trims; the comparison says nothing
    // about whether the blank was stored.
    EXPECT_EQ(Venda("OBSERV", "   703"), QStringLiteral("Conferido."));
    EXPECT_EQ(Comissoes("   703"), QStringLiteral("CC"));
}

// The entry is typed over from 113,75 to 120,50 in the grid. The table must show the old value
// until the save and the new one after it.
TEST_F(CorrecoesNota, CurrentAccountCorrectionReachesItsEntryOnlyWithTheSave) {
    NV_REQUIRE_DB();
    sessao.Permissoes[196] = true;
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("701"));
    CorrigeEntradaDaParcelaAberta(QStringLiteral("120,50"));
    const QString entrada =
        QStringLiteral("SELECT VLRLAN FROM TT_MCC WHERE COMPLE = 'Parcela 2 da nota 701'");
    EXPECT_EQ(Valor(entrada), QStringLiteral("113,75"));
    // the entry is written by the save (F12: save and print)
    QTest::keyClick(tela->btOk, Qt::Key_F12);
    // Valor gives the number as text without its trailing zero, so 120,50 reads as 120,5.
    EXPECT_EQ(Valor(entrada), QStringLiteral("120,5")) << Ultima().toStdString();
    EXPECT_EQ(impressoes, 1) << "F12 right after opening saves and prints";
}

// Three invoices cover the page: 702 starts at situation 3 and is saved as 2, 710 goes the other
// way from 2 to 3, and 641 is set back to 0 by the resend button. None of them needs a right set
// by the test.
TEST_F(CorrecoesNota, ElectronicDocumentSituationResendMarkAndKeys) {
    NV_REQUIRE_DB();
    Abre();
    // the cancelled invoice: "1" refused with the list, back to "3"; "2" kept and saved
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("702"));
    Pagina(tela->tsDocEletronico);
    ASSERT_TRUE(tela->DBFLGNFE->isEnabled());
    EXPECT_EQ(tela->DBFLGNFE->Value(), QStringLiteral("3"));
    tela->DBFLGNFE->setFocus();
    // The first key reaches 2 and the second 1, which is refused. The field then stands at 3, the
    // value it was loaded with, and not at the 2 passed on the way.
    QTest::keyClick(tela->DBFLGNFE, Qt::Key_Up);
    QTest::keyClick(tela->DBFLGNFE, Qt::Key_Up);
    EXPECT_TRUE(Ultima().startsWith(QStringLiteral("Situação na SEFAZ não permitida!")))
        << Ultima().toStdString();
    EXPECT_TRUE(Ultima().contains(QStringLiteral(" -> 8 - Erro de Importação")));
    EXPECT_EQ(dm->Campo("FLGNFE"), QStringLiteral("3"));
    // The combo is put on 3 explicitly, so the next key starts from a known place and one step up
    // gives 2.
    tela->DBFLGNFE->SetValue(QStringLiteral("3"));
    QTest::keyClick(tela->DBFLGNFE, Qt::Key_Up);
    EXPECT_EQ(dm->Campo("FLGNFE"), QStringLiteral("2"));
    // the access key takes digits only
    tela->DBCHAVEA->setFocus();
    // Selecting everything makes the typed text replace the old key. Of "35a26-11b47" the two
    // letters and the hyphen are dropped as they are typed, leaving 35261147.
    tela->DBCHAVEA->selectAll();
    QTest::keyClicks(tela->DBCHAVEA, QStringLiteral("35a26-11b47"));
    EXPECT_EQ(tela->DBCHAVEA->text(), QStringLiteral("35261147"));
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_EQ(Venda("FLGNFE", "   702"), QStringLiteral("2"));
    EXPECT_EQ(Venda("CHAVEA", "   702"), QStringLiteral("35261147"));
    // a cancelled invoice the SEFAZ rejected: "3" chosen and saved
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("710"));
    Pagina(tela->tsDocEletronico);
    EXPECT_EQ(tela->DBFLGNFE->Value(), QStringLiteral("2"));
    tela->DBFLGNFE->setFocus();
    QTest::keyClick(tela->DBFLGNFE, Qt::Key_Down);
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_EQ(Venda("FLGNFE", "   710"), QStringLiteral("3"));

    // the RPS the city refused: marked for a new sending, written only by the save
    Digita(QStringLiteral("0"), QStringLiteral("U"), QStringLiteral("641"));
    Pagina(tela->tsDocEletronico);
    ASSERT_TRUE(tela->bt_MarcaNFSeParaNaoEnviado->isEnabled());
    // isVisibleTo asks whether the control would show if the window did, so the check does not
    // depend on the window being on screen.
    EXPECT_TRUE(tela->DB_GUA_MSG->isVisibleTo(tela.get()));
    // The answer is queued before the click, because the question is put and answered while the
    // click is still being handled.
    dialogos.script.Answers = {int(mrYes)};
    QTest::mouseClick(tela->bt_MarcaNFSeParaNaoEnviado, Qt::LeftButton);
    EXPECT_TRUE(Ultima().contains(QStringLiteral("Número do RPS:    641"))) << Ultima().toStdString();
    // The dataset already holds 0 while the table still has 2: the button changes the open record
    // alone, and btOk writes it.
    EXPECT_EQ(dm->Campo("FLGNFE"), QStringLiteral("0"));
    EXPECT_EQ(Venda("FLGNFE", "   641", "U"), QStringLiteral("2"));
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_EQ(Venda("FLGNFE", "   641", "U"), QStringLiteral("0"));
}

TEST_F(CorrecoesNota, LogAuthorisationsSellersAndLettersOfTheLoadedSale) {
    NV_REQUIRE_DB();
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    EXPECT_EQ(dm->qr_Log.RecordCount(), 2);
    Pagina(tela->gdLog->parentWidget());
    tela->gdLog->setFocus();
    // The memo shows the text of the current log row, so moving down one row must bring the second
    // record's message.
    QTest::keyClick(tela->gdLog, Qt::Key_Down);
    EXPECT_EQ(tela->reMsgLog->toPlainText(), QStringLiteral("Observação fiscal incluída."));
    EXPECT_EQ(dm->qr_Aut.RecordCount(), 1);
    EXPECT_EQ(dm->qr_Aut.FieldByName(QStringLiteral("APERES"))->AsString().trimmed(),
              QStringLiteral("SUPERVISOR"));
    EXPECT_EQ(dm->qr_Aut.FieldByName(QStringLiteral("DATAUT"))->AsDateTime(),
              QDateTime(QDate(2026, 11, 10), QTime(14, 18)));
    // a request released before its release time was kept shows when it was last saved
    Executa(QStringLiteral("UPDATE TT_AUT SET DATOPE = DATAUT + INTERVAL '1 minute', DATAUT = NULL"));
    // The dataset was filled before the update, so the invoice has to be loaded again for the new
    // date to appear.
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    EXPECT_EQ(dm->qr_Aut.FieldByName(QStringLiteral("DATAUT"))->AsDateTime(),
              QDateTime(QDate(2026, 11, 10), QTime(14, 19)));
    // without right 260 the sellers are shown, not changed
    EXPECT_EQ(dm->qrVendedores.RecordCount(), 1);
    EXPECT_FALSE(tela->btInsereGrade->isEnabled());

    // the invoice of DAV 330 took two of its lines: the DAV's authorisation once
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("630"));
    // Two of the invoice's lines lead to the same DAV, so a plain join by line would list its
    // authorisation twice.
    EXPECT_EQ(dm->qr_Aut.RecordCount(), 1);
    EXPECT_TRUE(
        dm->qr_Aut.FieldByName(QStringLiteral("COMAUT"))->AsString().startsWith(QStringLiteral("Preço")));

    // 701 counter 0 has no authorisation of its own (counter 1 has); its correction letter
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("701"));
    // The number is shared, and the scripted dialog picks the second row; this confirms that
    // counter 0 was loaded before its empty authorisation list is taken as a result.
    EXPECT_EQ(dm->Campo("CRO"), QStringLiteral("0"));
    EXPECT_EQ(dm->qr_Aut.RecordCount(), 0);
    ASSERT_TRUE(tela->tsCartaCorrecao->isEnabled());
    Pagina(tela->tsCartaCorrecao);
    EXPECT_EQ(tela->dbTEXTOC->toPlainText(), QStringLiteral("Correção do endereço de entrega."));
    EXPECT_EQ(dm->qrCartaConsulta.FieldByName(QStringLiteral("SEFAZ"))->AsString(), QStringLiteral("SEFAZ"));
    QTest::mouseClick(tela->btIncluiCarta, Qt::LeftButton);
    EXPECT_EQ(Ultima(), QStringLiteral("Opção disponível apenas no Norvel Rororaziza."));
    QTest::mouseClick(tela->btSalvarCarta, Qt::LeftButton);
    // This message ends without the full stop that the one for btIncluiCarta has; both are
    // compared whole, so the difference matters.
    EXPECT_EQ(Ultima(), QStringLiteral("Opção disponível apenas no Norvel Rororaziza"));
}

// The search is used twice on one loaded invoice, once left with Escape and once with a choice,
// and only then saved. A last load without the right checks that the button is disabled.
TEST_F(CorrecoesNotaIndicador, IndicatorSearchedByItsButtonCancelledOrChosenAndSaved) {
    NV_REQUIRE_DB();
    sessao.Permissoes[330] = true;
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    ASSERT_TRUE(tela->btIndicador->isEnabled()) << "right 331 and financial entries made";
    // the button opens the indicator search; what it does there is the step's to say
    RoteiroBusca(dialogos.script.OnModal);

    // left without a choice: no indicator, said so
    naBusca = [](TfrmAchaPar* b) { QTest::keyClick(b->edNomeInicia, Qt::Key_Escape); };
    QTest::mouseClick(tela->btIndicador, Qt::LeftButton);
    EXPECT_EQ(tituloBusca, QStringLiteral("Pesquisa Indicador"));
    EXPECT_EQ(Ultima(), QStringLiteral("Indicador não existe!"));
    EXPECT_TRUE(tela->ed_NomInd->text().isEmpty());

    // an indicator found by name and chosen with Enter: its key and name shown, kept by the save
    naBusca = [](TfrmAchaPar* b) {
        // The name is typed, F4 is pressed in the same box to search by it, and Enter goes to the
        // result grid, where it takes the current row.
        b->edNomeInicia->setFocus();
        QTest::keyClicks(b->edNomeInicia, QStringLiteral("PEDRO"));
        QTest::keyClick(b->edNomeInicia, Qt::Key_F4);
        QTest::keyClick(b->GridParceiros, Qt::Key_Return);
    };
    QTest::mouseClick(tela->btIndicador, Qt::LeftButton);
    EXPECT_EQ(tela->ed_IndFil->Value(), QStringLiteral("001"));
    // Codes are padded on the left to six places, so 608 is compared as "   608", and joined to
    // its branch it reads "001   608" in the last check.
    EXPECT_EQ(tela->cd_Indicador->text(), QStringLiteral("   608"));
    EXPECT_EQ(tela->ed_NomInd->text().trimmed(), QStringLiteral("PEDRO ALVES"));
    EXPECT_EQ(Venda("FILGUI||CODGUI", "   703"), QString()) << "written only by the save";
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_EQ(Ultima(),
              QStringLiteral("As comissões relacionadas a esta venda serão reabertas na tela de comissões!"));
    EXPECT_EQ(Venda("FILGUI||CODGUI", "   703"), QStringLiteral("001   608"));

    // without right 331 the search stays shut
    sessao.Permissoes[330] = false;
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    EXPECT_FALSE(tela->btIndicador->isEnabled());
}

namespace {

// A coupon ("CF") of 1.234,50 with two lines whose names run against their order, a line discount,
// and three instalments, the second cancelled.
class SegundaViaNota : public CorrecoesNota {
  protected:
    void SetUp() override {
        CorrecoesNota::SetUp();
        if (IsSkipped()) return;
        // The series comes first, then the sale, then its lines and instalments, which look the
        // sale up by its key and would insert no row without it. ON CONFLICT lets the test data
        // bring a CF series of its own.
        Executa(QStringLiteral(
            "INSERT INTO TD_SER (CODSER, DESSER, SERATI, SERORD, TITAVU, MODNOT, SERDOC, OBSLIN, "
            "OBSCOL) VALUES ('CF', 'CUPOM FISCAL', 'T', 'T', 'F', '2D', 'CF', 4, 60) ON CONFLICT "
            "DO NOTHING"));
        Executa(QStringLiteral("INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, CNT_RO, DATVEN, DATHOR, "
                               "NATURE, FILCLI, CODCLI, "
                               "FLGEST, VLRNOT, VLRLIQ, VLRTOT, DESCON, VLRFRE, FILUSU, CODUSU, FILVEN, "
                               "CODVEN, FILPGT, CODPGT, CODCTR, "
                               "FLGNFE, MODNOT, FINANC, CMSIND) VALUES ('001', '001', 'CF', '   950', '0', "
                               "TIMESTAMP '2026-12-08 10:00:00',"
                               " TIMESTAMP '2026-12-08 10:00:00', 1, '001', '    12', 'A', 1244.50, 1234.50, "
                               "1234.50, 0, 0, '001', '  2',"
                               " '001', '  2', '001', '  2', 1, '1', '2D', 'F', 0) ON CONFLICT DO NOTHING"));
        // The figures add up: 10 x 100.00 less 10.00 is 990.00 and 10 x 24.45 is 244.50, together
        // the 1234.50 of VLRTOT. Without the discount they make 1244.50, the VLRNOT. Change a line
        // and the sale above has to follow.
        Executa(QStringLiteral("INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, "
                               "QTDITE, VLRITE, QTDMOV, "
                               "VLRMOV, VLRDES, SITKIT, SITMOV, VEN_DATHOR) SELECT VEN.CODFIL, VEN.SEQUEN, "
                               "I.NUMITE, '001', I.CODMAT, "
                               "I.CODCOR, I.CODTAM, I.QTD, I.VLR, I.QTD, I.QTD * I.VLR, I.DES, '2', 'N', "
                               "VEN.DATHOR FROM (VALUES (1, "
                               "'  101', 1, 2, 10, 100.00, 10.00), (2, '  201', 0, 0, 10, 24.45, 0)) I "
                               "(NUMITE, CODMAT, CODCOR, CODTAM, "
                               "QTD, VLR, DES) JOIN TT_VEN VEN ON VEN.CODFIL = '001' AND VEN.SERNOT = 'CF' "
                               "AND VEN.NUMNOT = '   950'"));
        // SEQUEN is taken from the sale and not written as a number. The cancelled instalment has
        // 999.99, an amount no other row here uses, so finding it in the print can only mean that
        // the instalment was listed.
        Executa(QStringLiteral("INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, VLRPAR, VLRPGT, "
                               "FLGEST, TIPCOB, PORTAD) "
                               "SELECT VEN.CODFIL, VEN.SEQUEN, P.NUMPAR, ' 0', P.DATVEN, P.VLR, 0, P.FLGEST, "
                               "'P', 1 FROM (VALUES (1, "
                               "DATE '2027-01-08', 411.50, 'A'), (2, DATE '2027-02-08', 999.99, 'C'), (3, "
                               "DATE '2027-03-08', 411.50, "
                               "'A')) P (NUMPAR, DATVEN, VLR, FLGEST) JOIN TT_VEN VEN ON VEN.CODFIL = '001' "
                               "AND VEN.SERNOT = 'CF' AND "
                               "VEN.NUMNOT = '   950'"));
    }
    // Loads the coupon and saves it printing by the menu's item.
    QString Imprime(QAction*(TFrmConNot::*Item)) {
        // The item is passed as a pointer to member, so the action is taken from tela when it is
        // triggered. The coupon is loaded anew for each print, since a save clears the screen.
        Digita(QStringLiteral("1"), QStringLiteral("CF"), QStringLiteral("950"));
        (tela.get()->*Item)->trigger();
        // The printing ends before trigger returns, so impressoes is already the number of the
        // file just written.
        return TextoPDF(impressoes);
    }
};

} // namespace

TEST_F(SegundaViaNota, InstalmentsItemsByOrderCouponValuesAndAmountInWords) {
    NV_REQUIRE_DB();
    Abre();
    const QString padrao = Imprime(&TFrmConNot::MenuPadrao);
    // Checked before the text is read, so that a save refused without printing stops here with the
    // window's last message instead of failing on an empty text.
    ASSERT_EQ(impressoes, 1) << Ultima().toStdString();
    ASSERT_FALSE(padrao.isEmpty());
    if (padrao == QStringLiteral("<sem pdftotext>")) GTEST_SKIP() << "pdftotext is not installed";
    // simplified turns each run of blanks and line breaks into one blank, so columns set apart by
    // the layout can be matched as "01-0 08/01/2027 411,50".
    const QString texto = padrao.simplified();
    EXPECT_TRUE(texto.contains(QStringLiteral("2ª VIA")));
    // instalments as two digits; the cancelled one left out
    EXPECT_TRUE(texto.contains(QStringLiteral("01-0 08/01/2027 411,50"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("03-0 08/03/2027 411,50")));
    EXPECT_FALSE(texto.contains(QStringLiteral("999,99")));
    // a coupon keeps the line discount out of the unit price and the total
    EXPECT_TRUE(texto.contains(QStringLiteral("100,00 1,01 1.000,00"))) << texto.toStdString();
    // by item: the paint before the roller
    EXPECT_LT(texto.indexOf(QStringLiteral("TINTA ACRÍLICA")), texto.indexOf(QStringLiteral("ROLO DE")));
    // The words spell 1.234,50, the value after the line discount, and not the 1.244,50 held in
    // VLRNOT.
    EXPECT_TRUE(texto.contains(QStringLiteral("MIL DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA CENTAVOS")))
        << texto.toStdString();

    // by name: the roller first
    const QString alfabetica = Imprime(&TFrmConNot::MenuAlfabetica).simplified();
    EXPECT_EQ(impressoes, 2);
    // ROLO comes before TINTA in the alphabet although the paint is item 1, so the reversed order
    // can come only from sorting by name.
    EXPECT_GT(alfabetica.indexOf(QStringLiteral("TINTA ACRÍLICA")),
              alfabetica.indexOf(QStringLiteral("ROLO DE")))
        << alfabetica.toStdString();
}

namespace {

// Another workstation's invoice maintenance, through its data module on a connection of its own.
struct TOutraEstacao {
    explicit TOutraEstacao(const TestDatabase& Banco) {
        // The connection is configured from the same test database and opened before the data
        // module is built on it.
        Banco.Configure(conexao);
        conexao.Connect();
        dm = std::make_unique<TDmConsultaNota>(&conexao);
    }
    // Opens the invoice of branch 001, printer 000, series 1 and counter 0.
    void Abre(const char* Nota) {
        ASSERT_TRUE(dm->AbreVenda(QStringLiteral("001"), QStringLiteral("000"), QStringLiteral("1"),
                                  QString::fromUtf8(Nota), 0));
        // The header goes into edit state here, so Poe can assign fields straight after Abre.
        dm->Venda.Edit();
    }
    void Poe(const char* Campo, const QString& Valor) {
        // Changes the open record alone; nothing reaches the table until GravaCorrecoes is called.
        dm->Venda.FieldByName(QLatin1String(Campo))->SetAsString(Valor);
    }
    // Declared before dm on purpose: members are destroyed in reverse order, so the data module
    // goes first and does not outlive the connection it points to.
    TCustomConnection conexao{QStringLiteral("Outra")};
    std::unique_ptr<TDmConsultaNota> dm;
};

using CorrecoesNotaConcorrentes = CorrecoesNota;
using CorrecoesNotaDireitos = CorrecoesNota;

} // namespace

// Each side in turn saves over a reading that the other has made stale, and must be refused. What
// counts is the order: both read, the other writes, this window fails, reloads and writes, and
// then the other fails.
TEST_F(CorrecoesNotaConcorrentes, TheSecondWorkstationIsToldAndReloadsTheFirstsCorrectionKept) {
    NV_REQUIRE_DB();
    TOutraEstacao outra(*database_);
    // both open the invoice; the other saves its note first
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    // The other station must open the sale before either side saves; otherwise its reading would
    // be current and the conflict would not arise.
    outra.Abre("   703");
    outra.Poe("OBSERV", QStringLiteral("Nota da outra estação."));
    outra.dm->GravaCorrecoes(false);
    EXPECT_EQ(Venda("OBSERV", "   703"), QStringLiteral("Nota da outra estação."));

    // this window's note over the invoice as it read it: told, nothing written, loaded again
    EscreveNota(tela->rtObs, QStringLiteral("Nota desta estacao."));
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_TRUE(Ultima().startsWith(
        QStringLiteral("Esta nota foi alterada em outra estação depois de aberta nesta e não foi gravada.")))
        << Ultima().toStdString();
    EXPECT_EQ(Venda("OBSERV", "   703"), QStringLiteral("Nota da outra estação."));
    ASSERT_TRUE(tela->Carregada());
    // The reload replaces the text typed here with the other station's note, so the user corrects
    // again on top of what is really stored.
    EXPECT_EQ(tela->rtObs->toPlainText(), QStringLiteral("Nota da outra estação."));

    // corrected again over what it now shows: saved, the first's note kept in it
    EscreveNota(tela->rtObs, QStringLiteral(" Conferido."));
    const size_t antes = dialogos.script.Messages.size();
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_EQ(dialogos.script.Messages.size(), antes) << Ultima().toStdString();
    EXPECT_EQ(Venda("OBSERV", "   703"), QStringLiteral("Nota da outra estação. Conferido."));

    // and the other, still on its reading of before, is refused in turn
    const QString fiscal = Venda("OBSFIS", "   703");
    // Edit is called without a new Abre, so the dataset still rests on the reading made before
    // this window's save.
    outra.dm->Venda.Edit();
    outra.Poe("OBSFIS", QStringLiteral("Tarde demais."));
    EXPECT_THROW(outra.dm->GravaCorrecoes(false), ENotaAlterada);
    EXPECT_EQ(Venda("OBSFIS", "   703"), fiscal);
    // A refusal that left the transaction open would keep its locks and carry over into the next
    // save on this connection.
    EXPECT_FALSE(outra.conexao.InTransaction());
}

// A current-account entry of the invoice corrected on screen and removed by another workstation
// before the save: the save is told as an invoice changed elsewhere (not as the program's error
// dialog on the entry's update), nothing of it is written, and the invoice is loaded again.
TEST_F(CorrecoesNotaConcorrentes, AnEntryRemovedElsewhereBeforeTheSaveIsToldAsAChangedInvoice) {
    NV_REQUIRE_DB();
    sessao.Permissoes[196] = true;
    Abre();
    TErrosBancoPrograma erros{&dm->Venda, &dm->qrLanca, &dm->qrVendedores, &dm->qrDin_Itens};
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("701"));
    // Read before anything is changed and compared after the failed save, as a sign that the
    // sale's row was not rewritten.
    const QString assinatura = Venda("SIGNAT", "   701");
    CorrigeEntradaDaParcelaAberta(QStringLiteral("120,50"));

    TOutraEstacao outra(*database_);
    // ExecSQL returns the number of rows deleted; 1 proves that the entry was there to remove, so
    // the conflict is real.
    ASSERT_EQ(outra.conexao.ExecSQL("DELETE FROM TT_MCC WHERE COMPLE = 'Parcela 2 da nota 701'"), 1);
    // Cleared so that the loop below looks at the messages of this save and at no earlier ones.
    dialogos.script.Messages.clear();
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    for (const auto& m : dialogos.script.Messages)
        EXPECT_FALSE(m.text.contains(QStringLiteral("Falha na atualização"))) << m.text.toStdString();
    EXPECT_TRUE(Ultima().startsWith(
        QStringLiteral("Esta nota foi alterada em outra estação depois de aberta nesta e não foi gravada.")))
        << Ultima().toStdString();
    EXPECT_EQ(Venda("SIGNAT", "   701"), assinatura) << "nothing of the save is kept";
    EXPECT_TRUE(tela->Carregada());
}

// The data module is called directly, without the window, so the refusal is shown to come from
// GravaCorrecoes itself and not from a disabled control.
TEST_F(CorrecoesNotaDireitos, CustomerAndSellersAreWrittenOnlyWithTheirRights) {
    NV_REQUIRE_DB();
    TOutraEstacao estacao(*database_);
    // direito is the right's number as the message shows it, coluna an SQL expression handed to
    // Venda, and gravado the value expected once Valor has trimmed it, hence "3" for the code "
    // 3".
    struct TCaso {
        const char* mudanca;
        std::function<void()> muda;
        int direito;
        const char* coluna;
        const char* gravado;
    };
    // The edits hold estacao by reference and run later in the loop, so it must be declared before
    // the table. COALESCE turns a missing main seller into a dash, which keeps it apart from a
    // sale that was not found.
    const std::vector<TCaso> casos{
        {"customer", [&] { estacao.Poe("CODCLI", QStringLiteral("    12")); }, 195, "CODCLI", "12"},
        {"seller", [&] { estacao.Poe("CODVEN", QStringLiteral("  3")); }, 260, "CODVEN", "3"},
        {"main seller", [&] { estacao.Poe("CODVDP", QStringLiteral("  3")); }, 260, "COALESCE(CODVDP, '-')",
         "3"},
        {"line seller",
         [&] {
             // The items must be open before a line can be edited, and Post settles the line in
             // the dataset; the write to the table is still left to GravaCorrecoes.
             estacao.dm->AbreItens(TExibeKit::Itens);
             TDataSet& i = estacao.dm->qrDin_Itens;
             i.Edit();
             i.FieldByName(QStringLiteral("CODVDD"))->SetAsString(QStringLiteral("  3"));
             i.Post();
         },
         260,
         "(SELECT STRING_AGG(TRIM(CODVDD), ',') FROM TT_IVE IVE WHERE IVE.CODFIL = TT_VEN.CODFIL AND "
         "IVE.SEQUEN"
         " = TT_VEN.SEQUEN AND IVE.NUMITE = 1)",
         "3"},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.mudanca);
        // Read afresh for each case, because the cases share one sale and the ones before have
        // already written their changes to it.
        const QString antes = Venda(c.coluna, "   703");
        // without the right: refused before anything is written
        sessao.Permissoes = {};
        estacao.Abre("   703");
        c.muda();
        // Caught by hand instead of with EXPECT_THROW, because the number in the message is
        // checked too. Reaching ADD_FAILURE means that the save went through.
        try {
            estacao.dm->GravaCorrecoes(false);
            ADD_FAILURE() << "saved without the right";
        } catch (const ECorrecaoRecusada& e) {
            EXPECT_TRUE(e.Message.startsWith(QStringLiteral("Usuário sem permissão %1 - ").arg(c.direito)))
                << e.Message.toStdString();
        }
        EXPECT_EQ(Venda(c.coluna, "   703"), antes);
        // with it: written
        sessao.Permissoes[size_t(c.direito - 1)] = true;
        // Opened again so that the change starts from the stored sale and not from the record left
        // behind by the refusal.
        estacao.Abre("   703");
        c.muda();
        estacao.dm->GravaCorrecoes(false);
        EXPECT_EQ(Venda(c.coluna, "   703"), QLatin1String(c.gravado));
    }
}

TEST_F(CorrecoesNota, HeaderAmountsFormattedAndEachAuthorisationDated) {
    NV_REQUIRE_DB();
    // an authorisation released on the DAV window keeps its time as it stores it
    Executa(QStringLiteral(
        "INSERT INTO TT_AUT (CODFIL, SEQVEN, TIPAUT, COMPLE, MODULO, FLGEST, FILUSU, CODUSU, DATOPE)"
        " SELECT CODFIL, SEQUEN, 12, 'Liberada no DAV.', 'NF', 'A', '001', '  3', TIMESTAMP '2026-12-01 "
        "09:05:00'"
        "   FROM TT_VEN WHERE CODFIL = '001' AND NUMNOT = '   703' AND CNT_RO = '0' AND SERNOT = '1'"));
    Abre();
    Digita(QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("703"));
    // The boxes are compared as text, so the decimal comma, the two places and the sign all count.
    // The two discounts agree with each other: 15,00 is 2,50 per cent of 600,00.
    const std::vector<std::pair<TDBEdit*, const char*>> valores{
        {tela->DBVLRNOT, "600,00"}, {tela->DBDESCONTO_PER, "-2,50"}, {tela->DBDESCONTO_VAL, "-15,00"},
        {tela->DBVLRLIQ, "600,00"}, {tela->DBBASUBS1, "0,00"},       {tela->DBSUBSTT1, "0,00"},
        {tela->DBVLRFRE1, "15,00"}};
    for (const auto& [caixa, texto] : valores)
        EXPECT_EQ(caixa->text(), QLatin1String(texto)) << caixa->objectName().toStdString();
    // page 8: every authorisation with its date
    Pagina(tela->gd_Aut);
    // The grid's model is read instead of the dataset, so the test sees the dates formatted as the
    // user does.
    QAbstractItemModel* m = tela->gd_Aut->model();
    const int data = tela->gd_Aut->ColumnIndex(QStringLiteral("DATAUT"));
    const int texto = tela->gd_Aut->ColumnIndex(QStringLiteral("COMAUT"));
    QStringList linhas;
    for (int r = 0; r < m->rowCount(); ++r)
        linhas << m->index(r, data).data().toString() + QStringLiteral(" ") +
                      m->index(r, texto).data().toString();
    // The whole list is compared at once, which also fixes the number of rows and their order.
    EXPECT_EQ(linhas, (QStringList{"10/11/2026 14:18:00 Desconto acima do limite do vendedor.",
                                   "01/12/2026 09:05:00 Liberada no DAV."}));
}

#pragma once
// "Relação de e-mails para envio": the recipients, subject and body of a report sent by e-mail.
// The confirmation stores the report's PDF in the server file archive and queues one message
// per recipient (TT_MAI) with the PDF as its attachment (TT_ANX), all or nothing.

#include "shell/nvdreeml.h"
#include "platform/Formulario.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTextEdit;
class TwwDBGrid;
struct TReportEmail;

class TfrmRelacaoEmails : public TFormulario<QDialog> {
    Q_OBJECT
  public:
    explicit TfrmRelacaoEmails(TdmRelacaoEmails* dm, QWidget* parent = nullptr);
    ~TfrmRelacaoEmails() override;

    // Shows the dialog for the partner and the report form; true when the messages were queued.
    // ArquivoPdf: the report written as PDF (blank: "Relatorio.pdf" in the private temporary
    // folder); it is deleted when the dialog closes.
    bool Executa(const QString& FILCLI, const QString& CODCLI, const QString& NomeForm,
                 const QString& ArquivoPdf = QString());
    // The confirmation: checks, archives the PDF and queues the messages in one transaction.
    // False with the dialog still open when a check fails; on a failure while writing, nothing
    // stays (no row, no archived file), the error is shown and the dialog closes rejected.
    bool GravaEmail();

    // Recipient rows.
    void IncluiClick();
    void ExcluiClick();

    QString FILCLI, CODCLI, NomeFormRelatorio, ArquivoRelatorio;
    QString CaminhoArquivado; // the archived file of the last confirmation (relative to the root)

    QLineEdit* edAssunto;
    QTextEdit* meCorpo;
    TwwDBGrid* dgRelEmail;
    QPushButton* btInclui;
    QPushButton* btExclui;
    QPushButton* btOK;
    QPushButton* btCancelar;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool TeclaAtalho(QKeyEvent* e);
    void Mostra();
    TdmRelacaoEmails* dm_;
};

extern TfrmRelacaoEmails* frmRelacaoEmails;

// Hands the report window's "&Enviar" to the e-mail queue (called once at start-up).
void RegistraFilaEmails();
// What "&Enviar" runs: the process-wide dialog (created on first use) for the report's PDF.
bool EnviaRelatorioPorEmail(const TReportEmail& email);

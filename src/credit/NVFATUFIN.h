#pragma once
// "Atualização Financeira": runs the server's financial processing. It creates the pending card
// records, checks that every branch has the accounts the processing needs, rebuilds the entries
// of every document waiting in the queue, and lists the server's diagnostics of operations it
// could not process. An unattended run (Automatico) shows a compact dialog, runs when shown and
// closes itself half a second after a clean end; any other end opens the full dialog.

#include "credit/NVDATUFIN.h"
#include "platform/Timer.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TwwDBGrid;

class TfrmAtualizaFinanc : public TFormulario<QDialog> {
    Q_OBJECT
  public:
    // Dm: the data module (null: the process-wide one, else one of its own on the main window's
    // database).
    explicit TfrmAtualizaFinanc(TdmAtualizaFinanc* Dm = nullptr, QWidget* parent = nullptr);
    ~TfrmAtualizaFinanc() override;

    TdmAtualizaFinanc& Dm() const { return *dm_; }

    // The caller asks for an unattended run before showing the dialog.
    bool Automatico = false;

    bool VerificaContas() { return dm_->VerificaContas(); }
    bool VerificaTesouraria() { return dm_->VerificaTesouraria(); }
    int QuantidadePendentes() { return dm_->QuantidadePendentes(); }
    // The run: card records, checks, the queue, the diagnostics.
    void ExecutaAtualizacao();
    // The state the last run ended in: A (not run), S, E, T, C, or O (another workstation's run
    // held the whole queue: nothing booked here).
    QChar Estado() const { return estado_; }

    QWidget* pn_Mensagem;
    QLabel* im_Status;
    QPlainTextEdit* mm_Mensagem;
    TwwDBGrid* gd_Diag;
    QWidget* pn_Bottom;
    QPushButton *bt_Atualizar, *bt_Sair;
    TTimer tmrFecha;

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

  private:
    void MostraStatus(QChar Estado, const QStringList& Linhas = {});
    void AtualizaControles(QChar Estado);
    void AjustaTamanho(QChar Tamanho);
    void Repinta();
    void Termina(QChar Estado);
    std::unique_ptr<TdmAtualizaFinanc> proprio_;
    TdmAtualizaFinanc* dm_;
    QChar estado_ = QLatin1Char('A');
};

extern TfrmAtualizaFinanc* frmAtualizaFinanc;

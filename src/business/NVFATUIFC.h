#pragma once
// "Atualizando Simulação de Compra": works off the supplier-tax queue (TM_IFC) and rewrites the
// calculated supplier taxes (TT_IFC) through the tax calculation service, in one transaction.

#include "business/NVUAtualizaIFC.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <utility>
#include <vector>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TdmAtualizaIFC;

class TfrmAtualizaIFC : public TFormulario<QDialog> {
  public:
    // Null data module: the one created at program start.
    explicit TfrmAtualizaIFC(QWidget* owner = nullptr, TdmAtualizaIFC* dm = nullptr);
    ~TfrmAtualizaIFC() override;

    // Run at once when shown and close by itself.
    bool Automatico = false;
    // True only while the error status is shown.
    bool PodeRecalcular = false;

    // Distinct new queue entries; 0 while the purchase simulation is off.
    int PendentesIFC();
    void Processa();
    // True while a run is in progress.
    bool Executando() const { return FExecutando; }

    // The statements of the last run (empty once the form has closed).
    const TListaComandosIFC* ListaUpdates() const {
        return FAtualizacao ? &FAtualizacao->ListaUpdates : nullptr;
    }
    const TListaComandosIFC* ListaInserts() const {
        return FAtualizacao ? &FAtualizacao->ListaInserts : nullptr;
    }
    const TListaComandosIFC* ListaDeletes() const {
        return FAtualizacao ? &FAtualizacao->ListaDeletes : nullptr;
    }
    const QStringList* ListaChaves() const { return FAtualizacao ? &FAtualizacao->ListaChaves : nullptr; }
    // The status letters shown, in order.
    QString HistoricoStatus;

    QFrame* pn_ProgressBar;
    QProgressBar* ProgressBar;
    QFrame* pn_Geral;
    QFrame* pn_Mensagem;
    QLabel* im_Status;
    QPlainTextEdit* mm_Mensagem;
    QPlainTextEdit* mm_Log;

    void MostraStatus(QChar letra);
    void AjustaLayout(QChar letra);

  protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    // True when the key was handled.
    bool FormKeyDown(int tecla);
    void FormClose();

    void AtualizaTela();
    void PedeFechamento();

    std::unique_ptr<TdmAtualizaIFC> FDmProprio; // when no data module was created at start
    TdmAtualizaIFC* dm;
    std::unique_ptr<TAtualizacaoIFC> FAtualizacao; // the run's rules and statements
    bool FExecutando = false;
    bool FFechamentoPedido = false;
    bool FAtivado = false;
};

#pragma once
// "Autorização Remota": the small window in which the seller waits, after saving, for a
// supervisor working elsewhere to approve or refuse the document (TAutorizacaoRemota holds the
// rules: the time shown, the approval read every five seconds).

#include "order/NVUAutorizacaoRemota.h"
#include "platform/Formulario.h"

#include <QDialog>

class QLabel;
class QToolButton;

class TfrmAutorizacaoRemota : public TFormulario<QDialog> {
  public:
    explicit TfrmAutorizacaoRemota(TCustomConnection* Db, QWidget* parent = nullptr);
    ~TfrmAutorizacaoRemota() override;

    QLabel* lb_Mensagem;
    QLabel* lb_Tempo;
    QToolButton* bt_Cancelar;
    TAutorizacaoRemota Espera;

    // Shows the window modally for the document; the result is mrOk or mrCancel.
    int Aguarda(const QString& Filial, const QString& TipoPedido, const QString& NumeroPedido);

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

#pragma once
// "Sistema Tintométrico": the status window of the tint-dispensing queue. While the paints are
// sent it shows "Enviando tintas para fila de dispensa" (non-modal, buttons disabled); after a
// failure it shows the reason with the service's login link and lets the user try again
// ("&Atualizar") or give up ("&Cancelar", Esc).

#include "order/NVUFilaDispensa.h"
#include "platform/Formulario.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QWidget;

class TfrmConsultaVantisWeb : public TFormulario<QDialog>, public IStatusDispensa {
  public:
    explicit TfrmConsultaVantisWeb(QWidget* parent = nullptr);

    QWidget* pnMensagemEnvio;
    QWidget* pnMensagemErro;
    QLabel* lbMensagemErro;
    QLabel* lLinkVantisWeb;
    QPushButton* btCancelar;
    QPushButton* btAtualizar;

    // Stores the address; the link shows only for an address that is not blank.
    void DefineLink(const QString& Endereco);
    QString Link() const { return link_; }

    void MostraEnviando(const QString& Link) override;
    // Modal; mrRetry for "&Atualizar", mrCancel otherwise.
    int MostraErro(const QString& Texto, const QString& Link) override;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void Estado(bool Erro);
    QString link_;
};

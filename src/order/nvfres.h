#pragma once
// The dialog "Verificação de Restrições": the customer's external code typed or swiped, checked
// and imported by TVerificaRestricao; OK hands the accepted customer to the new document
// (ClienteVerificado()). It lives only for one new document.

#include "order/NVUVerificaRestricao.h"
#include "platform/Formulario.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

class Tfrmres : public TFormulario<QDialog> {
  public:
    Tfrmres(TCustomConnection* Db, const QString& Filial, QWidget* parent = nullptr);

    TVerificaRestricao& Regras() { return regras_; }
    // OK ("    O&K", F12, Enter): closes with OK when the customer is accepted.
    void Ok();

    QLineEdit* mksequen; // the external code
    QLineEdit* edNome;   // the name of the partner with that code
    QPushButton *btnCancelar, *btnOk;

  protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    void keyPressEvent(QKeyEvent* Evento) override;

  private:
    TVerificaRestricao regras_;
};

// Runs the dialog for a new document of the branch; true when it ended with OK (the customer is
// in ClienteVerificado()).
bool ExecutaVerificacaoRestricoes(TCustomConnection* Db, const QString& Filial,
                                  std::function<bool(int Permissao)> Autoriza,
                                  std::function<void(const QString&, const QString&)> CompletaCadastro);

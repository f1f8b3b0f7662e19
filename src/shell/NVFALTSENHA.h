#pragma once
// The password-change screen "Alteração de Senha": after a login whose password must or should
// be changed, and on request from the menu. The master user may change any user's password,
// every other user only his own.

#include "shell/NVDALTSENHA.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TMapListCombo;

// The login name whose password the screen changes, and whether a forced change was confirmed.
extern QString ApelidoAlteracao;
extern bool SenhaForcada;

class TfrmAlterarSenha : public TFormulario<QDialog> {
  public:
    explicit TfrmAlterarSenha(QWidget* owner = nullptr);
    // True when the screen is to be shown for this password: forced for an insecure, expired
    // or old-style password, offered (with a question) when it expires within a week.
    bool AbreAlterarSenha(const QString& SenhaAJulgar);

    TdmAlterarSenha dm; // its statements, on dmGeral->Db
    TUniQuery& qr_Usuario = dm.qr_Usuario;

    QGroupBox* gb_Norvel;
    TMapListCombo* cb_Usuario;
    QLineEdit* ed_SenhaAntiga;
    QLineEdit* ed_SenhaNova;
    QLineEdit* ed_ConfirmaSenha;
    QWidget* pn_Botoes;
    QPushButton* bt_Cancela;
    QPushButton* bt_Ok;
    QGroupBox* gb_Motivo;
    QLabel* lb_Motivo;
    QLabel* pn_CapsLock;

    void FormShow();
    void bt_OkClick();
    void bt_CancelaClick();
    void VerificaCapsLock();

    // Whether Caps Lock is on; the platform has no portable way to ask, so it reads false
    // unless the desktop integration sets it.
    static inline std::function<bool()> EstadoCapsLock;

  protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void AbreUsuario(const QString& Apelido);
};

#pragma once
// The password-change screen shown after a login whose password must or should be changed.

#include <QDialog>

class TfrmAlterarSenha : public QDialog {
  public:
    explicit TfrmAlterarSenha(QWidget* owner = nullptr);
    // True when the screen is to be shown for this password.
    bool AbreAlterarSenha(const QString& SenhaAJulgar);
};

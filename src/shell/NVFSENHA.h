#pragma once
// The login dialog: system user and password, branch, database user and password, server or
// alias; its OK runs the login, which fills the session and sets LoginEfetuado.

#include <QDialog>

class TfrmSenha : public QDialog {
  public:
    explicit TfrmSenha(QWidget* owner = nullptr);
};

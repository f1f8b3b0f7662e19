#include "shell/NVFSENHA.h"

TfrmSenha::TfrmSenha(QWidget* owner) : QDialog(owner) { setObjectName(QStringLiteral("frmSenha")); }

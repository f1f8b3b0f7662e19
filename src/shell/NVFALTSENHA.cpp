#include "shell/NVFALTSENHA.h"

TfrmAlterarSenha::TfrmAlterarSenha(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAlterarSenha"));
}

bool TfrmAlterarSenha::AbreAlterarSenha(const QString&) { return false; }

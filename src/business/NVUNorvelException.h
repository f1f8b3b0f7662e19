#pragma once
// Business exception: a condition the user must correct, with a numeric code.

#include "platform/SysUtils.h"

class TNorvelException : public Exception {
  public:
    explicit TNorvelException(const QString& mensagem) : Exception(mensagem), Mensagem(mensagem) {}

    QString Mensagem;
    int Codigo = 400;
};

#pragma once
// Queries made in code get the program's standard options here.

#include "platform/Query.h"

class QObject;

class TFuncoesUniDAC {
  public:
    TFuncoesUniDAC() = delete;
    // A new query on the connection with the standard options; the caller owns it.
    static std::unique_ptr<TUniQuery> CriaQuery(TUniConnection* conexao);
    static bool EhOracle(const TCustomConnection* conexao);
    static bool EhPostgreSQL(const TCustomConnection* conexao);
};

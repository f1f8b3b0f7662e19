#pragma once
// Data of the password-change screen: the password columns of one login name and the server's
// date, on the connection given.

#include "platform/Query.h"

#include <QDateTime>

class TdmAlterarSenha {
  public:
    // The queries run on Db (null: none until SetConexao).
    explicit TdmAlterarSenha(TCustomConnection* Db = nullptr);
    TdmAlterarSenha(const TdmAlterarSenha&) = delete;
    TdmAlterarSenha& operator=(const TdmAlterarSenha&) = delete;

    void SetConexao(TCustomConnection* Db);

    // CODUSU, FILUSU, APEUSU, SENHA1, SENHA2, CSENHA, VALSEN, NIVUSU of the login name.
    TUniQuery qr_Usuario;
    void AbreUsuario(const QString& Apelido);
    // Today on the server's clock (midnight).
    QDateTime DataHoje();

  private:
    TCustomConnection* conexao_;
};

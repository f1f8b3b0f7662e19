#pragma once
// Access registration: every connection opened for a user session gets a signed row in TT_UID
// and the session's temporary table TMP_UID; rows of sessions the server no longer knows are
// closed. Also the maintenance-mode check and the SQL-trace switch of the login.

#include "platform/Query.h"

#include <cstdint>

// The installed signing module is older than the installation requires.
class EDLLError : public Exception {
  public:
    using Exception::Exception;
};

// Registers the connection: the UniDAC connection when UniDAC is true, else the SQLDirect
// database when given, else the BDE session's first database. TipoBanco 5 means the current
// kind. The caller owns the transaction. Raises EDLLError when the signing module's version
// does not satisfy TT_IDF.VERSEG, Exception when the row cannot be signed; database errors
// reach the caller unchanged.
void RegistraAcesso(const QString& UsuarioWindows, const QString& NomeComputador, const QString& Versao,
                    TSDDatabase* BancoSQLDirect, std::uint8_t ASSINS, bool UniDAC, std::uint8_t TipoBanco,
                    TUniConnection* ConexaoUniDAC, const QString& NomeSistema);
// Writes the login name into TMP_UID of the connection chosen as above, in a transaction of its
// own when none is open; raises Exception (after logging it) on failure.
void SetUsuarioTmpUID(const QString& Usuario, TUniConnection* ConexaoUniDAC, bool UniDAC,
                      TSDDatabase* BancoSQLDirect);
// Reads the session's temporary table on the connection: raises when the session lost it (the
// server closed the session or the table is gone).
void VerificaTabelaSessao(TCustomConnection* Conexao);
// The signing module's version against the minimum the installation requires (TT_IDF.VERSEG);
// raises EDLLError (after logging it) when it does not satisfy it.
void ConfereVersaoSeguranca(const QString& VERSEG, const QString& VersaoModulo);
// True when the system must not be entered (maintenance, or the check itself failed).
bool VerificaManutencao();
// Turns on the server's SQL trace when "ALTERSYS.TXT" lies in the executable's folder.
void AtivaTraceSQL();

#pragma once
// The rules of the authorisation screen that need no window and no database: which requests a
// supervisor's rights release, whether a typed user may act as supervisor, and whether a typed
// password matches a user's stored digests.

#include "order/nvdautorizacao.h"

#include <QList>

namespace RegrasAutorizacao {

// The request codes whose release needs permission 213 (plan conditions).
bool CodigoDoPlano(int TIPAUT);
// The request codes about a discount (the supervisor's SUPMAX limits them).
bool CodigoDeDesconto(int TIPAUT);
// A discount request of rate TAXDES (negative for a discount) is within a maximum discount
// SUPMAX: SUPMAX 0 has no limit.
bool DescontoNoLimite(double SUPMAX, double TAXDES);
// Whether the rights of Supervisor (Mestre: the master user) release a request of code TIPAUT
// and rate TAXDES while the approval box shows Aprova. NoLimite receives DescontoNoLimite for a
// discount request and is left alone for any other.
bool Libera(const TUsuarioAutorizacao& Supervisor, bool Mestre, int TIPAUT, double TAXDES,
            const QString& Aprova, bool& NoLimite);
// A user may act as supervisor: the master user, permission 25, or permission 169 while every
// request is of a code that 169 covers (an empty list qualifies).
bool AceitaSupervisor(const TUsuarioAutorizacao& Usuario, bool Mestre, const QList<int>& Codigos);
// The trimmed password matches the user's digest: the MD5 of CSENHA when he has one, otherwise
// both older digests SENHA1 and SENHA2.
bool SenhaConfere(const TUsuarioAutorizacao& Usuario, const QString& Senha);

} // namespace RegrasAutorizacao

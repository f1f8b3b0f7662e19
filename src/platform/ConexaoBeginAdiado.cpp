// The delayed BEGIN. StartTransaction opens the transaction here only: it keeps the BEGIN
// (beginAdiado_) until the first statement of the transaction goes to the server, which takes it
// in the same round trip (or EnviaBeginAdiado sends it alone). It lets go of it when that
// statement is sent, or when the transaction ends with nothing sent (a commit or rollback then
// sends nothing at all). The monitor is shown the BEGIN once, before the first statement.

#include "platform/ConexaoPg.h"

using namespace conexao_pg;

// The transaction's BEGIN shown to the monitor once, before the first statement that goes with it.
void TCustomConnection::RastreiaBegin() {
    if (!beginAdiado_ || beginRastreado_) return;
    beginRastreado_ = true;
    RastreiaEnvio(*this, QStringLiteral("BEGIN"));
}

void TCustomConnection::EnviaBeginAdiado() {
    if (!beginAdiado_) return;
    RastreiaBegin();
    beginAdiado_ = false;
    ++estatisticas_.Instrucoes;
    ++estatisticas_.IdasEVoltas;
    PGresult* r = PQexec(conn_, "BEGIN");
    if (PQresultStatus(r) != PGRES_COMMAND_OK) RaiseError(r, QStringLiteral("BEGIN"));
    PQclear(r);
}

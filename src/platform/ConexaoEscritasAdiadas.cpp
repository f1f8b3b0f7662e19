// Held writes. While a transaction is open and writes are held (AdiaEscritas, TEscritasAdiadas),
// Escreve keeps each write whose result nobody reads at once (fila_) instead of sending it. It lets
// go of them, all in one round trip, before the next statement, savepoint or commit
// (EnviaEscritas: each write's check gets its rows, the first failure is raised), and drops them
// on a rollback.

#include "platform/ConexaoPg.h"

using namespace conexao_pg;

void TCustomConnection::AdiaEscritas(bool Adia) {
    adia_ = std::max(0, adia_ + (Adia ? 1 : -1));
}

void TCustomConnection::Escreve(const QString& sql, const std::vector<const TParam*>& params,
                                const std::function<void(int)>& Confere, const QString& Contexto) {
    if (!EscritasAdiadas()) {
        int linhas = 0;
        try {
            linhas = Execute(sql, params)->RowsAffected();
        } catch (EDatabaseError& e) {
            if (!Contexto.isEmpty()) e.SetMessage(Contexto + e.Message);
            throw;
        }
        if (Confere) Confere(linhas);
        return;
    }
    Prepara();
    EsqueceAntecipadas();
    fila_.push_back({sql, Converte(params), Confere, Contexto});
    RastreiaBegin();
    RastreiaEnvio(*this, sql, &fila_.back().valores);
    // a long run of writes goes in parts, so that neither side waits on a full buffer
    if (fila_.size() >= 256) EnviaEscritas();
}

void TCustomConnection::EnviaEscritas() {
    if (fila_.empty()) return;
    std::vector<TEscrita> fila;
    fila.swap(fila_);
    Prepara();
    std::vector<TEnvio> envios(fila.size());
    for (size_t k = 0; k < fila.size(); ++k) {
        envios[k].sql = &fila[k].sql;
        envios[k].valores = &fila[k].valores;
        EscolhePreparo(envios[k]);
    }
    // one transaction: after the first failure the server refuses the rest, which report nothing
    std::exception_ptr erro;
    const auto guarda = [&](const QString& contexto, auto&& passo) {
        try {
            passo();
        } catch (EDatabaseError& e) {
            if (!contexto.isEmpty()) e.SetMessage(contexto + e.Message);
            if (!erro) erro = std::current_exception();
        } catch (...) {
            if (!erro) erro = std::current_exception();
        }
    };
    Pipeline(envios, false, [&](size_t k, PGresult* r) {
        const TEscrita& e = fila[k];
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
            const int linhas = QByteArray(PQcmdTuples(r)).toInt();
            PQclear(r);
            if (!erro && e.confere) guarda(e.contexto, [&] { e.confere(linhas); });
        } else if (st == PGRES_PIPELINE_ABORTED) {
            PQclear(r);
        } else {
            if (!envios[k].nome.isEmpty() && qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "0A000") == 0)
                cache_->Descarta(envios[k].chave);
            guarda(e.contexto, [&] { RaiseError(r, e.sql); });
        }
    });
    if (erro) std::rethrow_exception(erro);
}

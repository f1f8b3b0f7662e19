// The warm-up. Aquece keeps a queue of reads (TAquecimento) to prepare and run while the program
// is idle and no transaction is open, one in flight at a time, their answers read as they come; the
// statements it prepares stay in the connection's prepared statements for their later use. It lets
// go of each one once answered; any other use of the connection first waits for the one in flight
// (Prepara); what is still queued is dropped once a transaction is open (the session is at work),
// and everything when the connection is made anew. TerminaAquecimento waits for the whole queue.

#include "platform/ConexaoPg.h"

using namespace conexao_pg;

void TCustomConnection::Aquece(const std::vector<TInstrucao>& Instrucoes) {
    if (!Connected() || inTx_) return;
    if (!cache_->aquecimento) cache_->aquecimento = std::make_unique<TAquecimento>();
    for (const TInstrucao& i : Instrucoes) {
        TAquecimento::TPasso p;
        p.sql = i.Sql;
        p.valores = Converte(i.Valores);
        p.chave = ChavePreparo(p.sql, p.valores.types);
        if (SoLeitura(p.sql) && !cache_->preparadas.contains(p.chave))
            cache_->aquecimento->fila.push_back(std::move(p));
    }
    EnviaAquecimento();
}

bool TCustomConnection::Aquecendo() const {
    return cache_->aquecimento && (cache_->aquecimento->emVoo || !cache_->aquecimento->fila.empty());
}

void TCustomConnection::TerminaAquecimento() {
    while (Aquecendo()) {
        if (!cache_->aquecimento->emVoo) EnviaAquecimento();
        if (!cache_->aquecimento || !cache_->aquecimento->emVoo) break;
        ColheAquecimento(true);
    }
}

// Sends the next statement of the warm-up: prepared under a name kept in the cache, then run.
void TCustomConnection::EnviaAquecimento() {
    // not while anticipated reads are in flight: their answers come first
    if (!cache_->aquecimento || cache_->aquecimento->emVoo || cache_->EmVoo()) return;
    TAquecimento& a = *cache_->aquecimento;
    if (!Connected() || inTx_) {
        a.fila.clear(); // the session is at work: what is left is no longer worth it
        return;
    }
    while (!a.fila.empty() && cache_->preparadas.contains(a.fila.front().chave))
        a.fila.pop_front();
    if (a.fila.empty()) return;
    a.atual = std::move(a.fila.front());
    a.fila.pop_front();
    TAquecimento::TPasso& p = a.atual;
    TCache& c = *cache_;
    p.nome = "nv_" + QByteArray::number(++c.proximo);
    const QByteArray texto = p.sql.toUtf8();
    const TValores& v = p.valores;
    const int n = int(v.buffers.size());
    std::vector<const char*> valores(n);
    for (int i = 0; i < n; ++i)
        valores[i] = v.nulos[i] ? nullptr : v.buffers[i].constData();
    const Oid* tipos = n ? reinterpret_cast<const Oid*>(v.types.data()) : nullptr;
    RastreiaEnvio(*this, p.sql, &p.valores);
    ++estatisticas_.Instrucoes;
    ++estatisticas_.IdasEVoltas;
    // run as often as the server plans it anew (five times) and once more: from then on it
    // may keep one plan for every value and no longer plan at each use
    bool enviou = PQenterPipelineMode(conn_) == 1 &&
                  PQsendPrepare(conn_, p.nome.constData(), texto.constData(), n, tipos);
    // a statement of one plan gets it now, in one run
    const bool plano = c.planoUnico.contains(p.sql);
    if (plano && enviou)
        enviou = PQsendQueryParams(conn_, kPlanoUnico, 0, nullptr, nullptr, nullptr, nullptr, 0);
    for (int vez = 0; vez < (plano ? 1 : kExecucoesAquecimento) && enviou; ++vez)
        enviou = PQsendQueryPrepared(conn_, p.nome.constData(), n, n ? valores.data() : nullptr,
                                     n ? v.lengths.data() : nullptr, n ? v.formats.data() : nullptr, 0);
    if (plano && enviou)
        enviou = PQsendQueryParams(conn_, kPlanoPadrao, 0, nullptr, nullptr, nullptr, nullptr, 0);
    enviou = enviou && PQpipelineSync(conn_);
    if (!enviou) {
        // nothing or part went: the connection tells at the next statement
        a.fila.clear();
        if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF) PQexitPipelineMode(conn_);
        return;
    }
    c.usos.push_front(p.chave);
    c.preparadas.insert(p.chave, {p.nome, c.usos.begin()});
    if (int(c.preparadas.size()) > TCache::kPreparadas) c.Descarta(c.usos.back());
    a.emVoo = true;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        a.aviso = new QSocketNotifier(qintptr(PQsocket(conn_)), QSocketNotifier::Read);
        QObject::connect(a.aviso, &QSocketNotifier::activated, a.aviso, [this] { ColheAquecimento(false); });
    }
}

// Reads the answers of the statement in flight; without Espera only what has arrived, and once
// they are all in, the next statement goes.
void TCustomConnection::ColheAquecimento(bool Espera) {
    TAquecimento& a = *cache_->aquecimento;
    if (!a.emVoo) return;
    bool preparou = false, falhou = false, fim = false;
    int respostas = 0;
    while (!fim) {
        if (!Espera) {
            if (!PQconsumeInput(conn_)) {
                falhou = true;
                break;
            }
            if (PQisBusy(conn_)) return;
        }
        PGresult* r = PQgetResult(conn_);
        if (!r) {
            if (PQstatus(conn_) != CONNECTION_OK) {
                falhou = true;
                break;
            }
            continue; // the end of one statement's answers
        }
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_PIPELINE_SYNC)
            fim = true;
        else if (respostas++ == 0)
            preparou = st == PGRES_COMMAND_OK;
        PQclear(r);
    }
    if (PQstatus(conn_) == CONNECTION_OK && PQpipelineStatus(conn_) != PQ_PIPELINE_OFF)
        PQexitPipelineMode(conn_);
    a.emVoo = false;
    if (a.aviso) {
        a.aviso->setEnabled(false);
        a.aviso->deleteLater();
        a.aviso = nullptr;
    }
    if (falhou || !preparou) {
        // not prepared after all: the statement prepares itself when it comes
        auto it = cache_->preparadas.find(a.atual.chave);
        if (it != cache_->preparadas.end() && it->nome == a.atual.nome) {
            cache_->usos.erase(it->uso);
            cache_->preparadas.erase(it);
        }
    }
    if (falhou) {
        a.fila.clear();
        return;
    }
    if (a.fila.empty()) return;
    if (!Espera) {
        EnviaAquecimento();
    } else if (QCoreApplication* app = QCoreApplication::instance();
               app && QThread::currentThread() == app->thread()) {
        // a statement of the program waited for this one: the rest goes when it is idle again
        if (!a.contexto) a.contexto = std::make_unique<QObject>();
        QTimer::singleShot(0, a.contexto.get(), [this] { EnviaAquecimento(); });
    }
}

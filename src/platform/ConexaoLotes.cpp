// Batched sending. ExecuteJuntas sends several statements in one round trip and keeps nothing.
// Antecipa sends the reads of many lines as one statement per text (the lines' values as arrays)
// and keeps what is in flight (TCache::emVoo) and, while a TRespostasAntecipadas lives, the answers
// by text and values (TCache::respostas), so a read asked again is answered without the server.
// It lets go of the answers when the last TRespostasAntecipadas ends, a write is sent or a
// transaction rolls back, and of the reads in flight when one of them is wanted or anything else
// uses the connection (they are read then), or when the connection is made anew.

#include "platform/ConexaoPg.h"

using namespace conexao_pg;

std::vector<std::unique_ptr<TPgResult>>
TCustomConnection::ExecuteJuntas(const std::vector<TInstrucao>& instrucoes) {
    EnviaEscritas();
    std::vector<TValores> valores;
    valores.reserve(instrucoes.size());
    for (const TInstrucao& i : instrucoes)
        valores.push_back(Converte(i.Valores));
    std::vector<std::unique_ptr<TPgResult>> out(instrucoes.size());
    std::vector<TEnvio> envios;
    std::vector<size_t> origem;
    for (size_t k = 0; k < instrucoes.size(); ++k) {
        if (antecipando_) {
            if (auto r = Respondida(instrucoes[k].Sql, valores[k])) {
                out[k] = std::move(r);
                continue;
            }
            if (!SoLeitura(instrucoes[k].Sql)) EsqueceAntecipadas();
        }
        TEnvio e;
        e.sql = &instrucoes[k].Sql;
        e.valores = &valores[k];
        e.parametros = &instrucoes[k].Valores;
        envios.push_back(e);
        origem.push_back(k);
    }
    if (envios.empty()) return out;
    Prepara();
    for (TEnvio& e : envios) {
        RastreiaBegin();
        RastreiaEnvio(*this, *e.sql, e.valores);
        EscolhePreparo(e);
    }
    std::vector<PGresult*> brutos(envios.size(), nullptr);
    Pipeline(envios, true, [&](size_t k, PGresult* r) { brutos[k] = r; });
    std::vector<TResultadoPg> donos;
    for (PGresult* r : brutos)
        donos.emplace_back(r);
    for (size_t k = 0; k < envios.size(); ++k) {
        const ExecStatusType st = PQresultStatus(donos[k].get());
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY) {
            if (!envios[k].nome.isEmpty() &&
                qstrcmp(PQresultErrorField(donos[k].get(), PG_DIAG_SQLSTATE), "0A000") == 0)
                cache_->Descarta(envios[k].chave);
            RaiseError(donos[k].release(), *envios[k].sql);
        }
    }
    for (size_t k = 0; k < envios.size(); ++k)
        out[origem[k]] = std::make_unique<TPgResult>(donos[k].release());
    return out;
}

// ---- anticipated answers ----

namespace {
// The key of an answer: the text, the types and the values as sent.
QByteArray ChaveResposta(const QString& sql, const std::vector<unsigned int>& tipos,
                         const std::vector<QByteArray>& buffers, const std::vector<char>& nulos) {
    qsizetype valores = 0;
    for (const QByteArray& b : buffers)
        valores += b.size() + 2;
    QByteArray k = ChavePreparo(sql, tipos, valores);
    for (size_t i = 0; i < buffers.size(); ++i) {
        k += '\x1e';
        if (nulos[i])
            k += '\x1f';
        else
            k += buffers[i];
    }
    return k;
}
} // namespace

std::unique_ptr<TPgResult> TCustomConnection::Respondida(const QString& sql, const TValores& t) {
    const QByteArray chave = ChaveResposta(sql, t.types, t.buffers, t.nulos);
    auto it = cache_->respostas.constFind(chave);
    if (it == cache_->respostas.constEnd() && cache_->pendentes.contains(chave)) {
        cache_->Colhe(*this, &chave);
        it = cache_->respostas.constFind(chave);
    }
    if (it == cache_->respostas.constEnd()) return nullptr;
    ++estatisticas_.Antecipadas;
    // kept answers are never changed: shared, not copied
    return std::make_unique<TPgResult>(it->r, it->linha0, it->linhas, it->coluna0, it->colunas);
}

void TCustomConnection::Guarda(const QString& sql, const TValores& t, const pg_result* r) {
    // a read that takes a new value from a sequence answers differently each time, and one that
    // locks its rows must reach the server each time it is made
    static const QRegularExpression trava(QStringLiteral("\\bFOR\\s+(UPDATE|SHARE|NO\\s+KEY|KEY)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!SoLeitura(sql) || sql.contains(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) ||
        trava.match(sql).hasMatch())
        return;
    if (std::find(t.formats.begin(), t.formats.end(), 1) != t.formats.end()) return; // binary values
    cache_->respostas.insert(ChaveResposta(sql, t.types, t.buffers, t.nulos),
                             {std::shared_ptr<PGresult>(PQcopyResult(r, PG_COPYRES_ATTRS | PG_COPYRES_TUPLES),
                                                        LiberaResultado())});
}

void TCustomConnection::EsqueceAntecipadas() {
    if (cache_->EmVoo()) cache_->Colhe(*this, nullptr);
    cache_->respostas.clear();
}

void TCustomConnection::Antecipa(const std::vector<TInstrucao>& leituras) {
    if (!antecipando_ || leituras.empty()) return;
    EnviaEscritas();
    if (beginAdiado_) {
        Prepara();
        EnviaBeginAdiado(); // the reads go ahead inside the transaction
    }
    // the reads by text, each with the values not answered yet (the same values once)
    struct TGrupo {
        const QString* sql;
        std::vector<TValores> linhas;
        std::vector<QByteArray> chaves;
        std::vector<unsigned> tipos;
    };
    std::vector<TGrupo> grupos;
    QHash<QString, size_t> porTexto;
    QSet<QByteArray> vistas;
    for (const TInstrucao& l : leituras) {
        if (!SoLeitura(l.Sql)) continue;
        TValores t = Converte(l.Valores);
        if (std::find(t.formats.begin(), t.formats.end(), 1) != t.formats.end()) continue; // binary values
        QByteArray chave = ChaveResposta(l.Sql, t.types, t.buffers, t.nulos);
        if (cache_->respostas.contains(chave) || cache_->pendentes.contains(chave) || vistas.contains(chave))
            continue;
        vistas.insert(chave);
        auto g = porTexto.constFind(l.Sql);
        size_t gi;
        if (g == porTexto.constEnd()) {
            gi = grupos.size();
            porTexto.insert(l.Sql, gi);
            grupos.push_back({&l.Sql, {}, {}, {}});
        } else {
            gi = *g;
        }
        grupos[gi].linhas.push_back(std::move(t));
        grupos[gi].chaves.push_back(std::move(chave));
    }
    if (grupos.empty()) return;
    // reads already in flight stay so while these go after them
    if (!cache_->EmVoo())
        Prepara();
    else if (PQstatus(conn_) != CONNECTION_OK)
        return;
    // the parameter types of each text, those not known yet asked for together
    {
        std::vector<TEnvio> descricoes;
        std::vector<size_t> deGrupo;
        for (size_t g = 0; g < grupos.size(); ++g) {
            if (grupos[g].linhas.size() == 1) continue; // goes as itself
            const TValores& t = grupos[g].linhas.front();
            auto it = cache_->tipos.constFind(ChavePreparo(*grupos[g].sql, t.types));
            if (it != cache_->tipos.constEnd()) {
                grupos[g].tipos = *it;
                continue;
            }
            TEnvio e;
            e.sql = grupos[g].sql;
            e.valores = &t;
            e.prepara = true;
            e.descreve = true;
            e.executa = false;
            descricoes.push_back(e);
            deGrupo.push_back(g);
        }
        if (!descricoes.empty()) {
            Prepara(); // the answers in flight first
            Pipeline(descricoes, true, [](size_t, PGresult*) {});
            for (size_t k = 0; k < descricoes.size(); ++k) {
                TGrupo& g = grupos[deGrupo[k]];
                if (descricoes[k].tipos.size() != g.linhas.front().types.size()) return; // asked one by one
                g.tipos = descricoes[k].tipos;
                cache_->tipos.insert(ChavePreparo(*g.sql, g.linhas.front().types), g.tipos);
            }
        }
    }
    // one statement per text: the lines' values as arrays, the text run once per line; a text
    // with one set of values goes as itself
    std::vector<QString> textos(grupos.size());
    std::vector<TValores> valores(grupos.size());
    for (size_t gi = 0; gi < grupos.size(); ++gi) {
        TGrupo& g = grupos[gi];
        if (g.linhas.size() == 1) {
            textos[gi] = *g.sql;
            valores[gi] = std::move(g.linhas.front());
            continue;
        }
        const int n = int(g.tipos.size());
        QStringList colunas, nomes;
        TValores& v = valores[gi];
        for (int p = 0; p < n; ++p) {
            QString tipo = NomeTipo(g.tipos[p]);
            if (tipo.isEmpty()) {
                auto nt = cache_->nomesTipos.constFind(g.tipos[p]);
                if (nt == cache_->nomesTipos.constEnd()) {
                    TParam oid(QStringLiteral("OID"));
                    oid.SetValue(qlonglong(g.tipos[p]));
                    const QString sqlTipo = QStringLiteral("SELECT FORMAT_TYPE($1::OID, NULL)");
                    tipo = Execute(sqlTipo, {&oid})->Value(0, 0).toString();
                    cache_->nomesTipos.insert(g.tipos[p], tipo);
                } else {
                    tipo = *nt;
                }
            }
            colunas << QStringLiteral("CAST($%1 AS %2[])").arg(p + 1).arg(tipo);
            nomes << QStringLiteral("P%1").arg(p + 1);
            std::vector<const QByteArray*> col;
            bool secreto = false;
            for (const TValores& l : g.linhas) {
                col.push_back(l.nulos[p] ? nullptr : &l.buffers[p]);
                secreto = secreto || (size_t(p) < l.secretos.size() && l.secretos[p]);
            }
            if (secreto) {
                v.secretos.resize(size_t(n), 0);
                v.secretos[size_t(p)] = 1;
            }
            v.buffers.push_back(LiteralArray(col));
        }
        QByteArray numeros = "{";
        for (size_t k = 0; k < g.linhas.size(); ++k)
            numeros += (k ? "," : "") + QByteArray::number(qulonglong(k));
        numeros += '}';
        v.buffers.push_back(numeros);
        colunas << QStringLiteral("CAST($%1 AS INT4[])").arg(n + 1);
        nomes << QStringLiteral("NV_LINHA");
        for (const QByteArray& b : v.buffers) {
            v.lengths.push_back(int(b.size()));
            v.formats.push_back(0);
            v.types.push_back(0);
            v.nulos.push_back(0);
        }
        QString interna = g.sql->trimmed();
        while (interna.endsWith(QLatin1Char(';')))
            interna.chop(1);
        interna = RenomeiaMarcadores(interna, [](int k) { return QStringLiteral("NV_L.P%1").arg(k); });
        textos[gi] = QStringLiteral("SELECT NV_L.NV_LINHA, NV_Q.*\n  FROM UNNEST(") +
                     colunas.join(QStringLiteral(", ")) + QStringLiteral(") AS NV_L (") +
                     nomes.join(QStringLiteral(", ")) +
                     QStringLiteral(")\n  LEFT JOIN LATERAL (SELECT NV_R.*, ROW_NUMBER() OVER () AS NV_ORDEM "
                                    "FROM (\n") +
                     interna +
                     QStringLiteral("\n) NV_R) NV_Q ON TRUE\n ORDER BY NV_L.NV_LINHA, NV_Q.NV_ORDEM");
    }
    std::vector<TCache::TLoteEmVoo> lotes(grupos.size());
    for (size_t gi = 0; gi < grupos.size(); ++gi) {
        TEnvio e;
        e.sql = &textos[gi];
        e.valores = &valores[gi];
        RastreiaEnvio(*this, textos[gi], &valores[gi]);
        EscolhePreparo(e);
        TCache::TLoteEmVoo& l = lotes[gi];
        l.sql = std::move(textos[gi]);
        l.valores = std::move(valores[gi]);
        l.chaves = std::move(grupos[gi].chaves);
        l.chave = e.chave;
        l.nome = e.nome;
        l.prepara = e.prepara;
        l.planoUnico = e.planoUnico && !e.nome.isEmpty();
        l.sozinha = l.chaves.size() == 1 && grupos[gi].linhas.size() == 1;
    }
    cache_->Envia(*this, lotes);
}

// Sends the statements of anticipated reads without waiting for their answers, each with a
// sync of its own so that one failing leaves the others answered. Nothing sent: each read goes
// alone when it comes.
void TCustomConnection::TCache::Envia(TCustomConnection& c, std::vector<TLoteEmVoo>& lotes) {
    pg_conn* conn = c.conn_;
    if (lotes.empty()) return;
    if (EmVoo())
        PQconsumeInput(conn); // what came so far: neither side waits on a full buffer
    else if (PQenterPipelineMode(conn) != 1)
        return;
    for (TLoteEmVoo& l : lotes) {
        const TValores& v = l.valores;
        const int n = int(v.buffers.size());
        std::vector<const char*> valores(n);
        for (int i = 0; i < n; ++i)
            valores[i] = v.nulos[i] ? nullptr : v.buffers[i].constData();
        const Oid* tipos = n ? reinterpret_cast<const Oid*>(v.types.data()) : nullptr;
        const QByteArray texto = TextoUtf8(l.sql);
        // the setting of one plan goes before the statement and back after it, all before the
        // sync: one implicit transaction, so a failure undoes the setting too
        bool ok =
            !l.planoUnico || PQsendQueryParams(conn, kPlanoUnico, 0, nullptr, nullptr, nullptr, nullptr, 0);
        ok = ok && (!l.prepara || PQsendPrepare(conn, l.nome.constData(), texto.constData(), n, tipos));
        ok = ok && (l.nome.isEmpty() ? PQsendQueryParams(conn, texto.constData(), n, tipos, valores.data(),
                                                         v.lengths.data(), v.formats.data(), 0)
                                     : PQsendQueryPrepared(conn, l.nome.constData(), n, valores.data(),
                                                           v.lengths.data(), v.formats.data(), 0));
        ok = ok && (!l.planoUnico ||
                    PQsendQueryParams(conn, kPlanoPadrao, 0, nullptr, nullptr, nullptr, nullptr, 0));
        ok = ok && PQpipelineSync(conn);
        if (!ok) {
            Abandona(c);
            return;
        }
        l.envio = std::chrono::steady_clock::now();
        ++c.estatisticas_.Instrucoes;
        for (const QByteArray& k : l.chaves)
            pendentes.insert(k);
        emVoo.push_back(std::move(l));
    }
    ++c.estatisticas_.IdasEVoltas;
}

// Reads the answers in flight in the order sent, until the read `ate` is answered (all of them
// without it). A statement that failed answers none of its reads: each goes alone later.
void TCustomConnection::TCache::Colhe(TCustomConnection& c, const QByteArray* ate) {
    using Relogio = std::chrono::steady_clock;
    pg_conn* conn = c.conn_;
    while (!emVoo.empty() && (!ate || pendentes.contains(*ate))) {
        TLoteEmVoo l = std::move(emVoo.front());
        emVoo.pop_front();
        for (const QByteArray& k : l.chaves)
            pendentes.remove(k);
        // one answer (and the null after it) for each message sent, then the sync
        auto proxima = [&]() {
            PGresult* r = PQgetResult(conn);
            if (r && PQresultStatus(r) != PGRES_PIPELINE_SYNC)
                while (PGresult* resto = PQgetResult(conn))
                    PQclear(resto);
            return TResultadoPg(r);
        };
        TResultadoPg ajuste = l.planoUnico ? proxima() : TResultadoPg();
        TResultadoPg preparo = l.prepara && (!l.planoUnico || ajuste) ? proxima() : TResultadoPg();
        TResultadoPg resposta =
            (!l.planoUnico || ajuste) && (!l.prepara || preparo) ? proxima() : TResultadoPg();
        TResultadoPg volta = l.planoUnico && resposta ? proxima() : TResultadoPg();
        TResultadoPg sync = resposta && (!l.planoUnico || volta) ? proxima() : TResultadoPg();
        if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) {
            Abandona(c); // the connection failed: the next statement reports it
            return;
        }
        const auto agora = Relogio::now();
        if (l.prepara && PQresultStatus(preparo.get()) != PGRES_COMMAND_OK) {
            auto it = preparadas.find(l.chave);
            if (it != preparadas.end() && it->nome == l.nome) {
                usos.erase(it->uso);
                preparadas.erase(it);
            }
            continue;
        }
        if (PQresultStatus(resposta.get()) != PGRES_TUPLES_OK) {
            // a prepared statement whose tables changed shape: prepared anew next time
            if (!l.nome.isEmpty() &&
                qstrcmp(PQresultErrorField(resposta.get(), PG_DIAG_SQLSTATE), "0A000") == 0)
                Descarta(l.chave);
            continue;
        }
        // the time from its sending, or from the answer before it, to its answer being read
        const double ms =
            std::chrono::duration<double, std::milli>(agora - std::max(l.envio, ultimaColheita)).count();
        ultimaColheita = agora;
        NotaPorTexto(c, l.sql, l.valores, ms);
        std::shared_ptr<PGresult> r(resposta.release(), LiberaResultado());
        if (l.sozinha)
            respostas.insert(l.chaves.front(), {std::move(r)});
        else
            Reparte(std::move(r), l.chaves);
    }
    if (emVoo.empty() && PQpipelineStatus(conn) != PQ_PIPELINE_OFF) PQexitPipelineMode(conn);
}

// Drops the reads in flight after the connection failed: they go alone when they come, and the
// connection reports its state at the next statement.
void TCustomConnection::TCache::Abandona(TCustomConnection& c) {
    emVoo.clear();
    pendentes.clear();
    if (c.conn_ && PQstatus(c.conn_) == CONNECTION_OK && PQpipelineStatus(c.conn_) != PQ_PIPELINE_OFF)
        PQexitPipelineMode(c.conn_);
}

// The answer of a statement that read for many lines, split into the answer of each line's read
// (the line number first, the row's order last): each line's answer is its rows of the one
// result, which the answers share.
void TCustomConnection::TCache::Reparte(std::shared_ptr<PGresult> r, const std::vector<QByteArray>& chaves) {
    const int colunas = PQnfields(r.get()) - 2, linhas = PQntuples(r.get());
    std::vector<TResposta> porLinha(chaves.size(), TResposta{r, 0, 0, 1, colunas});
    // the rows come by line and, within a line, in their order
    for (int row = 0; row < linhas; ++row) {
        if (PQgetisnull(r.get(), row, colunas + 1)) continue; // a line without rows
        const int k = atoi(PQgetvalue(r.get(), row, 0));
        if (k < 0 || k >= int(porLinha.size())) continue;
        TResposta& x = porLinha[k];
        if (x.linhas == 0) x.linha0 = row;
        ++x.linhas;
    }
    for (size_t k = 0; k < porLinha.size(); ++k)
        respostas.insert(chaves[k], porLinha[k]);
}

TRespostasAntecipadas::TRespostasAntecipadas(TCustomConnection* c, bool GuardaLeituras)
    : c_(c), guarda_(GuardaLeituras) {
    if (!c_) return;
    ++c_->antecipando_;
    if (guarda_) ++c_->guardando_;
}

TRespostasAntecipadas::~TRespostasAntecipadas() {
    if (!c_ || !TCustomConnection::Existe(c_)) return;
    if (guarda_) --c_->guardando_;
    if (--c_->antecipando_ == 0) c_->EsqueceAntecipadas();
}

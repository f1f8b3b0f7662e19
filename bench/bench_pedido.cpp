// Opening a document of 200 lines through the order data module (header, lines with their
// detail lines and campaign links, tasks, display formats), the demo's four items in turn or 200
// different items of a store's catalogue, against the same statements sent bare through the
// connection; and the first opening of a session, on a new connection readied in the idle time
// after the login, straight away or after the DAV window's own empty opening, beside the same
// opening on a connection not readied.

#include "BancoBench.h"
#include "order/nvdorder.h"
#include "support/OrderFixture.h"

#include <memory>
#include <optional>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLinhas = 200;

// One connection with the document written in a transaction that is never committed.
struct Banco {
    TCustomConnection c;
    std::optional<TTransactionGuard> transacao; // never committed: rolled back with the object
    TChavePedido chave;
    Banco() {
        ConfiguraConexaoBench(c);
        c.Connect();
        transacao.emplace(&c);
        TDocumentoTeste d;
        d.Itens = kLinhas;
        chave = CriaDocumentoTeste(c, d);
    }
    static Banco& Um() {
        static Banco b;
        return b;
    }
};

// The same in a store: 200 lines of 200 different items of the store's catalogue (none of them
// among the first in its indexes), written in a transaction that is never committed.
struct BancoLoja {
    TCustomConnection c;
    std::optional<TTransactionGuard> transacao;
    TChavePedido chave;
    BancoLoja() {
        ConfiguraConexaoBench(c);
        c.Connect();
        transacao.emplace(&c);
        PopulaCatalogoLoja(c);
        c.ExecSQL(QStringLiteral("ANALYZE TT_PRO, TT_GRA, TT_PRE"));
        TDocumentoTeste d;
        d.Itens = kLinhas;
        d.NUMPED = QStringLiteral("89999002"); // not the number Banco's document, uncommitted, holds
        for (int i = 1; i <= kLinhas; ++i)
            d.Grades.push_back({QStringLiteral("BNC"), QStringLiteral("%1").arg(i * 97, 5), 1, 0});
        chave = CriaDocumentoTeste(c, d);
    }
    static BancoLoja& Um() {
        static BancoLoja b;
        return b;
    }
};

void Abre(TdmOrder& dm, const TChavePedido& k) {
    dm.AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
    dm.AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, QStringLiteral("001"), QStringLiteral("1"), k.CODFIL);
    dm.AbreQueryTarefas(k.CODFIL, k.TIPPED, k.NUMPED);
}

// Opens the document of the database B again and again through one data module.
template <class B> void AbreDocumento(benchmark::State& state, B& b) {
    TdmOrder dm(&b.c);
    TContagemInstrucoes contagem(b.c);
    TMedicaoBanco medicao(state, b.c, 300);
    for (auto _ : state) {
        Abre(dm, b.chave);
        if (dm.qr_Item.RecordCount() != kLinhas) state.SkipWithError("linhas faltando");
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
void DataModule(benchmark::State& state) {
    AbreDocumento(state, Banco::Um());
}
void DataModuleItensDaLoja(benchmark::State& state) {
    AbreDocumento(state, BancoLoja::Um());
}
BENCHMARK(DataModule)->Unit(benchmark::kMillisecond);
BENCHMARK(DataModuleItensDaLoja)->Unit(benchmark::kMillisecond);

// The first opening in a new session: a connection of its own, no statement prepared yet, each
// one parsed and planned. The document must be seen by that session, so this one is committed
// (under a number of its own) and deleted again at the end of the run.
struct DocumentoGravado {
    TCustomConnection c;
    TChavePedido chave;
    DocumentoGravado() {
        ConfiguraConexaoBench(c);
        c.Connect();
        Apaga();
        TTransactionGuard transacao(&c);
        TDocumentoTeste d;
        d.Itens = kLinhas;
        d.NUMPED = QStringLiteral("89999001");
        chave = CriaDocumentoTeste(c, d);
        transacao.Commit();
    }
    ~DocumentoGravado() { Apaga(); }
    void Apaga() {
        for (const char* tabela : {"TT_IOR", "TT_ORC"})
            c.ExecSQL(
                QStringLiteral("DELETE FROM %1 WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '89999001'")
                    .arg(QLatin1String(tabela)));
    }
};

// As a salesperson meets the first stored document of the session: the program readies the
// session's connection right after the login while the main window waits for the user
// (Aquecida; outside the time), and with Janela the DAV window was opened first (its empty
// header and lines, outside the time). Without Aquecida: the same document opened straight
// away, before the idle time has readied anything.
void PrimeiraAbertura(benchmark::State& state, bool Janela, bool Aquecida) {
    DocumentoGravado doc;
    std::unique_ptr<TCustomConnection> sessao;
    std::unique_ptr<TdmOrder> dm;
    for (auto _ : state) {
        state.PauseTiming();
        dm.reset(); // the previous session ends outside the time
        sessao = std::make_unique<TCustomConnection>();
        ConfiguraConexaoBench(*sessao);
        sessao->Connect();
        dm = std::make_unique<TdmOrder>(sessao.get());
        if (Aquecida) {
            dm->AqueceConsultas(QStringLiteral("001"), QStringLiteral("1"), QStringLiteral("001"));
            sessao->TerminaAquecimento();
        }
        if (Janela) {
            dm->AbreQueryPedidoSimples();
            dm->AbreQueryItens(QString(), QString(), QString(), QStringLiteral("001"), QStringLiteral("1"),
                               QStringLiteral("001"));
        }
        sessao->ZeraEstatisticas();
        TContagemInstrucoes contagem(*sessao);
        state.ResumeTiming();
        Abre(*dm, doc.chave);
        if (dm->qr_Item.RecordCount() != kLinhas) state.SkipWithError("linhas faltando");
    }
    state.counters["instrucoes"] = double(sessao->Estatisticas().Instrucoes);
    state.counters["idas_e_voltas"] = double(sessao->Estatisticas().IdasEVoltas);
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
void PrimeiraAberturaSessaoNova(benchmark::State& state) {
    PrimeiraAbertura(state, false, true);
}
void PrimeiraAberturaAposJanela(benchmark::State& state) {
    PrimeiraAbertura(state, true, true);
}
void PrimeiraAberturaSemPreparo(benchmark::State& state) {
    PrimeiraAbertura(state, false, false);
}
BENCHMARK(PrimeiraAberturaSessaoNova)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(PrimeiraAberturaAposJanela)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(PrimeiraAberturaSemPreparo)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

void BareStatements(benchmark::State& state) {
    Banco& b = Banco::Um();
    TdmOrder dm(&b.c);
    Abre(dm, b.chave); // the statements exactly as the module sends them, with its parameter values
    std::vector<std::pair<QString, std::vector<std::pair<QString, QVariant>>>> consultas;
    for (TUniQuery* q : {&dm.qr_Pedido, &dm.qr_Item, &dm.qr_IORXDET, &dm.qr_IORXCPR, &dm.qr_Tarefas}) {
        std::vector<std::pair<QString, QVariant>> p;
        for (int i = 0; i < q->ParamCount(); ++i)
            p.push_back({q->Params()[i]->Name, q->Params()[i]->Value});
        consultas.push_back({q->SQL.Text(), p});
    }
    TContagemInstrucoes contagem(b.c);
    TMedicaoBanco medicao(state, b.c, 300);
    for (auto _ : state)
        for (const auto& [sql, p] : consultas)
            benchmark::DoNotOptimize(b.c.ExecuteNamed(sql, p));
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(BareStatements)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

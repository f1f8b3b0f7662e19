// Opening a document of 200 lines through the order data module (header, lines with their
// detail lines and campaign links, tasks, display formats), against the same statements sent
// bare through the connection.

#include "BancoBench.h"
#include "order/nvdorder.h"
#include "support/OrderFixture.h"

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

void Abre(TdmOrder& dm, const TChavePedido& k) {
    dm.AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
    dm.AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, QStringLiteral("001"), QStringLiteral("1"), k.CODFIL);
    dm.AbreQueryTarefas(k.CODFIL, k.TIPPED, k.NUMPED);
}

void DataModule(benchmark::State& state) {
    Banco& b = Banco::Um();
    TdmOrder dm(&b.c);
    TContagemInstrucoes contagem(b.c);
    TMedicaoBanco medicao(state, b.c, 300);
    for (auto _ : state) {
        Abre(dm, b.chave);
        if (dm.qr_Item.RecordCount() != kLinhas) state.SkipWithError("linhas faltando");
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(DataModule)->Unit(benchmark::kMillisecond);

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

// Next codes under load: 1, 4 and 8 workstations draw codes from one counter at once, each on
// its own connections, through both families (the function's own transaction). Reports calls per
// second and the calls refused (a result below 1); every code handed out is inserted, and a code
// handed out twice stops the run.

#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUProximoCodigo.h"

#include "BancoBench.h"

#include <benchmark/benchmark.h>
#include <thread>

namespace {

constexpr int kChamadas = 300; // per workstation

// Runs before each timed round, on a connection that closes when it returns. Emptying the table
// and deleting the 'BNC' rows of TT_COD gives every round the same start, so codes inserted by an
// earlier round can't collide with the new ones.
void prepara() {
    TCustomConnection c;
    ConfiguraConexaoBench(c);
    c.Connect();
    c.ExecSQL("SET client_min_messages = warning");
    // The unique constraint is what detects a repeated code: the second insert of the same pair
    // fails and raises an exception in the workstation that tried it.
    c.ExecSQL("CREATE TABLE IF NOT EXISTS bench_codigos (filbnc varchar(3), codbnc varchar(8), "
              "CONSTRAINT uq_bench_codigos UNIQUE (filbnc, codbnc))");
    c.ExecSQL("TRUNCATE bench_codigos");
    c.ExecSQL("DELETE FROM TT_COD WHERE CODTAB = 'BNC'");
}

void ProximoCodigoSobCarga(benchmark::State& state, bool uni) {
    DefineTipoBanco(TTipoBanco::tbPostgreSQL);
    const int estacoes = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        prepara();
        // Each workstation is used by one thread alone, so its counter and error text need no
        // lock; the main thread reads them only after the joins.
        struct Estacao {
            TDatabase bde;
            TUniConnection conexao;
            int recusas = 0;
            QString erro;
        };
        std::vector<std::unique_ptr<Estacao>> todas;
        for (int i = 0; i < estacoes; ++i) {
            auto e = std::make_unique<Estacao>();
            ConfiguraConexaoBench(e->bde);
            e->bde.Connect();
            ConfiguraConexaoBench(e->conexao);
            e->conexao.Connect();
            todas.push_back(std::move(e));
        }
        state.ResumeTiming();
        auto trabalha = [uni](Estacao& e) {
            TQuery qb;
            TUniQuery qu;
            qb.SetConnection(&e.bde);
            qu.SetConnection(&e.conexao);
            // Both objects exist in either case; uni picks the query here and its matching
            // connection below, and the casts to the common base let one reference bind to either.
            TCustomQuery& ds = uni ? static_cast<TCustomQuery&>(qu) : qb;
            TCustomConnection& c = uni ? static_cast<TCustomConnection&>(e.conexao) : e.bde;
            ds.SQL.Add("SELECT * FROM bench_codigos WHERE filbnc = :FILBNC AND codbnc = :CODBNC");
            try {
                for (int i = 0; i < kChamadas; ++i) {
                    const qint64 n = uni ? ProximoCodigoUni(true, "BNC", "Bench", &qu, "FILBNC", "CODBNC",
                                                            "001", 8, false, "bench_codigos", &e.conexao)
                                         : ProximoCodigo(true, "BNC", "Bench", &qb, "FILBNC", "CODBNC", "001",
                                                         8, false, "bench_codigos");
                    // A refused call isn't retried: it still uses up one of the kChamadas turns
                    // and inserts nothing.
                    if (n < 1) {
                        ++e.recusas;
                        continue;
                    }
                    // The number is padded on the left to the column's eight characters: 42 is
                    // stored as six spaces and "42".
                    c.ExecSQL("INSERT INTO bench_codigos VALUES ('001', :C)",
                              {{"C", QString::number(n).rightJustified(8, QLatin1Char(' '))}});
                }
            } catch (const std::exception& x) {
                // An exception leaving the thread's function would end the whole process, so its
                // text is kept for the main thread. This workstation makes no more calls, while
                // the others carry on.
                e.erro = QString::fromUtf8(x.what());
            }
        };
        std::vector<std::thread> fios;
        for (auto& e : todas)
            fios.emplace_back(trabalha, std::ref(*e));
        for (std::thread& f : fios)
            f.join();
        state.PauseTiming();
        int recusas = 0;
        for (auto& e : todas) {
            if (!e->erro.isEmpty()) state.SkipWithError(e->erro.toStdString().c_str());
            recusas += e->recusas;
        }
        state.counters["recusas"] = recusas;
        state.ResumeTiming();
    }
    // Counts attempted calls, refusals included: one iteration with 8 workstations gives 1 * 8 *
    // 300 = 2400, divided by the elapsed time.
    state.counters["chamadas_por_s"] =
        benchmark::Counter(double(state.iterations()) * estacoes * kChamadas, benchmark::Counter::kIsRate);
}

void BDE(benchmark::State& state) {
    ProximoCodigoSobCarga(state, false);
}
void UniDAC(benchmark::State& state) {
    ProximoCodigoSobCarga(state, true);
}

} // namespace

// Wall time is needed because the main thread mostly waits in join, so its own CPU time would
// leave out the workstations' work.
BENCHMARK(BDE)->Arg(1)->Arg(4)->Arg(8)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UniDAC)->Arg(1)->Arg(4)->Arg(8)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // the database is left as it was found
    TCustomConnection c;
    ConfiguraConexaoBench(c);
    c.Connect();
    // IF EXISTS covers a run whose filter selected no benchmark, where prepara never created the
    // table.
    c.ExecSQL("DROP TABLE IF EXISTS bench_codigos");
    c.ExecSQL("DELETE FROM TT_COD WHERE CODTAB = 'BNC'");
    return 0;
}

// The partner history's event query for one partner among 200,000 with 2,000,000 events
// (each partner: three sales, two instalments of each, one DAV, plus its registration), kinds
// 01 "Todos os Eventos" (the view over every source) and 02 "Vendas", run on the database given
// by `scripts/db env`. The partners and their events are inserted inside a transaction that is
// rolled back at the end, so the database is left as it was. NV_BENCH_PLAN=1 prints each
// statement's executed plan first.

#include "BancoBench.h"
#include "credit/NVDHIPAR.h"
#include "credit/NVUHIPAR.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Query.h"

#include <cstdio>

namespace {

constexpr int kParceiros = 200000;
const QString kParceiro = QStringLiteral("150000"); // a partner in the middle of the codes
TCustomConnection* conexao = nullptr;

void Popula(TCustomConnection& c) {
    // partners "100000" .. "299999" of branch 001
    c.ExecSQL(QStringLiteral("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, SIGNAT, DATOPE) "
                             "SELECT '001', (100000 + P)::TEXT, 'PARCEIRO ' || P, 'BENCH', 0, 2, "
                             "       TIMESTAMP '2024-01-01 00:00:00' + P * INTERVAL '1 minute' "
                             "  FROM GENERATE_SERIES(0, %1) P")
                  .arg(kParceiros - 1));
    // three sales a partner, the last still open
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATVEN, DATHOR, FILCLI, CODCLI, "
            "FLGEST, "
            "                    VLRTOT, FILPGT, CODPGT, FILUSU, CODUSU) "
            "SELECT '001', '900', 'B', LPAD((P * 3 + V)::TEXT, 10, '0'), LPAD((9000000 + P * 3 + V)::TEXT, "
            "10, ' '), "
            "       TIMESTAMP '2025-01-01 00:00:00' + (P % 365) * INTERVAL '1 day' + V * INTERVAL '30 days', "
            "       TIMESTAMP '2025-01-01 00:00:00' + (P % 365) * INTERVAL '1 day' + V * INTERVAL '30 days', "
            "       '001', (100000 + P)::TEXT, CASE WHEN V = 2 THEN 'A' ELSE 'Q' END, 100 + V, '001', '  3', "
            "       '001', '  2' "
            "  FROM GENERATE_SERIES(0, %1) P, GENERATE_SERIES(0, 2) V")
            .arg(kParceiros - 1));
    // two instalments a sale
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, PAGAME, VLRPAR, VLRPGT, FLGEST) "
            "SELECT '001', LPAD((9000000 + S)::TEXT, 10, ' '), N, ' 0', "
            "       TIMESTAMP '2025-02-01 00:00:00' + (S % 365) * INTERVAL '1 day' + N * INTERVAL '30 days', "
            "       CASE WHEN S % 3 = 2 THEN NULL ELSE TIMESTAMP '2025-02-01 00:00:00' END, 50, "
            "       CASE WHEN S % 3 = 2 THEN 0 ELSE 50 END, CASE WHEN S % 3 = 2 THEN 'A' ELSE 'P' END "
            "  FROM GENERATE_SERIES(0, %1) S, GENERATE_SERIES(1, 2) N")
            .arg(kParceiros * 3 - 1));
    // one DAV a partner
    c.ExecSQL(QStringLiteral(
                  "INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, FLGEST, VLRTOT, "
                  "                    FILPGT, CODPGT) "
                  "SELECT 'B01', 'O', LPAD(P::TEXT, 8, '0'), '001', (100000 + P)::TEXT, "
                  "       TIMESTAMP '2025-06-01 00:00:00' + (P % 180) * INTERVAL '1 day', 'E', 80, '001', "
                  "       '  1' "
                  "  FROM GENERATE_SERIES(0, %1) P")
                  .arg(kParceiros - 1));
    for (const char* tabela : {"TT_CLI", "TT_VEN", "TT_REC", "TT_ORC"})
        c.ExecSQL(QStringLiteral("ANALYZE %1").arg(QLatin1String(tabela)));
}

TComandoSQL Comando(int Tipo) {
    TParametrosEventos p;
    p.Tipo = Tipo;
    p.FilPar = QStringLiteral("001");
    p.CodPar = kParceiro;
    p.Ramos = {{rmVenda, {true, true, true, false}}}; // kind 02 with its states named (01 never has any)
    if (Tipo == 1) p.Ramos.clear();
    return MontaSQLEventos(p);
}

void MostraPlano(int Tipo) {
    const TComandoSQL c = Comando(Tipo);
    QStringList linhas = c.Linhas;
    linhas.prepend(QStringLiteral("EXPLAIN (ANALYZE, COSTS OFF, TIMING OFF)"));
    const auto plano = AbreConsulta(conexao, linhas, c.Parametros);
    std::printf("---- kind %02d\n", Tipo);
    for (plano->First(); !plano->Eof(); plano->Next())
        std::printf("%s\n", qPrintable(plano->Fields(0)->AsString()));
}

void Eventos(benchmark::State& state, int Tipo) {
    TdmHistParc dm(conexao);
    const TComandoSQL c = Comando(Tipo);
    int linhas = 0;
    for (auto _ : state) {
        dm.AbreEventos(c);
        linhas = dm.DimEventos.RecordCount();
        dm.DimEventos.Close();
    }
    state.counters["eventos"] = linhas;
}

void TodosOsEventos(benchmark::State& s) {
    Eventos(s, 1);
}
void Vendas(benchmark::State& s) {
    Eventos(s, 2);
}

} // namespace

BENCHMARK(TodosOsEventos)
    ->Name("Eventos/01 todos")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(Vendas)
    ->Name("Eventos/02 vendas")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    DefineTipoBanco(TTipoBanco::tbPostgreSQL);
    TCustomConnection c;
    ConfiguraConexaoBench(c);
    c.Connect();
    {
        TTransactionGuard transacao(&c); // never committed: the data goes with it
        Popula(c);
        conexao = &c;
        if (qEnvironmentVariableIntValue("NV_BENCH_PLAN")) {
            MostraPlano(1);
            MostraPlano(2);
        }
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}

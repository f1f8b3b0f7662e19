// The two statements of the stock balance screen for one reference, today's (from the balances)
// and an earlier day's (from the daily movements), over 20 active branches with 4 active stock
// locations, 2,500 grade items and 5,000,000 daily movement rows. The data is written inside a
// transaction on the database given by `scripts/db env` and rolled back at the end, so the
// database is left as it was. NV_BENCH_PLAN=1 prints each statement's executed plan first.

#include "BancoBench.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVDSLEST.h"
#include "platform/Query.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kItens = 2500;
constexpr int kFiliais = 20;
constexpr int kDias = 25; // 2,500 items x 20 branches x 4 locations x 25 days = 5,000,000 rows
TCustomConnection* conexao = nullptr;

void Popula(TCustomConnection& c) {
    // the demo's own branches step aside; 20 branches and the stock locations 0, -1, 1 and 2
    c.ExecSQL(QStringLiteral("UPDATE TD_FIL SET FILATI = 'F'"));
    c.ExecSQL(
        QStringLiteral("INSERT INTO TD_FIL (CODFIL, NOMFIL, FILATI) SELECT 'B' || LPAD(G::TEXT, 2, '0'), "
                       "'FILIAL DE TESTE ' || G, 'T' FROM GENERATE_SERIES(1, %1) G")
            .arg(kFiliais));
    c.ExecSQL(QStringLiteral("INSERT INTO TD_MUL (CODTAB, DESMUL, MULATI) VALUES (-1, 'CONSERTO', 'T') "
                             "ON CONFLICT DO NOTHING"));
    c.ExecSQL(
        QStringLiteral("UPDATE TD_MUL SET MULATI = CASE WHEN CODTAB IN (0, -1, 1, 2) THEN 'T' ELSE 'F' END"));
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, REFBAS, CODGRA) SELECT 'BNC', "
                       "LPAD(G::TEXT, 5, ' '), 'PRODUTO ' || G, 'BAS-' || G, 0 FROM GENERATE_SERIES(1, %1) G")
            .arg(kItens));
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL, LOCALI) SELECT "
                       "'BNC', LPAD(G::TEXT, 5, ' '), 0, 0, 'BNC-' || G, 'B01', 'CORREDOR ' || (G % 30) "
                       "FROM GENERATE_SERIES(1, %1) G")
            .arg(kItens));
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV) "
            "SELECT 'B' || LPAD(F::TEXT, 2, '0'), 'BNC', LPAD(G::TEXT, 5, ' '), 0, 0, M.CODMUL, 100 + G % 7, "
            "G % 3 FROM GENERATE_SERIES(1, %1) G CROSS JOIN GENERATE_SERIES(1, %2) F "
            "CROSS JOIN (VALUES (0), (-1), (1), (2)) M (CODMUL)")
            .arg(kItens)
            .arg(kFiliais));
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TR_MOV (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, DATMOV, SALANT, QTDVEN, "
            "QTDCOM, QTDOUT, VENFIS) "
            "SELECT 'B' || LPAD(F::TEXT, 2, '0'), 'BNC', LPAD(G::TEXT, 5, ' '), 0, 0, M.CODMUL, "
            "DATE_TRUNC('day', LOCALTIMESTAMP) - D * INTERVAL '1 day' + INTERVAL '10 hours', 100 + D, 1, 0, "
            "0, 0 "
            "FROM GENERATE_SERIES(1, %1) G CROSS JOIN GENERATE_SERIES(1, %2) F "
            "CROSS JOIN (VALUES (0), (-1), (1), (2)) M (CODMUL) CROSS JOIN GENERATE_SERIES(1, %3) D")
            .arg(kItens)
            .arg(kFiliais)
            .arg(kDias));
    for (const char* tabela : {"TD_FIL", "TD_MUL", "TT_PRO", "TT_GRA", "TT_SAL", "TR_MOV"})
        c.ExecSQL(QStringLiteral("ANALYZE ") + QLatin1String(tabela));
}

TComandoSQL Comando(TdmSalEst& dm, bool historico) {
    const std::vector<TLocalEstoque> locais = dm.AbreEstoques();
    const QDate hoje = QDate::currentDate();
    const QString referencia = QStringLiteral("BNC-1250");
    return historico ? MontaSQLSaldoHistorico(referencia, locais, hoje.addDays(-10))
                     : MontaSQLSaldoAtual(referencia, locais, false, hoje, false);
}

// The plan the server ran for a statement, with its timings.
void MostraPlano(bool historico) {
    TdmSalEst dm(conexao);
    TComandoSQL comando = Comando(dm, historico);
    comando.Linhas.prepend(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS)"));
    const auto plano = AbreConsulta(conexao, comando.Linhas, comando.Parametros);
    std::printf("---- %s\n", historico ? "an earlier day" : "today");
    for (plano->First(); !plano->Eof(); plano->Next())
        std::printf("%s\n", qPrintable(plano->Fields(0)->AsString()));
}

void Consulta(benchmark::State& state, bool historico) {
    TdmSalEst dm(conexao);
    const std::vector<TLocalEstoque> locais = dm.AbreEstoques();
    const TComandoSQL comando = Comando(dm, historico);
    int linhas = 0;
    for (auto _ : state) {
        dm.AbreSaldo(comando);
        linhas = dm.qrDin_Saldo.RecordCount();
        dm.qrDin_Saldo.Close();
    }
    state.counters["filiais"] = linhas;
    state.counters["locais"] = double(locais.size());
}

void SaldoDeHoje(benchmark::State& s) {
    Consulta(s, false);
}
void SaldoDeDezDiasAtras(benchmark::State& s) {
    Consulta(s, true);
}

} // namespace

BENCHMARK(SaldoDeHoje)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(SaldoDeDezDiasAtras)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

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
            MostraPlano(false);
            MostraPlano(true);
        }
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}

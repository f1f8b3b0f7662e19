// The product history's monthly chart and turnover statements for one grade item over 20
// branches and 5,000,000 stock movements (a year, two warehouses a branch), run on the database
// given by `scripts/db env`. The branches, the item and its movements are inserted inside a
// transaction that is rolled back at the end, so the database is left as it was. Each statement
// runs twice: reading whole months from the monthly sums (the program's way) and, as the
// baseline, reading every movement.

#include "BancoBench.h"
#include "lookups/NVDHIPRO.h"

namespace {

constexpr int kFiliais = 20;
constexpr int kMovimentosPorEstoque = 125000; // x 2 warehouses x 20 branches = 5,000,000
TCustomConnection* conexao = nullptr;

void Popula(TCustomConnection& c) {
    c.ExecSQL(QStringLiteral("INSERT INTO TD_FIL (CODFIL, NOMFIL, FILATI) "
                             "SELECT 'B' || LPAD(F::TEXT, 2, '0'), 'FILIAL DE TESTE ' || F, 'T' "
                             "  FROM GENERATE_SERIES(1, %1) F")
                  .arg(kFiliais));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT) VALUES ('BNC', 'BENCH', 'ITEM DE TESTE')"));
    c.ExecSQL(QStringLiteral("INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO) "
                             "VALUES ('BNC', 'BENCH', 1, 1, 'BENCH-1')"));
    // one movement every 252 seconds of 2025 in each warehouse: mostly sales, a purchase every
    // hundredth, a transfer every fiftieth; the balance before each row follows a saw-tooth
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TR_MOV (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, DATMOV, SALANT, QTDVEN, "
            "                    QTDCOM, QTDOUT, VENFIS, VLRVEN, VLRCOM, VLROUT, VENFIN) "
            "SELECT 'B' || LPAD(F::TEXT, 2, '0'), 'BNC', 'BENCH', 1, 1, W, "
            "       TIMESTAMP '2025-01-01 00:00:00' + I * INTERVAL '252 seconds', 500 + I % 300, "
            "       CASE WHEN I % 100 = 0 OR I % 50 = 0 THEN 0 ELSE 1 + I % 5 END, "
            "       CASE WHEN I % 100 = 0 THEN 300 ELSE 0 END, "
            "       CASE WHEN I % 100 <> 0 AND I % 50 = 0 THEN CASE W WHEN 0 THEN 20 ELSE -20 END ELSE 0 "
            "END, "
            "       0, "
            "       CASE WHEN I % 100 = 0 OR I % 50 = 0 THEN 0 ELSE (1 + I % 5) * 32.5 END, "
            "       CASE WHEN I % 100 = 0 THEN 7500 ELSE 0 END, "
            "       CASE WHEN I % 100 <> 0 AND I % 50 = 0 THEN CASE W WHEN 0 THEN 500 ELSE -500 END ELSE 0 "
            "END, "
            "       0 "
            "  FROM GENERATE_SERIES(1, %1) F, GENERATE_SERIES(0, 1) W, GENERATE_SERIES(0, %2) I")
            .arg(kFiliais)
            .arg(kMovimentosPorEstoque - 1));
    c.ExecSQL(QStringLiteral("ANALYZE TR_MOV"));
    c.ExecSQL(QStringLiteral("ANALYZE TD_FIL"));
}

TFiltroGrafico FiltroAno(bool ComEstoque, bool Resumo) {
    TFiltroGrafico f;
    for (int i = 1; i <= kFiliais; ++i)
        f.Filiais << QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0'));
    f.Chave = {QStringLiteral("BNC"), QStringLiteral("BENCH"), 1, 1};
    f.Inicial = QDate(2025, 1, 1);
    f.Final = QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59));
    f.Apresentacao = TApresentacao::Mensal;
    f.FiltraEstoque = ComEstoque;
    f.Estoque = 1;
    f.Resumo = Resumo;
    return f;
}

// Opens one statement of the data module over the year, once per iteration.
void Abre(benchmark::State& state, TQuery TDmhispro::*Consulta,
          void (TDmhispro::*Abre)(const TFiltroGrafico&), bool ComEstoque, bool Resumo) {
    TDmhispro dm(conexao);
    const TFiltroGrafico f = FiltroAno(ComEstoque, Resumo);
    int linhas = 0;
    TMedicaoBanco medicao(state, *conexao, 500);
    for (auto _ : state) {
        (dm.*Abre)(f);
        linhas = (dm.*Consulta).RecordCount();
        (dm.*Consulta).Close();
    }
    state.counters["linhas"] = linhas;
}

// state.range(0): 1 reads the monthly sums, 0 every movement
void GraficoMensal(benchmark::State& s) {
    Abre(s, &TDmhispro::qrDin_Grafico, &TDmhispro::AbreGrafico, false, s.range(0) != 0);
}
void GraficoMensalComEstoque(benchmark::State& s) {
    Abre(s, &TDmhispro::qrDin_Grafico, &TDmhispro::AbreGrafico, true, s.range(0) != 0);
}
void GiroMensal(benchmark::State& s) {
    Abre(s, &TDmhispro::qrDin_Giro, &TDmhispro::AbreGiro, false, s.range(0) != 0);
}

} // namespace

BENCHMARK(GraficoMensal)
    ->Name("Grafico/mensal")
    ->ArgName("resumo")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(GraficoMensalComEstoque)
    ->Name("Grafico/mensal com estoque")
    ->ArgName("resumo")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(GiroMensal)
    ->Name("Giro/mensal")
    ->ArgName("resumo")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return ExecutaBenchmarks(argc, argv, Popula, conexao);
}

// The future-delivery fulfilment over a store with 100,000 sold items: the search of the items
// still to deliver (100 sales of 1,000 items, 300 of them future deliveries), and a confirmation
// of 50 rows that change type (each split into a new sold item and a new DAV line, its orders
// consumed). The data is written inside a transaction on the database given by `scripts/db env`
// and rolled back at the end; each confirmation runs under a savepoint undone afterwards.

#include "BancoBench.h"
#include "fulfilment/nvdeffut.h"

#include <benchmark/benchmark.h>

namespace {

// Keep this a multiple of kVendas: the items per sale are the integer quotient, 100000 / 100 =
// 1000, and a remainder would be dropped.
constexpr int kItens = 100000;
constexpr int kVendas = 100;
constexpr int kFuturosVenda = 3;
constexpr int kConfirmados = 50;
TCustomConnection* conexao = nullptr;

// 100 sales of 1,000 items each (a DAV of 1,000 lines behind each), the first 3 items of each
// still waiting for their delivery, each with an order placed.
void Popula(TCustomConnection& c) {
    // The keys are derived from the sale number S, and the later inserts rebuild them to link
    // their rows: S = 7 gives NUMPED '99900007' here and SEQUEN '9999900007' in TT_VEN.
    c.ExecSQL(QStringLiteral("INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, FLGEST, "
                             "FILENT, NUMENT, SIGNAT)"
                             " SELECT '001', 'O', '999' || LPAD(S::TEXT, 5, '0'), '001', '   101', "
                             "LOCALTIMESTAMP(0), 'E', '001', 1, 2"
                             "   FROM GENERATE_SERIES(1, %1) S")
                  .arg(kVendas));
    c.ExecSQL(QStringLiteral("INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATVEN, DATHOR, "
                             "NATURE, FILCLI, CODCLI, FILVEN,"
                             " CODVEN, FLGEST)"
                             " SELECT '001', '000', '9', LPAD(S::TEXT, 6, ' '), '99999' || LPAD(S::TEXT, 5, "
                             "'0'), LOCALTIMESTAMP(0),"
                             "        LOCALTIMESTAMP(0), 3, '001', '   101', '001', '  2', 'E'"
                             "   FROM GENERATE_SERIES(1, %1) S")
                  .arg(kVendas));
    // The cross join yields 100 * 1,000 rows. With kFuturosVenda at 3, items 1 to 3 of a sale get
    // QTDFUT 6, QTDPEN 10 and a null FLGFUT, while items 4 to 1000 get 0, 0 and 'E'.
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV,"
                       " VLRMOV, QTDFUT, QTDPEN, QTD_CM, VLRICM, BASICM, SITMOV, FLGFUT, SIGNAT)"
                       " SELECT '001', '99999' || LPAD(S::TEXT, 5, '0'), G, '001', '  101', 1, 1, 10, 899.00,"
                       "        CASE WHEN G <= %3 THEN 6 ELSE 0 END, CASE WHEN G <= %3 THEN 10 ELSE 0 END,"
                       "        10, 161.82, 899.00, 'N', CASE WHEN G <= %3 THEN NULL ELSE 'E' END, 2"
                       "   FROM GENERATE_SERIES(1, %1) S, GENERATE_SERIES(1, %2) G")
            .arg(kVendas)
            .arg(kItens / kVendas)
            .arg(kFuturosVenda));
    c.ExecSQL(QStringLiteral(
                  "INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR,"
                  " CODTAM, QTDITE, QTDENT, FLGEST, FILRES, CODMUL, TIPENT, VLRITE, VLRCUS, VLRPGT, FILIVE,"
                  " SEQIVE, NUMIVE, FILEND, NUMEND, VLRICM, BASICM, SIGNAT)"
                  " SELECT '001', '999' || LPAD(S::TEXT, 5, '0'), 'O', G, G, '001', '  101', 1, 1, 10, 10,"
                  "        'E', '001', 0, CASE WHEN G <= %3 THEN 5 ELSE 0 END, 89.90, 539.40, 899.00, '001',"
                  "        '99999' || LPAD(S::TEXT, 5, '0'), G, '001', 1, 161.82, 899.00, 2"
                  "   FROM GENERATE_SERIES(1, %1) S, GENERATE_SERIES(1, %2) G")
                  .arg(kVendas)
                  .arg(kItens / kVendas)
                  .arg(kFuturosVenda));
    // S * 10 + G keeps SEQUEN distinct only while kFuturosVenda is at most 10: sale 1 item 3 gives
    // 13 and sale 2 item 1 gives 21, but an item 11 of sale 1 would also give 21.
    c.ExecSQL(QStringLiteral(
                  "INSERT INTO TT_IVEXIPE (FILPED, TIPPED, NUMPED, NUMITE, SEQUEN, CODFIL, FILIVE, SEQIVE,"
                  " NUMIVE, QTDENC, FLGEST)"
                  " SELECT '001', 'O', '999' || LPAD(S::TEXT, 5, '0'), G, S * 10 + G, '999', '001',"
                  "        '99999' || LPAD(S::TEXT, 5, '0'), G, 2, 'A'"
                  "   FROM GENERATE_SERIES(1, %1) S, GENERATE_SERIES(1, %2) G")
                  .arg(kVendas)
                  .arg(kFuturosVenda));
    // The rows are uncommitted, so autovacuum cannot gather statistics on them; analysing within
    // the same transaction lets the planner see the new table sizes instead of choosing plans from
    // the old ones.
    for (const char* t : {"TT_IVE", "TT_IOR", "TT_VEN", "TT_ORC", "TT_IVEXIPE"})
        c.ExecSQL(QStringLiteral("ANALYZE ") + QLatin1String(t));
}

void PesquisaEntregas(benchmark::State& state) {
    TdmEfetivaEntregaFutura dm(conexao);
    dm.LeFuncionalidades();
    int linhas = 0;
    {
        // The inner block ends the measurement object's life right after the loop, before the row
        // counter is set.
        TMedicaoBanco medicao(state, *conexao, 200);
        for (auto _ : state) {
            dm.Pesquisa(TFiltrosEntregaFutura());
            linhas = dm.qrDinNotas.RecordCount();
        }
    }
    state.counters["linhas"] = linhas;
}

// Each iteration searches again and marks its rows off the clock, then times the filter, the check
// and the write. The savepoint nests in the transaction that holds the test data, so undoing it
// restores the undelivered items without losing what Popula inserted.
void ConfirmaCinquenta(benchmark::State& state) {
    TdmEfetivaEntregaFutura dm(conexao);
    dm.LeFuncionalidades();
    for (auto _ : state) {
        state.PauseTiming();
        TTransactionGuard rodada(conexao, TTransactionGuard::TMode::Savepoint);
        dm.Pesquisa(TFiltrosEntregaFutura());
        TDataSet& n = dm.qrDinNotas;
        int mudadas = 0;
        // Rows beyond the first 50 matches, and those of other series, are explicitly set to 'F',
        // so the filter below does not depend on what the search left in APLICA.
        for (n.First(); !n.Eof(); n.Next()) {
            // only the benchmark's own sales (series 9)
            const bool muda =
                mudadas < kConfirmados &&
                n.FieldByName(QStringLiteral("CODSER"))->AsString().trimmed() == QLatin1String("9");
            n.Edit();
            n.FieldByName(QStringLiteral("APLICA"))
                ->SetAsString(muda ? QStringLiteral("T") : QStringLiteral("F"));
            if (muda) {
                // The seeded order lines of these items have TIPENT 5, so '0' is a change of type.
                // The 3 to deliver is below the 6 seeded in QTDFUT.
                n.FieldByName(QStringLiteral("TIPENT"))->SetAsString(QStringLiteral("0"));
                n.FieldByName(QStringLiteral("ENTREGAR"))->SetAsFloat(3);
                // It takes no arguments, so it is called while this row is current and still being
                // edited, after ENTREGAR is set and before the Post.
                dm.RecalculaQuantidades();
                ++mudadas;
            }
            n.Post();
        }
        state.ResumeTiming();
        TFiltroLocal marcadas(n, QStringLiteral("APLICA = 'T'"));
        QStringList erros;
        // An empty text means the rows were accepted. Otherwise the run is marked as failed, and
        // the break is required because SkipWithError does not leave a range-based loop by itself.
        if (const QString aviso = dm.ConfereLinhas(); !aviso.isEmpty()) {
            fprintf(stderr, "%s\n", aviso.toUtf8().constData());
            state.SkipWithError("a row was refused");
            break;
        }
        dm.GravaEntregas(erros);
        state.PauseTiming();
        rodada.Rollback();
        // The timer must be running again when the body ends, since both the next PauseTiming and
        // the end of the loop stop a running timer.
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(PesquisaEntregas)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// A single iteration per repetition stops the library from choosing a count itself, which would
// repeat the costly untimed search and marking; the three repetitions supply the aggregates.
BENCHMARK(ConfirmaCinquenta)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// A main of its own replaces BENCHMARK_MAIN so that Popula and the shared connection can be handed
// to the common runner.
int main(int argc, char** argv) {
    return ExecutaBenchmarks(argc, argv, Popula, conexao);
}

// The future-delivery fulfilment over a store with 100,000 sold items: the search of the items
// still to deliver (a sale of 100,000 items, 300 of them future deliveries), and a confirmation
// of 50 rows that change type (each split into a new sold item and a new DAV line, its orders
// consumed). The data is written inside a transaction on the database given by `scripts/db env`
// and rolled back at the end; each confirmation runs under a savepoint undone afterwards.

#include "BancoBench.h"
#include "fulfilment/nvdeffut.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kItens = 100000;
constexpr int kFuturos = 300;
constexpr int kConfirmados = 50;
TCustomConnection* conexao = nullptr;

void Popula(TCustomConnection& c) {
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, FLGEST, FILENT, NUMENT, SIGNAT)"
        " VALUES ('001', 'O', '99900001', '001', '   101', LOCALTIMESTAMP(0), 'E', '001', 1, 2)"));
    c.ExecSQL(QStringLiteral("INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATVEN, DATHOR, "
                             "NATURE, FILCLI, CODCLI, FILVEN,"
                             " CODVEN, FLGEST) VALUES ('001', '000', '9', '999001', '9999999901', "
                             "LOCALTIMESTAMP(0), LOCALTIMESTAMP(0), 3,"
                             " '001', '   101', '001', '  2', 'E')"));
    // every item is a paint sold; the first ones still wait for their delivery
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV,"
                       " VLRMOV, QTDFUT, QTDPEN, QTD_CM, VLRICM, BASICM, SITMOV, FLGFUT, SIGNAT)"
                       " SELECT '001', '9999999901', G, '001', '  101', 1, 1, 10, 899.00,"
                       "        CASE WHEN G <= %2 THEN 6 ELSE 0 END, CASE WHEN G <= %2 THEN 10 ELSE 0 END,"
                       "        10, 161.82, 899.00, 'N', CASE WHEN G <= %2 THEN NULL ELSE 'E' END, 2"
                       "   FROM GENERATE_SERIES(1, %1) G")
            .arg(kItens)
            .arg(kFuturos));
    c.ExecSQL(QStringLiteral(
                  "INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR,"
                  " CODTAM, QTDITE, QTDENT, FLGEST, FILRES, CODMUL, TIPENT, VLRITE, VLRCUS, VLRPGT, FILIVE,"
                  " SEQIVE, NUMIVE, FILEND, NUMEND, VLRICM, BASICM, SIGNAT)"
                  " SELECT '001', '99900001', 'O', G, G, '001', '  101', 1, 1, 10, 10, 'E', '001', 0,"
                  "        CASE WHEN G <= %2 THEN 5 ELSE 0 END, 89.90, 539.40, 899.00, '001', '9999999901',"
                  "        G, '001', 1, 161.82, 899.00, 2"
                  "   FROM GENERATE_SERIES(1, %1) G")
                  .arg(kItens)
                  .arg(kFuturos));
    c.ExecSQL(QStringLiteral(
                  "INSERT INTO TT_IVEXIPE (FILPED, TIPPED, NUMPED, NUMITE, SEQUEN, CODFIL, FILIVE, SEQIVE,"
                  " NUMIVE, QTDENC, FLGEST)"
                  " SELECT '001', 'O', '99900001', G, 1, '999', '001', '9999999901', G, 2, 'A'"
                  "   FROM GENERATE_SERIES(1, %1) G")
                  .arg(kFuturos));
    c.ExecSQL(QStringLiteral("UPDATE TT_IVEXIPE SET SEQUEN = NUMITE WHERE CODFIL = '999'"));
    for (const char* t : {"TT_IVE", "TT_IOR", "TT_VEN", "TT_IVEXIPE"})
        c.ExecSQL(QStringLiteral("ANALYZE ") + QLatin1String(t));
}

TFiltrosEntregaFutura FiltroCliente() {
    TFiltrosEntregaFutura f;
    f.Documento = true;
    f.CodFil = QStringLiteral("001");
    f.CodSer = QStringLiteral("9");
    f.NumNot = QStringLiteral("999001");
    return f;
}

void PesquisaEntregas(benchmark::State& state) {
    TdmEfetivaEntregaFutura dm(conexao);
    dm.LeFuncionalidades();
    int linhas = 0;
    {
        TMedicaoBanco medicao(state, *conexao, 200);
        for (auto _ : state) {
            dm.Pesquisa(TFiltrosEntregaFutura());
            linhas = dm.qrDinNotas.RecordCount();
        }
    }
    state.counters["linhas"] = linhas;
}

void ConfirmaCinquenta(benchmark::State& state) {
    TdmEfetivaEntregaFutura dm(conexao);
    dm.LeFuncionalidades();
    for (auto _ : state) {
        state.PauseTiming();
        TTransactionGuard rodada(conexao, TTransactionGuard::TMode::Savepoint);
        dm.Pesquisa(FiltroCliente());
        TDataSet& n = dm.qrDinNotas;
        int mudadas = 0;
        for (n.First(); !n.Eof(); n.Next()) {
            const bool muda = mudadas < kConfirmados;
            n.Edit();
            n.FieldByName(QStringLiteral("APLICA"))
                ->SetAsString(muda ? QStringLiteral("T") : QStringLiteral("F"));
            if (muda) {
                n.FieldByName(QStringLiteral("TIPENT"))->SetAsString(QStringLiteral("0"));
                n.FieldByName(QStringLiteral("ENTREGAR"))->SetAsFloat(3);
                dm.RecalculaQuantidades();
                ++mudadas;
            }
            n.Post();
        }
        state.ResumeTiming();
        TFiltroLocal marcadas(n, QStringLiteral("APLICA = 'T'"));
        QStringList erros;
        if (!dm.ConfereLinhas().isEmpty()) state.SkipWithError("a row was refused");
        dm.GravaEntregas(erros);
        state.PauseTiming();
        rodada.Rollback();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(PesquisaEntregas)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ConfirmaCinquenta)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return ExecutaBenchmarks(argc, argv, Popula, conexao);
}

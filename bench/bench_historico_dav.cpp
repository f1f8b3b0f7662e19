// The DAV movement history among 200,000 DAVs (two lines each, of 2,000 customers): the list of
// one customer's DAVs, the statement the screen's client filter runs, on the database given by
// `scripts/db env`. The DAVs are inserted inside a transaction that is rolled back at the end, so
// the database is left as it was.

#include "BancoBench.h"
#include "fulfilment/NVDHIORC.h"
#include "platform/Query.h"

namespace {

constexpr int kDAVs = 200000;
TCustomConnection* conexao = nullptr;

void Popula(TCustomConnection& c) {
    // DAVs 10000000 .. 10199999 of branch 001, customers "B00000" .. "B01999"
    c.ExecSQL(QStringLiteral("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, SIGNAT) "
                             "SELECT '001', 'B' || LPAD(N::TEXT, 5, '0'), 'CLIENTE ' || N, 'BENCH', 0, 1 "
                             "  FROM GENERATE_SERIES(0, 1999) N"));
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, FLGEST, VLRTOT, VLRDES,"
            "                    SINAL, QTDPAR, VLRPAR, FILPGT, CODPGT, FILVEN, CODVEN, SIGNAT) "
            "SELECT '001', CASE WHEN N % 10 = 0 THEN 'S' ELSE 'O' END, (10000000 + N)::TEXT, '001',"
            "       'B' || LPAD((N % 2000)::TEXT, 5, '0'), TIMESTAMP '2025-01-01 08:00:00' + N * INTERVAL '5 "
            "minutes',"
            "       'E', 100, 0, 0, 1, 100, '001', '  1', '001', '  2', 2 "
            "  FROM GENERATE_SERIES(0, %1) N")
            .arg(kDAVs - 1));
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR, CODTAM, "
            "QTDITE,"
            "                    QTDENT, FLGEST, VLRITE, VLRENT, CODMUL, TIPENT, SIGNAT) "
            "SELECT ORC.CODFIL, ORC.NUMPED, ORC.TIPPED, I, I, '001', '  201', 0, 0, 2, 0, 'E', 25, 25, 0, 0, "
            "2 "
            "  FROM TT_ORC ORC CROSS JOIN GENERATE_SERIES(1, 2) I "
            " WHERE ORC.CODFIL = '001' AND LENGTH(ORC.NUMPED) = 8 AND ORC.NUMPED BETWEEN '10000000' AND '%1'")
            .arg(10000000 + kDAVs - 1));
    for (const char* tabela : {"TT_CLI", "TT_ORC", "TT_IOR"})
        c.ExecSQL(QStringLiteral("ANALYZE %1").arg(QLatin1String(tabela)));
}

// The DAVs of one customer (100 of them), as the screen lists them.
void PorCliente(benchmark::State& state) {
    TdmHistoricoOrcamento dm(conexao, conexao);
    TFiltrosHistoricoDAV f;
    f.FilCli = QStringLiteral("001");
    f.CodCli = QStringLiteral("B01234");
    int linhas = 0;
    for (auto _ : state) {
        dm.Pesquisa(f);
        linhas = dm.qrOrcamento.RecordCount();
        dm.qrOrcamento.Close();
    }
    state.counters["davs"] = linhas;
}

} // namespace

BENCHMARK(PorCliente)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return ExecutaBenchmarks(argc, argv, Popula, conexao);
}

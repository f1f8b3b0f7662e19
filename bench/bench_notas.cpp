// Issued invoices among 1,000,000 (two years of sales of one printer): the search by document
// (branch, series, ECF and number) and by a month's period, and loading one invoice of 100
// lines into "Manutenção de Notas" (header, lines, cheques, current-account entries and
// operations), run on the database given by `scripts/db env`. The invoices are inserted inside
// a transaction that is rolled back at the end, so the database is left as it was.

#include "BancoBench.h"
#include "foundation/NVUFuncoesBanco.h"
#include "fulfilment/NVDCONNT.h"
#include "fulfilment/NVDLCNOT.h"
#include "platform/Query.h"

namespace {

constexpr int kNotas = 1000000;
TCustomConnection* conexao = nullptr;

void Popula(TCustomConnection& c) {
    // numbers 0 .. 999999 of printer 900, series "1", about 1,370 a day from 2025
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, CNT_RO, SEQUEN, DATVEN, DATHOR, NATURE, "
            "                    FILCLI, CODCLI, FLGEST, VLRNOT, VLRLIQ, VLRTOT, FILUSU, CODUSU, FILVEN, "
            "                    CODVEN, FILPGT, CODPGT, CODCTR, MODNOT, FLGNFE) "
            "SELECT '001', '900', '1', LPAD(N::TEXT, 6, ' '), '0', LPAD((20000000 + N)::TEXT, 10, ' '), "
            "       TIMESTAMP '2025-01-01 08:00:00' + N * INTERVAL '63 seconds', "
            "       TIMESTAMP '2025-01-01 08:00:00' + N * INTERVAL '63 seconds', 1, '001', '    12', "
            "       'Q', 100, 100, 100, '001', '  2', '001', '  2', '001', '  1', 1, '55', '1' "
            "  FROM GENERATE_SERIES(0, %1) N")
            .arg(kNotas - 1));
    // the invoice loaded: 100 lines
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_IVE (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, VLRITE, QTDMOV, "
        "                    VLRMOV, SITKIT, SITMOV, VEN_DATHOR) "
        "SELECT '001', LPAD((20000000 + 500000)::TEXT, 10, ' '), I, '001', '  201', 0, 0, 1, 10, 1, 10, '2', "
        "       'N', TIMESTAMP '2026-01-01 00:00:00' "
        "  FROM GENERATE_SERIES(1, 100) I"));
    for (const char* tabela : {"TT_VEN", "TT_IVE"})
        c.ExecSQL(QStringLiteral("ANALYZE %1").arg(QLatin1String(tabela)));
}

// Opens the search's first page of rows, as the dialog shows them.
void Busca(benchmark::State& state, const TFiltrosNota& f) {
    TdmLocalizaNF dm(conexao);
    int linhas = 0;
    for (auto _ : state) {
        dm.Pesquisa(f, QString());
        linhas = dm.qr_DinLocalizaNF.LinhasLidas();
        dm.qr_DinLocalizaNF.Close();
    }
    state.counters["notas"] = linhas;
}

void PorDocumento(benchmark::State& state) {
    TFiltrosNota f;
    f.Documento = true;
    f.FilDoc = QStringLiteral("001");
    f.SerDoc = QStringLiteral("1");
    f.EcfDoc = QStringLiteral("900");
    f.NumDoc = QStringLiteral("123456");
    Busca(state, f);
}

void PorPeriodo(benchmark::State& state) {
    TFiltrosNota f;
    f.Periodo = true;
    f.PerIni = QDate(2025, 6, 1);
    f.PerFim = QDate(2025, 6, 30);
    Busca(state, f);
}

void CargaNota(benchmark::State& state) {
    TDmConsultaNota dm(conexao);
    int itens = 0;
    for (auto _ : state) {
        dm.AbreVenda(QStringLiteral("001"), QStringLiteral("900"), QStringLiteral("1"),
                     QStringLiteral("500000"), 0);
        if (!dm.Venda.Active() || dm.Venda.IsEmpty()) {
            state.SkipWithError("a nota não foi encontrada");
            break;
        }
        dm.AbreItens(TExibeKit::Itens);
        dm.AbreCheques();
        dm.AbreLancamentos();
        dm.AbreOperacoes();
        itens = dm.qrDin_Itens.RecordCount();
        dm.FechaTudo();
    }
    state.counters["itens"] = itens;
}

} // namespace

BENCHMARK(PorDocumento)
    ->Name("Busca/documento")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(PorPeriodo)
    ->Name("Busca/um mes")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(CargaNota)
    ->Name("Carga/nota de 100 itens")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    DefineTipoBanco(TTipoBanco::tbPostgreSQL);
    TDatabase c(QStringLiteral("DBGeral")); // the main database, as the screens have it
    ConfiguraConexaoBench(c);
    c.Connect();
    {
        TTransactionGuard transacao(&c); // never committed: the data goes with it
        Popula(c);
        conexao = &c;
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}

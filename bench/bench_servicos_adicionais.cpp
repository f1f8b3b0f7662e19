// The query of additional services sold over 1,000,000 services: by customer, by one day and by
// one week of inclusion, the statement the screen builds and the log of the first row, run on the
// database given by `scripts/db env`. The services are inserted inside a transaction that is
// rolled back at the end, so the database is left as it was.
//
// The services: 400,000 with 200,000 DAVs, 400,000 with 200,000 sales and 200,000 stand-alone
// ones paid by as many receipts, over 20,000 customers (about 50 services each) and two years of
// inclusion dates (about 1,370 services a day).

#include "BancoBench.h"
#include "lookups/NVDLCSAV.h"
#include "lookups/NVULCSAV.h"

#include <QDate>
#include <cstdio>
#include <benchmark/benchmark.h>

namespace {

constexpr int kDocumentos = 200000; // DAVs, sales and receipts each
constexpr int kClientes = 20000;
TCustomConnection* conexao = nullptr;

// The day of the n-th service, spread over the two years from 01/01/2025.
const char* const kDataServico =
    "TIMESTAMP '2025-01-01 08:00:00' + ((G::BIGINT * 7919) % 730) * INTERVAL '1 day' "
    "+ ((G::BIGINT * 104729) % 36000) * INTERVAL '1 second'";

// The services of one origin: Origem gives FILPED, TIPPED, NUMPED, NUMITE, FILVEN, SEQVEN, NUMIVE,
// CODAVU, FILRTT, SEQRTT, FILCLI, CODCLI and FLGEST of the I-th service (of PorDocumento) of the
// D-th document; the services are numbered from Primeiro + 1.
void InsereServicos(TCustomConnection& c, const QString& Origem, int PorDocumento, int Primeiro) {
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_SAV (CODFIL, SEQUEN, NUMSEQ, FILPED, TIPPED, NUMPED, NUMITE, FILVEN, SEQVEN, "
            "                    NUMIVE, CODAVU, FILRTT, SEQRTT, FILCLI, CODCLI, FLGEST, CODSAD, VALSAD, "
            "                    VALSADORI, VALIDA, TIPVAL, NUMSER, SOMTOT, DATINC) "
            "SELECT 'BSV', LPAD(G::TEXT, 10, ' '), G, %1, "
            "       T[1 + G % CARDINALITY(T)], 10 + G % 90, 10 + G % 90, 12, 2, 'NS' || G, 'T', %2 "
            "  FROM (SELECT D, I, %3 + (D - 1) * %4 + I AS G "
            "          FROM GENERATE_SERIES(1, %5) D, GENERATE_SERIES(1, %4) I) X, "
            "       (SELECT ARRAY_AGG(CODTAB ORDER BY CODTAB) AS T FROM TD_SAD) K")
            .arg(Origem, QString::fromLatin1(kDataServico), QString::number(Primeiro),
                 QString::number(PorDocumento), QString::number(kDocumentos)));
}

void Popula(TCustomConnection& c) {
    const QString n = QString::number(kDocumentos);
    const QString cli = QString::number(kClientes);
    const QString data = QString::fromLatin1(kDataServico);
    // customer of the n-th document
    const QString cliente = QStringLiteral("LPAD((1 + (G * 37) % %1)::TEXT, 6, ' ')").arg(cli);
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, SIGNAT) "
                       "SELECT 'BSV', LPAD(G::TEXT, 6, ' '), 'CLIENTE DE SERVIÇOS ' || G, 'SOBRENOME', 1 "
                       "  FROM GENERATE_SERIES(1, %1) G")
            .arg(cli));
    c.ExecSQL(QStringLiteral("INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FLGEST, FILCLI, CODCLI) "
                             "SELECT 'BSV', 'O', LPAD(G::TEXT, 8, '0'), 'A', 'BSV', %2 "
                             "  FROM GENERATE_SERIES(1, %1) G")
                  .arg(n, cliente));
    c.ExecSQL(QStringLiteral("INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATVEN, FILCLI, "
                             "                    CODCLI, FLGEST) "
                             "SELECT 'BSV', '001', '1', LPAD(G::TEXT, 10, '0'), LPAD(G::TEXT, 10, ' '), %3, "
                             "       'BSV', %2, 'E' "
                             "  FROM GENERATE_SERIES(1, %1) G")
                  .arg(n, cliente, data));
    c.ExecSQL(QStringLiteral("INSERT INTO TT_RTT (CODFIL, SEQUEN, CODAVU, CODRTT, DATREC, VLRREC, FLGEST) "
                             "SELECT 'BSV', LPAD(G::TEXT, 10, ' '), 'B' || G, 1, %2, 100, 'A' "
                             "  FROM GENERATE_SERIES(1, %1) G")
                  .arg(n, data));
    // two services per DAV and per sale, one per receipt; the kinds of the demo in turn
    InsereServicos(
        c, "'BSV', 'O', LPAD(D::TEXT, 8, '0'), I, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'A'", 2, 0);
    InsereServicos(
        c, "NULL, NULL, NULL, NULL, 'BSV', LPAD(D::TEXT, 10, ' '), I, NULL, NULL, NULL, NULL, NULL, 'F'", 2,
        2 * kDocumentos);
    InsereServicos(
        c,
        QStringLiteral("NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'B' || D, 'BSV', "
                       "LPAD(D::TEXT, 10, ' '), 'BSV', LPAD((1 + (D * 37) % %1)::TEXT, 6, ' '), 'A'")
            .arg(kClientes),
        1, 4 * kDocumentos);
    for (const char* tabela : {"TT_CLI", "TT_ORC", "TT_VEN", "TT_RTT", "TT_SAV", "TL_SAV"})
        c.ExecSQL(QStringLiteral("ANALYZE ") + QLatin1String(tabela));
}

// With NV_BENCH_PLANO set, the plan of a statement as it ran, on the standard error.
void MostraPlano(const TComandoSQL& Comando) {
    if (qEnvironmentVariableIsEmpty("NV_BENCH_PLANO")) return;
    TComandoSQL explica = Comando;
    explica.Linhas.prepend(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS)"));
    TUniQuery q;
    q.SetConnection(conexao);
    explica.AplicaEm(q);
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        fprintf(stderr, "%s\n", qPrintable(q.Fields(0)->AsString()));
    q.Close();
}

// The search as the screen runs it: the statement, then the log of the first row.
void Busca(benchmark::State& state, void (*filtro)(TFiltrosSAV&)) {
    TdmConsultaServicosAdicionais dm(conexao);
    TFiltrosSAV f;
    filtro(f);
    const TComandoSQL comando = MontaSQLServicosVendidos(f);
    MostraPlano(comando);
    int linhas = 0;
    for (auto _ : state) {
        dm.AbrePesquisa(comando);
        linhas = dm.qrDin_ConsultaSAV.RecordCount();
        dm.AbreLog();
        dm.Fecha();
    }
    state.counters["linhas"] = linhas;
}

// One customer: about 50 services of the three origins.
void PorCliente(benchmark::State& s) {
    Busca(s, [](TFiltrosSAV& f) {
        f.Cliente = true;
        f.FilialCliente = QStringLiteral("BSV");
        f.CodigoCliente = QStringLiteral("1234");
    });
}
// One day of inclusion: about 1,370 services.
void PorDia(benchmark::State& s) {
    Busca(s, [](TFiltrosSAV& f) {
        f.DataInclusao = true;
        f.De = f.Ate = QDate(2025, 6, 10);
    });
}
// One week of inclusion: about 9,600 services.
void PorSemana(benchmark::State& s) {
    Busca(s, [](TFiltrosSAV& f) {
        f.DataInclusao = true;
        f.De = QDate(2025, 6, 9);
        f.Ate = QDate(2025, 6, 15);
    });
}
// One customer over a month, newest change first.
void PorClienteNoMes(benchmark::State& s) {
    Busca(s, [](TFiltrosSAV& f) {
        f.Cliente = true;
        f.FilialCliente = QStringLiteral("BSV");
        f.CodigoCliente = QStringLiteral("1234");
        f.DataInclusao = true;
        f.De = QDate(2025, 6, 1);
        f.Ate = QDate(2025, 6, 30);
        f.Ordem = 1;
    });
}

} // namespace

BENCHMARK(PorCliente)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PorDia)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PorSemana)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(PorClienteNoMes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return ExecutaBenchmarks(argc, argv, Popula, conexao);
}

// The product label searches on a large store: "Cadastro" with a department over a register of
// 1,000,000 grades (10,000 products of 100 sizes; the department holds 100 of the products), and
// "Compra / Transferência" of one day over a month of 500,000 purchase lines (5,000 purchases
// of 100 lines, dated as a store enters them: the later the purchase, the later its day, about
// 167 a day). Goals: 1 s and 500 ms (medians). The data is written inside a transaction on
// the database given by `scripts/db env` and rolled back at the end.

#include "BancoBench.h"
#include "fulfilment/NVUFontesEtiquetas.h"
#include "platform/Query.h"

#include <benchmark/benchmark.h>

namespace {

TCustomConnection* conexao = nullptr;

void Popula(TCustomConnection& c) {
    c.ExecSQL(QStringLiteral("INSERT INTO TD_DEP (CODTAB, DESDEP) VALUES (77, 'BENCH ETIQUETAS'),"
                             " (78, 'BENCH OUTROS') ON CONFLICT DO NOTHING"));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, REFBAS, ESPMAT, CODDEP, SIGNAT)"
        " SELECT '001', 'Z' || LPAD(CAST(I - 1 AS VARCHAR), 4, '0'), 'BENCH ETIQUETA ' || I, 'BZ' || I,"
        "        'ESPECIFICACAO ' || I, CASE WHEN I % 100 = 0 THEN 77 ELSE 78 END, 0"
        "   FROM GENERATE_SERIES(1, 10000) I"));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL)"
        " SELECT '001', 'Z' || LPAD(CAST(I - 1 AS VARCHAR), 4, '0'), 1, T, 'BZ' || I || '-' || T, '001'"
        "   FROM GENERATE_SERIES(1, 10000) I, GENERATE_SERIES(1, 100) T"));
    // prices of the two tables for the department's grades and the grades bought
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, CODMOE)"
        " SELECT '001', P, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, 10 + GRA.CODTAM, 1"
        "   FROM TT_GRA GRA INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT,"
        "        GENERATE_SERIES(1, 2) P"
        "  WHERE GRA.FILMAT = '001' AND GRA.CODMAT LIKE 'Z%' AND (PRO.CODDEP = 77 OR GRA.CODTAM <= 10)"
        " ON CONFLICT DO NOTHING"));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_COM (CODFIL, SEQUEN, CODSER, NUMNOT, DATOPE, FLGEST)"
        " SELECT '001', 970000 + P, '1', LPAD(CAST(970000 + P AS VARCHAR), 10, '0'),"
        "        CURRENT_DATE - CAST(FLOOR((5000 - P) * 30 / 5000.0) AS INTEGER) + TIME '10:00', 'A'"
        "   FROM GENERATE_SERIES(1, 5000) P"));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_ICO (CODFIL, SEQUEN, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDMOV, VLRMOV, SITMOV,"
        " COM_DATOPE)"
        " SELECT '001', 970000 + P, L, '001', 'Z' || LPAD(CAST((P * 7 + L) % 10000 AS VARCHAR), 4, '0'), 1,"
        "        1 + L % 10, 1 + L % 6, 10, 'N',"
        "        CURRENT_DATE - CAST(FLOOR((5000 - P) * 30 / 5000.0) AS INTEGER) + TIME '10:00'"
        "   FROM GENERATE_SERIES(1, 5000) P, GENERATE_SERIES(1, 100) L"));
    for (const char* t : {"TT_PRO", "TT_GRA", "TT_PRE", "TT_COM", "TT_ICO"})
        c.ExecSQL(QStringLiteral("ANALYZE ") + QLatin1String(t));
}

TFiltrosEtiqueta Filtros(TFonteEtiqueta Fonte) {
    TFiltrosEtiqueta f;
    f.Fonte = Fonte;
    f.De = f.Ate = QDate::currentDate();
    f.Tabela1Fil = f.Tabela2Fil = QStringLiteral("001");
    f.Tabela1Cod = 1;
    f.Tabela2Cod = 2;
    f.FilialTrabalho = QStringLiteral("001");
    return f;
}

void Pesquisa(benchmark::State& state, const TFiltrosEtiqueta& f, double MetaMs) {
    int linhas = 0;
    TMedicaoBanco medicao(state, *conexao, MetaMs);
    for (auto _ : state) {
        const TPesquisaEtiquetas p = MontaPesquisaEtiquetas(f);
        linhas = AbreConsulta(conexao, p.Sql, p.Valores)->RecordCount();
    }
    state.counters["linhas"] = linhas;
}

void CadastroDepartamento(benchmark::State& s) {
    TFiltrosEtiqueta f = Filtros(TFonteEtiqueta::Cadastro);
    f.Departamento = QStringLiteral("77");
    Pesquisa(s, f, 1000);
}

void CompraDoDia(benchmark::State& s) {
    Pesquisa(s, Filtros(TFonteEtiqueta::CompraTransferencia), 500);
}

} // namespace

BENCHMARK(CadastroDepartamento)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(CompraDoDia)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return ExecutaBenchmarks(argc, argv, Popula, conexao);
}

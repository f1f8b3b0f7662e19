// The batch search over 500,000 batches (5,000 grade items of 100 batches each, from two
// suppliers, every third batch without balance, each balance in two branches): the dialog's
// search of one item with "Desconsiderar lotes com saldo zerado ou negativo" ticked, the same
// by batch number across every item, and the entry's look-up of a typed number. A search opens
// with its first page of rows as the dialog shows it; "Todas" reads every row at once, beside it
// in the same run. The data lives only for the run (one transaction, rolled back).

#include "BancoBench.h"
#include "lookups/NVDLCLOT.h"

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kItens = 5000;
constexpr int kLotesPorItem = 100;
TCustomConnection* conexao = nullptr;

void Popula(TCustomConnection& c) {
    std::fprintf(stderr, "generating %d batches...\n", kItens * kLotesPorItem);
    c.ExecSQL(QStringLiteral(
                  "INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, ESPMAT, REFBAS, CODDEP, CODGRA, TIPPRO, "
                  "QTDMUL, SIGNAT, USALOT) "
                  "SELECT 'BNL', LPAD(G::TEXT, 5, ' '), 'VERNIZ ' || G, 'LINHA ' || (G % 37), 'BNL-' || G, "
                  "1, 0, '0', 1, 2, 'T' FROM GENERATE_SERIES(1, %1) G")
                  .arg(kItens));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL, ITEDIV, ITESUB, "
        "SIGNAT) SELECT FILMAT, CODMAT, 0, 0, 'BNL-' || TRIM(CODMAT), '001', 'ÚNICA', 'ÚNICA', 1 "
        "FROM TT_PRO WHERE FILMAT = 'BNL'"));
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_LOT (CODFIL, SEQUEN, NUMLOT, FILMAT, CODMAT, CODCOR, CODTAM, FILFOR, CODFOR, "
            "DATVAL, "
            "PERABA, FLGPON, LOTATI) "
            "SELECT '009', LPAD(((I - 1) * %1 + L)::TEXT, 10, ' '), 'BN-' || LPAD(L::TEXT, 4, '0'), 'BNL', "
            "       LPAD(I::TEXT, 5, ' '), 0, 0, '001', CASE L % 2 WHEN 0 THEN '   104' ELSE '   605' END, "
            "       TIMESTAMP '2027-01-01 00:00:00' + (L || ' days')::INTERVAL, 0, 'F', "
            "       CASE WHEN L % 50 = 0 THEN 'F' ELSE 'T' END "
            "  FROM GENERATE_SERIES(1, %2) I CROSS JOIN GENERATE_SERIES(1, %1) L")
            .arg(kLotesPorItem)
            .arg(kItens));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_SLO (CODFIL, FILLOT, SEQLOT, CODMUL, FILMAT, CODMAT, CODCOR, CODTAM, "
        "CODLOT, QTDEST, RESERV) "
        "SELECT F.CODFIL, LOT.CODFIL, LOT.SEQUEN, 0, LOT.FILMAT, LOT.CODMAT, 0, 0, LOT.NUMLOT, "
        "       CASE WHEN TRIM(LOT.SEQUEN)::INT % 3 = 0 THEN 0 ELSE 5 END, 0 "
        "  FROM TT_LOT LOT CROSS JOIN (VALUES ('001'), ('002')) F (CODFIL) "
        " WHERE LOT.FILMAT = 'BNL'"));
    for (const char* t : {"TT_PRO", "TT_GRA", "TT_LOT", "TT_SLO"})
        c.ExecSQL(QStringLiteral("ANALYZE ") + QLatin1String(t));
}

void Pesquisa(benchmark::State& state, const TFiltrosLote& f, bool Todas = false) {
    TdmAchaLot dm(conexao);
    if (Todas) dm.qrDin_Lote.LinhasPorPagina = 0;
    int linhas = 0;
    TMedicaoBanco medicao(state, *conexao, Todas ? 1e9 : 50);
    for (auto _ : state) {
        dm.Pesquisa(f);
        linhas = dm.qrDin_Lote.LinhasLidas();
        dm.qrDin_Lote.Close();
    }
    state.counters["linhas"] = linhas;
}

// The dialog's search of one item (its reference fixed), balances above zero only.
void ReferenciaSaldoPositivo(benchmark::State& s) {
    TFiltrosLote f;
    f.Referencia = true;
    f.RefPro = QStringLiteral("BNL-2500");
    f.SomentePositivo = true;
    Pesquisa(s, f);
}
// A batch number across every item, balances above zero only (3,333 rows).
TFiltrosLote Numero() {
    TFiltrosLote f;
    f.Lote = true;
    f.NumLot = QStringLiteral("BN-0042");
    f.SomentePositivo = true;
    return f;
}
void NumeroSaldoPositivo(benchmark::State& s) {
    Pesquisa(s, Numero());
}
void NumeroSaldoPositivoTodas(benchmark::State& s) {
    Pesquisa(s, Numero(), true);
}
// The entry's look-up of a typed number for one item.
void EntradaNumero(benchmark::State& state) {
    TdmAchaLot dm(conexao);
    int linhas = 0;
    TMedicaoBanco medicao(state, *conexao, 50);
    for (auto _ : state) {
        dm.AbreBuscasNumLot(QStringLiteral("BNL"), QStringLiteral(" 2500"), QStringLiteral("0"),
                            QStringLiteral("0"), QStringLiteral("BN-0042"));
        linhas = dm.qr_BuscasNumLot.RecordCount();
        dm.qr_BuscasNumLot.Close();
    }
    state.counters["linhas"] = linhas;
}

} // namespace

BENCHMARK(ReferenciaSaldoPositivo)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(NumeroSaldoPositivo)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(NumeroSaldoPositivoTodas)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(EntradaNumero)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    // the figures this run is read against (medians, 2026-12-15, load average 9-15 on 8 cores)
    benchmark::AddCustomContext("antes", "NumeroSaldoPositivo every row in one DISTINCT statement: 153 ms");
    benchmark::AddCustomContext("depois", "NumeroSaldoPositivo 30.0 ms, NumeroSaldoPositivoTodas 226 ms");
    return ExecutaBenchmarks(argc, argv, Popula, conexao);
}

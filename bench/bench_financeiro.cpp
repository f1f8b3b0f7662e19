// The financial module's queue run over 10,000 queued sales (three instalments each, one paid),
// and the debt summary of a company's CNPJ root among 200,000 customers (each with a debit, an
// invoice, a cheque and a limit; the root measured has three branches), run on the database
// given by `scripts/db env`. The data is inserted inside a transaction that is rolled back at the
// end, so the database is left as it was.

#include "BancoBench.h"
#include "credit/nvddebit.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Query.h"

namespace {

constexpr int kDocumentos = 10000;
constexpr int kClientes = 200000;
TCustomConnection* conexao = nullptr;

void Popula(TCustomConnection& c) {
    DefineTipoBanco(TTipoBanco::tbPostgreSQL);
    // the sales of the queue run
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, DATVEN, DATHOR, FILCLI, CODCLI, "
            "FLGEST, VLRTOT, FILPGT, CODPGT) "
            "SELECT '001', '901', 'F', LPAD(S::TEXT, 10, '0'), LPAD((8000000 + S)::TEXT, 10, ' '), "
            "       TIMESTAMP '2026-11-01 10:00:00', TIMESTAMP '2026-11-01 10:00:00', '001', '    12', "
            "       'E', 300, '001', '  3' "
            "  FROM GENERATE_SERIES(1, %1) S")
            .arg(kDocumentos));
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, PAGAME, VLRPAR, VLRPGT, FLGEST) "
            "SELECT '001', LPAD((8000000 + S)::TEXT, 10, ' '), N, ' 0', "
            "       TIMESTAMP '2026-11-01 00:00:00' + N * INTERVAL '30 days', "
            "       CASE WHEN N = 1 THEN TIMESTAMP '2026-12-01 09:00:00' END, 100, 0, 'A' "
            "  FROM GENERATE_SERIES(1, %1) S, GENERATE_SERIES(1, 3) N")
            .arg(kDocumentos));
    // the customers: CNPJs with roots of their own, three branches of root 99000000
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, NUMDOC, ESTRAN, SIGNAT) "
                       "SELECT 'B01', LPAD(P::TEXT, 6, ' '), 'EMPRESA ' || P, 'BENCH', 1, "
                       "       CASE WHEN P < 3 THEN '99000000000' || P || '00' "
                       "            ELSE LPAD((10000000 + P)::TEXT, 8, '0') || '000100' END, 'F', 2 "
                       "  FROM GENERATE_SERIES(0, %1) P")
            .arg(kClientes - 1));
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_MCC (CODFIL, SEQUEN, FILCLI, CODCLI, TIPCCC, DATOPE, VLRLAN, PLACAS, "
            "QTDLIT, FILFAT, SEQFAT) "
            "SELECT 'B01', LPAD(P::TEXT, 10, ' '), 'B01', LPAD(P::TEXT, 6, ' '), 1, "
            "       TIMESTAMP '2026-12-01 08:00:00', -150, 'BEN' || (P % 10000), 25, "
            "       CASE WHEN P % 2 = 0 THEN 'B01' END, CASE WHEN P % 2 = 0 THEN LPAD(P::TEXT, 10, ' ') END "
            "  FROM GENERATE_SERIES(0, %1) P")
            .arg(kClientes - 1));
    c.ExecSQL(QStringLiteral("INSERT INTO TT_FCC (CODFIL, SEQUEN, FILCLI, CODCLI, TIPCCC, DATHOR, VLRFAT) "
                             "SELECT 'B01', LPAD(P::TEXT, 10, ' '), 'B01', LPAD(P::TEXT, 6, ' '), 1, "
                             "       TIMESTAMP '2026-11-01 08:00:00', 150 "
                             "  FROM GENERATE_SERIES(0, %1, 2) P")
                  .arg(kClientes - 1));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_PCC (CODFIL, SEQUEN, NUMPAR, DATVEN, VLRPAR) "
        "SELECT CODFIL, SEQUEN, 1, TIMESTAMP '2026-12-20 00:00:00', 150 FROM TT_FCC WHERE CODFIL = 'B01'"));
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_CHR (CODFIL, SEQUEN, FILCLI, CODCLI, NUMBCO, NUMAGE, NUMCTA, NUMCHE, DATEMI, "
            "DATVEN, VLRCHE, FLGEST) "
            "SELECT 'B01', LPAD(P::TEXT, 10, ' '), 'B01', LPAD(P::TEXT, 6, ' '), '001', '0001', "
            "       P::TEXT, '000001', TIMESTAMP '2026-12-01 00:00:00', TIMESTAMP '2027-01-01 00:00:00', "
            "       80, CASE WHEN P % 5 = 0 THEN 'V' ELSE 'A' END "
            "  FROM GENERATE_SERIES(0, %1) P")
            .arg(kClientes - 1));
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_LIM (FILCLI, CODCLI, TIPCCC, LIMCCC, VSALDO) "
                       "SELECT 'B01', LPAD(P::TEXT, 6, ' '), 1, 1000, -150 FROM GENERATE_SERIES(0, %1) P")
            .arg(kClientes - 1));
    // the rows above queued their documents: the queue holds only the sales FilaFinanceira queues,
    // and its statistics say it is empty, as they may when a run begins
    c.ExecSQL(QStringLiteral("DELETE FROM TL_FIN"));
    for (const char* tabela :
         {"TT_CLI", "TT_VEN", "TT_REC", "TT_MCC", "TT_FCC", "TT_PCC", "TT_CHR", "TT_LIM", "TL_FIN"})
        c.ExecSQL(QStringLiteral("ANALYZE %1").arg(QLatin1String(tabela)));
}

// Goal: 10 s for the 10,000 documents. One iteration: the counters count its statements alone.
void FilaFinanceira(benchmark::State& state) {
    int atualizados = 0;
    TMedicaoBanco medicao(state, *conexao, 10000);
    for (auto _ : state) {
        state.PauseTiming();
        conexao->ExecSQL(QStringLiteral("INSERT INTO TL_FIN (ORIGEM, FILORI, SEQORI, FLGEST) "
                                        "SELECT 'REC', '001', LPAD((8000000 + S)::TEXT, 10, ' '), 'N' "
                                        "  FROM GENERATE_SERIES(1, %1) S ON CONFLICT DO NOTHING")
                             .arg(kDocumentos));
        conexao->ZeraEstatisticas();
        state.ResumeTiming();
        atualizados =
            conexao->SelectValue(MontaSQLChamadaFuncao(QStringLiteral("AtualizaFinanceiro()"))).toInt();
    }
    state.counters["documentos"] = atualizados;
}

void ResumoDebitosRaiz(benchmark::State& state) {
    TdmDebitos dm(conexao);
    double total = 0;
    for (auto _ : state) {
        dm.AbreCliente(QStringLiteral("B01"), QStringLiteral("     1"));
        total = dm.Pesquisa(TPesquisaDebitos()).Total();
    }
    state.counters["divida"] = total;
}

} // namespace

BENCHMARK(FilaFinanceira)
    ->Name("AtualizaFinanceiro/10000 documentos")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1); // one run of the queue
BENCHMARK(ResumoDebitosRaiz)
    ->Name("ResumoDebitos/raiz entre 200000")
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return ExecutaBenchmarks(argc, argv, Popula, conexao);
}

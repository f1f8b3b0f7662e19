// Loading an order of 500 lines into the goods separation when none of its lines has a
// separation row yet: the rows are read, the missing ones created (in one statement, not one
// round trip a line), read again and the document's status judged. The order is written inside
// a transaction on the database given by `scripts/db env` and rolled back at the end, so the
// database is left as it was.

#include "BancoBench.h"
#include "fulfilment/NVUSeparacaoMer.h"
#include "fulfilment/nvdsepme.h"
#include "platform/Query.h"
#include "shell/NVUSessao.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kLinhas = 500;
const QString kNumero = QStringLiteral("99000500");
TCustomConnection* conexao = nullptr;

// The screen's side: nothing to draw.
struct TVisaoBench : IVisaoSeparacao {
    QString TextoEntrada() const override { return QString(); }
    void DefineTextoEntrada(const QString&) override {}
    void DefineMascaraEntrada(const QString&) override {}
    void DefineModoSenha(bool) override {}
    void FocaEntrada() override {}
    void Mostra() override {}
};

void Popula(TCustomConnection& c) {
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, FLGEST, SIGNAT)"
                       " VALUES ('001', 'O', :N, '001', '    12', LOCALTIMESTAMP(0), 'A', 2)"),
        {{QStringLiteral("N"), kNumero}});
    // every stock item of the demonstration in turn
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, ORDITE, FILMAT, CODMAT, CODCOR, CODTAM,"
            " QTDITE, QTDENT, FLGEST, VLRITE)"
            " SELECT '001', :N, 'O', G, G, I.FILMAT, I.CODMAT, I.CODCOR, I.CODTAM, 1 + G % 5, 0, 'A', 10"
            "   FROM GENERATE_SERIES(1, %1) G"
            "   JOIN (SELECT ROW_NUMBER() OVER (ORDER BY REFPRO) - 1 AS K, COUNT(*) OVER () AS N,"
            "                FILMAT, CODMAT, CODCOR, CODTAM FROM TV_IPR_FAST WHERE TIPPRO = '0') I"
            "     ON I.K = G % I.N")
            .arg(kLinhas),
        {{QStringLiteral("N"), kNumero}});
    c.ExecSQL(QStringLiteral("ANALYZE TT_IOR"));
    c.ExecSQL(QStringLiteral("ANALYZE TT_IVO"));
}

void CarregaPedidoNovo(benchmark::State& state) {
    TSessao sessao;
    sessao.FilialAtual = sessao.FilialUsuario = QStringLiteral("001");
    sessao.CodigoUsuario = QStringLiteral("  2");
    sessao.Permissoes[175] = true;
    Sessao = &sessao;
    TdmSeparacaoMer dm(conexao);
    TVisaoBench visao;
    TSeparacaoMer regras(dm, visao);
    regras.FormCreate();
    regras.FormShow();
    regras.DefineModo(false);
    int linhas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        conexao->ExecSQL(
            QStringLiteral("DELETE FROM TT_IVO WHERE FILPED = '001' AND TIPPED = 'O' AND NUMPED = :N"),
            {{QStringLiteral("N"), kNumero}});
        regras.DocumentoCarregado = false;
        state.ResumeTiming();
        regras.CarregaPedido(QStringLiteral("001O") + kNumero);
        linhas = dm.qr_ItemVolumePed.RecordCount();
    }
    if (!regras.DocumentoCarregado || linhas != kLinhas) state.SkipWithError("the order was not loaded");
    state.counters["linhas"] = linhas;
    Sessao = nullptr;
}

} // namespace

BENCHMARK(CarregaPedidoNovo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return ExecutaBenchmarks(argc, argv, Popula, conexao);
}

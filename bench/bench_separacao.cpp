// Loading an order of 500 lines into the goods separation when none of its lines has a
// separation row yet: the rows are read, the missing ones created (in one statement, not one
// round trip a line), read again and the document's status judged. And scanning an order of
// 200 lines: each scan read, spread over the product's rows and its writes run, one write a
// turn of the event loop (the longest write is the longest the screen waits). The order is written inside
// a transaction on the database given by `scripts/db env` and rolled back at the end, so the
// database is left as it was.

#include "BancoBench.h"
#include "fulfilment/NVUSeparacaoMer.h"
#include "fulfilment/nvdsepme.h"
#include "platform/Query.h"
#include "shell/NVUSessao.h"

#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int kLinhas = 500;
const QString kNumero = QStringLiteral("99000500");
constexpr int kLinhasContagem = 200;
const QString kNumeroContagem = QStringLiteral("99000200");
TCustomConnection* conexao = nullptr;

// The screen's side: the scan field, nothing to draw.
struct TVisaoBench : IVisaoSeparacao {
    QString texto;
    QString TextoEntrada() const override { return texto; }
    void DefineTextoEntrada(const QString& t) override { texto = t; }
    void DefineMascaraEntrada(const QString&) override {}
    void DefineModoSenha(bool) override {}
    void FocaEntrada() override {}
    void Mostra() override {}
};

void PopulaPedido(TCustomConnection& c, const QString& Numero, int Linhas) {
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_ORC (CODFIL, TIPPED, NUMPED, FILCLI, CODCLI, PED_EM, FLGEST, SIGNAT)"
                       " VALUES ('001', 'O', :N, '001', '    12', LOCALTIMESTAMP(0), 'A', 2)"),
        {{QStringLiteral("N"), Numero}});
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
            .arg(Linhas),
        {{QStringLiteral("N"), Numero}});
}

// A picking screen of branch 001 whose user holds right 176, without widgets.
struct TTelaBench {
    TSessao sessao;
    TdmSeparacaoMer dm{conexao};
    TVisaoBench visao;
    TSeparacaoMer regras{dm, visao};
    TTelaBench() {
        sessao.FilialAtual = sessao.FilialUsuario = QStringLiteral("001");
        sessao.CodigoUsuario = QStringLiteral("  2");
        sessao.Permissoes[175] = true;
        Sessao = &sessao;
        regras.FormCreate();
        regras.FormShow();
        regras.DefineModo(false);
    }
    ~TTelaBench() { Sessao = nullptr; }
};

void Popula(TCustomConnection& c) {
    PopulaPedido(c, kNumero, kLinhas);
    PopulaPedido(c, kNumeroContagem, kLinhasContagem);
    c.ExecSQL(QStringLiteral("ANALYZE TT_IOR"));
    c.ExecSQL(QStringLiteral("ANALYZE TT_IVO"));
}

void CarregaPedidoNovo(benchmark::State& state) {
    TTelaBench tela;
    TdmSeparacaoMer& dm = tela.dm;
    TSeparacaoMer& regras = tela.regras;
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
}

void ContaPedido(benchmark::State& state) {
    TTelaBench tela;
    TdmSeparacaoMer& dm = tela.dm;
    TSeparacaoMer& regras = tela.regras;
    TVisaoBench& visao = tela.visao;
    regras.CarregaPedido(QStringLiteral("001O") + kNumeroContagem);
    std::vector<QString> refs;
    TQuery& q = dm.qr_ItemVolumePed;
    for (q.First(); !q.Eof(); q.Next())
        refs.push_back(q.FieldByName(QStringLiteral("REFPRO"))->AsString());
    if (!regras.DocumentoCarregado || refs.empty()) {
        state.SkipWithError("the order was not loaded");
        return;
    }
    double maiorEscrita = 0;
    int escritas = 0;
    size_t k = 0;
    for (auto _ : state) {
        // a unit in, then the same unit out again: the counts stay within the lines
        const QString& ref = refs[(k / 2) % refs.size()];
        visao.texto = (k % 2 == 0 ? QStringLiteral("1X") : QStringLiteral("-1X")) + ref;
        ++k;
        regras.Enter();
        for (bool mais = dm.ContagensPendentes() > 0; mais;) {
            const auto inicio = std::chrono::steady_clock::now();
            mais = dm.GravaProximaContagem();
            maiorEscrita = std::max(
                maiorEscrita,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
            ++escritas;
        }
    }
    state.counters["maior_escrita_ms"] = maiorEscrita;
    state.counters["escritas"] = escritas;
}

} // namespace

BENCHMARK(CarregaPedidoNovo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ContaPedido)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    return ExecutaBenchmarks(argc, argv, Popula, conexao);
}

// Re-pricing and re-taxing a document of 200 lines on the order screen without its window:
// every line priced again under its price table (promotion query, agreements, product data)
// and the tax engine run over the document, as after a change of plan. Reports the time per
// line.

#include "BancoBench.h"
#include "foundation/NVUFuncoesBanco.h"
#include "order/nvforder.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shell/NVUSessao.h"
#include "support/OrderFixture.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kLinhas = 200;

struct Tela {
    QTemporaryDir pasta;
    TCustomConnection c;
    TChavePedido chave;
    TScopedDialogs dialogos;
    std::unique_ptr<TdmOrder> dm;
    TTelaPedidoMemoria tela;
    std::unique_ptr<TfrmOrder> pedido;
    Tela() {
        DefinePastaTemporaria(pasta.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(pasta.path() + QStringLiteral("/bin/"));
        ConfiguraConexaoBench(c);
        c.Connect();
        c.StartTransaction();
        TipoBancoAtual = TTipoBanco::tbPostgreSQL;
        AlocaSessao();
        Sessao->FilialUsuario = QStringLiteral("001");
        Sessao->CodigoUsuario = QStringLiteral("  2");
        Sessao->FilialAtual = QStringLiteral("001");
        Sessao->FilialPreco = QStringLiteral("001");
        Sessao->CodigoPreco = QStringLiteral("1");
        Sessao->Permissoes.fill(true);
        TDocumentoTeste d;
        d.Itens = kLinhas;
        d.CODCLI = QStringLiteral("    13");
        // cement, putty and the 3.6 l paint: every line has a price in the table
        d.Grades = {{QStringLiteral("001"), QStringLiteral("  501"), 0, 0},
                    {QStringLiteral("001"), QStringLiteral("  401"), 0, 0},
                    {QStringLiteral("001"), QStringLiteral("  101"), 1, 2}};
        chave = CriaDocumentoTeste(c, d);
        dm = std::make_unique<TdmOrder>(&c);
        pedido = std::make_unique<TfrmOrder>(*dm, tela);
        pedido->FormCreate(); // the screen's tables, plans and fiscal data, as when it opens
        dm->AbreQueryPedido(chave.CODFIL, chave.TIPPED, chave.NUMPED);
        dm->AbreQueryItens(chave.CODFIL, chave.TIPPED, chave.NUMPED, QStringLiteral("001"),
                           QStringLiteral("1"), chave.CODFIL);
        dm->qr_Pedido.Edit();
        pedido->FPedidoLido = true;
    }
    ~Tela() {
        pedido.reset();
        dm.reset();
        c.Rollback();
        LiberaSessao();
    }
    static Tela& Uma() {
        static Tela t;
        return t;
    }
};

void Counters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kLinhas);
    state.counters["por_linha"] = benchmark::Counter(
        double(kLinhas), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void RepreciaEImpostos(benchmark::State& state) {
    Tela& t = Tela::Uma();
    for (auto _ : state) {
        t.pedido->AtualizaTodosPrecos(QStringLiteral("PRECOV"), false, false);
        t.pedido->FPedidoAlterado = true;
        t.pedido->CalculaImpostosComTotais(&t.dm->qr_Pedido, &t.dm->qr_Item, true, &t.dm->qr_Plano);
        if (t.dm->qr_Item.RecordCount() != kLinhas) state.SkipWithError("linhas faltando");
    }
    Counters(state);
}
BENCHMARK(RepreciaEImpostos)->Unit(benchmark::kMillisecond);

void SoImpostos(benchmark::State& state) {
    Tela& t = Tela::Uma();
    for (auto _ : state) {
        t.pedido->FPedidoAlterado = true;
        t.pedido->CalculaImpostosComTotais(&t.dm->qr_Pedido, &t.dm->qr_Item, true, &t.dm->qr_Plano);
    }
    // the engine ran: a message means it stopped before computing
    if (!t.dialogos.script.Messages.empty())
        state.SkipWithError(t.dialogos.script.Messages.front().text.toStdString().c_str());
    Counters(state);
}
BENCHMARK(SoImpostos)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return ExecutaBenchmarksQt(argc, argv);
}

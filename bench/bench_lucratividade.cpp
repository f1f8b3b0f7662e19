// Loading the profitability columns of an editable document of 200 lines: the taxes and totals
// recalculated, the lines and the header written (the save included), the view of the stored
// lines read and each line given its markup and commission.

#include "BancoBench.h"
#include "foundation/NVUFuncoesBanco.h"
#include "order/NVULogPedido.h"
#include "order/nvforder.h"
#include "platform/Paths.h"
#include "shell/NVUSessao.h"
#include "support/OrderFixture.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <optional>

namespace {

constexpr int kLinhas = 200;

// One connection with the document written in a transaction that is never committed, and the
// order screen (without its window) holding it open.
struct Tela {
    TCustomConnection c;
    std::optional<TTransactionGuard> transacao; // never committed: rolled back with the object
    QTemporaryDir pasta;
    TTelaPedidoMemoria tela;
    std::unique_ptr<TdmOrder> dm;
    std::unique_ptr<TfrmOrder> pedido;
    Tela() {
        ConfiguraConexaoBench(c);
        c.Connect();
        transacao.emplace(&c);
        TDocumentoTeste d;
        d.Itens = kLinhas;
        const TChavePedido k = CriaDocumentoTeste(c, d);
        TipoBancoAtual = TTipoBanco::tbPostgreSQL;
        DefinePastaTemporaria(pasta.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(pasta.path() + QStringLiteral("/bin/"));
        AlocaSessao();
        TSessao& s = *Sessao;
        s.ApelidoUsuario = QStringLiteral("VENDEDOR");
        s.FilialUsuario = QStringLiteral("001");
        s.CodigoUsuario = QStringLiteral("  2");
        s.FilialAtual = QStringLiteral("001");
        s.FilialPreco = QStringLiteral("001");
        s.CodigoPreco = QStringLiteral("1");
        s.OperacoesDisp = QStringLiteral("O,S,P");
        s.EmiteDAVNaoFiscal = true;
        s.Permissoes.fill(true);
        dm = std::make_unique<TdmOrder>(&c);
        pedido = std::make_unique<TfrmOrder>(*dm, tela);
        pedido->FormCreate();
        pedido->CarregaComboTipped();
        pedido->FormShow();
        tela.DefineValor(QStringLiteral("EditFilial"), k.CODFIL);
        tela.DefineValor(QStringLiteral("cbTipOrc"), k.TIPPED);
        tela.DefineTexto(QStringLiteral("EditCodigo"), k.NUMPED);
        pedido->EditCodigoExit(QStringLiteral("EditCodigo"));
        pedido->FExibeLucGridIor = true;
    }
    static Tela& Uma() {
        static Tela t;
        return t;
    }
};

void ColunasLucratividade(benchmark::State& state) {
    Tela& t = Tela::Uma();
    if (!t.pedido->FPedidoEditavel) state.SkipWithError("documento não editável");
    for (auto _ : state)
        t.pedido->BuscarColunasLucratividade();
    if (t.dm->qr_Item.RecordCount() != kLinhas) state.SkipWithError("linhas faltando");
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(ColunasLucratividade)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    return ExecutaBenchmarksQt(argc, argv);
}

// Re-pricing and re-taxing a document of 200 lines, a product of its own on each, on the order
// screen without its window:
// every line priced again under its price table (promotion query, agreements, product data)
// and the tax engine run over the document, as after a change of plan; straight to the database
// and through a relay that delays each direction by 10 ms. Reports the time per line and the
// statements and round trips of one re-pricing.

#include "BancoBench.h"
#include "ReleTcp.h"
#include "foundation/NVUFuncoesBanco.h"
#include "order/nvforder.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shell/NVUSessao.h"
#include "support/OrderFixture.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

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
    const TReleTcp* rele;
    explicit Tela(const TReleTcp* Rele) : rele(Rele) {
        DefinePastaTemporaria(pasta.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(pasta.path() + QStringLiteral("/bin/"));
        ConfiguraConexaoBench(c);
        if (rele) {
            c.Server = QStringLiteral("127.0.0.1");
            c.Port = rele->Porta();
        }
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
        // a product of its own on every line: copies of the cement with their prices and stock
        c.ExecSQL(
            QStringLiteral("DO $$\n"
                           "DECLARE T TEXT; N INTEGER;\n"
                           "BEGIN\n"
                           "  FOREACH T IN ARRAY ARRAY['TT_PRO', 'TT_GRA', 'TT_PRE', 'TT_SAL'] LOOP\n"
                           "    EXECUTE FORMAT('CREATE TEMPORARY TABLE NV_COPIA AS SELECT * FROM %s"
                           " WHERE FILMAT = ''001'' AND CODMAT = ''  501''', T);\n"
                           "    FOR N IN 1..%1 LOOP\n"
                           "      UPDATE NV_COPIA SET CODMAT = 'B' || LPAD(CAST(N AS TEXT), 4, '0');\n"
                           "      IF T = 'TT_GRA' THEN UPDATE NV_COPIA SET REFPRO = 'BENCH-' || N; END IF;\n"
                           "      IF T = 'TT_PRE' THEN UPDATE NV_COPIA SET SEQUEN = MOD(SEQUEN, 100000) + N "
                           "* 100000; END "
                           "IF;\n"
                           "      EXECUTE FORMAT('INSERT INTO %s SELECT * FROM NV_COPIA', T);\n"
                           "    END LOOP;\n"
                           "    DROP TABLE NV_COPIA;\n"
                           "  END LOOP;\n"
                           "END $$")
                .arg(kLinhas));
        // a store's tables carry their statistics (autovacuum analyzes them): so do these
        c.ExecSQL(QStringLiteral("ANALYZE TT_PRO, TT_GRA, TT_PRE, TT_SAL"));
        for (int n = 1; n <= kLinhas; ++n)
            d.Grades.push_back(
                {QStringLiteral("001"), QStringLiteral("B%1").arg(n, 4, 10, QLatin1Char('0')), 0, 0});
        chave = CriaDocumentoTeste(c, d);
        dm = std::make_unique<TdmOrder>(&c);
        pedido = std::make_unique<TfrmOrder>(*dm, tela);
        pedido->FormCreate(); // the screen's tables, plans and fiscal data, as when it opens
        pedido->FormShow();   // the price-table list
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
    // The screen of the benchmark running (one at a time: the session is global).
    static std::unique_ptr<Tela>& Atual() {
        static std::unique_ptr<Tela> t;
        return t;
    }
    static Tela& Uma(const TReleTcp* Rele = nullptr) {
        std::unique_ptr<Tela>& t = Atual();
        if (!t || t->rele != Rele) {
            t.reset();
            t = std::make_unique<Tela>(Rele);
        }
        return *t;
    }
};

void Counters(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kLinhas);
    state.counters["por_linha"] = benchmark::Counter(
        double(kLinhas), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Reprecia(benchmark::State& state, const TReleTcp* rele, double metaMs, bool antecipa = true) {
    Tela& t = Tela::Uma(rele);
    t.pedido->FLeiturasAntecipadas = antecipa;
    TContagemInstrucoes contagem(t.c);
    TMedicaoBanco medicao(state, t.c, metaMs);
    for (auto _ : state) {
        t.pedido->AtualizaTodosPrecos(QStringLiteral("PRECOV"), false, false);
        t.pedido->FPedidoAlterado = true;
        t.pedido->CalculaImpostosComTotais(&t.dm->qr_Pedido, &t.dm->qr_Item, true, &t.dm->qr_Plano);
        if (t.dm->qr_Item.RecordCount() != kLinhas) state.SkipWithError("linhas faltando");
    }
    Counters(state);
}

// The user picks another price table in the combo (retail and wholesale in turn): every line
// priced under it, the plan and the taxes computed again, as the screen does.
void TrocaTabela(benchmark::State& state, const TReleTcp* rele, double metaMs, bool antecipa) {
    Tela& t = Tela::Uma(rele);
    t.pedido->FLeiturasAntecipadas = antecipa;
    TContagemInstrucoes contagem(t.c);
    TMedicaoBanco medicao(state, t.c, metaMs);
    bool atacado = true;
    for (auto _ : state) {
        t.tela.DefineTexto(QStringLiteral("cb_TabPre"),
                           atacado ? QStringLiteral("ATACADO") : QStringLiteral("VAREJO"));
        atacado = !atacado;
        t.dialogos.script.Answers = {mrOk};
        t.pedido->cb_TabPreCloseUp();
        if (t.dm->qr_Item.RecordCount() != kLinhas) state.SkipWithError("linhas faltando");
    }
    Counters(state);
}

void RepreciaEImpostos(benchmark::State& state) {
    Reprecia(state, nullptr, 50);
}
BENCHMARK(RepreciaEImpostos)->Unit(benchmark::kMillisecond);

// the baseline: each line reads alone
void RepreciaEImpostosLinhaALinha(benchmark::State& state) {
    Reprecia(state, nullptr, 50, false);
}
BENCHMARK(RepreciaEImpostosLinhaALinha)->Unit(benchmark::kMillisecond)->Iterations(5);

void RepreciaEImpostosRele10ms(benchmark::State& state) {
    TReleTcp rele(VariavelBench("NV_PGPORT", "5432").toInt(), 10);
    Reprecia(state, &rele, 150);
    Tela::Atual().reset(); // before the relay goes
}
BENCHMARK(RepreciaEImpostosRele10ms)->Unit(benchmark::kMillisecond)->Iterations(5);

void TrocaDeTabela(benchmark::State& state) {
    TrocaTabela(state, nullptr, 50, true);
}
BENCHMARK(TrocaDeTabela)->Unit(benchmark::kMillisecond)->Iterations(6);

// the baseline: each line reads alone
void TrocaDeTabelaLinhaALinha(benchmark::State& state) {
    TrocaTabela(state, nullptr, 50, false);
}
BENCHMARK(TrocaDeTabelaLinhaALinha)->Unit(benchmark::kMillisecond)->Iterations(4);

void TrocaDeTabelaRele10ms(benchmark::State& state) {
    TReleTcp rele(VariavelBench("NV_PGPORT", "5432").toInt(), 10);
    TrocaTabela(state, &rele, 150, true);
    Tela::Atual().reset(); // before the relay goes
}
BENCHMARK(TrocaDeTabelaRele10ms)->Unit(benchmark::kMillisecond)->Iterations(6);

void SoImpostos(benchmark::State& state) {
    Tela& t = Tela::Uma();
    // what the benchmarks run before left (a change of table answers its own messages) is not
    // this one's: only a message of the tax run counts
    t.dialogos.script.Messages.clear();
    t.dialogos.script.Answers.clear();
    TMedicaoBanco medicao(state, t.c, 50);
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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Tela::Atual().reset(); // the copies rolled back
    // they stay as dead rows at the tables' ends until vacuumed: without this each run would
    // leave the next one, and the other benchmarks on this database, bloated tables to read
    TCustomConnection c;
    ConfiguraConexaoBench(c);
    c.Connect();
    c.ExecSQL(QStringLiteral("VACUUM TT_PRO, TT_GRA, TT_PRE, TT_SAL"));
    benchmark::Shutdown();
    return 0;
}

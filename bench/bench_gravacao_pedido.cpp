// Saving a new document of 100 lines through the order data module (header, lines and the
// plan's instalment applied as cached updates in one transaction, the writes held and sent
// together as the order screen's save sends them), against a
// bare replay of the same statements one by one in one transaction; both straight to the
// database and through a relay that delays each direction by 10 ms, as a store reaching its
// head-office database over a wide-area link. The counter "instrucoes" is the number of
// statements a save sends, BEGIN and COMMIT included.

#include "BancoBench.h"
#include "ReleTcp.h"
#include "order/nvdorder.h"
#include "support/OrderFixture.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kLinhas = 100;
const QString kNumero = QStringLiteral("89999999");
const QString kNumeroModelo = QStringLiteral("89999998");

// The model: a stored document of 100 lines whose values the new document copies, under a number
// of its own (a run that was killed left it behind: it is replaced), deleted when the run ends.
struct Modelo {
    TChavePedido chave;
    Modelo() {
        TCustomConnection c;
        ConfiguraConexaoBench(c);
        c.Connect();
        Apaga(c, kNumeroModelo);
        Apaga(c, kNumero);
        TDocumentoTeste d;
        d.Itens = kLinhas;
        d.NUMPED = kNumeroModelo;
        chave = CriaDocumentoTeste(c, d);
    }
    ~Modelo() {
        TCustomConnection c;
        ConfiguraConexaoBench(c);
        c.Connect();
        Apaga(c, chave.NUMPED);
    }
    static void Apaga(TCustomConnection& c, const QString& numero) {
        for (const char* t : {"TT_POR", "TT_IOR", "TT_ORC"})
            c.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = :N")
                          .arg(QLatin1String(t)),
                      {{"N", numero}});
    }
    // Lives from its first use to the end of main, while the Qt application is still there.
    static std::unique_ptr<Modelo>& Atual() {
        static std::unique_ptr<Modelo> m;
        return m;
    }
    static Modelo& Um() {
        if (!Atual()) Atual() = std::make_unique<Modelo>();
        return *Atual();
    }
};

void Copia(TDataSet& de, TDataSet& para) {
    for (int i = 0; i < para.FieldCount(); ++i) {
        TField* f = para.Fields(i);
        if (const TField* o = de.FindField(f->FieldName)) {
            f->ReadOnly = false;
            f->SetValue(o->Value());
        }
    }
}

// A new document in the data module's data sets, copied from the model, as the screen holds it
// before the save.
std::unique_ptr<TdmOrder> NovoDocumento(TCustomConnection& c) {
    const TChavePedido& k = Modelo::Um().chave;
    TdmOrder modelo(&c);
    modelo.AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
    modelo.AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, QStringLiteral("001"), QStringLiteral("1"), k.CODFIL);
    auto dm = std::make_unique<TdmOrder>(&c);
    dm->AbreQueryPedido(k.CODFIL, k.TIPPED, kNumero);
    dm->qr_Pedido.Insert();
    Copia(modelo.qr_Pedido, dm->qr_Pedido);
    dm->qr_Pedido.FieldByName(QStringLiteral("NUMPED"))->SetAsString(kNumero);
    dm->qr_Pedido.Post();
    dm->AbreQueryItens(k.CODFIL, k.TIPPED, kNumero, QStringLiteral("001"), QStringLiteral("1"), k.CODFIL,
                       QStringLiteral("IOR.NUMITE"), true);
    for (modelo.qr_Item.First(); !modelo.qr_Item.Eof(); modelo.qr_Item.Next()) {
        dm->qr_Item.Append();
        Copia(modelo.qr_Item, dm->qr_Item);
        dm->qr_Item.FieldByName(QStringLiteral("NUMPED"))->SetAsString(kNumero);
        dm->qr_Item.Post();
    }
    dm->AbreQueryParcelas(k.CODFIL, k.TIPPED, kNumero);
    dm->qr_Parcelas.Append();
    for (const auto& [campo, valor] : std::vector<std::pair<const char*, QVariant>>{
             {"CODFIL", k.CODFIL},
             {"TIPPED", k.TIPPED},
             {"NUMPED", kNumero},
             {"NUMPAR", "1"},
             {"DATORI", QDateTime::currentDateTime().addDays(30)},
             {"DATVEN", QDateTime::currentDateTime().addDays(30)},
             {"VLRPAR", dm->qr_Pedido.FieldByName(QStringLiteral("VLRTOT"))->AsFloat()},
             {"JURPAR", 0}})
        dm->qr_Parcelas.FieldByName(QLatin1String(campo))->SetValue(valor);
    dm->qr_Parcelas.Post();
    return dm;
}

// One statement with its values, as the connection sends it.
struct TInstrucao {
    QString Sql;
    std::vector<TParam> Parametros;
};

// The statements the save sends, in its order, with their values.
std::vector<TInstrucao> Instrucoes(TdmOrder& dm) {
    std::vector<TInstrucao> r;
    for (auto [ds, up] : {std::pair<TDataSet*, TUniUpdateSQL*>{&dm.qr_Pedido, &dm.upPedido},
                          {&dm.qr_Item, &dm.upItem},
                          {&dm.qr_Parcelas, &dm.upParcelas}})
        for (ds->First(); !ds->Eof(); ds->Next()) {
            TUniQuery* q = up->Query(TUpdateKind::ukInsert);
            AssignParamsFromFields(q->Params(), ds);
            TInstrucao i;
            for (const QString& nome : ParseSQLParams(q->SQL.Text(), &i.Sql))
                i.Parametros.push_back(*q->ParamByName(nome));
            r.push_back(std::move(i));
        }
    return r;
}

void Conecta(TCustomConnection& c, const TReleTcp* rele) {
    ConfiguraConexaoBench(c);
    if (rele) {
        c.Server = QStringLiteral("127.0.0.1");
        c.Port = rele->Porta();
    }
    c.Connect();
}

void Salva(benchmark::State& state, const TReleTcp* rele) {
    Modelo::Um();
    TCustomConnection c;
    Conecta(c, rele);
    int instrucoes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto dm = NovoDocumento(c);
        instrucoes = 0;
        c.OnTrace = [&](const QString&) { ++instrucoes; };
        state.ResumeTiming();
        {
            TTransactionGuard transacao(&c);
            TEscritasAdiadas juntas(&c); // as the order screen's save holds its row writes
            dm->qr_Pedido.ApplyUpdates();
            dm->qr_Item.ApplyUpdates();
            dm->qr_Parcelas.ApplyUpdates();
            transacao.Commit();
        }
        state.PauseTiming();
        c.OnTrace = nullptr;
        if (c.SelectValue("SELECT COUNT(*) FROM TT_IOR WHERE NUMPED = :N", {{"N", kNumero}}).toInt() !=
            kLinhas)
            state.SkipWithError("linhas faltando");
        Modelo::Apaga(c, kNumero);
        state.ResumeTiming();
    }
    state.counters["instrucoes"] = instrucoes;
    state.counters["linhas"] = kLinhas;
}

void Reproduz(benchmark::State& state, const TReleTcp* rele) {
    Modelo::Um();
    TCustomConnection c;
    Conecta(c, rele);
    for (auto _ : state) {
        state.PauseTiming();
        auto dm = NovoDocumento(c);
        const std::vector<TInstrucao> instrucoes = Instrucoes(*dm);
        state.ResumeTiming();
        {
            TTransactionGuard transacao(&c);
            for (const TInstrucao& i : instrucoes) {
                std::vector<const TParam*> p;
                for (const TParam& v : i.Parametros)
                    p.push_back(&v);
                c.Execute(i.Sql, p);
            }
            transacao.Commit();
        }
        state.PauseTiming();
        Modelo::Apaga(c, kNumero);
        state.ResumeTiming();
    }
}

void SaveDataModule(benchmark::State& state) {
    Salva(state, nullptr);
}
void BareReplay(benchmark::State& state) {
    Reproduz(state, nullptr);
}
void SaveDataModuleRelay10ms(benchmark::State& state) {
    TReleTcp rele(VariavelBench("NV_PGPORT", "5432").toInt(), 10);
    Salva(state, &rele);
}
void BareReplayRelay10ms(benchmark::State& state) {
    TReleTcp rele(VariavelBench("NV_PGPORT", "5432").toInt(), 10);
    Reproduz(state, &rele);
}

} // namespace

BENCHMARK(SaveDataModule)->Unit(benchmark::kMillisecond);
BENCHMARK(BareReplay)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveDataModuleRelay10ms)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BareReplayRelay10ms)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    Modelo::Atual().reset(); // the model deleted before the application goes
    benchmark::Shutdown();
    return 0;
}

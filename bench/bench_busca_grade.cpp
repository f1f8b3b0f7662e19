// The grade search by a fragment of the product's description over a catalogue of 1,000,000
// grade items (100,000 products in 5 colours and 2 sizes, each priced in the default price
// table): the single-choice statement the search dialog builds, and the order's one. The
// catalogue is generated in a database of its own, cloned from NV_PGTEMPLATE when set (a template
// nobody uses) or else from the one given by `scripts/db env`, and dropped at the end. A database
// cannot be cloned while other sessions use it: then the catalogue goes into the given database
// inside a transaction that is rolled back at the end.

#include "BancoBench.h"
#include "lookups/NVDLCGRA.h"
#include "lookups/NVULCGRA.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int kProdutos = 100000; // 10 grade items each
// a name of this run's own: two runs at once do not drop each other's copy
const QString kBanco = QStringLiteral("nvorder_bench_grade_%1").arg(QCoreApplication::applicationPid());
TCustomConnection* conexao = nullptr;

void Popula(TCustomConnection& c, bool Vacuum) {
    c.ExecSQL(QStringLiteral(
                  "INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, ESPMAT, REFBAS, CODDEP, CODCL1, CODGRA, "
                  "TIPPRO, QTDMUL, SIGNAT) "
                  "SELECT 'BNC', LPAD(G::TEXT, 5, ' '), "
                  "       (ARRAY['TINTA ACRÍLICA','ESMALTE SINTÉTICO','VERNIZ','MASSA "
                  "CORRIDA','SELADOR','FUNDO PREPARADOR',"
                  "              'TEXTURA','GRAFIATO','IMPERMEABILIZANTE','PRIMER','TINTA EPÓXI','TINTA "
                  "PISO','LACA',"
                  "              'STAIN','SOLVENTE','THINNER','REMOVEDOR','ZARCÃO','CAL "
                  "HIDRATADA','ARGAMASSA'])[1 + G % 20]"
                  "       || ' ' || "
                  "(ARRAY['FOSCO','ACETINADO','BRILHANTE','SEMIBRILHO','PREMIUM','STANDARD','ECONÔMICO',"
                  "              "
                  "'MARÍTIMO','EXTERIOR','INTERIOR','ANTIMOFO','LAVÁVEL','ELÁSTICO','RÁPIDO','INDUSTRIAL'])"
                  "       [1 + (G / 20) % 15] || ' L' || (G % 3331), "
                  "       'LINHA ' || (G % 97), 'BNC-' || G, 1 + G % 3, 1 + G % 2, 0, '0', 1, 2 "
                  "  FROM GENERATE_SERIES(0, %1 - 1) G")
                  .arg(kProdutos));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL, ITEDIV, ITESUB, DESGRA, SIGNAT) "
        "SELECT PRO.FILMAT, PRO.CODMAT, COR, TAM, 'BNC-' || TRIM(PRO.CODMAT) || '-' || COR || '-' || TAM, "
        "'001', "
        "       'COR ' || COR, CASE TAM WHEN 1 THEN '18L' ELSE '3,6L' END, 'COR ' || COR || ' ' || TAM, 1 "
        "  FROM TT_PRO PRO CROSS JOIN GENERATE_SERIES(1, 5) COR CROSS JOIN GENERATE_SERIES(1, 2) TAM "
        " WHERE PRO.FILMAT = 'BNC'"));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, FLGEST) "
        "SELECT CFG.FILPRE, CFG.CODPRE, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, "
        "       10 + (('x' || SUBSTR(MD5(GRA.REFPRO), 1, 6))::BIT(24)::INT % 50000) / 100.0, 'A' "
        "  FROM TT_GRA GRA CROSS JOIN TT_CFG CFG WHERE GRA.FILMAT = 'BNC'"));
    // no VACUUM inside a transaction: the statistics only
    const QString analisa = Vacuum ? QStringLiteral("VACUUM ANALYZE ") : QStringLiteral("ANALYZE ");
    for (const char* t : {"TT_PRO", "TT_GRA", "TT_PRE"})
        c.ExecSQL(analisa + QLatin1String(t));
}

void Busca(benchmark::State& state, int modo, void (*filtro)(TFiltrosGrade&)) {
    TdmAchaGra dm(conexao);
    TAchaGrade regras(dm);
    TFiltrosGrade f;
    filtro(f);
    TContextoGrade x;
    x.Modo = modo;
    if (modo == mgPedido) {
        x.FilialEstoque = QStringLiteral("001");
        x.DepositoEstoque = regras.DepositoDaFilial(x.FilialEstoque);
        x.FilPre = QStringLiteral("001");
        x.CodPre = QStringLiteral("1");
        x.FilPgt = QStringLiteral("001");
        x.CodPgt = QStringLiteral("  1");
    }
    const TComandoSQL comando = MontaSQLGrade(f, x);
    int linhas = 0;
    for (auto _ : state) {
        dm.Abre(dm.qrDin_Grade, comando);
        linhas = dm.qrDin_Grade.RecordCount();
        dm.qrDin_Grade.Close();
    }
    state.counters["linhas"] = linhas;
}

// A rare fragment of the name: one product, 10 grade items.
void ContemRaro(benchmark::State& s) {
    Busca(s, mgSimples, [](TFiltrosGrade& f) { f.NomeContem = QStringLiteral("MARÍTIMO L1234"); });
}
// A kind and finish anywhere in the name: about 330 products, 3,300 grade items.
void ContemMedio(benchmark::State& s) {
    Busca(s, mgSimples, [](TFiltrosGrade& f) { f.NomeContem = QStringLiteral("VERNIZ MARÍTIMO"); });
}
// Names starting with a kind and finish: about 3,300 grade items.
void IniciaCom(benchmark::State& s) {
    Busca(s, mgSimples, [](TFiltrosGrade& f) { f.NomeInicia = QStringLiteral("LACA ELÁSTICO"); });
}
// The order's statement (prices, promotion, stock of the shop and its deposit) for the rare fragment.
void PedidoContemRaro(benchmark::State& s) {
    Busca(s, mgPedido, [](TFiltrosGrade& f) { f.NomeContem = QStringLiteral("MARÍTIMO L1234"); });
}

} // namespace

BENCHMARK(ContemRaro)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(ContemMedio)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(IniciaCom)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(PedidoContemRaro)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

namespace {

void MostraPlanos(TCustomConnection& c) {
    // the plans of the searches, for the note
    TdmAchaGra dm(&c);
    for (auto filtro : {+[](TFiltrosGrade& f) { f.NomeContem = QStringLiteral("MARÍTIMO L1234"); },
                        +[](TFiltrosGrade& f) { f.NomeContem = QStringLiteral("VERNIZ MARÍTIMO"); },
                        +[](TFiltrosGrade& f) { f.NomeInicia = QStringLiteral("LACA ELÁSTICO"); }}) {
        TFiltrosGrade f;
        filtro(f);
        TComandoSQL plano = MontaSQLGrade(f, TContextoGrade{});
        plano.Linhas.prepend(QStringLiteral("EXPLAIN (ANALYZE, BUFFERS, COSTS OFF)"));
        for (int vez = 0; vez < 2; ++vez) { // the second run, with the cache warm, is the one shown
            dm.Abre(dm.qrUsoGeral, plano);
            if (vez == 0) continue;
            std::fprintf(stderr, "---- %s%s\n", f.NomeContem.toUtf8().constData(),
                         f.NomeInicia.toUtf8().constData());
            for (dm.qrUsoGeral.First(); !dm.qrUsoGeral.Eof(); dm.qrUsoGeral.Next())
                std::fprintf(stderr, "%s\n", dm.qrUsoGeral.Fields(0)->AsString().toUtf8().constData());
        }
        dm.qrUsoGeral.Close();
    }
}

void Executa(TCustomConnection& c, bool Vacuum) {
    std::fprintf(stderr, "generating 1,000,000 grade items...\n");
    Popula(c, Vacuum);
    conexao = &c;
    if (qEnvironmentVariableIsSet("NV_BENCH_PLANO")) MostraPlanos(c);
    benchmark::RunSpecifiedBenchmarks();
    conexao = nullptr;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bool copia = true;
    try {
        CriaBancoBench(kBanco);
    } catch (const std::exception& e) {
        std::fprintf(stderr,
                     "no copy of the database (%s): the catalogue goes into the one given and is "
                     "rolled back\n",
                     e.what());
        copia = false;
    }
    {
        TCustomConnection c;
        ConfiguraConexaoBench(c);
        if (copia) c.Database = kBanco;
        c.Connect();
        if (copia) {
            Executa(c, true);
        } else {
            TTransactionGuard transacao(&c); // never committed
            Executa(c, false);
        }
        c.Disconnect();
    }
    if (copia) ApagaBancoBench(kBanco);
    benchmark::Shutdown();
    return 0;
}

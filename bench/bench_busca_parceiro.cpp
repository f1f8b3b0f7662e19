// The partner search by a fragment of the name over 200,000 partners: the statement the search
// dialog builds, its first page of rows against every row at once, run on the database given by `scripts/db
// env`. The partners are inserted inside a transaction that is rolled back at the end, so the database is
// left as it was.

#include "BancoBench.h"
#include "lookups/NVDLCPAR.h"
#include "lookups/NVULCPAR.h"
#include "platform/Query.h"

#include <cstdio>

namespace {

constexpr int kParceiros = 200000;
TCustomConnection* conexao = nullptr;

void Popula(TCustomConnection& c) {
    c.ExecSQL(
        QStringLiteral(
            "INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, NUMDOC, SIGNAT) "
            "SELECT 'BNC', LPAD(G::TEXT, 6, ' '), "
            "       (ARRAY['ANA','BRUNO','CARLA','DANIEL','EDUARDA','FÁBIO','GABRIELA','HEITOR','ISABEL',"
            "              'JOÃO','KARINA','LUCAS','MARCOS','NATÁLIA','OTÁVIO','PAULA','RAFAEL','SÍLVIA',"
            "              'TIAGO','VÂNIA'])[1 + G % 20] || ' ' || "
            "       (ARRAY['ALVES','BARBOSA','CARDOSO','DIAS','FERREIRA','GOMES','LIMA','MARTINS',"
            "              'NUNES','OLIVEIRA','PEREIRA','RIBEIRO','SANTOS','TEIXEIRA','VIEIRA'])"
            "       [1 + (G / 20) % 15] || ' ' || "
            "       (ARRAY['ANDRADE','BATISTA','CASTRO','D''AVILA','FONSECA','GONÇALVES','MACHADO',"
            "              'MOREIRA','PINTO','QUEIROZ','ROCHA','SOUZA','TAVARES','XAVIER'])"
            "       [1 + (G / 300) % 14] || ' ' || G, "
            "       'SOBRENOME ' || (G % 997), LPAD((G * 7919 % 99999999999)::TEXT, 11, '0'), "
            "       CASE WHEN G % 50 = 0 THEN -2 ELSE 2 END "
            "  FROM GENERATE_SERIES(1, %1) G")
            .arg(kParceiros));
    c.ExecSQL(QStringLiteral("ANALYZE TT_CLI"));
}

// The plan of each search statement, with the indexes it reads (EXPLAIN), on the standard error.
void MostraPlanos(TCustomConnection& c) {
    for (auto filtro : {+[](TFiltrosParceiro& f) { f.NomeContem = "MACHADO 1850"; },
                        +[](TFiltrosParceiro& f) { f.NomeContem = "D'AVILA"; },
                        +[](TFiltrosParceiro& f) { f.NomeInicia = "JOAO"; }}) {
        TFiltrosParceiro f;
        filtro(f);
        TComandoSQL plano = MontaSQLParceiro(f, QStringLiteral("TV_PAR"), false);
        plano.Linhas.prepend(QStringLiteral("EXPLAIN (COSTS OFF)"));
        TQuery q;
        q.SetConnection(&c);
        plano.AplicaEm(q);
        q.Open();
        std::fprintf(stderr, "---- %s%s\n", f.NomeContem.toUtf8().constData(),
                     f.NomeInicia.toUtf8().constData());
        for (q.First(); !q.Eof(); q.Next())
            std::fprintf(stderr, "%s\n", q.Fields(0)->AsString().toUtf8().constData());
    }
}

// Opens the search as the dialog does: the first page of rows on screen (Paginas) or every row
// at once (the baseline).
void Busca(benchmark::State& state, void (*filtro)(TFiltrosParceiro&), bool Paginas) {
    TdmAchaPar dm(conexao);
    if (!Paginas) dm.qrDin_Parceiro.LinhasPorPagina = 0;
    TFiltrosParceiro f;
    filtro(f);
    const TComandoSQL comando = MontaSQLParceiro(f, QStringLiteral("TV_PAR"), false);
    int linhas = 0;
    // the first page within 100 ms; every row at once is the baseline the pages are read against
    TMedicaoBanco medicao(state, *conexao, Paginas ? 100 : 1e9);
    for (auto _ : state) {
        dm.AbrePesquisa(comando);
        linhas = dm.qrDin_Parceiro.LinhasLidas();
        dm.FechaResultado();
    }
    state.counters["linhas"] = linhas;
}

// A rare fragment: one row.
void ContemRaro(benchmark::State& s) {
    Busca(
        s, [](TFiltrosParceiro& f) { f.NomeContem = "MACHADO 1850"; }, true);
}
// A first and middle name inside the name: about 670 rows.
void ContemNomes(benchmark::State& s) {
    Busca(
        s, [](TFiltrosParceiro& f) { f.NomeContem = "MARCOS OLIVEIRA"; }, true);
}
// A surname with an apostrophe anywhere in the name: about 14,000 rows.
void ContemApostrofo(benchmark::State& s) {
    Busca(
        s, [](TFiltrosParceiro& f) { f.NomeContem = "D'AVILA"; }, true);
}
void ContemApostrofoTodas(benchmark::State& s) {
    Busca(
        s, [](TFiltrosParceiro& f) { f.NomeContem = "D'AVILA"; }, false);
}
// Names starting with a first name, active partners only: about 10,000 rows.
void IniciaComFiltro(TFiltrosParceiro& f) {
    f.NomeInicia = "JOAO";
    f.Situacao = TFiltrosParceiro::Ativos;
}
void IniciaCom(benchmark::State& s) {
    Busca(s, IniciaComFiltro, true);
}
void IniciaComTodas(benchmark::State& s) {
    Busca(s, IniciaComFiltro, false);
}

} // namespace

// the first page on screen; "Todas": every row at once, as before the pages
BENCHMARK(ContemRaro)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ContemNomes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ContemApostrofo)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ContemApostrofoTodas)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(IniciaCom)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(IniciaComTodas)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    // the figures this run is read against (medians, 2026-12-15, load average 9-15 on 8 cores)
    benchmark::AddCustomContext("antes", "ContemApostrofo 617 ms, IniciaCom 317 ms (DISTINCT over the join)");
    benchmark::AddCustomContext("depois", "ContemApostrofo 68.8 ms, IniciaCom 98.1 ms");
    benchmark::AddCustomContext("forma_guardada",
                                "ContemApostrofo 120 -> 43 ms with the stored search form (Check build)");
    return ExecutaBenchmarks(
        argc, argv,
        [](TCustomConnection& c) {
            Popula(c);
            MostraPlanos(c);
        },
        conexao);
}

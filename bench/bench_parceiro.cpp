// Loading a partner with 30 addresses, 30 contacts and 30 vehicles among 200,000 partners:
// through the partner form (the load with every detail data set, rules and colours), and the
// partner's data sets opened alone. The data is written in a transaction that is never
// committed. Run with --benchmark_repetitions=N for the median.

#include "BancoBench.h"
#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "partners/NVDValidaDocumento.h"
#include "partners/NVFCDPAR.h"
#include "platform/Dialogs.h"
#include "shell/NVFPRINC.h"

#include <QApplication>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace {

// Both connections go through here, so they share the same settings and provider.
void configura(TCustomConnection& c) {
    ConfiguraConexaoBench(c);
    c.ProviderName = QStringLiteral("PostgreSQL");
}

// The bulk codes are 100000 + N, so 200000 partners take 100001 to 300000. The count must stay
// below 800001, where the generated code would be 900001, the same as kCodigo.
constexpr int kParceiros = 200000;
constexpr int kDetalhes = 30;
const QString kCodigo = QStringLiteral("900001");

// The partners, written once in a transaction rolled back at the end.
struct Banco {
    TDatabase geral{QStringLiteral("DBGeral")};
    TdmGeral dmg;
    TdmDominio dominio;
    TSessao sessao;
    // Declared last so that it is destroyed first, while the connection it points to still exists.
    std::unique_ptr<TTransactionGuard> transacao;
    Banco() {
        configura(geral);
        geral.Connect();
        // This is a second connection, outside the transaction opened below on geral, so rows
        // written there stay invisible to it.
        configura(dmg.Db);
        dmg.Db.Connect();
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        sessao.FilialAtual = QStringLiteral("001");
        sessao.SenhaOperacao = QStringLiteral("0");
        sessao.Permissoes.fill(true);
        // The global points at a member, so it is valid only as long as this object lives; the
        // static in Um() keeps it alive through the benchmarks.
        Sessao = &sessao;
        transacao = std::make_unique<TTransactionGuard>(&geral); // never committed
        geral.ExecSQL(
            QStringLiteral(
                "INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, NUMDOC, SIGNAT, EDICRE, ESTCIV, "
                "CODSEX) "
                "SELECT '001', LPAD(CAST(100000 + N AS VARCHAR), 6, ' '), 'PARCEIRO ' || N, 'SOBRENOME', 0, "
                "       LPAD(CAST(N AS VARCHAR), 11, '0'), 3, 'T', 1, 1 "
                "  FROM GENERATE_SERIES(1, %1) N")
                .arg(kParceiros));
        // Gives one address to each partner with a code above 100000. It has to run before the
        // test partner is inserted: 900001 would match too and get an address beyond its
        // kDetalhes.
        geral.ExecSQL(QStringLiteral(
            "INSERT INTO TT_END (FILCLI, CODCLI, CODFIL, NUMEND, TIPEND, ENDERE, NUMERO, NOMCID, SIGEST, "
            "FLGNAC, "
            "                    CODPAI, SIGNAT) "
            "SELECT FILCLI, CODCLI, '001', 1, 2, 'RUA ' || CODCLI, '1', 'SAO PAULO', 'SP', 'F', '1058', 0 "
            "  FROM TT_CLI WHERE CODCLI > '100000'"));
        geral.ExecSQL(
            QStringLiteral("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, NUMDOC, SIGNAT, "
                           "EDICRE, ESTCIV, CODSEX) "
                           "VALUES ('001', :C, 'CLIENTE', 'DE TESTE', 0, '12345678909', 3, 'T', 1, 1)"),
            {{QStringLiteral("C"), kCodigo}});
        // Shared by the three detail inserts, where GENERATE_SERIES(1, :N) turns one statement
        // into 30 rows; the vehicles, for example, get plates BEN0001 to BEN0030.
        const std::vector<std::pair<QString, QVariant>> p{{QStringLiteral("C"), kCodigo},
                                                          {QStringLiteral("N"), kDetalhes}};
        geral.ExecSQL(
            QStringLiteral(
                "INSERT INTO TT_END (FILCLI, CODCLI, CODFIL, NUMEND, TIPEND, ENDERE, NUMERO, "
                "NOMCID, SIGEST, FLGNAC, CODPAI, SIGNAT) "
                "SELECT '001', :C, '001', N, 3, 'RUA ' || N, '1', 'SAO PAULO', 'SP', 'F', '1058', 0 "
                "  FROM GENERATE_SERIES(1, :N) N"),
            p);
        geral.ExecSQL(QStringLiteral("INSERT INTO TT_CON (FILCLI, CODCLI, NUMCON, CONTAT, CODREL) "
                                     "SELECT '001', :C, N, 'CONTATO ' || N, 2 FROM GENERATE_SERIES(1, :N) N"),
                      p);
        geral.ExecSQL(
            QStringLiteral("INSERT INTO TT_VEI (PLACAS, FILCLI, CODCLI, NACION, ANOVEI, VEIATI) "
                           "SELECT 'BEN' || LPAD(CAST(N AS VARCHAR), 4, '0'), '001', :C, 'T', 2020, 'T' "
                           "  FROM GENERATE_SERIES(1, :N) N"),
            p);
        // Refreshes the planner's statistics from inside the transaction, since autovacuum cannot
        // see uncommitted rows and plans would otherwise be chosen for the old table sizes.
        geral.ExecSQL(QStringLiteral("ANALYZE TT_CLI, TT_END, TT_CON, TT_VEI"));
    }
    // Built on the first call and then reused, because the library may call a benchmark function
    // several times to settle its iteration count. Both benchmarks call it before their timed
    // loop, so the inserts are not measured.
    static Banco& Um() {
        static Banco b;
        return b;
    }
};

void Formulario(benchmark::State& state) {
    Banco& b = Banco::Um();
    TScopedDialogs dialogos;
    // Uses geral, the connection that holds the transaction, as the test partner can be read only
    // there.
    TdmParceiro dm(&b.geral);
    TdmValidaDocumento dmDoc(&b.geral);
    TfrmParceiro form(&dm, &b.dmg.Db, &dmDoc);
    form.FormShow();
    form.EditCodigo->setText(kCodigo.trimmed());
    for (auto _ : state) {
        // Leaves editing and drops any pending change from the previous pass, so each load starts
        // from the same state. Both calls count in the measured time.
        form.HabilitaEdicao(false);
        dm.Clientes.Cancel();
        form.LeCliente(false);
        // Guards against timing a load that found too little or too much: each of the three lists
        // must have exactly 30 rows, or the run is reported as an error.
        if (dm.Enderecos.RecordCount() != kDetalhes || dm.Parentes.RecordCount() != kDetalhes ||
            dm.Veiculo.RecordCount() != kDetalhes)
            state.SkipWithError("detalhes faltando");
    }
}
BENCHMARK(Formulario)->Unit(benchmark::kMillisecond);

void SoDataSets(benchmark::State& state) {
    Banco& b = Banco::Um();
    // The data module is created once, so the loop measures only closing, binding and opening the
    // queries.
    TdmParceiro dm(&b.geral);
    for (auto _ : state)
        for (TQuery* q :
             {&dm.Clientes, &dm.SPC, &dm.Enderecos, &dm.Parentes, &dm.Veiculo, &dm.qr_clixfil, &dm.ClienteTP,
              &dm.EnderecoTP, &dm.qrdoe, &dm.qrdru, &dm.qrdxc, &dm.qrfxc, &dm.qrBonus, &dm.qrEndPref,
              &dm.qrLEndPref, &dm.qrDesCon, &dm.qr_cbp, &dm.qr_end, &dm.qr_RFC}) {
            // From the second pass on the query is still open with the previous result, so it is
            // closed before being bound and run again. A query added to the list must have both
            // the FILCLI and CODCLI parameters.
            q->Close();
            q->ParamByName(QStringLiteral("FILCLI"))->SetAsString(QStringLiteral("001"));
            q->ParamByName(QStringLiteral("CODCLI"))->SetAsString(kCodigo);
            q->Open();
        }
}
BENCHMARK(SoDataSets)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin on construction. An unset or
    // empty variable becomes offscreen, so no display is needed; a value such as xcb is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// NVORDER's start-up as a salesperson meets it: from starting the program to its login dialog on
// screen, and from starting it with a command-line login (user, password and branch given) to the
// main window on screen. Each run is a whole process (loading the executable, connecting, the
// start-up units) that ends as soon as the window has been painted (NV_SAIR_AO_EXIBIR). With
// NV_BENCH_FRIO=1 the system's file cache is dropped before each run (needs root), so the
// executable and its libraries are read from disk as after a reboot.
// The database is the one of `scripts/db env` (a demo database: the login needs its users).
// The login to the main window is the second figure less the first: its counter "apos_login_ms"
// is each run's time less the median of the runs up to the login dialog (the same start-up).

#include "BancoBench.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

QTemporaryDir* casa = nullptr; // a HOME of its own: the program's settings files land there
std::vector<double> ateLogin;  // the runs up to the login dialog, in seconds

double Mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

bool LimpaCache() {
    if (qgetenv("NV_BENCH_FRIO") != "1") return false;
    std::fflush(nullptr);
    QProcess::execute(QStringLiteral("sync"), {});
    QFile f(QStringLiteral("/proc/sys/vm/drop_caches"));
    return f.open(QIODevice::WriteOnly) && f.write("3\n") == 2;
}

// One run of the program up to its window; the wall time in seconds, or a negative value when
// the program did not end by itself within a minute or ended with an error.
double Executa(const QString& Janela, bool ComLogin) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("NV_SAIR_AO_EXIBIR"), Janela);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), casa->path());
    env.insert(QStringLiteral("NVORDER_SENHA"), QStringLiteral("vendedor"));
    env.insert(QStringLiteral("NVORDER_SENHA_BANCO"), VariavelBench("NV_PGPASSWORD", "norvel"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    QStringList args;
    if (ComLogin)
        args = {VariavelBench("NV_PGUSER", "norvel"),
                QStringLiteral("LOCAL"),
                QString(),
                QString(),
                QStringLiteral("001"),
                QStringLiteral("VENDEDOR")};
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral(NV_EXE_NVORDER), args);
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    const double s = double(t.nsecsElapsed()) / 1e9;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? s : -1;
}

void Partida(benchmark::State& state, const QString& Janela, bool ComLogin) {
    int frias = 0;
    double aposLogin = 0;
    for (auto _ : state) {
        state.PauseTiming();
        frias += LimpaCache() ? 1 : 0;
        state.ResumeTiming();
        const double s = Executa(Janela, ComLogin);
        if (s < 0) {
            state.SkipWithError("the program did not reach its window");
            return;
        }
        state.SetIterationTime(s);
        if (!ComLogin)
            ateLogin.push_back(s);
        else if (!ateLogin.empty())
            aposLogin = (s - Mediana(ateLogin)) * 1000;
    }
    state.counters["execucoes_frias"] = frias;
    if (ComLogin) state.counters["apos_login_ms"] = aposLogin;
}

void AteLogin(benchmark::State& state) {
    Partida(state, QStringLiteral("login"), false);
}
void AteJanelaPrincipal(benchmark::State& state) {
    Partida(state, QStringLiteral("principal"), true);
}

BENCHMARK(AteLogin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(AteJanelaPrincipal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir d;
    casa = &d;
    return ExecutaBenchmarksQt(argc, argv);
}

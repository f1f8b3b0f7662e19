// NVORDER's start-up as a salesperson meets it: from starting the program to its login dialog on
// screen, and from starting it with a command-line login (user, password and branch given) to the
// main window on screen. Each run is a whole process (loading the executable, connecting, the
// start-up units) that ends as soon as the window has been painted (NV_SAIR_AO_EXIBIR). With
// NV_BENCH_FRIO=1 the system's file cache is dropped before each run (needs root), so the
// executable and its libraries are read from disk as after a reboot.
// The floor is a bare Qt Widgets program (dialogo_nu: one dialog with two line edits) started the
// same way in the same run, also once just before each run up to the login dialog: the login
// dialog's goal is 1.5 times the median of all its runs. The login to the
// main window ("LoginAJanelaPrincipal", goal 500 ms) is each run up to the main window less the
// median of the runs up to the login dialog (the same start-up).
// The programs run offscreen; NV_BENCH_QPA=xcb runs them on the X display of DISPLAY (Xvfb or a
// real one) instead.
// The database is the one of `scripts/db env` (a demo database: the login needs its users).
// "Camada: <name>" is what each library loaded on first use (platform/BibliotecaTardia.h) saves
// the start: the start to the login dialog with that layer linked normally
// (LD_PRELOAD maps and relocates it, with everything it needs, before main(), as the loader does
// for a library the program names), its floor the same start with no layer preloaded; all of them
// interleaved in one run, the layer's share being its median less the floor. Those rows are the
// time the dynamic loader spends before main() (LD_DEBUG=statistics: mapping and relocating every
// library, counted in the processor's time-stamp cycles and given in ms at its frequency), the
// work a layer adds at start, which the wall time of a busy machine hides in its noise.

#include "BancoBench.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <vector>

namespace {

QTemporaryDir* casa = nullptr; // a HOME of its own: the program's settings files land there
std::vector<double> ateLogin;  // the runs up to the login dialog, in seconds
std::vector<double> nu;        // the runs of the bare program, in seconds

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
// The dynamic loader's time before main() in ms, from its statistics file (removed), or -1.
double MsCarregador(const QString& Arquivo) {
    static const double mhz = [] {
        QFile f(QStringLiteral("/proc/cpuinfo"));
        f.open(QIODevice::ReadOnly);
        const QRegularExpression re(QStringLiteral("cpu MHz\\s*:\\s*([0-9.]+)"));
        const auto m = re.match(QString::fromLatin1(f.readAll()));
        return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
    }();
    QFile f(Arquivo);
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString texto = QString::fromLatin1(f.readAll());
    f.close();
    f.remove();
    const auto m = QRegularExpression(QStringLiteral("total startup time in dynamic loader: ([0-9]+) cycles"))
                       .match(texto);
    return m.hasMatch() && mhz > 0 ? m.captured(1).toDouble() / (mhz * 1000.0) : -1;
}

double Executa(const QString& Programa, const QString& Janela, bool ComLogin, const QString& Precarga = {},
               double* Carregador = nullptr) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!Precarga.isEmpty()) env.insert(QStringLiteral("LD_PRELOAD"), Precarga);
    const QString estatisticas = casa->filePath(QStringLiteral("carregador"));
    if (Carregador) {
        env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("statistics"));
        env.insert(QStringLiteral("LD_DEBUG_OUTPUT"), estatisticas);
    }
    env.insert(QStringLiteral("NV_SAIR_AO_EXIBIR"), Janela);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), VariavelBench("NV_BENCH_QPA", "offscreen"));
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
    p.start(Programa, args);
    const qint64 pid = p.processId();
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    const double s = double(t.nsecsElapsed()) / 1e9;
    if (Carregador) *Carregador = MsCarregador(estatisticas + QLatin1Char('.') + QString::number(pid));
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? s : -1;
}

enum class TMedida { Nu, AteLogin, AteJanelaPrincipal, LoginAJanelaPrincipal };

void Partida(benchmark::State& state, TMedida Medida) {
    const bool comLogin = Medida == TMedida::AteJanelaPrincipal || Medida == TMedida::LoginAJanelaPrincipal;
    const QString programa = QString::fromUtf8(Medida == TMedida::Nu ? NV_EXE_DIALOGO_NU : NV_EXE_NVORDER);
    if (Medida == TMedida::LoginAJanelaPrincipal && ateLogin.empty()) {
        state.SkipWithError("needs the runs of AteLogin first");
        return;
    }
    int frias = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const bool fria = LimpaCache();
        frias += fria ? 1 : 0;
        // the bare program again just before each run up to the login dialog: the floor spans
        // the same minutes as the runs it is read against, on a machine whose load moves
        if (Medida == TMedida::AteLogin && !fria) {
            const double n = Executa(QString::fromUtf8(NV_EXE_DIALOGO_NU), QStringLiteral("login"), false);
            if (n > 0) nu.push_back(n);
        }
        state.ResumeTiming();
        const double s =
            Executa(programa, comLogin ? QStringLiteral("principal") : QStringLiteral("login"), comLogin);
        if (s < 0) {
            state.SkipWithError("the program did not reach its window");
            return;
        }
        if (Medida == TMedida::LoginAJanelaPrincipal)
            state.SetIterationTime(std::max(s - Mediana(ateLogin), 1e-9));
        else
            state.SetIterationTime(s);
        if (Medida == TMedida::Nu) nu.push_back(s);
        if (Medida == TMedida::AteLogin) ateLogin.push_back(s);
    }
    state.counters["execucoes_frias"] = frias;
    double meta = 1e9; // no goal
    if (Medida == TMedida::AteLogin && !nu.empty()) {
        // the bare program is the floor: the table gives the ratio beside it
        state.counters["piso_ms"] = Mediana(nu) * 1000;
        meta = 1.5 * Mediana(nu) * 1000;
    }
    if (Medida == TMedida::LoginAJanelaPrincipal) meta = 500;
    state.counters["meta_ms"] = meta;
}

// the bare Qt program to its dialog: the floor of the login dialog
void QtNuAteDialogo(benchmark::State& state) {
    Partida(state, TMedida::Nu);
}
void AteLogin(benchmark::State& state) {
    Partida(state, TMedida::AteLogin);
}
void AteJanelaPrincipal(benchmark::State& state) {
    Partida(state, TMedida::AteJanelaPrincipal);
}
void LoginAJanelaPrincipal(benchmark::State& state) {
    Partida(state, TMedida::LoginAJanelaPrincipal);
}

// The layers loaded on first use, each with the files that linking it normally would load at start.
std::vector<std::pair<QString, QString>> Camadas() {
    std::vector<std::pair<QString, QString>> c = {
        {QStringLiteral("libpq"), QStringLiteral(NV_SONAME_LIBPQ)},
        {QStringLiteral("libxlsxwriter"), QStringLiteral(NV_SONAME_XLSXWRITER)},
    };
    QStringList todas;
    for (const auto& [nome, arquivos] : c)
        todas << arquivos;
    c.emplace_back(QStringLiteral("todas"), todas.join(QLatin1Char(':')));
    return c;
}

// Every layer's runs and the floor's, interleaved: one round runs the floor and then each layer.
std::map<QString, std::vector<double>>& RodadasCamadas() {
    static std::map<QString, std::vector<double>> r;
    if (!r.empty()) return r;
    const QString programa = QString::fromUtf8(NV_EXE_NVORDER);
    const int rodadas = VariavelBench("NV_BENCH_RODADAS", "15").toInt();
    for (int k = 0; k < rodadas; ++k) {
        double ms = 0;
        if (Executa(programa, QStringLiteral("login"), false, {}, &ms) > 0 && ms > 0)
            r[QString()].push_back(ms / 1000);
        for (const auto& [nome, arquivos] : Camadas())
            if (Executa(programa, QStringLiteral("login"), false, arquivos, &ms) > 0 && ms > 0)
                r[nome].push_back(ms / 1000);
    }
    return r;
}

void Camada(benchmark::State& state, const QString& Nome) {
    auto& r = RodadasCamadas();
    if (r[Nome].empty() || r[QString()].empty()) {
        state.SkipWithError("the program did not reach its window");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(Mediana(r[Nome]));
    state.counters["piso_ms"] = Mediana(r[QString()]) * 1000;
    state.counters["parcela_ms"] = (Mediana(r[Nome]) - Mediana(r[QString()])) * 1000;
    // the least disturbed runs: the share between the fastest of each
    state.counters["parcela_min_ms"] = (*std::min_element(r[Nome].begin(), r[Nome].end()) -
                                        *std::min_element(r[QString()].begin(), r[QString()].end())) *
                                       1000;
    state.counters["meta_ms"] = 1e9;
}

const bool camadasRegistradas = [] {
    for (const auto& [nome, arquivos] : Camadas())
        benchmark::RegisterBenchmark(("Camada: " + nome).toStdString().c_str(),
                                     [nome](benchmark::State& s) { Camada(s, nome); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    return true;
}();

// in this order: each goal is read against the runs before it
BENCHMARK(QtNuAteDialogo)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(AteLogin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(15);
BENCHMARK(AteJanelaPrincipal)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(7);
BENCHMARK(LoginAJanelaPrincipal)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir d;
    casa = &d;
    return ExecutaBenchmarksQt(argc, argv);
}

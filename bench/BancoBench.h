#pragma once
// The database of a benchmark: the settings of `scripts/db env` in the environment.

#include "platform/Connection.h"
#include "platform/Memoria.h"
#include "platform/Query.h"

#include <QCoreApplication>
#include <QThread>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

inline QString VariavelBench(const char* nome, const char* padrao) {
    const QByteArray v = qgetenv(nome);
    return v.isEmpty() ? QString::fromLatin1(padrao) : QString::fromUtf8(v);
}

// Points a connection at the benchmark's database (not connected yet).
inline void ConfiguraConexaoBench(TCustomConnection& c) {
    c.Server = VariavelBench("NV_PGHOST", "127.0.0.1");
    c.Port = VariavelBench("NV_PGPORT", "5432").toInt();
    c.Database = VariavelBench("NV_PGDATABASE", "nvorder");
    c.Username = VariavelBench("NV_PGUSER", "norvel");
    c.Password = VariavelBench("NV_PGPASSWORD", "");
}

// A database of the benchmark's own, a copy of NV_PGTEMPLATE when set (a template nobody uses,
// as `scripts/test` and `scripts/bench` make) or else of the one given; the connections of
// ConfiguraConexaoBench reach it once Database is set to its name. A database cannot be copied
// while another session uses it (the server waits 5 s for it to go): the copy is tried twice
// more, then the failure is raised.
inline void CriaBancoBench(const QString& Nome) {
    TCustomConnection admin;
    ConfiguraConexaoBench(admin);
    const QString modelo = VariavelBench("NV_PGTEMPLATE", admin.Database.toUtf8().constData());
    admin.Database = QStringLiteral("postgres");
    admin.Connect();
    admin.ExecSQL(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Nome));
    for (int tentativa = 0;; ++tentativa) {
        try {
            admin.ExecSQL(QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(Nome, modelo));
            return;
        } catch (const EDBError& e) {
            if (tentativa >= 2 || e.SQLState != QLatin1String("55006")) throw;
            QThread::msleep(200);
        }
    }
}

inline void ApagaBancoBench(const QString& Nome) {
    // NV_BENCH_MANTEM=1: the database stays, for its plans to be read by hand
    if (qEnvironmentVariableIntValue("NV_BENCH_MANTEM")) {
        std::fprintf(stderr, "kept: database %s\n", Nome.toUtf8().constData());
        return;
    }
    TCustomConnection admin;
    ConfiguraConexaoBench(admin);
    admin.Database = QStringLiteral("postgres");
    admin.Connect();
    admin.ExecSQL(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Nome));
}

// A store's catalogue beside the demo's: 20,000 products "BNC" in two colours each (40,000
// grades), each grade priced in every price table of the branch, with stock in its shop and
// the taxes of the demo's products (ICMS in Sao Paulo and Rio de Janeiro, PIS/COFINS on their
// basic rates), so that a DAV of any of them can be saved.
inline void PopulaCatalogoLoja(TCustomConnection& c) {
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_PRO (FILMAT, CODMAT, DESMAT, ESPMAT, REFBAS, CODDEP, CODCL1, "
                       "CODGRA, TIPPRO, QTDMUL, SITPIS, SIGNAT) "
                       "SELECT 'BNC', LPAD(G::TEXT, 5, ' '), 'PRODUTO DE LOJA ' || G, 'LINHA ' || (G % 97),"
                       "       'BNC-' || G, 1 + G % 3, 1 + G % 2, 0, '0', 1, '01', 2 "
                       "  FROM GENERATE_SERIES(0, 19999) G"));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_GRA (FILMAT, CODMAT, CODCOR, CODTAM, REFPRO, CODFIL, ITEDIV, ITESUB, DESGRA, SIGNAT) "
        "SELECT PRO.FILMAT, PRO.CODMAT, COR, 0, 'BNC-' || TRIM(PRO.CODMAT) || '-' || COR, '001', "
        "       'COR ' || COR, '', 'COR ' || COR, 1 "
        "  FROM TT_PRO PRO CROSS JOIN GENERATE_SERIES(1, 2) COR WHERE PRO.FILMAT = 'BNC'"));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_PRE (FILPRE, CODPRE, FILMAT, CODMAT, CODCOR, CODTAM, PRECOV, PRECUS, DESMAX, DESIDE,"
        "                    CODMOE, FLGEST, PERLUC, PEROPEFIX) "
        "SELECT TPR.CODFIL, TPR.CODPRE, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM,"
        "       ROUND((10 + LENGTH(GRA.REFPRO)) * (1 - TPR.CODPRE % 10 * 0.02), 2), 6 + LENGTH(GRA.REFPRO), "
        "5,"
        "       0, 1, 'T', 30, 8 "
        "  FROM TT_GRA GRA CROSS JOIN TT_TPR TPR WHERE GRA.FILMAT = 'BNC' AND TPR.CODFIL = '001'"));
    c.ExecSQL(
        QStringLiteral("INSERT INTO TT_SAL (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, QTDEST, RESERV) "
                       "SELECT '001', FILMAT, CODMAT, CODCOR, CODTAM, 0, 1000, 0 FROM TT_GRA "
                       " WHERE FILMAT = 'BNC'"));
    c.ExecSQL(QStringLiteral(
        "INSERT INTO TT_IUF (FILMAT, CODMAT, ESTADO, REGESP, CODTRI, RESICM, SUBTRI, CALSUB, MVAVEN, REDICM,"
        "                    PERFCP) "
        "SELECT PRO.FILMAT, PRO.CODMAT, UF.ESTADO, 0, 0, CASE WHEN UF.ESTADO = 'SP' THEN 1 ELSE 2 END, '0', "
        "NULL,"
        "       0, 0, CASE WHEN UF.ESTADO = 'RJ' THEN 2 ELSE 0 END "
        "  FROM TT_PRO PRO CROSS JOIN (VALUES ('SP'), ('RJ')) UF (ESTADO) WHERE PRO.FILMAT = 'BNC'"));
}

// The main of a benchmark that brings its own data: the Qt application and the benchmarks.
// the process's allocator as the program sets it in main()
inline const bool memoriaGuardadaBench = (GuardaMemoriaLiberada(), true);

inline int ExecutaBenchmarksQt(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The main of a benchmark whose data lives only for its run: connects, fills the data through
// Popula inside a transaction, runs the benchmarks with Conexao pointing at the connection and
// rolls everything back, so the database is left as it was.
inline int ExecutaBenchmarks(int argc, char** argv, const std::function<void(TCustomConnection&)>& Popula,
                             TCustomConnection*& Conexao) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TCustomConnection c;
    ConfiguraConexaoBench(c);
    c.Connect();
    {
        TTransactionGuard transacao(&c); // never committed
        Popula(c);
        Conexao = &c;
        benchmark::RunSpecifiedBenchmarks();
        Conexao = nullptr;
    }
    // The rows rolled back stay in the tables and their indexes as dead rows until vacuumed:
    // without this, each run would leave the next one bloated tables to read.
    QStringList tabelas;
    auto lista = AbreConsulta(&c, {QStringLiteral("SELECT TABLENAME FROM PG_TABLES WHERE SCHEMANAME = "
                                                  "CURRENT_SCHEMA AND TABLEOWNER = CURRENT_USER")});
    for (lista->First(); !lista->Eof(); lista->Next())
        tabelas << lista->Fields(0)->AsString();
    if (!tabelas.isEmpty()) c.ExecSQL(QStringLiteral("VACUUM ") + tabelas.join(QStringLiteral(", ")));
    benchmark::Shutdown();
    return 0;
}

// What a benchmark's iterations cost on the server: the counters "instrucoes" and
// "idas_e_voltas" (per iteration) and, when the mean time of an iteration is above the goal,
// the plan of the slowest statement (EXPLAIN ANALYZE) on the standard error.
class TMedicaoBanco {
  public:
    TMedicaoBanco(benchmark::State& State, TCustomConnection& C, double MetaMs)
        : state_(State), c_(C), meta_(MetaMs), inicio_(std::chrono::steady_clock::now()) {
        c_.ZeraEstatisticas();
    }
    ~TMedicaoBanco() {
        const double iteracoes = double(std::max<benchmark::IterationCount>(state_.iterations(), 1));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio_).count() /
            iteracoes;
        const auto e = c_.Estatisticas();
        state_.counters["instrucoes"] = double(e.Instrucoes) / iteracoes;
        state_.counters["idas_e_voltas"] = double(e.IdasEVoltas) / iteracoes;
        state_.counters["meta_ms"] = meta_;
        if (ms <= meta_ || e.MaisLenta.isEmpty()) return;
        const QString texto = e.MaisLenta.trimmed();
        if (!texto.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive) &&
            !texto.startsWith(QLatin1String("WITH"), Qt::CaseInsensitive))
            return;
        std::vector<const TParam*> valores;
        for (const TParam& p : e.ValoresMaisLenta)
            valores.push_back(&p);
        try {
            auto r = c_.Execute(QStringLiteral("EXPLAIN ANALYZE ") + texto, valores);
            QByteArray plano = "\n" + QByteArray::number(ms, 'f', 1) + " ms, goal " +
                               QByteArray::number(meta_, 'f', 0) + " ms; slowest statement (" +
                               QByteArray::number(e.MaisLentaMs, 'f', 1) + " ms):\n" + texto.toUtf8() + "\n";
            for (int i = 0; i < r->Rows(); ++i)
                plano += r->Value(i, 0).toString().toUtf8() + "\n";
            fputs(plano.constData(), stderr);
        } catch (const std::exception& x) {
            fprintf(stderr, "slowest statement (%.1f ms), no plan (%s):\n%s\n", e.MaisLentaMs, x.what(),
                    texto.toUtf8().constData());
        }
    }
    TMedicaoBanco(const TMedicaoBanco&) = delete;
    TMedicaoBanco& operator=(const TMedicaoBanco&) = delete;

  private:
    benchmark::State& state_;
    TCustomConnection& c_;
    double meta_;
    std::chrono::steady_clock::time_point inicio_;
};

// NV_BENCH_TRACE=1: how many times each statement went while it lives, the most frequent first
class TContagemInstrucoes {
  public:
    explicit TContagemInstrucoes(TCustomConnection& C) : c_(C) {
        if (qEnvironmentVariableIntValue("NV_BENCH_TRACE"))
            c_.OnTrace = [this](const QString& sql) { ++vezes_[sql]; };
    }
    ~TContagemInstrucoes() {
        c_.OnTrace = nullptr;
        std::vector<std::pair<int, QString>> lista;
        for (const auto& [sql, n] : vezes_)
            lista.emplace_back(n, sql);
        std::sort(lista.rbegin(), lista.rend());
        for (const auto& [n, sql] : lista)
            fprintf(stderr, "%6d  %s\n", n,
                    sql.simplified()
                        .left(qEnvironmentVariableIntValue("NV_BENCH_TRACE") > 1 ? 100000 : 160)
                        .toUtf8()
                        .constData());
    }
    TContagemInstrucoes(const TContagemInstrucoes&) = delete;
    TContagemInstrucoes& operator=(const TContagemInstrucoes&) = delete;

  private:
    TCustomConnection& c_;
    std::map<QString, int> vezes_;
};

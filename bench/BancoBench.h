#pragma once
// The database of a benchmark: the settings of `scripts/db env` in the environment.

#include "platform/Connection.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <functional>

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

// The main of a benchmark that brings its own data: the Qt application and the benchmarks.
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
    benchmark::Shutdown();
    return 0;
}

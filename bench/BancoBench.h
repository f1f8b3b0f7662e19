#pragma once
// The database of a benchmark: the settings of `scripts/db env` in the environment.

#include "platform/Connection.h"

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

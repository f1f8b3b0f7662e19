// 1,000 cached inserts applied in one transaction through the data-set layer, against the
// same 1,000 statements sent through bare libpq.

#include "BancoBench.h"
#include "platform/Query.h"

#include <benchmark/benchmark.h>
#include <libpq-fe.h>

namespace {

void configure(TCustomConnection& c) {
    ConfiguraConexaoBench(c);
}

constexpr int kRows = 1000;

// The table is temporary, so it belongs to the session of the connection passed in; the TRUNCATE
// gives an empty start even when the table already existed.
void prepare(TCustomConnection& c) {
    c.ExecSQL("CREATE TEMP TABLE IF NOT EXISTS bench_ins (codfil varchar(3), sequen integer, nome "
              "varchar(40), valor numeric(15,2))");
    c.ExecSQL("TRUNCATE bench_ins");
}

void DataSetLayer(benchmark::State& state) {
    TCustomConnection c;
    configure(c);
    c.Connect();
    prepare(c);
    for (auto _ : state) {
        // Emptying the table and setting up the data set stay off the clock. The timed part is
        // filling and posting the 1,000 rows, the ApplyUpdates call, and the destruction of q and
        // up at the end of the loop body.
        state.PauseTiming();
        c.ExecSQL("TRUNCATE bench_ins");
        TUniQuery q;
        TUniUpdateSQL up;
        q.SetConnection(&c);
        q.CachedUpdates = true;
        q.SQL.SetText("SELECT codfil, sequen, nome, valor FROM bench_ins");
        up.InsertSQL.SetText(
            "INSERT INTO bench_ins (codfil, sequen, nome, valor) VALUES (:CODFIL, :SEQUEN, :NOME, :VALOR)");
        q.SetUpdateObject(&up);
        q.Open();
        state.ResumeTiming();
        for (int i = 0; i < kRows; ++i) {
            q.Append();
            q.FieldByName("CODFIL")->SetAsString("001");
            q.FieldByName("SEQUEN")->SetAsInteger(i);
            q.FieldByName("NOME")->SetAsString("Produto de teste");
            q.FieldByName("VALOR")->SetAsFloat(i * 1.25);
            q.Post();
        }
        ApplyUpdates(&c, {&q});
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BareLibpq(benchmark::State& state) {
    TCustomConnection c;
    configure(c);
    c.Connect();
    prepare(c);
    QByteArray ci = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5")
                        .arg(c.Server)
                        .arg(c.Port)
                        .arg(c.Database, c.Username, c.Password)
                        .toUtf8();
    PGconn* pg = PQconnectdb(ci.constData());
    // Temporary tables are private to a session, so the one prepare made through c is invisible to
    // pg, which needs its own.
    PQclear(PQexec(pg, "CREATE TEMP TABLE bench_ins (codfil varchar(3), sequen integer, nome varchar(40), "
                       "valor numeric(15,2))"));
    for (auto _ : state) {
        state.PauseTiming();
        PQclear(PQexec(pg, "TRUNCATE bench_ins"));
        state.ResumeTiming();
        PQclear(PQexec(pg, "BEGIN"));
        for (int i = 0; i < kRows; ++i) {
            // QByteArray::number writes a double with six significant digits by default, just
            // enough here: the last row gives 999 * 1.25 = 1248.75. From 10,000 upwards the cents
            // would be rounded, so raising kRows past 8,000 changes the values sent. Both arrays
            // must outlive the PQexecParams call, because values holds only pointers into them.
            QByteArray seq = QByteArray::number(i), val = QByteArray::number(i * 1.25);
            const char* values[] = {"001", seq.constData(), "Produto de teste", val.constData()};
            // With no parameter types given, the server infers them from the target columns; all
            // values travel as text.
            PGresult* r = PQexecParams(
                pg, "INSERT INTO bench_ins (codfil, sequen, nome, valor) VALUES ($1, $2, $3, $4)", 4, nullptr,
                values, nullptr, nullptr, 0);
            PQclear(r);
        }
        PQclear(PQexec(pg, "COMMIT"));
    }
    PQfinish(pg);
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(DataSetLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BareLibpq)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

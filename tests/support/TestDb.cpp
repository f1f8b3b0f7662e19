/*
 * Clones a PostgreSQL database for a suite and drops it when the suite ends. Environment
 * variables, read once, decide whether that is possible; otherwise nothing is created and the
 * tests skip.
 */
#include "support/TestDb.h"

#include <QCoreApplication>
#include <atomic>
#include <unistd.h>

const TestDbConfig& TestDbConfig::Get() {
    static TestDbConfig c = [] {
        TestDbConfig t;
        t.host = qEnvironmentVariable("NV_PGHOST");
        t.port = qEnvironmentVariableIntValue("NV_PGPORT");
        t.user = qEnvironmentVariable("NV_PGUSER");
        t.password = qEnvironmentVariable("NV_PGPASSWORD");
        t.templ = qEnvironmentVariable("NV_PGTEMPLATE");
        t.available = !t.host.isEmpty() && t.port > 0 && !t.templ.isEmpty();
        return t;
    }();
    return c;
}

namespace {
// Uses the postgres database because a session can't drop the database it is connected to.
void adminConnection(TCustomConnection& c) {
    const auto& cfg = TestDbConfig::Get();
    c.Server = cfg.host;
    c.Port = cfg.port;
    c.Username = cfg.user;
    c.Password = cfg.password;
    c.Database = QStringLiteral("postgres");
}
std::atomic<int> counter{0};
} // namespace

TestDatabase::TestDatabase() {
    // The process id separates parallel test programs, the counter the suites within one.
    Name = QStringLiteral("t_%1_%2").arg(getpid()).arg(counter++);
    TCustomConnection admin;
    adminConnection(admin);
    admin.Connect();
    admin.ExecSQL(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(Name));
    // cloning fails while another clone of the template is starting: retry briefly
    for (int attempt = 0;; ++attempt) {
        try {
            admin.ExecSQL(
                QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(Name, TestDbConfig::Get().templ));
            break;
        } catch (const EDBError& e) {
            // Only 55006 (object in use) is retried, with 51 waits of 0.1 s, about five seconds,
            // before the error goes through.
            if (attempt > 50 || e.SQLState != QLatin1String("55006")) throw;
            usleep(100000);
        }
    }
}

TestDatabase::~TestDatabase() {
    try {
        TCustomConnection admin;
        adminConnection(admin);
        admin.Connect();
        // FORCE ends sessions still open on the clone. Errors are swallowed because an exception
        // leaving a destructor would terminate the program.
        admin.ExecSQL(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(Name));
    } catch (...) {
    }
}

void TestDatabase::Configure(TCustomConnection& c) const {
    adminConnection(c);
    c.Database = Name;
}

TestDatabase* DbTest::database_ = nullptr;

void DbTest::SetUpTestSuite() {
    if (TestDbConfig::Get().available && !database_) database_ = new TestDatabase();
}

void DbTest::TearDownTestSuite() {
    delete database_;
    database_ = nullptr;
}

void DbTest::SetUp() {
    // The skip returns from SetUp, so the null database_ is not dereferenced below.
    NV_REQUIRE_DB();
    database_->Configure(Db);
    Db.Connect();
}

#pragma once
// Test databases: each suite gets a fresh database cloned from the template that scripts/test
// builds once per run from db/schema and db/demo.

#include "platform/Connection.h"

#include <gtest/gtest.h>

struct TestDbConfig {
    QString host, user, password, templ;
    int port = 0;
    bool available = false;
    static const TestDbConfig& Get();
};

class TestDatabase {
  public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;
    QString Name;
    // Points a connection at this database (not connected yet).
    void Configure(TCustomConnection& c) const;
};

// A suite whose tests share one fresh database; each test gets its own connection `Db`.
class DbTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    static TestDatabase* database_;
    TCustomConnection Db{QStringLiteral("Db")};
};

#define NV_REQUIRE_DB()                                                                                      \
    if (!TestDbConfig::Get().available)                                                                      \
    GTEST_SKIP() << "no test database: run the tests through "                                               \
                    "scripts/test"

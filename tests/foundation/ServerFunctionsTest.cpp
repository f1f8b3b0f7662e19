/*
 * Checks that the PostgreSQL test database answers the Oracle-style calls the statements use, such
 * as dual, to_date with a time, USERENV and ProximoCodigo, and that the tree statement from
 * MontaSQLArvore runs on it. Most checks send one SELECT through Db and compare the value that
 * comes back. Where sessions matter, a test opens further connections of its own with
 * database_->Configure.
 */
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Query.h"
#include "support/TestDb.h"

#include <QSet>
#include <thread>

using ServerFunctions = DbTest;

// PostgreSQL's built-in to_date returns a date without a time, so these checks fail if a call
// resolves to it and not to the database's own version.
TEST_F(ServerFunctions, DatesKeepTheirTimeAndDayRangesIncludeTheLastDay) {
    EXPECT_EQ(Db.SelectValue("SELECT to_date('31/12/2026 23:59:59','DD/MM/YYYY HH24:MI:SS') FROM dual")
                  .toDateTime(),
              QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(Db.SelectValue("SELECT trunc(to_date('31/12/2026 23:59:59','DD/MM/YYYY HH24:MI:SS')) FROM dual")
                  .toDateTime(),
              QDateTime(QDate(2026, 12, 31), QTime(0, 0)));
    // With no mask given, to_char has to write day first: 05/01/2026 is the fifth of January.
    EXPECT_EQ(Db.SelectValue("SELECT to_char(to_date('05/01/2026','DD/MM/YYYY')) FROM dual").toString(),
              "05/01/2026");
    // Three days after 30/12/2026 crosses the year: 31/12, 01/01, 02/01/2027.
    EXPECT_EQ(
        Db.SelectValue("SELECT add_day(to_date('30/12/2026','DD/MM/YYYY'), 3) FROM dual").toDateTime().date(),
        QDate(2027, 1, 2));
    // The upper bound carries 23:59:59, so a row at 23:00 on the last day is counted; a bound at
    // midnight would leave it out.
    EXPECT_EQ(Db.SelectValue(
                    "SELECT count(*) FROM (SELECT to_date('31/12/2026 23:00','DD/MM/YYYY HH24:MI') AS d) x "
                    "WHERE d BETWEEN to_date('31/12/2026 00:00:00','DD/MM/YYYY HH24:MI:SS') "
                    "AND to_date('31/12/2026 23:59:59','DD/MM/YYYY HH24:MI:SS')")
                  .toInt(),
              1);
    QDateTime agora = Db.SelectValue("SELECT Agora() FROM DUAL").toDateTime();
    // Server and test machine may run on different clocks, so up to two minutes either way is
    // accepted.
    EXPECT_LT(std::abs(agora.secsTo(QDateTime::currentDateTime())), 120);
    EXPECT_EQ(Db.SelectValue("SELECT count(*) FROM dual").toInt(), 1);
}

TEST_F(ServerFunctions, SessionIdsDifferBetweenConnectionsAndOwnerIsKnown) {
    TCustomConnection other;
    database_->Configure(other);
    other.Connect();
    QString a = Db.SelectValue("SELECT USERENV('SESSIONID') FROM DUAL").toString();
    QString b = other.SelectValue("SELECT USERENV('SESSIONID') FROM DUAL").toString();
    EXPECT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    // The session id is the process id of the server backend, which is why two open connections
    // cannot have the same one.
    EXPECT_EQ(a.toInt(), Db.BackendPid());
    EXPECT_EQ(Db.SelectValue("SELECT QUALDONO() FROM DUAL").toString(), TestDbConfig::Get().user);
    EXPECT_FALSE(Db.SelectValue("SELECT LOCALDADO() FROM DUAL").toString().isEmpty());
    EXPECT_FALSE(Db.SelectValue("SELECT LOCALINDICE() FROM DUAL").toString().isEmpty());
    // Db and other are both still connected here; further sessions may exist, hence at least two
    // and not exactly two.
    EXPECT_GE(Db.SelectValue("SELECT count(*) FROM TV_PG_STAT_ACTIVITY").toInt(), 2);
}

TEST_F(ServerFunctions, CountersAndSequence) {
    QString a = Db.SelectValue("SELECT ProximoCodigo('TST', NULL) FROM DUAL").toString();
    QString b = Db.SelectValue("SELECT ProximoCodigo('TST', NULL) FROM DUAL").toString();
    QString s = Db.SelectValue("SELECT ProximoCodigo('TST', 'A') FROM DUAL").toString();
    // The first value depends on what was drawn before, so only the step of one is checked.
    EXPECT_EQ(b.toInt(), a.toInt() + 1);
    // The second argument selects a separate count: 'A' starts at 1 although the NULL count was
    // already drawn twice. It must not have been drawn earlier.
    EXPECT_EQ(s, "1");
    // Sequence values may have gaps, so only growth is expected.
    qlonglong n1 = Db.SelectValue("SELECT NEXTVAL('SQUID') FROM DUAL").toLongLong();
    qlonglong n2 = Db.SelectValue("SELECT NEXTVAL('SQUID') FROM DUAL").toLongLong();
    EXPECT_GT(n2, n1);

    // two connections drawing at once never share a value
    std::vector<QString> drawn[2];
    // Each thread opens its own connection and fills its own element of drawn, so the vectors need
    // no lock.
    auto draw = [&](int i) {
        TCustomConnection c;
        database_->Configure(c);
        c.Connect();
        for (int k = 0; k < 100; ++k)
            drawn[i].push_back(c.SelectValue("SELECT ProximoCodigo('PAR', NULL)").toString());
    };
    std::thread t1(draw, 0), t2(draw, 1);
    // Both threads must have ended before drawn is read.
    t1.join();
    t2.join();
    QSet<QString> all;
    for (auto& v : drawn)
        for (auto& x : v)
            all.insert(x);
    // Two threads times 100 draws; the set drops duplicates, so a smaller size means a value was
    // given out twice.
    EXPECT_EQ(all.size(), 200);
}

TEST_F(ServerFunctions, PermissionsOfUsers) {
    QString master =
        Db.SelectValue(
              "SELECT PERMISSOESUSUARIO(FILUSU, CODUSU) FROM TT_USU WHERE UPPER(APEUSU) = UPPER(QUALDONO())")
            .toString();
    // The user named like the schema owner holds every one of the 1000 permissions.
    EXPECT_EQ(master, QString(1000, 'S'));
    Db.ExecSQL("INSERT INTO TD_PRM (NUMPRM, DESPRM) VALUES (997, 'Teste') ON CONFLICT DO NOTHING");
    Db.ExecSQL("INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT) "
               "SELECT FILUSU, CODUSU, 997, 'S' FROM TT_USU WHERE APEUSU = 'VENDEDOR'");
    QString seller = Db.SelectValue("SELECT CAST(PERMISSOESUSUARIO(FILUSU, CODUSU) AS VARCHAR(1000)) FROM "
                                    "TT_USU WHERE APEUSU = 'VENDEDOR'")
                         .toString();
    // Stops the test here on a short text, since the indexes below would otherwise read past its
    // end.
    ASSERT_EQ(seller.size(), 1000);
    // Permission n sits at index n - 1: 997 is at 996, and index 997 is permission 998, which was
    // not granted.
    EXPECT_EQ(seller[996], 'S');
    EXPECT_EQ(seller[997], 'N');
    // An unknown user gives NULL, not a text full of 'N'.
    EXPECT_TRUE(Db.SelectValue("SELECT PERMISSOESUSUARIO('999', 'NINGUEM') FROM DUAL").isNull());
}

TEST_F(ServerFunctions, TreeOverATwoRootForest) {
    Db.ExecSQL("DROP TABLE IF EXISTS tt_arv");
    Db.ExecSQL("CREATE TABLE tt_arv (codgru varchar(4) PRIMARY KEY, grupai varchar(4), desgru varchar(20))");
    Db.ExecSQL(
        "INSERT INTO tt_arv VALUES ('A', NULL, 'Tintas'), ('A1', 'A', 'Látex'), ('A11', 'A1', 'Fosco'),"
        "('A2', 'A', 'Esmalte'), ('B', NULL, 'Ferragens'), ('B1', 'B', 'Parafusos')");
    // The database type is global and decides which statement is built, so it is set around the
    // two calls only and put back for later tests.
    TTipoBanco saved = TipoBancoAtual;
    DefineTipoBanco(TTipoBanco::tbPostgreSQL);
    QString sql = MontaSQLArvore("CODGRU,DESGRU", "tt_arv", "CODGRU", "GRUPAI", "", true);
    // The start value goes in with its own quotes; an empty one, as in the call above, means all
    // roots.
    QString sub = MontaSQLArvore("CODGRU", "tt_arv", "CODGRU", "GRUPAI", "'A1'", true);
    DefineTipoBanco(saved);
    TUniQuery q;
    q.SetConnection(&Db);
    q.SQL.SetText(sql + " ORDER BY ordem");
    q.Open();
    // Each row reads code/parent/level/position. Positions run depth first: A, its child A1, A11
    // below that, then A2, and only then B.
    QStringList got;
    for (; !q.Eof(); q.Next())
        got << QString("%1/%2/%3/%4")
                   .arg(q.FieldByName("codigo")->AsString(), q.FieldByName("codpai")->AsString())
                   .arg(q.FieldByName("nivel")->AsInteger())
                   .arg(q.FieldByName("ordem")->AsInteger());
    // the virtual root (level 0, position 0) is left out: the real rows start at level 1, position 1
    EXPECT_EQ(got, QStringList({"A//1/1", "A1/A/2/2", "A11/A1/3/3", "A2/A/2/4", "B//1/5", "B1/B/2/6"}));
    q.Close();
    q.SQL.SetText(sub + " ORDER BY ordem");
    q.Open();
    // The branch from A1 holds A1 itself and A11, but not its sibling A2.
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.FieldByName("codigo")->AsString(), "A1");
}

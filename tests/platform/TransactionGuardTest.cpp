#include "platform/Connection.h"
#include "support/TestDb.h"

#include <optional>
#include <stdexcept>

namespace {

enum class Desfecho { Commit, Excecao, FalhaNoPasso };

struct Caso {
    const char* nome;
    bool externa; // the caller already holds a transaction
    TTransactionGuard::TMode modo;
    Desfecho desfecho;
    const char* gravado; // rows stored at the end
    bool chamadorFalha;  // the caller's own work could not go on
};

class TransactionGuardTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        Db.ExecSQL("DROP TABLE IF EXISTS tt_guarda");
        Db.ExecSQL("CREATE TABLE tt_guarda (id integer PRIMARY KEY)");
    }

    // The caller (inside its own transaction or not) runs one guarded step, then goes on with
    // its own work; a failed statement of the step is tolerated by the caller.
    bool roda(const Caso& c) {
        try {
            std::optional<TTransactionGuard> externa;
            if (c.externa) {
                externa.emplace(&Db);
                Db.ExecSQL("INSERT INTO tt_guarda VALUES (1)");
            }
            try {
                TTransactionGuard passo(&Db, c.modo);
                EXPECT_EQ(passo.OwnsTransaction(), !c.externa);
                EXPECT_EQ(passo.UsesSavepoint(), c.externa && c.modo == TTransactionGuard::TMode::Savepoint);
                Db.ExecSQL("INSERT INTO tt_guarda VALUES (2)");
                if (c.desfecho == Desfecho::Excecao) throw std::runtime_error("falha do passo");
                if (c.desfecho == Desfecho::FalhaNoPasso) Db.ExecSQL("INSERT INTO tt_guarda VALUES (2)");
                passo.Commit();
            } catch (const EDBError&) {
                // the step failed on the server: the caller goes on without it
            }
            Db.ExecSQL("INSERT INTO tt_guarda VALUES (3)");
            if (externa) externa->Commit();
            return false;
        } catch (const std::exception&) {
            return true;
        }
    }
};

TEST_F(TransactionGuardTest, OwnOrOuterTransactionTimesCommitExceptionAndFailedStep) {
    using M = TTransactionGuard::TMode;
    const Caso casos[] = {
        {"own, commit", false, M::Join, Desfecho::Commit, "2,3", false},
        {"own, exception", false, M::Join, Desfecho::Excecao, "", true},
        {"own, failed statement", false, M::Join, Desfecho::FalhaNoPasso, "3", false},
        {"own savepoint, commit", false, M::Savepoint, Desfecho::Commit, "2,3", false},
        {"own savepoint, exception", false, M::Savepoint, Desfecho::Excecao, "", true},
        {"own savepoint, failed statement", false, M::Savepoint, Desfecho::FalhaNoPasso, "3", false},
        {"joined, commit", true, M::Join, Desfecho::Commit, "1,2,3", false},
        {"joined, exception", true, M::Join, Desfecho::Excecao, "", true},
        // PostgreSQL refuses the rest of a transaction after a failed statement: all is lost
        {"joined, failed statement", true, M::Join, Desfecho::FalhaNoPasso, "", true},
        {"savepoint, commit", true, M::Savepoint, Desfecho::Commit, "1,2,3", false},
        {"savepoint, exception", true, M::Savepoint, Desfecho::Excecao, "", true},
        // the savepoint undoes the step alone: the caller's work before and after it is kept
        {"savepoint, failed statement", true, M::Savepoint, Desfecho::FalhaNoPasso, "1,3", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Db.ExecSQL("DELETE FROM tt_guarda");
        EXPECT_EQ(roda(c), c.chamadorFalha);
        EXPECT_FALSE(Db.InTransaction());
        EXPECT_EQ(Db.SelectValue("SELECT COALESCE(string_agg(id::text, ',' ORDER BY id), '') FROM tt_guarda")
                      .toString(),
                  QString::fromLatin1(c.gravado));
    }
}

TEST_F(TransactionGuardTest, NestedSavepointsAndAnExplicitRollback) {
    TTransactionGuard externa(&Db);
    Db.ExecSQL("INSERT INTO tt_guarda VALUES (1)");
    {
        TTransactionGuard fora(&Db, TTransactionGuard::TMode::Savepoint);
        Db.ExecSQL("INSERT INTO tt_guarda VALUES (2)");
        {
            TTransactionGuard dentro(&Db, TTransactionGuard::TMode::Savepoint);
            Db.ExecSQL("INSERT INTO tt_guarda VALUES (3)");
            dentro.Rollback(); // undone at once, the outer steps go on
            dentro.Commit();   // nothing left to keep
        }
        Db.ExecSQL("INSERT INTO tt_guarda VALUES (4)");
        fora.Commit();
    }
    externa.Commit();
    EXPECT_EQ(Db.SelectValue("SELECT string_agg(id::text, ',' ORDER BY id) FROM tt_guarda").toString(),
              "1,2,4");
}

// A transaction's BEGIN rides with its first statement: no round trip of its own, and none at all
// for a transaction that sent nothing. It is still a transaction: another session sees its writes
// only once committed, a rollback undoes them, a failed first statement leaves nothing behind.
TEST_F(TransactionGuardTest, TheBeginGoesWithTheFirstStatement) {
    TCustomConnection outra;
    database_->Configure(outra);
    outra.Connect();
    const auto ids = [&](TCustomConnection& c) {
        return c.SelectValue("SELECT COALESCE(string_agg(id::text, ',' ORDER BY id), '') FROM tt_guarda")
            .toString();
    };
    QStringList enviados;
    Db.OnTrace = [&](const QString& sql) { enviados << sql.section(QLatin1Char(' '), 0, 0).toUpper(); };
    const auto idas = [&](auto&& passo) {
        enviados.clear();
        Db.ZeraEstatisticas();
        passo();
        return Db.Estatisticas().IdasEVoltas;
    };

    // nothing sent: neither the BEGIN nor the end reach the server
    EXPECT_EQ(idas([&] {
                  Db.StartTransaction();
                  EXPECT_TRUE(Db.InTransaction());
                  Db.Commit();
                  Db.StartTransaction();
                  Db.Rollback();
              }),
              0u);
    EXPECT_TRUE(enviados.isEmpty()) << enviados.join(',').toStdString();
    EXPECT_FALSE(Db.InTransaction());

    // a write and the commit: two round trips; the other session sees the row only after the commit
    EXPECT_EQ(idas([&] {
                  Db.StartTransaction();
                  Db.ExecSQL("INSERT INTO tt_guarda VALUES (1)");
                  EXPECT_EQ(ids(outra), "");
                  Db.Commit();
              }),
              2u);
    EXPECT_EQ((QStringList{"BEGIN", "INSERT", "COMMIT"}), enviados);
    EXPECT_EQ(ids(outra), "1");

    // rolled back: undone
    Db.StartTransaction();
    Db.ExecSQL("INSERT INTO tt_guarda VALUES (2)");
    Db.Rollback();
    EXPECT_EQ(ids(outra), "1");

    // a savepoint first: with the BEGIN in one message, and usable
    EXPECT_EQ(idas([&] {
                  TTransactionGuard g(&Db);
                  Db.Savepoint("sp1");
                  Db.ExecSQL("INSERT INTO tt_guarda VALUES (3)");
                  Db.RollbackToSavepoint("sp1");
                  Db.ExecSQL("INSERT INTO tt_guarda VALUES (4)");
                  g.Commit();
              }),
              5u);
    EXPECT_EQ(enviados.first(), "BEGIN");
    EXPECT_EQ(ids(outra), "1,4");

    // the first statement refused: nothing kept, the session usable and out of the transaction
    Db.StartTransaction();
    EXPECT_THROW(Db.ExecSQL("INSERT INTO tt_guarda VALUES (1)"), EDBError);
    Db.Rollback();
    EXPECT_FALSE(Db.InTransaction());
    Db.ExecSQL("INSERT INTO tt_guarda VALUES (5)"); // outside a transaction: kept at once
    EXPECT_EQ(ids(outra), "1,4,5");
}

} // namespace

/*
 * Exercises the functions that hand out the next code of a table, on a PostgreSQL database,
 * through the BDE-style and the UniDAC-style classes. ProximoCodigoTest runs its cases for both
 * families: registro() leaves a query in insert state, proximo() passes it to the family's
 * function, and ultimo() reads back the counter kept in TT_COD. Seed rows and checks go through Db
 * while the calls under test use bde or uni, so a check sees only what was committed. ServidorTest
 * covers financial sequences, server identifiers and the server clock.
 */
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUProximoCodigo.h"
#include "platform/Dialogs.h"
#include "support/TestDb.h"
#include "PastasTeste.h"

#include <QSet>
#include <gtest/gtest.h>
#include <thread>

namespace {

enum class Familia { BDE, UniDAC };

// The numbered table of these tests: TT_TST, keyed by branch, code and series.
const char* const CriaTabela =
    "CREATE TABLE IF NOT EXISTS TT_TST (FILTST VARCHAR(3), CODTST VARCHAR(8), SERTST VARCHAR(3), "
    "SIGNAT NUMERIC(5), CONSTRAINT UQ_TST UNIQUE NULLS NOT DISTINCT (FILTST, CODTST, SERTST))";

} // namespace

// Fixture run for both families. The table is created only if missing and so may hold rows from
// before; SetUp empties it and drops the TST counters, and a test can count on starting with
// neither.
class ProximoCodigoTest : public DbTest, public ::testing::WithParamInterface<Familia> {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip in the base class returns only from the base SetUp, so it has to be tested here
        // before connecting. TearDown still runs after a skip, which is why tipoAnterior needs an
        // initial value.
        if (IsSkipped()) return;
        tipoAnterior = TipoBancoAtual;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(bde);
        bde.Connect();
        database_->Configure(uni);
        uni.Connect();
        Db.ExecSQL("SET client_min_messages = warning");
        Db.ExecSQL(CriaTabela);
        Db.ExecSQL("DELETE FROM TT_TST");
        Db.ExecSQL("DELETE FROM TT_COD WHERE CODTAB LIKE 'TST%'");
    }
    void TearDown() override { DefineTipoBanco(tipoAnterior); }

    bool bdeFamilia() const { return GetParam() == Familia::BDE; }
    TCustomConnection& conexao() { return bdeFamilia() ? static_cast<TCustomConnection&>(bde) : uni; }
    QChar preenchimento() const { return bdeFamilia() ? QLatin1Char(' ') : QLatin1Char('0'); }
    QString codigo(int n, int tamanho = 6) const {
        return QString::number(n).rightJustified(tamanho, preenchimento());
    }
    void existe(int n, const QString& serie = QString()) {
        Db.ExecSQL("INSERT INTO TT_TST (FILTST, CODTST, SERTST) VALUES ('001', :C, :S)",
                   {{"C", codigo(n)}, {"S", serie.isEmpty() ? QVariant() : QVariant(serie)}});
    }
    qint64 ultimo(const QString& serie = QString()) {
        return Db
            .SelectValue("SELECT ULTCOD FROM TT_COD WHERE CODTAB = 'TST' AND FILCOD = '001' AND "
                         "COALESCE(CODSER,'') = :S",
                         {{"S", serie}})
            .toLongLong();
    }

    // The record being inserted, on the family's connection.
    TCustomQuery&
    registro(const QString& sql = "SELECT * FROM TT_TST WHERE FILTST = :FILTST AND CODTST = :CODTST") {
        TCustomQuery& q = bdeFamilia() ? static_cast<TCustomQuery&>(qBde) : qUni;
        q.Close();
        q.SQL.Assign(QStringList{sql});
        // Each parameter gets an empty text, a key no seeded row has, so the query opens without
        // rows but with its fields, ready for Insert. The loop serves statements with two or three
        // parameters.
        for (int i = 0; i < q.ParamCount(); ++i)
            q.Params()[i]->SetAsString("");
        q.Open();
        q.Insert();
        return q;
    }

    // ds must come from registro() of the same test, since the static_cast picks the family's
    // query class without a check. tabela changes only the counter's name; the codes are looked up
    // in TT_TST regardless.
    qint64 proximo(bool usaTransacao, TCustomQuery& ds, const QString& serie = QString(), bool mostra = false,
                   const QString& tabela = "TST", int tamanho = 6) {
        const QString colunaSerie = serie.isEmpty() ? QString() : QStringLiteral("SERTST");
        if (bdeFamilia())
            return ProximoCodigoSerie(usaTransacao, tabela, "Teste", static_cast<TQuery*>(&ds), "FILTST",
                                      "CODTST", colunaSerie, "001", serie, tamanho, mostra, "TT_TST");
        return ProximoCodigoSerieUni(usaTransacao, tabela, "Teste", static_cast<TUniQuery*>(&ds), "FILTST",
                                     "CODTST", colunaSerie, "001", serie, tamanho, mostra, "TT_TST", &uni,
                                     QLatin1Char('0'));
    }

    PastasTeste pastas;
    TTipoBanco tipoAnterior = TTipoBanco::tbPostgreSQL;
    // The connections are declared before the queries that point to them: members are destroyed in
    // reverse order, so qBde and qUni go first, while their connections still exist.
    TDatabase bde{"DBGeral"};
    TUniConnection uni{"Db"};
    TQuery qBde;
    TUniQuery qUni;

  public:
    ProximoCodigoTest() {
        qBde.SetConnection(&bde);
        qUni.SetConnection(&uni);
    }
};

TEST_P(ProximoCodigoTest, AMissingCounterStartsFromTheLargestCode) {
    existe(7);
    existe(41);
    TCustomQuery& ds = registro();
    EXPECT_EQ(proximo(false, ds), 42);
    EXPECT_EQ(ultimo(), 42);
    // the record gets its key and the active-record sign
    EXPECT_EQ(ds.FieldByName("CODTST")->AsString(), codigo(42));
    EXPECT_EQ(ds.FieldByName("FILTST")->AsString(), "001");
    EXPECT_EQ(ds.FieldByName("SIGNAT")->AsInteger(), 2);
    // Code 42 is never posted, so the 43 below can come only from the counter; the largest code in
    // the table is still 41.
    ds.Cancel();

    // the next one follows the counter; an empty table starts at 1
    EXPECT_EQ(proximo(false, registro()), 43);
    EXPECT_EQ(proximo(false, registro(), "A"), 1);
    EXPECT_EQ(ultimo("A"), 1);
}

TEST_P(ProximoCodigoTest, ACounterBehindTheTableHealsItself) {
    Db.ExecSQL("INSERT INTO TT_COD (CODTAB, FILCOD, ULTCOD) VALUES ('TST', '001', 10)");
    existe(11);
    existe(15);
    // The counter proposes 11, which is taken. The answer is 16, one past the largest code, and
    // not 12: free numbers in between are not filled.
    EXPECT_EQ(proximo(false, registro()), 16);
    EXPECT_EQ(ultimo(), 16);
    // the same through the function's own transaction, checked by reopening the caller's query
    existe(17);
    EXPECT_EQ(proximo(true, registro()), 18);
    EXPECT_EQ(ultimo(), 18);
    EXPECT_FALSE(conexao().InTransaction());
}

TEST_P(ProximoCodigoTest, SeriesHaveCountersOfTheirOwn) {
    existe(5, "A");
    existe(9, "B");
    // With its own transaction the function checks a candidate by reopening the caller's query, so
    // this statement has to filter by SERTST too; otherwise the same number in another series
    // would count as taken.
    EXPECT_EQ(
        proximo(
            true,
            registro("SELECT * FROM TT_TST WHERE FILTST = :FILTST AND CODTST = :CODTST AND SERTST = :SERTST"),
            "A"),
        6);
    TCustomQuery& ds = registro();
    EXPECT_EQ(proximo(false, ds, "B"), 10);
    EXPECT_EQ(ds.FieldByName("SERTST")->AsString(), "B");
    EXPECT_EQ(ultimo("A"), 6);
    EXPECT_EQ(ultimo("B"), 10);
}

TEST_P(ProximoCodigoTest, AnOpenTransactionRefusesTheOwnTransactionAtOnce) {
    TScopedDialogs dialogos;
    int comandos = 0;
    conexao().OnTrace = [&](const QString&) { ++comandos; };
    TCustomQuery& ds = registro();
    {
        TTransactionGuard externa(&conexao()); // rolled back at the end of the block
        // Reset after the guard has started its transaction, so that the count covers the call
        // alone; zero means the refusal sends no statement on this connection.
        comandos = 0;
        EXPECT_EQ(proximo(true, ds, QString(), true), -1);
        EXPECT_EQ(comandos, 0);
    }
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text, "Não foi possível encontrar o próximo código para Teste");
    EXPECT_EQ(dialogos.script.Messages[0].title, "Erro nº -1");
    EXPECT_EQ(dialogos.script.Messages[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE(QFile::exists(pastas.temp + "NVORDER.LOG")); // an error: also logged
}

// The query only tests its parameters for NULL, and even an empty text is not NULL in PostgreSQL,
// so it yields a row for each candidate. The function gives up with -2, unlike the -1 of an
// immediate refusal, and must have closed its own transaction.
TEST_P(ProximoCodigoTest, ACodeStillTakenAfterTheLastPassIsAFailureNotACode) {
    TScopedDialogs dialogos;
    existe(3);
    // a caller's query that finds every candidate taken
    TCustomQuery& ds = registro("SELECT 1 AS X FROM DUAL WHERE CAST(:FILTST AS TEXT) IS NOT NULL "
                                "OR CAST(:CODTST AS TEXT) IS NOT NULL");
    ds.Cancel();
    EXPECT_EQ(proximo(true, ds, QString(), true), -2);
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].title, "Erro nº -2");
    EXPECT_FALSE(conexao().InTransaction());
}

// In PostgreSQL a failed statement makes the transaction unusable until a rollback, at least to a
// savepoint. The failed counter write must therefore be undone on its own, or the row of branch
// 002 could not be committed below.
TEST_P(ProximoCodigoTest, ACounterThatCannotBeWrittenLeavesTheCallersTransactionUsable) {
    existe(41);
    TCustomQuery& ds = registro();
    // Marks the pending record: a null CODTST afterwards proves that this is another record and
    // not the one that was given up.
    ds.FieldByName("CODTST")->SetAsString("lixo");
    TTransactionGuard externa(&conexao());
    conexao().ExecSQL("INSERT INTO TT_TST (FILTST, CODTST) VALUES ('002', 'X')");
    // a counter name longer than TT_COD.CODTAB: every write fails
    EXPECT_EQ(proximo(false, ds, QString(), false, QString(31, 'T')), -2);
    // the pending insert was given up and a fresh one begun
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    EXPECT_TRUE(ds.FieldByName("CODTST")->IsNull());
    ds.Cancel();
    externa.Commit();
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_TST WHERE FILTST = '002'").toInt(), 1);
}

TEST_P(ProximoCodigoTest, ACounterMovedBetweenReadAndWriteIsNeverHandedOut) {
    // The candidate is checked through a table function that moves the counter from 10 to 15 once,
    // on the function's own connection and inside the caller's transaction, between the read of
    // the counter and its write (as another workstation handing out 11 to 15 would): the write
    // finds the counter changed, and the next pass starts from 15.
    Db.ExecSQL("INSERT INTO TT_COD (CODTAB, FILCOD, ULTCOD) VALUES ('TST', '001', 10)");
    TCustomConnection& c = conexao();
    // Holds a row once the counter has been moved, which stops the function from moving it again
    // on later passes. Temporary objects exist only in their own session, so both are created on
    // the connection under test.
    c.ExecSQL("CREATE TEMPORARY TABLE tst_mexido (n integer)");
    c.ExecSQL("CREATE FUNCTION pg_temp.tst_linhas() RETURNS SETOF TT_TST LANGUAGE plpgsql AS $$ "
              "BEGIN "
              "  IF NOT EXISTS (SELECT 1 FROM tst_mexido) THEN "
              "    INSERT INTO tst_mexido VALUES (1); "
              "    UPDATE TT_COD SET ULTCOD = 15 WHERE CODTAB = 'TST' AND FILCOD = '001'; "
              "  END IF; "
              "  RETURN QUERY SELECT * FROM TT_TST; "
              "END $$");
    TCustomQuery& ds = registro();
    TTransactionGuard tx(&c);
    // Called directly because proximo() fixes the lookup table as TT_TST. First pass: counter 10,
    // candidate 11, the lookup moves the counter to 15 and the write no longer finds 10. Second
    // pass: counter 15, candidate 16, written.
    const qint64 n = bdeFamilia()
                         ? ProximoCodigo(false, "TST", "Teste", &qBde, "FILTST", "CODTST", "001", 6, false,
                                         "pg_temp.tst_linhas()")
                         : ProximoCodigoUni(false, "TST", "Teste", &qUni, "FILTST", "CODTST", "001", 6, false,
                                            "pg_temp.tst_linhas()", &uni, QLatin1Char('0'));
    EXPECT_EQ(n, 16);
    EXPECT_EQ(ds.FieldByName("CODTST")->AsString(), codigo(16));
    tx.Commit();
    EXPECT_EQ(ultimo(), 16);
    EXPECT_EQ(c.SelectValue("SELECT count(*) FROM tst_mexido").toInt(), 1);
}

// Eight workstations draw 500 codes each at once, half through their own transaction and half
// without one: no code is handed out twice and no call is refused.
TEST_P(ProximoCodigoTest, EightWorkstationsDrawingAtOnceNeverShareNorRefuseACode) {
    const int estacoes = 8, porEstacao = 500;
    TClock* relogio = SetClock(nullptr); // the pauses between lost passes are real ones here
    struct Estacao {
        TDatabase bde;
        TUniConnection uni;
        std::vector<QString> codigos;
        int recusas = 0;
        QString erro;
    };
    std::vector<std::unique_ptr<Estacao>> todas;
    for (int i = 0; i < estacoes; ++i) {
        auto e = std::make_unique<Estacao>();
        database_->Configure(e->bde);
        e->bde.Connect();
        database_->Configure(e->uni);
        e->uni.Connect();
        todas.push_back(std::move(e));
    }
    const bool bdeFam = bdeFamilia();
    auto sorteia = [&](Estacao& e, bool usaTransacao) {
        TCustomConnection& c = bdeFam ? static_cast<TCustomConnection&>(e.bde) : e.uni;
        TQuery qb;
        TUniQuery qu;
        qb.SetConnection(&e.bde);
        qu.SetConnection(&e.uni);
        TCustomQuery& ds = bdeFam ? static_cast<TCustomQuery&>(qb) : qu;
        ds.SQL.Add("SELECT * FROM TT_TST WHERE FILTST = :FILTST AND CODTST = :CODTST");
        // An exception leaving a thread's function would end the whole program, so its text is
        // kept for the main thread to compare.
        try {
            for (int i = 0; i < porEstacao; ++i) {
                // Without its own transaction the function fills in the caller's record, so the
                // query has to be in insert state before each draw.
                if (!usaTransacao) {
                    ds.ParamByName("FILTST")->SetAsString("");
                    ds.ParamByName("CODTST")->SetAsString("");
                    ds.Open();
                    ds.Insert();
                }
                qint64 n = bdeFam ? ProximoCodigo(usaTransacao, "TST", "Teste", &qb, "FILTST", "CODTST",
                                                  "001", 6, false, "TT_TST")
                                  : ProximoCodigoUni(usaTransacao, "TST", "Teste", &qu, "FILTST", "CODTST",
                                                     "001", 6, false, "TT_TST", &e.uni, QLatin1Char('0'));
                if (n < 1) {
                    ++e.recusas;
                    continue;
                }
                const QString cod =
                    QString::number(n).rightJustified(6, bdeFam ? QLatin1Char(' ') : QLatin1Char('0'));
                if (!usaTransacao) {
                    EXPECT_EQ(ds.FieldByName("CODTST")->AsString(), cod);
                    ds.Cancel();
                    ds.Close();
                }
                // The unique constraint treats NULL series as equal, so a repeated code fails here
                // and shows up in erro, besides shrinking the set counted at the end.
                c.ExecSQL("INSERT INTO TT_TST (FILTST, CODTST) VALUES ('001', :C)", {{"C", cod}});
                e.codigos.push_back(cod);
            }
        } catch (const std::exception& x) {
            e.erro = QString::fromUtf8(x.what());
        }
    };
    std::vector<std::thread> fios;
    // Even positions, four of the eight, use their own transaction. std::ref is needed because
    // std::thread copies its arguments and the lambda takes a reference.
    for (int i = 0; i < estacoes; ++i)
        fios.emplace_back(sorteia, std::ref(*todas[i]), i % 2 == 0);
    for (std::thread& f : fios)
        f.join();
    // The clock is shared by the whole process, so the manual one returns only after the threads
    // have ended.
    SetClock(relogio);

    QSet<QString> codigos;
    qint64 maior = 0;
    for (auto& e : todas) {
        EXPECT_EQ(e->erro, "");
        EXPECT_EQ(e->recusas, 0);
        for (const QString& c : e->codigos) {
            codigos.insert(c);
            maior = std::max(maior, c.trimmed().toLongLong());
        }
    }
    EXPECT_EQ(codigos.size(), estacoes * porEstacao);
    // the counter ends at the last code (two workstations creating it at once may leave a gap)
    EXPECT_EQ(ultimo(), maior);
}

INSTANTIATE_TEST_SUITE_P(Familias, ProximoCodigoTest, ::testing::Values(Familia::BDE, Familia::UniDAC),
                         [](const auto& info) { return info.param == Familia::BDE ? "BDE" : "UniDAC"; });

// Fixture with both connections open and nothing emptied: a test here deletes the counters it
// relies on itself.
class ServidorTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        database_->Configure(bde);
        bde.Connect();
        database_->Configure(uni);
        uni.Connect();
    }
    PastasTeste pastas;
    TDatabase bde{"DBGeral"};
    TUniConnection uni{"Db"};
};

TEST_F(ServidorTest, FinancialEntriesAreCheckedWithBranchAndSuffix) {
    // A SEQUEN is a seven-digit number followed by six more digits: 0000041001000 counts as 41.
    // The 99 belongs to branch 002 and must not influence branch 001.
    uni.ExecSQL("CREATE TEMPORARY TABLE tt_fin (codfil varchar(3), sequen varchar(13))");
    uni.ExecSQL("INSERT INTO tt_fin VALUES ('001', '0000041001000'), ('002', '0000099002000')");
    uni.ExecSQL("DELETE FROM TT_COD WHERE CODTAB = 'SAN'");
    TUniQuery ds;
    ds.SetConnection(&uni);
    ds.SQL.Add("SELECT * FROM TT_FIN WHERE CODFIL = :CODFIL AND SEQUEN = :SEQUEN");
    ds.ParamByName("CODFIL")->SetAsString("");
    ds.ParamByName("SEQUEN")->SetAsString("");
    ds.Open();
    ds.Insert();
    // The connection passed is null and the temporary table exists only in uni's session, so 42
    // shows that the lookup ran on the dataset's own connection.
    EXPECT_EQ(ProximoCodigoUni(false, "SAN", "Lançamento", &ds, "CODFIL", "SEQUEN", "001", 7, false, "",
                               nullptr, QLatin1Char('0')),
              42);
    EXPECT_TRUE(ds.FieldByName("SEQUEN")->IsNull()); // the caller builds that key itself
    // a counter behind the table: 0000043001000 is taken, so 44 follows
    uni.ExecSQL("INSERT INTO tt_fin VALUES ('001', '0000043001000')");
    EXPECT_EQ(ProximoCodigoUni(false, "SAN", "Lançamento", &ds, "CODFIL", "SEQUEN", "001", 7, false, "",
                               nullptr, QLatin1Char('0')),
              44);
}

TEST_F(ServidorTest, IdentifierSequenceAndServerCounters) {
    QStringList comandos;
    uni.OnTrace = [&](const QString& sql) { comandos << sql; };
    const qint64 a = ProximoSQUID("", "", &uni, 1).toLongLong();
    const qint64 b = ProximoSQUID("", "", &uni, 1).toLongLong();
    // Greater, not one more: a sequence may leave gaps, and other sessions may draw from it.
    EXPECT_GT(b, a);
    EXPECT_EQ(comandos.value(0), "SELECT NEXTVAL('SQUID') FROM DUAL");

    uni.ExecSQL("DELETE FROM TT_COD WHERE CODTAB = 'TT_SAV_CODAVU'");
    EXPECT_EQ(ProximoSQUID("TT_SAV_CODAVU", "", &uni, 5), "1");
    EXPECT_EQ(ProximoSQUID("TT_SAV_CODAVU", "", nullptr, 5), "2"); // on the session's database
    EXPECT_EQ(ProximoSQUID("TT_SAV_CODAVU", "001", &uni, 5), "1");
    EXPECT_EQ(ProximoSQUID("x'); DROP TABLE TT_COD; --", "", &uni, 5), "1");
    // The name with quotes was stored as plain data, so the table still exists and holds at least
    // three counters: TT_SAV_CODAVU with and without a branch, and that name.
    EXPECT_GE(uni.SelectValue("SELECT COUNT(*) FROM TT_COD").toInt(), 3);
    EXPECT_THROW(ProximoSQUID("", "", &uni, 0), EDBError); // Oracle's form: errors reach the caller
}

TEST_F(ServidorTest, ServerClockFallsBackToTheLocalClock) {
    // A date far from the real one tells the two sources apart: an answer near today came from the
    // server, one in 2001 from the local clock.
    pastas.relogio.Set(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    const QDateTime servidor = DataHoraServidor();
    EXPECT_LT(std::abs(servidor.secsTo(QDateTime::currentDateTime())), 120);

    // the server ends the session in the middle of a transaction: the local clock, without an
    // exception (an idle session ended is only made again)
    bde.StartTransaction();
    // Sent through Db, so that bde meets the loss only at its next use. The second argument makes
    // the server wait up to 10 seconds for the session to end.
    Db.ExecSQL("SELECT pg_terminate_backend(:P, 10000)", {{"P", bde.BackendPid()}});
    QDateTime local;
    EXPECT_NO_THROW(local = DataHoraServidor());
    EXPECT_EQ(local, QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)));
    bde.Rollback();
}

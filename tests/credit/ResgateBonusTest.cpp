// The bonus redemption's data on the server under the test's clock: which rows count in the
// balance and are offered for consumption, the current-account credit with its movement and its
// consumed rows written together or not at all, the manual adjustment, and two workstations
// redeeming the same rows at once.

#include "credit/NVDCDBON.h"
#include "credit/NVURegrasBonus.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Query.h"
#include "shell/NVUSessao.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace {

const QString kFil = "001", kCod = "   106";

// Every test starts with no bonus rows for one customer, a server clock stopped at 15 December
// 2026 10:00, 30 days of validity and 0.10 of credit per bonus unit. Rows go in through Bonus, the
// data module dm reads and redeems them, and the checks query the tables directly. dm and those
// checks share the connection Db, so a check would also see work that had not been committed.
class ResgateBonus : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // When the base class has skipped the test there is no database to prepare, so nothing
        // below may run.
        if (IsSkipped()) return;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        Db.Connect();
        Relogio(Db);
        Db.ExecSQL("DELETE FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   106'");
        Db.ExecSQL("DELETE FROM TT_CCC WHERE FILCLI = '001' AND CODCLI = '   106'");
        // These movements are found by origin alone, not by customer, so all of them are cleared;
        // the tests then count from zero.
        Db.ExecSQL("DELETE FROM TT_FIN WHERE ORILAN = 'B'");
        // With these values a grant of 15 November is valid up to 15 December, and 125 units are
        // worth 12.50.
        Db.ExecSQL("UPDATE TT_CFG SET DIAS_BONUS = 30, DATA_BONUS = TIMESTAMP '2026-10-01 00:00:00', "
                   "VALOR_BON = 0.10");
        Db.ExecSQL("UPDATE TT_CLI SET MAXBON = 100 WHERE FILCLI = '001' AND CODCLI = '   106'");
        autor.FilialAtual = "001";
        autor.FilialUsuario = "001";
        autor.CodigoUsuario = "  3";
        sessao.Permissoes[374] = true; // 375: the manual adjustment
        // The global session pointer is kept so that TearDown can put it back. Left as it is set
        // here, it would point into a fixture that no longer exists.
        sessaoAnterior = Sessao;
        Sessao = &sessao;
    }
    void TearDown() override { Sessao = sessaoAnterior; }
    // the server's "now" follows the test's clock
    static void Relogio(TCustomConnection& c) {
        // The last argument, false, makes the setting last for the whole database session rather
        // than one transaction. It belongs to a single connection, so any further connection needs
        // its own call after connecting.
        c.SelectValue("SELECT set_config('nvorder.agora', '2026-12-15 10:00:00', false)");
    }
    // Inserts a grant that is still open: DATRES stays null, and SEQUEN is left out for the
    // database to fill.
    void Bonus(const QString& datope, double valor, const QString& histor = "Compra") {
        Db.ExecSQL(
            "INSERT INTO TT_BON (CODFIL, FILCLI, CODCLI, DATOPE, VLRLAN, HISTOR, FILVEN, SEQVEN) VALUES "
            "('001', '001', '   106', CAST(:D AS TIMESTAMP), :V, :H, '001', '        77')",
            {{"D", datope}, {"V", valor}, {"H", histor}});
    }
    double Saldo(TdmResgateBonus& d) { return d.AtualizaSaldoBonus(kFil, kCod).ToDouble(); }
    // Reopens the query at each call, so the list reflects the rows and settings of that moment.
    // The values are the displayed text, with a decimal comma.
    QStringList Listados(TdmResgateBonus& d) {
        d.AbreBonus(kFil, kCod, false);
        QStringList r;
        for (d.qrBonus.First(); !d.qrBonus.Eof(); d.qrBonus.Next())
            r << d.qrBonus.FieldByName("VLRLAN")->DisplayText().trimmed();
        return r;
    }
    QVariant Valor(const QString& sql) { return Db.SelectValue(sql); }
    // The default condition selects the customer's rows; counts on TT_FIN pass their own condition
    // on ORILAN.
    int Contagem(const QString& tabela, const QString& onde = "FILCLI = '001' AND CODCLI = '   106'") {
        return Valor("SELECT COUNT(*) FROM " + tabela + " WHERE " + onde).toInt();
    }
    TAutorBonus autor;
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    // Built together with the fixture, before SetUp connects Db, so the module receives a
    // connection that is not open yet.
    TdmResgateBonus dm{&Db};
};

} // namespace

TEST_F(ResgateBonus, ValidityOfTheBalanceAndOfTheListedRows) {
    NV_REQUIRE_DB();
    dm.AbreConfiguracao("001");
    Bonus("2026-11-15 15:00:00", 10); // its last day is today, all day long
    Bonus("2026-11-14 23:59:00", 20); // expired yesterday
    Bonus("2026-12-10 08:00:00", 5);
    Bonus("2026-12-11 08:00:00", -3); // an adjustment that removes bonus
    // 10 + 5 - 3 = 12: the expired 20 is left out, while the negative adjustment does count here.
    EXPECT_DOUBLE_EQ(Saldo(dm), 12.0);
    EXPECT_EQ(Listados(dm), (QStringList{"10,00", "5,00"})) << "negative rows are never offered";

    // before the start of the bonus: nothing counts
    Db.ExecSQL("UPDATE TT_CFG SET DATA_BONUS = TIMESTAMP '2026-12-12 00:00:00'");
    // The latest row is from 11 December, one day before the new start. The configuration is not
    // reopened after the update, yet balance and list must follow it.
    EXPECT_DOUBLE_EQ(Saldo(dm), 0.0);
    EXPECT_TRUE(Listados(dm).isEmpty());

    // no validity configured: only today's rows
    Db.ExecSQL("UPDATE TT_CFG SET DATA_BONUS = NULL, DIAS_BONUS = NULL");
    Bonus("2026-12-15 07:00:00", 4);
    Bonus("2026-12-14 18:00:00", 6);
    // Only the 4 granted today remains; yesterday's 6 and the older rows drop out.
    EXPECT_DOUBLE_EQ(Saldo(dm), 4.0);
    EXPECT_EQ(Listados(dm), (QStringList{"4,00"}));
    // no days of validity: the grant day only, the same
    Db.ExecSQL("UPDATE TT_CFG SET DIAS_BONUS = 0");
    EXPECT_DOUBLE_EQ(Saldo(dm), 4.0);
    EXPECT_EQ(Listados(dm), (QStringList{"4,00"}));
}

TEST_F(ResgateBonus, CreditWritesTheCreditItsMovementAndTheConsumedRows) {
    NV_REQUIRE_DB();
    Bonus("2026-12-01 09:00:00", 100, "Primeira");
    Bonus("2026-12-02 09:00:00", 40, "Segunda");
    dm.AbreConfiguracao("001");
    dm.AtualizaSaldoBonus(kFil, kCod);
    dm.AbreBonus(kFil, kCod, false);
    // 125 units at 0.10 give 12.50. The configuration and the list of rows are opened first,
    // because the redemption works on them.
    EXPECT_EQ(dm.GravaCredito(autor, kFil, kCod, Currency::FromDouble(125)), Currency::FromDouble(12.5));

    auto ccc = AbreConsulta(&Db, {"SELECT * FROM TT_CCC WHERE FILCLI = '001' AND CODCLI = '   106'"});
    ASSERT_EQ(ccc->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(ccc->FieldByName("VLRLAN")->AsFloat(), 12.5);
    EXPECT_EQ(ccc->FieldByName("CODFIL")->AsString(), "001");
    EXPECT_EQ(ccc->FieldByName("SEQUEN")->AsString().size(), 10);
    EXPECT_EQ(ccc->FieldByName("NUMDOC")->AsString(), "RESGATE BÔNUS");
    EXPECT_EQ(ccc->FieldByName("TIPLAN")->AsString() + ccc->FieldByName("STATUS")->AsString() +
                  ccc->FieldByName("NUMECF")->AsString(),
              "DP000");
    // The time is that of the server's clock as set by Relogio, not the real time of the machine
    // running the test.
    EXPECT_EQ(ccc->FieldByName("DATOPE")->AsDateTime(), QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    const QString seqccc = ccc->FieldByName("SEQUEN")->AsString();

    auto fin = AbreConsulta(&Db, {"SELECT * FROM TT_FIN WHERE ORILAN = 'B'"});
    ASSERT_EQ(fin->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(fin->FieldByName("VLRMOV")->AsFloat(), -12.5);
    EXPECT_EQ(fin->FieldByName("NUMDOC")->AsString(), "RESGATE DE BÔNUS");
    // the demo's register "000" pays from the store's cash; the managerial account of the redemption
    EXPECT_EQ(fin->FieldByName("SEQNUM")->AsString().trimmed() + fin->FieldByName("TIPNUM")->AsString(),
              "501N");
    EXPECT_EQ(fin->FieldByName("SEQGER")->AsString().trimmed() + fin->FieldByName("TIPGER")->AsString(),
              "502G");

    // 100 and 25 of the 40 consumed and linked to the credit; 15 left with the second grant's data
    auto bon = AbreConsulta(
        &Db, {"SELECT VLRLAN, DUMMY, FILCCC, SEQCCC, DATRES, HISTOR, DATOPE FROM TT_BON "
              "WHERE FILCLI = '001' AND CODCLI = '   106' ORDER BY DATRES NULLS LAST, VLRLAN DESC"});
    // Two grants become three rows, because the second is split into 25 consumed and 15 still
    // open. The open row has no DATRES, so NULLS LAST puts it at the end.
    ASSERT_EQ(bon->RecordCount(), 3);
    // The loop steps past the two consumed rows and leaves the cursor on the third, which the
    // checks after it read.
    for (int i = 0; i < 2; ++i, bon->Next()) {
        EXPECT_EQ(bon->FieldByName("DUMMY")->AsString(), "B");
        EXPECT_EQ(bon->FieldByName("FILCCC")->AsString() + bon->FieldByName("SEQCCC")->AsString(),
                  "001" + seqccc);
    }
    EXPECT_TRUE(bon->FieldByName("DATRES")->IsNull());
    EXPECT_DOUBLE_EQ(bon->FieldByName("VLRLAN")->AsFloat(), 15);
    EXPECT_EQ(bon->FieldByName("HISTOR")->AsString(), "Segunda");
    // The remainder keeps its original grant date, so splitting a row does not extend its
    // validity.
    EXPECT_EQ(bon->FieldByName("DATOPE")->AsDateTime(), QDateTime(QDate(2026, 12, 2), QTime(9, 0)));
    EXPECT_DOUBLE_EQ(Saldo(dm), 15);

    // a third of a cent per unit rounds down to 0.33
    Db.ExecSQL("UPDATE TT_CFG SET VALOR_BON = 0.333");
    // The new unit value is loaded by reopening the configuration, and the rows are reopened
    // because the earlier redemption changed them.
    dm.AbreConfiguracao("001");
    dm.AbreBonus(kFil, kCod, false);
    EXPECT_EQ(dm.GravaCredito(autor, kFil, kCod, Currency::FromDouble(1)), Currency::FromDouble(0.33));
}

TEST_F(ResgateBonus, AFailedCreditWritesNothing) {
    NV_REQUIRE_DB();
    Bonus("2026-12-01 09:00:00", 50);
    dm.AbreConfiguracao("001");
    // Each attempt reopens the rows, expects an exception and then checks that no credit, movement
    // or split row remains, that the balance is still 50 and that no transaction is left open.
    auto tenta = [&](double qtd) {
        dm.AbreBonus(kFil, kCod, false);
        EXPECT_ANY_THROW(dm.GravaCredito(autor, kFil, kCod, Currency::FromDouble(qtd)));
        EXPECT_EQ(Contagem("TT_CCC"), 0);
        EXPECT_EQ(Contagem("TT_FIN", "ORILAN = 'B'"), 0);
        EXPECT_DOUBLE_EQ(Saldo(dm), 50);
        EXPECT_EQ(Contagem("TT_BON", "FILCLI = '001' AND CODCLI = '   106' AND DATRES IS NULL"), 1);
        EXPECT_FALSE(Db.InTransaction());
    };
    // the movement fails on the server
    Db.ExecSQL("ALTER TABLE TT_FIN ADD CONSTRAINT CK_FIN_TESTE CHECK (ORILAN <> 'B')");
    tenta(10);
    // Dropped before the next attempt, so that one can fail only because of its quantity.
    Db.ExecSQL("ALTER TABLE TT_FIN DROP CONSTRAINT CK_FIN_TESTE");
    // more than the rows offered hold
    tenta(50.01);
    // no accounts for the redemption
    Db.ExecSQL("UPDATE TD_CTA SET CFGCOL = 'OUTRA' WHERE CFGCOL = 'RESGATE_BONUS'");
    dm.AbreBonus(kFil, kCod, false);
    try {
        dm.GravaCredito(autor, kFil, kCod, Currency::FromDouble(10));
        ADD_FAILURE() << "written without accounts";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Dados de contas numerária e gerencial não encontradas.");
    }
    EXPECT_EQ(Contagem("TT_CCC"), 0);
    // The accounts get their name back here because SetUp does not restore this table.
    Db.ExecSQL("UPDATE TD_CTA SET CFGCOL = 'RESGATE_BONUS' WHERE CFGCOL = 'OUTRA'");
}

TEST_F(ResgateBonus, TwoWorkstationsRedeemTheSameRowsOnlyOnce) {
    NV_REQUIRE_DB();
    Bonus("2026-12-01 09:00:00", 30);
    // A second connection is a separate database session, with its own transactions and its own
    // clock setting.
    TCustomConnection outra("Outra");
    database_->Configure(outra);
    outra.Connect();
    Relogio(outra);
    TdmResgateBonus dm2(&outra);
    // Both modules must read the row before either one writes. If dm2 opened its list after the
    // first redemption, it would see only the remaining 10 and the conflict would not be tested.
    for (TdmResgateBonus* d : {&dm, &dm2}) {
        d->AbreConfiguracao("001");
        d->AbreBonus(kFil, kCod, false);
    }
    // both read the row; the first redemption wins, the second writes nothing
    EXPECT_NO_THROW(dm.GravaCredito(autor, kFil, kCod, Currency::FromDouble(20)));
    try {
        dm2.GravaCredito(autor, kFil, kCod, Currency::FromDouble(20));
        ADD_FAILURE() << "the second redemption was written";
    } catch (const std::exception& e) {
        // Only the start of the message is compared; the full text is printed if it differs.
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            QStringLiteral("Outra estação utilizou o bônus deste parceiro")))
            << e.what();
    }
    EXPECT_EQ(Contagem("TT_CCC"), 1);
    EXPECT_EQ(Contagem("TT_FIN", "ORILAN = 'B'"), 1);
    // 20 of the 30 units are consumed once; a second redemption getting through would raise this
    // sum.
    EXPECT_DOUBLE_EQ(
        Valor("SELECT SUM(VLRLAN) FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   106' AND DATRES IS "
              "NOT NULL")
            .toDouble(),
        20);
}

TEST_F(ResgateBonus, AdjustmentKeepsTheChosenDayWithTheTimeOfNow) {
    NV_REQUIRE_DB();
    dm.AbreConfiguracao("001");
    dm.AtualizaSaldoBonus(kFil, kCod);
    dm.AbreBonus(kFil, kCod, true);
    EXPECT_TRUE(dm.qrBonus.IsEmpty());
    dm.NovoLancamentoBonus(autor, kFil, kCod, QDate(2026, 12, 15));
    dm.qrBonus.FieldByName("VLRLAN")->SetAsFloat(-4);
    // 10:42:07 differs from the server's 10:00, so the check on DATOPE proves that the time comes
    // from this argument.
    dm.GravaAjuste(QDateTime(QDate(2026, 12, 15), QTime(10, 42, 7)));
    auto bon = AbreConsulta(&Db, {"SELECT * FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   106'"});
    ASSERT_EQ(bon->RecordCount(), 1);
    EXPECT_EQ(bon->FieldByName("DATOPE")->AsDateTime(), QDateTime(QDate(2026, 12, 15), QTime(10, 42, 7)));
    EXPECT_DOUBLE_EQ(bon->FieldByName("VLRLAN")->AsFloat(), -4);
    EXPECT_EQ(bon->FieldByName("CODUSU")->AsString(), "  3");
    EXPECT_TRUE(bon->FieldByName("DATRES")->IsNull());
    EXPECT_FALSE(bon->FieldByName("SEQUEN")->IsNull()) << "numbered by the database";
}

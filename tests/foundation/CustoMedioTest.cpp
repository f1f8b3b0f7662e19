#include "foundation/NVUFNGERCustoMedio.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Query.h"
#include "support/TestDb.h"

// The demo's average-cost movements of the white 18 l paint in November 2026: a purchase on
// the 1st, a sale on the 10th, a cost adjustment without quantity on the 20th, a coupon at
// 18:00 on the 30th and a coupon on 1 December that belongs fiscally to 30 November.
class CustoMedio : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
    }
    void TearDown() override { DefineTipoBanco(TTipoBanco::tbOracle); }

    // NATURE, DOCUME of each row in order.
    QStringList Linhas(const QDate& ini, const QDate& fim, bool agrupado, TQuery& q) {
        q.Close();
        q.SQL.Clear();
        q.SetConnection(&Db);
        q.SQL.Add(MontaSQLMovimentoCustoMedio("001", "001", "  101", 1, 1, ini, fim, agrupado));
        q.Open();
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName("NATURE")->AsString() + " " + q.FieldByName("DOCUME")->AsString();
        return r;
    }
};

TEST_F(CustoMedio, StatementOfAPeriod) {
    NV_REQUIRE_DB();
    // a coupon of the period's last day issued on the next day counts; one issued inside the
    // period whose fiscal date lies outside it does not
    Db.ExecSQL(
        "INSERT INTO TT_CMD (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, ORD_CM, DATMOV, DATFIS, NATURE, DOCUME, "
        "CODSER, TIPMOV, QTDMOV, GER_CUSTO, FIS_CUSTO, SAL_CM, GER_FINANC, FIS_FINANC) VALUES "
        "('001','001','  101',1,1,6, TIMESTAMP '2026-11-30 10:00:00', TIMESTAMP '2026-12-01 00:00:00', "
        "'VENDA','TK 9','TK','V',0,0,0,50,2500,2300)");
    TQuery q;
    EXPECT_EQ(Linhas(QDate(2026, 11, 1), QDate(2026, 11, 30), false, q),
              QStringList({"Saldo Anterior ", "Entrada Por Compra NF 1001", "Venda NF 2001",
                           "Ajuste De Custo AJ 7", "Venda CF 3001", "Venda CF 3002"}));
    q.First();
    EXPECT_TRUE(q.FieldByName("DATA")->IsNull());
    EXPECT_EQ(q.FieldByName("SALDO")->AsFloat(), 0); // nothing before the 1st
    q.Next();
    EXPECT_EQ(q.FieldByName("GER_CUSTO_UNI")->AsFloat(), 50);
    EXPECT_EQ(q.FieldByName("FIS_MEDIO")->AsFloat(), 46);
    q.Next();
    q.Next(); // the adjustment without quantity has no unit costs
    EXPECT_EQ(q.FieldByName("GER_CUSTO_UNI")->AsFloat(), 0);
    EXPECT_EQ(q.FieldByName("OPE_GER_CUSTO")->AsFloat(), 40);
    EXPECT_EQ(q.FieldByName("GER_MEDIO")->AsFloat(), 51);
    q.Next();
    EXPECT_EQ(q.FieldByName("DATMOV")->AsDateTime(), QDateTime(QDate(2026, 11, 30), QTime(18, 0)));

    // the opening row carries the balance of the day before
    EXPECT_EQ(Linhas(QDate(2026, 11, 15), QDate(2026, 11, 30), false, q).first(), "Saldo Anterior ");
    q.First();
    EXPECT_EQ(q.FieldByName("SALDO")->AsFloat(), 40);
    EXPECT_EQ(q.FieldByName("GER_MEDIO")->AsFloat(), 50);

    // no stock on the first day: no opening row
    EXPECT_EQ(Linhas(QDate(2026, 10, 15), QDate(2026, 10, 31), false, q), QStringList());
    Db.ExecSQL("DELETE FROM TT_CMD WHERE ORD_CM = 6");
}

TEST_F(CustoMedio, GroupedStatementAndOtherDatabases) {
    NV_REQUIRE_DB();
    TQuery q;
    const QStringList linhas = Linhas(QDate(2026, 11, 1), QDate(2026, 11, 30), true, q);
    EXPECT_EQ(linhas, QStringList({"Saldo Anterior ", "Entrada Por Compra ", "Venda ", "Ajuste De Custo ",
                                   "Venda "}));
    q.Last();
    EXPECT_EQ(q.FieldByName("QTDMOV")->AsFloat(), 5); // the coupon group of the 30th, at 18:00
    EXPECT_EQ(q.FieldByName("SALDO")->AsFloat(), 35);

    EXPECT_TRUE(MontaSQLMovimentoCustoMedio("001", "001", "  101", 1, 1, QDate(2026, 11, 1),
                                            QDate(2026, 11, 30), false)
                    .contains("\r\n"));
    const QString texto = MontaSQLMovimentoCustoMedio("0'1", "001", "  101", 1, 1, QDate(2026, 11, 1),
                                                      QDate(2026, 11, 30), false);
    EXPECT_TRUE(texto.contains("CM.CODFIL = '0''1'"));
    DefineTipoBanco(TTipoBanco::tbSQLServer);
    EXPECT_EQ(MontaSQLMovimentoCustoMedio("001", "001", "  101", 1, 1, QDate(2026, 11, 1),
                                          QDate(2026, 11, 30), false),
              "");
}

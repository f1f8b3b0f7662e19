/*
 * Checks stock figures at successive levels over the same demo data: the server functions, the
 * query text that MontaSQLSaldoDepositos builds, the grid filled from it, and the free balance
 * used for a lot or an item. Suite setup fixes the parameters and the active branch that the
 * expected numbers depend on. Tests that change shared rows to reach a case put them back before
 * moving on where later figures need them. References containing quotes are passed at several
 * levels and must match nothing.
 */
#include "foundation/NVDDB.h"
#include "foundation/NVUFNGEREstoque.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Query.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QTemporaryDir>

// The demo stock of branch 001: the white 18 l paint ACR-BR-18 has 40 (5 reserved) in the
// store (0), 100 in the depot (1), 2 in the showroom (2) and 3 in the inactive warehouse 3;
// an open DAV line of 3, a reserved one of 5, a future delivery of 3 still to deliver, 12
// coming on a purchase order and 6 in transit. The painting kit takes it and two rollers (9).
class Estoque : public DbTest {
  protected:
    // Runs once before the tests of the suite. It hides the base version, so it has to call it
    // explicitly, and without a database there is nothing to configure.
    static void SetUpTestSuite() {
        DbTest::SetUpTestSuite();
        if (!database_) return;
        // A static function has no fixture object, so the member geral is out of reach and a
        // connection of its own is needed.
        TCustomConnection c;
        database_->Configure(c);
        c.Connect();
        // pending DAV lines count against the real balance; pending purchases do not
        c.ExecSQL("UPDATE TT_IPC SET VLRBOO = CASE WHEN ID_PCS = (SELECT ID_PCS FROM TT_PCS WHERE NOMPCS = "
                  "'CONSID_SAIPEN_SALREA') THEN 'T' ELSE 'F' END "
                  "WHERE FILIPC IS NULL AND FILECF IS NULL AND NUMECF IS NULL AND CODSER IS NULL "
                  "AND ID_PCS IN (SELECT ID_PCS FROM TT_PCS WHERE NOMPCS LIKE 'CONSID_%PEN_SALREA')");
        // The row counts in the grid test expect one row per item, which holds with 001 as the one
        // active branch.
        c.ExecSQL("UPDATE TD_FIL SET FILATI = 'F' WHERE CODFIL <> '001'"); // one store
    }
    void SetUp() override {
        DbTest::SetUp();
        // The base SetUp may have skipped the test, and its return does not stop this function
        // from connecting.
        if (IsSkipped()) return;
        DefinePastaTemporaria(tmp.path());
        database_->Configure(geral);
        geral.Connect();
    }
    void TearDown() override { DefinePastaTemporaria(QString()); }

    // Runs a statement and gives the row of branch 001.
    std::map<QString, QVariant> Linha(const QString& sql) {
        TQuery q;
        q.SetConnection(&geral);
        q.SQL.Add(sql);
        q.Open();
        std::map<QString, QVariant> r;
        // Also moves the cursor to the row that is copied below. A missing branch is recorded as a
        // failure, but the helper still returns.
        EXPECT_TRUE(q.Locate("CODFIL", "001")) << sql.toStdString();
        // Names are stored in upper case so that lookups do not depend on the case the server
        // reports. Looking up a column the row lacks gives an empty QVariant, which reads as 0.
        for (int i = 0; i < q.FieldCount(); ++i)
            r[q.Fields(i)->FieldName.toUpper()] = q.Fields(i)->Value();
        return r;
    }

    QTemporaryDir tmp;
    TDatabase geral{"DBGeral"};
};

TEST_F(Estoque, ServerFunctionsOverTheDemoStock) {
    NV_REQUIRE_DB();
    // The pending sales add up as 3 open, 5 reserved and 8 in the separation orders, 16 in all, or
    // 11 once the reserved line is left out. In CUSTOMEDIO the sixth argument picks the figure: 3
    // gives 1610, which is 35 * 46, the results for 1 and 4, and 5 gives 1785, which is 35 * 51,
    // the results for 1 and 2. On 31/10/2026 both the kit balance and the cost are 0, not null.
    const std::vector<std::pair<const char*, double>> casos{
        // open and reserved lines (8 of them in the goods separation's open orders 301 and 302)
        {"PedidoPendente('001','001','  101',1,1)", 16},
        {"PedidoPendente('001','001','  101',1,1,'S')", 16},
        {"PedidoPendente('001','001','  101',1,1,'E')", 12},               // purchase order 20, 8 received
        {"PedidoPendente('001','001','  101',1,1,'R','F','S',0,'F')", 11}, // without the reserved line
        {"PedidoPendente('001','001','  101',1,1,'R','F','E',0,'F')", 12},
        {"PedidoPendente('001','001','  101',1,1,'R','F','S',1,'F')", 0},  // another warehouse
        {"PedidoPendente('002','001','  101',1,1,'R','F','S',0,'T')", 11}, // every branch
        {"SaldoEmTransito('001','  101',1,1,0,'001')", 6},
        {"SaldoVinculoFuturo('001',NULL,'001','  101',1,1,0)", 3},
        {"SaldoVinculoFuturo('001','00000002','001','  101',1,1,0)", 0},
        {"SALDOKIT(Agora(),'001','  900',0,0,'001',0)", 4}, // min(40/1, 9/2)
        {"SALDOKIT(to_date('05/11/2026','DD/MM/YYYY'),'001','  900',0,0,'001',0)", 4.0},
        {"SALDOKIT(to_date('31/10/2026','DD/MM/YYYY'),'001','  900',0,0,'001',0)", 0},
        {"CUSTOMEDIO('001','001','  101',1,1,1,to_date('30/11/2026','DD/MM/YYYY'))", 35},
        {"CUSTOMEDIO('001','001','  101',1,1,2,to_date('30/11/2026','DD/MM/YYYY'))", 51},
        {"CUSTOMEDIO('001','001','  101',1,1,3,to_date('30/11/2026','DD/MM/YYYY'))", 1610},
        {"CUSTOMEDIO('001','001','  101',1,1,4,to_date('30/11/2026','DD/MM/YYYY'))", 46},
        {"CUSTOMEDIO('001','001','  101',1,1,5,to_date('30/11/2026','DD/MM/YYYY'))", 1785},
        {"CUSTOMEDIO('001','001','  101',1,1,1,to_date('30/11/2026','DD/MM/YYYY'),'T','T')",
         33}, // coupon of 1/12
        {"CUSTOMEDIO('001','001','  101',1,1,1,to_date('30/11/2026 12:00','DD/MM/YYYY HH24:MI'),'F','F')",
         40},
        {"CUSTOMEDIO('001','001','  101',1,1,1,to_date('31/10/2026','DD/MM/YYYY'))", 0},
    };
    for (const auto& [expr, esperado] : casos)
        EXPECT_DOUBLE_EQ(geral.SelectValue(QStringLiteral("SELECT ") + expr + " FROM DUAL").toDouble(),
                         esperado)
            << expr;

    // Null means that the item is not a kit, and differs from the 0 given above for a kit without
    // stock.
    EXPECT_TRUE(geral.SelectValue("SELECT SALDOKIT(Agora(),'001','  101',1,1,'001',0) FROM DUAL")
                    .isNull()); // not a kit
    // The last argument is a fallback: warehouse 0 has a location of its own, which wins over 'X',
    // while warehouse 2 gives back the text passed in.
    EXPECT_EQ(
        geral.SelectValue("SELECT BuscaLocalizacao('001','  101',1,1,'001',0,'X') FROM DUAL").toString(),
        "GÔNDOLA 3");
    EXPECT_EQ(geral.SelectValue("SELECT BuscaLocalizacao('001','  101',1,1,'001',2,'CORREDOR 1') FROM DUAL")
                  .toString(),
              "CORREDOR 1");
    EXPECT_EQ(geral.SelectValue("SELECT getorigem('001','00000002',1) FROM DUAL").toString(),
              "DAV 001/00000002-1");
    EXPECT_EQ(geral.SelectValue("SELECT getorigem('001','00000099',2) FROM DUAL").toString(),
              "001/00000099-2");
    EXPECT_TRUE(geral.SelectValue("SELECT getorigem('001',NULL,NULL) FROM DUAL").isNull());

    // a branch value wins over the general one
    EXPECT_EQ(geral.SelectValue("SELECT LeParametroBoo('CONSID_SAIPEN_SALREA','001','','','') FROM DUAL")
                  .toString(),
              "T");
    // Adds a value for branch 001 beside the general one, which stays 'T'. The call with '001'
    // must then give 'F' while the call without a branch still gives 'T'.
    Db.ExecSQL("INSERT INTO TT_IPC (ID_IPC, ID_PCS, IPCATI, FILIPC, VLRBOO) "
               "SELECT 9001, ID_PCS, 'T', '001', 'F' FROM TT_PCS WHERE NOMPCS = 'CONSID_SAIPEN_SALREA'");
    EXPECT_EQ(geral.SelectValue("SELECT LeParametroBoo('CONSID_SAIPEN_SALREA','001','','','') FROM DUAL")
                  .toString(),
              "F");
    EXPECT_EQ(
        geral.SelectValue("SELECT LeParametroBoo('CONSID_SAIPEN_SALREA','','','','') FROM DUAL").toString(),
        "T");
    // An unknown parameter reads as 'F' instead of raising or giving null.
    EXPECT_EQ(geral.SelectValue("SELECT LeParametroBoo('NAO_EXISTE','','','','') FROM DUAL").toString(), "F");
    // The fixed id lets the row be removed again; left in place, it would turn off pending sales
    // for branch 001, which the 24 expected in the next test relies on.
    Db.ExecSQL("DELETE FROM TT_IPC WHERE ID_IPC = 9001");
}

TEST_F(Estoque, CurrentBalancesPerWarehouse) {
    NV_REQUIRE_DB();
    // Today is taken from the server, so the test and the query agree on the day even if the two
    // clocks differ.
    const QDate hoje = geral.SelectValue("SELECT Agora() FROM DUAL").toDateTime().date();
    const QDateTime corte(hoje, QTime(23, 59, 59, 900));
    // Columns are numbered by position in the list, not by warehouse: here QTD1 is warehouse 0 and
    // QTD3 is warehouse 2. The trailing blank in the reference must not prevent the match.
    auto r = Linha(MontaSQLSaldoDepositos("ACR-BR-18 ", {0, 1, 2}, false, corte, hoje, "S"));
    // the real balance takes out the open DAV line (CONSID_SAIPEN_SALREA on) but not the
    // incoming purchase order (CONSID_ENTPEN_SALREA off)
    const std::vector<std::pair<QString, double>> esperado{
        {"QTD1", 40},       {"RES1", 5},        {"SLD1", 24},        {"QTD2", 100},         {"RES2", 0},
        {"SLD2", 100},      {"QTD3", 2},        {"RES3", 0},         {"SLD3", 2},           {"QTDPED", 16},
        {"EM_TRANSITO", 6}, {"NF_PENDENTE", 3}, {"CUSTOMEDIO1", 33}, {"TOTCOM", 145 * 50.0}};
    // SLD1 is 40 - 16 = 24, since the 16 pending already include the 5 reserved. The 145 in TOTCOM
    // equals 40 + 100 + 2 + 3, so it also covers warehouse 3, which is not in the list.
    for (const auto& [c, v] : esperado)
        EXPECT_DOUBLE_EQ(r[c].toDouble(), v) << c.toStdString();

    // a non-positive quantity has no real balance, whatever is reserved
    Db.ExecSQL("UPDATE TT_SAL SET QTDEST = 0, RESERV = 4 WHERE CODMAT = '  101' AND CODCOR = 1 AND CODTAM = "
               "1 AND CODMUL = 2");
    // With warehouse 2 alone in the list, its figures move from the columns ending in 3 to those
    // ending in 1.
    r = Linha(MontaSQLSaldoDepositos("ACR-BR-18", {2}, false, corte, hoje, "S"));
    EXPECT_DOUBLE_EQ(r["SLD1"].toDouble(), 0);
    EXPECT_DOUBLE_EQ(r["RES1"].toDouble(), 4);
    // Restores the demo quantities, since other tests expect 2 in the showroom.
    Db.ExecSQL("UPDATE TT_SAL SET QTDEST = 2, RESERV = 0 WHERE CODMAT = '  101' AND CODCOR = 1 AND CODTAM = "
               "1 AND CODMUL = 2");

    r = Linha(MontaSQLSaldoDepositos("KIT-PINTURA", {0}, true, corte, hoje, "S"));
    // Two rollers go into each kit, so the 9 in stock allow 4 complete kits, although there is
    // paint for 40.
    EXPECT_DOUBLE_EQ(r["QTD1"].toDouble(), 4);
    EXPECT_DOUBLE_EQ(r["SLD1"].toDouble(), 3);

    // an apostrophe in the reference is part of the value
    TQuery q;
    q.SetConnection(&geral);
    q.SQL.Add(MontaSQLSaldoDepositos("ACR-BR-18' OR '1'='1", {0}, false, corte, hoje, "S'x"));
    q.Open();
    // Text that escaped its quotes would either fail in Open or bring rows; as a plain value it
    // matches no reference. The last argument, "S'x", is covered by the same call.
    EXPECT_EQ(q.RecordCount(), 0);
}

TEST_F(Estoque, BalancesOfADayFromTheMovements) {
    NV_REQUIRE_DB();
    // no date chosen yet: the movements even for today
    EXPECT_TRUE(MontaSQLSaldoDepositos("ACR-BR-18", {0}, false, QDateTime(), QDate::currentDate(), "")
                    .contains("TR_MOV"));

    // A null cut with a past day rebuilds the quantity from the movements: 50 on 5 November.
    // Reservations are not rebuilt, so RES1 is 0 and SLD1 equals QTD1, while QTDPED is still the
    // 16 of the current query.
    auto r =
        Linha(MontaSQLSaldoDepositos("ACR-BR-18", {0, 1, 2}, false, QDateTime(), QDate(2026, 11, 5), ""));
    const std::vector<std::pair<QString, double>> esperado{
        {"QTD1", 50}, {"RES1", 0}, {"SLD1", 50}, {"QTD2", 100}, {"SLD2", 100}, {"QTD3", 2}, {"QTDPED", 16}};
    for (const auto& [c, v] : esperado)
        EXPECT_DOUBLE_EQ(r[c].toDouble(), v) << c.toStdString();
    // Five days later the movements have brought the quantity from 50 down to 40, the same as the
    // current balance.
    EXPECT_DOUBLE_EQ(
        Linha(MontaSQLSaldoDepositos("ACR-BR-18", {0}, false, QDateTime(), QDate(2026, 11, 10), ""))["QTD1"]
            .toDouble(),
        40);
}

TEST_F(Estoque, GridWithTotalsPerActiveWarehouse) {
    NV_REQUIRE_DB();
    EnsureApp();
    // Captures message boxes, so that an error inside the grid routine is recorded for the checks
    // below.
    TScopedDialogs dialogos;
    TUniQuery q;
    q.SetConnection(&geral);
    TDataSource fonte(&q);
    TwwDBGrid grade;
    grade.SetDataSource(&fonte);

    MontaGradeSaldoDepositos(&q, &grade, "7891234567895", false); // by barcode
    ASSERT_TRUE(dialogos.script.Messages.empty()) << dialogos.script.Messages[0].text.toStdString();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName("QTD1")->AsFloat(), 40);
    EXPECT_EQ(q.FieldByName("RES1")->AsFloat(), 5);
    // The grid takes out just the reservation, 40 - 5 = 35, and not all pending sales, which gave
    // 24 in the direct query.
    EXPECT_EQ(q.FieldByName("SLD1")->AsFloat(), 35);
    EXPECT_EQ(q.FieldByName("LOC1")->AsString(), "GÔNDOLA 3");
    // the active warehouses in order: 0, -1, 1, 2
    EXPECT_EQ(q.FieldByName("LOC4")->AsString(), "CORREDOR 1"); // the item's own location
    EXPECT_EQ(q.FindField("QTD5"), nullptr);                    // warehouse 3 is inactive
    // The second position is warehouse -1, so the depot, second in the direct query, is third here
    // and its total is under QTD3.
    EXPECT_EQ(grade.ColumnGroup("SLD2"), "CONSERTO");
    EXPECT_EQ(grade.ColumnGroup("SLD3"), "DEPÓSITO");
    EXPECT_EQ(grade.ColumnFooter("QTD1"), "40,0000");
    EXPECT_EQ(grade.ColumnFooter("SLD1"), "35,0000");
    EXPECT_EQ(grade.ColumnFooter("QTD3"), "100,0000");
    EXPECT_EQ(grade.ColumnFooter("QTDPED"), "16,0000");

    // the base reference brings every item of the product; only active warehouses' rows
    // leave out the items without stock
    const int itens =
        geral
            .SelectValue("SELECT COUNT(*) FROM TT_GRA GRA INNER JOIN TT_PRO PRO ON PRO.FILMAT = "
                         "GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT WHERE PRO.REFBAS = 'ACR-FOSCA'")
            .toInt();
    // Guards the two counts that follow: with a single item, the filtered and unfiltered results
    // could not be told apart.
    ASSERT_GE(itens, 3);
    MontaGradeSaldoDepositos(&q, &grade, "ACR-FOSCA", false);
    EXPECT_EQ(q.RecordCount(), itens);
    MontaGradeSaldoDepositos(&q, &grade, "ACR-FOSCA", true);
    EXPECT_EQ(q.RecordCount(), 1);

    // the kit's reference is also its product's base reference: it still counts once
    MontaGradeSaldoDepositos(&q, &grade, "KIT-PINTURA", true);
    EXPECT_EQ(q.FieldByName("QTD1")->AsFloat(), 4);
    EXPECT_EQ(q.FieldByName("SLD1")->AsFloat(), 3);

    MontaGradeSaldoDepositos(&q, &grade, "ACR-BR-18' OR '1'='1", false);
    EXPECT_TRUE(dialogos.script.Messages.empty());
    EXPECT_EQ(q.RecordCount(), 0);
    // The footers must be recomputed for an empty result, or the totals of the kit would remain on
    // screen.
    EXPECT_EQ(grade.ColumnFooter("QTD1"), "0,0000");

    // Makes the query fail on the server. The column gets its name back before the assertions,
    // because a failing ASSERT leaves the test at once and the table would stay altered for later
    // tests.
    Db.ExecSQL("ALTER TABLE TT_SAL RENAME COLUMN RESERV TO RESERV_X");
    MontaGradeSaldoDepositos(&q, &grade, "ACR-BR-18", false);
    Db.ExecSQL("ALTER TABLE TT_SAL RENAME COLUMN RESERV_X TO RESERV");
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    // Just the start is compared, since what follows the prefix depends on the error raised.
    EXPECT_TRUE(
        dialogos.script.Messages[0].text.startsWith("Ocorreu um erro ao buscar Saldo de Estoque\n\r"));
    EXPECT_EQ(dialogos.script.Messages[0].title, "Erro");
}

TEST_F(Estoque, FreeBalanceOfALotAndOfAnItem) {
    NV_REQUIRE_DB();
    // The lot has 10 with 4 reserved, so 6 are free in warehouse 0. It has no row for warehouse 1,
    // which must read as 0.
    Db.ExecSQL("INSERT INTO TT_SLO (CODFIL, FILLOT, SEQLOT, CODMUL, FILMAT, CODMAT, CODCOR, CODTAM, CODLOT, "
               "QTDEST, RESERV) "
               "VALUES ('001', '001', 'L1', 0, '001', '  101', 1, 1, 'LOTE-A', 10, 4)");
    TUniConnection c;
    database_->Configure(c);
    c.Connect();
    EXPECT_DOUBLE_EQ(SaldoLote(&c, "001", "001", "L1", 0), 6);
    EXPECT_DOUBLE_EQ(SaldoLote(&c, "001", "001", "L1", 1), 0);
    EXPECT_DOUBLE_EQ(SaldoLote(&c, "001", "001", "L1' OR '1'='1", 0), 0);

    // Fixes the arguments shared by the calls, including DAV 00000001 of type "O", so each line
    // below varies just the item, the DAV's branch and the two switches.
    auto saldo = [&](const QString& mat, int cor, int tam, const QString& filDav, bool porLote,
                     bool semReserva) {
        return SaldoDisponivelItem(&c, "001", mat, cor, 0, tam, "001", "LOTE-A", filDav, "00000001", "O",
                                   porLote, semReserva);
    };
    EXPECT_DOUBLE_EQ(saldo("  101", 1, 1, "", false, false), 35);
    // The 5 reserved by this same DAV are given back to it, 35 + 5 = 40; otherwise a DAV could not
    // use its own reservation. With semReserva on, the next line stays at 35.
    EXPECT_DOUBLE_EQ(saldo("  101", 1, 1, "001", false, false), 40); // the DAV's own reservation
    EXPECT_DOUBLE_EQ(saldo("  101", 1, 1, "001", false, true), 35);
    // a DAV of branch 002 reserving in branch 001: its reservation counts in the reserve branch
    Db.ExecSQL("INSERT INTO TT_IOR (CODFIL, NUMPED, TIPPED, NUMITE, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE, "
               "FLGEST, FILRES) VALUES ('002', '00000001', 'O', 99, '001', '  101', 1, 1, 3, 'R', '001')");
    // The added line reserves 3 but leaves the reserved total in TT_SAL alone, so the result is 35
    // + 3 = 38. The line is found by the DAV's branch 002, though the stock belongs to 001.
    EXPECT_DOUBLE_EQ(saldo("  101", 1, 1, "002", false, false), 38);
    Db.ExecSQL("DELETE FROM TT_IOR WHERE CODFIL = '002' AND NUMPED = '00000001' AND NUMITE = 99");
    // By lot, the figures come from LOTE-A, 10 - 4 = 6, and not from the item's total of 40.
    EXPECT_DOUBLE_EQ(saldo("  101", 1, 1, "", true, false), 6);
    EXPECT_DOUBLE_EQ(saldo("  900", 0, 0, "", false, false), 4); // a kit
    EXPECT_DOUBLE_EQ(saldo("  101' OR '1'='1", 1, 1, "", false, false), 0);
}

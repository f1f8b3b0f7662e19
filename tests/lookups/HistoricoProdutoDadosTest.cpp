// The product history's statements on the server, over the demo's year of the cement
// (CIMENTO-50) in branches 001 and 002: prices with the active tables first, the last purchases
// without complementary invoices and unregistered suppliers, purchase orders of one state or of
// all, the chart and turnover statements by month, week and day with and without a warehouse,
// and the average-cost recalculation of every branch in one transaction.

#include "support/Printers.h"
#include "support/TestDb.h"

#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVDHIPRO.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const TChaveGrade Cimento{QStringLiteral("001"), QStringLiteral("  501"), 0, 0};

class HistoricoDados : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        anterior_ = ObtemTipoBanco();
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        Db.Connect();
    }
    void TearDown() override { DefineTipoBanco(anterior_); }

    static QStringList Coluna(TDataSet& q, const char* campo) {
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(campo)->AsString();
        q.First();
        return r;
    }
    static QDateTime Dia(int a, int m, int d, bool fim = false) {
        return QDateTime(QDate(a, m, d), fim ? QTime(23, 59, 59) : QTime(0, 0));
    }
    TFiltroGrafico Filtro(QStringList filiais = {"001", "002", "003"}) const {
        TFiltroGrafico f;
        f.Filiais = filiais;
        f.Chave = Cimento;
        f.Inicial = QDate(2026, 1, 1);
        f.Final = Dia(2026, 12, 31, true);
        return f;
    }
    double Valor(const QString& sql) { return Db.SelectValue(sql).toDouble(); }
    // Every row of an open data set, its fields in order.
    static QStringList Linhas(TDataSet& q) {
        QStringList r;
        for (q.First(); !q.Eof(); q.Next()) {
            QStringList campos;
            for (int i = 0; i < q.FieldCount(); ++i)
                campos << q.Fields(i)->AsString();
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    }

    TTipoBanco anterior_ = TTipoBanco::tbOracle;
    TDmhispro dm{&Db};
};

} // namespace

TEST_F(HistoricoDados, ProductPricesAndLogs) {
    NV_REQUIRE_DB();
    ASSERT_TRUE(dm.AbreProduto("CIMENTO-50"));
    EXPECT_EQ(dm.Produto.FieldByName("DESMAT")->AsString(), "CIMENTO CP II 50KG");
    EXPECT_EQ(dm.Produto.FieldByName("MARCA")->AsString(), "VOTORAN");
    EXPECT_EQ(dm.ChaveProduto().CodMat, "  501");
    EXPECT_FALSE(dm.AbreProduto("NAO-EXISTE"));

    // active tables first, each group by description; the table of 2022 is inactive
    dm.AbreVenda(Cimento);
    EXPECT_EQ(Coluna(dm.Venda, "TABELA"), (QStringList{"ATACADO", "REVENDA", "VAREJO", "VAREJO 2022"}));
    EXPECT_EQ(Coluna(dm.Venda, "TABATV"), (QStringList{"A", "A", "A", "D"}));

    dm.AbreTLPre(Cimento, Dia(2026, 1, 1), Dia(2026, 12, 31, true));
    EXPECT_EQ(Coluna(dm.TLPre, "APEUSU"), (QStringList{"SUPERVISOR", "SUPERVISOR", "SUPERVISOR"}));
    EXPECT_EQ(dm.TLPre.FieldByName("MSGLOG")->AsString(), "Desconto máximo alterado de 0 para 2%.");

    // product and grade logs together, oldest first; the access's data only where there is one
    dm.AbreTLProTLGra(Cimento, Dia(2025, 1, 1), Dia(2026, 12, 31, true));
    ASSERT_EQ(dm.TLProTLGra.RecordCount(), 4);
    EXPECT_EQ(
        Coluna(dm.TLProTLGra, "MSGLOGUID"),
        (QStringList{"", "",
                     " [Usuarios SO: supervisor] [Estação: LOJA002-CAIXA1] [Versão da Base de Dados: 68] "
                     "[Versão do Sistema: 6.8-R4] [Módulo: Order]",
                     ""}));
    dm.AbreTLProTLGra(Cimento, Dia(2026, 1, 1), Dia(2026, 3, 31, true));
    EXPECT_EQ(dm.TLProTLGra.RecordCount(), 1);

    // competitors: differences to the last collection and to our price; none without one
    dm.AbreConcor(Cimento);
    ASSERT_EQ(dm.Concor.RecordCount(), 3);
    ASSERT_TRUE(dm.Concor.Locate("NOME", "CONSTRUMAIS"));
    EXPECT_TRUE(dm.Concor.FieldByName("DIFCOLETA")->IsNull());
    EXPECT_NEAR(dm.Concor.FieldByName("DIFNOSSOS")->AsFloat(), 32.5 * 100 / 34.5 - 100, 1e-6);
}

TEST_F(HistoricoDados, LastPurchasesLeaveOutComplementsAndUnregisteredSuppliers) {
    NV_REQUIRE_DB();
    dm.AbreCompras(Cimento, Dia(2026, 1, 1), Dia(2026, 12, 31, true));
    const QStringList notas = Coluna(dm.Compras, "NUMNOT");
    EXPECT_FALSE(notas.contains("0000004103")) << "supplier \"     0\"";
    EXPECT_FALSE(notas.contains("0000004190")) << "complementary invoice";
    EXPECT_TRUE(notas.contains("0000004104"));
    // the entry through the store's own invoice, as a purchase of 10 at 23,00
    ASSERT_TRUE(dm.Compras.Locate("NUMNOT", "   215"));
    EXPECT_EQ(dm.Compras.FieldByName("QTDE")->AsFloat(), 10);
    EXPECT_EQ(dm.Compras.FieldByName("VALOR")->AsFloat(), 23);
    // newest first
    dm.Compras.First();
    EXPECT_EQ(dm.Compras.FieldByName("NUMNOT")->AsString(), "0000004125");

    // a sale-side entry of quantity 0 does not fail the list
    TTransactionGuard desfaz(&Db);
    Db.ExecSQL("UPDATE TT_IVE SET QTDMOV = 0, QTD_CM = 0 WHERE QTDMOV = -10 AND CODMAT = '  501'");
    dm.AbreCompras(Cimento, Dia(2026, 1, 1), Dia(2026, 12, 31, true));
    ASSERT_TRUE(dm.Compras.Locate("NUMNOT", "   215"));
    EXPECT_EQ(dm.Compras.FieldByName("QTDE")->AsFloat(), 0);
    EXPECT_EQ(dm.Compras.FieldByName("VALOR")->AsFloat(), 230);
}

TEST_F(HistoricoDados, PurchaseOrdersOfOneStateOrOfAll) {
    NV_REQUIRE_DB();
    struct Caso {
        QVariant situacao;
        QStringList pedidos;
    } casos[] = {
        // "     401": the goods separation's replenishment order
        {QVariant(), {"     401", "00000005", "00000011", "00000012", "00000010"}},
        {QString("C"), {"00000012"}},
        {QString("R"), {"00000010"}},
        {QString(), {"     401", "00000005", "00000011", "00000012", "00000010"}},
    };
    for (const Caso& c : casos) {
        dm.AbrePedidoDeCompra(Cimento, Dia(2026, 1, 1), Dia(2026, 12, 31, true), c.situacao);
        EXPECT_EQ(Coluna(dm.qrPedidoDeCompra, "NUMPED"), c.pedidos) << c.situacao.toString().toStdString();
    }
    dm.AbrePedidoDeCompra(Cimento, Dia(2026, 1, 1), Dia(2026, 12, 31, true), QVariant());
    ASSERT_TRUE(dm.qrPedidoDeCompra.Locate("NUMPED", "00000010"));
    EXPECT_EQ(dm.qrPedidoDeCompra.FieldByName("DESEST")->AsString(), "RECEBIDO");
    // received on the date of the purchase that received it
    EXPECT_EQ(dm.qrPedidoDeCompra.FieldByName("DATREB")->AsDateTime().date(), QDate(2026, 6, 2));
}

TEST_F(HistoricoDados, ChartAndTurnoverByPeriodWithAndWithoutWarehouse) {
    NV_REQUIRE_DB();
    const QRegularExpression mes("^[A-Z]{3}/2026$"), semana("^\\d\\d/\\d\\d à \\d\\d/\\d\\d/\\d{4}$"),
        dia("^\\d\\d/\\d\\d/2026$");
    struct Caso {
        TApresentacao apresentacao;
        bool estoque;
        const QRegularExpression& titulo;
        int grupos;
    } casos[] = {
        {TApresentacao::Mensal, false, mes, 12},     {TApresentacao::Mensal, true, mes, 12},
        {TApresentacao::Semanal, false, semana, 50}, {TApresentacao::Semanal, true, semana, 49},
        {TApresentacao::Diario, false, dia, 296},    {TApresentacao::Diario, true, dia, 48},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(QString("%1 %2").arg(int(c.apresentacao)).arg(c.estoque).toStdString());
        TFiltroGrafico f = Filtro();
        f.Apresentacao = c.apresentacao;
        f.FiltraEstoque = c.estoque;
        f.Estoque = 1;
        dm.AbreGrafico(f);
        dm.AbreGiro(f);
        const QStringList grupos = Coluna(dm.qrDin_Grafico, "GRUPO");
        ASSERT_GE(grupos.size(), c.grupos);
        QStringList ordenados = grupos;
        ordenados.sort();
        EXPECT_EQ(grupos, ordenados);
        EXPECT_EQ(QSet<QString>(grupos.begin(), grupos.end()).size(), grupos.size());
        for (const QString& t : Coluna(dm.qrDin_Grafico, "TITULO"))
            EXPECT_TRUE(c.titulo.match(t).hasMatch()) << t.toStdString();
        // one turnover per period
        EXPECT_EQ(Coluna(dm.qrDin_Giro, "GRUPO"), grupos);
    }
}

TEST_F(HistoricoDados, ChartFiguresAndTheBalanceOfEveryBranch) {
    NV_REQUIRE_DB();
    // February 2026 in branch 002 only: its sales and purchases, but the balance of every branch
    TFiltroGrafico f = Filtro({"002"});
    f.Inicial = QDate(2026, 2, 1);
    f.Final = Dia(2026, 2, 28, true);
    dm.AbreGrafico(f);
    ASSERT_EQ(dm.qrDin_Grafico.RecordCount(), 1);
    EXPECT_EQ(dm.qrDin_Grafico.FieldByName("TITULO")->AsString(), "FEV/2026");
    const double vendas002 = Valor("SELECT SUM(QTDVEN) FROM TR_MOV WHERE CODFIL = '002' AND CODMAT = '  501' "
                                   "AND DATMOV >= '2026-02-01' AND DATMOV < '2026-03-01'");
    EXPECT_EQ(dm.qrDin_Grafico.FieldByName("QTDVEN")->AsFloat(), vendas002);
    EXPECT_EQ(dm.qrDin_Grafico.FieldByName("VLRVEN")->AsFloat(), vendas002 * 32.5);
    const double saldo = Valor("SELECT SUM(SALDODATA(F.CODFIL, '001', '  501', 0, 0, M.CODTAB, "
                               "(SELECT MAX(DATMOV) FROM TR_MOV WHERE CODFIL = '002' AND CODMAT = '  501' "
                               "AND DATMOV < '2026-03-01'))) FROM TD_FIL F CROSS JOIN TD_MUL M");
    EXPECT_EQ(dm.qrDin_Grafico.FieldByName("SALDO")->AsFloat(), saldo);
    EXPECT_GT(saldo, Valor("SELECT SALDODAFILIAL('2026-02-27', '001', '  501', 0, 0, '002')"));

    // the shop of 001 writes off two bags a month: other movements below zero
    f = Filtro({"001"});
    f.Inicial = QDate(2026, 2, 1);
    f.Final = Dia(2026, 2, 28, true);
    f.FiltraEstoque = true;
    f.Estoque = 0;
    dm.AbreGrafico(f);
    EXPECT_EQ(dm.qrDin_Grafico.FieldByName("QTDOUT_NEG")->AsFloat(), 0) << "144 in, 2 out";
    EXPECT_EQ(dm.qrDin_Grafico.FieldByName("QTDOUT_POS")->AsFloat(), 142);
    EXPECT_EQ(dm.qrDin_Grafico.FieldByName("DESMUL")->AsString(), "LOJA");
    // with one warehouse, the balance is that warehouse's in every branch
    EXPECT_EQ(
        dm.qrDin_Grafico.FieldByName("SALDO")->AsFloat(),
        Valor("SELECT SUM(SALDODATA(F.CODFIL, '001', '  501', 0, 0, 0, '2026-02-28 10:00')) FROM TD_FIL F"));

    // a week across the turn of the year is one period
    f = Filtro({"001", "002"});
    f.Inicial = QDate(2025, 12, 28);
    f.Final = Dia(2026, 1, 3, true);
    f.Apresentacao = TApresentacao::Semanal;
    dm.AbreGrafico(f);
    dm.AbreGiro(f);
    ASSERT_EQ(dm.qrDin_Grafico.RecordCount(), 1);
    EXPECT_EQ(dm.qrDin_Grafico.FieldByName("TITULO")->AsString(), "28/12 à 03/01/2026");
    ASSERT_EQ(dm.qrDin_Giro.RecordCount(), 1);
    EXPECT_GT(dm.qrDin_Giro.FieldByName("VLRGIR")->AsFloat(), 0);
}

// A small item of its own in two branches and two warehouses, from mid-December to April (nulls
// among the values): the chart and the turnover read through the monthly sums give, row by row,
// what they give reading every movement, over periods of whole and broken months, with and
// without a warehouse (weeks and days always read the movements); and the sums stay those of the movements
// after inserts, changes that move a movement to another month, deletes and emptying the table.
TEST_F(HistoricoDados, MonthlySumsGiveTheFiguresOfTheMovements) {
    NV_REQUIRE_DB();
    TTransactionGuard transacao(&Db); // never committed
    const TChaveGrade item{QStringLiteral("001"), QStringLiteral("MVM01"), 0, 0};
    const auto confere = [&](const char* quando) {
        SCOPED_TRACE(quando);
        EXPECT_EQ(
            Valor("SELECT COUNT(*) FROM (SELECT FILMAT, CODMAT, CODCOR, CODTAM, CODFIL, CODMUL, "
                  "DATE_TRUNC('month', DATMOV), MIN(DATMOV), MAX(DATMOV), COUNT(*), SUM(COALESCE(QTDVEN,0)), "
                  "SUM(COALESCE(VLRVEN,0)), SUM(COALESCE(QTDCOM,0)), SUM(COALESCE(VLRCOM,0)), "
                  "SUM(COALESCE(QTDOUT,0)), SUM(COALESCE(VLROUT,0)), SUM(COALESCE(VENFIS,0)), "
                  "SUM(COALESCE(VENFIN,0)) FROM TR_MOV GROUP BY 1, 2, 3, 4, 5, 6, 7 "
                  "EXCEPT ALL SELECT FILMAT, CODMAT, CODCOR, CODTAM, CODFIL, CODMUL, MESMOV, MINDAT, MAXDAT, "
                  "QTDREG, QTDVEN, VLRVEN, QTDCOM, VLRCOM, QTDOUT, VLROUT, VENFIS, VENFIN FROM TR_MVM) D"),
            0);
        EXPECT_EQ(
            Valor("SELECT COUNT(*) FROM TR_MVM"),
            Valor("SELECT COUNT(*) FROM (SELECT DISTINCT FILMAT, CODMAT, CODCOR, CODTAM, CODFIL, CODMUL, "
                  "DATE_TRUNC('month', DATMOV) FROM TR_MOV) D"));
        struct Periodo {
            QDate inicial;
            QDateTime final;
        } periodos[] = {
            {QDate(2025, 1, 1), Dia(2026, 12, 31, true)},  {QDate(2026, 1, 1), Dia(2026, 3, 31, true)},
            {QDate(2025, 12, 20), Dia(2026, 3, 10, true)}, {QDate(2026, 2, 2), Dia(2026, 2, 27, true)},
            {QDate(2026, 2, 1), Dia(2026, 2, 28)},
        };
        int linhas = 0;
        for (const Periodo& p : periodos)
            for (bool estoque : {false, true}) {
                TFiltroGrafico f = Filtro({"001", "002"});
                f.Chave = item;
                f.Inicial = p.inicial;
                f.Final = p.final;
                f.FiltraEstoque = estoque;
                f.Estoque = 1;
                SCOPED_TRACE(MontaSQLGrafico(f).Texto().toStdString());
                QStringList porMovimento[2], porResumo[2];
                for (bool resumo : {false, true}) {
                    f.Resumo = resumo;
                    dm.AbreGrafico(f);
                    dm.AbreGiro(f);
                    (resumo ? porResumo : porMovimento)[0] = Linhas(dm.qrDin_Grafico);
                    (resumo ? porResumo : porMovimento)[1] = Linhas(dm.qrDin_Giro);
                }
                EXPECT_EQ(porResumo[0], porMovimento[0]);
                EXPECT_EQ(porResumo[1], porMovimento[1]);
                linhas += int(porResumo[0].size());
            }
        EXPECT_GE(linhas, 20);
    };
    // every 7 hours from 15/12/2025 to 30/04/2026 in 001 and 002, warehouses 0 and 1
    Db.ExecSQL(
        "INSERT INTO TR_MOV (CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, CODMUL, DATMOV, SALANT, QTDVEN, QTDCOM, "
        "QTDOUT, VENFIS, VLRVEN, VLRCOM, VLROUT, VENFIN) "
        "SELECT F, '001', 'MVM01', 0, 0, W, TIMESTAMP '2025-12-15 08:00' + I * INTERVAL '7 hours', 100, "
        "CASE WHEN I % 9 = 0 THEN NULL ELSE 1 + I % 4 END, CASE WHEN I % 30 = 0 THEN 50 ELSE 0 END, "
        "CASE WHEN I % 11 = 0 THEN -3 WHEN I % 13 = 0 THEN 4 ELSE 0 END, I % 2, "
        "(1 + I % 4) * 12.35, CASE WHEN I % 30 = 0 THEN 410.5 ELSE 0 END, "
        "CASE WHEN I % 11 = 0 THEN -36.9 ELSE NULL END, (I % 2) * 12.35 "
        "FROM UNNEST(ARRAY['001','002']) F, GENERATE_SERIES(0, 1) W, GENERATE_SERIES(0, 470) I");
    confere("inserted");
    Db.ExecSQL("UPDATE TR_MOV SET DATMOV = DATMOV + INTERVAL '20 days', QTDVEN = COALESCE(QTDVEN, 0) + 1 "
               "WHERE CODMAT = 'MVM01' AND CODFIL = '002' AND DATMOV < '2026-01-20'");
    Db.ExecSQL(
        "UPDATE TR_MOV SET VLRVEN = NULL WHERE CODMAT = 'MVM01' AND CODMUL = 1 AND DATMOV < '2026-02-10'");
    confere("changed");
    Db.ExecSQL("DELETE FROM TR_MOV WHERE CODMAT = 'MVM01' AND (CODFIL = '001' AND CODMUL = 0 AND DATMOV >= "
               "'2026-02-01' AND DATMOV < '2026-03-01' OR DATMOV > '2026-04-15')");
    confere("deleted");
    Db.ExecSQL("TRUNCATE TR_MOV");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TR_MVM"), 0);
}

TEST_F(HistoricoDados, StatementsBindTheirValuesAndQuoteTheBranchList) {
    TFiltroGrafico f;
    f.Filiais = {"001", "0'2"};
    f.Chave = {"001", "  501", 3, 4};
    f.Inicial = QDate(2026, 1, 1);
    f.Final = QDateTime(QDate(2026, 1, 31), QTime(23, 59, 59));
    f.FiltraEstoque = true;
    f.Estoque = 2;
    for (const TComandoSQL& c : {MontaSQLGrafico(f), MontaSQLGiro(f)}) {
        EXPECT_TRUE(c.Texto().contains("MOV.CODFIL IN ('001','0''2')"));
        EXPECT_FALSE(c.Texto().contains("  501"));
        EXPECT_EQ(c.ValorParametro("CODMAT").toString(), "  501");
        EXPECT_EQ(c.ValorParametro("CODMUL").toInt(), 2);
        EXPECT_EQ(c.ValorParametro("DATFIM").toDateTime(), f.Final);
    }
    f.FiltraEstoque = false;
    EXPECT_FALSE(MontaSQLGrafico(f).Texto().contains(":CODMUL"));
    EXPECT_FALSE(MontaSQLGrafico(f).Texto().contains("INT.CODMUL"));
}

TEST_F(HistoricoDados, AverageCostOfEveryBranchInOneTransaction) {
    NV_REQUIRE_DB();
    dm.CalculaCustoMedioFiliais(Cimento);
    EXPECT_EQ(Valor("SELECT SUM(QTDCAL) FROM TT_CMC WHERE CODMAT = '  501'"), 3) << "one per branch";
    // the ledger ends at the stock of each branch
    EXPECT_EQ(Valor("SELECT SAL_CM FROM TT_CMD WHERE CODFIL = '001' AND CODMAT = '  501' "
                    "ORDER BY ABS(ORD_CM) DESC LIMIT 1"),
              480);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_CMD WHERE CODFIL = '003' AND CODMAT = '  501'"), 0);
    const double movimentos = Valor("SELECT COUNT(*) FROM TT_CMD WHERE CODMAT = '  501'");

    // a failure in the last branch undoes the others
    Db.ExecSQL(
        "CREATE FUNCTION falha_003() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF NEW.CODFIL = '003' THEN RAISE EXCEPTION 'falha no custo médio'; END IF; RETURN NEW; END $$");
    Db.ExecSQL("CREATE TRIGGER tg_falha BEFORE INSERT OR UPDATE ON TT_CMC FOR EACH ROW EXECUTE FUNCTION "
               "falha_003()");
    Db.ExecSQL("DELETE FROM TT_CMD WHERE CODFIL = '001' AND CODMAT = '  501'");
    EXPECT_THROW(dm.CalculaCustoMedioFiliais(Cimento), EDBError);
    EXPECT_FALSE(Db.InTransaction());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_CMD WHERE CODFIL = '001' AND CODMAT = '  501'"), 0);
    EXPECT_EQ(Valor("SELECT SUM(QTDCAL) FROM TT_CMC WHERE CODMAT = '  501'"), 3);
    EXPECT_LT(Valor("SELECT COUNT(*) FROM TT_CMD WHERE CODMAT = '  501'"), movimentos);
    Db.ExecSQL("DROP TRIGGER tg_falha ON TT_CMC");
}

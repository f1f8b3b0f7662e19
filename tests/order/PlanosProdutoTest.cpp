// One unit of a product priced under every plan open to a customer: the plan figures rule, the
// promotional price each plan takes, the cash value, the comparison columns' results, the
// filter by the customer's categories, and each user of the data keeping its own plans.

#include "order/NVUPlanosProduto.h"
#include "order/nvdplanoseproduto.h"
#include "platform/Query.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

using PlanosProduto::CalculeTotaisPlano;
using PlanosProduto::TFiguras;
using PlanosProduto::TPlano;

TEST(PlanosProdutoRegraTest, FiguresOfOneUnit) {
    const QDate hoje(2026, 3, 10);
    struct Caso {
        const char* nome;
        TPlano plano;
        double preco, promocional;
        bool calculado;
        double qtdpar, vlrpar, vlrent;
    } casos[] = {
        // 20 % entry, 4 payments with interest on the whole: 3 x 26.67 and the remainder as entry
        {"percent entry", {0, 4, 20, 0, true, false}, 100, 0, true, 3, 26.67, 19.99},
        // a third as entry and 3 payments: the entry takes the rounding
        {"a third as entry", {30, 3, 33, 0, false, false}, 100, 0, true, 2, 33.33, 33.34},
        // entry equal to an instalment
        {"equal entry", {30, 4, -1, 0, false, false}, 100, 0, true, 4, 18.75, 25},
        // cash with a 5 % discount: the entry is the whole
        {"cash with discount", {0, 0, 100, -5, false, false}, 100, 0, true, 0, 0, 95},
        // a promotional price replaces the price and takes no discount of the plan
        {"cash at the promotional price", {0, 0, 100, -5, false, false}, 100, 80, true, 0, 0, 80},
        // instalments without interest on the whole over a promotional price: nothing to divide
        {"promotion without entry", {30, 3, 0, -5, false, false}, 100, 80, true, 3, 0, 0},
        // ... and with an entry the instalment would be negative: nothing is written
        {"promotion with entry", {30, 3, 20, -5, false, false}, 100, 80, false, 9, 9, 9},
        // an entry given as a value
        {"entry as a value", {0, 3, 10, 0, true, true}, 100, 0, true, 2, 45, 10},
    };
    for (const Caso& c : casos) {
        TFiguras f;
        f.QtdPar = f.VlrPar = f.VlrEnt = 9;
        EXPECT_EQ(CalculeTotaisPlano(c.plano, c.preco, c.promocional, hoje, f), c.calculado) << c.nome;
        EXPECT_DOUBLE_EQ(f.QtdPar, c.qtdpar) << c.nome;
        EXPECT_DOUBLE_EQ(f.VlrPar, c.vlrpar) << c.nome;
        EXPECT_DOUBLE_EQ(f.VlrEnt, c.vlrent) << c.nome;
        if (c.calculado) {
            EXPECT_EQ(f.DatPri, hoje.addDays(qint64(c.plano.PRAIDE))) << c.nome;
        }
    }
}

struct PlanosProdutoTeste : DbTest {
    QString Referencia(const char* CODMAT, int CODCOR, int CODTAM) {
        return Db
            .SelectValue(QStringLiteral("SELECT REFPRO FROM TT_GRA WHERE FILMAT = '001' AND CODMAT = :M"
                                        " AND CODCOR = :C AND CODTAM = :T"),
                         {{"M", QString::fromLatin1(CODMAT)}, {"C", CODCOR}, {"T", CODTAM}})
            .toString();
    }
    static TProdutoPlanos Produto(const QString& Referencia, const char* CODPRE = "1") {
        TProdutoPlanos p;
        p.REFPRO = Referencia;
        p.FILPRE = QStringLiteral("001");
        p.CODPRE = QString::fromLatin1(CODPRE);
        return p;
    }
    // The column of a plan's row.
    static QVariant Valor(TDataSet& Planos, const char* CODPGT, const char* Coluna) {
        return Planos.Lookup(QStringLiteral("FILPGT;CODPGT"),
                             {QStringLiteral("001"), QString::fromLatin1(CODPGT)}, QLatin1String(Coluna));
    }
    static QStringList Visiveis(TDataSet& Planos) {
        QStringList r;
        for (Planos.First(); !Planos.Eof(); Planos.Next())
            r << Planos.FieldByName(QStringLiteral("CODPGT"))->AsString();
        return r;
    }
};

// Each plan takes its own promotional price: a promotion of one plan only for that plan, a
// promotion of every plan for all, a promotion of another branch for none.
TEST_F(PlanosProdutoTeste, EachPlanTakesItsOwnPromotionalPrice) {
    NV_REQUIRE_DB();
    TdmPlanoseProduto dm(&Db);
    ASSERT_TRUE(dm.AbreProduto(Produto(Referencia("  101", 1, 2)), QStringLiteral("001")));
    EXPECT_DOUBLE_EQ(Valor(dm.qr_Plano, "  2", "PRECOP").toDouble(), 22.90);
    EXPECT_DOUBLE_EQ(Valor(dm.qr_Plano, "  1", "PRECOP").toDouble(), 0);
    EXPECT_DOUBLE_EQ(Valor(dm.qr_Plano, "  1", "PRECOV").toDouble(), 24.90);

    ASSERT_TRUE(dm.AbreProduto(Produto(Referencia("  201", 0, 0)), QStringLiteral("001")));
    const double semana = Valor(dm.qr_Plano, "  1", "PRECOP").toDouble();
    EXPECT_DOUBLE_EQ(semana, 19.90);
    EXPECT_DOUBLE_EQ(Valor(dm.qr_Plano, "  2", "PRECOP").toDouble(), 19.90);

    const QString pincel = Referencia("  601", 0, 0);
    ASSERT_TRUE(dm.AbreProduto(Produto(pincel, "2"), QStringLiteral("001")));
    EXPECT_DOUBLE_EQ(Valor(dm.qr_Plano, "  1", "PRECOP").toDouble(), 0);
    ASSERT_TRUE(dm.AbreProduto(Produto(pincel, "2"), QStringLiteral("002")));
    EXPECT_DOUBLE_EQ(Valor(dm.qr_Plano, "  1", "PRECOP").toDouble(), 6.50);

    EXPECT_FALSE(dm.AbreProduto(Produto(QStringLiteral("NAO EXISTE")), QStringLiteral("001")));
}

// The computation prices every plan at its own prices, whatever filter stands; the cash plan
// gives the cash value; the comparison results start from 0 at every computation.
TEST_F(PlanosProdutoTeste, ComputationCoversEveryPlanAtItsOwnPrices) {
    NV_REQUIRE_DB();
    TdmPlanoseProduto dm(&Db);
    ASSERT_TRUE(dm.AbreProduto(Produto(Referencia("  101", 1, 2)), QStringLiteral("001")));
    dm.FiltraCategorias(QStringLiteral("9"), QString(), QString()); // an earlier filter
    const QString cartao = Valor(dm.qr_Plano, "  2", "DESPGT").toString();
    TResultadoPlanos r =
        dm.CalculeTotal(true, false, QString(), QString(), QStringLiteral("À VISTA"), cartao);
    EXPECT_DOUBLE_EQ(r.ValorAVista, 24.90); // cash plan, no promotion for it
    EXPECT_DOUBLE_EQ(r.TotalPlano1, 24.90);
    // the card's 3 payments of its own promotional price, no interest on the whole
    EXPECT_DOUBLE_EQ(Valor(dm.qr_Plano, "  2", "PED_QTDPAR").toDouble(), 3);
    EXPECT_DOUBLE_EQ(r.TotalPlano2, Valor(dm.qr_Plano, "  2", "PED_VLRTOT").toDouble());
    EXPECT_DOUBLE_EQ(r.PercentualPlano2, Valor(dm.qr_Plano, "  2", "DE1IDE").toDouble());
    // plan 3 is kept to category 2 but priced all the same
    EXPECT_GT(Valor(dm.qr_Plano, "  3", "PED_VLRTOT").toDouble(), 0);

    r = dm.CalculeTotal(true, false, QString(), QString(), QStringLiteral("NENHUM"), QStringLiteral("OUTRO"));
    EXPECT_EQ(r.TotalPlano1, 0);
    EXPECT_EQ(r.TotalPlano2, 0);
}

// The plans a customer sees by categories; a category that is not a number cannot change the
// filter's meaning.
TEST_F(PlanosProdutoTeste, CategoryFilter) {
    NV_REQUIRE_DB();
    TdmPlanoseProduto dm(&Db);
    ASSERT_TRUE(dm.AbreProduto(Produto(Referencia("  501", 0, 0)), QStringLiteral("001")));
    struct Caso {
        const char *c1, *c2, *c3;
        bool plano3; // CATEG1 2
    } casos[] = {{"", "", "", false},  {"2", "", "", true},
                 {"5", "", "", false}, {"2", "7", "", true},
                 {"", "2", "", true},  {"2' OR CATEG1 IS NOT NULL OR '1'='1", "", "", false}};
    for (const Caso& c : casos) {
        dm.FiltraCategorias(QString::fromUtf8(c.c1), QString::fromUtf8(c.c2), QString::fromUtf8(c.c3));
        const QStringList v = Visiveis(dm.qr_Plano);
        EXPECT_EQ(v.contains(QStringLiteral("  3")), c.plano3) << c.c1 << "|" << c.c2;
        EXPECT_TRUE(v.contains(QStringLiteral("  1"))) << c.c1 << "|" << c.c2; // no categories
    }
}

// Two windows of two products keep their own plans.
TEST_F(PlanosProdutoTeste, EachUserKeepsItsOwnPlans) {
    NV_REQUIRE_DB();
    TdmPlanoseProduto primeiro(&Db), segundo(&Db);
    ASSERT_TRUE(primeiro.AbreProduto(Produto(Referencia("  101", 1, 2)), QStringLiteral("001")));
    primeiro.CalculeTotal(false, false, QString(), QString());
    const double total = Valor(primeiro.qr_Plano, "  1", "PED_VLRTOT").toDouble();
    ASSERT_TRUE(segundo.AbreProduto(Produto(Referencia("  501", 0, 0)), QStringLiteral("001")));
    segundo.CalculeTotal(false, false, QString(), QString());
    EXPECT_NE(Valor(segundo.qr_Plano, "  1", "PED_VLRTOT").toDouble(), total);
    EXPECT_DOUBLE_EQ(Valor(primeiro.qr_Plano, "  1", "PED_VLRTOT").toDouble(), total);
}

#include "business/NVUComissao.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Entry 2 %, seller 3 %, line 4 %, plan 6 %: over an entry part of 40 and instalments of 60 the plan
// rate weighs (40 x 2 + 60 x 6) / 100 = 4.4 %.
TComissao Comissao(int sobre, int formula) {
    TComissao c;
    c.PercentualEntrada = 2;
    c.PercentualVendedor = 3;
    c.PercentualItem = 4;
    c.PercentualPlano = 6;
    c.SetComissaoSobre(sobre);
    c.SetFormula(formula);
    return c;
}

} // namespace

TEST(Comissao, BaseAndFormula) {
    struct Caso {
        int sobre, formula;
        double esperado;
    } casos[] = {
        {0, 0, 3.0}, {0, 1, 4.4}, {0, 2, 4.0},  {0, 3, 7.4},
        {0, 4, 7.0}, {0, 5, 8.4}, {0, 6, 11.4}, {1, 0, 2.4}, // on the item value (80)
        {7, 0, 1.2}, // on the total less the cost with margin (100 - 60)
        {8, 4, 2.8},
    };
    for (const Caso& c : casos)
        EXPECT_NEAR(Comissao(c.sobre, c.formula).Calcula(60, 40, 80, 100, 60), c.esperado, 1e-9)
            << "sobre " << c.sobre << " formula " << c.formula;
}

TEST(Comissao, PlanRateEqualToTheEntryRateIsTakenAsIs) {
    TComissao c;
    c.PercentualEntrada = 2;
    c.PercentualPlano = 2.00001; // equal once rounded to 4 decimals
    c.SetFormula(1);
    EXPECT_NEAR(c.Calcula(100, 0, 50, 50, 0), 1.0, 1e-9);
    EXPECT_NEAR(c.Calcula(0, 0, 50, 50, 0), 1.0, 1e-9);

    // Without a total there is nothing to weigh the plan over: no division by zero.
    TComissao sem = Comissao(1, 3);
    const double r = sem.Calcula(0, 0, 80, 0, 0);
    EXPECT_TRUE(std::isfinite(r));
    EXPECT_NEAR(r, 2.4, 1e-9); // the seller's 3 % of the item value only
}

TEST(Comissao, OutOfRangeCodesKeepThePreviousValue) {
    TComissao c;
    c.SetFormula(5);
    c.SetFormula(9);
    c.SetFormula(-1);
    c.SetComissaoSobre(8);
    c.SetComissaoSobre(9);
    EXPECT_EQ(c.Formula(), 5);
    EXPECT_EQ(c.ComissaoSobre(), 8);

    c.PercentualSugestao = Currency::FromDouble(2.5);
    EXPECT_DOUBLE_EQ(c.ComissaoSugestao(200), 5.0);
}

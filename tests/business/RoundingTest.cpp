#include "business/Currency.h"
#include "business/RoundABNT.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

#include <limits>

TEST(RoundABNT, HalvesGoToTheEvenDigitOthersToTheNearest) {
    struct Caso {
        double valor;
        int decimais;
        double esperado;
    } casos[] = {
        {2.665, 2, 2.66},       // half, even digit kept
        {2.675, 2, 2.68},       // stored as 2.67499999..., still a half: odd digit goes up
        {2.345, 2, 2.34},       // the screens' rounding would give 2.35
        {2.6651, 2, 2.67},      // more than a half
        {2.6649, 2, 2.66},      // less than a half
        {1.005, 2, 1.00},       // 1.00499999... is a half within the tolerance
        {1.005000001, 2, 1.00}, // still within the tolerance
        {1.00502, 2, 1.01},     // beyond the tolerance
        {9.995, 2, 10.00},      // carries into the integer part
        {-2.675, 2, -2.68},     // negatives round as their absolute value
        {-10.0 / 3, 2, -3.33},  {0.1 + 0.2, 2, 0.30},         {12.5, 0, 12},
        {13.5, 0, 14},          {1.23455, 4, 1.2346},         {1.23445, 4, 1.2344},
        {1.234551, 4, 1.2346},  {1234567.885, 2, 1234567.88}, {0, 2, 0},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(RoundABNT(c.valor, c.decimais), c.esperado) << c.valor << " a " << c.decimais;
}

TEST(Currency, ConversionsAreExplicitAndRoundToTenThousandths) {
    struct Caso {
        double valor;
        qint64 bruto;
        const char* texto;
    } casos[] = {
        {1.23456, 12346, "1,2346"},  {0.00005, 0, "0,0000"}, // half to even
        {0.00015, 2, "0,0002"},      {-1.5, -15000, "-1,5000"},
        {0.1 + 0.2, 3000, "0,3000"}, {123456789.1234, 1234567891234, "123456789,1234"},
        {-0.0001, -1, "-0,0001"},
    };
    for (const Caso& c : casos) {
        const Currency v = Currency::FromDouble(c.valor);
        EXPECT_EQ(v.Raw(), c.bruto) << c.valor;
        EXPECT_EQ(v.ToString(), QString::fromUtf8(c.texto));
        EXPECT_DOUBLE_EQ(v.ToDouble(), double(c.bruto) / 10000);
    }
    for (double fora :
         {1e16, -1e16, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(Currency::FromDouble(fora), EConvertError) << fora;
}

TEST(Currency, ArithmeticIsExact) {
    Currency soma;
    for (int i = 0; i < 10; ++i)
        soma += Currency::FromDouble(0.1);
    EXPECT_EQ(soma, Currency::FromRaw(10000)); // ten times 0.1 is exactly 1
    EXPECT_EQ(Currency::FromDouble(3.34) - Currency::FromDouble(0.01), Currency::FromDouble(3.33));
    EXPECT_EQ(-Currency::FromDouble(2), Currency::FromDouble(-2));
    EXPECT_LT(Currency::FromDouble(-0.0001), Currency());
    EXPECT_TRUE(Currency().IsZero());
}

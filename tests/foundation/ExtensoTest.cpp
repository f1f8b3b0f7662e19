/*
 * Pins the month arithmetic on dates, the conversion between hour texts and minutes, and the
 * Portuguese wording of numbers and amounts. NumeroPorExtenso leaves a trailing blank, and
 * ValorPorExtenso gives the same raw text when its second argument is false. With that argument
 * true it adds the currency names and ends without a blank. Those cases need a server, so they sit
 * in a fixture that opens a DBGeral connection first.
 */
#include "foundation/NVUFNGERExtenso.h"
#include "platform/SysUtils.h"
#include "support/TestDb.h"

TEST(Extenso, MonthArithmeticKeepsTheTime) {
    const QTime t(10, 30);
    EXPECT_EQ(DiaDaData(QDateTime(QDate(2024, 2, 15), t)), 15);
    EXPECT_EQ(UltimoDiaDoMes(QDateTime(QDate(2024, 2, 15), t)), QDateTime(QDate(2024, 2, 29), t));
    EXPECT_EQ(UltimoDiaDoMes(QDateTime(QDate(2023, 12, 31), t)), QDateTime(QDate(2023, 12, 31), t));
    // 31 January has no counterpart in February, so the day falls back to the last one of the
    // shorter month, here the 28th. The time of day is kept, and December rolls into the next
    // year.
    EXPECT_EQ(MesmoDiaProximoMes(QDateTime(QDate(2023, 1, 31), t)), QDateTime(QDate(2023, 2, 28), t));
    EXPECT_EQ(MesmoDiaProximoMes(QDateTime(QDate(2023, 3, 15), t)), QDateTime(QDate(2023, 4, 15), t));
    EXPECT_EQ(MesmoDiaProximoMes(QDateTime(QDate(2023, 12, 20), t)), QDateTime(QDate(2024, 1, 20), t));
}

TEST(Extenso, HourTexts) {
    // Missing parts become zeros, but a lone minute digit is taken as the tens: "8:5" means 8:50,
    // not 8:05. The hour is not padded to two digits.
    const std::vector<std::pair<QString, QString>> normaliza{
        {"", "0:00"}, {"8", "8:00"}, {"8:", "8:00"}, {":30", "0:30"}, {"8:5", "8:50"}, {" 12:34 ", "12:34"}};
    for (const auto& [h, esperado] : normaliza)
        EXPECT_EQ(NormalizaHora(h), esperado) << h.toStdString();

    EXPECT_FALSE(MinutosValidos("8:75"));
    EXPECT_TRUE(MinutosValidos("8:59"));
    // Without a colon there is no minute part to judge, so 875 passes although it ends in 75.
    EXPECT_TRUE(MinutosValidos("875"));
    EXPECT_FALSE(MinutosValidos(""));

    // -30 is the delicate case: its hour part is 0, which cannot carry a sign, so the minus has to
    // be written separately. The way back must then apply it to the minutes too, as in -(1 * 60 +
    // 30) = -90.
    const std::vector<std::pair<int, QString>> minutos{{0, "0:00"},    {125, "2:05"},  {600, "10:00"},
                                                       {-90, "-1:30"}, {-30, "-0:30"}, {59, "0:59"}};
    for (const auto& [m, h] : minutos) {
        EXPECT_EQ(MinutosParaHora(m), h) << m;
        EXPECT_EQ(HoraParaMinutos(h), QString::number(m)) << h.toStdString(); // and back
    }
    // A bare number counts as whole hours, 3 * 60 = 180, and surrounding blanks are ignored.
    EXPECT_EQ(HoraParaMinutos(" 3 "), "180");
    EXPECT_EQ(HoraParaMinutos(""), "0");
    EXPECT_THROW(HoraParaMinutos("8:x5"), EConvertError);
    EXPECT_THROW(HoraParaMinutos("oito"), EConvertError);
}

TEST(Extenso, NumbersInWords) {
    // Zero yields an empty text, so a caller that wants "zero" has to supply it. The last group is
    // joined with "e" when it is below one hundred or a round hundred: 1001 and 1100 get it, 1234
    // does not. 1000 alone reads "um mil", but after a million the "um" is dropped.
    const std::vector<std::pair<QString, QString>> casos{
        {"0", ""},
        {"000", ""},
        {"1", "um "},
        {"15", "quinze "},
        {"21", "vinte e um "},
        {"100", "cem "},
        {"101", "cento e um "},
        {"110", "cento e dez "},
        {"999", "novecentos e noventa e nove "},
        {"1000", "um mil "},
        {"1001", "um mil e um "},
        {"1100", "um mil e cem "},
        {"1234", "um mil duzentos e trinta e quatro "},
        {"2000", "dois mil "},
        {"101000", "cento e um mil "},
        {"1000000", "um milhao "},
        {"1000100", "um milhao e cem "},
        {"2500000", "dois milhoes e quinhentos mil "},
        {"1002003", "um milhao dois mil e tres "},
        {"1001000", "um milhao e mil "},
        {"3000000000", "tres bilhoes "},
    };
    for (const auto& [d, esperado] : casos)
        EXPECT_EQ(NumeroPorExtenso(d, true), esperado) << d.toStdString();
    EXPECT_EQ(NumeroPorExtenso("21", false), "vinte e uma ");
    EXPECT_EQ(NumeroPorExtenso("2000000", false), "dois milhoes "); // a million is masculine
    EXPECT_THROW(NumeroPorExtenso("12a", true), EConvertError);
    // Nineteen digits would still fit a signed 64-bit integer, so this refusal is a limit on
    // length and not an integer overflow.
    EXPECT_THROW(NumeroPorExtenso("1234567890123456789", true), EConvertError);
}

TEST(Extenso, AmountsWithoutCurrencyNames) {
    EXPECT_EQ(ValorPorExtenso("21", false, false), "vinte e uma ");
    // The sign is dropped: a negative amount reads like the positive one.
    EXPECT_EQ(ValorPorExtenso("-15", false, true), "quinze ");
}

class ExtensoNoServidor : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip raised in the base set-up does not end this method, so without the return the
        // code below would go on to connect.
        if (IsSkipped()) return;
        database_->Configure(geral);
        geral.Connect();
    }
    TDatabase geral{"DBGeral"};
};

// The demo installation names its currency Real/Reais and Centavo/Centavos.
TEST_F(ExtensoNoServidor, AmountsInWordsWithTheInstallationsCurrency) {
    NV_REQUIRE_DB();
    // The comma marks decimals and dots group thousands. A single decimal digit counts as tens, so
    // 0,5 is fifty centavos. The reais part disappears when only centavos remain, and "de" is
    // inserted when the number ends on a million or billion word, which 2500000 does not.
    const std::vector<std::pair<QString, QString>> casos{
        {"0", "zero reais"},
        {"0,00", "zero reais"},
        {"1", "um real"},
        {"1,01", "um real e um centavo"},
        {"15", "quinze reais"},
        {"21", "vinte e um reais"},
        {"100", "cem reais"},
        {"101", "cento e um reais"},
        {"1001", "um mil e um reais"},
        {"1234,56", "um mil duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {"1.234,56", "um mil duzentos e trinta e quatro reais e cinquenta e seis centavos"},
        {"10,00", "dez reais"},
        {"0,50", "cinquenta centavos"},
        {"0,5", "cinquenta centavos"},
        {"0,01", "um centavo"},
        {"1000000", "um milhao de reais"},
        {"1.000.000,01", "um milhao de reais e um centavo"},
        {"2500000", "dois milhoes e quinhentos mil reais"},
        {"3000000000,10", "tres bilhoes de reais e dez centavos"},
    };
    for (const auto& [v, esperado] : casos)
        EXPECT_EQ(ValorPorExtenso(v, true, true), esperado) << v.toStdString();
}

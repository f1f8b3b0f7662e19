/*
 * Checks the general helpers: padding and character filters, rounding and truncation, strict text
 * conversions, barcode and tax codes, variant lists, program folders and the SQL clause for a
 * range of days. The tests are mostly tables of inputs and expected results, and they fix which
 * bad input raises EConvertError and which gets a neutral answer. Rounding is also compared with a
 * long double calculation written out in the test. The date clause is first compared as text and
 * then run on a temporary table.
 */
#include "foundation/NVUFuncoes.h"
#include "foundation/QKUFNGER.h"
#include "foundation/ULVariant.h"
#include "support/TestDb.h"
#include "PastasTeste.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(Funcoes, PaddingNeverCuts) {
    // Surrounding blanks are removed before padding, so " 12 " becomes 000012. A text already
    // longer than the width is returned whole.
    struct Caso {
        const char* texto;
        char c;
        int tamanho;
        const char* esquerda;
        const char* direita;
    } casos[] = {
        {" 12 ", '0', 6, "000012", "120000"}, {"1234567", '0', 6, "1234567", "1234567"},
        {"42", ' ', 6, "    42", "42    "},   {"", '0', 3, "000", "000"},
        {"42", '0', 0, "42", "42"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(PreencheEsquerda(c.texto, QLatin1Char(c.c), c.tamanho), c.esquerda) << c.texto;
        EXPECT_EQ(PreencheDireita(c.texto, QLatin1Char(c.c), c.tamanho), c.direita) << c.texto;
    }
}

TEST(Funcoes, CharacterFilters) {
    // Accented letters are not kept: ç and ã vanish, which turns "Ação" into "Ao".
    EXPECT_EQ(SomenteNumeros("CPF 123.456-78 ç9"), "123456789");
    EXPECT_EQ(SomenteAlfanumericos("Ação-12 b_Z"), "Ao12bZ");
    // An empty text passes, so a caller that needs at least one digit has to test for emptiness
    // itself.
    EXPECT_TRUE(EhSomenteDigitos(""));
    EXPECT_TRUE(EhSomenteDigitos("0123"));
    EXPECT_FALSE(EhSomenteDigitos("12 3"));
    EXPECT_FALSE(EhSomenteDigitos("١٢")); // digits of other scripts are not digits here
    // An empty text gives a blank, which spares the caller a length check.
    EXPECT_EQ(PrimeiroCaractere(""), QLatin1Char(' '));
    EXPECT_EQ(PrimeiroCaractere("Ábaco"), QChar(0xC1));
}

TEST(Funcoes, RoundingAddsOneHundredBillionthAndRoundsHalvesToEven) {
    // The small addend always pushes upward, so halves behave differently by sign. For 2.345 the
    // scaled fraction is just above 34.5 and rounds to 35; for -2.345 it is just above -34.5 and
    // rounds to -34, giving -2.34. The addend also lifts 0.125 to 0.13, where rounding halves to
    // even alone would stop at 0.12.
    struct Caso {
        double valor;
        int decimais;
        double esperado;
    } casos[] = {
        {2.345, 2, 2.35},     {-2.345, 2, -2.34},
        {1.005, 2, 1.01},     {0.125, 2, 0.13},
        {2.5, 0, 3},          {0.999, 2, 1},
        {-0.999, 2, -1},      {1.2344, 3, 1.234},
        {10.0, 2, 10},        {123456.785, 2, 123456.79},
        {-1.5, 0, -1},        {0.0049, 2, 0},
        {7.77777, 4, 7.7778}, {1e-12, 2, 0},
    };
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(ArredondaDecimais(c.valor, c.decimais), c.esperado)
            << c.valor << " / " << c.decimais;
    // the results are the nearest doubles, so sums of rounded values compare exactly
    EXPECT_EQ(ArredondaDecimais(2.345, 2), 2.35);
    EXPECT_EQ(ArredondaDecimais(0.1 + 0.2, 2), 0.3);
    // every number of places gives what the extended-precision power of ten gives
    for (int d = 0; d <= 20; ++d)
        for (double v : {1.0 / 3.0, -2.718281828459045, 12345.678905, 0.5, 1e6 + 0.125}) {
            const long double p = std::pow(10.0L, d);
            // The integer part is set aside first so that only the fraction is scaled. Multiplying
            // the whole value would spend precision on digits that do not change.
            const long double inteira = std::trunc(static_cast<long double>(v));
            // The product is narrowed to double before it is rounded. That order decides which
            // side of a half a borderline value lands on, so changing it can change the last
            // digit.
            const double m = static_cast<double>(((static_cast<long double>(v) - inteira) + 1e-11L) * p);
            // The comparison is exact, without the tolerance of EXPECT_DOUBLE_EQ, so a rewrite of
            // the function has to reach the identical double for every combination in the loops.
            EXPECT_EQ(ArredondaDecimais(v, d), static_cast<double>(inteira + std::nearbyint(m) / p))
                << v << " / " << d;
            // Truncation takes the same route but without the addend.
            EXPECT_EQ(TruncaDecimais(v, d),
                      static_cast<double>(
                          inteira +
                          std::trunc(static_cast<double>((static_cast<long double>(v) - inteira) * p)) / p))
                << v << " / " << d;
        }
}

TEST(Funcoes, TruncationTowardZero) {
    EXPECT_DOUBLE_EQ(TruncaDecimais(2.349, 2), 2.34);
    EXPECT_DOUBLE_EQ(TruncaDecimais(-2.349, 2), -2.34);
    EXPECT_DOUBLE_EQ(TruncaDecimais(5.0, 3), 5.0);
    EXPECT_DOUBLE_EQ(TruncaDecimais(0.999, 0), 0);
}

TEST(Funcoes, TextToIntegers) {
    // The fallback value applies to an empty text only. A single blank still raises an error, even
    // though a fallback is passed in the loop below.
    EXPECT_EQ(TextoParaInteiro("", 7), 7);
    EXPECT_EQ(TextoParaInteiro(""), 0);
    EXPECT_EQ(TextoParaInteiro("42"), 42);
    EXPECT_EQ(TextoParaInteiro(" -42"), -42);
    // A dollar sign introduces hexadecimal: 1F is 1 * 16 + 15 = 31.
    EXPECT_EQ(TextoParaInteiro("$1F"), 31);
    EXPECT_EQ(TextoParaInteiro("-2147483648"), std::numeric_limits<int>::min());
    // A leading blank is tolerated, a trailing one is not, and 2147483648 is one above the largest
    // 32-bit integer.
    for (const char* ruim : {"12a", " ", "4 2", "42 ", "2147483648", "1,5"})
        EXPECT_THROW(TextoParaInteiro(ruim, 1), EConvertError) << ruim;
    EXPECT_EQ(TextoParaInt64(""), 0);
    EXPECT_EQ(TextoParaInt64("9000000000"), 9000000000LL);
    EXPECT_THROW(TextoParaInt64("9x"), EConvertError);
}

TEST(Funcoes, IsoDates) {
    EXPECT_EQ(TextoISOParaDataHora("2024-03-05"), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
    EXPECT_EQ(TextoISOParaDataHora("2024-03-05 14:07:09"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // The fraction of a second and the Z are dropped, and the hour is not shifted to another time
    // zone.
    EXPECT_EQ(TextoISOParaDataHora("2024-03-05T14:07:09.123Z"),
              QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    // An empty or blank text means "no date" and gives an invalid QDateTime, so callers must check
    // isValid. Malformed text raises an error instead.
    EXPECT_FALSE(TextoISOParaDataHora("").isValid());
    EXPECT_FALSE(TextoISOParaDataHora("   ").isValid());
    for (const char* ruim :
         {"2024-0a-05", "2023-02-29", "2024-13-01", "2024-03-05 25:00:00", "2024-3-5", "0000-01-01"})
        EXPECT_THROW(TextoISOParaDataHora(ruim), EConvertError) << ruim;
}

TEST(Funcoes, ExtractsFieldsOfBarcodeMasks) {
    // Mask and code are read side by side. Capital letters mark whole digits and small ones
    // decimals: VVVvv covers 01050 in the code, which becomes 010.50.
    EXPECT_EQ(ExtraiCampoMascara("BBRRRRVVVvvD", "020123010507", TEnumCampoMascara::V), "010.50");
    EXPECT_EQ(ExtraiCampoMascara("BBRRRRVVVvvD", "020123010507", TEnumCampoMascara::R), "0123");
    EXPECT_EQ(ExtraiCampoMascara("BBRRRRVVVvvD", "020123010507", TEnumCampoMascara::D), "7");
    EXPECT_EQ(ExtraiCampoMascara("bbRRRR", "020123", TEnumCampoMascara::B), ".02"); // every place a decimal
    EXPECT_EQ(ExtraiCampoMascara("VVBV", "1234", TEnumCampoMascara::V), "");        // not contiguous
    EXPECT_EQ(ExtraiCampoMascara("BBRR", "1234", TEnumCampoMascara::Q), "");        // not in the mask
    EXPECT_EQ(ExtraiCampoMascara("QQ QQ", "12345", TEnumCampoMascara::Q), "12345"); // blanks inside the run
    EXPECT_EQ(ExtraiCampoMascara("BBQQQ", "123", TEnumCampoMascara::Q), "3");       // a short code
}

TEST(Funcoes, GtinCheckDigits) {
    // The check digit weighs the other digits 3 and 1 alternately from the right. For 96385074
    // that gives 21 + 0 + 15 + 8 + 9 + 6 + 27 = 86, and 4 completes it to 90. The computed digit
    // is handed back even when the code carries another one, so a caller can show the right value.
    struct Caso {
        const char* codigo;
        bool valido;
        const char* digito;
    } casos[] = {
        {"7891234567895", true, "5"}, {"96385074", true, "4"},       {"7891234567890", false, "5"},
        {" 96385074 ", true, "4"},    {"12345678901231", true, "1"}, {"0000000000000", true, "0"},
    };
    for (const Caso& c : casos) {
        QString d = "x";
        EXPECT_EQ(DigitoGTIN(c.codigo, d), c.valido) << c.codigo;
        EXPECT_EQ(d, c.digito) << c.codigo;
    }
    // With a length that is not accepted, the output argument stays untouched, so a false result
    // does not mean that a digit was computed.
    for (const char* curto : {"1234567", "123456789012345678"}) {
        QString d = "intacto";
        EXPECT_FALSE(DigitoGTIN(curto, d));
        EXPECT_EQ(d, "intacto");
    }
}

TEST(Funcoes, CstAndCsosn) {
    // With reverso 0 a two-digit code is turned into a three-digit one; 1 and 2 go the other way,
    // and 3 changes nothing. The two flags settle codes with several counterparts: 40 may become
    // 103, 300 or 102. The way back loses that distinction, since 103 and 300 both give 040. Codes
    // without an entry are returned unchanged.
    struct Caso {
        const char* codigo;
        int reverso;
        bool alternaST, primeiro;
        const char* esperado;
    } casos[] = {
        {"00", 0, false, true, "101"},   {"20", 0, false, false, "102"},    {"10", 0, false, true, "201"},
        {"70", 0, false, false, "202"},  {"30", 0, true, true, "103"},      {"30", 0, false, true, "101"},
        {"40", 0, true, false, "103"},   {"40", 0, true, true, "300"},      {"40", 0, false, false, "102"},
        {"41", 0, false, false, "400"},  {"51", 0, true, true, "400"},      {"60", 0, false, false, "500"},
        {"90", 0, false, false, "900"},  {"99", 0, false, false, "99"},     {"101", 1, false, false, "000"},
        {"202", 2, false, false, "010"}, {"203", 1, false, false, "030"},   {"103", 1, false, false, "040"},
        {"300", 1, false, false, "040"}, {"400", 1, false, false, "041"},   {"500", 2, false, false, "060"},
        {"900", 1, false, false, "090"}, {"00", 1, false, false, "00"},     {"abc", 1, false, false, "abc"},
        {"101", 3, false, false, "101"}, {"1010", 1, false, false, "1010"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ConverteCSTCSOSN(c.codigo, std::uint8_t(c.reverso), c.alternaST, c.primeiro), c.esperado)
            << c.codigo << " reverso " << c.reverso;
}

TEST(Funcoes, VariantKeyLists) {
    QVariant lista;
    // Every item is trimmed and wrapped in a list of its own, the same shape that a key of several
    // values such as 001 and 42 needs. A trailing separator adds no empty item.
    StringToVariant("A; B;C", ";", lista);
    EXPECT_EQ(lista.toList(), (QVariantList{QVariantList{"A"}, QVariantList{"B"}, QVariantList{"C"}}));
    StringToVariant("X;", ";", lista);
    EXPECT_EQ(lista.toList(), (QVariantList{QVariantList{"X"}}));
    // The output is reset as well: the X left by the previous call must not survive an empty text.
    StringToVariant("", ";", lista);
    EXPECT_FALSE(lista.isValid());
    // Appending to an invalid variant starts a new list, and the result is the index of the added
    // entry.
    EXPECT_EQ(AdicionaAoVariantArray(lista, {"001", 42}), 0);
    EXPECT_EQ(AdicionaAoVariantArray(lista, {"002"}), 1);
    EXPECT_EQ(lista.toList().at(0).toList(), (QVariantList{"001", 42}));
}

TEST(Funcoes, FoldersOfTheProgram) {
    PastasTeste pastas;
    EXPECT_EQ(PastaExecutavel(), pastas.exe);
    EXPECT_EQ(PastaDaAplicacao("Logs"), pastas.exe + "Logs/");
    EXPECT_EQ(PastaDaAplicacao("\\Relatorios\\\\Vendas\\"), pastas.exe + "Relatorios/Vendas/");
    EXPECT_EQ(IncluiBarra("C:\\REL\\"), "C:\\REL\\");
    EXPECT_EQ(IncluiBarra("/rel"), "/rel/");
    // An empty path must stay empty, because adding a slash would turn it into the root folder.
    EXPECT_EQ(IncluiBarra(""), "");
    // These literals are tied to the current version and have to be changed together with it.
    EXPECT_EQ(VersaoRelease(0, false), "r4");
    EXPECT_EQ(VersaoRelease(0, true), "4");
    EXPECT_EQ(VersaoBuild(), "build 503");

    const QString pasta = pastas.raiz.path() + "/lista";
    // This is a folder whose name ends in .ini. It is expected in the result because entries are
    // matched by name: folders and hidden files count, case is ignored, and the extension has to
    // match to its end.
    QDir().mkpath(pasta + "/pasta.ini");
    for (const char* n : {"a.ini", "B.INI", ".oculto.ini", "c.ini.bak", "d.inix", "semext"})
        PastasTeste::Grava(pasta + "/" + n, "x");
    QStringList achados = ListaArquivos(pasta, "ini");
    // The order of the listing is not part of what is checked, so it is sorted before the
    // comparison.
    achados.sort();
    EXPECT_EQ(achados, (QStringList{".oculto.ini", "B.INI", "a.ini", "pasta.ini"}));
    EXPECT_TRUE(ListaArquivos(pasta + "/falta", "ini").isEmpty());
}

using FuncoesNoServidor = DbTest;

TEST_F(FuncoesNoServidor, DayRangeIncludesTheWholeLastDay) {
    const QString clausula = ClausulaEntreDatas("D", QDate(2026, 12, 30), QDate(2026, 12, 31));
    EXPECT_EQ(clausula, "D BETWEEN TO_DATE('30/12/2026 00:00:00','DD/MM/YYYY HH24:MI:SS') AND "
                        "TO_DATE('31/12/2026 23:59:59','DD/MM/YYYY HH24:MI:SS')");
    Db.ExecSQL("CREATE TEMPORARY TABLE tst_datas (d timestamp)");
    // The first and last rows lie one second outside the range. A clause ending at midnight of the
    // 31st would also lose the two rows later that day.
    Db.ExecSQL("INSERT INTO tst_datas VALUES ('2026-12-29 23:59:59'), ('2026-12-30 00:00:00'), "
               "('2026-12-31 23:00:00'), ('2026-12-31 23:59:59'), ('2027-01-01 00:00:00')");
    auto r = Db.ExecuteNamed("SELECT d FROM tst_datas WHERE " + clausula + " ORDER BY d");
    ASSERT_EQ(r->Rows(), 3);
    EXPECT_EQ(r->Value(1, 0).toDateTime(), QDateTime(QDate(2026, 12, 31), QTime(23, 0)));
}

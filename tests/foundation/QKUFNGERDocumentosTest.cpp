/*
 * Checks the Brazilian document validators and the check-digit helpers, mostly with tables of
 * cases. ValidaCPF, ValidaCNPJ and ValidaInscricaoEstadual answer with a message, empty when the
 * value is accepted, and its full text is compared. The digit helpers return one character, and
 * ValidaPlaca a plain yes or no.
 */
#include "foundation/NVUFNGERDocumentos.h"
#include "foundation/QKUFNGERDocumentos.h"

#include <gtest/gtest.h>

namespace {
const QString CpfInvalido = QStringLiteral("CPF inválido! Aceitar com erro?");
const QString CnpjInvalido = QStringLiteral("CNPJ inválido! Aceitar com erro?");
} // namespace

// For 12345678909 the weights 10 to 2 sum to 210, remainder 1, giving 0; then the weights 11 to 2
// sum to 255, remainder 2, giving 9. A blank text is accepted.
TEST(Documentos, CPF) {
    struct Caso {
        const char* cpf;
        QString esperado;
    };
    const Caso casos[] = {
        {"12345678909", ""},
        {"11144477735", ""},
        {"12345678908", CpfInvalido},
        {"12345678919", CpfInvalido}, // first check digit wrong
        {"", ""},
        {"   ", ""},
        {"11111111111", ""},           // repeated digits are not refused
        {" 11144477735", CpfInvalido}, // positions are read from the untrimmed text
        {"111.444.777-35", CpfInvalido},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidaCPF(QString::fromUtf8(c.cpf)), c.esperado) << c.cpf;
}

TEST(Documentos, CNPJ) {
    struct Caso {
        const char* cnpj;
        QString esperado;
    };
    const Caso casos[] = {
        {"11222333000181", ""},
        {"11222333000182", CnpjInvalido},
        {"11222333000191", CnpjInvalido},
        {"11222333000181 ", CnpjInvalido}, // 15 characters
        {"1122233300018", CnpjInvalido},
        {"", ""},
        {"  ", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ValidaCNPJ(QString::fromUtf8(c.cnpj)), c.esperado) << c.cnpj;
}

TEST(Documentos, InscricaoEstadualGoesThroughTheStateRules) {
    EXPECT_EQ(ValidaInscricaoEstadual("0623079040081", "MG"), "");
    EXPECT_EQ(ValidaInscricaoEstadual("130000019", "MT"), ""); // padded to the state's length
    EXPECT_EQ(ValidaInscricaoEstadual("0623079040082", "MG"), "Inscrição Estadual inválida para MG.");
    EXPECT_EQ(ValidaInscricaoEstadual("", "SP"), "Inscrição Estadual não informada.");
}

TEST(Documentos, CheckDigits) {
    EXPECT_EQ(DigitoModulo11(0), "0");
    EXPECT_EQ(DigitoModulo11(1), "9");
    // 3x2 + 3x3 + 5x4 + 1x5 + 6x6 + 2x7 = 90, remainder 2, 11 - 2.
    EXPECT_EQ(DigitoModulo11(261533), "9");
    EXPECT_EQ(DigitoModulo11(12), "4"); // 1x3 + 2x2 = 7, 11 - 7
    EXPECT_EQ(DigitoModulo11(4294967295u).size(), 1);

    EXPECT_EQ(DigitoModulo10("7"), "5");
    EXPECT_EQ(DigitoModulo10("261533"), "4");
    EXPECT_EQ(DigitoModulo10(" 261533 "), "4");
    EXPECT_EQ(DigitoModulo10("19"), "0"); // 9x2 = 18 reduced to 9, plus 1: sum 10
    // Empty or non-digit text also gives 0, which is a real digit for 19, so a caller cannot tell
    // the two apart.
    EXPECT_EQ(DigitoModulo10(""), "0");
    EXPECT_EQ(DigitoModulo10("12A"), "0");

    EXPECT_EQ(DigitoModulo11Base9("261533", false), "9");
    EXPECT_EQ(DigitoModulo11Base9("6", true), "1"); // 6 x 2 = 12, remainder 1
    // With false the digit is 11 - 1 = 10, which does not fit one character and becomes 0.
    EXPECT_EQ(DigitoModulo11Base9("6", false), "0");
    EXPECT_EQ(DigitoModulo11Base9("0", true), "1"); // remainder 0
    // the ninth digit from the right is weighted 2 again: sum 2, not 10
    EXPECT_EQ(DigitoModulo11Base9("100000000", false), "9");
    EXPECT_EQ(DigitoModulo11Base9("1 2", false), "0");
}

TEST(Documentos, DigitTextsAndPlates) {
    EXPECT_TRUE(EhNumerico(""));
    EXPECT_TRUE(EhNumerico("0123456789"));
    EXPECT_FALSE(EhNumerico("12 3"));
    EXPECT_FALSE(EhNumerico("-1"));
    EXPECT_TRUE(ApenasDigitos(""));
    EXPECT_FALSE(ApenasDigitos("１２")); // full-width digits are not "0" to "9"
    EXPECT_TRUE(ApenasDigitos(QString(300, QLatin1Char('7'))));
    // Wrong only in its 300th character, so the check has to reach the end.
    EXPECT_FALSE(ApenasDigitos(QString(299, QLatin1Char('7')) + QLatin1Char('x')));

    struct Caso {
        const char* placa;
        bool valida;
    };
    // Three unaccented letters of either case, a digit, a letter or digit, then two digits; an
    // extra character after the seventh does not refuse the plate.
    const Caso casos[] = {{"abc1234", true},  {"ABC1D23", true},  {"ABC1234X", true},
                          {"ABC12", false},   {"ABCD123", false}, {"AB1C234", false},
                          {"ABC12D3", false}, {"ÇBC1234", false}, {"", false}};
    for (const Caso& c : casos)
        EXPECT_EQ(ValidaPlaca(QString::fromUtf8(c.placa)), c.valida) << c.placa;
}

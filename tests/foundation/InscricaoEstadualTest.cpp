/*
 * Runs VerificaInscricaoEstadual over valid and broken state registration numbers and compares the
 * message it returns, where an empty text means accepted. The first table pairs valid numbers with
 * a copy whose last digit is altered, the second covers forms peculiar to some states, and the
 * last test fixes the wording for each kind of refusal and the effect of the options.
 */
#include "foundation/InscricaoEstadual.h"

#include <gtest/gtest.h>

namespace {
// The same number with its last digit changed: the state's check must refuse it.
QString UltimoDigitoTrocado(QString numero) {
    // The argument is a copy, so the caller's number stays intact. It must not be empty, or the
    // index would be -1.
    QChar& c = numero[numero.size() - 1];
    // A 9 wraps round to 0, so 99999993 becomes 99999994 and 240000019 would become 240000010.
    // Length and character set stay the same, which leaves the check digit as the reason for the
    // refusal.
    c = QChar('0' + (c.digitValue() + 1) % 10);
    return numero;
}
} // namespace

TEST(InscricaoEstadual, OneValidAndOneInvalidNumberPerState) {
    struct Caso {
        const char* uf;
        const char* valida;
    };
    // A state appears more than once when it has several forms: BA with 8 and 9 digits, PE with 9
    // and 14, RN with 9 and 10, RO with 14 and 9, TO with 11 and 9.
    const Caso casos[] = {
        {"AC", "0100482300112"}, {"AL", "240000048"},      {"AP", "030123459"},     {"AM", "041458710"},
        {"BA", "12345663"},      {"BA", "61234557"},       {"BA", "100000306"},     {"CE", "060000015"},
        {"DF", "0730000100109"}, {"ES", "999999990"},      {"GO", "109876547"},     {"MA", "120000385"},
        {"MT", "00130000019"},   {"MS", "283123451"},      {"MG", "0623079040081"}, {"PA", "159999995"},
        {"PB", "060000015"},     {"PR", "1234567850"},     {"PE", "032141840"},     {"PE", "18100100000049"},
        {"PI", "012345679"},     {"RJ", "99999993"},       {"RN", "200400401"},     {"RN", "2000400400"},
        {"RS", "2243658792"},    {"RO", "00000000625213"}, {"RO", "101625213"},     {"RR", "240066281"},
        {"SC", "251040852"},     {"SP", "110042490114"},   {"SE", "271234563"},     {"TO", "29010227836"},
        {"TO", "290227836"},
    };
    for (const Caso& c : casos) {
        const QString uf = QString::fromLatin1(c.uf);
        const QString numero = QString::fromLatin1(c.valida);
        EXPECT_EQ(VerificaInscricaoEstadual(numero, uf), "") << c.uf << " " << c.valida;
        // The whole message is compared, so a refusal for length or characters would not pass as a
        // check digit failure.
        EXPECT_EQ(VerificaInscricaoEstadual(UltimoDigitoTrocado(numero), uf),
                  QStringLiteral("Inscrição Estadual inválida para ") + uf + ".")
            << c.uf << " " << c.valida;
    }
}

TEST(InscricaoEstadual, StateSpecificForms) {
    struct Caso {
        const char* uf;
        const char* numero;
        bool valida;
    };
    // Dots, dashes, slashes and outer spaces are dropped before the check, and the state may be in
    // lower case. In the two accepted rural numbers the last three digits differ, 002 and 009,
    // while changing the ninth digit from 3 to 4 is refused.
    const Caso casos[] = {
        {"SP", "P011004243002", true}, // rural producer: only the ninth digit is checked
        {"SP", "P-01100424.3/009", true},
        {"SP", "P011004244002", false},
        {"SP", "110.042.490.114", true},
        {"AC", "01.004.823/001-12", true},
        {"MG", "062.307.904/0081", true},
        {"MG", "0623079000306", true}, // first check digit 0: the digit sum is a multiple of 10
        {"AL", "250000048", false},    // must begin with 24
        {"RR", "250066281", false},    // must begin with 24
        {"TO", "29040227836", false},  // company kind 04 does not exist
        {"TO", "29990227836", true},
        {"GO", "101031050", true}, // remainder 1 in the older range: 0 or 1
        {"GO", "101031051", true},
        {"GO", "119876541", false},
        {"MT", "130000019", true}, // padded with zeros to eleven digits
        {"PE", "0321418-40", true},
        {"ba", " 123456-63 ", true},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(
            VerificaInscricaoEstadual(QString::fromLatin1(c.numero), QString::fromLatin1(c.uf)).isEmpty(),
            c.valida)
            << c.uf << " " << c.numero;
}

TEST(InscricaoEstadual, MessagesAndOptions) {
    EXPECT_EQ(VerificaInscricaoEstadual("ISENTO", "SP"), "");
    EXPECT_EQ(VerificaInscricaoEstadual(" isento ", "RJ"), "");
    EXPECT_EQ(VerificaInscricaoEstadual("", "SP"), "Inscrição Estadual não informada.");
    // Nothing is left once the separators are removed, so this counts as empty, which PermiteVazio
    // accepts.
    EXPECT_EQ(VerificaInscricaoEstadual(" .- ", "SP", {.PermiteVazio = true}), "");
    EXPECT_EQ(VerificaInscricaoEstadual("99999993", "XX"), "UF inválida: XX");
    EXPECT_EQ(VerificaInscricaoEstadual("99999993", ""), "UF da Inscrição Estadual não informada.");
    EXPECT_EQ(VerificaInscricaoEstadual("9999A993", "RJ"), "Inscrição Estadual com caracteres inválidos.");
    // The P prefix belongs to SP alone among the states tried; for MG it is just an invalid
    // character.
    EXPECT_EQ(VerificaInscricaoEstadual("P011004243002", "MG"),
              "Inscrição Estadual com caracteres inválidos.");
    EXPECT_EQ(VerificaInscricaoEstadual("999999930", "RJ"),
              "Quantidade de dígitos inválida na Inscrição Estadual para RJ.");
    // The other table accepts this same number because it is padded by default. With
    // AjustarTamanho off, nine digits stay nine and the length is refused.
    EXPECT_EQ(VerificaInscricaoEstadual("130000019", "MT", {.AjustarTamanho = false}),
              "Quantidade de dígitos inválida na Inscrição Estadual para MT.");
    EXPECT_EQ(VerificaInscricaoEstadual("000000000", "SC"), "Inscrição Estadual inválida para SC.");
    // The answer is the invalid-number message and not the digit-count one, because the default
    // adjustment applies to short numbers.
    EXPECT_EQ(VerificaInscricaoEstadual("0", "ES"), "Inscrição Estadual inválida para ES.");
}

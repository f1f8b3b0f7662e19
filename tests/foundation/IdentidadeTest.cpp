/*
 * Checks the MD5 digest, the Windows-1252 conversion and the program's version texts against fixed
 * results. The digest works on Windows-1252 bytes, so an accented letter must count as one byte
 * for the hashes to match.
 */
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUVersao.h"
#include "platform/CodePage.h"

#include <gtest/gtest.h>

TEST(MD5, RFC1321VectorsAndWindows1252Bytes) {
    struct Case {
        const char* texto;
        const char* hexa;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MD5Hexa(QString::fromUtf8(c.texto)), QString::fromLatin1(c.hexa)) << c.texto;
    // "ç" is digested as the single byte 0xE7
    EXPECT_EQ(MD5Hexa(QString::fromUtf8("ç")), MD5Hexa(QString(QChar(0xE7))));
    // Latin-1 reads these two bytes as two characters, which are also the UTF-8 bytes of "ç".
    // Equal digests here would mean that the text was hashed as UTF-8.
    EXPECT_NE(MD5Hexa(QString::fromUtf8("ç")), MD5Hexa(QString::fromLatin1("\xC3\xA7")));
    EXPECT_EQ(ToWin1252(QString::fromUtf8("ç€")), QByteArray("\xE7\x80"));
    // 0x80 and 0x96 are the euro sign and the en dash in Windows-1252 but control codes in
    // Latin-1, so a plain Latin-1 conversion would fail here.
    EXPECT_EQ(FromWin1252(QByteArray("\xE7\x80\x96")), QString::fromUtf8("ç€–"));
    EXPECT_FALSE(CabeEmWin1252(QString::fromUtf8("☺")));
}

TEST(Versao, TextsOfTheProgram) {
    EXPECT_EQ(TituloSistema, "Norvel Vantis Order");
    EXPECT_EQ(NomeModulo, "Order");
    EXPECT_EQ(NomeSistema, "NorvelVantisOrder");
    EXPECT_EQ(VersaoCompacta, "68");
    EXPECT_EQ(VersaoSistema(), "6.8-R4");
    // The first character is the major version and the rest the minor, with 0 filled in when
    // nothing follows: "7" gives 7.0, "68a" gives 6.8a.
    EXPECT_EQ(MontaVersaoSistema("7", 4), "7.0-R4");
    EXPECT_EQ(MontaVersaoSistema("68a", 4), "6.8a-R4");
    EXPECT_TRUE(EnderecoNotasVersao("68a").endsWith(
        "/wiki/index.php/Documento_de_Libera%C3%A7%C3%A3o_da_Vers%C3%A3o_6.8A"));
}

#include "platform/RtfText.h"

#include <gtest/gtest.h>

TEST(ReportRtf, PlainTextOfRtfDocuments) {
    struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"texto simples {sem} \\rtf", "texto simples {sem} \\rtf"}, // not RTF: unchanged
        // a RichEdit document: tables of fonts and colours, generator, formatting, paragraphs
        {"{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat{\\fonttbl{\\f0\\fnil\\fcharset0 Calibri;}}\r\n"
         "{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
         "\\pard\\sa200\\sl276\\slmult1\\cf1\\b\\f0\\fs22\\lang1046 Aten\\'e7\\'e3o:\\cf0\\b0  cliente \\i "
         "especial\\i0\\par\r\n"
         "Entregar ap\\'f3s 14h\\tab port\\'e3o 2\\par\r\n}\r\n",
         "Atenção: cliente especial\nEntregar após 14h\tportão 2"},
        {"{\\rtf1 chaves \\{ e \\} e barra \\\\ e 50\\~%\\line fim}", "chaves { e } e barra \\ e 50 %\nfim"},
        // \uN with its replacement character, \ucN, code-page symbols and the Windows-1252 range
        {"{\\rtf1\\ansi \\u8364?5 \\uc2\\u8212\\'97\\'97x \\'80\\'93ok\\'94 \\bullet  item}",
         "€5 —x €“ok” • item"},
        {"{\\rtf1{\\*\\unknowndest ignorar}{\\pict\\wmetafile8 0a0b0c}vis\\'edvel\\par\\par}", "visível"},
        {"  {\\rtf1\\ansi\\ansicpg65001 a\\'c3\\'a9b}", "aéb"},
    };
    for (auto& c : cases)
        EXPECT_EQ(RtfToPlainText(QString::fromUtf8(c.rtf)), QString::fromUtf8(c.text)) << c.rtf;
    // raw bytes of a file: characters outside escapes are Windows-1252
    EXPECT_EQ(RtfToPlainText(QByteArray("{\\rtf1 S\xe3o Paulo \\'96 SP}")),
              QString::fromUtf8("São Paulo – SP"));
}

// What the screens write into rich-text columns reads back as the text typed.
TEST(ReportRtf, PlainTextWrittenAsRtfReadsBack) {
    const QString textos[] = {
        QString::fromUtf8("Imóvel da Rua das Acácias, 120.\nChaves {com} o zelador \\ portão 2\tfundos"),
        QString::fromUtf8("Preço em € — “ok”; Ω fora da página de código"), QStringLiteral("linha\r\noutra")};
    for (const QString& t : textos) {
        const QString rtf = PlainTextToRtf(t);
        EXPECT_TRUE(IsRtf(rtf));
        QString esperado = t;
        esperado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(RtfToPlainText(rtf), esperado) << rtf.toStdString();
    }
    EXPECT_EQ(PlainTextToRtf(QString()), QString());
}

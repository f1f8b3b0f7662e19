// What the scanner types into the separation's scan field, read without the screen: the product
// counts and their quantities, the commands, the document keys by position and the entry masks.

#include "fulfilment/NVUSeparacaoEntrada.h"
#include "platform/EditMask.h"

#include <gtest/gtest.h>

namespace {

struct CasoContagem {
    const char* texto;
    bool contagemVisivel;
    int quantidade;
    const char* codigo;
    bool falta;
};

TEST(SeparacaoEntrada, QuantityAndCodeOfACount) {
    const CasoContagem casos[] = {
        {"3XACR-BR-18", true, 3, "ACR-BR-18", false},
        {"F2XACR-BR-18", true, -2, "ACR-BR-18", true},  // missing goods, with the counts shown
        {"F2XACR-BR-18", false, 0, "ACR-BR-18", false}, // without them "F2" is no number
        {"f2xROLO-23", true, -2, "ROLO-23", true},      // either case
        {"-1XROLO-23", true, -1, "ROLO-23", false},
        {"0XROLO-23", true, 0, "ROLO-23", false},
        {"12x7891234567895", false, 12, "7891234567895", false},
        {"4*PINCEL-2", false, 4, "PINCEL-2", false},
        {"2X3*X", false, 2, "3*X", false}, // the first "X" separates
        {"2*3x", false, 0, "", false},     // "x" before "*": "2*3" is no number
        {"AXROLO-23", false, 0, "ROLO-23", false},
        {"ROLO-23", true, 1, "ROLO-23", false},   // no separator: one unit
        {"FROLO-23", true, 1, "FROLO-23", false}, // a code that begins with "F" is no missing entry
        {"7891234567895", false, 1, "7891234567895", false},
    };
    for (const CasoContagem& c : casos) {
        SCOPED_TRACE(c.texto);
        const TContagemLida r = LeContagem(QString::fromUtf8(c.texto), c.contagemVisivel);
        EXPECT_EQ(r.Quantidade, c.quantidade);
        EXPECT_EQ(r.Codigo, QString::fromUtf8(c.codigo));
        EXPECT_EQ(r.Falta, c.falta);
    }
}

TEST(SeparacaoEntrada, Commands) {
    const struct {
        const char* texto;
        bool imprime;
        TComandoSeparacao comando;
    } casos[] = {
        {"C", false, TComandoSeparacao::Salva},
        {"A", false, TComandoSeparacao::Cancela},
        {"R", false, TComandoSeparacao::Reconta},
        {"D", false, TComandoSeparacao::Nada},
        {"I", true, TComandoSeparacao::Imprime},
        {"I", false, TComandoSeparacao::Produto}, // without label printing "I" is a product code
        {"U0000000010", false, TComandoSeparacao::Identificacao},
        {"U", false, TComandoSeparacao::Identificacao},
        {"CX", false, TComandoSeparacao::Produto},
        {"3XROLO-23", false, TComandoSeparacao::Produto},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(LeComando(QString::fromUtf8(c.texto), c.imprime), c.comando);
    }
}

TEST(SeparacaoEntrada, DocumentKeysArePositional) {
    const TChaveNota n = LeChaveNota(QStringLiteral("0011 000   301"));
    EXPECT_EQ(n.Filial, QStringLiteral("001"));
    EXPECT_EQ(n.Serie, QStringLiteral("1 "));
    EXPECT_EQ(n.Ecf, QStringLiteral("000"));
    EXPECT_EQ(n.Numero, QStringLiteral("   301"));
    const TChavePedido p = LeChavePedido(QStringLiteral("  001O1234    "));
    EXPECT_EQ(p.Filial, QStringLiteral("001"));
    EXPECT_EQ(p.Tipo, QStringLiteral("O"));
    EXPECT_EQ(p.Numero, QStringLiteral("1234"));
    const TChaveReposicao r = LeChaveReposicao(QStringLiteral("001401     "));
    EXPECT_EQ(r.Filial, QStringLiteral("001"));
    EXPECT_EQ(r.Numero, QStringLiteral("401     "));
}

// The entry masks as Qt's input masks ("N" is one of Qt's mask characters, so it is escaped), and the text
// the program reads back from what the field shows: the literals (the document's letter, blanks, "/" and "-")
// are left out.
TEST(SeparacaoEntrada, EntryMasksLeaveTheLiteralsOut) {
    const struct {
        TDocumentoSeparacao documento;
        const char* qt;
        const char* exibido;
        const char* texto;
    } casos[] = {
        {TDocumentoSeparacao::Nota, "\\Nxxx xx/000-000000;_", "N001 1_/000-301___", "0011 000301   "},
        {TDocumentoSeparacao::Pedido, "Pxxx x/00000000;_", "P001 O/1234____", "001O1234    "},
        {TDocumentoSeparacao::Reposicao, "Rxxx 00000000;_", "R001 401_____", "001401     "},
    };
    for (const auto& c : casos) {
        const TEditMask m(MascaraDocumento(c.documento));
        SCOPED_TRACE(MascaraDocumento(c.documento).toStdString());
        EXPECT_FALSE(m.SavesLiterals());
        EXPECT_EQ(m.QtInputMask(), QString::fromUtf8(c.qt));
        EXPECT_EQ(m.Text(QString::fromUtf8(c.exibido)), QString::fromUtf8(c.texto));
    }
    EXPECT_EQ(LetraDocumento(TDocumentoSeparacao::Nota), QLatin1Char('N'));
    EXPECT_EQ(LetraDocumento(TDocumentoSeparacao::Pedido), QLatin1Char('P'));
    EXPECT_EQ(LetraDocumento(TDocumentoSeparacao::Reposicao), QLatin1Char('T'));
}

TEST(SeparacaoEntrada, TheOrdersTextFileStaysInItsFolder) {
    const QString semControle; // a price table without a control code
    const struct {
        const char *patped, *codctr, *numero, *esperado;
    } casos[] = {
        {"/srv/pedidos/lista.txt", nullptr, "00000301", "/srv/pedidos/00000301.txt"},
        {"\\srv\\pedidos\\", "07", "00000301", "/srv/pedidos/UNIDAD07/00000301.txt"},
        {"C:\\NORVEL\\PEDIDOS\\", nullptr, "00000301", ""}, // no folder of this machine
        {"", nullptr, "00000301", ""},
        {"/srv/pedidos/", "../x", "00000301", ""},
        {"/srv/pedidos/", nullptr, "../00000301", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CaminhoArquivoPedido(QLatin1String(c.patped),
                                       c.codctr ? QLatin1String(c.codctr) : semControle,
                                       QLatin1String(c.numero)),
                  QLatin1String(c.esperado))
            << c.patped;
}

TEST(EditMask, NotationOfTheScreens) {
    // literals saved, upper case from ">" on, "\" escapes, "L" letter, "0" required digit
    const TEditMask m(QStringLiteral(">LL\\-0000;1;*"));
    EXPECT_TRUE(m.SavesLiterals());
    EXPECT_EQ(m.QtInputMask(), QStringLiteral(">AA-9999;*"));
    EXPECT_EQ(m.Text(QStringLiteral("AB-12**")), QStringLiteral("AB-12  "));
    // a location kept without its literals, shown through the mask
    const TEditMask local(QStringLiteral("LL-99-99;0;_"));
    EXPECT_EQ(local.Format(QStringLiteral("CA0102")), QStringLiteral("CA-01-02"));
    EXPECT_EQ(local.Format(QStringLiteral("CA01")), QStringLiteral("CA-01"));
    EXPECT_EQ(m.Format(QStringLiteral("AB-12")), QStringLiteral("AB-12"));
    EXPECT_TRUE(TEditMask(QString()).IsEmpty());
    EXPECT_EQ(TEditMask(QString()).Text(QStringLiteral("livre")), QStringLiteral("livre"));
}

} // namespace

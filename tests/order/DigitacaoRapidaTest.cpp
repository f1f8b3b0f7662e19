// The reference entry's rules without the screen: the quick-entry grammar, the barcode
// templates and the quantity a price label stands for; and the proration of a kit or tint
// line's amounts over its detail lines.

#include "order/NVUDetalheItens.h"
#include "order/NVUDigitacaoRapida.h"
#include "platform/Query.h"

#include <gtest/gtest.h>

namespace {

struct CasoDigitacao {
    const char* texto;
    bool ok;
    const char *quantidade, *valor, *desconto, *referencia;
};

TEST(DigitacaoRapida, InterpretaTextos) {
    const CasoDigitacao casos[] = {
        {"1234", true, "", "", "", "1234"},
        {"3*1234", true, "3", "", "", "1234"},
        {"2,5*AB-12", true, "2,5", "", "", "AB-12"},
        {"1.000*X", true, "1000", "", "", "X"},
        {"1.500*1234", true, "1500", "", "", "1234"},
        {"2*10,50$5%1234", true, "2", "10,50", "5", "1234"},
        {"4/1234", true, "", "4", "", "1234"},
        {"3*2*1234", true, "2", "", "", "1234"}, // a later operator of the same kind wins
        {"5**", true, "", "", "", "5"},          // "**" is no operator: the text ends as a reference
        {"A*1234", false, "A", "", "", "1234"},  // a letter in the quantity
        {"3*", false, "3", "", "", ""},          // no reference
        {"5**1234", false, "", "", "", ""},
        {"3 *1234", false, "", "", "", ""}, // a blank is left over
        {"2,*1234", false, "", "", "", ""}, // a separator without digits
        {"", false, "", "", "", ""},
        {"ÁGUA-1", true, "", "", "", "ÁGUA-1"}, // accented letters are code characters
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        TDigitacaoRapida r;
        const bool ok = InterpretaDigitacaoRapida(QString::fromUtf8(c.texto), r);
        EXPECT_EQ(ok, c.ok);
        if (!c.ok && QByteArray(c.quantidade).isEmpty()) continue;
        EXPECT_EQ(r.Quantidade, QString::fromUtf8(c.quantidade));
        EXPECT_EQ(r.Valor, QString::fromUtf8(c.valor));
        EXPECT_EQ(r.Desconto, QString::fromUtf8(c.desconto));
        EXPECT_EQ(r.Referencia, QString::fromUtf8(c.referencia));
    }
}

TEST(DigitacaoRapida, LeNumeroParaNoSeparadorSemDigitos) {
    int pos = 0;
    EXPECT_EQ(LeNumero(QStringLiteral("2,5*"), pos), QStringLiteral("2,5"));
    EXPECT_EQ(pos, 3);
    pos = 0;
    EXPECT_EQ(LeNumero(QStringLiteral("7,$"), pos), QString());
    pos = 0;
    EXPECT_EQ(LeNumero(QStringLiteral("*1"), pos), QString());
    EXPECT_EQ(pos, 0);
}

std::vector<TGabarito> Gabaritos() {
    return {{QStringLiteral("001"), QStringLiteral("B"), QStringLiteral("PESO"), 13, 13, 2,
             QStringLiteral("21RRRRRQQqqqD")},
            {QStringLiteral("001"), QStringLiteral("P"), QStringLiteral("PRECO"), 13, 13, 1,
             QStringLiteral("2RRRRRVVVVvvD")},
            {QStringLiteral("001"), QStringLiteral("E"), QStringLiteral("INTERNO"), 8, 10, 2,
             QStringLiteral("99RRRRR0")},
            {QStringLiteral("001"), QStringLiteral("E"), QStringLiteral("CAIXA"), 9, 9, 1,
             QStringLiteral("8RRRRRRR7")}};
}

TEST(Gabaritos, EscolhaPorTamanhoEPrefixo) {
    const auto g = Gabaritos();
    EXPECT_EQ(LocalizaGabarito(g, QStringLiteral("2100701015001")), 0); // "21" is also a "2": first wins
    EXPECT_EQ(LocalizaGabarito(g, QStringLiteral("2007010012342")), 1);
    EXPECT_EQ(LocalizaGabarito(g, QStringLiteral("991234567")), 2);
    EXPECT_EQ(LocalizaGabarito(g, QStringLiteral("200701001234")), -1);  // 12 characters: no template
    EXPECT_EQ(LocalizaGabarito(g, QStringLiteral("3007010012342")), -1); // no prefix fits
}

TEST(Gabaritos, DigitosVerificadores) {
    const auto g = Gabaritos();
    struct {
        size_t gabarito;
        const char* codigo;
        const char* erro; // start of the message; null when it passes
    } casos[] = {
        {1, "2007010012342", nullptr},
        {1, "2007010012345",
         "Código de barras digitado ou lido incorretamente. Dígito verificador não confere."
         "\r\n\r\nInformado: 5 / Calculado: 2"},
        {1, "200701001234X", "Dígito verificador inválido. Não é um número!"},
        {2, "", nullptr}, // "0": modulo 10, weights 2 and 1 from the right
        {3, "", nullptr}, // "7": modulo 11 of the number, weights 7 to 2 from the left
    };
    // the two other digits, computed as the rules say
    {
        // 9912345: from the right 5x2=10->1, 4, 3x2=6, 2, 1x2=2, 9, 9x2=18->9: 33 -> 7
        casos[3].codigo = "99123457";
        // 81234567 zero-padded to 12: 000081234567 x 7,6,5,4,3,2,7,6,5,4,3,2
        // = 0+0+0+0+24+2+14+18+20+20+18+14 = 130; 130 mod 11 = 9 -> 11 - 9 = 2
        casos[4].codigo = "812345672";
    }
    for (const auto& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString erro = ConfereDigitoGabarito(g[c.gabarito], QString::fromUtf8(c.codigo));
        if (c.erro)
            EXPECT_EQ(erro, QString::fromUtf8(c.erro));
        else
            EXPECT_TRUE(erro.isEmpty()) << erro.toStdString();
    }
}

TEST(Gabaritos, CamposDoCodigo) {
    const auto g = Gabaritos();
    TCampoGabarito preco = ExtraiCamposGabarito(g[1], QStringLiteral("2007010012342"));
    EXPECT_EQ(preco.Referencia, QStringLiteral("00701"));
    EXPECT_EQ(preco.Valor, QStringLiteral("0012.34"));
    EXPECT_TRUE(preco.Quantidade.isEmpty());
    TCampoGabarito peso = ExtraiCamposGabarito(g[0], QStringLiteral("2100701015001"));
    EXPECT_EQ(peso.Referencia, QStringLiteral("00701"));
    EXPECT_EQ(peso.Quantidade, QStringLiteral("01.500"));
    EXPECT_TRUE(TemOperador(QStringLiteral("3*2007010012342")));
    EXPECT_FALSE(TemOperador(QStringLiteral("2007010012342")));
}

TEST(Gabaritos, QuantidadePeloValorAlcancaOValor) {
    struct {
        double valor, preco, quantidade;
    } casos[] = {
        {12.34, 1.35, 9.1407},  // the first quotient already reaches the value
        {1000, 333.33, 3.0001}, // 3 x 333,33 = 999,99: one step more
        {10, 3, 3.3333},        {0, 3, 0}, {10, 0, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        const double q = QuantidadePeloValor(c.valor, c.preco);
        EXPECT_NEAR(q, c.quantidade, 1e-9);
        if (c.preco > 0 && c.valor > 0) {
            EXPECT_GE(std::round(c.preco * q * 100) / 100, c.valor - 1e-9);
        }
    }
}

// Detail lines of two items: item 1 with three components, item 2 with one.
struct Detalhes {
    TVirtualTable t;
    Detalhes() {
        for (const char* c : {"ITEPED", "QTDITE", "PRE_PRECOV", "VLRDES", "DESRAT", "VLRFRE", "VLRSEG",
                              "VLRTOT", "VLRUNI", "VLRITE", "VLRCUS", "VLRENT"})
            t.AddField(QString::fromLatin1(c), TFieldType::ftFloat);
        t.Open();
    }
    void linha(int item, double qtd, double preco) {
        t.Append();
        t.FieldByName("ITEPED")->SetAsInteger(item);
        t.FieldByName("QTDITE")->SetAsFloat(qtd);
        t.FieldByName("PRE_PRECOV")->SetAsFloat(preco);
        t.FieldByName("VLRTOT")->SetAsFloat(99);
        t.Post();
    }
    static void Igual(const std::vector<double>& a, const std::vector<double>& b) {
        ASSERT_EQ(a.size(), b.size());
        for (size_t i = 0; i < a.size(); ++i)
            EXPECT_NEAR(a[i], b[i], 1e-9) << "position " << i;
    }
    std::vector<double> coluna(const char* nome, int item) {
        std::vector<double> r;
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("ITEPED")->AsInteger() == item) r.push_back(t.FieldByName(nome)->AsFloat());
        return r;
    }
};

TEST(DetalheItens, RateioDistribuiEAcertaNaPrimeiraLinha) {
    Detalhes d;
    d.linha(1, 1, 10);
    d.linha(2, 1, 10);
    d.linha(1, 1, 10);
    d.linha(1, 1, 10);
    TValoresDetalhe item;
    item.VLRDES = 10;
    item.VLRCUS = 100;
    item.VLRENT = 33.3333;
    RateiaDetalhes(d.t, 1, item, 30);
    Detalhes::Igual(d.coluna("VLRDES", 1), {3.34, 3.33, 3.33});
    Detalhes::Igual(d.coluna("VLRTOT", 1), {33.34, 33.33, 33.33});
    // unit shares keep four places; the correction of the first is to two
    const auto uni = d.coluna("VLRUNI", 1);
    EXPECT_NEAR(uni[1], 11.1111, 1e-9);
    EXPECT_NEAR(uni[0], 11.1111, 1e-9);
    // derived values: VLRITE = VLRUNI - VLRDES / QTDITE, VLRCUS = VLRTOT
    EXPECT_NEAR(d.coluna("VLRITE", 1)[0], 11.1111 - 3.34, 1e-9);
    Detalhes::Igual(d.coluna("VLRCUS", 1), d.coluna("VLRTOT", 1));
    // the other item's line is not touched; the data set is unfiltered again
    Detalhes::Igual(d.coluna("VLRTOT", 2), {99});
    EXPECT_FALSE(d.t.Filtered());
}

TEST(DetalheItens, PesosDesiguaisEBaseZero) {
    Detalhes d;
    d.linha(1, 2, 15); // weight 30
    d.linha(1, 1, 10); // weight 10
    TValoresDetalhe item;
    item.VLRFRE = 8;
    item.VLRCUS = 80;
    RateiaDetalhes(d.t, 1, item, 40);
    Detalhes::Igual(d.coluna("VLRFRE", 1), {6, 2});
    Detalhes::Igual(d.coluna("VLRTOT", 1), {60, 20});

    // no weight at all: every line stays at zero
    RateiaDetalhes(d.t, 1, item, 0);
    Detalhes::Igual(d.coluna("VLRTOT", 1), {0, 0});
    Detalhes::Igual(d.coluna("VLRFRE", 1), {0, 0});
}

TEST(DetalheItens, QuantidadeZeroNaoDivide) {
    Detalhes d;
    d.linha(1, 0, 10);
    d.t.First();
    d.t.Edit();
    d.t.FieldByName("VLRUNI")->SetAsFloat(5);
    d.t.FieldByName("VLRDES")->SetAsFloat(1);
    CalculaValorDetalhe(d.t);
    d.t.Post();
    EXPECT_DOUBLE_EQ(d.t.FieldByName("VLRITE")->AsFloat(), 5);
    EXPECT_DOUBLE_EQ(d.t.FieldByName("VLRENT")->AsFloat(), 5);
}

} // namespace

// The calculations of the services of a document: ISS by situation, IRRF as discount, the discount
// shared over the service lines, the value, IOF, commission and limits of an additional service, and
// the text of a service order's task.

#include "order/NVURegrasServicos.h"

#include <gtest/gtest.h>

using namespace RegrasServicos;

TEST(RegrasServicos, ISSPorSituacao) {
    struct Caso {
        const char* situacao;
        double base, devido, retido;
    };
    // The base is 1000.00 less 10 % (100.00) less the deduction of 50.00 = 850.00, and 5 % of it
    // is 42.50. SITISS decides only where that amount goes: R and S put it in VLRISSRET, N in
    // VLRISS, and the other field has to be 0.
    for (const Caso& c :
         {Caso{"R", 850.00, 0, 42.50}, Caso{"S", 850.00, 0, 42.50}, Caso{"N", 850.00, 42.50, 0}}) {
        TISS l;
        l.SITISS = QString::fromLatin1(c.situacao);
        l.VLRITE = 1000.00;
        l.PERREDISS = 10;
        l.VLRDEDISS = 50.00;
        l.PERISS = 5;
        CalculaISS(l);
        EXPECT_DOUBLE_EQ(l.BASISS, c.base) << c.situacao;
        EXPECT_DOUBLE_EQ(l.VLRISS, c.devido) << c.situacao;
        EXPECT_DOUBLE_EQ(l.VLRISSRET, c.retido) << c.situacao;
    }
    // With situation I, CalculaISS clears its inputs as well as its results: the percentages and
    // the deduction come back as 0, so a caller that still needs them has to read them before the
    // call.
    TISS isento;
    isento.SITISS = QStringLiteral("I");
    isento.VLRITE = 1000.00;
    isento.PERREDISS = 10;
    isento.PERDEDISS = 3;
    isento.VLRDEDISS = 50.00;
    isento.PERISS = 5;
    CalculaISS(isento);
    for (double v : {isento.PERREDISS, isento.PERDEDISS, isento.VLRDEDISS, isento.BASISS, isento.PERISS,
                     isento.VLRISS, isento.VLRISSRET})
        EXPECT_EQ(v, 0);
}

TEST(RegrasServicos, IRRFTomaOLugarDoAnteriorNoDesconto) {
    EXPECT_DOUBLE_EQ(CalculaIRRF(1.5, 1000.00), 15.00);
    // 333.33 x 1.5 % is 4.99995, so this holds only when the result is rounded to cents.
    EXPECT_DOUBLE_EQ(CalculaIRRF(1.5, 333.33), 5.00);
    // a share of 40.00 that held an IRRF of 10.00 now holds the new 15.00
    EXPECT_DOUBLE_EQ(DescontoComIRRF(40.00, 10.00, 15.00), 45.00);
    EXPECT_DOUBLE_EQ(Soma({0.1, 0.2, 11.00, 15.00}), 26.30);
}

TEST(RegrasServicos, DescontoRepartidoPelasLinhasDeServico) {
    // The values are quantity, unit price, ISEICM, service flag and cancelled flag. A product line
    // takes no share but keeps its place with a 0, so the result can be read by the index of the
    // input line.
    const TLinhaRateio produto{2, 50.00, 0, false, false};
    struct Caso {
        const char* nome;
        std::vector<TLinhaRateio> linhas;
        double desconto;
        std::vector<double> partes;
    };
    // Each share is rounded to cents and the first service line absorbs the difference. 100.00
    // over three equal lines gives 33.33 x 3 = 99.99, so it gets 33.34; 200.00 gives 66.67 x 3 =
    // 200.01, so it gets 66.66. In the ISEICM case the weights are 200 and 100, hence 60.00 and
    // 30.00 of 90.00.
    const std::vector<Caso> casos = {
        {"proporcional", {{1, 300.00, 0, true, false}, {1, 100.00, 0, true, false}}, 100.00, {75.00, 25.00}},
        {"ISEICM sai do peso da linha e do total",
         {{1, 300.00, 100.00, true, false}, {1, 100.00, 0, true, false}},
         90.00,
         {60.00, 30.00}},
        {"centavo que sobra vai para a primeira linha de serviço",
         {produto, {1, 100.00, 0, true, false}, {1, 100.00, 0, true, false}, {1, 100.00, 0, true, false}},
         100.00,
         {0, 33.34, 33.33, 33.33}},
        {"centavo que falta sai da primeira linha de serviço",
         {produto, {1, 100.00, 0, true, false}, {1, 100.00, 0, true, false}, {1, 100.00, 0, true, false}},
         200.00,
         {0, 66.66, 66.67, 66.67}},
        {"linha cancelada não participa",
         {{1, 300.00, 0, true, true}, {3, 100.00, 0, true, false}, {1, 100.00, 0, true, false}},
         100.00,
         {0, 75.00, 25.00}},
    };
    for (const Caso& c : casos) {
        const std::vector<double> partes = RateiaDesconto(c.linhas, c.desconto);
        // The loop below indexes the expected shares by the size of the result, so a different
        // size has to stop the test here.
        ASSERT_EQ(partes.size(), c.partes.size()) << c.nome;
        double soma = 0;
        for (size_t i = 0; i < partes.size(); ++i) {
            EXPECT_NEAR(partes[i], c.partes[i], 1e-9) << c.nome << " linha " << i;
            soma += partes[i];
        }
        // The tolerance covers binary noise only; a single lost cent fails.
        EXPECT_NEAR(soma, c.desconto, 1e-9) << c.nome;
    }
    // With no active service line to carry the discount the result is empty, not a list of zeros,
    // so the size must be checked before indexing.
    EXPECT_TRUE(RateiaDesconto({produto, {1, 10.00, 0, true, true}}, 5.00).empty());
}

TEST(RegrasServicos, ValoresDoServicoAdicional) {
    EXPECT_DOUBLE_EQ(ValorPercentual(250.00, 10), 25.00);
    EXPECT_DOUBLE_EQ(ValorPercentual(0, 10), 0);
    // The tax is already inside the 100.00: 100 - 100 / 1.0738 = 6.87, not 7.38 % on top.
    EXPECT_DOUBLE_EQ(IOFContido(100.00, 7.38), 6.87);
    EXPECT_DOUBLE_EQ(IOFContido(100.00, 0), 0);
    EXPECT_DOUBLE_EQ(Comissao(25.00, 10), 2.50);
    // The unit value is either the percentage of the price (10 % of 250.00 = 25.00) or, with a
    // percentage of 0, the fixed 12.00; both are multiplied by the 3 units.
    EXPECT_DOUBLE_EQ(ValorTotalSugestao(250.00, 10, 0, 3), 75.00);
    EXPECT_DOUBLE_EQ(ValorTotalSugestao(250.00, 0, 12.00, 3), 36.00);
    // Fractions are cut, not rounded, and a negative quantity counts as 0.
    EXPECT_EQ(UnidadesInteiras(2.5), 2);
    EXPECT_EQ(UnidadesInteiras(3), 3);
    EXPECT_EQ(UnidadesInteiras(-1), 0);
}

TEST(RegrasServicos, LimitesDoServicoAdicional) {
    // base 100.00, surcharge up to 10 %, discount down to 5 %
    EXPECT_EQ(ConfereLimites(110.00, 100.00, 10, 5), QString());
    EXPECT_EQ(ConfereLimites(95.00, 100.00, 10, 5), QString());
    // Both bounds are inclusive: 110.00 and 95.00 pass above, and one cent more is refused. The
    // message shows the percentage with two decimals and a comma.
    EXPECT_EQ(ConfereLimites(110.01, 100.00, 10, 5),
              QStringLiteral("Valor acima do Acréscimo Máximo de 10,00% estipulado para o Serviço."));
    // 5.5 % off 100.00 puts the floor at 94.50, one cent above this value.
    EXPECT_EQ(ConfereLimites(94.49, 100.00, 10, 5.5),
              QStringLiteral("Valor acima do Desconto Máximo de 5,50% estipulado para o Serviço."));
}

TEST(RegrasServicos, TextoDaTarefa) {
    TDadosTarefa d;
    d.CODFIL = QStringLiteral("001");
    d.NUMPED = QStringLiteral("00000007");
    d.REFPRO = QStringLiteral("SRV-PINTURA");
    d.DESMAT = QStringLiteral("SERVIÇO DE PINTURA");
    d.FILCLI = QStringLiteral("001");
    // The padding has to survive: the expected client line shows the code with its leading blanks.
    d.CODCLI = QStringLiteral("    12");
    d.NOMCLI = QStringLiteral("MARIA");
    d.ENDERE = QStringLiteral("RUA A, 10");
    d.COMPLE = QStringLiteral("AP 1");
    d.BAIRRO = QStringLiteral("CENTRO");
    d.NOMCID = QStringLiteral("SÃO PAULO");
    d.SIGEST = QStringLiteral("SP");
    d.CODDDD = QStringLiteral("11");
    d.NUMFON = QStringLiteral("5555-0000");
    // The ruler closes the text without a line break after it, and also separates the heading from
    // the data.
    const QString regua(68, QLatin1Char('-'));
    const QString comum = QStringLiteral("Produto: SRV-PINTURA - SERVIÇO DE PINTURA\n"
                                         "Cliente: 001/    12 - MARIA\n"
                                         "Endereço: RUA A, 10 AP 1 CENTRO. SÃO PAULO - SP\n"
                                         "Telefone: 11 5555-0000\n") +
                          regua;
    const QString inicio =
        QStringLiteral("Ordem de Serviço: 001/00000007\n\nDados \n") + regua + QStringLiteral("\n");
    EXPECT_EQ(TextoTarefa(d), inicio + comum);
    // The equipment line appears only once these fields are filled, between the ruler and the
    // product line; the rest of the text stays the same.
    d.CODEQP = QStringLiteral("001/1");
    d.SEREQP = QStringLiteral("GF400");
    d.DESEQP = QStringLiteral("GELADEIRA");
    EXPECT_EQ(TextoTarefa(d), inicio + QStringLiteral("Equipamento: 001/1 - GF400 - GELADEIRA\n") + comum);
}

/*
 * Checks the freight calculator in memory, without a database: input codes, vehicle loads, the
 * total per policy kind, its split over the lines, subsidies, validation messages and the trace
 * file. Monta turns a policy and a Documento into a calculator, CalculeFrete validates and
 * calculates, and the results are read from DadosFrete by line key. Values are shared out by
 * weight or quantity, or by item value when there is no weight, and without subsidies the shares
 * must add up to the total to the cent. The trace test also replaces the process-wide clock and
 * temporary folder and puts them back.
 */
#include "business/NVUCalculadorFrete.h"
#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace {

// One document line; value and weight are per unit. The last three figures are percentages and
// default to 0, so most tests leave them out.
struct Linha {
    const char* chave;
    const char* tipoEntrega;
    const char* tipoProduto;
    double quantidade, valor, peso;
    double subsidioValor = 0, subsidioCusto = 0, acrescimo = 0;
};

struct Documento {
    std::vector<Linha> linhas;
    // The total quantity is given separately and is not summed from the lines: a valid document
    // needs it, and 0 is used to provoke the validation error.
    double qtdItens = 0;
    // 0 means that the vehicle has no weight limit, which always gives a single load.
    double pesoMaximo = 0;
    int regiao = 1;
    bool fretePorEntrega = false;
    quint8 tipoControle = 0;
};

// The policy's figures, in the units the policy row holds them.
struct Valores {
    double porPeso = 0, porEntrega = 0, porQuantidade = 0, percentualVenda = 0;
    double minimo = 0, desconto = 0, descontoDesde = 0;
};

// regiao is the price of the region's band for a load and regiaoRestante the price of a partly
// filled last one; both matter only for policy "R".
std::unique_ptr<TCalculadorFrete> Monta(const char* tipo, const Valores& v, const Documento& doc,
                                        double regiao = 0, double regiaoRestante = 0) {
    auto calc = std::make_unique<TCalculadorFrete>();
    calc->PoliticaFrete = std::make_unique<TPoliticaFrete>();
    calc->PoliticaFrete->TipoPolitica = TPoliticaFrete::ConverteTipoPolitica(tipo);
    TPoliticaFrete& p = *calc->PoliticaFrete;
    p.ValorPorPeso = v.porPeso;
    p.ValorPorEntrega = v.porEntrega;
    p.ValorPorQuantidade = v.porQuantidade;
    p.PercentualVenda = v.percentualVenda;
    p.FreteMinimo = v.minimo;
    p.PercentualDesconto = v.desconto;
    p.ValorMinimoDesconto = v.descontoDesde;
    calc->DadosFrete = std::make_unique<TDadosFrete>();
    TDadosFrete& d = *calc->DadosFrete;
    d.QtdItens = doc.qtdItens;
    d.PesoMaximoVeiculo = doc.pesoMaximo;
    d.Regiao = doc.regiao;
    d.FretePorEntrega = doc.fretePorEntrega;
    // Must be set before the lines are added, because AdicionaItem already applies it: under
    // control 1 a line of delivery type "0" becomes type 8.
    d.TipoControle = doc.tipoControle;
    // The parameter order differs from that of Linha: both subsidies come before value and weight.
    // The quantity is passed twice.
    for (const Linha& l : doc.linhas)
        d.AdicionaItem(l.chave, l.tipoEntrega, l.tipoProduto, l.quantidade, l.subsidioValor, l.subsidioCusto,
                       l.valor, l.peso, l.acrescimo, l.quantidade, 0);
    calc->ValorFreteRegiao = regiao;
    calc->ValorFreteRegiaoRestante = regiaoRestante;
    return calc;
}

// Three delivered products weighing 10, 12 and 8, one the customer takes away and one service.
Documento DocumentoMisto() {
    // The weights are quantity times unit weight: 2 x 5, 1 x 12 and 4 x 2, 30 kg in all. The line
    // taken away would add 20 kg and counts only under the flat control. The quantity 9 covers all
    // five lines, though just 7 units are delivered.
    return {{{"1", "2", "0", 2, 10, 5},
             {"2", "2", "0", 1, 30, 12},
             {"3", "4", "0", 4, 5, 2},
             {"4", "0", "0", 1, 100, 20},
             {"5", "2", "1", 1, 50, 0}},
            9};
}

// Puts severity, origin and text of each message in one string, so that a single comparison also
// checks their number and order.
QStringList Textos(TMensagemValidacaoList& mensagens) {
    QStringList t;
    for (int i = 0; i < mensagens.Count(); ++i) {
        auto* m = static_cast<TMensagemValidacao*>(mensagens.Item(i));
        t << m->DescricaoSeveridade() + "|" + m->Origem + "|" + m->Mensagem;
    }
    return t;
}

} // namespace

TEST(CalculadorFrete, ConvertersOfTheInputCodes) {
    // Only the first character decides, and upper case matters: "Peso" is read as P, while "p" and
    // " P" fall back to the sale's value like an empty text.
    const std::pair<const char*, TTipoPoliticaFrete> politicas[] = {
        {"V", tpfValorVenda},         {"E", tpfValorPorEntrega}, {"Peso", tpfValorPorPeso},
        {"Q", tpfValorPorQuantidade}, {"R", tpfValorPorRegiao},  {"p", tpfValorVenda},
        {"", tpfValorVenda},          {" P", tpfValorVenda},
    };
    for (const auto& [letra, tipo] : politicas)
        EXPECT_EQ(TPoliticaFrete::ConverteTipoPolitica(letra), tipo) << letra;
    // The first digit is taken ("7X" gives 7); an empty text, a letter or a digit above 7 gives 8.
    const std::pair<const char*, int> entregas[] = {{"0", 0}, {"3", 3}, {"7X", 7},
                                                    {"8", 8}, {"", 8},  {"A", 8}};
    for (const auto& [texto, tipo] : entregas)
        EXPECT_EQ(TItemFrete::ConverteTipoEntrega(texto), tipo) << texto;
    // Codes other than 0, 1 and 2 become 0.
    const std::pair<const char*, int> produtos[] = {{"0", 0}, {"1", 1}, {"2", 2}, {"3", 0}, {"", 0}};
    for (const auto& [texto, tipo] : produtos)
        EXPECT_EQ(TItemFrete::ConverteTipoProduto(texto), tipo) << texto;

    TDadosFrete dados;
    dados.TipoControle = 1;
    EXPECT_EQ(dados.AdicionaItem("1", "0", "0", 1, 0, 0, 1, 1, 0, 1, 0)->TipoEntrega, 8);
    // An unknown key gives 0 instead of an error, so a caller cannot tell it from a line without
    // freight.
    EXPECT_EQ(dados.ValorFreteItem("99"), 0);
    EXPECT_EQ(dados.ValorFreteSemSubsidioItem("99"), 0);
}

// The number of loads is the weight divided by the capacity, rounded up, but the quotient seems to
// be cut to cents first: 20.04 / 10 = 2.004 still makes 2 loads, while 20.05 / 10 = 2.005 makes 3.
// There is at least one load, even with weight 0.
TEST(CalculadorFrete, VehicleLoads) {
    struct {
        double pesoMaximo, peso;
        double cargas;
        bool parcial;
    } casos[] = {
        {10, 25, 3, true}, {10, 20, 2, false},    {10, 4, 1, true},     {0, 25, 1, false},
        {10, 0, 1, true},  {10, 20.04, 2, false}, {10, 20.05, 3, true},
    };
    for (const auto& c : casos) {
        // The second line, with delivery type "3", weighs 50 kg and would change every expected
        // load if it were counted.
        Documento doc{{{"1", "2", "0", 1, 1, c.peso}, {"2", "3", "0", 1, 1, 50}}, 2, c.pesoMaximo};
        auto calc = Monta("E", {}, doc);
        calc->DadosFrete->QtdEntrega = 99; // overwritten
        // The weight has to be calculated first, since the number of loads is worked out from it.
        calc->CalculaPesoTotal();
        calc->CalculaCapacidadeVeiculo();
        EXPECT_DOUBLE_EQ(calc->DadosFrete->PesoBruto, c.peso)
            << "the line picked up at the depot weighs nothing";
        EXPECT_EQ(calc->DadosFrete->QtdEntrega, c.cargas) << c.pesoMaximo << " " << c.peso;
        EXPECT_EQ(calc->DadosFrete->CargaParcial, c.parcial) << c.pesoMaximo << " " << c.peso;
    }
}

TEST(CalculadorFrete, PolicyKindsGiveTheTotalAndItsSplitToTheCent) {
    struct Caso {
        const char* nome;
        const char* tipo;
        Valores politica{};
        double pesoMaximo = 0;
        bool fretePorEntrega = false;
        quint8 tipoControle = 0;
        double regiao = 0, restante = 0;
        double total, cargas;
        std::array<double, 5> linhas; // keys "1".."5"
    } casos[] = {
        // 60 by weight, raised to the minimum 100, then 10 % off because 100 >= 50
        {.nome = "peso",
         .tipo = "P",
         .politica = {.porPeso = 2, .minimo = 100, .desconto = 10, .descontoDesde = 50},
         .total = 90,
         .cargas = 1,
         .linhas = {30, 36, 24, 0, 0}},
        // 30 kg on a 12 kg vehicle: 3 loads of 50; 150 is below the discount threshold
        {.nome = "entrega",
         .tipo = "E",
         .politica = {.porEntrega = 50, .desconto = 10, .descontoDesde = 200},
         .pesoMaximo = 12,
         .total = 150,
         .cargas = 3,
         .linhas = {50, 60, 40, 0, 0}},
        // flat control: one value whatever the loads, and every product line is delivered
        {.nome = "entrega fixa",
         .tipo = "E",
         .politica = {.porEntrega = 50},
         .pesoMaximo = 12,
         .tipoControle = 1,
         .total = 50,
         .cargas = 5,
         .linhas = {10, 12, 8, 20, 0}},
        // 36 by quantity raised to 40; 40/9 a unit, and what the undelivered quantity leaves goes to the
        // largest share
        {.nome = "quantidade",
         .tipo = "Q",
         .politica = {.porQuantidade = 4, .minimo = 40, .desconto = 10, .descontoDesde = 50},
         .total = 40,
         .cargas = 1,
         .linhas = {8.89, 4.44, 26.67, 0, 0}},
        // the region's band: neither minimum nor discount apply
        {.nome = "região",
         .tipo = "R",
         .politica = {.minimo = 200, .desconto = 50},
         .regiao = 90,
         .total = 90,
         .cargas = 1,
         .linhas = {30, 36, 24, 0, 0}},
        {.nome = "região por carga cheia",
         .tipo = "R",
         .pesoMaximo = 10,
         .fretePorEntrega = true,
         .regiao = 90,
         .total = 270,
         .cargas = 3,
         .linhas = {90, 108, 72, 0, 0}},
        {.nome = "região por carga parcial",
         .tipo = "R",
         .pesoMaximo = 12,
         .fretePorEntrega = true,
         .regiao = 90,
         .restante = 40,
         .total = 220,
         .cargas = 3,
         .linhas = {73.33, 88, 58.67, 0, 0}},
        {.nome = "região, controle fixo",
         .tipo = "R",
         .pesoMaximo = 12,
         .fretePorEntrega = true,
         .tipoControle = 2,
         .regiao = 90,
         .restante = 40,
         .total = 90,
         .cargas = 5,
         .linhas = {18, 21.6, 14.4, 36, 0}},
        // the sale's value: validated, nothing computed, even over a minimum
        {.nome = "venda",
         .tipo = "V",
         .politica = {.percentualVenda = 5, .minimo = 100},
         .total = 0,
         .cargas = 1,
         .linhas = {0, 0, 0, 0, 0}},
    };
    for (const Caso& c : casos) {
        Documento doc = DocumentoMisto();
        doc.pesoMaximo = c.pesoMaximo;
        doc.fretePorEntrega = c.fretePorEntrega;
        doc.tipoControle = c.tipoControle;
        auto calc = Monta(c.tipo, c.politica, doc, c.regiao, c.restante);
        // A false result stops the test with the calculator's own messages, since the figures
        // below would mean nothing.
        ASSERT_TRUE(calc->CalculeFrete(false)) << c.nome << "\n"
                                               << calc->Mensagens.MontaTexto(10, true).toStdString();
        const TDadosFrete& d = *calc->DadosFrete;
        EXPECT_NEAR(d.ValorTotalFrete, c.total, 1e-9) << c.nome;
        EXPECT_EQ(d.QtdEntrega, c.cargas) << c.nome;
        double soma = 0;
        for (int i = 0; i < 5; ++i) {
            const QString chave = QString::number(i + 1);
            EXPECT_NEAR(d.ValorFreteItem(chave), c.linhas[i], 1e-9) << c.nome << " item " << i + 1;
            // No line here has a subsidy, so the freight before and after subsidies must be the
            // same.
            EXPECT_NEAR(d.ValorFreteSemSubsidioItem(chave), c.linhas[i], 1e-9) << c.nome << " item " << i + 1;
            soma += d.ValorFreteItem(chave);
        }
        // The shares are rounded one by one, so this holds only because the rounding difference is
        // given back to a line.
        EXPECT_NEAR(soma, d.ValorTotalFrete, 1e-9) << c.nome;
        EXPECT_EQ(calc->Mensagens.Count(), 0) << c.nome;
    }
}

TEST(CalculadorFrete, RoundingDifferenceGoesToOneLineAndTheListEndsInNumericKeyOrder) {
    // Three equal lines share 100: 33.33 each leaves 0.01 over. The keys are added out of order on
    // purpose.
    Documento doc{{{"10", "2", "0", 1, 10, 1}, {"2", "2", "0", 1, 10, 1}, {"1", "2", "0", 1, 10, 1}}, 3};
    auto calc = Monta("E", {.porEntrega = 100}, doc);
    ASSERT_TRUE(calc->CalculeFrete(false));
    const TDadosFrete& d = *calc->DadosFrete;
    EXPECT_NEAR(d.ValorTotalFrete, 100, 1e-9);
    std::vector<double> partes;
    for (const char* chave : {"1", "2", "10"}) {
        partes.push_back(d.ValorFreteItem(chave));
        EXPECT_NEAR(d.ValorFreteSemSubsidioItem(chave), d.ValorFreteItem(chave), 1e-9) << chave;
    }
    // Sorted because the test does not fix which of the equal lines receives the extra cent.
    std::sort(partes.begin(), partes.end());
    EXPECT_NEAR(partes[0], 33.33, 1e-9);
    EXPECT_NEAR(partes[1], 33.33, 1e-9);
    EXPECT_NEAR(partes[2], 33.34, 1e-9);
    QStringList ordem;
    for (int i = 0; i < d.Itens.Count(); ++i)
        ordem << d.Itens.Items(i)->Chave;
    // Ordered as text the result would be 1, 10, 2; the numeric order shows that the keys are
    // converted to numbers.
    EXPECT_EQ(ordem, QStringList({"1", "2", "10"}));

    // a key that is no number cannot be put back in order
    Documento ruim{{{"1", "2", "0", 1, 10, 1}, {"A", "2", "0", 1, 10, 1}, {"3", "2", "0", 1, 10, 1}}, 3};
    auto falha = Monta("E", {.porEntrega = 100}, ruim);
    // This failure reaches the caller as an exception and not as a message with a false result, so
    // code calling CalculeFrete has to expect both.
    EXPECT_THROW(falha->CalculeFrete(false), EConvertError);
}

// A line's freight is its share less the value subsidy (a percentage of quantity x value) and the
// cost subsidy (a percentage of the share), and never falls below 0.
TEST(CalculadorFrete, SubsidiesComeOffTheLineShares) {
    // by weight, 1 per kg over 50 kg
    Documento peso{{{"1", "2", "0", 2, 50, 10, 10, 20}, // share 20, value subsidy 10, cost subsidy 4
                    {"2", "2", "0", 1, 30, 20},         // share 20
                    {"3", "2", "0", 1, 200, 10, 50},    // share 10, value subsidy 100: freight 0
                    {"4", "2", "0", 1, 40, 0, 10}},     // no weight, value subsidy 4: freight 0
                   5};
    auto calc = Monta("P", {.porPeso = 1}, peso);
    ASSERT_TRUE(calc->CalculeFrete(false));
    const TDadosFrete& d = *calc->DadosFrete;
    const double frete[] = {6, 20, 0, 0}, bruto[] = {20, 20, 10, 0};
    for (int i = 0; i < 4; ++i) {
        const QString chave = QString::number(i + 1);
        EXPECT_NEAR(d.ValorFreteItem(chave), frete[i], 1e-9) << i + 1;
        EXPECT_NEAR(d.ValorFreteSemSubsidioItem(chave), bruto[i], 1e-9) << i + 1;
    }
    // The subsidies are totalled in full, 10 + 100 + 4, even where they exceed the share of their
    // line.
    EXPECT_NEAR(d.ValorTotalSubsidioValorProduto, 114, 1e-9);
    EXPECT_NEAR(d.ValorTotalSubsidioCustoFrete, 4, 1e-9);
    EXPECT_NEAR(d.ValorTotalFrete, 26, 1e-9) << "no difference is added back while subsidies exist";

    // by region: the document's value subsidy is taken from each line in proportion to its share
    Documento regiao{{{"1", "2", "0", 1, 100, 30, 10}, {"2", "2", "0", 1, 100, 70, 0, 10}}, 2};
    auto calcRegiao = Monta("R", {}, regiao, 100);
    ASSERT_TRUE(calcRegiao->CalculeFrete(false));
    EXPECT_NEAR(calcRegiao->DadosFrete->ValorFreteItem("1"), 27, 1e-9);
    EXPECT_NEAR(calcRegiao->DadosFrete->ValorFreteItem("2"), 56, 1e-9);
    EXPECT_NEAR(calcRegiao->DadosFrete->ValorTotalFrete, 83, 1e-9);
}

TEST(CalculadorFrete, ZeroWeightNeverDivides) {
    // region band over lines without registered weight: shared by item value
    Documento semPeso{{{"1", "2", "0", 1, 20, 0}, {"2", "2", "0", 2, 15, 0}, {"3", "2", "0", 1, 50, 0}}, 4};
    auto regiao = Monta("R", {}, semPeso, 100);
    ASSERT_TRUE(regiao->CalculeFrete(false));
    EXPECT_NEAR(regiao->DadosFrete->ValorFreteItem("1"), 20, 1e-9);
    EXPECT_NEAR(regiao->DadosFrete->ValorFreteItem("2"), 30, 1e-9);
    EXPECT_NEAR(regiao->DadosFrete->ValorFreteItem("3"), 50, 1e-9);
    EXPECT_NEAR(regiao->DadosFrete->ValorTotalFrete, 100, 1e-9);

    // per delivery without weight: shared by the delivered value; the minimum alone by weight gives nothing
    auto entrega = Monta("E", {.porEntrega = 40}, semPeso);
    ASSERT_TRUE(entrega->CalculeFrete(false));
    EXPECT_NEAR(entrega->DadosFrete->ValorFreteItem("2"), 12, 1e-9);
    EXPECT_NEAR(entrega->DadosFrete->ValorTotalFrete, 40, 1e-9);
    auto peso = Monta("P", {.porPeso = 1, .minimo = 30}, semPeso);
    ASSERT_TRUE(peso->CalculeFrete(false));
    // By weight the calculated freight is 0, and a freight of 0 is not raised to the minimum of
    // 30.
    EXPECT_EQ(peso->DadosFrete->ValorTotalFrete, 0);
    EXPECT_EQ(peso->DadosFrete->ValorFreteItem("1"), 0);
}

// Validation goes in stages: policy errors end it before the document is looked at, while the
// errors found within one stage are all collected. Each expected text holds severity, origin and
// message.
TEST(CalculadorFrete, BadInputBecomesMessagesAndFalse) {
    const QString politica = "|TCalculadorFrete.ValidaPoliticaFrete|";
    const QString dados = "|TCalculadorFrete.ValidaDadosFrete|";
    const QString item = "|TItemFrete.Valida|";
    // Used with invalid policies too: that the missing quantity is not reported there proves that
    // the document was never checked.
    Documento vazio{{{"1", "2", "0", 1, 10, 1}},
                    0}; // no total quantity: only reached when the policy is valid
    struct Caso {
        const char* tipo;
        Valores politica;
        Documento doc;
        double regiao;
        QStringList esperado;
    } casos[] = {
        {"P",
         {},
         vazio,
         0,
         {"Aviso" + politica +
          "É obrigatório informar a coluna DFRE_VALPES para politica de frete \"Valor por Peso\"."}},
        {"E",
         {},
         vazio,
         0,
         {"Aviso" + politica +
          "É obrigatório informar a coluna DFRE_VALENT para politica de frete \"Valor por Entrega\"."}},
        {"V", {}, vazio, 0, {"Aviso" + politica + "Cálculo por valor da venda ainda não implementado."}},
        {"Q",
         {},
         vazio,
         0,
         {"Aviso" + politica +
          "É obrigatório informar a coluna DFRE_VALQTD para politica de frete \"Valor por Quantidade\"."}},
        {"R",
         {},
         vazio,
         0,
         {"Aviso" + politica +
          "O veículo selecionado usa política de frete de \"Valor por Região\", mas não foram "
          "encontradas faixas de frete para a região do cliente.\n\rFavor cadastrar no Norvel "
          "Vantis Rororaziza em \"Principal >> Tabelas >> Fretes por Região e Peso\"."}},
        {"R",
         {},
         Documento{vazio.linhas, 0, 0, 0},
         50,
         {"Aviso" + dados +
              "O veículo selecionado usa a política de frete \"Valor por Região\", e o cliente não tem "
              "uma região cadastrada.\n\rFavor preencher a Região no Norvel Vantis Rororaziza, em "
              "\"Principal >> Parceiro >> Cadastro >>> Endereços\".",
          "Erro" + dados + "É obrigatório informar a quantidade total de itens."}},
        // line checks run for every line
        {"P",
         {.porPeso = 1},
         Documento{{{"1", "2", "0", 1, 10, 1}, {"", "0", "0", 0, 0, 0}}, 1, 0, 1, false, 1},
         0,
         {"Erro" + item + "Item:  É obrigatório informar a Chave do Item.",
          "Erro" + item + "Item:  É obrigatório informar a Quantidade do Item.",
          "Erro" + item + "Item:  É obrigatório informar o Valor do Item.",
          "Aviso" + item +
              "Item:  O produto usa a politica de frete \"Valor por Peso\", mas o produto não tem peso "
              "cadastrado, favor informa-lo em:\r\nPrincipal >> Produto >> Cadastro >>> Grade >>> Itens."}},
    };
    // The whole list is compared, so a message too many or in another order also fails.
    for (const Caso& c : casos) {
        auto calc = Monta(c.tipo, c.politica, c.doc, c.regiao);
        EXPECT_FALSE(calc->CalculeFrete(false)) << c.tipo;
        EXPECT_EQ(Textos(calc->Mensagens), c.esperado) << c.tipo;
    }

    // the weight check needs the flat control; without it a weightless line is only left without a share
    Documento semPeso{{{"1", "2", "0", 1, 10, 0}, {"2", "2", "0", 1, 10, 2}}, 2};
    // The freight comes from the 2 kg of the second line alone, and that line takes it all.
    auto calc = Monta("P", {.porPeso = 1}, semPeso);
    EXPECT_TRUE(calc->CalculeFrete(false));
    EXPECT_NEAR(calc->DadosFrete->ValorFreteItem("2"), 2, 1e-9);

    // With neither policy nor document set, the result is false with one message, not a crash.
    TCalculadorFrete semNada;
    EXPECT_FALSE(semNada.CalculeFrete(false));
    EXPECT_EQ(semNada.Mensagens.Count(), 1);
}

// Checks that the trace is written only on request, goes to a file named after the day, is added
// to what the file already holds, and that a write failure is not swallowed.
TEST(CalculadorFrete, TraceGoesToTheDaysOrderFile) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // The fixed time decides both the file name (02_01_26) and the prefix of each trace line.
    TManualClock relogio(QDateTime(QDate(2026, 1, 2), QTime(10, 0, 5)));
    SetClock(&relogio);
    DefinePastaTemporaria(pasta.path());
    // Puts clock and folder back however the test ends, also when an ASSERT returns early.
    // Declared after relogio and pasta, it is destroyed before them, so the process never keeps a
    // pointer to a dead clock.
    struct Restaura {
        ~Restaura() {
            SetClock(nullptr);
            DefinePastaTemporaria(QString());
        }
    } restaura;

    Documento doc{{{"1", "2", "0", 1, 10, 1}, {"2", "2", "0", 1, 10, 1}, {"3", "2", "0", 1, 10, 1}}, 3};
    auto semLog = Monta("E", {.porEntrega = 100}, doc);
    ASSERT_TRUE(semLog->CalculeFrete(false));
    // Without the trace not even the Log folder may be created.
    EXPECT_FALSE(QDir(pasta.path() + "/Log").exists());

    const QString arquivo = pasta.path() + "/Log/02_01_26_Order.txt";
    EXPECT_EQ(TCalculadorFrete::ArquivoLog(), arquivo);
    ASSERT_TRUE(QDir().mkpath(pasta.path() + "/Log"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Stands for a line written earlier by another part of the program; it must still be the
        // first one after the calculation.
        f.write("linha da tela\r\n");
    }
    auto calc = Monta("E", {.porEntrega = 100}, doc);
    ASSERT_TRUE(calc->CalculeFrete(true));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList linhas = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
    // Guards the fixed positions read below.
    ASSERT_GE(linhas.size(), 3);
    const QString prefixo = "02/01/2026 10:00:05 - ";
    EXPECT_EQ(linhas[0], "linha da tela");
    EXPECT_EQ(linhas[1], prefixo + "CalculeFrete 1");
    EXPECT_EQ(linhas[2], prefixo + "CalculeFrete CalculaPesoTotal 1");
    // The texts are compared literally, with their odd spacing and the decimal comma in "33,33".
    // Changing the wording of a trace line in the calculator means changing it here too.
    for (const char* esperada :
         {"CalculaPesoTotal DadosFrete.PesoBruto = 3",
          "CalculaCapacidadeVeiculo QtdEntrega = 1  peso max = 0",
          "CalculaValorTotalFrete Por quantidade de entrega = 100",
          "CalculaRateioItensFrete Item 0nValorFreteRateado ->  = 33,33",
          "CalculaRateioItensFrete Diferença 1", "CalculaRateioItensFrete Valor Total de Frete -> 100",
          "CalculeFrete CalculaRateioItensFrete 2"})
        EXPECT_TRUE(linhas.contains(prefixo + QString::fromUtf8(esperada))) << esperada;
    EXPECT_EQ(linhas.last(), prefixo + "CalculeFrete CalculaRateioItensFrete 2");

    // a trace that cannot be written stops the calculation
    QTemporaryDir outra;
    DefinePastaTemporaria(outra.path());
    {
        // A plain file named Log takes the place of the folder, so the trace file cannot be
        // created beneath it.
        QFile bloqueio(outra.path() + "/Log");
        ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    }
    auto bloqueado = Monta("E", {.porEntrega = 100}, doc);
    EXPECT_THROW(bloqueado->CalculeFrete(true), Exception);
}

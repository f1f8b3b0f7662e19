/*
 * Checks the tax engine behind the document model: the sharing of document amounts among items,
 * validation messages, totals, remarks, ICMS-ST and the parameters that feed it. Most tests build
 * a fresh model, add items, set inputs and then either run the whole calculation or call one
 * engine method directly, so that a single step can be judged with hand-set values. Results are
 * read back from the items and the document. Setters and validators leave messages in a validation
 * object shared by the model; a full run turns them into one exception whose text is compared,
 * while direct validator calls leave them to be read as text.
 */
#include "ImpostosFixture.h"

#include "business/NVUNorvelException.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Reads the shares in item order, so position n of an expected list speaks of item n. Being a
// copy, it can also be taken after a failed run to prove that nothing was shared out.
std::vector<double> Descontos(ModeloImpostos& m) {
    std::vector<double> r;
    for (TImpostosItemDocumento* i : *m.documento.Itens())
        r.push_back(i->DescontoAcrescimoRateado);
    return r;
}

std::vector<double> Fretes(ModeloImpostos& m) {
    std::vector<double> r;
    for (TImpostosItemDocumento* i : *m.documento.Itens())
        r.push_back(i->FreteRateado);
    return r;
}

// The size check is fatal for this helper only: it returns before the loop could index past the
// shorter list, but the calling test goes on. The 1e-9 tolerance absorbs binary rounding and still
// catches a difference of one cent.
void EsperaValores(const std::vector<double>& obtido, const std::vector<double>& esperado, const char* caso) {
    ASSERT_EQ(obtido.size(), esperado.size()) << caso;
    for (size_t i = 0; i < obtido.size(); ++i)
        EXPECT_NEAR(obtido[i], esperado[i], 1e-9) << caso << " item " << i;
}

// The message text of the failed run; fails the test when the run did not raise the platform's exception.
QString FalhaDoCalculo(const std::function<void()>& calculo) {
    // Handlers are tried in order, so the business exception has to be caught ahead of Exception;
    // otherwise one derived from it would pass as the expected failure.
    try {
        calculo();
    } catch (const TNorvelException&) {
        ADD_FAILURE() << "a business exception instead of the platform's";
    } catch (const Exception& e) {
        return e.Message;
    }
    ADD_FAILURE() << "the calculation did not fail";
    // ADD_FAILURE does not stop the function, so a value is still needed here. The caller's text
    // comparison then fails as well, since every expected message has content.
    return QString();
}

// Common tail of the error raised when the engine has no validation object to collect messages in.
// The tests put the class and method name in front of it.
const QString SemValidacao = QStringLiteral(
    " - FImpostosValidacao nulo. Condição inválida para cálculo de impostos. Contate o suporte.");

} // namespace

TEST(RateiaDescontoAcrescimo, SharesByValueWithRemainderOnAnItemThatTakesIt) {
    // In each row the shares are rounded to the cent and the difference goes to one item, so they
    // add up to the document amount. For -10 over three items of 10, each gets -3.33, and the
    // missing -0.01 makes the first -3.34.
    struct Caso {
        const char* nome;
        std::vector<double> valores;
        // Promotion takes an item out of a discount but not out of a surcharge. With -6 over 10,
        // 20 and 30, the first being in promotion, the base is 50 and the others get -2.40 and
        // -3.60. With +10 all items share, yet the leftover cent prefers an item outside
        // promotion.
        std::vector<bool> promocao; // in promotion without discount permission
        double valor;
        // In the row with 0.01 and four items of 1, the shares round to 0 and four times -0.01,
        // leaving -0.02. That would exceed the first item's value of 0.01, so the second takes it
        // and ends at -0.03.
        std::vector<double> esperado;
        // Sale is the default, so only the row about a nature without apportioning has to name its
        // type. There the discount of -5 reaches no item.
        TEnumTipoNatureza tipo = TEnumTipoNatureza::V;
    } casos[] = {
        {"desconto", {10, 10, 10}, {false, false, false}, -10, {-3.34, -3.33, -3.33}},
        {"promoção fora do desconto", {10, 20, 30}, {true, false, false}, -6, {0, -2.4, -3.6}},
        {"acréscimo em tudo", {10, 10, 10}, {true, true, true}, 10, {3.34, 3.33, 3.33}},
        {"resto fora da promoção", {10, 10, 10}, {true, false, false}, 10, {3.33, 3.34, 3.33}},
        // the remainder would pass the first item's value
        {"resto no item que aceita",
         {0.01, 1, 1, 1, 1},
         {false, false, false, false, false},
         -0.06,
         {0, -0.03, -0.01, -0.01, -0.01}},
        {"natureza sem rateio", {10, 10}, {false, false}, -5, {0, 0}, TEnumTipoNatureza::A},
    };
    for (const Caso& c : casos) {
        // A new model per row keeps shares and messages of one case from leaking into the next.
        ModeloImpostos m;
        for (size_t i = 0; i < c.valores.size(); ++i)
            m.Adiciona(c.valores[i]).EmPromocao = c.promocao[i];
        m.Natureza().Tipo = c.tipo;
        m.documento.DescontoAcrescimo = c.valor;
        m.Calcula();
        EsperaValores(Descontos(m), c.esperado, c.nome);
    }
}

TEST(RateiaDescontoAcrescimo, DiscountOnADocumentOnlyInPromotionFails) {
    // With every item barred from the discount there is no base to divide by, so the run must fail
    // with a message and leave the shares at zero rather than force the amount onto some item.
    ModeloImpostos m;
    for (int i = 0; i < 3; ++i)
        m.Adiciona(10).EmPromocao = true;
    m.Item(1).PermiteDescontoPromocao = false;
    m.documento.DescontoAcrescimo = -10;
    EXPECT_EQ(FalhaDoCalculo([&] { m.Calcula(); }),
              "Não é permitido desconto para documento exclusivamente em promoção. "
              "|TCalculoImpostosClass.RateiaDescontoAcrescimo|.\r\n");
    EsperaValores(Descontos(m), {0, 0, 0}, "nada rateado");

    // The document is present and only the validation object is absent, which pins the failure to
    // that check. The method is called directly because a full run would stop earlier under its
    // own method name.
    TImpostosDocumento doc(nullptr);
    TCalculoImpostosClass semValidacao(nullptr, nullptr);
    semValidacao.Documento = &doc;
    EXPECT_EQ(FalhaDoCalculo([&] { semValidacao.RateiaDescontoAcrescimo(); }),
              "TCalculoImpostosClass.RateiaDescontoAcrescimo" + SemValidacao);
}

TEST(RateiaFrete, DeliveredItemsCarryTheFreight) {
    // Freight is split by value among the delivered items, and among all items when none is
    // delivered. ClienteLeva and EntregaDireta count as not delivered; the other delivery types in
    // these rows carry freight. The leftover cent goes to the first item that takes part, as in
    // the last row, where item 0 stays at 0 and item 1 gets 3.34.
    struct Caso {
        const char* nome;
        std::vector<double> valores;
        std::vector<TEnumTipoEntrega> entrega;
        std::vector<double> esperado;
    } casos[] = {
        {"só o entregue", {50, 50}, {TEnumTipoEntrega::ClienteLeva, TEnumTipoEntrega::LojaEntrega}, {0, 10}},
        {"nenhum entregue",
         {50, 50},
         {TEnumTipoEntrega::ClienteLeva, TEnumTipoEntrega::EntregaDireta},
         {5, 5}},
        {"todos entregues",
         {10, 10, 10},
         {TEnumTipoEntrega::LojaEntrega, TEnumTipoEntrega::EntregaFutura,
          TEnumTipoEntrega::VendaSobEncomenda},
         {3.34, 3.33, 3.33}},
        {"resto no primeiro entregue",
         {10, 10, 10, 10},
         {TEnumTipoEntrega::ClienteLeva, TEnumTipoEntrega::LojaEntrega, TEnumTipoEntrega::EmOutraLoja,
          TEnumTipoEntrega::ApenasOrcamento},
         {0, 3.34, 3.33, 3.33}},
    };
    for (const Caso& c : casos) {
        ModeloImpostos m;
        for (size_t i = 0; i < c.valores.size(); ++i)
            m.Adiciona(c.valores[i]).TipoEntrega = c.entrega[i];
        m.documento.Frete = 10;
        m.Calcula();
        EsperaValores(Fretes(m), c.esperado, c.nome);
    }

    // The only delivered item has no value (its price was refused): no division by zero, the run fails
    // with the refused price.
    ModeloImpostos semValor;
    // This item has a value of 50 but must still end with no freight: the other item is a
    // delivered one, so the fallback of sharing among all items does not apply.
    semValor.Adiciona(50).TipoEntrega = TEnumTipoEntrega::ClienteLeva;
    auto* item = new TImpostosItemDocumento(&semValor.validacao);
    item->SetImpostosProdutoServico(new TImpostosProduto(&semValor.validacao));
    item->ImpostosProdutoServico()->SetEstaduaisOrigem(new TImpostosEstaduais(&semValor.validacao));
    item->ImpostosProdutoServico()->SetFederais(new TImpostosFederais);
    // The refused price does not throw here. The setter leaves its message in the validation
    // object, and the failure only surfaces when the calculation runs.
    item->SetPrecoVenda(0);
    item->TipoEntrega = TEnumTipoEntrega::LojaEntrega;
    semValor.documento.Itens()->Add(item);
    semValor.documento.Frete = 10;
    EXPECT_EQ(FalhaDoCalculo([&] { semValor.Calcula(); }),
              "É obrigatório informar o Preço de Venda. |TImpostosItemDocumento.SetPrecoVenda|.\r\n");
    EsperaValores(Fretes(semValor), {0, 0}, "sem base");

    // With freight given per item, the amounts already on the items stand. The document's 10 is
    // neither spread over them nor forced to match their sum of 3.
    ModeloImpostos porItem;
    porItem.Adiciona(50).FreteRateado = 1;
    porItem.Adiciona(50).FreteRateado = 2;
    porItem.documento.Frete = 10;
    porItem.documento.FretePorItem = true;
    porItem.Calcula();
    EsperaValores(Fretes(porItem), {1, 2}, "frete por item");
}

// The leftover can also be negative. For 0.05 over three equal items each share of 0.0167 rounds
// to 0.02, which makes 0.06, so the first item gives a cent back and ends at 0.01.
TEST(RateiaValoresDocumento, OtherAmountsGoRemainderFirst) {
    ModeloImpostos m;
    for (int i = 0; i < 3; ++i)
        m.Adiciona(10);
    m.documento.Seguro = 10;
    m.documento.OutrasDespesas = 0.05;
    m.documento.ValorMonetario = 10;
    m.Calcula();
    const double seguro[] = {3.34, 3.33, 3.33}, outras[] = {0.01, 0.02, 0.02};
    // These shares are held as Currency and compared for exact equality, while the double amounts
    // need a tolerance.
    const Currency monetario[] = {Currency::FromDouble(3.34), Currency::FromDouble(3.33),
                                  Currency::FromDouble(3.33)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(m.Item(i).SeguroRateado, seguro[i], 1e-9) << i;
        EXPECT_NEAR(m.Item(i).OutrasDespesasRateadas, outras[i], 1e-9) << i;
        EXPECT_EQ(m.Item(i).ValorMonetarioRateado, monetario[i]) << i;
    }
}

// When apportioning is off the flow is reversed: the items are the source and the document
// receives their sums. The 99 of freight and the -50 of discount are starting values that must be
// overwritten, by 1.5 + 2.5 = 4 and by -3.
TEST(RateiaValoresDocumento, WithoutApportioningTheDocumentTakesTheItemSums) {
    ModeloImpostos m;
    TImpostosItemDocumento& a = m.Adiciona(10);
    TImpostosItemDocumento& b = m.Adiciona(20);
    a.FreteRateado = 1.5, b.FreteRateado = 2.5;
    a.SeguroRateado = 1, a.OutrasDespesasRateadas = 2, b.DescontoAcrescimoRateado = -3;
    b.ValorMonetarioRateado = Currency::FromDouble(4);
    m.documento.Rateia = false;
    m.documento.Frete = 99;
    m.documento.DescontoAcrescimo = -50;
    m.Calcula();
    EXPECT_DOUBLE_EQ(m.documento.Frete, 4);
    EXPECT_DOUBLE_EQ(m.documento.Seguro, 1);
    EXPECT_DOUBLE_EQ(m.documento.OutrasDespesas, 2);
    EXPECT_DOUBLE_EQ(m.documento.DescontoAcrescimo, -3);
    EXPECT_DOUBLE_EQ(m.documento.ValorMonetario, 4);
    // The item amounts are inputs in this mode, so the run has to leave them as they were.
    EXPECT_DOUBLE_EQ(a.FreteRateado, 1.5);
    EXPECT_DOUBLE_EQ(b.DescontoAcrescimoRateado, -3);
}

TEST(CalculaImpostos, CollectedMessagesFailTheRunWithTheReportText) {
    ModeloImpostos m;
    m.Adiciona(10);
    // Setting the price to 0 happens outside the guarded call, which shows that the setter records
    // its complaint and lets the program continue until the run reports it.
    m.Adiciona(20).SetPrecoVenda(0);
    EXPECT_EQ(FalhaDoCalculo([&] { m.Calcula(); }),
              "É obrigatório informar o Preço de Venda. |TImpostosItemDocumento.SetPrecoVenda|.\r\n");

    ModeloImpostos natureza;
    natureza.Adiciona(10);
    natureza.Natureza().Tipo = TEnumTipoNatureza::Outro;
    // Two faults at once check that validation goes on after the first one. The order of the text
    // matters: the engine's own check comes first, then the nature's message, then the closing
    // line that names the part that failed.
    natureza.motor.Configuracoes = nullptr;
    EXPECT_EQ(FalhaDoCalculo([&] { natureza.Calcula(); }),
              "É obrigatório informar as configurações para calcular os Impostos "
              "|TCalculoImpostosClass.Valida|.\r\n"
              "É obrigatório informar o Tipo da Natureza |TImpostosNatureza.Valida|.\r\n"
              "Houve erro na validação da Natureza |FDocumento.Natureza.Valida|.\r\n");
}

TEST(CalculaImpostos, AnIncompleteModelFailsWithItsMessagesInsteadOfCrashing) {
    ModeloImpostos semDocumento;
    // Without a document there is nothing further to inspect, so the single message of the
    // engine's own check is the whole text.
    semDocumento.motor.Documento = nullptr;
    EXPECT_EQ(
        FalhaDoCalculo([&] { semDocumento.motor.CalculaImpostos(); }),
        "É obrigatório informar o Documento para calcular os Impostos |TCalculoImpostosClass.Valida|.\r\n");

    ModeloImpostos semPartes;
    semPartes.Adiciona(10);
    // The pending discount gives the apportioning work to do while the nature it depends on is
    // absent. The run must still end with the list of messages and not with a null access.
    semPartes.documento.DescontoAcrescimo = -1;
    semPartes.documento.SetParceiro(nullptr);
    semPartes.documento.SetNatureza(nullptr);
    semPartes.documento.SetUFOrigem(nullptr);
    // The gap inside the item's tax profile is reported along with the gaps of the document
    // itself, ahead of the one closing line for the document.
    semPartes.Item(0).ImpostosProdutoServico()->SetEstaduaisOrigem(nullptr);
    EXPECT_EQ(FalhaDoCalculo([&] { semPartes.Calcula(); }),
              "É obrigatório informar o Parceiro do Documento |TImpostosDocumento.Valida|.\r\n"
              "É obrigatório informar a Natureza do Documento |TImpostosDocumento.Valida|.\r\n"
              "É obrigatório informar o Estado de Origem do Documento |TImpostosDocumento.Valida|.\r\n"
              "É obrigatório informar os Impostos Estaduais |TImpostosProdutoServico.Valida|.\r\n"
              "Houve erro na validação do Documento |FDocumento.Valida|.\r\n");

    TCalculoImpostosClass semValidacao(nullptr, nullptr);
    EXPECT_EQ(FalhaDoCalculo([&] { semValidacao.CalculaImpostos(); }),
              "TCalculoImpostosClass.CalculaImpostos" + SemValidacao);
    EXPECT_EQ(FalhaDoCalculo([&] { semValidacao.ValidaCEST(); }),
              "TCalculoImpostosClass.ValidaCEST" + SemValidacao);
}

TEST(ValidaCalculo, CESTIsRequiredUnderSTAndReportsTheItemPosition) {
    ModeloImpostos m;
    // Only the third and fifth rows need a CEST and lack it. CST 060 requires it even with no ST
    // amount, while 900 requires it here because 1.5 of ST was charged; 090 with zero ST passes.
    // The last row would fail as goods but is a service.
    struct Linha {
        const char* cest;
        const char* cst;
        double st;
        bool servico;
    } linhas[] = {
        {"2800100", "060", 0, false}, {"", "000", 0, false},   {"", "060", 0, false},
        {"", "090", 0, false},        {"", "900", 1.5, false}, {"", "060", 0, true},
    };
    for (const Linha& l : linhas) {
        TImpostosItemDocumento& i = m.Adiciona(10, l.servico);
        i.ImpostosProdutoServico()->CEST = l.cest;
        i.CSTICMS = l.cst;
        i.ValorICMSST = l.st;
    }
    // Validators called directly collect messages without throwing, so the result is read from the
    // validation object.
    m.motor.ValidaCalculo();
    EXPECT_FALSE(m.validacao.TemMensagens()); // the check is off unless configured
    m.configuracoes.ValidaCEST = true;
    m.motor.ValidaCalculo();
    const QString texto = QStringLiteral(" É obrigatório informar o CEST quando houver operação com ICMS-ST "
                                         "|TImpostos.ValidaCEST|.\r\n");
    // The number in brackets is the item's position counted from 1 over all items, including those
    // that pass.
    EXPECT_EQ(m.Texto(), "[ITEM: 3]" + texto + "[ITEM: 5]" + texto);
}

TEST(ValidaCalculo, IPIFramingCodeMustFitTheCST) {
    const QString isencao =
        "Código de Enquadramento do IPI incompatível com CST de Isenção (CST = 02, 52 / "
        "Cód. Enq. = %1. Faixa permitida: 301 a 399). [TImpostos.ValidaCodEnquadramentoIPI]";
    const QString imunidade =
        "Código de Enquadramento do IPI incompatível com CST de Imunidade (CST = 04, 54 / "
        "Cód. Enq. = %1. Faixa permitida: 001 a 099). [TImpostos.ValidaCodEnquadramentoIPI]";
    const QString suspensao =
        "Código de Enquadramento do IPI incompatível com CST de Suspensão (CST = 05, 55 / "
        "Cód. Enq. = %1. Faixa permitida: 101 a 199). [TImpostos.ValidaCodEnquadramentoIPI]";
    const QString outros =
        "Código de Enquadramento incompatível com CST (CST = 00, 50, 01, 51, 03, 53, 49, 99 / "
        "Cód. Enq. = %1. Faixa permitida: 601 a 608 ou 999). [TImpostos.ValidaCodEnquadramentoIPI]";
    // Each row pairs a CST with a framing code, mostly at the edges of the permitted range: 399
    // passes and 400 fails for exemption, 1 passes and 0 fails for immunity. The row with blanks
    // inside the CST shows that they are ignored, so it is judged as 99. An empty error means that
    // no message is expected.
    struct Caso {
        const char* cst;
        int codigo;
        QString erro;
    } casos[] = {
        {"", 999, "CST de IPI não informado."},
        {"52", 301, ""},
        {"02", 399, ""},
        {"02", 400, isencao.arg(400)},
        {"54", 1, ""},
        {"04", 100, imunidade.arg(100)},
        {"04", 0, imunidade.arg(0)},
        {"55", 199, ""},
        {"05", 200, suspensao.arg(200)},
        {"50", 999, ""},
        {"00", 605, ""},
        {" 9 9", 608, ""},
        {"99", 609, outros.arg(609)},
        {"49", 131, outros.arg(131)},
    };
    for (const Caso& c : casos) {
        ModeloImpostos m;
        m.configuracoes.ValidaCodEnquadramentoIPI = true;
        // This service has an empty CST, which would be reported for goods. It also pushes the
        // goods to position 2, the number the expected text carries.
        m.Adiciona(10, true).CSTIPI = ""; // services are not checked
        TImpostosItemDocumento& i = m.Adiciona(10);
        i.CSTIPI = c.cst;
        i.CodigoEnquadramentoIPI = c.codigo;
        m.motor.ValidaCalculo();
        EXPECT_EQ(m.Texto(), c.erro.isEmpty() ? QString() : "[ITEM: 2] " + c.erro + "\r\n")
            << c.cst << " " << c.codigo;
    }
}

TEST(SomaTotaisDocumento, AddsPositiveItemValuesAndReplacesTheTotals) {
    ModeloImpostos m;
    TImpostosItemDocumento& p1 = m.Adiciona(100);
    TImpostosItemDocumento& p2 = m.Adiciona(50);
    TImpostosItemDocumento& s = m.Adiciona(30, true);
    // Each item carries values that must not count: ISS data on goods, ICMS data on a service, and
    // negative amounts. They sit beside valid ones, so adding any of them would change a total.
    p1.BaseICMS = 100, p1.ValorICMS = 18, p1.BaseICMSST = 140, p1.ValorICMSST = 7.2, p1.BaseFCP = 100;
    p1.BaseFCPUFDestino = 50, p1.ValorFCP = 2, p1.ValorICMSDesonerado = Currency::FromDouble(6),
    p1.BaseISS = 99;
    p2.BaseICMS = 50, p2.ValorICMS = -1, p2.ValorICMSDesonerado = Currency::FromDouble(-1), p2.ValorFCPST = 1;
    p2.BaseFCPST = 140, p2.ValorICMSUFDestino = 9.95, p2.CreditoSimplesNacional = 1.25;
    s.BaseISS = 30, s.ValorISS = 1.5, s.ValorPISRetido = 0.2, s.BaseICMS = 999;
    // Leftovers from an earlier run. Totals are replaced, not accumulated, and one to which no
    // item contributes, such as IPI, must return to zero.
    m.documento.BaseICMS = 1234;
    m.documento.ValorIPI = 5;

    m.motor.SomaTotaisDocumento();
    const TImpostosDocumento& d = m.documento;
    EXPECT_DOUBLE_EQ(d.BaseICMS, 150);
    EXPECT_DOUBLE_EQ(d.ValorICMS, 18);
    EXPECT_DOUBLE_EQ(d.BaseICMSST, 140);
    EXPECT_DOUBLE_EQ(d.ValorICMSST, 7.2);
    EXPECT_DOUBLE_EQ(d.ValorIPI, 0);
    // The FCP base joins the operation's own base and the destination state's: 100 + 50 = 150.
    EXPECT_DOUBLE_EQ(d.BaseFCP, 150);
    EXPECT_DOUBLE_EQ(d.ValorFCP, 2);
    EXPECT_DOUBLE_EQ(d.ValorFCPST, 1);
    EXPECT_DOUBLE_EQ(d.BaseFCPST, 140);
    EXPECT_DOUBLE_EQ(d.ValorICMSUFDestino, 9.95);
    EXPECT_DOUBLE_EQ(d.CreditoSimplesNacional, 1.25);
    EXPECT_EQ(d.ValorICMSDesonerado, Currency::FromDouble(6));
    EXPECT_DOUBLE_EQ(d.BaseISS, 30);
    EXPECT_DOUBLE_EQ(d.ValorISS, 1.5);
    EXPECT_DOUBLE_EQ(d.ValorPISRetido, 0.2);
    // The item total includes services, 100 + 50 + 30, and the services are also totalled apart.
    EXPECT_DOUBLE_EQ(d.ValorItens, 180);
    EXPECT_DOUBLE_EQ(d.ValorServicos, 30);
}

TEST(MontaObservacoesFiscais, SimplesNacional) {
    const QString inicio = "DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL.\r\n";
    const QString fim = "NÃO GERA DIREITO A CRÉDITO FISCAL DE IPI.";
    // Regime 1 gets no Simples remark at all. For the others the opening and closing sentences are
    // fixed, and at most one sentence stands between them: the impediment or the resolution note
    // takes the place of the credit sentence even though the document passes on a credit.
    struct Caso {
        quint8 regime;
        TEnumTributacaoSimples tributacao;
        TEnumTipoNatureza tipo;
        bool credito; // the document passes on a Simples credit
        QStringList esperado;
    } casos[] = {
        {1, TEnumTributacaoSimples::N, TEnumTipoNatureza::V, true, {}},
        {3, TEnumTributacaoSimples::N, TEnumTipoNatureza::V, false, {inicio + fim}},
        {0,
         TEnumTributacaoSimples::O,
         TEnumTipoNatureza::V,
         true,
         {inicio +
          "ESTABELECIMENTO IMPEDIDO DE RECOLHER O ICMS/ISS PELO SIMPLES NACIONAL, NOS TERMOS DO § 1º DO "
          "ART. 20 DA LC 123/2006.\r\n" +
          fim}},
        {0,
         TEnumTributacaoSimples::N,
         TEnumTipoNatureza::M,
         true,
         {inicio + "Nota fiscal emitida nos termos do artigo 57, parágrafo 10° da Resolução n° 94/2011.\r\n" +
          fim}},
        {0,
         TEnumTributacaoSimples::N,
         TEnumTipoNatureza::V,
         true,
         {inicio +
          "PERMITE O APROVEITAMENTO DO CRÉDITO DE ICMS NO VALOR DE R$ 1.234,50 CORRESPONDENTE À ALÍQUOTA DE "
          "2,50%, NOS TERMOS DO ART. 23 DA LC 123/2006.\r\n" +
          fim}},
        {0,
         TEnumTributacaoSimples::N,
         TEnumTipoNatureza::S,
         true,
         {inicio + fim}}, // no credit remark for this nature
        {0, TEnumTributacaoSimples::N, TEnumTipoNatureza::V, false, {inicio + fim}},
    };
    for (const Caso& c : casos) {
        ModeloImpostos m;
        m.Filial().RegimeTributario = c.regime;
        m.Filial().TributacaoSimples = c.tributacao;
        m.Filial().AliquotaCreditoSimples = Currency::FromDouble(2.5);
        m.Natureza().Tipo = c.tipo;
        m.documento.CreditoSimples = c.credito;
        // The amount and the rate of 2.5 must come out in Brazilian format, as 1.234,50 and 2,50%.
        m.documento.CreditoSimplesNacional = 1234.5;
        m.motor.MontaObservacoesFiscais();
        EXPECT_EQ(m.documento.ObservacoesFiscais, c.esperado) << int(c.regime) << " " << int(c.tipo);
    }
}

TEST(MontaObservacoesFiscais, DocumentTotalsRemarks) {
    ModeloImpostos m;
    TImpostosDocumento& d = m.documento;
    // The destination total in the remark is 9,95 of DIFAL plus 2,00 of FCP, that is 11,95. The ST
    // remark prints 3,00 where ValorFCPST is 5, because an FCP amount of 2 is taken off first.
    d.BaseICMSUFDestino = 121.95, d.ValorICMSUFDestino = 9.95, d.ValorFCPUFDestino = 2;
    d.ValorICMSDesonerado = Currency::FromDouble(1234.56);
    d.BaseFCP = 100, d.ValorFCP = 2, d.BaseFCPST = 140, d.ValorFCPST = 5;
    m.motor.MontaObservacoesFiscais();
    EXPECT_EQ(
        d.ObservacoesFiscais,
        QStringList(
            {"ICMS Interestadual p/ Não Contribuinte: BC UF Destino: R$ 121,95 Valor DIFA UF Origem: R$ "
             "0,00 Valor DIFA UF Destino: R$ 9,95 Valor ICMS FCP: R$ 2,00 Valor Total ICMS UF Destino: "
             "R$ 11,95",
             "Valor de ICMS desonerado: R$ 1.234,56.", "Inf. Fisco: FCP: vBCFCP: R$ 100,00 vFCP: R$ 2,00",
             "Inf. Fisco: FCP: vBCFCPST: R$ 140,00 vFCPST: R$ 3,00"}));

    // Returns (type 2) carry no DIFAL or FCP remark.
    d.ObservacoesFiscais.clear();
    m.Natureza().Tipo = TEnumTipoNatureza::D;
    m.motor.MontaObservacoesFiscais();
    EXPECT_EQ(d.ObservacoesFiscais, QStringList({"Valor de ICMS desonerado: R$ 1.234,56."}));

    // Remittance ST, once.
    d.ObservacoesFiscais.clear();
    d.ValorICMSDesonerado = Currency();
    m.Natureza().Tipo = TEnumTipoNatureza::F;
    d.ValorICMSST = 10;
    // The amounts are cleared but the bases set above stay, so the expected list also shows that a
    // base without an amount brings no remark here.
    d.ValorFCP = d.ValorFCPST = d.ValorICMSUFDestino = d.ValorFCPUFDestino = 0;
    m.motor.MontaObservacoesFiscais();
    EXPECT_EQ(
        d.ObservacoesFiscais,
        QStringList({"Incluso em OUTRAS TAXAS R$ 10,00 referente ao ICMS por substituição tributária a ser "
                     "destacado nas notas fiscais de REMESSA posteriores (CFOP 5/6.116 ou 5/6.117)."}));
}

TEST(MontaObservacoesFiscais, ItemRemarks) {
    ModeloImpostos m;
    m.Filial().ObservacaoST = "Protocolo 41/08";
    // Two equal items, one of them cancelled below. The document remarks they call for must appear
    // once, and only the active item gets its own remark.
    for (int n = 0; n < 2; ++n) {
        TImpostosItemDocumento& i = m.Adiciona(100);
        TImpostosEstaduais* origem = i.ImpostosProdutoServico()->EstaduaisOrigem();
        origem->CalculoSubstituicao = TEnumCalculoSubstituicao::D;
        origem->TipoTributacao = TributacaoST;
        i.TipoTributacao = TributacaoST;
        i.BaseICMSSTRetido = 50;
        i.ValorICMSSTRetido = 5;
        i.CSTPIS = "49";
        i.ImpostosProdutoServico()->Origem = TEnumOrigemProduto::Origem4;
    }
    m.Item(1).Cancelado = true;
    m.documento.BaseICMSSTRetido = 50;
    m.documento.ValorICMSSTRetido = 5;
    m.motor.MontaObservacoesFiscais();
    EXPECT_EQ(m.Item(0).ObservacoesItem, QStringList({"Base Calc.ICMS Subst.: 50,00 ICMS Sub.: 5,00."}));
    EXPECT_TRUE(m.Item(1).ObservacoesItem.isEmpty()); // cancelled
    EXPECT_EQ(m.documento.ObservacoesFiscais,
              QStringList({"BASE DE CALCULO DO ICMS ST = R$ 50,00\r\nICMS ST RETIDO = R$ 5,00",
                           "Imposto Recolhido por Substituição - Protocolo 41/08",
                           "Produto fabricado conforme processo produtivo básico."}));

    // A final consumer gets no ST amounts; a transfer from a branch with raised base gets its remark.
    ModeloImpostos t;
    t.documento.ConsumidorFinal = true;
    t.Parceiro().TipoPessoa = TEnumTipoPessoa::Tipo5;
    t.Natureza().Tipo = TEnumTipoNatureza::S;
    t.Filial().BaseICMSMajorada = true;
    TImpostosItemDocumento& i = t.Adiciona(100);
    // No ObservacaoST was set for this branch, so the substitution remark is expected without the
    // dash and text that follow it in the first model.
    i.ImpostosProdutoServico()->EstaduaisOrigem()->CalculoSubstituicao = TEnumCalculoSubstituicao::D;
    i.TipoTributacao = TributacaoST;
    i.ModalidadeST = 2;
    i.AliquotaICMS = 12;
    t.motor.MontaObservacoesFiscais();
    EXPECT_EQ(t.documento.ObservacoesFiscais,
              QStringList({"Imposto Recolhido por Substituição",
                           "Base de ICMS Majorada conf. lei complementar 87 de 1996."}));
}

TEST(CalculaICMSST, SubstitutionOnTheItemValue) {
    // The starting point is 100 raised by an MVA of 40 %, a base of 140. At 18 % that gives 25.20,
    // and less the item's own ICMS of 12 the ST is 13.20. Each row changes one condition and lists
    // the ST base, the ST amount and the ICMS left on the item.
    struct Caso {
        const char* nome;
        std::function<void(ModeloImpostos&, TImpostosItemDocumento&)> ajuste;
        double baseST, valorST, valorICMS;
    } casos[] = {
        {"MVA 40 sobre 100", [](ModeloImpostos&, TImpostosItemDocumento&) {}, 140, 13.20, 12},
        {"base reduzida na origem",
         [](ModeloImpostos&, TImpostosItemDocumento& i) {
             // With this flag the deduction uses ValorICMS rather than ValorICMSIntegral: 25.20 -
             // 10 = 15.20. The two are set to different values so that the source shows.
             i.ImpostosProdutoServico()->EstaduaisOrigem()->ReduzBaseST = true;
             i.ValorICMS = 10;
         },
         140, 15.20, 10},
        {"redução da base ST",
         [](ModeloImpostos&, TImpostosItemDocumento& i) { i.PercentualReducaoBaseST = 10; }, 126, 10.68, 12},
        {"natureza não tributada",
         [](ModeloImpostos& m, TImpostosItemDocumento&) { m.documento.NaturezaTributada = false; }, 140,
         25.20, 12},
        {"ICMS próprio maior", [](ModeloImpostos&, TImpostosItemDocumento& i) { i.ValorICMSIntegral = 30; },
         140, 0, 12},
        {"texto de serviço",
         [](ModeloImpostos& m, TImpostosItemDocumento&) { m.Natureza().TextoServin = "S"; }, 0, 13.20, 12},
        {"sem ST: zera o ICMS", [](ModeloImpostos&, TImpostosItemDocumento& i) { i.ModalidadeST = 1; }, 0, 0,
         0},
        {"interestadual para o PI",
         [](ModeloImpostos& m, TImpostosItemDocumento&) {
             // The destination state alone decides this row: the item is still set up for ST, yet
             // both ST values and the ICMS come out as zero.
             auto* pi = new TImpostosUF(&m.validacao);
             pi->SetSiglaUF("PI");
             m.documento.SetUFDestino(pi);
             m.documento.OperacaoInterna = false;
         },
         0, 0, 0},
        {"sem ST para não contribuinte de fora",
         [](ModeloImpostos& m, TImpostosItemDocumento& i) {
             // Same modality as the row that clears the ICMS, but for an out-of-state final
             // consumer who is not a contributor the ICMS of 12 has to survive.
             i.ModalidadeST = 1;
             m.documento.OperacaoInterna = false;
             m.documento.ConsumidorFinal = true;
         },
         0, 0, 12},
        {"base majorada para contribuinte consumidor de fora",
         [](ModeloImpostos& m, TImpostosItemDocumento& i) {
             auto* rj = new TImpostosUF(&m.validacao);
             rj->SetSiglaUF("RJ");
             rj->AliquotaInterna = 18;
             m.documento.SetUFDestino(rj);
             m.documento.OperacaoInterna = false;
             m.documento.ConsumidorFinal = true;
             m.documento.Contribuinte = true;
             // Here the base contains its own tax: 140 / 0.82 = 170.73. At 18 % that is 30.73,
             // from which this 21.95, and not the 12, is deducted, leaving 8.78.
             i.ValorICMSIntegralPorDentro = 21.95;
         },
         170.73, 8.78, 12},
        {"Simples: fica a ST, sai o ICMS",
         [](ModeloImpostos& m, TImpostosItemDocumento&) { m.Filial().RegimeTributario = 0; }, 140, 13.20, 0},
    };
    for (const Caso& c : casos) {
        ModeloImpostos m;
        m.documento.OperacaoInterna = true;
        m.documento.NaturezaTributada = true;
        m.documento.Valida();
        TImpostosItemDocumento& i = m.Adiciona(100);
        i.ImpostosProdutoServico()->EstaduaisOrigem()->PercentualMVA = 40;
        i.TipoTributacao = TributacaoST;
        i.ModalidadeST = 2;
        i.PercentualMVA = 40;
        i.AliquotaICMSST = 18;
        i.BaseICMS = 100;
        i.ValorICMS = i.ValorICMSIntegral = 12;
        i.ValorICMSDesonerado = Currency::FromDouble(1);
        // Runs after the common values are in place, so a row only states what differs from the
        // starting point.
        c.ajuste(m, i);
        m.motor.CalculaICMSST();
        EXPECT_NEAR(i.BaseICMSST, c.baseST, 1e-9) << c.nome;
        EXPECT_NEAR(i.ValorICMSST, c.valorST, 1e-9) << c.nome;
        EXPECT_NEAR(i.ValorICMS, c.valorICMS, 1e-9) << c.nome;
    }
}

TEST(CalculaICMSST, FCPOnTheSTBaseAndValuesRetainedAtPurchase) {
    ModeloImpostos m;
    m.documento.OperacaoInterna = true;
    m.documento.NaturezaTributada = true;
    m.documento.Valida();
    TImpostosItemDocumento& p = m.Adiciona(100);
    p.ImpostosProdutoServico()->EstaduaisOrigem()->PercentualMVA = 40;
    p.TipoTributacao = TributacaoST;
    p.ModalidadeST = 2;
    p.PercentualMVA = 40;
    p.AliquotaICMSST = 18;
    p.AliquotaFCP = 2;
    // Given a rate different from the operation's 2 % so that the result tells which one was used.
    // In an internal sale it is the 2 %: 140 at 2 % gives 2.80.
    p.AliquotaFCPUFDestino = 1;
    TImpostosItemDocumento& s = m.Adiciona(30, true);
    // Amounts retained at purchase belong to the tax profile, and the calculation copies them to
    // the item. A service carries them here, so the copy does not depend on the item being goods.
    s.ImpostosProdutoServico()->BaseICMSSTRetido = 50;
    s.ImpostosProdutoServico()->ValorICMSSTRetido = 5;
    s.ImpostosProdutoServico()->ValorICMSEntrada = 7;
    m.motor.CalculaICMSST();
    EXPECT_DOUBLE_EQ(p.AliquotaFCPST, 2); // the operation's own FCP in an internal sale
    EXPECT_DOUBLE_EQ(p.BaseFCPST, 140);
    EXPECT_DOUBLE_EQ(p.ValorFCPST, 2.80);
    EXPECT_DOUBLE_EQ(s.BaseICMSSTRetido, 50);
    EXPECT_DOUBLE_EQ(s.ValorICMSSTRetido, 5);
    EXPECT_DOUBLE_EQ(s.ValorICMSEntradaItem, 7);
}

// The destination's application code says where its reduction holds: D in internal operations, O
// in interstate ones, F in neither of these rows. The rate is rounded to four decimals, so
// 33.333333 becomes 33.3333. When the destination has no taxation type, the origin's 10 is used.
TEST(ParametrosBase, STReductionAndInternalRate) {
    struct Caso {
        TEnumAplicacaoReducao aplicacao;
        bool interna;
        TEnumTipoTributacao destinoTrib;
        double esperado;
    } casos[] = {
        {TEnumAplicacaoReducao::Outro, true, TributacaoST, 33.3333},
        {TEnumAplicacaoReducao::D, true, TributacaoST, 33.3333},
        {TEnumAplicacaoReducao::D, false, TributacaoST, 0},
        {TEnumAplicacaoReducao::O, false, TributacaoST, 33.3333},
        {TEnumAplicacaoReducao::O, true, TributacaoST, 0},
        {TEnumAplicacaoReducao::F, true, TributacaoST, 0},
        {TEnumAplicacaoReducao::Outro, true, TEnumTipoTributacao::Nenhum,
         10}, // the destination does not govern: the origin's reduction
    };
    for (const Caso& c : casos) {
        ModeloImpostos m;
        m.documento.OperacaoInterna = c.interna;
        TImpostosItemDocumento& i = m.Adiciona(100);
        auto* destino = new TImpostosEstaduais(&m.validacao);
        destino->AplicacaoReducao = c.aplicacao;
        destino->TipoTributacao = c.destinoTrib;
        destino->PercentualReducaoConsumidor = 33.333333;
        i.ImpostosProdutoServico()->SetEstaduaisDestino(destino);
        i.ImpostosProdutoServico()->EstaduaisOrigem()->PercentualReducaoConsumidor = 10;
        i.TipoTributacao = TributacaoST;
        // A marker that no row expects. It must be replaced for an item under ST, even by 0, and
        // must survive for an item under normal taxation.
        i.PercentualReducaoBaseST = 99;
        m.motor.DefineReducaoBaseST(&i);
        EXPECT_DOUBLE_EQ(i.PercentualReducaoBaseST, c.esperado) << int(c.aplicacao) << " " << c.interna;
        i.TipoTributacao = TributacaoNormal; // only items under ST
        i.PercentualReducaoBaseST = 99;
        m.motor.DefineReducaoBaseST(&i);
        EXPECT_DOUBLE_EQ(i.PercentualReducaoBaseST, 99);
    }

    ModeloImpostos m;
    // Three different rates tell the sources apart: 18 from the profile, 12 as the special rate
    // and 17 from the state. The special rate is used for a partner of type Tipo3, and when it is
    // 0 the state's 17 applies rather than the profile's 18.
    m.documento.UFOrigem()->AliquotaInterna = 17;
    TImpostosItemDocumento& i = m.Adiciona(100);
    TImpostosEstaduais* destino = i.ImpostosProdutoServico()->EstaduaisDestino();
    destino->AliquotaICMS = 18;
    destino->AliquotaICMSEspecial = 12;
    i.TipoTributacao = TributacaoST;
    m.motor.DefineAliquotaInterna(&i);
    EXPECT_DOUBLE_EQ(i.AliquotaICMSST, 18);
    m.Parceiro().TipoPessoa = TEnumTipoPessoa::Tipo3;
    m.motor.DefineAliquotaInterna(&i);
    EXPECT_DOUBLE_EQ(i.AliquotaICMSST, 12);
    destino->AliquotaICMSEspecial = 0;
    m.motor.DefineAliquotaInterna(&i);
    EXPECT_DOUBLE_EQ(i.AliquotaICMSST, 17);
    TImpostosItemDocumento& s = m.Adiciona(10, true);
    s.TipoTributacao = TributacaoST;
    m.motor.DefineAliquotaInterna(&s);
    EXPECT_DOUBLE_EQ(s.AliquotaICMSST, 0);
}

TEST(ParametrosBase, SimplesCreditAndOperationFlags) {
    // Only the first row earns the credit. Each other row breaks a single condition: the regime,
    // the branch's permission, the final consumer or a partner who is also under Simples.
    struct Caso {
        quint8 regime;
        bool permite, consumidor, optante, credito;
    } casos[] = {
        {0, true, false, false, true}, {1, true, false, false, false}, {0, false, false, false, false},
        {0, true, true, false, false}, {0, true, false, true, false},
    };
    for (const Caso& c : casos) {
        ModeloImpostos m;
        m.Filial().RegimeTributario = c.regime;
        m.Filial().PermiteCreditoSimples = c.permite;
        m.documento.ConsumidorFinal = c.consumidor;
        m.Parceiro().OptanteSimples = c.optante;
        m.motor.DefineCreditoSimples();
        EXPECT_EQ(m.documento.CreditoSimples, c.credito)
            << int(c.regime) << c.permite << c.consumidor << c.optante;
    }

    ModeloImpostos m;
    // Being a final consumer is not enough by itself: once the partner is also a contributor, the
    // answer turns false.
    m.documento.ConsumidorFinal = true;
    EXPECT_TRUE(m.motor.VendaInterestadualNaoContribuinte());
    m.documento.Contribuinte = true;
    EXPECT_FALSE(m.motor.VendaInterestadualNaoContribuinte());

    m.Natureza().Tipo = TEnumTipoNatureza::S;
    m.Parceiro().TipoPessoa = TEnumTipoPessoa::Tipo5;
    // The two CNPJs share their first eight digits, which identify the company, and differ in the
    // branch number, so partner and branch are two establishments of the same company.
    m.Parceiro().NumeroDocumento = "11222333000181";
    m.Filial().CNPJ = "11222333000262";
    m.Filial().SubstitutoTributario = true;
    EXPECT_FALSE(m.motor.TransferenciaEntreFiliaisST()); // no destination branch
    auto* destino = new TImpostosFilial(&m.validacao);
    // Both branches have to be tax substitutes, and the destination branch must be known before
    // the transfer counts.
    destino->SubstitutoTributario = true;
    m.documento.SetFilialDestino(destino);
    EXPECT_TRUE(m.motor.TransferenciaEntreFiliaisST());
    // With identical numbers the branch would be transferring to itself, which is not a transfer
    // between branches.
    m.Filial().CNPJ = m.Parceiro().NumeroDocumento;
    EXPECT_FALSE(m.motor.TransferenciaEntreFiliaisST());
}

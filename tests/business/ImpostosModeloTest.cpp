/*
 * Exercises the tax model on its own, without running a calculation: setters that refuse bad
 * values, Valida checks that report absent parts, totals summed from items, and values an item or
 * a nature derives from its fields. Model objects take a TImpostosValidacao in their constructor
 * and write messages to it instead of returning error text; the tests then read that collector
 * back. Messages are compared in full, origin between bars included, so changing a wording or
 * moving a check to another class breaks a test here. Valida also completes the document, which is
 * why several tests call it for its effect and not for its result.
 */
#include "ImpostosFixture.h"

#include <gtest/gtest.h>

#include <functional>

// Each case works on a collector of its own and must leave exactly one message in it. That catches
// a refusal reported twice as well as one not reported, and it forces each case to be valid in all
// respects but the one it is about.
TEST(ImpostosModelo, BadValuesAreReportedAndNotStored) {
    struct Caso {
        // Takes the collector by pointer because the model objects keep using it after
        // construction; the loop below owns it and outlives the action.
        std::function<void(TImpostosValidacao*)> acao;
        const char* mensagem;
    } casos[] = {
        {[](TImpostosValidacao* v) {
             // A valid value goes in first, so the check can tell "refused" from "stored as
             // blank". Two spaces count as blank just like an empty text.
             TImpostosUF uf(v);
             uf.SetSiglaUF("SC");
             uf.SetSiglaUF("  ");
             EXPECT_EQ(uf.SiglaUF(), "SC");
         },
         "É obrigatório informar uma sigla para o Estado |TImpostosUF.SetSiglaUF|."},
        {[](TImpostosValidacao* v) { TImpostosParceiro(v).SetChaveParceiro(""); },
         "É obrigatório informar a chave do Parceiro |TImpostosParceiro.SetChaveParceiro|."},
        {[](TImpostosValidacao* v) { TImpostosConfiguracoes(v).SetChaveParceiroVendaAoConsumidor(" "); },
         "É obrigatório informar a Chave de Venda ao Consumidor "
         "|TImpostosConfiguracoes.SetChaveParceiroVendaAoConsumidor|."},
        {[](TImpostosValidacao* v) {
             // Zero is refused and the earlier 10 survives, so a caller that ignores the message
             // goes on with the old price.
             TImpostosItemDocumento i(v);
             i.SetPrecoVenda(10);
             i.SetPrecoVenda(0);
             EXPECT_EQ(i.PrecoVenda(), 10);
         },
         "É obrigatório informar o Preço de Venda. |TImpostosItemDocumento.SetPrecoVenda|."},
        {[](TImpostosValidacao* v) { TImpostosItemDocumento(v).SetPrecoUnitarioSemVariacoes(-1); },
         "É obrigatório informar o Preço Unitário sem Variações. "
         "|TImpostosItemDocumento.SetPrecoUnitarioSemVariacoes|."},
        {[](TImpostosValidacao* v) {
             TImpostosItemDocumento i(v);
             i.SetQuantidadeVendida(3);
             i.SetQuantidadeVendida(0);
             EXPECT_EQ(i.QuantidadeVendida(), 3);
         },
         "É obrigatório informar a Quantidade Vendida. |TImpostosItemDocumento.SetQuantidadeVendida|."},
        {[](TImpostosValidacao* v) { EXPECT_FALSE(TImpostosUF(v).Valida()); },
         "É obrigatório informar uma sigla para o Estado |TImpostosUF.Valida|."},
        {[](TImpostosValidacao* v) { EXPECT_FALSE(TImpostosFilial(v).Valida()); },
         "É obrigatório informar um estado para a Filial |TImpostosFilial.Valida|."},
        {[](TImpostosValidacao* v) { EXPECT_FALSE(TImpostosParceiro(v).Valida()); },
         "É obrigatório informar a chave do Parceiro |TImpostosParceiro.Valida|."},
        {[](TImpostosValidacao* v) {
             // A fresh nature already passes: its initial type is an accepted one, and it is Outro
             // that Valida refuses.
             TImpostosNatureza n(v);
             EXPECT_TRUE(n.Valida());
             n.Tipo = TEnumTipoNatureza::Outro;
             EXPECT_FALSE(n.Valida());
         },
         "É obrigatório informar o Tipo da Natureza |TImpostosNatureza.Valida|."},
        {[](TImpostosValidacao* v) {
             // State and municipal profiles are given so that the federal one is the only gap. The
             // origin in the message is the shared base class TImpostosProdutoServico, not the
             // service.
             TImpostosServico s(v);
             s.SetEstaduaisOrigem(new TImpostosEstaduais(v));
             s.SetImpostosMunicipais(new TImpostosMunicipais);
             EXPECT_FALSE(s.Valida());
         },
         "É obrigatório informar os Impostos Federais |TImpostosProdutoServico.Valida|."},
        {[](TImpostosValidacao* v) {
             TImpostosProduto p(v);
             p.SetFederais(new TImpostosFederais);
             EXPECT_FALSE(p.Valida());
         },
         "É obrigatório informar os Impostos Estaduais |TImpostosProdutoServico.Valida|."},
        {[](TImpostosValidacao* v) {
             // Here the origin is TImpostosServico: the municipal check sits in the service's own
             // Valida, next to the federal and state checks of the base class.
             TImpostosServico s(v);
             s.SetEstaduaisOrigem(new TImpostosEstaduais(v));
             s.SetFederais(new TImpostosFederais);
             EXPECT_FALSE(s.Valida());
         },
         "É obrigatório informar os Impostos Municipais |TImpostosServico.Valida|."},
    };
    for (const Caso& c : casos) {
        TImpostosValidacao v;
        c.acao(&v);
        // ASSERT stops the test when the count is wrong, because the lines below read the first
        // message and there might be none.
        ASSERT_EQ(v.Mensagens().Count(), 1) << c.mensagem;
        // MensagemAtual reads the message at the list's current position, so the list is put on
        // its first entry before reading.
        v.Mensagens().Primeiro();
        EXPECT_EQ(v.Mensagens().MensagemAtual()->Mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(v.Mensagens().MensagemAtual()->Severidade, tmErro);
    }
}

// The collector is a precondition of the setters: with a null one they raise even for values that
// would be accepted, such as the key "001" or the price 1.
TEST(ImpostosModelo, WithoutCollectorOperationsRaiseAndProfileChecksFail) {
    TImpostosParceiro parceiro(nullptr);
    // Written as try and catch because the text is compared too, which EXPECT_THROW cannot do.
    try {
        parceiro.SetChaveParceiro("001");
        FAIL() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message,
                  "TImpostosParceiro.SetChaveParceiro - FImpostosValidacao nulo. Condição inválida "
                  "para cálculo de impostos. Contate o suporte.");
    }
    EXPECT_THROW(TImpostosItemDocumento(nullptr).SetPrecoVenda(1), Exception);
    EXPECT_THROW(TImpostosDocumento(nullptr).Valida(), Exception);

    // A product's or service's check turns the failure into false.
    TImpostosProduto produto(nullptr);
    // Both profiles are present, so the false below comes from the null collector and not from an
    // incomplete product.
    produto.SetFederais(new TImpostosFederais);
    produto.SetEstaduaisOrigem(new TImpostosEstaduais(nullptr));
    EXPECT_FALSE(produto.Valida());
    EXPECT_FALSE(TImpostosServico(nullptr).Valida());
}

TEST(ImpostosModelo, CollectorDropsDebugMessages) {
    TImpostosValidacao v;
    // A debug message is discarded when it is added, so it can neither show up in the text nor
    // make TemMensagens true.
    v.Adiciona(tmDebug, "", "rastro");
    EXPECT_FALSE(v.TemMensagens());
    v.Adiciona(tmAviso, TImpostosValidacao::MontaOrigemItem(3), "atenção");
    EXPECT_TRUE(v.TemMensagens());
    // The item origin brings a line break in front of itself, and the message ends with another.
    EXPECT_EQ(v.MontaTexto(999), "\r\n[ITEM: 3] atenção\r\n");
    v.Limpa();
    EXPECT_FALSE(v.TemMensagens());
}

TEST(ImpostosDocumento, ValidaReportsMissingPartsAndUsesTheOriginAsDestination) {
    ModeloImpostos m;
    m.Adiciona(10);
    EXPECT_EQ(m.documento.UFDestino(), nullptr);
    // Valida is more than a check: with no destination state set, it makes the destination point
    // to the origin object itself, not to a copy.
    EXPECT_TRUE(m.documento.Valida());
    EXPECT_EQ(m.documento.UFDestino(), m.documento.UFOrigem());
    EXPECT_FALSE(m.validacao.TemMensagens());

    // A transfer needs the destination branch; an item's profile is checked; a missing profile too.
    m.Natureza().Tipo = TEnumTipoNatureza::S;
    m.Item(0).ImpostosProdutoServico()->SetFederais(nullptr);
    // An item with no product or service profile. Items are numbered from 1 in messages, so this
    // one at index 1 is reported as "[ITEM: 2]".
    m.documento.Itens()->Add(new TImpostosItemDocumento(&m.validacao));
    EXPECT_FALSE(m.documento.Valida());
    // Valida does not stop at the first fault: the document's own messages come first, then those
    // of the items in order. The message written by the profile's check carries no item number,
    // while the one written by the document does.
    EXPECT_EQ(m.Texto(),
              "É obrigatório informar a Filial de Destino do Documento para Saída via Transferência "
              "|TImpostosDocumento.Valida|.\r\n"
              "É obrigatório informar os Impostos Federais |TImpostosProdutoServico.Valida|.\r\n"
              "[ITEM: 2] É obrigatório informar os Impostos do Produto ou Serviço do Item "
              "|TImpostosDocumento.Valida|.\r\n");

    // A second collector keeps the messages already gathered by the first document out of this
    // comparison.
    TImpostosValidacao v;
    TImpostosDocumento vazio(&v);
    EXPECT_FALSE(vazio.Valida());
    EXPECT_EQ(v.MontaTexto(999),
              "É obrigatório informar a Filial do Documento |TImpostosDocumento.Valida|.\r\n"
              "É obrigatório informar o Parceiro do Documento |TImpostosDocumento.Valida|.\r\n"
              "É obrigatório informar a Natureza do Documento |TImpostosDocumento.Valida|.\r\n"
              "É obrigatório informar o Estado de Origem do Documento "
              "|TImpostosDocumento.Valida|.\r\n");
    // With no origin state there is nothing to reuse, so the destination stays null even after
    // Valida.
    EXPECT_EQ(vazio.UFDestino(), nullptr);
}

TEST(ImpostosDocumento, ReplacingTheOriginDropsItsUseAsDestination) {
    ModeloImpostos m;
    // Called only to make origin and destination share one object, the situation the rest of the
    // test depends on.
    m.documento.Valida();
    ASSERT_EQ(m.documento.UFDestino(), m.documento.UFOrigem());
    auto* rj = new TImpostosUF(&m.validacao);
    rj->SetSiglaUF("RJ");
    // The document owns its states and frees the old origin here. As the destination was that same
    // object, it has to be cleared too; the next Valida then fills it with RJ.
    m.documento.SetUFOrigem(rj);
    EXPECT_EQ(m.documento.UFDestino(), nullptr); // not left pointing at the freed state
    m.documento.Valida();
    EXPECT_EQ(m.documento.UFDestino()->SiglaUF(), "RJ");

    auto* ba = new TImpostosUF(&m.validacao);
    ba->SetSiglaUF("BA");
    m.documento.SetUFDestino(ba);
    // From here one object stands in both places again, so the document must release it only once
    // when it is destroyed.
    m.documento.SetUFDestino(m.documento.UFOrigem()); // frees BA, destination is the origin again
    EXPECT_EQ(m.documento.UFDestino(), rj);
}

TEST(ImpostosDocumento, SumsOfTheItems) {
    ModeloImpostos m;
    TImpostosItemDocumento& a = m.Adiciona(100);
    TImpostosItemDocumento& b = m.Adiciona(50);
    TImpostosItemDocumento& s = m.Adiciona(30, true);
    // Items a and b are on promotion, 100 + 50 = 150. Only b also permits a discount, so the total
    // without discount counts a alone, 100.
    a.EmPromocao = true;
    b.EmPromocao = true;
    b.PermiteDescontoPromocao = true;
    a.FreteRateado = 1.5, b.FreteRateado = 2.25;
    a.SeguroRateado = 0.1, s.SeguroRateado = 0.2;
    a.OutrasDespesasRateadas = 3;
    a.DescontoAcrescimoRateado = -4, b.DescontoAcrescimoRateado = -1;
    a.ValorMonetarioRateado = Currency::FromDouble(0.1), b.ValorMonetarioRateado = Currency::FromDouble(0.2);

    // Writes its totals into the document's fields, so they are stale until it runs again after an
    // item changes. SomaPrecosVenda and SomaPrecosServicos return their sums instead.
    m.documento.SomaValores();
    EXPECT_DOUBLE_EQ(m.documento.ValorItens, 180);
    EXPECT_DOUBLE_EQ(m.documento.ValorProdutos, 150);
    EXPECT_DOUBLE_EQ(m.documento.ValorServicos, 30);
    EXPECT_DOUBLE_EQ(m.documento.ValorItensPromocao, 150);
    EXPECT_DOUBLE_EQ(m.documento.ValorItensPromocaoSemDesconto, 100);
    EXPECT_DOUBLE_EQ(m.documento.SomaPrecosVenda(), 180);
    EXPECT_DOUBLE_EQ(m.documento.SomaPrecosServicos(), 30);

    // Each of these sums one apportioned field over the items into the document field of the same
    // meaning; items left at zero add nothing, as with 1.5 + 2.25 = 3.75 for freight.
    m.documento.SomaFrete();
    m.documento.SomaSeguro();
    m.documento.SomaOutrasDespesas();
    m.documento.SomaDescontoAcrescimo();
    m.documento.SomaValorMonetario();
    EXPECT_DOUBLE_EQ(m.documento.Frete, 3.75);
    // In binary floating point 0.1 + 0.2 is not exactly 0.3, hence the tolerance.
    EXPECT_NEAR(m.documento.Seguro, 0.3, 1e-12);
    EXPECT_DOUBLE_EQ(m.documento.OutrasDespesas, 3);
    EXPECT_DOUBLE_EQ(m.documento.DescontoAcrescimo, -5);
    EXPECT_DOUBLE_EQ(m.documento.ValorMonetario, 0.3); // summed in fixed point

    // The search is by the item's Chave, case-sensitive, and gives the item itself or null when no
    // key matches.
    EXPECT_EQ(m.documento.LocalizaItem("2"), &b);
    EXPECT_EQ(m.documento.LocalizaItem("x"), nullptr);
    b.Chave = "Ab";
    EXPECT_EQ(m.documento.LocalizaItem("ab"), nullptr);
    EXPECT_EQ(m.documento.LocalizaItem("Ab"), &b);
}

TEST(ImpostosItemDocumento, DerivedValues) {
    TImpostosValidacao v;
    TImpostosItemDocumento i(&v);
    i.SetPrecoVenda(95);
    i.SetPrecoUnitarioSemVariacoes(33.333);
    i.SetQuantidadeVendida(3);
    // 3 x 33.333 = 99.999, and 95 - 99.999 = -4.999, which rounds to -5.00. The variation is
    // negative when the item sells below its unit price.
    EXPECT_DOUBLE_EQ(i.ValorVariacaoItem(), -5.00); // 95 - 3 x 33.333, rounded
    i.DescontoAcrescimoRateado = -2;
    i.FreteRateado = 1;
    i.SeguroRateado = 0.5;
    i.OutrasDespesasRateadas = 0.25;
    i.ValorIPI = 3;
    // The goods value takes the variation back out (95 + 5), then applies the discount of -2 and
    // removes the IPI of 3, giving 95. Freight, insurance and other expenses stay out.
    EXPECT_DOUBLE_EQ(i.ValorMercadoriaItem(), 95 + 5 - 2 - 3);
    // The gross value does the reverse: it adds discount, freight, insurance and expenses to the
    // price, 94.75, and ignores IPI and variation.
    EXPECT_DOUBLE_EQ(i.ValorBrutoItem(), 95 - 2 + 1 + 0.5 + 0.25);
    i.ValorVariacao = 1.5; // given by the caller
    EXPECT_DOUBLE_EQ(i.ValorVariacaoItem(), 1.5);

    // A discount remainder is accepted while the item's discount stays within its value.
    EXPECT_TRUE(i.AceitaAjuste(0.01));
    // The item already has a discount of 2, so another 93 brings it to 95, exactly its price: the
    // limit itself is accepted, one cent beyond is not.
    EXPECT_TRUE(i.AceitaAjuste(-93));
    EXPECT_FALSE(i.AceitaAjuste(-93.01));
}

TEST(ImpostosItemDocumento, DeliveryTypes) {
    const std::pair<TEnumTipoEntrega, bool> casos[] = {
        {TEnumTipoEntrega::ClienteLeva, false},    {TEnumTipoEntrega::EntregaDireta, false},
        {TEnumTipoEntrega::LojaEntrega, true},     {TEnumTipoEntrega::RetiraDeposito, false},
        {TEnumTipoEntrega::EmOutraLoja, true},     {TEnumTipoEntrega::EntregaFutura, true},
        {TEnumTipoEntrega::ApenasOrcamento, true}, {TEnumTipoEntrega::VendaSobEncomenda, true},
        {TEnumTipoEntrega::Tipo9, false}};
    TImpostosValidacao v;
    TImpostosItemDocumento i(&v);
    // A fresh item starts as Tipo9, which counts as no delivery until the caller chooses a type.
    EXPECT_EQ(i.TipoEntrega, TEnumTipoEntrega::Tipo9);
    for (auto [tipo, entrega] : casos) {
        i.TipoEntrega = tipo;
        EXPECT_EQ(i.TemEntrega(), entrega) << int(tipo);
    }
}

TEST(ImpostosNatureza, OutputOperations) {
    // For type N the CFOP decides: 5102 is an output and 1102 is not. Types C and V are outputs
    // even with 1102, and P is not one even with 5102, so there the type outweighs the CFOP.
    struct Caso {
        TEnumTipoNatureza tipo;
        const char* cfop;
        bool saida;
    } casos[] = {
        {TEnumTipoNatureza::C, "1102", true},     {TEnumTipoNatureza::M, "", true},
        {TEnumTipoNatureza::A, "", true},         {TEnumTipoNatureza::F, "", true},
        {TEnumTipoNatureza::S, "", true},         {TEnumTipoNatureza::V, "1102", true},
        {TEnumTipoNatureza::R, "", true},         {TEnumTipoNatureza::P, "5102", false},
        {TEnumTipoNatureza::D, "", false},        {TEnumTipoNatureza::E, "", false},
        {TEnumTipoNatureza::O, "", false},        {TEnumTipoNatureza::I, "", false},
        {TEnumTipoNatureza::N, "5102", true},     {TEnumTipoNatureza::N, "1102", false},
        {TEnumTipoNatureza::J, "2102", false},    {TEnumTipoNatureza::B, "", true},
        {TEnumTipoNatureza::Outro, "6108", true},
    };
    for (const Caso& c : casos) {
        // EhSaida reads only the nature's own fields and needs no collector, unlike the setters.
        TImpostosNatureza n(nullptr);
        n.Tipo = c.tipo;
        n.CFOPInterno = c.cfop;
        EXPECT_EQ(n.EhSaida(), c.saida) << int(c.tipo) << " " << c.cfop;
    }
}

TEST(ImpostosProdutoServico, DestinationDataAndBenefitCodes) {
    TImpostosValidacao v;
    TImpostosProduto p(&v);
    auto* origem = new TImpostosEstaduais(&v);
    p.SetEstaduaisOrigem(origem);
    EXPECT_EQ(p.EstaduaisDestino(), origem); // same state: the origin data serves both
    // a fresh state profile: reduction type "C" and the consumer reduction applied on every operation,
    // no reduction of its own
    EXPECT_EQ(origem->TipoReducao, TEnumTipoReducao::C);
    EXPECT_EQ(origem->AplicacaoReducao, TEnumAplicacaoReducao::Outro);
    EXPECT_EQ(origem->PercentualReducao, 0);
    EXPECT_EQ(origem->PercentualReducaoConsumidor, 0);
    auto* destino = new TImpostosEstaduais(&v);
    // Once a destination profile is set it is returned in place of the origin; until then both
    // getters give the same object.
    p.SetEstaduaisDestino(destino);
    EXPECT_EQ(p.EstaduaisDestino(), destino);

    // The table is addressed by position, not by the first digit of the CST: "20" reads position
    // 2, but "90" reads position 10. A three-digit code such as "101" has no entry and gives an
    // empty text.
    origem->CodigosBeneficio[2] = "SP800001";
    origem->CodigosBeneficio[10] = "SP990001";
    EXPECT_EQ(origem->CodigoBeneficioCST("20"), "SP800001");
    EXPECT_EQ(origem->CodigoBeneficioCST("90"), "SP990001");
    EXPECT_EQ(origem->CodigoBeneficioCST("101"), "");

    TImpostosFederais f;
    f.AliquotaIPI = 10;
    // 1 + 10 / 100: the factor that turns a value without IPI into one with it.
    EXPECT_DOUBLE_EQ(f.FatorIPI(), 1.1);
    EXPECT_TRUE(f.RetemCOFINS);
    EXPECT_TRUE(f.IPIIncluidoNoPreco);
}

// What the user reads of a report: the messages without the program's own class and method names.
TEST(ImpostosModelo, TheUsersTextLeavesOutTheOrigins) {
    // In these cases a Class.Method name between bars or square brackets goes, along with the
    // space before it, while the sentence's full stop stays. "[ITEM: 2]" is kept because the user
    // needs it, and loose bars in ordinary text are left alone.
    const struct {
        const char* relatorio;
        const char* texto;
    } casos[] = {
        {"É obrigatório informar a chave do Parceiro |TImpostosParceiro.SetChaveParceiro|.",
         "É obrigatório informar a chave do Parceiro."},
        {"Código de enquadramento inválido. [TImpostos.ValidaCodEnquadramentoIPI]\r\n[ITEM: 2] Sem NCM.\r\n",
         "Código de enquadramento inválido.\r\n[ITEM: 2] Sem NCM.\r\n"},
        {"Houve inconsistência no cálculo de impostos |FImpostos.Documento.Valida|.",
         "Houve inconsistência no cálculo de impostos."},
        {"Valor | total | sem origem.", "Valor | total | sem origem."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoAoUsuario(QString::fromUtf8(c.relatorio)), QString::fromUtf8(c.texto)) << c.relatorio;
}

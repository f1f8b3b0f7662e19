/*
 * Runs the import tax calculation through the shared fixture and checks customs value, ICMS by
 * gross-up, deferral, substitution and the messages for zero divisors. Each test starts from
 * Importacao, which fixes an import nature, one exchange rate and an 18 % ICMS rate; Importado
 * then adds goods at a foreign price. Document and configuration fields have to be set before
 * Calcula, which leaves its results in the items and the document. Where messages are expected,
 * Falha is called in place of Calcula and yields their text.
 */
#include "CalculoFixture.h"

#include "business/NVUCalculoImpostosImportacao.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

Currency Fixo(double v) {
    return Currency::FromDouble(v);
}

// An import from SP under an import nature (CFOP 3102), exchange rate 5 for everything.
struct Importacao : CalculoTeste {
    Importacao() {
        Natureza().Tipo = TEnumTipoNatureza::I;
        Natureza().CFOPInterno = "310200";
        // The four rates are separate fields that happen to share one value. A test can zero one
        // of them and keep the others, as the customs expense case below does with TaxaCambio.
        Doc().TaxaCambio = Doc().TaxaCambioFOB = Doc().TaxaCambioFrete = Doc().TaxaCambioSeguro = Fixo(5);
        Cfg().CalculaICMSImportacao = true;
        Cfg().AliquotaICMSImportacao = Fixo(18);
    }

    // Goods at a foreign unit price; the caller's sale value is the price in local currency.
    TImpostosItemDocumento& Importado(double precoMoeda, double quantidade, double peso = 1) {
        // The factor 5 repeats the exchange rate set in the constructor, so both have to change
        // together. Importado(25, 4) gives a sale value of 25 * 5 * 4 = 500.
        TImpostosItemDocumento& item = Produto(precoMoeda * 5 * quantidade, quantidade);
        item.PrecoUnitarioMoeda = precoMoeda;
        item.PesoRateioFrete = Fixo(peso);
        return item;
    }
};

} // namespace

TEST(Importacao, InternationalFreightAndInsuranceByWeightAndFOB) {
    Importacao c;
    c.Importado(10, 30, 1); // FOB 300
    c.Importado(25, 4, 3);  // FOB 100
    c.Doc().FreteInternacionalMoeda = Fixo(100);
    c.Doc().SeguroInternacionalMoeda = Fixo(20);
    c.Calcula();
    // Freight follows PesoRateioFrete as given, not multiplied by the quantity: 100 * 1 / 4 = 25
    // and 100 * 3 / 4 = 75. Insurance follows FOB: 20 * 300 / 400 = 15, leaving 5 for the second
    // item.
    EXPECT_EQ(c.Item(0).FreteMoeda, Fixo(25));
    EXPECT_EQ(c.Item(1).FreteMoeda, Fixo(75));
    EXPECT_EQ(c.Item(0).SeguroMoeda, Fixo(15));
    EXPECT_EQ(c.Item(1).SeguroMoeda, Fixo(5));
    // FOB 100 + freight 75 + insurance 5 = 180, times the rate 5 = 900, divided by 4 units = 225.
    // The calculation replaces the sale value of 500 given at creation with this customs value.
    EXPECT_EQ(c.Item(1).CIFMoeda, Fixo(180));
    EXPECT_EQ(c.Item(1).ValorAduaneiro, Fixo(900));
    EXPECT_EQ(c.Item(1).ValorAduaneiroUnitario, Fixo(225));
    EXPECT_CENTAVOS(c.Item(1).FreteRateado, 375.00);
    EXPECT_CENTAVOS(c.Item(1).SeguroRateado, 25.00);
    EXPECT_CENTAVOS(c.Item(1).PrecoVenda(), 900.00);
    EXPECT_DOUBLE_EQ(c.Item(1).ValorItem, 225);
    EXPECT_DOUBLE_EQ(c.Item(1).PrecoUnitarioSemVariacoes(), 225);
    EXPECT_TRUE(c.impostos.Calculado());
    EXPECT_NE(dynamic_cast<TCalculoImpostosImportacao*>(c.impostos.CalculoImpostos()), nullptr);
}

TEST(Importacao, DeferredICMSAndTheSituationByOrigin) {
    struct Caso {
        TEnumOrigemProduto origem;
        // The first digit follows the product's origin; the 51 comes from the deferral.
        const char* cst;
    } casos[] = {
        {TEnumOrigemProduto::Nenhum, "051"},
        {TEnumOrigemProduto::Origem1, "151"},
        {TEnumOrigemProduto::Origem2, "251"},
        {TEnumOrigemProduto::Origem3, ""}, // other origins keep the code they had
    };
    for (const Caso& caso : casos) {
        Importacao c;
        c.Importado(164, 1); // customs value 820.00, grossed up by 18 %: base 1,000.00
        c.Item(0).ImpostosProdutoServico()->Origem = caso.origem;
        c.Cfg().PercentualDiferimentoImportacao = Fixo(100);
        // The blanks around the number are deliberate: the fiscal note must come out trimmed.
        c.Cfg().NumeroTTD = " 409 ";
        c.Calcula();
        const TImpostosItemDocumento& r = c.Item(0);
        EXPECT_CENTAVOS(r.BaseICMS, 1000.00);
        EXPECT_EQ(r.ValorICMSOperacao, Fixo(180));
        // At 100 % the whole 180.00 is deferred, so the ICMS due is zero while the operation and
        // full values still show 180.00.
        EXPECT_EQ(r.ValorICMSDiferido, Fixo(180));
        EXPECT_EQ(r.ValorICMS, 0);
        EXPECT_CENTAVOS(r.ValorICMSIntegral, 180.00);
        EXPECT_EQ(r.PercentualDiferimento, Fixo(100));
        EXPECT_EQ(r.CSTICMS, caso.cst);
        EXPECT_EQ(c.Doc().ObservacoesFiscais, QStringList({"ICMS Diferido. TTD nr. 409"}));
    }
}

TEST(Importacao, WithoutICMSCalculation) {
    Importacao c;
    c.Cfg().CalculaICMSImportacao = false;
    c.Importado(100, 1);
    c.Importado(100, 1);
    // The reduction shows that the situation code is still chosen with the ICMS calculation off:
    // this item gets 020 instead of 000 although its base and value stay zero.
    c.Origem(1).PercentualReducao = 10;
    c.Calcula();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(c.Item(i).BaseICMS, 0) << i;
        EXPECT_EQ(c.Item(i).ValorICMS, 0) << i;
        EXPECT_EQ(c.Item(i).AliquotaICMS, 0) << i;
        EXPECT_EQ(c.Item(i).CSTIPI, "00");
        EXPECT_EQ(c.Item(i).CSTPIS, "50");
        EXPECT_EQ(c.Item(i).CSTCOFINS, "50");
        EXPECT_EQ(c.Item(i).CFOP, "310200");
    }
    EXPECT_EQ(c.Item(0).CSTICMS, "000");
    EXPECT_EQ(c.Item(1).CSTICMS, "020");
    EXPECT_TRUE(c.Doc().ObservacoesFiscais.isEmpty());
}

TEST(Importacao, STOnlyWhenImportsMayCarryIt) {
    for (bool stImportacao : {true, false}) {
        Importacao c;
        c.Cfg().STImportacao = stImportacao;
        c.Importado(20, 1); // customs value 100.00
        c.Origem(0).TipoTributacao = TribST;
        // In a sale this setting leads to code 060, ST retained before. Here the import charges
        // the ST itself and the code is 010.
        c.Origem(0).CalculoSubstituicao = TEnumCalculoSubstituicao::D;
        c.Origem(0).PercentualMVA = 40;
        c.Calcula();
        const TImpostosItemDocumento& r = c.Item(0);
        // ICMS base 100 / 0.82 = 121.95, own ICMS 21.95; ST on (100 + 40 %) at the origin's 18 %
        EXPECT_CENTAVOS(r.BaseICMS, 121.95);
        EXPECT_CENTAVOS(r.ValorICMSIntegral, 21.95);
        if (stImportacao) {
            EXPECT_EQ(r.ModalidadeST, 2);
            EXPECT_EQ(r.TipoTributacao, TribST);
            EXPECT_EQ(r.CSTICMS, "010");
            EXPECT_CENTAVOS(r.BaseICMSST, 140.00);
            // 140.00 at 18 % is 25.20; less the own ICMS of 21.95, 3.25 remains.
            EXPECT_CENTAVOS(r.ValorICMSST, 3.25);
        } else {
            EXPECT_EQ(r.ModalidadeST, 0);
            // Without the setting the item falls back to ordinary taxation, so neither the ST code
            // nor an ST value may survive.
            EXPECT_EQ(r.TipoTributacao, TribTributado);
            EXPECT_EQ(r.CSTICMS, "000");
            EXPECT_EQ(r.ValorICMSST, 0);
        }
    }
}

TEST(Importacao, ZeroDivisorsGiveZeroAndAMessage) {
    // Ending shared by the expected messages: the step that raised them and a line break.
    const QString classe = " [TCalculoImpostosImportacao.CalculaImpostos]\r\n";
    struct Caso {
        const char* nome;
        // Applied after both items exist, because the adjustments reach into items 0 and 1.
        std::function<void(Importacao&)> ajuste;
        QString mensagem; // empty: nothing to share, no message
    } casos[] = {
        {"frete sem pesos",
         [](Importacao& c) {
             c.Item(0).PesoRateioFrete = c.Item(1).PesoRateioFrete = Currency();
             c.Doc().FreteInternacionalMoeda = Fixo(100);
         },
         "A soma dos pesos para rateio do frete internacional é ZERO. Informe o peso de rateio dos itens." +
             classe},
        {"sem pesos e sem frete",
         [](Importacao& c) { c.Item(0).PesoRateioFrete = c.Item(1).PesoRateioFrete = Currency(); },
         QString()},
        {"seguro sem FOB",
         [](Importacao& c) {
             // With both foreign prices at zero there is no FOB sum to divide the insurance of 20
             // by.
             c.Item(0).PrecoUnitarioMoeda = c.Item(1).PrecoUnitarioMoeda = 0;
             c.Item(0).AcrescimoValor = c.Item(1).AcrescimoValor = Fixo(50); // still worth something
             c.Doc().SeguroInternacionalMoeda = Fixo(20);
         },
         "A soma dos valores FOB dos itens é ZERO. Não é possível ratear o seguro internacional." + classe},
        {"despesas sem valor aduaneiro",
         [](Importacao& c) {
             c.Doc().TaxaCambio = Currency(); // no customs value; the freight still gives a sale value
             c.Doc().FreteInternacionalMoeda = Fixo(100);
             c.Doc().DespesaAduaneira2 = Fixo(150);
         },
         "A soma dos valores aduaneiros dos itens é ZERO. Não é possível ratear as despesas aduaneiras." +
             classe},
        {"alíquota de importação de 100 %", [](Importacao& c) { c.Cfg().AliquotaICMSImportacao = Fixo(100); },
         "[ITEM: 1] A alíquota de ICMS de importação deve ser menor que 100%." + classe +
             "[ITEM: 2] A alíquota de ICMS de importação deve ser menor que 100%." + classe},
    };
    for (const Caso& caso : casos) {
        Importacao c;
        c.Importado(10, 2);
        c.Importado(10, 2);
        caso.ajuste(c);
        if (caso.mensagem.isEmpty()) {
            c.Calcula();
            EXPECT_TRUE(c.impostos.Calculado()) << caso.nome;
        } else {
            EXPECT_EQ(c.Falha(), caso.mensagem) << caso.nome;
        }
        // Checked after failing runs too: a zero divisor must leave finite numbers in the items,
        // not infinity or NaN. The sums over the document are reported once, while the 100 % rate
        // is reported for each item because 1 - 100 % is a divisor of the item itself.
        for (int i = 0; i < 2; ++i) {
            const TImpostosItemDocumento& r = c.Item(i);
            EXPECT_TRUE(std::isfinite(r.BaseICMS) && std::isfinite(r.PrecoVenda()) &&
                        std::isfinite(r.ValorItem) && std::isfinite(r.ValorICMS))
                << caso.nome;
        }
    }

    // An item whose quantity was never given: no unit values, one message for it.
    Importacao c;
    c.Importado(10, 2);
    // Built by hand because Importado takes a quantity. The assertions below read through this
    // same pointer after the run, so the list has to hold this object and not a copy.
    auto* semQuantidade = new TImpostosItemDocumento(c.v);
    auto* perfil = new TImpostosProduto(c.v);
    perfil->SetEstaduaisOrigem(new TImpostosEstaduais(c.v));
    perfil->SetFederais(new TImpostosFederais);
    semQuantidade->SetImpostosProdutoServico(perfil);
    semQuantidade->SetPrecoVenda(50);
    semQuantidade->PrecoUnitarioMoeda = 10;
    semQuantidade->AcrescimoValor = Fixo(50);
    semQuantidade->ChaveProduto = "001/000002";
    c.Doc().Itens()->Add(semQuantidade);
    EXPECT_EQ(c.Falha(),
              "[ITEM: 2] Quantidade Vendida igual a ZERO. Não é possível calcular o valor aduaneiro "
              "unitário. Chave do Item (Filial/Código do Produto): 001/000002" +
                  classe);
    EXPECT_EQ(semQuantidade->ValorAduaneiroUnitario, Currency());
    EXPECT_EQ(semQuantidade->ValorItem, 0);
    // The price of 10 counts for nothing without a quantity. The surcharge of 50 enters the
    // customs value as it is, not multiplied by the rate 5.
    EXPECT_EQ(semQuantidade->ValorAduaneiro, Fixo(50));
}

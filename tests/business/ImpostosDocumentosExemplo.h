#pragma once
// Five sample documents whose taxes were worked out by hand (ImpostosTest.cpp holds the expected values):
// an internal sale with ST, an interstate sale to a non-contributor with DIFAL, a Simples Nacional branch,
// services with ISS and retentions, and an import.

#include "CalculoFixture.h"

namespace Exemplo {

inline Currency Fixo(double v) {
    return Currency::FromDouble(v);
}

inline void Federais(TImpostosFederais& f, const char* situacaoIPI, double ipi, const char* situacaoPIS) {
    f.SituacaoIPI = situacaoIPI;
    f.CodigoEnquadramentoIPI = 999;
    f.AliquotaIPI = ipi;
    f.SituacaoPIS = situacaoPIS;
}

// SP to a contributor in SP; discount of 10.00 and freight of 20.00 over the items.
// 1: 3 x 100.00 under ST charged here (MVA 40); 2: 2 x 100.00 taxed with a base reduced by 33.33 % and IPI 10
// %.
inline std::unique_ptr<CalculoTeste> VendaInternaComST() {
    auto c = NovoCalculo();
    c->Filial().AliquotaPIS = Fixo(1.65);
    c->Filial().AliquotaCOFINS = Fixo(7.6);
    c->Filial().PercentualDespesaVariavel = 5;
    c->Filial().PercentualDespesaFixa = 2;
    c->Doc().DescontoAcrescimo = -10;
    c->Doc().Frete = 20;

    TImpostosItemDocumento& st = c->Produto(300, 3);
    c->Origem(0).TipoTributacao = TribST;
    c->Origem(0).PercentualMVA = 40;
    Federais(c->Federais(0), "50", 0, "01");
    st.CustoProduto = 150;
    st.PercentualDespesaVariavel = st.PercentualDespesaFixa = -1;

    TImpostosItemDocumento& reduzido = c->Produto(200, 2);
    c->Destino(1).PercentualReducao = 33.33;
    Federais(c->Federais(1), "50", 10, "01");
    reduzido.CustoProduto = 100;
    reduzido.PercentualDespesaVariavel = 3;

    for (int i = 0; i < 2; ++i) {
        c->Federais(i).PercentualCSLL = 1.08;
        c->Federais(i).AliquotaIR = 1.2;
        c->Item(i).Comissao().PercentualVendedor = 2;
    }
    return c;
}

// SP to a person in BA (internal rate 19 %, FCP 2 %) that is not a contributor.
// 1: 10 x 100.00 taxed, national; 2: 1 x 100.00 exempt.
inline std::unique_ptr<CalculoTeste> VendaInterestadualNaoContribuinte() {
    auto c = NovoCalculo("SP", "BA");
    c->ConsumidorNaoContribuinte();
    c->UFDestino().AliquotaInterna = 19;
    c->UFDestino().AliquotaFCP = 2;

    c->Produto(1000, 10).CustoProduto = 600;
    c->Destino(0).AliquotaICMS = 19;
    c->Produto(100).CustoProduto = 50;
    c->Origem(1).TipoTributacao = TribIsento;
    c->Destino(1);
    for (int i = 0; i < 2; ++i) {
        Federais(c->Federais(i), "", 0, "01");
        c->Federais(i).AliquotaPIS = 1.65;
        c->Federais(i).AliquotaCOFINS = 7.6;
    }
    return c;
}

// A Simples Nacional branch (ICMS credit 2.56 %) selling in SP to a contributor that is not an optant.
// 1: 100.00 taxed with IPI 10 %; 2: 2 x 100.00 of own production under ST charged here (MVA 50);
// 3: 50.00 bought with ST retained (base 80.00, ST 10.00).
inline std::unique_ptr<CalculoTeste> VendaSimplesNacional() {
    auto c = NovoCalculo();
    c->Filial().RegimeTributario = 0;
    c->Filial().AliquotaCreditoSimples = Fixo(2.56);

    c->Produto(100).CustoProduto = 60;
    Federais(c->Federais(0), "50", 10, "01");

    c->Produto(200, 2).CustoProduto = 120;
    c->Origem(1).TipoTributacao = TribST;
    c->Origem(1).PercentualMVA = 50;
    c->Item(1).ImpostosProdutoServico()->ProducaoPropria = true;

    c->Produto(50).CustoProduto = 30;
    c->Origem(2).TipoTributacao = TribST;
    c->Origem(2).CalculoSubstituicao = TEnumCalculoSubstituicao::D;
    c->Origem(2).PercentualMVA = 40;
    TImpostosProdutoServico* retido = c->Item(2).ImpostosProdutoServico();
    retido->BaseICMSSTRetido = 80;
    retido->ValorICMSSTRetido = 10;
    retido->ValorICMSEntrada = 5;
    return c;
}

// Services in SP to a company (retentions PIS 0.65 %, COFINS 3 %, CSLL 1 % from 215.05), discount 50.00.
// 1: 1,000.00 with ISS 5 %; 2: 500.00 with ISS 2 %.
inline std::unique_ptr<CalculoTeste> ServicosComRetencoes() {
    auto c = NovoCalculo();
    c->Natureza().CFOPInterno = "593300";
    c->Filial().AliquotaPIS = Fixo(1.65);
    c->Filial().AliquotaCOFINS = Fixo(7.6);
    c->Filial().AliquotaPISRetencao = Fixo(0.65);
    c->Filial().AliquotaCOFINSRetencao = Fixo(3);
    c->Filial().AliquotaCSLLRetencao = Fixo(1);
    c->Filial().ValorMinimoRetencao = Fixo(215.05);
    c->Doc().DescontoAcrescimo = -50;
    c->Servico(1000, 5);
    c->Servico(500, 2);
    for (int i = 0; i < 2; ++i)
        c->Federais(i).SituacaoPIS = "01";
    return c;
}

// An import into SP at 5.00 (freight at 5.10), international freight 100 and insurance 20 in foreign
// currency, customs charges 300.00 and 150.00, ICMS of imports 18 %, special regime number 409.
// 1: 30 x 10 (weight 1, duty 14 %, IPI 10 %); 2: 4 x 25 (weight 3, no duty, IPI 5 %, ICMS base reduced 10 %).
inline std::unique_ptr<CalculoTeste> Importacao() {
    auto c = NovoCalculo();
    c->Natureza().Tipo = TEnumTipoNatureza::I;
    c->Natureza().CFOPInterno = "310200";
    c->Filial().AliquotaPIS = Fixo(1.65);
    c->Filial().AliquotaCOFINS = Fixo(7.6);
    TImpostosDocumento& d = c->Doc();
    d.TaxaCambio = d.TaxaCambioFOB = d.TaxaCambioSeguro = Fixo(5);
    d.TaxaCambioFrete = Fixo(5.1);
    d.FreteInternacionalMoeda = Fixo(100);
    d.SeguroInternacionalMoeda = Fixo(20);
    d.DespesaAduaneira1 = Fixo(300);
    d.DespesaAduaneira2 = Fixo(150);
    c->Cfg().CalculaICMSImportacao = true;
    c->Cfg().AliquotaICMSImportacao = Fixo(18);
    c->Cfg().NumeroTTD = "409";

    TImpostosItemDocumento& um = c->Produto(1500, 30);
    um.PrecoUnitarioMoeda = 10;
    um.PesoRateioFrete = Fixo(1);
    um.ImpostosProdutoServico()->SetImpostoImportacao(new TImpostoImportacao{14});
    TImpostosItemDocumento& dois = c->Produto(500, 4);
    dois.PrecoUnitarioMoeda = 25;
    dois.PesoRateioFrete = Fixo(3);
    c->Origem(1).PercentualReducao = 10;
    for (int i = 0; i < 2; ++i) {
        c->Item(i).ImpostosProdutoServico()->Origem = TEnumOrigemProduto::Origem1;
        c->Federais(i).AliquotaIPI = i == 0 ? 10 : 5;
        c->Federais(i).AliquotaPISImportacao = 2.1;
        c->Federais(i).AliquotaCOFINSImportacao = 9.65;
    }
    return c;
}

} // namespace Exemplo

/*
 * Checks the sale calculation: ICMS rates and codes, IPI, PIS and COFINS, substitution, the
 * destination state's difference, commission, profit, service retentions and validation messages.
 * Many tests are tables in which a fresh CalculoTeste gets a product, the row's Ajuste changes
 * partner, nature, branch or state data, Calcula runs and the item and document fields are
 * compared. Adjustments come after the product because many of them reach into item 0. Falha takes
 * the place of Calcula where messages are expected. Results and inputs stay in the fixture, so
 * some tests change a field and calculate again on the same document.
 */
#include "CalculoFixture.h"

#include "business/NVUCalculoImpostosVenda.h"
#include "foundation/NVUFuncoes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Ajuste = std::function<void(CalculoTeste&)>;

// Returns false at the first field that is infinite or NaN. The braced list needs one common type
// for its elements, so a Currency field has to be converted before it can join them.
bool Finito(const TImpostosItemDocumento& i) {
    for (double v :
         {i.BaseICMS, i.ValorICMS, i.BaseICMSIntegral, i.ValorICMSIntegral, i.ValorICMSReduzidoPorDentro,
          i.ValorICMSIntegralPorDentro, i.BaseICMSST, i.ValorICMSST, i.BaseICMSUFDestino,
          i.ValorICMSUFDestino, i.ValorICMSUFOrigem, i.ValorFCPUFDestino, i.ValorLucro, i.PercentualLucro})
        if (!std::isfinite(v)) return false;
    return true;
}

} // namespace

TEST(VendaParametros, InterstateRateByRegionAndOrigin) {
    struct Caso {
        const char* nome;
        // The states decide the rate when nothing overrides it: 7 % from SP to BA or ES, 12 % for
        // the other interstate pairs in the table, and the product's 18 % inside SP.
        const char* origem;
        const char* destino;
        Ajuste ajuste;
        double aliquota;
    } casos[] = {
        {"SP->BA não contribuinte", "SP", "BA", [](CalculoTeste& c) { c.ConsumidorNaoContribuinte(); }, 7},
        {"BA->SP não contribuinte", "BA", "SP", [](CalculoTeste& c) { c.ConsumidorNaoContribuinte(); }, 12},
        {"ES->BA não contribuinte", "ES", "BA", [](CalculoTeste& c) { c.ConsumidorNaoContribuinte(); }, 12},
        {"SP->ES contribuinte", "SP", "ES", [](CalculoTeste&) {}, 7},
        {"SP->RJ contribuinte", "SP", "RJ", [](CalculoTeste&) {}, 12},
        {"importado SP->RJ contribuinte", "SP", "RJ",
         [](CalculoTeste& c) {
             // Origins 1 and 2 mark imported goods here. The destination state's
             // AliquotaImportados then replaces the regional rate, 12 % to RJ and 7 % to BA,
             // whether or not the customer is a contributor.
             c.Item(0).ImpostosProdutoServico()->Origem = TEnumOrigemProduto::Origem1;
             c.UFDestino().AliquotaImportados = 4;
         },
         4},
        {"importado SP->BA não contribuinte", "SP", "BA",
         [](CalculoTeste& c) {
             c.ConsumidorNaoContribuinte();
             c.Item(0).ImpostosProdutoServico()->Origem = TEnumOrigemProduto::Origem2;
             c.UFDestino().AliquotaImportados = 4;
         },
         4},
        {"alíquota do destino", "SP", "BA", [](CalculoTeste& c) { c.UFDestino().AliquotaInterestadual = 10; },
         10},
        {"ignora a região", "SP", "BA", [](CalculoTeste& c) { c.Cfg().IgnoraRegiaoAliquota = true; }, 0},
        {"interna", "SP", "SP", [](CalculoTeste&) {}, 18},
        {"interna a contribuinte configurada", "SP", "SP",
         [](CalculoTeste& c) { c.Cfg().AliquotaContribuinteInterna = 12; }, 12},
        {"pessoa especial", "SP", "SP",
         [](CalculoTeste& c) {
             // This person type takes the product's special rate of 7 % instead of its 18 %.
             c.Parceiro().TipoPessoa = TEnumTipoPessoa::Tipo3;
             c.Origem(0).AliquotaICMSEspecial = 7;
         },
         7},
        {"regime especial de importados", "SP", "SP",
         [](CalculoTeste& c) {
             c.Item(0).ImpostosProdutoServico()->Origem = TEnumOrigemProduto::Origem6;
             c.Origem(0).AliquotaICMSEspecial = 4;
             // The flag is read from the destination data while the special rate comes from the
             // origin data, so a change has to keep both sides in view.
             c.Destino(0).RegimeEspecialImportados = true;
         },
         4},
    };
    for (const Caso& caso : casos) {
        CalculoTeste c(caso.origem, caso.destino);
        c.Produto(100);
        // The row that ignores the region ends with a rate of zero, which validation would report
        // as an error for taxed goods. Set before the adjustment, so a row could still turn it
        // off.
        c.Doc().DispensaValidaAliquota = true;
        caso.ajuste(c);
        c.Calcula();
        EXPECT_DOUBLE_EQ(c.Item(0).AliquotaICMS, caso.aliquota) << caso.nome;
    }
}

TEST(VendaParametros, FinalConsumerFromThePartner) {
    struct Caso {
        const char* nome;
        Ajuste ajuste;
        bool consumidor;
    } casos[] = {
        {"contribuinte com IE", [](CalculoTeste&) {}, false},
        {"não contribuinte", [](CalculoTeste& c) { c.Parceiro().Contribuinte = false; }, true},
        {"IE isenta", [](CalculoTeste& c) { c.Parceiro().InscricaoEstadual = " isento "; }, true},
        {"marcado isento", [](CalculoTeste& c) { c.Parceiro().Isento = true; }, true},
        {"pessoa física", [](CalculoTeste& c) { c.Parceiro().TipoPessoa = TEnumTipoPessoa::Tipo2; }, true},
        {"sem tipo de pessoa, documento sem IE",
         [](CalculoTeste& c) {
             // Without a person type, the document type and the state registration decide: another
             // document type makes a final consumer, while the fixture's default partner does not
             // become one.
             c.Parceiro().TipoPessoa = TEnumTipoPessoa::Nenhum;
             c.Parceiro().TipoDocumento = TEnumTipoDocumento::Outro;
         },
         true},
        {"sem tipo de pessoa, com IE",
         [](CalculoTeste& c) { c.Parceiro().TipoPessoa = TEnumTipoPessoa::Nenhum; }, false},
        {"revenda sem IE olha só o flag",
         [](CalculoTeste& c) {
             // With this setting an exempt registration no longer makes the partner a final
             // consumer. The Contribuinte flag, still true here, decides.
             c.Cfg().ClienteRevendaSemIE = true;
             c.Parceiro().InscricaoEstadual = "ISENTO";
         },
         false},
        {"sempre consumidor", [](CalculoTeste& c) { c.Cfg().ConsumidorFinalSempre = true; }, true},
        {"natureza de consumidor", [](CalculoTeste& c) { c.Natureza().ConsumidorFinal = true; }, true},
    };
    for (const Caso& caso : casos) {
        CalculoTeste c;
        c.Produto(100);
        caso.ajuste(c);
        c.Calcula();
        // The flag is written to the document by the calculation; the adjustments change only
        // partner, nature or configuration.
        EXPECT_EQ(c.Doc().ConsumidorFinal, caso.consumidor) << caso.nome;
    }
}

TEST(VendaParametros, DocumentFlags) {
    CalculoTeste c("SP", "EX");
    c.Produto(100);
    // The registration switches IPI off for the whole document. The second document below has none
    // and keeps the indicator on.
    c.Parceiro().InscricaoSUFRAMA = "200106023";
    c.Calcula();
    EXPECT_TRUE(c.Doc().OperacaoInterna); // exports count as internal
    EXPECT_FALSE(c.Doc().IndicadorIPI);   // SUFRAMA
    EXPECT_TRUE(c.Doc().RegraUFDestino);
    EXPECT_TRUE(c.Doc().NaturezaTributada);

    CalculoTeste ba("SP", "BA");
    ba.Produto(100);
    // Local consumption turns a sale to another state into an internal one: the destination state
    // rule is dropped and the rate is 18 % instead of the 7 % that SP to BA would give.
    ba.Natureza().ConsumoLocal = true;
    ba.Calcula();
    EXPECT_TRUE(ba.Doc().OperacaoInterna);
    EXPECT_FALSE(ba.Doc().RegraUFDestino);
    EXPECT_TRUE(ba.Doc().IndicadorIPI);
    EXPECT_DOUBLE_EQ(ba.Item(0).AliquotaICMS, 18); // the origin data's rate, as in an internal sale
}

TEST(VendaCodigos, ICMSSituationAndSimplesCodes) {
    struct Caso {
        const char* nome;
        Ajuste ajuste;
        // Outside Simples, the code is the origin digit followed by two digits, so 41 from the
        // nature is expected as 041. With RegimeTributario 0 a three-digit Simples code such as
        // 101 stands in its place.
        const char* cst;
    } casos[] = {
        {"tributado", [](CalculoTeste&) {}, "000"},
        {"tributado com redução", [](CalculoTeste& c) { c.Destino(0).PercentualReducao = 10; }, "020"},
        {"não tributado", [](CalculoTeste& c) { c.Origem(0).TipoTributacao = TribNaoTributado; }, "041"},
        {"isento", [](CalculoTeste& c) { c.Origem(0).TipoTributacao = TribIsento; }, "040"},
        {"isento só na operação interna",
         [](CalculoTeste& c) { c.Origem(0).TipoTributacao = TEnumTipoTributacao::Tipo4; }, "040"},
        {"ST cobrada", [](CalculoTeste& c) { c.Origem(0).TipoTributacao = TribST; }, "010"},
        {"ST retida antes",
         [](CalculoTeste& c) {
             // ST alone gives 010, charged in this sale. Together with calculation D it gives 060,
             // since the tax was retained earlier.
             c.Origem(0).TipoTributacao = TribST;
             c.Origem(0).CalculoSubstituicao = TEnumCalculoSubstituicao::D;
         },
         "060"},
        {"diferimento", [](CalculoTeste& c) { c.Origem(0).PercentualDiferimento = 100; }, "051"},
        {"diferimento não vale para optante do Simples",
         [](CalculoTeste& c) {
             c.Origem(0).PercentualDiferimento = 100;
             // A Simples customer cancels the deferral, so the same product drops from 051 to 000.
             c.Parceiro().OptanteSimples = true;
         },
         "000"},
        {"natureza do tipo 13",
         [](CalculoTeste& c) {
             c.Natureza().Tipo = TEnumTipoNatureza::O;
             // The nature's type is normally tested, and this one fails the test and gives 041.
             // With the test waived, the type leads to 090.
             c.Cfg().DispensaTesteNatureza = true;
         },
         "090"},
        {"natureza de entrada sem dispensa do teste",
         [](CalculoTeste& c) { c.Natureza().Tipo = TEnumTipoNatureza::O; }, "041"},
        {"natureza não tributada", [](CalculoTeste& c) { c.Natureza().Tributada = false; }, "041"},
        {"natureza não tributada de demonstração",
         [](CalculoTeste& c) {
             c.Natureza().Tributada = false;
             // This CFOP takes precedence over the untaxed nature: 090 instead of the 041 of the
             // row above.
             c.Natureza().CFOPInterno = "592200";
         },
         "090"},
        {"CST da natureza", [](CalculoTeste& c) { c.Natureza().CSTNormal = "41"; }, "041"},
        {"CST informado",
         [](CalculoTeste& c) {
             c.Natureza().Tipo = TEnumTipoNatureza::M;
             // The code given on the item beats the 00 that its taxation would yield; the nature
             // type M belongs to the case.
             c.Item(0).CSTInformado = "90";
         },
         "090"},
        {"transferência tributada",
         [](CalculoTeste& c) {
             c.Natureza().Tipo = TEnumTipoNatureza::E;
             c.Cfg().DispensaTesteNatureza = true;
             // The transfer code 050 is expected with both settings on: the first waives the
             // nature test, the second selects the code.
             c.Cfg().CSTTributadoTransferencia = true;
         },
         "050"},
        {"Simples com crédito", [](CalculoTeste& c) { c.Filial().RegimeTributario = 0; }, "101"},
        {"Simples sem crédito",
         [](CalculoTeste& c) {
             c.Filial().RegimeTributario = 0;
             // A Simples customer gets no credit, which moves the code from 101 to 102.
             c.Parceiro().OptanteSimples = true;
         },
         "102"},
        {"Simples com ST",
         [](CalculoTeste& c) {
             c.Filial().RegimeTributario = 0;
             c.Origem(0).TipoTributacao = TribST;
         },
         "201"},
    };
    for (const Caso& caso : casos) {
        CalculoTeste c;
        c.Produto(100);
        c.Doc().DispensaValidaAliquota = true;
        caso.ajuste(c);
        c.Calcula();
        EXPECT_EQ(c.Item(0).CSTICMS, caso.cst) << caso.nome;
    }
}

TEST(VendaCodigos, IPIPISAndCOFINSSituations) {
    struct Caso {
        // The product stores an exit code. For an entry nature 50 is subtracted, so 50 becomes 00
        // and 99 becomes 49. A code below 50 in a sale is raised by the same amount: 3 becomes 53.
        const char* situacao;
        TEnumTipoNatureza tipo;
        bool suframa;
        const char* cst;
        // SUFRAMA changes 50 to 55, or 05 on entry, and replaces the 999 set below with 131. An
        // empty situation stays empty and keeps 999.
        int enquadramento;
    } casos[] = {
        {"50", TEnumTipoNatureza::V, false, "50", 999}, {"50", TEnumTipoNatureza::E, false, "00", 999},
        {"99", TEnumTipoNatureza::V, false, "99", 999}, {"99", TEnumTipoNatureza::E, false, "49", 999},
        {"50", TEnumTipoNatureza::V, true, "55", 131},  {"50", TEnumTipoNatureza::E, true, "05", 131},
        {"", TEnumTipoNatureza::V, true, "", 999},      {"3", TEnumTipoNatureza::V, false, "53", 999},
    };
    for (const Caso& caso : casos) {
        CalculoTeste c;
        c.Produto(100);
        c.Natureza().Tipo = caso.tipo;
        c.Federais(0).SituacaoIPI = caso.situacao;
        c.Federais(0).CodigoEnquadramentoIPI = 999;
        if (caso.suframa) c.Parceiro().InscricaoSUFRAMA = "200106023";
        c.Calcula();
        EXPECT_EQ(c.Item(0).CSTIPI, caso.cst) << caso.situacao << " tipo " << int(caso.tipo);
        EXPECT_EQ(c.Item(0).CodigoEnquadramentoIPI, caso.enquadramento) << caso.situacao;
    }

    struct CasoPIS {
        // The nature's code wins over the product's when it suits the direction of the operation:
        // 70 is accepted for the entry type and refused for the sale, where the product's 02
        // applies. Code 99 is accepted in the sale.
        const char* natureza;
        TEnumTipoNatureza tipo;
        // Regime 3 turns the product's 01 into 99 but leaves 04 as it is.
        quint8 regime;
        const char* situacao;
        const char* cst;
    } pis[] = {
        {"01", TEnumTipoNatureza::V, 1, "02", "01"}, // the nature's code up to 49
        {"70", TEnumTipoNatureza::V, 1, "02", "02"}, // an entry code does not fit a sale
        {"70", TEnumTipoNatureza::E, 1, "02", "70"}, {"99", TEnumTipoNatureza::V, 1, "02", "99"},
        {"", TEnumTipoNatureza::V, 3, "01", "99"}, // Simples-like regime without its own exemption
        {"", TEnumTipoNatureza::V, 3, "04", "04"},
    };
    for (const CasoPIS& caso : pis) {
        CalculoTeste c;
        c.Produto(100);
        c.Natureza().Tipo = caso.tipo;
        // Both taxes get the same nature code, while only SituacaoPIS is set on the product below.
        // The COFINS code is still expected to equal the PIS one.
        c.Natureza().CSTPIS = c.Natureza().CSTCOFINS = caso.natureza;
        c.Filial().RegimeTributario = caso.regime;
        c.Federais(0).SituacaoPIS = caso.situacao;
        c.Calcula();
        EXPECT_EQ(c.Item(0).CSTPIS, caso.cst) << caso.natureza << " / " << caso.situacao;
        EXPECT_EQ(c.Item(0).CSTCOFINS, caso.cst) << caso.natureza << " / " << caso.situacao;
    }
}

TEST(VendaCodigos, CFOPByOperationTaxationAndProduction) {
    struct Caso {
        const char* nome;
        const char* destino;
        bool st, producaoPropria, contribuinte;
        // Four digits of CFOP and two of internal detail. The first digit is 5 inside the state
        // and 6 outside. The ending tells own production from resale: 5101 and 5102, 5401 and 5405
        // under ST, 6107 and 6108 for a customer who is not a contributor.
        const char* cfop;
    } casos[] = {
        {"ST interna de produção própria", "SP", true, true, true, "540100"},
        {"ST interna de revenda", "SP", true, false, true, "540500"},
        {"interna de revenda", "SP", false, false, true, "510200"},
        {"interna de produção própria", "SP", false, true, true, "510100"},
        {"ST interestadual a contribuinte", "RJ", true, false, true, "640400"},
        {"ST interestadual de produção própria", "RJ", true, true, true, "640100"},
        {"interestadual a contribuinte", "RJ", false, true, true, "610100"},
        {"interestadual a não contribuinte", "RJ", false, false, false, "610800"},
        {"interestadual de produção própria a não contribuinte", "RJ", false, true, false, "610700"},
    };
    for (const Caso& caso : casos) {
        CalculoTeste c("SP", caso.destino);
        c.Produto(100);
        if (caso.st) c.Origem(0).TipoTributacao = TribST;
        c.Item(0).ImpostosProdutoServico()->ProducaoPropria = caso.producaoPropria;
        // Left to the end so that it acts on a document that already has its product. Rows marked
        // as contributor rely on the fixture's default partner.
        if (!caso.contribuinte) c.ConsumidorNaoContribuinte();
        c.Calcula();
        EXPECT_EQ(c.Item(0).CFOP, caso.cfop) << caso.nome;
    }

    // Other natures keep their own CFOP; a branch that always resells never uses the own-production codes.
    CalculoTeste outra;
    outra.Produto(100).ImpostosProdutoServico()->ProducaoPropria = true;
    // Code 5910 is not remapped by production or taxation, although the product is of own
    // production.
    outra.Natureza().CFOPInterno = "591000";
    outra.Calcula();
    EXPECT_EQ(outra.Item(0).CFOP, "591000");
    CalculoTeste revenda;
    revenda.Produto(100).ImpostosProdutoServico()->ProducaoPropria = true;
    // Own production would keep 5151. The branch setting treats the goods as resale and gives
    // 5152.
    revenda.Filial().SempreRevenda = true;
    revenda.Natureza().CFOPInterno = "515100";
    revenda.Calcula();
    EXPECT_EQ(revenda.Item(0).CFOP, "515200");
}

TEST(VendaCodigos, CFOPReadsTheDocumentSTAsItStandsBeforeTheTotals) {
    // A new document has no ST yet when the codes are chosen: resale under ST charged here gets 5405.
    CalculoTeste c;
    c.Produto(100).ImpostosProdutoServico()->ProducaoPropria = false;
    c.Produto(100).ImpostosProdutoServico()->ProducaoPropria = true;
    for (int i = 0; i < 2; ++i) {
        c.Origem(i).TipoTributacao = TribST;
        // The margin matters: it makes the document's ST total positive, and the second choice of
        // CFOP below depends on that total.
        c.Origem(i).PercentualMVA = 40;
    }
    c.Calcula();
    // Fatal on purpose: with a zero ST total the CFOP could not move from 5405 to 5403 and the
    // later checks would say nothing.
    ASSERT_GT(c.Doc().ValorICMSST, 0);
    EXPECT_EQ(c.Item(0).CFOP, "540500");
    EXPECT_EQ(c.Item(1).CFOP, "540100");
    // Choosing again once the totals hold ST tells the substitute's sale (5403) from the substituted one.
    c.impostos.CalculoImpostos()->DefineCFOP();
    EXPECT_EQ(c.Item(0).CFOP, "540300");
    EXPECT_EQ(c.Item(1).CFOP, "540100");
    // A second run starts again from a document without ST.
    c.Calcula();
    // The old ST total must be cleared before the codes are chosen. If it were left over from the
    // first run, this item would come out as 5403.
    EXPECT_EQ(c.Item(0).CFOP, "540500");
}

TEST(VendaICMS, ReducedBaseAndRelief) {
    struct Caso {
        const char* nome;
        bool suframa, somenteSuframa;
        // Reduced item: 18.00 full ICMS - 12.00 charged = 6.00 relieved. Exempt item: the whole
        // 18.00 is relieved.
        double desoneradoReduzido, desoneradoIsento;
        // The registration changes the reason to 7 for the exempt item only; the reduced item
        // keeps reason 9.
        int motivoIsento;
    } casos[] = {
        {"sem SUFRAMA", false, false, 6.00, 18.00, 9},
        {"com SUFRAMA", true, false, 6.00, 18.00, 7},
        {"só para SUFRAMA, sem inscrição", false, true, 0, 0, 0},
    };
    for (const Caso& caso : casos) {
        CalculoTeste c;
        c.Produto(100);
        c.Destino(0).PercentualReducao = 33.33;
        // The second product is exempt, so one document holds both kinds of relief and its total
        // has to add them: 6.00 + 18.00 = 24.00.
        c.Produto(100).ImpostosProdutoServico()->EstaduaisOrigem()->TipoTributacao = TribIsento;
        if (caso.suframa) c.Parceiro().InscricaoSUFRAMA = "200106023";
        // When relief is restricted to SUFRAMA and the customer has no registration, the value and
        // the reason both stay zero, while the reduced base and its ICMS are unchanged.
        c.Cfg().DesoneracaoSomenteSUFRAMA = caso.somenteSuframa;
        c.Calcula();
        const TImpostosItemDocumento& r = c.Item(0);
        EXPECT_EQ(r.CSTICMS, "020") << caso.nome;
        // 100 less 33.33 % is 66.67, and 18 % of it is 12.00 after rounding.
        EXPECT_CENTAVOS(r.BaseICMS, 66.67) << caso.nome;
        EXPECT_CENTAVOS(r.ValorICMS, 12.00) << caso.nome;
        EXPECT_CENTAVOS(r.BaseICMSIntegral, 100.00) << caso.nome;
        EXPECT_CENTAVOS(r.ValorICMSIntegral, 18.00) << caso.nome;
        EXPECT_DOUBLE_EQ(r.PercentualReducaoICMS, 33.33) << caso.nome;
        EXPECT_CENTAVOS(r.ValorICMSDesonerado.ToDouble(), caso.desoneradoReduzido) << caso.nome;
        // The reason must appear together with a relieved value and be zero without one, so it is
        // derived from the expected value.
        EXPECT_EQ(r.MotivoDesoneracao, caso.desoneradoReduzido != 0 ? 9 : 0) << caso.nome;

        const TImpostosItemDocumento& isento = c.Item(1);
        EXPECT_EQ(isento.CSTICMS, "040") << caso.nome;
        EXPECT_EQ(isento.BaseICMS, 0) << caso.nome;
        EXPECT_CENTAVOS(isento.ValorICMSDesonerado.ToDouble(), caso.desoneradoIsento) << caso.nome;
        EXPECT_EQ(isento.MotivoDesoneracao, caso.motivoIsento) << caso.nome;
        EXPECT_CENTAVOS(c.Doc().ValorICMSDesonerado.ToDouble(),
                        caso.desoneradoReduzido + caso.desoneradoIsento);
    }
}

TEST(VendaICMS, SubstitutionChargedInAnInterstateSale) {
    struct Caso {
        const char* nome;
        Ajuste ajuste;
        // ST = base * 18 % - 12.00 own ICMS. With MVA 40: 140.00 * 18 % = 25.20, less 12.00 gives
        // 13.20.
        double mva, baseST, valorST;
    } casos[] = {
        {"MVA 40", [](CalculoTeste&) {}, 40, 140.00, 13.20},
        {"optante do Simples com metade da MVA",
         [](CalculoTeste& c) {
             c.Parceiro().OptanteSimples = true;
             // Half of the margin 40 is 20, so the base is 120.00 and the ST 21.60 - 12.00 = 9.60.
             // The item must report the margin actually used, 20.
             c.Destino(0).PercentualReducaoMVASimples = 50;
         },
         20, 120.00, 9.60},
        {"redução da base ST na operação interestadual",
         [](CalculoTeste& c) {
             c.Destino(0).AplicacaoReducao = TEnumAplicacaoReducao::O;
             // The 10 % cuts the ST base after the margin: 140.00 becomes 126.00 and the ST 22.68
             // - 12.00 = 10.68. The own ICMS is not reduced.
             c.Destino(0).PercentualReducaoConsumidor = 10;
         },
         40, 126.00, 10.68},
    };
    for (const Caso& caso : casos) {
        CalculoTeste c("SP", "RJ");
        c.Produto(100);
        c.Origem(0).TipoTributacao = TribST;
        c.Destino(0).TipoTributacao = TribST;
        // In an interstate sale the ST rate and margin come from the destination data. The own
        // ICMS uses the interstate 12 %.
        c.Destino(0).AliquotaICMS = 18;
        c.Destino(0).PercentualMVA = 40;
        caso.ajuste(c);
        c.Calcula();
        const TImpostosItemDocumento& r = c.Item(0);
        EXPECT_DOUBLE_EQ(r.AliquotaICMS, 12) << caso.nome;
        EXPECT_CENTAVOS(r.ValorICMSIntegral, 12.00) << caso.nome;
        EXPECT_DOUBLE_EQ(r.AliquotaICMSST, 18) << caso.nome;
        EXPECT_EQ(r.ModalidadeST, 2) << caso.nome;
        EXPECT_DOUBLE_EQ(r.PercentualMVA, caso.mva) << caso.nome;
        EXPECT_CENTAVOS(r.BaseICMSST, caso.baseST) << caso.nome;
        EXPECT_CENTAVOS(r.ValorICMSST, caso.valorST) << caso.nome;
        EXPECT_EQ(r.CSTICMS, "010") << caso.nome;
        EXPECT_EQ(r.CFOP, "640400") << caso.nome;
    }
}

TEST(VendaICMS, InterstateDifferenceToANonContributor) {
    struct Caso {
        const char* nome;
        Ajuste ajuste;
        // The tax is base * 18 % - 12.00 own ICMS. The plain base of 100.00 gives 6.00. The raised
        // base is 100 / 0.82 = 121.95, rounded to cents before use: 121.95 * 18 % = 21.951, less
        // 12.00 gives 9.951. With FCP of 2 % the divisor becomes 0.80, so the base is 125.00, the
        // tax 22.50 - 12.00 = 10.50 and the FCP 2.50.
        double base, destino, origem, baseFCP, fcp;
    } casos[] = {
        {"base simples", [](CalculoTeste& c) { c.UFDestino().BaseMajorada = false; }, 100.00, 6.00, 0, 0, 0},
        {"base majorada", [](CalculoTeste&) {}, 121.95, 9.951, 0, 0, 0},
        {"sem partilha",
         [](CalculoTeste& c) {
             c.UFDestino().BaseMajorada = false;
             // At zero sharing the whole 6.00 goes to the origin state; in the rows that leave the
             // setting alone, it goes to the destination.
             c.Cfg().PercentualPartilhaICMS = 0;
         },
         100.00, 0, 6.00, 0, 0},
        {"FCP do destino", [](CalculoTeste& c) { c.UFDestino().AliquotaFCP = 2; }, 125.00, 10.50, 0, 125.00,
         2.50},
        {"base dupla",
         [](CalculoTeste& c) {
             c.UFDestino().BaseMajorada = false;
             // The own ICMS leaves the price before the gross-up: (100 - 12) / 0.82 = 107.32. Then
             // 107.32 * 18 % = 19.3176, less 12.00 gives 7.3176.
             c.Cfg().BaseDuplaDIFAL = true;
         },
         107.32, 7.3176, 0, 0, 0},
        {"sem DIFAL", [](CalculoTeste& c) { c.Cfg().SemDIFAL = true; }, 0, 0, 0, 0, 0},
        {"Simples não paga", [](CalculoTeste& c) { c.Filial().RegimeTributario = 0; }, 0, 0, 0, 0, 0},
    };
    for (const Caso& caso : casos) {
        CalculoTeste c("SP", "RJ");
        c.ConsumidorNaoContribuinte();
        c.Produto(100);
        caso.ajuste(c);
        c.Calcula();
        const TImpostosItemDocumento& r = c.Item(0);
        EXPECT_DOUBLE_EQ(r.AliquotaICMS, 12) << caso.nome;
        EXPECT_CENTAVOS(r.BaseICMSUFDestino, caso.base) << caso.nome;
        // Compared far below a cent because the item keeps more than two decimals, such as 9.951.
        // Rounding it to cents inside the calculation would break this check.
        EXPECT_NEAR(r.ValorICMSUFDestino, caso.destino, 1e-9) << caso.nome;
        EXPECT_NEAR(r.ValorICMSUFOrigem, caso.origem, 1e-9) << caso.nome;
        EXPECT_CENTAVOS(r.BaseFCPUFDestino, caso.baseFCP) << caso.nome;
        EXPECT_CENTAVOS(r.ValorFCPUFDestino, caso.fcp) << caso.nome;
        EXPECT_CENTAVOS(c.Doc().ValorICMSUFDestino, caso.destino) << caso.nome;
    }

    // A contributor pays no difference.
    CalculoTeste contribuinte("SP", "RJ");
    contribuinte.Produto(100);
    contribuinte.Calcula();
    EXPECT_EQ(contribuinte.Item(0).BaseICMSUFDestino, 0);
    // The destination's internal rate is not even filled in when no difference is due.
    EXPECT_EQ(contribuinte.Item(0).AliquotaInternaUFDestino, 0);
}

TEST(VendaICMS, DeferralUnderCST51) {
    CalculoTeste c;
    c.Produto(100);
    // The operation's ICMS is 18.00; 40 % of it, 7.20, is deferred and 10.80 remains due. The
    // document total takes the remaining part, not the 18.00.
    c.Origem(0).PercentualDiferimento = 40;
    c.Calcula();
    const TImpostosItemDocumento& r = c.Item(0);
    EXPECT_EQ(r.CSTICMS, "051");
    EXPECT_CENTAVOS(r.PercentualDiferimento.ToDouble(), 40);
    EXPECT_CENTAVOS(r.ValorICMSOperacao.ToDouble(), 18.00);
    EXPECT_CENTAVOS(r.ValorICMSDiferido.ToDouble(), 7.20);
    EXPECT_CENTAVOS(r.ValorICMS, 10.80);
    EXPECT_CENTAVOS(c.Doc().ValorICMS, 10.80);

    // The nature imposes CST 51 on a product without a deferral percentage.
    CalculoTeste sem;
    sem.Produto(100);
    // The code is forced from outside, so the product has no percentage to defer by. The run must
    // fail with a message instead of treating the missing percentage as zero.
    sem.Natureza().CSTNormal = "51";
    EXPECT_EQ(sem.Falha(),
              "[ITEM: 1] % de Diferimento deve ser informado para CST 51. Chave do Item "
              "(Filial/Código do Produto): 001/000001 Informe no Cadastro de Produtos -> Impostos "
              "Estaduais. [TCalculoImpostosVenda.CalculaICMS]\r\n");
    EXPECT_FALSE(sem.impostos.Calculado());
}

TEST(VendaICMS, EffectiveICMSOfGoodsBoughtWithSTSoldToAConsumer) {
    CalculoTeste c;
    c.ConsumidorNaoContribuinte();
    c.Produto(100);
    c.Origem(0).TipoTributacao = TribST;
    // ST retained earlier plus a final consumer is the combination under which the effective
    // fields are filled.
    c.Origem(0).CalculoSubstituicao = TEnumCalculoSubstituicao::D;
    c.Origem(0).TipoReducao = TEnumTipoReducao::J; // the state's reduction for every person type
    c.Origem(0).PercentualReducao = 10;
    c.Calcula();
    const TImpostosItemDocumento& r = c.Item(0);
    EXPECT_EQ(r.CSTICMS, "060");
    EXPECT_EQ(r.ValorICMS, 0); // ST retained before: no own ICMS
    EXPECT_CENTAVOS(r.BaseICMSEfetiva.ToDouble(), 100.00);
    // The reduction is reported in its own field. The effective base stays at 100.00 and the value
    // at 18 % of it, 18.00.
    EXPECT_CENTAVOS(r.PercentualReducaoEfetiva.ToDouble(), 10);
    EXPECT_CENTAVOS(r.AliquotaICMSEfetiva.ToDouble(), 18);
    EXPECT_CENTAVOS(r.ValorICMSEfetivo.ToDouble(), 18.00);
}

TEST(VendaICMS, ExemptPublicEntityAndOperationFCP) {
    CalculoTeste c;
    c.ConsumidorNaoContribuinte();
    c.Parceiro().TipoEntidade = TEnumTipoEntidade::E;
    // The entity type and the exemption flag together describe the exempt public entity. The
    // relieved value is informed next to the ICMS, which is still calculated in full.
    c.Parceiro().EntidadeIsenta = true;
    c.Produto(200);
    c.Origem(0).TipoReducao = TEnumTipoReducao::J; // the state's own reduction (none) for the ICMS
    c.Origem(0).AplicacaoReducao = TEnumAplicacaoReducao::Outro;
    c.Origem(0).PercentualReducaoConsumidor =
        10; // only for the relieved value: the ICMS itself is not reduced
    c.Origem(0).AliquotaFCP = 2;
    // The freight joins the base: 220.00 at 18 % is 39.60, and the 2 % FCP on the same 220.00 is
    // 4.40.
    c.Doc().Frete = 20;
    c.Calcula();
    const TImpostosItemDocumento& r = c.Item(0);
    // (200 + 20) x (1 - 10 %) = 198.00 at 18 %
    EXPECT_CENTAVOS(r.ValorICMSEntidadeIsenta, 35.64);
    EXPECT_CENTAVOS(r.ValorICMS, 39.60);
    EXPECT_CENTAVOS(r.BaseFCP, 220.00);
    EXPECT_CENTAVOS(r.ValorFCP, 4.40);
    EXPECT_DOUBLE_EQ(r.AliquotaFCP, 2);
    // The note prints amounts with a decimal comma, and its text is compared exactly, spaces
    // included.
    EXPECT_EQ(c.Doc().ObservacoesFiscais, QStringList({"Inf. Fisco: FCP: vBCFCP: R$ 220,00 vFCP: R$ 4,40"}));
}

TEST(VendaIPI, BaseRateAndInformativeIPI) {
    struct Caso {
        const char* nome;
        Ajuste ajuste;
        // The value reported for information is used when the branch does not show IPI: 10 % of
        // the full 110 is 11.00, base and value stay zero, and the ICMS base remains 110.00.
        double baseIPI, valorIPI, ipiFrete, informativo, baseICMS;
    } casos[] = {
        // the price includes the IPI: 110 / 1.10; a reseller's ICMS base leaves the IPI out
        {"revenda", [](CalculoTeste&) {}, 100.00, 10.00, 0, 0, 100.00},
        {"consumidor com frete",
         [](CalculoTeste& c) {
             c.ConsumidorNaoContribuinte();
             // (110 + 11) / 1.10 = 110.00 of base and 11.00 of IPI. For a consumer the ICMS base
             // keeps the IPI and the freight, hence 121.00.
             c.Doc().Frete = 11;
         },
         110.00, 11.00, 1.10, 0, 121.00},
        {"filial que não destaca IPI", [](CalculoTeste& c) { c.Filial().ContribuinteIPI = false; }, 0, 0, 0,
         11.00, 110.00},
        {"base sem descontos",
         [](CalculoTeste& c) {
             c.Cfg().IPIBaseSemDescontos = true;
             // A negative amount is a discount. The IPI base ignores it and stays at 100.00, while
             // the ICMS base takes it: 110 - 11 - 10 of IPI = 89.00.
             c.Doc().DescontoAcrescimo = -11;
         },
         100.00, 10.00, 0, 0, 89.00},
    };
    for (const Caso& caso : casos) {
        CalculoTeste c;
        c.Produto(110);
        c.Federais(0).AliquotaIPI = 10;
        c.Federais(0).SituacaoIPI = "50";
        c.Federais(0).CodigoEnquadramentoIPI = 999;
        caso.ajuste(c);
        c.Calcula();
        const TImpostosItemDocumento& r = c.Item(0);
        EXPECT_CENTAVOS(r.BaseIPI, caso.baseIPI) << caso.nome;
        EXPECT_CENTAVOS(r.ValorIPI, caso.valorIPI) << caso.nome;
        EXPECT_CENTAVOS(r.ValorIPIFrete, caso.ipiFrete) << caso.nome;
        EXPECT_CENTAVOS(r.ValorIPIInformativo, caso.informativo) << caso.nome;
        EXPECT_CENTAVOS(r.BaseICMS, caso.baseICMS) << caso.nome;
        EXPECT_EQ(r.CodigoEnquadramentoIPI, 999) << caso.nome;
    }
}

TEST(VendaIPI, TransferToAWholesaleBranchTakesTheDestinationPrice) {
    // Builds the same transfer twice with a different destination price. The document needs a
    // destination branch, and both branches are wholesale.
    auto transferencia = [](double precoDestino) {
        auto c = NovoCalculo();
        c->Natureza().Tipo = TEnumTipoNatureza::S;
        c->Parceiro().TipoPessoa = TEnumTipoPessoa::Tipo5;
        c->Filial().TipoComercio = TEnumTipoComercio::Atacado;
        c->Filial().DestacaIPITransferencia = true;
        auto* destino = new TImpostosFilial(c->v);
        destino->UF = "SP";
        destino->TipoComercio = TEnumTipoComercio::Atacado;
        c->Doc().SetFilialDestino(destino);
        // The IPI base is 80 % of the price at the destination, not of the 100 being transferred:
        // 200 * 80 % = 160.00, and 10 % of that is 16.00.
        c->Cfg().PercentualIPIAtacado = 80;
        c->Produto(100).PrecoVendaFilialDestino = precoDestino;
        c->Federais(0).AliquotaIPI = 10;
        return c;
    };
    auto c = transferencia(200);
    c->Calcula();
    EXPECT_CENTAVOS(c->Item(0).PercentualBaseIPITransferencia.ToDouble(), 80);
    EXPECT_CENTAVOS(c->Item(0).BaseIPI, 160.00);
    EXPECT_CENTAVOS(c->Item(0).ValorIPI, 16.00);

    // A zero price at the destination would give a zero IPI base without notice, so it has to be
    // reported as an error.
    auto semPreco = transferencia(0);
    EXPECT_EQ(semPreco->Falha(),
              "[ITEM: 1] Preço de Venda não pode ser igual a ZERO na Filial de Destino. Chave "
              "do Item (Filial/Código do Produto): 001/000001 Informe no Cadastro de Produtos. "
              "[TCalculoImpostosVenda.CalculaIPI]\r\n");
}

TEST(VendaICMS, TransferBetweenSubstituteBranchesChargesNoST) {
    CalculoTeste c;
    c.Natureza().Tipo = TEnumTipoNatureza::S;
    c.Parceiro().TipoPessoa = TEnumTipoPessoa::Tipo5;
    c.Filial().SubstitutoTributario = true;
    auto* destino = new TImpostosFilial(c.v);
    destino->UF = "SP";
    // Origin and destination are both marked as substitutes, which is what
    // TransferenciaEntreFiliaisST reports below.
    destino->SubstitutoTributario = true;
    c.Doc().SetFilialDestino(destino);
    c.Produto(100);
    c.Origem(0).TipoTributacao = TribST;
    c.Origem(0).CalculoSubstituicao = TEnumCalculoSubstituicao::D; // a substitute branch computes it anew
    c.Origem(0).PercentualMVA = 40;
    c.Calcula();
    EXPECT_TRUE(c.impostos.CalculoImpostos()->TransferenciaEntreFiliaisST());
    // The calculation writes to its own input here: D becomes Outro in the product's origin data.
    // A later run on the same document starts from the changed value.
    EXPECT_EQ(c.Origem(0).CalculoSubstituicao, TEnumCalculoSubstituicao::Outro);
    // No ST is charged although the product is under ST and has a margin of 40.
    EXPECT_EQ(c.Item(0).ModalidadeST, 0);
    EXPECT_EQ(c.Item(0).TipoTributacao, TribST); // the taxation itself is left as it is
    EXPECT_EQ(c.Item(0).ValorICMSST, 0);
}

TEST(VendaCustos, CommissionExpensesAndProfit) {
    CalculoTeste c;
    c.Filial().PercentualDespesaVariavel = 5;
    c.Filial().PercentualDespesaFixa = 2;
    c.Filial().AliquotaPIS = Currency::FromDouble(1.65);
    c.Filial().AliquotaCOFINS = Currency::FromDouble(7.6);
    c.Natureza().Financeira = true;
    // Entry and instalments add up to the 300 of the three items below, so each item carries 20 of
    // entry and 80 of instalments.
    c.Doc().ValorEntrada = 60;
    c.Doc().ValorParcelas = 240;
    // The three values stand for three meanings: a negative percentage takes the branch's 5 % and
    // 2 %, zero is a real zero, and 3 is the item's own.
    for (double despesa : {-1.0, 0.0, 3.0}) {
        TImpostosItemDocumento& i = c.Produto(100);
        i.PercentualDespesaVariavel = i.PercentualDespesaFixa = despesa;
        i.CustoProduto = 50;
        i.Comissao().PercentualEntrada = 2;
        i.Comissao().PercentualPlano = 4;
        i.Comissao().SetFormula(1);
        i.Comissao().PercentualSugestao = Currency::FromDouble(1);
    }
    // The 1 % for suggestion is set on the three items but paid just on the one marked as
    // suggested.
    c.Item(2).ProdutoSugerido = true;
    // This item alone becomes taxed for PIS and COFINS, which allows a comparison with item 0 in
    // the same run.
    c.Federais(2).SituacaoPIS = "01";
    c.Federais(2).PercentualCSLL = 1.08;
    c.Federais(2).AliquotaIR = 1.2;
    c.Calcula();

    // entry 20 at 2 % and instalments 80 at 4 %: 3.6 % of 100
    for (int i = 0; i < 3; ++i)
        EXPECT_CENTAVOS(c.Item(i).ValorComissao, 3.60) << i;
    EXPECT_CENTAVOS(c.Item(0).ValorDespesaVariavel, 5.00); // the branch's percentage
    EXPECT_CENTAVOS(c.Item(0).ValorDespesaFixa, 2.00);
    EXPECT_EQ(c.Item(1).ValorDespesaVariavel, 0);
    EXPECT_CENTAVOS(c.Item(2).ValorDespesaVariavel, 3.00);
    EXPECT_EQ(c.Item(0).ValorComissaoSugestao, 0);
    EXPECT_CENTAVOS(c.Item(2).ValorComissaoSugestao, 1.00);

    // PIS and COFINS only for taxed situations; the branch's rates fill the product's.
    EXPECT_EQ(c.Item(0).ValorPIS, 0);
    EXPECT_CENTAVOS(c.Item(2).BasePIS, 100.00);
    EXPECT_CENTAVOS(c.Item(2).ValorPIS, 1.65);
    EXPECT_CENTAVOS(c.Item(2).ValorCOFINS, 7.60);

    // 100 - 50 cost - 1.65 - 7.60 - 3.60 commission - 3 - 3 expenses - 18 ICMS - 1.08 CSLL - 1.20 IR
    EXPECT_NEAR(c.Item(2).ValorLucro, 10.87, 1e-9);
    EXPECT_NEAR(c.Item(2).PercentualLucro, 10.87, 1e-9);
    EXPECT_NEAR(c.Item(2).ValorCSLL, 1.08, 1e-9);
    EXPECT_NEAR(c.Item(2).ValorIR, 1.20, 1e-9);
    // 100 - 50 - 3.60 - 5 - 2 - 18
    EXPECT_NEAR(c.Item(0).ValorLucro, 21.40, 1e-9);

    // Actual-profit regime: taxes on profit.
    c.Filial().RegimeTributario = 2;
    c.Calcula();
    // (100 - 86.85) / 1.0228
    EXPECT_NEAR(c.Item(2).ValorLucro, 12.8569, 1e-9);
    EXPECT_NEAR(c.Item(2).PercentualLucro, 12.8569, 1e-9);
    // The tight tolerance fixes the rounding to four decimals: 12.8569 * 1.08 % = 0.13885 becomes
    // 0.1389.
    EXPECT_NEAR(c.Item(2).ValorCSLL, 0.1389, 1e-12); // 1.08 % of the 12.8569 % profit, on 100
    EXPECT_NEAR(c.Item(2).ValorIR, 0.1543, 1e-12);
}

TEST(VendaCustos, PISAndCOFINSPerUnitTransfersAndNaturesWithoutThem) {
    CalculoTeste c;
    c.Produto(100, 3);
    c.Federais(0).SituacaoPIS = "03";
    // Values per unit multiply the quantity, not the price: 3 * 0.5 = 1.5 and 3 * 2 = 6. No base
    // is reported in this mode.
    c.Federais(0).ValorPISUnidade = 0.5;
    c.Federais(0).ValorCOFINSUnidade = 2;
    c.Calcula();
    EXPECT_EQ(c.Item(0).BasePIS, 0);
    EXPECT_DOUBLE_EQ(c.Item(0).ValorPIS, 1.5);
    EXPECT_DOUBLE_EQ(c.Item(0).ValorCOFINS, 6.0);

    // With the unit values cleared the percentage applies, although the situation is still 03.
    c.Federais(0).ValorPISUnidade = c.Federais(0).ValorCOFINSUnidade = 0;
    c.Federais(0).AliquotaPIS = 1.65;
    c.Natureza().Tipo = TEnumTipoNatureza::A;
    c.Calcula();
    EXPECT_EQ(c.Item(0).ValorPIS, 0);
    EXPECT_DOUBLE_EQ(c.Item(0).AliquotaPIS, 1.65); // only the bases and values go

    // Going back to a sale must bring the value back, so the transfer may not have wiped the rate.
    // 1.65 % of 100 also shows that 100 is the value of the item, not of one of its three units.
    c.Natureza().Tipo = TEnumTipoNatureza::V;
    c.Calcula();
    EXPECT_CENTAVOS(c.Item(0).ValorPIS, 1.65);
}

TEST(VendaRetencoes, BelowTheBranchMinimumNothingIsRetained) {
    struct Caso {
        const char* nome;
        // The service is worth 200: a minimum of 100 lets the retention through, 0.65 % of 200 =
        // 1.30, and 215.05 suppresses it.
        double minimo;
        bool optante;
        double pis;
    } casos[] = {
        {"acima do mínimo", 100, false, 1.30},
        {"abaixo do mínimo", 215.05, false, 0},
        {"optante do Simples", 0, true, 0},
    };
    for (const Caso& caso : casos) {
        CalculoTeste c;
        c.Servico(200, 5);
        c.Filial().AliquotaPISRetencao = Currency::FromDouble(0.65);
        c.Filial().ValorMinimoRetencao = Currency::FromDouble(caso.minimo);
        c.Parceiro().OptanteSimples = caso.optante;
        c.Calcula();
        EXPECT_CENTAVOS(c.Item(0).ValorPISRetido, caso.pis) << caso.nome;
        // The retention base disappears together with the retained value; it must not remain at
        // 200 when nothing is retained.
        EXPECT_CENTAVOS(c.Item(0).BaseRetencao, caso.pis != 0 ? 200 : 0) << caso.nome;
        // The ISS of 5 % on 200 does not depend on the minimum or on the customer being in
        // Simples.
        EXPECT_CENTAVOS(c.Item(0).ValorISS, 10.00) << caso.nome;
    }
}

TEST(VendaValidacao, ZeroICMSRateIsReportedForTaxedGoods) {
    CalculoTeste c;
    c.Produto(100, 1, 0);
    // Like the service below, the exempt product must not be reported: a zero ICMS rate is an
    // error just for taxed goods, so the message names item 1 alone.
    c.Produto(100, 1, 0).ImpostosProdutoServico()->EstaduaisOrigem()->TipoTributacao = TribIsento;
    c.Servico(50, 2);
    EXPECT_EQ(c.Falha(),
              "[ITEM: 1] Alíquota de ICMS não pode ser igual a ZERO. Chave do Item (Filial/Código do "
              "Produto): 001/000001 Informe no Cadastro de Produtos ou na Tabela de Configurações da UF. "
              "[TCalculoImpostosVenda.ValidaAliquotaICMS]\r\n");
    // The second run uses the document that has just failed. It has to succeed, so messages from
    // the first run may not linger.
    c.Doc().DispensaValidaAliquota = true;
    c.Calcula();
    EXPECT_TRUE(c.impostos.Calculado());
}

TEST(VendaValidacao, RateSumsOfAHundredPercentGiveZeroAndAMessage) {
    CalculoTeste c("SP", "RJ");
    c.ConsumidorNaoContribuinte();
    // A rate of 100 % makes the divisor 1 - 100 % zero when the base is raised.
    c.UFDestino().AliquotaInterna = 100;
    c.Produto(100);
    const QString texto = c.Falha();
    const QString mensagem =
        "[ITEM: 1] A soma das alíquotas (100,00%) deve ser menor que 100% para calcular a "
        "base por dentro. Chave do Item (Filial/Código do Produto): 001/000001 Verifique as "
        "alíquotas do Estado de Destino. [TCalculoImpostosVenda.%1]\r\n";
    // The same fault is reported by two steps, in the order in which they run. The other percent
    // signs in the text are not followed by a digit, so arg fills in just the step's name.
    EXPECT_EQ(texto, mensagem.arg("CalculaICMS") + mensagem.arg("CalculaDIFAL"));
    EXPECT_TRUE(Finito(c.Item(0)));
    EXPECT_EQ(c.Item(0).BaseICMSUFDestino, 0);
    EXPECT_CENTAVOS(c.Item(0).ValorICMS, 12.00); // the own ICMS needs no grossing up
}

TEST(VendaArredondamento, ScreenRoundingForVariationAndCommissionRates) {
    // The variation and the commission's rate comparison round as the screens do (half away from zero),
    // not by the ABNT rule.
    TImpostosValidacao v;
    TImpostosItemDocumento i(&v);
    i.SetPrecoVenda(10.025);
    i.SetPrecoUnitarioSemVariacoes(10);
    i.SetQuantidadeVendida(1);
    // The difference is about 0.025: half away from zero gives 0.03, where rounding half to even
    // would give 0.02.
    EXPECT_DOUBLE_EQ(i.ValorVariacaoItem(), ArredondaDecimais(10.025 - 10, 2));
    EXPECT_DOUBLE_EQ(i.ValorVariacaoItem(), 0.03);

    TComissao c;
    c.PercentualEntrada = 2.0003;
    c.PercentualPlano = 2.00025; // 2.0003 on screen: the plan's rate is the entry's
    c.SetFormula(1);
    // The tolerance is small enough to tell 2.0003 from the plan's unrounded 2.00025, so the test
    // fails if the two rates are compared without rounding to four decimals.
    EXPECT_NEAR(c.Calcula(100, 0, 100, 100, 0), 2.0003, 1e-12);
}

TEST(VendaValidacao, StepsWithoutCollectorRaise) {
    // Both pointers are null, so each step has to raise its exception before it reads through
    // either of them.
    TCalculoImpostosVenda motor(nullptr, nullptr);
    const QString semValidacao =
        " - FImpostosValidacao nulo. Condição inválida para cálculo de impostos. Contate o suporte.";
    struct Caso {
        const char* passo;
        std::function<void()> executa;
    } casos[] = {
        {"CalculaICMS", [&] { motor.CalculaICMS(); }},
        {"CalculaIPI", [&] { motor.CalculaIPI(); }},
        {"ValidaAliquotaICMS", [&] { motor.ValidaAliquotaICMS(); }},
    };
    for (const Caso& caso : casos) {
        try {
            caso.executa();
            // Reached when a step returns without raising; otherwise the loop would pass in
            // silence.
            ADD_FAILURE() << caso.passo << " ran without collector";
        } catch (const Exception& e) {
            // The message starts with the name of the step, so each step needs its own check and
            // cannot rely on one made by another.
            EXPECT_EQ(e.Message, QString("TCalculoImpostosVenda.") + caso.passo + semValidacao);
        }
    }
}

/*
 * Runs the whole tax calculation through the CalculoTeste fixture and checks what it writes back.
 * A test fills or picks a document, calls Calcula, or Falha when the run must fail and its message
 * text is wanted, and then reads results from the same document and items, since the calculation
 * stores its output there. The first group covers the service: when it runs, which engine it
 * creates, how messages live across runs and whether a run can be repeated. The second group
 * checks five kinds of result on sample documents against amounts worked out by hand, so a change
 * in rounding or in the order of steps shows up as a difference of a cent or less.
 */
#include "ImpostosDocumentosExemplo.h"

#include "business/NVUCalculoImpostosImportacao.h"
#include "business/NVUCalculoImpostosVenda.h"

#include <gtest/gtest.h>

namespace {

// Every output of the document and its items, to compare two runs.
QStringList Resultados(CalculoTeste& c) {
    // Ten decimals, far finer than a cent, so that a small drift between two runs still makes the
    // texts differ.
    auto n = [](double v) { return QString::number(v, 'f', 10); };
    // Currency values use their own text form and never pass through a double.
    auto f = [](Currency v) { return v.ToString(); };
    TImpostosDocumento& d = c.Doc();
    // Starts from the fiscal notes, so a run that appended its notes to those of the previous run
    // would give a longer list.
    QStringList r = d.ObservacoesFiscais;
    for (double v : {d.BaseICMS,          d.ValorICMS,         d.BaseICMSST,
                     d.ValorICMSST,       d.BaseIPI,           d.ValorIPI,
                     d.BaseICMSSTRetido,  d.ValorICMSSTRetido, d.CreditoSimplesNacional,
                     d.ValorICMSUFOrigem, d.BaseICMSUFDestino, d.ValorICMSUFDestino,
                     d.ValorFCPUFDestino, d.BaseFCP,           d.ValorFCP,
                     d.BaseISS,           d.ValorISS,          d.ValorPISRetido,
                     d.ValorCOFINSRetido, d.ValorCSLLRetido,   d.ValorItens})
        r << n(v);
    r << f(d.ValorICMSDesonerado);
    for (TImpostosItemDocumento* i : *d.Itens()) {
        r << i->ObservacoesItem << i->CSTICMS << i->CSTIPI << i->CSTPIS << i->CSTCOFINS << i->CFOP
          << QString::number(int(i->TipoTributacao)) << QString::number(i->ModalidadeST)
          << QString::number(i->MotivoDesoneracao);
        // The apportioned shares are here because the calculation writes them: a second run that
        // added a new share on top of the old one would be caught.
        for (double v : {i->PrecoVenda(),
                         i->DescontoAcrescimoRateado,
                         i->FreteRateado,
                         i->SeguroRateado,
                         i->OutrasDespesasRateadas,
                         i->AliquotaICMS,
                         i->BaseICMS,
                         i->ValorICMS,
                         i->BaseICMSIntegral,
                         i->ValorICMSIntegral,
                         i->AliquotaICMSST,
                         i->BaseICMSST,
                         i->ValorICMSST,
                         i->BaseIPI,
                         i->ValorIPI,
                         i->ValorIPIInformativo,
                         i->BasePIS,
                         i->ValorPIS,
                         i->ValorCOFINS,
                         i->BaseICMSUFDestino,
                         i->ValorICMSUFDestino,
                         i->ValorICMSUFOrigem,
                         i->ValorFCPUFDestino,
                         i->CreditoSimplesNacional,
                         i->BaseISS,
                         i->ValorISS,
                         i->ValorPISRetido,
                         i->ValorComissao,
                         i->ValorDespesaVariavel,
                         i->ValorLucro,
                         i->PercentualLucro,
                         i->ValorCSLL,
                         i->ValorIR,
                         i->ValorPISImportacao})
            r << n(v);
        for (Currency v : {i->ValorICMSDesonerado, i->ValorICMSDiferido, i->ValorAduaneiro, i->ValorII,
                           i->DespesaAduaneira1Rateada, i->BaseICMSEfetiva})
            r << f(v);
    }
    return r;
}

} // namespace

// ---- the service ----

TEST(Impostos, ADocumentWithoutItemsIsLeftAsItIs) {
    CalculoTeste c;
    c.Doc().Frete = 10;
    // With no items the run ends quietly, without raising and without creating an engine. Callers
    // therefore have to expect a null CalculoImpostos and look at Calculado first.
    c.Calcula();
    EXPECT_FALSE(c.impostos.Calculado());
    EXPECT_EQ(c.impostos.CalculoImpostos(), nullptr);
    EXPECT_EQ(c.Doc().Frete, 10);
}

TEST(Impostos, TheNatureTypeChoosesTheEngine) {
    struct Caso {
        TEnumTipoNatureza tipo;
        bool importacao;
    } casos[] = {{TEnumTipoNatureza::I, true},
                 {TEnumTipoNatureza::V, false},
                 {TEnumTipoNatureza::M, false},
                 {TEnumTipoNatureza::P, false}};
    for (const Caso& caso : casos) {
        CalculoTeste c;
        c.Produto(100).PrecoUnitarioMoeda = 20; // an import values the goods from their foreign price
        c.Doc().TaxaCambio = Currency::FromDouble(5);
        c.Natureza().Tipo = caso.tipo;
        c.Doc().DispensaValidaAliquota = true;
        c.Calcula();
        // The engine is created by the run, so it can be asked for only after Calcula.
        TCalculoImpostosClass* motor = c.impostos.CalculoImpostos();
        // Checking both casts makes the answer exclusive: a null engine, or one that matched both
        // classes, would fail in each case.
        EXPECT_EQ(dynamic_cast<TCalculoImpostosImportacao*>(motor) != nullptr, caso.importacao)
            << int(caso.tipo);
        EXPECT_EQ(dynamic_cast<TCalculoImpostosVenda*>(motor) != nullptr, !caso.importacao) << int(caso.tipo);
        EXPECT_TRUE(c.impostos.Calculado());
    }
}

TEST(Impostos, ANatureWithoutTypeFailsWithEveryMessage) {
    CalculoTeste c;
    c.Produto(100);
    c.Natureza().Tipo = TEnumTipoNatureza::Outro;
    // One cause gives two messages, in order from the inside out: the nature's own check, then the
    // document check that called it. The run fails with both and not just with the first.
    EXPECT_EQ(c.Falha(), "É obrigatório informar o Tipo da Natureza |TImpostosNatureza.Valida|.\r\n"
                         "Houve erro na validação da Natureza |FDocumento.Natureza.Valida|.\r\n");
    EXPECT_FALSE(c.impostos.Calculado());

    // Without configuration nothing is computed.
    CalculoTeste sem;
    // The fixture supplies a configuration, so it is removed here. The message comes from the
    // engine's check, which shows that the run gets that far before it stops.
    sem.impostos.SetConfiguracoes(nullptr);
    sem.Produto(100);
    EXPECT_EQ(sem.Falha(), "É obrigatório informar as configurações para calcular os Impostos "
                           "|TCalculoImpostosClass.Valida|.\r\n");
}

TEST(Impostos, MessagesOfTheModelFailTheRunAndThoseOfAPreviousRunGo) {
    CalculoTeste c;
    c.Produto(100);
    // The zero is not stored, so the item keeps the quantity it had. That is why the second run
    // below can succeed without the test repairing anything.
    c.Item(0).SetQuantidadeVendida(0); // refused while the caller fills the item
    const QString quantidade =
        "É obrigatório informar a Quantidade Vendida. |TImpostosItemDocumento.SetQuantidadeVendida|.\r\n";
    // A message gathered while the document was being filled fails the run, even though the stored
    // data is valid.
    EXPECT_EQ(c.Falha(), quantidade);
    c.Calcula(); // the same model again: the message belonged to the first run
    EXPECT_TRUE(c.impostos.Calculado());

    // A failing run reports its messages once, however often it runs.
    c.Origem(0).AliquotaICMS = 0;
    const QString aliquota = c.Falha();
    EXPECT_EQ(aliquota.count("Alíquota de ICMS não pode ser igual a ZERO"), 1);
    EXPECT_EQ(c.Falha(), aliquota);
    // Two failing runs leave one message, so the messages of the earlier run are dropped before
    // new ones are gathered.
    EXPECT_EQ(c.impostos.ImpostosValidacao()->Mensagens().Count(), 1);
}

TEST(Impostos, FreightGivenPerItemIsSummedNotApportioned) {
    CalculoTeste c;
    c.Produto(100).FreteRateado = 7;
    c.Produto(300).FreteRateado = 3;
    c.Doc().Frete = 50;
    // With this flag the items are the source and the document total is the result: 7 + 3 = 10
    // replaces the 50. Sharing 50 by value would have given 12.50 and 37.50 instead.
    c.Doc().FretePorItem = true;
    c.Calcula();
    EXPECT_DOUBLE_EQ(c.Doc().Frete, 10);
    EXPECT_DOUBLE_EQ(c.Item(0).FreteRateado, 7);
    EXPECT_DOUBLE_EQ(c.Item(1).FreteRateado, 3);
    // The item's own freight enters its ICMS base: 100 + 7.
    EXPECT_CENTAVOS(c.Item(0).BaseICMS, 107.00);
}

TEST(Impostos, ASecondRunGivesTheSameResults) {
    for (auto criaDocumento :
         {Exemplo::VendaInternaComST, Exemplo::VendaInterestadualNaoContribuinte,
          Exemplo::VendaSimplesNacional, Exemplo::ServicosComRetencoes, Exemplo::Importacao}) {
        // Both runs use the same object, so the second starts from fields the first has already
        // overwritten. The calculation must reset or recompute its outputs and not accumulate
        // them.
        auto c = criaDocumento();
        c->Calcula();
        // Taken as text before the second run, because that run writes over the same fields.
        const QStringList primeira = Resultados(*c);
        c->Calcula();
        EXPECT_EQ(Resultados(*c), primeira);
        EXPECT_TRUE(c->impostos.Calculado());
    }
}

// ---- the sample documents ----

TEST(ImpostosExemplo, InternalSaleWithST) {
    auto c = Exemplo::VendaInternaComST();
    c->Calcula();
    const TImpostosItemDocumento& st = c->Item(0);
    const TImpostosItemDocumento& red = c->Item(1);

    // Discount -10.00 and freight 20.00 by value (300 : 200).
    EXPECT_CENTAVOS(st.DescontoAcrescimoRateado, -6.00);
    EXPECT_CENTAVOS(red.DescontoAcrescimoRateado, -4.00);
    EXPECT_CENTAVOS(st.FreteRateado, 12.00);
    EXPECT_CENTAVOS(red.FreteRateado, 8.00);

    // 1: ICMS on 300 - 6 + 12 = 306.00 at 18 %; ST on 306.00 + 40 % = 428.40 at 18 % less the own 55.08.
    EXPECT_EQ(st.CSTICMS, "010");
    EXPECT_EQ(st.ModalidadeST, 2);
    EXPECT_CENTAVOS(st.BaseICMS, 306.00);
    EXPECT_CENTAVOS(st.ValorICMS, 55.08);
    EXPECT_CENTAVOS(st.BaseICMSST, 428.40);
    // 428.40 x 18 % = 77.11, less the item's own 55.08.
    EXPECT_CENTAVOS(st.ValorICMSST, 22.03);
    EXPECT_EQ(st.CFOP, "540500");
    EXPECT_EQ(st.CSTIPI, "50");
    EXPECT_EQ(st.ValorIPI, 0);

    // 2: IPI on 204.00 / 1.10 = 185.45 at 10 % = 18.545, an even half kept at 18.54 (ABNT).
    EXPECT_CENTAVOS(red.BaseIPI, 185.45);
    EXPECT_CENTAVOS(red.ValorIPI, 18.54);
    // ICMS base 200 - 4 - 18.54 + 8 = 185.46, less 33.33 % (61.81) = 123.65; relief 33.38 - 22.26.
    EXPECT_EQ(red.CSTICMS, "020");
    // One cent more than the IPI base of 185.45. That base is 204.00 divided by 1.10, while this
    // one subtracts the IPI already rounded to 18.54, so the two must not be merged into one
    // value.
    EXPECT_CENTAVOS(red.BaseICMSIntegral, 185.46);
    EXPECT_CENTAVOS(red.BaseICMS, 123.65);
    EXPECT_CENTAVOS(red.ValorICMS, 22.26);
    EXPECT_CENTAVOS(red.ValorICMSIntegral, 33.38);
    // The relief is the difference between two rounded taxes, 33.38 on the full base and 22.26 on
    // the reduced one.
    EXPECT_CENTAVOS(red.ValorICMSDesonerado.ToDouble(), 11.12);
    EXPECT_EQ(red.MotivoDesoneracao, 9);
    EXPECT_EQ(red.CFOP, "510200");

    // PIS 1.65 % and COFINS 7.6 % (the branch's) on the value without IPI.
    EXPECT_EQ(st.CSTPIS, "01");
    EXPECT_CENTAVOS(st.BasePIS, 306.00);
    EXPECT_CENTAVOS(st.ValorPIS, 5.05);
    EXPECT_CENTAVOS(st.ValorCOFINS, 23.26);
    // The IPI base serves again here, since the price of item 2 includes IPI. Item 1 has no IPI,
    // so its base is the full 306.00.
    EXPECT_CENTAVOS(red.BasePIS, 185.45);
    EXPECT_CENTAVOS(red.ValorPIS, 3.06);
    EXPECT_CENTAVOS(red.ValorCOFINS, 14.09);

    // Commission 2 %, expenses (the branch's 5 % and 2 % for item 1, 3 % for item 2), CSLL 1.08 %, IR 1.2 %.
    EXPECT_CENTAVOS(st.ValorComissao, 6.12);
    // 2 % of 204.00, that is 200 - 4 + 8: the commission is taken after discount and freight, with
    // the IPI still inside.
    EXPECT_CENTAVOS(red.ValorComissao, 4.08);
    EXPECT_CENTAVOS(st.ValorDespesaVariavel, 15.30);
    EXPECT_CENTAVOS(st.ValorDespesaFixa, 6.12);
    EXPECT_CENTAVOS(red.ValorDespesaVariavel, 6.12);
    // The 3 % of item 2 replaces the branch's pair of rates, so no fixed expense is added beside
    // it.
    EXPECT_EQ(red.ValorDespesaFixa, 0);
    // 306 - 3.3048 - 3.672 - (150 + 5.05 + 23.26 + 6.12 + 15.30 + 55.08 + 6.12)
    EXPECT_NEAR(st.ValorLucro, 38.0932, 1e-9);
    // 38.0932 / 306.00, kept at four decimals. The ST of 22.03 is not among the deductions, and
    // the taxes deducted are the amounts rounded to cents, whereas CSLL and IR keep four decimals.
    EXPECT_NEAR(st.PercentualLucro, 12.4488, 1e-9);
    EXPECT_NEAR(st.ValorCSLL, 3.3048, 1e-9);
    EXPECT_NEAR(st.ValorIR, 3.672, 1e-9);
    // 204 - 2.2032 - 2.448 - (100 + 3.06 + 14.09 + 18.54 + 4.08 + 6.12 + 22.26)
    EXPECT_NEAR(red.ValorLucro, 31.1988, 1e-9);
    EXPECT_NEAR(red.PercentualLucro, 15.2935, 1e-9);

    const TImpostosDocumento& d = c->Doc();
    EXPECT_FALSE(d.ConsumidorFinal);
    EXPECT_TRUE(d.OperacaoInterna);
    // 306.00 + 123.65: the document sums the reduced base of item 2, not its full 185.46.
    EXPECT_CENTAVOS(d.BaseICMS, 429.65);
    EXPECT_CENTAVOS(d.ValorICMS, 77.34);
    EXPECT_CENTAVOS(d.BaseICMSST, 428.40);
    EXPECT_CENTAVOS(d.ValorICMSST, 22.03);
    EXPECT_CENTAVOS(d.BaseIPI, 185.45);
    EXPECT_CENTAVOS(d.ValorIPI, 18.54);
    EXPECT_CENTAVOS(d.ValorICMSDesonerado.ToDouble(), 11.12);
    EXPECT_EQ(d.ObservacoesFiscais, QStringList({"Valor de ICMS desonerado: R$ 11,12."}));
}

TEST(ImpostosExemplo, InterstateSaleToANonContributor) {
    auto c = Exemplo::VendaInterestadualNaoContribuinte();
    c->Calcula();
    const TImpostosItemDocumento& t = c->Item(0);
    const TImpostosItemDocumento& isento = c->Item(1);

    // SP to BA of national goods: 7 %.
    EXPECT_DOUBLE_EQ(t.AliquotaICMS, 7);
    EXPECT_EQ(t.CSTICMS, "000");
    EXPECT_CENTAVOS(t.BaseICMS, 1000.00);
    EXPECT_CENTAVOS(t.ValorICMS, 70.00);
    EXPECT_EQ(t.CFOP, "610800");
    // DIFAL: base 1,000.00 / (1 - (19 + 2) %) = 1,265.82; 19 % of it less the 70.00 of the origin, all to BA.
    EXPECT_DOUBLE_EQ(t.AliquotaInternaUFDestino, 19);
    EXPECT_DOUBLE_EQ(t.AliquotaInterestadualDIFAL, 7);
    EXPECT_DOUBLE_EQ(t.AliquotaFCPUFDestino, 2);
    EXPECT_CENTAVOS(t.BaseICMSUFDestino, 1265.82);
    // The base is rounded to cents before the rate applies: 1,265.82 x 19 % = 240.5058, less
    // 70.00. An unrounded base would give 170.5063 and fall outside the tolerance.
    EXPECT_NEAR(t.ValorICMSUFDestino, 170.5058, 1e-9);
    EXPECT_NEAR(t.ValorICMSUFOrigem, 0, 1e-9);
    EXPECT_CENTAVOS(t.BaseFCPUFDestino, 1265.82);
    // 2 % of the same rounded base, 25.3164, kept apart from the DIFAL itself.
    EXPECT_CENTAVOS(t.ValorFCPUFDestino, 25.32);
    EXPECT_CENTAVOS(t.ValorPIS, 16.50);
    EXPECT_CENTAVOS(t.ValorCOFINS, 76.00);
    EXPECT_NEAR(t.ValorLucro, 237.50, 1e-9);

    // Exempt: no ICMS and no DIFAL; the relief at the interstate rate.
    EXPECT_EQ(isento.CSTICMS, "040");
    EXPECT_EQ(isento.AliquotaICMS, 0);
    EXPECT_EQ(isento.ValorICMS, 0);
    EXPECT_EQ(isento.BaseICMSUFDestino, 0);
    // An exempt item has no tax, yet the relief is still computed as what would have been due:
    // 7.00 is 7 % of 100.00. It uses the interstate rate although the item's own AliquotaICMS
    // reads zero.
    EXPECT_CENTAVOS(isento.ValorICMSDesonerado.ToDouble(), 7.00);
    EXPECT_EQ(isento.MotivoDesoneracao, 9);
    EXPECT_NEAR(isento.ValorLucro, 40.75, 1e-9);

    const TImpostosDocumento& d = c->Doc();
    EXPECT_TRUE(d.ConsumidorFinal);
    EXPECT_FALSE(d.OperacaoInterna);
    EXPECT_CENTAVOS(d.BaseICMSUFDestino, 1265.82);
    EXPECT_NEAR(d.ValorICMSUFDestino, 170.5058, 1e-9);
    EXPECT_CENTAVOS(d.ValorFCPUFDestino, 25.32);
    // The document's general FCP base also receives the destination state's FCP base, so it equals
    // BaseICMSUFDestino here.
    EXPECT_CENTAVOS(d.BaseFCP, 1265.82);
    // The note rounds for display: 170.5058 appears as 170,51, and the total of 195,83 is that
    // plus 25,32. Notes are compared in order, the DIFAL one before the relief.
    EXPECT_EQ(
        d.ObservacoesFiscais,
        QStringList({"ICMS Interestadual p/ Não Contribuinte: BC UF Destino: R$ 1.265,82 Valor DIFA UF "
                     "Origem: R$ 0,00 Valor DIFA UF Destino: R$ 170,51 Valor ICMS FCP: R$ 25,32 Valor Total "
                     "ICMS UF Destino: R$ 195,83",
                     "Valor de ICMS desonerado: R$ 7,00."}));
}

TEST(ImpostosExemplo, SimplesNacionalBranch) {
    auto c = Exemplo::VendaSimplesNacional();
    c->Calcula();
    const TImpostosItemDocumento& tributado = c->Item(0);
    const TImpostosItemDocumento& st = c->Item(1);
    const TImpostosItemDocumento& retido = c->Item(2);

    EXPECT_TRUE(c->Doc().CreditoSimples);
    EXPECT_EQ(tributado.CSTICMS, "101");
    EXPECT_EQ(st.CSTICMS, "201");
    EXPECT_EQ(retido.CSTICMS, "500");
    EXPECT_EQ(tributado.CSTPIS, "99");
    EXPECT_EQ(tributado.CFOP, "510200");
    EXPECT_EQ(st.CFOP, "540100");
    EXPECT_EQ(retido.CFOP, "540500");

    // No ICMS stays on the items; the credit is 2.56 % of the full bases (100.00 and 200.00).
    for (int i = 0; i < 3; ++i) {
        // The item's own ICMS ends at zero, yet the credit and the ST below are computed from it.
        // It can therefore be cleared only after both have used it.
        EXPECT_EQ(c->Item(i).BaseICMS, 0) << i;
        EXPECT_EQ(c->Item(i).ValorICMS, 0) << i;
    }
    EXPECT_CENTAVOS(tributado.CreditoSimplesNacional, 2.56);
    EXPECT_CENTAVOS(st.CreditoSimplesNacional, 5.12);
    EXPECT_EQ(retido.CreditoSimplesNacional, 0);
    // The ST of CSOSN 201 deducts the own ICMS (36.00) from 18 % of 200.00 + 50 %.
    EXPECT_CENTAVOS(st.BaseICMSST, 300.00);
    // 300.00 x 18 % = 54.00, less 36.00. The 36.00 is the own ICMS that no longer shows on the
    // item.
    EXPECT_CENTAVOS(st.ValorICMSST, 18.00);
    // A branch that does not charge IPI shows it for information.
    EXPECT_EQ(tributado.ValorIPI, 0);
    // The informative fields carry 10 % of 100.00 while ValorIPI stays zero, so this amount never
    // reaches the charged IPI.
    EXPECT_CENTAVOS(tributado.BaseIPIInformativo, 100.00);
    EXPECT_CENTAVOS(tributado.ValorIPIInformativo, 10.00);
    // ST retained at purchase.
    EXPECT_CENTAVOS(retido.BaseICMSSTRetido, 80.00);
    EXPECT_CENTAVOS(retido.ValorICMSSTRetido, 10.00);
    EXPECT_CENTAVOS(retido.ValorICMSEntradaItem, 5.00);
    EXPECT_EQ(retido.ObservacoesItem, QStringList({"Base Calc.ICMS Subst.: 80,00 ICMS Sub.: 10,00."}));
    EXPECT_NEAR(st.ValorLucro, 80, 1e-9);

    const TImpostosDocumento& d = c->Doc();
    EXPECT_EQ(d.ValorICMS, 0);
    EXPECT_CENTAVOS(d.ValorICMSST, 18.00);
    // 2.56 + 5.12. The item with ST retained at purchase gives no credit and so adds nothing.
    EXPECT_CENTAVOS(d.CreditoSimplesNacional, 7.68);
    EXPECT_CENTAVOS(d.ValorICMSSTRetido, 10.00);
    // Three separate notes in a fixed order: the retained ST amounts, the substitution note, then
    // the Simples Nacional statement with the credit and its rate. Line breaks inside an entry
    // belong to that note and do not start another.
    EXPECT_EQ(
        d.ObservacoesFiscais,
        QStringList({"BASE DE CALCULO DO ICMS ST = R$ 80,00\r\nICMS ST RETIDO = R$ 10,00",
                     "Imposto Recolhido por Substituição",
                     "DOCUMENTO EMITIDO POR ME OU EPP OPTANTE PELO SIMPLES NACIONAL.\r\nPERMITE O "
                     "APROVEITAMENTO DO CRÉDITO DE ICMS NO VALOR DE R$ 7,68 CORRESPONDENTE À ALÍQUOTA DE "
                     "2,56%, NOS TERMOS DO ART. 23 DA LC 123/2006.\r\nNÃO GERA DIREITO A CRÉDITO FISCAL DE "
                     "IPI."}));
}

TEST(ImpostosExemplo, ServicesWithISSAndRetentions) {
    auto c = Exemplo::ServicosComRetencoes();
    c->Calcula();
    const TImpostosItemDocumento& a = c->Item(0);
    const TImpostosItemDocumento& b = c->Item(1);

    // The shares of 33.33 and 16.67 add up to exactly 50.00, so no cent of the document's discount
    // is lost in rounding.
    EXPECT_CENTAVOS(a.DescontoAcrescimoRateado, -33.33);
    EXPECT_CENTAVOS(b.DescontoAcrescimoRateado, -16.67);
    // ISS on the value after the discount: 5 % of 966.67 = 48.3335; 2 % of 483.33 = 9.6666.
    EXPECT_CENTAVOS(a.BaseISS, 966.67);
    EXPECT_CENTAVOS(a.ValorISS, 48.33);
    EXPECT_CENTAVOS(b.BaseISS, 483.33);
    EXPECT_CENTAVOS(b.ValorISS, 9.67);
    // Retentions on the full service value.
    EXPECT_CENTAVOS(a.BaseRetencao, 1000.00);
    // 0.65 %, 3 % and 1 % of 1,000.00. The retentions ignore the discount, unlike the ISS above
    // and the PIS and COFINS below, so the two bases must stay separate.
    EXPECT_CENTAVOS(a.ValorPISRetido, 6.50);
    EXPECT_CENTAVOS(a.ValorCOFINSRetido, 30.00);
    EXPECT_CENTAVOS(a.ValorCSLLRetido, 10.00);
    EXPECT_CENTAVOS(b.ValorPISRetido, 3.25);
    EXPECT_CENTAVOS(b.ValorCOFINSRetido, 15.00);
    EXPECT_CENTAVOS(b.ValorCSLLRetido, 5.00);
    // PIS and COFINS on the value after the discount.
    EXPECT_CENTAVOS(a.ValorPIS, 15.95);
    EXPECT_CENTAVOS(a.ValorCOFINS, 73.47);
    // 483.33 x 1.65 % = 7.9749, which rounds down.
    EXPECT_CENTAVOS(b.ValorPIS, 7.97);
    EXPECT_CENTAVOS(b.ValorCOFINS, 36.73);
    // 966.67 - 15.95 - 73.47. Neither the ISS nor the retentions are deducted from the profit.
    EXPECT_NEAR(a.ValorLucro, 877.25, 1e-9);
    // 877.25 / 966.67, so the percentage is taken on the value after the discount. Item b differs
    // slightly, 438.63 / 483.33, only because of cent rounding.
    EXPECT_NEAR(a.PercentualLucro, 90.7497, 1e-9);
    EXPECT_NEAR(b.PercentualLucro, 90.7517, 1e-9);
    EXPECT_EQ(a.CFOP, "593300");
    EXPECT_EQ(a.AliquotaICMS, 0);
    EXPECT_EQ(a.ValorICMS, 0);

    const TImpostosDocumento& d = c->Doc();
    // 966.67 + 483.33, which is the 1,500.00 of services less the 50.00 discount.
    EXPECT_CENTAVOS(d.BaseISS, 1450.00);
    EXPECT_CENTAVOS(d.ValorISS, 58.00);
    EXPECT_CENTAVOS(d.ValorPISRetido, 9.75);
    EXPECT_CENTAVOS(d.ValorCOFINSRetido, 45.00);
    EXPECT_CENTAVOS(d.ValorCSLLRetido, 15.00);
    EXPECT_EQ(d.BaseICMS, 0);
    EXPECT_TRUE(d.ObservacoesFiscais.isEmpty());
}

TEST(ImpostosExemplo, Import) {
    auto c = Exemplo::Importacao();
    c->Calcula();
    const TImpostosItemDocumento& um = c->Item(0);
    const TImpostosItemDocumento& dois = c->Item(1);
    // Builds a fixed-point value, so the import amounts can be compared exactly and without a
    // tolerance.
    auto fixo = [](double v) { return Currency::FromDouble(v); };

    // FOB 300 and 100; freight 100 by weight 1 : 3; insurance 20 by FOB.
    EXPECT_EQ(um.FOBMoeda, fixo(300));
    // Freight follows weight and insurance follows FOB, so the shares differ in kind: 100 x 1/4 =
    // 25, but 20 x 300/400 = 15.
    EXPECT_EQ(um.FreteMoeda, fixo(25));
    EXPECT_EQ(um.SeguroMoeda, fixo(15));
    EXPECT_EQ(um.CIFMoeda, fixo(340));
    // The CIF value of 340 at the rate of 5.00. Item 2 has 100 + 75 + 5 = 180, hence its 900.
    EXPECT_EQ(um.ValorAduaneiro, fixo(1700));
    EXPECT_EQ(um.ValorAduaneiroUnitario, fixo(56.6667));
    EXPECT_EQ(um.FOBReais, fixo(1500));
    EXPECT_EQ(dois.ValorAduaneiro, fixo(900));
    // Sale value: goods at 5.00, freight at 5.10, insurance at 5.00.
    EXPECT_CENTAVOS(um.FreteRateado, 127.50);
    EXPECT_CENTAVOS(um.SeguroRateado, 75.00);
    // 1,500.00 + 127.50 + 75.00. It exceeds the customs value by 2.50 because the freight of 25 is
    // converted at 5.10 here and at 5.00 there. The import run sets this price itself.
    EXPECT_CENTAVOS(um.PrecoVenda(), 1702.50);
    EXPECT_DOUBLE_EQ(um.ValorItem, 56.75);
    EXPECT_CENTAVOS(dois.PrecoVenda(), 907.50);
    EXPECT_DOUBLE_EQ(dois.ValorItem, 226.875);
    // Duty 14 % of 1,700.00; IPI on customs value plus duty; PIS 2.1 % and COFINS 9.65 % of imports.
    EXPECT_EQ(um.ValorII, fixo(238));
    EXPECT_CENTAVOS(um.BaseIPI, 1938.00);
    // 10 % of 1,938.00, so the duty has to be known before the IPI.
    EXPECT_CENTAVOS(um.ValorIPI, 193.80);
    EXPECT_CENTAVOS(um.ValorPIS, 35.70);
    EXPECT_CENTAVOS(um.ValorCOFINS, 164.05);
    EXPECT_EQ(dois.ValorII, Currency());
    // Item 2 pays no duty, so its IPI base is the customs value alone: 5 % of 900.00.
    EXPECT_CENTAVOS(dois.ValorIPI, 45.00);
    // Customs charges by customs value (1,700 : 900 of 2,600).
    EXPECT_EQ(um.DespesaAduaneira1Rateada, fixo(196.1538));
    // The second charge is shared in the same proportion as the first. Each pair adds up to its
    // whole, 300 and 150, at four decimals.
    EXPECT_EQ(um.DespesaAduaneira2Rateada, fixo(98.0769));
    EXPECT_EQ(dois.DespesaAduaneira1Rateada, fixo(103.8462));
    EXPECT_EQ(dois.DespesaAduaneira2Rateada, fixo(51.9231));
    // ICMS grossed up by 18 %: (1,700 + 238 + 193.80 + 35.70 + 164.05 + 196.1538) / 0.82 = 3,082.57;
    // item 2 reduced by 10 %: 1,154.5962 x 0.9 / 0.82 = 1,267.24.
    EXPECT_CENTAVOS(um.BaseICMS, 3082.57);
    EXPECT_CENTAVOS(um.ValorICMS, 554.86);
    // The reduction applies to the sum before it is grossed up, while the divisor keeps the full
    // 18 %. Only the first customs charge is part of that sum; the second stays out.
    EXPECT_CENTAVOS(dois.BaseICMS, 1267.24);
    EXPECT_CENTAVOS(dois.ValorICMS, 228.10);
    // Duty, PIS, COFINS and both customs charges: 238 + 35.70 + 164.05 + 196.1538 + 98.0769. The
    // second charge is included here although the ICMS base leaves it out.
    EXPECT_NEAR(um.OutrasDespesasRateadas, 731.9807, 1e-9);
    EXPECT_NEAR(dois.OutrasDespesasRateadas, 261.5193, 1e-9);
    // PIS and COFINS of the branch on the customs value.
    EXPECT_DOUBLE_EQ(um.AliquotaPISImportacao, 1.65);
    // 1.65 % of 1,700.00. This is a second pair of amounts beside ValorPIS and ValorCOFINS, which
    // hold the 2.1 % and 9.65 % of the import itself.
    EXPECT_NEAR(um.ValorPISImportacao, 28.05, 1e-9);
    EXPECT_NEAR(um.ValorCOFINSImportacao, 129.20, 1e-9);
    EXPECT_NEAR(dois.ValorPISImportacao, 14.85, 1e-9);
    EXPECT_NEAR(dois.ValorCOFINSImportacao, 68.40, 1e-9);
    EXPECT_EQ(um.CSTICMS, "000");
    EXPECT_EQ(dois.CSTICMS, "020");
    EXPECT_EQ(um.CSTIPI, "00");
    EXPECT_EQ(um.CSTPIS, "50");
    EXPECT_EQ(um.CFOP, "310200");

    const TImpostosDocumento& d = c->Doc();
    // An import counts as an internal operation here, even though its CFOP starts with 3.
    EXPECT_TRUE(d.OperacaoInterna);
    EXPECT_TRUE(d.Contribuinte);
    EXPECT_FALSE(d.ConsumidorFinal);
    // 3,082.57 + 1,267.24: the document adds the items' rounded bases and computes no tax of its
    // own.
    EXPECT_CENTAVOS(d.BaseICMS, 4349.81);
    EXPECT_CENTAVOS(d.ValorICMS, 782.96);
    EXPECT_CENTAVOS(d.BaseIPI, 2838.00);
    EXPECT_CENTAVOS(d.ValorIPI, 238.80);
    EXPECT_CENTAVOS(d.ValorItens, 2610.00);
    EXPECT_EQ(d.ObservacoesFiscais, QStringList({"TTD nr. 409"}));
}

/*
 * Checks the discount campaign document that is sent out and the reply that is read back: lines,
 * campaigns applied to them, coupons, and the parts around them. The first tests fix the
 * arithmetic of an applied campaign, whose discount and surcharge are kept as separate totals with
 * four decimals and combined into one signed net value. Writing is compared as exact text, so
 * order and default values matter. Reading starts from JSON texts and shows how the net value,
 * fallback members and missing parts shape the objects, after which some are written once more.
 */
#include "business/NVUCampanhaDeDesconto.h"

#include <gtest/gtest.h>

namespace {

TJSONValue json(const char* texto) {
    return TJSONValue::parse(texto);
}

QString gera(const std::optional<TJSONValue>& v) {
    return v ? TJSONUtil::Gera(*v) : QStringLiteral("<ausente>");
}

// A campaign that has nothing but its key, with the defaults of the other members. It serves both
// as expected output and as input, and contains no "Cupom" member.
const char* const kCampanha =
    R"({"Chave":"CAMP1","Filial":"","Sequen":"","Descricao":"","Ativo":true,"DataInicioVigencia":"30/12/1899 00:00:00",)"
    R"("DataFinalVigencia":"30/12/1899 00:00:00","TipoAplicacao":"L","CanalAplicacao":"T","FilialAplicacao":"",)"
    R"("PermiteUsoComOutrosDescontos":true,"IgnorarValorCampanhaDescontoMinimo":false,"ValorMinimoCompra":0,)"
    R"("SolicitaPermissaoVendaAbaixoCustoReposicao":false,"RegraAcordoComercial":"A"})";

} // namespace

TEST(CampanhaDesconto, AppliedCampaignNetAndUnitValues) {
    TCampanhaDeDescontoDocumentoItemCampanha i;
    // Totals are integers with four decimals: 52500 stands for 5.25. The net value is surcharge
    // minus discount, hence -5.25.
    i.ValorTotalDesconto = 52500;
    EXPECT_DOUBLE_EQ(i.ValorTotalAcrescimoDesconto(), -5.25);
    i.QuantidadeAtendida = 2;
    // The unit value is the total divided by the quantity served: 52500 / 2 = 26250.
    EXPECT_EQ(i.ValorUnitarioDesconto(), 26250);
    i.QuantidadeAtendida = 0;
    // With quantity 0 there is nothing to divide by, and the unit value is the whole total.
    EXPECT_EQ(i.ValorUnitarioDesconto(), 52500);
    i.QuantidadeAtendida = 3;
    i.ValorTotalAcrescimo = 10000;
    // 10000 / 3 is 3333.33, kept as the integer 3333, so three units add up to slightly less than
    // the total.
    EXPECT_EQ(i.ValorUnitarioAcrescimo(), 3333);
    // 1.00 of surcharge minus 5.25 of discount gives -4.25.
    EXPECT_DOUBLE_EQ(i.ValorTotalAcrescimoDesconto(), -4.25);
    i.ValorTotalDesconto = 0;
    i.ValorTotalAcrescimo = 12345; // 1.2345 -> 1.23 (ABNT: the discarded 45 is below one half)
    EXPECT_DOUBLE_EQ(i.ValorTotalAcrescimoDesconto(), 1.23);

    // a negative value sets the discount, any other the surcharge; the other total stays
    TCampanhaDeDescontoDocumentoItemCampanha s;
    s.ValorTotalAcrescimo = 7;
    s.SetValorDescontoAcrescimo(-3.5);
    // The sign selects the field and is then dropped: -3.5 is stored as a positive 35000.
    EXPECT_EQ(s.ValorTotalDesconto, 35000);
    EXPECT_EQ(s.ValorTotalAcrescimo, 7);
    s.SetValorDescontoAcrescimo(0);
    // Zero counts as a surcharge, so it replaces the 7 with 0 and cannot be used to clear a
    // discount.
    EXPECT_EQ(s.ValorTotalAcrescimo, 0);
    EXPECT_EQ(s.ValorTotalDesconto, 35000);
}

TEST(CampanhaDesconto, AppliedCampaignIsWrittenInOrderAndTheNetValueDecidesOnReading) {
    TCampanhaDeDescontoDocumentoItemCampanha i("IC1");
    i.SetCampanhaDeDesconto(new TCampanhaDeDesconto("CAMP1"));
    i.ValorAplicado = 10;
    i.QuantidadeAtendida = 2;
    i.ValorTotalDesconto = 52500;
    // The campaign's key is repeated beside the campaign object, and the coupon key is empty
    // because no coupon was set. The unit discount is worked out while writing: 5.25 / 2 = 2.625.
    EXPECT_EQ(
        gera(TCampanhaDeDescontoDocumentoItemCampanhaHelper::ParaJSON(&i)),
        QString(
            R"({"Chave":"IC1","CampanhaDeDesconto":%1,"CampanhaDescontoChave":"CAMP1","CupomDescontoChave":"",)"
            R"("TipoAplicacao":"P","ValorAplicado":10,"QuantidadeAtendida":2,)"
            R"("SolicitaPermissaoDeDescontoAcimaDoPermitido":false,"ValorTotalDesconto":5.25,)"
            R"("ValorUnitarioDesconto":2.625,"ValorTotalAcrescimo":0,"ValorUnitarioAcrescimo":0,)"
            R"("ValorTotalAcrescimoDesconto":-5.25})")
            .arg(kCampanha));

    struct Caso {
        const char* json;
        qint64 desconto, acrescimo;
    } casos[] = {
        {R"({"ValorTotalDesconto":9,"ValorTotalAcrescimoDesconto":-3})", 30000, 0},
        {R"({"ValorTotalAcrescimo":2})", 0, 0},
        {R"({"ValorTotalDesconto":1,"ValorTotalAcrescimo":2,"ValorTotalAcrescimoDesconto":1.5})", 10000,
         15000},
    };
    // The net value is applied after the two totals. In the first case -3 overwrites the discount
    // of 9; in the second the missing net value acts as 0 and wipes the surcharge of 2; in the
    // third 1.5 replaces the surcharge while the discount of 1 stays.
    for (const Caso& c : casos) {
        const TJSONValue o = json(c.json);
        auto lido = TCampanhaDeDescontoDocumentoItemCampanhaHelper::DoJSON(&o);
        EXPECT_EQ(lido->ValorTotalDesconto, c.desconto) << c.json;
        EXPECT_EQ(lido->ValorTotalAcrescimo, c.acrescimo) << c.json;
        EXPECT_TRUE(lido->GetCampanhaDeDesconto()) << c.json; // the empty one made with the object
    }

    const TJSONValue o =
        json(R"({"Chave":"IC2","TipoAplicacao":"V","QuantidadeAtendida":1.23456,"ValorAplicado":0.5,)"
             R"("CampanhaDeDesconto":{"Chave":"C9","Cupom":{"Chave":"CP1","Numero":"N1"}}})");
    auto lido = TCampanhaDeDescontoDocumentoItemCampanhaHelper::DoJSON(&o);
    EXPECT_EQ(lido->TipoAplicacao, TEnumTipoAplicacaoItemCampanha::V);
    // Quantities are rounded to four decimals on reading, so 1.23456 becomes 1.2346.
    EXPECT_DOUBLE_EQ(lido->QuantidadeAtendida, 1.2346);
    EXPECT_DOUBLE_EQ(lido->ValorAplicado, 0.5);
    EXPECT_EQ(lido->GetCampanhaDeDesconto()->GetKey(), "C9");
    // The coupon key is not in the text that was read; the writer finds it in the coupon nested
    // inside the campaign.
    EXPECT_EQ((*TCampanhaDeDescontoDocumentoItemCampanhaHelper::ParaJSON(lido.get()))["CupomDescontoChave"],
              "CP1");
}

TEST(CampanhaDesconto, CouponAndCampaignRoundTrip) {
    const TJSONValue o = json(
        R"({"Chave":"001000009","Filial":"001","Sequen":"000009","Numero":"","CupomNumero":"X",)"
        R"("TipoDeCodigoImpresso":"Q","Ativo":true,"DataInclusao":"05/11/2026 08:30:00","NumeroMaximoDeUso":3})");
    auto cupom = TCupomDeDescontoHelper::DoJSON(&o);
    // An empty Numero is filled from CupomNumero, and the writer then puts the same value under
    // both names.
    EXPECT_EQ(cupom->Numero, "X");
    EXPECT_EQ(cupom->TipoDeCodigoImpresso, TEnumTipoCodigoImpresso::QRCode);
    // Dates are read day first: 05/11/2026 is the fifth of November.
    EXPECT_EQ(cupom->DataInclusao, QDateTime(QDate(2026, 11, 5), QTime(8, 30)));
    EXPECT_EQ(
        gera(TCupomDeDescontoHelper::ParaJSON(cupom.get())),
        R"({"Chave":"001000009","Filial":"001","Sequen":"000009","Descricao":"",)"
        R"("DataInclusao":"05/11/2026 08:30:00","DataAtualizacao":"30/12/1899 00:00:00","Ativo":true,)"
        R"("Numero":"X","CupomNumero":"X","TipoDeCodigoImpresso":"Q","DataInicioVigencia":"30/12/1899 00:00:00",)"
        R"("DataFinalVigencia":"30/12/1899 00:00:00","NumeroMaximoDeUso":3,"NumeroMaximoDeUsoPorCliente":0})");

    // a campaign read without a coupon is written back without one
    const TJSONValue semCupom = json(kCampanha);
    auto campanha = TCampanhaDeDescontoHelper::DoJSON(&semCupom);
    // The text read and the text written must be the same, so a new member in the writer needs a
    // matching change in kCampanha.
    EXPECT_EQ(gera(TCampanhaDeDescontoHelper::ParaJSON(campanha.get())), kCampanha);
    EXPECT_TRUE(campanha->TemCupom()); // writing asked for it

    const TJSONValue comCupom =
        json(R"({"Chave":"C2","CanalAplicacao":"O","TipoAplicacao":"P","RegraAcordoComercial":"M",)"
             R"("ValorMinimoCompra":99.9,"Ativo":false,"Cupom":{"Chave":"CP1","Numero":"N1"}})");
    campanha = TCampanhaDeDescontoHelper::DoJSON(&comCupom);
    EXPECT_EQ(campanha->CanalAplicacao, TEnumCanalVenda::O);
    EXPECT_EQ(campanha->TipoAplicacao, TEnumTipoAplicacaoCampanha::P);
    EXPECT_EQ(campanha->RegraAcordoComercial, TEnumRegraAcordoComercial::M);
    // 99.9 times 10000 gives 999000, without the loss a plain cut of the binary fraction could
    // cause.
    EXPECT_EQ(campanha->ValorMinimoCompra, 999000);
    EXPECT_FALSE(campanha->Ativo);
    const TJSONValue escrito = *TCampanhaDeDescontoHelper::ParaJSON(campanha.get());
    EXPECT_EQ(escrito["Cupom"]["Numero"], "N1");
    EXPECT_EQ(escrito["CanalAplicacao"], "O");
}

// Both texts are compared in full, down to the empty lists and the values worked out while
// writing.
TEST(CampanhaDesconto, LineAndDocumentAreWrittenInOrder) {
    TCampanhaDeDescontoDocumentoItem linha("1");
    // Taking the product away makes the writer leave out "ProdutoServico" instead of writing it as
    // null.
    linha.SetProdutoServico(nullptr);
    linha.NumeroItem = 1;
    linha.Quantidade = 1.23456;
    linha.ValorUnitario = 25000;
    // An applied-campaign list without entries is still written as [], and the two values derived
    // from it are 0.
    EXPECT_EQ(
        gera(TCampanhaDeDescontoDocumentoItemHelper::ParaJSON(&linha)),
        R"({"Chave":"1","NumeroItem":1,"Quantidade":1.2346,"ValorUnitario":2.5,"ValorDesconto":0,"ValorAcrescimo":0,)"
        R"("ValorTotalSemAcrescimoDesconto":0,"ValorTotal":0,"PrecoPromocinal":false,"PrecoDeTabela":0,"ChaveOrigem":"",)"
        R"("PossuiAcordoComercial":false,"ItensCampanha":[],"ValorDescontoAcrescimoAplicados":0,"QuantidadeAtendida":0})");

    TCampanhaDeDescontoDocumento doc("001PD1");
    doc.Filial = "001";
    doc.ValorTotal = 100000;
    doc.DataVenda = QDateTime(QDate(2026, 12, 1), QTime(14, 30));
    // Without these two calls the parts would be written as empty objects; with null they are left
    // out of the text.
    doc.SetCliente(nullptr);
    doc.SetTabelaDePrecos(nullptr);
    // Filling Filial and Codigo does not build the plan's key, which is why "Chave" is empty in
    // the expected text.
    doc.GetPlanoDePagamento()->Filial = "001";
    doc.GetPlanoDePagamento()->Codigo = "A1";
    doc.GetItens()->Adiciona(new TCampanhaDeDescontoDocumentoItem("1"));
    // The document has a line, but that line carries no applied campaign, and only this decides
    // the answer.
    EXPECT_FALSE(doc.TemCampanhaAplicada());
    const QString texto = gera(TCampanhaDeDescontoDocumentoHelper::ParaJSON(&doc));
    // The expected line comes from the line's own helper, so this check is about the frame of the
    // document; the line's text is fixed further up.
    const QString linhaVazia =
        TJSONUtil::Gera(*TCampanhaDeDescontoDocumentoItemHelper::ParaJSON(doc.GetItens()->Itens(0)));
    EXPECT_EQ(texto,
              QString(R"({"Chave":"001PD1","Filial":"001","CNPJFilial":"","CanalVenda":"L","ValorTotal":10,)"
                      R"("DataVenda":"01/12/2026 14:30:00","Itens":[%1],"Cupons":[],"CuponsUtilizados":[],)"
                      R"("CuponsNaoUtilizados":[],"CampanhasFuturas":[],)"
                      R"("PlanoDePagamento":{"Chave":"","Filial":"001","Codigo":"A1","Descricao":""},)"
                      R"("TemCampanhaAplicada":false})")
                  .arg(linhaVazia));
}

// Follows a reply from text to objects and back, including an odd element in the list and parts
// that were not sent.
TEST(CampanhaDesconto, ReplyDocumentIsReadIntoLinesCampaignsAndCoupons) {
    const TJSONValue o = json(R"({"Chave":"001PD1","Filial":"001","CanalVenda":"O","ValorTotal":100,
        "DataVenda":"01/12/2026 14:30:00",
        "Cliente":{"Chave":"001000045","RazaoSocial":"Maria"},
        "Itens":[{"Chave":"1","NumeroItem":1,"Quantidade":2,"ProdutoServico":{"Chave":"P1","Codmat":"000123"},
                  "ItensCampanha":[{"Chave":"a","ValorTotalAcrescimoDesconto":-5.25},
                                   {"Chave":"b","ValorTotalAcrescimo":1.1,"ValorTotalAcrescimoDesconto":1.1,"QuantidadeAtendida":1}]},
                 {"Chave":"2","NumeroItem":2}, 7],
        "CuponsUtilizados":[{"Chave":"CP1","Numero":"N1"}],
        "CuponsNaoUtilizados":[{"Chave":"CP2","CupomNumero":"N2"}],
        "CampanhasFuturas":[{"Chave":"F1","Descricao":"Natal"}]})");
    auto doc = TCampanhaDeDescontoDocumentoHelper::DoJSON(&o);
    EXPECT_EQ(doc->CanalVenda, TEnumCanalVenda::O);
    EXPECT_EQ(doc->ValorTotal, 1000000);
    ASSERT_TRUE(doc->GetCliente());
    EXPECT_EQ(doc->GetCliente()->RazaoSocial, "Maria");
    // Reading leaves parts that were not sent as null, unlike a document created in code, where
    // the writing test has to remove them by hand.
    EXPECT_FALSE(doc->GetTabelaDePrecos());
    EXPECT_FALSE(doc->GetPlanoDePagamento());
    // The reply has no such member: the answer is worked out from the campaigns found in the
    // lines.
    EXPECT_TRUE(doc->TemCampanhaAplicada());

    auto* itens = doc->GetItens();
    ASSERT_EQ(itens->Count(), 2); // the element that is not an object is skipped
    auto* primeira = itens->Itens(0);
    EXPECT_EQ(primeira->GetProdutoServico()->Codmat, "000123");
    // The net values of both campaigns are added: -5.25 + 1.1 = -4.15. The tolerance is there
    // because these fractions have no exact binary form.
    EXPECT_NEAR(primeira->ValorDescontoAcrescimoAplicados(), -4.15, 1e-9);
    // The first campaign brings no quantity and the second brings 1, which gives 1 for the line.
    EXPECT_DOUBLE_EQ(primeira->QuantidadeAtendida(), 1);
    EXPECT_FALSE(itens->Itens(1)->GetProdutoServico());
    EXPECT_EQ(itens->Itens(1)->GetItensCampanha()->Count(), 0);

    EXPECT_EQ(doc->GetCupons()->Count(), 0);
    EXPECT_EQ(doc->GetCuponsUtilizados()->Itens(0)->Numero, "N1");
    // This coupon came with CupomNumero alone, and Numero is filled from it here as well.
    EXPECT_EQ(doc->GetCuponsNaoUtilizados()->Itens(0)->Numero, "N2");
    EXPECT_EQ(doc->GetCampanhasFuturas()->Itens(0)->Descricao, "Natal");

    // written back: the absent parts stay absent, the line without a product has no "ProdutoServico"
    const TJSONValue escrito = *TCampanhaDeDescontoDocumentoHelper::ParaJSON(doc.get());
    EXPECT_FALSE(escrito.contains("Cliente") && escrito["Cliente"].is_null());
    EXPECT_FALSE(escrito.contains("TabelaDePrecos"));
    EXPECT_FALSE(escrito["Itens"][1].contains("ProdutoServico"));
    // The flag is worked out again on writing, because the first line still has its campaigns.
    EXPECT_EQ(escrito["TemCampanhaAplicada"], true);
    EXPECT_DOUBLE_EQ(escrito["Itens"][0]["ValorDescontoAcrescimoAplicados"].get<double>(), -4.15);

    // The smallest usable text: the lists exist but are empty, so callers can count them without a
    // null check.
    const TJSONValue semItens = json(R"({"Chave":"X"})");
    doc = TCampanhaDeDescontoDocumentoHelper::DoJSON(&semItens);
    EXPECT_EQ(doc->GetItens()->Count(), 0);
    EXPECT_FALSE(doc->TemCampanhaAplicada());
    // A sales channel missing from the text is read as T, whereas a document created in code
    // starts with L.
    EXPECT_EQ(doc->CanalVenda, TEnumCanalVenda::T);
}

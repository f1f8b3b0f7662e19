/*
 * Checks how registration objects (categories, measures, price tables, payment plans, partners and
 * products) are turned into JSON and back. Most tests fill an object, write it with ParaJSON and
 * compare the exact text, so member order and number format count as much as the values. The
 * reading tests go the other way through DoJSON and pin down which member wins, what a missing or
 * odd value becomes and which codes raise an exception. Several tests then read or write the
 * result again to show that nothing more changes on the second pass.
 */
#include "business/NVUAPICadastros.h"

#include <gtest/gtest.h>

namespace {

// DoJSON takes an address, so the tests keep the parsed value in a named variable while it is
// being read.
TJSONValue json(const char* texto) {
    return TJSONValue::parse(texto);
}

// The marker for an absent value is not JSON, so it cannot be mistaken for a written object.
QString gera(const std::optional<TJSONValue>& v) {
    return v ? TJSONUtil::Gera(*v) : QStringLiteral("<ausente>");
}

// What a category without data looks like when written; the partner test puts this text in place
// of its three categories.
const char* const kCategoriaVazia = R"({"Codigo":"","Descricao":"","CodigoExterno":""})";

} // namespace

// A null pointer in gives an empty result out, in both directions, instead of an object with blank
// members.
TEST(CadastrosAPI, AbsentObjectsStayAbsentBothWays) {
    EXPECT_FALSE(TCategoriaHelper::DoJSON(nullptr));
    EXPECT_FALSE(TParceiroHelper::DoJSON(nullptr));
    EXPECT_FALSE(TProdutoServicoHelper::DoJSON(nullptr));
    EXPECT_FALSE(TRetornoConsultaPlacaVeiculoHelper::DoJSON(nullptr));
    EXPECT_FALSE(TParceiroHelper::ParaJSON(nullptr));
    EXPECT_FALSE(TProdutoServicoHelper::ParaJSON(nullptr));
    EXPECT_FALSE(TTabelaDePrecosHelper::ParaJSON(nullptr));
}

TEST(CadastrosAPI, SmallObjectsAreWrittenInTheirMemberOrderAndReadBack) {
    TCategoria categoria("07");
    categoria.Descricao = "Ouro";
    categoria.CodigoExterno = "X7";
    EXPECT_EQ(gera(TCategoriaHelper::ParaJSON(&categoria)),
              R"({"Codigo":"07","Descricao":"Ouro","CodigoExterno":"X7"})");

    // The constructor's key also fills UniMed: the test does not set it, yet "UN" is written under
    // both names.
    TMedida medida("UN");
    medida.Desmed = "Unidade";
    medida.Medati = true;
    EXPECT_EQ(gera(TMedidaHelper::ParaJSON(&medida)),
              R"({"Chave":"UN","UniMed":"UN","Desmed":"Unidade","Medati":true})");

    // The key holds the branch and the code side by side: "001" followed by "17" gives "00117".
    TTabelaDePrecos tabela("00117");
    tabela.Filial = "001";
    tabela.Codigo = 17;
    tabela.Descricao = "Varejo";
    EXPECT_EQ(gera(TTabelaDePrecosHelper::ParaJSON(&tabela)),
              R"({"Chave":"00117","Filial":"001","Codigo":17,"Descricao":"Varejo"})");

    TPlanoDePagamento plano(TPlanoDePagamentoHelper::MontaChave("001", "A1"));
    plano.Filial = "001";
    plano.Codigo = "A1";
    plano.Descricao = "30 dias";
    const auto jp = TPlanoDePagamentoHelper::ParaJSON(&plano);
    EXPECT_EQ(gera(jp), R"({"Chave":"001A1","Filial":"001","Codigo":"A1","Descricao":"30 dias"})");
    // Without a branch no key is made at all, rather than a partial "A1" that could be taken for a
    // complete one.
    EXPECT_EQ(TPlanoDePagamentoHelper::MontaChave("", "A1"), "");

    // ParaJSON returns a temporary; copying its value into a local gives DoJSON an address that
    // stays valid.
    const TJSONValue jc = *TCategoriaHelper::ParaJSON(&categoria);
    auto c = TCategoriaHelper::DoJSON(&jc);
    EXPECT_EQ(c->GetKey(), "07");
    EXPECT_EQ(c->CodigoExterno, "X7");
    const TJSONValue jm = *TMedidaHelper::ParaJSON(&medida);
    auto m = TMedidaHelper::DoJSON(&jm);
    EXPECT_EQ(m->UniMed, "UN");
    EXPECT_TRUE(m->Medati);
    auto p = TPlanoDePagamentoHelper::DoJSON(&*jp);
    EXPECT_EQ(p->GetKey(), "001A1");
    EXPECT_EQ(p->Codigo, "A1");
    EXPECT_EQ(p->Descricao, "30 dias");
}

// The first three characters of the key are the branch and the rest is the code, so "00117" yields
// "001" and 17 although the members say "999" and 5.
TEST(CadastrosAPI, PriceTableKeyWinsOverItsMembers) {
    const TJSONValue comChave = json(R"({"Chave":"00117","Filial":"999","Codigo":5,"Descricao":"Varejo"})");
    auto t = TTabelaDePrecosHelper::DoJSON(&comChave);
    EXPECT_EQ(t->Filial, "001");
    EXPECT_EQ(t->Codigo, 17);
    EXPECT_EQ(t->Descricao, "Varejo");

    // A key made of blanks counts as missing, and then the members Filial and Codigo are used.
    const TJSONValue semChave = json(R"({"Chave":" ","Filial":"002","Codigo":5})");
    t = TTabelaDePrecosHelper::DoJSON(&semChave);
    EXPECT_EQ(t->Filial, "002");
    EXPECT_EQ(t->Codigo, 5);

    // The part after the branch is "AB", which is no number, so the code falls to 0 without an
    // exception.
    const TJSONValue chaveTexto = json(R"({"Chave":"001AB"})");
    EXPECT_EQ(TTabelaDePrecosHelper::DoJSON(&chaveTexto)->Codigo, 0);
}

// The constructor splits the key after three characters: "001000045" gives branch "001" and
// customer "000045".
TEST(CadastrosAPI, PartnerIsWrittenInOrderWithEmptyCategories) {
    TParceiro p("001000045");
    EXPECT_EQ(p.FilCli, "001");
    EXPECT_EQ(p.CodCli, "000045");
    p.RazaoSocial = "Maria";
    p.CodigoPais = 1058;
    // Eighteen characters go in and the writer keeps the first fourteen, "12345678901234".
    p.Documento2 = "123456789012345678";
    p.TipoPessoa = TEnumTipoPessoa::Tipo1;
    p.SigEst = "SP";
    // Money is held as an integer with four decimals, so 15005000 is written as 1500.5.
    p.ValorLimiteCredito = 15005000;
    p.Denegado = TEnumDenegado::Denegado2;
    // Unset dates appear as 30/12/1899 00:00:00. The single arg call replaces the three %1 marks
    // with the same empty category.
    const QString esperado =
        QString(
            R"({"Chave":"001000045","FilCli":"001","CodCli":"000045","FilVin":"","CodVin":"","RazaoSocial":"Maria",)"
            R"("NomeFantasia":"","CodigoPais":1058,"Documento":"","DocumentoVinculado":"","Documento2":"12345678901234",)"
            R"("Sufram":"","TipoPessoa":1,"VendaAoConsumidor":false,"OptanteMEI":false,"Contribuinte":false,)"
            R"("RegimeTributario":0,"SigEst":"SP","eMail":"","DatNas":"30/12/1899 00:00:00","CodSex":0,"EstadoCivil":0,)"
            R"("Observ":"","CelularDDD":"","Celular":"","Documento2Orgao":"","Documento2Uf":"",)"
            R"("Documento2Emissao":"30/12/1899 00:00:00","Revenda":false,"Isento":false,"InscricaoEstadual":"",)"
            R"("TipoDocumento":"","FilEnd":"","NumEnd":0,"ValorLimiteCredito":1500.5,)"
            R"("VencimentoLimiteCredito":"30/12/1899 00:00:00","Denegado":2,"CodigoExterno":"","CodigoExternoVinculo":"",)"
            R"("Categoria1":%1,"Categoria2":%1,"Categoria3":%1})")
            .arg(kCategoriaVazia);
    const auto j = TParceiroHelper::ParaJSON(&p);
    EXPECT_EQ(gera(j), esperado);
    EXPECT_TRUE(p.TemCategoria(1)); // written through the getters

    auto lido = TParceiroHelper::DoJSON(&*j);
    EXPECT_EQ(lido->GetKey(), "001000045");
    EXPECT_EQ(lido->RazaoSocial, "Maria");
    EXPECT_EQ(lido->CodigoPais, 1058);
    EXPECT_EQ(lido->TipoPessoa, TEnumTipoPessoa::Tipo1);
    EXPECT_EQ(lido->ValorLimiteCredito, 15005000);
    EXPECT_EQ(lido->Denegado, TEnumDenegado::Denegado2);
    // The second text equals the first: the document already cut to fourteen characters is not cut
    // further, and the empty categories come back as empty ones.
    EXPECT_EQ(gera(TParceiroHelper::ParaJSON(lido.get())), esperado);
}

// Covers what the reader works out by itself: the roles as bits, the contributor flag from other
// members, and enumeration codes outside their range.
TEST(CadastrosAPI, PartnerRolesContributorAndCodes) {
    const TJSONValue papeis = json(
        R"({"Chave":"001000001","Fornecedor":true,"Motorista":true,"Marca":false,"Categoria2":{"Codigo":"9"}})");
    auto p = TParceiroHelper::DoJSON(&papeis);
    // 273 is 256 + 16 + 1, three bits for three roles. Two come from the true members, the third
    // is Cliente, which the text does not mention; a false Marca adds nothing.
    EXPECT_EQ(p->Papeis, 273);
    EXPECT_TRUE(p->TemPapel(TPapelParceiro::Cliente));
    // TemCategoria looks without creating, so it can tell that category 1 was not sent. Calling
    // the getter first would spoil the check.
    EXPECT_FALSE(p->TemCategoria(1));
    ASSERT_TRUE(p->TemCategoria(2));
    EXPECT_EQ(p->GetCategoria2()->GetKey(), "9");

    // A Contribuinte member decides alone when present, and the text "S" counts as false.
    // Otherwise Revenda makes the partner a contributor, and so does a document of type IE whose
    // number is neither empty nor an exemption word such as ISENTO or isenta.
    struct Caso {
        const char* json;
        bool contribuinte;
    } casos[] = {
        {R"({"TipoDocumento":"IE","Documento2":"ISENTO"})", false},
        {R"({"TipoDocumento":"IE","Documento2":"isenta"})", false},
        {R"({"TipoDocumento":"IE","Documento2":""})", false},
        {R"({"TipoDocumento":"IE","Documento2":"110042490114"})", true},
        {R"({"TipoDocumento":"RG","Documento2":"110042490114"})", false},
        {R"({"Revenda":true,"TipoDocumento":"IE","Documento2":"ISENTO"})", true},
        {R"({"Contribuinte":false,"Revenda":true})", false},
        {R"({"Contribuinte":"S","TipoDocumento":"IE","Documento2":"110042490114"})", false},
        {R"({"Contribuinte":true})", true},
    };
    for (const Caso& c : casos) {
        const TJSONValue o = json(c.json);
        EXPECT_EQ(TParceiroHelper::DoJSON(&o)->Contribuinte, c.contribuinte) << c.json;
    }

    const TJSONValue regime = json(R"({"RegimeTributario":7})");
    // An unknown tax regime stops the reading with an exception, while the unknown EstadoCivil 9
    // and TipoPessoa 6 below quietly become Nenhum. The two behaviours must not be mixed up when a
    // code is added.
    EXPECT_THROW(TParceiroHelper::DoJSON(&regime), EEnumeradorInvalido);
    const TJSONValue codigos =
        json(R"({"Denegado":3,"CodSex":2,"EstadoCivil":9,"TipoPessoa":6,"RegimeTributario":3})");
    p = TParceiroHelper::DoJSON(&codigos);
    EXPECT_EQ(p->Denegado, TEnumDenegado::Denegado3);
    EXPECT_EQ(p->CodSex, TEnumSexo::Sexo2);
    EXPECT_EQ(p->EstadoCivil, TEnumEstadoCivil::Nenhum);
    EXPECT_EQ(p->TipoPessoa, TEnumTipoPessoa::Nenhum);
    EXPECT_EQ(p->RegimeTributario, TEnumRegimeTributario::Regime3);

    EXPECT_THROW(TParceiroChaveCheckout("X"), Exception);
}

TEST(CadastrosAPI, ProductIsWrittenWithDerivedKeysInOrder) {
    // The braces matter: with round brackets this line would declare a function taking a QVariant
    // factory instead of creating a product without a key.
    TProdutoServico p{QVariant()};
    p.Filmat = "A1";
    p.Codmat = "B2";
    p.Codcor = 5;
    p.Codtam = 2;
    // Written with four decimals, so 1.23456 comes out as 1.2346.
    p.FatCon = 1.23456;
    // Seven digits are not an accepted length for this code, and it is written empty.
    p.CodNcm = "1234567";
    auto* un = new TMedida("UN");
    un->Desmed = "Unidade";
    p.SetMedidaVenda(un);
    // With no keys given, the product key is Filmat and Codmat joined ("A1B2") and the grade key
    // adds colour and size ("A1B2-5-2"). The sale measure appears because it was set, while the
    // measures that were not set leave no member behind. An untouched CodFps is written as "99".
    EXPECT_EQ(
        gera(TProdutoServicoHelper::ParaJSON(&p)),
        R"({"Chave":"","ProdutoServicoChave":"A1B2","GradeProdutoServicoChave":"A1B2-5-2","ChaveAlternativa":"",)"
        R"("Espmat":"","Desmat":"","Filmat":"A1","Codmat":"B2","Codcor":5,"Codtam":2,"ReferenciaVenda":"",)"
        R"("CodigoFiscal":"","RefPro":"","NomPro":"","RefBas":"","CodEan":"","CodAnt":"",)"
        R"("MedidaVenda":{"Chave":"UN","UniMed":"UN","Desmed":"Unidade","Medati":false},)"
        R"("CodFps":"99","CodNcm":"","Cod_Ex":0,"GenNcm":"","CodSrv":"","DesSrv":"","PerIcm":0,"TipoTributacao":"",)"
        R"("Codanp":"","SitIpi":"","CodMdv":0,"CodExt":"","IipTpr":"","CodigoExcessaoIPI":0,"FatCon":1.2346,)"
        R"("NatBcc":"","FilMar":"","CodMar":"","Kit":false,"OrigemProduto":0,"CodCEST":"","CodEnqIPI":"",)"
        R"("Classe1":0,"Classe2":0,"Classe3":0,"Classe4":0,"Departamento":0,"PercentualImpostoImportacao":0,)"
        R"("UsaLote":false,"UsaEmbalagem":false,"PesoLiquido":0,"PesoBruto":0,"Divisao":"","SubDivisao":"",)"
        R"("NomeDivisao":"","NomeSubDivisao":"","LoteIndividualizadoDNA":false,"Observacao":""})");

    struct Chaves {
        const char *chave, *grade, *produto, *alternativa, *gradeEscrita, *produtoEscrito;
    } casos[] = {
        {"", "", "", "", "A1B2-5-2", "A1B2"},
        {"K9", "", "", "", "K9", "A1B2"},
        {"K9", "G7", "P7", "ALTERNATIVA", "G7", "P7"},
        {"", "", "P7", "ALTERNATIVA", "A1B2-5-2", "ALTERNAT"},
    };
    // The grade key is taken from its own field, then from the object's key, then composed from
    // the parts. The product key keeps its own value "P7" in the third row, but in the last one,
    // where key and grade are both empty, the alternative key replaces it, cut to eight
    // characters: "ALTERNAT".
    for (const Chaves& c : casos) {
        TProdutoServico q{QVariant(QString(c.chave))};
        q.Filmat = "A1";
        q.Codmat = "B2";
        q.Codcor = 5;
        q.Codtam = 2;
        q.GradeProdutoServicoChave = c.grade;
        q.ProdutoServicoChave = c.produto;
        q.ChaveAlternativa = c.alternativa;
        const TJSONValue j = *TProdutoServicoHelper::ParaJSON(&q);
        EXPECT_EQ(j["GradeProdutoServicoChave"], c.gradeEscrita) << c.chave << "/" << c.grade;
        EXPECT_EQ(j["ProdutoServicoChave"], c.produtoEscrito) << c.chave << "/" << c.grade;
    }

    struct Codigos {
        const char *ean, *eanEscrito, *ncm, *ncmEscrito;
    } codigos[] = {
        {"7891000315507", "7891000315507", "12345678", "12345678"},
        {"7891000315508", "", "12", "12"},
        {"12345670", "12345670", "123", ""},
        {"789100031550A", "", "", ""},
    };
    // CodEan is written when its length and check digit fit: changing the last digit from 7 to 8
    // empties it, and so does a letter. CodNcm passes with eight or two digits and is emptied with
    // three.
    for (const Codigos& c : codigos) {
        TProdutoServico q{QVariant(1)};
        q.CodEan = c.ean;
        q.CodNcm = c.ncm;
        const TJSONValue j = *TProdutoServicoHelper::ParaJSON(&q);
        // The key may be given as a number; it is kept as text.
        EXPECT_EQ(q.GetKey(), "1");
        EXPECT_EQ(j["CodEan"], c.eanEscrito) << c.ean;
        EXPECT_EQ(j["CodNcm"], c.ncmEscrito) << c.ncm;
    }
}

// Reads a product whose numbers arrive partly as texts, then sends it through a full write and
// read.
TEST(CadastrosAPI, ProductReadsNumbersFromTextsAndCheckedCodes) {
    const TJSONValue o =
        json(R"({"Chave":"001000123-0-0","Classe1":"12","Classe2":3,"Classe3":"x","Departamento":"7",)"
             R"("FatCon":2.5,"PesoBruto":1.23456,"TipoTributacao":"3","CodMdv":9,"OrigemProduto":2,)"
             R"("Medida":{"Chave":"KG","UniMed":"KG","Desmed":"Quilo","Medati":true},"CodFps":"09"})");
    auto p = TProdutoServicoHelper::DoJSON(&o);
    EXPECT_EQ(p->GetKey(), "001000123-0-0");
    // Classe1 came as the text "12" and Classe2 as the number 3; both are accepted, and the "x" of
    // Classe3 gives 0.
    EXPECT_EQ(p->Classe1, 12);
    EXPECT_EQ(p->Classe2, 3);
    EXPECT_EQ(p->Classe3, 0);
    EXPECT_EQ(p->Departamento, 7);
    EXPECT_DOUBLE_EQ(p->FatCon, 2.5);
    // 1.23456 times 10000 is 12345.6, rounded to 12346, so the weight keeps four decimals.
    EXPECT_EQ(p->PesoBruto, 12346);
    EXPECT_EQ(p->TipoTributacao, TEnumTipoTributacao::Tipo3);
    // The 9 sent for CodMdv is dropped to 0 without an exception.
    EXPECT_EQ(p->CodMdv, 0);
    EXPECT_EQ(p->OrigemProduto, TEnumOrigemProduto::Origem2);
    EXPECT_EQ(p->CodFps, TEnumTipoItem::Servicos);
    ASSERT_TRUE(p->GetMedida());
    EXPECT_EQ(p->GetMedida()->Desmed, "Quilo");
    // A measure that was not sent stays null after reading, so callers must test the getter's
    // result before using it.
    EXPECT_FALSE(p->GetMedidaCompra());

    const TJSONValue semTipo = json(R"({"Chave":"1"})");
    // A missing CodFps means Outras, but one that is present and unknown, like "ZZ", raises an
    // exception.
    EXPECT_EQ(TProdutoServicoHelper::DoJSON(&semTipo)->CodFps, TEnumTipoItem::Outras);
    const TJSONValue tipoRuim = json(R"({"Chave":"1","CodFps":"ZZ"})");
    EXPECT_THROW(TProdutoServicoHelper::DoJSON(&tipoRuim), EEnumeradorInvalido);

    // written and read again, the product keeps what it carries
    const TJSONValue escrito = *TProdutoServicoHelper::ParaJSON(p.get());
    EXPECT_EQ(escrito["TipoTributacao"], "3");
    auto relido = TProdutoServicoHelper::DoJSON(&escrito);
    EXPECT_EQ(relido->Classe1, 12);
    EXPECT_EQ(relido->PesoBruto, 12346);
    EXPECT_EQ(relido->CodFps, TEnumTipoItem::Servicos);
    // The original text had no grade key. Writing filled it from the object's key, so the product
    // read again carries one more value than the first.
    EXPECT_EQ(relido->GradeProdutoServicoChave, "001000123-0-0");
    EXPECT_EQ(relido->GetMedida()->UniMed, "KG");
}

/*
 * Pins the TEnum conversions between enum members and the codes and captions that stand for them.
 * Strict conversions raise EEnumeradorInvalido on a value they do not know, and the tests compare
 * the whole message, which erro hands back as text. Lenient conversions never raise in the cases
 * here: they fall back to a member fixed per type, checked by its ordinal in one table. Reordering
 * members therefore breaks these tests even when the codes stay the same.
 */
#include "foundation/NVUEnumeradores.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs the conversion and returns the message of the EEnumeradorInvalido it raises.
QString erro(const std::function<void()>& f) {
    try {
        // Another exception type is not caught here and reaches gtest, which fails the test, so a
        // conversion that raises the wrong class cannot pass as a text mismatch.
        f();
    } catch (const EEnumeradorInvalido& e) {
        return e.Message;
    }
    // Reached when nothing was raised; the marker differs from the expected messages, so a
    // conversion that silently accepts a bad value fails the comparison.
    return "(nada)";
}

} // namespace

TEST(Enumeradores, StrictConversionsRaiseWithTheExactTexts) {
    // Codes are case sensitive: "q" is refused although "Q" is the first payment code in the round
    // trip below.
    EXPECT_EQ(erro([] { TEnum::TipoMeioDoCodigo("q"); }),
              "Valor de enumerador \"q\" inválido para TEnumTipoMeio.");
    EXPECT_EQ(erro([] { TEnum::TintometricoDoCodigo(2); }),
              "Valor de enumerador \"2\" inválido para TEnumTintometrico.");
    EXPECT_EQ(erro([] { TEnum::TipoItemDoCodigo("11"); }),
              "Valor de enumerador \"11\" inválido para TEnumTipoItem.");
    EXPECT_EQ(erro([] { TEnum::RegimeTributarioDoCodigo(4); }),
              "Valor de enumerador \"4\" inválido para TEnumRegimeTributario.");
    EXPECT_EQ(erro([] { TEnum::RegimeTributarioDoCodigo(-1); }),
              "Valor de enumerador \"-1\" inválido para TEnumRegimeTributario.");
    // Going from member to code has its own text, without the value. Nenhum is a declared member,
    // yet it has neither code nor caption, so both conversions raise for it.
    EXPECT_EQ(erro([] { TEnum::CodigoTintometrico(TEnumTintometrico::Nenhum); }),
              "Opção de enumerador não implementada para TEnumTintometrico.");
    EXPECT_EQ(erro([] { TEnum::DescricaoTintometrico(TEnumTintometrico::Nenhum); }),
              "Opção de enumerador não implementada para TEnumTintometrico.");
    // 22 is one past the last payment means: the loop in the next test covers ordinals 0 to 21.
    EXPECT_EQ(erro([] { TEnum::DescricaoTipoMeio(TEnumTipoMeio(22)); }),
              "Opção de enumerador não implementada para TEnumTipoMeio.");
    // This type has a message of its own that leaves out the refused value, so 4 and -1 give the
    // same text.
    EXPECT_EQ(erro([] { TEnum::MensageriaDFeDoCodigo(4); }),
              "Mensageria para Documento Fiscal Eletrônico inválida.");
    EXPECT_EQ(erro([] { TEnum::MensageriaDFeDoCodigo(-1); }),
              "Mensageria para Documento Fiscal Eletrônico inválida.");
}

TEST(Enumeradores, StrictConversionsBothWays) {
    EXPECT_EQ(TEnum::TintometricoDoCodigo(0), TEnumTintometrico::SelfColor);
    EXPECT_EQ(TEnum::TintometricoDoCodigo(1), TEnumTintometrico::ShotColor);
    EXPECT_EQ(TEnum::CodigoTintometrico(TEnumTintometrico::ShotColor), 1);
    EXPECT_EQ(TEnum::DescricaoTintometrico(TEnumTintometrico::SelfColor), "SelfColor");
    EXPECT_EQ(TEnum::MensageriaDFeDoCodigo(3), TEnumMensageriaDFe::Mensageria3);
    EXPECT_EQ(TEnum::RegimeTributarioDoCodigo(3), TEnumRegimeTributario::Regime3);
    // The way back is lenient for this type: an ordinal outside the enum gives 0, while
    // RegimeTributarioDoCodigo raises on 4 and -1.
    EXPECT_EQ(TEnum::CodigoRegimeTributario(TEnumRegimeTributario(9)), 0);

    // every fiscal item type and every payment means goes to its code and back
    for (int i = 0; i <= 11; ++i)
        EXPECT_EQ(TEnum::TipoItemDoCodigo(TEnum::CodigoTipoItem(TEnumTipoItem(i))), TEnumTipoItem(i));
    // The code is not always the ordinal. Ordinal 11 makes the round trip above, yet the code "11"
    // is refused by the strict test, so codes must not be computed from the position.
    EXPECT_EQ(TEnum::CodigoTipoItem(TEnumTipoItem::Outras), "99");
    EXPECT_EQ(TEnum::CodigoTipoItem(TEnumTipoItem::MercadoriaRevenda), "00");
    // 12 is one past the last member; here the answer is an empty code and not an exception.
    EXPECT_EQ(TEnum::CodigoTipoItem(TEnumTipoItem(12)), "");

    // The position of each character is the ordinal of its member: 'Q' is 0, 'D' is 6, '1' is 8
    // and '6' is 21. A digit used as a code therefore says nothing about the ordinal.
    const char* codigos = "QHOBNTDC12REFV9IPS3456";
    for (int i = 0; i < 22; ++i)
        EXPECT_EQ(TEnum::TipoMeioDoCodigo(QString(QChar(codigos[i]))), TEnumTipoMeio(i)) << codigos[i];
    EXPECT_EQ(TEnum::DescricaoTipoMeio(TEnumTipoMeio::Carteira), "Carteira/Carnê");
    EXPECT_EQ(TEnum::DescricaoTipoMeio(TEnumTipoMeio::PIX), "Pagamento Instantâneo (PIX)");
    EXPECT_EQ(TEnum::DescricaoTipoMeio(TEnumTipoMeio::ProgramaFidelidade),
              "Programa de fidelidade, Cashback, Crédito Virtual");
}

TEST(Enumeradores, LenientConversionsFallToTheirNeutralMember) {
    struct Caso {
        // Both sides are held as int so that conversions to unrelated enum types, and those that
        // return a plain code, fit in one table.
        int obtido, esperado;
        const char* nome;
    };
    // The fallback is not always ordinal 0: an unknown code gives 4 for TipoEntidade, 15 for
    // TipoNatureza, 3 for AplicacaoReducao and 1 for RegraAcordoComercial. Codes and ordinals also
    // drift apart, as in TipoEntrega, where "7" gives 7, "8" has no member and gives 0, and "9"
    // gives 8. All conversions run while the array is built, so one that raises ends the test
    // before a row is compared.
    const Caso casos[] = {
        {int(TEnum::TipoReducaoDoCodigo("X")), int(TEnum::TipoReducaoDoCodigo("C")),
         "TipoReducao sem membro = C"},
        {int(TEnum::TipoReducaoDoCodigo("R")), 3, "TipoReducao R"},
        {int(TEnum::DenegadoDoCodigo(1)), 0, "Denegado 1"},
        {int(TEnum::DenegadoDoCodigo(3)), 2, "Denegado 3"},
        {int(TEnum::DenegadoDoCodigo(7)), 0, "Denegado sem membro"},
        {TEnum::CodigoDenegado(TEnumDenegado(5)), 1, "CodigoDenegado fora"},
        {TEnum::CodigoDenegado(TEnumDenegado::Denegado3), 3, "CodigoDenegado 2"},
        {int(TEnum::TipoEntregaDoCodigo("8")), 0, "TipoEntrega 8"},
        {int(TEnum::TipoEntregaDoCodigo("9")), 8, "TipoEntrega 9"},
        {int(TEnum::TipoEntregaDoCodigo("7")), 7, "TipoEntrega 7"},
        {int(TEnum::TipoMPBDoCodigo("A")), 11, "TipoMPB A"},
        {int(TEnum::TipoMPBDoCodigo("c")), 0, "TipoMPB minúsculo"},
        {int(TEnum::TipoAplicacaoCampanhaDoCodigo("X")), 0, "Campanha X"},
        {int(TEnum::TipoAplicacaoCampanhaDoCodigo("P")), 1, "Campanha P"},
        {int(TEnum::EstadoCivilDoCodigo(6)), 6, "EstadoCivil 6"},
        {int(TEnum::EstadoCivilDoCodigo(7)), 0, "EstadoCivil 7"},
        {int(TEnum::OpcaoPerfilPAFECFDoCodigo("PERMITIR_TROCO_TEF")), 14, "PAF 14"},
        {int(TEnum::OpcaoPerfilPAFECFDoCodigo("exigepaf")), 0, "PAF minúsculo"},
        {int(TEnum::TipoPessoaDoCodigo(5)), 5, "TipoPessoa 5"},
        {int(TEnum::TipoPessoaDoCodigo(0)), 0, "TipoPessoa 0"},
        {int(TEnum::TipoEntidadeDoCodigo("O")), 3, "Entidade O"},
        {int(TEnum::TipoEntidadeDoCodigo("Z")), 4, "Entidade outra"},
        {int(TEnum::OrigemProdutoDoCodigo(8)), 8, "Origem 8"},
        {int(TEnum::OrigemProdutoDoCodigo(0)), 0, "Origem 0"},
        {int(TEnum::RegimeEspecialDoCodigo(1)), 1, "RegimeEspecial 1"},
        {int(TEnum::RegimeEspecialDoCodigo(2)), 0, "RegimeEspecial 2"},
        {int(TEnum::SexoDoCodigo(2)), 2, "Sexo 2"},
        {int(TEnum::SexoDoCodigo(3)), 0, "Sexo 3"},
        {int(TEnum::TributacaoSimplesDoCodigo("S")), 3, "Simples S"},
        {int(TEnum::TributacaoSimplesDoCodigo("")), 0, "Simples vazio"},
        {int(TEnum::TipoTributacaoDoCodigo("")), 0, "Tributação vazia"},
        {int(TEnum::TipoTributacaoDoCodigo("4")), 5, "Tributação 4"},
        {int(TEnum::RetornoControleDoCodigo("-2")), 1, "Retorno -2"},
        {int(TEnum::RetornoControleDoCodigo("8")), 10, "Retorno 8"},
        {int(TEnum::RetornoControleDoCodigo("0")), 0, "Retorno 0"},
        {int(TEnum::AplicacaoReducaoDoCodigo("O")), 2, "AplicaçãoRedução O"},
        {int(TEnum::AplicacaoReducaoDoCodigo("x")), 3, "AplicaçãoRedução outra"},
        {int(TEnum::CalculoSubstituicaoDoCodigo("D")), 1, "Substituição D"},
        {int(TEnum::CanalVendaDoCodigo("O")), 2, "Canal O"},
        {int(TEnum::CanalVendaDoCodigo("?")), 0, "Canal outro"},
        {int(TEnum::RegraAcordoComercialDoCodigo("M")), 0, "Acordo M"},
        {int(TEnum::RegraAcordoComercialDoCodigo("x")), 1, "Acordo outro"},
        {int(TEnum::TipoParametroDoCodigo("D")), 5, "Parâmetro D"},
        {int(TEnum::TipoParametroDoCodigo("t")), 0, "Parâmetro minúsculo"},
        {TEnum::CodigoEmpresa(TEnumEmpresa::Empresa0), 0, "Empresa 1"},
        {TEnum::CodigoEmpresa(TEnumEmpresa::Empresa13), 13, "Empresa 14"},
        {TEnum::CodigoEmpresa(TEnumEmpresa::Nenhuma), -1, "Empresa 0"},
        {TEnum::CodigoEmpresa(TEnumEmpresa(15)), -1, "Empresa 15"},
        {int(TEnum::CampoMascaraDoCodigo("7")), 7, "Máscara 7"},
        {int(TEnum::CampoMascaraDoCodigo("Z")), 0, "Máscara outra"},
        {int(TEnum::TipoAplicacaoItemCampanhaDoCodigo("V")), 2, "ItemCampanha V"},
        {int(TEnum::TipoDocumentoDoCodigo("IE")), 1, "Documento IE"},
        {int(TEnum::TipoDocumentoDoCodigo("ie")), 0, "Documento minúsculo"},
        {int(TEnum::TipoNaturezaDoCodigo("I")), 14, "Natureza I"},
        {int(TEnum::TipoNaturezaDoCodigo("Z")), 15, "Natureza outra"},
        {int(TEnum::TipoCodigoImpressoDoCodigo("B")), 0, "Impresso B"},
        {int(TEnum::TipoCodigoImpressoDoCodigo("X")), 1, "Impresso outro"},
        {int(TEnum::TipoComercioDoCodigo("A")), 1, "Comércio A"},
        {int(TEnum::TipoComercioDoCodigo("X")), 0, "Comércio outro"},
    };
    // The name is printed on failure because two bare numbers would not tell which row went wrong.
    for (const Caso& c : casos)
        EXPECT_EQ(c.obtido, c.esperado) << c.nome;
}

TEST(Enumeradores, CodesAndCaptions) {
    // An empty code stands for no taxation, matching the table above, where "" is read as ordinal
    // 0.
    EXPECT_EQ(TEnum::CodigoTipoTributacao(TEnumTipoTributacao::Nenhum), "");
    // The code "4" is read back as ordinal 5 in the table above, so the digit in the member's name
    // follows the code, not the position.
    EXPECT_EQ(TEnum::CodigoTipoTributacao(TEnumTipoTributacao::Tipo4), "4");
    EXPECT_EQ(TEnum::CodigoCanalVenda(TEnumCanalVenda::L), "L");
    EXPECT_EQ(TEnum::CodigoRegraAcordoComercial(TEnumRegraAcordoComercial::A), "A");
    EXPECT_EQ(TEnum::CodigoTipoCodigoImpresso(TEnumTipoCodigoImpresso::QRCode), "Q");
    EXPECT_EQ(TEnum::CodigoCampoMascara(TEnumCampoMascara::Zero), "0");
    EXPECT_EQ(TEnum::CodigoTipoAplicacaoItemCampanha(TEnumTipoAplicacaoItemCampanha::P), "P");
    EXPECT_EQ(TEnum::CodigoTipoAplicacaoCampanha(TEnumTipoAplicacaoCampanha::L), "L");
    EXPECT_EQ(TEnum::CodigoEstadoCivil(TEnumEstadoCivil::Estado6), 6);
    EXPECT_EQ(TEnum::CodigoTipoPessoa(TEnumTipoPessoa::Tipo2), 2);
    EXPECT_EQ(TEnum::CodigoOrigemProduto(TEnumOrigemProduto::Origem8), 8);
    // With a numeric code, the member for no value is written as 0, where the text codes use an
    // empty string.
    EXPECT_EQ(TEnum::CodigoSexo(TEnumSexo::Nenhum), 0);
    // Nenhum has a caption here, unlike in TEnumTintometrico, whose caption conversion raises for
    // it.
    EXPECT_EQ(TEnum::DescricaoTipoParametro(TEnumTipoParametro::Nenhum), "Não informado");
    EXPECT_EQ(TEnum::DescricaoTipoParametro(TEnumTipoParametro::Numerico), "N - Numérico");
}

/*
 * Declares the fixed sets of domain values and, in TEnum, the static conversions between them and
 * their stored codes. A code comes in as a number or as text through a function ending in
 * DoCodigo, travels through the program as a scoped enum, and goes out again through a function
 * starting with Codigo where one is declared; the Descricao functions give text instead. TEnum
 * holds no state, so no call depends on an earlier one. Ordinals and codes differ in several
 * types, so a cast is no substitute for these functions.
 */
#pragma once
// Domain enumerations and their conversion to and from the codes stored in the database and
// sent in the JSON messages. Members are in ordinal order; where the meaning of a code is not
// known the member is named after its code.

#include "platform/SysUtils.h"

#include <QString>
#include <cstdint>

// Takes over the constructors of Exception and adds nothing, so only the type tells it apart. A
// handler for Exception catches it too, so a handler meant for this type alone has to come first.
class EEnumeradorInvalido : public Exception {
  public:
    using Exception::Exception;
};

// Nenhum has ordinal 0, so a value-initialised variable starts as "none" and not as one of the
// real choices.
enum class TEnumTintometrico : std::uint8_t { Nenhum, SelfColor, ShotColor };
enum class TEnumMensageriaDFe : std::uint8_t { Mensageria0, Mensageria1, Mensageria2, Mensageria3 };
// Ordinal and code agree from 00 to 10 and part at the end: Outras has ordinal 11 but code 99.
// Casting a member to a number would therefore be right for the first eleven and wrong for the
// last. The code is text of two digits, so "1" and "01" are different strings.
enum class TEnumTipoItem : std::uint8_t {
    MercadoriaRevenda,    // 00
    MateriaPrima,         // 01
    Embalagem,            // 02
    ProdutoEmProcesso,    // 03
    ProdutoAcabado,       // 04
    Subproduto,           // 05
    ProdutoIntermediario, // 06
    UsoConsumo,           // 07
    AtivoImobilizado,     // 08
    Servicos,             // 09
    OutrosInsumos,        // 10
    Outras                // 99
};
// There is no "none" member here: a value-initialised variable is Qualquer. Fidelidade (ordinal
// 15) and ProgramaFidelidade (ordinal 21) are separate members, so a switch that handles one
// doesn't cover the other.
enum class TEnumTipoMeio : std::uint8_t {
    Qualquer,
    Cheque,
    Outros,
    Boleto,
    Carteira,
    TEF,
    CartaoDebito,
    CartaoCredito,
    DebitoPOS,
    CreditoPOS,
    MoedaCorrente,
    MoedaEstrangeira,
    ContaCorrente,
    ValeCompra,
    Pendencia,
    Fidelidade,
    ValePresenteTEF,
    ValePresenteNativo,
    DepositoBancario,
    PIX,
    TransferenciaBancaria,
    ProgramaFidelidade
};
enum class TEnumTipoMPB : std::uint8_t { Nenhum, C, U, D, M, O, N, R, S, T, E, A };
// Regime0 is a member like the others and also the zero value, so a variable that was never filled
// can't be told from one that holds Regime0.
enum class TEnumRegimeTributario : std::uint8_t { Regime0, Regime1, Regime2, Regime3 };
enum class TEnumTipoAplicacaoCampanha : std::uint8_t { L, P };
// With Nenhum in front, the number in each name equals the ordinal: Estado3 has ordinal 3. A new
// member placed before the others would break that match.
enum class TEnumEstadoCivil : std::uint8_t { Nenhum, Estado1, Estado2, Estado3, Estado4, Estado5, Estado6 };
enum class TEnumOpcaoPerfilPAFECF : std::uint8_t {
    Nenhum,
    EXIGEPAF,
    EMITIRDAVNAOFISCAL,
    EMITIRPREVENDA,
    REGISTRARNOTAMANUAL,
    GERAR_ESPELHO_MFD,
    GERAR_VENDAS_IDENTIFICADAS,
    GERAR_ARQ_1704,
    BLOQUEAR_NF_ECF_FORA,
    GERAR_LEITURA_MFD,
    GERAR_FISCO_REDUCAO_Z,
    BLOQUEAR_FISCO_REDUCAO_Z,
    GERAR_FISCO_ESTOQUE,
    GERAR_AUTO_REGISTROS_PAFECF,
    PERMITIR_TROCO_TEF
};
enum class TEnumTipoPessoa : std::uint8_t { Nenhum, Tipo1, Tipo2, Tipo3, Tipo4, Tipo5 };
// Outro closes this list with ordinal 4, whereas in TEnumTipoDocumento it comes first with ordinal
// 0. Only there does a value-initialised variable mean "other".
enum class TEnumTipoEntidade : std::uint8_t { E, F, M, O, Outro };
enum class TEnumOrigemProduto : std::uint8_t {
    Nenhum,
    Origem1,
    Origem2,
    Origem3,
    Origem4,
    Origem5,
    Origem6,
    Origem7,
    Origem8
};
// The list starts at 1 without a "none" member, so the number in the name is one above the
// ordinal: Denegado1 has ordinal 0 and Denegado3 has ordinal 2.
enum class TEnumDenegado : std::uint8_t { Denegado1, Denegado2, Denegado3 };
enum class TEnumRegimeEspecial : std::uint8_t { Nao, Sim };
enum class TEnumSexo : std::uint8_t { Nenhum, Sexo1, Sexo2 };
enum class TEnumTributacaoSimples : std::uint8_t { Nenhum, N, O, S };
// Nenhum pushes the numbered members up by one: Tipo0 has ordinal 1 and Tipo4 has ordinal 5.
// "None" and type 0 thus stay distinct.
enum class TEnumTipoTributacao : std::uint8_t { Nenhum, Tipo0, Tipo1, Tipo2, Tipo3, Tipo4 };
// The underlying type is unsigned and can't hold a negative number, so the negative results are
// ordinary members: Menos2 has ordinal 1 and Menos1 has ordinal 2.
enum class TEnumRetornoControle : std::uint8_t { Outro, Menos2, Menos1, R1, R2, R3, R4, R5, R6, R7, R8 };
enum class TEnumTipoReducao : std::uint8_t { J, E, C, R };
enum class TEnumAplicacaoReducao : std::uint8_t { F, D, O, Outro };
enum class TEnumCalculoSubstituicao : std::uint8_t { Outro, D };
enum class TEnumCanalVenda : std::uint8_t { T, L, O };
enum class TEnumRegraAcordoComercial : std::uint8_t { M, A };
enum class TEnumTipoParametro : std::uint8_t { Nenhum, Texto, Numerico, Inteiro, Booleano, Data };
// Companies of the middleware requests: member k (1..14) has the code k - 1.
enum class TEnumEmpresa : std::uint8_t {
    Nenhuma,
    Empresa0,
    Empresa1,
    Empresa2,
    Empresa3,
    Empresa4,
    Empresa5,
    Empresa6,
    Empresa7,
    Empresa8,
    Empresa9,
    Empresa10,
    Empresa11,
    Empresa12,
    Empresa13
};
// Field letters of a barcode mask.
enum class TEnumCampoMascara : std::uint8_t { N, B, R, V, Q, D, Zero, Sete, L };
enum class TEnumTipoAplicacaoItemCampanha : std::uint8_t { F, P, V };
enum class TEnumTipoDocumento : std::uint8_t { Outro, IE };
// The codes skip 8, so Tipo9 has ordinal 8 but code 9. The ordinals before it equal their codes.
enum class TEnumTipoEntrega : std::uint8_t {
    ClienteLeva,       // 0
    EntregaDireta,     // 1
    LojaEntrega,       // 2
    RetiraDeposito,    // 3
    EmOutraLoja,       // 4
    EntregaFutura,     // 5
    ApenasOrcamento,   // 6
    VendaSobEncomenda, // 7
    Tipo9              // 9
};
enum class TEnumTipoNatureza : std::uint8_t { P, C, D, M, E, N, A, F, S, V, R, J, B, O, I, Outro };
enum class TEnumTipoCodigoImpresso : std::uint8_t { CodigoBarras, QRCode };
enum class TEnumTipoComercio : std::uint8_t { Varejo, Atacado };

// Every conversion of the domain enumerations. Codes are compared exactly (with case).
class TEnum {
  public:
    // Everything in the class is static; deleting the constructor turns an attempt to create an
    // object into a compile error.
    TEnum() = delete;

    static TEnumTintometrico TintometricoDoCodigo(int codigo);
    static int CodigoTintometrico(TEnumTintometrico valor);
    static QString DescricaoTintometrico(TEnumTintometrico valor);

    // Declared in one direction only: there is no function here that turns the member back into
    // its number.
    static TEnumMensageriaDFe MensageriaDFeDoCodigo(int codigo);

    static TEnumTipoItem TipoItemDoCodigo(const QString& codigo);
    static QString CodigoTipoItem(TEnumTipoItem valor);

    static TEnumTipoMeio TipoMeioDoCodigo(const QString& codigo);
    static QString DescricaoTipoMeio(TEnumTipoMeio valor);

    static TEnumTipoMPB TipoMPBDoCodigo(const QString& codigo);

    static TEnumRegimeTributario RegimeTributarioDoCodigo(int codigo);
    static int CodigoRegimeTributario(TEnumRegimeTributario valor);

    static TEnumTipoAplicacaoCampanha TipoAplicacaoCampanhaDoCodigo(const QString& codigo);
    static QString CodigoTipoAplicacaoCampanha(TEnumTipoAplicacaoCampanha valor);

    static TEnumEstadoCivil EstadoCivilDoCodigo(int codigo);
    static int CodigoEstadoCivil(TEnumEstadoCivil valor);

    static TEnumOpcaoPerfilPAFECF OpcaoPerfilPAFECFDoCodigo(const QString& codigo);

    static TEnumTipoPessoa TipoPessoaDoCodigo(int codigo);
    static int CodigoTipoPessoa(TEnumTipoPessoa valor);

    static TEnumTipoEntidade TipoEntidadeDoCodigo(const QString& codigo);

    static TEnumOrigemProduto OrigemProdutoDoCodigo(int codigo);
    static int CodigoOrigemProduto(TEnumOrigemProduto valor);

    static TEnumDenegado DenegadoDoCodigo(int codigo);
    static int CodigoDenegado(TEnumDenegado valor);

    static TEnumRegimeEspecial RegimeEspecialDoCodigo(int codigo);

    static TEnumSexo SexoDoCodigo(int codigo);
    static int CodigoSexo(TEnumSexo valor);

    static TEnumTributacaoSimples TributacaoSimplesDoCodigo(const QString& codigo);

    static TEnumTipoTributacao TipoTributacaoDoCodigo(const QString& codigo);
    static QString CodigoTipoTributacao(TEnumTipoTributacao valor);

    static TEnumRetornoControle RetornoControleDoCodigo(const QString& codigo);

    static TEnumTipoReducao TipoReducaoDoCodigo(const QString& codigo);

    static TEnumAplicacaoReducao AplicacaoReducaoDoCodigo(const QString& codigo);

    static TEnumCalculoSubstituicao CalculoSubstituicaoDoCodigo(const QString& codigo);

    static TEnumCanalVenda CanalVendaDoCodigo(const QString& codigo);
    static QString CodigoCanalVenda(TEnumCanalVenda valor);

    static TEnumRegraAcordoComercial RegraAcordoComercialDoCodigo(const QString& codigo);
    static QString CodigoRegraAcordoComercial(TEnumRegraAcordoComercial valor);

    static TEnumTipoParametro TipoParametroDoCodigo(const QString& codigo);
    static QString DescricaoTipoParametro(TEnumTipoParametro valor);

    // The opposite case, outward only. By the rule stated at TEnumEmpresa, Empresa13 (ordinal 14)
    // corresponds to code 13, while Nenhuma lies outside that rule.
    static int CodigoEmpresa(TEnumEmpresa valor);

    static TEnumCampoMascara CampoMascaraDoCodigo(const QString& codigo);
    static QString CodigoCampoMascara(TEnumCampoMascara valor);

    static TEnumTipoAplicacaoItemCampanha TipoAplicacaoItemCampanhaDoCodigo(const QString& codigo);
    static QString CodigoTipoAplicacaoItemCampanha(TEnumTipoAplicacaoItemCampanha valor);

    static TEnumTipoDocumento TipoDocumentoDoCodigo(const QString& codigo);

    static TEnumTipoEntrega TipoEntregaDoCodigo(const QString& codigo);

    static TEnumTipoNatureza TipoNaturezaDoCodigo(const QString& codigo);

    static TEnumTipoCodigoImpresso TipoCodigoImpressoDoCodigo(const QString& codigo);
    static QString CodigoTipoCodigoImpresso(TEnumTipoCodigoImpresso valor);

    static TEnumTipoComercio TipoComercioDoCodigo(const QString& codigo);
};

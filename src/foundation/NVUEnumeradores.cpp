/*
 * Translates stored codes into enumerators and, for some types, back again or into descriptions.
 * Where a list of codes is used, the position found, in some cases plus one, is cast to the
 * enumerator, so the order of the list must match the order of the enumerators. An unknown code
 * throws EEnumeradorInvalido or becomes a default, depending on the type. The way back differs in
 * the same manner: some functions throw, others return a default or an empty text.
 */
#include "foundation/NVUEnumeradores.h"

#include <initializer_list>

namespace {

// Position of the code in the list, or -1.
int indice(const QString& codigo, std::initializer_list<const char*> codigos) {
    // The comparison is exact, so "c" and "C " do not match "C"; callers must pass the code
    // trimmed and in the right case.
    int i = 0;
    for (const char* c : codigos) {
        if (codigo == QLatin1String(c)) return i;
        ++i;
    }
    return -1;
}

// For enumerations whose first listed code has the value 0. Inserting a code in the middle of a
// list shifts the meaning of those behind it unless the enumerators move too.
template <typename E> E porIndice(int i, E padrao) {
    return i < 0 ? padrao : E(i);
}

// As it never returns, functions can end with a call to it without a return statement after it.
[[noreturn]] void valorInvalido(const QString& codigo, const char* tipo) {
    throw EEnumeradorInvalido(
        QStringLiteral("Valor de enumerador \"%1\" inválido para %2.").arg(codigo, QLatin1String(tipo)));
}

// The counterpart for the way back: reached by an enumerator value that has no case or no table
// entry.
[[noreturn]] void opcaoNaoImplementada(const char* tipo) {
    throw EEnumeradorInvalido(
        QStringLiteral("Opção de enumerador não implementada para %1.").arg(QLatin1String(tipo)));
}

// Read in parallel with the descriptions: position 3 is "B" and "Boleto", position 18 is "3" and
// "Depósito Bancário". The digits are codes, not positions.
const char* const codigosTipoMeio[] = {"Q", "H", "O", "B", "N", "T", "D", "C", "1", "2", "R",
                                       "E", "F", "V", "9", "I", "P", "S", "3", "4", "5", "6"};
const char* const descricoesTipoMeio[] = {"Qualquer",
                                          "Cheque",
                                          "Outros",
                                          "Boleto",
                                          "Carteira/Carnê",
                                          "TEFs",
                                          "Cartão Débito",
                                          "Cartão Crédito",
                                          "Débito via POS",
                                          "Crédito via POS",
                                          "Moeda Corrente",
                                          "Moeda Estrangeira",
                                          "Conta Corrente",
                                          "Vale Compra",
                                          "Pendência",
                                          "Fidelidade",
                                          "Vale Presente via TEF",
                                          "Vale Presente Nativo",
                                          "Depósito Bancário",
                                          "Pagamento Instantâneo (PIX)",
                                          "Transferência bancária, Carteira Digital",
                                          "Programa de fidelidade, Cashback, Crédito Virtual"};
// Counted from the codes alone, yet DescricaoTipoMeio uses it as the limit for the descriptions,
// so both lists must grow together.
constexpr int totalTiposMeio = int(sizeof(codigosTipoMeio) / sizeof(codigosTipoMeio[0]));

} // namespace

// Strict in both directions: a code other than 0 and 1 throws, since there is no neutral value to
// fall back on.
TEnumTintometrico TEnum::TintometricoDoCodigo(int codigo) {
    switch (codigo) {
    case 0:
        return TEnumTintometrico::SelfColor;
    case 1:
        return TEnumTintometrico::ShotColor;
    default:
        valorInvalido(QString::number(codigo), "TEnumTintometrico");
    }
}

int TEnum::CodigoTintometrico(TEnumTintometrico valor) {
    switch (valor) {
    case TEnumTintometrico::SelfColor:
        return 0;
    case TEnumTintometrico::ShotColor:
        return 1;
    default:
        opcaoNaoImplementada("TEnumTintometrico");
    }
}

QString TEnum::DescricaoTintometrico(TEnumTintometrico valor) {
    switch (valor) {
    case TEnumTintometrico::SelfColor:
        return QStringLiteral("SelfColor");
    case TEnumTintometrico::ShotColor:
        return QStringLiteral("ShotColor");
    default:
        opcaoNaoImplementada("TEnumTintometrico");
    }
}

// The code is the enumerator's value itself; the range test keeps a number outside 0 to 3 from
// being cast.
TEnumMensageriaDFe TEnum::MensageriaDFeDoCodigo(int codigo) {
    if (codigo < 0 || codigo > 3)
        throw EEnumeradorInvalido(QStringLiteral("Mensageria para Documento Fiscal Eletrônico inválida."));
    return TEnumMensageriaDFe(codigo);
}

// Codes have two digits, so "1" throws while "01" gives 1. "99" follows "10" directly in the list
// and gets the value 11, not 99.
TEnumTipoItem TEnum::TipoItemDoCodigo(const QString& codigo) {
    int i = indice(codigo, {"00", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "99"});
    if (i < 0) valorInvalido(codigo, "TEnumTipoItem");
    return TEnumTipoItem(i);
}

QString TEnum::CodigoTipoItem(TEnumTipoItem valor) {
    int i = int(valor);
    // Pads to two digits: 7 gives "07". Value 11 is the exception "99", and anything higher gives
    // an empty text instead of throwing.
    if (i <= 10) return QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    if (i == 11) return QStringLiteral("99");
    return QString();
}

// Has its own loop because the codes are in a shared array, while indice takes a list written at
// the call.
TEnumTipoMeio TEnum::TipoMeioDoCodigo(const QString& codigo) {
    for (int i = 0; i < totalTiposMeio; ++i)
        if (codigo == QLatin1String(codigosTipoMeio[i])) return TEnumTipoMeio(i);
    valorInvalido(codigo, "TEnumTipoMeio");
}

QString TEnum::DescricaoTipoMeio(TEnumTipoMeio valor) {
    int i = int(valor);
    // Tested before the table is read, as a higher value would index past its end.
    if (i >= totalTiposMeio) opcaoNaoImplementada("TEnumTipoMeio");
    return QString::fromUtf8(descricoesTipoMeio[i]);
}

TEnumTipoMPB TEnum::TipoMPBDoCodigo(const QString& codigo) {
    // Values start at 1, as Nenhum stands for an unknown code: "C" gives 1 and "A", the last,
    // gives 11.
    int i = indice(codigo, {"C", "U", "D", "M", "O", "N", "R", "S", "T", "E", "A"});
    return i < 0 ? TEnumTipoMPB::Nenhum : TEnumTipoMPB(i + 1);
}

// An unknown code throws here, whereas the way back turns a value above 3 into 0.
TEnumRegimeTributario TEnum::RegimeTributarioDoCodigo(int codigo) {
    if (codigo < 0 || codigo > 3) valorInvalido(QString::number(codigo), "TEnumRegimeTributario");
    return TEnumRegimeTributario(codigo);
}

int TEnum::CodigoRegimeTributario(TEnumRegimeTributario valor) {
    int i = int(valor);
    return i <= 3 ? i : 0;
}

// Every code but "P", an empty one included, gives L.
TEnumTipoAplicacaoCampanha TEnum::TipoAplicacaoCampanhaDoCodigo(const QString& codigo) {
    return codigo == QLatin1String("P") ? TEnumTipoAplicacaoCampanha::P : TEnumTipoAplicacaoCampanha::L;
}

QString TEnum::CodigoTipoAplicacaoCampanha(TEnumTipoAplicacaoCampanha valor) {
    return valor == TEnumTipoAplicacaoCampanha::P ? QStringLiteral("P") : QStringLiteral("L");
}

// Code and value are the same number from 1 to 6; 0, negative and higher codes become Nenhum.
TEnumEstadoCivil TEnum::EstadoCivilDoCodigo(int codigo) {
    return codigo >= 1 && codigo <= 6 ? TEnumEstadoCivil(codigo) : TEnumEstadoCivil::Nenhum;
}

int TEnum::CodigoEstadoCivil(TEnumEstadoCivil valor) {
    int i = int(valor);
    return i <= 6 ? i : 0;
}

TEnumOpcaoPerfilPAFECF TEnum::OpcaoPerfilPAFECFDoCodigo(const QString& codigo) {
    // The names must match letter for letter, underscores included. "EXIGEPAF" gives 1 and
    // "PERMITIR_TROCO_TEF" gives 14.
    int i = indice(codigo, {"EXIGEPAF", "EMITIRDAVNAOFISCAL", "EMITIRPREVENDA", "REGISTRARNOTAMANUAL",
                            "GERAR_ESPELHO_MFD", "GERAR_VENDAS_IDENTIFICADAS", "GERAR_ARQ_1704",
                            "BLOQUEAR_NF_ECF_FORA", "GERAR_LEITURA_MFD", "GERAR_FISCO_REDUCAO_Z",
                            "BLOQUEAR_FISCO_REDUCAO_Z", "GERAR_FISCO_ESTOQUE", "GERAR_AUTO_REGISTROS_PAFECF",
                            "PERMITIR_TROCO_TEF"});
    return i < 0 ? TEnumOpcaoPerfilPAFECF::Nenhum : TEnumOpcaoPerfilPAFECF(i + 1);
}

TEnumTipoPessoa TEnum::TipoPessoaDoCodigo(int codigo) {
    return codigo >= 1 && codigo <= 5 ? TEnumTipoPessoa(codigo) : TEnumTipoPessoa::Nenhum;
}

int TEnum::CodigoTipoPessoa(TEnumTipoPessoa valor) {
    int i = int(valor);
    return i <= 5 ? i : 0;
}

// An unknown or empty code gives Outro, so it raises no error.
TEnumTipoEntidade TEnum::TipoEntidadeDoCodigo(const QString& codigo) {
    return porIndice(indice(codigo, {"E", "F", "M", "O"}), TEnumTipoEntidade::Outro);
}

// Code 0 is outside the accepted range of 1 to 8 and gives Nenhum, just as an invalid code does.
TEnumOrigemProduto TEnum::OrigemProdutoDoCodigo(int codigo) {
    return codigo >= 1 && codigo <= 8 ? TEnumOrigemProduto(codigo) : TEnumOrigemProduto::Nenhum;
}

int TEnum::CodigoOrigemProduto(TEnumOrigemProduto valor) {
    int i = int(valor);
    return i <= 8 ? i : 0;
}

// Codes start at 1 and values at 0, so code 3 gives value 2. Codes outside 1 to 3 count as the
// first one.
TEnumDenegado TEnum::DenegadoDoCodigo(int codigo) {
    return codigo >= 1 && codigo <= 3 ? TEnumDenegado(codigo - 1) : TEnumDenegado::Denegado1;
}

int TEnum::CodigoDenegado(TEnumDenegado valor) {
    int i = int(valor);
    // Adds back the one taken off by DenegadoDoCodigo: 2 gives 3. A value above 2 gives 1, the
    // same default as there.
    return i <= 2 ? i + 1 : 1;
}

TEnumRegimeEspecial TEnum::RegimeEspecialDoCodigo(int codigo) {
    return codigo == 1 ? TEnumRegimeEspecial::Sim : TEnumRegimeEspecial::Nao;
}

TEnumSexo TEnum::SexoDoCodigo(int codigo) {
    return codigo == 1 || codigo == 2 ? TEnumSexo(codigo) : TEnumSexo::Nenhum;
}

int TEnum::CodigoSexo(TEnumSexo valor) {
    int i = int(valor);
    return i <= 2 ? i : 0;
}

TEnumTributacaoSimples TEnum::TributacaoSimplesDoCodigo(const QString& codigo) {
    int i = indice(codigo, {"N", "O", "S"});
    return i < 0 ? TEnumTributacaoSimples::Nenhum : TEnumTributacaoSimples(i + 1);
}

// The codes are digits but the values lie one higher: "0" gives 1 and "4" gives 5.
TEnumTipoTributacao TEnum::TipoTributacaoDoCodigo(const QString& codigo) {
    int i = indice(codigo, {"0", "1", "2", "3", "4"});
    return i < 0 ? TEnumTipoTributacao::Nenhum : TEnumTipoTributacao(i + 1);
}

QString TEnum::CodigoTipoTributacao(TEnumTipoTributacao valor) {
    int i = int(valor);
    // Takes the one off again, so 1 gives "0". Nenhum has no code and gives an empty text, which
    // keeps it distinct from "0".
    return i >= 1 && i <= 5 ? QString::number(i - 1) : QString();
}

// The list has no "0", so that code gives Outro. "-2" gives 1, "-1" gives 2 and "1" gives 3.
TEnumRetornoControle TEnum::RetornoControleDoCodigo(const QString& codigo) {
    int i = indice(codigo, {"-2", "-1", "1", "2", "3", "4", "5", "6", "7", "8"});
    return i < 0 ? TEnumRetornoControle::Outro : TEnumRetornoControle(i + 1);
}

TEnumTipoReducao TEnum::TipoReducaoDoCodigo(const QString& codigo) {
    // The default is also a listed code, so the result does not tell an unknown code from "C".
    return porIndice(indice(codigo, {"J", "E", "C", "R"}), TEnumTipoReducao::C);
}

TEnumAplicacaoReducao TEnum::AplicacaoReducaoDoCodigo(const QString& codigo) {
    return porIndice(indice(codigo, {"F", "D", "O"}), TEnumAplicacaoReducao::Outro);
}

TEnumCalculoSubstituicao TEnum::CalculoSubstituicaoDoCodigo(const QString& codigo) {
    return codigo == QLatin1String("D") ? TEnumCalculoSubstituicao::D : TEnumCalculoSubstituicao::Outro;
}

// An unknown code counts as T, and CodigoCanalVenda likewise writes "T" for any value other than L
// and O.
TEnumCanalVenda TEnum::CanalVendaDoCodigo(const QString& codigo) {
    return porIndice(indice(codigo, {"T", "L", "O"}), TEnumCanalVenda::T);
}

QString TEnum::CodigoCanalVenda(TEnumCanalVenda valor) {
    switch (valor) {
    case TEnumCanalVenda::L:
        return QStringLiteral("L");
    case TEnumCanalVenda::O:
        return QStringLiteral("O");
    default:
        return QStringLiteral("T");
    }
}

// Only "M" is recognised; the rest, an empty code included, gives A.
TEnumRegraAcordoComercial TEnum::RegraAcordoComercialDoCodigo(const QString& codigo) {
    return codigo == QLatin1String("M") ? TEnumRegraAcordoComercial::M : TEnumRegraAcordoComercial::A;
}

QString TEnum::CodigoRegraAcordoComercial(TEnumRegraAcordoComercial valor) {
    return valor == TEnumRegraAcordoComercial::M ? QStringLiteral("M") : QStringLiteral("A");
}

TEnumTipoParametro TEnum::TipoParametroDoCodigo(const QString& codigo) {
    int i = indice(codigo, {"T", "N", "I", "B", "D"});
    return i < 0 ? TEnumTipoParametro::Nenhum : TEnumTipoParametro(i + 1);
}

QString TEnum::DescricaoTipoParametro(TEnumTipoParametro valor) {
    // Indexed by the enumerator's value, so the text for a missing type comes first and "T"
    // follows at 1, in step with TipoParametroDoCodigo.
    static const char* const descricoes[] = {"Não informado", "T - Texto",    "N - Numérico",
                                             "I - Inteiro",   "B - Booleano", "D - Data"};
    int i = int(valor);
    return i <= 5 ? QString::fromUtf8(descricoes[i]) : QString();
}

int TEnum::CodigoEmpresa(TEnumEmpresa valor) {
    int i = int(valor);
    // Values 1 to 14 give 0 to 13. -1 marks a value without a code, because 0 is already a valid
    // one.
    return i >= 1 && i <= 14 ? i - 1 : -1;
}

namespace {
// Serves both directions below. "0" and "7" are codes like the letters: "0" is at position 6. "N"
// comes first because it is also the default.
const char* const letrasMascara[] = {"N", "B", "R", "V", "Q", "D", "0", "7", "L"};
}

TEnumCampoMascara TEnum::CampoMascaraDoCodigo(const QString& codigo) {
    for (int i = 0; i < 9; ++i)
        if (codigo == QLatin1String(letrasMascara[i])) return TEnumCampoMascara(i);
    return TEnumCampoMascara::N;
}

QString TEnum::CodigoCampoMascara(TEnumCampoMascara valor) {
    int i = int(valor);
    // A value above 8 falls back to "N", so the table is not read past its ninth entry.
    return QLatin1String(letrasMascara[i <= 8 ? i : 0]);
}

TEnumTipoAplicacaoItemCampanha TEnum::TipoAplicacaoItemCampanhaDoCodigo(const QString& codigo) {
    // F is both the first code and the default; the way back writes "F" for anything but P and V.
    return porIndice(indice(codigo, {"F", "P", "V"}), TEnumTipoAplicacaoItemCampanha::F);
}

QString TEnum::CodigoTipoAplicacaoItemCampanha(TEnumTipoAplicacaoItemCampanha valor) {
    switch (valor) {
    case TEnumTipoAplicacaoItemCampanha::P:
        return QStringLiteral("P");
    case TEnumTipoAplicacaoItemCampanha::V:
        return QStringLiteral("V");
    default:
        return QStringLiteral("F");
    }
}

TEnumTipoDocumento TEnum::TipoDocumentoDoCodigo(const QString& codigo) {
    return codigo == QLatin1String("IE") ? TEnumTipoDocumento::IE : TEnumTipoDocumento::Outro;
}

TEnumTipoEntrega TEnum::TipoEntregaDoCodigo(const QString& codigo) {
    // "9" follows "7" directly and so gives the value 8; "8" is not a code and falls back to
    // ClienteLeva.
    return porIndice(indice(codigo, {"0", "1", "2", "3", "4", "5", "6", "7", "9"}),
                     TEnumTipoEntrega::ClienteLeva);
}

TEnumTipoNatureza TEnum::TipoNaturezaDoCodigo(const QString& codigo) {
    // The position in this list is the value, from "P" at 0 to "I" at 14, so the letters must not
    // be sorted.
    return porIndice(
        indice(codigo, {"P", "C", "D", "M", "E", "N", "A", "F", "S", "V", "R", "J", "B", "O", "I"}),
        TEnumTipoNatureza::Outro);
}

// Only "B" selects the bar code. CodigoTipoCodigoImpresso writes "Q" for the other case, which
// reads back as QRCode.
TEnumTipoCodigoImpresso TEnum::TipoCodigoImpressoDoCodigo(const QString& codigo) {
    return codigo == QLatin1String("B") ? TEnumTipoCodigoImpresso::CodigoBarras
                                        : TEnumTipoCodigoImpresso::QRCode;
}

QString TEnum::CodigoTipoCodigoImpresso(TEnumTipoCodigoImpresso valor) {
    return valor == TEnumTipoCodigoImpresso::CodigoBarras ? QStringLiteral("B") : QStringLiteral("Q");
}

// Varejo is the default for every code but "A", an empty one included.
TEnumTipoComercio TEnum::TipoComercioDoCodigo(const QString& codigo) {
    return codigo == QLatin1String("A") ? TEnumTipoComercio::Atacado : TEnumTipoComercio::Varejo;
}

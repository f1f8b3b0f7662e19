/*
 * Holds one document line: guarded inputs, values derived from them, and the reset of what the
 * engines computed. PrecoVenda is the price of the whole line, not of one unit, and the derived
 * amounts start from it. They are worked out anew at each call, so their result depends on which
 * shares and taxes are already filled in. The list at the end owns the lines and gives them out as
 * plain pointers.
 */
#include "business/NVUImpostosItemDocumento.h"

#include "business/NVUNorvelList.h"
#include "business/RoundABNT.h"
#include "foundation/NVUFuncoes.h"

#include <cmath>

TImpostosItemDocumento::TImpostosItemDocumento(TImpostosValidacao* validacao)
    : FImpostosValidacao(validacao) {}

TImpostosItemDocumento::~TImpostosItemDocumento() = default;

void TImpostosItemDocumento::SetImpostosProdutoServico(TImpostosProdutoServico* perfil) {
    if (FImpostosProdutoServico.get() != perfil) FImpostosProdutoServico.reset(perfil);
}

// The profile's class decides, so a class derived from TImpostosProduto also counts as goods; the
// cast of a null profile gives null and therefore false.
bool TImpostosItemDocumento::EhProduto() const {
    return dynamic_cast<const TImpostosProduto*>(FImpostosProdutoServico.get()) != nullptr;
}

bool TImpostosItemDocumento::EhServico() const {
    return dynamic_cast<const TImpostosServico*>(FImpostosProdutoServico.get()) != nullptr;
}

void TImpostosItemDocumento::SetPrecoVenda(double valor) {
    TImpostosValidacao& v = ExigeValidacao(FImpostosValidacao, "TImpostosItemDocumento.SetPrecoVenda");
    // Written as a positive test so that NaN is refused too. A refused value leaves the earlier
    // one in place.
    if (valor > 0)
        FPrecoVenda = valor;
    else
        v.AdicionaErro(QStringLiteral(
            "É obrigatório informar o Preço de Venda. |TImpostosItemDocumento.SetPrecoVenda|."));
}

void TImpostosItemDocumento::SetPrecoUnitarioSemVariacoes(double valor) {
    TImpostosValidacao& v =
        ExigeValidacao(FImpostosValidacao, "TImpostosItemDocumento.SetPrecoUnitarioSemVariacoes");
    if (valor > 0)
        FPrecoUnitarioSemVariacoes = valor;
    else
        v.AdicionaErro(QStringLiteral("É obrigatório informar o Preço Unitário sem Variações. "
                                      "|TImpostosItemDocumento.SetPrecoUnitarioSemVariacoes|."));
}

void TImpostosItemDocumento::SetQuantidadeVendida(double valor) {
    TImpostosValidacao& v = ExigeValidacao(FImpostosValidacao, "TImpostosItemDocumento.SetQuantidadeVendida");
    if (valor > 0)
        FQuantidadeVendida = valor;
    else
        v.AdicionaErro(QStringLiteral(
            "É obrigatório informar a Quantidade Vendida. |TImpostosItemDocumento.SetQuantidadeVendida|."));
}

double TImpostosItemDocumento::ValorVariacaoItem() const {
    // Zero means "not given", so an explicit variation of 0 is also calculated. Example: a line
    // price of 95 for 10 units at a list price of 10 gives 95 - 100 = -5.
    if (ValorVariacao != 0) return ValorVariacao;
    return ArredondaDecimais(FPrecoVenda - FPrecoUnitarioSemVariacoes * FQuantidadeVendida, 2);
}

// Removing the variation leads back to the list value. With price 95, variation -5, discount -3
// and IPI 7 the result is 95 + 5 - 3 - 7 = 90. ValorIPI is a computed field, so before the IPI is
// known the result still includes it.
double TImpostosItemDocumento::ValorMercadoriaItem() const {
    return FPrecoVenda - ValorVariacaoItem() + DescontoAcrescimoRateado - ValorIPI;
}

// ValorMonetarioRateado is not part of this sum.
double TImpostosItemDocumento::ValorBrutoItem() const {
    return FPrecoVenda + DescontoAcrescimoRateado + FreteRateado + SeguroRateado + OutrasDespesasRateadas;
}

bool TImpostosItemDocumento::TemEntrega() const {
    switch (TipoEntrega) {
    case TEnumTipoEntrega::ClienteLeva:
    case TEnumTipoEntrega::EntregaDireta:
    case TEnumTipoEntrega::RetiraDeposito:
    case TEnumTipoEntrega::Tipo9:
        return false;
    // A delivery type added to the enumeration counts as delivered unless it is listed above.
    default:
        return true;
    }
}

// Only tests; the caller applies the remainder. With price 10.00 and discount -9.99, a remainder
// of -0.01 reaches 10.00 and is accepted, while -0.02 would reach 10.01 and is refused.
bool TImpostosItemDocumento::AceitaAjuste(double valor) const {
    // compared in cents, so that a discount of exactly the value is accepted despite binary noise
    return valor >= 0 ||
           RoundABNT(std::fabs(valor + DescontoAcrescimoRateado), 2) <= RoundABNT(FPrecoVenda, 2);
}

// A result field added to the class must be reset here too, or its value from one run carries over
// into the next.
void TImpostosItemDocumento::LimpaResultados() {
    TipoTributacao = TEnumTipoTributacao::Nenhum;
    DispensaST = false;
    ModalidadeST = 0;
    CSTICMS.clear();
    BaseICMSBruta = Currency();
    BaseICMSIntegral = ValorICMSIntegral = BaseICMS = ValorICMS = 0;
    PercentualReducaoBaseICMS = PercentualReducaoICMS = 0;
    AliquotaICMS = AliquotaICMSAplicada = AliquotaDesoneracao = 0;
    ValorICMSReduzidoPorDentro = ValorICMSIntegralPorDentro = 0;
    PercentualMVA = AliquotaICMSST = PercentualReducaoBaseST = BaseICMSST = ValorICMSST = 0;
    BaseICMSSTRetido = ValorICMSSTRetido = ValorICMSEntradaItem = 0;
    PercentualReducaoEfetiva = BaseICMSEfetiva = AliquotaICMSEfetiva = ValorICMSEfetivo = Currency();
    AliquotaFCP = BaseFCP = ValorFCP = AliquotaICMSSTComFCP = 0;
    AliquotaFCPST = BaseFCPST = ValorFCPST = 0;
    ValorICMSDesonerado = Currency();
    MotivoDesoneracao = 0;
    CodigoBeneficio.clear();
    PercentualDiferimento = ValorICMSDiferido = ValorICMSOperacao = Currency();
    CreditoSimplesNacional = ValorICMSEntidadeIsenta = 0;

    AliquotaInternaUFDestino = AliquotaInterestadualDIFAL = PercentualPartilha = 0;
    BaseICMSUFDestino = ValorICMSUFDestino = ValorICMSUFOrigem = 0;
    AliquotaFCPUFDestino = BaseFCPUFDestino = ValorFCPUFDestino = 0;

    CSTIPI.clear();
    CSTPIS.clear();
    CSTCOFINS.clear();
    AliquotaIPI = BaseIPI = ValorIPI = ValorIPIFrete = 0;
    AliquotaIPIInformativo = BaseIPIInformativo = ValorIPIInformativo = 0;
    CodigoEnquadramentoIPI = 0;
    PercentualBaseIPITransferencia = Currency();
    AliquotaPIS = BasePIS = ValorPIS = AliquotaCOFINS = BaseCOFINS = ValorCOFINS = 0;
    BaseISS = ValorISS = 0;
    BaseRetencao = AliquotaPISRetencao = AliquotaCOFINSRetencao = AliquotaCSLLRetencao = 0;
    ValorPISRetido = ValorCOFINSRetido = ValorCSLLRetido = 0;

    ValorComissao = ValorComissaoSugestao = ValorDespesaVariavel = ValorDespesaFixa = 0;
    ValorLucro = PercentualLucro = ValorCSLL = ValorIR = 0;
    CFOP.clear();
    ObservacoesItem.clear();

    // PrecoUnitarioMoeda, PesoRateioFrete and AcrescimoValor are absent on purpose of the split:
    // they are import inputs and must survive.
    FOBMoeda = FreteMoeda = SeguroMoeda = CIFMoeda = Currency();
    ValorAduaneiro = ValorAduaneiroUnitario = FOBReais = Currency();
    DespesaAduaneira1Rateada = DespesaAduaneira2Rateada = Currency();
    BaseII = AliquotaII = ValorII = Currency();
    AliquotaPISImportacao = ValorPISImportacao = AliquotaCOFINSImportacao = ValorCOFINSImportacao = 0;
}

int TImpostosItemDocumentoList::Add(TImpostosItemDocumento* item) {
    // Keeping null out lets the loops over the list use each item unchecked. The list deletes what
    // it holds, so the same item must not be added twice.
    if (!item) return -1;
    FItens.emplace_back(item);
    return Count() - 1;
}

TImpostosItemDocumento* TImpostosItemDocumentoList::Item(int posicao) const {
    // Valid positions run from 0 to Count() - 1; the negative test must come before the cast to
    // size_t, which would turn -1 into a huge index.
    if (posicao < 0 || posicao >= Count())
        throw EListError(QStringLiteral("Índice de lista fora dos limites (%1)").arg(posicao));
    return FItens[size_t(posicao)].get();
}

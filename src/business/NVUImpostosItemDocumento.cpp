#include "business/NVUImpostosItemDocumento.h"

#include "business/NVUNorvelList.h"
#include "business/RoundABNT.h"

#include <cmath>

TImpostosItemDocumento::TImpostosItemDocumento(TImpostosValidacao* validacao)
    : FImpostosValidacao(validacao) {}

TImpostosItemDocumento::~TImpostosItemDocumento() = default;

void TImpostosItemDocumento::SetImpostosProdutoServico(TImpostosProdutoServico* perfil) {
    if (FImpostosProdutoServico.get() != perfil) FImpostosProdutoServico.reset(perfil);
}

bool TImpostosItemDocumento::EhProduto() const {
    return dynamic_cast<const TImpostosProduto*>(FImpostosProdutoServico.get()) != nullptr;
}

bool TImpostosItemDocumento::EhServico() const {
    return dynamic_cast<const TImpostosServico*>(FImpostosProdutoServico.get()) != nullptr;
}

void TImpostosItemDocumento::SetPrecoVenda(double valor) {
    TImpostosValidacao& v = ExigeValidacao(FImpostosValidacao, "TImpostosItemDocumento.SetPrecoVenda");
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
    if (ValorVariacao != 0) return ValorVariacao;
    return RoundABNT(FPrecoVenda - FPrecoUnitarioSemVariacoes * FQuantidadeVendida, 2);
}

double TImpostosItemDocumento::ValorMercadoriaItem() const {
    return FPrecoVenda - ValorVariacaoItem() + DescontoAcrescimoRateado - ValorIPI;
}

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
    default:
        return true;
    }
}

bool TImpostosItemDocumento::AceitaAjuste(double valor) const {
    // compared in cents, so that a discount of exactly the value is accepted despite binary noise
    return valor >= 0 ||
           RoundABNT(std::fabs(valor + DescontoAcrescimoRateado), 2) <= RoundABNT(FPrecoVenda, 2);
}

int TImpostosItemDocumentoList::Add(TImpostosItemDocumento* item) {
    if (!item) return -1;
    FItens.emplace_back(item);
    return Count() - 1;
}

TImpostosItemDocumento* TImpostosItemDocumentoList::Item(int posicao) const {
    if (posicao < 0 || posicao >= Count())
        throw EListError(QStringLiteral("Índice de lista fora dos limites (%1)").arg(posicao));
    return FItens[size_t(posicao)].get();
}

/*
 * Builds the freight lines of a document and looks up their freight by key. The lookups read what
 * each line holds at that moment, so they are meaningful once the calculation has filled the
 * lines.
 */
#include "business/NVUDadosFrete.h"

#include <memory>

TItemFrete* TDadosFrete::AdicionaItem(const QString& Chave, const QString& TipoEntrega,
                                      const QString& TipoProduto, double Quantidade,
                                      double PercentualSubsidioValorProduto,
                                      double PercentualSubsidioCustoFrete, double ValorItem, double PesoBruto,
                                      double PercentualAcrescimoFrete, double QuantidadeEntrega,
                                      double ValorIsencaoICMS) {
    auto item = std::make_unique<TItemFrete>();
    item->Chave = Chave;
    item->TipoEntrega = TipoControle != 0 ? quint8(8) : TItemFrete::ConverteTipoEntrega(TipoEntrega);
    item->TipoProduto = TItemFrete::ConverteTipoProduto(TipoProduto);
    item->Quantidade = Quantidade;
    item->PercentualSubsidioValorProduto = PercentualSubsidioValorProduto;
    item->PercentualSubsidioCustoFrete = PercentualSubsidioCustoFrete;
    item->ValorItem = ValorItem;
    item->PesoBruto = PesoBruto;
    item->PercentualAcrescimoFrete = PercentualAcrescimoFrete;
    item->QuantidadeEntrega = QuantidadeEntrega;
    item->ValorIsencaoICMS = ValorIsencaoICMS;
    // The unique_ptr frees the line if Add throws; after that it lets go, and the returned pointer
    // carries no ownership from this method.
    Itens.Add(item.get());
    return item.release();
}

// The loop runs to the end on purpose: with keys A, B, A the third line replaces the first as the
// match.
const TItemFrete* TDadosFrete::UltimoComChave(const QString& Chave) const {
    const TItemFrete* achado = nullptr;
    for (int i = 0; i < Itens.Count(); ++i)
        if (Itens.Items(i)->Chave == Chave) achado = Itens.Items(i);
    return achado;
}

double TDadosFrete::ValorFreteItem(const QString& Chave) const {
    const TItemFrete* item = UltimoComChave(Chave);
    // An unknown key and a line with zero freight both give 0, so the result cannot tell them
    // apart.
    return item ? item->ValorFrete() : 0;
}

double TDadosFrete::ValorFreteSemSubsidioItem(const QString& Chave) const {
    const TItemFrete* item = UltimoComChave(Chave);
    return item ? item->ValorFreteSemSubsidio : 0;
}

/*
 * Files stock checks under the caller's key, not the record's own, and gives null instead of
 * raising when it is unknown.
 */
#include "business/NVUValidacaoEstoque.h"

TValidacaoEstoque::TValidacaoEstoque(const QString& chave) : TNorvelObject(chave) {}

int TValidacaoEstoqueList::Adiciona(TValidacaoEstoque* registro, const QString& chave) {
    return AdicionaComChave(registro, chave);
}

TValidacaoEstoque* TValidacaoEstoqueList::Localiza(const QString& chave) const {
    if (!Existe(chave)) return nullptr;
    return ItemComo<TValidacaoEstoque>(IndiceDaChave(chave));
}

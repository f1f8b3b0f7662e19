/*
 * Classifies freight lines, keeps their net and gross shares and orders the list that owns them.
 * Codes converted from text feed the tests that decide whether a line bears freight.
 */
#include "business/NVUItemFrete.h"

#include "business/NVUNorvelList.h"
#include "foundation/NVUEnumeradores.h"
#include "foundation/NVUFuncoes.h"

quint8 TItemFrete::ConverteTipoEntrega(const QString& texto) {
    if (texto.isEmpty()) return 8;
    const char16_t c = texto.at(0).unicode();
    // "3" gives 3, while "9" or "A" gives 8. Only the first character counts, so "25" gives 2.
    return c >= u'0' && c <= u'7' ? quint8(c - u'0') : quint8(8);
}

quint8 TItemFrete::ConverteTipoProduto(const QString& texto) {
    if (texto.startsWith(QLatin1Char('1'))) return 1;
    if (texto.startsWith(QLatin1Char('2'))) return 2;
    return 0;
}

bool TItemFrete::EntregaComFrete() const {
    // The 8 given to unknown texts passes this test too, so such a line counts as delivered with
    // freight.
    return TipoEntrega >= quint8(TEnumTipoEntrega::LojaEntrega) &&
           TipoEntrega != quint8(TEnumTipoEntrega::RetiraDeposito);
}

bool TItemFrete::SuportaFrete() const {
    return TipoProduto == 0 && EntregaComFrete();
}

void TItemFrete::SetValorFrete(double valor) {
    FValorFrete = valor;
    // Setting 10 and then 7 leaves gross 10 and net 7; call ZeraFrete first to start both afresh.
    if (ValorFreteSemSubsidio == 0) ValorFreteSemSubsidio = valor;
}

void TItemFrete::ZeraFrete() {
    FValorFrete = 0;
    ValorFreteSemSubsidio = 0;
    ValorSubsidioValorProduto = 0;
    ValorSubsidioCustoFrete = 0;
}

int TItemFreteList::Add(TItemFrete* item) {
    if (!item) return -1;
    FItens.emplace_back(item);
    return Count() - 1;
}

TItemFrete* TItemFreteList::Items(int posicao) const {
    if (posicao < 0 || posicao >= Count())
        throw EListError(QStringLiteral("Índice de lista fora dos limites (%1)").arg(posicao));
    return FItens[size_t(posicao)].get();
}

void TItemFreteList::OrdenaPorChave() {
    // every key is read before anything moves
    std::vector<std::pair<int, std::unique_ptr<TItemFrete>>> chaves;
    chaves.reserve(FItens.size());
    // Converting a key may raise, and at this point FItens still owns every line in its old order.
    std::vector<int> numeros;
    numeros.reserve(FItens.size());
    for (const auto& item : FItens)
        numeros.push_back(TextoParaInteiro(item->Chave));
    for (size_t i = 0; i < FItens.size(); ++i)
        chaves.emplace_back(numeros[i], std::move(FItens[i]));
    // Compares numbers, not text: "10" comes after "9". Lines with equal keys keep their relative
    // order.
    std::stable_sort(chaves.begin(), chaves.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < chaves.size(); ++i)
        FItens[i] = std::move(chaves[i].second);
}

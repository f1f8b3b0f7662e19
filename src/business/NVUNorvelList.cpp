/*
 * Keeps objects in the order added and maps each key, whatever its case, to a position. Both ways
 * of adding end in Registra; a lookup goes from key to position to object.
 */
#include "business/NVUNorvelList.h"

TNorvelList::~TNorvelList() {
    FIndice.clear();
    FObjetos.clear();
}

int TNorvelList::Registra(TNorvelObject* objeto, const QString& chave) {
    if (!objeto) return -1;
    FObjetos.emplace_back(objeto);
    const int posicao = Count() - 1;
    // try_emplace leaves an existing key alone: adding "A" and then "a" stores objects at
    // positions 0 and 1, but the key still leads to position 0.
    FIndice.try_emplace(chave, TIndice{posicao});
    return posicao;
}

int TNorvelList::Adiciona(TNorvelObject* objeto) {
    return Registra(objeto, objeto ? objeto->GetKey() : QString());
}

int TNorvelList::AdicionaComChave(TNorvelObject* objeto, const QVariant& chave) {
    return Registra(objeto, chave.toString());
}

bool TNorvelList::Existe(const QVariant& chave) const {
    if (chave.isNull()) return false;
    return FIndice.find(chave.toString()) != FIndice.end();
}

int TNorvelList::IndiceDaChave(const QString& chave) const {
    auto it = FIndice.find(chave);
    if (it == FIndice.end()) throw EListError(QStringLiteral("Índice de lista fora dos limites (-1)"));
    return it->second.Posicao;
}

TNorvelObject* TNorvelList::Item(int posicao) const {
    if (posicao < 0 || posicao >= Count())
        throw EListError(QStringLiteral("Índice de lista fora dos limites (%1)").arg(posicao));
    return FObjetos[size_t(posicao)].get();
}

void TNorvelList::Clear() {
    FObjetos.clear();
    FIndice.clear();
    FCursor = 0;
}

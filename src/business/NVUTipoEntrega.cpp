/*
 * Files delivery types under the caller's key and finds them by it, asking Existe first because
 * IndiceDaChave raises on an unknown key.
 */
#include "business/NVUTipoEntrega.h"

TTipoEntrega::TTipoEntrega(const QString& chave) : TNorvelObject(chave) {}

quint8 TTipoEntrega::ConverteEntregaFilial(int valor) {
    return valor >= 0 && valor <= 2 ? quint8(valor) : quint8(0);
}

int TTipoEntregaList::Adiciona(TTipoEntrega* registro, const QString& chave) {
    return AdicionaComChave(registro, chave);
}

TTipoEntrega* TTipoEntregaList::Localiza(const QString& chave) const {
    if (!Existe(chave)) return nullptr;
    return ItemComo<TTipoEntrega>(IndiceDaChave(chave));
}

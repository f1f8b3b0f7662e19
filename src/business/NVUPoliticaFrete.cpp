/*
 * Turns the first letter of a charging code into a policy type; case matters, so "e" gives
 * tpfValorVenda.
 */
#include "business/NVUPoliticaFrete.h"

TTipoPoliticaFrete TPoliticaFrete::ConverteTipoPolitica(const QString& letra) {
    if (letra.isEmpty()) return tpfValorVenda;
    switch (letra.at(0).unicode()) {
    case 'E':
        return tpfValorPorEntrega;
    case 'P':
        return tpfValorPorPeso;
    case 'Q':
        return tpfValorPorQuantidade;
    case 'R':
        return tpfValorPorRegiao;
    default:
        return tpfValorVenda;
    }
}

/*
 * Keeps the one shared hook set, its functions empty until assigned.
 */
#include "partners/NVUPedidoParceiro.h"

TLigacaoPedido& LigacaoPedido() {
    static TLigacaoPedido l;
    return l;
}

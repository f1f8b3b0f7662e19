/*
 * Keeps the single TBuscasPedido shared by the process, built on first use.
 */
#include "lookups/NVUBuscasPedido.h"

TBuscasPedido& BuscasPedido() {
    static TBuscasPedido buscas;
    return buscas;
}

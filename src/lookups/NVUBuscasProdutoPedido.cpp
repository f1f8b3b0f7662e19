/*
 * Keeps the process-wide search slots, which stay empty until installed.
 */
#include "lookups/NVUBuscasProdutoPedido.h"

TBuscasProdutoPedido& BuscasProdutoPedido() {
    static TBuscasProdutoPedido buscas;
    return buscas;
}

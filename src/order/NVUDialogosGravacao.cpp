/*
 * Every caller gets the same set, built on the first call.
 */
#include "order/NVUDialogosGravacao.h"

TDialogosGravacao& DialogosGravacao() {
    static TDialogosGravacao d;
    return d;
}

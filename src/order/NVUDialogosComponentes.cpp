/*
 * Keeps one shared set of dialogs, created empty on first use.
 */
#include "order/NVUDialogosComponentes.h"

TDialogosComponentes& DialogosComponentes() {
    static TDialogosComponentes d;
    return d;
}

/*
 * The one set of dialogs, shared by all callers.
 */
#include "order/NVUDialogosPeriferia.h"

TDialogosPeriferia& DialogosPeriferia() {
    static TDialogosPeriferia d;
    return d;
}

/*
 * Hands out one set of dialogs, empty until something is installed.
 */
#include "order/NVUDialogosLucratividade.h"

TDialogosLucratividade& DialogosLucratividade() {
    static TDialogosLucratividade d;
    return d;
}

/*
 * Raises two glibc malloc thresholds, once per process; without glibc it does nothing.
 */
#include "platform/Memoria.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void GuardaMemoriaLiberada() {
#ifdef __GLIBC__
    static const bool feito = [] {
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 256 << 20);
        return true;
    }();
    (void)feito;
#endif
}

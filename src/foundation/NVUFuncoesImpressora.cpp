/*
 * Passes the default-printer question to the platform's global function; the leading :: avoids
 * recursion.
 */
#include "foundation/NVUFuncoesImpressora.h"
#include "platform/Impressoras.h"

bool TFuncoesImpressora::ExisteImpressoraPadrao() {
    return ::ExisteImpressoraPadrao();
}

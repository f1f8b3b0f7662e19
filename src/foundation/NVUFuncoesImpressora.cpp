#include "foundation/NVUFuncoesImpressora.h"

#include <QPrinterInfo>

bool TFuncoesImpressora::ExisteImpressoraPadrao() {
    QPrinterInfo p = QPrinterInfo::defaultPrinter();
    return !p.isNull() && !p.printerName().isEmpty();
}

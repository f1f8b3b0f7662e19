#pragma once
// Printer questions the screens ask before printing.

class TFuncoesImpressora {
  public:
    TFuncoesImpressora() = delete;
    // True when the system has a usable default printer.
    static bool ExisteImpressoraPadrao();
};

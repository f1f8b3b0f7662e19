#pragma once
// "Imprime Gráficos de Linhas": the product history's charts printed as lines (see NVIHIPRB).

#include "lookups/NVIHIPRB.h"

class TFrmimpLin : public TFrmimpGraficos {
  public:
    TFrmimpLin(TDmhispro& Dm, const QString& Referencia);
    TReport* Quickcharlin;
};

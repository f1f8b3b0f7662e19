#pragma once
// "Comprovante de Entrega Futura": the report form with the report "rpEntregaFutura" (a group
// per customer with the DAV's delivery address, a line per item handled with the quantity
// released and its value) and its designer "dsEntregaFutura". Without a template file of the
// report folder it prints with the layout shipped with NVORDER (reports/ENTFUT/ENTFUT.RTM).

#include "platform/ReportPreview.h"

class TDataSet;

class TfrmReportEntregaFutura : public TReportForm {
  public:
    // Notas: the future-delivery result as the screen shows it (its marked rows).
    explicit TfrmReportEntregaFutura(TDataSet* Notas);
    TReport* rpEntregaFutura;
    TReportDesigner* dsEntregaFutura;
};

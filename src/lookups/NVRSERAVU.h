#pragma once
// The payment slip of a stand-alone additional service: the report form with the report
// "rpSERAVU" (the slip over the service row, template "ServicosAvulsos") and its designer
// "dsSERAVU". Without a template file of the report folder the slip prints with the layout
// shipped with NVORDER (reports/SERVICOAVULSO/ServicosAvulsos.RTM).

#include "platform/ReportPreview.h"

class TDataSet;

class TfrmRelatorioSERAVU : public TReportForm {
  public:
    // Servico: the service row (TdmSERAVU::qr_ServicoAdicional).
    explicit TfrmRelatorioSERAVU(TDataSet* Servico);
    TReport* rpSERAVU;
    TReportDesigner* dsSERAVU;
};

// The layout shipped with NVORDER.
QString ModeloServicosAvulsos();

#pragma once
// The pending-separation report: the report form with the report "rp_impsep" (the pending
// rows grouped by document) and its designer "ds_impsep". Without a template file of the report
// folder it prints with the layout shipped with NVORDER (reports/IMPSEP/IMPSEP.RTM).

#include "platform/ReportPreview.h"

class TDataSet;

class TfrmRIMPSEP : public TReportForm {
  public:
    // Linhas: the pending rows (TdmIMPSEP::qr_ivo).
    explicit TfrmRIMPSEP(TDataSet* Linhas);
    TReport* rp_impsep;
    TReportDesigner* ds_impsep;
};

#pragma once
// The partner's registration record: the report form with the report "rpHisParCadastros" over
// the record's data (one row per address) and its designer "dsHisParCadastros". Without a
// template chosen from the report folder it prints the layout "Padrão" shipped with NVORDER
// (reports/HiParCad/Padrao.RTM).

#include "platform/ReportPreview.h"

class TDataSet;

class TfrmRelatorioFichaCadastral : public TReportForm {
  public:
    // Dados: the rows of the record (TdmFichaCadastral::DimHistorico).
    explicit TfrmRelatorioFichaCadastral(TDataSet* Dados);
    TReport* rpHisParCadastros;
    TReportDesigner* dsHisParCadastros;
};

// The layout "Padrão" shipped with NVORDER.
QString ModeloFichaCadastral();

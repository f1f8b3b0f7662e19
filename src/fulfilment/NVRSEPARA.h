#pragma once
// "Relatório de Separação de Mercadorias": the report "rpSeparacao" of the rows of a saved
// separation (plItemVolume) with its designer "dsSeparacao". Without a template of the report
// folder it prints with the layout shipped with NVORDER (reports/SEPARACAO/SEPARACAO.RTM).

#include "platform/ReportPreview.h"

class TDataSet;

class TfrmReportSeparacao : public TReportForm {
  public:
    explicit TfrmReportSeparacao(TDataSet* Linhas);
    TReport* rpSeparacao;
    TReportDesigner* dsSeparacao;
};

#pragma once
// "Impressão Gráfica": the graphic DAV of the movement history, the report "rpGraficoDAV" (A4) and
// its designer "dsGraficoDAV". Its data pipelines are bound by name to the data sets of the
// history's data module (a pipeline whose data source the module lacks stays empty). Without a
// template file it prints with the DAV layout shipped with NVORDER (reports/ORCAMENT/DAV.RTM).

#include "platform/ReportPreview.h"

class TdmHistoricoOrcamento;

class TfrmImpMovDav : public TReportForm {
  public:
    explicit TfrmImpMovDav(TdmHistoricoOrcamento& Dm);
    TReport* rpGraficoDAV;
    TReportDesigner* dsGraficoDAV;

    // Points every pipeline to the module's data set of its data source's name.
    void LigaPipelines(TdmHistoricoOrcamento& Dm);
};

// The discount or surcharge of the DAV's header as the print shows them: the value is VLRDES on
// the side of its sign, the percentage ((VLRTOT / TOTITE) - 1) x 100; the other side is 0.
struct TDescontoDAV {
    double Desconto = 0, PercDesconto = 0, Acrescimo = 0, PercAcrescimo = 0;
};
TDescontoDAV DescontoDAV(double VlrDes, double VlrTot, double TotIte);

#pragma once
// The print of the tinting order: the report form with "rpOrdemTingimento" (designer
// "dsOrdemTingimento") over the data pipeline "plItemXItemTinta". The layout is shipped with
// NVORDER (reports/ORCAMENT/OrdemTingimento.RTM).

#include "order/nvdordemtingimento.h"
#include "platform/ReportPreview.h"

class TfrmImpressaoOrdemTingimento : public TReportForm {
  public:
    explicit TfrmImpressaoOrdemTingimento(TCustomConnection* Db);
    TReport* rpOrdemTingimento;
    TReportDesigner* dsOrdemTingimento;
    TdmImpressaoOrdemTingimento dm;

    void AbreOrdemTingimento(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
        dm.AbreOrdemTingimento(CODFIL, TIPPED, NUMPED);
    }
};

// The tinting order of a stored document in the report preview.
void ImprimeOrdemTingimento(TCustomConnection* Db, const QString& CODFIL, const QString& TIPPED,
                            const QString& NUMPED);

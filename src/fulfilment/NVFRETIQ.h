#pragma once
// The product label report: the report "rpEtiquetasProd" over the print rows (plEtiquetasProd)
// and the characteristics of their products, grades, partners and addresses, with its designer
// "dsgEtiquetasProd". Layout "0" is the built-in label; another layout is its template file.

#include "fulfilment/NVDETQPR.h"
#include "platform/ReportPreview.h"

class TfrmEtiquetasProdutos : public TReportForm {
  public:
    // Raises EReportError when the layout's template cannot be read.
    TfrmEtiquetasProdutos(TdmEtiquetasProd& Dm, const TFormatoEtiqueta& Formato);
    TReport* rpEtiquetasProd;
    TReportDesigner* dsgEtiquetasProd;
};

#pragma once
// The print of a sales document on an ordinary printer ("Impressão Gráfica"): the report form
// with the DAV ("rpGraficoDAV", designer "dsGraficoDAV"), the quote ("rpGrafico", designer
// "dsGrafico") and the pre-sale ("rpPreVenda"), their data sets (the order data module's and
// the print table of the lines) and computed values. Each layout is shipped with NVORDER
// (reports/ORCAMENT/DAV.RTM, Orcamento.RTM, PreVenda.RTM); a template chosen in the save menu
// replaces it.

#include "order/NVUDialogosGravacao.h"
#include "platform/Query.h"
#include "platform/ReportPreview.h"

class TfrmImpGra : public TReportForm {
  public:
    explicit TfrmImpGra(const TImpressaoPedido& Impressao);
    TReport* rpGraficoDAV;
    TReportDesigner* dsGraficoDAV;
    TReport* rpGrafico;
    TReportDesigner* dsGrafico;
    TReport* rpPreVenda;

    // The report of the kind asked for.
    TReport* Relatorio(TImpressaoPedido::TRelatorio Tipo) const;

  private:
    void Registra(TReport* r);
    TImpressaoPedido imp_;
    TVirtualTable idfcfg_, vazio_;
};

// A layout shipped with NVORDER ("DAV.RTM", "Orcamento.RTM", "PreVenda.RTM").
QString ModeloPedido(const QString& Arquivo);

// Prints the document as the save or the print-only path asked: the preview, the preview set up
// for e-mail or for the layout's editing, or straight to the printers of the user's preference.
void ImprimePedido(const TImpressaoPedido& Impressao);
// Writes the document's layout to a PDF file (no window).
void ImprimePedidoPdf(const TImpressaoPedido& Impressao, const QString& Arquivo);

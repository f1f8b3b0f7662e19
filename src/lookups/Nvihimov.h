#pragma once
// "Impressão Histórico de Movimentação de Produtos": the print of the stock movement inquiry,
// A4 portrait, its heading with the company, the period, the branch and the grade item, one line
// per movement with its balances, and the page number and version at the foot.

#include "lookups/NvUhimov.h"
#include "platform/ReportPreview.h"

class TrelHisMov : public TReportForm {
  public:
    explicit TrelHisMov(THistoricoMovimento& Historico);
    TReport* QuickRep1;
    // The report's template, as text.
    static QString Modelo();

  private:
    THistoricoMovimento& historico_;
    QString empresa_;
};

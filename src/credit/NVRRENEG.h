#pragma once
// The renegotiation's print ("rpRenegocia"): the customer, the plan and its conditions, the sales
// chosen, the instalments renegotiated, the customer's open items and the new instalments.

#include "credit/NVURenegociacao.h"
#include "platform/Query.h"
#include "platform/ReportEngine.h"
#include "platform/ReportPreview.h"

class Tdmrenegocia;

class TfrmReportRenegocia : public TReportForm {
  public:
    TfrmReportRenegocia(Tdmrenegocia* Dm, const TPlanoRenegociacao& Plano, const QString& Cliente);
    TReport* rpRenegocia;
    TReportDesigner* dsRenegocia;

  private:
    TVirtualTable cabecalho_, vendas_;
};

#pragma once
// The partner history's report forms: TfrmReportBuilderShared holds the sales, sales with items,
// purchases, events, financial summary and debts reports over the history's data module, each
// with its designer; TfrmGraficoHiparFin the chart of the monthly sales and purchases. Without a
// template chosen from the report folder each prints its layout "Padrão" shipped with NVORDER
// (reports/HiParVen, HiParVenIte, HiParCom, HiParEve, HiParRes, HiParDiv, HiParGra).

#include "platform/ReportPreview.h"

class TdmHistParc;

// The footer's texts of every report: who printed it, at which branch, and the version.
struct TRodapeHistorico {
    QString Usuario, Filial, Versao;
};

class TfrmReportBuilderShared : public TReportForm {
  public:
    TfrmReportBuilderShared(TdmHistParc& Dm, const TRodapeHistorico& Rodape);
    TReport *rpHisParVenda, *rpHisParVendaItens, *rpHisParCompra, *rpHistParEventos, *rpResumoFinanceiro,
        *rpDivida;
};

class TfrmGraficoHiparFin : public TReportForm {
  public:
    TfrmGraficoHiparFin(TdmHistParc& Dm, const TRodapeHistorico& Rodape);
    TReport* rpGrafico;
};

// The layout "Padrão" of a sub-folder of the shipped reports ("HiParVen").
QString ModeloHistorico(const QString& Pasta);

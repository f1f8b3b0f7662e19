#pragma once
// The print of the product history's charts: A4 portrait, a heading with the reference, the date
// and time, the description, product details, division and subdivision, then three charts with
// the periods' titles: "Valores:" (sales and purchases), "Quantidades:" (the same in quantities)
// and "Giro:" (the stock turnover). "Imprime Gráficos de Barras" draws bars; its sibling
// "Imprime Gráficos de Linhas" (NVIHIPRL) draws lines.

#include "lookups/NVDHIPRO.h"
#include "platform/ReportPreview.h"

class TFrmimpGraficos : public TReportForm {
  public:
    // The report over the screen's chart and turnover queries and its product row.
    TFrmimpGraficos(const QString& Nome, const QString& Titulo, const QString& Relatorio, bool Linhas,
                    TDmhispro& Dm, const QString& Referencia);
    TReport* Relatorio;
    QString Caption;
    // The report's template, as text.
    static QString Modelo(const QString& Titulo, bool Linhas);
};

class TFrmimpBar : public TFrmimpGraficos {
  public:
    TFrmimpBar(TDmhispro& Dm, const QString& Referencia);
    TReport* QuickcharBar;
};

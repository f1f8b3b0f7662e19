/*
 * Converts a report chart into the structures PintaGrafico takes and has it painted in the target.
 * The size is first worked out in screen pixels, and a target under one pixel either way draws
 * nothing. The chart type decides how the series are grouped; bar and line charts also get a value
 * range computed here.
 */
#include "platform/ReportChart.h"
#include "platform/Graficos.h"

#include <algorithm>

void PaintReportChart(QPainter& p, const TReportChartData& c, const QRectF& target, double unitsPerPixel) {
    const QSizeF px(target.width() / unitsPerPixel, target.height() / unitsPerPixel);
    if (px.width() < 1 || px.height() < 1) return;
    auto conjunto = [](const TReportChartData::Series& s) {
        TGraficoConjunto r;
        r.Titulo = s.Title;
        r.Valores = s.Values;
        r.Cor = s.Color;
        return r;
    };
    TAparenciaGrafico a;
    a.Titulo = c.Title;
    a.NumerosBrasileiros = true; // "1.500,0" on the axes
    a.Compacto = true;
    TGraficoDados d;
    d.Legenda = c.Legend;
    d.Categorias = c.Categories;
    // A pie takes the first series only, and its slices are labelled when there is no legend to
    // name them.
    if (c.Type == TReportChartType::Pie) {
        TGraficoSerie pie;
        pie.Tipo = TTipoSerieGrafico::Pizza;
        pie.RotulosFatias = !c.Legend;
        if (!c.SeriesList.empty()) pie.Conjuntos.push_back(conjunto(c.SeriesList.front()));
        d.Series.push_back(std::move(pie));
    } else {
        // Starting at 0 keeps zero inside the range. Values 20 and 80 give 0 to 84, -50 alone
        // gives -50 to 0, and no values or all zeros give 0 to 1, so the range is not empty.
        double lo = 0, hi = 0;
        for (const auto& s : c.SeriesList)
            for (double v : s.Values)
                lo = std::min(lo, v), hi = std::max(hi, v);
        if (c.Type == TReportChartType::Bar) {
            TGraficoSerie bars;
            for (const auto& s : c.SeriesList)
                bars.Conjuntos.push_back(conjunto(s));
            d.Series.push_back(std::move(bars));
        } else {
            for (const auto& s : c.SeriesList) {
                TGraficoSerie line;
                line.Tipo = TTipoSerieGrafico::Linha;
                line.Nome = s.Title;
                line.Conjuntos.push_back(conjunto(s));
                d.Series.push_back(std::move(line));
            }
        }
        d.Faixa = std::make_pair(lo, hi > lo ? hi * 1.05 : lo + 1);
    }
    PintaGrafico(p, a, d, target, px);
}

#pragma once
// Charts inside report bands, drawn with Qt Charts onto the page's painter.

#include "platform/ReportEngine.h"

class QPainter;

// Draws the chart into `target` (painter units); `unitsPerPixel` is the size of a screen pixel
// in painter units, so fonts and lines look as they do on screen.
void PaintReportChart(QPainter& p, const TReportChartData& chart, const QRectF& target, double unitsPerPixel);

#include "platform/ReportChart.h"

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLocale>
#include <QPainter>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QValueAxis>

void PaintReportChart(QPainter& p, const TReportChartData& c, const QRectF& target, double unitsPerPixel) {
    const QSizeF px(target.width() / unitsPerPixel, target.height() / unitsPerPixel);
    if (px.width() < 1 || px.height() < 1) return;
    QGraphicsScene scene;
    auto* chart = new QChart;
    scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setGeometry(QRectF(QPointF(0, 0), px));
    chart->setTitle(c.Title);
    chart->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); // "1.500,0" on the axes
    chart->setLocalizeNumbers(true);
    chart->legend()->setVisible(c.Legend);

    if (c.Type == TReportChartType::Pie) {
        auto* pie = new QPieSeries;
        if (!c.SeriesList.empty()) {
            const auto& s = c.SeriesList.front();
            for (int i = 0; i < int(s.Values.size()); ++i) {
                QPieSlice* slice = pie->append(
                    i < c.Categories.size() ? c.Categories[i] : QString::number(i + 1), s.Values[i]);
                slice->setLabelVisible(!c.Legend);
            }
        }
        chart->addSeries(pie);
    } else {
        auto* axisX = new QBarCategoryAxis;
        axisX->append(c.Categories);
        auto* axisY = new QValueAxis;
        chart->addAxis(axisX, Qt::AlignBottom);
        chart->addAxis(axisY, Qt::AlignLeft);
        double lo = 0, hi = 0;
        for (const auto& s : c.SeriesList)
            for (double v : s.Values)
                lo = std::min(lo, v), hi = std::max(hi, v);
        if (c.Type == TReportChartType::Bar) {
            auto* bars = new QBarSeries;
            for (const auto& s : c.SeriesList) {
                auto* set = new QBarSet(s.Title);
                for (double v : s.Values)
                    set->append(v);
                if (s.Color.isValid()) set->setColor(s.Color);
                bars->append(set);
            }
            chart->addSeries(bars);
            bars->attachAxis(axisX);
            bars->attachAxis(axisY);
        } else {
            for (const auto& s : c.SeriesList) {
                auto* line = new QLineSeries;
                line->setName(s.Title);
                for (int i = 0; i < int(s.Values.size()); ++i)
                    line->append(i, s.Values[i]);
                if (s.Color.isValid()) line->setColor(s.Color);
                chart->addSeries(line);
                line->attachAxis(axisX);
                line->attachAxis(axisY);
            }
        }
        axisY->setRange(lo, hi > lo ? hi * 1.05 : lo + 1);
        axisY->applyNiceNumbers();
    }
    scene.setSceneRect(QRectF(QPointF(0, 0), px));
    // the chart lays out its axes and titles on posted layout requests: run them now
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (chart->layout()) chart->layout()->activate();
    scene.render(&p, target, QRectF(QPointF(0, 0), px));
}

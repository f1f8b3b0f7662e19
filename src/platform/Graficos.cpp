// Charts over Qt Charts (platform/Graficos.h).

#include "platform/Graficos.h"

#include <QCoreApplication>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLocale>
#include <QPainter>
#include <QtCharts/QBarCategoryAxis>
#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QLineSeries>
#include <QtCharts/QPieSeries>
#include <QtCharts/QStackedBarSeries>
#include <QtCharts/QValueAxis>

namespace {

// Sets the lasting look, before any data is drawn. What is left unset keeps the theme's value, and
// a title in the data later replaces the one set here.
void Aplica(QChart& c, const TAparenciaGrafico& a) {
    c.setAnimationOptions(QChart::NoAnimation);
    if (a.Compacto) {
        c.setBackgroundRoundness(0);
        c.setMargins(QMargins(2, 2, 2, 2));
    }
    if (!a.Titulo.isEmpty()) c.setTitle(a.Titulo);
    if (a.FonteTitulo) c.setTitleFont(*a.FonteTitulo);
    if (a.CorTitulo.style() != Qt::NoBrush) c.setTitleBrush(a.CorTitulo);
    if (a.AlinhamentoLegenda) c.legend()->setAlignment(*a.AlinhamentoLegenda);
    if (a.NumerosBrasileiros) {
        c.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        c.setLocalizeNumbers(true);
    }
}

// The new set has no owner until it is appended to a bar series, which then deletes it.
QBarSet* Conjunto(const TGraficoConjunto& d) {
    auto* b = new QBarSet(d.Titulo);
    if (d.Pincel.style() != Qt::NoBrush) b->setBrush(d.Pincel);
    // The colour goes after the brush because it changes only the brush's colour and keeps its
    // pattern; in the other order the brush would replace the colour.
    if (d.Cor.isValid()) b->setColor(d.Cor);
    if (d.Borda.isValid()) b->setBorderColor(d.Borda);
    for (double v : d.Valores)
        b->append(v);
    return b;
}

void Desenha(QChart& c, const TGraficoDados& d) {
    // The chart deletes its series here, before the axes they are attached to go.
    c.removeAllSeries();
    // removeAxis gives the ownership back to the caller, so each axis must be deleted here or
    // every redraw would leak two.
    for (QAbstractAxis* eixo : c.axes())
        c.removeAxis(eixo), delete eixo;
    if (d.Titulo) c.setTitle(*d.Titulo);
    if (d.Legenda) c.legend()->setVisible(*d.Legenda);
    // The first series alone decides: when it is a pie, only its first set is drawn and any
    // further series are ignored.
    const bool pizza = !d.Series.empty() && d.Series.front().Tipo == TTipoSerieGrafico::Pizza;
    if (pizza) {
        const TGraficoSerie& s = d.Series.front();
        auto* p = new QPieSeries;
        if (!s.Conjuntos.empty()) {
            const std::vector<double>& v = s.Conjuntos.front().Valores;
            for (int i = 0; i < int(v.size()); ++i) {
                // Slices beyond the categories are named by their position from 1: three values
                // with the single category "A" give "A", "2" and "3".
                QPieSlice* fatia = p->append(
                    i < d.Categorias.size() ? d.Categorias[i] : QString::number(i + 1), v[size_t(i)]);
                fatia->setLabelVisible(s.RotulosFatias);
            }
        }
        c.addSeries(p);
        return;
    }
    // Leaves after the old series and axes are gone and the title and legend updated, so a chart
    // without data shows nothing stale.
    if (d.SemEixos) return;
    auto* eixoX = new QBarCategoryAxis;
    eixoX->append(d.Categorias);
    if (d.AnguloCategorias != 0) eixoX->setLabelsAngle(d.AnguloCategorias);
    auto* eixoY = new QValueAxis;
    if (!d.FormatoValores.isEmpty()) eixoY->setLabelFormat(d.FormatoValores);
    c.addAxis(eixoX, Qt::AlignBottom);
    c.addAxis(eixoY, Qt::AlignLeft);
    for (const TGraficoSerie& s : d.Series) {
        QAbstractSeries* serie = nullptr;
        if (s.Tipo == TTipoSerieGrafico::Linha) {
            auto* l = new QLineSeries;
            l->setName(s.Nome);
            if (!s.Conjuntos.empty()) {
                const TGraficoConjunto& p = s.Conjuntos.front();
                if (p.Cor.isValid()) l->setColor(p.Cor);
                // A category axis centres category i on the value i, so a point at x = i falls in
                // the middle of that category's bars.
                for (int i = 0; i < int(p.Valores.size()); ++i)
                    l->append(i, p.Valores[size_t(i)]);
            }
            serie = l;
        } else {
            QAbstractBarSeries* b = s.Tipo == TTipoSerieGrafico::BarrasEmpilhadas
                                        ? static_cast<QAbstractBarSeries*>(new QStackedBarSeries)
                                        : new QBarSeries;
            if (!s.Nome.isEmpty()) b->setName(s.Nome);
            if (s.LarguraBarra > 0) b->setBarWidth(s.LarguraBarra);
            for (const TGraficoConjunto& p : s.Conjuntos)
                b->append(Conjunto(p));
            serie = b;
        }
        c.addSeries(serie);
        // The series and both axes must already belong to the chart, or attaching fails and the
        // series is not scaled by them.
        serie->attachAxis(eixoX);
        serie->attachAxis(eixoY);
        if (!s.Visivel) serie->setVisible(false);
    }
    // The range must be set before the nice numbers, which start from it and widen it to round
    // limits: 0 to 97 becomes 0 to 100. With a step, the range stays as given.
    if (d.Faixa) eixoY->setRange(d.Faixa->first, d.Faixa->second);
    if (d.Passo > 0) {
        eixoY->setTickType(QValueAxis::TicksDynamic);
        eixoY->setTickAnchor(0);
        eixoY->setTickInterval(d.Passo);
    } else {
        eixoY->applyNiceNumbers();
    }
}

} // namespace

// The view owns the chart, but has no parent itself: the caller must place it in a layout or
// delete it.
QChartView* NovoGrafico(const QString& Nome, const TAparenciaGrafico& Aparencia) {
    auto* chart = new QChart;
    Aplica(*chart, Aparencia);
    auto* v = new QChartView(chart);
    v->setObjectName(Nome);
    v->setRenderHint(QPainter::Antialiasing);
    return v;
}

// The conversion needs the full QChartView type, which callers that include only the header do not
// have.
QWidget* WidgetGrafico(QChartView* Grafico) {
    return Grafico;
}

void DesenhaGrafico(QChartView* Grafico, const TGraficoDados& Dados) {
    Desenha(*Grafico->chart(), Dados);
}

// Draws on a temporary scene, which owns the chart and frees it on return. Pixels sets the size in
// which fonts and margins are laid out, and rendering scales that to Alvo keeping the proportions,
// so a different shape leaves part of Alvo unpainted.
void PintaGrafico(QPainter& Pintor, const TAparenciaGrafico& Aparencia, const TGraficoDados& Dados,
                  const QRectF& Alvo, const QSizeF& Pixels) {
    QGraphicsScene cena;
    auto* chart = new QChart;
    cena.addItem(chart);
    Aplica(*chart, Aparencia);
    chart->setGeometry(QRectF(QPointF(0, 0), Pixels));
    Desenha(*chart, Dados);
    cena.setSceneRect(QRectF(QPointF(0, 0), Pixels));
    // the chart lays out its axes and titles on posted layout requests: run them now
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (chart->layout()) chart->layout()->activate();
    cena.render(&Pintor, Alvo, QRectF(QPointF(0, 0), Pixels));
}

#pragma once
// Charts of the screens and reports, drawn by Qt Charts. A screen keeps its charts as QChartView
// pointers (the tests read their series); it makes and fills them here, and never calls Qt Charts
// itself.

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QChartView;
class QPainter;
class QWidget;

// A bar set of a bar series, or the points of a line (one per category), or a pie's slices.
struct TGraficoConjunto {
    QString Titulo;
    std::vector<double> Valores;
    QColor Cor;                  // invalid: the theme's
    QColor Borda;                // invalid: the theme's
    QBrush Pincel = Qt::NoBrush; // a bar's fill; none: the colour's
};

enum class TTipoSerieGrafico { Barras, BarrasEmpilhadas, Linha, Pizza };

struct TGraficoSerie {
    TTipoSerieGrafico Tipo = TTipoSerieGrafico::Barras;
    QString Nome;
    bool Visivel = true;
    double LarguraBarra = 0;                 // more than 0: the bars' width (a share of the category)
    bool RotulosFatias = false;              // a pie's slices show their labels
    std::vector<TGraficoConjunto> Conjuntos; // a line or a pie: one
};

// What a chart shows: its series over a category axis and a value axis (a pie has no axes).
struct TGraficoDados {
    std::optional<QString> Titulo; // none: kept
    std::optional<bool> Legenda;   // none: kept
    bool SemEixos = false;         // nothing to show: the chart is left empty, without axes
    QStringList Categorias;
    int AnguloCategorias = 0;
    QString FormatoValores;                         // the value axis's label format; empty: its own
    std::optional<std::pair<double, double>> Faixa; // the value axis's range, before its ticks
    double Passo = 0;                  // more than 0: a tick every Passo from 0; else nice numbers
    std::vector<TGraficoSerie> Series; // in drawing order
};

// How a chart looks, set once.
struct TAparenciaGrafico {
    QString Titulo;
    std::optional<QFont> FonteTitulo;
    QBrush CorTitulo = Qt::NoBrush; // none: the theme's
    std::optional<Qt::Alignment> AlinhamentoLegenda;
    bool NumerosBrasileiros = false; // "1.500,0" on the axes
    bool Compacto = false;           // square corners and thin margins (reports)
};

// A chart view (antialiased, no animations), named, with nothing drawn yet.
QChartView* NovoGrafico(const QString& Nome, const TAparenciaGrafico& Aparencia);
// The view as a widget (for layouts and stacks).
QWidget* WidgetGrafico(QChartView* Grafico);
// Replaces the chart's series and axes with these.
void DesenhaGrafico(QChartView* Grafico, const TGraficoDados& Dados);
// Draws a chart of this size in pixels into Alvo (painter units).
void PintaGrafico(QPainter& Pintor, const TAparenciaGrafico& Aparencia, const TGraficoDados& Dados,
                  const QRectF& Alvo, const QSizeF& Pixels);

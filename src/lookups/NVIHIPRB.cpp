/*
 * Builds the printable report of the product history's charts from a JSON template and the queries
 * of the history data module. Modelo fills in the title and the chart type; the TFrmimpGraficos
 * constructor loads that text, then registers the data sets and calculated texts under the names
 * the template uses. TFrmimpBar only chooses the names and the bar form. The data module has to
 * outlive the form, because the report works on its data sets and does not own them.
 */
#include "lookups/NVIHIPRB.h"

#include <QDateTime>

namespace {

// The product's division or subdivision name, trimmed, with ":".
QString NomeClasse(TDataSet& Produto, const char* Campo) {
    // Without a product row the label is a lone colon, and no field of a closed or empty data set
    // is read.
    if (!Produto.Active() || Produto.IsEmpty()) return QStringLiteral(":");
    // A field the query does not bring counts as an empty name. A NOMDIV of "Grupo  " gives
    // "Grupo:".
    TField* f = Produto.FindField(QLatin1String(Campo));
    return (f ? f->AsString().trimmed() : QString()) + QLatin1Char(':');
}

} // namespace

QString TFrmimpGraficos::Modelo(const QString& Titulo, bool Linhas) {
    // The title band fits one page exactly: the charts end at 5+76, 88+76 and 171+75 = 246, the
    // band's height, and with the 30 of the header that makes 276 of the 277 an A4 page leaves
    // between margins of 10. A taller chart means moving what lies below it and finding the room
    // elsewhere.
    QString t = QStringLiteral(R"({
  "report": "%TITULO%",
  "page": { "size": "A4", "orientation": "portrait", "margins": 10 },
  "font": { "family": "DejaVu Sans", "size": 9 },
  "pageHeader": { "height": 30, "elements": [
    { "type": "text", "text": "Referência:", "width": 22, "font": { "bold": true } },
    { "type": "calc", "calc": "Referencia", "x": 22, "width": 80 },
    { "type": "text", "text": "Data:", "x": 130, "width": 12, "font": { "bold": true } },
    { "type": "system", "text": "{date} {time}", "x": 142, "width": 48, "align": "right" },
    { "type": "text", "text": "Descrição:", "y": 6, "width": 22, "font": { "bold": true } },
    { "type": "field", "dataSet": "Produto", "field": "DESMAT", "x": 22, "y": 6, "width": 168 },
    { "type": "text", "text": "Especificação:", "y": 12, "width": 22, "font": { "bold": true } },
    { "type": "field", "dataSet": "Produto", "field": "ESPMAT", "x": 22, "y": 12, "width": 168 },
    { "type": "calc", "calc": "Divisao", "y": 18, "width": 22, "font": { "bold": true } },
    { "type": "field", "dataSet": "Produto", "field": "ITEDIV", "x": 22, "y": 18, "width": 60 },
    { "type": "calc", "calc": "Subdivisao", "x": 90, "y": 18, "width": 22, "font": { "bold": true } },
    { "type": "field", "dataSet": "Produto", "field": "ITESUB", "x": 112, "y": 18, "width": 78 },
    { "type": "line", "y": 25, "width": 190 } ] },
  "title": { "height": 246, "elements": [
    { "type": "text", "text": "Valores:", "width": 190, "font": { "bold": true } },
    { "type": "chart", "dataSet": "Grafico", "chartType": "%TIPO%", "categoryField": "TITULO",
      "y": 5, "width": 190, "height": 76,
      "series": [ { "field": "VLRVEN", "title": "Vendas", "color": "blue" },
                  { "field": "VLRCOM", "title": "Compras", "color": "red" } ] },
    { "type": "text", "text": "Quantidades:", "y": 83, "width": 190, "font": { "bold": true } },
    { "type": "chart", "dataSet": "Grafico", "chartType": "%TIPO%", "categoryField": "TITULO",
      "y": 88, "width": 190, "height": 76,
      "series": [ { "field": "QTDVEN", "title": "Vendas", "color": "blue" },
                  { "field": "QTDCOM", "title": "Compras", "color": "red" } ] },
    { "type": "text", "text": "Giro:", "y": 166, "width": 190, "font": { "bold": true } },
    { "type": "chart", "dataSet": "Giro", "chartType": "%TIPO%", "categoryField": "TITULO",
      "y": 171, "width": 190, "height": 75,
      "series": [ { "field": "VLRGIR", "title": "Giro de Estoque" } ] } ] }
})");
    // The title goes into the JSON as it is, so it must hold no quotes or backslashes. The chart
    // type is replaced in all three charts at once.
    return t.replace(QStringLiteral("%TITULO%"), Titulo)
        .replace(QStringLiteral("%TIPO%"), Linhas ? QStringLiteral("line") : QStringLiteral("bar"));
}

TFrmimpGraficos::TFrmimpGraficos(const QString& Nome, const QString& Titulo, const QString& NomeRelatorio,
                                 bool Linhas, TDmhispro& Dm, const QString& Referencia)
    : TReportForm(Nome), Caption(Titulo) {
    Relatorio = AddReport(NomeRelatorio);
    Relatorio->Template.LoadFromText(Modelo(Titulo, Linhas), NomeRelatorio);
    // These names must match the "dataSet" values of the template, just as the calculation names
    // below must match its "calc" values.
    Relatorio->RegisterDataSet(QStringLiteral("Grafico"), &Dm.qrDin_Grafico);
    Relatorio->RegisterDataSet(QStringLiteral("Giro"), &Dm.qrDin_Giro);
    Relatorio->RegisterDataSet(QStringLiteral("Produto"), &Dm.Produto);
    // The reference is captured by value, so the heading keeps the one given at construction
    // whatever the caller does with its string.
    Relatorio->RegisterCalc(QStringLiteral("Referencia"),
                            [Referencia](const TReportCalcArgs&) { return QVariant(Referencia); });
    // The division labels are worked out when the report asks for them, from the product row
    // current at that moment.
    TDataSet* produto = &Dm.Produto;
    Relatorio->RegisterCalc(QStringLiteral("Divisao"), [produto](const TReportCalcArgs&) {
        return QVariant(NomeClasse(*produto, "NOMDIV"));
    });
    Relatorio->RegisterCalc(QStringLiteral("Subdivisao"), [produto](const TReportCalcArgs&) {
        return QVariant(NomeClasse(*produto, "NOMSUB"));
    });
}

// The base constructor has already set Relatorio when QuickcharBar copies it, so both point to the
// same report.
TFrmimpBar::TFrmimpBar(TDmhispro& Dm, const QString& Referencia)
    : TFrmimpGraficos(QStringLiteral("FrmimpBar"), QStringLiteral("Imprime Gráficos de Barras"),
                      QStringLiteral("QuickcharBar"), false, Dm, Referencia),
      QuickcharBar(Relatorio) {}

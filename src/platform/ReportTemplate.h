#pragma once
// Report templates: page setup, bands, groups, sub-reports and elements, read from our own JSON
// format (docs/report-templates.md). The files keep the system's names and extensions: ".RTM"
// for graphic layouts (units: millimetres), ".R40" and ".R80" for layouts in characters for the
// 40- and 80-column printers (units: columns and lines).

#include "platform/SysUtils.h"

#include <QColor>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class EReportError : public Exception {
    using Exception::Exception;
};

// A template that cannot be read; the message names the file and the place in it.
class EReportTemplateError : public EReportError {
    using EReportError::EReportError;
};

enum class TReportKind { Graphic, Text };
enum class TReportAlign { Left, Center, Right };
enum class TReportVAlign { Top, Middle, Bottom };
enum class TReportElementKind {
    Text,
    Field,
    Calc,
    System,
    Aggregate,
    Line,
    Rect,
    Image,
    RichText,
    Chart,
    Barcode,
    SubReport
};
enum class TReportAggregate { Sum, Count, Avg, Min, Max };
enum class TReportChartType { Bar, Line, Pie };

struct TReportFont {
    QString Family = QStringLiteral("DejaVu Sans");
    double Size = 9; // points
    bool Bold = false, Italic = false, Underline = false;
};

struct TReportChartSeries {
    QString Field, Title;
    QColor Color; // invalid: the chart's own colour
};

struct TReportSection;

struct TReportElement {
    TReportElementKind Kind = TReportElementKind::Text;
    QString Name;
    double X = 0, Y = 0, Width = 0, Height = 0;
    QString VisibleIf; // a calculation whose value says whether the element prints
    TReportFont Font;
    QColor Color = Qt::black;
    QColor Fill; // invalid: transparent
    TReportAlign Align = TReportAlign::Left;
    TReportVAlign VAlign = TReportVAlign::Top;
    bool Wrap = false, Stretch = false, Frame = false;
    QString Text;                 // static text, system pattern, RTF text or barcode data
    QString DataSet, Field, Mask; // field values and their display mask
    QString Calc;                 // name of the calculation of a computed value
    bool BlankWhenZero = false;
    QString DateFormat = QStringLiteral("dd/mm/yyyy"), TimeFormat = QStringLiteral("hh:nn:ss");
    TReportAggregate Function = TReportAggregate::Sum;
    double Pen = 0.2; // line width (mm)
    QString File;     // image file (relative to the template's folder)
    bool KeepAspect = true;
    // charts
    TReportChartType ChartType = TReportChartType::Bar;
    QString CategoryField, ChartTitle;
    std::vector<TReportChartSeries> Series;
    bool Legend = true;
    // barcodes
    QString Symbology = QStringLiteral("code128");
    bool ShowText = true;
    // sub-reports (and charts over linked rows): detail rows whose DetailFields equal the
    // master's MasterFields
    QStringList MasterFields, DetailFields;
    bool DrillDown = false;
    std::shared_ptr<TReportSection> Sub;
};

struct TReportBand {
    bool Present = false;
    QString Name;
    double Height = 0;
    QString VisibleIf;
    std::vector<TReportElement> Elements;
};

struct TReportGroup {
    QString Name;
    QStringList Fields; // the group breaks when any of them changes
    bool KeepTogether = false, NewPage = false, ReprintHeader = false;
    double MinSpace = 0; // a group starts on a new page when less than this is left on the page
    TReportBand Header, Footer;
};

// The bands that run over one data set: the report's own, or a sub-report's.
struct TReportSection {
    QString DataSet;
    TReportBand Title, Detail, Summary;
    std::vector<TReportGroup> Groups;
};

struct TReportPageSetup {
    QString Size = QStringLiteral("A4"); // a paper name, or "custom" with Width and Height
    double Width = 210, Height = 297;    // portrait size: mm, or columns and lines of a text layout
    bool Landscape = false;
    double Left = 10, Top = 10, Right = 10, Bottom = 10;
    int DetailColumns = 1; // detail bands side by side (labels)
    double ColumnGap = 0;
};

class TReportTemplate {
  public:
    TReportKind Kind = TReportKind::Graphic;
    QString ReportName;
    TReportPageSetup Page;
    TReportFont Font; // default font of the elements
    TReportBand PageHeader, PageFooter;
    TReportSection Main;

    QString FileName; // file loaded from, or to be saved to
    QString Source;   // the template's text as loaded

    // Reads a template file; the extension gives the default kind (".R40"/".R80": text of 40 or 80
    // columns). Raises EReportTemplateError.
    void LoadFromFile(const QString& path);
    // Reads a template from its text. `origin` names it in messages and gives its folder to images.
    void LoadFromText(const QString& text, const QString& origin = QString());
    // Writes the template's text (Source) to a file.
    void SaveToFile(const QString& path) const;

    // Page size after orientation: mm, or columns and lines (0 lines: endless paper).
    QSizeF PageSize() const;
    bool IsText() const { return Kind == TReportKind::Text; }
    // True when some sub-report prints only when expanded.
    bool HasDrillDown() const;
    // Folder of the template file (images with relative names are read from there).
    QString Folder() const;

  private:
    QString origin_;
};

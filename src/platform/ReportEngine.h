#pragma once
// The report engine: a template filled with data sets registered by name and with values
// computed by callbacks, laid out into pages and written to the screen, a printer, PDF, page
// pictures, HTML pages or text (the 40- and 80-column printers).

#include "platform/ReportTemplate.h"

#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TDataSet;
class TReport;

// Symbol of a barcode as rectangles and texts in its own units (filled by ReportBarcode).
struct TReportBarcodeShape {
    double Width = 0, Height = 0;
    std::vector<QRectF> Bars;
    struct Label {
        QPointF Pos; // baseline point
        double Size = 0;
        int HAlign = 0; // 0 centre, 1 left, 2 right
        QString Text;
    };
    std::vector<Label> Labels;
    bool TwoDimensional = false;
    QString Error; // data the symbology cannot encode
    QString Data;
};

// Values of a chart, read when the band was generated.
struct TReportChartData {
    TReportChartType Type = TReportChartType::Bar;
    QString Title;
    bool Legend = true;
    QStringList Categories;
    struct Series {
        QString Title;
        QColor Color;
        std::vector<double> Values;
    };
    std::vector<Series> SeriesList;
};

enum class TReportItemKind { Text, Line, Rect, Image, Barcode, Chart };

// One thing drawn on a page, in the template's units, relative to the page's corner.
struct TReportItem {
    TReportItemKind Kind = TReportItemKind::Text;
    QRectF Rect;
    QString Text;
    TReportFont Font;
    QColor Color = Qt::black, Fill;
    TReportAlign Align = TReportAlign::Left;
    TReportVAlign VAlign = TReportVAlign::Top;
    bool Wrap = false, Frame = false;
    double Pen = 0.2;
    QImage Image;
    bool KeepAspect = true;
    std::shared_ptr<const TReportBarcodeShape> Barcode;
    std::shared_ptr<const TReportChartData> Chart;
    bool PageNumbers = false; // Text holds {page}/{pages} until the page is known (engine only)
    QString PageMask;         // the numbers' display mask (FormatFloat), empty: plain
};

struct TReportPageContent {
    std::vector<TReportItem> Items;
};

// The pages of one run of a report.
class TReportDocument {
  public:
    TReportKind Kind = TReportKind::Graphic; // of the template
    bool CharacterLayout = false;            // texts measured in characters (text output)
    QSizeF PageSize;                         // template units, after orientation; height 0: endless
    double MarginLeft = 0, MarginTop = 0;
    QString Title;
    QDateTime Printed;
    std::vector<TReportPageContent> Pages;

    int PageCount() const { return int(Pages.size()); }
    // Size of a page in millimetres (text layouts: a character cell is 2.54 by 4.23 mm).
    QSizeF PageSizeMm(int page) const;
    // The page laid out in characters: one text per line, trailing blanks removed.
    QStringList PageLines(int page) const;
    // Height of a page's content in template units (the last item's bottom).
    double ContentBottom(int page) const;
};

// Arguments of a computed value.
struct TReportCalcArgs {
    TReport* Report;
    TDataSet* DataSet; // the data set of the band being printed (null in bands without one)
    QString Name;
};
using TReportCalc = std::function<QVariant(const TReportCalcArgs&)>;

// Data sets every report can read besides its own (the report header queries).
void RegisterSharedReportDataSet(const QString& name, TDataSet* ds);
void UnregisterSharedReportDataSet(const QString& name);
TDataSet* FindSharedReportDataSet(const QString& name);

class TReport {
  public:
    explicit TReport(const QString& name = QString());
    virtual ~TReport();
    TReport(const TReport&) = delete;
    TReport& operator=(const TReport&) = delete;

    QString Name;
    TReportTemplate Template;

    void RegisterDataSet(const QString& name, TDataSet* ds);
    // The report's own data set of that name, else a shared one, else null.
    TDataSet* FindDataSet(const QString& name) const;
    TDataSet* DataSetByName(const QString& name) const; // raises EReportError when missing
    void RegisterCalc(const QString& name, TReportCalc calc);
    bool HasCalc(const QString& name) const { return calcs_.count(name.toUpper()) > 0; }

    // Output settings, named after the report component's own settings. DeviceType is one of
    // "Screen", "Printer", "PDFFile", "GraphicFile" (one picture per page: .png, .bmp, .jpg),
    // "HTMLFile"/"HTMLLayerFile" (one page per file) and "ReportTextFile".
    QString DeviceType = QStringLiteral("Screen");
    QString TextFileName; // output file of the file devices
    QString PrinterName;  // blank: the default printer
    bool ShowPrintDialog = false;
    bool ExpandDrillDowns = false;
    int ImageResolution = 150; // dots per inch of page pictures
    int Copies = 1;

    // Lays the report out: for graphic output, or measured in characters for text output.
    std::shared_ptr<const TReportDocument> Generate(bool characterLayout = false);
    // The last document generated for graphic output (generated when there is none).
    std::shared_ptr<const TReportDocument> Document();
    // Prints to the device chosen. Raises EReportError when the printer or file cannot be used;
    // returns false when the user cancelled the print dialog.
    bool Print();
    // Files written by the last Print to a file device.
    QStringList OutputFiles;

    // Called before each generation (reports that prepare data or calculations).
    std::function<void(TReport*)> BeforePrint;

  private:
    std::map<QString, TDataSet*> dataSets_; // upper-cased names
    std::map<QString, TReportCalc> calcs_;
    std::shared_ptr<const TReportDocument> doc_;
    friend class TReportGenerator;
    QVariant RunCalc(const QString& name, TDataSet* ds);
};

// Delphi-style date and time patterns ("dd/mm/yyyy hh:nn:ss"; "mm" after "hh" means minutes).
QString FormatDateTimeMask(const QString& mask, const QDateTime& dt);

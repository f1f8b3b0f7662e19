#pragma once
// Drawing and writing generated report pages: QPainter (screen, printer, PDF, pictures), HTML
// pages and text in characters.

#include "platform/ReportEngine.h"

class QFont;
class QPainter;
class QPageLayout;

// Pages are painted in units of 1/1200 inch, so layout and measurement do not depend on the
// device; a character cell of the text layouts is 2.54 by 4.23 mm (10 columns, 6 lines an inch).
inline constexpr double kReportDotsPerMm = 1200 / 25.4;
inline constexpr double kReportCharWidthMm = 2.54;
inline constexpr double kReportLineHeightMm = 25.4 / 6;
inline constexpr double kReportTextPaperMarginMm = 5; // around text layouts drawn on paper

// The Qt font of a report font, sized for the painting units.
QFont ReportQFont(const TReportFont& f);
// Height in mm that a text takes in a box `widthMm` wide.
double MeasureReportTextMm(const QString& text, const TReportFont& f, double widthMm, bool wrap);
// The lines a text takes in `width` character cells: broken at line breaks and, when `wrap`,
// between words (a word longer than the width is cut).
QStringList WrapReportText(const QString& text, int width, bool wrap);

// Paints one page with its corner at the painter's origin, `pxPerMm` device pixels per mm.
void PaintReportPage(QPainter& p, const TReportDocument& doc, int page, double pxPerMm);
// One page as a picture on white.
QImage RenderReportPage(const TReportDocument& doc, int page, double dpi);
// All pages in characters, pages separated by form feeds.
QString ReportDocumentText(const TReportDocument& doc);

// File writers; each raises EReportError when the file cannot be written. The page writers
// return the files written: the name's "xxxxx" (or, without it, a suffix) becomes the page number.
void WriteReportPdf(const TReportDocument& doc, const QString& fileName);
QStringList WriteReportImages(const TReportDocument& doc, const QString& fileName, int dpi);
QStringList WriteReportHtml(const TReportDocument& doc, const QString& fileName, int dpi);
void WriteReportText(const TReportDocument& doc, const QString& fileName);
QString ReportPageFileName(const QString& fileName, int page);

// The paper of the document's first page, with no margins.
QPageLayout ReportPageLayout(const TReportDocument& doc);

/*
 * Turns a finished report document into page images, PDF, HTML and plain text. Graphic pages are
 * painted item by item through paintItem, with millimetres turned into units of 1/1200 inch. Text
 * pages are first laid into a grid of characters by PageLines and then drawn or written line by
 * line; plain text output uses that grid for graphic documents too. PaintReportPage serves both
 * the images and the PDF, so the two share one layout. The file writers create the target folder
 * first and throw EReportError when the file can't be written. Page indexes start at 0 here and
 * become 1-based in file names.
 */
#include "platform/ReportRender.h"

#include "platform/Paths.h"
#include "platform/ReportBarcode.h"
#include "platform/ReportChart.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

namespace {

constexpr double kDots = kReportDotsPerMm;
constexpr double kScreenPixelDots = 1200.0 / 96; // a screen pixel in painting units

// Both the position and the size are scaled, so the result can be handed straight to a painter
// that PaintReportPage or itemPng has scaled to painting units.
QRectF toDots(const QRectF& mm) {
    return {mm.x() * kDots, mm.y() * kDots, mm.width() * kDots, mm.height() * kDots};
}

// Left and top are the fallback for alignments not tested here. The vertical part matters for
// painted text only, since PageLines places text from the top row of its box.
int alignFlags(const TReportItem& it) {
    int f = it.Align == TReportAlign::Center  ? Qt::AlignHCenter
            : it.Align == TReportAlign::Right ? Qt::AlignRight
                                              : Qt::AlignLeft;
    f |= it.VAlign == TReportVAlign::Middle   ? Qt::AlignVCenter
         : it.VAlign == TReportVAlign::Bottom ? Qt::AlignBottom
                                              : Qt::AlignTop;
    if (it.Wrap) f |= Qt::TextWordWrap;
    return f | Qt::TextExpandTabs;
}

// Paints one item in painting units (1/1200 inch).
void paintItem(QPainter& p, const TReportItem& it) {
    const QRectF r = toDots(it.Rect);
    switch (it.Kind) {
    case TReportItemKind::Text: {
        // The background goes down first, then the text, then the frame, so neither the fill nor a
        // neighbouring step hides the letters. An invalid colour means no background.
        if (it.Fill.isValid()) p.fillRect(r, it.Fill);
        p.setFont(ReportQFont(it.Font));
        p.setPen(it.Color);
        p.drawText(r, alignFlags(it), it.Text);
        if (it.Frame) {
            p.setPen(QPen(it.Color, std::max(1.0, 0.2 * kDots)));
            // Without clearing the brush, drawRect would fill the box with whatever brush the
            // painter holds and cover the text just drawn.
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
        }
        break;
    }
    case TReportItemKind::Line:
        // The width is kept at one unit or more because Qt takes a pen of width 0 as a cosmetic
        // pen, one device pixel wide at any scale. The flat cap stops the line exactly at its end
        // points.
        p.setPen(QPen(it.Color, std::max(1.0, it.Pen * kDots), Qt::SolidLine, Qt::FlatCap));
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    case TReportItemKind::Rect:
        // A pen of 0 means no outline. It has to become NoPen, as a QPen of width 0 would still
        // draw a hairline.
        p.setPen(it.Pen > 0 ? QPen(it.Color, it.Pen * kDots) : QPen(Qt::NoPen));
        p.setBrush(it.Fill.isValid() ? QBrush(it.Fill) : QBrush(Qt::NoBrush));
        p.drawRect(r);
        break;
    case TReportItemKind::Image: {
        if (it.Image.isNull() || r.isEmpty()) break;
        QRectF target = r;
        // The picture is scaled to the largest size that fits and is centred in the box. A 200 x
        // 100 picture in a box of 1000 x 1000 units becomes 1000 x 500 and starts 250 units below
        // the top.
        if (it.KeepAspect) {
            QSizeF s = QSizeF(it.Image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            target = QRectF(r.x() + (r.width() - s.width()) / 2, r.y() + (r.height() - s.height()) / 2,
                            s.width(), s.height());
        }
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawImage(target, it.Image);
        break;
    }
    case TReportItemKind::Barcode:
        if (it.Barcode) PaintReportBarcode(p, *it.Barcode, r);
        break;
    case TReportItemKind::Chart:
        if (it.Chart) PaintReportChart(p, *it.Chart, r, kScreenPixelDots);
        break;
    }
}

// Row and column of a position, and cells of a size, in the character grid of a page.
struct Grid {
    // Cell width, line height and the origin of the grid. A text document already counts in
    // columns and rows, so its cells measure 1 and its origin is 0; a graphic one is measured in
    // millimetres from its margins.
    double cw, lh, left, top;
    explicit Grid(const TReportDocument& d)
        : cw(d.Kind == TReportKind::Text ? 1 : kReportCharWidthMm),
          lh(d.Kind == TReportKind::Text ? 1 : kReportLineHeightMm),
          left(d.Kind == TReportKind::Text ? 0 : d.MarginLeft),
          top(d.Kind == TReportKind::Text ? 0 : d.MarginTop) {}
    // Rounds to the nearest cell, so 3.6 in a text document lands in column 4. Items left of or
    // above the origin are pulled to cell 0, because putText needs indexes that aren't negative.
    int col(double x) const { return std::max(0, int(std::lround((x - left) / cw))); }
    int row(double y) const { return std::max(0, int(std::lround((y - top) / lh))); }
    // Sizes may round to 0, unlike the box sizes PageLines uses for text. PageLines relies on that
    // 0 to tell horizontal and vertical lines apart.
    int cols(double w) const { return int(std::lround(w / cw)); }
    int rows(double h) const { return int(std::lround(h / lh)); }
};

// Writes a string into the grid, adding rows and padding the row with spaces as needed. Cells
// already filled are overwritten, so where items overlap the later one wins. Row and column must
// not be negative.
void putText(QStringList& lines, int row, int col, const QString& s) {
    while (lines.size() <= row)
        lines << QString();
    QString& line = lines[row];
    // The row must reach the end of the new string before replace, which would otherwise find too
    // few characters to overwrite.
    if (line.size() < col + s.size()) line = line.leftJustified(col + s.size(), QLatin1Char(' '));
    line.replace(col, s.size(), s);
}

// Escaping comes before the line breaks are turned into tags; the other way round the tags
// themselves would be escaped and show as text.
QString htmlEscape(const QString& s) {
    return s.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

QString mm(double v) {
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

// A picture of one item (for the HTML pages).
QByteArray itemPng(const TReportItem& it, int dpi) {
    // Pixels per millimetre: at 96 dpi about 3.78, so an item of 30 x 10 mm gives a picture of 113
    // x 37 pixels. The minimum of 1 keeps the image valid for items with no width or height.
    const double pxPerMm = dpi / 25.4;
    QImage img(std::max(1, int(it.Rect.width() * pxPerMm)), std::max(1, int(it.Rect.height() * pxPerMm)),
               QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The transparent fill also lets the page and the items
    // beneath show through.
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved, so that the drawing is
        // complete.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(pxPerMm / kDots, pxPerMm / kDots);
        // Shifts the item's top left corner to the image origin. The shift is in painting units
        // because it comes after the scale.
        p.translate(-it.Rect.x() * kDots, -it.Rect.y() * kDots);
        paintItem(p, it);
    }
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

// The result of mkpath isn't looked at: if the folder can't be made, the caller notices when its
// file fails to open or save.
void ensureFolder(const QString& fileName) {
    QDir().mkpath(QFileInfo(fileName).absolutePath());
}

} // namespace

QFont ReportQFont(const TReportFont& f) {
    QFont q(f.Family);
    // The size is set in pixels, where one pixel is one painting unit, so that the device's own
    // dpi has no say in it: 10 pt gives 10 * 1200 / 72, rounded to 167. A size of 0 is raised to 1
    // because Qt rejects pixel sizes that aren't positive.
    q.setPixelSize(std::max(1, int(std::lround(f.Size * 1200 / 72))));
    q.setBold(f.Bold);
    q.setItalic(f.Italic);
    q.setUnderline(f.Underline);
    // Hinting would fit the glyphs to the pixel grid and could change text widths with the zoom or
    // device; without it, measured and painted text agree more closely.
    q.setHintingPreference(QFont::PreferNoHinting);
    return q;
}

// Measures with the same font and the same wrap and tab flags that paintItem draws with, in
// painting units, and turns the height back into millimetres. Empty text takes no height at all,
// not one line.
double MeasureReportTextMm(const QString& text, const TReportFont& f, double widthMm, bool wrap) {
    if (text.isEmpty()) return 0;
    QFontMetricsF fm(ReportQFont(f));
    int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | (wrap ? Qt::TextWordWrap : 0);
    // The huge height leaves room for any realistic number of lines; only the width limits the
    // text.
    QRectF r = fm.boundingRect(QRectF(0, 0, widthMm * kDots, 1e7), flags, text);
    return r.height() / kDots;
}

// Splits text into lines of the character grid. Line breaks in the text are kept, so an empty
// paragraph gives an empty line and empty text gives one line. Without wrap, long lines come back
// whole and PageLines cuts them to the box.
QStringList WrapReportText(const QString& text, int width, bool wrap) {
    QStringList out;
    width = std::max(1, width);
    for (QString para : text.split(QLatin1Char('\n'))) {
        para.replace(QLatin1Char('\t'), QStringLiteral("    "));
        if (!wrap || para.size() <= width) {
            out << para;
            continue;
        }
        QString line;
        for (const QString& word : para.split(QLatin1Char(' '))) {
            QString w = word;
            // The extra 1 is the space that would join the word to the line. With width 5, "ab
            // cdefghijk" gives "ab" here, as 2 + 1 + 9 is more than 5, and the loop below then
            // cuts the long word into "cdefg" and "hijk".
            if (!line.isEmpty() && line.size() + 1 + w.size() > width) {
                out << line;
                line.clear();
            }
            if (!line.isEmpty()) line += QLatin1Char(' ');
            line += w;
            while (line.size() > width) { // a word longer than the line
                out << line.left(width);
                line = line.mid(width);
            }
        }
        out << line;
    }
    return out;
}

// ---- the document ----

double TReportDocument::ContentBottom(int page) const {
    // In the document's own unit: millimetres for graphic pages, rows for text pages. A page
    // without items gives 0.
    double b = 0;
    for (const TReportItem& it : Pages[page].Items)
        b = std::max(b, it.Rect.bottom());
    return b;
}

QSizeF TReportDocument::PageSizeMm(int page) const {
    // Graphic documents have one size for every page; a text page may have its own length, so
    // callers ask page by page.
    if (Kind == TReportKind::Graphic) return PageSize;
    // A text page height of 0 means the page is as long as its content: a bottom at 41.2 gives 42
    // rows, and an empty page still gets one.
    double rows = PageSize.height() > 0 ? PageSize.height() : std::max(1.0, std::ceil(ContentBottom(page)));
    return {PageSize.width() * kReportCharWidthMm + 2 * kReportTextPaperMarginMm,
            rows * kReportLineHeightMm + 2 * kReportTextPaperMarginMm};
}

// Lays the items of one page into rows of characters, in list order, so later items overwrite
// earlier ones. The page index must be valid, as it isn't checked.
QStringList TReportDocument::PageLines(int page) const {
    const Grid g(*this);
    QStringList lines;
    for (const TReportItem& it : Pages[page].Items) {
        const int row = g.row(it.Rect.y()), col = g.col(it.Rect.x());
        // Raised to at least 1 so that a thin text box still shows one character on one row.
        const int w = std::max(1, g.cols(it.Rect.width())), h = std::max(1, g.rows(it.Rect.height()));
        switch (it.Kind) {
        case TReportItemKind::Text: {
            QStringList text = WrapReportText(it.Text, w, it.Wrap);
            // Text is cut to the box in both directions: rows beyond its height are dropped and
            // each row keeps w characters. The offset below therefore can't be negative;
            // right-aligned "abc" in a box of 8 starts 5 cells in.
            for (int k = 0; k < std::min(int(text.size()), h); ++k) {
                QString s = text[k].left(w);
                int off = it.Align == TReportAlign::Center  ? (w - int(s.size())) / 2
                          : it.Align == TReportAlign::Right ? w - int(s.size())
                                                            : 0;
                putText(lines, row + k, col + off, s);
            }
            break;
        }
        case TReportItemKind::Line: {
            // The item's first text character, if there is one, replaces the default dash or bar.
            const QChar fill = it.Text.isEmpty() ? QLatin1Char('-') : it.Text[0];
            // The size is rounded again here because h was raised to 1 and can't show a flat line.
            // A slanting line, with both sizes above 0, leaves no mark in the grid.
            if (g.rows(it.Rect.height()) == 0)
                putText(lines, row, col, QString(w, fill));
            else if (g.cols(it.Rect.width()) == 0)
                for (int k = 0; k < h; ++k)
                    putText(lines, row + k, col, QString(it.Text.isEmpty() ? QLatin1Char('|') : fill));
            break;
        }
        case TReportItemKind::Rect: {
            // The bottom edge stands on row + rh, so a height of 3 puts edges on rows 0 and 3 and
            // sides on rows 1 and 2. With w = 5 the edge reads "+---+". A height of 0 draws a
            // single edge, and the inside is left as it was.
            const int rh = g.rows(it.Rect.height());
            QString edge =
                QLatin1Char('+') + QString(std::max(0, w - 2), QLatin1Char('-')) + QLatin1Char('+');
            putText(lines, row, col, edge);
            for (int k = 1; k < rh; ++k) {
                putText(lines, row + k, col, QStringLiteral("|"));
                putText(lines, row + k, col + w - 1, QStringLiteral("|"));
            }
            if (rh > 0) putText(lines, row + rh, col, edge);
            break;
        }
        default: // pictures, barcodes and charts have no text form
            break;
        }
    }
    // Removes the padding that putText and space-filled items leave at the end of rows. Rows that
    // become empty stay in the list, so the rows below keep their place.
    for (QString& l : lines) {
        int n = int(l.size());
        while (n > 0 && l[n - 1] == QLatin1Char(' '))
            --n;
        l.truncate(n);
    }
    return lines;
}

// ---- painting ----

void PaintReportPage(QPainter& p, const TReportDocument& doc, int page, double pxPerMm) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // From here on, drawing is in painting units. At 96 dpi, 1200 units must cover 96 pixels, a
    // factor of 0.08. The scale adds to whatever transform the caller has set, and the closing
    // restore removes it.
    p.scale(pxPerMm / kDots, pxPerMm / kDots);
    if (doc.Kind == TReportKind::Text) {
        // character layouts are drawn cell by cell in a fixed-pitch font
        TReportFont tf;
        tf.Family = QStringLiteral("DejaVu Sans Mono");
        tf.Size = 10;
        QFont f = ReportQFont(tf);
        QFontMetricsF fm(f);
        const double cell = kReportCharWidthMm * kDots;
        // Widens or narrows the gap after each character so that it advances by exactly one cell;
        // otherwise rounding in the font would make columns drift along a row. The advance is
        // measured before the spacing is applied.
        f.setLetterSpacing(QFont::AbsoluteSpacing, cell - fm.horizontalAdvance(QLatin1Char('M')));
        p.setFont(f);
        p.setPen(Qt::black);
        const QStringList lines = doc.PageLines(page);
        // drawText with a point takes the baseline, so the ascent is added to make the first row
        // start at the paper margin.
        const double x0 = kReportTextPaperMarginMm * kDots, y0 = kReportTextPaperMarginMm * kDots;
        for (int r = 0; r < lines.size(); ++r)
            p.drawText(QPointF(x0, y0 + r * kReportLineHeightMm * kDots + fm.ascent()), lines[r]);
    } else {
        for (const TReportItem& it : doc.Pages[page].Items) {
            // paintItem changes pen, brush, font and render hints and doesn't put them back;
            // saving around each item keeps them from reaching the next one.
            p.save();
            paintItem(p, it);
            p.restore();
        }
    }
    p.restore();
}

QImage RenderReportPage(const TReportDocument& doc, int page, double dpi) {
    const double pxPerMm = dpi / 25.4;
    const QSizeF s = doc.PageSizeMm(page);
    // The page size in whole pixels: 210 x 297 mm at 96 dpi gives 794 x 1123.
    QImage img(std::max(1, int(std::lround(s.width() * pxPerMm))),
               std::max(1, int(std::lround(s.height() * pxPerMm))), QImage::Format_RGB32);
    // Records the resolution in pixels per metre, 3780 for 96 dpi, so that the image carries its
    // real paper size.
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // The pixels are undefined until filled, and the items cover just parts of the page.
    img.fill(Qt::white);
    QPainter p(&img);
    PaintReportPage(p, doc, page, pxPerMm);
    return img;
}

QString ReportDocumentText(const TReportDocument& doc) {
    QStringList pages;
    for (int i = 0; i < doc.PageCount(); ++i)
        pages << doc.PageLines(i).join(QLatin1Char('\n'));
    // A form feed starts each page after the first, and the last line gets its own line break:
    // pages "A" and "B" give "A", line break, form feed, "B", line break. A document with no text
    // gives an empty string, without that final break.
    QString text = pages.join(QStringLiteral("\n\f"));
    return text.isEmpty() ? text : text + QLatin1Char('\n');
}

// Builds the name of one page's file from the chosen name and a 1-based page number of five
// digits. For page 3, "rel.png" becomes "rel_00003.png" and "relxxxxx.png" becomes "rel00003.png";
// the mark is found in any letter case.
QString ReportPageFileName(const QString& fileName, int page) {
    const QString file = NormalizePath(fileName);
    const int slash = int(file.lastIndexOf(QLatin1Char('/')));
    const QFileInfo fi(file.mid(slash + 1));
    // Cuts at the last dot, so "a.b.png" keeps "a.b" as its base and the number goes before the
    // extension. The folder was split off first, so an "xxxxx" in a folder name isn't replaced.
    QString base = fi.completeBaseName();
    const QString number = QStringLiteral("%1").arg(page, 5, 10, QLatin1Char('0'));
    const int at = int(base.indexOf(QLatin1String("xxxxx"), 0, Qt::CaseInsensitive));
    if (at >= 0)
        base.replace(at, 5, number);
    else
        base += QLatin1Char('_') + number;
    return file.left(slash + 1) + (fi.suffix().isEmpty() ? base : base + QLatin1Char('.') + fi.suffix());
}

static QPageLayout pageLayoutOf(const QSizeF& mm) {
    const bool landscape = mm.width() > mm.height();
    // Qt describes paper upright and turns it by the orientation, so a page of 297 x 210 mm is
    // passed as 210 x 297 with Landscape. Passing it unturned would swap the sides twice.
    QSizeF portrait = landscape ? mm.transposed() : mm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

void WriteReportPdf(const TReportDocument& doc, const QString& fileName) {
    const QString file = NormalizePath(fileName);
    ensureFolder(file);
    QPdfWriter w(file);
    w.setCreator(QStringLiteral("NVORDER"));
    w.setTitle(doc.Title);
    // Has to precede begin, which opens the first page with the layout set at that moment.
    w.setPageLayout(pageLayoutOf(doc.PageSizeMm(0)));
    QPainter p;
    if (!p.begin(&w)) throw EReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file));
    for (int i = 0; i < doc.PageCount(); ++i) {
        if (i > 0) {
            // A new layout holds from the next page on, so it is set before newPage. This lets
            // text pages of different lengths each have their own paper size.
            w.setPageLayout(pageLayoutOf(doc.PageSizeMm(i)));
            w.newPage();
        }
        PaintReportPage(p, doc, i, w.resolution() / 25.4);
    }
    // Finishes the PDF; the check for the file is made after this.
    p.end();
    if (!QFileInfo::exists(file))
        throw EReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file));
}

// Writes one image per page and returns the names in page order. The extension of the name picks
// the image format. A failure stops the run, and pages already written stay on disk.
QStringList WriteReportImages(const TReportDocument& doc, const QString& fileName, int dpi) {
    QStringList files;
    for (int i = 0; i < doc.PageCount(); ++i) {
        const QString name = ReportPageFileName(fileName, i + 1);
        ensureFolder(name);
        if (!RenderReportPage(doc, i, dpi).save(name))
            throw EReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(name));
        files << name;
    }
    return files;
}

// Writes one HTML file per page, with pictures embedded as data so that no other files are needed.
// Graphic items become boxes placed in millimetres; dpi matters just for the items turned into
// pictures.
QStringList WriteReportHtml(const TReportDocument& doc, const QString& fileName, int dpi) {
    QStringList files;
    for (int i = 0; i < doc.PageCount(); ++i) {
        const QSizeF size = doc.PageSizeMm(i);
        QString html =
            QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1 - %2</title>\n"
                           "<style>body{margin:0} .page{position:relative;overflow:hidden;background:#fff}"
                           " .page div,.page img{position:absolute;overflow:hidden;box-sizing:border-box}"
                           " pre{margin:0;font-family:'DejaVu Sans Mono',monospace}</style></head>\n<body>\n")
                .arg(htmlEscape(doc.Title))
                .arg(i + 1);
        html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n")
                    .arg(mm(size.width()), mm(size.height()));
        if (doc.Kind == TReportKind::Text) {
            // Inside pre, line breaks and spaces count as they stand, so the text is escaped
            // without adding br tags.
            html += QStringLiteral("<pre>") + doc.PageLines(i).join(QLatin1Char('\n')).toHtmlEscaped() +
                    QStringLiteral("</pre>\n");
        } else {
            for (const TReportItem& it : doc.Pages[i].Items) {
                const QString box =
                    QStringLiteral("left:%1;top:%2;width:%3;height:%4")
                        .arg(mm(it.Rect.x()), mm(it.Rect.y()), mm(it.Rect.width()), mm(it.Rect.height()));
                switch (it.Kind) {
                case TReportItemKind::Text: {
                    QString style =
                        box +
                        QStringLiteral(";font-family:'%1';font-size:%2pt;color:%3;text-align:%4")
                            .arg(it.Font.Family)
                            .arg(it.Font.Size)
                            .arg(it.Color.name(), it.Align == TReportAlign::Center  ? QStringLiteral("center")
                                                  : it.Align == TReportAlign::Right ? QStringLiteral("right")
                                                                                    : QStringLiteral("left"));
                    if (it.Font.Bold) style += QStringLiteral(";font-weight:bold");
                    if (it.Font.Italic) style += QStringLiteral(";font-style:italic");
                    if (it.Font.Underline) style += QStringLiteral(";text-decoration:underline");
                    if (!it.Wrap) style += QStringLiteral(";white-space:pre");
                    if (it.Fill.isValid()) style += QStringLiteral(";background:") + it.Fill.name();
                    if (it.Frame) style += QStringLiteral(";border:0.2mm solid ") + it.Color.name();
                    // Both values go in with a single arg call, so a "%1" or "%2" inside the
                    // report text is left as it is.
                    html += QStringLiteral("<div style=\"%1\">%2</div>\n").arg(style, htmlEscape(it.Text));
                    break;
                }
                case TReportItemKind::Rect: {
                    QString style =
                        box + QStringLiteral(";border:%1 solid %2").arg(mm(it.Pen), it.Color.name());
                    if (it.Fill.isValid()) style += QStringLiteral(";background:") + it.Fill.name();
                    html += QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
                    break;
                }
                case TReportItemKind::Line:
                    // A horizontal or vertical line becomes a filled box as thick as its pen: 80
                    // mm long with a pen of 0.3 gives 80 x 0.3 mm. A slanting line can't be a
                    // plain box and falls through to the picture branch.
                    if (it.Rect.height() == 0 || it.Rect.width() == 0) {
                        html +=
                            QStringLiteral(
                                "<div style=\"left:%1;top:%2;width:%3;height:%4;background:%5\"></div>\n")
                                .arg(mm(it.Rect.x()), mm(it.Rect.y()), mm(std::max(it.Rect.width(), it.Pen)),
                                     mm(std::max(it.Rect.height(), it.Pen)), it.Color.name());
                        break;
                    }
                    [[fallthrough]];
                default:
                    html += QStringLiteral("<img style=\"%1\" src=\"data:image/png;base64,%2\" alt=\"\">\n")
                                .arg(box, QString::fromLatin1(itemPng(it, dpi).toBase64()));
                    break;
                }
            }
        }
        html += QStringLiteral("</div>\n</body></html>\n");
        const QString name = ReportPageFileName(fileName, i + 1);
        ensureFolder(name);
        QFile f(name);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(html.toUtf8()) < 0)
            throw EReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(name));
        files << name;
    }
    return files;
}

// Writes the whole document as UTF-8 into one file, replacing what was there. A document without
// text leaves an empty file and isn't an error.
void WriteReportText(const TReportDocument& doc, const QString& fileName) {
    const QString file = NormalizePath(fileName);
    ensureFolder(file);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(ReportDocumentText(doc).toUtf8()) < 0)
        throw EReportError(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file));
}

// Takes the size of the first page for the whole document. Text pages as long as their content can
// differ from it, which is why WriteReportPdf sets the layout page by page instead.
QPageLayout ReportPageLayout(const TReportDocument& doc) {
    return pageLayoutOf(doc.PageSizeMm(0));
}

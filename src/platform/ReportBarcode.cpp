/*
 * Turns a value into a drawable symbol and paints it later, as two separate steps.
 * MakeReportBarcode checks the value against its symbology, has zint encode it and copies the
 * rectangles and texts into a shape that keeps zint's own units. PaintReportBarcode scales that
 * shape into a box, so one shape can serve boxes of different sizes. A bad value travels inside
 * the shape as Error, and the painter then prints the raw data.
 */
#include "platform/ReportBarcode.h"

#include <QFontMetricsF>
#include <QPainter>
#include <zint.h>

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// An empty text counts as not all digits, so the digit checks below also reject a blank value.
bool allDigits(const QString& s) {
    for (QChar c : s)
        if (!c.isDigit()) return false;
    return !s.isEmpty();
}

} // namespace

std::shared_ptr<const TReportBarcodeShape> MakeReportBarcode(const QString& symbology, const QString& data,
                                                             bool showText) {
    auto shape = std::make_shared<TReportBarcodeShape>();
    // Set before any early return and left untrimmed, because the painter prints it when Error is
    // set.
    shape->Data = data;
    const QString value = data.trimmed();
    int id = 0;
    if (symbology == QLatin1String("ean13") || symbology == QLatin1String("ean8")) {
        // zint picks EAN-8 or EAN-13 by length: keep each symbology to its own lengths
        const bool ean13 = symbology == QLatin1String("ean13");
        const int len = int(value.size());
        if (!allDigits(value) || (ean13 ? (len != 12 && len != 13) : (len != 7 && len != 8))) {
            shape->Error = ean13 ? QStringLiteral("EAN-13 requer 12 ou 13 dígitos")
                                 : QStringLiteral("EAN-8 requer 7 ou 8 dígitos");
            return shape;
        }
        // A full-length value brings its own check digit for zint to verify: 13 digits go to
        // BARCODE_EANX_CHK, 12 go to BARCODE_EANX.
        id = BARCODE_EANX_CHK;
        if (len == 12 || len == 7) id = BARCODE_EANX; // zint adds the check digit
    } else if (symbology == QLatin1String("code128")) {
        id = BARCODE_CODE128;
    } else if (symbology == QLatin1String("code39")) {
        id = BARCODE_CODE39;
    } else if (symbology == QLatin1String("itf14")) {
        id = BARCODE_ITF14;
    } else if (symbology == QLatin1String("i2of5")) {
        // Interleaved 2 of 5 of any even number of digits (the bank-slip barcode: 44)
        if (!allDigits(value) || value.size() % 2 != 0) {
            shape->Error = QStringLiteral("Intercalado 2 de 5 requer um número par de dígitos");
            return shape;
        }
        id = BARCODE_C25INTER;
    } else if (symbology == QLatin1String("qrcode")) {
        id = BARCODE_QRCODE;
        shape->TwoDimensional = true;
    } else {
        shape->Error = QStringLiteral("Código de barras desconhecido: %1").arg(symbology);
        return shape;
    }
    if (value.isEmpty()) {
        shape->Error = QStringLiteral("Código de barras sem dados");
        return shape;
    }

    // The deleter frees the symbol and the vector it owns on each return below, so whatever the
    // shape needs is copied out first.
    std::unique_ptr<zint_symbol, SymbolDeleter> sym(ZBarcode_Create());
    sym->symbology = id;
    sym->show_hrt = showText ? 1 : 0;
    sym->input_mode = UNICODE_MODE;
    const QByteArray utf8 = value.toUtf8();
    const int err = ZBarcode_Encode_and_Buffer_Vector(
        sym.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), 0);
    // Codes below ZINT_ERROR are warnings; a symbol that comes with one is still used.
    if (err >= ZINT_ERROR || !sym->vector) {
        shape->Error = QString::fromLatin1(sym->errtxt);
        return shape;
    }
    const zint_vector* v = sym->vector;
    shape->Width = v->width;
    shape->Height = v->height;
    for (const zint_vector_rect* r = v->rectangles; r; r = r->next)
        if (r->colour == -1 || r->colour == 7) shape->Bars.emplace_back(r->x, r->y, r->width, r->height);
    for (const zint_vector_string* s = v->strings; s; s = s->next)
        shape->Labels.push_back({QPointF(s->x, s->y), s->fsize, s->halign,
                                 QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length)});
    return shape;
}

void PaintReportBarcode(QPainter& p, const TReportBarcodeShape& s, const QRectF& target) {
    p.save();
    if (!s.Error.isEmpty() || s.Width <= 0 || s.Height <= 0) {
        // a value that cannot be encoded still shows what it was
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(std::max(1, int(target.height() / 3)));
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(target, Qt::AlignCenter | Qt::TextWordWrap, s.Data);
        p.restore();
        return;
    }
    // One-dimensional codes stretch on each axis by itself. A QR code takes the smaller scale and
    // is centred: 50 x 50 in a box of 120 x 100 gives scales 2.4 and 2, so k is 2 and ox moves by
    // (120 - 100) / 2 = 10.
    double sx = target.width() / s.Width, sy = target.height() / s.Height;
    double ox = target.x(), oy = target.y();
    if (s.TwoDimensional) {
        const double k = std::min(sx, sy);
        ox += (target.width() - s.Width * k) / 2;
        oy += (target.height() - s.Height * k) / 2;
        sx = sy = k;
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (const QRectF& r : s.Bars)
        p.drawRect(QRectF(ox + r.x() * sx, oy + r.y() * sy, r.width() * sx, r.height() * sy));
    p.setPen(Qt::black);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    for (const auto& l : s.Labels) {
        QFont f(QStringLiteral("DejaVu Sans"));
        // The smaller scale keeps the text within a box stretched one way; Qt refuses a pixel size
        // of zero, hence the minimum of 1.
        f.setPixelSize(std::max(1, int(l.Size * std::min(sx, sy * 1.0))));
        p.setFont(f);
        const double w = QFontMetricsF(f).horizontalAdvance(l.Text);
        double x = ox + l.Pos.x() * sx;
        // Pos is an anchor on the baseline: HAlign 0 centres the text on it, 2 ends it there and
        // other values start it there.
        if (l.HAlign == 0)
            x -= w / 2;
        else if (l.HAlign == 2)
            x -= w;
        p.drawText(QPointF(x, oy + l.Pos.y() * sy), l.Text);
    }
    p.restore();
}

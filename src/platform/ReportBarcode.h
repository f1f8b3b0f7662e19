#pragma once
// Barcodes of the reports through zint: EAN-13, EAN-8, Code 128, Code 39, ITF-14, Interleaved 2 of 5
// and QR Code.

#include "platform/ReportEngine.h"

class QPainter;

// The symbol for `data`; a value the symbology cannot encode gives a shape with Error set.
std::shared_ptr<const TReportBarcodeShape> MakeReportBarcode(const QString& symbology, const QString& data,
                                                             bool showText);

// Draws the symbol into `target` (painter units): one-dimensional codes fill the box, QR codes
// keep their square; an invalid value is printed as text.
void PaintReportBarcode(QPainter& p, const TReportBarcodeShape& shape, const QRectF& target);

#pragma once
// The demo products the product and grade searches are checked over; items that other demo
// data adds (the stock inquiries' sandpaper ...) stay out of those comparisons.

#include <QStringList>

inline bool DoCatalogo(const QString& CodMat) {
    static const QStringList catalogo{"101", "201", "301", "401", "501", "601", "701", "801", "900", "999"};
    return catalogo.contains(CodMat.trimmed());
}

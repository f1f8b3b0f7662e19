/*
 * Checks texts character by character against plain ASCII digits and upper-case letters.
 */
#include "foundation/NVUFNGERDocumentos.h"

namespace {
bool Digito(QChar c) {
    // Compared by range because QChar::isDigit would also accept digits of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool Letra(QChar c) {
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}
} // namespace

bool ApenasDigitos(const QString& Texto) {
    for (QChar c : Texto)
        if (!Digito(c)) return false;
    return true;
}

bool ValidaPlaca(const QString& Placa) {
    const QString p = Placa.toUpper().left(7);
    if (p.size() < 7) return false;
    return Letra(p[0]) && Letra(p[1]) && Letra(p[2]) && Digito(p[3]) && (Letra(p[4]) || Digito(p[4])) &&
           Digito(p[5]) && Digito(p[6]);
}

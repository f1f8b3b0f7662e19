/*
 * Holds money as a 64-bit count of ten-thousandths, built from a rounded double and printed with
 * four decimals.
 */
#include "business/Currency.h"

#include "business/RoundABNT.h"
#include "platform/SysUtils.h"

#include <cmath>

Currency Currency::FromDouble(double valor) {
    // Just inside the 64-bit range of ten-thousandths.
    constexpr double limite = 922337203685477.0;
    if (!std::isfinite(valor) || std::fabs(valor) > limite)
        throw EConvertError(QStringLiteral("Valor fora da faixa para moeda: %1").arg(valor, 0, 'g', 17));
    const double escalado = RoundABNT(valor, 4) * 10000.0;
    // The product can fall just below a whole number, where a bare cast would lose one unit.
    return Currency(static_cast<qint64>(std::llround(escalado)));
}

QString Currency::ToString() const {
    // The sign is written apart because -5000 / 10000 is 0, which would lose the minus.
    const qint64 a = valor_ < 0 ? -valor_ : valor_;
    return QStringLiteral("%1%2%3%4")
        .arg(valor_ < 0 ? QStringLiteral("-") : QString())
        .arg(a / 10000)
        .arg(BR::DecimalSeparator)
        .arg(a % 10000, 4, 10, QLatin1Char('0'));
}

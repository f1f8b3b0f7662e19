/*
 * Converts numbers and dates to text and back with Brazilian separators, quotes SQL strings and
 * names, and fills format strings. Format reads its specifiers from left to right and takes one
 * argument for each. FormatFloat picks a section of the pattern by the value's sign and lays the
 * number out in it. Format and the StrTo functions raise EConvertError on input they cannot use,
 * while TryStrToFloat reports it by its result.
 */
#include "platform/SysUtils.h"

#include <QLocale>
#include <cmath>

void Abort() {
    throw EAbort();
}

// Inner quotes are doubled, so O'Neil becomes 'O''Neil'. QuotedIdent does the same with double
// quotes.
QString QuotedStr(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString QuotedIdent(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

namespace {

QString formatError(const QString& fmt) {
    return QStringLiteral("Formato '%1' inválido ou incompatível com o argumento").arg(fmt);
}

bool isIntegral(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// Integers count as well, so %f accepts an int. Code that wants real floats alone must also test
// isIntegral.
bool isFloating(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float || isIntegral(v);
}

// Expects digits alone, without sign or decimals. A separator follows a digit when the number of
// digits left is a multiple of three: in 1234567, six are left after the 1 and three after the 4,
// giving 1.234.567.
QString groupThousands(const QString& digits) {
    QString out;
    int n = digits.size();
    for (int i = 0; i < n; ++i) {
        out += digits[i];
        int left = n - i - 1;
        if (left > 0 && left % 3 == 0) out += BR::ThousandSeparator;
    }
    return out;
}

} // namespace

// Running out of arguments raises an error, but arguments left over are ignored.
QString Format(const QString& fmt, const std::vector<QVariant>& args) {
    QString out;
    size_t argi = 0;
    for (int i = 0; i < fmt.size(); ++i) {
        QChar c = fmt[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        if (i + 1 < fmt.size() && fmt[i + 1] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            ++i;
            continue;
        }
        int j = i + 1;
        bool left = false;
        if (j < fmt.size() && fmt[j] == QLatin1Char('-')) {
            left = true;
            ++j;
        }
        // -1 means not given, which matters for the precision: "%.f" asks for 0 decimals, while
        // "%f" gets the default of 2.
        int width = -1, prec = -1;
        QString w;
        while (j < fmt.size() && fmt[j].isDigit())
            w += fmt[j++];
        if (!w.isEmpty()) width = w.toInt();
        if (j < fmt.size() && fmt[j] == QLatin1Char('.')) {
            ++j;
            QString p;
            while (j < fmt.size() && fmt[j].isDigit())
                p += fmt[j++];
            prec = p.isEmpty() ? 0 : p.toInt();
        }
        // The format ended before its conversion letter, as in "%5".
        if (j >= fmt.size()) throw EConvertError(formatError(fmt));
        QChar conv = fmt[j].toLower();
        if (argi >= args.size()) throw EConvertError(formatError(fmt));
        const QVariant& a = args[argi++];
        QString piece;
        switch (conv.unicode()) {
        case 's':
            // A float is refused here, since %s would print it without the Brazilian separators.
            // Integers are accepted.
            if (isFloating(a) && !isIntegral(a)) throw EConvertError(formatError(fmt));
            piece = a.toString();
            // For text the precision is a maximum length: "%.3s" of "abcdef" gives "abc".
            if (prec >= 0) piece = piece.left(prec);
            break;
        case 'd':
        case 'u':
            if (!isIntegral(a)) throw EConvertError(formatError(fmt));
            piece = QString::number(a.toLongLong());
            // For integers the precision is a minimum number of digits: "%.5d" of 42 gives 00042.
            if (prec > 0 && piece.size() < prec) piece = piece.rightJustified(prec, QLatin1Char('0'));
            break;
        case 'x':
            if (!isIntegral(a)) throw EConvertError(formatError(fmt));
            piece = QString::number(a.toLongLong(), 16).toUpper();
            if (prec > 0 && piece.size() < prec) piece = piece.rightJustified(prec, QLatin1Char('0'));
            break;
        case 'f':
        case 'n':
        case 'm':
        case 'e':
        case 'g': {
            if (!isFloating(a)) throw EConvertError(formatError(fmt));
            double v = a.toDouble();
            if (conv == QLatin1Char('g'))
                piece = QString::number(v, 'g', prec < 0 ? 15 : prec);
            else if (conv == QLatin1Char('e'))
                piece = QString::number(v, 'E', prec < 0 ? 15 : prec);
            else {
                piece = QString::number(v, 'f', prec < 0 ? 2 : prec);
                if (conv != QLatin1Char('f')) {
                    // The sign is set aside so that grouping counts digits alone. For -1234.5, %n
                    // gives -1.234,50 and %m gives R$ -1.234,50.
                    bool neg = piece.startsWith(QLatin1Char('-'));
                    QString body = neg ? piece.mid(1) : piece;
                    int dot = body.indexOf(QLatin1Char('.'));
                    QString ip = dot < 0 ? body : body.left(dot);
                    QString fp = dot < 0 ? QString() : body.mid(dot + 1);
                    piece = (neg ? QStringLiteral("-") : QString()) + groupThousands(ip);
                    if (!fp.isEmpty()) piece += BR::DecimalSeparator + fp;
                    if (conv == QLatin1Char('m')) piece = QStringLiteral("R$ ") + piece;
                    // Leaves the switch before the replacement below, which would turn the
                    // thousands dots into commas.
                    break;
                }
            }
            piece.replace(QLatin1Char('.'), BR::DecimalSeparator);
            break;
        }
        default:
            throw EConvertError(formatError(fmt));
        }
        // The width pads but does not cut a longer piece.
        if (width > 0 && piece.size() < width)
            piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
        out += piece;
        // j stands on the conversion letter, and the loop's own increment steps past it.
        i = j;
    }
    return out;
}

// ---- FormatFloat ----

namespace {

struct Section {
    QString text;
};

// Cuts the pattern at semicolons outside quotes. The quotes stay in the pieces because
// applySection needs them to tell literals from placeholders. The last piece is added even when
// empty, so the list has at least one entry.
QStringList splitSections(const QString& pattern) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            cur += c;
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur += c;
            continue;
        }
        if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    out << cur;
    return out;
}

// Works in two passes: the first counts the placeholders and finds where they begin and end, the
// second collects the literal text around them. With "#,##0.00", 1234.5 has one required integer
// digit, two required decimals and grouping, and gives 1.234,50.
QString applySection(const QString& sec, double absValue, bool withMinus) {
    // Analyse the placeholders outside quotes.
    int intZeros = 0, intDigits = 0, fracZeros = 0, fracHashes = 0;
    bool thousands = false, seenPoint = false, scientific = false;
    int firstPh = -1, lastPh = -1;
    QChar quote;
    for (int i = 0; i < sec.size(); ++i) {
        QChar c = sec[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (c == QLatin1Char('E') || c == QLatin1Char('e')) {
            if (i + 1 < sec.size() && (sec[i + 1] == QLatin1Char('+') || sec[i + 1] == QLatin1Char('-')))
                scientific = true;
        }
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (firstPh < 0) firstPh = i;
            lastPh = i;
            if (seenPoint) {
                // A 0 makes the # marks before it required too: "0.0#0" ends with three fixed
                // decimals.
                if (c == QLatin1Char('0'))
                    fracZeros = fracZeros + fracHashes + 1, fracHashes = 0;
                else
                    ++fracHashes;
            } else {
                ++intDigits;
                // After the first 0, each further integer placeholder is a required digit: "0##"
                // prints 7 as 007.
                if (c == QLatin1Char('0') || intZeros > 0) ++intZeros;
            }
        } else if (c == QLatin1Char('.')) {
            if (!seenPoint) {
                seenPoint = true;
                if (firstPh < 0) firstPh = i;
                // Keeps the point inside the placeholder range, so the second pass does not copy
                // it as a literal.
                lastPh = std::max(lastPh, i);
            }
        } else if (c == QLatin1Char(',')) {
            // wherever it stands, a comma only asks for thousands separators
            thousands = true;
        }
    }
    // The value does not appear at all, nor does its sign: a zero section of "none" in quotes
    // prints just that word.
    if (firstPh < 0) {
        // No placeholder: the section is a literal.
        QString lit;
        QChar q;
        for (QChar c : sec) {
            if (!q.isNull()) {
                if (c == q)
                    q = QChar();
                else
                    lit += c;
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                q = c;
                continue;
            }
            lit += c;
        }
        return lit;
    }
    (void)scientific;
    int decimals = fracZeros + fracHashes;
    QString num = QString::number(absValue, 'f', decimals);
    int dot = num.indexOf(QLatin1Char('.'));
    QString ip = dot < 0 ? num : num.left(dot);
    QString fp = dot < 0 ? QString() : num.mid(dot + 1);
    // Rounding used all the decimals; now the optional zeros go. With "0.0##", 1.5 is first 1.500
    // and ends as 1,5.
    while (fp.size() > fracZeros && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    // With no required integer digit a lone zero is dropped: "#.##" prints 0.5 as ",5" and 0 as
    // nothing.
    if (ip == QLatin1String("0") && intZeros == 0) ip.clear();
    if (ip.size() < intZeros) ip = ip.rightJustified(intZeros, QLatin1Char('0'));
    // Grouping comes after the padding so that filled zeros are grouped too: "0,000" prints 7 as
    // 0.007.
    if (thousands && !ip.isEmpty()) ip = groupThousands(ip);
    QString numText = ip;
    if (!fp.isEmpty()) numText += BR::DecimalSeparator + fp;
    if (numText.isEmpty()) numText = QString();
    // A negative value that rounds to zero loses its sign: -0.001 with "0.00" gives 0,00.
    bool allZero = true;
    for (QChar c : numText)
        if (c.isDigit() && c != QLatin1Char('0')) allZero = false;
    QString prefix, suffix;
    quote = QChar();
    for (int i = 0; i < sec.size(); ++i) {
        QChar c = sec[i];
        bool inQuote = !quote.isNull();
        if (inQuote) {
            if (c == quote) {
                quote = QChar();
                continue;
            }
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        // Unquoted characters between the first and last placeholder are dropped, while quoted
        // ones there go to the suffix.
        if (!inQuote && i >= firstPh && i <= lastPh) continue;
        if (!inQuote && c == QLatin1Char(',')) continue;
        if (i < firstPh)
            prefix += c;
        else
            suffix += c;
    }
    // The sign stands next to the digits, after the prefix: "R$ 0.00" prints -5 as R$ -5,00.
    QString sign = (withMinus && !allZero) ? QStringLiteral("-") : QString();
    return prefix + sign + numText + suffix;
}

} // namespace

QString FormatFloat(const QString& pattern, double value) {
    if (pattern.isEmpty()) return FloatToStr(value);
    QStringList secs = splitSections(pattern);
    // The negative section brings its own marking, so it gets the absolute value and no sign:
    // "0.00;(0.00)" prints -5 as (5,00). An empty section falls back to the first one, with the
    // sign.
    if (value < 0 && secs.size() >= 2 && !secs[1].isEmpty()) return applySection(secs[1], -value, false);
    if (value == 0 && secs.size() >= 3 && !secs[2].isEmpty()) return applySection(secs[2], 0, false);
    return applySection(secs[0], std::fabs(value), value < 0);
}

QString FloatToStr(double value) {
    // whole numbers (codes, counts) as the general form gives them, without its cost
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) return QString::number(qint64(value));
    // At most 15 significant digits, which hides binary noise such as the tail of 0.1 + 0.2.
    QString s = QString::number(value, 'g', 15);
    // Large values come with a capital exponent, 1E+20.
    if (s.contains(QLatin1Char('e'))) s = s.toUpper();
    s.replace(QLatin1Char('.'), BR::DecimalSeparator);
    return s;
}

QString DateToStr(const QDate& d) {
    return d.toString(QString::fromLatin1(BR::ShortDateFormat));
}

QString DateTimeToStr(const QDateTime& dt) {
    // A time of exactly midnight is taken as a date without a time.
    if (dt.time() == QTime(0, 0)) return DateToStr(dt.date());
    return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// On failure out keeps its earlier value.
bool TryStrToFloat(const QString& text, double& out) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // Brazilian text: "." groups thousands when a "," is present.
    if (t.contains(BR::DecimalSeparator)) {
        // The dots must go before the comma becomes one: 1.234,56 turns into 1234,56 and then
        // 1234.56. Without a comma the dot is the decimal point, so 1.234 is read as a little over
        // one.
        t.remove(BR::ThousandSeparator);
        t.replace(BR::DecimalSeparator, QLatin1Char('.'));
    }
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok) return false;
    out = v;
    return true;
}

double StrToFloat(const QString& text) {
    double v = 0;
    if (!TryStrToFloat(text, v))
        throw EConvertError(QStringLiteral("'%1' não é um valor de ponto flutuante válido").arg(text));
    return v;
}

// The whole text must match one of the formats, which are tried in order.
QDateTime StrToDateTime(const QString& text) {
    static const char* const fmts[] = {
        "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm", "dd/MM/yyyy", "d/M/yyyy H:mm:ss",
        "d/M/yyyy H:mm",       "d/M/yyyy",         "dd/MM/yy"};
    QString t = text.trimmed();
    for (const char* f : fmts) {
        QDateTime dt = QDateTime::fromString(t, QString::fromLatin1(f));
        if (dt.isValid()) {
            // Qt reads a two-digit year as 19yy, so 24 arrives as 1924 and becomes 2024, while 50
            // to 99 stay in the 1900s. The format is checked too, so that a year typed as 1924 is
            // kept.
            if (QString::fromLatin1(f) == QLatin1String("dd/MM/yy") && dt.date().year() < 1950)
                dt = dt.addYears(100);
            return dt;
        }
    }
    throw EConvertError(QStringLiteral("'%1' não é uma data válida").arg(text));
}

/*
 * Translates an edit mask into Qt's notation and converts text between its displayed and stored
 * forms. The constructor parses the mask once into positions_, one entry for each displayed
 * character, with any case switch attached to the entry after it; the other methods walk that
 * list. An empty list means no mask, and text passes through unchanged.
 */
#include "platform/EditMask.h"

#include <QStringList>

namespace {

// Qt's meaning of a mask character of our notation; a null character for a literal.
QChar QtChar(QChar c) {
    switch (c.unicode()) {
    case 'L':
        return QLatin1Char('A');
    case 'l':
        return QLatin1Char('a');
    case 'A':
        return QLatin1Char('N');
    case 'a':
        return QLatin1Char('n');
    case 'C':
        return QLatin1Char('X');
    case 'c':
        return QLatin1Char('x');
    // The digits trade places: Qt's 9 requires a digit, its 0 leaves it optional.
    case '0':
        return QLatin1Char('9');
    case '9':
        return QLatin1Char('0');
    case '#':
        return QLatin1Char('#');
    default:
        return QChar();
    }
}

// Characters Qt reads as mask characters: a literal among them is escaped.
bool EspecialQt(QChar c) {
    return QStringLiteral("AaNnXx90DdHhBb#><!\\;[]{}").contains(c);
}

} // namespace

TEditMask::TEditMask(const QString& Mask) {
    // the last two ";" fields are the save-literals switch and the blank character
    QString mascara = Mask;
    // Fields are counted from the right: "00;00;0;_" gives the mask "00;00", literals not saved
    // and "_" as blank. With fewer than three parts, or an empty last one, blank_ keeps its
    // initial value.
    const QStringList partes = Mask.split(QLatin1Char(';'));
    if (partes.size() >= 3) {
        mascara = partes.mid(0, partes.size() - 2).join(QLatin1Char(';'));
        savesLiterals_ = partes.at(partes.size() - 2).trimmed() != QLatin1String("0");
        if (!partes.last().isEmpty()) blank_ = partes.last().at(0);
    } else if (partes.size() == 2) {
        mascara = partes.at(0);
        savesLiterals_ = partes.at(1).trimmed() != QLatin1String("0");
    }
    QChar caixa; // pending case switch
    for (int i = 0; i < mascara.size(); ++i) {
        const QChar c = mascara.at(i);
        if (c == QLatin1Char('!')) continue;
        if (c == QLatin1Char('<') && i + 1 < mascara.size() && mascara.at(i + 1) == QLatin1Char('>')) {
            // Qt writes the end of case conversion as "!", so a "!" of the mask itself is skipped
            // above.
            caixa = QLatin1Char('!');
            ++i;
            continue;
        }
        if (c == QLatin1Char('>') || c == QLatin1Char('<')) {
            caixa = c;
            continue;
        }
        TPosition p;
        p.prefix = caixa;
        caixa = QChar();
        // A backslash at the very end has nothing to escape and becomes a literal below.
        if (c == QLatin1Char('\\') && i + 1 < mascara.size()) {
            p.qt = mascara.at(++i);
            p.literal = true;
        } else if (const QChar q = QtChar(c); !q.isNull()) {
            p.qt = q;
        } else {
            p.qt = c;
            p.literal = true;
        }
        positions_.push_back(p);
    }
}

QString TEditMask::QtInputMask() const {
    if (positions_.empty()) return QString();
    QString r;
    for (const TPosition& p : positions_) {
        if (!p.prefix.isNull()) r += p.prefix;
        if (p.literal && EspecialQt(p.qt)) r += QLatin1Char('\\');
        r += p.qt;
    }
    return r + QLatin1Char(';') + blank_;
}

QString TEditMask::Text(const QString& Displayed) const {
    if (positions_.empty()) return Displayed;
    QString r;
    for (int i = 0; i < int(positions_.size()); ++i) {
        const QChar c = i < Displayed.size() ? Displayed.at(i) : blank_;
        if (positions_[i].literal) {
            if (savesLiterals_) r += c;
        } else {
            // Blanks turn into spaces so that later characters keep their place: with blank "_",
            // "1_3" gives "1 3".
            r += c == blank_ ? QLatin1Char(' ') : c;
        }
    }
    return r;
}

QString TEditMask::Format(const QString& Value) const {
    // A value saved with its literals is already in displayed form.
    if (positions_.empty() || savesLiterals_) return Value;
    QString r;
    int k = 0;
    for (const TPosition& p : positions_) {
        // Stops before literals that follow the last character: for the mask "(00) 00", "1234"
        // gives "(12) 34" but "12" gives "(12".
        if (k >= Value.size()) break;
        r += p.literal ? p.qt : Value.at(k++);
    }
    // Characters beyond the mask are kept at the end.
    return r + Value.mid(k);
}

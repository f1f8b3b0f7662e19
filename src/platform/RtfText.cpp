/*
 * Turns RTF into plain text and plain text into RTF, and adds a line to the end of either. Reading
 * is one pass over the characters: the state of each open group is kept on a stack, text goes to
 * the output through one helper, and hex-escaped bytes wait in a buffer until something else needs
 * writing. Writing escapes the text into a body and wraps it in a fixed header, and appending puts
 * the same kind of body before the document's closing brace. IsRtf decides whether a text is
 * parsed or handled as plain.
 */
#include "platform/RtfText.h"

#include "platform/CodePage.h"

#include <QSet>
#include <QStringDecoder>
#include <vector>

namespace {

// Code page 65001 is UTF-8, and other pages are looked up in Qt by name, so 1251 asks for
// "windows-1251". When Qt does not know the name, or the bytes are not valid in that page, the
// result falls back to Windows-1252, so a damaged document still gives text.
QString decodeCodePage(const QByteArray& bytes, int codePage) {
    if (codePage == 65001) return QString::fromUtf8(bytes);
    if (codePage != 1252 && codePage > 0) {
        QStringDecoder dec(QStringLiteral("windows-%1").arg(codePage).toLatin1().constData());
        if (dec.isValid()) {
            QString s = dec.decode(bytes);
            if (!dec.hasError()) return s;
        }
    }
    return FromWin1252(bytes);
}

// Groups whose content is never text.
const QSet<QString>& skippedDestinations() {
    // Control words are compared whole and with their case. A match sets skip in the current
    // state, which lasts until the group closes.
    static const QSet<QString> s = {
        QStringLiteral("fonttbl"),
        QStringLiteral("colortbl"),
        QStringLiteral("stylesheet"),
        QStringLiteral("info"),
        QStringLiteral("pict"),
        QStringLiteral("object"),
        QStringLiteral("header"),
        QStringLiteral("headerl"),
        QStringLiteral("headerr"),
        QStringLiteral("headerf"),
        QStringLiteral("footer"),
        QStringLiteral("footerl"),
        QStringLiteral("footerr"),
        QStringLiteral("footerf"),
        QStringLiteral("footnote"),
        QStringLiteral("fldinst"),
        QStringLiteral("listtable"),
        QStringLiteral("listoverridetable"),
        QStringLiteral("rsidtbl"),
        QStringLiteral("generator"),
        QStringLiteral("xmlnstbl"),
        QStringLiteral("themedata"),
        QStringLiteral("colorschememapping"),
        QStringLiteral("datastore"),
        QStringLiteral("latentstyles"),
        QStringLiteral("filetbl"),
        QStringLiteral("revtbl"),
        QStringLiteral("pgdsctbl"),
        QStringLiteral("mmathPr"),
        QStringLiteral("nonshppict"),
    };
    return s;
}

// ASCII letters alone form a control word. QChar::isLetter would also take accented letters and
// join the text that follows to the word.
bool isLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// A text that is empty or all blanks gives false, since mid() past the end returns an empty
// string.
bool IsRtf(const QString& text) {
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    return text.mid(i, 5) == QLatin1String("{\\rtf");
}

// Reading the bytes as Windows-1252 first does no harm to the \'hh escapes: they are plain ASCII
// at this point, and are decoded later in the document's own code page.
QString RtfToPlainText(const QByteArray& rtf) {
    return RtfToPlainText(FromWin1252(rtf));
}

QString RtfToPlainText(const QString& in) {
    if (!IsRtf(in)) return in;

    struct State {
        bool skip = false; // inside a group that holds no text
        int uc = 1;        // characters that stand in for each \uN
    };
    std::vector<State> stack;
    State st;
    QString out;
    QByteArray pending; // \'hh bytes waiting to be decoded together (multi-byte code pages)
    int codePage = 1252;
    int skipChars = 0; // replacement characters still to drop after a \uN

    // Has to run before anything else is added to the output, or the waiting bytes would come out
    // after text that follows them.
    auto flush = [&] {
        if (!pending.isEmpty()) {
            out += decodeCodePage(pending, codePage);
            pending.clear();
        }
    };
    auto put = [&](const QString& s) {
        if (st.skip) return;
        flush();
        out += s;
    };

    const int n = int(in.size());
    int i = int(in.indexOf(QLatin1String("{\\rtf"))); // blanks before the document are not text
    while (i < n) {
        const QChar c = in[i];
        if (c == QLatin1Char('{') || c == QLatin1Char('}')) {
            // Waiting bytes are decoded at a group boundary, and a count of replacement characters
            // does not cross it either.
            flush();
            skipChars = 0;
            if (c == QLatin1Char('{')) {
                stack.push_back(st);
            } else if (!stack.empty()) {
                // A closing brace with no open group leaves the state as it is.
                st = stack.back();
                stack.pop_back();
            }
            ++i;
            continue;
        }
        // Raw line breaks merely wrap the RTF source; breaks in the text come from words such as
        // \par.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            ++i;
            continue;
        }
        if (c != QLatin1Char('\\')) {
            ++i;
            if (skipChars > 0) {
                --skipChars;
                continue;
            }
            put(QString(c));
            continue;
        }
        // a control word or symbol
        if (++i >= n) break;
        const QChar d = in[i];
        if (isLetter(d)) {
            const int start = i;
            while (i < n && isLetter(in[i]))
                ++i;
            const QString word = in.mid(start, i - start);
            bool hasParam = false;
            int param = 0;
            if (i < n && (in[i] == QLatin1Char('-') || isDigit(in[i]))) {
                const int ps = i++;
                while (i < n && isDigit(in[i]))
                    ++i;
                param = in.mid(ps, i - ps).toInt();
                hasParam = true;
            }
            // One blank after a control word ends the word and is not text. A second blank would
            // be printed.
            if (i < n && in[i] == QLatin1Char(' ')) ++i;
            // The data is jumped over by its length, because its bytes may look like braces or
            // backslashes and would upset the group stack.
            if (word == QLatin1String("bin")) { // binary data follows: never text
                if (hasParam && param > 0) i += param;
                continue;
            }
            if (skipChars > 0) {
                --skipChars;
                continue;
            }
            // Words with no branch in this chain print nothing, which is how formatting
            // disappears.
            if (word == QLatin1String("par") || word == QLatin1String("line") ||
                word == QLatin1String("sect") || word == QLatin1String("page") ||
                word == QLatin1String("row"))
                put(QStringLiteral("\n"));
            else if (word == QLatin1String("tab") || word == QLatin1String("cell"))
                put(QStringLiteral("\t"));
            else if (word == QLatin1String("emdash"))
                put(QString(QChar(0x2014)));
            else if (word == QLatin1String("endash"))
                put(QString(QChar(0x2013)));
            else if (word == QLatin1String("bullet"))
                put(QString(QChar(0x2022)));
            else if (word == QLatin1String("lquote"))
                put(QString(QChar(0x2018)));
            else if (word == QLatin1String("rquote"))
                put(QString(QChar(0x2019)));
            else if (word == QLatin1String("ldblquote"))
                put(QString(QChar(0x201C)));
            else if (word == QLatin1String("rdblquote"))
                put(QString(QChar(0x201D)));
            else if (word == QLatin1String("emspace") || word == QLatin1String("enspace") ||
                     word == QLatin1String("qmspace"))
                put(QStringLiteral(" "));
            else if (word == QLatin1String("u") && hasParam) {
                put(QString(QChar(char16_t(param < 0 ? param + 65536 : param))));
                skipChars = st.uc;
            } else if (word == QLatin1String("uc") && hasParam)
                st.uc = param;
            else if (word == QLatin1String("ansicpg") && hasParam) {
                // The bytes gathered so far belong to the previous code page, so they are decoded
                // before it changes. The code page is not part of the group state and stays in
                // force after the group closes.
                flush();
                codePage = param;
            } else if (skippedDestinations().contains(word))
                st.skip = true;
            continue;
        }
        ++i;
        if (d == QLatin1Char('\'')) {
            bool ok = false;
            // Two characters are consumed even when they are not valid hex, in which case no byte
            // is added. In Windows-1252, \'e9 gives byte 0xE9, "é".
            const int byte = in.mid(i, 2).toInt(&ok, 16);
            i += 2;
            if (skipChars > 0) {
                --skipChars;
                continue;
            }
            if (ok && !st.skip) pending.append(char(byte));
            continue;
        }
        // \* marks a destination that a reader may ignore when it does not know it; here the whole
        // group is left out.
        if (d == QLatin1Char('*')) {
            st.skip = true;
            continue;
        }
        if (skipChars > 0) {
            --skipChars;
            continue;
        }
        if (d == QLatin1Char('\\') || d == QLatin1Char('{') || d == QLatin1Char('}'))
            put(QString(d));
        else if (d == QLatin1Char('~'))
            put(QStringLiteral(" "));
        else if (d == QLatin1Char('_'))
            put(QStringLiteral("-"));
        else if (d == QLatin1Char('\r') || d == QLatin1Char('\n'))
            put(QStringLiteral("\n"));
        // \- (optional hyphen) and unknown symbols print nothing
    }
    // Bytes at the very end have no later text to trigger their decoding.
    flush();
    // The last \par closes a paragraph and does not open a new line. Blank lines at the end are
    // lost with it.
    while (out.endsWith(QLatin1Char('\n')))
        out.chop(1);
    return out;
}

namespace {

// The text as the body of an RTF document: special characters escaped, line breaks as
// paragraphs, characters outside Windows-1252 as \uN.
QString RtfBody(const QString& text) {
    QString corpo;
    QString normal = text;
    // CRLF is replaced first; otherwise its two characters would become two paragraphs.
    normal.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (QChar c : normal) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            corpo += QLatin1Char('\\') + c;
        } else if (u == '\n') {
            corpo += QStringLiteral("\\par\n");
        } else if (u == '\t') {
            // The blank ends the control word, so that a following letter is not read as part of
            // it.
            corpo += QStringLiteral("\\tab ");
        } else if (u < 0x80) {
            corpo += c;
        } else if (CabeEmWin1252(QString(c))) {
            // Written as two hex digits, "é" as \'e9, to match the code page declared in the
            // header.
            const auto b = static_cast<unsigned char>(ToWin1252(QString(c)).at(0));
            corpo += QStringLiteral("\\'%1").arg(b, 2, 16, QLatin1Char('0'));
        } else {
            corpo += QStringLiteral("\\u%1?").arg(static_cast<qint16>(u));
        }
    }
    return corpo;
}

} // namespace

QString PlainTextToRtf(const QString& text) {
    if (text.isEmpty()) return text;
    return QStringLiteral(
               "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\uc1\\pard\\f0\\fs20 ") +
           RtfBody(text) + QStringLiteral("\\par\n}");
}

QString RtfAppendLine(const QString& rtf, const QString& line) {
    if (!IsRtf(rtf)) return rtf.isEmpty() ? line : rtf + QLatin1Char('\n') + line;
    // the document's last closing brace ends it; the new paragraph goes just before it
    const auto escapada = [&rtf](int i) { // an odd run of backslashes before it makes a brace text
        int barras = 0;
        while (i - barras > 0 && rtf.at(i - barras - 1) == QLatin1Char('\\'))
            ++barras;
        return barras % 2 == 1;
    };
    int fim = rtf.lastIndexOf(QLatin1Char('}'));
    while (fim > 0 && escapada(fim))
        fim = rtf.lastIndexOf(QLatin1Char('}'), fim - 1);
    // With no closing brace the line goes at the end of the text.
    if (fim < 0) fim = int(rtf.size());
    QString antes = rtf.left(fim);
    // the text so far ends with a paragraph mark, unless it is already there
    const QString fechado = antes.trimmed();
    // Without a paragraph mark the new line would run on from the last one. After an opening brace
    // there is no text to close.
    const bool temParagrafo = fechado.endsWith(QStringLiteral("\\par")) || fechado.endsWith(QLatin1Char('{'));
    QString novo = temParagrafo ? QString() : QStringLiteral("\\par\n");
    // The added text ends with its own \par, which the next call finds, so repeated appends do not
    // leave blank paragraphs.
    novo += RtfBody(line) + QStringLiteral("\\par\n");
    return antes + novo + rtf.mid(fim);
}

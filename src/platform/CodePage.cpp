/*
 * Converts text to and from Windows-1252 one UTF-16 unit at a time, with one table serving both
 * directions.
 */
#include "platform/CodePage.h"

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unused bytes.
const char16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                            0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

int byteOf(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    // The index gives the byte: 0x20AC sits at 0 and becomes 0x80, 0x2122 at 25 and becomes 0x99.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] && kHigh[i] == c) return 0x80 + i;
    // the five unused bytes travel unchanged as their C1 control characters
    if (c >= 0x80 && c < 0xA0 && !kHigh[c - 0x80]) return c;
    return -1;
}
} // namespace

QByteArray ToWin1252(const QString& s) {
    QByteArray out;
    out.reserve(s.size());
    for (QChar ch : s) {
        int b = byteOf(ch.unicode());
        // A character beyond U+FFFF arrives as two surrogates, neither with a byte, so it becomes
        // two question marks.
        out.append(char(b < 0 ? '?' : b));
    }
    return out;
}

QString FromWin1252(const QByteArray& b) {
    QString out;
    out.reserve(b.size());
    for (char c : b) {
        // Where char is signed, bytes from 0x80 up are negative and would miss the range test
        // below without this cast.
        unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80 && u < 0xA0 && kHigh[u - 0x80])
            out += QChar(kHigh[u - 0x80]);
        else
            out += QChar(u);
    }
    return out;
}

bool CabeEmWin1252(const QString& s) {
    for (QChar ch : s)
        if (byteOf(ch.unicode()) < 0) return false;
    return true;
}

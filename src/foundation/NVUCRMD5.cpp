/*
 * Hashes a text with MD5 after converting it to Windows-1252, so accented letters count as one
 * byte each, and writes the digest as hexadecimal text.
 */
#include "foundation/NVUCRMD5.h"
#include "platform/CodePage.h"

#include <QCryptographicHash>
#include <cstring>

void MD5Texto(const QString& texto, TMD5Digest& digest) {
    QByteArray bytes = ToWin1252(texto);
    const QByteArray md5 = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
    std::memcpy(digest.data(), md5.constData(), digest.size());
}

QString MD5ParaHexa(const TMD5Digest& digest) {
    static const char* hex = "0123456789ABCDEF";
    QString s;
    s.reserve(32);
    for (std::uint8_t b : digest) {
        // High half first: the byte 0xA7 gives "A", then "7".
        s += QLatin1Char(hex[b >> 4]);
        s += QLatin1Char(hex[b & 15]);
    }
    return s;
}

QString MD5Hexa(const QString& texto) {
    TMD5Digest d{};
    MD5Texto(texto, d);
    return MD5ParaHexa(d);
}

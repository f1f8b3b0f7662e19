#include "foundation/NVUCRMD5.h"
#include "platform/CodePage.h"

#include <openssl/evp.h>

void MD5Texto(const QString& texto, TMD5Digest& digest) {
    QByteArray bytes = ToWin1252(texto);
    unsigned int len = 0;
    EVP_Digest(bytes.constData(), size_t(bytes.size()), digest.data(), &len, EVP_md5(), nullptr);
}

QString MD5ParaHexa(const TMD5Digest& digest) {
    static const char* hex = "0123456789ABCDEF";
    QString s;
    s.reserve(32);
    for (std::uint8_t b : digest) {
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

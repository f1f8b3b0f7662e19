#pragma once
// MD5 digest (RFC 1321) of a text's Windows-1252 bytes, and its hexadecimal form.

#include <QString>
#include <array>
#include <cstdint>

using TMD5Digest = std::array<std::uint8_t, 16>;

void MD5Texto(const QString& texto, TMD5Digest& digest);
QString MD5ParaHexa(const TMD5Digest& digest);
// The stored form of a password: 32 upper-case hexadecimal digits.
QString MD5Hexa(const QString& texto);

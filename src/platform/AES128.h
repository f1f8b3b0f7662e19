#pragma once
// AES-128 (FIPS 197) on whole 16-byte blocks, each enciphered on its own (ECB, no padding): the
// cipher of the stored connection data and of the signed rows. Done here rather than by a crypto
// library, whose loading and start-up would delay the login dialog that reads those data.

#include <QByteArray>
#include <array>
#include <cstdint>

using TChaveAES128 = std::array<std::uint8_t, 16>;

// Enciphers (Cifra) or deciphers Dados, whose size must be a multiple of 16 bytes, into Saida.
// False, and Saida empty, for any other size.
bool BlocosAES128(const QByteArray& Dados, const TChaveAES128& Chave, bool Cifra, QByteArray& Saida);

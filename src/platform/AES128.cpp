/*
 * Encrypts or decrypts a byte array with AES-128, one 16-byte block at a time. The substitution
 * tables are computed at compile time from finite-field arithmetic. BlocosAES128 expands the key
 * once into 11 round keys, and both directions use that same schedule, decryption reading it from
 * the end. No state passes from one block to the next, so equal blocks under one key give equal
 * results; padding and chaining are left to the caller.
 */
#include "platform/AES128.h"

namespace {

using TByteAES = std::uint8_t;

// Valid for n from 1 to 7. The shift works on an int, and the cast drops the bits above the byte:
// 0x81 turned by 1 gives 0x03.
constexpr TByteAES RotacionaAES(TByteAES b, int n) {
    return TByteAES((b << n) | (b >> (8 - n)));
}

// multiplication by x in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1
constexpr TByteAES VezesXAES(TByteAES b) {
    // When the top bit is shifted out, 0x1B folds it back into the byte: 0x80 becomes 0x1B, while
    // 0x40 simply becomes 0x80.
    return TByteAES((b << 1) ^ ((b & 0x80) ? 0x1B : 0));
}

// Adds, by XOR, the multiples of a selected by the bits of b. For 0x80 times 3 it takes 0x80 and
// then 0x1B, giving 0x9B.
constexpr TByteAES MultiplicaAES(TByteAES a, TByteAES b) {
    TByteAES r = 0;
    while (b) {
        if (b & 1) r ^= a;
        a = VezesXAES(a);
        b >>= 1;
    }
    return r;
}

struct TTabelasAES {
    TByteAES direta[256]{};
    TByteAES inversa[256]{};
};

// The S-box: the multiplicative inverse in GF(2^8) followed by the affine map. p runs through
// every non-zero element as powers of 3, q through their inverses.
constexpr TTabelasAES MontaTabelasAES() {
    TTabelasAES t;
    TByteAES p = 1, q = 1;
    // The test comes last because p starts at 1, the value that also ends the loop after all 255
    // non-zero elements.
    do {
        // Multiplies p by 3 while the next four lines divide q by 3, which keeps q the inverse of
        // p. The first pass gives p = 3 and q = 0xF6, and the entry for 3 becomes 0x7B.
        p = TByteAES(p ^ VezesXAES(p));
        q = TByteAES(q ^ (q << 1));
        q = TByteAES(q ^ (q << 2));
        q = TByteAES(q ^ (q << 4));
        if (q & 0x80) q ^= 0x09;
        const TByteAES s = TByteAES(q ^ RotacionaAES(q, 1) ^ RotacionaAES(q, 2) ^ RotacionaAES(q, 3) ^
                                    RotacionaAES(q, 4) ^ 0x63);
        t.direta[p] = s;
    } while (p != 1);
    // Zero has no inverse and is never reached by the loop, so its entry, the affine constant
    // alone, is set by hand.
    t.direta[0] = 0x63;
    // Works because the forward table holds every byte value exactly once, so each inverse entry
    // is written once.
    for (int i = 0; i < 256; ++i)
        t.inversa[t.direta[i]] = TByteAES(i);
    return t;
}

constexpr TTabelasAES TabelasAES = MontaTabelasAES();
// Stops the build if the computed tables miss these known entries.
static_assert(TabelasAES.direta[0x53] == 0xED && TabelasAES.direta[0x00] == 0x63 &&
              TabelasAES.inversa[0x63] == 0x00);

using TEstadoAES = TByteAES[16]; // column after column, as the block's bytes come

// the 11 round keys, 16 bytes each
void ExpandeChaveAES(const TChaveAES128& chave, TByteAES (&rodadas)[176]) {
    for (int i = 0; i < 16; ++i)
        rodadas[i] = chave[size_t(i)];
    // The round constant doubles in the field at each new round key: 1, 2, 4 up to 0x80, then 0x1B
    // and 0x36.
    TByteAES rcon = 1;
    for (int i = 16; i < 176; i += 4) {
        // The four bytes just before the ones being made; the first word of each round key also
        // goes through rotation, substitution and the round constant.
        TByteAES t[4] = {rodadas[i - 4], rodadas[i - 3], rodadas[i - 2], rodadas[i - 1]};
        if (i % 16 == 0) {
            // Kept aside because t[0] is overwritten before the rotation needs it for t[3].
            const TByteAES u = t[0];
            t[0] = TByteAES(TabelasAES.direta[t[1]] ^ rcon);
            t[1] = TabelasAES.direta[t[2]];
            t[2] = TabelasAES.direta[t[3]];
            t[3] = TabelasAES.direta[u];
            rcon = VezesXAES(rcon);
        }
        // Bytes 16 to 19 are key bytes 0 to 3 combined with t, so each word builds on the one 16
        // bytes earlier.
        for (int j = 0; j < 4; ++j)
            rodadas[i + j] = TByteAES(rodadas[i - 16 + j] ^ t[j]);
    }
}

void SomaChaveAES(TEstadoAES& s, const TByteAES* chave) {
    for (int i = 0; i < 16; ++i)
        s[i] ^= chave[i];
}

void CifraBlocoAES(TEstadoAES& s, const TByteAES (&rodadas)[176]) {
    SomaChaveAES(s, rodadas);
    for (int r = 1; r <= 10; ++r) {
        // A separate buffer is needed because the row shift reads from other columns: t[1] comes
        // from s[5], which must not be overwritten yet.
        TEstadoAES t;
        // SubBytes and ShiftRows: row i moves i columns to the left
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 4; ++i)
                t[i + 4 * c] = TabelasAES.direta[s[i + 4 * ((c + i) % 4)]];
        // The tenth round leaves out MixColumns, and decryption relies on that.
        if (r < 10)
            for (int c = 0; c < 4; ++c) { // MixColumns
                const TByteAES* a = t + 4 * c;
                s[4 * c + 0] = TByteAES(VezesXAES(a[0]) ^ MultiplicaAES(a[1], 3) ^ a[2] ^ a[3]);
                s[4 * c + 1] = TByteAES(a[0] ^ VezesXAES(a[1]) ^ MultiplicaAES(a[2], 3) ^ a[3]);
                s[4 * c + 2] = TByteAES(a[0] ^ a[1] ^ VezesXAES(a[2]) ^ MultiplicaAES(a[3], 3));
                s[4 * c + 3] = TByteAES(MultiplicaAES(a[0], 3) ^ a[1] ^ a[2] ^ VezesXAES(a[3]));
            }
        else
            for (int i = 0; i < 16; ++i)
                s[i] = t[i];
        SomaChaveAES(s, rodadas + 16 * r);
    }
}

void DecifraBlocoAES(TEstadoAES& s, const TByteAES (&rodadas)[176]) {
    // Starts with the last round key, at bytes 160 to 175, and undoes the rounds in reverse order.
    SomaChaveAES(s, rodadas + 160);
    for (int r = 9; r >= 0; --r) {
        TEstadoAES t;
        // InvShiftRows and InvSubBytes
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < 4; ++i)
                t[i + 4 * ((c + i) % 4)] = TabelasAES.inversa[s[i + 4 * c]];
        // The key is removed before the columns are unmixed, the exact reverse of encryption.
        // Swapping the two steps would need transformed round keys.
        SomaChaveAES(t, rodadas + 16 * r);
        // Encryption mixed columns in nine rounds, so they are unmixed for r = 9 to 1 and not in
        // the final pass.
        if (r > 0)
            for (int c = 0; c < 4; ++c) { // InvMixColumns
                const TByteAES* a = t + 4 * c;
                s[4 * c + 0] = TByteAES(MultiplicaAES(a[0], 14) ^ MultiplicaAES(a[1], 11) ^
                                        MultiplicaAES(a[2], 13) ^ MultiplicaAES(a[3], 9));
                s[4 * c + 1] = TByteAES(MultiplicaAES(a[0], 9) ^ MultiplicaAES(a[1], 14) ^
                                        MultiplicaAES(a[2], 11) ^ MultiplicaAES(a[3], 13));
                s[4 * c + 2] = TByteAES(MultiplicaAES(a[0], 13) ^ MultiplicaAES(a[1], 9) ^
                                        MultiplicaAES(a[2], 14) ^ MultiplicaAES(a[3], 11));
                s[4 * c + 3] = TByteAES(MultiplicaAES(a[0], 11) ^ MultiplicaAES(a[1], 13) ^
                                        MultiplicaAES(a[2], 9) ^ MultiplicaAES(a[3], 14));
            }
        else
            for (int i = 0; i < 16; ++i)
                s[i] = t[i];
    }
}

} // namespace

// Cifra true encrypts and false decrypts. The result has the length of the input; a length that is
// no multiple of 16, such as 17, returns false with Saida empty, and empty input succeeds with
// empty output. Saida is cleared before Dados is read, so the two must not be the same object.
bool BlocosAES128(const QByteArray& Dados, const TChaveAES128& Chave, bool Cifra, QByteArray& Saida) {
    Saida.clear();
    if (Dados.size() % 16 != 0) return false;
    TByteAES rodadas[176];
    ExpandeChaveAES(Chave, rodadas);
    Saida.resize(Dados.size());
    for (qsizetype b = 0; b < Dados.size(); b += 16) {
        TEstadoAES s;
        for (int i = 0; i < 16; ++i)
            s[i] = TByteAES(Dados[b + i]);
        if (Cifra)
            CifraBlocoAES(s, rodadas);
        else
            DecifraBlocoAES(s, rodadas);
        for (int i = 0; i < 16; ++i)
            Saida[b + i] = char(s[i]);
    }
    return true;
}

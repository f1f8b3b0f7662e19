/*
 * Compares BlocosAES128 with answers obtained independently of it: a published test vector, and
 * libcrypto's AES-128-ECB on pseudo-random input. Both comparisons run in each direction, the
 * third argument choosing between enciphering and deciphering, and a round trip must give the
 * input back. Lengths that are not a multiple of 16 must return false and leave no output.
 */
#include "platform/AES128.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

// the same cipher straight from libcrypto: AES-128-ECB without padding
QByteArray AesLibcrypto(const QByteArray& dados, const TChaveAES128& chave, bool cifra) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, chave.data(), nullptr, cifra ? 1 : 0);
    // Padding is on by default in libcrypto: 16 bytes would encipher to 32, and deciphering would
    // look for padding that is not there.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    QByteArray saida(dados.size() + 16, '\0');
    int n = 0, fim = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(saida.data()), &n,
                     reinterpret_cast<const unsigned char*>(dados.constData()), int(dados.size()));
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(saida.data()) + n, &fim);
    EVP_CIPHER_CTX_free(ctx);
    saida.resize(n + fim);
    return saida;
}

} // namespace

// the example of FIPS 197, appendix C.1
TEST(AES128, StandardExampleBothWays) {
    TChaveAES128 chave;
    for (int i = 0; i < 16; ++i)
        chave[size_t(i)] = std::uint8_t(i);
    const QByteArray claro = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    const QByteArray cifrado = QByteArray::fromHex("69c4e0d86a7b0430d8cdb78070b4c55a");
    QByteArray saida;
    ASSERT_TRUE(BlocosAES128(claro, chave, true, saida));
    EXPECT_EQ(saida.toHex(), cifrado.toHex());
    ASSERT_TRUE(BlocosAES128(cifrado, chave, false, saida));
    EXPECT_EQ(saida.toHex(), claro.toHex());
}

// random keys and data of several sizes give what libcrypto gives, each way
TEST(AES128, SameAsLibcryptoOnRandomKeysAndSizes) {
    // The fixed seed draws the same keys and data on each run, so a failure can be reproduced.
    QRandomGenerator gerador(20261216);
    // Size 0 counts as whole blocks: it must succeed with an empty result.
    for (const int tamanho : {0, 16, 32, 48, 160, 1024}) {
        for (int vez = 0; vez < 8; ++vez) {
            TChaveAES128 chave;
            for (auto& b : chave)
                b = std::uint8_t(gerador.bounded(256));
            QByteArray dados(tamanho, '\0');
            for (auto& c : dados)
                c = char(gerador.bounded(256));
            // Deciphering gets the same random bytes, not a ciphertext: without padding, any whole
            // blocks are valid input.
            for (const bool cifra : {true, false}) {
                QByteArray nosso;
                ASSERT_TRUE(BlocosAES128(dados, chave, cifra, nosso));
                EXPECT_EQ(nosso.toHex(), AesLibcrypto(dados, chave, cifra).toHex())
                    << "size " << tamanho << (cifra ? " enciphering" : " deciphering");
            }
            QByteArray ida, volta;
            ASSERT_TRUE(BlocosAES128(dados, chave, true, ida));
            ASSERT_TRUE(BlocosAES128(ida, chave, false, volta));
            EXPECT_EQ(volta, dados);
        }
    }
}

TEST(AES128, PartialBlocksAreRefused) {
    const TChaveAES128 chave{};
    for (const int tamanho : {1, 15, 17, 31}) {
        // Starts with text in it, so that finding it empty shows the refused call cleared the
        // output.
        QByteArray saida("resto");
        EXPECT_FALSE(BlocosAES128(QByteArray(tamanho, 'x'), chave, true, saida)) << tamanho;
        EXPECT_TRUE(saida.isEmpty());
        EXPECT_FALSE(BlocosAES128(QByteArray(tamanho, 'x'), chave, false, saida)) << tamanho;
    }
}

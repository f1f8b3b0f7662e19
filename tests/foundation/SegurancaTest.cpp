/*
 * Pins down the digests, signatures and AES encryption, in places byte by byte. Expected
 * ciphertexts come from AesBruto, which calls libcrypto directly, so the encryption is not
 * compared with itself. HashConexao builds the proof of connection that the signing and encrypting
 * calls demand along with the id. Each test creates a SegredosTeste before its first keyed call,
 * so that keys come from a private file or the built-in defaults and not from the machine's own
 * settings.
 */
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUSEGURDLL.h"
#include "foundation/nvusegur.h"
#include "platform/CodePage.h"
#include "PastasTeste.h"
#include "SegredosTeste.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace {

const QString Chave0 = QStringLiteral("chave-zero-de-teste-com-sessenta-e-quatro-caracteres-0123456789");
const QString Chave5 = QStringLiteral("chave-cinco-de-teste-com-sessenta-e-quatro-caracteres-012345678");

// AES-128-ECB without padding straight from libcrypto, under the MD5 of the pass phrase.
QByteArray AesBruto(const QByteArray& dados, const QString& frase, bool cifra) {
    // MD5 yields 16 bytes, exactly the key length of AES-128.
    TMD5Digest chave{};
    MD5Texto(frase, chave);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_CipherInit_ex(ctx, EVP_aes_128_ecb(), nullptr, chave.data(), nullptr, cifra ? 1 : 0);
    // Set after the cipher is chosen. With OpenSSL's own padding on, encryption would add a block
    // and decryption would check and strip bytes the tests want to see; without it the data must
    // be a multiple of 16 bytes.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    // EVP_CipherUpdate may need up to one block more room than its input; the resize below trims
    // to what was written.
    QByteArray saida(dados.size() + 16, '\0');
    int n = 0, fim = 0;
    EVP_CipherUpdate(ctx, reinterpret_cast<unsigned char*>(saida.data()), &n,
                     reinterpret_cast<const unsigned char*>(dados.constData()), int(dados.size()));
    EVP_CipherFinal_ex(ctx, reinterpret_cast<unsigned char*>(saida.data()) + n, &fim);
    EVP_CIPHER_CTX_free(ctx);
    saida.resize(n + fim);
    return saida;
}

QString HashConexao(std::int32_t id, std::int32_t codemp = 0) {
    return HashComChave(codemp, QString::number(id));
}

} // namespace

TEST(Seguranca, KeyedDigestUsesTheProtectedKeysAndKeyZeroOutsideTheRange) {
    SegredosTeste segredos{{"ChaveSeguranca0", Chave0}, {"ChaveSeguranca5", Chave5}};
    EXPECT_EQ(HashComChave(0, "123"), MD5Hexa("123" + Chave0));
    EXPECT_EQ(HashComChave(5, "123"), MD5Hexa("123" + Chave5));
    // Keys are numbered 0 to 13, so 14 is the first index past the end; an index outside the range
    // falls back to key 0.
    for (int indice : {14, -1, 1000})
        EXPECT_EQ(HashComChave(indice, "123"), HashComChave(0, "123")) << indice;
    // keys not in the file keep their built-in defaults, all different
    EXPECT_NE(HashComChave(1, "123"), HashComChave(2, "123"));
    EXPECT_NE(HashComChave(13, "123"), HashComChave(0, "123"));
}

TEST(Seguranca, AnyDifferenceInTheConnectionHashIsRefused) {
    SegredosTeste segredos;
    const std::int32_t id = 421337;
    const QString hash = HashConexao(id);
    ASSERT_EQ(hash.size(), 32);
    // Without this, a function that refused every hash would pass the loop below.
    EXPECT_NE(CriptografaComConexao(id, hash, "texto"), "Hash de Conexão não Confere!");
    for (int i = 0; i < hash.size(); ++i) {
        QString errado = hash;
        // Guarantees a change at position i: a 0 turns into 1, and any other character into 0.
        errado[i] = hash[i] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(CriptografaComConexao(id, errado, "texto"), "Hash de Conexão não Confere!") << i;
        EXPECT_EQ(DescriptografaComConexao(id, errado, "AAAAAAAAAAAAAAAAAAAAAA=="),
                  "Hash de Conexão não Confere!")
            << i;
        EXPECT_EQ(AssinaturaTexto(id, errado, "texto", "x", 0), "ERRO Hash de Conexão não Confere!") << i;
    }
    // The comparison is case-sensitive and the digest is in upper case. Lowering it changes
    // something only if it holds a letter, so another id must still give one.
    EXPECT_EQ(CriptografaComConexao(id, hash.toLower(), "texto"), "Hash de Conexão não Confere!");
    EXPECT_EQ(CriptografaComConexao(id, hash.left(31), "texto"), "Hash de Conexão não Confere!");
    EXPECT_EQ(CriptografaComConexao(id + 1, hash, "texto"), "Hash de Conexão não Confere!");
}

TEST(Seguranca, AssinaTabChecksItsArgumentsInOrder) {
    SegredosTeste segredos;
    const std::int32_t id = 77;
    const QString h0 = HashConexao(id), h5 = HashConexao(id, 5);
    // Rows with several faults fix the order of the checks, since the first one found is reported.
    // With code 5, TT_VEN is refused to a partner, but 14 is reported as an invalid code, so the
    // range is tested before the permission.
    struct Caso {
        QString tab, texto;
        std::int32_t id;
        QString hash, caminho;
        std::int32_t codemp;
        QString esperado;
    } casos[] = {
        {"tt_uid", "x", id, h0, "k", 0,
         "ERRO [Assinatura da tt_uid]: Parâmetro [pTab] inválido: \"tt_uid\"."},
        {"", "x", id, h0, "k", 0, "ERRO [Assinatura da ]: Parâmetro [pTab] inválido: \"\"."},
        {"TT_VEN", "x", id, h5, "k", 5,
         "ERRO [Assinatura da TT_VEN]: Parceiro sem permissão para assinar a tabela [TT_VEN]."},
        {"TT_VEN", "x", id, h0, "k", 14,
         "ERRO [Assinatura da TT_VEN]: Parâmetro [pCodemp] inválido: \"14\"."},
        {"TT_ORC", "x", id, h0, "k", -1,
         "ERRO [Assinatura da TT_ORC]: Parâmetro [pCodemp] inválido: \"-1\"."},
        // the table is checked before the code, the code before the other arguments
        {"TT_XXX", "", 0, "", "", 14, "ERRO [Assinatura da TT_XXX]: Parâmetro [pTab] inválido: \"TT_XXX\"."},
        {"TT_VEN", "", 0, "", "", 14, "ERRO [Assinatura da TT_VEN]: Parâmetro [pCodemp] inválido: \"14\"."},
        {"TT_VEN", "", id, h0, "k", 0, "ERRO [Assinatura da TT_VEN]: Parâmetro [pTexto] não informado."},
        {"TT_VEN", "x", 0, HashConexao(0), "k", 0,
         "ERRO [Assinatura da TT_VEN]: Parâmetro [pID] não informado."},
        {"TT_VEN", "x", id, "", "k", 0,
         "ERRO [Assinatura da TT_VEN]: Parâmetro [pHashConexao] não informado."},
        {"TT_VEN", "x", id, h0, "", 0,
         "ERRO [Assinatura da TT_VEN]: Parâmetro [pCaminhoChavePrivada] não informado."},
        // a partner proves its connection under its own key
        {"TT_ORC", "x", id, h0, "k", 5, "ERRO Hash de Conexão não Confere!"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AssinaTab(c.tab, c.texto, c.id, c.hash, c.caminho, c.codemp), c.esperado)
            << qPrintable(c.esperado);
    // The tables a partner may sign, with a hash made under its own key; EhAssinatura tells a
    // signature from an ERRO text.
    for (const char* tabela : {"TT_ORC", "TT_IOR", "TT_UID"})
        EXPECT_TRUE(EhAssinatura(AssinaTab(tabela, "x", id, h5, "k", 5))) << tabela;
    EXPECT_TRUE(EhAssinatura(AssinaTab("TD_ISS", "x", id, h0, "k", 0)));
}

TEST(Seguranca, SignatureIsTheCipherOfTheDigestsFirstSixteenCharacters) {
    SegredosTeste segredos{{"ChaveSeguranca0", Chave0}};
    const QString texto = QStringLiteral("1234MARIAçã");
    // The digest covers the table name, the text and the company code, joined without separators.
    const QString digesto = MD5Hexa("TT_VEN" + texto + "0");
    // The first 16 hexadecimal characters are taken as 16 bytes, one AES block, so the signature
    // has 32 upper-case hexadecimal digits.
    const QString esperado =
        QString::fromLatin1(AesBruto(digesto.left(16).toLatin1(), Chave0, true).toHex().toUpper());
    EXPECT_EQ(AssinaTab("TT_VEN", texto, 9, HashConexao(9), "k", 0), esperado);
    // the connection does not enter the signature; the company code does
    EXPECT_EQ(AssinaTab("TT_VEN", texto, 31, HashConexao(31), "k", 0), esperado);
    EXPECT_NE(AssinaTab("TT_UID", texto, 31, HashConexao(31, 3), "k", 3),
              AssinaTab("TT_UID", texto, 31, HashConexao(31), "k", 0));
    // Here the digest covers the text alone, with no table name or company code, and the path may
    // be empty.
    EXPECT_EQ(
        AssinaturaTexto(9, HashConexao(9), "abc", "", 0),
        QString::fromLatin1(AesBruto(MD5Hexa("abc").left(16).toLatin1(), Chave0, true).toHex().toUpper()));
}

TEST(Seguranca, EncryptionRoundTripsAndKeepsTheBlockLayout) {
    SegredosTeste segredos{{"ChaveSeguranca0", Chave0}};
    EXPECT_EQ(Criptografa(""), "");
    EXPECT_EQ(Descriptografa(""), "");
    // The ciphertext is always longer than the text: 15 bytes fill one block of 16, or 24 base64
    // characters; 16 bytes need a second block, 32 bytes or 44 characters; 44 bytes take 48, or 64
    // characters.
    struct Caso {
        QString texto;
        int base64;
    } casos[] = {
        {QString(15, QLatin1Char('a')), 24},           {QString(16, QLatin1Char('b')), 44},
        {QString(17, QLatin1Char('c')), 44},           {QString(44, QLatin1Char('d')), 64},
        {QStringLiteral("Ação, pão e café: ÇÉ€"), 44},
    };
    for (const Caso& c : casos) {
        const QString cifrado = Criptografa(c.texto);
        EXPECT_EQ(cifrado.size(), c.base64) << qPrintable(c.texto);
        EXPECT_EQ(Descriptografa(cifrado), c.texto);
        // the hexadecimal form holds the same bytes
        EXPECT_EQ(CriptografaTexto(c.texto),
                  QString::fromLatin1(QByteArray::fromBase64(cifrado.toLatin1()).toHex().toUpper()));
        // whole blocks, then the rest zero-filled with its count in the last byte
        const QByteArray bytes = ToWin1252(c.texto);
        const QByteArray claro = AesBruto(QByteArray::fromBase64(cifrado.toLatin1()), Chave0, false);
        const int inteiros = int(bytes.size()) / 16 * 16, resto = int(bytes.size()) - inteiros;
        // For 17 bytes: one whole block, then the last byte, 14 zeros and a 1. For 16 bytes the
        // closing block is 16 zeros, the count being 0.
        QByteArray final = bytes.mid(inteiros) + QByteArray(15 - resto, '\0') + char(resto);
        EXPECT_EQ(claro, bytes.left(inteiros) + final) << qPrintable(c.texto);
    }
    // accented characters are their single Windows-1252 bytes
    EXPECT_EQ(AesBruto(QByteArray::fromBase64(Criptografa("ç").toLatin1()), Chave0, false).left(2),
              QByteArray("\xE7\x00", 2));
}

TEST(Seguranca, DecryptionOfForeignTextGivesAMessage) {
    SegredosTeste segredos{{"ChaveSeguranca0", Chave0}};
    const QString bom = Criptografa("segredo");
    QByteArray cabeca = AesBruto(QByteArray(16, char(200)), Chave0, true); // final block counting 200 bytes
    // In order: not base64, three bytes, a 16-byte cipher cut to 15, a count above 15, and three
    // bytes again. Each must come back as a message, not as an exception or garbled text.
    for (const QString& estranho :
         {QStringLiteral("não é base64!"), QStringLiteral("QUJD"), bom.left(bom.size() - 4),
          QString::fromLatin1(cabeca.toBase64()), QStringLiteral("YWJj")}) {
        const QString r = Descriptografa(estranho);
        EXPECT_FALSE(r.isEmpty()) << qPrintable(estranho);
        EXPECT_NE(r, "segredo");
        EXPECT_TRUE(r.startsWith("Texto criptografado inválido")) << qPrintable(r);
    }
    QByteArray dados;
    QString erro;
    EXPECT_FALSE(DecifraAES(cabeca, Chave0, dados, &erro));
    // Descriptografa turns an empty text into an empty one, but DecifraAES refuses empty data.
    EXPECT_FALSE(DecifraAES(QByteArray(), Chave0, dados, &erro));
    ASSERT_TRUE(DecifraAES(CifraAES(QByteArray("\x00\x01\xFF", 3), "frase"), "frase", dados));
    EXPECT_EQ(dados, QByteArray("\x00\x01\xFF", 3));
}

TEST(Seguranca, AccessRowSignature) {
    SegredosTeste segredos;
    PastasTeste pastas;
    const QDateTime quando(QDate(2026, 3, 5), QTime(14, 7, 9));
    // Each text is trimmed and put in upper case, then everything is joined without separators:
    // PC-01, 5 and 6.8-R4 become PC-0156.8-R4.
    EXPECT_EQ(TextoRegistroAcesso(15, " maria ", "pc-01 ", quando, 5, " 6.8-r4", "nvorder", 3021),
              "15MARIA05/03/2026 14:07:09PC-0156.8-R4NVORDER3021");
    // a DATOPE of 0 leaves the date out, without blanks
    EXPECT_EQ(
        TextoRegistroAcesso(15, "maria", "pc", QDateTime(QDate(1899, 12, 30), QTime(0, 0)), 5, "v", "s", 7),
        "15MARIAPC5VS7");
    EXPECT_EQ(TextoRegistroAcesso(15, "maria", "pc", QDateTime(), 5, "v", "s", 7), "15MARIAPC5VS7");

    IdConexaoAssinatura = "5150";
    const QString assinatura =
        AssinaRegistroAcesso(15, " maria ", "pc-01 ", quando, 5, " 6.8-r4", "nvorder", 3021);
    // The id is 5150 above but 1 here, because the connection does not enter the signature. The
    // text is TT_UID, the row and the company code 0, hence 3021 followed by 0.
    EXPECT_EQ(assinatura,
              AssinaturaTexto(1, HashConexao(1), "TT_UID15MARIA05/03/2026 14:07:09PC-0156.8-R4NVORDER30210",
                              "k", 0));
    IdConexaoAssinatura.clear();
    EXPECT_EQ(AssinaRegistroAcesso(15, "maria", "pc", quando, 5, "v", "s", 7),
              "ERRO [Assinatura da TT_UID]: Parâmetro [pID] não informado.");

    // the lowest connection the service hands out is 1, never the "no connection" 0: the draw at its
    // lower bound still signs and encrypts
    auto sorteio = SorteioConexao();
    SorteioConexao() = [](std::int32_t menor, std::int32_t) { return menor; };
    EXPECT_EQ(Conecta(0), 1);
    IdConexaoAssinatura = QString::number(Conecta(0));
    EXPECT_TRUE(EhAssinatura(AssinaRegistroAcesso(15, "maria", "pc", quando, 5, "v", "s", 7)));
    EXPECT_EQ(Descriptografa(Criptografa("senha")), "senha");
    SorteioConexao() = sorteio;
    IdConexaoAssinatura.clear();

    // With or without the final slash, the folder must give the same path.
    SetExecutableDir(pastas.raiz.path() + "/bin");
    EXPECT_EQ(ArquivoChavePrivada(), pastas.raiz.path() + "/bin/chvasn1.prv");
    SetExecutableDir(pastas.raiz.path() + "/bin/");
    EXPECT_EQ(ArquivoChavePrivada(), pastas.raiz.path() + "/bin/chvasn1.prv");
}

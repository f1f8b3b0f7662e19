/*
 * Turns text into ciphers and signatures with AES-128 and MD5, under keys picked by number.
 * Operations that take a connection first recompute its hash from the ID and refuse on a mismatch;
 * the text then goes through CifraAES and comes back as hexadecimal or Base64. AssinaTab screens
 * its parameters and hands the composed text to AssinaturaTexto, which does the signing. Failures
 * of the text operations come back in the same string as results, so callers must tell the two
 * apart.
 */
#include "foundation/NVUSEGURDLL.h"
#include "foundation/NVUCRMD5.h"
#include "platform/AES128.h"
#include "platform/CodePage.h"
#include "platform/Segredos.h"

#include <QRandomGenerator>
#include <QStringList>
#include <array>
#include <memory>

namespace {

// Bounds both the default array and the index check in Chave. If it grows without a new default,
// the extra entries become null pointers that Chave would read.
constexpr int QuantidadeChaves = 14;

// Defaults of the built-in keys; an installation overrides them in the protected settings file.
const std::array<const char*, QuantidadeChaves> ChavesPadrao = {
    "Hq61kGukTHlWiegBLFjasGRzy7XEOZmUvpK9kbHNFAE7j2OoE1ccQ36L7NBy9hy4",
    "O8ZKaBaX75SPvwyTL2PxjoRODQyhey8QnwOWnbSRmLW39gRczq16T5fo7zmh4gzS",
    "tpqq8xTChIcN41EXHeTBOHExgzsQshJnJ5jBajGEA0ajmY9BmXa4hIJ3POULBgCF",
    "DomF9vH6wM1xvxih290ZC6uwvyqmw7DoGtwxJ0mX5AtnSk18lBPXpvWQqCSpRlF3",
    "k4Dw1c1hcggPHH12RhakTOL7dcHneDzgYYNlUMHoEFuE2bLIq76LQqRQIIKAY3UT",
    "YGNulQqXiLY4IcyiAhJfhKJMvgBxK7Zg3iK6tNfMac0HnSxiZZjmdCyoB7KHYyOQ",
    "D2Z3j71QZVwOQLU8aMemLsDIsdxuGNfvsEBo8XrvM5rewXpnSlOVijKXvOoNpSLc",
    "gZl21lwPRy0bc4ktx07iO7sV2NnmdpRlEE0X5CVp6GcIu9ql9bGSRMENn7hkSTiS",
    "YRNlhTrbsiynhBZR9dZLvew0RBWWH4yNaSNe6yLHpAS86KKTOCIJVgLnEdF1NQBw",
    "bREfd5njsvdIl9zXqS2pScDaBw3AL3FqTm2MGHctQrcC3WUtS93TcrUFQSbmkHtp",
    "HbmUS8YdUNzq4d9OaPOWvHilVlvgcoqVjdwMjO0kE4j6wbqby1NFPqHgYDIY3J95",
    "8eIETe8vkC5oYJJ2hCoXBiQRlwYaxOdfoO7pbr4Kh1g0Y3sp3Vl9osW4CdD7nIeG",
    "U6zq4jd6BSEDVadOWtogqOIjXudEgvqlIFo1c3kdNFuLy1kE6t1gARi51aFUpZxc",
    "0fgCBmIjEomKjAtolNyW2BxBcjujZtvZXfO452qKAt9ihdOFkRdx424g2WKohmqp",
};

// The index is corrected before both uses, so the setting name and the default belong to the same
// key: 14 and -1 both read "ChaveSeguranca0" with the first default.
QString Chave(std::int32_t indice) {
    if (indice < 0 || indice >= QuantidadeChaves) indice = 0;
    return Segredo(QStringLiteral("ChaveSeguranca%1").arg(indice),
                   QLatin1String(ChavesPadrao[size_t(indice)]));
}

// Tables whose rows the service signs; partners (codes 1 to 13) sign only the last three.
const QStringList TabelasAssinadas = {
    QStringLiteral("TT_UID"), QStringLiteral("TD_ECF"), QStringLiteral("TT_ECF"), QStringLiteral("TR_ECF"),
    QStringLiteral("TT_LID"), QStringLiteral("TT_VEN"), QStringLiteral("TT_IVE"), QStringLiteral("TT_ORC"),
    QStringLiteral("TT_IOR"), QStringLiteral("TT_PRE"), QStringLiteral("TD_FIL"), QStringLiteral("TT_SAL"),
    QStringLiteral("TT_PRO"), QStringLiteral("TT_CFG"), QStringLiteral("TT_GRA"), QStringLiteral("TD_ICM"),
    QStringLiteral("TT_IUF"), QStringLiteral("TD_MED"), QStringLiteral("TD_TAN"), QStringLiteral("TD_BOM"),
    QStringLiteral("TD_BIC"), QStringLiteral("TT_ABA"), QStringLiteral("TT_ASS"), QStringLiteral("TT_CLI"),
    QStringLiteral("TT_EST"), QStringLiteral("TT_IMU"), QStringLiteral("TD_ISS")};
// AssinaTab checks TabelasAssinadas first, so a table added here must be in that list too or it is
// still refused.
const QStringList TabelasParceiros = {QStringLiteral("TT_ORC"), QStringLiteral("TT_IOR"),
                                      QStringLiteral("TT_UID")};

const QString MsgHashNaoConfere = QStringLiteral("Hash de Conexão não Confere!");

// The company code serves as the key index and the ID is hashed as decimal text. The comparison is
// case-sensitive, so a hash sent in lower case does not match the upper-case digest.
bool ConexaoConfere(std::int32_t id, const QString& hash, std::int32_t codemp) {
    return HashComChave(codemp, QString::number(id)) == hash;
}

// Enciphers or deciphers whole blocks under the key of the pass phrase.
bool Blocos(const QByteArray& entrada, const QString& fraseSenha, bool cifra, QByteArray& saida) {
    // The 16 bytes of the MD5 digest are used directly as the AES-128 key.
    TMD5Digest chave{};
    MD5Texto(fraseSenha, chave);
    return BlocosAES128(entrada, chave, cifra, saida);
}

} // namespace

QByteArray CifraAES(const QByteArray& dados, const QString& fraseSenha) {
    // Integer division drops the partial block: 37 bytes give 32 here, leaving 5 for the final
    // block and 48 bytes of cipher in all.
    const qsizetype inteiros = dados.size() / 16 * 16;
    QByteArray claro = dados.left(inteiros);
    QByteArray final(16, '\0');
    const qsizetype resto = dados.size() - inteiros;
    // The remainder is at most 15, so the loop never reaches byte 15, which is reserved for the
    // count.
    for (qsizetype i = 0; i < resto; ++i)
        final[i] = dados[inteiros + i];
    // Data that fill whole blocks still get a final block, with count 0. Even empty input
    // therefore yields 16 bytes, which lets the callers read an empty result as failure.
    final[15] = char(resto);
    claro += final;
    QByteArray cifrado;
    if (!Blocos(claro, fraseSenha, true, cifrado)) return QByteArray();
    return cifrado;
}

// The output dados is assigned only on success; on failure it keeps its former content and erro,
// when given, receives the reason.
bool DecifraAES(const QByteArray& cifrado, const QString& fraseSenha, QByteArray& dados, QString* erro) {
    auto falha = [&](const QString& msg) {
        if (erro) *erro = msg;
        return false;
    };
    if (cifrado.isEmpty() || cifrado.size() % 16 != 0)
        return falha(QStringLiteral("Texto criptografado inválido: o tamanho não é múltiplo do bloco."));
    QByteArray claro;
    // The size comparison also guarantees that the last byte read below exists.
    if (!Blocos(cifrado, fraseSenha, false, claro) || claro.size() != cifrado.size())
        return falha(QStringLiteral("Falha ao descriptografar o texto."));
    // The cast matters where char is signed: a byte such as 0x90 would otherwise become negative
    // and slip under the limit of 15.
    const int resto = static_cast<unsigned char>(claro.at(claro.size() - 1));
    if (resto > 15) return falha(QStringLiteral("Texto criptografado inválido: bloco final corrompido."));
    // Drops the final block and puts back its data bytes: 48 bytes with a count of 5 give 48 - 16
    // + 5 = 37.
    dados = claro.left(claro.size() - 16 + resto);
    return true;
}

// The function object is a static returned by reference, so assigning to it changes the draw for
// every later Conecta in the process.
std::function<std::int32_t(std::int32_t, std::int32_t)>& SorteioConexao() {
    static std::function<std::int32_t(std::int32_t, std::int32_t)> sorteio = [](std::int32_t menor,
                                                                                std::int32_t limite) {
        return std::int32_t(QRandomGenerator::global()->bounded(menor, limite));
    };
    return sorteio;
}

std::int32_t Conecta(std::int32_t) {
    return SorteioConexao()(1, 999999999);
}

QString HashComChave(std::int32_t pIndice, const QString& pTexto) {
    return MD5Hexa(pTexto + Chave(pIndice));
}

QString CriptografaTexto(const QString& pTexto) {
    const QByteArray cifrado = CifraAES(ToWin1252(pTexto), Chave(0));
    if (cifrado.isEmpty()) return QStringLiteral("Falha ao criptografar o texto.");
    return QString::fromLatin1(cifrado.toHex().toUpper());
}

// The connection is checked with company code 0, so the hash must have been made under key 0; one
// made under a partner's key is refused here.
QString CriptografaComConexao(std::int32_t pId, const QString& pHashConexao, const QString& pTexto) {
    if (!ConexaoConfere(pId, pHashConexao, 0)) return MsgHashNaoConfere;
    const QByteArray cifrado = CifraAES(ToWin1252(pTexto), Chave(0));
    if (cifrado.isEmpty()) return QStringLiteral("Falha ao criptografar o texto.");
    return QString::fromLatin1(cifrado.toBase64());
}

QString DescriptografaComConexao(std::int32_t pId, const QString& pHashConexao, const QString& pTexto) {
    if (!ConexaoConfere(pId, pHashConexao, 0)) return MsgHashNaoConfere;
    // By default Qt skips characters outside the Base64 alphabet; this option makes them an error.
    // The length test that follows also demands complete groups of four.
    const QByteArray::FromBase64Result base64 =
        QByteArray::fromBase64Encoding(pTexto.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!base64 || pTexto.size() % 4 != 0)
        return QStringLiteral("Texto criptografado inválido: não está em Base64.");
    QByteArray claro;
    QString erro;
    if (!DecifraAES(*base64, Chave(0), claro, &erro)) return erro;
    return FromWin1252(claro);
}

// The connection is proved under the key of pCodemp, but the signature is enciphered under key 0.
// The company therefore affects the signature only through the text, which is why AssinaTab
// appends its code.
QString AssinaturaTexto(std::int32_t pId, const QString& pHashConexao, const QString& pTexto, const QString&,
                        std::int32_t pCodemp) {
    if (!ConexaoConfere(pId, pHashConexao, pCodemp)) return QStringLiteral("ERRO ") + MsgHashNaoConfere;
    // the signature is the cipher of the first 16 characters of the digest text
    const QByteArray cifrado = CifraAES(MD5Hexa(pTexto).toLatin1(), Chave(0));
    // The 32 digest characters encipher to 48 bytes, of which the first 16 become the 32 digits
    // that EhAssinatura accepts.
    if (cifrado.size() < 16) return QStringLiteral("ERRO Falha ao criptografar a assinatura.");
    return QString::fromLatin1(cifrado.left(16).toHex().toUpper());
}

QString AssinaTab(const QString& pTab, const QString& pTexto, std::int32_t pID, const QString& pHashConexao,
                  const QString& pCaminhoChavePrivada, std::int32_t pCodemp) {
    auto erro = [&](const QString& msg) {
        return QStringLiteral("ERRO [Assinatura da ") + pTab + QStringLiteral("]: ") + msg;
    };
    if (!TabelasAssinadas.contains(pTab))
        return erro(QStringLiteral("Parâmetro [pTab] inválido: \"") + pTab + QStringLiteral("\"."));
    // Partner codes coincide with key indexes 1 to 13 and 0 uses the default key. Other codes are
    // refused here, so Chave's fallback to key 0 is not reached through this path.
    if (pCodemp >= 1 && pCodemp <= 13) {
        if (!TabelasParceiros.contains(pTab))
            return erro(QStringLiteral("Parceiro sem permissão para assinar a tabela [") + pTab +
                        QStringLiteral("]."));
    } else if (pCodemp != 0) {
        return erro(QStringLiteral("Parâmetro [pCodemp] inválido: \"") + QString::number(pCodemp) +
                    QStringLiteral("\"."));
    }
    if (pTexto.isEmpty()) return erro(QStringLiteral("Parâmetro [pTexto] não informado."));
    if (pID == 0) return erro(QStringLiteral("Parâmetro [pID] não informado."));
    if (pHashConexao.isEmpty()) return erro(QStringLiteral("Parâmetro [pHashConexao] não informado."));
    if (pCaminhoChavePrivada.isEmpty())
        return erro(QStringLiteral("Parâmetro [pCaminhoChavePrivada] não informado."));
    // Table and company are signed with the row: text "abc" of TT_ORC for company 3 is signed as
    // "TT_ORCabc3". Changing this order or composition changes every signature, so stored ones
    // would no longer match.
    return AssinaturaTexto(pID, pHashConexao, pTab + pTexto + QString::number(pCodemp), pCaminhoChavePrivada,
                           pCodemp);
}

QString VersaoSeguranca() {
    return QStringLiteral("7.00");
}

// Tests form, not authenticity. Lower-case digits pass too, although AssinaturaTexto produces
// upper case.
bool EhAssinatura(const QString& texto) {
    if (texto.size() != 32) return false;
    for (QChar c : texto)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) &&
            !(c >= QLatin1Char('A') && c <= QLatin1Char('F')) &&
            !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    return true;
}

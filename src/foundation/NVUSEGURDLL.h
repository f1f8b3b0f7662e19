#pragma once
// The record-signing and encryption service: connection IDs proved by a keyed hash, record
// signatures of the fiscal and sales tables, AES-128 text encryption and a keyed digest.
// Its operations never raise: a failure comes back as the result text.
//
// Keys: fourteen built-in texts numbered 0 to 13 (settings "ChaveSeguranca0" ... "ChaveSeguranca13"
// of the protected settings file); key 0 is the default and the AES pass phrase. Texts are
// digested and enciphered as their Windows-1252 bytes.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>

// A random connection ID from 1 to 999,999,998 (the company code does not change it); 0 stands
// for no connection and is never handed out.
std::int32_t Conecta(std::int32_t pCodemp);
// The draw behind Conecta: a number from `menor` up to, not including, `limite`. Tests replace it.
std::function<std::int32_t(std::int32_t menor, std::int32_t limite)>& SorteioConexao();
// MD5 of the text followed by the key of that index (any index outside 0..13 selects key 0),
// as 32 upper-case hexadecimal digits.
QString HashComChave(std::int32_t pIndice, const QString& pTexto);
// AES-128 of the text under key 0, in upper-case hexadecimal.
QString CriptografaTexto(const QString& pTexto);
// AES-128 of the text under key 0, in Base64, for a caller that proves connection pId.
QString CriptografaComConexao(std::int32_t pId, const QString& pHashConexao, const QString& pTexto);
// The text enciphered by CriptografaComConexao; otherwise the failure's message.
QString DescriptografaComConexao(std::int32_t pId, const QString& pHashConexao, const QString& pTexto);
// The 32-digit signature of a text, or "ERRO " and the failure's message.
QString AssinaturaTexto(std::int32_t pId, const QString& pHashConexao, const QString& pTexto,
                        const QString& pCaminhoChavePrivada, std::int32_t pCodemp);
// The signature of a row of one of the signed tables, or "ERRO [Assinatura da <table>]: ...".
QString AssinaTab(const QString& pTab, const QString& pTexto, std::int32_t pID, const QString& pHashConexao,
                  const QString& pCaminhoChavePrivada, std::int32_t pCodemp);
// The service's version, compared with TT_IDF.VERSEG by the access registration.
QString VersaoSeguranca();

// True when the text has the form of a signature: exactly 32 hexadecimal digits.
bool EhAssinatura(const QString& texto);

// The cipher itself, for texts, streams and files: AES-128 in ECB mode with the key generated
// from the pass phrase (the MD5 digest of its Windows-1252 bytes). The data are enciphered as
// their whole 16-byte blocks followed by one final block holding the remaining 0 to 15 bytes,
// zero-filled, with their count in its last byte.
QByteArray CifraAES(const QByteArray& dados, const QString& fraseSenha);
// Reverses CifraAES; false (with the reason in erro) when the data are not whole blocks or the
// final block's count is above 15.
bool DecifraAES(const QByteArray& cifrado, const QString& fraseSenha, QByteArray& dados,
                QString* erro = nullptr);

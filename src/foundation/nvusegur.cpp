/*
 * Wraps the signing service for two uses: enciphering short texts and signing access rows. The
 * text functions open a connection for each call and pass its ID with the matching hash. The
 * signature instead reuses the connection in IdConexaoAssinatura, which must be set before
 * AssinaRegistroAcesso is called.
 */
#include "foundation/nvusegur.h"
#include "foundation/NVUSEGURDLL.h"
#include "platform/Paths.h"

QString IdConexaoAssinatura;

QString ArquivoChavePrivada() {
    return WithTrailingDelimiter(NormalizePath(ExecutableDir())) + QStringLiteral("chvasn1.prv");
}

namespace {
// A fresh connection of company 0 and its hash.
std::int32_t NovaConexao(QString& hash) {
    const std::int32_t id = Conecta(0);
    // The hash is computed from the ID's decimal text, so the two must be passed on as a pair.
    hash = HashComChave(0, QString::number(id));
    return id;
}
} // namespace

QString Criptografa(const QString& Texto) {
    if (Texto.isEmpty()) return QString();
    QString hash;
    const std::int32_t id = NovaConexao(hash);
    return CriptografaComConexao(id, hash, Texto);
}

QString Descriptografa(const QString& Texto) {
    if (Texto.isEmpty()) return QString();
    QString hash;
    const std::int32_t id = NovaConexao(hash);
    return DescriptografaComConexao(id, hash, Texto);
}

QString TextoRegistroAcesso(qint64 CODUID, const QString& USEROS, const QString& NOMMAQ,
                            const QDateTime& DATOPE, qint64 VERBAS, const QString& VERSIS,
                            const QString& NOMSIS, qint64 SESSION_ID) {
    // 30 December 1899 is day zero of Delphi's TDateTime, so it counts as no date.
    const bool dataZero = !DATOPE.isValid() || DATOPE == QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    // User 7, " ana ", "pc1", 2 January 2024 03:04:05, 3, "1.0", "nvf" and session 99 give
    // "7ANA02/01/2024 03:04:05PC131.0NVF99".
    return QString::number(CODUID) + USEROS.trimmed().toUpper() +
           (dataZero ? QString() : DATOPE.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))) +
           NOMMAQ.trimmed().toUpper() + QString::number(VERBAS) + VERSIS.trimmed().toUpper() +
           NOMSIS.trimmed().toUpper() + QString::number(SESSION_ID);
}

QString AssinaRegistroAcesso(qint64 CODUID, const QString& USEROS, const QString& NOMMAQ,
                             const QDateTime& DATOPE, qint64 VERBAS, const QString& VERSIS,
                             const QString& NOMSIS, qint64 SESSION_ID) {
    const std::int32_t id = IdConexaoAssinatura.toInt();
    return AssinaTab(QStringLiteral("TT_UID"),
                     TextoRegistroAcesso(CODUID, USEROS, NOMMAQ, DATOPE, VERBAS, VERSIS, NOMSIS, SESSION_ID),
                     id, HashComChave(0, QString::number(id)), ArquivoChavePrivada(), 0);
}

#pragma once
// The program's side of the record-signing service: the access-row signature and the text
// cipher of the saved credentials. Each opens its own connection to the service (company 0).

#include <QDateTime>
#include <QString>

// The connection ID, in decimal, that the access registration obtained just before signing.
extern QString IdConexaoAssinatura;
// The private-key path handed to the service: "chvasn1.prv" in the executable's folder.
QString ArquivoChavePrivada();

// "" for an empty text; otherwise the Base64 cipher of the text (or the service's failure message).
QString Criptografa(const QString& Texto);
// "" for an empty text; otherwise the text enciphered by Criptografa (or the failure message).
QString Descriptografa(const QString& Texto);

// The signature of an access row of TT_UID (or the service's "ERRO ..." text), on the connection
// of IdConexaoAssinatura. A DATOPE that is null (or day zero) leaves the date out.
QString AssinaRegistroAcesso(qint64 CODUID, const QString& USEROS, const QString& NOMMAQ,
                             const QDateTime& DATOPE, qint64 VERBAS, const QString& VERSIS,
                             const QString& NOMSIS, qint64 SESSION_ID);
// The text that AssinaRegistroAcesso signs (the row's values joined without separators).
QString TextoRegistroAcesso(qint64 CODUID, const QString& USEROS, const QString& NOMMAQ,
                            const QDateTime& DATOPE, qint64 VERBAS, const QString& VERSIS,
                            const QString& NOMSIS, qint64 SESSION_ID);

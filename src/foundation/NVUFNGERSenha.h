#pragma once
// General functions: the rules a new system password must follow, its expiry and its storage.
// Statements run on the BDE session's first database; the login name is compared with APEUSU
// as given (callers pass the stored upper-case name).

#include <QString>

// Empty when the new password is acceptable; otherwise the message of the first rule it breaks.
// Database errors reach the caller.
void ValidaNovaSenha(const QString& Usuario, const QString& NovaSenha, const QString& Confirmacao,
                     QString& Mensagem);
// True when TT_CFG.EXPIRAR_SENHA is 1 or more and the server clock has reached the user's VALSEN
// (a password without a date counts as expired).
bool SenhaExpirada(const QString& Usuario);
// Stores the MD5 of the new password, empties the older digests and sets the expiry date: the
// same password keeps its date, a new one gets today plus TT_CFG.EXPIRAR_SENHA days. Erro is
// empty on success; nothing is raised.
void GravaNovaSenha(const QString& Usuario, const QString& NovaSenha, QString& Erro);

#pragma once
// The one message routine of the program and the error log.

#include <QString>

// Shows Texto (cut to 4096 characters) with the icon and buttons of the kind and returns the
// button pressed (1 OK, 2 Cancel, 6 Yes, 7 No). Kinds: 0 error (also written to the error
// log), 1 warning, 2 information, 3 Yes/No, 4 Yes/No/Cancel, 5 OK/Cancel, any other error.
// Raises nothing: a log that cannot be written does not cost the caller the answer.
int Mensagem(const QString& Texto, const QString& Titulo, int Tipo, const QString& Detalhe = QString());
// A question (kinds 3 to 5) whose Enter answers BotaoPadrao (mbNo, mbCancel ...): a question whose
// first answer would undo the user's work makes the safe one the default.
int Mensagem(const QString& Texto, const QString& Titulo, int Tipo, int BotaoPadrao);
// Shows and logs, titled "Erro", the program's own words with the server's text below them.
void MensagemErroOriginal(const QString& Texto, const QString& TextoServidor);
// The error log: the executable's name with ".LOG" in the private temporary folder.
QString ArquivoLogErro();
// Appends one entry (an empty line; date and time - title - detail; the message) to the error
// log; raises Exception when it cannot be written.
void GravaLogErro(const QString& Mensagem, const QString& Titulo, const QString& Detalhe);

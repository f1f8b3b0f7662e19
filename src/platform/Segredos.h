#pragma once
// Keys, pass phrases and built-in logins live in a settings file readable only by the
// program's user, never in the code: the code names each secret and gives its default (the
// value the installation used so far). Nothing here logs or shows a secret.

#include <QString>

// The settings file: NV_SECRETS_FILE when set, else <user config folder>/nvorder/segredos.ini.
QString ArquivoSegredos();
// The secret's value from the file, or the default when the file does not name it. The file,
// when it exists, must be readable by its owner alone: otherwise it is ignored (defaults apply).
QString Segredo(const QString& nome, const QString& padrao);
// Writes a secret (the file is created with mode 0600).
void GravaSegredo(const QString& nome, const QString& valor);

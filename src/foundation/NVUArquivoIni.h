#pragma once
// The per-user ini file: its path in the private temporary folder and its copy in TT_INI for
// users who keep their preferences in the database. The sections "GERAL" and "IMP"
// (workstation settings and printers) always stay local. The database work runs on the BDE
// session's first database (the main window's `DBGeral`).

#include "platform/IniFiles.h"

#include <QString>

// The private temporary folder plus the executable's name with ".INI"; a copy beside the
// executable seeds it when it does not exist yet (an existing file is never overwritten).
// An empty text when there is no private folder: writes to it then fail instead of landing in
// a shared folder.
QString ArquivoIni();

// Stores every section but "GERAL" and "IMP" of the file in TT_INI for the user and module;
// "" on success (also when nothing is stored), "Erro: " + the message on failure. The caller
// wraps it in a transaction.
QString GravaIniNoBanco(const QString& ArquivoIni, const QString& Apelido, const QString& FilialUsuario,
                        const QString& CodigoUsuario, const QString& Modulo);
// Rebuilds Ini's file from the user's copy in TT_INI, or from the template user's copy with
// the template's login name replaced by Apelido; "" or "Erro: " + the message.
QString CarregaIniDoBanco(TIniFile& Ini, const QString& Apelido, const QString& FilialUsuario,
                          const QString& CodigoUsuario, const QString& Modulo);
// Rewrites the file so that it keeps only "GERAL" (when Geral) and "IMP" (when Imp), in this
// order; the file is Arquivo, or `ArquivoIni()` when none is given.
void MantemSecoesIni(bool Geral, bool Imp, const QString& Arquivo = QString());
// Replaces Palavra, ignoring case, by Novo, except inside a word (letter or digit on both sides).
QString SubstituiPalavra(const QString& Texto, const QString& Palavra, const QString& Novo);

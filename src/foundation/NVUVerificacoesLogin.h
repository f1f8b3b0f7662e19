#pragma once
// Checks the login runs against the database once the BDE connection is open. Each shows its
// own messages and turns any database error into its message and a result. They run on the
// BDE session's first database (the main window's DBGeral) and follow the current database kind.

#include <QStringList>

// True when the user already has this program open on another machine (Oracle; false on
// other kinds); also true when the count fails, so the login is refused.
bool VerificaLoginDuplicado(const QString& Usuario);
// False when a PostgreSQL server's version is not among the accepted ones.
bool VerificaVersaoPostgreSQL();
// True when the schema has no invalid objects or disabled triggers and constraints, or they
// were repaired (the repair is offered only with Corrigir).
bool VerificaObjetosInvalidos(bool Corrigir);
// True when the optimizer statistics are current (Oracle; true on other kinds). Messages are
// shown only when Avisar is true.
bool VerificaEstatisticas(bool Avisar);

// The PostgreSQL versions the program accepts, as the version check reads them ("9.6", "15"):
// setting "PostgreSQL/VersoesAceitas" (a list, or a text separated by commas).
QStringList VersoesPostgreSQLAceitas();

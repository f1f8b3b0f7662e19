#pragma once
// Reading the text of a statement.

#include <QString>

// Where the quoted text that opens at Sql[Inicio] ('...' with '' inside, E'...' with backslash
// escapes) ends: the index just after its closing quote, or the text's size when it is not closed.
int FimTextoCitado(const QString& Sql, int Inicio);

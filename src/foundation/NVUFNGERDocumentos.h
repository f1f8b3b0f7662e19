#pragma once
// General functions: digit-only texts and vehicle plates.

#include <QString>

// True when every character is a digit "0" to "9"; true for an empty text.
bool ApenasDigitos(const QString& Texto);
// Three letters, a digit, a letter or digit, two digits: the older plate (ABC1234) and the newer
// one (ABC1D23). Only the first seven characters are examined, upper-cased.
bool ValidaPlaca(const QString& Placa);

#pragma once
// Lists of variants: the key lists of the multi-row look-ups.

#include <QString>
#include <QVariant>

// Appends one element, a list made of Elemento, to Lista (which becomes a list when empty);
// returns the new element's index.
int AdicionaAoVariantArray(QVariant& Lista, const QVariantList& Elemento);
// Lista becomes one one-element list per piece of Texto cut at Separador, leading blanks
// removed; a separator at the end gives no empty last piece; an empty text leaves Lista empty.
void StringToVariant(const QString& Texto, const QString& Separador, QVariant& Lista);

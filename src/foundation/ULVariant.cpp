/*
 * Builds lists whose elements are themselves lists, appending to a QVariant by taking its list
 * out, extending it and storing it back.
 */
#include "foundation/ULVariant.h"

int AdicionaAoVariantArray(QVariant& Lista, const QVariantList& Elemento) {
    QVariantList itens = Lista.isValid() ? Lista.toList() : QVariantList();
    itens.append(QVariant(Elemento));
    Lista = itens;
    return int(itens.size()) - 1;
}

void StringToVariant(const QString& Texto, const QString& Separador, QVariant& Lista) {
    Lista = QVariant();
    if (Texto.isEmpty()) return;
    QStringList partes = Separador.isEmpty() ? QStringList{Texto} : Texto.split(Separador);
    // "A;B;" cut at ";" gives "A", "B" and an empty piece, which is dropped here.
    if (partes.size() > 1 && partes.last().isEmpty()) partes.removeLast();
    for (QString p : partes) {
        int i = 0;
        while (i < p.size() && p[i] == QLatin1Char(' '))
            ++i;
        AdicionaAoVariantArray(Lista, QVariantList{p.mid(i)});
    }
}

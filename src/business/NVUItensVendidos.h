#pragma once
// Quantity sold per grade item, keyed by branch, product code, colour and size.

#include "business/NVUNorvelList.h"

class TItensVendidosHelper {
  public:
    // 18 characters: FILMAT left-padded with "0" to 3, CODMAT with blanks to 5, CODCOR and CODTAM as
    // decimal numbers with blanks to 5 each. Longer values are never cut.
    static QString MontaChave(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM);
};

class TItensVendidos : public TNorvelObject {
  public:
    // Parses the key back into its four parts.
    explicit TItensVendidos(const QString& chave);

    QString FILMAT; // characters 1 to 3 of the key
    QString CODMAT; // characters 4 to 8
    int CODCOR = 0; // characters 9 to 13; 0 when not numeric
    int CODTAM = 0; // characters 14 to 18; 0 when not numeric
    double Quantidade = 0;
};

class TItensVendidosList : public TNorvelList {
  public:
    // Takes the record over. A key already listed gets the record's quantity added and the record is
    // freed; otherwise the record is added under its own key. Returns the listed record (null for null).
    TItensVendidos* Acumula(TItensVendidos* registro);
    // The record registered under the key; null when the key is not in the index.
    TItensVendidos* Localiza(const QString& chave) const;
};

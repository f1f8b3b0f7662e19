#pragma once
// The data of the tinting order ("Ordem de Tingimento"): one row per active component of every
// tint line of a document that is not cancelled, with the document, customer, seller, the
// line's product and formula, and the quantity to dispense.

#include "platform/Query.h"

class TdmImpressaoOrdemTingimento {
  public:
    explicit TdmImpressaoOrdemTingimento(TCustomConnection* Db);

    // Bound: CODFIL, TIPPED, NUMPED. QTDDPS: 1 for a base, else the quantity per unit / 0.154
    // (SelfColor) or / 0.308 (ShotColor), truncated to a whole number.
    TUniQuery qr_ItemXItemTinta;

    // Reopens the rows of the document, with the display formats of QTDITE and QTDDPS.
    void AbreOrdemTingimento(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
};

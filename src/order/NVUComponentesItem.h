#pragma once
// The component list of a kit or tint line (the order data module's qr_KITXGRA): the statement
// of each variant. Every quantity is worked out by the database in NUMERIC, so a dispense
// quantity or a total is exact to its decimals; stock rows are joined from the outside, so a
// component without stock at the branch and location is listed with stock 0.
//
// Both variants carry the same columns: the component's key also as FILITE, CODITE, CORITE,
// TAMITE, its unit MEDUNI, TIPPRO and VALEST, so the detail lines and the stock checks read
// either one alike. Parameters: QTDVEN (the line's quantity), CODFIL (the document's branch),
// CODMUL (the line's stock location) and the key of the formula (FILTIN, SEQTIN) or of the kit
// (FILMAT, CODMAT, CODCOR, CODTAM).

#include <QString>

namespace ComponentesItem {

// The active components of a tint formula, bases before colorants, by component number.
// QTDDPS: 1 for a base; else the quantity per unit / 0.154 (SelfColor, SISTIN 0) or / 0.308
// (any other system), truncated to 2 decimals.
QString SqlTinta();
// The components of a kit, by the component's description; QTDDPS 0, CODEXT null.
QString SqlKit();
// How many component rows a product has as a kit (parameters FILMAT, CODMAT, CODCOR, CODTAM).
QString SqlContaKit();

} // namespace ComponentesItem

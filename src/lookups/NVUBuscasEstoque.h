#pragma once
// The grade and product searches as the stock inquiries call them. The searches install their
// entries at start-up; until they do, a typed code that names a grade item (where accepted, also
// a base reference or a barcode) is taken as it is, and a blank code chooses nothing.

#include <QString>
#include <functional>

class TCustomConnection;

// In: the typed code; out: the chosen grade item's reference (a code that names items directly
// comes back unchanged). True when one was found or chosen.
using TLocalizaGradeEstoque = std::function<bool(QString& RefPro, bool AceitaBasicaEAN)>;
void RegistraLocalizaGradeEstoque(TLocalizaGradeEstoque Localiza);
bool LocalizaGradeEstoque(QString& RefPro, bool AceitaBasicaEAN, TCustomConnection* Conexao);

// Out: the chosen product's key. True when one was chosen.
using TLocalizaProdutoEstoque = std::function<bool(QString& FilMat, QString& CodMat)>;
void RegistraLocalizaProdutoEstoque(TLocalizaProdutoEstoque Localiza);
bool LocalizaProdutoEstoque(QString& FilMat, QString& CodMat);

#pragma once
// The data of the partner's registration record: the partner row with each of its addresses
// (repeated for each address of its guarantor), its credit-bureau data, the descriptions of its
// codes, the date and the credit limit written out in words by the server.

#include "platform/Query.h"

// Writes the statement into Consulta, one line at a time, for the partner (branch, code as typed:
// trimmed and right-aligned to 6); the key is bound. The query is not opened.
void MontaSQLFichaCadastral(TQuery& Consulta, const QString& Filial, const QString& Codigo);

// The data set the registration record prints.
class TdmFichaCadastral {
  public:
    explicit TdmFichaCadastral(TCustomConnection* Db);
    TQuery DimHistorico;
    // Closed, written for the partner and opened.
    void Abre(const QString& Filial, const QString& Codigo);
};

#pragma once
// The average-cost movement statement of one grade item in a branch over a period: an opening
// row with the balance before the period ("SALDO ANTERIOR") and the cost movements with their
// managerial and fiscal costs and running average cost.

#include <QDate>
#include <QString>

// The statement for Oracle or PostgreSQL (empty for any other database kind). Agrupado reads
// the movements grouped over the period (TV_CUSMEDGRU) instead of one row each (TV_CUSMED).
QString MontaSQLMovimentoCustoMedio(const QString& CodFil, const QString& FilMat, const QString& CodMat,
                                    int CodCor, int CodTam, const QDate& DataInicial, const QDate& DataFinal,
                                    bool Agrupado);

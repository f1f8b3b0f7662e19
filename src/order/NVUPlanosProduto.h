#pragma once
// One unit of a product priced under a payment plan: the first due date, the number of
// instalments, the instalment value and the entry, from the product's table price and its
// promotional price; and the filter that keeps the plans open to a customer's categories.

#include <QDate>
#include <QString>

namespace PlanosProduto {

// The plan's ideal figures.
struct TPlano {
    double PRAIDE = 0; // days to the first due date
    double PARIDE = 0; // instalments, entry included
    double PRIIDE = 0; // entry: % of the total, a value (ENTVLR), or -1 an equal instalment
    double DE1IDE = 0; // discount (negative) or surcharge %
    bool JURTOT = false;
    bool ENTVLR = false;
};

struct TFiguras {
    double QtdPar = 0, VlrEnt = 0, VlrPar = 0;
    QDate DatPri;
    double Total() const { return VlrPar * QtdPar + VlrEnt; }
};

// The divisor of the entry: N when the entry equals an instalment (PRIIDE -1), 3 for the
// plans of a third as entry and 3 instalments; 0 otherwise.
int FazDivide(double PRIIDE, double PARIDE, int N);

// Prices one unit at Preco (Promocional above 0 replaces it, without the plan's percentage).
// False, and Figuras untouched, when the instalment value would be negative.
bool CalculeTotaisPlano(const TPlano& Plano, double Preco, double Promocional, const QDate& Hoje,
                        TFiguras& Figuras);

// The filter of the plans open to a customer of these categories (empty: none): a plan shows
// when each of its categories is empty or the customer's, or when it has none at all.
QString FiltroCategorias(const QString& C1, const QString& C2, const QString& C3);

} // namespace PlanosProduto

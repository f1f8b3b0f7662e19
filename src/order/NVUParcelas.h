#pragma once
// The order's instalments as plain rows: building them from the header's payment figures,
// redating and re-valuing them, the next due date of a plan, flexible interest on a moved due
// date, spreading an edited value over the later rows, their sums, the average term and the
// validity test. The order screen copies qr_Parcelas into these rows and back.

#include <QDate>
#include <vector>

namespace Parcelas {

struct TParcela {
    int NUMPAR = 0;
    QDate DATORI, DATVEN;
    double VLRPAR = 0, JURPAR = 0;
};

// The header's payment figures.
struct TCondicoes {
    double SINAL = 0;
    int QTDPARENT = 0; // entry instalments; 0 or less counts as one
    int QTDPAR = 0;
    double VLRPAR = 0;
    QDate DATPRI, DATSEG;
    int PERIOD = 0; // days between instalments; 0 monthly
    // The amount the rows pay (0: as the figures say): instalments rounded up or down by a few
    // cents against it give the difference back on the last row, so that they pay it exactly.
    double Total = 0;
};

// The entry rows the figures call for: none without an entry, else QTDPARENT (at least one).
int LinhasEntrada(const TCondicoes& c);

// The number of the row due on DATSEG: the first instalment after the entry rows, or the
// second row when there is no entry.
int NumeroSegundoVencimento(const TCondicoes& c);

// The due date after Data: PERIOD days later, or the same day of the next month (that month's
// last day when it is shorter).
QDate ProximoVencimento(const QDate& Data, int PERIOD);

// Amount split in N rows of cents; the first row keeps the remainder, so that they sum to it.
std::vector<double> Divide(double Valor, int N);

// The rows of the figures: the entry rows at DATPRI, then QTDPAR instalments of VLRPAR; the
// first payment falls on DATPRI, the second on DATSEG, each later one after the previous. The
// rows pay the figures' Total when it is given.
std::vector<TParcela> Gera(const TCondicoes& c);

// The due dates of the rows again from the figures' dates; values stay.
void Redata(std::vector<TParcela>& Linhas, const TCondicoes& c);

// The values of the rows again from the figures (and their Total); dates stay; interest is
// cleared.
void Revaloriza(std::vector<TParcela>& Linhas, const TCondicoes& c);

// Flexible interest of a row moved from its initial date: Taxa percent a day on the value
// without interest, negative for an earlier date.
struct TJuros {
    double Base = 0;  // the value without interest
    double Juros = 0; // interest (negative: anticipation discount)
    double Valor = 0; // Base + Juros
};
TJuros JurosFlexiveis(double VLRPAR, double JURPAR, const QDate& DATVEN, const QDate& DATORI, double Taxa);

// Total less the rows up to and including Atual, spread over the later rows in cents; the last
// row keeps the remainder; a negative rest gives 0.
void Redistribui(std::vector<double>& Valores, int Atual, double Total);

struct TSoma {
    double SemJuros = 0, SemPrimeira = 0, Total = 0, Juros = 0;
};
TSoma Soma(const std::vector<TParcela>& Linhas);

// The average term in days from Hoje, weighted by the values without interest.
double PrazoMedio(const std::vector<TParcela>& Linhas, const QDate& Hoje);

// Index of the first row due before Hoje or with value 0; -1 when all are valid.
int PrimeiraInvalida(const std::vector<TParcela>& Linhas, const QDate& Hoje);

} // namespace Parcelas

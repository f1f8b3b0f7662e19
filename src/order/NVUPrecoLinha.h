#pragma once
// The price of one order line as plain rules: what the price table and its promotions give a
// line (the promotion's quantity limit, the plan's share of the ideal discount, a stored
// document whose prices stand, a typed price), the lot rebate and the line's maximum
// discount. The order screen reads the price query and the line into these values and writes
// the outcome back; the rules touch no data set.

#include <QString>

namespace PrecoLinha {

// The first row of the promotion query for the line (zeros and empty texts when the price
// table has no row for the grade).
struct TPrecoTabela {
    bool Encontrado = false; // the query returned a row
    double PRECOV = 0, PRECOP = 0;
    QString PROMOC; // "N", "Q", "E"; empty without a row
    double QTDCPM = 0;
    bool PromocaoDeLote = false; // the promotion names a lot
};

struct TLinha {
    QString TIPPRO;              // "1": a service
    bool PrecoInformado = false; // PRECOINF "T": the user typed the price
    QString FLGEST;
    double QTDITE = 0;
    QString TEMDES;
    QString PROMOC;         // the mark the caller keeps on the line
    bool TemAcordo = false; // a commercial agreement applies to the line
};

struct TCabecalho {
    QString EXPIROU;       // "F": a stored document whose prices stand
    QString CFG_DESCPMORD; // "T": promotions admit the order discount
};

enum class TMarcas {
    Mantem,  // the line keeps its promotion marks
    Limpa,   // the promotion marks are cleared
    Promocao // FILCPM, SEQCPM, CLILEV, TEMDES of the promotion row
};

struct TResultado {
    bool MantemPreco = false; // the line keeps its price (typed price, service without price ...)
    double VLRITE = 0, VLRENT = 0;
    TMarcas Marcas = TMarcas::Mantem;
    bool DefinePROMOC = false;
    QString PROMOC;
    bool Reserva = false;   // FLGEST becomes "R": a quantity-limited promotion
    bool AvisoLote = false; // the lot-promotion notice is due (when the caller asked for it)
};

// VP: the plan's share of the ideal discount, R4(DESIDE x PLA_INDDES / 100).
double PercentualPlano(double DESIDE, double PLA_INDDES);
// R4(Base x (1 - VP / 100)).
double PrecoComDescontoPlano(double Base, double DESIDE, double PLA_INDDES);

// The quantity limit of a promotion: L = R4(QTDCPM); Vendido = what was sold or reserved under
// it plus the line's own quantity.
bool DentroDoLimite(double QTDCPM, double QTDITE, double Vendido);

// What the price table gives the line. Vendido: the quantity already sold under the promotion
// plus the line's quantity (read only for a quantity-limited promotion).
TResultado Calcula(const TPrecoTabela& P, const TLinha& Linha, const TCabecalho& Cabecalho, double PrecoBase,
                   double DESIDE, double PLA_INDDES, double Vendido);

// The unit price after the lot rebate: lowered by the rebate when the line is not already
// discounted by that much from its reference price.
double AplicaAbatimentoLote(double VLRITE, double VLRENT, double UNI_VLRABA);

// The largest discount % of a line: lot rebate + table maximum + an agreement's discount.
double DescontoMaximo(double LOT_PERABA, double DESMAX, double PERDXC);

} // namespace PrecoLinha

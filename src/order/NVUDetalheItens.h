#pragma once
// The detail lines of kit and tint lines (one per component, qr_IORXDET of the order data
// module) without the screen: the derived values of a detail line and the proration of the
// line's six amounts over its detail lines by their weight (table price x quantity).

class TDataSet;

// The amounts of a line that its detail lines share.
struct TValoresDetalhe {
    double VLRDES = 0, DESRAT = 0, VLRFRE = 0, VLRSEG = 0, VLRCUS = 0, VLRENT = 0;
};

// VLRITE := VLRUNI - VLRDES / QTDITE (to 4 places; a quantity of 0 divides nothing),
// VLRCUS := VLRTOT, VLRENT := VLRUNI, on the current row (put into edit state when needed).
void CalculaValorDetalhe(TDataSet& Detalhes);

// Prorates the line's amounts over its detail lines (ITEPED = NumItem): each line gets its
// share by weight PRE_PRECOV x QTDITE of Base, amounts to 2 places and the unit price to 4;
// what rounding leaves over goes to the first of the lines (to 2 places). A base of 0 leaves
// the lines at zero. The filter the data set had is put back.
void RateiaDetalhes(TDataSet& Detalhes, int NumItem, const TValoresDetalhe& Item, double Base);

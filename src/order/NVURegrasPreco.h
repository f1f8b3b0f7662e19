#pragma once
// The unit price, discount and surcharge of an order line as plain rules: a typed value
// (percent, unit discount or surcharge, total difference, line total or unit price) becomes a
// unit price against the line's reference price VLRENT, with the lot rebate granted on top;
// the derived value fields follow from VLRITE, VLRENT and QTDITE; and the checks of a new
// price against the plan's price policy, the promotion and the discount limits. The order
// screen's field rules read the line into TValores and write it back.

#include <QString>

namespace RegrasPreco {

// The value fields of one line.
struct TValores {
    double QTDITE = 0;
    double VLRENT = 0, VLRITE = 0;
    double TAXDES = 0, VLRDES = 0, VLRDES_DESC = 0, VLRDES_ACRE = 0;
    double TOTDES = 0, VLRCUS = 0, VLRPGT = 0;
    double LOT_PERABA = 0, VLRABA = 0, UNI_VLRABA = 0; // lot rebate: percent, total, per unit
    QString PRECOINF;                                  // "T": a typed price
    double PERDXC = 0, VLRDXC = 0, FIXDXC = 0;         // commercial agreement
};

// TAXDES from the price: VLRITE / VLRENT x 100 - 100 (not rounded; 0 when VLRENT is 0).
double TaxaDoPreco(const TValores& V);

// The rule of the typed field (upper case) on V. TabelaAlterada: the lines are being re-priced
// after a switch of the price table (a typed VLRITE keeps TAXDES unless the agreement fixes a
// price). A field without a rule leaves V alone. A line total typed on a line whose price was
// not typed under the typed-price parameter sets the unit price.
void AplicaCampo(const QString& Campo, TValores& V, bool TabelaAlterada);

// The agreement's counterpart of the typed field: true when PERDXC or VLRDXC was filled in.
// NaoNegativo: the typed unit discount or surcharge was not negative.
bool AjustaAcordo(const QString& Campo, TValores& V, bool NaoNegativo);

// The derived fields (TAXDES, VLRDES, VLRDES_DESC, VLRDES_ACRE, VLRCUS, VLRPGT, TOTDES) from
// VLRITE, VLRENT and QTDITE.
void Deriva(TValores& V);

// The plan's price policy ("M" no price below the reference, "F" no other price than it):
// the rejection text, empty when the price stands.
QString PoliticaPlano(const QString& PLA_PREINF, double VLRITE, double UNI_VLRABA, double Referencia);

// A promoted line that admits no discount: the rejection text when TAXDES is a discount.
QString RecusaPromocao(double TAXDES);

// The question a discount beyond the limits asks (empty when it is within them, or when VLRENT
// is 0). Maximo and Ideal are the plan's share of the item's percentages.
QString PerguntaDesconto(double VLRITE, double VLRENT, double Maximo, double Ideal);

// The refusal of a campaign price raised (Maior) or lowered without its permission.
QString RecusaPrecoCampanha(bool Maior);

} // namespace RegrasPreco

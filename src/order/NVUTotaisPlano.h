#pragma once
// The payment plan's rules as plain values: the plan totals rule (instalment count, entry,
// instalment value, the plan's discount or surcharge and the first due date from one plan and
// the order's totals), the plan's ideal entry and the limit tests of entry, discount and
// instalment count. The order screen reads its data sets into these values and writes the
// results back; nothing here touches a data set.

#include <QDate>
#include <QString>

#include <optional>

namespace TotaisPlano {

// What the plan totals rule reads.
struct TEntrada {
    bool Desconto = false; // the percentage is a discount to subtract
    int DiasPrimeiro = 0;  // plan PRAIDE
    int Parcelas = 0;      // plan PARIDE: payments, the entry counted as one
    double Entrada = 0;    // plan PRIIDE (-1: an entry of one instalment's value)
    double Percentual = 0; // plan DE1IDE or the percentage typed
    // a discount (negative) or surcharge typed as a value: kept whatever the totals, instead of
    // the percentage's
    std::optional<double> ValorDigitado;
    bool JurosTotal = false;
    bool EntradaValor = false;
    bool Automatico = true;       // false keeps the stored entry, instalment value and discount
    bool UsaCalcJurosII = false;  // the rounded variant
    bool GerandoParcelas = false; // the count comes from the target while instalments are built
    // the line totals
    double Itens = 0, Sub = 0, IPIFrete = 0, Promo = 0, PromoSemDesconto = 0;
    // the header
    double VLRSAD = 0, VLRFRE = 0;
    double IdealEntrada = 0; // the order's plan's ideal entry (EntradaIdeal of the header's plan)
    double Retencoes = 0;    // retentions applied as discount (0 when they are not)
    // the plan row on which the plan list stands (FazDivide)
    double PlanoPRIIDE = 0, PlanoPARIDE = 0;
    // the target's own values: the count (not automatic or while building), the date (not
    // automatic), and the stored entry, instalment value and discount (not automatic)
    int QtdParAtual = 0;
    QDate DatPriAtual;
    double SinalAtual = 0, VlrParAtual = 0, VlrDesAtual = 0;
    QDate Hoje;
};

struct TResultado {
    bool Calculado = false; // false: the entry exceeds the amount to pay, nothing is written
    int QtdPar = 0;
    double Sinal = 0, VlrPar = 0;
    double VlrDes = 0;        // signed: negative a discount (in discount mode the discount itself)
    bool TemDesconto = false; // false: the discount and surcharge value fields are cleared
    QDate DatPri;
    bool MostraExplicacao = false; // the "?" buttons: the plan does not charge on the whole order
    // the amount to pay (freight, items, services, taxes, discount); the entry takes the
    // rounding remainder of the instalments, except the cents they are rounded up beyond it
    // when there is no entry, which the instalment rows give back (Parcelas::TCondicoes)
    double Total = 0;
};

TResultado Calcula(const TEntrada& e);

// The number of equal parts the entry takes: N for an entry of one instalment (-1), 3 for
// an entry of a third of three payments (33 or 34 % and 3 payments), else 0.
int FazDivide(int N, double PRIIDE, double PARIDE);

// The entry (Primeiro) or the amount the payments cover.
double CalcJuros(bool Primeiro, double T, double D, int N, bool EntradaValor, double Entrada, bool Arredonda);

// The count the rule takes for a plan whose payments count the entry as one (Parcelas of
// TEntrada) when the header holds QtdPar instalments: one more only when the plan has an entry.
int ParcelasComEntrada(int QtdPar, double PRIIDE);

// The plan's ideal entry on S (items, substitution and IPI on freight): 0 with interest on the
// total; one instalment's value (S / PARIDE) for -1; the amount itself with ENTVLR; otherwise
// S x PRIIDE / 100.
double EntradaIdeal(double S, double PRIIDE, double PARIDE, bool ENTVLR, bool JURTOT);

// The plan's limits as the header holds them.
struct TLimites {
    bool ENTVLR = false;
    double PRIMIN = 0, PRIMAX = 0; // entry: percent of the payments, or amounts with ENTVLR
    double DE1MIN = 0, DE1MAX = 0; // discount (negative) or surcharge percentage
    int PARMIN = 0, PARMAX = 0;    // payments, the entry counted as one
};

// The entry within its limits; VLRTOT and VLRTOTPAR of the header for the limits in percent.
bool EntradaNosLimites(const TLimites& l, double Valor, double VLRTOT, double VLRTOTPAR);
// The percentage within the limits (0.02 points of slack), or its amount on Base within the
// limits' amounts (0.02 of slack).
bool DescontoNosLimites(const TLimites& l, double Percentual, double Base);
// N instalments plus the entry within PARMIN..PARMAX.
bool ParcelasNosLimites(const TLimites& l, int N);

// A sale under a plan of these means is a credit sale the order checks hold against the
// customer's credit; SoContaCorrente: the plan is paid only through the current account.
template <class TMeios> bool VendaAPrazo(const TMeios& m, bool SoContaCorrente) {
    auto t = [](const QString& v) { return v == QLatin1String("T"); };
    const QString cobrancas = QStringLiteral("BLOP");
    if (m.TIPCOB.size() != 1 || !cobrancas.contains(m.TIPCOB)) return false;
    if (SoContaCorrente)
        return t(m.USAC_C) && !t(m.USADIN) && !t(m.USACAM) && !t(m.USACRE) && !t(m.USACHE) && !t(m.USATEF) &&
               !t(m.USAOUT);
    const bool nenhum = !t(m.USADIN) && !t(m.USACAM) && !t(m.USACRE) && !t(m.USACHE) && !t(m.USATEF) &&
                        !t(m.USAC_C) && !t(m.USAOUT);
    return t(m.GERTIT) || t(m.CARONL) || t(m.USACHE) || t(m.USAC_C) || t(m.USAOUT) || nenhum;
}

} // namespace TotaisPlano

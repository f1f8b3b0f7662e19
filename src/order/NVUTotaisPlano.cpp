/*
 * Works out a payment plan's instalments, entry and discount from plain values and tests such
 * figures against the plan's limits. Calcula settles the instalment count first, then the discount
 * or surcharge, then the amount to pay, and splits that amount last, since each step feeds the
 * next. FazDivide and CalcJuros serve that split, while ParcelasComEntrada and EntradaIdeal
 * prepare figures of the kind Calcula takes as input.
 */
#include "order/NVUTotaisPlano.h"

#include "foundation/NVUFuncoes.h"
#include "order/NVUArredonda.h"

#include <algorithm>

namespace TotaisPlano {

namespace {
using Arredonda::R2;
using Arredonda::R4;
} // namespace

int FazDivide(int N, double PRIIDE, double PARIDE) {
    if (R4(PRIIDE) == -1) return N;
    // A third is divided exactly instead of taken as a percentage: 34 % of 900 would be 306, while
    // the division by 3 gives 300.
    const double e = R4(PRIIDE);
    return (e == 33 || e == 34) && R4(PARIDE) == 3 ? 3 : 0;
}

double CalcJuros(bool Primeiro, double T, double D, int /*N*/, bool EntradaValor, double Entrada,
                 bool Arredonda) {
    if (!Primeiro) return T; // the payments cover the whole amount, promotional lines included
    if (D > 0) return Arredonda ? R2(T / D) : T / D;
    if (EntradaValor) return Entrada;
    return Arredonda ? R2(T * Entrada / 100) : T * Entrada / 100;
}

int ParcelasComEntrada(int QtdPar, double PRIIDE) {
    // Calcula takes one off again for a plan with an entry: 3 becomes 4 here and 3 there.
    return PRIIDE > 0 ? QtdPar + 1 : QtdPar;
}

double EntradaIdeal(double S, double PRIIDE, double PARIDE, bool ENTVLR, bool JURTOT) {
    if (JURTOT) return 0;
    if (ENTVLR) return PRIIDE > 0 ? PRIIDE : 0;
    if (R4(PRIIDE) == -1) return PARIDE > 0 ? S / PARIDE : 0;
    if (R4(S * PRIIDE) == 0) return 0;
    return S * PRIIDE / 100;
}

TResultado Calcula(const TEntrada& e) {
    TResultado r;
    int N;
    if (e.Automatico && !e.GerandoParcelas) {
        N = std::max(0, e.Parcelas);
        if (e.Entrada > 0 && N > 0) --N; // the ideal number of payments counts the entry
    } else {
        N = e.QtdParAtual;
    }
    const double total = R4(e.Itens + e.VLRSAD + e.Sub + e.IPIFrete);
    const double semDesconto = R4(e.PromoSemDesconto);
    const double base = total - e.Sub - e.IPIFrete - semDesconto - e.VLRSAD;
    r.MostraExplicacao = !e.JurosTotal;

    // without interest on the total, an instalment plan charges only the part above the entry
    const bool aVista = N == 0 || e.JurosTotal;
    const double ideal = aVista ? 0 : e.IdealEntrada;
    // Items 1000 with 200 of promotional lines that admit no discount, no ideal entry and 5 %: a
    // discount is 40, a surcharge 50.
    double desc = e.Percentual < 0 || e.Desconto ? R2((base - ideal) * e.Percentual / 100)
                                                 : R2((base - ideal + semDesconto) * e.Percentual / 100);
    // The typed value is signed, while desc is subtracted in discount mode, so its sign turns
    // there: -30 becomes 30.
    if (e.ValorDigitado) desc = e.Desconto ? -*e.ValorDigitado : *e.ValorDigitado;
    // retentions applied as discount: more discount in either sense of the value
    if (e.Automatico && e.Retencoes > 0) desc = e.Desconto ? desc + e.Retencoes : desc - e.Retencoes;
    bool temDesc = R4(desc) != 0;

    const int D = FazDivide(N, e.PlanoPRIIDE, e.PlanoPARIDE);
    const double T = e.VLRFRE + total + (e.Desconto ? -desc : desc);
    r.Total = T;
    const double primeiro = CalcJuros(true, T, D, N, e.EntradaValor, e.Entrada, e.UsaCalcJurosII);
    const double total2 = CalcJuros(false, T, D, N, e.EntradaValor, e.Entrada, e.UsaCalcJurosII);

    double ent = R2(primeiro);
    double vlrPar = 0;
    if (N == 0) {
        ent = R2(total2); // a cash sale: the whole amount is the entry
    } else if (total2 - ent != 0) {
        vlrPar = R2((total2 - ent) / N);
        // 100 in 3 without an entry gives instalments of 33.33 and 0.01 here. For 200 they are
        // 66.67 and this gives -0.01, which is raised to 0 below.
        ent = R2(total2 - N * vlrPar); // the rounding remainder goes into the entry
    }

    if (!e.Automatico) {
        ent = e.SinalAtual;
        vlrPar = R2(e.VlrParAtual);
        desc = e.VlrDesAtual;
        temDesc = R4(desc) != 0;
    }
    r.TemDesconto = temDesc;
    ent = R4(ent);
    r.DatPri = e.Automatico ? e.Hoje.addDays(e.DiasPrimeiro) : e.DatPriAtual;
    if (ent < 0) ent = 0;
    // A fixed entry of 150 on 100 in 2 instalments gives -25 and stops here; Total and DatPri are
    // already filled, while the count and the amounts stay 0.
    if (vlrPar < 0) return r;
    r.Calculado = true;
    r.QtdPar = N;
    r.Sinal = R2(ent);
    r.VlrPar = R2(vlrPar);
    r.VlrDes = R2(desc);
    return r;
}

bool EntradaNosLimites(const TLimites& l, double Valor, double VLRTOT, double VLRTOTPAR) {
    double minimo = 0, maximo = 0;
    if (l.ENTVLR) {
        minimo = R2(l.PRIMIN);
        maximo = R2(l.PRIMAX);
    } else if (R4(VLRTOT) != 0) {
        minimo = R4(l.PRIMIN) != 0 ? R2(l.PRIMIN / 100 * VLRTOTPAR) : 0;
        maximo = R4(l.PRIMAX) != 0 ? R2(l.PRIMAX / 100 * VLRTOTPAR) : 0;
    }
    return R2(Valor) >= R2(minimo) && R2(Valor) <= R2(maximo);
}

bool DescontoNosLimites(const TLimites& l, double Percentual, double Base) {
    const double p = R4(Percentual);
    const double minimo = R2(l.DE1MIN), maximo = R2(l.DE1MAX);
    // On a small base one cent moves the rate a lot, hence the second test by amount: with limits
    // -5 to 0 on a base of 10, -5.1 fails here but its -0.51 lies within -0.52.
    if (p >= R4(minimo - 0.02) && p <= R4(maximo + 0.02)) return true;
    const double v = R2(p * Base / 100);
    return v >= R4(R2(minimo * Base / 100) - 0.02) && v <= R4(R2(maximo * Base / 100) + 0.02);
}

bool ParcelasNosLimites(const TLimites& l, int N) {
    return N + 1 >= l.PARMIN && N + 1 <= l.PARMAX;
}

} // namespace TotaisPlano

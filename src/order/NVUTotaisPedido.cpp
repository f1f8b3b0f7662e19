/*
 * Computes an order's totals and its profit and margin rates from plain values, keeping nothing
 * between calls. SomaLinhas passes once over the lines and then, if a line asks for it, over the
 * detail lines. TotalGeral works on header figures of the same kind, such as TOTITE and
 * TOTPRMSEMDES, so the line sums must be up to date before it is called. The remaining functions
 * hold profit and margin rates within fixed limits.
 */
#include "order/NVUTotaisPedido.h"

#include "foundation/NVUFuncoes.h"
#include "order/NVUArredonda.h"

#include <QSet>
#include <cmath>

namespace TotaisPedido {
namespace {
using Arredonda::R2;
using Arredonda::R4;
} // namespace

TSomaLinhas SomaLinhas(const std::vector<TLinha>& Linhas, const std::vector<TDetalhe>& Detalhes,
                       bool EntidadeIsenta, const QString& DescontoPromocaoOrdem, const QString& Referencia) {
    TSomaLinhas s;
    double baseMargem = 0;
    QSet<QString> vistas, repetidas;
    for (const TLinha& l : Linhas) {
        const bool cancelada = l.FLGEST == QLatin1String("C");
        const bool faturada = l.FLGEST == QLatin1String("E");
        if (!cancelada) {
            // an invoiced line was sold whole: QTDENT only tells how much of it was delivered
            // (a future delivery invoiced and delivered in parts), so the document's total and
            // its quantity stay what was stored and invoiced
            const double q = l.QTDITE;
            // ISEICM is for the whole line, so it comes off once, after the multiplication and
            // before rounding: 3 x 10.00 with 1.50 exempted gives 28.50.
            const double isento = EntidadeIsenta ? l.ISEICM : 0;
            s.TOTITE += R2(q * l.VLRITE - isento);
            s.TOTENTITE += R2(q * l.VLRENT - isento);
            s.TOTQTDITE += l.QTDITE;
            // Invoiced lines stay out of the promotional sums only; their value, weight and
            // reference still count.
            if (!faturada) {
                if (l.PROMOC != QLatin1String("N")) {
                    s.TOTPRM += l.VLRCUS;
                    if (l.TEMDES == QLatin1String("F") ||
                        (l.TEMDES == QLatin1String("X") && DescontoPromocaoOrdem == QLatin1String("F")))
                        s.TOTPRMSEMDES += l.VLRCUS;
                }
            }
            const double bruto = R4(l.PESBRU * l.QTDITE);
            s.PESLIQ += R4(l.PESLIQ * l.QTDITE);
            s.PESBRU += bruto;
            if (l.TIPENT != QLatin1String("0") && l.TIPENT != QLatin1String("3")) s.PESBRU_ENT += bruto;
            const QString ref = PreencheEsquerda(l.REFPRO, QLatin1Char(' '), 20);
            if (vistas.contains(ref))
                repetidas.insert(ref);
            else
                vistas.insert(ref);
        }
        s.TOTDESITE += R2(l.TOTDES);
        if (l.TemDetalhe) {
            s.TemDetalhe = true;
        } else {
            // A line with details leaves out its own margin, because its detail lines bring theirs
            // in below and it would count twice.
            s.VLRMCPTOT += l.VLRMCP;
            baseMargem += l.PRE_PRECOV * l.QTDITE;
        }
    }
    if (s.TemDetalhe)
        for (const TDetalhe& d : Detalhes) {
            s.VLRMCPTOT += d.VLRMCP;
            baseMargem += d.PRE_PRECOV * d.QTDITE;
        }
    s.PERMCPTOT = baseMargem > 0 ? R4(s.VLRMCPTOT / baseMargem * 100) : 0;
    s.Repetida = repetidas.contains(PreencheEsquerda(Referencia, QLatin1Char(' '), 20));
    return s;
}

TTotalGeral TotalGeral(const TCabecalho& c) {
    TTotalGeral t;
    t.JURPAR = c.JurosParcelas;
    t.VLRTOT = c.TOTITE + c.TOTSUB + c.TOTVLRIPIFRE + t.JURPAR + c.VLRFRE + c.VLRDES + c.VLRSAD;
    // Taking off the plan's rate cancels the plan's own share of VLRDES: items 1000, rate -5 and
    // VLRDES -50 give 1000 - 50 + 50 = 1000.
    t.VLRTOT_BRU = c.TOTITE + c.TOTSUB + c.TOTVLRIPIFRE + c.VLRDES - c.TOTITE * c.PLA_DE1IDE / 100;
    t.VLRTOTPAR = R2(c.TotalParcelas);
    if (c.Servicos) t.VLRTOTPAR = R2(t.VLRTOTPAR + *c.Servicos);
    t.TAXDES_ACRE = c.TAXDES_ACRE;
    t.TAXDES_DESC = c.TAXDES_DESC;
    t.VLRDES_ACRE = c.VLRDES_ACRE;
    t.VLRDES_DESC = c.VLRDES_DESC;
    if (R4(c.VLRDES) != 0) {
        double base =
            R4(c.VLRDES) > 0 ? c.TOTITE - c.EntradaIdeal : c.TOTITE - c.TOTPRMSEMDES - c.EntradaIdeal;
        // Avoids a division by zero; the rate then comes out as VLRDES x 100.
        if (R4(base) == 0) base = 1;
        const double taxa = R4(c.VLRDES * 100 / base);
        t.TAXDES = taxa;
        if (R4(taxa) >= 0)
            t.TAXDES_ACRE = taxa;
        else
            t.TAXDES_DESC = -taxa;
    } else {
        t.TAXDES.reset();
        t.TAXDES_ACRE = t.TAXDES_DESC = t.VLRDES_ACRE = t.VLRDES_DESC = 0;
    }
    return t;
}

namespace {
constexpr double LimiteLucro = 999999.9999;
}

double PercentualLucroLinha(double PercentualLucro) {
    return std::fabs(PercentualLucro) <= LimiteLucro ? PercentualLucro
                                                     : std::copysign(LimiteLucro, PercentualLucro);
}

TMargem MargemLinha(double DespesaFixa, double Lucro, double Base) {
    const double s = DespesaFixa + Lucro;
    const double p = Base != 0 ? R4(s / Base * 100) : 0;
    // A sum of 20 on a base of 200 gives 10 %; on a base of 2 it gives 1000 % and both figures
    // fall to 0.
    if (R4(s) > 0 && Base != 0 && p < 1000) return {p, s};
    return {};
}

double PercentualMargemCabecalho(double Margem, double Base) {
    if (R4(Base) <= 0 || Margem <= 0) return 0;
    const double p = R4(Margem / Base * 100);
    return p > 999.9999 ? 9999999 : p;
}

double PercentualLucroCabecalho(double Lucro, double Base) {
    if (R4(Base) <= 0) return 0;
    const double p = R4(Lucro / Base * 100);
    return std::fabs(p) >= LimiteLucro ? std::copysign(LimiteLucro, p) : p;
}

} // namespace TotaisPedido

#pragma once
// The order's totals as plain rules: the sums of the lines that go into the header (items,
// reference value, line discounts, promotional values, weights, quantity, contribution
// margin, the repeated-reference test) and the header's grand total, gross total and
// discount rate. The order screen reads its data sets into these values and writes the
// results back; the rules themselves touch no data set.

#include <QString>
#include <optional>
#include <vector>

namespace TotaisPedido {

// One line as the totals read it.
struct TLinha {
    QString FLGEST; // "C" cancelled, "E" invoiced, others open
    double QTDITE = 0;
    double VLRITE = 0; // unit price charged
    double VLRENT = 0; // reference unit price
    double ISEICM = 0; // ICMS exempted on the whole line
    double VLRCUS = 0; // line value
    double TOTDES = 0; // line discount
    QString PROMOC = QStringLiteral("N");
    QString TEMDES; // "T", "F" or "X"
    double PESLIQ = 0, PESBRU = 0;
    QString TIPENT;          // "0" and "3": the customer takes the goods
    bool TemDetalhe = false; // TIPDET set: the margin comes from the detail lines
    double VLRMCP = 0, PRE_PRECOV = 0;
    QString REFPRO;
};

// One detail line (kit or tint component) as the margin reads it.
struct TDetalhe {
    double VLRMCP = 0, PRE_PRECOV = 0, QTDITE = 0;
};

struct TSomaLinhas {
    double TOTITE = 0, TOTENTITE = 0, TOTDESITE = 0, TOTPRM = 0, TOTPRMSEMDES = 0;
    double PESLIQ = 0, PESBRU = 0, PESBRU_ENT = 0, TOTQTDITE = 0;
    double VLRMCPTOT = 0, PERMCPTOT = 0;
    bool TemDetalhe = false; // some line has detail lines: their margin is in VLRMCPTOT
    bool Repetida = false;   // the given reference is on more than one line that is not cancelled
};

// Sums the lines (and, when a line has detail lines, the detail lines' margin). EntidadeIsenta:
// the line values leave out their exempted ICMS; DescontoPromocaoOrdem: the configuration's
// DESCPMORD ("F": promotions admit no order discount); Referencia: the reference to test.
TSomaLinhas SomaLinhas(const std::vector<TLinha>& Linhas, const std::vector<TDetalhe>& Detalhes,
                       bool EntidadeIsenta, const QString& DescontoPromocaoOrdem, const QString& Referencia);

// The header figures the grand total reads.
struct TCabecalho {
    double TOTITE = 0, TOTSUB = 0, TOTVLRIPIFRE = 0, VLRFRE = 0, VLRDES = 0, VLRSAD = 0;
    double PLA_DE1IDE = 0, TOTPRMSEMDES = 0;
    double EntradaIdeal = 0;        // the plan's ideal entry
    double TotalParcelas = 0;       // instalments, each rounded to 2 decimals
    double JurosParcelas = 0;       // their interest, each rounded to 2 decimals
    std::optional<double> Servicos; // the services' value when the services panel is used
    // the rate fields as they stand (a surcharge leaves the discount rate alone and back)
    double TAXDES_ACRE = 0, TAXDES_DESC = 0, VLRDES_ACRE = 0, VLRDES_DESC = 0;
};

struct TTotalGeral {
    double JURPAR = 0, VLRTOT = 0, VLRTOT_BRU = 0, VLRTOTPAR = 0;
    std::optional<double> TAXDES; // null when the order has neither discount nor surcharge
    double TAXDES_ACRE = 0, TAXDES_DESC = 0, VLRDES_ACRE = 0, VLRDES_DESC = 0;
};

TTotalGeral TotalGeral(const TCabecalho& Cabecalho);

// The profit and contribution-margin figures the columns can hold. A line's profit rate stays
// within ±999999.9999; its margin (fixed expense + profit over the line value with its
// apportioned discount) is kept only when positive and under 1000 %, else rate and value are 0.
// The header's margin rate of 1000 % or more is written as 9999999, its profit rate within
// ±999999.9999.
struct TMargem {
    double PERMCO = 0, VLRMCO = 0;
};
double PercentualLucroLinha(double PercentualLucro);
TMargem MargemLinha(double DespesaFixa, double Lucro, double Base);
double PercentualMargemCabecalho(double Margem, double Base);
double PercentualLucroCabecalho(double Lucro, double Base);

} // namespace TotaisPedido

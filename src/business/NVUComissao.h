#pragma once
// Salesperson's commission on one item of a tax document.

#include "business/Currency.h"

#include <QtGlobal>

class TComissao {
  public:
    double PercentualEntrada = 0;  // on the down-payment part (plan PERENT)
    double PercentualVendedor = 0; // the seller's (VEND_PERCOM)
    double PercentualItem = 0;     // the line's (PERCOM)
    double PercentualPlano = 0;    // on the instalment part (plan PERCOM)
    Currency PercentualSugestao;   // on suggested products

    quint8 ComissaoSobre() const { return FComissaoSobre; }
    quint8 Formula() const { return FFormula; }
    // Values outside 0..8 (0..6 for the formula) leave the field unchanged.
    void SetComissaoSobre(int valor);
    void SetFormula(int valor);

    // Commission amount, not rounded. ComissaoSobre 1 takes the item value, any other the total; 7 and 8
    // deduct the cost with margin. Formula picks which percentages are added.
    double Calcula(double parteParcelas, double parteEntrada, double valorItem, double valorTotal,
                   double custoComMargem) const;
    double ComissaoSugestao(double valor) const { return valor * PercentualSugestao.ToDouble() / 100; }

  private:
    quint8 FComissaoSobre = 0;
    quint8 FFormula = 0;
};

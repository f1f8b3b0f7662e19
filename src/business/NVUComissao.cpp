/*
 * Computes an item's commission as a base amount times a sum of percentages; the setters keep both
 * selectors within the ranges that Calcula chooses from.
 */
#include "business/NVUComissao.h"

#include "foundation/NVUFuncoes.h"

void TComissao::SetComissaoSobre(int valor) {
    if (valor >= 0 && valor <= 8) FComissaoSobre = quint8(valor);
}

void TComissao::SetFormula(int valor) {
    if (valor >= 0 && valor <= 6) FFormula = quint8(valor);
}

double TComissao::Calcula(double parteParcelas, double parteEntrada, double valorItem, double valorTotal,
                          double custoComMargem) const {
    double base = FComissaoSobre == 1 ? valorItem : valorTotal;
    if (FComissaoSobre == 7 || FComissaoSobre == 8) base -= custoComMargem;

    // The plan's rate weighs the down payment and the instalments; without a total there is nothing to
    // weigh and the plan adds nothing.
    const double plano = ArredondaDecimais(PercentualPlano, 4);
    // A plan rate of zero, or equal to the entry rate at 4 decimals, skips the weighing and uses
    // the entry rate whole, even with a zero total. Otherwise an entry of 200 at 5% and
    // instalments of 800 at 3% over a total of 1000 give (10 + 24) * 100 / 1000 = 3.4%.
    double m;
    if (plano == 0 || plano == ArredondaDecimais(PercentualEntrada, 4))
        m = PercentualEntrada;
    else if (valorTotal != 0)
        m = (parteEntrada * PercentualEntrada / 100 + parteParcelas * PercentualPlano / 100) * 100 /
            valorTotal;
    else
        m = 0;

    double p = 0;
    switch (FFormula) {
    case 0:
        p = PercentualVendedor;
        break;
    case 1:
        p = m;
        break;
    case 2:
        p = PercentualItem;
        break;
    case 3:
        p = m + PercentualVendedor;
        break;
    case 4:
        p = PercentualVendedor + PercentualItem;
        break;
    case 5:
        p = m + PercentualItem;
        break;
    case 6:
        p = PercentualVendedor + m + PercentualItem;
        break;
    }
    return base * p / 100;
}

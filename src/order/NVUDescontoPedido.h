#pragma once
// The order's discount and surcharge, typed as a value or as a percentage into one of four
// boxes: the entry is cleaned, a value becomes a percentage of the base that takes it, the
// percentage is checked against the plan's limits (the user may accept it outside them), and
// the plan figures, instalments, totals and taxes follow. An order holds a discount or a
// surcharge, never both. The rule works on the order header alone; what it recalculates it asks
// of the screen through IRecalculoDesconto.

#include "platform/DB.h"

#include <QString>

// The question when a discount or surcharge lies outside the plan's limits.
extern const QString PerguntaDescontoForaDosLimites;

// The recalculations the rule asks for.
class IRecalculoDesconto {
  public:
    virtual ~IRecalculoDesconto() = default;
    // The plan's ideal entry, left out of the base of a plan without interest on the total.
    virtual double EntradaIdeal() = 0;
    // The signed percentage (negative a discount) lies within the plan's limits.
    virtual bool DentroDosLimites(double Percentual) = 0;
    // The plan figures with the percentage given (positive) on the side's value field
    // (VLRDES_DESC or VLRDES_ACRE); false: nothing was written (a negative instalment value).
    virtual bool CalculaPlano(bool Desconto, double Percentual, const QString& CampoValor) = 0;
    virtual void SomaSrvAdicionais() = 0;
    // The instalments re-valued (Reconstroi false) or rebuilt.
    virtual void GeraParcelas(bool Reconstroi) = 0;
    // VLRDES from the two sides, the line totals, then the order total and its rate.
    virtual void AtualizaCamposOrc() = 0;
    virtual void CalculeTotal() = 0;
    virtual void TotalGeralPedido() = 0;
    // The taxes of the order calculated again.
    virtual void CalculaImpostos() = 0;
};

// The four boxes.
enum class TCaixaDesconto { Desconto, DescontoPercentual, Acrescimo, AcrescimoPercentual };

class TDescontoPedido {
  public:
    TDescontoPedido(TDataSet& Pedido, IRecalculoDesconto& Recalculo) : p_(Pedido), r_(Recalculo) {}

    // A box was left; nothing happens unless the header is being edited or inserted.
    void Sai(TCaixaDesconto Caixa);

  private:
    TDataSet& p_;
    IRecalculoDesconto& r_;
};

#pragma once
// Delivery data of one document for the freight calculator: its inputs, its freight lines and the
// totals the calculation fills.

#include "business/NVUItemFrete.h"

class TDadosFrete {
  public:
    TDadosFrete() = default;
    TDadosFrete(const TDadosFrete&) = delete;
    TDadosFrete& operator=(const TDadosFrete&) = delete;

    // Appends a line with these values, the two texts decoded; the delivery type is 8 whenever
    // TipoControle is not 0, so set TipoControle first.
    TItemFrete* AdicionaItem(const QString& Chave, const QString& TipoEntrega, const QString& TipoProduto,
                             double Quantidade, double PercentualSubsidioValorProduto,
                             double PercentualSubsidioCustoFrete, double ValorItem, double PesoBruto,
                             double PercentualAcrescimoFrete, double QuantidadeEntrega,
                             double ValorIsencaoICMS);
    // Net and gross freight of the line with this key (exact comparison, the last match when keys
    // repeat); 0 when no line has it.
    double ValorFreteItem(const QString& Chave) const;
    double ValorFreteSemSubsidioItem(const QString& Chave) const;
    double ValorTotalSubsidios() const {
        return ValorTotalSubsidioValorProduto + ValorTotalSubsidioCustoFrete;
    }

    TItemFreteList Itens;

    double ValorTotalFrete = 0; // the document's freight
    double ValorItens = 0;      // value of the lines bearing freight
    double PesoBruto = 0;       // gross weight of the delivered lines
    double QtdEntrega = 0;      // vehicle loads
    double QtdItens = 0;        // total item quantity of the document (TOTQTDITE)
    int Regiao = 0;             // region of the delivery address (EENT_REGIAO); 0 when none
    double ValorTotalSubsidioValorProduto = 0;
    double ValorTotalSubsidioCustoFrete = 0;
    int CodigoFrete = 0; // the vehicle's policy code (CODFRE)
    // 1 and 2: per-delivery and region totals are one flat value and lines need a weight; any value but 0
    // makes every added line's delivery type 8. The order screen passes 0.
    quint8 TipoControle = 0;
    double PesoMaximoVeiculo = 0; // PESMAX; 0 = no limit
    bool FretePorEntrega = false; // region freight charged per vehicle load
    bool CargaParcial = false;    // the last load is not full

  private:
    const TItemFrete* UltimoComChave(const QString& Chave) const;
};

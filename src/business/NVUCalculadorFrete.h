#pragma once
// Freight of one sales document: validates the policy and the delivery data, computes the gross weight,
// the vehicle loads and the total freight of the policy (minimum freight and discount included) and
// apportions it over the lines, net of subsidies. Bad data never raises: it becomes messages in
// Mensagens and CalculeFrete returns false.

#include "business/NVUDadosFrete.h"
#include "business/NVUMensagemValidacaoList.h"
#include "business/NVUPoliticaFrete.h"

#include <memory>

class TCalculadorFrete {
  public:
    TCalculadorFrete() = default;
    TCalculadorFrete(const TCalculadorFrete&) = delete;
    TCalculadorFrete& operator=(const TCalculadorFrete&) = delete;

    // Set by the caller after creation; freed with the calculator.
    std::unique_ptr<TPoliticaFrete> PoliticaFrete;
    std::unique_ptr<TDadosFrete> DadosFrete;
    TMensagemValidacaoList Mensagens;
    // Region policy: the band value for the document's gross weight, or for one full vehicle when the
    // freight is charged per load and the weight exceeds it.
    double ValorFreteRegiao = 0;
    // Region policy charged per load with a partial last load: the band value of the weight left on it.
    double ValorFreteRegiaoRestante = 0;
    bool LogAtivo = false; // writes every step to the day's trace file

    // One calculation per calculator: the data's weight, item value and subsidy totals accumulate.
    bool CalculeFrete(bool logAtivo);

    // Public so that a caller can learn the load count before looking up the band of the last load; it
    // then sets PesoBruto and QtdEntrega back to 0 (the weight accumulates).
    void CalculaPesoTotal();
    void CalculaCapacidadeVeiculo();

    // Appends "date time - step message" to the day's trace file while LogAtivo; raises Exception when
    // the file cannot be written.
    void GravaLog(const QString& passo, const QString& mensagem) const;
    // The day's trace file, shared with the order screen: "Log/dd_mm_yy_Order.txt" in the private
    // temporary folder; empty when that folder is unavailable.
    static QString ArquivoLog();

  protected:
    bool ValidaPoliticaFrete();
    bool ValidaDadosFrete();
    bool ValidaItensFrete();
    void CalculaValorTotalFrete();
    void CalculaFreteMinimo();
    void CalculaDescontoMinimo();
    void CalculaValorItens();
    void CalculaRateioItensFrete();

  private:
    // Weight share R, plus the line's extra percentage, becomes its gross share; then the cost subsidy
    // and the net freight.
    void RateiaPeso(TItemFrete& item, double total, const QString& prefixo) const;
    // Cost subsidy of the gross share already set, and net freight = gross − (value subsidy + cost subsidy).
    void AplicaSubsidios(TItemFrete& item, const QString& prefixo) const;
};

#pragma once
// Base of the tax engines: the calculation as a sequence of virtual steps, and the steps every engine
// shares (validation, apportioning of the document amounts, the ST calculation, totals, fiscal remarks).

#include "business/NVUImpostosConfiguracoes.h"
#include "business/NVUImpostosDocumento.h"

class TImpostos;

class TCalculoImpostosClass {
  public:
    TCalculoImpostosClass(TImpostos* impostos, TImpostosValidacao* validacao);
    virtual ~TCalculoImpostosClass();
    TCalculoImpostosClass(const TCalculoImpostosClass&) = delete;
    TCalculoImpostosClass& operator=(const TCalculoImpostosClass&) = delete;

    TImpostos* Impostos() const { return FImpostos; }
    TImpostosValidacao* ImpostosValidacao() const { return FImpostosValidacao; }
    // The service's, not owned.
    TImpostosDocumento* Documento = nullptr;
    TImpostosConfiguracoes* Configuracoes = nullptr;

    // Steps, in the order of the engines' common table.

    // Clears the chosen groups of an item's outputs; nothing for a null item.
    virtual void ZeraValores(TImpostosItemDocumento* item, bool icms, bool st, bool fcp, bool desoneracao,
                             bool pisCofins);
    virtual double ValorLiquidoItem(TImpostosItemDocumento* item);
    virtual void Valida();
    virtual void ValidaCEST();
    virtual void ValidaCodEnquadramentoIPI();
    virtual void ValidaAliquotaICMS() {}
    virtual void DefineContribuinte() {}
    virtual void DefineConsumidorFinal() {}
    virtual void DefineOperacaoInterna() {}
    virtual void DefineIndicadorIPI() {}
    virtual void DefineNaturezaTributada() {}
    virtual void DefineCreditoSimples();
    virtual void DefineRegraUFDestino() {}
    virtual void DefineIndicadorST(TImpostosItemDocumento*) {}
    virtual void DefineModalidadeST(TImpostosItemDocumento*) {}
    virtual void DefineTributacaoItem(TImpostosItemDocumento*) {}
    virtual void DefineMVA(TImpostosItemDocumento*) {}
    // Items under ST: the consumer reduction of the ST data where it applies to this operation.
    virtual void DefineReducaoBaseST(TImpostosItemDocumento* item);
    // Product items under ST: the destination's ICMS rate, or the origin state's internal rate.
    virtual void DefineAliquotaInterna(TImpostosItemDocumento* item);
    virtual void DefineReducaoBaseICMS(TImpostosItemDocumento*) {}
    virtual void DefineAliquotaICMS(TImpostosItemDocumento*) {}
    virtual void SomaTotaisDocumento();
    virtual void RateiaDescontoAcrescimo();
    virtual void RateiaOutrasDespesas();
    virtual void RateiaFrete();
    virtual void RateiaSeguro();
    virtual void RateiaValorMonetario();
    // Apportions the document amounts over the items, or (Rateia false) sums the items into the document.
    virtual void RateiaValoresDocumento();
    virtual void DefineParametrosDocumento() {}
    virtual void DefineParametrosItens() {}
    virtual void AntesCalculo() {}
    virtual void CalculaICMS() {}
    virtual void CalculaICMSST();
    virtual void CalculaICMSSTRetido(TImpostosItemDocumento*) {}
    virtual void DefineCSTICMS() {}
    virtual void DefineCSTIPI() {}
    virtual void DefineCSTPIS() {}
    virtual void DefineCSTCOFINS() {}
    virtual void DefineCFOP() {}
    virtual void CalculaIPI() {}
    virtual void CalculaCustosComissao() {}
    virtual void CalculaRetencoes() {}
    virtual void CalculaISS() {}
    virtual void MontaObservacoesFiscais();
    // Validation, apportioning and the parameter steps; raises the collected messages when there are any.
    virtual void CalculaImpostos();
    virtual void ValidaCalculo();

    // Interstate sale to a final consumer that is not a contributor.
    bool VendaInterestadualNaoContribuinte() const;
    // Transfer between two tax-substitute branches of different companies.
    bool TransferenciaEntreFiliaisST() const;

  protected:
    TImpostosValidacao& Validacao(const char* passo) const;
    // The ST data of an item: its destination-state data when that governs, else its origin-state data.
    TImpostosEstaduais* DadosST(const TImpostosItemDocumento* item) const;
    // 1-based position of an item, for message sources.
    int PosicaoItem(const TImpostosItemDocumento* item) const;
    // Raises the collector's report text.
    [[noreturn]] void Falha() const;
    // Whether the document, its parts and every item's profile are present, so that the steps may run.
    bool ModeloCompleto() const;

  private:
    void RateiaProporcional(double valor, double TImpostosItemDocumento::*campo);

    TImpostos* FImpostos;
    TImpostosValidacao* FImpostosValidacao;
};

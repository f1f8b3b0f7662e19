#pragma once
// Tax document: parties, amounts, items, the engines' derived flags, totals and fiscal remarks.

#include "business/Currency.h"
#include "business/NVUImpostosFilial.h"
#include "business/NVUImpostosItemDocumento.h"
#include "business/NVUImpostosNatureza.h"
#include "business/NVUImpostosParceiro.h"
#include "business/NVUImpostosUF.h"

#include <QStringList>
#include <memory>

class TImpostosDocumento {
  public:
    explicit TImpostosDocumento(TImpostosValidacao* validacao);
    ~TImpostosDocumento();
    TImpostosDocumento(const TImpostosDocumento&) = delete;
    TImpostosDocumento& operator=(const TImpostosDocumento&) = delete;

    // Parts, all owned: setting one frees the one it replaces.
    TImpostosParceiro* Parceiro() const { return FParceiro.get(); }
    void SetParceiro(TImpostosParceiro* parceiro);
    TImpostosFilial* Filial() const { return FFilial.get(); }
    void SetFilial(TImpostosFilial* filial);
    TImpostosNatureza* Natureza() const { return FNatureza.get(); }
    void SetNatureza(TImpostosNatureza* natureza);
    TImpostosUF* UFOrigem() const { return FUFOrigem.get(); }
    void SetUFOrigem(TImpostosUF* uf);
    // May be the origin state itself (see Valida).
    TImpostosUF* UFDestino() const { return FUFDestino; }
    void SetUFDestino(TImpostosUF* uf);
    TImpostosFilial* FilialDestino() const { return FFilialDestino.get(); }
    void SetFilialDestino(TImpostosFilial* filial);
    TImpostosItemDocumentoList* Itens() const { return FItens.get(); }

    // Reports each missing part and each item's failed profile check; a missing destination state becomes
    // the origin state. False when anything failed.
    bool Valida();

    // Sums of the items into ValorItens, ValorProdutos, ValorServicos and the promotion values.
    void SomaValores();
    // The document amount becomes the sum of the items' amount.
    void SomaFrete();
    void SomaOutrasDespesas();
    void SomaSeguro();
    void SomaDescontoAcrescimo();
    void SomaValorMonetario();
    bool TemItemComEntrega() const;
    double SomaPrecosVenda() const;
    double SomaPrecosServicos() const;
    // Sums of the import engine.
    Currency SomaPesoRateioFrete() const;
    Currency SomaFOBMoeda() const;
    Currency SomaValorAduaneiro() const;
    // The first item whose key is exactly the given one (letter case included); null when none.
    TImpostosItemDocumento* LocalizaItem(const QString& chave) const;
    // Clears what a calculation computed: the derived flags, the totals, the fiscal remarks and every
    // item's results; the caller's inputs stay.
    void LimpaResultados();

    // Inputs
    double DescontoAcrescimo = 0; // negative a discount, positive a surcharge
    double OutrasDespesas = 0;
    double Frete = 0;
    double Seguro = 0;
    double ValorEntrada = 0;
    double ValorParcelas = 0;
    double ValorMonetario = 0;
    bool FretePorItem = false;
    bool Rateia = true; // false: the document takes the sums of its items instead
    bool ForcaOperacaoInterna = false;
    bool DispensaValidaAliquota = false;

    // Set by the engine
    bool OperacaoInterna = false;
    bool Contribuinte = false;
    bool ConsumidorFinal = false;
    bool IndicadorIPI = false;
    bool NaturezaTributada = false;
    bool CreditoSimples = false;
    bool RegraUFDestino = true;

    // Sums of the items
    double ValorItens = 0;
    double ValorProdutos = 0;
    double ValorServicos = 0;
    double ValorItensPromocao = 0;
    double ValorItensPromocaoSemDesconto = 0;

    // Totals
    double BaseICMS = 0;
    double ValorICMS = 0;
    double BaseICMSST = 0;
    double ValorICMSST = 0;
    double BaseIPI = 0;
    double ValorIPI = 0;
    double BaseICMSSTRetido = 0;
    double ValorICMSSTRetido = 0;
    double CreditoSimplesNacional = 0;
    double ValorICMSUFOrigem = 0;
    double BaseICMSUFDestino = 0;
    double ValorICMSUFDestino = 0;
    double ValorFCPUFDestino = 0;
    double BaseFCP = 0;
    double ValorFCP = 0;
    double BaseFCPST = 0;
    double ValorFCPST = 0;
    Currency ValorICMSDesonerado;
    double BaseISS = 0;
    double ValorISS = 0;
    double ValorPISRetido = 0;
    double ValorCOFINSRetido = 0;
    double ValorCSLLRetido = 0;

    // Import inputs
    Currency TaxaCambio;
    Currency TaxaCambioFOB;
    Currency TaxaCambioFrete;
    Currency TaxaCambioSeguro;
    Currency FreteInternacionalMoeda;
    Currency SeguroInternacionalMoeda;
    Currency DespesaAduaneira1;
    Currency DespesaAduaneira2;

    QStringList ObservacoesFiscais;

  private:
    TImpostosValidacao* FImpostosValidacao;
    std::unique_ptr<TImpostosParceiro> FParceiro;
    std::unique_ptr<TImpostosFilial> FFilial;
    std::unique_ptr<TImpostosNatureza> FNatureza;
    std::unique_ptr<TImpostosUF> FUFOrigem;
    std::unique_ptr<TImpostosUF> FUFDestinoProprio; // null while the destination is the origin
    TImpostosUF* FUFDestino = nullptr;
    std::unique_ptr<TImpostosFilial> FFilialDestino;
    std::unique_ptr<TImpostosItemDocumentoList> FItens;
};

#pragma once
// One line of a tax document: what the caller knows of it and everything the engines compute for it.

#include "business/Currency.h"
#include "business/NVUComissao.h"
#include "business/NVUImpostosProdutoServico.h"

#include <QStringList>
#include <memory>
#include <vector>

class TImpostosItemDocumento {
  public:
    explicit TImpostosItemDocumento(TImpostosValidacao* validacao);
    ~TImpostosItemDocumento();
    TImpostosItemDocumento(const TImpostosItemDocumento&) = delete;
    TImpostosItemDocumento& operator=(const TImpostosItemDocumento&) = delete;

    // The profile is taken over; setting one frees the one it replaces.
    TImpostosProdutoServico* ImpostosProdutoServico() const { return FImpostosProdutoServico.get(); }
    void SetImpostosProdutoServico(TImpostosProdutoServico* perfil);
    // Goods or a service, by the class of the profile; an item without profile is neither.
    bool EhProduto() const;
    bool EhServico() const;
    TComissao& Comissao() { return FComissao; }
    const TComissao& Comissao() const { return FComissao; }

    // Values of 0 or less are reported and not stored.
    double PrecoVenda() const { return FPrecoVenda; }
    void SetPrecoVenda(double valor);
    double PrecoUnitarioSemVariacoes() const { return FPrecoUnitarioSemVariacoes; }
    void SetPrecoUnitarioSemVariacoes(double valor);
    double QuantidadeVendida() const { return FQuantidadeVendida; }
    void SetQuantidadeVendida(double valor);

    // The line's price variation: ValorVariacao when given, else the value against the list price.
    double ValorVariacaoItem() const;
    double ValorMercadoriaItem() const;
    // Value plus every apportioned amount.
    double ValorBrutoItem() const;
    // Whether the goods are delivered (not taken by the customer, direct, picked up, or code "9").
    bool TemEntrega() const;
    // Whether a rounding remainder may be added to the apportioned discount without passing the value.
    bool AceitaAjuste(double valor) const;
    // Clears everything the engines compute for the line (taxes, codes, costs, remarks, import values),
    // keeping what the caller gave: inputs, apportioned amounts and the import inputs.
    void LimpaResultados();

    // Inputs
    QString Chave;
    QString ChaveProduto; // branch and code of the product for messages
    double ValorItem = 0;
    double ValorVariacao = 0;
    bool EmPromocao = false;
    bool PermiteDescontoPromocao = false;
    bool Cancelado = false;
    bool TestaNatureza = false;
    QString CSTInformado;
    double CustoProduto = 0;
    double CustoComMargem = 0;
    double PercentualDespesaVariavel = 0; // negative: the branch's percentage applies
    double PercentualDespesaFixa = 0;
    bool ProdutoSugerido = false;
    TEnumTipoEntrega TipoEntrega = TEnumTipoEntrega::Tipo9;

    // Apportioned or given per item
    double DescontoAcrescimoRateado = 0;
    double FreteRateado = 0;
    double SeguroRateado = 0;
    double OutrasDespesasRateadas = 0;
    Currency ValorMonetarioRateado;

    // ICMS, ST and FCP
    TEnumTipoTributacao TipoTributacao = TEnumTipoTributacao::Nenhum;
    bool DispensaST = false;
    quint8 ModalidadeST = 0; // 0 none, 1 retained before, 2 charged in this sale
    QString CSTICMS;
    Currency BaseICMSBruta;
    double BaseICMSIntegral = 0;
    double ValorICMSIntegral = 0;
    double BaseICMS = 0;
    double ValorICMS = 0;
    double PercentualReducaoBaseICMS = 0;
    double PercentualReducaoICMS = 0;
    double AliquotaICMS = 0;
    double AliquotaICMSAplicada = 0;
    double AliquotaDesoneracao = 0;
    double ValorICMSReduzidoPorDentro = 0;
    double ValorICMSIntegralPorDentro = 0;
    double PercentualMVA = 0;
    double AliquotaICMSST = 0;
    double PercentualReducaoBaseST = 0;
    double BaseICMSST = 0;
    double ValorICMSST = 0;
    double BaseICMSSTRetido = 0;
    double ValorICMSSTRetido = 0;
    double ValorICMSEntradaItem = 0;
    Currency PercentualReducaoEfetiva;
    Currency BaseICMSEfetiva;
    Currency AliquotaICMSEfetiva;
    Currency ValorICMSEfetivo;
    double AliquotaFCP = 0;
    double BaseFCP = 0;
    double ValorFCP = 0;
    double AliquotaICMSSTComFCP = 0;
    double AliquotaFCPST = 0;
    double BaseFCPST = 0;
    double ValorFCPST = 0;
    Currency ValorICMSDesonerado;
    quint8 MotivoDesoneracao = 0; // 0 none, 7, 9
    QString CodigoBeneficio;
    Currency PercentualDiferimento;
    Currency ValorICMSDiferido;
    Currency ValorICMSOperacao;
    double CreditoSimplesNacional = 0;
    double ValorICMSEntidadeIsenta = 0;

    // DIFAL
    double AliquotaInternaUFDestino = 0;
    double AliquotaInterestadualDIFAL = 0;
    double PercentualPartilha = 0;
    double BaseICMSUFDestino = 0;
    double ValorICMSUFDestino = 0;
    double ValorICMSUFOrigem = 0;
    double AliquotaFCPUFDestino = 0;
    double BaseFCPUFDestino = 0;
    double ValorFCPUFDestino = 0;

    // IPI, PIS, COFINS, ISS, retentions
    QString CSTIPI;
    QString CSTPIS;
    QString CSTCOFINS;
    double AliquotaIPI = 0;
    double BaseIPI = 0;
    double ValorIPI = 0;
    double ValorIPIFrete = 0;
    double AliquotaIPIInformativo = 0;
    double BaseIPIInformativo = 0;
    double ValorIPIInformativo = 0;
    int CodigoEnquadramentoIPI = 0;
    double PrecoVendaFilialDestino = 0;
    Currency PercentualBaseIPITransferencia;
    double AliquotaPIS = 0;
    double BasePIS = 0;
    double ValorPIS = 0;
    double AliquotaCOFINS = 0;
    double BaseCOFINS = 0;
    double ValorCOFINS = 0;
    double BaseISS = 0;
    double ValorISS = 0;
    double BaseRetencao = 0;
    double AliquotaPISRetencao = 0;
    double AliquotaCOFINSRetencao = 0;
    double AliquotaCSLLRetencao = 0;
    double ValorPISRetido = 0;
    double ValorCOFINSRetido = 0;
    double ValorCSLLRetido = 0;

    // Costs and results
    double ValorComissao = 0;
    double ValorComissaoSugestao = 0;
    double ValorDespesaVariavel = 0;
    double ValorDespesaFixa = 0;
    double ValorLucro = 0;
    double PercentualLucro = 0;
    double ValorCSLL = 0;
    double ValorIR = 0;
    QString CFOP;
    QStringList ObservacoesItem;

    // Imports
    double PrecoUnitarioMoeda = 0;
    Currency PesoRateioFrete;
    Currency FOBMoeda;
    Currency FreteMoeda;
    Currency SeguroMoeda;
    Currency CIFMoeda;
    Currency ValorAduaneiro;
    Currency ValorAduaneiroUnitario;
    Currency FOBReais;
    Currency AcrescimoValor;
    Currency DespesaAduaneira1Rateada;
    Currency DespesaAduaneira2Rateada;
    Currency BaseII;
    Currency AliquotaII;
    Currency ValorII;
    double AliquotaPISImportacao = 0;
    double ValorPISImportacao = 0;
    double AliquotaCOFINSImportacao = 0;
    double ValorCOFINSImportacao = 0;

  private:
    TImpostosValidacao* FImpostosValidacao;
    std::unique_ptr<TImpostosProdutoServico> FImpostosProdutoServico;
    TComissao FComissao;
    double FPrecoVenda = 0;
    double FPrecoUnitarioSemVariacoes = 0;
    double FQuantidadeVendida = 0;
};

// The items of a document, owned, in the order the caller added them.
class TImpostosItemDocumentoList {
  public:
    TImpostosItemDocumentoList() = default;
    TImpostosItemDocumentoList(const TImpostosItemDocumentoList&) = delete;
    TImpostosItemDocumentoList& operator=(const TImpostosItemDocumentoList&) = delete;

    // Takes the item over and returns its position; a null item is not added and gives -1.
    int Add(TImpostosItemDocumento* item);
    int Count() const { return int(FItens.size()); }
    // A position outside the list raises EListError.
    TImpostosItemDocumento* Item(int posicao) const;
    void Clear() { FItens.clear(); }

    // Iteration over the items (as plain pointers) in list order.
    class Iterador {
      public:
        using Base = std::vector<std::unique_ptr<TImpostosItemDocumento>>::const_iterator;
        explicit Iterador(Base it) : it_(it) {}
        TImpostosItemDocumento* operator*() const { return it_->get(); }
        Iterador& operator++() {
            ++it_;
            return *this;
        }
        bool operator!=(const Iterador& o) const { return it_ != o.it_; }

      private:
        Base it_;
    };
    Iterador begin() const { return Iterador(FItens.begin()); }
    Iterador end() const { return Iterador(FItens.end()); }

  private:
    std::vector<std::unique_ptr<TImpostosItemDocumento>> FItens;
};

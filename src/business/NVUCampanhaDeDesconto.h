#pragma once
// The discount-campaign document a sale sends to the head-office middleware (branch, channel,
// customer, price table, payment plan, lines and presented coupons) and the reply read back
// into the same classes: the campaigns applied to each line, the coupons used and not used and
// the campaigns that will apply in future. Money as 64-bit ten-thousandths; quantities and
// applied values as floats travelling with 4 decimals.

#include "business/NVUAPICadastros.h"
#include "business/NVUNorvelList.h"

#include <memory>

// An owning list of one class of objects, walked with the cursor.
template <class T> class TListaDe : public TNorvelList {
  public:
    T* Itens(int posicao) const { return ItemComo<T>(posicao); }
    T* AtualItem() const { return ItemComo<T>(Cursor()); }
};

class TCupomDeDesconto : public TNorvelObject {
  public:
    explicit TCupomDeDesconto(const QString& chave = QString()) : TNorvelObject(chave) {}
    QString Numero;
    QDateTime DataInicioVigencia = DataHoraZeroAPI(), DataAtualizacao = DataHoraZeroAPI();
    QString Filial;
    bool Ativo = false;
    QString Descricao;
    QDateTime DataFinalVigencia = DataHoraZeroAPI();
    QString Sequen;
    qint32 NumeroMaximoDeUsoPorCliente = 0, NumeroMaximoDeUso = 0;
    QDateTime DataInclusao = DataHoraZeroAPI();
    TEnumTipoCodigoImpresso TipoDeCodigoImpresso = TEnumTipoCodigoImpresso::CodigoBarras;
};

class TCampanhaDeDesconto : public TNorvelObject {
  public:
    explicit TCampanhaDeDesconto(const QString& chave = QString()) : TNorvelObject(chave) {}
    QDateTime DataInicioVigencia = DataHoraZeroAPI();
    QString Filial;
    qint64 ValorMinimoCompra = 0;
    bool Ativo = true;
    bool PermiteUsoComOutrosDescontos = true;
    bool IgnorarValorCampanhaDescontoMinimo = false;
    QString Descricao;
    QDateTime DataFinalVigencia = DataHoraZeroAPI();
    TEnumTipoAplicacaoCampanha TipoAplicacao = TEnumTipoAplicacaoCampanha::L;
    QString Sequen;
    TEnumCanalVenda CanalAplicacao = TEnumCanalVenda::T;
    bool SolicitaPermissaoVendaAbaixoCustoReposicao = false;
    QString FilialAplicacao;
    TEnumRegraAcordoComercial RegraAcordoComercial = TEnumRegraAcordoComercial::A;

    // Created empty on first read.
    TCupomDeDesconto* GetCupom();
    bool TemCupom() const { return FCupom != nullptr; }
    void SetCupom(TCupomDeDesconto* cupom);

  private:
    std::unique_ptr<TCupomDeDesconto> FCupom;
};

// One campaign applied to one line.
class TCampanhaDeDescontoDocumentoItemCampanha : public TNorvelObject {
  public:
    explicit TCampanhaDeDescontoDocumentoItemCampanha(const QString& chave = QString());
    double QuantidadeAtendida = 0;
    qint64 ValorTotalDesconto = 0;
    qint64 ValorTotalAcrescimo = 0;
    bool SolicitaPermissaoDeDescontoAcimaDoPermitido = false;
    TEnumTipoAplicacaoItemCampanha TipoAplicacao = TEnumTipoAplicacaoItemCampanha::P;
    double ValorAplicado = 0;

    TCampanhaDeDesconto* GetCampanhaDeDesconto() const { return FCampanha.get(); }
    void SetCampanhaDeDesconto(TCampanhaDeDesconto* campanha);

    // (surcharge - discount) in units, rounded to 2 decimals by the ABNT rule.
    double ValorTotalAcrescimoDesconto() const;
    // The totals per unit served (per 1 when none is), in ten-thousandths.
    qint64 ValorUnitarioDesconto() const;
    qint64 ValorUnitarioAcrescimo() const;
    // A negative value sets the discount total, zero or positive the surcharge total.
    void SetValorDescontoAcrescimo(double valor);

  private:
    std::unique_ptr<TCampanhaDeDesconto> FCampanha;
};

using TCupomDeDescontoList = TListaDe<TCupomDeDesconto>;
using TCampanhaDeDescontoList = TListaDe<TCampanhaDeDesconto>;
using TCampanhaDeDescontoDocumentoItemCampanhaList = TListaDe<TCampanhaDeDescontoDocumentoItemCampanha>;

// One line of the document.
class TCampanhaDeDescontoDocumentoItem : public TNorvelObject {
  public:
    explicit TCampanhaDeDescontoDocumentoItem(const QString& chave = QString());
    bool PrecoPromocinal = false;
    qint64 ValorAcrescimo = 0, ValorDesconto = 0, PrecoDeTabela = 0, ValorTotal = 0;
    double Quantidade = 0;
    qint32 NumeroItem = 0;
    qint64 ValorTotalSemAcrescimoDesconto = 0, ValorUnitario = 0;
    QString ChaveOrigem;
    bool PossuiAcordoComercial = false;

    TCampanhaDeDescontoDocumentoItemCampanhaList* GetItensCampanha();
    void SetItensCampanha(TCampanhaDeDescontoDocumentoItemCampanhaList* lista);
    TProdutoServico* GetProdutoServico() const { return FProduto.get(); }
    // Takes the product over; the one held before is freed.
    void SetProdutoServico(TProdutoServico* produto);

    // Sum of the applied campaigns' net values (negative for a net discount).
    double ValorDescontoAcrescimoAplicados();
    // Sum of the applied campaigns' quantities served.
    double QuantidadeAtendida();

  private:
    std::unique_ptr<TCampanhaDeDescontoDocumentoItemCampanhaList> FItensCampanha;
    std::unique_ptr<TProdutoServico> FProduto;
};

using TCampanhaDeDescontoDocumentoItemList = TListaDe<TCampanhaDeDescontoDocumentoItem>;

class TCampanhaDeDescontoDocumento : public TNorvelObject {
  public:
    explicit TCampanhaDeDescontoDocumento(const QString& chave = QString());
    QString Filial, CNPJFilial;
    TEnumCanalVenda CanalVenda = TEnumCanalVenda::L;
    qint64 ValorTotal = 0;
    QDateTime DataVenda = DataHoraZeroAPI();

    TCupomDeDescontoList* GetCupons();
    TCampanhaDeDescontoDocumentoItemList* GetItens();
    TCupomDeDescontoList* GetCuponsUtilizados();
    TCupomDeDescontoList* GetCuponsNaoUtilizados();
    TCampanhaDeDescontoList* GetCampanhasFuturas();
    void SetCupons(TCupomDeDescontoList* lista);
    void SetItens(TCampanhaDeDescontoDocumentoItemList* lista);
    void SetCuponsUtilizados(TCupomDeDescontoList* lista);
    void SetCuponsNaoUtilizados(TCupomDeDescontoList* lista);
    void SetCampanhasFuturas(TCampanhaDeDescontoList* lista);

    TParceiro* GetCliente() const { return FCliente.get(); }
    TTabelaDePrecos* GetTabelaDePrecos() const { return FTabela.get(); }
    TPlanoDePagamento* GetPlanoDePagamento() const { return FPlano.get(); }
    void SetCliente(TParceiro* cliente);
    void SetTabelaDePrecos(TTabelaDePrecos* tabela);
    void SetPlanoDePagamento(TPlanoDePagamento* plano);

    // True when some line has at least one applied campaign.
    bool TemCampanhaAplicada();

  private:
    std::unique_ptr<TCupomDeDescontoList> FCupons, FCuponsUtilizados, FCuponsNaoUtilizados;
    std::unique_ptr<TCampanhaDeDescontoDocumentoItemList> FItens;
    std::unique_ptr<TCampanhaDeDescontoList> FCampanhasFuturas;
    std::unique_ptr<TParceiro> FCliente;
    std::unique_ptr<TTabelaDePrecos> FTabela;
    std::unique_ptr<TPlanoDePagamento> FPlano;
};

// ---- readers and writers (none for an absent object; an absent or empty list member reads as an empty list)
// ----

class TCupomDeDescontoHelper {
  public:
    static std::unique_ptr<TCupomDeDesconto> DoJSON(const TJSONValue* objeto);
    static std::optional<TJSONValue> ParaJSON(const TCupomDeDesconto* cupom);
    static std::unique_ptr<TCupomDeDescontoList> ListaDoJSON(const TJSONValue* lista);
    static TJSONValue ListaParaJSON(TCupomDeDescontoList* lista);
};

class TCampanhaDeDescontoHelper {
  public:
    static std::unique_ptr<TCampanhaDeDesconto> DoJSON(const TJSONValue* objeto);
    // Asks for the coupon first, so a campaign without one gains an empty one (not written).
    static std::optional<TJSONValue> ParaJSON(TCampanhaDeDesconto* campanha);
    static std::unique_ptr<TCampanhaDeDescontoList> ListaDoJSON(const TJSONValue* lista);
    static TJSONValue ListaParaJSON(TCampanhaDeDescontoList* lista);
};

class TCampanhaDeDescontoDocumentoItemCampanhaHelper {
  public:
    static std::unique_ptr<TCampanhaDeDescontoDocumentoItemCampanha> DoJSON(const TJSONValue* objeto);
    static std::optional<TJSONValue> ParaJSON(TCampanhaDeDescontoDocumentoItemCampanha* item);
    static std::unique_ptr<TCampanhaDeDescontoDocumentoItemCampanhaList> ListaDoJSON(const TJSONValue* lista);
    static TJSONValue ListaParaJSON(TCampanhaDeDescontoDocumentoItemCampanhaList* lista);
};

class TCampanhaDeDescontoDocumentoItemHelper {
  public:
    static std::unique_ptr<TCampanhaDeDescontoDocumentoItem> DoJSON(const TJSONValue* objeto);
    static std::optional<TJSONValue> ParaJSON(TCampanhaDeDescontoDocumentoItem* item);
    static std::unique_ptr<TCampanhaDeDescontoDocumentoItemList> ListaDoJSON(const TJSONValue* lista);
    static TJSONValue ListaParaJSON(TCampanhaDeDescontoDocumentoItemList* lista);
};

class TCampanhaDeDescontoDocumentoHelper {
  public:
    static std::unique_ptr<TCampanhaDeDescontoDocumento> DoJSON(const TJSONValue* objeto);
    static std::optional<TJSONValue> ParaJSON(TCampanhaDeDescontoDocumento* documento);
};

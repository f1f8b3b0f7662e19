#pragma once
// The order data module: the sales document on screen in its data sets (header qr_Pedido,
// lines qr_Item, service lines qr_Servicos, instalments, additional services, tasks, detail
// lines, campaign links, tint bases and colorants) with their update objects, the reference
// data sets the order screen and its rules read, the order queries that fill them, and the
// display formats of header and lines.
//
// Every query runs on the connection given to the module; every column, joined or computed,
// can be written in memory. The written data sets keep their changes in cached updates until
// the save applies them inside its transaction: a row applied in a transaction that rolls back
// keeps its change and status, so a retried save sends the same statements again.
//
// Version column SIGNAT of header and lines: the insert stores the row's value (2 for a new
// header); every modify stores the row's value advanced by one, (n + 1) mod 100000, computed
// by the statement itself, so a retried apply stores the same version. The header's modify
// touches the row only while it still holds the version read, so a document another
// workstation saved meanwhile is not overwritten. The document is read again after its save
// commits.

#include "foundation/NVUFNGERDicionario.h"
#include "order/NVULogPedido.h"
#include "platform/Query.h"

#include <QDateTime>
#include <QHash>
#include <functional>

// Disables a data set's controls for its lifetime; they come back also when the work fails.
class TControlesDesligados {
  public:
    explicit TControlesDesligados(TDataSet& ds) : ds_(ds) { ds_.DisableControls(); }
    ~TControlesDesligados() { ds_.EnableControls(); }
    TControlesDesligados(const TControlesDesligados&) = delete;
    TControlesDesligados& operator=(const TControlesDesligados&) = delete;

  private:
    TDataSet& ds_;
};

// The fields whose values the update of a stored line writes (its version aside).
QStringList CamposGravadosItem();

class TdmOrder {
  public:
    // Db: the connection of every query; Log: the order trace log (null: no trace).
    explicit TdmOrder(TCustomConnection* Db, TLogPedido* Log = nullptr);
    ~TdmOrder();
    TdmOrder(const TdmOrder&) = delete;
    TdmOrder& operator=(const TdmOrder&) = delete;

    TCustomConnection* Conexao() const { return db_; }
    TLogPedido* Log() const { return log_; }

    // ---- the document: written through their update objects ----
    TUniQuery qr_Pedido; // TT_ORC
    TUniUpdateSQL upPedido;
    // The header's values (neither its key nor its version) written again by a save that has
    // already written the header in its transaction.
    TUniUpdateSQL upValoresPedido;
    TUniQuery qr_Item; // TT_IOR, lines that are not services of another line
    TUniUpdateSQL upItem;
    TUniQuery qr_Servicos; // TT_IOR, services of another line (SERITE)
    TUniUpdateSQL up_Servicos;
    TUniQuery qr_Parcelas; // TT_POR
    TUniUpdateSQL upParcelas;
    TUniQuery qr_SrvAdicionais; // TT_SAV, rows that add to the total
    TUniUpdateSQL up_SrvAdicionais;
    TUniQuery qr_Tarefas; // TT_WOR
    TUniUpdateSQL up_Tarefas;
    TUniQuery qr_IORXDET; // TT_IORXDET
    TUniUpdateSQL up_IORXDET;
    TUniQuery qr_IORXCPR; // TT_IORXCPR
    TUniUpdateSQL up_IORXCPR;
    TUniQuery qr_BSC; // TT_BSC
    TUniUpdateSQL upBSC;
    TUniQuery qr_CSC; // TT_CSC (no delete statement)
    TUniUpdateSQL upCSC;
    TUniQuery qrPro; // TR_CXG, the product-suggestion list
    TUniUpdateSQL upPro;
    // data sets whose update object writes nothing
    TUniQuery qrSug; // the template row of the plan suggestions
    TUniUpdateSQL upSug;
    TUniQuery qr_Plano; // payment plans usable at a branch (FILSEL)
    TUniUpdateSQL upPlano;
    TUniQuery qr_Lim; // current-account limit (FILCLI, CODCLI, TIPCCC)
    TUniUpdateSQL up_ProxLid;

    // ---- reference data sets (parameters in brackets) ----
    TUniQuery qr_TabPre;              // price tables of a branch (CODFIL)
    TUniQuery qr_CFG;                 // configuration switches
    TUniQuery qr_fil;                 // the screen's branch (CODFIL)
    TUniQuery qu_Serie;               // series usable on documents
    TUniQuery qr_Estoque;             // active stock locations
    TUniQuery qr_amb;                 // active rooms
    TUniQuery qr_Esp;                 // species of volumes
    TUniQuery qr_Cliente;             // the document's customer (FILPAR, CODPAR)
    TUniQuery Enderecos;              // a customer's addresses as text (FILCLI, CODCLI)
    TUniQuery qr_Endereco;            // delivery addresses usable on invoices (FILCLI, CODCLI)
    TUniQuery qr_endcob;              // charging addresses
    TUniQuery qr_EndFat;              // invoicing addresses
    TUniQuery qr_Endereco_sem_usa_nf; // the same three lists without the invoice condition
    TUniQuery qr_EndCob_sem_Usa_Nf;
    TUniQuery qr_EndFat_sem_Usa_Nf;
    TUniQuery qr_MultVendedor;        // further sellers (FILPED, TIPPED, NUMPED)
    TUniQuery qr_Log;                 // change log (CODFIL, TIPPED, NUMPED)
    TUniQuery qr_DocFis;              // fiscal documents of the sales of the lines (CODFIL, TIPPED, NUMPED)
    TUniQuery qr_PrecoVenda;          // sale price of a grade under a plan and a table
    TUniQuery qr_Promocao;            // promotion of a grade under a plan and a table
    TUniQuery qr_TotVndCpm;           // quantity of a grade sold under promotion since a day
    TUniQuery qr_KITXGRA;             // components of a kit (QTDVEN and the kit's grade)
    TUniQuery qr_ITIXGRAXSC;          // active components of a tint (CODFIL, SEQUEN)
    TUniQuery qr_Detalhe;             // everything a new line needs about a grade
    TUniQuery qr_DetalhePreco;        // what pricing a line again needs about a grade
    TUniQuery qr_PesquisaDes;         // product search by description (statement set by its operation)
    TUniQuery qr_Produtos_Orcamentos; // products of a document and of its kits (CODFIL, TIPPED, NUMPED)
    TUniQuery qr_Kit;                 // kit compositions of a document's grades (CODFIL, TIPPED, NUMPED)
    TUniQuery qrDuracao;      // pharmacy: products still lasting (FILIALCLI, CODIGOCLI; COLUNASVIRTUAIS)
    TUniQuery qrDin_Situacao; // restrictions of a document number (FLGTIP, NUMDOC, VLRTOT)
    TUniQuery qr_ValidaPlaca; // active vehicle of a plate (PLACAS)
    TUniQuery qr_IUF;         // ICMS of a product in a branch's state (CODFIL, FILMAT, CODMAT)
    TUniQuery qr_Upiseicm;    // ICMS and apportioned values per line (CODFIL, TIPPED, NUMPED, FLGEST)
    TUniQuery qr_RXF;         // rule rows of a branch (CODFIL, CODRGC)
    TUniQuery qrDou;          // a doctor by registration (CODIGO)
    TUniQuery qrNSU;          // NSU counter of a branch (pCODFIL)
    TUniQuery qrIndica;       // name of the referring partner (FILCLI, CODCLI)
    TUniQuery qr_Transp;      // name of the transporter (FILCLI, CODCLI)
    TUniQuery qr_Dfre;        // a freight policy (CODTAB)
    TUniQuery qr_FRP;         // freight of a region, policy and weight (REGIAO, CODFRE, PESO)
    TUniQuery qrImagem;       // picture of a product (FILMAT, CODMAT)
    TUniQuery qrEquip;        // an equipment (CODFIL, SEQUEN)
    TUniQuery qr_ItemOrigem;  // stock location of a grade in a source document
    TUniQuery qrContatos;     // a customer's contacts that are not relatives (FILCLI, CODCLI)
    TUniQuery qrParentes;     // a customer's relatives (FILCLI, CODCLI)
    // scratch queries whose statement the operations set
    TUniQuery qr_UsoGeral, qr_UsoGeral2, qrGeral, qrSaldoSugestao, qr_SomaPmc, qr_ind_cli, qr_rct, qr_Luc;

    TDataSource ds_Pedido{&qr_Pedido}, ds_Item{&qr_Item}, ds_Servicos{&qr_Servicos},
        ds_Parcelas{&qr_Parcelas}, ds_SrvAdicionais{&qr_SrvAdicionais}, ds_Tarefas{&qr_Tarefas},
        ds_IORXDET{&qr_IORXDET}, ds_IORXCPR{&qr_IORXCPR}, dsBSC{&qr_BSC}, dsCSC{&qr_CSC}, dsPro{&qrPro},
        ds_Plano{&qr_Plano}, ds_lim{&qr_Lim}, ds_TabPre{&qr_TabPre}, ds_Estoque{&qr_Estoque}, ds_amb{&qr_amb},
        ds_ESP{&qr_Esp}, ds_Cliente{&qr_Cliente}, dsEnderecos{&Enderecos}, ds_Endereco{&qr_Endereco},
        ds_endcob{&qr_endcob}, ds_EndFat{&qr_EndFat}, dsMultVendedor{&qr_MultVendedor}, ds_Log{&qr_Log},
        ds_DocFis{&qr_DocFis}, ds_PrecoVenda{&qr_PrecoVenda}, dsKITXGRA{&qr_KITXGRA},
        ds_ITIXGRAXSC{&qr_ITIXGRAXSC}, ds_PesquisaDes{&qr_PesquisaDes},
        ds_Produtos_Orcamentos{&qr_Produtos_Orcamentos}, ds_Kit{&qr_Kit}, ds_ValidaPlaca{&qr_ValidaPlaca},
        ds_IUF{&qr_IUF}, dsSaldoSugestao{&qrSaldoSugestao}, ds_ind_cli{&qr_ind_cli}, dsContatos{&qrContatos},
        dsParentes{&qrParentes}, ds_Serie{&qu_Serie};

    // ---- the order queries ----
    // The header of a stored document (full form); a key without a row gives an empty header.
    void AbreQueryPedido(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    // The header with the same columns and no row (the idle screen and a new document).
    void AbreQueryPedidoSimples();
    // A new header (in insert) takes what the stored form reads from its branch, the branch's
    // state, the configuration and the configured sale nature (the columns DFIL_, DEST_, CFG_,
    // DNAT_ ...), so that prices and taxes of its lines are computed before its first save.
    void ContextoNovoPedido(const QString& CODFIL);
    // The lines of a document with the prices of a price table; an empty branch opens no line.
    // Vazio: the same columns and no row (a new document).
    void AbreQueryItens(const QString& Filial, const QString& Tipo, const QString& Numero,
                        const QString& FilialPreco, const QString& CodigoPreco, const QString& FilialTela,
                        const QString& Ordem = QStringLiteral("IOR.NUMITE"), bool Vazio = false);
    // The tasks of a service order; an empty number opens the columns with no row.
    void AbreQueryTarefas(const QString& FILPED, const QString& TIPPED, const QString& NUMPED);
    void AbreQueryDetalheItem(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED,
                              const QString& DCODFIL, const QString& FILPRE, int CODPRE);
    // Readies the connection for the first document of the session while the program is idle:
    // the statements that open a stored document (header, lines, detail lines, discount
    // campaigns, services, tasks, configuration, display formats) are prepared and run once with a key that
    // matches nothing, so that the first document opens on warm server caches (see
    // TCustomConnection::Aquece).
    void AqueceConsultas(const QString& FilialPreco, const QString& CodigoPreco, const QString& FilialTela);
    void AbreQueryCampanhaDeDescontosItens(const QString& CODFIL, const QString& TIPPED,
                                           const QString& NUMPED);
    void AbreQueryServicos(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    void AbreQueryParcelas(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    void AbreQuerySrvAdicionais(const QString& FILPED, const QString& TIPPED, const QString& NUMPED);
    void AbreQueryBSC(const QString& FILPED, const QString& TIPPED, const QString& NUMPED);
    void AbreQueryCSC(const QString& FILPED, const QString& TIPPED, const QString& NUMPED);
    // qr_ITIXGRAXSC: the active components of one formula.
    void AbreQueryITIXGRAXSC(const QString& CODFIL, const QString& SEQUEN);
    // A partner's delivery, charging and invoicing addresses (empty keys: no row).
    void AbreQueryEndereco(const QString& FILCLI, const QString& CODCLI);
    void AbreQueryEndCob(const QString& FILCLI, const QString& CODCLI);
    void AbreQueryEndFat(const QString& FILCLI, const QString& CODCLI);
    // The product detail of one grade for a new line.
    void AbreQueryDetalhe(const QString& CODFIL, const QString& FILPRE, const QString& CODPRE, int CODMUL,
                          const QString& FILPGT, const QString& CODPGT, const QString& FILMAT,
                          const QString& CODMAT, int CODCOR, int CODTAM, const QString& DCODFIL,
                          const QString& UFCLIENTE);
    // Its values, so that its read can be sent ahead with them (TLeiturasJuntas), and the read
    // with them.
    static std::vector<std::pair<QString, QVariant>>
    ValoresDetalhe(const QString& CODFIL, const QString& FILPRE, const QString& CODPRE, int CODMUL,
                   const QString& FILPGT, const QString& CODPGT, const QString& FILMAT, const QString& CODMAT,
                   int CODCOR, int CODTAM, const QString& DCODFIL, const QString& UFCLIENTE);
    void AbreQueryDetalhe(const std::vector<std::pair<QString, QVariant>>& Valores);
    // The same values read into qr_DetalhePreco (the parameters its statement does not use
    // are left out).
    void AbreQueryDetalhePreco(const QString& CODFIL, const QString& FILPRE, const QString& CODPRE,
                               int CODMUL, const QString& FILPGT, const QString& CODPGT,
                               const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                               const QString& DCODFIL, const QString& UFCLIENTE);

    // The means of payment a plan takes and its billing kind (nothing found: all empty).
    struct TMeiosPlano {
        QString USADIN, USACAM, USACRE, USACHE, USATEF, USAC_C, USAOUT, TIPCOB, CARONL, GERTIT;
    };
    TMeiosPlano MeiosPlano(const QString& FILPGT, const QString& CODPGT);

    // The document has payment records of the online store (TT_RDV).
    bool ExistePagamentoLojaVirtual(const QString& CODFIL, const QString& NUMPED, const QString& TIPPED);
    // The transporter has a road-carrier registration (COD_RNTC, blanks count).
    bool TransportadoraPossuiRNTC(const QString& FILCLI, const QString& CODCLI);
    // The product is sold by weight read from the scale (TT_PRO.BALSIM "T").
    bool ProdutoPesado(const QString& FILMAT, const QString& CODMAT);
    // The notes of the grade item with this reference and of its product, as the notes window
    // shows them ("Observação da Grade: " and "Observação do Produto: " before each note there is);
    // empty when no grade item has the reference.
    QString ObservacaoProduto(const QString& REFPRO);
    // Opens the description search (qr_PesquisaDes): one row per active product with a grade item,
    // its description text DESCREVE, basic reference, price under the price table and the plan,
    // promotion and balance at the branch; Ordem names its columns (empty: description,
    // details (ESPMAT), basic reference).
    void AbrePesquisaDescricao(const QString& FILPRE, const QString& CODPRE, const QString& FILPGT,
                               const QString& CODPGT, const QString& CODFIL, const QString& FILPRO,
                               const QStringList& Ordem);
    // Header PESBRU_ENT: the gross weight of the lines that are delivered and not cancelled.
    void CalculaPesoEntrega();

    // ---- customer, addresses, freight and transporter (nvdorder_cliente.cpp) ----
    // qr_Cliente and Enderecos on a customer (empty keys: no row).
    void AbreCliente(const QString& FILPAR, const QString& CODPAR);
    void AbreEnderecosCliente(const QString& FILCLI, const QString& CODCLI);
    // qr_Dfre on the policy; false when there is none.
    bool AbrePoliticaFrete(int CODTAB);
    // VLRFRE of the first band of region, policy and weight (qr_FRP); Achou false and 0 when none.
    double ValorFaixaFrete(int Regiao, int CODFRE, double Peso, bool& Achou);
    // The policy (null when none) and maximum load of a vehicle of TD_VEI; false when no vehicle.
    bool LeVeiculo(const QString& CODVEI, QVariant& CODFRE, double& PESMAX);

    // ---- display formats ----
    // Branch parameters the item query reads (CONSID_ENTPEN_SALREA, CONSID_SAIPEN_SALREA) and
    // the session switch of the PAF photo quantities.
    bool ConsideraEntradaPendente = false;
    bool ConsideraSaidaPendente = false;
    bool UsaPAPHOTO = false;
    // The screen detaches its grid handlers before the line formats and attaches them again
    // afterwards, also when formatting fails.
    std::function<void()> AntesFormatarItens, DepoisFormatarItens;
    void FormataCamposItens();
    void FormataCamposPedido();
    // The layout formats of header (ORC) and lines (IOR), read at their first opening in the
    // connection's session and kept: every later opening formats its columns without asking the
    // server, until a new login or another database makes a new session, which reads them again.
    const std::vector<TFormatoLayout>& FormatosLayout(const QString& Tabela);
    bool TemFormatosLayout(const QString& Tabela) const {
        return sessaoFormatos_ == db_->NumeroSessao() && formatosLayout_.contains(Tabela);
    }

    // (Valor + 1) mod 100000, the version rule of header and lines.
    static int ProximoSignat(int Valor);

    // ---- the save's statements (nvdordergravacao.cpp); all run in the caller's transaction ----
    // The stored version of a document's header, its row locked until the transaction ends, so
    // that a second workstation's save of the same document waits; -1 when there is no header.
    int VersaoArmazenada(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    // Gives a document without NSU its NSU; false when it had one already.
    bool GravaNSU(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED, qint64 NSU);
    // Marks a document's withdrawal for the server (FLGEST "Y").
    void MarcaDesistencia(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    // The lost sales of a document: Aprovado marks them realised ("R"), otherwise they are written
    // again from its stored lines.
    void AtualizaVendasPerdidas(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED,
                                bool Aprovado);
    // Moves the online store's payment records of a copied document to the new one.
    void MoveRecebimentos(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED,
                          const QString& NUMPED_NOVO);
    // The special-order procedures of one line (Quantidade < 0: process the order; otherwise
    // change its quantity).
    void ProcessaEncomenda(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED, int NUMITE,
                           double Quantidade = -1);
    // ORCIMP of the stored header (empty when none) and its printed mark.
    QString EstadoImpressao(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    // Its statement, not run (sent ahead with the document's other reads).
    std::unique_ptr<TQuery> LeituraEstadoImpressao(const QString& CODFIL, const QString& TIPPED,
                                                   const QString& NUMPED);
    void MarcaImpresso(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    // The partner's document (NUMDOC, else DOCVIN), empty when none.
    QString DocumentoParceiro(const QString& FILCLI, const QString& CODCLI);
    // The open tint bases of a document made for it (origin "O").
    int BasesAbertas(const QString& FILPED, const QString& TIPPED, const QString& NUMPED);
    // The server's date and time.
    QDateTime Agora();
    // The pending authorisation requests of a document.
    int AutorizacoesPendentes(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    // qr_ind_cli: the customer's indicators (none for the consumer-sale customer).
    void AbreIndicadoresCliente(const QString& FILCLI, const QString& CODCLI, bool Consumidor);

  private:
    friend class TLeiturasJuntas; // copies a read with the values Reabre gives it
    void Prepara(TUniQuery& q, const QString& nome, const QString& sql = QString());
    void Reabre(TUniQuery& q, const QString& sql, const std::vector<std::pair<QString, QVariant>>& params);
    static void DefineParametros(TUniQuery& q, const std::vector<std::pair<QString, QVariant>>& params);
    // The same for the parameters q's statement has; the others are left out.
    static void DefineParametrosUsados(TUniQuery& q, const std::vector<std::pair<QString, QVariant>>& params);
    // The lines statement of a document and its values, as AbreQueryItens opens them.
    std::pair<QString, std::vector<std::pair<QString, QVariant>>>
    ConsultaItens(const QString& Filial, const QString& Tipo, const QString& Numero,
                  const QString& FilialPreco, int CodigoPreco, const QString& FilialTela,
                  const QString& Ordem, bool Vazio);
    // The detail lines' values, as AbreQueryDetalheItem opens them.
    std::vector<std::pair<QString, QVariant>>
    ParametrosDetalhesItens(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED,
                            const QString& DCODFIL, const QString& FILPRE, int CODPRE);
    void Trace(const QString& metodo, const QString& passo);
    QString UfDasLinhas(bool SemLinhas);
    TCustomConnection* db_;
    TLogPedido* log_;
    QHash<QString, std::vector<TFormatoLayout>> formatosLayout_;
    quint64 sessaoFormatos_ = 0; // the session formatosLayout_ was read in
};

// The one order data module of the program (created with the session's connection).
extern TdmOrder* dmOrder;

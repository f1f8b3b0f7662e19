#pragma once
// TfrmOrder, the order screen "DAV/Pré-Venda" without its widgets: the state of the document on
// screen and every operation of the screen, on the order data module (TdmOrder) and on the
// screen's controls through ITelaPedido. The window (TJanelaPedido, order/nvforderjanela.h)
// builds the widgets, implements ITelaPedido and hands its events to these operations; tests
// run the same operations on TTelaPedidoMemoria without any window.
//
// The operations are grouped by concern, one group per source file (docs/order-screen.md has
// the table).
//
// Every operation writes its name and steps to the order trace log (GravaLogPedido).

#include "business/NVUTipoEntrega.h"
#include "foundation/NVUEnumeradores.h"
#include "foundation/NVUFNGEREstoque.h"
#include "order/NVUDadosPrecoLinhas.h"
#include "order/NVUDetalheItens.h"
#include "order/nvdautorizacao.h"
#include "order/nvdorder.h"
#include "order/nvfordertela.h"
#include "platform/Graphics.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <qnamespace.h>
#include <vector>

class TLeiturasJuntas;
class TBalanca;
class TItensVendidosList;
class TValidacaoEstoqueList;
struct TTermoSrvAdicional;
struct TLinhaAcordo;

// ---- shared types of the screen ----

// A counter: the screen numbers new lines (NUMITE, ORDITE) and instalments with it.
class TSequence {
  public:
    explicit TSequence(int Inicial = 0) : valor_(Inicial) {}
    int Proximo() { return ++valor_; }
    int ValorAtual() const { return valor_; }
    void DefineValor(int Valor) { valor_ = Valor; }
    void Zera() { valor_ = 0; }

  private:
    int valor_;
};

// The configured tint product (TT_CFG.FILMAT_TIN ...).
struct TProdutoPadraoTinta {
    QString FILMAT, CODMAT;
    int CODCOR = 0, CODTAM = 0;
    QString REFPRO;
};

// The sale data of one tint formula under one price table.
struct TDadosTinta {
    QString Descricao, Especificacao; // DESCRI; NOMCOR + " - " + DESEMB
    QString DESCRI, NOMCOR, DESEMB;
    double PrecoVenda = 0;
    double PesoBruto = 0, PesoLiquido = 0;
    QString FILTIN, SEQTIN;
    double DiferencaPrecoMinimo = 0;
    TEnumTintometrico SistemaTintometrico = TEnumTintometrico::Nenhum;
};

// What ChecaTinta found about one line.
struct TRetChecaTinta {
    bool Encontrado = false;
    QString CODFIL, FLGORI, ID;
    QString FILPED, NUMPED, TIPPED;
    int ITEPED = 0;
    QString Produtos; // one entry per line of the production, for the cancel questions
    QString FLGEST;
    QStringList Itens; // NUMITE of every line of the production, the base's first
};

// One line of a SelfColor production.
struct TRegSelfColor {
    QString CODFIL, ID, REFPRO;
    double PRECOV = 0, Quantidade = 0;
    QString NUMITE, FILPRE, CODPRE;
};

// The result of the document's stock validation.
struct TValidacaoEstoqueRetorno {
    bool OK = true;
    QString Texto;
};

// The five line totals over the lines that are not cancelled.
struct TTotaisItens {
    double Itens = 0, Sub = 0, IPIFrete = 0, Promo = 0, PromoSemDesconto = 0;
};

// The instalment sums: total less interest, total less the first instalment, total, interest.
struct TTotalParcelas {
    double SemJuros = 0, SemPrimeira = 0, Total = 0, Juros = 0;
};

// The plan totals rule's arguments: the target data set and the names of the fields it writes
// (an empty name: that field is neither written nor cleared), the plan's values and switches,
// and the line totals when they are not computed from the lines.
struct TParametrosTotaisPlano {
    TDataSet* DataSet = nullptr;
    bool Desconto = false;
    bool RecalculaPromocoes = false;
    int DiasPrimeiro = 0;
    int Parcelas = 0;
    double Entrada = 0;
    double Percentual = 0;
    std::optional<double> ValorDigitado; // a discount (negative) or surcharge typed as a value
    bool JurosTotal = false;
    bool EntradaValor = false;
    QString CampoQtdPar, CampoSinal, CampoDatPri, CampoVlrPar, CampoVlrDes, CampoTaxDes, CampoVlrDesDesc,
        CampoVlrDesAcre;
    QString CampoVlrSad = QStringLiteral("VLRSAD");
    bool Automatico = true;
    bool UsaCalcJurosII = false;
    bool TotaisDosItens = true;
    TTotaisItens Totais;
};

// A component of a kit or tint line, for its detail line.
struct TComponenteDetalhe {
    QString FILMAT, CODMAT;
    int CODCOR = 0, CODTAM = 0;
    double QTDTOT = 0;      // its quantity for the line's quantity
    QString FILKIT, SEQKIT; // a kit's component
    int ITETIN = 0;         // a tint's component
};

// The line whose detail lines are made or refreshed.
struct TItemDetalhe {
    QString CODFIL, NUMPED, TIPPED;
    int NUMITE = 0;
    QString FILTIN, SEQTIN, DESMAT;
    TValoresDetalhe Valores;
};

// A price table: branch and code.
struct TTabelaPreco {
    QString Filial, Codigo;
};

// ---- the state of the screen ----
//
// Fields read and written by several groups. Other names the same state goes by are given in
// brackets, so that a search for either finds it.
struct TEstadoPedido {
    // ---- the screen ----
    QString FTituloDocumento;       // "DAV/Pré-Venda": caption and the word of the state hints
    TTabelaPreco FTabelaInicial;    // the session's price table at creation, restored on close
                                    // [FFilialPrecoPadrao]
    QString FCodigoPrecoPadrao;     // the session's CodigoPreco when the screen was shown
    bool FMostraServicos = false;   // TT_CFG.SUGERE_SERVICOS "T": services panel [FSugereServicos]
    bool FDigitacaoAtacado = false; // TD_FIL.DIGITACAO_ATACADO of the screen's branch
    bool FEnviarEntrega = false;    // TT_CFG.ENVIAR_ENTREGA
    bool FSepararEntrega = false;   // TT_CFG.SEPARAR_ENTREGA
    TProdutoPadraoTinta FProdutoTinta;
    TTipoEntregaList FTiposEntrega;  // the delivery types (CarregaTiposEntrega)
    QString FOrdemImpressaoItens;    // sort order of the lines in the DAV print [FOrdemImpressao]
    bool FNavegandoPorSetas = false; // Up or Down pressed in the item grid, code or description
                                     // [FNavegandoItens]
    QString FUltimaImagemBanner;     // picture shown last on the banner
    QString FControleAnterior;       // control active before the last F3 page switch
    bool FClienteImportado = false;  // the restriction check imported a customer
    QString FChaveParceiroAnterior;  // customer key shown when a customer field was entered
    int FNumiteAtual = 0;            // line remembered by GuardaItemAtual
    std::map<int, std::pair<int, double>> FEmbalagens; // size: its base size and units (VerificaEmbalagem)
    int FResultadoBusca = 0;                           // 1 when the last entry by code chose a product
    bool FInserindoSugestao = false;                   // suggested products are being inserted
    QString FDescricaoAnterior;                        // description suggested for the next line
    QString FImagemProduto;                            // picture file of the product last entered
    bool FDigitacaoRapida = false;                     // the line came from the quick entry
    // lot chosen by the reference search, applied at the line's first quantity
    QString FLoteReferencia, FLoteFilFor, FLoteCodFor, FLoteFilRes;
    // confirmed keys of the referrer and the transporter, and the transporter's plate
    QString FFilGuiConfirmada, FCodGuiConfirmado, FFilTraConfirmada, FCodTraConfirmado, FPlacaConfirmada;
    QString FUltimaPlaca;     // plate last examined by ed_PlacasExit
    QString FClienteAoEntrar; // customer key when the header fields were entered

    // ---- the document on screen ----
    bool FPedidoEditavel = false;  // may be edited
    bool FNovoPedido = false;      // is new
    bool FPedidoLido = false;      // was read by LePedido
    bool FPedidoAlterado = false;  // changed: taxes must be computed again
    bool FItensAlterados = false;  // a line changed since the load
    bool FRecalcularPlano = false; // plan figures must be recomputed
    // the transaction that locked the stored header and found its version unchanged, and the key
    // of that header (ConfereVersaoPedido)
    std::pair<quint64, QString> FVersaoConferida;
    bool FRecalculaPedido = false; // plan figures come from the plan (false keeps the stored)
    // A stored document keeps its own plan figures only while its items total and plan are the ones
    // its instalments were made for: as it was loaded.
    bool FFigurasArmazenadas = false;
    double FTotalItensArmazenado = 0;
    QString FPlanoArmazenado;
    bool FRecalcularFrete = false;             // freight must be recomputed (CalculeFrete)
    bool FRecalcularCampanhas = false;         // discount campaigns must be recomputed
    bool FRecalcularPrecos = false;            // prices must be recomputed
    bool FRecalcularPromocoes = false;         // a line changed: minimum-quantity promotions again
    bool FValidadeRecusada = false;            // the user refused to re-price an expired document
    TTabelaPreco FTabelaPedido;                // price table of the document read
    TTabelaPreco FTabelaAnterior;              // price table before the last change
    bool FTabelaAlterada = false;              // the price table was changed on screen
    TTabelaPreco FTabelaPrecoAnterior;         // table of the previous pricing [FFilialPrecoAnterior]
    bool FDocumentoLojaOnline = false;         // header FLGECO not null [FPedidoLojaVirtual]
    bool FPossuiRecebimentoLojaOnline = false; // online store with payment records
                                               // [FLojaVirtualComPagamento]
    bool FPedidoBonus = false;                 // header FLGBON "T"
    bool FTintasJaFabricadas = false;          // bases of origin "O" already made [FTintasDispensadas]
    bool FTemItemTinta = false;                // holds the configured tint product
    bool FLoteSemEstoqueAceito = false;        // one-shot answer of the lot-shortage question
    struct TLinhasMesmoProduto;
    std::shared_ptr<TLinhasMesmoProduto> FMesmoProduto; // while a TIndiceMesmoProduto lives
    bool FReservarItens = false;                        // the authorisation screen asked to reserve the lines
    bool FAvisoFreteParcelamento = false;               // freight-in-instalments notice shown
    bool FAvisoLimitePeso = false;                      // several-loads notice shown [FAvisouLimitePeso]
    bool FAcordoAjustado = false;                       // a commercial agreement adjusted the line
    bool FClienteSemAcordos = false; // re-pricing: the customer has no commercial agreement
    std::unique_ptr<TDadosPrecoLinhas> FDadosPrecoLinhas; // re-pricing: the lines' product data read ahead
    QHash<QString, double> FSubstituicoesLidas; // re-pricing ahead: substitution percentages by classes
    bool FLeiturasAntecipadas = true;           // re-pricing reads all lines ahead (off: line by line)
    bool FAlteraFaturado = false;               // invoiced lines count as editable (never set)
    bool FGerandoParcelas = false;              // instalments are being built
    bool FTotaisPlanoCalculados = false;
    bool FAvisoJurosFlexiveis = false;
    QString FArquivoDAV;                 // template chosen in the save menu [FModeloDAV]
    double FValorTotalPedido = 0;        // header VLRTOT after the grand total [FValorTotal, FValorItens]
    double FValorTotalSemDesconto = 0;   // total of the lines before discount [FTotalSemDesconto]
    double FQuantidadeTotal = 0;         // quantity of the lines not cancelled
    QString FParcelaAtual;               // instalment remembered by GuardaParcelaAtual
    QStringList FMeiosPagamentoParcelas; // NUMPAR + TIPMEI of each instalment
    QStringList FServicosItem;           // FILMAT + CODMAT of the services of the current line
    double FPercentualMarkupLucratividade = 0, FComissaoLucratividade = 0, FCustoMarkupLucratividade = 0;

    // ---- branch parameters (CarregaParametrosFilial) ----
    bool FBaseIcmsProprioMarj = false;      // BASE_ICMSPROPRIO_MARJ
    bool FFreteRegiaoPesoEnt = false;       // FRETE_REGIAOPESO_ENT
    bool FSepararTip3 = false;              // SEPARAR_TIP_3
    bool FObrigaTipPgtTeleve = false;       // OBRIGA_TIPPGT_TELEVE
    bool FUsaOrcKitSep = false;             // USA_ORC_KIT_SEP
    bool FSelAutTabPreCt = false;           // SEL_AUT_TABPRE_CT
    QString FSerPadOrcTelevenda;            // SERPAD_ORC_TELEVENDA
    bool FExibeLucGridIor = false;          // EXIBE_LUC_GRIDIOR
    bool FConsideraEntradaPendente = false; // CONSID_ENTPEN_SALREA
    bool FConsideraSaidaPendente = false;   // CONSID_SAIPEN_SALREA
    bool FPermiteEdtIssOrd = false;         // PERMITE_EDT_ISS_ORD
    bool FPermiteMultServicos = false;      // PERMITEMULTSERVICOS
    bool FAplInssComoDescOrd = false;       // APLINSSCOMODESCORD
    bool FAplIrrfComoDescOrd = false;       // APLIRRFCOMODESCORD
    bool FSempreReservaDavTv = false;       // SEMPRE_RESERVA_DAVTV
    bool FPrecoInformado = false;           // PRECO_INFORMADO
    bool FEditarItemPendente = false;       // EDITAR_ITEM_PENDENTE
    bool FMeioPgtOrcDesk = false;           // MEIOPGT_ORC_DESK
    bool FPisSIcmsVen = false;              // PIS_S_ICMS_VEN

    // ---- shared by the screen's operations ----
    TSequence SequenciaItem{0};  // NUMITE of new lines
    TSequence SequenciaOrdem{0}; // ORDITE of new lines
    bool SalvaDAVDisponivel = true, SalvaDAVOSDisponivel = true, SalvaPreVendaDisponivel = true;
    bool NumeroPedidoPendente = false; // a new document has no number yet [NumeroPendente]
    bool GeraCodigoSequencial = false;
    bool EntidadeIsentaICMS = false; // the customer is an ICMS-exempt entity [EntidadeIsenta]
    bool OrcamentoImpresso = false;  // the editable quote was printed and is locked
                                     // [OrcamentoImpressoBloqueado]
    bool PedidoExistente = false;
    bool DesfazendoPedido = false;           // the undo is running
    bool CabecalhoPreenchido = false;        // the header has its own data: a copy adds lines only
    QString ItemSemQuantidade;               // ORDITE of the line still waiting for its quantity
    bool InsercaoItensPermitida = true;      // Down on the item grid's last line appends a line
                                             // [ItemPendenteQuantidade]
    bool PrevisaoPeloTipoEntrega = false;    // the last forecast came from the delivery type
    bool ReferenciaRepetida = false;         // set by CalculeTotal
    bool QuantidadeTotalObrigatoria = false; // the price table requires the total quantity
                                             // [TabelaExigeQuantidade, FTabelaExigeQuantidade]
    int CampoAlteradoDesligado = 0;          // above 0: the item grid's field-changed event does not run
                                             // gd_ItemFieldChanged (TCampoAlteradoDesligado)
    int OpcaoSalvar = 0;                     // save option last chosen in the OK menu (0 to 18)
    bool GravacaoRecusada = false;           // the last save stopped on a check: nothing was written
    int ModoImpressao = 0;                   // 0 none, 1 DAV, 2 pre-sale [TipoImpressao]
    bool UsaComanda = false;                 // documents are opened by comanda number
};

// Detaches the item grid's field-changed event from gd_ItemFieldChanged for its lifetime; nests,
// and the event comes back also when the work fails.
class TCampoAlteradoDesligado {
  public:
    explicit TCampoAlteradoDesligado(TEstadoPedido& Estado) : e_(Estado) { ++e_.CampoAlteradoDesligado; }
    ~TCampoAlteradoDesligado() { --e_.CampoAlteradoDesligado; }
    TCampoAlteradoDesligado(const TCampoAlteradoDesligado&) = delete;
    TCampoAlteradoDesligado& operator=(const TCampoAlteradoDesligado&) = delete;

  private:
    TEstadoPedido& e_;
};

struct TCampoGabarito;

class TfrmOrder : public TEstadoPedido {
  public:
    // dm: the order data module (its connection is the screen's); Tela: the window, or a
    // TTelaPedidoMemoria. The session is the process-wide Sessao.
    TfrmOrder(TdmOrder& dm, ITelaPedido& Tela);
    ~TfrmOrder();
    TfrmOrder(const TfrmOrder&) = delete;
    TfrmOrder& operator=(const TfrmOrder&) = delete;

    TdmOrder& dm;
    ITelaPedido& Tela;
    TCustomConnection* Conexao() const { return dm.Conexao(); }
    // A field of the header, or of the current line, as text; empty while the data set is
    // closed or has no row.
    QString CampoPedido(const QString& Campo) const;
    QString CampoItem(const QString& Campo) const;
    // Permission N of the logged-in user (the master user has them all).
    bool TemPermissao(int Numero) const;
    // The weighing scale, created with the screen and freed when it closes.
    std::unique_ptr<TBalanca> FBalanca;

    // ---- screen: creation, showing, closing, keys, columns, preferences, banner ----
    // (nvforder_tela.cpp)

    // Prepares the empty screen: state, queries of the empty document, domain combos (an empty
    // delivery-type list shows its error and creation goes on), preferences of the ini file,
    // grid columns by the branch parameters, the scale.
    void FormCreate();
    // Showing: colours, idle state, default observation, the columns, the price table.
    void FormShow();
    // Each time the screen becomes the active one: the save options and the preferences apply again.
    void FormActivate();
    // True when the screen may close: asks before losing changes (Yes saves, No drops,
    // Cancel stays). Text in the reference entry is emptied and keeps the screen open.
    bool FormCloseQuery();
    // Closing: restores the session's price table, frees the scale, forgets the screen.
    void FormClose();
    // The screen's keys (also of its grids and customer fields); a handled key becomes 0.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    // Enter as Tab outside memos and grids; a dropped key becomes a null character.
    void FormKeyPress(QChar& Key);
    // Shows and hides the item grid's columns from the "Colunas" section and the preferences.
    void HabilitaColunas();
    // Applies the main window's preferences to the screen.
    void AplicaConfiguracao();
    // The current line on the banner and, with the picture panel shown, its picture.
    void Banner(const QString& Arquivo = QString());
    // The multiple product choice of the reference entry (F4 there).
    void EscolhaMultiplaProdutos();

    // ---- branch parameters, promotion marks and scale (nvforder_parametros.cpp) ----

    // Reads the branch parameters of the branch in EditFilial into the F... fields.
    void CarregaParametrosFilial();
    // Clears the promotion marks of the line (edit state, not posted).
    void LimpaPromocaoItem(TDataSet* Linha);
    // The weight on the scale (asks to retry when it is 0 or the scale fails); 0 when none.
    double LePesoBalanca();
    // The weight into the current line's QTDITE when the scale is used and the product is weighed.
    void QuantidadePelaBalanca();

    // ---- data: order queries, display formats, trace log (nvforder_dados.cpp) ----

    void AbreQueryPedido(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    void AbreQueryPedidoSimples();
    // Vazio: the empty form of a new document.
    void AbreQueryItens(const QString& Filial, const QString& Tipo, const QString& Numero,
                        const QString& FilialPreco, const QString& CodigoPreco, const QString& FilialTela,
                        const QString& Ordem = QStringLiteral("IOR.NUMITE"), bool Vazio = false);
    void AbreQueryTarefas(const QString& FILPED, const QString& TIPPED, const QString& NUMPED);
    void AbreQueryDetalheItem(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED,
                              const QString& DCODFIL, const QString& FILPRE, int CODPRE);
    void AbreQueryEndereco(const QString& FILCLI, const QString& CODCLI);
    void AbreQueryEndCob(const QString& FILCLI, const QString& CODCLI);
    void AbreQueryEndFat(const QString& FILCLI, const QString& CODCLI);
    bool ExistePagamentoLojaVirtual(const QString& CODFIL, const QString& NUMPED, const QString& TIPPED);
    bool TransportadoraPossuiRNTC(const QString& FILCLI, const QString& CODCLI);
    void FormataCamposItens();
    void FormataCamposPedido();
    // One line in the order trace log; never fails.
    void GravaLogPedido(const QString& Metodo, const QString& Passo);
    // (Valor + 1) mod 100000.
    static int ProximoSignat(int Valor);

    // ---- loading, new, copy, search; panels and header fields (nvforder_carga.cpp) ----

    // Puts a document on screen: a new one (Novo) or the one of EditFilial, cbTipOrc and
    // EditCodigo; false only when a new document cannot take its plan.
    bool LePedido(bool Novo);
    // Editing shows a document being keyed (read-only when SomenteLeitura); not editing shows
    // the idle screen.
    void HabilitaDados(bool Editando, bool SomenteLeitura);
    // Hands the reads of a new document (F10) that depend on nothing before them to the connection.
    void AntecipaLeiturasNovo();
    // Hands the reads of opening a stored document to the connection: before its header, the
    // look-ups that depend on nothing and the header itself; once the header is read, the
    // document's lines, details, productions, tasks, sellers, services, instalments, log and its
    // customer's data.
    void AntecipaLeiturasAbertura(const QString& Filial, const QString& Tipo, const QString& Numero);
    void AntecipaLeiturasDocumento(const QString& Filial, const QString& Tipo, const QString& Numero);
    void BtnNovoClick(const QString& Sender = QString());
    // Abandons the document; asks first unless Sender is "gd_Item" or "btnOk".
    void BtnDesfazClick(const QString& Sender = QString());
    void EditCodigoExit(const QString& Sender = QString());
    void HabilitaFreteManual();
    void AbreQueryEnderecos(const QString& FILCLI, const QString& CODCLI);
    bool PossuiRecebimentoLojaOnline(const QString& CODFIL, const QString& NUMPED, const QString& TIPPED);
    void HabilitaFarmacia(bool Mostra);
    // Defaults of a new header and a first empty line.
    void IniciaDav();
    // The next number of the branch for a header being inserted; clears NumeroPedidoPendente
    // when the number was drawn and keeps it set when not, so callers only call it.
    void PreencheNumPed();
    // The next NSU of the branch, inside the caller's transaction.
    qint64 ProximoNSU(const QString& Filial);
    // The steps of LePedido for a stored document that is not refused; false when the user
    // cancelled the price-table question.
    bool LeDocumentoExistente(const QString& Filial, const QString& Tipo, const QString& Numero,
                              bool& SomenteLeitura, bool& Repreca);
    // The empty header and lines of the idle screen.
    void LimpaDocumento();
    // Copies a stored document into the screen's; true when lines were copied.
    bool CopiePedido(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);
    void btnBuscaClick(const QString& Sender = QString());
    // Side-panel position from the main window's panel items.
    void ConfigPosicao(const QString& Item);
    void DBNUMVOLKeyPress(QChar& Key);
    void PopupMenuPrincipalPopup();
    // DESPRE of the price table (see the group's rules for a table not offered).
    QString TabelaPrecos(const QString& Filial, const QString& Codigo);
    // The item grid's footers (quantity, total or total before discount).
    void UpdateFooterItem();
    // Shows lb_spc when the customer has open debt records.
    void VerificaDivida(const QString& Filial, const QString& Codigo);
    void ch_AltSitClick(const QString& Sender = QString());
    void ed_PlacasExit(const QString& Sender = QString());
    void lc_EstoqueCloseUp(const QString& Sender = QString());
    void lc_ambienteCloseUp(const QString& Sender = QString());
    bool VerRegSepara(const QString& FILPED, const QString& NUMPED, const QString& TIPPED,
                      const QString& NUMITE);
    void FicharioChange(const QString& Sender = QString());
    void CB_SERIEExit(const QString& Sender = QString());
    void CarregaObservacaoPadrao();
    void GravaObservacaoPadrao();
    void ConfirmaGui(const QString& Filial, const QString& Codigo);
    void DBCHVENDCloseUp(const QString& Sender = QString());
    void DBCODGUICustomDlg(const QString& Sender = QString());
    void DBCODGUIExit(const QString& Sender = QString());
    void DBDOCNFPKeyPress(QChar& Key);
    void DBFILGUIExit(const QString& Sender = QString());
    QString GetEmailCli(const QString& Filial, const QString& Codigo);
    QString LocalizaDescricaoPlano(const QString& Chave);
    QString ObterProdutoPelaChave(const QString& FILMAT, const QString& CODMAT);
    bool PermiteSerie();
    void TmrPiscaTimer();
    // Empty when the document for the state invoice programme is valid.
    QString ValidaDocumentoNFP(const QString& Documento);
    void cbTipOrcCloseUp(const QString& Sender = QString());
    void cb_CodCliEnter(const QString& Sender = QString());
    void cb_FilCliEnter(const QString& Sender = QString());
    void cb_FilCliCloseUp(const QString& Sender = QString());
    void dbDESFONCustomDlg(const QString& Sender = QString());
    // The category filter of price tables and plans.
    QString filtra_categorias(const QString& Categ1, const QString& Categ2, const QString& Categ3);
    void rbEnviarClick(const QString& Sender = QString());
    void rbNaoEnviarClick(const QString& Sender = QString());

    // ---- customer, addresses, restriction check, freight, delivery types (nvforder_cliente.cpp) ----

    void AtualizaParceiro(const QString& Filial, const QString& Codigo);
    void ConfirmaParceiro(const QString& Filial, const QString& Codigo);
    void DoMudouCliente();
    void DoVerificaEndereco();
    void VerificaVendaConsumidor();
    void cb_CodCliCustomDlg(const QString& Sender = QString());
    void cb_CodCliExit(const QString& Sender = QString());
    void DesabiliteEndereco();
    // Fills the header's address columns Prefixo+X from Lista's current row, or clears them.
    void PreenchaEndereco(const QString& Prefixo, TDataSet* Lista);
    void cb_EndDestinoCloseUp(const QString& Sender = QString());
    void cb_EndDestinoExit(const QString& Sender = QString());
    void cb_EndCobrancaCloseUp(const QString& Sender = QString());
    void cb_EndCobrancaExit(const QString& Sender = QString());
    void cb_EndFaturaCloseUp(const QString& Sender = QString());
    void cb_EndFaturaExit(const QString& Sender = QString());
    // Sender empty: called by the freight calculation.
    void ed_FreteExit(const QString& Sender = QString());
    void RateiaFrete(bool Forcar);
    void AlteraTipoEntregaItem(bool Recalcular);
    void btAlteraEntregaClick(const QString& Sender = QString());
    void cb_IorTipentCloseUp(const QString& Sender = QString());
    void cb_IorTipentDropDown(const QString& Sender = QString());
    void cb_IorTipentExit(const QString& Sender = QString());
    void cb_TransporCloseUp(const QString& Sender = QString());
    void cb_TransporDropDown(const QString& Sender = QString());
    void ck_TelevendasClick(const QString& Sender = QString());
    void AtualizaCampoFrete();
    void CalculaPesoEntrega();
    // Acts only while FRecalcularFrete is set, and clears it.
    void CalculeFrete(bool Aplicar, bool Perguntar, bool Zerar);
    void ConfirmaPlacaTra(const QString& Filial, const QString& Codigo, const QString& Placa);
    void ConfirmaTra(const QString& Filial, const QString& Codigo);
    void DBCODTRACustomDlg(const QString& Sender = QString());
    void DBCODTRAExit(const QString& Sender = QString());
    void DBCODVEICloseUp(const QString& Sender = QString());
    void DBCODVEIExit(const QString& Sender = QString());
    void DBCODVEIKeyUp(int Key);
    void DBFILTRAExit(const QString& Sender = QString());
    void DBPLACATCustomDlg(const QString& Sender = QString());
    void DBPLACATExit(const QString& Sender = QString());
    void RateiaFreteItens(bool Forcar);
    void VerificaLimitePesoCarga();
    void ZeraFrete();
    void bt_frete_explicacaoClick(const QString& Sender = QString());
    void ck_FreteManualClick(const QString& Sender = QString());

    // ---- item entry: new rows, rows from a product, code, reference, stock and lots, detail
    // lines, cancel and delete (nvforder_itens.cpp) ----

    // Fills the current row from a grade reference; true when the row holds the product.
    bool AtualizaGridItens(const QString& RefPro, const QString& FilMat, const QString& CodMat, int CodCor,
                           int CodTam, const QString& FilPre, const QString& CodPre, double Quantidade,
                           bool Tinta = false, double ValorTinta = 0, double PesoBrutoTinta = 0,
                           double PesoLiquidoTinta = 0, const QString& DescricaoTinta = QString(),
                           const QString& EspecificacaoTinta = QString(), const QString& FilTin = QString(),
                           const QString& SeqTin = QString(), const QString& NumLot = QString(),
                           const QString& FilIli = QString(), const QString& SeqIli = QString(),
                           const QString& NumIli = QString());
    void IniciaItem();
    void Inicializa();
    void CriaNovoItem();
    void Renumera();
    void meObsExit(const QString& Sender = QString());
    void meObsOrcExit(const QString& Sender = QString());
    bool SugereSrvAdicionaisItem();
    void BtnHistoricoClick(const QString& Sender = QString());
    void BtnInserirClick(const QString& Sender = QString());
    void BtnCancelaClick(const QString& Sender = QString());
    // The grade search's choice for a code (a lot number of the configured length filters it):
    // one new line per chosen item; true when something was chosen.
    bool ConfirmaGra(const QString& Codigo, double Quantidade);
    // Its choice alone (the dialog): the references and quantities chosen and the lot that
    // filtered them; false when nothing was chosen.
    bool EscolheGra(const QString& Codigo, double Quantidade, QStringList& Referencias,
                    QStringList& Quantidades, QString& NumeroLote);
    // One line per chosen reference with its quantity text (empty or 0: 1), the first on the
    // current row when it is still empty; then the totals.
    void InsereItensGrade(const QStringList& Referencias, const QStringList& Quantidades,
                          const QString& NumeroLote = QString());
    void FichaItensEnter(const QString& Sender = QString());
    void FormKeyUp(int Key, Qt::KeyboardModifiers Shift);
    // The reserve branch of a line of that delivery type.
    QString Obtem_FilRes(const QString& TipoEntrega);
    void SaldoEstoque();
    void btnCopiaClick(const QString& Sender = QString());
    void btnObservacaoClick(const QString& Sender = QString());
    void cb_PesDescricaoEnter(const QString& Sender = QString());
    void cb_PesDescricaoExit(const QString& Sender = QString());
    void db_NUMLOTCustomDlg(const QString& Sender = QString());
    void ed_CodigoCustomDlg(const QString& Sender = QString());
    // Sender empty: called by the product suggestion.
    void ed_CodigoExit(const QString& Sender = QString());
    void ed_CodigoKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void BtnRefClick(const QString& Sender = QString());
    void BtnSugProClick(const QString& Sender = QString());
    void edReferenciaExit(const QString& Sender = QString());
    void CalcEstoque(const QString& Referencia);
    void CalculaAbatimentoLote();
    TValidacaoEstoqueRetorno ValidaEstoquePedido(QStringList& Lista, int Modos);
    // The reads ValidaEstoquePedido makes for its lines (whether each product is a kit, its
    // balance), with the values it makes them with, to be sent ahead with others.
    void AntecipaLeiturasEstoque(TLeiturasJuntas& Juntas);
    // Whether each product of the stock check is a kit, asked now (F12 keeps the answers).
    void LeKitsEstoque();
    // Whole-document lot check of the save; true when the save may go on.
    bool VerificaLotesPedido();
    // The line's lot lacks stock for its quantity (and, not silent, the user declined).
    bool VerificaSaldoLote(bool Silencioso);
    // While the lot check goes over every line: the balances read, by reserve branch, lot and
    // multiple, so that a lot of several lines is read once (the check writes nothing).
    QHash<QString, double>* FSaldosLote = nullptr;
    // What the OK command's lot check found enough stock for: each lot's balance row and the
    // quantity the document takes of it. The save checks them again inside its transaction
    // with the rows locked (ConfereLotesNaGravacao), and forgets them when it ends.
    struct TLoteConferido {
        TChaveSaldoLote Chave;
        double Necessario = 0;
    };
    std::vector<TLoteConferido> FLotesConferidos;
    void ConfereLotesNaGravacao();
    double QuantidadeMesmoProduto(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                  const QString& SEQLOT, const QString& FILLOT, double Quantidade, int NUMITE,
                                  int CODMUL, const QString& FILRES);
    // While a check goes over every line without changing their products, quantities or lots,
    // QuantidadeMesmoProduto finds a product's lines in this index of the lines, made once,
    // instead of going over them all for each line.
    std::shared_ptr<TLinhasMesmoProduto> IndexaMesmoProduto() const;
    class TIndiceMesmoProduto {
      public:
        explicit TIndiceMesmoProduto(TfrmOrder& f);
        ~TIndiceMesmoProduto();
        TIndiceMesmoProduto(const TIndiceMesmoProduto&) = delete;
        TIndiceMesmoProduto& operator=(const TIndiceMesmoProduto&) = delete;

      private:
        TfrmOrder& f_;
        bool dono_;
    };
    // The forecast of a delivery type from a base date.
    QDateTime ChecaPrevisao(const QString& TipoEntrega, const QDateTime& Data);
    void CalculaValorDetalheItem();
    void GravaDetalheItens();
    void IncluirDetalheItem(const QString& CODFIL, const QString& NUMPED, const QString& TIPPED, int NUMITE,
                            const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                            const QString& FILTIN, const QString& SEQTIN, const QString& DESMAT,
                            double VLRDES, double DESRAT, double VLRFRE, double VLRSEG, double VLRCUS,
                            double VLRENT);
    void ModificaDetalheItem(const QString& CODFIL, const QString& NUMPED, const QString& TIPPED, int NUMITE,
                             const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                             const QString& FILTIN, const QString& SEQTIN, double VLRDES, double DESRAT,
                             double VLRFRE, double VLRSEG, double VLRCUS, double VLRENT);
    // Prorates the line's amounts over its detail lines by their weight in Base.
    void RateioSimplificadoDetalheItem(int NUMITE, const TValoresDetalhe& Valores, double Base);
    // The detail lines of a line from its components (IncluirDetalheItem reads them from the
    // component list); false, after the zero-price message, when none has a value.
    bool IncluiDetalhes(const TItemDetalhe& Item, const std::vector<TComponenteDetalhe>& Componentes);
    void ModificaDetalhes(const TItemDetalhe& Item, const std::vector<TComponenteDetalhe>& Componentes);
    void ApagaDetalheItem(TDataSet* Itens);
    void ApagaVinculoEncomenda(TDataSet* Itens);
    void CancelaItemTinta(const QStringList& Itens, const TRetChecaTinta& Tinta);
    void DoCancelaItem();
    void DoExcluiItem();
    // 0 cancel, 1 cancel with the separation notice, 2 delete.
    int ModoExclusaoItem();
    bool PossuiSeparacao();
    // Splits a quick-entry text into reference, quantity ("*"), price ("$" or "/") and discount
    // ("%"); false when the text holds none of them.
    static bool InterpretaDigitacaoRapida(const QString& Texto, QString& Quantidade, QString& Preco,
                                          QString& Referencia, QString& Desconto);
    // The grade search's multiple choice with a default quantity, the price table in use, the
    // reserve branch and the plan: the chosen references and their quantities; false when
    // nothing was chosen.
    bool SelecionaItensGrade(double QuantidadePadrao, const TTabelaPreco& Tabela,
                             const QString& FilialReserva, const QString& Plano, QStringList& Referencias,
                             QStringList& Quantidades);
    // Empties the reference entry and gives it the focus.
    void LimpaReferencia();
    // Empties the lot of the current line.
    void LimpaLote();
    // The current line: posted cancelled ("C").
    void MarcaItemCancelado();
    // An additional service of the current line was read from the database.
    bool PossuiSrvAdicionalGravado();
    // The branch of the document (the header's branch box, else the header's CODFIL).
    QString FilialDocumento();

  private:
    enum class TLeituraGabarito { Nenhum, Lido, Recusado };
    TLeituraGabarito LeGabarito(const QString& Codigo, TCampoGabarito& Campos);
    // The code of the current line entered (the steps of ed_CodigoExit after a barcode).
    void EntraCodigoLinha(const QString& Sender);
    void AplicaCamposGabarito(const TCampoGabarito& Campos);
    bool LinhaAtualVazia();
    // True, after its warning, when the current line may not take a product from a search: an
    // e-commerce or bonus document, a document with invoiced lines or printed, a cancelled line or
    // one that already has its quantity.
    bool RecusaProdutoNaLinha();
    void IniciaNovaLinha();
    void RemoveLinhaRecusada();
    void DigitaCampoItem(const QString& Campo, const QVariant& Valor);
    QString AvisoEstoqueLinha(double Quantidade);
    std::vector<TComponenteDetalhe> ComponentesCarregados(const QString& FILTIN);
    double AbreDetalheComponente(const TComponenteDetalhe& Componente);
    void CancelaLinhaAtual();

  public:
    // ---- item field rules, quantity and price rules, grid display (nvforder_regrasitem.cpp) ----

    // The per-field rules of the current line (also run directly for a field set in code).
    void gd_ItemFieldChanged(TField* Field);
    // Derived value fields of the current line from VLRITE, VLRENT and QTDITE.
    void CalculaCalcFields();
    void GuardaItemAtual();
    void RestauraItemAtual();
    void ReadOnlyTIPPGT(const QString& TipoPagamento, const QString& Situacao);
    void VerificaDivergenciaEstado();
    void bt_AvisaDivergenciaEstadoClick(const QString& Sender = QString());
    void bt_MarcarTodosClick(const QString& Sender = QString());
    void bt_DesmarcarTodosClick(const QString& Sender = QString());
    void bt_InverteSelecaoClick(const QString& Sender = QString());
    void bt_ReplicarClick(const QString& Sender = QString());
    void cbTipPgtCloseUp(const QString& Sender = QString());
    void cbTipPgtExit(const QString& Sender = QString());
    void cb_TransporChange(const QString& Sender = QString());
    // Colours of one cell of the item grid, on the current line.
    void gd_ItemCalcCellColors(TField* Field, bool Destacada, TColor& Fundo, TColor& Fonte, bool& Negrito);
    // The same on the row Linha of the grid's visible rows (-1: the current line), as the grid
    // paints it.
    void CoresCelulaItem(int Linha, TField* Field, bool Destacada, TColor& Fundo, TColor& Fonte);
    void gd_ItemCellChanged(const QString& Sender = QString());
    void gd_ItemColEnter(const QString& Sender = QString());
    void gd_ItemColExit(const QString& Sender = QString());
    // The icon (index in the shared 16-pixel list) a cell shows instead of its text; -1 none.
    int gd_ItemDrawDataCell(TField* Field, int Linha = -1);
    void gd_ItemExit(const QString& Sender = QString());
    void gd_ItemRowChanged(const QString& Sender = QString());

    // ---- pricing: totals, line price, re-pricing, promotions, agreements, taxes
    // (nvforder_precos.cpp) ----

    // Sums the lines into the header; Repetida: the reference is on more than one line.
    void CalculeTotal(const QString& Referencia, bool& Repetida);
    void TotalGeralPedido();
    void AtualizaPreco(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                       const QString& FILPRE, const QString& CODPRE, const QString& FILPGT,
                       const QString& CODPGT, const QString& CODFIL, const QString& TIPENT, double PrecoBase,
                       const QString& PROMOC, const QString& FILLOT, const QString& SEQLOT, double DESIDE,
                       double PLA_INDDES, bool AvisaLote, const QString& FILTIN, const QString& SEQTIN,
                       bool PrecoInformado, double Quantidade);
    void AtualizaPrecoItemAtual(bool AvisaLote);
    void CarregaQueryPrecoVenda(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                const QString& FILPRE, const QString& CODPRE, const QString& FILPGT,
                                const QString& CODPGT, const QString& FILLOT, const QString& SEQLOT,
                                TDataSet* Consulta, const QString& CODFIL, const QString& TIPENT,
                                double Quantidade);
    void CarregaQueryPromocao(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                              const QString& FILPRE, const QString& CODPRE, const QString& FILPGT,
                              const QString& CODPGT, const QString& FILLOT, const QString& SEQLOT,
                              TDataSet* Consulta, const QString& CODFIL, const QString& TIPENT,
                              double Quantidade);
    double DescontoMaximoItem();
    // Empty when the current line's price stands; otherwise why not.
    QString VerificaPrecosOrcamento();
    void AtualizaTodosPrecos(const QString& CampoPreco, bool VerificaPlano, bool MudouPlano);
    void DoAlteraTabela(bool Combo);
    std::unique_ptr<TItensVendidosList> QuantidadesPorProduto(TDataSet* Linhas);
    // The price table in use.
    TTabelaPreco TabelaUtilizada();
    void TrocaTabela(const QString& Filial, const QString& Codigo);
    void cb_TabPreCloseUp(const QString& Sender = QString());
    void Aplica_PromocaoQuantidadeMinima();
    void FichaItensExit(const QString& Sender = QString());
    double QuantidadeVendidaClienteMes(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                       const QString& NUMPED, const QString& TIPPED, int NUMITE);
    // The quantity of the grade sold or reserved under promotion since Inicio; the line NUMITE of
    // the document NUMPED is left out; PorLote: only the lot FILLOT/SEQLOT.
    double QuantidadeVendidaPromocao(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                     const QString& FILLOT, const QString& SEQLOT, const QString& CODFIL,
                                     const QString& TIPPED, const QString& NUMPED, const QDateTime& Inicio,
                                     int NUMITE = 0, bool PorLote = false);
    // The promotional totals of the lines for the header's plan (see the overload).
    void TotaisProdutoPromocao();
    // What the lines total at the promotional prices valid for the plan (Promocao) and the part
    // that admits no order discount; Total is 0 for an order without lines and not written
    // otherwise. The lines are read again only with LimpaCache.
    void TotaisProdutoPromocao(const QString& FILPGT, const QString& CODPGT, double& Total, double& Promocao,
                               double& PromocaoSemDesconto, bool LimpaCache);
    // A line of a packed size (a size standing for a number of units of a base size): its cost
    // and markup base are the base size's, in the branch and price table given, times the units.
    void AjustaCustoEmbalagem(TDataSet* Item, const QString& Filial, const QString& FILMAT,
                              const QString& CODMAT, int CODCOR, int CODTAM, const QString& FILPRE,
                              int CODPRE);
    // True when the line's price must be recomputed.
    bool AplicaAcordoComercial(TDataSet* Cabecalho, TDataSet* Linha);
    // The fixed and variable operating-expense percentages.
    void CalculaDespesaOperacional(const QString& FILPRE, const QString& CODPRE, const QString& CLASS1,
                                   const QString& CLASS2, const QString& CLASS3, const QString& CLASS4,
                                   const QString& DEPART, const QString& Filial, double& PercentualFixo,
                                   double& PercentualVariavel);
    // The current line's margin from qr_Promocao.
    void CalculaMargemContribuicao();
    // Item's margin, after copying the price-table data of Preco (may be null) into it.
    void CalculaMargemContribuicao(TDataSet* Item, TDataSet* Preco);
    void CarregaTiposEntrega();
    // The branch's parameters CarregaParametrosFilial reads, each with the field it sets.
    static const std::pair<const char*, bool TfrmOrder::*> ParametrosFilial[];
    static QStringList NomesParametrosFilial();
    static QStringList ConsultaTiposEntrega(); // the statement CarregaTiposEntrega reads
    void CopiaDadosPreco();
    void CopiaDadosPreco(TDataSet* Item, TDataSet* Preco);
    // A commercial agreement of the header's customer applies to the current line.
    bool ExisteAcordoItem();
    // Its read (with the current line's values), to be sent ahead.
    void AntecipaAcordoItem(TLeiturasJuntas& Juntas);
    // The agreement question of the current line: the header's customer and the line's values.
    // False when the header has no customer, or the customer has no agreement to look up.
    bool PerguntaAcordoItem(TLinhaAcordo& Linha) const;
    // The questions of many lines in one statement: sent ahead with Juntas, or answered (by each
    // line's key, ChaveAcordo) for ExisteAcordoItem while FAcordosLidos points to the answers.
    void AntecipaAcordosItens(TLeiturasJuntas& Juntas, const std::vector<TLinhaAcordo>& Linhas);
    QHash<QString, bool> AcordosItens(const std::vector<TLinhaAcordo>& Linhas);
    // An online-store order with payment records, or a bonus order: its prices are not touched.
    bool PedidoFechadoPrecos() const;
    // A reserved line goes back to open unless the price row P reserves it again.
    void AtualizaEstadoLinhaPromocao(const TDataSet& P);
    // Removes, through DoExcluiItem, every line for which Remover answers true.
    void ExcluiLinhas(const std::function<bool()>& Remover);
    // The current line's tax parameters, substitution and detail lines under Tabela.
    void AtualizaDadosProdutoItem(const TTabelaPreco& Tabela);
    // The reads the re-pricing of every line under Tabela makes, answered ahead in a few
    // statements for all lines at once (the connection keeps the answers while a
    // TRespostasAntecipadas lives): the price rows, the product data (DadosProduto), the
    // substitution percentages of the products' classes and whether the customer has any
    // commercial agreement. For a change of table (TrocaDeTabela) the sale prices and the
    // operational expenses of every line, cancelled ones too, instead of the promotions.
    void AntecipaLeiturasPrecos(const TTabelaPreco& Tabela, bool DadosProduto,
                                const TItensVendidosList& Quantidades, bool TrocaDeTabela = false);
    double PercentualSubstituicao(const QString& CLASS1, const QString& CLASS2, const QString& CLASS3,
                                  const QString& CLASS4, const QString& DEPART, const QString& CATEG1,
                                  const QString& CATEG2, const QString& CATEG3, const QString& Filial);
    // The reads of CalculaDespesaOperacional, to be sent ahead.
    void AntecipaDespesaOperacional(TLeiturasJuntas& Juntas, const QString& FILPRE, const QString& CODPRE,
                                    const QString& CLASS1, const QString& CLASS2, const QString& CLASS3,
                                    const QString& CLASS4, const QString& DEPART, const QString& Filial);
    // Its read, to be sent ahead.
    void AntecipaSubstituicao(TLeiturasJuntas& Juntas, const QString& CLASS1, const QString& CLASS2,
                              const QString& CLASS3, const QString& CLASS4, const QString& DEPART,
                              const QString& CATEG1, const QString& CATEG2, const QString& CATEG3,
                              const QString& Filial);
    bool ProdutoRepetido(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                         const QString& Lote, TDataSet* Linhas);
    // The average unit cost of the product at the branch for the mode ("3" or "5"); 0 when none.
    double VerificaCustoMedio(const QString& FilialReserva, const QString& Modo, const QString& FILMAT,
                              const QString& CODMAT, int CODCOR, int CODTAM);
    void VerificaEmbalagem(int CODTAM, int& CodigoBase, double& Fator);
    // Taxes of the lines and the document, then the totals.
    void CalculaImpostosComTotais(TDataSet* Cabecalho, TDataSet* Itens, bool Rateia, TDataSet* Plano);
    // The tax engine over the header and Itens (qr_Item, or qr_IORXDET without header totals);
    // acts only while FPedidoAlterado is set, and clears it.
    void CalculaImpostosDocumento(TDataSet* Cabecalho, TDataSet* Itens, bool Rateia, TDataSet* Plano);
    void AtualizaInformacoesEstadoDestino();
    void BloqueiaCamposImpostos(TDataSet* Dados, bool SomenteLeitura);
    void CalculaINSSItem();
    void CarregaDadosFiscaisPedido();
    void CopiaParametrosFiscaisItem(TDataSet* Destino, TDataSet* Origem);
    bool ExisteItemSemPeso();
    void btnBuscaHistoricoVendaSimplificadoClick(const QString& Sender = QString());

    // ---- payment: plan totals, plan choice, entry and limits, instalments, means of payment,
    // discount and surcharge, totals check and save options (nvforder_pagamento.cpp) ----

    // The plan totals rule; false when the figures could not be computed. A discount computed
    // in discount mode goes into the signed VLRDES negative.
    bool CalculeTotaisPlano(const TParametrosTotaisPlano& Parametros);
    // The rule's arguments for the order's own plan: the header's plan figures (the count of
    // payments PLA_PARIDE), the header's fields with CampoValor as the value field.
    TParametrosTotaisPlano ParametrosPlanoPedido(const QString& CampoValor);
    int FazDivide(int N);
    void CalcJuros(bool Primeiro, double T, double D, double PromoSemDesconto, int N, bool JurosTotal,
                   bool EntradaValor, double Entrada, double& Primeira, double& Segunda);
    void CalcJuros_II(bool Primeiro, double T, double D, double PromoSemDesconto, int N, bool JurosTotal,
                      bool EntradaValor, double Entrada, double& Primeira, double& Segunda);
    // Applies the header's plan; false when the user refused an expired plan.
    bool AtualizaPlano(bool SemRecalculo, bool RecalculaPrecos);
    void CalculaPlan1Plan2();
    // Acts only while FRecalcularPlano is set, and clears it.
    void CalculaPlano();
    void DoMudouPlano();
    void GuardaValoresPlano();
    void btPlanoClick(const QString& Sender = QString());
    void cb_PlanoCloseUp(const QString& Sender = QString());
    void cb_PlanoKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void cb_PlanoBeforeDropDown(const QString& Sender = QString());
    bool CheckDesconto(double Percentual);
    bool CheckEntrada(double Valor);
    double ValorSemJuros();
    void ed_EntradaExit(const QString& Sender = QString());
    void ed_QtdParEntExit(const QString& Sender = QString());
    void ed_SaldoExit(const QString& Sender = QString());
    void ed_VezesExit(const QString& Sender = QString());
    void ApagaParcelas();
    void CalculaJurosFlexiveis();
    void ConfirmaVencimento(bool Aceita);
    void DefaultDatseg(bool ForcaSegunda, bool Redata, const QDateTime& Data);
    void FormataCamposParcelas();
    void GeraParcelas(bool Gera, bool Redata, bool Revaloriza, bool AtualizaPlanoAntes, bool RecalculaPrecos);
    void InsereParcela(const QString& CODFIL, const QString& TIPPED, double JURPAR, double VLRPAR,
                       const QDateTime& DATORI, const QDateTime& DATVEN, const QString& NUMPAR,
                       const QString& NUMPED);
    bool ParcelasValidas();
    double PrazoMedio();
    void ProtegeParcelas(bool Protege);
    QDateTime ProximoVencimento(const QDateTime& Data);
    void RedistribuiParcelas(const QString& Campo);
    TTotalParcelas SomaParcelas();
    void UpdateFooterParcelas();
    void AbreQueryParcelas();
    void ed_PriParChange(const QString& Sender = QString());
    void ed_PriParExit(const QString& Sender = QString());
    void ed_SegParExit(const QString& Sender = QString());
    void ed_VezesChange(const QString& Sender = QString());
    // A cell of the instalment grid was changed by the user (due date, days or value).
    void gd_ParcelasFieldChanged(TField* Field);
    // The instalment grid's current column changed.
    void gd_ParcelasCellChanged(const QString& Sender = QString());
    void CarregaMeiosPagamentoPlano();
    void GuardaMeiosPagamento();
    void GuardaParcelaAtual();
    void RestauraParcelaAtual();
    void HabilitarMeioPagamento();
    void LimpaMeiosPagamentoInvalidos();
    QString MeioPagamentoGuardado(const QString& Numero);
    bool MeioPagamentoNaLista(const QString& Codigo);
    bool checaPagamento(const QString& FILPGT, const QString& CODPGT, bool SoContaCorrente);
    void DBTIPMEICloseUp(const QString& Sender = QString());
    void DBTIPMEIKeyUp(int Key);
    void bt_MarcarTodosParcelamentosClick(const QString& Sender = QString());
    void bt_DesmarcarTodosParcelamentosClick(const QString& Sender = QString());
    void bt_InverteSelecaoParcelamentosClick(const QString& Sender = QString());
    void bt_ReplicarParcelamentosClick(const QString& Sender = QString());
    void CalculaValorTotalSemDesconto();
    double EntradaIdeal();
    void bt_DescExplicacaoClick(const QString& Sender = QString());
    void ed_DescontoExit(const QString& Sender = QString());
    void ed_DescontoPerExit(const QString& Sender = QString());
    void ed_AcrescimoExit(const QString& Sender = QString());
    void ed_AcrescimoPerExit(const QString& Sender = QString());
    void AposExibirTabela();
    void BloqueiaOrcamento();
    void CarregaComboTipped();
    // False with Mensagem when a total diverges from its parts by more than 0.01.
    bool ConfereTotais(QString& Mensagem);
    void HabilitaCor(bool Liga);
    void HabilitaOpcoesMenuSalvar(bool Novo);
    bool MostraInformacoesOS();
    TTotaisItens TotaisItens();
    // Valor x Percentual / 100 rounded to 4 decimals.
    double ValorPercentual(double Percentual, double Valor);

    // ---- validation and authorisation requests (nvforder_validacao.cpp) ----

    // The validation of the whole document; raises TNorvelException at the first blocking
    // failure; DefinicaoImpostos becomes false before a tax-definition failure is raised.
    void CheckPedido(bool& DefinicaoImpostos);
    // Appends one pending authorisation request (nothing for a request already in Lista).
    void AdicionaErro(const QString& Texto, const QString& FilMat, const QString& CodMat, double CodCor,
                      double CodTam, int Codigo, QStringList& Lista, double TaxDes = 0);
    // Stamps every request with the time, the document, its customer and, for a pending one, the
    // user last looked up by the authorisation screen; then writes them.
    void ComplementaAutorizacao();
    // Gives the further sellers without a document the header's key; then writes them.
    void ComplementaVendedores();
    bool ExisteRNTCTransportadora(const QString& Filial, const QString& Codigo);
    // True when the save must not go on.
    bool ExisteLoteSemEstoque();
    // The document's requests and further sellers with the validation's statements (on the
    // screen's connection, created on first use).
    TdmAutorizacao& dmAutorizacao();
    // The product keys of the lines for the pharmacy's duration check, filled by each validation.
    QStringList ProdutosDuracao;

  private:
    std::unique_ptr<TdmAutorizacao> dmAutorizacao_;

  public:
    // ---- save, persistence and print (nvforder_gravacao.cpp) ----

    // OK and the save menu: the option of Sender (a menu item's name or "btnOk"), then the save.
    void btnOkClick(const QString& Sender = QString());
    void GravaOrcamento();
    // Prints the stored document without saving it; false when the screen keeps the document: one
    // never saved, or changes of it that were not saved (the OK command undoes the screen otherwise).
    bool SomenteImpressao(bool AlterarFormato);
    void RegistraDesistencia();
    void GravaDavPreVenda(const QString& Origem);
    void GravaItens(bool Flag);
    void GravaServicos();
    void GravaServicosItens();
    void PersisteItem(TDataSet* Itens);
    void ApagaItem(TDataSet* Itens);
    int ProximaVersao(int Versao);
    bool TodosItensPreenchidos(TDataSet* Itens);
    // ORCIMP of the document's stored header (empty when none).
    QString VerificaEstadoImp();
    void AplicaEstadoImp();
    void AtualizaEstadoImp();
    void ImprimeOrcamento(bool AlterarFormato);
    void SolicitaAutorizacaoRemota(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED);

    // ---- campaigns, helper rules, other operations, tabs and services button
    // (nvforder_campanhas.cpp) ----

    void AbreQueryCampanhaDeDescontosItens(const QString& Filial, const QString& Tipo, const QString& Numero);
    void ApagaCampanhaDeDescontosItens();
    // Acts only while FRecalcularCampanhas is set, and clears it.
    void CalculaCampanhaDeDescontos();
    void GravaCampanhaDeDescontosItens();
    void btnCupomClick(const QString& Sender = QString());
    bool ApenasOrcamento();
    void CancelaEncomendaItem(const QString& Filial, const QString& Tipo, const QString& Numero,
                              const QString& Item);
    void CancelaEncomendasItens(const QString& Filial, const QString& Tipo, const QString& Numero,
                                const QList<int>& Itens);
    void ConsultaDescricaoEstoque();
    // The number zero-padded to 10, its last 8 characters, zero-padded to 8.
    QString FormataNumPed(const QString& Texto);
    void HabilitaContaCorrente();
    void LeSignatPedido();
    bool PossuiCargaFechada(const QString& Numero, const QString& Tipo, const QString& Filial, int Item);
    bool PossuiItensEmAberto(const QString& Numero, const QString& Tipo, const QString& Filial);
    TEnumTintometrico SistemaTintaPedido(const QString& TIPPED);
    void VerificaComboEstoque(const QString& Combo);
    void VerificaEmitente();
    // Filters the search table on Campo by the typed prefix (upper case); a text starting with
    // "." or blank lifts the filter.
    void qrPesDescricaoFilter(TDataSet* DataSet, const QString& Campo, const QString& Valor);
    void cb_PesDescricaoPerformCustomSearch(const QString& Texto);
    void cb_PesDescricaoKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void cb_PesDescricaoChange(const QString& Sender = QString());
    void cb_PesDescricaoBeforeDropDown(const QString& Sender = QString());
    void cb_TIPPAGCloseUp(const QString& Sender = QString());
    void db_NUMPEDCOMExit(const QString& Sender = QString());
    void gd_ItemAfterDrawCell();
    QString FiltroSrvAdicionaisSomados();
    bool RestricaoCliente(const QString& FILCLI, const QString& CODCLI);
    void cdEquipamentoCustomDlg(const QString& Sender = QString());
    void cbTecnicoChange(const QString& Sender = QString());
    void re_ObservMenuSaveAndExitClick(const QString& Sender = QString());
    // NOMIMG of the product; empty when either key is blank or there is none.
    QString pegaImagem(const QString& FILMAT, const QString& CODMAT);
    // False, after its message, when the memo holds more lines or longer lines than allowed.
    bool CheckTamanhoObs(const QString& Memo);
    void VerificaEstoque();
    // May refuse the change of page (AllowChange false).
    void FicharioChanging(bool& AllowChange);
    void atObsOrcShow(const QString& Sender = QString());
    void tsObsVendaShow(const QString& Sender = QString());
    void bt_InsSrvClick(const QString& Sender = QString());

    // ---- profitability, plan suggestion, plans by product (nvforder_lucratividade.cpp) ----

    void BtnLucClick(const QString& Sender = QString());
    void BuscarColunasLucratividade();
    void ManipulaColunasLucratividade();
    void UpdateFooterLucratividade();
    bool VerificaPermissaoLucratividade();
    void gd_LookupCalcCellColors(bool Destacada, const QString& PROMOC, TColor& Fundo, TColor& Fonte);

    // ---- tints (nvforder_tintas.cpp) ----

    void CalculaQuantidadeTotal();
    TDadosTinta CarregaDadosTinta(const QString& FILTIN, const QString& SEQTIN, const QString& FILPRE,
                                  const QString& CODPRE);
    void CarregaProdutoTinta();
    bool EhProdutoTinta(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM);
    bool EhReferenciaTinta(const QString& REFPRO);
    bool ExisteItemTinta();
    bool UsaSistemaTinta();
    void AbreQueryBSC();
    void AbreQueryCSC();
    void BtnSelfColorClick(const QString& Sender = QString());
    void CancelaTinta(const QString& CODFIL, const QString& ID, const QString& FLGORI);
    TRetChecaTinta ChecaTinta(const QString& CODFIL, const QString& NUMPED, int NUMITE,
                              const QString& TIPPED);
    void ExcluirTinta(const QString& CODFIL, const QString& ID);
    bool ExisteBaseFabricada(const QString& FILPED, const QString& NUMPED, const QString& TIPPED);
    void GravaBasesCorantes();
    void GravaTinta(bool Corante, const QString& CODFIL, const QString& ID, int NUMITECorante,
                    const QString& FILPED, const QString& TIPPED, const QString& NUMPED, int NUMITE);
    void InsereProducaoTinta(const TDadosTinta& Dados);
    void LimpaTinta(bool Corante, const QString& CODFIL, const QString& ID);
    void ModificaTinta(const QString& CODFIL, const QString& ID, double Quantidade);
    void btnInserirTintaClick(const QString& Sender = QString());
    // A document whose header was never stored gives back the tinting machine's productions it
    // had taken (undo, another document, closing the screen).
    void LiberaProducoesNaoGravadas();
    void AbreComponentesKit(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM);
    void AbreComponentesTinta(const QString& FILTIN, const QString& SEQTIN);
    // Loads the components of a kit or tint line; false when it has none.
    bool CarregaComponentesItem(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                const QString& SEQTIN, const QString& FILTIN, bool Teste);
    bool EhProdutoKit(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM);
    // The read of EhProdutoKit, to be sent ahead, when this F12 has not asked it yet.
    void AntecipaKit(TLeiturasJuntas& Juntas, const QString& FILMAT, const QString& CODMAT, int CODCOR,
                     int CODTAM);
    // The reads a new line makes once its product's data is read (qr_Detalhe): whether it is a kit,
    // its classes' substitution percentage and operational expenses, sent together ahead of them.
    void AntecipaLeiturasProdutoLinha(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                      const QString& FILPRE, const QString& CODPRE, const QString& Filial);
    // While F12 runs: whether each grade item is a kit, read once (no kit changes meanwhile).
    QHash<QString, bool>* FKitsLidos = nullptr;
    // the agreement answers of the lines a save checks, read together (AcordosItens)
    const QHash<QString, bool>* FAcordosLidos = nullptr;
    void btnDETKITClick(const QString& Sender = QString());
    void EnviaTintasFilaDispensa(const QString& CODFIL, const QString& NUMPED, int Sistema,
                                 const QString& TIPPED);
    void MenuItemAlterarFormatoDavClick(const QString& Sender = QString());

    // ---- services, service orders and additional services (nvforder_servicos.cpp) ----

    void AdicionaServicos(const QStringList& Chaves);
    void AjustaServicos(int NumItem, bool Ajustar);
    void CalculaIRRFItem();
    void CalculaISSItem();
    void IgualaValoresItem();
    void RateiaDescontoServicos();
    double SomaServicos();
    double TotalRetencoes();
    void AplicaRetencoesComoDesconto();
    void bt_DelSrvClick(const QString& Sender = QString());
    // NUMPED of the open document with that comanda; empty when none.
    QString ExisteComanda(const QString& CodFil, const QString& TipPed, const QString& NumBlo);
    void InsereEquipamento(const QString& Codigo, bool Limpar);
    void InsereTarefa();
    double SaldoCliente(const QString& NumeroDocumento);
    void cdEquipamentoExit(const QString& Sender = QString());
    void edHorCobKeyPress(QChar& Key);
    void AbreQuerySrvAdicionais();
    void CancelaLinhaSrvAdicional();
    void CancelaSrvAdicionaisPedido();
    void CancelaSrvAdicionalItem(int NumItem, const QString& CodSad);
    void HabilitaCancelaSrvAdicional();
    // Inserts the chosen terms for the current line, one row per unit.
    void InsereServicosAdicionais(const std::vector<TTermoSrvAdicional>& Registros);
    void ProtegeCamposSrvAdicionais(bool SomenteLeitura);
    void RecalculaSrvAdicionais(bool Todos);
    void SomaSrvAdicionais();
    void UpdateFooterSrvAdicionais();
    void bt_SrvAdicionalClick(const QString& Sender = QString());
    void bt_ExcluirSrvAdicionalClick(const QString& Sender = QString());
    // Linha: the painted row of the grid; -1 the current one.
    void gd_SrvAdicionaisCalcCellColors(TField* Field, bool Destacada, TColor& Fundo, TColor& Fonte,
                                        int Linha = -1);
    void gd_SrvAdicionaisCellChanged(const QString& Sender);
    void gd_SrvAdicionaisRowChanged(const QString& Sender);
    // The picture of a row's state in the FLGEST column: its index in the colour list, -1 none.
    int gd_SrvAdicionaisDrawDataCell(TField* Field, int Linha = -1);
    void gd_SrvAdicionaisFieldChanged(TField* Field);

    // ---- gift lists, suggestion, wholesale, pharmacy, notes (nvforder_periferia.cpp,
    // nvforder_sugestao.cpp, nvforder_atacado.cpp) ----

    bool EhVendaConsumidor();
    // NUMITE of the first line not cancelled and not linked to a gift list that holds the
    // reference (exactly); 0 when none. The current line stays current.
    int ExisteItemSemListaPresente(const QString& Referencia);
    void MarcaItemListaPresente(bool Marca, const QString& FilIli, const QString& SeqIli,
                                const QString& NumIli);
    void PreencheEntregaItem();
    bool UsaListaPresente();
    // Its statement, not run (sent ahead with a document's other reads).
    std::unique_ptr<TQuery> LeituraListaPresente();
    void btnInserirItemListaPresenteClick(const QString& Sender = QString());
    // VAREJO of the active price table ("1" wholesale, "3" resale, anything else retail); empty
    // when a key part is empty or there is no such table.
    QString VerificaVarejo(const QString& FILPRE, const QString& CODPRE);
    // The read of VerificaVarejo, not opened (none for a table not given).
    std::unique_ptr<TQuery> ConsultaVarejo(const QString& FILPRE, const QString& CODPRE);
    // The stored lines of the document (only line NUMITE when above 0) have suggestion rules.
    bool TemSugestao(int NUMITE);
    // The product suggestion: Modo above 0 for that line, 0 for the whole document, below 0 for
    // the whole document without the filter panel (the save); true when it was confirmed.
    bool AbreSugestao(int Modo);
    // The suggestion button blinks while the document has suggestions, and stops otherwise.
    void AtualizaPiscaSugestao();
    // TT_CFG.TIPSUGPRO: 1 suggests after each stored line, 2 for the whole document at the save.
    int TipoSugestaoProdutos();
    // The persistence step's suggestion for the lines it has just stored (NUMITE, in order):
    // each line not itself suggested gets its dialog when TIPSUGPRO is 1; then the blinking.
    // True when a dialog added lines.
    bool SugereLinhasGravadas(const std::vector<int>& Linhas);
    // The save's suggestion for the whole document when TIPSUGPRO is 2; the lines it added are
    // priced and totalled before the save goes on.
    void SugereNaGravacao();
    // The wholesale grid for the code typed on the current line (entry by code, with the
    // branch keying codes through it): the code, the product's picture (out), the tint flag,
    // the plan, the price table, the reserve branch and the line's quantity; one text
    // "REFPRO;quantity;" per chosen item, one empty text when the code named one grade item
    // (Codigo then holds its reference), nothing when refused or cancelled.
    // Entry by code through the wholesale grid: the chosen items become lines (the first on the
    // current row); nothing chosen gives the row its previous code back, or removes it.
    void EntradaAtacado(const QString& Codigo, bool Tinta, double Quantidade);
    QStringList SelecionaGradeAtacado(QString& Codigo, QString& Imagem, bool Tinta, const QString& FILPGT,
                                      const QString& CODPGT, const QString& FILPRE, const QString& CODPRE,
                                      const QString& FilialReserva, double Quantidade);
    void CalculaDuracaoDoRemedio(const QString& Sender = QString());
    QDateTime DataMaximaReceita(const QString& Filial, const QString& Sequencia);
    void dbCODCRMCustomDlg(const QString& Sender = QString());
    void dbNUMRCTCustomDlg(const QString& Sender = QString());
    void ChecaEntidade();
    void PreencheObservacoesItens();
    void AtualizaCamposOrc();

  private:
    bool criado_ = false;
};

// A walk over the lines: their controls off and the current line kept. The line is found again
// before the controls come back on, so the grid and the screen's row rules see no move at all
// (not the last line and then the kept one). Termina ends the walk (a failure to find the line
// reaches the caller); a walk left by an exception comes back to the line quietly.
class TLinhasPercorridas {
  public:
    explicit TLinhasPercorridas(TfrmOrder& f) : f_(f) {
        controles_.emplace(f.dm.qr_Item);
        f_.GuardaItemAtual();
    }
    void Termina() {
        if (!andando_) return;
        andando_ = false;
        f_.RestauraItemAtual();
        controles_.reset();
    }
    ~TLinhasPercorridas() {
        if (!andando_) return;
        try {
            f_.RestauraItemAtual();
        } catch (...) {
        }
    }
    TLinhasPercorridas(const TLinhasPercorridas&) = delete;
    TLinhasPercorridas& operator=(const TLinhasPercorridas&) = delete;

  private:
    TfrmOrder& f_;
    std::optional<TControlesDesligados> controles_;
    bool andando_ = true;
};

// The open order screen (null while none is open); other screens test it.
extern TfrmOrder* frmOrder;

// Shows the simplified sales history (working branch, customer branch and code, empty for
// every customer); registered by the program, unset in tests.
extern std::function<void(const QString&, const QString&, const QString&)> MostraHistoricoVendaSimplificado;

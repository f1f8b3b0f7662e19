#pragma once
// "Histórico de Parceiro": a partner's events of one of 29 kinds (sales, receipts, cheques,
// DAVs, purchases, payments, e-mails, calls, deliveries ...) listed by period, branch, product
// (sales), states (a check-box tree) and order; the records behind the event the cursor rests on
// load 300 ms after it stopped; a double-click shows the event's source record; on a sale's open
// instalment the customer's promise to pay is recorded. Three more pages chart the partner's
// monthly sales and purchases, summarise its payables, receivables, limits and payment
// indicators, and list the debts under its document. "Imprimir" prints sales (with or without
// their items), purchases, the registration record, the events, the summary, the debts and the
// chart, also from the templates of the report folder. An e-mail event is queued again with its
// attachments, or its attachments saved or opened. Opened by name ("frmhistparc"), or by the
// partner registry on its partner (AbreParceiroCadastro).

#include "credit/NVDHIPAR.h"
#include "credit/NVUHIPAR.h"
#include "platform/Timer.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QCheckBox;
class QMenu;
class TRBPopupMenu;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidgetItem;
class TDBEdit;
class TDataFiltro;
class TMapListCombo;
class TfcTreeViewNORVEL;
class TwwDBGrid;

class TfrmHistParc : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    // Dm: the data module (null: the process-wide one, else one of the screen's own on the main
    // window's database).
    explicit TfrmHistParc(TdmHistParc* Dm = nullptr, QWidget* parent = nullptr);
    ~TfrmHistParc() override;

    TdmHistParc& Dm() const { return *dm_; }

    // The partner registry's call: the partner, kind "Cadastros", the search at once.
    void AbreParceiroCadastro(const QString& Filial, const QString& Codigo);

    // ---- event handlers ----
    void FormShow();
    void FormClose();
    void CarregaParceiro(const QString& Filial, const QString& Codigo);
    void ComboParCodExit();
    void ComboParCodCustomDlg();
    void ComboEventoCloseUp();
    void comboProdutoExit();
    void comboProdutoCustomDlg();
    void CheckBoxPerClick();
    void btPesquisarClick();
    void btCadastroClick();
    void TreeEnter();
    void bt_ContrairClick();
    void bt_ExpandirClick();
    void bt_DesmarcaClick();
    void bt_MarcaClick();
    void grdEventosRowChanged();
    void tmrEventosTimer();
    void grdEventosDblClick();
    void grdItensRowChanged();
    void grdParcelasRowChanged();
    void bt_CobrancaClick();
    void nvSplitterMoved();
    void PageControl2Change();
    // financial pages
    void AbreGrafico();
    void AbreResumoFinanceiro(bool Impressao);
    void AjustaResumoFinanceiro(bool Impressao);
    void AbreDivida();
    void CarregaDividas();
    void gd_DividasUpdateFooter();
    // prints
    enum class TImpressao { Vendas, VendasItens, Compras, Cadastros, Eventos, Resumo, Dividas };
    // Modelo: a template file chosen in the report menu (empty: the print's standard layout).
    void Imprime(TImpressao Tipo, const QString& Modelo = QString());
    void MenuGraficoClick();
    void btImpressaoClick();
    void AtualizaMenuImpressao();
    // e-mail
    void bt_EnviaMailClick();
    // Visualizar: opens every attachment from the private temporary folder; otherwise saves
    // them into a chosen folder.
    void ime_SalvaAnexosClick(bool Visualizar);

    // ---- own operations ----
    bool VerificaPermissaoHistorico();
    void MontaFiltros();
    // Loads (or unloads) the page showing; Pagina 1 to 4 (0: the one showing).
    void AtualizaPagina(bool Carrega, int Pagina = 0);
    void AbreEventos();
    void MostraDetalhesEvento();
    void MostraRegistroEvento();
    // The kind chosen in the combo (0 for none).
    int TipoEscolhido() const;
    // The named roots of the tree with their ticked children.
    std::vector<TRamoMarcado> RamosMarcados() const;

    // The partner search and the grade search (the look-up dialogs unless replaced).
    std::function<bool(QString& Filial, QString& Codigo)> LocalizaParceiro;
    std::function<bool(QString& Referencia)> LocalizaGrade;
    // The folder picker of "Salvar Todos Anexos em Disco" (empty: cancelled).
    std::function<QString()> EscolhePasta;
    // Brings the partner registry to the front on the partner; false when it could not open.
    std::function<bool(const QString& Filial, const QString& Codigo)> AbreCadastro;

    // What the event grid's current row is when the details load (tests read it).
    QString EventoCarregado() const { return eventoCarregado_; }
    int CargasDetalhe() const { return cargasDetalhe_; }
    TTimer tmrEventos;

    // search panel
    TMapListCombo* edParFil;
    QLineEdit* ComboParCod;
    QToolButton* btParCod;
    TDBEdit *DBNOMPAR, *dbUltNom;
    QLabel* lb_spc;
    TMapListCombo* edFilFil;
    QTabWidget* pcFiltros;
    TMapListCombo* ComboEvento;
    QLineEdit* comboProduto;
    QToolButton* btProduto;
    TDBEdit *DBDESMAT, *DBESPMAT;
    QCheckBox* CheckBoxPer;
    TDataFiltro *DtInicial, *DtFinal;
    QComboBox* DBComboOrd;
    TfcTreeViewNORVEL* Tree;
    QPushButton *bt_Contrair, *bt_Expandir, *bt_Desmarca, *bt_Marca;
    QPushButton *btPesquisar, *btCadastro;
    // events page
    QTabWidget* PageControl2;
    QWidget* tsPrinc;
    QSplitter* pnlEventos;
    QWidget *pn_Eventos, *pn_Itens, *pn_Parcelas;
    TwwDBGrid *grdEventos, *grdItens, *grdParcelas;
    QWidget* pnlMemoMSGEVE;
    QPlainTextEdit* DBMemoMSGEVE;
    QWidget *pn_BtnEnviaMail, *pn_BtnEmail, *tb_BtnEmail, *tb_Cobranca;
    QPushButton *bt_EnviaMail, *bt_AnexosMail, *bt_Cobranca;
    QMenu *me_AnexoMail, *me_EnviaMail;
    QAction *ime_SalvaAnexos, *ime_VisualizaAnexo, *ime_EnviaMail;
    // chart, summary and debts pages
    QWidget* tsGrafico;
    QChartView* DBChartBar;
    QWidget* tsResumo;
    QWidget* pg_Dividas;
    TwwDBGrid* gd_Dividas;
    // summary values by column name ("VLRSAL", "RFC_VLRVEN" ...) and their captions
    std::map<QString, TDBEdit*> Resumo;
    std::map<QString, QLabel*> RotulosResumo;
    std::map<QString, QLineEdit*> Indicadores; // "quit_p" ... "renego", "ind_..." the indices
    // prints
    QToolButton* btImpressao;
    TRBPopupMenu* RBPopupMenu;
    QMenu *MenuCompras, *MenuVendas, *MenuVendasItens, *MenuCadastros, *MenuDividas;
    QAction *MenuImpComprasPadrao, *MenuImpVendasPadrao, *MenuImpVendasItensPadrao, *MenuImpCadastrosPadrao,
        *MenuImpDividas, *MenuEventos, *MenuGrafico, *MenuResumo;
    double TotalDivida() const { return totalDivida_; }
    // The template path the last print passed to the report window.
    QString CaminhoImpressao() const { return caminhoImpressao_; }
    // The attachment files opened for viewing (removed when the screen closes).
    const QStringList& Temporarios() const { return temporarios_; }

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool FormKeyDown(QObject* Alvo, QKeyEvent* e);
    void HabilitaProduto();
    void HabilitaPeriodo();
    void PreparaGrade(TwwDBGrid* Grade);
    void ColunasEventos(const QString& Alias);
    void MarcaArvore(bool Marcado);
    void FalhaEventos(const std::exception& e);
    void LeIni();
    void GravaIni();
    void GuardaPosicaoPaineis();
    QString ApelidoUsuario() const;

    std::unique_ptr<TdmHistParc> proprio_;
    TdmHistParc* dm_;
    bool mostrado_ = false;
    bool arvoreNomeada_ = false;
    bool carregadas_[4] = {false, false, false, false}; // events, chart, summary, debts loaded
    double totalDivida_ = 0;
    QString caminhoImpressao_;
    QStringList temporarios_;
    void MontaPaginasFinanceiras();
    void MontaImpressao();
    void MontaMenusEmail();
    void ApagaTemporarios();
    bool saindo_ = false;
    QString filPesquisa_, codPesquisa_; // the partner of the last search
    QString tipoAtual_;                 // TIPEVE of the event grid's row
    QString eventoF_, eventoK_;         // CODFIL, CHVEVE of the current event
    QString parcela_, subParcela_, situacao_;
    QString eventoCarregado_;
    int cargasDetalhe_ = 0;
    TEstadoHistParc estado_;
};

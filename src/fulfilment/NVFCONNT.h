#pragma once
// "Manutenção de Notas": one issued invoice found by its key (branch, ECF, series, number; the
// search dialog when the key is partial or shared) and shown with its header, lines and taxes,
// notes, instalments with the cheques that paid them, the cashier's operations and, for a "CC"
// invoice, the sales it bills. What may be corrected follows the user's rights and the invoice's
// state. Opened by name ("frmconnot") from the menu, or on a given invoice by AbreNota.

#include "fulfilment/NVDCONNT.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class TDBComboBox;
class TRBPopupMenu;
struct TCorrecaoNota;
class TDBEdit;
class TMapListCombo;
class TwwRecordViewPanel;
class TwwDBGrid;

// Shows the ledger entries of a document (origin, branch, internal number, instalment,
// sub-instalment); set by the module that owns those entries. While unset, "Financeiro" is hidden.
extern std::function<void(const QString& Origem, const QString& Filial, const QString& Sequen,
                          const QString& Parcela, const QString& SubParcela)>
    MostraLancamentosVenda;

class TFrmConNot : public TFormulario<QWidget> {
  public:
    // dm: the screen's data module (null: the one created at start-up).
    explicit TFrmConNot(TDmConsultaNota* dm = nullptr, QWidget* parent = nullptr);
    ~TFrmConNot() override;

    TDmConsultaNota& Dm() const { return *dm_; }

    void FormShow();
    // Loads the invoice of the key in the four key controls (the search when needed).
    void EdnotaExit();
    // Loads the given invoice, as the screens that open an invoice do.
    void AbreNota(const QString& Filial, const QString& ECF, const QString& Serie, const QString& Nota);
    void btBuscaClick();
    void btDesfazClick();
    void btnFinanceiroClick();
    void LimpaTela();
    // The instalment row moved: its cheques, or the entries of the other payments.
    void grdParcelasRowChanged();
    void grdParcelasDblClick();
    bool Carregada() const;
    // The save: the corrections checked and written in one transaction, then (with printing on)
    // the second copy. "O&K" and "Salva" save only; F12 and a template keep the print switch.
    void btOkClick(bool SemImpressao);
    // The SEFAZ situation chosen for a cancelled invoice (forbidden ones refused).
    void DBFLGNFECloseUp();
    // Marks the NFS-e to be sent again (written by the save).
    void MarcarNFSeParaNaoEnviado();
    // The second copy of the loaded invoice: the built-in layout, or a template of "\SEGVIA\".
    void ImprimeSegundaVia(const QString& Modelo);
    // The indicator typed or searched (an empty key opens the search).
    void ValidaIndicador(const QString& Filial, const QString& Codigo);
    // The customer typed or searched (an empty key opens the partner search): another customer
    // takes the sale with the first of each of its addresses; a cancelled search keeps the sale's.
    void VerificaClienteVenda(const QString& Filial, const QString& Codigo);
    // Print after the save (on at each show) and items by name in the print (off at each show).
    bool ImprimeAposGravar = true;
    bool OrdemAlfabetica = false;

    TMapListCombo* Edfilial;
    QLineEdit *EdECF, *Ednota;
    QComboBox* cb_Serie;
    QCheckBox* CB_IMPRIM;
    QToolButton *btnFinanceiro, *btBusca, *btDesfaz, *btOk;
    QRadioButton* rgKit[3];
    QLabel *lb_Devolucao, *lb_Estorno, *lb_MsgSefaz;
    TDBEdit *Edfilcli, *Maskcli, *Ednomecli, *Edsobrecli, *DBPLACAS, *DBQTD_KM, *DB_GUA_MSG;
    QPushButton *btMaskcli, *btIndicador;
    // the customer's addresses of delivery, collection and billing, the sale's own chosen
    TMapListCombo *cb_EndEnt, *cb_EndCob, *cb_EndFat;
    // the store's own fields of the sale
    TwwRecordViewPanel* RecView;
    QTabWidget* PageControl1;
    QWidget *tsVendasFaturadas, *tsCartaCorrecao = nullptr, *tsDocEletronico = nullptr,
                                *tsVendedores = nullptr;
    // page "Dados da Nota"
    TDBEdit *DBDATHOR, *DBCNT_RO, *DBNATUREZA, *DBEMAILC, *DBSITUACAO, *DBAPEPGT, *DBVLRNOT, *DBDESCONTO_PER,
        *DBDESCONTO_VAL, *DBVLRLIQ, *DBBASUBS1, *DBSUBSTT1, *DBAPEUSU, *DBVLRFRE1, *DBDESESP, *DBCMSIND,
        *ed_docnfp, *DBCHVCAN, *DBSATCAN;
    TDBComboBox *DBCODCTR, *DBFLGNFE;
    // page "Doc. Eletrônico"
    TDBEdit *DBCHAVEA, *DBPROAUT, *DBDATAUT, *DBPROCAN, *DBDATCAN, *DB_SATSER, *DB_SATCFE, *DBNUMNFS;
    QPushButton* bt_MarcaNFSeParaNaoEnviado;
    // the change log, the authorisations, the additional sellers, the correction letters
    TwwDBGrid *gdLog, *gd_Aut, *GridVendedores = nullptr, *GridCartaCorrecao;
    QPlainTextEdit *reMsgLog, *dbTEXTOC;
    TDBComboBox* DBCHAVE_VEN = nullptr;
    QToolButton *btInsereGrade = nullptr, *btApagaGrade = nullptr, *btIncluiCarta, *btImprimirCarta,
                *btSalvarCarta;
    // the menu of the OK button: save, save and print (by item, by name, a template)
    TRBPopupMenu* Menu;
    QAction *MenuSalva, *MenuPadrao, *MenuAlfabetica;
    TMapListCombo *cb_apeven, *cb_vdd_principal, *ed_IndFil;
    QLineEdit *cd_Indicador, *ed_NomInd;
    QCheckBox* ck_docnfp;
    QPlainTextEdit *rtObs, *rtObsFat;
    TwwDBGrid *grdItens, *grdParcelas, *gdCheques, *gdLanca, *gd_Ope, *gdVendasFaturadas;
    // under the instalments: the cheques of a cheque instalment, the current-account entries of
    // the others
    QWidget* pnParcelas;
    QStackedWidget* nbParcelas;
    TDBComboBox* cbTipCCC;
    // the item cells that may be corrected: seller, IPI legal framework, CEST
    TDBComboBox *cb_apevdd, *DBCODENQ, *DBCODCES;
    // the lists that name the IPI situation and the import transit of each line
    TMapListCombo *DBSITIPI, *DBTRAIMP;
    TDBEdit *edPlacas, *edVlrLan;

  protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void MontaTela();
    void Carrega(const QString& Filial, const QString& ECF, const QString& Serie, const QString& Nota,
                 int CRO);
    void AplicaRegras();
    // Lists the customer's addresses in the three combos, each showing the sale's address.
    void MostraEnderecos();
    // Fills one address combo with the customer's addresses (code: branch/number), enabled and
    // showing none; the items.
    QStringList ListaEnderecos(TMapListCombo* Combo, TQuery& q, const QString& Filial, const QString& Codigo);
    TExibeKit Kit() const;
    void MostraCampos();
    // The first page, the focus left where it is.
    void MostraPrimeiraPagina();
    // The current-account columns that the user's rights and the current entry's state let be
    // corrected.
    void AplicaRegraLancamentos();
    // The item columns that may be corrected; the CEST only on a line with its NCM.
    void AplicaRegraItens();
    // Fills the CEST list with the codes valid for the NCM (every code when empty).
    void FiltraCEST(const QString& NCM);
    // The user's own layout of the item and instalment grids: read at each load, kept when
    // another invoice is loaded and when the screen closes.
    void LayoutUsuario(TwwDBGrid* Grade);
    void GuardaLayouts();
    // The pages of the electronic document, the log, the authorisations, the additional sellers
    // and the correction letters, and the editing of the corrections.
    QWidget* MontaDocEletronico();
    void MontaPaginasConsulta();
    void LigaCorrecoes();
    void AplicaRegrasDocumento();
    void AbrePaginasConsulta();
    // What the save checks, read from the data sets and the controls.
    TCorrecaoNota DadosCorrecao(bool& ComissoesAfetadas);
    // Puts the header in edit and writes one of its fields.
    void PoeCampo(const char* Campo, const QVariant& Valor);
    void EscreveVendedor(const QString& Codigo, const char* Filial, const char* CodigoVendedor);

    TDmConsultaNota* dm_;
    bool mostrado_ = false;
    bool mostrandoPagina_ = false;
    bool carregada_ = false;
    bool lancamentoPago_ = false; // an entry of the sale is paid: the customer stays
    bool cestFiltrado_ = true;    // the CEST list holds the codes of one NCM
    bool multiplosVendedores_ = false;
    QString notaRelacionada_; // the generated related-invoice line of the observation
    QString modelo_;          // the template chosen in the OK button's menu
};

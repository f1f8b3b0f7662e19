#pragma once
// "Efetivação de Entrega Futura": the items sold for future delivery that still have something
// to deliver, with their sold, future, delivered, pending and separated quantities. The user
// releases quantities, changes delivery types, addresses and lots under the quantity rules, and
// "O&K" (F12) writes the marked, changed rows in one transaction and previews the receipt.
// Opened by name ("frmEfetivaEntregaFutura") from the menu. Search state (filters) →
// "&Pesquisar" (F4) → editing state (grid and tool bar) → "O&K" or "&Cancelar" (Esc) → search
// state.

#include "fulfilment/nvdeffut.h"
#include "platform/Formulario.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QScrollArea;
class TDataFiltro;
class TDBComboBox;
class TDBLookupComboBox;
class TField;
class TMapListCombo;
class TnvFiltroData;
class TRBPopupMenu;
class TwwDBGrid;

class TfrmEfetivaEntregaFutura : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    // dm: the data module (null: the one created at start-up).
    explicit TfrmEfetivaEntregaFutura(TdmEfetivaEntregaFutura* dm = nullptr, QWidget* parent = nullptr);
    ~TfrmEfetivaEntregaFutura() override;

    TdmEfetivaEntregaFutura& Dm() const { return *dm_; }

    // ---- event handlers ----
    void FormShow();
    void btPesquisarClick();
    void btCancelarClick();
    void btOkClick();
    void tbInverteClick();
    void tbMarcaTodosClick();
    void tbDesmarcaTodosClick();
    void tbConsultaNotaClick();
    // Somente: only the rows ticked in "Replicar"
    void Replica(bool Somente);
    void ComboDlgParCustomDlg();
    void ComboDlgParExit();
    void db_NUMLOTCustomDlg(bool DaGrade);

    // Opens the invoice maintenance on a sale invoice (set by the invoice screen's unit; unset:
    // the button tells that the invoice maintenance is not available).
    static std::function<void(const QString& CodFil, const QString& NumEcf, const QString& CodSer,
                              const QString& NumNot)>
        AbreConsultaNota;

    // ---- controls ----
    QScrollArea* lpFiltros;
    QCheckBox *CheckBoxPar, *ckDocumento, *ck_previsao, *ck_ImprimirComprovante;
    TMapListCombo *edParFil, *edCODFIL;
    QLineEdit *ComboDlgPar, *DBNOMPAR, *DNULTNOM, *edCODSER, *edNUMECF, *edNUMNOT;
    QPushButton* btParceiro;
    TnvFiltroData* FiltroData;
    TDataFiltro *DataInicial, *DataFinal;
    QComboBox* cbOrdenacao;
    QPushButton *btPesquisar, *btCancelar, *btOk;
    QWidget* ToolBar;
    QToolButton *tbInverte, *tbMarcaTodos, *tbDesmarcaTodos, *tbConsultaNota, *bt_replicar;
    QMenu* pm_Replicar;
    QAction *ReplicaremTodos1, *Replicarparamarcados1;
    TRBPopupMenu* pp_Imprimir;
    TwwDBGrid* gridEntrega;
    TDBComboBox* cb_TipEnt;
    TDBLookupComboBox* cb_End;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void MontaTela();
    void Liga(QCheckBox* Caixa, const std::vector<QWidget*>& Controles);
    void HabilitaEdicao(bool Edicao);
    void BuscaParceiro(QString Filial, QString Codigo);
    void gridEntregaFieldChanged(TField* Campo);
    void LimpaLote();
    void VerificaEstoqueLote();
    void AtualizaReplicar();
    void ImprimeComprovante();
    void Confirma();
    // a "T"/"F" cell of the current row toggled by a click or the space bar
    void AlternaMarca(const QString& Campo);
    bool Alterado() const;

    TdmEfetivaEntregaFutura* dm_;
    std::vector<std::pair<QCheckBox*, std::vector<QWidget*>>> grupos_;
    bool mostrado_ = false;
    bool regras_ = false; // the quantity rules are running
};

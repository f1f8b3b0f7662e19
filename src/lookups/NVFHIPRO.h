#pragma once
// "Histórico do Produto": for one grade item, chosen by its reference, over a period: sales,
// purchases and the other stock movements as bar or line charts by month, week or day and the
// stock turnover; sale prices per table and their change log; stock by branch and warehouse with
// costs, by nature and the origins of the reservations; the registration change log; the last
// purchases; competitors' prices; the average-cost ledger; the supplier purchase orders. Each
// tab loads on first view after a search. Opened by name ("frmhispro"); a reference handed to
// the opener (DefineParametroTela) is searched at once.

#include "lookups/NVUHIPRO.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;
class QTextEdit;
class QToolButton;
class TDBEdit;
class TDataFiltro;
class TMapListCombo;
class TwwDBGrid;
class QChartView;

// The frames of the stock balance screen that the stock tab shows ("Por Natureza", "Origem das
// Reservas") plug in here; until they do, those sub-tabs stay empty.
struct TQuadrosSaldo {
    std::function<QWidget*(TCustomConnection*Geral)> Natureza, Reservas;
    std::function<void(QWidget* Quadro, const QString& RefPro)> CarregaNatureza;
    std::function<void(QWidget* Quadro)> FechaNatureza;
    std::function<void(QWidget* Quadro, const TChaveGrade& Chave)> CarregaReservas;
};
void RegistraQuadrosSaldo(TQuadrosSaldo Quadros);

class TFrmhispro : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    // Dm: the data module (null: the process-wide one, else one of the screen's own on the main
    // window's database).
    explicit TFrmhispro(TDmhispro* Dm = nullptr, QWidget* parent = nullptr);
    ~TFrmhispro() override;

    TDmhispro& Dm() const { return *dm_; }
    THistoricoProduto& Regras() { return regras_; }
    QString FFilialSaldo;

    // ---- event handlers ----
    void FormShow();
    void FormClose();
    void ComboCodRefExit();
    void ComboCodRefCustomDlg();
    void btPesquisarClick();
    void btDesfazClick();
    void PageControl1Change();
    void pc_SalEstChange();
    void TipoGraficoChange();
    void TipoValoresClick();
    void CheckFilClick();
    void ComboFilExit();
    void chkEstoqueClick();
    void ComboEstoqueExit();
    void ckSituacaoPedidoDeCompraClick();
    void EDSituacaoPedidoDeCompraExit();
    void DtFinalChange();
    void btimprimeClick();
    void btHelpClick();
    void HalilitaGrid(bool H);

    // ---- own operations ----
    bool VerificaPermissao();
    void BuscaGrade();
    void CarregaAba(int Tipo);
    void ConfiguraSeries();
    void FechaConsultas();
    void LeIni();
    void GravaIni();
    // The choices of the left panel.
    TOpcoesHistorico Opcoes() const;

    // left panel
    QGroupBox *gbProduto, *gbPeriodo, *gbGrafico, *gbCustoMedio, *gbPedidoDeCompra;
    QLineEdit* ComboCodRef;
    QToolButton* btReferencia;
    TDataFiltro *DtInicial, *DtFinal;
    QCheckBox* CheckFil;
    TMapListCombo* ComboFil;
    QComboBox* TipoGrafico;
    QCheckBox* chkEstoque;
    TMapListCombo* ComboEstoque;
    QComboBox* cbApresentacao;
    TMapListCombo* ComboFilCusMed;
    QCheckBox* ckConsolidado;
    QCheckBox* ckSituacaoPedidoDeCompra;
    TMapListCombo* EDSituacaoPedidoDeCompra;
    QPushButton *btDesfaz, *btPesquisar;
    // header
    TDBEdit *edDESMAT, *edESPMAT, *edPRODUTOR, *edMARCA, *edITEDIV, *edITESUB;
    QLabel *lbDivisao, *lbSubDivisao;
    // tabs
    QTabWidget* PageControl1;
    QGroupBox* gbExibir;
    QButtonGroup* TipoValores;
    QRadioButton *rbValores, *rbQuantidades, *rbGiros;
    QPushButton* btimprime;
    QStackedWidget* NotebookGra;
    QChartView *DBChartBar, *DBChartLin, *GiroBar, *GiroLin;
    QTabWidget* pcPrecos;
    TwwDBGrid *GrdVenda, *GrdTLPre;
    QLabel* lbSaldosDoDia;
    QTabWidget* pc_SalEst;
    TwwDBGrid* grdSaldo;
    QWidget* freSaldoNatureza;
    QWidget* freOrigemReservas;
    TwwDBGrid* GrdTLProTLGra;
    QTextEdit* reMSGLOG;
    QPlainTextEdit* meMSGLOGUID;
    TwwDBGrid *GrdCompras, *GrdConcor, *gd_CustoMedio, *GrdPedidoDeCompra;
    QPushButton* btHelp;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool FormKeyDown(QObject* Alvo, QKeyEvent* e);
    void HabilitaPar(QCheckBox* Caixa, QWidget* Combo);
    void SaidaPar(QCheckBox* Caixa, QComboBox* Combo);
    void MostraProduto();
    void PosicionaSaldo();
    void SaldoCarregado();
    void MostraGraficos();
    void MostraLog();
    QWidget* Janela() const;

    std::unique_ptr<TDmhispro> proprio_;
    TDmhispro* dm_;
    THistoricoProduto regras_;
    bool mostrado_ = false;
    bool carregandoSaldo_ = false;
    bool saindo_ = false;
};

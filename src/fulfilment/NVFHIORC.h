#pragma once
// "Movimentação de DAV - PAF/ECF Requisito XXVI": the DAVs of types "O" and "S" that the filters
// keep (situation of the DAV, of its manifests and of its separations, seller, period, client, DAV,
// region, title) with their total, and for the DAV under the cursor its items, the fiscal documents
// issued from them, its manifests with their items and its separation lines. The marked items
// print as the graphic DAV. Opened by name ("frmhistoricoorcamento") from the menu and, on one
// DAV given as the screen parameter (branch, type, number), from other screens. Filter state →
// "&Pesquisar" (F4) → result state → "Cancelar" (Esc) → filter state. Only reads.

#include "fulfilment/NVDHIORC.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDataFiltro;
class TMapListCombo;
class TRBPopupMenu;
class TwwDBGrid;

class TfrmHistoricoOrcamento : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    // dm: a data module of the caller's (tests); null: one of the screen's own.
    explicit TfrmHistoricoOrcamento(TdmHistoricoOrcamento* dm = nullptr, QWidget* parent = nullptr);
    ~TfrmHistoricoOrcamento() override;

    TdmHistoricoOrcamento& Dm() const { return *dm_; }
    TFiltrosHistoricoDAV Filtros() const;

    // What "Consulta nota" opens on the row's invoice (branch, ECF, series, number); set by the
    // program's start-up.
    static std::function<void(const QString&, const QString&, const QString&, const QString&)>
        AbreConsultaNota;

    void FormShow();
    void btPesquisarClick();
    void btCancelarClick();
    void btConsultaNotaClick();
    // The graphic DAV of the marked items (Modelo: the chosen template, empty for the built-in).
    void btImprimirClick(const QString& Modelo = QString());
    void cdclienteExit();
    void cdclienteCustomDlg();
    void cbNUMPEDExit();
    void cbNUMPEDCustomDlg();

    QCheckBox *ckSituacaoOrc, *ckSituacaoRom, *ckSituacaoSep, *ckVendedor, *ckPeriodo, *ckOrcamento,
        *ckRegiao, *ckTitulo;
    TMapListCombo *cbSituacaoOrc, *cbSituacaoRom, *cbSituacaoSep, *cbvendedor, *cbfilcli, *cbFILORC,
        *cbregiao, *cbTitulo;
    TDataFiltro *dtde, *dtate;
    QLineEdit *cdcliente, *ednome, *edsobrenome, *cbNUMPED;
    QPushButton *btCliente, *btNUMPED;
    QToolButton *btPesquisar, *btCancelar, *btImprimir, *btConsultaNota, *bt_MarcarTodos, *bt_DesmarcarTodos,
        *bt_InverteSelecao;
    TRBPopupMenu* RBPopupMenuImp;
    TwwDBGrid *gridOrcamento, *gridItensOrcamento, *gridNotas, *gridRomaneios, *gdItemRomaneio, *gd_Ivo;
    QTabWidget* pcDetalhes;
    QWidget *pnFiltros, *tbNotas;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void MontaTela();
    void Liga(QCheckBox* Caixa, const std::vector<QWidget*>& Controles);
    void HabilitaResultado(bool Resultado);
    void BuscaCliente(QString Filial, QString Codigo);
    void LimpaCliente();
    void AtualizaRodape();
    void AlternaMarca();

    std::unique_ptr<TdmHistoricoOrcamento> proprio_;
    TdmHistoricoOrcamento* dm_;
    std::vector<std::pair<QCheckBox*, std::vector<QWidget*>>> grupos_;
    bool mostrado_ = false;
    bool carregando_ = false;
    bool saindo_ = false; // the search moves the focus on after running the field's exit itself
};

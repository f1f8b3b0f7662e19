#pragma once
// "Controle de Vendas no E-Commerce": the online store's DAVs the filters keep, with their
// receipts and issued documents. The user records the shipping data and the online-store
// situation row by row or copies a value to every row or to the rows ticked in "Replicar", then
// "OK" (F12) checks every row and saves; "Mostra Histórico de Orçamentos" opens the DAV movement
// history on the row's DAV. Opened by name ("frmVendasECommerce") from the menu. Filter mode →
// "&Pesquisar" (F4) → edit mode → "OK" or "&Cancelar" (Esc) → filter mode.

#include "fulfilment/NVDVENEC.h"
#include "fulfilment/NVFControles.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TDataFiltro;
class TDBLookupComboBox;
class TMapListCombo;
class TwwDBGrid;

class TfrmVendasECommerce : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    // dm: the data module (null: the one created at start-up).
    explicit TfrmVendasECommerce(TdmVenECo* dm = nullptr, QWidget* parent = nullptr);
    ~TfrmVendasECommerce() override;

    TdmVenECo& Dm() const { return *dm_; }

    // Opens a screen by its name (set by the fulfilment's registration: the main window's opener).
    static std::function<void(const QString& Nome)> AbreTela;

    // ---- event handlers ----
    void bt_PesquisarClick();
    void bt_confirmarClick();
    void bt_cancelarClick();
    void bt_HistoricoOrcClick();
    void BotaoReplicarClick(bool Todos);

    // ---- controls ----
    QCheckBox *ck_Codigo, *ck_TipoRecebimento, *ck_SituacaoDAV, *ckFiltrarPedidoEm, *ckFiltrarEnviadoCliente;
    TMapListCombo *cb_CODFIL, *cb_TIPRDV, *cb_FLGECO;
    QLineEdit* cd_NUMPED;
    QPushButton* bt_NUMPED;
    TDataFiltro *dt_dePedidoEm, *dt_atePEdidoEm, *dt_deEnviadoCliente, *dt_ateEnviadoCliente;
    QComboBox* cb_Ordenacao;
    QPushButton *bt_Pesquisar, *bt_cancelar, *bt_confirmar;
    QToolButton *bt_MarcaTodos, *bt_DesmarcaTodos, *bt_InvSelecao, *bt_Replicar, *bt_HistoricoOrc;
    QMenu* pm_Replicar;
    QAction *mi_ReplicarSitTodos, *mi_ReplicarSitmarcados;
    TwwDBGrid* gr_Vendas;
    TDBLookupComboBox* DBFLGECO;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void MontaTela();
    void FormShow();
    void Liga(QCheckBox* Caixa, const std::vector<QWidget*>& Controles);
    void HabilitaEdicao(bool Ativo);
    // The replicate button and its captions follow the current column.
    void gr_VendasColEnter();
    void AlternaMarca(const QString& Campo);
    void cd_NUMPEDExit();
    void cd_NUMPEDCustomDlg();
    TFiltrosVenECo Filtros() const;

    TdmVenECo* dm_;
    TBarraReplicar barra_;
    std::vector<std::pair<QCheckBox*, std::vector<QWidget*>>> grupos_;
    bool mostrado_ = false;
};

#pragma once
// "Controle de Integrações RD Station Marketing": the DAVs invoiced with an authorised electronic
// document, filtered; the user ticks "Integrar?" on the sales the marketing platform should get,
// schedules the ticked ones ("Agendamento  ") and saves ("  &OK", F12). Only the flags of the
// DAV are written; another process sends them. Opened by name ("frmIntegracaoRDSM") from the
// menu. Filter mode → "&Pesquisar" (F4) → edit mode → "&Cancelar" (Esc) → filter mode.

#include "fulfilment/NVDRDINT.h"
#include "fulfilment/NVFControles.h"
#include "platform/Formulario.h"

#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TDataFiltro;
class TMapListCombo;
class TwwDBGrid;

// Asks a date and a time in a small dialog (run through the dialog service); the answer as
// "DD/MM/YYYY hh:mm:ss", or empty when cancelled.
QString PerguntaDataHora(const QString& Titulo, const QString& Rotulo);

class TfrmIntegracaoRDSM : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    // dm: the data module (null: the one created at start-up).
    explicit TfrmIntegracaoRDSM(TdmRDInt* dm = nullptr, QWidget* parent = nullptr);
    ~TfrmIntegracaoRDSM() override;

    TdmRDInt& Dm() const { return *dm_; }

    // ---- event handlers ----
    void bt_PesquisarClick();
    void bt_ConfirmarClick();
    void bt_AgendamentoClick();
    void bt_CancelarClick();

    // ---- controls ----
    QCheckBox *ck_Filial, *ck_Natureza, *ck_PeriodoVenda, *ck_OrigemVenda, *ck_Parceiro, *ck_Status;
    TMapListCombo *cb_Filial, *cb_Natureza, *cb_OrigemVenda;
    QComboBox *cb_Status, *cb_Ordenacao;
    TDataFiltro *dt_VendaDe, *dt_VendaAte;
    QLineEdit *cb_Parceiro, *db_NOMCLI, *db_ULTNOM;
    QPushButton *bt_Parceiro, *bt_Pesquisar, *bt_Cancelar, *bt_Confirmar, *bt_Agendamento;
    QToolButton *bt_MarcaTodos, *bt_DesmarcaTodos, *bt_InvSelecao, *bt_Replicar;
    QMenu* pm_Replicar;
    QAction *mi_ReplicarSitTodos, *mi_ReplicarSitmarcados;
    TwwDBGrid* gr_Integracao;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void MontaTela();
    void FormShow();
    void Liga(QCheckBox* Caixa, const std::vector<QWidget*>& Controles);
    void HabilitaEdicao(bool Ativo);
    void gr_IntegracaoColEnter();
    void BotaoReplicarClick(bool Todos);
    void AlternaMarca(const QString& Campo);
    void BuscaParceiro(QString Filial, QString Codigo);
    TFiltrosRDInt Filtros() const;

    TdmRDInt* dm_;
    TBarraReplicar barra_;
    std::vector<std::pair<QCheckBox*, std::vector<QWidget*>>> grupos_;
    QString filPar_; // the branch of the partner found
    bool mostrado_ = false;
};

#pragma once
// "Resumo de Débitos": everything a customer owes or has owed on his current account (fleet
// credit: debits carry plate, driver, litres and kilometres): invoices paid and open with their
// debits, debits not yet invoiced, cash sales open, settled and cancelled, pending and returned
// cheques, the limits per current-account kind, and the total of the debt. It only reads.
// Opened by name ("frmdebitos").

#include "credit/nvddebit.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDBEdit;
class TMapListCombo;
class TnvFiltroData;
class TwwDBGrid;

class TfrmDebitos : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    explicit TfrmDebitos(TdmDebitos* Dm = nullptr, QWidget* parent = nullptr);
    ~TfrmDebitos() override;

    TdmDebitos& Dm() const { return *dm_; }

    void btPesquisarClick();
    void btDesfazClick();
    // The partner search (the look-up dialog unless replaced).
    std::function<bool(QString& Filial, QString& Codigo)> LocalizaParceiro;

    TMapListCombo* cbCliFil;
    QLineEdit* ComboDlgCli;
    QToolButton* btCliente;
    TDBEdit *DBNOMCLI, *DBULTNOM;
    QCheckBox* cb_IgnorarOutrasFiliais;
    TnvFiltroData *FiltroDataAVista, *FiltroDataFat;
    QComboBox* cbOrdem;
    QPushButton *btPesquisar, *btDesfaz;
    QTabWidget *pcDebitos, *pcVendas;
    TwwDBGrid *grdFatAberto, *grdItensAberto, *grdFatPago, *grdItensPago, *grdNaoFat, *grdAVista_A,
        *grdAVista_Q, *grdAVista_C, *grdCheques, *grdLimite;
    TDBEdit* edPrxFat;
    QLabel *lb_FatAbe, *lb_NaoFat, *lb_CheDev, *lb_ChePend, *lb_VenAbe, *lb_TotDiv;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void HabilitaResultado(bool Resultado);
    void SelecionaCliente(const QString& Filial, const QString& Codigo);
    void MostraTotais(const TTotaisDebito& t);
    bool FormKeyDown(QObject* Alvo, QKeyEvent* e);
    std::unique_ptr<TdmDebitos> proprio_;
    TdmDebitos* dm_;
    bool mostrado_ = false, saindo_ = false;
};

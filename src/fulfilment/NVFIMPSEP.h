#pragma once
// "Relatório de Separação": the goods still to be separated (the open separation rows of
// invoices and orders with the quantity each still needs), filtered by order, invoice, product
// classes, department, delivery type, partner and period, and printed grouped by document.
// Opened by name ("frmimpsep") from the menu. Filter state (filters enabled) → "&Pesquisar"
// (F4) → result state (grid and print enabled) → "&Cancelar" (Esc) → filter state.

#include "fulfilment/NVDIMPSEP.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDataFiltro;
class TMapListCombo;
class TRBPopupMenu;
class TwwDBGrid;

class TfrmIMPSEP : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    // dm: the report's data module (null: the one created at start-up).
    explicit TfrmIMPSEP(TdmIMPSEP* dm = nullptr, QWidget* parent = nullptr);
    ~TfrmIMPSEP() override;

    TdmIMPSEP& Dm() const { return *dm_; }
    TFiltrosSeparacao Filtros() const;

    void FormShow();
    void bt_pesquisaClick();
    void bt_cancelaClick();
    // Print with the chosen template (Modelo empty: the report's own layout).
    void Imprime(const QString& Modelo);
    void cb_CodOrcCustomDlg();
    void cb_CodOrcExit();
    void ed_NumDocExit();
    void cb_codparExit();
    void cb_codparCustomDlg();

    QCheckBox *ck_Orc, *ck_Doc, *ck_dep, *ck_tipent, *ck_par, *ck_per;
    std::array<QCheckBox*, 4> ck_classe{};
    TMapListCombo *cb_FilOrc, *cb_FilDoc, *cb_filpar, *cb_dep, *cb_tipent;
    std::array<TMapListCombo*, 4> cb_classe{};
    QLineEdit *cb_CodOrc, *ed_SerDoc, *ed_EcfDoc, *ed_NumDoc, *cb_codpar, *ed_nomcli;
    QPushButton *bt_CodOrc, *bt_codpar;
    TDataFiltro *cb_datini, *cb_datfim;
    QToolButton *bt_pesquisa, *bt_cancela, *bt_imp;
    TRBPopupMenu* pp_imp;
    TwwDBGrid* gd_dados;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void MontaTela();
    // a group's check box enables its controls (white) or disables them (grey)
    void Liga(QCheckBox* Caixa, const std::vector<QWidget*>& Controles,
              std::function<void()> AoDesmarcar = {});
    void EstadoPesquisa(bool Pesquisa);
    void LocalizaParceiroFiltro(QString Filial, QString Codigo);

    TdmIMPSEP* dm_;
    std::vector<std::pair<QCheckBox*, std::vector<QWidget*>>> grupos_;
    QStringList nomesClasses_;
    bool mostrado_ = false;
};

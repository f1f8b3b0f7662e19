#pragma once
// "Saldo Por Grade": a product chosen by its base reference shown as a pivot, one row per active
// branch and colour and one column per balance size: the real balance in one stock location at
// a date, the retail price or the wholesale price, as the display kind says. Opened by name
// ("frmsaldograde").

#include "lookups/NVUSLGRA.h"
#include "platform/Formulario.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDBEdit;
class TDataFiltro;
class TMapListCombo;
class TnvSplitter;
class TwwDBGrid;

class TfrmSaldoGrade : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    // Uni: the program's direct connection (null: the shared one at each use).
    explicit TfrmSaldoGrade(TCustomConnection* Uni = nullptr, QWidget* parent = nullptr);
    ~TfrmSaldoGrade() override;

    TdmSaldoGrade& dm() { return dm_; }
    TSaldoGrade& Regras() { return regras_; }

    void FormShow();
    void SelecionaProduto(const QString& RefBas);
    void HabilitaPesquisa(bool Habilita);
    void FechaPesquisa();
    void btPesquisarClick();
    void btCancelarClick();
    void chFilialClick();
    void edREFBASCustomDlg();
    void edREFBASExit();
    void edFiltroColunasChange();

    QGroupBox *gbFilial, *gbProduto, *gbClasses, *gbSaldo, *gbEstoque, *gbTabelas;
    QCheckBox* chFilial;
    TMapListCombo* DBFilial;
    QLineEdit* edREFBAS;
    QToolButton* btREFBAS;
    TDBEdit *DBDESMAT, *DBESPMAT, *DBDESDEP, *DBCLASS1, *DBCLASS2, *DBCLASS3, *DBCLASS4;
    QLabel *LBCLASS1, *LBCLASS2, *LBCLASS3, *LBCLASS4;
    TDataFiltro* edSaldoAte;
    TMapListCombo *DBEstoque, *DBTabelaVarejo, *DBTabelaAtacado;
    QPushButton *btCancelar, *btPesquisar;
    TnvSplitter* nvsEsq;
    QComboBox* edFiltroColunas;
    TwwDBGrid* grdPesquisa;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QChar Tipo() const;
    TdmSaldoGrade dm_;
    TSaldoGrade regras_;
    bool mostrado_ = false;
};

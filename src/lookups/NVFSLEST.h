#pragma once
// "Saldo Estoque ": the stock of one grade item, chosen by its reference, per active branch and
// stock location, today's or at an earlier day's end, with reserves, pending moves, transit,
// places, the retail price, promotions, pending purchases and the future deliveries per sales
// nature; a supervisor recalculates the balances from the movements. Opened by name
// ("frmsalest"), also beside the order screen; a reference handed to the opener
// (DefineParametroTela) is searched at once.

#include "lookups/NVUSLEST.h"
#include "platform/Formulario.h"

#include <QWidget>

class TDataFiltro;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTabWidget;
class QToolButton;
class TDBEdit;
class TMapListCombo;
class TfreSaldoNatureza;
class TnvSplitter;
class TwwDBGrid;

class TfrmSalEst : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    // Geral: the main window's database; Uni: the direct connection of the typed parameters
    // (null: the program's own at each use).
    explicit TfrmSalEst(TCustomConnection* Geral = nullptr, TCustomConnection* Uni = nullptr,
                        QWidget* parent = nullptr);
    ~TfrmSalEst() override;

    TdmSalEst& dm() { return dm_; }
    TConsultaSaldoEstoque& Regras() { return regras_; }

    void FormShow();
    void SelecionaProduto(const QString& Texto);
    void HabilitaPesquisa(bool Habilita);
    void LeParametros();
    // Reads (Ler) the remembered branch into Resultado, or writes Filial.
    void FilialIni(bool Ler, const QString& Filial, QString& Resultado);

    void btPesquisarClick();
    void sbDesfazClick();
    void RecalculaSaldoClick();
    void ComboDlgProdutoExit();
    void ComboDlgProdutoCustomDlg();
    void PageControl1Change();

    // left panel
    QScrollArea* pnlEsq;
    QGroupBox* grbGrade;
    QLineEdit* ComboDlgProduto;
    QToolButton* btProduto;
    TDBEdit *DBDESMAT, *DBESPMAT, *DBITEDIV, *DBITESUB, *ed_depto;
    QLabel *DBNOMDIV, *DBNOMSUB;
    QGroupBox* gbClasses;
    QLabel *lb_class1, *lb_class2, *lb_class3, *lb_class4;
    TDBEdit *ed_class1, *ed_class2, *ed_class3, *ed_class4;
    QGroupBox* grbProdutos;
    TDataFiltro* edFinal;
    QPushButton *sbDesfaz, *btPesquisar;
    TnvSplitter* nvSplitter1;
    // right side
    QSplitter* sp_Promocoes;
    QTabWidget* PageControl1;
    QWidget *ts_Filial, *ts_Natureza, *ts_EntregasPendentes;
    QPushButton* RecalculaSaldo;
    QLabel *lbPrecoVarejo, *lb_PrecoVarejo;
    TwwDBGrid* griditens;
    TfreSaldoNatureza* freSaldoNatureza1;
    TwwDBGrid* gd_EntregasPendentes;
    QGroupBox* gb_Promocoes;
    TwwDBGrid* gd_Promocoes;
    TMapListCombo* cb_Filpro;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool FormKeyDown(QObject* Alvo, QKeyEvent* e);
    void AplicaLayout();
    void MostraPromocoes(bool Mostra);
    void MostraDetalhe();
    TCustomConnection* Uni() const;

    TdmSalEst dm_;
    TConsultaSaldoEstoque regras_;
    TCustomConnection* uni_;
    bool mostrado_ = false;
    bool resultado_ = false;
};

// The screen in its process-wide place (the one open, or null).
extern TfrmSalEst* frmSalEst;

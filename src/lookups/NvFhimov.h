#pragma once
// "Movimentação de Produtos": the movements of one grade item in one branch and stock location
// over a period, with the balance before and after each movement, listed and printed. Opened by
// name ("frmhismov"); the period is shared with the other inquiry screens.

#include "lookups/NvUhimov.h"
#include "platform/Formulario.h"

#include <QWidget>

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

class TFrmhismov : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    explicit TFrmhismov(TCustomConnection* Geral = nullptr, QWidget* parent = nullptr);
    ~TFrmhismov() override;

    TDmHisMov& Dm() { return dm_; }
    THistoricoMovimento& Regras() { return regras_; }

    void FormShow();
    void SelecionaReferencia(const QString& RefPro);
    void BloqueiaFiltros(bool Bloqueia);
    void EdrefproExit();
    void btPesquisarClick();
    void BtimprimirClick();
    void btCancelarClick();

    QGroupBox *gbProduto, *gbPeriodo, *gbOrdenacao;
    TMapListCombo* Edfilial;
    QLineEdit* Edrefpro;
    QToolButton* btRefpro;
    TMapListCombo* cbEstoque;
    TDBEdit *edDESMAT, *edESPMAT, *edITEDIV, *edITESUB, *edUNIMED;
    QLabel *lbNOMDIV, *lbNOMSUB;
    TDataFiltro *Edperiodo1, *Edperiodo2;
    QComboBox* cbOrdenacao;
    QPushButton *btPesquisar, *Btimprimir, *btCancelar;
    TnvSplitter* nvSplitter;
    TwwDBGrid* GrdEstoque;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void LimpaRotulos();
    void FechaResultado();
    TEntradasMovimento Entradas() const;

    TDmHisMov dm_;
    THistoricoMovimento regras_;
    bool mostrado_ = false;
};

#pragma once
// "Busca Cep pelo Endereço": the postal-code search of TBuscaEndereco on two pages, by state,
// city, neighbourhood and street, or by postal code; the grid's current row is the street chosen
// with OK.

#include "partners/NVUBuscaCep.h"
#include "platform/Formulario.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TMapListCombo;
class TwwDBGrid;
class TDataSource;

class TfrmBuscaEndereco : public TFormulario<QDialog> {
  public:
    explicit TfrmBuscaEndereco(TBuscaEndereco& Busca, QWidget* parent = nullptr);
    ~TfrmBuscaEndereco() override;

    QTabWidget* PageControl;
    QWidget *tsEndereco, *tsCep;
    TMapListCombo *cbEstado, *cbCidade;
    QLineEdit *edBairro, *edEndereco, *edCep, *edCodLog, *edEnderecoCep;
    QPushButton *btBuscaPorEnd, *btBuscaPorCep, *btCancela, *btOk;
    TwwDBGrid* Grid;
    QLineEdit* edComplemento;

    // Shows the search's page and filters, runs the dialog modally: true on OK.
    bool Executa();

    void FormShow();
    void PageControlChange();
    void cbEstadoCloseUp();
    void btBuscaPorEndClick();
    void btBuscaPorCepClick();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void Busca(TBuscaEndereco::TForma Forma);
    void LeFiltros();
    void MostraFiltros();
    void MostraComplemento();
    TBuscaEndereco& busca_;
    TDataSource* fonte_;
};

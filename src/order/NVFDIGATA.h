#pragma once
// "Digitação Para Atacado": one row per colour and one column per size of the product typed,
// with the price and stock of the cell under the cursor; OK hands the filled cells to the rules
// (TDigitacaoAtacado), which check them and give the chosen items back.

#include "platform/DB.h"
#include "platform/Formulario.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDigitacaoAtacado;
class TwwDBGrid;

class TfrmDigitacaoAtacado : public TFormulario<QDialog> {
  public:
    explicit TfrmDigitacaoAtacado(TDigitacaoAtacado& Atacado, QWidget* parent = nullptr);
    ~TfrmDigitacaoAtacado() override;

    TwwDBGrid* gd_Referencia;
    QLineEdit* edDescricao;
    QLineEdit* edEspecificacao;
    QWidget* pn_Saldo;
    QLabel* lbReferencia;
    QLabel* lbPromocional;
    QLabel* lbPreco;
    QLabel* lbSaldoEstoque;
    QLabel* lbReservado;
    QLabel* lbSaldoReal;
    QLabel* lbEmbalagens;
    QPushButton* btnCancelar;
    QPushButton* btnOK;

    // Shows the table modally; true when OK collected at least one quantity.
    bool Mostra();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    void CelulaAtual();
    void MostraItem(bool Existe);
    void CampoAlterado(TField* Campo);
    void Confirma();

    TDigitacaoAtacado& atacado_;
    TDataSource dsGrid_;
    bool alterando_ = false;
};

#pragma once
// The dialog "Sugestão de Planos": the user's suggested plans priced for the order on screen
// (TSugestaoPlanos). The plan of the current row is picked in cbPlano; closing, whichever way,
// stores the list and leaves the rows the DAV print lists.

#include "order/NVUSugestaoPlanos.h"
#include "platform/DB.h"
#include "platform/Formulario.h"

#include <QDialog>

class QComboBox;
class QToolButton;
class TwwDBGrid;

class TfrmSugestao : public TFormulario<QDialog> {
  public:
    explicit TfrmSugestao(TfrmOrder& Pedido, QWidget* parent = nullptr);

    void FormShow();
    void cbPlanoCloseUp(int Indice);
    TSugestaoPlanos& Regras() { return regras_; }

    TwwDBGrid* gdsugestao;
    QComboBox* cbPlano;
    QToolButton *BtnInserir, *BtnExcluir, *BtnCancela, *BtnOk;

  protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    void done(int Resultado) override;

  private:
    TfrmOrder& pedido_;
    TSugestaoPlanos regras_;
    TDataSource ds_;
};

// Shows the dialog modally for the order on screen (not again while it shows).
void MostraSugestaoPlanos(TfrmOrder& Pedido);

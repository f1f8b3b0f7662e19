#pragma once
// The dialog "Cálculo de Lucratividade dos Materiais": the rows of TdmLucratividade for the order
// on screen, with the totals in the grid's footer, the formulas and the variables they use.

#include "order/nvdlucratividade.h"
#include "platform/DB.h"
#include "platform/Formulario.h"

#include <QDialog>

class QLabel;
class TfrmOrder;
class TwwDBGrid;

class TfrmLucratividade : public TFormulario<QDialog> {
  public:
    explicit TfrmLucratividade(TfrmOrder& Pedido, QWidget* parent = nullptr);

    // Builds the labels, the rows and the totals (as each showing does).
    void FormShow();
    void gd_LucUpdateFooter();
    TdmLucratividade& Dm() { return dm_; }

    TwwDBGrid* gd_Luc;
    QLabel *lblCustoProduto, *lblCustoFinanceiro, *lblCustoOperacional, *lblBaseMarkup, *lblComissao;

  protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    void done(int Resultado) override;

  private:
    TfrmOrder& pedido_;
    TdmLucratividade dm_;
    TDataSource dsluc_;
};

// Shows the dialog modally for the order on screen.
void MostraLucratividade(TfrmOrder& Pedido);

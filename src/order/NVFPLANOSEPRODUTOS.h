#pragma once
// The window "Valores do Produto por Plano de Pagamentos": one unit of a product priced under
// every plan open to the customer, beside the product's data and its cash value. Each window
// keeps its own plans (TdmPlanoseProduto) and destroys itself when closed.

#include "order/nvdplanoseproduto.h"
#include "platform/DB.h"
#include "platform/Formulario.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class TfrmOrder;
class TwwDBGrid;

class TfrmPlanoseProdutos : public TFormulario<QDialog> {
  public:
    // Pedido: the order screen, which prices a tint (may be null).
    TfrmPlanoseProdutos(TCustomConnection* Conexao, TfrmOrder* Pedido, QWidget* parent = nullptr);

    // Reads and prices the product; false when the reference is not found.
    bool apresentaProduto(const TProdutoPlanos& Produto);
    TdmPlanoseProduto& Dm() { return dm_; }

    QLineEdit *edREFPRO, *edDESMAT, *edESPMAT, *edITEDIV, *edITESUB, *DBVlrItem;
    QLabel *lblnomdiv, *lblnomsub;
    TwwDBGrid* GridPlanos;

  protected:
    void keyPressEvent(QKeyEvent* Evento) override;
    void showEvent(QShowEvent* Evento) override;

  private:
    TfrmOrder* pedido_;
    TdmPlanoseProduto dm_;
    TDataSource dsPlano_;
};

// Creates a window for the product and shows it without waiting; false (and no window) when
// the reference is not found.
bool MostraPlanosProduto(TCustomConnection* Conexao, TfrmOrder* Pedido, const TProdutoPlanos& Produto);

#pragma once
// "Detalhe do Kit": the components of a kit or tint line (the order's component list, already
// open) with their quantities, dispense quantity and stock; read-only.

#include "platform/DB.h"
#include "platform/Formulario.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TwwDBGrid;

class TfrmDetKit : public TFormulario<QDialog> {
  public:
    TfrmDetKit(TDataSet& Componentes, const QString& Titulo, QWidget* parent = nullptr);
    ~TfrmDetKit() override;

    QLabel* pnKit;
    TwwDBGrid* grdKITXPRO;
    QPushButton* btnVoltar;

    // The "Qtde Dispensa" column shows only for a tint whose formula has a dispensing code.
    void FormShow();

  protected:
    void keyPressEvent(QKeyEvent* e) override;

  private:
    TDataSet& componentes_;
    TDataSource ds_;
};

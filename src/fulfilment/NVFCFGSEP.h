#pragma once
// The goods separation's label settings ("Configurações de Impressão"): whether a label is
// printed for each product separated, and its layout.

#include "platform/Formulario.h"

#include <QDialog>

class QCheckBox;
class QToolButton;
class TMapListCombo;

class TfrmCfgSeparacaoMer : public TFormulario<QDialog> {
  public:
    explicit TfrmCfgSeparacaoMer(QWidget* parent = nullptr);
    QCheckBox* cb_Terminais;
    TMapListCombo* cbFormato;
    QToolButton* sb_Ok;
    // Closes with OK unless printing is on without a layout.
    void sb_OkClick();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

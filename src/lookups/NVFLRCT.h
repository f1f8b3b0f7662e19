#pragma once
// "Busca Receita": the chooser among the prescriptions of one number. OK (F12), Enter, a double
// click or closing the window take the current prescription; Novo (F10) asks for a new one;
// Desfaz (Esc) cancels. Created for one choice.

#include "lookups/NVDCDRCT.h"
#include "platform/Formulario.h"

#include <QDialog>

class QPushButton;
class TwwDBGrid;

class TfrmAchaRCT : public TFormulario<QDialog> {
    Q_OBJECT
  public:
    explicit TfrmAchaRCT(TdmCadRct* Dm, QWidget* parent = nullptr);
    // Runs modally; how it was closed.
    TEscolhaReceita Escolhe();

    TwwDBGrid* gridReceitas;
    QPushButton *bt_Novo, *bt_desfaz, *btOK;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void Fecha(TEscolhaReceita Como);
    TEscolhaReceita como_ = TEscolhaReceita::Escolhida;
};

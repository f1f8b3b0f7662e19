#pragma once
// "Legendas da Separação de Mercadorias": the text colours and row backgrounds of the goods
// separation's grids, on the picking page ("Default") or the checking page ("Conferencia").

#include "platform/Formulario.h"

#include <QDialog>

class QStackedWidget;
class QToolButton;

class TfrmSepLeg : public TFormulario<QDialog> {
  public:
    explicit TfrmSepLeg(QWidget* parent = nullptr);
    QStackedWidget* nbPrincipal;
    QToolButton* bt_ok;
    // The page of the mode: checking (true) or picking.
    void Mostra(bool Conferencia);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

#pragma once
// "Venda Perdida": why a quote did not become a sale. The reason (required) and a note are
// written straight into the order header (CODVPE, MSGVPE); OK without a reason keeps the dialog
// open, any other way out answers no reason.

#include "platform/Formulario.h"

#include <QDialog>

class QPushButton;
class TDataSource;
class TDBComboBox;
class TDBMemo;

class TfrmVendasPerdidasOrc : public TFormulario<QDialog> {
  public:
    // Cabecalho: the order header's data source.
    explicit TfrmVendasPerdidasOrc(TDataSource* Cabecalho, QWidget* parent = nullptr);

    TDBComboBox* dbMotivo;
    TDBMemo* dbObs;
    QPushButton* btOk;

    // The reasons of the register's list.
    void FormShow();
    // Closes with OK when a reason is chosen; otherwise says so and stays open.
    void btOkClick();
    // Shows the dialog modally; true when it was closed with OK.
    bool Pergunta();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
};

// The lost-sale question of the save: shows the dialog over the header unless one is already
// showing (then the save goes on); true when the save may go on.
bool PerguntaVendaPerdida(TDataSource* Cabecalho, QWidget* Pai = nullptr);

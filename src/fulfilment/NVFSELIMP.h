#pragma once
// "Seleção de Impressora": the printer NVORDER's label prints use, chosen from the installed
// printers by click or by typing its number and Enter; remembered for the user and preselected
// the next time. The system's default printer of other programs is left as it is.

#include "platform/Formulario.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QListWidgetItem;

class TfrmSelecaoImp : public TFormulario<QDialog> {
  public:
    explicit TfrmSelecaoImp(QWidget* parent = nullptr);
    // The installed printers and the one in use (the user's label printer, else the system's
    // default), read when the dialog is created.
    QStringList Impressoras;
    QString Atual;
    QListWidget* cl_Impressoras;
    QLabel* pnRodape;
    // Lists the printers, the one in use selected and checked (else the first).
    void FormActivate();
    // The printer chosen, or blank when there is none.
    QString Escolhida() const;

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;

  private:
    void Marca(QListWidgetItem* item);
};

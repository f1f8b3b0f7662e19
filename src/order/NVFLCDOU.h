#pragma once
// "Pesquisa Médicos": the doctors by the start of the name ("Inicia com") and by a part of it
// ("Contém"); a search without result offers the doctors' registry and then lists the doctor
// registered there. OK (F12, Enter or a double click on the result) takes the doctor shown.

#include "order/NVUDialogosPeriferia.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <vector>

class QLineEdit;
class QPushButton;
class QTableWidget;
class TCustomConnection;

class Tfrmlcdou : public TFormulario<QDialog> {
  public:
    explicit Tfrmlcdou(TCustomConnection* Conexao, QWidget* parent = nullptr);

    QLineEdit *edInicia, *edContem;
    QPushButton *btPesquisar, *btOK;
    QTableWidget* gd;

    // Shows the search modally; true with the doctor chosen.
    bool LocalizaMedico(TMedicoEscolhido& Medico);

    void btPesquisarClick();
    void btOKClick();
    void gdDblClick();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    // The doctor registry after a search without result; true when it saved one (its name in Nome).
    bool CadastraMedico(QString& Nome);
    void MostraResultado();

    TCustomConnection* conexao_;
    std::vector<TMedicoEscolhido> achados_;
};

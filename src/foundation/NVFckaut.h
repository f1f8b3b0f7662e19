#pragma once
// The supervisor prompt: a second person confirms an action with his own name (login name or
// external code) and system password. It grants one numbered permission (Autoriza,
// ConfereAutorizacao: 0 granted, 1 refused, 2 cancelled) or only identifies the person
// (Solicita: 0 confirmed, 2 cancelled). Optionally it also asks for a seller. Every run goes
// through the dialog service.

#include "platform/Query.h"
#include "platform/Formulario.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmAutoriza : public TFormulario<QDialog> {
  public:
    explicit TfrmAutoriza(QWidget* parent = nullptr);
    ~TfrmAutoriza() override;

    QLabel* Label1;
    QLineEdit* edNome;
    QLabel* lbSenha;
    QLineEdit* edSenha;
    QLabel* lbVendedor;
    QLineEdit* edVendedor;
    QPushButton* btnOk;
    QPushButton* btnSai;
    // The typed seller (FILUSU, CODUSU, PERMIS), open after the seller field was left.
    TQuery qrDinVendedor;

    // The confirmed user of the last OK (cleared each time the prompt is shown).
    QString FILUSU, CODUSU, PERMIS;

    int Autoriza(QString& Filial, QString& Codigo, bool Supervisor, int Permissao, QString& Permissoes);
    int ConfereAutorizacao(QString& Filial, QString& Codigo, bool Supervisor, int Permissao);
    int Solicita(QString& Filial, QString& Codigo, bool Supervisor, QString& Permissoes);

    // Shows the seller row above the name and password rows, or hides it and puts them back.
    void MostraVendedor(bool Mostra);

    void FormShow();
    void edNomeExit();
    void edVendedorExit();
    void btnOKClick();
    void btnSaiClick();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

  private:
    bool FormKeyDown(int tecla);
    int Mostra(bool Supervisor);
};

// The process-wide prompt (the first one created).
extern TfrmAutoriza* frmAutoriza;
// The name and seller of the last successful confirmation; the next prompt starts with them.
extern QString UsuarioAutorizado;
extern QString VendedorAutorizado;

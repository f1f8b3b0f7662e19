#pragma once
// "Cadastro de Médicos": registers a doctor (branch, name, registry number and its state).
// Novo (F10) starts an empty doctor, OK (F12) saves it, Desfaz (Esc) drops it; while nothing is
// being entered any key closes the dialog.

#include "platform/Formulario.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TCustomConnection;
class TMapListCombo;

class Tfrmcaddou : public TFormulario<QDialog> {
  public:
    explicit Tfrmcaddou(TCustomConnection* Conexao, QWidget* parent = nullptr);

    TMapListCombo* cbFilial;
    QLineEdit *edNome, *edCRM;
    TMapListCombo* cbUF;
    QPushButton *bt_novo, *bt_desfaz, *bt_ok;

    // Opened to append: showing starts an empty doctor at once.
    void DefineModoNovo(bool Novo) { novo_ = Novo; }
    // Shows the registry modally; the name of the doctor it saved (empty when none).
    QString Cadastra();
    QString NomeGravado() const { return nomeGravado_; }

    void FormShow();
    void bt_novoClick();
    void bt_desfazClick();
    void bt_okClick();
    // The lines of what is missing (each ending in a carriage return) added to Mensagem; true
    // when nothing is missing.
    bool ValidaCampos(QString& Mensagem) const;
    void HabilitaCampos(bool B);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    // The keys of the form and of its fields; true when taken.
    bool Tecla(QKeyEvent* e);

    TCustomConnection* conexao_;
    bool novo_ = false;
    QString nomeGravado_;
};

#pragma once
// "Aviso": the notice box, a read-only rich text over a bar with "&Cancelar" and "O&K". One
// instance for the whole run; callers fill it with Prepara and show it modally.

#include "platform/Formulario.h"

#include <QDialog>

class QPushButton;
class QTextEdit;

class TFrmMensagem : public TFormulario<QDialog> {
    Q_OBJECT
  public:
    explicit TFrmMensagem(QWidget* parent = nullptr);
    ~TFrmMensagem() override;

    QTextEdit* re_Mensagem;
    QPushButton* bt_Cancelar;
    QPushButton* bt_Confirmar;

    // Height, title, whether "&Cancelar" shows, and the text (cleared first when Limpa).
    void Prepara(const QString& Titulo, bool MostraCancelar, int Altura, bool Limpa, const QString& Texto);
    // The caption; "Avisos" when the title is empty.
    void DefineTitulo(const QString& Titulo);
    // "O&K" always shows; "&Cancelar" only when asked.
    void MostraCancelar(bool Mostra);
    // Adds the text, each of its lines a line of the box.
    void AdicionaTexto(const QString& Texto, bool Limpa);
    // Runs the box through the dialog service; the modal result.
    int Mostra();

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void done(int r) override;
};

// The process-wide box, created on first use.
extern TFrmMensagem* FrmMensagem;
TFrmMensagem& Mensagens();

#pragma once
// The key filter of the partner form's numeric edits (documents, postal code, phones, codes):
// of the keys that type text, only the digits and Backspace reach the edit; any other sounds
// the warning beep and is dropped. Keys that type nothing (arrows, Home, function keys, Tab)
// pass untouched.

#include <QObject>

class QKeyEvent;

// Whether the key press reaches a numeric edit (false: beeped and dropped by the filter).
bool TeclaNumericaAceita(const QKeyEvent& Tecla);

class TFiltroDigitos : public QObject {
  public:
    using QObject::QObject;
    // Installs the filter on the object.
    void Instala(QObject* Editor);

  protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
};

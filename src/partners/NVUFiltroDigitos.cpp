/*
 * Judges a key press by the text it types and, as an event filter, consumes a refused one after
 * the beep so that the edit does not see it.
 */
#include "partners/NVUFiltroDigitos.h"
#include "platform/Dialogs.h"

#include <QKeyEvent>

bool TeclaNumericaAceita(const QKeyEvent& Tecla) {
    if (Tecla.key() == Qt::Key_Backspace) return true;
    const QString texto = Tecla.text();
    // a key that types no text (arrows, Home, Delete, function keys) is not judged here
    if (texto.isEmpty() || !texto.at(0).isPrint()) return true;
    // Compared with '0' to '9' because isDigit would also accept the digits of other scripts.
    return texto.size() == 1 && texto.at(0) >= QLatin1Char('0') && texto.at(0) <= QLatin1Char('9');
}

void TFiltroDigitos::Instala(QObject* Editor) {
    if (Editor) Editor->installEventFilter(this);
}

bool TFiltroDigitos::eventFilter(QObject* Objeto, QEvent* Evento) {
    if (Evento->type() == QEvent::KeyPress && !TeclaNumericaAceita(*static_cast<QKeyEvent*>(Evento))) {
        Dialogs().Beep();
        return true;
    }
    return QObject::eventFilter(Objeto, Evento);
}

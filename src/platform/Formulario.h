#pragma once
// The base of NVORDER's forms and dialogs: TFormulario<QDialog>, TFormulario<QWidget> or
// TFormulario<QMainWindow> in place of the Qt class.
//
// A form connects its boxes' signals to itself (a box's editingFinished to its exit handler, a
// combo's activated, a button's clicked), and those handlers use the form's rules, data sources
// and controls. When a form goes, the Qt class under it hides the window and then destroys the
// boxes: the focus leaving a box that was typed into would emit editingFinished, and its handler
// would run on a form whose own members are gone (querying the database, showing a message).
// Before the Qt class does any of that, this base cuts every connection from the form's boxes (and
// its other children: actions, timers, shortcuts) to the form, so that no handler of a form runs
// once the form has started to go.

#include <QObject>
#include <QWidget>

// Cuts the connections from each object under Form to Form itself.
inline void DesligaSinaisDoFormulario(QObject* Form) {
    for (QObject* filho : Form->findChildren<QObject*>())
        QObject::disconnect(filho, nullptr, Form, nullptr);
}

template <class TBase> class TFormulario : public TBase {
  public:
    using TBase::TBase;
    ~TFormulario() override { DesligaSinaisDoFormulario(this); }
};

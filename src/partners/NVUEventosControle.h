#pragma once
// Small event watchers for controls of the forms: an action when a control loses the focus
// (the "exit" of an editor), and a key handler that runs before the control's own.

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <functional>

class TAoSair : public QObject {
  public:
    TAoSair(QObject* Dono, std::function<void()> Acao, std::function<void()> AoEntrar = {})
        : QObject(Dono), acao_(std::move(Acao)), aoEntrar_(std::move(AoEntrar)) {}
    // Watches the control with a new filter owned by Dono; AoEntrar, when given, runs as the control
    // gets the focus.
    static void Instala(QObject* Dono, QObject* Controle, std::function<void()> Acao,
                        std::function<void()> AoEntrar = {}) {
        Controle->installEventFilter(new TAoSair(Dono, std::move(Acao), std::move(AoEntrar)));
    }
    // Stops Dono's watchers: called first thing in Dono's destructor, as a control that loses the
    // focus while the form goes must not run an action of a form that is no longer whole.
    static void Desliga(QObject* Dono) {
        const QObjectList filhos = Dono->children(); // a copy: each delete takes its child out of the list
        for (QObject* c : filhos)
            if (dynamic_cast<TAoSair*>(c)) delete c;
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusOut && acao_) acao_();
        if (e->type() == QEvent::FocusIn && aoEntrar_) aoEntrar_();
        return QObject::eventFilter(o, e);
    }

  private:
    std::function<void()> acao_, aoEntrar_;
};

// The key presses of a control go first to Tecla; true consumes the key.
class TAoTeclar : public QObject {
  public:
    TAoTeclar(QObject* Dono, std::function<bool(QKeyEvent*)> Tecla)
        : QObject(Dono), tecla_(std::move(Tecla)) {}
    static void Instala(QObject* Dono, QObject* Controle, std::function<bool(QKeyEvent*)> Tecla) {
        Controle->installEventFilter(new TAoTeclar(Dono, std::move(Tecla)));
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && tecla_(static_cast<QKeyEvent*>(e))) return true;
        return QObject::eventFilter(o, e);
    }

  private:
    std::function<bool(QKeyEvent*)> tecla_;
};

#pragma once
// Small event watchers for controls of the forms: an action when a control loses the focus
// (the "exit" of an editor), and a key handler that runs before the control's own.

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <functional>

class TAoSair : public QObject {
  public:
    TAoSair(QObject* Dono, std::function<void()> Acao) : QObject(Dono), acao_(std::move(Acao)) {}
    // Watches the control with a new filter owned by Dono.
    static void Instala(QObject* Dono, QObject* Controle, std::function<void()> Acao) {
        Controle->installEventFilter(new TAoSair(Dono, std::move(Acao)));
    }

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) acao_();
        return QObject::eventFilter(o, e);
    }

  private:
    std::function<void()> acao_;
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

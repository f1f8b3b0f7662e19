/*
 * Drives the running interface from text, by looking controls up under their object names and
 * calling them or sending them key events. PassosTela cuts a script into steps, and
 * ExecutaPassoTela runs one against the window that JanelaDaFrente finds at that moment, so a step
 * that follows the opening of a screen acts on the new screen. Nothing is kept between steps but
 * the state of the widgets, above all the focus, which makes their order matter.
 */
#include "shell/NVUPassosTela.h"
#include "platform/DBGrid.h"
#include "shell/NVFPRINC.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>

QStringList PassosTela(const QString& Texto) {
    QStringList passos;
    // The separator has no escape, so a value cannot hold a semicolon. Blank pieces are dropped:
    // "tela:a ;; foco:b;" gives the two steps "tela:a" and "foco:b".
    for (const QString& p : Texto.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty()) passos << p.trimmed();
    return passos;
}

QWidget* JanelaDaFrente(TfrmMenu& Menu) {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QMdiArea* area = Menu.AreaMDI()) {
        QMdiSubWindow* s = area->activeSubWindow();
        // No subwindow is active while a widget outside the area holds the active window, even
        // with screens open; the last one in the list then stands in.
        if (!s && !area->subWindowList().isEmpty()) s = area->subWindowList().last();
        if (s && s->widget()) return s->widget();
    }
    return &Menu;
}

bool ExecutaPassoTela(TfrmMenu& Menu, const QString& Passo) {
    // Only the first colon and the first equals sign divide a step: "texto:EditX=a=b:c" gives nome
    // "EditX" and valor "a=b:c".
    const qsizetype dois = Passo.indexOf(QLatin1Char(':'));
    if (dois < 0) return false;
    const QString tipo = Passo.left(dois).trimmed();
    const QString argumento = Passo.mid(dois + 1).trimmed();
    const qsizetype igual = argumento.indexOf(QLatin1Char('='));
    const QString nome = igual < 0 ? argumento : argumento.left(igual);
    const QString valor = igual < 0 ? QString() : argumento.mid(igual + 1);
    QWidget* frente = JanelaDaFrente(Menu);
    if (tipo == QLatin1String("tela")) {
        Menu.AbreTela(argumento);
        return true;
    }
    if (tipo == QLatin1String("acao")) return Menu.ExecutaComponente(argumento);
    if (tipo == QLatin1String("botao")) {
        auto* b = frente->findChild<QAbstractButton*>(nome);
        // The second search reaches the main window's own buttons while a screen is in front.
        if (!b && frente != &Menu) b = Menu.findChild<QAbstractButton*>(nome);
        if (!b) return false;
        b->click();
        return true;
    }
    if (tipo == QLatin1String("texto")) {
        auto* e = frente->findChild<QLineEdit*>(nome);
        if (!e) return false;
        e->setFocus();
        e->setText(valor);
        return true;
    }
    if (tipo == QLatin1String("busca")) {
        // the search icon at the end of a box, as a click on it
        auto* e = frente->findChild<QLineEdit*>(nome);
        if (!e || e->actions().isEmpty()) return false;
        e->actions().first()->trigger();
        return true;
    }
    if (tipo == QLatin1String("foco")) {
        // a click into the control of that name: it takes the focus
        auto* w = frente->findChild<QWidget*>(nome);
        if (!w) return false;
        w->setFocus(Qt::MouseFocusReason);
        return true;
    }
    if (tipo == QLatin1String("celula")) {
        // a click on the cell of that column in the grid's current line
        auto* g = frente->findChild<TwwDBGrid*>(nome);
        const int coluna = g ? g->ColumnIndex(valor) : -1;
        if (coluna < 0) return false;
        // Without a current line row() is -1, which becomes row 0; in an empty grid that index is
        // invalid and the step fails below.
        const QModelIndex i = g->model()->index(std::max(0, g->currentIndex().row()), coluna);
        if (!i.isValid()) return false;
        g->setFocus(Qt::MouseFocusReason);
        g->setCurrentIndex(i);
        g->edit(i);
        return true;
    }
    if (tipo == QLatin1String("pagina")) {
        auto* t = frente->findChild<QTabWidget*>(nome);
        if (!t) return false;
        // Text that is no number becomes 0 and shows the first page.
        t->setCurrentIndex(valor.toInt());
        return true;
    }
    // the control with the focus in the window in front, also while that window is not active
    auto alvoDasTeclas = [&] {
        // an open list takes the keys, as it does from the keyboard
        if (QWidget* lista = QApplication::activePopupWidget())
            return QPointer<QWidget>(lista->focusWidget() ? lista->focusWidget() : lista);
        // The application's focus counts only inside the window in front; otherwise the widget
        // that window remembers as focused is used, then the window itself.
        QPointer<QWidget> alvo = QApplication::focusWidget();
        if (!alvo || (frente != alvo && !frente->isAncestorOf(alvo))) alvo = frente->focusWidget();
        if (!alvo) alvo = frente;
        return alvo;
    };
    auto tecla = [&](Qt::Key Key, Qt::KeyboardModifiers Mods, const QString& Texto) {
        // The press may destroy its target, for instance by closing a dialog, so the pointer is
        // guarded and tested again before the release.
        QPointer<QWidget> alvo = alvoDasTeclas();
        QKeyEvent aperta(QEvent::KeyPress, Key, Mods, Texto);
        QKeyEvent solta(QEvent::KeyRelease, Key, Mods, Texto);
        QApplication::sendEvent(alvo, &aperta);
        if (alvo) QApplication::sendEvent(alvo, &solta);
    };
    if (tipo == QLatin1String("tecla")) {
        const QKeySequence s(argumento);
        if (s.isEmpty()) return false;
        // Only the first combination of a sequence is sent.
        const QKeyCombination k = s[0];
        tecla(k.key(), k.keyboardModifiers(), QString());
        return true;
    }
    if (tipo == QLatin1String("digita")) {
        // characters typed one by one where the focus is (it may move between them)
        for (const QChar c : argumento)
            tecla(Qt::Key(c.toUpper().unicode()), Qt::NoModifier, QString(c));
        return true;
    }
    return false;
}

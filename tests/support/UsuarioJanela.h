#pragma once
// What a user does in the order window (offscreen), for its tests and its benchmark: keys where
// the focus is, clicks on its controls and grid cells, and the session of the seller at the
// demo store's branch with every right.

#include "order/nvforderjanela.h"
#include "platform/DBGrid.h"
#include "shell/NVUSessao.h"

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QTest>
#include <QWindow>

// The seller's session at branch 001 of the demo store, logged in, with every right.
inline void DefineSessaoVendedor(TSessao& s) {
    s.ApelidoUsuario = QStringLiteral("VENDEDOR");
    s.FilialAtual = QStringLiteral("001");
    s.FilialPreco = QStringLiteral("001");
    s.CodigoPreco = QStringLiteral("1");
    s.PosicaoPainel = QStringLiteral("I");
    s.OperacoesDisp = QStringLiteral("O,S,P");
    s.EmiteDAVNaoFiscal = true;
    s.Permissoes.fill(true);
    s.FilialClienteConsumidor = QStringLiteral("001");    // the demo's consumer-sale customer, as the
    s.CodigoClienteConsumidor = QStringLiteral("     1"); // login reads it from the configuration
}

// Characters typed where the focus is (else into Janela), one at a time: the focus may move
// between them. Accented letters go as a Brazilian keyboard sends them: the letter's key and text.
inline void EscreveNoFoco(const QString& Texto, QWidget* Janela) {
    for (const QChar c : Texto) {
        QWidget* w = QApplication::focusWidget();
        QWidget* alvo = w ? w : Janela;
        if (c.unicode() < 0x80)
            QTest::keyClicks(alvo, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, alvo, Qt::Key(c.toUpper().unicode()), QString(c),
                                Qt::NoModifier);
    }
}

// A key pressed where the focus is (else on Janela).
inline void TeclaNoFoco(QWidget* Janela, Qt::Key Key, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    QTest::keyClick(w ? w : Janela, Key, Mods);
}

// A dialog the program opened, shown and made active as the user sees it before typing into it:
// its events processed until it is the active window. QTest::qWaitForWindowActive naps 10 ms
// whenever one pass of events has not made it active, which a user does not wait and
// a timed step would count as the program's.
inline bool AtivaJanela(QWidget* Janela) {
    Janela->show();
    Janela->activateWindow();
    QWindow* w = Janela->window()->windowHandle();
    QDeadlineTimer prazo(5000);
    while (!w || !w->isActive()) {
        if (prazo.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        w = Janela->window()->windowHandle();
    }
    return true;
}

// A click into a control of the window (a box takes the focus; a click on a list would open it,
// the focus is what counts). False when the window has no such control.
inline bool ClicaControle(TJanelaPedido* Janela, const QString& Controle) {
    auto* w = Janela ? Janela->Controle<QWidget>(Controle) : nullptr;
    if (!w) return false;
    if (qobject_cast<QComboBox*>(w))
        w->setFocus(Qt::MouseFocusReason);
    else
        QTest::mouseClick(w, Qt::LeftButton);
    return true;
}

// A click on the cell of a grid's line and field. False when the grid has no such cell.
inline bool ClicaCelulaGrade(TJanelaPedido* Janela, const QString& Grade, int Linha, const QString& Campo) {
    TwwDBGrid* g = Janela ? Janela->Grade(Grade) : nullptr;
    if (!g) return false;
    const int c = g->ColumnIndex(Campo);
    const QModelIndex i = c >= 0 ? g->model()->index(Linha, c) : QModelIndex();
    if (!i.isValid()) return false;
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(i).center());
    QCoreApplication::processEvents();
    return true;
}

#pragma once
// Texts a screen shows only in part: labels, check boxes, buttons, group titles, the current text
// of combos and the window title, each compared with the room its widget was given. Lists them
// as "name: text", so a test names what a user could not read.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QStyleOptionComboBox>
#include <QWidget>

inline QStringList TextosCortados(QWidget* tela) {
    QStringList cortados;
    auto anota = [&](const QWidget* w, const QString& texto) {
        const QString nome =
            w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        cortados << nome + QStringLiteral(": ") + texto;
    };
    auto semAtalho = [](QString t) { return t.remove(QLatin1Char('&')); };
    // room for the window's icon and its title-bar buttons
    const int botoesTitulo = 110;
    if (tela->isWindow() && !tela->windowTitle().isEmpty() &&
        tela->fontMetrics().horizontalAdvance(tela->windowTitle()) + botoesTitulo > tela->width())
        anota(tela, tela->windowTitle());
    for (QWidget* w : tela->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(tela) || w->width() <= 0) continue;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty()) continue;
            const bool cabe =
                l->wordWrap() ? l->heightForWidth(l->width()) <= l->height()
                              : l->sizeHint().width() <= l->width() && l->sizeHint().height() <= l->height();
            if (!cabe) anota(l, l->text());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            auto* b = static_cast<QAbstractButton*>(w);
            if (!b->text().isEmpty() && b->sizeHint().width() > b->width()) anota(b, b->text());
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            const int texto = b->fontMetrics().horizontalAdvance(semAtalho(b->text()));
            const int icone = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            if (!b->text().isEmpty() && texto + icone + 4 > b->contentsRect().width()) anota(b, b->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            // its title, and the room its contents need
            const QSize minimo = g->minimumSizeHint();
            if ((!g->title().isEmpty() &&
                 g->fontMetrics().horizontalAdvance(semAtalho(g->title())) + 16 > g->width()) ||
                minimo.width() > g->width() || minimo.height() > g->height())
                anota(g, g->title());
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            if (c->currentText().isEmpty()) continue;
            QStyleOptionComboBox opcao;
            opcao.initFrom(c);
            opcao.editable = c->isEditable();
            const QRect campo =
                c->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, c);
            if (c->fontMetrics().horizontalAdvance(c->currentText()) + 4 > campo.width())
                anota(c, c->currentText());
        }
    }
    return cortados;
}

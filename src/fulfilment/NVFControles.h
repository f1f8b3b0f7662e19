#pragma once
// Small helpers the fulfilment screens build their controls with: a control named as the
// screen's code calls it, a line edit of a given length, optionally limited to a pattern
// and typed in upper case, the buttons of a side tool bar, the picture of a "T"/"F" cell and a
// filter group's check box that enables its controls.

#include "lookups/NVFLookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionButton>
#include <vector>
#include <QRegularExpressionValidator>
#include <QString>
#include <QToolButton>

template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

inline QLineEdit* Edicao(const char* nome, int tamanho, const char* padrao = nullptr,
                         bool maiusculas = false) {
    auto* e = Nomeado(new QLineEdit, nome);
    e->setMaxLength(tamanho);
    if (padrao)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QLatin1String(padrao)), e));
    if (maiusculas)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) e->setText(t.toUpper());
        });
    return e;
}

// A tool button showing its text, with its hint.
inline QToolButton* BotaoTexto(const char* nome, const QString& texto, const QString& dica) {
    auto* b = Nomeado(new QToolButton, nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// A button of a side tool bar: its text, its hint, as wide as the bar.
inline QToolButton* BotaoLateral(const char* nome, const QString& texto, const QString& dica) {
    auto* b = BotaoTexto(nome, texto, dica);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

// The picture of a "T"/"F" cell: a check box ticked or not.
inline QIcon CaixaMarcacao(bool Marcada) {
    static QIcon icones[2];
    QIcon& i = icones[Marcada ? 1 : 0];
    if (i.isNull()) {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter pt(&p);
        QStyleOptionButton o;
        o.rect = QRect(0, 0, 16, 16);
        o.state = QStyle::State_Enabled | (Marcada ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &o, &pt);
        i = QIcon(p);
    }
    return i;
}

// A filter group's check box enables its controls (window colour) while ticked and disables them
// (button-face colour) when not.
inline void LigaCaixaFiltro(QCheckBox* Caixa, const std::vector<QWidget*>& Controles) {
    const auto aplica = [Caixa, Controles] {
        for (QWidget* w : Controles)
            PintaHabilitado(w, Caixa->isChecked() && Caixa->isEnabled());
    };
    aplica();
    QObject::connect(Caixa, &QCheckBox::toggled, Caixa, aplica);
}

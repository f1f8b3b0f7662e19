#pragma once
// Small helpers the fulfilment screens build their controls with: a control named as the
// screen's code calls it, and a line edit of a given length, optionally limited to a pattern
// and typed in upper case.

#include <QLineEdit>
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

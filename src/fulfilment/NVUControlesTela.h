#pragma once
// Small helpers the fulfilment screens build their controls with.

#include <QString>
#include <QToolButton>

// The control named as the screen's code and tests know it.
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// A tool button showing its text, with its hint.
inline QToolButton* BotaoTexto(const char* nome, const QString& texto, const QString& dica) {
    auto* b = Nomeado(new QToolButton, nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

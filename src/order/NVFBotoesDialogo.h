#pragma once
// The foot of the order's small windows: "&Cancelar" (rejects) and an OK button that runs the
// window's own confirmation, right-aligned, neither taking Enter as default.

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>
#include <functional>

struct TBotoesDialogo {
    QPushButton* Cancelar = nullptr;
    QPushButton* OK = nullptr;
};

inline TBotoesDialogo CriaBotoesDialogo(QDialog* Janela, QBoxLayout* Layout, const QString& DicaCancelar,
                                        const QString& TextoOK, const QString& DicaOK,
                                        std::function<void()> Confirma) {
    TBotoesDialogo b;
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    b.Cancelar = new QPushButton(QStringLiteral("&Cancelar"), Janela);
    b.Cancelar->setObjectName(QStringLiteral("btnCancelar"));
    b.Cancelar->setToolTip(DicaCancelar);
    b.OK = new QPushButton(TextoOK, Janela);
    b.OK->setObjectName(QStringLiteral("btnOK"));
    b.OK->setToolTip(DicaOK);
    b.OK->setAutoDefault(false);
    b.Cancelar->setAutoDefault(false);
    botoes->addWidget(b.Cancelar);
    botoes->addWidget(b.OK);
    Layout->addLayout(botoes);
    QObject::connect(b.Cancelar, &QPushButton::clicked, Janela, &QDialog::reject);
    QObject::connect(b.OK, &QPushButton::clicked, Janela, std::move(Confirma));
    return b;
}

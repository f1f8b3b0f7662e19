/*
 * Code written against IAutorizacaoTela drives these maps and sets, keyed by control name, and a
 * test sets them up beforehand or reads them afterwards. Names are not checked: an unknown or
 * misspelt one is accepted and reads as a control in its starting state.
 */
#pragma once
// The authorisation screen's controls in memory, for the rules of the screen without its window.

#include "order/NVUAutorizacao.h"

#include <QHash>
#include <QSet>
#include <QStringList>

// The screen's controls in memory: every control starts visible, enabled, empty and unticked.
struct TTelaAutorizacaoMemoria : IAutorizacaoTela {
    QHash<QString, QString> textos;
    // The first two sets hold exceptions, so an absent name means visible or enabled; marcados is
    // the reverse, where presence means ticked.
    QSet<QString> ocultos, desabilitados, marcados;
    QHash<QString, QStringList> itens;
    QString foco;
    // fechada is -1 until Fecha stores a result, which lets a test tell an open screen from one
    // closed with 0.
    int largura = 0, altura = 0, fechada = -1;

    QString Texto(const QString& c) const override { return textos.value(c); }
    void DefineTexto(const QString& c, const QString& t) override { textos[c] = t; }
    bool Visivel(const QString& c) const override { return !ocultos.contains(c); }
    void Mostra(const QString& c, bool s) override {
        if (s)
            ocultos.remove(c);
        else
            ocultos.insert(c);
    }
    bool Habilitado(const QString& c) const override { return !desabilitados.contains(c); }
    void Habilita(const QString& c, bool s) override {
        if (s)
            desabilitados.remove(c);
        else
            desabilitados.insert(c);
    }
    bool Marcado(const QString& c) const override { return marcados.contains(c); }
    void Marca(const QString& c, bool s) override {
        if (s)
            marcados.insert(c);
        else
            marcados.remove(c);
    }
    void Foca(const QString& c) override { foco = c; }
    void DefineItens(const QString& c, const QStringList& i) override { itens[c] = i; }
    void DefineTamanho(int l, int a) override {
        largura = l;
        altura = a;
    }
    void Fecha(int r) override { fechada = r; }
};

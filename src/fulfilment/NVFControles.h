#pragma once
// Small helpers the fulfilment screens build their controls with: a control named as the
// screen's code calls it, a line edit of a given length, optionally limited to a pattern
// and typed in upper case, the buttons of a side tool bar, the picture of a "T"/"F" cell and a
// filter group's check box that enables its controls.

#include "fulfilment/NVUEntregaFutura.h"
#include "lookups/NVFLookup.h"
#include "platform/DBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QMenu>
#include <QVBoxLayout>
#include <functional>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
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

// The filter column of a list screen: a box "Filtros" holding one group per filter (Grupos),
// with the screen's buttons added below it (Coluna).
struct TPainelFiltros {
    QWidget* Painel;
    QVBoxLayout* Coluna;
    QVBoxLayout* Grupos;
};
inline TPainelFiltros CriaPainelFiltros(int Largura) {
    TPainelFiltros p;
    p.Painel = Nomeado(new QWidget, "pnFiltros");
    p.Coluna = new QVBoxLayout(p.Painel);
    p.Coluna->setContentsMargins(0, 0, 0, 0);
    p.Coluna->setSpacing(3);
    auto* caixa = new QGroupBox(QStringLiteral("Filtros"));
    p.Grupos = new QVBoxLayout(caixa);
    p.Grupos->setSpacing(3);
    p.Coluna->addWidget(caixa, 1);
    p.Painel->setFixedWidth(Largura);
    return p;
}
// One titled group of the filter column.
inline QGridLayout* GrupoFiltro(const TPainelFiltros& Painel, const QString& Titulo) {
    auto* g = new QGroupBox(Titulo);
    auto* l = new QGridLayout(g);
    l->setContentsMargins(4, 2, 4, 2);
    l->setVerticalSpacing(2);
    Painel.Grupos->addWidget(g);
    return l;
}
// The filters as a mode shows them: their boxes enabled, and their controls only with the box
// ticked, while the list is not being edited.
inline void HabilitaFiltros(const std::vector<std::pair<QCheckBox*, std::vector<QWidget*>>>& Grupos,
                            bool Edicao) {
    for (const auto& [caixa, controles] : Grupos) {
        caixa->setEnabled(!Edicao);
        for (QWidget* w : controles)
            PintaHabilitado(w, !Edicao && caixa->isChecked());
    }
}

// The side bar of a list with a "Replicar" tick column: mark every row, unmark, invert, and the
// replicate button whose menu copies the current cell to every row or to the ticked ones.
struct TBarraReplicar {
    QWidget* Barra;
    QVBoxLayout* Botoes;
    QToolButton *MarcaTodos, *DesmarcaTodos, *InvSelecao, *Replicar;
    QMenu* Menu;
    QAction *Todos, *Marcados;
};
inline TBarraReplicar CriaBarraReplicar(QWidget* Dono, const std::function<void(TMarcacao)>& Marca,
                                        const std::function<void(bool Todos)>& Replica) {
    TBarraReplicar b;
    b.Barra = Nomeado(new QWidget, "pnBotoes");
    b.Botoes = new QVBoxLayout(b.Barra);
    b.Botoes->setContentsMargins(0, 0, 0, 0);
    b.MarcaTodos =
        BotaoLateral("bt_MarcaTodos", QStringLiteral("Marca Todos"), QStringLiteral("Marca Todos"));
    b.DesmarcaTodos =
        BotaoLateral("bt_DesmarcaTodos", QStringLiteral("Desmarca Todos"), QStringLiteral("Desmarca Todos"));
    b.InvSelecao =
        BotaoLateral("bt_InvSelecao", QStringLiteral("Inverte Seleção"), QStringLiteral("Inverte a seleção"));
    b.Replicar = BotaoLateral("bt_Replicar", QStringLiteral("Replicar"), QStringLiteral("Replicar valores"));
    b.Menu = Nomeado(new QMenu(Dono), "pm_Replicar");
    b.Todos = b.Menu->addAction(QStringLiteral("Replicar para todos"));
    b.Todos->setObjectName(QStringLiteral("mi_ReplicarSitTodos"));
    b.Marcados = b.Menu->addAction(QStringLiteral("Replicar para marcados"));
    b.Marcados->setObjectName(QStringLiteral("mi_ReplicarSitmarcados"));
    b.Replicar->setMenu(b.Menu);
    b.Replicar->setPopupMode(QToolButton::InstantPopup);
    QObject::connect(b.MarcaTodos, &QToolButton::clicked, Dono, [Marca] { Marca(TMarcacao::Marca); });
    QObject::connect(b.DesmarcaTodos, &QToolButton::clicked, Dono, [Marca] { Marca(TMarcacao::Desmarca); });
    QObject::connect(b.InvSelecao, &QToolButton::clicked, Dono, [Marca] { Marca(TMarcacao::Inverte); });
    QObject::connect(b.Todos, &QAction::triggered, Dono, [Replica] { Replica(true); });
    QObject::connect(b.Marcados, &QAction::triggered, Dono, [Replica] { Replica(false); });
    for (QToolButton* t : {b.MarcaTodos, b.DesmarcaTodos, b.InvSelecao, b.Replicar})
        b.Botoes->addWidget(t);
    b.Barra->setFixedWidth(120);
    return b;
}
// The replicate menu names the column it copies (its title without the "~" breaks).
inline void LegendaReplicar(const TBarraReplicar& Barra, QString Titulo) {
    Titulo.remove(QLatin1Char('~'));
    Barra.Todos->setText(QStringLiteral("Replicar '") + Titulo + QStringLiteral("' para todos"));
    Barra.Marcados->setText(QStringLiteral("Replicar '") + Titulo + QStringLiteral("' para marcados"));
}

// The keys and clicks of a list screen with a filter column: a click or the space bar on a
// "T"/"F" cell toggles it; F12 saves, F4 searches, Esc cancels the edit mode or closes the screen
// in filter mode, Tab on the order combo goes back to the first filter, and Enter moves to the next
// control outside the grid. In the grid they wait while a cell is being edited.
struct TTeclasLista {
    QWidget* Tela;
    TwwDBGrid* Grade;
    QPushButton *Pesquisar, *Cancelar, *Confirmar;
    QWidget *Ordenacao, *PrimeiroFiltro;
    std::function<bool(const QString& Campo)> CaixaDeMarcar;
    std::function<void(const QString& Campo)> Alterna;
    std::function<void()> Pesquisa, Confirma, Cancela, Proximo;
};
// True when the event was taken.
inline bool TrataEventoLista(const TTeclasLista& t, QObject* o, QEvent* e) {
    TwwDBGrid* g = t.Grade;
    const auto campoDe = [g](const QModelIndex& i) {
        return i.isValid() && i.column() < g->ColumnCount() ? g->Column(i.column()).FieldName : QString();
    };
    if (o == g->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QModelIndex i = g->indexAt(m->position().toPoint());
        if (m->button() == Qt::LeftButton && t.CaixaDeMarcar(campoDe(i))) {
            g->FinishEditing();
            g->setCurrentIndex(i);
            t.Alterna(campoDe(i));
            return true;
        }
    }
    if (e->type() != QEvent::KeyPress || QApplication::activeModalWidget()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    const bool naGrade = o == g || g->isAncestorOf(qobject_cast<QWidget*>(o));
    if (naGrade && g->Editing()) return false;
    switch (k->key()) {
    case Qt::Key_F12:
        if (t.Confirmar->isEnabled()) t.Confirma();
        return true;
    case Qt::Key_F4:
        if (t.Pesquisar->isEnabled()) t.Pesquisa();
        return true;
    case Qt::Key_Space:
        if (o == g && t.CaixaDeMarcar(campoDe(g->currentIndex()))) {
            t.Alterna(campoDe(g->currentIndex()));
            return true;
        }
        return false;
    case Qt::Key_Escape:
        if (t.Cancelar->isEnabled())
            t.Cancela();
        else
            t.Tela->close();
        return true;
    case Qt::Key_Tab:
        if (o != t.Ordenacao) return false;
        t.PrimeiroFiltro->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (naGrade || qobject_cast<QAbstractButton*>(o)) return false;
        t.Proximo();
        return true;
    default:
        return false;
    }
}

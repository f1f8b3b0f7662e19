/*
 * Disables the controls inside a container and on unlocking enables them again, except those that
 * were disabled beforehand. Each locked container takes one of 15 shared slots, found by its
 * objectName, which keeps the list of such exceptions from the lock until the unlock.
 * TravaContainer picks the slot and stores its index in atual, which percorre reads while walking
 * the child widgets recursively.
 */
#include "foundation/TravaContainer.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QStackedWidget>
#include <QWidget>

namespace {

struct Slot {
    QString nome;
    QString desabilitados; // names already disabled when locked, each padded to 30
};
Slot slots_[15];
int atual = -1;

// The fixed width keeps a short name from matching the end of a longer one: "Nome" needs blanks
// before it, so it is not found in "edNome".
QString padded(const QString& n) {
    return n.rightJustified(30, QLatin1Char(' '));
}

// Controls locked themselves although they hold child widgets.
bool travaNoLugar(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

bool temFilhos(const QWidget* w) {
    return !w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty();
}

bool ehPagina(const QWidget* w) {
    return qobject_cast<const QStackedWidget*>(w->parentWidget()) != nullptr;
}

void percorre(QWidget* container, bool destrava) {
    Slot& s = slots_[atual];
    for (QWidget* c : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Unnamed widgets are skipped with all they hold, but pages of a stacked widget are still
        // entered.
        if (c->objectName().trimmed().isEmpty() && !ehPagina(c)) continue;
        bool contem = temFilhos(c);
        if (!contem || travaNoLugar(c)) {
            if (!destrava) {
                if (!c->testAttribute(Qt::WA_Disabled))
                    c->setEnabled(false);
                else
                    s.desabilitados += padded(c->objectName());
            } else if (!s.desabilitados.contains(padded(c->objectName())))
                c->setEnabled(true);
        }
        if (contem && !travaNoLugar(c)) percorre(c, destrava);
    }
}

QWidget* formDe(QWidget* w) {
    return w->window();
}

} // namespace

void TravaContainer(QWidget* container, bool destrava) {
    const QString nome = container->objectName();
    int achado = -1;
    for (int i = 0; i < 15; ++i)
        if (!slots_[i].nome.isEmpty() && slots_[i].nome == nome) achado = i;
    // A second lock would record the controls locked by the first as disabled beforehand, and
    // unlocking would then leave them disabled.
    if (!destrava && achado >= 0) return;
    if (destrava && achado < 0) return;
    int slot = achado;
    if (slot < 0) {
        for (int pass = 0; pass < 2 && slot < 0; ++pass) {
            for (int i = 0; i < 15; ++i)
                if (slots_[i].nome.isEmpty()) {
                    slot = i;
                    break;
                }
            if (slot >= 0) break;
            // no free slot: drop the slots whose containers are not on this container's form
            QWidget* form = formDe(container);
            for (Slot& s : slots_)
                if (!form->findChild<QWidget*>(s.nome)) s = Slot{};
        }
        if (slot < 0) return; // every slot holds a container that still exists: nothing is locked
    }
    atual = slot;
    slots_[slot].nome = nome;
    if (destrava)
        container->setEnabled(true);
    else
        slots_[slot].desabilitados.clear();
    percorre(container, destrava);
    // Frees the slot, so the container can be locked again.
    if (destrava) slots_[slot] = Slot{};
}

/*
 * Applies a user's permission flags to Qt actions: menu items are enabled or disabled and toolbar
 * buttons shown or hidden, by the number in their "Tag" property.
 */
#include "foundation/NVUFNGERUsuario.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

// An action without the property reads as 0, which no permission uses.
static int tagOf(const QAction* a) {
    return a->property("Tag").toInt();
}

int AplicaPermissoesMenu(QMenu* menu, const TPermissoes& flags) {
    const TPermissoes copia = flags;
    for (QAction* a : menu->actions()) {
        int tag = tagOf(a);
        if (tag > 0 && tag <= int(copia.size()))
            a->setEnabled(copia[tag - 1]);
        else if (a->menu())
            AplicaPermissoesMenu(a->menu(), copia);
    }
    return 0;
}

void AplicaPermissoesBarra(QToolBar* barra, const TPermissoes& flags) {
    const TPermissoes copia = flags;
    for (QAction* a : barra->actions()) {
        int tag = tagOf(a);
        if (tag > 0 && tag <= int(copia.size())) a->setVisible(copia[tag - 1]);
    }
}

/*
 * Creates a tree node under a parent or at top level, then hands it to OnCreateNode.
 */
#include "foundation/uTreeViewNorvel.h"

TfcTreeNodeNORVEL* TfcTreeViewNORVEL::CriaNo(QTreeWidgetItem* pai, const QString& texto) {
    auto* no = pai ? new TfcTreeNodeNORVEL(pai, QStringList{texto})
                   : new TfcTreeNodeNORVEL(this, QStringList{texto});
    if (OnCreateNode) OnCreateNode(this, no, QVariant(), 0);
    return no;
}

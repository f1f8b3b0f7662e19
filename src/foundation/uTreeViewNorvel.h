#pragma once
// The program's tree view: nodes of its own class, and a list of node texts kept with the form.

#include <QStringList>
#include <QTreeWidget>
#include <QVariant>
#include <functional>

class TfcTreeNodeNORVEL : public QTreeWidgetItem {
  public:
    using QTreeWidgetItem::QTreeWidgetItem;
    QVariant Dados; // what the screen keeps on the node
};

class TfcTreeViewNORVEL : public QTreeWidget {
  public:
    using QTreeWidget::QTreeWidget;
    QStringList ListNodes;
    void SetListNodes(const QStringList& l) { ListNodes = l; }
    // Fired after a node is created (tree, node, an empty value, 0).
    std::function<void(TfcTreeViewNORVEL*, TfcTreeNodeNORVEL*, const QVariant&, int)> OnCreateNode;
    TfcTreeNodeNORVEL* CriaNo(QTreeWidgetItem* pai, const QString& texto);
};

// Marker of the non-standard SQL a form's queries use; it does nothing at run time.
class TANSI : public QObject {
  public:
    using QObject::QObject;
    bool ConnectBy = false;
    bool RowNum = false;
    bool UpdateFrom = false;
    bool Echo = false;
};

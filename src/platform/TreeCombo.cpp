/*
 * Fits a tree into a combo box, which can only show a row of one parent, by moving the box's root
 * index: to the parent of the chosen node while the list is closed, to the top of the model while
 * the popup is open. atual_ is the persistent record of the choice, and SelectNode turns it into
 * the root and row shown. A click in the tree sets atual_ and closes the popup; hidePopup then
 * goes through SelectNode, which emits NodeSelected.
 */
#include "platform/TreeCombo.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QTreeView>
#include <functional>

namespace {
constexpr int kChave = Qt::UserRole + 1;
}

TfcTreeCombo::TfcTreeCombo(QWidget* parent) : QComboBox(parent) {
    model_ = new QStandardItemModel(this);
    tree_ = new QTreeView;
    tree_->setHeaderHidden(true);
    tree_->setItemsExpandable(true);
    tree_->setRootIsDecorated(true);
    setModel(model_);
    setView(tree_);
    // Mouse events of an item view arrive at its viewport, so the filter is installed there and
    // not on tree_ itself.
    tree_->viewport()->installEventFilter(this);
    setCurrentIndex(-1);
}

QStandardItem* TfcTreeCombo::AddNode(QStandardItem* Pai, const QString& Texto, const QIcon& Imagem,
                                     const QString& Chave) {
    auto* no = new QStandardItem(Imagem, Texto);
    no->setData(Chave, kChave);
    no->setEditable(false);
    (Pai ? Pai : model_->invisibleRootItem())->appendRow(no);
    return no;
}

// atual_ and the root are reset before the model is emptied, so neither refers to a removed node.
// NodeSelected is not emitted here.
void TfcTreeCombo::ClearNodes() {
    atual_ = QPersistentModelIndex();
    setRootModelIndex(QModelIndex());
    model_->clear();
    setCurrentIndex(-1);
}

int TfcTreeCombo::NodeCount() const {
    int n = 0;
    std::function<void(const QModelIndex&)> conta = [&](const QModelIndex& pai) {
        for (int i = 0; i < model_->rowCount(pai); ++i) {
            ++n;
            conta(model_->index(i, 0, pai));
        }
    };
    conta(QModelIndex());
    return n;
}

QString TfcTreeCombo::SelectedKey() const {
    return atual_.isValid() ? atual_.data(kChave).toString() : QString();
}

QString TfcTreeCombo::SelectedText() const {
    return atual_.isValid() ? atual_.data(Qt::DisplayRole).toString() : QString();
}

// Searches depth first, a node before its children: with duplicate keys the first one from the top
// of the expanded tree wins. An invalid index means no match.
QModelIndex TfcTreeCombo::Find(const QModelIndex& Pai, const QString& Chave) const {
    for (int i = 0; i < model_->rowCount(Pai); ++i) {
        const QModelIndex no = model_->index(i, 0, Pai);
        if (no.data(kChave).toString() == Chave) return no;
        const QModelIndex achado = Find(no, Chave);
        if (achado.isValid()) return achado;
    }
    return {};
}

bool TfcTreeCombo::SelectKey(const QString& Chave) {
    const QModelIndex no = Find(QModelIndex(), Chave);
    SelectNode(no);
    return no.isValid();
}

void TfcTreeCombo::SelectNode(const QModelIndex& No) {
    atual_ = No;
    // the box shows the current row of its root: the root becomes the node's parent
    setRootModelIndex(No.isValid() ? No.parent() : QModelIndex());
    // For the third child of a node, the root is that node and the row is 2.
    setCurrentIndex(No.isValid() ? No.row() : -1);
    Q_EMIT NodeSelected();
}

// The root goes back to the top, or the popup would list only the chosen node and its siblings.
void TfcTreeCombo::showPopup() {
    setRootModelIndex(QModelIndex());
    tree_->expandAll();
    QComboBox::showPopup();
    if (atual_.isValid()) tree_->setCurrentIndex(atual_);
}

void TfcTreeCombo::hidePopup() {
    // a list closed by the user shows the chosen node; the box itself being hidden or freed chooses nothing
    const bool aberta = view() && view()->isVisible();
    // aberta has to be read before this call, which hides the view.
    QComboBox::hidePopup();
    // Closing without a new choice also passes here, so NodeSelected is emitted again for the same
    // node.
    if (aberta) SelectNode(atual_);
}

bool TfcTreeCombo::eventFilter(QObject* o, QEvent* e) {
    if (o == tree_->viewport() && e->type() == QEvent::MouseButtonRelease) {
        const QModelIndex no = tree_->indexAt(static_cast<QMouseEvent*>(e)->pos());
        // the expand arrow of a node opens it; a click on the node chooses it
        if (no.isValid() && tree_->visualRect(no).contains(static_cast<QMouseEvent*>(e)->pos())) {
            // Set before hidePopup, which shows whatever node atual_ holds.
            atual_ = no;
            hidePopup();
            return true;
        }
    }
    return QComboBox::eventFilter(o, e);
}

#pragma once
// A combo box whose list is a tree of nodes, each with a text, a picture and a key: the popup
// shows the whole tree expanded; choosing a node shows its text and picture in the box.

#include <QComboBox>
#include <QPersistentModelIndex>

class QStandardItem;
class QStandardItemModel;
class QTreeView;

class TfcTreeCombo : public QComboBox {
    Q_OBJECT
  public:
    explicit TfcTreeCombo(QWidget* parent = nullptr);

    // Adds a node under Pai (null: a root); returns it.
    QStandardItem* AddNode(QStandardItem* Pai, const QString& Texto, const QIcon& Imagem,
                           const QString& Chave);
    // Removes every node; nothing is shown.
    void ClearNodes();
    int NodeCount() const;

    // The key and text of the node shown; empty when none.
    QString SelectedKey() const;
    QString SelectedText() const;
    // Shows the node of the key; false (and nothing shown) when there is none.
    bool SelectKey(const QString& Chave);
    // Shows a node of the tree (an invalid index shows nothing).
    void SelectNode(const QModelIndex& No);

    QStandardItemModel* Nodes() const { return model_; }
    QTreeView* TreeView() const { return tree_; }

    void showPopup() override;
    void hidePopup() override;

  Q_SIGNALS:
    void NodeSelected();

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    QModelIndex Find(const QModelIndex& Pai, const QString& Chave) const;
    QStandardItemModel* model_;
    QTreeView* tree_;
    QPersistentModelIndex atual_;
};

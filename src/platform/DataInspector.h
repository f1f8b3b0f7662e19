#pragma once
// The data inspector: a tree of captions with a value beside each editable item, edited in place
// with the editor of the item's kind (a check box storing "T"/"F", a number, a pick list, a date,
// or free text). Group items carry no value and cannot be edited.

#include <QStringList>
#include <QTreeWidget>
#include <functional>

class TDataInspector : public QTreeWidget {
  public:
    enum TEditor { eNenhum, eTexto, eCheckBox, eNumero, eLista, eData };
    explicit TDataInspector(QWidget* parent = nullptr);

    // An item under Pai (null: a top item) with its caption; an editable one also gets its editor
    // kind, its pick list and its value. The item's key travels in its data.
    QTreeWidgetItem* AdicionaItem(QTreeWidgetItem* Pai, const QString& Chave, const QString& Titulo,
                                  TEditor Editor, const QStringList& Lista = {});
    QString Chave(const QTreeWidgetItem* Item) const;
    QString Valor(const QTreeWidgetItem* Item) const;
    // Shows a value without telling anyone.
    void DefineValor(QTreeWidgetItem* Item, const QString& Valor);
    // The user changed the value of an item (already shown).
    std::function<void(QTreeWidgetItem* Item)> OnItemChanged;
    // Expands or collapses every top item.
    void ExpandeTopo(bool Expandir);

  private:
    bool mostrando_ = false;
};

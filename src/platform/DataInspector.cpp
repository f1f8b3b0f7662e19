/*
 * Builds a two-column tree whose items carry their editor kind and pick list as item data, which a
 * delegate on the value column reads to choose the editor. A finished edit becomes the item's
 * text, the tree raises itemChanged, and the constructor's handler passes it on to OnItemChanged.
 * Changes made by code raise the same signal, so mostrando_ is set around them to keep them from
 * the callback. Values are held as text, dates as dd/MM/yyyy and check boxes as T or F.
 */
#include "platform/DataInspector.h"

#include <QComboBox>
#include <QDateEdit>
#include <QRegularExpressionValidator>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>

namespace {

// The key is stored on column 0, but the editor kind and pick list on column 1, because the
// delegate's index points there. Reading the kind from the wrong column gives 0, which is eNenhum.
constexpr int PapelChave = Qt::UserRole;
constexpr int PapelEditor = Qt::UserRole + 1;
constexpr int PapelLista = Qt::UserRole + 2;

// The value column's editor follows the item's kind.
class TDelegadoInspetor : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                          const QModelIndex& i) const override {
        switch (i.data(PapelEditor).toInt()) {
        case TDataInspector::eLista: {
            auto* c = new QComboBox(pai);
            // The blank first entry lets the user clear the value and is where setEditorData lands
            // when the text is not in the list.
            c->addItem(QString());
            c->addItems(i.data(PapelLista).toStringList());
            return c;
        }
        case TDataInspector::eData: {
            auto* d = new QDateEdit(pai);
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            d->setCalendarPopup(true);
            return d;
        }
        case TDataInspector::eNumero: {
            auto* e = new QLineEdit(pai);
            // The pattern limits the characters, not the form: "-", "1.2,3" and an empty text all
            // pass, so whoever reads the value still has to parse it.
            e->setValidator(
                new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-+]?[0-9.,]*")), e));
            return e;
        }
        default:
            return QStyledItemDelegate::createEditor(pai, opcao, i);
        }
    }
    void setEditorData(QWidget* editor, const QModelIndex& i) const override {
        const QString valor = i.data(Qt::EditRole).toString();
        if (auto* c = qobject_cast<QComboBox*>(editor))
            c->setCurrentIndex(std::max(0, c->findText(valor)));
        else if (auto* d = qobject_cast<QDateEdit*>(editor)) {
            // A date box cannot be empty, so an empty or unreadable text opens it on today's date.
            const QDate data = QDate::fromString(valor, QStringLiteral("dd/MM/yyyy"));
            d->setDate(data.isValid() ? data : QDate::currentDate());
        } else
            QStyledItemDelegate::setEditorData(editor, i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override {
        if (auto* c = qobject_cast<QComboBox*>(editor))
            m->setData(i, c->currentText(), Qt::EditRole);
        else if (auto* d = qobject_cast<QDateEdit*>(editor))
            m->setData(i, d->date().toString(QStringLiteral("dd/MM/yyyy")), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, m, i);
    }
};

} // namespace

TDataInspector::TDataInspector(QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(2);
    setHeaderHidden(true);
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The view does not own its delegate; the parent given here is what deletes it.
    setItemDelegateForColumn(1, new TDelegadoInspetor(this));
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    connect(this, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int coluna) {
        if (mostrando_ || coluna != 1) return;
        // a check box writes its state as "T"/"F"
        if (item->data(1, PapelEditor).toInt() == eCheckBox) {
            // setText raises itemChanged again, and the flag stops that inner call, so
            // OnItemChanged runs once and finds the new "T" or "F" already in place.
            mostrando_ = true;
            item->setText(1, item->checkState(1) == Qt::Checked ? QStringLiteral("T") : QStringLiteral("F"));
            mostrando_ = false;
        }
        if (OnItemChanged) OnItemChanged(item);
    });
}

QTreeWidgetItem* TDataInspector::AdicionaItem(QTreeWidgetItem* Pai, const QString& Chave,
                                              const QString& Titulo, TEditor Editor,
                                              const QStringList& Lista) {
    // The item joins the tree as it is constructed, so the settings below would otherwise reach
    // OnItemChanged one by one.
    mostrando_ = true;
    auto* item = Pai ? new QTreeWidgetItem(Pai) : new QTreeWidgetItem(this);
    item->setText(0, Titulo);
    item->setData(0, PapelChave, Chave);
    item->setData(1, PapelEditor, int(Editor));
    item->setData(1, PapelLista, Lista);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (Editor == eCheckBox) {
        f |= Qt::ItemIsUserCheckable;
        // Setting a state is what makes the box appear; the flag only makes it clickable. The text
        // stays empty until a click or DefineValor, so Valor gives "" for a new box, not "F".
        item->setCheckState(1, Qt::Unchecked);
    } else if (Editor != eNenhum)
        f |= Qt::ItemIsEditable;
    item->setFlags(f);
    mostrando_ = false;
    return item;
}

QString TDataInspector::Chave(const QTreeWidgetItem* Item) const {
    return Item ? Item->data(0, PapelChave).toString() : QString();
}

QString TDataInspector::Valor(const QTreeWidgetItem* Item) const {
    return Item ? Item->text(1) : QString();
}

void TDataInspector::DefineValor(QTreeWidgetItem* Item, const QString& Valor) {
    if (!Item) return;
    mostrando_ = true;
    Item->setText(1, Valor);
    // Only the exact text "T" checks the box. Another text, such as "t", unchecks it but is still
    // what Valor returns.
    if (Item->data(1, PapelEditor).toInt() == eCheckBox)
        Item->setCheckState(1, Valor == QLatin1String("T") ? Qt::Checked : Qt::Unchecked);
    mostrando_ = false;
}

void TDataInspector::ExpandeTopo(bool Expandir) {
    for (int i = 0; i < topLevelItemCount(); ++i)
        topLevelItem(i)->setExpanded(Expandir);
}

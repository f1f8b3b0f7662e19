/*
 * Keeps each whole item line in item data and uses the combo's own text only for display, so
 * descriptions and codes are split out of the stored line on demand. Typed characters gather in
 * one search text, shared by the closed combo and the open list, so a search begun before the list
 * opens carries on inside it. Key presses reach the class by two paths: keyPressEvent while the
 * combo has the focus, and eventFilter on the view once showPopup has installed it.
 */
#include "platform/MapListCombo.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>

namespace {
constexpr int PapelItem = Qt::UserRole + 1; // the whole item line
} // namespace

TMapListCombo::TMapListCombo(QWidget* parent) : QComboBox(parent) {
    setInsertPolicy(QComboBox::NoInsert);
}

// The code follows the last tab: a description may hold a tab, a code never does.
QString TMapListCombo::DescricaoDoItem(const QString& item) {
    // "Box<TAB>large<TAB>12" gives the description "Box<TAB>large" here and the code "12" in
    // CodigoDoItem.
    const qsizetype tab = item.lastIndexOf(QLatin1Char('\t'));
    return tab < 0 ? item : item.left(tab);
}

QString TMapListCombo::CodigoDoItem(const QString& item) {
    const qsizetype tab = item.lastIndexOf(QLatin1Char('\t'));
    return tab < 0 ? item : item.mid(tab + 1);
}

void TMapListCombo::Mostra(int indice, const QString& item) {
    setItemText(indice, mapList_ ? DescricaoDoItem(item) : item);
}

void TMapListCombo::SetMapList(bool on) {
    if (mapList_ == on) return;
    mapList_ = on;
    // The stored lines are untouched by the mode, so the shown texts can be rebuilt from them
    // either way.
    for (int i = 0; i < count(); ++i)
        Mostra(i, itemData(i, PapelItem).toString());
}

QStringList TMapListCombo::Items() const {
    QStringList l;
    l.reserve(count());
    for (int i = 0; i < count(); ++i)
        l << itemData(i, PapelItem).toString();
    return l;
}

void TMapListCombo::SetItems(const QStringList& itens) {
    // Listeners hear nothing of the clearing and refilling. The earlier blocking state is put back
    // at the end, so a caller that had already blocked signals keeps them blocked.
    const bool antes = blockSignals(true);
    clear();
    for (const QString& item : itens)
        AddItem(item);
    // Qt makes the first item added to an empty combo the current one; this undoes it.
    setCurrentIndex(-1);
    blockSignals(antes);
}

void TMapListCombo::AddItem(const QString& item) {
    addItem(QString());
    const int i = count() - 1;
    setItemData(i, item, PapelItem);
    Mostra(i, item);
}

QString TMapListCombo::Descricao(int indice) const {
    // An index out of range gives an empty text, which DescricaoDoCodigo relies on when
    // IndexOfCodigo returns -1.
    return (indice < 0 || indice >= count()) ? QString()
                                             : DescricaoDoItem(itemData(indice, PapelItem).toString());
}

QString TMapListCombo::Codigo(int indice) const {
    if (indice < 0 || indice >= count()) return QString();
    const QString item = itemData(indice, PapelItem).toString();
    return mapList_ ? CodigoDoItem(item) : item;
}

int TMapListCombo::IndexOfCodigo(const QString& codigo) const {
    for (int i = 0; i < count(); ++i)
        if (Codigo(i) == codigo) return i;
    return -1;
}

QString TMapListCombo::DescricaoDoCodigo(const QString& codigo) const {
    return Descricao(IndexOfCodigo(codigo));
}

QString TMapListCombo::Value() const {
    return Codigo(currentIndex());
}

bool TMapListCombo::SetValue(const QString& codigo) {
    const int i = IndexOfCodigo(codigo);
    setCurrentIndex(i);
    return i >= 0;
}

void TMapListCombo::showPopup() {
    if (OnDropDown) OnDropDown();
    QComboBox::showPopup();
    // Qt calls the filter installed last first, so installing it again at each opening puts this
    // one ahead of the others on the view.
    view()->removeEventFilter(this);
    view()->installEventFilter(this);
}

int TMapListCombo::Procura(const QString& texto) {
    const qint64 agora = QDateTime::currentMSecsSinceEpoch();
    // With an interval of 400 ms, "b" typed 300 ms after "a" searches for "ab"; typed 500 ms
    // after, it searches for "b" alone.
    if (agora - ultimaTecla_ > QApplication::keyboardInputInterval()) digitado_.clear();
    ultimaTecla_ = agora;
    digitado_ += texto;
    for (int i = 0; i < count(); ++i)
        if (Descricao(i).startsWith(digitado_, Qt::CaseInsensitive)) return i;
    return -1;
}

bool TMapListCombo::eventFilter(QObject* o, QEvent* e) {
    if (o != view() || e->type() != QEvent::KeyPress) return QComboBox::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        // The highlighted row is read before the list is hidden, and becomes the choice only if it
        // differs from the current one.
        const int escolhido = view()->currentIndex().row();
        hidePopup();
        if (escolhido >= 0 && escolhido != currentIndex()) {
            setCurrentIndex(escolhido);
            // setCurrentIndex does not emit activated, so it is emitted here as for a choice made
            // by the user.
            emit activated(escolhido);
        }
        // Shift+Tab may come as Key_Backtab or as Key_Tab with Shift; both go backwards.
        focusNextPrevChild(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
        return true;
    }
    const QString t = k->text();
    if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const int i = Procura(t);
        // Only the highlight moves; the combo's value stays until the row is chosen. The key is
        // consumed even without a match, so the view's own search does not run too.
        if (i >= 0) view()->setCurrentIndex(model()->index(i, modelColumn(), rootModelIndex()));
        return true;
    }
    return QComboBox::eventFilter(o, e);
}

void TMapListCombo::keyPressEvent(QKeyEvent* e) {
    const QString t = e->text();
    const bool imprimivel =
        !t.isEmpty() && t.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (imprimivel && AutoDropDown && isEnabled()) {
        Procura(t);                                     // the open list goes on from what was typed here
        if (ShowMatchText) QComboBox::keyPressEvent(e); // select the match first, then show the list
        showPopup();
        return;
    }
    if (imprimivel && !ShowMatchText) {
        // An ignored key goes on to the parent widget.
        e->ignore();
        return;
    }
    QComboBox::keyPressEvent(e);
}

#pragma once
// The code/description combo: in map-list mode every item is "description<TAB>code"; the list
// shows the description and the combo's value is the code. Codes are compared exactly (case,
// blanks and length), so "1", "12" and "  1" are three different codes.

#include <QComboBox>
#include <QStringList>
#include <functional>

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };

class TMapListCombo : public QComboBox {
  public:
    explicit TMapListCombo(QWidget* parent = nullptr);

    // Display options of the mapped-list combo. With MapList off an item is shown whole and
    // the value is the item text itself.
    bool MapList() const { return mapList_; }
    void SetMapList(bool on);
    bool ShowMatchText = true; // typing selects the first item whose description starts with it
    bool AutoDropDown = false; // typing opens the list
    // Runs just before the list opens, whatever opens it (a click, Alt+Down, typing), so that
    // the list can be refilled first.
    std::function<void()> OnDropDown;
    TEditCharCase CharCase = TEditCharCase::ecNormal;

    // The items as lines "description<TAB>code" (a line without a tab is its own code).
    QStringList Items() const;
    // Replaces every item; the selection is cleared.
    void SetItems(const QStringList& itens);
    void ClearItems() { SetItems(QStringList()); }
    void AddItem(const QString& item);

    static QString DescricaoDoItem(const QString& item);
    static QString CodigoDoItem(const QString& item);
    QString Descricao(int indice) const;
    QString Codigo(int indice) const;

    // The position of the item whose code equals Codigo exactly; -1 when none.
    int IndexOfCodigo(const QString& codigo) const;
    // The description of the item with that code; empty when none.
    QString DescricaoDoCodigo(const QString& codigo) const;

    // The chosen item's code (empty when none is chosen).
    QString Value() const;
    // Chooses the item with this code; a code in no item clears the choice. True when found.
    bool SetValue(const QString& codigo);

    void showPopup() override;

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    // The open list keeps taking the typed text as the start of a description, and Tab or
    // Shift+Tab there choose the highlighted item and go on to the next or previous control.
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void Mostra(int indice, const QString& item);
    // Adds the typed text to the search started by typing (a pause starts a new one); the
    // position of the first item whose description starts with it, -1 when none.
    int Procura(const QString& texto);
    bool mapList_ = true;
    QString digitado_;
    qint64 ultimaTecla_ = 0;
};

#pragma once
// Data-aware editors bound to one field of a data source (text, date, check box), and the
// record view: a dialog that shows the current row of a data set as labelled editors with a
// navigator, run through the dialog service.

#include "platform/Classes.h"
#include "platform/DB.h"
#include "platform/MapListCombo.h"
#include "platform/Formulario.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QFormLayout;
class QLabel;
class QVBoxLayout;

// Links an editor to one field: tells it when to show the field again and when to write its
// pending text (before the row is posted).
class TFieldDataLink : public TDataLink {
  public:
    QString FieldName;
    TField* Field() const;
    std::function<void()> OnDataChange;
    std::function<void()> OnUpdateData;
    void DataEvent(TDataEvent ev, TField* field) override;
    // Whether the field may be changed through this link.
    bool CanModify() const;
    // Puts the data set in edit mode when the source allows it; false when it cannot be edited.
    bool Edit();
};

// What every editor bound to one field has: its data source, its field and its read-only
// switch; each change shows the field again.
class TCampoEditor {
  public:
    virtual ~TCampoEditor() = default;
    void SetDataSource(TDataSource* source) {
        link_.SetDataSource(source);
        Show();
    }
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataField(const QString& field) {
        link_.FieldName = field;
        Show();
    }
    QString DataField() const { return link_.FieldName; }
    TField* Field() const { return link_.Field(); }
    void SetReadOnly(bool readOnly) {
        readOnly_ = readOnly;
        Show();
    }
    bool ReadOnly() const { return readOnly_; }
    // Shows the field again, dropping what was typed and not written.
    void Refresh() { Show(); }

  protected:
    virtual void Show() = 0;
    // Writes the user's change into the field when the field can take it; otherwise shows the
    // field again. Nothing happens while the editor itself is showing the field.
    void Escreve(QObject* dono, const std::function<void(TField*)>& escrita);
    TFieldDataLink link_;
    bool readOnly_ = false;
    bool showing_ = false;
};

// A box entered by a click has all its text selected, as one entered by Tab: what is typed next
// replaces the value shown instead of being added to it (or dropped, when the box is full). A
// selection the user drags with that click is kept.
void SelecionaTudoAoClicar(QLineEdit* Caixa);

class TDBEdit : public QLineEdit, public TCampoEditor {
  public:
    explicit TDBEdit(QWidget* parent = nullptr);
    // Writes the typed text into the field (conversion errors reach the caller).
    void UpdateRecord();
    bool TextModified() const { return modified_; }

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    virtual void WriteText(TField* f, const QString& text);
    void Show() override;

  private:
    bool modified_ = false;
};

// A date (or date and time) typed as DD/MM/YYYY; a blank text clears the field.
class TDBDateEdit : public TDBEdit {
  public:
    explicit TDBDateEdit(QWidget* parent = nullptr);

  protected:
    void WriteText(TField* f, const QString& text) override;
};

// A check box on a "T"/"F" text field or a boolean field. Its enabled state is the screen's to
// set; a click the field cannot take is undone.
class TDBCheckBox : public QCheckBox, public TCampoEditor {
  public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    QString ValueChecked = QStringLiteral("T");
    QString ValueUnchecked = QStringLiteral("F");

  private:
    void Show() override;
};

// A code/description combo on a field: shows the item whose code is the field's text and writes
// the chosen item's code into the field.
class TDBComboBox : public TMapListCombo, public TCampoEditor {
  public:
    explicit TDBComboBox(QWidget* parent = nullptr);
    // Shows the field's value again (after the items changed).
    void Show() override;
};

// A code/description combo on a field whose items are the rows of another data set: the code is
// the list's key field, the description its display fields joined by " - ". The items follow the
// list's rows as it opens, closes or is filtered.
class TDBLookupComboBox : public TDBComboBox {
  public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);
    ~TDBLookupComboBox() override;
    void SetListSource(TDataSource* source, const QString& keyField, const QStringList& displayFields);
    TDataSource* ListSource() const;
    // Builds the items again from the list's rows.
    void FillList();

  private:
    class ListLink;
    std::unique_ptr<ListLink> list_;
    QString keyField_;
    QStringList displayFields_;
};

// A multi-line text on a text or memo field; the text is written when the editor is left.
class TDBMemo : public QPlainTextEdit, public TCampoEditor {
  public:
    explicit TDBMemo(QWidget* parent = nullptr);
    // Writes the typed text into the field.
    void UpdateRecord();

  protected:
    void focusOutEvent(QFocusEvent* e) override;

  private:
    void Show() override;
    bool modified_ = false;
};

enum TwwRecordViewOption : int { rvoEnterToTab = 0x1 };
enum TwwRecordViewOKCancelOption : int { rvokShowOKCancel = 0x1 };
enum TwwNavButton : int {
    nbFirst = 0x001,
    nbPrior = 0x002,
    nbNext = 0x004,
    nbLast = 0x008,
    nbInsert = 0x010,
    nbDelete = 0x020,
    nbPost = 0x040,
    nbCancel = 0x080,
    nbSaveBookmark = 0x100,
    nbRestoreBookmark = 0x200
};

// The current row as a form: one labelled editor per column line of Selected (field, width,
// label with "~" line breaks, read-only "T"/"F").
class TwwRecordViewDialog : public TFormulario<QDialog> {
  public:
    explicit TwwRecordViewDialog(QWidget* owner = nullptr);
    TDataSource* DataSource = nullptr;
    TStrings Selected;
    int Options = 0;
    int OKCancelOptions = rvokShowOKCancel;
    int NavigatorButtons = nbFirst | nbPrior | nbNext | nbLast;

    // Builds the editors and runs the dialog modally; OK posts a pending change, Cancel drops it.
    bool Execute();
    // Built by Execute: the editor and label of a field, and the navigator's buttons.
    QWidget* Editor(const QString& field) const;
    QString LabelText(const QString& field) const;
    QAbstractButton* NavigatorButton(TwwNavButton button) const;
    QAbstractButton* OkButton() const { return ok_; }
    QAbstractButton* CancelButton() const { return cancel_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void Build();
    void Navigate(TwwNavButton button);
    QWidget* body_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    std::map<QString, QWidget*> editors_;
    std::map<QString, QString> labels_;
    std::map<int, QAbstractButton*> nav_;
    QAbstractButton* ok_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    TBookmark mark_ = 0;
    bool marked_ = false;
};

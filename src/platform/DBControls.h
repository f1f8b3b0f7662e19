#pragma once
// Data-aware editors bound to one field of a data source (text, date, check box), and the
// record view: a dialog that shows the current row of a data set as labelled editors with a
// navigator, run through the dialog service.

#include "platform/Classes.h"
#include "platform/DB.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <functional>
#include <map>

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

class TDBEdit : public QLineEdit {
  public:
    explicit TDBEdit(QWidget* parent = nullptr);
    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const { return link_.DataSource(); }
    void SetDataField(const QString& field);
    QString DataField() const { return link_.FieldName; }
    TField* Field() const { return link_.Field(); }
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return readOnly_; }
    // Writes the typed text into the field (conversion errors reach the caller).
    void UpdateRecord();
    bool TextModified() const { return modified_; }

  protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    virtual void WriteText(TField* f, const QString& text);
    void Show();

  private:
    TFieldDataLink link_;
    bool readOnly_ = false;
    bool modified_ = false;
};

// A date (or date and time) typed as DD/MM/YYYY; a blank text clears the field.
class TDBDateEdit : public TDBEdit {
  public:
    explicit TDBDateEdit(QWidget* parent = nullptr);

  protected:
    void WriteText(TField* f, const QString& text) override;
};

// A check box on a "T"/"F" text field or a boolean field.
class TDBCheckBox : public QCheckBox {
  public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    void SetDataSource(TDataSource* source);
    void SetDataField(const QString& field);
    TField* Field() const { return link_.Field(); }
    QString ValueChecked = QStringLiteral("T");
    QString ValueUnchecked = QStringLiteral("F");
    void SetReadOnly(bool readOnly);

  private:
    void Show();
    TFieldDataLink link_;
    bool readOnly_ = false;
    bool showing_ = false;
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
class TwwRecordViewDialog : public QDialog {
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

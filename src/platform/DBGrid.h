#pragma once
// The program's data grid: a table view over a data set laid out by column lines (field, tab,
// width in characters, tab, title with "~" line breaks, tab, read-only "T"/"F", optional tab and
// header group), with header groups, a button in the indicator corner, per-cell colours,
// footers filled by code, a grid-level field-changed event, its layout kept in a section of an
// ini file, and exports of its rows to HTML, SYLK, XLSX, text, CSV and PDF files.

#include "platform/Classes.h"
#include "platform/DataSetModel.h"

#include <QTableView>
#include <functional>
#include <map>
#include <memory>
#include <set>

class QAbstractButton;
class TwwFooterBar;

enum TwwDBGridOption : int {
    dgEditing = 0x01,
    dgTitles = 0x02,
    dgIndicator = 0x04,
    dgColumnResize = 0x08, // the user may resize and move columns
    dgRowSelect = 0x10,
    dgAlwaysShowSelection = 0x20,
    dgShowFooter = 0x40
};
enum TwwDBGridKeyOption : int { dgEnterToTab = 0x01, dgAllowDelete = 0x02, dgAllowInsert = 0x04 };

// Where the grid keeps its layout: the columns lines go to SectionName of FileName.
struct TwwIniAttributes {
    bool Enabled = false;
    bool CheckNewFields = false; // columns of fields unknown when the layout was saved are kept
    QString FileName;
    QString SectionName;
};

enum class TwwGridExportType { wwgetHTML, wwgetSYLK, wwgetTxt, wwgetCSV, wwgetPDF, wwgetXLSX };
enum TwwExportSaveOption : int {
    esoShowHeader = 0x001,
    esoShowFooter = 0x002,
    esoDynamicColors = 0x004,
    esoShowTitle = 0x008,
    esoDblQuoteFields = 0x010,
    esoBestColFit = 0x020,
    esoShowRecordNo = 0x040,
    esoEmbedURL = 0x080,
    esoShowAlternating = 0x100
};
struct TwwExportOptions {
    TwwGridExportType ExportType = TwwGridExportType::wwgetHTML;
    QString FileName;
    QString Delimiter; // text export: empty gives fixed-width columns
    QString TitleName; // the title line; empty: the window title of the grid's form
    int Options = esoShowHeader | esoShowTitle;
};

class TwwDBGrid : public QTableView {
    Q_OBJECT
  public:
    explicit TwwDBGrid(QWidget* parent = nullptr);
    ~TwwDBGrid() override;

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const;
    TDataSet* DataSet() const;
    TDataSetModel* Model() const { return model_.get(); }

    // ---- columns ----
    // The column lines; call ApplySelected after changing them. Without lines every visible
    // field of the data set is a column.
    TStrings Selected;
    void ApplySelected();
    // A column line to a column and back; false when the line has no field name or its width
    // is not a number.
    static bool ParseColumnLine(const QString& line, TGridColumn& column);
    static QString ColumnLine(const TGridColumn& column);
    int ColumnCount() const { return int(cols_.size()); }
    const TGridColumn& Column(int index) const { return cols_[index]; }
    int ColumnIndex(const QString& fieldName) const; // -1 when there is no column of the field
    QString ColumnTitle(const QString& fieldName) const;
    void SetColumnTitle(const QString& fieldName, const QString& title);
    bool ColumnReadOnly(const QString& fieldName) const;
    void SetColumnReadOnly(const QString& fieldName, bool readOnly);
    QString ColumnGroup(const QString& fieldName) const;
    // A flag column ("T"/"F" text) shown as a check box, checked for the text given; the grid's
    // own keys and clicks still change it. Kept when the columns are applied again.
    void SetCheckColumn(const QString& fieldName, const QString& checked = QStringLiteral("T"));
    // Moves a column as the user does by dragging its title; fires OnColumnMoved.
    void MoveColumn(int fromIndex, int toIndex);
    // Sets a column's width in characters as the user does with the mouse; fires OnColWidthChanged.
    void ResizeColumn(int index, int chars);
    // Pixels of a width in characters and back, in the grid's font.
    int CharsToPixels(int chars) const;
    int PixelsToChars(int pixels) const;
    // Whether a column is shown (its field exists and is visible).
    bool ColumnShown(int index) const;
    // Shows and hides the columns again after code changed the fields' visibility.
    void UpdateHidden();

    int Options() const { return options_; }
    void SetOptions(int options);
    int KeyOptions = dgEnterToTab;
    int TitleLines() const { return titleLines_; }
    void SetTitleLines(int lines);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // The "Tag" property every control of the program carries.
    int Tag() const;
    void SetTag(int tag);

    // ---- layout in an ini file ----
    TwwIniAttributes IniAttributes;
    void SaveToIniFile();
    // The keys and values SaveToIniFile writes to its section: for a caller that writes them with
    // other sections of the same file at once.
    std::vector<std::pair<QString, QString>> ValoresIni() const;
    // Loads the section's layout; nothing changes when the section holds none; raises Exception
    // when it is damaged (then nothing changes either).
    void LoadFromIniFile();

    // ---- events ----
    std::function<void(TwwDBGrid*, int fromIndex, int toIndex)> OnColumnMoved;
    std::function<void(TwwDBGrid*, int column)> OnColWidthChanged;
    // Any change of a field's value, by the user or by code (silenced by DisableControls).
    std::function<void(TwwDBGrid*, TField*)> OnFieldChanged;
    // Colour and font of one cell (row of the data set's visible rows).
    std::function<void(TwwDBGrid*, TField*, int row, QColor& text, QColor& background, QFont& font)>
        OnCalcCellColors;
    // A picture shown instead of one cell's text (a null icon: the text).
    std::function<QIcon(TwwDBGrid*, TField*, int row)> OnCalcCellIcon;

    // ---- indicator corner ----
    // Places the button in the top-left corner; the grid takes it as a child.
    void SetIndicatorButton(QAbstractButton* button);
    QAbstractButton* IndicatorButton() const { return indicator_; }

    // ---- footers ----
    void SetColumnFooter(const QString& fieldName, const QString& text);
    QString ColumnFooter(const QString& fieldName) const;
    QWidget* FooterBar() const;

    // Writes a pending cell edit into its field.
    void UpdateRecord();

    // ---- cell editors ----
    // A control shown inside the cells of a column while one is edited, instead of a plain text
    // box; the grid keeps it between edits (hidden, in its own place) and never deletes it. A
    // control bound to the column's field shows and writes the field itself.
    void SetColumnEditor(const QString& fieldName, QWidget* editor);
    QWidget* ColumnEditor(const QString& fieldName) const;
    // The editor open in a cell (a control of SetColumnEditor or the plain text box), or null.
    QWidget* CellEditor() const { return cellEditor_; }
    // Writes the open cell editor's text and closes it, as leaving the cell does.
    void FinishEditing();
    // A cell is being edited.
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    // Runs once a cell's editor has been closed, after its text was written, with the field of
    // the column edited (not when the edit was undone with Esc).
    std::function<void(TwwDBGrid*, const QString& fieldName, QWidget* editor)> OnCellEditorClosed;
    // Down on the last row with dgAllowInsert appends a row; with OnAppendRow set, that runs instead.
    std::function<void(TwwDBGrid*)> OnAppendRow;
    // Moves to the next (or previous) shown column, to the next row after the last one.
    // False when there is none (the last cell of the last row).
    bool MoveToNextColumn(bool forward = true);

    // ---- export ----
    TwwExportOptions ExportOptions;
    // Writes the rows to ExportOptions.FileName in its format; raises Exception on failure.
    void Export();

  protected:
    void updateGeometries() override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    class FieldLink;
    class Delegate;
    friend class TwwFooterBar;
    void ApplyColumns();
    void ApplyWidths();
    void SyncCurrent(int row);
    void WriteSelectedLine(int index);
    int ColumnOfField(const QString& fieldName) const { return ColumnIndex(fieldName); }
    std::vector<int> ExportColumns() const;

    std::unique_ptr<TDataSetModel> model_;
    std::unique_ptr<FieldLink> link_;
    std::vector<TGridColumn> cols_;
    std::map<QString, QString> footers_; // upper-case field name -> text
    std::map<QString, QString> checks_;  // upper-case field name -> the text of a checked box
    std::set<QString> userWidths_;       // upper-case field names of the columns the user sized
    int options_ = dgEditing | dgTitles | dgIndicator | dgColumnResize;
    int titleLines_ = 1;
    bool readOnly_ = false;
    bool applying_ = false;
    bool syncing_ = false;
    int resizedColumn_ = -1;
    QAbstractButton* indicator_ = nullptr;
    TwwFooterBar* footer_ = nullptr;
    std::map<QString, QWidget*> editors_; // upper-case field name -> the column's editor
    QWidget* cellEditor_ = nullptr;
    QString cellField_;   // the field of the cell being edited
    int lastColumn_ = -1; // the current column, kept across a reset of the rows
};

#pragma once
// A Qt item model over a data set, for grids: one column per grid column definition, display
// texts as the fields give them, edits written through the data set, colours by callback.

#include "platform/DB.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QIcon>

struct TGridColumn {
    QString FieldName;
    int Width = 0; // characters
    QString Title; // "~" breaks the title into lines
    bool ReadOnly = false;
    QString Group;   // header group
    QString Marcado; // not empty: the cell is a check box, checked when the field's text is this
};

class TDataSetModel : public QAbstractTableModel, private TDataLink {
    Q_OBJECT
  public:
    explicit TDataSetModel(TDataSource* source, QObject* parent = nullptr);
    ~TDataSetModel() override;

    // Without columns every visible field is shown.
    void SetColumns(const std::vector<TGridColumn>& cols);
    // The same columns with other titles or read-only marks: no reset, the views keep their
    // current cell and open editor.
    void UpdateColumns(const std::vector<TGridColumn>& cols);
    const std::vector<TGridColumn>& Columns() const { return cols_; }
    TField* FieldAt(int column) const;

    // Colour and font of one cell; the callback may change any of them.
    std::function<void(int row, TField* field, QColor& text, QColor& background, QFont& font)> OnCellColors;
    // A picture shown instead of the cell's text (a null icon: the text).
    std::function<QIcon(int row, TField* field)> OnCellIcon;

    // The rows read so far; a data set read page by page gives the next page as the view asks
    // for more (scrolling to the end).
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The roles a cell is painted with, asked together: its colours and font made once for the
    // cell instead of once for each of the three roles.
    void multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int CurrentRow() const;

  Q_SIGNALS:
    void currentRowChanged(int row);

  private:
    void DataEvent(TDataEvent ev, TField* field) override;
    std::vector<TGridColumn> cols_;
    int lastRows_ = 0;
    int lastCols_ = 0;
    bool lendo_ = false; // a page is coming: the rows shown are the ones before it
};

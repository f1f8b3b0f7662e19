/*
 * Presents a data set to Qt views as a table: its rows are those read so far, plus one while a row
 * is being appended, and its columns are the given list or, without one, the visible fields. Cells
 * of the current row come from the fields, the others from the rows already read. Writes move the
 * cursor, start an edit and go through the field. DataEvent turns the data set's events into model
 * signals, comparing against lastRows_ and lastCols_, the shape last announced to the views. While
 * lendo_ is set, the row count stays frozen and events are ignored.
 */
#include "platform/DataSetModel.h"

TDataSetModel::TDataSetModel(TDataSource* source, QObject* parent) : QAbstractTableModel(parent) {
    SetDataSource(source);
}

TDataSetModel::~TDataSetModel() = default;

void TDataSetModel::SetColumns(const std::vector<TGridColumn>& cols) {
    beginResetModel();
    cols_ = cols;
    endResetModel();
    lastRows_ = rowCount();
    lastCols_ = columnCount();
}

// With the same number of columns the views get only a header change instead of a reset, so they
// keep their current cell and open editor. A different number changes the table's shape and needs
// the full reset.
void TDataSetModel::UpdateColumns(const std::vector<TGridColumn>& cols) {
    if (cols.size() != cols_.size()) return SetColumns(cols);
    cols_ = cols;
    if (!cols_.empty()) Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(cols_.size()) - 1);
}

TField* TDataSetModel::FieldAt(int column) const {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return nullptr;
    if (cols_.empty()) {
        int n = 0;
        // n advances only on visible fields, because && skips the increment for hidden ones. With
        // A visible, B hidden and C visible, column 1 passes A (n becomes 1), skips B and returns
        // C.
        for (int i = 0; i < ds->FieldCount(); ++i)
            if (ds->Fields(i)->Visible && n++ == column) return ds->Fields(i);
        return nullptr;
    }
    if (column < 0 || column >= int(cols_.size())) return nullptr;
    return ds->FindField(cols_[column].FieldName);
}

int TDataSetModel::rowCount(const QModelIndex& parent) const {
    TDataSet* ds = DataSet();
    if (parent.isValid() || !ds || !ds->Active()) return 0;
    // The data set grows while a page is being read, but the views must see the old count until
    // beginInsertRows announces the new rows.
    if (lendo_) return lastRows_;
    int n = ds->LinhasLidas();
    if (ds->State() == TDataSetState::dsInsert) ++n;
    return n;
}

// Pages are read only while browsing: in insert state rowCount has an extra last row, which the
// range worked out in fetchMore does not allow for.
bool TDataSetModel::canFetchMore(const QModelIndex& parent) const {
    TDataSet* ds = DataSet();
    return !parent.isValid() && ds && ds->Active() && ds->MaisLinhas() &&
           ds->State() == TDataSetState::dsBrowse;
}

void TDataSetModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    TDataSet* ds = DataSet();
    const int antes = lastRows_;
    lendo_ = true;
    try {
        ds->LeMaisLinhas();
    } catch (...) {
        // The flag is cleared first so that rowCount tells the real count again; the reset then
        // brings the views in line with whatever was read before the failure.
        lendo_ = false;
        beginResetModel();
        endResetModel();
        lastRows_ = rowCount();
        throw;
    }
    const int depois = ds->LinhasLidas();
    if (depois > antes) {
        // If 50 rows were known and 80 are read now, rows 50 to 79 are announced. The new count
        // must be visible before endInsertRows, since views ask for rowCount while handling it.
        beginInsertRows(QModelIndex(), antes, depois - 1);
        lastRows_ = depois;
        lendo_ = false;
        endInsertRows();
    }
    lendo_ = false;
}

int TDataSetModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    if (!cols_.empty()) return int(cols_.size());
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return 0;
    int n = 0;
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i)->Visible) ++n;
    return n;
}

// Rows count from 0 and RecNo from 1, so record 3 is row 2. A row being appended has the index
// just after the existing records; -1 means there is no active data set or no current record.
int TDataSetModel::CurrentRow() const {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) return -1;
    if (ds->State() == TDataSetState::dsInsert) return ds->RecordCount();
    return ds->RecNo() - 1;
}

namespace {
// A cell's colours and font as OnCellColors gives them, and the value of each of their roles.
struct TCoresCelula {
    QColor fg, bg;
    QFont font;
    // A colour the callback left unset gives an empty value, so the view uses its own.
    QVariant Papel(int role) const {
        if (role == Qt::ForegroundRole) return fg.isValid() ? QVariant(fg) : QVariant();
        if (role == Qt::BackgroundRole) return bg.isValid() ? QVariant(bg) : QVariant();
        return font;
    }
};
} // namespace

QVariant TDataSetModel::data(const QModelIndex& index, int role) const {
    TDataSet* ds = DataSet();
    TField* f = FieldAt(index.column());
    if (!ds || !f) return QVariant();
    const bool inserindo = ds->State() == TDataSetState::dsInsert;
    // while a row is appended the edit buffer is that row's only, never the row the cursor left
    const bool current = inserindo ? index.row() == ds->RecordCount() : index.row() == ds->RecNo() - 1;
    const QString marcado = index.column() < int(cols_.size()) ? cols_[index.column()].Marcado : QString();
    switch (role) {
    case Qt::DisplayRole:
        // Check box columns give no text, or it would be drawn beside the box.
        if (f->DataType == TFieldType::ftBoolean || !marcado.isEmpty()) return QVariant();
        if (OnCellIcon && !OnCellIcon(index.row(), f).isNull()) return QVariant();
        return current ? f->DisplayText() : ds->DisplayTextAt(index.row(), f);
    case Qt::DecorationRole: {
        if (!OnCellIcon) return QVariant();
        const QIcon icone = OnCellIcon(index.row(), f);
        return icone.isNull() ? QVariant() : QVariant(icone);
    }
    case Qt::EditRole:
        return current ? f->Text() : ds->ValueAt(index.row(), f);
    case Qt::CheckStateRole:
        if (!marcado.isEmpty()) {
            const QString t = current ? f->AsString() : ds->ValueAt(index.row(), f).toString();
            // The stored text is trimmed, so a padded "T  " still matches a Marcado of "T"; the
            // comparison is case-sensitive.
            return t.trimmed() == marcado ? Qt::Checked : Qt::Unchecked;
        }
        if (f->DataType == TFieldType::ftBoolean) {
            QVariant v = current ? f->Value() : ds->ValueAt(index.row(), f);
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        if (IsNumericType(f->DataType)) return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::FontRole: {
        if (!OnCellColors) return QVariant();
        TCoresCelula c;
        OnCellColors(index.row(), f, c.fg, c.bg, c.font);
        return c.Papel(role);
    }
    default:
        return QVariant();
    }
}

// Views ask for several roles of a cell at once. OnCellColors is run at most once here and its
// result serves text colour, background and font, where separate data calls would run it three
// times.
void TDataSetModel::multiData(const QModelIndex& index, QModelRoleDataSpan roleDataSpan) const {
    TDataSet* ds = DataSet();
    TField* f = FieldAt(index.column());
    bool cores = false;
    TCoresCelula c;
    for (QModelRoleData& r : roleDataSpan) {
        const int role = r.role();
        if (!ds || !f || !OnCellColors ||
            (role != Qt::ForegroundRole && role != Qt::BackgroundRole && role != Qt::FontRole)) {
            r.setData(data(index, role));
            continue;
        }
        if (!cores) {
            OnCellColors(index.row(), f, c.fg, c.bg, c.font);
            cores = true;
        }
        r.setData(c.Papel(role));
    }
}

bool TDataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    TDataSet* ds = DataSet();
    TField* f = FieldAt(index.column());
    if (!ds || !f) return false;
    // The cursor must reach the edited row before Edit, or the value would go to another record.
    // While a row is being appended the cursor stays put, since the fields then belong to that
    // row. Edit is called only from browse state, so further fields of a row already in edit just
    // join it. No dataChanged is emitted here; DataEvent does that on deFieldChange.
    if (ds->State() != TDataSetState::dsInsert) ds->SetRecNo(index.row() + 1);
    if (ds->State() == TDataSetState::dsBrowse) ds->Edit();
    if (role == Qt::CheckStateRole)
        f->SetAsBoolean(value.toInt() == Qt::Checked);
    else
        f->SetText(value.toString());
    return true;
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, o, role);
    if (!cols_.empty() && section < int(cols_.size()) && !cols_[section].Title.isEmpty()) {
        QString t = cols_[section].Title;
        t.replace(QLatin1Char('~'), QLatin1Char('\n'));
        return t;
    }
    TField* f = FieldAt(section);
    return f ? f->DisplayLabel : QVariant();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    TField* f = FieldAt(index.column());
    TDataSet* ds = DataSet();
    // Any one of these makes the cell read-only: no field, the field, the data set or the column.
    // Boolean fields become checkable instead of editable, so no text editor opens over the box.
    bool ro = !f || f->ReadOnly || (ds && ds->ReadOnly) ||
              (!cols_.empty() && index.column() < int(cols_.size()) && cols_[index.column()].ReadOnly);
    if (!ro) fl |= (f->DataType == TFieldType::ftBoolean) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return fl;
}

void TDataSetModel::DataEvent(TDataEvent ev, TField*) {
    if (lendo_) return; // the page's rows are inserted when it has come
    TDataSet* ds = DataSet();
    switch (ev) {
    case TDataEvent::deFieldChange:
    case TDataEvent::deRecordChange: {
        int r = CurrentRow();
        // The current row can be -1 or lie outside the announced rows, and index would then be
        // invalid.
        if (r >= 0 && r < rowCount()) Q_EMIT dataChanged(index(r, 0), index(r, columnCount() - 1));
        break;
    }
    case TDataEvent::deDataSetScroll:
        Q_EMIT currentRowChanged(CurrentRow());
        break;
    case TDataEvent::deDataSetChange:
    case TDataEvent::deLayoutChange:
    case TDataEvent::deUpdateState: {
        const int linhas = rowCount(), colunas = columnCount();
        // A state change matters only when it alters the row count. Going from browse to edit
        // leaves it alone and stops here; starting an append turns 10 rows into 11 and goes on to
        // the reset.
        if (ev == TDataEvent::deUpdateState && ds && linhas == lastRows_) break;
        // the same rows and columns with other values (a loop over the rows ended, the rows were
        // read again): the views keep their current cell and open editor
        if (ev == TDataEvent::deDataSetChange && linhas == lastRows_ && colunas == lastCols_ && linhas > 0 &&
            colunas > 0) {
            Q_EMIT dataChanged(index(0, 0), index(linhas - 1, colunas - 1));
            // Without a column list the titles are the fields' own labels, which may have changed
            // along with the data.
            if (cols_.empty()) Q_EMIT headerDataChanged(Qt::Horizontal, 0, colunas - 1);
            Q_EMIT currentRowChanged(CurrentRow());
            break;
        }
        // A layout change comes here even with an unchanged shape, as the columns may now stand
        // for other fields. The reset makes views drop their current cell, so the current row is
        // announced after it.
        beginResetModel();
        endResetModel();
        lastRows_ = rowCount();
        lastCols_ = columnCount();
        Q_EMIT currentRowChanged(CurrentRow());
        break;
    }
    }
}

/*
 * Shows the rows of a data set in a table view and lets them be edited, laid out, saved and
 * exported. A TDataSetModel feeds the view, while a data link hears the same source to repaint the
 * marker column and the footers. The column list cols_ and its text form Selected are kept in
 * step: user moves and resizes write back to both, and ApplySelected goes the other way. Flags
 * such as applying_ and syncing_ keep changes made by the code from being taken for the user's.
 * Export first gathers the rows in a plain Tabela, then hands it to one writer per file format.
 */
#include "platform/DBGrid.h"
#include "platform/Application.h"
#include "platform/CodePage.h"
#include "platform/DBControls.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/SysUtils.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <QTimer>

#include <xlsxwriter.h>

namespace {

// Separates the parts of a column line: field, width, title, read-only mark and group.
const QChar Tab = QLatin1Char('\t');

// The form under which userWidths_, footers_ and editors_ keep a field name, so " Codigo" and
// "CODIGO" reach the same entry. Both storing and looking up must go through it.
QString chave(const QString& campo) {
    return campo.trimmed().toUpper();
}

// The horizontal header: titles of several lines and, above them, the header groups, each
// group drawn once across its neighbouring columns.
class THeaderGrade : public QHeaderView {
  public:
    explicit THeaderGrade(TwwDBGrid* grade) : QHeaderView(Qt::Horizontal, grade), grade_(grade) {
        setSectionsClickable(false);
        setHighlightSections(false);
        setDefaultAlignment(Qt::AlignCenter);
    }
    // An index outside the grid's columns gives an empty text, which paintSection takes as a
    // column without a group.
    QString Grupo(int logico) const {
        return logico >= 0 && logico < grade_->ColumnCount() ? grade_->Column(logico).Group.trimmed()
                                                             : QString();
    }
    // One grouped column is enough to make the whole header taller; the columns without a group
    // then use the full height for their title.
    bool TemGrupos() const {
        for (int i = 0; i < grade_->ColumnCount(); ++i)
            if (!grade_->Column(i).Group.trimmed().isEmpty()) return true;
        return false;
    }
    // Used both by sizeHint, to reserve the strip, and by paintSection, to draw in it; the two
    // must agree or titles would be cut.
    int AlturaGrupo() const { return fontMetrics().height() + 4; }
    // The width a column's title needs, every line of it whole. Measured once for each title
    // (the widths are forgotten when the font or style changes): the grid asks again at every
    // reset of its rows.
    int LarguraTitulo(int logico) const {
        const QString titulo = model() ? model()->headerData(logico, orientation()).toString() : QString();
        const bool seta = isSortIndicatorShown() && sortIndicatorSection() == logico;
        // The sort arrow takes room of its own, so the same title is remembered twice: plain, and
        // with a control character added while it carries the arrow. Columns with equal titles
        // share one entry.
        const QString chaveTitulo = seta ? titulo + QChar(0x1f) : titulo;
        const auto it = larguras_.constFind(chaveTitulo);
        if (it != larguras_.constEnd()) return *it;
        const int largura = sectionSizeFromContents(logico).width();
        larguras_.insert(chaveTitulo, largura);
        return largura;
    }
    QSize sizeHint() const override {
        // the widest title, as the header would measure it, from the widths measured once (the
        // header measures every title again at each change of the grid); the height below
        QSize s(0, 0);
        for (int i = 0; i < count(); ++i)
            if (!isSectionHidden(i)) s.setWidth(std::max(s.width(), LarguraTitulo(i)));
        // TitleLines is a minimum; a title with more "~" breaks raises it. With a font 16 pixels
        // high, "Valor~total" needs two lines, 2 * 16 + 8 = 40, and a header with groups adds 16 +
        // 4, giving 60.
        int linhas = grade_->TitleLines();
        for (int i = 0; i < grade_->ColumnCount(); ++i)
            linhas = std::max<int>(linhas, int(grade_->Column(i).Title.count(QLatin1Char('~'))) + 1);
        int h = linhas * fontMetrics().height() + 8;
        if (TemGrupos()) h += AlturaGrupo();
        if (grade_->IndicatorButton()) h = std::max(h, grade_->IndicatorButton()->height());
        s.setHeight(h);
        return s;
    }

  protected:
    void changeEvent(QEvent* e) override {
        // The widths are dropped before the base class handles the event, so that whatever it
        // measures again uses the new font or style.
        if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) larguras_.clear();
        QHeaderView::changeEvent(e);
    }
    void paintSection(QPainter* p, const QRect& rect, int logico) const override {
        const QString grupo = TemGrupos() ? Grupo(logico) : QString();
        if (grupo.isEmpty()) {
            QHeaderView::paintSection(p, rect, logico);
            return;
        }
        const int hg = AlturaGrupo();
        // Finds the run of neighbours, in the order shown, that carry the same group text. Two
        // columns of one group with another column between them form two separate runs.
        int primeiro = visualIndex(logico), ultimo = primeiro;
        while (primeiro > 0 && Grupo(logicalIndex(primeiro - 1)) == grupo)
            --primeiro;
        while (ultimo < count() - 1 && Grupo(logicalIndex(ultimo + 1)) == grupo)
            ++ultimo;
        const int x0 = sectionViewportPosition(logicalIndex(primeiro));
        const int x1 = sectionViewportPosition(logicalIndex(ultimo)) + sectionSize(logicalIndex(ultimo));
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        // The group cell is laid out over the whole run but clipped to this section's part. For a
        // run of columns 100 and 80 pixels wide, both sections lay out the same 180-pixel cell and
        // paint their own slice, so the centred text joins up even when just one of them is
        // repainted.
        opt.rect = QRect(x0, rect.top(), x1 - x0, hg);
        opt.text = grupo;
        opt.textAlignment = Qt::AlignCenter;
        opt.section = logico;
        p->save();
        p->setClipRect(QRect(rect.left(), rect.top(), rect.width(), hg));
        style()->drawControl(QStyle::CE_Header, &opt, p, this);
        p->restore();
        // The column's own title goes in what is left below the group strip.
        QHeaderView::paintSection(p, rect.adjusted(0, hg, 0, 0), logico);
    }

  private:
    TwwDBGrid* grade_;
    mutable QHash<QString, int> larguras_; // title widths measured, by title (and sort arrow)
};

// The indicator column: an arrow on the current row, "*" on a row being inserted.
class TIndicador : public QHeaderView {
  public:
    explicit TIndicador(TwwDBGrid* grade) : QHeaderView(Qt::Vertical, grade), grade_(grade) {
        // Rows have one fixed height taken from the font, which lets sizeHint answer from
        // defaultSectionSize without measuring any row.
        setSectionResizeMode(QHeaderView::Fixed);
        setDefaultSectionSize(fontMetrics().height() + 4);
        setMinimumSectionSize(fontMetrics().height() + 2);
    }
    // The column's width is the arrow's; the rows' titles are never measured (a grid of many rows
    // would lay out the text of each one whenever its geometry is brought up to date).
    QSize sizeHint() const override {
        // The corner button is placed over this column by updateGeometries, so the column is at
        // least as wide as the button.
        int w = 14;
        if (grade_->IndicatorButton()) w = std::max(w, grade_->IndicatorButton()->width());
        return QSize(w, defaultSectionSize());
    }

  protected:
    void paintSection(QPainter* p, const QRect& rect, int logico) const override {
        QStyleOptionHeader opt;
        initStyleOption(&opt);
        opt.rect = rect;
        opt.section = logico;
        style()->drawControl(QStyle::CE_HeaderSection, &opt, p, this);
        TDataSetModel* m = grade_->Model();
        // The marker follows the data set's row as the model knows it, not the view's current
        // cell, which can differ for a moment while the cursor is being moved.
        if (!m || logico != m->CurrentRow()) return;
        TDataSet* ds = grade_->DataSet();
        p->save();
        p->setPen(palette().color(QPalette::ButtonText));
        if (ds && ds->State() == TDataSetState::dsInsert) {
            p->drawText(rect, Qt::AlignCenter, QStringLiteral("*"));
        } else {
            p->setBrush(palette().color(QPalette::ButtonText));
            // The arrow is at most 8 pixels high and shrinks in low rows. In a row 20 pixels high
            // h is 8: the points are 2 pixels left of the centre, 4 above and 4 below it, and the
            // tip is 4 pixels to the right.
            const int h = std::min(rect.height() - 6, 8), cx = rect.center().x(), cy = rect.center().y();
            const QPoint seta[3] = {QPoint(cx - h / 3, cy - h / 2), QPoint(cx - h / 3, cy + h / 2),
                                    QPoint(cx + h / 2, cy)};
            p->drawPolygon(seta, 3);
        }
        p->restore();
    }

  private:
    TwwDBGrid* grade_;
};

} // namespace

// The footers under the columns, written by code.
class TwwFooterBar : public QWidget {
  public:
    // A child of the grid, not of its viewport: updateGeometries lays it over the bottom of the
    // rows, with the viewport's left edge and width.
    explicit TwwFooterBar(TwwDBGrid* grade) : QWidget(grade), grade_(grade) {
        setObjectName(QStringLiteral("Rodape"));
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().color(QPalette::Button));
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        for (int c = 0; c < grade_->ColumnCount(); ++c) {
            if (grade_->isColumnHidden(c)) continue;
            // Column positions count from the viewport's left edge, which is also this bar's, so
            // they are used as they are. They change with horizontal scrolling, which is why the
            // grid updates the bar when its scroll bar moves.
            const QRect r(grade_->columnViewportPosition(c), 0, grade_->columnWidth(c), height());
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(r.right(), 0, r.right(), height());
            const QString texto = grade_->ColumnFooter(grade_->Column(c).FieldName);
            if (texto.isEmpty()) continue;
            // The field is needed just for the alignment: numbers go right, like amounts in a
            // column, and a column without a field goes left.
            TField* f = grade_->Model()->FieldAt(c);
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(r.adjusted(3, 0, -3, 0),
                       Qt::AlignVCenter |
                           ((f && IsNumericType(f->DataType)) ? Qt::AlignRight : Qt::AlignLeft),
                       texto);
        }
    }

  private:
    TwwDBGrid* grade_;
};

// The cells' editing: a column with an editor of its own shows that control in the cell (bound
// to the field, it reads and writes the field itself); the others get the plain text box. The
// grid knows which editor is open, so that a pending edit can be written from outside.
class TwwDBGrid::Delegate : public QStyledItemDelegate {
  public:
    explicit Delegate(TwwDBGrid* g) : QStyledItemDelegate(g), grade_(g) {}

    // The control registered by SetColumnEditor for the cell's column, or null when the column
    // uses the plain text box.
    QWidget* Proprio(const QModelIndex& i) const {
        return i.column() >= 0 && i.column() < grade_->ColumnCount()
                   ? grade_->ColumnEditor(grade_->Column(i.column()).FieldName)
                   : nullptr;
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& o,
                          const QModelIndex& i) const override {
        QWidget* e = Proprio(i);
        if (e) {
            // The control belongs to the screen and is only lent to the cell, so its parent is
            // noted before setParent replaces it. Being in guardiao_ is also how the other methods
            // tell a lent control from a text box made by the base class.
            guardiao_[e] = e->parentWidget();
            e->setParent(parent);
            e->show();
        } else {
            e = QStyledItemDelegate::createEditor(parent, o, i);
        }
        // Tells the grid which editor is open and on which field; UpdateRecord, FinishEditing and
        // closeEditor work from these two.
        grade_->cellEditor_ = e;
        grade_->cellField_ = i.column() >= 0 && i.column() < grade_->ColumnCount()
                                 ? grade_->Column(i.column()).FieldName
                                 : QString();
        return e;
    }
    void destroyEditor(QWidget* e, const QModelIndex& i) const override {
        // Only cellEditor_ is cleared: cellField_ stays, because the grid's closeEditor may run
        // after the editor is gone and still has to report which field was left.
        if (grade_->cellEditor_ == e) grade_->cellEditor_ = nullptr;
        auto it = guardiao_.find(e);
        // The base class disposes of the editor, which is right for a text box it created but
        // would destroy a control of the screen.
        if (it == guardiao_.end()) return QStyledItemDelegate::destroyEditor(e, i);
        // the control goes back to where the screen keeps it
        e->hide();
        e->setParent(it->second);
        guardiao_.erase(it);
    }
    void setEditorData(QWidget* e, const QModelIndex& i) const override {
        if (!guardiao_.count(e)) return QStyledItemDelegate::setEditorData(e, i);
        // A lent control bound to a data source reads its field itself, so it is asked to show it
        // again, which drops text typed and not yet written. Other controls are left as they are.
        if (auto* c = dynamic_cast<TCampoEditor*>(e); c && c->DataSource()) c->Refresh();
    }
    void setModelData(QWidget* e, QAbstractItemModel* m, const QModelIndex& i) const override {
        if (!guardiao_.count(e)) return QStyledItemDelegate::setModelData(e, m, i);
        // The value does not pass through the model: the control writes its own field. TDBDateEdit
        // derives from TDBEdit and so takes this branch with its own date conversion. For other
        // kinds of control nothing is written here.
        if (auto* t = dynamic_cast<TDBEdit*>(e))
            t->UpdateRecord();
        else if (auto* t = dynamic_cast<TDBMemo*>(e))
            t->UpdateRecord();
    }
    void updateEditorGeometry(QWidget* e, const QStyleOptionViewItem& o,
                              const QModelIndex& i) const override {
        if (!guardiao_.count(e)) return QStyledItemDelegate::updateEditorGeometry(e, o, i);
        QRect r = o.rect;
        // a list or a box with a search button needs its height to be usable
        r.setHeight(std::max(r.height(), e->minimumSizeHint().height()));
        e->setGeometry(r);
    }

  protected:
    bool eventFilter(QObject* o, QEvent* ev) override {
        auto* e = qobject_cast<QWidget*>(o);
        if (e && ev->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(ev);
            // Enter moves to the next column, as Tab does
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                (grade_->KeyOptions & dgEnterToTab) && k->modifiers() == Qt::NoModifier) {
                // The value is committed before closing, since closing takes the editor away. The
                // hint reaches the grid's closeEditor, which turns it into a move to the next
                // column without opening an editor there.
                Q_EMIT commitData(e);
                Q_EMIT closeEditor(e, QAbstractItemDelegate::EditNextItem);
                return true;
            }
            // a list that is open takes its own keys
            if (auto* c = qobject_cast<QComboBox*>(e); c && c->view() && c->view()->isVisible()) return false;
        }
        return QStyledItemDelegate::eventFilter(o, ev);
    }

  private:
    TwwDBGrid* grade_;
    mutable std::map<QWidget*, QWidget*> guardiao_; // an editor of the screen -> its own parent
};

// Hears the data source on the grid's behalf: reports a changed field through OnFieldChanged, and
// hides or shows columns again when the layout of the fields changes.
class TwwDBGrid::FieldLink : public TDataLink {
  public:
    explicit FieldLink(TwwDBGrid* g) : grade_(g) {}
    void DataEvent(TDataEvent ev, TField* field) override {
        switch (ev) {
        case TDataEvent::deFieldChange:
            if (field && grade_->OnFieldChanged) grade_->OnFieldChanged(grade_, field);
            break;
        case TDataEvent::deLayoutChange:
            grade_->UpdateHidden();
            break;
        default:
            break;
        }
        // Done after any event, because the marker depends on the data set's state (the arrow
        // becomes "*" on insert) and footer texts are aligned by their field's type.
        grade_->verticalHeader()->viewport()->update();
        if (grade_->footer_) grade_->footer_->update();
    }

  private:
    TwwDBGrid* grade_;
};

TwwDBGrid::TwwDBGrid(QWidget* parent) : QTableView(parent) {
    setHorizontalHeader(new THeaderGrade(this));
    setVerticalHeader(new TIndicador(this));
    setCornerButtonEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    // The grid watches the header's mouse to learn when a drag of a column edge ends; see
    // eventFilter.
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logico, int, int novo) {
        // Skips changes made by ApplyWidths and UpdateHidden, a width of zero, which is what
        // hiding a column reports, and columns that come from the data set's fields because cols_
        // is empty.
        if (applying_ || novo <= 0 || logico >= int(cols_.size())) return;
        cols_[logico].Width = PixelsToChars(novo);
        userWidths_.insert(chave(cols_[logico].FieldName));
        WriteSelectedLine(logico);
        // A drag reports many widths; the column is only noted here, and OnColWidthChanged runs
        // once, when the mouse button is released.
        resizedColumn_ = logico;
        if (footer_) footer_->update();
    });
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this](int, int de, int para) {
        // ApplyColumns moves sections too, to put them back in order; without this test it would
        // queue further column moves.
        if (applying_) return;
        // the columns are reordered once the header has finished its own move
        QMetaObject::invokeMethod(
            this, [this, de, para] { MoveColumn(de, para); }, Qt::QueuedConnection);
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (footer_) footer_->update();
    });
    // Scrolling by pixel is what updateGeometries counts on when it sets the scroll range from
    // heights.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setItemDelegate(new Delegate(this));
    // Comes last, as it acts on the headers set above and also decides, through SetReadOnly, what
    // starts an edit.
    SetOptions(options_);
}

TwwDBGrid::~TwwDBGrid() {
    // the link first, then the model: the view and its headers take the model's going as Qt's
    // views do (an empty model in its place), without laying themselves out again for no model
    link_.reset();
    model_.reset();
}

// Through the link: a data source that goes before the grid leaves it without one.
TDataSource* TwwDBGrid::DataSource() const {
    return link_ ? link_->DataSource() : nullptr;
}

TDataSet* TwwDBGrid::DataSet() const {
    return link_ ? link_->DataSet() : nullptr;
}

void TwwDBGrid::SetDataSource(TDataSource* source) {
    // The test of model_ lets the first call through even with a null source, so that the grid
    // gets its model. Later calls with the same source change nothing and keep the current cell.
    if (model_ && link_ && link_->DataSource() == source) return;
    link_.reset();
    // The old model lives until setModel has put the new one in the view. Destroying it earlier
    // would make the view switch to an empty model first and lay itself out twice.
    auto antigo = std::move(model_);
    model_ = std::make_unique<TDataSetModel>(source, nullptr);
    model_->SetColumns(cols_);
    // The handlers are looked up when a cell is asked for, so OnCalcCellColors and OnCalcCellIcon
    // may be assigned before or after the data source.
    model_->OnCellColors = [this](int row, TField* f, QColor& fg, QColor& bg, QFont& font) {
        if (OnCalcCellColors) OnCalcCellColors(this, f, row, fg, bg, font);
    };
    model_->OnCellIcon = [this](int row, TField* f) {
        return OnCalcCellIcon ? OnCalcCellIcon(this, f, row) : QIcon();
    };
    setModel(model_.get());
    antigo.reset();
    connect(model_.get(), &TDataSetModel::currentRowChanged, this, [this](int row) { SyncCurrent(row); });
    // A reset clears the view's current cell and may bring other columns, so widths, hidden
    // columns and the cursor are put back in this order: SyncCurrent needs to know which columns
    // are hidden.
    connect(model_.get(), &QAbstractItemModel::modelReset, this, [this] {
        ApplyWidths();
        UpdateHidden();
        SyncCurrent(model_->CurrentRow());
    });
    link_ = std::make_unique<FieldLink>(this);
    link_->SetDataSource(source);
    // The same three steps as after a reset, done by hand because the model received its columns
    // before the connection above existed.
    ApplyWidths();
    UpdateHidden();
    SyncCurrent(model_->CurrentRow());
}

// ---- columns ----

bool TwwDBGrid::ParseColumnLine(const QString& line, TGridColumn& column) {
    // The parts are field, width, title, read-only mark and group, separated by tabs. "CODIGO",
    // "10", "Código", "T" gives a read-only column 10 characters wide with no group. Parts left
    // out keep the defaults of TGridColumn. An empty field name, or a width that is negative or
    // not a whole number, such as "10a", makes the line invalid.
    const QStringList p = line.split(Tab);
    if (p.isEmpty() || p[0].trimmed().isEmpty()) return false;
    TGridColumn c;
    c.FieldName = p[0].trimmed();
    if (p.size() > 1) {
        bool ok = false;
        c.Width = p[1].trimmed().toInt(&ok);
        if (!ok || c.Width < 0) return false;
    }
    if (p.size() > 2) c.Title = p[2];
    if (p.size() > 3) c.ReadOnly = p[3].trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
    if (p.size() > 4) c.Group = p[4];
    // Assigned at the very end, so a line that is refused leaves the caller's column as it was.
    column = c;
    return true;
}

// The reverse of ParseColumnLine. The group is written only when there is one, so a line without
// it has four parts. The check value (Marcado) is not part of the line; it comes back from
// checks_.
QString TwwDBGrid::ColumnLine(const TGridColumn& c) {
    QString l = c.FieldName + Tab + QString::number(c.Width) + Tab + c.Title + Tab +
                (c.ReadOnly ? QStringLiteral("T") : QStringLiteral("F"));
    if (!c.Group.isEmpty()) l += Tab + c.Group;
    return l;
}

void TwwDBGrid::ApplySelected() {
    std::vector<TGridColumn> cols;
    // Lines that cannot be read are skipped here, whereas LoadFromIniFile refuses the whole
    // layout.
    for (const QString& l : Selected.Lines()) {
        TGridColumn c;
        if (ParseColumnLine(l, c)) cols.push_back(c);
    }
    // Filled in before the comparison below: cols_ already carries its check values, and a check
    // column would otherwise look changed at each call.
    for (TGridColumn& c : cols)
        if (auto m = checks_.find(c.FieldName.toUpper()); m != checks_.end()) c.Marcado = m->second;
    // the same columns with other read-only marks (a line that allows other changes than the last
    // one): the view keeps its geometry, its current cell and its editor
    const auto soLeitura = [&] {
        // Everything but ReadOnly must match, column by column and in the same order. An empty
        // list, or a grid without a model, goes through the full path.
        if (!model_ || cols.empty() || cols.size() != cols_.size()) return false;
        for (size_t i = 0; i < cols.size(); ++i) {
            const TGridColumn &a = cols[i], &b = cols_[i];
            if (a.FieldName != b.FieldName || a.Width != b.Width || a.Title != b.Title ||
                a.Group != b.Group || a.Marcado != b.Marcado)
                return false;
        }
        return true;
    };
    if (soLeitura()) {
        cols_ = std::move(cols);
        model_->UpdateColumns(cols_);
        viewport()->update();
        return;
    }
    cols_ = std::move(cols);
    ApplyColumns();
}

void TwwDBGrid::SetCheckColumn(const QString& fieldName, const QString& checked) {
    // Remembered by field name apart from cols_, so the mark may be set before the column exists
    // and survives a new column list.
    checks_[fieldName.toUpper()] = checked;
    ApplyColumns();
}

void TwwDBGrid::ApplyColumns() {
    for (TGridColumn& c : cols_)
        if (auto m = checks_.find(c.FieldName.toUpper()); m != checks_.end()) c.Marcado = m->second;
    // While this is set, the sectionMoved and sectionResized handlers ignore what the header
    // reports.
    applying_ = true;
    // the model keeps the header's sections across a reset: put them back in model order
    QHeaderView* h = horizontalHeader();
    // Each pass puts the right section at position v and leaves the earlier ones alone. For a
    // header showing 2, 0, 1: section 0 moves from position 1 to 0, giving 0, 2, 1; then section 1
    // moves from 2 to 1, giving 0, 1, 2.
    for (int v = 0; v < h->count(); ++v)
        if (h->logicalIndex(v) != v) h->moveSection(h->visualIndex(v), v);
    // Cleared before SetColumns, because the flag is not counted: ApplyWidths and UpdateHidden,
    // which run on a model reset, set it and clear it themselves, so it cannot be held across
    // them.
    applying_ = false;
    if (model_) model_->SetColumns(cols_);
    horizontalHeader()->updateGeometry();
    updateGeometries();
}

void TwwDBGrid::WriteSelectedLine(int index) {
    QStringList linhas;
    for (const TGridColumn& c : cols_)
        linhas << ColumnLine(c);
    // When Selected has one line per column, only the line at index is replaced and the others
    // stay as they were written. An index of -1, or a different number of lines (as when
    // unreadable ones were skipped), writes the whole list again.
    if (Selected.Count() == int(cols_.size()) && index >= 0 && index < Selected.Count()) {
        QStringList atuais = Selected.Lines();
        atuais[index] = linhas[index];
        Selected.Assign(atuais);
    } else {
        Selected.Assign(linhas);
    }
}

// Compares without regard to case and gives -1 for an unknown field; the callers turn that into an
// empty text, false or no action.
int TwwDBGrid::ColumnIndex(const QString& fieldName) const {
    for (int i = 0; i < int(cols_.size()); ++i)
        if (cols_[i].FieldName.compare(fieldName.trimmed(), Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QString TwwDBGrid::ColumnTitle(const QString& fieldName) const {
    int i = ColumnIndex(fieldName);
    return i < 0 ? QString() : cols_[i].Title;
}

void TwwDBGrid::SetColumnTitle(const QString& fieldName, const QString& title) {
    int i = ColumnIndex(fieldName);
    // An unknown field or an unchanged title ends here. Otherwise Selected is written too, so that
    // a later ApplySelected does not bring the old title back.
    if (i < 0 || cols_[i].Title == title) return;
    cols_[i].Title = title;
    WriteSelectedLine(i);
    if (model_) model_->UpdateColumns(cols_);
}

bool TwwDBGrid::ColumnReadOnly(const QString& fieldName) const {
    int i = ColumnIndex(fieldName);
    return i >= 0 && cols_[i].ReadOnly;
}

void TwwDBGrid::SetColumnReadOnly(const QString& fieldName, bool readOnly) {
    int i = ColumnIndex(fieldName);
    if (i < 0 || cols_[i].ReadOnly == readOnly) return;
    cols_[i].ReadOnly = readOnly;
    WriteSelectedLine(i);
    // UpdateColumns, not SetColumns: the read-only mark does not alter the layout, and this is the
    // call ApplySelected also uses to keep the current cell and the open editor.
    if (model_) model_->UpdateColumns(cols_);
}

QString TwwDBGrid::ColumnGroup(const QString& fieldName) const {
    int i = ColumnIndex(fieldName);
    return i < 0 ? QString() : cols_[i].Group;
}

void TwwDBGrid::MoveColumn(int fromIndex, int toIndex) {
    const int n = int(cols_.size());
    // The header may already show the drag, so even a move that cannot be made goes through
    // ApplyColumns, which puts the sections back. This is the case when cols_ is empty and the
    // columns come from the data set.
    if (fromIndex == toIndex || fromIndex < 0 || toIndex < 0 || fromIndex >= n || toIndex >= n) {
        ApplyColumns();
        return;
    }
    // The positions are those before and after the move, and toIndex counts once the column has
    // been taken out. Moving 0 to 2 in A, B, C, D leaves B, C, D and then gives B, C, A, D.
    TGridColumn c = cols_[fromIndex];
    cols_.erase(cols_.begin() + fromIndex);
    cols_.insert(cols_.begin() + toIndex, c);
    // The order changed, so all the lines are written again.
    WriteSelectedLine(-1);
    ApplyColumns();
    if (OnColumnMoved) OnColumnMoved(this, fromIndex, toIndex);
}

void TwwDBGrid::ResizeColumn(int index, int chars) {
    if (index < 0 || index >= int(cols_.size()) || chars <= 0) return;
    cols_[index].Width = chars;
    // Marks the width as chosen by the user, so ApplyWidths keeps it even when it cuts the title.
    // A drag of the column edge does the same.
    userWidths_.insert(chave(cols_[index].FieldName));
    WriteSelectedLine(index);
    ApplyWidths();
    if (OnColWidthChanged) OnColWidthChanged(this, index);
}

// A character of a column's width: at least a digit, so that codes and quantities fit whole.
static int LarguraCaractere(const QFontMetrics& fm) {
    // The 1 keeps the result above zero, as PixelsToChars divides by it.
    return std::max({1, fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0'))});
}

// The 10 pixels are a margin per column, taken off again by PixelsToChars. With characters 7
// pixels wide, 10 characters give 80 pixels, and 80 gives back (80 - 10) / 7 = 10.
int TwwDBGrid::CharsToPixels(int chars) const {
    return LarguraCaractere(fontMetrics()) * chars + 10;
}

int TwwDBGrid::PixelsToChars(int pixels) const {
    // Rounds to the nearest character and gives at least 1. With 7-pixel characters, 100 pixels is
    // 90 / 7 = 12.86, so 13; 12 pixels would round to 0 and becomes 1.
    return std::max(1, int(std::lround((pixels - 10) / double(LarguraCaractere(fontMetrics())))));
}

bool TwwDBGrid::ColumnShown(int index) const {
    if (cols_.empty()) return true;
    if (index < 0 || index >= int(cols_.size())) return false;
    TDataSet* ds = DataSet();
    if (!ds) return true;
    TField* f = ds->FindField(cols_[index].FieldName);
    // A column whose field is not found is shown only while the data set is closed and has no
    // persistent fields, when its fields cannot be known yet. Once it is open, or its fields are
    // fixed, such a column is hidden.
    if (!f) return !ds->Active() && !ds->HasPersistentFields();
    return f->Visible;
}

void TwwDBGrid::ApplyWidths() {
    if (!model_) return;
    applying_ = true;
    for (int i = 0; i < model_->columnCount(); ++i) {
        int chars = 0;
        if (!cols_.empty())
            chars = cols_[i].Width;
        else if (TField* f = model_->FieldAt(i))
            chars = f->DisplayWidth > 0 ? f->DisplayWidth : std::clamp(f->Size, 8, 30);
        // A width of 0 leaves the column as wide as the header already has it.
        if (chars <= 0) continue;
        int largura = CharsToPixels(chars);
        // a width of the program's never cuts the column's title; one the user chose is kept
        const bool doUsuario = !cols_.empty() && userWidths_.count(chave(cols_[i].FieldName)) > 0;
        // With 7-pixel characters, a width of 3 gives 31 pixels; if the title needs 60, the column
        // gets 60, unless the user chose the 3. With the titles switched off there is nothing to
        // protect.
        if (!doUsuario && (options_ & dgTitles))
            largura = std::max(largura, static_cast<THeaderGrade*>(horizontalHeader())->LarguraTitulo(i));
        setColumnWidth(i, largura);
    }
    applying_ = false;
}

void TwwDBGrid::UpdateHidden() {
    if (!model_) return;
    // Hiding and showing sections makes the header report new sizes; without the flag, a column
    // shown again would be recorded as resized by the user.
    applying_ = true;
    for (int i = 0; i < model_->columnCount(); ++i)
        setColumnHidden(i, !ColumnShown(i));
    applying_ = false;
    if (footer_) footer_->update();
}

void TwwDBGrid::SetOptions(int options) {
    options_ = options;
    horizontalHeader()->setVisible(options_ & dgTitles);
    verticalHeader()->setVisible(options_ & dgIndicator);
    horizontalHeader()->setSectionResizeMode((options_ & dgColumnResize) ? QHeaderView::Interactive
                                                                         : QHeaderView::Fixed);
    // One option rules both: columns that may be resized may also be dragged to another place.
    horizontalHeader()->setSectionsMovable(options_ & dgColumnResize);
    setSelectionBehavior((options_ & dgRowSelect) ? QAbstractItemView::SelectRows
                                                  : QAbstractItemView::SelectItems);
    // What starts an edit depends on dgEditing and dgRowSelect as well as on the read-only switch,
    // so it is worked out again for the new options.
    SetReadOnly(readOnly_);
    // The bar is created the first time it is asked for and afterwards only shown or hidden. Texts
    // set by SetColumnFooter live in the grid, so they may be given before it exists.
    if ((options_ & dgShowFooter) && !footer_) footer_ = new TwwFooterBar(this);
    if (footer_) footer_->setVisible(options_ & dgShowFooter);
    updateGeometries();
}

void TwwDBGrid::SetTitleLines(int lines) {
    // A minimum for the header's height; titles with more lines still get the room they need.
    titleLines_ = std::max(1, lines);
    horizontalHeader()->updateGeometry();
    updateGeometries();
}

void TwwDBGrid::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    if (readOnly_ || !(options_ & dgEditing) || (options_ & dgRowSelect))
        setEditTriggers(QAbstractItemView::NoEditTriggers);
    else
        // a click only chooses the cell: typing into it (or F2, a double click) edits it at once
        setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
}

int TwwDBGrid::Tag() const {
    // Kept as a dynamic property of the object; a grid that was never given a tag answers 0.
    return property("Tag").toInt();
}
void TwwDBGrid::SetTag(int tag) {
    setProperty("Tag", tag);
}

// ---- layout in an ini file ----

void TwwDBGrid::SaveToIniFile() {
    if (!IniAttributes.Enabled || IniAttributes.FileName.isEmpty() || IniAttributes.SectionName.isEmpty())
        return;
    // the layout as it was read leaves the file alone
    TIniFile(IniAttributes.FileName).ReplaceSection(IniAttributes.SectionName, ValoresIni());
}

std::vector<std::pair<QString, QString>> TwwDBGrid::ValoresIni() const {
    // For two columns the section holds Colunas=2, Coluna0 and Coluna1 as column lines and, when
    // there is a data set, Campos with the names of its fields. Campos lets LoadFromIniFile tell a
    // field that is new from one whose column was absent when the layout was saved.
    std::vector<std::pair<QString, QString>> valores{
        {QStringLiteral("Colunas"), QString::number(cols_.size())}};
    for (int i = 0; i < int(cols_.size()); ++i)
        valores.emplace_back(QStringLiteral("Coluna%1").arg(i), ColumnLine(cols_[i]));
    if (TDataSet* ds = DataSet())
        valores.emplace_back(QStringLiteral("Campos"), ds->FieldNames().join(QLatin1Char(',')));
    return valores;
}

void TwwDBGrid::LoadFromIniFile() {
    if (!IniAttributes.Enabled || IniAttributes.FileName.isEmpty() || IniAttributes.SectionName.isEmpty())
        return;
    // the section read once, its keys taken from it
    std::vector<std::pair<QString, QString>> secao;
    if (!TIniFile(IniAttributes.FileName).ReadSectionPairs(IniAttributes.SectionName, secao)) return;
    // The count comes first because it says how many ColunaN keys to read. A count below zero, the
    // -1 passed here included, is refused.
    const int n = InteiroIni(ValorSecao(secao, QStringLiteral("Colunas")), -1);
    if (n < 0) throw Exception(QStringLiteral("Configuração da grade %1 inválida").arg(objectName()));
    // Read into a list of its own, so a bad line raises the exception with the grid's present
    // columns untouched.
    std::vector<TGridColumn> lidas;
    for (int i = 0; i < n; ++i) {
        TGridColumn c;
        if (!ParseColumnLine(ValorSecao(secao, QStringLiteral("Coluna%1").arg(i)), c))
            throw Exception(QStringLiteral("Configuração da grade %1 inválida").arg(objectName()));
        lidas.push_back(c);
    }
    if (IniAttributes.CheckNewFields) {
        // Known fields are those in Campos plus the saved columns; a present column outside them
        // is added at the end. With Campos A,B,C, saved columns A and B, and present columns A, B,
        // C and D, C stays out because it was already known at saving, and D is added.
        QSet<QString> conhecidos;
        for (const QString& f :
             ValorSecao(secao, QStringLiteral("Campos")).split(QLatin1Char(','), Qt::SkipEmptyParts))
            conhecidos.insert(chave(f));
        for (const TGridColumn& c : lidas)
            conhecidos.insert(chave(c.FieldName));
        for (const TGridColumn& c : cols_)
            if (!conhecidos.contains(chave(c.FieldName))) lidas.push_back(c);
    }
    cols_ = std::move(lidas);
    WriteSelectedLine(-1);
    ApplyColumns();
}

// ---- indicator corner and footers ----

void TwwDBGrid::SetIndicatorButton(QAbstractButton* button) {
    if (indicator_ == button) return;
    indicator_ = button;
    if (button) {
        button->setParent(this);
        button->show();
        button->raise();
    }
    // Both headers take the button's size into account in their size hints, so both are measured
    // again before the geometry is redone.
    verticalHeader()->updateGeometry();
    horizontalHeader()->updateGeometry();
    updateGeometries();
}

void TwwDBGrid::SetColumnFooter(const QString& fieldName, const QString& text) {
    footers_[chave(fieldName)] = text;
    if (footer_) footer_->update();
}

QString TwwDBGrid::ColumnFooter(const QString& fieldName) const {
    auto it = footers_.find(chave(fieldName));
    return it == footers_.end() ? QString() : it->second;
}

QWidget* TwwDBGrid::FooterBar() const {
    return footer_;
}

void TwwDBGrid::updateGeometries() {
    // The base class goes first: it sets the scroll range for the rows alone, which is then
    // corrected for the footers.
    QTableView::updateGeometries();
    const QRect vp = viewport()->geometry();
    if (footer_ && footer_->isVisible()) {
        // the footers lie over the bottom of the rows; the scroll range grows by their height
        const int h = fontMetrics().height() + 6;
        // QRect::bottom is the last pixel inside, hence the + 1. With a viewport from 30 to 229
        // and a bar 20 high, the bar starts at 210 and ends at 229.
        footer_->setGeometry(vp.left(), vp.bottom() + 1 - h, vp.width(), h);
        footer_->raise();
        // With rows 500 pixels long, a viewport of 200 and a bar of 20, the range ends at 500 -
        // 180 = 320 instead of 300, so the last row can be scrolled clear of the bar.
        const int maximo = std::max(0, verticalHeader()->length() - (vp.height() - h));
        if (verticalScrollBar()->maximum() != maximo) verticalScrollBar()->setRange(0, maximo);
    }
    if (indicator_) {
        indicator_->move(frameWidth(), frameWidth());
        indicator_->raise();
    }
}

// ---- cursor and keys ----

void TwwDBGrid::SyncCurrent(int row) {
    // Brings the view to the data set's row. While syncing_ is set, currentChanged does not send
    // the move back to the data set; rows outside the model are ignored.
    if (!model_ || row < 0 || row >= model_->rowCount() || syncing_) return;
    syncing_ = true;
    // Keeps the column the user was in, or the last one used when the reset left no current cell.
    // If that column is hidden, the next visible one to the right is taken, and column 0 when
    // there is none.
    int col = currentIndex().isValid() ? currentIndex().column() : std::max(0, lastColumn_);
    for (int i = col; i < model_->columnCount() && isColumnHidden(i); ++i)
        col = i + 1;
    if (col >= model_->columnCount()) col = 0;
    setCurrentIndex(model_->index(row, col));
    syncing_ = false;
    verticalHeader()->viewport()->update();
}

void TwwDBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.isValid()) lastColumn_ = current.column();
    TDataSet* ds = DataSet();
    // Only a change of row made in the view goes on to the data set; moving along the row, or a
    // move that SyncCurrent itself makes, stops here.
    if (syncing_ || !ds || !ds->Active() || !current.isValid() || current.row() == previous.row()) return;
    if (current.row() == model_->CurrentRow()) return;
    try {
        // Record numbers start at 1 and rows at 0, so row 4 is record 5. Rows beyond those already
        // read are not asked for.
        if (current.row() < ds->LinhasLidas()) ds->SetRecNo(current.row() + 1);
    } catch (const std::exception& e) {
        // Moving can fail, for example when the row being left cannot be posted. The error is
        // shown here instead of passing through Qt's event handling.
        HandleException(this, e);
    }
    // The data set may have stayed where it was or gone elsewhere, so its actual row is read back
    // and the view set to it. That waits until Qt has finished the present change of cell, and
    // does not run if the grid is destroyed first.
    const int atual = model_->CurrentRow();
    QTimer::singleShot(0, this, [this, atual] { SyncCurrent(atual); });
}

void TwwDBGrid::keyPressEvent(QKeyEvent* e) {
    TDataSet* ds = DataSet();
    // Common condition for inserting, deleting and appending by key: an open data set that accepts
    // changes, in a grid that allows editing.
    const bool editavel = ds && ds->Active() && !readOnly_ && (options_ & dgEditing) && !ds->ReadOnly;
    try {
        if (e->key() == Qt::Key_Insert && e->modifiers() == Qt::NoModifier && editavel &&
            (KeyOptions & dgAllowInsert)) {
            ds->Insert();
            return;
        }
        if (e->key() == Qt::Key_Delete && (e->modifiers() & Qt::ControlModifier) && editavel &&
            (KeyOptions & dgAllowDelete) && !ds->IsEmpty()) {
            if (Dialogs().MessageDlg(QStringLiteral("Excluir o registro?"), QStringLiteral("Confirmação"),
                                     TMsgDlgType::mtConfirmation, mbOK | mbCancel) == mrOk)
                ds->Delete();
            return;
        }
        // With a cell editor open, Escape is left to the editor. Otherwise it drops the pending
        // changes of the whole row.
        if (e->key() == Qt::Key_Escape && ds &&
            (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert) &&
            state() != QAbstractItemView::EditingState) {
            ds->Cancel();
            return;
        }
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && (KeyOptions & dgEnterToTab) &&
            model_ && state() != QAbstractItemView::EditingState) {
            MoveToNextColumn(true);
            return;
        }
        // a character typed on a cell that cannot be edited goes to the next cell of the row that
        // can (the row's first one when none follows)
        if (editavel && model_ && state() != QAbstractItemView::EditingState && !e->text().isEmpty() &&
            e->text().at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QModelIndex atual = currentIndex();
            if (atual.isValid() && !(model()->flags(atual) & Qt::ItemIsEditable)) {
                const int n = horizontalHeader()->count();
                const int daqui = horizontalHeader()->visualIndex(atual.column());
                // Goes round the columns in the order shown, starting after the current one. With
                // 5 columns and the cursor at position 3, it tries 4, 0, 1 and 2, and does not
                // come back to 3.
                for (int k = 1; k < n; ++k) {
                    const int c = horizontalHeader()->logicalIndex((daqui + k) % n);
                    const QModelIndex i = atual.siblingAtColumn(c);
                    if (!isColumnHidden(c) && (model()->flags(i) & Qt::ItemIsEditable)) {
                        // The key is not used up here: it goes on to the base class at the end,
                        // which opens the editor on the new cell and puts the character in it.
                        setCurrentIndex(i);
                        break;
                    }
                }
            }
        }
        // Down on the last row appends a row, where the grid allows it
        if (e->key() == Qt::Key_Down && e->modifiers() == Qt::NoModifier && editavel &&
            (KeyOptions & dgAllowInsert) && model_ && state() != QAbstractItemView::EditingState &&
            (ds->IsEmpty() || currentIndex().row() >= model_->rowCount() - 1) &&
            ds->State() != TDataSetState::dsInsert) {
            // The handler replaces the plain Append, so it has to add the row itself. A row
            // already being inserted does not get here, so holding Down does not pile up new rows.
            if (OnAppendRow)
                OnAppendRow(this);
            else
                ds->Append();
            return;
        }
    } catch (const std::exception& ex) {
        // Errors raised by the data set, such as a row refused on insert or delete, are shown, and
        // the key goes no further.
        HandleException(this, ex);
        return;
    }
    QTableView::keyPressEvent(e);
}

bool TwwDBGrid::eventFilter(QObject* watched, QEvent* e) {
    if (watched == horizontalHeader()->viewport() && e->type() == QEvent::MouseButtonRelease &&
        resizedColumn_ >= 0) {
        // Takes the column noted during the drag and forgets it, so a later plain click on the
        // header reports nothing.
        const int c = resizedColumn_;
        resizedColumn_ = -1;
        // after the header has finished its own handling of the mouse
        QTimer::singleShot(0, this, [this, c] {
            if (OnColWidthChanged) OnColWidthChanged(this, c);
        });
    }
    return QTableView::eventFilter(watched, e);
}

void TwwDBGrid::UpdateRecord() {
    // Writes what was typed and leaves the editor open; FinishEditing also closes it.
    if (state() != QAbstractItemView::EditingState || !cellEditor_) return;
    commitData(cellEditor_);
}

// ---- cell editors ----

void TwwDBGrid::SetColumnEditor(const QString& fieldName, QWidget* editor) {
    // Null takes the registration away and the column goes back to the plain text box. The control
    // stays with the screen and moves into the cell only while it is edited.
    if (editor)
        editors_[chave(fieldName)] = editor;
    else
        editors_.erase(chave(fieldName));
}

QWidget* TwwDBGrid::ColumnEditor(const QString& fieldName) const {
    auto it = editors_.find(chave(fieldName));
    return it == editors_.end() ? nullptr : it->second;
}

void TwwDBGrid::FinishEditing() {
    // Held in a local variable because writing the value may show the rows again and clear
    // cellEditor_. closeEditor then sees that the editor is already gone and skips the base class.
    QWidget* editor = cellEditor_;
    if (!editor || state() != QAbstractItemView::EditingState) return;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TwwDBGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Copied first, since what runs below may open another editor and change cellField_.
    const QString campo = cellField_;
    const bool proxima = hint == QAbstractItemDelegate::EditNextItem;
    const bool anterior = hint == QAbstractItemDelegate::EditPreviousItem;
    // Tab and Enter only move on: the next cell is edited when the user types into it, after
    // the rules of the cell left have run
    if (editor && editor == cellEditor_)
        QTableView::closeEditor(editor, proxima || anterior ? QAbstractItemDelegate::NoHint : hint);
    else if (!QApplication::focusWidget() ||
             (editor && editor->isHidden() && QApplication::focusWidget() == editor))
        setFocus(); // the rows were shown again while the cell was written: its editor is gone already
    // The handler is free to destroy the grid, as when a screen closes itself; the pointer then
    // becomes null and the move below is skipped.
    QPointer<TwwDBGrid> vivo(this);
    // An edit given up with Escape arrives as RevertModelCache and is not reported.
    if (hint != QAbstractItemDelegate::RevertModelCache && OnCellEditorClosed)
        Protegido(this, [&] { OnCellEditorClosed(this, campo, editor); });
    // Moves after the handler, so the rules of the cell just left have run before the cursor may
    // change row and make the data set move.
    if (vivo && (proxima || anterior)) MoveToNextColumn(proxima);
}

bool TwwDBGrid::MoveToNextColumn(bool forward) {
    if (!model_ || model_->columnCount() == 0) return false;
    QModelIndex i = currentIndex();
    // Without a current cell, it starts just before the first column of row 0, so a forward move
    // lands on the first visible column.
    int linha = std::max(0, i.row()), c = i.isValid() ? i.column() : -1;
    const int n = model_->columnCount();
    for (;;) {
        c += forward ? 1 : -1;
        // Past the last column it goes on at the start of the next row, and backwards at the end
        // of the row before. With 3 visible columns, forward from row 0, column 2 goes to row 1,
        // column 0. At either end of the rows it gives false and the cursor stays.
        if (c >= n) {
            if (linha + 1 >= model_->rowCount()) return false;
            ++linha;
            c = 0;
        } else if (c < 0) {
            if (linha == 0) return false;
            --linha;
            c = n - 1;
        }
        if (!isColumnHidden(c)) break;
    }
    setCurrentIndex(model_->index(linha, c));
    return true;
}

// ---- export ----

namespace {

// A cell both as shown (texto) and as a value (valor), so that formats with real numbers and dates
// can store those. An invalid frente or fundo means the cell has no colour of its own.
struct Celula {
    QString texto;
    QVariant valor;
    QColor frente, fundo;
    bool negrito = false;
};

// The rows of a grid as they are exported.
struct Tabela {
    // titulos, grupos, rodape, campos and larguras run in parallel, one entry per exported column,
    // and each row in linhas has as many cells; the writers index them all with the same column
    // number.
    QString titulo;
    QStringList titulos, grupos, rodape;
    std::vector<TField*> campos;
    std::vector<int> larguras; // characters
    std::vector<std::vector<Celula>> linhas;
    bool temGrupos = false, temRodape = false;
};

// Flattens a title or text to one line: "Valor~total" becomes "Valor total". Each character is
// replaced singly, so a carriage return with line feed leaves two spaces.
QString umaLinha(QString t) {
    t.replace(QLatin1Char('~'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

void abre(QFile& f) {
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(f.fileName(), f.errorString()));
}

void grava(const QString& arquivo, const QByteArray& dados) {
    QFile f(arquivo);
    abre(f);
    // The file is buffered, so the flush is part of the test: a full disk may show up only there,
    // and the later closing would not report it.
    if (f.write(dados) != dados.size() || !f.flush())
        throw Exception(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, f.errorString()));
}

QString corHtml(const QColor& c) {
    return c.name(QColor::HexRgb);
}

// Also the source of the PDF, which prints this same page.
QString html(const Tabela& t, int opcoes) {
    QString h = QStringLiteral(
                    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title></head>\n<body>\n")
                    .arg(t.titulo.toHtmlEscaped());
    if ((opcoes & esoShowTitle) && !t.titulo.isEmpty())
        h += QStringLiteral("<h3>%1</h3>\n").arg(t.titulo.toHtmlEscaped());
    h += QStringLiteral(
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" style=\"border-collapse:collapse\">\n");
    const bool numero = opcoes & esoShowRecordNo;
    if (opcoes & esoShowHeader) {
        h += QStringLiteral("<thead>\n");
        if (t.temGrupos) {
            h += QStringLiteral("<tr>");
            if (numero) h += QStringLiteral("<th></th>");
            for (int c = 0; c < t.titulos.size();) {
                int n = 1;
                // Neighbours with the same group share one cell; columns without a group get one
                // each. Groups "", "A", "A", "B" give an empty cell, "A" across two columns, and
                // "B".
                while (!t.grupos[c].isEmpty() && c + n < t.titulos.size() && t.grupos[c + n] == t.grupos[c])
                    ++n;
                h += QStringLiteral("<th colspan=\"%1\">%2</th>").arg(n).arg(t.grupos[c].toHtmlEscaped());
                c += n;
            }
            h += QStringLiteral("</tr>\n");
        }
        h += QStringLiteral("<tr>");
        if (numero) h += QStringLiteral("<th>Nº</th>");
        // The text is escaped before "~" becomes a line break; the other way round, the break's
        // own tag would be escaped and shown as text.
        for (const QString& titulo : t.titulos)
            h += QStringLiteral("<th>%1</th>")
                     .arg(titulo.toHtmlEscaped().replace(QLatin1Char('~'), QStringLiteral("<br>")));
        h += QStringLiteral("</tr>\n</thead>\n");
    }
    h += QStringLiteral("<tbody>\n");
    for (int r = 0; r < int(t.linhas.size()); ++r) {
        // Rows count from 0, so the second, fourth and so on are shaded. A cell with a background
        // of its own covers the shade.
        const bool alterna = (opcoes & esoShowAlternating) && (r % 2 == 1);
        h += alterna ? QStringLiteral("<tr style=\"background-color:#eef2f7\">") : QStringLiteral("<tr>");
        if (numero) h += QStringLiteral("<td align=\"right\">%1</td>").arg(r + 1);
        for (int c = 0; c < int(t.linhas[r].size()); ++c) {
            const Celula& cel = t.linhas[r][c];
            QString estilo;
            if (opcoes & esoDynamicColors) {
                if (cel.frente.isValid()) estilo += QStringLiteral("color:%1;").arg(corHtml(cel.frente));
                if (cel.fundo.isValid())
                    estilo += QStringLiteral("background-color:%1;").arg(corHtml(cel.fundo));
                if (cel.negrito) estilo += QStringLiteral("font-weight:bold;");
            }
            h += QStringLiteral("<td");
            if (IsNumericType(t.campos[c]->DataType)) h += QStringLiteral(" align=\"right\"");
            if (!estilo.isEmpty()) h += QStringLiteral(" style=\"%1\"").arg(estilo);
            h += QLatin1Char('>') + cel.texto.toHtmlEscaped() + QStringLiteral("</td>");
        }
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</tbody>\n");
    if ((opcoes & esoShowFooter) && t.temRodape) {
        h += QStringLiteral("<tfoot><tr>");
        if (numero) h += QStringLiteral("<td></td>");
        for (int c = 0; c < t.rodape.size(); ++c)
            h += QStringLiteral("<td%1><b>%2</b></td>")
                     .arg(IsNumericType(t.campos[c]->DataType) ? QStringLiteral(" align=\"right\"")
                                                               : QString(),
                          t.rodape[c].toHtmlEscaped());
        h += QStringLiteral("</tr></tfoot>\n");
    }
    h += QStringLiteral("</table>\n</body></html>\n");
    return h;
}

QString sylkTexto(QString t) {
    t = umaLinha(t);
    // A semicolon separates the parts of a SYLK record, so one inside a text is doubled: a;b is
    // written as "a;;b".
    t.replace(QLatin1Char(';'), QStringLiteral(";;"));
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

QByteArray sylk(const Tabela& t, int opcoes) {
    QStringList l;
    l << QStringLiteral("ID;PWXL;N;E");
    // The record number, when asked for, takes the first column and shifts all the others by one.
    const int desloc = (opcoes & esoShowRecordNo) ? 1 : 0;
    const int colunas = int(t.campos.size()) + desloc;
    for (int c = 0; c < colunas; ++c) {
        int largura = 6;
        if (c >= desloc) {
            const int i = c - desloc;
            largura = t.larguras[i];
            // The best fit replaces the grid's width by the longest text of the column, title
            // included, counted in characters.
            if (opcoes & esoBestColFit) {
                largura = umaLinha(t.titulos[i]).size();
                for (const auto& linha : t.linhas)
                    largura = std::max<int>(largura, linha[i].texto.size());
            }
        }
        // Columns count from 1, and one character is added as a margin: a first column 10 wide
        // gives F;W1 1 11.
        l << QStringLiteral("F;W%1 %1 %2").arg(c + 1).arg(std::max(1, largura + 1));
    }
    int y = 0;
    // Writes to row y as it stands at the call, so y is raised before each row; rows and columns
    // count from 1. The content is put in last, so a "%1" inside a text is not taken for a
    // placeholder.
    auto celula = [&](int x, const QString& k) { l << QStringLiteral("C;Y%1;X%2;K%3").arg(y).arg(x).arg(k); };
    if ((opcoes & esoShowTitle) && !t.titulo.isEmpty()) {
        ++y;
        celula(1, sylkTexto(t.titulo));
    }
    if (opcoes & esoShowHeader) {
        ++y;
        if (desloc) celula(1, sylkTexto(QStringLiteral("Nº")));
        for (int c = 0; c < t.titulos.size(); ++c)
            celula(c + 1 + desloc, sylkTexto(t.titulos[c]));
    }
    for (int r = 0; r < int(t.linhas.size()); ++r) {
        ++y;
        if (desloc) celula(1, QString::number(r + 1));
        for (int c = 0; c < int(t.campos.size()); ++c) {
            const Celula& cel = t.linhas[r][c];
            if (cel.texto.isEmpty()) continue;
            const bool numero =
                IsNumericType(t.campos[c]->DataType) && cel.valor.isValid() && !cel.valor.isNull();
            // Numbers are written from the value, with a decimal point and up to 15 digits, not
            // from the formatted text. A null number that shows a text is written as text.
            celula(c + 1 + desloc,
                   numero ? QString::number(cel.valor.toDouble(), 'g', 15) : sylkTexto(cel.texto));
        }
    }
    if ((opcoes & esoShowFooter) && t.temRodape) {
        ++y;
        for (int c = 0; c < t.rodape.size(); ++c)
            if (!t.rodape[c].isEmpty()) celula(c + 1 + desloc, sylkTexto(t.rodape[c]));
    }
    l << QStringLiteral("E");
    // Encoded as Windows-1252, unlike the text and CSV files, which are UTF-8.
    return ToWin1252(l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Puts the text in quotes and doubles those inside it: 12" becomes "12""".
QString aspas(const QString& t) {
    QString s = t;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QByteArray texto(const Tabela& t, int opcoes, const QString& delimitador) {
    const bool numero = opcoes & esoShowRecordNo;
    auto valor = [&](const QString& v, TField* f) {
        const QString u = umaLinha(v);
        // Titles come without a field and are quoted like texts; numbers stay bare.
        return ((opcoes & esoDblQuoteFields) && (!f || !IsNumericType(f->DataType))) ? aspas(u) : u;
    };
    std::vector<QStringList> linhas;
    // Has one entry per output column, the record number included, and so also says how many
    // columns the fixed-width layout has.
    std::vector<bool> direita; // numbers are right-aligned in fixed-width columns
    if (numero) direita.push_back(true);
    for (TField* f : t.campos)
        direita.push_back(IsNumericType(f->DataType));
    if (opcoes & esoShowHeader) {
        QStringList l;
        if (numero) l << QStringLiteral("Nº");
        for (int c = 0; c < t.titulos.size(); ++c)
            l << valor(t.titulos[c], nullptr);
        linhas.push_back(l);
    }
    for (int r = 0; r < int(t.linhas.size()); ++r) {
        QStringList l;
        if (numero) l << QString::number(r + 1);
        for (int c = 0; c < int(t.campos.size()); ++c)
            l << valor(t.linhas[r][c].texto, t.campos[c]);
        linhas.push_back(l);
    }
    if ((opcoes & esoShowFooter) && t.temRodape) {
        QStringList l;
        if (numero) l << QString();
        for (int c = 0; c < t.rodape.size(); ++c)
            l << valor(t.rodape[c], t.campos[c]);
        linhas.push_back(l);
    }
    QStringList saida;
    if ((opcoes & esoShowTitle) && !t.titulo.isEmpty()) saida << t.titulo;
    if (delimitador.isEmpty()) {
        // fixed-width columns, never cutting a value
        std::vector<int> larg(direita.size(), 0);
        for (size_t c = 0; c < larg.size(); ++c) {
            // Starts from the grid's width and grows to the longest entry: width 5 with "ABCDEFG"
            // gives 7. The record number has no width in the grid, so it is measured from its
            // texts alone.
            if (c >= (numero ? 1u : 0u)) larg[c] = t.larguras[c - (numero ? 1 : 0)];
            for (const QStringList& l : linhas)
                larg[c] = std::max<int>(larg[c], l[int(c)].size());
        }
        for (const QStringList& l : linhas) {
            QStringList partes;
            for (int c = 0; c < l.size(); ++c)
                partes << (direita[c] ? l[c].rightJustified(larg[c]) : l[c].leftJustified(larg[c]));
            QString s = partes.join(QLatin1Char(' '));
            // The padding after the last column serves nothing, so it is taken off the end of the
            // line.
            while (s.endsWith(QLatin1Char(' ')))
                s.chop(1);
            saida << s;
        }
    } else {
        for (const QStringList& l : linhas)
            saida << l.join(delimitador);
    }
    return (saida.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

QString campoCsv(const QString& v, const QString& sep, bool sempreAspas) {
    // A field is quoted when it holds the separator, a quote or a line break, which would
    // otherwise split it or end the row early.
    if (sempreAspas || v.contains(sep) || v.contains(QLatin1Char('"')) || v.contains(QLatin1Char('\n')) ||
        v.contains(QLatin1Char('\r')))
        return aspas(v);
    return v;
}

QByteArray csv(const Tabela& t, int opcoes, const QString& delimitador) {
    const QString sep = delimitador.isEmpty() ? QStringLiteral(";") : delimitador;
    const bool numero = opcoes & esoShowRecordNo;
    const bool sempre = opcoes & esoDblQuoteFields;
    QStringList saida;
    if (opcoes & esoShowHeader) {
        QStringList l;
        if (numero) l << campoCsv(QStringLiteral("Nº"), sep, sempre);
        for (const QString& titulo : t.titulos)
            l << campoCsv(umaLinha(titulo), sep, sempre);
        saida << l.join(sep);
    }
    for (int r = 0; r < int(t.linhas.size()); ++r) {
        QStringList l;
        if (numero) l << QString::number(r + 1);
        // Numbers escape the general quoting, but campoCsv still quotes one that contains the
        // separator, as "1,50" does in a file separated by commas. Line breaks inside cells are
        // kept, whereas titles are flattened.
        for (int c = 0; c < int(t.campos.size()); ++c)
            l << campoCsv(t.linhas[r][c].texto, sep, sempre && !IsNumericType(t.campos[c]->DataType));
        saida << l.join(sep);
    }
    if ((opcoes & esoShowFooter) && t.temRodape) {
        QStringList l;
        if (numero) l << QString();
        for (const QString& v : t.rodape)
            l << campoCsv(v, sep, sempre);
        saida << l.join(sep);
    }
    // the byte-order mark lets spreadsheets read the accents
    return QByteArray("\xEF\xBB\xBF") +
           (saida.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

void pdf(const Tabela& t, int opcoes, const QString& arquivo) {
    QFile f(arquivo);
    // Opened here first, so a file that cannot be written raises the usual error. The file is
    // declared before the writer and therefore outlives it.
    abre(f);
    QPdfWriter w(&f);
    w.setTitle(t.titulo);
    w.setCreator(QStringLiteral("NVORDER"));
    w.setPageSize(QPageSize(QPageSize::A4));
    // More than six columns turn the page sideways.
    w.setPageOrientation(t.campos.size() > 6 ? QPageLayout::Landscape : QPageLayout::Portrait);
    w.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    QTextDocument doc;
    QFont fonte = doc.defaultFont();
    fonte.setPointSize(8);
    doc.setDefaultFont(fonte);
    doc.setHtml(html(t, opcoes));
    doc.print(&w);
}

// Owns the workbook being written and the formats created in it. Fecha must be called to finish
// the file and learn of errors; the destructor covers the case of an exception on the way.
class Planilha {
  public:
    explicit Planilha(const QString& arquivo) : arquivo_(arquivo) {
        const QByteArray nome = QFile::encodeName(arquivo);
        wb_ = workbook_new(nome.constData());
        if (!wb_) throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1").arg(arquivo));
        ws_ = workbook_add_worksheet(wb_, "Exporta");
    }
    ~Planilha() {
        if (wb_) workbook_close(wb_);
    }
    Planilha(const Planilha&) = delete;
    Planilha& operator=(const Planilha&) = delete;

    lxw_format* Formato(bool negrito, const QColor& frente, const QColor& fundo, const QString& numero) {
        const QString k = QStringLiteral("%1|%2|%3|%4")
                              .arg(negrito)
                              .arg(frente.isValid() ? frente.name() : QString(),
                                   fundo.isValid() ? fundo.name() : QString(), numero);
        // Cells that look the same share one format instead of creating one per cell. Bold red
        // text with the format 0.00 has the key "1|#ff0000||0.00". Nothing asked for gives null,
        // which the library takes as no format.
        auto it = formatos_.find(k);
        if (it != formatos_.end()) return it->second;
        if (!negrito && !frente.isValid() && !fundo.isValid() && numero.isEmpty()) return nullptr;
        lxw_format* f = workbook_add_format(wb_);
        if (negrito) format_set_bold(f);
        // The mask drops the opacity byte, as the library expects plain RGB: 0xFFEEF2F7 becomes
        // 0xEEF2F7.
        if (frente.isValid()) format_set_font_color(f, frente.rgb() & 0xFFFFFF);
        if (fundo.isValid()) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, fundo.rgb() & 0xFFFFFF);
        }
        if (!numero.isEmpty()) format_set_num_format(f, numero.toUtf8().constData());
        formatos_[k] = f;
        return f;
    }
    void Texto(int r, int c, const QString& t, lxw_format* f) {
        if (t.isEmpty()) return;
        Verifica(worksheet_write_string(ws_, lxw_row_t(r), lxw_col_t(c), t.toUtf8().constData(), f));
    }
    void Numero(int r, int c, double v, lxw_format* f) {
        Verifica(worksheet_write_number(ws_, lxw_row_t(r), lxw_col_t(c), v, f));
    }
    void Data(int r, int c, const QDateTime& d, lxw_format* f) {
        lxw_datetime dt{d.date().year(), d.date().month(),  d.date().day(),
                        d.time().hour(), d.time().minute(), double(d.time().second())};
        Verifica(worksheet_write_datetime(ws_, lxw_row_t(r), lxw_col_t(c), &dt, f));
    }
    void Largura(int c, double w) { worksheet_set_column(ws_, lxw_col_t(c), lxw_col_t(c), w, nullptr); }
    void Fecha() {
        lxw_error e = workbook_close(wb_);
        // The library frees the workbook on closing even when that fails, so the pointer is
        // cleared before the exception; otherwise the destructor would close it a second time.
        wb_ = nullptr;
        if (e != LXW_NO_ERROR)
            throw Exception(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                                .arg(arquivo_, QString::fromUtf8(lxw_strerror(e))));
    }

  private:
    // Turns the library's error code into an exception, for example when the rows go past the
    // sheet's limit.
    void Verifica(lxw_error e) {
        if (e != LXW_NO_ERROR)
            throw Exception(QStringLiteral("Erro na exportação: %1").arg(QString::fromUtf8(lxw_strerror(e))));
    }
    QString arquivo_;
    lxw_workbook* wb_ = nullptr;
    lxw_worksheet* ws_ = nullptr;
    std::map<QString, lxw_format*> formatos_;
};

void xlsx(const Tabela& t, int opcoes, const QString& arquivo) {
    Planilha p(arquivo);
    const int desloc = (opcoes & esoShowRecordNo) ? 1 : 0;
    // The next free row, counting from 0. It moves past the title, the groups and the header, and
    // then with the data loop, so the footer lands right after the last row.
    int r = 0;
    if ((opcoes & esoShowTitle) && !t.titulo.isEmpty())
        p.Texto(r++, 0, t.titulo, p.Formato(true, {}, {}, {}));
    if (opcoes & esoShowHeader) {
        if (t.temGrupos) {
            // The group is repeated over each of its columns, not joined into one cell as in the
            // HTML.
            for (int c = 0; c < t.grupos.size(); ++c)
                p.Texto(r, c + desloc, t.grupos[c], p.Formato(true, {}, {}, {}));
            ++r;
        }
        if (desloc) p.Texto(r, 0, QStringLiteral("Nº"), p.Formato(true, {}, {}, {}));
        for (int c = 0; c < t.titulos.size(); ++c)
            p.Texto(r, c + desloc, umaLinha(t.titulos[c]), p.Formato(true, {}, {}, {}));
        ++r;
    }
    const QColor alternada(0xEE, 0xF2, 0xF7);
    for (int i = 0; i < int(t.linhas.size()); ++i, ++r) {
        if (desloc) p.Numero(r, 0, i + 1, nullptr);
        for (int c = 0; c < int(t.campos.size()); ++c) {
            const Celula& cel = t.linhas[i][c];
            TField* f = t.campos[c];
            QColor frente, fundo;
            bool negrito = false;
            if (opcoes & esoDynamicColors) {
                frente = cel.frente;
                fundo = cel.fundo;
                negrito = cel.negrito;
            }
            // The alternating shade is used only where the cell has no background of its own, so
            // colours set by the grid's handler win.
            if (!fundo.isValid() && (opcoes & esoShowAlternating) && i % 2 == 1) fundo = alternada;
            // Null values go to the text branch, since as numbers or dates they would show as a
            // zero or a false date.
            const bool nulo = !cel.valor.isValid() || cel.valor.isNull();
            if (!nulo && IsNumericType(f->DataType)) {
                // The sheet gets the real number and the field's display format, so it can still
                // be used in sums.
                p.Numero(r, c + desloc, cel.valor.toDouble(),
                         p.Formato(negrito, frente, fundo, f->DisplayFormat));
            } else if (!nulo &&
                       (f->DataType == TFieldType::ftDate || f->DataType == TFieldType::ftDateTime) &&
                       cel.valor.toDateTime().isValid()) {
                p.Data(r, c + desloc, cel.valor.toDateTime(),
                       p.Formato(negrito, frente, fundo,
                                 f->DataType == TFieldType::ftDate ? QStringLiteral("dd/mm/yyyy")
                                                                   : QStringLiteral("dd/mm/yyyy hh:mm:ss")));
            } else {
                p.Texto(r, c + desloc, cel.texto, p.Formato(negrito, frente, fundo, {}));
            }
        }
    }
    if ((opcoes & esoShowFooter) && t.temRodape) {
        for (int c = 0; c < t.rodape.size(); ++c)
            p.Texto(r, c + desloc, t.rodape[c], p.Formato(true, {}, {}, {}));
    }
    for (int c = 0; c < int(t.campos.size()); ++c) {
        int largura = t.larguras[c];
        if (opcoes & esoBestColFit) {
            largura = umaLinha(t.titulos[c]).size();
            for (const auto& linha : t.linhas)
                largura = std::max<int>(largura, linha[c].texto.size());
        }
        p.Largura(c + desloc, std::max(4, largura + 1));
    }
    // The library puts the file together on closing, so a failure to write it shows up here.
    p.Fecha();
}

} // namespace

std::vector<int> TwwDBGrid::ExportColumns() const {
    std::vector<int> r;
    if (!model_) return r;
    // Leaves out hidden columns and those without a field; Export uses the field of each column
    // returned without testing it again.
    for (int i = 0; i < model_->columnCount(); ++i)
        if (ColumnShown(i) && model_->FieldAt(i)) r.push_back(i);
    return r;
}

void TwwDBGrid::Export() {
    TDataSet* ds = DataSet();
    if (!ds || !ds->Active()) throw Exception(QStringLiteral("Não há dados para exportar"));
    if (ExportOptions.FileName.isEmpty())
        throw Exception(QStringLiteral("Nome do arquivo de exportação não informado"));
    // Writes an edit still open in a cell, so the file has what the user sees typed.
    UpdateRecord();
    Tabela t;
    t.titulo = ExportOptions.TitleName.isEmpty() ? window()->windowTitle() : ExportOptions.TitleName;
    const std::vector<int> colunas = ExportColumns();
    for (int i : colunas) {
        TField* f = model_->FieldAt(i);
        QString titulo = cols_.empty() ? QString() : cols_[i].Title;
        // The title falls back from the column's own to the field's label and then to its name, so
        // a column does not go out untitled.
        if (titulo.isEmpty()) titulo = f->DisplayLabel.isEmpty() ? f->FieldName : f->DisplayLabel;
        t.titulos << titulo;
        t.grupos << (cols_.empty() ? QString() : cols_[i].Group.trimmed());
        t.temGrupos = t.temGrupos || !t.grupos.last().isEmpty();
        t.rodape << ColumnFooter(f->FieldName);
        t.temRodape = t.temRodape || !t.rodape.last().isEmpty();
        t.campos.push_back(f);
        t.larguras.push_back(cols_.empty() ? std::max(f->DisplayWidth, 8) : cols_[i].Width);
    }
    const int n = ds->RecordCount();
    for (int r = 0; r < n; ++r) {
        std::vector<Celula> linha;
        for (TField* f : t.campos) {
            Celula c;
            c.texto = ds->DisplayTextAt(r, f);
            c.valor = ds->ValueAt(r, f);
            if (OnCalcCellColors) {
                // The handler gets a fresh copy of the grid's font for each cell, so changes made
                // for one do not carry over to the next. A cell counts as bold only when the
                // handler made it so, not when the whole grid is bold.
                QFont fonte = font();
                OnCalcCellColors(this, f, r, c.frente, c.fundo, fonte);
                c.negrito = fonte.bold() && !font().bold();
            }
            linha.push_back(c);
        }
        t.linhas.push_back(std::move(linha));
    }
    const int o = ExportOptions.Options;
    const QString& arquivo = ExportOptions.FileName;
    switch (ExportOptions.ExportType) {
    case TwwGridExportType::wwgetHTML:
        grava(arquivo, html(t, o).toUtf8());
        break;
    case TwwGridExportType::wwgetSYLK:
        grava(arquivo, sylk(t, o));
        break;
    case TwwGridExportType::wwgetTxt:
        grava(arquivo, texto(t, o, ExportOptions.Delimiter));
        break;
    case TwwGridExportType::wwgetCSV:
        grava(arquivo, csv(t, o, ExportOptions.Delimiter));
        break;
    case TwwGridExportType::wwgetPDF:
        pdf(t, o, arquivo);
        break;
    case TwwGridExportType::wwgetXLSX:
        xlsx(t, o, arquivo);
        break;
    }
}

/*
 * Ties Qt widgets to the fields of a data set through data links, and builds a dialog that shows
 * one record in such widgets. Data set events reach a link, whose callbacks make the widget show
 * the field again or write what was typed. In the other direction, a user's change first asks the
 * link to put the data set in edit state and is put back when that is refused. Text boxes and
 * memos hold typed text under modified_ until it is written, while check boxes and combos write at
 * once and use showing_ to tell their own redraws from the user's changes.
 */
#include "platform/DBControls.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <utility>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// ---- field link ----

TField* TFieldDataLink::Field() const {
    // The field is looked up by name on each call and not kept, so a data set that makes its
    // fields anew leaves no stale pointer here.
    TDataSet* ds = DataSet();
    return ds && !FieldName.isEmpty() ? ds->FindField(FieldName) : nullptr;
}

// Field changes matter only to the link of that field. A state event means two things: while the
// data set is in edit or insert, the control hands over its pending text; in other states it shows
// the field again.
void TFieldDataLink::DataEvent(TDataEvent ev, TField* field) {
    switch (ev) {
    case TDataEvent::deFieldChange:
        // every link of the source hears of each field set: the name tells most of them apart
        // before the field is looked up
        if (field && OnDataChange && field->FieldName.compare(FieldName, Qt::CaseInsensitive) == 0 &&
            field == Field())
            OnDataChange();
        break;
    case TDataEvent::deUpdateState: {
        TDataSet* ds = DataSet();
        const bool editando =
            ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
        if (editando) {
            if (OnUpdateData) OnUpdateData();
        } else if (OnDataChange) {
            OnDataChange();
        }
        break;
    }
    // Record, data set, scroll and layout changes may alter what is shown whatever the field, so
    // the control refreshes without a test on the name.
    default:
        if (OnDataChange) OnDataChange();
        break;
    }
}

// Tells whether the field could be written at all. State and AutoEdit are left out, so a box
// accepts keys while browsing and Edit decides at the first one.
bool TFieldDataLink::CanModify() const {
    TField* f = Field();
    TDataSet* ds = DataSet();
    return f && ds && ds->Active() && !f->ReadOnly && !ds->ReadOnly && !f->Calculated();
}

// True means the data set is ready to take a value. With AutoEdit off, only an edit already begun
// elsewhere counts. The data set's Edit runs handlers and can raise, so callers here guard the
// call.
bool TFieldDataLink::Edit() {
    TDataSet* ds = DataSet();
    if (!CanModify()) return false;
    if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert) return true;
    if (!DataSource() || !DataSource()->AutoEdit) return false;
    ds->Edit();
    return true;
}

// ---- text editor ----

namespace {

class TSelecaoAoClicar : public QObject {
  public:
    // The box is the parent, so the filter lives as long as the box. textEdited fires for the
    // user's typing and not for setText, which lets digitado_ tell the two apart.
    explicit TSelecaoAoClicar(QLineEdit* caixa) : QObject(caixa), caixa_(caixa) {
        connect(caixa, &QLineEdit::textEdited, this, [this](const QString& t) { digitado_ = t; });
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        if (o != caixa_) return false;
        // the first click after the box took the focus (by that click, a key or the program: a
        // page shown focuses its first box), or after the program put another value in place of
        // what the user typed, selects the whole text, so that what is typed next replaces it; a
        // key typed first, or a second click, leaves the cursor where the user put it
        if (e->type() == QEvent::FocusIn) {
            selecionaNoClique_ = true;
            digitado_ = QString();
        } else if (e->type() == QEvent::FocusOut || e->type() == QEvent::KeyPress) {
            selecionaNoClique_ = false;
        } else if (e->type() == QEvent::MouseButtonRelease) {
            // If the user typed "12" and the program then made it "12,00", the texts differ and
            // this click selects all, even though the box had the focus already.
            const bool trocado = !digitado_.isNull() && caixa_->text() != digitado_;
            // std::exchange comes first in the test so that the flag is spent by this click
            // whatever the rest gives. A selection dragged with the mouse is kept, and masked
            // boxes are left alone.
            if ((std::exchange(selecionaNoClique_, false) || trocado) && !caixa_->hasSelectedText() &&
                caixa_->inputMask().isEmpty())
                caixa_->selectAll();
            digitado_ = QString();
        }
        // The event is only observed: returning false lets the box handle it as usual.
        return false;
    }

  private:
    QLineEdit* caixa_;
    bool selecionaNoClique_ = false;
    QString digitado_; // the text as the user's last key left it; null when he typed nothing since
};

} // namespace

void SelecionaTudoAoClicar(QLineEdit* Caixa) {
    if (Caixa) Caixa->installEventFilter(new TSelecaoAoClicar(Caixa));
}

TDBEdit::TDBEdit(QWidget* parent) : QLineEdit(parent) {
    SelecionaTudoAoClicar(this);
    // While modified_ is set, data events must not redraw the box, or they would wipe out text not
    // yet written.
    link_.OnDataChange = [this] {
        if (!modified_) Show();
    };
    link_.OnUpdateData = [this] {
        if (modified_) UpdateRecord();
    };
    // Only the first key after a Show does any work: it starts the edit and sets modified_. When
    // the edit is refused or raises, Show puts the field's text back and modified_ stays false, so
    // the next key tries again.
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (modified_) return;
        try {
            if (!link_.Edit()) {
                Show();
                return;
            }
        } catch (const std::exception& e) {
            Show();
            HandleException(this, e);
            return;
        }
        modified_ = true;
    });
    // Fires on Enter and on loss of focus. The write can raise, for instance on a value out of the
    // field's bounds, so it must not escape into Qt's signal code.
    connect(this, &QLineEdit::editingFinished, this, [this] { Protegido(this, [this] { UpdateRecord(); }); });
}

// Drops any pending text, since it clears modified_ and reloads from the field. Callers that must
// keep what was typed test modified_ first.
void TDBEdit::Show() {
    TField* f = link_.Field();
    modified_ = false;
    // every change of the data set shows each box again: only a change of state reaches Qt
    if (const bool somenteLeitura = readOnly_ || !link_.CanModify(); isReadOnly() != somenteLeitura)
        QLineEdit::setReadOnly(somenteLeitura);
    // the length set again puts the text back, with all that follows a change of it: only when
    // it changes
    if (f && f->Size > 0 && (f->DataType == TFieldType::ftString || f->DataType == TFieldType::ftFixedChar) &&
        maxLength() != f->Size)
        setMaxLength(f->Size);
    // With the focus the box holds the plain edit text, without it the formatted one. A missing
    // field, a closed data set or an empty one gives a blank box; a row being inserted does not
    // count as empty.
    QString t = !f || !f->DataSet()->Active() || f->DataSet()->IsEmpty() ? QString()
                : hasFocus()                                             ? f->Text()
                                                                         : f->DisplayText();
    // a code kept right-aligned in its width ("     1") is edited without its blanks: they would
    // fill the box and drop what is typed; the field's rules align what is written again
    if (hasFocus() && f && f->Size > 0 && t.size() == f->Size && t.startsWith(QLatin1Char(' ')))
        t = t.trimmed();
    // Setting equal text would still move the cursor, so it is skipped.
    if (text() != t) setText(t);
}

// modified_ is cleared only after WriteText returns: if the write raises, the typed text stays in
// the box, still pending, for the user to correct. The change event sent during the write is
// ignored because of the same flag, hence the Show at the end, which brings in what the field made
// of the text.
void TDBEdit::UpdateRecord() {
    if (!modified_) return;
    TField* f = link_.Field();
    if (!f) return;
    WriteText(f, text());
    modified_ = false;
    Show();
}

// The step of UpdateRecord that a descendant replaces to convert the text its own way, as
// TDBDateEdit does.
void TDBEdit::WriteText(TField* f, const QString& text) {
    f->SetText(text);
}

void TDBEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // Swaps the formatted text for the edit text. It must come before selectAll, because setText
    // would drop the selection.
    if (!modified_) Show();
    // reached from the keyboard, the box's text is selected: what is typed replaces it
    const Qt::FocusReason r = e->reason();
    if ((r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason) &&
        inputMask().isEmpty())
        selectAll();
}

void TDBEdit::focusOutEvent(QFocusEvent* e) {
    // The base call emits editingFinished, which writes the pending text. If that write failed,
    // modified_ is still set and the text is left as typed instead of being replaced by the
    // formatted value.
    QLineEdit::focusOutEvent(e);
    if (!modified_) Show();
}

void TDBEdit::keyPressEvent(QKeyEvent* e) {
    // Escape with text pending undoes this box alone and is consumed, so it does not also close
    // the dialog around it. The data set stays in edit state. With nothing pending, the key goes
    // its usual way.
    if (e->key() == Qt::Key_Escape && modified_) {
        modified_ = false;
        Show();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

TDBDateEdit::TDBDateEdit(QWidget* parent) : TDBEdit(parent) {
    setPlaceholderText(QStringLiteral("DD/MM/AAAA"));
}

// Blank text stores null. The value is set directly and not through SetText, so the field's
// OnSetText handler is not called for dates.
void TDBDateEdit::WriteText(TField* f, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        f->Clear();
    else
        f->SetAsDateTime(StrToDateTime(t));
}

// ---- editors of one field ----

void TCampoEditor::Escreve(QObject* dono, const std::function<void(TField*)>& escrita) {
    // Showing a value can emit the same signal as a user's change; without this test a redraw
    // would start an edit and write the field back.
    if (showing_) return;
    Protegido(dono, [&] {
        TField* f = link_.Field();
        // link_.Edit() stands last so that a read-only control or a missing field never puts the
        // data set in edit state. The widget has already changed by now, so a refusal must show
        // the field's value again.
        if (readOnly_ || !f || !link_.Edit()) {
            Show();
            return;
        }
        escrita(f);
    });
}

// ---- check box ----

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent) {
    link_.OnDataChange = [this] { Show(); };
    // toggled is emitted for setChecked too, so the calls made by Show arrive here and are stopped
    // by showing_ in Escreve.
    connect(this, &QCheckBox::toggled, this, [this](bool marcado) {
        Escreve(this, [&](TField* f) {
            if (f->DataType == TFieldType::ftBoolean)
                f->SetAsBoolean(marcado);
            else
                f->SetAsString(marcado ? ValueChecked : ValueUnchecked);
        });
    });
}

// Null, an empty data set and any text other than ValueChecked all show as unticked. The
// comparison ignores case and outer blanks: with ValueChecked "S", a stored "s " ticks the box.
void TDBCheckBox::Show() {
    showing_ = true;
    TField* f = link_.Field();
    bool marcado = false;
    if (f && f->DataSet()->Active() && !f->DataSet()->IsEmpty() && !f->IsNull())
        marcado = f->DataType == TFieldType::ftBoolean
                      ? f->AsBoolean()
                      : f->AsString().trimmed().compare(ValueChecked, Qt::CaseInsensitive) == 0;
    setChecked(marcado);
    showing_ = false;
}

// ---- code/description combo ----

TDBComboBox::TDBComboBox(QWidget* parent) : TMapListCombo(parent) {
    link_.OnDataChange = [this] { Show(); };
    // only the user's choice writes the field; items filled or a value shown by code do not
    connect(this, &QComboBox::activated, this, [this](int indice) {
        Escreve(this, [&](TField* f) {
            const QString codigo = indice < 0 ? QString() : Codigo(indice);
            // An item without a code stands for no value and stores null, not an empty text.
            if (codigo.isEmpty())
                f->Clear();
            else
                f->SetAsString(codigo);
        });
    });
}

void TDBComboBox::Show() {
    showing_ = true;
    TField* f = link_.Field();
    const bool temValor = f && f->DataSet()->Active() && !f->DataSet()->IsEmpty() && !f->IsNull();
    // A code the list does not have leaves the combo with nothing selected; the field keeps its
    // value, since only activated writes it.
    if (!temValor || !SetValue(f->AsString().trimmed())) setCurrentIndex(-1);
    showing_ = false;
}

// ---- look-up combo ----

class TDBLookupComboBox::ListLink : public TDataLink {
  public:
    // A second link, to the data set that supplies the list, apart from link_, which serves the
    // edited field.
    explicit ListLink(TDBLookupComboBox* c) : combo_(c) {}
    void DataEvent(TDataEvent ev, TField*) override {
        // Filling reads every row, so scrolling or a field change in the list's data set does not
        // trigger it.
        if (ev == TDataEvent::deDataSetChange || ev == TDataEvent::deLayoutChange) combo_->FillList();
    }

  private:
    TDBLookupComboBox* combo_;
};

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent)
    : TDBComboBox(parent), list_(std::make_unique<ListLink>(this)) {}

// Defined here, where ListLink is a complete type, as the unique_ptr needs to delete it.
TDBLookupComboBox::~TDBLookupComboBox() = default;

void TDBLookupComboBox::SetListSource(TDataSource* source, const QString& keyField,
                                      const QStringList& displayFields) {
    // The names are stored before the source is attached, so that a refill set off by attaching
    // already uses them.
    keyField_ = keyField;
    displayFields_ = displayFields;
    list_->SetDataSource(source);
    FillList();
}

TDataSource* TDBLookupComboBox::ListSource() const {
    return list_->DataSource();
}

// Builds one item per row by reading rows by position, which leaves the list's cursor where it is.
// RecordCount first brings in pages still on the server. A closed data set or an unknown key field
// gives an empty list.
void TDBLookupComboBox::FillList() {
    TDataSet* ds = list_->DataSet();
    QStringList itens;
    if (ds && ds->Active()) {
        TField* chave = ds->FindField(keyField_);
        std::vector<TField*> mostra;
        for (const QString& n : displayFields_)
            if (TField* f = ds->FindField(n)) mostra.push_back(f);
        if (chave)
            for (int r = 0; r < ds->RecordCount(); ++r) {
                QStringList partes;
                for (TField* f : mostra) {
                    const QString t = ds->DisplayTextAt(r, f).trimmed();
                    if (!t.isEmpty()) partes << t;
                }
                const QString codigo = ds->ValueAt(r, chave).toString().trimmed();
                // Each item is description, tab, code. Display texts "Parafuso" and "M8" with code
                // "12" give "Parafuso - M8", a tab and "12"; when all the texts are blank the code
                // serves as description too.
                itens << (partes.isEmpty() ? codigo : partes.join(QStringLiteral(" - "))) +
                             QLatin1Char('\t') + codigo;
            }
    }
    // An unchanged list is left alone, which keeps the selection. After a real change Show runs
    // again, because the field's code may have moved, appeared or gone.
    if (itens == Items()) return;
    SetItems(itens);
    Show();
}

// ---- memo ----

TDBMemo::TDBMemo(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true); // Tab leaves the memo, as in every other box of a form
    link_.OnDataChange = [this] {
        if (!modified_) Show();
    };
    link_.OnUpdateData = [this] {
        if (modified_) UpdateRecord();
    };
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // textChanged also fires when the program sets the text, unlike textEdited of a line edit,
        // so showing_ must rule out the memo's own Show.
        if (showing_ || modified_) return;
        // Starts false so that an exception in Edit counts as a refusal and the field's text is
        // put back.
        bool pode = false;
        Protegido(this, [&] { pode = !readOnly_ && link_.Edit(); });
        if (!pode) {
            Show();
            return;
        }
        modified_ = true;
    });
}

void TDBMemo::Show() {
    showing_ = true;
    modified_ = false;
    TField* f = link_.Field();
    QPlainTextEdit::setReadOnly(readOnly_ || !link_.CanModify());
    const QString t = !f || !f->DataSet()->Active() || f->DataSet()->IsEmpty() ? QString() : f->AsString();
    // setPlainText resets the cursor and the undo history, so it runs only when the text differs.
    if (toPlainText() != t) setPlainText(t);
    showing_ = false;
}

// An emptied memo stores null. As in TDBEdit, modified_ falls only after the write succeeded, so a
// failed one stays pending.
void TDBMemo::UpdateRecord() {
    if (!modified_) return;
    TField* f = link_.Field();
    if (!f) return;
    const QString t = toPlainText();
    if (t.isEmpty())
        f->Clear();
    else
        f->SetAsString(t);
    modified_ = false;
}

void TDBMemo::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    // QPlainTextEdit has no editingFinished signal, so losing the focus is the moment to write.
    Protegido(this, [this] { UpdateRecord(); });
}

// ---- record view ----

namespace {
struct Navegador {
    TwwNavButton botao;
    const char* nome;
    const char* dica;
    QStyle::StandardPixmap icone;
};
// The order here is the order on the bar. Names become the buttons' object names; the hints hold
// accented letters and are therefore decoded as UTF-8.
const Navegador navegador[] = {
    {nbFirst, "nbFirst", "Primeiro", QStyle::SP_MediaSkipBackward},
    {nbPrior, "nbPrior", "Anterior", QStyle::SP_MediaSeekBackward},
    {nbNext, "nbNext", "Próximo", QStyle::SP_MediaSeekForward},
    {nbLast, "nbLast", "Último", QStyle::SP_MediaSkipForward},
    {nbInsert, "nbInsert", "Inserir", QStyle::SP_FileDialogNewFolder},
    {nbDelete, "nbDelete", "Excluir", QStyle::SP_TrashIcon},
    {nbPost, "nbPost", "Gravar", QStyle::SP_DialogApplyButton},
    {nbCancel, "nbCancel", "Cancelar", QStyle::SP_DialogCancelButton},
    {nbSaveBookmark, "nbSaveBookmark", "Marcar posição", QStyle::SP_DialogSaveButton},
    {nbRestoreBookmark, "nbRestoreBookmark", "Voltar à posição marcada", QStyle::SP_DialogResetButton},
};
} // namespace

TwwRecordViewDialog::TwwRecordViewDialog(QWidget* owner) : TFormulario<QDialog>(owner) {
    layout_ = new QVBoxLayout(this);
    resize(420, 380);
}

// Makes the dialog's contents from the current settings. Deleting body_ destroys the widgets of
// the previous run, so the maps and button pointers that refer to them must be emptied along with
// it.
void TwwRecordViewDialog::Build() {
    delete body_;
    editors_.clear();
    labels_.clear();
    nav_.clear();
    ok_ = cancel_ = nullptr;
    body_ = new QWidget(this);
    auto* raiz = new QVBoxLayout(body_);
    raiz->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(body_);

    auto* barra = new QHBoxLayout;
    for (const Navegador& n : navegador) {
        if (!(NavigatorButtons & n.botao)) continue;
        auto* b = new QToolButton(body_);
        b->setObjectName(QString::fromLatin1(n.nome));
        b->setToolTip(QString::fromUtf8(n.dica));
        b->setIcon(style()->standardIcon(n.icone));
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [this, n] { Protegido(this, [&] { Navigate(n.botao); }); });
        barra->addWidget(b);
        nav_[n.botao] = b;
    }
    barra->addStretch(1);
    raiz->addLayout(barra);

    auto* rolagem = new QScrollArea(body_);
    rolagem->setWidgetResizable(true);
    auto* campos = new QWidget(rolagem);
    auto* form = new QFormLayout(campos);
    TDataSet* ds = DataSource ? DataSource->DataSet() : nullptr;
    // Each line holds field name, width, label and read-only mark, separated by tabs; missing
    // parts read as empty. "NOME", "40", "Nome~completo", "T" gives a read-only box at least 40
    // average characters wide with its label on two lines. A line whose field is not found is
    // skipped.
    for (const QString& linha : Selected.Lines()) {
        const QStringList p = linha.split(QLatin1Char('\t'));
        const QString nome = p.value(0).trimmed();
        TField* f = ds ? ds->FindField(nome) : nullptr;
        if (!f) continue;
        QString rotulo = p.size() > 2 && !p[2].isEmpty() ? p[2] : f->DisplayLabel;
        rotulo.replace(QLatin1Char('~'), QLatin1Char('\n'));
        const bool somenteLeitura =
            p.value(3).trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0;
        QWidget* editor;
        if (f->DataType == TFieldType::ftBoolean) {
            auto* e = new TDBCheckBox(campos);
            e->SetDataSource(DataSource);
            e->SetDataField(f->FieldName);
            e->SetReadOnly(somenteLeitura);
            editor = e;
        } else {
            TDBEdit* e = (f->DataType == TFieldType::ftDate || f->DataType == TFieldType::ftDateTime)
                             ? new TDBDateEdit(campos)
                             : new TDBEdit(campos);
            e->SetDataSource(DataSource);
            e->SetDataField(f->FieldName);
            e->SetReadOnly(somenteLeitura);
            // A missing or unreadable width converts to 0 and sets no minimum. Large ones stop at
            // 60 characters: with 80 asked and an average character of 7 pixels, the minimum is 60
            // * 7 + 12 = 432.
            const int largura = p.value(1).trimmed().toInt();
            if (largura > 0)
                e->setMinimumWidth(std::min(largura, 60) * e->fontMetrics().averageCharWidth() + 12);
            editor = e;
        }
        editor->setObjectName(QStringLiteral("ed") + f->FieldName);
        editor->installEventFilter(this);
        form->addRow(rotulo, editor);
        // Keys are in upper case because Editor and LabelText look up the trimmed, upper-cased
        // name.
        editors_[f->FieldName.toUpper()] = editor;
        labels_[f->FieldName.toUpper()] = rotulo;
    }
    rolagem->setWidget(campos);
    raiz->addWidget(rolagem, 1);

    if (OKCancelOptions & rvokShowOKCancel) {
        auto* botoes = new QDialogButtonBox(body_);
        ok_ = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
        cancel_ = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
        connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
        raiz->addWidget(botoes);
    } else {
        // Close ends the dialog as a rejection, so Execute cancels an edit still open; here a
        // change is kept only if it was posted before closing. ok_ and cancel_ stay null.
        auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, body_);
        connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
        raiz->addWidget(botoes);
    }
}

void TwwRecordViewDialog::Navigate(TwwNavButton b) {
    TDataSet* ds = DataSource ? DataSource->DataSet() : nullptr;
    if (!ds || !ds->Active()) return;
    switch (b) {
    case nbFirst:
        ds->First();
        break;
    case nbPrior:
        ds->Prior();
        break;
    case nbNext:
        ds->Next();
        break;
    case nbLast:
        ds->Last();
        break;
    case nbInsert:
        ds->Insert();
        break;
    case nbDelete:
        // The question is asked only when there is a row to delete.
        if (!ds->IsEmpty() &&
            Dialogs().MessageDlg(QStringLiteral("Excluir o registro?"), QStringLiteral("Confirmação"),
                                 TMsgDlgType::mtConfirmation, mbOK | mbCancel) == mrOk)
            ds->Delete();
        break;
    case nbPost:
        ds->Post();
        break;
    case nbCancel:
        ds->Cancel();
        break;
    case nbSaveBookmark:
        // Build does not reset the mark, so it lasts from one Execute to the next. The row may
        // have gone by then, which is why restoring checks it first and otherwise does nothing.
        mark_ = ds->GetBookmark();
        marked_ = true;
        break;
    case nbRestoreBookmark:
        if (marked_ && ds->BookmarkValid(mark_)) ds->GotoBookmark(mark_);
        break;
    }
}

// The state is read after the dialog closes, since the navigator may have posted or cancelled
// meanwhile. An edit begun before the call is settled here as well. OK returns true even when
// nothing was edited, and an error from Post goes to the caller.
bool TwwRecordViewDialog::Execute() {
    Build();
    const int r = Dialogs().ShowModal(this);
    TDataSet* ds = DataSource ? DataSource->DataSet() : nullptr;
    const bool editando =
        ds && (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert);
    if (r == mrOk) {
        if (editando) ds->Post();
        return true;
    }
    if (editando) ds->Cancel();
    return false;
}

// The pointer holds until the next Build, which destroys the editors; null for a field not shown.
QWidget* TwwRecordViewDialog::Editor(const QString& field) const {
    auto it = editors_.find(field.trimmed().toUpper());
    return it == editors_.end() ? nullptr : it->second;
}

QString TwwRecordViewDialog::LabelText(const QString& field) const {
    auto it = labels_.find(field.trimmed().toUpper());
    return it == labels_.end() ? QString() : it->second;
}

QAbstractButton* TwwRecordViewDialog::NavigatorButton(TwwNavButton button) const {
    auto it = nav_.find(button);
    return it == nav_.end() ? nullptr : it->second;
}

// With rvoEnterToTab, Enter in an editor moves to the next one. The key is consumed, or it would
// also press the dialog's default button.
bool TwwRecordViewDialog::eventFilter(QObject* watched, QEvent* e) {
    if ((Options & rvoEnterToTab) && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (auto* w = qobject_cast<QWidget*>(watched)) {
                // The text is written before the focus moves; check boxes need no such step,
                // having written when toggled.
                if (auto* edit = dynamic_cast<TDBEdit*>(w)) Protegido(edit, [edit] { edit->UpdateRecord(); });
                focusNextChild();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

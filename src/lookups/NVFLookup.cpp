/*
 * Gives the lookup dialogs their common behaviour: the modal run with its opening and closing
 * hooks, the keyboard rules and the result grid. Keys come in through keyPressEvent or, with the
 * focus on the result grid, through eventFilter; both pass them to Tecla, which asks TeclaPropria
 * before applying the shared keys. Around this stand helpers for the filters: builders for their
 * controls, a date edit that can be blank, storage of a filter group in an ini file, and a
 * delegate that paints pictures in one grid column.
 */
#include "lookups/NVFLookup.h"

#include "lookups/NVFLCCLA.h"
#include "lookups/NVFLCPAR.h"

#include "foundation/NVFDUMMY.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/Uteclas.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/MapListCombo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {
// Stands for "no date" in TDataFiltro, so this very day cannot be used as a filter value.
const QDate kDataVazia(1899, 12, 30);
}

TfrmLookup::TfrmLookup(QWidget* parent) : TFormulario<QDialog>(parent) {}

// AoFechar runs once after a completed AoMostrar, whether the dialog returns or throws; the
// exception then goes on to the caller. If AoMostrar itself throws, AoFechar is not called.
bool TfrmLookup::ExecutaModal() {
    AoMostrar();
    bool ok = false;
    try {
        // A dialog reused for several runs must not start with the Accepted of an earlier one.
        setResult(QDialog::Rejected);
        ok = Dialogs().ShowModal(this) == mrOk;
    } catch (...) {
        AoFechar();
        throw;
    }
    AoFechar();
    return ok;
}

QLineEdit* EditFiltro(const char* Nome, int Tamanho, bool Maiusculas) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(Nome));
    // Zero or a negative Tamanho leaves Qt's own length limit in place.
    if (Tamanho > 0) e->setMaxLength(Tamanho);
    // textEdited fires for the user's input only, so the setText below does not call this again.
    // Text set by the program is not converted either.
    if (Maiusculas)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const QString m = t.toUpper();
            if (m == t) return;
            // setText moves the cursor to the end. Typing b between A and C gives "AbC" with the
            // cursor at 2; it becomes "ABC" and the cursor goes back to 2.
            const int pos = e->cursorPosition();
            e->setText(m);
            e->setCursorPosition(pos);
        });
    return e;
}

QCheckBox* CaixaFiltro(const char* Nome, const QString& Texto) {
    auto* c = new QCheckBox(Texto);
    c->setObjectName(QLatin1String(Nome));
    return c;
}

TMapListCombo* ComboFiltro(const char* Nome) {
    auto* c = new TMapListCombo;
    c->setObjectName(QLatin1String(Nome));
    return c;
}

QGroupBox* ParFiltro(const QString& Titulo, QLineEdit* Inicia, QLineEdit* Contem) {
    auto* g = new QGroupBox(Titulo);
    auto* l = new QFormLayout(g);
    l->addRow(QStringLiteral("Inicia com"), Inicia);
    l->addRow(QStringLiteral("Contém"), Contem);
    return g;
}

// Fills rows 0 to 9 of Grade and returns 10, the first free row, so that the caller can add its
// own filters below.
int TControlesProduto::MontaFiltrosProduto(QGridLayout* Grade, const char* NomeCaixaProdutor,
                                           const QString& TextoProdutor, const QString& TextoClassificacao) {
    auto rotulo = [](const char* nome) {
        auto* l = new QLabel;
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    CheckBoxProdutor = CaixaFiltro(NomeCaixaProdutor, TextoProdutor);
    edMarcaFil = ComboFiltro("edMarcaFil");
    ComboDlgMarca = EditFiltro("ComboDlgMarca", 6, false);
    DBNOMMAR = rotulo("DBNOMMAR");
    Grade->addWidget(CheckBoxProdutor, 0, 0);
    Grade->addWidget(edMarcaFil, 0, 1);
    Grade->addWidget(ComboDlgMarca, 0, 2);
    Grade->addWidget(DBNOMMAR, 1, 1, 1, 2);
    CheckBoxDepto = CaixaFiltro("CheckBoxDepto", QStringLiteral("Departamento"));
    ComboDepto = ComboFiltro("ComboDepto");
    Grade->addWidget(CheckBoxDepto, 2, 0);
    Grade->addWidget(ComboDepto, 2, 1, 1, 2);
    // Names count from 1 and rows from 3: i = 2 creates CheckBoxClasse3, ComboClasse3 and
    // DBTextClass3 in row 5.
    for (int i = 0; i < 4; ++i) {
        const QByteArray n = QByteArray::number(i + 1);
        CheckBoxClasse[i] = CaixaFiltro(("CheckBoxClasse" + n).constData(), QString());
        ComboClasse[i] = ComboFiltro(("ComboClasse" + n).constData());
        DBTextClass[i] = rotulo(("DBTextClass" + n).constData());
        Grade->addWidget(CheckBoxClasse[i], 3 + i, 0);
        Grade->addWidget(DBTextClass[i], 3 + i, 1);
        Grade->addWidget(ComboClasse[i], 3 + i, 2);
    }
    ck_cla = CaixaFiltro("ck_cla", TextoClassificacao);
    cb_filcla = ComboFiltro("cb_filcla");
    cb_seqcla = EditFiltro("cb_seqcla", 10, false);
    ed_descla = rotulo("ed_descla");
    Grade->addWidget(ck_cla, 7, 0);
    Grade->addWidget(cb_filcla, 7, 1);
    Grade->addWidget(cb_seqcla, 7, 2);
    Grade->addWidget(ed_descla, 8, 1, 1, 2);
    ck_lpc = CaixaFiltro("ck_lpc", QStringLiteral("Prod. Controlado"));
    cb_lpc = ComboFiltro("cb_lpc");
    Grade->addWidget(ck_lpc, 9, 0);
    Grade->addWidget(cb_lpc, 9, 1, 1, 2);
    return 10;
}

bool TControlesProduto::ValorCaixa(const QCheckBox* Caixa) {
    return Caixa->isChecked();
}

QString TControlesProduto::ValorCombo(const TMapListCombo* Combo) {
    return Combo->Value();
}

QString TControlesProduto::ValorEdit(const QLineEdit* Edit) {
    return Edit->text();
}

// With Botao the search starts without a code; otherwise the typed code is the key, padded on the
// left to 6 characters, so "42" becomes four spaces and 42. A blank edit returns false without
// searching, and a failed search leaves the controls as they were.
bool TControlesProduto::LocalizaProdutor(bool Botao) {
    QString filial = edMarcaFil->Value(), codigo;
    if (!Botao) {
        codigo = ComboDlgMarca->text().trimmed().rightJustified(6, QLatin1Char(' '));
        if (codigo.trimmed().isEmpty()) return false;
    }
    if (!AchaPar().LocalizaProdutor(filial, codigo)) return false;
    edMarcaFil->SetValue(filial);
    ComboDlgMarca->setText(codigo);
    return true;
}

// The button starts with branch and code empty, ignoring what the controls hold. Whatever
// LocalizaClasse leaves in the two variables is written back, without a look at its outcome.
void TControlesProduto::EscolheClassificacao(bool Botao, TCustomConnection* Db) {
    QString filial = Botao ? QString() : cb_filcla->Value();
    QString codigo = Botao ? QString() : cb_seqcla->text().trimmed().rightJustified(10, QLatin1Char(' '));
    if (!Botao && codigo.trimmed().isEmpty()) return;
    AchaClasse(Db).LocalizaClasse(filial, codigo);
    cb_filcla->SetValue(filial);
    // A blank code is stored as an empty text, not as ten spaces; the description below is then
    // looked up with the same padded form.
    cb_seqcla->setText(codigo.trimmed().isEmpty() ? QString()
                                                  : codigo.trimmed().rightJustified(10, QLatin1Char(' ')));
    ed_descla->setText(Tdmlccla(Db).Descricao(filial, cb_seqcla->text()));
}

// Qt keeps override cursors on a stack, so these objects may be nested. The destructor removes one
// entry, also when the scope is left by an exception.
TCursorEspera::TCursorEspera() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TCursorEspera::~TCursorEspera() {
    QApplication::restoreOverrideCursor();
}

// Sets two palette roles because edits take their background from Base, while other controls, such
// as combos, may use Button.
void PintaHabilitado(QWidget* Controle, bool Habilitado) {
    Controle->setEnabled(Habilitado);
    QPalette p = Controle->palette();
    p.setColor(QPalette::Base, Habilitado ? CorJanela : CorDesabilitado);
    p.setColor(QPalette::Button, Habilitado ? CorJanela : CorDesabilitado);
    Controle->setPalette(p);
}

// Keys are filtered on the grid and double clicks on its viewport. Setting grade_ also makes Enter
// on this grid choose instead of moving the focus.
void TfrmLookup::DefineGradeResultado(TwwDBGrid* Grade) {
    grade_ = Grade;
    Grade->KeyOptions = 0;
    Grade->installEventFilter(this);
    Grade->viewport()->installEventFilter(this);
}

void TfrmLookup::Executa(const std::function<void()>& acao) {
    Protegido(this, acao);
}

// Done on show and not in the constructor, because the derived dialogs create their buttons after
// the base is built.
void TfrmLookup::showEvent(QShowEvent* e) {
    // Enter is the dialog's: no button takes it as the default
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (auto* pb = qobject_cast<QPushButton*>(b)) {
            pb->setAutoDefault(false);
            pb->setDefault(false);
        }
    QDialog::showEvent(e);
}

// Returns true when the key is used up. The order matters: Ctrl+F1 comes first, other modifier
// combinations are left to Qt, and TeclaPropria comes before the switch, so a derived dialog can
// redefine F4, F12, Esc and Enter.
bool TfrmLookup::Tecla(QKeyEvent* e) {
    // The mask drops the keypad flag; otherwise Enter on the numeric keypad would count as
    // modified and be refused below.
    const auto mods = e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (e->key() == Qt::Key_F1 && mods == Qt::ControlModifier) {
        TFormTeclas teclas(this);
        teclas.Mostra();
        return true;
    }
    if (mods) return false;
    if (TeclaPropria(e)) return true;
    switch (e->key()) {
    case Qt::Key_F4:
        // The key counts as used even when searching is not possible now, so it does not travel on
        // to another control.
        if (PodePesquisar()) Executa([this] { Pesquisar(); });
        return true;
    case Qt::Key_F12:
        if (PodeEscolher()) Executa([this] { Escolher(); });
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget* foco = focusWidget();
        // PodeEscolher is asked for F12 only. Enter here and the double click call Escolher
        // directly, so an override has to check for itself that there is something to choose.
        if (grade_ && foco == grade_) {
            Executa([this] { Escolher(); });
            return true;
        }
        // Multi-line editors and other item views keep Enter for themselves. In the remaining
        // controls it moves on to the next one, like Tab.
        if (qobject_cast<QTextEdit*>(foco) || qobject_cast<QPlainTextEdit*>(foco) ||
            qobject_cast<QAbstractItemView*>(foco))
            return false;
        focusNextChild();
        return true;
    }
    default:
        return false;
    }
}

// Offers keys to Tecla before the grid can use them. A refused key goes to the grid and, if
// ignored there, climbs to keyPressEvent and is offered again, so TeclaPropria should have no side
// effects when it returns false.
bool TfrmLookup::eventFilter(QObject* o, QEvent* e) {
    if (grade_ && e->type() == QEvent::KeyPress && o == grade_) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (Tecla(k)) return true;
    }
    if (grade_ && e->type() == QEvent::MouseButtonDblClick && o == grade_->viewport()) {
        Executa([this] { Escolher(); });
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TfrmLookup::keyPressEvent(QKeyEvent* e) {
    if (!Tecla(e)) QDialog::keyPressEvent(e);
}

// ---- dates ----

TDataFiltro::TDataFiltro(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    setCalendarPopup(true);
    setMinimumDate(kDataVazia);
    // Qt shows this text only while the date equals the minimum. It has to be a space, because an
    // empty special text turns the feature off.
    setSpecialValueText(QStringLiteral(" "));
    setDate(kDataVazia);
}

// An invalid QDate is the outside form of blank. DefineData maps it back to the minimum date, so a
// blank value survives a read and a write.
QDate TDataFiltro::Data() const {
    return date() == kDataVazia ? QDate() : date();
}

void TDataFiltro::DefineData(const QDate& d) {
    setDate(d.isValid() ? d : kDataVazia);
}

// Lets the user type over a blank or fully selected date from its first section. With today at
// 15/03, typing 07 into a blank edit gives 07/03 of the current year.
void TDataFiltro::keyPressEvent(QKeyEvent* e) {
    const QString texto = e->text();
    if (texto.size() == 1 && texto[0].isDigit() && !isReadOnly()) {
        QLineEdit* l = lineEdit();
        const bool vazia = date() == kDataVazia;
        if (vazia || (l->hasSelectedText() && l->selectedText() == l->text())) {
            // the sections typed next replace this date's: day, month and year in turn
            if (vazia) setDate(Clock().Now().date());
            setSelectedSection(sectionAt(0));
        }
    }
    QDateEdit::keyPressEvent(e);
}

// ---- filter groups ----

std::vector<TItemGrupo> ItensGrupo(const QGroupBox* Grupo) {
    std::vector<TItemGrupo> itens;
    // Only direct children with an object name count, since AplicaItensGrupo finds the control
    // again by that name. Controls other than check boxes and date filters are left out.
    for (QObject* o : Grupo->children()) {
        if (o->objectName().isEmpty()) continue;
        TItemGrupo item;
        item.Nome = o->objectName();
        if (auto* c = qobject_cast<QCheckBox*>(o)) {
            item.Tipo = TItemGrupo::tiCaixa;
            item.Marcado = c->isChecked();
        } else if (auto* d = dynamic_cast<TDataFiltro*>(o)) {
            item.Tipo = TItemGrupo::tiData;
            item.Data = d->Data();
        } else {
            continue;
        }
        itens.push_back(item);
    }
    return itens;
}

// An item whose control is gone or of another kind is skipped: the lookup or the cast gives null
// and neither branch runs.
void AplicaItensGrupo(QGroupBox* Grupo, const std::vector<TItemGrupo>& Itens) {
    for (const TItemGrupo& item : Itens) {
        QObject* o = Grupo->findChild<QObject*>(item.Nome, Qt::FindDirectChildrenOnly);
        if (auto* c = qobject_cast<QCheckBox*>(o))
            c->setChecked(item.Marcado);
        else if (auto* d = dynamic_cast<TDataFiltro*>(o))
            d->DefineData(item.Data);
    }
}

void GravaGrupoUsuario(const QGroupBox* Grupo, const QString& Form, const QString& Apelido) {
    TIniFile ini(ArquivoIni());
    GravaGrupoIni(ini, SecaoGrupo(Form, Apelido, Grupo->objectName()), ItensGrupo(Grupo));
}

void LeGrupoUsuario(QGroupBox* Grupo, const QString& Form, const QString& Apelido) {
    TIniFile ini(ArquivoIni());
    // The present state supplies the names and kinds to read, and also the starting values: an
    // item that the reading leaves untouched is applied with the value it already had.
    std::vector<TItemGrupo> itens = ItensGrupo(Grupo);
    LeGrupoIni(ini, SecaoGrupo(Form, Apelido, Grupo->objectName()), itens);
    AplicaItensGrupo(Grupo, itens);
}

// ---- pictures in a column ----

TImagemCelula::TImagemCelula(TwwDBGrid* Grade, const QString& Campo, std::function<int(int)> Indice)
    : QStyledItemDelegate(Grade), grade_(Grade), campo_(Campo), indice_(std::move(Indice)) {}

// Runs for the cells of the whole grid, so columns of other fields go straight to the standard
// painting.
void TImagemCelula::paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const {
    TField* f = grade_->Model() ? grade_->Model()->FieldAt(i.column()) : nullptr;
    if (!f || f->FieldName.compare(campo_, Qt::CaseInsensitive) != 0) {
        QStyledItemDelegate::paint(p, o, i);
        return;
    }
    QStyleOptionViewItem limpa(o);
    // Fills in the model's text and icon, so both must be cleared after it and not before. The
    // style then draws only the cell itself, such as its background and selection.
    initStyleOption(&limpa, i);
    limpa.text.clear();
    limpa.icon = QIcon();
    const QWidget* w = limpa.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &limpa, p, w);
    const int indice = IndiceImagem(i.row());
    // A negative index means no picture for this row; the cell stays blank, without its text.
    if (indice < 0) return;
    const QPixmap pix = DUMMY().img_forms_cor_16.Pixmap(indice);
    const QRect r = o.rect;
    // Centres the picture: in a cell at x = 100 that is 60 wide, a picture 16 wide starts at 100 +
    // 44 / 2 = 122.
    p->drawPixmap(r.x() + (r.width() - pix.width()) / 2, r.y() + (r.height() - pix.height()) / 2, pix);
}

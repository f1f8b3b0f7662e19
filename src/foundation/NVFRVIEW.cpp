/*
 * Shows one record of a data set as a column or row of labelled editors and writes back what the
 * user types. Rebuild creates the editors from the fields, and Refresh fills them; Link calls one
 * or the other when the data set reports an event, and Saida passes an editor's text to Escreve
 * when it loses focus. The dialog around the panel adds the choice of layout and the navigation
 * buttons. MostraPainelRegistro runs it all, pairing FormShow with FormClose so that a data set
 * opened for the display is closed again.
 */
#include "foundation/NVFRVIEW.h"
#include "foundation/LOPanel.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/RtfText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TRecordPanelDemo* RecordPanelDemo = nullptr;

namespace {

constexpr int kAlturaMemo = 75;

bool ehMemo(const TField* f) {
    return f->DataType == TFieldType::ftMemo;
}

// Gives the text an editor shows, with memos reduced from RTF to plain text. Refresh and Escreve
// must both use it: Escreve compares the editor with this text to see whether anything was
// changed.
QString textoDoCampo(const TField* f) {
    if (ehMemo(f)) return RtfToPlainText(f->AsString());
    return f->DisplayText();
}

} // namespace

// Passes data set events to the panel. Only a layout change recreates the editors; other events
// just refill them, so the focus and the widgets survive moving from record to record.
class TwwRecordViewPanel::Link : public TDataLink {
  public:
    explicit Link(TwwRecordViewPanel* p) : painel(p) {}
    void DataEvent(TDataEvent ev, TField*) override {
        if (ev == TDataEvent::deLayoutChange)
            painel->Rebuild();
        else
            painel->Refresh();
    }
    TwwRecordViewPanel* painel;
};

// Leaving an editor of the panel writes its text.
class TwwRecordViewPanel::Saida : public QObject {
  public:
    // The editor is the parent, so the filter is destroyed with it at the next Rebuild. It holds
    // the field's name and not a pointer, and Escreve looks the field up again when it writes.
    Saida(TwwRecordViewPanel* p, QObject* editor, QString campo)
        : QObject(editor), painel(p), campo_(std::move(campo)) {}

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::FocusOut) {
            QString texto;
            if (auto* l = qobject_cast<QLineEdit*>(o))
                texto = l->text();
            else if (auto* m = qobject_cast<QPlainTextEdit*>(o))
                texto = m->toPlainText();
            // Escreve rethrows data set errors, and an exception must not travel through Qt's
            // event handling, so the call runs inside Protegido.
            Protegido(painel, [&] { painel->Escreve(campo_, texto); });
        }
        // The base returns false, so the editor still gets its own focus event.
        return QObject::eventFilter(o, e);
    }

  private:
    TwwRecordViewPanel* painel;
    QString campo_;
};

TwwRecordViewPanel::TwwRecordViewPanel(QWidget* parent)
    : QScrollArea(parent), link_(std::make_unique<Link>(this)) {
    setObjectName(QStringLiteral("wwRecordViewPanel1"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
}

// Defined here because the unique_ptr needs the complete Link type to delete it.
TwwRecordViewPanel::~TwwRecordViewPanel() = default;

TDataSource* TwwRecordViewPanel::DataSource() const {
    return link_->DataSource();
}

void TwwRecordViewPanel::SetDataSource(TDataSource* fonte) {
    link_->SetDataSource(fonte);
}

void TwwRecordViewPanel::SetStyle(TStyle s) {
    if (style_ == s) return;
    style_ = s;
    Rebuild();
}

void TwwRecordViewPanel::SetReadOnly(bool r) {
    if (readOnly_ == r) return;
    readOnly_ = r;
    Rebuild();
}

// Writes one editor's text to its field and posts the row at once. It does nothing for an unknown
// or read-only field, a closed data set or an unchanged text, so merely tabbing through the panel
// does not put the data set into edit.
void TwwRecordViewPanel::Escreve(const QString& campo, const QString& texto) {
    TDataSet* ds = link_->DataSet();
    TField* f = ds && ds->Active() ? ds->FindField(campo) : nullptr;
    if (!f || f->ReadOnly) return;
    // With no record the editors are blank: a blank text then means nothing was typed, while any
    // other text starts a new record. A data set already inserting is treated as having a row.
    const bool vazio = ds->IsEmpty() && ds->State() != TDataSetState::dsInsert;
    if (vazio ? texto.isEmpty() : textoDoCampo(f) == texto) return;
    try {
        if (vazio)
            ds->Append();
        else if (ds->State() == TDataSetState::dsBrowse)
            ds->Edit();
        // An empty editor clears the field and does not store an empty text.
        if (texto.isEmpty())
            f->Clear();
        else
            f->SetText(texto);
        ds->Post();
    } catch (...) {
        // a text the field cannot take: the row as it was, shown again
        if (ds->State() != TDataSetState::dsBrowse) ds->Cancel();
        Refresh();
        // The caller still has to report the error; only the row and the display have been
        // restored here.
        throw;
    }
}

void TwwRecordViewPanel::SetStretch(bool s) {
    if (stretch_ == s) return;
    stretch_ = s;
    Rebuild();
}

QStringList TwwRecordViewPanel::FieldNames() const {
    return ordem_;
}

// The maps are keyed by upper-case name, so any spelling of the field's name finds its editor;
// null when the panel does not show it.
QWidget* TwwRecordViewPanel::Editor(const QString& campo) const {
    auto it = editores_.find(campo.toUpper());
    return it == editores_.end() ? nullptr : it->second;
}

QString TwwRecordViewPanel::LabelText(const QString& campo) const {
    auto it = rotulos_.find(campo.toUpper());
    return it == rotulos_.end() ? QString() : it->second;
}

// Builds a complete new body and swaps it in at the end. The maps are emptied first because their
// pointers belong to the old body, so an editor obtained earlier must not be used after this call.
void TwwRecordViewPanel::Rebuild() {
    editores_.clear();
    rotulos_.clear();
    ordem_.clear();
    auto* corpo = new QWidget;
    auto* grade = new QGridLayout(corpo);
    grade->setContentsMargins(6, 6, 6, 6);
    TDataSet* ds = link_->DataSet();
    std::vector<TField*> campos;
    if (ds) {
        // A non-empty Selected sets both the fields and their order, even for fields not marked
        // visible; names the data set does not know are skipped. An empty one gives all visible
        // fields.
        if (Selected.Count() > 0) {
            for (int i = 0; i < Selected.Count(); ++i)
                if (TField* f = ds->FindField(Selected[i].section(QLatin1Char('\t'), 0, 0).trimmed()))
                    campos.push_back(f);
        } else
            for (int i = 0; i < ds->FieldCount(); ++i)
                if (ds->Fields(i)->Visible) campos.push_back(ds->Fields(i));
    }
    std::map<QString, bool> somenteLeitura;
    // The fourth tab-separated part of an entry makes its field read-only when it is "T". Fields
    // without an entry read as false below, since the map creates a missing key with that value.
    for (int i = 0; i < Selected.Count(); ++i)
        somenteLeitura[Selected[i].section(QLatin1Char('\t'), 0, 0).trimmed().toUpper()] =
            Selected[i].section(QLatin1Char('\t'), 3, 3).trimmed() == QLatin1String("T");
    int n = 0;
    for (TField* f : campos) {
        const QString chave = f->FieldName.toUpper();
        const QString rotulo = f->DisplayLabel.isEmpty() ? f->FieldName : f->DisplayLabel;
        auto* lb = new QLabel(rotulo, corpo);
        const bool leitura = readOnly_ || f->ReadOnly || somenteLeitura[chave];
        QWidget* ed = nullptr;
        if (ehMemo(f)) {
            auto* m = new QPlainTextEdit(corpo);
            m->setReadOnly(leitura);
            m->setFixedHeight(kAlturaMemo);
            ed = m;
        } else {
            auto* e = new QLineEdit(corpo);
            e->setReadOnly(leitura);
            if (!stretch_ || style_ == rvpsHorizontal) {
                // The width in characters is the display width, else the field size, else 12, held
                // between 4 and 60: a size of 100 with no display width gives 60, and a display
                // width of 2 gives 4. With characters averaging 7 pixels, 12 of them make 7 * 12 +
                // 12 = 96 pixels.
                const int chars =
                    std::clamp(f->DisplayWidth > 0 ? f->DisplayWidth : (f->Size > 0 ? f->Size : 12), 4, 60);
                e->setFixedWidth(e->fontMetrics().averageCharWidth() * chars + 12);
            }
            ed = e;
        }
        ed->setObjectName(f->FieldName);
        // Read-only editors get no filter, so leaving them never tries to write.
        if (!leitura) ed->installEventFilter(new Saida(this, ed, f->FieldName));
        lb->setBuddy(ed);
        if (style_ == rvpsVertical) {
            grade->addWidget(lb, n, 0, Qt::AlignRight | Qt::AlignTop);
            // An empty alignment lets the editor fill its cell, which memos do in both vertical
            // layouts; the others keep their fixed width at the left unless stretched.
            grade->addWidget(ed, n, 1, stretch_ || ehMemo(f) ? Qt::Alignment() : Qt::AlignLeft);
        } else {
            grade->addWidget(lb, 0, n, Qt::AlignLeft | Qt::AlignBottom);
            grade->addWidget(ed, 1, n, Qt::AlignLeft | Qt::AlignTop);
        }
        editores_[chave] = ed;
        rotulos_[chave] = rotulo;
        ordem_ << f->FieldName;
        ++n;
    }
    if (style_ == rvpsVertical) {
        grade->setColumnStretch(1, 1);
        // Row n lies below the last field and takes the spare height, keeping the fields together
        // at the top. In the horizontal layout column n and row 2, under the labels and editors,
        // do the same.
        grade->setRowStretch(n, 1);
    } else {
        grade->setColumnStretch(n, 1);
        grade->setRowStretch(2, 1);
    }
    setWidget(corpo); // frees the previous editors
    Refresh();
}

// Refills the existing editors by field name, blank when there is no open record. Text typed but
// not yet written is replaced. Setting the text does not write to the data set, as only a loss of
// focus does that.
void TwwRecordViewPanel::Refresh() {
    TDataSet* ds = link_->DataSet();
    for (const QString& nome : ordem_) {
        QWidget* ed = Editor(nome);
        TField* f = ds ? ds->FindField(nome) : nullptr;
        const QString texto = f && ds->Active() && !ds->IsEmpty() ? textoDoCampo(f) : QString();
        if (auto* e = qobject_cast<QLineEdit*>(ed))
            e->setText(texto);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(ed))
            m->setPlainText(texto);
    }
}

TRecordPanelDemo::TRecordPanelDemo(QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("RecordPanelDemo"));
    setWindowTitle(QStringLiteral("Detalhe"));
    LayoutPanel1 = new TLayoutPanel(this);
    LayoutPanel1->setObjectName(QStringLiteral("LayoutPanel1"));
    LayoutPanel1->setFixedHeight(52);

    rgApresentacao = new QGroupBox(QStringLiteral("Apresentação:"), LayoutPanel1);
    rgApresentacao->setObjectName(QStringLiteral("rgApresentacao"));
    rgApresentacao->setToolTip(QStringLiteral("Apresenta os detalhes de forma vertical ou horizontal"));
    rbVertical = new QRadioButton(QStringLiteral("Vertical "), rgApresentacao);
    rbVerticalAjustado = new QRadioButton(QStringLiteral("Vertical Ajustado"), rgApresentacao);
    rbHorizontal = new QRadioButton(QStringLiteral("Horizontal"), rgApresentacao);
    auto* lr = new QHBoxLayout(rgApresentacao);
    lr->setContentsMargins(6, 2, 6, 2);
    for (QRadioButton* r : {rbVertical, rbVerticalAjustado, rbHorizontal})
        lr->addWidget(r);
    rbVertical->setChecked(true);
    rgApresentacao->setGeometry(4, 2, 300, 46);

    wwDBNavigator1 = new QWidget(LayoutPanel1);
    wwDBNavigator1->setObjectName(QStringLiteral("wwDBNavigator1"));
    auto* ln = new QHBoxLayout(wwDBNavigator1);
    ln->setContentsMargins(0, 0, 0, 0);
    ln->setSpacing(0);
    auto botao = [&](const QString& texto, const QString& dica) {
        auto* b = new QToolButton(wwDBNavigator1);
        b->setText(texto);
        b->setToolTip(dica);
        b->setFixedSize(25, 25);
        ln->addWidget(b);
        return b;
    };
    nvFirst = botao(QStringLiteral("|<"), QString());
    nvPriorPage = botao(QStringLiteral("<<"), QStringLiteral("Volta 10 itens"));
    nvPrior = botao(QStringLiteral("<"), QStringLiteral("Retorna ao item anterior"));
    nvNext = botao(QStringLiteral(">"), QStringLiteral("Avança para o próximo item"));
    nvNextPage = botao(QStringLiteral(">>"), QStringLiteral("Avança 10 itens"));
    nvLast = botao(QStringLiteral(">|"), QString());
    // The six buttons of 25 pixels make the width of 150, and 312 is the radio group's 4 + 300
    // plus the gap of 8 that the edge rules below also use.
    wwDBNavigator1->setGeometry(312, 14, 150, 25);

    // the navigator follows the radio group, centred on it
    TEdgeSpecs nav;
    nav[0] = TEdgeSpec{rgApresentacao, leLeft, 0, leRight, lkAfter, 8};
    nav[1] = TEdgeSpec{rgApresentacao, leCenter, 0, leCenter, lkOffset, 0};
    nav[2].OwnEdge = leWidth;
    nav[3].OwnEdge = leHeight;
    LayoutPanel1->SetChildMetrics(wwDBNavigator1, nav);

    wwRecordViewPanel1 = new TwwRecordViewPanel(this);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(LayoutPanel1);
    l->addWidget(wwRecordViewPanel1, 1);
    resize(480, 420);

    // Connected to clicked, which setChecked does not emit, so rgApresentacaoClick can check the
    // button without calling itself again.
    connect(rbVertical, &QRadioButton::clicked, this, [this] { rgApresentacaoClick(0); });
    connect(rbVerticalAjustado, &QRadioButton::clicked, this, [this] { rgApresentacaoClick(1); });
    connect(rbHorizontal, &QRadioButton::clicked, this, [this] { rgApresentacaoClick(2); });
    // With the second argument true only the sign of the first counts: negative goes to the first
    // record, positive to the last.
    connect(nvFirst, &QToolButton::clicked, this, [this] { Navega(-1, true); });
    connect(nvPriorPage, &QToolButton::clicked, this, [this] { Navega(-10, false); });
    connect(nvPrior, &QToolButton::clicked, this, [this] { Navega(-1, false); });
    connect(nvNext, &QToolButton::clicked, this, [this] { Navega(1, false); });
    connect(nvNextPage, &QToolButton::clicked, this, [this] { Navega(10, false); });
    connect(nvLast, &QToolButton::clicked, this, [this] { Navega(1, true); });
    if (!RecordPanelDemo) RecordPanelDemo = this;
}

TRecordPanelDemo::~TRecordPanelDemo() {
    if (RecordPanelDemo == this) RecordPanelDemo = nullptr;
}

// Index 0 is vertical, 1 vertical with stretched editors and 2 horizontal; others are ignored.
// Horizontal leaves the stretch setting as it was, because Rebuild does not widen editors in that
// layout.
void TRecordPanelDemo::rgApresentacaoClick(int indice) {
    QRadioButton* r[] = {rbVertical, rbVerticalAjustado, rbHorizontal};
    if (indice < 0 || indice > 2) return;
    r[indice]->setChecked(true);
    if (indice == 2)
        wwRecordViewPanel1->SetStyle(TwwRecordViewPanel::rvpsHorizontal);
    else {
        wwRecordViewPanel1->SetStyle(TwwRecordViewPanel::rvpsVertical);
        wwRecordViewPanel1->SetStretch(indice == 1);
    }
}

void TRecordPanelDemo::Navega(int passos, bool extremo) {
    TDataSource* fonte = wwRecordViewPanel1->DataSource();
    TDataSet* ds = fonte ? fonte->DataSet() : nullptr;
    if (!ds || !ds->Active()) return;
    Protegido(this, [&] {
        if (extremo)
            passos < 0 ? ds->First() : ds->Last();
        else
            ds->MoveBy(passos);
    });
}

// Opens a closed data set and remembers that it did, so that FormClose closes only what was opened
// here. The rebuild comes after the opening so that it sees the fields of the open data set.
void TRecordPanelDemo::FormShow() {
    TDataSource* fonte = wwRecordViewPanel1->DataSource();
    TDataSet* ds = fonte ? fonte->DataSet() : nullptr;
    // Without a data set this stays true, and FormClose has nothing to close.
    estavaAberto_ = true;
    if (ds) {
        estavaAberto_ = ds->Active();
        if (!estavaAberto_) ds->Open();
    }
    wwRecordViewPanel1->Rebuild();
    wwRecordViewPanel1->show();
}

void TRecordPanelDemo::FormClose() {
    TDataSource* fonte = wwRecordViewPanel1->DataSource();
    TDataSet* ds = fonte ? fonte->DataSet() : nullptr;
    if (ds && !estavaAberto_) ds->Close();
    // Back to the neutral value, so a second call does not close a data set that someone else has
    // opened since.
    estavaAberto_ = true;
}

void TRecordPanelDemo::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape)
        done(QDialog::Rejected);
    else
        QDialog::keyPressEvent(e);
}

// Reuses the registered dialog or creates one, which registers itself in its constructor and is
// not deleted here, so the next call finds it again. A blank title leaves the window's present
// title.
void MostraPainelRegistro(TDataSource* Fonte, const QString& Titulo, bool MostraNavegador) {
    TRecordPanelDemo* f = RecordPanelDemo ? RecordPanelDemo : new TRecordPanelDemo;
    // The dialog may come from an earlier call, whose choice of fields must not carry over to the
    // new source.
    f->wwRecordViewPanel1->Selected.Clear();
    f->wwRecordViewPanel1->SetDataSource(Fonte);
    f->wwDBNavigator1->setVisible(MostraNavegador);
    if (!Titulo.trimmed().isEmpty()) f->setWindowTitle(Titulo);
    f->FormShow();
    // Its destructor runs FormClose when the function ends, also when ShowModal throws. The error
    // is handled inside because an exception leaving a destructor would end the program.
    struct Fecha {
        TRecordPanelDemo* f;
        ~Fecha() {
            try {
                f->FormClose();
            } catch (const std::exception& e) {
                HandleException(f, e);
            }
        }
    } fecha{f};
    Dialogs().ShowModal(f);
}

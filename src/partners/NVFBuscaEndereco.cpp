/*
 * Runs the address search as a modal dialog over a TBuscaEndereco that it receives by reference.
 * Executa copies the stored filters into the controls, closes the previous result, shows the
 * dialog and copies the controls back whichever way it closes. In between, a search button stores
 * the controls in that object, has it check them and only then runs the query. The grid and the
 * complement line both follow that query, so the chosen street is simply its current row. The
 * dialog hangs callbacks on the query and removes them in its destructor, so the TBuscaEndereco
 * must outlive it.
 */
#include "partners/NVFBuscaEndereco.h"

#include "platform/Application.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The object name matters beyond styling: Busca finds the control to focus by the name that the
// check gives back, so renaming a control here breaks that link.
template <class T> T* cria(QWidget* pai, const char* nome) {
    auto* w = new T(pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// textEdited comes only from the user's typing, so the setText inside the handler does not call it
// again. setText moves the cursor to the end, hence the saved position: a letter typed in the
// middle of a word leaves the cursor there.
QLineEdit* maiusculas(QWidget* pai, const char* nome) {
    auto* e = cria<QLineEdit>(pai, nome);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
    return e;
}

// For n = 5 the pattern becomes \d{0,5}, so an empty box is acceptable too; whether a filter may
// stay empty is decided by the checks in Busca. The editor owns its validator.
QLineEdit* digitos(QWidget* pai, const char* nome, int n) {
    auto* e = cria<QLineEdit>(pai, nome);
    e->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(n)), e));
    e->setMaxLength(n);
    return e;
}

void Aviso(const QString& texto) {
    Dialogs().MessageDlg(texto, QString(), TMsgDlgType::mtInformation, mbOK);
}

} // namespace

// The data source has no parent, so the destructor has to delete it by hand.
TfrmBuscaEndereco::TfrmBuscaEndereco(TBuscaEndereco& Busca, QWidget* parent)
    : TFormulario<QDialog>(parent), busca_(Busca), fonte_(new TDataSource(&Busca.Endereco)) {
    setObjectName(QStringLiteral("frmBuscaEndereco"));
    resize(720, 460);
    auto* v = new QVBoxLayout(this);
    PageControl = cria<QTabWidget>(this, "PageControl");
    v->addWidget(PageControl);

    tsEndereco = new QWidget;
    tsEndereco->setObjectName(QStringLiteral("tsEndereco"));
    PageControl->addTab(tsEndereco, QStringLiteral("Busca Cep por Endereço"));
    {
        auto* g = new QGridLayout(tsEndereco);
        cbEstado = cria<TMapListCombo>(tsEndereco, "cbEstado");
        cbCidade = cria<TMapListCombo>(tsEndereco, "cbCidade");
        edBairro = maiusculas(tsEndereco, "edBairro");
        edEndereco = maiusculas(tsEndereco, "edEndereco");
        btBuscaPorEnd = cria<QPushButton>(tsEndereco, "btBuscaPorEnd");
        btBuscaPorEnd->setText(QStringLiteral("&Busca"));
        g->addWidget(new QLabel(QStringLiteral("Estado:"), tsEndereco), 0, 0);
        g->addWidget(cbEstado, 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Cidade:"), tsEndereco), 0, 2);
        g->addWidget(cbCidade, 0, 3);
        g->addWidget(new QLabel(QStringLiteral("Bairro contém:"), tsEndereco), 1, 0);
        g->addWidget(edBairro, 1, 1);
        g->addWidget(new QLabel(QStringLiteral("Endereço contém:"), tsEndereco), 1, 2);
        g->addWidget(edEndereco, 1, 3);
        g->addWidget(btBuscaPorEnd, 1, 4);
    }
    tsCep = new QWidget;
    tsCep->setObjectName(QStringLiteral("tsCep"));
    PageControl->addTab(tsCep, QStringLiteral("Busca Endereço por Cep"));
    {
        auto* g = new QGridLayout(tsCep);
        edCep = digitos(tsCep, "edCep", 5);
        edCodLog = digitos(tsCep, "edCodLog", 3);
        edEnderecoCep = maiusculas(tsCep, "edEnderecoCep");
        btBuscaPorCep = cria<QPushButton>(tsCep, "btBuscaPorCep");
        btBuscaPorCep->setText(QStringLiteral("&Busca"));
        g->addWidget(new QLabel(QStringLiteral("CEP:"), tsCep), 0, 0);
        g->addWidget(edCep, 0, 1);
        g->addWidget(edCodLog, 0, 2);
        g->addWidget(new QLabel(QStringLiteral("Endereço:"), tsCep), 1, 0);
        g->addWidget(edEnderecoCep, 1, 1, 1, 2);
        g->addWidget(btBuscaPorCep, 1, 3);
    }

    Grid = cria<TwwDBGrid>(this, "Grid");
    Grid->SetDataSource(fonte_);
    Grid->Selected.Assign({QStringLiteral("TIPLOG\t10\tTipo\tT"), QStringLiteral("CODCEP\t9\tCep\tT"),
                           QStringLiteral("NOMCID\t20\tCidade\tT"), QStringLiteral("NOMLOG\t30\tEndereço\tT"),
                           QStringLiteral("NOMBAI\t20\tBairro\tT")});
    Grid->ApplySelected();
    v->addWidget(Grid, 1);
    edComplemento = cria<QLineEdit>(this, "edComplemento");
    edComplemento->setReadOnly(true);
    v->addWidget(edComplemento);
    auto* botoes = new QHBoxLayout;
    btCancela = cria<QPushButton>(this, "btCancela");
    btCancela->setText(QStringLiteral("&Cancelar"));
    btOk = cria<QPushButton>(this, "btOk");
    btOk->setText(QStringLiteral("O&K"));
    botoes->addStretch(1);
    botoes->addWidget(btCancela);
    botoes->addWidget(btOk);
    v->addLayout(botoes);

    // Enter and the function keys must be caught before these editors handle them, so the dialog
    // filters the events of each filter field.
    for (QWidget* w : std::initializer_list<QWidget*>{cbEstado, cbCidade, edBairro, edEndereco, edCep,
                                                      edCodLog, edEnderecoCep})
        w->installEventFilter(this);
    // Connected after both pages are added, so building them does not run it; the constructor
    // calls PageControlChange itself at the end to set the first title.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });
    // activated reports only a choice made by the user. Code that sets the state with SetValue
    // must call cbEstadoCloseUp itself, as MostraFiltros does.
    connect(cbEstado, &QComboBox::activated, this,
            [this] { Protegido(this, [this] { cbEstadoCloseUp(); }); });
    connect(btBuscaPorEnd, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btBuscaPorEndClick(); }); });
    connect(btBuscaPorCep, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btBuscaPorCepClick(); }); });
    connect(Grid, &QAbstractItemView::doubleClicked, this, [this] { accept(); });
    connect(btOk, &QPushButton::clicked, this, [this] { accept(); });
    connect(btCancela, &QPushButton::clicked, this, [this] { reject(); });
    // The query belongs to busca_ and lives on after this dialog; both callbacks capture this and
    // are cleared in the destructor.
    busca_.Endereco.AfterScroll = [this](TDataSet*) { MostraComplemento(); };
    busca_.Endereco.AfterOpen = [this](TDataSet*) { MostraComplemento(); };

    // the state list
    busca_.EstadoLista.Close();
    busca_.EstadoLista.Open();
    QStringList estados;
    for (busca_.EstadoLista.First(); !busca_.EstadoLista.Eof(); busca_.EstadoLista.Next()) {
        const QString uf = busca_.EstadoLista.FieldByName(QStringLiteral("ESTADO"))->AsString();
        // Each item is the shown text, a tab and the value, here the same: "SP" gives "SP<TAB>SP".
        estados << uf + QLatin1Char('\t') + uf;
    }
    cbEstado->SetItems(estados);
    cbEstado->setCurrentIndex(-1);
    PageControlChange();
}

// Callbacks go first, then the grid lets go of the data source, and only then is the source
// deleted, so nothing is left pointing at it.
TfrmBuscaEndereco::~TfrmBuscaEndereco() {
    busca_.Endereco.AfterScroll = nullptr;
    busca_.Endereco.AfterOpen = nullptr;
    Grid->SetDataSource(nullptr);
    delete fonte_;
}

void TfrmBuscaEndereco::MostraComplemento() {
    const TQuery& q = busca_.Endereco;
    edComplemento->setText(q.Active() && !q.IsEmpty() ? q.FieldByName(QStringLiteral("COMPLE"))->AsString()
                                                      : QString());
}

// The state goes before the city, because choosing a state rebuilds the city list and clears its
// selection. The wanted city is kept aside, selected in the new list and written back to busca_.
// When the combo already holds the state, the list and the city are left as they are.
void TfrmBuscaEndereco::MostraFiltros() {
    PageControl->setCurrentWidget(busca_.Pagina == TBuscaEndereco::PorCep ? tsCep : tsEndereco);
    if (!busca_.Estado.isEmpty() && cbEstado->Value() != busca_.Estado) {
        const QString cidade = busca_.Cidade;
        cbEstado->SetValue(busca_.Estado);
        cbEstadoCloseUp();
        cbCidade->SetValue(cidade);
        busca_.Cidade = cidade;
    }
    edBairro->setText(busca_.BairroContem);
    edEndereco->setText(busca_.EnderecoContem);
    edCep->setText(busca_.Cep);
    edCodLog->setText(busca_.CodLog);
    edEnderecoCep->setText(busca_.EnderecoCep);
}

// Copies everything from both pages, so the filters of the page not in use are kept for the next
// opening as well.
void TfrmBuscaEndereco::LeFiltros() {
    busca_.Pagina =
        PageControl->currentWidget() == tsCep ? TBuscaEndereco::PorCep : TBuscaEndereco::PorEndereco;
    busca_.Estado = cbEstado->Value();
    busca_.Cidade = cbCidade->Value();
    busca_.BairroContem = edBairro->text();
    busca_.EnderecoContem = edEndereco->text();
    busca_.Cep = edCep->text();
    busca_.CodLog = edCodLog->text();
    busca_.EnderecoCep = edEnderecoCep->text();
}

// LeFiltros runs on cancel too, so typed filters survive; only the result tells the caller whether
// a street was chosen.
bool TfrmBuscaEndereco::Executa() {
    MostraFiltros();
    FormShow();
    const bool ok = Dialogs().ShowModal(this) == mrOk;
    LeFiltros();
    return ok;
}

// Not a Qt event: Executa calls it so that rows of an earlier search are not offered as a choice.
void TfrmBuscaEndereco::FormShow() {
    busca_.Endereco.Close();
    edComplemento->clear();
}

void TfrmBuscaEndereco::PageControlChange() {
    setWindowTitle(PageControl->tabText(PageControl->currentIndex()));
}

// EscolheEstado must come first, since it prepares CidadeLista. The items then show the city name
// and carry its code, and no city stays selected.
void TfrmBuscaEndereco::cbEstadoCloseUp() {
    busca_.EscolheEstado(cbEstado->Value());
    QStringList cidades;
    TQuery& c = busca_.CidadeLista;
    for (c.First(); !c.Eof(); c.Next())
        cidades << c.FieldByName(QStringLiteral("NOMCID"))->AsString() + QLatin1Char('\t') +
                       c.FieldByName(QStringLiteral("CODIGO"))->AsString();
    cbCidade->SetItems(cidades);
    cbCidade->setCurrentIndex(-1);
}

void TfrmBuscaEndereco::btBuscaPorEndClick() {
    Busca(TBuscaEndereco::PorEndereco);
}

void TfrmBuscaEndereco::btBuscaPorCepClick() {
    Busca(TBuscaEndereco::PorCep);
}

// A search refused for a missing filter says so and puts the focus on it.
void TfrmBuscaEndereco::Busca(TBuscaEndereco::TForma Forma) {
    // The checks and the search work on the fields of busca_, not on the controls, so the controls
    // are stored first.
    LeFiltros();
    QString campo;
    const QString recusa = Forma == TBuscaEndereco::PorCep ? busca_.ConfereBuscaPorCep(&campo)
                                                           : busca_.ConfereBuscaPorEndereco(&campo);
    if (!recusa.isEmpty()) {
        Aviso(recusa);
        // campo is the object name of the control at fault; an unknown name just leaves the focus
        // where it is.
        if (auto* w = findChild<QWidget*>(campo)) w->setFocus();
        return;
    }
    busca_.Pesquisa(Forma);
    if (Forma == TBuscaEndereco::PorEndereco) Grid->setFocus();
}

// The keys press the real buttons, so a disabled button also disables its key. F4 picks the search
// button of the visible page. Escape goes through btCancela instead of the default handling in
// QDialog.
void TfrmBuscaEndereco::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F4: {
        QPushButton* b = PageControl->currentWidget() == tsCep ? btBuscaPorCep : btBuscaPorEnd;
        if (b->isEnabled()) b->click();
        return;
    }
    case Qt::Key_Escape:
        if (btCancela->isEnabled()) btCancela->click();
        return;
    case Qt::Key_F12:
        if (btOk->isEnabled()) btOk->click();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// Enter moves to the next field instead of pressing a dialog button. F4, F12 and Escape go
// straight to keyPressEvent, because a combo box would otherwise open its list on F4. Returning
// true keeps the editor from seeing the key as well.
bool TfrmBuscaEndereco::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        if (k->key() == Qt::Key_F4 || k->key() == Qt::Key_F12 || k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

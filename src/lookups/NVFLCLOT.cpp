/*
 * Builds the batch search dialog and moves data between its controls and regras_, the rule object
 * that decides and queries. LeFiltros copies the controls into regras_.Filtros, and MostraFiltros
 * writes them back. LocalizaLote enters the rule, which opens the window through the MostraDialogo
 * callback, so Dialogo runs inside that call. Two flags are shared by the handlers: mostrando_
 * while the controls are being filled by code, and pesquisando_ while a search runs. The rule must
 * receive fresh filters through LeFiltros before any call that works on them.
 */
#include "lookups/NVFLCLOT.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoes.h"
#include "lookups/NVFLCGRA.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the first TfrmAchaLot constructed and cleared by that same object's destructor; AchaLot()
// relies on both.
TfrmAchaLot* frmAchaLot = nullptr;

namespace {
// Makes an edit that only displays text. The four reference descriptions and the two supplier
// names use it; MostraFiltros fills them from the rule, and LeFiltros does not read them back.
QLineEdit* Leitura(const char* Nome) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(Nome));
    e->setReadOnly(true);
    return e;
}
// The caller keeps the pointer in a member; parentage comes later, when the button is added to a
// laid-out widget.
QToolButton* Botao(const char* Nome) {
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(Nome));
    b->setText(QStringLiteral("..."));
    return b;
}
} // namespace

// Controls are created first, then the signals, then the rule's callbacks, because the lambdas use
// the member pointers assigned on the way. A second instance can be built, but it does not replace
// the one already registered in frmAchaLot.
TfrmAchaLot::TfrmAchaLot(TdmAchaLot* Dm, QWidget* parent) : TfrmLookup(parent), dm_(Dm), regras_(*Dm) {
    if (!frmAchaLot) frmAchaLot = this;
    setObjectName(QStringLiteral("frmAchaLot"));
    setWindowTitle(QStringLiteral("Pesquisa lote"));
    resize(1000, 560);
    auto* layout = new QHBoxLayout(this);
    auto* divisor = new QSplitter(Qt::Horizontal);
    auto* esquerda = new QWidget;
    auto* le = new QVBoxLayout(esquerda);
    auto* Fichario = new QTabWidget;
    Fichario->setObjectName(QStringLiteral("Fichario"));
    auto* geral = new QWidget;
    auto* lg = new QVBoxLayout(geral);

    // Adds a titled box to the page with its tick box in cell (0, 0) and returns the inner grid
    // for the other fields. The tick box is handed back through caixa, a reference to the member,
    // so the member is valid as soon as the call returns.
    auto grupo = [&](const QString& titulo, QCheckBox*& caixa, const char* nome) {
        auto* g = new QGroupBox(titulo);
        auto* l = new QGridLayout(g);
        caixa = CaixaFiltro(nome, QString());
        l->addWidget(caixa, 0, 0);
        lg->addWidget(g);
        return l;
    };
    auto* compra = grupo(QStringLiteral("&Compra:"), ckCompra, "ckCompra");
    edNroSerie = EditFiltro("edNroSerie", 2);
    edNroNota = EditFiltro("edNroNota", 9, false);
    edSubserie = EditFiltro("edSubserie", 3, false);
    compra->addWidget(new QLabel(QStringLiteral("Série")), 0, 1);
    compra->addWidget(edNroSerie, 1, 1);
    compra->addWidget(new QLabel(QStringLiteral("Nº Nota:")), 0, 2);
    compra->addWidget(edNroNota, 1, 2);
    compra->addWidget(new QLabel(QStringLiteral("Subsérie:")), 0, 3);
    compra->addWidget(edSubserie, 1, 3);
    auto* fornecedor = grupo(QStringLiteral("&Fornecedor:"), ckFornecedor, "ckFornecedor");
    ckFornecedor->setText(QStringLiteral("Código"));
    cbFilFor = ComboFiltro("cbFilFor");
    cdCodFor = EditFiltro("cdCodFor", 6, false);
    btCodFor = Botao("btCodFor");
    edNomFor = Leitura("edNomFor");
    edUltNom = Leitura("edUltNom");
    fornecedor->addWidget(cbFilFor, 0, 1);
    fornecedor->addWidget(cdCodFor, 0, 2);
    fornecedor->addWidget(btCodFor, 0, 3);
    fornecedor->addWidget(new QLabel(QStringLiteral("Nome/Razão Social")), 1, 0);
    fornecedor->addWidget(edNomFor, 1, 1, 1, 3);
    fornecedor->addWidget(new QLabel(QStringLiteral("Sobrenome/Nome Fantasia")), 2, 0);
    fornecedor->addWidget(edUltNom, 2, 1, 1, 3);
    auto* referencia = grupo(QStringLiteral("&Referência de Grade:"), ckRefPro, "ckRefPro");
    ckRefPro->setToolTip(QStringLiteral("Traz único item de grade"));
    cdRefPro = EditFiltro("cdRefPro", 20);
    btRefPro = Botao("btRefPro");
    edDesMat = Leitura("edDesMat");
    edEspMat = Leitura("edEspMat");
    edNomDiv = Leitura("edNomDiv");
    edNomSub = Leitura("edNomSub");
    referencia->addWidget(cdRefPro, 0, 1);
    referencia->addWidget(btRefPro, 0, 2);
    // Row 0 already holds the tick box, the reference and its button, so the descriptions take
    // rows 1 to 4.
    int linha = 1;
    for (auto [texto, edit] : {std::pair{"Descrição:", edDesMat}, std::pair{"Especificação:", edEspMat},
                               std::pair{"Divisão:", edNomDiv}, std::pair{"Subdivisão:", edNomSub}}) {
        referencia->addWidget(new QLabel(QString::fromUtf8(texto)), linha, 0);
        referencia->addWidget(edit, linha++, 1, 1, 2);
    }
    auto* lote = grupo(QStringLiteral("&Número do Lote:"), ckLote, "ckLote");
    edNumLot = EditFiltro("edNumLot", 20);
    lote->addWidget(edNumLot, 0, 1);
    auto* validade = grupo(QStringLiteral("&Data de Validade:"), ckValidade, "ckValidade");
    edInicial = new TDataFiltro;
    edInicial->setObjectName(QStringLiteral("edInicial"));
    edFinal = new TDataFiltro;
    edFinal->setObjectName(QStringLiteral("edFinal"));
    validade->addWidget(new QLabel(QStringLiteral("Inicial")), 0, 1);
    validade->addWidget(edInicial, 0, 2);
    validade->addWidget(new QLabel(QStringLiteral("Final")), 0, 3);
    validade->addWidget(edFinal, 0, 4);
    lg->addWidget(new QLabel(QStringLiteral("Ordenar por:")));
    dbOrdenar = new QComboBox;
    dbOrdenar->setObjectName(QStringLiteral("dbOrdenar"));
    dbOrdenar->addItems(TdmAchaLot::Ordens());
    lg->addWidget(dbOrdenar);
    ck_SomenteSaldoPositivo = CaixaFiltro("ck_SomenteSaldoPositivo",
                                          QStringLiteral("Desconsiderar lotes com saldo zerado ou negativo"));
    ck_SomenteSaldoPositivo->setChecked(true);
    ck_LotesInativos = CaixaFiltro("ck_LotesInativos", QStringLiteral("Trazer lotes inativos"));
    // Stays off until Dialogo sets it from FPermiteLotesInativos.
    ck_LotesInativos->setEnabled(false);
    lg->addWidget(ck_SomenteSaldoPositivo);
    lg->addWidget(ck_LotesInativos);
    lg->addStretch();
    // the filters scroll on a low display, so that the buttons below them stay on the screen
    auto* rolagem = new QScrollArea;
    rolagem->setObjectName(QStringLiteral("sbFiltros"));
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setWidget(geral);
    // The horizontal bar is switched off, so the area must be at least as wide as its content plus
    // the vertical bar; any narrower and the right edge of the fields would be out of reach.
    rolagem->setMinimumWidth(geral->sizeHint().width() + rolagem->verticalScrollBar()->sizeHint().width());
    Fichario->addTab(rolagem, QStringLiteral("&Geral"));
    le->addWidget(Fichario, 1);
    btPesquisar = new QPushButton(QStringLiteral("&Pesquisar"));
    btPesquisar->setObjectName(QStringLiteral("btPesquisar"));
    btPesquisar->setToolTip(
        QStringLiteral("Localiza itens de grade conforme os dados informados. Via teclado use F4."));
    btOk = new QPushButton(QStringLiteral("   O&K"));
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setToolTip(QStringLiteral("Escolhe o item de grade. Via teclado use F12"));
    for (QPushButton* b : {btPesquisar, btOk}) {
        // Push buttons in a QDialog are auto-default, so Enter in a filter field could otherwise
        // click one of them.
        b->setAutoDefault(false);
        le->addWidget(b);
    }
    divisor->addWidget(esquerda);

    auto* direita = new QSplitter(Qt::Vertical);
    GridLotes = new TwwDBGrid;
    GridLotes->setObjectName(QStringLiteral("GridLotes"));
    GridLotes->SetDataSource(&Dm->SrcLote);
    GridLotes->SetReadOnly(true);
    GridLotes->SetTitleLines(2);
    GridLotes->Selected.Assign(QStringList{
        QStringLiteral("REFPRO\t20\tReferência~de Grade\tT"), QStringLiteral("DESMAT\t30\tDescrição\tT"),
        QStringLiteral("ESPMAT\t15\tEspecificação\tT"), QStringLiteral("NOMDIV\t15\tDivisão\tT"),
        QStringLiteral("NOMSUB\t15\tSubdivisão\tT"), QStringLiteral("NUMLOT\t20\tNúmero do lote\tT"),
        QStringLiteral("TONALI\t20\tTonalidade\tT"), QStringLiteral("TAMANH\t20\tTamanho\tT"),
        QStringLiteral("DATVAL\t18\tData de validade\tT"), QStringLiteral("FILFOR\t4\tFilial~Fornecedor\tT"),
        QStringLiteral("CODFOR\t6\tCódigo~Fornecedor\tT"), QStringLiteral("NOMFOR\t23\tNome/Razão Social\tT"),
        QStringLiteral("ULTNOMFOR\t23\tSobrenome/Nome fantasia\tT"),
        QStringLiteral("FLGPON\t1\tPonta de Estoque\tT")});
    GridLotes->ApplySelected();
    // There are no rows yet. Pesquisar and Dialogo enable the grid only when there is something to
    // choose.
    GridLotes->setEnabled(false);
    direita->addWidget(GridLotes);
    auto* saldo = new QGroupBox(QStringLiteral("Saldo"));
    GridSaldo = new TwwDBGrid;
    GridSaldo->setObjectName(QStringLiteral("GridSaldo"));
    GridSaldo->SetDataSource(&Dm->ds_SaldoLote);
    GridSaldo->SetReadOnly(true);
    GridSaldo->Selected.Assign(
        QStringList{QStringLiteral("CODFIL\t10\tFilial\tT"), QStringLiteral("DESMUL\t20\tSubestoque\tT"),
                    QStringLiteral("QTDEST\t20\tSaldo\tT"), QStringLiteral("RESERV\t20\tReserva\tT")});
    GridSaldo->ApplySelected();
    (new QVBoxLayout(saldo))->addWidget(GridSaldo);
    direita->addWidget(saldo);
    divisor->addWidget(direita);
    layout->addWidget(divisor);
    DefineGradeResultado(GridLotes);

    // The same handler serves the five groups. A user's click on ckValidade, on or off, clears
    // both dates; a change made by MostraFiltros does not. PintaGrupos has to come before the
    // focus move, because a field that is still disabled cannot take the focus.
    for (QCheckBox* c : {ckCompra, ckFornecedor, ckRefPro, ckLote, ckValidade})
        connect(c, &QCheckBox::toggled, this, [this, c](bool marcado) {
            if (c == ckValidade && !mostrando_) {
                edInicial->DefineData(QDate());
                edFinal->DefineData(QDate());
            }
            PintaGrupos();
            if (marcado && isVisible() && !mostrando_) c->nextInFocusChain()->setFocus();
        });
    connect(btPesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    connect(btOk, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    // The number is padded on the left to nine characters, so "123" becomes six blanks and "123".
    // Trimming first makes a second pass give the same text, and an empty field stays empty.
    // setText does not emit editingFinished, so the handler does not call itself.
    connect(edNroNota, &QLineEdit::editingFinished, this, [this] {
        if (!edNroNota->text().trimmed().isEmpty())
            edNroNota->setText(PreencheEsquerda(edNroNota->text().trimmed(), QLatin1Char(' '), 9));
    });
    // Same padding as the note number, to three characters: "1" becomes two blanks and "1".
    connect(edSubserie, &QLineEdit::editingFinished, this, [this] {
        if (!edSubserie->text().trimmed().isEmpty())
            edSubserie->setText(PreencheEsquerda(edSubserie->text().trimmed(), QLatin1Char(' '), 3));
    });
    // An empty reference is ignored here; the button is the way to search without one. LeFiltros
    // comes first because the FiltrosAlterados callback rewrites all filter controls from
    // regras_.Filtros, and anything typed but not yet read would be lost.
    connect(cdRefPro, &QLineEdit::editingFinished, this, [this] {
        if (mostrando_ || cdRefPro->text().trimmed().isEmpty()) return;
        Executa([this] {
            LeFiltros();
            regras_.SelecionaReferencia(cdRefPro->text());
        });
    });
    // Passes an empty reference whatever cdRefPro holds, so the typed text does not steer this
    // call.
    connect(btRefPro, &QToolButton::clicked, this, [this] {
        Executa([this] {
            LeFiltros();
            regras_.SelecionaReferencia(QString());
        });
    });
    // Unlike the reference, an empty code is not skipped but goes on to the rule. A typed code is
    // padded to six characters first, so "42" becomes four blanks and "42".
    connect(cdCodFor, &QLineEdit::editingFinished, this, [this] {
        if (mostrando_) return;
        Executa([this] {
            LeFiltros();
            regras_.SelecionaFornecedor(cbFilFor->Value(),
                                        PreencheEsquerda(cdCodFor->text().trimmed(), QLatin1Char(' '), 6));
        });
    });
    connect(btCodFor, &QToolButton::clicked, this, [this] {
        Executa([this] {
            LeFiltros();
            regras_.SelecionaFornecedor(QString(), QString());
        });
    });
    // Moving to another row lets the rule react to it. Changes of row during a search are ignored,
    // since the result is still being built. The connection belongs to the selection model the
    // grid has at this point; a later setModel would give the view a new one and leave this
    // handler behind.
    connect(GridLotes->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual, const QModelIndex&) {
                if (!pesquisando_ && atual.isValid()) Executa([this] { regras_.LinhaAtual(); });
            });
    // Sends the grid's events through eventFilter, which handles the focus arriving on a row that
    // was already current, a case where currentChanged does not fire.
    GridLotes->installEventFilter(this);

    // From here on the rule can open the window, refresh the controls and call the item and
    // supplier searches. The callbacks hold this, which is sound because regras_ is a member and
    // goes away with the form.
    regras_.MostraDialogo = [this] { return Dialogo(); };
    regras_.FiltrosAlterados = [this] { MostraFiltros(); };
    regras_.LocalizaGrade = [](QString& RefPro) { return AchaGra().LocalizaGrade(RefPro); };
    regras_.LocalizaFornecedor = [](QString& Filial, QString& Codigo) {
        return AchaPar().LocalizaFornecedor(Filial, Codigo);
    };
    // The boxes start unticked and toggled fires only on a change, so without this first call the
    // fields would start enabled.
    PintaGrupos();
}

// An instance that was not the registered one must leave the global pointer alone.
TfrmAchaLot::~TfrmAchaLot() {
    if (frmAchaLot == this) frmAchaLot = nullptr;
}

// A group's fields are usable only when its box is both ticked and enabled. The second condition
// is what fixes the reference: Dialogo disables ckRefPro while it may still be ticked, and
// cdRefPro and btRefPro go off with it. The purchase fields get the plain window colour, the other
// groups the CorObrigatorio one.
void TfrmAchaLot::PintaGrupos() {
    auto liga = [](QCheckBox* caixa, std::initializer_list<QWidget*> campos, const QColor& cor) {
        for (QWidget* w : campos) {
            const bool ligado = caixa->isChecked() && caixa->isEnabled();
            w->setEnabled(ligado);
            PintaControle(w, ligado ? cor : CorDesabilitado);
        }
    };
    liga(ckCompra, {edNroSerie, edNroNota, edSubserie}, CorJanela);
    liga(ckFornecedor, {cbFilFor, cdCodFor, btCodFor}, CorObrigatorio);
    liga(ckRefPro, {cdRefPro, btRefPro}, CorObrigatorio);
    liga(ckLote, {edNumLot}, CorObrigatorio);
    liga(ckValidade, {edInicial, edFinal}, CorObrigatorio);
}

// Copies the fields of unticked groups too; the flag beside them tells the rule whether the group
// counts. A disabled box is read like any other, so a fixed reference that is ticked still
// filters.
void TfrmAchaLot::LeFiltros() {
    TFiltrosLote& f = regras_.Filtros;
    f.Compra = ckCompra->isChecked();
    f.Serie = edNroSerie->text();
    f.Nota = edNroNota->text();
    f.Subserie = edSubserie->text();
    f.Fornecedor = ckFornecedor->isChecked();
    f.FilFor = cbFilFor->Value();
    f.CodFor = cdCodFor->text();
    f.Referencia = ckRefPro->isChecked();
    f.RefPro = cdRefPro->text();
    f.Lote = ckLote->isChecked();
    f.NumLot = edNumLot->text();
    f.Validade = ckValidade->isChecked();
    f.Inicial = edInicial->Data();
    f.Final = edFinal->Data();
    f.Ordem = dbOrdenar->currentIndex();
    f.SomentePositivo = ck_SomenteSaldoPositivo->isChecked();
    f.LotesInativos = ck_LotesInativos->isChecked();
}

// The reverse of LeFiltros, plus the descriptions the rule keeps outside Filtros. mostrando_ stays
// on throughout so that the handlers do not clear the dates, move the focus or start a lookup in
// reaction to values set here.
void TfrmAchaLot::MostraFiltros() {
    mostrando_ = true;
    const TFiltrosLote& f = regras_.Filtros;
    ckCompra->setChecked(f.Compra);
    edNroSerie->setText(f.Serie);
    edNroNota->setText(f.Nota);
    edSubserie->setText(f.Subserie);
    ckFornecedor->setChecked(f.Fornecedor);
    cbFilFor->SetValue(f.FilFor);
    cdCodFor->setText(f.CodFor);
    edNomFor->setText(regras_.NomFor);
    edUltNom->setText(regras_.UltNom);
    ckRefPro->setChecked(f.Referencia);
    cdRefPro->setText(f.RefPro);
    edDesMat->setText(regras_.DesMat);
    edEspMat->setText(regras_.EspMat);
    edNomDiv->setText(regras_.NomDiv);
    edNomSub->setText(regras_.NomSub);
    ckLote->setChecked(f.Lote);
    edNumLot->setText(f.NumLot);
    ckValidade->setChecked(f.Validade);
    edInicial->DefineData(f.Inicial);
    edFinal->DefineData(f.Final);
    dbOrdenar->setCurrentIndex(f.Ordem);
    ck_SomenteSaldoPositivo->setChecked(f.SomentePositivo);
    ck_LotesInativos->setChecked(f.LotesInativos);
    // Needed even though the handlers paint too: a box set to the state it already had emits no
    // toggled.
    PintaGrupos();
    mostrando_ = false;
}

// The other overloads end here. The permission is copied to the rule on each call and is not reset
// afterwards, so a caller that sets FPermiteLotesInativos must also turn it off when it no longer
// applies.
bool TfrmAchaLot::LocalizaLote(TArgumentosLote& A, bool AbreSemLote, bool SoEstoquesAtivos) {
    regras_.PermiteLotesInativos = FPermiteLotesInativos;
    // the reference is fixed while the dialog runs
    ckRefPro->setEnabled(true);
    const bool r = regras_.LocalizaLote(A, AbreSemLote, SoEstoquesAtivos);
    return r;
}

// Carries the caller's separate variables in one structure and back. The braces fill
// TArgumentosLote by position and nearly all the fields are strings, so a swapped pair would still
// compile; keep the order in step with the structure.
bool TfrmAchaLot::LocalizaLote(QString& CodFil, QString& Sequen, QString& FilFor, QString& CodFor,
                               QString& NomFor, QString& UltNomFor, QString& FilMat, QString& CodMat,
                               QString& NumLot, QString& CodCor, QString& CodTam, QString& FlgPon,
                               double& PerAba, bool AbreSemLote, bool SoEstoquesAtivos) {
    TArgumentosLote a{CodFil, Sequen, FilFor, CodFor, NomFor, UltNomFor, FilMat,
                      CodMat, NumLot, CodCor, CodTam, FlgPon, PerAba};
    const bool r = LocalizaLote(a, AbreSemLote, SoEstoquesAtivos);
    // Copied back whatever the result, so on false the caller receives whatever the rule left in
    // the structure.
    CodFil = a.CodFil;
    Sequen = a.Sequen;
    FilFor = a.FilFor;
    CodFor = a.CodFor;
    NomFor = a.NomFor;
    UltNomFor = a.UltNomFor;
    FilMat = a.FilMat;
    CodMat = a.CodMat;
    NumLot = a.NumLot;
    CodCor = a.CodCor;
    CodTam = a.CodTam;
    FlgPon = a.FlgPon;
    PerAba = a.PerAba;
    return r;
}

// For callers with no use for PerAba: a local zero goes in and the value that comes back is
// dropped.
bool TfrmAchaLot::LocalizaLoteSimples(QString& CodFil, QString& Sequen, QString& FilFor, QString& CodFor,
                                      QString& NomFor, QString& UltNomFor, QString& FilMat, QString& CodMat,
                                      QString& NumLot, QString& CodCor, QString& CodTam, QString& FlgPon,
                                      bool AbreSemLote, bool SoEstoquesAtivos) {
    double perAba = 0;
    return LocalizaLote(CodFil, Sequen, FilFor, CodFor, NomFor, UltNomFor, FilMat, CodMat, NumLot, CodCor,
                        CodTam, FlgPon, perAba, AbreSemLote, SoEstoquesAtivos);
}

// Called by the rule through MostraDialogo, never directly by a caller of LocalizaLote. It adapts
// the controls to this call, runs the window and returns whether it was confirmed.
bool TfrmAchaLot::Dialogo() {
    // the search that prepared the dialog ran already: its grid waits for the user
    GridLotes->setEnabled(dm_->qrDin_Lote.Active() && !dm_->qrDin_Lote.IsEmpty());
    // Disabling a box keeps its tick, and LeFiltros reads the tick only, so it has to be removed
    // here as well.
    if (!FPermiteLotesInativos) ck_LotesInativos->setChecked(false);
    ck_LotesInativos->setEnabled(FPermiteLotesInativos);
    if (dmDominio) {
        // Loading the list again can drop the selection, so the current value is kept and put
        // back. With no dmDominio the combo stays as it was.
        const QString filial = cbFilFor->Value();
        CarregaComboDominio(*cbFilFor, 31);
        cbFilFor->SetValue(filial);
    }
    // PintaGrupos has to follow each change of this state, because enabling or disabling a box
    // emits no toggled and the fields would keep their old look.
    ckRefPro->setEnabled(false);
    PintaGrupos();
    const bool ok = ExecutaModal();
    ckRefPro->setEnabled(true);
    PintaGrupos();
    return ok;
}

void TfrmAchaLot::Pesquisar() {
    LeFiltros();
    // The guard puts the flag back on every way out, an exception included; left on, it would stop
    // the grid from reacting to row changes for good.
    pesquisando_ = true;
    struct TFim {
        bool& b;
        ~TFim() { b = false; }
    } fim{pesquisando_};
    // Disabled before the query, so it stays off if the search finds nothing or throws.
    GridLotes->setEnabled(false);
    bool achou = false;
    {
        TCursorEspera espera;
        achou = regras_.Pesquisa();
    }
    GridLotes->setEnabled(achou);
    // pesquisando_ is still on here, so the focus event this causes is not treated as the user
    // entering the grid.
    if (achou && isVisible()) GridLotes->setFocus();
}

// When the rule refuses the choice, the window stays open with its filters and rows.
void TfrmAchaLot::Escolher() {
    if (regras_.Confirma()) accept();
}

bool TfrmAchaLot::PodeEscolher() const {
    return btOk->isEnabled();
}

// Reads the controls once more before saving, because options changed after the last search have
// not reached the rule yet.
void TfrmAchaLot::AoFechar() {
    LeFiltros();
    regras_.SalvaIni();
}

// Only reacts to the focus and then hands the event to the base class, so the grid still receives
// it.
bool TfrmAchaLot::eventFilter(QObject* o, QEvent* e) {
    if (o == GridLotes && e->type() == QEvent::FocusIn && !pesquisando_)
        Executa([this] { regras_.LinhaAtual(); });
    return TfrmLookup::eventFilter(o, e);
}

// The data module must exist before the form, which keeps a pointer to it. The result of new is
// not stored because the constructor registers itself in frmAchaLot.
TfrmAchaLot& AchaLot() {
    if (!frmAchaLot) {
        if (!dmAchaLot) dmAchaLot = new TdmAchaLot;
        new TfrmAchaLot(dmAchaLot);
    }
    return *frmAchaLot;
}

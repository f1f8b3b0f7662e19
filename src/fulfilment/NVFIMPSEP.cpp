/*
 * Builds the separation report's window in code and moves it between a filter state and a result
 * state. Liga ties a check box to its controls and records the pair in grupos_, which
 * EstadoPesquisa walks to grey or restore the filters without losing their values. A search runs
 * from Filtros through validation and CriaSeparacao to the data module's Pesquisa, whose qr_ivo
 * feeds both the grid and the printed report. The module is borrowed: closing the window closes
 * its queries but does not delete it. Lists load at the first show, and a key filter on the child
 * widgets serves the shortcuts.
 */
#include "fulfilment/NVFIMPSEP.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "fulfilment/NVFControles.h"
#include "fulfilment/NVRIMPSEP.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLookup.h"
#include "lookups/nvflcord.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "shell/NVFPRINC.h"
#include "shell/RBPOPMEN.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Used both to fill the print menu and to resolve the chosen template in Imprime; the two must
// name the same list, or a template picked in the menu would be looked up elsewhere.
const QString kLista = QStringLiteral("<< RAIZ >>=\\IMPSEP");

TMapListCombo* Combo(const char* nome) {
    auto* c = Nomeado(new TMapListCombo, nome);
    c->SetMapList(true);
    return c;
}

} // namespace

// A null dm falls back to the shared dmIMPSEP. The check has to come before MontaTela, which hands
// the module's ds_ivo to the grid, and EstadoPesquisa has to come after it, because it touches the
// buttons, the groups and the grid built there.
TfrmIMPSEP::TfrmIMPSEP(TdmIMPSEP* dm, QWidget* parent)
    : TFormulario<QWidget>(parent), dm_(dm ? dm : dmIMPSEP) {
    if (!dm_) throw Exception(QStringLiteral("O módulo do relatório de separação não foi criado."));
    setObjectName(QStringLiteral("frmimpsep"));
    setWindowTitle(QStringLiteral("Relatório de Separação"));
    MontaTela();
    EstadoPesquisa(true);
}

TfrmIMPSEP::~TfrmIMPSEP() = default;

// Creates the widgets group by group and installs the key filter last: findChildren sees just the
// widgets that already hang from the window, so one added after that loop would not answer to F4,
// F8, Esc or Enter.
void TfrmIMPSEP::MontaTela() {
    // the main window's working area at 1366x768: every column of the result in sight
    resize(1344, 618);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);

    // ---- buttons ----
    auto* barra = new QHBoxLayout;
    bt_pesquisa = BotaoTexto("bt_pesquisa", QStringLiteral("&Pesquisar"), QStringLiteral("Pesquisar (F4)"));
    bt_cancela = BotaoTexto("bt_cancela", QStringLiteral("&Cancelar"), QStringLiteral("Cancelar (ESC)"));
    bt_imp = BotaoTexto("bt_imp", QStringLiteral("&Imprimir"), QStringLiteral("Imprimir (F8)"));
    pp_imp = Nomeado(new TRBPopupMenu(this), "pp_imp");
    QAction* padrao = pp_imp->addAction(QStringLiteral("Padrão"));
    padrao->setObjectName(QStringLiteral("Padro1"));
    pp_imp->RBList.Assign(QStringList{kLista});
    pp_imp->RBIniVar = QStringLiteral("IMPSEP");
    // The screen can be built without a main window (frmMenu null); the menu then simply gets no
    // configuration source.
    if (frmMenu) pp_imp->SetDataSource(&frmMenu->SrcConfiguracao);
    bt_imp->setMenu(pp_imp);
    // With MenuButtonPopup the arrow opens the template menu, while a click on the button itself
    // prints at once with the template ModeloEscolhido returns.
    bt_imp->setPopupMode(QToolButton::MenuButtonPopup);
    // An empty Modelo stands for the report's own layout, so "Padrão" passes an empty string
    // instead of the menu's current choice.
    connect(padrao, &QAction::triggered, this, [this] { Imprime(QString()); });
    pp_imp->OnRBEventItem = [this](TRBMenuItem*) { Imprime(pp_imp->ModeloEscolhido()); };
    connect(bt_pesquisa, &QToolButton::clicked, this, [this] { bt_pesquisaClick(); });
    connect(bt_cancela, &QToolButton::clicked, this, [this] { bt_cancelaClick(); });
    connect(bt_imp, &QToolButton::clicked, this, [this] { Imprime(pp_imp->ModeloEscolhido()); });
    barra->addWidget(bt_pesquisa);
    barra->addWidget(bt_cancela);
    barra->addWidget(bt_imp);
    barra->addStretch();
    raiz->addLayout(barra);

    // ---- filters ----
    auto* filtros = new QGridLayout;
    raiz->addLayout(filtros);
    // The grid layout is created on the group box itself, so what is added to the layout becomes a
    // child of the box; the pair gives the caller the box to place and the layout to fill.
    const auto grupo = [](const QString& titulo) {
        auto* g = new QGroupBox(titulo);
        return std::make_pair(g, new QGridLayout(g));
    };

    auto [gOrc, lOrc] = grupo(QStringLiteral("Orçamento:"));
    ck_Orc = Nomeado(new QCheckBox, "ck_Orc");
    cb_FilOrc = Combo("cb_FilOrc");
    cb_CodOrc = Edicao("cb_CodOrc", 10, "[0-9]*");
    bt_CodOrc = Nomeado(new QPushButton(QStringLiteral("...")), "bt_CodOrc");
    bt_CodOrc->setFixedWidth(28);
    lOrc->addWidget(ck_Orc, 0, 0);
    lOrc->addWidget(cb_FilOrc, 0, 1);
    lOrc->addWidget(cb_CodOrc, 0, 2);
    lOrc->addWidget(bt_CodOrc, 0, 3);
    // Unchecking this group also empties it, so checking it again starts from a blank branch and
    // number.
    Liga(ck_Orc, {cb_FilOrc, cb_CodOrc, bt_CodOrc}, [this] {
        cb_FilOrc->setCurrentIndex(-1);
        cb_CodOrc->clear();
    });
    connect(bt_CodOrc, &QPushButton::clicked, this, [this] { cb_CodOrcCustomDlg(); });
    connect(cb_CodOrc, &QLineEdit::editingFinished, this, [this] { cb_CodOrcExit(); });
    filtros->addWidget(gOrc, 0, 0);

    auto [gDoc, lDoc] = grupo(QStringLiteral("Nota Fiscal:"));
    ck_Doc = Nomeado(new QCheckBox, "ck_Doc");
    cb_FilDoc = Combo("cb_FilDoc");
    ed_SerDoc = Edicao("ed_SerDoc", 2, nullptr, true);
    ed_EcfDoc = Edicao("ed_EcfDoc", 3, "[0-9]*");
    ed_NumDoc = Edicao("ed_NumDoc", 8, "[0-9]*");
    lDoc->addWidget(ck_Doc, 0, 0);
    lDoc->addWidget(new QLabel(QStringLiteral("Filial")), 0, 1);
    lDoc->addWidget(cb_FilDoc, 0, 2);
    lDoc->addWidget(new QLabel(QStringLiteral("Série")), 0, 3);
    lDoc->addWidget(ed_SerDoc, 0, 4);
    lDoc->addWidget(new QLabel(QStringLiteral("ECF")), 1, 1);
    lDoc->addWidget(ed_EcfDoc, 1, 2);
    lDoc->addWidget(new QLabel(QStringLiteral("Número")), 1, 3);
    lDoc->addWidget(ed_NumDoc, 1, 4);
    Liga(ck_Doc, {cb_FilDoc, ed_SerDoc, ed_EcfDoc, ed_NumDoc}, [this] {
        cb_FilDoc->setCurrentIndex(-1);
        ed_SerDoc->clear();
        ed_EcfDoc->clear();
        ed_NumDoc->clear();
    });
    connect(ed_NumDoc, &QLineEdit::editingFinished, this, [this] { ed_NumDocExit(); });
    filtros->addWidget(gDoc, 0, 1);

    auto [gCla, lCla] = grupo(QStringLiteral("Classes:"));
    // Places the four class filters in two rows of two pairs: i = 3 lands in row 1, columns 2 and
    // 3. Object names count from 1 and the arrays from 0, so ck_classe[3] is named "ck_classe4".
    for (int i = 0; i < 4; ++i) {
        const QByteArray ck = "ck_classe" + QByteArray::number(i + 1),
                         cb = "cb_classe" + QByteArray::number(i + 1);
        ck_classe[size_t(i)] = Nomeado(new QCheckBox, ck.constData());
        cb_classe[size_t(i)] = Combo(cb.constData());
        lCla->addWidget(ck_classe[size_t(i)], i / 2, (i % 2) * 2);
        lCla->addWidget(cb_classe[size_t(i)], i / 2, (i % 2) * 2 + 1);
        // No clearing action is given here, so an unchecked class keeps its value; Filtros still
        // copies that value, next to a false flag.
        Liga(ck_classe[size_t(i)], {cb_classe[size_t(i)]});
    }
    filtros->addWidget(gCla, 1, 0);

    auto [gOut, lOut] = grupo(QStringLiteral("Outros Filtros:"));
    ck_dep = Nomeado(new QCheckBox(QStringLiteral("Departamento:")), "ck_dep");
    cb_dep = Combo("cb_dep");
    ck_tipent = Nomeado(new QCheckBox(QStringLiteral("Tipo de Entrega:")), "ck_tipent");
    cb_tipent = Combo("cb_tipent");
    lOut->addWidget(ck_dep, 0, 0);
    lOut->addWidget(cb_dep, 0, 1);
    lOut->addWidget(ck_tipent, 1, 0);
    lOut->addWidget(cb_tipent, 1, 1);
    Liga(ck_dep, {cb_dep});
    Liga(ck_tipent, {cb_tipent});
    filtros->addWidget(gOut, 1, 1);

    auto [gPar, lPar] = grupo(QStringLiteral("Parceiro:"));
    ck_par = Nomeado(new QCheckBox, "ck_par");
    cb_filpar = Combo("cb_filpar");
    // Blanks are allowed as well as digits because the partner code is held left-padded with
    // blanks to six places.
    cb_codpar = Edicao("cb_codpar", 6, "[0-9 ]*");
    bt_codpar = Nomeado(new QPushButton(QStringLiteral("...")), "bt_codpar");
    bt_codpar->setFixedWidth(28);
    ed_nomcli = Nomeado(new QLineEdit, "ed_nomcli");
    ed_nomcli->setReadOnly(true);
    // The name is an output of the partner search; without focus it is skipped by Tab and by the
    // Enter key's focusNextChild.
    ed_nomcli->setFocusPolicy(Qt::NoFocus);
    lPar->addWidget(ck_par, 0, 0);
    lPar->addWidget(cb_filpar, 0, 1);
    lPar->addWidget(cb_codpar, 0, 2);
    lPar->addWidget(bt_codpar, 0, 3);
    lPar->addWidget(ed_nomcli, 1, 1, 1, 3);
    // ed_nomcli stays out of the group, so the check box neither greys nor enables it.
    Liga(ck_par, {cb_filpar, cb_codpar, bt_codpar});
    connect(bt_codpar, &QPushButton::clicked, this, [this] { cb_codparCustomDlg(); });
    connect(cb_codpar, &QLineEdit::editingFinished, this, [this] { cb_codparExit(); });
    filtros->addWidget(gPar, 2, 0);

    auto [gPer, lPer] = grupo(QStringLiteral("Período:"));
    ck_per = Nomeado(new QCheckBox, "ck_per");
    cb_datini = Nomeado(new TDataFiltro, "cb_datini");
    cb_datfim = Nomeado(new TDataFiltro, "cb_datfim");
    lPer->addWidget(ck_per, 0, 0);
    lPer->addWidget(new QLabel(QStringLiteral("De:")), 0, 1);
    lPer->addWidget(cb_datini, 0, 2);
    lPer->addWidget(new QLabel(QStringLiteral("Até:")), 0, 3);
    lPer->addWidget(cb_datfim, 0, 4);
    Liga(ck_per, {cb_datini, cb_datfim});
    filtros->addWidget(gPer, 2, 1);

    // ---- the result ----
    gd_dados = Nomeado(new TwwDBGrid, "gd_dados");
    gd_dados->SetDataSource(&dm_->ds_ivo);
    gd_dados->SetReadOnly(true);
    gd_dados->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgRowSelect | dgAlwaysShowSelection);
    // Each entry holds tab-separated parts, beginning with the field name, the column width and
    // the title; ApplySelected then has to run for the grid to take the list.
    gd_dados->Selected.Assign(QStringList{QStringLiteral("DOCUME\t22\tDocumento\tT"),
                                          QStringLiteral("REFPRO\t20\tReferência\tT"),
                                          QStringLiteral("NOMCLI\t64\tNome/Razão Social\tT"),
                                          QStringLiteral("ULTNOM\t30\tSobrenome/Nome Fantasia\tT"),
                                          QStringLiteral("QTDSEP\t17\tQuantidade a Separar\tT")});
    gd_dados->ApplySelected();
    // Paints the cells in the window's button colours, read from the palette at each call, so the
    // rows look read-only.
    gd_dados->OnCalcCellColors = [this](TwwDBGrid*, TField*, int, QColor& cor, QColor& fundo, QFont&) {
        fundo = palette().color(QPalette::Button);
        cor = palette().color(QPalette::ButtonText);
    };
    raiz->addWidget(gd_dados, 1);

    // Enter moves on, the keys of the screen wherever the focus is
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TfrmIMPSEP::Liga(QCheckBox* Caixa, const std::vector<QWidget*>& Controles,
                      std::function<void()> AoDesmarcar) {
    // Registered pairs are what EstadoPesquisa enables and disables; a filter wired without this
    // entry would stay editable in the result state.
    grupos_.push_back({Caixa, Controles});
    // The lambda keeps its own copy of the list, since the braced list passed by the caller is
    // gone once Liga returns.
    const auto aplica = [Caixa, Controles] {
        for (QWidget* w : Controles)
            PintaHabilitado(w, Caixa->isChecked() && Caixa->isEnabled());
    };
    aplica();
    // toggled fires when the check mark changes, not when the box is enabled or disabled, which is
    // why EstadoPesquisa repaints the controls itself. The clearing action runs on unchecking
    // alone.
    connect(Caixa, &QCheckBox::toggled, this, [aplica, AoDesmarcar](bool marcado) {
        aplica();
        if (!marcado && AoDesmarcar) AoDesmarcar();
    });
}

// Pesquisa true is the filter state, false the result state. The check marks are not touched: a
// checked group turns grey during the result and comes back editable, with the same values, on
// Cancelar.
void TfrmIMPSEP::EstadoPesquisa(bool Pesquisa) {
    bt_pesquisa->setEnabled(Pesquisa);
    bt_cancela->setEnabled(!Pesquisa);
    bt_imp->setEnabled(!Pesquisa);
    for (auto& [caixa, controles] : grupos_) {
        caixa->setEnabled(Pesquisa);
        for (QWidget* w : controles)
            PintaHabilitado(w, Pesquisa && caixa->isChecked());
    }
    gd_dados->setEnabled(!Pesquisa);
}

// Show events can come again when the window is hidden and shown, so the flag limits the loading
// to the first one. It is raised before FormShow, so a show event arriving during the load does
// not start a second one.
void TfrmIMPSEP::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TfrmIMPSEP::FormShow() {
    // The class names are kept because the search passes them to the validation later, besides
    // serving as captions here.
    nomesClasses_ = dm_->NomesClasses();
    for (int i = 0; i < 4; ++i) {
        // value(i) gives an empty string when the list is shorter than four, leaving the caption
        // as just ":".
        ck_classe[size_t(i)]->setText(nomesClasses_.value(i) + QLatin1Char(':'));
        // The class position doubles as the domain number: classes 0 to 3 load domains 0 to 3.
        CarregaComboDominio(*cb_classe[size_t(i)], i);
    }
    for (TMapListCombo* c : {cb_FilOrc, cb_FilDoc, cb_filpar})
        CarregaComboDominio(*c, 31);
    CarregaComboDominio(*cb_dep, 4);
    // The extra condition narrows domain 82 to the listed delivery types; type 4, for one, is not
    // offered.
    CarregaComboDominioFiltro(*cb_tipent, 82, QStringLiteral(" TIPENT IN ('0','1','2','3','5','6','7') "));
    bt_pesquisa->setFocus();
}

// The module outlives the window, so the queries opened for it are closed here instead of staying
// open behind it.
void TfrmIMPSEP::closeEvent(QCloseEvent* e) {
    dm_->qr_cfg.Close();
    dm_->qr_ivo.Close();
    QWidget::closeEvent(e);
}

// Copies values whether or not their box is checked; the flag beside each tells if it counts.
// Order and invoice numbers are trimmed, so "   123" becomes "123", while the partner code keeps
// its padding blanks.
TFiltrosSeparacao TfrmIMPSEP::Filtros() const {
    TFiltrosSeparacao f;
    f.Orcamento = ck_Orc->isChecked();
    f.FilOrc = cb_FilOrc->Value();
    f.NumOrc = cb_CodOrc->text().trimmed();
    f.Nota = ck_Doc->isChecked();
    f.FilDoc = cb_FilDoc->Value();
    f.SerDoc = ed_SerDoc->text();
    f.EcfDoc = ed_EcfDoc->text();
    f.NumDoc = ed_NumDoc->text().trimmed();
    for (size_t i = 0; i < 4; ++i) {
        f.Classe[i] = ck_classe[i]->isChecked();
        f.ValorClasse[i] = cb_classe[i]->Value();
    }
    f.Departamento = ck_dep->isChecked();
    f.Depart = cb_dep->Value();
    f.TipoEntrega = ck_tipent->isChecked();
    f.TipEnt = cb_tipent->Value();
    f.Parceiro = ck_par->isChecked();
    f.FilPar = cb_filpar->Value();
    f.CodPar = cb_codpar->text();
    f.Periodo = ck_per->isChecked();
    f.DatIni = cb_datini->Data();
    f.DatFim = cb_datfim->Data();
    return f;
}

void TfrmIMPSEP::bt_pesquisaClick() {
    // F4 and direct calls also arrive here, so the button's state is tested again; it stands for
    // "in the filter state".
    if (!bt_pesquisa->isEnabled()) return;
    const TFiltrosSeparacao f = Filtros();
    // An empty list means the filters are complete. Otherwise its entries are shown together, one
    // per line, and nothing has been run or changed yet.
    const QStringList faltam = ValidaFiltrosSeparacao(f, nomesClasses_);
    if (!faltam.isEmpty()) {
        Mensagem(faltam.join(QLatin1Char('\n')) + QLatin1Char('\n'), QStringLiteral("Aviso"), 1);
        return;
    }
    // A failure here is reported and the window stays in the filter state. Handlers are tried in
    // order, so EAbort is passed on before the general one could turn it into a message.
    try {
        dm_->CriaSeparacao();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro ao executar função CRIA_SEPARACAO. Erro: ") +
                     QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
        return;
    }
    EstadoPesquisa(false);
    dm_->Pesquisa(f);
    // An empty result goes back through the same path as Cancelar, which leaves the filters filled
    // in for another try.
    if (dm_->qr_ivo.IsEmpty()) {
        Mensagem(QStringLiteral("Não existem dados para esta consulta!"), QStringLiteral("Aviso"), 1);
        bt_cancelaClick();
        return;
    }
    gd_dados->setFocus();
}

// The state changes first because Qt gives no focus to a disabled button, and bt_pesquisa is
// disabled during the result.
void TfrmIMPSEP::bt_cancelaClick() {
    EstadoPesquisa(true);
    dm_->qr_ivo.Close();
    bt_pesquisa->setFocus();
}

void TfrmIMPSEP::Imprime(const QString& Modelo) {
    if (!bt_imp->isEnabled()) return;
    const QString caminho = CaminhoRelatorio(kLista, Modelo);
    TDataSet& linhas = dm_->qr_ivo;
    // The report reads the same dataset the grid shows, so the grid is detached while it runs.
    // EnableControls must match this call on both ways out, hence the catch that restores and
    // rethrows.
    linhas.DisableControls();
    try {
        TReportForm* form = nullptr;
        TFRMRELATORIOS relatorio(
            this, [&linhas] { return std::make_unique<TfrmRIMPSEP>(&linhas); }, form,
            QStringLiteral("rp_impsep"), QStringLiteral("ds_impsep"), caminho, QString(), QString(),
            QString(), QString(), QString(), QString(), false, true, QString());
        // The report window is opened modally unless its constructor has already left it visible.
        if (!relatorio.isVisible()) Dialogs().ShowModal(&relatorio);
    } catch (...) {
        linhas.EnableControls();
        throw;
    }
    linhas.EnableControls();
}

// A cancelled search leaves both fields as they were. A chosen order is read from the dialog's own
// query, which is then closed; setText does not emit editingFinished, so the number enters as
// stored.
void TfrmIMPSEP::cb_CodOrcCustomDlg() {
    if (!AchaOrd().Mostra()) return;
    TDataSet& r = AchaOrd().Dm().qrDin_Pes;
    if (r.Active() && !r.IsEmpty()) {
        cb_FilOrc->SetValue(r.FieldByName(QStringLiteral("CODFIL"))->AsString());
        cb_CodOrc->setText(r.FieldByName(QStringLiteral("NUMPED"))->AsString());
    }
    r.Close();
}

// With a branch chosen, the number is zero-filled to eight places: "1234" becomes "00001234".
// Without a branch or a number the text stays as typed.
void TfrmIMPSEP::cb_CodOrcExit() {
    if (!cb_FilOrc->Value().trimmed().isEmpty() && !cb_CodOrc->text().trimmed().isEmpty())
        cb_CodOrc->setText(PreencheEsquerda(cb_CodOrc->text(), QLatin1Char('0'), 8));
}

// Pads with blanks to six places, so "1234" gains two in front; unlike the order number, this does
// not depend on the branch.
void TfrmIMPSEP::ed_NumDocExit() {
    if (!ed_NumDoc->text().trimmed().isEmpty())
        ed_NumDoc->setText(PreencheEsquerda(ed_NumDoc->text(), QLatin1Char(' '), 6));
}

// Looks the partner up once both branch and code are filled; "12" is searched as "12" preceded by
// four blanks.
void TfrmIMPSEP::cb_codparExit() {
    if (!cb_filpar->Value().trimmed().isEmpty() && !cb_codpar->text().trimmed().isEmpty())
        LocalizaParceiroFiltro(cb_filpar->Value(), PreencheEsquerda(cb_codpar->text(), QLatin1Char(' '), 6));
}

void TfrmIMPSEP::cb_codparCustomDlg() {
    LocalizaParceiroFiltro(QString(), QString());
}

// The parameters are working copies that LocalizaParceiro receives and may replace with the
// partner found, so the fields are written from them afterwards. If nothing is chosen the earlier
// partner and name remain; a partner with no row in qr_par shows an empty name.
void TfrmIMPSEP::LocalizaParceiroFiltro(QString Filial, QString Codigo) {
    if (!AchaPar().LocalizaParceiro(Filial, Codigo, false)) return;
    cb_filpar->SetValue(Filial);
    cb_codpar->setText(Codigo);
    dm_->AbreParceiro(Filial, Codigo);
    ed_nomcli->setText(dm_->qr_par.IsEmpty()
                           ? QString()
                           : dm_->qr_par.FieldByName(QStringLiteral("NOMCLI"))->AsString().trimmed());
}

bool TfrmIMPSEP::eventFilter(QObject* o, QEvent* e) {
    // While a modal window is open the keys belong to it, so they pass through untouched.
    if (e->type() != QEvent::KeyPress || QApplication::activeModalWidget()) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
    case Qt::Key_F4:
        if (bt_pesquisa->isEnabled()) bt_pesquisaClick();
        // The key is consumed even when the button is disabled; otherwise an unhandled key would
        // travel up to the parent widgets, which carry this filter too.
        return true;
    case Qt::Key_F8:
        if (bt_imp->isEnabled()) Imprime(pp_imp->ModeloEscolhido());
        return true;
    case Qt::Key_Escape:
        // Esc steps back one state at a time: from the result to the filters, and from the filters
        // to closing the window.
        if (bt_cancela->isEnabled())
            bt_cancelaClick();
        else
            close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The grid and buttons, check boxes included, keep their own handling of Enter. Elsewhere
        // it moves the focus, and it is that loss of focus that makes a line edit run its exit
        // routine.
        if (o == gd_dados || qobject_cast<QAbstractButton*>(o)) return QWidget::eventFilter(o, e);
        focusNextChild();
        return true;
    default:
        return QWidget::eventFilter(o, e);
    }
}

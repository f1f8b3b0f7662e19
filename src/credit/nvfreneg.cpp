/*
 * Lets an operator renegotiate a customer's instalments and save or print the result.
 * LocalizaCliente opens the customer in the data module, ticking sales leads to VendasAlteradas,
 * which loads the payment plans and builds the new instalments, and GravaRenegociacao validates,
 * writes, prints and clears. The module holds the datasets and the plans, while the widgets show
 * copies that leaving a field writes back to the chosen plan. Plan edits need that order: plans
 * exist once a sale is ticked, and OK needs rows in qrApos. The flag montando_ silences the field
 * handlers while code fills the widgets.
 */
#include "credit/nvfreneg.h"

#include "credit/NVRRENEG.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVFConsultas.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLookup.h"
#include "platform/Application.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/ReportPreview.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"
#include "shell/NVUSessao.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Gives back the same pointer with its own type, so a widget can be created, named and stored in
// one expression.
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// The report folder of the renegotiation, a "key=sub-folder" line of the report menu.
const QString kListaRenegocia = QStringLiteral("MenuItemSalvaImprime=\\Renegocia");
const QString kValor = QStringLiteral("###,###,###,##0.00");
const QString kForaDoPlano = QStringLiteral("\"213 - Aceitar venda fora do plano\"");

QString Valor(double v) {
    return FormatFloat(kValor, v);
}

// A number as the user types it: "1.234,56", "1234,56" or "1234.56"; empty is 0.
double Numero(const QString& Texto) {
    // With a comma present the points are thousands separators and go: "1.234,56" becomes
    // "1234,56". Without a comma the points stay, so "1234.56" reaches StrToFloat as typed. The
    // empty case returns before the conversion.
    QString t = Texto.trimmed();
    if (t.isEmpty()) return 0;
    if (t.contains(QLatin1Char(','))) t.remove(QLatin1Char('.'));
    return StrToFloat(t);
}

// The width is given in digits, not pixels: 11 makes room for eleven zeros in the field's font,
// plus 14 pixels for frame and margins.
QLineEdit* Editor(const char* nome, int largura) {
    auto* e = Nomeado(new QLineEdit, nome);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QString(largura, QLatin1Char('0'))) + 14);
    return e;
}

// Each column is "field, width, title, flag" separated by tabs. The flag is F just for the two
// columns of grdAposReneg that its colour handler can show as editable, and that grid is also the
// one created with leitura false.
TwwDBGrid* Grade(const char* nome, TDataSource* fonte, const QStringList& colunas, bool leitura = true) {
    auto* g = Nomeado(new TwwDBGrid, nome);
    g->SetDataSource(fonte);
    g->SetReadOnly(leitura);
    g->SetOptions(g->Options() | dgAlwaysShowSelection);
    g->Selected.Assign(colunas);
    g->ApplySelected();
    return g;
}

} // namespace

// The data module is taken in this order: the one passed in, the global dmrenegocia, and a new one
// owned by the form when both are null. In the first two cases proprio_ stays empty and the form
// must not outlive the module it points to.
TfrmRenegocia::TfrmRenegocia(Tdmrenegocia* Dm, QWidget* parent)
    : TFormulario<QWidget>(parent),
      proprio_(Dm || dmrenegocia ? nullptr
                                 : std::make_unique<Tdmrenegocia>(frmMenu ? &frmMenu->DBGeral : nullptr)),
      dm_(Dm            ? Dm
          : dmrenegocia ? dmrenegocia
                        : proprio_.get()) {
    setObjectName(QStringLiteral("frmRenegocia"));
    setWindowTitle(QStringLiteral("Manutenção de Renegociação"));
    setMinimumSize(700, 450);
    resize(1250, 640);
    Tdmrenegocia& dm = *dm_;
    // A module that came from outside is left alone here; the form registers just the datasets of
    // the module it created itself.
    if (proprio_) {
        std::vector<TDataSet*> ds = dm.DataSets();
        for (TDataSet* d : ds)
            RegistraDataSets(this, {d});
    }
    // The partner search and the printing are replaceable function members. These are their
    // defaults, and LocalizaCliente and GravaRenegociacao call whatever is assigned at that
    // moment.
    LocalizaParceiro = [](QString& Filial, QString& Codigo) {
        return AchaPar().LocalizaParceiro(Filial, Codigo, false);
    };
    Imprime = [this] { ImprimeRenegociacao(); };

    auto* raiz = new QVBoxLayout(this);
    // ---- the customer and the tool bar ----
    auto* topo = new QHBoxLayout;
    auto* cliente = Nomeado(new QGroupBox(QStringLiteral("Cliente:")), "gb_Cliente");
    auto* lc = new QHBoxLayout(cliente);
    edParFil = Nomeado(new TMapListCombo, "edParFil");
    edParFil->CharCase = TEditCharCase::ecUpperCase;
    ComboDlgPar = Nomeado(new QLineEdit, "ComboDlgPar");
    ComboDlgPar->setMaxLength(6);
    ComboDlgPar->setFixedWidth(ComboDlgPar->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    bt_Parceiro = Nomeado(new QToolButton, "bt_Parceiro");
    bt_Parceiro->setText(QStringLiteral("..."));
    bt_Parceiro->setToolTip(QStringLiteral("Pesquisa o parceiro."));
    DBNOMPAR = Nomeado(new QLineEdit, "DBNOMPAR");
    DBULTNOM = Nomeado(new QLineEdit, "DBULTNOM");
    for (QLineEdit* e : {DBNOMPAR, DBULTNOM}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    DBNOMPAR->setMinimumWidth(260);
    lc->addWidget(edParFil);
    lc->addWidget(ComboDlgPar);
    lc->addWidget(bt_Parceiro);
    lc->addWidget(DBNOMPAR, 2);
    lc->addWidget(DBULTNOM, 1);
    topo->addWidget(cliente, 1);
    btImprimir = Nomeado(new QPushButton(QStringLiteral("&Imprimir")), "btImprimir");
    btImprimir->setToolTip(QStringLiteral("Imprime o registro. Via teclado use F11"));
    btDesfaz = Nomeado(new QPushButton(QStringLiteral("&Desfaz")), "btDesfaz");
    btDesfaz->setToolTip(QStringLiteral("Cancela edição do registro. Via teclado use Esc"));
    btOk = Nomeado(new QToolButton, "btOk");
    btOk->setText(QStringLiteral("O&K"));
    btOk->setToolTip(QStringLiteral("Grava o registro. Via teclado use F12"));
    btOk->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // In this mode a click on the button face runs btOkClick, and the arrow beside it opens the
    // menu of save variants.
    btOk->setPopupMode(QToolButton::MenuButtonPopup);
    btOk->setMinimumSize(btImprimir->sizeHint());
    PopupMenuPrincipal = Nomeado(new QMenu(this), "PopupMenuPrincipal");
    MenuItemSalva = PopupMenuPrincipal->addAction(QStringLiteral("Salva"));
    MenuItemSalva->setObjectName(QStringLiteral("MenuItemSalva"));
    MenuItemSalva->setCheckable(true);
    MenuItemSalva->setChecked(true);
    QMenu* imprime = PopupMenuPrincipal->addMenu(QStringLiteral("Salva e Imprime"));
    // The submenu's own action carries the check mark, so the entry can show as ticked and still
    // open its list of templates.
    MenuItemSalvaImprime = imprime->menuAction();
    MenuItemSalvaImprime->setObjectName(QStringLiteral("MenuItemSalvaImprime"));
    MenuItemSalvaImprime->setCheckable(true);
    MenuPadrao = imprime->addAction(QStringLiteral("Padrão"));
    MenuPadrao->setObjectName(QStringLiteral("MenuPadrao"));
    btOk->setMenu(PopupMenuPrincipal);
    // All three start disabled: Habilita turns on print and OK, while LocalizaCliente turns on
    // undo once a customer is loaded.
    for (QWidget* b : std::initializer_list<QWidget*>{btImprimir, btDesfaz, btOk}) {
        b->setEnabled(false);
        topo->addWidget(b);
    }
    raiz->addLayout(topo);

    // ---- the conditions ----
    gb_Condicoes = Nomeado(new QGroupBox(QStringLiteral("Condições de Renegociação:")), "gb_Condicoes");
    auto* lg = new QGridLayout(gb_Condicoes);
    cb_Plano = Nomeado(new QComboBox, "cb_Plano");
    // A tree view replaces the combo's plain list so that the drop-down can show the six columns
    // built in PreenchePlanos. That method casts the view back to QTreeView, so the type must stay
    // the same in both places.
    auto* vista = new QTreeView;
    vista->setRootIsDecorated(false);
    vista->setMinimumWidth(720);
    cb_Plano->setView(vista);
    cb_Plano->setMinimumWidth(200);
    dbVTAXDES = Editor("dbVTAXDES", 7);
    DBVLRDES = Editor("DBVLRDES", 11);
    DBVLRENT = Editor("DBVLRENT", 11);
    DBQTDPAR = Editor("DBQTDPAR", 3);
    DBQTDPAR->setMaxLength(3);
    DBVLRPAR = Editor("DBVLRPAR", 11);
    edTotal = Editor("edTotal", 12);
    edTotal->setReadOnly(true); // every key is ignored
    ed_PriPar = Nomeado(new TDataFiltro, "ed_PriPar");
    ed_SegPar = Nomeado(new TDataFiltro, "ed_SegPar");
    auto* l1 = new QHBoxLayout;
    const auto rotulo = [](const char* t, QWidget* dono = nullptr) {
        auto* l = new QLabel(QString::fromUtf8(t));
        if (dono) l->setBuddy(dono);
        return l;
    };
    l1->addWidget(rotulo("&Plano", cb_Plano));
    l1->addWidget(cb_Plano, 1);
    l1->addSpacing(12);
    l1->addWidget(rotulo("Desc/Acrés", dbVTAXDES));
    l1->addWidget(dbVTAXDES);
    l1->addWidget(rotulo("(%)"));
    l1->addWidget(DBVLRDES);
    l1->addWidget(rotulo("($)"));
    l1->addSpacing(12);
    l1->addWidget(rotulo("1º Vencto.", ed_PriPar));
    l1->addWidget(ed_PriPar);
    l1->addWidget(rotulo("2º Vencto.", ed_SegPar));
    l1->addWidget(ed_SegPar);
    auto* l2 = new QHBoxLayout;
    l2->addWidget(rotulo("&Entrada", DBVLRENT));
    l2->addWidget(DBVLRENT);
    l2->addWidget(rotulo("+"));
    l2->addWidget(rotulo("Nº Parc.", DBQTDPAR));
    l2->addWidget(DBQTDPAR);
    l2->addWidget(rotulo("x"));
    l2->addWidget(rotulo("Parcela", DBVLRPAR));
    l2->addWidget(DBVLRPAR);
    l2->addWidget(rotulo("="));
    l2->addWidget(rotulo("Total", edTotal));
    l2->addWidget(edTotal);
    l2->addStretch();
    lg->addLayout(l1, 0, 0);
    lg->addLayout(l2, 1, 0);
    gb_Condicoes->setEnabled(false);
    raiz->addWidget(gb_Condicoes);

    // ---- the original condition and the situation after ----
    auto* divisor = Nomeado(new QSplitter(Qt::Horizontal), "nvSplitter1");
    auto* original = Nomeado(new QGroupBox(QStringLiteral("Condição Original")), "gb_Original");
    auto* lo = new QVBoxLayout(original);
    grdVendas = Grade("grdVendas", &dm.dsVendas,
                      {"RENEG\t10\tRenegociar\tT", "CODFIL\t4\tFilial\tT", "DOCUME\t18\tDocumento\tT",
                       "DATHOR\t16\tData da Venda\tT", "VLRLIQ\t12\tValor Líquido\tT",
                       "PERCENTUAL\t10\tPercentual %\tT"});
    auto* vendas = rotulo("&1 - Vendas", grdVendas);
    lo->addWidget(vendas);
    lo->addWidget(grdVendas, 2);
    pc_Original = Nomeado(new QTabWidget, "pc_Original");
    grdRenegociacao =
        Grade("grdRenegociacao", &dm.dsRenegocia,
              {"FILIAL\t4\tFilial\tT", "DOCUME\t18\tDocumento\tT", "NUMPAR\t6\tParcela\tT",
               "DATVEN\t10\tVencimento\tT", "VLRPAR\t12\tValor Parcela\tT", "JUROS\t12\tc/ Juros\tT",
               "VLRBASE\t12\tValor Base\tT", "OPEREC\t24\tOperação parcela\tT"});
    grdRenegociacao->SetOptions(grdRenegociacao->Options() | dgShowFooter);
    grdParcelas = Grade("grdParcelas", &dm.dsParcelas,
                        {"FILIAL\t4\tFilial\tT", "DOCUME\t18\tDocumento\tT", "NUMPAR\t6\tParcela\tT",
                         "DATVEN\t10\tVencimento\tT", "VLRPAR\t12\tValor Parcela\tT",
                         "JUROS\t12\tc/ Juros\tT", "OPEREC\t24\tOperação parcela\tT"});
    grdParcelas->SetOptions(grdParcelas->Options() | dgShowFooter);
    grdItens = Grade("grdItens", &dm.dsItens,
                     {"CODFIL\t4\tFilial\tT", "DOCUME\t18\tDocumento\tT", "QTDMOV\t8\tQtd\tT",
                      "NOMPRO\t30\tProduto\tT", "VLRMOV\t12\tValor Item\tT"});
    pc_Original->addTab(grdRenegociacao, QStringLiteral("&3 - A Renegociar"));
    pc_Original->addTab(grdParcelas, QStringLiteral("&4 - Dívidas"));
    pc_Original->addTab(grdItens, QStringLiteral("&5 - Itens"));
    lo->addWidget(pc_Original, 3);
    divisor->addWidget(original);
    auto* apos = Nomeado(new QGroupBox(QStringLiteral("&2 - Situação Após a Renegociação:")), "gb_Apos");
    auto* la = new QVBoxLayout(apos);
    auto* serie = new QGridLayout;
    cb_Codser = Nomeado(new TMapListCombo, "cb_Codser");
    cb_Codctr = Nomeado(new TMapListCombo, "cb_Codctr");
    serie->addWidget(rotulo("Série", cb_Codser), 0, 0);
    serie->addWidget(cb_Codser, 0, 1);
    serie->addWidget(rotulo("Unidade de Negócio", cb_Codctr), 1, 0);
    serie->addWidget(cb_Codctr, 1, 1);
    serie->setColumnStretch(1, 1);
    la->addLayout(serie);
    grdAposReneg = Grade("grdAposReneg", &dm.dsApos,
                         {"CODFIL\t4\tFilial\tT", "DOCUME\t16\tDocumento\tT", "NUMPAR\t6\tParcela\tT",
                          "DATVEN\t10\tVencimento\tF", "VLRPAR\t12\tValor Parcela\tF"},
                         false);
    grdAposReneg->SetOptions(grdAposReneg->Options() | dgShowFooter);
    // Pale yellow marks what the user may type: the due date for everybody, the value just with
    // entry 212 of the session's permissions. This is colour alone; the refusal of a typed value
    // happens in AlteraValorApos.
    grdAposReneg->OnCalcCellColors = [](TwwDBGrid*, TField* f, int, QColor& texto, QColor& fundo, QFont&) {
        texto = Qt::black;
        const bool editavel = f->FieldName == QLatin1String("DATVEN") ||
                              (f->FieldName == QLatin1String("VLRPAR") && Sessao && Sessao->Permissoes[212]);
        fundo = editavel ? QColor(0xFF, 0xFF, 0xE1) : QColor(0xF0, 0xF0, 0xF0);
    };
    // the rows of the sale under the cursor in "1 - Vendas" stand out in the three lists below it
    const auto daVendaAtual = [this](TDataSet& ds, int linha, const char* filial) {
        // A row belongs to the current sale when both branch and SEQUEN match, compared as text.
        // The branch field's name is a parameter because the items list keeps it in FILIVE and the
        // other two in CODFIL. With no open sale, or without one of the fields, no row is
        // highlighted.
        TDataSet& v = dm_->qrVendas;
        if (!v.Active() || v.IsEmpty() || !ds.Active()) return false;
        const TField* f = ds.FindField(QLatin1String(filial));
        const TField* s = ds.FindField(QStringLiteral("SEQUEN"));
        return f && s &&
               ds.ValueAt(linha, f).toString() == v.FieldByName(QStringLiteral("CODFIL"))->AsString() &&
               ds.ValueAt(linha, s).toString() == v.FieldByName(QStringLiteral("SEQUEN"))->AsString();
    };
    const std::pair<TwwDBGrid*, const char*> sombreadas[] = {
        {grdRenegociacao, "CODFIL"}, {grdParcelas, "CODFIL"}, {grdItens, "FILIVE"}};
    for (const auto& [grade, filial] : sombreadas)
        grade->OnCalcCellColors = [daVendaAtual, filial](TwwDBGrid* g, TField*, int linha, QColor& texto,
                                                         QColor& fundo, QFont&) {
            TDataSet* ds = g->DataSource() ? g->DataSource()->DataSet() : nullptr;
            texto = Qt::black;
            fundo =
                ds && daVendaAtual(*ds, linha, filial) ? QColor(0xA0, 0xA0, 0xA0) : QColor(0xF0, 0xF0, 0xF0);
        };
    // moving in "1 - Vendas" or "A Renegociar" repaints the lists
    for (TwwDBGrid* g : {grdVendas, grdRenegociacao})
        if (g->selectionModel())
            connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
                // The colours in the lower lists depend on the current row of grdVendas, a change
                // those grids don't notice themselves. Without this repaint they would go on
                // highlighting the previous sale.
                for (TwwDBGrid* r : {grdVendas, grdRenegociacao, grdParcelas, grdItens})
                    r->viewport()->update();
            });
    la->addWidget(grdAposReneg, 1);
    divisor->addWidget(apos);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 2);
    raiz->addWidget(divisor, 1);

    // ---- events ----
    connect(btOk, &QToolButton::clicked, this, [this] { Protegido(this, [this] { btOkClick(); }); });
    connect(btImprimir, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btImprimirClick(); }); });
    connect(btDesfaz, &QPushButton::clicked, this, [this] { Protegido(this, [this] { btDesfazClick(); }); });
    connect(MenuItemSalva, &QAction::triggered, this, [this] {
        MenuItemSalva->setChecked(true);
        Protegido(this, [this] { btOkClick(); });
    });
    // Shared by "Padrão", which passes an empty model, and by the template entries, which pass a
    // full file path. The choice is kept in SalvaImprime and modelo_ for later saves too, and then
    // a save is tried at once. If OK is disabled the choice is remembered but btOkClick returns
    // without saving.
    const auto padrao = [this](const QString& Modelo) {
        MenuItemSalvaImprime->setChecked(true);
        MenuItemSalva->setChecked(false);
        SalvaImprime = true;
        modelo_ = Modelo;
        btOk->setIcon(DUMMY().img_forms_cor_16.Icon(33)); // the button now saves and prints
        Protegido(this, [this] { btOkClick(); });
    };
    connect(MenuPadrao, &QAction::triggered, this, [padrao] { padrao(QString()); });
    // the templates of the report folder, listed each time the menu opens
    connect(imprime, &QMenu::aboutToShow, this, [this, imprime, padrao] {
        // Entries of the previous opening go first, or the list would grow each time; "Padrão"
        // stays. actions() returns a copy of the list, so removing from the menu does not disturb
        // the loop, and deleteLater delays the deletion until control is back in the event loop.
        for (QAction* a : imprime->actions())
            if (a != MenuPadrao) imprime->removeAction(a), a->deleteLater();
        const QDir pasta(CaminhoRelatorio(kListaRenegocia, QString()));
        for (const QFileInfo& f : pasta.entryInfoList({QStringLiteral("*.rtm"), QStringLiteral("*.RTM")},
                                                      QDir::Files, QDir::Name | QDir::IgnoreCase)) {
            QAction* a = imprime->addAction(f.completeBaseName().toUpper());
            const QString arquivo = f.absoluteFilePath();
            connect(a, &QAction::triggered, this, [padrao, arquivo] { padrao(arquivo); });
        }
    });
    connect(bt_Parceiro, &QToolButton::clicked, this,
            [this] { Protegido(this, [this] { LocalizaCliente(QString(), QString()); }); });
    // a single click on the tick column ticks or unticks the sale
    connect(grdVendas, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // Column 0 is RENEG, the first entry of the column list given to grdVendas. Moving that
        // column in the list means changing this test as well.
        if (i.column() == 0) Protegido(this, [this] { AlternaVenda(); });
    });
    // activated fires on a user's choice and not on setCurrentIndex, so refilling the combo in
    // PreenchePlanos does not come back here. It also fires when the same plan is picked again,
    // which works the plan out afresh.
    connect(cb_Plano, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { Protegido(this, [this, i] { EscolhePlano(i); }); });
    grdAposReneg->OnCellEditorClosed = [this](TwwDBGrid*, const QString& Campo, QWidget*) {
        // The value is checked, and perhaps put back, before the footer adds up the rows. After a
        // change of due date just the footer is refreshed.
        if (Campo == QLatin1String("VLRPAR")) Protegido(this, [this] { AlteraValorApos(); });
        RodapeApos();
    };
    FiltraEventos(this);

    Protegido(this, [this] {
        CarregaComboDominio(*edParFil, 31);
        CarregaComboDominioFiltro(*cb_Codser, 30, QStringLiteral("TITAVU = 'T'"));
        CarregaComboDominio(*cb_Codctr, 42);
    });
    // The initial values come after the lists are loaded, so that they can be matched with an
    // entry. Without a session the branch starts empty.
    edParFil->SetValue(Sessao ? Sessao->FilialAtual : QString());
    cb_Codctr->SetValue(QStringLiteral("1"));
}

TfrmRenegocia::~TfrmRenegocia() {
    // The controls must let go of the data sources here. The members, an owned module among them,
    // are destroyed right after this body, but the child widgets live on until the QWidget base is
    // destroyed and would still point to that module.
    DesligaControles(this);
}

// Turns the index plano_ into the plan itself, or null when none is chosen (-1) or the index is
// past the end. The pointer goes into the vector dm_->Planos, so it must be fetched again after
// the plans are reloaded and not kept across CarregaPlanos.
TPlanoRenegociacao* TfrmRenegocia::Plano() {
    if (plano_ < 0 || plano_ >= int(dm_->Planos.size())) return nullptr;
    return &dm_->Planos[size_t(plano_)];
}

void TfrmRenegocia::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // showEvent comes again each time the window is shown; the suggestion of the series and the
    // first focus belong to the first time.
    if (mostrado_) return;
    mostrado_ = true;
    SugereSerie();
    ComboDlgPar->setFocus(); // the branch comes filled with the working one
}

// Fills the series when it is blank and leaves a chosen one untouched. Besides the first showing,
// it runs on leaving cb_Codser, so a field emptied by the user gets the suggestion again, if there
// is one.
void TfrmRenegocia::SugereSerie() {
    if (!cb_Codser->Value().trimmed().isEmpty()) return;
    const QString serie = dm_->SerieSugerida();
    if (!serie.isEmpty()) cb_Codser->SetValue(serie);
}

// Tells the user when the permission is lacking, so callers need no message of their own. The list
// is indexed from zero: entry 212 is the permission that the text calls 213. With no session the
// answer is a refusal.
bool TfrmRenegocia::VerificaPermissaoForaPlano() {
    if (Sessao && Sessao->Permissoes[212]) return true;
    Mensagem(QStringLiteral("Usuário sem permissão ") + kForaDoPlano, QStringLiteral("Aviso Permissão"), 1);
    return false;
}

// The question comes first and the permission second. Whoever answers no gets no permission
// message, and a yes still needs the permission.
bool TfrmRenegocia::AceitaForaDoPlano(const QString& Pergunta) {
    return Mensagem(Pergunta, QStringLiteral("Confirmação"), 3) == mrYes && VerificaPermissaoForaPlano();
}

void TfrmRenegocia::Aviso(const QString& Texto) {
    Mensagem(Texto, QStringLiteral("Aviso."), 3); // the answer is not used
}

// The argument alone decides the conditions box and the print button. OK also needs a chosen plan
// and rows in qrApos, so this must run again after the instalments are built; that is why
// GeraParcelasRenegociadas ends with it although CarregaPlanos has already called it.
void TfrmRenegocia::Habilita(bool Condicoes) {
    gb_Condicoes->setEnabled(Condicoes);
    btImprimir->setEnabled(Condicoes);
    btOk->setEnabled(Condicoes && Plano() && dm_->qrApos.Active() && !dm_->qrApos.IsEmpty());
}

// Back to the state before a customer was chosen. The plan's key is forgotten too, so the next
// customer starts on the first plan. Branch, partner code, series and business unit keep their
// contents for the next search. montando_ is raised meanwhile so that clearing the fields is not
// taken for editing.
void TfrmRenegocia::LimpaTela() {
    montando_ = true;
    edTotal->clear();
    cb_Plano->clear();
    plano_ = -1;
    filpgt_.clear();
    codpgt_.clear();
    DBNOMPAR->clear();
    DBULTNOM->clear();
    for (QLineEdit* e : {dbVTAXDES, DBVLRDES, DBVLRENT, DBQTDPAR, DBVLRPAR})
        e->clear();
    dm_->Fecha();
    valoresApos_.clear();
    Habilita(false);
    btDesfaz->setEnabled(false);
    for (TwwDBGrid* g : {grdRenegociacao, grdParcelas, grdAposReneg})
        for (const char* c : {"VLRPAR", "JUROS", "VLRBASE"})
            g->SetColumnFooter(QLatin1String(c), QString());
    montando_ = false;
    edParFil->setFocus();
}

// Loads a customer by branch and code, or through the search when both are empty. The search may
// change both values, hence the local copies. If it returns false nothing on the screen changes;
// if the customer has nothing to renegotiate, or opening him fails, the screen is cleared.
void TfrmRenegocia::LocalizaCliente(const QString& Filial, const QString& Codigo) {
    QString filial = Filial, codigo = Codigo;
    if (!LocalizaParceiro || !LocalizaParceiro(filial, codigo)) return;
    try {
        edParFil->SetValue(filial);
        ComboDlgPar->setText(codigo.trimmed());
        if (!dm_->AbreCliente(filial, codigo)) {
            Mensagem(QStringLiteral("O Cliente não possui parcelas para renegociar."),
                     QStringLiteral("Aviso."), 1);
            LimpaTela();
            return;
        }
        DBNOMPAR->setText(dm_->qrClientes.FieldByName(QStringLiteral("NOMCLI"))->AsString());
        DBULTNOM->setText(dm_->qrClientes.FieldByName(QStringLiteral("ULTNOM"))->AsString());
        double valor = 0, juros = 0;
        // The totals are added up by walking the dataset itself, which leaves it at its end;
        // First() then brings the cursor back to the top for the grid.
        for (dm_->qrParcelas.First(); !dm_->qrParcelas.Eof(); dm_->qrParcelas.Next()) {
            valor += dm_->qrParcelas.FieldByName(QStringLiteral("VLRPAR"))->AsFloat();
            juros += dm_->qrParcelas.FieldByName(QStringLiteral("JUROS"))->AsFloat();
        }
        dm_->qrParcelas.First();
        grdParcelas->SetColumnFooter(QStringLiteral("VLRPAR"), Valor(valor));
        grdParcelas->SetColumnFooter(QStringLiteral("JUROS"), Valor(juros));
        btDesfaz->setEnabled(true);
        grdVendas->setFocus();
        grdVendas->setCurrentIndex(grdVendas->model()->index(0, 0)); // the space bar ticks the first
    } catch (const EAbort&) {
        // An abort goes on to the caller without the error message and the clearing below. The
        // handler has to stand before the one for std::exception to catch it first.
        throw;
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()), QStringLiteral("Erro."), 2);
        LimpaTela();
    }
}

// Common path of the click on the tick column and of the space bar. The module flips the mark of
// the current sale, and all that depends on the marks is worked out again.
void TfrmRenegocia::AlternaVenda() {
    dm_->AlternaVenda();
    VendasAlteradas();
}

void TfrmRenegocia::RodapeRenegociacao() {
    grdRenegociacao->SetColumnFooter(QStringLiteral("VLRPAR"), Valor(dm_->TotalOriginal));
    grdRenegociacao->SetColumnFooter(QStringLiteral("JUROS"), Valor(dm_->TotalCorrigido));
    grdRenegociacao->SetColumnFooter(QStringLiteral("VLRBASE"), Valor(dm_->TotalBase));
}

// Follows each change of the ticks. The instalments are filtered first, because the footers and
// the plans are based on the ticked sales. With no tick left the preview and the plans go, but
// filpgt_ and codpgt_ stay, so ticking a sale again returns to the same plan.
void TfrmRenegocia::VendasAlteradas() {
    dm_->FiltraParcelas();
    const bool marcadas = dm_->VendasMarcadas() > 0;
    if (!marcadas) {
        dm_->FechaPrevia();
        cb_Plano->clear();
        plano_ = -1;
        Habilita(false);
        dm_->CalculaPercentualVenda();
        return;
    }
    RodapeRenegociacao();
    // On false the screen has already been cleared by LimpaTela, so nothing more may be calculated
    // here.
    if (!CarregaPlanos()) return;
    dm_->CalculaPercentualVenda();
    GeraParcelasRenegociadas();
}

// Reads the plans again (their ideal conditions from the instalments chosen) and keeps the plan
// last chosen; false when there is none (the screen is then empty again).
bool TfrmRenegocia::CarregaPlanos() {
    bool excedeu = false;
    if (!dm_->CarregaPlanos(excedeu)) {
        Mensagem(QStringLiteral("Não existem planos configurados para renegociação."),
                 QStringLiteral("Aviso."), 2);
        LimpaTela();
        return false;
    }
    // The first plan is the fallback. The loop looks for the key of the last choice, FILPGT with
    // CODPGT, because positions may differ after a reload. With plan 2 chosen and its key now at
    // index 4, plano_ becomes 4; if the key is gone it stays 0.
    plano_ = 0;
    for (size_t i = 0; i < dm_->Planos.size(); ++i)
        if (dm_->Planos[i].FILPGT == filpgt_ && dm_->Planos[i].CODPGT == codpgt_) plano_ = int(i);
    PreenchePlanos();
    TPlanoRenegociacao& p = *Plano();
    filpgt_ = p.FILPGT;
    codpgt_ = p.CODPGT;
    // A plan that does not work on the original value needs its base value spread over the
    // instalments before the footers are written again, as the VLRBASE total comes from it. For a
    // plan on the original value that column is hidden.
    if (!p.SobreOriginal()) dm_->RateiaValorBase(p);
    RodapeRenegociacao();
    grdRenegociacao->setColumnHidden(grdRenegociacao->ColumnIndex(QStringLiteral("VLRBASE")),
                                     p.SobreOriginal());
    if (excedeu)
        Mensagem(QStringLiteral(
                     "O valor corrigido com base no tempo e taxa de juros aplicada excedeu os limites "
                     "permitidos.\nSerá assumido o Valor Base máximo (99.999.999,99) para parcelas acima "
                     "deste valor."),
                 QStringLiteral("Aviso"), 1);
    Habilita(true);
    MostraPlano();
    return true;
}

void TfrmRenegocia::PreenchePlanos() {
    montando_ = true;
    // Making the combo the model's parent is what lets setModel delete the old model on the next
    // refill; with another parent each reload would leave one behind.
    auto* m = new QStandardItemModel(0, 6, cb_Plano);
    m->setHorizontalHeaderLabels({QStringLiteral("Apelido"), QStringLiteral("Descrição"),
                                  QStringLiteral("Data 1ª parcela"), QStringLiteral("Total Parcelas"),
                                  QStringLiteral("Valor Parcela"), QStringLiteral("Valor Entrada")});
    for (const TPlanoRenegociacao& p : dm_->Planos) {
        QList<QStandardItem*> linha{new QStandardItem(p.APEPGT),
                                    new QStandardItem(p.DESPGT),
                                    new QStandardItem(p.DATPRI.toString(QStringLiteral("dd/MM/yyyy"))),
                                    new QStandardItem(QString::number(p.QTDPAR)),
                                    new QStandardItem(Valor(p.VLRPAR)),
                                    new QStandardItem(Valor(EntradaParcelada(p)))};
        // Columns 3 to 5 hold numbers (count, instalment value, entry) and are aligned right; the
        // first three are texts and a date.
        for (int c = 3; c < 6; ++c)
            linha[c]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m->appendRow(linha);
    }
    cb_Plano->setModel(m); // the combo deletes the model it owned
    auto* vista = static_cast<QTreeView*>(cb_Plano->view());
    vista->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    cb_Plano->setCurrentIndex(plano_);
    montando_ = false;
}

// Stores the key of the choice and reloads, and CarregaPlanos finds the plan again by that key.
// Adjustments typed for a plan live in dm_->Planos, so they are given up by this reload.
void TfrmRenegocia::EscolhePlano(int Indice) {
    if (montando_ || Indice < 0) return;
    filpgt_ = dm_->Planos[size_t(Indice)].FILPGT;
    codpgt_ = dm_->Planos[size_t(Indice)].CODPGT;
    if (!CarregaPlanos()) return; // the plans are worked out again from their ideal values
    GeraParcelasRenegociadas();
}

// Copies the plan into the fields and changes nothing in the plan. The entry shown is
// EntradaGravada, the amount its title holds, which may differ from VLRENT.
void TfrmRenegocia::MostraPlano() {
    const TPlanoRenegociacao* p = Plano();
    if (!p) return;
    montando_ = true;
    dbVTAXDES->setText(FormatFloat(QStringLiteral("##0.00"), p->TAXDES));
    DBVLRDES->setText(Valor(p->VLRDES));
    DBVLRENT->setText(Valor(dm_->EntradaGravada(*p)));
    DBQTDPAR->setText(QString::number(p->QTDPAR));
    DBVLRPAR->setText(Valor(p->VLRPAR));
    // SaidaEditor reacts to fields marked as modified. Values written by code must not carry that
    // mark, or merely passing through a field would adjust the plan again.
    for (QLineEdit* e : {dbVTAXDES, DBVLRDES, DBVLRENT, DBQTDPAR, DBVLRPAR})
        e->setModified(false);
    ed_PriPar->DefineData(p->DATPRI);
    ed_SegPar->DefineData(p->DATSEG);
    // Without instalments after the entry there is no second due date to type.
    ed_SegPar->setEnabled(p->QTDPAR > 0);
    montando_ = false;
}

// Reads the total from the screen, hence with two decimals, and 0 when the field is empty. edTotal
// is rewritten at the end of an adjustment, so during one this is still the total from before the
// edit, which the adjusting functions receive.
double TfrmRenegocia::TotalTela() const {
    return Numero(edTotal->text());
}

void TfrmRenegocia::GeraParcelasRenegociadas() {
    TPlanoRenegociacao* p = Plano();
    if (!p) return;
    // The new sale is created once and reused: later changes of plan or values just rebuild its
    // instalments.
    if (!dm_->TemNovaVenda()) {
        try {
            dm_->CriaNovaVenda(cb_Codser->Value().trimmed(), *p);
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            Mensagem(QStringLiteral("Erro ao criar nova venda renegociada: ") + QString::fromUtf8(e.what()),
                     QStringLiteral("Erro"), 0);
        }
    }
    dm_->MontaParcelas(*p);
    // Keeps the value of each instalment in row order, as the reference for AlteraValorApos. It
    // must be refilled each time the instalments are rebuilt, or a refused edit would bring back
    // the value of another plan.
    valoresApos_.clear();
    for (const TParcelaNova& n : dm_->ParcelasApos())
        valoresApos_.push_back(n.VLRPAR);
    // the entry as its title holds it, the cents of the instalments' rounding included
    DBVLRENT->setText(Valor(dm_->EntradaGravada(*p)));
    DBVLRENT->setModified(false);
    edTotal->setText(Valor(p->Total()));
    RodapeApos();
    Habilita(true);
}

// Adds up the module's list and not the grid's dataset, so the cursor stays on the row the user is
// editing.
void TfrmRenegocia::RodapeApos() {
    double soma = 0;
    for (const TParcelaNova& n : dm_->ParcelasApos())
        soma += n.VLRPAR;
    grdAposReneg->SetColumnFooter(QStringLiteral("VLRPAR"), Valor(soma));
}

// A new instalment's value typed in the grid: only a user with permission 213 changes it.
void TfrmRenegocia::AlteraValorApos() {
    TQuery& q = dm_->qrApos;
    if (!q.Active() || q.IsEmpty()) return;
    // RecNo counts from 1 and the vector from 0, so the second row is index 1. Say it holds 100
    // and the user types 120: with the permission 120 becomes the new reference, without it the
    // record goes back to 100.
    const size_t linha = size_t(q.RecNo() - 1);
    if (linha >= valoresApos_.size()) return;
    TField* v = q.FieldByName(QStringLiteral("VLRPAR"));
    // A difference under 0.0001 is no change, which leaves out floating-point noise. An emptied
    // cell goes on to the checks even when the stored value is 0.
    if (std::abs(v->AsFloat() - valoresApos_[linha]) < 0.0001 && !v->IsNull()) return;
    // The sign is tested after rounding to cents, so -0.004 counts as zero while -0.01 is refused.
    if (ArredondaDecimais(v->AsFloat(), 2) < 0)
        Mensagem(QStringLiteral("O Valor da Parcela nº %1 não pode ser negativo!")
                     .arg(q.FieldByName(QStringLiteral("NUMPAR"))->AsString().trimmed()),
                 QStringLiteral("Aviso"), 1);
    else if (SessaoPermite(213)) {
        valoresApos_[linha] = v->AsFloat();
        return;
    } else
        Mensagem(QStringLiteral("Usuário não possui a permissão ") + kForaDoPlano, QStringLiteral("Aviso"),
                 1);
    // Reached by the two refusals, negative value and lacking permission; an accepted value has
    // already returned. The old value is written through the dataset so that the grid shows it
    // again.
    q.Edit();
    v->SetAsFloat(valoresApos_[linha]);
    q.Post();
}

// Leaving one of the condition fields: the adjustment of that value, then the new instalments.
void TfrmRenegocia::SaidaEditor(QObject* Editor) {
    TPlanoRenegociacao* p = Plano();
    auto* e = qobject_cast<QLineEdit*>(Editor);
    // Leaving a field that was not typed in does nothing, and so does a field emptied or filled by
    // code.
    if (!p || !e || !e->isModified() || montando_) return;
    // The mark goes off before the adjusting functions run. They receive this form and can open a
    // question, and the focus change that brings must not start the same adjustment again.
    e->setModified(false);
    bool tomou = false;
    try {
        const double valor = Numero(e->text());
        const QDate hoje = dm_->Hoje();
        if (e == DBVLRENT) {
            p->VLRENT = valor;
            tomou = AjustaEntrada(*p, TotalTela(), *this);
        } else if (e == DBQTDPAR) {
            // The count is cut to a whole number: "3,9" gives 3 instalments.
            p->QTDPAR = int(valor);
            tomou = AjustaQuantidade(*p, TotalTela(), *this);
        } else if (e == DBVLRPAR) {
            p->VLRPAR = valor;
            tomou = AjustaValorParcela(*p, TotalTela(), *this);
        } else if (e == DBVLRDES) {
            p->VLRDES = valor;
            // The two discount fields work from the original total and today's date, unlike the
            // three above, which start from the total on the screen.
            tomou = AjustaValorDesconto(*p, dm_->TotalOriginal, hoje, *this);
        } else if (e == dbVTAXDES) {
            p->TAXDES = valor;
            tomou = AjustaTaxaDesconto(*p, dm_->TotalOriginal, hoje, *this);
        }
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& x) {
        Mensagem(QStringLiteral("Erro: ") + QString::fromUtf8(x.what()), QStringLiteral("Erro"), 0);
        MostraPlano();
        return;
    }
    if (tomou) {
        // Keeps the second due date in step with the count. With no instalments it is cleared,
        // with instalments and no date it is calculated, and a date already there stays.
        if (p->QTDPAR <= 0)
            p->DATSEG = QDate();
        else if (!p->DATSEG.isValid())
            p->DATSEG = SegundoVencimento(*p);
    }
    // The plan is shown again whether or not the change was taken, so the field ends up with what
    // the plan holds. The instalments are rebuilt just for a change that was taken.
    MostraPlano();
    if (tomou) GeraParcelasRenegociadas();
}

void TfrmRenegocia::SaidaData(TDataFiltro* Editor) {
    TPlanoRenegociacao* p = Plano();
    if (!p || montando_) return;
    const QDate data = Editor->Data();
    if (Editor == ed_PriPar) {
        if (data == p->DATPRI) return;
        const QDate hoje = dm_->Hoje();
        // A missing or past date is refused with the plan untouched; the text stays in the field,
        // which gets the focus back for correction.
        if (!data.isValid() || data < hoje) {
            Mensagem(QStringLiteral("A data da primeira parcela deve ser maior ou igual a hoje."),
                     QStringLiteral("Aviso."), 1);
            ed_PriPar->setFocus();
            return;
        }
        const qint64 dias = hoje.daysTo(data);
        // The limits are days counted from today, both ends included. With PRAMIN 5 and PRAMAX 30,
        // the 5th and the 30th day pass and the 31st is refused, and the plan's own date is shown
        // again.
        if (dias < p->PRAMIN || dias > p->PRAMAX) {
            Mensagem(QStringLiteral("A data da primeira parcela está fora dos limites deste plano."),
                     QStringLiteral("Aviso."), 1);
            MostraPlano();
            ed_PriPar->setFocus();
            return;
        }
        p->DATPRI = data;
        // Moving the first due date recalculates the second, so a second date typed earlier is
        // replaced.
        if (p->QTDPAR > 0) p->DATSEG = SegundoVencimento(*p);
    } else {
        // An empty or unreadable second date is ignored and the plan keeps the one it has.
        if (data == p->DATSEG || !data.isValid()) return;
        p->DATSEG = data;
    }
    MostraPlano();
    if (dm_->TemNovaVenda()) GeraParcelasRenegociadas();
}

void TfrmRenegocia::btOkClick() {
    // The menu entries come here without passing through the button, so its state has to be tested
    // again. The same goes for btImprimirClick.
    if (!btOk->isEnabled()) return;
    GravaRenegociacao(false);
}

void TfrmRenegocia::btImprimirClick() {
    if (!btImprimir->isEnabled()) return;
    GravaRenegociacao(true);
}

// Common end of OK and print; SomenteImprime skips the writing and the clearing, but not the
// validation. A shortcut key does not take the focus out of the field being edited, so that is
// done here, and pending events are handled before the plan is read. Reading it earlier could miss
// the last value typed.
void TfrmRenegocia::GravaRenegociacao(bool SomenteImprime) {
    // the field being edited is left first (its exit adjusts the plan); the focus stays in the screen
    grdAposReneg->FinishEditing();
    if (focusWidget() != grdAposReneg) grdAposReneg->setFocus();
    QCoreApplication::processEvents();
    TPlanoRenegociacao* p = Plano();
    if (!p) return;
    const QStringList problemas =
        ValidaRenegociacao(cb_Codser->Value(), cb_Codctr->Value(), *p, dm_->ParcelasApos());
    if (!problemas.isEmpty()) {
        Mensagem(problemas.join(QLatin1Char('\n')), QStringLiteral("Aviso"), 1);
        return;
    }
    if (!SomenteImprime) {
        try {
            dm_->Grava(*p, cb_Codctr->Value());
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& e) {
            // nothing was written: the screen keeps its work for another try
            Mensagem(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()), QStringLiteral("Erro"), 0);
            return;
        }
    }
    // Printing comes before clearing because the report reads the plan and the module's data,
    // which LimpaTela throws away. After a failed write neither of the two is reached.
    if (SalvaImprime || SomenteImprime) Imprime();
    if (!SomenteImprime) LimpaTela();
}

// Builds the report window around a function that creates the report when asked. That function
// holds a pointer to the current plan, so the plans must not be reloaded while the window is open.
// The partner code is filled with blanks on the left to six characters: "123" becomes three blanks
// and "123".
void TfrmRenegocia::ImprimeRenegociacao() {
    TPlanoRenegociacao* p = Plano();
    if (!p) return;
    TReportForm* form = nullptr;
    const QString cliente = DBNOMPAR->text() + QLatin1Char(' ') + DBULTNOM->text();
    TFRMRELATORIOS relatorio(
        this, [this, p, cliente] { return std::make_unique<TfrmReportRenegocia>(dm_, *p, cliente); }, form,
        QStringLiteral("rpRenegocia"), QStringLiteral("dsRenegocia"),
        CaminhoRelatorio(kListaRenegocia, modelo_), QString(), edParFil->Value(),
        PreencheEsquerda(ComboDlgPar->text(), QLatin1Char(' '), 6), QString(), QString(), QString(), false,
        true, QString());
    if (!relatorio.isVisible()) Dialogs().ShowModal(&relatorio);
}

void TfrmRenegocia::btDesfazClick() {
    if (!btDesfaz->isEnabled()) return;
    // The question is asked when new instalments exist; with just a customer loaded the screen is
    // cleared straight away.
    if (dm_->qrApos.Active() && !dm_->qrApos.IsEmpty() &&
        Mensagem(QStringLiteral("Foram inseridos dados. Deseja abandonar as alterações?"),
                 QStringLiteral("Abandono de Alteração"), 3) != mrYes)
        return;
    LimpaTela();
}

// True means the key is used up. F11 and F12 are used up even while their buttons are disabled, so
// they reach no other widget.
bool TfrmRenegocia::FormKeyDown(QObject* Alvo, QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F12:
        if (btOk->isEnabled()) Protegido(this, [this] { btOkClick(); });
        return true;
    case Qt::Key_F11:
        if (btImprimir->isEnabled()) Protegido(this, [this] { btImprimirClick(); });
        return true;
    case Qt::Key_Escape:
        // While a cell is being edited Esc belongs to the grid, which gets it. Otherwise it
        // undoes, or closes the window when there is nothing to undo.
        if (grdAposReneg->Editing()) return false;
        if (btDesfaz->isEnabled())
            Protegido(this, [this] { btDesfazClick(); });
        else
            close();
        return true;
    case Qt::Key_Space:
        if (Alvo == grdVendas && grdVendas->currentIndex().isValid()) {
            Protegido(this, [this] { AlternaVenda(); });
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        auto* ativo = qobject_cast<QWidget*>(Alvo);
        // Enter inside a grid is left to the grid. The target may be the grid, its viewport or a
        // cell editor whose parent is the viewport, hence the look at parent and grandparent.
        if (ativo &&
            (qobject_cast<TwwDBGrid*>(ativo) || qobject_cast<TwwDBGrid*>(ativo->parentWidget()) ||
             (ativo->parentWidget() && qobject_cast<TwwDBGrid*>(ativo->parentWidget()->parentWidget()))))
            return false;
        if (ativo == ComboDlgPar) {
            // The search can open a dialog, which takes the focus from the code field. With
            // saindo_ raised, eventFilter does not treat that as leaving the field and start a
            // second search.
            saindo_ = true;
            Protegido(this, [this] {
                LocalizaCliente(edParFil->Value().trimmed(),
                                PreencheEsquerda(ComboDlgPar->text(), QLatin1Char(' '), 6));
            });
            saindo_ = false;
            return true;
        }
        // In the other fields Enter works like Tab, and the focus change triggers the exit
        // handling in eventFilter.
        focusNextChild();
        return true;
    }
    default:
        return false;
    }
}

bool TfrmRenegocia::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && FormKeyDown(o, static_cast<QKeyEvent*>(e))) return true;
    // Leaving a field is handled here in one place, by comparing the object with each known field.
    // The event itself is then passed on, so the widget still does its own focus handling.
    if (SaidaDoCampo(e)) {
        if (o == ComboDlgPar && !saindo_ && ComboDlgPar->isEnabled() && ComboDlgPar->isModified() &&
            !ComboDlgPar->text().trimmed().isEmpty()) {
            // Cleared before the search for the same reason as in SaidaEditor; it also means that
            // a cancelled search does not start again on the next exit unless the code is typed
            // anew.
            ComboDlgPar->setModified(false);
            Protegido(this, [this] {
                LocalizaCliente(edParFil->Value().trimmed(),
                                PreencheEsquerda(ComboDlgPar->text(), QLatin1Char(' '), 6));
            });
        } else if (o == DBVLRENT || o == DBQTDPAR || o == DBVLRPAR || o == DBVLRDES || o == dbVTAXDES) {
            Protegido(this, [this, o] { SaidaEditor(o); });
        } else if (o == ed_PriPar || o == ed_SegPar) {
            Protegido(this, [this, o] { SaidaData(static_cast<TDataFiltro*>(o)); });
        } else if (o == cb_Codser) {
            SugereSerie();
        }
    }
    return QWidget::eventFilter(o, e);
}

// Keys that arrive at the form itself get the same shortcuts; those not used go on to QWidget.
void TfrmRenegocia::keyPressEvent(QKeyEvent* e) {
    if (!FormKeyDown(this, e)) QWidget::keyPressEvent(e);
}

void TfrmRenegocia::closeEvent(QCloseEvent* e) {
    saindo_ = true; // leaving the partner code while closing loads nobody
    if (dm_->qrApos.Active() && !dm_->qrApos.IsEmpty())
        Mensagem(QStringLiteral("Foram inseridos dados. Deseja abandonar as alterações?"),
                 QStringLiteral("Abandono de Alteração"), 3); // the screen closes whatever the answer
    dm_->Fecha();
    QWidget::closeEvent(e);
}

/*
 * Shows the history of one partner: a search panel on the left and, on the right, pages for the
 * events, a chart, a financial summary and the debts. A search stores the partner, marks the four
 * pages as not loaded and loads the one on show; the others are read when their tab is opened. On
 * the events page a change of row restarts a short timer, and its tick reads the items and
 * instalments of that event by the plan PlanoDetalhes gives. The data module can be shared with
 * the rest of the program, so the callbacks hung on it are taken off in the destructor. Choices
 * such as the kind and the order go to an ini file on closing and come back on the first show.
 */
#include "credit/Nvfhipar.h"

#include "credit/NVFDATPRO.h"
#include "credit/nvddatpro.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVFRVIEW.h"
#include "foundation/NVFckaut.h"
#include "foundation/NVSpliter.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFNGERGrades.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "foundation/uTreeViewNorvel.h"
#include "lookups/NVFConsultas.h"
#include "lookups/NVFLCGRA.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLookup.h"
#include "partners/NVFCDPAR.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/MapListCombo.h"
#include "platform/RtfText.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns the same pointer it was given, so a control can be created and named in one expression.
// The names matter beyond lookups: PreparaGrade builds the ini section of a grid's layout from
// them, so a renamed grid no longer finds its stored columns.
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

TwwDBGrid* Grade(const char* nome, TDataSource* fonte) {
    auto* g = Nomeado(new TwwDBGrid, nome);
    g->SetDataSource(fonte);
    g->SetReadOnly(true);
    // The flags are added to the options the grid already has, so its defaults stay. The selection
    // is kept visible without focus because the user has to see which event the lower grids belong
    // to.
    g->SetOptions(g->Options() | dgRowSelect | dgAlwaysShowSelection);
    return g;
}

// The control itself or one inside it has the focus of its window.
bool TemFoco(const QWidget* w) {
    // Asks the window for its focus widget, not the application, so the answer holds even while
    // another window is active. It is null when nothing in the window has taken the focus yet.
    const QWidget* f = w->window()->focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// Each entry is split by tabs: field name, width, title, a flag and, for the two user columns, a
// further text they share. The list has nine entries, and ColunasEventos passes 8 and 9 as
// positions for the columns it adds, so a change in the number of entries here must be matched
// there.
const QStringList kColunasEventos{QStringLiteral("DATOPE\t10\tData\tF"),
                                  QStringLiteral("DESEVE\t40\tEvento\tF"),
                                  QStringLiteral("CODFIL\t4\tFilial\tF"),
                                  QStringLiteral("EVE_ID\t15\tIdentificação\tF"),
                                  QStringLiteral("SITEVE\t30\tSituação\tF"),
                                  QStringLiteral("VLREVE\t15\tValor\tF"),
                                  QStringLiteral("APEUSU\t15\tApelido\tF\tUsuário"),
                                  QStringLiteral("NOMUSU\t20\tNome\tF\tUsuário"),
                                  QStringLiteral("CODPGT\t30\tPlano de Pagamento\tF")};

const QColor kAzul(0, 0, 255);

// The partner registry brought to the front on the partner.
bool AbreRegistroParceiro(const QString& Filial, const QString& Codigo) {
    // Without the main window there is nowhere to open the registry. The false tells
    // btCadastroClick to show its message, as does a screen that is not found or an exception,
    // which is caught here for that reason.
    if (!frmMenu) return false;
    try {
        frmMenu->AbreTela(QStringLiteral("frmParceiro"));
        auto* registro = dynamic_cast<TfrmParceiro*>(frmMenu->BuscaTela(QStringLiteral("frmparceiro")));
        if (!registro) return false;
        registro->EditFilial->SetValue(Filial);
        registro->EditCodigo->setText(Codigo);
        // Setting the text from code does not leave the field, so the exit that loads the partner
        // is called by hand, after both branch and code are in place.
        registro->EditCodigoExit();
        registro->show();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// The data module is the one passed in, else the global one, else a module of the screen's own
// held by proprio_. C++ initialises members in the order of their declaration, and dm_ reads
// proprio_, so proprio_ must stay declared before dm_.
TfrmHistParc::TfrmHistParc(TdmHistParc* Dm, QWidget* parent)
    : TFormulario<QWidget>(parent),
      proprio_(Dm || dmHistParc ? nullptr
                                : std::make_unique<TdmHistParc>(frmMenu ? &frmMenu->DBGeral : nullptr)),
      dm_(Dm           ? Dm
          : dmHistParc ? dmHistParc
                       : proprio_.get()) {
    setObjectName(QStringLiteral("frmHistParc"));
    setWindowTitle(QStringLiteral("Histórico de Parceiro "));
    resize(1200, 640);
    TdmHistParc& dm = *dm_;
    // Only the data sets of the screen's own module are registered here; those of a module
    // received from outside are left alone.
    if (proprio_)
        RegistraDataSets(this, {&dm.Parceiro, &dm.Produto, &dm.DimEventos, &dm.Itens, &dm.Parcelas});

    // The two lookups and the opening of the registry are replaceable functions, and their callers
    // test them for empty before the call. The lookups take their arguments by reference: what
    // goes in is the search, what comes out is the key found, and false means nothing was chosen.
    LocalizaParceiro = [](QString& Filial, QString& Codigo) {
        return AchaPar().LocalizaParceiro(Filial, Codigo, false);
    };
    LocalizaGrade = [](QString& Referencia) { return AchaGra().LocalizaGrade(Referencia); };
    AbreCadastro = &AbreRegistroParceiro;

    // ---- left: the search panel ----
    const TPainelConsulta painel = MontaPainelConsulta(this, "nvSplitter1", false);
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    QVBoxLayout* le = painel.Condicoes;

    auto* barra = new QHBoxLayout;
    btPesquisar = BotaoConsulta("btPesquisar", QStringLiteral("&Pesquisar"),
                                QStringLiteral("Pesquisa os eventos do parceiro."));
    btCadastro = BotaoConsulta("btCadastro", QStringLiteral("&Cadastro"),
                               QStringLiteral("Abre o cadastro do parceiro."));
    btImpressao = Nomeado(new QToolButton, "btImpressao");
    btImpressao->setText(QStringLiteral("  &Imprimir"));
    btImpressao->setToolTip(QStringLiteral("Imprime o histórico do parceiro (F8)."));
    btImpressao->setPopupMode(QToolButton::MenuButtonPopup);
    btImpressao->setEnabled(false);
    barra->addWidget(btImpressao);
    barra->addWidget(btPesquisar);
    barra->addWidget(btCadastro);
    le->addLayout(barra);

    auto* parceiro = new QGridLayout;
    edParFil = Nomeado(new TMapListCombo, "edParFil");
    edParFil->CharCase = TEditCharCase::ecUpperCase;
    PintaControle(edParFil, CorObrigatorio);
    ComboParCod = Nomeado(new QLineEdit, "ComboParCod");
    ComboParCod->setMaxLength(6);
    // Sized for seven digits plus 12 pixels although the field takes six characters, so a full
    // code is never cut at the edge.
    ComboParCod->setFixedWidth(ComboParCod->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    PintaControle(ComboParCod, CorObrigatorio);
    btParCod = Nomeado(new QToolButton, "btParCod");
    btParCod->setText(QStringLiteral("..."));
    btParCod->setToolTip(QStringLiteral("Pesquisa o parceiro."));
    auto* codigo = new QHBoxLayout;
    codigo->setSpacing(2);
    codigo->addWidget(ComboParCod);
    codigo->addWidget(btParCod);
    codigo->addStretch();
    DBNOMPAR = CampoConsulta("DBNOMPAR", &dm.SrcParceiro, "NOMCLI");
    dbUltNom = CampoConsulta("dbUltNom", &dm.SrcParceiro, "ULTNOM");
    lb_spc = Nomeado(new QLabel(QStringLiteral("Registro no \"SPC\"")), "lb_spc");
    QFont negrito = lb_spc->font();
    negrito.setBold(true);
    lb_spc->setFont(negrito);
    lb_spc->setStyleSheet(QStringLiteral("color: red"));
    // Stays hidden until CarregaParceiro has a partner and Devedor answers for it.
    lb_spc->hide();
    parceiro->addWidget(new QLabel(QStringLiteral("Parceiro:")), 0, 0);
    parceiro->addWidget(edParFil, 0, 1);
    parceiro->addLayout(codigo, 1, 1);
    parceiro->addWidget(DBNOMPAR, 2, 0, 1, 2);
    parceiro->addWidget(dbUltNom, 3, 0, 1, 2);
    parceiro->addWidget(lb_spc, 4, 0, 1, 2);
    parceiro->addWidget(new QLabel(QStringLiteral("Filtrar por:")), 5, 0);
    edFilFil = Nomeado(new TMapListCombo, "edFilFil");
    edFilFil->CharCase = TEditCharCase::ecUpperCase;
    parceiro->addWidget(edFilFil, 5, 1);
    le->addLayout(parceiro);

    pcFiltros = Nomeado(new QTabWidget, "pcFiltros");
    // page 1: the kind, the product, the period and the order
    auto* evento = Nomeado(new QWidget, "tsEvento");
    auto* lev = new QFormLayout(evento);
    ComboEvento = Nomeado(new TMapListCombo, "ComboEvento");
    ComboEvento->SetItems(ItensComboEvento());
    // The width comes from 16 characters instead of the longest item, because the panel's fixed
    // width is worked out from its contents further down and a long kind would widen it.
    ComboEvento->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboEvento->setMinimumContentsLength(16);
    // No kind is chosen at first. TipoEscolhido turns this -1 into kind 0, which btPesquisarClick
    // refuses.
    ComboEvento->setCurrentIndex(-1);
    PintaControle(ComboEvento, CorObrigatorio);
    lev->addRow(QStringLiteral("Considerar:"), ComboEvento);
    comboProduto = Nomeado(new QLineEdit, "comboProduto");
    comboProduto->setMaxLength(15);
    btProduto = Nomeado(new QToolButton, "btProduto");
    btProduto->setText(QStringLiteral("..."));
    btProduto->setToolTip(QStringLiteral("Pesquisa o produto."));
    auto* produto = new QHBoxLayout;
    produto->addWidget(comboProduto);
    produto->addWidget(btProduto);
    lev->addRow(QStringLiteral("Produto:"), produto);
    DBDESMAT = CampoConsulta("DBDESMAT", &dm.ds_Produto, "DESMAT");
    DBESPMAT = CampoConsulta("DBESPMAT", &dm.ds_Produto, "ESPMAT");
    lev->addRow(DBDESMAT);
    lev->addRow(DBESPMAT);
    CheckBoxPer = Nomeado(new QCheckBox(QStringLiteral("Período:")), "CheckBoxPer");
    lev->addRow(CheckBoxPer);
    DtInicial = Nomeado(new TDataFiltro, "DtInicial");
    DtFinal = Nomeado(new TDataFiltro, "DtFinal");
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(DtInicial);
    periodo->addWidget(new QLabel(QStringLiteral("a")));
    periodo->addWidget(DtFinal);
    lev->addRow(periodo);
    DBComboOrd = Nomeado(new QComboBox, "DBComboOrd");
    // The position of an item is its meaning: the index goes as Ordem into the events query and as
    // ComboOrdena into the ini file. Inserting an item in the middle would shift both, so
    // MontaSQLEventos has to change with this list.
    DBComboOrd->addItems({QStringLiteral("Data"), QStringLiteral("Data decrescente"),
                          QStringLiteral("Evento e Data"), QStringLiteral("Evento e Documento"),
                          QStringLiteral("Documento")});
    DBComboOrd->setCurrentIndex(-1);
    lev->addRow(QStringLiteral("Ordenação:"), DBComboOrd);
    pcFiltros->addTab(evento, QStringLiteral("&1. Evento"));
    // page 2: the states
    auto* filtros = Nomeado(new QWidget, "tsFiltros");
    auto* lfi = new QVBoxLayout(filtros);
    Tree = Nomeado(new TfcTreeViewNORVEL, "Tree");
    Tree->setHeaderHidden(true);
    lfi->addWidget(Tree, 1);
    auto* botoesArvore = new QGridLayout;
    bt_Contrair =
        BotaoConsulta("bt_Contrair", QStringLiteral("&Contrai"), QStringLiteral("Contrai a árvore."));
    bt_Expandir =
        BotaoConsulta("bt_Expandir", QStringLiteral("&Expande"), QStringLiteral("Expande a árvore."));
    bt_Desmarca = BotaoConsulta("bt_Desmarca", QStringLiteral("&Limpa"), QStringLiteral("Desmarca todos."));
    bt_Marca = BotaoConsulta("bt_Marca", QStringLiteral("&Marca"), QStringLiteral("Marca todos."));
    botoesArvore->addWidget(bt_Contrair, 0, 0);
    botoesArvore->addWidget(bt_Expandir, 0, 1);
    botoesArvore->addWidget(bt_Desmarca, 1, 0);
    botoesArvore->addWidget(bt_Marca, 1, 1);
    lfi->addLayout(botoesArvore);
    pcFiltros->addTab(filtros, QStringLiteral("&2. Filtros"));
    le->addWidget(pcFiltros, 1);

    // ---- right: the events page ----
    PageControl2 = Nomeado(new QTabWidget, "PageControl2");
    // Disabled until a search has passed the permission check, so no page can be loaded by
    // clicking its tab before that.
    PageControl2->setEnabled(false);
    tsPrinc = Nomeado(new QWidget, "tsPrinc");
    auto* lpr = new QVBoxLayout(tsPrinc);
    lpr->setContentsMargins(0, 0, 0, 0);
    pnlEventos = Nomeado(new QSplitter(Qt::Vertical), "pnlEventos");
    pnlEventos->setChildrenCollapsible(false);
    lpr->addWidget(pnlEventos);

    pn_Eventos = Nomeado(new QWidget, "pn_Eventos");
    auto* lev2 = new QVBoxLayout(pn_Eventos);
    lev2->setContentsMargins(0, 0, 0, 0);
    grdEventos = Grade("grdEventos", &dm.dsEventos);
    grdEventos->setToolTip(QStringLiteral("Um duplo \"click\" apresenta mais detalhes sobre este evento"));
    grdEventos->SetTitleLines(2);
    grdEventos->Selected.Assign(kColunasEventos);
    grdEventos->ApplySelected();
    lev2->addWidget(grdEventos, 1);
    pnlMemoMSGEVE = Nomeado(new QWidget, "pnlMemoMSGEVE");
    auto* lme = new QVBoxLayout(pnlMemoMSGEVE);
    lme->setContentsMargins(0, 0, 0, 0);
    DBMemoMSGEVE = Nomeado(new QPlainTextEdit, "DBMemoMSGEVE");
    DBMemoMSGEVE->setReadOnly(true);
    DBMemoMSGEVE->setMaximumHeight(90);
    lme->addWidget(DBMemoMSGEVE);
    pnlMemoMSGEVE->hide();
    lev2->addWidget(pnlMemoMSGEVE);
    pnlEventos->addWidget(pn_Eventos);

    pn_Itens = Nomeado(new QWidget, "pn_Itens");
    auto* lit = new QHBoxLayout(pn_Itens);
    lit->setContentsMargins(0, 0, 0, 0);
    grdItens = Grade("grdItens", &dm.dsItens);
    lit->addWidget(grdItens, 1);
    pn_BtnEnviaMail = Nomeado(new QWidget, "pn_BtnEnviaMail");
    auto* lem = new QVBoxLayout(pn_BtnEnviaMail);
    bt_EnviaMail = BotaoConsulta("bt_EnviaMail", QStringLiteral("Re-enviar e-mail"),
                                 QStringLiteral("Coloca este e-mail outra vez na fila de envio."));
    lem->addWidget(bt_EnviaMail);
    lem->addStretch();
    pn_BtnEnviaMail->hide();
    lit->addWidget(pn_BtnEnviaMail);
    pnlEventos->addWidget(pn_Itens);

    pn_Parcelas = Nomeado(new QWidget, "pn_Parcelas");
    auto* lpa = new QHBoxLayout(pn_Parcelas);
    lpa->setContentsMargins(0, 0, 0, 0);
    grdParcelas = Grade("grdParcelas", &dm.dsParcelas);
    lpa->addWidget(grdParcelas, 1);
    pn_BtnEmail = Nomeado(new QWidget, "pn_BtnEmail");
    auto* lbe = new QVBoxLayout(pn_BtnEmail);
    tb_BtnEmail = Nomeado(new QWidget, "tb_BtnEmail");
    auto* ltb = new QVBoxLayout(tb_BtnEmail);
    ltb->setContentsMargins(0, 0, 0, 0);
    bt_AnexosMail = BotaoConsulta("bt_AnexosMail", QStringLiteral("Manipular Arquivos Anexos "),
                                  QStringLiteral("Os anexos deste e-mail."));
    ltb->addWidget(bt_AnexosMail);
    tb_Cobranca = Nomeado(new QWidget, "tb_Cobranca");
    auto* ltc = new QVBoxLayout(tb_Cobranca);
    ltc->setContentsMargins(0, 0, 0, 0);
    bt_Cobranca =
        BotaoConsulta("bt_Cobranca", QStringLiteral("Promessa pagamento"),
                      QStringLiteral("Registra a data em que o cliente promete pagar esta parcela."));
    ltc->addWidget(bt_Cobranca);
    lbe->addWidget(tb_BtnEmail);
    lbe->addWidget(tb_Cobranca);
    lbe->addStretch();
    pn_BtnEmail->hide();
    lpa->addWidget(pn_BtnEmail);
    pnlEventos->addWidget(pn_Parcelas);
    // The indexes follow the order in which the panels were added: 0 the events, 1 the items, 2
    // the instalments. A panel added between them would move these factors to the wrong one.
    pnlEventos->setStretchFactor(0, 3);
    pnlEventos->setStretchFactor(1, 2);
    pnlEventos->setStretchFactor(2, 2);
    // This must be the first tab: AtualizaPagina finds the page from the tab's index plus one, so
    // 1 is the events, 2 the chart, 3 the summary and 4 the debts.
    PageControl2->addTab(tsPrinc, QStringLiteral("&Eventos"));
    MontaPaginasFinanceiras();
    MontaImpressao();
    MontaMenusEmail();
    // Connected after the tabs exist, because QTabWidget already signals a change of current page
    // when its first tab is added, and that would try to load a page while the screen is still
    // being built.
    connect(PageControl2, &QTabWidget::currentChanged, this, [this] { PageControl2Change(); });

    painel.Divisor->addWidget(PageControl2);
    painel.Divisor->setStretchFactor(1, 1);

    // ---- colours ----
    grdEventos->OnCalcCellColors = [this](TwwDBGrid*, TField*, int linha, QColor& texto, QColor& fundo,
                                          QFont&) {
        TDataSet& e = dm_->DimEventos;
        // The grid paints rows other than the current record, so the colour is read for the
        // painted row with ValueAt and the record does not move. A row is blue when COREVE is
        // above 0, and black for 0 or when the query has no such field.
        TField* cor = e.FindField(QStringLiteral("COREVE"));
        fundo = QColor(240, 240, 240);
        texto = cor && e.ValueAt(linha, cor).toDouble() > 0 ? kAzul : QColor(Qt::black);
    };

    // ---- events ----
    tmrEventos.SetInterval(0);
    tmrEventos.OnTimer = [this] { tmrEventosTimer(); };
    // A null field means that the record as a whole changed, by moving or by opening and closing
    // the set. A change in a single field does not reload the details.
    dm.dsEventos.OnDataChange = [this](TDataSource*, TField* campo) {
        if (!campo) grdEventosRowChanged();
    };
    dm.dsItens.OnDataChange = [this](TDataSource*, TField* campo) {
        if (!campo) grdItensRowChanged();
    };
    dm.dsParcelas.OnDataChange = [this](TDataSource*, TField* campo) {
        if (!campo) grdParcelasRowChanged();
    };
    connect(btPesquisar, &QPushButton::clicked, this, [this] { btPesquisarClick(); });
    connect(btCadastro, &QPushButton::clicked, this, [this] { btCadastroClick(); });
    connect(btParCod, &QToolButton::clicked, this, [this] { ComboParCodCustomDlg(); });
    connect(btProduto, &QToolButton::clicked, this, [this] { comboProdutoCustomDlg(); });
    // Two signals with different reach: activated comes only from the user's choice and rebuilds
    // the filter tree, while currentIndexChanged also comes from code and just enables or disables
    // the product. Rebuilding on the second would throw away the ticks on each change made by
    // code.
    connect(ComboEvento, &QComboBox::activated, this, [this] { ComboEventoCloseUp(); });
    connect(ComboEvento, &QComboBox::currentIndexChanged, this, [this] { HabilitaProduto(); });
    connect(CheckBoxPer, &QCheckBox::clicked, this, [this] { CheckBoxPerClick(); });
    connect(bt_Contrair, &QPushButton::clicked, this, [this] { bt_ContrairClick(); });
    connect(bt_Expandir, &QPushButton::clicked, this, [this] { bt_ExpandirClick(); });
    connect(bt_Desmarca, &QPushButton::clicked, this, [this] { bt_DesmarcaClick(); });
    connect(bt_Marca, &QPushButton::clicked, this, [this] { bt_MarcaClick(); });
    connect(Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        // a ticked or unticked node gives its state to all its children
        const QSignalBlocker b(Tree);
        for (int i = 0; i < item->childCount(); ++i)
            item->child(i)->setCheckState(0, item->checkState(0));
    });
    connect(grdEventos, &QAbstractItemView::doubleClicked, this, [this] { grdEventosDblClick(); });
    connect(bt_Cobranca, &QPushButton::clicked, this, [this] { bt_CobrancaClick(); });
    connect(pnlEventos, &QSplitter::splitterMoved, this, [this] { nvSplitterMoved(); });

    // ---- the creation ----
    Protegido(this, [this] {
        CarregaComboDominio(*edParFil, 31);
        CarregaComboDominio(*edFilFil, 31);
    });
    edParFil->setCurrentIndex(-1);
    edFilFil->setCurrentIndex(-1);
    // the branch combos read whole, and the search panel is as wide as its contents ask
    for (TMapListCombo* c : {edParFil, edFilFil}) {
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        c->updateGeometry();
    }
    // The layout is brought up to date first, since the width below is taken from the size hint of
    // its contents.
    painel.Condicoes->activate();
    // Room for the vertical scroll bar is always counted, so its appearance does not cover the
    // fields. With contents of 300, a bar of 16 and a frame of 1 the panel is 300 + 16 + 2 = 318
    // pixels wide.
    painel.Painel->setFixedWidth(painel.Painel->widget()->sizeHint().width() +
                                 painel.Painel->verticalScrollBar()->sizeHint().width() +
                                 2 * painel.Painel->frameWidth());
    // The partner already selected is copied before DefineParceiroHistorico receives blanks, so
    // nothing called from here on can change what is loaded below.
    const QString filial = FilialParceiroSelecionado(), codigoSel = CodigoParceiroSelecionado();
    DefineParceiroHistorico(QString(), QString());
    if (!filial.isEmpty() && !codigoSel.isEmpty()) {
        edParFil->SetValue(filial);
        ComboParCod->setText(codigoSel);
        Protegido(this, [&] { CarregaParceiro(filial, codigoSel); });
    } else if (Sessao) {
        edParFil->SetValue(Sessao->FilialAtual); // the working branch until another is chosen
    }
    // the keyboard's way through the search panel
    btParCod->setFocusPolicy(Qt::NoFocus);
    btProduto->setFocusPolicy(Qt::NoFocus);
    QWidget* ordem[] = {edParFil,  ComboParCod, edFilFil,   ComboEvento, comboProduto, CheckBoxPer,
                        DtInicial, DtFinal,     DBComboOrd, btPesquisar, btCadastro};
    // Each call links one pair, so the array read from left to right is the Tab order. A new field
    // of the panel has to be put in its place here.
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    HabilitaProduto();
    HabilitaPeriodo();
    // Comes after the controls have been created, so that the filter can reach them.
    FiltraEventos(this);
    // TreeEnter depends on this filter seeing the tree's FocusIn. Qt keeps one entry per filter
    // object, so installing it a second time does not make eventFilter run twice.
    Tree->installEventFilter(this);
}

// The timer and the data sources hold functions that capture this screen, and a shared data module
// lives on after it. Without clearing them, the next change of record in the module would call
// into a destroyed screen. The timer goes first so that no tick starts a load meanwhile.
TfrmHistParc::~TfrmHistParc() {
    tmrEventos.SetEnabled(false);
    tmrEventos.OnTimer = nullptr;
    dm_->dsEventos.OnDataChange = nullptr;
    dm_->dsItens.OnDataChange = nullptr;
    dm_->dsParcelas.OnDataChange = nullptr;
    DesligaControles(this);
}

QString TfrmHistParc::ApelidoUsuario() const {
    return Sessao ? Sessao->ApelidoUsuario : QString();
}

// Gives the code of the chosen kind, taken from the item itself and not from its index: 0 for
// none, 1 for every event, 2 for sales. These are the codes the rest of the screen compares with.
int TfrmHistParc::TipoEscolhido() const {
    const int i = ComboEvento->currentIndex();
    return i < 0 ? 0 : CodigoItemEvento(ComboEvento->Items().value(i));
}

// ---- showing and closing ----

void TfrmHistParc::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Qt sends a show event each time the window reappears, and FormShow would then overwrite the
    // user's filters with the stored ones. The flag also holds changeEvent back until the first
    // show.
    if (mostrado_) return;
    mostrado_ = true;
    Protegido(this, [this] { FormShow(); });
}

void TfrmHistParc::FormShow() {
    for (QPushButton* b : {bt_EnviaMail, bt_AnexosMail, bt_Cobranca})
        b->setEnabled(false);
    pcFiltros->setCurrentIndex(0);
    // The period starts from the dates the session carries over from other screens. Without them
    // it runs from the first of the current month to today: opened on 17 May, from 1 May to 17
    // May.
    DtInicial->DefineData(Sessao && Sessao->DataInicialPadrao.isValid()
                              ? Sessao->DataInicialPadrao
                              : QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    DtFinal->DefineData(Sessao && Sessao->DataFinalPadrao.isValid() ? Sessao->DataFinalPadrao
                                                                    : QDate::currentDate());
    LeIni();
    // The stored index may come from a list with more items, or be -1 when nothing was chosen, so
    // it is used only inside the range of the present list.
    if (estado_.ComboOrdena >= 0 && estado_.ComboOrdena < DBComboOrd->count())
        DBComboOrd->setCurrentIndex(estado_.ComboOrdena);
    {
        // The signal is held back because the tree, the product and the period are set just below,
        // once the kind is in place. MontaFiltros reads the kind and so has to come after this
        // block.
        const QSignalBlocker b(ComboEvento);
        ComboEvento->setCurrentIndex(
            estado_.SelEve >= 0 && estado_.SelEve < ComboEvento->count() ? estado_.SelEve : -1);
    }
    MontaFiltros();
    HabilitaProduto();
    HabilitaPeriodo();
    if (ComboParCod->isEnabled()) ComboParCod->setFocus();
}

void TfrmHistParc::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || !mostrado_) return;
    // coming back to the screen shows the partner as it is now
    Protegido(this, [this] {
        const QString filial = edParFil->Value().trimmed();
        const QString codigo = ComboParCod->text().trimmed();
        if (!filial.isEmpty() && !codigo.isEmpty())
            dm_->AbreParceiro(filial, PreencheEsquerda(codigo, QLatin1Char(' '), 6));
        HabilitaProduto();
    });
}

// Run by closeEvent before the window goes. The timer is stopped before the sets are closed, and a
// tick that a closing set still causes does nothing, because MostraDetalhesEvento returns when the
// events are not open.
void TfrmHistParc::FormClose() {
    tmrEventos.SetEnabled(false);
    for (TDataSet* ds : {static_cast<TDataSet*>(&dm_->DimEventos), static_cast<TDataSet*>(&dm_->Parcelas),
                         static_cast<TDataSet*>(&dm_->Itens), static_cast<TDataSet*>(&dm_->Produto)})
        ds->Close();
    // the period goes back to the session for the next screen that offers one
    if (Sessao) {
        // An invalid date is not handed over, so a field left blank keeps the date the session
        // had.
        if (DtInicial->Data().isValid()) Sessao->DataInicialPadrao = DtInicial->Data();
        if (DtFinal->Data().isValid()) Sessao->DataFinalPadrao = DtFinal->Data();
    }
    Protegido(this, [this] { GravaIni(); });
    lb_spc->hide();
    ApagaTemporarios();
}

void TfrmHistParc::closeEvent(QCloseEvent* e) {
    FormClose();
    QWidget::closeEvent(e);
}

void TfrmHistParc::LeIni() {
    // Starts from a fresh state, so without an ini file the defaults apply and nothing is left
    // from an earlier reading.
    estado_ = TEstadoHistParc();
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty() || !QFile::exists(arquivo)) return;
    estado_ = LeEstadoHistParc(TIniFile(arquivo), ApelidoUsuario());
}

void TfrmHistParc::GravaIni() {
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    // Only these two values are taken from the controls here. The panel positions in estado_ stay
    // as LeIni read them or as the last move of the splitter left them, and are written back with
    // the rest.
    estado_.SelEve = ComboEvento->currentIndex();
    estado_.ComboOrdena = DBComboOrd->currentIndex();
    TIniFile ini(arquivo);
    GravaEstadoHistParc(ini, ApelidoUsuario(), estado_);
}

void TfrmHistParc::GuardaPosicaoPaineis() {
    estado_.EventosTop = QString::number(pn_Eventos->y());
    estado_.ItensTop = QString::number(pn_Itens->y());
    estado_.ParcelasTop = QString::number(pn_Parcelas->y());
    estado_.EventosH = QString::number(pn_Eventos->height());
    estado_.ItensH = QString::number(pn_Itens->height());
    estado_.ParcelasH = QString::number(pn_Parcelas->height());
}

void TfrmHistParc::nvSplitterMoved() {
    GuardaPosicaoPaineis();
}

// ---- the partner ----

void TfrmHistParc::CarregaParceiro(const QString& Filial, const QString& Codigo) {
    // LocalizaParceiro changes its arguments, so it works on copies. When it returns false the
    // fields, the open partner and the red warning stay as they were. Blank arguments, as
    // ComboParCodCustomDlg sends them, ask for a search without a starting point.
    QString filial = Filial, codigo = Codigo;
    if (!LocalizaParceiro || !LocalizaParceiro(filial, codigo)) return;
    edParFil->SetValue(filial);
    ComboParCod->setText(codigo);
    dm_->AbreParceiro(filial, codigo);
    // The debtor query needs a whole key, so with the branch or the code blank it is not made and
    // the label keeps its state.
    if (!filial.isEmpty() && !codigo.isEmpty()) lb_spc->setVisible(dm_->Devedor(filial, codigo));
}

void TfrmHistParc::ComboParCodExit() {
    // The typed code is filled on the left to six characters before the lookup: "42" goes with
    // four blanks before it.
    CarregaParceiro(edParFil->Value().trimmed(), PreencheEsquerda(ComboParCod->text(), QLatin1Char(' '), 6));
}

void TfrmHistParc::ComboParCodCustomDlg() {
    Protegido(this, [this] { CarregaParceiro(QString(), QString()); });
}

// ---- the kind, the product and the period ----

void TfrmHistParc::HabilitaProduto() {
    const bool vendas = TipoEscolhido() == 2;
    // The text stays in the field when the kind changes. That does no harm to the search, since
    // AbreEventos looks at the product only for kind 2.
    PintaHabilitado(comboProduto, vendas);
    btProduto->setEnabled(vendas);
}

void TfrmHistParc::HabilitaPeriodo() {
    const bool ligado = CheckBoxPer->isChecked();
    PintaHabilitado(DtInicial, ligado);
    PintaHabilitado(DtFinal, ligado);
}

void TfrmHistParc::CheckBoxPerClick() {
    HabilitaPeriodo();
    if (CheckBoxPer->isChecked()) DtInicial->setFocus();
}

void TfrmHistParc::ComboEventoCloseUp() {
    if (ComboEvento->currentIndex() >= 0) {
        // The new nodes have no names yet. Clearing the flag first makes TreeEnter name them the
        // next time the tree gets the focus; left set, the ticks of the new tree would be ignored
        // by RamosMarcados.
        arvoreNomeada_ = false;
        MontaFiltros();
    }
    HabilitaProduto();
}

void TfrmHistParc::comboProdutoExit() {
    QString referencia = comboProduto->text().trimmed();
    // A blank reference returns without closing the product read before. AbreEventos therefore
    // tests the text of the field as well as the data set.
    if (referencia.isEmpty()) return;
    if (!LocalizaGrade || !LocalizaGrade(referencia)) return;
    dm_->AbreProduto(referencia.trimmed());
    comboProduto->setText(referencia.trimmed());
}

void TfrmHistParc::comboProdutoCustomDlg() {
    Protegido(this, [this] {
        // The permission is asked before the lookup opens, because the product search is already
        // part of consulting the history.
        if (!VerificaPermissaoHistorico()) return;
        QString referencia;
        if (!LocalizaGrade || !LocalizaGrade(referencia)) return;
        dm_->AbreProduto(referencia.trimmed());
        comboProduto->setText(referencia.trimmed());
    });
}

bool TfrmHistParc::VerificaPermissaoHistorico() {
    const QString senha = Sessao ? Sessao->SenhaOperacao : QStringLiteral("0");
    // The array counts from 0 and the permissions from 1: index 0 is permission 1 and index 31 is
    // permission 32. The same shift holds for 160 and 279 in the other checks of this screen.
    const bool p1 = Sessao && Sessao->Permissoes[0];
    const bool p32 = Sessao && Sessao->Permissoes[31];
    return VerificaAcessoHistorico(senha, p1, p32, [this](QString& Permissoes) {
        // The prompt is called only if VerificaAcessoHistorico needs it. It uses the program's
        // authorisation window when there is one; otherwise a temporary one is owned here and
        // destroyed when the function returns. Without a session both permissions count as denied.
        std::unique_ptr<TfrmAutoriza> proprio;
        TfrmAutoriza* prompt = frmAutoriza;
        if (!prompt) {
            proprio = std::make_unique<TfrmAutoriza>(this);
            prompt = proprio.get();
        }
        QString filial, codigo;
        return prompt->Solicita(filial, codigo, false, Permissoes);
    });
}

// ---- the filter tree ----

void TfrmHistParc::MontaFiltros() {
    // Builds the tree anew for the chosen kind with everything ticked, so earlier ticks are lost.
    // Signals are blocked because each setCheckState would otherwise run the handler that copies
    // the state to the children.
    const QSignalBlocker b(Tree);
    Tree->clear();
    for (TRamo r : RamosDoTipo(TipoEscolhido())) {
        // The enum value is used as an index, so RamosFiltro must keep its entries in the order of
        // TRamo.
        const TRamoFiltro& ramo = RamosFiltro()[size_t(r)];
        auto* raiz = new QTreeWidgetItem(Tree, {ramo.Legenda});
        raiz->setFlags(raiz->flags() | Qt::ItemIsUserCheckable);
        raiz->setCheckState(0, Qt::Checked);
        for (const TFilhoRamo& f : ramo.Filhos) {
            auto* filho = new QTreeWidgetItem(raiz, {f.Legenda});
            filho->setFlags(filho->flags() | Qt::ItemIsUserCheckable);
            filho->setCheckState(0, Qt::Checked);
        }
    }
    Tree->expandAll();
    // A kind without branches gives an empty tree, shown as disabled and with its four buttons
    // off. btPesquisarClick accepts such a tree as having nothing to choose.
    const bool nos = Tree->topLevelItemCount() > 0;
    PintaControle(Tree, nos ? CorJanela : CorDesabilitado);
    for (QPushButton* bt : {bt_Contrair, bt_Expandir, bt_Desmarca, bt_Marca})
        bt->setEnabled(nos);
}

void TfrmHistParc::TreeEnter() {
    // Runs once per tree, on the first focus. Until then the nodes carry no name and RamosMarcados
    // returns nothing, so a search made without entering the tree is not restricted by it.
    if (arvoreNomeada_) return;
    // the nodes get their names: only named nodes take part in the search
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* raiz = Tree->topLevelItem(i);
        const TRamo r = RamoDaLegenda(raiz->text(0));
        // rmQuantidade, the number of branches, stands for "not found". It must be left out before
        // the next line, where it would index past the end.
        if (r == rmQuantidade) continue;
        const TRamoFiltro& ramo = RamosFiltro()[size_t(r)];
        raiz->setData(0, Qt::UserRole, ramo.Raiz);
        // A child's name is the branch's prefix followed by its position from 0, so with prefix
        // "X" the third child is "X2". RamosMarcados cuts the prefix off and reads the number
        // back, which ties the two methods together.
        for (int j = 0; j < raiz->childCount(); ++j)
            if (raiz->child(j)->data(0, Qt::UserRole).toString().isEmpty())
                raiz->child(j)->setData(0, Qt::UserRole, ramo.Prefixo + QString::number(j));
    }
    arvoreNomeada_ = true;
}

// Returns one entry per named root, with a flag for each child the branch defines. A branch with
// every child unticked is still returned, all flags false; leaving out what that means for the
// query is up to MontaSQLEventos.
std::vector<TRamoMarcado> TfrmHistParc::RamosMarcados() const {
    std::vector<TRamoMarcado> r;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* raiz = Tree->topLevelItem(i);
        const QString nome = raiz->data(0, Qt::UserRole).toString();
        TRamo ramo = rmQuantidade;
        for (size_t k = 0; k < RamosFiltro().size(); ++k)
            if (RamosFiltro()[k].Raiz == nome) ramo = TRamo(k);
        if (ramo == rmQuantidade) continue;
        TRamoMarcado m{ramo, std::vector<bool>(RamosFiltro()[size_t(ramo)].Filhos.size(), false)};
        const QString prefixo = RamosFiltro()[size_t(ramo)].Prefixo;
        for (int j = 0; j < raiz->childCount(); ++j) {
            const QString filho = raiz->child(j)->data(0, Qt::UserRole).toString();
            bool ok = false;
            // For prefix "X" the name "X2" gives position 2. A name without the prefix gives -1,
            // and a rest that is no number leaves ok false; the test below then skips the child
            // and its flag stays false. The upper limit guards the write into the vector.
            const int posicao = filho.startsWith(prefixo) ? filho.mid(prefixo.size()).toInt(&ok) : -1;
            if (ok && posicao >= 0 && size_t(posicao) < m.Marcados.size())
                m.Marcados[size_t(posicao)] = raiz->child(j)->checkState(0) == Qt::Checked;
        }
        r.push_back(m);
    }
    return r;
}

void TfrmHistParc::MarcaArvore(bool Marcado) {
    // Roots and children are both set here, so the handler that copies a root's state is not
    // needed and is kept quiet.
    const QSignalBlocker b(Tree);
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* raiz = Tree->topLevelItem(i);
        raiz->setCheckState(0, Marcado ? Qt::Checked : Qt::Unchecked);
        for (int j = 0; j < raiz->childCount(); ++j)
            raiz->child(j)->setCheckState(0, Marcado ? Qt::Checked : Qt::Unchecked);
    }
}

void TfrmHistParc::bt_ContrairClick() {
    Tree->collapseAll();
}

void TfrmHistParc::bt_ExpandirClick() {
    Tree->expandAll();
}

void TfrmHistParc::bt_DesmarcaClick() {
    MarcaArvore(false);
}

void TfrmHistParc::bt_MarcaClick() {
    MarcaArvore(true);
}

// ---- the search ----

void TfrmHistParc::btPesquisarClick() {
    Protegido(this, [this] {
        // a field being typed is left first, so that its exit runs
        if (QWidget* foco = QApplication::focusWidget(); foco && isAncestorOf(foco) && foco != btPesquisar) {
            foco->clearFocus();
            if (foco == ComboParCod) ComboParCodExit();
            if (foco == comboProduto) comboProdutoExit();
        }
        if (!VerificaPermissaoHistorico()) return;
        // Without a chosen order the first item, "Data", is taken and shown to the user.
        if (DBComboOrd->currentIndex() < 0) DBComboOrd->setCurrentIndex(0);
        PageControl2->setEnabled(true);
        if (CheckBoxPer->isChecked()) {
            // With the period on, a missing final date becomes today, while a missing initial date
            // is accepted and skips the comparison. Equal dates pass, so a search of a single day
            // is possible.
            if (!DtFinal->Data().isValid()) DtFinal->DefineData(QDate::currentDate());
            if (DtInicial->Data().isValid() && DtInicial->Data() > DtFinal->Data()) {
                Mensagem(QStringLiteral("Data inicial não pode ser maior que a data final!"), QString(), 0);
                return;
            }
        }
        if (edParFil->Value().trimmed().isEmpty() || ComboParCod->text().trimmed().isEmpty()) {
            Mensagem(QStringLiteral("Informe o parceiro!"), QString(), 0);
            return;
        }
        // An empty tree counts as chosen. Otherwise one ticked node is enough, and both loops stop
        // at the first. The children are tested apart from the root because a child can be ticked
        // again after its root was unticked.
        bool algum = Tree->topLevelItemCount() == 0;
        for (int i = 0; i < Tree->topLevelItemCount() && !algum; ++i) {
            const QTreeWidgetItem* raiz = Tree->topLevelItem(i);
            algum = raiz->checkState(0) != Qt::Unchecked;
            for (int j = 0; j < raiz->childCount() && !algum; ++j)
                algum = raiz->child(j)->checkState(0) == Qt::Checked;
        }
        if (!algum) {
            Mensagem(QStringLiteral("Informe ao menos um filtro para a pesquisa!"), QString(), 0);
            return;
        }
        const int tipo = TipoEscolhido();
        if (tipo == 0) {
            Mensagem(QStringLiteral("Informe o evento a considerar!"), QString(), 0);
            ComboEvento->setFocus();
            return;
        }
        if (tipo == 1) {
            // every event: the tree is built again, unnamed, so it restricts nothing
            MontaFiltros();
            PintaControle(Tree, CorDesabilitado);
            // Has to follow MontaFiltros, which enables these buttons whenever the tree has nodes.
            for (QPushButton* bt : {bt_Contrair, bt_Expandir, bt_Desmarca, bt_Marca})
                bt->setEnabled(false);
        } else {
            PintaControle(Tree, CorJanela);
            const bool nos = Tree->topLevelItemCount() > 0;
            for (QPushButton* bt : {bt_Contrair, bt_Expandir, bt_Desmarca, bt_Marca})
                bt->setEnabled(nos);
        }
        Tree->setEnabled(tipo != 1);
        btImpressao->setEnabled(true);
        AtualizaMenuImpressao();
        // The pages read the partner from these two members and not from the fields, so a code
        // typed after the search does not mix two partners between pages loaded at different
        // times. The code is kept untrimmed because its leading blanks belong to it.
        filPesquisa_ = edParFil->Value().trimmed();
        codPesquisa_ = ComboParCod->text();
        DefineParceiroHistorico(filPesquisa_, codPesquisa_);
        AbreDivida();
        for (int pagina = 1; pagina <= 4; ++pagina) {
            // AtualizaPagina does nothing when the flag already equals what is asked. Setting it
            // to true first makes the call with false really close the data, whatever the page's
            // state was, and leaves the flag false. The call after the loop then loads the page on
            // show.
            carregadas_[pagina - 1] = true;
            AtualizaPagina(false, pagina);
        }
        AtualizaPagina(true);
    });
}

void TfrmHistParc::PageControl2Change() {
    Protegido(this, [this] { AtualizaPagina(true); });
}

// Loads a page (Carrega true) or closes its data (false). Page 0 means the one on show: tab index
// 2 becomes page 3. Without a current tab the index -1 gives 0 again and the range check ends the
// call.
void TfrmHistParc::AtualizaPagina(bool Carrega, int Pagina) {
    if (PageControl2->currentWidget() == tsPrinc && grdEventos->isVisible() && grdEventos->isEnabled())
        grdEventos->setFocus();
    if (Pagina == 0) Pagina = PageControl2->currentIndex() + 1;
    if (Pagina < 1 || Pagina > 4 || carregadas_[Pagina - 1] == Carrega) return;
    TdmHistParc& dm = *dm_;
    switch (Pagina) {
    case 1:
        if (Carrega)
            AbreEventos();
        else
            dm.FechaEventos();
        break;
    case 2:
        if (Carrega)
            AbreGrafico();
        else
            dm.DimGrafico.Close();
        break;
    case 3:
        if (Carrega) {
            AbreResumoFinanceiro(false);
            // Also refreshes the details of the current event; it returns at once when the events
            // have not been read yet.
            MostraDetalhesEvento();
        } else {
            dm.RFP.Close();
            dm.qr_IndCli.Close();
        }
        break;
    case 4:
        if (Carrega)
            CarregaDividas();
        else
            dm.qr_Divida.Close();
        break;
    }
    // Set after the work, so an exception that leaves this method keeps the old flag and the next
    // visit to the page tries again. An events search that finds nothing still counts as loaded
    // and is not repeated by changing tabs.
    carregadas_[Pagina - 1] = Carrega;
}

void TfrmHistParc::FalhaEventos(const std::exception& e) {
    // Stopped first, since the timer repeats and would run the failing load again after the
    // message. Closing the events, the product and the buttons leaves nothing to act on until a
    // new search.
    tmrEventos.SetEnabled(false);
    dm_->FechaEventos();
    dm_->Produto.Close();
    bt_EnviaMail->setEnabled(false);
    bt_AnexosMail->setEnabled(false);
    btImpressao->setEnabled(false);
    Mensagem(QStringLiteral("Privilégios insuficientes.") + QStringLiteral("\n\r") +
                 QString::fromUtf8(e.what()),
             QString(), 0);
}

void TfrmHistParc::AbreEventos() {
    try {
        const int tipo = TipoEscolhido();
        TParametrosEventos p;
        p.Tipo = tipo;
        p.FilPar = filPesquisa_;
        p.CodPar = codPesquisa_;
        p.FilFil = edFilFil->Value().trimmed();
        p.Periodo = CheckBoxPer->isChecked();
        p.Inicial = DtInicial->Data();
        p.Final = DtFinal->Data();
        TdmHistParc& dm = *dm_;
        // The product restricts the search only for sales, with a reference in the field and a
        // product really found. The key comes from the data set and not from the typed text, as it
        // also needs the colour and the size.
        if (tipo == 2 && !comboProduto->text().trimmed().isEmpty() && dm.Produto.Active() &&
            !dm.Produto.IsEmpty()) {
            p.FiltraProduto = true;
            p.FilMat = dm.Produto.FieldByName(QStringLiteral("FILMAT"))->AsString();
            p.CodMat = dm.Produto.FieldByName(QStringLiteral("CODMAT"))->AsString();
            p.CodCor = dm.Produto.FieldByName(QStringLiteral("CODCOR"))->AsInteger();
            p.CodTam = dm.Produto.FieldByName(QStringLiteral("CODTAM"))->AsInteger();
        }
        p.Ramos = RamosMarcados();
        // An order of -1, no item chosen, is taken as 0.
        p.Ordem = std::max(0, DBComboOrd->currentIndex());
        dm.DimEventos.Close();
        DBMemoMSGEVE->clear();
        dm.AbreEventos(MontaSQLEventos(p));
        // Nothing found is no error: the sets are closed, the buttons go off and the user gets a
        // message. Returning here also keeps the column and detail steps below from working on an
        // empty set.
        if (dm.DimEventos.IsEmpty()) {
            dm.FechaEventos();
            for (QPushButton* b : {bt_EnviaMail, bt_AnexosMail, bt_Cobranca})
                b->setEnabled(false);
            PageControl2->setCurrentWidget(tsPrinc);
            Mensagem(QStringLiteral("Não há nenhum evento para este parceiro."), QString(), 0);
            return;
        }
        bt_EnviaMail->setEnabled(true);
        bt_AnexosMail->setEnabled(true);
        bt_Cobranca->setEnabled(Sessao && Sessao->Permissoes[160]);
        if (TField* valor = dm.DimEventos.FindField(QStringLiteral("VLREVE")))
            FormataCampoNumerico(valor, 12, 2, false, 4);
        // the summary on show follows the events read again
        if (PageControl2->currentWidget() == tsResumo) AbreResumoFinanceiro(false);
        // the event's day reads whole in its column
        if (TField* data = dm.DimEventos.FindField(QStringLiteral("DATOPE")))
            data->DisplayFormat = QStringLiteral("dd/MM/yyyy");
        ColunasEventos(TipoEvento(tipo)->Alias);
        MostraDetalhesEvento();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        FalhaEventos(e);
    }
}

void TfrmHistParc::ColunasEventos(const QString& Alias) {
    // Starts from the base list every time, so columns added for the kind searched before do not
    // remain. Receivables gain the due and payment dates; quotations and sales gain the plan's
    // description.
    grdEventos->Selected.Assign(kColunasEventos);
    if (Alias == QLatin1String("EVE_REC")) {
        IncluiColunaGrade(grdEventos, QStringLiteral("DATVEN"), QStringLiteral("DATVEN\t10\tVencimento\tF"),
                          8);
        IncluiColunaGrade(grdEventos, QStringLiteral("PAGAME"), QStringLiteral("PAGAME\t10\tPagamento\tF"),
                          9);
    } else if (Alias == QLatin1String("EVE_ORC") || Alias == QLatin1String("EVE_VEN")) {
        IncluiColunaGrade(grdEventos, QStringLiteral("DESPGT"),
                          QStringLiteral("DESPGT\t30\tPlano de Pagamento\tF"), -1);
    }
    grdEventos->ApplySelected();
    grdEventos->viewport()->update();
}

// ---- details of the current event ----

void TfrmHistParc::grdEventosRowChanged() {
    // the details follow the row where the cursor stops
    tmrEventos.SetEnabled(false);
    tmrEventos.SetInterval(0);
    // Each change of row starts the 300 ms again. Running down ten rows with the arrow key held
    // causes one load, for the last row, instead of ten pairs of queries.
    tmrEventos.SetInterval(300);
    tmrEventos.SetEnabled(true);
    TDataSet& e = dm_->DimEventos;
    // The type and the buttons change at once, while the items and instalments below follow only
    // after the timer. Without a current event the type is empty, which leads to the last branch
    // and hides both button panels.
    tipoAtual_ = e.Active() && !e.IsEmpty() ? e.FieldByName(QStringLiteral("TIPEVE"))->AsString().trimmed()
                                            : QString();
    if (TField* msg = e.Active() && !e.IsEmpty() ? e.FindField(QStringLiteral("MSGEVE")) : nullptr)
        DBMemoMSGEVE->setPlainText(RtfToPlainText(msg->AsString()));
    else
        DBMemoMSGEVE->clear();
    // Only e-mails and sales have buttons. Both share pn_BtnEmail, so its two inner panels are
    // switched against each other: attachments for an e-mail, the promise of payment for a sale.
    if (tipoAtual_ == QLatin1String("MAI")) {
        pn_BtnEmail->show();
        tb_BtnEmail->show();
        tb_Cobranca->hide();
        pn_BtnEnviaMail->show();
    } else if (tipoAtual_ == QLatin1String("VEN")) {
        pn_BtnEmail->show();
        tb_BtnEmail->hide();
        tb_Cobranca->show();
        pn_BtnEnviaMail->hide();
    } else {
        pn_BtnEmail->hide();
        pn_BtnEnviaMail->hide();
    }
}

void TfrmHistParc::tmrEventosTimer() {
    // Drops a tick that arrives after the timer was turned off.
    if (!tmrEventos.Enabled()) return;
    try {
        MostraDetalhesEvento();
        // Turned off after each load, so the repeating timer works as a single shot. An abort
        // stops it quietly and other errors go through FalhaEventos, which stops it too.
        tmrEventos.SetEnabled(false);
    } catch (const EAbort&) {
        tmrEventos.SetEnabled(false);
    } catch (const std::exception& e) {
        FalhaEventos(e);
    }
}

void TfrmHistParc::PreparaGrade(TwwDBGrid* Grade) {
    // Cleared first because the columns depend on the kind of event, and those of the previous one
    // would not match the new record. Without an ini file the grid is left like this.
    Grade->Selected.Clear();
    Grade->ApplySelected();
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    Grade->IniAttributes.FileName = arquivo;
    // One layout per grid, user and kind: for a user X the items grid has "_frmHistParcgrdItensX_"
    // followed by the text of the chosen kind. Changing an object name or the text of a kind
    // therefore loses the stored layouts.
    Grade->IniAttributes.SectionName = QStringLiteral("_") + objectName() + Grade->objectName() +
                                       ApelidoUsuario() + QStringLiteral("_") + ComboEvento->currentText();
    try {
        Grade->LoadFromIniFile();
    } catch (const Exception&) {
        // a damaged layout leaves every column of the record
    }
}

void TfrmHistParc::MostraDetalhesEvento() {
    TdmHistParc& dm = *dm_;
    if (!dm.DimEventos.Active()) return;
    setUpdatesEnabled(false);
    // Turns painting back on at every way out, exceptions included; otherwise a failed query would
    // leave the screen frozen.
    auto volta = qScopeGuard([this] { setUpdatesEnabled(true); });
    PreparaGrade(grdItens);
    PreparaGrade(grdParcelas);
    const bool vazio = dm.DimEventos.IsEmpty();
    // Branch and key of the event stay in members because bt_CobrancaClick uses them later to find
    // the instalment.
    eventoF_ = vazio ? QString() : dm.DimEventos.FieldByName(QStringLiteral("CODFIL"))->AsString();
    eventoK_ = vazio ? QString() : dm.DimEventos.FieldByName(QStringLiteral("CHVEVE"))->AsString();
    const QString tipo =
        vazio ? QString() : dm.DimEventos.FieldByName(QStringLiteral("TIPEVE"))->AsString().trimmed();
    // The plan depends on the type of event and also on which grid has the focus, so the same
    // event can give different actions. For each lower grid it says load and show, hide and close,
    // or leave as it is.
    const TPlanoDetalhes plano =
        PlanoDetalhes(tipo, eventoF_, eventoK_, TemFoco(grdEventos), TemFoco(grdItens));
    ++cargasDetalhe_;
    eventoCarregado_ = tipo + eventoK_;
    switch (plano.Itens.Acao) {
    case TAcaoDetalhe::Carrega:
        dm.AbreDetalhe(dm.Itens, plano.Itens.Tabela, plano.Itens.Condicao);
        pn_Itens->show();
        break;
    case TAcaoDetalhe::Esconde:
        pn_Itens->hide();
        dm.Itens.Close();
        break;
    case TAcaoDetalhe::Mantem:
        break;
    }
    switch (plano.Parcelas.Acao) {
    case TAcaoDetalhe::Carrega:
        dm.AbreDetalhe(dm.Parcelas, plano.Parcelas.Tabela, plano.Parcelas.Condicao);
        pn_Parcelas->show();
        break;
    case TAcaoDetalhe::Esconde:
        pn_Parcelas->hide();
        dm.Parcelas.Close();
        break;
    case TAcaoDetalhe::Mantem:
        break;
    }
    // The value is optional: without one the panel of the long text stays as it was.
    if (plano.TextoLongo) pnlMemoMSGEVE->setVisible(*plano.TextoLongo);
    // Called directly because a set that was kept or already closed need not signal a change, and
    // the buttons must still match what is now shown.
    grdItensRowChanged();
    grdParcelasRowChanged();
    grdParcelas->ApplySelected();
    pn_Parcelas->update();
}

void TfrmHistParc::grdItensRowChanged() {
    bt_EnviaMail->setEnabled(dm_->Itens.Active() && dm_->Itens.RecordCount() > 0);
}

void TfrmHistParc::grdParcelasRowChanged() {
    TDataSet& p = dm_->Parcelas;
    const bool linhas = p.Active() && p.RecordCount() > 0;
    bt_AnexosMail->setEnabled(linhas);
    bt_Cobranca->setEnabled(linhas);
    // Without rows the instalment read last stays in the members; the buttons that would use it
    // were disabled just above.
    if (!linhas) return;
    try {
        // Reads by the label the query gives the column, accents included, so renaming a label in
        // the query breaks this. A missing one raises an exception naming it, shown by the handler
        // below.
        auto texto = [&p](const char* rotulo) {
            TField* f = p.FindField(QString::fromUtf8(rotulo));
            if (!f)
                throw Exception(QStringLiteral("Campo '%1' não encontrado").arg(QString::fromUtf8(rotulo)));
            return f->AsString();
        };
        if (tipoAtual_ != QLatin1String("VEN")) return; // only a sale's instalments have these labels
        // These texts identify the instalment for bt_CobrancaClick, which does not read the grid
        // itself.
        parcela_ = texto("Parcela");
        if (tipoAtual_ != QLatin1String("PED")) {
            subParcela_ = texto("Sub-Parcela");
            situacao_ = texto("Situação");
        }
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro : ") + QString::fromUtf8(e.what()), QString(), 0);
    }
}

void TfrmHistParc::grdEventosDblClick() {
    Protegido(this, [this] { MostraRegistroEvento(); });
}

void TfrmHistParc::MostraRegistroEvento() {
    TdmHistParc& dm = *dm_;
    if (!dm.DimEventos.Active() || dm.DimEventos.IsEmpty()) return;
    const QString f = dm.DimEventos.FieldByName(QStringLiteral("CODFIL"))->AsString();
    const QString k = dm.DimEventos.FieldByName(QStringLiteral("CHVEVE"))->AsString();
    const QString tipo = dm.DimEventos.FieldByName(QStringLiteral("TIPEVE"))->AsString().trimmed();
    const TRegistroEvento r = RegistroEvento(tipo, f, k);
    // An empty table name means this type of event has no record of its own to show.
    if (r.Tabela.isEmpty()) {
        Mensagem(QStringLiteral("Não há dados detalhados a visualizar!"), QStringLiteral("Mensagem"), 0);
        return;
    }
    dm.Detalhes.Close();
    dm.AbreDetalhe(dm.Detalhes, r.Tabela, r.Condicao);
    MostraPainelRegistro(&dm.dsDetalhes, r.Legenda, false);
}

// ---- the promise of payment ----

void TfrmHistParc::bt_CobrancaClick() {
    Protegido(this, [this] {
        TdmDataPromessa* dp = dmDataPromessa;
        // Uses the program's module for promises when it exists, else a temporary one on the same
        // connection. It is declared before the temporary dialog, which receives it, so the dialog
        // is destroyed first.
        std::unique_ptr<TdmDataPromessa> proprio;
        if (!dp) {
            proprio = std::make_unique<TdmDataPromessa>(dm_->Conexao());
            dp = proprio.get();
        }
        // Number and sub-number are the first two characters of each text: " 3" becomes 3. The
        // sub-number keeps its blanks.
        const QString numero = parcela_.left(2).trimmed();
        const QString sub = subParcela_.left(2);
        // the instalment as the database holds it, whatever the grid shows
        if (!dp->ParcelaEmAberto(eventoF_, eventoK_, numero.toInt(), sub)) {
            Mensagem(QStringLiteral("Esta parcela não esta em Aberto. Não é possível alterar Data Promessa"),
                     QString(), 1);
            return;
        }
        QString filial, codigo;
        dp->GerenteCobranca(filial, codigo);
        // Refused only when branch and code are both blank.
        if (filial.trimmed().isEmpty() && codigo.trimmed().isEmpty()) {
            Mensagem(QStringLiteral("Gerente de Cobrança não cadastrado. Favor atualizar no Config em "
                                    "Outros/Ambiente/Cobrança."),
                     QString(), 1);
            return;
        }
        // Tested here because grdParcelasRowChanged enables the button by the presence of rows
        // alone.
        if (!(Sessao && Sessao->Permissoes[160])) {
            Mensagem(QStringLiteral("Usuário não tem permissão para gerar ou alterar cobrança para cliente "
                                    "(Cobrança -> 161 Gerar Cobrança)."),
                     QString(), 1);
            return;
        }
        TFrmDatPro* dialogo = FrmDatPro;
        std::unique_ptr<TFrmDatPro> proprioDialogo;
        if (!dialogo) {
            proprioDialogo = std::make_unique<TFrmDatPro>(dp, this);
            dialogo = proprioDialogo.get();
        }
        if (dialogo->AbrePromessa(eventoF_, eventoK_, parcela_, subParcela_)) {
            // the instalments are read again, formatted as before, on the same instalment
            const TDetalheGrade g = PlanoDetalhes(tipoAtual_, eventoF_, eventoK_, true, false).Parcelas;
            // Copied because reopening the set runs grdParcelasRowChanged, which overwrites both
            // members with the first row. Locate would then look for the wrong instalment.
            const QString parcela = parcela_, sub = subParcela_;
            if (g.Acao == TAcaoDetalhe::Carrega) {
                dm_->Parcelas.Close();
                dm_->AbreDetalhe(dm_->Parcelas, g.Tabela, g.Condicao);
                dm_->Parcelas.Locate(QStringLiteral("Parcela;Sub-Parcela"), QVariantList{parcela, sub});
            }
        }
    });
}

// ---- the partner registry ----

void TfrmHistParc::btCadastroClick() {
    // Moving the focus on lets a field still being edited finish before its text is read below.
    focusNextChild();
    if (!(Sessao && (Sessao->Permissoes[0] || Sessao->Permissoes[279]))) {
        Mensagem(QStringLiteral("Usuário sem permissão 01 ou 280 - Cadastro de parceiro."), QString(), 2);
        return;
    }
    const QString filial = edParFil->Value().trimmed();
    const QString codigo = ComboParCod->text().trimmed();
    if (filial.isEmpty() || codigo.isEmpty()) {
        Mensagem(QStringLiteral("Preencha os dados do parceiro."), QString(), 2);
        return;
    }
    if (!AbreCadastro || !AbreCadastro(filial, PreencheEsquerda(codigo, QLatin1Char(' '), 6)))
        Mensagem(QStringLiteral("Não foi possível abrir o cadastro !"), QString(), 0);
}

void TfrmHistParc::AbreParceiroCadastro(const QString& Filial, const QString& Codigo) {
    edParFil->SetValue(Filial);
    ComboParCod->setText(PreencheEsquerda(Codigo, QLatin1Char(' '), 6));
    {
        // the kind is set without rebuilding the tree: the tree of the kind read at opening stays
        const QSignalBlocker b(ComboEvento);
        ComboEvento->setCurrentIndex(IndiceComboEvento(6));
    }
    // With the signal blocked above, the product has to be enabled or disabled by hand.
    HabilitaProduto();
    // The code was set by the program and no focus left the field, so the exit is run here to load
    // the partner before the search.
    Protegido(this, [this] { ComboParCodExit(); });
    btPesquisarClick();
    show();
}

// ---- keys ----

bool TfrmHistParc::FormKeyDown(QObject* Alvo, QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F8:
        if (btImpressao->isEnabled()) btImpressaoClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        auto* ativo = qobject_cast<QWidget*>(Alvo);
        auto dentro = [ativo](auto* tipo) {
            using T = std::remove_pointer_t<decltype(tipo)>;
            // The null pointer passed in only carries the type. The parent is tested too because
            // in scrolling controls the event may come from the viewport, a child of the grid or
            // text box. There Enter keeps its own meaning.
            return qobject_cast<T*>(ativo) || (ativo && qobject_cast<T*>(ativo->parentWidget()));
        };
        if (dentro(static_cast<TwwDBGrid*>(nullptr)) || dentro(static_cast<QPlainTextEdit*>(nullptr)) ||
            dentro(static_cast<QTextEdit*>(nullptr)))
            return false;
        if (ativo == ComboParCod) {
            // The lookup may open a window that takes the focus from the field. While the flag is
            // set, eventFilter does not answer that loss of focus with a second run of the same
            // exit.
            saindo_ = true;
            Protegido(this, [this] { ComboParCodExit(); });
            saindo_ = false;
        } else if (ativo == comboProduto) {
            saindo_ = true;
            Protegido(this, [this] { comboProdutoExit(); });
            saindo_ = false;
        }
        focusNextChild();
        return true;
    }
    default:
        return false;
    }
}

bool TfrmHistParc::eventFilter(QObject* o, QEvent* e) {
    // Keys come first, and a used key ends the processing here. The other events are only
    // observed: naming the tree's nodes or running a field's exit does not stop the event from
    // reaching its control.
    if (e->type() == QEvent::KeyPress && FormKeyDown(o, static_cast<QKeyEvent*>(e))) return true;
    if (o == Tree && e->type() == QEvent::FocusIn) TreeEnter();
    if (SaidaDoCampo(e) && !saindo_) {
        if (o == ComboParCod && ComboParCod->isEnabled())
            Protegido(this, [this] { ComboParCodExit(); });
        else if (o == comboProduto && comboProduto->isEnabled())
            Protegido(this, [this] { comboProdutoExit(); });
    }
    return QWidget::eventFilter(o, e);
}

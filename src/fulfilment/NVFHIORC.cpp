/*
 * Builds the screen that searches DAVs (quotes and service orders) and shows, for the one under
 * the cursor, its items, linked invoices, manifests and separations, with printing of the marked
 * items. The screen alternates between two states set by HabilitaResultado: filters open with
 * results locked, or the reverse. A search copies the filter controls into one structure, has it
 * checked, runs it in the data module and then loads the details of the first DAV; later cursor
 * moves reload them through AfterScroll. Data lives in the datasets of dm_, which the grids read
 * through its data sources, so dm_ must exist before the controls are built. An event filter on
 * the child widgets supplies the keyboard shortcuts, the exit handling of two fields and the
 * one-click print mark.
 */
#include "fulfilment/NVFHIORC.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "fulfilment/NVFControles.h"
#include "fulfilment/NVRHIORC.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLookup.h"
#include "lookups/nvflcord.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/Paths.h"
#include "shell/NVFPRINC.h"
#include "shell/NVUSessao.h"
#include "shell/RBPOPMEN.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSplitter>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Shared by all instances of the screen and called with branch, NUMECF, CODSER and NUMNOT, in that
// order. It may stay empty: btConsultaNotaClick tests it before the call and then opens nothing.
std::function<void(const QString&, const QString&, const QString&, const QString&)>
    TfrmHistoricoOrcamento::AbreConsultaNota;

namespace {

// The same text feeds the print menu's RBList and the report path in btImprimirClick, so the
// models offered and the file opened stay on one list.
const QString kLista = QStringLiteral("Grafico=MOVDAV");

// An item is the text shown, a tab and the code that Value and SetValue work with, as in
// "Vendido\tE". Combos created without items are filled in FormShow from a domain.
TMapListCombo* Combo(const char* nome, const QStringList& Itens = {}) {
    auto* c = Nomeado(new TMapListCombo, nome);
    c->SetMapList(true);
    if (!Itens.isEmpty()) c->SetItems(Itens);
    return c;
}

// A column line holds, split by tabs, the field, the width, the title and a T/F flag, with an
// optional fifth part that groups titles under a common heading; "~" breaks the title in two,
// hence the two title lines. There is no dgRowSelect here, so the cursor stands on a cell, which
// the Space key in the items grid depends on.
TwwDBGrid* Grade(const char* nome, TDataSource* Fonte, const QStringList& Colunas) {
    auto* g = Nomeado(new TwwDBGrid, nome);
    g->SetDataSource(Fonte);
    g->SetTitleLines(2);
    g->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgAlwaysShowSelection);
    g->Selected.Assign(Colunas);
    g->ApplySelected();
    return g;
}

} // namespace

// The order matters: dm_ is set before MontaTela, which takes the addresses of its data sources,
// and HabilitaResultado needs the controls that MontaTela creates.
TfrmHistoricoOrcamento::TfrmHistoricoOrcamento(TdmHistoricoOrcamento* dm, QWidget* parent)
    : TFormulario<QWidget>(parent) {
    // Without a data module from the caller the screen creates and owns one in proprio_; one
    // received stays the caller's and is never deleted here. With no main menu the new module gets
    // a null database.
    if (!dm) proprio_ = std::make_unique<TdmHistoricoOrcamento>(frmMenu ? &frmMenu->DBGeral : nullptr);
    dm_ = dm ? dm : proprio_.get();
    setObjectName(QStringLiteral("frmhistoricoorcamento"));
    setWindowTitle(QStringLiteral("Movimentação de DAV - PAF/ECF Requisito XXVI"));
    MontaTela();
    HabilitaResultado(false);
    // Moving to another DAV reloads its details. While carregando_ is set the search is still
    // filling the list, and btPesquisarClick loads the details itself once it is done.
    dm_->qrOrcamento.AfterScroll = [this](TDataSet*) {
        if (carregando_) return;
        dm_->CarregaDetalhes();
    };
}

// A data module received from the caller can outlive the screen, and both handlers capture this.
// They are removed before anything is closed, so that no close can call back into a screen being
// destroyed.
TfrmHistoricoOrcamento::~TfrmHistoricoOrcamento() {
    dm_->qrOrcamento.AfterScroll = nullptr;
    dm_->dsRomaneios.OnDataChange = nullptr;
    dm_->FechaImpressao();
    dm_->FechaTudo();
}

// Called once, by the constructor. Widgets are created without a parent and get one when their
// layout, splitter or tab page is attached, so by the end they all belong to this screen.
void TfrmHistoricoOrcamento::MontaTela() {
    resize(1344, 618);
    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);

    // ---- filters ----
    pnFiltros = Nomeado(new QWidget, "pnFiltros");
    auto* lf = new QVBoxLayout(pnFiltros);
    lf->setContentsMargins(0, 0, 0, 0);
    lf->setSpacing(3);
    // Adds a titled box to the filter column and returns its grid layout for the caller to fill.
    // The box itself is owned by pnFiltros through lf.
    const auto grupo = [lf](const QString& titulo) {
        auto* g = new QGroupBox(titulo);
        auto* l = new QGridLayout(g);
        l->setContentsMargins(4, 2, 4, 2);
        l->setVerticalSpacing(2);
        lf->addWidget(g);
        return l;
    };

    auto* lSit = grupo(QStringLiteral("Situação"));
    ckSituacaoOrc = Nomeado(new QCheckBox(QStringLiteral("DAV")), "ckSituacaoOrc");
    cbSituacaoOrc = Combo("cbSituacaoOrc", {QStringLiteral("Aberto\tA"), QStringLiteral("Cancelado\tC"),
                                            QStringLiteral("Vendido\tE")});
    ckSituacaoRom = Nomeado(new QCheckBox(QStringLiteral("Romaneio")), "ckSituacaoRom");
    cbSituacaoRom = Combo("cbSituacaoRom", {QStringLiteral("Aberto\tA"), QStringLiteral("Entregue\tE"),
                                            QStringLiteral("Fechado\tF")});
    ckSituacaoSep = Nomeado(new QCheckBox(QStringLiteral("Separação")), "ckSituacaoSep");
    cbSituacaoSep = Combo("cbSituacaoSep", {QStringLiteral("Aberto\tA"), QStringLiteral("Cancelado\tC"),
                                            QStringLiteral("Devolver\tD"), QStringLiteral("Entregue\tE"),
                                            QStringLiteral("Em Falta\tF"), QStringLiteral("Não Separar\tN"),
                                            QStringLiteral("Encomendado\tO"), QStringLiteral("Separado\tP")});
    // The box and its combo share a row: linha goes up only after the second addWidget has used
    // it, giving rows 0, 1 and 2.
    int linha = 0;
    for (auto [ck, cb] : {std::pair{ckSituacaoOrc, cbSituacaoOrc}, std::pair{ckSituacaoRom, cbSituacaoRom},
                          std::pair{ckSituacaoSep, cbSituacaoSep}}) {
        lSit->addWidget(ck, linha, 0);
        lSit->addWidget(cb, linha++, 1);
        Liga(ck, {cb});
    }

    auto* lVen = grupo(QStringLiteral("Vendedor"));
    ckVendedor = Nomeado(new QCheckBox, "ckVendedor");
    cbvendedor = Combo("cbvendedor");
    lVen->addWidget(ckVendedor, 0, 0);
    lVen->addWidget(cbvendedor, 0, 1);
    lVen->setColumnStretch(1, 1);
    Liga(ckVendedor, {cbvendedor});

    auto* lPer = grupo(QStringLiteral("Período"));
    ckPeriodo = Nomeado(new QCheckBox(QStringLiteral("DAV:")), "ckPeriodo");
    dtde = Nomeado(new TDataFiltro, "dtde");
    dtate = Nomeado(new TDataFiltro, "dtate");
    lPer->addWidget(ckPeriodo, 0, 0, 1, 2);
    lPer->addWidget(new QLabel(QStringLiteral("De:")), 1, 0);
    lPer->addWidget(dtde, 1, 1);
    lPer->addWidget(new QLabel(QStringLiteral("Até:")), 2, 0);
    lPer->addWidget(dtate, 2, 1);
    Liga(ckPeriodo, {dtde, dtate});

    // This group has no check box. The client counts as a filter when a code is filled in, and
    // HabilitaResultado has to treat its controls apart from grupos_.
    auto* lCli = grupo(QStringLiteral("Cliente"));
    cbfilcli = Combo("cbfilcli");
    // Spaces are accepted along with digits because client codes are padded on the left with
    // blanks to six places, and the padded code is written back into this field.
    cdcliente = Edicao("cdcliente", 6, "[0-9 ]*");
    btCliente = Nomeado(new QPushButton(QStringLiteral("...")), "btCliente");
    btCliente->setFixedWidth(28);
    // With no focus of its own, the button leaves the cursor in the code field when clicked.
    // Otherwise the click would first fire cdclienteExit and look up the half-typed code before
    // the search window opens.
    btCliente->setFocusPolicy(Qt::NoFocus);
    ednome = Nomeado(new QLineEdit, "ednome");
    edsobrenome = Nomeado(new QLineEdit, "edsobrenome");
    for (QLineEdit* e : {ednome, edsobrenome}) {
        e->setReadOnly(true);
        // The names are filled by BuscaCliente alone; keeping them out of the focus chain lets
        // Enter and Tab go straight on to the next filter.
        e->setFocusPolicy(Qt::NoFocus);
    }
    lCli->addWidget(cbfilcli, 0, 0, 1, 2);
    lCli->addWidget(cdcliente, 1, 0);
    lCli->addWidget(btCliente, 1, 1);
    lCli->addWidget(ednome, 2, 0, 1, 2);
    lCli->addWidget(edsobrenome, 3, 0, 1, 2);
    connect(btCliente, &QPushButton::clicked, this, [this] { cdclienteCustomDlg(); });

    auto* lDav = grupo(QStringLiteral("DAV"));
    ckOrcamento = Nomeado(new QCheckBox, "ckOrcamento");
    cbFILORC = Combo("cbFILORC");
    // the branches' names always readable
    for (TMapListCombo* c : {cbfilcli, cbFILORC})
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbNUMPED = Edicao("cbNUMPED", 10, "[0-9]*");
    btNUMPED = Nomeado(new QPushButton(QStringLiteral("...")), "btNUMPED");
    btNUMPED->setFixedWidth(28);
    // As with btCliente, a click must not take the focus from the number field and run its exit
    // before the search.
    btNUMPED->setFocusPolicy(Qt::NoFocus);
    lDav->addWidget(ckOrcamento, 0, 0);
    lDav->addWidget(cbFILORC, 0, 1, 1, 2);
    lDav->addWidget(cbNUMPED, 1, 1);
    lDav->addWidget(btNUMPED, 1, 2);
    lDav->setColumnStretch(1, 1);
    // The search button is in the group too, so it is available only while the DAV box is checked.
    Liga(ckOrcamento, {cbFILORC, cbNUMPED, btNUMPED});
    connect(btNUMPED, &QPushButton::clicked, this, [this] { cbNUMPEDCustomDlg(); });

    auto* lReg = grupo(QStringLiteral("Região"));
    ckRegiao = Nomeado(new QCheckBox, "ckRegiao");
    cbregiao = Combo("cbregiao");
    lReg->addWidget(ckRegiao, 0, 0);
    lReg->addWidget(cbregiao, 0, 1);
    lReg->setColumnStretch(1, 1);
    Liga(ckRegiao, {cbregiao});

    auto* lTit = grupo(QStringLiteral("Título"));
    ckTitulo = Nomeado(new QCheckBox, "ckTitulo");
    cbTitulo = Combo("cbTitulo", {QStringLiteral("Orçamento\tO"), QStringLiteral("Ordem de Serviço\tS")});
    lTit->addWidget(ckTitulo, 0, 0);
    lTit->addWidget(cbTitulo, 0, 1);
    lTit->setColumnStretch(1, 1);
    Liga(ckTitulo, {cbTitulo});

    lf->addStretch(1);
    auto* esquerda = Nomeado(new QWidget, "pnEsquerda");
    auto* le = new QVBoxLayout(esquerda);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(pnFiltros, 1);
    auto* botoes = new QHBoxLayout;
    btPesquisar = BotaoTexto("btPesquisar", QStringLiteral("&Pesquisar"), QStringLiteral("Pesquisar (F4)"));
    btCancelar = BotaoTexto("btCancelar", QStringLiteral("Cancelar"), QStringLiteral("Cancelar (Esc)"));
    botoes->addWidget(btPesquisar);
    botoes->addWidget(btCancelar);
    le->addLayout(botoes);
    connect(btPesquisar, &QToolButton::clicked, this, [this] { btPesquisarClick(); });
    connect(btCancelar, &QToolButton::clicked, this, [this] { btCancelarClick(); });
    // the filters keep their width: the branches' names stay readable
    esquerda->setFixedWidth(330);
    raiz->addWidget(esquerda);

    // ---- the DAVs and their details ----
    auto* direita = Nomeado(new QSplitter(Qt::Vertical), "pnResultado");
    gridOrcamento = Grade(
        "gridOrcamento", &dm_->dsOrcamento,
        {QStringLiteral("CODFIL\t5\tFilial\tT"), QStringLiteral("LPNPED\t11\tDAV\tT"),
         QStringLiteral("SITUAC\t10\tSituação\tT"), QStringLiteral("DESPGT\t20\tPlano de Pagamento\tT"),
         QStringLiteral("APEVEN\t12\tVendedor\tT"), QStringLiteral("PED_EM\t17\tData\tT"),
         QStringLiteral("QTDPAR\t10\tQuantidade ~de Parcelas\tT"),
         QStringLiteral("VLRPAR\t11\tValor~Parcelado\tT"), QStringLiteral("VLRTOT\t13\tValor~Total\tT"),
         QStringLiteral("VLRDES\t10\tValor do~Desconto\tT"), QStringLiteral("DATENT\t11\tData de~Entrega\tT"),
         QStringLiteral("APEAPR\t11\tAutorização\tT"), QStringLiteral("PESBRU\t10\tPeso\tT"),
         QStringLiteral("VOLUME\t10\tm³\tT"), QStringLiteral("DESREG\t12\tRegião\tT"),
         QStringLiteral("NOMCLI\t28\tCliente\tT"), QStringLiteral("TITULO\t16\tTítulo\tT"),
         QStringLiteral("ADIANTAMENTOCC\t14\tC/C\tT\tAdiantamento"),
         QStringLiteral("VLRADI\t10\tValor\tT\tAdiantamento")});
    gridOrcamento->SetReadOnly(true);
    // This replaces the options given by Grade, so the common ones are repeated. Whole rows are
    // selected here, since a DAV is chosen and not a cell, and the footer is needed for the total
    // written by AtualizaRodape.
    gridOrcamento->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgRowSelect | dgAlwaysShowSelection |
                              dgShowFooter);
    direita->addWidget(gridOrcamento);

    pcDetalhes = Nomeado(new QTabWidget, "pcDetalhes");
    // items, with the marks for the print
    auto* tbItens = Nomeado(new QWidget, "tbItens");
    auto* lIt = new QHBoxLayout(tbItens);
    lIt->setContentsMargins(2, 2, 2, 2);
    // The one grid of the screen not set read-only, and REPLICAR is its one column flagged F
    // instead of T: it holds the print mark, "T" for an item to be printed.
    gridItensOrcamento = Grade("gridItensOrcamento", &dm_->dsItensOrcamento,
                               {QStringLiteral("REPLICAR\t4\tImp.\tF"),
                                QStringLiteral("ORDITE\t4\tItem\tT"),
                                QStringLiteral("SITUAC\t10\tSituação\tT"),
                                QStringLiteral("REFPRO\t12\tCódigo\tT"),
                                QStringLiteral("DESMAT\t26\tDescrição\tT"),
                                QStringLiteral("ESPMAT\t14\tEspecificação\tT"),
                                QStringLiteral("QTDITE\t8\tQtd.\tT"),
                                QStringLiteral("VLRENT\t15\tValor Unitário~Sem Desc./Acrésc.\tT"),
                                QStringLiteral("VLRITE\t15\tValor Unitário~Com Desc./Acrésc.\tT"),
                                QStringLiteral("VLRDES\t11\tValor~Desc./Acrésc.\tT"),
                                QStringLiteral("TAXDES\t15\tDesc./Acrésc.(%)\tT"),
                                QStringLiteral("TOTDES\t13\tValor Total~Desc./Acrésc.\tT"),
                                QStringLiteral("VLRPGT\t15\tValor Total~Sem Desc./Acrésc.\tT"),
                                QStringLiteral("VLRCUS\t15\tValor Total~Com Desc./Acrésc.\tT"),
                                QStringLiteral("CODEQP\t10\tCódigo do~Equipamento\tT"),
                                QStringLiteral("DESEQP\t16\tDescrição do~Equipamento\tT"),
                                QStringLiteral("CODFIL\t6\tFilial da Venda\tT"),
                                QStringLiteral("NUMECF\t5\tECF da Venda\tT"),
                                QStringLiteral("CODSER\t5\tSérie da Venda\tT"),
                                QStringLiteral("ENTREG\t12\tPrevisão de Entrega\tT"),
                                QStringLiteral("PERENT\t8\tPeríodo de Entrega\tT"),
                                QStringLiteral("NUMNOT\t11\tDocumento da Venda\tT"),
                                QStringLiteral("NUMFOR\t8\tNum.~Externo\tT"),
                                QStringLiteral("NOMITDIV\t10\tDivisão\tT"),
                                QStringLiteral("NOMITSUB\t10\tSubdivisão\tT"),
                                QStringLiteral("DESMAR\t12\tMarca\tT")});
    // Draws the mark as a check box. The value is read for the row being painted, not from the
    // current record, as the grid paints many rows while the dataset stands on one. Anything other
    // than "T", an empty value included, shows unchecked.
    gridItensOrcamento->OnCalcCellIcon = [](TwwDBGrid* g, TField* f, int row) -> QIcon {
        if (f->FieldName.compare(QLatin1String("REPLICAR"), Qt::CaseInsensitive) != 0) return QIcon();
        return CaixaMarcacao(g->DataSet()->ValueAt(row, f).toString() == QLatin1String("T"));
    };
    // Qt delivers mouse presses of an item view to its viewport, not to the grid, so the one-click
    // mark in eventFilter has to listen there.
    gridItensOrcamento->viewport()->installEventFilter(this);
    lIt->addWidget(gridItensOrcamento, 1);
    auto* barra = new QVBoxLayout;
    bt_MarcarTodos = BotaoLateral("bt_MarcarTodos", QStringLiteral("Marcar"), QStringLiteral("Marcar todos"));
    bt_DesmarcarTodos =
        BotaoLateral("bt_DesmarcarTodos", QStringLiteral("Desmarcar"), QStringLiteral("Desmarcar todos"));
    bt_InverteSelecao =
        BotaoLateral("bt_InverteSelecao", QStringLiteral("Inverter"), QStringLiteral("Inverte a seleção"));
    btImprimir = BotaoLateral("btImprimir", QStringLiteral("   &Imprimir"), QStringLiteral("Imprimir o DAV"));
    RBPopupMenuImp = Nomeado(new TRBPopupMenu(this), "RBPopupMenuImp");
    QAction* padrao = RBPopupMenuImp->addAction(QStringLiteral("Padrão"));
    padrao->setObjectName(QStringLiteral("Padrao1"));
    RBPopupMenuImp->RBList.Assign(QStringList{kLista});
    RBPopupMenuImp->RBIniVar = QStringLiteral("MOVDAV");
    // The menu takes its configuration from the main form; when there is none it simply gets no
    // data source.
    if (frmMenu) RBPopupMenuImp->SetDataSource(&frmMenu->SrcConfiguracao);
    btImprimir->setMenu(RBPopupMenuImp);
    // The button has two parts: the face prints at once with the model the menu reports as chosen,
    // and the arrow opens the menu to pick another.
    btImprimir->setPopupMode(QToolButton::MenuButtonPopup);
    // The default entry passes a null model instead of asking the menu for the chosen one.
    connect(padrao, &QAction::triggered, this, [this] { btImprimirClick(QString()); });
    RBPopupMenuImp->OnRBEventItem = [this](TRBMenuItem*) {
        btImprimirClick(RBPopupMenuImp->ModeloEscolhido());
    };
    connect(btImprimir, &QToolButton::clicked, this,
            [this] { btImprimirClick(RBPopupMenuImp->ModeloEscolhido()); });
    // The three buttons share one method: "T" marks, "F" unmarks and a null string inverts.
    connect(bt_MarcarTodos, &QToolButton::clicked, this, [this] { dm_->MarcaItens(QStringLiteral("T")); });
    connect(bt_DesmarcarTodos, &QToolButton::clicked, this, [this] { dm_->MarcaItens(QStringLiteral("F")); });
    connect(bt_InverteSelecao, &QToolButton::clicked, this, [this] { dm_->MarcaItens(QString()); });
    for (QToolButton* b : {bt_MarcarTodos, bt_DesmarcarTodos, bt_InverteSelecao})
        barra->addWidget(b);
    barra->addStretch(1);
    barra->addWidget(btImprimir);
    lIt->addLayout(barra);
    pcDetalhes->addTab(tbItens, QStringLiteral("Itens"));

    // linked fiscal documents
    auto* pgNotas = Nomeado(new QWidget, "tsNotas");
    auto* lNt = new QHBoxLayout(pgNotas);
    lNt->setContentsMargins(2, 2, 2, 2);
    // NUMECF has no column here, yet btConsultaNotaClick reads it from the same dataset, so the
    // query must keep bringing it.
    gridNotas = Grade("gridNotas", &dm_->dsNotas,
                      {QStringLiteral("CODFIL\t5\tFilial\tT"), QStringLiteral("FLGEST\t9\tSituação\tT"),
                       QStringLiteral("CODSER\t5\tSérie\tT"), QStringLiteral("NUMNOT\t12\tNúmero da Nota\tT"),
                       QStringLiteral("DATHOR\t17\tData\tT"), QStringLiteral("VLRLIQ\t12\tValor Líquido\tT"),
                       QStringLiteral("VLRNOT\t12\tValor da Nota\tT"),
                       QStringLiteral("DESCON\t10\tDesconto\tT"), QStringLiteral("NATURE\t26\tNatureza\tT"),
                       QStringLiteral("APEUSU\t12\tUsuário\tT"), QStringLiteral("APEVDD\t12\tVendedor\tT")});
    gridNotas->SetReadOnly(true);
    lNt->addWidget(gridNotas, 1);
    // The button strip is a widget of its own so that HabilitaResultado can switch it as a block.
    tbNotas = Nomeado(new QWidget, "tbNotas");
    auto* lTb = new QVBoxLayout(tbNotas);
    lTb->setContentsMargins(0, 0, 0, 0);
    btConsultaNota =
        BotaoLateral("btConsultaNota", QStringLiteral("Consultar"), QStringLiteral("Consulta nota"));
    lTb->addWidget(btConsultaNota);
    lTb->addStretch(1);
    lNt->addWidget(tbNotas);
    connect(btConsultaNota, &QToolButton::clicked, this, [this] { btConsultaNotaClick(); });
    pcDetalhes->addTab(pgNotas, QStringLiteral("Notas Vinculadas"));

    // manifests and their items
    auto* pgRom = Nomeado(new QSplitter(Qt::Vertical), "tsRomaneios");
    gridRomaneios =
        Grade("gridRomaneios", &dm_->dsRomaneios,
              {QStringLiteral("CODFIL\t5\tFilial\tT"), QStringLiteral("SEQUEN\t10\tCódigo\tT"),
               QStringLiteral("DATOPE\t17\tData\tT"), QStringLiteral("VLRFRE\t10\tValor do Frete\tT"),
               QStringLiteral("PLACAS\t9\tPlaca\tT"), QStringLiteral("OBSERV\t20\tObservação\tT"),
               QStringLiteral("FLGEST\t9\tSituação\tT"), QStringLiteral("APEUSU\t10\tUsuário\tT"),
               QStringLiteral("NOMTRA\t20\tRazão Social\tT\tTransportadora"),
               QStringLiteral("ULTTRA\t14\tFantasia\tT\tTransportadora"),
               QStringLiteral("NOMMOT\t16\tNome\tT\tMotorista"),
               QStringLiteral("ULTMOT\t14\tSobrenome\tT\tMotorista")});
    gridRomaneios->SetReadOnly(true);
    gdItemRomaneio = Grade("gdItemRomaneio", &dm_->dsItemRomaneio,
                           {QStringLiteral("CODFIL\t5\tFilial\tT"), QStringLiteral("SEQUEN\t10\tCódigo\tT"),
                            QStringLiteral("REFPRO\t12\tReferência\tT\tProduto"),
                            QStringLiteral("NOMPRO\t28\tDescrição\tT\tProduto"),
                            QStringLiteral("ITEDIV\t10\tDivisão\tT\tProduto"),
                            QStringLiteral("ITESUB\t10\tSubdivisão\tT\tProduto"),
                            QStringLiteral("QTDMOV\t10\tQuantidade\tT"),
                            QStringLiteral("ENTREG\t12\tSituação Item Romaneio\tT"),
                            QStringLiteral("SITUACAO\t12\tSituação Separação\tT")});
    gdItemRomaneio->SetReadOnly(true);
    pgRom->addWidget(gridRomaneios);
    pgRom->addWidget(gdItemRomaneio);
    // A null field means the record changed, not the value of one field. The items grid is then
    // narrowed to the manifest under the cursor; a change in a single field needs no new filter.
    dm_->dsRomaneios.OnDataChange = [this](TDataSource*, TField* f) {
        if (!f) dm_->FiltraItensRomaneio();
    };
    pcDetalhes->addTab(pgRom, QStringLiteral("Romaneios"));

    // separation lines
    gd_Ivo = Grade("gd_Ivo", &dm_->ds_Ivo,
                   {QStringLiteral("SITUACAO\t10\tSituação\tT"), QStringLiteral("CARGAS\t16\tCarga\tT"),
                    QStringLiteral("DOCUME\t22\tOrçamento/NF\tT"), QStringLiteral("DOCITE\t4\tItem\tT"),
                    QStringLiteral("REFPRO\t12\tRef.\tT"), QStringLiteral("DESMAT\t24\tDescrição\tT"),
                    QStringLiteral("UNIMED\t4\tUn.\tT"), QStringLiteral("CONTEM\t8\tSeparado\tT\tQuantidade"),
                    QStringLiteral("QTDFAL\t8\tEm Falta\tT\tQuantidade"),
                    QStringLiteral("QTDEST\t8\tEstoque\tT\tQuantidade"),
                    QStringLiteral("RESERV\t8\tReservado\tT\tQuantidade"),
                    QStringLiteral("PESBRU\t8\tPeso\tT"), QStringLiteral("VOLUME\t9\tVolume (m³)\tT"),
                    QStringLiteral("DATSEP\t17\tData da~Separação\tT")});
    gd_Ivo->SetReadOnly(true);
    pcDetalhes->addTab(gd_Ivo, QStringLiteral("Separações"));
    direita->addWidget(pcDetalhes);
    direita->setSizes({300, 300});
    raiz->addWidget(direita, 1);

    // This must stay last: findChildren sees only widgets that already belong to the screen, and
    // one added later would miss F4, Esc and Enter. The items viewport already has the filter, and
    // Qt moves a repeated filter instead of installing it twice.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Joins a check box to the controls it governs, twice over: LigaCaixaFiltro receives the pair, and
// grupos_ keeps it so that HabilitaResultado can restore the right state after a search. A filter
// added without this call would not follow the screen's two states.
void TfrmHistoricoOrcamento::Liga(QCheckBox* Caixa, const std::vector<QWidget*>& Controles) {
    grupos_.push_back({Caixa, Controles});
    LigaCaixaFiltro(Caixa, Controles);
}

// Resultado true locks the filters and opens the results; false does the opposite. Returning to
// the filters does not enable them all: with the Vendedor box unchecked its combo stays disabled,
// and with it checked the combo comes back. The check boxes themselves keep their state.
void TfrmHistoricoOrcamento::HabilitaResultado(bool Resultado) {
    pnFiltros->setEnabled(!Resultado);
    btPesquisar->setEnabled(!Resultado);
    btCancelar->setEnabled(Resultado);
    for (auto& [caixa, controles] : grupos_)
        for (QWidget* w : controles)
            PintaHabilitado(w, !Resultado && caixa->isChecked());
    // The client controls depend on no check box, so they follow the screen state alone.
    for (QWidget* w : std::initializer_list<QWidget*>{cbfilcli, cdcliente, btCliente})
        PintaHabilitado(w, !Resultado);
    tbNotas->setEnabled(Resultado);
    btConsultaNota->setEnabled(Resultado);
    btImprimir->setEnabled(Resultado);
    gridOrcamento->setEnabled(Resultado);
    pcDetalhes->setEnabled(Resultado);
    // Handles pending events, so the new state is painted at once. Other handlers may run inside
    // this call, which is why it comes after all the controls have been switched.
    QCoreApplication::processEvents();
}

// Qt sends a show event again whenever the window is hidden and shown. FormShow must run just
// once, or it would refill the combos and repeat the search asked for by the parameter.
void TfrmHistoricoOrcamento::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (mostrado_) return;
    // Set before the call, because FormShow can search and process events, and a second show event
    // during that time must not start it again.
    mostrado_ = true;
    FormShow();
}

// The combos are loaded before any value is set in them. The client's branch and the DAV's branch
// use the same domain.
void TfrmHistoricoOrcamento::FormShow() {
    CarregaComboDominio(*cbfilcli, 31);
    CarregaComboDominio(*cbFILORC, 31);
    CarregaComboDominio(*cbvendedor, 55);
    CarregaComboDominio(*cbregiao, 85);
    if (RBPopupMenuImp) RBPopupMenuImp->AtualizaMenu();
    const QString parametro = LeParametroTela();
    if (parametro.trimmed().isEmpty()) {
        // the client's branch starts as the working branch: the code typed finds the partner
        if (Sessao) cbfilcli->SetValue(Sessao->FilialAtual);
        (cbfilcli->Value().isEmpty() ? static_cast<QWidget*>(cbfilcli) : cdcliente)->setFocus();
        return;
    }
    // one DAV: branch, type and number
    ckTitulo->setChecked(true);
    ckOrcamento->setChecked(true);
    // The parameter is cut by position: "001O12345678" gives branch "001", title "O" and number
    // "12345678". mid returns a shorter or empty piece when the text ends early, so a short
    // parameter does not fail here, and the search's own checks decide.
    cbFILORC->SetValue(parametro.mid(0, 3));
    cbTitulo->SetValue(parametro.mid(3, 1));
    cbNUMPED->setText(parametro.mid(4, 8));
    btPesquisarClick();
}

// The items are closed before the DAVs they belong to. The destructor later calls FechaTudo for
// the data module as a whole.
void TfrmHistoricoOrcamento::closeEvent(QCloseEvent* e) {
    dm_->qrItensOrcamento.Close();
    dm_->qrOrcamento.Close();
    QWidget::closeEvent(e);
}

// Copies the controls as they stand, including values whose box is unchecked; the flag next to
// each value tells whether it counts. The client has no flag, so an empty CodCli stands for no
// client.
TFiltrosHistoricoDAV TfrmHistoricoOrcamento::Filtros() const {
    TFiltrosHistoricoDAV f;
    f.SituacaoOrc = ckSituacaoOrc->isChecked();
    f.FlgOrc = cbSituacaoOrc->Value();
    f.SituacaoRom = ckSituacaoRom->isChecked();
    f.FlgRom = cbSituacaoRom->Value();
    f.SituacaoSep = ckSituacaoSep->isChecked();
    f.FlgIvo = cbSituacaoSep->Value();
    f.Vendedor = ckVendedor->isChecked();
    f.ChaveVendedor = cbvendedor->Value();
    f.Periodo = ckPeriodo->isChecked();
    f.De = dtde->Data();
    f.Ate = dtate->Data();
    f.FilCli = cbfilcli->Value();
    // The code is compared padded to six places: "42" becomes four blanks and "42". A blank field
    // is kept as a null string, since padding it would produce six spaces that look like a code.
    f.CodCli = cdcliente->text().trimmed().isEmpty()
                   ? QString()
                   : PreencheEsquerda(cdcliente->text().trimmed(), QLatin1Char(' '), 6);
    f.Orcamento = ckOrcamento->isChecked();
    f.FilOrc = cbFILORC->Value();
    f.NumPed = cbNUMPED->text();
    f.Regiao = ckRegiao->isChecked();
    f.CodReg = cbregiao->Value();
    f.Titulo = ckTitulo->isChecked();
    f.TipPed = cbTitulo->Value();
    return f;
}

// Reached from the button, from F4 and from FormShow. The order is fixed: finish the field being
// edited, read the filters, validate, link the manifests, search, and only then switch the screen
// to results. Every refusal along the way leaves the filters open.
void TfrmHistoricoOrcamento::btPesquisarClick() {
    if (!btPesquisar->isEnabled()) return;
    // the field being left runs its exit first, and the focus moves on
    if (QWidget* w = focusWidget(); w == cdcliente || w == cbNUMPED) {
        w == cdcliente ? cdclienteExit() : cbNUMPEDExit();
        // focusNextChild raises a FocusOut in the field just handled. The flag keeps eventFilter
        // from running the same exit again, which for the client would mean a second lookup.
        saindo_ = true;
        focusNextChild();
        saindo_ = false;
    }
    // Read after the exits, which may have rewritten the client code and the DAV number. The same
    // copy is validated and then searched.
    const TFiltrosHistoricoDAV f = Filtros();
    const TRecusaFiltro recusa = ValidaFiltrosHistoricoDAV(f);
    if (!recusa.Mensagem.isEmpty()) {
        Mensagem(recusa.Mensagem, QStringLiteral("Aviso"), 2);
        // Controle is an object name, so the names given to the filter controls must match those
        // the validation returns; with an unknown name the message still appears, but the focus
        // stays where it is.
        if (auto* w = findChild<QWidget*>(recusa.Controle)) w->setFocus();
        return;
    }
    if (!AlgumFiltroAtivo(f)) {
        Mensagem(QStringLiteral("Selecione pelo menos uma condição!"), QStringLiteral("Aviso"), 1);
        return;
    }
    // A failure here is shown and the search goes on, with the manifest links as they were. EAbort
    // is caught first and passed on, so that a deliberate abort stops the search and shows no
    // error message.
    try {
        dm_->VinculaRomaneio();
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro ao executar função VINCULA_ROMANEIO. Erro: ") +
                     QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
    }
    // Silences AfterScroll while the list is opened, or the details would be queried in the middle
    // of the search. It is reset on the failure path as well; left set, the details would no
    // longer follow the cursor.
    carregando_ = true;
    try {
        dm_->Pesquisa(f);
    } catch (...) {
        carregando_ = false;
        throw;
    }
    carregando_ = false;
    // With nothing found the screen goes back to the filters, which keep what was typed, ready for
    // another try.
    if (dm_->qrOrcamento.IsEmpty()) {
        dm_->FechaTudo();
        Mensagem(QStringLiteral("Nenhum DAV satisfaz a condição"), QStringLiteral("Aviso"), 2);
        HabilitaResultado(false);
        cbfilcli->setFocus();
        return;
    }
    dm_->qrOrcamento.First();
    // Called explicitly so that the details belong to the first DAV whether or not First moved the
    // cursor.
    dm_->CarregaDetalhes();
    AtualizaRodape();
    // Comes before setFocus because Qt gives no keyboard focus to a disabled widget, and the grid
    // is disabled until here.
    HabilitaResultado(true);
    gridOrcamento->setFocus();
}

// Run after each successful search. The Brazilian locale groups with points and uses a decimal
// comma, whatever the system's settings: 1234567.8 appears as 1.234.567,80.
void TfrmHistoricoOrcamento::AtualizaRodape() {
    // the total of the listed DAVs, 10 significant digits with 2 decimals
    gridOrcamento->SetColumnFooter(
        QStringLiteral("VLRTOT"),
        QLocale(QLocale::Portuguese, QLocale::Brazil).toString(dm_->ValorTotal(), 'f', 2));
}

// Leaves the results and returns to the filters, which keep their values so the search can be
// adjusted. The footer is cleared by hand because it is a text set by AtualizaRodape, not
// something the grid computes from the dataset.
void TfrmHistoricoOrcamento::btCancelarClick() {
    if (!btCancelar->isEnabled()) return;
    dm_->FechaTudo();
    gridOrcamento->SetColumnFooter(QStringLiteral("VLRTOT"), QString());
    HabilitaResultado(false);
    cbfilcli->setFocus();
}

void TfrmHistoricoOrcamento::btConsultaNotaClick() {
    if (!btConsultaNota->isEnabled()) return;
    // The list of permissions counts from zero, so index 37 is permission 038. Without a session
    // the access is refused as well.
    if (!Sessao || !Sessao->Permissoes[37]) {
        Mensagem(QStringLiteral("Usuário sem permissão 038 - Consultar vendas"), QStringLiteral("Aviso"), 2);
        return;
    }
    const TDataSet& n = dm_->qrNotas;
    // Gives a null string when the query is closed or has no rows, so a DAV without invoices falls
    // into the message below instead of failing on a missing record.
    const auto campo = [&n](const char* c) {
        return n.Active() && !n.IsEmpty() ? n.FieldByName(QLatin1String(c))->AsString() : QString();
    };
    // Refused only when all three are blank: a document with series and number but no NUMECF still
    // goes through.
    if (campo("NUMECF").trimmed().isEmpty() && campo("CODSER").trimmed().isEmpty() &&
        campo("NUMNOT").trimmed().isEmpty()) {
        Mensagem(QStringLiteral("DAV sem nota vinculada."), QStringLiteral("Aviso"), 2);
        return;
    }
    if (AbreConsultaNota)
        AbreConsultaNota(campo("CODFIL"), campo("NUMECF"), campo("CODSER"), campo("NUMNOT"));
}

// Also called by the menu entries, not just the button, so the state and the dataset are checked
// here. An empty Modelo comes from the default entry.
void TfrmHistoricoOrcamento::btImprimirClick(const QString& Modelo) {
    if (!btImprimir->isEnabled() || !dm_->qrOrcamento.Active() || dm_->qrOrcamento.IsEmpty()) return;
    // Lacking permission 418 (index 417) does not stop the print. The text goes to the report form
    // as the reason for the refusal, and is empty when the user has the permission.
    const QString recusa = Sessao && Sessao->Permissoes[417]
                               ? QString()
                               : QStringLiteral("418 - Acessar a edição de Report de DAV");
    // The marks come from REPLICAR in the items grid; with none marked there is nothing to print
    // and the report is not opened.
    const QList<int> itens = dm_->ItensMarcados();
    if (itens.isEmpty()) {
        Mensagem(QStringLiteral("É necessário selecionar ao menos um item para impressão."),
                 QStringLiteral("Aviso"), 1);
        return;
    }
    const TDataSet& o = dm_->qrOrcamento;
    // No test for an empty dataset is needed here, unlike in btConsultaNotaClick: the first line
    // of the method has already returned in that case.
    const auto campo = [&o](const char* c) { return o.FieldByName(QLatin1String(c))->AsString(); };
    try {
        // The print data is opened for the marked items before the report form is built, because
        // the form created by the lambda works on this same data module.
        dm_->AbreImpressao(itens);
        TReportForm* form = nullptr;
        // A local copy lets the lambda capture the data module's pointer alone, without this.
        TdmHistoricoOrcamento* dm = dm_;
        TFRMRELATORIOS relatorio(
            this, [dm] { return std::make_unique<TfrmImpMovDav>(*dm); }, form, QStringLiteral("rpGraficoDAV"),
            QStringLiteral("dsGraficoDAV"), CaminhoRelatorio(kLista, Modelo), QString(), campo("FILCLI"),
            campo("CODCLI"), PastaTemporaria() + QStringLiteral("imprime.txt"), campo("CODFIL"),
            campo("NUMPED"), false, true, recusa);
        // The form is shown here only if its construction did not already leave it visible. It is
        // a local object and is destroyed when the block ends, so it has to run modally.
        if (!relatorio.isVisible()) Dialogs().ShowModal(&relatorio);
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception& e) {
        // a print that fails says why
        Mensagem(QStringLiteral("Não foi possível imprimir o DAV: ") + QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
    }
}

// Runs when the field loses the focus and at the start of a search made from it. Without both a
// branch and a code there is no key to look up, so the code and names are cleared; otherwise the
// code is padded to six places, as Filtros does.
void TfrmHistoricoOrcamento::cdclienteExit() {
    // a blank code keeps the branch chosen (the working branch the screen starts with)
    if (cbfilcli->Value().trimmed().isEmpty() || cdcliente->text().trimmed().isEmpty()) {
        LimpaCliente();
        return;
    }
    BuscaCliente(cbfilcli->Value().trimmed(),
                 PreencheEsquerda(cdcliente->text().trimmed(), QLatin1Char(' '), 6));
}

// Two null strings ask for the lookup with no key to start from, leaving the choice to the user.
void TfrmHistoricoOrcamento::cdclienteCustomDlg() {
    BuscaCliente(QString(), QString());
}

// cbfilcli is left alone on purpose by both callers' rule: the branch outlives a code that was
// dropped.
void TfrmHistoricoOrcamento::LimpaCliente() {
    cdcliente->clear();
    ednome->clear();
    edsobrenome->clear();
}

// The arguments are taken by value because LocalizaParceiro works on them: on success they hold
// the key of the partner found, which then replaces what was typed. From cdclienteCustomDlg they
// start out null, so the key can only come from the lookup.
void TfrmHistoricoOrcamento::BuscaCliente(QString Filial, QString Codigo) {
    if (!AchaPar().LocalizaParceiro(Filial, Codigo, false)) {
        // a search given up leaves no client, but the branch chosen stays for the next code
        LimpaCliente();
        return;
    }
    cbfilcli->SetValue(Filial);
    cdcliente->setText(Codigo);
    // The names are read from the lookup's own query, so this must follow the successful search
    // directly, while that query still stands on the partner found.
    const TDataSet& p = AchaPar().Dm().qrDin_Parceiro;
    if (p.Active() && !p.IsEmpty()) {
        ednome->setText(p.FieldByName(QStringLiteral("NOMCLI"))->AsString().trimmed());
        edsobrenome->setText(p.FieldByName(QStringLiteral("ULTNOM"))->AsString().trimmed());
    }
}

// The number is rewritten in the form NumeroDAVDigitado gives it, and only when the DAV filter is
// in use; with the box unchecked the text stays as it is.
void TfrmHistoricoOrcamento::cbNUMPEDExit() {
    if (!ckOrcamento->isChecked()) return;
    cbNUMPED->setText(NumeroDAVDigitado(cbNUMPED->text()));
}

void TfrmHistoricoOrcamento::cbNUMPEDCustomDlg() {
    // Giving up the search leaves the branch and number already on the screen untouched.
    if (!AchaOrd().Mostra()) return;
    TDataSet& r = AchaOrd().Dm().qrDin_Pes;
    if (r.Active() && !r.IsEmpty()) {
        cbFILORC->SetValue(r.FieldByName(QStringLiteral("CODFIL"))->AsString());
        cbNUMPED->setText(r.FieldByName(QStringLiteral("NUMPED"))->AsString());
    }
    // Closed after both fields have been copied, since the values are gone once the dataset
    // closes.
    r.Close();
}

// Works on the current record, so whoever calls it must first have the grid cursor on the right
// row. "T" becomes "F", and anything else, an empty mark included, becomes "T".
void TfrmHistoricoOrcamento::AlternaMarca() {
    TDataSet& q = dm_->qrItensOrcamento;
    if (!q.Active() || q.IsEmpty()) return;
    TField* f = q.FieldByName(QStringLiteral("REPLICAR"));
    const QString novo = f->AsString() == QLatin1String("T") ? QStringLiteral("F") : QStringLiteral("T");
    q.Edit();
    f->SetAsString(novo);
    q.Post();
}

// Returning true consumes the event; handing it to QWidget::eventFilter lets the widget treat it
// as usual. Mouse and focus are dealt with first, and what is left below is key presses.
bool TfrmHistoricoOrcamento::eventFilter(QObject* o, QEvent* e) {
    // the print mark changes with one click
    if (o == gridItensOrcamento->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QModelIndex i = gridItensOrcamento->indexAt(m->position().toPoint());
        if (i.isValid() && m->button() == Qt::LeftButton &&
            gridItensOrcamento->Column(i.column())
                    .FieldName.compare(QLatin1String("REPLICAR"), Qt::CaseInsensitive) == 0) {
            // The row is made current before the mark is changed, because AlternaMarca acts on the
            // dataset's record. As the press is consumed below, the grid would not move the cursor
            // by itself.
            gridItensOrcamento->setCurrentIndex(i);
            AlternaMarca();
            return true;
        }
    }
    // leaving the client code or the DAV number runs its exit (also when nothing was typed)
    if (e->type() == QEvent::FocusOut && (o == cdcliente || o == cbNUMPED) && !saindo_) {
        // Switching to another window or opening a popup menu also takes the focus, but the user
        // has not left the field. Without this test, a window opened by the lookup could itself
        // trigger the exit again.
        const Qt::FocusReason r = static_cast<QFocusEvent*>(e)->reason();
        if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason) {
            if (o == cdcliente) cdclienteExit();
            if (o == cbNUMPED) cbNUMPEDExit();
        }
        // The event is passed on so that the edit field still does its own work on losing the
        // focus.
        return QWidget::eventFilter(o, e);
    }
    // While a modal window is open the shortcuts are off, so that F4 or Esc cannot search or close
    // the screen behind it.
    if (e->type() != QEvent::KeyPress || QApplication::activeModalWidget()) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
    case Qt::Key_F4:
        if (btPesquisar->isEnabled()) btPesquisarClick();
        // Consumed even when the search is disabled, since a Qt combo box would otherwise open its
        // list on F4.
        return true;
    case Qt::Key_Space:
        // Space changes the mark only with the cursor on the REPLICAR column. Anywhere else it
        // goes on to the widget, so check boxes, buttons and text fields keep their usual use of
        // it.
        if (o == gridItensOrcamento && gridItensOrcamento->currentIndex().isValid() &&
            gridItensOrcamento->Column(gridItensOrcamento->currentIndex().column())
                    .FieldName.compare(QLatin1String("REPLICAR"), Qt::CaseInsensitive) == 0) {
            AlternaMarca();
            return true;
        }
        return QWidget::eventFilter(o, e);
    // Esc goes back one step at a time: with results listed the first press returns to the
    // filters, and the next one closes the screen.
    case Qt::Key_Escape:
        if (btCancelar->isEnabled())
            btCancelarClick();
        else
            close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        auto* w = qobject_cast<QWidget*>(o);
        // Enter moves to the next field like Tab, except in grids, in the widgets directly inside
        // them and in buttons, check boxes included, which handle the key themselves.
        if (qobject_cast<TwwDBGrid*>(o) || qobject_cast<QAbstractButton*>(o) ||
            (w && qobject_cast<TwwDBGrid*>(w->parentWidget())))
            return QWidget::eventFilter(o, e);
        // Moving on also raises the FocusOut handled above, so Enter in the client code or DAV
        // number runs that field's exit.
        focusNextChild();
        return true;
    }
    default:
        return QWidget::eventFilter(o, e);
    }
}

/*
 * Searches sale items with a future delivery, lets the user edit quantity, type, address and lot
 * in a grid, and writes the marked rows as deliveries. The screen is either in the search state or
 * in the edit state, and HabilitaEdicao switches between them: a search that finds rows opens
 * editing, confirming or cancelling ends it. Edits land in dm_->qrDinNotas, shared with the data
 * module, and gridEntregaFieldChanged applies the rules that depend on them. The lot methods
 * detach that handler while they write. Confirma narrows the rows to those with APLICA "T", has
 * them checked and written, prints the receipt and closes the queries.
 */
#include "fulfilment/nvfeffut.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVSpliter.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGEREstoque.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "foundation/nvcFiltroData.h"
#include "fulfilment/NVFControles.h"
#include "fulfilment/NVRENTFUT.h"
#include "fulfilment/NVUEntregaFutura.h"
#include "lookups/NVFLCLOT.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLookup.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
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
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QVBoxLayout>

// Called by tbConsultaNotaClick with CODFIL, NUMECF, CODSER and NUMNOT of the current row, in that
// order. It is empty until assigned, and the button then answers with its error message.
std::function<void(const QString&, const QString&, const QString&, const QString&)>
    TfrmEfetivaEntregaFutura::AbreConsultaNota;

namespace {

// Used twice, for the template menu in MontaTela and for the path in ImprimeComprovante; both must
// get the same entry, or the template chosen in the menu would not be looked up in the list it
// came from.
const QString kLista = QStringLiteral("mi_ImprimirBoleto=\\SERVICOAVULSO");
// Narrows the delivery types only while the user has the list open. Rows may hold other types, so
// the combo goes back to the full list when the cell editor closes.
const QString kTiposOferecidos = QStringLiteral(" TIPENT IN ('0','2','3','5','7') ");

QString Campo(const TDataSet& ds, const char* nome) {
    return ds.FieldByName(QLatin1String(nome))->AsString();
}

// The parts of an entry are split by tabs: field, width, title, a T/F flag and, for some, a group
// title. The flag is F on the six columns this screen takes input from (VIRTUAL, APLICA, ENTREGAR,
// TIPENT, ENDERECO, NUMLOT) and T on the others.
const QStringList kColunas{
    QStringLiteral("VIRTUAL\t7\tReplicar\tF"),
    QStringLiteral("APLICA\t7\tAplicar\tF"),
    QStringLiteral("CODFIL\t5\tFilial\tT"),
    QStringLiteral("DOCUME\t14\tDocumento\tT"),
    QStringLiteral("NUMITE\t5\tItem\tT"),
    QStringLiteral("NUMPED\t10\tOrçamento\tT"),
    QStringLiteral("DATENT\t11\tPrevisão~Entrega\tT"),
    QStringLiteral("VLRMOV\t11\tValor do Item\tT"),
    QStringLiteral("QTDMOV\t10\tQuantidade~do Item\tT"),
    QStringLiteral("QTDFUT\t10\tEntrega~Futura\tT"),
    QStringLiteral("QTDJAENT\t10\tQuantidade~já Entregue\tT"),
    QStringLiteral("QTDPEN\t10\tQuantidade~Pendente\tT"),
    QStringLiteral("ENTREGAR\t10\tQuantidade~a Entregar\tF"),
    QStringLiteral("QTDSEP\t10\tQuantidade~Separada\tT"),
    QStringLiteral("TIPENT\t18\tTipo de~Entrega\tF"),
    QStringLiteral("ENDERECO\t40\tEndereço\tF"),
    QStringLiteral("FILCLI\t5\tFilial\tT\tCliente"),
    QStringLiteral("CODCLI\t7\tCódigo\tT\tCliente"),
    QStringLiteral("NOMCLI\t30\tNome/Razão Social\tT\tCliente"),
    QStringLiteral("ULTNOM\t20\tSobrenome/Fantasia\tT\tCliente"),
    QStringLiteral("DATHOR\t17\tData da Venda\tT"),
    QStringLiteral("NATURE\t8\tNatureza\tT"),
    QStringLiteral("APVEND\t12\tVendedor\tT"),
    QStringLiteral("VLRNOT\t11\tValor da Nota\tT"),
    QStringLiteral("VLRLIQ\t11\tValor Líquido\tT"),
    QStringLiteral("REFPRO\t14\tReferência\tT\tProduto"),
    QStringLiteral("DESMAT\t28\tDescrição\tT\tProduto"),
    QStringLiteral("ESPMAT\t16\tEspecificação\tT\tProduto"),
    QStringLiteral("ITEDIV\t12\tDivisão\tT\tProduto"),
    QStringLiteral("ITESUB\t12\tSubdivisão\tT\tProduto"),
    QStringLiteral("NUMLOT\t12\tLote\tF\tLote"),
    QStringLiteral("LOT_CODFOR\t8\tCódigo Fornecedor\tT\tLote"),
    QStringLiteral("LOT_NOMFOR\t20\tNome Fornecedor\tT\tLote"),
    QStringLiteral("LOT_ULTNOM\t16\tÙltimo Nome Fornecedor\tT\tLote"),
    QStringLiteral("LOT_QTDEST\t10\tSaldo Estoque\tT\tLote"),
};

} // namespace

// Uses the given data module, or the global one when dm is null.
TfrmEfetivaEntregaFutura::TfrmEfetivaEntregaFutura(TdmEfetivaEntregaFutura* dm, QWidget* parent)
    : TFormulario<QWidget>(parent), dm_(dm ? dm : dmEfetivaEntregaFutura) {
    // Must come before MontaTela, which connects the grid and the combos to data sources inside
    // the data module.
    if (!dm_) throw Exception(QStringLiteral("O módulo da efetivação de entrega futura não foi criado."));
    setObjectName(QStringLiteral("frmEfetivaEntregaFutura"));
    setWindowTitle(QStringLiteral("Efetivação de Entrega Futura"));
    MontaTela();
    // Starts in the search state; the grid and its buttons stay disabled until a search finds
    // rows.
    HabilitaEdicao(false);
}

// The data module is not owned here and can outlive the form. Its OnDataChange holds a lambda with
// this form's pointer, so it is taken off, or the next row change would call into a destroyed
// form. The grid's handler goes too, because the grid is a child and is destroyed after this body
// has run.
TfrmEfetivaEntregaFutura::~TfrmEfetivaEntregaFutura() {
    gridEntrega->OnFieldChanged = nullptr;
    dm_->dsNotas.OnDataChange = nullptr;
}

// Builds the widgets by hand, the filter panel on the left and the grid with its tool bar on the
// right. The order matters at some points: each Liga call needs its controls created, and the
// event filters at the end reach just the widgets already in the tree.
void TfrmEfetivaEntregaFutura::MontaTela() {
    resize(1344, 618);
    auto* raiz = new QHBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    auto* divisor = Nomeado(new TnvSplitter(TAlign::alLeft), "Splitter");
    raiz->addWidget(divisor);

    // ---- the left panel: filters and the three buttons ----
    auto* esquerda = Nomeado(new QWidget, "pnEsquerda");
    esquerda->setFixedWidth(257);
    auto* le = new QVBoxLayout(esquerda);
    le->setContentsMargins(0, 0, 0, 0);
    lpFiltros = Nomeado(new QScrollArea, "lpFiltros");
    lpFiltros->setWidgetResizable(true);
    lpFiltros->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* painel = new QGroupBox(QStringLiteral("Condições de Busca"));
    auto* lp = new QVBoxLayout(painel);
    lpFiltros->setWidget(painel);
    le->addWidget(lpFiltros, 1);

    auto* gPar = new QGroupBox(QStringLiteral("Parceiro:"));
    auto* lPar = new QGridLayout(gPar);
    CheckBoxPar = Nomeado(new QCheckBox(QStringLiteral("Código")), "CheckBoxPar");
    edParFil = Nomeado(new TMapListCombo, "edParFil");
    edParFil->setMaximumWidth(70);
    ComboDlgPar = Edicao("ComboDlgPar", 6, "[0-9 ]*");
    btParceiro = Nomeado(new QPushButton(QStringLiteral("...")), "btParceiro");
    btParceiro->setFixedWidth(26);
    DBNOMPAR = Nomeado(new QLineEdit, "DBNOMPAR");
    DNULTNOM = Nomeado(new QLineEdit, "DNULTNOM");
    // These two boxes show what BuscaParceiro found. With no focus policy, Enter and Tab pass over
    // them.
    for (QLineEdit* e : {DBNOMPAR, DNULTNOM}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    lPar->addWidget(CheckBoxPar, 0, 0, 1, 3);
    lPar->addWidget(edParFil, 1, 0);
    lPar->addWidget(ComboDlgPar, 1, 1);
    lPar->addWidget(btParceiro, 1, 2);
    lPar->addWidget(DBNOMPAR, 2, 0, 1, 3);
    lPar->addWidget(DNULTNOM, 3, 0, 1, 3);
    // Ties the controls to their check box and also records them in grupos_, from which
    // HabilitaEdicao restores them.
    Liga(CheckBoxPar, {edParFil, ComboDlgPar, btParceiro});
    connect(btParceiro, &QPushButton::clicked, this, [this] { ComboDlgParCustomDlg(); });
    connect(ComboDlgPar, &QLineEdit::editingFinished, this, [this] { ComboDlgParExit(); });
    lp->addWidget(gPar);

    auto* gDoc = new QGroupBox(QStringLiteral("Documento:"));
    auto* lDoc = new QGridLayout(gDoc);
    ckDocumento = Nomeado(new QCheckBox(QStringLiteral("Nota")), "ckDocumento");
    edCODFIL = Nomeado(new TMapListCombo, "edCODFIL");
    edCODSER = Edicao("edCODSER", 2, nullptr, true);
    edNUMECF = Edicao("edNUMECF", 3, "[0-9]{0,3}");
    edNUMNOT = Edicao("edNUMNOT", 6, "[0-9]{0,6}");
    lDoc->addWidget(ckDocumento, 0, 0, 1, 4);
    lDoc->addWidget(new QLabel(QStringLiteral("Filial")), 1, 0);
    lDoc->addWidget(edCODFIL, 1, 1, 1, 3);
    lDoc->addWidget(new QLabel(QStringLiteral("Série")), 2, 0);
    lDoc->addWidget(edCODSER, 2, 1);
    lDoc->addWidget(new QLabel(QStringLiteral("ECF")), 2, 2);
    lDoc->addWidget(edNUMECF, 2, 3);
    lDoc->addWidget(new QLabel(QStringLiteral("Número")), 3, 0);
    lDoc->addWidget(edNUMNOT, 3, 1, 1, 3);
    Liga(ckDocumento, {edCODFIL, edCODSER, edNUMECF, edNUMNOT});
    // Pads the number on the left to six places, so "45" becomes four blanks and "45". Trimming
    // first makes a second exit give the same text, and a blank box stays blank. setText does not
    // emit editingFinished, so the handler does not call itself.
    connect(edNUMNOT, &QLineEdit::editingFinished, this, [this] {
        if (!edNUMNOT->text().trimmed().isEmpty())
            edNUMNOT->setText(PreencheEsquerda(edNUMNOT->text().trimmed(), QLatin1Char(' '), 6));
    });
    connect(edNUMECF, &QLineEdit::editingFinished, this, [this] {
        if (!edNUMECF->text().trimmed().isEmpty())
            edNUMECF->setText(PreencheEsquerda(edNUMECF->text().trimmed(), QLatin1Char(' '), 3));
    });
    // The series is padded on the right instead, and in capitals: "a" becomes "A" and one blank.
    connect(edCODSER, &QLineEdit::editingFinished, this, [this] {
        if (!edCODSER->text().trimmed().isEmpty())
            edCODSER->setText(PreencheDireita(edCODSER->text().trimmed().toUpper(), QLatin1Char(' '), 2));
    });
    lp->addWidget(gDoc);

    auto* gDat = new QGroupBox(QStringLiteral("Data:"));
    auto* lDat = new QVBoxLayout(gDat);
    FiltroData = Nomeado(new TnvFiltroData, "FiltroData");
    FiltroData->AdicionaFiltro(QStringLiteral("Vendas"), QStringLiteral("VEN.DATHOR"));
    FiltroData->setMinimumHeight(90);
    lDat->addWidget(FiltroData);
    lp->addWidget(gDat);

    auto* gPrev = new QGroupBox(QStringLiteral("Previsão de Entrega"));
    auto* lPrev = new QGridLayout(gPrev);
    ck_previsao = Nomeado(new QCheckBox(QStringLiteral("Previsão")), "ck_previsao");
    DataInicial = Nomeado(new TDataFiltro, "DataInicial");
    DataFinal = Nomeado(new TDataFiltro, "DataFinal");
    lPrev->addWidget(ck_previsao, 0, 0, 1, 2);
    lPrev->addWidget(new QLabel(QStringLiteral("De:")), 1, 0);
    lPrev->addWidget(DataInicial, 1, 1);
    lPrev->addWidget(new QLabel(QStringLiteral("Até:")), 2, 0);
    lPrev->addWidget(DataFinal, 2, 1);
    Liga(ck_previsao, {DataInicial, DataFinal});
    lp->addWidget(gPrev);

    auto* gOrd = new QGroupBox(QStringLiteral("Ordenação:"));
    auto* lOrd = new QVBoxLayout(gOrd);
    cbOrdenacao = Nomeado(new QComboBox, "cbOrdenacao");
    cbOrdenacao->addItems({QStringLiteral("Data da Venda"), QStringLiteral("Previsão de Entrega")});
    lOrd->addWidget(cbOrdenacao);
    lp->addWidget(gOrd);

    auto* gImp = new QGroupBox(QStringLiteral("Impressão"));
    auto* lImp = new QVBoxLayout(gImp);
    ck_ImprimirComprovante =
        Nomeado(new QCheckBox(QStringLiteral("Imprimir Comprovante?")), "ck_ImprimirComprovante");
    ck_ImprimirComprovante->setChecked(true);
    lImp->addWidget(ck_ImprimirComprovante);
    lp->addWidget(gImp);
    lp->addStretch(1);

    btPesquisar = Nomeado(new QPushButton(QStringLiteral("&Pesquisar")), "btPesquisar");
    btPesquisar->setToolTip(QStringLiteral("Efetua a pesquisa."));
    btCancelar = Nomeado(new QPushButton(QStringLiteral("&Cancelar")), "btCancelar");
    btCancelar->setToolTip(QStringLiteral("Cancela a operação. Via teclado use ESC."));
    btOk = Nomeado(new QPushButton(QStringLiteral("O&K")), "btOk");
    btOk->setToolTip(QStringLiteral("Salva as  alterações efetuadas. Via teclado use F12"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btPesquisar, btCancelar, btOk}) {
        b->setAutoDefault(false);
        botoes->addWidget(b);
    }
    le->addLayout(botoes);
    connect(btPesquisar, &QPushButton::clicked, this, [this] { btPesquisarClick(); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });
    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    divisor->addWidget(esquerda);

    // ---- the grid and its tool bar ----
    auto* direita = new QWidget;
    auto* ld = new QHBoxLayout(direita);
    ld->setContentsMargins(0, 0, 0, 0);
    gridEntrega = Nomeado(new TwwDBGrid, "gridEntrega");
    gridEntrega->SetDataSource(&dm_->dsNotas);
    gridEntrega->SetTitleLines(3);
    gridEntrega->SetOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgAlwaysShowSelection);
    gridEntrega->Selected.Assign(kColunas);
    gridEntrega->ApplySelected();
    // The background shows which cells take input: ENTREGAR and TIPENT get the tint, ENDERECO and
    // NUMLOT white, the rest grey. A new editable column needs its name here as well as the F flag
    // in kColunas.
    gridEntrega->OnCalcCellColors = [](TwwDBGrid*, TField* f, int, QColor& cor, QColor& fundo, QFont&) {
        const QString n = f->FieldName.toUpper();
        if (n == QLatin1String("ENTREGAR") || n == QLatin1String("TIPENT"))
            fundo = QColor(255, 255, 225); // clInfoBk
        else if (n == QLatin1String("ENDERECO") || n == QLatin1String("NUMLOT"))
            fundo = Qt::white;
        else
            fundo = QColor(240, 240, 240); // clBtnFace
        cor = Qt::black;
    };
    // Draws the two mark columns as check boxes. A value other than "T", a blank one included,
    // shows as unticked, which agrees with AlternaMarca, where such a value turns into "T". The
    // null icon leaves the other columns as text.
    gridEntrega->OnCalcCellIcon = [](TwwDBGrid* g, TField* f, int row) -> QIcon {
        const QString n = f->FieldName.toUpper();
        if (n != QLatin1String("APLICA") && n != QLatin1String("VIRTUAL")) return QIcon();
        return CaixaMarcacao(g->DataSet()->ValueAt(row, f).toString() == QLatin1String("T"));
    };
    gridEntrega->OnFieldChanged = [this](TwwDBGrid*, TField* f) { gridEntregaFieldChanged(f); };
    // Mouse presses on cells reach the viewport and not the grid itself, so the one-click marks
    // depend on this filter. The loop at the end of this method may install it again; Qt then
    // moves the filter and does not run it twice.
    gridEntrega->viewport()->installEventFilter(this);

    cb_TipEnt = Nomeado(new TDBComboBox, "cb_TipEnt");
    cb_TipEnt->SetDataSource(&dm_->dsNotas);
    cb_TipEnt->SetDataField(QStringLiteral("TIPENT"));
    // Reloads the list with the offered types just as it opens; OnCellEditorClosed below undoes
    // this.
    cb_TipEnt->OnDropDown = [this] { CarregaComboDominioFiltro(*cb_TipEnt, 82, kTiposOferecidos); };
    gridEntrega->SetColumnEditor(QStringLiteral("TIPENT"), cb_TipEnt);
    cb_End = Nomeado(new TDBLookupComboBox, "cb_End");
    cb_End->SetListSource(&dm_->dsEnd, QStringLiteral("ENDERECO"), {QStringLiteral("ENDERECO")});
    cb_End->SetDataSource(&dm_->dsNotas);
    cb_End->SetDataField(QStringLiteral("ENDERECO"));
    cb_End->view()->setMinimumWidth(500);
    gridEntrega->SetColumnEditor(QStringLiteral("ENDERECO"), cb_End);
    gridEntrega->OnCellEditorClosed = [this](TwwDBGrid*, const QString& campo, QWidget*) {
        // the full list again, so that any stored type keeps its description
        if (campo.compare(QLatin1String("TIPENT"), Qt::CaseInsensitive) == 0)
            CarregaComboDominio(*cb_TipEnt, 82);
    };
    // only the sale customer's addresses are offered on each row
    dm_->dsNotas.OnDataChange = [this](TDataSource*, TField* f) {
        // A non-null field means that a cell changed, a null one that the row did. The address
        // list depends on the row's customer alone, so cell changes need no new filter.
        if (f) return;
        TDataSet& n = dm_->qrDinNotas;
        // Field values can be read only from open queries with a current row; this handler can
        // also run while they are closed or empty.
        if (!n.Active() || !dm_->qrDin_End.Active() || n.IsEmpty()) return;
        dm_->qrDin_End.SetFilter(QStringLiteral(" FILCLI = ") + QuotedStr(Campo(n, "FILCLI")) +
                                 QStringLiteral(" AND CODCLI = ") + QuotedStr(Campo(n, "CODCLI")));
        dm_->qrDin_End.SetFiltered(true);
    };
    ld->addWidget(gridEntrega, 1);

    ToolBar = Nomeado(new QWidget, "ToolBar");
    auto* lt = new QVBoxLayout(ToolBar);
    lt->setContentsMargins(0, 0, 0, 0);
    tbInverte = BotaoLateral("tbInverte", QStringLiteral("Inverter"), QStringLiteral("Inverte a seleção"));
    tbMarcaTodos =
        BotaoLateral("tbMarcaTodos", QStringLiteral("Marcar"), QStringLiteral("Marca todos os itens"));
    tbDesmarcaTodos = BotaoLateral("tbDesmarcaTodos", QStringLiteral("Desmarcar"),
                                   QStringLiteral("Desmarca todos os itens"));
    tbConsultaNota = BotaoLateral("tbConsultaNota", QStringLiteral("Nota"), QStringLiteral("Consulta Nota"));
    bt_replicar = BotaoLateral("bt_replicar", QStringLiteral("Replicar"), QStringLiteral("Replicar valores"));
    pm_Replicar = Nomeado(new QMenu(this), "pm_Replicar");
    ReplicaremTodos1 = pm_Replicar->addAction(QStringLiteral("Replicar para Todos"));
    ReplicaremTodos1->setObjectName(QStringLiteral("ReplicaremTodos1"));
    Replicarparamarcados1 = pm_Replicar->addAction(QStringLiteral("Replicar para marcados"));
    Replicarparamarcados1->setObjectName(QStringLiteral("Replicarparamarcados1"));
    bt_replicar->setMenu(pm_Replicar);
    bt_replicar->setPopupMode(QToolButton::MenuButtonPopup);
    // Sets the texts and the enabled state again just before the menu shows, as they depend on the
    // current column.
    connect(pm_Replicar, &QMenu::aboutToShow, this, [this] { AtualizaReplicar(); });
    // A click on the button itself does the same as the menu's first entry: it goes over all rows,
    // not just those marked in VIRTUAL.
    connect(bt_replicar, &QToolButton::clicked, this, [this] { Replica(false); });
    connect(ReplicaremTodos1, &QAction::triggered, this, [this] { Replica(false); });
    connect(Replicarparamarcados1, &QAction::triggered, this, [this] { Replica(true); });
    connect(tbInverte, &QToolButton::clicked, this, [this] { tbInverteClick(); });
    connect(tbMarcaTodos, &QToolButton::clicked, this, [this] { tbMarcaTodosClick(); });
    connect(tbDesmarcaTodos, &QToolButton::clicked, this, [this] { tbDesmarcaTodosClick(); });
    connect(tbConsultaNota, &QToolButton::clicked, this, [this] { tbConsultaNotaClick(); });
    for (QToolButton* b : {tbInverte, tbMarcaTodos, tbDesmarcaTodos, tbConsultaNota, bt_replicar})
        lt->addWidget(b);
    lt->addStretch(1);
    ToolBar->setFixedWidth(86);
    ld->addWidget(ToolBar);
    divisor->addWidget(direita);
    divisor->setStretchFactor(0, 0);
    divisor->setStretchFactor(1, 1);
    divisor->setSizes({257, 1080});
    // A Qt view gets a new selection model when its model is replaced, so this connection must
    // come after the grid has been given its data source.
    connect(gridEntrega->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { AtualizaReplicar(); });

    // the receipt's template folder
    pp_Imprimir = Nomeado(new TRBPopupMenu(this), "pp_Imprimir");
    pp_Imprimir->RBList.Assign(QStringList{kLista});
    pp_Imprimir->RBIniVar = QStringLiteral("ORCAMENT");
    // Without the main menu form the template menu simply gets no data source.
    if (frmMenu) pp_Imprimir->SetDataSource(&frmMenu->SrcConfiguracao);

    // Puts eventFilter on each child widget, so that F12, F4, Escape and Enter work wherever the
    // focus is. It has to stay last: a widget added to the form after this loop would not pass its
    // keys through the filter.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

// Keeps the check box with its controls in grupos_ and connects them. Calling LigaCaixaFiltro
// alone would leave the group out of HabilitaEdicao, and its controls would not follow the change
// of state.
void TfrmEfetivaEntregaFutura::Liga(QCheckBox* Caixa, const std::vector<QWidget*>& Controles) {
    grupos_.push_back({Caixa, Controles});
    LigaCaixaFiltro(Caixa, Controles);
}

// Switches the form between search (false) and edit (true). The filters and the search button are
// on in one state, the grid, its tool bar, OK and Cancel in the other. Other methods read the
// state from btOk, btCancelar and btPesquisar instead of a flag of its own.
void TfrmEfetivaEntregaFutura::HabilitaEdicao(bool Edicao) {
    btPesquisar->setEnabled(!Edicao);
    lpFiltros->setEnabled(!Edicao);
    // Back in the search state a group's controls are enabled only if its check box is ticked.
    // With CheckBoxPar unticked, edParFil stays disabled even though the panel around it is
    // enabled again.
    for (auto& [caixa, controles] : grupos_)
        for (QWidget* w : controles)
            PintaHabilitado(w, !Edicao && caixa->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{btCancelar, btOk, ToolBar, gridEntrega})
        w->setEnabled(Edicao);
    // Must follow the loop above, because AtualizaReplicar reads whether btOk is enabled.
    if (Edicao) AtualizaReplicar();
}

// Qt sends a show event each time the window is shown again, for instance after being minimised.
// mostrado_ limits the set-up to the first one, so dates and combos the user has filled in are not
// reset. It is set before FormShow, so a show event arriving during the set-up does not start it
// again.
void TfrmEfetivaEntregaFutura::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

// Loads the combo lists and the starting values once the form is visible. cb_TipEnt needs its full
// list here, before a search, because the grid takes the type descriptions from it.
void TfrmEfetivaEntregaFutura::FormShow() {
    CarregaComboDominio(*edParFil, 31);
    CarregaComboDominio(*edCODFIL, 31);
    CarregaComboDominio(*cb_TipEnt, 82);
    ToolBar->setEnabled(false);
    DataInicial->DefineData(QDate::currentDate());
    DataFinal->DefineData(QDate::currentDate());
    dm_->LeFuncionalidades();
    btPesquisar->setFocus();
}

// Passes blanks and not the typed code, unlike ComboDlgParExit, which looks up what is in the
// boxes.
void TfrmEfetivaEntregaFutura::ComboDlgParCustomDlg() {
    BuscaParceiro(QString(), QString());
}

// An empty box starts no search, so the user can leave the field without a dialog. A typed code is
// padded to six places first, the same form btPesquisarClick gives it.
void TfrmEfetivaEntregaFutura::ComboDlgParExit() {
    if (ComboDlgPar->text().trimmed().isEmpty()) return;
    BuscaParceiro(edParFil->Value(), PreencheEsquerda(ComboDlgPar->text().trimmed(), QLatin1Char(' '), 6));
}

// The arguments are local copies that LocalizaParceiro replaces with the partner it found. When it
// returns false nothing on the screen changes; otherwise the key goes back to the boxes and the
// two names are read through the data module, blank if no row comes back.
void TfrmEfetivaEntregaFutura::BuscaParceiro(QString Filial, QString Codigo) {
    if (!AchaPar().LocalizaParceiro(Filial, Codigo, false)) return;
    edParFil->SetValue(Filial);
    ComboDlgPar->setText(Codigo);
    dm_->AbreParceiro(Filial, Codigo);
    const bool vazio = dm_->Parceiro.IsEmpty();
    DBNOMPAR->setText(vazio ? QString() : Campo(dm_->Parceiro, "NOMCLI"));
    DNULTNOM->setText(vazio ? QString() : Campo(dm_->Parceiro, "ULTNOM"));
}

// Checks the filters, runs the search and, if it finds rows, goes to the edit state. Each early
// return leaves the form in the search state with the filters as typed.
void TfrmEfetivaEntregaFutura::btPesquisarClick() {
    if (!btPesquisar->isEnabled()) return;
    // A line edit emits editingFinished when it loses the focus. Clearing it here makes the last
    // field pad its text before the filters are read, which matters when the search is started by
    // F4 with the cursor still in the box.
    if (QWidget* f = focusWidget()) f->clearFocus();
    // The dates are checked only when their box is ticked. Equal dates pass, for a search of a
    // single day.
    if (ck_previsao->isChecked()) {
        if (!DataInicial->Data().isValid()) {
            Mensagem(QStringLiteral("Informe data inicial"), QStringLiteral("Erro"), 0);
            DataInicial->setFocus();
            return;
        }
        if (!DataFinal->Data().isValid()) {
            Mensagem(QStringLiteral("Informe data final"), QStringLiteral("Erro"), 0);
            DataFinal->setFocus();
            return;
        }
        if (DataInicial->Data() > DataFinal->Data()) {
            Mensagem(QStringLiteral("As datas devem estar em ordem cronológica"), QStringLiteral("Erro"), 0);
            DataFinal->setFocus();
            return;
        }
    }
    // Values are copied whether or not their box is ticked; the flags Parceiro, Documento and
    // Previsao tell the search which ones to apply.
    TFiltrosEntregaFutura f;
    f.Parceiro = CheckBoxPar->isChecked();
    f.FilPar = edParFil->Value();
    f.CodPar = ComboDlgPar->text().trimmed().isEmpty()
                   ? QString()
                   : PreencheEsquerda(ComboDlgPar->text().trimmed(), QLatin1Char(' '), 6);
    f.Documento = ckDocumento->isChecked();
    f.CodFil = edCODFIL->Value();
    f.CodSer = edCODSER->text();
    f.NumEcf = edNUMECF->text();
    f.NumNot = edNUMNOT->text();
    f.Previsao = ck_previsao->isChecked();
    f.DataInicial = DataInicial->Data();
    f.DataFinal = DataFinal->Data();
    f.PorPrevisao = cbOrdenacao->currentIndex() == 1;
    // Placed before the grid's handler is detached, so an exception raised here leaves the handler
    // in place.
    FiltroData->MontaCondicoes(f.CondicoesData); // dates out of order raise their own message
    // Detached during the search, so that values loaded into the rows are not taken for user edits
    // and do not run the rules or open the lot search.
    gridEntrega->OnFieldChanged = nullptr;
    const bool achou = dm_->Pesquisa(f);
    gridEntrega->OnFieldChanged = [this](TwwDBGrid*, TField* c) { gridEntregaFieldChanged(c); };
    // With nothing found the form stays in the search state and the grid stays disabled.
    if (!achou) {
        Mensagem(QStringLiteral("Nenhuma venda satisfaz a condição"), QStringLiteral("Aviso"), 2);
        return;
    }
    TDataSet& n = dm_->qrDinNotas;
    for (const char* c : {"VLRNOT", "VLRLIQ", "VLRMOV"})
        FormataCampoNumerico(n.FieldByName(QLatin1String(c)), 12, 2);
    for (const char* c : {"OLD_QTDFUT", "QTDPEN", "ENTREGAR", "QTDJAENT", "QTDSEP", "QTDMOV", "QTDFUT",
                          "QTDITE", "LOT_QTDEST"})
        FormataCampoNumerico(n.FieldByName(QLatin1String(c)), 12, 4);
    // the delivery type shown by its description
    n.FieldByName(QStringLiteral("TIPENT"))->OnGetText = [this](TField* f, QString& t, bool) {
        const QString d = cb_TipEnt->DescricaoDoCodigo(f->AsString().trimmed());
        t = d.isEmpty() ? f->AsString() : d;
    };
    n.First();
    HabilitaEdicao(true);
    // Calls the row handler by hand with a null field, the sign for a row change, so that the
    // address list already fits the first row's customer.
    dm_->dsNotas.OnDataChange(&dm_->dsNotas, nullptr);
    // Comes after HabilitaEdicao(true), since a disabled grid cannot take the focus.
    gridEntrega->setFocus();
}

// Applies the rules that follow from a changed cell of the current row. Writes made inside the
// guarded part fire this handler again, and regras_ makes those nested calls return at once. The
// lot steps come after the guard is released, because they detach the handler themselves.
void TfrmEfetivaEntregaFutura::gridEntregaFieldChanged(TField* f) {
    if (regras_) return;
    TDataSet& n = dm_->qrDinNotas;
    const QString nome = f->FieldName.toUpper();
    regras_ = true;
    try {
        if (nome == QLatin1String("ENTREGAR") || nome == QLatin1String("TIPENT")) {
            const double mult = n.FieldByName(QStringLiteral("QTDMUL"))->AsFloat();
            const double qtd = n.FieldByName(QStringLiteral("ENTREGAR"))->AsFloat();
            // Only a change of ENTREGAR is checked against QTDMUL; a new type just recalculates. A
            // refused quantity becomes 0 and not its earlier value, and the recalculation below
            // then works with that 0.
            if (nome == QLatin1String("ENTREGAR") && !MultiploAceito(qtd, mult)) {
                Mensagem(MensagemMultiplo(mult), QStringLiteral("Aviso"), 1);
                n.FieldByName(QStringLiteral("ENTREGAR"))->SetAsFloat(0);
            }
            dm_->RecalculaQuantidades();
        } else if (nome == QLatin1String("ENDERECO")) {
            // The cell holds only the address text, while FILEND and NUMEND identify the address.
            // Emptying the text therefore clears both, so that the row does not keep pointing to
            // an address it no longer shows.
            if (f->AsString().trimmed().isEmpty()) {
                n.FieldByName(QStringLiteral("FILEND"))->Clear();
                n.FieldByName(QStringLiteral("NUMEND"))->Clear();
            } else if (dm_->qrDin_End.Locate(QStringLiteral("FILCLI;CODCLI;ENDERECO"),
                                             {Campo(n, "FILCLI"), Campo(n, "CODCLI"), f->AsString()})) {
                n.FieldByName(QStringLiteral("FILEND"))->SetAsString(Campo(dm_->qrDin_End, "CODFIL"));
                n.FieldByName(QStringLiteral("NUMEND"))
                    ->SetValue(dm_->qrDin_End.FieldByName(QStringLiteral("NUMEND"))->Value());
            }
        }
    } catch (...) {
        // Without this reset, one exception would leave the guard set and the rules would not run
        // again for the life of the form.
        regras_ = false;
        throw;
    }
    regras_ = false;
    // A row of type "7" carries no lot: choosing the type drops the one it had, and
    // db_NUMLOTCustomDlg refuses to search for another.
    if (nome == QLatin1String("TIPENT") && Campo(n, "TIPENT").trimmed() == QLatin1String("7")) LimpaLote();
    if (nome == QLatin1String("NUMLOT")) db_NUMLOTCustomDlg(true);
}

// Blanks the lot and the values that came with it. The row is left in edit state, not posted, so
// the clearing is part of the user's current edit.
void TfrmEfetivaEntregaFutura::LimpaLote() {
    TDataSet& n = dm_->qrDinNotas;
    // Clearing NUMLOT would otherwise report a change of that field and start the lot search. The
    // handler is set to null explicitly because a moved-from std::function has no guaranteed
    // state.
    auto evento = std::move(gridEntrega->OnFieldChanged);
    gridEntrega->OnFieldChanged = nullptr;
    // Edit is called only from browse state; a row already being edited keeps its other pending
    // changes.
    if (n.State() == TDataSetState::dsBrowse) n.Edit();
    for (const char* c :
         {"FILLOT", "SEQLOT", "LOT_CODFOR", "LOT_NOMFOR", "LOT_ULTNOM", "LOT_QTDEST", "NUMLOT", "FLGPON"})
        n.FieldByName(QLatin1String(c))->Clear();
    gridEntrega->OnFieldChanged = std::move(evento);
}

// Searches the lot for the current row and stores the choice. DaGrade is true after the user typed
// in the cell, and the typed number goes into the search; F3 passes false and starts with a blank
// number.
void TfrmEfetivaEntregaFutura::db_NUMLOTCustomDlg(bool DaGrade) {
    TDataSet& n = dm_->qrDinNotas;
    if (!n.Active() || n.IsEmpty()) return;
    if (Campo(n, "TIPENT").trimmed() == QLatin1String("7")) return;
    QString numLot = DaGrade ? Campo(n, "NUMLOT").trimmed() : QString();
    // The user emptied the cell of a row that had a lot: that means removal, so the lot is cleared
    // without opening the search. If the row had none, the search goes on.
    if (DaGrade && numLot.isEmpty() && !Campo(n, "FILLOT").trimmed().isEmpty()) {
        LimpaLote();
        return;
    }
    QString filLot, seqLot, filFor, codFor, nomFor, ultNom;
    QString filMat = Campo(n, "FILMAT"), codMat = Campo(n, "CODMAT"), codCor = Campo(n, "CODCOR"),
            codTam = Campo(n, "CODTAM"), flgPon = Campo(n, "FLGPON");
    AchaLot().FPermiteLotesInativos = false;
    AchaLot().LocalizaLoteSimples(filLot, seqLot, filFor, codFor, nomFor, ultNom, filMat, codMat, numLot,
                                  codCor, codTam, flgPon, true, false);
    // The search hands its result back through these variables. A number still blank means that no
    // lot was chosen, and the row's lot is cleared, even one it held before the search began.
    if (numLot.trimmed().isEmpty()) {
        LimpaLote();
        return;
    }
    // Detached because writing NUMLOT below would call gridEntregaFieldChanged, which would start
    // this search again.
    auto evento = std::move(gridEntrega->OnFieldChanged);
    gridEntrega->OnFieldChanged = nullptr;
    if (n.State() == TDataSetState::dsBrowse) n.Edit();
    n.FieldByName(QStringLiteral("FILLOT"))->SetAsString(filLot);
    n.FieldByName(QStringLiteral("SEQLOT"))->SetAsString(seqLot);
    n.FieldByName(QStringLiteral("LOT_CODFOR"))->SetAsString(codFor);
    n.FieldByName(QStringLiteral("LOT_NOMFOR"))->SetAsString(nomFor);
    n.FieldByName(QStringLiteral("LOT_ULTNOM"))->SetAsString(ultNom);
    n.FieldByName(QStringLiteral("NUMLOT"))->SetAsString(numLot);
    n.FieldByName(QStringLiteral("FLGPON"))->SetAsString(flgPon);
    gridEntrega->OnFieldChanged = std::move(evento);
    // Runs after the fields are written, as it reads NUMLOT, FILLOT and SEQLOT from the row and
    // not from these variables.
    VerificaEstoqueLote();
}

// Compares the lot's stock with the item's quantity and shows the stock in LOT_QTDEST. Nothing
// happens unless VALEST is "T" and the row has the lot's number and both parts of its key.
void TfrmEfetivaEntregaFutura::VerificaEstoqueLote() {
    TDataSet& n = dm_->qrDinNotas;
    if (Campo(n, "NUMLOT").trimmed().isEmpty() || Campo(n, "VALEST") != QLatin1String("T") ||
        Campo(n, "FILLOT").trimmed().isEmpty() || Campo(n, "SEQLOT").trimmed().isEmpty())
        return;
    double saldo = 0;
    const QString reserva = Campo(n, "FILRES").trimmed();
    if (!reserva.isEmpty()) {
        const int local = n.FieldByName(QStringLiteral("CODMUL"))->AsInteger();
        saldo = SaldoLote(dm_->Conexao(), reserva, Campo(n, "FILLOT"), Campo(n, "SEQLOT"), local);
        // With a stock of 5 and QTDITE 8 the result is -3 and the user is asked; with 8 and 8 it
        // is 0 and the lot is accepted without a question.
        if (saldo - n.FieldByName(QStringLiteral("QTDITE"))->AsFloat() < 0) {
            const QString pergunta =
                local != 0
                    ? QStringLiteral("Não existe estoque suficiente para esta quantidade neste lote em ") +
                          Campo(n, "DESMUL").trimmed() + QStringLiteral(". Continuar?")
                    : QStringLiteral(
                          "Não existe estoque suficiente para esta quantidade neste lote. Continuar?");
            // 6 is the Yes answer. Another answer removes the lot and returns, so no stock is
            // written beside an empty lot.
            if (Mensagem(pergunta, QStringLiteral("Confirmação"), 3) != 6) {
                LimpaLote();
                return;
            }
        }
    } else {
        // With no FILRES the stock cannot be read. The user is told, the lot is kept and saldo
        // stays 0, which is the figure then shown in LOT_QTDEST.
        Mensagem(
            QStringLiteral("É necessário escolher a filial de reserva para realizar o cálculo do estoque."),
            QStringLiteral("Aviso"), 2);
    }
    auto evento = std::move(gridEntrega->OnFieldChanged);
    gridEntrega->OnFieldChanged = nullptr;
    if (n.State() == TDataSetState::dsBrowse) n.Edit();
    n.FieldByName(QStringLiteral("LOT_QTDEST"))->SetAsFloat(saldo);
    gridEntrega->OnFieldChanged = std::move(evento);
}

// Closes the open cell editor first, so that what is being typed reaches its row before the rows
// are gone through. The other two mark buttons and Replica do the same.
void TfrmEfetivaEntregaFutura::tbInverteClick() {
    gridEntrega->FinishEditing();
    MarcaLinhas(dm_->qrDinNotas, QStringLiteral("APLICA"), TMarcacao::Inverte);
}

void TfrmEfetivaEntregaFutura::tbMarcaTodosClick() {
    gridEntrega->FinishEditing();
    MarcaLinhas(dm_->qrDinNotas, QStringLiteral("APLICA"), TMarcacao::Marca);
}

void TfrmEfetivaEntregaFutura::tbDesmarcaTodosClick() {
    gridEntrega->FinishEditing();
    MarcaLinhas(dm_->qrDinNotas, QStringLiteral("APLICA"), TMarcacao::Desmarca);
}

// Turns "T" into "F" and anything else, a blank included, into "T" on the current row. The Post
// also stores other edits pending on that row.
void TfrmEfetivaEntregaFutura::AlternaMarca(const QString& Nome) {
    TDataSet& n = dm_->qrDinNotas;
    if (!n.Active() || n.IsEmpty()) return;
    TField* f = n.FieldByName(Nome);
    if (n.State() == TDataSetState::dsBrowse) n.Edit();
    f->SetAsString(f->AsString() == QLatin1String("T") ? QStringLiteral("F") : QStringLiteral("T"));
    n.Post();
}

// Replicating is offered only while the current cell is in the QTDFUT column and the form is in
// the edit state, for which btOk stands. With no current cell the column is -1 and the button is
// disabled.
void TfrmEfetivaEntregaFutura::AtualizaReplicar() {
    const int c = gridEntrega->currentIndex().column();
    const bool futura =
        c >= 0 && c < gridEntrega->ColumnCount() &&
        gridEntrega->Column(c).FieldName.compare(QLatin1String("QTDFUT"), Qt::CaseInsensitive) == 0;
    bt_replicar->setEnabled(futura && btOk->isEnabled());
    if (futura) {
        ReplicaremTodos1->setText(QStringLiteral("Replicar Entrega Futura p/ Quantidade a Entregar (todos)"));
        Replicarparamarcados1->setText(
            QStringLiteral("Replicar Entrega Futura p/ Quantidade a Entregar (marcados)"));
    }
}

// Goes through the rows of type "5", or with Somente just those of them marked in VIRTUAL. That
// mark serves this action alone; which rows get written is decided by APLICA.
void TfrmEfetivaEntregaFutura::Replica(bool Somente) {
    gridEntrega->FinishEditing();
    PercorreLinhas(
        dm_->qrDinNotas,
        [Somente](TDataSet& n) {
            return (!Somente || Campo(n, "VIRTUAL") == QLatin1String("T")) &&
                   Campo(n, "TIPENT").trimmed() == QLatin1String("5");
        },
        [this](TDataSet& n) {
            TField* e = n.FieldByName(QStringLiteral("ENTREGAR"));
            // Adds to the quantity already entered and does not replace it: ENTREGAR 2 with QTDFUT
            // 3 gives 5. The dependent quantities are then recalculated for the row.
            e->SetAsFloat(e->AsFloat() + n.FieldByName(QStringLiteral("QTDFUT"))->AsFloat());
            dm_->RecalculaQuantidades();
        });
    if (gridEntrega->isEnabled()) gridEntrega->setFocus();
}

// Counts both a row still being edited and rows posted but not yet written to the database.
bool TfrmEfetivaEntregaFutura::Alterado() const {
    const TDataSet& n = dm_->qrDinNotas;
    return n.Active() && (n.State() != TDataSetState::dsBrowse || n.UpdatesPending());
}

void TfrmEfetivaEntregaFutura::btOkClick() {
    if (!btOk->isEnabled()) return;
    Confirma();
}

// Checks and writes the marked rows. Whatever the outcome, a warning or a failed write included,
// the queries are closed and the form returns to the search state, so the user has to search
// again.
void TfrmEfetivaEntregaFutura::Confirma() {
    gridEntrega->FinishEditing();
    TDataSet& n = dm_->qrDinNotas;
    // Posts the row being edited, so that its last values and its mark are seen by the filter
    // below.
    n.CheckBrowseMode();
    // Keeps the grid from following the filter and the passes over the rows. Each way out of this
    // method must call EnableControls once, hence the catch at the end.
    n.DisableControls();
    try {
        // The filter is how the selection is handed on: ConfereLinhas, GravaEntregas and the
        // receipt work on the same data set and see just the marked rows.
        n.SetFilter(QStringLiteral("APLICA = 'T'"));
        n.SetFiltered(true);
        if (n.IsEmpty()) {
            n.SetFiltered(false);
            Mensagem(QStringLiteral("Marque pelo menos uma nota para efetivação de entrega futura!"),
                     QStringLiteral("Aviso"), 1);
        } else if (const QString aviso = dm_->ConfereLinhas(); !aviso.isEmpty()) {
            Mensagem(aviso, QStringLiteral("Aviso"), 1);
        } else {
            QStringList erros;
            bool gravou = false;
            try {
                dm_->GravaEntregas(erros);
                gravou = true;
            } catch (const std::exception& e) {
                // GravaEntregas can list its own messages before it raises. The exception's text
                // is added only when that list is empty, so that a failure does not go unreported.
                if (erros.isEmpty()) erros << QString::fromUtf8(e.what());
            }
            for (const QString& m : erros)
                Mensagem(m, QStringLiteral("Erro"), 0);
            // Printed only after a write that raised nothing, and before FechaConsultas, since the
            // report reads its rows from the still open and filtered data set.
            if (gravou && ck_ImprimirComprovante->isChecked()) ImprimeComprovante();
        }
    } catch (...) {
        n.EnableControls();
        dm_->FechaConsultas();
        HabilitaEdicao(false);
        throw;
    }
    n.EnableControls();
    dm_->FechaConsultas();
    HabilitaEdicao(false);
    btPesquisar->setFocus();
}

// Prints from the rows Confirma left filtered. The report and the function that creates its form
// refer to the data set and to locals of this method, so the window is shown modally and has
// closed before they go out of scope.
void TfrmEfetivaEntregaFutura::ImprimeComprovante() {
    const QString caminho = CaminhoRelatorio(kLista, pp_Imprimir->ModeloEscolhido());
    TDataSet& n = dm_->qrDinNotas;
    n.First();
    TReportForm* form = nullptr;
    TFRMRELATORIOS relatorio(
        this, [&n] { return std::make_unique<TfrmReportEntregaFutura>(&n); }, form,
        QStringLiteral("rpEntregaFutura"), QStringLiteral("dsEntregaFutura"), caminho, QString(), QString(),
        QString(), QString(), QString(), QString(), false, true, QString());
    // The window may already be visible once constructed; showing it a second time is avoided.
    if (!relatorio.isVisible()) Dialogs().ShowModal(&relatorio);
}

void TfrmEfetivaEntregaFutura::btCancelarClick() {
    if (!btCancelar->isEnabled()) return;
    gridEntrega->FinishEditing();
    TDataSet& n = dm_->qrDinNotas;
    // 6 is the Yes answer; with another one the method returns and the row keeps its edit.
    if (n.Active() && n.State() != TDataSetState::dsBrowse &&
        Mensagem(QStringLiteral("Dados alterados. Deseja abandonar alterações ?"),
                 QStringLiteral("Abandono de Alteração"), 3) != 6)
        return;
    dm_->FechaConsultas();
    HabilitaEdicao(false);
    btPesquisar->setFocus();
}

void TfrmEfetivaEntregaFutura::tbConsultaNotaClick() {
    if (QWidget* f = focusWidget()) f->clearFocus();
    // The array is indexed from 0, so entry 37 is the permission the message calls 038. Without a
    // session the user counts as not permitted.
    if (!Sessao || !Sessao->Permissoes[37]) {
        Mensagem(QStringLiteral("Usuário sem permissão 038 - Consultar vendas"), QStringLiteral("Aviso"), 2);
        return;
    }
    const TDataSet& n = dm_->qrDinNotas;
    try {
        // A missing callback or an empty grid is raised inside the try on purpose of sharing one
        // message with a failure while opening the document.
        if (!AbreConsultaNota || !n.Active() || n.IsEmpty()) throw Exception(QStringLiteral("sem nota"));
        AbreConsultaNota(Campo(n, "CODFIL"), Campo(n, "NUMECF"), Campo(n, "CODSER"), Campo(n, "NUMNOT"));
    } catch (const EAbort&) {
        throw;
    } catch (const std::exception&) {
        Mensagem(QStringLiteral("Não foi possível abrir a nota !"), QStringLiteral("Erro"), 0);
    }
}

// With unsaved changes the user has three ways on: Yes (6) drops them and closes, No (7) saves
// through Confirma and keeps the window open, anything else just keeps it open. The cell editor is
// closed first so that Alterado also sees what was being typed.
void TfrmEfetivaEntregaFutura::closeEvent(QCloseEvent* e) {
    gridEntrega->FinishEditing();
    if (Alterado()) {
        const int r = Mensagem(
            QStringLiteral(
                "Foram alterados dados da efetivação de entrega futura.  Deseja abandonar as alterações?"),
            QStringLiteral("Abandono de alteração"), 4);
        if (r == 7) { // No: confirm, and stay
            Confirma();
            e->ignore();
            return;
        }
        if (r != 6) {
            e->ignore();
            return;
        }
    }
    dm_->FechaConsultas();
    QWidget::closeEvent(e);
}

// Handles one-click marks and the form's keys before the focused widget gets them. Returning true
// swallows the event; what is not handled goes on to the base class and then to the widget.
bool TfrmEfetivaEntregaFutura::eventFilter(QObject* o, QEvent* e) {
    // the "T"/"F" cells change with one click
    if (o == gridEntrega->viewport() && e->type() == QEvent::MouseButtonPress) {
        auto* m = static_cast<QMouseEvent*>(e);
        const QModelIndex i = gridEntrega->indexAt(m->position().toPoint());
        if (i.isValid() && m->button() == Qt::LeftButton) {
            const QString campo = gridEntrega->Column(i.column()).FieldName.toUpper();
            if (campo == QLatin1String("APLICA") || campo == QLatin1String("VIRTUAL")) {
                // AlternaMarca works on the data set's current row, so the clicked cell must
                // become the current one first. The press is then swallowed and the grid does not
                // handle it a second time.
                gridEntrega->setCurrentIndex(i);
                AlternaMarca(campo);
                return true;
            }
        }
        AtualizaReplicar();
    }
    // While a modal window is open the keys belong to it; F12 or Escape must not act on the form
    // behind it.
    if (e->type() != QEvent::KeyPress || QApplication::activeModalWidget()) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
    // The key is swallowed also when the button is disabled, so it has no other effect in the
    // search state. F4 works the same way.
    case Qt::Key_F12:
        if (btOk->isEnabled()) btOkClick();
        return true;
    case Qt::Key_F4:
        if (btPesquisar->isEnabled()) btPesquisarClick();
        return true;
    case Qt::Key_F3:
        // the lot search of the current row (the lot cell's search button), every lot of its grade
        if (o == gridEntrega && !gridEntrega->Editing() && gridEntrega->currentIndex().isValid() &&
            gridEntrega->Column(gridEntrega->currentIndex().column())
                    .FieldName.compare(QLatin1String("NUMLOT"), Qt::CaseInsensitive) == 0) {
            db_NUMLOTCustomDlg(false);
            return true;
        }
        return QWidget::eventFilter(o, e);
    case Qt::Key_Space:
        // While a cell is being edited, a space has to stay text, so the mark changes only when no
        // editor is open.
        if (o == gridEntrega && !gridEntrega->Editing() && gridEntrega->currentIndex().isValid()) {
            const QString campo =
                gridEntrega->Column(gridEntrega->currentIndex().column()).FieldName.toUpper();
            if (campo == QLatin1String("APLICA") || campo == QLatin1String("VIRTUAL")) {
                AlternaMarca(campo);
                return true;
            }
        }
        return QWidget::eventFilter(o, e);
    case Qt::Key_Escape:
        // Escape works in steps: an open cell editor gets it first, the next press cancels the
        // edit state, and one in the search state closes the window.
        if (gridEntrega->Editing()) return QWidget::eventFilter(o, e);
        if (btCancelar->isEnabled())
            btCancelarClick();
        else
            close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves on like Tab in the filter fields. The grid, its cell editors and the buttons
        // are left out because they have their own use for the key.
        if (o == gridEntrega || qobject_cast<QAbstractButton*>(o) || o->parent() == gridEntrega->viewport() ||
            gridEntrega->isAncestorOf(qobject_cast<QWidget*>(o)))
            return QWidget::eventFilter(o, e);
        focusNextChild();
        return true;
    default:
        return QWidget::eventFilter(o, e);
    }
}

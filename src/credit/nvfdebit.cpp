/*
 * Builds the screen that looks up a customer and shows its invoices, uninvoiced debits, sales,
 * cheques and credit limits, each in a grid, with a page of totals. A customer has to be open in
 * the data module before a search runs; the search turns the date filters and options into one
 * request, and the totals it returns feed the grid footers and the labels. The form alternates
 * between two states, choosing conditions and looking at results, and the enabled state of the
 * search and undo buttons tells the keyboard handler which one holds. The grids read the data
 * module's sources directly, so the form itself keeps no copy of the records.
 */
#include "credit/nvfdebit.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVSpliter.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "foundation/nvcFiltroData.h"
#include "lookups/NVFConsultas.h"
#include "lookups/NVFLCPAR.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Hands back the same pointer with its own type, so that a widget can be created, named and
// assigned in a single expression.
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// Each entry of colunas is tab-separated: field name, width, title and a closing mark. Pass rodape
// as true for a grid whose footer MostraTotais writes to; the two debit lists under the invoices
// go without.
TwwDBGrid* Grade(const char* nome, TDataSource* fonte, const QStringList& colunas, bool rodape = false) {
    auto* g = Nomeado(new TwwDBGrid, nome);
    g->SetDataSource(fonte);
    g->SetReadOnly(true);
    // The options are added to those the grid already has, so its defaults stay on.
    g->SetOptions(g->Options() | dgRowSelect | dgAlwaysShowSelection | (rodape ? dgShowFooter : 0));
    g->SetTitleLines(2);
    g->Selected.Assign(colunas);
    g->ApplySelected();
    return g;
}

// The children share the page's height equally, since each gets a stretch of 1. The layout is
// always a QVBoxLayout, which the uninvoiced page relies on when it adds a line below its grid.
QWidget* Pagina(const char* nome, std::initializer_list<QWidget*> filhos) {
    auto* p = Nomeado(new QWidget, nome);
    auto* l = new QVBoxLayout(p);
    for (QWidget* w : filhos)
        l->addWidget(w, 1);
    return p;
}

// An invoice list over the list of its debits.
QWidget* FaturaComItens(const char* nome, TwwDBGrid* faturas, TwwDBGrid* itens) {
    // With factors 3 and 2, about three fifths of the height gained on a resize goes to the
    // invoices: of 100 extra pixels, some 60 against 40.
    auto* s = Nomeado(new QSplitter(Qt::Vertical), nome);
    s->addWidget(faturas);
    s->addWidget(itens);
    s->setStretchFactor(0, 3);
    s->setStretchFactor(1, 2);
    return s;
}

// Common to the open and the paid invoices. The paid page appends its own column to a copy, so a
// change made here reaches both grids.
const QStringList kColunasFatura{
    QStringLiteral("DOCUME\t12\tDocumento\tT"),         QStringLiteral("DATHOR\t16\tEmissão\tT"),
    QStringLiteral("DATVEN\t10\tVencimento\tT"),        QStringLiteral("VLRFAT\t12\tValor~Fatura\tT"),
    QStringLiteral("VLRLAN\t12\tValor~Parcela\tT"),     QStringLiteral("TIPO\t20\tTipo\tT"),
    QStringLiteral("MEIOPG\t16\tMeio de~Pagamento\tT"), QStringLiteral("APEUSU\t10\tUsuário\tT"),
    QStringLiteral("NUMDOC\t15\tCPF/CNPJ\tT"),          QStringLiteral("COMPLE\t30\tObservações\tT")};

// Used as it stands for the debits under an invoice, and with two more columns for the uninvoiced
// ones.
const QStringList kColunasItens{
    QStringLiteral("DATOPE\t16\tData e Hora\tT"), QStringLiteral("PLACAS\t8\tPlaca\tT"),
    QStringLiteral("NOMMOT\t18\tMotorista\tT"),   QStringLiteral("QTDLIT\t9\tLitros\tT"),
    QStringLiteral("QTD_KM\t10\tQuilômetros\tT"), QStringLiteral("VLRLAN\t12\tValor~Débito\tT"),
    QStringLiteral("ORIGEM\t16\tOrigem\tT"),      QStringLiteral("DESTIN\t16\tDestino\tT"),
    QStringLiteral("NOMFIL\t20\tFilial\tT"),      QStringLiteral("CUPFIS\t8\tCupom\tT"),
    QStringLiteral("TIPDEB\t20\tTipo\tT")};

const QStringList kColunasVendas{QStringLiteral("DATHOR\t16\tData e Hora\tT"),
                                 QStringLiteral("PLACAS\t8\tPlaca\tT"),
                                 QStringLiteral("QTDLIT\t9\tLitros\tT"),
                                 QStringLiteral("VLRLAN\t12\tValor\tT"),
                                 QStringLiteral("QTD_KM\t10\tQuilômetros\tT"),
                                 QStringLiteral("CUPFIS\t14\tDocumento\tT"),
                                 QStringLiteral("STATUS\t12\tStatus\tT"),
                                 QStringLiteral("NOMFIL\t20\tFilial\tT"),
                                 QStringLiteral("MEIOPG\t18\tMeio de Pagamento\tT")};

// The zeros in the mask keep one whole digit and two decimals on show, so an empty total still
// reads as a zero amount and not as a blank.
const QString kValor = QStringLiteral("###,###,###,##0.00");

// Starts with a written zero because nothing fills the label until the first call of MostraTotais.
QLabel* Valor(const char* nome) {
    auto* l = Nomeado(new QLabel(QStringLiteral("0,00")), nome);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(120);
    return l;
}

} // namespace

// The data module is the one passed in, else the global dmDebitos, else one created and owned
// here. The owned one is made only when the other two are null, and it gets a null connection when
// there is no frmMenu. Since dm_ is initialised from proprio_, proprio_ has to stay declared
// before dm_ in the class.
TfrmDebitos::TfrmDebitos(TdmDebitos* Dm, QWidget* parent)
    : TFormulario<QWidget>(parent),
      proprio_(Dm || dmDebitos ? nullptr
                               : std::make_unique<TdmDebitos>(frmMenu ? &frmMenu->DBGeral : nullptr)),
      dm_(Dm          ? Dm
          : dmDebitos ? dmDebitos
                      : proprio_.get()) {
    setObjectName(QStringLiteral("frmDebitos"));
    setWindowTitle(QStringLiteral("Resumo de Débitos"));
    resize(1200, 620);
    TdmDebitos& dm = *dm_;
    // Only the datasets of an owned module are registered under this form; those of a module
    // passed in or of the global one are left alone, as they may serve other users too.
    if (proprio_)
        for (TDataSet* d : dm.DataSets())
            RegistraDataSets(this, {d});
    // Both arguments are references: they go in as the starting point of the lookup and come back
    // as the customer found. Being a member, the function can be replaced from outside, and
    // SelecionaCliente copes with an empty one.
    LocalizaParceiro = [](QString& Filial, QString& Codigo) {
        return AchaPar().LocalizaParceiro(Filial, Codigo, false);
    };

    // ---- left: the customer, the date filters, the order ----
    const TPainelConsulta painel = MontaPainelConsulta(this, "nvSplitter1", true);
    // Without this constraint the layout does not force a minimum size on the window, so it can be
    // made smaller than its contents ask for. The layout must already exist, hence the call after
    // the panel is built.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    auto* cliente = Nomeado(new QGroupBox(QStringLiteral("Cliente:")), "gbCliente");
    auto* lc = new QGridLayout(cliente);
    cbCliFil = Nomeado(new TMapListCombo, "cbCliFil");
    cbCliFil->CharCase = TEditCharCase::ecUpperCase;
    ComboDlgCli = Nomeado(new QLineEdit, "ComboDlgCli");
    // The same six characters to which the code is padded before a lookup; the two have to change
    // together.
    ComboDlgCli->setMaxLength(6);
    // Room for seven digits, one more than can be typed, plus 12 pixels for the frame and margins.
    ComboDlgCli->setFixedWidth(ComboDlgCli->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    btCliente = Nomeado(new QToolButton, "btCliente");
    btCliente->setText(QStringLiteral("..."));
    btCliente->setToolTip(QStringLiteral("Pesquisa o cliente."));
    // the branch on a line of its own, so that its name is never covered by the code
    lc->addWidget(cbCliFil, 0, 0);
    auto* codigo = new QHBoxLayout;
    codigo->setSpacing(2);
    codigo->addWidget(ComboDlgCli);
    codigo->addWidget(btCliente);
    codigo->addStretch();
    lc->addLayout(codigo, 1, 0);
    lc->addWidget(new QLabel(QStringLiteral("Nome/Razão Social:")), 2, 0);
    DBNOMCLI = CampoConsulta("DBNOMCLI", &dm.ds_Cliente, "NOMCLI");
    lc->addWidget(DBNOMCLI, 3, 0);
    lc->addWidget(new QLabel(QStringLiteral("Sobrenome/Nome Fantasia:")), 4, 0);
    DBULTNOM = CampoConsulta("DBULTNOM", &dm.ds_Cliente, "ULTNOM");
    lc->addWidget(DBULTNOM, 5, 0);
    cb_IgnorarOutrasFiliais =
        Nomeado(new QCheckBox(QStringLiteral("Ignorar débitos de outras filiais deste cliente")),
                "cb_IgnorarOutrasFiliais");
    lc->addWidget(cb_IgnorarOutrasFiliais, 6, 0);
    painel.Condicoes->addWidget(cliente);
    auto* avista = Nomeado(new QGroupBox(QStringLiteral("A Vista")), "gbAVista");
    auto* la = new QVBoxLayout(avista);
    FiltroDataAVista = Nomeado(new TnvFiltroData, "FiltroDataAVista");
    FiltroDataAVista->AdicionaFiltro(QStringLiteral("Data"), QStringLiteral("DATHOR"));
    FiltroDataAVista->setFixedHeight(80);
    la->addWidget(FiltroDataAVista);
    painel.Condicoes->addWidget(avista);
    auto* faturados = Nomeado(new QGroupBox(QStringLiteral("Faturados Pagos")), "gbFaturados");
    auto* lf = new QVBoxLayout(faturados);
    // Both rows go to the search, each with its own field, so issue and due dates can be limited
    // at the same time.
    FiltroDataFat = Nomeado(new TnvFiltroData, "FiltroDataFat");
    FiltroDataFat->AdicionaFiltro(QStringLiteral("Emissão"), QStringLiteral("DATHOR"));
    FiltroDataFat->AdicionaFiltro(QStringLiteral("Vencimento"), QStringLiteral("DATVEN"));
    FiltroDataFat->setFixedHeight(140);
    // the titles whole ("Vencimento"), the dates beside them
    for (TnvFiltroData* f : {FiltroDataAVista, FiltroDataFat})
        f->resizeColumnToContents(0);
    lf->addWidget(FiltroDataFat);
    painel.Condicoes->addWidget(faturados);
    auto* ordem = new QFormLayout;
    cbOrdem = Nomeado(new QComboBox, "cbOrdem");
    // The order of the items matters: btPesquisarClick takes index 1 as sorting by type.
    cbOrdem->addItems({QStringLiteral("Data"), QStringLiteral("Tipo")});
    ordem->addRow(QStringLiteral("Ordenação"), cbOrdem);
    painel.Condicoes->addLayout(ordem);
    auto* botoes = new QHBoxLayout;
    btPesquisar = BotaoConsulta("btPesquisar", QStringLiteral("&Pesquisar"),
                                QStringLiteral("Executa pesquisa baseada nas opções. Via teclado use F4."));
    btDesfaz = BotaoConsulta("btDesfaz", QStringLiteral("&Desfaz"),
                             QStringLiteral("Cancela a pesquisa. Via teclado use Esc."));
    botoes->addWidget(btPesquisar);
    botoes->addWidget(btDesfaz);
    painel.Condicoes->addLayout(botoes);
    painel.Condicoes->addStretch();

    // ---- right: the pages ----
    pcDebitos = Nomeado(new QTabWidget, "pcDebitos");
    grdFatAberto = Grade("grdFatAberto", &dm.ds_FatAberto, kColunasFatura, true);
    grdItensAberto = Grade("grdItensAberto", &dm.ds_DetFatAbertos, kColunasItens);
    pcDebitos->addTab(Pagina("tsFatAberto", {FaturaComItens("spFatAberto", grdFatAberto, grdItensAberto)}),
                      QStringLiteral("&Faturados (Abertos)"));
    // The QStringList built here is a copy; appending to it leaves the shared constant as it was.
    grdFatPago = Grade("grdFatPago", &dm.ds_FatPago,
                       QStringList(kColunasFatura) << QStringLiteral("VLRPGT\t12\tValor Pago\tT"), true);
    grdItensPago = Grade("grdItensPago", &dm.ds_DetFatPago, kColunasItens);
    pcDebitos->addTab(Pagina("tsFatPago", {FaturaComItens("spFatPago", grdFatPago, grdItensPago)}),
                      QStringLiteral("Faturados (&Pagos)"));
    grdNaoFat = Grade("grdNaoFat", &dm.ds_NaoFat,
                      QStringList(kColunasItens) << QStringLiteral("COMPLE\t30\tObservações\tT")
                                                 << QStringLiteral("NUMDOC\t15\tCPF/CNPJ\tT"),
                      true);
    auto* naoFat = Pagina("tsNaoFat", {grdNaoFat});
    auto* proximo = new QHBoxLayout;
    proximo->addWidget(new QLabel(QStringLiteral("Próximo Faturamento:")));
    edPrxFat = CampoConsulta("edPrxFat", &dm.ds_NaoFat, "PRXFAT");
    edPrxFat->setMaximumWidth(160);
    proximo->addWidget(edPrxFat);
    proximo->addStretch();
    // The cast holds because Pagina gives every page a QVBoxLayout. The line is added with no
    // stretch, so it keeps its own height while the grid above takes the rest.
    static_cast<QVBoxLayout*>(naoFat->layout())->addLayout(proximo);
    pcDebitos->addTab(naoFat, QStringLiteral("&Não Faturados"));
    pcVendas = Nomeado(new QTabWidget, "pcVendas");
    grdAVista_A = Grade("grdAVista_A", &dm.ds_AVista_A, kColunasVendas, true);
    grdAVista_Q = Grade("grdAVista_Q", &dm.ds_AVista_Q, kColunasVendas, true);
    grdAVista_C = Grade("grdAVista_C", &dm.ds_AVista_C, kColunasVendas, true);
    pcVendas->addTab(Pagina("tsAVista_A", {grdAVista_A}), QStringLiteral("Abertas"));
    pcVendas->addTab(Pagina("tsAVista_Q", {grdAVista_Q}), QStringLiteral("Quitadas"));
    pcVendas->addTab(Pagina("tsAVista_C", {grdAVista_C}), QStringLiteral("Canceladas"));
    pcDebitos->addTab(Pagina("tsVendas", {pcVendas}), QStringLiteral("&Vendas"));
    grdCheques = Grade(
        "grdCheques", &dm.ds_Cheques,
        {QStringLiteral("FLGEST\t12\tSituação\tT"),
         QStringLiteral("CHEQUE\t28\tCheque Agen.Banco.Conta.Cheque\tT"),
         QStringLiteral("NUMDOC\t15\tCPF/CNPJ\tT"), QStringLiteral("DATVEN\t10\tVencimento\tT"),
         QStringLiteral("VLRCHE\t12\tValor~Cheque\tT"), QStringLiteral("PORTAD\t16\tPortador\tT"),
         QStringLiteral("DATOPE\t10\tData~de Depósito\tT"), QStringLiteral("NUMDEP\t10\tNº Depósito\tT"),
         QStringLiteral("ALINEA\t6\tAlinea\tT"), QStringLiteral("FILIAL\t5\tFilial\tT"),
         QStringLiteral("NUMECF\t5\tECF\tT"), QStringLiteral("PAGAME\t10\tData Cobrança\tT")},
        true);
    // returned cheques in red
    grdCheques->OnCalcCellColors = [this](TwwDBGrid*, TField*, int linha, QColor& texto, QColor& fundo,
                                          QFont&) {
        TQuery& q = dm_->qr_Cheques;
        // The grid can be painted with the query closed, before a search or after an undo, and
        // then there is no row text to ask for.
        if (!q.Active()) return;
        // Reads the text of the row being painted and not of the current record, otherwise one
        // returned cheque under the cursor would colour the whole grid. It compares the displayed
        // text, so a change in that wording would silently end the colouring.
        const bool devolvido = q.DisplayTextAt(linha, q.FieldByName(QStringLiteral("FLGEST"))).trimmed() ==
                               QLatin1String("Devolvido");
        // The background is replaced on every row, while the text colour is touched only on
        // returned cheques, where the red needs white letters.
        fundo = devolvido ? QColor(Qt::red) : CorDesabilitado;
        if (devolvido) texto = QColor(Qt::white);
    };
    pcDebitos->addTab(Pagina("tsCheques", {grdCheques}), QStringLiteral("Cheques Pendentes"));
    grdLimite =
        Grade("grdLimite", &dm.ds_Limite,
              {QStringLiteral("NOMCLI\t28\tCliente\tT"), QStringLiteral("NUMDOC\t15\tCPF/CNPJ\tT"),
               QStringLiteral("DESCCC\t22\tTipo\tT"), QStringLiteral("LIMCCC\t12\tLimite\tT"),
               QStringLiteral("VSALDO\t12\tSaldo a Faturar\tT"), QStringLiteral("PLANO\t16\tPlano Fat.\tT"),
               QStringLiteral("PROFAT\t10\tProx. Faturam.\tT"), QStringLiteral("PORTAD\t16\tPortador\tT"),
               QStringLiteral("CARENC\t8\tCarência\tT"), QStringLiteral("DESCON\t8\tDesconto\tT"),
               QStringLiteral("OBSERV\t30\tObs.\tT")},
              true);
    pcDebitos->addTab(Pagina("tsLimite", {grdLimite}), QStringLiteral("Limite por C/C"));
    auto* total = Nomeado(new QWidget, "tsTotal");
    auto* lt = new QFormLayout(total);
    lb_FatAbe = Valor("lb_FatAbe");
    lb_NaoFat = Valor("lb_NaoFat");
    lb_CheDev = Valor("lb_CheDev");
    lb_ChePend = Valor("lb_ChePend");
    lb_VenAbe = Valor("lb_VenAbe");
    lb_TotDiv = Valor("lb_TotDiv");
    QFont negrito = lb_TotDiv->font();
    negrito.setBold(true);
    lb_TotDiv->setFont(negrito);
    lt->addRow(QStringLiteral("Faturados Abertos:"), lb_FatAbe);
    lt->addRow(QStringLiteral("Não Faturados:"), lb_NaoFat);
    lt->addRow(QStringLiteral("Cheques Devolvidos:"), lb_CheDev);
    lt->addRow(QStringLiteral("Cheques Pendentes:"), lb_ChePend);
    lt->addRow(QStringLiteral("Vendas Abertas:"), lb_VenAbe);
    lt->addRow(QStringLiteral("Total da Dívida:"), lb_TotDiv);
    pcDebitos->addTab(total, QStringLiteral("Total da Dívida"));
    painel.Divisor->addWidget(pcDebitos);
    painel.Divisor->setStretchFactor(1, 1);

    // ---- events ----
    connect(btPesquisar, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btPesquisarClick(); }); });
    connect(btDesfaz, &QPushButton::clicked, this, [this] { btDesfazClick(); });
    // The button passes an empty branch and code, so the lookup starts from nothing, whatever is
    // typed in the box. Enter and leaving the field pass the typed values instead.
    connect(btCliente, &QToolButton::clicked, this,
            [this] { Protegido(this, [this] { SelecionaCliente(QString(), QString()); }); });
    // A customer is identified by branch and code together, so the one that is open no longer
    // matches once the branch changes. This also fires when code sets the combo, which fixes the
    // order of the steps in SelecionaCliente.
    connect(cbCliFil, &QComboBox::currentIndexChanged, this, [this] { dm_->FechaCliente(); });
    // the debits follow the invoice the user moves to
    connect(grdFatAberto->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        Protegido(this, [this] { dm_->MostraItens(dm_->qr_FatAberto, dm_->qr_DetFatAbertos); });
    });
    connect(grdFatPago->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Protegido(this, [this] { dm_->MostraItens(dm_->qr_FatPago, dm_->qr_DetFatPago); }); });
    FiltraEventos(this);

    Protegido(this, [this] { CarregaComboDominio(*cbCliFil, 31); });
    // the working branch comes first
    cbCliFil->SetValue(Sessao ? Sessao->FilialAtual : QString());
    cbCliFil->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbCliFil->updateGeometry();
    cliente->layout()->invalidate(); // the group measures the filled combo
    // Forces the layout to be worked out now, so that the size hint read next already counts the
    // filled combo. It has to stay after the combo is loaded.
    painel.Condicoes->activate();
    // The content's width plus the scroll bar and both frame edges, so that the bar covers nothing
    // when it appears. With a content of 280, a bar of 17 and a frame of 1, the panel is fixed at
    // 280 + 17 + 2 = 299 pixels.
    painel.Painel->setFixedWidth(painel.Painel->widget()->sizeHint().width() +
                                 painel.Painel->verticalScrollBar()->sizeHint().width() +
                                 2 * painel.Painel->frameWidth());
}

TfrmDebitos::~TfrmDebitos() {
    // An owned data module is a member, so it is destroyed right after this body, while the child
    // widgets live until the base class destructor. The controls have to let go of its sources
    // here, before they outlive them.
    DesligaControles(this);
}

void TfrmDebitos::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Show events come again each time a hidden window reappears. The initial state is set only on
    // the first, so results on screen survive hiding the form.
    if (mostrado_) return;
    mostrado_ = true;
    HabilitaResultado(false);
    ComboDlgCli->setFocus(); // the branch comes filled with the working one
}

// True shows results: conditions are locked, so what is on screen keeps matching the filters that
// produced it, and only undo and the pages respond. False is the reverse. The keyboard handler
// reads the buttons' enabled state, so a new condition widget belongs in this list as well.
void TfrmDebitos::HabilitaResultado(bool Resultado) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{FiltroDataAVista, FiltroDataFat, btPesquisar, cbCliFil, ComboDlgCli,
                                         btCliente, cb_IgnorarOutrasFiliais, cbOrdem})
        w->setEnabled(!Resultado);
    btDesfaz->setEnabled(Resultado);
    pcDebitos->setEnabled(Resultado);
}

void TfrmDebitos::SelecionaCliente(const QString& Filial, const QString& Codigo) {
    // Copies, because the lookup writes its answer into them. When it finds nothing, or no lookup
    // function is set, the customer is closed and what was typed stays in the boxes for
    // correction.
    QString filial = Filial, codigo = Codigo;
    if (!LocalizaParceiro || !LocalizaParceiro(filial, codigo)) {
        dm_->FechaCliente();
        return;
    }
    // The combo has to be set before the customer is opened: a change of its index runs
    // FechaCliente, which would close the customer just opened if the order were reversed.
    cbCliFil->SetValue(filial);
    // The code may come padded on the left; the box shows it bare, so "    42" appears as "42".
    ComboDlgCli->setText(codigo.trimmed());
    dm_->AbreCliente(filial, codigo);
}

void TfrmDebitos::btPesquisarClick() {
    // A direct call is ignored while results are on screen, just as the disabled button would
    // ignore a click.
    if (!btPesquisar->isEnabled()) return;
    if (!dm_->qr_Cliente.Active()) {
        Mensagem(QStringLiteral("Selecione o cliente."), QStringLiteral("Erro"), 1);
        return;
    }
    TPesquisaDebitos p;
    p.SoEsteDocumento = cb_IgnorarOutrasFiliais->isChecked();
    p.PorTipo = cbOrdem->currentIndex() == 1;
    // Takes a snapshot of a filter grid, one entry per row: title, field, then the tick and the
    // date of each end. The ends have separate ticks and an unticked end still carries its date,
    // so the receiver must look at the tick before using a date.
    auto faixas = [](TnvFiltroData* f) {
        std::vector<TFaixaDatas> r;
        for (int i = 0; i < f->QuantidadeFiltros(); ++i)
            r.push_back({f->Titulo(i), f->De(i)->Expressao, f->De(i)->Checked(), f->Ate(i)->Checked(),
                         f->De(i)->Data(), f->Ate(i)->Data()});
        return r;
    };
    p.FiltroFaturados = faixas(FiltroDataFat);
    p.FiltroAVista = faixas(FiltroDataAVista);
    const TTotaisDebito t = dm_->Pesquisa(p);
    MostraTotais(t);
    // Reached only when the search returns. If it raises, the conditions stay enabled and the user
    // can adjust them and try again.
    HabilitaResultado(true);
}

// Writes the grid footers and the labels of the totals page from the same figures, so the two
// cannot drift apart. Paid invoices, settled and cancelled sales and the limits have a footer
// only, with no label.
void TfrmDebitos::MostraTotais(const TTotaisDebito& t) {
    grdFatPago->SetColumnFooter(QStringLiteral("VLRPGT"), FormatFloat(kValor, t.FatPago));
    // Open invoices and uninvoiced debits change sign in the footer but not in the label: a total
    // of 150 stands as -150 under the grid and as 150 on the totals page.
    grdFatAberto->SetColumnFooter(QStringLiteral("VLRLAN"), FormatFloat(kValor, -t.FatAbe));
    grdNaoFat->SetColumnFooter(QStringLiteral("VLRLAN"), FormatFloat(kValor, -t.NaoFat));
    grdAVista_A->SetColumnFooter(QStringLiteral("VLRLAN"), FormatFloat(kValor, t.VenAbe));
    grdAVista_Q->SetColumnFooter(QStringLiteral("VLRLAN"), FormatFloat(kValor, t.VenQui));
    grdAVista_C->SetColumnFooter(QStringLiteral("VLRLAN"), FormatFloat(kValor, t.VenCan));
    // One grid lists both kinds of cheque, so its footer adds them, while the labels keep them
    // apart: 200 returned and 300 pending give 500 here.
    grdCheques->SetColumnFooter(QStringLiteral("VLRCHE"), FormatFloat(kValor, t.CheDev + t.ChePend));
    grdLimite->SetColumnFooter(QStringLiteral("VSALDO"), FormatFloat(kValor, t.Limite));
    lb_FatAbe->setText(FormatFloat(kValor, t.FatAbe));
    lb_NaoFat->setText(FormatFloat(kValor, t.NaoFat));
    lb_CheDev->setText(FormatFloat(kValor, t.CheDev));
    lb_ChePend->setText(FormatFloat(kValor, t.ChePend));
    lb_VenAbe->setText(FormatFloat(kValor, t.VenAbe));
    lb_TotDiv->setText(FormatFloat(kValor, t.Total()));
}

// Closes the results but does not call FechaCliente, so the same customer can be searched again
// with other conditions. The focus is set last because the code box cannot take it until
// HabilitaResultado has enabled it again.
void TfrmDebitos::btDesfazClick() {
    dm_->FechaResultados();
    MostraTotais(TTotaisDebito());
    HabilitaResultado(false);
    ComboDlgCli->setFocus();
}

// Returns true when the key has been dealt with, and eventFilter then keeps it from the widget. F4
// and Esc are always consumed, even when their button is disabled.
bool TfrmDebitos::FormKeyDown(QObject* Alvo, QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F4:
        if (btPesquisar->isEnabled()) Protegido(this, [this] { btPesquisarClick(); });
        return true;
    case Qt::Key_Escape:
        // Works in two steps: the first Esc drops the results, and one pressed while choosing
        // conditions closes the form.
        if (btDesfaz->isEnabled())
            btDesfazClick();
        else
            close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        auto* ativo = qobject_cast<QWidget*>(Alvo);
        // Tells whether the key went to a widget of the given type or to a direct child of one,
        // such as an editor or viewport inside a grid; it looks no further than one level up. The
        // null pointers passed below only carry the type and are never dereferenced.
        auto dentro = [ativo](auto* tipo) {
            using T = std::remove_pointer_t<decltype(tipo)>;
            return qobject_cast<T*>(ativo) || (ativo && qobject_cast<T*>(ativo->parentWidget()));
        };
        // These widgets have their own use for Enter, so the key is passed on to them. Anywhere
        // else it moves to the next field, as Tab does.
        if (dentro(static_cast<TwwDBGrid*>(nullptr)) || dentro(static_cast<QPlainTextEdit*>(nullptr)) ||
            dentro(static_cast<QTextEdit*>(nullptr)) || dentro(static_cast<TnvFiltroData*>(nullptr)))
            return false;
        if (ativo == ComboDlgCli) {
            // Keeps eventFilter from starting a second lookup if the code box loses the focus
            // while this one is running, for instance to a window opened by the lookup.
            saindo_ = true;
            Protegido(this, [this] {
                // The code is filled with blanks on the left up to six characters, so "42" is
                // looked up as "    42". An empty box goes as six blanks, since Enter does the
                // lookup even with nothing typed.
                SelecionaCliente(cbCliFil->Value().trimmed(),
                                 PreencheEsquerda(ComboDlgCli->text(), QLatin1Char(' '), 6));
            });
            saindo_ = false;
        }
        focusNextChild();
        return true;
    }
    default:
        return false;
    }
}

bool TfrmDebitos::eventFilter(QObject* o, QEvent* e) {
    // Keys are handled before anything else; a true result stops the event here, so the widget
    // never sees that key.
    if (e->type() == QEvent::KeyPress && FormKeyDown(o, static_cast<QKeyEvent*>(e))) return true;
    // Leaving the code box with something typed looks the customer up, and a blank box is left in
    // peace so the user can pass through it. The enabled test matters after a search: disabling
    // the box takes the focus away from it, and that must not count as the user leaving the field.
    if (SaidaDoCampo(e) && !saindo_ && o == ComboDlgCli && ComboDlgCli->isEnabled() &&
        !ComboDlgCli->text().trimmed().isEmpty())
        Protegido(this, [this] {
            SelecionaCliente(cbCliFil->Value().trimmed(),
                             PreencheEsquerda(ComboDlgCli->text(), QLatin1Char(' '), 6));
        });
    return QWidget::eventFilter(o, e);
}

// Closes results and customer explicitly, because the data module may be shared and outlive the
// form. The event goes on to the base class without any question to the user.
void TfrmDebitos::closeEvent(QCloseEvent* e) {
    dm_->FechaResultados();
    dm_->FechaCliente();
    QWidget::closeEvent(e);
}

/*
 * Drives the product separation screen: it builds the controls, turns clicks, keys and typed codes
 * into calls on the rules object regras_, and draws the state that object keeps. User actions go
 * through Executa, which holds emAcao_ up so that grid row changes made by the action are not
 * taken for the user's own. In the other direction the rules reach the screen through
 * IVisaoSeparacao, and Mostra copies Tela() onto the controls. The controls must exist before
 * regras_ is created, and regras_ before the key filter is installed, because Tecla uses it
 * unchecked.
 */
#include "fulfilment/nvfsepme.h"

#include "foundation/NVFckaut.h"
#include "foundation/NVUFNGERGrades.h"
#include "fulfilment/NVDETQPR.h"
#include "fulfilment/NVFCFGSEP.h"
#include "fulfilment/NVFETQPR.h"
#include "fulfilment/NVFSELIMP.h"
#include "fulfilment/NVFSEPLEG.h"
#include "fulfilment/NVRSEPARA.h"
#include "foundation/NVUFNGER.h"
#include "fulfilment/nvdsepme.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/DBGrid.h"
#include "platform/Query.h"
#include "shell/NVFPRINC.h"
#include "shell/RBPOPMEN.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// Points to the first screen created. A second instance does not replace it, and the destructor
// clears it only when it points to the screen being destroyed.
TfrmSeparacaoMer* frmSeparacaoMer = nullptr;

namespace {

// The report menu's entry: the separation report's templates are those of SEPARACAO.
const QString kListaRelatorio = QStringLiteral("MenuItemSalvaImprime=\\SEPARACAO");

// The columns of the three grids; the optional ones ("Contém", "Em Falta", "Conferido") come
// and go with the mode and the rights.
QStringList Colunas(TDocumentoSeparacao Documento) {
    // Each entry is tab separated: field, width, title and a flag. The order matters to
    // MostraColunas, which puts optional columns back by index: QTDITE is 5, so CONTEM goes to 6,
    // QTDFAL to 7 and CONFERIDO to 8.
    QStringList l{QStringLiteral("REFPRO\t14\tReferência\tT"),    QStringLiteral("DESMAT\t31\tDescrição\tT"),
                  QStringLiteral("ESPMAT\t22\tEspecificação\tT"), QStringLiteral("ITEDIV\t13\tDivisão\tT"),
                  QStringLiteral("ITESUB\t13\tSub-Divisão\tT"),   QStringLiteral("QTDITE\t10\tQuantidade\tT"),
                  QStringLiteral("CONTEM\t10\tContém\tT"),        QStringLiteral("QTDFAL\t10\tEm Falta\tT")};
    if (Documento == TDocumentoSeparacao::Pedido) l << QStringLiteral("CONFERIDO\t10\tConferido\tT");
    l << QStringLiteral("VLRSEP\t10\tSeparado\tT") << QStringLiteral("VLRTOT\t10\tTotal\tT")
      << QStringLiteral("LOCALI\t10\tLocalização\tT");
    // The balance column is twice as wide for a replenishment, whose grid has neither CONFERIDO
    // nor BOOVEN.
    l << (Documento == TDocumentoSeparacao::Reposicao ? QStringLiteral("QTDEST\t20\tSaldo\tT")
                                                      : QStringLiteral("QTDEST\t10\tSaldo\tT"));
    if (Documento == TDocumentoSeparacao::Pedido) l << QStringLiteral("BOOVEN\t7\tVendido\tT");
    return l;
}

// The button takes no focus, so a click leaves the cursor in the scan field and the next code read
// still lands there. It is created without a parent; the layout it is added to gives it one.
QToolButton* Botao(const char* nome, const QString& texto, const QString& dica, bool marcavel = false) {
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(nome));
    b->setText(texto);
    b->setToolTip(dica);
    b->setCheckable(marcavel);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(30);
    return b;
}

QLabel* Rotulo(const char* nome, const QString& texto = QString()) {
    auto* l = new QLabel(texto);
    l->setObjectName(QLatin1String(nome));
    return l;
}

// The pressed state reaches checkable buttons only. setChecked emits toggled but not clicked, and
// the handlers are connected to clicked, so drawing a state here never starts an action.
void Aplica(QToolButton* b, const TBotaoSeparacao& e) {
    b->setEnabled(e.Habilitado);
    if (b->isCheckable()) b->setChecked(e.Abaixado);
}

} // namespace

// Typed letters become capitals by passing QLineEdit a copy of the event with the text changed:
// "a" arrives as "A". Digits, control keys and capitals already equal their upper case and go
// through untouched, as does everything while Senha is set, since a password must keep its case.
void TCampoEntrada::keyPressEvent(QKeyEvent* e) {
    const QString texto = e->text();
    if (!Senha && !texto.isEmpty() && texto != texto.toUpper()) {
        QKeyEvent maiuscula(e->type(), e->key(), e->modifiers(), texto.toUpper(), e->isAutoRepeat(),
                            e->count());
        QLineEdit::keyPressEvent(&maiuscula);
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// A null dm falls back to the global dmSeparacaoMer; with neither, the constructor throws before
// any control is built. The steps then run in a fixed order: controls, rules, callbacks, key
// filter, FormCreate.
TfrmSeparacaoMer::TfrmSeparacaoMer(TdmSeparacaoMer* dm, QWidget* parent)
    : TFormulario<QWidget>(parent), dm_(dm ? dm : dmSeparacaoMer) {
    if (!dm_) throw Exception(QStringLiteral("O módulo de dados da separação não foi criado."));
    setObjectName(QStringLiteral("frmSeparacaoMer"));
    setWindowTitle(QStringLiteral("Separação de Mercadorias"));
    if (!frmSeparacaoMer) frmSeparacaoMer = this;
    MontaTela();
    // The rules receive this screen as their view and may call it, so the controls have to be
    // there already. While this constructor runs regras_ is still null, which is why Mostra and
    // the grid handlers test it first.
    regras_ = std::make_unique<TSeparacaoMer>(*dm_, static_cast<IVisaoSeparacao&>(*this));
    // a separation closed with differences by a separator without right 431: a supervisor releases it
    regras_->AutorizaDiferenca = [this](QString& Filial, QString& Codigo, QString& Permissoes) {
        TfrmAutoriza prompt(this);
        return prompt.Autoriza(Filial, Codigo, false, 431, Permissoes);
    };
    // the labels of a counted product, on a label screen of its own that is never shown
    regras_->ImprimeEtiquetas = [this](const QString& Codigo, int Quantidade) {
        // The printer question comes before the label screen exists, and its result is not read
        // here: printing goes on however the dialog is closed.
        if (regras_->PerguntaImpressora) {
            TfrmSelecaoImp selecao(this);
            Dialogs().ShowModal(&selecao);
        }
        TfrmEtiquetasProd etiquetas(dm_->Conexao(), this);
        etiquetas.ImpressoraEtiquetas = [] { return ImpressoraEtiquetasUsuario(); };
        etiquetas.ImprimeEtiquetas(Codigo, regras_->FormatoEtiqueta, Quantidade);
    };
    // "Salva e Imprime": the report of the saved document
    regras_->ImprimeRelatorio = [this](TQuery& Linhas) {
        // The controls bound to Linhas stay disconnected while the report walks through the rows.
        // Both ways out enable them again; without the catch, an exception in the report would
        // leave them frozen.
        Linhas.DisableControls();
        try {
            TReportForm* form = nullptr;
            // The partner's branch and code are read from the current row of Linhas when the
            // dialog is built. The factory captures Linhas by reference, which holds because the
            // dialog is modal and ends before this function returns.
            TFRMRELATORIOS relatorio(
                this, [&Linhas] { return std::make_unique<TfrmReportSeparacao>(&Linhas); }, form,
                QStringLiteral("rpSeparacao"), QStringLiteral("dsSeparacao"),
                CaminhoRelatorio(kListaRelatorio, modeloRelatorio_), QString(),
                Linhas.FieldByName(QStringLiteral("FILPAR"))->AsString(),
                Linhas.FieldByName(QStringLiteral("CODPAR"))->AsString(), QString(), QString(), QString(),
                false, true, QString());
            Dialogs().ShowModal(&relatorio);
        } catch (...) {
            Linhas.EnableControls();
            throw;
        }
        Linhas.EnableControls();
    };
    // every key of the screen passes here first
    qApp->installEventFilter(this);
    // Runs last, when the callbacks above are set, so the rules can already use them.
    Executa([this] { regras_->FormCreate(); });
}

// The filter goes first, so no key can reach Tecla once regras_ is gone. The menu is a child of
// this widget and would otherwise be deleted by the QWidget destructor, after configuracao_ and
// fonteConfiguracao_ had been destroyed.
TfrmSeparacaoMer::~TfrmSeparacaoMer() {
    qApp->removeEventFilter(this);
    // the menu keeps its layout in the configuration data set, which goes with this screen's members
    delete PopupMenuPrincipal;
    // The grids outlive regras_ and are deleted later as child widgets. They are cut off from
    // their callbacks and data sources here, while the rules object they consult still exists.
    for (TwwDBGrid* g : {gd_ItemVolumePed, gd_ItemVolumeNota, gd_ItemVolumeRep}) {
        g->OnCalcCellColors = nullptr;
        g->SetDataSource(nullptr);
    }
    regras_.reset();
    if (frmSeparacaoMer == this) frmSeparacaoMer = nullptr;
}

// Builds one read-only grid per document kind, bound to that kind's data source. The kind is
// captured in the handlers, so that a grid reacts only while its document is the active one.
TwwDBGrid* TfrmSeparacaoMer::NovaGrade(const char* Nome, TDocumentoSeparacao Documento) {
    auto* g = new TwwDBGrid;
    g->setObjectName(QLatin1String(Nome));
    g->SetDataSource(&dm_->Fonte(Documento));
    g->SetReadOnly(true);
    g->SetOptions(dgTitles | dgIndicator | dgColumnResize | dgRowSelect | dgAlwaysShowSelection |
                  dgShowFooter);
    g->Selected.Assign(Colunas(Documento));
    g->ApplySelected();
    g->OnCalcCellColors = [this, Documento](TwwDBGrid*, TField*, int linha, QColor& cor, QColor& fundo,
                                            QFont&) {
        // The three grids share one rules object, so a row is coloured only in the grid of the
        // current document. In the others the same row number would be looked up in the wrong
        // data.
        if (regras_ && regras_->Documento == Documento) regras_->CoresLinha(linha, cor, fundo);
    };
    // Only a row change made by the user gets through. Moves made inside Executa are dropped
    // through emAcao_, as are those of another document's grid or those that come before a
    // document is loaded.
    connect(g->Model(), &TDataSetModel::currentRowChanged, this, [this, Documento] {
        if (emAcao_ || !regras_ || regras_->Documento != Documento || !regras_->DocumentoCarregado) return;
        Executa([this] { regras_->LinhaMudou(); });
    });
    return g;
}

void TfrmSeparacaoMer::MontaTela() {
    // the whole of the main window's working area at 1366x768: every column in sight
    resize(1344, 618);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);

    // ---- toolbar ----
    auto* barra = new QHBoxLayout;
    bt_Pedido = Botao("bt_Pedido", QStringLiteral("P&edido"),
                      QStringLiteral("Pedido selecionado. Via teclado use F8"));
    bt_Reposicao = Botao("bt_Reposicao", QStringLiteral("Rep&osição"),
                         QStringLiteral("Pedido de reposição selecionado. Via teclado use F9"));
    bt_NF = Botao("bt_NF", QStringLiteral("&Nota Fiscal"),
                  QStringLiteral("Nota fiscal selecionada. Via teclado use F7"));
    bt_imprime = Botao("bt_imprime", QStringLiteral("&Impressão"),
                       QStringLiteral("Exibir tela de seleção de impressora"), true);
    bt_configura = Botao("bt_configura", QStringLiteral("Con&figurar"),
                         QStringLiteral("Configurar impressão de etiqueta"));
    bt_sepleg =
        Botao("bt_sepleg", QStringLiteral("Le&genda"), QStringLiteral("Legendas. Via teclado use F1"));
    bt_Recontagem = Botao("bt_Recontagem", QStringLiteral("&Reconta"),
                          QStringLiteral("Recontagem do próximo produto. Via teclado use F3"), true);
    bt_Cancela = Botao("bt_Cancela", QStringLiteral("&Cancela"),
                       QStringLiteral("Cancela a separação. Via teclado use F4"), true);
    tbConferir = Botao("tbConferir", QStringLiteral("Atualizar"),
                       QStringLiteral("Compara a conferência com a separação. Via teclado use F5"));
    bt_Salva =
        Botao("bt_Salva", QStringLiteral("O&K"), QStringLiteral("Salva a separação. Via teclado use F12"));
    // The loop sets the order on the bar, which differs from the order of creation: bt_sepleg is
    // created before bt_Recontagem but comes last.
    for (QToolButton* b : {bt_Pedido, bt_Reposicao, bt_NF, bt_imprime, bt_configura, bt_Recontagem,
                           bt_Cancela, tbConferir, bt_Salva, bt_sepleg})
        barra->addWidget(b);
    barra->addStretch();
    // The filter button has a container of its own so that Mostra can hide it as a block. The
    // container and tbConferir take turns: the filter shows while picking, tbConferir while
    // checking.
    tbFiltro = new QWidget;
    tbFiltro->setObjectName(QStringLiteral("tbFiltro"));
    auto* filtro = new QHBoxLayout(tbFiltro);
    filtro->setContentsMargins(0, 0, 0, 0);
    btFiltrar = Botao("btFiltrar", QStringLiteral("Somente Em Aberto"),
                      QStringLiteral("Somente Em Aberto. Via teclado use F10"), true);
    filtro->addWidget(btFiltrar);
    barra->addWidget(tbFiltro);
    raiz->addLayout(barra);

    // ---- header ----
    auto* cabecalho = new QHBoxLayout;
    lb_LabelCabecalho = Rotulo("lb_LabelCabecalho");
    lb_DataCabecalho = Rotulo("lb_DataCabecalho");
    lb_Cliente = Rotulo("lb_Cliente", QStringLiteral("Cliente:"));
    lb_NomeCliente = Rotulo("lb_NomeCliente");
    QFont negrito = font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    for (QLabel* l : {lb_LabelCabecalho, lb_DataCabecalho, lb_Cliente, lb_NomeCliente})
        l->setFont(negrito);
    lb_LabelCabecalho->setMinimumWidth(72);
    cabecalho->addWidget(lb_LabelCabecalho);
    cabecalho->addWidget(lb_DataCabecalho);
    cabecalho->addSpacing(24);
    cabecalho->addWidget(lb_Cliente);
    cabecalho->addWidget(lb_NomeCliente, 1);
    raiz->addLayout(cabecalho);

    // ---- product panel ----
    auto* topo = new QHBoxLayout;
    gb_Mensagem = new QGroupBox(QStringLiteral("Produto"));
    gb_Mensagem->setObjectName(QStringLiteral("gb_Mensagem"));
    auto* painel = new QGridLayout(gb_Mensagem);
    QFont grande = font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 6);
    lb_DesProduto = Rotulo("lb_DesProduto");
    lb_Especificacao = Rotulo("lb_Especificacao");
    for (QLabel* l : {lb_DesProduto, lb_Especificacao}) {
        l->setFont(grande);
        l->setWordWrap(true);
    }
    lb_Divisao = Rotulo("lb_Divisao");
    lb_SubDivisao = Rotulo("lb_SubDivisao");
    lbLocalizacao = Rotulo("lbLocalizacao");
    lbSaldo = Rotulo("lbSaldo");
    painel->addWidget(lb_DesProduto, 0, 0, 1, 4);
    painel->addWidget(lb_Especificacao, 1, 0, 1, 4);
    painel->addWidget(Rotulo("lbTituloDivisao", QStringLiteral("Divisão:")), 2, 0);
    painel->addWidget(lb_Divisao, 2, 1);
    painel->addWidget(Rotulo("lbTituloSubDivisao", QStringLiteral("Sub-Divisão:")), 2, 2);
    painel->addWidget(lb_SubDivisao, 2, 3);
    painel->addWidget(Rotulo("lbTituloLocalizacao", QStringLiteral("Localização:")), 3, 0);
    painel->addWidget(lbLocalizacao, 3, 1);
    painel->addWidget(Rotulo("lbTituloSaldo", QStringLiteral("Saldo:")), 3, 2);
    painel->addWidget(lbSaldo, 3, 3);
    painel->setColumnStretch(1, 1);
    painel->setColumnStretch(3, 1);
    topo->addWidget(gb_Mensagem, 1);
    IMGPRO = Rotulo("IMGPRO");
    IMGPRO->setFixedSize(120, 120);
    IMGPRO->setAlignment(Qt::AlignCenter);
    IMGPRO->setFrameShape(QFrame::StyledPanel);
    topo->addWidget(IMGPRO);
    grbProduto = new QGroupBox(QStringLiteral("Detalhes do Produto"));
    grbProduto->setObjectName(QStringLiteral("grbProduto"));
    auto* detalhes = new QVBoxLayout(grbProduto);
    lvDetalhes = new QTreeWidget;
    lvDetalhes->setObjectName(QStringLiteral("lvDetalhes"));
    lvDetalhes->setHeaderLabels({QStringLiteral("Produtor"), QStringLiteral("Marca")});
    lvDetalhes->setRootIsDecorated(false);
    lvDetalhes->setFocusPolicy(Qt::NoFocus);
    lvDetalhes->header()->setSectionResizeMode(QHeaderView::Stretch);
    lvDetalhes->setFixedWidth(280);
    lvDetalhes->setMaximumHeight(80);
    detalhes->addWidget(lvDetalhes);
    topo->addWidget(grbProduto);
    // the panel keeps its height whether it shows a product or a message
    auto* painelTopo = new QWidget;
    painelTopo->setObjectName(QStringLiteral("pnProduto"));
    painelTopo->setLayout(topo);
    topo->setContentsMargins(0, 0, 0, 0);
    painelTopo->setFixedHeight(140);
    raiz->addWidget(painelTopo);

    // ---- grids ----
    pnGrades = new QStackedWidget;
    pnGrades->setObjectName(QStringLiteral("pnGrades"));
    gd_ItemVolumePed = NovaGrade("gd_ItemVolumePed", TDocumentoSeparacao::Pedido);
    gd_ItemVolumeNota = NovaGrade("gd_ItemVolumeNota", TDocumentoSeparacao::Nota);
    gd_ItemVolumeRep = NovaGrade("gd_ItemVolumeRep", TDocumentoSeparacao::Reposicao);
    for (TwwDBGrid* g : {gd_ItemVolumePed, gd_ItemVolumeNota, gd_ItemVolumeRep})
        pnGrades->addWidget(g);
    raiz->addWidget(pnGrades, 1);

    // ---- navigator and scan field ----
    auto* baixo = new QHBoxLayout;
    nv_Navegador = new QWidget;
    nv_Navegador->setObjectName(QStringLiteral("nv_Navegador"));
    auto* nav = new QHBoxLayout(nv_Navegador);
    nav->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char* nome;
        const char* texto;
        const char* dica;
        int passo; // 0 first, -1 prior, 1 next, 2 last
    } botoes[] = {{"nbFirst", "|<", "Primeiro", 0},
                  {"nbPrior", "<", "Anterior", -1},
                  {"nbNext", ">", "Próximo", 1},
                  {"nbLast", ">|", "Último", 2}};
    for (const auto& b : botoes) {
        // The hint goes through fromUtf8 because "Próximo" and "Último" contain accented letters,
        // which QLatin1String would show as two wrong characters each. Names and captions are
        // plain ASCII.
        QToolButton* t = Botao(b.nome, QLatin1String(b.texto), QString::fromUtf8(b.dica));
        t->setMinimumWidth(30);
        // Copied by value because the click comes long after this function has returned, when the
        // table and the loop variable no longer exist.
        const int passo = b.passo;
        connect(t, &QToolButton::clicked, this, [this, passo] {
            Executa([this, passo] {
                TDataSet& q = dm_->Itens(regras_->Documento);
                if (!q.Active()) return;
                if (passo == 0) q.First();
                if (passo == -1) q.Prior();
                if (passo == 1) q.Next();
                if (passo == 2) q.Last();
                // Needed because Executa has emAcao_ up, so the grid's own handler ignores this
                // move. Without the call the rules would not hear of the new row.
                regras_->LinhaMudou();
            });
        });
        nav->addWidget(t);
    }
    baixo->addWidget(nv_Navegador);
    baixo->addStretch();
    auto* rotuloCodigo = Rotulo("lbCodigo", QStringLiteral("Código:"));
    QFont campo = font();
    campo.setPointSize(campo.pointSize() + 4);
    rotuloCodigo->setFont(campo);
    baixo->addWidget(rotuloCodigo);
    ed_EntradaDado = new TCampoEntrada;
    ed_EntradaDado->setObjectName(QStringLiteral("ed_EntradaDado"));
    ed_EntradaDado->setFont(campo);
    ed_EntradaDado->setMinimumWidth(360);
    rotuloCodigo->setBuddy(ed_EntradaDado);
    baixo->addWidget(ed_EntradaDado);
    raiz->addLayout(baixo);

    // ---- buttons ----
    const auto liga = [this](QToolButton* b, std::function<void()> f) {
        connect(b, &QToolButton::clicked, this, [this, f] { Executa(f); });
    };
    liga(bt_Pedido, [this] { regras_->EntradaDocumento(TDocumentoSeparacao::Pedido); });
    liga(bt_Reposicao, [this] { regras_->EntradaDocumento(TDocumentoSeparacao::Reposicao); });
    liga(bt_NF, [this] { regras_->EntradaDocumento(TDocumentoSeparacao::Nota); });
    liga(bt_Recontagem, [this] { regras_->btRecontagemClick(); });
    liga(bt_Cancela, [this] { regras_->btCancelaClick(); });
    liga(bt_imprime, [this] { regras_->btImprimeClick(); });
    liga(bt_configura, [this] { bt_configuraClick(); });
    liga(bt_sepleg, [this] { MostraLegenda(); });
    liga(btFiltrar, [this] { regras_->btFiltrarClick(); });
    liga(bt_Salva, [this] { regras_->btSalvaClick(); });
    // the OK button's menu: the save alone, or followed by the separation report
    PopupMenuPrincipal = new TRBPopupMenu(this);
    PopupMenuPrincipal->setObjectName(QStringLiteral("PopupMenuPrincipal"));
    MenuItemSalva = PopupMenuPrincipal->addAction(QStringLiteral("Salva"));
    MenuItemSalva->setObjectName(QStringLiteral("MenuItemSalva"));
    // The two entries are not in an action group, so their handlers set both check marks
    // themselves.
    MenuItemSalva->setCheckable(true);
    MenuItemSalva->setChecked(true);
    QMenu* imprime = PopupMenuPrincipal->addMenu(QStringLiteral("Salva e Imprime"));
    MenuItemSalvaImprime = imprime->menuAction();
    MenuItemSalvaImprime->setObjectName(QStringLiteral("MenuItemSalvaImprime"));
    MenuItemSalvaImprime->setCheckable(true);
    MenuItemSalvaImprimePadrao = imprime->addAction(QStringLiteral("Padrão"));
    MenuItemSalvaImprimePadrao->setObjectName(QStringLiteral("MenuItemSalvaImprimePadrao"));
    // its templates are those of the report folder's SEPARACAO, listed each time it opens
    PopupMenuPrincipal->RBIniVar = QStringLiteral("Separacao");
    PopupMenuPrincipal->RBList.Assign(QStringList{kListaRelatorio});
    // With the main menu open, its configuration data source is shared. Otherwise the screen opens
    // its own way to RBPATH: a query on the data module's connection and a data source over it,
    // both kept as members because the menu holds on to them.
    if (frmMenu) {
        PopupMenuPrincipal->SetDataSource(&frmMenu->SrcConfiguracao);
    } else {
        configuracao_ = std::make_unique<TQuery>();
        configuracao_->SetConnection(dm_->Conexao());
        configuracao_->SQL.Add(QStringLiteral("SELECT RBPATH FROM TT_CFG"));
        fonteConfiguracao_ = std::make_unique<TDataSource>(configuracao_.get());
        PopupMenuPrincipal->SetDataSource(fonteConfiguracao_.get());
    }
    bt_Salva->setMenu(PopupMenuPrincipal);
    // A click on the button itself saves with the current choice; only the arrow beside it opens
    // the menu.
    bt_Salva->setPopupMode(QToolButton::MenuButtonPopup);
    connect(MenuItemSalva, &QAction::triggered, this, [this] { MenuItemSalvaClick(); });
    connect(MenuItemSalvaImprimePadrao, &QAction::triggered, this,
            [this] { MenuItemSalvaImprimePadraoClick(QString()); });
    // Receives the listed report templates and passes the chosen one on. The fixed "Padrão" entry
    // above passes an empty model through the same method.
    PopupMenuPrincipal->OnRBEventItem = [this](TRBMenuItem*) {
        MenuItemSalvaImprimePadraoClick(PopupMenuPrincipal->ModeloEscolhido());
    };
    liga(tbConferir, [this] { regras_->tbConferirClick(); });
    // Starting state only; Mostra sets both again from the rules.
    bt_imprime->setEnabled(false);
    tbConferir->setEnabled(false);
    ed_EntradaDado->setFocus();
}

// The order and any value not named here share the default, so the result is never null once
// MontaTela has run.
TwwDBGrid* TfrmSeparacaoMer::Grade(TDocumentoSeparacao Documento) const {
    switch (Documento) {
    case TDocumentoSeparacao::Nota:
        return gd_ItemVolumeNota;
    case TDocumentoSeparacao::Reposicao:
        return gd_ItemVolumeRep;
    default:
        return gd_ItemVolumePed;
    }
}

// Saves the previous flag instead of simply clearing it, so that calls can nest. If an action
// reaches Executa again, the inner call puts back true and the outer one is still covered; only
// the outermost call returns the flag to false.
void TfrmSeparacaoMer::Executa(const std::function<void()>& Trabalho) {
    const bool antes = emAcao_;
    emAcao_ = true;
    Protegido(this, Trabalho);
    emAcao_ = antes;
}

// Lets other code switch between picking and checking under the same protection as a click, so
// that row moves caused by the switch do not come back as LinhaMudou.
void TfrmSeparacaoMer::DefineModo(bool Conferencia) {
    Executa([this, Conferencia] { regras_->DefineModo(Conferencia); });
}

// Qt sends a show event each time the window is shown again, but FormShow must run once. The flag
// is set before the call, so a further show event during FormShow does not start it again.
void TfrmSeparacaoMer::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    Executa([this] { regras_->FormShow(); });
}

// FormClose runs while the controls and data are still there. Nothing here refuses the event, so
// the decision is left to QWidget.
void TfrmSeparacaoMer::closeEvent(QCloseEvent* e) {
    Executa([this] { regras_->FormClose(); });
    QWidget::closeEvent(e);
}

// ---- keys ----

bool TfrmSeparacaoMer::Tecla(int Key, QWidget* Onde) {
    const TTelaSeparacao& t = regras_->Tela();
    const bool picking = !regras_->Conferencia;
    switch (Key) {
    case Qt::Key_F12:
        if (bt_Salva->isEnabled()) Executa([this] { regras_->btSalvaClick(); });
        return true;
    case Qt::Key_F3:
        if (bt_Recontagem->isEnabled()) Executa([this] { regras_->btRecontagemClick(); });
        return true;
    case Qt::Key_F4:
        if (bt_Cancela->isEnabled()) Executa([this] { regras_->btCancelaClick(); });
        return true;
    case Qt::Key_F5:
        // F5 belongs to checking and F10 to picking, matching the button that Mostra leaves
        // visible in each mode.
        if (!picking && tbConferir->isEnabled()) Executa([this] { regras_->tbConferirClick(); });
        return true;
    case Qt::Key_F10:
        if (picking) Executa([this] { regras_->btFiltrarClick(); });
        return true;
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9: {
        const TDocumentoSeparacao d = Key == Qt::Key_F7   ? TDocumentoSeparacao::Nota
                                      : Key == Qt::Key_F8 ? TDocumentoSeparacao::Pedido
                                                          : TDocumentoSeparacao::Reposicao;
        // The enabled state of the invoice button decides for all three document keys.
        if (t.NF.Habilitado) Executa([this, d] { regras_->TeclaDocumento(d); });
        return true;
    }
    case Qt::Key_F1:
        Executa([this] { MostraLegenda(); });
        return true;
    case Qt::Key_F11:
        Executa([this] { regras_->EntradaSenha(); });
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter confirms only from the scan field. Elsewhere it returns false and the focused
        // control handles it as usual.
        if (Onde != ed_EntradaDado) return false;
        Executa([this] { regras_->Enter(); });
        return true;
    default:
        return false;
    }
}

// Installed on the application, so it sees the events of every object and must return false for
// whatever is not its own; true would stop the event there.
bool TfrmSeparacaoMer::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return false;
    // Qt also delivers key presses to the window object, which is not a widget. The cast gives
    // null for it, so the same key is not handled twice.
    auto* w = qobject_cast<QWidget*>(watched);
    // only the keys typed in this screen, not in a dialog it opened
    if (!w || (w != this && !isAncestorOf(w)) || QApplication::activeModalWidget()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Alt is left to Qt for button mnemonics such as "O&K". Without this test Alt+F4 would count
    // as F4 and press bt_Cancela. Shift is not excluded, so Shift+F12 acts as F12.
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    if (Tecla(k->key(), w)) return true;
    // a character typed elsewhere goes to the scan field
    const QString texto = k->text();
    // isPrint keeps out control characters such as Tab or Backspace, whose text is not empty. With
    // the focus on a grid, "7" moves the focus to the scan field and is typed there.
    if (w != ed_EntradaDado && !texto.isEmpty() && texto.at(0).isPrint()) {
        ed_EntradaDado->setFocus();
        const QString letra = ed_EntradaDado->Senha ? texto : texto.toUpper();
        QKeyEvent copia(QEvent::KeyPress, k->key(), k->modifiers(), letra);
        // The copy passes through this same filter again, but now w is the scan field, so the
        // redirection is skipped and the key goes on to the field instead of looping.
        QApplication::sendEvent(ed_EntradaDado, &copia);
        return true;
    }
    return false;
}

// ---- labels and legend ----

void TfrmSeparacaoMer::bt_configuraClick() {
    TfrmCfgSeparacaoMer cfg(this);
    regras_->LeConfiguracaoEtiqueta();
    cfg.cb_Terminais->setChecked(regras_->ImprimeEtiqueta);
    cfg.cbFormato->SetValue(regras_->FormatoEtiqueta);
    // If the combo box could not take the stored format, it is shown with nothing selected rather
    // than with a different format. Index -1 is then stored as an empty format.
    if (cfg.cbFormato->Value() != regras_->FormatoEtiqueta) cfg.cbFormato->setCurrentIndex(-1);
    Dialogs().ShowModal(&cfg);
    // whatever way the dialog was closed, what it shows is kept
    regras_->GravaConfiguracaoEtiqueta(cfg.cb_Terminais->isChecked(), cfg.cbFormato->currentIndex() < 0
                                                                          ? QString()
                                                                          : cfg.cbFormato->Value());
}

// The legend window is created on first use and kept as a child of this screen. The mode is passed
// on each call because it may have changed since the last one.
void TfrmSeparacaoMer::MostraLegenda() {
    if (!legenda_) legenda_ = new TfrmSepLeg(this);
    legenda_->Mostra(regras_->Conferencia);
    Dialogs().ShowModal(legenda_);
}

// ---- the save's menu ----

void TfrmSeparacaoMer::MenuItemSalvaClick() {
    // Clicking a checkable entry toggles it, so choosing "Salva" when it is already marked would
    // clear the mark. Setting both marks keeps exactly one of them on.
    MenuItemSalva->setChecked(true);
    MenuItemSalvaImprime->setChecked(false);
    regras_->ImprimeAposSalvar = false;
    modeloRelatorio_.clear();
    if (bt_Salva->isEnabled()) Executa([this] { regras_->btSalvaClick(); });
}

void TfrmSeparacaoMer::MenuItemSalvaImprimePadraoClick(const QString& Modelo) {
    MenuItemSalva->setChecked(false);
    MenuItemSalvaImprime->setChecked(true);
    regras_->ImprimeAposSalvar = true;
    // Set before the save starts, because ImprimeRelatorio reads the model to find the report's
    // path.
    modeloRelatorio_ = Modelo;
    if (bt_Salva->isEnabled()) Executa([this] { regras_->btSalvaClick(); });
}

// ---- IVisaoSeparacao ----

QString TfrmSeparacaoMer::TextoEntrada() const {
    if (mascara_.IsEmpty()) return ed_EntradaDado->text();
    return mascara_.Text(ed_EntradaDado->displayText());
}

void TfrmSeparacaoMer::DefineTextoEntrada(const QString& Texto) {
    ed_EntradaDado->setText(Texto);
}

// The mask is kept as well as applied, since TextoEntrada needs it to read the value back; an
// empty mask makes that method return the plain text. The cursor goes to the start so that typing
// fills the mask from its first position.
void TfrmSeparacaoMer::DefineMascaraEntrada(const QString& Mascara) {
    mascara_ = TEditMask(Mascara);
    ed_EntradaDado->setInputMask(mascara_.QtInputMask());
    ed_EntradaDado->setCursorPosition(0);
}

// The flag and the echo mode change together: the flag stops the conversion to capitals, both in
// the field and in eventFilter, while the echo mode only hides the text.
void TfrmSeparacaoMer::DefineModoSenha(bool Senha) {
    ed_EntradaDado->Senha = Senha;
    ed_EntradaDado->setEchoMode(Senha ? QLineEdit::Password : QLineEdit::Normal);
}

void TfrmSeparacaoMer::FocaEntrada() {
    if (ed_EntradaDado->isEnabled()) ed_EntradaDado->setFocus();
}

// Brings the optional columns in line with the state. CONTEM goes in before QTDFAL because index 7
// counts on it being at 6. CONFERIDO follows them at 8, or takes 6, right after QTDITE, when the
// counting columns are hidden.
void TfrmSeparacaoMer::MostraColunas(TwwDBGrid* g) {
    const TTelaSeparacao& t = regras_->Tela();
    if (t.ColunasContagem) {
        IncluiColunaGrade(g, QStringLiteral("CONTEM"), QStringLiteral("CONTEM\t10\tContém\tT"), 6);
        IncluiColunaGrade(g, QStringLiteral("QTDFAL"), QStringLiteral("QTDFAL\t10\tEm Falta\tT"), 7);
    } else {
        RemoveColunaGrade(g, QStringLiteral("CONTEM"));
        RemoveColunaGrade(g, QStringLiteral("QTDFAL"));
    }
    if (t.ColunaConferido)
        IncluiColunaGrade(g, QStringLiteral("CONFERIDO"), QStringLiteral("CONFERIDO\t10\tConferido\tT"),
                          t.ColunasContagem ? 8 : 6);
    else
        RemoveColunaGrade(g, QStringLiteral("CONFERIDO"));
    g->UpdateHidden();
}

// Redraws the screen from the rules' current state and can be called at any time. A call made
// while another is running is dropped, not queued, so filling the controls cannot start a second
// redraw.
void TfrmSeparacaoMer::Mostra() {
    if (mostrando_ || !regras_) return;
    mostrando_ = true;
    const TTelaSeparacao& t = regras_->Tela();
    Aplica(bt_NF, t.NF);
    Aplica(bt_Pedido, t.Pedido);
    Aplica(bt_Reposicao, t.Reposicao);
    Aplica(bt_Recontagem, t.Recontagem);
    Aplica(bt_Cancela, t.Cancela);
    Aplica(bt_Salva, t.Salva);
    Aplica(btFiltrar, t.Filtrar);
    Aplica(tbConferir, t.Conferir);
    // Enabled by the label setting and not by the button's own state, of which only the pressed
    // part is used; that is why Aplica is not called for it.
    bt_imprime->setEnabled(regras_->ImprimeEtiqueta);
    bt_imprime->setChecked(t.Imprime.Abaixado);
    tbConferir->setVisible(t.Conferencia);
    tbFiltro->setVisible(!t.Conferencia);

    lb_LabelCabecalho->setText(t.Cabecalho.Rotulo);
    lb_DataCabecalho->setText(t.Cabecalho.Chave);
    // The root layout has a margin of 6, so a label at least Esquerda - 6 wide ends at Esquerda or
    // beyond. An Esquerda of 78 gives 72, the width set in MontaTela.
    lb_LabelCabecalho->setMinimumWidth(t.Cabecalho.Esquerda - 6);
    lb_NomeCliente->setText(t.Cabecalho.Cliente);

    const TPainelSeparacao& p = t.Painel;
    gb_Mensagem->setTitle(p.Titulo);
    // Starts from the screen's own palette each time, so an invalid colour brings back the normal
    // text and the colour of an earlier message does not linger.
    QPalette cores = palette();
    if (p.Cor.isValid()) cores.setColor(QPalette::WindowText, p.Cor);
    for (QLabel* l : {lb_DesProduto, lb_Especificacao}) {
        l->setPalette(cores);
        l->setText(l == lb_DesProduto ? p.Linha1 : p.Linha2);
    }
    lb_Divisao->setText(p.Divisao);
    lb_SubDivisao->setText(p.SubDivisao);
    lbLocalizacao->setText(p.Localizacao);
    lbSaldo->setText(p.Saldo);
    // The search also finds the fixed titles such as "Divisão:", which have no member of their
    // own. For a message only its two text lines stay visible.
    for (QLabel* l : gb_Mensagem->findChildren<QLabel*>())
        if (l != lb_DesProduto && l != lb_Especificacao) l->setVisible(p.LinhasProduto);
    if (p.Imagem.isEmpty())
        IMGPRO->clear();
    else
        IMGPRO->setPixmap(
            QPixmap(p.Imagem).scaled(IMGPRO->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    grbProduto->setVisible(p.Detalhes);
    lvDetalhes->clear();
    // The item belongs to the list it is created in, and the clear above deletes the one from the
    // previous product.
    if (p.Detalhes) new QTreeWidgetItem(lvDetalhes, {p.Produtor, p.Marca});

    TwwDBGrid* g = Grade(t.Grade);
    pnGrades->setCurrentWidget(g);
    nv_Navegador->setEnabled(t.GradesHabilitadas);
    for (TwwDBGrid* grade : {gd_ItemVolumePed, gd_ItemVolumeNota, gd_ItemVolumeRep})
        grade->setEnabled(t.GradesHabilitadas);
    // The columns are settled before the footers are written, as the loop below also addresses the
    // optional CONTEM and QTDFAL.
    MostraColunas(g);
    for (const char* campo : {"QTDITE", "CONTEM", "QTDFAL", "VLRSEP", "VLRTOT"}) {
        const auto it = t.Rodape.find(QLatin1String(campo));
        // A field without a total gets an empty footer, which wipes the figure left by the
        // previous document.
        g->SetColumnFooter(QLatin1String(campo), it == t.Rodape.end() ? QString() : it->second);
    }
    // The row colours come from the rules and can change without any change in the data set, so
    // the grid has to be told to repaint.
    g->viewport()->update();
    mostrando_ = false;
}

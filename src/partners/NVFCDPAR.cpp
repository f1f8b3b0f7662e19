// The partner form: its controls and pages, its creation, keys and closing.
#include "partners/NVFCDPAR.h"

#include "partners/NVUEventosControle.h"
#include "foundation/NVDDB.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "foundation/TravaContainer.h"
#include "foundation/NVFRVIEW.h"
#include "lookups/NVFLCSAV.h"
#include "partners/NVDValidaDocumento.h"
#include "partners/NVFCaraterizacao.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/TreeCombo.h"
#include "shell/NVFPRINC.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The width of each group of the credit-bureau page, centred across the page.
constexpr int LarguraGrupoSPC = 860;

// The parent owns the control. Its object name is a working key, since Pinta can colour a control
// found by name, so names should stay unique within the form. They are plain ASCII, which is why
// fromLatin1 is enough here while captions with accents need UTF-8.
template <class T> T* cria(QWidget* pai, const char* nome) {
    auto* w = new T(pai);
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Labels get object names as well, so a caption can be found in the same way as an editor.
QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto) {
    auto* l = cria<QLabel>(pai, nome);
    l->setText(texto);
    return l;
}

// Data-aware editors take part in the painting of their containers (property "Tag").
template <class T> T* editor(QWidget* pai, const char* nome, TDataSource* fonte, const char* campo) {
    // T may be any control offering SetDataSource and SetDataField. Controls made with cria alone
    // have no field behind them: their value reaches the data set only through handler code,
    // whatever their name suggests.
    auto* e = cria<T>(pai, nome);
    e->setProperty("Tag", 1);
    e->SetDataSource(fonte);
    e->SetDataField(QString::fromLatin1(campo));
    return e;
}

// Each item is the text shown, a tab and the code kept in the field: "Feminino<TAB>2" on CODSEX
// shows Feminino for a stored 2. The codes are data already saved in the table, so a text may be
// reworded but a code must keep its meaning. Show comes last, once the list is filled.
TDBComboBox* comboFixo(QWidget* pai, const char* nome, TDataSource* fonte, const char* campo,
                       const QStringList& itens) {
    auto* c = editor<TDBComboBox>(pai, nome, fonte, campo);
    c->SetItems(itens);
    c->Show();
    return c;
}

QCheckBox* caixa(QWidget* pai, const char* nome, const QString& texto) {
    auto* c = cria<QCheckBox>(pai, nome);
    c->setText(texto);
    return c;
}

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto) {
    auto* b = cria<QPushButton>(pai, nome);
    b->setText(texto);
    return b;
}

// A column is written as field, width, title and a T or F mark, separated by tabs:
// "NOMCID<TAB>14<TAB>Cidade<TAB>T" is the field NOMCID, 14 wide, titled Cidade. Assign only stores
// these texts; ApplySelected then puts them to use, so it must follow each change of the list.
TwwDBGrid* grade(QWidget* pai, const char* nome, TDataSource* fonte, const QStringList& colunas) {
    auto* g = cria<TwwDBGrid>(pai, nome);
    g->setProperty("Tag", 1);
    g->SetDataSource(fonte);
    g->Selected.Assign(colunas);
    g->ApplySelected();
    return g;
}

// A grid of label/editor pairs, row by row.
class TLinhas {
  public:
    // The grid layout installs itself on w, so w must not have a layout yet. The TLinhas object is
    // only a cursor used while building: it may go out of scope, and the layout stays with its
    // widget.
    explicit TLinhas(QWidget* w) : g_(new QGridLayout(w)) {}
    // Places a label and its editor, then moves the cursor past both. On the names panel (lblNome,
    // DBNOMCLI, 3) takes column 0 for the label and 1 to 3 for the editor, so the next pair starts
    // at column 4 and the one after it at 6. A null label leaves its column empty but still counts
    // it, which keeps the editors of different rows aligned.
    TLinhas& operator()(QWidget* rotulo, QWidget* editor, int largura = 1) {
        if (rotulo) g_->addWidget(rotulo, linha_, coluna_);
        g_->addWidget(editor, linha_, coluna_ + 1, 1, largura);
        coluna_ += 1 + largura;
        return *this;
    }
    // Returns the object itself, so a chain can go on with the first pair of the next row, as in
    // .Proxima()(label, editor).
    TLinhas& Proxima() {
        ++linha_;
        coluna_ = 0;
        return *this;
    }
    // For widgets placed at a row and column of their own. Adding through it does not move the
    // cursor, so such rows must be numbered beyond those the cursor will reach.
    QGridLayout* Layout() const { return g_; }

  private:
    QGridLayout* g_;
    int linha_ = 0, coluna_ = 0;
};

// A cell editor that does not show what is typed.
class TDelegateSenha : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only a line edit has an echo mode; if the base class makes another kind of editor for the
    // cell, the cast gives null and that editor is returned unchanged.
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                          const QModelIndex& indice) const override {
        QWidget* w = QStyledItemDelegate::createEditor(pai, opcao, indice);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setEchoMode(QLineEdit::Password);
        return w;
    }
};

// The page is created without a parent because addTab takes ownership of it. Tabs appear in the
// order of the calls, and the & in the title sets the shortcut letter.
QWidget* pagina(QTabWidget* fichario, const char* nome, const QString& titulo) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(nome));
    fichario->addTab(w, titulo);
    return w;
}

} // namespace

// Each null argument falls back to the global module of its kind. conexao_ may end up null when
// dmGeral is missing, but dm_ may not: the body uses it from the first panel on. The order is
// fixed by dependence: the pages and their controls first, then the wiring, the key fields and the
// toolbar, and last FormCreate, which hides, loads and locks what was built.
TfrmParceiro::TfrmParceiro(TdmParceiro* dm, TUniConnection* Conexao, TdmValidaDocumento* dmDocumento,
                           QWidget* parent)
    : TFormulario<QWidget>(parent), dm_(dm ? dm : dmParceiro),
      conexao_(Conexao ? Conexao : (dmGeral ? &dmGeral->Db : nullptr)),
      dmDocumento_(dmDocumento ? dmDocumento : dmValidaDocumento) {
    setObjectName(QStringLiteral("frmParceiro"));
    setWindowTitle(QStringLiteral("Cadastro de Parceiros"));
    resize(980, 640);
    auto* principal = new QVBoxLayout(this);

    pnlPai = cria<QWidget>(this, "pnlPai");
    auto* pai = new QVBoxLayout(pnlPai);
    pai->setContentsMargins(0, 0, 0, 0);
    principal->addWidget(pnlPai, 1);

    // names above the pages
    Panel10 = cria<QWidget>(pnlPai, "Panel10");
    {
        TDataSource* cli = &dm_->dsClientes;
        lblNome = rotulo(Panel10, "lblNome", QStringLiteral("Nome:"));
        DBNOMCLI = editor<TDBEdit>(Panel10, "DBNOMCLI", cli, "NOMCLI");
        lblSobrenome = rotulo(Panel10, "lblSobrenome", QStringLiteral("Sobrenome:"));
        DBULTNOM = editor<TDBEdit>(Panel10, "DBULTNOM", cli, "ULTNOM");
        lblNomTra = rotulo(Panel10, "lblNomTra", QStringLiteral("Nome de Tratamento:"));
        DBNOMTRA = editor<TDBEdit>(Panel10, "DBNOMTRA", cli, "NOMTRA");
        DesativadoCli = cria<QLabel>(Panel10, "DesativadoCli");
        lb_Desativa = cria<QLabel>(Panel10, "lb_Desativa");
        TLinhas l(Panel10);
        l(lblNome, DBNOMCLI, 3)(lblSobrenome, DBULTNOM)(DesativadoCli, lb_Desativa).Proxima();
        l(lblNomTra, DBNOMTRA);
    }
    pai->addWidget(Panel10);

    Fichario = cria<QTabWidget>(pnlPai, "Fichario");
    pai->addWidget(Fichario, 1);
    Ficha1 = pagina(Fichario, "Ficha1", QStringLiteral("&Identificação"));
    Ficha2 = pagina(Fichario, "Ficha2", QStringLiteral("E&ndereços"));
    Ficha3 = pagina(Fichario, "Ficha3", QStringLiteral("&Financeiro"));
    Ficha4 = pagina(Fichario, "Ficha4", QStringLiteral("S&PC"));
    Ficha6 = pagina(Fichario, "Ficha6", QStringLiteral("P&arentes"));
    tsVeiculoCliente = pagina(Fichario, "tsVeiculoCliente", QStringLiteral("&Veículos"));
    Ficha7 = pagina(Fichario, "Ficha7", QStringLiteral("&Observações"));
    TabContaCorrente = pagina(Fichario, "TabContaCorrente", QStringLiteral("&Conta Corrente"));
    Personalizado = pagina(Fichario, "Personalizado", QStringLiteral("Personali&zado"));
    TabBonus = pagina(Fichario, "TabBonus", QStringLiteral("&Bônus Concedidos"));
    tsDescontos = pagina(Fichario, "tsDescontos", QStringLiteral("Aco&rdos Comerciais"));
    CreditScore = pagina(Fichario, "CreditScore", QStringLiteral("C&redit Score"));
    TabMeuCod = pagina(Fichario, "TabMeuCod", QStringLiteral("&Meu Código"));
    // The Monta methods create the controls behind the members of the form, and those pointers
    // hold nothing usable before that. Code that touches a page control must therefore stay below
    // these four calls.
    MontaIdentificacao();
    MontaEnderecos();
    MontaFinanceiro();
    MontaOutrasPaginas();
    LigaFinanceiro();
    LigaContatos();
    LigaIdentificacao();
    LigaVeiculos();
    LigaFarmacia();
    // A tab widget reports a current page as soon as its first page is added, so the connection is
    // made only after all the pages exist. mudandoPagina_ lets code change the page without
    // running FicharioChange, as if the user had not moved.
    connect(Fichario, &QTabWidget::currentChanged, this, [this] {
        if (!mudandoPagina_) Protegido(this, [this] { FicharioChange(); });
    });

    // marks and notices, the key fields and the toolbar below the pages
    auto* rodape = new QHBoxLayout;
    principal->addLayout(rodape);
    lb_aviso = rotulo(this, "lb_aviso", QString());
    lb_aviso->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    lb_spc = rotulo(this, "lb_spc", QStringLiteral("Registrado no SPC"));
    lb_spc->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
    lb_spc->hide();
    rodape->addWidget(rotulo(this, "lblFilial", QStringLiteral("Filial:")));
    EditFilial = cria<TMapListCombo>(this, "EditFilial");
    EditFilial->setMinimumWidth(200);
    rodape->addWidget(EditFilial);
    rodape->addWidget(rotulo(this, "lblCodigo", QStringLiteral("Código:")));
    EditCodigo = cria<QLineEdit>(this, "EditCodigo");
    // At most 7 digits. An empty field passes the validator too, so code that reads it has to
    // expect an empty text.
    EditCodigo->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,7}")), EditCodigo));
    EditCodigo->setMaximumWidth(90);
    // The event filter turns the loss of focus into EditCodigoExit. That is how leaving the field,
    // by Tab, Enter or the mouse, acts on the typed code without a button.
    EditCodigo->installEventFilter(this);
    rodape->addWidget(EditCodigo);
    rodape->addWidget(lb_aviso);
    rodape->addWidget(lb_spc);
    rodape->addStretch(1);

    tbBotoes = cria<QWidget>(this, "tbBotoes");
    auto* barra = new QHBoxLayout(tbBotoes);
    barra->setContentsMargins(55, 0, 0, 0);
    btnBusca = botao(tbBotoes, "btnBusca", QStringLiteral("&Busca"));
    BtnDesfaz = botao(tbBotoes, "BtnDesfaz", QStringLiteral("&Desfaz"));
    btnProtege = botao(tbBotoes, "btnProtege", QStringLiteral("&Protege"));
    BtnNovo = botao(tbBotoes, "BtnNovo", QStringLiteral("&Novo"));
    btnDesativa = cria<QToolButton>(tbBotoes, "btnDesativa");
    btnDesativa->setText(QStringLiteral("D&esativa"));
    btnDesativa->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    pm_Desativa = new QMenu(btnDesativa);
    pm_Desativa->setObjectName(QStringLiteral("pm_Desativa"));
    btnHistorico = botao(tbBotoes, "btnHistorico", QStringLiteral("&Histórico"));
    OkBtn = botao(tbBotoes, "OkBtn", QStringLiteral("O&K"));
    PopupMenuPrincipal = new QMenu(OkBtn);
    PopupMenuPrincipal->setObjectName(QStringLiteral("PopupMenuPrincipal"));
    // Called once OkBtn and PopupMenuPrincipal exist, and before the buttons are laid out in the
    // bar.
    LigaImpressao();
    for (QWidget* b : std::initializer_list<QWidget*>{btnBusca, BtnDesfaz, btnProtege, BtnNovo, btnDesativa,
                                                      btnHistorico, OkBtn})
        barra->addWidget(b);
    barra->addStretch(1);
    principal->addWidget(tbBotoes);
    // an opened registry is never locked by its own button: it stays hidden
    btnProtege->hide();
    // browsing until a partner is open
    for (QWidget* b : std::initializer_list<QWidget*>{BtnDesfaz, OkBtn, btnHistorico, btnDesativa})
        b->setEnabled(false);

    // The toolbar buttons and the function keys of keyPressEvent lead to the same handlers, so a
    // change in what a button does also changes its key.
    connect(btnBusca, &QPushButton::clicked, this, [this] { Protegido(this, [this] { btnBuscaClick(); }); });
    connect(BtnDesfaz, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { BtnDesfazClick(); }); });
    connect(BtnNovo, &QPushButton::clicked, this, [this] { Protegido(this, [this] { BtnNovoClick(); }); });
    connect(btnDesativa, &QToolButton::clicked, this,
            [this] { Protegido(this, [this] { btnDesativaClick(); }); });
    connect(btnHistorico, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btnHistoricoClick(); }); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { Protegido(this, [this] { OKBtnClick(); }); });

    // The data module reports here whether the partner counts as a customer through its sales, and
    // the box follows. The blocker keeps the box silent while code sets it, so the change is not
    // taken for an action of the user. The callback captures this, so the destructor has to remove
    // it.
    dm_->AoVerificarVendas = [this](bool vendas) {
        const QSignalBlocker bloqueio(cBoxCliente);
        cBoxCliente->setChecked(vendas);
    };
    FormCreate();
}

// The data module is not owned by the form and can outlive it, so the callbacks that capture this
// are removed before the form goes. The panel is released last, by TravaContainer with true, while
// its controls still exist: Qt deletes the child widgets only after this body has run.
TfrmParceiro::~TfrmParceiro() {
    TAoSair::Desliga(this);
    if (dm_->AoVerificarVendas) dm_->AoVerificarVendas = nullptr;
    dm_->Enderecos.AfterScroll = nullptr;
    TravaContainer(pnlPai, true);
}

// Builds the identification page in two columns: personal or company data on the left, roles,
// picture and sales data on the right. The editors made through editor share dsClientes, so they
// all show and change the same current partner record.
void TfrmParceiro::MontaIdentificacao() {
    TDataSource* cli = &dm_->dsClientes;
    auto* area = new QScrollArea(Ficha1);
    area->setWidgetResizable(true);
    auto* fora = new QVBoxLayout(Ficha1);
    fora->addWidget(area);
    // Created without a parent because setWidget hands it to the scroll area. As the area is
    // resizable, the panel widens with the page and scrolls only when it does not fit.
    Pnlident = cria<QWidget>(nullptr, "Pnlident");
    area->setWidget(Pnlident);
    auto* colunas = new QHBoxLayout(Pnlident);
    auto* esquerda = new QWidget(Pnlident);
    colunas->addWidget(esquerda, 3);
    TLinhas l(esquerda);

    DBFLGTIP = editor<TDBComboBox>(esquerda, "DBFLGTIP", cli, "FLGTIP");
    DBDATOPE = editor<TDBDateEdit>(esquerda, "DBDATOPE", cli, "DATOPE");
    l(rotulo(esquerda, "lblFLGTIP", QStringLiteral("Tipo de Pessoa:")),
      DBFLGTIP)(rotulo(esquerda, "lblDATOPE", QStringLiteral("Cadastro:")), DBDATOPE)
        .Proxima();
    // Label, list and check box of the entity type are members because FormCreate hides all three
    // when the form starts.
    lb_TipoEntidade = rotulo(esquerda, "lb_TipoEntidade", QStringLiteral("Tipo de Entidade:"));
    cb_TipoEntidade = editor<TDBComboBox>(esquerda, "cb_TipoEntidade", cli, "DETTIP");
    ck_IMPISE = editor<TDBCheckBox>(esquerda, "ck_IMPISE", cli, "ENTISE");
    ck_IMPISE->setText(QStringLiteral("Ent. isenta de Imposto"));
    l(lb_TipoEntidade, cb_TipoEntidade)(nullptr, ck_IMPISE).Proxima();
    lblDATNAS = rotulo(esquerda, "lblDATNAS", QStringLiteral("Nascimento:"));
    DBDATNAS = editor<TDBDateEdit>(esquerda, "DBDATNAS", cli, "DATNAS");
    lblCODSEX = rotulo(esquerda, "lblCODSEX", QStringLiteral("Sexo:"));
    // 0 stands for not informed, so an unanswered question has a code of its own. The spouse's
    // list on the relatives page uses the same three numbers.
    DBCODSEX = comboFixo(
        esquerda, "DBCODSEX", cli, "CODSEX",
        {QStringLiteral("Não informado\t0"), QStringLiteral("Masculino\t1"), QStringLiteral("Feminino\t2")});
    l(lblDATNAS, DBDATNAS)(lblCODSEX, DBCODSEX).Proxima();
    lblESTCIV = rotulo(esquerda, "lblESTCIV", QStringLiteral("Estado Civil:"));
    DBESTCIV = comboFixo(esquerda, "DBESTCIV", cli, "ESTCIV",
                         {QStringLiteral("Indefinido\t0"), QStringLiteral("Solteiro(a)\t1"),
                          QStringLiteral("Casado(a)\t2"), QStringLiteral("Viúvo(a)\t3"),
                          QStringLiteral("Divorciado(a)\t4"), QStringLiteral("União Estável\t5"),
                          QStringLiteral("Separado(a)\t6")});
    l(lblESTCIV, DBESTCIV).Proxima();
    lb_PorteEmpresa = rotulo(esquerda, "lb_PorteEmpresa", QStringLiteral("Porte:"));
    // The codes are letters here, P, M and N for the size and L, S and R for the legal form,
    // unlike the numbers of the lists above.
    DBPOREMP = comboFixo(esquerda, "DBPOREMP", cli, "POREMP",
                         {QStringLiteral("Pequeno Porte (EPP)\tP"), QStringLiteral("Micro-empresa (ME)\tM"),
                          QStringLiteral("Normal\tN")});
    lb_TipoEmpresa = rotulo(esquerda, "lb_TipoEmpresa", QStringLiteral("Tipo:"));
    DBTIPEMP =
        comboFixo(esquerda, "DBTIPEMP", cli, "TIPEMP",
                  {QStringLiteral("Limitada (LTDA)\tL"), QStringLiteral("Sociedade Anônima (S. A.)\tS"),
                   QStringLiteral("Requerimento de Empresário\tR")});
    l(lb_PorteEmpresa, DBPOREMP)(lb_TipoEmpresa, DBTIPEMP).Proxima();
    // The kind of document and its number are two separate fields, TIPDOC and NUMDOC. The button
    // shares their row through a null label, which puts it in the editor column of the third pair.
    EditDoc = editor<TDBComboBox>(esquerda, "EditDoc", cli, "TIPDOC");
    DBNUMDOC = editor<TDBEdit>(esquerda, "DBNUMDOC", cli, "NUMDOC");
    bt_ConsultaDocumento = botao(esquerda, "bt_ConsultaDocumento", QStringLiteral("..."));
    l(rotulo(esquerda, "lblTIPDOC", QStringLiteral("Documento:")), EditDoc)(
        rotulo(esquerda, "lblNUMDOC", QStringLiteral("CPF/CNPJ:")), DBNUMDOC)(nullptr, bt_ConsultaDocumento)
        .Proxima();
    DBINSEST = editor<TDBEdit>(esquerda, "DBINSEST", cli, "INSEST");
    ck_CONTRIBUINTE = editor<TDBCheckBox>(esquerda, "ck_CONTRIBUINTE", cli, "CONTRIBUINTE");
    ck_CONTRIBUINTE->setText(QStringLiteral("Contribuinte de ICMS"));
    l(rotulo(esquerda, "lblINSEST", QStringLiteral("Inscr. Estadual:")), DBINSEST)(nullptr, ck_CONTRIBUINTE)
        .Proxima();
    LBID_ORG = rotulo(esquerda, "LBID_ORG", QStringLiteral("Órgão Emissor:"));
    DBID_ORG = editor<TDBEdit>(esquerda, "DBID_ORG", cli, "ID_ORG");
    LBID_EST = rotulo(esquerda, "LBID_EST", QStringLiteral("UF:"));
    DBID_EST = editor<TDBEdit>(esquerda, "DBID_EST", cli, "ID_EST");
    lbID_DAT = rotulo(esquerda, "lbID_DAT", QStringLiteral("Emissão:"));
    DBID_DAT = editor<TDBDateEdit>(esquerda, "DBID_DAT", cli, "ID_DAT");
    l(LBID_ORG, DBID_ORG)(LBID_EST, DBID_EST)(lbID_DAT, DBID_DAT).Proxima();
    DBCODCRC = editor<TDBEdit>(esquerda, "DBCODCRC", cli, "CODCRC");
    // Read the codes with the captions and not with the field name: T in ISENTO is shown as final
    // consumer and F as resale.
    cb_isento = comboFixo(esquerda, "cb_isento", cli, "ISENTO",
                          {QStringLiteral("Consumidor Final\tT"), QStringLiteral("Revenda\tF")});
    l(rotulo(esquerda, "lblCODCRC", QStringLiteral("CRC:")),
      DBCODCRC)(rotulo(esquerda, "lblISENTO", QStringLiteral("Tributação:")), cb_isento)
        .Proxima();
    DBCODPAI = editor<TDBComboBox>(esquerda, "DBCODPAI", cli, "CODPAI");
    l(rotulo(esquerda, "lblCODPAI", QStringLiteral("País:")), DBCODPAI).Proxima();
    grbVinculo = cria<QGroupBox>(esquerda, "grbVinculo");
    grbVinculo->setTitle(QStringLiteral("Vinculado a:"));
    {
        auto* h = new QHBoxLayout(grbVinculo);
        // The three controls of the link are not bound to fields; the name is read only because it
        // follows from the branch and the code.
        edFilVin = cria<TMapListCombo>(grbVinculo, "edFilVin");
        edCodVin = cria<QLineEdit>(grbVinculo, "edCodVin");
        edNomVin = cria<QLineEdit>(grbVinculo, "edNomVin");
        edNomVin->setReadOnly(true);
        btBuscaVin = botao(grbVinculo, "btBuscaVin", QStringLiteral("..."));
        btBuscaVin->setMaximumWidth(30);
        h->addWidget(edFilVin);
        h->addWidget(edCodVin);
        h->addWidget(btBuscaVin);
        h->addWidget(edNomVin, 1);
    }
    // The flowing rows above end at row 9, so the groups can use fixed rows from 20 on and a few
    // more fields still fit in between. The span of 6 columns covers three label and editor pairs.
    l.Layout()->addWidget(grbVinculo, 20, 0, 1, 6);
    grbCodAlternativoUnico = cria<QGroupBox>(esquerda, "grbCodAlternativoUnico");
    grbCodAlternativoUnico->setTitle(QStringLiteral("Código Alternativo Único"));
    edCodExt = editor<TDBEdit>(grbCodAlternativoUnico, "edCodExt", cli, "CODEXT");
    (new QHBoxLayout(grbCodAlternativoUnico))->addWidget(edCodExt);
    grbCategorias = cria<QGroupBox>(esquerda, "grbCategorias");
    grbCategorias->setTitle(QStringLiteral("Categorias"));
    {
        auto* h = new QHBoxLayout(grbCategorias);
        DBCATEGORIA1 = editor<TDBComboBox>(grbCategorias, "DBCATEGORIA1", cli, "CATEG1");
        DBCATEGORIA2 = editor<TDBComboBox>(grbCategorias, "DBCATEGORIA2", cli, "CATEG2");
        DBCATEGORIA3 = editor<TDBComboBox>(grbCategorias, "DBCATEGORIA3", cli, "CATEG3");
        for (QWidget* w : std::initializer_list<QWidget*>{DBCATEGORIA1, DBCATEGORIA2, DBCATEGORIA3})
            h->addWidget(w);
    }
    l.Layout()->addWidget(grbCodAlternativoUnico, 21, 0, 1, 2);
    l.Layout()->addWidget(grbCategorias, 21, 2, 1, 4);
    grbOutrasDatas = cria<QGroupBox>(esquerda, "grbOutrasDatas");
    grbOutrasDatas->setTitle(QStringLiteral("Outras Datas"));
    {
        TLinhas d(grbOutrasDatas);
        // The three captions start empty while their date fields are fixed, so the meaning of
        // DATA01 to DATA03 is shown by the text given to these labels.
        DBlblData1 = rotulo(grbOutrasDatas, "DBlblData1", QString());
        DBDATA01 = editor<TDBDateEdit>(grbOutrasDatas, "DBDATA01", cli, "DATA01");
        DBlblData2 = rotulo(grbOutrasDatas, "DBlblData2", QString());
        DBDATA02 = editor<TDBDateEdit>(grbOutrasDatas, "DBDATA02", cli, "DATA02");
        DBlblData3 = rotulo(grbOutrasDatas, "DBlblData3", QString());
        DBDATA03 = editor<TDBDateEdit>(grbOutrasDatas, "DBDATA03", cli, "DATA03");
        d(DBlblData1, DBDATA01)(DBlblData2, DBDATA02)(DBlblData3, DBDATA03);
    }
    l.Layout()->addWidget(grbOutrasDatas, 22, 0, 1, 6);
    gb_Prospect = cria<QGroupBox>(esquerda, "gb_Prospect");
    gb_Prospect->setTitle(QStringLiteral("Prospecção"));
    {
        TLinhas p(gb_Prospect);
        ch_FlgPP = editor<TDBCheckBox>(gb_Prospect, "ch_FlgPP", cli, "PP_FLG");
        ch_FlgPP->setText(QStringLiteral("Em Prospecção"));
        dt_DePP = editor<TDBDateEdit>(gb_Prospect, "dt_DePP", cli, "PP_INI");
        dt_AtePP = editor<TDBDateEdit>(gb_Prospect, "dt_AtePP", cli, "PP_FIM");
        // Unlike the flag and the two dates beside it, this combo has no field of its own, so a
        // change here does not reach the partner record by itself.
        cb_UsuPP = cria<TMapListCombo>(gb_Prospect, "cb_UsuPP");
        p(nullptr, ch_FlgPP)(rotulo(gb_Prospect, "lblDePP", QStringLiteral("De:")),
                             dt_DePP)(rotulo(gb_Prospect, "lblAtePP", QStringLiteral("Até:")), dt_AtePP)(
            rotulo(gb_Prospect, "lblUsuPP", QStringLiteral("Responsável:")), cb_UsuPP);
    }
    l.Layout()->addWidget(gb_Prospect, 23, 0, 1, 6);

    // roles, picture and sales data on the right
    auto* direita = new QWidget(Pnlident);
    colunas->addWidget(direita, 2);
    auto* v = new QVBoxLayout(direita);
    GroupBox1 = cria<QGroupBox>(direita, "GroupBox1");
    GroupBox1->setTitle(QStringLiteral("Tipo de Parceiro"));
    {
        auto* g = new QGridLayout(GroupBox1);
        // The role boxes are plain check boxes, not data-aware ones. Their state has to be set
        // from the partner and read back by code, while the four bound boxes further down follow
        // the record directly.
        cBoxCliente = caixa(GroupBox1, "cBoxCliente", QStringLiteral("Cliente"));
        cBoxFornecedor = caixa(GroupBox1, "cBoxFornecedor", QStringLiteral("Fornecedor"));
        cBoxProdutor = caixa(GroupBox1, "cBoxProdutor", QStringLiteral("Produtor"));
        cBoxTransportador = caixa(GroupBox1, "cBoxTransportador", QStringLiteral("Transportador"));
        cBoxIndicador = caixa(GroupBox1, "cBoxIndicador", QStringLiteral("Indicador de Vendas"));
        cBoxRepresentante = caixa(GroupBox1, "cBoxRepresentante", QStringLiteral("Representante"));
        cBoxInterno = caixa(GroupBox1, "cBoxInterno", QStringLiteral("Técnico Próprio"));
        cBoxExterno = caixa(GroupBox1, "cBoxExterno", QStringLiteral("Técnico Terceirizado"));
        cBoxMotorista = caixa(GroupBox1, "cBoxMotorista", QStringLiteral("Motorista"));
        cBoxClientesTransp = caixa(GroupBox1, "cBoxClientesTransp", QStringLiteral("Cliente Transportadora"));
        cBoxCartoes = caixa(GroupBox1, "cBoxCartoes", QStringLiteral("Administ. de Cartões"));
        cBoxUsuarios = caixa(GroupBox1, "cBoxUsuarios", QStringLiteral("Usuário"));
        // The order of this array is the order on screen. Two per row: index 5, Representante,
        // goes to row 2, column 1, and index 11 to row 5, column 1. The bound boxes start at row 6
        // for that reason, so a longer array needs a new loop limit and a shift of the rows below.
        QCheckBox* caixas[] = {cBoxCliente,   cBoxFornecedor,     cBoxProdutor, cBoxTransportador,
                               cBoxIndicador, cBoxRepresentante,  cBoxInterno,  cBoxExterno,
                               cBoxMotorista, cBoxClientesTransp, cBoxCartoes,  cBoxUsuarios};
        for (int i = 0; i < 12; ++i)
            g->addWidget(caixas[i], i / 2, i % 2);
        CB_ATUCUS = editor<TDBCheckBox>(GroupBox1, "CB_ATUCUS", cli, "ATUCUS");
        CB_ATUCUS->setText(QStringLiteral("Atualiza Custos"));
        DB_REGESP = editor<TDBCheckBox>(GroupBox1, "DB_REGESP", cli, "REGESP");
        DB_REGESP->setText(QStringLiteral("Regime Especial?"));
        ck_pedele = editor<TDBCheckBox>(GroupBox1, "ck_pedele", cli, "PEDELE");
        ck_pedele->setText(QStringLiteral("Pedido Eletrônico"));
        cb_usareferencia = editor<TDBCheckBox>(GroupBox1, "cb_usareferencia", cli, "USAREF");
        cb_usareferencia->setText(QStringLiteral("Usa referência do fornecedor?"));
        g->addWidget(CB_ATUCUS, 6, 0);
        g->addWidget(DB_REGESP, 6, 1);
        g->addWidget(ck_pedele, 7, 0);
        g->addWidget(cb_usareferencia, 7, 1);
        DBCOD_RNTC = editor<TDBEdit>(GroupBox1, "DBCOD_RNTC", cli, "COD_RNTC");
        g->addWidget(rotulo(GroupBox1, "lblCOD_RNTC", QStringLiteral("RNTC:")), 8, 0);
        g->addWidget(DBCOD_RNTC, 8, 1);
        // clicked is used and not toggled: it comes only from the user, so setting a box from
        // code, as AoVerificarVendas does, does not run these handlers.
        connect(cBoxCliente, &QCheckBox::clicked, this, [this] { cBoxClienteClick(); });
        connect(cBoxUsuarios, &QCheckBox::clicked, this, [this] { cBoxUsuariosClick(); });
        connect(cBoxFornecedor, &QCheckBox::clicked, this,
                [this] { Protegido(this, [this] { cBoxFornecedorClick(); }); });
        connect(cBoxTransportador, &QCheckBox::clicked, this,
                [this] { Protegido(this, [this] { cBoxTransportadorClick(); }); });
    }
    v->addWidget(GroupBox1);
    grbObsFornecedor = cria<QGroupBox>(direita, "grbObsFornecedor");
    grbObsFornecedor->setTitle(QStringLiteral("Observações de Fornecedor"));
    DBOBSFOR = editor<TDBMemo>(grbObsFornecedor, "DBOBSFOR", cli, "OBSFOR");
    DBOBSFOR->setMaximumHeight(60);
    (new QVBoxLayout(grbObsFornecedor))->addWidget(DBOBSFOR);
    v->addWidget(grbObsFornecedor);
    Panel19 = cria<QWidget>(direita, "Panel19");
    IMGCLI = cria<QLabel>(Panel19, "IMGCLI");
    // The box has a fixed size and the picture is stretched to fill it, so a picture that is not
    // square is shown distorted but the layout never moves with its size.
    IMGCLI->setFixedSize(120, 120);
    IMGCLI->setFrameShape(QFrame::Box);
    IMGCLI->setScaledContents(true);
    {
        TLinhas f(Panel19);
        cbRepas = comboFixo(
            Panel19, "cbRepas", cli, "REPASE",
            {QStringLiteral("Sem Repasse\t0"), QStringLiteral("Antes\t1"), QStringLiteral("Depois\t2")});
        dbCONBOL = editor<TDBEdit>(Panel19, "dbCONBOL", cli, "CONBOL");
        fcTreeCombo = cria<TfcTreeCombo>(Panel19, "fcTreeCombo");
        edPERFID = cria<QLineEdit>(Panel19, "edPERFID");
        edPERFID->setReadOnly(true);
        mmCaminhoImagens = cria<QLabel>(Panel19, "mmCaminhoImagens");
        mmCaminhoImagens->setWordWrap(true);
        connect(fcTreeCombo, &TfcTreeCombo::NodeSelected, this,
                [this] { Protegido(this, [this] { fcTreeComboChange(); }); });
        // A label has no signal for a double click, so eventFilter catches it and calls
        // IMGCLIDblClick.
        IMGCLI->installEventFilter(this);
        // The picture takes column 0 of rows 0 to 3 and the fields sit beside it in columns 1 and
        // 2. The path text goes under them in row 4, where wrapping may make it taller without
        // pushing the fields apart.
        f.Layout()->addWidget(IMGCLI, 0, 0, 4, 1);
        f.Layout()->addWidget(rotulo(Panel19, "lblRepas", QStringLiteral("Repasse:")), 0, 1);
        f.Layout()->addWidget(cbRepas, 0, 2);
        f.Layout()->addWidget(rotulo(Panel19, "lblCONBOL", QStringLiteral("Contato p/ boleto:")), 1, 1);
        f.Layout()->addWidget(dbCONBOL, 1, 2);
        f.Layout()->addWidget(rotulo(Panel19, "lblFidelizacao", QStringLiteral("Fidelização:")), 2, 1);
        f.Layout()->addWidget(fcTreeCombo, 2, 2);
        f.Layout()->addWidget(edPERFID, 3, 2);
        f.Layout()->addWidget(mmCaminhoImagens, 4, 1, 1, 2);
    }
    v->addWidget(Panel19);
    v->addStretch(1);
}

// Builds the address page: the list with the main and preferred addresses on the left, the tabs
// for the current address on the right. List and address editors share SrcEnderecos, so choosing a
// row is enough to fill the bound editors. The unbound controls are brought into line by
// gd_EnderecosRowChanged, hooked to the scroll of the data set at the end, when those controls
// exist.
void TfrmParceiro::MontaEnderecos() {
    TDataSource* end = &dm_->SrcEnderecos;
    auto* h = new QHBoxLayout(Ficha2);
    auto* esquerda = new QWidget(Ficha2);
    auto* v = new QVBoxLayout(esquerda);
    gd_Enderecos =
        grade(esquerda, "gd_Enderecos", end,
              {QStringLiteral("DESEND\t14\tDescrição\tT"), QStringLiteral("ENDERE\t24\tEndereço\tT"),
               QStringLiteral("NUMERO\t6\tNúmero\tT"), QStringLiteral("NOMCID\t14\tCidade\tT")});
    // The list only selects; an address is edited in the controls on the right.
    gd_Enderecos->SetReadOnly(true);
    v->addWidget(gd_Enderecos, 1);
    auto* barra = new QHBoxLayout;
    btIncluiEndereco = botao(esquerda, "btIncluiEndereco", QStringLiteral("Inclui"));
    btExcluiEndereco = botao(esquerda, "btExcluiEndereco", QStringLiteral("Exclui"));
    bt_desativaend = botao(esquerda, "bt_desativaend", QStringLiteral("Desativar"));
    barra->addWidget(btIncluiEndereco);
    barra->addWidget(btExcluiEndereco);
    barra->addWidget(bt_desativaend);
    v->addLayout(barra);
    connect(btIncluiEndereco, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btIncluiEnderecoClick(); }); });
    connect(btExcluiEndereco, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btExcluiEnderecoClick(); }); });
    connect(bt_desativaend, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { bt_desativaendClick(); }); });
    // Not bound to a field, despite its name. A mouse press on it first runs
    // DBENDPRIBeforeDropDown through eventFilter, and a choice by the user runs DBENDPRICloseUp.
    DBENDPRI = cria<TMapListCombo>(esquerda, "DBENDPRI");
    DBENDPRI->installEventFilter(this);
    connect(DBENDPRI, &QComboBox::activated, this,
            [this] { Protegido(this, [this] { DBENDPRICloseUp(); }); });
    v->addWidget(rotulo(esquerda, "lblENDPRI", QStringLiteral("Endereço Principal")));
    v->addWidget(DBENDPRI);
    v->addWidget(rotulo(esquerda, "lblEndPref", QStringLiteral("Preferenciais")));
    gdEndPref = grade(esquerda, "gdEndPref", &dm_->dsEndPref,
                      {QStringLiteral("FILPRE\t6\tFilial\tF"), QStringLiteral("DESEND\t20\tEndereço\tT")});
    v->addWidget(gdEndPref);
    tbEndPref = cria<QWidget>(esquerda, "tbEndPref");
    // Branch and address of a preferred row are chosen in these unbound combos; their two handlers
    // carry the choice on to the data.
    cbFilEndPref = cria<TMapListCombo>(tbEndPref, "cbFilEndPref");
    cbEndPref = cria<TMapListCombo>(tbEndPref, "cbEndPref");
    btIncluiEndPref = botao(tbEndPref, "btIncluiEndPref", QStringLiteral("Inclui"));
    btExcluiEndPref = botao(tbEndPref, "btExcluiEndPref", QStringLiteral("Exclui"));
    {
        auto* b = new QHBoxLayout(tbEndPref);
        b->addWidget(btIncluiEndPref);
        b->addWidget(btExcluiEndPref);
        b->addWidget(cbFilEndPref);
        b->addWidget(cbEndPref, 1);
    }
    v->addWidget(tbEndPref);
    connect(btIncluiEndPref, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btIncluiEndPrefClick(); }); });
    connect(btExcluiEndPref, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btExcluiEndPrefClick(); }); });
    connect(cbFilEndPref, &QComboBox::activated, this,
            [this] { Protegido(this, [this] { cbFilEndPrefCloseUp(); }); });
    connect(cbEndPref, &QComboBox::activated, this,
            [this] { Protegido(this, [this] { cbEndPrefCloseUp(); }); });
    // deactivated addresses in the colours of a disabled row
    gd_Enderecos->OnCalcCellColors = [](TwwDBGrid* g, TField*, int linha, QColor& texto, QColor& fundo,
                                        QFont&) {
        // The callback is asked about any visible row, so the value is read with ValueAt for that
        // row and not from the current record. A negative SIGNAT marks a deactivated address: -1
        // gives grey text on light grey, 0 or 1 black on white. Without a data set or a SIGNAT
        // field each row is painted as active.
        TDataSet* ds = g->DataSet();
        const TField* signat = ds ? ds->FindField(QStringLiteral("SIGNAT")) : nullptr;
        const bool desativado = signat && ds->ValueAt(linha, signat).toInt() < 0;
        fundo = desativado ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::white);
        texto = desativado ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black);
    };
    h->addWidget(esquerda, 2);

    FicharioEnd = cria<QTabWidget>(Ficha2, "FicharioEnd");
    h->addWidget(FicharioEnd, 3);
    // The three tab pages are created without a parent, since addTab adopts them.
    auto* direita = new QWidget;
    direita->setObjectName(QStringLiteral("tsEndereco"));
    FicharioEnd->addTab(direita, QStringLiteral("Endereço"));
    tsDisponibilidade = new QWidget;
    tsDisponibilidade->setObjectName(QStringLiteral("tsDisponibilidade"));
    FicharioEnd->addTab(tsDisponibilidade, QStringLiteral("Disponibilidade"));
    tsPersonalizadoEnd = new QWidget;
    tsPersonalizadoEnd->setObjectName(QStringLiteral("tsPersonalizadoEnd"));
    FicharioEnd->addTab(tsPersonalizadoEnd, QStringLiteral("Personalizado"));
    {
        auto* p = new QVBoxLayout(tsPersonalizadoEnd);
        RecViewEnd = cria<TwwRecordViewPanel>(tsPersonalizadoEnd, "RecViewEnd");
        RecViewEnd->SetDataSource(&dm_->dsEnderecoTP);
        RecViewEnd->SetReadOnly(false); // the installation's own fields are typed here
        // Works on the connection of the data module, the one the address queries are reached
        // through, and is owned by its page.
        frCaracterizacaoEndereco = new TfrmCaraterizacaoCadastro(dm_->Conexao(), tsPersonalizadoEnd);
        p->addWidget(RecViewEnd, 1);
        p->addWidget(frCaracterizacaoEndereco, 2);
    }
    // Connected once all three tabs are in place, so adding them does not count as a change of
    // page.
    connect(FicharioEnd, &QTabWidget::currentChanged, this,
            [this] { Protegido(this, [this] { FicharioEndChange(); }); });
    gdHoras = cria<QTableWidget>(tsDisponibilidade, "gdHoras");
    (new QVBoxLayout(tsDisponibilidade))->addWidget(gdHoras);
    // Nothing can be typed into the table of hours; a double click on a cell is the way to act on
    // it.
    gdHoras->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(gdHoras, &QTableWidget::cellDoubleClicked, this, [this] { gdHorasDblClick(); });
    TLinhas l(direita);
    // The address type is unbound: DBDESENDCloseUp takes the user's choice over, and the row
    // handler is the place that has to show the type of another address.
    DBDESEND = cria<TMapListCombo>(direita, "DBDESEND");
    l(rotulo(direita, "lblDESEND", QStringLiteral("Tipo:")), DBDESEND, 3).Proxima();
    // The postal code is held in two fields, the first 5 digits in CODCEP and the last 3 in
    // CODLOG: "01310-100" is 01310 and 100. CepSegueNoSufixo lets the user type or paste it as
    // one.
    DBCODCEPCLI = editor<TDBEdit>(direita, "DBCODCEPCLI", end, "CODCEP");
    DBCODLOGCli = editor<TDBEdit>(direita, "DBCODLOGCli", end, "CODLOG");
    // Shows the kind of street only; it is read only and tied to no field.
    ed_TIPLOG = cria<QLineEdit>(direita, "ed_TIPLOG");
    ed_TIPLOG->setReadOnly(true);
    btnBuscaCEPCli = botao(direita, "btnBuscaCEPCli", QStringLiteral("&CEP"));
    l(rotulo(direita, "lblCEP", QStringLiteral("CEP:")),
      DBCODCEPCLI)(nullptr, DBCODLOGCli)(nullptr, ed_TIPLOG)(nullptr, btnBuscaCEPCli)
        .Proxima();
    DBENDERECli = editor<TDBEdit>(direita, "DBENDERECli", end, "ENDERE");
    DBNUMEROCli = editor<TDBEdit>(direita, "DBNUMEROCli", end, "NUMERO");
    l(rotulo(direita, "lblEnderecoCli", QStringLiteral("Endereço:")), DBENDERECli,
      3)(rotulo(direita, "lblNumero", QStringLiteral("Nº:")), DBNUMEROCli)
        .Proxima();
    DBCOMPLECli = editor<TDBEdit>(direita, "DBCOMPLECli", end, "COMPLE");
    DBBAIRROCli = editor<TDBEdit>(direita, "DBBAIRROCli", end, "BAIRRO");
    l(rotulo(direita, "lblComple", QStringLiteral("Complemento:")),
      DBCOMPLECli)(rotulo(direita, "lblBairro", QStringLiteral("Bairro:")), DBBAIRROCli)
        .Proxima();
    // The state is bound to SIGEST, and so is DBSIGEST, hidden further down. Both show the same
    // value, and a change through either one reaches the same field.
    cbUF = editor<TDBComboBox>(direita, "cbUF", end, "SIGEST");
    edNOMCID = editor<TDBEdit>(direita, "edNOMCID", end, "NOMCID");
    DBCODIBG = editor<TDBComboBox>(direita, "DBCODIBG", end, "CODIBG");
    l(rotulo(direita, "lblUF", QStringLiteral("UF:")),
      cbUF)(rotulo(direita, "lb_cidade", QStringLiteral("Cidade:")), edNOMCID)(nullptr, DBCODIBG)
        .Proxima();
    DBCODPAI_END = editor<TDBComboBox>(direita, "DBCODPAI_END", end, "CODPAI");
    DBREGAR = cria<TMapListCombo>(direita, "DBREGAR");
    l(rotulo(direita, "lblPaisEnd", QStringLiteral("País:")),
      DBCODPAI_END)(rotulo(direita, "lblREGAR", QStringLiteral("A.R.C:")), DBREGAR)
        .Proxima();
    lblNUMDOCEnd = rotulo(direita, "lblNUMDOCEnd", QStringLiteral("CNPJ/MF:"));
    DBNUMDOCEND = editor<TDBEdit>(direita, "DBNUMDOCEND", end, "NUMDOC");
    lblINSESTEnd = rotulo(direita, "lblINSESTEnd", QStringLiteral("Inscr. Estadual:"));
    DBINSESTEND = editor<TDBEdit>(direita, "DBINSESTEND", end, "INSEST");
    l(lblNUMDOCEnd, DBNUMDOCEND)(lblINSESTEnd, DBINSESTEND).Proxima();
    lblINSMUNEnd = rotulo(direita, "lblINSMUNEnd", QStringLiteral("Inscr. Municipal:"));
    DBINSMUNEND = editor<TDBEdit>(direita, "DBINSMUNEND", end, "INSMUN");
    DBNUMFON = editor<TDBEdit>(direita, "DBNUMFON", end, "NUMFON");
    l(lblINSMUNEnd, DBINSMUNEND)(rotulo(direita, "lblNUMFON", QStringLiteral("Fone:")), DBNUMFON).Proxima();
    lblEMail = rotulo(direita, "lblEMail", QStringLiteral("E-mail:"));
    // E-mail and mobile phone stand among the address fields but are bound to dsSPC, not to the
    // address source. Moving to another address in the list therefore does not, through the
    // binding, change what they show.
    DBEMAIL = editor<TDBEdit>(direita, "DBEMAIL", &dm_->dsSPC, "E_MAIL");
    lblCelular = rotulo(direita, "lblCelular", QStringLiteral("Celular:"));
    DBDDDCEL = editor<TDBEdit>(direita, "DBDDDCEL", &dm_->dsSPC, "DDDCEL");
    DBNUMCEL = editor<TDBEdit>(direita, "DBNUMCEL", &dm_->dsSPC, "NUMCEL");
    l(lblEMail, DBEMAIL)(lblCelular, DBDDDCEL)(nullptr, DBNUMCEL).Proxima();
    DBREGIAO = editor<TDBComboBox>(direita, "DBREGIAO", end, "REGIAO");
    l(rotulo(direita, "lblREGIAO", QStringLiteral("Região:")), DBREGIAO).Proxima();
    DBSIGEST = editor<TDBComboBox>(direita, "DBSIGEST", end, "SIGEST");
    DBSIGEST->hide();
    // the state's and the restriction's names are read whole
    for (QComboBox* c : {static_cast<QComboBox*>(cbUF), static_cast<QComboBox*>(DBREGAR)})
        c->setSizeAdjustPolicy(QComboBox::AdjustToContents);

    // Held by a unique_ptr, so it is freed with the form. It needs the connection of the data
    // module to be there already.
    BuscaCep = std::make_unique<TNVBuscaCep>(QStringLiteral("NVBuscaCep"), dm_->Conexao());
    // For these four, leaving the field matters: eventFilter answers their loss of focus with the
    // lookup or exit handler of each. The first postal code box is also watched for typed and
    // pasted digits.
    for (QWidget* w : std::initializer_list<QWidget*>{DBCODCEPCLI, DBCODLOGCli, DBCOMPLECli, cbUF})
        w->installEventFilter(this);
    connect(btnBuscaCEPCli, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btnBuscaCEPCliClick(); }); });
    // activated comes from the user's choice alone. Moving through the addresses changes the state
    // by data binding and does not run cbUFChange, which would otherwise act on data that was only
    // being shown.
    connect(cbUF, &QComboBox::activated, this, [this] { Protegido(this, [this] { cbUFChange(); }); });
    // The filter reacts just before the list opens, by mouse or F4, so that DBCODIBGBeforeDropDown
    // can prepare the cities to be offered.
    DBCODIBG->installEventFilter(this);
    connect(DBCODIBG, &QComboBox::activated, this,
            [this] { Protegido(this, [this] { DBCODIBGCloseUp(); }); });
    connect(DBDESEND, &QComboBox::activated, this,
            [this] { Protegido(this, [this] { DBDESENDCloseUp(); }); });
    connect(DBREGAR, &QComboBox::activated, this, [this] { Protegido(this, [this] { DBREGARCloseUp(); }); });
    connect(DBCODPAI_END, &QComboBox::activated, this,
            [this] { Protegido(this, [this] { DBCODPAI_ENDCloseUp(); }); });
    // the controls follow the current address
    dm_->Enderecos.AfterScroll = [this](TDataSet*) { Protegido(this, [this] { gd_EnderecosRowChanged(); }); };
    // No widget uses row 20; as the only row with a stretch it takes the spare height and keeps
    // the fields together at the top.
    l.Layout()->setRowStretch(20, 1);
}

// Builds the finance page as two tabs, general data and bank accounts. MontaContasBancarias adds
// its tab to pg_fin, so it can run only after pg_fin exists, and after tsGeral is added so that
// the accounts come second.
void TfrmParceiro::MontaFinanceiro() {
    TDataSource* cli = &dm_->dsClientes;
    pg_fin = cria<QTabWidget>(Ficha3, "pg_fin");
    (new QVBoxLayout(Ficha3))->addWidget(pg_fin);
    tsGeral = new QWidget;
    tsGeral->setObjectName(QStringLiteral("tsGeral"));
    pg_fin->addTab(tsGeral, QStringLiteral("Geral"));
    PnlFinanceiro = cria<QWidget>(tsGeral, "PnlFinanceiro");
    // the finance fields keep their height: on a low display the page scrolls
    auto* rolagem = cria<QScrollArea>(tsGeral, "sbFinanceiro");
    // The scroll area becomes the owner of the panel, which was created under tsGeral only to have
    // a parent in the meantime.
    rolagem->setWidget(PnlFinanceiro);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    (new QVBoxLayout(tsGeral))->addWidget(rolagem);
    MontaContasBancarias();
    TLinhas l(PnlFinanceiro);
    // Plan, carrier and salesperson are unbound combos, so showing and storing their values is
    // left to handler code; the editors of the next rows work on the partner record directly.
    cmbPlanos = cria<TMapListCombo>(PnlFinanceiro, "cmbPlanos");
    cmbPortador = cria<TMapListCombo>(PnlFinanceiro, "cmbPortador");
    cmbVendedor = cria<TMapListCombo>(PnlFinanceiro, "cmbVendedor");
    l(rotulo(PnlFinanceiro, "lblPlanos", QStringLiteral("Plano:")),
      cmbPlanos)(rotulo(PnlFinanceiro, "lblPortador", QStringLiteral("Portador:")),
                 cmbPortador)(rotulo(PnlFinanceiro, "lblVendedor", QStringLiteral("Vendedor:")), cmbVendedor)
        .Proxima();
    // The credit limit is the same field, VALOR1, that DBLIMMAX shows on the credit score page. A
    // change in one place is a change of the other.
    DBVALOR1 = editor<TDBEdit>(PnlFinanceiro, "DBVALOR1", cli, "VALOR1");
    DBVALLIM = editor<TDBDateEdit>(PnlFinanceiro, "DBVALLIM", cli, "VALLIM");
    DBNAOSPC = editor<TDBCheckBox>(PnlFinanceiro, "DBNAOSPC", cli, "NAOSPC");
    DBNAOSPC->setText(QStringLiteral("Não sujeito à cobrança (SPC)"));
    l(rotulo(PnlFinanceiro, "lblVALOR1", QStringLiteral("Limite de Crédito:")),
      DBVALOR1)(rotulo(PnlFinanceiro, "lblVALLIM", QStringLiteral("Validade:")), DBVALLIM)(nullptr, DBNAOSPC)
        .Proxima();
    DBNAODIV = editor<TDBCheckBox>(PnlFinanceiro, "DBNAODIV", cli, "NAODIV");
    DBNAODIV->setText(QStringLiteral("Não sujeito à restrição"));
    ed_limiteche = editor<TDBEdit>(PnlFinanceiro, "ed_limiteche", cli, "LIMCHE");
    DBISECHE = editor<TDBCheckBox>(PnlFinanceiro, "DBISECHE", cli, "ISECHE");
    DBISECHE->setText(QStringLiteral("Isenta taxa na troca de cheque"));
    l(nullptr, DBNAODIV)(rotulo(PnlFinanceiro, "lblLIMCHE", QStringLiteral("Limite de Cheque:")),
                         ed_limiteche)(nullptr, DBISECHE)
        .Proxima();
    DBDESCON = editor<TDBEdit>(PnlFinanceiro, "DBDESCON", cli, "DESCON");
    cbTipoDesconto = editor<TDBComboBox>(PnlFinanceiro, "cbTipoDesconto", cli, "TIPDES");
    l(rotulo(PnlFinanceiro, "lblDESCON", QStringLiteral("% Desconto/Acréscimo:")),
      DBDESCON)(rotulo(PnlFinanceiro, "lblTIPDES", QStringLiteral("Tipo:")), cbTipoDesconto)
        .Proxima();
    DBSIMPLE = editor<TDBCheckBox>(PnlFinanceiro, "DBSIMPLE", cli, "SIMPLE");
    DBSIMPLE->setText(QStringLiteral("Optante pelo Simples"));
    DBREGMEI = editor<TDBCheckBox>(PnlFinanceiro, "DBREGMEI", cli, "REGMEI");
    DBREGMEI->setText(QStringLiteral("Optante pelo MEI"));
    cb_SeriePadrao = cria<TMapListCombo>(PnlFinanceiro, "cb_SeriePadrao");
    l(nullptr, DBSIMPLE)(nullptr, DBREGMEI)(
        rotulo(PnlFinanceiro, "lblSeriePadrao", QStringLiteral("Série Padrão:")), cb_SeriePadrao)
        .Proxima();
    auto* cnae = cria<QGroupBox>(PnlFinanceiro, "grbCNAE");
    cnae->setTitle(QStringLiteral("Código CNAE"));
    {
        auto* c = new QHBoxLayout(cnae);
        ed_codcnae = cria<QLineEdit>(cnae, "ed_codcnae");
        // Seven characters at most, with no check that they are digits. Leaving the field runs
        // ed_codcnaeExit, and the description beside it is read only because it follows from the
        // code.
        ed_codcnae->setMaxLength(7);
        ed_codcnae->setMaximumWidth(90);
        ed_codcnae->installEventFilter(this);
        ed_DescricaoCNAE = cria<QLineEdit>(cnae, "ed_DescricaoCNAE");
        ed_DescricaoCNAE->setReadOnly(true);
        bt_codcnae = botao(cnae, "bt_codcnae", QStringLiteral("..."));
        bt_codcnae->setMaximumWidth(30);
        c->addWidget(ed_codcnae);
        c->addWidget(ed_DescricaoCNAE, 1);
        c->addWidget(bt_codcnae);
        connect(bt_codcnae, &QPushButton::clicked, this,
                [this] { Protegido(this, [this] { bt_codcnaeClick(); }); });
    }
    // From here on the rows are numbered by hand: the flowing rows end at 4, and the fixed ones go
    // from 10 to 18. A new row written with l(...) must stay below 10, or it lands on top of
    // these.
    l.Layout()->addWidget(cnae, 10, 0, 1, 6);
    // Branch, code, search button and name form one reference to another partner. The same pattern
    // is used for the guarantor on row 12, and in both the name is for display only.
    edFilgui = cria<TMapListCombo>(PnlFinanceiro, "edFilgui");
    edCodGui = cria<QLineEdit>(PnlFinanceiro, "edCodgui");
    edNomGui = cria<QLineEdit>(PnlFinanceiro, "edNomGui");
    edNomGui->setReadOnly(true);
    l.Proxima();
    l.Layout()->addWidget(
        rotulo(PnlFinanceiro, "lblIndicador", QStringLiteral("Indicador padrão para vendas:")), 11, 0);
    l.Layout()->addWidget(edFilgui, 11, 1);
    l.Layout()->addWidget(edCodGui, 11, 2);
    btBuscaGui = botao(PnlFinanceiro, "btBuscaGui", QStringLiteral("..."));
    btBuscaGui->setMaximumWidth(30);
    l.Layout()->addWidget(btBuscaGui, 11, 3);
    l.Layout()->addWidget(edNomGui, 11, 4, 1, 2);
    cb_FilFia = cria<TMapListCombo>(PnlFinanceiro, "cb_FilFia");
    cd_CodFia = cria<QLineEdit>(PnlFinanceiro, "cd_CodFia");
    ed_fiador = cria<QLineEdit>(PnlFinanceiro, "ed_fiador");
    ed_fiador->setReadOnly(true);
    l.Layout()->addWidget(rotulo(PnlFinanceiro, "lblFiador", QStringLiteral("Fiador:")), 12, 0);
    l.Layout()->addWidget(cb_FilFia, 12, 1);
    l.Layout()->addWidget(cd_CodFia, 12, 2);
    btBuscaFia = botao(PnlFinanceiro, "btBuscaFia", QStringLiteral("..."));
    btBuscaFia->setMaximumWidth(30);
    l.Layout()->addWidget(btBuscaFia, 12, 3);
    l.Layout()->addWidget(ed_fiador, 12, 4, 1, 2);
    // A second control captioned Portador. This one is bound to PORPAD, whereas cmbPortador in the
    // first row has no field of its own, so the two must not be taken for each other.
    luPORTAD = editor<TDBComboBox>(PnlFinanceiro, "luPORTAD", cli, "PORPAD");
    DBCODCUS = editor<TDBComboBox>(PnlFinanceiro, "DBCODCUS", cli, "CODCUS");
    cbDepto = editor<TDBComboBox>(PnlFinanceiro, "cbDepto", cli, "DEPART");
    cb_FretePadrao = editor<TDBComboBox>(PnlFinanceiro, "cb_FretePadrao", cli, "CODFRE");
    cb_FreteEncomendas = editor<TDBComboBox>(PnlFinanceiro, "cb_FreteEncomendas", cli, "CODFRE_ENC");
    dbCLICCCPRE = editor<TDBComboBox>(PnlFinanceiro, "dbCLICCCPRE", cli, "CCCPRE");
    l.Layout()->addWidget(rotulo(PnlFinanceiro, "lblCODCUS", QStringLiteral("Centro de Custo:")), 13, 0);
    l.Layout()->addWidget(DBCODCUS, 13, 1);
    l.Layout()->addWidget(rotulo(PnlFinanceiro, "lblDepto", QStringLiteral("Departamento:")), 13, 2);
    l.Layout()->addWidget(cbDepto, 13, 3);
    l.Layout()->addWidget(rotulo(PnlFinanceiro, "lblPORTAD", QStringLiteral("Portador:")), 13, 4);
    l.Layout()->addWidget(luPORTAD, 13, 5);
    l.Layout()->addWidget(rotulo(PnlFinanceiro, "lblFrete", QStringLiteral("Frete Padrão:")), 14, 0);
    l.Layout()->addWidget(cb_FretePadrao, 14, 1);
    l.Layout()->addWidget(rotulo(PnlFinanceiro, "lblFreteEnc", QStringLiteral("Frete Encomendas:")), 14, 2);
    l.Layout()->addWidget(cb_FreteEncomendas, 14, 3);
    l.Layout()->addWidget(rotulo(PnlFinanceiro, "lblCCCPRE", QStringLiteral("C/C Preferencial:")), 14, 4);
    l.Layout()->addWidget(dbCLICCCPRE, 14, 5);
    // Builds the four class lists by number: i = 0 gives cbClasse1 on the field CLASS1 in column
    // 1, i = 3 gives cbClasse4 on CLASS4 in column 4. The byte arrays live until the end of each
    // turn, which is long enough because editor turns both names into strings of their own.
    for (int i = 0; i < 4; ++i) {
        const QByteArray nome = "cbClasse" + QByteArray::number(i + 1);
        const QByteArray campo = "CLASS" + QByteArray::number(i + 1);
        cbClasse[size_t(i)] = editor<TDBComboBox>(PnlFinanceiro, nome.constData(), cli, campo.constData());
        l.Layout()->addWidget(cbClasse[size_t(i)], 15, 1 + i);
    }
    l.Layout()->addWidget(rotulo(PnlFinanceiro, "lblClasses", QStringLiteral("Classes:")), 15, 0);
    // Name, phone and e-mail are columns for typing; the two dates carry the other mark, T, as do
    // the date columns in the grid of bank accounts.
    gd_RefCredito =
        grade(PnlFinanceiro, "gd_RefCredito", &dm_->ds_RFC,
              {QStringLiteral("NOMRFC\t30\tNome\tF"), QStringLiteral("DDDFON\t3\tDDD\tF"),
               QStringLiteral("NUMFON\t12\tFone\tF"), QStringLiteral("E_MAIL\t24\tE-mail\tF"),
               QStringLiteral("DATINC\t10\tInclusão\tT"), QStringLiteral("ATU_EM\t10\tAlteração\tT")});
    l.Layout()->addWidget(rotulo(PnlFinanceiro, "lblReferencias", QStringLiteral("Referências")), 16, 0);
    l.Layout()->addWidget(gd_RefCredito, 17, 0, 1, 6);
    tb_NovoRFC = botao(PnlFinanceiro, "tb_NovoRFC", QStringLiteral("Inclui"));
    tb_ExcluiRFC = botao(PnlFinanceiro, "tb_ExcluiRFC", QStringLiteral("Exclui"));
    l.Layout()->addWidget(tb_NovoRFC, 18, 0);
    l.Layout()->addWidget(tb_ExcluiRFC, 18, 1);
}

// The partner's bank accounts, each on one of its saved addresses.
void TfrmParceiro::MontaContasBancarias() {
    // The type list and the joint account box are bound to ds_cbp, the source of the grid, so they
    // always work on the row the grid stands on. The address combo is unbound: cb_endCloseUp has
    // to carry its choice into that row.
    tsContas = new QWidget;
    tsContas->setObjectName(QStringLiteral("tsContas"));
    pg_fin->addTab(tsContas, QStringLiteral("Contas Bancárias"));
    auto* v = new QVBoxLayout(tsContas);
    auto* barra = new QHBoxLayout;
    bt_incluir = botao(tsContas, "bt_incluir", QStringLiteral("Incluir"));
    bt_incluir->setToolTip(QStringLiteral("Incluir nova Conta Bancária"));
    bt_excluir = botao(tsContas, "bt_excluir", QStringLiteral("Excluir"));
    bt_excluir->setToolTip(QStringLiteral("Excluir Conta Bancária"));
    cb_end = cria<TMapListCombo>(tsContas, "cb_end");
    // Stores C, P or J in TIPCON, the same code that the grid shows in its Tipo column.
    cb_tipcon = comboFixo(
        tsContas, "cb_tipcon", &dm_->ds_cbp, "TIPCON",
        {QStringLiteral("Conta Corrente\tC"), QStringLiteral("Poupança\tP"), QStringLiteral("Judicial\tJ")});
    ck_conjun = editor<TDBCheckBox>(tsContas, "ck_conjun", &dm_->ds_cbp, "CONJUN");
    ck_conjun->setText(QStringLiteral("Conta Conjunta"));
    barra->addWidget(bt_incluir);
    barra->addWidget(bt_excluir);
    barra->addWidget(rotulo(tsContas, "lblcb_end", QStringLiteral("Endereço:")));
    barra->addWidget(cb_end, 1);
    barra->addWidget(rotulo(tsContas, "lblcb_tipcon", QStringLiteral("Tipo:")));
    barra->addWidget(cb_tipcon);
    barra->addWidget(ck_conjun);
    v->addLayout(barra);
    gd_cbp = grade(tsContas, "gd_cbp", &dm_->ds_cbp,
                   {QStringLiteral("DESEND\t24\tEndereço\tT"), QStringLiteral("CODBCO\t5\tBanco\tF"),
                    QStringLiteral("NUMAGE\t6\tAgência\tF"), QStringLiteral("DIGAGE\t2\tDV\tF"),
                    QStringLiteral("CTACRR\t12\tConta\tF"), QStringLiteral("DIGCRR\t2\tDV\tF"),
                    QStringLiteral("DIGA_C\t3\tDV Ag/Conta\tF"), QStringLiteral("DATINC\t10\tInclusão\tT"),
                    QStringLiteral("ATU_EM\t10\tAtualização\tT"), QStringLiteral("TIPCON\t4\tTipo\tT"),
                    QStringLiteral("CONJUN\t4\tConjunta\tT")});
    // required columns in the required colour, the dates read only
    gd_cbp->OnCalcCellColors = [](TwwDBGrid*, TField* f, int, QColor& texto, QColor& fundo, QFont&) {
        // The name is compared in upper case, so the case used by the data set does not matter.
        // DATINC and ATU_EM get the disabled colour, the address, bank, branch and account number
        // the required one. Other columns, such as the check digit DIGAGE, keep the background
        // that the grid passed in. The text is black in each case.
        const QString n = f->FieldName.toUpper();
        texto = Qt::black;
        if (n == QLatin1String("DATINC") || n == QLatin1String("ATU_EM"))
            fundo = CorDesabilitado;
        else if (n == QLatin1String("DESEND") || n == QLatin1String("CODBCO") ||
                 n == QLatin1String("NUMAGE") || n == QLatin1String("CTACRR"))
            fundo = CorObrigatorio;
    };
    v->addWidget(gd_cbp, 1);
    connect(bt_incluir, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { bt_incluirClick(); }); });
    connect(bt_excluir, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { bt_excluirClick(); }); });
    connect(cb_end, &QComboBox::activated, this, [this] { Protegido(this, [this] { cb_endCloseUp(); }); });
    // Connected after both tabs are added, so pg_finChange runs only for later changes of tab.
    connect(pg_fin, &QTabWidget::currentChanged, this,
            [this] { Protegido(this, [this] { pg_finChange(); }); });
}

// The credit-bureau page: a natural person's groups on its first sheet, a notice on the
// second (companies); every group centred across the page.
void TfrmParceiro::MontaSPC() {
    TDataSource* spc = &dm_->dsSPC;
    auto* v = new QVBoxLayout(Ficha4);
    v->setContentsMargins(0, 0, 0, 0);
    // A stacked widget shows one sheet at a time and has no tabs, so the user cannot switch it.
    // The order of the two addWidget calls fixes the indexes: 0 for the groups of a natural
    // person, 1 for the notice.
    pgSPC = cria<QStackedWidget>(Ficha4, "pgSPC");
    v->addWidget(pgSPC);
    auto* rolagem = cria<QScrollArea>(pgSPC, "sbSPC");
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    TelaSPC = cria<QWidget>(rolagem, "TelaSPC");
    rolagem->setWidget(TelaSPC);
    pgSPC->addWidget(rolagem);
    tsSPCJuridica = cria<QWidget>(pgSPC, "tsSPCJuridica");
    auto* aviso =
        rotulo(tsSPCJuridica, "lblSPCFisica", QStringLiteral("Somente utilizado para pessoa física"));
    aviso->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(tsSPCJuridica))->addWidget(aviso);
    pgSPC->addWidget(tsSPCJuridica);

    auto* grupos = new QVBoxLayout(TelaSPC);
    // Each group is added to the column as it is created, so the order of the blocks below is the
    // order on screen. The fixed width together with the centring gives all groups the same left
    // edge.
    const auto grupo = [&](const char* nome, const QString& titulo) {
        auto* g = cria<QGroupBox>(TelaSPC, nome);
        g->setTitle(titulo);
        g->setFixedWidth(LarguraGrupoSPC);
        grupos->addWidget(g, 0, Qt::AlignHCenter);
        return g;
    };
    // Names the editor after its field: "NACION" gives an editor called DBNACION. A width of 0
    // sets no limit. Since the name comes from the field alone, the same field name used elsewhere
    // in the form needs another object name there.
    const auto edita = [&](QWidget* pai, const char* campo, int largura = 0) {
        const QByteArray nome = QByteArray("DB") + campo;
        auto* e = editor<TDBEdit>(pai, nome.constData(), spc, campo);
        if (largura > 0) e->setMaximumWidth(largura);
        return e;
    };
    // Captions passed on as const char* cannot use QStringLiteral, which takes only a literal.
    // They hold accents in UTF-8, so reading them with fromLatin1 would show the wrong letters.
    const auto texto = [](const char* t) { return QString::fromUtf8(t); };
    // Stores the occupation code and shows its description: CODTAB is the key in the list of
    // occupations and DESOCU the text. The partner and the spouse use the same list, which
    // FormCreate opens.
    const auto ocupacao = [&](QWidget* pai, const char* nome, const char* campo) {
        auto* c = editor<TDBLookupComboBox>(pai, nome, spc, campo);
        c->SetListSource(&dm_->dsOcupacoes, QStringLiteral("CODTAB"), {QStringLiteral("DESOCU")});
        return c;
    };
    // years and months of a period, side by side
    const auto periodo = [&](QWidget* pai, const char* anos, const char* meses) {
        // Two fields make up one period, for example ANOTRA for the years and MESTRA for the
        // months. The editors belong to a small widget of their own, so the caller can place the
        // whole period as a single editor in the grid.
        auto* w = new QWidget(pai);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(edita(w, anos, 40));
        h->addWidget(new QLabel(QStringLiteral("anos"), w));
        h->addWidget(edita(w, meses, 40));
        h->addWidget(new QLabel(QStringLiteral("meses"), w));
        h->addStretch(1);
        return w;
    };

    {
        auto* g = grupo("grbSPCOrigem", QStringLiteral("Origem"));
        TLinhas l(g);
        l(rotulo(g, "lblNACION", QStringLiteral("Nacionalidade:")),
          edita(g, "NACION"))(rotulo(g, "lblCIDNAS", QStringLiteral("Naturalidade:")), edita(g, "CIDNAS"));
    }
    {
        auto* g = grupo("grbSPCEmprego", QStringLiteral("Emprego Atual"));
        TLinhas l(g);
        // The chain runs on through the rows: Proxima returns the same object, and the bracket
        // after it opens the next row. The company name spans 3 columns and so reaches as far as
        // the two pairs under it.
        l(rotulo(g, "lblFIRATU", QStringLiteral("Empresa:")), edita(g, "FIRATU"), 3)
            .Proxima()(rotulo(g, "lblENDERE", texto("Endereço:")), edita(g, "ENDERE"))(
                rotulo(g, "lblCOMPLE", QStringLiteral("Complemento:")), edita(g, "COMPLE"))
            .Proxima()(rotulo(g, "lblNUMTEL", QStringLiteral("Fone:")),
                       edita(g, "NUMCOD", 50))(nullptr, edita(g, "NUMTEL"))
            .Proxima()(rotulo(g, "lblCARPRO", QStringLiteral("Carteira Profissional:")),
                       edita(g, "CARPRO"))(rotulo(g, "lblSERCAR", texto("Série:")), edita(g, "SERCAR"))
            .Proxima()(rotulo(g, "lblSALBAS", texto("Salário:")), edita(g, "SALBAS"))(
                rotulo(g, "lblNOMSUP", QStringLiteral("Superior:")), edita(g, "NOMSUP"))
            .Proxima()(rotulo(g, "lblCODOCU", texto("Ocupação:")), ocupacao(g, "DBCODOCU", "CODOCU"))(
                rotulo(g, "lblATUMES", QStringLiteral("Tempo:")), periodo(g, "ANOTRA", "MESTRA"));
    }
    {
        auto* g = grupo("grbSPCempregoant", QStringLiteral("Emprego Anterior"));
        TLinhas l(g);
        l(rotulo(g, "lblFIRANT", QStringLiteral("Empresa:")), edita(g, "FIRANT"));
    }
    {
        auto* g = grupo("grbSPCResidencia", texto("Residência"));
        TLinhas l(g);
        // The list is built by comboFixo, and 5 is a code of its own for a residence that was not
        // informed.
        l(rotulo(g, "lblTIPRES", QStringLiteral("Tipo:")),
          comboFixo(g, "DBTIPRES", spc, "TIPRES",
                    {QStringLiteral("Alugada\t0"), QStringLiteral("Financiada\t1"), texto("Própria\t2"),
                     QStringLiteral("Mora com parentes\t3"), QStringLiteral("Mora no trabalho\t4"),
                     texto("Não Informada\t5")}))(rotulo(g, "lblALUFIN", texto("Aluguel/Prestação:")),
                                                  edita(g, "ALUFIN"))(
            rotulo(g, "lblMORMES", QStringLiteral("Tempo:")), periodo(g, "ANOMOR", "MESMOR"));
    }
    {
        auto* g = grupo("grbSPCCredito", texto("Crédito"));
        TLinhas l(g);
        // The check box counterpart of edita, with the same naming: "TEM_CC" gives DBTEM_CC. It
        // belongs to the credit group because it captures g.
        const auto marca = [&](const char* campo, const char* legenda) {
            const QByteArray nome = QByteArray("DB") + campo;
            auto* c = editor<TDBCheckBox>(g, nome.constData(), spc, campo);
            c->setText(texto(legenda));
            return c;
        };
        // TEM_TC needs a list and not a check box since it has three values: F for none, T for an
        // ordinary cheque book and E for a special one.
        l(rotulo(g, "lblTEM_TC", texto("Talão de cheques:")),
          comboFixo(g, "DBTEM_TC", spc, "TEM_TC",
                    {texto("Não tem\tF"), QStringLiteral("Comum\tT"), QStringLiteral("Especial\tE")}))(
            nullptr, marca("TEM_CC", "Cartão de crédito"))(nullptr, marca("CARLOJ", "Cartão de loja"))(
            nullptr, marca("TEMAUT", "Automóvel"))
            .Proxima()(rotulo(g, "lblNOMLO1", QStringLiteral("Loja 1:")), edita(g, "NOMLO1"),
                       3)(rotulo(g, "lblENDLO1", texto("Endereço:")), edita(g, "ENDLO1"), 3)
            .Proxima()(rotulo(g, "lblNOMLO2", QStringLiteral("Loja 2:")), edita(g, "NOMLO2"),
                       3)(rotulo(g, "lblENDLO2", texto("Endereço:")), edita(g, "ENDLO2"), 3);
    }
    {
        auto* g = grupo("grbSPCInfFinAdc", texto("Informações Financeiras Adicionais"));
        TLinhas l(g);
        // These three are kept in members so that code can reach them directly. The other editors
        // that edita makes on this page can be reached only through their object names.
        DBORIRED = edita(g, "ORIRED");
        DBVLRRED = edita(g, "VLRRED");
        DBNUMDEP = edita(g, "NUMDEP", 60);
        l(rotulo(g, "lblORIRED", QStringLiteral("Outra renda:")),
          DBORIRED)(rotulo(g, "lblVLRRED", QStringLiteral("Valor:")),
                    DBVLRRED)(rotulo(g, "lblNUMDEP", QStringLiteral("Dependentes:")), DBNUMDEP);
    }
    {
        auto* g = grupo("grbSPCConsultas", QStringLiteral("Consultas"));
        auto* h = new QHBoxLayout(g);
        // Pairs of field and caption, from which the loop makes one bound box each. A further
        // enquiry flag needs only a new pair, provided the field exists in dsSPC.
        const std::pair<const char*, const char*> caixas[] = {{"CONSPC", "Consultado no SPC"},
                                                              {"CON_LR", "Residência consultada"},
                                                              {"CON_LT", "Local de trabalho consultado"},
                                                              {"CON_TC", "Talão de cheques consultado"}};
        for (const auto& [campo, legenda] : caixas) {
            const QByteArray nome = QByteArray("DB") + campo;
            auto* c = editor<TDBCheckBox>(g, nome.constData(), spc, campo);
            c->setText(texto(legenda));
            h->addWidget(c);
        }
    }
    {
        // The group is a member so that the spouse's data can be handled as a whole. What is typed
        // here goes to dsSPC, while the spouse's name, document and birth date on the relatives
        // page belong to the partner record.
        grbSPCConjuge = grupo("grbSPCConjuge", texto("Cônjuge"));
        QGroupBox* g = grbSPCConjuge;
        TLinhas l(g);
        l(rotulo(g, "lblFIRCON", QStringLiteral("Empresa:")), edita(g, "FIRCON"), 3)
            .Proxima()(rotulo(g, "lblENDCO1", texto("Endereço:")), edita(g, "ENDCO1"))(
                rotulo(g, "lblENDCO2", QStringLiteral("Complemento:")), edita(g, "ENDCO2"))
            .Proxima()(rotulo(g, "lblTELCONSPC", QStringLiteral("Fone:")),
                       edita(g, "NUMCOC", 50))(nullptr, edita(g, "TELCON"))
            .Proxima()(rotulo(g, "lblCARPRC", QStringLiteral("Carteira Profissional:")),
                       edita(g, "CARPRC"))(rotulo(g, "lblSERCAC", texto("Série:")), edita(g, "SERCAC"))
            .Proxima()(rotulo(g, "lblRGCONJ", QStringLiteral("RG:")),
                       edita(g, "RGCONJ"))(rotulo(g, "lblSALBAC", texto("Salário:")), edita(g, "SALBAC"))
            .Proxima()(rotulo(g, "lblCONOCU", texto("Ocupação:")), ocupacao(g, "DBCONOCU", "CONOCU"))(
                rotulo(g, "lblANTMES", QStringLiteral("No emprego:")), periodo(g, "ANOANT", "MESANT"))
            .Proxima()(rotulo(g, "lblCASMES", QStringLiteral("Casados há:")), periodo(g, "ANOCAS", "MESCAS"));
    }
    // Takes the spare height below the last group, so the groups keep their natural size on a tall
    // window.
    grupos->addStretch(1);
}

// Builds the remaining pages one block after another. The blocks are independent, each with its
// own local layouts, but the controls they leave in members are used by the wiring that the
// constructor calls afterwards, so this has to finish first.
void TfrmParceiro::MontaOutrasPaginas() {
    MontaSPC();

    // spouse and relatives
    {
        TDataSource* cli = &dm_->dsClientes;
        auto* v = new QVBoxLayout(Ficha6);
        grbConjuge = cria<QGroupBox>(Ficha6, "grbConjuge");
        grbConjuge->setTitle(QStringLiteral("Cônjuge:"));
        v->addWidget(grbConjuge);
        auto* h = new QHBoxLayout(grbConjuge);
        gb_CodConjuge = cria<QGroupBox>(grbConjuge, "gb_CodConjuge");
        gb_CodConjuge->setTitle(QStringLiteral("Código"));
        // The spouse can be another registered partner, given by branch and code. Both controls
        // are unbound, and leaving the code runs cd_CodConExit through eventFilter. The panel
        // beside them holds the spouse's data kept in the partner's own record.
        cb_FilCon = cria<TMapListCombo>(gb_CodConjuge, "cb_FilCon");
        cd_CodCon = cria<QLineEdit>(gb_CodConjuge, "cd_CodCon");
        cd_CodCon->installEventFilter(this);
        auto* gc = new QVBoxLayout(gb_CodConjuge);
        gc->addWidget(cb_FilCon);
        gc->addWidget(cd_CodCon);
        h->addWidget(gb_CodConjuge);
        PnlConjuge = cria<QWidget>(grbConjuge, "PnlConjuge");
        h->addWidget(PnlConjuge, 1);
        TLinhas l(PnlConjuge);
        DBCONJUGCli = editor<TDBEdit>(PnlConjuge, "DBCONJUGCli", cli, "CONJUG");
        DBDOCCON = editor<TDBEdit>(PnlConjuge, "DBDOCCON", cli, "DOCCON");
        l(rotulo(PnlConjuge, "lblCONJUG", QStringLiteral("Nome:")), DBCONJUGCli,
          3)(rotulo(PnlConjuge, "lblDOCCON", QStringLiteral("CPF:")), DBDOCCON)
            .Proxima();
        DBNASCONCli = editor<TDBDateEdit>(PnlConjuge, "DBNASCONCli", cli, "NASCON");
        DBSexCon = comboFixo(
            PnlConjuge, "DBSexCon", cli, "SEXCON",
            {QStringLiteral("Indefinido\t0"), QStringLiteral("Masculino\t1"), QStringLiteral("Feminino\t2")});
        DBE_MCON = editor<TDBEdit>(PnlConjuge, "DBE_MCON", cli, "E_MCON");
        l(rotulo(PnlConjuge, "lblNASCON", QStringLiteral("Nascimento:")),
          DBNASCONCli)(rotulo(PnlConjuge, "lblSEXCON", QStringLiteral("Sexo:")),
                       DBSexCon)(rotulo(PnlConjuge, "lblE_MCON", QStringLiteral("E-mail:")), DBE_MCON)
            .Proxima();
        DBDDTCON = editor<TDBEdit>(PnlConjuge, "DBDDTCON", cli, "DDTCON");
        // The 2 in the object name is needed: on the credit-bureau page edita has already named
        // the editor of its own TELCON field DBTELCON. This one is bound to the TELCON of the
        // partner record.
        DBTELCON2 = editor<TDBEdit>(PnlConjuge, "DBTELCON2", cli, "TELCON");
        DBDDCCON = editor<TDBEdit>(PnlConjuge, "DBDDCCON", cli, "DDCCON");
        DBCELCON = editor<TDBEdit>(PnlConjuge, "DBCELCON", cli, "CELCON");
        l(rotulo(PnlConjuge, "lblTELCON", QStringLiteral("Fone:")), DBDDTCON)(nullptr, DBTELCON2)(
            rotulo(PnlConjuge, "lblCELCON", QStringLiteral("Celular:")), DBDDCCON)(nullptr, DBCELCON);
        gdParentes = grade(Ficha6, "gdParentes", &dm_->dsParentes,
                           {QStringLiteral("datnas\t10\tNascimento\tF"),
                            QStringLiteral("contat\t44\tContato\tF"), QStringLiteral("sexcon\t10\tSexo\tF"),
                            QStringLiteral("dddcon\t4\tDDD\tF"), QStringLiteral("telcon\t10\tFone\tF"),
                            QStringLiteral("e_mail\t40\te-Mail\tF"), QStringLiteral("grau\t30\tGrau\tF"),
                            QStringLiteral("CLASSIFICACAO\t19\tClassificação do Grau\tT")});
        grbParentes = cria<QGroupBox>(Ficha6, "grbParentes");
        grbParentes->setTitle(QStringLiteral("Parentes"));
        auto* vp = new QVBoxLayout(grbParentes);
        // The grid was created under the page, before its group box existed, and moves into the
        // box here.
        gdParentes->setParent(grbParentes);
        vp->addWidget(gdParentes, 1);
        v->addWidget(grbParentes, 1);
        auto* barra = new QHBoxLayout;
        btIncluiParentes = botao(Ficha6, "btIncluiParentes", QStringLiteral("Inclui"));
        btExcluiParentes = botao(Ficha6, "btExcluiParentes", QStringLiteral("Exclui"));
        lcgrau = cria<TMapListCombo>(Ficha6, "lcgrau");
        // Starts hidden and outside any layout, so it takes no room on the page. Its two entries
        // have no separate codes; only their position and text tell them apart.
        cbSexo = cria<QComboBox>(Ficha6, "cbSexo");
        cbSexo->addItems({QStringLiteral("Masculino"), QStringLiteral("Feminino")});
        cbSexo->hide();
        barra->addWidget(btIncluiParentes);
        barra->addWidget(btExcluiParentes);
        barra->addWidget(rotulo(Ficha6, "lblGrau", QStringLiteral("Grau:")));
        barra->addWidget(lcgrau);
        barra->addStretch(1);
        v->addLayout(barra);
    }

    // vehicles
    {
        auto* v = new QVBoxLayout(tsVeiculoCliente);
        tbgrade = cria<QWidget>(tsVeiculoCliente, "tbgrade");
        auto* barra = new QHBoxLayout(tbgrade);
        // The two vehicle buttons are not kept in members, so their object names are the only way
        // to find them again. The same holds for the buttons of the bonus and agreement pages.
        barra->addWidget(botao(tbgrade, "btIncluiVeiculo", QStringLiteral("Inclui")));
        barra->addWidget(botao(tbgrade, "btExcluiVeiculo", QStringLiteral("Exclui")));
        barra->addStretch(1);
        grVeiculo =
            grade(tsVeiculoCliente, "grVeiculo", &dm_->dsVeiculo,
                  {QStringLiteral("NACION\t8\tNacional\tF"), QStringLiteral("PLACAS\t9\tPlaca\tF"),
                   QStringLiteral("MODVEI\t16\tModelo\tF"), QStringLiteral("MARVEI\t16\tMarca\tF"),
                   QStringLiteral("ANOVEI\t5\tAno\tF"), QStringLiteral("TRAFEG\t8\tRastrear Tráfego\tF"),
                   QStringLiteral("VEIATI\t5\tAtivo\tF"), QStringLiteral("SIGEST\t4\tSigla UF\tF")});
        // These three combos are created hidden and put in no layout. Showing one therefore also
        // means giving it a place, since nothing positions it.
        cbTipo = cria<TMapListCombo>(tsVeiculoCliente, "cbTipo");
        cbCor = cria<TMapListCombo>(tsVeiculoCliente, "cbCor");
        dbVEICCCPRE = cria<TMapListCombo>(tsVeiculoCliente, "dbVEICCCPRE");
        for (QWidget* w : std::initializer_list<QWidget*>{cbTipo, cbCor, dbVEICCCPRE})
            w->hide();
        v->addWidget(tbgrade);
        v->addWidget(grVeiculo, 1);
    }

    // observations
    {
        auto* v = new QVBoxLayout(Ficha7);
        reOBSERV = editor<TDBMemo>(Ficha7, "reOBSERV", &dm_->dsClientes, "OBSERV");
        tbObs = cria<QWidget>(Ficha7, "tbObs");
        (new QHBoxLayout(tbObs))->addWidget(botao(tbObs, "btAdicionaObs", QStringLiteral("Adicionar Obs.")));
        tbObs->hide();
        v->addWidget(reOBSERV, 1);
        v->addWidget(tbObs);
    }

    // current account
    {
        PnlContaCorrente = cria<QWidget>(TabContaCorrente, "PnlContaCorrente");
        (new QVBoxLayout(TabContaCorrente))->addWidget(PnlContaCorrente);
        auto* v = new QVBoxLayout(PnlContaCorrente);
        // The limits of the partner's current account, one row per type. The combos in the bar
        // below belong to the row on which this grid stands; they have no field binding, so their
        // contents must be renewed when that row changes.
        gdlimccc =
            grade(PnlContaCorrente, "gdlimccc", &dm_->dslim,
                  {QStringLiteral("DESCCC\t20\tTipo\tF"), QStringLiteral("LIMCCC\t12\tLimite\tF"),
                   QStringLiteral("VSALDO\t12\tSaldo\tT"), QStringLiteral("APEPGT\t12\tPlano\tF"),
                   QStringLiteral("DESEND\t20\tEndereço\tF"), QStringLiteral("DESCOB\t20\tPortador\tF"),
                   QStringLiteral("CARENC\t6\tCarência\tF"), QStringLiteral("DIAFIX\t6\tDia Fixo\tF"),
                   QStringLiteral("DESCON\t8\t% Desc./Acrés.\tF"),
                   QStringLiteral("FATEND\t6\tFatura por Endereço\tF"),
                   QStringLiteral("OBSERV\t30\tObservação\tF")});
        grPortadorFil =
            grade(PnlContaCorrente, "grPortadorFil", &dm_->dslimxfil,
                  {QStringLiteral("CODFIL\t6\tFilial\tF"), QStringLiteral("CODCOB\t8\tPortador\tF")});
        gbDatas = cria<QGroupBox>(PnlContaCorrente, "gbDatas");
        gbDatas->setTitle(QStringLiteral("Datas de Vencimento de Faturamento"));
        gddatas = grade(gbDatas, "gddatas", &dm_->dsdxc,
                        {QStringLiteral("DESCCC\t20\tTipo\tF"), QStringLiteral("DIAMES\t6\tDia do Mês\tF"),
                         QStringLiteral("DIASEM\t10\tDia da Semana\tF"),
                         QStringLiteral("DIAFIX\t8\tVencimento dia fixo\tF")});
        (new QVBoxLayout(gbDatas))->addWidget(gddatas);
        gdfxc = grade(
            PnlContaCorrente, "gdfxc", &dm_->dsfxc,
            {QStringLiteral("DESCCC\t20\tTipo\tT"), QStringLiteral("ULTFAT\t12\tÚltimo Faturamento\tT")});
        // the current limit: its buttons, and its type, plan, billing address and carrier
        auto* barra = new QHBoxLayout;
        btIncluiLimite = botao(PnlContaCorrente, "btIncluiLimite", QStringLiteral("Inclui"));
        btExcluiLimite = botao(PnlContaCorrente, "btExcluiLimite", QStringLiteral("Exclui"));
        lcTipo = cria<TMapListCombo>(PnlContaCorrente, "lcTipo");
        lcplanopadrao = cria<TMapListCombo>(PnlContaCorrente, "lcplanopadrao");
        lcendereco = cria<TMapListCombo>(PnlContaCorrente, "lcendereco");
        lcPortador = cria<TMapListCombo>(PnlContaCorrente, "lcPortador");
        barra->addWidget(btIncluiLimite);
        barra->addWidget(btExcluiLimite);
        barra->addWidget(rotulo(PnlContaCorrente, "lblTipoLimite", QStringLiteral("Tipo:")));
        barra->addWidget(lcTipo, 1);
        barra->addWidget(rotulo(PnlContaCorrente, "lblPlanoLimite", QStringLiteral("Plano:")));
        barra->addWidget(lcplanopadrao, 1);
        barra->addWidget(rotulo(PnlContaCorrente, "lblEnderecoLimite", QStringLiteral("Endereço:")));
        barra->addWidget(lcendereco, 1);
        barra->addWidget(rotulo(PnlContaCorrente, "lblPortadorLimite", QStringLiteral("Portador:")));
        barra->addWidget(lcPortador, 1);
        DBGLOBAL =
            comboFixo(PnlContaCorrente, "DBGLOBAL", &dm_->dsClientes, "GLOBAL",
                      {QStringLiteral("Agrupado ao cliente de vínculo\tG"), QStringLiteral("Individual\tI")});
        auto* faturamento = new QHBoxLayout;
        faturamento->addWidget(
            rotulo(PnlContaCorrente, "lblGLOBAL", QStringLiteral("Forma de Faturamento:")));
        faturamento->addWidget(DBGLOBAL);
        faturamento->addStretch(1);
        // The order on screen comes from these calls and not from the order of creation: form of
        // billing, limits, their buttons and combos, and the three tables at the bottom.
        v->addLayout(faturamento);
        v->addWidget(gdlimccc, 2);
        v->addLayout(barra);
        // the carrier of each branch under the current limit
        auto* portadores = new QWidget(PnlContaCorrente);
        auto* vp = new QVBoxLayout(portadores);
        auto* barraPortador = new QHBoxLayout;
        tbPortadInclui = botao(portadores, "tbPortadInclui", QStringLiteral("Inclui"));
        tbExcluirPortad = botao(portadores, "tbExcluirPortad", QStringLiteral("Exclui"));
        DBLIMCODFIL = cria<TMapListCombo>(portadores, "DBLIMCODFIL");
        cbPortadorFil = cria<TMapListCombo>(portadores, "cbPortadorFil");
        barraPortador->addWidget(tbPortadInclui);
        barraPortador->addWidget(tbExcluirPortad);
        barraPortador->addWidget(DBLIMCODFIL, 1);
        barraPortador->addWidget(cbPortadorFil, 1);
        // The grid was created under PnlContaCorrente; adding it to this layout moves it to the
        // new widget, so it stays together with its buttons.
        vp->addWidget(grPortadorFil, 1);
        vp->addLayout(barraPortador);
        // the due-date rules with their buttons and type
        auto* barraDatas = new QHBoxLayout;
        btIncluiFat = botao(gbDatas, "btIncluiFat", QStringLiteral("Inclui"));
        btExcluiFat = botao(gbDatas, "btExcluiFat", QStringLiteral("Exclui"));
        lctipodatas = cria<TMapListCombo>(gbDatas, "lctipodatas");
        barraDatas->addWidget(btIncluiFat);
        barraDatas->addWidget(btExcluiFat);
        barraDatas->addWidget(lctipodatas, 1);
        // The group received a vertical layout right after its grid was made, so the cast
        // succeeds. With another kind of layout there it would give null and the call would crash,
        // so the two places must be changed together.
        qobject_cast<QVBoxLayout*>(gbDatas->layout())->addLayout(barraDatas);
        auto* h = new QHBoxLayout;
        h->addWidget(portadores);
        h->addWidget(gbDatas);
        h->addWidget(gdfxc);
        v->addLayout(h, 1);
    }

    // custom attributes
    pc_Personalizado = cria<QTabWidget>(Personalizado, "pc_Personalizado");
    (new QVBoxLayout(Personalizado))->addWidget(pc_Personalizado);
    tsFarmacia = pagina(pc_Personalizado, "tsFarmacia", QStringLiteral("&1 - Farmácia"));
    tsCampos = pagina(pc_Personalizado, "tsCampos", QStringLiteral("&2 - Campos"));
    tsCaracterizacao = pagina(pc_Personalizado, "tsCaracterizacao", QStringLiteral("&3 - Caracterização"));
    RecViewCliente = cria<TwwRecordViewPanel>(tsCampos, "RecViewCliente");
    RecViewCliente->SetDataSource(&dm_->dsClienteTP);
    // The fields of this panel are meant to be typed in, as in its counterpart on the address
    // page, so it is opened for writing.
    RecViewCliente->SetReadOnly(false);
    (new QVBoxLayout(tsCampos))->addWidget(RecViewCliente);
    // Shares the connection of the data module and is owned by the page it is placed on. The
    // address page has a separate instance for the current address.
    frCaracterizacaoCliente = new TfrmCaraterizacaoCadastro(dm_->Conexao(), tsCaracterizacao);
    (new QVBoxLayout(tsCaracterizacao))->addWidget(frCaracterizacaoCliente);

    // bonus
    {
        auto* v = new QVBoxLayout(TabBonus);
        tbBonus = cria<QWidget>(TabBonus, "tbBonus");
        auto* barra = new QHBoxLayout(tbBonus);
        barra->addWidget(botao(tbBonus, "tbIncluiBonus", QStringLiteral("Inclui")));
        barra->addWidget(botao(tbBonus, "tbExcluiBonus", QStringLiteral("Exclui")));
        barra->addStretch(1);
        gridBonus = grade(
            TabBonus, "gridBonus", &dm_->dsBonus,
            {QStringLiteral("FILVEN\t6\tFilial\tF"), QStringLiteral("CLASS1\t10\tClasse 1 \tF"),
             QStringLiteral("CLASS2\t10\tClasse 2 \tF"), QStringLiteral("CLASS3\t10\tClasse 3 \tF"),
             QStringLiteral("CLASS4\t10\tClasse 4 \tF"), QStringLiteral("QTDVEN\t12\tQuantidade\tF"),
             QStringLiteral("QTDBON\t10\tBônus\tF"), QStringLiteral("TIPPAR\t12\tTipo de Parceiro\tF")});
        cbFilialBonus = cria<TMapListCombo>(TabBonus, "cbFilialBonus");
        cbFilialBonus->hide();
        // One hidden list per class level, cbBonusClasse1 to cbBonusClasse4, matching the columns
        // CLASS1 to CLASS4 of the grid. The array index is one less than the number in the name.
        for (int i = 0; i < 4; ++i) {
            const QByteArray nome = "cbBonusClasse" + QByteArray::number(i + 1);
            cbBonusClasse[size_t(i)] = cria<TMapListCombo>(TabBonus, nome.constData());
            cbBonusClasse[size_t(i)]->hide();
        }
        v->addWidget(tbBonus);
        v->addWidget(gridBonus, 1);
    }

    // commercial agreements
    {
        auto* v = new QVBoxLayout(tsDescontos);
        tbDescontos = cria<QWidget>(tsDescontos, "tbDescontos");
        auto* barra = new QHBoxLayout(tbDescontos);
        // The bar first takes the buttons and a stretch. The reference and the plan, added to it
        // further down, therefore stand on the right.
        barra->addWidget(botao(tbDescontos, "btAddDes", QStringLiteral("Inclui")));
        barra->addWidget(botao(tbDescontos, "btDelDes", QStringLiteral("Exclui")));
        barra->addStretch(1);
        gdDesconto =
            grade(tsDescontos, "gdDesconto", &dm_->dsDesCon,
                  {QStringLiteral("FILVEN\t6\tFilial\tF"), QStringLiteral("REFPRO\t14\tReferência\tF"),
                   QStringLiteral("DESMAT\t24\tDescrição\tT"), QStringLiteral("TIPACO\t10\tTipo\tF"),
                   QStringLiteral("ACORDO\t10\tValor\tF"), QStringLiteral("VLRVEN\t12\tVenda Mínima\tF")});
        cbFilDescon = cria<TMapListCombo>(tsDescontos, "cbFilDescon");
        cbFilDescon->hide();
        // the product and the plan of the current agreement
        cdRefProDes = cria<QLineEdit>(tbDescontos, "cdRefProDes");
        cdRefProDes->installEventFilter(this);
        btRefProDes = botao(tbDescontos, "btRefProDes", QStringLiteral("..."));
        btRefProDes->setMaximumWidth(30);
        // Carries the payment plan of the current agreement. The grid has no column for it, so
        // this combo is where the plan is seen.
        cb_pgt = cria<TMapListCombo>(tbDescontos, "cb_pgt");
        barra->addWidget(rotulo(tbDescontos, "lblRefProDes", QStringLiteral("Referência:")));
        barra->addWidget(cdRefProDes);
        barra->addWidget(btRefProDes);
        barra->addWidget(rotulo(tbDescontos, "lblPlanoAcordo", QStringLiteral("Plano:")));
        barra->addWidget(cb_pgt, 1);
        for (int i = 0; i < 4; ++i) {
            // The number stands in the middle of the name here: i = 0 gives cbCla1Des and i = 3
            // gives cbCla4Des.
            const QByteArray nome = "cbCla" + QByteArray::number(i + 1) + "Des";
            cbClaDes[size_t(i)] = cria<TMapListCombo>(tsDescontos, nome.constData());
            cbClaDes[size_t(i)]->hide();
        }
        v->addWidget(tbDescontos);
        v->addWidget(gdDesconto, 1);
    }

    // credit score
    {
        auto* h = new QHBoxLayout(CreditScore);
        tvPontos = cria<QTreeWidget>(CreditScore, "tvPontos");
        tvPontos->setHeaderLabel(QStringLiteral("Pontuação do Cliente"));
        auto* direita = new QWidget(CreditScore);
        auto* v = new QVBoxLayout(direita);
        DBSugestoes = cria<QPlainTextEdit>(direita, "DBSugestoes");
        DBSugestoes->setReadOnly(true);
        DBEDICRE = editor<TDBCheckBox>(direita, "DBEDICRE", &dm_->dsClientes, "EDICRE");
        DBEDICRE->setText(QStringLiteral("Crédito definido manualmente"));
        // Both maximums are fields of the partner record: VALOR1, which the finance page edits as
        // the credit limit, and LIMPAR for the highest instalment.
        DBLIMMAX = editor<TDBEdit>(direita, "DBLIMMAX", &dm_->dsClientes, "VALOR1");
        DBPREMAX = editor<TDBEdit>(direita, "DBPREMAX", &dm_->dsClientes, "LIMPAR");
        v->addWidget(
            rotulo(direita, "lblSugestoes", QStringLiteral("Sugestões para melhorar o credit score")));
        v->addWidget(DBSugestoes, 1);
        v->addWidget(DBEDICRE);
        auto* t = new QGridLayout;
        t->addWidget(rotulo(direita, "lblMaximo", QStringLiteral("Máximo")), 0, 1);
        t->addWidget(rotulo(direita, "lblLimiteCredito", QStringLiteral("Limite de crédito")), 1, 0);
        t->addWidget(DBLIMMAX, 1, 1);
        t->addWidget(rotulo(direita, "lblPrestMaxima", QStringLiteral("Prest. Máxima")), 2, 0);
        t->addWidget(DBPREMAX, 2, 1);
        t->addWidget(rotulo(direita, "lblComprometido", QStringLiteral("Comprometido")), 0, 2);
        t->addWidget(rotulo(direita, "lblDisponivel", QStringLiteral("Disponível")), 0, 3);
        // Committed and available amounts are plain read-only boxes without a field, so code has
        // to fill them. In the small table row 1 is the credit limit and row 2 the instalment,
        // with the columns maximum, committed and available.
        DBLIMCOM = cria<QLineEdit>(direita, "DBLIMCOM");
        DBLIMDIS = cria<QLineEdit>(direita, "DBLIMDIS");
        DBPRECOM = cria<QLineEdit>(direita, "DBPRECOM");
        DBPREDIS = cria<QLineEdit>(direita, "DBPREDIS");
        for (QLineEdit* e : {DBLIMCOM, DBLIMDIS, DBPRECOM, DBPREDIS})
            e->setReadOnly(true);
        t->addWidget(DBLIMCOM, 1, 2);
        t->addWidget(DBLIMDIS, 1, 3);
        t->addWidget(DBPRECOM, 2, 2);
        t->addWidget(DBPREDIS, 2, 3);
        v->addLayout(t);
        h->addWidget(tvPontos, 1);
        h->addWidget(direita, 1);
    }

    // the partner's codes per branch
    {
        auto* v = new QVBoxLayout(TabMeuCod);
        // One row per branch with the code that this partner uses for the company there, and the
        // settings for exchanging files. The position of the columns counts here, because the
        // delegate below is set by number.
        gd_meucod = grade(
            TabMeuCod, "gd_meucod", &dm_->ds_clixfil,
            {QStringLiteral("CODFIL\t6\tFilial\tF"), QStringLiteral("MEUCOD\t16\tMeu Código\tF"),
             QStringLiteral("ENDFTP\t24\tEndereço FTP\tF"), QStringLiteral("USUFTP\t12\tUsuário FTP\tF"),
             QStringLiteral("SENFTP\t12\tSenha FTP\tF"), QStringLiteral("MASNOT\t16\tMáscara das Notas\tF"),
             QStringLiteral("MASPED\t20\tCaminho de Envio\tF"),
             QStringLiteral("MASRET\t16\tMáscara de Retorno\tF")});
        // the password is typed unseen
        gd_meucod->setItemDelegateForColumn(4, new TDelegateSenha(gd_meucod));
        cb_codfil = cria<TMapListCombo>(TabMeuCod, "cb_codfil");
        cb_codfil->hide();
        auto* barra = new QHBoxLayout;
        bt_inc = botao(TabMeuCod, "bt_inc", QStringLiteral("Inclui"));
        bt_del = botao(TabMeuCod, "bt_del", QStringLiteral("Exclui"));
        barra->addWidget(bt_inc);
        barra->addWidget(bt_del);
        barra->addStretch(1);
        v->addLayout(barra);
        v->addWidget(gd_meucod, 1);
        connect(bt_inc, &QPushButton::clicked, this, [this] { Protegido(this, [this] { bt_incClick(); }); });
        connect(bt_del, &QPushButton::clicked, this, [this] { Protegido(this, [this] { bt_delClick(); }); });
    }
}

// ---- creation ----

void TfrmParceiro::FormCreate() {
    // the registry is always opened as a screen of the main window: the lock button never shows
    btnProtege->hide();
    // The entity type does not apply to every partner, so its label, list and check box start out
    // of sight.
    lb_TipoEntidade->hide();
    cb_TipoEntidade->hide();
    ck_IMPISE->hide();
    // Deleted carriers, the edit flag and the address counter start clean, as for a form on which
    // no partner has been opened.
    PortadoresExcluidos.clear();
    ItensPortadorExcluidos.clear();
    FEmEdicao = false;
    UsuarioCarregado = false;
    UltimoNumeroEndereco = 0;
    CarregaComboFidelizacao();
    try {
        // The data module is not owned by the form, so these queries may still be open from an
        // earlier use; closing them first makes Open read the tables again. The list includes Cfg,
        // which must be open before the credit score setting is read below.
        for (TQuery* q : {&dm_->Tipo_Endereco, &dm_->Ocupacoes, &dm_->qrCOB, &dm_->qrdccc, &dm_->Planos,
                          &dm_->qrPlanoVenda, &dm_->Regiao, &dm_->Categ1, &dm_->Categ2, &dm_->Categ3,
                          &dm_->Portador, &dm_->TabParCli, &dm_->Vendedor, &dm_->Cfg, &dm_->qrAR,
                          &dm_->qr_pgt, &dm_->qr_Serie, &dm_->qr_IBG}) {
            q->Close();
            q->Open();
        }
    } catch (const std::exception& e) {
        // One message covers the whole list: the first query that fails ends the loop, and those
        // after it stay unopened.
        MensagemErroOriginal(QStringLiteral("Falha na abertura da tabela."), QString::fromUtf8(e.what()));
        // This method runs inside the constructor, where the window cannot yet be closed in a
        // useful way. The queued call closes it once control is back in the event loop. The return
        // skips the remaining steps, which count on open tables.
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return;
    }
    CarregaMunicipiosIBGE(QString());
    CarregaGrausContato();
    // With false the panel is locked, with true it is released, as in the destructor. travado_
    // records the state, so both have to change together.
    TravaContainer(pnlPai, false);
    travado_ = true;
    // Only the exact value T turns the credit score on. With an empty table or no such column Cfg
    // returns an empty text, so the page is hidden. The tab is hidden and not removed, which
    // leaves the indexes of the other pages as they are.
    UsaCreditScore = Cfg(QStringLiteral("CREDIT_SCORE")) == QLatin1String("T");
    Fichario->setTabVisible(Fichario->indexOf(CreditScore), UsaCreditScore);
    dm_->vtEnderecoPrincipal.Close();
    dm_->vtEnderecoPrincipal.Open();
}

// Qt sends a show event each time the window comes back, but FormShow is meant for the first time
// only. The flag is set before the call, so a show event that arrives while FormShow is still
// running does not start it again.
void TfrmParceiro::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    Protegido(this, [this] { FormShow(); });
}

// FormCloseQuery decides first, and if it refuses, the event is ignored and nothing has been
// touched yet. Past that point the form gives back what it changed outside itself: open queries,
// the branch-partner mode and a permission lent for this opening.
void TfrmParceiro::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    // the registry leaves the branch-partner mode and closes its data sets
    lb_spc->hide();
    // The list is longer than the one in FormCreate, since it also covers queries opened while
    // working with a partner, such as Clientes and Enderecos. A failure ends the loop with a
    // message, but the closing goes on.
    try {
        for (TQuery* q : {&dm_->Tipo_Endereco, &dm_->Ocupacoes,    &dm_->qrDin_Pontos, &dm_->qrDin_Funcoes,
                          &dm_->qrlim,         &dm_->qrdccc,       &dm_->qrdxc,        &dm_->qrfxc,
                          &dm_->Planos,        &dm_->qrPlanoVenda, &dm_->Regiao,       &dm_->Categ1,
                          &dm_->Categ2,        &dm_->Categ3,       &dm_->Portador,     &dm_->TabParCli,
                          &dm_->Vendedor,      &dm_->Usuario,      &dm_->Clientes,     &dm_->Municipios,
                          &dm_->Enderecos,     &dm_->Parentes,     &dm_->Cfg,          &dm_->Rel,
                          &dm_->qrAR,          &dm_->qrLEndPref,   &dm_->qrBonus,      &dm_->qrEndPref,
                          &dm_->qrDesCon,      &dm_->qr_clixfil,   &dm_->qr_pgt,       &dm_->qr_Serie,
                          &dm_->qr_IBG})
            q->Close();
    } catch (const std::exception& ex) {
        MensagemErroOriginal(QStringLiteral("Falha no fechamento da tabela."), QString::fromUtf8(ex.what()));
    }
    TravaParceiroFilial(false);
    // an operation password granted permission 222 for this opening only
    if (permissao222Original_ >= 0 && Sessao) {
        // Permissions count from 1 and the array from 0, so 222 is at index 221.
        // permissao222Original_ holds -1 when nothing was lent, else 0 or 1 for the earlier value:
        // a saved 0 puts false back. Returning to -1 keeps a second close from writing it again.
        Sessao->Permissoes[221] = permissao222Original_ == 1;
        permissao222Original_ = -1;
    }
    QWidget::closeEvent(e);
}

// Each key does what its button does and respects whether the button is enabled. A function key
// whose button is disabled still counts as handled, so it is not passed on to the parent.
void TfrmParceiro::keyPressEvent(QKeyEvent* e) {
    bool tratada = true;
    switch (e->key()) {
    case Qt::Key_F4:
        if (btnBusca->isEnabled()) Protegido(this, [this] { btnBuscaClick(); });
        break;
    case Qt::Key_F6:
        if (btnDesativa->isEnabled()) Protegido(this, [this] { btnDesativaClick(); });
        break;
    case Qt::Key_F10:
        if (BtnNovo->isEnabled()) Protegido(this, [this] { BtnNovoClick(); });
        break;
    case Qt::Key_F12:
        if (OkBtn->isEnabled()) Protegido(this, [this] { OKBtnClick(); });
        break;
    case Qt::Key_Escape:
        // Escape has two meanings: while BtnDesfaz is enabled there is something to undo and the
        // key undoes it; otherwise it closes the form. Leaving an open edit thus takes two
        // presses.
        if (!BtnDesfaz->isEnabled())
            close();
        else
            Protegido(this, [this] { BtnDesfazClick(); });
        break;
    default:
        // Enter moves to the next control, as Tab does (the code field then opens its partner)
        tratada = EnterProximoControle(this, e);
    }
    // The event is accepted when a key was used here; the rest goes to the base class, which
    // ignores it so that the parent window can have it.
    if (tratada)
        e->accept();
    else
        QWidget::keyPressEvent(e);
}

namespace {

// The postal code typed whole into its first box: a digit typed into the full box, at its end, goes
// on in the box of the last 3 digits, as a Tab would take the user there; a whole code pasted
// ("01310-100", "01310100") is split between the two boxes.
bool CepSegueNoSufixo(QLineEdit* Cep, QLineEdit* Sufixo, QKeyEvent* e) {
    constexpr int Prefixo = 5;
    // When the second box cannot take the focus or be edited, the key is left to the first box as
    // usual. isVisibleTo asks whether the box itself is hidden, apart from whether the window is
    // on screen.
    if (!Sufixo->isVisibleTo(Sufixo->window()) || !Sufixo->isEnabled() || Sufixo->isReadOnly()) return false;
    if (e->matches(QKeySequence::Paste)) {
        QString digitos = QGuiApplication::clipboard()->text();
        // Dots, hyphens and spaces are dropped before counting: "01310-100" leaves 8 digits and is
        // split into 01310 and 100. With any other count, such as 5, the function returns false
        // and the box pastes in its normal way.
        digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        if (digitos.size() != Prefixo + 3) return false;
        // Selecting all first makes insert replace the old content. The first box has to be
        // complete before the focus moves: leaving it runs PreencheMunicipio through eventFilter,
        // which must find the new code there.
        Cep->selectAll();
        Cep->insert(digitos.left(Prefixo));
        Sufixo->setFocus(Qt::TabFocusReason);
        Sufixo->selectAll();
        Sufixo->insert(digitos.mid(Prefixo));
        return true;
    }
    const QString t = e->text();
    // The typed digit moves on only from a full box with the cursor at the end. With 01310 and the
    // cursor after the last digit, typing 1 puts 1 in the second box. With the cursor in the
    // middle or some text selected, the user is correcting the first box, so the key stays there.
    if (t.size() != 1 || !t.at(0).isDigit() || Cep->hasSelectedText() || Cep->text().size() < Prefixo ||
        Cep->cursorPosition() < Cep->text().size())
        return false;
    Sufixo->setFocus(Qt::TabFocusReason);
    // Moving the focus runs the exit handler of the first box, which may send the focus elsewhere;
    // in that case the digit is not forced into the second box.
    if (!Sufixo->hasFocus()) return false;
    Sufixo->selectAll();
    Sufixo->insert(t);
    return true;
}

} // namespace

// One filter serves every control watched by the form. Only the digit passed on to the second
// postal code box is swallowed, as it would otherwise be typed twice. The other events go on to
// their control after the handler has run, so a field still loses its focus and a list still
// opens.
bool TfrmParceiro::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && o == DBCODCEPCLI &&
        CepSegueNoSufixo(DBCODCEPCLI, DBCODLOGCli, static_cast<QKeyEvent*>(e)))
        return true;
    // Qt also sends this event when the whole window loses activation or a popup opens, not just
    // when the user goes to another field. The exit handlers must therefore stand being called
    // again with an unchanged value.
    if (e->type() == QEvent::FocusOut) {
        if (o == EditCodigo) Protegido(this, [this] { EditCodigoExit(); });
        if (o == ed_codcnae) Protegido(this, [this] { ed_codcnaeExit(); });
        if (o == cd_CodCon) Protegido(this, [this] { cd_CodConExit(); });
        if (o == DBCODCEPCLI) Protegido(this, [this] { PreencheMunicipio(); });
        if (o == DBCODLOGCli) Protegido(this, [this] { DBCODLOGCliExit(); });
        if (o == DBCOMPLECli) Protegido(this, [this] { DBCOMPLECliExit(); });
        if (o == cbUF) Protegido(this, [this] { cbUFExit(); });
    }
    if (e->type() == QEvent::MouseButtonDblClick && o == IMGCLI)
        Protegido(this, [this] { IMGCLIDblClick(); });
    // The press arrives here before the combo handles it, so the list can be refreshed in time to
    // be shown.
    if (e->type() == QEvent::MouseButtonPress && o == DBENDPRI)
        Protegido(this, [this] { DBENDPRIBeforeDropDown(); });
    // The type is tested before the cast, since only a key event may be read as one. F4 opens the
    // list of a combo box in Qt, so it needs the same preparation as the mouse. This filter sees
    // F4 before keyPressEvent of the form does.
    if ((e->type() == QEvent::MouseButtonPress ||
         (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F4)) &&
        o == DBCODIBG)
        Protegido(this, [this] { DBCODIBGBeforeDropDown(); });
    return QWidget::eventFilter(o, e);
}

// ---- small helpers ----

bool TfrmParceiro::Permissao(int n) const {
    // Without a session nothing is permitted: the null test comes first, so the permission list is
    // not touched.
    return Sessao && TemPermissao(Sessao->Permissoes, n);
}

// Never fails: a closed or empty table and an unknown column all give an empty text, which a
// caller comparing with T reads as switched off. The value is trimmed, so padding from the
// database does not spoil such a comparison.
QString TfrmParceiro::Cfg(const QString& Coluna) const {
    const TQuery& cfg = dm_->Cfg;
    if (!cfg.Active() || cfg.IsEmpty()) return QString();
    const TField* f = cfg.FindField(Coluna);
    return f ? f->AsString().trimmed() : QString();
}

// Active alone is not enough, because an open query may have found no partner. Code that reads
// fields of the current partner should ask here first.
bool TfrmParceiro::ClientesAberto() const {
    return dm_->Clientes.Active() && !dm_->Clientes.IsEmpty();
}

// Any role other than required and window gets the disabled colour, so a new value of TCorPapel
// would be painted as disabled until it is added here. A null control is accepted and skipped.
void TfrmParceiro::Pinta(QWidget* w, TCorPapel Cor) {
    if (!w) return;
    PintaControle(w, Cor == TCorPapel::Obrigatorio ? CorObrigatorio
                     : Cor == TCorPapel::Janela    ? CorJanela
                                                   : CorDesabilitado);
}

// The search goes through all descendants by object name and is case-sensitive. A name that does
// not exist gives null, which the other overload ignores, so a misspelt name shows up only as a
// control that is not coloured.
void TfrmParceiro::Pinta(const QString& Nome, TCorPapel Cor) {
    Pinta(findChild<QWidget*>(Nome), Cor);
}

// Opens the form for a new partner from anywhere in the program. NEW stands in place of both
// branch and code, and it has to be set before the menu action runs so that the opened screen can
// find it. Without a main window only this selection is left behind.
void AbreNovoParceiro() {
    DefineParceiroSelecionado(QStringLiteral("NEW"), QStringLiteral("NEW"));
    // as the main menu opens it: beside an open order screen when the screens are used together
    if (frmMenu) frmMenu->acParceiroExecute();
}

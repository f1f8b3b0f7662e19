/*
 * Looks up the stock balance of one product up to a chosen date and shows it per branch, with
 * promotions, pending deliveries and balances by nature. The form owns the widgets and switches
 * between two states, search open or result on screen, while the rules object runs the search and
 * the data module's sources feed the grids and fields. A product is located first, which opens its
 * detail row; the search then fills the balances and locks the inputs until the user cancels.
 * Column layout and footers come from the rules, so they are applied again after each step that
 * may change them.
 */
#include "lookups/NVFSLEST.h"

#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVFckaut.h"
#include "foundation/NVSpliter.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "lookups/NVFConsultas.h"
#include "lookups/NVFLookup.h"
#include "lookups/NVFSALNA.h"
#include "lookups/NVUBuscasEstoque.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Holds the first window built while the pointer was empty. Further windows leave it alone, and
// only the registered one clears it in its destructor.
TfrmSalEst* frmSalEst = nullptr;

namespace {

// Returns a grid without a parent; it gets its owner when the caller adds it to the layout of a
// page.
TwwDBGrid* Grade(const char* nome, TDataSource* fonte) {
    auto* g = new TwwDBGrid;
    g->setObjectName(QLatin1String(nome));
    g->SetDataSource(fonte);
    g->SetReadOnly(true);
    return g;
}

} // namespace

// Only builds and wires the widgets. Parameters, column layout and a handed reference wait for
// FormShow, at the first show event.
TfrmSalEst::TfrmSalEst(TCustomConnection* Geral, TCustomConnection* Uni, QWidget* parent)
    : TFormulario<QWidget>(parent), dm_(Geral), regras_(dm_), uni_(Uni) {
    setObjectName(QStringLiteral("frmSalEst"));
    setWindowTitle(QStringLiteral("Saldo Estoque "));
    setMinimumSize(582, 326);
    resize(980, 560);
    if (!frmSalEst) frmSalEst = this;
    {
        std::vector<TDataSet*> ds = dm_.DataSets();
        for (TDataSet* d : ds)
            RegistraDataSets(this, {d});
    }

    // ---- left panel ----
    const TPainelConsulta painel = MontaPainelConsulta(this, "nvSplitter1", false);
    nvSplitter1 = painel.Divisor;
    pnlEsq = painel.Painel;
    // With the left panel fixed, a wider window gives its extra space to the results on the right.
    pnlEsq->setFixedWidth(257);
    QVBoxLayout* le = painel.Condicoes;
    grbGrade = new QGroupBox(QStringLiteral("Produto:"));
    grbGrade->setObjectName(QStringLiteral("grbGrade"));
    auto* lp = new QFormLayout(grbGrade);
    ComboDlgProduto = new QLineEdit;
    ComboDlgProduto->setObjectName(QStringLiteral("ComboDlgProduto"));
    ComboDlgProduto->setMaxLength(20);
    btProduto = new QToolButton;
    btProduto->setObjectName(QStringLiteral("btProduto"));
    btProduto->setText(QStringLiteral("..."));
    btProduto->setToolTip(QStringLiteral("Pesquisa de produtos. Via teclado use Ctrl+F4."));
    auto* linhaRef = new QHBoxLayout;
    linhaRef->addWidget(ComboDlgProduto);
    linhaRef->addWidget(btProduto);
    lp->addRow(QStringLiteral("Referência:"), linhaRef);
    DBDESMAT = CampoConsulta("DBDESMAT", &dm_.SrcDetalhe, "DESMAT");
    DBESPMAT = CampoConsulta("DBESPMAT", &dm_.SrcDetalhe, "ESPMAT");
    lp->addRow(QStringLiteral("Descrição:"), DBDESMAT);
    lp->addRow(QStringLiteral("Especificação:"), DBESPMAT);
    // DBNOMDIV and DBNOMSUB are captions that depend on the product, so they are plain labels
    // filled by MostraDetalhe instead of bound fields.
    DBNOMDIV = new QLabel;
    DBNOMDIV->setObjectName(QStringLiteral("DBNOMDIV"));
    DBITEDIV = CampoConsulta("DBITEDIV", &dm_.SrcDetalhe, "ITEDIV");
    DBNOMSUB = new QLabel;
    DBNOMSUB->setObjectName(QStringLiteral("DBNOMSUB"));
    DBITESUB = CampoConsulta("DBITESUB", &dm_.SrcDetalhe, "ITESUB");
    lp->addRow(DBNOMDIV);
    lp->addRow(DBITEDIV);
    lp->addRow(DBNOMSUB);
    lp->addRow(DBITESUB);
    ed_depto = CampoConsulta("ed_depto", &dm_.SrcDetalhe, "DESDEP");
    lp->addRow(QStringLiteral("Departamento"), ed_depto);
    // GrupoClasses hands its widgets back through these two arrays; the separate members point at
    // the same widgets, so FormShow can caption them later.
    std::array<QLabel*, 4> rotulos;
    std::array<TDBEdit*, 4> classes;
    gbClasses = GrupoClasses(&dm_.SrcDetalhe, "lb_class", "ed_class", rotulos, classes);
    lb_class1 = rotulos[0], lb_class2 = rotulos[1], lb_class3 = rotulos[2], lb_class4 = rotulos[3];
    ed_class1 = classes[0], ed_class2 = classes[1], ed_class3 = classes[2], ed_class4 = classes[3];
    lp->addRow(gbClasses);
    le->addWidget(grbGrade);

    grbProdutos = new QGroupBox(QStringLiteral("Consulta Saldo:"));
    grbProdutos->setObjectName(QStringLiteral("grbProdutos"));
    auto* ls = new QFormLayout(grbProdutos);
    edFinal = new TDataFiltro;
    edFinal->setObjectName(QStringLiteral("edFinal"));
    ls->addRow(QStringLiteral("Saldo até Dia:"), edFinal);
    le->addWidget(grbProdutos);
    le->addStretch();
    auto* botoes = new QHBoxLayout;
    sbDesfaz = BotaoConsulta("sbDesfaz", QStringLiteral("&Cancelar"),
                             QStringLiteral("Cancela a pesquisa. Via teclado use Esc."));
    btPesquisar = BotaoConsulta(
        "btPesquisar", QStringLiteral("&Pesquisar"),
        QStringLiteral(
            "Pesquisa saldo em estoque do produto conforme dados informados. Via teclado use F4."));
    // Setting the caption without the ampersand takes away the Alt+P mnemonic; F4 stays as the
    // keyboard route.
    btPesquisar->setText(QStringLiteral("Pesquisar"));
    botoes->addWidget(sbDesfaz);
    botoes->addWidget(btPesquisar);
    le->addLayout(botoes);

    // ---- right side ----
    sp_Promocoes = new QSplitter(Qt::Vertical);
    sp_Promocoes->setObjectName(QStringLiteral("sp_Promocoes"));
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    ts_Filial = new QWidget;
    ts_Filial->setObjectName(QStringLiteral("ts_Filial"));
    auto* lf = new QVBoxLayout(ts_Filial);
    auto* topo = new QHBoxLayout;
    RecalculaSaldo = BotaoConsulta("RecalculaSaldo", QStringLiteral("&Recalcula"),
                                   QStringLiteral("Recalcula saldo por filial do produto"));
    lbPrecoVarejo = new QLabel(QStringLiteral("Preço de Venda no Varejo:"));
    lb_PrecoVarejo = new QLabel;
    lb_PrecoVarejo->setObjectName(QStringLiteral("lb_PrecoVarejo"));
    QFont negrito = lb_PrecoVarejo->font();
    negrito.setBold(true);
    lb_PrecoVarejo->setFont(negrito);
    lb_PrecoVarejo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lb_PrecoVarejo->setMinimumWidth(90);
    topo->addWidget(RecalculaSaldo);
    topo->addStretch();
    topo->addWidget(lbPrecoVarejo);
    topo->addWidget(lb_PrecoVarejo);
    lf->addLayout(topo);
    // No columns are set here, unlike the other two grids: AplicaLayout takes them, and the footer
    // texts, from the rules.
    griditens = Grade("griditens", &dm_.SrcSaldo);
    griditens->SetTitleLines(4);
    griditens->SetOptions(griditens->Options() | dgShowFooter);
    lf->addWidget(griditens, 1);
    PageControl1->addTab(ts_Filial, QStringLiteral("Por Filial"));

    ts_Natureza = new QWidget;
    ts_Natureza->setObjectName(QStringLiteral("ts_Natureza"));
    auto* ln = new QVBoxLayout(ts_Natureza);
    freSaldoNatureza1 = new TfreSaldoNatureza(Geral);
    freSaldoNatureza1->setObjectName(QStringLiteral("freSaldoNatureza1"));
    ln->addWidget(freSaldoNatureza1);
    PageControl1->addTab(ts_Natureza, QStringLiteral("Pendente por Natureza"));

    ts_EntregasPendentes = new QWidget;
    ts_EntregasPendentes->setObjectName(QStringLiteral("ts_EntregasPendentes"));
    auto* lep = new QVBoxLayout(ts_EntregasPendentes);
    gd_EntregasPendentes = Grade("gd_EntregasPendentes", &dm_.ds_EntregasPendentes);
    gd_EntregasPendentes->SetTitleLines(2);
    // The parts of an entry are split by tabs: field, width, caption, a flag and the group
    // heading. CODFIL is thus 6 wide and titled "Filial" under "Pedido", while FILFOR has the same
    // caption under "Fornecedor". The two title lines leave room for group and caption.
    gd_EntregasPendentes->Selected.Assign(QStringList{
        QStringLiteral("CODFIL\t6\tFilial\tT\tPedido"), QStringLiteral("NUMPED\t10\tNúmero\tT\tPedido"),
        QStringLiteral("DATPED\t10\tData\tT\tPedido"), QStringLiteral("DATENT\t10\tData Prevista\tT\tPedido"),
        QStringLiteral("QTDITE\t10\tQuantidade\tT\tPedido"),
        QStringLiteral("SITUACAO\t10\tSituacao\tT\tPedido"),
        QStringLiteral("FILFOR\t6\tFilial\tT\tFornecedor"),
        QStringLiteral("CODFOR\t8\tCódigo\tT\tFornecedor"),
        QStringLiteral("NOMCLI\t40\tNome\tT\tFornecedor")});
    gd_EntregasPendentes->ApplySelected();
    lep->addWidget(gd_EntregasPendentes);
    PageControl1->addTab(ts_EntregasPendentes, QStringLiteral("Entregas Pendentes"));
    sp_Promocoes->addWidget(PageControl1);

    gb_Promocoes = new QGroupBox(QStringLiteral("Promoções"));
    gb_Promocoes->setObjectName(QStringLiteral("gb_Promocoes"));
    auto* lpr = new QVBoxLayout(gb_Promocoes);
    gd_Promocoes = Grade("gd_Promocoes", &dm_.srcPromocoes);
    gd_Promocoes->Selected.Assign(QStringList{
        QStringLiteral("TABELA\t27\tTabela\tT\t"), QStringLiteral("PLANO\t10\tPlano\tT\t"),
        QStringLiteral("PROMOCAO\t10\tPromoção\tT\t"), QStringLiteral("DATINI\t10\tData Inicial\tT\t"),
        QStringLiteral("VALIDADE\t10\tData Final\tT\t"), QStringLiteral("FILPRO\t20\tFilial\tT\t")});
    gd_Promocoes->ApplySelected();
    // Never shown: this combo only serves as a table from branch code to description for the
    // FILPRO column. FormShow loads it and MostraPromocoes reads it.
    cb_Filpro = new TMapListCombo(gb_Promocoes);
    cb_Filpro->setObjectName(QStringLiteral("cb_Filpro"));
    cb_Filpro->hide();
    lpr->addWidget(gd_Promocoes);
    sp_Promocoes->addWidget(gb_Promocoes);
    nvSplitter1->addWidget(sp_Promocoes);
    nvSplitter1->setStretchFactor(1, 1);

    // ---- events ----
    connect(btPesquisar, &QPushButton::clicked, this, [this] { btPesquisarClick(); });
    // The focus is set here and not inside sbDesfazClick, because the product dialog also calls
    // that method and goes on with its own steps.
    connect(sbDesfaz, &QPushButton::clicked, this, [this] {
        sbDesfazClick();
        ComboDlgProduto->setFocus();
    });
    connect(RecalculaSaldo, &QPushButton::clicked, this, [this] { RecalculaSaldoClick(); });
    connect(btProduto, &QToolButton::clicked, this, [this] { ComboDlgProdutoCustomDlg(); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    // A null field means the row or the whole dataset changed, not one value. The resultado_ test
    // keeps LinhaAtual from running while a search is still filling the dataset or a cancel is
    // emptying it.
    dm_.SrcSaldo.OnDataChange = [this](TDataSource*, TField* campo) {
        if (!campo && resultado_) regras_.LinhaAtual();
    };
    dm_.SrcDetalhe.OnDataChange = [this](TDataSource*, TField*) { MostraDetalhe(); };
    FiltraEventos(this);
}

TfrmSalEst::~TfrmSalEst() {
    // Both callbacks capture this and use the form's members, so they go first; a data event
    // during teardown would otherwise call into a half-destroyed form.
    dm_.SrcSaldo.OnDataChange = nullptr;
    dm_.SrcDetalhe.OnDataChange = nullptr;
    // Child widgets are deleted by the QWidget base destructor, after the member dm_ and its data
    // sources are gone, so the controls must be handled while the sources still exist.
    DesligaControles(this);
    if (frmSalEst == this) frmSalEst = nullptr;
}

// Falls back in order: the connection handed to the constructor, the global data module's, and
// last the one this form's own data module uses.
TCustomConnection* TfrmSalEst::Uni() const {
    if (uni_) return uni_;
    if (dmGeral) return &dmGeral->Db;
    return dm_.Conexao();
}

// ---- showing ----

void TfrmSalEst::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Qt sends a show event each time the window reappears. The flag, set before the call, limits
    // FormShow to one run per instance, so showing the window again does not reset a search.
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TfrmSalEst::LeParametros() {
    regras_.LeParametros(Uni());
}

void TfrmSalEst::FormShow() {
    Protegido(this, [this] {
        LeParametros();
        // The date starts at the server's day, so a wrong clock on the workstation does not shift
        // the balance.
        edFinal->setDate(dm_.DataHoraServidor().date());
        MostraPromocoes(false);
        lb_PrecoVarejo->hide();
        regras_.Prepara();
        AplicaLayout();
        // the remembered branch, the class captions and the branches come before any search,
        // also the one of a handed reference
        QString filial;
        FilialIni(true, QString(), filial);
        regras_.FUltimaFilial = filial;
        dm_.AbreConfiguracao();
        // Captions come from CLASS1 to CLASS4 of the configuration; with no configuration row all
        // four stay blank.
        QLabel* rotulos[] = {lb_class1, lb_class2, lb_class3, lb_class4};
        for (int i = 0; i < 4; ++i)
            rotulos[i]->setText(
                dm_.qr_CFG.IsEmpty()
                    ? QString()
                    : dm_.qr_CFG.FieldByName(QStringLiteral("CLASS%1").arg(i + 1))->AsString());
        CarregaComboDominio(*cb_Filpro, 31);
        HabilitaPesquisa(true);
        if (ComboDlgProduto->isEnabled()) ComboDlgProduto->setFocus();
        const QString referencia = LeParametroTela();
        DefineParametroTela(QString()); // handed once
        if (!referencia.isEmpty()) {
            ComboDlgProduto->setText(referencia);
            // Setting the text by code does not make the field lose focus, so the exit step is
            // called by hand to open the product's detail before the search.
            ComboDlgProdutoExit();
            btPesquisarClick();
            if (griditens->isEnabled() && resultado_) griditens->setFocus();
        }
    });
}

// Works both ways: with Ler true it fills Resultado and ignores Filial; with Ler false it stores
// Filial and leaves Resultado untouched. Without a session the user name is empty.
void TfrmSalEst::FilialIni(bool Ler, const QString& Filial, QString& Resultado) {
    const QString apelido = Sessao ? Sessao->ApelidoUsuario : QString();
    if (Ler)
        Resultado = LeFilialIni(apelido, Sessao ? Sessao->FilialAtual : QString());
    else
        GravaFilialIni(apelido, Filial);
}

// Call this after any step that may change the rules' layout or footers. The columns must be
// applied first, since the footers are then set by walking them.
void TfrmSalEst::AplicaLayout() {
    griditens->Selected.Assign(regras_.Layout());
    griditens->ApplySelected();
    for (int i = 0; i < griditens->ColumnCount(); ++i) {
        const QString campo = griditens->Column(i).FieldName;
        // Footer keys are matched by the field name in capitals. A column without an entry gets an
        // empty text, which wipes a footer left from an earlier search.
        const auto it = regras_.Rodapes().find(campo.toUpper());
        griditens->SetColumnFooter(campo, it == regras_.Rodapes().end() ? QString() : it->second);
    }
}

void TfrmSalEst::MostraPromocoes(bool Mostra) {
    if (Mostra) {
        gb_Promocoes->show();
        gb_Promocoes->setMinimumHeight(0);
        // Gives promotions 200 pixels and the tabs the rest: a height of 560 splits into 360 and
        // 200. At 250 the tabs would get 50, so they are raised to 100 and the splitter scales 100
        // to 200 into the space it has.
        sp_Promocoes->setSizes({std::max(100, sp_Promocoes->height() - 200), 200});
        // The handler is attached at each display because it belongs to the query's field, which
        // may be missing. It changes only the text shown, not the stored code.
        if (TField* f = dm_.qrDin_Promocoes.FindField(QStringLiteral("FILPRO")))
            f->OnGetText = [this](TField* c, QString& texto, bool) {
                // A code the combo does not know is shown as it is, so the cell does not go blank.
                const QString d = cb_Filpro->DescricaoDoCodigo(c->AsString());
                texto = d.isEmpty() ? c->AsString() : d;
            };
    } else {
        gb_Promocoes->hide();
        sp_Promocoes->setSizes({sp_Promocoes->height(), 0});
    }
}

// Turns a padded name such as "COR  " into the caption "COR:". With the dataset closed or empty
// both captions are cleared, and no field is read.
void TfrmSalEst::MostraDetalhe() {
    TDataSet& d = dm_.Detalhe;
    const bool linha = d.Active() && !d.IsEmpty();
    DBNOMDIV->setText(linha ? d.FieldByName(QStringLiteral("NOMDIV"))->AsString().trimmed() + QLatin1Char(':')
                            : QString());
    DBNOMSUB->setText(linha ? d.FieldByName(QStringLiteral("NOMSUB"))->AsString().trimmed() + QLatin1Char(':')
                            : QString());
}

// Switches the two states: true opens the inputs and blocks cancel and recalculate, false does the
// reverse. FormKeyDown reads the state from these buttons, so F4 and Esc depend on it too.
void TfrmSalEst::HabilitaPesquisa(bool Habilita) {
    btPesquisar->setEnabled(Habilita);
    for (QWidget* w : {static_cast<QWidget*>(ComboDlgProduto), static_cast<QWidget*>(edFinal)}) {
        w->setEnabled(Habilita);
        PintaControle(w, Habilita ? CorObrigatorio : CorDesabilitado);
    }
    btProduto->setEnabled(Habilita);
    sbDesfaz->setEnabled(!Habilita);
    RecalculaSaldo->setEnabled(!Habilita);
}

// ---- the product ----

void TfrmSalEst::SelecionaProduto(const QString& Texto) {
    QString referencia = Texto;
    // The reference goes in and may come back changed, so the field and the detail both use the
    // returned value. When nothing is located, the field and the open detail stay as they were.
    if (!LocalizaGradeEstoque(referencia, true, dm_.Conexao())) return;
    ComboDlgProduto->setText(referencia);
    dm_.AbreDetalhe(referencia);
}

void TfrmSalEst::ComboDlgProdutoExit() {
    if (ComboDlgProduto->text().trimmed().isEmpty()) return;
    Protegido(this, [this] { SelecionaProduto(ComboDlgProduto->text()); });
}

void TfrmSalEst::ComboDlgProdutoCustomDlg() {
    Protegido(this, [this] {
        // A result on screen is cancelled first, so the new product does not appear above the old
        // one's balances.
        if (resultado_) sbDesfazClick();
        SelecionaProduto(QString());
    });
}

// ---- the search ----

void TfrmSalEst::btPesquisarClick() {
    Protegido(this, [this] {
        TCampoSaldo campo = TCampoSaldo::Nenhum;
        const auto r = regras_.Pesquisa(ComboDlgProduto->text(), edFinal->Data(), &campo);
        // The search stopped before giving an answer; campo tells which input to return to, and
        // anything but the date leads to the product field.
        if (r == TConsultaSaldoEstoque::TResultado::Parada) {
            QWidget* alvo = campo == TCampoSaldo::Data ? static_cast<QWidget*>(edFinal) : ComboDlgProduto;
            if (alvo->isEnabled()) alvo->setFocus();
            return;
        }
        // Applied for an empty answer too. In that case the method then leaves with resultado_
        // still false and the inputs open, ready for another try.
        AplicaLayout();
        if (r == TConsultaSaldoEstoque::TResultado::Vazia) return;
        resultado_ = true;
        MostraPromocoes(regras_.MostraPromocoes());
        // The pattern always shows two decimals and at least one digit before them, so half a unit
        // reads as 0.50 with the separators in use.
        lb_PrecoVarejo->setText(FormatFloat(QStringLiteral("###,###,##0.00"), regras_.PrecoVarejo()));
        lb_PrecoVarejo->show();
        HabilitaPesquisa(false);
        MostraDetalhe();
    });
}

void TfrmSalEst::sbDesfazClick() {
    // Cleared before Cancela, so row changes caused by the cancel do not reach LinhaAtual. The
    // typed reference is kept, and the user can search again with another date.
    resultado_ = false;
    regras_.Cancela();
    lb_PrecoVarejo->hide();
    MostraPromocoes(false);
    HabilitaPesquisa(true);
    MostraDetalhe();
    // Going back to the first tab may fire PageControl1Change, which does nothing there; it also
    // means the nature tab is loaded afresh on its next visit.
    PageControl1->setCurrentIndex(0);
    freSaldoNatureza1->Fecha();
    AplicaLayout();
}

void TfrmSalEst::RecalculaSaldoClick() {
    QString filial, codigo, permissoes;
    std::unique_ptr<TfrmAutoriza> proprio;
    // Uses the shared prompt when there is one; otherwise a private one is created and freed when
    // this method returns.
    TfrmAutoriza* prompt = frmAutoriza;
    if (!prompt) {
        proprio = std::make_unique<TfrmAutoriza>(this);
        prompt = proprio.get();
    }
    // Any result other than zero abandons the recalculation. The permissions obtained here are
    // passed on to the rules.
    if (prompt->Solicita(filial, codigo, true, permissoes) != 0) return;
    Protegido(this, [this, &permissoes] {
        if (regras_.Recalcula(permissoes)) AplicaLayout();
    });
}

void TfrmSalEst::PageControl1Change() {
    // Balances by nature are loaded only when their tab is opened, from the reference in the field
    // at that moment; the previous ones are closed first.
    if (PageControl1->currentWidget() != ts_Natureza) return;
    Protegido(this, [this] {
        freSaldoNatureza1->Fecha();
        freSaldoNatureza1->CarregaSaldos(ComboDlgProduto->text());
    });
}

// ---- keys, closing, size ----

bool TfrmSalEst::FormKeyDown(QObject* Alvo, QKeyEvent* e) {
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    switch (e->key()) {
    case Qt::Key_F4:
        // Ctrl+F4 in the product field opens the product search; otherwise F4 runs the query if
        // its button is enabled. The key is consumed even when neither applies.
        if (ctrl && Alvo == ComboDlgProduto) {
            ComboDlgProdutoCustomDlg();
        } else if (btPesquisar->isEnabled()) {
            // The focus is still in the field, so its exit step has not run for the text just
            // typed and must come before the search.
            if (Alvo == ComboDlgProduto) ComboDlgProdutoExit();
            btPesquisarClick();
        }
        return true;
    case Qt::Key_Escape:
        // Esc works in two stages: with a result on screen it cancels, and with the search open it
        // closes the window.
        if (!sbDesfaz->isEnabled()) {
            close();
        } else {
            sbDesfazClick();
            if (ComboDlgProduto->isEnabled()) ComboDlgProduto->setFocus();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        auto* ativo = qobject_cast<QWidget*>(Alvo);
        if (ativo == ComboDlgProduto) {
            ComboDlgProdutoExit();
            btPesquisarClick();
            return true;
        }
        // Grids keep Enter for themselves. The focus may be on a widget inside the grid, so the
        // parent is checked as well; elsewhere Enter moves on like Tab.
        if (qobject_cast<TwwDBGrid*>(ativo) || (ativo && qobject_cast<TwwDBGrid*>(ativo->parentWidget())))
            return false;
        focusNextChild();
        return true;
    }
    default:
        return false;
    }
}

bool TfrmSalEst::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && FormKeyDown(o, static_cast<QKeyEvent*>(e))) return true;
    // A disabled field is skipped because a result is on screen, and locating the product again
    // would reopen the detail under it.
    if (o == ComboDlgProduto && SaidaDoCampo(e) && ComboDlgProduto->isEnabled()) ComboDlgProdutoExit();
    return QWidget::eventFilter(o, e);
}

void TfrmSalEst::closeEvent(QCloseEvent* e) {
    dm_.qrDin_Saldo.Close();
    dm_.Detalhe.Close();
    dm_.qr_Estoques.Close();
    QString nada;
    // Stores the last branch held by the rules, which FormShow reads back next time. The string
    // nada only fills the result parameter, unused when storing.
    Protegido(this, [this, &nada] { FilialIni(false, regras_.FUltimaFilial, nada); });
    QWidget::closeEvent(e);
}

void TfrmSalEst::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // beside the order screen the window stays within the main window's background
    if (!Sessao || !Sessao->FormPedidoAtivo || !Sessao->UsoSimultaneo || !frmMenu) return;
    // The limits apply only to a window that stays on top, and only while the order screen is
    // active in simultaneous use.
    if (!(windowFlags() & Qt::WindowStaysOnTopHint)) return;
    const int altura = frmMenu->ImagemFundo.Height(), largura = frmMenu->ImagemFundo.Width();
    if (isMaximized()) {
        // A maximized window is moved, not shrunk: with a main window 768 high, 768 / 11 gives 69
        // in whole numbers, less 2 puts it at y 67.
        move(1, frmMenu->height() / 11 - 2);
        return;
    }
    // A background side of zero sets no limit. With a background of 800 by 600, a window of 980 by
    // 560 becomes 800 by 560; the resize event this causes ends here once both sides fit.
    if ((altura > 0 && height() > altura) || (largura > 0 && width() > largura))
        resize(std::min(width(), largura > 0 ? largura : width()),
               std::min(height(), altura > 0 ? altura : height()));
}

/*
 * Builds and runs the modal sales-history dialog: filter groups on the left, and on the right a
 * grid of sales above the grids with the items and instalments of the current sale. Filtros copies
 * the controls into a filter record, regras_ runs the search on it, and the data module opens the
 * rows that the grids show. A successful search locks the filters until Cancelar closes the data
 * and releases them. The data module holds a callback into the form, and the form uses the module
 * up to its destructor, so the module must outlive the form.
 */
#include "lookups/NVFLCHIVENSIM.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoes.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "foundation/NVSpliter.h"
#include "shell/NVFPRINC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

// Set by the first form constructed and cleared by that same form's destructor; HistVenSim()
// creates a form when it is null.
TfrmHistVenSim* frmHistVenSim = nullptr;

namespace {

// Hands back the same pointer with its own type, so that a control can be created, named and
// assigned to its member in one expression.
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// The control belongs to the group of the boxes that carry this Tag.
template <class T> T* ComTag(T* w, int tag) {
    // Kept as a dynamic property: the click handler in the constructor reads it from the check box
    // and gives it to HabilitaPorTag, so a box and its fields must carry the same number.
    w->setProperty("Tag", tag);
    return w;
}

// A titled panel over a grid.
QWidget* Painel(const QString& titulo, TwwDBGrid* grade) {
    // Created without a parent. The layout makes the title and the grid its children, and the
    // caller puts the panel itself into a splitter.
    auto* p = new QWidget;
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(0, 0, 0, 0);
    auto* rotulo = new QLabel(titulo);
    rotulo->setAlignment(Qt::AlignCenter);
    l->addWidget(rotulo);
    l->addWidget(grade);
    return p;
}

} // namespace

// Dm is dereferenced in the initialiser list, so it must not be null.
TfrmHistVenSim::TfrmHistVenSim(TdmHistVenSim* Dm, QWidget* parent)
    : TfrmLookup(parent), dm_(Dm), regras_(*Dm) {
    setObjectName(QStringLiteral("frmHistVenSim"));
    setWindowTitle(QStringLiteral("Histórico de vendas simplificado"));
    if (!frmHistVenSim) frmHistVenSim = this;

    auto* raiz = new QHBoxLayout(this);
    auto* esquerda = new QWidget;
    auto* le = new QVBoxLayout(esquerda);
    pnFiltros = Nomeado(new QGroupBox(QStringLiteral("Condições de Busca")), "pnFiltros");
    auto* lf = new QVBoxLayout(pnFiltros);
    le->addWidget(pnFiltros);

    // "Filial"
    auto* gbFilial = new QGroupBox(QStringLiteral("Filial"));
    auto* lfil = new QHBoxLayout(gbFilial);
    chfilial = Nomeado(new QCheckBox(QStringLiteral("Filial"), gbFilial), "chfilial");
    cbFilial = Nomeado(new TMapListCombo(gbFilial), "cbFilial");
    lfil->addWidget(chfilial);
    lfil->addWidget(cbFilial, 1);
    lf->addWidget(gbFilial);

    // "Parceiro"
    auto* gbParceiro = new QGroupBox(QStringLiteral("Parceiro"));
    auto* lpar = new QGridLayout(gbParceiro);
    chParceiro = Nomeado(new QCheckBox(QStringLiteral("Parceiro"), gbParceiro), "chParceiro");
    cbfilpar = Nomeado(new TMapListCombo(gbParceiro), "cbfilpar");
    cdCodPar = Nomeado(new QLineEdit(gbParceiro), "cdCodPar");
    // The width to which LocalizaParceiro pads the code, so a key taken from the search fits the
    // field.
    cdCodPar->setMaxLength(6);
    btParceiro = Nomeado(new QPushButton(QStringLiteral("..."), gbParceiro), "btParceiro");
    ednome = Nomeado(new QLineEdit(gbParceiro), "ednome");
    edsobrenome = Nomeado(new QLineEdit(gbParceiro), "edsobrenome");
    // Both only display the partner found. Filtros does not read them: the search goes by branch
    // and code.
    ednome->setReadOnly(true);
    edsobrenome->setReadOnly(true);
    lpar->addWidget(chParceiro, 0, 0);
    lpar->addWidget(cbfilpar, 0, 1);
    lpar->addWidget(cdCodPar, 0, 2);
    lpar->addWidget(btParceiro, 0, 3);
    lpar->addWidget(ednome, 1, 0, 1, 4);
    lpar->addWidget(edsobrenome, 2, 0, 1, 4);
    lf->addWidget(gbParceiro);

    // "Documento"
    auto* gbDocumento = new QGroupBox(QStringLiteral("Documento"));
    auto* ldoc = new QGridLayout(gbDocumento);
    chDocumento = ComTag(Nomeado(new QCheckBox(QStringLiteral("Documento"), gbDocumento), "chDocumento"), 2);
    edSerDoc = ComTag(Nomeado(new QLineEdit(gbDocumento), "edSerDoc"), 2);
    edSerDoc->setMaxLength(2);
    // textEdited reports typing but not setText, so the replacement does not trigger the handler
    // again. The comparison spares text that is already upper case, because setText moves the
    // cursor to the end.
    connect(edSerDoc, &QLineEdit::textEdited, edSerDoc, [this](const QString& t) {
        if (t != t.toUpper()) edSerDoc->setText(t.toUpper());
    });
    edNumDoc = ComTag(Nomeado(new QLineEdit(gbDocumento), "edNumDoc"), 2);
    // Limits typing to digits. setText is not held to the validator, which is how NumeroSaida can
    // put in leading blanks.
    edNumDoc->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), edNumDoc));
    edEcfDoc = ComTag(Nomeado(new QLineEdit(gbDocumento), "edEcfDoc"), 2);
    edEcfDoc->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edEcfDoc));
    ldoc->addWidget(chDocumento, 0, 0, 1, 2);
    ldoc->addWidget(new QLabel(QStringLiteral("Série"), gbDocumento), 1, 0);
    ldoc->addWidget(edSerDoc, 1, 1);
    ldoc->addWidget(new QLabel(QStringLiteral("Número"), gbDocumento), 2, 0);
    ldoc->addWidget(edNumDoc, 2, 1);
    ldoc->addWidget(new QLabel(QStringLiteral("ECF"), gbDocumento), 3, 0);
    ldoc->addWidget(edEcfDoc, 3, 1);
    lf->addWidget(gbDocumento);

    // "Período"
    auto* gbPeriodo = new QGroupBox(QStringLiteral("Período"));
    auto* lper = new QGridLayout(gbPeriodo);
    chPeriodo = ComTag(Nomeado(new QCheckBox(QStringLiteral("Período"), gbPeriodo), "chPeriodo"), 1);
    dtPerIni = ComTag(Nomeado(new TDataFiltro(gbPeriodo), "dtPerIni"), 1);
    dtPerFim = ComTag(Nomeado(new TDataFiltro(gbPeriodo), "dtPerFim"), 1);
    lper->addWidget(chPeriodo, 0, 0, 1, 2);
    lper->addWidget(new QLabel(QStringLiteral("De"), gbPeriodo), 1, 0);
    lper->addWidget(dtPerIni, 1, 1);
    lper->addWidget(new QLabel(QStringLiteral("Até"), gbPeriodo), 2, 0);
    lper->addWidget(dtPerFim, 2, 1);
    lf->addWidget(gbPeriodo);

    // "Vendedor"
    auto* gbVendedor = new QGroupBox(QStringLiteral("Vendedor"));
    auto* lven = new QHBoxLayout(gbVendedor);
    chVendedor = ComTag(Nomeado(new QCheckBox(QStringLiteral("Vendedor"), gbVendedor), "chVendedor"), 5);
    cbFilVen = ComTag(Nomeado(new TMapListCombo(gbVendedor), "cbFilVen"), 5);
    cbFilVen->CharCase = TEditCharCase::ecUpperCase;
    cbApeVen = ComTag(Nomeado(new TMapListCombo(gbVendedor), "cbApeVen"), 5);
    lven->addWidget(chVendedor);
    lven->addWidget(cbFilVen);
    lven->addWidget(cbApeVen, 1);
    lf->addWidget(gbVendedor);

    auto* lord = new QHBoxLayout;
    lord->addWidget(new QLabel(QStringLiteral("Ordenação")));
    cbOrdem = Nomeado(new QComboBox, "cbOrdem");
    // Filtros passes on the index and not the text: 0 is the sale date, 1 the document. Reordering
    // the entries would change what an index means to the search.
    cbOrdem->addItems({QStringLiteral("Data da Venda"), QStringLiteral("Documento")});
    lord->addWidget(cbOrdem, 1);
    lf->addLayout(lord);
    lf->addStretch();

    btPesquisar = Nomeado(new QPushButton(QStringLiteral("&Pesquisar")), "btPesquisar");
    btPesquisar->setToolTip(
        QStringLiteral("Localiza Vendas conforme os dados informados. Via teclado use F4."));
    btCancelar = Nomeado(new QPushButton(QStringLiteral("&Cancelar")), "btCancelar");
    btCancelar->setToolTip(QStringLiteral("Cancela a pesquisa. Via teclado use Esc."));
    btOk = Nomeado(new QPushButton(QStringLiteral("    O&K")), "btOk");
    btOk->setToolTip(QStringLiteral("Seleciona a nota fiscal. Via teclado use F12"));
    auto* lbot = new QHBoxLayout;
    lbot->addWidget(btPesquisar);
    lbot->addWidget(btCancelar);
    lbot->addWidget(btOk);
    le->addLayout(lbot);

    // the sales, their lines and instalments
    gdVenda = Nomeado(new TwwDBGrid, "gdVenda");
    gdVenda->SetDataSource(&dm_->ds_Venda);
    // One tab-separated entry for each column: field name, width, title, a flag and a group
    // heading. CODFIL, for example, is 3 wide and titled Filial under Nota Fiscal. Three columns
    // are titled Filial, and only the heading tells sale, client and seller apart.
    gdVenda->Selected.Assign(QStringList{
        "CODFIL\t3\tFilial\tF\tNota Fiscal", "NUMECF\t3\tECF\tF\tNota Fiscal",
        "CODSER\t2\tSérie\tF\tNota Fiscal", "NUMNOT\t6\tNúmero\tF\tNota Fiscal",
        "CNT_RO\t3\tCRO\tF\tNota Fiscal", "DATHOR\t18\tData da Venda\tF\tNota Fiscal",
        "NATURE\t40\tNatureza da operação\tF\tNota Fiscal", "VLRLIQ\t10\tValor Líquido\tF\tNota Fiscal",
        "VLRNOT\t10\tValor Total\tF\tNota Fiscal", "DESPGT\t20\tPlano de Pagamento\tF\tNota Fiscal",
        "FILCLI\t3\tFilial\tF\tCliente", "CODCLI\t6\tCódigo\tF\tCliente",
        "NOMCLI\t30\tNome/Razão Social\tF\tCliente", "ULTNOM\t25\tSobrenome/Nome fantasia\tF\tCliente",
        "NUMDOC\t15\tCPF/CGC\tF\tCliente", "FILVEN\t3\tFilial\tF\tVendedor", "CODVEN\t6\tCódigo\tF\tVendedor",
        "APEUSU\t20\tApelido\tF\tVendedor"});
    gdItem = Nomeado(new TwwDBGrid, "gdItem");
    gdItem->SetDataSource(&dm_->ds_Item);
    gdItem->Selected.Assign(QStringList{
        "NUMITE\t6\tItem\tF", "FILMAT\t3\tFilial\tF\tProduto", "CODMAT\t9\tCódigo\tF\tProduto",
        "CODEAN\t15\tEAN\tF\tProduto", "REFPRO\t20\tReferência\tF\tProduto",
        "DESMAT\t30\tDescrição\tF\tProduto", "ESPMAT\t25\tEspecificação\tF\tProduto",
        "ITEDIV\t14\tDivisão\tF\tProduto", "ITESUB\t25\tSub-Divisão\tF\tProduto", "QTDMOV\t10\tQtde\tF",
        "QTDENT\t10\tQtde Entregue\tF", "QTDDEVOLVIDA\t10\tQtde Devolvida\tF",
        "VLRUNI\t10\tValor Unitário\tF", "VLRMOV\t10\tValor Item\tF", "QTDFUT\t10\tQtde Entrega~Futura\tF",
        "QTDPEN\t10\tQtde Pendente\tF", "ESTPEN\t10\tQtde Estorno~Pendente\tF",
        "EMBQTD\t10\tQtde Original\tF"});
    gdParcela = Nomeado(new TwwDBGrid, "gdParcela");
    gdParcela->SetDataSource(&dm_->ds_Parcela);
    gdParcela->Selected.Assign(QStringList{"NUMPAR\t6\tNúmero~Parcela\tF", "PARCELA\t6\tParcela\tF",
                                           "SUBPAR\t6\tSub-Parcela\tF", "NUMSUBPAR\t6\tNúmero~Sub-Parcela\tF",
                                           "DATVEN\t12\tVencimento\tF", "PAGAME\t18\tData de Pagamento\tF",
                                           "VLRPAR\t10\tValor Parcela\tF", "VLRPGT\t10\tValor Pago\tF",
                                           "SITUACAO\t15\tSituação\tF", "PORTADOR\t30\tPortador\tF"});
    // Has to follow the three Selected lists, because ApplySelected builds the columns from them.
    for (TwwDBGrid* g : {gdVenda, gdItem, gdParcela}) {
        g->SetReadOnly(true);
        g->SetTitleLines(2);
        g->ApplySelected();
    }
    auto* direita = new TnvSplitter(TAlign::alTop);
    direita->setOrientation(Qt::Vertical);
    direita->addWidget(Painel(QStringLiteral("Venda"), gdVenda));
    // A second splitter nested in the lower half, so the border between items and instalments
    // moves independently of the one below the sales.
    auto* baixo = new TnvSplitter(TAlign::alTop);
    baixo->setOrientation(Qt::Vertical);
    baixo->addWidget(Painel(QStringLiteral("Item"), gdItem));
    baixo->addWidget(Painel(QStringLiteral("Parcela"), gdParcela));
    direita->addWidget(baixo);
    raiz->addWidget(esquerda);
    raiz->addWidget(direita, 1);

    // the details follow the sale under the cursor
    dm_->ds_Venda.OnDataChange = [this](TDataSource*, TField* campo) {
        if (!campo) Executa([this] { CarregaDetalhes(); });
    };
    // clicked answers the user only and is not emitted by setChecked. Code that ticks a box, as
    // AoMostrar does, must therefore bring the dependent controls into line itself.
    connect(chfilial, &QCheckBox::clicked, this, [this] { HabilitaCombo(chfilial, cbFilial); });
    connect(chParceiro, &QCheckBox::clicked, this, [this] {
        HabilitaCombo(chParceiro, cbfilpar);
        PintaHabilitado(cdCodPar, chParceiro->isChecked());
        btParceiro->setEnabled(chParceiro->isChecked());
    });
    for (QCheckBox* caixa : {chDocumento, chPeriodo, chVendedor})
        connect(caixa, &QCheckBox::clicked, this, [this, caixa] {
            // parentWidget() is the group box that holds both the check box and its tagged fields,
            // so the tag is looked up within that group.
            HabilitaPorTag(caixa->parentWidget(), caixa->property("Tag").toInt(), caixa->isChecked());
        });
    connect(btPesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { Executa([this] { Cancelar(); }); });
    connect(btOk, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    connect(btParceiro, &QPushButton::clicked, this, [this] { Executa([this] { ParceiroBotao(); }); });
    // Leaving these fields is caught as FocusOut in eventFilter. editingFinished would not serve
    // the number and the ECF, since Qt withholds it while the validator rejects the text, and
    // padded text contains blanks.
    for (QLineEdit* e : {cdCodPar, edNumDoc, edEcfDoc})
        e->installEventFilter(this);
    resize(980, 620);
}

TfrmHistVenSim::~TfrmHistVenSim() {
    // The data source lives on after the form; without this reset its next record change would
    // call a lambda whose form is gone.
    dm_->ds_Venda.OnDataChange = nullptr;
    if (frmHistVenSim == this) frmHistVenSim = nullptr;
}

// ---- entry, showing and closing ----

bool TfrmHistVenSim::MostraHistorico(const QString& Filial, const QString& FilCli, const QString& CodCli) {
    // The form is reused, so values from an earlier call are dropped first. The new ones are only
    // stored here; AoMostrar puts them into the controls.
    FFilialInicial.clear();
    FFilCliInicial.clear();
    FCodCliInicial.clear();
    if (!Filial.trimmed().isEmpty()) FFilialInicial = Filial;
    if (!FilCli.trimmed().isEmpty() && !CodCli.trimmed().isEmpty()) {
        FFilCliInicial = FilCli;
        FCodCliInicial = CodCli;
    }
    return ExecutaModal();
}

// Brings the reused form back to its starting state. The combos are loaded before SetValue selects
// a branch in them, and the boxes are set before HabilitaFiltros adjusts the fields that depend on
// them.
void TfrmHistVenSim::AoMostrar() {
    for (TMapListCombo* c : {cbFilial, cbfilpar, cbFilVen})
        CarregaComboDominio(*c, 31);
    CarregaComboDominio(*cbApeVen, 39);
    if (Sessao) {
        // AoFechar writes the dates back to the session, so the period last entered returns at the
        // next opening. Without a session the fields keep what they hold.
        dtPerIni->DefineData(Sessao->DataInicialPadrao);
        dtPerFim->DefineData(Sessao->DataFinalPadrao);
    }
    for (QCheckBox* c : {chfilial, chParceiro, chDocumento, chPeriodo, chVendedor})
        c->setChecked(false);
    if (!FFilialInicial.isEmpty()) {
        chfilial->setChecked(true);
        cbFilial->SetValue(FFilialInicial);
    }
    // Testing the branch is enough, because MostraHistorico stores both parts of the partner's key
    // or neither.
    if (!FFilCliInicial.isEmpty()) {
        chParceiro->setChecked(true);
        LocalizaParceiro(FFilCliInicial, FCodCliInicial);
    }
    HabilitaPesquisa(true);
    HabilitaFiltros();
    cbOrdem->setCurrentIndex(0);
}

void TfrmHistVenSim::AoFechar() {
    dm_->Fecha();
    if (Sessao) {
        Sessao->DataInicialPadrao = dtPerIni->Data();
        Sessao->DataFinalPadrao = dtPerFim->Data();
    }
}

// The filter panel enabled again, each box's rule run and the colours set.
void TfrmHistVenSim::HabilitaFiltros() {
    HabilitaControles(pnFiltros, true, true);
    PintaControles(pnFiltros);
}

void TfrmHistVenSim::HabilitaCombo(QCheckBox* Caixa, TMapListCombo* Combo) {
    // isEnabled also takes the parents into account, so with the filter panel locked a ticked box
    // still leaves its combo disabled.
    PintaHabilitado(Combo, Caixa->isChecked() && Caixa->isEnabled());
}

// Switches between two exclusive states: true before a search, false with a result on show. The
// state has no field of its own; PodePesquisar, PodeEscolher and TeclaPropria read it back from
// the buttons.
void TfrmHistVenSim::HabilitaPesquisa(bool Habilita) {
    btPesquisar->setEnabled(Habilita);
    btCancelar->setEnabled(!Habilita);
    btOk->setEnabled(!Habilita);
}

bool TfrmHistVenSim::PodePesquisar() const {
    return btPesquisar->isEnabled();
}

bool TfrmHistVenSim::PodeEscolher() const {
    return btOk->isEnabled();
}

// Esc cancels a shown result and, with nothing left to cancel, closes: one press does both.
bool TfrmHistVenSim::TeclaPropria(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape) return false;
    // Cancelar disables its own button through HabilitaPesquisa(true), so the test below then
    // succeeds and the form closes. If Cancelar stops before that step, the button stays enabled
    // and the form stays open.
    if (btCancelar->isEnabled()) Executa([this] { Cancelar(); });
    if (!btCancelar->isEnabled()) reject();
    return true;
}

// Runs the rule of the field being left, then still passes the event to the base class so that
// normal focus handling goes on. Only the partner's rule goes through Executa, as it starts a
// search; the other two just rewrite text.
bool TfrmHistVenSim::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (o == cdCodPar) Executa([this] { ParceiroSaida(); });
        if (o == edEcfDoc) EcfSaida();
        if (o == edNumDoc) NumeroSaida();
    }
    return TfrmLookup::eventFilter(o, e);
}

// ---- filters ----

TFiltrosVendaSimples TfrmHistVenSim::Filtros() const {
    TFiltrosVendaSimples f;
    f.Filial = chfilial->isChecked();
    f.ValorFilial = cbFilial->Value();
    f.Parceiro = chParceiro->isChecked();
    f.FilialParceiro = cbfilpar->Value();
    f.CodigoParceiro = cdCodPar->text();
    f.Documento = chDocumento->isChecked();
    f.Serie = edSerDoc->text();
    f.ECF = edEcfDoc->text();
    f.Numero = edNumDoc->text();
    f.Periodo = chPeriodo->isChecked();
    f.De = dtPerIni->Data();
    // The end date is given as midnight at the start of that day. With no valid date f.Ate is left
    // untouched, a case that Pesquisar looks at again after the search.
    if (dtPerFim->Data().isValid()) f.Ate = QDateTime(dtPerFim->Data(), QTime(0, 0));
    f.Vendedor = chVendedor->isChecked();
    f.FilialVendedor = cbFilVen->Value();
    f.ApelidoVendedor = cbApeVen->Value();
    f.Ordem = cbOrdem->currentIndex();
    return f;
}

void TfrmHistVenSim::EcfSaida() {
    // An empty field stays empty instead of turning into three blanks; 7 becomes two blanks and a
    // 7.
    if (!edEcfDoc->text().trimmed().isEmpty())
        edEcfDoc->setText(PreencheEsquerda(edEcfDoc->text(), QLatin1Char(' '), 3));
}

void TfrmHistVenSim::NumeroSaida() {
    // The same rule at width 6: 1234 gets two leading blanks.
    if (!edNumDoc->text().trimmed().isEmpty())
        edNumDoc->setText(PreencheEsquerda(edNumDoc->text(), QLatin1Char(' '), 6));
}

// A partner is searched only when branch and code are both filled. Otherwise the whole group is
// cleared, so no earlier name stays beside a removed code; a code typed before the branch is
// chosen is erased too.
void TfrmHistVenSim::ParceiroSaida() {
    const QString filial = cbfilpar->Value().trimmed();
    const QString codigo = cdCodPar->text().trimmed();
    if (!filial.isEmpty() && !codigo.isEmpty()) {
        LocalizaParceiro(filial, codigo);
        return;
    }
    cbfilpar->setCurrentIndex(-1);
    cdCodPar->clear();
    ednome->clear();
    edsobrenome->clear();
}

void TfrmHistVenSim::ParceiroBotao() {
    // Empty strings ask for a free choice, whatever the fields hold at that moment.
    LocalizaParceiro(QString(), QString());
}

// The partner search with the key given (the dialog shows when it names no partner); the
// chosen partner's key, name and surname, or four empty fields.
void TfrmHistVenSim::LocalizaParceiro(QString Filial, QString Codigo) {
    Filial = Filial.trimmed();
    // Only a code with content is padded: 42 becomes four blanks and 42, while a blank one is
    // passed on as it came and does not turn into a key of six blanks.
    if (!Codigo.trimmed().isEmpty()) Codigo = PreencheEsquerda(Codigo, QLatin1Char(' '), 6);
    if (!AchaPar().LocalizaParceiro(Filial, Codigo, false)) {
        cbfilpar->setCurrentIndex(-1);
        cdCodPar->clear();
        ednome->clear();
        edsobrenome->clear();
        return;
    }
    // The search can replace both strings with the key of the partner chosen, so the fields are
    // filled from them and not from what was first typed.
    cbfilpar->SetValue(Filial);
    cdCodPar->setText(Codigo);
    const TDataSet& r = AchaPar().Dm().qrDin_Parceiro;
    // The names come from the query the search leaves behind, and its fields can be read only
    // while it is open.
    if (r.Active()) {
        ednome->setText(r.FieldByName(QStringLiteral("NOMCLI"))->AsString());
        edsobrenome->setText(r.FieldByName(QStringLiteral("ULTNOM"))->AsString());
    }
}

// ---- search, details, cancel, OK ----

void TfrmHistVenSim::Pesquisar() {
    focusNextChild(); // the field being typed is left and its rule runs
    // Read after the focus move, so that a number such as 1234 already has its leading blanks.
    TFiltrosVendaSimples f = Filtros();
    const THistVenSim::TResultado r = regras_.Pesquisa(f);
    // The search can complete the filter: an end date it put into f.Ate is shown in the field the
    // user left empty. This comes before the test for Parada, so the date appears even when the
    // search stops.
    if (f.Periodo && !dtPerFim->Data().isValid()) dtPerFim->DefineData(f.Ate.date());
    // Buttons and filters stay as they were, so the conditions can be changed and searched again.
    if (r == THistVenSim::TResultado::Parada) return;
    gdVenda->setEnabled(true);
    HabilitaPesquisa(false);
    // Locked filters keep showing the conditions that produced the rows on screen.
    HabilitaControles(pnFiltros, false, true);
    PintaControles(pnFiltros);
    // Called directly, so the lower grids do not depend on a record change having been reported
    // while the search opened the sales.
    CarregaDetalhes();
}

void TfrmHistVenSim::CarregaDetalhes() {
    dm_->AbreDetalhes();
}

// Unlike AoMostrar, it neither unticks the boxes nor reloads the combos, so the same conditions
// can be refined for another search.
void TfrmHistVenSim::Cancelar() {
    dm_->Fecha();
    HabilitaPesquisa(true);
    HabilitaFiltros();
}

void TfrmHistVenSim::Escolher() {
    // Lets the focused control finish its focus-out handling before the dialog closes. accept()
    // then only makes the modal call end as confirmed; no sale is passed on.
    if (QWidget* foco = focusWidget()) foco->clearFocus();
    accept();
}

// The result of new is not stored here because the constructor registers the form in
// frmHistVenSim. The data module has to exist first, as the form binds its grids to it. The form
// has no parent, so Qt's ownership does not delete it.
TfrmHistVenSim& HistVenSim() {
    if (!frmHistVenSim) {
        if (!dmHistVenSim) dmHistVenSim = new TdmHistVenSim;
        new TfrmHistVenSim(dmHistVenSim);
    }
    return *frmHistVenSim;
}

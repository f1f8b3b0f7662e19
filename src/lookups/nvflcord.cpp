/*
 * Runs the search dialog for sales documents: it builds the filter pages and the two grids,
 * gathers the filters into a TFiltrosDAV, has the rules object search with them and closes when a
 * document is chosen. Each showing refills the lists while keeping earlier choices, and then
 * offers the document types the caller allows. The data module is shared by the dialog, the rules
 * and the caller: its current document feeds the lines grid and is also the dialog's result.
 * Customer and product are resolved when their fields lose the focus, which has to happen before
 * the filters are read.
 */
#include "lookups/nvflcord.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVFLCPAR.h"
#include "platform/Clock.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/Timer.h"
#include "shell/NVFPRINC.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

// Points to the first form created while none is registered. The constructor fills it and the
// destructor of that same form empties it.
TfrmAchaOrd* frmAchaOrd = nullptr;

namespace {

// A static inside the function exists from its first use, so another file may register its search
// even during program start, whatever the order in which globals are built.
TLocalizaGrade& LocalizaGradeRegistrado() {
    static TLocalizaGrade localiza;
    return localiza;
}

// Returns the widget with its own type, so it can be created, named and stored in one expression.
// The names matter: Habilita recognises two combos by them.
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// Each item is "text, tab, value": "Aprovado\tA" shows Aprovado, and Value() gives A.
TMapListCombo* Combo(const char* nome, const QStringList& itens = {}) {
    auto* c = Nomeado(new TMapListCombo, nome);
    if (!itens.isEmpty()) c->SetItems(itens);
    return c;
}

// The status picture of a document (result) or of a line.
int ImagemSituacao(const QString& flgest, bool bonus, bool linha) {
    // The bonus flag only changes the picture of "A". "T" and "R" have pictures only on a line:
    // "T" gives 23 there but 91 on a document, the number for whatever has no case of its own.
    if (flgest == QLatin1String("C")) return 9;
    if (flgest == QLatin1String("O")) return 50;
    if (flgest == QLatin1String("A")) return bonus ? 106 : 24;
    if (flgest == QLatin1String("E")) return 55;
    if (linha && flgest == QLatin1String("T")) return 23;
    if (linha && flgest == QLatin1String("R")) return 52;
    return 91;
}

} // namespace

// Replaces the search registered before. Registering an empty one brings ProdutoBotao back to its
// own lookup by reference.
void RegistraLocalizaGrade(TLocalizaGrade Localiza) {
    LocalizaGradeRegistrado() = std::move(Localiza);
}

// With no search installed it answers false and leaves both arguments untouched.
bool LocalizaGradeInstalada(QString& Referencia, TChaveGrade& Chave) {
    const TLocalizaGrade& localiza = LocalizaGradeRegistrado();
    return localiza && localiza(Referencia, Chave);
}

// Dm must not be null, as the rules are built on *Dm, and it must outlive the form, whose
// destructor still uses it.
TfrmAchaOrd::TfrmAchaOrd(TdmAchaOrd* Dm, QWidget* parent) : TfrmLookup(parent), dm_(Dm), regras_(*Dm) {
    setObjectName(QStringLiteral("frmAchaOrd"));
    setWindowTitle(QStringLiteral("Pesquisa DAV/Pré-Venda"));
    if (!frmAchaOrd) frmAchaOrd = this;
    // Reads the two controls when the rules ask, not now. They are created further down, so
    // nothing may call this before the pages are built.
    regras_.EmAprovacao = [this] { return chAprov->isChecked() && cbAprova->Value() == QLatin1String("E"); };

    auto* layout = new QVBoxLayout(this);
    auto* barra = new QHBoxLayout;
    btPesquisar = Nomeado(new QPushButton(QStringLiteral("&Pesquisar")), "btPesquisar");
    btPesquisar->setToolTip(
        QStringLiteral("Localiza os documentos conforme os filtros. Via teclado use F4."));
    btOK = Nomeado(new QPushButton(QStringLiteral("   O&K")), "btOK");
    btOK->setToolTip(QStringLiteral("Escolhe o documento. Via teclado use F12"));
    barra->addStretch();
    barra->addWidget(btPesquisar);
    barra->addWidget(btOK);
    layout->addLayout(barra);
    pcFiltros = Nomeado(new QTabWidget, "pcFiltros");
    layout->addWidget(pcFiltros);

    // page "Filtros"
    auto* filtros = new QWidget;
    auto* lf = new QGridLayout(filtros);
    ed_NumRes = Nomeado(new QLineEdit, "ed_NumRes");
    ed_NumBlo = Nomeado(new QLineEdit, "ed_NumBlo");
    ed_NumBlo->setMaxLength(8);
    chfilial = Nomeado(new QCheckBox(QStringLiteral("Pedido")), "chfilial");
    cbFilial = Combo("cbFilial");
    dtde = Nomeado(new TDataFiltro, "dtde");
    dtate = Nomeado(new TDataFiltro, "dtate");
    dtde->DefineData(Clock().Now().date());
    dtate->DefineData(Clock().Now().date());
    chVendedor = Nomeado(new QCheckBox(QStringLiteral("Vendedor")), "chVendedor");
    cbvendedor = Combo("cbvendedor");
    chCliente = Nomeado(new QCheckBox(QStringLiteral("Cliente")), "chCliente");
    cbfilcli = Combo("cbfilcli");
    cdcliente = Nomeado(new QLineEdit, "cdcliente");
    cdcliente->setMaxLength(6);
    btCliente = Nomeado(new QPushButton(QStringLiteral("...")), "btCliente");
    ednome = Nomeado(new QLineEdit, "ednome");
    edsobrenome = Nomeado(new QLineEdit, "edsobrenome");
    ednome->setReadOnly(true);
    edsobrenome->setReadOnly(true);
    gbOrdemServico = Nomeado(new QGroupBox(QStringLiteral("Ordem de Serviço")), "gbOrdemServico");
    auto* los = new QHBoxLayout(gbOrdemServico);
    chSituacao = Nomeado(new QCheckBox(QStringLiteral("Situação das Tarefas")), "chSituacao");
    cbTipFlgSit =
        Combo("cbTipFlgSit", {QStringLiteral("Possui Tarefas\t0"), QStringLiteral("Não Possui Tarefas\t1")});
    cbFlgSit = Combo("cbFlgSit");
    los->addWidget(chSituacao);
    los->addWidget(cbTipFlgSit);
    los->addWidget(cbFlgSit);
    ck_Operacao = Nomeado(new QCheckBox(QStringLiteral("Tipo")), "ck_Operacao");
    cb_Operacao = Combo("cb_Operacao");
    int l = 0;
    // Puts up to four widgets in the next grid row and moves the row counter l on. The service
    // order group, which spans four columns, is added without it and advances l itself.
    auto linha = [&](QWidget* a, QWidget* b, QWidget* c = nullptr, QWidget* d = nullptr) {
        lf->addWidget(a, l, 0);
        lf->addWidget(b, l, 1);
        if (c) lf->addWidget(c, l, 2);
        if (d) lf->addWidget(d, l, 3);
        ++l;
    };
    linha(new QLabel(QStringLiteral("Nº de Reserva ")), ed_NumRes);
    linha(chfilial, cbFilial);
    linha(new QLabel(QStringLiteral("Nº de Bloco ")), ed_NumBlo);
    linha(new QLabel(QStringLiteral("De:")), dtde, new QLabel(QStringLiteral("Até:")), dtate);
    linha(chVendedor, cbvendedor);
    linha(chCliente, cbfilcli, cdcliente, btCliente);
    linha(new QLabel, ednome, edsobrenome);
    lf->addWidget(gbOrdemServico, l++, 0, 1, 4);
    linha(ck_Operacao, cb_Operacao);
    pcFiltros->addTab(filtros, QStringLiteral("Filtros"));

    // page "+ Filtros"
    auto* mais = new QWidget;
    auto* lm = new QGridLayout(mais);
    auto* gbAprov = new QGroupBox(QStringLiteral("Aprovação de Crédito/Cliente"));
    auto* la = new QGridLayout(gbAprov);
    chAprov = Nomeado(new QCheckBox(QStringLiteral("Aprovação de Crédito")), "chAprov");
    cbAprova = Combo("cbAprova", {QStringLiteral("Aprovado\tA"), QStringLiteral("Reprovado\tR"),
                                  QStringLiteral("Em Aprovação\tE")});
    lcDescAprova = Combo("lcDescAprova");
    ck_TipoEntrega =
        Nomeado(new QCheckBox(QStringLiteral("Considerar o tipo \"Não Entrega (Apenas Orçamento)\"")),
                "ck_TipoEntrega");
    chAprCli = Nomeado(new QCheckBox(QStringLiteral("Aprovação de Cliente")), "chAprCli");
    cbAprCli = Combo("cbAprCli", {QStringLiteral("Aberto\tA"), QStringLiteral("Aprovado\t1"),
                                  QStringLiteral("Reprovado\t2")});
    la->addWidget(chAprov, 0, 0);
    la->addWidget(cbAprova, 0, 1);
    la->addWidget(lcDescAprova, 0, 2);
    la->addWidget(ck_TipoEntrega, 1, 0, 1, 3);
    la->addWidget(chAprCli, 2, 0);
    la->addWidget(cbAprCli, 2, 1);
    lm->addWidget(gbAprov, 0, 0, 1, 2);
    gbVeiculo = Nomeado(new QGroupBox(QStringLiteral("Veículo")), "gbVeiculo");
    auto* lv = new QFormLayout(gbVeiculo);
    ed_Placas = Nomeado(new QLineEdit, "ed_Placas");
    ed_Placas->setMaxLength(7);
    // textEdited comes only from the user's typing, so the setText here does not call this again.
    // The comparison avoids rewriting a text already in capitals, which would send the cursor to
    // its end.
    connect(ed_Placas, &QLineEdit::textEdited, ed_Placas, [this](const QString& t) {
        if (t != t.toUpper()) ed_Placas->setText(t.toUpper());
    });
    ed_Km = Nomeado(new QLineEdit, "ed_Km");
    ed_Km->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), ed_Km));
    lv->addRow(QStringLiteral("Placas:"), ed_Placas);
    lv->addRow(QStringLiteral("Km:"), ed_Km);
    lm->addWidget(gbVeiculo, 1, 0);
    auto* gbSit = new QGroupBox(QStringLiteral("Situação do DAV/PV"));
    auto* ls = new QHBoxLayout(gbSit);
    ck_Situacao = Nomeado(new QCheckBox, "ck_Situacao");
    cb_Situacao = Combo("cb_Situacao", {QStringLiteral("Aberto\tA"), QStringLiteral("Cancelado\tC"),
                                        QStringLiteral("Vendido\tE")});
    ls->addWidget(ck_Situacao);
    ls->addWidget(cb_Situacao);
    lm->addWidget(gbSit, 1, 1);
    auto* gbProd = new QGroupBox(QStringLiteral("Produto"));
    auto* lp = new QGridLayout(gbProd);
    chProduto = Nomeado(new QCheckBox(QStringLiteral("Descrição")), "chProduto");
    cdproduto = Nomeado(new QLineEdit, "cdproduto");
    btProduto = Nomeado(new QPushButton(QStringLiteral("...")), "btProduto");
    eddesmat = Nomeado(new QLineEdit, "eddesmat");
    edespmat = Nomeado(new QLineEdit, "edespmat");
    eddesmat->setReadOnly(true);
    edespmat->setReadOnly(true);
    lp->addWidget(chProduto, 0, 0);
    lp->addWidget(cdproduto, 0, 1);
    lp->addWidget(btProduto, 0, 2);
    lp->addWidget(eddesmat, 1, 1);
    lp->addWidget(edespmat, 1, 2);
    lm->addWidget(gbProd, 2, 0, 1, 2);
    auto* gbSitIte = new QGroupBox(QStringLiteral("Situação"));
    auto* li = new QHBoxLayout(gbSitIte);
    ckSituacaoItem = Nomeado(new QCheckBox, "ckSituacaoItem");
    CBExcetoSituacao = Nomeado(new QComboBox, "CBExcetoSituacao");
    CBExcetoSituacao->addItems({QStringLiteral("Situação"), QStringLiteral("Exceto Situação")});
    CBSituacaoItem = Combo("CBSituacaoItem");
    li->addWidget(ckSituacaoItem);
    li->addWidget(CBExcetoSituacao);
    li->addWidget(CBSituacaoItem);
    lm->addWidget(gbSitIte, 3, 0);
    auto* gbCtr = new QGroupBox(QStringLiteral("Unidade de Negócios do Vendedor"));
    auto* lc = new QHBoxLayout(gbCtr);
    ck_ctr = Nomeado(new QCheckBox, "ck_ctr");
    cb_ctr = Combo("cb_ctr");
    lc->addWidget(ck_ctr);
    lc->addWidget(cb_ctr);
    lm->addWidget(gbCtr, 3, 1);
    pcFiltros->addTab(mais, QStringLiteral("+ Filtros"));

    // grids
    gdPedido = Nomeado(new TwwDBGrid, "gdPedido");
    gdPedido->SetDataSource(&dm_->SrcPes);
    gdPedido->SetOptions(gdPedido->Options() | dgRowSelect);
    gdPedido->SetReadOnly(true);
    gdPedido->SetTitleLines(2);
    // Stays disabled until a search leaves rows to choose from; Pesquisar switches it.
    gdPedido->setEnabled(false);
    gdPedido->Selected.Assign(ColunasDAV(true));
    gdPedido->ApplySelected();
    // The picture is asked for per painted row, so the values are read with ValueAt by row number,
    // without moving the cursor. Moving it would make the lines grid load another document. A
    // result without FLGEST answers -1.
    gdPedido->setItemDelegate(new TImagemCelula(gdPedido, QStringLiteral("FLGEST"), [this](int row) {
        TDataSet& q = dm_->qrDin_Pes;
        TField* f = q.FindField(QStringLiteral("FLGEST"));
        TField* b = q.FindField(QStringLiteral("FLGBON"));
        if (!f) return -1;
        return ImagemSituacao(q.ValueAt(row, f).toString(), b && q.ValueAt(row, b).toString() == "T", false);
    }));
    DefineGradeResultado(gdPedido);
    gd_Itens = Nomeado(new TwwDBGrid, "gd_Itens");
    gd_Itens->SetDataSource(&dm_->ds_Item);
    gd_Itens->SetReadOnly(true);
    gd_Itens->Selected.Assign(
        QStringList{QStringLiteral("REFPRO\t15\tReferência\tF"), QStringLiteral("NOMPRO\t40\tProduto\tF"),
                    QStringLiteral("NUMITE\t4\tItem\tF"), QStringLiteral("QTDITE\t8\tQtd.\tF"),
                    QStringLiteral("VLRITE\t10\tValor\tF"), QStringLiteral("FLGEST\t3\tSit.\tF")});
    gd_Itens->ApplySelected();
    // The status comes from the line's own row, but the bonus flag from the current document, to
    // which all the lines shown belong.
    gd_Itens->setItemDelegate(new TImagemCelula(gd_Itens, QStringLiteral("FLGEST"), [this](int row) {
        TDataSet& q = dm_->qr_Item;
        TField* f = q.FindField(QStringLiteral("FLGEST"));
        TField* b = dm_->qrDin_Pes.FindField(QStringLiteral("FLGBON"));
        if (!f) return -1;
        return ImagemSituacao(q.ValueAt(row, f).toString(), b && b->AsString() == "T", true);
    }));
    gd_Itens->installEventFilter(this);
    layout->addWidget(gdPedido, 2);
    layout->addWidget(gd_Itens, 1);

    // the lines follow the document under the cursor
    dm_->SrcPes.OnDataChange = [this](TDataSource*, TField* campo) {
        if (!campo) Executa([this] { dm_->AbreItens(); });
    };

    // enabling by the boxes
    Habilita(chfilial, {cbFilial});
    Habilita(chVendedor, {cbvendedor});
    Habilita(chCliente, {cbfilcli, cdcliente, btCliente});
    Habilita(chSituacao, {cbTipFlgSit, cbFlgSit});
    Habilita(ck_Operacao, {cb_Operacao});
    Habilita(chAprov, {cbAprova, lcDescAprova, ck_TipoEntrega});
    Habilita(chAprCli, {cbAprCli});
    Habilita(ck_Situacao, {cb_Situacao});
    Habilita(chProduto, {cdproduto, btProduto});
    Habilita(ckSituacaoItem, {CBExcetoSituacao, CBSituacaoItem});
    Habilita(ck_ctr, {cb_ctr});
    // Ticking the box sets the delivery option to match the approval already chosen: off for "E",
    // on for anything else. The reasons are read from the database only while the dialog is
    // showing, since AoMostrar loads them for a box ticked earlier.
    connect(chAprov, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado) ck_TipoEntrega->setChecked(cbAprova->Value() != QLatin1String("E"));
        if (marcado && mostrando_) CarregaMotivos();
    });
    // activated comes only from a choice by the user, currentIndexChanged also from a change made
    // by code. So the delivery option follows the user alone, while the list of reasons follows
    // each change of the approval.
    connect(cbAprova, qOverload<int>(&QComboBox::activated), this, [this] { AprovacaoFechada(); });
    connect(cbAprova, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (mostrando_) Executa([this] { CarregaMotivos(); });
    });
    // Clears the choice on ticking as well as on unticking, so the filter starts with nothing
    // selected.
    connect(ck_Situacao, &QCheckBox::toggled, this, [this] { cb_Situacao->setCurrentIndex(-1); });
    // "0" is the value of "Possui Tarefas". It is set only when nothing is chosen, so an earlier
    // choice survives.
    connect(chSituacao, &QCheckBox::toggled, this, [this](bool marcado) {
        if (marcado && cbTipFlgSit->Value().isEmpty()) cbTipFlgSit->SetValue(QStringLiteral("0"));
    });
    connect(cb_Operacao, qOverload<int>(&QComboBox::activated), this, [this] { TipoFechado(); });
    connect(btPesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    connect(btCliente, &QPushButton::clicked, this, [this] { Executa([this] { ClienteBotao(); }); });
    connect(btProduto, &QPushButton::clicked, this, [this] { Executa([this] { ProdutoBotao(); }); });
    // The filter catches the loss of focus of these two fields, see eventFilter.
    cdcliente->installEventFilter(this);
    cdproduto->installEventFilter(this);
    resize(900, 640);
}

TfrmAchaOrd::~TfrmAchaOrd() {
    // The handler captures this form, and the data module goes on living after it. Left in place,
    // the next move in the result would call into a destroyed object.
    dm_->SrcPes.OnDataChange = nullptr;
    if (frmAchaOrd == this) frmAchaOrd = nullptr;
}

// Ties controls to their box: they are enabled while it is ticked and itself enabled. Unticking
// also empties the combos, except cbAprova and cbTipFlgSit, which keep their choice. The work is
// done on toggled only, so code that merely enables or disables the box has to update the controls
// itself, as AoMostrar does for a single type.
void TfrmAchaOrd::Habilita(QCheckBox* caixa, const std::vector<QWidget*>& controles) {
    auto aplica = [caixa, controles] {
        for (QWidget* w : controles) {
            PintaHabilitado(w, caixa->isChecked() && caixa->isEnabled());
            if (!caixa->isChecked())
                if (auto* c = qobject_cast<QComboBox*>(w)) {
                    if (c->objectName() != QLatin1String("cbAprova") &&
                        c->objectName() != QLatin1String("cbTipFlgSit"))
                        c->setCurrentIndex(-1);
                }
        }
    };
    // The controls are captured by value, because the list passed in is gone when the box is
    // toggled. The call after connecting gives them their initial state.
    connect(caixa, &QCheckBox::toggled, this, aplica);
    aplica();
}

// ---- entry, showing and closing ----

bool TfrmAchaOrd::LocalizaDAV(const QString& Operacoes) {
    // The operations stay in the rules after the dialog closes, so a later call to Mostra alone
    // offers the same types again.
    regras_.Operacoes = Operacoes;
    return Mostra();
}

bool TfrmAchaOrd::Mostra() {
    return ExecutaModal();
}

void TfrmAchaOrd::AoMostrar() {
    setWindowTitle(QStringLiteral("Pesquisa DAV/Pré-Venda"));
    // Set before the lists are refilled, so that changes to the approval from here on load its
    // reasons.
    mostrando_ = true;
    if (chAprov->isChecked()) CarregaMotivos();
    const std::pair<TMapListCombo*, int> dominios[] = {{cbFilial, 31}, {cbfilcli, 31},       {cbvendedor, 55},
                                                       {cbFlgSit, 77}, {CBSituacaoItem, 80}, {cb_ctr, 38}};
    for (const auto& [combo, tipo] : dominios) {
        // Refilling replaces the items, so the value is saved first and selected again afterwards.
        // That is how a filter survives from one showing to the next.
        const QString valor = combo->Value();
        CarregaComboDominio(*combo, tipo);
        // "Todas" takes index 0 with an empty code. Filtros passes on both index and code, which
        // keeps it apart from no choice at all, index -1.
        if (combo == cb_ctr) combo->SetItems(QStringList{QStringLiteral("Todas\t")} + combo->Items());
        combo->SetValue(valor);
    }
    PintaHabilitado(ed_NumBlo, true);
    gbVeiculo->setVisible(dm_->UsaPlaca());
    const QString tipo = cb_Operacao->Value();
    cb_Operacao->SetItems(TiposOferecidos(regras_.Operacoes));
    const QStringList tipos = cb_Operacao->Items();
    // With one type allowed the filter is forced. The box has to be enabled and ticked first, so
    // that Habilita opens the combo, then the type is selected, and only then are both locked.
    // TipoFechado is called by hand because selecting from code does not emit activated.
    if (tipos.size() == 1) {
        ck_Operacao->setEnabled(true);
        ck_Operacao->setChecked(true);
        cb_Operacao->setCurrentIndex(0);
        TipoFechado();
        ck_Operacao->setEnabled(false);
        PintaHabilitado(cb_Operacao, false);
        chfilial->setFocus();
    } else {
        // With several types, or none, the filter starts unticked. The earlier type is put back
        // after that, because unticking empties the combo.
        ck_Operacao->setEnabled(true);
        ck_Operacao->setChecked(false);
        cb_Operacao->SetValue(tipo);
        TipoFechado();
        ck_Operacao->setFocus();
    }
}

// The flag goes first, so later changes to the controls read nothing from the database. The result
// itself is not closed here: the caller still needs its current row, which is the chosen document.
void TfrmAchaOrd::AoFechar() {
    mostrando_ = false;
    dm_->FechaAprovacao();
    dm_->qr_Cfg.Close();
    regras_.Para();
}

// The task filters apply to type "S" only. For another type the box is unticked as well, which
// through Habilita also clears the task status.
void TfrmAchaOrd::TipoFechado() {
    const bool os = cb_Operacao->Value() == QLatin1String("S");
    gbOrdemServico->setEnabled(os);
    chSituacao->setEnabled(os);
    if (!os) chSituacao->setChecked(false);
}

// Runs when the user picks an approval: "A" and "R" tick the delivery option, "E" unticks it, and
// any other value leaves it alone.
void TfrmAchaOrd::AprovacaoFechada() {
    const QString v = cbAprova->Value();
    if (v == QLatin1String("A") || v == QLatin1String("R")) ck_TipoEntrega->setChecked(true);
    if (v == QLatin1String("E")) ck_TipoEntrega->setChecked(false);
}

// Reasons exist only for "A" and "R", each value with its own list. For "E" or no choice the query
// is closed and the combo emptied and hidden.
void TfrmAchaOrd::CarregaMotivos() {
    const QString v = cbAprova->Value();
    if (v == QLatin1String("A") || v == QLatin1String("R")) {
        dm_->AbreAprovacao(v);
        QStringList itens;
        TDataSet& q = dm_->qr_Aprovacao;
        // Shows the description and keeps CODTAB as the value, in the combo's "text, tab, value"
        // form.
        for (q.First(); !q.Eof(); q.Next())
            itens << q.FieldByName(QStringLiteral("DESAPR"))->AsString() + QLatin1Char('\t') +
                         q.FieldByName(QStringLiteral("CODTAB"))->AsString();
        lcDescAprova->SetItems(itens);
        lcDescAprova->setVisible(true);
    } else {
        dm_->FechaAprovacao();
        lcDescAprova->SetItems({});
        lcDescAprova->setVisible(false);
    }
}

// ---- filters ----

TFiltrosDAV TfrmAchaOrd::Filtros() const {
    // Copies the controls without checking them. Each filter travels as its box and its value, so
    // a value may be present while its box is off, and the rules must look at the box first.
    TFiltrosDAV f;
    f.Situacao = ck_Situacao->isChecked();
    f.ValorSituacao = cb_Situacao->Value();
    f.UnidadeNegocio = ck_ctr->isChecked();
    f.IndiceUnidade = cb_ctr->currentIndex();
    f.CodigoUnidade = cb_ctr->Value();
    f.SituacaoItem = ckSituacaoItem->isChecked();
    // Index 1 is "Exceto Situação", the second of the two items added in the constructor.
    f.ExcetoSituacao = CBExcetoSituacao->currentIndex() == 1;
    f.ValorSituacaoItem = CBSituacaoItem->Value();
    f.Tipo = ck_Operacao->isChecked();
    f.ValorTipo = cb_Operacao->Value();
    f.Filial = chfilial->isChecked();
    f.ValorFilial = cbFilial->Value();
    f.Vendedor = chVendedor->isChecked();
    f.ValorVendedor = cbvendedor->Value();
    f.Cliente = chCliente->isChecked();
    f.FilialCliente = cbfilcli->Value();
    f.CodigoCliente = cdcliente->text();
    f.Produto = chProduto->isChecked();
    f.Referencia = cdproduto->text();
    // The four keys come from the last product found by ProdutoBotao, not from the text in the
    // field.
    f.FILMAT = produto_.FilMat;
    f.CODMAT = produto_.CodMat;
    f.CODCOR = produto_.CodCor;
    f.CODTAM = produto_.CodTam;
    f.De = dtde->Data();
    f.Ate = dtate->Data();
    f.NumeroBloco = ed_NumBlo->text();
    f.NumeroReserva = ed_NumRes->text();
    f.Placas = gbVeiculo->isVisibleTo(this) || !isVisible() ? ed_Placas->text() : QString();
    f.Km = gbVeiculo->isVisibleTo(this) || !isVisible() ? ed_Km->text() : QString();
    f.AprovacaoCredito = chAprov->isChecked();
    f.ValorAprovacao = cbAprova->Value();
    f.MotivoVisivel = lcDescAprova->isVisibleTo(this) && f.ValorAprovacao != QLatin1String("E");
    f.CodigoMotivo = lcDescAprova->Value();
    f.NaoEntrega = ck_TipoEntrega->isChecked();
    f.AprovacaoCliente = chAprCli->isChecked();
    f.ValorAprovacaoCliente = cbAprCli->Value();
    f.Tarefas = chSituacao->isChecked();
    f.TipoTarefa = cbTipFlgSit->Value();
    f.SituacaoTarefa = cbFlgSit->Value();
    return f;
}

// ---- actions ----

void TfrmAchaOrd::Pesquisar() {
    // Moving the focus fires FocusOut on the field being edited, and eventFilter then resolves the
    // customer or product. Without it, a search started from the keyboard would read the filters
    // before the last typed code was looked up.
    focusNextChild(); // a pending edit is taken
    const bool ocultar = Sessao && Sessao->OcultarComandas;
    gdPedido->setEnabled(false);
    const TAchaOrd::TResultado r = regras_.Pesquisa(Filtros(), ocultar);
    if (r == TAchaOrd::TResultado::Encontrada) {
        gdPedido->Selected.Assign(ColunasDAV(gbVeiculo->isVisibleTo(this) || !isVisible()));
        gdPedido->ApplySelected();
        // Set after the search, on the field of the result now open. The format keeps one digit
        // before the decimals and two after: 0.5 shows as 0.50.
        if (TField* v = dm_->qrDin_Pes.FindField(QStringLiteral("VLRTOT")))
            v->DisplayFormat = QStringLiteral("###,###,###,##0.00");
        gdPedido->setEnabled(true);
        gdPedido->setFocus();
    } else {
        // When nothing was found or a check stopped the search, the grid comes back only if the
        // data set is still open with rows in it.
        gdPedido->setEnabled(dm_->qrDin_Pes.Active() && !dm_->qrDin_Pes.IsEmpty());
    }
}

// Copies nothing: the choice is the current row of qrDin_Pes, which stays open for the caller
// after accept.
void TfrmAchaOrd::Escolher() {
    if (!dm_->qrDin_Pes.Active() || dm_->qrDin_Pes.IsEmpty()) {
        Mensagem(QStringLiteral("Nenhum pedido foi selecionado!"), QStringLiteral("Erro"), 0);
        return;
    }
    accept();
}

// Checks the typed branch and code when the code field is left. The code is padded on the left to
// six characters before the lookup, so "123" is searched as three blanks and 123. If one of the
// two is missing the branch is cleared too; if the pair is complete but unknown, the branch stays
// and only the code has to be typed again.
void TfrmAchaOrd::ClienteSaida() {
    QString filial = cbfilcli->Value().trimmed();
    QString codigo = cdcliente->text().trimmed();
    bool ok = false;
    if (!filial.isEmpty() && !codigo.isEmpty()) {
        codigo = PreencheEsquerda(codigo, QLatin1Char(' '), 6);
        ok = AchaPar().LocalizaParceiro(filial, codigo, false);
    }
    if (!ok) {
        cdcliente->clear();
        ednome->clear();
        edsobrenome->clear();
        if (filial.isEmpty() || codigo.trimmed().isEmpty()) cbfilcli->setCurrentIndex(-1);
        return;
    }
    // Written back from the variables, because the search takes them by reference and they hold
    // the partner it found. The names come from the record it left current in its own data module.
    cbfilcli->SetValue(filial);
    cdcliente->setText(codigo);
    const TDataSet& r = AchaPar().Dm().qrDin_Parceiro;
    ednome->setText(r.FieldByName(QStringLiteral("NOMCLI"))->AsString());
    edsobrenome->setText(r.FieldByName(QStringLiteral("ULTNOM"))->AsString());
}

// Starts the partner search with both keys empty, whatever has been typed. Giving up clears the
// code and the names but leaves the branch.
void TfrmAchaOrd::ClienteBotao() {
    QString filial, codigo;
    if (AchaPar().LocalizaParceiro(filial, codigo, false)) {
        cbfilcli->SetValue(filial);
        cdcliente->setText(codigo);
        const TDataSet& r = AchaPar().Dm().qrDin_Parceiro;
        ednome->setText(r.FieldByName(QStringLiteral("NOMCLI"))->AsString());
        edsobrenome->setText(r.FieldByName(QStringLiteral("ULTNOM"))->AsString());
    } else {
        cdcliente->clear();
        ednome->clear();
        edsobrenome->clear();
    }
}

// Leaving the field with a reference in it does the same as pressing the button. An empty one only
// clears the descriptions and starts no search.
void TfrmAchaOrd::ProdutoSaida() {
    if (cdproduto->text().trimmed().isEmpty()) {
        eddesmat->clear();
        edespmat->clear();
        return;
    }
    ProdutoBotao();
}

// Resolves the reference to the four keys of a grade item, by the installed search or, without
// one, by looking up the typed text directly. In the second case an empty reference fails at once.
void TfrmAchaOrd::ProdutoBotao() {
    QString referencia = cdproduto->text();
    TChaveGrade chave;
    bool ok;
    if (const TLocalizaGrade& localiza = LocalizaGradeRegistrado()) {
        ok = localiza(referencia, chave);
    } else {
        // until the grade search installs itself: a reference that names a grade item
        ok = !referencia.trimmed().isEmpty() && dm_->BuscaGrade(referencia.trimmed());
        if (ok) {
            const TDataSet& g = dm_->qrBusGrade;
            chave = {g.FieldByName(QStringLiteral("FILMAT"))->AsString(),
                     g.FieldByName(QStringLiteral("CODMAT"))->AsString(),
                     g.FieldByName(QStringLiteral("CODCOR"))->AsInteger(),
                     g.FieldByName(QStringLiteral("CODTAM"))->AsInteger()};
        }
    }
    // The installed search may have returned another reference, and it does not fill qrBusGrade.
    // Looking the item up again puts its row there for the descriptions below, and also rejects a
    // reference that cannot be found.
    if (ok) ok = dm_->BuscaGrade(referencia.trimmed());
    if (!ok) {
        // The keys are dropped together with the texts, so a failed lookup cannot leave the filter
        // on the previous product.
        produto_ = {};
        cdproduto->clear();
        eddesmat->clear();
        edespmat->clear();
        return;
    }
    produto_ = chave;
    const TDataSet& g = dm_->qrBusGrade;
    cdproduto->setText(referencia.trimmed());
    eddesmat->setText(g.FieldByName(QStringLiteral("DESMAT"))->AsString());
    const QString grade = g.FieldByName(QStringLiteral("DIVISAO"))->AsString() + QStringLiteral(" - ") +
                          g.FieldByName(QStringLiteral("SUBDIVISAO"))->AsString();
    // Nothing is shown when both names are empty or both are "NAO USA". With only one in use the
    // text stays whole, as in "NAO USA - 42".
    edespmat->setText(grade == QLatin1String(" - ") || grade == QLatin1String("NAO USA - NAO USA") ? QString()
                                                                                                   : grade);
}

// The loss of focus is acted on but passed along, since the field needs it for its own handling.
// Enter on the lines grid chooses the document and is consumed, so the grid does not handle it as
// well; both the main key and the keypad one count.
bool TfrmAchaOrd::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (o == cdcliente) Executa([this] { ClienteSaida(); });
        if (o == cdproduto) Executa([this] { ProdutoSaida(); });
    }
    if (o == gd_Itens && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Executa([this] { Escolher(); });
            return true;
        }
    }
    return TfrmLookup::eventFilter(o, e);
}

TfrmAchaOrd& AchaOrd() {
    if (!frmAchaOrd) {
        if (!dmAchaOrd) dmAchaOrd = new TdmAchaOrd;
        // The pointer is not stored here because the constructor registers the form in frmAchaOrd,
        // which the return below relies on. Form and data module are created on the first call and
        // reused afterwards.
        new TfrmAchaOrd(dmAchaOrd);
    }
    return *frmAchaOrd;
}

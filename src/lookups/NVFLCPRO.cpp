/*
 * Runs the product search dialog: tabs of filters on the left, the result grid with an optional
 * stock panel on the right. The search rules live in regras_, which opens the dialog through the
 * MostraDialogo callback. Pesquisar copies the controls into a TFiltrosProduto and hands it to
 * regras_, which answers with rows, nothing, or a stop that names the field at fault. Each move in
 * the grid comes back through OnDataChange to LinhaAtual, which updates the choice held by regras_
 * and, if shown, the stock panel; Escolher then confirms that choice and closes. The data sets in
 * dm_ are shared by all these steps and are closed in AoFechar, after which the choice remains
 * only in regras_.
 */
#include "lookups/NVFLCPRO.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGEREstoque.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUParamCfgSistema.h"
#include "lookups/NVFLCCLA.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor of the first instance and cleared by its destructor, so it is null
// whenever AchaPro() has to build a dialog.
TfrmAchaPro* frmAchaPro = nullptr;

namespace {

// Codes are padded with spaces, so a string of spaces has to count as blank too.
bool Branco(const QString& s) {
    return s.trimmed().isEmpty();
}

// Gives an empty string when the query is closed, has no row or lacks the field, so a label filled
// from it is cleared instead of keeping an old name.
QString Valor(const TDataSet& q, const char* campo) {
    const TField* f = q.Active() && !q.IsEmpty() ? q.FindField(QLatin1String(campo)) : nullptr;
    return f ? f->AsString() : QString();
}

} // namespace

// Dm must not be null, since regras_ is built from it, and it must outlive the dialog. The signal
// connections come last because they need the controls to exist.
TfrmAchaPro::TfrmAchaPro(TdmAchaPro* Dm, QWidget* parent) : TfrmLookup(parent), dm_(Dm), regras_(*Dm) {
    setObjectName(QStringLiteral("frmAchaPro"));
    setWindowTitle(QStringLiteral("Pesquisa produtos"));
    if (!frmAchaPro) frmAchaPro = this;
    regras_.MostraDialogo = [this] { return Dialogo(); };

    auto* layout = new QHBoxLayout(this);
    auto* esquerda = new QWidget;
    esquerda->setFixedWidth(360);
    auto* le = new QVBoxLayout(esquerda);
    pc_Filtros = new QTabWidget;
    pc_Filtros->setObjectName(QStringLiteral("pc_Filtros"));
    le->addWidget(pc_Filtros, 1);

    // "Geral"
    auto* geral = new QWidget;
    // Object names are more than labels here: Pesquisar finds the page and the control of a
    // stopped search by them through findChild, so a renamed one is no longer reached.
    geral->setObjectName(QStringLiteral("ts_Geral"));
    auto* lg = new QVBoxLayout(geral);
    grbREFBAS = new QGroupBox(QStringLiteral("&Referência básica do produto:"));
    grbREFBAS->setObjectName(QStringLiteral("grbREFBAS"));
    auto* lrb = new QHBoxLayout(grbREFBAS);
    ckREFBAS = CaixaFiltro("ckREFBAS", QStringLiteral("Código"));
    edREFBAS = EditFiltro("edREFBAS", 0, false);
    edREFBAS->setToolTip(QStringLiteral("Utilize o sinal % para indicar referência parcial"));
    lrb->addWidget(ckREFBAS);
    lrb->addWidget(edREFBAS);
    edProdutoInicia = EditFiltro("edProdutoInicia", 30);
    edProdutoCom = EditFiltro("edProdutoCom", 30);
    grbNomeProd = ParFiltro(QStringLiteral("&Nome do produto:"), edProdutoInicia, edProdutoCom);
    ed_EspIni = EditFiltro("ed_EspIni", 30);
    ed_EspCon = EditFiltro("ed_EspCon", 30);
    gb_Esp = ParFiltro(QStringLiteral("&Especificação:"), ed_EspIni, ed_EspCon);
    edMarIni = EditFiltro("edMarIni");
    edMarCon = EditFiltro("edMarCon");
    grbMarca = ParFiltro(QStringLiteral("&Marca:"), edMarIni, edMarCon);
    rgAtivos = new QGroupBox(QStringLiteral("&Situação"));
    rgAtivos->setObjectName(QStringLiteral("rgAtivos"));
    auto* la = new QHBoxLayout(rgAtivos);
    const char* situacoes[] = {"Todos", "Ativos ", "Desativados"};
    for (int i = 0; i < 3; ++i) {
        rbAtivos[i] = new QRadioButton(QLatin1String(situacoes[i]));
        la->addWidget(rbAtivos[i]);
    }
    rbAtivos[0]->setChecked(true);
    for (QGroupBox* g : {grbREFBAS, grbNomeProd, gb_Esp, grbMarca, rgAtivos})
        lg->addWidget(g);
    lg->addStretch();
    pc_Filtros->addTab(geral, QStringLiteral("&Geral"));

    // "Outros Filtros"
    auto* outros = new QWidget;
    outros->setObjectName(QStringLiteral("ts_Outros"));
    auto* lo = new QVBoxLayout(outros);
    grbOutrosFiltros = new QGroupBox(QStringLiteral("&Outros filtros:"));
    grbOutrosFiltros->setObjectName(QStringLiteral("grbOutrosFiltros"));
    auto* lof = new QGridLayout(grbOutrosFiltros);
    // MontaFiltrosProduto returns the next free row of the layout, which is where the stock box
    // goes.
    const int proxima =
        MontaFiltrosProduto(lof, "CheckBoxMarca", QStringLiteral("Produtor"), QStringLiteral("Classe"));
    Ck_estPos = CaixaFiltro("Ck_estPos", QStringLiteral("Estoque Positivo"));
    lof->addWidget(Ck_estPos, proxima, 0, 1, 3);
    lo->addWidget(grbOutrosFiltros);
    lo->addStretch();
    pc_Filtros->addTab(outros, QStringLiteral("Outros &Filtros"));

    // "Contendo Grade Com"
    auto* grade = new QWidget;
    grade->setObjectName(QStringLiteral("ts_Grade"));
    auto* lgr = new QVBoxLayout(grade);
    gb_Ref = new QGroupBox(QStringLiteral("&Referências:"));
    gb_Ref->setObjectName(QStringLiteral("gb_Ref"));
    auto* lr = new QGridLayout(gb_Ref);
    CheckBoxRef = CaixaFiltro("CheckBoxRef", QStringLiteral("de Grade"));
    edReferencia = EditFiltro("edReferencia", 30);
    ckREFEAN = CaixaFiltro("ckREFEAN", QStringLiteral("de Venda "));
    edREFEAN = EditFiltro("edREFEAN", 0, false);
    lr->addWidget(CheckBoxRef, 0, 0);
    lr->addWidget(edReferencia, 0, 1);
    lr->addWidget(ckREFEAN, 1, 0);
    lr->addWidget(edREFEAN, 1, 1);
    ed_DesGraIni = EditFiltro("ed_DesGraIni", 30);
    ed_DesGraCon = EditFiltro("ed_DesGraCon", 30);
    gb_DescricaoGrade = ParFiltro(QStringLiteral("Descrição da Grade"), ed_DesGraIni, ed_DesGraCon);
    gb_Fonetica = new QGroupBox(QStringLiteral("Palavras &associadas ao produto:"));
    gb_Fonetica->setObjectName(QStringLiteral("gb_Fonetica"));
    auto* lf = new QGridLayout(gb_Fonetica);
    edFonetica = EditFiltro("edFonetica", 30);
    ckGrafia = CaixaFiltro("ckGrafia", QStringLiteral("Ignora grafia"));
    ckGrafia->setChecked(true);
    chkIgnorarConcatenacao = CaixaFiltro("chkIgnorarConcatenacao", QStringLiteral("Ignora concatenação"));
    chkIgnorarConcatenacao->setToolTip(
        QStringLiteral("Marcado: os números são pesquisados sozinhos, sem juntar à palavra seguinte.\n"
                       "Ex.: \"1 KG\" pesquisa \"1 - KG\".\n"
                       "Desmarcado: \"1 KG\" pesquisa \"1 - KG - 1KG\"."));
    lf->addWidget(new QLabel(QStringLiteral("Palavras")), 0, 0);
    lf->addWidget(edFonetica, 0, 1);
    lf->addWidget(ckGrafia, 1, 0);
    lf->addWidget(chkIgnorarConcatenacao, 1, 1);
    gb_Grade = new QGroupBox(QStringLiteral("Gra&de:"));
    gb_Grade->setObjectName(QStringLiteral("gb_Grade"));
    auto* lgd = new QGridLayout(gb_Grade);
    edDivisao = EditFiltro("edDivisao", 10);
    edSubdivisao = EditFiltro("edSubdivisao", 10);
    lgd->addWidget(new QLabel(QStringLiteral("Divisão")), 0, 0);
    lgd->addWidget(edDivisao, 0, 1);
    lgd->addWidget(new QLabel(QStringLiteral("Subdivisão")), 1, 0);
    lgd->addWidget(edSubdivisao, 1, 1);
    gb_For = new QGroupBox(QStringLiteral("F&ornecedor:"));
    gb_For->setObjectName(QStringLiteral("gb_For"));
    auto* lfo = new QGridLayout(gb_For);
    ckFornecedor = CaixaFiltro("ckFornecedor", QStringLiteral("Código"));
    edFilFor = ComboFiltro("edFilFor");
    edCodFor = EditFiltro("edCodFor", 6, false);
    DBNOMCLI = new QLabel;
    DBNOMCLI->setObjectName(QStringLiteral("DBNOMCLI"));
    DBULTNOM = new QLabel;
    DBULTNOM->setObjectName(QStringLiteral("DBULTNOM"));
    lfo->addWidget(ckFornecedor, 0, 0);
    lfo->addWidget(edFilFor, 0, 1);
    lfo->addWidget(edCodFor, 0, 2);
    lfo->addWidget(DBNOMCLI, 1, 0, 1, 3);
    lfo->addWidget(DBULTNOM, 2, 0, 1, 3);
    for (QGroupBox* g : {gb_Ref, gb_DescricaoGrade, gb_Fonetica, gb_Grade, gb_For})
        lgr->addWidget(g);
    lgr->addStretch();
    pc_Filtros->addTab(grade, QStringLiteral("&Contendo Grade Com"));

    auto* barra = new QHBoxLayout;
    btPesquisar = new QPushButton(QStringLiteral("&Pesquisar"));
    btPesquisar->setObjectName(QStringLiteral("btPesquisar"));
    btOK = new QPushButton(QStringLiteral("   O&K"));
    btOK->setObjectName(QStringLiteral("btOK"));
    barra->addStretch();
    barra->addWidget(btPesquisar);
    barra->addWidget(btOK);
    le->addLayout(barra);
    layout->addWidget(esquerda);

    // the result and the stock panel
    auto* direita = new QWidget;
    auto* ld = new QVBoxLayout(direita);
    bt_MostraSaldo = new QToolButton;
    bt_MostraSaldo->setObjectName(QStringLiteral("bt_MostraSaldo"));
    bt_MostraSaldo->setToolTip(QStringLiteral("Mostra Saldo de Estoque."));
    bt_MostraSaldo->setCheckable(true);
    CarregaGlifo(bt_MostraSaldo, Glifo::Saldo, 16);
    ld->addWidget(bt_MostraSaldo, 0, Qt::AlignRight);
    auto* st_Saldo = new QSplitter(Qt::Vertical);
    st_Saldo->setObjectName(QStringLiteral("st_Saldo"));
    GridProdutos = new TwwDBGrid;
    GridProdutos->setObjectName(QStringLiteral("GridProdutos"));
    GridProdutos->SetDataSource(&dm_->SrcProduto);
    GridProdutos->SetOptions(GridProdutos->Options() | dgRowSelect);
    GridProdutos->SetReadOnly(true);
    // Stays disabled until a search brings rows; Pesquisar switches it on and off from then on.
    GridProdutos->setEnabled(false);
    GridProdutos->Selected.Assign(
        QStringList{QStringLiteral("VIRTUAL\t10\tSelecionar\tF"), QStringLiteral("FILMAT\t3\tFilial\tF"),
                    QStringLiteral("CODMAT\t5\tCódigo\tF"), QStringLiteral("SIGNAT\t2\t \tF"),
                    QStringLiteral("DESMAT\t30\tDescrição\tF"), QStringLiteral("MARCA\t30\tMarca\tF"),
                    QStringLiteral("ESPMAT\t30\tEspecificação\tF"), QStringLiteral("NOMGRA\t20\tGrade\tF"),
                    QStringLiteral("NOMCLI\t64\tProdutor\tF"), QStringLiteral("ULTNOM\t30\tNome Fantasia\tF"),
                    QStringLiteral("CODEAN\t30\tReferência da venda\tF")});
    GridProdutos->ApplySelected();
    GridProdutos->SetCheckColumn(QStringLiteral("VIRTUAL"));
    // Picks the picture from the sign of SIGNAT in the row being painted, not the current one: -2
    // gives 9, while 0 and 5 give 50. Without the field, -1 is returned.
    GridProdutos->setItemDelegate(new TImagemCelula(GridProdutos, QStringLiteral("SIGNAT"), [this](int l) {
        TDataSet& q = dm_->qrDin_Produto;
        TField* f = q.FindField(QStringLiteral("SIGNAT"));
        if (!f) return -1;
        return q.ValueAt(l, f).toDouble() < 0 ? 9 : 50;
    }));
    DefineGradeResultado(GridProdutos);
    st_Saldo->addWidget(GridProdutos);
    pn_Saldo = new QWidget;
    pn_Saldo->setObjectName(QStringLiteral("pn_Saldo"));
    gd_Saldo = new TwwDBGrid;
    gd_Saldo->setObjectName(QStringLiteral("gd_Saldo"));
    gd_Saldo->SetDataSource(&dm_->ds_SaldoEstoque);
    gd_Saldo->SetReadOnly(true);
    gd_Saldo->SetOptions(gd_Saldo->Options() | dgShowFooter);
    (new QVBoxLayout(pn_Saldo))->addWidget(gd_Saldo);
    pn_Saldo->setVisible(false);
    st_Saldo->addWidget(pn_Saldo);
    ld->addWidget(st_Saldo, 1);
    layout->addWidget(direita, 1);

    // the boxes enable and colour their controls
    Liga(ckREFBAS, edREFBAS, true);
    Liga(CheckBoxProdutor, edMarcaFil, true);
    Liga(CheckBoxProdutor, ComboDlgMarca, true);
    Liga(ck_cla, cb_filcla, true);
    Liga(ck_cla, cb_seqcla, true);
    Liga(ckFornecedor, edFilFor, true);
    Liga(ckFornecedor, edCodFor, true);
    Liga(ck_lpc, cb_lpc, true);
    Liga(CheckBoxDepto, ComboDepto, false);
    for (int i = 0; i < 4; ++i)
        Liga(CheckBoxClasse[i], ComboClasse[i], false);
    Liga(CheckBoxRef, edReferencia, true);
    Liga(ckREFEAN, edREFEAN, true);
    // Connected after the Liga call for the same box, and Qt runs slots in order of connection.
    // The edit is thus already enabled when it is given the focus, which a disabled control would
    // refuse.
    connect(ckREFBAS, &QCheckBox::toggled, this, [this](bool m) {
        if (m) edREFBAS->setFocus();
    });
    for (QCheckBox* c : {CheckBoxRef, ckREFEAN})
        connect(c, &QCheckBox::toggled, this, [this, c] { AlternaFiltrosReferencia(c); });
    // These code boxes react to Enter, Tab and F5 in eventFilter.
    for (QLineEdit* e : {ComboDlgMarca, edCodFor, cb_seqcla})
        e->installEventFilter(this);

    // A null field means that the record changed rather than one field of it, so edits to a single
    // field do not trigger LinhaAtual.
    dm_->SrcProduto.OnDataChange = [this](TDataSource*, TField* f) {
        if (!f) LinhaAtual();
    };
    connect(btPesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    connect(bt_MostraSaldo, &QToolButton::clicked, this, [this] { Executa([this] { MostraSaldo(); }); });
    resize(1000, 620);
}

// The data module is not deleted here and can outlive the dialog, so the callback that captured
// this has to be removed. Clearing the global pointer lets the next AchaPro() build a new dialog
// on the same data module.
TfrmAchaPro::~TfrmAchaPro() {
    dm_->SrcProduto.OnDataChange = nullptr;
    if (frmAchaPro == this) frmAchaPro = nullptr;
}

// Empty without a session; the grid layout is then kept under a section name that carries no user.
QString TfrmAchaPro::Apelido() const {
    return Sessao ? Sessao->ApelidoUsuario : QString();
}

// Makes Controle follow Caixa. It starts disabled without looking at the box, and toggled fires
// only on a change, so the box must be unticked when this is called. Obrigatorio adds the colour
// of a required field while the box is ticked.
void TfrmAchaPro::Liga(QCheckBox* Caixa, QWidget* Controle, bool Obrigatorio) {
    PintaHabilitado(Controle, false);
    connect(Caixa, &QCheckBox::toggled, this, [Controle, Obrigatorio](bool marcado) {
        PintaHabilitado(Controle, marcado);
        if (marcado && Obrigatorio) PintaControle(Controle, CorObrigatorio);
        // Unticking empties a combo, but a line edit keeps its text. A filter's text alone
        // therefore does not say that it is in use; the state of its box does.
        if (!marcado)
            if (auto* c = qobject_cast<QComboBox*>(Controle)) c->setCurrentIndex(-1);
    });
}

// Keeps the two reference boxes exclusive and hides the other filter groups while either is
// ticked. Hidden controls keep their values, and Filtros goes on reading them.
void TfrmAchaPro::AlternaFiltrosReferencia(QCheckBox* Caixa) {
    if (Caixa->isChecked()) {
        QCheckBox* outra = Caixa == CheckBoxRef ? ckREFEAN : CheckBoxRef;
        // Unticking the other box calls this method again through its toggled signal. With
        // CheckBoxRef on and ckREFEAN just ticked, the inner call gets CheckBoxRef unticked, skips
        // this branch and still finds ckREFEAN ticked, so both calls hide the same groups and the
        // recursion ends there.
        outra->setChecked(false);
    }
    const bool referencia = CheckBoxRef->isChecked() || ckREFEAN->isChecked();
    for (QGroupBox* g : {rgAtivos, grbMarca, gb_Esp, grbNomeProd, grbREFBAS, grbOutrosFiltros, gb_For,
                         gb_Grade, gb_Fonetica})
        g->setVisible(!referencia);
}

// ---- entries ----

bool TfrmAchaPro::LocalizaProduto(QString& FilMat, QString& CodMat, bool ExcetoTipo1, bool SoTipo1) {
    return regras_.Localiza(FilMat, CodMat, ExcetoTipo1, SoTipo1);
}

bool TfrmAchaPro::ExisteProduto(const QString& FilMat, const QString& CodMat) {
    return regras_.ExisteProduto(FilMat, CodMat);
}

// Called by regras_ when a choice has to be made on screen. The producer and supplier filters are
// opened first with the keys still in the controls from an earlier run; false means that nothing
// was chosen.
bool TfrmAchaPro::Dialogo() {
    try {
        dm_->AbreFiltros(edMarcaFil->Value(), ComboDlgMarca->text(), edFilFor->Value(), edCodFor->text());
    } catch (const EAbort&) {
        // EAbort is a silent cancel, so it goes on to the caller; in the handler below it would
        // turn into a warning.
        throw;
    } catch (const Exception&) {
        Mensagem(QStringLiteral("Não foi possível preparar os filtros."), QStringLiteral("Aviso"), 1);
        return false;
    }
    return ExecutaModal();
}

void TfrmAchaPro::AoMostrar() {
    // The lists are loaded afresh at every showing, each by the domain number paired with its
    // combo.
    for (auto [combo, tipo] :
         {std::pair{edMarcaFil, 31}, std::pair{cb_filcla, 31}, std::pair{edFilFor, 31},
          std::pair{ComboDepto, 4}, std::pair{ComboClasse[0], 0}, std::pair{ComboClasse[1], 1},
          std::pair{ComboClasse[2], 2}, std::pair{ComboClasse[3], 3}, std::pair{cb_lpc, 79}}) {
        // Reloading the list can lose the selection, so the value is taken before and set again
        // after.
        const QString valor = combo->Value();
        CarregaComboDominio(*combo, tipo);
        combo->SetValue(valor);
    }
    // The first four fields of CFG are the titles of the class filters, in order. A closed or
    // empty CFG leaves them blank. Filtros later passes these same texts on as NomeClasse.
    for (int i = 0; i < 4; ++i) {
        TField* f = dm_->CFG.Active() && !dm_->CFG.IsEmpty() ? dm_->CFG.Fields(i) : nullptr;
        DBTextClass[i]->setText(f ? f->AsString() : QString());
    }
    rbAtivos[0]->setChecked(true);
    GridProdutos->IniAttributes.Enabled = true;
    GridProdutos->IniAttributes.FileName = ArquivoIni();
    // Only a starting section name. Pesquisar replaces it before it loads the layout, and AoFechar
    // saves under whichever name was set last.
    GridProdutos->IniAttributes.SectionName =
        QStringLiteral("_frmAchaProGridProdutos") + Apelido() + QStringLiteral("False");
    const QString classe = Tdmlccla(dm_->Conexao()).TituloClassificacao();
    // An empty title leaves the caption the box already has.
    if (!classe.isEmpty()) ck_cla->setText(classe);
    // This parameter of the current branch decides whether the concatenation box is offered. The
    // flag also travels in the filters, since the state of a hidden box does not tell whether the
    // user could see it.
    mostraConcatenacao_ = TFabricaParamCfgSistema::CriaBoo(dm_->Conexao(), QStringLiteral("IGNJNUMPLV"),
                                                           Sessao ? Sessao->FilialAtual : QString())
                              ->Valor;
    chkIgnorarConcatenacao->setVisible(mostraConcatenacao_);
    bt_MostraSaldo->setEnabled(false);
    // The edit is not visible while another tab is in front or a reference box has hidden its
    // group; the focus is then left alone.
    if (edProdutoInicia->isVisible()) edProdutoInicia->setFocus();
}

// Saves the layout, then closes the queries and puts the stock panel away so that the next showing
// starts without it. A failed save is swallowed, so the queries are closed in that case too.
void TfrmAchaPro::AoFechar() {
    try {
        GridProdutos->SaveToIniFile();
    } catch (const Exception&) {
        // the layout is a convenience
    }
    for (TUniQuery* q :
         {&dm_->CFG, &dm_->qrDin_Produto, &dm_->Marca, &dm_->Fornecedor, &dm_->qr_SaldoEstoque})
        q->Close();
    pn_Saldo->setVisible(false);
    bt_MostraSaldo->setChecked(false);
}

// ---- filters and search ----

TFiltrosProduto TfrmAchaPro::Filtros() const {
    // Copies the controls as they stand, with no checks: each text goes along with the state of
    // its box, and judging them is left to regras_.Pesquisa.
    TFiltrosProduto f;
    f.RefBasica = ckREFBAS->isChecked();
    f.RefBas = edREFBAS->text();
    f.NomeInicia = edProdutoInicia->text();
    f.NomeContem = edProdutoCom->text();
    f.EspIni = ed_EspIni->text();
    f.EspCon = ed_EspCon->text();
    f.MarIni = edMarIni->text();
    f.MarCon = edMarCon->text();
    f.Situacao = rbAtivos[1]->isChecked()   ? TFiltrosProduto::Ativos
                 : rbAtivos[2]->isChecked() ? TFiltrosProduto::Desativados
                                            : TFiltrosProduto::Todos;
    LeFiltrosProduto(f);
    for (int i = 0; i < 4; ++i)
        f.NomeClasse[i] = DBTextClass[i]->text();
    f.EstoquePositivo = Ck_estPos->isChecked();
    f.RefGrade = CheckBoxRef->isChecked();
    f.Referencia = edReferencia->text();
    f.RefVenda = ckREFEAN->isChecked();
    f.RefEAN = edREFEAN->text();
    f.DesGraIni = ed_DesGraIni->text();
    f.DesGraCon = ed_DesGraCon->text();
    f.Palavras = edFonetica->text();
    f.Divisao = edDivisao->text();
    f.Subdivisao = edSubdivisao->text();
    f.IgnoraGrafia = ckGrafia->isChecked();
    f.IgnoraConcatenacao = chkIgnorarConcatenacao->isChecked();
    f.MostraConcatenacao = mostraConcatenacao_;
    f.Fornecedor = ckFornecedor->isChecked();
    f.FilFor = edFilFor->Value();
    f.CodFor = edCodFor->text();
    return f;
}

// Has three outcomes: a stop sends the user to the field concerned, an empty result leaves the
// grid disabled, and rows enable the grid, load its layout and make the current row the choice.
void TfrmAchaPro::Pesquisar() {
    // Takes the focus off the edit in use, so that its focus-out handling is over before Filtros
    // reads the text.
    setFocus();
    // The dialog lives on between searches while the session may change, so the context is filled
    // in again each time.
    regras_.Contexto.Oracle = ObtemTipoBanco() == TTipoBanco::tbOracle;
    regras_.Contexto.FilialAtual = Sessao ? Sessao->FilialAtual : QString();
    TParadaProduto parada;
    TAchaProduto::TResultado r;
    {
        // The inner block limits the wait cursor to the search itself; it is gone before any focus
        // changes.
        TCursorEspera espera;
        GridProdutos->setEnabled(false);
        r = regras_.Pesquisa(Filtros(), &parada);
    }
    if (r == TAchaProduto::TResultado::Parada) {
        // The page comes first, because a control on a hidden tab cannot take the focus.
        if (!parada.Pagina.isEmpty())
            if (auto* pagina = findChild<QWidget*>(parada.Pagina)) pc_Filtros->setCurrentWidget(pagina);
        if (!parada.Campo.isEmpty())
            if (auto* w = findChild<QWidget*>(parada.Campo)) w->setFocus();
        // The grid was disabled before the search. If an earlier result is still open with rows,
        // it becomes usable again.
        GridProdutos->setEnabled(dm_->qrDin_Produto.Active() && !dm_->qrDin_Produto.IsEmpty());
        return;
    }
    if (r == TAchaProduto::TResultado::Vazia) {
        bt_MostraSaldo->setEnabled(false);
        return;
    }
    // The tick column is switched off at the field, and UpdateHidden makes the grid follow.
    if (TField* v = dm_->qrDin_Produto.FindField(QStringLiteral("VIRTUAL"))) v->Visible = false;
    GridProdutos->UpdateHidden();
    GridProdutos->setEnabled(true);
    // The layout may belong to a model user; when none is found, the user's own name serves. For
    // USR1 the section becomes "_frmAchaProGridProdutosUSR1False", the same pattern as in
    // AoMostrar, and AoFechar saves there.
    QString usuario =
        Sessao ? ApelidoUsuarioModelo(dm_->Conexao(), Apelido(), Sessao->FilialUsuario, Sessao->CodigoUsuario)
               : QString();
    if (usuario.isEmpty()) usuario = Apelido();
    GridProdutos->IniAttributes.SectionName =
        QStringLiteral("_frmAchaProGridProdutos") + usuario + QStringLiteral("False");
    try {
        GridProdutos->LoadFromIniFile();
    } catch (const Exception&) {
        // a damaged layout leaves the columns as defined
    }
    GridProdutos->setFocus();
    // Makes the row the grid stands on the choice, so OK works without the user moving first.
    regras_.AtualizaEscolha();
    bt_MostraSaldo->setEnabled(true);
}

void TfrmAchaPro::LinhaAtual() {
    // closing the result (when the dialog closes) keeps the choice for the caller
    if (!dm_->qrDin_Produto.Active()) return;
    regras_.AtualizaEscolha();
    // isHidden looks at the panel's own flag, whereas isVisible would also be false while the
    // dialog is off screen. With the panel closed, moving through the rows does not query the
    // stock.
    if (!pn_Saldo->isHidden()) MostraSaldoAtual();
}

// The reference comes from the choice in regras_, so AtualizaEscolha must already have run for the
// current row.
void TfrmAchaPro::MostraSaldoAtual() {
    MontaGradeSaldoDepositos(&dm_->qr_SaldoEstoque, gd_Saldo, regras_.ReferenciaEstoque(), false);
}

void TfrmAchaPro::MostraSaldo() {
    // The panel's state decides, not the button's: a click has already flipped the checkable
    // button, and setChecked below brings the two into line.
    const bool mostra = !!pn_Saldo->isHidden();
    pn_Saldo->setVisible(mostra);
    bt_MostraSaldo->setChecked(mostra);
    if (mostra) MostraSaldoAtual();
}

void TfrmAchaPro::Escolher() {
    setFocus();
    // The dialog closes only if regras_ accepts the choice; otherwise it stays open on the same
    // row.
    if (regras_.ConfirmaEscolha()) accept();
}

// ---- producer, supplier, classification ----

void TfrmAchaPro::EscolheProdutor(bool BotaoPesquisa) {
    // When no producer is found, the filters stay open as they were. AbreFiltros takes both keys,
    // so the supplier's is passed along unchanged.
    if (!LocalizaProdutor(BotaoPesquisa)) return;
    dm_->AbreFiltros(edMarcaFil->Value(), ComboDlgMarca->text(), edFilFor->Value(), edCodFor->text());
    DBNOMMAR->setText(Valor(dm_->Marca, "NOMCLI"));
}

// With BotaoPesquisa the code goes out empty, so the partner dialog opens; otherwise the typed
// code is looked up and the dialog appears only if it names no supplier.
void TfrmAchaPro::EscolheFornecedor(bool BotaoPesquisa) {
    QString filial = edFilFor->Value();
    QString codigo;
    if (!BotaoPesquisa) {
        // Codes are right-aligned to six characters: "123" becomes three spaces and 123. An empty
        // box becomes six spaces, which Branco catches, so leaving it blank starts no search.
        codigo = edCodFor->text().trimmed().rightJustified(6, QLatin1Char(' '));
        if (Branco(codigo)) return;
        edCodFor->setText(codigo);
    }
    if (!AchaPar().LocalizaFornecedor(filial, codigo)) {
        // A failed or cancelled search clears the code but leaves the branch as it was.
        edCodFor->clear();
        return;
    }
    edFilFor->SetValue(filial);
    edCodFor->setText(codigo);
    dm_->AbreFiltros(edMarcaFil->Value(), ComboDlgMarca->text(), filial, codigo);
    // The partner was found, but the filter query may still return no row; the code is then
    // cleared, and Valor blanks both name labels.
    if (!dm_->Fornecedor.Active() || dm_->Fornecedor.IsEmpty()) edCodFor->clear();
    DBNOMCLI->setText(Valor(dm_->Fornecedor, "NOMCLI"));
    DBULTNOM->setText(Valor(dm_->Fornecedor, "ULTNOM"));
}

void TfrmAchaPro::EscolheClassificacao(bool BotaoPesquisa) {
    // The qualified name is needed: this class's one-argument method hides the two-argument one,
    // which also wants the connection.
    TControlesProduto::EscolheClassificacao(BotaoPesquisa, dm_->Conexao());
}

// ---- keys ----

bool TfrmAchaPro::PodePesquisar() const {
    return btPesquisar->isEnabled();
}

bool TfrmAchaPro::PodeEscolher() const {
    return btOK->isEnabled();
}

// Enter and Tab look up the typed code and then travel on to the base class, so they keep their
// usual effect. F5 asks for the search dialog and ends here. A key pressed with a modifier starts
// no lookup.
bool TfrmAchaPro::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && (o == ComboDlgMarca || o == edCodFor || o == cb_seqcla)) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (!k->modifiers() && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
                                k->key() == Qt::Key_Tab || k->key() == Qt::Key_F5)) {
            const bool botao = k->key() == Qt::Key_F5; // the code box's search button
            if (o == ComboDlgMarca) Executa([this, botao] { EscolheProdutor(botao); });
            if (o == edCodFor) Executa([this, botao] { EscolheFornecedor(botao); });
            if (o == cb_seqcla) Executa([this, botao] { EscolheClassificacao(botao); });
            if (botao) return true;
        }
    }
    return TfrmLookup::eventFilter(o, e);
}

// Builds the data module first, because the dialog's constructor needs it. The result of the
// second new is not stored, since the constructor puts itself into frmAchaPro.
TfrmAchaPro& AchaPro() {
    if (!frmAchaPro) {
        if (!dmAchaPro) dmAchaPro = new TdmAchaPro;
        new TfrmAchaPro(dmAchaPro);
    }
    return *frmAchaPro;
}

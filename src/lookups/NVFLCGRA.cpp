/*
 * Searches grade items and returns either one reference (LocalizaGrade) or the ticked references
 * with their quantities (SelecionaItens). Filtros copies the controls into a TFiltrosGrade,
 * regras_ runs the search into qrDin_Grade, and PosPesquisa prepares fields, grid and buttons for
 * the result. The terms of a call live in regras_.Contexto and regras_.Selecao; an entry sets them
 * before the dialog runs, because columns, colours and the effect of OK depend on them. Row
 * changes reach LinhaAtual, which updates the single choice and the detail panels that are open.
 * The form is shared by the whole run, so what an entry does not reset carries over from the
 * previous call.
 */
#include "lookups/NVFLCGRA.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGEREstoque.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUParamCfgSistema.h"
#include "lookups/NVFLCCLA.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLOTPSQ.h"
#include "lookups/nvflcsim.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Set by the first instance built and cleared by its destructor; AchaGra creates the form when it
// is null.
TfrmAchaGra* frmAchaGra = nullptr;

namespace {

// Start of the INI section that LeIni and SecaoIni share; the user's alias and a suffix follow it.
const QString kForm = QStringLiteral("_frmAchaGra");
const QString kTitulo = QStringLiteral("Pesquisa grade");

// The button has no parent yet; the layout it is added to gives it one. It starts as a plain
// button, and the constructor makes the three that open panels checkable.
QToolButton* Botao(const char* nome, const QString& dica, int imagem) {
    auto* b = new QToolButton;
    b->setObjectName(QLatin1String(nome));
    b->setToolTip(dica);
    b->setCheckable(false);
    CarregaGlifo(b, imagem, 16);
    return b;
}

// A page of filters in a scrolled area: its groups keep their height on a low display.
QScrollArea* Rolagem(QWidget* Pagina) {
    auto* r = new QScrollArea;
    r->setObjectName(Pagina->objectName() + QStringLiteral("Rolagem"));
    r->setWidget(Pagina);
    r->setWidgetResizable(true);
    r->setFrameShape(QFrame::NoFrame);
    // With no horizontal bar, a page wider than the panel would be cut off at the right; the
    // constructor therefore derives the panel's minimum width from the pages' size hints.
    r->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return r;
}

bool Branco(const QString& s) {
    return s.trimmed().isEmpty();
}

QString Texto(const TDataSet& q, const char* campo) {
    // A column that the current query does not have reads as empty text, so callers can ask for
    // columns that exist in one mode only.
    const TField* f = q.FindField(QLatin1String(campo));
    return f ? f->AsString() : QString();
}

} // namespace

// Dm must not be null: regras_ and placa_ are built from it by reference. The controls are created
// first, then the signals are connected, and the event filter goes on last, when the children
// exist.
TfrmAchaGra::TfrmAchaGra(TdmAchaGra* Dm, QWidget* parent)
    : TfrmLookup(parent), dm_(Dm), regras_(*Dm), placa_(*Dm) {
    setObjectName(QStringLiteral("frmAchaGra"));
    setWindowTitle(kTitulo);
    setMinimumSize(580, 680);
    if (!frmAchaGra) frmAchaGra = this;
    // This is how the rules object asks the user for an item: Dialogo runs this form and reports
    // whether it was accepted.
    regras_.MostraDialogo = [this] { return Dialogo(); };

    auto* layout = new QHBoxLayout(this);
    Splitter = new QSplitter(Qt::Horizontal);
    Splitter->setObjectName(QStringLiteral("Splitter"));
    layout->addWidget(Splitter);

    // ---- the filter panel ----
    pnlEsq = new QWidget;
    pnlEsq->setObjectName(QStringLiteral("pnlEsq"));
    auto* le = new QVBoxLayout(pnlEsq);
    Fichario = new QTabWidget;
    Fichario->setObjectName(QStringLiteral("Fichario"));
    le->addWidget(Fichario, 1);

    // page "Geral"
    auto* geral = new QWidget;
    geral->setObjectName(QStringLiteral("tsGeral"));
    auto* lg = new QVBoxLayout(geral);
    auto* busca = new QGroupBox(QStringLiteral("&Busca:"));
    auto* lb = new QGridLayout(busca);
    CheckBoxRef = CaixaFiltro("CheckBoxRef", QStringLiteral("Referência Grade"));
    edReferencia = EditFiltro("edReferencia", 30);
    edReferencia->setToolTip(QStringLiteral("Traz único item de grade"));
    ckREFBAS = CaixaFiltro("ckREFBAS", QStringLiteral("Referência Básica"));
    edREFBAS = EditFiltro("edREFBAS", 0, false);
    edREFBAS->setToolTip(QStringLiteral("Utilize o sinal % para indicar referência parcial"));
    ckREFEAN = CaixaFiltro("ckREFEAN", QStringLiteral("Referência Venda"));
    edREFEAN = EditFiltro("edREFEAN", 0, false);
    ckREFFOR = CaixaFiltro("ckREFFOR", QStringLiteral("Ref. Fornecedor"));
    edREFFOR = EditFiltro("edREFFOR", 0, false);
    int linha = 0;
    // The four reference boxes exclude one another. Each starts unticked with its field disabled,
    // and AlternaReferencia keeps the group consistent on every toggle.
    for (auto [c, e] : {std::pair{CheckBoxRef, edReferencia}, std::pair{ckREFBAS, edREFBAS},
                        std::pair{ckREFEAN, edREFEAN}, std::pair{ckREFFOR, edREFFOR}}) {
        lb->addWidget(c, linha, 0);
        lb->addWidget(e, linha++, 1);
        PintaHabilitado(e, false);
        // A structured binding cannot be captured portably by a lambda, so the box is copied to a
        // plain variable first.
        QCheckBox* caixa = c;
        connect(c, &QCheckBox::toggled, this, [this, caixa] { AlternaReferencia(caixa); });
    }
    ckAtivos = CaixaFiltro("ckAtivos", QStringLiteral("Somente Produtos Ativos"));
    ckAtivos->setChecked(true);
    ck_TodasTabelasPreco = CaixaFiltro("ck_TodasTabelasPreco", QStringLiteral("Todas as Tabelas de Preço"));
    ck_TodasTabelasPreco->setToolTip(
        QStringLiteral("Traz o produto mesmo que não tenha preço na tabela padrão"));
    ck_TodasTabelasPreco->setVisible(false);
    lb->addWidget(ckAtivos, linha, 0);
    lb->addWidget(ck_TodasTabelasPreco, linha, 1);
    // The price table option is offered only while inactive products are included. It is unticked
    // as it is hidden, so that a tick the user cannot see does not take part in the search.
    connect(ckAtivos, &QCheckBox::toggled, this, [this](bool ativo) {
        ck_TodasTabelasPreco->setVisible(!ativo);
        if (ativo) ck_TodasTabelasPreco->setChecked(false);
    });
    lg->addWidget(busca);
    edGradeInicia = EditFiltro("edGradeInicia", 30);
    edGradeCom = EditFiltro("edGradeCom", 30);
    gbNome = ParFiltro(QStringLiteral("&Nome do produto:"), edGradeInicia, edGradeCom);
    edEspeIni = EditFiltro("edEspeIni", 30);
    edEspeCom = EditFiltro("edEspeCom", 30);
    gbEspecificacao = ParFiltro(QStringLiteral("&Especificação:"), edEspeIni, edEspeCom);
    edMarIni = EditFiltro("edMarIni");
    edMarCon = EditFiltro("edMarCon");
    gbMarca = ParFiltro(QStringLiteral("&Marca:"), edMarIni, edMarCon);
    gbPalavras = new QGroupBox(QStringLiteral("Palavras &associadas ao produto:"));
    auto* lp = new QFormLayout(gbPalavras);
    edFonetica = EditFiltro("edFonetica", 30);
    ckGrafia = CaixaFiltro("ckGrafia", QStringLiteral("Ignora grafia"));
    ckGrafia->setChecked(true);
    chkIgnorarConcatenacao = CaixaFiltro("chkIgnorarConcatenacao", QStringLiteral("Ignora concatenação"));
    lp->addRow(QStringLiteral("Palavras"), edFonetica);
    lp->addRow(ckGrafia, chkIgnorarConcatenacao);
    ed_DesGraIni = EditFiltro("ed_DesGraIni", 30);
    ed_DesGraCon = EditFiltro("ed_DesGraCon", 30);
    gbDesGra = ParFiltro(QStringLiteral("Descrição da Grade"), ed_DesGraIni, ed_DesGraCon);
    gbGrade = new QGroupBox(QStringLiteral("&Grade:"));
    auto* lgr = new QFormLayout(gbGrade);
    edDivisao = EditFiltro("edDivisao", 10);
    edSubdivisao = EditFiltro("edSubdivisao", 10);
    lgr->addRow(QStringLiteral("Divisão"), edDivisao);
    lgr->addRow(QStringLiteral("Subdivisão"), edSubdivisao);
    for (QGroupBox* g : {gbNome, gbEspecificacao, gbMarca, gbPalavras, gbDesGra, gbGrade})
        lg->addWidget(g);
    lg->addStretch();
    Fichario->addTab(Rolagem(geral), QStringLiteral("&Geral"));

    // page "Outros Filtros"
    auto* outros = new QWidget;
    outros->setObjectName(QStringLiteral("tsOutros"));
    auto* lo = new QVBoxLayout(outros);
    gbOutros = new QGroupBox(QStringLiteral("&Outros Filtros:"));
    auto* lof = new QGridLayout(gbOutros);
    // The shared filters take the first rows of the grid; the value returned is the next free row,
    // where this form's own filters continue.
    const int proxima = MontaFiltrosProduto(lof, "CheckBoxProdutor", QStringLiteral("Código"),
                                            QStringLiteral("Classificação"));
    ck_ProprioTerceiro = CaixaFiltro("ck_ProprioTerceiro", QStringLiteral("Próprio ou de Terceiros"));
    cb_ProprioTerceiro = ComboFiltro("cb_ProprioTerceiro");
    cb_ProprioTerceiro->SetItems({QStringLiteral("Produção Própria\tP"), QStringLiteral("Terceiro\tT")});
    lof->addWidget(ck_ProprioTerceiro, proxima, 0);
    lof->addWidget(cb_ProprioTerceiro, proxima, 1, 1, 2);
    ck_EnviadosEcommerce =
        CaixaFiltro("ck_EnviadosEcommerce", QStringLiteral("Grade (Envia para E-commerce?)"));
    lof->addWidget(ck_EnviadosEcommerce, proxima + 1, 0, 1, 3);
    lo->addWidget(gbOutros);
    gbFornecedor = new QGroupBox(QStringLiteral("&Fornecedor:"));
    auto* lfo = new QGridLayout(gbFornecedor);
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
    lfo->addWidget(new QLabel(QStringLiteral("Nome/Razão Social")), 1, 0);
    lfo->addWidget(DBNOMCLI, 1, 1, 1, 2);
    lfo->addWidget(new QLabel(QStringLiteral("Sobrenome/Nome Fantasia")), 2, 0);
    lfo->addWidget(DBULTNOM, 2, 1, 1, 2);
    lo->addWidget(gbFornecedor);
    gbPreco = new QGroupBox(QStringLiteral("&Valor de Venda:"));
    auto* lpr = new QHBoxLayout(gbPreco);
    ckPrecoVenda = CaixaFiltro("ckPrecoVenda", QString());
    edPrecoDe = EditFiltro("edPrecoDe", 0, false);
    edPrecoAte = EditFiltro("edPrecoAte", 0, false);
    for (QLineEdit* e : {edPrecoDe, edPrecoAte})
        e->setAlignment(Qt::AlignRight);
    lpr->addWidget(ckPrecoVenda);
    lpr->addWidget(new QLabel(QStringLiteral("De")));
    lpr->addWidget(edPrecoDe);
    lpr->addWidget(new QLabel(QStringLiteral("Até")));
    lpr->addWidget(edPrecoAte);
    lo->addWidget(gbPreco);
    lo->addStretch();
    Fichario->addTab(Rolagem(outros), QStringLiteral("&Outros Filtros"));

    // the boxes enable their fields
    CaixaCombo(CheckBoxProdutor, edMarcaFil);
    CaixaCombo(CheckBoxProdutor, ComboDlgMarca);
    CaixaCombo(CheckBoxDepto, ComboDepto);
    for (int i = 0; i < 4; ++i)
        CaixaCombo(CheckBoxClasse[i], ComboClasse[i]);
    CaixaCombo(ck_cla, cb_filcla);
    CaixaCombo(ck_cla, cb_seqcla);
    CaixaCombo(ck_lpc, cb_lpc);
    CaixaCombo(ck_ProprioTerceiro, cb_ProprioTerceiro);
    CaixaCombo(ckFornecedor, edFilFor);
    CaixaCombo(ckFornecedor, edCodFor);
    CaixaCombo(ckPrecoVenda, edPrecoDe);
    CaixaCombo(ckPrecoVenda, edPrecoAte);
    ComboDlgMarca->installEventFilter(this);
    edCodFor->installEventFilter(this);
    cb_seqcla->installEventFilter(this);

    // page "Aplicação"
    auto* aplicacao = new QWidget;
    aplicacao->setObjectName(QStringLiteral("tsAplicacao"));
    auto* la = new QVBoxLayout(aplicacao);
    auto* gbApl = new QGroupBox(QStringLiteral("&Aplicação:"));
    auto* lap = new QFormLayout(gbApl);
    cb_MontadoraAplicacao = ComboFiltro("cb_MontadoraAplicacao");
    cb_VeiculoAplicacao = ComboFiltro("cb_VeiculoAplicacao");
    cb_ModeloAplicacao = ComboFiltro("cb_ModeloAplicacao");
    cb_MotorAplicacao = ComboFiltro("cb_MotorAplicacao");
    ed_AnoAplicacao = EditFiltro("ed_AnoAplicacao", 4, false);
    ed_AnoModeloAplicacao = EditFiltro("ed_AnoModeloAplicacao", 4, false);
    ed_AnoFabricacaoAplicacao = EditFiltro("ed_AnoFabricacaoAplicacao", 4, false);
    ed_CilindradasAplicacao = EditFiltro("ed_CilindradasAplicacao", 0, false);
    for (QLineEdit* e : {ed_AnoAplicacao, ed_AnoModeloAplicacao, ed_AnoFabricacaoAplicacao})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), e));
    // The two detailed years are filled by the plate lookup and cannot be typed.
    ed_AnoModeloAplicacao->setReadOnly(true);
    ed_AnoFabricacaoAplicacao->setReadOnly(true);
    lap->addRow(QStringLiteral("Montadora"), cb_MontadoraAplicacao);
    lap->addRow(QStringLiteral("Veículo"), cb_VeiculoAplicacao);
    lap->addRow(QStringLiteral("Modelo"), cb_ModeloAplicacao);
    lap->addRow(QStringLiteral("Motor"), cb_MotorAplicacao);
    lap->addRow(QStringLiteral("Ano"), ed_AnoAplicacao);
    lap->addRow(QStringLiteral("Ano Modelo"), ed_AnoModeloAplicacao);
    lap->addRow(QStringLiteral("Ano Fabricação"), ed_AnoFabricacaoAplicacao);
    lap->addRow(QStringLiteral("Cilindradas"), ed_CilindradasAplicacao);
    la->addWidget(gbApl);
    ed_IniciaComAplicacao = EditFiltro("ed_IniciaComAplicacao", 30);
    ed_ContemAplicacao = EditFiltro("ed_ContemAplicacao", 30);
    la->addWidget(ParFiltro(QStringLiteral("&Nome do Produto:"), ed_IniciaComAplicacao, ed_ContemAplicacao));
    auto* barraPlaca = new QHBoxLayout;
    ed_PlacaAplicacao = EditFiltro("ed_PlacaAplicacao", 30);
    bt_PesquisarAplicacao = new QPushButton(QStringLiteral("&Pesquisar"));
    bt_PesquisarAplicacao->setObjectName(QStringLiteral("bt_PesquisarAplicacao"));
    bt_PesquisarAplicacao->setToolTip(
        QStringLiteral("Pesquisar por um veículo através da Placa. Serviço de Aplicação"));
    barraPlaca->addWidget(new QLabel(QStringLiteral("Placa")));
    barraPlaca->addWidget(ed_PlacaAplicacao);
    barraPlaca->addWidget(bt_PesquisarAplicacao);
    la->addLayout(barraPlaca);
    bt_LimparFiltrosAplicacao = new QPushButton(QStringLiteral("&Limpar Pesquisa"));
    bt_LimparFiltrosAplicacao->setObjectName(QStringLiteral("bt_LimparFiltrosAplicacao"));
    bt_LimparFiltrosAplicacao->setToolTip(QStringLiteral("Limpar filtros da Aplicação."));
    la->addWidget(bt_LimparFiltrosAplicacao);
    la->addStretch();
    Fichario->addTab(Rolagem(aplicacao), QStringLiteral("&Aplicação"));
    // textChanged also fires when the program sets the text, so a plate lookup that fills in the
    // cylinder capacity narrows the engine list just as typing does.
    connect(ed_CilindradasAplicacao, &QLineEdit::textChanged, this,
            [this] { Executa([this] { CilindradasAlterada(); }); });
    connect(ed_AnoAplicacao, &QLineEdit::editingFinished, this, [this] {
        // The read-only years would otherwise remain after the year was emptied, with no way to
        // remove them by hand.
        if (Branco(ed_AnoAplicacao->text())) {
            ed_AnoModeloAplicacao->clear();
            ed_AnoFabricacaoAplicacao->clear();
        }
    });
    // the product name fields of both pages are twins
    for (auto [a, b] :
         {std::pair{edGradeInicia, ed_IniciaComAplicacao}, std::pair{edGradeCom, ed_ContemAplicacao}}) {
        QLineEdit *x = a, *y = b;
        // setText does not emit editingFinished, so copying from one twin to the other does not
        // bounce back.
        connect(x, &QLineEdit::editingFinished, this, [x, y] { y->setText(x->text()); });
        connect(y, &QLineEdit::editingFinished, this, [x, y] { x->setText(y->text()); });
    }
    connect(bt_PesquisarAplicacao, &QPushButton::clicked, this,
            [this] { Executa([this] { PesquisaPlaca(); }); });
    connect(bt_LimparFiltrosAplicacao, &QPushButton::clicked, this, [this] {
        // Both twins of the name are cleared here because clear does not emit editingFinished and
        // so copies nothing. Filters of the other pages, apart from the product name, are left as
        // they are.
        for (QLineEdit* e :
             {edGradeInicia, edGradeCom, ed_IniciaComAplicacao, ed_ContemAplicacao, ed_PlacaAplicacao})
            e->clear();
        LimpaDadosVeiculo();
    });

    auto* ordem = new QHBoxLayout;
    ordem->addWidget(new QLabel(QStringLiteral("Ordenar por:")));
    dbOrdenar = new QComboBox;
    dbOrdenar->setObjectName(QStringLiteral("dbOrdenar"));
    dbOrdenar->addItems(OrdensGrade());
    ordem->addWidget(dbOrdenar, 1);
    le->addLayout(ordem);
    auto* barra = new QHBoxLayout;
    btSimilar = new QPushButton(QStringLiteral("&Similar"));
    btSimilar->setObjectName(QStringLiteral("btSimilar"));
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btPesquisar = new QPushButton(QStringLiteral("&Pesquisar"));
    btPesquisar->setObjectName(QStringLiteral("btPesquisar"));
    btOK = new QPushButton(QStringLiteral("   O&K"));
    btOK->setObjectName(QStringLiteral("btOK"));
    for (QPushButton* b : {btSimilar, btCancelar, btPesquisar, btOK})
        barra->addWidget(b);
    le->addLayout(barra);
    Splitter->addWidget(pnlEsq);
    // the filters as wide as their options need, never narrower than the panel was designed
    int largura = 350;
    // The pages sit inside scroll areas, so the hint is taken from the inner widget. With a hint
    // of 400 and a bar of 16 the panel gets 400 + 16 + 24 = 440; with a hint of 300 the sum is 340
    // and 350 stands.
    for (int i = 0; i < Fichario->count(); ++i)
        if (auto* r = qobject_cast<QScrollArea*>(Fichario->widget(i)))
            largura = std::max(largura, r->widget()->sizeHint().width() +
                                            r->verticalScrollBar()->sizeHint().width() + 24);
    pnlEsq->setMinimumWidth(largura);

    // ---- the result side ----
    auto* direita = new QWidget;
    auto* ld = new QVBoxLayout(direita);
    auto* linhaGrade = new QHBoxLayout;
    GridItens = new TwwDBGrid;
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->SetDataSource(&dm_->SrcGrade);
    GridItens->SetReadOnly(true);
    GridItens->setEnabled(false);
    // The picture depends on the sign of SIGNAT in the painted row: below zero gives 9, anything
    // else gives 50, and that includes a null, which converts to 0. Without the column, as before
    // the first search, the answer is -1.
    GridItens->setItemDelegate(new TImagemCelula(GridItens, QStringLiteral("SIGNAT"), [this](int l) {
        TDataSet& q = dm_->qrDin_Grade;
        TField* f = q.FindField(QStringLiteral("SIGNAT"));
        if (!f) return -1;
        return q.ValueAt(l, f).toDouble() < 0 ? 9 : 50;
    }));
    // Colours are set here only for the multiple choice with quantities. In a row ticked "T" the
    // QTDITE cell gets the mandatory colour, to show where to type; the other cells look disabled.
    // The tick is read from the painted row l, which need not be the current one.
    GridItens->OnCalcCellColors = [this](TwwDBGrid*, TField* f, int l, QColor& texto, QColor& fundo, QFont&) {
        if (Modo() != mgPedido || !regras_.Selecao || !f) return;
        TDataSet& q = dm_->qrDin_Grade;
        const TField* v = q.FindField(QStringLiteral("VIRTUAL"));
        const bool marcada = v && q.ValueAt(l, v).toString() == QLatin1String("T");
        fundo = (marcada && f->FieldName.compare(QLatin1String("QTDITE"), Qt::CaseInsensitive) == 0)
                    ? CorObrigatorio
                    : CorDesabilitado;
        texto = Qt::black;
    };
    DefineGradeResultado(GridItens);
    linhaGrade->addWidget(GridItens, 1);
    auto* tbgrade = new QVBoxLayout;
    bt_InvSelecao = Botao("bt_InvSelecao", QStringLiteral("Inverter seleção"), Glifo::Inverter);
    bt_MarcaTodos = Botao("bt_MarcaTodos", QStringLiteral("Marcar todos"), Glifo::MarcarTodos);
    bt_DesmarcaTodos = Botao("bt_DesmarcaTodos", QStringLiteral("Desmarcar todos"), Glifo::DesmarcarTodos);
    bt_MostraSaldo = Botao("bt_MostraSaldo", QStringLiteral("Saldo de estoque"), Glifo::Saldo);
    btPlano =
        Botao("btPlano", QStringLiteral("Planos por produto. Via teclado use F7"), Glifo::PlanosProduto);
    bt_MostraLote = Botao("bt_MostraLote", QStringLiteral("Lotes"), Glifo::Lotes);
    bt_MostraAplicacao = Botao("bt_MostraAplicacao", QStringLiteral("Aplicações"), Glifo::Aplicacoes);
    // These three show whether their panel is open, so they keep a checked state; the other
    // buttons are plain commands.
    for (QToolButton* b : {bt_MostraSaldo, bt_MostraLote, bt_MostraAplicacao})
        b->setCheckable(true);
    for (QToolButton* b : {bt_InvSelecao, bt_MarcaTodos, bt_DesmarcaTodos, bt_MostraSaldo, btPlano,
                           bt_MostraLote, bt_MostraAplicacao})
        tbgrade->addWidget(b);
    tbgrade->addStretch();
    linhaGrade->addLayout(tbgrade);
    auto* painelGrade = new QWidget;
    painelGrade->setLayout(linhaGrade);
    auto* paineis = new QSplitter(Qt::Vertical);
    paineis->addWidget(painelGrade);
    pn_AplicacaoDetalhada = new QWidget;
    pn_AplicacaoDetalhada->setObjectName(QStringLiteral("pn_AplicacaoDetalhada"));
    gd_AplicacaoDetalhada = new TwwDBGrid;
    gd_AplicacaoDetalhada->setObjectName(QStringLiteral("gd_AplicacaoDetalhada"));
    gd_AplicacaoDetalhada->SetDataSource(&dm_->ds_GradeXModelo);
    gd_AplicacaoDetalhada->SetReadOnly(true);
    gd_AplicacaoDetalhada->SetTitleLines(2);
    gd_AplicacaoDetalhada->Selected.Assign(QStringList{
        QStringLiteral("DESMTD\t10\tMontadora\tF"), QStringLiteral("DESVEI\t10\tVeículo\tF"),
        QStringLiteral("DESMDV\t10\tModelo\tF"), QStringLiteral("DESCMO\t20\tConfiguração do~Motor\tF"),
        QStringLiteral("CILIND\t10\tCilindradas\tF"), QStringLiteral("ANOINI\t20\tAno Início~Aplicação\tF"),
        QStringLiteral("ANOFIM\t20\tAno Fim~Aplicação\tF"),
        QStringLiteral("ANOINIPROD\t20\tData Inicial~de Produção\tF"),
        QStringLiteral("ANOFIMPROD\t20\tData Final~de Produção\tF"), QStringLiteral("DIVISA\t10\tDivisão\tF"),
        QStringLiteral("REFPRO\t20\tReferência do~Produto\tF"),
        QStringLiteral("CODINT\t20\tCódigo Interno\tF"), QStringLiteral("ATU_EM\t20\tData de~Atualização\tF"),
        QStringLiteral("DATINC\t20\tData de~Inclusão\tF")});
    gd_AplicacaoDetalhada->ApplySelected();
    (new QVBoxLayout(pn_AplicacaoDetalhada))->addWidget(gd_AplicacaoDetalhada);
    pn_Saldo = new QWidget;
    pn_Saldo->setObjectName(QStringLiteral("pn_Saldo"));
    gd_Saldo = new TwwDBGrid;
    gd_Saldo->setObjectName(QStringLiteral("gd_Saldo"));
    gd_Saldo->SetDataSource(&dm_->ds_SaldoEstoque);
    gd_Saldo->SetReadOnly(true);
    (new QVBoxLayout(pn_Saldo))->addWidget(gd_Saldo);
    pLote = new QWidget;
    pLote->setObjectName(QStringLiteral("pLote"));
    // the batches take the connection as the search's data module does: the shared one is found
    // at each use, never kept from the time the search was made
    freLotes1 = new TfreLotes(dm_->ConexaoDada());
    freLotes1->setObjectName(QStringLiteral("freLotes1"));
    (new QVBoxLayout(pLote))->addWidget(freLotes1);
    // The panels start hidden, and LinhaAtual skips a hidden panel, so their queries are not run
    // until the user opens them.
    for (QWidget* p : {pn_AplicacaoDetalhada, pn_Saldo, pLote}) {
        paineis->addWidget(p);
        p->setVisible(false);
    }
    ld->addWidget(paineis, 1);
    pnl_BotaoDireita = new QWidget;
    pnl_BotaoDireita->setObjectName(QStringLiteral("pnl_BotaoDireita"));
    auto* lbd = new QHBoxLayout(pnl_BotaoDireita);
    btCancelar2 = new QPushButton(QStringLiteral("&Cancelar"));
    btCancelar2->setObjectName(QStringLiteral("btCancelar2"));
    btOK2 = new QPushButton(QStringLiteral("   O&K"));
    btOK2->setObjectName(QStringLiteral("btOK2"));
    lbd->addStretch();
    lbd->addWidget(btCancelar2);
    lbd->addWidget(btOK2);
    pnl_BotaoDireita->setVisible(false);
    ld->addWidget(pnl_BotaoDireita);
    Splitter->addWidget(direita);
    // The result side cannot be dragged shut; the filter side may be folded.
    Splitter->setCollapsible(1, false);

    // the choice and the open panels follow the current row
    dm_->SrcGrade.OnDataChange = [this](TDataSource*, TField* f) {
        // A null field means that the row or the whole list changed. An edit of one field, such as
        // a quantity, does not reload the panels.
        if (!f) LinhaAtual();
    };

    connect(btPesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    for (QPushButton* b : {btOK, btOK2})
        connect(b, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
    for (QPushButton* b : {btCancelar, btCancelar2})
        connect(b, &QPushButton::clicked, this, [this] { Executa([this] { Cancelar(); }); });
    connect(btSimilar, &QPushButton::clicked, this, [this] { Executa([this] { Similar(); }); });
    connect(btPlano, &QToolButton::clicked, this, [this] { Executa([this] { Planos(); }); });
    connect(bt_MostraSaldo, &QToolButton::clicked, this, [this] { Executa([this] { MostraSaldo(); }); });
    connect(bt_MostraLote, &QToolButton::clicked, this, [this] { Executa([this] { MostraLote(); }); });
    connect(bt_MostraAplicacao, &QToolButton::clicked, this,
            [this] { Executa([this] { MostraAplicacao(); }); });
    connect(bt_InvSelecao, &QToolButton::clicked, this, [this] { Executa([this] { MarcaLinhas(0); }); });
    connect(bt_MarcaTodos, &QToolButton::clicked, this, [this] { Executa([this] { MarcaLinhas(1); }); });
    connect(bt_DesmarcaTodos, &QToolButton::clicked, this, [this] { Executa([this] { MarcaLinhas(2); }); });
    // Nothing is listed yet; PosPesquisa enables these buttons when a search brings rows.
    for (QWidget* w : {btCancelar, btCancelar2, btSimilar})
        w->setEnabled(false);
    btPlano->setEnabled(false);
    HabilitaPaineis(false);
    for (QToolButton* b : {bt_InvSelecao, bt_MarcaTodos, bt_DesmarcaTodos})
        b->setVisible(false);
    // the form previews Ctrl+Left and Ctrl+Right wherever the focus is: they fold the filter panel
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    resize(1100, 700);
}

TfrmAchaGra::~TfrmAchaGra() {
    // The data module is not destroyed here; its data source must stop calling a form that is
    // going away.
    dm_->SrcGrade.OnDataChange = nullptr;
    if (frmAchaGra == this) frmAchaGra = nullptr;
}

QString TfrmAchaGra::Apelido() const {
    return Sessao ? Sessao->ApelidoUsuario : QString();
}

// The grid layout is stored per user and per kind of choice, because the two kinds have different
// columns. For the alias "U1" the multiple choice uses "_frmAchaGraGridItensU1True" and the single
// one "_frmAchaGraGridItensU1False".
QString TfrmAchaGra::SecaoGrade(const QString& Usuario) const {
    return QStringLiteral("_frmAchaGraGridItens") + Usuario +
           (regras_.Selecao ? QStringLiteral("True") : QStringLiteral("False"));
}

// ---- entries ----

void TfrmAchaGra::ConfiguraFornecedor(const QString& FilFor, const QString& CodFor, bool BloqueiaFornecedor,
                                      bool Selecao) {
    // A supplier counts only when both branch and code are given; one alone is treated as none.
    const bool com = !FilFor.isEmpty() && !CodFor.isEmpty();
    if (com) {
        // The order matters: ticking the box enables both controls through CaixaCombo, so the lock
        // further down has to come after it. The branch list is filled before the value is set, so
        // that the value has an item to select; PreencheFiltros then leaves this list alone
        // because the box is ticked.
        ckFornecedor->setChecked(true);
        PreencheComboDominio(*edFilFor, dm_->ListasFiltros({31}).value(31));
        edFilFor->SetValue(FilFor);
        edCodFor->setText(CodFor);
        PintaHabilitado(edFilFor, !BloqueiaFornecedor);
        PintaHabilitado(edCodFor, !BloqueiaFornecedor);
    } else {
        ckFornecedor->setChecked(false);
        edFilFor->setCurrentIndex(-1);
        edCodFor->clear();
        PintaHabilitado(edFilFor, true);
        PintaHabilitado(edCodFor, true);
    }
    // The rules get both parts or neither, so the supplier of an earlier call does not remain.
    regras_.FornecedorFilial = com ? FilFor : QString();
    regras_.FornecedorCodigo = com ? CodFor : QString();
    // In the multiple choice the box is locked when a supplier was given and is to be blocked. In
    // the single search Contexto.FornecedorFixo decides, so LocalizaGrade has to set it before
    // calling this method.
    if (Selecao)
        ckFornecedor->setEnabled(!com || !BloqueiaFornecedor);
    else
        ckFornecedor->setEnabled(!regras_.Contexto.FornecedorFixo);
}

// Entry for a single item. It resets the context to the simple mode, builds the restriction of
// this call and the window title, and leaves it to regras_.Localiza to settle the reference, which
// it does with the dialog through MostraDialogo when it needs one.
bool TfrmAchaGra::LocalizaGrade(QString& RefPro, bool, const QString& TipoServico, bool AceitaBasicaEAN,
                                TOpcoesGrade Opcoes, bool ExcetoTipo1, bool SoTipo1, const QString& UsaBonus,
                                const QString& FilFor, const QString& CodFor, bool FornecedorFixo,
                                bool BloqueiaFornecedor) {
    TContextoGrade& x = regras_.Contexto;
    x.ExcetoTipo1 = ExcetoTipo1;
    x.SoTipo1 = SoTipo1;
    x.Modo = mgSimples;
    x.TipoServico = TipoServico;
    x.NumeroLote.clear();
    regras_.SoBonus = false;
    regras_.Selecao = false;
    // what the call restricts is a client-side filter over every search of the call
    QStringList filtro;
    QString titulo = kTitulo;
    if (TipoServico == QLatin1String("E")) {
        titulo = QStringLiteral("Pesquisa grade - Requer Equipamento");
        filtro << QStringLiteral("FLGSER = 'E'");
    } else if (TipoServico == QLatin1String("B")) {
        titulo = QStringLiteral("Pesquisa grade - Cobertura");
        filtro << QStringLiteral("FLGSER = 'B'");
    }
    // The bonus condition is added to the service type's one, and its title replaces the other.
    // Type "E" with bonus "T" ends as FLGSER = 'E' AND USABON = 'T'. SoBonus is set for "T" alone,
    // while another value such as "F" still filters.
    if (!Branco(UsaBonus)) {
        titulo = QStringLiteral("Pesquisa grade - Bônus");
        filtro << QStringLiteral("USABON = ") + QuotedStr(UsaBonus);
        regras_.SoBonus = UsaBonus == QLatin1String("T");
    }
    regras_.FiltroCliente = filtro.join(QStringLiteral(" AND "));
    // The filter of an earlier call may still be on; it is switched off while the new text waits
    // in regras_.FiltroCliente.
    dm_->qrDin_Grade.SetFiltered(false);
    setWindowTitle(titulo);
    const bool com = !FilFor.isEmpty() && !CodFor.isEmpty();
    // Must stand before ConfiguraFornecedor, which reads it to decide whether the supplier box
    // stays open.
    x.FornecedorFixo = com && FornecedorFixo;
    ConfiguraFornecedor(FilFor, CodFor, BloqueiaFornecedor, false);
    // Opcoes is a set of bits; this one is only remembered here, and Dialogo applies it to the
    // controls.
    producaoImposta_ = (Opcoes & ogProducaoPropria) != 0;
    return regras_.Localiza(RefPro, TipoServico, AceitaBasicaEAN, UsaBonus);
}

bool TfrmAchaGra::Dialogo() {
    if (producaoImposta_) {
        // Ticking comes first because CaixaCombo then enables the combo; the value and the lock
        // would be undone if they were set before it. AoMostrar removes the lock on a later call
        // that does not impose own production.
        ck_ProprioTerceiro->setChecked(true);
        cb_ProprioTerceiro->SetValue(QStringLiteral("P"));
        PintaHabilitado(cb_ProprioTerceiro, false);
        ck_ProprioTerceiro->setEnabled(false);
    }
    try {
        dm_->AbreConfiguracao();
        // A class level of length 0 is not in use, so its box cannot be ticked. The data module
        // counts levels from 1, the arrays from 0.
        for (int i = 0; i < 4; ++i)
            CheckBoxClasse[i]->setEnabled(dm_->TamanhoClasse(i + 1) > 0);
    } catch (const EAbort&) {
        // An abort passes through as it is, so no message is added to it; this handler has to
        // stand before the general one.
        throw;
    } catch (const Exception&) {
        Mensagem(QStringLiteral("Não foi possível preparar os filtros"), QStringLiteral("Erro"), 0);
        // The user has already seen the message, so the operation is ended with the silent
        // exception.
        throw EAbort();
    }
    return ExecutaModal();
}

// Entry for the multiple choice. It stores the terms of the sale in the context, runs the dialog
// with regras_.Selecao on, and Escolher writes the result straight into the caller's lists.
// SelecaoSimples leaves out quantities, stock and promotional price.
bool TfrmAchaGra::SelecionaItens(QStringList* Referencias, QStringList* Quantidades,
                                 const QString& QuantidadePadrao, bool, TOpcoesGrade Opcoes,
                                 const QString& FilialEstoque, const QString& FilPre, int CodPre,
                                 const QString& FilPgt, const QString& CodPgt, bool SelecaoSimples,
                                 bool ExcetoTipo1, bool SoTipo1, const QString& FilFor, const QString& CodFor,
                                 const QString& NumeroLote, bool FornecedorFixo, bool BloqueiaFornecedor,
                                 bool SoEstoquesAtivos) {
    TContextoGrade& x = regras_.Contexto;
    const int modo = SelecaoSimples ? mgSimples : mgPedido;
    // Compared before x.Modo is overwritten; a list that is still open from the other mode has to
    // be closed further down.
    const bool mudou = modo != x.Modo;
    x.Modo = modo;
    soEstoquesAtivos_ = SoEstoquesAtivos;
    // an empty argument keeps the value of the previous call
    if (!FilialEstoque.isEmpty()) {
        x.FilialEstoque = FilialEstoque;
        x.DepositoEstoque = regras_.DepositoDaFilial(FilialEstoque);
    }
    if (!FilPgt.isEmpty()) x.FilPgt = FilPgt;
    if (!CodPgt.isEmpty()) x.CodPgt = CodPgt;
    if (!FilPre.isEmpty()) x.FilPre = FilPre;
    // A negative code means "not given" and keeps the previous one; 0 is taken as a code.
    if (CodPre >= 0) x.CodPre = QString::number(CodPre);
    regras_.SoBonus = false;
    x.NumeroLote = NumeroLote;
    double padrao = 1;
    // A text that is not a number leaves the default quantity of the previous call in place.
    if (LeNumeroBR(QuantidadePadrao, padrao)) x.QuantidadePadrao = padrao;
    x.ExcetoTipo1 = ExcetoTipo1;
    x.SoTipo1 = SoTipo1;
    x.TipoServico.clear();
    x.FilialPromocao = Sessao ? Sessao->FilialAtual : QString();
    producaoImposta_ = (Opcoes & ogProducaoPropria) != 0;
    // These point to the caller's lists and are valid during this call only, so they are reset on
    // the normal path and on the exception path alike.
    referencias_ = Referencias;
    // In the simple mode there are no quantities to return; the null pointer makes Escolher leave
    // the caller's second list untouched.
    quantidades_ = modo == mgPedido ? Quantidades : nullptr;
    x.FornecedorFixo = !FilFor.isEmpty() && !CodFor.isEmpty() && FornecedorFixo;
    ConfiguraFornecedor(FilFor, CodFor, BloqueiaFornecedor, true);
    regras_.FiltroCliente.clear();
    dm_->qrDin_Grade.SetFiltered(false);
    setWindowTitle(kTitulo);
    regras_.Selecao = true;
    if (mudou) dm_->qrDin_Grade.Close(); // the columns differ by mode
    bool ok = false;
    try {
        ok = ExecutaModal();
    } catch (...) {
        // The same clean-up as on the normal path, before the exception goes on. Without it the
        // shared form would keep pointers to lists that may be gone and would open its next single
        // search as a multiple choice.
        referencias_ = quantidades_ = nullptr;
        regras_.Selecao = false;
        dm_->qrDin_Grade.Close();
        throw;
    }
    referencias_ = quantidades_ = nullptr;
    regras_.Selecao = false;
    // The ticks live in the rows of this query, so closing it keeps them out of the next call.
    dm_->qrDin_Grade.Close();
    return ok;
}

bool TfrmAchaGra::ExisteGrade(const QString& Codigo, const QString& TipoServico, bool AceitaBasicaEAN,
                              const QString& UsaBonus) {
    return regras_.ExisteGrade(Codigo, TipoServico, AceitaBasicaEAN, UsaBonus);
}

bool TfrmAchaGra::ObtemChaveGrade(const QString& RefPro, QString& FilMat, QString& CodMat, int& CodCor,
                                  int& CodTam) {
    return regras_.ObtemChaveGrade(RefPro, FilMat, CodMat, CodCor, CodTam);
}

bool TfrmAchaGra::ProdutoDeBalanca(const QString& FilMat, const QString& CodMat) {
    return regras_.ProdutoDeBalanca(FilMat, CodMat);
}

// ---- showing and closing ----

void TfrmAchaGra::PreencheFiltros() {
    // Pairs each combo with the number of the domain list it shows; several combos may share a
    // list, as those with 31 do.
    std::vector<std::pair<TMapListCombo*, int>> combos{{edMarcaFil, 31},
                                                       {cb_filcla, 31},
                                                       {ComboDepto, 4},
                                                       {ComboClasse[0], 0},
                                                       {ComboClasse[1], 1},
                                                       {ComboClasse[2], 2},
                                                       {ComboClasse[3], 3},
                                                       {cb_lpc, 79},
                                                       {cb_MontadoraAplicacao, 184},
                                                       {cb_MotorAplicacao, 183},
                                                       {cb_VeiculoAplicacao, 186},
                                                       {cb_ModeloAplicacao, 185}};
    // the supplier's branch keeps the list it was given with a supplier
    if (!ckFornecedor->isChecked()) combos.emplace_back(edFilFor, 31);
    std::vector<int> tipos;
    for (const auto& [combo, tipo] : combos)
        tipos.push_back(tipo);
    // The lists are asked for together in one call and handed out by number afterwards.
    const QHash<int, QStringList> listas = dm_->ListasFiltros(tipos);
    for (const auto& [combo, tipo] : combos) {
        // Filling a combo again drops its selection, so the value is saved and set back; filters
        // therefore survive from one opening to the next.
        const QString valor = combo->Value();
        PreencheComboDominio(*combo, listas.value(tipo));
        combo->SetValue(valor);
    }
}

// Prepares the shared form for this opening: lists, parameters, stored choices, class names and
// the buttons that fit the kind of choice. It ends either with an immediate search, when a batch
// number was given, or with the focus in a search box.
void TfrmAchaGra::AoMostrar() {
    PreencheFiltros();
    const QString filial = Sessao ? Sessao->FilialAtual : QString();
    TCustomConnection* db = dm_->Conexao();
    // Both parameters are read for the current branch at each opening, so a change of branch or
    // setting takes effect the next time the dialog is shown.
    mostraConcatenacao_ = TFabricaParamCfgSistema::CriaBoo(db, QStringLiteral("IGNJNUMPLV"), filial)->Valor;
    buscaAplicacao_ = TFabricaParamCfgSistema::CriaBoo(db, QStringLiteral("BUSCA_GRA_APL"), filial)->Valor;
    chkIgnorarConcatenacao->setVisible(mostraConcatenacao_);
    if (buscaAplicacao_) {
        // Tabs are numbered in the order in which the constructor adds them: 0 "Geral", 1 "Outros
        // Filtros", 2 "Aplicação". Pesquisar depends on the same numbers.
        Fichario->setCurrentIndex(2);
        bt_MostraAplicacao->setChecked(true);
        pn_AplicacaoDetalhada->setVisible(true);
    } else {
        Fichario->setCurrentIndex(0);
        pn_AplicacaoDetalhada->setVisible(false);
    }
    LeIni();
    // Set already here, before a search, so that AoFechar has a file and a section even if the
    // user searches nothing; PosPesquisa may change the section.
    GridItens->IniAttributes.Enabled = true;
    GridItens->IniAttributes.FileName = ArquivoIni();
    GridItens->IniAttributes.SectionName = SecaoGrade(Apelido());
    dm_->AbreConfiguracao();
    for (int i = 0; i < 4; ++i) {
        CheckBoxClasse[i]->setEnabled(dm_->TamanhoClasse(i + 1) > 0);
        DBTextClass[i]->setText(dm_->NomeClasse(i + 1));
    }
    // A short-lived module supplies the configured title of the classification; with an empty
    // title the box keeps its present text.
    const QString classe = Tdmlccla(dm_->Conexao()).TituloClassificacao();
    if (!classe.isEmpty()) ck_cla->setText(classe);
    const bool temLinhas = dm_->qrDin_Grade.Active() && !dm_->qrDin_Grade.IsEmpty();
    // A single search leaves its list open when the dialog closes, so rows may still be there; the
    // panel buttons are disabled only without them.
    if (!temLinhas) HabilitaPaineis(false);
    // A disabled box is the mark that an earlier call imposed own production. That filter is
    // released here, otherwise it would go on restricting searches that did not ask for it.
    if (!producaoImposta_ && !ck_ProprioTerceiro->isEnabled()) {
        ck_ProprioTerceiro->setEnabled(true);
        ck_ProprioTerceiro->setChecked(false);
        cb_ProprioTerceiro->setCurrentIndex(-1);
    }
    for (QToolButton* b : {bt_InvSelecao, bt_MarcaTodos, bt_DesmarcaTodos})
        b->setVisible(regras_.Selecao);
    // A batch number decides the result by itself: the filters are emptied, their panel gives way
    // to the right-hand OK and Cancel buttons, and the search runs at once.
    if (!regras_.Contexto.NumeroLote.isEmpty()) {
        LimpaFiltros(true);
        pnl_BotaoDireita->setVisible(true);
        pnlEsq->setVisible(false);
        Pesquisar();
    } else {
        pnl_BotaoDireita->setVisible(false);
        pnlEsq->setVisible(true);
        // what the user types goes into a search box from the start, over the text of the last
        // search (selected as it takes the focus)
        caixaInicial_ = CaixaInicial();
        caixaInicial_->setFocus(Qt::OtherFocusReason);
    }
}

// Returns the field of the ticked reference box, or else the product name on the page that is
// being shown. The pointer is kept in caixaInicial_ until the first key press.
QLineEdit* TfrmAchaGra::CaixaInicial() const {
    for (auto [c, e] : {std::pair{CheckBoxRef, edReferencia}, std::pair{ckREFBAS, edREFBAS},
                        std::pair{ckREFEAN, edREFEAN}, std::pair{ckREFFOR, edREFFOR}})
        if (c->isChecked()) return e;
    return buscaAplicacao_ ? ed_IniciaComAplicacao : edGradeInicia;
}

void TfrmAchaGra::AoFechar() {
    const TwwIniAttributes& ini = GridItens->IniAttributes;
    // The combined write is possible only when the grid's layout goes to the same file as the
    // choices; otherwise each is saved on its own.
    if (ini.Enabled && !ini.SectionName.isEmpty() && ini.FileName == ArquivoIni()) {
        // the grid's layout and the choices in one write of their file, none when both are as
        // they were read (written one after the other, each would move the other's section)
        TIniFile(ArquivoIni()).ReplaceSections({{ini.SectionName, GridItens->ValoresIni()}, SecaoIni()});
    } else {
        try {
            GridItens->SaveToIniFile();
        } catch (const Exception&) {
            // the layout is a convenience: a file that cannot be written loses only it
        }
        // Stands outside the try block, so the choices are still saved when the layout could not
        // be.
        GravaIni();
    }
    regras_.Contexto.TipoServico.clear();
    setWindowTitle(kTitulo);
    dm_->qr_SaldoEstoque.Close();
    // In application mode that panel stays open for the next showing and just loses its rows. The
    // result list itself is not closed here.
    FechaPaineis(buscaAplicacao_);
}

void TfrmAchaGra::LeIni() {
    TIniFile ini(ArquivoIni());
    const QString secao = kForm + Apelido() + QStringLiteral("ckGrafia");
    ckGrafia->setChecked(ini.ReadBool(secao, QStringLiteral("Grafia"), true));
    const int ordem = ini.ReadInteger(secao, QStringLiteral("Ordena"), 0);
    // The stored position may come from a list of another length: with five orders, a stored 7 or
    // -1 falls back to 0, the first one.
    dbOrdenar->setCurrentIndex(ordem >= 0 && ordem < dbOrdenar->count() ? ordem : 0);
}

// Section and key names must match those in LeIni. The pair is also what AoFechar passes on
// together with the grid's layout.
TIniFile::TSecao TfrmAchaGra::SecaoIni() const {
    return {kForm + Apelido() + QStringLiteral("ckGrafia"),
            {{QStringLiteral("Grafia"), ckGrafia->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
             {QStringLiteral("Ordena"), QString::number(dbOrdenar->currentIndex())}}};
}

void TfrmAchaGra::GravaIni() {
    // the choices as they were read leave the file alone
    const TIniFile::TSecao s = SecaoIni();
    TIniFile(ArquivoIni()).ReplaceSection(s.first, s.second);
}

// ---- filters ----

void TfrmAchaGra::CaixaCombo(QCheckBox* Caixa, QWidget* Controle) {
    // The control takes the state of its box at once, since toggled fires on changes only.
    // Unticking empties the selection of a combo, while a text field keeps its text and is merely
    // disabled.
    PintaHabilitado(Controle, Caixa->isChecked());
    connect(Caixa, &QCheckBox::toggled, this, [Controle](bool marcado) {
        PintaHabilitado(Controle, marcado);
        if (!marcado)
            if (auto* c = qobject_cast<QComboBox*>(Controle)) c->setCurrentIndex(-1);
    });
}

void TfrmAchaGra::MostraGrupos(bool Visiveis) {
    // The "Busca" group is not in the list, because the reference boxes that call this method are
    // inside it.
    for (QGroupBox* g :
         {gbNome, gbEspecificacao, gbMarca, gbGrade, gbOutros, gbFornecedor, gbPalavras, gbPreco, gbDesGra})
        g->setVisible(Visiveis);
}

// Runs on each toggle of a reference box. Ticking one marks its field as mandatory, moves the
// focus there and unticks the other three; unticking one just disables its field.
void TfrmAchaGra::AlternaReferencia(QCheckBox* CaixaRef) {
    const std::array<std::pair<QCheckBox*, QLineEdit*>, 4> pares{
        std::pair{CheckBoxRef, edReferencia}, std::pair{ckREFBAS, edREFBAS}, std::pair{ckREFEAN, edREFEAN},
        std::pair{ckREFFOR, edREFFOR}};
    for (auto [c, e] : pares) {
        if (c != CaixaRef) continue;
        PintaHabilitado(e, c->isChecked());
        if (!c->isChecked()) continue;
        PintaControle(e, CorObrigatorio);
        e->setFocus();
        for (auto [outra, campo] : pares)
            if (outra != c) {
                // Without the blocker each setChecked would call this method again for the other
                // box. Since its signal is silenced, the other field has to be disabled by hand.
                const QSignalBlocker b(outra);
                outra->setChecked(false);
                PintaHabilitado(campo, false);
            }
        // Ticking the basic reference empties the other filters but leaves their boxes ticked.
        // LimpaFiltros does not touch the four reference fields, so a text already in edREFBAS
        // stays.
        if (c == ckREFBAS) LimpaFiltros(false);
    }
    // Evaluated after the group has settled. The grade reference and the sale reference hide the
    // other filter groups; the basic and the supplier reference leave them in view.
    MostraGrupos(!CheckBoxRef->isChecked() && !ckREFEAN->isChecked());
}

void TfrmAchaGra::LimpaFiltros(bool Desmarca) {
    // Clearing a filled ed_CilindradasAplicacao fires CilindradasAlterada, which loads the full
    // engine list again; the engine combo is reset further down, after that has happened. The four
    // reference texts are left out on purpose of this list's callers: AlternaReferencia may have
    // just given the focus to one.
    for (QLineEdit* e : {edGradeInicia,
                         edGradeCom,
                         edEspeIni,
                         edEspeCom,
                         ed_DesGraIni,
                         ed_DesGraCon,
                         edMarIni,
                         edMarCon,
                         edPrecoDe,
                         edPrecoAte,
                         edDivisao,
                         edSubdivisao,
                         edFonetica,
                         ComboDlgMarca,
                         edCodFor,
                         cb_seqcla,
                         ed_AnoAplicacao,
                         ed_AnoModeloAplicacao,
                         ed_AnoFabricacaoAplicacao,
                         ed_PlacaAplicacao,
                         ed_IniciaComAplicacao,
                         ed_ContemAplicacao,
                         ed_CilindradasAplicacao})
        e->clear();
    for (QLabel* l : {DBNOMMAR, DBNOMCLI, DBULTNOM, ed_descla})
        l->clear();
    for (TMapListCombo* c :
         {edMarcaFil, edFilFor, cb_filcla, ComboDepto, cb_lpc, cb_ProprioTerceiro, cb_MontadoraAplicacao,
          cb_VeiculoAplicacao, cb_ModeloAplicacao, cb_MotorAplicacao})
        c->setCurrentIndex(-1);
    for (TMapListCombo* c : ComboClasse)
        c->setCurrentIndex(-1);
    // Texts and selections are gone by now; the ticks remain unless the caller asks for them to be
    // removed too.
    if (!Desmarca) return;
    for (QCheckBox* c : {CheckBoxRef, ckREFBAS, ckREFEAN, ckPrecoVenda, ckFornecedor, CheckBoxProdutor,
                         ck_cla, CheckBoxDepto, ck_lpc, ck_ProprioTerceiro})
        c->setChecked(false);
    for (QCheckBox* c : CheckBoxClasse)
        c->setChecked(false);
}

// Takes a plain copy of the controls without judging it: texts are copied together with the state
// of their box, even when the box is unticked, so the reader of f has to look at both.
TFiltrosGrade TfrmAchaGra::Filtros() const {
    TFiltrosGrade f;
    f.RefGrade = CheckBoxRef->isChecked();
    f.Referencia = edReferencia->text();
    f.RefBasica = ckREFBAS->isChecked();
    f.RefBas = edREFBAS->text();
    f.RefVenda = ckREFEAN->isChecked();
    f.RefEAN = edREFEAN->text();
    f.RefFornecedor = ckREFFOR->isChecked();
    f.RefFor = edREFFOR->text();
    f.Ativos = ckAtivos->isChecked();
    f.TodasTabelas = ck_TodasTabelasPreco->isChecked();
    f.NomeInicia = edGradeInicia->text();
    f.NomeContem = edGradeCom->text();
    f.EspIni = edEspeIni->text();
    f.EspCon = edEspeCom->text();
    f.MarIni = edMarIni->text();
    f.MarCon = edMarCon->text();
    f.DesGraIni = ed_DesGraIni->text();
    f.DesGraCon = ed_DesGraCon->text();
    f.Divisao = edDivisao->text();
    f.Subdivisao = edSubdivisao->text();
    f.Palavras = edFonetica->text();
    f.IgnoraGrafia = ckGrafia->isChecked();
    f.IgnoraConcatenacao = chkIgnorarConcatenacao->isChecked();
    // This is the parameter read in AoMostrar and not a control; it says whether the box copied
    // above was offered at all.
    f.MostraConcatenacao = mostraConcatenacao_;
    LeFiltrosProduto(f);
    f.ProprioTerceiro = ck_ProprioTerceiro->isChecked();
    f.Proprio = cb_ProprioTerceiro->Value();
    f.EnviadosEcommerce = ck_EnviadosEcommerce->isChecked();
    f.Fornecedor = ckFornecedor->isChecked();
    f.FilFor = edFilFor->Value();
    f.CodFor = edCodFor->text();
    f.PrecoVenda = ckPrecoVenda->isChecked();
    f.PrecoDe = edPrecoDe->text();
    f.PrecoAte = edPrecoAte->text();
    f.Montadora = cb_MontadoraAplicacao->Value();
    f.Veiculo = cb_VeiculoAplicacao->Value();
    f.Modelo = cb_ModeloAplicacao->Value();
    f.Motor = cb_MotorAplicacao->Value();
    f.Ano = ed_AnoAplicacao->text();
    f.Cilindradas = ed_CilindradasAplicacao->text();
    // The order travels as a position in the list that OrdensGrade supplies, so both sides depend
    // on the sequence of that list.
    f.Ordem = dbOrdenar->currentIndex();
    return f;
}

void TfrmAchaGra::EscolheProdutor(bool BotaoPesquisa) {
    // When the search yields nobody, the name shown is left as it was.
    if (!LocalizaProdutor(BotaoPesquisa)) return;
    dm_->AbreMarca(edMarcaFil->Value(), ComboDlgMarca->text());
    DBNOMMAR->setText(Texto(dm_->Marca, "NOMCLI"));
}

void TfrmAchaGra::EscolheFornecedor(bool BotaoPesquisa) {
    QString filial = edFilFor->Value(), codigo;
    if (!BotaoPesquisa) {
        // Codes are aligned to the right in six characters: "42" becomes four spaces and "42". An
        // empty box becomes six spaces, which Branco catches, so leaving the box empty opens no
        // search.
        codigo = edCodFor->text().trimmed().rightJustified(6, QLatin1Char(' '));
        if (Branco(codigo)) return;
    }
    // The call may change both values, so the controls are written from them afterwards; if it
    // fails, controls and names stay untouched.
    if (!AchaPar().LocalizaFornecedor(filial, codigo)) return;
    edFilFor->SetValue(filial);
    edCodFor->setText(codigo);
    dm_->AbreFornecedor(filial, codigo);
    // Both labels come from the record that AbreFornecedor has just opened.
    DBNOMCLI->setText(Texto(dm_->Fornecedor, "NOMCLI"));
    DBULTNOM->setText(Texto(dm_->Fornecedor, "ULTNOM"));
}

void TfrmAchaGra::EscolheClassificacao(bool BotaoPesquisa) {
    TControlesProduto::EscolheClassificacao(BotaoPesquisa, dm_->Conexao());
}

// ---- application page ----

void TfrmAchaGra::CilindradasAlterada() {
    // The selected engine may not exist in the list that is about to be loaded, so it is dropped
    // first.
    cb_MotorAplicacao->setCurrentIndex(-1);
    const QString cil = ed_CilindradasAplicacao->text();
    if (Branco(cil)) {
        CarregaComboDominio(*cb_MotorAplicacao, 183);
        return;
    }
    // The typed value goes in as a parameter, not as part of the condition text. If exactly one
    // engine has that capacity it is selected; with none or several the user has to choose.
    CarregaComboDominioFiltro(*cb_MotorAplicacao, 183, QStringLiteral("CILIND = :CILIND"),
                              {{QStringLiteral("CILIND"), cil}});
    if (cb_MotorAplicacao->count() == 1) cb_MotorAplicacao->setCurrentIndex(0);
}

// Empties what describes a vehicle. The plate and the product name stay, because PesquisaPlaca
// calls this while the plate is still in use.
void TfrmAchaGra::LimpaDadosVeiculo() {
    for (TMapListCombo* c :
         {cb_MontadoraAplicacao, cb_VeiculoAplicacao, cb_ModeloAplicacao, cb_MotorAplicacao})
        c->setCurrentIndex(-1);
    for (QLineEdit* e :
         {ed_AnoAplicacao, ed_AnoModeloAplicacao, ed_AnoFabricacaoAplicacao, ed_CilindradasAplicacao})
        e->clear();
}

void TfrmAchaGra::PesquisaPlaca() {
    const QString placa = ed_PlacaAplicacao->text();
    if (Branco(placa)) {
        Mensagem(QStringLiteral("Informe uma Placa válida antes de iniciar a busca."),
                 QStringLiteral("Aviso"), 1);
        return;
    }
    bool novo = false;
    try {
        // Answers whether there is a new vehicle to enter; the vehicle itself is read from placa_
        // afterwards.
        novo = placa_.Consulta(placa, Sessao ? Sessao->FilialAtual : QString());
    } catch (const EAbort&) {
        throw; // a reply that could not be read leaves every field as it was
    } catch (...) {
        // For other failures the old vehicle's data are removed, so that the next search does not
        // run with a car that does not belong to the plate shown.
        LimpaDadosVeiculo();
        throw;
    }
    // Emptied before the new values go in, so that what the reply leaves out does not remain from
    // the previous vehicle.
    LimpaDadosVeiculo();
    if (!novo || !placa_.Veiculo()) return;
    const TVeiculoPlaca& v = *placa_.Veiculo();
    QString notas;
    // Selects the item that matches the text and tells whether there was one; an unmatched text
    // leaves the combo without a selection.
    auto seleciona = [](TMapListCombo* combo, const QString& texto) {
        combo->setCurrentIndex(SelecionaItemCombo(combo->Items(), texto));
        return combo->currentIndex() >= 0;
    };
    // A value that the reply gives but the list lacks is noted for one message at the end; a blank
    // value is passed over in silence.
    if (!Branco(v.Marca) && !seleciona(cb_MontadoraAplicacao, v.Marca))
        notas += QStringLiteral("Montadora: ") + v.Marca + QStringLiteral("\r\n");
    // The model in the reply is looked up in the vehicle combo; cb_ModeloAplicacao is not filled
    // from it.
    if (!Branco(v.Modelo) && !seleciona(cb_VeiculoAplicacao, v.Modelo))
        notas += QStringLiteral("Veiculo: ") + v.Modelo + QStringLiteral("\r\n");
    // Setting the text runs CilindradasAlterada, which narrows the engine list and selects the
    // engine if just one is left.
    if (!Branco(v.Cilindrada)) ed_CilindradasAplicacao->setText(v.Cilindrada);
    TAnosVeiculo anos;
    // The three year fields are written together, and only when AnosVeiculo could work them out
    // from the two years of the reply.
    if (AnosVeiculo(v.AnoFabricacao, v.AnoModelo, anos)) {
        ed_AnoAplicacao->setText(anos.Ano);
        ed_AnoModeloAplicacao->setText(anos.AnoModelo);
        ed_AnoFabricacaoAplicacao->setText(anos.AnoFabricacao);
    }
    if (!notas.isEmpty()) Mensagem(MensagemDadosNaoEncontrados(notas), QStringLiteral("Aviso"), 2);
}

// ---- search and result ----

void TfrmAchaGra::DefineColunas() {
    // Builds the column list for the current kind of call; an entry holds field, width and title,
    // separated by tabs. The tick column exists in the multiple choice alone, and quantity,
    // location, promotional price and stock balances exist with mgPedido alone, so regras_.Selecao
    // and the mode must be set before this runs.
    QStringList c;
    if (regras_.Selecao) c << QStringLiteral("VIRTUAL\t10\tSelecionar\tF");
    const bool pedido = Modo() == mgPedido;
    if (pedido) c << QStringLiteral("QTDITE\t10\tQuantidade\tF");
    c << QStringLiteral("REFPRO\t20\tReferência\tF") << QStringLiteral("SIGNAT\t2\t  \tF")
      << QStringLiteral("DESMAT\t30\tDescrição do Produto\tF")
      << QStringLiteral("ESPMAT\t30\tEspecificação\tF");
    if (pedido) c << QStringLiteral("LOCALIZACAO\t30\tLocalização\tF");
    c << QStringLiteral("DIVISAO\t15\tDivisão\tF") << QStringLiteral("SUBDIVISAO\t10\tSubdivisão\tF")
      << QStringLiteral("REFBAS\t20\tRef. Básica\tF") << QStringLiteral("MARCA\t30\tMarca\tF")
      << QStringLiteral("NOMCLI\t44\tProdutor\tF") << QStringLiteral("ULTNOM\t30\tNome Fantasia\tF");
    if (pedido)
        c << QStringLiteral("PRECOV\t10\tPreço\tF") << QStringLiteral("PRECOP\t15\tPreço promocional\tF")
          << QStringLiteral("SALREA\t10\tSaldo Loja\tF") << QStringLiteral("SALDEP\t10\tSaldo Depósito\tF")
          << QStringLiteral("DESGRA\t120\tDescrição da Grade\tF")
          << QStringLiteral("QTDMUL\t10\tQuantidade Múltipla\tF");
    else
        c << QStringLiteral("PRECOV\t10\tPreço\tF") << QStringLiteral("CODEAN\t10\tReferência da venda\tF")
          << QStringLiteral("DESGRA\t120\tDescrição da Grade\tF");
    GridItens->Selected.Assign(c);
    GridItens->ApplySelected();
    GridItens->SetCheckColumn(QStringLiteral("VIRTUAL"));
}

void TfrmAchaGra::Pesquisar() {
    // Takes the focus away from the field being typed in. That makes it emit editingFinished, so
    // the twin name fields are equal before Filtros reads them; a search started from the keyboard
    // would not do this by itself.
    setFocus();
    TFiltrosGrade f = Filtros();
    TContextoGrade& x = regras_.Contexto;
    x.Oracle = ObtemTipoBanco() == TTipoBanco::tbOracle;
    // LocalizaGrade does not set the promotion branch, and SelecionaItens leaves it empty without
    // a session; this fills the gap once a session exists.
    if (x.Modo == mgPedido && x.FilialPromocao.isEmpty() && Sessao) x.FilialPromocao = Sessao->FilialAtual;
    TParadaGrade parada;
    TAchaGrade::TResultado r;
    {
        // The inner block ends the wait cursor before focus changes and the handling of the
        // result.
        TCursorEspera espera;
        DefineColunas();
        // The grid stays disabled during the search; PosPesquisa enables it again when there are
        // rows.
        GridItens->setEnabled(false);
        r = regras_.Pesquisa(f, &parada);
    }
    // The rules stopped the search at a filter. parada names the page and the control, so the user
    // is taken to the field that needs attention.
    if (r == TAchaGrade::TResultado::Parada) {
        if (!parada.Pagina.isEmpty()) {
            // Page names become tab numbers: "Outros" is 1, "Aplicacao" is 2, and another name
            // falls to 0, the general page.
            const int pagina = parada.Pagina == QLatin1String("Outros")      ? 1
                               : parada.Pagina == QLatin1String("Aplicacao") ? 2
                                                                             : 0;
            // In application mode a stop at the grade reference box leads to the product name on
            // the application page, where that user works.
            if (parada.Campo == QLatin1String("CheckBoxRef") && buscaAplicacao_) {
                Fichario->setCurrentIndex(2);
                ed_IniciaComAplicacao->setFocus();
            } else {
                Fichario->setCurrentIndex(pagina);
                // The control is found by its objectName, so the names given in the constructor
                // are part of the agreement with the rules: renaming one breaks this jump without
                // an error.
                if (auto* w = findChild<QWidget*>(parada.Campo))
                    if (w->isEnabled()) w->setFocus();
            }
        }
        // With no list open, buttons and panels are put into their empty state.
        if (!dm_->qrDin_Grade.Active()) PosPesquisa(TAchaGrade::TResultado::Vazia);
        return;
    }
    PosPesquisa(r);
}

void TfrmAchaGra::PosPesquisa(TAchaGrade::TResultado r) {
    TUniQuery& q = dm_->qrDin_Grade;
    // The outcome alone is not enough: the query must also be open and have rows.
    const bool temLinhas = r == TAchaGrade::TResultado::Encontrada && q.Active() && !q.IsEmpty();
    if (temLinhas) {
        // formats; in the multiple choice only the tick and the quantity are typed
        const bool pedido = Modo() == mgPedido;
        // Prices are shown with 2 decimals, quantities and balances with 4. The balances,
        // quantities and promotional price are formatted only with mgPedido, the mode that lists
        // them.
        FormataCampoNumerico(q.FindField(QStringLiteral("PRECOV")), 12, 2);
        if (pedido) {
            for (const char* n : {"SALREA", "SALDEP", "QTDITE", "QTDMUL"})
                FormataCampoNumerico(q.FindField(QLatin1String(n)), 12, 4);
            FormataCampoNumerico(q.FindField(QStringLiteral("PRECOP")), 12, 2);
        }
        for (int i = 0; i < q.FieldCount(); ++i) {
            TField* fld = q.Fields(i);
            const QString n = fld->FieldName.toUpper();
            // In the multiple choice VIRTUAL and QTDITE stay writable and the other fields are
            // locked; in the single choice the whole row is locked. AlternaLinha and MarcaLinhas
            // lift the lock on VIRTUAL for their own writes.
            fld->ReadOnly =
                !(regras_.Selecao && (n == QLatin1String("VIRTUAL") || n == QLatin1String("QTDITE")));
        }
        if (TField* qtd = q.FindField(QStringLiteral("QTDITE")))
            qtd->OnChange = [](TField* campo) {
                // a quantity of 0 undoes the row's edit
                if (!campo->IsNull() && campo->AsFloat() == 0) campo->DataSet()->Cancel();
            };
    }
    // The grid as a whole is opened for typing in the multiple choice; the field locks above then
    // limit it to the two columns.
    GridItens->SetReadOnly(!regras_.Selecao);
    for (QToolButton* b : {bt_InvSelecao, bt_MarcaTodos, bt_DesmarcaTodos})
        b->setVisible(regras_.Selecao);
    if (regras_.Selecao && !regras_.Contexto.NumeroLote.isEmpty()) pnlEsq->setVisible(false);
    if (!temLinhas) {
        // Everything that needs a current row is switched off, and the layout is not loaded.
        GridItens->setEnabled(false);
        HabilitaPaineis(false);
        for (QWidget* w : {static_cast<QWidget*>(btCancelar), static_cast<QWidget*>(btCancelar2),
                           static_cast<QWidget*>(btPlano), static_cast<QWidget*>(btSimilar)})
            w->setEnabled(false);
        return;
    }
    GridItens->setEnabled(true);
    // The layout may belong to another user who serves as a model; when none is given, the user's
    // own alias is used. AoFechar saves under the section chosen here.
    QString usuario =
        Sessao ? ApelidoUsuarioModelo(dm_->Conexao(), Apelido(), Sessao->FilialUsuario, Sessao->CodigoUsuario)
               : QString();
    if (usuario.isEmpty()) usuario = Apelido();
    GridItens->IniAttributes.Enabled = true;
    GridItens->IniAttributes.FileName = ArquivoIni();
    GridItens->IniAttributes.SectionName = SecaoGrade(usuario);
    try {
        // Comes after DefineColunas, because the stored layout is applied over the columns defined
        // there.
        GridItens->LoadFromIniFile();
    } catch (const Exception&) {
        // a damaged layout leaves the columns as defined
    }
    GridItens->setFocus();
    HabilitaPaineis(true);
    for (QWidget* w : {btCancelar, btCancelar2})
        w->setEnabled(true);
    btPlano->setEnabled(true);
    // Called directly so that the choice, the "Similar" button and the open panels match the first
    // row now that the result is ready.
    LinhaAtual();
}

// Brings what depends on the current row up to date. It runs on row changes, after a search and
// when a panel is opened.
void TfrmAchaGra::LinhaAtual() {
    TUniQuery& q = dm_->qrDin_Grade;
    const bool temLinhas = q.Active() && !q.IsEmpty();
    // In the multiple choice the ticks are the choice, so no single key is kept and "Similar" is
    // not enabled here.
    if (!regras_.Selecao) {
        regras_.AtualizaEscolha();
        btSimilar->setEnabled(regras_.TemEscolha());
    }
    if (!temLinhas) return;
    // isHidden looks at the panel's own flag, where isVisible would also be false while the dialog
    // itself is not on screen yet, as during a search started from AoMostrar. A hidden panel costs
    // no query.
    if (!pn_Saldo->isHidden())
        MontaGradeSaldoDepositos(&dm_->qr_SaldoEstoque, gd_Saldo, Texto(q, "REFPRO"), soEstoquesAtivos_);
    if (!pLote->isHidden())
        freLotes1->AbreLotes(Texto(q, "FILMAT"), Texto(q, "CODMAT"), Texto(q, "CODCOR"), Texto(q, "CODTAM"),
                             false);
    if (!pn_AplicacaoDetalhada->isHidden())
        dm_->AbreAplicacoes(Texto(q, "FILMAT"), Texto(q, "CODMAT"), Texto(q, "CODCOR").toInt(),
                            Texto(q, "CODTAM").toInt());
}

void TfrmAchaGra::HabilitaPaineis(bool Habilita) {
    for (QToolButton* b : {bt_MostraSaldo, bt_MostraLote, bt_MostraAplicacao})
        b->setEnabled(Habilita);
}

// Closes the stock and batch panels and releases their buttons. With MantemAplicacao the
// application panel stays on screen and its query is closed, so it shows no rows of an old item.
void TfrmAchaGra::FechaPaineis(bool MantemAplicacao) {
    pn_Saldo->setVisible(false);
    bt_MostraSaldo->setChecked(false);
    pLote->setVisible(false);
    bt_MostraLote->setChecked(false);
    if (MantemAplicacao) {
        dm_->qr_GradeXModelo.Close();
    } else {
        pn_AplicacaoDetalhada->setVisible(false);
        bt_MostraAplicacao->setChecked(false);
    }
}

// ---- the choice ----

void TfrmAchaGra::Escolher() {
    // Brings a quantity that is still in the cell editor into the record before the rows are read.
    GridItens->UpdateRecord();
    setFocus();
    TUniQuery& q = dm_->qrDin_Grade;
    const bool temLinhas = q.Active() && !q.IsEmpty();
    if (!regras_.Selecao || !temLinhas) {
        if (!regras_.Selecao) {
            // When the rules refuse the single choice, the dialog stays open.
            if (regras_.ConfirmaEscolha()) accept();
            return;
        }
        accept(); // the multiple choice with nothing listed: both lists stay empty
        // The caller's lists may hold values from before the call; they are emptied, so that an
        // accepted result with nothing listed is not mistaken for a choice.
        if (referencias_) referencias_->clear();
        if (quantidades_) quantidades_->clear();
        return;
    }
    // An edit that is still pending has to be posted before the loop moves off its row.
    if (q.State() == TDataSetState::dsEdit || q.State() == TDataSetState::dsInsert) q.Post();
    const bool pedido = Modo() == mgPedido;
    std::vector<TLinhaEscolhida> linhas;
    // The loop walks the real query. Switching the controls off keeps the grid from following it,
    // and the bookmark brings the user's row back afterwards.
    q.DisableControls();
    const TBookmark marca = q.GetBookmark();
    for (q.First(); !q.Eof(); q.Next()) {
        // Only "T" counts as ticked; an empty or other value leaves the row out.
        if (Texto(q, "VIRTUAL") != QLatin1String("T")) continue;
        TLinhaEscolhida l;
        l.RefPro = Texto(q, "REFPRO");
        l.DesMat = Texto(q, "DESMAT");
        // Quantity, multiple and rounding belong to the mgPedido list; in the simple mode these
        // columns are not asked for, as FieldByName expects them to exist.
        if (pedido) {
            l.Quantidade = q.FieldByName(QStringLiteral("QTDITE"))->AsFloat();
            l.Multiplo = q.FieldByName(QStringLiteral("QTDMUL"))->AsFloat();
            l.Arredonda = Texto(q, "ARREDONDAM") == QLatin1String("T");
        }
        linhas.push_back(l);
    }
    q.GotoBookmark(marca);
    q.EnableControls();
    // Separates the rows that can be returned from those whose quantity does not fit the multiple;
    // the refused ones are described in v.Relatorio, which is empty when there are none.
    const TVerificacaoMultiplos v = VerificaMultiplos(linhas);
    // Either list may be missing: the caller need not pass both, and the simple mode has no
    // quantities.
    auto devolve = [&](const QStringList& refs, const QStringList& qtds) {
        if (referencias_) *referencias_ = refs;
        if (quantidades_) *quantidades_ = qtds;
    };
    if (pedido && !v.Relatorio.isEmpty()) {
        const QString crlf = QStringLiteral("\r\n");
        // With one ticked row the user can take the suggested quantity straight away; with
        // several, the question is whether to go back and correct them.
        if (v.Marcadas == 1) {
            const QString pergunta =
                QStringLiteral(
                    "A quantidade informada para o produto deve ser um número múltiplo do número: ") +
                FormatFloat("0.00", v.MultiploRecusado) + QStringLiteral(".") + crlf +
                QStringLiteral("O sistema sugere ") + FormatFloat("0.00", v.Sugestao) +
                QStringLiteral(". Deseja adicionar essa quantidade ao item?") + crlf + crlf +
                QStringLiteral(
                    "Caso não seja informada uma quantidade múltipla válida, o item não será adicionado.");
            // 6 is the answer yes. Here another answer returns to the list with nothing handed
            // over; in the question for several items below it is the yes that returns to the
            // list, and a no goes on.
            if (Mensagem(pergunta, QStringLiteral("Aviso"), 3) != 6) return;
            // The refused item is returned after all, with the suggestion in place of the typed
            // quantity.
            devolve({v.RefRecusada}, {TextoQuantidade(v.Sugestao)});
            accept();
            return;
        }
        const QString pergunta =
            QStringLiteral("Os seguintes produtos estão com a quantidade múltipla incorreta:") + crlf + crlf +
            v.Relatorio + QStringLiteral("Deseja retornar e alterar estes itens?") + crlf +
            QStringLiteral("Caso não sejam informadas quantidades válidas, os itens não serão "
                           "adicionados.");
        if (Mensagem(pergunta, QStringLiteral("Aviso"), 3) == 6) return;
    }
    // What goes back are the lists made by the check, not the ticked rows as they were read, so
    // refused items are missing from them.
    devolve(v.Referencias, pedido ? v.Quantidades : QStringList());
    q.First();
    accept();
}

void TfrmAchaGra::AlternaLinha() {
    TUniQuery& q = dm_->qrDin_Grade;
    if (!q.Active() || q.IsEmpty()) return;
    TField* v = q.FieldByName(QStringLiteral("VIRTUAL"));
    // The field may be locked, so the lock is lifted for this write and then put back as it was
    // found.
    const bool ro = v->ReadOnly;
    v->ReadOnly = false;
    // If the row is already being edited, for instance after typing a quantity, that edit goes on
    // and the Post below saves both changes.
    if (q.State() == TDataSetState::dsBrowse) q.Edit();
    // "T" becomes "F"; an empty or other value becomes "T", so the first toggle of a fresh row
    // ticks it.
    v->SetAsString(v->AsString() == QLatin1String("T") ? QStringLiteral("F") : QStringLiteral("T"));
    q.Post();
    v->ReadOnly = ro;
}

// Applies one tick operation to the whole list: Como 0 inverts, 1 ticks, and another value, such
// as the 2 sent by bt_DesmarcaTodos, unticks.
void TfrmAchaGra::MarcaLinhas(int Como) {
    TUniQuery& q = dm_->qrDin_Grade;
    if (!q.Active() || q.IsEmpty()) return;
    // As in Escolher, the controls are off during the walk, which also avoids reloading the panels
    // for each row, and the bookmark restores the position.
    q.DisableControls();
    const TBookmark marca = q.GetBookmark();
    TField* v = q.FieldByName(QStringLiteral("VIRTUAL"));
    const bool ro = v->ReadOnly;
    v->ReadOnly = false;
    for (q.First(); !q.Eof(); q.Next()) {
        const bool marcada = v->AsString() == QLatin1String("T");
        // A row at "T" gets false with 0, true with 1 and false with 2; a row at "F" gets true,
        // true and false.
        const bool nova = Como == 0 ? !marcada : Como == 1;
        q.Edit();
        v->SetAsString(nova ? QStringLiteral("T") : QStringLiteral("F"));
        q.Post();
    }
    v->ReadOnly = ro;
    q.GotoBookmark(marca);
    q.EnableControls();
}

// Throws the result away and returns to the filters with the dialog still open. Nothing that needs
// a row may stay enabled, and the key chosen so far is forgotten.
void TfrmAchaGra::Cancelar() {
    setFocus();
    dm_->qrDin_Grade.Close();
    dm_->qr_SaldoEstoque.Close();
    for (QWidget* w : {static_cast<QWidget*>(btCancelar), static_cast<QWidget*>(btCancelar2),
                       static_cast<QWidget*>(btPlano), static_cast<QWidget*>(btSimilar)})
        w->setEnabled(false);
    FechaPaineis(buscaAplicacao_);
    HabilitaPaineis(false);
    GridItens->setEnabled(false);
    regras_.LimpaChaveEscolhida();
    // With a batch number the filter panel is hidden and there is nothing to go back to, so Cancel
    // leaves the dialog.
    if (!regras_.Contexto.NumeroLote.isEmpty()) reject();
}

void TfrmAchaGra::Similar() {
    // Without a session the permission counts as not given.
    if (!PodeAcessarSimilares(Sessao && Sessao->Permissoes[311])) return;
    QString similar;
    if (!AchaSimilar(dm_->Conexao()).LocalizaSimilar(RefProEscolhida(), similar)) return;
    // The similar item takes the place of the chosen key and the dialog closes at once, without
    // passing through ConfirmaEscolha.
    regras_.DefineChaveEscolhida({similar});
    accept();
}

void TfrmAchaGra::Planos() {
    TUniQuery& q = dm_->qrDin_Grade;
    if (!q.Active() || q.IsEmpty()) return;
    TField* preco = q.FindField(QStringLiteral("PRECOV"));
    // A missing or null price goes in as an empty QVariant, so the check can tell it apart from a
    // price of 0.
    if (!PrecoPermitePlanos(preco && !preco->IsNull() ? preco->Value() : QVariant())) return;
    // The plans screen is reached through a registered function; with none registered the button
    // does nothing.
    if (const TAbrePlanosProduto& abre = PlanosProdutoRegistrado())
        abre(Texto(q, "REFPRO"), Sessao ? Sessao->FilialPreco : QString(),
             Sessao ? Sessao->CodigoPreco : QString());
}

void TfrmAchaGra::MostraSaldo() {
    if (!dm_->qrDin_Grade.Active() || dm_->qrDin_Grade.IsEmpty()) return;
    // The panel's own state decides, not the button's: a checkable button has already flipped by
    // the time of the click, and setChecked brings it back in line with the panel.
    const bool mostra = !!pn_Saldo->isHidden();
    pn_Saldo->setVisible(mostra);
    bt_MostraSaldo->setChecked(mostra);
    // The panel was skipped while hidden, so it has to be filled for the current row on opening.
    if (mostra) LinhaAtual();
}

void TfrmAchaGra::MostraLote() {
    if (!dm_->qrDin_Grade.Active() || dm_->qrDin_Grade.IsEmpty()) return;
    const bool mostra = !!pLote->isHidden();
    pLote->setVisible(mostra);
    bt_MostraLote->setChecked(mostra);
    // The batches were not read while the panel was hidden; this loads those of the current row.
    if (mostra) LinhaAtual();
}

void TfrmAchaGra::MostraAplicacao() {
    // Unlike stock and batches, this panel may be opened with nothing listed; LinhaAtual then
    // returns before it reads applications.
    const bool mostra = !!pn_AplicacaoDetalhada->isHidden();
    pn_AplicacaoDetalhada->setVisible(mostra);
    bt_MostraAplicacao->setChecked(mostra);
    if (mostra) LinhaAtual();
}

// ---- keys ----

bool TfrmAchaGra::PodePesquisar() const {
    // While the filter panel is folded away or replaced by a batch number, a new search is
    // refused, because its filters could not be seen.
    return btPesquisar->isEnabled() && !pnlEsq->isHidden();
}

bool TfrmAchaGra::PodeEscolher() const {
    return btOK->isEnabled();
}

// F6 and F7 are reported as handled even when there is nothing to do, so they do not reach the
// base dialog.
bool TfrmAchaGra::TeclaPropria(QKeyEvent* e) {
    const bool temLinhas = dm_->qrDin_Grade.Active() && !dm_->qrDin_Grade.IsEmpty();
    switch (e->key()) {
    case Qt::Key_F6:
        if (btSimilar->isEnabled()) Executa([this] { Similar(); });
        return true;
    case Qt::Key_F7:
        if (temLinhas) Executa([this] { Planos(); });
        return true;
    default:
        return false;
    }
}

// Sees the events of the child controls before they do. Returning true consumes an event; what
// falls through goes to TfrmLookup.
bool TfrmAchaGra::eventFilter(QObject* o, QEvent* e) {
    // the opening's box as the window takes the focus, until the first key: what is typed goes
    // over the last search
    if (e->type() == QEvent::FocusIn && caixaInicial_ && o == caixaInicial_) caixaInicial_->selectAll();
    if (e->type() == QEvent::KeyPress) {
        // The first key ends the special treatment of the opening box, so a later return to it no
        // longer selects its text.
        caixaInicial_ = nullptr;
        auto* k = static_cast<QKeyEvent*>(e);
        const bool ctrl = k->modifiers() & Qt::ControlModifier;
        if (ctrl && (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)) {
            // Ctrl+Right shows the filter panel and Ctrl+Left hides it. The key is consumed, so it
            // does not also jump by words in a text field.
            pnlEsq->setVisible(k->key() == Qt::Key_Right);
            return true;
        }
        if (o == GridItens) {
            if (k->key() == Qt::Key_Space && !ctrl) {
                Executa([this] { AlternaLinha(); });
                return true;
            }
            if (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right) {
                QScrollBar* barra = GridItens->horizontalScrollBar();
                // The arrows scroll the grid sideways by one step and do not move from cell to
                // cell.
                barra->setValue(barra->value() + (k->key() == Qt::Key_Left ? -1 : 1) * barra->singleStep());
                return true;
            }
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !k->modifiers()) {
                // Enter on the grid does the same as a double click, but only while OK is enabled;
                // the key is consumed in both cases.
                if (btOK->isEnabled()) Executa([this] { DuploClique(); });
                return true;
            }
        }
        // leaving the code of the producer, supplier or classification (Enter or Tab) looks it up;
        // F5 is the code box's search button
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Tab) &&
            !k->modifiers()) {
            // The event is not consumed after the lookup, so Tab still moves on to the next
            // control.
            if (o == ComboDlgMarca) Executa([this] { EscolheProdutor(false); });
            if (o == edCodFor) Executa([this] { EscolheFornecedor(false); });
            if (o == cb_seqcla) Executa([this] { EscolheClassificacao(false); });
        }
        // F5 opens the search with no code, whatever the box holds, and goes no further.
        if (k->key() == Qt::Key_F5 && !k->modifiers() &&
            (o == ComboDlgMarca || o == edCodFor || o == cb_seqcla)) {
            if (o == ComboDlgMarca) Executa([this] { EscolheProdutor(true); });
            if (o == edCodFor) Executa([this] { EscolheFornecedor(true); });
            if (o == cb_seqcla) Executa([this] { EscolheClassificacao(true); });
            return true;
        }
    }
    // Mouse events of a scrolled view arrive at its viewport, so the grid itself would not match
    // here.
    if (e->type() == QEvent::MouseButtonDblClick && o == GridItens->viewport()) {
        Executa([this] { DuploClique(); });
        return true;
    }
    return TfrmLookup::eventFilter(o, e);
}

// In the multiple choice the row is ticked first if it was not, so the row under the pointer is
// part of the result; a row already ticked is not unticked. Escolher then returns it with the
// other ticked rows.
void TfrmAchaGra::DuploClique() {
    TUniQuery& q = dm_->qrDin_Grade;
    if (regras_.Selecao && q.Active() && !q.IsEmpty()) {
        TField* v = q.FieldByName(QStringLiteral("VIRTUAL"));
        if (v->AsString() != QLatin1String("T")) AlternaLinha();
    }
    Escolher();
}

TfrmAchaGra& AchaGra() {
    if (!frmAchaGra) {
        // The data module has to exist before the form, whose constructor refers to it throughout.
        // The form puts itself into frmAchaGra, so the result of new is not kept.
        if (!dmAchaGra) dmAchaGra = new TdmAchaGra;
        new TfrmAchaGra(dmAchaGra);
    }
    return *frmAchaGra;
}

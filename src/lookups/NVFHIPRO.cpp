/*
 * Runs the product history screen: the user picks a reference and a period on the left and reads
 * prices, stock, purchases, costs, orders and charts in tabs on the right. The search opens the
 * product, marks the tabs as not loaded and loads the visible one; the others load when they are
 * selected. Opcoes gathers the controls' values for regras_, which fills the data sets of dm_ and
 * calls back through hooks to draw charts and stock columns. HalilitaGrid switches between
 * choosing and reading, and the flags saindo_ and carregandoSaldo_ silence events the code itself
 * causes.
 */
#include "lookups/NVFHIPRO.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVFckaut.h"
#include "foundation/NVSpliter.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoesImpressora.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVFConsultas.h"
#include "lookups/NVFLookup.h"
#include "lookups/NVIHIPRB.h"
#include "lookups/NVIHIPRL.h"
#include "lookups/NVUFrmMsg.h"
#include "lookups/nvflcord.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/Graficos.h"
#include "platform/Impressoras.h"
#include "platform/IniFiles.h"
#include "platform/MapListCombo.h"
#include "platform/RtfText.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns the same pointer, so a control is created, named and stored in one expression. The names
// matter beyond look-up: SaldoCarregado builds an ini section from the form's and the grid's.
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// Each column is one text with tab-separated parts: field, width, title, a flag and, in some
// grids, the title of the group above it. An empty list is allowed when the columns are known
// after loading, as for the stock grid.
TwwDBGrid* Grade(const char* nome, TDataSource* fonte, const QStringList& colunas, int linhasTitulo = 2) {
    auto* g = Nomeado(new TwwDBGrid, nome);
    g->SetDataSource(fonte);
    g->SetReadOnly(true);
    g->SetTitleLines(linhasTitulo);
    g->Selected.Assign(colunas);
    g->ApplySelected();
    return g;
}

QWidget* Aba(QTabWidget* pagina, const char* nome, const QString& titulo) {
    auto* w = Nomeado(new QWidget, nome);
    pagina->addTab(w, titulo);
    return w;
}

QChartView* Grafico(const char* nome) {
    TAparenciaGrafico a;
    a.AlinhamentoLegenda = Qt::AlignBottom;
    a.NumerosBrasileiros = true;
    return NovoGrafico(QLatin1String(nome), a);
}

// Draws a chart's series over the rows of a data set (labels from TITULO): the lines in their
// order, then the bars together.
void PreencheGrafico(QChartView* grafico, const TConfiguracaoGrafico& c, TDataSet& ds,
                     double PassoEsquerdo = 0) {
    TGraficoDados d;
    d.Titulo = c.Titulo;
    // A closed set still draws, with no series and no axes, so the curves of a former product do
    // not stay on the screen.
    if (!ds.Active()) {
        d.SemEixos = true;
        DesenhaGrafico(grafico, d);
        return;
    }
    TField* titulo = ds.FindField(QStringLiteral("TITULO"));
    // Rows are read by index, which leaves the set's current record where it is. Without a TITULO
    // field the labels are the row numbers 1, 2, 3.
    for (int i = 0; i < ds.RecordCount(); ++i)
        d.Categorias << (titulo ? ds.ValueAt(i, titulo).toString() : QString::number(i + 1));
    auto valores = [&ds](const QString& campo) {
        std::vector<double> r;
        TField* f = ds.FindField(campo);
        // A field missing from the set gives zeros, so each list is as long as the list of labels.
        for (int i = 0; i < ds.RecordCount(); ++i)
            r.push_back(f ? ds.ValueAt(i, f).toDouble() : 0.0);
        return r;
    };
    // Both limits start at zero, so the scale includes zero even when the values are far from it.
    double menor = 0, maior = 0;
    TGraficoSerie barras;
    barras.Tipo = TTipoSerieGrafico::Barras;
    for (const TSerieGrafico& s : c.Series) {
        std::vector<double> v = valores(s.Campo);
        // A hidden line is still handed to the chart, but it must not stretch the scale of those
        // that are seen.
        if (s.Visivel)
            for (double x : v)
                menor = std::min(menor, x), maior = std::max(maior, x);
        TGraficoConjunto conjunto;
        conjunto.Titulo = s.Titulo;
        conjunto.Cor = s.Cor;
        conjunto.Valores = std::move(v);
        // Bars are collected as sets of one series so that they stand side by side per label; each
        // line becomes a series of its own.
        if (!s.Linha) {
            conjunto.Borda = Qt::black;
            barras.Conjuntos.push_back(std::move(conjunto));
            continue;
        }
        TGraficoSerie linha;
        linha.Tipo = TTipoSerieGrafico::Linha;
        linha.Nome = s.Titulo;
        linha.Visivel = s.Visivel;
        linha.Conjuntos.push_back(std::move(conjunto));
        d.Series.push_back(std::move(linha));
    }
    if (!barras.Conjuntos.empty()) d.Series.push_back(std::move(barras));
    // Five per cent is left above the highest value: values from 20 to 80 give 0 to 84. When all
    // values are zero the range would be empty, so it becomes 0 to 1. With values from -30 to -10
    // it is -30 to 0.
    d.Faixa = std::make_pair(menor, maior > menor ? maior * 1.05 : menor + 1);
    // The fixed step is used up to 40 divisions. With a step of 0.05 a range of 1.5 has 30 and
    // takes it; a range of 3 would have 60, so the chart keeps its own step.
    if (PassoEsquerdo > 0 && (maior - menor) / PassoEsquerdo <= 40) d.Passo = PassoEsquerdo;
    DesenhaGrafico(grafico, d);
}

const QColor kBtnShadow(160, 160, 160), kBtnFace(240, 240, 240);

// Being static inside the function, the object is built at the first call, so frames can be
// registered at any point of the program's start.
TQuadrosSaldo& Quadros() {
    static TQuadrosSaldo q;
    return q;
}

// A frame of the stock tab, or an empty page until the frames are plugged in.
QWidget* Quadro(const std::function<QWidget*(TCustomConnection*)>& Cria, TCustomConnection* Geral,
                const char* Nome) {
    // A blank page also stands in when the factory returns null, so the tab exists in every case
    // and the positions of the others do not shift.
    QWidget* w = Cria ? Cria(Geral) : nullptr;
    return Nomeado(w ? w : new QWidget, Nome);
}

} // namespace

// The factories are read while a screen is being built, so they must be registered before it to
// have their frames shown. The load and close functions are read again at each use.
void RegistraQuadrosSaldo(TQuadrosSaldo q) {
    Quadros() = std::move(q);
}

// The data module is the one passed in, else the global one, else one created and owned here. Each
// initialiser needs the one before it: dm_ reads proprio_ and regras_ takes *dm_. Since C++
// initialises members in the order of their declaration, that order must be kept in the class.
TFrmhispro::TFrmhispro(TDmhispro* Dm, QWidget* parent)
    : TFormulario<QWidget>(parent),
      proprio_(Dm || Dmhispro ? nullptr : std::make_unique<TDmhispro>(frmMenu ? &frmMenu->DBGeral : nullptr)),
      dm_(Dm         ? Dm
          : Dmhispro ? Dmhispro
                     : proprio_.get()),
      regras_(*dm_) {
    setObjectName(QStringLiteral("Frmhispro"));
    setWindowTitle(QStringLiteral("Histórico do Produto"));
    resize(1200, 640);
    TDmhispro& dm = *dm_;
    // a data module of the screen's own gets the database-error hooks with the screen
    if (proprio_)
        RegistraDataSets(this, {&dm.Produto, &dm.Venda, &dm.Compras, &dm.Concor, &dm.TLPre, &dm.TLProTLGra,
                                &dm.Filiais, &dm.qr_Estoques, &dm.qrPedidoDeCompra, &dm.qrDin_Saldo,
                                &dm.qrDin_CusMed, &dm.qrDin_Grafico, &dm.qrDin_Giro});

    // ---- left panel ----
    const TPainelConsulta painel = MontaPainelConsulta(this, "nvSplitter1", false);
    // the size kept per user is the window's, whatever its contents ask for
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    QVBoxLayout* le = painel.Condicoes;

    gbProduto = Nomeado(new QGroupBox(QStringLiteral("Dados do Produto")), "gbProduto");
    auto* lp = new QFormLayout(gbProduto);
    ComboCodRef = Nomeado(new QLineEdit, "ComboCodRef");
    ComboCodRef->setMaxLength(15);
    PintaControle(ComboCodRef, CorObrigatorio);
    btReferencia = Nomeado(new QToolButton, "btReferencia");
    btReferencia->setText(QStringLiteral("..."));
    auto* linhaRef = new QHBoxLayout;
    linhaRef->addWidget(ComboCodRef);
    linhaRef->addWidget(btReferencia);
    lp->addRow(QStringLiteral("Referência:"), linhaRef);
    le->addWidget(gbProduto);

    gbPeriodo = Nomeado(new QGroupBox(QStringLiteral("Período:")), "gbPeriodo");
    auto* lper = new QFormLayout(gbPeriodo);
    DtInicial = Nomeado(new TDataFiltro, "DtInicial");
    DtFinal = Nomeado(new TDataFiltro, "DtFinal");
    lper->addRow(QStringLiteral("Inicial"), DtInicial);
    lper->addRow(QStringLiteral("Final"), DtFinal);
    le->addWidget(gbPeriodo);

    gbGrafico = Nomeado(new QGroupBox(QStringLiteral("Gráfico:")), "gbGrafico");
    auto* lg = new QGridLayout(gbGrafico);
    CheckFil = Nomeado(new QCheckBox(QStringLiteral("Filial")), "CheckFil");
    ComboFil = Nomeado(new TMapListCombo, "ComboFil");
    TipoGrafico = Nomeado(new QComboBox, "TipoGrafico");
    TipoGrafico->addItems({QStringLiteral("Barras"), QStringLiteral("Linhas")});
    chkEstoque = Nomeado(new QCheckBox(QStringLiteral("Estoque")), "chkEstoque");
    ComboEstoque = Nomeado(new TMapListCombo, "ComboEstoque");
    cbApresentacao = Nomeado(new QComboBox, "cbApresentacao");
    cbApresentacao->addItems({QStringLiteral("Mensal"), QStringLiteral("Semanal"), QStringLiteral("Diário")});
    lg->addWidget(CheckFil, 0, 0);
    lg->addWidget(ComboFil, 0, 1);
    lg->addWidget(new QLabel(QStringLiteral("Formato")), 1, 0);
    lg->addWidget(TipoGrafico, 1, 1);
    lg->addWidget(chkEstoque, 2, 0);
    lg->addWidget(ComboEstoque, 2, 1);
    lg->addWidget(new QLabel(QStringLiteral("Apresentação")), 3, 0);
    lg->addWidget(cbApresentacao, 3, 1);
    le->addWidget(gbGrafico);

    gbCustoMedio = Nomeado(new QGroupBox(QStringLiteral("Custo Médio")), "gbCustoMedio");
    auto* lcm = new QFormLayout(gbCustoMedio);
    ComboFilCusMed = Nomeado(new TMapListCombo, "ComboFilCusMed");
    // the branch's code and name read whole
    ComboFilCusMed->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ComboFilCusMed->setMinimumContentsLength(34);
    ckConsolidado = Nomeado(new QCheckBox(QStringLiteral("Consolidado")), "ckConsolidado");
    ckConsolidado->setChecked(true);
    lcm->addRow(QStringLiteral("Filial"), ComboFilCusMed);
    lcm->addRow(ckConsolidado);
    le->addWidget(gbCustoMedio);

    gbPedidoDeCompra = Nomeado(new QGroupBox(QStringLiteral("Pedido de Compra")), "gbPedidoDeCompra");
    auto* lpc = new QHBoxLayout(gbPedidoDeCompra);
    ckSituacaoPedidoDeCompra = Nomeado(new QCheckBox(QStringLiteral("Situação")), "ckSituacaoPedidoDeCompra");
    EDSituacaoPedidoDeCompra = Nomeado(new TMapListCombo, "EDSituacaoPedidoDeCompra");
    lpc->addWidget(ckSituacaoPedidoDeCompra);
    lpc->addWidget(EDSituacaoPedidoDeCompra, 1);
    le->addWidget(gbPedidoDeCompra);
    le->addStretch();
    auto* botoes = new QHBoxLayout;
    btDesfaz = BotaoConsulta("btDesfaz", QStringLiteral("&Desfaz"), QStringLiteral("Desfaz a pesquisa."));
    btPesquisar = BotaoConsulta("btPesquisar", QStringLiteral("&Pesquisar"),
                                QStringLiteral("Pesquisa o histórico do produto."));
    // There is nothing to undo yet; HalilitaGrid enables this button when it disables the search
    // button.
    btDesfaz->setEnabled(false);
    botoes->addWidget(btDesfaz);
    botoes->addWidget(btPesquisar);
    le->addLayout(botoes);

    // ---- right side: the product and the tabs ----
    auto* direita = new QWidget;
    auto* ld = new QVBoxLayout(direita);
    ld->setContentsMargins(0, 0, 0, 0);
    auto* cabecalho = new QGridLayout;
    edDESMAT = CampoConsulta("edDESMAT", &dm.DsProduto, "DESMAT");
    edESPMAT = CampoConsulta("edESPMAT", &dm.DsProduto, "ESPMAT");
    edPRODUTOR = CampoConsulta("edPRODUTOR", &dm.DsProduto, "PRODUTOR");
    edMARCA = CampoConsulta("edMARCA", &dm.DsProduto, "MARCA");
    edITEDIV = CampoConsulta("edITEDIV", &dm.DsProduto, "ITEDIV");
    edITESUB = CampoConsulta("edITESUB", &dm.DsProduto, "ITESUB");
    lbDivisao = Nomeado(new QLabel, "lbDivisao");
    lbSubDivisao = Nomeado(new QLabel, "lbSubDivisao");
    cabecalho->addWidget(new QLabel(QStringLiteral("Descrição:")), 0, 0);
    cabecalho->addWidget(edDESMAT, 0, 1, 1, 3);
    cabecalho->addWidget(new QLabel(QStringLiteral("Especificação:")), 1, 0);
    cabecalho->addWidget(edESPMAT, 1, 1, 1, 3);
    cabecalho->addWidget(new QLabel(QStringLiteral("Produtor:")), 2, 0);
    cabecalho->addWidget(edPRODUTOR, 2, 1);
    cabecalho->addWidget(new QLabel(QStringLiteral("Marca:")), 2, 2);
    cabecalho->addWidget(edMARCA, 2, 3);
    cabecalho->addWidget(lbDivisao, 3, 0);
    cabecalho->addWidget(edITEDIV, 3, 1);
    cabecalho->addWidget(lbSubDivisao, 3, 2);
    cabecalho->addWidget(edITESUB, 3, 3);
    ld->addLayout(cabecalho);

    PageControl1 = Nomeado(new QTabWidget, "PageControl1");
    // The pages stay disabled until a product is searched, and PageControl1Change does nothing
    // while they are. The order in which pages are added below is part of the logic: TiposDaAba
    // receives the index, page 2 is tested as the stock page, and the ini file keeps the index of
    // the last page.
    PageControl1->setEnabled(false);
    ld->addWidget(PageControl1, 1);

    // 0 "Gráfico"
    {
        QWidget* aba = Aba(PageControl1, "tsGrafico", QStringLiteral("Gráfico"));
        auto* l = new QVBoxLayout(aba);
        auto* topo = new QHBoxLayout;
        gbExibir = Nomeado(new QGroupBox(QStringLiteral("Exibir")), "TipoValores");
        auto* lx = new QHBoxLayout(gbExibir);
        TipoValores = new QButtonGroup(this);
        rbValores = Nomeado(new QRadioButton(QStringLiteral("Valores")), "rbValores");
        rbQuantidades = Nomeado(new QRadioButton(QStringLiteral("Quantidades")), "rbQuantidades");
        rbGiros = Nomeado(new QRadioButton(QStringLiteral("Giros")), "rbGiros");
        int i = 0;
        // The ids 0, 1 and 2 are passed as they are to the free ConfiguraSeries to choose the
        // series and the chart page, so the order of the buttons matters.
        for (QRadioButton* r : {rbValores, rbQuantidades, rbGiros}) {
            TipoValores->addButton(r, i++);
            lx->addWidget(r);
        }
        rbValores->setChecked(true);
        btimprime = BotaoConsulta("btimprime", QStringLiteral("&Imprimir"),
                                  QStringLiteral("Imprime os gráficos. Via teclado use F8."));
        topo->addWidget(gbExibir);
        topo->addStretch();
        topo->addWidget(btimprime);
        l->addLayout(topo);
        NotebookGra = Nomeado(new QStackedWidget, "NotebookGra");
        DBChartBar = Grafico("DBChartBar");
        DBChartLin = Grafico("DBChartLin");
        GiroBar = Grafico("GiroBar");
        GiroLin = Grafico("GiroLin");
        for (QChartView* v : {DBChartBar, DBChartLin, GiroBar, GiroLin})
            NotebookGra->addWidget(WidgetGrafico(v));
        l->addWidget(NotebookGra, 1);
    }
    // 1 "Preços"
    {
        QWidget* aba = Aba(PageControl1, "tsPrecos", QStringLiteral("Preços"));
        auto* l = new QVBoxLayout(aba);
        pcPrecos = Nomeado(new QTabWidget, "pcPrecos");
        GrdVenda = Grade("GrdVenda", &dm.Dsvenda,
                         {QStringLiteral("TABELA\t30\tTabela\tF"), QStringLiteral("PRECO\t12\tPreço\tF"),
                          QStringLiteral("MOEDA\t15\tMoeda\tF")},
                         1);
        GrdTLPre = Grade("GrdTLPre", &dm.dsTLPre,
                         {QStringLiteral("APEUSU\t15\tQuem fez\tF"), QStringLiteral("DATOPE\t18\tQuando\tF"),
                          QStringLiteral("MSGLOG\t60\tO que foi feito...\tF")},
                         1);
        pcPrecos->addTab(GrdVenda, QStringLiteral("Preços de Venda"));
        pcPrecos->addTab(GrdTLPre, QStringLiteral("Histórico das Alterações"));
        l->addWidget(pcPrecos);
    }
    // 2 "Saldo de Estoque"
    {
        QWidget* aba = Aba(PageControl1, "tsSaldo", QStringLiteral("Saldo de Estoque"));
        auto* l = new QVBoxLayout(aba);
        auto* dia = new QHBoxLayout;
        dia->addWidget(new QLabel(QStringLiteral("Saldos do Dia:")));
        lbSaldosDoDia = Nomeado(new QLabel, "lbSaldosDoDia");
        dia->addWidget(lbSaldosDoDia);
        dia->addStretch();
        l->addLayout(dia);
        pc_SalEst = Nomeado(new QTabWidget, "pc_SalEst");
        // The columns depend on the stock locations found by the load, so they are left empty here
        // and assigned in SaldoCarregado.
        grdSaldo = Grade("grdSaldo", &dm.dsSaldo, {}, 3);
        grdSaldo->SetOptions(grdSaldo->Options() | dgShowFooter);
        pc_SalEst->addTab(grdSaldo, QStringLiteral("Por Filial"));
        // The frame gets the module's connection at creation; its data comes later through the
        // hook CarregaNatureza.
        freSaldoNatureza = Quadro(Quadros().Natureza, dm.Db(), "freSaldoNatureza");
        pc_SalEst->addTab(freSaldoNatureza, QStringLiteral("Por Natureza"));
        freOrigemReservas = Quadro(Quadros().Reservas, dm.Db(), "freOrigemReservas");
        pc_SalEst->addTab(freOrigemReservas, QStringLiteral("Origem das Reservas"));
        l->addWidget(pc_SalEst, 1);
    }
    // 3 "Alterações Cadastrais"
    {
        QWidget* aba = Aba(PageControl1, "tsCadastro", QStringLiteral("Alterações Cadastrais"));
        auto* l = new QHBoxLayout(aba);
        GrdTLProTLGra =
            Grade("GrdTLProTLGra", &dm.dsTLProTLGra,
                  {QStringLiteral("APEUSU\t15\tQuem fez\tF"), QStringLiteral("DATOPE\t18\tQuando\tF")}, 1);
        auto* divisor = new QSplitter(Qt::Vertical);
        reMSGLOG = Nomeado(new QTextEdit, "reMSGLOG");
        reMSGLOG->setReadOnly(true);
        meMSGLOGUID = Nomeado(new QPlainTextEdit, "meMSGLOGUID");
        meMSGLOGUID->setReadOnly(true);
        divisor->addWidget(reMSGLOG);
        divisor->addWidget(meMSGLOGUID);
        l->addWidget(GrdTLProTLGra, 1);
        l->addWidget(divisor, 2);
    }
    // 4 "Últimas Compras"
    GrdCompras = Grade(
        "GrdCompras", &dm.Dscompras,
        {QStringLiteral("DATA\t18\tData\tF"), QStringLiteral("VALOR\t10\tValor\tF"),
         QStringLiteral("VLRUNI_CM\t10\tCusto Médio~Fiscal\tF"),
         QStringLiteral("VLRUNI_CMG\t10\tCusto Médio~Gerencial\tF"),
         QStringLiteral("CUSTO\t10\tCusto~Reposição\tF"), QStringLiteral("FREFIS\t10\tCusto Frete~Fiscal\tF"),
         QStringLiteral("CUSFRE\t10\tCusto Frete~Gerencial\tF"), QStringLiteral("QTDE\t8\tQtdade\tF"),
         QStringLiteral("CODFIL\t3\tFilial\tF"), QStringLiteral("FILFOR\t3\tFilial~Fornecedor\tF"),
         QStringLiteral("CODFOR\t6\tCódigo~Fornecedor\tF"),
         QStringLiteral("NOMCLI\t30\tNome/Razão Social\tF"),
         QStringLiteral("ULTNOM\t25\tSobrenome/Fantasia\tF"), QStringLiteral("CODSER\t3\tSérie\tF"),
         QStringLiteral("SUBSER\t3\tSub-Série\tF"), QStringLiteral("NUMNOT\t8\tNúmero\tF"),
         QStringLiteral("CHAVEA\t44\tChave acesso da NF-e\tF")});
    // The grid itself is the page, with no container around it; it still takes its place in the
    // count of pages.
    PageControl1->addTab(GrdCompras, QStringLiteral("Últimas Compras"));
    // 5 "Preços da Concorrência"
    GrdConcor = Grade(
        "GrdConcor", &dm.Dsconcor,
        {QStringLiteral("NOME\t30\tNome\tF"), QStringLiteral("PRECOANTERIOR\t10\tPreço ~Anterior\tF"),
         QStringLiteral("DATAANTERIOR\t10\tColeta ~Anterior\tF"),
         QStringLiteral("PRECOATUAL\t10\tPreço ~Atual\tF"), QStringLiteral("DATAATUAL\t10\tColetado ~Em\tF"),
         QStringLiteral("DIFCOLETA\t10\t% Diferença ~Anterior\tF"),
         QStringLiteral("DIFNOSSOS\t10\t% Diferença ~Nosso Preço\tF"),
         QStringLiteral("TABELA\t25\tTabela ~Preço\tF")});
    PageControl1->addTab(GrdConcor, QStringLiteral("Preços da Concorrência"));
    // 6 "Custo Médio"
    {
        QWidget* aba = Aba(PageControl1, "tsCustoMedio", QStringLiteral("Custo Médio"));
        auto* l = new QVBoxLayout(aba);
        gd_CustoMedio =
            Grade("gd_CustoMedio", &dm.ds_CusMed,
                  {QStringLiteral("DATA\t10\tData\tF"), QStringLiteral("NATURE\t20\tNatureza\tF"),
                   QStringLiteral("DOCUME\t15\tDocumento\tF"), QStringLiteral("QTDMOV\t10\tQtd. (A)\tF"),
                   QStringLiteral("VLRMOV\t10\tValor~Nota\tF"),
                   QStringLiteral("OPE_GER_MEDIO\t10\tMédio (C)\tF\tOperação Gerencial"),
                   QStringLiteral("OPE_GER_CUSTO\t10\tCusto (D)\tF\tOperação Gerencial"),
                   QStringLiteral("OPE_FIS_MEDIO\t10\tMédio (E)\tF\tOperação Fiscal"),
                   QStringLiteral("OPE_FIS_CUSTO\t10\tCusto (F)\tF\tOperação Fiscal"),
                   QStringLiteral("SALDO\t10\tSaldo (B)\tF"),
                   QStringLiteral("GER_MEDIO\t10\tMédio (I)\tF\tGerencial"),
                   QStringLiteral("GER_FINANC\t10\tTotal (G)\tF\tGerencial"),
                   QStringLiteral("FIS_MEDIO\t10\tMédio (J)\tF\tFiscal"),
                   QStringLiteral("FIS_FINANC\t10\tTotal (H)\tF\tFiscal")});
        l->addWidget(gd_CustoMedio, 1);
        auto* legenda = new QHBoxLayout;
        btHelp =
            BotaoConsulta("btHelp", QStringLiteral("?"), QStringLiteral("Como o custo médio é calculado"));
        legenda->addWidget(btHelp);
        // The legend asks the same function that colours the grid's rows, so the two cannot
        // differ. The first four pass a movement type with order 0; the last passes an order of
        // -1, the negative case.
        const std::pair<QString, QColor> cores[] = {
            {QStringLiteral("Saldo Inicial"), CorCustoMedio(QStringLiteral("S"), 0)},
            {QStringLiteral("Compras"), CorCustoMedio(QStringLiteral("C"), 0)},
            {QStringLiteral("Vendas"), CorCustoMedio(QStringLiteral("V"), 0)},
            {QStringLiteral("Ajuste"), CorCustoMedio(QStringLiteral("A"), 0)},
            {QStringLiteral("Estoque inválido por ter ficado negativo em data anterior"),
             CorCustoMedio(QString(), -1)}};
        for (const auto& [texto, cor] : cores) {
            auto* rotulo = new QLabel(texto);
            rotulo->setAutoFillBackground(true);
            QPalette p = rotulo->palette();
            p.setColor(QPalette::Window, cor);
            p.setColor(QPalette::WindowText, Qt::black);
            rotulo->setPalette(p);
            legenda->addWidget(rotulo);
        }
        legenda->addStretch();
        l->addLayout(legenda);
    }
    // 7 "Pedido de Compra"
    GrdPedidoDeCompra = Grade(
        "GrdPedidoDeCompra", &dm.dsPedidoDeCompra,
        {QStringLiteral("CODFIL\t3\tFilial\tF"), QStringLiteral("NUMPED\t8\tNúmero~do Pedido\tF"),
         QStringLiteral("DATPED\t10\tData~do Pedido\tF"), QStringLiteral("DESEST\t20\tSituação\tF"),
         QStringLiteral("VLRUNI\t10\tValor~Unitário\tF"), QStringLiteral("QTDPED\t10\tQuantidade~Pedida\tF"),
         QStringLiteral("VALCON\t10\tFator de~Conversão\tF"),
         QStringLiteral("QTDITE\t10\tQuantidade~Movimentada\tF"),
         QStringLiteral("VLRITE\t10\tValor~Total\tF"), QStringLiteral("FILENT\t3\tFilial de~Entrega\tF"),
         QStringLiteral("QTDCAN\t10\tQuantidade~Cancelada\tF"),
         QStringLiteral("QTDENT\t10\tQuantidade~Entregue\tF"),
         QStringLiteral("DATREB\t10\tData~da Entregue\tF"),
         QStringLiteral("FILFOR\t3\tFilial\tF\tFornecedor"),
         QStringLiteral("CODFOR\t6\tCódigo\tF\tFornecedor"),
         QStringLiteral("NOMCLI\t30\tNome\tF\tFornecedor"),
         QStringLiteral("ULTNOM\t25\tÚltimo Nome\tF\tFornecedor")});
    PageControl1->addTab(GrdPedidoDeCompra, QStringLiteral("Pedido de Compra"));

    painel.Divisor->addWidget(direita);
    // Extra width goes to the result side, while the condition panel keeps the width its fields
    // need.
    painel.Divisor->setStretchFactor(1, 1);

    // ---- colours ----
    GrdVenda->OnCalcCellColors = [this](TwwDBGrid*, TField*, int linha, QColor& texto, QColor& fundo,
                                        QFont&) {
        // The cell's row is read by index, because painting must not move the current record.
        // Price tables with TABATV "D" get the darker background.
        TDataSet& v = dm_->Venda;
        TField* f = v.FindField(QStringLiteral("TABATV"));
        fundo = f && v.ValueAt(linha, f).toString() == QLatin1String("D") ? kBtnShadow : kBtnFace;
        texto = Qt::black;
    };
    // Colours whole rows by movement type and order. A missing field counts as an empty type and
    // order 0, so painting does not fail on an incomplete set.
    gd_CustoMedio->OnCalcCellColors = [this](TwwDBGrid*, TField*, int linha, QColor& texto, QColor& fundo,
                                             QFont&) {
        TDataSet& c = dm_->qrDin_CusMed;
        TField* tipo = c.FindField(QStringLiteral("TIPMOV"));
        TField* ordem = c.FindField(QStringLiteral("ORD_CM"));
        fundo = CorCustoMedio(tipo ? c.ValueAt(linha, tipo).toString() : QString(),
                              ordem ? c.ValueAt(linha, ordem).toDouble() : 0.0);
        texto = Qt::black;
    };

    // ---- the rules' hooks ----
    regras_.SaldoCarregado = [this] { SaldoCarregado(); };
    // The rules load data without knowing any control; these hooks are how the screen hears that a
    // load is done and draws it.
    regras_.GraficosCarregados = [this] { MostraGraficos(); };
    regras_.CarregaNatureza = [this] {
        // The frame is closed before it is loaded again, so it does not keep the balances of the
        // former reference. Either function may be unset, hence the tests.
        if (Quadros().FechaNatureza) Quadros().FechaNatureza(freSaldoNatureza);
        if (Quadros().CarregaNatureza)
            Quadros().CarregaNatureza(freSaldoNatureza, ComboCodRef->text().trimmed());
    };
    regras_.CarregaReservas = [this] {
        if (Quadros().CarregaReservas) Quadros().CarregaReservas(freOrigemReservas, dm_->ChaveProduto());
    };
    // A change that carries a field is an edit and is ignored; one without a field can be a move
    // to another row. carregandoSaldo_ shuts out the moves made by PosicionaSaldo and by the load,
    // which would otherwise replace the remembered branch with that of the first row.
    dm.dsSaldo.OnDataChange = [this](TDataSource*, TField* campo) {
        // the branch the user puts the stock grid on is remembered
        if (campo || carregandoSaldo_ || !regras_.AbaCarregada(taSaldo) || !dm_->qrDin_Saldo.Active() ||
            dm_->qrDin_Saldo.IsEmpty())
            return;
        FFilialSaldo = dm_->qrDin_Saldo.FieldByName(QStringLiteral("CODFIL"))->AsString();
    };
    // The log texts are not data-aware, so they are refreshed from here at each change of the set.
    dm.dsTLProTLGra.OnDataChange = [this](TDataSource*, TField*) { MostraLog(); };

    // ---- events ----
    connect(btPesquisar, &QPushButton::clicked, this, [this] { btPesquisarClick(); });
    connect(btDesfaz, &QPushButton::clicked, this, [this] { btDesfazClick(); });
    connect(btReferencia, &QToolButton::clicked, this, [this] { ComboCodRefCustomDlg(); });
    // Connected after the pages are in place, since QTabWidget already emits currentChanged when
    // its first page is added.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(pc_SalEst, &QTabWidget::currentChanged, this, [this] { pc_SalEstChange(); });
    connect(TipoGrafico, &QComboBox::currentIndexChanged, this, [this] { TipoGraficoChange(); });
    connect(TipoValores, &QButtonGroup::idClicked, this, [this] { TipoValoresClick(); });
    // The signal clicked comes from the user and not from setChecked. Code that ticks or unticks a
    // box, such as LeIni and SaidaPar, therefore needs a call of HabilitaPar after it.
    connect(CheckFil, &QCheckBox::clicked, this, [this] { CheckFilClick(); });
    connect(chkEstoque, &QCheckBox::clicked, this, [this] { chkEstoqueClick(); });
    connect(ckSituacaoPedidoDeCompra, &QCheckBox::clicked, this, [this] { ckSituacaoPedidoDeCompraClick(); });
    connect(DtFinal, &QDateEdit::dateChanged, this, [this] { DtFinalChange(); });
    connect(DtInicial, &QDateEdit::dateChanged, this, [this] { regras_.Inicial = DtInicial->Data(); });
    connect(btimprime, &QPushButton::clicked, this, [this] { btimprimeClick(); });
    connect(btHelp, &QPushButton::clicked, this, [this] { btHelpClick(); });

    // on creation both dates are today
    DtInicial->DefineData(regras_.Inicial);
    DtFinal->DefineData(regras_.Final());
    // Has to stay at the end of the constructor, because it reaches just the controls created so
    // far.
    FiltraEventos(this);
}

TFrmhispro::~TFrmhispro() {
    // The hooks capture this, and a data module that was passed in or is global can outlive the
    // screen, so they are cleared before anything is destroyed.
    regras_.SaldoCarregado = nullptr;
    regras_.GraficosCarregados = nullptr;
    regras_.CarregaNatureza = nullptr;
    regras_.CarregaReservas = nullptr;
    dm_->dsSaldo.OnDataChange = nullptr;
    dm_->dsTLProTLGra.OnDataChange = nullptr;
    // A module owned by proprio_ is destroyed as a member, before the QWidget base deletes the
    // child controls. They must let go of their data sources here or they would point to destroyed
    // ones.
    DesligaControles(this);
}

// Takes a snapshot of the conditions at the moment of loading. An unticked box gives an empty
// branch or a false flag, whatever its combo holds.
TOpcoesHistorico TFrmhispro::Opcoes() const {
    TOpcoesHistorico o;
    o.Referencia = ComboCodRef->text().trimmed();
    o.FilialGrafico = CheckFil->isChecked() ? ComboFil->Value() : QString();
    // A ticked box with no stock location chosen does not filter; the code below would be 0 in
    // that case.
    o.FiltraEstoque = chkEstoque->isChecked() && !ComboEstoque->Value().trimmed().isEmpty();
    o.Estoque = ComboEstoque->Value().trimmed().toInt();
    // With nothing selected the index is -1, which is raised to 0, the first entry "Mensal". The
    // order of the entries must match the values of TApresentacao.
    o.Apresentacao = TApresentacao(std::max(0, cbApresentacao->currentIndex()));
    o.FilialCustoMedio = ComboFilCusMed->Value();
    o.Consolidado = ckConsolidado->isChecked();
    o.FiltraSituacao = ckSituacaoPedidoDeCompra->isChecked();
    o.SituacaoPedido = EDSituacaoPedidoDeCompra->Value();
    return o;
}

// Inside the MDI area the size and the maximised state belong to the subwindow that wraps the
// form; alone, the form is its own window. LeIni and GravaIni must both go through here to save
// and restore the same thing.
QWidget* TFrmhispro::Janela() const {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) return sub;
    return const_cast<TFrmhispro*>(this);
}

// ---- showing and closing ----

void TFrmhispro::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Qt sends a show event each time the widget is shown again after being hidden, and the set-up
    // must not wipe a search already made.
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TFrmhispro::FormShow() {
    Protegido(this, [this] {
        if (ComboCodRef->isEnabled()) ComboCodRef->setFocus();
        rbValores->setChecked(true);
        {
            // Without the blocker the change of index would run TipoGraficoChange and draw charts
            // before anything is loaded.
            const QSignalBlocker b(TipoGrafico);
            TipoGrafico->setCurrentIndex(0);
        }
        NotebookGra->setCurrentWidget(WidgetGrafico(DBChartBar));
        lbDivisao->clear();
        lbSubDivisao->clear();
        // The combos get their entries before LeIni runs, because a saved value can be selected
        // when its entry exists.
        CarregaComboDominio(*ComboFil, 31);
        CarregaComboDominio(*ComboFilCusMed, 31);
        ComboFilCusMed->SetValue(Sessao ? Sessao->FilialAtual : QString());
        CarregaComboDominio(*ComboEstoque, 68);
        CarregaComboDominioFiltro(*EDSituacaoPedidoDeCompra, 156,
                                  QStringLiteral("CODARQ = 'PED' AND NOMCPO = 'FLGEST'"));
        HabilitaPar(CheckFil, ComboFil);
        HabilitaPar(chkEstoque, ComboEstoque);
        HabilitaPar(ckSituacaoPedidoDeCompra, EDSituacaoPedidoDeCompra);
        // Stays open while the screen is in use; FechaConsultas leaves it alone and FormClose
        // closes it.
        dm_->AbreEstoques();
        const QString ini = ArquivoIni();
        if (!ini.isEmpty() && QFile::exists(ini))
            LeIni();
        else
            FFilialSaldo = Sessao ? Sessao->LojaInstalacao : QString();
        // Repeated after LeIni, which sets the box by code and so does not trigger the click
        // handler that enables the combo.
        HabilitaPar(ckSituacaoPedidoDeCompra, EDSituacaoPedidoDeCompra);
        // A caller can leave a reference for this screen to search at once. It is cleared before
        // the search, so the next opening does not find it again.
        const QString referencia = LeParametroTela();
        DefineParametroTela(QString()); // handed once
        if (!referencia.isEmpty()) {
            ComboCodRef->setText(referencia);
            btPesquisarClick();
        }
        PageControl1->setEnabled(!ComboCodRef->text().trimmed().isEmpty());
    });
}

// Reached through closeEvent, so Escape, the window's close button and a refused permission all
// pass here. The state is saved and then the sets are closed.
void TFrmhispro::FormClose() {
    dm_->qr_Estoques.Close();
    Protegido(this, [this] { GravaIni(); });
    FechaConsultas();
}

void TFrmhispro::closeEvent(QCloseEvent* e) {
    FormClose();
    QWidget::closeEvent(e);
}

void TFrmhispro::LeIni() {
    const TEstadoHistorico e =
        LeEstadoHistorico(TIniFile(ArquivoIni()), Sessao ? Sessao->ApelidoUsuario : QString(),
                          Sessao ? Sessao->LojaInstalacao : QString());
    FFilialSaldo = e.Filial;
    QWidget* janela = Janela();
    // No saved state means the user's first opening: a normal window on the first page. The return
    // skips the saved order situation, as there is none.
    if (e.WState.isEmpty()) {
        janela->setWindowState(janela->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        {
            const QSignalBlocker b(PageControl1);
            PageControl1->setCurrentIndex(0);
        }
        // the first opening: room for the pages and the chart, within the main window's free area
        QSize tamanho(1200, 640);
        // Each dimension is cut by itself: in a parent of 1024 by 600 the window becomes 1024 by
        // 600, in one of 1920 by 600 it becomes 1200 by 600.
        if (janela->parentWidget()) tamanho = tamanho.boundedTo(janela->parentWidget()->size());
        janela->resize(tamanho);
        return;
    }
    {
        // Restoring the page must not start a load, so the signal is blocked. Text that is no
        // number or an index outside the pages leaves the current page.
        const QSignalBlocker b(PageControl1);
        bool ok = false;
        const int pagina = e.Pagina.toInt(&ok);
        if (ok && pagina >= 0 && pagina < PageControl1->count()) PageControl1->setCurrentIndex(pagina);
    }
    ckSituacaoPedidoDeCompra->setChecked(e.SituacaoPedido);
    EDSituacaoPedidoDeCompra->SetValue(e.ValorSituacaoPedido);
    // "0" stands for maximised and "1" for a normal window with its size; another value leaves the
    // window as it is. GravaIni writes these same codes.
    if (e.WState == QLatin1String("0")) {
        janela->setWindowState((janela->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    } else if (e.WState == QLatin1String("1")) {
        janela->setWindowState(janela->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
        janela->resize(e.Largura.toInt(), e.Altura.toInt());
    }
}

// Saves under the user's name what LeIni reads back. Without an ini file name nothing is written.
// The minimised state goes along as a separate argument, because WState has just the two codes.
void TFrmhispro::GravaIni() {
    const QString arquivo = ArquivoIni();
    if (arquivo.isEmpty()) return;
    QWidget* janela = Janela();
    TEstadoHistorico e;
    e.WState = janela->isMaximized() ? QStringLiteral("0") : QStringLiteral("1");
    e.Largura = QString::number(janela->width());
    e.Altura = QString::number(janela->height());
    e.Pagina = QString::number(PageControl1->currentIndex());
    e.Filial = FFilialSaldo;
    e.SituacaoPedido = ckSituacaoPedidoDeCompra->isChecked();
    e.ValorSituacaoPedido = EDSituacaoPedidoDeCompra->Value();
    TIniFile ini(arquivo);
    GravaEstadoHistorico(ini, Sessao ? Sessao->ApelidoUsuario : QString(), e, janela->isMinimized());
}

// ---- the pairs of a box and its combo ----

void TFrmhispro::HabilitaPar(QCheckBox* Caixa, QWidget* Combo) {
    // Unticking also clears the choice, so a value picked earlier cannot come back unseen when the
    // box is ticked again. Index -1 is Qt's "no entry".
    const bool ligado = Caixa->isChecked();
    PintaHabilitado(Combo, ligado);
    if (!ligado)
        if (auto* c = qobject_cast<QComboBox*>(Combo)) c->setCurrentIndex(-1);
}

void TFrmhispro::SaidaPar(QCheckBox* Caixa, QComboBox* Combo) {
    // leaving a combo with nothing chosen unticks its box
    if (!Combo->currentText().trimmed().isEmpty()) return;
    // setChecked does not raise clicked, so the combo is disabled by the explicit call that
    // follows.
    Caixa->setChecked(false);
    HabilitaPar(Caixa, Combo);
}

void TFrmhispro::CheckFilClick() {
    HabilitaPar(CheckFil, ComboFil);
}

void TFrmhispro::chkEstoqueClick() {
    HabilitaPar(chkEstoque, ComboEstoque);
}

void TFrmhispro::ckSituacaoPedidoDeCompraClick() {
    HabilitaPar(ckSituacaoPedidoDeCompra, EDSituacaoPedidoDeCompra);
}

void TFrmhispro::ComboFilExit() {
    SaidaPar(CheckFil, ComboFil);
}

void TFrmhispro::ComboEstoqueExit() {
    SaidaPar(chkEstoque, ComboEstoque);
}

void TFrmhispro::EDSituacaoPedidoDeCompraExit() {
    SaidaPar(ckSituacaoPedidoDeCompra, EDSituacaoPedidoDeCompra);
}

void TFrmhispro::DtFinalChange() {
    // The final date goes through a method of the rules and not straight into a field, unlike the
    // initial one.
    regras_.DefineFinal(DtFinal->Data());
}

// ---- the product ----

bool TFrmhispro::VerificaPermissao() {
    // With no session the password setting counts as "0" and the permission as missing. Permissoes
    // counts from 0, so index 2 is the third permission, the same 3 the prompt asks for.
    const QString senha = Sessao ? Sessao->SenhaOperacao : QStringLiteral("0");
    const bool permissao3 = Sessao && Sessao->Permissoes[2];
    // The prompt is given as a callback, so the window appears when the rule decides that an
    // authorisation is needed.
    return VerificaPermissaoHistorico(senha, permissao3, [this] {
        std::unique_ptr<TfrmAutoriza> proprio;
        TfrmAutoriza* prompt = frmAutoriza;
        // An existing prompt is used again; otherwise one is created for this question and
        // destroyed by the unique_ptr on return.
        if (!prompt) {
            proprio = std::make_unique<TfrmAutoriza>(this);
            prompt = proprio.get();
        }
        QString filial, codigo;
        return prompt->ConfereAutorizacao(filial, codigo, true, 3);
    });
}

void TFrmhispro::MostraProduto() {
    TDataSet& p = dm_->Produto;
    const bool linha = p.Active() && !p.IsEmpty();
    // The text typed is replaced by the product's own reference. The description fields need
    // nothing here, as they follow DsProduto.
    if (linha) ComboCodRef->setText(p.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed());
    auto rotulo = [&](const char* campo) {
        // Captions are cut to ten characters to fit beside the fields: "Departamento" becomes
        // "Departamen:". Without a product they are empty.
        return linha ? p.FieldByName(QLatin1String(campo))->AsString().left(10) + QLatin1Char(':')
                     : QString();
    };
    lbDivisao->setText(rotulo("NOMDIV"));
    lbSubDivisao->setText(rotulo("NOMSUB"));
}

// Opens the product typed in the field; it is used on leaving the field, on Enter and by the
// search. An empty reference changes nothing. An unknown one closes the queries, so a caller can
// tell the failure by Produto being inactive, as btPesquisarClick does.
void TFrmhispro::ComboCodRefExit() {
    const QString referencia = ComboCodRef->text().trimmed();
    if (referencia.isEmpty()) return;
    if (dm_->AbreProduto(referencia)) {
        MostraProduto();
        return;
    }
    Dialogs().MessageDlg(QStringLiteral("Produto não existe!"), QString(), TMsgDlgType::mtCustom, mbOK);
    FechaConsultas();
    PageControl1->setEnabled(false);
    if (ComboCodRef->isEnabled()) ComboCodRef->setFocus();
    lbDivisao->clear();
    lbSubDivisao->clear();
}

void TFrmhispro::BuscaGrade() {
    QString referencia;
    TChaveGrade chave;
    // When the look-up returns false, the reference and the product on the screen stay as they
    // were.
    if (!LocalizaGradeInstalada(referencia, chave)) return;
    ComboCodRef->setText(referencia.trimmed());
    dm_->AbreProduto(referencia.trimmed());
    MostraProduto();
}

void TFrmhispro::ComboCodRefCustomDlg() {
    Protegido(this, [this] {
        if (VerificaPermissao()) BuscaGrade();
    });
}

// ---- the search ----

void TFrmhispro::btPesquisarClick() {
    Protegido(this, [this] {
        // a reference being typed is left first
        if (QWidget* foco = QApplication::focusWidget(); foco && isAncestorOf(foco)) {
            // clearFocus delivers the focus-out event at once, and the event filter would open the
            // product in the middle of this method. The flag stops that; the product is opened
            // below if it is needed.
            saindo_ = true;
            foco->clearFocus();
            saindo_ = false;
        }
        const QString referencia = ComboCodRef->text().trimmed();
        // The product is already open, so it is not read again. The tabs are still marked as not
        // loaded, because the period or the filters may have changed since.
        if (dm_->Produto.Active() && dm_->ReferenciaProduto() == referencia) {
            PageControl1->setEnabled(true);
            HalilitaGrid(true);
            regras_.MarcaAbasCarregadas(false);
            PageControl1Change();
            return;
        }
        // A refused permission closes the whole screen before the product is looked up here.
        if (!VerificaPermissao()) {
            close();
            return;
        }
        ComboCodRefExit();
        // ComboCodRefExit returns nothing, so its failure is seen in the product set, which it
        // closes when the reference is unknown.
        if (!dm_->Produto.Active()) {
            Dialogs().MessageDlg(QStringLiteral("Selecione o Produto!"), QString(), TMsgDlgType::mtCustom,
                                 mbOK);
            return;
        }
        if (ComboCodRef->text().trimmed().isEmpty()) {
            Dialogs().MessageDlg(QStringLiteral("Selecione o Produto!"), QString(), TMsgDlgType::mtCustom,
                                 mbOK);
            return;
        }
        // Both steps come before PageControl1Change: it returns at once on disabled pages, and the
        // marks of the former search have to be cleared for the tab to be loaded anew.
        PageControl1->setEnabled(true);
        regras_.MarcaAbasCarregadas(false);
        PageControl1Change();
        HalilitaGrid(true);
    });
}

// True is the reading state, with pages and undo enabled; false is the choosing state. ComboCodRef
// sits inside gbProduto and is disabled with it, which is why other methods test its isEnabled
// before giving it the focus. The purchase order group is not in the list and stays usable in both
// states.
void TFrmhispro::HalilitaGrid(bool H) {
    PageControl1->setEnabled(H);
    btDesfaz->setEnabled(H);
    btPesquisar->setEnabled(!H);
    for (QGroupBox* g : {gbProduto, gbPeriodo, gbGrafico, gbCustoMedio})
        g->setEnabled(!H);
}

void TFrmhispro::btDesfazClick() {
    FechaConsultas();
    regras_.MarcaAbasCarregadas(false);
    // Comes before setFocus, because a disabled field cannot take the focus.
    HalilitaGrid(false);
    if (ComboCodRef->isEnabled()) ComboCodRef->setFocus();
}

void TFrmhispro::FechaConsultas() {
    TDmhispro& d = *dm_;
    // The casts give the different query classes one common type, which the braced list needs.
    // qr_Estoques is left out on purpose of use: it is opened once in FormShow and serves the next
    // search too.
    for (TDataSet* q : {static_cast<TDataSet*>(&d.Produto), static_cast<TDataSet*>(&d.Venda),
                        static_cast<TDataSet*>(&d.qrDin_Saldo), static_cast<TDataSet*>(&d.Compras),
                        static_cast<TDataSet*>(&d.Concor), static_cast<TDataSet*>(&d.qrDin_Grafico),
                        static_cast<TDataSet*>(&d.TLPre), static_cast<TDataSet*>(&d.TLProTLGra),
                        static_cast<TDataSet*>(&d.qrDin_CusMed), static_cast<TDataSet*>(&d.qrPedidoDeCompra)})
        q->Close();
    if (Quadros().FechaNatureza) Quadros().FechaNatureza(freSaldoNatureza);
}

// ---- the tabs ----

void TFrmhispro::CarregaAba(int Tipo) {
    // The conditions are collected anew for every load, so each tab uses what the panel holds at
    // that moment.
    regras_.CarregaAba(Tipo, Opcoes());
}

void TFrmhispro::PageControl1Change() {
    // Tabs can change while no product is chosen, for instance from code; nothing may be loaded
    // then.
    if (!PageControl1->isEnabled()) return;
    Protegido(this, [this] {
        // The other queries depend on the product, so it is opened again if it was closed in the
        // meantime.
        if (!dm_->Produto.Active()) dm_->AbreProduto(dm_->ReferenciaProduto());
        const int aba = PageControl1->currentIndex();
        // One page may stand for more than one load, and the stock page depends on its inner tab
        // as well, so the list comes from both indexes.
        for (int tipo : TiposDaAba(aba, pc_SalEst->currentIndex()))
            CarregaAba(tipo);
        // The grid is positioned after the load, since the remembered branch has to be searched
        // among the new rows.
        if (aba == 2 && pc_SalEst->currentIndex() == saPorFilial) PosicionaSaldo();
    });
}

void TFrmhispro::pc_SalEstChange() {
    // The inner tabs matter just while the stock page, index 2, is in front; PageControl1Change
    // takes care of them when that page is selected.
    if (!PageControl1->isEnabled() || PageControl1->currentIndex() != 2) return;
    Protegido(this, [this] {
        for (int tipo : TiposDaAba(2, pc_SalEst->currentIndex()))
            CarregaAba(tipo);
        if (pc_SalEst->currentIndex() == saPorFilial) PosicionaSaldo();
    });
}

void TFrmhispro::PosicionaSaldo() {
    TDataSet& s = dm_->qrDin_Saldo;
    if (!s.Active()) return;
    // Locate and First move the record, and the flag keeps those moves from overwriting
    // FFilialSaldo. If the remembered branch has no row, the first row is shown and the choice is
    // still kept for the next product.
    carregandoSaldo_ = true;
    if (!s.Locate(QStringLiteral("CODFIL"), FFilialSaldo)) s.First();
    carregandoSaldo_ = false;
}

void TFrmhispro::SaldoCarregado() {
    // Held during the whole method, so a move of the record while the grid is rebuilt is not taken
    // for the user's choice.
    carregandoSaldo_ = true;
    lbSaldosDoDia->setText(regras_.FimPeriodo().date().toString(QStringLiteral("dd/MM/yyyy")));
    // One set of columns per stock location, so the grid is laid out again after each load.
    // Footers are set after this, because they refer to columns that must exist.
    grdSaldo->Selected.Assign(ColunasSaldo(regras_.Estoques()));
    grdSaldo->ApplySelected();
    const int estoques = int(regras_.Estoques().size());
    const TTotaisSaldo t = SomaTotaisSaldo(dm_->qrDin_Saldo, estoques);
    auto total = [](double v) { return FormatFloat(QStringLiteral("#,##0.0000"), v); };
    for (int n = 0; n < estoques; ++n) {
        // Fields are numbered from 1 and the totals from 0: the first location, n = 0, fills the
        // footers of QTD1, RES1 and SLD1.
        const QString s = QString::number(n + 1);
        grdSaldo->SetColumnFooter(QStringLiteral("QTD") + s, total(t.Saldo[size_t(n)]));
        grdSaldo->SetColumnFooter(QStringLiteral("RES") + s, total(t.Reserva[size_t(n)]));
        grdSaldo->SetColumnFooter(QStringLiteral("SLD") + s, total(t.Real[size_t(n)]));
    }
    grdSaldo->SetColumnFooter(QStringLiteral("TOTCOM"), total(t.TotCom));
    grdSaldo->SetColumnFooter(QStringLiteral("TOTREP"), total(t.TotRep));
    grdSaldo->SetColumnFooter(QStringLiteral("TOTFRE"), total(t.TotFre));
    grdSaldo->SetColumnFooter(QStringLiteral("QTDPED"), total(t.QtdPed));
    const QString arquivo = ArquivoIni();
    if (!arquivo.isEmpty()) {
        grdSaldo->IniAttributes.FileName = arquivo;
        // Each user has a section of their own: for a user X it is "_FrmhisprogrdSaldoX_02". The
        // saved layout is read after the columns were assigned, so that it applies to them and is
        // not overwritten.
        grdSaldo->IniAttributes.SectionName = QStringLiteral("_") + objectName() + grdSaldo->objectName() +
                                              (Sessao ? Sessao->ApelidoUsuario : QString()) +
                                              QStringLiteral("_02");
        grdSaldo->LoadFromIniFile();
    }
    carregandoSaldo_ = false;
}

void TFrmhispro::MostraLog() {
    TDataSet& l = dm_->TLProTLGra;
    const bool linha = l.Active() && !l.IsEmpty();
    // MSGLOG holds RTF and is turned into plain text, while MSGLOGUID is shown as stored. Without
    // a row both boxes are emptied.
    reMSGLOG->setPlainText(linha ? RtfToPlainText(l.FieldByName(QStringLiteral("MSGLOG"))->AsString())
                                 : QString());
    meMSGLOGUID->setPlainText(linha ? l.FieldByName(QStringLiteral("MSGLOGUID"))->AsString() : QString());
}

// ---- the charts ----

void TFrmhispro::MostraGraficos() {
    // the turnover charts are drawn once per load; the movement charts by ConfiguraSeries
    PreencheGrafico(GiroBar, ::ConfiguraSeries(0, 2), dm_->qrDin_Giro, 0.05);
    PreencheGrafico(GiroLin, ::ConfiguraSeries(1, 2), dm_->qrDin_Giro, 0.05);
    // The unqualified call is the member below, which draws the two movement charts; "::" marks
    // the free function that describes a chart.
    ConfiguraSeries();
}

void TFrmhispro::ConfiguraSeries() {
    // With "Giros" chosen, id 2, the movement charts are drawn as values (0), since the turnover
    // charts have pages of their own.
    const int exibir = TipoValores->checkedId() == 1 ? 1 : 0;
    PreencheGrafico(DBChartBar, ::ConfiguraSeries(0, exibir), dm_->qrDin_Grafico);
    PreencheGrafico(DBChartLin, ::ConfiguraSeries(1, exibir), dm_->qrDin_Grafico);
}

void TFrmhispro::TipoGraficoChange() {
    // The format and the kind of value together decide the page. A name not tested below ends at
    // the bar chart, the default.
    const QString pagina = ::ConfiguraSeries(TipoGrafico->currentIndex(), TipoValores->checkedId()).Pagina;
    if (pagina == QLatin1String("Linhas"))
        NotebookGra->setCurrentWidget(WidgetGrafico(DBChartLin));
    else if (pagina == QLatin1String("GiroBar"))
        NotebookGra->setCurrentWidget(WidgetGrafico(GiroBar));
    else if (pagina == QLatin1String("GiroLin"))
        NotebookGra->setCurrentWidget(WidgetGrafico(GiroLin));
    else
        NotebookGra->setCurrentWidget(WidgetGrafico(DBChartBar));
    // Values and quantities share the same chart page, so turning the page is not enough and the
    // series are drawn again.
    ConfiguraSeries();
}

void TFrmhispro::TipoValoresClick() {
    // The kind of value can change the page too, so it follows the same path as the format.
    TipoGraficoChange();
}

// ---- print and help ----

void TFrmhispro::btimprimeClick() {
    Protegido(this, [this] {
        // Tested before the printer dialog opens, so the user gets a clear message and not a
        // failure later.
        if (!TFuncoesImpressora::ExisteImpressoraPadrao()) {
            Mensagem(
                QStringLiteral("Não é possível utilizar esta opção de impressão sem uma impressora padrão "
                               "configurada no Windows."),
                QStringLiteral("Aviso"), 1);
            return;
        }
        const bool linhas = TipoGrafico->currentIndex() == 1;
        const QString referencia = ComboCodRef->text().trimmed();
        // The factory below copies the pointer, the format and the reference, so it does not read
        // the screen's controls again when a preview calls it.
        TDmhispro* dm = dm_;
        // each preview prints the form created for it
        const TReportFormClass classe = [dm, linhas, referencia]() -> std::unique_ptr<TReportForm> {
            if (linhas) return std::make_unique<TFrmimpLin>(*dm, referencia);
            return std::make_unique<TFrmimpBar>(*dm, referencia);
        };
        const TEscolhaImpressora impressora =
            EscolheImpressora(this, QStringLiteral("Configuracao"), true,
                              [](QDialog& d) { return Dialogs().ShowModal(&d) == mrOk; });
        if (!impressora.Aceita) return;
        // A count of zero or less from the dialog is raised to one.
        const int copias = std::max(1, impressora.Copias);
        // a period without movements prints nothing
        if (!dm_->qrDin_Grafico.Active() || dm_->qrDin_Grafico.IsEmpty()) return;
        // Each copy is a preview of its own, with its own report. That is why Copies is 1 inside
        // the loop: with three copies asked for, passing 3 would give nine.
        for (int i = 0; i < copias; ++i) {
            TReportForm* relatorio = nullptr;
            TFRMRELATORIOS previa(this, classe, relatorio,
                                  linhas ? QStringLiteral("Quickcharlin") : QStringLiteral("QuickcharBar"),
                                  QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                  QString(), false, true, QString());
            previa.Report()->Copies = 1;
            previa.Report()->PrinterName = impressora.Impressora;
            Dialogs().ShowModal(&previa);
        }
    });
}

void TFrmhispro::btHelpClick() {
    TFrmMensagem& aviso = Mensagens();
    aviso.Prepara(QStringLiteral("Informações"), false, 500, true,
                  TextoAjudaCustoMedio(EnderecoAjudaCustoMedio()));
    aviso.Mostra();
}

// ---- keys ----

bool TFrmhispro::FormKeyDown(QObject* Alvo, QKeyEvent* e) {
    // Returning true means the key is used up and does not reach the control; false lets the
    // control handle it.
    switch (e->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F8:
        btimprimeClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter keeps its own meaning in grids and text boxes. The parent is tested too, because
        // the key can arrive at the inner viewport of such a control. Elsewhere Enter moves to the
        // next field, after opening the product if it was pressed in the reference.
        auto* ativo = qobject_cast<QWidget*>(Alvo);
        if (qobject_cast<TwwDBGrid*>(ativo) || (ativo && qobject_cast<TwwDBGrid*>(ativo->parentWidget())) ||
            qobject_cast<QTextEdit*>(ativo) || qobject_cast<QPlainTextEdit*>(ativo) ||
            (ativo && (qobject_cast<QTextEdit*>(ativo->parentWidget()) ||
                       qobject_cast<QPlainTextEdit*>(ativo->parentWidget()))))
            return false;
        if (ativo == ComboCodRef) ComboCodRefExit();
        focusNextChild();
        return true;
    }
    default:
        return false;
    }
}

bool TFrmhispro::eventFilter(QObject* o, QEvent* e) {
    // Keys of the child controls arrive here first through FiltraEventos, which is how F8 and
    // Escape work wherever the focus is.
    if (e->type() == QEvent::KeyPress && FormKeyDown(o, static_cast<QKeyEvent*>(e))) return true;
    if (SaidaDoCampo(e)) {
        // The field also loses the focus when HalilitaGrid disables its group; the isEnabled test
        // keeps that from opening the product again. saindo_ does the same for the search.
        if (o == ComboCodRef && !saindo_ && ComboCodRef->isEnabled())
            Protegido(this, [this] { ComboCodRefExit(); });
        // the chart's presentation shares the warehouse's rule, the cost's branch the chart's
        else if (o == ComboFil || o == ComboFilCusMed)
            ComboFilExit();
        else if (o == ComboEstoque || o == cbApresentacao)
            ComboEstoqueExit();
        else if (o == EDSituacaoPedidoDeCompra)
            EDSituacaoPedidoDeCompraExit();
    }
    // Focus events go on to the control even after they were handled here, or it would not notice
    // that it lost the focus.
    return QWidget::eventFilter(o, e);
}

/*
 * Runs the invoice maintenance screen: it finds an invoice by its key, shows it page by page and
 * opens for correction what the user's rights and the sale's state allow. A typed or given key
 * goes through EdnotaExit to Carrega, which opens the datasets of dm_ in turn, builds the grid
 * columns and then applies the rules; LimpaTela brings the screen back to having no invoice. The
 * screen hangs handlers on a data module that outlives it, so the destructor must take them off.
 * carregada_ is true only between a completed load and the next load or clearing, and handlers
 * test it before acting.
 */
#include "fulfilment/NVFCONNT.h"
#include "fulfilment/NVFCONNTControles.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVFRVIEW.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGERDicionario.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "fulfilment/NVFLCNOT.h"
#include "fulfilment/NVFControles.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLookup.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"
#include "shell/NVUSessao.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <tuple>

// Empty until another module assigns it, and tested before the call. It must be set before the
// screen is built, because MontaTela decides there whether the button shows. This screen calls it
// with "REC", the sale's branch and sequence, and two empty strings.
std::function<void(const QString&, const QString&, const QString&, const QString&, const QString&)>
    MostraLancamentosVenda;

using connot::Libera;
using connot::Permissao;

namespace {

// The item grid's columns in their order: field, width, title.
const char* const kColunasItens[] = {
    "Tipo Tributação\t30\tTipo Tributação",
    "Controle Interno\t1\tControle Interno",
    "Número Seq. Venda\t10\tNúmero Seq. Venda",
    "Núm.~Externo\t20\tNúm.~Externo",
    "Item\t10\tItem",
    "Número de Origem\t10\tNúmero de Origem",
    "Item de Origem\t10\tItem de Origem",
    "Comissão\t10\tComissão",
    "Exportar?\t1\tExportar?",
    "Vínculo\t30\tVínculo",
    "Filial~Produto\t15\tFilial~Produto",
    "Origem\t30\tOrigem",
    "Kit\t30\tKit",
    "Situação\t30\tSituação",
    "Estoque\t30\tEstoque",
    "Embalagem~Original\t10\tEmbalagem~Original",
    "Data/Hora~Venda\t18\tData/Hora~Venda",
    "Base reduzida~ICMS\t10\tBase reduzida~ICMS",
    "Valor Líquido~Proporcional\t10\tValor Líquido~Proporcional",
    "% ICMS\t10\t% ICMS",
    "% ISS\t10\t% ISS",
    "Valor~ICMS\t10\tValor~ICMS",
    "Valor~ISS\t10\tValor~ISS",
    "Estoque~Multiplo\t30\tEstoque~Multiplo",
    "Qtde\t10\tQtde",
    "Qtde~Conv.\t10\tQtde~Conv.",
    "Qtde~Devolvida\t10\tQtde~Devolvida",
    "Qtde~Entregue\t10\tQtde~Entregue",
    "Qtde~Original\t10\tQtde~Original",
    "Qtde~Pendente\t10\tQtde~Pendente",
    "VLRMOV\t10\tValor~(fora do total)",
    "Valor~Item\t10\tValor~Item",
    "Valor~Unitário\t10\tValor~Unitário",
    "VLRDES\t10\tDesconto\\Acréscimo",
    "Tributado\t30\tTributado",
    "Referência\t20\tReferência",
    "Descrição\t30\tDescrição",
    "Especificação\t30\tEspecificação",
    "Divisão\t10\tDivisão",
    "Subdivisão\t10\tSubdivisão",
    "Filial~Reserva\t3\tFilial~Reserva",
    "Filial do~Orçamento\t3\tFilial do~Orçamento",
    "Número do~orçamento\t6\tNúmero do~orçamento",
    "Item do~Orçamento\t3\tItem do~Orçamento",
    "CFOP\t10\tCFOP",
    "SITIPI\t30\tSituação Tributária~do IPI",
    "CODENQ\t30\tEnquadramento Legal~do IPI",
    "PERFCPDES\t10\t% do Fundo de Pobreza~na UF de Destino",
    "VLRICMFCP\t10\tValor de ICMS para Fundo de~Pobreza na UF de Destino",
    "VLRICMDES\t10\tValor de ICMS para~UF de Destino",
    "VLRICMORI\t10\tValor de ICMS para~UF de Origem",
    "BASICMDES\t10\tBase de ICMS na UF~de Destino (Valor Integral)",
    "PERPARICM\t10\t% da Partilha de ICMS~para UF de Destino",
    "ICMINTDES\t10\tAlíquota nas Operações Internas~na UF do Destinatário para Partilha",
    "TAXICMDES\t10\tAlíquota Interestadual da~Partilha de ICMS",
    "USUVDD\t10\tVendedor",
    "VINCULOS\t30\tNota(s)~Vinculada(s)",
    "VLRIBP\t6\tValor do Imposto",
    "COMIND\t6\tComissão do~ Indicador",
    "CODCES\t12\tCEST",
    "BAS_II\t10\tValor da Base de Cálculo~do Imposto de Importação",
    "VLR_II\t10\tValor do~Imposto de Importação",
    "VLRADU\t10\tValor das~Despesas Aduaneiras",
    "PERPISCRE\t10\t% PIS~Creditável",
    "VLRPISCRE\t10\tValor PIS~Creditável",
    "PERCOFCRE\t10\t% COFINS~Creditável",
    "VLRCOFCRE\t10\tValor COFINS~Creditável",
    "VLRANT\t10\tValor Anti Dumping",
    "TRAIMP\t15\tSituação de~Trânsito de Importação",
    "VLR_CM\t10\tValor para~Custo Médio Fiscal",
    "VLRCMG\t10\tValor para~Custo Médio Gerencial",
    "DECIMP\t50\tDeclaração de Importação",
    "DESCRAT\t10\tDesconto\\Acréscimo Rateado",
};

// A code list that tells when its list opens and closes.
class TComboLista : public TDBComboBox {
  public:
    // AoAbrir runs before the base class opens the list, so the items can be replaced before they
    // are drawn; AoFechar runs after the base class has closed it. Either may be left empty.
    std::function<void()> AoAbrir, AoFechar;
    void showPopup() override {
        if (AoAbrir) AoAbrir();
        TDBComboBox::showPopup();
    }
    void hidePopup() override {
        TDBComboBox::hidePopup();
        if (AoFechar) AoFechar();
    }
};

// A title in two lines, broken at the space nearest its middle (one already broken stays).
QString TituloDuasLinhas(const QString& Titulo) {
    // Titles of ten characters or fewer stay on one line. Otherwise the space closest to half the
    // length wins, the first one on a tie: "Data de Vencimento" has 18 characters and spaces at 4
    // and 7, so 7 is nearer to 9 and the result is "Data de~Vencimento".
    if (Titulo.contains(QLatin1Char('~')) || Titulo.size() <= 10) return Titulo;
    int melhor = -1;
    for (int i = 0; i < Titulo.size(); ++i)
        if (Titulo[i] == QLatin1Char(' ') &&
            (melhor < 0 || std::abs(i - Titulo.size() / 2) < std::abs(melhor - Titulo.size() / 2)))
            melhor = i;
    // A single long word has no place to break and is returned whole; LinhaColuna then widens the
    // column for it.
    if (melhor < 0) return Titulo;
    return Titulo.left(melhor) + QLatin1Char('~') + Titulo.mid(melhor + 1);
}

// A column line of the grid, widened until every line of its title fits.
QString LinhaColuna(const TwwDBGrid& Grade, const QString& Campo, int Largura, const QString& Titulo,
                    bool SoLeitura) {
    // The title is measured in the header's own font, line by line, with 14 pixels of margin, and
    // the widest line sets the need. Largura counts characters and is a minimum: it is raised,
    // never lowered.
    const QFontMetrics fm = Grade.horizontalHeader()->fontMetrics();
    int pixels = 0;
    for (const QString& l : Titulo.split(QLatin1Char('~')))
        pixels = std::max(pixels, fm.horizontalAdvance(l.trimmed()) + 14);
    // Goes up one character at a time, so it ends only because CharsToPixels grows with the width.
    while (Grade.CharsToPixels(Largura) < pixels)
        ++Largura;
    // The parts are joined by tabs in the order the grid's Selected list takes them: field, width,
    // title, read-only flag. CODCES with width 12 and title CEST gives CODCES, 12, CEST and F when
    // the column may be typed in.
    return Campo + QLatin1Char('\t') + QString::number(Largura) + QLatin1Char('\t') + Titulo +
           (SoLeitura ? QStringLiteral("\tT") : QStringLiteral("\tF"));
}

} // namespace

// A null dm means the process-wide DmConsultaNota. With neither there the constructor throws
// before building anything, because MontaTela binds its controls to dm_ without testing it again.
TFrmConNot::TFrmConNot(TDmConsultaNota* dm, QWidget* parent)
    : TFormulario<QWidget>(parent), dm_(dm ? dm : DmConsultaNota) {
    if (!dm_) throw Exception(QStringLiteral("O módulo da manutenção de notas não foi criado."));
    setObjectName(QStringLiteral("frmconnot"));
    setWindowTitle(QStringLiteral("Manutenção de Notas"));
    MontaTela();
}

TFrmConNot::~TFrmConNot() {
    // a box losing its focus as the screen goes must not reach the screen
    EdECF->disconnect(this);
    Ednota->disconnect(this);
    // Saved while the datasets are still open, because FechaTudo below closes those the grid
    // columns belong to.
    GuardaLayouts();
    // the data module outlives the screen: its events stop reaching it before anything closes
    dm_->dsItens.OnDataChange = nullptr;
    dm_->dsLanca.OnDataChange = nullptr;
    dm_->ds_Log.OnDataChange = nullptr;
    dm_->dsCartaConsulta.OnDataChange = nullptr;
    if (TField* f = dm_->qrVendedores.FindField(QStringLiteral("CHAVE"))) f->OnGetText = nullptr;
    // Each of these fields holds a handler that captured the screen or one of its lists, and would
    // call into freed memory once the screen is gone. FindField is used because the fields may not
    // exist if no invoice was ever opened.
    for (const char* c : {"CODCES", "USUVDD", "SITIPI", "TRAIMP"})
        if (TField* f = dm_->qrDin_Itens.FindField(QLatin1String(c))) {
            f->OnChange = nullptr;
            f->OnGetText = nullptr;
        }
    // Comes last: closing the datasets may raise the very events taken off above.
    dm_->FechaTudo();
}

// Builds the whole screen once, from the constructor. The order counts: MontaPaginasConsulta must
// run before the page placed next to the log, the event filters go in once the children exist, and
// LimpaTela comes last because it touches controls from nearly every page.
void TFrmConNot::MontaTela() {
    resize(1344, 618);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);

    // ---- the key and the buttons ----
    auto* topo = new QHBoxLayout;
    raiz->addLayout(topo);
    Edfilial = Nomeado(new TMapListCombo, "Edfilial");
    Edfilial->SetMapList(true);
    // the branch shows its whole name once the list is filled
    Edfilial->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    EdECF = Nomeado(new QLineEdit, "EdECF");
    EdECF->setMaxLength(3);
    EdECF->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), EdECF));
    EdECF->setFixedWidth(48);
    cb_Serie = Nomeado(new QComboBox, "cb_Serie");
    cb_Serie->setEditable(true);
    cb_Serie->setFixedWidth(64);
    cb_Serie->lineEdit()->setMaxLength(2);
    // textEdited is raised by typing and not by setText, so writing the capitals back does not
    // call this again.
    connect(cb_Serie->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) cb_Serie->lineEdit()->setText(t.toUpper());
    });
    Ednota = Nomeado(new QLineEdit, "Ednota");
    Ednota->setMaxLength(6);
    // Blanks are accepted besides digits because Carrega writes the number back padded on the left
    // to six places, as in "   123".
    Ednota->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), Ednota));
    Ednota->setFixedWidth(72);
    topo->addWidget(new QLabel(QStringLiteral("Filial:")));
    topo->addWidget(Edfilial);
    topo->addWidget(new QLabel(QStringLiteral("ECF:")));
    topo->addWidget(EdECF);
    topo->addWidget(new QLabel(QStringLiteral("Série:")));
    topo->addWidget(cb_Serie);
    topo->addWidget(new QLabel(QStringLiteral("Nota:")));
    topo->addWidget(Ednota);
    CB_IMPRIM = Nomeado(new QCheckBox(QStringLiteral("Disponível para impressão")), "CB_IMPRIM");
    topo->addWidget(CB_IMPRIM);
    topo->addStretch();
    // under the key: how kit lines are listed, and whether the invoice was returned or reversed
    auto* estado = new QHBoxLayout;
    raiz->addLayout(estado);
    auto* kit = Nomeado(new QFrame, "rgKit");
    kit->setFrameShape(QFrame::StyledPanel);
    auto* lKit = new QHBoxLayout(kit);
    lKit->setContentsMargins(6, 2, 6, 2);
    lKit->addWidget(new QLabel(QStringLiteral("Produtos Kit:")));
    const char* nomesKit[] = {"Itens", "Headers", "Impresso"};
    for (int i = 0; i < 3; ++i) {
        rgKit[i] = new QRadioButton(QLatin1String(nomesKit[i]));
        rgKit[i]->setObjectName(QStringLiteral("rgKit%1").arg(i));
        lKit->addWidget(rgKit[i]);
        // clicked is raised by the user and not by setChecked, so ticking the first option below
        // loads nothing. With an invoice on screen, a new choice sends the same key through the
        // lookup again, and Carrega reopens the items in the chosen mode.
        connect(rgKit[i], &QRadioButton::clicked, this, [this] {
            if (carregada_) EdnotaExit();
        });
    }
    rgKit[0]->setChecked(true);
    estado->addWidget(kit);
    lb_Devolucao = Nomeado(new QLabel, "lb_Devolucao");
    lb_Estorno = Nomeado(new QLabel, "lb_Estorno");
    for (QLabel* l : {lb_Devolucao, lb_Estorno}) {
        QFont negrito = l->font();
        negrito.setBold(true);
        l->setFont(negrito);
        estado->addSpacing(12);
        estado->addWidget(l);
    }
    estado->addStretch();
    btnFinanceiro =
        BotaoTexto("btnFinanceiro", QStringLiteral("Financeiro"), QStringLiteral("Lançamentos financeiros"));
    btBusca = BotaoTexto("btBusca", QStringLiteral("&Busca"), QStringLiteral("Busca (F4)"));
    btDesfaz = BotaoTexto("btDesfaz", QStringLiteral("&Desfaz"), QStringLiteral("Desfaz"));
    btOk = BotaoTexto("btOk", QStringLiteral("O&K"), QStringLiteral("OK (F12)"));
    for (QToolButton* b : {btnFinanceiro, btBusca, btDesfaz, btOk})
        topo->addWidget(b);
    // the ledger entries come from the module that owns them; without it there is nothing to show
    btnFinanceiro->setVisible(bool(MostraLancamentosVenda));
    connect(btnFinanceiro, &QToolButton::clicked, this, [this] { btnFinanceiroClick(); });
    connect(btBusca, &QToolButton::clicked, this, [this] { btBuscaClick(); });
    connect(btDesfaz, &QToolButton::clicked, this, [this] { btDesfazClick(); });
    // The ECF is filled with zeros on the left when the box is left: 7 becomes 007.
    connect(EdECF, &QLineEdit::editingFinished, this,
            [this] { EdECF->setText(PreencheEsquerda(EdECF->text().trimmed(), QLatin1Char('0'), 3)); });
    // editingFinished comes on Enter and on loss of focus, also when nothing was typed, so only a
    // modified number starts the lookup. The mark is cleared before EdnotaExit, so that a second
    // signal raised while the lookup has the focus does not start another one.
    connect(Ednota, &QLineEdit::editingFinished, this, [this] {
        if (Ednota->isModified()) {
            Ednota->setModified(false);
            EdnotaExit();
        }
    });

    // Makes a box bound to a field of the sale's header, closed and in the disabled colour;
    // AplicaRegras and AplicaRegrasDocumento decide later which ones open. A width of 0 leaves the
    // size to the layout.
    const auto edicao = [this](const char* nome, const char* campo, int largura = 0) {
        auto* e = Nomeado(new TDBEdit, nome);
        e->SetDataSource(&dm_->dsVenda);
        e->SetDataField(QLatin1String(campo));
        e->SetReadOnly(true);
        PintaControle(e, CorDesabilitado);
        if (largura) e->setFixedWidth(largura);
        return e;
    };

    // ---- the customer ----
    auto* cli = new QHBoxLayout;
    raiz->addLayout(cli);
    Edfilcli = edicao("Edfilcli", "FILCLI", 48);
    Maskcli = edicao("Maskcli", "CODCLI", 72);
    btMaskcli = Nomeado(new QPushButton(QStringLiteral("...")), "btMaskcli");
    btMaskcli->setFixedWidth(28);
    Ednomecli = edicao("Ednomecli", "NOMCLI");
    Edsobrecli = edicao("Edsobrecli", "ULTNOM");
    DBPLACAS = edicao("DBPLACAS", "PLACAS", 90);
    DBQTD_KM = edicao("DBQTD_KM", "QTD_KM", 80);
    cli->addWidget(new QLabel(QStringLiteral("Cliente:")));
    for (QWidget* w : std::initializer_list<QWidget*>{Edfilcli, Maskcli, btMaskcli, Ednomecli, Edsobrecli})
        cli->addWidget(w);
    cli->addWidget(new QLabel(QStringLiteral("Placas:")));
    cli->addWidget(DBPLACAS);
    cli->addWidget(new QLabel(QStringLiteral("Km:")));
    cli->addWidget(DBQTD_KM);
    auto* enderecos = new QHBoxLayout;
    raiz->addLayout(enderecos);
    cb_EndEnt = Nomeado(new TMapListCombo, "cb_EndEnt");
    cb_EndCob = Nomeado(new TMapListCombo, "cb_EndCob");
    cb_EndFat = Nomeado(new TMapListCombo, "cb_EndFat");
    for (auto [rotulo, combo] :
         {std::pair{"Entrega:", cb_EndEnt}, {"Cobrança:", cb_EndCob}, {"Faturamento:", cb_EndFat}}) {
        combo->SetMapList(true);
        combo->setMinimumContentsLength(20);
        // The width follows the fixed minimum of 20 characters and not the longest address, so a
        // long one cannot push the window wider.
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        enderecos->addWidget(new QLabel(QString::fromUtf8(rotulo)));
        enderecos->addWidget(combo, 1);
    }

    // ---- the pages ----
    PageControl1 = Nomeado(new QTabWidget, "PageControl1");
    raiz->addWidget(PageControl1, 1);

    auto* dados = new QWidget;
    auto* g = new QGridLayout(dados);
    int linha = 0, coluna = 0;
    // Places a label and its control in the next of three pairs per row and moves down after the
    // third. The fourth call, DBCODCTR, therefore lands on row 1, columns 0 and 1. New fields go
    // in by the order of the calls.
    const auto par = [&](const QString& rotulo, QWidget* w) {
        g->addWidget(new QLabel(rotulo), linha, coluna * 2);
        g->addWidget(w, linha, coluna * 2 + 1);
        if (++coluna == 3) {
            coluna = 0;
            ++linha;
        }
    };
    par(QStringLiteral("Data:"), DBDATHOR = edicao("DBDATHOR", "DATHOR"));
    par(QStringLiteral("CRO:"), DBCNT_RO = edicao("DBCNT_RO", "CRO"));
    par(QStringLiteral("Natureza:"), DBNATUREZA = edicao("DBNATUREZA", "NOMNAT"));
    DBCODCTR = Nomeado(new TDBComboBox, "DBCODCTR");
    DBCODCTR->SetMapList(true);
    DBCODCTR->SetDataSource(&dm_->dsVenda);
    DBCODCTR->SetDataField(QStringLiteral("CODCTR"));
    par(QStringLiteral("Unidade de Negócios"), DBCODCTR);
    par(QStringLiteral("E-mail:"), DBEMAILC = edicao("DBEMAILC", "EMAILC"));
    par(QStringLiteral("Situação:"), DBSITUACAO = edicao("DBSITUACAO", "FLGEST"));
    par(QStringLiteral("Plano:"), DBAPEPGT = edicao("DBAPEPGT", "APEPGT"));
    par(QStringLiteral("Valor Bruto da Venda:"), DBVLRNOT = edicao("DBVLRNOT", "VLRNOT"));
    par(QStringLiteral("Desconto/Acréscimo (%):"), DBDESCONTO_PER = edicao("DBDESCONTO_PER", "DESCONTO_PER"));
    par(QStringLiteral("Desconto/Acréscimo Valor:"),
        DBDESCONTO_VAL = edicao("DBDESCONTO_VAL", "DESCONTO_VAL"));
    par(QStringLiteral("Valor Líquido da Venda:"), DBVLRLIQ = edicao("DBVLRLIQ", "VLRLIQ"));
    par(QStringLiteral("Base de Cálculo da ST:"), DBBASUBS1 = edicao("DBBASUBS1", "BASUBS1"));
    par(QStringLiteral("Valor Subst.Tributária:"), DBSUBSTT1 = edicao("DBSUBSTT1", "SUBSTT1"));
    par(QStringLiteral("Operador:"), DBAPEUSU = edicao("DBAPEUSU", "APEUSU"));
    par(QStringLiteral("Valor do Frete:"), DBVLRFRE1 = edicao("DBVLRFRE1", "VLRFRE1"));
    par(QStringLiteral("Desconto Especial:"), DBDESESP = edicao("DBDESESP", "DESESP"));
    cb_apeven = Nomeado(new TMapListCombo, "cb_apeven");
    cb_vdd_principal = Nomeado(new TMapListCombo, "cb_vdd_principal");
    par(QStringLiteral("Vendedor:"), cb_apeven);
    par(QStringLiteral("Vendedor Principal:"), cb_vdd_principal);
    ed_IndFil = Nomeado(new TMapListCombo, "ed_IndFil");
    cd_Indicador = Nomeado(new QLineEdit, "cd_Indicador");
    ed_NomInd = Nomeado(new QLineEdit, "ed_NomInd");
    ed_NomInd->setReadOnly(true);
    PintaControle(ed_NomInd, CorDesabilitado);
    par(QStringLiteral("Indicador:"), ed_IndFil);
    // the indicator's code with the button of its search
    btIndicador = Nomeado(new QPushButton(QStringLiteral("...")), "btIndicador");
    btIndicador->setFixedWidth(28);
    btIndicador->setToolTip(QStringLiteral("Pesquisa Indicador"));
    auto* codigoIndicador = new QWidget;
    auto* lIndicador = new QHBoxLayout(codigoIndicador);
    lIndicador->setContentsMargins(0, 0, 0, 0);
    lIndicador->setSpacing(2);
    lIndicador->addWidget(cd_Indicador, 1);
    lIndicador->addWidget(btIndicador);
    par(QStringLiteral("Código:"), codigoIndicador);
    par(QStringLiteral("Nome:"), ed_NomInd);
    par(QStringLiteral("% de comissão para indicador:"), DBCMSIND = edicao("DBCMSIND", "CMSIND_PER"));
    auto* doc = new QGroupBox(QStringLiteral(
        "Documento para Cupons Fiscais de Venda ao Consumidor (Nota Fiscal Paulista, Viva Nota, etc.)"));
    auto* lDoc = new QHBoxLayout(doc);
    ck_docnfp = Nomeado(new QCheckBox(QStringLiteral("Não exportar documento deste cliente")), "ck_docnfp");
    ed_docnfp = edicao("ed_docnfp", "DOCNFP", 160);
    lDoc->addWidget(ck_docnfp);
    lDoc->addWidget(ed_docnfp);
    lDoc->addStretch();
    // The 22 pairs above end with row 7 only partly filled, so stepping linha once puts the box on
    // row 8, across all six columns. The row after it takes the spare height and keeps the fields
    // together at the top.
    g->addWidget(doc, ++linha, 0, 1, 6);
    g->setRowStretch(linha + 1, 1);
    PageControl1->addTab(dados, QStringLiteral("&1 - Dados da Nota"));

    const auto grade = [](const char* nome, TDataSource* fonte) {
        auto* gr = Nomeado(new TwwDBGrid, nome);
        gr->SetDataSource(fonte);
        gr->SetReadOnly(true);
        gr->SetTitleLines(2);
        return gr;
    };
    grdItens = grade("grdItens", &dm_->dsItens);
    // The grid as a whole accepts typing; which cells do is settled by each field's ReadOnly, set
    // in Carrega and AplicaRegraItens.
    grdItens->SetReadOnly(false);
    PageControl1->addTab(grdItens, QStringLiteral("&2 - Itens"));
    cb_apevdd = Nomeado(new TDBComboBox, "cb_apevdd");
    DBCODENQ = Nomeado(new TDBComboBox, "DBCODENQ");
    // These two lists stay hidden and edit nothing: they hold the codes with their names, which
    // the OnGetText handlers set in Carrega use to show a name instead of a code.
    DBSITIPI = Nomeado(new TMapListCombo(this), "DBSITIPI");
    DBTRAIMP = Nomeado(new TMapListCombo(this), "DBTRAIMP");
    for (TMapListCombo* c : {DBSITIPI, DBTRAIMP}) {
        c->SetMapList(true);
        c->hide();
    }
    auto* cest = new TComboLista;
    DBCODCES = Nomeado(static_cast<TDBComboBox*>(cest), "DBCODCES");
    // the list narrowed to the line's NCM while it is open
    cest->AoAbrir = [this] {
        FiltraCEST(dm_->qrDin_Itens.FieldByName(QStringLiteral("CODNCM"))->AsString());
    };
    cest->AoFechar = [this] {
        // The full list comes back only after Qt has finished closing this one, because replacing
        // the items inside hidePopup could lose the item just picked. By then the user may have
        // opened the list again, so it is restored only if it is still closed. Passing this as
        // context cancels the call if the screen is destroyed first.
        QTimer::singleShot(0, this, [this] {
            if (!DBCODCES->view()->isVisible()) FiltraCEST(QString());
        });
    };
    // Each editor is bound to the item source and made a child of the grid, which shows it over
    // the cell of its column; until then it stays hidden.
    for (auto [campo, editor] : {std::pair<const char*, TDBComboBox*>{"USUVDD", cb_apevdd},
                                 {"CODENQ", DBCODENQ},
                                 {"CODCES", DBCODCES}}) {
        editor->SetMapList(true);
        editor->SetDataSource(&dm_->dsItens);
        editor->SetDataField(QLatin1String(campo));
        editor->hide();
        editor->setParent(grdItens);
        grdItens->SetColumnEditor(QLatin1String(campo), editor);
    }
    // Esc in the seller's list leaves the line as it was
    cb_apevdd->installEventFilter(this);
    // the cells that may be corrected stand out
    grdItens->OnCalcCellColors = [this](TwwDBGrid*, TField* f, int, QColor& texto, QColor& fundo, QFont&) {
        texto = Qt::black;
        fundo = CorDesabilitado;
        if (!f || f->ReadOnly) return;
        const QString n = f->FieldName.toUpper();
        fundo = n == QLatin1String("CODCES") ? CorJanela : CorObrigatorio;
    };
    // A null field means that the row changed and not just one value. The rules must then run
    // again, because CODCES opens or closes according to the NCM of the current line.
    dm_->dsItens.OnDataChange = [this](TDataSource*, TField* f) {
        if (!f) AplicaRegraItens();
    };

    tsDocEletronico = MontaDocEletronico();
    PageControl1->addTab(tsDocEletronico, QStringLiteral("&3 - Doc. Eletrônico"));

    auto* obs = new QWidget;
    auto* lObs = new QHBoxLayout(obs);
    rtObs = Nomeado(new QPlainTextEdit, "rtObs");
    rtObsFat = Nomeado(new QPlainTextEdit, "rtObsFat");
    for (auto [t, w] : {std::pair{"Observação Registro", rtObs}, std::pair{"Observação Fiscal", rtObsFat}}) {
        auto* gb = new QGroupBox(QString::fromUtf8(t));
        (new QVBoxLayout(gb))->addWidget(w);
        w->setReadOnly(true);
        lObs->addWidget(gb);
    }
    PageControl1->addTab(obs, QStringLiteral("&4 - Observações"));

    auto* parcelas = Nomeado(new QSplitter(Qt::Vertical), "spParcelas");
    grdParcelas = grade("grdParcelas", &dm_->dsParcelas);
    parcelas->addWidget(grdParcelas);
    pnParcelas = Nomeado(new QWidget, "pnParcelas");
    // Page 0 holds the cheques and page 1 the current-account entries. grdParcelasRowChanged
    // selects them by these numbers, so the order of the two addWidget calls below must stay.
    nbParcelas = Nomeado(new QStackedWidget, "nbParcelas");
    (new QVBoxLayout(pnParcelas))->addWidget(nbParcelas);
    pnParcelas->layout()->setContentsMargins(0, 0, 0, 0);
    auto* grupoCheques = new QGroupBox(QStringLiteral("Cheques"));
    gdCheques = grade("gdCheques", &dm_->dsCheques);
    gdCheques->Selected.Assign(QStringList{
        QStringLiteral("STATUS\t12\tSituação\tT"),        QStringLiteral("CODBCO\t5\tBanco\tT"),
        QStringLiteral("CODAGE\t6\tAgência\tT"),          QStringLiteral("NUMCHE\t8\tCheque\tT"),
        QStringLiteral("NUMCON\t10\tConta\tT"),           QStringLiteral("SERCHE\t5\tSérie do~Cheque\tT"),
        QStringLiteral("NUMDOC\t10\tDocumento\tT"),       QStringLiteral("ATU_EM\t19\tAtualizado~Em\tT"),
        QStringLiteral("DATVEN\t19\tData~Vencimento\tT"), QStringLiteral("DATOPE\t19\tData~Operação\tT"),
        QStringLiteral("PAGAME\t19\tData~Pagamento\tT"),  QStringLiteral("NUMDEP\t8\tNº~Depósito\tT"),
        QStringLiteral("ALINEA\t5\tAlínea\tT"),           QStringLiteral("AUTORI\t10\tAutorização\tT"),
        QStringLiteral("OBSLOG\t20\tObservação\tT"),      QStringLiteral("CDCMC7\t20\tCódigo~CMC7\tT"),
        QStringLiteral("VLRCHE\t10\tValor~Cheque\tT"),    QStringLiteral("VLRDIF\t10\tValor~Diferença\tT"),
        QStringLiteral("VLRORI\t10\tValor~Origem\tT"),    QStringLiteral("PLACAS\t8\tPlacas\tT"),
        QStringLiteral("APEUSU\t10\tUsuário\tT"),         QStringLiteral("DESCOB\t14\tPortador\tT"),
        QStringLiteral("FILCLI\t4\tFilial\tT\tCliente"),  QStringLiteral("CODCLI\t7\tCódigo\tT\tCliente"),
        QStringLiteral("NOMCLI\t20\tNome\tT\tCliente")});
    gdCheques->ApplySelected();
    (new QVBoxLayout(grupoCheques))->addWidget(gdCheques);
    nbParcelas->addWidget(grupoCheques);
    auto* grupoLanca = new QGroupBox(QStringLiteral("Lançamentos em Conta Corrente"));
    gdLanca = grade("gdLanca", &dm_->dsLanca);
    gdLanca->SetReadOnly(false);
    // The columns flagged F are TIPCCC, VLRLAN, PLACAS, COMPLE and NUMDOC, the same five fields
    // that AplicaRegraLancamentos opens and closes by right. A field added to that rule needs an F
    // here too, or its column stays closed.
    gdLanca->Selected.Assign(QStringList{
        QStringLiteral("FILCLI\t4\tFilial\tT\tCliente"), QStringLiteral("CODCLI\t7\tCódigo\tT\tCliente"),
        QStringLiteral("CLIENTE\t22\tNome\tT\tCliente"), QStringLiteral("APEUSU\t10\tUsuário\tT"),
        QStringLiteral("DATOPE\t16\tData\tT"), QStringLiteral("VLRLAN\t11\tValor~Lançamento\tF"),
        QStringLiteral("SITUACAO\t10\tSituação\tT"), QStringLiteral("TIPCCC\t22\tTipo~Conta Corrente\tF"),
        QStringLiteral("PLACAS\t9\tPlacas\tF"), QStringLiteral("COMPLE\t22\tComplemento\tF"),
        QStringLiteral("NUMDOC\t11\tDocumento\tF"), QStringLiteral("FATURA\t7\tFaturado\tT"),
        QStringLiteral("NUMECF\t4\tECF\tT"), QStringLiteral("FATURAR\t7\tFaturar?\tT")});
    gdLanca->ApplySelected();
    PintaControle(gdLanca, CorDesabilitado);
    cbTipCCC = Nomeado(new TDBComboBox, "cbTipCCC");
    cbTipCCC->SetMapList(true);
    cbTipCCC->SetDataSource(&dm_->dsLanca);
    cbTipCCC->SetDataField(QStringLiteral("TIPCCC"));
    edPlacas = Nomeado(new TDBEdit, "edPlacas");
    edPlacas->SetDataSource(&dm_->dsLanca);
    edPlacas->SetDataField(QStringLiteral("PLACAS"));
    // setText sends the cursor to the end, so its position is put back; otherwise a letter typed
    // in the middle of the plate would make the next one land at the end.
    connect(edPlacas, &QLineEdit::textEdited, edPlacas, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int c = edPlacas->cursorPosition();
            edPlacas->setText(t.toUpper());
            edPlacas->setCursorPosition(c);
        }
    });
    edVlrLan = Nomeado(new TDBEdit, "edVlrLan");
    edVlrLan->SetDataSource(&dm_->dsLanca);
    edVlrLan->SetDataField(QStringLiteral("VLRLAN"));
    for (auto [campo, editor] :
         {std::pair<const char*, QWidget*>{"TIPCCC", cbTipCCC}, {"PLACAS", edPlacas}, {"VLRLAN", edVlrLan}}) {
        editor->hide();
        editor->setParent(grupoLanca);
        gdLanca->SetColumnEditor(QLatin1String(campo), editor);
    }
    (new QVBoxLayout(grupoLanca))->addWidget(gdLanca);
    nbParcelas->addWidget(grupoLanca);
    // As with the items, a null field means another row: a paid entry next to an open one needs
    // different cells closed.
    dm_->dsLanca.OnDataChange = [this](TDataSource*, TField* f) {
        if (!f) AplicaRegraLancamentos();
    };
    parcelas->addWidget(pnParcelas);
    PageControl1->addTab(parcelas, QStringLiteral("&5 - Parcelas"));
    connect(grdParcelas->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { grdParcelasRowChanged(); });
    // The mouse events of a Qt item view are delivered to its viewport and its keys to the view
    // itself, so both are watched: double clicks arrive through the viewport.
    grdParcelas->installEventFilter(this);
    grdParcelas->viewport()->installEventFilter(this);

    RecView = Nomeado(new TwwRecordViewPanel, "RecView");
    RecView->SetDataSource(&dm_->dsNotaTP);
    PageControl1->addTab(RecView, QStringLiteral("&6 - Personalizado"));
    // Has to run before the operations page is inserted below, which finds its place from the page
    // that holds gdLog.
    MontaPaginasConsulta();

    gd_Ope = grade("gd_Ope", &dm_->ds_Ope);
    gd_Ope->Selected.Assign(
        QStringList{QStringLiteral("NUMITE\t5\tItem\tF"), QStringLiteral("CUPFIS\t10\tCupom Fiscal\tF"),
                    QStringLiteral("VLROPE\t12\tValor\tF"), QStringLiteral("TIPOPE\t30\tTipo\tF"),
                    QStringLiteral("DOCUME\t30\tDocumento\tF"), QStringLiteral("DATOPE\t18\tData\tF"),
                    QStringLiteral("CLIENTE\t30\tCliente\tF")});
    gd_Ope->ApplySelected();
    PageControl1->insertTab(PageControl1->indexOf(gdLog->parentWidget()) + 2, gd_Ope,
                            QStringLiteral("&9 - Operações"));

    gdVendasFaturadas = grade("gdVendasFaturadas", &dm_->dsVendasFaturadas);
    gdVendasFaturadas->Selected.Assign(QStringList{
        QStringLiteral("CODFIL\t5\tFilial\tF"), QStringLiteral("CODSER\t5\tSérie\tF"),
        QStringLiteral("NUMECF\t5\tECF\tF"), QStringLiteral("NUMNOT\t8\tNota\tF"),
        QStringLiteral("DATHOR\t18\tData\tF"), QStringLiteral("VLRNOT\t12\tValor Total\tF"),
        QStringLiteral("DESCON\t12\tDesconto\tF"), QStringLiteral("VLRLIQ\t12\tValor Líquido\tF")});
    gdVendasFaturadas->ApplySelected();
    // The grid is not made a page here. Carrega inserts it for sales of series CC and takes it out
    // for the others, and removeTab does not delete it, so the same widget is used again.
    tsVendasFaturadas = gdVendasFaturadas;

    // a page chosen by its key (Alt+number) takes the typing: its first field gets the focus
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
        QWidget* pagina = PageControl1->currentWidget();
        // MostraPrimeiraPagina changes the page on the program's behalf and must not move the
        // focus, and a screen not yet visible has no typing to redirect. Focus already inside the
        // page, as after a click there, is respected by the next test.
        if (mostrandoPagina_ || !pagina || !isVisible()) return;
        if (QWidget* f = QApplication::focusWidget(); f && pagina->isAncestorOf(f)) return;
        // The focus chain is a ring through the window's controls. The walk starts at the page,
        // skips what lies outside it and stops at the first enabled, visible control that Tab can
        // reach; coming round to the page again means that there is none.
        for (QWidget* w = pagina->nextInFocusChain(); w && w != pagina; w = w->nextInFocusChain()) {
            if (!pagina->isAncestorOf(w)) continue;
            if (w->isEnabled() && w->isVisibleTo(pagina) && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
        }
    });
    LigaCorrecoes();
    // Done after the pages are built, so that the controls already in the screen pass their keys
    // through eventFilter and F4, F12, Esc and Enter work wherever the focus is. Installing the
    // same filter again, as for cb_apevdd and grdParcelas, only moves it to the front; events are
    // not handled twice.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    LimpaTela();
}

// Qt sends a show event whenever the screen is shown after being hidden. mostrado_ lets FormShow
// run the first time only, so that coming back does not reset the page or the key of an invoice
// being worked on.
void TFrmConNot::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

// Loads the code lists and puts the screen in its starting state: first page, no payment panel,
// cursor on the branch. The lists have to be in place before an invoice is loaded, because Carrega
// sets the branch and the sellers by their codes.
void TFrmConNot::FormShow() {
    CarregaComboDominio(*Edfilial, 31);
    // the branch shows its whole name, however full the row
    Edfilial->setMinimumWidth(Edfilial->sizeHint().width());
    CarregaComboDominio(*ed_IndFil, 31);
    CarregaComboDominio(*cb_apeven, 55);
    CarregaComboDominio(*cb_vdd_principal, 55);
    CarregaComboDominio(*cbTipCCC, 73);
    CarregaComboDominio(*cb_apevdd, 55);
    CarregaComboDominio(*DBCODENQ, 161);
    CarregaComboDominio(*DBCODCTR, 38);
    DBFLGNFE->SetItems(dm_->ValoresDominio(QStringLiteral("VEN"), QStringLiteral("FLGNFE"), false));
    if (DBCHAVE_VEN) CarregaComboDominio(*DBCHAVE_VEN, 55);
    ImprimeAposGravar = true;
    OrdemAlfabetica = false;
    DBSITIPI->SetItems(dm_->ValoresDominio(QStringLiteral("IVE"), QStringLiteral("SITIPI"), true));
    DBTRAIMP->SetItems(dm_->ValoresDominio(QStringLiteral("IVE"), QStringLiteral("TRAIMP"), false));
    // Set by hand so that the call below really loads the list: FiltraCEST with an empty NCM
    // reloads only when it believes the list is narrowed, and would otherwise leave it empty.
    cestFiltrado_ = true;
    FiltraCEST(QString());
    cb_Serie->clear();
    cb_Serie->addItems(dm_->Series());
    // A combo box filled from empty selects its first item, which would put a series in the key
    // that nobody chose.
    cb_Serie->setCurrentIndex(-1);
    MostraPrimeiraPagina();
    pnParcelas->hide();
    Edfilial->setFocus();
}

// The flag is raised around the change because currentChanged is emitted inside setCurrentIndex;
// without it the handler would pull the focus to the first field of the page.
void TFrmConNot::MostraPrimeiraPagina() {
    mostrandoPagina_ = true;
    PageControl1->setCurrentIndex(0);
    mostrandoPagina_ = false;
}

TExibeKit TFrmConNot::Kit() const {
    return rgKit[1]->isChecked()   ? TExibeKit::Headers
           : rgKit[2]->isChecked() ? TExibeKit::Impresso
                                   : TExibeKit::Itens;
}

bool TFrmConNot::Carregada() const {
    return carregada_;
}

// Builds the key in its padded form, the series to two places on the right and the number to six
// on the left: 1 and 123 become "1 " and "   123". The lookup may fill in or replace its parts, so
// Carrega receives k and not the boxes; the CRO, which has no box in the key, comes from there
// too. A false answer leaves the invoice on screen untouched.
void TFrmConNot::EdnotaExit() {
    TChaveNotaFiscal k;
    k.Filial = Edfilial->Value();
    k.Serie = PreencheDireita(cb_Serie->currentText().trimmed(), QLatin1Char(' '), 2);
    k.ECF = EdECF->text();
    k.Nota = PreencheEsquerda(Ednota->text().trimmed(), QLatin1Char(' '), 6);
    if (!LocalizaNF().LocalizaNota(k)) return;
    Carrega(k.Filial, k.ECF, k.Serie, k.Nota, k.CRO);
}

// Puts the key in the boxes and takes the same path as a typed one. setText leaves the number
// unmodified, so leaving the box later does not start a second lookup.
void TFrmConNot::AbreNota(const QString& Filial, const QString& ECF, const QString& Serie,
                          const QString& Nota) {
    Edfilial->SetValue(Filial);
    EdECF->setText(ECF);
    cb_Serie->setCurrentText(Serie.trimmed());
    Ednota->setText(Nota);
    EdnotaExit();
}

// The layout is kept by grid and by user: grdItens for a user ANA is stored under
// _frmconnotgrdItensANA. It must be called after ApplySelected, since the stored layout is laid
// over the columns just built. With no ini file the storage is switched off, and GuardaLayouts
// then skips the grid.
void TFrmConNot::LayoutUsuario(TwwDBGrid* Grade) {
    const QString arquivo = ArquivoIni();
    Grade->IniAttributes.Enabled = !arquivo.isEmpty();
    Grade->IniAttributes.CheckNewFields = true;
    Grade->IniAttributes.FileName = arquivo;
    Grade->IniAttributes.SectionName = QStringLiteral("_frmconnot") + Grade->objectName() +
                                       (Sessao ? Sessao->ApelidoUsuario.trimmed() : QString());
    try {
        Grade->LoadFromIniFile();
    } catch (const Exception&) {
        // a damaged layout leaves the columns as built
    }
}

// Runs before each load, which builds the columns anew, and when the screen is destroyed. A grid
// without columns is skipped, so that an empty layout does not replace the one kept. The failure
// has to stop here because an exception that left the destructor would end the program.
void TFrmConNot::GuardaLayouts() {
    for (TwwDBGrid* g : {grdItens, grdParcelas}) {
        if (!g->IniAttributes.Enabled || g->ColumnCount() == 0) continue;
        try {
            g->SaveToIniFile();
        } catch (const std::exception&) {
            // a layout that cannot be kept costs the user nothing else
        }
    }
}

// Loads one invoice in a fixed order: header, items, remarks, instalments, addresses, own fields,
// operations, cheques and entries, then the rules. Without a header it only warns and clears the
// screen; a failure later on closes the sale and its items. In both cases carregada_ stays false.
void TFrmConNot::Carrega(const QString& Filial, const QString& ECF, const QString& Serie, const QString& Nota,
                         int CRO) {
    // The user's column changes for the invoice on screen are kept now, before ApplySelected
    // rebuilds the columns below.
    GuardaLayouts();
    Edfilial->SetValue(Filial);
    cb_Serie->setCurrentText(PreencheDireita(Serie.trimmed(), QLatin1Char(' '), 2));
    EdECF->setText(ECF);
    Ednota->setText(PreencheEsquerda(Nota.trimmed(), QLatin1Char(' '), 6));
    // Lowered for the whole load, so that focus changes and clicks on the kit options along the
    // way neither check the customer nor start another load.
    carregada_ = false;
    if (!dm_->AbreVenda(Filial, ECF, Serie, Ednota->text(), CRO)) {
        Mensagem(QStringLiteral("Esta nota não existe!"), QStringLiteral("Aviso"), 1);
        LimpaTela();
        Edfilial->setFocus();
        return;
    }
    // the header's amounts shown in their formats: the controls draw them again afterwards
    dm_->Venda.DisableControls();
    for (const char* c :
         {"VLRNOT", "VLRLIQ", "DESCON", "DESCONTO_PER", "DESCONTO_VAL", "BASUBS1", "SUBSTT1", "CMSIND_PER"})
        FormataCampoNumerico(dm_->Venda.FieldByName(QLatin1String(c)), 10, 2);
    for (const char* c : {"DESESP", "VLRFRE1", "VLRADU"})
        FormataCampoNumerico(dm_->Venda.FieldByName(QLatin1String(c)), 12, 2);
    dm_->Venda.EnableControls();
    // Painting stops until everything is in place, to avoid showing half an invoice. Every way out
    // from here has to turn it on again: the two handlers below and the end of the method do so.
    setUpdatesEnabled(false);
    try {
        dm_->AbreItens(Kit());
        for (const char* c : {"Valor~Item", "VLRMOV", "Valor Líquido~Proporcional", "Valor~Unitário"})
            FormataCampoNumerico(dm_->qrDin_Itens.FieldByName(QString::fromUtf8(c)), 10, 2);
        TDataSet& itens = dm_->qrDin_Itens;
        QStringList colunas;
        // Each line is cut at its tabs into field, least width and title, and columns the query
        // did not return are left out. VLRMOV, for example, asks for at least 10 characters and
        // gets the title "Valor~(fora do total)" on two lines.
        for (const char* c : kColunasItens) {
            const QString linha = QString::fromUtf8(c);
            const QString campo = linha.section(QLatin1Char('\t'), 0, 0);
            if (itens.FindField(campo))
                colunas << LinhaColuna(*grdItens, campo, linha.section(QLatin1Char('\t'), 1, 1).toInt(),
                                       linha.section(QLatin1Char('\t'), 2), false);
        }
        grdItens->Selected.Assign(colunas);
        grdItens->ApplySelected();
        LayoutUsuario(grdItens);
        // All fields are closed first and the exceptions opened afterwards, so a new column is
        // read-only until a rule opens it. FILVDD and CODVDD must remain writable though they have
        // no column here: the change of USUVDD writes them. AplicaRegraItens has to follow, or
        // this loop would undo what it opens.
        for (int i = 0; i < itens.FieldCount(); ++i)
            itens.Fields(i)->ReadOnly = true;
        // the chosen seller is kept as branch and code
        for (const char* c : {"FILVDD", "CODVDD"})
            itens.FieldByName(QLatin1String(c))->ReadOnly = false;
        AplicaRegraItens();
        // The seller's code carries the branch in its first three characters and the code in the
        // next six: 001000123 is split into 001 and 000123. Both fields follow the choice at once,
        // so they cannot disagree with it.
        itens.FieldByName(QStringLiteral("USUVDD"))->OnChange = [](TField* f) {
            const QString codigo = f->AsString();
            f->DataSet()->FieldByName(QStringLiteral("FILVDD"))->SetAsString(codigo.left(3));
            f->DataSet()->FieldByName(QStringLiteral("CODVDD"))->SetAsString(codigo.mid(3, 6));
        };
        // a deactivated CEST is refused
        itens.FieldByName(QStringLiteral("CODCES"))->OnChange = [this](TField* f) {
            // The Clear below changes the field again; if that raises this handler a second time,
            // the null test ends it there.
            if (f->ReadOnly || f->IsNull()) return;
            // Whether a code is deactivated is read from the text the list shows for it, so this
            // check depends on the wording of that list.
            if (DescricaoItemCombo(f->AsString().trimmed(), *DBCODCES)
                    .contains(QStringLiteral("--> Desativado"))) {
                Mensagem(QStringLiteral("Este código está desativado!"), QStringLiteral("Aviso"), 1);
                f->Clear();
            }
        };
        // the coded cells show the name of their code
        for (auto [campo, lista] : {std::pair<const char*, TMapListCombo*>{"USUVDD", cb_apevdd},
                                    {"SITIPI", DBSITIPI},
                                    {"TRAIMP", DBTRAIMP}})
            itens.FieldByName(QLatin1String(campo))->OnGetText = [lista](TField* f, QString& texto, bool) {
                // A code the list does not know keeps its own text, so an old or unexpected code
                // stays visible instead of turning blank.
                const QString nome = DescricaoItemCombo(f->AsString().trimmed(), *lista);
                if (!nome.isEmpty()) texto = nome;
            };
        FormataCampoNumerico(itens.FieldByName(QStringLiteral("COMIND")), 9, 2);
        for (const char* c : {"BAS_II", "VLR_II", "VLRADU", "VLRPISCRE", "VLRCOFCRE", "VLRANT"})
            FormataCampoNumerico(itens.FieldByName(QLatin1String(c)), 12, 2);
        for (const char* c : {"PERPISCRE", "PERCOFCRE", "VLRCMG"})
            FormataCampoNumerico(itens.FieldByName(QLatin1String(c)), 6, 4);
        FormataCampoNumerico(itens.FieldByName(QStringLiteral("VLR_CM")), 16, 4);
        QString obs = dm_->Campo("OBSERV");
        // Emptied before the query, so that if it fails the note of the invoice loaded earlier is
        // not taken for this one's.
        notaRelacionada_.clear();
        try {
            const QString nota = dm_->NotaRelacionada();
            notaRelacionada_ = nota;
            // once: a note saved with the observation is not added again
            if (!nota.isEmpty() && !obs.contains(nota))
                obs = obs.isEmpty() ? nota : obs + QLatin1Char('\n') + nota;
        } catch (const std::exception&) {
            // the related-invoice note is a courtesy: the invoice is shown without it
        }
        rtObs->setPlainText(obs);
        rtObsFat->setPlainText(dm_->Campo("OBSFIS"));
        dm_->AbreParcelas();
        TDataSet& parcelas = dm_->qrDin_Parcelas;
        // These columns are hidden and not removed: grdParcelasRowChanged reads all five to find
        // the cheque or the entries of an instalment.
        for (const char* c : {"CODFIL", "SEQCHE", "NUMPAR", "SEQAUX", "SUBAUX"})
            if (TField* f = parcelas.FindField(QLatin1String(c))) f->Visible = false;
        for (const char* c : {"Vlr. Pago", "Vlr. Parcela", "Vlr. Corrigido", "Vlr. Desconto"})
            if (TField* f = parcelas.FindField(QString::fromUtf8(c))) FormataCampoNumerico(f, 10, 2);
        // the layout's columns with their titles in two lines, each column as wide as its title
        QStringList colunasParcelas;
        for (int i = 0; i < parcelas.FieldCount(); ++i) {
            TField* f = parcelas.Fields(i);
            if (!f->Visible) continue;
            // Without a display width the field's size serves, held between 8 and 30: a size of 3
            // gives 8 and one of 60 gives 30. LinhaColuna may still widen the result for the
            // title.
            int largura = f->DisplayWidth > 0 ? f->DisplayWidth : std::clamp(f->Size, 8, 30);
            // a date with its time shows whole
            if (f->DataType == TFieldType::ftDateTime) largura = std::max(largura, 19);
            colunasParcelas << LinhaColuna(*grdParcelas, f->FieldName, largura,
                                           TituloDuasLinhas(f->DisplayLabel), true);
        }
        grdParcelas->Selected.Assign(colunasParcelas);
        grdParcelas->ApplySelected();
        LayoutUsuario(grdParcelas);
        MostraEnderecos();
        dm_->AbreCamposPersonalizados();
        ConfiguraPainelCampos(QStringLiteral("PVEN"), RecView, &dm_->qrNotaTP,
                              QStringLiteral("CODFIL,SEQUEN,"));
        dm_->AbreOperacoes();
        FormataCampoNumerico(dm_->qr_Ope.FieldByName(QStringLiteral("VLROPE")), 16, 2);
        const bool cc = dm_->Campo("CODSER").trimmed() == QLatin1String("CC");
        // indexOf gives -1 while the page is out. Testing it keeps a second CC invoice in a row
        // from inserting the page twice, and another series from removing a page that is not
        // there.
        const int pagina = PageControl1->indexOf(tsVendasFaturadas);
        if (cc && pagina < 0)
            PageControl1->insertTab(PageControl1->indexOf(tsCartaCorrecao), tsVendasFaturadas,
                                    QStringLiteral("Vendas Faturadas"));
        if (!cc && pagina >= 0) PageControl1->removeTab(pagina);
        if (cc) dm_->AbreVendasFaturadas();
        dm_->AbreCheques();
        FormataCampoNumerico(dm_->qrCheques.FieldByName(QStringLiteral("VLRCHE")), 10, 2);
        // Kept for AplicaRegras, which opens the customer only while this is false, so the entries
        // must be read before the rules are applied.
        lancamentoPago_ = dm_->AbreLancamentos();
        FormataCampoNumerico(dm_->qrLanca.FieldByName(QStringLiteral("VLRLAN")), 10, 2);
        // Same order as for the items: everything closed, then AplicaRegraLancamentos opens what
        // the rights and the current entry allow.
        for (int i = 0; i < dm_->qrLanca.FieldCount(); ++i)
            dm_->qrLanca.Fields(i)->ReadOnly = true;
        AplicaRegraLancamentos();
    } catch (const EAbort&) {
        // A deliberate abort goes on to the caller without an error message; only the painting is
        // restored first.
        setUpdatesEnabled(true);
        throw;
    } catch (const std::exception& e) {
        // Painting returns before the message, so that the screen behind the box is drawn while
        // the user reads it.
        setUpdatesEnabled(true);
        Mensagem(QStringLiteral("Erro ao abrir nota fiscal.\n\r") + QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
        // With the header closed, AplicaRegraItens no longer takes the sale as loaded, and nothing
        // of the failed invoice stays open to correction.
        dm_->Venda.Close();
        dm_->qrDin_Itens.Close();
        Edfilial->setFocus();
        return;
    }
    // Raised only when every dataset has opened; from here on the customer check and the kit
    // options act on this sale.
    carregada_ = true;
    lb_Devolucao->setText(dm_->Campo("TIPO_DEVOLUCAO"));
    lb_Estorno->setText(dm_->Campo("TIPO_ESTORNO"));
    const bool pagamentos = !dm_->qrCheques.IsEmpty() || !dm_->qrLanca.IsEmpty();
    pnParcelas->setVisible(pagamentos);
    if (pagamentos) grdParcelasRowChanged();
    dm_->AbreParceiro(dm_->Campo("FILGUI"), dm_->Campo("CODGUI"));
    ed_IndFil->SetValue(dm_->Campo("FILGUI"));
    cd_Indicador->setText(dm_->Campo("CODGUI"));
    ed_NomInd->setText(dm_->qr_Parceiro.IsEmpty()
                           ? QString()
                           : dm_->qr_Parceiro.FieldByName(QStringLiteral("NOMCLI"))->AsString());
    cb_apeven->SetValue(dm_->Campo("USUVEN"));
    cb_vdd_principal->SetValue(dm_->Campo("USUVENP"));
    CB_IMPRIM->setChecked(dm_->Campo("IMPRIM") == QLatin1String("T"));
    AbrePaginasConsulta();
    AplicaRegras();
    AplicaRegrasDocumento();
    MostraPrimeiraPagina();
    setUpdatesEnabled(true);
}

// Opens the header's controls after a load, from the user's rights and the sale itself. It needs
// the header open and lancamentoPago_ already set. The controls held back by a right are both
// opened and closed here, so nothing is carried over from the invoice shown before.
void TFrmConNot::AplicaRegras() {
    // the customer: with right 195, while no current-account entry of the sale is paid
    const bool cliente = Permissao(195) && !lancamentoPago_;
    for (QWidget* w : {static_cast<QWidget*>(Edfilcli), static_cast<QWidget*>(Maskcli)})
        Libera(w, cliente, CorObrigatorio);
    btMaskcli->setVisible(cliente);
    Libera(DBCODCTR, true);
    // sellers with right 260
    const bool vendedor = Permissao(260);
    Libera(cb_apeven, vendedor, CorObrigatorio);
    Libera(cb_vdd_principal, vendedor);
    // the indicator with right 331 once the financial entries exist
    const bool indicador = Permissao(331) && dm_->Campo("FINANC") == QLatin1String("T");
    for (QWidget* w : {static_cast<QWidget*>(ed_IndFil), static_cast<QWidget*>(cd_Indicador),
                       static_cast<QWidget*>(DBCMSIND)})
        Libera(w, indicador);
    btIndicador->setEnabled(indicador);
    // the consumer document of coupons only (model other than 1); zeros: not exported
    const QString modelo = dm_->Campo("MODNOT").trimmed();
    Libera(ck_docnfp, modelo != QLatin1String("1"));
    Libera(ed_docnfp, modelo != QLatin1String("1"));
    ck_docnfp->setChecked(false);
    // The box is unticked first and ticked only for the fourteen zeros, so the mark of an earlier
    // invoice cannot stay. The document box, just opened for coupons, is closed again in that
    // case.
    if (dm_->Campo("DOCNFP").trimmed() == QLatin1String("00000000000000")) {
        ck_docnfp->setChecked(true);
        Libera(ed_docnfp, false);
    }
    CB_IMPRIM->setEnabled(true);
    btOk->setEnabled(true);
    btnFinanceiro->setEnabled(true);
    rtObs->setEnabled(true);
    rtObsFat->setEnabled(true);
    rtObs->setReadOnly(false);
    rtObsFat->setReadOnly(false);
}

// Fills the three address lists from the sale's customer and selects the address the sale holds. A
// list without addresses is closed to the user.
void TFrmConNot::MostraEnderecos() {
    const QString filcli = dm_->Campo("FILCLI"), codcli = dm_->Campo("CODCLI");
    for (auto [combo, q, filial, numero] : {std::tuple{cb_EndEnt, &dm_->qrEndEnt, "FILENT", "ENDENT"},
                                            std::tuple{cb_EndFat, &dm_->qrEndFat, "FILFAT", "ENDFAT"},
                                            std::tuple{cb_EndCob, &dm_->qrEndCob, "FILCOB", "ENDCOB"}}) {
        const QStringList itens = ListaEnderecos(combo, *q, filcli, codcli);
        // Null and blank are treated apart: a null branch leaves the list filled with nothing
        // selected, while a blank one goes on and shows the customer's first address.
        if (dm_->Venda.FieldByName(QLatin1String(filial))->IsNull()) continue;
        if (itens.isEmpty()) {
            Libera(combo, false);
            continue;
        }
        // the sale's own address; a sale without one shows the customer's first
        const QString chave = dm_->Campo(filial).trimmed().isEmpty()
                                  ? itens.first().section(QLatin1Char('\t'), 1)
                                  : dm_->Campo(filial) + QLatin1Char('/') + dm_->Campo(numero);
        // The value is the branch and the address number with a slash between, 001/2 for address 2
        // of branch 001. ListaEnderecos writes the same form after the tab of each item, and both
        // must stay alike for the address to be found.
        combo->SetValue(chave);
    }
}

// Reads the customer's addresses into the list, each item being the address, a tab and its
// branch/number key, and leaves none selected. The items are returned so that the callers can pick
// the first one or close the list when there are none; it is opened here beforehand, which undoes
// an earlier closing.
QStringList TFrmConNot::ListaEnderecos(TMapListCombo* Combo, TQuery& q, const QString& Filial,
                                       const QString& Codigo) {
    Libera(Combo, true);
    dm_->AbreEnderecos(q, Filial, Codigo);
    QStringList itens;
    for (q.First(); !q.Eof(); q.Next())
        itens << q.FieldByName(QStringLiteral("ENDERECO"))->AsString() + QLatin1Char('\t') +
                     q.FieldByName(QStringLiteral("CODFIL"))->AsString() + QLatin1Char('/') +
                     q.FieldByName(QStringLiteral("NUMEND"))->AsString();
    Combo->SetItems(itens);
    Combo->setCurrentIndex(-1);
    return itens;
}

// Changes the sale's customer from a typed branch and code. The pair is tried as it stands, and
// only when it finds nobody does the partner search open; what is picked there passes through
// ObtemPKParceiro before the customer is read. If none is found the sale keeps the customer it
// had.
void TFrmConNot::VerificaClienteVenda(const QString& Filial, const QString& Codigo) {
    if (!carregada_) return;
    // what was typed gives way to the sale's customer, or to the one found below; the boxes leave
    // nothing pending while the search is open
    Edfilcli->Refresh();
    Maskcli->Refresh();
    bool pesquisou = false;
    bool achou = dm_->AbreCliente(Filial, Codigo);
    if (!achou) {
        pesquisou = true;
        QString filial = Filial, codigo = Codigo;
        achou = AchaPar().LocalizaParceiro(filial, codigo, false);
        if (achou) {
            AchaPar().ObtemPKParceiro(filial, codigo);
            achou = dm_->AbreCliente(filial, codigo);
        }
    }
    if (!achou) return;
    const auto busca = [this](const char* c) {
        return dm_->qrBusca.FieldByName(QLatin1String(c))->AsString();
    };
    const bool mesmaChave =
        busca("FILCLI") == dm_->Campo("FILCLI") && busca("CODCLI") == dm_->Campo("CODCLI");
    // Picking the sale's own customer in the search changes nothing. Typing the same code changes
    // nothing either while the names agree, but if the register now has another name, the sale
    // takes it together with the first addresses.
    if (mesmaChave &&
        (pesquisou || (busca("NOMCLI") == dm_->Campo("NOMCLI") && busca("ULTNOM") == dm_->Campo("ULTNOM"))))
        return;
    for (const char* c : {"FILCLI", "CODCLI", "NOMCLI", "ULTNOM"})
        PoeCampo(c, busca(c));
    // the new customer's first address of each kind
    for (auto [combo, q, filial, numero] : {std::tuple{cb_EndEnt, &dm_->qrEndEnt, "FILENT", "ENDENT"},
                                            std::tuple{cb_EndCob, &dm_->qrEndCob, "FILCOB", "ENDCOB"},
                                            std::tuple{cb_EndFat, &dm_->qrEndFat, "FILFAT", "ENDFAT"}}) {
        const QStringList itens = ListaEnderecos(combo, *q, busca("FILCLI"), busca("CODCLI"));
        if (itens.isEmpty()) {
            Libera(combo, false);
            continue;
        }
        const QString chave = itens.first().section(QLatin1Char('\t'), 1);
        // The key is shown in the list and also cut at its slash into the sale's two fields: 001/2
        // writes 001 as the branch and 2 as the number.
        combo->SetValue(chave);
        PoeCampo(filial, chave.section(QLatin1Char('/'), 0, 0));
        PoeCampo(numero, chave.section(QLatin1Char('/'), 1));
    }
}

// Returns the screen to having no invoice: datasets closed, controls locked, texts emptied, key
// open for typing. It also serves as the last step of MontaTela, when the screen is not visible
// yet, which is why the focus moves only under a test. The flags go down first, so handlers raised
// by the closing find no sale loaded.
void TFrmConNot::LimpaTela() {
    carregada_ = false;
    lancamentoPago_ = false;
    btnFinanceiro->setEnabled(false);
    btDesfaz->setEnabled(false);
    btOk->setEnabled(false);
    btBusca->setEnabled(true);
    dm_->FechaTudo();
    for (QWidget* w : std::initializer_list<QWidget*>{
             Edfilcli,  Maskcli,   cb_apeven,    DBFLGNFE, DBCODCTR,  cb_vdd_principal, ck_docnfp,
             ed_docnfp, ed_IndFil, cd_Indicador, DBCMSIND, DBCHVCAN,  DBSATCAN,         DBCHAVEA,
             DBPROAUT,  DBDATAUT,  DBPROCAN,     DBDATCAN, DB_SATSER, DB_SATCFE,        DBEMAILC})
        Libera(w, false);
    bt_MarcaNFSeParaNaoEnviado->setEnabled(false);
    tsCartaCorrecao->setEnabled(false);
    rtObs->setReadOnly(true);
    rtObsFat->setReadOnly(true);
    reMsgLog->clear();
    dbTEXTOC->clear();
    btMaskcli->hide();
    btIndicador->setEnabled(false);
    for (TMapListCombo* c : {cb_EndEnt, cb_EndCob, cb_EndFat}) {
        c->ClearItems();
        Libera(c, false);
    }
    // Taken out here because the next invoice may not be of series CC; Carrega inserts the page
    // again when needed.
    const int pagina = PageControl1->indexOf(tsVendasFaturadas);
    if (pagina >= 0) PageControl1->removeTab(pagina);
    pnParcelas->hide();
    lb_Devolucao->clear();
    lb_Estorno->clear();
    rtObs->clear();
    rtObsFat->clear();
    ed_NomInd->clear();
    cd_Indicador->clear();
    // the next invoice is typed at once, also after the save and its print
    if (isVisible()) Edfilial->setFocus();
}

// A search is the ordinary path with a blank key, so all four parts are emptied before EdnotaExit
// and nothing of the previous key reaches the lookup.
void TFrmConNot::btBuscaClick() {
    Edfilial->setCurrentIndex(-1);
    EdECF->clear();
    cb_Serie->setCurrentIndex(-1);
    // A series typed by hand may match no item, and then the index is already -1 and setting it
    // changes nothing; the text has to be cleared as well.
    cb_Serie->setCurrentText(QString());
    Ednota->clear();
    EdnotaExit();
}

// Asks only if something was changed, and any answer but yes keeps the invoice and its changes.
// The remarks are locked while the question is open and unlocked again when the user stays.
void TFrmConNot::btDesfazClick() {
    rtObs->setReadOnly(true);
    rtObsFat->setReadOnly(true);
    if (dm_->Alterada() &&
        Mensagem(QStringLiteral("Foram alterados dados da venda. Deseja abandonar as alterações?"),
                 QStringLiteral("Abandono de alteração"), 3) != mrYes) {
        rtObs->setReadOnly(false);
        rtObsFat->setReadOnly(false);
        return;
    }
    LimpaTela();
    Edfilial->setFocus();
}

void TFrmConNot::btnFinanceiroClick() {
    if (!carregada_ || !MostraLancamentosVenda) return;
    MostraLancamentosVenda(QStringLiteral("REC"), dm_->Campo("CODFIL"), dm_->Campo("SEQUEN"), QString(),
                           QString());
}

// Shows what paid the current instalment. A blank SEQCHE leads to the current-account entries, a
// filled one to the cheques. Both sets were read whole by Carrega, so moving between rows only
// changes a filter and does not open the queries again.
void TFrmConNot::grdParcelasRowChanged() {
    TDataSet& p = dm_->qrDin_Parcelas;
    if (!p.Active()) return;
    try {
        // With no instalments every value is empty instead of an error, and the entries page is
        // the one shown.
        const auto valor = [&p](const char* c) {
            return p.IsEmpty() ? QString() : p.FieldByName(QLatin1String(c))->AsString();
        };
        const QString filial = valor("CODFIL"), sequen = valor("SEQAUX"), seqche = valor("SEQCHE"),
                      numpar = valor("NUMPAR"), subpar = valor("SUBAUX");
        if (seqche.trimmed().isEmpty()) {
            // the entries of this instalment, and those of the whole sale under every instalment
            nbParcelas->setCurrentIndex(1);
            TDataSet& l = dm_->qrLanca;
            if (!l.Active()) return;
            // The filter is switched off before its test is replaced and on again afterwards, so
            // that the rows are judged by the new test.
            l.SetFiltered(false);
            // The values are captured as copies, so the filter keeps comparing with this
            // instalment even after the grid has moved or the screen is gone.
            l.OnFilterRecord = [filial, sequen, numpar, subpar](TDataSet* d, bool& aceita) {
                const auto campo = [d](const char* c) {
                    return d->FieldByName(QLatin1String(c))->AsString();
                };
                const bool semParcela =
                    campo("NUMPAR").trimmed().isEmpty() || campo("SUBPAR").trimmed().isEmpty();
                // Branch and sequence must match in every case. For instalment 2, sub-instalment
                // 1, an entry marked 2 and 1 shows, one marked 3 and 1 does not, and one with
                // either part blank shows under each instalment of the sale.
                aceita = campo("CODVEN") == filial && campo("SEQVEN") == sequen &&
                         (semParcela || (campo("NUMPAR") == numpar && campo("SUBPAR") == subpar));
            };
            l.SetFiltered(true);
            // The filter can change which entry is current, and a paid one closes its cells.
            AplicaRegraLancamentos();
        } else {
            nbParcelas->setCurrentIndex(0);
            TDataSet& c = dm_->qrCheques;
            if (!c.Active()) return;
            c.SetFiltered(false);
            c.OnFilterRecord = [filial, seqche, numpar, subpar](TDataSet* d, bool& aceita) {
                aceita = d->FieldByName(QStringLiteral("SEQUEN"))->AsString() == seqche &&
                         d->FieldByName(QStringLiteral("NUMPAR"))->AsString() == numpar &&
                         d->FieldByName(QStringLiteral("SUBPAR"))->AsString() == subpar;
            };
            c.SetFiltered(true);
        }
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro filtrando dados: ") + QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
    }
}

// Sets which item cells may be corrected on the current line; it runs during the load and whenever
// the row changes.
void TFrmConNot::AplicaRegraItens() {
    TDataSet& i = dm_->qrDin_Itens;
    if (!i.Active()) return;
    // Carrega calls this while carregada_ is still false, so an open header also counts as loaded;
    // without that the cells would stay closed after the load until the user moved to another row.
    const bool carregada = carregada_ || dm_->Venda.Active();
    i.FieldByName(QStringLiteral("USUVDD"))->ReadOnly = !(carregada && Permissao(260));
    i.FieldByName(QStringLiteral("CODENQ"))->ReadOnly = !carregada;
    // A line without an NCM has nothing to narrow the list by, so its CEST stays closed.
    i.FieldByName(QStringLiteral("CODCES"))->ReadOnly =
        !carregada || i.IsEmpty() || i.FieldByName(QStringLiteral("CODNCM"))->AsString().trimmed().isEmpty();
    // The cell colours come from ReadOnly, and changing that does not repaint the grid by itself.
    grdItens->viewport()->update();
}

// Narrows the CEST list to an NCM, or restores the full one when it is empty. The stored NCM is
// the pattern and the line's is the text: 84713012 finds the entries stored as *, 8471 or 847130,
// but not 8472. cestFiltrado_ remembers the state, so closing a list that was never narrowed costs
// no query.
void TFrmConNot::FiltraCEST(const QString& NCM) {
    if (!NCM.trimmed().isEmpty()) {
        // the codes valid for every NCM or for a beginning of the line's
        CarregaComboDominioFiltro(*DBCODCES, 164,
                                  QStringLiteral("CXN.CODNCM = '*' OR ") + QuotedStr(NCM.trimmed()) +
                                      QStringLiteral(" LIKE CXN.CODNCM||'%' "));
        cestFiltrado_ = true;
    } else if (cestFiltrado_) {
        CarregaComboDominio(*DBCODCES, 164);
        cestFiltrado_ = false;
    }
    DBCODCES->Show();
}

// Works on the current entry, so it runs after the load, on each row change and after each new
// filter. With right 197 alone the amount, document, complement and plates open while the type
// stays closed; with no entry at all everything stays closed.
void TFrmConNot::AplicaRegraLancamentos() {
    TDataSet& l = dm_->qrLanca;
    if (!l.Active()) return;
    // the type with right 196; document, value, complement and plates with 196 or 197; nothing
    // of a paid entry
    const bool aberto =
        !l.IsEmpty() && l.FieldByName(QStringLiteral("STATUS"))->AsString() != QLatin1String("P");
    const bool tipo = aberto && Permissao(196);
    const bool valores = aberto && (Permissao(196) || Permissao(197));
    l.FieldByName(QStringLiteral("TIPCCC"))->ReadOnly = !tipo;
    for (const char* c : {"NUMDOC", "VLRLAN", "COMPLE", "PLACAS"})
        l.FieldByName(QLatin1String(c))->ReadOnly = !valores;
    gdLanca->viewport()->update();
}

void TFrmConNot::grdParcelasDblClick() {
    TDataSet& p = dm_->qrDin_Parcelas;
    if (!p.Active() || p.IsEmpty()) return;
    // The same test that picks the page in grdParcelasRowChanged: only an instalment with a cheque
    // sequence has details to open.
    if (p.FieldByName(QStringLiteral("SEQCHE"))->AsString().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Meio de Pagamento não é cheque!"), QStringLiteral("Aviso"), 1);
        return;
    }
    dm_->AbreDetalheCheque(p.FieldByName(QStringLiteral("CODFIL"))->AsString(),
                           p.FieldByName(QStringLiteral("SEQCHE"))->AsString());
    MostraPainelRegistro(&dm_->dsDetalhes, QStringLiteral("Detalhes do Cheque"), false);
}

// Sees the events of the watched controls before the controls do; returning true keeps the event
// from them. The order of the tests matters, since the special cases of single controls have to
// come before the general keys at the end.
bool TFrmConNot::eventFilter(QObject* o, QEvent* e) {
    // With the list closed, Esc is swallowed here. Further down it would reach the Escape case and
    // close the whole screen while the user only meant to leave the cell.
    if (o == cb_apevdd && e->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape && !cb_apevdd->view()->isVisible())
        return true;
    // the customer typed is checked before its box writes it: a code of nobody never reaches the sale
    if (e->type() == QEvent::FocusOut && (o == Maskcli || o == Edfilcli) && carregada_ &&
        (Maskcli->TextModified() || Edfilcli->TextModified()))
        VerificaClienteVenda(Edfilcli->text().trimmed(),
                             PreencheEsquerda(Maskcli->text().trimmed(), QLatin1Char(' '), 6));
    if (e->type() == QEvent::MouseButtonDblClick && o == grdParcelas->viewport()) {
        grdParcelasDblClick();
        return true;
    }
    // While a message or another modal window is open the keys belong to it: F12 or Esc pressed
    // there must neither save nor close this screen.
    if (e->type() != QEvent::KeyPress || QApplication::activeModalWidget()) return QWidget::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    switch (k->key()) {
    case Qt::Key_F4:
        btBuscaClick();
        return true;
    // btOk is enabled only while an invoice is loaded, so without one F12 does nothing, though the
    // key is still consumed.
    case Qt::Key_F12:
        // the print switch as it stands: on after each show
        if (btOk->isEnabled()) btOkClick(false);
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Grids, lists and the remark boxes need Enter for themselves, to act on a cell or to
        // start a new line, so there it is not turned into a move to the next field.
        if (qobject_cast<QAbstractItemView*>(o) || qobject_cast<QPlainTextEdit*>(o))
            return QWidget::eventFilter(o, e);
        // Enter in the number starts the lookup directly. The modified mark is cleared first, so
        // that the signal raised when the box later loses the focus does not look for the same
        // invoice again.
        if (o == Ednota) {
            Ednota->setModified(false);
            EdnotaExit();
            return true;
        }
        // In the other controls Enter moves on like Tab.
        focusNextChild();
        return true;
    default:
        return QWidget::eventFilter(o, e);
    }
}

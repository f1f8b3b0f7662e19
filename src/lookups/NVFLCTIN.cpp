/*
 * Lets the seller search paints by text pairs and tinting system, tick rows with quantities, and
 * return them as two parallel lists. SelecionaTintas stores the caller's lists and price table,
 * runs the dialog modally, and Pesquisar and Escolher work on that stored state. Pesquisar fills
 * the query of the data module and enables the grid; Escolher has the ticked rows judged, then
 * writes the lists before accepting. The result is closed at the end of a call, while the filter
 * controls keep their contents for the next one.
 */
#include "lookups/NVFLCTIN.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

TfrmAchaTinta* frmAchaTinta = nullptr;

namespace {

// Object names of the "starts with" and "contains" edits of one filter, and the caption they
// share.
struct TPar {
    const char *inicia, *contem, *titulo;
};
// The position in this table is also the index into ed_Inicia, ed_Contem and the arrays of
// TFiltrosTinta, so a moved row would send its text to another filter. The captions hold accents
// and are read as UTF-8.
const TPar Pares[TFiltrosTinta::Pares] = {
    {"ed_ProdutoInicia", "ed_ProdutoContem", "&Descrição do produto da tinta:"},
    {"ed_GrupoInicia", "ed_GrupoContem", "&Descrição do grupo:"},
    {"ed_NomeCorInicia", "ed_NomeCorContem", "&Nome da cor:"},
    {"ed_DescricaoCorInicia", "ed_DescricaoCorContem", "&Descrição da cor:"},
    {"ed_BaseInicia", "ed_BaseContem", "&Descrição da base:"},
    {"ed_EmbalagemInicia", "ed_EmbalagemContem", "&Descrição da embalagem:"},
    {"ed_DescricaoInicia", "ed_DescricaoContem", "&Nome do produto:"},
    {"ed_EspecificacaoInicia", "ed_EspecificacaoContem", "&Especificação:"}};

} // namespace

TfrmAchaTinta::TfrmAchaTinta(TdmAchaTinta* Dm, QWidget* parent) : TfrmLookupSelecao(parent), dm_(Dm) {
    if (!frmAchaTinta) frmAchaTinta = this;
    setObjectName(QStringLiteral("frmAchaTinta"));
    setWindowTitle(QStringLiteral("Pesquisa Tintas"));
    resize(980, 620);
    auto* layout = new QVBoxLayout(this);
    Fichario = new QTabWidget;
    Fichario->setObjectName(QStringLiteral("Fichario"));
    ts_Geral = new QWidget;
    ts_Geral->setObjectName(QStringLiteral("ts_Geral"));
    auto* lg = new QGridLayout(ts_Geral);
    for (int i = 0; i < TFiltrosTinta::Pares; ++i) {
        ed_Inicia[i] = EditFiltro(Pares[i].inicia, 30);
        ed_Contem[i] = EditFiltro(Pares[i].contem, 30);
        // Four pairs fit on a grid row: index 5, the colour's base pair's successor, lands on row
        // 1, column 1. The ordering line below sits on row 2, so a ninth pair would collide with
        // it.
        lg->addWidget(ParFiltro(QString::fromUtf8(Pares[i].titulo), ed_Inicia[i], ed_Contem[i]), i / 4,
                      i % 4);
    }
    ed_ProdutoInicia = ed_Inicia[0];
    ed_ProdutoContem = ed_Contem[0];
    cb_Ordem = new QComboBox;
    cb_Ordem->setObjectName(QStringLiteral("cb_Ordem"));
    // The index of the item, not its text, goes to the data module as Ordem, so the sequence of
    // these items has to match what the query expects.
    cb_Ordem->addItems({QStringLiteral("Produto"), QStringLiteral("Grupo"), QStringLiteral("Nome da Cor"),
                        QStringLiteral("Descrição da Cor"), QStringLiteral("Base"),
                        QStringLiteral("Embalagem"), QStringLiteral("Descrição")});
    cb_Ordem->setCurrentIndex(0);
    auto* ordem = new QHBoxLayout;
    ordem->addWidget(new QLabel(QStringLiteral("Ordenar por:")));
    ordem->addWidget(cb_Ordem);
    ordem->addStretch();
    lg->addLayout(ordem, 2, 0, 1, 4);
    Fichario->addTab(ts_Geral, QStringLiteral("&Geral"));
    ts_OutrosFiltros = new QWidget;
    ts_OutrosFiltros->setObjectName(QStringLiteral("ts_OutrosFiltros"));
    auto* lo = new QVBoxLayout(ts_OutrosFiltros);
    auto* sistema = new QGroupBox(QStringLiteral("&Sistema Tintométrico:"));
    auto* ls = new QHBoxLayout(sistema);
    ck_SistemaTintometrico = CaixaFiltro("ck_SistemaTintometrico", QString());
    cb_SistemaTintometrico = ComboFiltro("cb_SistemaTintometrico");
    ls->addWidget(ck_SistemaTintometrico);
    ls->addWidget(cb_SistemaTintometrico, 1);
    lo->addWidget(sistema);
    lo->addStretch();
    Fichario->addTab(ts_OutrosFiltros, QStringLiteral("&Outros Filtros"));
    layout->addWidget(Fichario);

    // The call fills both button pointers, so it has to come before the connects at the end of the
    // constructor.
    layout->addLayout(BotoesPesquisaOk(btPesquisar, "btPesquisar", btOK, "btOK"));

    auto* linhaGrade = new QHBoxLayout;
    gdTinta = new TwwDBGrid;
    gdTinta->setObjectName(QStringLiteral("gdTinta"));
    gdTinta->SetDataSource(&Dm->ds_Tinta);
    gdTinta->SetTitleLines(2);
    // A column is field, width, title and a flag, parted by tabs. The flag is F for the tick and
    // the quantity, the two columns the seller fills in, and T for the rest. The "~" splits the
    // last title over the two title lines.
    gdTinta->Selected.Assign(QStringList{
        QStringLiteral("VIRTUAL\t10\tSelecionar\tF"), QStringLiteral("QTDITE\t10\tQuantidade\tF"),
        QStringLiteral("DESMAT\t30\tDescrição\tT"), QStringLiteral("ESPMAT\t30\tEspecificação\tT"),
        QStringLiteral("PRECOV_TIN\t10\tPreço de Venda\tT"), QStringLiteral("DESCRI\t40\tProduto\tT"),
        QStringLiteral("DESGRU\t25\tGrupo\tT"), QStringLiteral("NOMCOR\t50\tNome da Cor\tT"),
        QStringLiteral("DESCOR\t45\tDescrição da Cor\tT"), QStringLiteral("DESBAS\t8\tBase\tT"),
        QStringLiteral("DESEMB\t12\tEmbalagem\tT"),
        QStringLiteral("DESC_SISTIN\t12\tSistema~Tintométrico\tT")});
    gdTinta->ApplySelected();
    gdTinta->SetCheckColumn(QStringLiteral("VIRTUAL"));
    gdTinta->setEnabled(false);
    linhaGrade->addWidget(gdTinta, 1);
    auto* tb = new QVBoxLayout;
    for (QToolButton* b : {bt_InvSelecao, bt_MarcaTodos, bt_DesmarcaTodos})
        tb->addWidget(b);
    tb->addStretch();
    linhaGrade->addLayout(tb);
    layout->addLayout(linhaGrade, 1);
    DefineGradeSelecao(gdTinta, &Dm->qr_Tinta, QStringLiteral("QTDITE"));

    // Unticking empties the combo, and Filtros relies on it: it reads the combo's value without
    // looking at the check box.
    connect(ck_SistemaTintometrico, &QCheckBox::toggled, this, [this](bool marcado) {
        PintaHabilitado(cb_SistemaTintometrico, marcado);
        if (!marcado) cb_SistemaTintometrico->SetValue(QString());
    });
    // The box starts unticked and so emits no toggled signal; the disabled look has to be set by
    // hand.
    PintaHabilitado(cb_SistemaTintometrico, false);
    connect(btPesquisar, &QPushButton::clicked, this, [this] { Executa([this] { Pesquisar(); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { Executa([this] { Escolher(); }); });
}

TfrmAchaTinta::~TfrmAchaTinta() {
    if (frmAchaTinta == this) frmAchaTinta = nullptr;
}

TFiltrosTinta TfrmAchaTinta::Filtros() const {
    TFiltrosTinta f;
    for (int i = 0; i < TFiltrosTinta::Pares; ++i) {
        f.Inicia[i] = ed_Inicia[i]->text();
        f.Contem[i] = ed_Contem[i]->text();
    }
    f.Ordem = cb_Ordem->currentIndex();
    // With no item selected the system is sent as an empty text, which stands for no filter.
    f.Sistema = cb_SistemaTintometrico->currentIndex() >= 0 ? cb_SistemaTintometrico->Value() : QString();
    return f;
}

void TfrmAchaTinta::AoMostrar() {
    // Read again at each showing; Escolher repeats this reference for every accepted paint.
    refProTinta_ = dm_->RefProTinta();
    // The value is saved before the combo is reloaded and put back afterwards if the box is still
    // ticked, so the filter survives from one call to the next.
    const QString sistema = cb_SistemaTintometrico->Value();
    if (dmDominio)
        CarregaComboDominioFiltro(*cb_SistemaTintometrico, 153,
                                  QStringLiteral("CODARQ = :CODARQ AND NOMCPO = :NOMCPO"),
                                  {{QStringLiteral("CODARQ"), QStringLiteral("TIN")},
                                   {QStringLiteral("NOMCPO"), QStringLiteral("SISTIN")}});
    if (ck_SistemaTintometrico->isChecked()) cb_SistemaTintometrico->SetValue(sistema);
    Fichario->setCurrentWidget(ts_Geral);
}

void TfrmAchaTinta::AoFechar() {
    dm_->qr_Tinta.Close();
    gdTinta->setEnabled(false);
}

void TfrmAchaTinta::Pesquisar() {
    // Takes the focus off the field being edited, so its leave handling runs before the filters
    // are read.
    setFocus();
    // The old result goes before the checks, so a refused or fruitless search leaves no earlier
    // rows to pick with OK.
    dm_->qr_Tinta.Close();
    gdTinta->setEnabled(false);
    // A ticked box with no system chosen would reach Filtros looking just like an unticked one, so
    // it is refused here. The combo is on the second tab, which is brought up before the focus is
    // set.
    if (ck_SistemaTintometrico->isChecked() && cb_SistemaTintometrico->currentText().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Informe o Sistema Tintométrico."), QStringLiteral("Aviso"), 1);
        Fichario->setCurrentWidget(ts_OutrosFiltros);
        cb_SistemaTintometrico->setFocus();
        return;
    }
    const TFiltrosTinta f = Filtros();
    // The question is asked only when the filters are empty; an answer other than 6 gives up the
    // search.
    if (f.Vazio() &&
        Mensagem(QStringLiteral("Não foi informado nenhum filtro. Esta pesquisa fará uma busca demorada.\n\r"
                                "Confirma mesmo assim?"),
                 QStringLiteral("Aviso"), 3) != 6)
        return;
    bool achou = false;
    {
        // The inner block ends the wait cursor before a message can open.
        TCursorEspera espera;
        // A blank default quantity counts as 1; a text such as "3" is converted and passed as 3.
        achou =
            dm_->Pesquisa(f, filPre_, codPre_, qtdPadrao_.trimmed().isEmpty() ? 1 : StrToFloat(qtdPadrao_));
    }
    if (!achou) {
        Mensagem(QStringLiteral("Nenhuma tinta satisfaz a condição"), QStringLiteral("Erro"), 0);
        ed_ProdutoInicia->setFocus();
        return;
    }
    FormataCampoNumerico(dm_->qr_Tinta.FindField(QStringLiteral("QTDITE")), 12, 4);
    FormataCampoNumerico(dm_->qr_Tinta.FindField(QStringLiteral("PRECOV_TIN")), 12, 2);
    PreparaSelecao();
    gdTinta->setEnabled(true);
    gdTinta->setFocus();
}

void TfrmAchaTinta::Escolher() {
    // A quantity still being typed in the grid loses the focus before the ticked rows are read.
    setFocus();
    TUniQuery& q = dm_->qr_Tinta;
    if (!q.Active() || q.IsEmpty()) {
        Mensagem(QStringLiteral("Nenhuma tinta foi selecionada"), QStringLiteral("Erro"), 0);
        return;
    }
    const std::vector<TLinhaTinta> marcadas = dm_->LinhasMarcadas();
    // The ticked rows are judged together: a refusal stops here with its message, fractional
    // quantities lead to a question, and Aceitas holds what may go to the order.
    const TPassoTintas p = TdmAchaTinta::AvaliaTintas(marcadas);
    if (!p.Recusa.isEmpty()) {
        Mensagem(p.Recusa, QStringLiteral("Aviso"), 1);
        return;
    }
    if (!p.Decimais.isEmpty()) {
        const QString pergunta =
            QStringLiteral("As seguintes tintas estão informadas com quantidades decimais:\r\n\r\n") +
            p.Decimais +
            QStringLiteral(
                "\r\nPara tintas, são permitidas apenas quantidades com números inteiros. Deseja "
                "retornar e alterar estes itens?\r\nCaso não sejam informadas quantidades válidas, os "
                "itens não serão adicionados.");
        // Answer 6 returns to the grid at the first row with the dialog still open. Another answer
        // goes on with the accepted paints alone.
        if (Mensagem(pergunta, QStringLiteral("Aviso"), 3) == 6) {
            q.First();
            return;
        }
    }
    // The lists run in step: three accepted paints give three copies of the same reference and
    // three entries, entry i describing item i.
    QStringList itens, quantidades;
    for (const TTintaEscolhida& t : p.Aceitas) {
        itens << refProTinta_;
        quantidades << ListasPedido::EscreveTinta(t);
    }
    if (itens_) *itens_ = itens;
    if (quantidades_) *quantidades_ = quantidades;
    // With nothing ticked, sistema_ keeps the value the caller passed in.
    if (!marcadas.empty()) sistema_ = p.Sistema;
    accept();
}

// The lists are borrowed by pointer while the dialog runs and are written by Escolher just before
// it accepts, so a cancelled call leaves them as they were.
bool TfrmAchaTinta::SelecionaTintas(QStringList& Itens, QStringList& Quantidades, TEnumTintometrico& Sistema,
                                    const QString& QtdPadrao, const QString& FilPre, const QString& CodPre) {
    itens_ = &Itens;
    quantidades_ = &Quantidades;
    sistema_ = Sistema;
    qtdPadrao_ = QtdPadrao;
    filPre_ = FilPre;
    codPre_ = CodPre;
    const bool ok = ExecutaModal();
    dm_->qr_Tinta.Close();
    // The pointers refer to the caller's variables and must not outlive this call.
    itens_ = nullptr;
    quantidades_ = nullptr;
    if (ok) Sistema = sistema_;
    return ok;
}

// Creates the data module and the dialog on first use; the constructor registers the dialog in
// frmAchaTinta, and later calls return that one.
TfrmAchaTinta& AchaTinta() {
    if (!frmAchaTinta) {
        if (!dmAchaTinta) dmAchaTinta = new TdmAchaTinta;
        new TfrmAchaTinta(dmAchaTinta);
    }
    return *frmAchaTinta;
}

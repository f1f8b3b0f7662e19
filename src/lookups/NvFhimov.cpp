/*
 * Builds and runs the screen that takes a product reference, branch, stock location and period,
 * then lists the product's movements and prints them. Leaving the reference field looks the
 * product up through regras_ and enables the search. The search gathers the controls into one
 * TEntradasMovimento, hands it to regras_.Pesquisa and, on success, locks the filters until the
 * search is cancelled. The grid shows dm_.qrDin_Estoque, which regras_ fills, and dm_ reports its
 * opening and closing through AoAbrirResultado, which drives the print button. The shortcut keys
 * reach the same handlers as the buttons through eventFilter.
 */
#include "lookups/NvFhimov.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVSpliter.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoesImpressora.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVFConsultas.h"
#include "lookups/NVFLookup.h"
#include "lookups/NVUBuscasEstoque.h"
#include "lookups/Nvihimov.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/Impressoras.h"
#include "platform/MapListCombo.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

TDBEdit* Campo(const char* nome, TDataSource* fonte, const char* campo) {
    TDBEdit* e = CampoConsulta(nome, fonte, campo);
    e->setProperty("Tag", 2);
    return e;
}

// The buttons start disabled and are released by events: search by a reference that was found,
// print by an open result, cancel by a successful search.
QPushButton* Botao(const char* nome, const QString& texto, const QString& dica) {
    QPushButton* b = BotaoConsulta(nome, texto, dica);
    b->setEnabled(false);
    return b;
}

} // namespace

// regras_ keeps a reference to dm_, so dm_ must stay declared before it in the class: members are
// built in declaration order, not in the order written here.
TFrmhismov::TFrmhismov(TCustomConnection* Geral, QWidget* parent)
    : TFormulario<QWidget>(parent), dm_(Geral), regras_(dm_) {
    setObjectName(QStringLiteral("Frmhismov"));
    setWindowTitle(QStringLiteral("Movimentação de Produtos"));
    resize(1000, 560);
    for (TDataSet* d : dm_.DataSets())
        RegistraDataSets(this, {d});

    const TPainelConsulta painel = MontaPainelConsulta(this, "nvSplitter", true);
    nvSplitter = painel.Divisor;
    painel.Painel->setMinimumWidth(270);
    QVBoxLayout* le = painel.Condicoes;

    // The controls are created without a parent; the layouts they are added to give them one, and
    // the parent then deletes them.
    gbProduto = new QGroupBox(QStringLiteral("Dados do Produto"));
    gbProduto->setObjectName(QStringLiteral("gbProduto"));
    auto* lp = new QFormLayout(gbProduto);
    Edfilial = new TMapListCombo;
    Edfilial->setObjectName(QStringLiteral("Edfilial"));
    lp->addRow(QStringLiteral("Filial:"), Edfilial);
    Edrefpro = new QLineEdit;
    Edrefpro->setObjectName(QStringLiteral("Edrefpro"));
    Edrefpro->setMaxLength(15);
    btRefpro = new QToolButton;
    btRefpro->setObjectName(QStringLiteral("btRefpro"));
    btRefpro->setText(QStringLiteral("..."));
    auto* linha = new QHBoxLayout;
    linha->addWidget(Edrefpro);
    linha->addWidget(btRefpro);
    lp->addRow(QStringLiteral("Referência:"), linha);
    cbEstoque = new TMapListCombo;
    cbEstoque->setObjectName(QStringLiteral("cbEstoque"));
    lp->addRow(QStringLiteral("Estoque"), cbEstoque);
    edDESMAT = Campo("edDESMAT", &dm_.DsLocaliza, "DESMAT");
    edESPMAT = Campo("edESPMAT", &dm_.DsLocaliza, "ESPMAT");
    lp->addRow(QStringLiteral("Descrição:"), edDESMAT);
    lp->addRow(QStringLiteral("Especificação:"), edESPMAT);
    // This caption and lbNOMSUB start without text because it comes from the product record;
    // EdrefproExit fills them in.
    lbNOMDIV = new QLabel;
    lbNOMDIV->setObjectName(QStringLiteral("lbNOMDIV"));
    edITEDIV = Campo("edITEDIV", &dm_.DsLocaliza, "ITEDIV");
    lp->addRow(lbNOMDIV, edITEDIV);
    lbNOMSUB = new QLabel;
    lbNOMSUB->setObjectName(QStringLiteral("lbNOMSUB"));
    edITESUB = Campo("edITESUB", &dm_.DsLocaliza, "ITESUB");
    lp->addRow(lbNOMSUB, edITESUB);
    edUNIMED = Campo("edUNIMED", &dm_.DsLocaliza, "UNIMED");
    lp->addRow(QStringLiteral("Unidade:"), edUNIMED);
    le->addWidget(gbProduto);

    gbPeriodo = new QGroupBox(QStringLiteral("Período"));
    gbPeriodo->setObjectName(QStringLiteral("gbPeriodo"));
    auto* lpe = new QFormLayout(gbPeriodo);
    Edperiodo1 = new TDataFiltro;
    Edperiodo1->setObjectName(QStringLiteral("Edperiodo1"));
    Edperiodo2 = new TDataFiltro;
    Edperiodo2->setObjectName(QStringLiteral("Edperiodo2"));
    lpe->addRow(QStringLiteral("De:"), Edperiodo1);
    lpe->addRow(QStringLiteral("Até:"), Edperiodo2);
    le->addWidget(gbPeriodo);

    gbOrdenacao = new QGroupBox(QStringLiteral("Ordenação"));
    gbOrdenacao->setObjectName(QStringLiteral("gbOrdenacao"));
    auto* lo = new QVBoxLayout(gbOrdenacao);
    cbOrdenacao = new QComboBox;
    cbOrdenacao->setObjectName(QStringLiteral("cbOrdenacao"));
    // The order of the items must match the values of TOrdemMovimento (0, 1, 2), because Entradas
    // casts the index straight to the enum.
    cbOrdenacao->addItems(
        {QStringLiteral("Data"), QStringLiteral("Natureza e Data"), QStringLiteral("Quantidade e Data")});
    lo->addWidget(cbOrdenacao);
    le->addWidget(gbOrdenacao);
    le->addStretch();

    btPesquisar = Botao(
        "btPesquisar", QStringLiteral("&Pesquisar"),
        QStringLiteral("Pesquisar saldos de estoque  conforme os dados informados. Via teclado use F4"));
    Btimprimir = Botao("Btimprimir", QStringLiteral("&Imprimir"),
                       QStringLiteral("Imprimir pesquisa. Via teclado use F8."));
    btCancelar = Botao("btCancelar", QStringLiteral("&Cancelar"),
                       QStringLiteral("Cancelar pesquisa. Via teclado use ESC"));
    auto* botoes = new QHBoxLayout;
    for (QPushButton* b : {btPesquisar, Btimprimir, btCancelar})
        botoes->addWidget(b);
    le->addLayout(botoes);

    GrdEstoque = new TwwDBGrid;
    GrdEstoque->setObjectName(QStringLiteral("GrdEstoque"));
    GrdEstoque->SetDataSource(&dm_.DsEstoque);
    GrdEstoque->SetReadOnly(true);
    GrdEstoque->SetTitleLines(2);
    GrdEstoque->Selected.Assign(THistoricoMovimento::Layout());
    GrdEstoque->ApplySelected();
    // Greys the rows whose SITMOV is "C", the same rows that CalculaSaldos leaves out of the
    // running balance. The value is read by row number, since the row being painted need not be
    // the current record, and the field is tested because a query without it has nothing to
    // compare.
    GrdEstoque->OnCalcCellColors = [this](TwwDBGrid*, TField*, int linha, QColor&, QColor& fundo, QFont&) {
        TField* s = dm_.qrDin_Estoque.FindField(QStringLiteral("SITMOV"));
        if (s && dm_.qrDin_Estoque.ValueAt(linha, s).toString() == QLatin1String("C"))
            fundo = CorDesabilitado;
    };
    nvSplitter->addWidget(GrdEstoque);
    nvSplitter->setStretchFactor(1, 1);

    // Column settings are applied again on opening, when the fields of the new result exist.
    // btPesquisarClick repeats this later because Pesquisa changes the visibility of some fields
    // after the query is open.
    dm_.AoAbrirResultado = [this](bool aberto) {
        Btimprimir->setEnabled(aberto);
        if (aberto) {
            GrdEstoque->ApplySelected();
            GrdEstoque->UpdateHidden();
        }
    };
    connect(btPesquisar, &QPushButton::clicked, this, [this] { btPesquisarClick(); });
    connect(Btimprimir, &QPushButton::clicked, this, [this] { BtimprimirClick(); });
    connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });
    // The field is emptied first so that a lookup left without a choice ends in the "not found"
    // branch of SelecionaReferencia instead of searching for the old text again.
    connect(btRefpro, &QToolButton::clicked, this, [this] {
        Edrefpro->clear();
        SelecionaReferencia(QString());
    });
    // any change of a filter closes an open result
    connect(Edfilial, &QComboBox::currentIndexChanged, this, [this] { FechaResultado(); });
    connect(cbEstoque, &QComboBox::currentIndexChanged, this, [this] { FechaResultado(); });
    connect(Edrefpro, &QLineEdit::textEdited, this, [this] { FechaResultado(); });
    connect(Edperiodo1, &QDateEdit::dateChanged, this, [this] { FechaResultado(); });
    connect(Edperiodo2, &QDateEdit::dateChanged, this, [this] { FechaResultado(); });
    // Comes last, when the controls that eventFilter compares against have all been created.
    FiltraEventos(this);
}

// Members are destroyed before the QWidget base deletes the child widgets, so the data-bound
// controls outlive dm_. Both links are cut here while the two sides still exist: the callback,
// which touches Btimprimir and the grid, and the controls' ties to the data.
TFrmhismov::~TFrmhismov() {
    dm_.AoAbrirResultado = nullptr;
    DesligaControles(this);
}

void TFrmhismov::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Setup runs on the first show only, so hiding and showing the window again keeps the filters
    // and the result. The flag is set before FormShow so that a show event arriving during the
    // setup does not start it twice.
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TFrmhismov::FormShow() {
    Protegido(this, [this] {
        // Loading the combos and dates would otherwise emit change signals and run FechaResultado
        // for changes the user did not make.
        const QSignalBlocker b1(Edfilial), b2(cbEstoque), b3(Edperiodo1), b4(Edperiodo2);
        CarregaComboDominio(*Edfilial, 31);
        CarregaComboDominio(*cbEstoque, 68);
        // With a single stock location there is nothing to choose, so it is preselected.
        if (cbEstoque->count() == 1) cbEstoque->setCurrentIndex(0);
        // The period starts from the session's dates, which closeEvent writes back; without a
        // session the date fields are left as they are.
        if (Sessao) {
            Edperiodo1->DefineData(Sessao->DataInicialPadrao);
            Edperiodo2->DefineData(Sessao->DataFinalPadrao);
        }
        cbOrdenacao->setCurrentIndex(0);
        BloqueiaFiltros(false);
        Edfilial->setFocus();
    });
}

// Copies the controls as they stand, unchecked; Pesquisa does the validation and reports which
// field failed.
TEntradasMovimento TFrmhismov::Entradas() const {
    TEntradasMovimento e;
    e.Filial = Edfilial->Value();
    e.Referencia = Edrefpro->text();
    e.Estoque = cbEstoque->Value();
    e.Inicio = Edperiodo1->Data();
    e.Fim = Edperiodo2->Data();
    // A combo without a selection has index -1, which max turns into 0, the order by date.
    e.Ordem = TOrdemMovimento(std::max(0, cbOrdenacao->currentIndex()));
    return e;
}

void TFrmhismov::LimpaRotulos() {
    lbNOMDIV->clear();
    lbNOMSUB->clear();
}

// Closes only the movements. LocalizaGrade stays open, so changing a date or the branch does not
// force the product to be looked up again.
void TFrmhismov::FechaResultado() {
    if (dm_.qrDin_Estoque.Active()) dm_.qrDin_Estoque.Close();
}

// Runs when the reference field is left, after a choice in the lookup, and on F4 typed in the
// field. An empty field changes nothing, so the user can move on and come back; an unknown
// reference brings the focus back and clears the two captions; a known one enables the search and
// moves on to the start date.
void TFrmhismov::EdrefproExit() {
    Protegido(this, [this] {
        switch (regras_.SaiReferencia(Edrefpro->text())) {
        case THistoricoMovimento::TReferencia::Vazia:
            return;
        case THistoricoMovimento::TReferencia::NaoExiste:
            if (Edrefpro->isEnabled()) Edrefpro->setFocus();
            LimpaRotulos();
            return;
        case THistoricoMovimento::TReferencia::Encontrada:
            btPesquisar->setEnabled(true);
            if (Edperiodo1->isEnabled()) Edperiodo1->setFocus();
            // The division and subdivision names vary by product, so the captions are taken from
            // the record. Padding is cut before the colon is added: a NOMDIV of "Cor   " shows as
            // "Cor:".
            lbNOMDIV->setText(dm_.LocalizaGrade.FieldByName(QStringLiteral("NOMDIV"))->AsString().trimmed() +
                              QLatin1Char(':'));
            lbNOMSUB->setText(dm_.LocalizaGrade.FieldByName(QStringLiteral("NOMSUB"))->AsString().trimmed() +
                              QLatin1Char(':'));
            return;
        }
    });
}

// Opens the lookup with RefPro as the starting reference and puts the chosen one in the field. If
// nothing is chosen, the text already there decides: empty gives the message and closes the
// product record, otherwise that text is looked up by EdrefproExit as if it had been typed.
void TFrmhismov::SelecionaReferencia(const QString& RefPro) {
    Protegido(this, [this, RefPro] {
        QString referencia = RefPro;
        if (LocalizaGradeEstoque(referencia, false, dm_.Conexao())) Edrefpro->setText(referencia);
        if (Edrefpro->text().isEmpty()) {
            MensagemSimples(QStringLiteral("Nenhum registro encontrado!..."));
            dm_.LocalizaGrade.Close();
            LimpaRotulos();
            return;
        }
        EdrefproExit();
    });
}

// Locks or releases everything that defines the search, so the filters on screen keep matching the
// result shown. When released, the fields take the mandatory colour except cbOrdenacao, which has
// a default choice.
void TFrmhismov::BloqueiaFiltros(bool Bloqueia) {
    for (QWidget* w : std::initializer_list<QWidget*>{Edfilial, Edrefpro, btRefpro, cbEstoque, Edperiodo1,
                                                      Edperiodo2, cbOrdenacao}) {
        w->setEnabled(!Bloqueia);
        PintaControle(w, Bloqueia ? CorDesabilitado : (w == cbOrdenacao ? CorJanela : CorObrigatorio));
    }
    for (TDBEdit* e : {edDESMAT, edESPMAT, edITEDIV, edITESUB, edUNIMED}) {
        e->setEnabled(!Bloqueia);
        // The product's descriptive fields keep the disabled colour in both states, since they
        // only display the record and are not filled in by the user.
        PintaControle(e, CorDesabilitado);
    }
}

void TFrmhismov::btPesquisarClick() {
    Protegido(this, [this] {
        TCampoMovimento campo = TCampoMovimento::Nenhum;
        // On failure the message has already been shown and campo tells where to put the focus. It
        // stays Nenhum when the user declines the long search, and then the focus is not moved.
        if (!regras_.Pesquisa(Entradas(), &campo)) {
            QWidget* alvo = nullptr;
            switch (campo) {
            case TCampoMovimento::Filial:
                alvo = Edfilial;
                break;
            case TCampoMovimento::Referencia:
                alvo = Edrefpro;
                break;
            case TCampoMovimento::Estoque:
                alvo = cbEstoque;
                break;
            case TCampoMovimento::Inicio:
                alvo = Edperiodo1;
                break;
            case TCampoMovimento::Fim:
                alvo = Edperiodo2;
                break;
            default:
                break;
            }
            if (alvo && alvo->isEnabled()) alvo->setFocus();
            return;
        }
        // Needed although opening the result already did it: Pesquisa hides SALANT and the
        // internal fields after the query opens, and the grid must pick that up.
        GrdEstoque->ApplySelected();
        GrdEstoque->UpdateHidden();
        btCancelar->setEnabled(true);
        btPesquisar->setEnabled(false);
        // The focus goes to the grid before the filters are locked, because disabling the focused
        // control would make Qt pass the focus to another one.
        GrdEstoque->setFocus();
        BloqueiaFiltros(true);
    });
}

void TFrmhismov::BtimprimirClick() {
    Protegido(this, [this] {
        // Stops before any dialog is opened when Windows has no default printer.
        if (!TFuncoesImpressora::ExisteImpressoraPadrao()) {
            Mensagem(
                QStringLiteral("Não é possível utilizar esta opção de impressão sem uma impressora padrão "
                               "configurada no Windows."),
                QStringLiteral("Aviso"), 1);
            return;
        }
        const TEscolhaImpressora impressora =
            EscolheImpressora(this, QStringLiteral("Imprime"), false,
                              [](QDialog& d) { return Dialogs().ShowModal(&d) == mrOk; });
        if (!impressora.Aceita) return;
        TReportForm* relatorio = nullptr;
        // The window receives a function that creates the report. The report is built on regras_,
        // so it prints from the same rules object, and thus the same open result, that feeds the
        // grid.
        TFRMRELATORIOS janela(
            this, [this] { return std::unique_ptr<TReportForm>(new TrelHisMov(regras_)); }, relatorio,
            QStringLiteral("QuickRep1"), QString(), QString(), QString(), QString(), QString(), QString(),
            QString(), QString(), false, true, QString());
        // The printer must be set before the window is shown modally, since ShowModal does not
        // return until it is closed.
        janela.Report()->PrinterName = impressora.Impressora;
        Dialogs().ShowModal(&janela);
    });
}

// Goes back to the state before the search: data closed, captions cleared, filters released. The
// typed filters remain, and the search stays enabled because Pesquisa looks the reference up again
// when LocalizaGrade is closed.
void TFrmhismov::btCancelarClick() {
    regras_.Cancela();
    LimpaRotulos();
    btCancelar->setEnabled(false);
    btPesquisar->setEnabled(true);
    BloqueiaFiltros(false);
}

// Handles keys for the controls of the window. Returning true consumes the key, so F4 and F8 go no
// further even when their button is disabled.
bool TFrmhismov::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_F4:
            if (btPesquisar->isEnabled()) {
                // F4 does not take the focus out of the field, so a reference still being typed is
                // looked up here before the search uses the open product record.
                if (o == Edrefpro) EdrefproExit();
                btPesquisarClick();
            }
            return true;
        case Qt::Key_F8:
            if (Btimprimir->isEnabled()) BtimprimirClick();
            return true;
        case Qt::Key_Escape:
            // After a search the first Esc cancels it, which disables btCancelar, and the next one
            // closes the window.
            if (btCancelar->isEnabled())
                btCancelarClick();
            else
                close();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            auto* ativo = qobject_cast<QWidget*>(o);
            // Enter moves to the next control like Tab, except in the grid or a direct child of
            // it, which receives the key itself.
            if (ativo == GrdEstoque || (ativo && ativo->parentWidget() == GrdEstoque)) return false;
            focusNextChild();
            return true;
        }
        default:
            break;
        }
    }
    // Once the filters are locked, losing the focus must not look the reference up again, hence
    // the test for enabled.
    if (o == Edrefpro && SaidaDoCampo(e) && Edrefpro->isEnabled()) EdrefproExit();
    return QWidget::eventFilter(o, e);
}

void TFrmhismov::closeEvent(QCloseEvent* e) {
    if (Sessao) {
        // Only a valid date replaces the session's, so a blank field does not erase the period
        // kept there.
        if (Edperiodo1->Data().isValid()) Sessao->DataInicialPadrao = Edperiodo1->Data();
        if (Edperiodo2->Data().isValid()) Sessao->DataFinalPadrao = Edperiodo2->Data();
    }
    dm_.qrDin_Estoque.Close();
    dm_.TRMOV.Close();
    QWidget::closeEvent(e);
}

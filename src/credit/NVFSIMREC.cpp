/*
 * Builds and drives a two-sided window where a customer is chosen on the left and his open
 * instalments are marked and totalled on the right. The module behind dm_ holds the partner and
 * instalment datasets and the marks, while the form passes it the search values and shows what it
 * returns. A search goes from partner look-up to AbreParcelas, then HabilitaPesquisa swaps the
 * enabled side, and CalculaTotais fills the totals. Marks and date changes end in CalculaTotais
 * too. Key presses reach the same handlers as the buttons through eventFilter and FormKeyDown.
 */
#include "credit/NVFSIMREC.h"

#include "credit/NVFVISFI.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVSpliter.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVFConsultas.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLookup.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Hands back the pointer it was given, with its own type, so a widget can be created, named and
// stored in one expression.
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

QToolButton* BotaoMarca(const char* nome, const QString& texto, const QString& dica) {
    auto* b = Nomeado(new QToolButton, nome);
    b->setText(texto);
    b->setToolTip(dica);
    b->setMinimumWidth(32);
    return b;
}

// The zeros in the mask are fixed digits: a total of nothing still shows as a zero amount with two
// decimals instead of a blank.
const QString kValor = QStringLiteral("###,###,###,##0.00");

} // namespace

// The data module is the one passed in, else the process-wide dmSimulaRec, else one created here.
// proprio_ is filled only in the last case and owns that module; dm_ never owns. The header must
// keep proprio_ declared before dm_, because members are initialised in declaration order and dm_
// reads proprio_.get().
TFrmSimulaRec::TFrmSimulaRec(TdmSimulaRec* Dm, QWidget* parent)
    : TFormulario<QWidget>(parent),
      proprio_(Dm || dmSimulaRec ? nullptr
                                 : std::make_unique<TdmSimulaRec>(frmMenu ? &frmMenu->DBGeral : nullptr)),
      dm_(Dm            ? Dm
          : dmSimulaRec ? dmSimulaRec
                        : proprio_.get()) {
    setObjectName(QStringLiteral("FrmSimulaRec"));
    setWindowTitle(QStringLiteral("Simulação de Recebimento em Datas Futuras"));
    resize(1100, 560);
    TdmSimulaRec& dm = *dm_;
    // Only a module created by this form has its datasets registered here; one passed in or shared
    // is left as it is.
    if (proprio_) RegistraDataSets(this, {&dm.qr_Parceiro, &dm.qr_Parcelas});
    // Both strings go by reference: they carry the starting values in and the chosen partner out.
    // The function is read at each search, so it can be replaced after construction.
    LocalizaParceiro = [](QString& Filial, QString& Codigo) {
        return AchaPar().LocalizaParceiro(Filial, Codigo, false);
    };

    // ---- left: the customer ----
    const TPainelConsulta painel = MontaPainelConsulta(this, "nvSplitter1", true);
    // Stops the layout from imposing its own minimum size on the window, so the user can shrink it
    // below what the contents ask for.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    auto* parceiro = Nomeado(new QGroupBox(QStringLiteral("Parceiro")), "gb_Parceiro");
    auto* lp = new QGridLayout(parceiro);
    cb_Filial = Nomeado(new TMapListCombo, "cb_Filial");
    cb_Filial->CharCase = TEditCharCase::ecUpperCase;
    cb_Parceiro = Nomeado(new QLineEdit, "cb_Parceiro");
    cb_Parceiro->setMaxLength(6);
    // Room for seven digits although six is the most that can be typed, plus 12 pixels for the
    // frame and margins.
    cb_Parceiro->setFixedWidth(cb_Parceiro->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    bt_Parceiro = Nomeado(new QToolButton, "bt_Parceiro");
    bt_Parceiro->setText(QStringLiteral("..."));
    bt_Parceiro->setToolTip(QStringLiteral("Pesquisa o parceiro."));
    auto* codigo = new QHBoxLayout;
    codigo->setSpacing(2);
    codigo->addWidget(cb_Parceiro);
    codigo->addWidget(bt_Parceiro);
    codigo->addStretch();
    ed_Parceiro = Nomeado(new QLineEdit, "ed_Parceiro");
    ed_Parceiro->setReadOnly(true);
    ed_Parceiro->setFocusPolicy(Qt::NoFocus);
    ed_Parceiro->setMinimumWidth(380); // also room for the branch combo with its name
    lp->addWidget(new QLabel(QStringLiteral("Filial:")), 0, 0);
    auto* filial = new QHBoxLayout;
    filial->addWidget(cb_Filial);
    filial->addStretch();
    lp->addLayout(filial, 0, 1);
    lp->addWidget(new QLabel(QStringLiteral("Código:")), 1, 0);
    lp->addLayout(codigo, 1, 1);
    lp->addWidget(ed_Parceiro, 2, 0, 1, 2);
    painel.Condicoes->addWidget(parceiro);
    auto* botoes = new QHBoxLayout;
    bt_Pesquisar =
        BotaoConsulta("bt_Pesquisar", QStringLiteral("&Pesquisar"),
                      QStringLiteral("Localiza parcelas em aberto conforme dados informados. Via teclado use "
                                     "F4."));
    bt_Cancelar = BotaoConsulta("bt_Cancelar", QStringLiteral("&Cancelar"),
                                QStringLiteral("Cancela a pesquisa atual. Via teclado use Esc."));
    botoes->addWidget(bt_Pesquisar);
    botoes->addWidget(bt_Cancelar);
    painel.Condicoes->addLayout(botoes);
    painel.Condicoes->addStretch();

    // ---- right: the instalments, the marking buttons, the date and the totals ----
    pn_Direita = Nomeado(new QWidget, "pn_Direita");
    auto* ld = new QVBoxLayout(pn_Direita);
    auto* meio = new QHBoxLayout;
    gd_Parcelas = Nomeado(new TwwDBGrid, "gd_Parcelas");
    gd_Parcelas->SetDataSource(&dm.ds_Parcelas);
    gd_Parcelas->SetReadOnly(true);
    gd_Parcelas->SetOptions(gd_Parcelas->Options() | dgAlwaysShowSelection);
    // Each entry holds field, width, title and a flag, separated by tabs. CONSIDERAR has to stay
    // first: the click handler recognises the tick column by its index 0.
    gd_Parcelas->Selected.Assign(QStringList{
        QStringLiteral("CONSIDERAR\t9\tConsiderar\tT"), QStringLiteral("VENCIMENTO\t10\tVencimento\tT"),
        QStringLiteral("VALOR\t11\tValor\tT"), QStringLiteral("VALATU\t12\tValor Corrigido\tT"),
        QStringLiteral("FILIAL\t4\tFilial\tT"), QStringLiteral("VENDA\t16\tVenda\tT"),
        QStringLiteral("PARCELA\t7\tParcela\tT"), QStringLiteral("DATAVENDA\t16\tData da Venda\tT"),
        QStringLiteral("PLANO\t14\tPlano\tT"), QStringLiteral("OPEREC\t30\tOperação Parcela\tT")});
    gd_Parcelas->ApplySelected();
    meio->addWidget(gd_Parcelas, 1);
    auto* barra = new QVBoxLayout;
    bt_InvRec = BotaoMarca("bt_InvRec", QStringLiteral("±"), QStringLiteral("Inverter seleção"));
    bt_MarcarTodos =
        BotaoMarca("bt_MarcarTodos", QStringLiteral("✓"), QStringLiteral("Marcar todas as parcelas"));
    bt_DesmarcarTodos =
        BotaoMarca("bt_DesmarcarTodos", QStringLiteral("✗"), QStringLiteral("Desmarcar todas as parcelas"));
    btnFinanceiro = Nomeado(new QPushButton(QStringLiteral("Financeiro")), "btnFinanceiro");
    btnFinanceiro->setToolTip(QStringLiteral("Visualiza Lançamentos Financeiros"));
    for (QWidget* b :
         std::initializer_list<QWidget*>{bt_InvRec, bt_MarcarTodos, bt_DesmarcarTodos, btnFinanceiro})
        barra->addWidget(b);
    barra->addStretch();
    meio->addLayout(barra);
    ld->addLayout(meio, 1);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Data de pretensão do\npagamento:")));
    ed_Data = Nomeado(new TDataFiltro, "ed_Data");
    rodape->addWidget(ed_Data);
    auto* totais = Nomeado(new QGroupBox(QStringLiteral("Totais")), "gb_Totais");
    auto* lt = new QVBoxLayout(totais);
    lv_Totais = Nomeado(new QTreeWidget, "lv_Totais");
    lv_Totais->setRootIsDecorated(false);
    lv_Totais->setColumnCount(2);
    lv_Totais->setHeaderLabels(
        {QStringLiteral("Para as parcelas selecionadas"), QStringLiteral("Para a data informada")});
    lv_Totais->header()->setSectionResizeMode(QHeaderView::Stretch);
    // High enough for the header and a single line of text, since the list holds just the one row
    // of totals.
    lv_Totais->setFixedHeight(lv_Totais->header()->sizeHint().height() + lv_Totais->fontMetrics().height() +
                              12);
    lv_Totais->setFocusPolicy(Qt::NoFocus);
    // Giving the tree as parent inserts the row at once. HabilitaPesquisa and CalculaTotais fetch
    // it with topLevelItem(0) and do not test for null, so it must exist before either runs and
    // must not be removed.
    auto* linha = new QTreeWidgetItem(lv_Totais, {QStringLiteral("0,00"), QStringLiteral("0,00")});
    linha->setTextAlignment(0, Qt::AlignRight);
    linha->setTextAlignment(1, Qt::AlignRight);
    lt->addWidget(lv_Totais);
    rodape->addWidget(totais, 1);
    ld->addLayout(rodape);
    painel.Divisor->addWidget(pn_Direita);
    painel.Divisor->setStretchFactor(1, 1);

    // ---- events ----
    connect(bt_Pesquisar, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { bt_PesquisarClick(); }); });
    connect(bt_Cancelar, &QPushButton::clicked, this, [this] { bt_CancelarClick(); });
    connect(bt_Parceiro, &QToolButton::clicked, this,
            [this] { Protegido(this, [this] { SelecionaCliente(QString(), QString()); }); });
    connect(bt_InvRec, &QToolButton::clicked, this, [this] { Marca(TdmSimulaRec::TMarca::Inverte); });
    connect(bt_MarcarTodos, &QToolButton::clicked, this, [this] { Marca(TdmSimulaRec::TMarca::Todas); });
    connect(bt_DesmarcarTodos, &QToolButton::clicked, this, [this] { Marca(TdmSimulaRec::TMarca::Nenhuma); });
    connect(btnFinanceiro, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btnFinanceiroClick(); }); });
    // a single click on the tick column ticks or unticks the instalment
    connect(gd_Parcelas, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        // Clicks on the other columns only move the selection. Alterna receives no row from here,
        // so it depends on the module's current record being the clicked one.
        if (i.column() != 0) return;
        dm_->Alterna();
        CalculaTotais();
    });
    connect(ed_Data, &QDateEdit::dateChanged, this, [this] {
        // While ed_DataChange is reading the list again, further date signals are dropped, so the
        // reading cannot start a second time inside itself.
        if (!pesquisando_) Protegido(this, [this] { ed_DataChange(); });
    });
    FiltraEventos(this);

    Protegido(this, [this] { CarregaComboDominio(*cb_Filial, 31); });
    // the working branch comes first
    cb_Filial->SetValue(Sessao ? Sessao->FilialAtual : QString());
    cb_Filial->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cb_Filial->updateGeometry();
    {
        // Puts today's date in the field without emitting dateChanged. The braces end the
        // blocker's life right after, so later changes by the user are heard.
        const QSignalBlocker b(ed_Data);
        ed_Data->DefineData(Clock().Now().date());
    }
    painel_ = painel.Painel;
    AjustaPainel();
}

// The condition panel as wide as its contents ask (again once shown: the combos are measured
// with the window's font).
void TFrmSimulaRec::AjustaPainel() {
    // Forces pending layout work to be done now; otherwise the size hint read next could still be
    // that of the earlier contents.
    painel_->widget()->layout()->activate();
    // The scroll bar and both frame edges are added so that the bar, when it appears, does not
    // take width from the contents. With contents of 300, a bar of 16 and a frame of 1, the panel
    // gets 300 + 16 + 2 = 318 pixels.
    painel_->setFixedWidth(painel_->widget()->sizeHint().width() +
                           painel_->verticalScrollBar()->sizeHint().width() + 2 * painel_->frameWidth());
}

// The controls are detached first because of the order of destruction: proprio_ goes with the
// members, but the child widgets are deleted later, by the QWidget base. Without this call they
// would still be bound to data sources of a module already gone.
TFrmSimulaRec::~TFrmSimulaRec() {
    DesligaControles(this);
}

void TFrmSimulaRec::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // Show events also come when a minimised window is restored. Only the first one sets the
    // starting state; a later one must not throw the user out of a list he is working on.
    if (mostrado_) return;
    mostrado_ = true;
    HabilitaPesquisa(true);
    AjustaPainel();
    cb_Parceiro->setFocus(); // the branch comes filled with the working one
}

// Switches between the two states of the form: true opens the search conditions and locks the
// instalments, false does the reverse. Exactly one of bt_Pesquisar and bt_Cancelar is enabled
// afterwards, and the keyboard handling reads the state from them.
void TFrmSimulaRec::HabilitaPesquisa(bool Pesquisa) {
    for (QWidget* w : std::initializer_list<QWidget*>{cb_Filial, cb_Parceiro}) {
        w->setEnabled(Pesquisa);
        PintaControle(w, Pesquisa ? CorObrigatorio : CorDesabilitado);
    }
    bt_Parceiro->setEnabled(Pesquisa);
    bt_Pesquisar->setEnabled(Pesquisa);
    bt_Cancelar->setEnabled(!Pesquisa);
    pn_Direita->setEnabled(!Pesquisa);
    // The date can be changed only while a list is open. The first search therefore uses today's
    // date, and a search after a cancel uses the date left in the field.
    ed_Data->setEnabled(!Pesquisa);
    PintaControle(ed_Data, Pesquisa ? CorDesabilitado : CorJanela);
    QTreeWidgetItem* linha = lv_Totais->topLevelItem(0);
    // The totals return to zero in both states, so a caller with a list open has to call
    // CalculaTotais after this method, not before.
    linha->setText(0, QStringLiteral("0,00"));
    linha->setText(1, QStringLiteral("0,00"));
}

// Takes the partner from the search and fills the fields from it. The button passes two empty
// strings, while Enter and leaving the code field pass what was typed.
void TFrmSimulaRec::SelecionaCliente(const QString& Filial, const QString& Codigo) {
    QString filial = Filial, codigo = Codigo;
    // Works on copies, so a search that returns false leaves the fields and the partner already
    // chosen untouched.
    if (!LocalizaParceiro || !LocalizaParceiro(filial, codigo)) return;
    cb_Filial->SetValue(filial);
    cb_Parceiro->setText(codigo);
    dm_->AbreParceiro(filial, codigo);
    // A partner that is not found leaves the name empty, which bt_PesquisarClick takes as no
    // customer selected.
    ed_Parceiro->setText(dm_->qr_Parceiro.IsEmpty()
                             ? QString()
                             : dm_->qr_Parceiro.FieldByName(QStringLiteral("NOMCLI"))->AsString());
}

void TFrmSimulaRec::bt_PesquisarClick() {
    if (!bt_Pesquisar->isEnabled()) return;
    // The name, not the code, is tested: it is filled only by SelecionaCliente, so a code typed
    // but never looked up does not pass when no partner was chosen before.
    if (ed_Parceiro->text().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Selecione o cliente a pesquisar!"), QStringLiteral("Erro"), 0);
        return;
    }
    const QString filial = cb_Filial->Value().trimmed();
    // The code is padded with blanks on the left to six characters, so a typed "42" is searched as
    // four blanks and "42".
    const QString codigo = PreencheEsquerda(cb_Parceiro->text(), QLatin1Char(' '), 6);
    // With no open instalment the form stays in the search state, ready for another customer.
    if (!dm_->AbreParcelas(filial, codigo, ed_Data->Data())) {
        Mensagem(QStringLiteral("Nenhuma parcela em aberto foi encontrada!"), QStringLiteral("Aviso"), 1);
        return;
    }
    HabilitaPesquisa(false);
    CalculaTotais();
    gd_Parcelas->setFocus();
}

// Closes the list but keeps the branch, code and name in their fields, so the same customer can be
// searched again at once.
void TFrmSimulaRec::bt_CancelarClick() {
    dm_->qr_Parcelas.Close();
    HabilitaPesquisa(true);
    cb_Parceiro->setFocus();
}

void TFrmSimulaRec::CalculaTotais() {
    double valor = 0, corrigido = 0;
    dm_->Totais(valor, corrigido);
    QTreeWidgetItem* linha = lv_Totais->topLevelItem(0);
    linha->setText(0, FormatFloat(kValor, valor));
    linha->setText(1, FormatFloat(kValor, corrigido));
}

void TFrmSimulaRec::Marca(TdmSimulaRec::TMarca Como) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    dm_->Marca(Como);
    QApplication::restoreOverrideCursor();
    CalculaTotais();
}

// A new date values the instalments again: the list is read anew (marks back to the overdue
// ones) and the totals follow.
void TFrmSimulaRec::ed_DataChange() {
    // Without an open list there is nothing to value again; the new date simply waits for the next
    // search.
    if (!dm_->qr_Parcelas.Active() || !ed_Data->Data().isValid()) return;
    pesquisando_ = true;
    // Reading the list again loses the current row, so its number is kept and restored: a user on
    // row 5 is put back on row 5. The Active test below covers a reading that leaves the dataset
    // closed.
    const int linha = dm_->qr_Parcelas.RecNo();
    dm_->AbreParcelas(cb_Filial->Value().trimmed(),
                      PreencheEsquerda(cb_Parceiro->text(), QLatin1Char(' '), 6), ed_Data->Data());
    if (dm_->qr_Parcelas.Active()) dm_->qr_Parcelas.SetRecNo(linha);
    CalculaTotais();
    pesquisando_ = false;
    gd_Parcelas->viewport()->update();
}

// Identifies the instalment by fields of the current row, including its own CODFIL rather than the
// branch in the combo.
void TFrmSimulaRec::btnFinanceiroClick() {
    TQuery& q = dm_->qr_Parcelas;
    if (!q.Active() || q.IsEmpty()) return;
    VisualisaLctosFinanceiros().MostraLancamentos(QStringLiteral("REC"),
                                                  q.FieldByName(QStringLiteral("CODFIL"))->AsString(),
                                                  q.FieldByName(QStringLiteral("SEQUEN"))->AsString(),
                                                  q.FieldByName(QStringLiteral("NUMPAR"))->AsString(),
                                                  q.FieldByName(QStringLiteral("SUBPAR"))->AsString());
}

// Returns true when the key has been dealt with; eventFilter then stops it from reaching the
// control.
bool TFrmSimulaRec::FormKeyDown(QObject* Alvo, QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F4:
        if (bt_Pesquisar->isEnabled()) Protegido(this, [this] { bt_PesquisarClick(); });
        // F4 is consumed even when searching is disabled, as otherwise a focused combo box would
        // open its list with it.
        return true;
    case Qt::Key_Escape:
        // Esc works in two steps: with a list open it cancels the search, and only from the search
        // state does it close the window.
        if (bt_Cancelar->isEnabled())
            bt_CancelarClick();
        else
            close();
        return true;
    case Qt::Key_Space:
        // Space ticks only when the grid itself receives the key; in other controls it keeps its
        // normal meaning.
        if (Alvo == gd_Parcelas && gd_Parcelas->currentIndex().isValid()) {
            dm_->Alterna();
            CalculaTotais();
            return true;
        }
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        auto* ativo = qobject_cast<QWidget*>(Alvo);
        // The grid, or a widget directly inside it such as its viewport, handles Enter itself.
        if (ativo && (qobject_cast<TwwDBGrid*>(ativo) || qobject_cast<TwwDBGrid*>(ativo->parentWidget())))
            return false;
        if (ativo == cb_Parceiro) {
            // A look-up dialog can take the focus from the code field. The flag keeps eventFilter
            // from treating that as leaving the field and starting a second search during this
            // one.
            saindo_ = true;
            Protegido(this, [this] {
                SelecionaCliente(cb_Filial->Value().trimmed(),
                                 PreencheEsquerda(cb_Parceiro->text(), QLatin1Char(' '), 6));
            });
            saindo_ = false;
        }
        // Elsewhere Enter acts like Tab and moves to the next control.
        focusNextChild();
        return true;
    }
    default:
        return false;
    }
}

bool TFrmSimulaRec::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && FormKeyDown(o, static_cast<QKeyEvent*>(e))) return true;
    // Leaving the code field looks the partner up. An empty field is passed over, so the user can
    // move through it without a search, and a disabled one is ignored because
    // HabilitaPesquisa(false) can itself push the focus out. The event still goes on to the base
    // class.
    if (SaidaDoCampo(e) && !saindo_ && o == cb_Parceiro && cb_Parceiro->isEnabled() &&
        !cb_Parceiro->text().trimmed().isEmpty())
        Protegido(this, [this] {
            SelecionaCliente(cb_Filial->Value().trimmed(),
                             PreencheEsquerda(cb_Parceiro->text(), QLatin1Char(' '), 6));
        });
    return QWidget::eventFilter(o, e);
}

void TFrmSimulaRec::closeEvent(QCloseEvent* e) {
    dm_->Fecha();
    QWidget::closeEvent(e);
}

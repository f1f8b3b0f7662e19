/*
 * Lets the user pick a partner and then spend that partner's bonus on products, turn it into
 * account credit, or adjust the balance. FModo holds the operation in progress: empty while a
 * partner is chosen, then RP, RC or AJ. SelecionaParceiro loads the partner and the balances,
 * IniciaResgate opens the data sets and the page of the mode, and GravaResgate or Cancela ends the
 * operation by closing the data sets, clearing FModo and unlocking the partner. The branch and
 * code boxes are the only record of the partner, so they stay locked meanwhile.
 */
#include "credit/NVFCDBON.h"

#include "credit/NVURegrasBonus.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVFConsultas.h"
#include "lookups/NVFLCGRA.h"
#include "lookups/NVFLCPAR.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/Graphics.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"
#include "shell/NVUSessao.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Returns the same pointer with its own type, so a widget can be created, named and assigned in
// one expression.
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// Builds one balance label. The bold font is set before the width is measured, because the metrics
// of the normal font would give too little room for the longest amount.
QLabel* Saldo(const char* nome) {
    auto* l = Nomeado(new QLabel(QStringLiteral("0,00")), nome);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999.999,00")) + 8);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

const QString kAviso = QStringLiteral("Aviso");

// The product grid: only the reference and the quantity to redeem are typed.
const QStringList kColunasProduto{
    QStringLiteral("REFPRO\t20\tReferência\tF"),
    QStringLiteral("REFBAS\t15\tRef. Básica\tT"),
    QStringLiteral("DESMAT\t30\tDescrição\tT"),
    QStringLiteral("ESPMAT\t24\tEspecificação\tT"),
    QStringLiteral("QTDBON\t10\tQuantidade~bônus\tT"),
    QStringLiteral("QTDMUL\t10\tQuantidade~Múltipla\tT"),
    QStringLiteral("QTDREG\t10\tQuantidade~para Resgate\tF"),
    QStringLiteral("TOTBON\t10\tTotal bônus\tT"),
    QStringLiteral("PRECOM\t10\tPreço de~Compra\tT"),
};

// True while a row is being typed, new or existing; a posted row does not count. The bool
// parameter of HabilitaEdicao has the same name and hides this function there.
bool Editando(const TDataSet& ds) {
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

} // namespace

// Takes the module passed in, else the process-wide one, else one of its own. dm_ reads proprio_,
// so proprio_ must stay declared first in the class.
TfrmResgateBonus::TfrmResgateBonus(TdmResgateBonus* Dm, QWidget* parent)
    : TFormulario<QWidget>(parent),
      proprio_(Dm || dmResgateBonus ? nullptr : std::make_unique<TdmResgateBonus>()),
      dm_(Dm               ? Dm
          : dmResgateBonus ? dmResgateBonus
                           : proprio_.get()) {
    setObjectName(QStringLiteral("frmResgateBonus"));
    setWindowTitle(QStringLiteral("Resgate de Bônus"));
    TdmResgateBonus& dm = *dm_;
    if (proprio_)
        RegistraDataSets(this, {&dm.qrCFG, &dm.qrParceiro, &dm.qrEndereco, &dm.qrFilial, &dm.qrSaldoBonus,
                                &dm.qrBonus, &dm.qrResgateCCC, &dm.qrFinanceiro, &dm.qrUsoGeral});
    // The search is kept in a replaceable function that receives branch and code by reference and
    // fills in what was found. SelecionaParceiro treats an empty function as nothing found.
    LocalizaParceiro = [](QString& Filial, QString& Codigo) {
        return AchaPar().LocalizaParceiro(Filial, Codigo, false);
    };

    auto* raiz = new QVBoxLayout(this);

    // ---- the partner and the balances ----
    auto* parceiro = Nomeado(new QGroupBox(QStringLiteral("Parceiro")), "gbParceiro");
    auto* lp = new QGridLayout(parceiro);
    DBParFil = Nomeado(new TMapListCombo, "DBParFil");
    DBParFil->CharCase = TEditCharCase::ecUpperCase;
    DBParCod = Nomeado(new QLineEdit, "DBParCod");
    // Six is also the width to which Codigo() pads the text.
    DBParCod->setMaxLength(6);
    DBParCod->setFixedWidth(DBParCod->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
    btParCod = Nomeado(new QToolButton, "btParCod");
    btParCod->setText(QStringLiteral("..."));
    btParCod->setToolTip(QStringLiteral("Pesquisa o parceiro"));
    // Without focus of its own, the button does not take it from the code box, so a click does not
    // run DBParCodExit before the search opens.
    btParCod->setFocusPolicy(Qt::NoFocus);
    DBNOMPAR = CampoConsulta("DBNOMPAR", &dm.dsParceiro, "NOMCLI");
    dbUltNom = CampoConsulta("dbUltNom", &dm.dsParceiro, "ULTNOM");
    DBNOMPAR->setMinimumWidth(DBNOMPAR->fontMetrics().horizontalAdvance(QLatin1Char('X')) * 40);
    auto* codigo = new QHBoxLayout;
    codigo->setSpacing(2);
    codigo->addWidget(DBParCod);
    codigo->addWidget(btParCod);
    lp->addWidget(new QLabel(QStringLiteral("Filial")), 0, 0);
    lp->addWidget(new QLabel(QStringLiteral("Código")), 0, 1);
    lp->addWidget(new QLabel(QStringLiteral("Nome")), 0, 2);
    lp->addWidget(new QLabel(QStringLiteral("Apelido")), 0, 3);
    lp->addWidget(DBParFil, 1, 0);
    lp->addLayout(codigo, 1, 1);
    lp->addWidget(DBNOMPAR, 1, 2);
    lp->addWidget(dbUltNom, 1, 3);
    lp->setColumnStretch(2, 2);
    lp->setColumnStretch(3, 1);
    raiz->addWidget(parceiro);

    auto* saldos = Nomeado(new QGroupBox(QStringLiteral("Bônus")), "gbSaldos");
    auto* ls = new QHBoxLayout(saldos);
    lbMAXBON = Saldo("lbMAXBON");
    lbMAXBON->setToolTip(QStringLiteral("Quantidade máxima de bônus"));
    lbSaldoAtual = Saldo("lbSaldoAtual");
    lbSaldoFinal = Saldo("lbSaldoFinal");
    ls->addWidget(new QLabel(QStringLiteral("Limite:")));
    ls->addWidget(lbMAXBON);
    ls->addSpacing(16);
    ls->addWidget(new QLabel(QStringLiteral("Saldo atual:")));
    ls->addWidget(lbSaldoAtual);
    ls->addSpacing(16);
    ls->addWidget(new QLabel(QStringLiteral("Saldo final:")));
    ls->addWidget(lbSaldoFinal);
    ls->addStretch();
    raiz->addWidget(saldos);

    auto* operacoes = new QHBoxLayout;
    btResgateProduto = Nomeado(new QPushButton(QStringLiteral("Resgate de &produtos  ")), "btResgateProduto");
    btResgateProduto->setToolTip(QStringLiteral("Resgatar bônus em produtos"));
    btResgateCC = Nomeado(new QPushButton(QStringLiteral("Resgate &C/C  ")), "btResgateCC");
    btResgateCC->setToolTip(QStringLiteral("Transformar em crédito na C/C"));
    btAjuste = Nomeado(new QPushButton(QStringLiteral("&Ajuste  ")), "btAjuste");
    btAjuste->setToolTip(QStringLiteral("Ajuste Saldo Bônus"));
    for (QPushButton* b : {btResgateProduto, btResgateCC, btAjuste})
        operacoes->addWidget(b);
    operacoes->addStretch();
    raiz->addLayout(operacoes);

    // ---- one page per operation ----
    Notebook = Nomeado(new QStackedWidget, "Notebook");
    pgResgateProduto = Nomeado(new QWidget, "ResgateProduto");
    pnResgateProduto = Nomeado(new QWidget, "pnResgateProduto");
    (new QVBoxLayout(pgResgateProduto))->addWidget(pnResgateProduto);
    auto* lprod = new QHBoxLayout(pnResgateProduto);
    lprod->setContentsMargins(0, 0, 0, 0);
    gdResgateProduto = Nomeado(new TwwDBGrid, "gdResgateProduto");
    gdResgateProduto->SetDataSource(&dm.dsResgateProduto);
    gdResgateProduto->SetTitleLines(2);
    gdResgateProduto->SetOptions(dgEditing | dgTitles | dgIndicator | dgColumnResize | dgAlwaysShowSelection |
                                 dgShowFooter);
    gdResgateProduto->KeyOptions = dgEnterToTab | dgAllowInsert | dgAllowDelete;
    gdResgateProduto->Selected.Assign(kColunasProduto);
    gdResgateProduto->ApplySelected();
    // every column in sight at 1366x768
    gdResgateProduto->setMinimumWidth(gdResgateProduto->CharsToPixels(150) + 40);
    // The two columns that can be typed get the light information colour and the others the button
    // grey; the name is compared in upper case, so the case of the field name does not matter.
    gdResgateProduto->OnCalcCellColors = [](TwwDBGrid*, TField* f, int, QColor& cor, QColor& fundo, QFont&) {
        const QString n = f->FieldName.toUpper();
        fundo = CorQt(n == QLatin1String("REFPRO") || n == QLatin1String("QTDREG") ? clInfoBk : clBtnFace);
        cor = CorQt(clWindowText);
    };
    gdResgateProduto->OnFieldChanged = [this](TwwDBGrid*, TField* f) {
        Protegido(this, [this, f] { gdResgateProdutoFieldChanged(f); });
    };
    // The reference is looked up when its cell editor closes, not at each key, so DBREFPROExit
    // sees the finished text.
    gdResgateProduto->OnCellEditorClosed = [this](TwwDBGrid*, const QString& campo, QWidget*) {
        if (campo.compare(QLatin1String("REFPRO"), Qt::CaseInsensitive) == 0)
            Protegido(this, [this] { DBREFPROExit(); });
    };
    // A row added from within the grid takes the same path as the + button, so the row being typed
    // is settled first in both cases.
    gdResgateProduto->OnAppendRow = [this](TwwDBGrid*) { btInsProClick(); };
    lprod->addWidget(gdResgateProduto, 1);
    auto* barra = new QVBoxLayout;
    btInsPro = Nomeado(new QToolButton, "btInsPro");
    btInsPro->setText(QStringLiteral("+"));
    btInsPro->setToolTip(QStringLiteral("Inclui um novo produto"));
    btDelPro = Nomeado(new QToolButton, "btDelPro");
    btDelPro->setText(QStringLiteral("−"));
    btDelPro->setToolTip(QStringLiteral("Exclui um produto"));
    // The buttons do not take the focus, so the grid keeps it while a row is being typed.
    for (QToolButton* b : {btInsPro, btDelPro}) {
        b->setFocusPolicy(Qt::NoFocus);
        barra->addWidget(b);
    }
    barra->addStretch();
    lprod->addLayout(barra);
    // Replaceable in the same way as LocalizaParceiro: the text typed goes in through RefPro and
    // the chosen reference comes back in it.
    LocalizaGradeBonus = [](QString& RefPro) {
        return AchaGra().LocalizaGrade(RefPro, false, QString(), false, 0, false, false, QStringLiteral("T"));
    };
    // a new row starts with no bonus, quantity and price
    dm.qrResgateProduto.AfterInsert = [](TDataSet* ds) {
        for (const char* c : {"QTDBON", "QTDREG", "PRECOM", "TOTBON"})
            ds->FieldByName(QLatin1String(c))->SetAsFloat(0);
        ds->FieldByName(QStringLiteral("PROMOC"))->SetAsString(QStringLiteral("N"));
    };
    // a row deleted or a new row given up, from the buttons or the grid's own keys: the total and
    // the final balance follow the rows left
    dm.qrResgateProduto.AfterDelete = dm.qrResgateProduto.AfterCancel = [this](TDataSet*) {
        Protegido(this, [this] { AtualizaTotalBonus(); });
    };

    pgResgateCC = Nomeado(new QWidget, "ResgateCC");
    pnResgateCC = Nomeado(new QGroupBox(QStringLiteral("Crédito em conta corrente")), "pnResgateCC");
    (new QVBoxLayout(pgResgateCC))->addWidget(pnResgateCC);
    auto* lcc = new QFormLayout(pnResgateCC);
    DBQTDUTILIZADA = Nomeado(new TDBEdit, "DBQTDUTILIZADA");
    DBQTDUTILIZADA->SetDataSource(&dm.dsResgateCC);
    DBQTDUTILIZADA->SetDataField(QStringLiteral("QTDUTILIZADA"));
    DBQTDUTILIZADA->setAlignment(Qt::AlignRight);
    DBQTDUTILIZADA->setFixedWidth(
        DBQTDUTILIZADA->fontMetrics().horizontalAdvance(QStringLiteral("999.999.999,99")) + 16);
    lcc->addRow(QStringLiteral("Quantidade a utilizar:"), DBQTDUTILIZADA);
    qobject_cast<QVBoxLayout*>(pgResgateCC->layout())->addStretch();

    pgAjuste = Nomeado(new QWidget, "Ajuste");
    pnAjuste = Nomeado(new QGroupBox(QStringLiteral("Ajuste do saldo de bônus")), "pnAjuste");
    (new QVBoxLayout(pgAjuste))->addWidget(pnAjuste);
    auto* laj = new QFormLayout(pnAjuste);
    DBDATOPE = Nomeado(new TDBDateEdit, "DBDATOPE");
    DBDATOPE->SetDataSource(&dm.dsBonus);
    DBDATOPE->SetDataField(QStringLiteral("DATOPE"));
    DBDATOPE->setFixedWidth(DBDATOPE->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    DBVLRLAN = Nomeado(new TDBEdit, "DBVLRLAN");
    DBVLRLAN->SetDataSource(&dm.dsBonus);
    DBVLRLAN->SetDataField(QStringLiteral("VLRLAN"));
    DBVLRLAN->setAlignment(Qt::AlignRight);
    DBVLRLAN->setFixedWidth(DBQTDUTILIZADA->width());
    laj->addRow(QStringLiteral("Data da operação:"), DBDATOPE);
    laj->addRow(QStringLiteral("Quantidade de bônus:"), DBVLRLAN);
    qobject_cast<QVBoxLayout*>(pgAjuste->layout())->addStretch();

    Notebook->addWidget(pgResgateProduto);
    Notebook->addWidget(pgResgateCC);
    Notebook->addWidget(pgAjuste);
    raiz->addWidget(Notebook, 1);

    auto* rodape = new QHBoxLayout;
    rodape->addStretch();
    btCancelar = Nomeado(new QPushButton(QStringLiteral("&Cancelar")), "btCancelar");
    btOk = Nomeado(new QPushButton(QStringLiteral("   O&K")), "btOk");
    btCancelar->setToolTip(QStringLiteral("Cancela a operação (Esc)"));
    btOk->setToolTip(QStringLiteral("Grava a operação (F12)"));
    rodape->addWidget(btCancelar);
    rodape->addWidget(btOk);
    raiz->addLayout(rodape);

    connect(btParCod, &QToolButton::clicked, this,
            [this] { Protegido(this, [this] { DBParCodCustomDlg(); }); });
    connect(btResgateProduto, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btResgateProdutoClick(); }); });
    connect(btResgateCC, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btResgateCCClick(); }); });
    connect(btAjuste, &QPushButton::clicked, this, [this] { Protegido(this, [this] { btAjusteClick(); }); });
    connect(btOk, &QPushButton::clicked, this, [this] { Protegido(this, [this] { btOkClick(); }); });
    connect(btInsPro, &QToolButton::clicked, this, [this] { Protegido(this, [this] { btInsProClick(); }); });
    connect(btDelPro, &QToolButton::clicked, this, [this] { Protegido(this, [this] { btDelProClick(); }); });
    connect(btCancelar, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { btCancelarClick(); }); });

    // ---- the creation ----
    Protegido(this, [this] {
        // The branch list has to be filled before the session's branch is selected further down.
        CarregaComboDominio(*DBParFil, 31);
        dm_->AbreConfiguracao(Sessao ? Sessao->FilialAtual : QString());
    });
    // Cleared first, so that without a session the branch is left blank instead of showing the
    // first of the list.
    DBParFil->setCurrentIndex(-1);
    if (Sessao) DBParFil->SetValue(Sessao->FilialAtual);
    Notebook->setCurrentWidget(pgResgateProduto);
    // The screen opens in the partner stage: the branch and code boxes are free, and the page
    // controls and the three operations are locked until a partner is found.
    HabilitaEdicao(false);
    HabilitaResgates(false);
    // Each widget is linked to the one before it, so the 11 entries give 10 links. The + and −
    // buttons and the partner search button take no focus and are left out.
    QWidget* ordem[] = {DBParFil,       DBParCod, btResgateProduto, btResgateCC, btAjuste, gdResgateProduto,
                        DBQTDUTILIZADA, DBDATOPE, DBVLRLAN,         btCancelar,  btOk};
    for (size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    // Called last, with the child widgets already built; eventFilter depends on seeing their keys
    // and focus changes.
    FiltraEventos(this);
}

TfrmResgateBonus::~TfrmResgateBonus() {
    // These two handlers hold a pointer to this form and the data module may outlive it, so a
    // later delete or cancel would call a destroyed object. AfterInsert captures nothing and can
    // stay.
    dm_->qrResgateProduto.AfterDelete = dm_->qrResgateProduto.AfterCancel = nullptr;
    DesligaControles(this);
}

QString TfrmResgateBonus::Filial() const {
    return DBParFil->Value().trimmed();
}

// Codes are right-aligned in six positions: 123 becomes three blanks followed by 123. An empty box
// therefore gives blanks, which is why DBParFilExit tests the text of the box itself.
QString TfrmResgateBonus::Codigo() const {
    return PreencheEsquerda(DBParCod->text(), QLatin1Char(' '), 6);
}

// Without a session the fields keep the defaults of TAutorBonus.
TAutorBonus TfrmResgateBonus::Autor() const {
    TAutorBonus a;
    if (Sessao) {
        a.FilialAtual = Sessao->FilialAtual;
        a.FilialUsuario = Sessao->FilialUsuario;
        a.CodigoUsuario = Sessao->CodigoUsuario;
    }
    return a;
}

// Permission numbers start at 1 and the list at 0, so 375 reads position 374. No session, or a
// number beyond the list, means refused.
bool TfrmResgateBonus::Permite(int Numero) const {
    return Sessao && Numero >= 1 && Numero <= int(Sessao->Permissoes.size()) &&
           Sessao->Permissoes[Numero - 1];
}

// ---- showing and closing ----

void TfrmResgateBonus::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // The first showing alone puts the focus on the branch; showing the window again leaves the
    // focus where it was.
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

void TfrmResgateBonus::FormShow() {
    DBParFil->setFocus();
}

// Returns whether the window may close. Yes closes only if the operation was saved, No discards
// it, and any other answer keeps the window open.
bool TfrmResgateBonus::FormCloseQuery() {
    TdmResgateBonus& dm = *dm_;
    auto editando = [](const TDataSet& ds) {
        return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
    };
    // Each mode leaves its own trace: AJ a row being typed in qrBonus, RC an open qrResgateCC. RP
    // is recognised by FModo, so it counts as pending even before the first product.
    const bool pendente = editando(dm.qrBonus) || editando(dm.qrResgateCCC) || dm.qrResgateCC.Active() ||
                          FModo == QLatin1String("RP");
    if (!pendente || !btOk->isEnabled()) return true;
    const int r =
        Mensagem(QStringLiteral("Foram alterados dados do bônus. Deseja gravar as alterações antes de sair "
                                "da tela?"),
                 kAviso, 4);
    if (r == mrYes) return GravaResgate();
    if (r == mrNo) {
        // False keeps Cancela from looking the partner up again in a window that is about to
        // close.
        Cancela(false);
        return true;
    }
    return false;
}

void TfrmResgateBonus::closeEvent(QCloseEvent* e) {
    if (!FormCloseQuery()) {
        e->ignore();
        return;
    }
    // Set before the data sets are closed, so that fields losing the focus from here on do not
    // start searches or recalculations in eventFilter.
    fechando_ = true;
    Protegido(this, [this] { dm_->FechaConsultas(true); });
    QWidget::closeEvent(e);
}

// ---- keys and leaving fields ----

bool TfrmResgateBonus::FormKeyDown(QObject* Alvo, QKeyEvent* e) {
    // Returning true consumes the key. F12 is consumed even while OK is disabled, and Escape goes
    // through close(), so FormCloseQuery decides what becomes of an open operation.
    switch (e->key()) {
    case Qt::Key_F12:
        if (btOk->isEnabled()) Protegido(this, [this] { btOkClick(); });
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        auto* ativo = qobject_cast<QWidget*>(Alvo);
        // The grid and its direct children keep Enter for themselves, because the grid uses it to
        // move to the next cell.
        if (qobject_cast<TwwDBGrid*>(ativo) || (ativo && qobject_cast<TwwDBGrid*>(ativo->parentWidget())))
            return false;
        if (qobject_cast<QPushButton*>(ativo)) return false; // Enter presses a button
        if (ativo == DBParCod) {
            // The lookup may move the focus out of the code box; without the flag eventFilter
            // would start DBParCodExit again inside this call.
            saindo_ = true;
            Protegido(this, [this] { DBParCodExit(); });
            saindo_ = false;
        }
        focusNextChild();
        return true;
    }
    default:
        return false;
    }
}

bool TfrmResgateBonus::eventFilter(QObject* o, QEvent* e) {
    // Keys come first: one that FormKeyDown consumes does not reach the widget.
    if (e->type() == QEvent::KeyPress && FormKeyDown(o, static_cast<QKeyEvent*>(e))) return true;
    // a box reached with the keyboard is typed over, as the user expects
    if (e->type() == QEvent::FocusIn && (o == DBQTDUTILIZADA || o == DBDATOPE || o == DBVLRLAN)) {
        const auto razao = static_cast<QFocusEvent*>(e)->reason();
        // A mouse click keeps the cursor where it was placed. The selection is queued because this
        // filter runs before the box handles the focus event itself, which could undo it.
        if (razao == Qt::TabFocusReason || razao == Qt::BacktabFocusReason)
            QMetaObject::invokeMethod(qobject_cast<QLineEdit*>(o), &QLineEdit::selectAll,
                                      Qt::QueuedConnection);
    }
    // Leaving a field runs its check here, except while Cancela or the Enter key has set saindo_
    // or the window is closing.
    if (SaidaDoCampo(e) && !saindo_ && !fechando_) {
        // HabilitaEdicao disables this box when an operation starts, which can push the focus out
        // of it; the test keeps that from looking the partner up again.
        if (o == DBParCod && DBParCod->isEnabled())
            Protegido(this, [this] { DBParCodExit(); });
        else if (o == DBParFil)
            DBParFilExit();
        else if (o == DBQTDUTILIZADA)
            Protegido(this, [this] { DBQTDUTILIZADAExit(); });
        else if (o == DBVLRLAN)
            Protegido(this, [this] { DBVLRLANExit(); });
    }
    return QWidget::eventFilter(o, e);
}

// ---- the partner ----

void TfrmResgateBonus::DBParFilExit() {
    // Leaving the branch does not search, since a partner needs both parts; it only locks the
    // operations while one of them is missing.
    if (Filial().isEmpty() || DBParCod->text().trimmed().isEmpty()) HabilitaResgates(false);
}

// Works on copies, because the search may change both values. The operation buttons follow the
// result, so a partner that is not found locks them.
void TfrmResgateBonus::DBParCodExit() {
    QString filial = Filial(), codigo = Codigo();
    HabilitaResgates(SelecionaParceiro(filial, codigo));
}

// Starts the search with both values empty, ignoring what was typed. The operations are not
// enabled here: the focus goes to the code box, and leaving it runs DBParCodExit, which does that.
void TfrmResgateBonus::DBParCodCustomDlg() {
    QString filial, codigo;
    SelecionaParceiro(filial, codigo);
    DBParCod->setFocus();
}

// When nothing is found, it returns before touching the screen, so the previous partner's name and
// balances stay in view.
bool TfrmResgateBonus::SelecionaParceiro(QString& Filial, QString& Codigo) {
    if (!LocalizaParceiro || !LocalizaParceiro(Filial, Codigo)) return false;
    // The boxes are filled before the balance is read, because AtualizaSaldoBonus takes the
    // partner from them through Filial() and Codigo().
    DBParFil->SetValue(Filial);
    DBParCod->setText(Codigo);
    dm_->AbreParceiro(Filial, Codigo);
    const std::optional<Currency> limite = dm_->LimiteBonus();
    // A partner without a limit is shown as zero here; GravaAjuste passes the optional on as it
    // is, so its check can still tell the two apart.
    lbMAXBON->setText(FormataBonus(limite.value_or(Currency())));
    AtualizaSaldoBonus();
    return true;
}

// Reads the balance again and shows it as both current and final, since nothing has been typed
// against it yet.
void TfrmResgateBonus::AtualizaSaldoBonus() {
    const Currency saldo = dm_->AtualizaSaldoBonus(Filial(), Codigo());
    MostraSaldos(saldo, saldo);
}

// The final balance is the first argument and the current one the second, the reverse of their
// order on the screen.
void TfrmResgateBonus::MostraSaldos(Currency Final, Currency Atual) {
    lbSaldoFinal->setText(FormataBonus(Final));
    lbSaldoAtual->setText(FormataBonus(Atual));
}

// ---- the operations ----

void TfrmResgateBonus::btResgateProdutoClick() {
    IniciaResgate(QStringLiteral("RP"));
}

void TfrmResgateBonus::btResgateCCClick() {
    // Read again at the click, so a value per unit configured while the screen was open counts.
    // Without a value above zero the bonus would be worth nothing as credit, so the operation does
    // not start.
    dm_->LeConfiguracao();
    if (dm_->ValorBonus() > Currency()) {
        IniciaResgate(QStringLiteral("RC"));
        return;
    }
    Mensagem(QStringLiteral(
                 "As configurações necessárias não foram realizadas, favor entrar no Norvel Config em:\n"
                 "Outros >>> Ambiente >>> (guia Operação) >>> (guia Bônus) e preencher informações "
                 "corretas."),
             kAviso, 1);
}

// An adjustment changes the balance without a redemption, so it alone among the three operations
// asks for a permission.
void TfrmResgateBonus::btAjusteClick() {
    if (Permite(375)) {
        IniciaResgate(QStringLiteral("AJ"));
        return;
    }
    Mensagem(QStringLiteral("Usuário não tem permissão para lançamento avulso de bônus."), kAviso, 1);
}

void TfrmResgateBonus::IniciaResgate(const QString& Modo) {
    // Set before HabilitaEdicao, which picks the page from it.
    FModo = Modo;
    dm_->LeConfiguracao();
    AtualizaSaldoBonus();
    // Zero or less stops both redemptions but not an adjustment, since an adjustment can bring the
    // balance up. The operation buttons remain enabled after this refusal.
    if (dm_->Saldo() <= Currency() && Modo != QLatin1String("AJ")) {
        dm_->qrSaldoBonus.Close();
        FModo.clear();
        Mensagem(QStringLiteral("Parceiro não possui saldo de bônus disponível."), kAviso, 1);
        return;
    }
    dm_->AbreBonus(Filial(), Codigo(), Modo == QLatin1String("AJ"));
    // Comes before the setFocus calls below, because a disabled widget cannot take the focus.
    HabilitaEdicao(true);
    HabilitaResgates(false);
    if (Modo == QLatin1String("RP")) {
        FTotalBonus = Currency();
        dm_->AbreResgateProduto();
        TDataSet& p = dm_->qrResgateProduto;
        for (const char* c : {"QTDBON", "QTDREG", "TOTBON", "PRECOM"})
            FormataCampoNumerico(p.FieldByName(QLatin1String(c)), 12, 2);
        FormataCampoNumerico(p.FieldByName(QStringLiteral("QTDMUL")), 7, 2);
        // With no products yet the total is zero, so this fills the footer and shows the whole
        // balance as final.
        AtualizaTotalBonus();
        gdResgateProduto->setFocus();
        gdResgateProduto->setCurrentIndex(gdResgateProduto->model()->index(0, 0));
    } else if (Modo == QLatin1String("RC")) {
        dm_->AbreResgateCC();
        DBQTDUTILIZADA->setFocus();
        DBQTDUTILIZADA->selectAll();
    } else if (Modo == QLatin1String("AJ")) {
        dm_->NovoLancamentoBonus(Autor(), Filial(), Codigo(), dm_->Agora().date());
        FormataCampoNumerico(dm_->qrBonus.FieldByName(QStringLiteral("VLRLAN")), 12, 2, true);
        dm_->qrBonus.FieldByName(QStringLiteral("DATOPE"))->DisplayFormat = QStringLiteral("dd/MM/yyyy");
        // The display formats were set after the row was created, so both boxes are refreshed to
        // show their values in them.
        DBDATOPE->Refresh();
        DBVLRLAN->Refresh();
        DBDATOPE->setFocus();
        DBDATOPE->selectAll();
    }
}

// Switches between choosing a partner and typing an operation. The partner is locked during the
// operation because the save reads branch and code from the boxes at that moment. The three
// operation buttons are not handled here but in HabilitaResgates.
void TfrmResgateBonus::HabilitaEdicao(bool Editando) {
    DBParCod->setEnabled(!Editando);
    DBParFil->setEnabled(!Editando);
    btParCod->setEnabled(!Editando);
    for (QWidget* w :
         {static_cast<QWidget*>(btCancelar), static_cast<QWidget*>(btOk),
          static_cast<QWidget*>(pnResgateProduto), static_cast<QWidget*>(pnResgateCC),
          static_cast<QWidget*>(DBDATOPE), static_cast<QWidget*>(DBVLRLAN), static_cast<QWidget*>(pnAjuste),
          static_cast<QWidget*>(btInsPro), static_cast<QWidget*>(btDelPro)})
        w->setEnabled(Editando);
    gdResgateProduto->SetReadOnly(!Editando);
    if (Editando) {
        if (FModo == QLatin1String("RC"))
            Notebook->setCurrentWidget(pgResgateCC);
        else if (FModo == QLatin1String("AJ"))
            Notebook->setCurrentWidget(pgAjuste);
        else
            Notebook->setCurrentWidget(pgResgateProduto);
    } else {
        // Both balances go to zero on leaving an operation, so a caller that wants them on screen
        // has to read them again afterwards.
        MostraSaldos(Currency(), Currency());
        gdResgateProduto->SetColumnFooter(QStringLiteral("TOTBON"), QString());
    }
}

// IniciaResgate locks the buttons and a normal save does not unlock them: the next operation needs
// the partner to be looked up again.
void TfrmResgateBonus::HabilitaResgates(bool Habilita) {
    for (QPushButton* b : {btAjuste, btResgateProduto, btResgateCC})
        b->setEnabled(Habilita);
}

void TfrmResgateBonus::DBQTDUTILIZADAExit() {
    // With the balance query closed there is nothing to calculate from.
    if (!dm_->qrSaldoBonus.Active()) return;
    Currency typed;
    try {
        typed = Currency::FromDouble(StrToFloat(DBQTDUTILIZADA->text().trimmed()));
    } catch (const std::exception&) {
        typed = Currency(); // a text that is not a number counts as 0
    }
    // A preview that saves nothing: with a balance of 100 and 30 typed, the final balance shows
    // 70.
    MostraSaldos(dm_->Saldo() - typed, dm_->Saldo());
}

void TfrmResgateBonus::DBVLRLANExit() {
    if (!dm_->qrSaldoBonus.Active()) return;
    Currency typed;
    try {
        typed = Currency::FromDouble(StrToFloat(DBVLRLAN->text().trimmed()));
    } catch (const std::exception&) {
        typed = Currency();
    }
    // An adjustment is added with its sign: on a balance of 100, typing -30 shows 70 and typing 30
    // shows 130.
    MostraSaldos(dm_->Saldo() + typed, dm_->Saldo());
}

void TfrmResgateBonus::btOkClick() {
    // The focus goes back to the branch only after a save; after a refusal it is not moved here.
    if (GravaResgate() && DBParFil->isEnabled()) DBParFil->setFocus();
}

// Saves the operation in FModo and returns whether it was saved. Whatever the result, the data
// sets are closed and the mode is cleared, so a refused check or a failed save ends the operation
// as well.
bool TfrmResgateBonus::GravaResgate() {
    // the field being typed in is left first, so that its text reaches its data set
    if (QWidget* f = focusWidget()) {
        // Cleared on purpose, the opposite of Cancela: the focus change must run the field's exit
        // in eventFilter.
        saindo_ = false;
        f->clearFocus();
    }
    QString mensagens;
    bool ok = false;
    try {
        // the validity, start date, value per unit and rounding as they stand at the OK
        dm_->LeConfiguracao();
        if (FModo == QLatin1String("RC"))
            ok = GravaCredito(mensagens);
        else if (FModo == QLatin1String("AJ"))
            ok = GravaAjuste(mensagens);
        else
            ok = GravaProdutos(mensagens);
        // Only messages handed back are shown here. The save methods show their own errors and
        // successes and leave this text empty, so the user does not see two messages for one
        // result.
        if (!mensagens.isEmpty()) {
            Mensagem(mensagens.trimmed(), kAviso, 1);
            ok = false;
        }
    } catch (...) {
        // The same closing steps as the normal path, so an exception does not leave the screen
        // locked in an operation; it then goes on to the caller.
        dm_->FechaConsultas(false);
        FModo.clear();
        HabilitaEdicao(false);
        throw;
    }
    dm_->FechaConsultas(false);
    FModo.clear();
    HabilitaEdicao(false);
    if (bonusUsadoEmOutra_) {
        // the balance as the other workstation left it, and the operations to go on with it
        bonusUsadoEmOutra_ = false;
        // Has to follow HabilitaEdicao(false), which would otherwise wipe the balance just read.
        AtualizaSaldoBonus();
        HabilitaResgates(true);
    }
    return ok;
}

bool TfrmResgateBonus::GravaCredito(QString& Mensagens) {
    TdmResgateBonus& dm = *dm_;
    TDataSet& cc = dm.qrResgateCC;
    // The row is posted before it is read, so the quantity checked is the one last typed.
    if (cc.State() != TDataSetState::dsBrowse) cc.Post();
    const Currency qtd = ValorCampo(cc, "QTDUTILIZADA");
    if (qtd <= Currency())
        Mensagens += QStringLiteral("Quantidade a utilizar deve ser superior à ZERO!\n");
    else if (dm.Saldo() < qtd || TotalBonusListado(dm.qrBonus) < qtd)
        Mensagens += QStringLiteral("Quantidade a utilizar excede o saldo disponível!\n");
    if (!Mensagens.isEmpty()) {
        DBQTDUTILIZADA->setFocus();
        return false;
    }
    try {
        dm.GravaCredito(Autor(), Filial(), Codigo(), qtd);
    } catch (const std::exception& e) {
        // The cast gives null for any other error. GravaResgate uses the flag to read the balance
        // again and let the user go on with the same partner.
        bonusUsadoEmOutra_ = dynamic_cast<const EBonusOutraEstacao*>(&e) != nullptr;
        Mensagem(QStringLiteral("Erro ao realizar Resgate para crédito em Conta Corrente: ") +
                     QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
        return false;
    }
    Mensagem(QStringLiteral("Resgate para crédito em Conta Corrente realizado com sucesso."), kAviso, 2);
    return true;
}

// Gathers the row, the balance, the limit and the configuration for VerificaAjuste, whose findings
// come in two kinds: those about dates, which the user may accept, and the others, which stop the
// save.
bool TfrmResgateBonus::GravaAjuste(QString& Mensagens) {
    TdmResgateBonus& dm = *dm_;
    TDataSet& bon = dm.qrBonus;
    if (bon.State() != TDataSetState::dsBrowse) bon.Post();
    // One reading of the clock serves both the check and the save, so the two cannot fall on
    // different days around midnight.
    const QDateTime agora = dm.Agora();
    TAjusteBonus a;
    a.DatOpe = bon.FieldByName(QStringLiteral("DATOPE"))->AsDateTime().date();
    a.VlrLan = ValorCampo(bon, "VLRLAN");
    a.Saldo = dm.Saldo();
    a.MaxBon = dm.LimiteBonus();
    a.DiasBonus = dm.DiasBonus();
    a.DataBonus = dm.DataBonus();
    a.Hoje = agora.date();
    const TVerificacaoAjuste v = VerificaAjuste(a);
    if (!v.Datas.isEmpty()) {
        DBDATOPE->setFocus();
        const int r = Mensagem(PerguntaDatasAjuste(v.Datas), kAviso, 4);
        // Cancel discards the row at once, while No just returns without a message; GravaResgate
        // ends the operation in both cases. Only Yes goes on to the remaining findings.
        if (r == mrCancel) {
            Cancela(false);
            return false;
        }
        if (r != mrYes) return false;
    }
    if (!v.Outras.isEmpty()) {
        // Handed back for GravaResgate to show, after the focus is put on the field that
        // VerificaAjuste names.
        Mensagens = v.Outras;
        (v.Foco == QLatin1String("DBDATOPE") ? static_cast<QWidget*>(DBDATOPE) : DBVLRLAN)->setFocus();
        return false;
    }
    try {
        dm.GravaAjuste(agora);
    } catch (const std::exception& e) {
        Mensagem(QStringLiteral("Erro ao realizar ajuste: ") + QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
        return false;
    }
    Mensagem(QStringLiteral("Ajuste realizado com sucesso."), kAviso, 2);
    return true;
}

// ---- redemption as products ----

void TfrmResgateBonus::DBREFPROExit() {
    TdmResgateBonus& dm = *dm_;
    TDataSet& p = dm.qrResgateProduto;
    // An editor can also close on a row already posted; there is nothing to look up then.
    if (!p.Active() || !Editando(p)) return;
    QString referencia = p.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed();
    // A reference has two chances: as typed, then as chosen in the search, and the chosen one is
    // tested again. If both fail, the row stays open and no product data is copied into it.
    if (referencia.isEmpty() || !dm.ExisteReferencia(referencia, Autor().FilialAtual)) {
        // not a grade released for bonus: the search of those opens with the text typed
        if (!LocalizaGradeBonus || !LocalizaGradeBonus(referencia) ||
            !dm.ExisteReferencia(referencia, Autor().FilialAtual)) {
            gdResgateProduto->setFocus();
            return;
        }
    }
    // Receives no reference, so it has to come after an ExisteReferencia that succeeded.
    dm.CopiaReferencia();
    p.Post(); // the row is a product now; Down adds the next one
    AtualizaTotalBonus();
    // the quantity is what the user types next
    QTimer::singleShot(0, this, [this] {
        const QModelIndex atual = gdResgateProduto->currentIndex();
        if (atual.isValid())
            gdResgateProduto->setCurrentIndex(gdResgateProduto->model()->index(
                atual.row(), gdResgateProduto->ColumnIndex(QStringLiteral("QTDREG"))));
    });
}

void TfrmResgateBonus::btInsProClick() {
    TDataSet& p = dm_->qrResgateProduto;
    if (!p.Active()) return;
    // the row being typed is kept first (a row still without reference is the new one already)
    gdResgateProduto->FinishEditing();
    if (Editando(p)) {
        if (p.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed().isEmpty()) return;
        p.Post();
    }
    p.Append();
    gdResgateProduto->setFocus();
    // the new row is the last one
    gdResgateProduto->setCurrentIndex(gdResgateProduto->model()->index(
        gdResgateProduto->model()->rowCount() - 1, gdResgateProduto->ColumnIndex(QStringLiteral("REFPRO"))));
}

// A row still being typed is dropped without a question, a posted one is deleted after
// confirmation. Neither branch updates the total: the AfterCancel and AfterDelete handlers set in
// the constructor do.
void TfrmResgateBonus::btDelProClick() {
    TDataSet& p = dm_->qrResgateProduto;
    if (!p.Active()) return;
    if (Editando(p)) {
        p.Cancel();
    } else if (!p.IsEmpty() &&
               Mensagem(QStringLiteral("Excluir o produto?"), QStringLiteral("Confirmação"), 3) == mrYes) {
        p.Delete();
    }
}

void TfrmResgateBonus::gdResgateProdutoFieldChanged(TField* Campo) {
    // Only the quantity to redeem leads to a calculation, so the write to TOTBON below cannot
    // start another one even if it is reported as a change.
    if (!Campo || Campo->FieldName.toUpper() != QLatin1String("QTDREG")) return;
    TDataSet& p = dm_->qrResgateProduto;
    if (!Editando(p)) return;
    const double qtdreg = p.FieldByName(QStringLiteral("QTDREG"))->AsFloat();
    const double qtdbon = p.FieldByName(QStringLiteral("QTDBON"))->AsFloat();
    // Bonus per unit times quantity: 3 units at 12.5 give 37.5.
    p.FieldByName(QStringLiteral("TOTBON"))->SetAsFloat(qtdreg * qtdbon);
    AtualizaTotalBonus();
}

// The running total is the sum of the rows, so a row deleted or cancelled leaves it right.
void TfrmResgateBonus::AtualizaTotalBonus() {
    TDataSet& p = dm_->qrResgateProduto;
    FTotalBonus = Currency();
    // Each row is rounded to two decimals before it is added, so the footer matches the rows as
    // shown: two rows of 1.006 give 2.02, not 2.01.
    for (const TProdutoBonus& l : dm_->ProdutosResgate())
        FTotalBonus += Currency::FromDouble(ArredondaDecimais(l.TotBon(), 2));
    // The footer and the balances are guarded separately, because a cancelled row may call this
    // while one of the two data sets is closed.
    if (p.Active()) gdResgateProduto->SetColumnFooter(QStringLiteral("TOTBON"), FormataBonus(FTotalBonus));
    if (dm_->qrSaldoBonus.Active()) MostraSaldos(dm_->Saldo() - FTotalBonus, dm_->Saldo());
}

bool TfrmResgateBonus::GravaProdutos(QString& Mensagens) {
    TdmResgateBonus& dm = *dm_;
    TDataSet& p = dm.qrResgateProduto;
    // Brings the text of an open cell into the row before the row is kept or dropped.
    gdResgateProduto->FinishEditing();
    if (p.Active() && Editando(p)) {
        // a row without reference is not a product
        if (p.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed().isEmpty())
            p.Cancel();
        else
            p.Post();
    }
    const std::vector<TProdutoBonus> produtos = dm.ProdutosResgate();
    // The check works on the saved rows and returns its own total. That total goes to the server,
    // not FTotalBonus, which serves the display.
    const TVerificacaoProdutos v = VerificaProdutosBonus(produtos, dm.Saldo(), dm.Arredonda());
    if (!v.Mensagens.isEmpty()) {
        Mensagens = v.Mensagens;
        gdResgateProduto->setFocus();
        return false;
    }
    QString numero;
    try {
        // Without a session the validity passed is 0.
        numero = dm.GravaResgateProdutos(Autor(), Filial(), Codigo(), produtos, v.Total,
                                         Sessao ? Sessao->ValidadeOrcamento : 0);
    } catch (const std::exception& e) {
        // Marks a bonus already used by another station, as in GravaCredito, so that GravaResgate
        // refreshes the balance.
        bonusUsadoEmOutra_ = dynamic_cast<const EBonusOutraEstacao*>(&e) != nullptr;
        Mensagem(QStringLiteral("Erro ao realizar \"Resgate de Produto\": ") + QString::fromUtf8(e.what()),
                 QStringLiteral("Erro"), 0);
        return false;
    }
    Mensagem(QStringLiteral("Resgate de Produto realizado com sucesso.\nDAV Bônus Nº: ") + numero, kAviso, 2);
    return true;
}

void TfrmResgateBonus::btCancelarClick() {
    Cancela(true);
}

// Discards the operation and returns to the partner stage. The button passes true; closing the
// window and the date question of GravaAjuste pass false.
void TfrmResgateBonus::Cancela(bool DoBotao) {
    if (QWidget* f = focusWidget()) {
        // Leaving the field must not run its exit here, since its text is about to be thrown away.
        saindo_ = true;
        f->clearFocus();
        saindo_ = false;
    }
    TdmResgateBonus& dm = *dm_;
    if (dm.qrResgateCC.Active() && dm.qrResgateCC.State() != TDataSetState::dsBrowse) dm.qrResgateCC.Cancel();
    for (TDataSet* ds : {static_cast<TDataSet*>(&dm.qrResgateCCC), static_cast<TDataSet*>(&dm.qrBonus)}) {
        if (!ds->Active()) continue;
        if (ds->State() != TDataSetState::dsBrowse) ds->Cancel();
        // Cancel drops only the row being typed. GravaAjuste may already have posted its row when
        // the user cancels at the date question, and this removes that one too.
        ds->CancelUpdates();
    }
    dm.FechaConsultas(false);
    FModo.clear();
    HabilitaEdicao(false);
    // The focus is left alone when the window is hidden or the branch box cannot take it.
    if (!DBParFil->isEnabled() || !isVisible()) return;
    DBParFil->setFocus();
    // Looks the same partner up again, which brings back the balances that HabilitaEdicao cleared
    // and enables the operations for another try.
    if (DoBotao) DBParCodExit();
}

/*
 * Takes one service row from opening or creation through customer, kind and value to saving,
 * printing or undoing. HabilitaEdicao and HabilitaCliente switch the screen between rest, with
 * code box, search and new open, and work, with undo and OK open. Leaving a control runs its step
 * through eventFilter; checks and calculations are asked of regras_, and the row lives in the data
 * module dm_, to which the editors are bound. The flags mudandoTipo_, saidaCodigo_ and fechando_
 * keep changes made by the code itself from being taken as the user's.
 */
#include "lookups/NVFSERAVU.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLCSAV.h"
#include "lookups/NVFLCSERAVU.h"
#include "lookups/NVFLookup.h"
#include "lookups/NVRSERAVU.h"
#include "platform/Application.h"
#include "platform/DBControls.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/RtfText.h"
#include "shell/NVFPRINC.h"
#include "shell/RBPOPMEN.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Read both by the menu's template list and by CaminhoBoleto, so the template offered and the path
// printed come from one entry. The part before "=" equals the object name of the action
// mi_ImprimirBoleto; keep the two alike.
const QString kListaBoleto = QStringLiteral("mi_ImprimirBoleto=\\SERVICOAVULSO");

template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// The object name is derived from the field: "NOMCLI" gives db_NOMCLI.
TDBEdit* Editor(TDataSource* fonte, const char* campo, bool somenteLeitura) {
    auto* e = new TDBEdit;
    e->setObjectName(QStringLiteral("db_") + QLatin1String(campo));
    e->SetDataSource(fonte);
    e->SetDataField(QLatin1String(campo));
    e->SetReadOnly(somenteLeitura);
    return e;
}

// Reads a field as trimmed text and gives an empty string for a closed or empty data set, a
// missing field or a null one. The layout methods can therefore ask for FLGEST before any service
// is open.
QString Campo(const TDataSet& ds, const char* nome) {
    const TField* f = ds.Active() ? ds.FindField(QLatin1String(nome)) : nullptr;
    return f && !ds.IsEmpty() ? f->AsString().trimmed() : QString();
}

} // namespace

TfrmSERAVU::TfrmSERAVU(TdmSERAVU* Dm, QWidget* parent)
    : TFormulario<QWidget>(parent), dm_(Dm ? Dm : dmSERAVU) {
    // The module is the one passed in, else the shared dmSERAVU, else one owned by this form.
    // regras_ works on a reference to it, so it is created after the choice is settled.
    if (!dm_) {
        proprio_ = std::make_unique<TdmSERAVU>();
        dm_ = proprio_.get();
    }
    regras_ = std::make_unique<TServicoAvulso>(*dm_);
    setObjectName(QStringLiteral("frmSERAVU"));
    setWindowTitle(QStringLiteral("Venda de Serviços Adicionais Avulsos"));
    TDataSource* fonte = &dm_->ds_ServicoAdicional;

    auto* layout = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Código Avulso:")));
    ed_CodigoAvulso = Nomeado(new QLineEdit, "ed_CodigoAvulso");
    ed_CodigoAvulso->setMaxLength(8);
    topo->addWidget(ed_CodigoAvulso);
    img_FLGEST = Nomeado(new QLabel, "img_FLGEST");
    img_FLGEST->setFixedSize(18, 18);
    topo->addWidget(img_FLGEST);
    topo->addStretch();
    bt_Busca = Nomeado(new QPushButton(QStringLiteral("&Busca F4")), "bt_Busca");
    bt_Novo = Nomeado(new QPushButton(QStringLiteral("&Novo F10")), "bt_Novo");
    bt_Desfaz = Nomeado(new QPushButton(QStringLiteral("&Desfaz ESC")), "bt_Desfaz");
    bt_OK = Nomeado(new QToolButton, "bt_OK");
    bt_OK->setText(QStringLiteral("O&K F12"));
    pp_Imprimir = Nomeado(new TRBPopupMenu(this), "pp_Imprimir");
    mi_Salva = pp_Imprimir->addAction(QStringLiteral("&Salva"));
    mi_Salva->setObjectName(QStringLiteral("mi_Salva"));
    mi_ImprimirBoleto = pp_Imprimir->addAction(QStringLiteral("Salva e &Imprime"));
    mi_ImprimirBoleto->setObjectName(QStringLiteral("mi_ImprimirBoleto"));
    pp_Imprimir->RBList.Assign(QStringList{kListaBoleto});
    pp_Imprimir->RBIniVar = QStringLiteral("SERVICOSAVULSOS");
    pp_Imprimir->SetDataSource(&dm_->ds_Cfg);
    bt_OK->setMenu(pp_Imprimir);
    bt_OK->setPopupMode(QToolButton::MenuButtonPopup);
    for (QWidget* b : std::initializer_list<QWidget*>{bt_Busca, bt_Novo, bt_Desfaz, bt_OK})
        topo->addWidget(b);
    layout->addLayout(topo);

    gb_Cliente = Nomeado(new QGroupBox(QStringLiteral("Cliente:")), "gb_Cliente");
    auto* lc = new QGridLayout(gb_Cliente);
    cb_FilCli = Nomeado(new TMapListCombo, "cb_FilCli");
    cb_CodCli = Nomeado(new QLineEdit, "cb_CodCli");
    cb_CodCli->setMaxLength(6);
    bt_Cliente = Nomeado(new QPushButton(QStringLiteral("...")), "bt_Cliente");
    db_NOMCLI = Editor(fonte, "NOMCLI", true);
    db_ULTNOM = Editor(fonte, "ULTNOM", true);
    lc->addWidget(new QLabel(QStringLiteral("Código:")), 0, 0);
    lc->addWidget(cb_FilCli, 0, 1);
    lc->addWidget(cb_CodCli, 0, 2);
    lc->addWidget(bt_Cliente, 0, 3);
    lc->addWidget(new QLabel(QStringLiteral("Nome/Razão Social")), 1, 0);
    lc->addWidget(db_NOMCLI, 1, 1, 1, 3);
    lc->addWidget(new QLabel(QStringLiteral("Sobrenome/Fantasia")), 2, 0);
    lc->addWidget(db_ULTNOM, 2, 1, 1, 3);
    layout->addWidget(gb_Cliente);

    pn_Dados = Nomeado(new QGroupBox(QStringLiteral("Dados do Serviço:")), "pn_Dados");
    auto* ld = new QGridLayout(pn_Dados);
    lb_CODSAD = Nomeado(new TMapListCombo, "lb_CODSAD");
    db_VALSADORI = Editor(fonte, "VALSADORI", true);
    db_VALSAD = Editor(fonte, "VALSAD", false);
    db_VALIDADE = Editor(fonte, "VALIDADE", true);
    db_DATINI = new TDBDateEdit;
    db_DATINI->setObjectName(QStringLiteral("db_DATINI"));
    db_DATFIM = new TDBDateEdit;
    db_DATFIM->setObjectName(QStringLiteral("db_DATFIM"));
    for (auto [e, campo] : {std::pair{db_DATINI, "DATINI"}, std::pair{db_DATFIM, "DATFIM"}}) {
        e->SetDataSource(fonte);
        e->SetDataField(QLatin1String(campo));
        e->SetReadOnly(true);
    }
    db_NUMSER = Editor(fonte, "NUMSER", false);
    db_PERIOF = Editor(fonte, "PERIOF", true);
    db_VLRIOF = Editor(fonte, "VLRIOF", true);
    db_OBSERV = Nomeado(new QPlainTextEdit, "db_OBSERV");
    int linha = 0;
    // Uses linha by reference, so each ++linha between the calls starts a new grid row. A pair at
    // column 2 puts its label in 2 and its control in 3. The labels hold accented UTF-8 text,
    // hence fromUtf8.
    const auto par = [&](const char* rotulo, QWidget* w, int coluna) {
        ld->addWidget(new QLabel(QString::fromUtf8(rotulo)), linha, coluna);
        ld->addWidget(w, linha, coluna + 1);
    };
    par("Serviço Adicional:", lb_CODSAD, 0);
    ++linha;
    par("Valor do Serviço:", db_VALSADORI, 0);
    par("Valor Total Serviço:", db_VALSAD, 2);
    ++linha;
    par("Validade do Serviço:", db_VALIDADE, 0);
    par("Número de Série:", db_NUMSER, 2);
    ++linha;
    par("Data de Início:", db_DATINI, 0);
    par("Data de Término:", db_DATFIM, 2);
    ++linha;
    par("% IOF:", db_PERIOF, 0);
    par("Valor IOF:", db_VLRIOF, 2);
    ++linha;
    // At this point linha is 5: the label takes row 5 and the notes box row 6, across all four
    // columns.
    ld->addWidget(new QLabel(QStringLiteral("Observações")), linha++, 0);
    ld->addWidget(db_OBSERV, linha, 0, 1, 4);
    layout->addWidget(pn_Dados, 1);

    connect(bt_Busca, &QPushButton::clicked, this, [this] { Protegido(this, [this] { bt_BuscaClick(); }); });
    connect(bt_Novo, &QPushButton::clicked, this, [this] { Protegido(this, [this] { bt_NovoClick(); }); });
    connect(bt_Desfaz, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { bt_DesfazClick(); }); });
    connect(bt_OK, &QToolButton::clicked, this, [this] { Protegido(this, [this] { bt_OKClick(); }); });
    connect(mi_Salva, &QAction::triggered, this, [this] { Protegido(this, [this] { bt_OKClick(); }); });
    connect(mi_ImprimirBoleto, &QAction::triggered, this,
            [this] { Protegido(this, [this] { mi_ImprimirBoletoClick(); }); });
    // a template chosen in the menu prints the slip with it
    pp_Imprimir->OnRBEventItem = [this](TRBMenuItem*) {
        Protegido(this, [this] { mi_ImprimirBoletoClick(); });
    };
    connect(bt_Cliente, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { cb_CodCliCustomDlg(); }); });
    // Filling or positioning the list from code also changes its index; mudandoTipo_ keeps that
    // from running the kind's rules as if the user had chosen.
    connect(lb_CODSAD, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (!mudandoTipo_) Protegido(this, [this] { lb_CODSADChange(); });
    });
    // A null field means the whole row may have changed. A change to a single field does not
    // reload the notes box, which would wipe a note still being typed.
    dm_->ds_ServicoAdicional.OnDataChange = [this](TDataSource*, TField* campo) {
        if (!campo) MostraObservacao();
    };
    for (QObject* o :
         std::initializer_list<QObject*>{ed_CodigoAvulso, cb_CodCli, db_VALSAD, db_OBSERV, lb_CODSAD})
        o->installEventFilter(this);

    // Comes last because it loads lists into the controls and switches their state, so all of them
    // must exist.
    Protegido(this, [this] { FormCreate(); });
    setFixedSize(sizeHint().expandedTo(QSize(720, 520)));
}

// The handler holds this form's pointer, and the data module may outlive the form.
TfrmSERAVU::~TfrmSERAVU() {
    dm_->ds_ServicoAdicional.OnDataChange = nullptr;
}

void TfrmSERAVU::FormCreate() {
    CarregaComboDominio(*cb_FilCli, 31);
    dm_->qr_Cfg.SetConnection(dm_->Conexao());
    HabilitaEdicao(false);
    HabilitaCliente(false);
    dm_->AbreServico(QString());
    dm_->AbreTipos();
    CarregaListaTipos();
    img_FLGEST->clear();
}

void TfrmSERAVU::CarregaListaTipos() {
    QStringList itens;
    TDataSet& t = dm_->qr_TDSAD;
    const TBookmark marca = t.GetBookmark();
    for (t.First(); !t.Eof(); t.Next())
        itens << t.FieldByName(QStringLiteral("DESCRICAO"))->AsString() + QLatin1Char('\t') +
                     t.FieldByName(QStringLiteral("CODTAB"))->AsString();
    // The kinds data set is also positioned by PosicionaTipo, so the walk gives back the row it
    // found, if there was one.
    if (t.BookmarkValid(marca)) t.GotoBookmark(marca);
    mudandoTipo_ = true;
    // Each item is the description, a tab and the code: the user sees the first, and Value is
    // compared with CODSAD through the second.
    lb_CODSAD->SetItems(itens);
    mudandoTipo_ = false;
}

// ---- layouts ----

void TfrmSERAVU::HabilitaBotoes(bool H) {
    bt_Novo->setEnabled(!H);
    bt_Busca->setEnabled(!H);
    bt_Desfaz->setEnabled(H);
    bt_OK->setEnabled(H);
}

void TfrmSERAVU::HabilitaTipos(bool H) {
    PintaHabilitado(lb_CODSAD, H);
}

// Switches the service panel. Both this method and HabilitaCliente set the buttons and the code
// box, so whichever is called last decides them: to end in editing, call HabilitaCliente(false)
// first and this one with true afterwards.
void TfrmSERAVU::HabilitaEdicao(bool H) {
    HabilitaBotoes(H);
    PintaHabilitado(ed_CodigoAvulso, !H);
    pn_Dados->setEnabled(H);
    // an invoiced service is shown but not changed
    const bool faturado = Campo(dm_->qr_ServicoAdicional, "FLGEST") == QLatin1String("F");
    for (QWidget* w : std::initializer_list<QWidget*>{db_VALSAD, db_NUMSER, db_OBSERV})
        PintaHabilitado(w, H && !faturado);
    // The kind list is closed here but not opened: a service opened by its code keeps its kind
    // locked, and AposCliente unlocks the list once a customer is valid.
    if (!H) HabilitaTipos(false);
    // These fields are shown for reading, in both layouts.
    for (QWidget* w : std::initializer_list<QWidget*>{db_DATINI, db_DATFIM, db_VALSADORI, db_VALIDADE,
                                                      db_PERIOF, db_VLRIOF})
        PintaHabilitado(w, false);
}

void TfrmSERAVU::HabilitaCliente(bool H) {
    HabilitaBotoes(H);
    PintaHabilitado(cb_FilCli, H);
    PintaHabilitado(cb_CodCli, H);
    bt_Cliente->setEnabled(H);
    PintaHabilitado(ed_CodigoAvulso, !H);
}

void TfrmSERAVU::MostraEstado(int Imagem) {
    if (Imagem < 0)
        img_FLGEST->clear();
    else
        CarregaImagem(img_FLGEST, Imagem, 16);
}

void TfrmSERAVU::Navegacao() {
    HabilitaEdicao(false);
    HabilitaCliente(false);
    MostraEstado(-1);
    ed_CodigoAvulso->setFocus();
}

// ---- notes and type list shown from the row ----

void TfrmSERAVU::MostraObservacao() {
    // The field holds RTF while the box shows plain text. Clearing the modified mark afterwards
    // lets GravaObservacao tell the user's typing from text loaded here.
    const QString rtf = Campo(dm_->qr_ServicoAdicional, "OBSERV");
    const QSignalBlocker b(db_OBSERV);
    db_OBSERV->setPlainText(RtfToPlainText(rtf));
    db_OBSERV->document()->setModified(false);
}

// Writes the note back when the user has changed it, putting the row in edit if it is not. An
// untouched note causes no write, so just visiting the box does not mark the row as changed. A
// note of blanks alone is stored as null.
void TfrmSERAVU::GravaObservacao() {
    if (!db_OBSERV->document()->isModified()) return;
    TDataSet& s = dm_->qr_ServicoAdicional;
    if (!s.Active() || s.IsEmpty()) return;
    if (s.State() != TDataSetState::dsEdit && s.State() != TDataSetState::dsInsert) s.Edit();
    const QString texto = db_OBSERV->toPlainText();
    s.FieldByName(QStringLiteral("OBSERV"))
        ->SetValue(texto.trimmed().isEmpty() ? QVariant() : PlainTextToRtf(texto));
    db_OBSERV->document()->setModified(false);
}

void TfrmSERAVU::MostraTipoSemEvento() {
    mudandoTipo_ = true;
    lb_CODSAD->SetValue(Campo(dm_->qr_ServicoAdicional, "CODSAD"));
    mudandoTipo_ = false;
}

// ---- opening, search, new ----

void TfrmSERAVU::ed_CodigoAvulsoExit() {
    // Opens the typed code. Runs on leaving the box, on Enter in it, after a search and again
    // before printing. An empty box does nothing, so the user can leave it freely.
    const QString codigo = ed_CodigoAvulso->text().trimmed();
    if (codigo.isEmpty()) return;
    const TServicoAvulso::TAbertura a = regras_->Abre(codigo);
    // Customer and kind controls are not bound to the row, so they are copied from it whatever the
    // outcome.
    cb_FilCli->SetValue(Campo(dm_->qr_ServicoAdicional, "FILCLI"));
    cb_CodCli->setText(Campo(dm_->qr_ServicoAdicional, "CODCLI"));
    MostraTipoSemEvento();
    switch (a) {
    case TServicoAvulso::TAbertura::NaoCadastrado:
        ed_CodigoAvulso->clear();
        break;
    case TServicoAvulso::TAbertura::Aberto:
        // The order matters: HabilitaCliente(false) enables the code box and the rest buttons, and
        // HabilitaEdicao(true) then reverses that for editing.
        HabilitaCliente(false);
        HabilitaEdicao(true);
        MostraEstado(24);
        db_NUMSER->setFocus();
        break;
    case TServicoAvulso::TAbertura::Faturado:
        HabilitaCliente(false);
        // An invoiced service uses the editing layout too, which opens undo and OK, but
        // HabilitaEdicao reads FLGEST "F" and keeps value, serial number and notes closed.
        HabilitaEdicao(true);
        MostraEstado(43);
        break;
    case TServicoAvulso::TAbertura::SoLeitura:
        break;
    }
}

void TfrmSERAVU::bt_BuscaClick() {
    TfrmConsultaServicosAdicionaisAvulsos& busca = ConsultaServicosAvulsos();
    if (!busca.LocalizaServicoAvulso()) return;
    ed_CodigoAvulso->setText(busca.FCodigoAvulso);
    ed_CodigoAvulsoExit();
}

void TfrmSERAVU::bt_NovoClick() {
    // While a new service is being created, losing the focus must not open the code standing in
    // the box. The guard sets the flag back on every way out, including an empty code and an
    // exception.
    saidaCodigo_ = false;
    struct Religa {
        bool& b;
        ~Religa() { b = true; }
    } religa{saidaCodigo_};
    const QString codigo = regras_->Novo(Sessao ? Sessao->FilialAtual : QString(), int(ObtemTipoBanco()));
    if (codigo.isEmpty()) return;
    ed_CodigoAvulso->setText(codigo);
    cb_FilCli->setCurrentIndex(-1);
    cb_CodCli->clear();
    MostraTipoSemEvento();
    MostraEstado(24);
    // The panel is enabled although its editors stay closed: Qt keeps a child disabled while its
    // parent is, so HabilitaTipos could not open the kind list later. The editors open when a kind
    // is chosen.
    pn_Dados->setEnabled(true);
    HabilitaCliente(true);
    cb_FilCli->setFocus();
}

// ---- customer ----

void TfrmSERAVU::AposCliente(TServicoAvulso::TCliente Resultado) {
    // Only a valid customer opens the kind list. An unknown one has its code cleared; the consumer
    // keeps it and the focus goes back to the code to be replaced.
    switch (Resultado) {
    case TServicoAvulso::TCliente::NaoEncontrado:
        cb_CodCli->clear();
        HabilitaTipos(false);
        break;
    case TServicoAvulso::TCliente::Consumidor:
        HabilitaTipos(false);
        cb_CodCli->setFocus();
        break;
    case TServicoAvulso::TCliente::Valido:
        // Branch and code are shown as the row holds them, which after a partner search differ
        // from what was typed.
        cb_FilCli->SetValue(Campo(dm_->qr_ServicoAdicional, "FILCLI"));
        cb_CodCli->setText(Campo(dm_->qr_ServicoAdicional, "CODCLI"));
        HabilitaTipos(true);
        MostraTipoSemEvento();
        lb_CODSAD->setFocus();
        break;
    }
}

void TfrmSERAVU::cb_CodCliExit() {
    if (cb_CodCli->text().trimmed().isEmpty()) {
        // An emptied code takes the customer off the row without a message or a search.
        regras_->LimpaCliente();
        return;
    }
    TServicoAvulso::TCliente r = regras_->ValidaCliente(cb_FilCli->Value(), cb_CodCli->text());
    // An unknown code leads to the partner search, and the partner picked there is validated as
    // well. If the search is given up, r stays NaoEncontrado and AposCliente clears the code.
    if (r == TServicoAvulso::TCliente::NaoEncontrado) {
        QString filial, codigo;
        if (AchaPar().LocalizaParceiro(filial, codigo, true)) r = regras_->ValidaCliente(filial, codigo);
    }
    AposCliente(r);
}

void TfrmSERAVU::cb_CodCliCustomDlg() {
    QString filial, codigo;
    // Giving up the search started by the button leaves the present customer as it is.
    if (!AchaPar().LocalizaParceiro(filial, codigo, true)) return;
    AposCliente(regras_->ValidaCliente(filial, codigo));
}

// ---- kind, value ----

void TfrmSERAVU::lb_CODSADChange() {
    if (!lb_CODSAD->isEnabled() || lb_CODSAD->currentText().trimmed().isEmpty()) return;
    if (!dm_->PosicionaTipo(lb_CODSAD->Value())) return;
    // Choosing a kind is what opens the editors of a new service. The typed note goes into the row
    // before EscolheTipo, because a row refresh reloads the notes box from the field.
    HabilitaEdicao(true);
    GravaObservacao();
    regras_->EscolheTipo();
    // the validity text follows the kind's unit and count: every editor shows the row again
    dm_->qr_ServicoAdicional.DataEventToSources(TDataEvent::deRecordChange, nullptr);
}

void TfrmSERAVU::db_VALSADExit() {
    TDataSet& s = dm_->qr_ServicoAdicional;
    if (!s.Active() || s.IsEmpty() || !db_VALSAD->isEnabled()) return;
    // The typed text has to reach the field before the IOF is calculated, and the kinds data set
    // is placed on the row's own kind before its percentage is asked for.
    if (db_VALSAD->TextModified()) db_VALSAD->UpdateRecord();
    dm_->PosicionaTipo(s.FieldByName(QStringLiteral("CODSAD"))->Value());
    regras_->CalculaIOF(regras_->PercentualIOFTipo());
}

// ---- save, print, undo ----

bool TfrmSERAVU::bt_OKClick() {
    // Pressing F12 or choosing a menu item need not move the focus. Moving it here runs the exit
    // step of the control being edited; the two lines below then write a note or value still
    // waiting.
    focusNextChild();
    GravaObservacao();
    if (db_VALSAD->TextModified()) db_VALSAD->UpdateRecord();
    // Permission 363 is at index 362, and without a session it counts as not granted. When Grava
    // refuses, the layout stays in editing and the false result stops printing or closing.
    if (!regras_->Grava(Sessao && Sessao->Permissoes[363 - 1])) return false;
    Navegacao();
    return true;
}

QString TfrmSERAVU::CaminhoBoleto() const {
    return CaminhoRelatorio(kListaBoleto, pp_Imprimir->ModeloEscolhido());
}

void TfrmSERAVU::mi_ImprimirBoletoClick() {
    // Losing the focus runs the pending exit step, so the row is up to date before it is read.
    if (QWidget* f = focusWidget()) f->clearFocus();
    // Code and template path are taken before saving, since bt_OKClick ends by putting the screen
    // at rest.
    const QString codigo = Campo(dm_->qr_ServicoAdicional, "CODAVU");
    const QString caminho = CaminhoBoleto();
    if (!bt_OKClick()) return;
    ed_CodigoAvulso->setText(codigo);
    // The slip is printed from the row as reopened by its code after saving. If the opening left
    // it in edit without changes, the edit is cancelled so the report reads a browsing data set.
    ed_CodigoAvulsoExit();
    TDataSet& s = dm_->qr_ServicoAdicional;
    if (s.State() == TDataSetState::dsEdit && !s.Modified()) s.Cancel();
    {
        TReportForm* form = nullptr;
        TFRMRELATORIOS relatorio(
            this, [this] { return std::make_unique<TfrmRelatorioSERAVU>(&dm_->qr_ServicoAdicional); }, form,
            QStringLiteral("rpSERAVU"), QStringLiteral("dsSERAVU"), caminho, QString(), Campo(s, "FILCLI"),
            Campo(s, "CODCLI"), QString(), QString(), QString(), false, true, QString());
        if (!relatorio.isVisible()) Dialogs().ShowModal(&relatorio);
    }
    Navegacao();
}

void TfrmSERAVU::bt_DesfazClick() {
    // An invoiced service has nothing to lose and is left without asking. For the others any
    // answer but 6 (Yes) keeps the service on screen.
    if (Campo(dm_->qr_ServicoAdicional, "FLGEST") != QLatin1String("F") &&
        Mensagem(QStringLiteral("Desfaz este pedido?"), QStringLiteral("Confirmação"), 3) != 6)
        return;
    mudandoTipo_ = true;
    lb_CODSAD->setCurrentIndex(-1);
    mudandoTipo_ = false;
    HabilitaEdicao(false);
    HabilitaCliente(false);
    // The pending changes are dropped before the empty code is opened, so that they do not stay
    // behind in the data set.
    dm_->qr_ServicoAdicional.CancelUpdates();
    dm_->AbreServico(QString());
    MostraEstado(-1);
    cb_FilCli->setCurrentIndex(-1);
    cb_CodCli->clear();
    ed_CodigoAvulso->clear();
    ed_CodigoAvulso->setFocus();
}

// ---- keys, events, closing ----

void TfrmSERAVU::keyPressEvent(QKeyEvent* e) {
    // With Ctrl or Alt held, the keys below are not taken as the screen's own.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QWidget::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_F4:
        // A key whose button is disabled is still consumed: F4 during editing does nothing at all.
        if (bt_Busca->isEnabled()) Protegido(this, [this] { bt_BuscaClick(); });
        return;
    case Qt::Key_F10:
        if (bt_Novo->isEnabled()) Protegido(this, [this] { bt_NovoClick(); });
        return;
    case Qt::Key_F12:
        if (bt_OK->isEnabled()) Protegido(this, [this] { bt_OKClick(); });
        return;
    case Qt::Key_Escape:
        // Esc works in two steps: with a service on screen it undoes, at rest it closes.
        if (bt_Desfaz->isEnabled())
            Protegido(this, [this] { bt_DesfazClick(); });
        else
            close();
        return;
    default:
        if (!EnterProximoControle(this, e)) QWidget::keyPressEvent(e);
    }
}

// Stands in for exit events: FocusOut runs the step of the control being left, and the event then
// goes on so that the control finishes it. The enabled tests skip a box that the code itself has
// just closed, for instance the code box after Enter has opened a service.
bool TfrmSERAVU::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut && !fechando_) {
        if (o == ed_CodigoAvulso && saidaCodigo_ && ed_CodigoAvulso->isEnabled())
            Protegido(this, [this] { ed_CodigoAvulsoExit(); });
        if (o == cb_CodCli && cb_CodCli->isEnabled()) Protegido(this, [this] { cb_CodCliExit(); });
        if (o == db_VALSAD) Protegido(this, [this] { db_VALSADExit(); });
        if (o == db_OBSERV) Protegido(this, [this] { GravaObservacao(); });
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == ed_CodigoAvulso && enter) {
            Protegido(this, [this] { ed_CodigoAvulsoExit(); });
            return true;
        }
        // the type list takes no typing: Enter moves on, other text keys are dropped
        if (o == lb_CODSAD &&
            (enter || !k->text().isEmpty() || k->key() == Qt::Key_Up || k->key() == Qt::Key_Down)) {
            if (enter) focusNextChild();
            // Escape carries text too and so enters this branch, but it is left to go on instead
            // of being dropped.
            return enter || k->key() != Qt::Key_Escape;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TfrmSERAVU::closeEvent(QCloseEvent* e) {
    // The note is written first, so that an edit made just in the notes box is in the row when
    // changes are looked for.
    GravaObservacao();
    if (dm_->TemAlteracoes()) {
        const int r =
            Mensagem(QStringLiteral("Foram alterados dados de Serviços Adicionais Avulsos. Deseja gravar "
                                    "as alterações antes de sair da tela?"),
                     QStringLiteral("Confirmação"), 4);
        // Answer 6 (Yes) saves and 7 (No) closes without saving; any other answer, or a save that
        // is refused, keeps the screen open.
        if (r == 6) {
            if (!bt_OKClick()) {
                e->ignore();
                return;
            }
        } else if (r != 7) {
            e->ignore();
            return;
        }
    }
    // Set before the data is closed: a control losing the focus while the window goes away must
    // not run its exit step on closed queries.
    fechando_ = true;
    dm_->Fecha();
    QWidget::closeEvent(e);
}

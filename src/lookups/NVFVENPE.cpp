/*
 * Records a sale that did not go through, in a dialog with two phases switched by HabilitaVenda.
 * First a product and a customer are loaded, in either order; each load, and the complement field,
 * then tries AbreVendaSePuder, which opens the sale fields once regras_ agrees. btOkClick gathers
 * the fields with the user name and password and leaves the decision to regras_->Grava. The screen
 * and the rules share one data module, dm_, and its Fecha must run before the dialog closes or
 * starts over.
 */
#include "lookups/NVFVENPE.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUMensagens.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLCSAV.h"
#include "lookups/nvflcord.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/DBControls.h"
#include "platform/MapListCombo.h"
#include "shell/NVFPRINC.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Outcome of the last OK: btOkClick sets it to false before trying and to true only once the rules
// report the record as saved.
bool VendaPerdidaGravada = false;

namespace {

// Returns the pointer it was given with its own type, so a control can be created, named and
// assigned in one expression.
template <class T> T* Nomeado(T* w, const char* nome) {
    w->setObjectName(QLatin1String(nome));
    return w;
}

// Builds a display-only field whose column name is also its object name. Without a focus policy it
// is passed over when Tab or Enter moves through the dialog.
TDBEdit* Mostrador(TDataSource* fonte, const char* campo) {
    auto* e = Nomeado(new TDBEdit, campo);
    e->SetDataSource(fonte);
    e->SetDataField(QLatin1String(campo));
    e->SetReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    PintaControle(e, CorDesabilitado);
    return e;
}

// textEdited is emitted for typing but not for setText, so the correction made here does not
// trigger itself. Text set by the program is not converted by this handler.
void Maiusculas(QLineEdit* e) {
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t != t.toUpper()) e->setText(t.toUpper());
    });
}

} // namespace

// The data module is the one passed in, else the shared dmVendPerd, else a new one. Only that last
// one is owned, through proprio_, and goes away with the dialog; the others must outlive it.
// regras_ keeps to whichever was chosen, so it is created after dm_ is settled.
TfrmVendasPerdidas::TfrmVendasPerdidas(TdmVendPerd* Dm, QWidget* parent)
    : TFormulario<QDialog>(parent), dm_(Dm ? Dm : dmVendPerd) {
    if (!dm_) {
        proprio_ = std::make_unique<TdmVendPerd>();
        dm_ = proprio_.get();
    }
    regras_ = std::make_unique<TVendasPerdidas>(*dm_);
    setObjectName(QStringLiteral("frmVendasPerdidas"));
    setWindowTitle(QStringLiteral("Vendas Não Efetivadas"));
    auto* layout = new QVBoxLayout(this);

    GroupProduto = Nomeado(new QGroupBox(QStringLiteral("Identificação do produto")), "GroupProduto");
    auto* lp = new QGridLayout(GroupProduto);
    RefPro = Nomeado(new QLineEdit, "RefPro");
    btRefPro = Nomeado(new QPushButton(QStringLiteral("...")), "btRefPro");
    edComplemento = Nomeado(new QLineEdit, "edComplemento");
    edComplemento->setMaxLength(60);
    TDataSource* produto = &dm_->dsProduto;
    DESMAT = Mostrador(produto, "DESMAT");
    ESPMAT = Mostrador(produto, "ESPMAT");
    NOMDIV = Mostrador(produto, "NOMDIV");
    ITEDIV = Mostrador(produto, "ITEDIV");
    NOMSUB = Mostrador(produto, "NOMSUB");
    ITESUB = Mostrador(produto, "ITESUB");
    lp->addWidget(new QLabel(QStringLiteral("Referência")), 0, 0);
    lp->addWidget(RefPro, 0, 1);
    lp->addWidget(btRefPro, 0, 2);
    lp->addWidget(new QLabel(QStringLiteral("Complemento")), 1, 0);
    lp->addWidget(edComplemento, 1, 1, 1, 3);
    lp->addWidget(new QLabel(QStringLiteral("Descrição:")), 2, 0);
    lp->addWidget(DESMAT, 2, 1, 1, 3);
    lp->addWidget(new QLabel(QStringLiteral("Especificação:")), 3, 0);
    lp->addWidget(ESPMAT, 3, 1, 1, 3);
    lp->addWidget(NOMDIV, 4, 0);
    lp->addWidget(ITEDIV, 4, 1);
    lp->addWidget(NOMSUB, 4, 2);
    lp->addWidget(ITESUB, 4, 3);
    layout->addWidget(GroupProduto);

    GroupCliente = Nomeado(new QGroupBox(QStringLiteral("Cliente")), "GroupCliente");
    auto* lc = new QGridLayout(GroupCliente);
    dbFilCli = Nomeado(new TMapListCombo, "dbFilCli");
    CodigoCliente = Nomeado(new QLineEdit, "CodigoCliente");
    CodigoCliente->setMaxLength(6);
    btCliente = Nomeado(new QPushButton(QStringLiteral("...")), "btCliente");
    NOMCLI = Mostrador(&dm_->dsCliente, "NOMCLI");
    ULTNOM = Mostrador(&dm_->dsCliente, "ULTNOM");
    lc->addWidget(new QLabel(QStringLiteral("Filial")), 0, 0);
    lc->addWidget(dbFilCli, 0, 1);
    lc->addWidget(new QLabel(QStringLiteral("Código Cliente")), 0, 2);
    lc->addWidget(CodigoCliente, 0, 3);
    lc->addWidget(btCliente, 0, 4);
    lc->addWidget(new QLabel(QStringLiteral("Nome:")), 1, 0);
    lc->addWidget(NOMCLI, 1, 1, 1, 4);
    lc->addWidget(new QLabel(QStringLiteral("Sobrenome:")), 2, 0);
    lc->addWidget(ULTNOM, 2, 1, 1, 4);
    layout->addWidget(GroupCliente);

    GroupVendas = Nomeado(new QGroupBox, "GroupVendas");
    auto* lv = new QGridLayout(GroupVendas);
    // The reason combo is not bound to the data set: btOkClick reads its value and passes it to
    // the rules. The quantity, the business unit and the notes are bound to dsVendas and travel
    // through the record.
    dbMotivo = Nomeado(new TMapListCombo, "dbMotivo");
    edQTDPerd = Nomeado(new TDBEdit, "edQTDPerd");
    edQTDPerd->SetDataSource(&dm_->dsVendas);
    edQTDPerd->SetDataField(QStringLiteral("QTDPER"));
    DBCODCTR = Nomeado(new TDBComboBox, "DBCODCTR");
    DBCODCTR->SetDataSource(&dm_->dsVendas);
    DBCODCTR->SetDataField(QStringLiteral("CODCTR"));
    dbObs = Nomeado(new TDBMemo, "dbObs");
    dbObs->SetDataSource(&dm_->dsVendas);
    dbObs->SetDataField(QStringLiteral("OBSERV"));
    lv->addWidget(new QLabel(QStringLiteral("Motivo:")), 0, 0);
    lv->addWidget(dbMotivo, 0, 1);
    lv->addWidget(new QLabel(QStringLiteral("Quantidade Perdida")), 0, 2);
    lv->addWidget(edQTDPerd, 0, 3);
    lv->addWidget(new QLabel(QStringLiteral("Unidade de Negócios:")), 1, 0);
    lv->addWidget(DBCODCTR, 1, 1, 1, 3);
    lv->addWidget(new QLabel(QStringLiteral("Observações:")), 2, 0);
    lv->addWidget(dbObs, 3, 0, 1, 4);
    layout->addWidget(GroupVendas);

    GroupAutorizacao = Nomeado(new QGroupBox(QStringLiteral("Autorização")), "GroupAutorizacao");
    auto* la = new QHBoxLayout(GroupAutorizacao);
    edNome = Nomeado(new QLineEdit, "edNome");
    edNome->setMaxLength(10);
    Maiusculas(edNome);
    edSenha = Nomeado(new QLineEdit, "edSenha");
    // passwords are judged as typed: their letters keep their case
    edSenha->setEchoMode(QLineEdit::Password);
    la->addWidget(new QLabel(QStringLiteral("Usuário")));
    la->addWidget(edNome);
    la->addWidget(new QLabel(QStringLiteral("Senha de Sistema")));
    la->addWidget(edSenha);
    layout->addWidget(GroupAutorizacao);

    auto* botoes = new QHBoxLayout;
    btDesfaz = Nomeado(new QPushButton(QStringLiteral("  &Desfaz  ")), "btDesfaz");
    btOk = Nomeado(new QPushButton(QStringLiteral("   O&K")), "btOk");
    botoes->addStretch();
    botoes->addWidget(btDesfaz);
    botoes->addWidget(btOk);
    layout->addLayout(botoes);
    // A QDialog makes its push buttons auto-default, so Enter would press one of them. Turning
    // this off leaves Enter free for keyPressEvent, which uses it to go to the next control.
    for (QPushButton* b : {btRefPro, btCliente, btDesfaz, btOk}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    connect(btRefPro, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { RefProCustomDlg(); }); });
    connect(btCliente, &QPushButton::clicked, this,
            [this] { Protegido(this, [this] { CodigoClienteCustomDlg(); }); });
    connect(btOk, &QPushButton::clicked, this, [this] { Protegido(this, [this] { btOkClick(); }); });
    connect(btDesfaz, &QPushButton::clicked, this, [this] { Protegido(this, [this] { btDesfazClick(); }); });
    // These are the five fields whose exit eventFilter handles; a new exit rule needs its field
    // added both here and there.
    for (QObject* o :
         std::initializer_list<QObject*>{RefPro, edComplemento, CodigoCliente, edQTDPerd, edNome})
        o->installEventFilter(this);
    HabilitaVenda(false);
    resize(620, 560);
}

TfrmVendasPerdidas::~TfrmVendasPerdidas() = default;

// Runs on each show event, so a dialog object that is shown again starts from empty fields and
// freshly loaded lists.
void TfrmVendasPerdidas::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Protegido(this, [this] { FormShow(); });
}

// The lists are loaded before SugereConsumidor, which selects a branch in dbFilCli and needs its
// entries to be there. The business units offered are limited to those with CTRATI = 'T'.
void TfrmVendasPerdidas::FormShow() {
    HabilitaVenda(false);
    CarregaComboDominio(*dbFilCli, 31);
    CarregaComboDominio(*dbMotivo, 54);
    CarregaComboDominioFiltro(*DBCODCTR, 38, QStringLiteral("CTRATI = 'T'"));
    Limpa();
    SugereConsumidor();
}

// The customer fields are left out because both callers run SugereConsumidor right after this. The
// quantity and the business unit are not touched either: they show whatever dsVendas holds.
void TfrmVendasPerdidas::Limpa() {
    RefPro->clear();
    edComplemento->clear();
    dbMotivo->setCurrentIndex(-1);
    dbObs->clear();
    edNome->clear();
    edSenha->clear();
}

// The product reference and its button work opposite to the sale fields, so the product cannot be
// exchanged while a sale is being filled in. The notes get the plain window colour because they
// are optional, unlike the three fields in the loop.
void TfrmVendasPerdidas::HabilitaVenda(bool H) {
    btOk->setEnabled(H);
    btDesfaz->setEnabled(H);
    GroupVendas->setEnabled(H);
    PintaHabilitado(RefPro, !H);
    btRefPro->setEnabled(!H);
    for (QWidget* w : std::initializer_list<QWidget*>{dbMotivo, edQTDPerd, DBCODCTR}) {
        w->setEnabled(H);
        PintaControle(w, H ? CorObrigatorio : CorDesabilitado);
    }
    dbObs->setEnabled(H);
    PintaControle(dbObs, H ? CorJanela : CorDesabilitado);
    // The focus is set last, when RefPro is enabled again; a disabled field could not take it.
    if (!H) RefPro->setFocus();
}

void TfrmVendasPerdidas::SugereConsumidor() {
    QString filial, codigo;
    regras_->SugereConsumidor(filial, codigo);
    dbFilCli->SetValue(filial);
    CodigoCliente->setText(codigo.trimmed());
}

// Common gate for the product, customer and complement handlers. A refusal by PodeAbrir changes
// nothing on the screen, so the next field that is completed simply tries again.
void TfrmVendasPerdidas::AbreVendaSePuder() {
    if (!regras_->PodeAbrir(edComplemento->text())) return;
    HabilitaVenda(true);
    regras_->AbreVenda();
}

// An empty reference opens the grade lookup, which fills it in; giving up there leaves the screen
// as it was. The field is updated only after the rules have loaded the product, and the sale is
// tried only if a customer is already present.
void TfrmVendasPerdidas::CarregaProduto(const QString& Referencia) {
    QString referencia = Referencia;
    if (referencia.isEmpty()) {
        TChaveGrade chave;
        if (!LocalizaGradeInstalada(referencia, chave)) return;
    }
    if (!regras_->CarregaProduto(referencia)) return;
    RefPro->setText(referencia.trimmed());
    if (dm_->ClienteCarregado()) AbreVendaSePuder();
}

void TfrmVendasPerdidas::RefProCustomDlg() {
    CarregaProduto(QString());
}

// The blank test matters: CarregaProduto takes an empty reference as a request for the lookup, so
// without it merely leaving the empty field would open that window.
void TfrmVendasPerdidas::RefProExit() {
    if (!RefPro->text().trimmed().isEmpty()) CarregaProduto(RefPro->text().trimmed());
}

// Completing the complement can be what allows the sale to open, but only when it has text and a
// customer is loaded.
void TfrmVendasPerdidas::edComplementoExit() {
    if (!dm_->ClienteCarregado() || edComplemento->text().trimmed().isEmpty()) return;
    AbreVendaSePuder();
}

// Branch and code identify the customer together. If the load fails, the sale stays closed.
void TfrmVendasPerdidas::CarregaCliente() {
    QString codigo = CodigoCliente->text();
    if (!regras_->CarregaCliente(dbFilCli->Value(), codigo)) return;
    AbreVendaSePuder();
}

void TfrmVendasPerdidas::CodigoClienteExit() {
    if (!CodigoCliente->text().trimmed().isEmpty()) CarregaCliente();
}

// A partner picked in the lookup goes into both controls first, because CarregaCliente reads its
// key from them.
void TfrmVendasPerdidas::CodigoClienteCustomDlg() {
    QString filial, codigo;
    if (!AchaPar().LocalizaParceiro(filial, codigo, false)) return;
    dbFilCli->SetValue(filial);
    CodigoCliente->setText(codigo.trimmed());
    CarregaCliente();
}

// The typed text has to reach the record before PostaQuantidade, which would otherwise work on the
// previous quantity.
void TfrmVendasPerdidas::edQTDPerdExit() {
    if (edQTDPerd->TextModified()) edQTDPerd->UpdateRecord();
    regras_->PostaQuantidade();
}

void TfrmVendasPerdidas::edNomeExit() {
    edNome->setText(NormalizaUsuario(edNome->text()));
}

void TfrmVendasPerdidas::btOkClick() {
    VendaPerdidaGravada = false;
    // F12 saves without moving the focus, so the field being edited may not have passed its text
    // to the record yet. Quantity and notes are pushed here, before Grava uses them.
    if (edQTDPerd->TextModified()) edQTDPerd->UpdateRecord();
    dbObs->UpdateRecord();
    TEntradaVendaPerdida e;
    e.Usuario = edNome->text();
    e.Senha = edSenha->text();
    e.Complemento = edComplemento->text();
    e.Motivo = dbMotivo->Value();
    // Without an open session the current branch is passed as an empty text.
    e.FilialAtual = Sessao ? Sessao->FilialAtual : QString();
    e.Hoje = Clock().Now().date();
    TFocoVendaPerdida foco = TFocoVendaPerdida::Nenhum;
    // Grava returns the outcome and, through foco, the field to correct. The focus is moved first;
    // then any result other than Gravado leaves the dialog open with its data intact.
    const TResultadoVendaPerdida r = regras_->Grava(e, foco);
    switch (foco) {
    case TFocoVendaPerdida::Usuario:
        edNome->setFocus();
        break;
    case TFocoVendaPerdida::Senha:
        edSenha->setFocus();
        break;
    case TFocoVendaPerdida::Motivo:
        dbMotivo->setFocus();
        break;
    case TFocoVendaPerdida::UnidadeNegocio:
        DBCODCTR->setFocus();
        break;
    case TFocoVendaPerdida::Nenhum:
        break;
    }
    if (r != TResultadoVendaPerdida::Gravado) return;
    HabilitaVenda(false);
    VendaPerdidaGravada = true;
    dm_->Fecha();
    // accept() does not pass through reject(), so the closing question of FormCloseQuery is not
    // asked after a successful save.
    accept();
}

// Asks for confirmation only when there is data to lose, and any answer other than 6 keeps
// everything. Otherwise the record is closed and the dialog returns to its first phase without
// closing.
void TfrmVendasPerdidas::btDesfazClick() {
    if (regras_->TemDados() &&
        Mensagem(QStringLiteral(
                     "Foi informado dados para venda não efetivada. Deseja abandonar estas informações?"),
                 QStringLiteral("Abandono de alteração"), 3) != 6)
        return;
    dm_->Fecha();
    HabilitaVenda(false);
    Limpa();
    SugereConsumidor();
}

// Tells reject() whether the dialog may close. Nothing is asked when there is no data or when OK
// is disabled, meaning no sale is open. Answer 6 tries to save, 7 closes without saving, and any
// other keeps the dialog open.
bool TfrmVendasPerdidas::FormCloseQuery() {
    if (!regras_->TemDados()) return true;
    if (!btOk->isEnabled()) return true;
    const int r = Mensagem(QStringLiteral("Dados informados. Salvar informações antes de fechar?"),
                           QStringLiteral("Confirmação"), 4);
    if (r == 6) {
        btOkClick();
        return false; // a save closes the dialog itself; a failed one keeps it open
    }
    return r == 7;
}

// QDialog also sends the window's close button here, so the question covers that route as well.
// fecha starts as true: the dialog stays open only when FormCloseQuery has answered false.
void TfrmVendasPerdidas::reject() {
    bool fecha = true;
    Protegido(this, [this, &fecha] { fecha = FormCloseQuery(); });
    if (!fecha) return;
    dm_->Fecha();
    QDialog::reject();
}

void TfrmVendasPerdidas::keyPressEvent(QKeyEvent* e) {
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
        QDialog::keyPressEvent(e);
        return;
    }
    switch (e->key()) {
    case Qt::Key_F12:
        Protegido(this, [this] { btOkClick(); });
        return;
    case Qt::Key_Escape:
        // an Esc that abandons the data also closes the dialog
        if (btDesfaz->isEnabled()) Protegido(this, [this] { btDesfazClick(); });
        // The button is tested again because the call above may have changed it. If the user
        // refuses to abandon the data, btDesfaz is still enabled and the dialog stays open; if it
        // was disabled from the start, Esc closes at once.
        if (!btDesfaz->isEnabled()) reject();
        return;
    default:
        // Enter moves to the next control; keys that EnterProximoControle does not take keep their
        // normal QDialog handling.
        if (!EnterProximoControle(this, e)) QDialog::keyPressEvent(e);
    }
}

bool TfrmVendasPerdidas::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        // HabilitaVenda(true) disables RefPro, and Qt takes the focus from a field being disabled.
        // The enabled test stops that from loading the product a second time.
        if (o == RefPro && RefPro->isEnabled()) Protegido(this, [this] { RefProExit(); });
        if (o == edComplemento) Protegido(this, [this] { edComplementoExit(); });
        if (o == CodigoCliente) Protegido(this, [this] { CodigoClienteExit(); });
        if (o == edQTDPerd) Protegido(this, [this] { edQTDPerdExit(); });
        if (o == edNome) Protegido(this, [this] { edNomeExit(); });
    }
    // The exit handlers only react to the event; it still goes on to the field, which needs it for
    // its own focus handling.
    return QDialog::eventFilter(o, e);
}

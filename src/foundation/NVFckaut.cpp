/*
 * Builds a small modal prompt for a name and a password, checks them and hands the confirmed user
 * back to the caller. Autoriza and Solicita both go through Mostra, which resets the form with
 * FormShow and waits in ShowModal until btnOKClick or btnSaiClick calls done. The result travels
 * through FILUSU, CODUSU and PERMIS, copied out only after an OK. A caller that wants the seller
 * row must call MostraVendedor before asking, because FormShow takes the window height and the
 * first focus from it.
 */
#include "foundation/NVFckaut.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFNGERUsuario.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmAutoriza* frmAutoriza = nullptr;
QString UsuarioAutorizado;
QString VendedorAutorizado;

namespace {

// Rows of the prompt: seller (when shown), name, password.
constexpr int kLinhaVendedor = 12;
constexpr int kAlturaLinha = 30;
constexpr int kLarguraJanela = 270;
// Height for the name and password rows alone; FormShow adds one kAlturaLinha for the seller row,
// giving 158 + 30 = 188.
constexpr int kAlturaJanela = 158;

// Turns typed text into capitals. textEdited reports only the user's edits, so the setText inside
// does not call the handler again, and text set by code is not converted here.
void maiusculas(QLineEdit* ed) {
    QObject::connect(ed, &QLineEdit::textEdited, ed, [ed](const QString& t) {
        const QString m = t.toUpper();
        if (m == t) return;
        // setText moves the cursor to the end; without restoring the position, typing in the
        // middle of a word would jump.
        const int pos = ed->cursorPosition();
        ed->setText(m);
        ed->setCursorPosition(pos);
    });
}

void obrigatorio(QLineEdit* ed) {
    QPalette p = ed->palette();
    p.setColor(QPalette::Base, CorObrigatorio);
    ed->setPalette(p);
    ed->setProperty("NVCor", CorObrigatorio);
}

// A focus change the user made (not a message box taking the window).
bool saidaDoUsuario(const QEvent* e) {
    // The cast relies on the caller having checked that this is a focus event.
    const auto r = static_cast<const QFocusEvent*>(e)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

} // namespace

TfrmAutoriza::TfrmAutoriza(QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("frmAutoriza"));
    setWindowTitle(QStringLiteral("Autorização"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    lbVendedor = new QLabel(QStringLiteral("Vendedor"), this);
    lbVendedor->setObjectName(QStringLiteral("lbVendedor"));
    edVendedor = new QLineEdit(this);
    edVendedor->setObjectName(QStringLiteral("edVendedor"));
    Label1 = new QLabel(QStringLiteral("Supervisor"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edNome = new QLineEdit(this);
    edNome->setObjectName(QStringLiteral("edNome"));
    lbSenha = new QLabel(QStringLiteral("Senha Sistema"), this);
    lbSenha->setObjectName(QStringLiteral("lbSenha"));
    edSenha = new QLineEdit(this);
    edSenha->setObjectName(QStringLiteral("edSenha"));
    edSenha->setEchoMode(QLineEdit::Password);
    // The property takes a character code; 42 is the asterisk.
    edSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    btnOk = new QPushButton(QStringLiteral("O&K"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setToolTip(QStringLiteral("Checar nome do supervisor e senha para prosseguir"));
    btnSai = new QPushButton(QStringLiteral("Sair"), this);
    btnSai->setObjectName(QStringLiteral("btnSai"));
    btnSai->setToolTip(QStringLiteral("Sair"));
    for (QPushButton* b : {btnOk, btnSai}) {
        // An auto-default button would click itself on Enter; with this off the key can reach the
        // dialog, where FormKeyDown treats it as OK.
        b->setAutoDefault(false);
        b->resize(85, 27);
    }
    for (QLineEdit* ed : {edNome, edSenha, edVendedor}) {
        obrigatorio(ed);
        ed->installEventFilter(this);
    }
    maiusculas(edNome);
    maiusculas(edVendedor);
    lbVendedor->hide();
    edVendedor->hide();
    MostraVendedor(false);
    CarregaGlifo(btnOk, Glifo::Ok, 16);
    CarregaGlifo(btnSai, Glifo::Sair, 16);

    connect(btnOk, &QPushButton::clicked, this, [this] { Protegido(this, [this] { btnOKClick(); }); });
    connect(btnSai, &QPushButton::clicked, this, [this] { btnSaiClick(); });
    qrDinVendedor.Name = QStringLiteral("qrDinVendedor");
    qrDinVendedor.DatabaseName = QStringLiteral("Geral");
    // Only the first instance registers itself; later ones leave the pointer alone, and the
    // destructor clears it only for the instance it points to.
    if (!frmAutoriza) frmAutoriza = this;
}

TfrmAutoriza::~TfrmAutoriza() {
    if (frmAutoriza == this) frmAutoriza = nullptr;
}

// Lays the rows out from the top at 30 pixels each. With the seller the rows start at 12, 42 and
// 72 and the buttons at 114; without it they start at 12 and 42 and the buttons at 84. The window
// height is not touched here.
void TfrmAutoriza::MostraVendedor(bool Mostra) {
    lbVendedor->setVisible(Mostra);
    edVendedor->setVisible(Mostra);
    int y = kLinhaVendedor;
    if (Mostra) {
        lbVendedor->setGeometry(12, y + 3, 90, 21);
        edVendedor->setGeometry(110, y, 145, 23);
        y += kAlturaLinha;
    }
    Label1->setGeometry(12, y + 3, 90, 21);
    edNome->setGeometry(110, y, 145, 23);
    y += kAlturaLinha;
    lbSenha->setGeometry(12, y + 3, 90, 21);
    edSenha->setGeometry(110, y, 145, 23);
    y += kAlturaLinha + 12;
    btnOk->move(34, y);
    btnSai->move(127, y);
}

void TfrmAutoriza::FormShow() {
    edNome->clear();
    edSenha->clear();
    // Emptied so that a cancelled prompt does not leave the previous user's data behind.
    FILUSU.clear();
    CODUSU.clear();
    PERMIS.clear();
    // Back to 0 because eventFilter checks the fields on leaving only while the result is 0.
    setResult(0);
    edNome->setFocus();
    // This runs before the dialog is shown, when isVisible would still be false; isHidden tells
    // whether the row itself was hidden.
    const bool vendedor = !edVendedor->isHidden();
    if (vendedor) {
        // Replaces the label Mostra has just set, so the Supervisor argument does not affect it
        // when the seller row is shown.
        Label1->setText(QStringLiteral("Responsável"));
        edVendedor->setFocus();
    }
    btnOk->move(34, btnOk->y());
    btnSai->move(127, btnSai->y());
    // the seller row, when the caller shows it, takes one more row of height
    resize(kLarguraJanela, kAlturaJanela + (vendedor ? kAlturaLinha : 0));
    // The prefill comes after the clearing above. A blank remembered seller leaves the field's
    // current text, since edVendedor is not cleared; the password is never prefilled.
    if (!VendedorAutorizado.trimmed().isEmpty()) edVendedor->setText(VendedorAutorizado);
    if (!UsuarioAutorizado.trimmed().isEmpty()) edNome->setText(UsuarioAutorizado);
}

// A name made only of digits is taken as a code and filled with zeros on the left to ten places,
// so "123" becomes "0000000123". Login names with letters stay as typed.
void TfrmAutoriza::edNomeExit() {
    const QString t = edNome->text();
    if (!t.isEmpty() && EhSomenteDigitos(t)) edNome->setText(PreencheEsquerda(t, QLatin1Char('0'), 10));
}

// Looks the seller up when the field is left. The query stays open afterwards, and an empty result
// warns and sends the focus back.
void TfrmAutoriza::edVendedorExit() {
    AbreUsuarioPorApelido(qrDinVendedor, Session().FirstDatabase(), edVendedor->text().trimmed().toUpper());
    if (qrDinVendedor.IsEmpty()) {
        Dialogs().MessageDlg(QStringLiteral("Vendedor não cadastrado!"), QStringLiteral("Aviso"),
                             TMsgDlgType::mtWarning, mbOK);
        edVendedor->setFocus();
    }
}

void TfrmAutoriza::btnOKClick() {
    if (edNome->text().trimmed().isEmpty()) {
        Mensagem(QStringLiteral("Informe o supervisor!"), QStringLiteral("Mensagem"), 1);
        edNome->setFocus();
        return;
    }
    // Unlike the name, the password is not trimmed: spaces count as characters.
    if (edSenha->text().isEmpty()) {
        Mensagem(QStringLiteral("Informe a senha!"), QStringLiteral("Mensagem"), 1);
        edSenha->setFocus();
        return;
    }
    // On success the typed names are remembered before done closes the prompt. On failure the
    // dialog stays open with its texts, and the focus returns to the password.
    if (AutenticaUsuario(edNome->text().trimmed().toUpper(), edSenha->text(), FILUSU, CODUSU, PERMIS)) {
        VendedorAutorizado = edVendedor->text();
        UsuarioAutorizado = edNome->text();
        done(QDialog::Accepted);
        return;
    }
    Mensagem(QStringLiteral("Supervisor ou senha não conferem!"), QStringLiteral("Mensagem"), 1);
    edSenha->setFocus();
}

void TfrmAutoriza::btnSaiClick() {
    done(QDialog::Rejected);
}

// Returns true when the key was used. Both eventFilter and keyPressEvent call it, so Escape and
// Enter work the same in a text field and elsewhere in the dialog.
bool TfrmAutoriza::FormKeyDown(int tecla) {
    if (tecla == Qt::Key_Escape) {
        btnSaiClick();
        return true;
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        Protegido(this, [this] { btnOKClick(); });
        return true;
    }
    return false;
}

bool TfrmAutoriza::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && FormKeyDown(static_cast<QKeyEvent*>(e)->key())) return true;
    // After an OK the result is no longer 0, so the focus lost while the dialog closes does not
    // start another lookup or warning.
    if (e->type() == QEvent::FocusOut && saidaDoUsuario(e) && result() == 0) {
        if (o == edNome)
            edNomeExit();
        else if (o == edVendedor)
            Protegido(this, [this] { edVendedorExit(); });
    }
    return QDialog::eventFilter(o, e);
}

void TfrmAutoriza::keyPressEvent(QKeyEvent* e) {
    if (!FormKeyDown(e->key())) QDialog::keyPressEvent(e);
}

int TfrmAutoriza::Mostra(bool Supervisor) {
    Label1->setText(Supervisor ? QStringLiteral("Supervisor") : QStringLiteral("Usuário"));
    FormShow();
    return Dialogs().ShowModal(this);
}

// Cancelling returns before the output arguments are touched. A refusal, however, has already
// filled them, so callers must go by the return value.
int TfrmAutoriza::Autoriza(QString& Filial, QString& Codigo, bool Supervisor, int Permissao,
                           QString& Permissoes) {
    if (Mostra(Supervisor) != mrOk) return 2;
    Filial = FILUSU;
    Codigo = CODUSU;
    Permissoes = PERMIS;
    const QString nome = edNome->text();
    // the schema owner holds every permission, by login name or by his external code
    if (nome.trimmed().compare(DonoBanco(true), Qt::CaseInsensitive) == 0) return 0;
    // Permissions are numbered from 1 and PERMIS holds one character for each: permission 3 reads
    // index 2 and needs an "S". A number below 1 or past the end grants nothing here and goes on
    // to the owner check.
    if (Permissao >= 1 && Permissao <= PERMIS.size() && PERMIS.at(Permissao - 1) == QLatin1Char('S'))
        return 0;
    // Looked up last, so the database is asked only when neither the login name nor the permission
    // string was enough.
    const QString apelido = ApelidoPorCodigoExterno(Session().FirstDatabase(), nome);
    if (!apelido.isEmpty() && apelido.compare(DonoBanco(true), Qt::CaseInsensitive) == 0) return 0;
    const QString numero = Permissao == 1 ? QStringLiteral("1 - Cadastrar Parceiro.")
                                          : PreencheEsquerda(QString::number(Permissao), QLatin1Char('0'), 3);
    Dialogs().MessageDlg(
        QStringLiteral("Você não possui privilégios suficientes para esta operação.\nPermissão: ") + numero,
        QStringLiteral("Aviso"), TMsgDlgType::mtWarning, mbOK);
    return 1;
}

int TfrmAutoriza::ConfereAutorizacao(QString& Filial, QString& Codigo, bool Supervisor, int Permissao) {
    QString permissoes;
    return Autoriza(Filial, Codigo, Supervisor, Permissao, permissoes);
}

// Accepts whoever passes the password check; PERMIS is handed back for the caller to judge.
int TfrmAutoriza::Solicita(QString& Filial, QString& Codigo, bool Supervisor, QString& Permissoes) {
    if (Mostra(Supervisor) != mrOk) return 2;
    Filial = FILUSU;
    Codigo = CODUSU;
    Permissoes = PERMIS;
    return 0;
}

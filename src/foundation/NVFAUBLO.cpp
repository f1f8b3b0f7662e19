/*
 * Runs two modal prompts on one shared dialog: one takes a name and password to lock the program,
 * the other releases it. Each static entry gets the instance from Cria, prepares the fields and
 * stores its own check in confirma_ before showing it. OK, F12, Enter in the password field and
 * leaving that field all reach the check through Confere, and a passed check ends the dialog with
 * done. The file-level name and key carry what the unlock check compares against, and a non-empty
 * name is what ProgramaBloqueado reports as locked.
 */
#include "foundation/NVFAUBLO.h"
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFNGERUsuario.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <algorithm>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>

TfrmBloqueio* frmBloqueio = nullptr;

namespace {

// Held only while the unlock prompt is up.
QString usuarioBloqueio;
QString chaveBloqueio;

// A character no one types marks a lock key, so that it is never taken for a password.
constexpr QChar kMarcaChave(0x01);

// Drawn at random on first use and then kept, so a lock key matches only within the run of the
// program that made it.
const QString& sal() {
    static const QString s = QString::number(QRandomGenerator::system()->generate64(), 36);
    return s;
}

bool ehChave(const QString& s) {
    return s.startsWith(kMarcaChave);
}

// The cast is valid only for focus events, so the caller tests for FocusOut first. Losing focus to
// another window or a popup is not the user leaving the field; counting it would run the password
// check when he merely switches windows.
bool saidaDoUsuario(const QEvent* e) {
    const auto r = static_cast<const QFocusEvent*>(e)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

void aviso(const QString& texto) {
    Mensagem(texto, QStringLiteral("Mensagem"), 1);
}

} // namespace

// Does not change the case itself: callers upper-case first, otherwise "abc" and "ABC" would give
// different keys.
QString ChaveBloqueio(const QString& Senha) {
    return kMarcaChave + MD5Hexa(sal() + Senha);
}

bool ProgramaBloqueado() {
    return !usuarioBloqueio.isEmpty();
}

TfrmBloqueio::TfrmBloqueio(QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("frmBloqueio"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    gbAcesso = new QGroupBox(this);
    gbAcesso->setGeometry(6, 4, 258, 96);
    lbNome = new QLabel(QStringLiteral("Usuário"), gbAcesso);
    lbNome->setGeometry(10, 14, 60, 21);
    edNome = new QLineEdit(gbAcesso);
    edNome->setObjectName(QStringLiteral("edNome"));
    edNome->setGeometry(80, 14, 165, 23);
    lbSenha = new QLabel(QStringLiteral("Senha"), gbAcesso);
    lbSenha->setGeometry(10, 44, 60, 21);
    edSenha = new QLineEdit(gbAcesso);
    edSenha->setObjectName(QStringLiteral("edSenha"));
    edSenha->setGeometry(80, 44, 165, 23);
    edSenha->setEchoMode(QLineEdit::Password);
    edSenha->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    // below the box: seen only at the unlock prompt's height
    laLibera = new QLabel(this);
    laLibera->setObjectName(QStringLiteral("laLibera"));
    laLibera->setAlignment(Qt::AlignCenter);
    laLibera->setWordWrap(true);
    laLibera->setGeometry(6, 102, 258, 34);
    btnSai = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnSai->setObjectName(QStringLiteral("btnSai"));
    btnSai->setToolTip(QStringLiteral("Desistir do acesso.Via tecla use Esc"));
    btnSai->setGeometry(40, 138, 90, 27);
    btnOk = new QPushButton(QStringLiteral("    O&K"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setToolTip(QStringLiteral("Checar o nome e a senha para prosseguir.Via tecla use F12"));
    btnOk->setGeometry(140, 138, 90, 27);
    // toolbar buttons: a click on them leaves the focus where it is, so leaving the password
    // field runs no check of a Cancelar that only wants to give up
    for (QPushButton* b : {btnSai, btnOk}) {
        // Keeps QDialog from turning Enter into a click on one of these buttons; eventFilter
        // decides what Enter does in each field.
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    edNome->installEventFilter(this);
    edSenha->installEventFilter(this);
    connect(btnOk, &QPushButton::clicked, this, [this] { Confere(); });
    connect(btnSai, &QPushButton::clicked, this, [this] { btnSaiClick(); });
    // At this height the buttons, placed at 138, lie below the visible edge, so the lock prompt is
    // worked from the keyboard: Enter or F12 confirms, Esc gives up.
    resize(270, 109);
}

TfrmBloqueio::~TfrmBloqueio() {
    if (frmBloqueio == this) frmBloqueio = nullptr;
}

TfrmBloqueio* TfrmBloqueio::Cria() {
    if (!frmBloqueio) frmBloqueio = new TfrmBloqueio(nullptr);
    return frmBloqueio;
}

void TfrmBloqueio::Libera() {
    delete frmBloqueio;
    frmBloqueio = nullptr;
}

bool TfrmBloqueio::ImpedeAcesso(QString& Usuario, QString& Senha) {
    TfrmBloqueio* f = Cria();
    // Frees the dialog on every way out, so the fields have to be read before the function
    // returns.
    struct Fim {
        ~Fim() { Libera(); }
    } fim;
    f->edNome->clear();
    f->edSenha->clear();
    usuarioBloqueio.clear();
    chaveBloqueio.clear();
    f->edNome->setEnabled(true);
    QPalette p = f->edNome->palette();
    p.setColor(QPalette::Base, CorJanela);
    f->edNome->setPalette(p);
    f->confirma_ = [f] { f->btnOKClick(); };
    f->setWindowTitle(QStringLiteral("Impede acesso"));
    f->resize(270, 109);
    f->edNome->setFocus();
    if (Dialogs().ShowModal(f) != mrOk) return false;
    Usuario = f->edNome->text().trimmed().toUpper();
    Senha = ChaveBloqueio(f->edSenha->text().trimmed().toUpper());
    return true;
}

int TfrmBloqueio::LiberaAcesso(const QString& Usuario, const QString& Senha) {
    TfrmBloqueio* f = Cria();
    struct Fim {
        // the unit keeps the pair only while the prompt is up
        ~Fim() {
            usuarioBloqueio.clear();
            chaveBloqueio.clear();
            Libera();
        }
    } fim;
    // The name is only a proposal: the field stays editable so that a supervisor can put his own
    // in its place.
    f->edNome->setText(Usuario);
    f->edSenha->clear();
    f->laLibera->setText(QStringLiteral("Este programa está bloqueado somente podendo ser liberado por ") +
                         Usuario + QStringLiteral(" ou um supervisor."));
    // A value without the marker is taken as a clear password and digested here, so the check
    // compares keys in either case.
    chaveBloqueio = ehChave(Senha) ? Senha : ChaveBloqueio(Senha.toUpper());
    // ProgramaBloqueado reads an empty name as not locked, hence the blank. The check trims it
    // away, and as it refuses an empty typed name, only a supervisor can release such a lock.
    usuarioBloqueio = Usuario.isEmpty() ? QStringLiteral(" ") : Usuario;
    f->confirma_ = [f] { f->btnOKLiberaClick(); };
    // The hidden button is also the mark of the unlock prompt: FormKeyDown, closeEvent and reject
    // test isHidden() to refuse a dismissal. In the lock prompt it is merely out of view, which
    // does not count as hidden.
    f->btnSai->hide();
    // the message takes the lines it needs (a long user name wraps once more), the button below it
    const int altura = std::max(34, f->laLibera->heightForWidth(258));
    // With the minimum of 34 the button stays at 138 and the dialog is 170 high; a text needing 51
    // moves them to 155 and 187.
    f->laLibera->setGeometry(6, 102, 258, altura);
    f->btnOk->move(140, 104 + altura);
    f->resize(270, 136 + altura);
    f->setWindowTitle(QStringLiteral("Libera acesso"));
    f->edNome->setFocus();
    return Dialogs().ShowModal(f);
}

bool TfrmBloqueio::Preenchidos() const {
    return !edNome->text().isEmpty() && !edSenha->text().isEmpty();
}

void TfrmBloqueio::Confere() {
    // Until one of the two entries has set confirma_ there is nothing to run, and calling an empty
    // std::function would throw.
    if (confirma_) Protegido(this, confirma_);
}

// A refusal shows its message, puts the focus on the field to correct and leaves the dialog open
// for another try.
void TfrmBloqueio::btnOKClick() {
    if (edNome->text().trimmed().isEmpty()) {
        aviso(QStringLiteral("Informe o usuário!"));
        edNome->setFocus();
        return;
    }
    if (edSenha->text().isEmpty()) {
        aviso(QStringLiteral("Informe a senha!"));
        edSenha->setFocus();
        return;
    }
    if (ValidaSenhaUsuario(edNome->text().trimmed().toUpper(), edSenha->text())) {
        done(QDialog::Accepted);
        return;
    }
    aviso(QStringLiteral("Nome ou senha não conferem!"));
    edSenha->setFocus();
}

void TfrmBloqueio::btnOKLiberaClick() {
    if (edNome->text().trimmed().isEmpty()) {
        aviso(QStringLiteral("Informe o usuário!"));
        edNome->setFocus();
        return;
    }
    if (edSenha->text().isEmpty()) {
        aviso(QStringLiteral("Informe a senha!"));
        edSenha->setFocus();
        return;
    }
    const QString nome = edNome->text().trimmed().toUpper();
    // the locking user needs no database: he is let in first, so that a lost connection
    // never leaves the program locked for good
    if (ChaveBloqueio(edSenha->text().toUpper()) == chaveBloqueio &&
        nome == usuarioBloqueio.trimmed().toUpper()) {
        // Set before done, because closeEvent turns away a close of the unlock prompt while this
        // is false.
        liberado_ = true;
        done(QDialog::Accepted);
        return;
    }
    bool supervisor = false;
    QString filial, codigo;
    if (LocalizaUsuario(edNome->text(), filial, codigo)) {
        // Supervisor means level 0 or the name given by DonoBanco(); starting at -1 keeps an unset
        // level from passing as 0. Even that owner name must first be located and have a level.
        int nivel = -1;
        // a user without a level is no supervisor
        if (NivelUsuarioAtivo(Session().FirstDatabase(), filial, codigo, nivel))
            supervisor = nivel == 0 || nome.compare(DonoBanco(), Qt::CaseInsensitive) == 0;
    }
    // The key made at lock time is no use here: a supervisor is checked against his own password.
    // Lacking the rank and mistyping the password end in the same message.
    if (supervisor && ValidaSenhaUsuario(nome, edSenha->text())) {
        liberado_ = true;
        done(QDialog::Accepted);
        return;
    }
    aviso(QStringLiteral("Senha não confere!"));
    edSenha->setFocus();
}

void TfrmBloqueio::btnSaiClick() {
    QDialog::reject();
}

// A name that reads as a number is filled with zeros on the left to ten characters, "123" becoming
// "0000000123"; other names stay as typed.
void TfrmBloqueio::edNomeExit() {
    const QString t = edNome->text();
    bool numero = false;
    t.toLongLong(&numero);
    if (!t.isEmpty() && numero) edNome->setText(PreencheEsquerda(t, QLatin1Char('0'), 10));
}

// True means the key is used up. Esc is swallowed even when Cancelar is hidden, so that QDialog
// never acts on it, and F12 with a field empty does nothing.
bool TfrmBloqueio::FormKeyDown(int tecla) {
    if (tecla == Qt::Key_Escape) {
        if (!btnSai->isHidden()) btnSaiClick();
        return true;
    }
    if (tecla == Qt::Key_F12) {
        if (Preenchidos()) Confere();
        return true;
    }
    return false;
}

bool TfrmBloqueio::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (FormKeyDown(tecla)) return true;
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Moving the focus on brings the name field's FocusOut, and with it edNomeExit, before
            // the password is typed.
            if (o == edNome)
                focusNextChild();
            else if (o == edSenha) {
                if (Preenchidos())
                    Confere();
                else if (edNome->isEnabled())
                    edNome->setFocus();
            }
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && saidaDoUsuario(e) && result() == 0) {
        // Reached only while the result is still 0: an accepted dialog also takes the focus from
        // its field as it closes, which would otherwise run the check a second time.
        if (o == edNome)
            edNomeExit();
        else if (o == edSenha && Preenchidos())
            Confere();
    }
    return QDialog::eventFilter(o, e);
}

void TfrmBloqueio::keyPressEvent(QKeyEvent* e) {
    if (!FormKeyDown(e->key())) QDialog::keyPressEvent(e);
}

void TfrmBloqueio::closeEvent(QCloseEvent* e) {
    // the unlock prompt covers the program until it is unlocked
    if (btnSai->isHidden() && !liberado_) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TfrmBloqueio::reject() {
    // Stops QDialog's own ways of giving up at the unlock prompt. btnSaiClick calls the base
    // version directly and so bypasses this test, which is why FormKeyDown makes its own before
    // calling it.
    if (btnSai->isHidden()) return;
    QDialog::reject();
}

/*
 * Runs the login dialog: it gathers database credentials, server or alias, system user, password
 * and branch, and leaves the attempt itself to Login.Executa(). The constructor builds the widgets
 * and FormCreate fills the choices from the ini file; each show then restores the last login,
 * clears the passwords, loads the stored database credentials and lets command-line values
 * override them, in that order. OK, F12, leaving the branch field or a complete command line start
 * the attempt, all through btnOKClick, where executando_ stops a second one from starting inside
 * the first. Conclui and CancelaLogin close the dialog and record the outcome in Sessao.
 */
#include "shell/NVFSENHA.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "platform/Application.h"
#include "platform/IniFiles.h"
#include "platform/MapListCombo.h"
#include "shell/NVFPRINC.h"
#include "shell/NVUAutenticacaoDB.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>
#include <mutex>

namespace {
// Guards argumentosFixos, which DefineArgumentos writes and argumentos reads.
std::mutex mtxArgs;
// No value means the real command line is used; an empty list is a value and means that there are
// no arguments.
std::optional<QStringList> argumentosFixos;

// Returns the list set by DefineArgumentos, copied while the lock is held, or else the command
// line without the program name: "norvel A B" gives A and B. Before an application object exists
// the result is empty.
QStringList argumentos() {
    {
        std::lock_guard<std::mutex> l(mtxArgs);
        if (argumentosFixos) return *argumentosFixos;
    }
    return QCoreApplication::instance() ? QCoreApplication::arguments().mid(1) : QStringList();
}

// largura is a number of characters, not a width in pixels. Being the maximum length, it also cuts
// longer texts that the program sets.
QLineEdit* edit(QWidget* pai, const QString& nome, int largura, bool senha = false) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(largura);
    if (senha) e->setEchoMode(QLineEdit::Password);
    return e;
}

// The dialog's edits turn typed letters to upper case.
void maiusculas(QLineEdit* e) {
    // textEdited reports the user's typing but not setText, so the setText below does not call
    // this again, and values from the ini file or the command line keep their case. setText moves
    // the cursor to the end; without putting it back, a letter typed in the middle of a word would
    // send the next one to its end.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        if (t != t.toUpper()) {
            const int p = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(p);
        }
    });
}
} // namespace

// Passing no value goes back to the real command line. The list is read at each show of the
// dialog, so it must be set before that.
void TfrmSenha::DefineArgumentos(std::optional<QStringList> Argumentos) {
    std::lock_guard<std::mutex> l(mtxArgs);
    argumentosFixos = std::move(Argumentos);
}

TfrmSenha::TfrmSenha(QWidget* owner) : TFormulario<QDialog>(owner) {
    // the buttons' glyphs (FormCreate) are read before any text is measured: reading them needs
    // no font, and at the program's start the font database is still being filled on a thread of
    // its own (app/main.cpp), which the first text measured waits for
    for (int glifo : {Glifo::Ok, Glifo::Sair})
        DUMMY().img_forms_cor_16.Icon(glifo);
    setObjectName(QStringLiteral("frmSenha"));
    setWindowTitle(QStringLiteral("Inicialização"));
    setModal(true);

    auto* raiz = new QVBoxLayout(this);

    gbServidorBanco = new QGroupBox(QStringLiteral("Banco de Dados"), this);
    gbServidorBanco->setObjectName(QStringLiteral("gbServidorBanco"));
    auto* lServ = new QVBoxLayout(gbServidorBanco);
    edServidor = edit(gbServidorBanco, QStringLiteral("edServidor"), TamanhoCampoLogin::Servidor);
    edServidor->setToolTip(QStringLiteral("Digite aqui o servidor do banco de dados"));
    maiusculas(edServidor);
    cbAlias = new TMapListCombo(gbServidorBanco);
    cbAlias->setObjectName(QStringLiteral("cbAlias"));
    cbAlias->SetMapList(false);
    cbAlias->setEditable(true);
    cbAlias->setToolTip(QStringLiteral("Selecione aqui o servidor do banco de dados"));
    lServ->addWidget(edServidor);
    lServ->addWidget(cbAlias);
    raiz->addWidget(gbServidorBanco);

    rgTipoBanco = new QGroupBox(QStringLiteral("Tipo Banco"), this);
    rgTipoBanco->setObjectName(QStringLiteral("rgTipoBanco"));
    auto* lTipo = new QHBoxLayout(rgTipoBanco);
    rbOracle = new QRadioButton(QStringLiteral("Oracle"), rgTipoBanco);
    rbPostgreSQL = new QRadioButton(QStringLiteral("PostgreSQL"), rgTipoBanco);
    lTipo->addWidget(rbOracle);
    lTipo->addWidget(rbPostgreSQL);
    raiz->addWidget(rgTipoBanco);
    // One connection is enough: the two buttons share a parent and exclude each other, so choosing
    // PostgreSQL also toggles Oracle off.
    connect(rbOracle, &QRadioButton::toggled, this, [this] { rgTipoBancoClick(); });

    gbAutenticacaoSistema = new QGroupBox(QStringLiteral("Autenticação Sistema"), this);
    gbAutenticacaoSistema->setObjectName(QStringLiteral("gbAutenticacaoSistema"));
    auto* lSis = new QGridLayout(gbAutenticacaoSistema);
    edUsuarioNorvel =
        edit(gbAutenticacaoSistema, QStringLiteral("edUsuarioNorvel"), TamanhoCampoLogin::UsuarioNorvel);
    maiusculas(edUsuarioNorvel);
    edSenhaNorvel =
        edit(gbAutenticacaoSistema, QStringLiteral("edSenhaNorvel"), TamanhoCampoLogin::SenhaNorvel, true);
    EditFilial = new TMapListCombo(gbAutenticacaoSistema);
    EditFilial->setObjectName(QStringLiteral("EditFilial"));
    EditFilial->setEditable(true);
    // A branch typed by hand stays in the edit and is not added to the list on Enter.
    EditFilial->setInsertPolicy(QComboBox::NoInsert);
    EditFilial->setToolTip(QStringLiteral("Selecione aqui o local de trabalho"));
    // wide enough for the code and the longest name of a branch ("001 (" + 40 capitals + ")")
    EditFilial->setMinimumContentsLength(58);
    // The width follows the minimum length above and not the items, so filling the list later does
    // not resize the dialog.
    EditFilial->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lSis->addWidget(new QLabel(QStringLiteral("Usuário"), gbAutenticacaoSistema), 0, 0);
    lSis->addWidget(edUsuarioNorvel, 0, 1);
    lSis->addWidget(new QLabel(QStringLiteral("Senha"), gbAutenticacaoSistema), 1, 0);
    lSis->addWidget(edSenhaNorvel, 1, 1);
    lSis->addWidget(new QLabel(QStringLiteral("Filial"), gbAutenticacaoSistema), 2, 0);
    lSis->addWidget(EditFilial, 2, 1);
    raiz->addWidget(gbAutenticacaoSistema);

    gbAutenticacaoBanco = new QGroupBox(QStringLiteral("Autenticação Banco de Dados"), this);
    gbAutenticacaoBanco->setObjectName(QStringLiteral("gbAutenticacaoBanco"));
    auto* lBan = new QGridLayout(gbAutenticacaoBanco);
    edUsuarioDB = edit(gbAutenticacaoBanco, QStringLiteral("edUsuarioDB"), TamanhoCampoLogin::UsuarioDB);
    edSenhaDB = edit(gbAutenticacaoBanco, QStringLiteral("edSenhaDB"), TamanhoCampoLogin::SenhaDB, true);
    lBan->addWidget(new QLabel(QStringLiteral("Usuário"), gbAutenticacaoBanco), 0, 0);
    lBan->addWidget(edUsuarioDB, 0, 1);
    lBan->addWidget(new QLabel(QStringLiteral("Senha"), gbAutenticacaoBanco), 1, 0);
    lBan->addWidget(edSenhaDB, 1, 1);
    raiz->addWidget(gbAutenticacaoBanco);

    auto* botoes = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("O&K"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setToolTip(QStringLiteral("Checa o nome do usuário e senha para prosseguir"));
    // Enter is used by eventFilter to move to the next field, so no button may take it as its
    // default key.
    btnOK->setAutoDefault(false);
    btnSai = new QPushButton(QStringLiteral("&Sair"), this);
    btnSai->setObjectName(QStringLiteral("btnSai"));
    btnSai->setToolTip(QStringLiteral("Abandona o Norvel"));
    btnSai->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btnSai);
    raiz->addLayout(botoes);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnSai, &QPushButton::clicked, this, [this] { btnSaiClick(); });

    // every key passes the dialog first
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    // The loop above reaches only widgets that exist by now, among them the inner edits of the
    // editable combos. A widget created later would need its own filter for Escape, F12 and Enter
    // to work on it.
    installEventFilter(this);

    // Has to come last, since it uses the buttons, the alias combo and the radio buttons built
    // above.
    FormCreate();
}

// Prepares what stays the same between shows: glyphs, the list of aliases and the default kind of
// database. FormShow may replace the selected kind and alias afterwards.
void TfrmSenha::FormCreate() {
    CarregaGlifo(btnOK, Glifo::Ok, 16);
    CarregaGlifo(btnSai, Glifo::Sair, 16);

    cbAlias->ClearItems();
    TIniFile ini(ArquivoIni());
    const QString geral = QStringLiteral("GERAL");
    // The BDE aliases are copied to the ini file only while the key NorvelAlias is absent. It is
    // written only if an alias named NORVEL turns up, so without one the search is repeated each
    // time the dialog is created.
    if (!ini.ValueExists(geral, QStringLiteral("NorvelAlias"))) {
        const QList<TAliasBDE> aliases = AliasesBDE();
        for (int i = 0; i < aliases.size(); ++i) {
            // "PostgreSQL" has 10 characters, so comparing the first 10 also accepts longer driver
            // names such as "PostgreSQL Unicode".
            if (aliases[i].Driver.left(10) == QLatin1String("PostgreSQL"))
                ini.WriteString(geral, QStringLiteral("AliasBDE") + QString::number(i), aliases[i].Nome);
            if (aliases[i].Nome.toUpper() == QLatin1String("NORVEL"))
                ini.WriteBool(geral, QStringLiteral("NorvelAlias"), true);
        }
    }
    // The lines have the form key=value, and the part after the first "=" is the alias:
    // "AliasBDE1=NORVEL_POSTGRESQL" adds NORVEL_POSTGRESQL. The key NorvelAlias does not contain
    // "AliasBDE" and is passed over.
    for (const QString& linha : ini.ReadSectionValues(geral))
        if (linha.contains(QLatin1String("AliasBDE")))
            cbAlias->AddItem(linha.mid(linha.indexOf(QLatin1Char('=')) + 1));

    const bool norvelAlias = ini.ReadBool(geral, QStringLiteral("NorvelAlias"), false);
    bool temPostgres = false;
    for (int i = 0; i < cbAlias->count(); ++i)
        if (cbAlias->itemText(i).toUpper() == QLatin1String("NORVEL_POSTGRESQL")) temPostgres = true;
    // The user gets a choice only when both kinds are set up. Otherwise the group is hidden and
    // the preselection below stands: Oracle with a NORVEL alias, PostgreSQL without.
    rgTipoBanco->setVisible(norvelAlias && temPostgres);
    if (norvelAlias)
        rbOracle->setChecked(true);
    else
        rbPostgreSQL->setChecked(true);
    // Called directly because checking PostgreSQL on a new dialog leaves rbOracle unchecked as
    // before, so its toggled signal is not sent and both edServidor and cbAlias would stay
    // visible.
    rgTipoBancoClick();
    // Default alias, which stays when FormShow finds no remembered login.
    cbAlias->setEditText(QStringLiteral("NORVEL_POSTGRESQL"));

    ConfiguraDiretorioPrivadoBDE();
}

// ULTIMO_SERVIDOR holds a server or an alias depending on ULTIMO_TIPO_BANCO: with "0" it goes to
// edServidor, with "1" to cbAlias, and the other field is emptied. With any other value, or none,
// the defaults of FormCreate remain.
void TfrmSenha::FormShow() {
    TIniFile ini(ArquivoIni());
    const QString geral = QStringLiteral("GERAL");
    const QString tipo = ini.ReadString(geral, QStringLiteral("ULTIMO_TIPO_BANCO"), QString());
    const QString servidor = ini.ReadString(geral, QStringLiteral("ULTIMO_SERVIDOR"), QString());
    const QString usuario = ini.ReadString(geral, QStringLiteral("ULTIMO_USUARIO"), QString());
    if (tipo == QLatin1String("0")) {
        rbOracle->setChecked(true);
        edServidor->setText(servidor);
        edUsuarioNorvel->setText(usuario);
        cbAlias->setEditText(QString());
    } else if (tipo == QLatin1String("1")) {
        rbPostgreSQL->setChecked(true);
        cbAlias->setEditText(servidor);
        edUsuarioNorvel->setText(usuario);
        edServidor->clear();
    }
}

// The order matters: clearing comes first, because CarregaDadosConexao fills edSenhaDB again, and
// BuscaParametros comes last, because its values override the loaded ones and its choice of focus
// depends on which fields are filled and visible.
void TfrmSenha::FormActivate() {
    edSenhaDB->clear();
    edSenhaNorvel->clear();
    EditFilial->ClearItems();
    EditFilial->setEditText(QString());
    EditFilial->AutoDropDown = false;
    Login.Reinicia();
    CarregaDadosConexao();
    BuscaParametros();
}

// Runs at each show, so a dialog shown again starts with empty passwords. The work cannot move to
// the constructor: BuscaParametros asks isVisible(), which is false for child widgets until the
// dialog is shown.
void TfrmSenha::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Protegido(this, [this] {
        FormShow();
        FormActivate();
    });
}

void TfrmSenha::BuscaParametros() {
    const QStringList args = argumentos();
    const TParametrosLogin p = LeParametrosLogin(args);
    // A blank argument leaves the field alone, so a command line without a database password keeps
    // the one CarregaDadosConexao loaded.
    auto poe = [](QLineEdit* e, const QString& v) {
        if (!v.trimmed().isEmpty()) e->setText(v);
    };
    poe(edUsuarioDB, p.UsuarioDB);
    poe(edServidor, p.Servidor);
    poe(edSenhaDB, p.SenhaDB);
    poe(edSenhaNorvel, p.SenhaNorvel);
    if (!p.Filial.trimmed().isEmpty()) EditFilial->setEditText(p.Filial);
    poe(edUsuarioNorvel, p.UsuarioNorvel);
    LoginAutomatico = p.Completo();

    auto primeiroVazio = [](std::initializer_list<QLineEdit*> l) -> QWidget* {
        for (QLineEdit* e : l)
            if (e->text().isEmpty()) return e;
        return nullptr;
    };
    QWidget* foco = nullptr;
    // Focus goes to the first entry still to be filled, and to the branch when nothing is missing.
    // The server counts only while visible, that is, for Oracle. With PostgreSQL, the database
    // group hidden and a remembered user "CAIXA1", the cleared system password gets the focus.
    if (edServidor->text().isEmpty() && edServidor->isEnabled() && edServidor->isVisible())
        foco = edServidor;
    else if (gbAutenticacaoBanco->isVisible())
        foco = primeiroVazio({edUsuarioDB, edSenhaDB, edUsuarioNorvel, edSenhaNorvel});
    else
        foco = primeiroVazio({edUsuarioNorvel, edSenhaNorvel});
    (foco ? foco : static_cast<QWidget*>(EditFilial))->setFocus();

    if (LoginAutomatico) {
        // once the dialog runs: the login, then the dialog closes whatever its outcome
        QTimer::singleShot(0, this, [this] {
            // Cleared just before the attempt, so that only a Conclui called during it counts. If
            // the flag is still false afterwards, the dialog is cancelled instead of waiting for a
            // user.
            concluido_ = false;
            btnOKClick();
            if (!concluido_) CancelaLogin();
        });
    }
}

// Single entry for each way of starting the login. While an attempt runs, further calls return at
// once, for instance an F12 handled while the attempt is showing a message. AntesDoLogin is
// optional and runs first; if it throws, Login.Executa() is not reached.
void TfrmSenha::btnOKClick() {
    if (executando_) return;
    executando_ = true;
    Protegido(this, [this] {
        if (AntesDoLogin) AntesDoLogin();
        Login.Executa();
    });
    executando_ = false;
}

void TfrmSenha::btnSaiClick() {
    CancelaLogin();
}

// Records the failure before closing, so code that looks at Sessao after the dialog finds the flag
// already set. Sessao may be null, and then only the dialog's result tells the outcome.
void TfrmSenha::CancelaLogin() {
    if (Sessao) Sessao->LoginEfetuado = false;
    reject();
}

// Replaces both database fields with the stored values. MostraAutenticacao has the last word on
// showing the group; it is only told whether the stored data were missing.
void TfrmSenha::CarregaDadosConexao() {
    const TDadosConexao d = TAutenticacaoDB::Carrega();
    edUsuarioDB->setText(d.Usuario);
    edSenhaDB->setText(d.Senha);
    gbAutenticacaoBanco->setVisible(TAutenticacaoDB::MostraAutenticacao(!d.Encontrado));
}

void TfrmSenha::GravaDadosConexao() {
    TAutenticacaoDB::Grava(edUsuarioDB->text(), edSenhaDB->text());
}

// Keeps exactly one of the two visible: the server edit for Oracle, the alias combo for
// PostgreSQL.
void TfrmSenha::rgTipoBancoClick() {
    const bool oracle = rbOracle->isChecked();
    edServidor->setVisible(oracle);
    cbAlias->setVisible(!oracle);
}

// Starts the login when enough is filled in. The user NORVEL, in any case of letters, may leave
// the system password blank here: "norvel" with an empty password starts the attempt, "CAIXA1"
// with an empty password does not. Both database fields are needed in either case, even when their
// group is hidden. During a running attempt a change of focus is ignored.
void TfrmSenha::EditFilialExit() {
    if (executando_) return;
    const bool banco = !edUsuarioDB->text().trimmed().isEmpty() && !edSenhaDB->text().trimmed().isEmpty();
    const bool sistema =
        (!edUsuarioNorvel->text().trimmed().isEmpty() && !edSenhaNorvel->text().trimmed().isEmpty()) ||
        edUsuarioNorvel->text().trimmed().toUpper() == QLatin1String("NORVEL");
    if (banco && sistema) btnOKClick();
}

// Takes a copy of the texts as typed, untrimmed. Both Servidor and Alias are filled in, and Oracle
// tells which one applies; the branch is not part of it.
TEntradasLogin TfrmSenha::Entradas() const {
    TEntradasLogin e;
    e.UsuarioDB = edUsuarioDB->text();
    e.SenhaDB = edSenhaDB->text();
    e.Oracle = rbOracle->isChecked();
    e.Servidor = edServidor->text();
    e.Alias = cbAlias->currentText();
    e.UsuarioNorvel = edUsuarioNorvel->text();
    e.SenhaNorvel = edSenhaNorvel->text();
    return e;
}

// Maps a field of the login to its widget; a value without a case leaves the focus where it is.
void TfrmSenha::Foco(TCampoLogin Campo) {
    QWidget* w = nullptr;
    switch (Campo) {
    case TCampoLogin::UsuarioDB:
        w = edUsuarioDB;
        break;
    case TCampoLogin::SenhaDB:
        w = edSenhaDB;
        break;
    case TCampoLogin::Servidor:
        w = edServidor;
        break;
    case TCampoLogin::Alias:
        w = cbAlias;
        break;
    case TCampoLogin::UsuarioNorvel:
        w = edUsuarioNorvel;
        break;
    case TCampoLogin::SenhaNorvel:
        w = edSenhaNorvel;
        break;
    case TCampoLogin::Filial:
        w = EditFilial;
        break;
    }
    if (w) w->setFocus();
}

// isHidden() looks at the group's own state, whereas isVisible() would also be false whenever the
// dialog as a whole is off the screen.
bool TfrmSenha::AutenticacaoBancoVisivel() const {
    return !gbAutenticacaoBanco->isHidden();
}

// Asks as if no stored credentials had been found, so the group can appear even though
// CarregaDadosConexao had hidden it.
void TfrmSenha::MostraAutenticacaoBanco() {
    gbAutenticacaoBanco->setVisible(TAutenticacaoDB::MostraAutenticacao(true));
}

void TfrmSenha::HabilitaOK(bool Habilita) {
    btnOK->setEnabled(Habilita);
}

// concluido_ must be set here, because the automatic login reads it right after btnOKClick and
// would otherwise cancel a login that succeeded.
void TfrmSenha::Conclui() {
    concluido_ = true;
    if (Sessao) Sessao->LoginEfetuado = true;
    accept();
}

// Ends the process at once with code 0: no destructors and no atexit handlers run, so whatever
// must be kept has to be written before the call.
void TfrmSenha::EncerraPrograma() {
    std::_Exit(0);
}

// Sees the events of the dialog and its widgets before they do. Returning true swallows the key,
// so Enter moves on like Tab even on a button, which it does not press.
bool TfrmSenha::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
        case Qt::Key_Escape:
            btnSaiClick();
            return true;
        case Qt::Key_F12:
            btnOKClick();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            focusNextChild();
            return true;
        default:
            break;
        }
    } else if (e->type() == QEvent::FocusOut && (o == EditFilial || o == EditFilial->lineEdit())) {
        // leaving the branch for another entry of the dialog starts the login
        QWidget* proximo = QApplication::focusWidget();
        // By the time FocusOut arrives, focusWidget() already names the next widget; it is null
        // when the focus leaves the program, and then nothing starts. OK is left out because it
        // starts the login itself, Sair because it cancels, and the combo and its inner edit
        // because they are the same field. isAncestorOf keeps out widgets of other windows.
        if (proximo && proximo != btnOK && proximo != btnSai && proximo != EditFilial &&
            proximo != EditFilial->lineEdit() && isAncestorOf(proximo))
            EditFilialExit();
    }
    return QDialog::eventFilter(o, e);
}

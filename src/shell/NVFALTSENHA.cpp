/*
 * Lets a user change a password and judges, after a login, whether the change is due.
 * AbreAlterarSenha makes that judgement and shows gb_Motivo when the password breaks a rule or has
 * expired; bt_OkClick, bt_CancelaClick and done later read that panel's state to tell such a
 * change from a voluntary one. FormShow prepares the fields at each showing, and bt_OkClick checks
 * before it saves. ApelidoAlteracao holds the name logged in, which decides whether the old
 * password must be proved.
 */
#include "shell/NVFALTSENHA.h"
#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFNGERSenha.h"
#include "foundation/NVUFNGERUsuario.h"
#include "foundation/NVUFuncoesUniDAC.h"
#include "foundation/NVUMensagens.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/SysUtils.h"
#include "shell/NVFPRINC.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString ApelidoAlteracao;
bool SenhaForcada = false;

namespace {
// Builds one masked field. The limit of 30 characters holds for the old, new and confirmation
// fields alike, since all three are made here.
QLineEdit* senha(QWidget* pai, const QString& nome, const QString& dica = QString()) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(30);
    if (!dica.isEmpty()) e->setToolTip(dica);
    return e;
}
} // namespace

TfrmAlterarSenha::TfrmAlterarSenha(QWidget* owner) : TFormulario<QDialog>(owner) {
    setObjectName(QStringLiteral("frmAlterarSenha"));
    setWindowTitle(QStringLiteral("Alteração de Senha"));
    // Without dmGeral the statements stay without a connection, so the screen can be built but not
    // used for a lookup.
    if (dmGeral) dm.SetConexao(&dmGeral->Db);

    auto* raiz = new QVBoxLayout(this);
    gb_Motivo = new QGroupBox(QStringLiteral(" Motivo "), this);
    gb_Motivo->setObjectName(QStringLiteral("gb_Motivo"));
    auto* lMot = new QVBoxLayout(gb_Motivo);
    lb_Motivo = new QLabel(gb_Motivo);
    lb_Motivo->setObjectName(QStringLiteral("lb_Motivo"));
    lMot->addWidget(lb_Motivo);
    // The groups start hidden: FormShow reveals the fields and the buttons, while this one waits
    // for AbreAlterarSenha to find a reason.
    gb_Motivo->hide();
    raiz->addWidget(gb_Motivo);

    gb_Norvel = new QGroupBox(QStringLiteral(" Norvel "), this);
    gb_Norvel->setObjectName(QStringLiteral("gb_Norvel"));
    auto* g = new QGridLayout(gb_Norvel);
    cb_Usuario = new TMapListCombo(gb_Norvel);
    cb_Usuario->setObjectName(QStringLiteral("cb_Usuario"));
    cb_Usuario->CharCase = TEditCharCase::ecUpperCase;
    cb_Usuario->setToolTip(QStringLiteral("Relação de usuários do sistema"));
    ed_SenhaAntiga = senha(gb_Norvel, QStringLiteral("ed_SenhaAntiga"));
    ed_SenhaNova = senha(gb_Norvel, QStringLiteral("ed_SenhaNova"),
                         QStringLiteral("Nova senha para o banco e para o sistema"));
    ed_ConfirmaSenha =
        senha(gb_Norvel, QStringLiteral("ed_ConfirmaSenha"), QStringLiteral("Confirma a nova senha"));
    const QStringList rotulos{QStringLiteral("Usuário"), QStringLiteral("Senha Antiga"),
                              QStringLiteral("Nova Senha"), QStringLiteral("Confirmação")};
    const QList<QWidget*> campos{cb_Usuario, ed_SenhaAntiga, ed_SenhaNova, ed_ConfirmaSenha};
    // The labels and fields pair up by index, so both lists must keep the same order and length.
    for (int i = 0; i < campos.size(); ++i) {
        g->addWidget(new QLabel(rotulos[i], gb_Norvel), i, 0);
        g->addWidget(campos[i], i, 1);
    }
    gb_Norvel->hide();
    raiz->addWidget(gb_Norvel);

    pn_CapsLock = new QLabel(QStringLiteral("CAPS LOCK está ativo!"), this);
    pn_CapsLock->setObjectName(QStringLiteral("pn_CapsLock"));
    pn_CapsLock->hide();
    raiz->addWidget(pn_CapsLock);

    pn_Botoes = new QWidget(this);
    pn_Botoes->setObjectName(QStringLiteral("pn_Botoes"));
    auto* lb = new QHBoxLayout(pn_Botoes);
    bt_Cancela = new QPushButton(QStringLiteral("&Cancelar"), pn_Botoes);
    bt_Cancela->setObjectName(QStringLiteral("bt_Cancela"));
    bt_Cancela->setToolTip(QStringLiteral("Cancela alteração de senha"));
    bt_Ok = new QPushButton(QStringLiteral("O&K"), pn_Botoes);
    bt_Ok->setObjectName(QStringLiteral("bt_Ok"));
    bt_Ok->setToolTip(QStringLiteral("Grava alteração da senha"));
    // An auto-default button of a QDialog is pressed by Enter, which here has to move from field
    // to field instead.
    for (QPushButton* b : {bt_Cancela, bt_Ok})
        b->setAutoDefault(false);
    lb->addStretch();
    lb->addWidget(bt_Ok);
    lb->addWidget(bt_Cancela);
    pn_Botoes->hide();
    raiz->addWidget(pn_Botoes);
    connect(bt_Ok, &QPushButton::clicked, this, [this] { Protegido(this, [this] { bt_OkClick(); }); });
    connect(bt_Cancela, &QPushButton::clicked, this, [this] { bt_CancelaClick(); });

    CarregaGlifo(bt_Ok, Glifo::Ok, 16);
    CarregaGlifo(bt_Cancela, Glifo::Cancelar, 16);
    // Key presses go to the widget with the focus, so the filter sits on the children and not on
    // the dialog alone. This has to come after they are created, as a later child would not be
    // watched.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TfrmAlterarSenha::AbreUsuario(const QString& Apelido) {
    dm.AbreUsuario(Apelido);
}

bool TfrmAlterarSenha::AbreAlterarSenha(const QString& SenhaAJulgar) {
    ApelidoAlteracao = Sessao ? Sessao->ApelidoUsuario.trimmed() : QString();
    AbreUsuario(ApelidoAlteracao);
    // The database owner's name marks the master user, compared without regard to case.
    const bool mestre = ApelidoAlteracao.toUpper() == DonoBanco().toUpper();
    QString regra;
    // The same text goes in as new password and as confirmation, so the two cannot differ and what
    // remains is the check of the password itself. A text in regra means it was rejected.
    ValidaNovaSenha(ApelidoAlteracao, SenhaAJulgar, SenhaAJulgar, regra);

    bool abre = false;
    if (!mestre) {
        // Any of these three opens the screen without a question. The expiry date is looked at
        // only when none of them holds.
        if (qr_Usuario.FieldByName(QStringLiteral("CSENHA"))->AsString().isEmpty() || !regra.isEmpty() ||
            SenhaExpirada(ApelidoAlteracao)) {
            abre = true;
        } else if (!qr_Usuario.FieldByName(QStringLiteral("VALSEN"))->IsNull()) {
            const QDateTime hoje = dm.DataHoje();
            const QDateTime validade = qr_Usuario.FieldByName(QStringLiteral("VALSEN"))->AsDateTime();
            // DataHoje is a midnight, so a validity date without a time gives whole days: from the
            // 10th to the 13th are 259200 seconds, and divided by 86400 that is 3.
            const double dias = double(hoje.secsTo(validade)) / 86400.0;
            // The question comes from 1 to 7 days ahead, both included; at 8 days the login goes
            // on without it.
            if (dias <= 7 && dias >= 1)
                abre = Dialogs().MessageDlg(QStringLiteral("Senha expira em ") + FloatToStr(dias) +
                                                QStringLiteral(" dia(s)\r\nDeseja alterá-la agora?"),
                                            QStringLiteral("Confirmação"), TMsgDlgType::mtConfirmation,
                                            mbYes | mbNo) == mrYes;
        }
    } else if (regra.isEmpty()) {
        // For the master user an acceptable password is saved again without opening the screen. A
        // failure is shown, but the method still returns false.
        QString erro;
        GravaNovaSenha(ApelidoAlteracao, SenhaAJulgar, erro);
        if (!erro.isEmpty()) Mensagem(erro, QStringLiteral("Erro"), 0);
    } else {
        abre = true;
    }

    if (abre) {
        // The master user who must change his own password may not pick another user. FormShow
        // only ever disables this list, so the lock lasts.
        if (mestre) cb_Usuario->setEnabled(false);
        // A broken rule takes precedence: a password both rejected and expired is reported as
        // insecure.
        if (!regra.isEmpty()) {
            lb_Motivo->setText(QStringLiteral("Senha insegura"));
            gb_Motivo->show();
        } else if (SenhaExpirada(ApelidoAlteracao)) {
            lb_Motivo->setText(QStringLiteral("Senha expirada"));
            gb_Motivo->show();
        }
    }
    // The row is no longer needed, and bt_OkClick opens it again for the user then selected.
    qr_Usuario.Close();
    return abre;
}

void TfrmAlterarSenha::FormShow() {
    // Read again because the screen may be shown without AbreAlterarSenha having run before.
    ApelidoAlteracao = Sessao ? Sessao->ApelidoUsuario.trimmed() : QString();
    CarregaComboDominio(*cb_Usuario, 39);
    // A name missing from the list falls back to the first entry; an empty list stays without a
    // selection.
    if (!cb_Usuario->SetValue(ApelidoAlteracao) && cb_Usuario->count() > 0) cb_Usuario->setCurrentIndex(0);
    if (cb_Usuario->Value().toUpper() != DonoBanco().toUpper()) cb_Usuario->setEnabled(false);
    gb_Norvel->show();
    pn_Botoes->show();
    VerificaCapsLock();
    ed_SenhaAntiga->setFocus();
}

void TfrmAlterarSenha::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Protegido(this, [this] { FormShow(); });
}

void TfrmAlterarSenha::bt_OkClick() {
    // The checks form a chain over msg: the first failure fills it and the later steps, the saving
    // among them, are skipped.
    const QString usuario = cb_Usuario->Value().trimmed();
    const QString antiga = ed_SenhaAntiga->text().trimmed();
    const QString nova = ed_SenhaNova->text().trimmed();
    const QString confirmacao = ed_ConfirmaSenha->text().trimmed();
    AbreUsuario(usuario);

    QString msg;
    // the owner at work changes any user's password without the old one
    if (ApelidoAlteracao.toUpper() != DonoBanco().toUpper()) {
        const QString csenha = qr_Usuario.FieldByName(QStringLiteral("CSENHA"))->AsString();
        // A filled CSENHA is compared with the MD5 text of what was typed. An empty one means the
        // password is still held in SENHA1 and SENHA2, which are compared in their coded form.
        if (!csenha.isEmpty()) {
            if (MD5Hexa(antiga) != csenha) msg = QStringLiteral("Senha do sistema inválida!");
        } else {
            const QString fil = qr_Usuario.FieldByName(QStringLiteral("FILUSU"))->AsString();
            const QString cod = qr_Usuario.FieldByName(QStringLiteral("CODUSU"))->AsString();
            QString d1, d2;
            // If the first conversion throws, d1 stays empty and the test below counts that as a
            // mismatch, even when SENHA1 is empty too.
            try {
                d1 = CodificaSenha(fil, cod, 1, antiga);
                d2 = CodificaSenha(fil, cod, 2, antiga);
            } catch (const EConvertError&) {
            }
            if (d1.isEmpty() || d1 != qr_Usuario.FieldByName(QStringLiteral("SENHA1"))->AsString() ||
                d2 != qr_Usuario.FieldByName(QStringLiteral("SENHA2"))->AsString())
                msg = QStringLiteral("Senha de acesso ao sistema não confere com a do banco de dados!");
        }
    }
    qr_Usuario.Close();
    // This also holds for the master user, whose old password is not checked: he may leave that
    // field blank as long as the new one is not.
    if (msg.isEmpty() && antiga == nova)
        msg = QStringLiteral("Senha nova deve ser diferente da senha antiga!");
    if (msg.isEmpty()) ValidaNovaSenha(usuario, nova, confirmacao, msg);
    if (msg.isEmpty()) GravaNovaSenha(usuario, nova, msg);
    if (!msg.isEmpty()) {
        Mensagem(msg, QStringLiteral("Erro"), 0);
        return;
    }
    // isHidden tells whether the panel itself was hidden, whatever the visibility of the dialog
    // around it.
    if (!gb_Motivo->isHidden()) {
        // Set before accept, because accept runs done and that reads the flag.
        SenhaForcada = true;
        accept();
        return;
    }
    Mensagem(QStringLiteral("Senha alterada com sucesso!"), QStringLiteral("Atenção"), 1);
    if (Sessao) Sessao->SenhaBanco = ed_SenhaNova->text();
    if (cb_Usuario->isEnabled()) {
        // the owner goes on with the next user
        ed_SenhaAntiga->clear();
        ed_SenhaNova->clear();
        ed_ConfirmaSenha->clear();
        focusNextChild();
    } else {
        accept();
    }
}

void TfrmAlterarSenha::bt_CancelaClick() {
    // Like the confirmation, this must come before reject, which leads to done.
    if (!gb_Motivo->isHidden()) SenhaForcada = false;
    reject();
}

void TfrmAlterarSenha::done(int r) {
    // a forced change decides whether the login stands; any other change leaves it as it was
    if (!gb_Motivo->isHidden() && Sessao) Sessao->LoginEfetuado = SenhaForcada;
    QDialog::done(r);
}

void TfrmAlterarSenha::VerificaCapsLock() {
    // An empty std::function throws when called, so its presence is tested first.
    pn_CapsLock->setVisible(EstadoCapsLock && EstadoCapsLock());
}

bool TfrmAlterarSenha::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Refreshed at each key press, as there is no other notice of the key's state while the screen
    // is open.
    VerificaCapsLock();
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (k->key() == Qt::Key_Escape) {
        // Returning true keeps the key from QDialog, whose own Escape handling would reject
        // without passing through bt_CancelaClick.
        bt_CancelaClick();
        return true;
    }
    if (k->key() == Qt::Key_F12) {
        Protegido(this, [this] { bt_OkClick(); });
        return true;
    }
    if (o == ed_ConfirmaSenha && enter) {
        // Enter in the last field saves only when all four fields are filled; otherwise it moves
        // the focus on.
        if (!cb_Usuario->Value().isEmpty() && !ed_SenhaAntiga->text().isEmpty() &&
            !ed_SenhaNova->text().isEmpty() && !ed_ConfirmaSenha->text().isEmpty())
            Protegido(this, [this] { bt_OkClick(); });
        else
            focusNextChild();
        return true;
    }
    if (o == ed_SenhaAntiga || o == ed_SenhaNova) {
        if (enter) {
            focusNextChild();
            return true;
        }
        const QString t = k->text();
        const bool controle = k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab ||
                              k->key() == Qt::Key_Backtab || t.isEmpty();
        // Only ASCII letters and digits get through: "a" and "7" pass, "é" (code 233) and "-" are
        // swallowed. Keys without text, such as the arrows, count as control keys and pass.
        const bool permitido = t.size() == 1 && t[0].unicode() < 128 && t[0].isLetterOrNumber();
        if (!controle && !permitido) return true;
    }
    if ((o == cb_Usuario) && enter) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

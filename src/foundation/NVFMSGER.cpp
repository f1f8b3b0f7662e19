/*
 * Turns exceptions into messages for the user. TrataExcecao logs the error and picks a route by
 * its type; a server error goes to MostraErroBanco, which first tries to explain a violated
 * constraint (MontaMensagem) and then to pick out an application error number (ExtraiCodigo). If
 * either works, the dialog shows the friendly text, with the server's own text behind the details
 * button; otherwise a plain message box appears. The two texts are kept in exibido_ and original_,
 * which must be filled before the dialog is shown, because showEvent copies from them.
 */
#include "foundation/NVFMSGER.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVUFNGERDicionario.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QScreen>
#include <QShortcut>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// The first dialog built while none is registered; the constructor sets it and the destructor
// clears it.
TfrmMsgDBError* frmMsgDBError = nullptr;

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString entreAspas(const QString& s) {
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// Tells which characters belong to a constraint name. It knows capitals only, so ExtraiRestricao
// converts the text to upper case before using it.
bool letraOuDigito(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_');
}

// The server's raw text: its message with the detail and hint lines.
QString textoServidor(const EDBError& e) {
    QString t = e.Message;
    if (!e.Detail.isEmpty()) t += CRLF + QStringLiteral("DETAIL: ") + e.Detail;
    if (!e.Hint.isEmpty()) t += CRLF + QStringLiteral("HINT: ") + e.Hint;
    return t;
}

} // namespace

TfrmMsgDBError::TfrmMsgDBError(QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("frmMsgDBError"));
    setWindowTitle(QStringLiteral("Aviso"));
    resize(500, 200);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(5, 5, 5, 0);
    Quadro = new QTextEdit(this);
    Quadro->setObjectName(QStringLiteral("Quadro"));
    Quadro->setReadOnly(true);
    Quadro->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Quadro->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette p = Quadro->palette();
    p.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    Quadro->setPalette(p);
    QFont f = Quadro->font();
    f.setPixelSize(13);
    Quadro->setFont(f);
    raiz->addWidget(Quadro, 1);
    auto* rodape = new QWidget(this);
    rodape->setFixedHeight(34);
    auto* barra = new QHBoxLayout(rodape);
    barra->addStretch(1);
    btDetalhe = new QToolButton(rodape);
    btDetalhe->setObjectName(QStringLiteral("btDetalhe"));
    btDetalhe->setText(QStringLiteral("&Detalhes"));
    btDetalhe->setToolTip(QStringLiteral("Exibe Detalhes"));
    btDetalhe->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btDetalhe->setIcon(DUMMY().img_forms_cor_16.Icon(0));
    btOk = new QToolButton(rodape);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setText(QStringLiteral("O&K"));
    btOk->setToolTip(QStringLiteral("Confirma. Via teclado use F12"));
    btOk->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btOk->setIcon(DUMMY().img_forms_cor_16.Icon(50));
    barra->addWidget(btDetalhe);
    barra->addWidget(btOk);
    raiz->addWidget(rodape);
    connect(btDetalhe, &QToolButton::clicked, this, [this] { btDetalheClick(); });
    connect(btOk, &QToolButton::clicked, this, [this] { btOkClick(); });
    new QShortcut(QKeySequence(Qt::Key_F12), this, [this] { btOkClick(); });

    if (!frmMsgDBError) frmMsgDBError = this;
    SetApplicationExceptionHandler([this](QObject* s, const std::exception& e) { TrataExcecao(s, e); });
}

TfrmMsgDBError::~TfrmMsgDBError() {
    if (frmMsgDBError == this) {
        frmMsgDBError = nullptr;
        SetApplicationExceptionHandler(nullptr);
    }
}

// The handlers capture this dialog, so it has to outlive the data set's use of them. Post, edit
// and delete share one handler; apply errors need their own because the action type differs.
void TfrmMsgDBError::Conecta(TDataSet* ds) {
    ds->OnEditError = ds->OnPostError = ds->OnDeleteError =
        [this](TDataSet* d, EDatabaseError& e, TDataAction& a) { TrataErroDataSet(d, e, a); };
    ds->OnUpdateError = [this](TDataSet* d, EDatabaseError& e, TUpdateKind k, TUpdateAction& a) {
        TrataErroAtualizacao(d, e, k, a);
    };
}

// The error goes through HandleException, not straight to TrataExcecao, and the action is set to
// abort once that call returns.
void TfrmMsgDBError::TrataErroAtualizacao(TDataSet*, EDatabaseError& e, TUpdateKind, TUpdateAction& action) {
    HandleException(nullptr, e);
    action = TUpdateAction::uaAbort;
}

void TfrmMsgDBError::TrataErroDataSet(TDataSet*, EDatabaseError& e, TDataAction& action) {
    HandleException(nullptr, e);
    action = TDataAction::daAbort;
}

// Logs first, then chooses among three displays: the decoded server error, the translated data set
// error, or the plain box. A failure inside the first two is swallowed and ends in the plain box,
// so the user still sees the original message.
void TfrmMsgDBError::TrataExcecao(QObject*, const std::exception& e) {
    QApplication::beep();
    const QString msg = QString::fromUtf8(e.what());
    try {
        GravaLogErro(msg, QStringLiteral("ERRO"), QStringLiteral("Aviso de Erro Geral"));
    } catch (...) {
        // a log that cannot be written does not stop the message
    }
    try {
        // Tested before EDatabaseError, so that an error that is both gets its constraint decoded
        // and not just a few phrases translated.
        if (auto* db = dynamic_cast<const EDBError*>(&e)) {
            MostraErroBanco(*db);
            return;
        }
        if (dynamic_cast<const EDatabaseError*>(&e)) {
            QString t = msg;
            // Replaces the first occurrence only and leaves the text alone when the phrase is
            // absent. Together the calls turn "5 is not a valid value for field X. The allowed
            // range is 1 to 3" into "5 não é um valor válido para o campo X. O intervalo válido é
            // de 1 até 3".
            auto troca = [&t](const QString& de, const QString& para) {
                int i = t.indexOf(de);
                if (i >= 0) t.replace(i, de.size(), para);
            };
            troca(QStringLiteral("is not a valid value for field"),
                  QStringLiteral("não é um valor válido para o campo"));
            troca(QStringLiteral("The allowed range is"), QStringLiteral("O intervalo válido é de"));
            troca(QStringLiteral(" to "), QStringLiteral(" até "));
            troca(QStringLiteral("~"), QStringLiteral(" "));
            Mensagem(t, QStringLiteral("Erro!"), 0);
            return;
        }
    } catch (...) {
        // falls back to the plain box below
    }
    Dialogs().MessageDlg(msg, QStringLiteral("Erro"), TMsgDlgType::mtError, mbOK);
}

// Prepares both texts and decides between the dialog and the plain box. The plain box uses
// e.Message and not exibido_, because ExtraiCodigo may have cut exibido_ even when it returns
// false.
void TfrmMsgDBError::MostraErroBanco(const EDBError& e) {
    original_ = textoServidor(e);
    exibido_ = e.Message;
    // Lends the error's constraint, table and column to ExtraiRestricao. The pointer is valid only
    // during this call, hence the reset below, which is reached after an exception too.
    atual_ = &e;
    bool amigavel = false;
    try {
        amigavel = MontaMensagem(exibido_) || ExtraiCodigo(exibido_);
    } catch (...) {
        amigavel = false; // a dictionary that cannot be read gives the plain box
    }
    atual_ = nullptr;
    if (amigavel) {
        Dialogs().ShowModal(this);
        return;
    }
    Dialogs().MessageDlg(e.Message, QStringLiteral("Erro"), TMsgDlgType::mtError, mbOK);
}

// Cuts the text down to the message behind a "PG-" or "ORA-" number and accepts numbers above
// 20000. "PG-20001 Pedido fechado" gives 20001, leaves "Pedido fechado" and returns true; exactly
// 20000 returns false. A number that cannot be read counts as 0 and is refused. When "PG-" is
// found, "ORA-" is not tried.
bool TfrmMsgDBError::ExtraiCodigo(QString& texto) {
    // Line breaks become blanks so that a number or a message at the end of a line is still
    // followed by the blank the searches below look for.
    texto.replace(CRLF, QStringLiteral(" "));
    int numero = 0;
    int i = texto.indexOf(QLatin1String("PG-"));
    if (i >= 0) {
        texto = texto.mid(i + 3);
        int b = texto.indexOf(QLatin1Char(' '));
        if (b >= 0) {
            numero = texto.left(b).toInt();
            texto = texto.mid(b + 1);
        }
        return numero > 20000;
    }
    i = texto.indexOf(QLatin1String("ORA-"));
    if (i >= 0) {
        texto = texto.mid(i + 4);
        int c = texto.indexOf(QLatin1String(": "), 1);
        if (c >= 0) {
            numero = texto.left(c).toInt();
            texto = texto.mid(c + 2);
        }
        int outro = texto.indexOf(QLatin1String("ORA-"));
        if (outro >= 0) texto = texto.left(outro);
        return numero > 20000;
    }
    return false;
}

// Finds a constraint name in up to three places: the name sent by the server, a known prefix
// inside the text, and last a table and column named in a NULL error, from which an NN_ name is
// built. The result is in upper case. Without a current error in atual_ only the text is used.
bool TfrmMsgDBError::ExtraiRestricao(const QString& texto, QString& restricao) {
    // the server names the violated constraint itself: that name comes first
    if (atual_ && !atual_->Constraint.isEmpty()) {
        QString n = atual_->Constraint.toUpper();
        static const char* const prefixos[] = {"PK_", "FK_", "CK_", "NN_", "AK_", "UQ_"};
        for (const char* p : prefixos)
            if (n.startsWith(QLatin1String(p))) {
                restricao = n;
                return true;
            }
        if (n.startsWith(QLatin1String("I_UQ_"))) {
            // Drops the index mark: I_UQ_PRO_COD becomes UQ_PRO_COD, a form that
            // DecodificaRestricao knows.
            restricao = n.mid(2);
            return true;
        }
    }
    QString t = texto;
    // Quoted names such as "NORVEL"."TT_PRO" must read NORVEL.TT_PRO for the table search further
    // down.
    t.remove(QLatin1Char('"'));
    t = t.toUpper();
    // The order of this list decides, not the position in the text. I_UQ_ has to precede UQ_,
    // which it contains, and the forms without an underscore come last so that they do not
    // pre-empt the full prefixes.
    static const char* const busca[] = {"PK_", "FK_", "CK_", "NN_", "AK_", "I_UQ_", "UQ_", "UQ", "PK", "AK"};
    for (const char* p : busca) {
        int i = t.indexOf(QLatin1String(p));
        if (i < 0) continue;
        int j = i;
        while (j < t.size() && letraOuDigito(t[j]))
            ++j;
        QString nome = t.mid(i, j - i);
        QString pre = QLatin1String(p);
        // Restores the missing underscore: PKPRO becomes PK_PRO.
        if (pre == QLatin1String("UQ") || pre == QLatin1String("PK")) nome.insert(2, QLatin1Char('_'));
        if (pre == QLatin1String("I_UQ_")) nome = nome.mid(2);
        restricao = nome;
        return true;
    }
    // a NOT NULL without a name: the server gives table and column
    if (atual_ && atual_->SQLState == QLatin1String("23502") && !atual_->Table.isEmpty() &&
        !atual_->Column.isEmpty()) {
        // Puts the two names into the shape the search below reads. Table tt_pro and column nome
        // give "NORVEL.TT_PRO.NOME) NULL", which ends as NN_PRO_NOME.
        t = QStringLiteral("NORVEL.%1.%2) NULL").arg(atual_->Table.toUpper(), atual_->Column.toUpper());
    }
    static const char* const tabelas[] = {"NORVEL.TT_", "NORVEL.TD_", "NORVEL.TL_",
                                          "NORVEL.TW_", "NORVEL.TP_", "NORVEL.TR_"};
    if (!t.contains(QLatin1String("NULL"))) return false;
    for (const char* tb : tabelas) {
        int i = t.indexOf(QLatin1String(tb));
        if (i < 0) continue;
        // Skips the 7 characters of "NORVEL.", so the table name keeps its TT_ or other prefix for
        // the step below.
        int a = i + 7;
        int ponto = t.indexOf(QLatin1Char('.'), a);
        if (ponto < 0) return false;
        QString tabela = t.mid(a, ponto - a);
        int fecha = t.indexOf(QLatin1Char(')'), ponto + 1);
        // Without a closing bracket the length is -1, which takes the rest of the text.
        QString coluna = t.mid(ponto + 1, fecha < 0 ? -1 : fecha - ponto - 1);
        QString nome = QStringLiteral("NN_%1_%2").arg(tabela, coluna);
        if (nome.contains(QLatin1String("TT_")))
            nome.remove(QLatin1String("TT_"));
        else {
            // These prefixes shrink to one letter: NN_TD_PRO_NOME becomes NN_DPRO_NOME. That gives
            // the four-character code whose first letter BuscaTabela examines.
            static const char* const kinds[][2] = {
                {"TD_", "D"}, {"TL_", "L"}, {"TW_", "W"}, {"TP_", "P"}, {"TR_", "R"}};
            for (auto& k : kinds)
                if (nome.contains(QLatin1String(k[0]))) {
                    nome.replace(QLatin1String(k[0]), QLatin1String(k[1]));
                    break;
                }
        }
        restricao = nome;
        return true;
    }
    return false;
}

// The dictionary is read on the session's database; while that one is inside a transaction
// (which PostgreSQL has aborted at the failed statement) a connection of its own reads it.
TCustomConnection* TfrmMsgDBError::ConexaoDicionario() {
    TDatabase* db = Session().FirstDatabase();
    if (!db || !db->InTransaction()) return db;
    // The extra connection is kept between errors and replaced only when the session's database
    // points to another destination.
    if (!dicionario_ || !dicionario_->MesmoDestino(*db)) {
        dicionario_ = std::make_unique<TCustomConnection>(QStringLiteral("Dicionario"));
        dicionario_->CopiaParametros(*db);
    }
    dicionario_->Connect();
    return dicionario_.get();
}

// Looks up a table code from a constraint name. In a four-character code the first letter marks
// the kind: W, L, P and R are dropped for the look-up (LPRO searches PRO), D stays part of the
// code, and another letter returns false, which makes the whole decoding fail. Codes of other
// lengths are searched as they are.
bool TfrmMsgDBError::BuscaTabela(const QString& codigo, QString& nomeTabela, QString& tabela) {
    QString busca = codigo;
    if (codigo.size() == 4) {
        QChar c = codigo[0];
        if (c == QLatin1Char('W') || c == QLatin1Char('L') || c == QLatin1Char('P') || c == QLatin1Char('R'))
            busca = codigo.mid(1);
        else if (c != QLatin1Char('D'))
            return false;
    }
    if (TabelaDoDicionario(ConexaoDicionario(), busca, nomeTabela, tabela)) return true;
    tabela = codigo;
    nomeTabela = codigo; // PostgreSQL: the code itself (the Oracle catalog look-up has no server here)
    return true;
}

// Splits the name at its first underscore after the prefix: FK_PED_CLI gives type 1, table code
// PED and second part CLI, while any later underscore stays in the second part. The result is
// built in a local record, so erro is unchanged when false is returned.
bool TfrmMsgDBError::DecodificaRestricao(const QString& restricao, TmsgDBErro& erro) {
    QString r = restricao.toUpper();
    QString prefixo = r.left(3);
    QString resto = r.mid(3);
    int us = resto.indexOf(QLatin1Char('_'));
    QString codigo = us < 0 ? resto : resto.left(us);
    QString segunda = us < 0 ? QString() : resto.mid(us + 1);
    // The position in this list is the Tipo value that MontaMensagem switches on, so the order
    // must match there.
    static const char* const tipos[] = {"PK_", "FK_", "CK_", "NN_", "AK_", "UQ_"};
    int tipo = -1;
    for (int i = 0; i < 6; ++i)
        if (prefixo == QLatin1String(tipos[i])) tipo = i;
    if (tipo < 0) return false;
    TmsgDBErro e;
    e.Tipo = std::uint8_t(tipo);
    if (!BuscaTabela(codigo, e.NomeTabela, e.Tabela)) return false;
    // The second part is a column for types 2 to 5 and another table for a foreign key. A primary
    // key needs only its table.
    if (tipo >= 2) {
        if (RotuloColunaDicionario(ConexaoDicionario(), e.Tabela, segunda, e.NomeReferencia))
            e.Referencia = segunda;
    } else if (tipo == 1) {
        if (!BuscaTabela(segunda, e.NomeReferencia, e.Referencia)) return false;
    }
    e.Tabela = e.Tabela.trimmed();
    e.Referencia = e.Referencia.trimmed();
    e.NomeTabela = e.NomeTabela.trimmed();
    e.NomeReferencia = e.NomeReferencia.trimmed();
    erro = e;
    return true;
}

// Replaces the text only on success; on false MostraErroBanco can still give the untouched message
// to ExtraiCodigo. Names from the dictionary appear in quotes, and an empty one gives way to the
// table or column code.
bool TfrmMsgDBError::MontaMensagem(QString& texto) {
    QString restricao;
    TmsgDBErro e;
    if (!ExtraiRestricao(texto, restricao) || !DecodificaRestricao(restricao, e)) return false;
    QString a = e.NomeTabela.isEmpty() ? QStringLiteral("Na tabela ") + e.Tabela
                                       : QStringLiteral("Em ") + entreAspas(e.NomeTabela);
    QString b = e.NomeReferencia.isEmpty() ? e.Referencia : entreAspas(e.NomeReferencia);
    QString c = e.NomeReferencia.isEmpty() ? QStringLiteral("na tabela ") + e.Referencia
                                           : QStringLiteral("em ") + entreAspas(e.NomeReferencia);
    QString d = e.NomeTabela.isEmpty() ? e.Tabela : entreAspas(e.NomeTabela);
    switch (e.Tipo) {
    case 0:
        texto = a + QStringLiteral(
                        ", já existe um item com este código. Defina um código exclusivo e tente novamente.");
        break;
    case 1:
        // The constraint name does not tell whether a row was saved with an unknown code or a code
        // still in use was deleted, so both causes are listed.
        texto = QStringLiteral("Ocorreu uma das situações abaixo:") + CRLF + QStringLiteral("1) ") + a +
                QStringLiteral(", tentou-se gravar um código que precisar existir em ") + b +
                QStringLiteral(". Entre com um código existente e tente mais uma vez.") + CRLF +
                QStringLiteral("2) Antes de eliminar um código ") + c +
                QStringLiteral(", é preciso eliminá-lo em ") + d + QStringLiteral(".");
        break;
    case 2:
        texto = a + QStringLiteral(", tentou-se gravar um valor em ") + b +
                QStringLiteral(" que não é válido. Verifique os valores permitidos e tente novamente.");
        break;
    case 3:
        texto = a + QStringLiteral(", faltou definir um valor para ") + b +
                QStringLiteral(". Informe qual o valor e tente outra vez.");
        break;
    default:
        texto = a + QStringLiteral(", tentou-se gravar um valor em ") + b +
                QStringLiteral(" que já é utilizado.");
        break;
    }
    return true;
}

// Brings the dialog back to the short text at each show. It leaves the window's size alone;
// closeEvent folds an expanded window back.
void TfrmMsgDBError::FormActivate() {
    detalhe_ = false;
    Quadro->setPlainText(exibido_);
    btDetalhe->setText(QStringLiteral("Detalhe >>"));
    btDetalhe->setToolTip(QStringLiteral("Exibe mensagem mais técnica"));
}

void TfrmMsgDBError::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    FormActivate();
}

// Switches between the two texts and resizes around the middle: from height 200 to 500 the window
// grows by 300, so it moves up by half, 150. At y 400 it goes to 250, and the centre stays at 500.
// The way back must use the same 150, or the window would drift with each click.
void TfrmMsgDBError::btDetalheClick() {
    detalhe_ = !detalhe_;
    QRect g = geometry();
    if (detalhe_) {
        Quadro->setPlainText(original_);
        btDetalhe->setText(QStringLiteral("<< Volta"));
        btDetalhe->setToolTip(QStringLiteral("Volta a exibir a mensagem original"));
        setGeometry(g.x(), g.y() - 150, g.width(), 500);
    } else {
        Quadro->setPlainText(exibido_);
        btDetalhe->setText(QStringLiteral("Detalhe >>"));
        btDetalhe->setToolTip(QStringLiteral("Exibe mensagem mais técnica"));
        setGeometry(g.x(), g.y() + 150, g.width(), 200);
    }
}

void TfrmMsgDBError::btOkClick() {
    close();
}

// Folds the details away first, so the next show starts at the small size. done comes last so that
// the result is Accepted, whatever the base class set while closing.
void TfrmMsgDBError::closeEvent(QCloseEvent* e) {
    if (detalhe_) btDetalheClick();
    QDialog::closeEvent(e);
    done(QDialog::Accepted);
}

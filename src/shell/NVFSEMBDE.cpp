/*
 * Opens the direct connection dmGeral->Db beside the BDE one, and asks the user in a small dialog
 * only when stored or discovered data do not work. ConectaSemBDE drives it: it reads the branch's
 * stored data, tries them through ValidaConexao, for PostgreSQL then tries what the BDE connection
 * reports, and shows the form last. The form's OK button runs the same ValidaConexao, so accepted
 * values have already connected. After that the access is registered on the new connection and,
 * where values were missing or failed, they are saved for the branch. The BDE session must already
 * have a database open.
 */
#include "shell/NVFSEMBDE.h"
#include "foundation/NVDDB.h"
#include "foundation/NVFDUMMY.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERAcesso.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUFuncoesUniDAC.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUVersao.h"
#include "platform/Dialogs.h"
#include "shell/NVDSEMBDE.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kTitulo = QStringLiteral("ConectaSemBDE:");

// The error log must not hide the failure being reported.
void registraErro(const QString& texto, const QString& titulo) {
    try {
        GravaLogErro(texto, titulo, QString());
    } catch (...) {
    }
}

// Takes the first database of the session and throws when there is none, so callers use the
// pointer without a null test.
TDatabase* bancoBDE() {
    TDatabase* db = Session().FirstDatabase();
    if (!db) throw EDatabaseError(QStringLiteral("Nenhum banco de dados aberto na sessão"));
    return db;
}

// Accepts only ASCII 0 to 9: "5432" passes, "54a2" and "-1" fail. An empty text passes too, since
// the loop finds nothing to refuse; that keeps the port optional in btn_OkClick.
bool somenteDigitos(const QString& s) {
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

} // namespace

TfrmConexaoSemBde::TfrmConexaoSemBde(QWidget* parent) : TFormulario<QDialog>(parent) {
    setObjectName(QStringLiteral("frmConexaoSemBde"));
    setWindowTitle(QStringLiteral("Dados de Conexão"));
    gbDados = new QGroupBox(QStringLiteral("| Dados para Conexão |"), this);
    lbServidor = new QLabel(QStringLiteral("Servidor:"), gbDados);
    lbDataBase = new QLabel(QStringLiteral("Database:"), gbDados);
    lbPorta = new QLabel(QStringLiteral("Porta*:"), gbDados);
    edServidor = new QLineEdit(gbDados);
    edServidor->setObjectName(QStringLiteral("edServidor"));
    edDataBase = new QLineEdit(gbDados);
    edDataBase->setObjectName(QStringLiteral("edDataBase"));
    edPorta = new QLineEdit(gbDados);
    edPorta->setObjectName(QStringLiteral("edPorta"));
    edPorta->setToolTip(QStringLiteral("Se não informada será usada a padrão do banco de dados."));
    auto* nota =
        new QLabel(QStringLiteral("* Se não informada será usada a padrão\ndo banco de dados."), gbDados);
    btn_Ok = new QPushButton(QStringLiteral("O&K"), this);
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    btn_Ok->setToolTip(QStringLiteral("Validar campos preenchidos"));
    btn_Sair = new QPushButton(QStringLiteral("&Sair"), this);
    btn_Sair->setObjectName(QStringLiteral("btn_Sair"));
    btn_Sair->setToolTip(QStringLiteral("Abandona Norvel"));
    CarregaGlifo(btn_Ok, Glifo::Ok, 16);
    CarregaGlifo(btn_Sair, Glifo::Sair, 16);
    // With autoDefault on, Enter in an edit would press one of these buttons.
    for (QPushButton* b : {btn_Ok, btn_Sair})
        b->setAutoDefault(false);

    auto* grade = new QGridLayout(gbDados);
    grade->addWidget(lbServidor, 0, 0);
    grade->addWidget(edServidor, 0, 1);
    grade->addWidget(lbDataBase, 1, 0);
    grade->addWidget(edDataBase, 1, 1);
    grade->addWidget(lbPorta, 2, 0);
    grade->addWidget(edPorta, 2, 1);
    grade->addWidget(nota, 3, 0, 1, 2);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btn_Ok);
    botoes->addWidget(btn_Sair);
    auto* l = new QVBoxLayout(this);
    l->addWidget(gbDados);
    l->addLayout(botoes);

    connect(btn_Ok, &QPushButton::clicked, this, [this] { btn_OkClick(); });
    connect(btn_Sair, &QPushButton::clicked, this, [this] { btn_SairClick(); });
}

void TfrmConexaoSemBde::showEvent(QShowEvent* e) {
    // TipoBanco is set after construction, so the wording for that kind of database can be chosen
    // only when the form is shown, not in the constructor.
    lbDataBase->setText(RotuloBancoDeDados(TipoBanco));
    QDialog::showEvent(e);
}

void TfrmConexaoSemBde::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Only the edit with the focus is emptied. ConectaSemBDE does not read the fields after a
        // rejection, so the change does not reach the caller.
        if (auto* ed = qobject_cast<QLineEdit*>(focusWidget())) ed->clear();
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Closes the dialog only after ValidaConexao has connected with the typed values. Each refusal
// returns with the dialog open and its fields untouched, so the user can correct one and press OK
// again. UsuarioBanco, SenhaBanco and TipoBanco must be filled before the form is shown, because
// they go into that connection.
void TfrmConexaoSemBde::btn_OkClick() {
    const QString servidor = edServidor->text().trimmed();
    const QString banco = edDataBase->text().trimmed();
    const QString porta = edPorta->text().trimmed();
    if (servidor.isEmpty() || banco.isEmpty()) {
        Mensagem(QStringLiteral("Preencha o Servidor e Database"), QStringLiteral("Aviso"), 1);
        return;
    }
    if (!somenteDigitos(porta)) {
        Mensagem(QStringLiteral("Porta inválida. Informe apenas números!"), QStringLiteral("Aviso"), 1);
        return;
    }
    QString erro;
    ValidaConexao(servidor, banco, erro, TipoBanco, porta, SenhaBanco, UsuarioBanco);
    if (!erro.isEmpty()) {
        Dialogs().MessageDlg(QStringLiteral("Erro ao realizar conexão sem BDE.") + kCRLF + erro,
                             TituloSistema, TMsgDlgType::mtCustom, mbOK);
        return;
    }
    accept();
}

void TfrmConexaoSemBde::btn_SairClick() {
    reject();
}

// Works in two stages and reports through Erro: first it connects dmGeral->Db, then, if
// VerificaRegistro is on, it compares the access row as both connections see it. Exceptions are
// logged and their text is put in Erro; a mismatch sets Erro without a log entry.
void TfrmConexaoSemBde::ValidaConexao(const QString& Servidor, const QString& Banco, QString& Erro,
                                      std::uint8_t Tipo, const QString& Porta, const QString& Senha,
                                      const QString& Usuario) {
    // Callers take an empty Erro as success, so a text left from an earlier attempt must go first.
    Erro.clear();
    try {
        if (!dmGeral) throw Exception(QStringLiteral("Módulo de dados não criado."));
        // Only 1 selects PostgreSQL; any other Tipo is passed on as 0, Oracle.
        dmGeral->Conecta(Tipo == 1 ? 1 : 0, Servidor, Banco, Usuario, Senha, Porta);
    } catch (const std::exception& e) {
        const QString msg = QString::fromUtf8(e.what());
        registraErro(QStringLiteral("Erro ao realizar conexão sem BDE.") + kCRLF + msg, kTitulo);
        Erro = msg;
        return;
    }
    if (!VerificaRegistro) return;
    try {
        // the BDE connection's own open access row, looked up through the new connection
        const TAcessoAberto acesso = AcessoDaSessao(bancoBDE());
        // without it nothing proves that both connections reach one database
        if (!acesso.Achou)
            throw Exception(QStringLiteral("Registro de acesso da conexão via BDE não encontrado [TT_UID]."));
        const QString assinaturaBDE = acesso.Assinatura;
        // CodUid and Sessao come from the BDE side and pick the row to read through the new
        // connection. If that one reaches another database, the signature found there differs and
        // the attempt is refused, although the connection itself opened.
        const QString assinaturaUni = AssinaturaAcesso(&dmGeral->Db, acesso.CodUid, acesso.Sessao);
        if (assinaturaUni != assinaturaBDE)
            Erro = QStringLiteral("Conexão informada aponta para outra base de dados.");
    } catch (const std::exception& e) {
        const QString msg = QString::fromUtf8(e.what());
        registraErro(QStringLiteral("Erro ao validar integridade entre conexão Via BDE com Sem BDE") + kCRLF +
                         msg,
                     QStringLiteral("Conecta:"));
        Erro = msg;
    }
}

bool TfrmConexaoSemBde::ConectaSemBDE(QString& Servidor, QString& Banco, const QString& Porta,
                                      const QString& Filial, const QString& Senha, const QString& Usuario,
                                      std::uint8_t Tipo) {
    // Built even when it is never shown, because ValidaConexao is a member of the form.
    TfrmConexaoSemBde form;
    // These three serve btn_OkClick, should the form be shown; the direct calls to ValidaConexao
    // below pass the same values as arguments.
    form.UsuarioBanco = Usuario;
    form.SenhaBanco = Senha;
    form.TipoBanco = Tipo;
    bool resultado = false;
    QString porta = Porta;
    QString filial = Filial;

    TDatabase* bde = bancoBDE();
    if (filial.isEmpty()) filial = LojaInstalacao(bde);
    const bool semBDE = ExisteFuncionalidade(bde, QStringLiteral("SEM_BDE"));
    // The same flag goes to DadosConexaoFilial and GravaDadosConexaoFilial, so reading and writing
    // agree on whether the port has a column.
    const bool colunaPorta = ExisteFuncionalidade(bde, QStringLiteral("PORTA_DB"));
    if (!semBDE) {
        registraErro(QStringLiteral("Não existe no banco a funcionalidade SEM_BDE."), kTitulo);
        throw Exception(QStringLiteral("Não existe no banco a funcionalidade SEM_BDE"));
    }

    bool gravar = false;
    {
        const TDadosConexaoFilial dados = DadosConexaoFilial(bde, filial, colunaPorta);
        // Stored values win over the caller's; an empty one leaves the caller's in place but marks
        // the row for saving. With a stored server "srv1", no stored database and Banco "loja",
        // the attempt uses "srv1" and "loja", and gravar becomes true.
        if (!dados.Servidor.isEmpty()) Servidor = dados.Servidor;
        if (!dados.Banco.isEmpty()) Banco = dados.Banco;
        gravar = dados.Servidor.isEmpty() || dados.Banco.isEmpty();
        if (dados.TemPorta) porta = QString::number(dados.Porta);
    }

    bool precisaForm = false;
    // The first attempt is skipped only when both values are empty. With one of them present
    // ValidaConexao still runs, and its failure leads to the steps below.
    if (Servidor.isEmpty() && Banco.isEmpty()) {
        gravar = true;
        precisaForm = true;
    } else {
        QString erro;
        form.ValidaConexao(Servidor, Banco, erro, Tipo, porta, Senha, Usuario);
        if (erro.isEmpty())
            resultado = true;
        else {
            gravar = true;
            precisaForm = true;
        }
    }

    // PostgreSQL: the server the BDE connection reached, as it reports itself
    if (precisaForm && Tipo == 1) {
        // Servidor, Banco and porta are assigned only after the discovered data have connected, so
        // a failure here leaves them as they were for the form to show.
        try {
            const TConnDatabase conn =
                GetConnDatabase(bde->DatabaseName.isEmpty() ? bde->Name : bde->DatabaseName);
            // A known port has precedence: with porta "5433" and a discovered "5432" the attempt
            // uses "5433"; with a blank porta it uses "5432".
            const QString portaDescoberta = porta.trimmed().isEmpty() ? conn.Porta : porta;
            QString erro;
            form.ValidaConexao(conn.Host, conn.Database, erro, Tipo, portaDescoberta, Senha, Usuario);
            if (erro.isEmpty()) {
                Servidor = conn.Host;
                Banco = conn.Database;
                porta = portaDescoberta;
                resultado = true;
                precisaForm = false;
            }
        } catch (const std::exception&) {
            // the form is still needed
        }
    }

    if (precisaForm) {
        form.edServidor->setText(Servidor);
        form.edDataBase->setText(Banco);
        form.edPorta->setText(porta);
        // resultado is still false whenever this point is reached, so giving up returns false
        // before an access is registered or a row saved.
        if (Dialogs().ShowModal(&form) != mrOk) return resultado;
        // btn_OkClick connected with these same texts, trimmed in the same way, so what is saved
        // below equals what worked.
        Servidor = form.edServidor->text().trimmed();
        Banco = form.edDataBase->text().trimmed();
        porta = form.edPorta->text().trimmed();
    }

    // the access of the new connection, as the login registered the BDE one
    {
        TCustomConnection* db = &dmGeral->Db;
        try {
            // RegistraAcesso receives the same dmGeral->Db the transaction runs on, and Commit is
            // reached only if it returns without throwing.
            TTransactionGuard transacao(db);
            RegistraAcesso(UsuarioWindows(), NomeComputador(), VersaoSistema(), nullptr, 84, true, 5,
                           &dmGeral->Db, NomeSistema);
            transacao.Commit();
        } catch (const EDLLError& e) {
            Mensagem(e.Message, QStringLiteral("Aviso"), 1);
            form.setResult(QDialog::Rejected);
        } catch (const std::exception& e) {
            Mensagem(QStringLiteral("Falha ao carregar dados para a tabela de identificação.") + kCRLF +
                         QString::fromUtf8(e.what()),
                     QStringLiteral("Erro"), 0);
            form.setResult(QDialog::Rejected);
        }
    }

    // gravar is set when the branch's row lacked a server or database, or when the first attempt
    // failed or was skipped. After the form, this is also where resultado becomes true, so that
    // path reports success only once the data are stored. A failed write is logged and thrown on,
    // even though the new connection is already open.
    if (gravar) {
        try {
            GravaDadosConexaoFilial(bde, filial, Servidor, Banco, porta, colunaPorta);
            resultado = true;
        } catch (const std::exception& e) {
            const QString texto = QStringLiteral("Erro ao gravar dados de conexão sem BDE na tabela de "
                                                 "identificação do sistema [TD_FIL].") +
                                  kCRLF + QString::fromUtf8(e.what());
            registraErro(texto, kTitulo);
            throw Exception(texto);
        }
    }
    return resultado;
}

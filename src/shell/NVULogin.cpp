/*
 * Takes the entries of the login screen through a chain of checks and, when they pass, fills the
 * session, the main window's panels and the report header. Each step returns false to stop the
 * chain, after a message or a move of the focus. The steps share state: AbreControle loads the
 * user's row into fields that ConfereUsuario, EscolheFilial and PreencheSessao read, and
 * ConfereVersao keeps the base version for the header. The remembered entries and temUsuario_ let
 * a second press, after the branch question, go straight to PreencheSessao. The alias list and the
 * command-line parameters are read here too.
 */
#include "shell/NVULogin.h"
#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVDCabecalhoRelatorio.h"
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERAcesso.h"
#include "foundation/NVUFNGERSenha.h"
#include "foundation/NVUFNGERUsuario.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUFuncoesUniDAC.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUVerificacoesLogin.h"
#include "foundation/NVUVersao.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/MapListCombo.h"
#include "platform/Paths.h"
#include "platform/Query.h"
#include "shell/NVFPRINC.h"
#include "shell/NVFSEMBDE.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <mutex>

QString NomeEmpresa;
QString NomeFilial;
QString CNPJFilial;
bool LoginAutomatico = false;

// Filler for the remembered entries, chosen so that it does not match what a user types; after
// Reinicia all five differ from the screen.
const QString TLogin::Sujeira = QStringLiteral("##SUJEIRA##");

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Guards aliasesFixos, which AliasesBDE copies and DefineAliasesBDE replaces.
std::mutex mtxAliases;
QList<TAliasBDE> aliasesFixos;

void aviso(const QString& texto, const QString& titulo = QStringLiteral("Aviso")) {
    Mensagem(texto, titulo, 1);
}
void erro(const QString& texto) {
    Mensagem(texto, QStringLiteral("Erro"), 0);
}
void caixaErro(const QString& texto) {
    Dialogs().MessageDlg(texto, QStringLiteral("Erro"), TMsgDlgType::mtError, mbOK);
}

TfrmMenu& menu() {
    if (!frmMenu) throw Exception(QStringLiteral("A janela principal não foi criada."));
    return *frmMenu;
}

// The server refused who connects (SQLSTATE 28P01, 28000) or the Oracle equivalents.
bool falhaAutenticacao(const QString& msg, const QString& sqlState) {
    return sqlState == QLatin1String("28P01") || sqlState == QLatin1String("28000") ||
           msg.contains(QLatin1String("ORA-01017")) ||
           msg.toLower().contains(QLatin1String("unknown user name or password")) ||
           msg.contains(QLatin1String("password authentication failed")) ||
           msg.contains(QLatin1String("no pg_hba.conf entry")) ||
           (msg.contains(QLatin1String("role \"")) && msg.contains(QLatin1String("does not exist")));
}

// The server cannot be reached (wrong name, nothing listening, time-out).
bool servidorNaoEncontrado(const QString& msg) {
    static const char* const textos[] = {"ORA-12154",
                                         "could not translate host name",
                                         "Connection refused",
                                         "could not connect",
                                         "timeout expired",
                                         "No route to host",
                                         "Name or service not known"};
    for (const char* t : textos)
        if (msg.contains(QLatin1String(t))) return true;
    return false;
}

// Only a text of 14 characters is punctuated: "12345678000195" is cut at 2, 5, 8 and 12 and gives
// "12.345.678/0001-95". Any other length comes back unchanged, and PreencheSessao then leaves it
// out of the window title.
QString cnpjFormatado(const QString& c) {
    if (c.size() != 14) return c;
    return c.mid(0, 2) + QLatin1Char('.') + c.mid(2, 3) + QLatin1Char('.') + c.mid(5, 3) + QLatin1Char('/') +
           c.mid(8, 4) + QLatin1Char('-') + c.mid(12, 2);
}

} // namespace

// ---- BDE aliases ----

QList<TAliasBDE> AliasesBDE() {
    {
        // The lock has a block of its own, so it is released before the ini file is read.
        std::lock_guard<std::mutex> l(mtxAliases);
        // A list set through DefineAliasesBDE wins over the file and the environment; setting an
        // empty list brings those two back.
        if (!aliasesFixos.isEmpty()) return aliasesFixos;
    }
    QList<TAliasBDE> r;
    const QString arquivo = ExecutableDir() + QStringLiteral("aliases.ini");
    // When the file exists its list is final, even with no section in it: the environment is
    // consulted only without the file.
    if (QFileInfo::exists(arquivo)) {
        TIniFile ini(arquivo);
        for (const QString& secao : ini.ReadSections()) {
            TAliasBDE a;
            a.Nome = secao;
            a.Driver = ini.ReadString(secao, QStringLiteral("DRIVER"), QStringLiteral("PostgreSQL"));
            a.Servidor = ini.ReadString(secao, QStringLiteral("SERVER"), QString());
            a.Banco = ini.ReadString(secao, QStringLiteral("DATABASE"), QString());
            a.Porta = ini.ReadInteger(secao, QStringLiteral("PORT"), 5432);
            r << a;
        }
        return r;
    }
    TAliasBDE a;
    a.Nome = QStringLiteral("NORVEL_POSTGRESQL");
    a.Driver = QStringLiteral("PostgreSQL");
    a.Servidor = qEnvironmentVariable("NV_PGHOST", QStringLiteral("127.0.0.1"));
    a.Porta = qEnvironmentVariable("NV_PGPORT", QStringLiteral("5432")).toInt();
    a.Banco = qEnvironmentVariable("NV_PGDATABASE", QStringLiteral("nvorder"));
    r << a;
    return r;
}

void DefineAliasesBDE(const QList<TAliasBDE>& Aliases) {
    std::lock_guard<std::mutex> l(mtxAliases);
    aliasesFixos = Aliases;
}

// Copies the alias's server, database, port and provider to the connection, matching the name
// without regard to case. An unknown alias raises nothing: the connection is left with no server
// or database, PostgreSQL as provider and its port untouched.
void AplicaAliasBDE(TCustomConnection& Conexao, const QString& Alias) {
    Conexao.Server.clear();
    Conexao.Database.clear();
    Conexao.ProviderName = QStringLiteral("PostgreSQL");
    for (const TAliasBDE& a : AliasesBDE())
        if (a.Nome.compare(Alias, Qt::CaseInsensitive) == 0) {
            // A driver whose name does not start with "Oracle" counts as PostgreSQL, whatever it
            // says.
            Conexao.ProviderName = a.Driver.startsWith(QLatin1String("Oracle"), Qt::CaseInsensitive)
                                       ? QStringLiteral("Oracle")
                                       : QStringLiteral("PostgreSQL");
            Conexao.Server = a.Servidor;
            Conexao.Database = a.Banco;
            Conexao.Port = a.Porta;
            return;
        }
}

// ---- command line ----

bool TParametrosLogin::Completo() const {
    // Blanks count as missing, so a parameter of spaces alone makes the set incomplete.
    for (const QString* s : {&UsuarioDB, &Servidor, &SenhaDB, &SenhaNorvel, &Filial, &UsuarioNorvel})
        if (s->trimmed().isEmpty()) return false;
    return true;
}

// The arguments are read by position, starting with the database user at index 0, so the program's
// own name must not be in the list. A missing argument reads as empty, and a long one is cut to
// the width of its login field.
TParametrosLogin LeParametrosLogin(const QStringList& Argumentos) {
    auto arg = [&](int i, int largura) { return Argumentos.value(i).left(largura); };
    TParametrosLogin p;
    p.UsuarioDB = arg(0, TamanhoCampoLogin::UsuarioDB);
    p.Servidor = arg(1, TamanhoCampoLogin::Servidor);
    p.SenhaDB = arg(2, TamanhoCampoLogin::SenhaDB);
    p.SenhaNorvel = arg(3, TamanhoCampoLogin::SenhaNorvel);
    p.Filial = arg(4, TamanhoCampoLogin::Filial);
    p.UsuarioNorvel = arg(5, TamanhoCampoLogin::UsuarioNorvel);
    // the passwords kept out of the command line
    if (p.SenhaDB.trimmed().isEmpty())
        p.SenhaDB = qEnvironmentVariable("NVORDER_SENHA_BANCO").left(TamanhoCampoLogin::SenhaDB);
    if (p.SenhaNorvel.trimmed().isEmpty())
        p.SenhaNorvel = qEnvironmentVariable("NVORDER_SENHA").left(TamanhoCampoLogin::SenhaNorvel);
    return p;
}

// ---- the login ----

void TLogin::Reinicia() {
    // Makes the next Passo run the whole chain again, from the connection to the branch, and lets
    // a typed branch be looked up once more.
    listaCarregada_ = false;
    lembradas_.fill(Sujeira);
    temUsuario_ = false;
}

// The code of the chosen item, or the typed text cut to the field's width when no item is chosen.
// Callers therefore get a code in the first case and unchecked text in the second.
QString TLogin::TextoFilial() const {
    TMapListCombo& c = tela_.ComboFilial();
    if (c.currentIndex() >= 0) return c.Value();
    return c.currentText().left(TamanhoCampoLogin::Filial);
}

// The order is part of the contract: Passo and EscolheFilial compare these with lembradas_
// position by position. The fifth place holds the server for Oracle and the alias for PostgreSQL.
std::array<QString, 5> TLogin::Entradas5(const TEntradasLogin& e) const {
    return {e.SenhaDB, e.UsuarioDB, e.SenhaNorvel, e.UsuarioNorvel, e.Oracle ? e.Servidor : e.Alias};
}

void TLogin::Executa() {
    tela_.HabilitaOK(false);
    // The destructor turns OK back on however Passo ends, an exception included; without it a
    // failed login could leave the button disabled.
    struct Reabilita {
        ILoginTela& t;
        ~Reabilita() { t.HabilitaOK(true); }
    } reabilita{tela_};
    Passo();
}

// Runs one press of OK. The cheap checks on empty entries come first, so no connection is tried
// before all the names and passwords are there. The result is true only when PreencheSessao has
// completed the login.
bool TLogin::Passo() {
    const TEntradasLogin e = tela_.Entradas();

    if (e.UsuarioNorvel.isEmpty()) {
        aviso(QStringLiteral("Informe o usuário!"));
        tela_.Foco(TCampoLogin::UsuarioNorvel);
        return false;
    }
    if (e.SenhaNorvel.isEmpty()) {
        tela_.Foco(TCampoLogin::SenhaNorvel);
        return false;
    }
    if (e.UsuarioDB.trimmed().isEmpty() || e.SenhaDB.trimmed().isEmpty()) {
        aviso(QStringLiteral("Informe o usuário e senha do banco de dados!"));
        tela_.MostraAutenticacaoBanco();
        tela_.Foco(TCampoLogin::UsuarioDB);
        return false;
    }
    menu().LeIniFile();
    // Registra takes this back to false when the access cannot be registered.
    Sessao->PodeGravarPreferencias = true;

    // a second press after the branch question reuses the connection and the checks
    if (Entradas5(e) != lembradas_ || !temUsuario_) {
        // For a user with no fixed branch and three to choose from, the first press ends in
        // EscolheFilial with the entries remembered and temUsuario_ true, so the second skips this
        // block. If one of the five entries changes in between, the arrays differ and everything
        // runs again.
        if (!Conecta(e) || !Registra()) return false;
        QString servidor, banco;
        if (!TfrmConexaoSemBde::ConectaSemBDE(servidor, banco, QString(), TextoFilial(), e.SenhaDB,
                                              e.UsuarioDB, e.Oracle ? 0 : 1)) {
            caixaErro(QStringLiteral("Não foi possível estabelecer conexão com o banco via BDE."));
            return false;
        }
        Sessao->ServidorConexaoDireta = servidor;
        Sessao->BancoConexaoDireta = banco;
        // The order matters: AbreControle loads the user's row, and ConfereUsuario judges the
        // fields it left. The version comes before both, so the control tables are not opened on a
        // base that does not match the program.
        if (!ConfereVersao() || !AbreControle(e) || !ConfereUsuario(e)) return false;
        if (!EscolheFilial(e)) return false;
    }
    return PreencheSessao(e);
}

// Opens the main window's shared connection with the entered credentials. A failure to connect is
// turned into a message here, and the result depends on Connected() alone.
bool TLogin::Conecta(const TEntradasLogin& e) {
    // Oracle works with one fixed alias and the typed server; PostgreSQL takes the alias chosen on
    // the screen.
    const QString alias = e.Oracle ? QStringLiteral("NORVEL") : e.Alias;
    Sessao->UsaPostgreSQL = !e.Oracle;
    Sessao->AliasBanco = alias;
    DefineTipoBanco(e.Oracle ? TTipoBanco::tbOracle : TTipoBanco::tbPostgreSQL);

    TDatabase& db = menu().DBGeral;
    // The old connection is closed and its parameters dropped first, so nothing of an earlier
    // attempt, such as another user's password, is carried into this one.
    db.Disconnect();
    db.AliasName = alias;
    db.Params.clear();
    db.Params << QStringLiteral("USER NAME=") + e.UsuarioDB << QStringLiteral("PASSWORD=") + e.SenhaDB
              << QStringLiteral("SQLPASSTHRU MODE=SHARED NOAUTOCOMMIT");
    // Must come before the typed server is applied: it overwrites Server, and would otherwise wipe
    // the one entered for Oracle.
    AplicaAliasBDE(db, alias);
    if (!e.Servidor.isEmpty()) {
        db.Params << QStringLiteral("SERVER NAME=") + e.Servidor;
        Sessao->ServidorDigitado = e.Servidor;
        if (e.Oracle) db.Server = e.Servidor;
    }
    db.Username = e.UsuarioDB;
    db.Password = e.SenhaDB;
    try {
        db.Connect();
    } catch (const Exception& ex) {
        // Only an EDBError carries a SQLSTATE; for other exceptions the pointer is null and the
        // cause is recognised by the message text alone.
        const auto* banco = dynamic_cast<const EDBError*>(&ex);
        const QString msg = ex.Message;
        const QString atencao = QStringLiteral("Atenção");
        // The first match decides the message, from the most specific cause to the general one,
        // which shows the error's own text.
        if (msg.contains(QLatin1String("ORA-06413")))
            aviso(QStringLiteral("Conexão não aberta. Conexão cancelada.") + kCRLF +
                      QStringLiteral("Uma das causas deste problema é a existência de caracteres") + kCRLF +
                      QStringLiteral("especiais no caminho (path) deste programa. Para tentar corrigir") +
                      kCRLF +
                      QStringLiteral("elimine do caminho todos os caracteres que não são letras e números") +
                      kCRLF + QStringLiteral("Se o problema persistir contate o seu revendedor."),
                  atencao);
        else if (falhaAutenticacao(msg, banco ? banco->SQLState : QString()))
            aviso(QStringLiteral("Usuário ou senha inválida. Conexão cancelada!"), atencao);
        else if (servidorNaoEncontrado(msg))
            aviso(QStringLiteral("Servidor não encontrado. Conexão cancelada!"), atencao);
        else
            aviso(QStringLiteral("Não foi possível conectar ao banco de dados!") + kCRLF + kCRLF +
                      QStringLiteral("Erro: ") + kCRLF + msg,
                  atencao);
    }
    // typed credentials are kept for the workstation; a failure to write them stops the login
    if (db.Connected() && tela_.AutenticacaoBancoVisivel()) tela_.GravaDadosConexao();
    // Reached after a caught error as well. The database group is brought up so that the user can
    // correct credentials that may have come from the saved file.
    if (!db.Connected()) {
        tela_.MostraAutenticacaoBanco();
        tela_.Foco(TCampoLogin::UsuarioDB);
        return false;
    }
    return true;
}

// Records this access in the database inside a transaction of its own. Both kinds of failure
// cancel the login and stop preferences from being written; an EDLLError also ends the program,
// while other errors leave it running.
bool TLogin::Registra() {
    // the guard has rolled the registration back before any message is shown
    try {
        TTransactionGuard transacao(&menu().DBGeral);
        RegistraAcesso(UsuarioWindows(), NomeComputador(), VersaoSistema(), nullptr, 84, false, 5, nullptr,
                       NomeSistema);
        transacao.Commit();
        return true;
    } catch (const EDLLError& ex) {
        aviso(ex.Message);
        Sessao->PodeGravarPreferencias = false;
        tela_.CancelaLogin();
        tela_.EncerraPrograma();
        return false;
    } catch (const Exception& ex) {
        erro(QStringLiteral("Falha ao carregar dados para a tabela de identificação.") + kCRLF + ex.Message);
        Sessao->PodeGravarPreferencias = false;
        tela_.CancelaLogin();
        return false;
    }
}

// Compares the versions stored in the base with those built into the program. A different release
// only warns; a different version, detail or customisation stops the login with the focus on the
// user.
bool TLogin::ConfereVersao() {
    TwwQuery& idf = menu().FilialCorrente;
    QString verbas, verdet, verper;
    try {
        idf.Close();
        idf.Open();
        Sessao->LojaInstalacao = idf.FieldByName(QStringLiteral("CODLOJ"))->AsString();
        verbas = idf.FieldByName(QStringLiteral("VERBAS"))->AsString();
        verdet = idf.FieldByName(QStringLiteral("VERDET"))->AsString();
        verper = idf.FieldByName(QStringLiteral("VERPER"))->AsString();
        // Kept beyond this check, because PreencheSessao puts it in the report header.
        verbas_ = verbas;
        const int release = ReleaseBase();
        // The release is compared only when the version is the same; otherwise the chain below
        // reports the version, and two messages would appear for one cause.
        if (verbas == VersaoBase && release != NumeroRelease())
            aviso(QStringLiteral(
                      "Release do sistema (%1) está diferente da base de dados (%2).%3Faça a atualização.")
                      .arg(NumeroRelease())
                      .arg(release)
                      .arg(kCRLF + kCRLF));
    } catch (const std::exception&) {
        idf.Close();
        caixaErro(QStringLiteral("Falha na checagem das filiais!"));
        return false;
    }
    idf.Close();

    // The versions are compared as numbers, to tell which side is behind. Text that is not a
    // number becomes 0, so an empty VERBAS counts as an older base.
    const int base = verbas.toInt(), programa = VersaoBase.toInt();
    const QString quebra = kCRLF + kCRLF;
    // Only the first difference is reported, and BancoDisponivel is asked only when all three
    // version values agree. An empty text at the end means that nothing was found.
    QString texto;
    if (base > programa)
        texto = QStringLiteral(
                    "Versão da base de dados (%1) maior que a configurada para o sistema (%2).%3Faça o "
                    "\"upgrade\" do Norvel para continuar.")
                    .arg(verbas, VersaoBase, quebra);
    else if (base < programa)
        texto = QStringLiteral(
                    "Versão configurada para o sistema (%1) maior que a da base (%2).%3Entre em contato "
                    "com o administrador do banco de dados para que ele faça a atualização.")
                    .arg(VersaoBase, verbas, quebra);
    else if (verdet != DetalheVersao)
        texto = QStringLiteral(
                    "Detalhe da versão configurada para o sistema (%1) é diferente da base (%2).%3Utilize "
                    "a versão correta do Norvel para continuar.")
                    .arg(DetalheVersao, verdet, quebra);
    else if (verper != VersaoPersonalizada)
        texto =
            QStringLiteral("Versão personalizada configurada para o sistema (%1) é diferente da base (%2).%3"
                           "Utilize a versão correta do Norvel para continuar.")
                .arg(VersaoPersonalizada, verper, quebra);
    else if (!BancoDisponivel())
        texto = QStringLiteral("O banco de dados precisa ser atualizado para utilizar esta release.");
    if (texto.isEmpty()) return true;
    aviso(texto);
    tela_.Foco(TCampoLogin::UsuarioNorvel);
    return false;
}

// Warns a DBA who is not the owner, then loads the user's row and the control tables. A user not
// found does not stop here: temUsuario_ stays false and ConfereUsuario gives the message.
bool TLogin::AbreControle(const TEntradasLogin& e) {
    TfrmMenu& m = menu();
    // a DBA who is not the owner is warned (Oracle only: the statement is empty elsewhere)
    if (e.UsuarioNorvel != DonoBanco(true)) {
        // This check is only advice, so an error in it is swallowed and the login goes on.
        // Answering No closes the connection and stops the login.
        try {
            m.UsoGeral.Close();
            m.UsoGeral.SQL.SetText(MontaSQLUsuarioDBA(e.UsuarioNorvel));
            if (!m.UsoGeral.SQL.Text().trimmed().isEmpty()) {
                m.UsoGeral.Open();
                if (!m.UsoGeral.IsEmpty() &&
                    Dialogs().MessageDlg(
                        QStringLiteral(
                            "Você possui privilégios de DBA, porém não é o proprietário dos objetos do "
                            "Norvel. Isso poderá provocar problemas de desempenho do aplicativo. "
                            "Recomenda-se que você acesse esse aplicativo como proprietário ou como "
                            "usuário comum.\rDeseja prosseguir mesmo assim?"),
                        QStringLiteral("Confirmação"), TMsgDlgType::mtConfirmation, mbYes | mbNo) == mrNo) {
                    m.UsoGeral.Close();
                    m.DBGeral.Disconnect();
                    return false;
                }
            }
            m.UsoGeral.Close();
        } catch (const std::exception&) {
            m.UsoGeral.Close();
        }
    }
    AtivaTraceSQL();

    temUsuario_ = false;
    try {
        auto usuario = TFuncoesUniDAC::CriaQuery(&dmGeral->Db);
        // PERMIS comes from a database function as one string with a character for each
        // permission; ConfereUsuario and MontaPermissoes work from it.
        usuario->SQL.Add(QStringLiteral("SELECT PERMISSOESUSUARIO(USU.FILUSU, USU.CODUSU) AS PERMIS, USU.*"));
        usuario->SQL.Add(QStringLiteral("  FROM TT_USU USU"));
        // Both sides are in upper case, so the name may be typed in any case. The stored spelling,
        // in apelido_, is what the session shows later.
        usuario->SQL.Add(QStringLiteral(" WHERE UPPER(USU.APEUSU) = :Nome"));
        usuario->ParamByName(QStringLiteral("Nome"))->SetAsString(e.UsuarioNorvel.toUpper());
        usuario->Open();
        temUsuario_ = !usuario->IsEmpty();
        auto campo = [&](const char* nome) { return usuario->FieldByName(QLatin1String(nome))->AsString(); };
        apelido_ = campo("APEUSU");
        filusu_ = campo("FILUSU");
        codusu_ = campo("CODUSU");
        filatv_ = campo("FILATV");
        permis_ = campo("PERMIS");
        usandb_ = campo("USANDB");
        patndb_ = campo("PATNDB");
        nivusu_ = usuario->FieldByName(QStringLiteral("NIVUSU"))->AsInteger();
        signat_ = usuario->FieldByName(QStringLiteral("SIGNAT"))->AsInteger();
        csenha_ = campo("CSENHA");
        senha1_ = campo("SENHA1");
        senha2_ = campo("SENHA2");
        SetUsuarioTmpUID(apelido_, &dmGeral->Db, true, nullptr);
        SetUsuarioTmpUID(apelido_, nullptr, false, nullptr);
        m.Configuracao.Close();
        m.Configuracao.Open();
        m.FilialCorrente.Close();
        m.FilialCorrente.Open();
    } catch (const Exception& ex) {
        temUsuario_ = false;
        erro(QStringLiteral("Não foi possível abrir tabelas de controle:") + kCRLF + ex.Message);
        return false;
    }
    // Provisional: PreencheSessao replaces this branch, and the window title below, with those of
    // the branch finally chosen.
    Sessao->FilialAtual = m.FilialCorrente.FieldByName(QStringLiteral("CODLOJ"))->AsString();
    NomeEmpresa = m.Configuracao.IsEmpty() ? QString()
                                           : m.Configuracao.FieldByName(QStringLiteral("NOMEMP"))->AsString();
    Sessao->ValidadeOrcamento =
        m.Configuracao.IsEmpty() ? 0 : m.Configuracao.FieldByName(QStringLiteral("VLDORC"))->AsInteger();
    m.setWindowTitle(TituloSistema + QStringLiteral(" - ") + NomeEmpresa);
    m.FilialCorrente.Close();
    m.Configuracao.Close();
    return true;
}

// Decides whether the loaded user may enter: the account's state, maintenance, permissions and
// last the password. The base's owner is exempt from the two permission checks and proves himself
// with the database password.
bool TLogin::ConfereUsuario(const TEntradasLogin& e) {
    // Common way out for a refusal. Clearing temUsuario_ makes the next press connect and check
    // everything again; an empty text moves the focus without a message.
    auto paraUsuario = [&](const QString& texto, TCampoLogin campo = TCampoLogin::UsuarioNorvel) {
        if (!texto.isEmpty()) aviso(texto);
        tela_.Foco(campo);
        temUsuario_ = false;
        return false;
    };
    if (!temUsuario_) return paraUsuario(QStringLiteral("Usuário não encontrado."));
    // Held false while the checks run and set again only at the end, so an exception half-way
    // cannot leave the user accepted.
    temUsuario_ = false;
    if (signat_ < 0)
        return paraUsuario(QStringLiteral("Usuário inativo não pode acessar o ") + TituloSistema +
                           QLatin1Char('.'));
    if (VerificaManutencao()) return paraUsuario(QString());
    const QString dono = DonoBanco().toUpper();
    const bool mestre = apelido_.toUpper() == dono;
    // Permissions count from 1 and the string from 0: permission 310 is the character at index
    // 309. A shorter string denies it instead of being read past its end.
    auto permite = [&](int n) { return n <= permis_.size() && permis_[n - 1] == QLatin1Char('S'); };
    if (!mestre && !permite(310))
        return paraUsuario(QStringLiteral("Usuário não possui a permissão 310 de acesso ao ") +
                           TituloSistema);

    // Looks up the branch entered so far, chosen or typed, because a branch with FILATI "F" is
    // closed to users without permission 258.
    auto filial = TFuncoesUniDAC::CriaQuery(&dmGeral->Db);
    filial->SQL.Add(QStringLiteral("SELECT NOMFIL, CGCFIL, FILATI"));
    filial->SQL.Add(QStringLiteral("  FROM TD_FIL "));
    filial->SQL.Add(QStringLiteral(" WHERE CODFIL = :FILIAL"));
    filial->ParamByName(QStringLiteral("FILIAL"))->SetAsString(TextoFilial());
    filial->Open();
    if (!mestre && !permite(258) &&
        filial->FieldByName(QStringLiteral("FILATI"))->AsString() == QLatin1String("F"))
        return paraUsuario(QStringLiteral("Usuário não tem permissão [258] - Logar em filial desativada "));
    filial->Close();

    // There are three ways to check the password. The owner must type the database password; a
    // user with CSENHA is compared by MD5 digest; one without it is compared with the older pair
    // SENHA1 and SENHA2.
    if (e.UsuarioNorvel.toUpper() != dono) {
        if (!csenha_.isEmpty()) {
            if (MD5Hexa(e.SenhaNorvel) != csenha_)
                return paraUsuario(QStringLiteral("Senha de acesso ao ") + TituloSistema +
                                       QStringLiteral(" inválida!"),
                                   TCampoLogin::SenhaNorvel);
        } else {
            const QString senha = e.SenhaNorvel.trimmed();
            QString d1, d2;
            try {
                // A conversion error leaves the codes empty. An empty d1 is refused outright
                // below, since it would otherwise equal an empty SENHA1 in the user's row.
                d1 = CodificaSenha(filusu_, codusu_, 1, senha);
                d2 = CodificaSenha(filusu_, codusu_, 2, senha);
            } catch (const EConvertError&) {
            }
            if (d1.isEmpty() || d1 != senha1_ || d2 != senha2_)
                return paraUsuario(QStringLiteral("Senha de acesso ao ") + TituloSistema +
                                       QStringLiteral(" não confere com a do banco de dados!"),
                                   TCampoLogin::SenhaNorvel);
            // the password moves to the MD5 digest, unless an expired one breaks a rule
            QString falha, erroGravacao;
            // An expired password is first put through the rules for a new one. If it breaks one,
            // the old codes stay and the login still goes on; an unexpired password is converted
            // without that test.
            if (SenhaExpirada(apelido_)) ValidaNovaSenha(apelido_, senha, senha, falha);
            if (falha.isEmpty()) {
                GravaNovaSenha(apelido_, senha, erroGravacao);
                if (!erroGravacao.isEmpty()) aviso(erroGravacao);
            }
        }
    } else if (e.SenhaNorvel != e.SenhaDB) {
        return paraUsuario(QStringLiteral("Senha de acesso ao ") + TituloSistema +
                               QStringLiteral(" inválida!"),
                           TCampoLogin::SenhaNorvel);
    }
    temUsuario_ = true;
    return true;
}

// Fills the branch list and settles on one branch, or stops to ask for it. A user with a fixed
// branch (FILATV) gets that one; the others keep the branch typed, take the single one there is,
// or must choose.
bool TLogin::EscolheFilial(const TEntradasLogin& e) {
    const auto atuais = Entradas5(e);
    bool primeiraPassada = true;
    // One entry equal to the remembered one is enough to count as a repeated pass; the list and
    // the choice in it are then left as they stand.
    for (int i = 0; i < 5; ++i)
        if (atuais[size_t(i)] == lembradas_[size_t(i)]) primeiraPassada = false;
    if (!primeiraPassada) return true;

    TMapListCombo& combo = tela_.ComboFilial();
    // Read before the list is reloaded, because loading may change the text of the combo; the
    // comparison with the permitted branch below needs what was entered.
    const QString digitada = TextoFilial();
    bool achou = false;
    if (!listaCarregada_ && !digitada.trimmed().isEmpty()) {
        CarregaComboDominioFiltro(combo, 31, QStringLiteral("CODFIL = :CODFIL"),
                                  {{QStringLiteral("CODFIL"), digitada}});
        // Only a single match accepts the typed branch. With none, achou stays false and the full
        // list is loaded for a user without a fixed branch.
        if (combo.count() == 1) {
            combo.setCurrentIndex(0);
            achou = true;
        }
    }
    listaCarregada_ = true;
    combo.AutoDropDown = true;

    if (filatv_.isEmpty()) {
        // Remembered before the question is asked, so that the press that answers it does not
        // connect again.
        lembradas_ = atuais;
        if (!achou) {
            CarregaComboDominio(combo, 31);
            // With three branches, a user is asked and the login stops with nothing selected,
            // while an automatic login takes the first and goes on. With one branch there is
            // nothing to ask.
            if (combo.count() > 1 && !LoginAutomatico) {
                aviso(QStringLiteral("Indique o local de trabalho!"));
                combo.setCurrentIndex(-1);
                tela_.Foco(TCampoLogin::Filial);
                return false;
            }
            if (combo.count() > 0) combo.setCurrentIndex(0);
        }
    } else {
        // The list is reduced to the fixed branch. A different typed branch brings a warning only:
        // the login continues in the permitted one.
        CarregaComboDominioFiltro(combo, 31, QStringLiteral("CODFIL = :CODFIL"),
                                  {{QStringLiteral("CODFIL"), filatv_}});
        if (combo.count() > 0) combo.setCurrentIndex(0);
        // compared by code: the entry shows its name beside it
        if (!digitada.trimmed().isEmpty() && digitada != combo.Value())
            aviso(QStringLiteral("Usuário não tem acesso neste local de trabalho - ") + digitada +
                  QStringLiteral("\n\rLocal permitido - ") + combo.currentText());
    }
    return true;
}

// Last step: copies the user, the branch and the connection into the session, updates the window
// and the report header, and closes the login. It relies on the fields AbreControle loaded, which
// on a second press come from the earlier one.
bool TLogin::PreencheSessao(const TEntradasLogin& e) {
    TMapListCombo& combo = tela_.ComboFilial();
    if (combo.currentIndex() < 0 || !temUsuario_) {
        aviso(QStringLiteral("É obrigatória a indicação do local de trabalho!"));
        tela_.Foco(TCampoLogin::Filial);
        return false;
    }
    TfrmMenu& m = menu();
    const QString codigo = combo.Value();
    Sessao->FilialAtual = codigo;
    m.UsoGeral.Close();
    // A branch with no depot of its own in CODDEP serves as its own depot.
    m.UsoGeral.SQL.SetText(
        QStringLiteral("SELECT COALESCE(CODDEP,CODFIL) as CODDEP FROM TD_FIL WHERE CODFIL = :CODFIL"));
    m.UsoGeral.ParamByName(QStringLiteral("CODFIL"))->SetAsString(codigo);
    m.UsoGeral.Open();
    Sessao->DepositoFilial = m.UsoGeral.FieldByName(QStringLiteral("CODDEP"))->AsString();
    m.UsoGeral.Close();

    const QString dono = DonoBanco().toUpper();
    // Both the stored name and the typed one must be the owner's before all the permissions are
    // worked out as for the owner.
    const bool mestre = apelido_.toUpper() == dono && e.UsuarioNorvel.toUpper() == dono;
    Sessao->Permissoes = MontaPermissoes(permis_, mestre);
    // Permission 115 allows several logins of the same user; without it, a login found to be a
    // duplicate stops here, before the user's data reach the session.
    if (!Sessao->Permissoes[115] && VerificaLoginDuplicado(e.UsuarioNorvel.toUpper())) {
        tela_.Foco(TCampoLogin::UsuarioNorvel);
        return false;
    }

    Sessao->UsaBI = usandb_ == QLatin1String("T");
    Sessao->DiretorioConsultas =
        patndb_.trimmed().isEmpty() ? ExecutableDir() + QStringLiteral("Consultas") : patndb_.trimmed();
    Sessao->FilialUsuario = filusu_;
    Sessao->CodigoUsuario = codusu_;
    Sessao->ApelidoUsuario = apelido_;
    Sessao->FilialFixaUsuario = filatv_;
    // The owner gets level 0 whatever NIVUSU holds.
    Sessao->NivelUsuario = e.UsuarioNorvel.toUpper() == dono ? 0 : nivusu_;
    Sessao->UltimoTipoBanco = e.Oracle ? QStringLiteral("0") : QStringLiteral("1");
    Sessao->ServidorBanco = e.Oracle ? e.Servidor.toUpper() : e.Alias.toUpper();
    Sessao->UsuarioBanco = e.UsuarioDB;
    Sessao->SenhaBanco = e.SenhaDB;

    auto filial = TFuncoesUniDAC::CriaQuery(&dmGeral->Db);
    filial->SQL.Add(QStringLiteral("SELECT NOMFIL, CGCFIL, FILATI"));
    filial->SQL.Add(QStringLiteral("  FROM TD_FIL "));
    filial->SQL.Add(QStringLiteral(" WHERE CODFIL = :FILIAL"));
    filial->ParamByName(QStringLiteral("FILIAL"))->SetAsString(codigo);
    filial->Open();
    NomeFilial = filial->FieldByName(QStringLiteral("NOMFIL"))->AsString();
    const QString cgc = filial->FieldByName(QStringLiteral("CGCFIL"))->AsString();
    CNPJFilial = cnpjFormatado(cgc);
    // The CNPJ goes into the title only when the stored number has 14 characters, the same
    // condition under which cnpjFormatado punctuates it.
    m.setWindowTitle(cgc.size() == 14 ? TituloSistema + QStringLiteral(" - ") + NomeFilial +
                                            QStringLiteral(" - ") + CNPJFilial
                                      : TituloSistema + QStringLiteral(" - ") + NomeFilial);
    filial->Close();

    // The panels are tested one by one, so a window without one of them still completes the login.
    if (m.pnFil) {
        m.pnFil->setText(codigo);
        m.pnFil->setToolTip(QStringLiteral("Unidade ") + combo.currentText());
    }
    if (m.pnUsuario) m.pnUsuario->setText(apelido_);
    if (m.pnEmpresa) {
        m.pnEmpresa->setText(NomeFilial);
        m.pnEmpresa->setToolTip(QStringLiteral("Nome da Filial"));
    }
    if (m.pnVersao) {
        m.pnVersao->setText(QStringLiteral("Versão: ") + VersaoCompilacao);
        m.pnVersao->setToolTip(QStringLiteral("Versão do Sistema"));
    }

    Sessao->LoginEfetuado = true;
    // the user's leftover temporary files, only in the private folder
    if (const QString pasta = PastaTemporaria(); !pasta.isEmpty()) {
        QString cod = codusu_.trimmed();
        // The code is filled with zeros to three digits, as the file names carry it: user "7"
        // gives "007" and the pattern "$007*". A longer code is used whole.
        if (cod.size() < 3) cod = QString(3 - cod.size(), QLatin1Char('0')) + cod;
        QDir dir(pasta);
        for (const QFileInfo& f : dir.entryInfoList({QLatin1Char('$') + cod + QLatin1Char('*')}, QDir::Files))
            if (!f.isSymLink()) QFile::remove(f.absoluteFilePath());
    }

    const QString tipo = e.Oracle ? QStringLiteral("ORA") : QStringLiteral("PGSQL");
    // the header query follows the shared connection of this login
    DUMMYCabecalho().IDFCFG->SetConnection(&dmGeral->Db);
    DUMMYCabecalho().qrFiltros->SetConnection(&dmGeral->Db);
    // The base type and version are joined for the header: with PostgreSQL and a VERBAS of "12",
    // the third text is "PGSQL-12", and the first puts the compact version and a slash before it.
    DUMMYCabecalho().DefineCabecalho(VersaoCompacta + QLatin1Char('/') + tipo + QLatin1Char('-') + verbas_,
                                     VersaoCompacta, tipo + QLatin1Char('-') + verbas_, NomeEmpresa, apelido_,
                                     codigo);

    Sessao->FilialVendedor = filusu_;
    Sessao->CodigoVendedor = codusu_;
    m.UsoGeral.Close();
    m.UsoGeral.SQL.SetText(QStringLiteral("SELECT VC_FILCLI, VC_CODCLI, VC_FILPGT, VC_CODPGT FROM TT_CFG"));
    m.UsoGeral.Open();
    // With no row in TT_CFG the four values keep what the session already held.
    if (!m.UsoGeral.IsEmpty()) {
        Sessao->FilialClienteConsumidor = m.UsoGeral.FieldByName(QStringLiteral("VC_FILCLI"))->AsString();
        Sessao->CodigoClienteConsumidor = m.UsoGeral.FieldByName(QStringLiteral("VC_CODCLI"))->AsString();
        Sessao->FilialPlanoConsumidor = m.UsoGeral.FieldByName(QStringLiteral("VC_FILPGT"))->AsString();
        Sessao->CodigoPlanoConsumidor = m.UsoGeral.FieldByName(QStringLiteral("VC_CODPGT"))->AsString();
    }
    m.UsoGeral.Close();

    // These checks run last, but before Conclui, so a failure still cancels the login. The invalid
    // objects are not looked at when the PostgreSQL version has already been refused.
    if (!VerificaVersaoPostgreSQL() || !VerificaObjetosInvalidos(e.UsuarioNorvel.toUpper() == dono)) {
        tela_.CancelaLogin();
        return false;
    }
    VerificaEstatisticas(true);
    tela_.Conclui();
    return true;
}

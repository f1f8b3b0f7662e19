/*
 * Ties a database connection to a signed access row and to the session's temporary table.
 * RegistraAcesso takes a new code, closes stale rows, checks the signing module's version, signs
 * the data and inserts the row, then stores the same code in TMP_UID. SetUsuarioTmpUID and
 * VerificaTabelaSessao work on that temporary table, so they belong after a registration on the
 * same connection. Both functions that write rows choose their connection through ConexaoAcesso.
 * Failures in the version check, the signing and the name update are logged before they are
 * raised.
 */
#include "foundation/NVUFNGERAcesso.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUProximoCodigo.h"
#include "foundation/NVUSEGURDLL.h"
#include "foundation/nvusegur.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QDir>

namespace {

// The connection of a registration.
struct ConexaoAcesso {
    // Borrowed, never freed here. It stays null when the chosen source has no connection, so both
    // users test it before running a statement.
    TCustomConnection* conexao = nullptr;

    // The flag wins over the pointers: with uniDAC true a null conexaoUniDAC leaves conexao null,
    // and there is no fall back to the SQLDirect or the session's database.
    ConexaoAcesso(TUniConnection* conexaoUniDAC, bool uniDAC, TSDDatabase* bancoSQLDirect) {
        if (uniDAC)
            conexao = conexaoUniDAC;
        else if (bancoSQLDirect)
            conexao = bancoSQLDirect;
        else
            conexao = Session().FirstDatabase();
    }
};

// Swallows every exception of the log call, because its callers are about to throw the real error
// and a second one would take its place.
void RegistraErro(const QString& texto, const QString& titulo) {
    try {
        GravaLogErro(texto, titulo, QString());
    } catch (...) {
        // an unwritable log must not hide the failure itself
    }
}

// Never returns, so the checks in ConfereVersaoSeguranca can follow one another without else
// branches.
[[noreturn]] void FalhaVersao(const QString& texto) {
    RegistraErro(texto, QStringLiteral("RegistraAcesso:"));
    throw EDLLError(texto);
}

} // namespace

// Three gates in order: a configured minimum, a module version of at least "2.4" as text, then a
// numeric comparison. The first gate that fails raises EDLLError and the later ones do not run.
void ConfereVersaoSeguranca(const QString& VERSEG, const QString& VersaoModulo) {
    if (VERSEG.trimmed().isEmpty())
        FalhaVersao(QStringLiteral("A versão da NVSEGUR.dll não foi configurada no banco de dados."));
    // a plain text comparison, as the installations have always made it ("10.0" sorts below "2.4")
    if (VersaoModulo.isEmpty() || VersaoModulo < QLatin1String("2.4"))
        FalhaVersao(QStringLiteral("É necessário atualizar a versão da NVSEGUR.dll para: ") + VERSEG +
                    QLatin1Char('!'));
    // The module's version has its point turned into a comma before parsing, while VERSEG is
    // parsed as stored apart from trimming. Module "2.5" is handed over as "2,5"; against a
    // minimum of 2.4 it passes, and an equal version passes too because only a smaller one is
    // refused.
    double modulo = 0, minima = 0;
    if (!TryStrToFloat(QString(VersaoModulo).replace(QLatin1Char('.'), QLatin1Char(',')), modulo) ||
        !TryStrToFloat(VERSEG.trimmed(), minima))
        FalhaVersao(QStringLiteral("Except ao Converte versão para numerico."));
    if (modulo < minima)
        FalhaVersao(
            QStringLiteral("A NVSEGUR.dll está com uma versão inferior a mínima exigida pelo sistema(") +
            VERSEG + QStringLiteral(")."));
}

void RegistraAcesso(const QString& UsuarioWindows, const QString& NomeComputador, const QString& Versao,
                    TSDDatabase* BancoSQLDirect, std::uint8_t ASSINS, bool UniDAC, std::uint8_t TipoBanco,
                    TUniConnection* ConexaoUniDAC, const QString& NomeSistema) {
    const ConexaoAcesso c(ConexaoUniDAC, UniDAC, BancoSQLDirect);
    if (!c.conexao)
        throw EDatabaseError(QStringLiteral("RegistraAcesso: nenhuma conexão com o banco de dados."));

    // The code arrives as text and becomes a number here. The same number is signed, stored as
    // CODUID in TT_UID and copied to TMP_UID, which is what links the session to its row.
    const qint64 codigo =
        ProximoSQUID(QStringLiteral("TT_UID"), QStringLiteral("001"), ConexaoUniDAC, TipoBanco)
            .trimmed()
            .toLongLong();
    const TTipoBanco tipo = TipoBancoDoCodigo(TipoBanco);

    // rows of sessions the server no longer knows are closed
    QStringList encerra{QStringLiteral("   UPDATE TT_UID"), QStringLiteral("      SET TERMIN = 'T'"),
                        QStringLiteral("    WHERE TERMIN = 'F'")};
    if (const QString encerrada = ClausulaSessaoEncerrada(tipo); !encerrada.isEmpty()) encerra << encerrada;
    // Runs before the new row is inserted, so this update cannot close the row of the registration
    // in progress.
    ExecutaSQL(c.conexao, encerra);

    // One read supplies the session number, the server's time, VERBAS and the required version.
    // These values are signed and then written unchanged; reading the time again for the insert
    // would store a moment other than the signed one.
    auto idf = CriaConsulta(c.conexao,
                            {QStringLiteral("SELECT VERBAS,"), QStringLiteral("       VERSEG,"),
                             QStringLiteral("       USERENV('SESSIONID') AS SESSION_ID, "),
                             QStringLiteral("       Agora() AS DATOPE"), QStringLiteral("  FROM TT_IDF")});
    idf->Open();
    // With no row in TT_IDF the numbers become 0 and the texts empty. The empty VERSEG then makes
    // the version check below raise, so these defaults never reach the insert.
    const bool temIdf = !idf->Eof();
    const qint64 verbas = temIdf ? idf->FieldByName(QStringLiteral("VERBAS"))->AsLargeInt() : 0;
    const qint64 sessao = temIdf ? idf->FieldByName(QStringLiteral("SESSION_ID"))->AsLargeInt() : 0;
    const QDateTime datope = temIdf ? idf->FieldByName(QStringLiteral("DATOPE"))->AsDateTime() : QDateTime();
    const QString verseg = temIdf ? idf->FieldByName(QStringLiteral("VERSEG"))->AsString() : QString();
    idf->Close();

    // Placed before the signing service is contacted, so an outdated module ends the registration
    // without a signature being requested.
    ConfereVersaoSeguranca(verseg, VersaoSeguranca());

    QString assina;
    try {
        // The connection number goes into the shared IdConexaoAssinatura before the signing call.
        // A failure in Conecta lands in the same catch as a failed signature.
        IdConexaoAssinatura = QString::number(Conecta(0));
        assina = AssinaRegistroAcesso(codigo, UsuarioWindows, NomeComputador, datope, verbas, Versao,
                                      NomeSistema, sessao);
        // the service answers failures as text: an access row never carries one as its signature
        if (!EhAssinatura(assina)) throw Exception(assina);
    } catch (const Exception& e) {
        // Catches both exceptions of the calls and the one thrown above for a refused signature,
        // so an answer "X" reaches the caller as the prefix followed by "X". The rethrown type is
        // a plain Exception, whatever the original was.
        const QString texto =
            QStringLiteral("Erro ao gerar assinatura do registro de acesso [TT_UID]: ") + e.Message;
        RegistraErro(texto, QStringLiteral("RegistraAcesso:"));
        throw Exception(texto);
    }

    // COUNT gives exactly one row, so no Eof test is needed. The result decides whether ASSINS
    // appears in the column lists, the placeholders and the parameters of both inserts; these must
    // change together, or a statement and its parameters no longer match.
    auto fun = CriaConsulta(
        c.conexao,
        {QStringLiteral(" SELECT CAST(COUNT(*) AS INTEGER) AS EXISTE FROM TT_FUN WHERE NOMFUN = 'ASSINS'")});
    fun->Open();
    const bool gravaAssins = fun->FieldByName(QStringLiteral("EXISTE"))->AsInteger() > 0;
    fun->Close();
    // The byte is a character code, not a number to print: 65 is stored as "A".
    const QString assins = QString(QChar(ASSINS));

    // Columns and placeholders pair by position, so a new column needs its placeholder at the same
    // place in the SELECT list. ASSINS is optional and therefore stands last in both.
    QStringList insere{QStringLiteral("INSERT INTO TT_UID"), QStringLiteral("  (USEROS, DATOPE, NOMMAQ,"),
                       QStringLiteral("   VERBAS, VERSIS, NOMSIS,"),
                       QStringLiteral("   SESSION_ID, CODUID, ASSINA")};
    if (gravaAssins) insere << QStringLiteral("   ,ASSINS");
    insere << QStringLiteral("   )") << QStringLiteral("SELECT :USEROS,") << QStringLiteral("       :DATOPE,")
           << QStringLiteral("       :NOMMAQ,") << QStringLiteral("       :VERBAS,")
           << QStringLiteral("       :VERSIS,") << QStringLiteral("       :NOMSIS,")
           << QStringLiteral("       :SESSION_ID,") << QStringLiteral("       :CODUID,")
           << QStringLiteral("       :ASSINA");
    if (gravaAssins) insere << QStringLiteral("       ,:ASSINS");
    insere << QStringLiteral("   FROM DUAL");
    auto ins = CriaConsulta(c.conexao, insere);
    ins->ParamByName(QStringLiteral("USEROS"))->SetAsString(UsuarioWindows);
    ins->ParamByName(QStringLiteral("DATOPE"))->SetAsDateTime(datope);
    ins->ParamByName(QStringLiteral("NOMMAQ"))->SetAsString(NomeComputador);
    ins->ParamByName(QStringLiteral("VERBAS"))->SetAsInteger(verbas);
    ins->ParamByName(QStringLiteral("VERSIS"))->SetAsString(Versao);
    ins->ParamByName(QStringLiteral("NOMSIS"))->SetAsString(NomeSistema);
    ins->ParamByName(QStringLiteral("SESSION_ID"))->SetAsInteger(sessao);
    ins->ParamByName(QStringLiteral("CODUID"))->SetAsInteger(codigo);
    ins->ParamByName(QStringLiteral("ASSINA"))->SetAsString(assina);
    if (gravaAssins) ins->ParamByName(QStringLiteral("ASSINS"))->SetAsString(assins);
    ins->ExecSQL();

    // the session's temporary table
    bool criada = false;
    // An empty check statement leaves criada false, so the creation below is tried whenever this
    // kind of database has a statement for it. A check that is present must return its count in a
    // column named C.
    if (const QString existe = MontaSQLExisteTabelaSessao(tipo); !existe.isEmpty())
        criada = AbreConsulta(c.conexao, {existe})->FieldByName(QStringLiteral("C"))->AsInteger() > 0;
    if (const QString cria = MontaSQLCriaTabelaSessao(tipo); !criada && !cria.isEmpty())
        ExecutaSQL(c.conexao, {cria});
    // Puts in the row that SetUsuarioTmpUID later updates; without it that update would find
    // nothing to change.
    auto tmp =
        CriaConsulta(c.conexao, {QStringLiteral("INSERT INTO TMP_UID "),
                                 gravaAssins ? QStringLiteral("  (CODUID, ASSINS) VALUES (:CODUID, :ASSINS)")
                                             : QStringLiteral("  (CODUID) VALUES (:CODUID)")});
    tmp->ParamByName(QStringLiteral("CODUID"))->SetAsInteger(codigo);
    if (gravaAssins) tmp->ParamByName(QStringLiteral("ASSINS"))->SetAsString(assins);
    tmp->ExecSQL();
}

void SetUsuarioTmpUID(const QString& Usuario, TUniConnection* ConexaoUniDAC, bool UniDAC,
                      TSDDatabase* BancoSQLDirect) {
    const ConexaoAcesso c(ConexaoUniDAC, UniDAC, BancoSQLDirect);
    try {
        // Tested inside the try, so a missing connection is logged and wrapped like a failed
        // statement, whereas RegistraAcesso raises it directly and unlogged.
        if (!c.conexao) throw EDatabaseError(QStringLiteral("nenhuma conexão com o banco de dados."));
        TTransactionGuard transacao(c.conexao);
        // Has no WHERE, so it sets the name in every row the connection sees in TMP_UID.
        auto q = CriaConsulta(c.conexao, {QStringLiteral("UPDATE TMP_UID SET APEUSU = :APEUSU")});
        q->ParamByName(QStringLiteral("APEUSU"))->SetAsString(Usuario);
        q->ExecSQL();
        transacao.Commit();
    } catch (const Exception& e) {
        const QString texto = QStringLiteral("Erro ao atualizar nome temporário do usuário: ") + e.Message;
        RegistraErro(texto, QStringLiteral("SetUsuarioTmpUID"));
        throw Exception(texto);
    }
}

// Fails closed: a database error or an empty TT_IDF counts as maintenance and returns true. The
// user has been shown a message whenever the result is true, so callers need not add one. Only the
// exact text "T" in MANUT means maintenance; other values let the user in.
bool VerificaManutencao() {
    try {
        TQuery q;
        q.SetConnection(Session().FirstDatabase());
        q.SQL.Add(QStringLiteral("SELECT MANUT FROM TT_IDF"));
        q.Open();
        if (q.Eof()) throw EDatabaseError(QStringLiteral("TT_IDF sem registro"));
        if (q.FieldByName(QStringLiteral("MANUT"))->AsString() == QLatin1String("T")) {
            Dialogs().MessageDlg(QStringLiteral("O sistema está em manutenção. Tente novamente mais tarde."),
                                 QStringLiteral("Aviso"), TMsgDlgType::mtWarning, mbOK);
            return true;
        }
        return false;
    } catch (const Exception&) {
        Dialogs().MessageDlg(QStringLiteral("Erro na verificação de manutenção!"), QStringLiteral("Erro"),
                             TMsgDlgType::mtError, mbOK);
        return true;
    }
}

void AtivaTraceSQL() {
    // Only the presence of the file matters; its content is not read.
    const QDir pasta(ExecutableDir());
    // Windows names ignore case
    if (pasta.entryList({QStringLiteral("ALTERSYS.TXT")}, QDir::Files).isEmpty()) return;
    TDatabase* db = Session().FirstDatabase();
    if (!db) return;
    // a failed statement must not cost an open PostgreSQL transaction its work
    try {
        TTransactionGuard passo(db, TTransactionGuard::TMode::Savepoint);
        ExecutaSQL(db, {QStringLiteral("ALTER SESSION SET SQL_TRACE = TRUE")});
        passo.Commit();
    } catch (const Exception&) {
        // no trace on this server
    }
}

// Opening the query is the whole test and its result is dropped, so an existing but empty table
// passes.
void VerificaTabelaSessao(TCustomConnection* Conexao) {
    AbreConsulta(Conexao, {QStringLiteral("SELECT APEUSU FROM TMP_UID")});
}

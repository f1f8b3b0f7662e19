/*
 * Hides the differences between Oracle and PostgreSQL: most functions return a statement, or a
 * clause to be joined to one, in the dialect of TipoBancoAtual, while some take the type or a
 * connection as argument instead. The program must therefore set the type with DefineTipoBanco
 * before asking for SQL. For other types many builders return an empty text, which callers must
 * treat as "not available" rather than run. The remaining functions work on live connections:
 * DefineDestinoConexao fills in a target, GetConnDatabase asks the server where it is, and
 * ConectaSQLDirect opens a second connection modelled on the session's first database.
 */
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERAcesso.h"
#include "foundation/NVUSQLAD.h"
#include "foundation/NVUVersao.h"
#include "platform/DB.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"

// Shared by the whole program and Oracle until DefineTipoBanco is called. A change affects only
// SQL built afterwards; texts already built keep the old dialect.
TTipoBanco TipoBancoAtual = TTipoBanco::tbOracle;

static const QString CRLF = QStringLiteral("\r\n");

void DefineTipoBanco(TTipoBanco tipo) {
    TipoBancoAtual = tipo;
}

TTipoBanco ObtemTipoBanco() {
    return TipoBancoAtual;
}

QString NomeTipoBanco() {
    switch (TipoBancoAtual) {
    case TTipoBanco::tbOracle:
        return QStringLiteral("Oracle");
    case TTipoBanco::tbPostgreSQL:
        return QStringLiteral("PostGreSQL");
    case TTipoBanco::tbInterBase:
        return QStringLiteral("bdInterBase");
    case TTipoBanco::tbSQLServer:
        return QStringLiteral("SQLServer");
    case TTipoBanco::tbMySQL:
        return QStringLiteral("MySQL");
    }
    return QStringLiteral("Nenhum");
}

QString MontaSQLChamadaFuncao(const QString& expressao) {
    // The Oracle block assigns the result to a 254-character variable and returns no rows, so a
    // longer result raises an error there. On PostgreSQL the same call returns the value as a row.
    switch (TipoBancoAtual) {
    case TTipoBanco::tbOracle:
        return QStringLiteral("DECLARE v varchar2(254); BEGIN v:= ") + expressao + QStringLiteral("; END;");
    case TTipoBanco::tbPostgreSQL:
        return QStringLiteral("select ") + expressao + QStringLiteral(";");
    default:
        return QString();
    }
}

QString MontaSQLChamadaProcedimento(const QString& nome, const QString& argumentos) {
    // Name and arguments are inserted as they stand, so text arguments must arrive already quoted.
    // PostgreSQL runs the routine through select, which works for functions, not for procedures.
    switch (TipoBancoAtual) {
    case TTipoBanco::tbOracle:
        return QStringLiteral("BEGIN ") + nome + "(" + argumentos + ")" + QStringLiteral("; END;");
    case TTipoBanco::tbPostgreSQL:
        return QStringLiteral("select ") + nome + "(" + argumentos + ")" + QStringLiteral(" ;");
    default:
        return QString();
    }
}

QString AjustaCaixaIdentificador(const QString& nome) {
    // Unquoted names are stored in lower case by PostgreSQL and in upper case by Oracle, so a name
    // compared with the catalogue must be folded the same way.
    return TipoBancoAtual == TTipoBanco::tbPostgreSQL ? nome.toLower() : nome.toUpper();
}

QString MontaSQLProximaSequencia(const QString& sequencia) {
    // Both forms return the number as text in a column named SEQUEN, so the caller reads it alike
    // on either database. Each execution uses up a sequence value.
    switch (TipoBancoAtual) {
    case TTipoBanco::tbOracle:
        return QStringLiteral("SELECT CAST(") + sequencia +
               QStringLiteral(".NextVal AS VARCHAR(10)) as SEQUEN FROM dual");
    case TTipoBanco::tbPostgreSQL:
        return QStringLiteral("SELECT CAST(NextVal('") + sequencia + QStringLiteral("'") +
               QStringLiteral(") AS VARCHAR(10)) as SEQUEN");
    default:
        return QString();
    }
}

QString MontaSQLUsuarioDBA(const QString& usuario) {
    // A returned row means the role DBA was granted directly to the user. The comparison is exact,
    // so the name must be in the case Oracle stores.
    if (TipoBancoAtual != TTipoBanco::tbOracle) return QString();
    // the user name is a literal: its quotes are doubled so it can never change the statement
    return QStringLiteral("SELECT GRANTEE") + CRLF + QStringLiteral("  FROM DBA_ROLE_PRIVS") + CRLF +
           QStringLiteral(" WHERE GRANTEE = ") + QuotedStr(usuario) + CRLF +
           QStringLiteral("   AND GRANTED_ROLE = 'DBA'");
}

QString ClausulaLimite(int limite, char posicao) {
    // posicao says where in the statement the caller is: 'O' inside the WHERE, 'P' at the very
    // end, 'T' for either database. A caller can ask at both places and only the fitting one
    // yields text: with limit 10, 'O' gives "AND ROWNUM<=10" on Oracle and nothing on PostgreSQL,
    // while 'P' gives "LIMIT 10" on PostgreSQL and nothing on Oracle. The Oracle form starts with
    // AND, so it needs a condition before it.
    switch (TipoBancoAtual) {
    case TTipoBanco::tbOracle:
        if (posicao == 'O' || posicao == 'T')
            return QStringLiteral("   AND ROWNUM<=") + QString::number(limite);
        return QString();
    case TTipoBanco::tbPostgreSQL:
        if (posicao == 'P' || posicao == 'T') return QStringLiteral(" LIMIT ") + QString::number(limite);
        return QString();
    default:
        return QString();
    }
}

QString ColunaIdLinha() {
    switch (TipoBancoAtual) {
    case TTipoBanco::tbOracle:
        return QStringLiteral("ROWID");
    case TTipoBanco::tbPostgreSQL:
        return QStringLiteral("OID");
    default:
        return QString();
    }
}

void AtribuiMemo(TParam* parametro, const QString& texto) {
    // For other types the parameter keeps whatever it had, without an error.
    if (TipoBancoAtual == TTipoBanco::tbOracle || TipoBancoAtual == TTipoBanco::tbPostgreSQL)
        parametro->SetAsMemo(texto);
}

QString MontaSQLArvore(const QString& campos, const QString& tabela, const QString& colunaFilho,
                       const QString& colunaPai, const QString& raiz, bool comNivel) {
    // Oracle walks the tree itself, from each row to those whose parent column holds its key. raiz
    // goes in as an SQL expression, so a text key must come quoted; without it the walk starts
    // from every row with a null parent.
    if (TipoBancoAtual == TTipoBanco::tbOracle) {
        QString s = QStringLiteral("SELECT ");
        if (comNivel)
            s += colunaFilho + QStringLiteral(" as codigo, ") + colunaPai +
                 QStringLiteral(" as codpai, level as nivel, rownum as ordem ");
        s += campos + CRLF + QStringLiteral("  FROM ") + tabela + CRLF +
             QStringLiteral("CONNECT BY PRIOR (") + colunaFilho + QStringLiteral(") = (") + colunaPai +
             QStringLiteral(")") + CRLF;
        if (!raiz.isEmpty())
            s += QStringLiteral("  START WITH (") + colunaFilho + QStringLiteral(") = (") + raiz +
                 QStringLiteral(")");
        else
            s += QStringLiteral("  START WITH (") + colunaPai + QStringLiteral(") is null ");
        return s;
    }
    if (TipoBancoAtual != TTipoBanco::tbPostgreSQL) return QString();

    // The start key goes to connectby as a text: a quoted key loses its own quotes first.
    QString inicio = raiz.isEmpty() ? QStringLiteral("NULL") : raiz;
    // Doubled quotes inside the key are reduced as well, because QuotedStr doubles them again
    // below: 'O''X' becomes O'X here. The length test keeps a lone quote from counting as both
    // opening and closing.
    if (inicio.size() >= 2 && inicio.startsWith(QLatin1Char('\'')) && inicio.endsWith(QLatin1Char('\'')))
        inicio = inicio.mid(1, inicio.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
    QString colunas = campos;
    // Each comma gets the prefix of the joined table: "NOME,TIPO" becomes " t.NOME,t.TIPO". campos
    // must therefore be plain column names, since a function call with commas would be prefixed
    // inside its arguments too.
    if (!colunas.isEmpty())
        colunas = QStringLiteral(" t.") + QString(colunas).replace(QLatin1Char(','), QLatin1String(",t."));

    // One virtual root row ("NULL") adopts every row without a parent, so a forest is one tree.
    QString origem = QStringLiteral("(SELECT 'NULL' AS filho, NULL AS pai, 0 AS ordem FROM dual UNION ALL "
                                    "SELECT CAST(") +
                     colunaFilho + QStringLiteral(" AS VARCHAR) AS filho, COALESCE(CAST(") + colunaPai +
                     QStringLiteral(" AS VARCHAR), 'NULL') AS pai, 0 AS ordem FROM ") + tabela +
                     QStringLiteral(" int) tab");
    QString s = QStringLiteral("SELECT ");
    // When the walk starts at the virtual root, that row has level 0 and order 1. Real top rows
    // thus get level 1, and subtracting 1 makes the first of them order 1, as LEVEL and ROWNUM
    // count on Oracle. The parent 'NULL' is turned back into a real null.
    if (comNivel)
        s += QStringLiteral("  c.conn_codigo as codigo, case c.conn_codpai when 'NULL' then null ") + CRLF +
             QStringLiteral("                               else c.conn_codpai") + CRLF +
             QStringLiteral("   end as codpai, c.level as nivel, c.ordem-1 as ordem , ");
    s += colunas + CRLF;
    // connectby, from the tablefunc extension, receives its source as text and places it after
    // FROM, which is why a bracketed subquery with an alias can stand in for a table name.
    // QuotedStr doubles the quotes within it. Depth 0 means no limit, and '~' separates the keys
    // of the branch used to detect cycles, so keys must not contain it.
    s += QStringLiteral("  FROM connectby(") + QuotedStr(origem) +
         QStringLiteral(", 'filho', 'pai', 'ordem', ") + QuotedStr(inicio) + QStringLiteral(", 0, '~')") +
         CRLF;
    // connectby returns untyped records, so this list must match its output in number, order and
    // type: key, parent, level, branch, serial.
    s += QStringLiteral(
             "       AS c (conn_codigo VARCHAR, conn_codpai VARCHAR, level int, arvore text, ordem int)") +
         CRLF;
    // The walk yields only keys, so the table is joined again to fetch the requested columns.
    s += QStringLiteral("       INNER JOIN ") + tabela + QStringLiteral(" t ON c.conn_codigo  = (") +
         colunaFilho + QStringLiteral(")") + CRLF;
    s += QStringLiteral(" where conn_codigo<>'NULL' ");
    return s;
}

bool TipoBancoSuportado() {
    return TipoBancoAtual == TTipoBanco::tbOracle || TipoBancoAtual == TTipoBanco::tbPostgreSQL;
}

TTipoBanco TipoBancoDoCodigo(std::uint8_t codigo) {
    // Code 5 stands for the current type; other codes are cast without a range check.
    return codigo == 5 ? TipoBancoAtual : static_cast<TTipoBanco>(codigo);
}

void DefineDestinoConexao(TCustomConnection& conexao, std::uint8_t tipoBanco, const QString& servidor,
                          const QString& banco, const QString& porta) {
    // Follows the type passed in, not TipoBancoAtual, and only fills in properties without
    // connecting.
    const TTipoBanco tipo = static_cast<TTipoBanco>(tipoBanco);
    const bool semPorta = porta.trimmed().isEmpty();
    switch (tipo) {
    case TTipoBanco::tbOracle:
        conexao.ProviderName = QStringLiteral("Oracle");
        // Oracle takes everything in one text, host:port:SID, such as "srv:1521:ORCL"; the port is
        // not checked here.
        conexao.Server = servidor + QLatin1Char(':') + (semPorta ? QStringLiteral("1521") : porta) +
                         QLatin1Char(':') + banco;
        return;
    case TTipoBanco::tbPostgreSQL: {
        conexao.ProviderName = QStringLiteral("PostgreSQL");
        conexao.Database = banco;
        conexao.Server = servidor;
        SetOptionValue(conexao.SpecificOptions, QStringLiteral("PostgreSQL.Charset"),
                       QStringLiteral("LATIN1"));
        const QString p = semPorta ? QStringLiteral("5432") : porta;
        bool ok = false;
        // The conversion comes last, so a port that is not a number raises after provider,
        // database and server have already been changed.
        const int n = p.trimmed().toInt(&ok);
        if (!ok) throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(p));
        conexao.Port = n;
        return;
    }
    default:
        throw Exception(QStringLiteral("Parâmetro pTipoBanco inválido."));
    }
}

QString RotuloBancoDeDados(std::uint8_t tipoBanco) {
    return static_cast<TTipoBanco>(tipoBanco) == TTipoBanco::tbOracle ? QStringLiteral("SID")
                                                                      : QStringLiteral("Database:");
}

bool MemoComoTexto(const TCustomConnection* conexao) {
    // Asks the connection itself rather than the global type; a null connection gives false.
    return conexao && conexao->IsPostgreSQL();
}

QString MontaSQLProximoSQUID(int tipoBanco, bool comSerie) {
    // In each form the number comes back in a column called NEXTVAL. Only the last form has
    // parameters: the caller must bind NOME, and SERIE only when comSerie is true. PostgreSQL has
    // no DUAL of its own, so that database must provide one.
    switch (tipoBanco) {
    case int(TTipoBanco::tbOracle):
        return QStringLiteral("SELECT SQUID.NEXTVAL FROM DUAL");
    case int(TTipoBanco::tbPostgreSQL):
        return QStringLiteral("SELECT NEXTVAL('SQUID') FROM DUAL");
    default:
        return QStringLiteral("SELECT ProximoCodigo( ") + CRLF +
               (comSerie ? QStringLiteral("       :NOME,:SERIE  ")
                         : QStringLiteral("       :NOME,NULL    ")) +
               CRLF + QStringLiteral("       ) AS NEXTVAL   ") + CRLF +
               QStringLiteral("  FROM DUAL           ");
    }
}

QString ClausulaSessaoEncerrada(TTipoBanco tipo) {
    // Begins with AND, so it must follow an existing condition. It keeps the rows whose SESSION_ID
    // no longer belongs to a connected session.
    switch (tipo) {
    case TTipoBanco::tbOracle:
        return QStringLiteral("      AND NOT SESSION_ID IN (SELECT audsid FROM v$session)");
    case TTipoBanco::tbPostgreSQL:
        return QStringLiteral("      AND NOT SESSION_ID IN (SELECT PROCPID FROM TV_PG_STAT_ACTIVITY)");
    default:
        return QString();
    }
}

QString MontaSQLExisteTabelaSessao(TTipoBanco tipo) {
    // Only Oracle needs the question, as the PostgreSQL statement in MontaSQLCriaTabelaSessao
    // carries IF NOT EXISTS. A count of 0 means the table has yet to be created.
    if (tipo != TTipoBanco::tbOracle) return QString();
    return QStringLiteral("SELECT COUNT(*) AS C FROM USER_TABLES WHERE TABLE_NAME = 'TMP_UID'");
}

QString MontaSQLCriaTabelaSessao(TTipoBanco tipo) {
    // On Oracle the definition is permanent and only the rows are private to a session, so
    // creating it once is enough; PRESERVE ROWS keeps them across commits. On PostgreSQL the table
    // itself disappears with the session and must be created in every new one.
    switch (tipo) {
    case TTipoBanco::tbOracle:
        return QStringLiteral("CREATE GLOBAL TEMPORARY TABLE TMP_UID (CODUID Number, APEUSU VARCHAR2(10), "
                              "ASSINS VARCHAR2(1) DEFAULT 'T') ON COMMIT PRESERVE ROWS");
    case TTipoBanco::tbPostgreSQL:
        return QStringLiteral(
            "CREATE TEMPORARY TABLE IF NOT EXISTS TMP_UID (CODUID NUMERIC, APEUSU VARCHAR(10), "
            "ASSINS VARCHAR(1) DEFAULT 'T' )");
    default:
        return QString();
    }
}

QString ClausulaLimiteOrdenado(int limite, const QString& ordem) {
    // ordem is used on PostgreSQL only: limit 5 by DATA gives " ORDER BY DATA LIMIT 5". ROWNUM is
    // assigned before any sorting, so the Oracle clause takes some 5 rows, not the first by that
    // order; MontaSQLPrimeiros is the one that sorts first.
    switch (TipoBancoAtual) {
    case TTipoBanco::tbOracle:
        return ClausulaLimite(limite, 'O');
    case TTipoBanco::tbPostgreSQL:
        return QStringLiteral(" ORDER BY ") + ordem + ClausulaLimite(limite, 'P');
    default:
        return QString();
    }
}

QStringList MontaSQLPrimeiros(const QString& colunas, const QStringList& consulta, const QString& ordem,
                              int limite) {
    // The query is sorted inside a subquery so that ROWNUM counts rows already in order. consulta
    // must come without its own ORDER BY, and colunas must name columns the inner query returns.
    // For types other than these two the limit is empty and only the sorting remains.
    if (TipoBancoAtual == TTipoBanco::tbOracle)
        return QStringList{QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM (")}
               << consulta
               << QStringLiteral(" ORDER BY ") + ordem + QStringLiteral(") WHERE ROWNUM <= ") +
                      QString::number(limite);
    return QStringList(consulta) << QStringLiteral(" ORDER BY ") + ordem + ClausulaLimite(limite, 'P');
}

QString MontaSQLReservaLinhas(const QString& tabela, const QString& atribuicoes, const QString& condicao) {
    // The plain Oracle update waits for rows locked by another session. The other form picks rows
    // by their physical address (CTID) and skips locked ones, so parallel sessions take different
    // rows instead of queueing. For a reservation to last, atribuicoes must make condicao false.
    if (TipoBancoAtual == TTipoBanco::tbOracle)
        return QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + atribuicoes +
               QStringLiteral(" WHERE ") + condicao;
    return QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET ") + atribuicoes +
           QStringLiteral(" WHERE CTID IN (SELECT CTID FROM ") + tabela + QStringLiteral(" WHERE ") +
           condicao + QStringLiteral(" FOR UPDATE SKIP LOCKED)");
}

QString ComparaTextoOpcional(const QString& coluna, const QString& parametro) {
    // Oracle keeps an empty text as NULL; PostgreSQL tells them apart
    if (TipoBancoAtual == TTipoBanco::tbOracle)
        return QStringLiteral("NVL(") + coluna + QStringLiteral(", ' ') = NVL(") + parametro +
               QStringLiteral(", ' ')");
    // A null column matches an empty parameter, but a null parameter matches nothing, so here the
    // caller must bind an empty text instead of null.
    return QStringLiteral("COALESCE(") + coluna + QStringLiteral(", '') = ") + parametro;
}

QString MontaSQLSessoesDoUsuario(const QString& usuario, const QString& programa) {
    if (TipoBancoAtual != TTipoBanco::tbOracle) return QString();
    // The inner query gives one row per machine and the outer one counts those rows, so ACESSOS is
    // the number of machines: three sessions spread over two machines give 2. Killed sessions are
    // left out.
    return QStringLiteral(" SELECT COUNT(*) AS ACESSOS FROM(    SELECT  COUNT(*)      FROM  V$SESSION "
                          "    WHERE  STATUS != 'KILLED'      AND  USERNAME = ") +
           QuotedStr(usuario.toUpper()) +
           QStringLiteral("      AND  PROGRAM = PROGRAM      AND  UPPER(PROGRAM) = ") +
           QuotedStr(programa.toUpper()) + QStringLiteral("    GROUP BY MACHINE )");
}

QStringList MontaSQLVersaoServidor() {
    if (TipoBancoAtual != TTipoBanco::tbPostgreSQL) return QStringList();
    // "PostgreSQL " takes 11 characters, so the number starts at the 12th: version 16.2 yields
    // "16" and 9.6.24 yields "9.6".
    return {QStringLiteral("select case when substr(version(),12,2)='11' then substr(version(),12,2) "),
            QStringLiteral("            when substr(version(),12,2)='16' then substr(version(),12,2) "),
            QStringLiteral("            else substr(version(),12,3)                                    "),
            QStringLiteral("       end as versao                                                       ")};
}

QString MontaSQLEstatisticas() {
    if (TipoBancoAtual != TTipoBanco::tbOracle) return QString();
    // VAZIO is 'T' when there is no analysis date, ERRO when the date lies in the future,
    // ATUALIZADO when it is at most 15 days old: 10 days gives F, F, T and 20 days gives F, F, F.
    // DECODE treats two nulls as equal, so without a date ERRO and ATUALIZADO are both 'T'; VAZIO
    // must be read first.
    return QStringLiteral(
        "SELECT DECODE(MIN(LAST_ANALYZED),NULL,'T','F') AS VAZIO,       "
        "DECODE(GREATEST(TRUNC(MIN(LAST_ANALYZED)),"
        "                       TRUNC(SYSDATE)),              TRUNC(SYSDATE),'F','T') AS ERRO,       "
        "DECODE(GREATEST(TRUNC(SYSDATE)-15,                       TRUNC(MIN(LAST_ANALYZED))),            "
        "  "
        "TRUNC(MIN(LAST_ANALYZED)),'T','F') AS ATUALIZADO FROM ALL_TABLES WHERE OWNER = QUALDONO         "
        "         "
        "AND TABLE_NAME = 'TT_VEN'");
}

TVerificacaoObjetos VerificacaoObjetos() {
    switch (TipoBancoAtual) {
    case TTipoBanco::tbOracle:
        return TVerificacaoObjetos::ObjetosInvalidos;
    case TTipoBanco::tbPostgreSQL:
        return TVerificacaoObjetos::TriggersDesabilitadas;
    default:
        return TVerificacaoObjetos::Nenhuma;
    }
}

namespace {

// The BDE database of the session with that name (its DatabaseName, else its component name).
TDatabase* bancoDaSessao(const QString& nome) {
    TSession& s = Session();
    for (int i = 0; i < s.DatabaseCount(); ++i)
        if (s.Databases(i)->DatabaseName.compare(nome, Qt::CaseInsensitive) == 0) return s.Databases(i);
    // A second loop rather than a double test in the first, so that a matching DatabaseName
    // anywhere in the list wins over a component name found earlier.
    for (int i = 0; i < s.DatabaseCount(); ++i)
        if (s.Databases(i)->Name.compare(nome, Qt::CaseInsensitive) == 0) return s.Databases(i);
    throw EDatabaseError(QStringLiteral("Banco de dados \"%1\" não encontrado na sessão.").arg(nome));
}

} // namespace

TConnDatabase GetConnDatabase(const QString& AliasBDE) {
    if (!TipoBancoSuportado())
        throw Exception(QStringLiteral("Função [GetConnDatabase] não implementada para o [") +
                        NomeTipoBanco() + QStringLiteral("]."));
    // The alias must belong to a database of the session; otherwise this raises before any query
    // is made.
    TDatabase* db = bancoDaSessao(AliasBDE);
    TQuery q;
    q.SetConnection(db);
    q.DatabaseName = AliasBDE;
    TSqlAdd sql(&q);
    QString colunaBanco;
    if (TipoBancoAtual == TTipoBanco::tbOracle) {
        // Called without arguments, UTL_INADDR reports the database server itself, not the client.
        sql.Add(QStringLiteral(" SELECT UTL_INADDR.get_host_address AS IP, "));
        sql.Add(QStringLiteral("        UTL_INADDR.get_host_name AS HOST,  "));
        sql.Add(QStringLiteral("        PAR.VALUE AS SID                   "));
        sql.Add(QStringLiteral("   FROM v$parameter PAR                    "));
        sql.Add(QStringLiteral("  WHERE NAME = 'service_names'           "));
        colunaBanco = QStringLiteral("SID");
    } else {
        sql.Add(QStringLiteral(" select inet_server_addr() as ip,         "));
        sql.Add(QStringLiteral("        inet_server_port() as port,       "));
        sql.Add(QStringLiteral("        host(inet_server_addr()) as host, "));
        sql.Add(QStringLiteral("        current_database() as database;   "));
        colunaBanco = QStringLiteral("DATABASE");
    }
    q.Open();
    TConnDatabase r;
    if (!q.IsEmpty()) {
        const QString ip = q.FieldByName(QStringLiteral("IP"))->AsString();
        // A loopback address means nothing to another machine, so the HOST column replaces it.
        r.Host = ip == QLatin1String("127.0.0.1") ? q.FieldByName(QStringLiteral("HOST"))->AsString() : ip;
        r.Database = q.FieldByName(colunaBanco)->AsString();
        // The Oracle query has no PORT column; FindField returns null for it where FieldByName
        // would raise, and Porta then stays empty.
        if (TField* porta = q.FindField(QStringLiteral("PORT"))) r.Porta = porta->AsString();
    }
    q.Close();
    // a local-socket connection has no server address: the connection's own host stands in
    if (r.Host.isEmpty()) r.Host = db->Server;
    if (r.Porta.isEmpty() && TipoBancoAtual == TTipoBanco::tbPostgreSQL) r.Porta = QString::number(db->Port);
    return r;
}

void ConectaSQLDirect(TSDDatabase* Banco, const QString& Alias, bool RegistraAcesso,
                      const QString& /*Ignorado*/) {
    // The session must already have a database, since its parameters are copied below.
    TDatabase* bde = Session().FirstDatabase();
    if (!bde) throw EDatabaseError(QStringLiteral("Nenhum banco de dados aberto na sessão"));
    // PostgreSQL goes through the ODBC source behind the BDE alias, whatever Alias says
    if (TipoBancoAtual != TTipoBanco::tbOracle) {
        Banco->ServerType = QStringLiteral("ODBC");
        Banco->RemoteDatabase = bde->AliasName;
    } else {
        Banco->ServerType = QStringLiteral("Oracle");
        Banco->RemoteDatabase = Alias;
    }
    // the same server as the same user: the connection parameters of the BDE database
    Banco->Disconnect();
    // Copied while disconnected and before Connect, so the new connection opens with these
    // parameters and, with LoginPrompt off, without asking the user.
    Banco->CopiaParametros(*bde);
    Banco->LoginPrompt = false;
    Banco->Connect();

    TTransactionGuard transacao(Banco);
    // The parameter hides the function of the same name, hence the leading "::" in the call. Both
    // calls run on the new connection within one transaction, and Commit is reached only when
    // neither raises.
    if (RegistraAcesso) {
        ::RegistraAcesso(UsuarioWindows(), NomeComputador(), VersaoSistema(), Banco, 84, false, 5, nullptr,
                         NomeSistema);
        SetUsuarioTmpUID(QString(), nullptr, false, Banco);
    }
    transacao.Commit();
}

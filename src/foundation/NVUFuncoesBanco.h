#pragma once
// The process-wide database kind and the dialect functions that give each clause in the form
// of the current kind (Oracle is the reference dialect).

#include <QString>
#include <QStringList>
#include <cstdint>

class TCustomConnection;
class TParam;
class TSDDatabase;

enum class TTipoBanco : std::uint8_t {
    tbOracle = 0,
    tbPostgreSQL = 1,
    tbInterBase = 2,
    tbSQLServer = 3,
    tbMySQL = 4
};

extern TTipoBanco TipoBancoAtual;

void DefineTipoBanco(TTipoBanco tipo);
TTipoBanco ObtemTipoBanco();
QString NomeTipoBanco();

QString MontaSQLChamadaFuncao(const QString& expressao);
QString MontaSQLChamadaProcedimento(const QString& nome, const QString& argumentos);
QString AjustaCaixaIdentificador(const QString& nome);
QString MontaSQLProximaSequencia(const QString& sequencia);
QString MontaSQLUsuarioDBA(const QString& usuario);
QString ClausulaLimite(int limite, char posicao);
QString ColunaIdLinha();
void AtribuiMemo(TParam* parametro, const QString& texto);
QString MontaSQLArvore(const QString& campos, const QString& tabela, const QString& colunaFilho,
                       const QString& colunaPai, const QString& raiz, bool comNivel);

// Every branch on the database kind lives in this unit: the code elsewhere asks one of the
// functions below for the text or the answer of the current kind.

// True for the kinds the program writes SQL for (Oracle and PostgreSQL).
bool TipoBancoSuportado();
// The kind a caller names by its code (0 Oracle, 1 PostgreSQL ...; 5 is the current kind).
TTipoBanco TipoBancoDoCodigo(std::uint8_t codigo);
// Points a connection at a server of the kind given by its code (0 Oracle: "server:port:SID";
// 1 PostgreSQL: server, database and port); an empty port takes the kind's usual one. Raises
// on an unknown kind or a port that is not a number; connects nothing.
void DefineDestinoConexao(TCustomConnection& conexao, std::uint8_t tipoBanco, const QString& servidor,
                          const QString& banco, const QString& porta);
// The caption of the database entry of a connection form for the kind given by its code.
QString RotuloBancoDeDados(std::uint8_t tipoBanco);
// Whether memo parameters of statements on this connection go as plain text (PostgreSQL).
bool MemoComoTexto(const TCustomConnection* conexao);

// The statement that draws the next SQUID: the sequence itself for codes 0 (Oracle) and 1
// (PostgreSQL), the server's ProximoCodigo(:NOME, :SERIE) for any other code (:SERIE only when
// comSerie, else NULL).
QString MontaSQLProximoSQUID(int tipoBanco, bool comSerie);
// The condition (an "AND" line) that keeps, of a table's SESSION_ID column, the sessions the
// server no longer knows; empty for a kind without one.
QString ClausulaSessaoEncerrada(TTipoBanco tipo);
// The session table TMP_UID: the query that tells whether the schema has it (column C; empty
// where the creation checks that itself) and the statement that creates it (Oracle: a global
// temporary table that keeps its rows over commits).
QString MontaSQLExisteTabelaSessao(TTipoBanco tipo);
QString MontaSQLCriaTabelaSessao(TTipoBanco tipo);
// The trailing clause that keeps the first rows of an ordered derived table: Oracle keeps the
// derived table's order ("AND ROWNUM<=n" after a WHERE); PostgreSQL keeps none, so it sorts again
// by ordem before its LIMIT.
QString ClausulaLimiteOrdenado(int limite, const QString& ordem);
// The first rows of a query in the order given, with the columns given.
QStringList MontaSQLPrimeiros(const QString& colunas, const QStringList& consulta, const QString& ordem,
                              int limite);
// An UPDATE that claims for this session the rows of a work queue that match the condition;
// PostgreSQL skips the rows another session holds instead of waiting for them.
QString MontaSQLReservaLinhas(const QString& tabela, const QString& atribuicoes, const QString& condicao);
// A text column compared with a text parameter, a missing value matching an empty one.
QString ComparaTextoOpcional(const QString& coluna, const QString& parametro);
// How many machines run this program as this user (column ACESSOS); empty where the kind cannot
// tell (the check is skipped).
QString MontaSQLSessoesDoUsuario(const QString& usuario, const QString& programa);
// The server's version as the version check reads it (column versao); empty where no version is
// checked.
QStringList MontaSQLVersaoServidor();
// The state of the optimizer statistics (columns VAZIO, ERRO, ATUALIZADO); empty where the
// kind keeps them by itself.
QString MontaSQLEstatisticas();
// What the login's check of the schema's objects looks at on the current kind.
enum class TVerificacaoObjetos : std::uint8_t {
    Nenhuma,
    ObjetosInvalidos,      // Oracle: invalid objects, disabled triggers and constraints
    TriggersDesabilitadas, // PostgreSQL: disabled triggers of the system's tables
};
TVerificacaoObjetos VerificacaoObjetos();

// The server's own address, database name and port, as the server reports them, read on the
// BDE database named AliasBDE. On a local-socket connection, where the server reports no
// address, the host and port of that connection stand in.
struct TConnDatabase {
    QString Host;
    QString Database;
    QString Porta;
};
TConnDatabase GetConnDatabase(const QString& AliasBDE);
// Prepares the SQLDirect database as a copy of the session's first BDE database (same server,
// user and password), connects it and, when asked, registers its access like the login does.
// Errors reach the caller.
void ConectaSQLDirect(TSDDatabase* Banco, const QString& Alias, bool RegistraAcesso,
                      const QString& Ignorado = QString());

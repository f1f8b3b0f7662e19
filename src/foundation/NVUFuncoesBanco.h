#pragma once
// The process-wide database kind and the dialect functions that give each clause in the form
// of the current kind (Oracle is the reference dialect).

#include <QString>
#include <cstdint>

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

#pragma once
// Connections to the database server through libpq, PostgreSQL's own client library.
// One class serves the connection layers of the system (the BDE database `DBGeral`, the
// UniDAC connection `dmGeral.Db`, the SQLDirect database); each knows its database kind and
// whether a transaction is open, and tells the data sets that applied changes when it commits.

#include "platform/DB.h"

#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

// A server result, fully fetched.
class TPgResult {
  public:
    explicit TPgResult(pg_result* r);
    // A result kept elsewhere (an answer read ahead), read here without a copy and freed by its
    // last holder: the whole of it, or Linhas rows from PrimeiraLinha and Colunas columns from
    // PrimeiraColuna (one line's answer within the answer of many).
    explicit TPgResult(std::shared_ptr<pg_result> Guardado, int PrimeiraLinha = 0, int Linhas = -1,
                       int PrimeiraColuna = 0, int Colunas = -1);
    ~TPgResult();
    TPgResult(const TPgResult&) = delete;
    TPgResult& operator=(const TPgResult&) = delete;
    int Rows() const;
    int Columns() const;
    QString ColumnName(int c) const;
    unsigned ColumnType(int c) const; // PostgreSQL type oid
    int ColumnTypmod(int c) const;
    bool IsNull(int r, int c) const;
    QByteArray RawValue(int r, int c) const;
    QByteArrayView Bytes(int r, int c) const; // the value's text as the server sent it, not copied
    QVariant Value(int r, int c) const;       // converted by column type
    // A value's text (not null) converted by the type of its column, the type read once by the
    // caller for every row (ColumnType).
    static QVariant Converte(unsigned Tipo, QByteArrayView Texto);
    int RowsAffected() const;
    // Field type, size, precision and scale of a column as the data sets see them.
    void Describe(int c, TFieldType& type, int& size, int& precision, int& scale) const;
    // The names, types and type modifiers of the columns, in order: equal for two results whose
    // columns the data sets see alike.
    QByteArray Assinatura() const;

  private:
    pg_result* r_;
    std::shared_ptr<pg_result> guardado_;
    int l0_ = 0, nl_ = -1, c0_ = 0, nc_ = -1; // the rows and columns seen, when not all
};

class TCustomConnection {
  public:
    explicit TCustomConnection(const QString& name = QString());
    virtual ~TCustomConnection();
    TCustomConnection(const TCustomConnection&) = delete;
    TCustomConnection& operator=(const TCustomConnection&) = delete;

    QString Name;
    QString ProviderName = QStringLiteral("PostgreSQL"); // "Oracle" or "PostgreSQL"
    QString Server;
    int Port = 5432;
    QString Database;
    QString Username;
    QString Password;
    QStringList SpecificOptions;
    bool LoginPrompt = false;

    bool IsPostgreSQL() const {
        return ProviderName.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0;
    }
    bool IsOracle() const { return ProviderName.compare(QLatin1String("Oracle"), Qt::CaseInsensitive) == 0; }

    // Takes another connection's provider, server, port, database, user, password and options
    // (a second connection to the same database as the same user).
    void CopiaParametros(const TCustomConnection& origem);
    // True when both point at the same database as the same user.
    bool MesmoDestino(const TCustomConnection& outra) const;

    bool Connected() const;
    void Connect();
    void Disconnect();
    void SetConnected(bool c) { c ? Connect() : Disconnect(); }
    std::function<void(TCustomConnection*)> BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;

    // A connection the server dropped raises "Conexão com o servidor perdida." (SQLSTATE 08006,
    // the library's own words in Detail) at the statement that finds it out. A session the server
    // ended while no transaction was open (a restart) is found out before the next statement,
    // which runs on a new session; a transaction open at that moment is lost: every statement and
    // the commit report it until its owner rolls it back.

    // Transactions. Outside a transaction every statement commits by itself. The BEGIN goes to
    // the server with the transaction's first statement, in its round trip; a transaction that
    // sent nothing ends without reaching the server.
    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return inTx_; }
    quint64 TransactionNumber() const { return txNumber_; }
    // Savepoints, for a statement whose failure a save tolerates (PostgreSQL aborts the
    // whole transaction after any failed statement otherwise).
    // A rollback to a savepoint makes the data-set rows applied after it pending again.
    void Savepoint(const QString& name);
    void RollbackToSavepoint(const QString& name);
    void ReleaseSavepoint(const QString& name);
    // A new write mark of the open transaction (data sets note it for each row they apply).
    quint64 MarcaEscrita() { return ++marcaEscrita_; }

    // Runs a statement whose :PARAM markers have been turned into $n; values in that order.
    // A statement sent again on the connection (the same text with values of the same types)
    // is prepared on the server the second time and only bound and run from then on, so that
    // a long statement is parsed and planned once per connection instead of at every use.
    std::unique_ptr<TPgResult> Execute(const QString& positionalSql,
                                       const std::vector<const TParam*>& params);
    // A statement with its values, as Execute takes them.
    struct TInstrucao {
        QString Sql; // with $n markers
        std::vector<const TParam*> Valores;
    };
    // Runs several statements in one round trip, each as Execute would (each commits by itself
    // outside a transaction); their results in order. The first failure is raised once every
    // answer has arrived.
    std::vector<std::unique_ptr<TPgResult>> ExecuteJuntas(const std::vector<TInstrucao>& Instrucoes);
    // The types (oids) the server gives the $n parameters of a statement sent with these values.
    std::vector<unsigned> TiposParametros(const QString& positionalSql,
                                          const std::vector<const TParam*>& params);
    // Warms the connection while the program is idle: each statement is prepared under a name
    // and run a few times with the values given (keys that match nothing), one after another,
    // so that its later use finds the server's caches warm and, mostly, a plan kept for any
    // value: it is only bound and run. Returns without waiting: with an event loop the answers
    // are read as they come, and any other use of the connection first waits for the statement
    // in flight. Reads only, outside a transaction; a statement that fails here is not kept.
    void Aquece(const std::vector<TInstrucao>& Instrucoes);
    // Whether statements given to Aquece are still to be sent or answered.
    bool Aquecendo() const;
    // Waits until every statement given to Aquece has been answered.
    void TerminaAquecimento();
    // Runs a statement with named :PARAM parameters (values matched by name, ignoring case).
    std::unique_ptr<TPgResult> ExecuteNamed(const QString& sql,
                                            const std::vector<std::pair<QString, QVariant>>& params = {});
    int ExecSQL(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params = {});
    QVariant SelectValue(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params = {});

    // Held writes. While a transaction is open and writes are held (AdiaEscritas, nesting; see
    // TEscritasAdiadas), a write whose result nobody reads at once (the data sets' update
    // statements) waits and goes with the others in one round trip, before the next statement,
    // savepoint or commit. Confere gets its affected rows once it has run and may raise; a
    // failure is raised there, its message after Contexto. A rollback drops what is held.
    // Outside a transaction, or not held, the write runs at once.
    void AdiaEscritas(bool Adia);
    bool EscritasAdiadas() const { return adia_ > 0 && inTx_; }
    void Escreve(const QString& positionalSql, const std::vector<const TParam*>& params,
                 const std::function<void(int Linhas)>& Confere, const QString& Contexto = QString());
    // Sends the held writes and raises the first failure among them.
    void EnviaEscritas();

    QString ServerVersion() const;
    int BackendPid() const;
    // The number of the session the connection holds, unique in the process: a new one at each
    // Connect (a login, another database), 0 before the first. What a data module keeps of a
    // database's contents for the session is kept under it.
    quint64 NumeroSessao() const { return sessao_; }

    // What the connection did since its counters were last cleared: statements sent (BEGIN,
    // COMMIT and held writes included), round trips to the server, statements answered from
    // anticipated answers, and the slowest statement with its values (the benchmarks print them
    // and ask the server for its plan).
    struct TEstatisticas {
        quint64 Instrucoes = 0;
        quint64 IdasEVoltas = 0;
        quint64 Antecipadas = 0;
        double MaisLentaMs = 0;
        QString MaisLenta;
        std::vector<TParam> ValoresMaisLenta;
    };
    const TEstatisticas& Estatisticas() const { return estatisticas_; }
    void ZeraEstatisticas() { estatisticas_ = TEstatisticas(); }
    // Statements prepared on the server for this connection.
    int InstrucoesPreparadas() const;

    // Anticipated answers (see TRespostasAntecipadas): while some are kept, a read whose text
    // and values were answered ahead comes from them without reaching the server. Antecipa sends
    // the reads of one text as one statement run once per set of values (a lateral join over
    // arrays), every text in one round trip, and returns at once: the answers are read when one
    // is wanted or before the next statement. Any write drops what is kept.
    void Antecipa(const std::vector<TInstrucao>& Leituras);
    bool Antecipando() const { return antecipando_ > 0; }
    // While some TRespostasAntecipadas keep the reads answered, a read sent again with the same
    // values is answered from its first answer (the look-ups of one document read once).

    // A long read the server would plan anew at each use (custom plans for each set of values)
    // planned once for every value instead: from its first use on, it is prepared and each run
    // asks the server for its one plan. Marked by its text (with $n markers).
    void PlanoUnico(const QString& positionalSql);

    // Sees every statement sent (the SQL monitor); never the values of password parameters.
    std::function<void(const QString& sql)> OnTrace;

    // Data sets whose applied changes wait for this transaction's commit.
    void AddPending(TDataSet* ds);
    void ForgetPending(TDataSet* ds);
    // Whether the connection still exists (a query may outlive the connection it pointed at).
    static bool Existe(const TCustomConnection* c);

  private:
    friend class TRespostasAntecipadas;
    void CheckConnected() const;
    void Prepara();
    void LeAvisosDoServidor();
    void ConfiguraSessao();
    EDBError ConexaoPerdida(const QString& detalhe) const;
    [[noreturn]] void RaiseError(pg_result* r, const QString& sql);
    void RunSimple(const char* sql);
    // A statement's values as the library takes them.
    struct TValores {
        std::vector<QByteArray> buffers;
        std::vector<int> lengths, formats;
        std::vector<unsigned int> types; // Oid
        std::vector<char> nulos;
        std::vector<char> secretos; // the values of parameters marked Secreto (empty: none)
    };
    static TValores Converte(const std::vector<const TParam*>& params);
    struct TEscrita {
        QString sql;
        TValores valores;
        std::function<void(int)> confere;
        QString contexto;
    };
    std::vector<TEscrita> fila_;
    int adia_ = 0;
    // One statement in a pipeline: prepared (or to prepare) under a name, or sent unnamed.
    struct TEnvio;
    // Sends the statements in one pipeline (a sync after each when Isoladas, one at the end
    // otherwise) and hands each answer to Recebe in order; the answer of a statement that did
    // not run (an earlier failure in the same transaction) is null.
    void Pipeline(std::vector<TEnvio>& Envios, bool Isoladas,
                  const std::function<void(size_t, pg_result*)>& Recebe);
    void EscolhePreparo(TEnvio& e);
    std::unique_ptr<TPgResult> Respondida(const QString& sql, const TValores& valores);
    void EsqueceAntecipadas();
    void Guarda(const QString& sql, const TValores& valores, const pg_result* r);
    void NotaMaisLenta(const QString& sql, const std::vector<const TParam*>& params, double ms);
    struct TAquecimento; // kept in the cache
    void EnviaAquecimento();
    void ColheAquecimento(bool Espera);
    struct TCache;
    std::unique_ptr<TCache> cache_;
    TEstatisticas estatisticas_;
    int antecipando_ = 0;
    int guardando_ = 0;
    pg_conn* conn_ = nullptr;
    bool inTx_ = false;
    quint64 sessao_ = 0;
    bool beginAdiado_ = false; // the transaction is open here, not yet on the server
    bool beginRastreado_ = false;
    void RastreiaBegin();
    void EnviaBeginAdiado();
    quint64 txNumber_ = 0;
    struct PontoSalvamento {
        QString nome;
        quint64 marca; // the last write mark before it
    };
    std::vector<PontoSalvamento> pontos_;
    quint64 marcaEscrita_ = 0;
    static std::atomic<quint64> txCounter_;
    std::vector<TDataSet*> pending_;
};

// Holds the writes of a connection for as long as it lives (see TCustomConnection::AdiaEscritas).
class TEscritasAdiadas {
  public:
    explicit TEscritasAdiadas(TCustomConnection* c) : c_(c) {
        if (c_) c_->AdiaEscritas(true);
    }
    ~TEscritasAdiadas() {
        if (c_) c_->AdiaEscritas(false);
    }
    TEscritasAdiadas(const TEscritasAdiadas&) = delete;
    TEscritasAdiadas& operator=(const TEscritasAdiadas&) = delete;

  private:
    TCustomConnection* c_;
};

// Keeps the connection's anticipated answers for as long as it lives (see
// TCustomConnection::Antecipa); they are dropped when the last one goes. With GuardaLeituras the
// answers of the reads sent meanwhile are kept as well, so that a read repeated with the same
// values goes to the server once (for a task that writes nothing until it ends: any write drops
// every answer kept).
class TRespostasAntecipadas {
  public:
    explicit TRespostasAntecipadas(TCustomConnection* c, bool GuardaLeituras = false);
    ~TRespostasAntecipadas();
    TRespostasAntecipadas(const TRespostasAntecipadas&) = delete;
    TRespostasAntecipadas& operator=(const TRespostasAntecipadas&) = delete;

  private:
    TCustomConnection* c_;
    bool guarda_;
};

// The connection objects of each layer of the system.
class TUniConnection : public TCustomConnection {
  public:
    using TCustomConnection::TCustomConnection;
};
class TDatabase : public TCustomConnection { // BDE
  public:
    explicit TDatabase(const QString& name = QString());
    ~TDatabase() override;
    QString DatabaseName;
    QString AliasName;
    QString DriverName;
    QStringList Params;
};
class TSDDatabase : public TCustomConnection { // SQLDirect
  public:
    using TCustomConnection::TCustomConnection;
    QString DatabaseName;
    QString RemoteDatabase;
    QString ServerType;
};

// The BDE session: the BDE databases of the process, in creation order ("the session's first
// database" is the main window's DBGeral).
class TSession {
  public:
    int DatabaseCount() const { return int(dbs_.size()); }
    TDatabase* Databases(int i) const { return dbs_[i]; }
    // The first database, or null when there is none.
    TDatabase* FirstDatabase() const { return dbs_.empty() ? nullptr : dbs_.front(); }

  private:
    friend class TDatabase;
    std::vector<TDatabase*> dbs_;
};
TSession& Session();

// Sets "Name=Value" in an options list, replacing an earlier value of that name.
void SetOptionValue(QStringList& options, const QString& name, const QString& value);
QString OptionValue(const QStringList& options, const QString& name);

// The one way to run a transaction outside this layer.
// Joining (the default): starts a transaction when none is open, commits it at Commit(), and
// rolls it back when the guard goes out of scope first (an exception); an outer transaction is
// left to its owner, so a failure reaches the caller, who rolls the whole work back.
// Savepoint: inside an outer transaction the guarded steps run under a savepoint of their own;
// Commit() keeps them, leaving the scope first (or Rollback()) undoes them alone and the outer
// transaction goes on (PostgreSQL would otherwise refuse every later statement of it). Without
// an outer transaction it owns one, as a joining guard does.
class TTransactionGuard {
  public:
    enum class TMode { Join, Savepoint };
    explicit TTransactionGuard(TCustomConnection* c, TMode mode = TMode::Join);
    ~TTransactionGuard();
    TTransactionGuard(const TTransactionGuard&) = delete;
    TTransactionGuard& operator=(const TTransactionGuard&) = delete;
    // Keeps the work: commits an own transaction, releases the savepoint, nothing when joined.
    void Commit();
    // Undoes the work now: rolls back an own transaction or back to the savepoint; a joined
    // guard leaves the outer transaction to its owner. Never raises.
    void Rollback();
    bool OwnsTransaction() const { return owner_; }
    bool UsesSavepoint() const { return !savepoint_.isEmpty(); }

  private:
    TCustomConnection* c_;
    bool owner_ = false;
    bool done_ = false;
    QString savepoint_;
};

// Writes the cached changes of several data sets in one transaction, in the order given.
void ApplyUpdates(TCustomConnection* c, std::initializer_list<TDataSet*> dataSets);

#pragma once
// Queries of the three connection layers the system uses (BDE, UniDAC, SQLDirect), all on
// one implementation: statement lines with named :PARAM parameters sent as real bound
// parameters, result columns as fields, cached updates through an update object.

#include "platform/Connection.h"
#include "platform/DB.h"

class TCustomQuery : public TDataSet {
  public:
    TCustomQuery();
    ~TCustomQuery() override;

    TStrings SQL;
    bool ParamCheck = true;

    TParams& Params() { return params_; }
    const TParams& Params() const { return params_; }
    int ParamCount() const { return params_.Count(); }
    TParam* ParamByName(const QString& name) const { return params_.ParamByName(name); }
    TParam* FindParam(const QString& name) const { return params_.FindParam(name); }

    void SetConnection(TCustomConnection* c) { conn_ = c; }
    TCustomConnection* Connection() const override { return conn_; }

    // Runs a statement that returns no rows.
    void ExecSQL();
    // A write whose affected rows only Confere needs: held with the connection's other writes
    // while it holds them (TCustomConnection::Escreve), run at once otherwise.
    void Escreve(const std::function<void(int Linhas)>& Confere, const QString& Contexto = QString());
    int RowsAffected() const { return rowsAffected_; }
    void Prepare() {}
    void UnPrepare() {}
    bool Prepared() const { return true; }

    // Master data source: parameters named after the master's fields take its values and the
    // query reopens whenever the master moves to another row.
    void SetMasterSource(TDataSource* master);
    TDataSource* MasterSource() const;

    // Rows page by page: with a number above 0 a select opens with that many rows and the rest
    // come as they are needed (TDataSet::LeMaisLinhas), each page twice the one before. The
    // pages are the statement's rows in its own order (LIMIT and OFFSET over it), so the
    // statement should order its rows completely.
    int LinhasPorPagina = 0;
    // A long select planned once for every value (see TCustomConnection::PlanoUnico).
    bool PlanoUnico = false;

    // The statement as the connection receives it: $n markers and the values in that order.
    TCustomConnection::TInstrucao Instrucao();

  protected:
    void InternalOpen() override;
    bool InternalFetch() override;
    std::vector<std::pair<QString, QVariant>> InternalRefreshRecord() override;
    std::unique_ptr<TPgResult> Run();
    // The statement with $n markers and its values in that order.
    void Vincula(QString& Posicional, std::vector<const TParam*>& Valores);
    virtual void SQLChanged();

  private:
    class MasterLink;
    // Fields for the result's columns and its rows from the first one, at most Limite (-1: all).
    void Carrega(const TPgResult& r, int Limite);
    // The result's first rows, as many as given, appended to the data set's rows.
    void CarregaLinhas(const TPgResult& r, int Linhas);
    // the columns the fields were last made for (see TDataSet::RetomaCampos)
    QByteArray assinatura_;
    std::vector<TColunaResultado> colunas_;
    TCustomConnection* conn_ = nullptr;
    TParams params_;
    int rowsAffected_ = -1;
    std::unique_ptr<MasterLink> master_;
    // the statement's text with $n markers and its parameter names, read once per text
    bool analisado_ = false;
    QString posicional_;
    QStringList nomes_;
    // the pages: the statement and the values it opened with, the rows read, the next page
    QString paginada_;
    std::vector<TParam> valoresPagina_;
    int lidas_ = 0, proximaPagina_ = 0;
};

// BDE query (`TQuery`, and the InfoPower `TwwQuery` that derives from it).
class TQuery : public TCustomQuery {
  public:
    QString DatabaseName;
    QString SessionName;
    bool RequestLive = false;
};
class TwwQuery : public TQuery {};

// Values of a statement's :PARAMS, matched by name (ignoring case).
using TValoresSQL = std::vector<std::pair<QString, QVariant>>;

// "Run this statement with these values on this connection": a query on the connection given
// (never a default one) with the statement and its values bound; a value the statement does not
// name, or a null connection, raises. The caller opens or runs the query.
std::unique_ptr<TQuery> CriaConsulta(TCustomConnection* conexao, const QStringList& sql,
                                     const TValoresSQL& valores = {});
// The same query, opened.
std::unique_ptr<TQuery> AbreConsulta(TCustomConnection* conexao, const QStringList& sql,
                                     const TValoresSQL& valores = {});
// Runs a statement that returns no rows; the number of rows it touched.
int ExecutaSQL(TCustomConnection* conexao, const QStringList& sql, const TValoresSQL& valores = {});

// UniDAC data sets.
struct TUniOptions {
    bool SetFieldsReadOnly = true;
    bool RequiredFields = true;
    bool StrictUpdate = true;
};
class TCustomUniDataSet : public TCustomQuery {
  public:
    QStringList SpecificOptions;
    TUniOptions Options;
};
class TUniQuery : public TCustomUniDataSet {};
class TUniStoredProc : public TCustomUniDataSet {
  public:
    QString StoredProcName;
};

// SQLDirect query.
class TSDQuery : public TCustomQuery {
  public:
    QString DatabaseName;
};

// UniDAC's update object: insert, modify, delete and refresh statements whose parameters are
// matched to the data set's fields by name ("OLD_" + field for the old value). With
// StrictUpdate on the data set, a statement that touches no row or several rows fails.
class TUniUpdateSQL : public TDataSetUpdateObject {
  public:
    TUniUpdateSQL();
    ~TUniUpdateSQL() override;
    TStrings InsertSQL, ModifySQL, DeleteSQL, RefreshSQL;
    TStrings& SQL(TUpdateKind k);
    // The statement of a kind, for a screen that runs it itself.
    TUniQuery* Query(TUpdateKind k);
    void Apply(TUpdateKind kind) override;
    // Contexto goes before the message of a failure (e.g. which line could not be written).
    void ExecSQL(TUpdateKind kind, const QString& Contexto = QString());

  private:
    std::unique_ptr<TUniQuery> queries_[3];
};

// An in-memory table (a virtual table): defined with AddField, filled with
// Append/Post or LoadFrom, never written anywhere.
class TVirtualTable : public TDataSet {
  public:
    // Copies the structure and rows of another data set.
    void LoadFrom(TDataSet* src);
    void Clear();

  protected:
    void InternalOpen() override;

  private:
    std::vector<std::vector<QVariant>> pending_;
};

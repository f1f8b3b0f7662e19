#pragma once
// The data-set model every screen and data module works on: fields with old and new values,
// a record cache with update status, a cursor, states and events, filters, bookmarks,
// cached updates applied through an update object, and data sources for the views.

#include "platform/Classes.h"
#include "platform/SysUtils.h"

#include <QDateTime>
#include <QHash>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDataSet;
class TField;
class TDataSource;
class TCustomConnection;

enum class TFieldType {
    ftUnknown,
    ftString,
    ftFixedChar,
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftBoolean,
    ftFloat,
    ftCurrency,
    ftFMTBcd,
    ftDate,
    ftTime,
    ftDateTime,
    ftMemo,
    ftBlob
};
enum class TFieldKind { fkData, fkCalculated, fkLookup, fkInternalCalc };
enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsCalcFields, dsFilter, dsApply };
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };
enum class TUpdateKind { ukModify = 0, ukInsert = 1, ukDelete = 2 };
// uaSkip: the row counts as written without a statement; uaDefer: the row's change stays
// pending for a later ApplyUpdates of the same transaction.
enum class TUpdateAction { uaFail, uaAbort, uaSkip, uaRetry, uaApplied, uaDefer };
enum class TDataAction { daFail, daAbort, daRetry };
enum class TDataEvent {
    deFieldChange,
    deRecordChange,
    deDataSetChange,
    deDataSetScroll,
    deLayoutChange,
    deUpdateState
};

const char* FieldTypeName(TFieldType t);
bool IsNumericType(TFieldType t);

// ---- errors ----

class EDatabaseError : public Exception {
  public:
    using Exception::Exception;
};

class ERangeError : public EDatabaseError {
  public:
    using EDatabaseError::EDatabaseError;
};

// An error reported by the database server, with the server's own fields kept.
class EDBError : public EDatabaseError {
  public:
    explicit EDBError(const QString& msg) : EDatabaseError(msg) {}
    QString SQLState;      // five-character SQLSTATE
    QString Severity;      // ERROR, FATAL ...
    QString ServerMessage; // the primary message alone
    QString Detail, Hint, Constraint, Table, Column, Schema, DataType;
    int ErrorCode = 0; // the application error number of a "PG-n" / "ORA-n" raise, else 0
};

// A write that found no row as it was read: another workstation changed or removed the row
// since (an update object's statement that touched none). It goes to the caller as itself, held
// writes or not, and the data sets' error events (OnPostError, OnDeleteError, OnUpdateError) do
// not take it: the save that made the write answers it in its own words.
class EConflitoEscrita : public EDatabaseError {
  public:
    using EDatabaseError::EDatabaseError;
};

// The names the screens of each connection layer know their errors by.
using EDBEngineError = EDBError;
using EUniError = EDBError;

// ---- fields ----

class TField {
  public:
    TField(TDataSet* ds, const QString& name, TFieldType type, int size = 0,
           TFieldKind kind = TFieldKind::fkData);

    QString FieldName;
    TFieldType DataType;
    int Size = 0;      // characters for texts
    int Precision = 0; // digits of a numeric
    int Scale = -1;    // decimals of a numeric; -1 when the server did not say
    TFieldKind FieldKind = TFieldKind::fkData;
    bool Required = false;
    bool ReadOnly = false;
    bool Visible = true;
    QString DisplayLabel;
    int DisplayWidth = 0;
    QString DisplayFormat;
    QString EditFormat;
    QString EditMask;
    QString Origin; // table.column the field comes from, where known
    // Bounds of a numeric field; both 0: no bounds. A value set outside them raises ERangeError.
    double MinValue = 0;
    double MaxValue = 0;

    std::function<void(TField*)> OnChange;
    std::function<void(TField*)> OnValidate;
    std::function<void(TField*, QString& text, bool displayText)> OnGetText;
    std::function<void(TField*, const QString& text)> OnSetText;

    TDataSet* DataSet() const { return ds_; }
    int Index() const { return index_; }
    bool Calculated() const { return FieldKind != TFieldKind::fkData; }

    QVariant Value() const;
    void SetValue(const QVariant& v);
    bool IsNull() const;
    void Clear() { SetValue(QVariant()); }

    QString AsString() const;
    void SetAsString(const QString& v);
    int AsInteger() const { return int(AsLargeInt()); }
    void SetAsInteger(int v) { SetValue(QVariant(qlonglong(v))); }
    qint64 AsLargeInt() const;
    void SetAsLargeInt(qint64 v) { SetValue(QVariant(qlonglong(v))); }
    double AsFloat() const;
    void SetAsFloat(double v) { SetValue(QVariant(v)); }
    double AsCurrency() const { return AsFloat(); }
    void SetAsCurrency(double v) { SetAsFloat(v); }
    QDateTime AsDateTime() const;
    void SetAsDateTime(const QDateTime& v) { SetValue(v.isValid() ? QVariant(v) : QVariant()); }
    bool AsBoolean() const;
    void SetAsBoolean(bool v) { SetValue(QVariant(v)); }

    // The value read from the database (or the value before the pending change).
    QVariant OldValue() const;
    // The changed value, or nothing when the field was not changed in the pending update.
    std::optional<QVariant> NewValue() const;
    bool IsModified() const;

    QString DisplayText() const;
    QString Text() const;           // the edit text
    void SetText(const QString& t); // goes through OnSetText when set

    // Converts a value to this field's type; raises EConvertError when it cannot.
    QVariant Convert(const QVariant& v) const;

  private:
    friend class TDataSet;
    QString FormatValue(const QVariant& v, bool display) const;
    TDataSet* ds_;
    int index_ = -1;
};

// ---- parameters ----

class TParam {
  public:
    explicit TParam(const QString& name) : Name(name) {}
    QString Name;
    TFieldType DataType = TFieldType::ftUnknown;
    QVariant Value;
    bool Bound = false;
    // A password or its digest: the value goes to the server and nowhere else (the statement
    // capture and the slowest-statement note see it masked).
    bool Secreto = false;

    void SetValue(const QVariant& v) {
        Value = v;
        Bound = true;
    }
    void Clear() {
        Value = QVariant();
        Bound = true;
    }
    bool IsNull() const { return !Value.isValid() || Value.isNull(); }
    void SetAsString(const QString& v) {
        DataType = TFieldType::ftString;
        SetValue(v);
    }
    // A password or its digest, as a text marked Secreto.
    void SetAsSecret(const QString& v) {
        SetAsString(v);
        Secreto = true;
    }
    void SetAsMemo(const QString& v) {
        DataType = TFieldType::ftMemo;
        SetValue(v);
    }
    void SetAsInteger(qint64 v) {
        DataType = TFieldType::ftInteger;
        SetValue(qlonglong(v));
    }
    void SetAsFloat(double v) {
        DataType = TFieldType::ftFloat;
        SetValue(v);
    }
    void SetAsDateTime(const QDateTime& v) {
        DataType = TFieldType::ftDateTime;
        SetValue(v.isValid() ? QVariant(v) : QVariant());
    }
    void SetAsDate(const QDate& v) {
        DataType = TFieldType::ftDate;
        SetValue(v.isValid() ? QVariant(v) : QVariant());
    }
    void SetAsBoolean(bool v) {
        DataType = TFieldType::ftBoolean;
        SetValue(v);
    }
    void SetAsBlob(const QByteArray& v) {
        DataType = TFieldType::ftBlob;
        SetValue(v);
    }
    // Takes a field's value with the field's type.
    void AssignFieldValue(const TField* f, const QVariant& v) {
        DataType = f->DataType;
        SetValue(v);
    }
    QString AsString() const { return Value.toString(); }
};

class TParams {
  public:
    int Count() const { return int(items_.size()); }
    TParam* operator[](int i) const { return items_[i].get(); }
    TParam* FindParam(const QString& name) const;
    TParam* ParamByName(const QString& name) const; // raises when there is no such parameter
    TParam* Add(const QString& name);
    void Clear() {
        items_.clear();
        porNome_.clear();
        indexados_ = 0;
    }
    // Keeps the values of the parameters whose names are in both lists.
    void AssignValues(const TParams& other);

  private:
    std::vector<std::unique_ptr<TParam>> items_;
    // The position of each name as written, for statements of many parameters (a line's write
    // binds some hundred and fifty by name); made again when parameters were added since.
    mutable QHash<QString, int> porNome_;
    mutable size_t indexados_ = 0;
};

// Finds the named :PARAM markers of a statement: case-insensitive, not inside quotes,
// comments, dollar-quoted bodies, "::" casts or ":=" assignments. Returns the distinct names in
// the order of first appearance; when `positional` is given it receives the statement with each
// marker replaced by $n (n the position of its name in the result, 1-based).
QStringList ParseSQLParams(const QString& sql, QString* positional = nullptr);

// ---- data sources ----

class TDataLink {
  public:
    virtual ~TDataLink();
    virtual void DataEvent(TDataEvent ev, TField* field) = 0;
    void SetDataSource(TDataSource* ds);
    TDataSource* DataSource() const { return src_; }
    TDataSet* DataSet() const;

  private:
    TDataSource* src_ = nullptr;
};

class TDataSource {
  public:
    TDataSource() = default;
    explicit TDataSource(TDataSet* ds) { SetDataSet(ds); }
    ~TDataSource();
    TDataSource(const TDataSource&) = delete;
    TDataSource& operator=(const TDataSource&) = delete;

    void SetDataSet(TDataSet* ds);
    TDataSet* DataSet() const { return ds_; }
    bool Enabled = true;
    bool AutoEdit = true;
    TDataSetState State() const;

    std::function<void(TDataSource*, TField*)> OnDataChange; // field null: the record or the data set changed
    std::function<void(TDataSource*)> OnStateChange;
    std::function<void(TDataSource*)> OnUpdateData;

  private:
    friend class TDataSet;
    friend class TDataLink;
    void Notify(TDataEvent ev, TField* field);
    TDataSet* ds_ = nullptr;
    std::vector<TDataLink*> links_;
};

// ---- update objects ----

// Writes one cached change of a data set to the database.
class TDataSetUpdateObject {
  public:
    virtual ~TDataSetUpdateObject();
    virtual void Apply(TUpdateKind kind) = 0;
    virtual TDataSet* GetDataSet() const { return ds_; }
    virtual void SetDataSet(TDataSet* ds);

  protected:
    TDataSet* ds_ = nullptr;
};

// Gives a statement parameter its value from the data set's fields: a name beginning with
// "OLD_" takes the old value of the field named by the rest; any other name takes the
// field's current value; a name that matches no field keeps its value.
void AssignParamsFromFields(TParams& params, const TDataSet* ds);

// ---- the data set ----

using TBookmark = quint64;
enum TLocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
enum TFilterOption { foCaseInsensitive = 1, foNoPartialCompare = 2 };

class TFilterExpr;

class TDataSet {
  public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    QString Name;

    // fields
    int FieldCount() const { return int(fields_.size()); }
    TField* Fields(int i) const { return fields_[i].get(); }
    TField* FindField(const QString& name) const;
    // The same for a name written in the program (QLatin1String("CODMAT")): found without making
    // a string of it.
    TField* FindField(QLatin1StringView name) const;
    TField* FieldByName(const QString& name) const; // raises when missing
    QVariant FieldValues(const QString& name) const { return FieldByName(name)->Value(); }
    // Defines a persistent field before the data set opens (data fields bind to result columns by name).
    TField* AddField(const QString& name, TFieldType type, int size = 0,
                     TFieldKind kind = TFieldKind::fkData);
    bool HasPersistentFields() const { return persistent_; }
    QStringList FieldNames() const;

    // state and cursor
    TDataSetState State() const { return state_; }
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void Open();
    void Close();
    void SetActive(bool a) { a ? Open() : Close(); }
    virtual void Refresh();
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const { return view_.empty() && state_ != TDataSetState::dsInsert; }
    // Every row (a data set read page by page reads the rest first).
    int RecordCount() const;
    // A data set read page by page (a query with LinhasPorPagina): the rows read so far, whether
    // more wait on the server, the next page, all of them. Whatever needs every row (the count,
    // Last, moving past the last row read, Locate, Lookup, filters, a new row) reads the rest
    // first; a grid asks for the next page as it scrolls.
    int LinhasLidas() const { return int(view_.size()); }
    bool MaisLinhas() const { return maisLinhas_; }
    void LeMaisLinhas();
    void LeTodasLinhas() const;
    int RecNo() const { return cur_ + 1; } // 1-based; 0 when empty
    void SetRecNo(int recNo);

    // editing
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode(); // posts a pending edit
    bool Modified() const { return modified_; }
    bool CanModify() const { return !ReadOnly; }
    bool ReadOnly = false;
    // Puts the current row back to its values as read, dropping its cached change.
    void RevertRecord();
    // Reads the current row again from its source; the columns read replace the row's values.
    void RefreshRecord();

    // navigation helpers
    bool Locate(const QString& keyFields, const QVariantList& values, int options = 0);
    bool Locate(const QString& keyField, const QVariant& value, int options = 0) {
        return Locate(keyField, QVariantList{value}, options);
    }
    QVariant Lookup(const QString& keyFields, const QVariantList& values, const QString& resultFields);
    TBookmark GetBookmark() const;
    void GotoBookmark(TBookmark b);
    bool BookmarkValid(TBookmark b) const;
    void FreeBookmark(TBookmark) {}

    // filters
    QString Filter() const { return filterText_; }
    void SetFilter(const QString& f);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool f);
    int FilterOptions = 0;
    std::function<void(TDataSet*, bool& accept)> OnFilterRecord;

    // controls
    void DisableControls() { ++disableCount_; }
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }

    // cached updates
    bool CachedUpdates = false;
    TDataSetUpdateObject* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(TDataSetUpdateObject* u);
    bool UpdatesPending() const;
    TUpdateStatus UpdateStatus() const;
    // Which rows the cursor shows, by update status (default: all but deleted).
    void SetUpdateStatusFilter(std::initializer_list<TUpdateStatus> statuses);
    // Writes every cached change; rows stay changed until the transaction commits.
    virtual void ApplyUpdates();
    // Marks the changes applied in that transaction as done (called when it commits).
    void CommitUpdates(quint64 transacao);
    // The changes applied in that transaction after the write mark are no longer on the server
    // (a rollback to a savepoint taken at that mark): they are pending again.
    void UndoAppliedAfter(quint64 transacao, quint64 marca);
    void CancelUpdates();
    // Writes the current row's change at once through the update object (the screen runs it itself).
    void ApplyRecord(TUpdateKind kind);
    virtual TCustomConnection* Connection() const { return nullptr; }

    // events
    using Event = std::function<void(TDataSet*)>;
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose, BeforeInsert, AfterInsert, BeforeEdit, AfterEdit,
        BeforePost, AfterPost, BeforeCancel, AfterCancel, BeforeDelete, AfterDelete, BeforeScroll,
        AfterScroll, BeforeRefresh, AfterRefresh, OnNewRecord, OnCalcFields;
    std::function<void(TDataSet*, EDatabaseError&, TDataAction&)> OnPostError, OnEditError, OnDeleteError;
    std::function<void(TDataSet*, EDatabaseError&, TUpdateKind, TUpdateAction&)> OnUpdateError;
    std::function<void(TDataSet*, TUpdateKind, TUpdateAction&)> OnUpdateRecord;

    // Values of any visible row without moving the cursor (for views).
    QVariant ValueAt(int row, const TField* f) const;
    QString DisplayTextAt(int row, const TField* f) const;
    TUpdateStatus UpdateStatusAt(int row) const;

    // Loads rows directly (used by the query layers and by code that fills in-memory tables).
    void BeginLoad();
    void LoadRow(const std::vector<QVariant>& values);
    void EndLoad();

    // Internal: field value access on the active buffer.
    QVariant GetFieldValue(const TField* f) const;
    void SetFieldValue(TField* f, const QVariant& v);
    QVariant GetOldValue(const TField* f) const;
    bool GetFieldModified(const TField* f) const;

    void DataEventToSources(TDataEvent ev, TField* f);
    void AttachSource(TDataSource* s);
    void DetachSource(TDataSource* s);

  protected:
    // Subclasses fill the field definitions and rows in InternalOpen (through BeginLoad/LoadRow).
    virtual void InternalOpen() {}
    virtual void InternalClose() {}
    // Loads the next page of rows (through LoadRow, between BeginPage and EndPage) and tells
    // whether still more remain.
    virtual bool InternalFetch() { return false; }
    bool maisLinhas_ = false;
    // Writes one row's change to the database when not in cached-updates mode; the default
    // uses the update object or OnUpdateRecord when present and otherwise keeps the row in memory.
    virtual void InternalApplyRow(TUpdateKind kind);
    // Reads the current row again: names and values of the columns read (none: nothing to read).
    virtual std::vector<std::pair<QString, QVariant>> InternalRefreshRecord() { return {}; }
    void ClearFields();
    // Creates a data field for a result column when no persistent field has this name.
    TField* BindResultColumn(const QString& name, TFieldType type, int size, int precision, int scale);
    // A result column as BindResultColumn made its field.
    struct TColunaResultado {
        QString nome;
        TFieldType tipo;
        int size, precision, scale;
    };
    // The fields the last Close cleared, when they were made for exactly these columns, become
    // the fields again, each as BindResultColumn would make it anew (no value, format or event
    // set since); false, and nothing done, when the data set has fields or kept others.
    bool RetomaCampos(const std::vector<TColunaResultado>& Colunas);
    std::vector<int> resultMap_; // result column -> field index

  private:
    friend class TField;
    struct Record {
        std::vector<QVariant> values;
        std::vector<QVariant> old;
        std::vector<bool> changed;
        TUpdateStatus status = TUpdateStatus::usUnmodified;
        quint64 id = 0;
        quint64 appliedTx = 0;   // transaction number in which the change was written
        quint64 appliedMark = 0; // the connection's write mark of that write
    };
    Record* CurrentRecord() const;
    Record* ActiveBuffer() const;
    void RebuildView(quint64 keepId);
    bool RecordVisible(Record* r);
    void CalcRecord(Record* r);
    void DoScroll(int newCur);
    void SetState(TDataSetState s);
    void EnsureBrowse(const char* op);
    std::unique_ptr<Record> NewRecord();
    // False when the row's handler left its change pending (uaDefer).
    bool ApplyOne(Record* r, TUpdateKind kind);
    void RunEvent(const Event& e) {
        if (e) e(this);
    }
    Record* FindById(quint64 id) const;

    std::vector<std::unique_ptr<TField>> fields_;
    // the fields by case-folded name, kept with fields_ (a data set of a few hundred columns is
    // searched by name on every read and write of a value)
    QHash<QString, TField*> porNome_;
    void IndexaCampo(TField* f) { porNome_.insert(f->FieldName.toCaseFolded(), f); }
    // the fields of the last result, kept over Close for RetomaCampos
    std::vector<std::unique_ptr<TField>> guardados_;
    QHash<QString, TField*> guardadosPorNome_;
    bool persistent_ = false;
    std::vector<std::unique_ptr<Record>> rows_;
    std::vector<int> view_; // indexes into rows_ of the visible rows, in order
    int cur_ = -1;
    bool eof_ = true, bof_ = true;
    TDataSetState state_ = TDataSetState::dsInactive;
    std::unique_ptr<Record> editBuf_;
    int insertPos_ = -1;        // view position before which an inserted row goes (-1: at the end)
    Record* tempRec_ = nullptr; // filter / calc / apply buffer
    bool modified_ = false;
    bool adiado_ = false; // the last row applied was left pending by its handler
    quint64 nextId_ = 1;
    QString filterText_;
    bool filtered_ = false;
    std::unique_ptr<TFilterExpr> filterExpr_;
    int disableCount_ = 0;
    TDataSetUpdateObject* updateObject_ = nullptr;
    std::vector<TUpdateStatus> statusFilter_{TUpdateStatus::usUnmodified, TUpdateStatus::usModified,
                                             TUpdateStatus::usInserted};
    std::vector<TDataSource*> sources_;
    bool loading_ = false;
    int calcDepth_ = 0;
};

// A filter of a data set for the lifetime of the object, by expression or by a predicate; the
// data set's own filter (its expression, its predicate, on or off) comes back also when the work
// fails.
class TFiltroLocal {
  public:
    TFiltroLocal(TDataSet& ds, const QString& Filtro);
    TFiltroLocal(TDataSet& ds, std::function<bool(const TDataSet&)> Aceita);
    ~TFiltroLocal();
    TFiltroLocal(const TFiltroLocal&) = delete;
    TFiltroLocal& operator=(const TFiltroLocal&) = delete;

  private:
    TDataSet& ds_;
    QString filtro_;
    bool filtrado_;
    std::function<void(TDataSet*, bool&)> evento_;
};

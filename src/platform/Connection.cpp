#include "platform/Connection.h"

#include <exception>
#include <mutex>
#include <unordered_set>

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <libpq-fe.h>

namespace {

// PostgreSQL type oids the data sets tell apart.
enum : unsigned {
    OID_BOOL = 16,
    OID_BYTEA = 17,
    OID_CHAR = 18,
    OID_NAME = 19,
    OID_INT8 = 20,
    OID_INT2 = 21,
    OID_INT4 = 23,
    OID_TEXT = 25,
    OID_OID = 26,
    OID_FLOAT4 = 700,
    OID_FLOAT8 = 701,
    OID_UNKNOWN = 705,
    OID_MONEY = 790,
    OID_BPCHAR = 1042,
    OID_VARCHAR = 1043,
    OID_DATE = 1082,
    OID_TIME = 1083,
    OID_TIMESTAMP = 1114,
    OID_TIMESTAMPTZ = 1184,
    OID_NUMERIC = 1700,
};

QString pgField(const PGresult* r, int code) {
    const char* v = PQresultErrorField(r, code);
    return v ? QString::fromUtf8(v) : QString();
}

QString quoteConnValue(const QString& v) {
    QString out = v;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

} // namespace

// ================= TPgResult =================

TPgResult::TPgResult(pg_result* r) : r_(r) {}
TPgResult::~TPgResult() {
    PQclear(r_);
}
int TPgResult::Rows() const {
    return PQntuples(r_);
}
int TPgResult::Columns() const {
    return PQnfields(r_);
}
QString TPgResult::ColumnName(int c) const {
    return QString::fromUtf8(PQfname(r_, c));
}
unsigned TPgResult::ColumnType(int c) const {
    return PQftype(r_, c);
}
int TPgResult::ColumnTypmod(int c) const {
    return PQfmod(r_, c);
}
bool TPgResult::IsNull(int r, int c) const {
    return PQgetisnull(r_, r, c);
}
QByteArray TPgResult::RawValue(int r, int c) const {
    return QByteArray(PQgetvalue(r_, r, c), PQgetlength(r_, r, c));
}

int TPgResult::RowsAffected() const {
    const char* t = PQcmdTuples(r_);
    return (t && *t) ? atoi(t) : 0;
}

void TPgResult::Describe(int c, TFieldType& type, int& size, int& precision, int& scale) const {
    unsigned oid = ColumnType(c);
    int mod = ColumnTypmod(c);
    size = 0;
    precision = 0;
    scale = -1;
    switch (oid) {
    case OID_BOOL:
        type = TFieldType::ftBoolean;
        break;
    case OID_INT2:
        type = TFieldType::ftSmallint;
        break;
    case OID_INT4:
        type = TFieldType::ftInteger;
        break;
    case OID_INT8:
    case OID_OID:
        type = TFieldType::ftLargeint;
        break;
    case OID_FLOAT4:
    case OID_FLOAT8:
        type = TFieldType::ftFloat;
        break;
    case OID_MONEY:
        type = TFieldType::ftCurrency;
        break;
    case OID_NUMERIC:
        type = TFieldType::ftFMTBcd;
        if (mod >= 4) {
            precision = ((mod - 4) >> 16) & 0xffff;
            scale = (mod - 4) & 0xffff;
        }
        break;
    case OID_DATE:
        type = TFieldType::ftDate;
        break;
    case OID_TIME:
        type = TFieldType::ftTime;
        break;
    case OID_TIMESTAMP:
    case OID_TIMESTAMPTZ:
        type = TFieldType::ftDateTime;
        break;
    case OID_BYTEA:
        type = TFieldType::ftBlob;
        break;
    case OID_TEXT:
        type = TFieldType::ftMemo;
        break;
    case OID_BPCHAR:
        type = TFieldType::ftFixedChar;
        size = mod >= 4 ? mod - 4 : 1;
        break;
    case OID_VARCHAR:
        type = TFieldType::ftString;
        size = mod >= 4 ? mod - 4 : 0;
        break;
    default:
        type = TFieldType::ftString;
        break; // unknown types read as texts
    }
}

QVariant TPgResult::Value(int r, int c) const {
    if (IsNull(r, c)) return QVariant();
    const char* v = PQgetvalue(r_, r, c);
    switch (ColumnType(c)) {
    case OID_BOOL:
        return QVariant(v[0] == 't');
    case OID_INT2:
    case OID_INT4:
    case OID_INT8:
    case OID_OID:
        return QVariant(qlonglong(strtoll(v, nullptr, 10)));
    case OID_FLOAT4:
    case OID_FLOAT8:
    case OID_NUMERIC:
        return QVariant(QByteArray(v).toDouble());
    case OID_DATE:
        return QVariant(QDateTime(QDate::fromString(QString::fromLatin1(v), Qt::ISODate), QTime(0, 0)));
    case OID_TIME:
        return QVariant(
            QDateTime(QDate(1899, 12, 30), QTime::fromString(QString::fromLatin1(v), Qt::ISODateWithMs)));
    case OID_TIMESTAMP: {
        QString s = QString::fromLatin1(v);
        s.replace(QLatin1Char(' '), QLatin1Char('T'));
        return QVariant(QDateTime::fromString(s, Qt::ISODateWithMs));
    }
    case OID_TIMESTAMPTZ: {
        QString s = QString::fromLatin1(v);
        s.replace(QLatin1Char(' '), QLatin1Char('T'));
        if (QRegularExpression(QStringLiteral("[+-]\\d\\d$")).match(s).hasMatch()) s += QLatin1String(":00");
        QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        return QVariant(dt.toLocalTime());
    }
    case OID_BYTEA: {
        size_t len = 0;
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &len);
        QByteArray b(reinterpret_cast<const char*>(raw), int(len));
        PQfreemem(raw);
        return QVariant(b);
    }
    default:
        return QVariant(QString::fromUtf8(v, PQgetlength(r_, r, c)));
    }
}

// ================= TCustomConnection =================

std::atomic<quint64> TCustomConnection::txCounter_{0};

namespace {
std::mutex vivasMutex;
std::unordered_set<const TCustomConnection*>& Vivas() {
    static auto* vivas = new std::unordered_set<const TCustomConnection*>; // outlives every static query
    return *vivas;
}
} // namespace

TCustomConnection::TCustomConnection(const QString& name) : Name(name) {
    std::lock_guard lock(vivasMutex);
    Vivas().insert(this);
}

TCustomConnection::~TCustomConnection() {
    {
        std::lock_guard lock(vivasMutex);
        Vivas().erase(this);
    }
    if (conn_) PQfinish(conn_);
}

bool TCustomConnection::Existe(const TCustomConnection* c) {
    std::lock_guard lock(vivasMutex);
    return c && Vivas().count(c) > 0;
}

void TCustomConnection::CopiaParametros(const TCustomConnection& o) {
    ProviderName = o.ProviderName;
    Server = o.Server;
    Port = o.Port;
    Database = o.Database;
    Username = o.Username;
    Password = o.Password;
    SpecificOptions = o.SpecificOptions;
}

bool TCustomConnection::MesmoDestino(const TCustomConnection& o) const {
    return Server == o.Server && Port == o.Port && Database == o.Database && Username == o.Username;
}

bool TCustomConnection::Connected() const {
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

void TCustomConnection::Connect() {
    if (Connected()) return;
    if (BeforeConnect) BeforeConnect(this);
    if (IsOracle())
        throw EDatabaseError(
            QStringLiteral("Não há cliente Oracle nesta instalação; use uma base PostgreSQL."));
    if (!IsPostgreSQL())
        throw EDatabaseError(QStringLiteral("Provedor de banco de dados desconhecido: %1").arg(ProviderName));
    QString ci = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4 password=%5 client_encoding=UTF8 "
                                "connect_timeout=15 application_name=NVORDER")
                     .arg(quoteConnValue(Server.isEmpty() ? QStringLiteral("127.0.0.1") : Server))
                     .arg(Port)
                     .arg(quoteConnValue(Database), quoteConnValue(Username), quoteConnValue(Password));
    if (conn_) PQfinish(conn_);
    conn_ = PQconnectdb(ci.toUtf8().constData());
    if (PQstatus(conn_) != CONNECTION_OK) {
        QString msg = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        PQfinish(conn_);
        conn_ = nullptr;
        EDBError e(msg);
        e.ServerMessage = msg;
        e.SQLState = QStringLiteral("08001");
        throw e;
    }
    inTx_ = false;
    ConfiguraSessao();
    if (AfterConnect) AfterConnect(this);
}

// Dates as the statements write them, and a backslash inside a quoted value always an ordinary
// character (whatever the server's default), so that a value can never end its literal early.
void TCustomConnection::ConfiguraSessao() {
    PGresult* r = PQexec(conn_, "SET datestyle = 'ISO, DMY'; SET standard_conforming_strings = on");
    if (PQresultStatus(r) != PGRES_COMMAND_OK) RaiseError(r, QString());
    PQclear(r);
}

EDBError TCustomConnection::ConexaoPerdida(const QString& detalhe) const {
    EDBError e(inTx_ ? QStringLiteral("Conexão com o servidor perdida. A transação em andamento foi "
                                      "desfeita: nada dela foi gravado.")
                     : QStringLiteral("Conexão com o servidor perdida."));
    e.ServerMessage = e.Message;
    e.Detail = detalhe;
    e.SQLState = QStringLiteral("08006"); // connection failure
    return e;
}

// Before a statement: a connection the server dropped is made again, once, when no transaction
// was open on it; an open transaction died with it and is reported lost until its owner rolls back.
void TCustomConnection::Prepara() {
    if (!conn_) throw EDatabaseError(QStringLiteral("Não conectado ao banco de dados"));
    if (PQstatus(conn_) == CONNECTION_OK) return;
    if (inTx_) throw ConexaoPerdida(QString());
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK)
        throw ConexaoPerdida(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
    ConfiguraSessao();
}

void TCustomConnection::Disconnect() {
    if (!conn_) return;
    if (BeforeDisconnect) BeforeDisconnect(this);
    PQfinish(conn_);
    conn_ = nullptr;
    inTx_ = false;
    pending_.clear();
    pontos_.clear();
    if (AfterDisconnect) AfterDisconnect(this);
}

void TCustomConnection::CheckConnected() const {
    if (!Connected()) throw EDatabaseError(QStringLiteral("Não conectado ao banco de dados"));
}

void TCustomConnection::RaiseError(pg_result* r, const QString& sql) {
    (void)sql;
    if (!Connected()) {
        // the server went away: its English words stay in the detail; an open transaction is lost
        // (still open here until its owner rolls it back)
        QString detalhe = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        if (r) PQclear(r);
        pending_.clear();
        pontos_.clear();
        throw ConexaoPerdida(detalhe);
    }
    QString primary = pgField(r, PG_DIAG_MESSAGE_PRIMARY);
    if (primary.isEmpty()) primary = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    EDBError e(primary);
    e.ServerMessage = primary;
    e.SQLState = pgField(r, PG_DIAG_SQLSTATE);
    e.Severity = pgField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
    e.Detail = pgField(r, PG_DIAG_MESSAGE_DETAIL);
    e.Hint = pgField(r, PG_DIAG_MESSAGE_HINT);
    e.Constraint = pgField(r, PG_DIAG_CONSTRAINT_NAME);
    e.Table = pgField(r, PG_DIAG_TABLE_NAME);
    e.Column = pgField(r, PG_DIAG_COLUMN_NAME);
    e.Schema = pgField(r, PG_DIAG_SCHEMA_NAME);
    e.DataType = pgField(r, PG_DIAG_DATATYPE_NAME);
    static const QRegularExpression appErr(QStringLiteral("(?:PG|ORA)-(\\d+)"));
    auto m = appErr.match(primary);
    if (m.hasMatch()) e.ErrorCode = m.captured(1).toInt();
    if (r) PQclear(r);
    throw e;
}

void TCustomConnection::RunSimple(const char* sql) {
    Prepara();
    if (OnTrace) OnTrace(QString::fromLatin1(sql));
    PGresult* r = PQexec(conn_, sql);
    ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) RaiseError(r, QString::fromLatin1(sql));
    PQclear(r);
}

void TCustomConnection::StartTransaction() {
    if (inTx_) throw EDatabaseError(QStringLiteral("Já existe uma transação ativa"));
    RunSimple("BEGIN");
    inTx_ = true;
    txNumber_ = ++txCounter_;
    pontos_.clear();
}

void TCustomConnection::Commit() {
    if (!inTx_) throw EDatabaseError(QStringLiteral("Não há transação ativa"));
    if (conn_ && PQstatus(conn_) != CONNECTION_OK) {
        EDBError e = ConexaoPerdida(QString());
        Rollback();
        throw e;
    }
    CheckConnected();
    try {
        EnviaEscritas();
    } catch (...) {
        Rollback(); // a failed commit ends the transaction, whatever failed in it
        throw;
    }
    if (OnTrace) OnTrace(QStringLiteral("COMMIT"));
    PGresult* r = PQexec(conn_, "COMMIT");
    inTx_ = false;
    pontos_.clear();
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        pending_.clear();
        RaiseError(r, QStringLiteral("COMMIT"));
    }
    // The server answers a COMMIT of a failed transaction by rolling it back without an error.
    bool rolledBack = qstrcmp(PQcmdStatus(r), "ROLLBACK") == 0;
    PQclear(r);
    if (rolledBack) {
        pending_.clear();
        EDBError e(QStringLiteral("A transação foi desfeita pelo servidor após um erro; nada foi gravado."));
        e.SQLState = QStringLiteral("25P02");
        throw e;
    }
    std::vector<TDataSet*> done;
    done.swap(pending_);
    for (TDataSet* ds : done)
        ds->CommitUpdates(txNumber_);
}

void TCustomConnection::Rollback() {
    if (!inTx_) return;
    fila_.clear(); // held writes are part of what is undone
    pending_.clear();
    pontos_.clear();
    inTx_ = false;
    if (Connected()) RunSimple("ROLLBACK");
}

// Savepoint names are identifiers the server folds to lower case.
static QString savepointName(const QString& name) {
    QString n = name;
    n.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")));
    return n.isEmpty() ? QStringLiteral("sp") : n.toLower();
}

void TCustomConnection::Savepoint(const QString& name) {
    EnviaEscritas();
    const QString n = savepointName(name);
    RunSimple(("SAVEPOINT " + n).toLatin1().constData());
    pontos_.push_back({n, marcaEscrita_});
}

void TCustomConnection::RollbackToSavepoint(const QString& name) {
    fila_.clear(); // held writes all came after the last savepoint: they are undone with it
    const QString n = savepointName(name);
    RunSimple(("ROLLBACK TO SAVEPOINT " + n).toLatin1().constData());
    // the savepoint stays, the later ones are gone; what was written after it is undone
    auto it = std::find_if(pontos_.rbegin(), pontos_.rend(), [&](const auto& p) { return p.nome == n; });
    if (it == pontos_.rend()) return;
    const quint64 marca = it->marca;
    pontos_.erase(it.base(), pontos_.end());
    for (TDataSet* ds : pending_)
        ds->UndoAppliedAfter(txNumber_, marca);
}

void TCustomConnection::ReleaseSavepoint(const QString& name) {
    EnviaEscritas();
    const QString n = savepointName(name);
    RunSimple(("RELEASE SAVEPOINT " + n).toLatin1().constData());
    // the savepoint and the later ones are gone; their writes stay in the transaction
    auto it = std::find_if(pontos_.rbegin(), pontos_.rend(), [&](const auto& p) { return p.nome == n; });
    if (it != pontos_.rend()) pontos_.erase(std::prev(it.base()), pontos_.end());
}

TCustomConnection::TValores TCustomConnection::Converte(const std::vector<const TParam*>& params) {
    TValores t;
    const int n = int(params.size());
    t.buffers.resize(n);
    t.lengths.resize(n);
    t.formats.resize(n);
    t.types.resize(n);
    t.nulos.resize(n);
    std::vector<QByteArray>& buffers = t.buffers;
    for (int i = 0; i < n; ++i) {
        const TParam* p = params[i];
        const QVariant& v = p->Value;
        // an invalid date or time carries no value: it is sent as NULL, never as empty text
        bool null = !v.isValid() || v.isNull() ||
                    (v.typeId() == QMetaType::QDateTime && !v.toDateTime().isValid()) ||
                    (v.typeId() == QMetaType::QDate && !v.toDate().isValid()) ||
                    (v.typeId() == QMetaType::QTime && !v.toTime().isValid());
        Oid oid = 0;
        int format = 0;
        switch (p->DataType) {
        case TFieldType::ftDate:
            oid = OID_DATE;
            break;
        case TFieldType::ftTime:
            oid = OID_TIME;
            break;
        case TFieldType::ftDateTime:
            oid = OID_TIMESTAMP;
            break;
        case TFieldType::ftBoolean:
            oid = OID_BOOL;
            break;
        case TFieldType::ftBlob:
            oid = OID_BYTEA;
            format = 1;
            break;
        default:
            break;
        }
        if (!null) {
            switch (v.typeId()) {
            case QMetaType::QDateTime:
                if (!oid) oid = OID_TIMESTAMP;
                buffers[i] =
                    (oid == OID_DATE   ? v.toDateTime().date().toString(Qt::ISODate)
                     : oid == OID_TIME ? v.toDateTime().time().toString(QStringLiteral("HH:mm:ss.zzz"))
                                       : v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")))
                        .toLatin1();
                break;
            case QMetaType::QDate:
                if (!oid) oid = OID_DATE;
                buffers[i] = v.toDate().toString(Qt::ISODate).toLatin1();
                break;
            case QMetaType::QTime:
                if (!oid) oid = OID_TIME;
                buffers[i] = v.toTime().toString(QStringLiteral("HH:mm:ss.zzz")).toLatin1();
                break;
            case QMetaType::Bool:
                if (oid == OID_BOOL || !oid) {
                    oid = OID_BOOL;
                    buffers[i] = v.toBool() ? "t" : "f";
                } else
                    buffers[i] = v.toBool() ? "T" : "F";
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                buffers[i] = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
                break;
            case QMetaType::QByteArray:
                buffers[i] = v.toByteArray();
                oid = OID_BYTEA;
                format = 1;
                break;
            default:
                buffers[i] = v.toString().toUtf8();
                break;
            }
            t.lengths[i] = int(buffers[i].size());
        }
        t.nulos[i] = null;
        t.types[i] = oid;
        t.formats[i] = format;
    }
    return t;
}

std::unique_ptr<TPgResult> TCustomConnection::Execute(const QString& sql,
                                                      const std::vector<const TParam*>& params) {
    EnviaEscritas();
    Prepara();
    if (OnTrace) OnTrace(sql);
    const TValores t = Converte(params);
    const int n = int(params.size());
    std::vector<const char*> values(n);
    for (int i = 0; i < n; ++i)
        values[i] = t.nulos[i] ? nullptr : t.buffers[i].constData();
    const Oid* types = n ? reinterpret_cast<const Oid*>(t.types.data()) : nullptr;
    const int* lengths = n ? t.lengths.data() : nullptr;
    const int* formats = n ? t.formats.data() : nullptr;
    PGresult* r = PQexecParams(conn_, sql.toUtf8().constData(), n, types, n ? values.data() : nullptr,
                               lengths, formats, 0);
    ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY) RaiseError(r, sql);
    return std::make_unique<TPgResult>(r);
}

void TCustomConnection::AdiaEscritas(bool Adia) {
    adia_ = std::max(0, adia_ + (Adia ? 1 : -1));
}

void TCustomConnection::Escreve(const QString& sql, const std::vector<const TParam*>& params,
                                const std::function<void(int)>& Confere, const QString& Contexto) {
    if (!EscritasAdiadas()) {
        int linhas = 0;
        try {
            linhas = Execute(sql, params)->RowsAffected();
        } catch (EDatabaseError& e) {
            if (!Contexto.isEmpty()) e.SetMessage(Contexto + e.Message);
            throw;
        }
        if (Confere) Confere(linhas);
        return;
    }
    Prepara();
    if (OnTrace) OnTrace(sql);
    fila_.push_back({sql, Converte(params), Confere, Contexto});
    // a long run of writes goes in parts, so that neither side waits on a full buffer
    if (fila_.size() >= 256) EnviaEscritas();
}

void TCustomConnection::EnviaEscritas() {
    if (fila_.empty()) return;
    std::vector<TEscrita> fila;
    fila.swap(fila_);
    Prepara();
    if (PQenterPipelineMode(conn_) != 1) RaiseError(nullptr, QString());
    std::exception_ptr erro;
    const auto guarda = [&](const QString& contexto, auto&& passo) {
        try {
            passo();
        } catch (EDatabaseError& e) {
            if (!contexto.isEmpty()) e.SetMessage(contexto + e.Message);
            if (!erro) erro = std::current_exception();
        } catch (...) {
            if (!erro) erro = std::current_exception();
        }
    };
    size_t enviadas = 0;
    for (const TEscrita& e : fila) {
        const int n = int(e.valores.buffers.size());
        std::vector<const char*> values(n);
        for (int i = 0; i < n; ++i)
            values[i] = e.valores.nulos[i] ? nullptr : e.valores.buffers[i].constData();
        if (!PQsendQueryParams(conn_, e.sql.toUtf8().constData(), n,
                               n ? reinterpret_cast<const Oid*>(e.valores.types.data()) : nullptr,
                               n ? values.data() : nullptr, n ? e.valores.lengths.data() : nullptr,
                               n ? e.valores.formats.data() : nullptr, 0)) {
            guarda(e.contexto, [&] { RaiseError(nullptr, e.sql); });
            break;
        }
        ++enviadas;
    }
    PQpipelineSync(conn_);
    for (size_t k = 0; k < enviadas; ++k) {
        const TEscrita& e = fila[k];
        PGresult* r = PQgetResult(conn_);
        const ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
            const int linhas = QByteArray(PQcmdTuples(r)).toInt();
            PQclear(r);
            if (!erro && e.confere) guarda(e.contexto, [&] { e.confere(linhas); });
        } else if (st == PGRES_PIPELINE_ABORTED) {
            PQclear(r);
        } else {
            guarda(e.contexto, [&] { RaiseError(r, e.sql); });
        }
        // each statement's results end with a null
        while (PGresult* resto = PQgetResult(conn_))
            PQclear(resto);
    }
    // up to the sync point, then back to one statement at a time
    while (PGresult* r = PQgetResult(conn_)) {
        const bool sincronizado = PQresultStatus(r) == PGRES_PIPELINE_SYNC;
        PQclear(r);
        if (sincronizado) break;
    }
    PQexitPipelineMode(conn_);
    if (erro) std::rethrow_exception(erro);
}

std::unique_ptr<TPgResult>
TCustomConnection::ExecuteNamed(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
    QString positional;
    QStringList names = ParseSQLParams(sql, &positional);
    std::vector<std::unique_ptr<TParam>> owned;
    std::vector<const TParam*> ordered;
    for (const QString& name : names) {
        auto it = std::find_if(params.begin(), params.end(),
                               [&](auto& p) { return p.first.compare(name, Qt::CaseInsensitive) == 0; });
        if (it == params.end())
            throw EDatabaseError(QStringLiteral("Nenhum valor para o parâmetro '%1'").arg(name));
        auto p = std::make_unique<TParam>(name);
        p->SetValue(it->second);
        ordered.push_back(p.get());
        owned.push_back(std::move(p));
    }
    for (auto& p : params) {
        bool used = std::any_of(names.begin(), names.end(), [&](const QString& n) {
            return n.compare(p.first, Qt::CaseInsensitive) == 0;
        });
        if (!used) throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(p.first));
    }
    return Execute(positional, ordered);
}

int TCustomConnection::ExecSQL(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
    return ExecuteNamed(sql, params)->RowsAffected();
}

QVariant TCustomConnection::SelectValue(const QString& sql,
                                        const std::vector<std::pair<QString, QVariant>>& params) {
    auto r = ExecuteNamed(sql, params);
    if (r->Rows() == 0 || r->Columns() == 0) return QVariant();
    return r->Value(0, 0);
}

QString TCustomConnection::ServerVersion() const {
    CheckConnected();
    const char* v = PQparameterStatus(conn_, "server_version");
    return v ? QString::fromLatin1(v) : QString();
}

int TCustomConnection::BackendPid() const {
    CheckConnected();
    return PQbackendPID(conn_);
}

void TCustomConnection::AddPending(TDataSet* ds) {
    if (std::find(pending_.begin(), pending_.end(), ds) == pending_.end()) pending_.push_back(ds);
}

void TCustomConnection::ForgetPending(TDataSet* ds) {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), ds), pending_.end());
}

// ================= guard =================

TTransactionGuard::TTransactionGuard(TCustomConnection* c, TMode mode) : c_(c) {
    if (!c_->InTransaction()) {
        c_->StartTransaction();
        owner_ = true;
    } else if (mode == TMode::Savepoint) {
        // one name per guard, so that guards nest
        static std::atomic<quint64> contador{0};
        const QString nome = QStringLiteral("nv_guarda_%1").arg(++contador);
        c_->Savepoint(nome);
        savepoint_ = nome;
    }
}

TTransactionGuard::~TTransactionGuard() {
    Rollback();
}

void TTransactionGuard::Commit() {
    if (done_) return;
    if (owner_) {
        done_ = true; // a failed commit has ended the transaction too
        c_->Commit();
        return;
    }
    // a savepoint that cannot be released (a failed statement inside) is rolled back by Rollback()
    if (!savepoint_.isEmpty()) c_->ReleaseSavepoint(savepoint_);
    done_ = true;
}

void TTransactionGuard::Rollback() {
    if (done_) return;
    done_ = true;
    try {
        if (owner_) {
            c_->Rollback();
        } else if (!savepoint_.isEmpty() && c_->InTransaction()) {
            c_->RollbackToSavepoint(savepoint_);
            c_->ReleaseSavepoint(savepoint_);
        }
    } catch (...) {
        // a lost connection has lost the transaction with it
    }
}

void ApplyUpdates(TCustomConnection* c, std::initializer_list<TDataSet*> dataSets) {
    TTransactionGuard tx(c);
    for (TDataSet* ds : dataSets)
        ds->ApplyUpdates();
    tx.Commit();
}

void SetOptionValue(QStringList& options, const QString& name, const QString& value) {
    QString prefix = name + QLatin1Char('=');
    for (QString& o : options)
        if (o.startsWith(prefix, Qt::CaseInsensitive)) {
            o = prefix + value;
            return;
        }
    options << prefix + value;
}

QString OptionValue(const QStringList& options, const QString& name) {
    QString prefix = name + QLatin1Char('=');
    for (const QString& o : options)
        if (o.startsWith(prefix, Qt::CaseInsensitive)) return o.mid(prefix.size());
    return QString();
}

TSession& Session() {
    static TSession s;
    return s;
}

TDatabase::TDatabase(const QString& name) : TCustomConnection(name) {
    Session().dbs_.push_back(this);
}

TDatabase::~TDatabase() {
    auto& v = Session().dbs_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

/*
 * Runs statements on one PostgreSQL session through libpq and keeps the client's view of its
 * transaction in step with the server's. A statement given by name is turned into positional form,
 * its values become text or bytes, and it goes through Pipeline, whose results come back wrapped
 * in TPgResult. Prepara comes before a send: it reads the answers still due and replaces a session
 * that died outside a transaction. BEGIN is held back until the first statement, so the commit and
 * rollback paths check whether the server ever saw it. Guards and data sets build on those paths.
 */
#include "platform/Connection.h"
#include "platform/ConexaoPg.h"

#include <atomic>

using namespace conexao_pg;

// ================= TPgResult =================

TPgResult::TPgResult(pg_result* r) : r_(r) {}
// A window on a result shared with others: the given first line and column are added to each index
// asked for. A negative count of lines or columns means as many as the whole result has.
TPgResult::TPgResult(std::shared_ptr<pg_result> Guardado, int PrimeiraLinha, int Linhas, int PrimeiraColuna,
                     int Colunas)
    : r_(Guardado.get()), guardado_(std::move(Guardado)), l0_(PrimeiraLinha), nl_(Linhas),
      c0_(PrimeiraColuna), nc_(Colunas) {}
TPgResult::~TPgResult() {
    // Only a result held alone is freed here. A shared one goes when its last holder lets go of
    // guardado_.
    if (!guardado_) PQclear(r_);
}
int TPgResult::Rows() const {
    return nl_ < 0 ? PQntuples(r_) : nl_;
}
int TPgResult::Columns() const {
    return nc_ < 0 ? PQnfields(r_) : nc_;
}
QString TPgResult::ColumnName(int c) const {
    return QString::fromUtf8(PQfname(r_, c + c0_));
}
// The shape of the result as bytes: for each column its name with the closing null, its type oid
// and its type modifier. A column named ID takes 3 + 4 + 4 = 11 bytes. Two results with the same
// columns in the same order give equal arrays, whatever their rows.
QByteArray TPgResult::Assinatura() const {
    // The first pass only measures, so that the array is allocated once, at its exact size.
    const int n = Columns();
    std::vector<size_t> tamanhos(n);
    size_t total = 0;
    for (int c = 0; c < n; ++c) {
        tamanhos[c] = strlen(PQfname(r_, c + c0_)) + 1;
        total += tamanhos[c] + sizeof(unsigned) + sizeof(int);
    }
    QByteArray a(qsizetype(total), Qt::Uninitialized);
    char* p = a.data();
    for (int c = 0; c < n; ++c) {
        const unsigned tipo = PQftype(r_, c + c0_);
        const int mod = PQfmod(r_, c + c0_);
        // The null is copied along with the name, so that the end of a name cannot be confused
        // with the bytes that follow it.
        memcpy(p, PQfname(r_, c + c0_), tamanhos[c]);
        p += tamanhos[c];
        // Names have any length, so the numbers may fall on unaligned places: they are copied byte
        // by byte, not stored through a pointer.
        memcpy(p, &tipo, sizeof tipo);
        p += sizeof tipo;
        memcpy(p, &mod, sizeof mod);
        p += sizeof mod;
    }
    return a;
}
unsigned TPgResult::ColumnType(int c) const {
    return PQftype(r_, c + c0_);
}
int TPgResult::ColumnTypmod(int c) const {
    return PQfmod(r_, c + c0_);
}
bool TPgResult::IsNull(int r, int c) const {
    return PQgetisnull(r_, r + l0_, c + c0_);
}
// A copy that may outlive the result, unlike the view given by Bytes.
QByteArray TPgResult::RawValue(int r, int c) const {
    return QByteArray(PQgetvalue(r_, r + l0_, c + c0_), PQgetlength(r_, r + l0_, c + c0_));
}

// No copy is made: the view points into the result's own memory and is good only while that result
// lives.
QByteArrayView TPgResult::Bytes(int r, int c) const {
    return QByteArrayView(PQgetvalue(r_, r + l0_, c + c0_), PQgetlength(r_, r + l0_, c + c0_));
}

namespace {

// A date as the server writes it, "2026-12-15"; an invalid date for any other form.
QDate DataServidor(QByteArrayView v) {
    // Reads n digits from position de. It gives -1 when one of them is not a digit, which no real
    // number here can be.
    auto digitos = [&](int de, int n) {
        int x = 0;
        for (int i = de; i < de + n; ++i) {
            if (v[i] < '0' || v[i] > '9') return -1;
            x = x * 10 + (v[i] - '0');
        }
        return x;
    };
    // The length is checked before any index is used. A year of five digits or a date before
    // Christ has another length and ends here.
    if (v.size() != 10 || v[4] != '-' || v[7] != '-') return QDate();
    const int a = digitos(0, 4), m = digitos(5, 2), d = digitos(8, 2);
    // Digits alone do not make a date: 2026-02-30 passes the tests and still comes out invalid
    // from QDate.
    return a < 0 || m < 0 || d < 0 ? QDate() : QDate(a, m, d);
}

} // namespace

// The count comes as text and is empty for a command that has none, such as a SET: that reads as
// 0.
int TPgResult::RowsAffected() const {
    const char* t = PQcmdTuples(r_);
    return (t && *t) ? atoi(t) : 0;
}

// Tells the field type from the column's oid, and its measures from the type modifier, which is -1
// when the column was declared without any. A scale left at -1 means that none is known.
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
        // The modifier packs both measures, shifted by 4. NUMERIC(15,2) comes as 983046: less 4 it
        // is 983042, whose high 16 bits are 15 and whose low 16 bits are 2.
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
        // The declared length is the modifier less 4: CHAR(10) comes as 14. Without a modifier the
        // size is taken as 1 here, and as 0 for VARCHAR below, where 0 stands for no declared
        // limit.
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

// SQL NULL becomes an invalid QVariant. It has to be asked first, because the library gives an
// empty text for a null value, the same as for an empty string.
QVariant TPgResult::Value(int r, int c) const {
    if (IsNull(r, c)) return QVariant();
    return Converte(ColumnType(c), Bytes(r, c));
}

// The text is the server's, followed by a null as the library keeps every value.
QVariant TPgResult::Converte(unsigned Tipo, QByteArrayView Texto) {
    // Several branches below read v up to its null and ignore the view's length, so a view cut
    // from the middle of a longer text must not be passed in.
    const char* v = Texto.data();
    switch (Tipo) {
    case OID_BOOL:
        return QVariant(v[0] == 't');
    case OID_INT2:
    case OID_INT4:
    case OID_INT8:
    case OID_OID:
        // The integer types all become qlonglong, so a caller sees one variant type whatever the
        // column's width.
        return QVariant(qlonglong(strtoll(v, nullptr, 10)));
    case OID_FLOAT4:
    case OID_FLOAT8:
    case OID_NUMERIC:
        return QVariant(Texto.toDouble());
    case OID_DATE: {
        // The fixed form is read by hand first, and the general parser is tried only when that
        // fails. A text neither can read, such as infinity, ends as an invalid QDateTime.
        QDate d = DataServidor(Texto);
        if (!d.isValid()) d = QDate::fromString(QString::fromLatin1(v), Qt::ISODate);
        return QVariant(QDateTime(d, QTime(0, 0)));
    }
    case OID_TIME:
        // A time alone is carried on the day 1899-12-30, so callers must look at the time part
        // only.
        return QVariant(
            QDateTime(QDate(1899, 12, 30), QTime::fromString(QString::fromLatin1(v), Qt::ISODateWithMs)));
    case OID_TIMESTAMP: {
        QString s = QString::fromLatin1(v);
        // The server puts a blank between date and time where the ISO parser is given a T:
        // 2026-12-15 10:20:30 becomes 2026-12-15T10:20:30.
        s.replace(QLatin1Char(' '), QLatin1Char('T'));
        return QVariant(QDateTime::fromString(s, Qt::ISODateWithMs));
    }
    case OID_TIMESTAMPTZ: {
        QString s = QString::fromLatin1(v);
        s.replace(QLatin1Char(' '), QLatin1Char('T'));
        // The server shortens a whole-hour offset to two digits, so -03 is completed to -03:00. An
        // offset that has minutes, such as +05:30, does not match and stays as it is.
        if (QRegularExpression(QStringLiteral("[+-]\\d\\d$")).match(s).hasMatch()) s += QLatin1String(":00");
        QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        return QVariant(dt.toLocalTime());
    }
    case OID_BYTEA: {
        size_t len = 0;
        // The library allocates the decoded bytes. They are copied into the array and must be
        // given back with PQfreemem.
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &len);
        QByteArray b(reinterpret_cast<const char*>(raw), int(len));
        PQfreemem(raw);
        return QVariant(b);
    }
    default:
        return QVariant(QString::fromUtf8(v, Texto.size()));
    }
}

// ================= TCustomConnection =================

std::atomic<quint64> TCustomConnection::txCounter_{0};

namespace {
// Guards the set of living connections, which may be asked about from any thread.
std::mutex vivasMutex;
std::unordered_set<const TCustomConnection*>& Vivas() {
    static auto* vivas = new std::unordered_set<const TCustomConnection*>; // outlives every static query
    return *vivas;
}
} // namespace

TCustomConnection::TCustomConnection(const QString& name) : Name(name), cache_(std::make_unique<TCache>()) {
    std::lock_guard lock(vivasMutex);
    Vivas().insert(this);
}

// Neither the disconnect events nor a COMMIT happen here. The server undoes a transaction left
// open when its session ends.
TCustomConnection::~TCustomConnection() {
    {
        std::lock_guard lock(vivasMutex);
        Vivas().erase(this);
    }
    if (conn_) PQfinish(conn_);
}

// Looks the address up without following it, so a pointer to a connection already destroyed may be
// asked about. A null pointer gives false.
bool TCustomConnection::Existe(const TCustomConnection* c) {
    std::lock_guard lock(vivasMutex);
    return c && Vivas().count(c) > 0;
}

// Copies where and how to connect, and nothing of the state: the session, the transaction and the
// events stay each connection's own.
void TCustomConnection::CopiaParametros(const TCustomConnection& o) {
    ProviderName = o.ProviderName;
    Server = o.Server;
    Port = o.Port;
    Database = o.Database;
    Username = o.Username;
    Password = o.Password;
    SpecificOptions = o.SpecificOptions;
}

// The password and the provider are left out of the comparison: the same user on the same database
// counts as the same destination.
bool TCustomConnection::MesmoDestino(const TCustomConnection& o) const {
    return Server == o.Server && Port == o.Port && Database == o.Database && Username == o.Username;
}

// conn_ can be set while this is false: a session that died keeps its handle until Prepara resets
// it or Disconnect frees it.
bool TCustomConnection::Connected() const {
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

void TCustomConnection::Connect() {
    if (Connected()) return;
    // Runs before the provider is checked and the connection text is built, so the handler may
    // still change the parameters.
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
    // A dead handle may remain from before. The reads in flight on it are given up before PQfinish
    // frees what they would be read from.
    cache_->Abandona(*this);
    if (conn_) PQfinish(conn_);
    conn_ = PQconnectdb(ci.toUtf8().constData());
    if (PQstatus(conn_) != CONNECTION_OK) {
        // The message belongs to the handle, so it is copied before PQfinish.
        QString msg = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        PQfinish(conn_);
        conn_ = nullptr;
        EDBError e(msg);
        e.ServerMessage = msg;
        e.SQLState = QStringLiteral("08001");
        throw e;
    }
    inTx_ = false;
    beginAdiado_ = false;
    static std::atomic<quint64> sessoes{0};
    // The counter is shared by all connections, so a session number is not used twice while the
    // program runs.
    sessao_ = ++sessoes;
    // Prepared statements live in the server's session: a name kept from the last one would mean
    // nothing in this one.
    cache_->Esquece();
    cache_->aquecimento.reset();
    ConfiguraSessao();
    // Comes last, when the session is configured and the state is clean, so the handler may run
    // statements.
    if (AfterConnect) AfterConnect(this);
}

// Dates as the statements write them, and a backslash inside a quoted value always an ordinary
// character (whatever the server's default), so that a value can never end its literal early.
void TCustomConnection::ConfiguraSessao() {
    // no compiling of plans to machine code: the program's statements are short, and compiling a
    // large one (a read answered ahead for many lines) takes seconds
    PGresult* r =
        PQexec(conn_, "SET datestyle = 'ISO, DMY'; SET standard_conforming_strings = on; SET jit = off");
    // The three settings go in one message and PQexec gives back one result: the last one's, or
    // the error of the one that failed, after which the rest do not run.
    if (PQresultStatus(r) != PGRES_COMMAND_OK) RaiseError(r, QString());
    PQclear(r);
}

// Builds the error and leaves the throwing to the caller. The text depends on inTx_, so it has to
// be called before that flag is cleared.
EDBError TCustomConnection::ConexaoPerdida(const QString& detalhe) const {
    EDBError e(inTx_ ? QStringLiteral("Conexão com o servidor perdida. A transação em andamento foi "
                                      "desfeita: nada dela foi gravado.")
                     : QStringLiteral("Conexão com o servidor perdida."));
    e.ServerMessage = e.Message;
    e.Detail = detalhe;
    e.SQLState = QStringLiteral("08006"); // connection failure
    return e;
}

// What the server sent while no statement was waiting (the notice and the end of a session it
// closed) is read without waiting, so that the connection knows whether it still has a session.
void TCustomConnection::LeAvisosDoServidor() {
    const int socket = PQsocket(conn_);
    // There is no socket when the connection is already broken, and so nothing to read.
    if (socket < 0) return;
    // the notice comes first, the end of the session after it
    for (int i = 0; i < 4 && PQstatus(conn_) == CONNECTION_OK; ++i) {
        // A timeout of 0 makes poll answer at once: a healthy idle session costs no wait. Reading
        // the end of the session is what turns PQstatus bad.
        pollfd p{socket, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || !PQconsumeInput(conn_)) break;
    }
}

// Before a statement: a connection the server dropped is made again, once, when no transaction
// was open on it; an open transaction died with it and is reported lost until its owner rolls back.
void TCustomConnection::Prepara() {
    if (!conn_) throw EDatabaseError(QStringLiteral("Não conectado ao banco de dados"));
    // Answers still due to a warm-up statement or to anticipated reads are taken in first, because
    // the session accepts a new command only when the last one's answers have been read.
    if (cache_->aquecimento && cache_->aquecimento->emVoo) ColheAquecimento(true);
    if (cache_->EmVoo()) cache_->Colhe(*this, nullptr);
    // outside a transaction, a session the server ended while the connection sat idle (a restart
    // of the server) is found out before the statement, which then runs on a new one
    if (!inTx_ && PQstatus(conn_) == CONNECTION_OK) LeAvisosDoServidor();
    if (PQstatus(conn_) == CONNECTION_OK) return;
    // inTx_ stays set on purpose: each further statement fails the same way until Rollback.
    // Reconnecting here would let the rest of the transaction run without its first part.
    if (inTx_) throw ConexaoPerdida(QString());
    cache_->aquecimento.reset();
    // PQreset opens a new session with the parameters of the old one. The settings made by
    // ConfiguraSessao are lost with that old session, so they are sent again below.
    PQreset(conn_);
    cache_->Esquece(); // the new session has no prepared statements
    if (PQstatus(conn_) != CONNECTION_OK)
        throw ConexaoPerdida(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
    ConfiguraSessao();
}

void TCustomConnection::Disconnect() {
    if (!conn_) return;
    if (BeforeDisconnect) BeforeDisconnect(this);
    // The warm-up may hold a notifier on the socket, so it goes before PQfinish closes that
    // socket.
    cache_->aquecimento.reset();
    cache_->Abandona(*this);
    PQfinish(conn_);
    conn_ = nullptr;
    inTx_ = false;
    beginAdiado_ = false;
    pending_.clear();
    pontos_.clear();
    cache_->Esquece();
    // Esquece drops what belongs to the server's session and leaves the kept answers, so these are
    // cleared on their own.
    cache_->respostas.clear();
    if (AfterDisconnect) AfterDisconnect(this);
}

void TCustomConnection::CheckConnected() const {
    if (!Connected()) throw EDatabaseError(QStringLiteral("Não conectado ao banco de dados"));
}

// Never returns. It takes over the result, which may be null, and frees it before throwing, so the
// caller must not touch it afterwards.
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
    // The fields point into the result. pgField copies each one, which is why PQclear waits until
    // the last has been read. A null result gives empty fields, and the message then comes from
    // the connection.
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
    // Errors raised by the application carry their number in the text: a message holding PG-20001
    // gives ErrorCode 20001. Without such a mark ErrorCode keeps its initial value.
    static const QRegularExpression appErr(QStringLiteral("(?:PG|ORA)-(\\d+)"));
    auto m = appErr.match(primary);
    if (m.hasMatch()) e.ErrorCode = m.captured(1).toInt();
    if (r) PQclear(r);
    throw e;
}

// For commands without parameters whose rows nobody needs, such as the savepoint ones. The text is
// taken as Latin-1.
void TCustomConnection::RunSimple(const char* sql) {
    Prepara();
    QByteArray texto(sql);
    if (beginAdiado_) {
        // the transaction's BEGIN in the same message: one round trip
        RastreiaBegin();
        // Cleared before the send: once the message has gone, the server has a transaction open
        // even if the command after BEGIN fails, and Rollback must then send a real ROLLBACK.
        beginAdiado_ = false;
        ++estatisticas_.Instrucoes;
        texto.prepend("BEGIN; ");
    }
    RastreiaEnvio(*this, QString::fromLatin1(sql));
    ++estatisticas_.Instrucoes;
    ++estatisticas_.IdasEVoltas;
    // With BEGIN in front the message holds two statements, and PQexec returns the result of the
    // last one run, so a failure of either shows in r.
    PGresult* r = PQexec(conn_, texto.constData());
    ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) RaiseError(r, QString::fromLatin1(sql));
    PQclear(r);
}

void TCustomConnection::StartTransaction() {
    if (inTx_) throw EDatabaseError(QStringLiteral("Já existe uma transação ativa"));
    // a session the server ended while idle is found out now: the transaction opens on a new one
    Prepara();
    // Set only after Prepara, which may open a new session only while inTx_ is false.
    inTx_ = true;
    // Nothing is sent yet: BEGIN travels with the first statement, and a transaction that runs
    // none costs no round trip.
    beginAdiado_ = true;
    beginRastreado_ = false;
    // Numbers come from one counter for all connections, so data sets can tell by the number alone
    // which transaction their writes belong to.
    txNumber_ = ++txCounter_;
    pontos_.clear();
}

void TCustomConnection::Commit() {
    if (!inTx_) throw EDatabaseError(QStringLiteral("Não há transação ativa"));
    // A dead session cannot commit. The error is built before Rollback, while inTx_ still makes it
    // say that the transaction was undone.
    if (conn_ && PQstatus(conn_) != CONNECTION_OK) {
        EDBError e = ConexaoPerdida(QString());
        Rollback();
        throw e;
    }
    CheckConnected();
    try {
        // Writes held back belong to this transaction and must reach the server before its COMMIT.
        // Sending them also sends the BEGIN if it is still waiting.
        EnviaEscritas();
    } catch (...) {
        Rollback(); // a failed commit ends the transaction, whatever failed in it
        throw;
    }
    if (cache_->EmVoo()) cache_->Colhe(*this, nullptr);
    if (beginAdiado_) {
        // nothing of the transaction reached the server: nothing to commit there
        beginAdiado_ = false;
        inTx_ = false;
        pontos_.clear();
        std::vector<TDataSet*> done;
        // The list is taken out first: a data set that adds or removes itself during CommitUpdates
        // changes pending_, not the list being walked.
        done.swap(pending_);
        for (TDataSet* ds : done)
            ds->CommitUpdates(txNumber_);
        return;
    }
    RastreiaEnvio(*this, QStringLiteral("COMMIT"));
    ++estatisticas_.Instrucoes;
    ++estatisticas_.IdasEVoltas;
    PGresult* r = PQexec(conn_, "COMMIT");
    // Cleared before the answer is judged. If the connection drops during COMMIT, the server may
    // or may not have committed, and with inTx_ false ConexaoPerdida does not claim that nothing
    // was written.
    inTx_ = false;
    pontos_.clear();
    if (PQresultStatus(r) != PGRES_COMMAND_OK) {
        // RaiseError throws, so the data sets are dropped here without CommitUpdates: they must
        // not take their changes as saved.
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

// May be called at any time: without a transaction it does nothing, which lets cleanup paths call
// it without asking.
void TCustomConnection::Rollback() {
    if (!inTx_) return;
    fila_.clear(); // held writes are part of what is undone
    EsqueceAntecipadas();
    pending_.clear();
    pontos_.clear();
    // Cleared before anything is sent, so that a failing ROLLBACK cannot leave the connection
    // believing that it is still in a transaction.
    inTx_ = false;
    if (beginAdiado_) {
        beginAdiado_ = false; // nothing reached the server
        return;
    }
    // On a dead session there is nothing to undo, the server having done it. Should the loss be
    // noticed only inside RunSimple, inTx_ is already false, so Prepara opens a new session, where
    // a ROLLBACK gives only a warning.
    if (Connected()) RunSimple("ROLLBACK");
}

// Savepoint names are identifiers the server folds to lower case.
static QString savepointName(const QString& name) {
    // The name is joined to the command's text, so only letters, digits and underscores are kept:
    // Item 1 becomes item1. Lower case makes it equal to the names kept in pontos_.
    QString n = name;
    n.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_]")));
    return n.isEmpty() ? QStringLiteral("sp") : n.toLower();
}

void TCustomConnection::Savepoint(const QString& name) {
    // Writes made before the savepoint must reach the server before it, or a return to the
    // savepoint would undo them too.
    EnviaEscritas();
    const QString n = savepointName(name);
    RunSimple(("SAVEPOINT " + n).toLatin1().constData());
    // Noted only once the server has accepted it, since RunSimple throws otherwise. The mark tells
    // the writes made before the savepoint from those made after it.
    pontos_.push_back({n, marcaEscrita_});
}

void TCustomConnection::RollbackToSavepoint(const QString& name) {
    fila_.clear(); // held writes all came after the last savepoint: they are undone with it
    EsqueceAntecipadas();
    const QString n = savepointName(name);
    RunSimple(("ROLLBACK TO SAVEPOINT " + n).toLatin1().constData());
    // the savepoint stays, the later ones are gone; what was written after it is undone
    auto it = std::find_if(pontos_.rbegin(), pontos_.rend(), [&](const auto& p) { return p.nome == n; });
    // The search runs from the end, so the latest savepoint of a repeated name is found, the one
    // the server uses as well.
    if (it == pontos_.rend()) return;
    const quint64 marca = it->marca;
    // base() points one past the savepoint found, so that one stays. With a, b and c noted, a
    // return to b erases only c.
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
    // One step back from base() takes in the savepoint itself: with a, b and c noted, releasing b
    // leaves only a.
    if (it != pontos_.rend()) pontos_.erase(std::prev(it.base()), pontos_.end());
}

// Turns the parameters into the parallel arrays libpq takes: the text or bytes, the length, the
// format, the type and the null mark of each. The types also enter the statement's key, so the
// same text with other types is prepared separately.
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
        if (p->Secreto) {
            // Sized only when some value is secret, so readers must check the size before the
            // index. A repeated resize to the same n keeps the marks already set.
            t.secretos.resize(n);
            t.secretos[i] = 1;
        }
        const QVariant& v = p->Value;
        // an invalid date or time carries no value: it is sent as NULL, never as empty text
        bool null = !v.isValid() || v.isNull() ||
                    (v.typeId() == QMetaType::QDateTime && !v.toDateTime().isValid()) ||
                    (v.typeId() == QMetaType::QDate && !v.toDate().isValid()) ||
                    (v.typeId() == QMetaType::QTime && !v.toTime().isValid());
        // Type 0 leaves it to the server to infer the type from the statement. The declared type
        // is settled before the value is looked at, so a NULL is typed as well.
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
            // Format 1 is binary: the bytes go as they are, with no escaping, and the length is
            // then what tells the server where they end.
            format = 1;
            break;
        default:
            break;
        }
        if (!null) {
            switch (v.typeId()) {
            case QMetaType::QDateTime:
                // The declared type wins over the value's own. For 2026-12-15 10:20 a parameter
                // declared as a date sends 2026-12-15, one declared as a time sends 10:20:00.000,
                // and an undeclared one sends both.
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
                // The shortest text that reads back as the same number: 0.1 goes as 0.1, without a
                // tail of digits. No type is given, so it fits a numeric column as well as a
                // floating one.
                buffers[i] = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
                break;
            case QMetaType::QByteArray:
                buffers[i] = v.toByteArray();
                oid = OID_BYTEA;
                format = 1;
                break;
            case QMetaType::QVariantList:
            case QMetaType::QStringList:
                buffers[i] = TextoArray(v.toList());
                break;
            default:
                buffers[i] = v.toString().toUtf8();
                break;
            }
            t.lengths[i] = int(buffers[i].size());
        }
        // A null value keeps an empty buffer. This mark is what tells it from an empty text, and
        // Pipeline sends a null pointer for it.
        t.nulos[i] = null;
        t.types[i] = oid;
        t.formats[i] = format;
    }
    return t;
}

// ---- statements through the pipeline ----

void TCustomConnection::Pipeline(std::vector<TEnvio>& envios, bool isoladas,
                                 const std::function<void(size_t, pg_result*)>& recebe) {
    using Relogio = std::chrono::steady_clock;
    // The kinds of message queued. Answers carry no label and come in the order sent, so each
    // message is noted in esperados with its kind and the index of its statement.
    enum class TTipo { Begin, Descarte, Prepara, Descreve, Ajuste, Executa, Sync };
    struct TEsperado {
        TTipo tipo;
        size_t envio;
    };
    std::vector<TEsperado> esperados;
    const auto inicio = Relogio::now();
    // Pipeline mode can be entered only on an idle connection, so callers run Prepara first.
    if (PQenterPipelineMode(conn_) != 1) RaiseError(nullptr, QString());
    bool falhou = false;
    // Notes a message only when the library accepted it, so that the reading loop below waits for
    // exactly the answers that are due.
    auto envia = [&](int ok, TEsperado e) {
        if (!ok)
            falhou = true;
        else
            esperados.push_back(e);
        return ok != 0;
    };
    // names of statements dropped from the cache go away while no transaction is open, each
    // on its own, so that nothing else depends on them
    if (!inTx_) {
        for (const QByteArray& nome : cache_->descartar) {
            const QByteArray sql = "DEALLOCATE " + nome;
            // Pipeline mode uses the extended protocol, so even a statement without values is sent
            // by PQsendQueryParams.
            if (!envia(PQsendQueryParams(conn_, sql.constData(), 0, nullptr, nullptr, nullptr, nullptr, 0),
                       {TTipo::Descarte, 0}))
                break;
            if (!envia(PQpipelineSync(conn_), {TTipo::Sync, 0})) break;
        }
        cache_->descartar.clear();
    }
    // the transaction's BEGIN goes first, in the same round trip
    const bool comBegin = beginAdiado_ && !falhou;
    if (comBegin) {
        RastreiaBegin();
        beginAdiado_ = false;
        ++estatisticas_.Instrucoes;
        // BEGIN has no Sync of its own. Should it fail, the server skips everything up to the next
        // Sync, and the first statement does not run outside the transaction it belongs to.
        envia(PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0), {TTipo::Begin, 0});
    }
    TResultadoPg begin;
    for (size_t k = 0; k < envios.size() && !falhou; ++k) {
        TEnvio& e = envios[k];
        const TValores& v = *e.valores;
        const int n = int(v.buffers.size());
        // The pointers lead into the buffers of e.valores, which must stay alive and unchanged
        // until the send call has copied them.
        std::vector<const char*> values(n);
        for (int i = 0; i < n; ++i)
            values[i] = v.nulos[i] ? nullptr : v.buffers[i].constData();
        const Oid* tipos = n ? reinterpret_cast<const Oid*>(v.types.data()) : nullptr;
        const QByteArray texto = TextoUtf8(*e.sql);
        if (e.prepara && !envia(PQsendPrepare(conn_, e.nome.constData(), texto.constData(), n, tipos),
                                {TTipo::Prepara, k}))
            break;
        if (e.descreve && !envia(PQsendDescribePrepared(conn_, e.nome.constData()), {TTipo::Descreve, k}))
            break;
        // The plan setting acts on prepared statements, so it is pointless for an unnamed one. The
        // two settings and the run share one Sync, so outside a transaction block a failed run
        // takes the first setting back with it.
        const bool plano = e.executa && e.planoUnico && !e.nome.isEmpty();
        if (plano && !envia(PQsendQueryParams(conn_, kPlanoUnico, 0, nullptr, nullptr, nullptr, nullptr, 0),
                            {TTipo::Ajuste, k}))
            break;
        // The last argument, 0, asks for text results, the form TPgResult::Converte reads. An
        // empty name takes the unnamed path, which parses, binds and runs in one call.
        if (e.executa) {
            const int ok =
                e.nome.isEmpty()
                    ? PQsendQueryParams(conn_, texto.constData(), n, tipos, n ? values.data() : nullptr,
                                        n ? v.lengths.data() : nullptr, n ? v.formats.data() : nullptr, 0)
                    : PQsendQueryPrepared(conn_, e.nome.constData(), n, n ? values.data() : nullptr,
                                          n ? v.lengths.data() : nullptr, n ? v.formats.data() : nullptr, 0);
            if (!envia(ok, {TTipo::Executa, k})) break;
        }
        if (plano && !envia(PQsendQueryParams(conn_, kPlanoPadrao, 0, nullptr, nullptr, nullptr, nullptr, 0),
                            {TTipo::Ajuste, k}))
            break;
        // With isoladas each statement ends at its own Sync, and a failure does not stop those
        // after it. Otherwise one Sync closes them all: outside a transaction block they stand or
        // fall together, and those after a failure come back as aborted.
        if (isoladas && !envia(PQpipelineSync(conn_), {TTipo::Sync, k})) break;
    }
    if (!falhou && !isoladas) envia(PQpipelineSync(conn_), {TTipo::Sync, 0});
    ++estatisticas_.IdasEVoltas;
    // every answer is read before any is looked at, so that a failure leaves the connection
    // ready for the next statement
    std::vector<TResultadoPg> prepara(envios.size()), executa(envios.size());
    std::vector<double> tempos(envios.size(), 0);
    auto ultimo = inicio;
    for (const TEsperado& e : esperados) {
        PGresult* r = PQgetResult(conn_);
        // A missing answer where one is due means that the flow is broken, and reading stops. The
        // checks below decide whether the connection was lost.
        if (!r) {
            falhou = true;
            break;
        }
        // A Sync answer is not followed by a null as a statement's answers are: draining after it
        // would swallow the next statement's result.
        if (e.tipo == TTipo::Sync) {
            PQclear(r);
            continue;
        }
        // each statement's answers end with a null
        while (PGresult* resto = PQgetResult(conn_))
            PQclear(resto);
        const auto agora = Relogio::now();
        switch (e.tipo) {
        case TTipo::Begin:
            begin.reset(r);
            break;
        case TTipo::Prepara:
            prepara[e.envio].reset(r);
            break;
        case TTipo::Descreve:
            // The server's own choice of types, which fills in those sent as 0. On failure the
            // list stays empty.
            if (PQresultStatus(r) == PGRES_COMMAND_OK) {
                std::vector<unsigned>& t = envios[e.envio].tipos;
                t.resize(PQnparams(r));
                for (int i = 0; i < PQnparams(r); ++i)
                    t[i] = PQparamtype(r, i);
            }
            PQclear(r);
            break;
        case TTipo::Executa:
            executa[e.envio].reset(r);
            // The time since the answer before, not since the send, as all were sent together.
            // Runs answered 5, 7 and 12 ms after the start count as 5, 2 and 5; the first one
            // includes the trip.
            tempos[e.envio] = std::chrono::duration<double, std::milli>(agora - ultimo).count();
            break;
        default:
            PQclear(r);
            break;
        }
        ultimo = agora;
    }
    // Leaving the mode fails while answers are still unread, so this also confirms that everything
    // was taken in.
    if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF && !PQexitPipelineMode(conn_)) falhou = true;
    if (falhou && !Connected()) {
        pending_.clear();
        pontos_.clear();
        throw ConexaoPerdida(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
    }
    if (comBegin && (!begin || PQresultStatus(begin.get()) != PGRES_COMMAND_OK))
        RaiseError(begin.release(), QStringLiteral("BEGIN"));
    for (size_t k = 0; k < envios.size(); ++k) {
        TEnvio& e = envios[k];
        if (e.prepara) {
            // EscolhePreparo notes the statement as prepared before it is sent. When the parse
            // fails the note is removed, or the next use would call a name the server does not
            // have.
            const bool preparou = prepara[k] && PQresultStatus(prepara[k].get()) == PGRES_COMMAND_OK;
            if (!preparou) {
                auto it = cache_->preparadas.find(e.chave);
                if (it != cache_->preparadas.end() && it->nome == e.nome) {
                    cache_->usos.erase(it->uso);
                    cache_->preparadas.erase(it);
                }
                // the failure to parse is the statement's failure
                if (prepara[k]) executa[k] = std::move(prepara[k]);
            }
        }
        if (!e.executa) continue;
        ++estatisticas_.Instrucoes;
        // An aborted statement never ran, so its time says nothing and is kept out of the
        // statistics.
        if (executa[k] && PQresultStatus(executa[k].get()) != PGRES_PIPELINE_ABORTED) {
            if (e.parametros) {
                NotaMaisLenta(*e.sql, *e.parametros, tempos[k]);
            } else {
                TCache::NotaPorTexto(*this, *e.sql, *e.valores, tempos[k]);
            }
        }
    }
    // All the results are checked before the first is handed over, so recebe is not called for a
    // batch with a hole in it.
    for (size_t k = 0; k < envios.size(); ++k)
        if (envios[k].executa && !executa[k]) RaiseError(nullptr, *envios[k].sql);
    // Ownership passes to recebe along with the result. Failed results are handed over too:
    // judging them is the caller's part.
    for (size_t k = 0; k < envios.size(); ++k)
        if (envios[k].executa) recebe(k, executa[k].release());
}

// Chooses how a statement goes: prepared when it came before, prepared now when this is its
// second time, unnamed otherwise.
void TCustomConnection::EscolhePreparo(TEnvio& e) {
    // The key is set even for a statement that is not going to be prepared, since it is filled
    // before the tests that may leave the name empty.
    e.chave = ChavePreparo(*e.sql, e.valores->types);
    if (!Preparavel(*e.sql)) return;
    TCache& c = *cache_;
    // a statement of one plan is prepared at its first use: its plan is kept from then on
    e.planoUnico = c.planoUnico.contains(*e.sql);
    // Marked as already seen, so the test for a second use further down passes at once.
    if (e.planoUnico) c.vistas.insert(e.chave);
    auto it = c.preparadas.find(e.chave);
    if (it != c.preparadas.end()) {
        e.nome = it->nome;
        // splice moves the entry to the front without copying it, so the iterator kept in the
        // table stays good.
        c.usos.splice(c.usos.begin(), c.usos, it->uso);
        return;
    }
    if (!c.vistas.contains(e.chave)) {
        // The texts seen once are bounded as well: past 4 * 400 = 1600 they are all forgotten. The
        // cost is small, one more unnamed run before a text is prepared.
        if (c.vistas.size() > 4 * TCache::kPreparadas) c.vistas.clear();
        c.vistas.insert(e.chave);
        return;
    }
    // The number is not set back by Esquece, so a name waiting to be deallocated is never given to
    // another statement.
    e.nome = "nv_" + QByteArray::number(++c.proximo);
    e.prepara = true;
    c.usos.push_front(e.chave);
    c.preparadas.insert(e.chave, {e.nome, c.usos.begin()});
    // The 401st statement pushes out the least recently used. Descarta only queues its name; the
    // DEALLOCATE goes with a later Pipeline outside a transaction.
    if (int(c.preparadas.size()) > TCache::kPreparadas) c.Descarta(c.usos.back());
}

void TCustomConnection::NotaMaisLenta(const QString& sql, const std::vector<const TParam*>& params,
                                      double ms) {
    // Only a run at least as slow as the record goes on, so most calls end here without copying
    // anything.
    if (ms < estatisticas_.MaisLentaMs) return;
    estatisticas_.MaisLentaMs = ms;
    estatisticas_.MaisLenta = sql;
    estatisticas_.ValoresMaisLenta.clear();
    for (const TParam* p : params) {
        // The parameters are copied because the pointers are good only during the call. A secret
        // one has its value replaced right after the copy, so the statistics do not keep it.
        estatisticas_.ValoresMaisLenta.push_back(*p);
        if (p->Secreto) estatisticas_.ValoresMaisLenta.back().Value = QString::fromLatin1(kValorMascarado);
    }
}

void TCustomConnection::PlanoUnico(const QString& positionalSql) {
    // EscolhePreparo looks the text up as it is sent, so it must be the one with $n markers, equal
    // to the last character. The mark outlives a reconnection.
    cache_->planoUnico.insert(positionalSql);
}

int TCustomConnection::InstrucoesPreparadas() const {
    return int(cache_->preparadas.size());
}

std::unique_ptr<TPgResult> TCustomConnection::Execute(const QString& sql,
                                                      const std::vector<const TParam*>& params) {
    // Writes held back go first, so that this statement sees them and the order in which the
    // program made them is kept.
    EnviaEscritas();
    const TValores t = Converte(params);
    if (antecipando_) {
        // An answer already read ahead is returned before Prepara, without a trip to the server.
        if (auto r = Respondida(sql, t)) return r;
        // Anything that is not a plain SELECT may change what the kept answers were read from, so
        // they are dropped before it runs.
        if (!SoLeitura(sql)) EsqueceAntecipadas();
    }
    Prepara();
    RastreiaBegin();
    RastreiaEnvio(*this, sql, &t);
    for (int tentativa = 0;; ++tentativa) {
        std::vector<TEnvio> envios(1);
        envios[0].sql = &sql;
        envios[0].valores = &t;
        envios[0].parametros = &params;
        // The second attempt goes unnamed, which makes it the last: mudou needs a name to become
        // true.
        if (tentativa == 0)
            EscolhePreparo(envios[0]);
        else
            envios[0].chave = ChavePreparo(sql, t.types);
        PGresult* r = nullptr;
        Pipeline(envios, true, [&](size_t, PGresult* x) { r = x; });
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK || st == PGRES_EMPTY_QUERY) {
            if (guardando_ && st == PGRES_TUPLES_OK) Guarda(sql, t, r);
            return std::make_unique<TPgResult>(r);
        }
        // a prepared statement whose tables changed shape since it was prepared: prepared anew,
        // and run again when no transaction depends on it
        const bool mudou =
            !envios[0].nome.isEmpty() && qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "0A000") == 0;
        if (mudou) cache_->Descarta(envios[0].chave);
        // Inside a transaction the error has already put the transaction in a failed state, so
        // running again there would fail too. The error is raised, and the statement, forgotten
        // above, is prepared anew at its next use.
        if (mudou && !inTx_ && tentativa == 0) {
            PQclear(r);
            continue;
        }
        RaiseError(r, sql);
    }
}

std::vector<unsigned> TCustomConnection::TiposParametros(const QString& sql,
                                                         const std::vector<const TParam*>& params) {
    // Asks the server for the parameter types without running the statement: it is parsed under
    // the empty name and described. The answer is kept by text and sent types, so later calls need
    // no trip.
    const TValores t = Converte(params);
    const QByteArray chave = ChavePreparo(sql, t.types);
    auto it = cache_->tipos.constFind(chave);
    if (it != cache_->tipos.constEnd()) return *it;
    EnviaEscritas();
    Prepara();
    std::vector<TEnvio> envios(1);
    envios[0].sql = &sql;
    envios[0].valores = &t;
    envios[0].prepara = true; // the unnamed statement
    envios[0].descreve = true;
    envios[0].executa = false;
    Pipeline(envios, true, [](size_t, PGresult*) {});
    // A parse that failed leaves the list empty, so for a statement with parameters a differing
    // count is how the failure shows.
    if (envios[0].tipos.size() != t.types.size())
        throw EDatabaseError(QStringLiteral("Não foi possível ler os tipos dos parâmetros da instrução."));
    cache_->tipos.insert(chave, envios[0].tipos);
    return envios[0].tipos;
}

std::unique_ptr<TPgResult>
TCustomConnection::ExecuteNamed(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
    QString positional;
    QStringList names = ParseSQLParams(sql, &positional);
    // the values by their names folded, the first of a name kept: a statement of a dozen names
    // meets its values in one look each, not in a comparison of every name with every value
    QHash<QString, size_t> porNome;
    porNome.reserve(qsizetype(params.size()));
    for (size_t i = params.size(); i-- > 0;) // backwards: the first of a name is the one left
        porNome.insert(params[i].first.toCaseFolded(), i);
    // One mark per value given. With A = 1 and a = 2 both names fold to a, which leads to the
    // first: 1 is sent, and the second is accepted because the value its name leads to was used.
    std::vector<char> usado(params.size(), 0);
    std::vector<std::unique_ptr<TParam>> owned;
    std::vector<const TParam*> ordered;
    owned.reserve(size_t(names.size()));
    ordered.reserve(size_t(names.size()));
    // The place in ordered is the marker's number: the first entry becomes $1. Names are compared
    // without regard to case.
    for (const QString& name : names) {
        const auto it = porNome.constFind(name.toCaseFolded());
        if (it == porNome.constEnd())
            throw EDatabaseError(QStringLiteral("Nenhum valor para o parâmetro '%1'").arg(name));
        usado[*it] = 1;
        auto p = std::make_unique<TParam>(name);
        p->SetValue(params[*it].second);
        ordered.push_back(p.get());
        // owned keeps the parameters alive until Execute returns, while ordered holds only plain
        // pointers to them.
        owned.push_back(std::move(p));
    }
    // a value whose name the statement does not have is refused (a repeated name counts as used)
    for (size_t i = 0; i < params.size(); ++i)
        if (!usado[i] && !usado[porNome.value(params[i].first.toCaseFolded())])
            throw EDatabaseError(QStringLiteral("Parâmetro '%1' não encontrado").arg(params[i].first));
    return Execute(positional, ordered);
}

int TCustomConnection::ExecSQL(const QString& sql, const std::vector<std::pair<QString, QVariant>>& params) {
    return ExecuteNamed(sql, params)->RowsAffected();
}

QVariant TCustomConnection::SelectValue(const QString& sql,
                                        const std::vector<std::pair<QString, QVariant>>& params) {
    auto r = ExecuteNamed(sql, params);
    // No row and a NULL in the first row both give an invalid variant. A caller that must tell
    // them apart needs ExecuteNamed.
    if (r->Rows() == 0 || r->Columns() == 0) return QVariant();
    return r->Value(0, 0);
}

QString TCustomConnection::ServerVersion() const {
    CheckConnected();
    // Reported by the server when the session opened, so no statement is sent and it may be asked
    // at any point of a transaction.
    const char* v = PQparameterStatus(conn_, "server_version");
    return v ? QString::fromLatin1(v) : QString();
}

int TCustomConnection::BackendPid() const {
    CheckConnected();
    return PQbackendPID(conn_);
}

void TCustomConnection::AddPending(TDataSet* ds) {
    // A data set is noted once however many writes it makes, so that Commit calls its
    // CommitUpdates a single time.
    if (std::find(pending_.begin(), pending_.end(), ds) == pending_.end()) pending_.push_back(ds);
}

// pending_ holds plain pointers, so a data set has to be removed before it is destroyed, or the
// end of the transaction would call a dead object.
void TCustomConnection::ForgetPending(TDataSet* ds) {
    pending_.erase(std::remove(pending_.begin(), pending_.end(), ds), pending_.end());
}

// ================= guard =================

TTransactionGuard::TTransactionGuard(TCustomConnection* c, TMode mode) : c_(c) {
    // The guard takes one of three parts: it opens the transaction and owns it, sets a savepoint
    // inside one already open, or just joins that one and leaves its end to the owner.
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

// A scope left without Commit, by an exception or an early return, is undone here. After Commit or
// Rollback done_ makes this do nothing.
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
    // The destructor calls this, perhaps while another exception is on its way, and a second one
    // would end the program.
    try {
        if (owner_) {
            c_->Rollback();
        } else if (!savepoint_.isEmpty() && c_->InTransaction()) {
            // Returning to a savepoint leaves it in place, so it is released as well. A guard that
            // only joined gets to neither branch: the outer transaction goes on.
            c_->RollbackToSavepoint(savepoint_);
            c_->ReleaseSavepoint(savepoint_);
        }
    } catch (...) {
        // a lost connection has lost the transaction with it
    }
}

// Applies the data sets in the order given, as one unit: an exception from any of them leaves
// through the guard, which undoes what it opened. Inside a transaction already open, the final
// commit stays with its owner.
void ApplyUpdates(TCustomConnection* c, std::initializer_list<TDataSet*> dataSets) {
    TTransactionGuard tx(c);
    {
        // the rows' statements go together, in one round trip per few hundred of them, unless
        // a data set answers its failures row by row
        const bool porLinha = std::any_of(dataSets.begin(), dataSets.end(),
                                          [](const TDataSet* ds) { return bool(ds->OnUpdateError); });
        TEscritasAdiadas juntas(porLinha ? nullptr : c);
        for (TDataSet* ds : dataSets)
            ds->ApplyUpdates();
        // The held writes are sent here, so that a failure among them comes up before the guard
        // commits.
        c->EnviaEscritas();
    }
    tx.Commit();
}

// Options are texts of the form name=value. The first entry with that name, in any case, is
// replaced whole: with schema=a in the list, setting Schema to b leaves Schema=b. A name not found
// is added at the end.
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
    // An absent option and one set to nothing both read as empty.
    return QString();
}

TSession& Session() {
    // Built at the first call. A static TDatabase makes that call while being constructed, so the
    // session is complete before it and is destroyed after it.
    static TSession s;
    return s;
}

TDatabase::TDatabase(const QString& name) : TCustomConnection(name) {
    // The session keeps a plain pointer to each database, in order of creation, without owning it.
    // The destructor takes it out again.
    Session().dbs_.push_back(this);
}

TDatabase::~TDatabase() {
    auto& v = Session().dbs_;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

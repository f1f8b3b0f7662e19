#include "platform/Connection.h"

#include <poll.h>

#include "platform/TextoSQL.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <type_traits>
#include <list>
#include <mutex>
#include <unordered_set>

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <deque>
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

// The first word of a statement, in upper case (blanks, comments and opening brackets skipped).
QString PalavraInicial(const QString& sql) {
    int i = 0;
    const int n = int(sql.size());
    for (;;) {
        while (i < n && (sql[i].isSpace() || sql[i] == QLatin1Char('(')))
            ++i;
        if (i + 1 < n && sql[i] == QLatin1Char('-') && sql[i + 1] == QLatin1Char('-')) {
            const int f = int(sql.indexOf(QLatin1Char('\n'), i));
            i = f < 0 ? n : f;
            continue;
        }
        if (i + 1 < n && sql[i] == QLatin1Char('/') && sql[i + 1] == QLatin1Char('*')) {
            const int f = int(sql.indexOf(QLatin1String("*/"), i + 2));
            i = f < 0 ? n : f + 2;
            continue;
        }
        break;
    }
    int j = i;
    while (j < n && sql[j].isLetter())
        ++j;
    return sql.mid(i, j - i).toUpper();
}

// A statement that only reads (its answer may be kept ahead).
bool SoLeitura(const QString& sql) {
    return PalavraInicial(sql) == QLatin1String("SELECT");
}

// A statement worth preparing on the server when it comes again (utility statements are not:
// some of them may not run inside the implicit transaction of a pipeline).
bool Preparavel(const QString& sql) {
    static const QSet<QString> palavras{QStringLiteral("SELECT"), QStringLiteral("INSERT"),
                                        QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                        QStringLiteral("WITH"),   QStringLiteral("VALUES")};
    return palavras.contains(PalavraInicial(sql));
}

// The statement with each $n marker (outside quotes, comments and dollar-quoted bodies)
// replaced by Nome(n).
QString RenomeiaMarcadores(const QString& sql, const std::function<QString(int)>& Nome) {
    QString out;
    const int n = int(sql.size());
    int i = 0;
    auto copia = [&](int fim) {
        out += sql.mid(i, fim - i);
        i = fim;
    };
    auto ident = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'')) {
            copia(FimTextoCitado(sql, i));
            continue;
        }
        if (c == QLatin1Char('"')) {
            const int j = int(sql.indexOf(QLatin1Char('"'), i + 1));
            copia(j < 0 ? n : j + 1);
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            const int j = int(sql.indexOf(QLatin1Char('\n'), i));
            copia(j < 0 ? n : j);
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int j = int(sql.indexOf(QLatin1String("*/"), i + 2));
            copia(j < 0 ? n : j + 2);
            continue;
        }
        if (c == QLatin1Char('$') && (i == 0 || !ident(sql[i - 1]))) {
            int j = i + 1;
            while (j < n && sql[j].isDigit())
                ++j;
            if (j > i + 1 && (j >= n || !ident(sql[j]))) {
                out += Nome(sql.mid(i + 1, j - i - 1).toInt());
                i = j;
                continue;
            }
            j = i + 1;
            while (j < n && ident(sql[j]))
                ++j;
            if (j < n && sql[j] == QLatin1Char('$')) { // $tag$ ... $tag$
                const QString tag = sql.mid(i, j - i + 1);
                const int fim = int(sql.indexOf(tag, j + 1));
                copia(fim < 0 ? n : fim + int(tag.size()));
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

// The name of a type for a cast, by oid; empty when it is not one of the usual ones.
QString NomeTipo(unsigned oid) {
    switch (oid) {
    case 0:
    case OID_UNKNOWN:
    case OID_TEXT:
        return QStringLiteral("TEXT");
    case OID_VARCHAR:
        return QStringLiteral("VARCHAR");
    case OID_BPCHAR:
        return QStringLiteral("BPCHAR");
    case OID_NUMERIC:
        return QStringLiteral("NUMERIC");
    case OID_INT2:
        return QStringLiteral("INT2");
    case OID_INT4:
        return QStringLiteral("INT4");
    case OID_INT8:
        return QStringLiteral("INT8");
    case OID_FLOAT4:
        return QStringLiteral("FLOAT4");
    case OID_FLOAT8:
        return QStringLiteral("FLOAT8");
    case OID_BOOL:
        return QStringLiteral("BOOL");
    case OID_DATE:
        return QStringLiteral("DATE");
    case OID_TIME:
        return QStringLiteral("TIME");
    case OID_TIMESTAMP:
        return QStringLiteral("TIMESTAMP");
    case OID_TIMESTAMPTZ:
        return QStringLiteral("TIMESTAMPTZ");
    case OID_CHAR:
        return QStringLiteral("\"char\"");
    case OID_NAME:
        return QStringLiteral("NAME");
    default:
        return QString();
    }
}

// An array literal of the text values given (null entries are NULL).
QByteArray LiteralArray(const std::vector<const QByteArray*>& valores) {
    QByteArray a = "{";
    for (size_t k = 0; k < valores.size(); ++k) {
        if (k) a += ',';
        if (!valores[k]) {
            a += "NULL";
            continue;
        }
        a += '"';
        for (char ch : *valores[k]) {
            if (ch == '"' || ch == '\\') a += '\\';
            a += ch;
        }
        a += '"';
    }
    a += '}';
    return a;
}

// The array literal of a list value (an array parameter: the statement casts it, as in
// CAST(:CODIGOS AS VARCHAR[])); its elements written as single values are.
QByteArray TextoArray(const QVariantList& lista) {
    std::vector<QByteArray> textos(lista.size());
    std::vector<const QByteArray*> valores(lista.size(), nullptr);
    for (qsizetype k = 0; k < lista.size(); ++k) {
        const QVariant& e = lista[k];
        if (!e.isValid() || e.isNull() || (e.typeId() == QMetaType::QDateTime && !e.toDateTime().isValid()) ||
            (e.typeId() == QMetaType::QDate && !e.toDate().isValid()))
            continue;
        switch (e.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            textos[k] = QByteArray::number(e.toDouble(), 'g', QLocale::FloatingPointShortest);
            break;
        case QMetaType::Bool:
            textos[k] = e.toBool() ? "t" : "f";
            break;
        case QMetaType::QDate:
            textos[k] = e.toDate().toString(Qt::ISODate).toLatin1();
            break;
        case QMetaType::QDateTime:
            textos[k] = e.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
            break;
        default:
            textos[k] = e.toString().toUtf8();
            break;
        }
        valores[k] = &textos[k];
    }
    return LiteralArray(valores);
}

struct LiberaResultado {
    void operator()(PGresult* r) const {
        if (r) PQclear(r);
    }
};
using TResultadoPg = std::unique_ptr<PGresult, LiberaResultado>;

// What the slowest-statement note keeps of a value marked secret.
const QByteArray kValorMascarado = QByteArrayLiteral("********");

// A statement about to be sent, to the SQL monitor.
template <class TValoresEnvio = std::nullptr_t>
void RastreiaEnvio(const TCustomConnection& c, const QString& sql, const TValoresEnvio* = nullptr) {
    if (c.OnTrace) c.OnTrace(sql);
}
} // namespace

// ================= TPgResult =================

TPgResult::TPgResult(pg_result* r) : r_(r) {}
TPgResult::TPgResult(std::shared_ptr<pg_result> Guardado, int PrimeiraLinha, int Linhas, int PrimeiraColuna,
                     int Colunas)
    : r_(Guardado.get()), guardado_(std::move(Guardado)), l0_(PrimeiraLinha), nl_(Linhas),
      c0_(PrimeiraColuna), nc_(Colunas) {}
TPgResult::~TPgResult() {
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
QByteArray TPgResult::Assinatura() const {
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
        memcpy(p, PQfname(r_, c + c0_), tamanhos[c]);
        p += tamanhos[c];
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
QByteArray TPgResult::RawValue(int r, int c) const {
    return QByteArray(PQgetvalue(r_, r + l0_, c + c0_), PQgetlength(r_, r + l0_, c + c0_));
}

QByteArrayView TPgResult::Bytes(int r, int c) const {
    return QByteArrayView(PQgetvalue(r_, r + l0_, c + c0_), PQgetlength(r_, r + l0_, c + c0_));
}

namespace {

// A date as the server writes it, "2026-12-15"; an invalid date for any other form.
QDate DataServidor(QByteArrayView v) {
    auto digitos = [&](int de, int n) {
        int x = 0;
        for (int i = de; i < de + n; ++i) {
            if (v[i] < '0' || v[i] > '9') return -1;
            x = x * 10 + (v[i] - '0');
        }
        return x;
    };
    if (v.size() != 10 || v[4] != '-' || v[7] != '-') return QDate();
    const int a = digitos(0, 4), m = digitos(5, 2), d = digitos(8, 2);
    return a < 0 || m < 0 || d < 0 ? QDate() : QDate(a, m, d);
}

} // namespace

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
    return Converte(ColumnType(c), Bytes(r, c));
}

// The text is the server's, followed by a null as the library keeps every value.
QVariant TPgResult::Converte(unsigned Tipo, QByteArrayView Texto) {
    const char* v = Texto.data();
    switch (Tipo) {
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
        return QVariant(Texto.toDouble());
    case OID_DATE: {
        QDate d = DataServidor(Texto);
        if (!d.isValid()) d = QDate::fromString(QString::fromLatin1(v), Qt::ISODate);
        return QVariant(QDateTime(d, QTime(0, 0)));
    }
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
        return QVariant(QString::fromUtf8(v, Texto.size()));
    }
}

// ================= TCustomConnection =================

std::atomic<quint64> TCustomConnection::txCounter_{0};

// Statements to prepare and run while the program is idle, one in flight at a time.
constexpr int kExecucoesAquecimento = 6;
struct TCustomConnection::TAquecimento {
    struct TPasso {
        QString sql;
        TValores valores;
        QByteArray chave, nome;
    };
    std::deque<TPasso> fila; // still to send
    TPasso atual;
    bool emVoo = false;                // atual sent, its answers to come
    QSocketNotifier* aviso = nullptr;  // reads the answers as they come (with an event loop)
    std::unique_ptr<QObject> contexto; // owns the deferred sends of the next statements
    ~TAquecimento() { delete aviso; }
};

// What the connection keeps of its statements: the ones prepared on the server (by text and
// value types, the least recently used dropped past a limit), the texts seen once, the
// parameter types the server gave, the anticipated answers and the warm-up.
struct TCustomConnection::TCache {
    static constexpr int kPreparadas = 400;
    struct TPreparada {
        QByteArray nome;
        std::list<QByteArray>::iterator uso;
    };
    QHash<QByteArray, TPreparada> preparadas;
    std::list<QByteArray> usos; // the most recent first
    QSet<QByteArray> vistas;
    QSet<QString> planoUnico;          // texts planned once for every value (PlanoUnico)
    std::vector<QByteArray> descartar; // names to deallocate when no transaction is open
    quint64 proximo = 0;
    QHash<QByteArray, std::vector<unsigned>> tipos;
    // An answer kept: a result, or one line's rows and columns within the result of many.
    struct TResposta {
        std::shared_ptr<PGresult> r;
        int linha0 = 0, linhas = -1, coluna0 = 0, colunas = -1;
    };
    QHash<QByteArray, TResposta> respostas;
    QHash<unsigned, QString> nomesTipos;
    std::unique_ptr<TAquecimento> aquecimento; // statements readied while the program is idle

    // Anticipated reads sent and not read yet (see Antecipa): one statement answers the reads of
    // many lines. Its answers are read when one of them is wanted, or before anything else uses
    // the connection, so that the program works on the first lines while the server answers
    // the next ones.
    struct TLoteEmVoo {
        QString sql; // the statement as sent
        TValores valores;
        std::vector<QByteArray> chaves; // each line's read, by line number
        QByteArray chave, nome;         // prepared under nome; empty: the unnamed statement
        bool prepara = false;
        bool sozinha = false;    // one read sent as itself: its answer is the whole result
        bool planoUnico = false; // run on its one plan (PlanoUnico), the setting back after it
        std::chrono::steady_clock::time_point envio;
    };
    std::deque<TLoteEmVoo> emVoo; // in the order sent
    QSet<QByteArray> pendentes;   // the reads they answer
    std::chrono::steady_clock::time_point ultimaColheita;
    bool EmVoo() const { return !emVoo.empty(); }
    void Envia(TCustomConnection& c, std::vector<TLoteEmVoo>& lotes);
    void Colhe(TCustomConnection& c, const QByteArray* ate);
    void Abandona(TCustomConnection& c);
    void Reparte(std::shared_ptr<PGresult> r, const std::vector<QByteArray>& chaves);
    // The slowest statement so far, when its values were built here (arrays of reads answered
    // ahead, held writes): noted with the values as their text.
    static void NotaPorTexto(TCustomConnection& c, const QString& sql, const TValores& v, double ms) {
        if (ms < c.estatisticas_.MaisLentaMs) return;
        std::vector<TParam> texto;
        for (size_t i = 0; i < v.buffers.size(); ++i) {
            texto.emplace_back(QStringLiteral("P%1").arg(i + 1));
            texto.back().Secreto = i < v.secretos.size() && v.secretos[i];
            if (!v.nulos[i] && v.formats[i] == 0) texto.back().SetValue(QString::fromUtf8(v.buffers[i]));
        }
        std::vector<const TParam*> ponteiros;
        for (const TParam& p : texto)
            ponteiros.push_back(&p);
        c.NotaMaisLenta(sql, ponteiros, ms);
    }

    void Esquece() {
        preparadas.clear();
        usos.clear();
        vistas.clear();
        descartar.clear();
        tipos.clear();
    }
    void Descarta(const QByteArray& chave) {
        auto it = preparadas.find(chave);
        if (it == preparadas.end()) return;
        descartar.push_back(it->nome);
        usos.erase(it->uso);
        preparadas.erase(it);
    }
};

struct TCustomConnection::TEnvio {
    const QString* sql = nullptr; // with $n markers
    const TValores* valores = nullptr;
    const std::vector<const TParam*>* parametros = nullptr; // the values as given (for the statistics)
    QByteArray chave;                                       // text and value types
    QByteArray nome;                                        // prepared statement; empty: the unnamed one
    bool prepara = false;                                   // the statement is parsed under the name first
    bool descreve = false;                                  // the parameter types are asked for
    bool executa = true;
    bool planoUnico = false;     // run under the one plan for every value (PlanoUnico)
    std::vector<unsigned> tipos; // the parameter types, when described
};

namespace {
// Around a run of a statement of one plan: the server keeps and uses its generic plan. A
// setting made in the run's own transaction, undone with it should the run fail.
const char* const kPlanoUnico = "SET plan_cache_mode = force_generic_plan";
const char* const kPlanoPadrao = "SET plan_cache_mode TO DEFAULT";
} // namespace

namespace {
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
    cache_->Abandona(*this);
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
    beginAdiado_ = false;
    static std::atomic<quint64> sessoes{0};
    sessao_ = ++sessoes;
    cache_->Esquece();
    cache_->aquecimento.reset();
    ConfiguraSessao();
    if (AfterConnect) AfterConnect(this);
}

// Dates as the statements write them, and a backslash inside a quoted value always an ordinary
// character (whatever the server's default), so that a value can never end its literal early.
void TCustomConnection::ConfiguraSessao() {
    // no compiling of plans to machine code: the program's statements are short, and compiling a
    // large one (a read answered ahead for many lines) takes seconds
    PGresult* r =
        PQexec(conn_, "SET datestyle = 'ISO, DMY'; SET standard_conforming_strings = on; SET jit = off");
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

// What the server sent while no statement was waiting (the notice and the end of a session it
// closed) is read without waiting, so that the connection knows whether it still has a session.
void TCustomConnection::LeAvisosDoServidor() {
    const int socket = PQsocket(conn_);
    if (socket < 0) return;
    // the notice comes first, the end of the session after it
    for (int i = 0; i < 4 && PQstatus(conn_) == CONNECTION_OK; ++i) {
        pollfd p{socket, POLLIN, 0};
        if (poll(&p, 1, 0) <= 0 || !PQconsumeInput(conn_)) break;
    }
}

// Before a statement: a connection the server dropped is made again, once, when no transaction
// was open on it; an open transaction died with it and is reported lost until its owner rolls back.
void TCustomConnection::Prepara() {
    if (!conn_) throw EDatabaseError(QStringLiteral("Não conectado ao banco de dados"));
    if (cache_->aquecimento && cache_->aquecimento->emVoo) ColheAquecimento(true);
    if (cache_->EmVoo()) cache_->Colhe(*this, nullptr);
    // outside a transaction, a session the server ended while the connection sat idle (a restart
    // of the server) is found out before the statement, which then runs on a new one
    if (!inTx_ && PQstatus(conn_) == CONNECTION_OK) LeAvisosDoServidor();
    if (PQstatus(conn_) == CONNECTION_OK) return;
    if (inTx_) throw ConexaoPerdida(QString());
    cache_->aquecimento.reset();
    PQreset(conn_);
    cache_->Esquece(); // the new session has no prepared statements
    if (PQstatus(conn_) != CONNECTION_OK)
        throw ConexaoPerdida(QString::fromUtf8(PQerrorMessage(conn_)).trimmed());
    ConfiguraSessao();
}

void TCustomConnection::Disconnect() {
    if (!conn_) return;
    if (BeforeDisconnect) BeforeDisconnect(this);
    cache_->aquecimento.reset();
    cache_->Abandona(*this);
    PQfinish(conn_);
    conn_ = nullptr;
    inTx_ = false;
    beginAdiado_ = false;
    pending_.clear();
    pontos_.clear();
    cache_->Esquece();
    cache_->respostas.clear();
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
    QByteArray texto(sql);
    if (beginAdiado_) {
        // the transaction's BEGIN in the same message: one round trip
        RastreiaBegin();
        beginAdiado_ = false;
        ++estatisticas_.Instrucoes;
        texto.prepend("BEGIN; ");
    }
    RastreiaEnvio(*this, QString::fromLatin1(sql));
    ++estatisticas_.Instrucoes;
    ++estatisticas_.IdasEVoltas;
    PGresult* r = PQexec(conn_, texto.constData());
    ExecStatusType st = PQresultStatus(r);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK) RaiseError(r, QString::fromLatin1(sql));
    PQclear(r);
}

// The transaction's BEGIN shown to the monitor once, before the first statement that goes with it.
void TCustomConnection::RastreiaBegin() {
    if (!beginAdiado_ || beginRastreado_) return;
    beginRastreado_ = true;
    RastreiaEnvio(*this, QStringLiteral("BEGIN"));
}

void TCustomConnection::EnviaBeginAdiado() {
    if (!beginAdiado_) return;
    RastreiaBegin();
    beginAdiado_ = false;
    ++estatisticas_.Instrucoes;
    ++estatisticas_.IdasEVoltas;
    PGresult* r = PQexec(conn_, "BEGIN");
    if (PQresultStatus(r) != PGRES_COMMAND_OK) RaiseError(r, QStringLiteral("BEGIN"));
    PQclear(r);
}

void TCustomConnection::StartTransaction() {
    if (inTx_) throw EDatabaseError(QStringLiteral("Já existe uma transação ativa"));
    // a session the server ended while idle is found out now: the transaction opens on a new one
    Prepara();
    inTx_ = true;
    beginAdiado_ = true;
    beginRastreado_ = false;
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
    if (cache_->EmVoo()) cache_->Colhe(*this, nullptr);
    if (beginAdiado_) {
        // nothing of the transaction reached the server: nothing to commit there
        beginAdiado_ = false;
        inTx_ = false;
        pontos_.clear();
        std::vector<TDataSet*> done;
        done.swap(pending_);
        for (TDataSet* ds : done)
            ds->CommitUpdates(txNumber_);
        return;
    }
    RastreiaEnvio(*this, QStringLiteral("COMMIT"));
    ++estatisticas_.Instrucoes;
    ++estatisticas_.IdasEVoltas;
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
    EsqueceAntecipadas();
    pending_.clear();
    pontos_.clear();
    inTx_ = false;
    if (beginAdiado_) {
        beginAdiado_ = false; // nothing reached the server
        return;
    }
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
    EsqueceAntecipadas();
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
        if (p->Secreto) {
            t.secretos.resize(n);
            t.secretos[i] = 1;
        }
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
        t.nulos[i] = null;
        t.types[i] = oid;
        t.formats[i] = format;
    }
    return t;
}

// ---- statements through the pipeline ----

namespace {
// A long statement's text as the server takes it, and a short key of its own. The same long
// texts come again and again (the reads of every line of a document): each is converted once
// per thread, and the keys of its prepared statement and answers name it by a number instead of
// carrying its kilobytes.
struct TTextoLongo {
    QByteArray utf8, chave;
};
constexpr qsizetype kTextoLongo = 256;
const TTextoLongo& TextoLongo(const QString& sql) {
    static std::atomic<quint64> proximo{0};
    thread_local TRecentesPorTexto<TTextoLongo> recentes;
    if (const TTextoLongo* r = recentes.Procura(sql)) return *r;
    thread_local QHash<QString, TTextoLongo> convertidos;
    auto it = convertidos.constFind(sql);
    if (it == convertidos.constEnd()) {
        if (convertidos.size() >= 256) convertidos.clear();
        // no text begins with this byte: a number never meets a short text's key
        const QByteArray chave = '\x01' + QByteArray::number(++proximo);
        it = convertidos.insert(sql, {sql.toUtf8(), chave});
    }
    return recentes.Guarda(sql, *it);
}
QByteArray TextoUtf8(const QString& sql) {
    return sql.size() < kTextoLongo ? sql.toUtf8() : TextoLongo(sql).utf8;
}

// A prepared statement's key: its text and the types of its values.
QByteArray ChavePreparo(const QString& sql, const std::vector<unsigned int>& tipos, qsizetype Reserva = 0) {
    QByteArray k = sql.size() < kTextoLongo ? sql.toUtf8() : TextoLongo(sql).chave;
    k.reserve(k.size() + qsizetype(tipos.size()) * 11 + 1 + Reserva);
    k += '\0';
    for (unsigned t : tipos) {
        char numero[12];
        char* fim = numero + sizeof numero;
        char* p = fim;
        *--p = ',';
        do {
            *--p = char('0' + t % 10);
            t /= 10;
        } while (t);
        k.append(p, fim - p);
    }
    return k;
}
} // namespace

void TCustomConnection::Pipeline(std::vector<TEnvio>& envios, bool isoladas,
                                 const std::function<void(size_t, pg_result*)>& recebe) {
    using Relogio = std::chrono::steady_clock;
    enum class TTipo { Begin, Descarte, Prepara, Descreve, Ajuste, Executa, Sync };
    struct TEsperado {
        TTipo tipo;
        size_t envio;
    };
    std::vector<TEsperado> esperados;
    const auto inicio = Relogio::now();
    if (PQenterPipelineMode(conn_) != 1) RaiseError(nullptr, QString());
    bool falhou = false;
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
        envia(PQsendQueryParams(conn_, "BEGIN", 0, nullptr, nullptr, nullptr, nullptr, 0), {TTipo::Begin, 0});
    }
    TResultadoPg begin;
    for (size_t k = 0; k < envios.size() && !falhou; ++k) {
        TEnvio& e = envios[k];
        const TValores& v = *e.valores;
        const int n = int(v.buffers.size());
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
        const bool plano = e.executa && e.planoUnico && !e.nome.isEmpty();
        if (plano && !envia(PQsendQueryParams(conn_, kPlanoUnico, 0, nullptr, nullptr, nullptr, nullptr, 0),
                            {TTipo::Ajuste, k}))
            break;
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
        if (!r) {
            falhou = true;
            break;
        }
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
            tempos[e.envio] = std::chrono::duration<double, std::milli>(agora - ultimo).count();
            break;
        default:
            PQclear(r);
            break;
        }
        ultimo = agora;
    }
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
        if (executa[k] && PQresultStatus(executa[k].get()) != PGRES_PIPELINE_ABORTED) {
            if (e.parametros) {
                NotaMaisLenta(*e.sql, *e.parametros, tempos[k]);
            } else {
                TCache::NotaPorTexto(*this, *e.sql, *e.valores, tempos[k]);
            }
        }
    }
    for (size_t k = 0; k < envios.size(); ++k)
        if (envios[k].executa && !executa[k]) RaiseError(nullptr, *envios[k].sql);
    for (size_t k = 0; k < envios.size(); ++k)
        if (envios[k].executa) recebe(k, executa[k].release());
}

// Chooses how a statement goes: prepared when it came before, prepared now when this is its
// second time, unnamed otherwise.
void TCustomConnection::EscolhePreparo(TEnvio& e) {
    e.chave = ChavePreparo(*e.sql, e.valores->types);
    if (!Preparavel(*e.sql)) return;
    TCache& c = *cache_;
    // a statement of one plan is prepared at its first use: its plan is kept from then on
    e.planoUnico = c.planoUnico.contains(*e.sql);
    if (e.planoUnico) c.vistas.insert(e.chave);
    auto it = c.preparadas.find(e.chave);
    if (it != c.preparadas.end()) {
        e.nome = it->nome;
        c.usos.splice(c.usos.begin(), c.usos, it->uso);
        return;
    }
    if (!c.vistas.contains(e.chave)) {
        if (c.vistas.size() > 4 * TCache::kPreparadas) c.vistas.clear();
        c.vistas.insert(e.chave);
        return;
    }
    e.nome = "nv_" + QByteArray::number(++c.proximo);
    e.prepara = true;
    c.usos.push_front(e.chave);
    c.preparadas.insert(e.chave, {e.nome, c.usos.begin()});
    if (int(c.preparadas.size()) > TCache::kPreparadas) c.Descarta(c.usos.back());
}

void TCustomConnection::Aquece(const std::vector<TInstrucao>& Instrucoes) {
    if (!Connected() || inTx_) return;
    if (!cache_->aquecimento) cache_->aquecimento = std::make_unique<TAquecimento>();
    for (const TInstrucao& i : Instrucoes) {
        TAquecimento::TPasso p;
        p.sql = i.Sql;
        p.valores = Converte(i.Valores);
        p.chave = ChavePreparo(p.sql, p.valores.types);
        if (SoLeitura(p.sql) && !cache_->preparadas.contains(p.chave))
            cache_->aquecimento->fila.push_back(std::move(p));
    }
    EnviaAquecimento();
}

bool TCustomConnection::Aquecendo() const {
    return cache_->aquecimento && (cache_->aquecimento->emVoo || !cache_->aquecimento->fila.empty());
}

void TCustomConnection::TerminaAquecimento() {
    while (Aquecendo()) {
        if (!cache_->aquecimento->emVoo) EnviaAquecimento();
        if (!cache_->aquecimento || !cache_->aquecimento->emVoo) break;
        ColheAquecimento(true);
    }
}

// Sends the next statement of the warm-up: prepared under a name kept in the cache, then run.
void TCustomConnection::EnviaAquecimento() {
    // not while anticipated reads are in flight: their answers come first
    if (!cache_->aquecimento || cache_->aquecimento->emVoo || cache_->EmVoo()) return;
    TAquecimento& a = *cache_->aquecimento;
    if (!Connected() || inTx_) {
        a.fila.clear(); // the session is at work: what is left is no longer worth it
        return;
    }
    while (!a.fila.empty() && cache_->preparadas.contains(a.fila.front().chave))
        a.fila.pop_front();
    if (a.fila.empty()) return;
    a.atual = std::move(a.fila.front());
    a.fila.pop_front();
    TAquecimento::TPasso& p = a.atual;
    TCache& c = *cache_;
    p.nome = "nv_" + QByteArray::number(++c.proximo);
    const QByteArray texto = p.sql.toUtf8();
    const TValores& v = p.valores;
    const int n = int(v.buffers.size());
    std::vector<const char*> valores(n);
    for (int i = 0; i < n; ++i)
        valores[i] = v.nulos[i] ? nullptr : v.buffers[i].constData();
    const Oid* tipos = n ? reinterpret_cast<const Oid*>(v.types.data()) : nullptr;
    RastreiaEnvio(*this, p.sql, &p.valores);
    ++estatisticas_.Instrucoes;
    ++estatisticas_.IdasEVoltas;
    // run as often as the server plans it anew (five times) and once more: from then on it
    // may keep one plan for every value and no longer plan at each use
    bool enviou = PQenterPipelineMode(conn_) == 1 &&
                  PQsendPrepare(conn_, p.nome.constData(), texto.constData(), n, tipos);
    // a statement of one plan gets it now, in one run
    const bool plano = c.planoUnico.contains(p.sql);
    if (plano && enviou)
        enviou = PQsendQueryParams(conn_, kPlanoUnico, 0, nullptr, nullptr, nullptr, nullptr, 0);
    for (int vez = 0; vez < (plano ? 1 : kExecucoesAquecimento) && enviou; ++vez)
        enviou = PQsendQueryPrepared(conn_, p.nome.constData(), n, n ? valores.data() : nullptr,
                                     n ? v.lengths.data() : nullptr, n ? v.formats.data() : nullptr, 0);
    if (plano && enviou)
        enviou = PQsendQueryParams(conn_, kPlanoPadrao, 0, nullptr, nullptr, nullptr, nullptr, 0);
    enviou = enviou && PQpipelineSync(conn_);
    if (!enviou) {
        // nothing or part went: the connection tells at the next statement
        a.fila.clear();
        if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF) PQexitPipelineMode(conn_);
        return;
    }
    c.usos.push_front(p.chave);
    c.preparadas.insert(p.chave, {p.nome, c.usos.begin()});
    if (int(c.preparadas.size()) > TCache::kPreparadas) c.Descarta(c.usos.back());
    a.emVoo = true;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        a.aviso = new QSocketNotifier(qintptr(PQsocket(conn_)), QSocketNotifier::Read);
        QObject::connect(a.aviso, &QSocketNotifier::activated, a.aviso, [this] { ColheAquecimento(false); });
    }
}

// Reads the answers of the statement in flight; without Espera only what has arrived, and once
// they are all in, the next statement goes.
void TCustomConnection::ColheAquecimento(bool Espera) {
    TAquecimento& a = *cache_->aquecimento;
    if (!a.emVoo) return;
    bool preparou = false, falhou = false, fim = false;
    int respostas = 0;
    while (!fim) {
        if (!Espera) {
            if (!PQconsumeInput(conn_)) {
                falhou = true;
                break;
            }
            if (PQisBusy(conn_)) return;
        }
        PGresult* r = PQgetResult(conn_);
        if (!r) {
            if (PQstatus(conn_) != CONNECTION_OK) {
                falhou = true;
                break;
            }
            continue; // the end of one statement's answers
        }
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_PIPELINE_SYNC)
            fim = true;
        else if (respostas++ == 0)
            preparou = st == PGRES_COMMAND_OK;
        PQclear(r);
    }
    if (PQstatus(conn_) == CONNECTION_OK && PQpipelineStatus(conn_) != PQ_PIPELINE_OFF)
        PQexitPipelineMode(conn_);
    a.emVoo = false;
    if (a.aviso) {
        a.aviso->setEnabled(false);
        a.aviso->deleteLater();
        a.aviso = nullptr;
    }
    if (falhou || !preparou) {
        // not prepared after all: the statement prepares itself when it comes
        auto it = cache_->preparadas.find(a.atual.chave);
        if (it != cache_->preparadas.end() && it->nome == a.atual.nome) {
            cache_->usos.erase(it->uso);
            cache_->preparadas.erase(it);
        }
    }
    if (falhou) {
        a.fila.clear();
        return;
    }
    if (a.fila.empty()) return;
    if (!Espera) {
        EnviaAquecimento();
    } else if (QCoreApplication* app = QCoreApplication::instance();
               app && QThread::currentThread() == app->thread()) {
        // a statement of the program waited for this one: the rest goes when it is idle again
        if (!a.contexto) a.contexto = std::make_unique<QObject>();
        QTimer::singleShot(0, a.contexto.get(), [this] { EnviaAquecimento(); });
    }
}

void TCustomConnection::NotaMaisLenta(const QString& sql, const std::vector<const TParam*>& params,
                                      double ms) {
    if (ms < estatisticas_.MaisLentaMs) return;
    estatisticas_.MaisLentaMs = ms;
    estatisticas_.MaisLenta = sql;
    estatisticas_.ValoresMaisLenta.clear();
    for (const TParam* p : params) {
        estatisticas_.ValoresMaisLenta.push_back(*p);
        if (p->Secreto) estatisticas_.ValoresMaisLenta.back().Value = QString::fromLatin1(kValorMascarado);
    }
}

void TCustomConnection::PlanoUnico(const QString& positionalSql) {
    cache_->planoUnico.insert(positionalSql);
}

int TCustomConnection::InstrucoesPreparadas() const {
    return int(cache_->preparadas.size());
}

std::unique_ptr<TPgResult> TCustomConnection::Execute(const QString& sql,
                                                      const std::vector<const TParam*>& params) {
    EnviaEscritas();
    const TValores t = Converte(params);
    if (antecipando_) {
        if (auto r = Respondida(sql, t)) return r;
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
        if (mudou && !inTx_ && tentativa == 0) {
            PQclear(r);
            continue;
        }
        RaiseError(r, sql);
    }
}

std::vector<std::unique_ptr<TPgResult>>
TCustomConnection::ExecuteJuntas(const std::vector<TInstrucao>& instrucoes) {
    EnviaEscritas();
    std::vector<TValores> valores;
    valores.reserve(instrucoes.size());
    for (const TInstrucao& i : instrucoes)
        valores.push_back(Converte(i.Valores));
    std::vector<std::unique_ptr<TPgResult>> out(instrucoes.size());
    std::vector<TEnvio> envios;
    std::vector<size_t> origem;
    for (size_t k = 0; k < instrucoes.size(); ++k) {
        if (antecipando_) {
            if (auto r = Respondida(instrucoes[k].Sql, valores[k])) {
                out[k] = std::move(r);
                continue;
            }
            if (!SoLeitura(instrucoes[k].Sql)) EsqueceAntecipadas();
        }
        TEnvio e;
        e.sql = &instrucoes[k].Sql;
        e.valores = &valores[k];
        e.parametros = &instrucoes[k].Valores;
        envios.push_back(e);
        origem.push_back(k);
    }
    if (envios.empty()) return out;
    Prepara();
    for (TEnvio& e : envios) {
        RastreiaBegin();
        RastreiaEnvio(*this, *e.sql, e.valores);
        EscolhePreparo(e);
    }
    std::vector<PGresult*> brutos(envios.size(), nullptr);
    Pipeline(envios, true, [&](size_t k, PGresult* r) { brutos[k] = r; });
    std::vector<TResultadoPg> donos;
    for (PGresult* r : brutos)
        donos.emplace_back(r);
    for (size_t k = 0; k < envios.size(); ++k) {
        const ExecStatusType st = PQresultStatus(donos[k].get());
        if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY) {
            if (!envios[k].nome.isEmpty() &&
                qstrcmp(PQresultErrorField(donos[k].get(), PG_DIAG_SQLSTATE), "0A000") == 0)
                cache_->Descarta(envios[k].chave);
            RaiseError(donos[k].release(), *envios[k].sql);
        }
    }
    for (size_t k = 0; k < envios.size(); ++k)
        out[origem[k]] = std::make_unique<TPgResult>(donos[k].release());
    return out;
}

std::vector<unsigned> TCustomConnection::TiposParametros(const QString& sql,
                                                         const std::vector<const TParam*>& params) {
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
    if (envios[0].tipos.size() != t.types.size())
        throw EDatabaseError(QStringLiteral("Não foi possível ler os tipos dos parâmetros da instrução."));
    cache_->tipos.insert(chave, envios[0].tipos);
    return envios[0].tipos;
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
    EsqueceAntecipadas();
    fila_.push_back({sql, Converte(params), Confere, Contexto});
    RastreiaBegin();
    RastreiaEnvio(*this, sql, &fila_.back().valores);
    // a long run of writes goes in parts, so that neither side waits on a full buffer
    if (fila_.size() >= 256) EnviaEscritas();
}

void TCustomConnection::EnviaEscritas() {
    if (fila_.empty()) return;
    std::vector<TEscrita> fila;
    fila.swap(fila_);
    Prepara();
    std::vector<TEnvio> envios(fila.size());
    for (size_t k = 0; k < fila.size(); ++k) {
        envios[k].sql = &fila[k].sql;
        envios[k].valores = &fila[k].valores;
        EscolhePreparo(envios[k]);
    }
    // one transaction: after the first failure the server refuses the rest, which report nothing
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
    Pipeline(envios, false, [&](size_t k, PGresult* r) {
        const TEscrita& e = fila[k];
        const ExecStatusType st = PQresultStatus(r);
        if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) {
            const int linhas = QByteArray(PQcmdTuples(r)).toInt();
            PQclear(r);
            if (!erro && e.confere) guarda(e.contexto, [&] { e.confere(linhas); });
        } else if (st == PGRES_PIPELINE_ABORTED) {
            PQclear(r);
        } else {
            if (!envios[k].nome.isEmpty() && qstrcmp(PQresultErrorField(r, PG_DIAG_SQLSTATE), "0A000") == 0)
                cache_->Descarta(envios[k].chave);
            guarda(e.contexto, [&] { RaiseError(r, e.sql); });
        }
    });
    if (erro) std::rethrow_exception(erro);
}

// ---- anticipated answers ----

namespace {
// The key of an answer: the text, the types and the values as sent.
QByteArray ChaveResposta(const QString& sql, const std::vector<unsigned int>& tipos,
                         const std::vector<QByteArray>& buffers, const std::vector<char>& nulos) {
    qsizetype valores = 0;
    for (const QByteArray& b : buffers)
        valores += b.size() + 2;
    QByteArray k = ChavePreparo(sql, tipos, valores);
    for (size_t i = 0; i < buffers.size(); ++i) {
        k += '\x1e';
        if (nulos[i])
            k += '\x1f';
        else
            k += buffers[i];
    }
    return k;
}
} // namespace

std::unique_ptr<TPgResult> TCustomConnection::Respondida(const QString& sql, const TValores& t) {
    const QByteArray chave = ChaveResposta(sql, t.types, t.buffers, t.nulos);
    auto it = cache_->respostas.constFind(chave);
    if (it == cache_->respostas.constEnd() && cache_->pendentes.contains(chave)) {
        cache_->Colhe(*this, &chave);
        it = cache_->respostas.constFind(chave);
    }
    if (it == cache_->respostas.constEnd()) return nullptr;
    ++estatisticas_.Antecipadas;
    // kept answers are never changed: shared, not copied
    return std::make_unique<TPgResult>(it->r, it->linha0, it->linhas, it->coluna0, it->colunas);
}

void TCustomConnection::Guarda(const QString& sql, const TValores& t, const pg_result* r) {
    // a read that takes a new value from a sequence answers differently each time, and one that
    // locks its rows must reach the server each time it is made
    static const QRegularExpression trava(QStringLiteral("\\bFOR\\s+(UPDATE|SHARE|NO\\s+KEY|KEY)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!SoLeitura(sql) || sql.contains(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) ||
        trava.match(sql).hasMatch())
        return;
    if (std::find(t.formats.begin(), t.formats.end(), 1) != t.formats.end()) return; // binary values
    cache_->respostas.insert(ChaveResposta(sql, t.types, t.buffers, t.nulos),
                             {std::shared_ptr<PGresult>(PQcopyResult(r, PG_COPYRES_ATTRS | PG_COPYRES_TUPLES),
                                                        LiberaResultado())});
}

void TCustomConnection::EsqueceAntecipadas() {
    if (cache_->EmVoo()) cache_->Colhe(*this, nullptr);
    cache_->respostas.clear();
}

void TCustomConnection::Antecipa(const std::vector<TInstrucao>& leituras) {
    if (!antecipando_ || leituras.empty()) return;
    EnviaEscritas();
    if (beginAdiado_) {
        Prepara();
        EnviaBeginAdiado(); // the reads go ahead inside the transaction
    }
    // the reads by text, each with the values not answered yet (the same values once)
    struct TGrupo {
        const QString* sql;
        std::vector<TValores> linhas;
        std::vector<QByteArray> chaves;
        std::vector<unsigned> tipos;
    };
    std::vector<TGrupo> grupos;
    QHash<QString, size_t> porTexto;
    QSet<QByteArray> vistas;
    for (const TInstrucao& l : leituras) {
        if (!SoLeitura(l.Sql)) continue;
        TValores t = Converte(l.Valores);
        if (std::find(t.formats.begin(), t.formats.end(), 1) != t.formats.end()) continue; // binary values
        QByteArray chave = ChaveResposta(l.Sql, t.types, t.buffers, t.nulos);
        if (cache_->respostas.contains(chave) || cache_->pendentes.contains(chave) || vistas.contains(chave))
            continue;
        vistas.insert(chave);
        auto g = porTexto.constFind(l.Sql);
        size_t gi;
        if (g == porTexto.constEnd()) {
            gi = grupos.size();
            porTexto.insert(l.Sql, gi);
            grupos.push_back({&l.Sql, {}, {}, {}});
        } else {
            gi = *g;
        }
        grupos[gi].linhas.push_back(std::move(t));
        grupos[gi].chaves.push_back(std::move(chave));
    }
    if (grupos.empty()) return;
    // reads already in flight stay so while these go after them
    if (!cache_->EmVoo())
        Prepara();
    else if (PQstatus(conn_) != CONNECTION_OK)
        return;
    // the parameter types of each text, those not known yet asked for together
    {
        std::vector<TEnvio> descricoes;
        std::vector<size_t> deGrupo;
        for (size_t g = 0; g < grupos.size(); ++g) {
            if (grupos[g].linhas.size() == 1) continue; // goes as itself
            const TValores& t = grupos[g].linhas.front();
            auto it = cache_->tipos.constFind(ChavePreparo(*grupos[g].sql, t.types));
            if (it != cache_->tipos.constEnd()) {
                grupos[g].tipos = *it;
                continue;
            }
            TEnvio e;
            e.sql = grupos[g].sql;
            e.valores = &t;
            e.prepara = true;
            e.descreve = true;
            e.executa = false;
            descricoes.push_back(e);
            deGrupo.push_back(g);
        }
        if (!descricoes.empty()) {
            Prepara(); // the answers in flight first
            Pipeline(descricoes, true, [](size_t, PGresult*) {});
            for (size_t k = 0; k < descricoes.size(); ++k) {
                TGrupo& g = grupos[deGrupo[k]];
                if (descricoes[k].tipos.size() != g.linhas.front().types.size()) return; // asked one by one
                g.tipos = descricoes[k].tipos;
                cache_->tipos.insert(ChavePreparo(*g.sql, g.linhas.front().types), g.tipos);
            }
        }
    }
    // one statement per text: the lines' values as arrays, the text run once per line; a text
    // with one set of values goes as itself
    std::vector<QString> textos(grupos.size());
    std::vector<TValores> valores(grupos.size());
    for (size_t gi = 0; gi < grupos.size(); ++gi) {
        TGrupo& g = grupos[gi];
        if (g.linhas.size() == 1) {
            textos[gi] = *g.sql;
            valores[gi] = std::move(g.linhas.front());
            continue;
        }
        const int n = int(g.tipos.size());
        QStringList colunas, nomes;
        TValores& v = valores[gi];
        for (int p = 0; p < n; ++p) {
            QString tipo = NomeTipo(g.tipos[p]);
            if (tipo.isEmpty()) {
                auto nt = cache_->nomesTipos.constFind(g.tipos[p]);
                if (nt == cache_->nomesTipos.constEnd()) {
                    TParam oid(QStringLiteral("OID"));
                    oid.SetValue(qlonglong(g.tipos[p]));
                    const QString sqlTipo = QStringLiteral("SELECT FORMAT_TYPE($1::OID, NULL)");
                    tipo = Execute(sqlTipo, {&oid})->Value(0, 0).toString();
                    cache_->nomesTipos.insert(g.tipos[p], tipo);
                } else {
                    tipo = *nt;
                }
            }
            colunas << QStringLiteral("CAST($%1 AS %2[])").arg(p + 1).arg(tipo);
            nomes << QStringLiteral("P%1").arg(p + 1);
            std::vector<const QByteArray*> col;
            bool secreto = false;
            for (const TValores& l : g.linhas) {
                col.push_back(l.nulos[p] ? nullptr : &l.buffers[p]);
                secreto = secreto || (size_t(p) < l.secretos.size() && l.secretos[p]);
            }
            if (secreto) {
                v.secretos.resize(size_t(n), 0);
                v.secretos[size_t(p)] = 1;
            }
            v.buffers.push_back(LiteralArray(col));
        }
        QByteArray numeros = "{";
        for (size_t k = 0; k < g.linhas.size(); ++k)
            numeros += (k ? "," : "") + QByteArray::number(qulonglong(k));
        numeros += '}';
        v.buffers.push_back(numeros);
        colunas << QStringLiteral("CAST($%1 AS INT4[])").arg(n + 1);
        nomes << QStringLiteral("NV_LINHA");
        for (const QByteArray& b : v.buffers) {
            v.lengths.push_back(int(b.size()));
            v.formats.push_back(0);
            v.types.push_back(0);
            v.nulos.push_back(0);
        }
        QString interna = g.sql->trimmed();
        while (interna.endsWith(QLatin1Char(';')))
            interna.chop(1);
        interna = RenomeiaMarcadores(interna, [](int k) { return QStringLiteral("NV_L.P%1").arg(k); });
        textos[gi] = QStringLiteral("SELECT NV_L.NV_LINHA, NV_Q.*\n  FROM UNNEST(") +
                     colunas.join(QStringLiteral(", ")) + QStringLiteral(") AS NV_L (") +
                     nomes.join(QStringLiteral(", ")) +
                     QStringLiteral(")\n  LEFT JOIN LATERAL (SELECT NV_R.*, ROW_NUMBER() OVER () AS NV_ORDEM "
                                    "FROM (\n") +
                     interna +
                     QStringLiteral("\n) NV_R) NV_Q ON TRUE\n ORDER BY NV_L.NV_LINHA, NV_Q.NV_ORDEM");
    }
    std::vector<TCache::TLoteEmVoo> lotes(grupos.size());
    for (size_t gi = 0; gi < grupos.size(); ++gi) {
        TEnvio e;
        e.sql = &textos[gi];
        e.valores = &valores[gi];
        RastreiaEnvio(*this, textos[gi], &valores[gi]);
        EscolhePreparo(e);
        TCache::TLoteEmVoo& l = lotes[gi];
        l.sql = std::move(textos[gi]);
        l.valores = std::move(valores[gi]);
        l.chaves = std::move(grupos[gi].chaves);
        l.chave = e.chave;
        l.nome = e.nome;
        l.prepara = e.prepara;
        l.planoUnico = e.planoUnico && !e.nome.isEmpty();
        l.sozinha = l.chaves.size() == 1 && grupos[gi].linhas.size() == 1;
    }
    cache_->Envia(*this, lotes);
}

// Sends the statements of anticipated reads without waiting for their answers, each with a
// sync of its own so that one failing leaves the others answered. Nothing sent: each read goes
// alone when it comes.
void TCustomConnection::TCache::Envia(TCustomConnection& c, std::vector<TLoteEmVoo>& lotes) {
    pg_conn* conn = c.conn_;
    if (lotes.empty()) return;
    if (EmVoo())
        PQconsumeInput(conn); // what came so far: neither side waits on a full buffer
    else if (PQenterPipelineMode(conn) != 1)
        return;
    for (TLoteEmVoo& l : lotes) {
        const TValores& v = l.valores;
        const int n = int(v.buffers.size());
        std::vector<const char*> valores(n);
        for (int i = 0; i < n; ++i)
            valores[i] = v.nulos[i] ? nullptr : v.buffers[i].constData();
        const Oid* tipos = n ? reinterpret_cast<const Oid*>(v.types.data()) : nullptr;
        const QByteArray texto = TextoUtf8(l.sql);
        // the setting of one plan goes before the statement and back after it, all before the
        // sync: one implicit transaction, so a failure undoes the setting too
        bool ok =
            !l.planoUnico || PQsendQueryParams(conn, kPlanoUnico, 0, nullptr, nullptr, nullptr, nullptr, 0);
        ok = ok && (!l.prepara || PQsendPrepare(conn, l.nome.constData(), texto.constData(), n, tipos));
        ok = ok && (l.nome.isEmpty() ? PQsendQueryParams(conn, texto.constData(), n, tipos, valores.data(),
                                                         v.lengths.data(), v.formats.data(), 0)
                                     : PQsendQueryPrepared(conn, l.nome.constData(), n, valores.data(),
                                                           v.lengths.data(), v.formats.data(), 0));
        ok = ok && (!l.planoUnico ||
                    PQsendQueryParams(conn, kPlanoPadrao, 0, nullptr, nullptr, nullptr, nullptr, 0));
        ok = ok && PQpipelineSync(conn);
        if (!ok) {
            Abandona(c);
            return;
        }
        l.envio = std::chrono::steady_clock::now();
        ++c.estatisticas_.Instrucoes;
        for (const QByteArray& k : l.chaves)
            pendentes.insert(k);
        emVoo.push_back(std::move(l));
    }
    ++c.estatisticas_.IdasEVoltas;
}

// Reads the answers in flight in the order sent, until the read `ate` is answered (all of them
// without it). A statement that failed answers none of its reads: each goes alone later.
void TCustomConnection::TCache::Colhe(TCustomConnection& c, const QByteArray* ate) {
    using Relogio = std::chrono::steady_clock;
    pg_conn* conn = c.conn_;
    while (!emVoo.empty() && (!ate || pendentes.contains(*ate))) {
        TLoteEmVoo l = std::move(emVoo.front());
        emVoo.pop_front();
        for (const QByteArray& k : l.chaves)
            pendentes.remove(k);
        // one answer (and the null after it) for each message sent, then the sync
        auto proxima = [&]() {
            PGresult* r = PQgetResult(conn);
            if (r && PQresultStatus(r) != PGRES_PIPELINE_SYNC)
                while (PGresult* resto = PQgetResult(conn))
                    PQclear(resto);
            return TResultadoPg(r);
        };
        TResultadoPg ajuste = l.planoUnico ? proxima() : TResultadoPg();
        TResultadoPg preparo = l.prepara && (!l.planoUnico || ajuste) ? proxima() : TResultadoPg();
        TResultadoPg resposta =
            (!l.planoUnico || ajuste) && (!l.prepara || preparo) ? proxima() : TResultadoPg();
        TResultadoPg volta = l.planoUnico && resposta ? proxima() : TResultadoPg();
        TResultadoPg sync = resposta && (!l.planoUnico || volta) ? proxima() : TResultadoPg();
        if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC) {
            Abandona(c); // the connection failed: the next statement reports it
            return;
        }
        const auto agora = Relogio::now();
        if (l.prepara && PQresultStatus(preparo.get()) != PGRES_COMMAND_OK) {
            auto it = preparadas.find(l.chave);
            if (it != preparadas.end() && it->nome == l.nome) {
                usos.erase(it->uso);
                preparadas.erase(it);
            }
            continue;
        }
        if (PQresultStatus(resposta.get()) != PGRES_TUPLES_OK) {
            // a prepared statement whose tables changed shape: prepared anew next time
            if (!l.nome.isEmpty() &&
                qstrcmp(PQresultErrorField(resposta.get(), PG_DIAG_SQLSTATE), "0A000") == 0)
                Descarta(l.chave);
            continue;
        }
        // the time from its sending, or from the answer before it, to its answer being read
        const double ms =
            std::chrono::duration<double, std::milli>(agora - std::max(l.envio, ultimaColheita)).count();
        ultimaColheita = agora;
        NotaPorTexto(c, l.sql, l.valores, ms);
        std::shared_ptr<PGresult> r(resposta.release(), LiberaResultado());
        if (l.sozinha)
            respostas.insert(l.chaves.front(), {std::move(r)});
        else
            Reparte(std::move(r), l.chaves);
    }
    if (emVoo.empty() && PQpipelineStatus(conn) != PQ_PIPELINE_OFF) PQexitPipelineMode(conn);
}

// Drops the reads in flight after the connection failed: they go alone when they come, and the
// connection reports its state at the next statement.
void TCustomConnection::TCache::Abandona(TCustomConnection& c) {
    emVoo.clear();
    pendentes.clear();
    if (c.conn_ && PQstatus(c.conn_) == CONNECTION_OK && PQpipelineStatus(c.conn_) != PQ_PIPELINE_OFF)
        PQexitPipelineMode(c.conn_);
}

// The answer of a statement that read for many lines, split into the answer of each line's read
// (the line number first, the row's order last): each line's answer is its rows of the one
// result, which the answers share.
void TCustomConnection::TCache::Reparte(std::shared_ptr<PGresult> r, const std::vector<QByteArray>& chaves) {
    const int colunas = PQnfields(r.get()) - 2, linhas = PQntuples(r.get());
    std::vector<TResposta> porLinha(chaves.size(), TResposta{r, 0, 0, 1, colunas});
    // the rows come by line and, within a line, in their order
    for (int row = 0; row < linhas; ++row) {
        if (PQgetisnull(r.get(), row, colunas + 1)) continue; // a line without rows
        const int k = atoi(PQgetvalue(r.get(), row, 0));
        if (k < 0 || k >= int(porLinha.size())) continue;
        TResposta& x = porLinha[k];
        if (x.linhas == 0) x.linha0 = row;
        ++x.linhas;
    }
    for (size_t k = 0; k < porLinha.size(); ++k)
        respostas.insert(chaves[k], porLinha[k]);
}

TRespostasAntecipadas::TRespostasAntecipadas(TCustomConnection* c, bool GuardaLeituras)
    : c_(c), guarda_(GuardaLeituras) {
    if (!c_) return;
    ++c_->antecipando_;
    if (guarda_) ++c_->guardando_;
}

TRespostasAntecipadas::~TRespostasAntecipadas() {
    if (!c_ || !TCustomConnection::Existe(c_)) return;
    if (guarda_) --c_->guardando_;
    if (--c_->antecipando_ == 0) c_->EsqueceAntecipadas();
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
    std::vector<char> usado(params.size(), 0);
    std::vector<std::unique_ptr<TParam>> owned;
    std::vector<const TParam*> ordered;
    owned.reserve(size_t(names.size()));
    ordered.reserve(size_t(names.size()));
    for (const QString& name : names) {
        const auto it = porNome.constFind(name.toCaseFolded());
        if (it == porNome.constEnd())
            throw EDatabaseError(QStringLiteral("Nenhum valor para o parâmetro '%1'").arg(name));
        usado[*it] = 1;
        auto p = std::make_unique<TParam>(name);
        p->SetValue(params[*it].second);
        ordered.push_back(p.get());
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
    {
        // the rows' statements go together, in one round trip per few hundred of them, unless
        // a data set answers its failures row by row
        const bool porLinha = std::any_of(dataSets.begin(), dataSets.end(),
                                          [](const TDataSet* ds) { return bool(ds->OnUpdateError); });
        TEscritasAdiadas juntas(porLinha ? nullptr : c);
        for (TDataSet* ds : dataSets)
            ds->ApplyUpdates();
        c->EnviaEscritas();
    }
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

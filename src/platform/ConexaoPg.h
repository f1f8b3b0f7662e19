#pragma once
// The connection's own parts, shared by the files of its mechanisms (Connection.cpp and
// Conexao*.cpp): the statements' helpers, the capture of what is sent, and the state the
// connection keeps (prepared statements, answers, warm-up). Not for use outside them.

#include "platform/Connection.h"

#include <poll.h>
#include "platform/TextoSQL.h"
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

namespace conexao_pg {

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

inline QString pgField(const PGresult* r, int code) {
    const char* v = PQresultErrorField(r, code);
    return v ? QString::fromUtf8(v) : QString();
}

inline QString quoteConnValue(const QString& v) {
    QString out = v;
    out.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    out.replace(QLatin1Char('\''), QLatin1String("\\'"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// The first word of a statement, in upper case (blanks, comments and opening brackets skipped).
inline QString PalavraInicial(const QString& sql) {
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
inline bool SoLeitura(const QString& sql) {
    return PalavraInicial(sql) == QLatin1String("SELECT");
}

// A statement worth preparing on the server when it comes again (utility statements are not:
// some of them may not run inside the implicit transaction of a pipeline).
inline bool Preparavel(const QString& sql) {
    static const QSet<QString> palavras{QStringLiteral("SELECT"), QStringLiteral("INSERT"),
                                        QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                        QStringLiteral("WITH"),   QStringLiteral("VALUES")};
    return palavras.contains(PalavraInicial(sql));
}

// The statement with each $n marker (outside quotes, comments and dollar-quoted bodies)
// replaced by Nome(n).
inline QString RenomeiaMarcadores(const QString& sql, const std::function<QString(int)>& Nome) {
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
inline QString NomeTipo(unsigned oid) {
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
inline QByteArray LiteralArray(const std::vector<const QByteArray*>& valores) {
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
inline QByteArray TextoArray(const QVariantList& lista) {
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
inline const QByteArray kValorMascarado = QByteArrayLiteral("********");

// A statement about to be sent, to the SQL monitor.
template <class TValoresEnvio = std::nullptr_t>
inline void RastreiaEnvio(const TCustomConnection& c, const QString& sql, const TValoresEnvio* = nullptr) {
    if (c.OnTrace) c.OnTrace(sql);
}

// A long statement's text as the server takes it, and a short key of its own. The same long
// texts come again and again (the reads of every line of a document): each is converted once
// per thread, and the keys of its prepared statement and answers name it by a number instead of
// carrying its kilobytes.
struct TTextoLongo {
    QByteArray utf8, chave;
};
constexpr qsizetype kTextoLongo = 256;
inline const TTextoLongo& TextoLongo(const QString& sql) {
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
inline QByteArray TextoUtf8(const QString& sql) {
    return sql.size() < kTextoLongo ? sql.toUtf8() : TextoLongo(sql).utf8;
}

// A prepared statement's key: its text and the types of its values.
inline QByteArray ChavePreparo(const QString& sql, const std::vector<unsigned int>& tipos,
                               qsizetype Reserva = 0) {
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
// Around a run of a statement of one plan: the server keeps and uses its generic plan. A
// setting made in the run's own transaction, undone with it should the run fail.
const char* const kPlanoUnico = "SET plan_cache_mode = force_generic_plan";
const char* const kPlanoPadrao = "SET plan_cache_mode TO DEFAULT";
} // namespace conexao_pg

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

/*
 * Turns program values into JSON values and reads them back by member name. The builders return
 * values that AdicionaPar and AdicionaNaLista attach to a document, which Gera writes as text;
 * Interpreta goes the other way and its result feeds the readers. The typed readers find members
 * through procura and run under guardado, which turns a failure into one Exception naming the
 * member. A missing member or one of the wrong kind is no failure: it gives the caller's default
 * or a null pointer. Texts pass through Windows-1252 and the allowed-character list in both
 * directions.
 */
#include "foundation/NVUJSONUtil.h"
#include "foundation/NVUFuncoes.h"
#include "platform/CodePage.h"
#include "platform/SysUtils.h"

#include <cmath>
#include <limits>

namespace {

const QString kCRLF = QStringLiteral("\r\n");
const QString kQuebraJSON = QStringLiteral("\\n");

std::string paraStd(const QString& s) {
    return s.toStdString();
}

// The member under the name as given, in lower case or in upper case (ASCII letters only),
// the first whose value is accepted.
template <typename Aceita>
const TJSONValue* procura(const TJSONValue* objeto, const QString& nome, Aceita aceita) {
    // An absent or non-object value, a discarded parse included, counts as having no members, so
    // the readers fall back to their defaults.
    if (!objeto || !objeto->is_object()) return nullptr;
    std::string minusculo = paraStd(nome), maiusculo = minusculo;
    for (char& c : minusculo)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    for (char& c : maiusculo)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    const std::string formas[] = {paraStd(nome), minusculo, maiusculo};
    for (const std::string& forma : formas) {
        auto it = objeto->find(forma);
        // A form that is present but not accepted does not end the search: a number asked for as
        // "Total" in {"Total":"x","total":5} gives 5.
        if (it != objeto->end() && aceita(*it)) return &*it;
    }
    return nullptr;
}

[[noreturn]] void falhaAcesso(const QString& nome, const QString& sufixo = QString()) {
    throw Exception(QStringLiteral("Erro ao acessar o valor do parametro \"") + nome + QStringLiteral("\"") +
                    sufixo);
}

// Runs a reader's look-up under the one guard of the readers.
template <typename F>
auto guardado(const QString& nome, F&& f, const QString& sufixo = QString()) -> decltype(f()) {
    // The original failure text is dropped here; callers see only the member's name and the
    // suffix.
    try {
        return f();
    } catch (const std::exception&) {
        falhaAcesso(nome, sufixo);
    }
}

bool ehNumero(const TJSONValue& v) {
    return v.is_number();
}

// A JSON number as a whole number, the fraction dropped toward zero; a value outside the
// 64-bit range is a failure.
qint64 inteiroDe(const TJSONValue& v) {
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        // Checked before the cast, since a value above 2^63-1 would otherwise turn negative.
        if (u > std::uint64_t(std::numeric_limits<qint64>::max())) throw std::out_of_range("inteiro");
        return qint64(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    long double d = std::trunc(static_cast<long double>(v.get<double>()));
    // Written as a negated range so that NaN, which fails both comparisons, is refused too. The
    // upper bound is strict because 2^63 itself does not fit.
    if (!(d >= -9223372036854775808.0L && d < 9223372036854775808.0L)) throw std::out_of_range("inteiro");
    return qint64(d);
}

// A whole double within 2^53 travels as an integer, as the peers that read our JSON expect it
// ("100", not "100.0").
TJSONValue numero(long double v) {
    // 100.0 becomes the integer 100, while 0.5 stays a double. Beyond 2^53 a double no longer
    // holds every whole number, so such values keep the double form.
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) <= 9007199254740992.0L) return std::int64_t(v);
    return double(v);
}

QString doCodigo(const QString& texto) {
    // The round trip through the code page comes before the filter, so whatever the conversion
    // yields is still checked against the list.
    return FromWin1252(ToWin1252(texto));
}

} // namespace

const QString& TJSONUtil::CaracteresPermitidos() {
    // Built on the first call and shared afterwards: 3 characters here, 94 from the loop and 61
    // signs and accented letters make the 158. The tab is not among them.
    static const QString lista = [] {
        QString s = QStringLiteral("\r\n ");
        for (char16_t c = 0x21; c <= 0x7E; ++c)
            s += QChar(c);
        s += QString::fromUtf8("¢£§¨ª¬²³´¹º"
                               "ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜÝ"
                               "àáâãäçèéêëìíîïñòóôõöùúûüý");
        return s;
    }();
    return lista;
}

QString TJSONUtil::FiltraCaracteres(const QString& texto) {
    const QString& permitidos = CaracteresPermitidos();
    QString r;
    r.reserve(texto.size());
    // A refused character leaves no gap or substitute: "a", tab, "b" becomes "ab".
    for (QChar c : texto)
        if (permitidos.contains(c)) r += c;
    return r;
}

TJSONValue TJSONUtil::ValorMoeda(qint64 valor, bool nuloSeZero) {
    if (valor == 0 && nuloSeZero) return nullptr;
    // Whole amounts go out as integers: 150000 gives 15, whereas 123450 gives 12.345. The division
    // is done in long double and narrowed once at the end.
    if (valor % 10000 == 0) return std::int64_t(valor / 10000);
    return double(static_cast<long double>(valor) / 10000.0L);
}

TJSONValue TJSONUtil::ValorNumero(double valor, bool nuloSeZero) {
    // Negative zero also equals 0 and becomes null.
    if (valor == 0 && nuloSeZero) return nullptr;
    return numero(valor);
}

TJSONValue TJSONUtil::ValorInteiro(qint32 valor, bool nuloSeZero) {
    if (valor == 0 && nuloSeZero) return nullptr;
    return std::int64_t(valor);
}

TJSONValue TJSONUtil::ValorLogico(bool valor) {
    return valor;
}

TJSONValue TJSONUtil::ValorNulo() {
    return nullptr;
}

TJSONValue TJSONUtil::ValorDataHora(const QDateTime& valor, const QString& formato, bool zeroComoTexto) {
    // Without zeroComoTexto an invalid date-time is still formatted, as 30/12/1899 00:00.
    if (zeroComoTexto && EhDataHoraZero(valor)) return "0000-00-00 00:00:00";
    return paraStd(FormataDataHoraJSON(formato, valor));
}

TJSONValue TJSONUtil::ValorTexto(const QString& texto, bool quebraLinha, bool nuloSeVazio) {
    // blanks and control characters at both ends count as empty only for the test
    int i = 0, f = int(texto.size()) - 1;
    while (i <= f && texto[i].unicode() <= ' ')
        ++i;
    // Only the test ignores blanks; a text with other content keeps its leading and trailing ones.
    if (i > f && nuloSeVazio) return nullptr;
    QString s = texto;
    // Replaced before the filter, which lets both the backslash and the "n" through. Only the CR
    // LF pair is replaced; a lone LF stays as it is. Gera later escapes the backslash itself, so
    // the written document shows two backslashes and an "n".
    if (quebraLinha) s.replace(kCRLF, kQuebraJSON);
    return paraStd(FiltraCaracteres(doCodigo(s)));
}

TJSONValue TJSONUtil::NovoObjeto() {
    return TJSONValue::object();
}

TJSONValue TJSONUtil::NovaLista() {
    return TJSONValue::array();
}

void TJSONUtil::AdicionaPar(TJSONValue& objeto, const QString& nome, std::optional<TJSONValue> valor) {
    if (!valor) return;
    // The name is stored exactly as given. A name already present gets the new value in its old
    // position, which keeps the member order; one that differs only in case becomes a second
    // member. A null value turns into an object here, any other kind raises.
    objeto[paraStd(nome)] = std::move(*valor);
}

int TJSONUtil::AdicionaNaLista(TJSONValue& lista, TJSONValue valor) {
    // A null value becomes an array on the first append.
    lista.push_back(std::move(valor));
    return int(lista.size()) - 1;
}

bool TJSONUtil::LeLogico(const TJSONValue* objeto, const QString& nome, bool padrao) {
    return guardado(nome, [&] {
        const TJSONValue* v = procura(objeto, nome, [](const TJSONValue& x) { return x.is_boolean(); });
        return v ? v->get<bool>() : padrao;
    });
}

qint32 TJSONUtil::LeInteiro(const TJSONValue* objeto, const QString& nome, qint32 padrao) {
    return guardado(nome, [&] {
        // Only JSON numbers are accepted: the text "5" gives the default, and 3.9 gives 3.
        const TJSONValue* v = procura(objeto, nome, ehNumero);
        if (!v) return padrao;
        qint64 n = inteiroDe(*v);
        // a value that does not fit 32 bits is refused rather than wrapped
        if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
            throw std::out_of_range("inteiro");
        return qint32(n);
    });
}

qint64 TJSONUtil::LeInt64(const TJSONValue* objeto, const QString& nome, qint64 padrao) {
    return guardado(nome, [&] {
        const TJSONValue* v = procura(objeto, nome, ehNumero);
        return v ? inteiroDe(*v) : padrao;
    });
}

qint64 TJSONUtil::LeMoeda(const TJSONValue* objeto, const QString& nome, qint64 padrao) {
    return guardado(nome, [&] {
        const TJSONValue* v = procura(objeto, nome, ehNumero);
        if (!v) return padrao;
        if (!v->is_number_float()) {
            qint64 n = inteiroDe(*v);
            // The limit is tested before multiplying, since signed overflow is undefined. Whole 15
            // becomes 150000.
            if (n > std::numeric_limits<qint64>::max() / 10000 ||
                n < std::numeric_limits<qint64>::min() / 10000)
                throw std::out_of_range("moeda");
            return n * 10000;
        }
        // halves go to the even neighbour (the default rounding mode)
        long double d = std::nearbyint(static_cast<long double>(v->get<double>()) * 10000.0L);
        if (!(d >= -9223372036854775808.0L && d < 9223372036854775808.0L)) throw std::out_of_range("moeda");
        return qint64(d);
    });
}

QString TJSONUtil::LeTexto(const TJSONValue* objeto, const QString& nome, const QString& padrao,
                           bool quebraLinha) {
    return guardado(nome, [&] {
        const TJSONValue* v = procura(objeto, nome, [](const TJSONValue& x) { return x.is_string(); });
        QString s = v ? QString::fromStdString(v->get<std::string>()) : padrao;
        // The default goes through the same conversion and filter as a text that was read.
        s = FiltraCaracteres(doCodigo(s));
        if (quebraLinha) s.replace(kQuebraJSON, kCRLF);
        return s;
    });
}

QDateTime TJSONUtil::LeDataHora(const TJSONValue* objeto, const QString& nome, const QDateTime& padrao) {
    // Returned as it is, without going through the guard.
    if (!objeto) return padrao;
    return guardado(nome, [&] {
        QString texto = LeTexto(objeto, nome, QString(), false);
        QDateTime candidato = padrao;
        // A missing, non-text or blank member leaves the default as the candidate.
        if (!texto.trimmed().isEmpty()) {
            try {
                candidato = StrToDateTime(texto);
            } catch (const EConvertError&) {
                candidato = padrao;
            }
        }
        // The ISO reading is reached only with a zero candidate and a text that has "-" but no
        // "/".
        if (!EhDataHoraZero(candidato) || texto.contains(QLatin1Char('/')) ||
            !texto.contains(QLatin1Char('-')))
            return candidato;
        try {
            QDateTime iso = TextoISOParaDataHora(texto);
            return iso.isValid() ? iso : padrao;
        } catch (const EConvertError&) {
            return padrao;
        }
    });
}

const TJSONValue* TJSONUtil::LeObjeto(const TJSONValue* objeto, const QString& nome) {
    // The pointer leads into the caller's document, so it must not outlive that document or a
    // change to it.
    return guardado(
        nome, [&] { return procura(objeto, nome, [](const TJSONValue& x) { return x.is_object(); }); },
        QStringLiteral("."));
}

const TJSONValue* TJSONUtil::LeValor(const TJSONValue* objeto, const QString& nome) {
    // Unlike the other readers, this one raises when there is no object. A member holding JSON
    // null comes back as a non-null pointer to a null value.
    if (!objeto) falhaAcesso(nome);
    return guardado(nome, [&] { return procura(objeto, nome, [](const TJSONValue&) { return true; }); });
}

QString TJSONUtil::Gera(const TJSONValue& valor, bool somenteAscii) {
    // Invalid UTF-8 is replaced by the substitute character instead of raising.
    return QString::fromStdString(valor.dump(-1, ' ', somenteAscii, TJSONValue::error_handler_t::replace));
}

TJSONValue TJSONUtil::Interpreta(const QString& texto) {
    // The last argument turns parse exceptions off, hence the discarded value.
    return TJSONValue::parse(paraStd(texto), nullptr, false);
}

bool EhDataHoraZero(const QDateTime& valor) {
    return !valor.isValid() || valor == QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString FormataDataHoraJSON(const QString& formato, const QDateTime& valor) {
    const QDateTime dt = valor.isValid() ? valor : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    const QDate d = dt.date();
    const QTime t = dt.time();
    auto dois = [](int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); };
    QString r;
    const QString f = formato.toUpper();
    for (int i = 0; i < f.size();) {
        auto em = [&](const char* token) { return f.mid(i, int(qstrlen(token))) == QLatin1String(token); };
        // The longer token must be tested first; otherwise 2024 under "YYYY" would come out as
        // "2424". MM is always the month and NN the minutes. Matching uses the upper-case copy,
        // while other characters come from the original format and keep their case.
        if (em("YYYY")) {
            r += QString::number(d.year()).rightJustified(4, QLatin1Char('0'));
            i += 4;
        } else if (em("YY")) {
            r += dois(d.year() % 100);
            i += 2;
        } else if (em("DD")) {
            r += dois(d.day());
            i += 2;
        } else if (em("MM")) {
            r += dois(d.month());
            i += 2;
        } else if (em("HH")) {
            r += dois(t.hour());
            i += 2;
        } else if (em("NN")) {
            r += dois(t.minute());
            i += 2;
        } else if (em("SS")) {
            r += dois(t.second());
            i += 2;
        } else {
            r += formato[i]; // "/" and ":" are the workstation's separators, the same here
            ++i;
        }
    }
    return r;
}

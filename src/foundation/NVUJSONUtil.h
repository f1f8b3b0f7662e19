#pragma once
// Building and reading the values of the JSON documents the system exchanges. Money travels as
// a JSON number and is held as 64-bit ten-thousandths; a zero or a blank text may travel as
// null; members are looked up by the name as given, then in lower case, then in upper case;
// texts pass the allowed-character list on the way in and out.

#include <QDateTime>
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// Objects keep their members in insertion order: the order is part of signed texts.
using TJSONValue = nlohmann::ordered_json;

class TJSONUtil {
  public:
    TJSONUtil() = delete;

    // The 158 characters a JSON text may carry: CR, LF, the blank, "!".."~" and the Windows-1252
    // signs and accented letters of Portuguese and its neighbours.
    static const QString& CaracteresPermitidos();
    // The text without the characters outside the allowed list, the others kept in order.
    static QString FiltraCaracteres(const QString& texto);

    // ---- builders ----
    static TJSONValue ValorMoeda(qint64 valor, bool nuloSeZero);
    static TJSONValue ValorNumero(double valor, bool nuloSeZero);
    static TJSONValue ValorInteiro(qint32 valor, bool nuloSeZero);
    static TJSONValue ValorLogico(bool valor);
    static TJSONValue ValorNulo();
    // "0000-00-00 00:00:00" for the zero date when zeroComoTexto; otherwise the value formatted
    // with DD, MM, YYYY, HH, NN (minutes) and SS.
    static TJSONValue ValorDataHora(const QDateTime& valor, const QString& formato, bool zeroComoTexto);
    // Null for a blank text when nuloSeVazio; CR LF travels as backslash and "n" when quebraLinha.
    static TJSONValue ValorTexto(const QString& texto, bool quebraLinha, bool nuloSeVazio);
    static TJSONValue NovoObjeto();
    static TJSONValue NovaLista();
    // Adds the member (an absent value adds nothing).
    static void AdicionaPar(TJSONValue& objeto, const QString& nome, std::optional<TJSONValue> valor);
    // Appends the value and returns its index.
    static int AdicionaNaLista(TJSONValue& lista, TJSONValue valor);

    // ---- readers (the object may be absent) ----
    static bool LeLogico(const TJSONValue* objeto, const QString& nome, bool padrao);
    static qint32 LeInteiro(const TJSONValue* objeto, const QString& nome, qint32 padrao);
    static qint64 LeInt64(const TJSONValue* objeto, const QString& nome, qint64 padrao);
    static qint64 LeMoeda(const TJSONValue* objeto, const QString& nome, qint64 padrao);
    static QString LeTexto(const TJSONValue* objeto, const QString& nome, const QString& padrao,
                           bool quebraLinha);
    static QDateTime LeDataHora(const TJSONValue* objeto, const QString& nome, const QDateTime& padrao);
    // The member when it is an object, else null.
    static const TJSONValue* LeObjeto(const TJSONValue* objeto, const QString& nome);
    // The member of whatever kind, else null; the object is required.
    static const TJSONValue* LeValor(const TJSONValue* objeto, const QString& nome);

    // ---- text form ----
    // Compact text in member order; with somenteAscii every other character is written as \uXXXX.
    static QString Gera(const TJSONValue& valor, bool somenteAscii = false);
    // The parsed value; a text that is not JSON gives a discarded value (is_discarded()).
    static TJSONValue Interpreta(const QString& texto);
};

// Date-time formats of the JSON helpers: DD, MM, YYYY, YY, HH, NN, SS (any case); "/" and ":"
// are the workstation's separators; any other character is copied.
QString FormataDataHoraJSON(const QString& formato, const QDateTime& valor);
// The platform's zero date-time (30/12/1899 00:00), which an invalid date-time also counts as.
bool EhDataHoraZero(const QDateTime& valor);

/*
 * Exercises the JSON helpers in both directions: builders turn values into JSON, AdicionaPar and
 * AdicionaNaLista assemble them, Gera and Interpreta convert to and from text, and the readers
 * fetch values by name with a default. Money travels as an integer count of ten-thousandths and
 * appears in JSON as a decimal number. Text passes through a character filter both when written
 * and when read. Readers take a pointer to the object, and most of the cases concern what they do
 * when the value is absent, of another type or out of range.
 */
#include "foundation/NVUJSONUtil.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

namespace {
// Comparing the serialised form also catches a wrong JSON type: the number 0, null and the text
// "0" all look different.
std::string texto(const TJSONValue& v) {
    return v.dump();
}
TJSONValue objeto(const char* json) {
    return TJSONValue::parse(json);
}
} // namespace

TEST(JSONUtil, Builders) {
    // A default QDateTime is null and stands for "no date" in the rows below.
    const QDateTime zero;
    const QDateTime dt(QDate(2024, 5, 1), QTime(10, 20, 30));
    // For money, numbers and integers the flag turns zero into null and leaves other values alone,
    // so -7 stays -7. Money is divided by 10000: 12345 gives 1.2345. An empty date becomes a row
    // of zeros or day zero of the Delphi calendar, depending on its flag. For text, the first flag
    // writes a line break as a backslash and an n, and the second turns blank text into null.
    struct Caso {
        TJSONValue valor;
        std::string esperado;
    } casos[] = {
        {TJSONUtil::ValorMoeda(12345, false), "1.2345"},
        {TJSONUtil::ValorMoeda(0, true), "null"},
        {TJSONUtil::ValorMoeda(0, false), "0"},
        {TJSONUtil::ValorMoeda(-1000000, false), "-100"},
        {TJSONUtil::ValorNumero(2.5, false), "2.5"},
        {TJSONUtil::ValorNumero(0, true), "null"},
        {TJSONUtil::ValorInteiro(0, true), "null"},
        {TJSONUtil::ValorInteiro(-7, true), "-7"},
        {TJSONUtil::ValorLogico(true), "true"},
        {TJSONUtil::ValorNulo(), "null"},
        {TJSONUtil::ValorDataHora(zero, "DD/MM/YYYY HH:NN:SS", true), "\"0000-00-00 00:00:00\""},
        {TJSONUtil::ValorDataHora(zero, "DD/MM/YYYY HH:NN:SS", false), "\"30/12/1899 00:00:00\""},
        {TJSONUtil::ValorDataHora(dt, "YYYY-MM-DD HH:NN:SS", true), "\"2024-05-01 10:20:30\""},
        {TJSONUtil::ValorTexto("   ", false, true), "null"},
        {TJSONUtil::ValorTexto("   ", false, false), "\"   \""},
        {TJSONUtil::ValorTexto("a\tb", false, false), "\"ab\""},
        {TJSONUtil::ValorTexto("ação", false, true), "\"ação\""},
        {TJSONUtil::ValorTexto("25°C", false, false), "\"25C\""},
        {TJSONUtil::ValorTexto("°", false, true), "\"\""}, // not blank, so not null: all filtered
        {TJSONUtil::ValorTexto("a\r\nb", true, false), "\"a\\\\nb\""},
        {TJSONUtil::ValorTexto("a\r\nb", false, false), "\"a\\r\\nb\""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(texto(c.valor), c.esperado);
    // Serialising doubles the backslash, so the stored value is read directly to show that it
    // holds a, backslash, n and b.
    EXPECT_EQ(TJSONUtil::ValorTexto("a\r\nb", true, false).get<std::string>(), "a\\nb"); // four characters
}

TEST(JSONUtil, AllowedCharacters) {
    EXPECT_EQ(TJSONUtil::CaracteresPermitidos().size(), 158);
    EXPECT_EQ(TJSONUtil::FiltraCaracteres(QString::fromUtf8("\"'\\`{}~ ¢£§ªºÀÝàýÇç\r\n")),
              QString::fromUtf8("\"'\\`{}~ ¢£§ªºÀÝàýÇç\r\n"));
    // Belonging to Latin-1 is not enough to pass: the degree sign, the no-break space, ÿ, Å, Ø and
    // ß are all Latin-1 characters and are dropped.
    EXPECT_EQ(TJSONUtil::FiltraCaracteres(QString::fromUtf8("x\t\x7f°€\u00a0“”–ÿÅØß日y")), "xy");
}

TEST(JSONUtil, ObjectsKeepInsertionOrder) {
    TJSONValue o = TJSONUtil::NovoObjeto();
    TJSONUtil::AdicionaPar(o, "zeta", TJSONUtil::ValorInteiro(1, false));
    TJSONUtil::AdicionaPar(o, "alfa", TJSONUtil::ValorTexto("á", false, false));
    // An absent value adds no pair at all, unlike ValorNulo, which writes an explicit null. The
    // expected text below has no "nada".
    TJSONUtil::AdicionaPar(o, "nada", std::nullopt);
    TJSONValue l = TJSONUtil::NovaLista();
    // The return value is the index of the new item, so the first call gives 0 and the second 1.
    EXPECT_EQ(TJSONUtil::AdicionaNaLista(l, TJSONUtil::ValorNulo()), 0);
    EXPECT_EQ(TJSONUtil::AdicionaNaLista(l, TJSONUtil::ValorMoeda(5, false)), 1);
    TJSONUtil::AdicionaPar(o, "Meio", l);
    const QString gerado = TJSONUtil::Gera(o);
    EXPECT_EQ(gerado, QString::fromUtf8("{\"zeta\":1,\"alfa\":\"á\",\"Meio\":[null,0.0005]}"));
    EXPECT_EQ(TJSONUtil::Gera(o, true), "{\"zeta\":1,\"alfa\":\"\\u00e1\",\"Meio\":[null,0.0005]}");
    EXPECT_EQ(TJSONUtil::Gera(TJSONUtil::Interpreta(gerado)), gerado);
    // Malformed text comes back as a discarded value instead of an exception, so callers have to
    // test for it.
    EXPECT_TRUE(TJSONUtil::Interpreta("não é json").is_discarded());
}

// The exact name is tried first, then lower case, then upper case, which is why "codigo" beats
// "CODIGO" when both exist. A value of the wrong type does not end the search: with "Codigo"
// holding text, the number under "codigo" is still found.
TEST(JSONUtil, NameForms) {
    // asked for "Codigo": the exact, lower and upper forms; asked for "codigo": never "Codigo"
    struct Caso {
        const char* json;
        const char* nome;
        int esperado;
    } casos[] = {
        {R"({"Codigo":1})", "Codigo", 1},
        {R"({"codigo":2})", "Codigo", 2},
        {R"({"CODIGO":3})", "Codigo", 3},
        {R"({"Codigo":1})", "codigo", -1},
        {R"({"CODIGO":3})", "codigo", 3},
        {R"({"Codigo":"x","codigo":2})", "Codigo", 2},
        {R"({"codigo":2,"CODIGO":3})", "Codigo", 2},
        {R"({"coDigo":4})", "Codigo", -1},
    };
    for (const auto& c : casos) {
        TJSONValue o = objeto(c.json);
        EXPECT_EQ(TJSONUtil::LeInteiro(&o, c.nome, -1), c.esperado) << c.json << " " << c.nome;
    }
    TJSONValue o = objeto(R"({"ativo":"T","ATIVO":true,"filho":{"a":1},"nulo":null})");
    // "ativo" holds the text "T", which is not a JSON boolean, so the reader goes on to "ATIVO".
    EXPECT_TRUE(TJSONUtil::LeLogico(&o, "ativo", false));
    EXPECT_NE(TJSONUtil::LeObjeto(&o, "Filho"), nullptr);
    EXPECT_EQ(TJSONUtil::LeObjeto(&o, "ativo"), nullptr);
    // A JSON null is a value that was found, so the pointer is not null; nullptr means that no
    // form of the name exists. The assertion guards the dereference that follows.
    ASSERT_NE(TJSONUtil::LeValor(&o, "NULO"), nullptr);
    EXPECT_TRUE(TJSONUtil::LeValor(&o, "NULO")->is_null());
    EXPECT_EQ(TJSONUtil::LeValor(&o, "outro"), nullptr);
}

TEST(JSONUtil, NumberReaders) {
    TJSONValue o = objeto(R"({"s":"12","f":7.9,"n":-7.9,"m":1.23456,"g":1099511627776,"i":5,"big":1e30})");
    // Text is not converted to a number, so "12" yields the default.
    EXPECT_EQ(TJSONUtil::LeInteiro(&o, "s", 99), 99);
    // Fractions are cut towards zero: 7.9 gives 7 and -7.9 gives -7.
    EXPECT_EQ(TJSONUtil::LeInteiro(&o, "f", 0), 7);
    EXPECT_EQ(TJSONUtil::LeInteiro(&o, "n", 0), -7);
    EXPECT_EQ(TJSONUtil::LeInteiro(nullptr, "f", 3), 3);
    // Money is rounded, not cut: 1.23456 is 12345.6 ten-thousandths and becomes 12346.
    EXPECT_EQ(TJSONUtil::LeMoeda(&o, "m", 0), 12346);
    EXPECT_EQ(TJSONUtil::LeMoeda(&o, "i", 0), 50000);
    EXPECT_EQ(TJSONUtil::LeMoeda(&o, "ausente", -1), -1);
    EXPECT_EQ(TJSONUtil::LeInt64(&o, "g", 0), Q_INT64_C(1099511627776));
    EXPECT_EQ(TJSONUtil::LeInt64(&o, "n", 0), -7);
    // money written and read back is the same number of ten-thousandths
    TJSONValue d = TJSONUtil::NovoObjeto();
    // The amount itself serves as the name, so the loop below can look it up again; 1 is stored as
    // 0.0001 and -12345 as -1.2345.
    for (qint64 v : {Q_INT64_C(1), Q_INT64_C(-12345), Q_INT64_C(99999999999), Q_INT64_C(70000)})
        TJSONUtil::AdicionaPar(d, QString::number(v), TJSONUtil::ValorMoeda(v, false));
    for (qint64 v : {Q_INT64_C(1), Q_INT64_C(-12345), Q_INT64_C(99999999999), Q_INT64_C(70000)})
        EXPECT_EQ(TJSONUtil::LeMoeda(&d, QString::number(v), 0), v);
    // a value beyond the reader's range is an error, never a wrapped number
    for (const char* nome : {"g", "big"}) {
        // "g" is 2 to the power of 40, too large for 32 bits, though LeInt64 read it above. "big"
        // exceeds 64 bits as well.
        try {
            TJSONUtil::LeInteiro(&o, nome, 0);
            ADD_FAILURE() << nome;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, QString("Erro ao acessar o valor do parametro \"%1\"").arg(nome));
        }
    }
    EXPECT_THROW(TJSONUtil::LeInt64(&o, "big", 0), Exception);
}

TEST(JSONUtil, TextAndDateReaders) {
    // In a raw string the JSON parser receives the backslashes itself: "\\n" becomes a backslash
    // and an n, while "\t" becomes a real tab, which the filter then removes.
    TJSONValue o = objeto(R"({"t":"a\\nb\tc°","n":3,"iso":"2024-05-01 10:20:30","br":"01/05/2024",
                             "vazio":"","ruim":"2024-13-45","dia":"2024-05-01"})");
    EXPECT_EQ(TJSONUtil::LeTexto(&o, "t", "", true), "a\r\nbc");
    EXPECT_EQ(TJSONUtil::LeTexto(&o, "t", "", false), "a\\nbc");
    // "n" is a number, so the default is returned, and the default goes through the same filter
    // and loses its tab.
    EXPECT_EQ(TJSONUtil::LeTexto(&o, "n", "pa\tdrão", false), QString::fromUtf8("padrão"));
    EXPECT_EQ(TJSONUtil::LeDataHora(&o, "iso", QDateTime()), QDateTime(QDate(2024, 5, 1), QTime(10, 20, 30)));
    EXPECT_EQ(TJSONUtil::LeDataHora(&o, "br", QDateTime()), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    EXPECT_EQ(TJSONUtil::LeDataHora(&o, "dia", QDateTime()), QDateTime(QDate(2024, 5, 1), QTime(0, 0)));
    const QDateTime padrao(QDate(2000, 1, 1), QTime(0, 0));
    EXPECT_EQ(TJSONUtil::LeDataHora(&o, "vazio", padrao), padrao);
    EXPECT_FALSE(TJSONUtil::LeDataHora(&o, "ruim", QDateTime()).isValid());
    EXPECT_EQ(TJSONUtil::LeDataHora(nullptr, "iso", padrao), padrao);
    try {
        // A null object is an error for LeValor, whereas the typed readers above answer with their
        // default.
        TJSONUtil::LeValor(nullptr, "Valor");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Erro ao acessar o valor do parametro \"Valor\"");
    }
}

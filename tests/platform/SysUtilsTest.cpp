/*
 * Pins down the text helpers for formatting, quoting and SQL parameters. Expected numbers use a
 * decimal comma and a dot between thousands, whatever the pattern's own punctuation. The tables
 * pair an input with its exact output, so a new rule is best covered by a new row. Failures
 * surface as EConvertError from Format and EDatabaseError from TParams.
 */
#include "platform/DB.h"
#include "platform/SysUtils.h"

#include <gtest/gtest.h>

TEST(Format, PlaceholdersAndErrors) {
    EXPECT_EQ(Format("   AND CODFIL = '%s'", {QString("001")}), "   AND CODFIL = '001'");
    // A width pads with spaces on the left, "-" moves the padding to the right, and a precision on
    // %d pads with zeros: 5 becomes 005.
    EXPECT_EQ(Format("%d-%5d|%-4s|%.3d", {7, 42, QString("ab"), 5}), "7-   42|ab  |005");
    EXPECT_EQ(Format("%.2f %%", {2.5}), "2,50 %");
    EXPECT_EQ(Format("%n", {1234567.891}), "1.234.567,89");
    // An argument of the wrong type raises, and so does a placeholder with no argument left.
    EXPECT_THROW(Format("%d", {QString("x")}), EConvertError);
    EXPECT_THROW(Format("%s %s", {QString("x")}), EConvertError);
}

// Sections split by ";" serve positive, negative and zero values. A negative section supplies its
// own sign, so -5 gives (5,00); without one a minus goes in front. The sign is decided after
// rounding: -0.004 with two decimals is 0,00, not -0,00. "0" forces a digit, while "#" drops it
// when it is not needed.
TEST(FormatFloat, Patterns) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    } cases[] = {
        {"#,##0.00", 1234567.891, "1.234.567,89"},
        {"#,##0.00", -1234.5, "-1.234,50"},
        {"#,##0.00", 0, "0,00"},
        {"0.000", 2.5, "2,500"},
        {"#,##0.00;(#,##0.00)", -5, "(5,00)"},
        {"#,##0.00;-#,##0.00;Zero", 0, "Zero"},
        {"0", 12.4, "12"},
        {"0.##", 3.1, "3,1"},
        {"R$ #,##0.00", 10, "R$ 10,00"},
        {"00000", 42, "00042"},
        // a comma anywhere outside quotes only switches thousands separators on
        {",0.00", -25, "-25,00"},
        {",0.00", 1100, "1.100,00"},
        {",0.00", -1100, "-1.100,00"},
        {",0.00", 0.004, "0,00"},
        {",0.00", -0.004, "0,00"},
        {"R$ ,0.00", 1100, "R$ 1.100,00"},
        {"#,###,##0.00", 1234.5, "1.234,50"},
        {"#,##0.0000", 98765.4321, "98.765,4321"},
        {"###,##0.0000", -1234.5, "-1.234,5000"},
        {"###,###,###,##0.00", 1234567890.5, "1.234.567.890,50"},
        {"##,###,###,#0.#0", 1234567.5, "1.234.567,50"},
        {"#,#0", -999, "-999"},
        {"#,##0.00;-#,##0.00", -1100, "-1.100,00"},
        {"##0.00", 1234.5, "1234,50"},
        {"#0.00", 0.5, "0,50"},
        {"0.####", 2.5, "2,5"},
        {"0.0000", 1.23456, "1,2346"},
        {"\"Total: \",0.00", 1100, "Total: 1.100,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFloat(c.pattern, c.value), QString::fromUtf8(c.expected)) << c.pattern;
}

// Numbers as text: whole numbers in full up to fifteen digits, beyond that and for fractions
// the general form with a comma.
TEST(FloatToStr, WholeNumbersAndTheGeneralForm) {
    // The general form keeps fifteen significant digits, so 9007199254740992 loses its last one
    // and becomes 9,00719925474099E+15. The exponent has at least two digits, and negative zero
    // prints without its sign.
    const std::vector<std::pair<double, const char*>> casos{
        {0, "0"},
        {-0.0, "0"},
        {7, "7"},
        {-42, "-42"},
        {999999999999999, "999999999999999"},
        {-999999999999999, "-999999999999999"},
        {1e15, "1E+15"},
        {9007199254740992.0, "9,00719925474099E+15"},
        {0.5, "0,5"},
        {-1234.25, "-1234,25"},
        {1e-7, "1E-07"},
    };
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(FloatToStr(valor), QString::fromLatin1(texto)) << valor;
}

TEST(QuotedStr, DoublesQuotes) {
    EXPECT_EQ(QuotedStr("D'Ávila"), "'D''Ávila'");
    EXPECT_EQ(QuotedStr(""), "''");
    // identifiers: only double quotes are doubled
    EXPECT_EQ(QuotedIdent("Descrição"), "\"Descrição\"");
    // Doubling keeps the embedded quotes inside the identifier, so the text after them cannot end
    // it early.
    EXPECT_EQ(QuotedIdent("a\" OR \"1"), "\"a\"\" OR \"\"1\"");
    EXPECT_EQ(QuotedIdent("D'Ávila"), "\"D'Ávila\"");
}

// Names are returned once, in order of first appearance and with their first spelling; :x and :X
// therefore share $1. A colon followed by "=" or another colon starts no parameter, and text
// inside $$ bodies or after a backslash-escaped quote in E'' strings is skipped.
TEST(ParseSQLParams, FindsNamesOutsideQuotesCommentsAndCasts) {
    struct Case {
        const char* sql;
        QStringList names;
        const char* positional;
    } cases[] = {
        {"SELECT * FROM T WHERE A = :A AND B = :b", {"A", "b"}, "SELECT * FROM T WHERE A = $1 AND B = $2"},
        {"WHERE A = :x OR B = :X", {"x"}, "WHERE A = $1 OR B = $1"},
        {"SELECT ':NAO', \"a:b\" FROM T WHERE C = :SIM",
         {"SIM"},
         "SELECT ':NAO', \"a:b\" FROM T WHERE C = $1"},
        {"SELECT 'it''s :no' || :P", {"P"}, "SELECT 'it''s :no' || $1"},
        {"SELECT x::text, :P::int", {"P"}, "SELECT x::text, $1::int"},
        {"-- :NAO\nSELECT /* :NAO */ :SIM", {"SIM"}, "-- :NAO\nSELECT /* :NAO */ $1"},
        {"BEGIN v:= f(:A); END;", {"A"}, "BEGIN v:= f($1); END;"},
        {"DO $$ BEGIN x := :NAO; END $$", {}, "DO $$ BEGIN x := :NAO; END $$"},
        {"SELECT E'\\':NAO' , :SIM", {"SIM"}, "SELECT E'\\':NAO' , $1"},
        {"SELECT :OLD_CODFIL, :CODFIL", {"OLD_CODFIL", "CODFIL"}, "SELECT $1, $2"},
    };
    for (const auto& c : cases) {
        QString pos;
        EXPECT_EQ(ParseSQLParams(QString::fromUtf8(c.sql), &pos), c.names) << c.sql;
        // The rewritten SQL must match exactly, so quoted text, comments and casts have to come
        // through untouched.
        EXPECT_EQ(pos, QString::fromUtf8(c.positional)) << c.sql;
    }
}

TEST(Params, UnknownNameRaises) {
    TParams p;
    p.Add("CODCLI");
    // Both lookups must return the same parameter, whatever the case of the name.
    EXPECT_EQ(p.ParamByName("codcli"), p.FindParam("CODCLI"));
    EXPECT_THROW(p.ParamByName("NAOEXISTE"), EDatabaseError);
}

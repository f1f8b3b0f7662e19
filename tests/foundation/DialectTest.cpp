/*
 * Checks the SQL texts and other answers that the dialect functions give for each database kind,
 * comparing strings without running any of the statements. Most of these functions read the kind
 * set by DefineTipoBanco, which is shared by the whole process, so a test that changes it holds a
 * KindGuard. The first test runs a table of lambdas under Oracle and then PostgreSQL, and ends
 * with kinds that have no texts. The others cover the PostgreSQL tree statement, the functions
 * that take the kind as a code or from a connection, and the way TdmGeral::Conecta prepares and
 * refuses connections.
 */
#include "foundation/NVDDB.h"
#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUFuncoesUniDAC.h"

#include <gtest/gtest.h>
#include <optional>

namespace {
// Copies the kind in force when it is built and puts it back in the destructor, which also runs
// when a test is left early by a fatal assertion or an exception. It must be declared before the
// first DefineTipoBanco of a test, otherwise it would save the changed kind.
struct KindGuard {
    TTipoBanco saved = TipoBancoAtual;
    ~KindGuard() { DefineTipoBanco(saved); }
};
// A QString and not a plain literal, because two literals cannot be joined with +, while a literal
// and a QString can.
const QString CRLF = "\r\n";
} // namespace

// The table holds functions and not finished strings because the text depends on the kind in force
// at the moment of the call. An empty expected string is a real expectation, that the builder has
// no text for that kind, while std::nullopt means that PostgreSQL is not compared for that case.
TEST(Dialect, TextsForOracleAndPostgreSQL) {
    KindGuard g;
    // Oracle text, and the PostgreSQL text where it is compared here (the tree has its own test)
    std::vector<std::pair<std::function<QString()>, std::pair<QString, std::optional<QString>>>> cases = {
        {[] { return MontaSQLChamadaFuncao("ProximoCodigo('CLI', NULL)"); },
         {"DECLARE v varchar2(254); BEGIN v:= ProximoCodigo('CLI', NULL); END;",
          "select ProximoCodigo('CLI', NULL);"}},
        {[] { return MontaSQLChamadaProcedimento("ATUALIZA", "'001', 2"); },
         {"BEGIN ATUALIZA('001', 2); END;", "select ATUALIZA('001', 2) ;"}},
        {[] { return AjustaCaixaIdentificador("CodCli"); }, {"CODCLI", "codcli"}},
        {[] { return MontaSQLProximaSequencia("SQUID"); },
         {"SELECT CAST(SQUID.NextVal AS VARCHAR(10)) as SEQUEN FROM dual",
          "SELECT CAST(NextVal('SQUID') AS VARCHAR(10)) as SEQUEN"}},
        {[] { return MontaSQLUsuarioDBA("NORVEL"); },
         {"SELECT GRANTEE" + CRLF + "  FROM DBA_ROLE_PRIVS" + CRLF + " WHERE GRANTEE = 'NORVEL'" + CRLF +
              "   AND GRANTED_ROLE = 'DBA'",
          ""}},
        {[] { return MontaSQLUsuarioDBA("X' OR '1'='1"); },
         {"SELECT GRANTEE" + CRLF + "  FROM DBA_ROLE_PRIVS" + CRLF + " WHERE GRANTEE = 'X'' OR ''1''=''1'" +
              CRLF + "   AND GRANTED_ROLE = 'DBA'",
          ""}},
        {[] { return ClausulaLimite(10, 'O'); }, {"   AND ROWNUM<=10", ""}},
        {[] { return ClausulaLimite(10, 'P'); }, {"", " LIMIT 10"}},
        {[] { return ClausulaLimite(10, 'T'); }, {"   AND ROWNUM<=10", " LIMIT 10"}},
        {[] { return ColunaIdLinha(); }, {"ROWID", "OID"}},
        {[] { return NomeTipoBanco(); }, {"Oracle", "PostGreSQL"}},
        {[] { return MontaSQLArvore("CODGRU,DESGRU", "TT_GRU", "CODGRU", "GRUPAI", "", true); },
         {"SELECT CODGRU as codigo, GRUPAI as codpai, level as nivel, rownum as ordem CODGRU,DESGRU" + CRLF +
              "  FROM TT_GRU" + CRLF + "CONNECT BY PRIOR (CODGRU) = (GRUPAI)" + CRLF +
              "  START WITH (GRUPAI) is null ",
          std::nullopt}},
        {[] { return MontaSQLArvore("CODGRU", "TT_GRU", "CODGRU", "GRUPAI", "'01'", false); },
         {"SELECT CODGRU" + CRLF + "  FROM TT_GRU" + CRLF + "CONNECT BY PRIOR (CODGRU) = (GRUPAI)" + CRLF +
              "  START WITH (CODGRU) = ('01')",
          std::nullopt}},
        {[] { return ClausulaLimiteOrdenado(1, "TAB2.ORDEM"); },
         {"   AND ROWNUM<=1", " ORDER BY TAB2.ORDEM LIMIT 1"}},
        {[] {
             // The builder returns a list of lines, and joining them with "|" makes the line
             // limits part of the comparison. Oracle numbers rows before it sorts them, so the
             // ordered query has to sit inside a subquery for ROWNUM <= 1 to pick the latest one;
             // PostgreSQL applies LIMIT after ORDER BY and needs no wrapping.
             return MontaSQLPrimeiros("CODPRE", {"SELECT CODPRE, ATU_EM FROM TT_TPR"}, "ATU_EM DESC", 1)
                 .join("|");
         },
         {"SELECT CODPRE FROM (|SELECT CODPRE, ATU_EM FROM TT_TPR| ORDER BY ATU_EM DESC) WHERE ROWNUM <= 1",
          "SELECT CODPRE, ATU_EM FROM TT_TPR| ORDER BY ATU_EM DESC LIMIT 1"}},
        {[] { return MontaSQLReservaLinhas("TM_IFC", "FLGEST = 'P'", "FLGEST = 'N'"); },
         {"UPDATE TM_IFC SET FLGEST = 'P' WHERE FLGEST = 'N'",
          "UPDATE TM_IFC SET FLGEST = 'P' WHERE CTID IN (SELECT CTID FROM TM_IFC WHERE FLGEST = 'N' FOR "
          "UPDATE "
          "SKIP LOCKED)"}},
        {[] { return ComparaTextoOpcional("REGIST", ":REGIST"); },
         {"NVL(REGIST, ' ') = NVL(:REGIST, ' ')", "COALESCE(REGIST, '') = :REGIST"}},
        {[] { return MontaSQLSessoesDoUsuario("maria' OR 'a'='a", "nvorder"); },
         {" SELECT COUNT(*) AS ACESSOS FROM(    SELECT  COUNT(*)      FROM  V$SESSION     WHERE  STATUS != "
          "'KILLED'      AND  USERNAME = 'MARIA'' OR ''A''=''A'      AND  PROGRAM = PROGRAM      AND  "
          "UPPER(PROGRAM) = 'NVORDER'    GROUP BY MACHINE )",
          ""}},
        {[] { return MontaSQLVersaoServidor().join("|").simplified(); },
         {"", "select case when substr(version(),12,2)='11' then substr(version(),12,2) | when "
              "substr(version(),12,2)='16' then substr(version(),12,2) | else substr(version(),12,3) | end "
              "as versao"}},
        {[] { return MontaSQLEstatisticas().left(49); },
         {"SELECT DECODE(MIN(LAST_ANALYZED),NULL,'T','F') AS", ""}},
        {[] { return ClausulaSessaoEncerrada(ObtemTipoBanco()); },
         {"      AND NOT SESSION_ID IN (SELECT audsid FROM v$session)",
          "      AND NOT SESSION_ID IN (SELECT PROCPID FROM TV_PG_STAT_ACTIVITY)"}},
        {[] { return MontaSQLExisteTabelaSessao(ObtemTipoBanco()); },
         {"SELECT COUNT(*) AS C FROM USER_TABLES WHERE TABLE_NAME = 'TMP_UID'", ""}},
        {[] { return MontaSQLCriaTabelaSessao(ObtemTipoBanco()); },
         {"CREATE GLOBAL TEMPORARY TABLE TMP_UID (CODUID Number, APEUSU VARCHAR2(10), ASSINS VARCHAR2(1) "
          "DEFAULT 'T') ON COMMIT PRESERVE ROWS",
          "CREATE TEMPORARY TABLE IF NOT EXISTS TMP_UID (CODUID NUMERIC, APEUSU VARCHAR(10), ASSINS "
          "VARCHAR(1) "
          "DEFAULT 'T' )"}},
        {[] { return QString::number(TipoBancoSuportado()); }, {"1", "1"}},
        {[] { return QString::number(int(TipoBancoDoCodigo(5))); }, {"0", "1"}},
        {[] { return QString::number(int(VerificacaoObjetos())); }, {"1", "2"}},
    };
    // The kind is set again for each text, since the previous case may have left PostgreSQL in
    // force.
    for (auto& [fn, expected] : cases) {
        DefineTipoBanco(TTipoBanco::tbOracle);
        EXPECT_EQ(fn(), expected.first);
        if (!expected.second) continue;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        EXPECT_EQ(fn(), *expected.second);
    }
    // SQL Server is a known kind with a name, but the builders called here answer with an empty
    // text and no object check applies. Code that runs such a text has to ask TipoBancoSuportado
    // first or handle the empty string.
    DefineTipoBanco(TTipoBanco::tbSQLServer);
    EXPECT_EQ(MontaSQLChamadaFuncao("f()"), "");
    EXPECT_FALSE(TipoBancoSuportado());
    EXPECT_EQ(VerificacaoObjetos(), TVerificacaoObjetos::Nenhuma);
    EXPECT_EQ(ClausulaSessaoEncerrada(ObtemTipoBanco()), "");
    // Code 1 gives PostgreSQL even though SQL Server is in force. Code 5 in the table above gave 0
    // under Oracle and 1 under PostgreSQL, so a code without a kind of its own follows the current
    // one.
    EXPECT_EQ(TipoBancoDoCodigo(1), TTipoBanco::tbPostgreSQL);
    EXPECT_EQ(AjustaCaixaIdentificador("CodCli"), "CODCLI");
    EXPECT_EQ(NomeTipoBanco(), "SQLServer");
    // A value outside the named kinds must still get a name, not an empty text.
    DefineTipoBanco(static_cast<TTipoBanco>(9));
    EXPECT_EQ(NomeTipoBanco(), "Nenhum");
}

// PostgreSQL has no CONNECT BY, so the tree is read from a row source named c and joined back to
// the table for the requested columns. Only the parts that matter are compared, not the whole
// text.
TEST(Dialect, PostgreSQLTreeStatement) {
    KindGuard g;
    DefineTipoBanco(TTipoBanco::tbPostgreSQL);
    QString s = MontaSQLArvore("CODGRU,DESGRU", "TT_GRU", "CODGRU", "GRUPAI", "", true);
    EXPECT_TRUE(
        s.startsWith("SELECT   c.conn_codigo as codigo, case c.conn_codpai when 'NULL' then null " + CRLF))
        << s.toStdString();
    // The artificial 'NULL' root takes a place in the numbering, so the order is lowered by one,
    // and the condition at the end of the statement drops the root row. Each requested column gets
    // its own prefix: "CODGRU,DESGRU" becomes "t.CODGRU,t.DESGRU", because the join brings in a
    // second set of columns.
    EXPECT_TRUE(s.contains("c.ordem-1 as ordem ,  t.CODGRU,t.DESGRU" + CRLF));
    EXPECT_TRUE(s.contains("'NULL', 0, '~')"));
    EXPECT_TRUE(s.contains(
        "       AS c (conn_codigo VARCHAR, conn_codpai VARCHAR, level int, arvore text, ordem int)" + CRLF));
    EXPECT_TRUE(s.contains("       INNER JOIN TT_GRU t ON c.conn_codigo  = (CODGRU)" + CRLF));
    EXPECT_TRUE(s.endsWith(" where conn_codigo<>'NULL' "));
    // the source query is a text literal: its own quotes are doubled
    EXPECT_TRUE(s.contains("(SELECT ''NULL'' AS filho"));
}

// No KindGuard is needed: the kind arrives as a code or through the connection's provider name, so
// the shared kind stays untouched.
TEST(Dialect, TextsThatNameTheirKindByCode) {
    // the next SQUID: the sequence of the kind named, else the server's ProximoCodigo
    EXPECT_EQ(MontaSQLProximoSQUID(0, false), "SELECT SQUID.NEXTVAL FROM DUAL");
    EXPECT_EQ(MontaSQLProximoSQUID(1, true), "SELECT NEXTVAL('SQUID') FROM DUAL");
    // The flag decides whether the series is a bound parameter or a literal NULL, so a caller
    // passing false has no :SERIE to fill. simplified() folds runs of blanks, which leaves the
    // layout of the text out of the comparison.
    EXPECT_EQ(MontaSQLProximoSQUID(5, true).simplified(),
              "SELECT ProximoCodigo( :NOME,:SERIE ) AS NEXTVAL FROM DUAL");
    EXPECT_EQ(MontaSQLProximoSQUID(5, false).simplified(),
              "SELECT ProximoCodigo( :NOME,NULL ) AS NEXTVAL FROM DUAL");
    EXPECT_EQ(RotuloBancoDeDados(0), "SID");
    EXPECT_EQ(RotuloBancoDeDados(1), "Database:");
    TUniConnection c;
    c.ProviderName = "Oracle";
    EXPECT_FALSE(MemoComoTexto(&c));
    c.ProviderName = "PostgreSQL";
    EXPECT_TRUE(MemoComoTexto(&c));
    // A missing connection counts as one whose memos are not read as text.
    EXPECT_FALSE(MemoComoTexto(nullptr));
}

// Conecta fills in Db before it tries to connect, which is why the server text and provider can be
// read after each failed attempt.
TEST(Conecta, ServerTextsAndInvalidKind) {
    TdmGeral dm;
    EXPECT_THROW(dm.Conecta(0, "srv", "ORCL", "u", "p", ""), EDatabaseError); // no Oracle client here
    // Host, port and SID are joined with colons, and an empty port becomes 1521; the next call
    // passes "1522" and gets srv:1522:ORCL.
    EXPECT_EQ(dm.Db.Server, "srv:1521:ORCL");
    EXPECT_EQ(dm.Db.ProviderName, "Oracle");
    EXPECT_THROW(dm.Conecta(0, "srv", "ORCL", "u", "p", "1522"), EDatabaseError);
    EXPECT_EQ(dm.Db.Server, "srv:1522:ORCL");
    // The port is converted to a number, so "x" raises a conversion error and not a connection
    // error; no server has to listen at that address.
    EXPECT_THROW(dm.Conecta(1, "127.0.0.1", "db", "u", "p", "x"), EConvertError);
    try {
        dm.Conecta(3, "srv", "db", "u", "p", "");
        // Reached only if kind 3 is accepted. FAIL records the failure and returns from the test
        // without throwing, so the handler below cannot swallow it.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Parâmetro pTipoBanco inválido.");
    }
    EXPECT_FALSE(dm.Db.Connected());

    TUniConnection c;
    // The provider name is compared without regard to case, and being Oracle excludes being
    // PostgreSQL.
    for (const char* name : {"ORACLE", "oracle", "Oracle"}) {
        c.ProviderName = name;
        EXPECT_TRUE(TFuncoesUniDAC::EhOracle(&c));
        EXPECT_FALSE(TFuncoesUniDAC::EhPostgreSQL(&c));
    }
    c.ProviderName = "postgresql";
    EXPECT_TRUE(TFuncoesUniDAC::EhPostgreSQL(&c));
    auto q = TFuncoesUniDAC::CriaQuery(&c);
    // The options depend on the provider of the connection passed in, so ProviderName must be set
    // before CriaQuery. The connection is never opened here; creating the query only attaches it.
    EXPECT_EQ(q->SpecificOptions,
              QStringList({"PostgreSQL.ExtendedFieldsInfo=False", "PostgreSQL.UnknownAsString=True"}));
    EXPECT_FALSE(q->CachedUpdates);
    EXPECT_EQ(q->Connection(), &c);
}

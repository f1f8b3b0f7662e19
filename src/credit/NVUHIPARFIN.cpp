/*
 * Assembles SQL statements as text, line by line, and attaches the values that go with them. The
 * builders returning a TComandoSQL bind partner, document and branch by name, while periods, state
 * codes and sort orders are written into the text. The functions returning a QStringList bind
 * nothing, so their caller has to supply :FILCLI and :CODCLI. EstadosMarcados turns the ticked
 * filter tree into the state list that the print builders place inside IN ( ). Nothing is executed
 * here and no state is kept between calls, so the functions can be called in any order.
 */
#include "credit/NVUHIPARFIN.h"

#include "foundation/NVUFuncoes.h"
#include "platform/SysUtils.h"

namespace {

// Trims first, then pads on the left: "42" and " 42 " both become four blanks followed by "42".
// rightJustified does not cut by default, so a code longer than 6 characters passes through whole,
// and an empty one becomes six blanks.
QString Codigo6(const QString& Codigo) {
    return Codigo.trimmed().rightJustified(6, QLatin1Char(' '));
}

// Binds the partner under the two names the statements share. A builder that calls this must have
// both :FILCLI and :CODCLI in its text, whatever the columns they are compared with are called.
void Parceiro(TComandoSQL& c, const TFiltroFinanceiro& F) {
    c.Parametro(QStringLiteral("FILCLI"), F.FilCli.trimmed());
    c.Parametro(QStringLiteral("CODCLI"), Codigo6(F.CodCli));
}

// The period and branch lines of one half of the chart.
void FiltrosGrafico(TComandoSQL& c, const TFiltroFinanceiro& F, const QString& Data) {
    // Data is a column name that goes straight into the text, so it has to be a literal chosen by
    // the caller, not something typed on the screen.
    if (F.Periodo) c.Add(QStringLiteral("       AND %1").arg(ClausulaEntreDatas(Data, F.Inicial, F.Final)));
    // Writes the placeholder only. The value is bound once in MontaSQLGrafico under the same
    // trimmed-and-not-empty test; the two tests must stay equal, or the text and the bound values
    // would disagree.
    if (!F.FilFil.trimmed().isEmpty()) c.Add(QStringLiteral("       AND CODFIL  = :FILFIL"));
}

// The telephone or fax of the partner's first address that has one: "(area) number".
QString Telefone(const QString& Alias, const QString& Ddd, const QString& Numero, const QString& Nome,
                 int Tamanho) {
    // A correlated subquery: Alias must be a table alias of the outer statement that has FILCLI
    // and CODCLI. Addresses without a number are skipped, the rest are taken by CODFIL and NUMEND,
    // and the first one wins. Area "11" with number "1234" gives "(11)1234", a blank or null area
    // gives just "1234", and a partner with no number gives null. Tamanho cuts longer results. The
    // text ends in a comma, so another column has to follow it.
    return QStringLiteral(
               "       CAST((SELECT CASE WHEN TRIM(TEL.%2) <> '' THEN '(' || TRIM(TEL.%2) || ')' ELSE '' END"
               " || TRIM(TEL.%3)"
               " FROM TT_END TEL WHERE TEL.FILCLI = %1.FILCLI AND TEL.CODCLI = %1.CODCLI"
               " AND TRIM(TEL.%3) <> '' ORDER BY TEL.CODFIL, TEL.NUMEND LIMIT 1) AS VARCHAR(%5)) AS %4,")
        .arg(Alias, Ddd, Numero, Nome)
        .arg(Tamanho);
}

} // namespace

// Sums in two levels. Each half yields one row per distinct date, and the outer SELECT merges
// these by label and kind. Sales of 100 on 3 March 2024 and 50 on 20 March 2024 become one row:
// VALOR 150, MESANO "03/2024V", DATA 3 March.
TComandoSQL MontaSQLGrafico(const TFiltroFinanceiro& F) {
    TComandoSQL c;
    c.Add(QStringLiteral(
        "SELECT SUM(VALOR) AS VALOR, CAST(MESANO AS VARCHAR(10)) AS MESANO, TIPO, MIN(DATA) AS DATA FROM ("));
    c.Add(QStringLiteral("    SELECT SUM(VLRLIQ)  AS VALOR,"));
    // The letter at the end of the label keeps a month's sales and purchases distinct even where
    // only MESANO is read: "03/2024V" against "03/2024C".
    c.Add(QStringLiteral(
        "           TO_CHAR(DATHOR, 'MM') || '/' || TO_CHAR(DATHOR, 'YYYY') || 'V' AS MESANO, "));
    c.Add(QStringLiteral("           TRIM('V') as TIPO, DATHOR AS DATA"));
    c.Add(QStringLiteral("      FROM TT_VEN"));
    c.Add(QStringLiteral("     WHERE FILCLI  = :FILCLI"));
    c.Add(QStringLiteral("       AND CODCLI  = :CODCLI"));
    c.Add(QStringLiteral("       AND FLGEST <> 'C'"));
    c.Add(QStringLiteral("       AND LANVEN  = 'T'"));
    FiltrosGrafico(c, F, QStringLiteral("DATHOR"));
    // DATHOR is selected without an aggregate as DATA, so it must be in the GROUP BY too. That
    // splits a month into several rows, which the outer query adds up again.
    c.Add(QStringLiteral("     GROUP BY TO_CHAR(DATHOR, 'YYYY'), TO_CHAR(DATHOR, 'MM'), DATHOR"));
    c.Add(QStringLiteral("     UNION ALL"));
    c.Add(QStringLiteral("    SELECT SUM(VLRLIQ) AS VALOR,"));
    c.Add(QStringLiteral(
        "           TO_CHAR(DATCMP, 'MM') || '/' || TO_CHAR(DATCMP, 'YYYY') || 'C' AS MESANO, "));
    c.Add(QStringLiteral("           TRIM('C') AS TIPO, DATCMP AS DATA"));
    c.Add(QStringLiteral("      FROM TV_CMP"));
    // The same partner key is compared here with the supplier columns, so one pair of bound values
    // serves both halves and a partner who both buys and supplies shows in each.
    c.Add(QStringLiteral("     WHERE FILFOR  = :FILCLI"));
    c.Add(QStringLiteral("       AND CODFOR  = :CODCLI"));
    c.Add(QStringLiteral("       AND FLGEST <> 'D'"));
    FiltrosGrafico(c, F, QStringLiteral("DATCMP"));
    c.Add(QStringLiteral("    GROUP BY TO_CHAR(DATCMP, 'YYYY'), TO_CHAR(DATCMP, 'MM'), DATCMP"));
    c.Add(QStringLiteral("  ) INT"));
    c.Add(QStringLiteral("   GROUP BY MESANO, TIPO"));
    // DATA is the outer MIN(DATA), a real date. Sorting by MESANO would compare text and put
    // "01/2025" before "12/2024".
    c.Add(QStringLiteral("   ORDER BY DATA"));
    Parceiro(c, F);
    // One binding covers :FILFIL in both halves of the union.
    if (!F.FilFil.trimmed().isEmpty()) c.Parametro(QStringLiteral("FILFIL"), F.FilFil.trimmed());
    return c;
}

// Starts from TT_CLI and reaches both summaries through LEFT JOINs, so a partner with no payables
// or receivables still gets a row. The inner SELECTs filter by partner before the join, which is
// why the same two names recur.
QStringList SQLResumoFinanceiro() {
    // A summary without a row arrives as nulls, and one null operand would make a whole sum null;
    // each operand therefore falls back to 0.
    const auto z = [](const char* c) { return QStringLiteral("COALESCE(%1, 0)").arg(QLatin1String(c)); };
    // Six receivable columns make up this sum. RFC.VLRCCC is left out on purpose of the
    // arithmetic, since VLRSAL adds it as a separate term.
    const QString recebido = QStringList{z("RFC.VLRVEN"), z("RFC.VLRAVE"), z("RFC.VLRPGT"),
                                         z("RFC.VLRCAR"), z("RFC.VLRCHE"), z("RFC.VLRCCH")}
                                 .join(QStringLiteral(" + "));
    const QString pago =
        QStringList{z("RFF.VLRVEN"), z("RFF.VLRAVE"), z("RFF.VLRPGT")}.join(QStringLiteral(" + "));
    // VLRSAL is receivables minus payables plus RFC.VLRCCC: 500, 200 and 50 give 350. The brackets
    // around both sums matter, as without them only the first payable would be subtracted.
    // VLRSALLIM takes open values from CLI.VALOR1, with RFC.VLRCCC reducing what is used: 1000 -
    // (300 + 100 + 200 - 50) = 450. MEDATR tests TOTPAR for zero or null before dividing, and
    // truncates instead of rounding. Null dates become a blank date mask, so these columns are
    // text and cannot be sorted as dates.
    return {
        QStringLiteral("SELECT CLI.FILCLI, CLI.CODCLI,"),
        QStringLiteral("       %1 AS RFF_VLRVEN, %2 AS RFF_VLRAVE, %3 AS RFF_VLRPGT,")
            .arg(z("RFF.VLRVEN"), z("RFF.VLRAVE"), z("RFF.VLRPGT")),
        QStringLiteral("       %1 AS RFC_VLRVEN, %2 AS RFC_VLRAVE, %3 AS RFC_VLRCAR, %4 AS RFC_VLRCHE,")
            .arg(z("RFC.VLRVEN"), z("RFC.VLRAVE"), z("RFC.VLRCAR"), z("RFC.VLRCHE")),
        QStringLiteral("       %1 AS RFC_VLRCCH, %2 AS RFC_VLRPGT, %3 AS RFC_VLRCCC,")
            .arg(z("RFC.VLRCCH"), z("RFC.VLRPGT"), z("RFC.VLRCCC")),
        QStringLiteral("       CAST((%1) - (%2) + %3 AS NUMERIC(14,2)) AS VLRSAL,")
            .arg(recebido, pago, z("RFC.VLRCCC")),
        QStringLiteral("       CLI.TOTPAR, CLI.TOTATR, CLI.MAIATR, CLI.ULTCOM, CLI.VALOR1,"),
        QStringLiteral("       %1 AS LIMCHE,").arg(z("CLI.LIMCHE")),
        QStringLiteral("       CAST(%1 - (%2 + %3 + %4 - %5) AS NUMERIC(14,2)) AS VLRSALLIM,")
            .arg(z("CLI.VALOR1"), z("RFC.VLRVEN"), z("RFC.VLRAVE"), z("RFC.VLRCHE"), z("RFC.VLRCCC")),
        QStringLiteral("       CAST(%1 - %2 AS NUMERIC(14,2)) AS VLRSALLIMCHE,")
            .arg(z("CLI.LIMCHE"), z("RFC.VLRCHE")),
        QStringLiteral("       COALESCE(TO_CHAR(CLI.ULTCOM, 'DD/MM/YYYY'), '  /  /  ') AS ULTCOMFORMAT,"),
        QStringLiteral("       COALESCE(TO_CHAR(CLI.VALLIM, 'DD/MM/YYYY'), '  /  /  ') AS VALLIM,"),
        QStringLiteral(
            "       COALESCE(TO_CHAR(CLI.DATCRE, 'DD/MM/YYYY HH24:MI:SS'), '  /  /  ') AS DATCRE,"),
        QStringLiteral("       CAST(CASE WHEN COALESCE(CLI.TOTPAR, 0) = 0 THEN 0"),
        QStringLiteral("                 ELSE TRUNC(COALESCE(CLI.TOTATR, 0) / CLI.TOTPAR, 2) END AS "
                       "NUMERIC(14,2)) AS MEDATR"),
        QStringLiteral("  FROM TT_CLI CLI"),
        QStringLiteral(
            "       LEFT JOIN (SELECT * FROM TV_RFF WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI) RFF"),
        QStringLiteral("              ON RFF.FILCLI = CLI.FILCLI AND RFF.CODCLI = CLI.CODCLI"),
        QStringLiteral(
            "       LEFT JOIN (SELECT * FROM TV_RFC WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI) RFC"),
        QStringLiteral("              ON RFC.FILCLI = CLI.FILCLI AND RFC.CODCLI = CLI.CODCLI"),
        QStringLiteral(" WHERE CLI.FILCLI = :FILCLI"),
        QStringLiteral("   AND CLI.CODCLI = :CODCLI"),
    };
}

// SELECT * leaves the column set to the view, so a change in TV_IND_PGT reaches the readers of
// this query directly.
QStringList SQLIndicadoresCliente() {
    return {QStringLiteral("SELECT *"), QStringLiteral(" FROM TV_IND_PGT"),
            QStringLiteral("WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI")};
}

// Exactly one of three WHERE lines is written, and just the values that line names are bound with
// it.
TComandoSQL MontaSQLDivida(const QString& NumDoc, const QString& FilCli, const QString& CodCli) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT NUMDOC, DOCUME, CODFIL,(DIVIDA + CHEDEV) AS VLRDIV, "));
    c.Add(QStringLiteral("OCORRE, DESDIV, VENCIMENTO, cast(EMISSAO as date) as EMISSAO, PORTAD, PLANO   "));
    c.Add(QStringLiteral("  FROM TV_CLI_DIV"));
    const QString doc = NumDoc.trimmed();
    // The length after trimming decides. A company number (CNPJ) has 14 digits, the first 8 shared
    // by all its establishments: "12345678000100" searches "12345678%" and so finds the debts of
    // the sister establishments too.
    if (doc.size() == 14) {
        c.Add(QStringLiteral(" WHERE NUMDOC LIKE SUBSTR(:NUMDOC,1,8)||'%' "));
        c.Parametro(QStringLiteral("NUMDOC"), doc);
    } else if (!doc.isEmpty()) {
        // An 11-character personal number is compared whole. A longer text is cut to 11, and a
        // shorter one is used as it is, matching each document that begins with it.
        c.Add(QStringLiteral(" WHERE NUMDOC LIKE SUBSTR(:NUMDOC,1,11)||'%' "));
        c.Parametro(QStringLiteral("NUMDOC"), doc);
    } else {
        // An empty document needs its own branch: as a prefix it would turn into LIKE '%' and list
        // the debts of other partners as well.
        c.Add(QStringLiteral(" WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI  "));
        c.Parametro(QStringLiteral("FILCLI"), FilCli.trimmed());
        c.Parametro(QStringLiteral("CODCLI"), Codigo6(CodCli));
    }
    c.Add(QStringLiteral(" ORDER BY VENCIMENTO DESC "));
    return c;
}

// Returns one row per instalment, with the sale, customer and address columns repeated on each.
// Rows multiply if TT_CFG has more than one row or the customer has several in TT_SPC. FilFil
// plays no part in this statement.
TComandoSQL MontaSQLImpressaoVendas(const TFiltroFinanceiro& F, const QString& Estados, int Ordem) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT CLI.FILCLI, CLI.CODCLI,"));
    c.Add(QStringLiteral("       VEN.CODFIL, VEN.SEQUEN, "));
    c.Add(QStringLiteral(
        "       CAST(COALESCE(VEN.CODFIL,'')||'/'||COALESCE(VEN.DOCUME ,'') AS CHAR(20)) AS DOCUME,"));
    // SUBPAR is compared with ' 0', blank included, because it is stored as padded text.
    // Instalment "3" with SUBPAR ' 0' prints "3", with ' 1' it prints "3-1".
    c.Add(QStringLiteral(
        "       CAST(REC.NUMPAR || CASE WHEN REC.SUBPAR = ' 0' THEN '' ELSE '-' || LTrim(REC.SUBPAR) END "
        "AS VARCHAR(10)) AS DOCPAR, ENDE.ENDERE,"));
    c.Add(QStringLiteral("       CAST(ltrim(COALESCE(CLI.CODCLI,''))||' '||COALESCE(CLI.NOMCLI,'')||', '||"
                         "COALESCE(CLI.ULTNOM ,'') AS VARCHAR(100)) AS NOME,"));
    c.Add(QStringLiteral("       VEN.DATHOR,VEN.VLRLIQ,PLA.APEPGT,"));
    c.Add(QStringLiteral("       VDD.APEUSU AS VENDEDOR,"));
    c.Add(QStringLiteral("       REC.DATVEN,REC.VLRPAR,CAST(0 AS NUMERIC(14,2)) AS VLRTAX,"));
    // An instalment in state 'A' that has a card or cheque reference counts as paid by its VLRPGT,
    // just like one in state 'P'.
    c.Add(QStringLiteral("              CASE WHEN REC.FLGEST = 'P' THEN REC.VLRPGT"));
    c.Add(QStringLiteral(
        "                   WHEN REC.FLGEST = 'A' AND (REC.CARTAO IS NOT NULL OR REC.SEQCHE IS NOT NULL) "
        "THEN REC.VLRPGT"));
    c.Add(QStringLiteral("                   ELSE 0 END AS VLRPGT,"));
    // The complement of the previous column: an amount is owed only in state 'A' with neither card
    // nor cheque, so an instalment never shows in both. When CALCRECATU gives null, the face value
    // VLRPAR is used.
    c.Add(QStringLiteral(
        "              CASE WHEN REC.FLGEST = 'A' AND REC.CARTAO IS NULL AND REC.SEQCHE IS NULL THEN "
        "COALESCE(CALCRECATU(REC.CODFIL,REC.SEQUEN,REC.NUMPAR,REC.SUBPAR,0,REC.PAGAME),REC.VLRPAR)"));
    c.Add(QStringLiteral("                   ELSE 0 END AS VLRAPG,"));
    // The difference between the updated and the face value: 103.50 against 100.00 gives 3.50.
    // Card and cheque instalments in state 'A' are included here, unlike in VLRAPG.
    c.Add(QStringLiteral("              (CASE WHEN REC.FLGEST = 'A' THEN "
                         "CALCRECATU(REC.CODFIL,REC.SEQUEN,REC.NUMPAR,REC.SUBPAR,0,REC.PAGAME)-REC.VLRPAR"));
    c.Add(QStringLiteral("                   ELSE 0 END) AS VLRJUR,"));
    c.Add(QStringLiteral("       to_char(REC.PAGAME,'DD/MM/YYYY') AS PAGAME,"));
    c.Add(QStringLiteral("       USU.CODUSU AS USUCOD,"));
    c.Add(QStringLiteral("       USU.APEUSU AS USUNOM,"));
    c.Add(QStringLiteral("       CFG.NOMEMP, "));
    c.Add(
        QStringLiteral("       CLI.NUMDOC, CLI.INSEST AS SEGDOC, TO_CHAR(CLI.DATNAS,'DD/MM/YYYY') AS DATNAS, "
                       "SPC.DDDCEL, SPC.NUMCEL, "));
    c.Add(QStringLiteral(
        "       ENDE.NUMERO, ENDE.BAIRRO, ENDE.COMPLE, ENDE.LOCTRA, ENDE.CODCEP, ENDE.CODLOG,"));
    c.Add(Telefone(QStringLiteral("CLI"), QStringLiteral("CODDDD"), QStringLiteral("NUMFON"),
                   QStringLiteral("TELEFONE"), 20));
    c.Add(Telefone(QStringLiteral("CLI"), QStringLiteral("DDDFAX"), QStringLiteral("NUMFAX"),
                   QStringLiteral("NUMFAX"), 20));
    c.Add(QStringLiteral("       ENDE.CODIBG,"));
    c.Add(QStringLiteral("       COALESCE(IBG.NOMMUN, ENDE.NOMCID) AS NOMCID"));
    c.Add(QStringLiteral(
        "  FROM TT_CLI CLI INNER JOIN TV_VEN VEN  ON VEN.FILCLI = CLI.FILCLI AND VEN.CODCLI = CLI.CODCLI"));
    // TT_VEN is joined beside the view TV_VEN to supply FILFAT and ENDFAT, which pick the address
    // of this sale among the customer's addresses.
    c.Add(QStringLiteral(
        "       INNER JOIN TT_VEN VENF ON VENF.CODFIL = VEN.CODFIL AND VENF.SEQUEN = VEN.SEQUEN"));
    // An outer join, so a sale whose address row does not exist still prints, with empty address
    // columns.
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_END ENDE ON ENDE.FILCLI = VEN.FILCLI AND ENDE.CODCLI = VEN.CODCLI"));
    c.Add(QStringLiteral(
        "                                  AND ENDE.CODFIL = VENF.FILFAT AND ENDE.NUMEND = VENF.ENDFAT"));
    c.Add(QStringLiteral(
        "       INNER JOIN TT_REC REC ON REC.CODFIL = VEN.CODFIL AND REC.SEQUEN = VEN.SEQUEN"));
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = REC.FILUSU AND USU.CODUSU = REC.CODUSU"));
    // Inner joins for plan and seller: a sale lacking either one drops out of the print together
    // with its instalments.
    c.Add(QStringLiteral(
        "       INNER JOIN TT_PLA PLA ON PLA.FILPGT = VEN.FILPGT AND PLA.CODPGT = VEN.CODPGT"));
    c.Add(QStringLiteral(
        "       INNER JOIN TT_USU VDD ON VDD.FILUSU = VEN.FILVEN AND VDD.CODUSU = VEN.CODVEN"));
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_SPC SPC ON SPC.FILCLI = CLI.FILCLI AND SPC.CODCLI = CLI.CODCLI"));
    c.Add(QStringLiteral("       LEFT OUTER JOIN TT_IBG IBG ON IBG.CODIBG = ENDE.CODIBG"));
    // The comma joins TT_CFG to every row. It binds more loosely than JOIN, so CFG cannot be used
    // in the ON conditions above, just in the select list and WHERE.
    c.Add(QStringLiteral("       ,TT_CFG CFG"));
    c.Add(QStringLiteral(" WHERE CLI.FILCLI = :FILCLI"));
    c.Add(QStringLiteral("   AND CLI.CODCLI = :CODCLI"));
    c.Add(QStringLiteral("   AND REC.FLGEST IN ('A','P')"));
    // Estados goes in as text, so it must already hold quoted codes such as 'C','Q'. With nothing
    // ticked the line is left out and sales of all states are listed.
    c.AddIf(QStringLiteral("   AND VEN.FLGEST IN ( %1 )").arg(Estados), !Estados.isEmpty());
    if (F.Periodo)
        c.Add(QStringLiteral("   AND %1")
                  .arg(ClausulaEntreDatas(QStringLiteral("VEN.DATHOR"), F.Inicial, F.Final)));
    // Items 0 and 2 both sort by ascending date here, since the statement has a single kind of
    // event. DOCPAR is the calculated column, while VEN.DOCUME is the view's own column and not
    // the text built above.
    static const char* const ordens[] = {
        "VEN.DATHOR , VEN.DOCUME,DOCPAR ", "VEN.DATHOR DESC , VEN.DOCUME,DOCPAR",
        "VEN.DATHOR, VEN.DOCUME,DOCPAR", "VEN.DOCUME,DOCPAR, VEN.DATHOR", "VEN.DOCUME,DOCPAR"};
    // The clamp keeps the index inside the table: -1, meaning no stored order, becomes 0, and 7
    // becomes 4.
    c.Add(QStringLiteral(" ORDER BY ") + QLatin1String(ordens[std::clamp(Ordem, 0, 4)]));
    Parceiro(c, F);
    return c;
}

// Repeats the customer, state and period conditions of MontaSQLImpressaoVendas so that both prints
// cover the same sales; a change to one filter belongs in the other too. CODFIL and SEQUEN tie an
// item to its sale. The quoted aliases are the exact column names, accents and capitals included.
TComandoSQL MontaSQLImpressaoItens(const TFiltroFinanceiro& F, const QString& Estados) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT IVE.CODFIL, IVE.SEQUEN, IVE.NUMITE AS \"Número\", IVE.QTDITE AS \"Qtde\","));
    c.Add(QStringLiteral("       CAST(IVE.QTDITE * IVE.VLRITE AS NUMERIC(14,2)) AS \"Valor Item\","));
    c.Add(QStringLiteral("       IVE.VLRITE AS \"Valor Unitário\", IPRF.REFPRO AS \"Referência\","));
    c.Add(QStringLiteral("       IPRF.DESMAT AS \"Descrição\", IPRF.ESPMAT AS \"Especificação\""));
    c.Add(QStringLiteral("  FROM TT_IVE IVE"));
    c.Add(QStringLiteral(" INNER JOIN TT_VEN VEN ON IVE.CODFIL = VEN.CODFIL AND IVE.SEQUEN = VEN.SEQUEN "));
    c.Add(QStringLiteral(" INNER JOIN TT_CLI CLI ON CLI.FILCLI = VEN.FILCLI AND CLI.CODCLI = VEN.CODCLI"));
    // Outer join on the full product key with colour and size, so an item without a match keeps
    // its quantity and value and loses just the descriptions.
    c.Add(QStringLiteral(
        " LEFT JOIN TV_IPR_FAST IPRF ON IPRF.FILMAT = IVE.FILMAT AND IPRF.CODMAT = IVE.CODMAT"));
    c.Add(QStringLiteral(
        "                          AND IPRF.CODCOR = IVE.CODCOR AND IPRF.CODTAM = IVE.CODTAM"));
    // The COALESCE keeps items whose SITKIT is null; a bare null <> '3' is not true and would drop
    // them.
    c.Add(QStringLiteral(" WHERE COALESCE(IVE.SITKIT, ' ') <> '3' "));
    c.Add(QStringLiteral("   AND CLI.FILCLI = :FILCLI AND CLI.CODCLI = :CODCLI"));
    c.AddIf(QStringLiteral(" AND VEN.FLGEST IN ( %1 )").arg(Estados), !Estados.isEmpty());
    if (F.Periodo)
        c.Add(QStringLiteral(" AND %1").arg(
            ClausulaEntreDatas(QStringLiteral("VEN.DATHOR"), F.Inicial, F.Final)));
    c.Add(QStringLiteral(" ORDER BY IVE.CODFIL, IVE.SEQUEN, IVE.NUMITE"));
    Parceiro(c, F);
    return c;
}

// Counterpart of the sales print, with one row per payable. The state line needs both ComEstados
// and a non-empty Estados, so passing false lists all purchase states even when codes are given.
TComandoSQL MontaSQLImpressaoCompras(const TFiltroFinanceiro& F, const QString& Estados, bool ComEstados,
                                     int Ordem) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT FORN.FILCLI, FORN.CODCLI, ENDE.ENDERE,"));
    c.Add(QStringLiteral(
        "       CAST(PAG.NUMPAR || CASE WHEN PAG.SUBPAR = ' 0' THEN '' ELSE '-' || LTRIM(PAG.SUBPAR) END"
        " AS VARCHAR(10)) AS DOCPAR,"));
    c.Add(QStringLiteral("       CAST(LTRIM(COALESCE(FORN.CODCLI,''))||' '||COALESCE(FORN.NOMCLI,'')||', '||"
                         "COALESCE(FORN.ULTNOM,'') AS VARCHAR(100)) AS NOME,"));
    c.Add(QStringLiteral("       COM.CODFIL, COM.SEQUEN, "));
    // Branch "01", series "A", subseries "1" and note "123" give "01/A/1-123". Null parts become
    // empty while the separators stay: "01//-123".
    c.Add(QStringLiteral(
        "       CAST(COM.CODFIL||'/'||TRIM(COALESCE(COM.CODSER,''))||'/'||TRIM(COALESCE(COM.SUBSER,''))"
        "||'-'||TRIM(COALESCE(COM.NUMNOT,'')) AS VARCHAR(30)) AS DOCUME,"));
    c.Add(QStringLiteral("       COM.DATOPE,COM.VLRLIQ,COM.CONPGT,"));
    c.Add(QStringLiteral("       CPD.APEUSU AS OPERADOR,"));
    c.Add(QStringLiteral("       PAG.DATVEN,PAG.VLRPAR,"));
    c.Add(QStringLiteral("       CASE PAG.FLGEST WHEN 'P' THEN PAG.VLRPGT ELSE 0 END AS VLRPGT,"));
    // Any state other than 'P' is owed in full here; there is no card or cheque exception as in
    // the sales print. VLRPAR stands in when CALCPAGATU gives null.
    c.Add(QStringLiteral("       CASE PAG.FLGEST WHEN 'P' THEN 0"));
    c.Add(QStringLiteral(
        "                       ELSE COALESCE(CALCPAGATU(PAG.CODFIL,PAG.SEQUEN,PAG.NUMPAR,PAG.SUBPAR,0),"
        "PAG.VLRPAR) END AS VLRAPG,"));
    c.Add(QStringLiteral("       to_char(PAG.DATPGT,'DD/MM/YYYY') AS PAGAME,"));
    c.Add(QStringLiteral("       USU.CODUSU AS USUCOD, USU.APEUSU AS USUNOM, CFG.NOMEMP,"));
    c.Add(QStringLiteral(
        "       FORN.NUMDOC, FCL.INSEST AS SEGDOC, TO_CHAR(FCL.DATNAS,'DD/MM/YYYY') AS DATNAS, "
        "ENDE.NUMERO, ENDE.BAIRRO, ENDE.COMPLE, ENDE.LOCTRA,"));
    // Cut at 14 characters, against 20 in the sales print: "(11)" leaves room for ten more.
    c.Add(Telefone(QStringLiteral("FORN"), QStringLiteral("CODDDD"), QStringLiteral("NUMFON"),
                   QStringLiteral("TELEFONE"), 14));
    c.Add(Telefone(QStringLiteral("FORN"), QStringLiteral("DDDFAX"), QStringLiteral("NUMFAX"),
                   QStringLiteral("NUMFAX"), 14));
    c.Add(QStringLiteral("       ENDE.NOMCID"));
    c.Add(QStringLiteral("  FROM TV_FOR FORN INNER JOIN TV_COM COM  ON COM.FILFOR = FORN.FILCLI AND "
                         "COM.CODFOR = FORN.CODCLI"));
    // TT_CLI is joined again under FCL for INSEST and DATNAS, which are read from the table and
    // not from the view TV_FOR.
    c.Add(QStringLiteral(
        "       INNER JOIN TT_CLI FCL ON FCL.FILCLI = FORN.FILCLI AND FCL.CODCLI = FORN.CODCLI"));
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_USU CPD ON CPD.FILUSU = COM.FILUSU AND CPD.CODUSU = COM.CODUSU"));
    c.Add(QStringLiteral(
        "       INNER JOIN TT_PAG PAG ON PAG.CODFIL = COM.CODFIL AND PAG.SEQUEN = COM.SEQUEN"));
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = PAG.FILUSU AND USU.CODUSU = PAG.CODUSU"));
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_END ENDE ON ENDE.FILCLI = FORN.FILCLI AND ENDE.CODCLI = FORN.CODCLI"));
    c.Add(QStringLiteral(
        "                                  AND ENDE.CODFIL = COM.FILEND AND ENDE.NUMEND = COM.NUMEND"));
    c.Add(QStringLiteral("       ,TT_CFG CFG "));
    c.Add(QStringLiteral(" WHERE FORN.FILCLI = :FILCLI"));
    c.Add(QStringLiteral("   AND FORN.CODCLI = :CODCLI"));
    c.Add(QStringLiteral("   AND PAG.FLGEST IN ('A','P','1','2') "));
    // Leaves out purchases whose supplier is the partner configured in TT_CFG. The COALESCEs
    // matter: with a null VC_FILCLI or VC_CODCLI the comparison would be null and no purchase at
    // all would be listed.
    c.Add(QStringLiteral(
        "   AND (COALESCE(COM.FILFOR ,'')|| COALESCE(COM.CODFOR,'')) <>  (COALESCE(CFG.VC_FILCLI ,'')|| "
        "COALESCE(CFG.VC_CODCLI,''))"));
    c.AddIf(QStringLiteral("   AND COM.FLGEST IN ( %1 )").arg(Estados), ComEstados && !Estados.isEmpty());
    if (F.Periodo)
        c.Add(QStringLiteral("   AND %1")
                  .arg(ClausulaEntreDatas(QStringLiteral("COM.DATOPE"), F.Inicial, F.Final)));
    // Bare DOCUME and DOCPAR refer to the calculated columns of the select list, so their aliases
    // cannot be renamed without changing these texts.
    static const char* const ordens[] = {"COM.DATOPE , DOCUME,DOCPAR ", "COM.DATOPE DESC , DOCUME,DOCPAR",
                                         "COM.DATOPE ,DOCUME,DOCPAR ", "DOCUME,DOCPAR, COM.DATOPE",
                                         "DOCUME,DOCPAR"};
    c.Add(QStringLiteral(" ORDER BY ") + QLatin1String(ordens[std::clamp(Ordem, 0, 4)]));
    Parceiro(c, F);
    return c;
}

QStringList SQLContatos() {
    // Unlike Telefone, this puts a blank after the area and yields an empty text, not null, when
    // both parts are absent: "11" and "1234" give "(11) 1234". The trailing comma means it cannot
    // be the last column.
    const auto tel = [](const char* ddd, const char* num, const char* nome) {
        return QStringLiteral(
                   "       CASE WHEN TRIM(COALESCE(%1,'')) <> '' THEN '(' || TRIM(%1) || ') ' ELSE '' END"
                   " || TRIM(COALESCE(%2,'')) AS %3,")
            .arg(QLatin1String(ddd), QLatin1String(num), QLatin1String(nome));
    };
    return {QStringLiteral("SELECT CON.CONTAT, CON.E_MAIL, CON.NOMTRA,"),
            tel("CON.DDDCON", "CON.TELCON", "NUMTEL"),
            tel("CON.DDDCEL", "CON.CELCON", "NUMCEL"),
            tel("CON.DDDFAX", "CON.NUMFAX", "NUMFAX"),
            QStringLiteral("       CON.DOCCON, CON.RETPRO"),
            QStringLiteral("  FROM TT_CON CON"),
            QStringLiteral(" WHERE CON.FILCLI = :FILCLI AND CON.CODCLI = :CODCLI"),
            QStringLiteral(" ORDER BY CON.NUMCON")};
}

// The first entry of the branch decides; a second one for the same branch would be ignored. The
// prints read an empty result as no state filter, not as no rows.
QString EstadosMarcados(TRamo Ramo, const std::vector<TRamoMarcado>& Ramos) {
    for (const TRamoMarcado& m : Ramos)
        if (m.Ramo == Ramo) return Codigos(m);
    return QString();
}

/*
 * Composes, without running it, the text of the SELECT that lists the average-cost movements of
 * one grade item over a period. An inner union puts an opening balance row before the movement
 * rows of a view, and the outer SELECT adds the product's classification, derives the averages and
 * applies the item and date filters to both. Agrupado switches the source view, the date filter
 * and the sort order together. The result is empty when the database kind is not supported.
 */
#include "foundation/NVUFNGERCustoMedio.h"

#include "foundation/NVUFuncoesBanco.h"
#include "foundation/NVUSQLAD.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"

namespace {
// The date is written day first and the mask says so, which keeps the statement independent of the
// session's date format.
QString Dia(const QDate& d) {
    return QStringLiteral("TO_DATE('") + d.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral("','DD/MM/YYYY')");
}
// hora must be given as hours, minutes and seconds on a 24-hour clock to fit the mask.
QString Momento(const QDate& d, const QString& hora) {
    return QStringLiteral("TO_DATE('") + d.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + hora +
           QStringLiteral("','DD/MM/YYYY HH24:MI:SS')");
}
} // namespace

QString MontaSQLMovimentoCustoMedio(const QString& CodFil, const QString& FilMat, const QString& CodMat,
                                    int CodCor, int CodTam, const QDate& DataInicial, const QDate& DataFinal,
                                    bool Agrupado) {
    if (!TipoBancoSuportado()) return QString();

    // the grade item, its texts quoted (a value is never taken for statement text)
    auto item = [&](const QString& a) {
        // The text starts with the equals sign, so the caller must write the CODFIL column just
        // before it; a is the alias for the remaining columns. The same condition thus serves SAL
        // inside the union and CM outside.
        return QStringLiteral(" = ") + QuotedStr(CodFil) + QStringLiteral(" AND ") + a +
               QStringLiteral(".FILMAT = ") + QuotedStr(FilMat) + QStringLiteral(" AND ") + a +
               QStringLiteral(".CODMAT = ") + QuotedStr(CodMat) + QStringLiteral(" AND ") + a +
               QStringLiteral(".CODCOR = ") + QString::number(CodCor) + QStringLiteral(" AND ") + a +
               QStringLiteral(".CODTAM = ") + QString::number(CodTam);
    };
    const QString inicio = Dia(DataInicial);
    // A call with a gap for its sixth argument, filled below with 1, 5 and 3 for the balance and
    // the two financial totals. The date is the day before DataInicial, so movements of the first
    // day are not already in the opening figures.
    const QString saldo =
        QStringLiteral("CUSTOMEDIO(SAL.CODFIL,SAL.FILMAT,SAL.CODMAT,SAL.CODCOR,SAL.CODTAM,%1,add_day(") +
        inicio + QStringLiteral(",-1),'T','T')");

    // Serves only to collect lines: it gets no connection and is never opened.
    TQuery rascunho;
    TSqlAdd s(&rascunho);
    s.Add(QStringLiteral("SELECT IPR.DEPART, IPR.CLASS1, IPR.CLASS2, IPR.CLASS3, IPR.CLASS4,"));
    // Changes the case of the text for display, so 'SALDO ANTERIOR' is shown as "Saldo Anterior".
    s.Add(QStringLiteral("       initcap(lower(CM.NATURE)) AS NATURE, CM.DOCUME, CM.QTDMOV, CM.TIPMOV,"));
    s.Add(QStringLiteral(
        "       CM.CODFIL, CM.FILMAT, CM.CODMAT, CM.CODCOR, CM.CODTAM, CM.DATMOV, CM.ORD_CM, CM.VLRMOV,"));
    // CASE without ELSE gives null, so rows with TIPMOV 'S', the mark of the opening balance, show
    // no date.
    s.Add(QStringLiteral("       CASE WHEN CM.TIPMOV <> 'S' THEN CM.DATMOV END AS DATA,"));
    s.Add(QStringLiteral("       CM.SAL_CM AS SALDO,"));
    s.Add(
        QStringLiteral("       CASE WHEN CM.QTDMOV = 0 THEN 0 ELSE CM.GER_CUSTO_UNI END AS GER_CUSTO_UNI,"));
    s.Add(
        QStringLiteral("       CASE WHEN CM.QTDMOV = 0 THEN 0 ELSE CM.FIS_CUSTO_UNI END AS FIS_CUSTO_UNI,"));
    s.Add(
        QStringLiteral("       CASE WHEN CM.SAL_CM = 0 THEN 0 ELSE CM.GER_CUSTO_UNI END AS OPE_GER_MEDIO,"));
    s.Add(
        QStringLiteral("       CASE WHEN CM.SAL_CM = 0 THEN 0 ELSE CM.FIS_CUSTO_UNI END AS OPE_FIS_MEDIO,"));
    s.Add(QStringLiteral("       CM.GER_CUSTO AS OPE_GER_CUSTO, CM.FIS_CUSTO AS OPE_FIS_CUSTO,"));
    // a balance below a thousandth truncates to 0: no average then
    s.Add(QStringLiteral("       CASE WHEN TRUNC(CM.SAL_CM, 3) = 0 THEN 0 "
                         "ELSE ROUND(ROUND(CM.GER_FINANC, 2) / TRUNC(CM.SAL_CM, 3), 4) END AS GER_MEDIO,"));
    // The test and the divisor use the same truncated balance, so a division by zero cannot occur.
    // A total of 100 over a balance of 3.0004 is divided by 3 and gives 33.3333, while a balance
    // of 0.0004 truncates to 0 and yields 0.
    s.Add(QStringLiteral("       CASE WHEN TRUNC(CM.SAL_CM, 3) = 0 THEN 0 "
                         "ELSE ROUND(ROUND(CM.FIS_FINANC, 2) / TRUNC(CM.SAL_CM, 3), 4) END AS FIS_MEDIO,"));
    s.Add(QStringLiteral("       CM.GER_CUSTO, CM.GER_FINANC, CM.FIS_CUSTO, CM.FIS_FINANC"));
    // The two halves of the union pair by position, so a column added here needs its counterpart
    // at the same place in the second SELECT.
    s.Add(QStringLiteral(
        "  FROM (SELECT 'SALDO ANTERIOR' AS NATURE, NULL AS DOCUME, 0.00 AS QTDMOV, 0.00 AS GER_CUSTO,"));
    s.Add(QStringLiteral(
        "               0.00 AS FIS_CUSTO, 0.00 AS GER_CUSTO_UNI, 0.00 AS FIS_CUSTO_UNI, 'S' AS TIPMOV,"));
    s.Add(QStringLiteral("               SAL.CODFIL, SAL.FILMAT, SAL.CODMAT, SAL.CODCOR, SAL.CODTAM,"));
    // The opening row is dated at the start of the period so that it passes the outer date filter.
    // Its ORD_CM of 0 is the lowest value ABS can give, which sorts it ahead of movements with any
    // other order number.
    s.Add(QStringLiteral("               ") + inicio +
          QStringLiteral(" AS DATMOV, 0 AS ORD_CM, NULL AS VLRMOV,"));
    s.Add(QStringLiteral("               ") + saldo.arg(1) + QStringLiteral(" AS SAL_CM,"));
    s.Add(QStringLiteral("               ") + saldo.arg(5) + QStringLiteral(" AS GER_FINANC,"));
    s.Add(QStringLiteral("               ") + saldo.arg(3) + QStringLiteral(" AS FIS_FINANC,"));
    s.Add(QStringLiteral("               NULL AS CODSER, trunc(") + inicio + QStringLiteral(") AS DATFIS"));
    s.Add(QStringLiteral("          FROM TT_SAL SAL"));
    s.Add(QStringLiteral("         WHERE SAL.CODMUL = 0 AND SAL.CODFIL") + item(QStringLiteral("SAL")));
    // TT_SAL may hold several rows for the item; grouping reduces them to one opening row.
    s.Add(QStringLiteral("         GROUP BY SAL.CODFIL, SAL.FILMAT, SAL.CODMAT, SAL.CODCOR, SAL.CODTAM"));
    // The opening row appears only when this balance is above zero; otherwise the list begins with
    // the movements.
    s.Add(QStringLiteral(
              "        HAVING CUSTOMEDIO(SAL.CODFIL,SAL.FILMAT,SAL.CODMAT,SAL.CODCOR,SAL.CODTAM,1,") +
          inicio + QStringLiteral(") > 0"));
    s.Add(QStringLiteral("        UNION ALL"));
    s.Add(QStringLiteral("        SELECT NATURE, DOCUME, QTDMOV, GER_CUSTO, FIS_CUSTO, GER_CUSTO_UNI, "
                         "FIS_CUSTO_UNI, TIPMOV,"));
    s.Add(QStringLiteral(
        "               CODFIL, FILMAT, CODMAT, CODCOR, CODTAM, DATMOV, ORD_CM, VLRMOV, SAL_CM,"));
    s.Add(QStringLiteral("               GER_FINANC, FIS_FINANC, CODSER, DATFIS"));
    if (Agrupado) {
        // The grouped view is also told the period through DATINI and DATFIM, which must equal the
        // two limits exactly.
        s.Add(QStringLiteral("          FROM TV_CUSMEDGRU"));
        s.Add(QStringLiteral("         WHERE DATINI = ") + inicio + QStringLiteral(" AND DATFIM = ") +
              Dia(DataFinal));
    } else {
        s.Add(QStringLiteral("          FROM TV_CUSMED"));
    }
    s.Add(QStringLiteral("       ) CM"));
    // An outer join, so a movement without a match in TV_IPR stays in the list with null
    // classification columns.
    s.Add(QStringLiteral(
        "       LEFT OUTER JOIN TV_IPR IPR ON IPR.FILMAT = CM.FILMAT AND IPR.CODMAT = CM.CODMAT"));
    s.Add(QStringLiteral(
        "                                 AND IPR.CODTAM = CM.CODTAM AND IPR.CODCOR = CM.CODCOR"));
    s.Add(QStringLiteral(" WHERE CM.CODFIL") + item(QStringLiteral("CM")));
    if (Agrupado) {
        // The upper limit runs to the last second of the day, since a plain date would stop at
        // midnight and lose that day's movements.
        s.Add(QStringLiteral("   AND CM.DATMOV BETWEEN ") + Momento(DataInicial, QStringLiteral("00:00:00")) +
              QStringLiteral(" AND ") + Momento(DataFinal, QStringLiteral("23:59:59")));
        s.Add(QStringLiteral(
            " ORDER BY CM.FILMAT, CM.CODMAT, CM.CODCOR, CM.CODTAM, ABS(CM.ORD_CM), TRUNC(CM.DATMOV)"));
    } else {
        // the wider range lets the server use its index on DATMOV; coupons count at their fiscal date
        s.Add(QStringLiteral("   AND CM.DATMOV BETWEEN ") +
              Momento(DataInicial.addDays(-1), QStringLiteral("00:00:00")) + QStringLiteral(" AND ") +
              Momento(DataFinal.addDays(1), QStringLiteral("23:59:59")));
        // A coupon moved shortly after midnight but with a fiscal date on the last day is kept:
        // the extra day of the range above lets it through and DATFIS decides. One whose two dates
        // lie further apart can still fall outside that range.
        s.Add(QStringLiteral("   AND ((CM.CODSER IN ('CF','TK') AND CM.DATFIS BETWEEN ") +
              Momento(DataInicial, QStringLiteral("00:00:00")) + QStringLiteral(" AND ") +
              Momento(DataFinal, QStringLiteral("23:59:59")) + QStringLiteral(")"));
        // The null test is needed because NOT IN gives no true result for a null CODSER. Without
        // it movements with no series would vanish, and so would the opening row, which has none.
        s.Add(QStringLiteral(
                  "     OR ((CM.CODSER IS NULL OR CM.CODSER NOT IN ('CF','TK')) AND CM.DATMOV BETWEEN ") +
              Momento(DataInicial, QStringLiteral("00:00:00")) + QStringLiteral(" AND ") +
              Momento(DataFinal, QStringLiteral("23:59:59")) + QStringLiteral("))"));
        // Sorts by day, then by order number and only then by time, so within a day ORD_CM
        // outranks the clock.
        s.Add(QStringLiteral(" ORDER BY TRUNC(CM.DATMOV), ABS(CM.ORD_CM), CM.DATMOV"));
    }
    // Has to come before the lines are read back from rascunho.
    s.Apply();
    return rascunho.SQL.Lines().join(QStringLiteral("\r\n"));
}

/*
 * Builds the SQL text that prices a grade and adds up what has already gone out of it; nothing is
 * run here, and the options decide which clauses the text carries. The price query joins the price
 * row to the campaigns in force for it, and an outer select then takes the campaign price or the
 * list price and orders the rows. The quantity queries add reservations or quotes to sales, and
 * can leave out one given document line so that it does not count against itself.
 */
#include "order/NVUConsultasPreco.h"

#include <QStringList>

namespace ConsultasPreco {
namespace {
// Adds the IPI rate to a price when the branch has DESIPI = 'T'; a missing rate counts as 0. The
// single arg call fills every %1, so a price of 100 with RESIPI 5 gives 105. A null price stays
// null, which lets the outer select fall back from PRECOP to PRECOV.
QString ComIPI(const QString& preco) {
    return QStringLiteral("CASE WHEN DFIL.DESIPI = 'T' THEN %1 + %1 * COALESCE(IPI.RESIPI, 0) / 100"
                          " ELSE %1 END")
        .arg(preco);
}
} // namespace

// The first test compares the exact moment, the second the day alone. The second keeps a campaign
// alive through its last day: with DATVAL on the 10th at 00:00, 15:00 on the 10th fails the first
// test but its truncated date passes the second. Without DATINI the campaign starts at DATINC, and
// a row without DATVAL does not match.
QString CampanhaEmVigor() {
    return QStringLiteral("(((SELECT AGORA()) BETWEEN COALESCE(CPM.DATINI, CPM.DATINC) AND CPM.DATVAL)"
                          " OR (TRUNC((SELECT AGORA())) BETWEEN COALESCE(CPM.DATINI, TRUNC(CPM.DATINC))"
                          " AND CPM.DATVAL))");
}

// Every campaign condition belongs in the ON clause of the outer join, not in the WHERE: a grade
// with no fitting campaign then still returns its price row with empty CPM columns. Moved to the
// WHERE, the same conditions would drop the price itself. The product is an inner join, so a grade
// without its TT_PRO row returns nothing.
QString Preco(bool Promocao, const TOpcoes& o) {
    QStringList in;
    in << QStringLiteral("SELECT PRE.FILPRE, PRE.CODPRE,")
       << QStringLiteral("       ") + ComIPI(QStringLiteral("PRE.PRECOV")) + QStringLiteral(" AS PRECOV,")
       << QStringLiteral("       ") + ComIPI(QStringLiteral("CPM.PRECOP")) + QStringLiteral(" AS PRECOP,");
    // PROMOC is 'N' for no campaign, 'Q' for a campaign open to any plan and 'E' for one tied to
    // the plan asked for. The join admits no other plan, so a campaign row with FILPGT filled is
    // already an exact match here.
    if (Promocao)
        in << QStringLiteral(
            "       CAST(CASE WHEN CPM.FILCPM IS NULL THEN 'N' WHEN CPM.FILPGT IS NULL THEN 'Q'"
            " ELSE 'E' END AS VARCHAR(1)) AS PROMOC,");
    else
        in << QStringLiteral("       CAST(CASE WHEN CPM.FILPGT IS NULL AND CPM.PRECOP IS NOT NULL THEN 'Q'"
                             " WHEN CPM.FILPGT = :FILPGT AND CPM.CODPGT = :CODPGT THEN 'E' ELSE 'N' END"
                             " AS VARCHAR(1)) AS PROMOC,");
    in << QStringLiteral("       CPM.QTDMAX AS QTDCPM, COALESCE(CPM.DATINI, CPM.DATINC) AS DATCPM,")
       << QStringLiteral("       CPM.FILLOT, CPM.SEQLOT, CPM.QTDMIN, CPM.FILCPM, CPM.SEQUEN AS SEQCPM,")
       << QStringLiteral("       CPM.CLILEV, CPM.TEMDES,")
       << QStringLiteral("       PRE.PERLUC AS PRE_PERLUC, PRE.PEROPEFIX AS PRE_PEROPEFIX,"
                         " PRE.DESFIX AS PRE_DESFIX,")
       << QStringLiteral("       PRE.LUCPRJ AS PRE_LUCPRJ, PRE.PERLUCPRJ AS PRE_PERLUCPRJ");
    if (!Promocao) in << QStringLiteral("     , COALESCE(PRE.DESMAX, 0) AS DESMAX, PRE.DESIDE, PLA.INDDES");
    in << QStringLiteral("  FROM TD_FIL DFIL") << QStringLiteral(" CROSS JOIN TT_PRE PRE")
       << QStringLiteral(
              "  LEFT OUTER JOIN TT_CPM CPM ON CPM.FILPRE = PRE.FILPRE AND CPM.CODPRE = PRE.CODPRE")
       << QStringLiteral("       AND CPM.FILMAT = PRE.FILMAT AND CPM.CODMAT = PRE.CODMAT")
       << QStringLiteral("       AND CPM.CODCOR = PRE.CODCOR AND CPM.CODTAM = PRE.CODTAM")
       << QStringLiteral("       AND ") + CampanhaEmVigor()
       << QStringLiteral("       AND ((CPM.FILPGT = :FILPGT AND CPM.CODPGT = :CODPGT) OR CPM.FILPGT IS NULL)")
       << QStringLiteral("       AND (CPM.FILPRO IS NULL OR CPM.FILPRO = :FILPRO)");
    // Without a lot, campaigns bound to one must be shut out, or their price would reach goods of
    // other lots.
    if (o.Lote)
        in << QStringLiteral("       AND ((CPM.FILLOT = :FILLOT AND CPM.SEQLOT = :SEQLOT)"
                             " OR (CPM.FILLOT IS NULL AND CPM.SEQLOT IS NULL))");
    else
        in << QStringLiteral("       AND CPM.FILLOT IS NULL AND CPM.SEQLOT IS NULL");
    // With a quantity of 8, a campaign with QTDMIN 10 is skipped and one with QTDMIN 5 or none is
    // kept. With no quantity known, only campaigns without a minimum can apply.
    if (o.Quantidade)
        in << QStringLiteral("       AND (CPM.QTDMIN <= :QUANTIDADE OR COALESCE(CPM.QTDMIN, 0) = 0)");
    else
        in << QStringLiteral("       AND COALESCE(CPM.QTDMIN, 0) = 0");
    if (!o.Retira) in << QStringLiteral("       AND CPM.CLILEV = 'F'");
    in << QStringLiteral(" INNER JOIN TT_PRO PRO ON PRO.FILMAT = PRE.FILMAT AND PRO.CODMAT = PRE.CODMAT")
       << QStringLiteral("  LEFT OUTER JOIN TD_IPI IPI ON IPI.CODTAB = PRO.RESIPI");
    // a document without a plan still gets its price
    if (!Promocao)
        in << QStringLiteral("  LEFT OUTER JOIN TT_PLA PLA ON PLA.FILPGT = :FILPGT AND PLA.CODPGT = :CODPGT");
    in << QStringLiteral(" WHERE PRE.FILMAT = :FILMAT AND PRE.CODMAT = :CODMAT")
       << QStringLiteral("   AND PRE.CODCOR = :CODCOR AND PRE.CODTAM = :CODTAM")
       << QStringLiteral("   AND PRE.FILPRE = :FILPRE AND PRE.CODPRE = :CODPRE")
       << QStringLiteral("   AND DFIL.CODFIL = :CODFIL");

    // These two lists serve both the select and the GROUP BY of the promotion query, so a column
    // added here stays valid in both. The inner select must supply it too.
    const QString comuns =
        QStringLiteral("INT.QTDCPM, INT.DATCPM, INT.FILLOT, INT.SEQLOT, INT.PRE_PERLUC, INT.PRE_PEROPEFIX,"
                       " INT.PRE_DESFIX, INT.PRE_LUCPRJ, INT.PRE_PERLUCPRJ, INT.QTDMIN");
    const QString marcas = QStringLiteral("INT.FILCPM, INT.SEQCPM, INT.CLILEV, INT.TEMDES");
    QStringList s;
    if (Promocao) {
        // Rows alike in all the grouped columns become one, with the lowest PRECOP. MIN also
        // settles the mark by letter order, 'E' before 'Q'. With PRECOV 100 and PRECOP 90, VLRITE
        // is 90; with no campaign it is 100.
        s << QStringLiteral("SELECT INT.FILPRE, INT.CODPRE, COALESCE(MIN(INT.PRECOP), INT.PRECOV) AS VLRITE,")
          << QStringLiteral("       MIN(INT.PRECOP) AS PRECOP, INT.PRECOV, MIN(INT.PROMOC) AS PROMOC,")
          << QStringLiteral("       ") + comuns + QStringLiteral(", ") + marcas;
    } else {
        // No grouping here: each fitting campaign gives its own row, so the order of the rows
        // matters to whoever reads just the first.
        s << QStringLiteral("SELECT INT.FILPRE, INT.CODPRE, COALESCE(INT.PRECOP, INT.PRECOV) AS VLRITE,")
          << QStringLiteral("       INT.PRECOP, INT.PRECOV, INT.PROMOC,")
          << QStringLiteral("       ") + comuns + QStringLiteral(", INT.DESMAX, INT.DESIDE, INT.INDDES, ") +
                 marcas;
    }
    s << QStringLiteral("  FROM (") + in.join(QLatin1Char('\n')) + QStringLiteral(") INT");
    if (Promocao)
        s << QStringLiteral(" GROUP BY INT.FILPRE, INT.CODPRE, INT.PRECOV, ") + comuns +
                 QStringLiteral(", ") + marcas;
    // CLILEV needs sorting only with Retira; otherwise the join has let through nothing but 'F',
    // and the campaign keys alone settle the order.
    s << (o.Retira ? QStringLiteral(" ORDER BY INT.CLILEV DESC NULLS LAST, INT.FILCPM, INT.SEQCPM")
                   : QStringLiteral(" ORDER BY INT.FILCPM, INT.SEQCPM"));
    return s.join(QLatin1Char('\n'));
}

// Three sums are stacked and added: 3 reserved, 10 sold and 2 returned give 11. UNION ALL is
// required, since a plain UNION would merge equal sums and count 5 reserved and 5 sold as 5. Each
// sum turns null into 0, so the total is never null.
QString QuantidadeVendidaPromocao(bool Lote, bool Linha) {
    const QString grade = QStringLiteral("%1.FILMAT = :FILMAT AND %1.CODMAT = :CODMAT AND %1.CODCOR = :CODCOR"
                                         " AND %1.CODTAM = :CODTAM");
    auto lote = [Lote](const char* alias) {
        return Lote ? QStringLiteral(" AND %1.FILLOT = :FILLOT AND %1.SEQLOT = :SEQLOT")
                          .arg(QLatin1String(alias))
                    : QString();
    };
    // The OR of differences leaves out just the line whose four keys all match; joining them with
    // AND would also drop other lines of the same document.
    const QString reservas =
        QStringLiteral(
            "SELECT COALESCE(SUM(IOR.QTDITE), 0) AS QTDMOV FROM TT_IOR IOR"
            " WHERE IOR.DATINC >= :INICIO AND COALESCE(IOR.PROMOC, 'N') <> 'N' AND IOR.FLGEST = 'R'"
            " AND ") +
        grade.arg(QStringLiteral("IOR")) + lote("IOR") +
        (Linha
             ? QStringLiteral(" AND (IOR.CODFIL <> :CODFIL OR IOR.NUMPED <> :NUMPED OR IOR.TIPPED <> :TIPPED"
                              " OR IOR.NUMITE <> :NUMITE)")
             : QString());
    // The %1 inside SUM stays open on purpose: grade and lot are filled with their alias before
    // they are appended, and the quantity goes in later, once plain and once negated.
    const QString vendas =
        QStringLiteral(
            "SELECT COALESCE(SUM(%1), 0) AS QTDMOV FROM TT_IVE IVE"
            " INNER JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN"
            " LEFT OUTER JOIN TD_NAT NAT ON NAT.CODTAB = VEN.NATURE"
            " WHERE COALESCE(IVE.VEN_DATHOR, VEN.DATVEN) >= :INICIO AND IVE.FILCPM IS NOT NULL AND ") +
        grade.arg(QStringLiteral("IVE")) + lote("IVE");
    const QString qtd = QStringLiteral("COALESCE(IVE.QTDMOV, IVE.QTDITE)");
    // The nature splits sales from returns, so a document falls in one part or the other. A sale
    // without a nature reads as ' ' and counts as a sale.
    return QStringLiteral("SELECT SUM(T.QTDMOV) AS QTDMOV FROM (\n") + reservas +
           QStringLiteral("\nUNION ALL\n") + vendas.arg(qtd) +
           QStringLiteral(" AND VEN.FLGEST IN ('E', 'R') AND COALESCE(NAT.TIPNAT, ' ') <> 'D'") +
           QStringLiteral("\nUNION ALL\n") + vendas.arg(QStringLiteral("-") + qtd) +
           QStringLiteral(" AND NAT.TIPNAT = 'D'") + QStringLiteral("\n) T");
}

// With Linha, quotes of all branches count except the given line; TIPPED is not compared because
// the query already fixes it at 'O'. A quote counts through the whole day of its DATVAL, as the
// clock is truncated. The two figures are added directly, so a null from TOTALVENDA would make the
// result null.
QString QuantidadeVendidaClienteMes(bool Linha) {
    return QStringLiteral(
               "SELECT TOTALVENDA(:INICIO, :FIM, :FILMAT, :CODMAT, :CODCOR, :CODTAM, :CODFIL, NULL, NULL,"
               " NULL, NULL, :FILCLI, :CODCLI)\n"
               "     + (SELECT COALESCE(SUM(IOR.QTDITE), 0) FROM TT_IOR IOR\n"
               "         INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL AND ORC.TIPPED = IOR.TIPPED"
               " AND ORC.NUMPED = IOR.NUMPED\n"
               "         WHERE IOR.FILMAT = :FILMAT AND IOR.CODMAT = :CODMAT AND IOR.CODCOR = :CODCOR"
               " AND IOR.CODTAM = :CODTAM\n"
               "           AND IOR.TIPPED = 'O' AND IOR.FLGEST IN ('A', 'R') AND COALESCE(ORC.TIPENT, ' ') "
               "<> '6'\n"
               "           AND ORC.DATVAL >= TRUNC(AGORA()) AND ORC.FILCLI = :FILCLI AND ORC.CODCLI = "
               ":CODCLI\n"
               "           AND ORC.FLGEST IN ('A', 'R')\n") +
           (Linha ? QStringLiteral("           AND (IOR.CODFIL <> :CODFIL OR IOR.NUMPED <> :NUMPED"
                                   " OR IOR.NUMITE <> :NUMITE)")
                  : QStringLiteral("           AND IOR.CODFIL = :CODFIL")) +
           QStringLiteral(") AS QTDVENDA\n  FROM DUAL");
}

} // namespace ConsultasPreco

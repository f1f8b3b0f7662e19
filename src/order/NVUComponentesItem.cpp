/*
 * Builds the SQL text that lists what a kit or a tint formula is made of, without touching the
 * database. Both lists share two fragments: the product and stock columns, which read the aliases
 * V and SAL, and the joins from Junta, which define them. The column fragment ends without a
 * comma, so it must stay last in the select list, right before FROM.
 */
#include "order/NVUComponentesItem.h"

namespace ComponentesItem {

namespace {

// The columns of the component product and its stock; V is the product view of the component
// and SAL its stock row (may be missing).
const char* const kProdutoEstoque =
    "       V.REFPRO, V.REFBAS, V.DESMAT, V.ESPMAT, V.ITEDIV, V.ITESUB, V.TIPPRO, V.VALEST,\n"
    "       V.UNIDAD AS MEDUNI,\n"
    "       CAST(:QTDVEN AS NUMERIC(15,4)) AS QTDVEN,\n"
    "       CAST(COALESCE(SAL.QTDEST, 0) AS NUMERIC(15,4)) AS QTDEST,\n"
    "       CAST(COALESCE(SAL.RESERV, 0) AS NUMERIC(15,4)) AS RESERV,\n"
    "       CAST(CASE WHEN V.CODSAL IS NOT NULL\n"
    "            THEN TRUNC(COALESCE(SAL.QTDEST, 0) / COALESCE(NULLIF(V.FATCON, 0), 1))\n"
    "                 - TRUNC(COALESCE(SAL.RESERV, 0) / COALESCE(NULLIF(V.FATCON, 0), 1))\n"
    "            ELSE COALESCE(SAL.QTDEST, 0) - COALESCE(SAL.RESERV, 0) END AS NUMERIC(15,4)) AS ESTOQUE\n";

// The arguments are column names pasted into the text, not bound values. SAL is matched on the
// component's own key and not on V, so stock is found even when the view has no row; CODSAL is
// then null and ESTOQUE is simply QTDEST - RESERV.
QString Junta(const char* filmat, const char* codmat, const char* codcor, const char* codtam) {
    return QStringLiteral("  LEFT OUTER JOIN TV_IPR_FAST V ON V.FILMAT = %1 AND V.CODMAT = %2\n"
                          "                              AND V.CODCOR = %3 AND V.CODTAM = %4\n"
                          "  LEFT OUTER JOIN TT_SAL SAL ON SAL.CODFIL = :CODFIL AND SAL.FILMAT = %1\n"
                          "                            AND SAL.CODMAT = %2 AND SAL.CODCOR = %3\n"
                          "                            AND SAL.CODTAM = %4 AND SAL.CODMUL = :CODMUL\n")
        .arg(QLatin1String(filmat), QLatin1String(codmat), QLatin1String(codcor), QLatin1String(codtam));
}

} // namespace

// The inner joins drop a component whose formula or TT_GRAXSC row is missing. For a colorant with
// QTDITE 1, QTDDPS is 6.49 under SISTIN 0 and 3.24 otherwise, a null SISTIN included.
QString SqlTinta() {
    return QStringLiteral(
               "SELECT CXS.FILMAT, CXS.CODMAT, CXS.CODCOR, CXS.CODTAM,\n"
               "       CXS.FILMAT AS FILITE, CXS.CODMAT AS CODITE, CXS.CODCOR AS CORITE,\n"
               "       CXS.CODTAM AS TAMITE,\n"
               "       TIN.CODEXT, ITI.QTDITE, ITI.TIPITI, ITI.NUMITE,\n"
               "       CAST(ITI.QTDITE * CAST(:QTDVEN AS NUMERIC(15,4)) AS NUMERIC(21,6)) AS QTDTOT,\n"
               "       CAST(CASE WHEN COALESCE(CXS.COD_BASE, 0) > 0 THEN 1\n"
               "                 ELSE TRUNC(ITI.QTDITE / CASE WHEN TIN.SISTIN = 0 THEN 0.154 ELSE 0.308 END, "
               "2)\n"
               "            END AS NUMERIC(15,2)) AS QTDDPS,\n") +
           QLatin1String(kProdutoEstoque) +
           QStringLiteral("  FROM TT_ITI ITI\n"
                          " INNER JOIN TT_TIN TIN ON TIN.CODFIL = ITI.CODFIL AND TIN.SEQUEN = ITI.SEQUEN\n"
                          " INNER JOIN TT_GRAXSC CXS ON CXS.CODFIL = ITI.FILCXS AND CXS.ID = ITI.ID_CXS\n") +
           Junta("CXS.FILMAT", "CXS.CODMAT", "CXS.CODCOR", "CXS.CODTAM") +
           QStringLiteral(" WHERE ITI.CODFIL = :FILTIN AND ITI.SEQUEN = :SEQTIN AND ITI.FLGATI = 'T'\n"
                          " ORDER BY ITI.TIPITI, ITI.NUMITE");
}

// Here FILMAT to CODTAM are the kit's own key and the component is in FILITE to TAMITE, so the
// joins use the latter; in SqlTinta both sets name the component. The casts of NULL and 0 give
// CODEXT and QTDDPS a definite type.
QString SqlKit() {
    return QStringLiteral(
               "SELECT KIT.FILMAT, KIT.CODMAT, KIT.CODCOR, KIT.CODTAM, KIT.SEQUEN,\n"
               "       KIT.FILITE, KIT.CODITE, KIT.CORITE, KIT.TAMITE,\n"
               "       CAST(NULL AS VARCHAR(20)) AS CODEXT, KIT.QTDITE,\n"
               "       CAST(KIT.QTDITE * CAST(:QTDVEN AS NUMERIC(15,4)) AS NUMERIC(21,4)) AS QTDTOT,\n"
               "       CAST(0 AS NUMERIC(15,2)) AS QTDDPS,\n") +
           QLatin1String(kProdutoEstoque) + QStringLiteral("  FROM TT_KIT KIT\n") +
           Junta("KIT.FILITE", "KIT.CODITE", "KIT.CORITE", "KIT.TAMITE") +
           QStringLiteral(" WHERE KIT.FILMAT = :FILMAT AND KIT.CODMAT = :CODMAT AND KIT.CODCOR = :CODCOR\n"
                          "   AND KIT.CODTAM = :CODTAM\n"
                          " ORDER BY V.DESMAT, KIT.SEQUEN");
}

// Yields one row even for a product that is no kit, with QTD 0. SqlKit's outer joins drop no
// component, so a count above 0 means that it has rows to list.
QString SqlContaKit() {
    return QStringLiteral(
        "SELECT COUNT(*) AS QTD\n"
        "  FROM TT_KIT\n"
        " WHERE FILMAT = :FILMAT AND CODMAT = :CODMAT AND CODCOR = :CODCOR AND CODTAM = :CODTAM");
}

} // namespace ComponentesItem

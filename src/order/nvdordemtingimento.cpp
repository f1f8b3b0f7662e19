/*
 * Reads the rows from which the tinting order is printed. One fixed statement joins a document's
 * lines to their tint formulas and the formulas' components; the constructor gives it to the query
 * once, and AbreOrdemTingimento binds the document key, opens the query and sets the display
 * formats. The dispensing quantity is computed in the SQL, so the caller just reads the open data
 * set.
 */
#include "order/nvdordemtingimento.h"

#include "foundation/NVUFNGER.h"

namespace {

// The inner joins on TT_BSC, TT_TIN and TT_ITI leave out lines without a tint, so a document
// without tints gives no rows. A null FLGEST counts as 'A', not cancelled. For a component that is
// not a base, a QTDITE of 1 gives TRUNC(1 / 0.154) = 6 when SISTIN is 0 and TRUNC(1 / 0.308) = 3
// otherwise, a null SISTIN included.
const char* const kOrdemTingimento =
    "SELECT ORC.PED_EM,\n"
    "       CONCAT(ORC.FILCLI, '/', ORC.CODCLI) AS CODIGOCLIENTE,\n"
    "       CONCAT(CLI.NOMCLI, ' ', CLI.ULTNOM) AS NOMECLIENTE,\n"
    "       CONCAT(ORC.FILVEN, '/', ORC.CODVEN) AS CODIGOVENDEDOR,\n"
    "       CONCAT(VEN.NOMCLI, ' ', VEN.ULTNOM) AS NOMEVENDEDOR,\n"
    "       USU.NOMUSU,\n"
    "       IOR.CODFIL, IOR.NUMPED, IOR.TIPPED, IOR.NUMITE, IOR.QTDITE, PRO.REFPRO,\n"
    "       TIN.DESMAT, TIN.ESPMAT, TIN.CODEXT, PRO.ITEDIV, PRO.ITESUB,\n"
    "       CASE WHEN TIN.ESPMAT IS NULL THEN TIN.DESMAT ELSE CONCAT(TIN.DESMAT, ' - ', TIN.ESPMAT) END\n"
    "         AS PRODUTO,\n"
    "       CMP.REFPRO AS REFITI, CMP.DESMAT AS DESITI, CMP.ESPMAT AS ESPITI, CMP.ITEDIV AS DIVITI,\n"
    "       CMP.ITESUB AS SUBITI,\n"
    "       CASE WHEN NULLIF(TRIM(CMP.ESPMAT), '') IS NULL THEN CMP.DESMAT\n"
    "            ELSE CONCAT(CMP.DESMAT, ' - ', CMP.ESPMAT) END AS ITI,\n"
    "       CAST(COALESCE(IOR.QTDITE, 0) AS NUMERIC(15,4)) AS QTDVEN,\n"
    "       CAST(ITI.QTDITE * CAST(COALESCE(IOR.QTDITE, 0) AS NUMERIC(15,4)) AS NUMERIC(21,6)) AS QTDTOT,\n"
    "       CAST(CASE WHEN ITI.TIPITI = 'B' THEN 1\n"
    "                 ELSE TRUNC(ITI.QTDITE / CASE WHEN TIN.SISTIN = 0 THEN 0.154 ELSE 0.308 END)\n"
    "            END AS NUMERIC(15,2)) AS QTDDPS,\n"
    "       CASE WHEN ITI.TIPITI = 'B' THEN 'Base' ELSE 'Pigmento' END AS TIPITE,\n"
    "       ITI.TIPITI\n"
    "  FROM TT_IOR IOR\n"
    " INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL AND ORC.TIPPED = IOR.TIPPED AND ORC.NUMPED = "
    "IOR.NUMPED\n"
    "  LEFT OUTER JOIN TT_CLI CLI ON CLI.FILCLI = ORC.FILCLI AND CLI.CODCLI = ORC.CODCLI\n"
    "  LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = ORC.FILVEN AND USU.CODUSU = ORC.CODVEN\n"
    "  LEFT OUTER JOIN TT_CLI VEN ON VEN.FILCLI = USU.FILCLI AND VEN.CODCLI = USU.CODCLI\n"
    "  LEFT OUTER JOIN TV_IPR_FAST PRO ON PRO.FILMAT = IOR.FILMAT AND PRO.CODMAT = IOR.CODMAT\n"
    "                                AND PRO.CODCOR = IOR.CODCOR AND PRO.CODTAM = IOR.CODTAM\n"
    " INNER JOIN TT_BSC BSC ON BSC.FILPED = IOR.CODFIL AND BSC.TIPPED = IOR.TIPPED\n"
    "                      AND BSC.NUMPED = IOR.NUMPED AND BSC.ITEPED = IOR.NUMITE\n"
    "                      AND COALESCE(BSC.FLGEST, 'A') <> 'C'\n"
    " INNER JOIN TT_TIN TIN ON TIN.CODFIL = BSC.FILTIN AND TIN.SEQUEN = BSC.SEQTIN\n"
    " INNER JOIN TT_ITI ITI ON ITI.CODFIL = TIN.CODFIL AND ITI.SEQUEN = TIN.SEQUEN AND ITI.FLGATI = 'T'\n"
    "  LEFT OUTER JOIN TT_GRAXSC CXS ON CXS.CODFIL = ITI.FILCXS AND CXS.ID = ITI.ID_CXS\n"
    "  LEFT OUTER JOIN TV_IPR_FAST CMP ON CMP.FILMAT = CXS.FILMAT AND CMP.CODMAT = CXS.CODMAT\n"
    "                                AND CMP.CODCOR = CXS.CODCOR AND CMP.CODTAM = CXS.CODTAM\n"
    " WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED\n"
    "   AND COALESCE(IOR.FLGEST, 'A') <> 'C'\n"
    " ORDER BY IOR.NUMPED, IOR.NUMITE, ITI.TIPITI, CMP.DESMAT";

} // namespace

// Sets the connection and text without opening, so Db can still be disconnected at this point.
TdmImpressaoOrdemTingimento::TdmImpressaoOrdemTingimento(TCustomConnection* Db) {
    qr_ItemXItemTinta.SetConnection(Db);
    qr_ItemXItemTinta.SQL.SetText(QLatin1String(kOrdemTingimento));
}

// Can be called again for another document: the previous rows are closed before the three key
// parameters change.
void TdmImpressaoOrdemTingimento::AbreOrdemTingimento(const QString& CODFIL, const QString& TIPPED,
                                                      const QString& NUMPED) {
    TUniQuery& q = qr_ItemXItemTinta;
    q.Close();
    q.ParamByName(QStringLiteral("CODFIL"))->SetAsString(CODFIL);
    q.ParamByName(QStringLiteral("TIPPED"))->SetAsString(TIPPED);
    q.ParamByName(QStringLiteral("NUMPED"))->SetAsString(NUMPED);
    q.Open();
    // The formats go on the field objects, so they are set after Open, when the fields of the
    // result exist.
    FormataCampoNumerico(q.FieldByName(QStringLiteral("QTDITE")), 12, 4);
    FormataCampoNumerico(q.FieldByName(QStringLiteral("QTDDPS")), 12, 2);
}

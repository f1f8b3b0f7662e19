/*
 * Prepares the queries of the terminal settings on one shared connection. The constructor only
 * names them, connects them and gives them their SQL; it opens none, so the caller fills in the
 * parameters and opens each query when its data is needed.
 */
#include "shell/nvdConfi.h"

TdmConfigura::TdmConfigura(TDatabase* Db) {
    for (auto [q, nome] : {std::pair{&qr_TabPreco, "qr_TabPreco"},
                           std::pair{&qr_TabPrecoFil, "qr_TabPrecoFil"}, std::pair{&qr_Usuario, "qr_Usuario"},
                           std::pair{&qr_Filial, "qr_Filial"}, std::pair{&qr_Ope, "qr_Ope"}}) {
        q->Name = QString::fromLatin1(nome);
        q->DatabaseName = QStringLiteral("Geral");
        q->SetConnection(Db);
    }
    // A negative SIGNAT marks the table in its description; a null one does not. FILCODPRE joins
    // both key parts into one value, '01' and 5 giving '015' padded to eight characters, and the
    // coalesce keeps a null part from making the whole key null.
    qr_TabPreco.SQL.Assign(QStringList{
        QStringLiteral("SELECT CODFIL, CODPRE, CASE WHEN SIGNAT < 0 THEN DESPRE || ' - DESATIVADA' ELSE "
                       "DESPRE END AS DESPRE,"),
        QStringLiteral("       SIGNAT,"),
        QStringLiteral(
            "       CAST(coalesce(CODFIL,'')||coalesce(to_char(CODPRE),'') AS CHAR(8)) AS FILCODPRE"),
        QStringLiteral("  FROM TT_TPR"), QStringLiteral("WHERE CATEG1 IS NULL"),
        QStringLiteral("     AND CATEG2 IS NULL"), QStringLiteral("    AND CATEG3 IS NULL"),
        QStringLiteral(" ORDER BY DESPRE")});
    // A table without rows in TT_TPRXFIL is open to every branch; one with rows appears only if
    // :CODFIL is among them.
    qr_TabPrecoFil.SQL.Assign(QStringList{
        QStringLiteral("SELECT TPR.CODFIL, TPR.CODPRE, TPR.DESPRE,"),
        QStringLiteral(
            "       CAST(coalesce(TPR.CODFIL,'')||coalesce(to_char(TPR.CODPRE),'') AS CHAR(8)) AS FILCODPRE"),
        QStringLiteral("  FROM TT_TPR TPR"), QStringLiteral("  LEFT JOIN TT_TPRXFIL TXF"),
        QStringLiteral("    ON TXF.FILPRE = TPR.CODFIL"), QStringLiteral("   AND TXF.CODPRE = TPR.CODPRE"),
        QStringLiteral(" WHERE COALESCE(TPR.SIGNAT, 0) >= 0"),
        QStringLiteral("   AND (TXF.CODFIL IS NULL OR TXF.CODFIL = :CODFIL)"),
        QStringLiteral(" ORDER BY TPR.DESPRE")});
    // An unknown user and a deactivated one look the same: no row.
    qr_Usuario.SQL.Assign(QStringList{
        QStringLiteral("SELECT PERMISSOESUSUARIO(USU.FILUSU,USU.CODUSU) AS PERMIS, USU.*"),
        QStringLiteral("  FROM TT_USU USU"), QStringLiteral(" WHERE COALESCE(USU.SIGNAT,0) >= 0"),
        QStringLiteral("   AND USU.FILUSU = :FILUSU"), QStringLiteral("   AND USU.CODUSU = :CODUSU")});
    qr_Filial.SQL.Assign(QStringList{QStringLiteral("SELECT *"), QStringLiteral("  FROM TD_FIL"),
                                     QStringLiteral(" WHERE CODFIL = :CODFIL")});
    // ORDEM fixes the order, which UNION ALL does not promise. A branch with DAVFIS and PREVEN at
    // 'T' and :PERMITE_OS at 'F' gets O and P, without S.
    qr_Ope.SQL.Assign(QStringList{
        QStringLiteral("SELECT TIPPED, NOMOPE FROM ("),
        QStringLiteral("SELECT 1 AS ORDEM, 'O' AS TIPPED, 'DAV' AS NOMOPE FROM TD_FIL"),
        QStringLiteral(" WHERE CODFIL = :CODFIL AND (DAVFIS = 'T' OR DAVNFS = 'T')"),
        QStringLiteral("UNION ALL"), QStringLiteral("SELECT 2, 'S', 'DAV-OS' FROM TD_FIL"),
        QStringLiteral(" WHERE CODFIL = :CODFIL AND (DAVFIS = 'T' OR DAVNFS = 'T') AND :PERMITE_OS = 'T'"),
        QStringLiteral("UNION ALL"), QStringLiteral("SELECT 3, 'P', 'Pré-Venda' FROM TD_FIL"),
        QStringLiteral(" WHERE CODFIL = :CODFIL AND PREVEN = 'T') OPE"), QStringLiteral(" ORDER BY ORDEM")});
}

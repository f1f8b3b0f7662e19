/*
 * Lists the grade items that carry one supplier's reference, for the user to tick. AbreItens binds
 * the three-part key, opens the list and then locks each column except the tick.
 */
#include "lookups/NVDLCPMR.h"

#include "lookups/NVULookup.h"

TdmBuscaProdRef::TdmBuscaProdRef(TCustomConnection* Db) : db_(Db) {
    qr_Produto.Name = QStringLiteral("qr_Produto");
    qr_Produto.CachedUpdates = true;
    // VIRTUAL is a constant of the SELECT and not a table column, so each opening starts with all
    // items unticked ('F').
    qr_Produto.SQL.Assign(QStringList{
        QStringLiteral("SELECT CAST('F' AS CHAR(1)) AS VIRTUAL, PRO.CODMAT, PRO.DESMAT, GRA.REFPRO,"),
        QStringLiteral(
            "       GRA.ITEDIV AS DESDIV, GRA.ITESUB AS DESSUB, GRA.FILMAT, GRA.CODCOR, GRA.CODTAM"),
        QStringLiteral(
            "  FROM TT_REF REF INNER JOIN TT_GRA GRA ON GRA.FILMAT = REF.FILMAT AND GRA.CODMAT = REF.CODMAT"),
        QStringLiteral(
            "                                      AND GRA.CODCOR = REF.CODCOR AND GRA.CODTAM = REF.CODTAM"),
        QStringLiteral("       INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT"),
        QStringLiteral(" WHERE REF.FILFOR = :FILFOR AND REF.CODFOR = :CODFOR AND REF.REFFOR = :REFFOR"),
        QStringLiteral(" ORDER BY PRO.DESMAT")});
}

int TdmBuscaProdRef::AbreItens(const QString& FilFor, const QString& CodFor, const QString& RefFor) {
    qr_Produto.Close();
    qr_Produto.SetConnection(ConexaoBDE(db_));
    qr_Produto.ParamByName(QStringLiteral("FILFOR"))->SetValue(FilFor);
    qr_Produto.ParamByName(QStringLiteral("CODFOR"))->SetValue(CodFor);
    qr_Produto.ParamByName(QStringLiteral("REFFOR"))->SetValue(RefFor);
    qr_Produto.Open();
    // Runs after Open, on the fields of the opened result. The name test ignores case because a
    // server may return unquoted column names in lower case; "virtual" must stay editable too, or
    // nothing could be ticked.
    for (int i = 0; i < qr_Produto.FieldCount(); ++i)
        qr_Produto.Fields(i)->ReadOnly =
            qr_Produto.Fields(i)->FieldName.compare(QLatin1String("VIRTUAL"), Qt::CaseInsensitive) != 0;
    return qr_Produto.RecordCount();
}

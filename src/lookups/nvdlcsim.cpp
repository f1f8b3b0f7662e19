/*
 * Lists the grade items registered as similar to the one whose reference is given, and tells the
 * reference of the row the cursor is on. The SQL is fixed at construction; each opening only sets
 * the connection and the reference.
 */
#include "lookups/nvdlcsim.h"

#include "foundation/NVDDB.h"
#include "platform/SysUtils.h"

TdmAchaSimilar::TdmAchaSimilar(TCustomConnection* Db) : db_(Db) {
    Similares.Name = QStringLiteral("Similares");
    // TV_IPR is joined twice, as IPR for the item asked for and as IPRS for its similar one. The
    // link is read in one direction: a row from A to B lists B for A, but not A for B.
    Similares.SQL.Assign(QStringList{
        QStringLiteral("SELECT SIM.*,"),
        QStringLiteral(
            "       IPR.REFPRO, IPR.DESMAT, IPR.ESPMAT, IPR.ITEDIV, IPR.ITESUB, IPR.UNIDAD, IPR.PRECOV,"),
        QStringLiteral(
            "       IPRS.REFPRO AS SIMREFPRO, IPRS.DESMAT AS SIMDESMAT, IPRS.ESPMAT AS SIMESPMAT,"),
        QStringLiteral(
            "       IPRS.ITEDIV AS SIMITEDIV, IPRS.ITESUB AS SIMITESUB, IPRS.UNIDAD AS SIMUNIDAD,"),
        QStringLiteral("       IPRS.PRECOV AS SIMPRECOV"),
        QStringLiteral("  FROM TT_SIM SIM INNER JOIN TV_IPR IPR ON SIM.FILMAT = IPR.FILMAT AND SIM.CODMAT = "
                       "IPR.CODMAT AND SIM.CODCOR = IPR.CODCOR AND SIM.CODTAM = IPR.CODTAM"),
        QStringLiteral(
            "  INNER JOIN TV_IPR IPRS ON SIM.FILSIM = IPRS.FILMAT AND SIM.CODSIM = IPRS.CODMAT AND "
            "SIM.CORSIM = IPRS.CODCOR AND SIM.TAMSIM = IPRS.CODTAM"),
        QStringLiteral(" WHERE IPR.REFPRO=:REFPRO"), QStringLiteral(" ORDER BY IPRS.REFPRO")});
}

void TdmAchaSimilar::Abre(const QString& RefPro) {
    Similares.Close();
    // Without a connection of its own it uses the one of dmGeral, looked up on each opening
    // because dmGeral may not exist yet at construction.
    Similares.SetConnection(db_ ? db_ : (dmGeral ? &dmGeral->Db : nullptr));
    Similares.ParamByName(QStringLiteral("REFPRO"))->SetValue(RefPro);
    Similares.Open();
}

QString TdmAchaSimilar::ReferenciaAtual() const {
    if (!Similares.Active() || Similares.IsEmpty()) return {};
    return Similares.FieldByName(QStringLiteral("SIMREFPRO"))->AsString();
}

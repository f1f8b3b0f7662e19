/*
 * Binds four queries to one connection and gives two of them their SQL text without opening any,
 * while the first instance built also serves as the global one until it is destroyed.
 */
#include "business/NVDATUIFC.h"

#include "foundation/NVDDB.h"

TdmAtualizaIFC* dmAtualizaIFC = nullptr;

TdmAtualizaIFC::TdmAtualizaIFC(TCustomConnection* conexao)
    : FDb(conexao ? conexao : (dmGeral ? &dmGeral->Db : nullptr)) {
    for (TUniQuery* q : {&qr_IFC, &qr_MIFC, &qr_Auxiliar, &qr_PXF})
        q->SetConnection(FDb);
    // The condition matches no row, so opening this text gives the columns of TT_IFC without data.
    qr_IFC.SQL.Assign(QStringList{QStringLiteral("SELECT IFC.* FROM TT_IFC IFC WHERE 1 = 0")});
    qr_PXF.SQL.Assign(QStringList{
        QStringLiteral("SELECT PXF.FILMAT, PXF.CODMAT, PXF.CODCOR, PXF.CODTAM, PXF.FILFOR, PXF.CODFOR,"),
        QStringLiteral("       PXF.PRESIM, PXF.DACSIM, PXF.FRESIM"), QStringLiteral("  FROM TT_PXF PXF"),
        QStringLiteral(" WHERE PXF.FILMAT = :FILMAT"), QStringLiteral("   AND PXF.CODMAT = :CODMAT"),
        QStringLiteral("   AND PXF.CODCOR = :CODCOR"), QStringLiteral("   AND PXF.CODTAM = :CODTAM"),
        QStringLiteral("   AND PXF.FILFOR = :FILFOR"), QStringLiteral("   AND PXF.CODFOR = :CODFOR"),
        QStringLiteral("   AND PXF.TIPFOR = :TIPFOR")});
    if (!dmAtualizaIFC) dmAtualizaIFC = this;
}

TdmAtualizaIFC::~TdmAtualizaIFC() {
    // A later instance did not take the global pointer, so its end leaves it alone.
    if (dmAtualizaIFC == this) dmAtualizaIFC = nullptr;
}

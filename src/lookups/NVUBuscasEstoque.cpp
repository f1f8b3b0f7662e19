/*
 * Passes the stock inquiries' searches on to functions installed at run time, one slot for each
 * search. Without an installed grade search the typed code is checked against the database;
 * without a product search nothing is chosen.
 */
#include "lookups/NVUBuscasEstoque.h"

#include "platform/Connection.h"

namespace {
// A local static exists from the first call on, so registering works however early it happens.
TLocalizaGradeEstoque& Grade() {
    static TLocalizaGradeEstoque f;
    return f;
}
TLocalizaProdutoEstoque& Produto() {
    static TLocalizaProdutoEstoque f;
    return f;
}
} // namespace

void RegistraLocalizaGradeEstoque(TLocalizaGradeEstoque Localiza) {
    Grade() = std::move(Localiza);
}

bool LocalizaGradeEstoque(QString& RefPro, bool AceitaBasicaEAN, TCustomConnection* Conexao) {
    // An installed search decides alone, and Conexao is not used.
    if (Grade()) return Grade()(RefPro, AceitaBasicaEAN);
    if (RefPro.trimmed().isEmpty() || !Conexao) return false;
    QString sql = QStringLiteral("SELECT COUNT(*) FROM TT_GRA GRA WHERE GRA.REFPRO = :CODIGO");
    if (AceitaBasicaEAN)
        sql += QStringLiteral(
            " OR EXISTS (SELECT 1 FROM TT_PRO PRO WHERE PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT"
            " AND PRO.REFBAS = :CODIGO) OR EXISTS (SELECT 1 FROM TT_EAN EAN WHERE EAN.FILMAT = GRA.FILMAT"
            " AND EAN.CODMAT = GRA.CODMAT AND EAN.CODCOR = GRA.CODCOR AND EAN.CODTAM = GRA.CODTAM"
            " AND EAN.CODEAN = :CODIGO)");
    // A base reference shared by several grade items counts them all and still answers true.
    return Conexao->SelectValue(sql, {{QStringLiteral("CODIGO"), RefPro}}).toInt() > 0;
}

void RegistraLocalizaProdutoEstoque(TLocalizaProdutoEstoque Localiza) {
    Produto() = std::move(Localiza);
}

bool LocalizaProdutoEstoque(QString& FilMat, QString& CodMat) {
    return Produto() ? Produto()(FilMat, CodMat) : false;
}

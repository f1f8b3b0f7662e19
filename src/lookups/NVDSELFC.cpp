/*
 * Finds the SelfColor productions that no document uses yet and turns the chosen one into lines
 * for the order screen. Pesquisa builds the statement from the filters, binds its values and opens
 * qr_BaseCor; the row that query stands on is then the input of LinhasProducao, which loads its
 * colorants into qr_Colorantes. Pesquisa must therefore run first, and moving the cursor of
 * qr_BaseCor changes what LinhasProducao gives. Both statements share ColunasProduto, so
 * productions and colorants carry the same product columns.
 */
#include "lookups/NVDSELFC.h"

#include "lookups/NVULookup.h"

#include <QTime>

TdmSelfColor* dmSelfColor = nullptr;

namespace {

// The product columns of a production or colorant, with its smallest sale reference.
void ColunasProduto(TComandoSQL& c) {
    // The caller's FROM must supply the alias IPR, and FROM must follow directly, since the last
    // column ends without a comma. MIN keeps the subquery to one value when a product has several
    // barcodes; a product with none gives null.
    c.Add(QStringLiteral("IPR.REFPRO, IPR.DESMAT, IPR.ESPMAT, IPR.ITEDIV AS DIVISAO,"));
    c.Add(QStringLiteral("IPR.ITESUB AS SUBDIVISAO, IPR.SIGNAT, IPR.REFBAS, IPR.FLGSER,"));
    c.Add(QStringLiteral("CAST((SELECT MIN(EAN.CODEAN) FROM TT_EAN EAN"));
    c.Add(QStringLiteral("WHERE IPR.FILMAT = EAN.FILMAT AND IPR.CODMAT = EAN.CODMAT"));
    c.Add(
        QStringLiteral("AND IPR.CODCOR = EAN.CODCOR AND IPR.CODTAM = EAN.CODTAM) AS VARCHAR(20)) AS CODEAN"));
}

} // namespace

// From 10 May to a blank day is inverted; a blank first day gives false whatever the second one
// is. Pesquisa doesn't call this: two inverted days reach its BETWEEN and match no row, while one
// blank day drops the period altogether.
bool TFiltrosSelfColor::PeriodoInvertido() const {
    if (!De.isValid()) return false;
    return !Ate.isValid() || De > Ate;
}

TdmSelfColor::TdmSelfColor(TCustomConnection* Db) : db_(Db) {
    qr_BaseCor.Name = QStringLiteral("qr_BaseCor");
    qr_BaseCor.CachedUpdates = true;
    qr_Colorantes.Name = QStringLiteral("qr_Colorantes");
}

TCustomConnection* TdmSelfColor::Conexao() const {
    return ConexaoUniDAC(db_);
}

void TdmSelfColor::Pesquisa(const TFiltrosSelfColor& F) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT BSC.CODFIL, BSC.ID,"));
    c.Add(QStringLiteral("BSC.FILUSU, BSC.CODUSU, BSC.DATINC, BSC.ATU_EM, BSC.VLRMOV,"));
    c.Add(QStringLiteral("BSC.QTDMOV, BSC.FLGEST, BSC.FILPRE, BSC.NUMPED, BSC.ITEPED,"));
    c.Add(QStringLiteral("BSC.CODPRE, BSC.FILMAT, BSC.CODMAT, BSC.CODCOR, BSC.CODTAM,"));
    c.Add(QStringLiteral("BSC.PRECOV, BSC.FILPED, BSC.TIPPED, BSC.COD_EMBALAGEM,"));
    c.Add(QStringLiteral("BSC.COD_BASE, BSC.COD_GRUPO, BSC.COD_PRODUTO, BSC.TIP_FORMULA,"));
    c.Add(QStringLiteral("BSC.COD_FORMULA, USU.APEUSU,"));
    ColunasProduto(c);
    c.Add(QStringLiteral("FROM TT_BSC BSC INNER JOIN TV_IPR_FAST IPR ON BSC.FILMAT = IPR.FILMAT"));
    c.Add(QStringLiteral(
        "AND BSC.CODMAT = IPR.CODMAT AND BSC.CODCOR = IPR.CODCOR AND BSC.CODTAM = IPR.CODTAM"));
    // An inner join, so a production whose seller has no row in TT_USU is not listed.
    c.Add(QStringLiteral("INNER JOIN TT_USU USU ON USU.FILUSU = BSC.FILUSU AND USU.CODUSU = BSC.CODUSU"));
    c.Add(QStringLiteral("WHERE BSC.CODFIL = :CODFIL"));
    c.Parametro(QStringLiteral("CODFIL"), F.Filial);
    if (F.De.isValid() && F.Ate.isValid()) {
        // whole days: from the first one's start to the last one's end
        c.Add(QStringLiteral("AND BSC.DATINC BETWEEN :DE AND :ATE"));
        c.Parametro(QStringLiteral("DE"), QDateTime(F.De, QTime(0, 0, 0)));
        c.Parametro(QStringLiteral("ATE"), QDateTime(F.Ate, QTime(23, 59, 59)));
    }
    if (F.Vendedor && !F.CodigoVendedor.trimmed().isEmpty()) {
        c.Add(QStringLiteral("AND BSC.FILUSU = :FILUSU AND BSC.CODUSU = :CODUSU"));
        // The code is cut by position: "001045" gives branch "001" and user "045". Only the blank
        // test trims, so a leading space would shift both parts.
        c.Parametro(QStringLiteral("FILUSU"), F.CodigoVendedor.mid(0, 3));
        c.Parametro(QStringLiteral("CODUSU"), F.CodigoVendedor.mid(3, 3));
    }
    // A null FLGEST is left out too, because comparing null with 'C' is not true.
    c.Add(QStringLiteral("AND BSC.FLGEST <> 'C'"));
    c.Add(QStringLiteral("AND BSC.FLGORI = 'S'"));
    c.Add(QStringLiteral("AND BSC.FILPED IS NULL AND BSC.NUMPED IS NULL"));
    c.Add(QStringLiteral("AND BSC.TIPPED IS NULL AND BSC.ITEPED IS NULL"));
    c.Add(QStringLiteral("ORDER BY BSC.CODFIL, BSC.ID"));
    // Closes the colorants as well, so those of an earlier search don't stay beside the new
    // productions.
    Fecha();
    qr_BaseCor.SetConnection(Conexao());
    c.AplicaEm(qr_BaseCor);
    qr_BaseCor.Open();
}

std::vector<TLinhaFabricacao> TdmSelfColor::LinhasProducao() {
    std::vector<TLinhaFabricacao> r;
    TUniQuery& b = qr_BaseCor;
    // Without an open search that has rows there is no current production to read.
    if (!b.Active() || b.IsEmpty()) return r;
    auto texto = [](TDataSet& q, const char* n) { return q.FieldByName(QLatin1String(n))->AsString(); };
    auto numero = [](TDataSet& q, const char* n) { return q.FieldByName(QLatin1String(n))->AsFloat(); };
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT CSC.CODFIL, CSC.ID, CSC.NUMITE, CSC.COD_COLOR, CSC.QTDITE,"));
    c.Add(QStringLiteral("CSC.FILMAT, CSC.CODMAT, CSC.CODCOR, CSC.CODTAM, CSC.PRECOV,"));
    c.Add(QStringLiteral("CSC.FILPED, CSC.TIPPED, CSC.NUMPED, CSC.ITEPED,"));
    ColunasProduto(c);
    c.Add(QStringLiteral("FROM TT_CSC CSC"));
    c.Add(QStringLiteral("INNER JOIN TV_IPR_FAST IPR ON CSC.FILMAT = IPR.FILMAT"));
    c.Add(QStringLiteral(
        "AND CSC.CODMAT = IPR.CODMAT AND CSC.CODCOR = IPR.CODCOR AND CSC.CODTAM = IPR.CODTAM"));
    c.Add(QStringLiteral("WHERE CSC.CODFIL = :CODFIL AND CSC.ID = :ID"));
    // Colorants of zero or null quantity are dropped here; with three colorants, one of them at 0,
    // the result has 1 + 2 = 3 lines.
    c.Add(QStringLiteral("AND COALESCE(CSC.QTDITE,0) > 0"));
    c.Add(QStringLiteral("ORDER BY CSC.CODFIL, CSC.ID, CSC.NUMITE"));
    c.Parametro(QStringLiteral("CODFIL"), texto(b, "CODFIL"));
    c.Parametro(QStringLiteral("ID"), texto(b, "ID"));
    qr_Colorantes.Close();
    qr_Colorantes.SetConnection(Conexao());
    c.AplicaEm(qr_Colorantes);
    qr_Colorantes.Open();
    if (qr_Colorantes.IsEmpty()) return r;
    // TT_CSC is read without a price table, so the colorant lines take the FILPRE and CODPRE of
    // their production.
    const QString filpre = texto(b, "FILPRE"), codpre = texto(b, "CODPRE");
    // The production goes first, with QTDMOV as its quantity and an empty item number, which tells
    // it from the colorants that carry NUMITE.
    r.push_back({texto(b, "CODFIL"), texto(b, "ID"), texto(b, "REFPRO"), numero(b, "PRECOV"),
                 numero(b, "QTDMOV"), filpre, codpre, QString()});
    TUniQuery& q = qr_Colorantes;
    for (q.First(); !q.Eof(); q.Next())
        r.push_back({texto(q, "CODFIL"), texto(q, "ID"), texto(q, "REFPRO"), numero(q, "PRECOV"),
                     numero(q, "QTDITE"), filpre, codpre, texto(q, "NUMITE")});
    return r;
}

void TdmSelfColor::Fecha() {
    // The colorants belong to a row of qr_BaseCor, so they close before it.
    qr_Colorantes.Close();
    qr_BaseCor.Close();
}

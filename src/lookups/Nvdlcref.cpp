/*
 * Finds a product by whatever code was typed and lists its grade items with price, promotion and
 * stock, as a plain list or as a table of colours by sizes. The list and the table wrap one item
 * query built by ConsultaItens and take the same parameters, so both get prices and balances from
 * the same expressions. The table also depends on the sizes query: its columns are generated from
 * the rows of qrTitulo, which must already be open for the same product. The SQL texts and the
 * connection are set at opening time, except the fixed text of the sizes query.
 */
#include "lookups/Nvdlcref.h"

#include "foundation/NVUFNGER.h"
#include "lookups/NVULookup.h"
#include "shell/NVUSessao.h"

// Starts null, and the constructor does not set it: creating a TdmAchaRef is not enough to make it
// reachable here.
TdmAchaRef* dmAchaRef = nullptr;

// Opens nothing and sets no connection. Only qrTitulo gets its SQL here, because its text never
// changes; the other three receive theirs on each opening.
TdmAchaRef::TdmAchaRef(TCustomConnection* Db) : db_(Db) {
    qrDin_Busca.Name = QStringLiteral("qrDin_Busca");
    qrTitulo.Name = QStringLiteral("qrTitulo");
    qrDin_Grid.Name = QStringLiteral("qrDin_Grid");
    qrDin_Grid.CachedUpdates = true;
    qrDin_Consulta.Name = QStringLiteral("qrDin_Consulta");
    // The grouping folds the colours away: a product with 3 colours in the same 4 sizes has 12
    // grade items but gives 4 rows here.
    qrTitulo.SQL.Assign(QStringList{
        QStringLiteral("SELECT ITESUB,CODTAM,FATCON,ORDSUB"), QStringLiteral("  FROM TV_IPR_FAST"),
        QStringLiteral(" WHERE FILMAT = :FILMAT"), QStringLiteral("   AND CODMAT = :CODMAT"),
        QStringLiteral(" GROUP BY ITESUB,CODTAM,FATCON,ORDSUB"), QStringLiteral("ORDER BY ORDSUB")});
}

// Resolved on each opening instead of being kept, since db_ may be null: ConexaoBDE gets it as it
// is, and its answer is the connection the query runs on.
TCustomConnection* TdmAchaRef::Conexao() const {
    return ConexaoBDE(db_);
}

// Joins four searches with UNION ALL: by grade reference, base reference, EAN and product code. No
// match gives an empty result. UNION ALL removes no duplicates, so a code that is both an item's
// REFPRO and its product's REFBAS gives a row from each search, and readers must expect several
// rows.
void TdmAchaRef::AbreBusca(const QString& Codigo) {
    // a base reference or a product code gives its product's only item, or no item (-9) when
    // the product has several
    auto porProduto = [](const QString& Condicao) {
        // MIN over a single row is that row's own value, so with QTD 1 the three minimums describe
        // one real item, say colour 5 and size 12. With QTD 3 they could come from different
        // items, so they are replaced by NULL, -9 and -9. Condicao is pasted in as SQL text: pass
        // fixed conditions only and leave the typed code to the :CODIGO parameter.
        return QStringList{
            QStringLiteral("SELECT B.FILMAT, B.CODMAT,"),
            QStringLiteral("       CASE B.QTD WHEN 1 THEN B.REFPRO ELSE NULL END AS REFPRO,"),
            QStringLiteral("       CASE B.QTD WHEN 1 THEN B.CODCOR ELSE -9 END AS CODCOR,"),
            QStringLiteral("       CASE B.QTD WHEN 1 THEN B.CODTAM ELSE -9 END AS CODTAM"),
            QStringLiteral(
                "  FROM (SELECT PRO.FILMAT, PRO.CODMAT, COUNT(*) AS QTD, MIN(GRA.REFPRO) AS REFPRO,"),
            QStringLiteral("               MIN(GRA.CODCOR) AS CODCOR, MIN(GRA.CODTAM) AS CODTAM"),
            QStringLiteral("          FROM TT_GRA GRA INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT"),
            QStringLiteral("                                             AND PRO.CODMAT = GRA.CODMAT"),
            QStringLiteral("         WHERE ") + Condicao,
            QStringLiteral("         GROUP BY PRO.FILMAT, PRO.CODMAT) B")};
    };
    // The outer SELECT turns what is missing into '<...>': a NULL reference directly, and the
    // colour and size -9 because their name lookups find no row. MIN on the TT_SUB names keeps
    // that subquery to one value when a size code occurs in several rows.
    QStringList sql{
        QStringLiteral("SELECT PRO.FILMAT, PRO.CODMAT, PRO.DESMAT, PRO.ESPMAT, PRO.SIGNAT,"),
        QStringLiteral("       PRO.CONTRA, INT.CODCOR, INT.CODTAM, PRO.REFBAS,"),
        QStringLiteral("       COALESCE(INT.REFPRO,'<...>') AS REFPRO,"),
        QStringLiteral(
            "       COALESCE((SELECT DIV.NOMEXT FROM TT_DIV DIV WHERE DIV.CODITE = INT.CODCOR),'<...>') "
            "AS DIVISAO,"),
        QStringLiteral(
            "       COALESCE((SELECT MIN(SUB.NOMEXT) FROM TT_SUB SUB WHERE SUB.CODITE = INT.CODTAM),"
            "'<...>') AS SUBDIVISAO,"),
        QStringLiteral("       PRO.USALOT"),
        QStringLiteral("  FROM ("),
        QStringLiteral("SELECT GRA.FILMAT,GRA.CODMAT,GRA.REFPRO,GRA.CODCOR,GRA.CODTAM"),
        QStringLiteral("  FROM TT_GRA GRA"),
        QStringLiteral(" WHERE GRA.REFPRO = :CODIGO"),
        QStringLiteral("UNION ALL")};
    sql << porProduto(QStringLiteral("PRO.REFBAS = :CODIGO"));
    // The EAN is joined back to TT_GRA on all four keys to fetch the item's reference, so an EAN
    // whose grade item does not exist gives no row.
    sql << QStringLiteral("UNION ALL")
        << QStringLiteral("SELECT EAN.FILMAT,EAN.CODMAT,GRA.REFPRO,EAN.CODCOR,EAN.CODTAM")
        << QStringLiteral(
               "  FROM TT_GRA GRA INNER JOIN TT_EAN EAN ON EAN.FILMAT = GRA.FILMAT AND EAN.CODMAT = "
               "GRA.CODMAT")
        << QStringLiteral(
               "                                      AND EAN.CODCOR = GRA.CODCOR AND EAN.CODTAM = "
               "GRA.CODTAM")
        << QStringLiteral(" WHERE EAN.CODEAN = :CODIGO") << QStringLiteral("UNION ALL");
    sql << porProduto(QStringLiteral("PRO.CODMAT = :CODIGO"));
    sql << QStringLiteral(") INT")
        << QStringLiteral("INNER JOIN TT_PRO PRO ON INT.FILMAT = PRO.FILMAT AND INT.CODMAT = PRO.CODMAT");
    // The parameter is looked up after the new text is assigned, because it is that text which
    // names it.
    qrDin_Busca.Close();
    qrDin_Busca.SQL.Assign(sql);
    qrDin_Busca.SetConnection(Conexao());
    qrDin_Busca.ParamByName(QStringLiteral("CODIGO"))->SetValue(Codigo);
    qrDin_Busca.Open();
}

// Only the connection and the two keys change between calls. Call it before AbreGrid with the same
// product, or the table gets the columns of another one.
void TdmAchaRef::AbreTitulo(const QString& FilMat, const QString& CodMat) {
    qrTitulo.Close();
    qrTitulo.SetConnection(Conexao());
    qrTitulo.ParamByName(QStringLiteral("FILMAT"))->SetValue(FilMat);
    qrTitulo.ParamByName(QStringLiteral("CODMAT"))->SetValue(CodMat);
    qrTitulo.Open();
}

// Reads by row index through ValueAt, so the current row of qrTitulo stays where it is. No rows
// give an empty list.
std::vector<int> TdmAchaRef::Tamanhos() const {
    std::vector<int> r;
    for (int i = 0; i < qrTitulo.RecordCount(); ++i)
        r.push_back(qrTitulo.ValueAt(i, qrTitulo.FieldByName(QStringLiteral("CODTAM"))).toInt());
    return r;
}

// Builds the query in layers. The innermost SELECT takes the product's items and works out TAMEMB,
// the size whose stock row applies; the next adds price, promotion and balances; the next computes
// SALREA and chooses the picture; the outermost settles the final price. Both callers use the
// result as it stands or as a subquery, so it must carry no ORDER BY of its own.
QStringList TdmAchaRef::ConsultaItens(bool SoAtivos) const {
    // the real stock: the external balances when the store validates stock elsewhere, else the
    // branch's main warehouse less its reservations (in packs when the size is counted in packs)
    const bool externo = Sessao && Sessao->ValidaEstoqueExterno;
    // With QTDEST 30, RESERV 12 and FATCON 12, an item with EMBTEM 'F' has 30 - 12 = 18. With 'T'
    // both amounts are first cut to whole packs, 2 and 1, which leaves 1. A zero FATCON becomes
    // NULL through NULLIF and ends as 0 instead of a division error.
    const QString salrea =
        externo ? QStringLiteral(
                      "(SELECT SUM(SALREA) FROM TV_SLE_EXT WHERE CODFIL = :CODFIL  AND FILMAT = GRA.FILMAT "
                      "AND CODMAT = GRA.CODMAT  AND CODCOR = GRA.CODCOR  AND TAMORI = GRA.CODTAM) as SALREA")
                : QStringLiteral(
                      "COALESCE(CASE GRA.EMBTEM WHEN 'F' THEN GRA.QTDEST ELSE GRA.EMBQTD END, 0) - "
                      "COALESCE(CASE GRA.EMBTEM WHEN 'F' THEN GRA.RESERV ELSE GRA.EMBRES END, 0) as SALREA");
    // PRECOP is the lowest promotion valid today for the session's branch and the payment plan. A
    // NULL branch or plan in TT_CPM matches any, a NULL start date counts as 1900, but a NULL
    // DATVAL never matches. A table price of 10.00 with a promotion of 8.50 gives PRECOV 8.50 and
    // PROMOC 'Sim'. The promotion wins because it exists: the two prices are not compared.
    QStringList sql{
        QStringLiteral("SELECT INT.*, CASE WHEN PRECOP IS NULL THEN 'Não' ELSE 'Sim' END AS PROMOC,"),
        QStringLiteral("       COALESCE (INT.PRECOP, INT.PRECO) AS PRECOV FROM ("),
        QStringLiteral(
            "SELECT GRA.ITEDIV, GRA.ORDDIV, GRA.CODCOR, GRA.CODTAM, GRA.REFPRO, GRA.DESMAT, GRA.ESPMAT,"),
        QStringLiteral("       ") + salrea + QStringLiteral(","),
        QStringLiteral(
            "       GRA.EMBTEM, GRA.PRECOV AS PRECO, GRA.PRECOP, GRA.TIPPRO, GRA.RESERV, GRA.QTDEST,"),
        QStringLiteral("       GRA.FLGEST, COALESCE(COALESCE(PRO.NOMIMG,DDEP.IMGDEP),DFIL.IMGFIL) AS NOMIMG, "
                       "GRA.VALEST"),
        QStringLiteral("  FROM (SELECT GRA.*, PRE.PRECOV, SAL.QTDEST, SAL.RESERV,"),
        // a price row of a table where the item is not on sale marks it unavailable
        QStringLiteral("               CASE WHEN PRE.FLGEST IN ('F', 'I') THEN 'F' ELSE 'T' END AS FLGEST,"),
        QStringLiteral("               (SELECT MIN(CPM.PRECOP) FROM TT_CPM CPM"),
        QStringLiteral("                 WHERE CPM.FILPRE = PRE.FILPRE AND CPM.CODPRE = PRE.CODPRE"),
        QStringLiteral("                   AND CPM.FILMAT = PRE.FILMAT AND CPM.CODMAT = PRE.CODMAT"),
        QStringLiteral("                   AND CPM.CODCOR = PRE.CODCOR AND CPM.CODTAM = PRE.CODTAM"),
        QStringLiteral("                   AND COALESCE(CPM.FILPRO,:FILIAL) = :FILIAL"),
        QStringLiteral(
            "                   AND TRUNC(AGORA()) BETWEEN COALESCE(CPM.DATINI,TO_DATE('01/01/1900',"
            "'DD/MM/YYYY')) AND CPM.DATVAL"),
        QStringLiteral("                   AND (( COALESCE(CPM.FILPGT,:FILPGT) = :FILPGT AND "
                       "COALESCE(CPM.CODPGT,:CODPGT) = :CODPGT))) AS PRECOP,"),
        QStringLiteral("               TRUNC(SAL.QTDEST / NULLIF(GRA.FATCON, 0))   AS EMBQTD,"),
        QStringLiteral("               TRUNC(SAL.RESERV / NULLIF(GRA.FATCON, 0))   AS EMBRES,"),
        QStringLiteral("               CASE WHEN GRA.CODSAL IS NULL THEN 'F' ELSE 'T' END AS EMBTEM"),
        QStringLiteral("          FROM (SELECT GRA.*,"),
        QStringLiteral(
            "                       CASE  WHEN DSUB.CODSAL IS NULL THEN GRA.CODTAM ELSE DSUB.CODSAL END "
            "AS TAMEMB"),
        QStringLiteral("                  FROM TV_IPR_FAST GRA"),
        QStringLiteral("                       LEFT OUTER JOIN TD_GRA DGRA ON GRA.CODGRA = DGRA.CODTAB"),
        QStringLiteral("                       LEFT OUTER JOIN TD_SUB DSUB ON DGRA.CODSUB = DSUB.CODTAB"),
        QStringLiteral("                 WHERE GRA.FILMAT = :FILMAT"),
        QStringLiteral("                   AND GRA.CODMAT = :CODMAT")};
    // Added inside the innermost SELECT, before prices and stock are joined. A NULL SIGNAT fails
    // the comparison too and is left out.
    if (SoAtivos) sql << QStringLiteral("                   AND GRA.SIGNAT   >= 0");
    // Price and stock are outer joins, so an item without a price row or a balance row still
    // appears. The stock is matched on TAMEMB, not on the item's own size: an item of size 7 whose
    // CODSAL is 3 reads the balance of size 3. TD_FIL has no join condition; the WHERE holds it to
    // the one row of :CODFIL, and without that row the query returns nothing.
    sql << QStringLiteral("               ) GRA")
        << QStringLiteral(
               "               LEFT OUTER JOIN TT_PRE PRE ON PRE.FILMAT = GRA.FILMAT AND PRE.CODMAT = "
               "GRA.CODMAT")
        << QStringLiteral(
               "                                         AND PRE.CODCOR = GRA.CODCOR AND PRE.CODTAM = "
               "GRA.CODTAM")
        << QStringLiteral(
               "                                         AND PRE.FILPRE = :FILPRE    AND PRE.CODPRE = "
               ":CODPRE")
        << QStringLiteral(
               "               LEFT OUTER JOIN TT_SAL SAL ON SAL.FILMAT = GRA.FILMAT AND SAL.CODMAT = "
               "GRA.CODMAT")
        << QStringLiteral(
               "                                         AND SAL.CODCOR = GRA.CODCOR AND GRA.TAMEMB = "
               "SAL.CODTAM")
        << QStringLiteral(
               "                                         AND SAL.CODFIL = :CODFIL    AND SAL.CODMUL = 0")
        << QStringLiteral("       ) GRA")
        << QStringLiteral(
               "       INNER JOIN TT_PRO PRO  ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT")
        << QStringLiteral("       INNER JOIN TD_DEP DDEP ON PRO.CODDEP = DDEP.CODTAB")
        << QStringLiteral("       ,TD_FIL DFIL") << QStringLiteral(" WHERE DFIL.CODFIL= :CODFIL ")
        << QStringLiteral(") INT");
    return sql;
}

// Binds what ConsultaItens names, so the SQL must be assigned before this is called, and a
// parameter added there needs its value here. Two branches take part: CODFIL is the one whose
// stock is shown, FILIAL the session's, used for the promotions.
void TdmAchaRef::Parametros(TQuery& q, const QString& FilMat, const QString& CodMat,
                            const TParametrosRef& P) const {
    q.SetConnection(Conexao());
    q.ParamByName(QStringLiteral("CODFIL"))->SetValue(P.FilialEstoque);
    q.ParamByName(QStringLiteral("FILMAT"))->SetValue(FilMat);
    q.ParamByName(QStringLiteral("CODMAT"))->SetValue(CodMat);
    q.ParamByName(QStringLiteral("FILPRE"))->SetValue(P.FilPre);
    q.ParamByName(QStringLiteral("CODPRE"))->SetValue(P.CodPre);
    q.ParamByName(QStringLiteral("FILPGT"))->SetValue(P.FilPgt);
    q.ParamByName(QStringLiteral("CODPGT"))->SetValue(P.CodPgt);
    q.ParamByName(QStringLiteral("FILIAL"))->SetValue(Sessao ? Sessao->FilialAtual : QString());
}

// Asks for inactive items as well, so LocalizaItem can stand on an item that the table of AbreGrid
// leaves out.
void TdmAchaRef::AbreConsulta(const QString& FilMat, const QString& CodMat, const TParametrosRef& P) {
    qrDin_Consulta.Close();
    qrDin_Consulta.SQL.Assign(ConsultaItens(false));
    Parametros(qrDin_Consulta, FilMat, CodMat, P);
    qrDin_Consulta.Open();
    // The fields are formatted after Open because they are looked up in the result just opened.
    for (const char* campo : {"RESERV", "QTDEST", "SALREA"})
        FormataCampoNumerico(qrDin_Consulta.FieldByName(QLatin1String(campo)), 12, 4);
}

// Turns the rows of ConsultaItens into columns, one per size returned by Tamanhos. Without sizes
// only CODCOR, ITEDIV and ORDDIV remain.
void TdmAchaRef::AbreGrid(const QString& FilMat, const QString& CodMat, const TParametrosRef& P) {
    QStringList sql{QStringLiteral("SELECT CODCOR,ITEDIV,ORDDIV")};
    // one column per size: its code comes from the catalogue as a number
    for (int tam : Tamanhos()) {
        // The single arg call fills both places of %1, the size compared and the column's name.
        // Rows of other sizes give NULL, so MAX keeps the text of the wanted one: size 12 at 49.9
        // with balance 3 gives T_12 = 'R$ 49.90 (SALDO 3.000)'. A NULL or zero price leaves the
        // cell empty. A column name cannot be a parameter, hence the number in the text.
        const QString t = QString::number(tam);
        sql << QStringLiteral(
                   ",MAX(CASE CODTAM WHEN %1 THEN CASE COALESCE(PRECOV,0) WHEN 0 THEN NULL ELSE 'R$ '||"
                   "LTRIM(TO_CHAR(PRECOV,'999990.00'))||' (SALDO '||LTRIM(TO_CHAR(COALESCE(SALREA,0),"
                   "'999990.999'))||')' END ELSE NULL END) AS T_%1 ")
                   .arg(t);
    }
    sql << QStringLiteral("FROM (") << ConsultaItens(true)
        << QStringLiteral(") TAB GROUP BY CODCOR,ITEDIV,ORDDIV") << QStringLiteral("ORDER BY ITEDIV,ORDDIV");
    qrDin_Grid.Close();
    qrDin_Grid.SQL.Assign(sql);
    Parametros(qrDin_Grid, FilMat, CodMat, P);
    qrDin_Grid.Open();
    for (int i = 0; i < qrDin_Grid.FieldCount(); ++i)
        qrDin_Grid.Fields(i)->ReadOnly = true;
    // Hidden but kept in the result: CODCOR still tells which colour the current row stands for,
    // and ORDDIV is needed by the sorting.
    if (TField* f = qrDin_Grid.FindField(QStringLiteral("ORDDIV"))) f->Visible = false;
    if (TField* f = qrDin_Grid.FindField(QStringLiteral("CODCOR"))) f->Visible = false;
}

// The values must follow the order of the field names, colour first. A closed query answers false
// instead of being searched.
bool TdmAchaRef::LocalizaItem(int CodCor, int CodTam) {
    if (!qrDin_Consulta.Active()) return false;
    return qrDin_Consulta.Locate(QStringLiteral("CODCOR;CODTAM"), QVariantList{CodCor, CodTam});
}

void TdmAchaRef::FechaTudo() {
    for (TDataSet* ds : DataSets())
        ds->Close();
}

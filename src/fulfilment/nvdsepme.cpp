/*
 * Keeps the separation rows (TT_IVO) of three kinds of document, orders, sales notes and
 * replenishment orders, and writes the quantities counted on them. The CriaSeparacao methods
 * create a document's rows under a lock on its header, and the AbreItens methods then load them
 * through one generated statement that gives the same columns for each kind. Counts do not go
 * through those data sets: GravaContagem queues them and the event loop writes them one at a time,
 * each in its own transaction. A count is accepted only if the row still has the previous quantity
 * and version the caller saw, so callers must carry forward the version each call returns.
 * GravaContagensPendentes empties the queue at once when the writes cannot wait.
 */
#include "fulfilment/nvdsepme.h"

#include "foundation/NVUFuncoes.h"
#include "platform/SysUtils.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <tuple>

TdmSeparacaoMer* dmSeparacaoMer = nullptr;

namespace {

// How one kind of document fills the columns every row data set declares.
struct TFonteLinhas {
    const char* Cabecalho; // CODFIL, NUMECF, CODSER, NUMNOT, FILPAR, CODPAR, DATOPE
    // Also the yardstick for the default Separada and Buscar expressions, so a change here moves
    // those flags too.
    const char* Quantidade;
    const char* Valor;
    const char* Total; // of the quantity and of the count, truncated or rounded
    // Value of the counted part: CONTEM times the unit value, NULL while nothing has been counted.
    const char* Separado;
    const char* Estado;
    const char* Vendido;  // BOOVEN, the line is sold (a check box)
    // A null pointer selects the default in SelectLinhas, which compares the count with
    // Quantidade; the same goes for Buscar.
    const char* Separada; // BOOSEPARADO
    const char* Buscar;
    // Must define the aliases IPR and IVO, because SelectLinhas reads columns from both and hangs
    // its stock, producer and brand joins on IPR.
    const char* Origem; // FROM and joins up to the product (IPR) and the separation row (IVO)
    // Must start with WHERE and stay open at the end, since SelectLinhas appends another AND
    // condition to it.
    const char* Filtro; // WHERE
    const char* Linha;  // the line's number, for a stable order
};

// The quantity is QTDENT when it is above zero, otherwise QTDITE: with QTDITE 10 and QTDENT 4 the
// line is judged against 4. The filter is on IVO, so a line shows only once its separation row
// exists, which is why CriaSeparacaoPedido has to run before the rows are opened. Totals are cut,
// not rounded, to two places.
const TFonteLinhas LinhasPedido{
    "ORC.CODFIL, CAST('' AS VARCHAR(3)) AS NUMECF, CAST('' AS VARCHAR(3)) AS CODSER, "
    "CAST(ORC.NUMPED AS VARCHAR(10)) AS NUMNOT, ORC.FILCLI AS FILPAR, ORC.CODCLI AS CODPAR, ORC.PED_EM AS "
    "DATOPE",
    "(CASE WHEN IOR.QTDENT > 0 THEN IOR.QTDENT ELSE IOR.QTDITE END)",
    "IOR.VLRITE",
    "TRUNC((CASE WHEN IOR.QTDENT > 0 THEN IOR.QTDENT ELSE IOR.QTDITE END) * IOR.VLRITE, 2)",
    "TRUNC(IVO.CONTEM * IOR.VLRITE, 2)",
    "ORC.FLGEST",
    "COALESCE(IOR.FLGEST, 'A') = 'E'",
    nullptr,
    nullptr,
    "  FROM TT_IOR IOR\n"
    " INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL AND ORC.TIPPED = IOR.TIPPED AND ORC.NUMPED = "
    "IOR.NUMPED\n"
    " INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = IOR.FILMAT AND IPR.CODMAT = IOR.CODMAT\n"
    "                           AND IPR.CODCOR = IOR.CODCOR AND IPR.CODTAM = IOR.CODTAM\n"
    "  LEFT OUTER JOIN TT_IVO IVO ON IVO.FILPED = IOR.CODFIL AND IVO.TIPPED = IOR.TIPPED\n"
    "                            AND IVO.NUMPED = IOR.NUMPED AND IVO.NUMITE = IOR.NUMITE",
    " WHERE IVO.FILPED = :FILPED AND IVO.TIPPED = :TIPPED AND IVO.NUMPED = :NUMPED",
    "IOR.NUMITE"};

// A packed line (EMBORI filled) shows EMBQTD as its quantity and finds its product by EMBORI
// instead of CODTAM, but its total still uses QTDMOV. NotaTemItens and CriaSeparacaoNota repeat
// that product join, so the three must change together.
const TFonteLinhas LinhasNota{
    "VEN.CODFIL, VEN.NUMECF, VEN.SERNOT AS CODSER, VEN.NUMNOT, VEN.FILCLI AS FILPAR, VEN.CODCLI AS CODPAR, "
    "VEN.DATVEN AS DATOPE",
    "(CASE WHEN IVE.EMBORI IS NULL THEN IVE.QTDMOV ELSE IVE.EMBQTD END)", "IVE.VLRMOV",
    "TRUNC(IVE.QTDMOV * IVE.VLRMOV, 2)", "TRUNC(IVO.CONTEM * IVE.VLRMOV, 2)", "CAST('A' AS CHAR(1))", "FALSE",
    // a packed line is judged by neither flag
    "CASE WHEN IVE.EMBORI IS NOT NULL THEN NULL WHEN IVO.CONTEM = IVE.QTDMOV THEN 'T'"
    " WHEN IVO.CONTEM = IVE.EMBQTD THEN 'F' END",
    "CASE WHEN IVE.EMBORI IS NOT NULL THEN NULL WHEN IVO.CONTEM = IVE.QTDMOV THEN 'F'"
    " WHEN IVO.CONTEM = IVE.EMBQTD THEN 'T' END",
    "  FROM TT_IVE IVE\n"
    " INNER JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN\n"
    " INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = IVE.FILMAT AND IPR.CODMAT = IVE.CODMAT\n"
    "                           AND IPR.CODCOR = IVE.CODCOR\n"
    "                           AND (CASE WHEN IVE.EMBORI IS NULL THEN IVE.CODTAM ELSE IVE.EMBORI END) = "
    "IPR.CODTAM\n"
    " INNER JOIN TT_IVO IVO ON IVO.FILIVE = IVE.CODFIL AND IVO.SEQIVE = IVE.SEQUEN AND IVO.NUMIVE = "
    "IVE.NUMITE",
    " WHERE IVE.CODFIL = :CODFIL AND IVE.SEQUEN = :SEQUEN", "IVE.NUMITE"};

const TFonteLinhas LinhasReposicao{
    "PED.CODFIL, CAST('' AS VARCHAR(3)) AS NUMECF, CAST('' AS VARCHAR(3)) AS CODSER, "
    "CAST(PED.NUMPED AS VARCHAR(10)) AS NUMNOT, PED.FILFOR AS FILPAR, PED.CODFOR AS CODPAR, PED.DATPED AS "
    "DATOPE",
    "IPE.QTDITE",
    "IPE.VLRUNI",
    "ROUND(IPE.QTDITE * IPE.VLRUNI, 2)",
    "ROUND(IVO.CONTEM * IPE.VLRUNI, 2)",
    "PED.FLGEST",
    "FALSE",
    nullptr,
    nullptr,
    "  FROM TT_IPE IPE\n"
    " INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = IPE.FILMAT AND IPR.CODMAT = IPE.CODMAT\n"
    "                           AND IPR.CODCOR = IPE.CODCOR AND IPR.CODTAM = IPE.CODTAM\n"
    " INNER JOIN TT_IVO IVO ON IVO.FILIPE = IPE.CODFIL AND IVO.NUMIPE = IPE.NUMPED AND IVO.ITEIPE = "
    "IPE.NUMITE\n"
    " INNER JOIN TT_PED PED ON PED.CODFIL = IPE.CODFIL AND PED.NUMPED = IPE.NUMPED",
    " WHERE IPE.CODFIL = :CODFIL AND IPE.NUMPED = :NUMPED AND PED.CODFOR = '     0'"
    " AND COALESCE(IPE.FLGEST, 'A') <> 'E'",
    "IPE.NUMITE"};

// The statement of a row data set: the same columns for every kind of document.
QStringList SelectLinhas(const TFonteLinhas& f) {
    // The same text goes into the QTDITE column and both default flags, so the screen's quantity
    // and the flags cannot disagree.
    const QString qtd = QString::fromLatin1(f.Quantidade);
    // With no count yet the comparison with NULL is not true, so the default gives 'F'.
    const QString separada = f.Separada
                                 ? QString::fromLatin1(f.Separada)
                                 : QStringLiteral("CASE WHEN IVO.CONTEM = %1 THEN 'T' ELSE 'F' END").arg(qtd);
    // Missing units count as dealt with: for a quantity of 10, CONTEM 6 and QTDFAL 4 add up to 10
    // and give 'F', while 6 and 3 give 9 and 'T'. COALESCE makes an untouched row 0, so it is
    // still to be fetched.
    const QString buscar =
        f.Buscar ? QString::fromLatin1(f.Buscar)
                 : QStringLiteral("CASE WHEN COALESCE(IVO.CONTEM, 0) + COALESCE(IVO.QTDFAL, 0) < %1"
                                  " THEN 'T' ELSE 'F' END")
                       .arg(qtd);
    // The casts give computed columns one type whichever document supplies them. The stock,
    // producer and brand joins are outer joins, so a product lacking one of those rows still
    // appears, with NULL there. BUSCAR_CNF is 'T' also when neither count exists, as NULL equals
    // nothing. ORDEM puts rows in state 'A' first, then the line number, then SEQUEN, which keeps
    // the parts of a split line in a stable order.
    return {
        QStringLiteral("SELECT ") + QString::fromLatin1(f.Cabecalho) + QLatin1Char(','),
        QStringLiteral(
            "       IPR.REFPRO, IPR.DESMAT, IPR.ESPMAT, IPR.ITEDIV, IPR.ITESUB, IPR.NOMDIV, IPR.NOMSUB,"),
        QStringLiteral("       IPR.NOMIMG, IPR.LOCALI, SAL.QTDEST,"),
        QStringLiteral("       IVO.FILVOL, IVO.SEQUEN, IVO.FILPED, IVO.TIPPED, IVO.NUMPED, IVO.NUMITE,"),
        QStringLiteral("       IVO.FILIVE, IVO.SEQIVE, IVO.NUMIVE, IVO.FILIPE, IVO.NUMIPE, IVO.ITEIPE,"),
        QStringLiteral(
            "       IVO.CONTEM, IVO.CONFERIDO, IVO.QTDFAL, IVO.FILUSU, IVO.CODUSU, IVO.FLGEST, IVO.SIGNAT,"),
        QStringLiteral("       IVO.FILROM, IVO.SEQROM, IVO.SEQVOL, IVO.SEQIMP, IVO.CONTEM AS OLD_CONTEM,"),
        QStringLiteral("       CASE WHEN IVO.FLGEST = 'A' THEN 1 ELSE 9 END AS ORDEM,"),
        QStringLiteral("       CAST(%1 AS NUMERIC(15,4)) AS QTDITE,").arg(qtd),
        QStringLiteral("       CAST(%1 AS NUMERIC(15,4)) AS VLRITE,").arg(QString::fromLatin1(f.Valor)),
        QStringLiteral("       CAST(%1 AS NUMERIC(15,2)) AS VLRTOT,").arg(QString::fromLatin1(f.Total)),
        QStringLiteral("       CAST(%1 AS NUMERIC(15,2)) AS VLRSEP,").arg(QString::fromLatin1(f.Separado)),
        QStringLiteral("       CAST(%1 AS CHAR(1)) AS ESTADO,").arg(QString::fromLatin1(f.Estado)),
        QStringLiteral("       CAST(%1 AS BOOLEAN) AS BOOVEN,").arg(QString::fromLatin1(f.Vendido)),
        QStringLiteral("       CAST(%1 AS CHAR(1)) AS BOOSEPARADO,").arg(separada),
        QStringLiteral("       CAST(%1 AS CHAR(1)) AS BUSCAR,").arg(buscar),
        QStringLiteral("       CAST(CASE WHEN IVO.CONTEM = IVO.CONFERIDO THEN 'F' ELSE 'T' END AS CHAR(1))"
                       " AS BUSCAR_CNF,"),
        QStringLiteral(
            "       CLI.ULTNOM AS PRODUTOR, MAR.DESMAR AS MARCA, CAST('F' AS CHAR(1)) AS IVO_DUPLICADA"),
        QString::fromLatin1(f.Origem),
        QStringLiteral("  LEFT OUTER JOIN TT_SAL SAL ON SAL.CODFIL = :SALCODFIL AND SAL.FILMAT = IPR.FILMAT"
                       " AND SAL.CODMAT = IPR.CODMAT"),
        QStringLiteral("                            AND SAL.CODCOR = IPR.CODCOR AND SAL.CODTAM = IPR.CODTAM"
                       " AND SAL.CODMUL = 0"),
        QStringLiteral("  LEFT OUTER JOIN TT_CLI CLI ON CLI.FILCLI = IPR.FILMAR AND CLI.CODCLI = IPR.CODMAR"),
        QStringLiteral("  LEFT OUTER JOIN TT_MAR MAR ON MAR.FILMAR = IPR.FILMAR AND MAR.CODMAR = IPR.CODMAR"
                       " AND MAR.ITEMAR = IPR.ITEMAR"),
        QString::fromLatin1(f.Filtro) + QStringLiteral(" AND IPR.TIPPRO = '0'"),
        QStringLiteral(" ORDER BY ORDEM, %1, IVO.SEQUEN").arg(QString::fromLatin1(f.Linha)),
    };
}

// The update object of a row data set: the state and missing quantity of a changed row (its
// version moved on), a deleted row, and a row appended by a split with its document's link.
void PreparaAtualizacao(TNORVELUpdateSQL& u, const QString& ligacao) {
    // CONTEM and CONFERIDO are deliberately absent from the SET list: counts are written only by
    // qr_atualiza and qr_atualiza_conferido, which check the previous value. The key is taken from
    // the OLD_ values, so the row is found as it was read.
    u.ModifySQL().Assign(
        QStringList{QStringLiteral("UPDATE TT_IVO SET FLGEST = :FLGEST, FILUSU = :FILUSU, CODUSU = :CODUSU,"
                                   " QTDFAL = :QTDFAL, SIGNAT = PROXIMA_ASSINATURA(SIGNAT)"
                                   " WHERE FILVOL = :OLD_FILVOL AND SEQUEN = :OLD_SEQUEN")});
    u.DeleteSQL().Assign(QStringList{
        QStringLiteral("DELETE FROM TT_IVO WHERE FILVOL = :OLD_FILVOL AND SEQUEN = :OLD_SEQUEN")});
    // The link is split on a comma plus one blank, so the callers must write it exactly that way;
    // otherwise a placeholder would be built from two column names.
    const QStringList colunas = ligacao.split(QStringLiteral(", "));
    // Turns "FILIVE, SEQIVE, NUMIVE" into ":FILIVE, :SEQIVE, :NUMIVE".
    QStringList valores;
    for (const QString& c : colunas)
        valores << QLatin1Char(':') + c;
    // The link appears once as columns and once as placeholders, in the same order, so each value
    // lands in its own column. Unlike the update, the insert carries both counts and takes SIGNAT
    // as the row holds it.
    u.InsertSQL().Assign(QStringList{
        QStringLiteral("INSERT INTO TT_IVO (FILVOL, %1, CONTEM, CONFERIDO, FILUSU, CODUSU, FLGEST, SIGNAT,"
                       " FILROM, SEQROM, QTDFAL)")
            .arg(ligacao),
        QStringLiteral("VALUES (:FILVOL, %1, :CONTEM, :CONFERIDO, :FILUSU, :CODUSU, :FLGEST, :SIGNAT,"
                       " :FILROM, :SEQROM, :QTDFAL)")
            .arg(valores.join(QStringLiteral(", ")))});
}

// Sets the statement and the cached, editable mode only; no connection is needed yet, since Abre
// assigns it at each opening. The data set's own edits go out through u, whose insert depends on
// the document kind by way of ligacao.
void PreparaLinhas(TQuery& q, TNORVELUpdateSQL& u, const char* nome, const TFonteLinhas& f,
                   const QString& ligacao) {
    q.Name = QLatin1String(nome);
    q.SQL.Assign(SelectLinhas(f));
    q.CachedUpdates = true;
    q.RequestLive = true;
    PreparaAtualizacao(u, ligacao);
    q.SetUpdateObject(&u);
}

// True when the statement yields at least one row; the temporary query is released on return.
bool Existe(TCustomConnection* db, const QStringList& sql, const TValoresSQL& valores) {
    return !AbreConsulta(db, sql, valores)->IsEmpty();
}

} // namespace

// Only texts are prepared here, so the object can be built before a database is connected. Each
// link names the columns that tie a TT_IVO row to its own kind of document, and a row appended by
// a split would lose its document without them.
TdmSeparacaoMer::TdmSeparacaoMer(TCustomConnection* Db) : db_(Db) {
    PreparaLinhas(qr_ItemVolumePed, UpdatePed, "qr_ItemVolumePed", LinhasPedido,
                  QStringLiteral("FILPED, TIPPED, NUMPED, NUMITE"));
    PreparaLinhas(qr_ItemVolumeNota, UpdateNota, "qr_ItemVolumeNota", LinhasNota,
                  QStringLiteral("FILIVE, SEQIVE, NUMIVE"));
    PreparaLinhas(qr_ItemVolumeRep, UpdateRep, "qr_ItemVolumeRep", LinhasReposicao,
                  QStringLiteral("FILIPE, NUMIPE, ITEIPE"));
    // a count goes only over the row as this workstation left it: its count and its version
    for (auto [q, nome, campo] : {std::tuple{&qr_atualiza, "qr_atualiza", "CONTEM"},
                                  std::tuple{&qr_atualiza_conferido, "qr_atualiza_conferido", "CONFERIDO"}}) {
        // One text serves both columns: the name fills the SET, the parameter and the comparison,
        // so GravaQuantidade must bind a parameter with the same name as the column.
        const QString c = QLatin1String(campo);
        q->Name = QLatin1String(nome);
        // A count of zero is stored as NULL, which is why the comparison with ANTERIOR reads NULL
        // as 0; without that, a row reset to zero could never be counted again. A row without a
        // version matches VERSAO 0 in the same way. If either condition fails, no row is updated
        // and GravaQuantidade reports the refusal.
        q->SQL.Assign(QStringList{
            QStringLiteral("UPDATE TT_IVO SET %1 = CASE CAST(:%1 AS NUMERIC) WHEN 0 THEN NULL").arg(c),
            QStringLiteral("ELSE CAST(:%1 AS NUMERIC) END, SIGNAT = PROXIMA_ASSINATURA(SIGNAT)").arg(c),
            QStringLiteral(" WHERE FILVOL = :FILVOL  AND SEQUEN = :SEQUEN"),
            QStringLiteral("   AND COALESCE(%1, 0) = CAST(:ANTERIOR AS NUMERIC)").arg(c),
            QStringLiteral("   AND COALESCE(SIGNAT, 0) = CAST(:VERSAO AS NUMERIC)")});
    }
}

// Predicts the version the database will give a row after one write, so that several counts of one
// row can be queued before the first is written. It must agree with the server's function for
// every input, or the second queued count would be refused.
int TdmSeparacaoMer::ProximaVersao(int Versao) {
    // as the server's PROXIMA_ASSINATURA
    if (Versao == 0) return 2;
    // Positive versions run up to 98 and return to 2: 97 becomes 98, and 98 becomes 2. Neither 0
    // nor 1 is produced again, so 0 keeps meaning a row never versioned.
    if (Versao > 0) return Versao < 98 ? Versao + 1 : 2;
    // Negative versions mirror this and keep their sign: -97 becomes -98, and -98 becomes -2.
    return Versao > -98 ? Versao - 1 : -2;
}

// The global is cleared only if it points at this object, so destroying a second instance leaves
// the current one reachable. Queued counts are not written here; whoever needs them stored calls
// GravaContagensPendentes first.
TdmSeparacaoMer::~TdmSeparacaoMer() {
    if (dmSeparacaoMer == this) dmSeparacaoMer = nullptr;
}

// The connection given at creation wins; without one, the session's first database is looked up
// anew at each call, so a database opened later is still found. With neither it throws, so callers
// never get a null pointer.
TCustomConnection* TdmSeparacaoMer::Conexao() const {
    if (db_) return db_;
    if (TDatabase* d = Session().FirstDatabase()) return d;
    throw Exception(QStringLiteral("Não há conexão com o banco de dados."));
}

// The pointers are to members: the caller must not delete them or keep them beyond this object's
// life.
std::vector<TDataSet*> TdmSeparacaoMer::DataSets() {
    return {&qr_ItemVolumePed, &qr_ItemVolumeNota, &qr_ItemVolumeRep};
}

// Any value other than Nota and Reposicao yields the order's rows. A new kind of document needs a
// case both here and in Fonte, or the screen would show one data set and work on another.
TQuery& TdmSeparacaoMer::Itens(TDocumentoSeparacao Documento) {
    switch (Documento) {
    case TDocumentoSeparacao::Nota:
        return qr_ItemVolumeNota;
    case TDocumentoSeparacao::Reposicao:
        return qr_ItemVolumeRep;
    default:
        return qr_ItemVolumePed;
    }
}

// Must choose the same kind as Itens for each value, including the fallback to the order.
TDataSource& TdmSeparacaoMer::Fonte(TDocumentoSeparacao Documento) {
    switch (Documento) {
    case TDocumentoSeparacao::Nota:
        return ds_ItemVolumeNota;
    case TDocumentoSeparacao::Reposicao:
        return ds_ItemVolumeRep;
    default:
        return ds_ItemVolumePed;
    }
}

namespace {

// The query is closed before its connection and parameters change, so rows of the previous
// document are never left beside the new key. All values are bound as text.
void Abre(TQuery& q, TCustomConnection* db, const TValoresSQL& valores) {
    q.Close();
    q.SetConnection(db);
    for (const auto& [nome, valor] : valores)
        q.ParamByName(nome)->SetAsString(valor.toString());
    q.Open();
}

} // namespace

// SALCODFIL picks the branch whose stock is shown in QTDEST and is separate from the order's own
// branch in FILPED.
void TdmSeparacaoMer::AbreItensPedido(const QString& FILPED, const QString& TIPPED, const QString& NUMPED,
                                      const QString& SALCODFIL) {
    Abre(qr_ItemVolumePed, Conexao(),
         {{QStringLiteral("FILPED"), FILPED},
          {QStringLiteral("TIPPED"), TIPPED},
          {QStringLiteral("NUMPED"), NUMPED},
          {QStringLiteral("SALCODFIL"), SALCODFIL}});
}

void TdmSeparacaoMer::AbreItensNota(const QString& CODFIL, const QString& SEQUEN, const QString& SALCODFIL) {
    Abre(qr_ItemVolumeNota, Conexao(),
         {{QStringLiteral("CODFIL"), CODFIL},
          {QStringLiteral("SEQUEN"), SEQUEN},
          {QStringLiteral("SALCODFIL"), SALCODFIL}});
}

void TdmSeparacaoMer::AbreItensReposicao(const QString& CODFIL, const QString& NUMPED,
                                         const QString& SALCODFIL) {
    Abre(qr_ItemVolumeRep, Conexao(),
         {{QStringLiteral("CODFIL"), CODFIL},
          {QStringLiteral("NUMPED"), NUMPED},
          {QStringLiteral("SALCODFIL"), SALCODFIL}});
}

// Reopens the three data sets with empty keys instead of closing them, so bound controls keep an
// open data set with its columns; Fecha is the one that really closes.
void TdmSeparacaoMer::EsvaziaItens() {
    AbreItensPedido(QString(), QString(), QString(), QString());
    AbreItensNota(QString(), QString(), QString());
    AbreItensReposicao(QString(), QString(), QString());
}

void TdmSeparacaoMer::Fecha() {
    for (TDataSet* ds : DataSets())
        ds->Close();
}

// Applies the same TIPPRO '0' condition as the row statement, so it answers whether the order has
// lines that could be displayed, whether or not separation rows exist yet.
bool TdmSeparacaoMer::PedidoTemItens(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    return Existe(
        Conexao(),
        {QStringLiteral("SELECT IOR.NUMITE FROM TV_IPR_FAST IPR"),
         QStringLiteral(" INNER JOIN TT_IOR IOR ON IOR.FILMAT = IPR.FILMAT AND IOR.CODMAT = IPR.CODMAT"),
         QStringLiteral("                      AND IOR.CODCOR = IPR.CODCOR AND IOR.CODTAM = IPR.CODTAM"),
         QStringLiteral(" WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED"),
         QStringLiteral("   AND IPR.TIPPRO = '0'")},
        {{QStringLiteral("CODFIL"), CODFIL},
         {QStringLiteral("TIPPED"), TIPPED},
         {QStringLiteral("NUMPED"), NUMPED}});
}

// The CASE in the join takes a packed line's product from EMBORI, as in the row statement; joining
// on CODTAM alone would judge packed lines by another size.
bool TdmSeparacaoMer::NotaTemItens(const QString& CODFIL, const QString& SEQUEN) {
    return Existe(
        Conexao(),
        {QStringLiteral("SELECT IVE.NUMITE FROM TV_IPR_FAST IPR"),
         QStringLiteral(" INNER JOIN TT_IVE IVE ON IVE.FILMAT = IPR.FILMAT AND IVE.CODMAT = IPR.CODMAT"),
         QStringLiteral("                      AND IVE.CODCOR = IPR.CODCOR"),
         QStringLiteral(
             "                      AND (CASE WHEN IVE.EMBORI IS NULL THEN IVE.CODTAM ELSE IVE.EMBORI END)"
             " = IPR.CODTAM"),
         QStringLiteral(" WHERE IVE.CODFIL = :CODFIL AND IVE.SEQUEN = :SEQUEN AND IPR.TIPPRO = '0'")},
        {{QStringLiteral("CODFIL"), CODFIL}, {QStringLiteral("SEQUEN"), SEQUEN}});
}

// Lines already in state 'E' count here, though the row statement hides them, so a true answer
// does not promise that rows will be shown.
bool TdmSeparacaoMer::ReposicaoTemItens(const QString& CODFIL, const QString& NUMPED) {
    return Existe(
        Conexao(),
        {QStringLiteral("SELECT IPE.NUMITE FROM TV_IPR_FAST IPR"),
         QStringLiteral(" INNER JOIN TT_IPE IPE ON IPE.FILMAT = IPR.FILMAT AND IPE.CODMAT = IPR.CODMAT"),
         QStringLiteral("                      AND IPE.CODCOR = IPR.CODCOR AND IPE.CODTAM = IPR.CODTAM"),
         QStringLiteral(" INNER JOIN TT_PED PED ON PED.CODFIL = IPE.CODFIL AND PED.NUMPED = IPE.NUMPED"),
         QStringLiteral(" WHERE IPE.CODFIL = :CODFIL AND IPE.NUMPED = :NUMPED"),
         QStringLiteral("   AND PED.CODFOR = '     0' AND IPR.TIPPRO = '0'")},
        {{QStringLiteral("CODFIL"), CODFIL}, {QStringLiteral("NUMPED"), NUMPED}});
}

// Looks at every line of the order whatever its product's TIPPRO, unlike PedidoTemItens.
// CriaSeparacaoPedido does not filter by TIPPRO either, so the two agree on which lines are
// expected to have a row.
bool TdmSeparacaoMer::ExistemItensSemSeparacao(const QString& FilPed, const QString& TipPed,
                                               const QString& NumPed) {
    auto q = AbreConsulta(
        Conexao(),
        {QStringLiteral("SELECT COUNT(*) AS DIF FROM TT_IOR IOR"),
         QStringLiteral(" WHERE IOR.CODFIL = :FILPED AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED"),
         QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM TT_IVO IVO"),
         QStringLiteral("                    WHERE IVO.FILPED = IOR.CODFIL AND IVO.TIPPED = IOR.TIPPED"),
         QStringLiteral("                      AND IVO.NUMPED = IOR.NUMPED AND IVO.NUMITE = IOR.NUMITE)")},
        {{QStringLiteral("FILPED"), FilPed},
         {QStringLiteral("TIPPED"), TipPed},
         {QStringLiteral("NUMPED"), NumPed}});
    // COUNT(*) returns one row even when nothing matches, so the field can be read without testing
    // for an empty result.
    return q->FieldByName(QStringLiteral("DIF"))->AsInteger() > 0;
}

// FLGTIP 0 joins the two name fields, FLGTIP 1 uses NOMCLI alone. The trim removes the blank left
// over when one part is empty.
QString TdmSeparacaoMer::NomeCliente(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    auto q = AbreConsulta(
        Conexao(),
        {QStringLiteral("SELECT CASE CLI.FLGTIP WHEN 0 THEN CLI.NOMCLI||' '||CLI.ULTNOM"),
         QStringLiteral("       WHEN 1 THEN CLI.NOMCLI END AS NOMCLI"), QStringLiteral("  FROM TT_ORC ORC"),
         QStringLiteral(" INNER JOIN TT_CLI CLI ON CLI.FILCLI = ORC.FILCLI AND CLI.CODCLI = ORC.CODCLI"),
         QStringLiteral(" WHERE ORC.CODFIL = :CODFIL AND ORC.TIPPED = :TIPPED AND ORC.NUMPED = :NUMPED")},
        {{QStringLiteral("CODFIL"), CODFIL},
         {QStringLiteral("TIPPED"), TIPPED},
         {QStringLiteral("NUMPED"), NUMPED}});
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("NOMCLI"))->AsString().trimmed();
}

// On false the order does not exist and FLGEST keeps whatever the caller had in it, so the result
// has to be tested before the state is used. EstadoReposicao works the same way.
bool TdmSeparacaoMer::EstadoPedido(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED,
                                   QString& FLGEST) {
    auto q =
        AbreConsulta(Conexao(),
                     {QStringLiteral("SELECT FLGEST FROM TT_ORC"),
                      QStringLiteral(" WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED")},
                     {{QStringLiteral("CODFIL"), CODFIL},
                      {QStringLiteral("TIPPED"), TIPPED},
                      {QStringLiteral("NUMPED"), NUMPED}});
    if (q->IsEmpty()) return false;
    FLGEST = q->FieldByName(QStringLiteral("FLGEST"))->AsString();
    return true;
}

bool TdmSeparacaoMer::EstadoReposicao(const QString& CODFIL, const QString& NUMPED, QString& FLGEST) {
    auto q = AbreConsulta(
        Conexao(), {QStringLiteral("SELECT FLGEST FROM TT_PED WHERE CODFIL = :CODFIL AND NUMPED = :NUMPED")},
        {{QStringLiteral("CODFIL"), CODFIL}, {QStringLiteral("NUMPED"), NUMPED}});
    if (q->IsEmpty()) return false;
    FLGEST = q->FieldByName(QStringLiteral("FLGEST"))->AsString();
    return true;
}

// Reads the state of the order's header, while PedidoSeparado reads the state of its separation
// rows; one can be true without the other.
bool TdmSeparacaoMer::PedidoFaturado(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    return Existe(Conexao(),
                  {QStringLiteral("SELECT FLGEST FROM TT_ORC"),
                   QStringLiteral(" WHERE CODFIL = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED"),
                   QStringLiteral("   AND FLGEST = 'E'")},
                  {{QStringLiteral("CODFIL"), CODFIL},
                   {QStringLiteral("TIPPED"), TIPPED},
                   {QStringLiteral("NUMPED"), NUMPED}});
}

// One row in state 'E' is enough: an order with rows 'E', 'A' and 'A' already answers true, so
// this does not mean the whole order is separated.
bool TdmSeparacaoMer::PedidoSeparado(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
    return Existe(Conexao(),
                  {QStringLiteral("SELECT FLGEST FROM TT_IVO"),
                   QStringLiteral(" WHERE FILPED = :CODFIL AND TIPPED = :TIPPED AND NUMPED = :NUMPED"),
                   QStringLiteral("   AND FLGEST = 'E'")},
                  {{QStringLiteral("CODFIL"), CODFIL},
                   {QStringLiteral("TIPPED"), TIPPED},
                   {QStringLiteral("NUMPED"), NUMPED}});
}

// Asks the database and not the loaded data set, so it also sees a change made at another
// workstation since the rows were read.
bool TdmSeparacaoMer::LinhaSeparada(const QString& FILVOL, const QString& SEQUEN) {
    return Existe(Conexao(),
                  {QStringLiteral("SELECT FLGEST FROM TT_IVO"),
                   QStringLiteral(" WHERE FILVOL = :FILVOL AND SEQUEN = :SEQUEN AND FLGEST = 'E'")},
                  {{QStringLiteral("FILVOL"), FILVOL}, {QStringLiteral("SEQUEN"), SEQUEN}});
}

// Turns the printed identification of a note into SEQUEN, the key that AbreItensNota and
// CriaSeparacaoNota work with. SEQUEN is left untouched when nothing is found.
bool TdmSeparacaoMer::LocalizaNota(const QString& CODFIL, const QString& NUMECF, const QString& CODSER,
                                   const QString& NUMNOT, QString& SEQUEN) {
    // the series is kept without its trailing blanks
    auto q = AbreConsulta(Conexao(),
                          {QStringLiteral("SELECT CODFIL, SEQUEN FROM TT_VEN"),
                           QStringLiteral(" WHERE CODFIL = :CODFIL AND NUMECF = :NUMECF"),
                           QStringLiteral("   AND RTRIM(SERNOT) = RTRIM(:CODSER) AND NUMNOT = :NUMNOT")},
                          {{QStringLiteral("CODFIL"), CODFIL},
                           {QStringLiteral("NUMECF"), NUMECF},
                           {QStringLiteral("CODSER"), CODSER},
                           {QStringLiteral("NUMNOT"), NUMNOT}});
    if (q->IsEmpty()) return false;
    SEQUEN = q->FieldByName(QStringLiteral("SEQUEN"))->AsString();
    return true;
}

QString TdmSeparacaoMer::MascaraLocalizacao() {
    auto q = AbreConsulta(Conexao(), {QStringLiteral("SELECT MASK_LOCALI FROM TT_CFG")});
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("MASK_LOCALI"))->AsString();
}

// The three outputs are set only when the user is found; on false they keep their earlier
// contents.
bool TdmSeparacaoMer::UsuarioPorCodigoExterno(const QString& CODEXT, QString& FILUSU, QString& CODUSU,
                                              QString& NOMUSU) {
    auto q = AbreConsulta(
        Conexao(), {QStringLiteral("SELECT NOMUSU, FILUSU, CODUSU FROM TT_USU WHERE CODEXT = :CODEXT")},
        {{QStringLiteral("CODEXT"), CODEXT}});
    if (q->IsEmpty()) return false;
    FILUSU = q->FieldByName(QStringLiteral("FILUSU"))->AsString();
    CODUSU = q->FieldByName(QStringLiteral("CODUSU"))->AsString();
    NOMUSU = q->FieldByName(QStringLiteral("NOMUSU"))->AsString();
    return true;
}

// Accepts either of two credentials for the same CODEXT: SENHA1 and SENHA2 together, or CSENHA
// alone. A user matching both halves of the union gives two rows, of which the first is read; both
// carry the same permissions. PERMIS is set only on success.
bool TdmSeparacaoMer::ConfereSeparador(const QString& CODEXT, const QString& SENHA1, const QString& SENHA2,
                                       const QString& CSENHA, QString& PERMIS) {
    // The query is created without being opened, because the three passwords are bound separately
    // through SetAsSecret and must be in place before Open.
    auto q = CriaConsulta(
        Conexao(),
        {QStringLiteral("SELECT FILUSU,CODUSU,PERMISSOESUSUARIO(FILUSU,CODUSU) AS PERMIS FROM TT_USU"),
         QStringLiteral(" WHERE CODEXT = :CODEXT AND SENHA1 = :SENHA1 AND SENHA2 = :SENHA2"),
         QStringLiteral("UNION ALL"),
         QStringLiteral("SELECT FILUSU,CODUSU,PERMISSOESUSUARIO(FILUSU,CODUSU) AS PERMIS FROM TT_USU"),
         QStringLiteral(" WHERE CODEXT = :CODEXT AND CSENHA = :CSENHA")},
        {{QStringLiteral("CODEXT"), CODEXT}});
    q->ParamByName(QStringLiteral("SENHA1"))->SetAsSecret(SENHA1);
    q->ParamByName(QStringLiteral("SENHA2"))->SetAsSecret(SENHA2);
    q->ParamByName(QStringLiteral("CSENHA"))->SetAsSecret(CSENHA);
    q->Open();
    if (q->IsEmpty()) return false;
    PERMIS = q->FieldByName(QStringLiteral("PERMIS"))->AsString();
    return true;
}

// Accepts any of three codes and returns the product's REFPRO. The joins start at TT_EAN, so a
// product is found by its references only if it has a row there. REFBAS belongs to TT_PRO, above
// the colour and size level, so it can match several products; the first row is taken.
QString TdmSeparacaoMer::BuscaReferenciaProduto(const QString& Codigo) {
    auto q = AbreConsulta(
        Conexao(),
        {QStringLiteral("SELECT GRA.REFPRO FROM TT_EAN EAN"),
         QStringLiteral(" INNER JOIN TT_GRA GRA ON GRA.FILMAT = EAN.FILMAT AND GRA.CODMAT = EAN.CODMAT"),
         QStringLiteral("                     AND GRA.CODCOR = EAN.CODCOR AND GRA.CODTAM = EAN.CODTAM"),
         QStringLiteral(" INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT"),
         QStringLiteral(" WHERE EAN.CODEAN = :CODIGO OR GRA.REFPRO = :CODIGO OR PRO.REFBAS = :CODIGO")},
        {{QStringLiteral("CODIGO"), Codigo}});
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("REFPRO"))->AsString();
}

namespace {

// The rows of a replenishment order's lines not delivered (those of the delivered lines stay).
QStringList LinhasNaoEntregues() {
    // The text begins at FROM so that a caller can put SELECT 1 or DELETE before it. Testing for
    // rows and removing them thus always concern the same set.
    return {QStringLiteral("FROM TT_IVO WHERE FILIPE = :FILIPE AND NUMIPE = :NUMIPE"),
            QStringLiteral("   AND ITEIPE NOT IN (SELECT IPE.NUMITE FROM TT_IPE IPE"),
            QStringLiteral("                       WHERE IPE.CODFIL = :FILIPE AND IPE.NUMPED = :NUMIPE"),
            QStringLiteral("                         AND IPE.FLGEST = 'E')")};
}

// In one transaction: the document's header locked (Trava), so two workstations opening one
// document create its rows one after the other and the second finds the first's; then, unless
// Existentes is given and finds rows, the rows that go (Apaga) and the missing ones (Insere),
// with the key's values and the separation's branch and user.
void CriaLinhas(TCustomConnection* db, const TValoresSQL& Chave, const QString& Trava,
                const QStringList& Existentes, const QStringList& Apaga, const QStringList& Insere,
                const QString& FILVOL, const QString& FILUSU, const QString& CODUSU) {
    // If a statement throws, Commit is not reached and the deletion is undone with the rest, so a
    // document is never left with its old rows gone and no new ones.
    TTransactionGuard guarda(db);
    // The result is not used; the statement runs for its FOR UPDATE, and the lock lasts until the
    // transaction ends. The test for existing rows has to come after it, or two workstations could
    // both find none and both insert.
    AbreConsulta(db, {Trava}, Chave);
    // An empty Existentes skips the test, so the deletion and insertion always run.
    if (!Existentes.isEmpty() && !AbreConsulta(db, Existentes, Chave)->IsEmpty()) {
        // Committing with nothing changed ends the transaction and frees the header for the next
        // workstation.
        guarda.Commit();
        return;
    }
    // Deletion comes first: for notes and replenishment orders the insert does not look for
    // existing rows, so the reverse order would remove the new rows too.
    ExecutaSQL(db, Apaga, Chave);
    // The branch and user values are added to a copy, as the insert is the only statement with
    // placeholders for them.
    TValoresSQL v = Chave;
    v.push_back({QStringLiteral("FILVOL"), FILVOL});
    v.push_back({QStringLiteral("FILUSU"), FILUSU});
    v.push_back({QStringLiteral("CODUSU"), CODUSU});
    ExecutaSQL(db, Insere, v);
    guarda.Commit();
}

} // namespace

void TdmSeparacaoMer::CriaSeparacaoPedido(const QString& FilPed, const QString& TipPed, const QString& NumPed,
                                          const QString& FILVOL, const QString& FILUSU,
                                          const QString& CODUSU) {
    // Correlated with the TT_IVO row being deleted; without this condition the deletion would take
    // every row of the order, counts included.
    const QString semLinha =
        QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM TT_IOR IOR"
                       " WHERE IOR.CODFIL = TT_IVO.FILPED AND IOR.TIPPED = TT_IVO.TIPPED"
                       " AND IOR.NUMPED = TT_IVO.NUMPED AND IOR.NUMITE = TT_IVO.NUMITE)");
    CriaLinhas(
        Conexao(),
        {{QStringLiteral("FILPED"), FilPed},
         {QStringLiteral("TIPPED"), TipPed},
         {QStringLiteral("NUMPED"), NumPed}},
        QStringLiteral("SELECT 1 FROM TT_ORC WHERE CODFIL = :FILPED AND TIPPED = :TIPPED AND NUMPED = :NUMPED"
                       " FOR UPDATE"),
        {},
        // the rows of lines no longer in the order go
        {QStringLiteral("DELETE FROM TT_IVO"),
         QStringLiteral(" WHERE FILPED = :FILPED AND TIPPED = :TIPPED AND NUMPED = :NUMPED"), semLinha},
        {QStringLiteral("INSERT INTO TT_IVO (FILVOL,FILPED,TIPPED,NUMPED,NUMITE,FILUSU,CODUSU,FLGEST)"),
         QStringLiteral(
             "SELECT :FILVOL, IOR.CODFIL, IOR.TIPPED, IOR.NUMPED, IOR.NUMITE, :FILUSU, :CODUSU, 'A'"),
         QStringLiteral("  FROM TV_IPR_FAST IPR"),
         QStringLiteral(" INNER JOIN TT_IOR IOR ON IOR.FILMAT = IPR.FILMAT AND IOR.CODMAT = IPR.CODMAT"),
         QStringLiteral("                      AND IOR.CODCOR = IPR.CODCOR AND IOR.CODTAM = IPR.CODTAM"),
         QStringLiteral(" WHERE IOR.CODFIL = :FILPED AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED"),
         QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM TT_IVO IVO"),
         QStringLiteral("                    WHERE IVO.FILPED = IOR.CODFIL AND IVO.TIPPED = IOR.TIPPED"),
         QStringLiteral("                      AND IVO.NUMPED = IOR.NUMPED AND IVO.NUMITE = IOR.NUMITE)"),
         QStringLiteral(" ORDER BY IOR.NUMITE")},
        FILVOL, FILUSU, CODUSU);
}

// With Refaz false, a note that has even one row is left as it is, and lines without a row are not
// added. With Refaz true all its rows are deleted and created anew in state 'A', which discards
// the counts.
void TdmSeparacaoMer::CriaSeparacaoNota(const QString& FilIve, const QString& SeqIve, const QString& FILVOL,
                                        const QString& FILUSU, const QString& CODUSU, bool Refaz) {
    // Shared by the existence test and the deletion, so both cover exactly the note's rows.
    const QString linhas = QStringLiteral("FROM TT_IVO WHERE FILIVE = :FILIVE AND SEQIVE = :SEQIVE");
    CriaLinhas(
        Conexao(), {{QStringLiteral("FILIVE"), FilIve}, {QStringLiteral("SEQIVE"), SeqIve}},
        QStringLiteral("SELECT 1 FROM TT_VEN WHERE CODFIL = :FILIVE AND SEQUEN = :SEQIVE FOR UPDATE"),
        Refaz ? QStringList() : QStringList{QStringLiteral("SELECT 1 ") + linhas},
        {QStringLiteral("DELETE ") + linhas},
        {QStringLiteral("INSERT INTO TT_IVO (FILVOL,FILIVE,SEQIVE,NUMIVE,FILUSU,CODUSU,FLGEST)"),
         QStringLiteral("SELECT :FILVOL, IVE.CODFIL, IVE.SEQUEN, IVE.NUMITE, :FILUSU, :CODUSU, 'A'"),
         QStringLiteral("  FROM TV_IPR_FAST IPR"),
         QStringLiteral(" INNER JOIN TT_IVE IVE ON IVE.FILMAT = IPR.FILMAT AND IVE.CODMAT = IPR.CODMAT"),
         QStringLiteral("                      AND IVE.CODCOR = IPR.CODCOR"),
         QStringLiteral("                      AND (CASE WHEN IVE.EMBORI IS NULL THEN IVE.CODTAM"
                        " ELSE IVE.EMBORI END) = IPR.CODTAM"),
         QStringLiteral(" WHERE IVE.CODFIL = :FILIVE AND IVE.SEQUEN = :SEQIVE"),
         QStringLiteral(" ORDER BY IVE.NUMITE")},
        FILVOL, FILUSU, CODUSU);
}

// Refaz works as for a note, except that rows of lines in state 'E' survive. The insert skips
// those same lines, so they do not get a second row. Because the existence test also ignores them,
// an order whose only rows belong to delivered lines still gets rows for the others.
void TdmSeparacaoMer::CriaSeparacaoReposicao(const QString& FilIpe, const QString& NumIpe,
                                             const QString& FILVOL, const QString& FILUSU,
                                             const QString& CODUSU, bool Refaz) {
    const QStringList linhas = LinhasNaoEntregues();
    CriaLinhas(
        Conexao(), {{QStringLiteral("FILIPE"), FilIpe}, {QStringLiteral("NUMIPE"), NumIpe}},
        QStringLiteral("SELECT 1 FROM TT_PED WHERE CODFIL = :FILIPE AND NUMPED = :NUMIPE FOR UPDATE"),
        Refaz ? QStringList() : QStringList{QStringLiteral("SELECT 1 ")} + linhas,
        QStringList{QStringLiteral("DELETE ")} + linhas,
        {QStringLiteral("INSERT INTO TT_IVO (FILVOL,FILIPE,NUMIPE,ITEIPE,FILUSU,CODUSU,FLGEST)"),
         QStringLiteral("SELECT :FILVOL, IPE.CODFIL, IPE.NUMPED, IPE.NUMITE, :FILUSU, :CODUSU, 'A'"),
         QStringLiteral("  FROM TV_IPR_FAST IPR"),
         QStringLiteral(" INNER JOIN TT_IPE IPE ON IPE.FILMAT = IPR.FILMAT AND IPE.CODMAT = IPR.CODMAT"),
         QStringLiteral("                      AND IPE.CODCOR = IPR.CODCOR AND IPE.CODTAM = IPR.CODTAM"),
         QStringLiteral(" WHERE IPE.CODFIL = :FILIPE AND IPE.NUMPED = :NUMIPE"),
         QStringLiteral("   AND COALESCE(IPE.FLGEST, 'A') <> 'E'"), QStringLiteral(" ORDER BY IPE.NUMITE")},
        FILVOL, FILUSU, CODUSU);
}

namespace {

// Runs one deletion in a transaction of its own; finding nothing to delete is not an error.
void Apaga(TCustomConnection* db, const QStringList& Sql, const TValoresSQL& Chave) {
    TTransactionGuard guarda(db);
    ExecutaSQL(db, Sql, Chave);
    guarda.Commit();
}

} // namespace

// Removes the rows with their counts and missing quantities; the order and its lines are not
// touched, so CriaSeparacaoPedido can start over.
void TdmSeparacaoMer::CancelaSeparacaoPedido(const QString& FilPed, const QString& TipPed,
                                             const QString& NumPed) {
    Apaga(Conexao(),
          {QStringLiteral(
              "DELETE FROM TT_IVO WHERE FILPED = :FILPED AND TIPPED = :TIPPED AND NUMPED = :NUMPED")},
          {{QStringLiteral("FILPED"), FilPed},
           {QStringLiteral("TIPPED"), TipPed},
           {QStringLiteral("NUMPED"), NumPed}});
}

void TdmSeparacaoMer::CancelaSeparacaoNota(const QString& FilIve, const QString& SeqIve) {
    Apaga(Conexao(), {QStringLiteral("DELETE FROM TT_IVO WHERE FILIVE = :FILIVE AND SEQIVE = :SEQIVE")},
          {{QStringLiteral("FILIVE"), FilIve}, {QStringLiteral("SEQIVE"), SeqIve}});
}

// Rows of delivered lines remain, by the same condition that protects them when the separation is
// redone.
void TdmSeparacaoMer::CancelaSeparacaoReposicao(const QString& FilIpe, const QString& NumIpe) {
    Apaga(Conexao(), QStringList{QStringLiteral("DELETE ")} + LinhasNaoEntregues(),
          {{QStringLiteral("FILIPE"), FilIpe}, {QStringLiteral("NUMIPE"), NumIpe}});
}

// Returns before anything is written. The caller keeps the returned version and passes it, with
// the quantity just given, on the row's next count. From quantity 3 at version 5, counting 4
// returns 6; counting 5 next must then send Anterior 4 and Versao 6. Both kinds of count advance
// the same version, so they share this chain.
int TdmSeparacaoMer::GravaContagem(const QString& FilVol, const QString& Sequen, double Quantidade,
                                   bool Conferencia, double Anterior, int Versao) {
    // Order in the queue matters: each count of a row expects the state left by the one before it.
    fila_.push_back({FilVol, Sequen, Quantidade, Conferencia, Anterior, Versao});
    Agenda();
    return ProximaVersao(Versao);
}

// Keeps at most one call waiting in the event loop, however many counts arrive. Without a Qt
// application there is no loop to run it, so counts stay queued until GravaContagensPendentes is
// called.
void TdmSeparacaoMer::Agenda() {
    if (agendada_ || fila_.empty() || !QCoreApplication::instance()) return;
    agendada_ = true;
    // The queued connection runs the write after the current event ends, one count per turn, so
    // the screen can handle input between writes. With agenda_ as context, Qt drops the waiting
    // call if that object is destroyed first.
    QMetaObject::invokeMethod(
        &agenda_,
        [this] {
            // Cleared before the write, because a callback may queue another count and Agenda
            // would otherwise refuse to schedule it.
            agendada_ = false;
            if (GravaProximaContagem()) Agenda();
        },
        Qt::QueuedConnection);
}

// Writes the whole queue before returning. A call already waiting in the event loop does no harm
// afterwards: it finds the queue empty and does not reschedule.
void TdmSeparacaoMer::GravaContagensPendentes() {
    while (GravaProximaContagem()) {
    }
}

// Writes the oldest count and tells whether others remain, which both Agenda and
// GravaContagensPendentes use to decide whether to go on. Refusals and errors go to the callbacks
// and not to the caller.
bool TdmSeparacaoMer::GravaProximaContagem() {
    if (fila_.empty()) return false;
    // A copy, since pop_front destroys the element while the discard and the callbacks still need
    // its key.
    const TContagem c = fila_.front();
    // Taken off before the write, so a count that fails is reported once and not tried again on
    // every turn.
    fila_.pop_front();
    // the later counts of a row whose count was not taken were made over it: they go too
    const auto descarta = [&] {
        // Only counts of the same row and the same kind are removed. One of the other kind stays
        // queued and is judged by its own version when its turn comes.
        std::erase_if(fila_, [&](const TContagem& x) {
            return x.FilVol == c.FilVol && x.Sequen == c.Sequen && x.Conferencia == c.Conferencia;
        });
    };
    try {
        // False means the row no longer had the expected count and version, or no longer exists.
        // The discard precedes the callback so that a new count queued from inside the callback is
        // not thrown away with the old ones.
        if (!GravaQuantidade(c)) {
            descarta();
            if (AoRecusarContagem) AoRecusarContagem(c.FilVol, c.Sequen, c.Conferencia);
        }
    } catch (const std::exception& e) {
        // rolled back: the row keeps its previous count in the database; the other rows' writes
        // still run
        descarta();
        // The callbacks are optional; with none set, the count is dropped without notice.
        if (AoFalharContagem)
            AoFalharContagem(c.FilVol, c.Sequen, c.Conferencia, QString::fromUtf8(e.what()));
    }
    return !fila_.empty();
}

// Returns false when the row was not as expected and throws when the statement itself fails;
// GravaProximaContagem treats the two as separate outcomes.
bool TdmSeparacaoMer::GravaQuantidade(const TContagem& c) {
    TQuery& q = c.Conferencia ? qr_atualiza_conferido : qr_atualiza;
    q.SetConnection(Conexao());
    q.ParamByName(c.Conferencia ? QStringLiteral("CONFERIDO") : QStringLiteral("CONTEM"))
        ->SetAsFloat(c.Quantidade);
    q.ParamByName(QStringLiteral("FILVOL"))->SetAsString(c.FilVol);
    q.ParamByName(QStringLiteral("SEQUEN"))->SetAsString(c.Sequen);
    // The database compares for exact equality, so the noise of double arithmetic is removed
    // first: 0.1 plus 0.2 is not exactly 0.3 as a double, but rounded to four places it matches a
    // stored 0.3.
    q.ParamByName(QStringLiteral("ANTERIOR"))->SetAsFloat(ArredondaDecimais(c.Anterior, 4));
    q.ParamByName(QStringLiteral("VERSAO"))->SetAsInteger(c.Versao);
    TTransactionGuard guarda(q.Connection());
    q.ExecSQL();
    guarda.Commit();
    // Zero means the WHERE matched nothing; the commit then had nothing to store.
    return q.RowsAffected() == 1;
}

// Compares the versions of many rows in a single statement instead of one query per row. The three
// lists are filled in the same loop, so position n in each refers to the same row.
bool TdmSeparacaoMer::ConfereVersoes(const std::vector<TVersaoLinha>& Linhas) {
    QStringList filvol, sequen, versoes;
    for (const TVersaoLinha& l : Linhas) {
        // The quotes keep blanks that belong to a code: in an array literal the server drops
        // leading blanks from unquoted elements, and a padded code would no longer match.
        filvol << QLatin1Char('"') + l.FilVol + QLatin1Char('"');
        sequen << QLatin1Char('"') + l.Sequen + QLatin1Char('"');
        versoes << QString::number(l.Versao);
    }
    // Two rows give a text such as {"01","02"}, and no rows give {}, a valid empty array.
    const auto lista = [](const QStringList& v) {
        return QLatin1Char('{') + v.join(QLatin1Char(',')) + QLatin1Char('}');
    };
    auto q = AbreConsulta(
        Conexao(),
        {QStringLiteral("SELECT CONFERE_VERSOES_SEPARACAO(CAST(:FILVOL AS VARCHAR[]), CAST(:SEQUEN AS"
                        " VARCHAR[]), CAST(:VERSOES AS NUMERIC[])) AS IGUAIS")},
        {{QStringLiteral("FILVOL"), lista(filvol)},
         {QStringLiteral("SEQUEN"), lista(sequen)},
         {QStringLiteral("VERSOES"), lista(versoes)}});
    return q->FieldByName(QStringLiteral("IGUAIS"))->AsBoolean();
}

namespace {

// An array of numbers as the server reads it: "{1,2.5}".
QString Lista(const std::vector<TdmSeparacaoMer::TDivisao>& d, double TdmSeparacaoMer::TDivisao::*Campo) {
    // Always four decimals in plain notation with a point: 2.5 becomes 2.5000. The default format
    // would turn 1000000 into 1e+06 and keep only six significant digits.
    QStringList v;
    for (const auto& x : d)
        v << QString::number(ArredondaDecimais(x.*Campo, 4), 'f', 4);
    return QLatin1Char('{') + v.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Item numbers in the same order as the two quantity lists, since the server function receives the
// three as parallel arrays.
QString Itens(const std::vector<TdmSeparacaoMer::TDivisao>& d) {
    QStringList v;
    for (const auto& x : d)
        v << QString::number(x.Item);
    return QLatin1Char('{') + v.join(QLatin1Char(',')) + QLatin1Char('}');
}

// Sends all the divisions of a document to one server function in one statement and returns the
// item numbers it gives back. Funcao and Chave become part of the statement's text, so they must
// be fixed texts from the code, as in both callers; the values are bound.
std::vector<int> Novos(TCustomConnection* db, const QString& Funcao, const QString& Chave, TValoresSQL v,
                       const std::vector<TdmSeparacaoMer::TDivisao>& d) {
    // With nothing to divide, the server function is not called at all.
    if (d.empty()) return {};
    v.push_back({QStringLiteral("ITENS"), Itens(d)});
    v.push_back({QStringLiteral("QTDS"), Lista(d, &TdmSeparacaoMer::TDivisao::Quantidade)});
    v.push_back({QStringLiteral("LIDAS"), Lista(d, &TdmSeparacaoMer::TDivisao::Lida)});
    auto q =
        AbreConsulta(db,
                     {QStringLiteral("SELECT ARRAY_TO_STRING(%1(%2, CAST(:ITENS AS NUMERIC[]),"
                                     " CAST(:QTDS AS NUMERIC[]), CAST(:LIDAS AS NUMERIC[])), ',') AS NOVOS")
                          .arg(Funcao, Chave)},
                     v);
    std::vector<int> novos;
    // The numbers arrive as one text, so "7,8" becomes 7 and 8. Reading through double also
    // accepts a number printed with decimals, such as 7.00, which an integer conversion would
    // reject.
    for (const QString& n : q->FieldByName(QStringLiteral("NOVOS"))->AsString().split(QLatin1Char(',')))
        novos.push_back(int(n.toDouble()));
    return novos;
}

} // namespace

// The placeholders in the second text are the function's leading arguments, so their order
// matters, while the values below are matched by name.
std::vector<int> TdmSeparacaoMer::DuplicaItensPedido(const QString& FilPed, const QString& TipPed,
                                                     const QString& NumPed,
                                                     const std::vector<TDivisao>& Divisoes) {
    return Novos(Conexao(), QStringLiteral("DIVIDE_ITENS_PEDIDO"),
                 QStringLiteral(":FILPED, :TIPPED, :NUMPED"),
                 {{QStringLiteral("FILPED"), FilPed},
                  {QStringLiteral("TIPPED"), TipPed},
                  {QStringLiteral("NUMPED"), NumPed}},
                 Divisoes);
}

std::vector<int> TdmSeparacaoMer::DuplicaItensReposicao(const QString& FilIpe, const QString& NumIpe,
                                                        const std::vector<TDivisao>& Divisoes) {
    return Novos(Conexao(), QStringLiteral("DIVIDE_ITENS_REPOSICAO"), QStringLiteral(":FILIPE, :NUMIPE"),
                 {{QStringLiteral("FILIPE"), FilIpe}, {QStringLiteral("NUMIPE"), NumIpe}}, Divisoes);
}

// The join to TT_TPR is an outer one, so an order without such a row still gets a path, with an
// empty CODCTR passed on. An empty result means the order was not found.
QString TdmSeparacaoMer::ArquivoPedido(const QString& FilPed, const QString& TipPed, const QString& NumPed) {
    auto q = AbreConsulta(
        Conexao(),
        {QStringLiteral("SELECT FIL.PATPED, TPR.CODCTR FROM TT_ORC ORC"),
         QStringLiteral(
             "  LEFT OUTER JOIN TT_TPR TPR ON ORC.FILPRE = TPR.CODFIL AND ORC.CODPRE = TPR.CODPRE"),
         QStringLiteral(" INNER JOIN TD_FIL FIL ON ORC.CODFIL = FIL.CODFIL"),
         QStringLiteral(" WHERE ORC.CODFIL = :FILPED AND ORC.TIPPED = :TIPPED AND ORC.NUMPED = :NUMPED")},
        {{QStringLiteral("FILPED"), FilPed},
         {QStringLiteral("TIPPED"), TipPed},
         {QStringLiteral("NUMPED"), NumPed}});
    if (q->IsEmpty()) return QString();
    const TField* ctr = q->FieldByName(QStringLiteral("CODCTR"));
    return CaminhoArquivoPedido(q->FieldByName(QStringLiteral("PATPED"))->AsString(),
                                ctr->IsNull() ? QString() : ctr->AsString(), NumPed);
}

// Reads straight from the database and not from the queue, so counts still waiting are not
// included. The two counts are returned as variants, which keeps NULL apart from a number. A
// missing version comes back as 0, the value the update statements also use for it, so it can be
// passed on to GravaContagem. On false the outputs are unchanged.
bool TdmSeparacaoMer::LeContagens(const QString& FilVol, const QString& Sequen, QVariant& Contem,
                                  QVariant& Conferido, int& Versao) {
    auto q =
        AbreConsulta(Conexao(),
                     {QStringLiteral("SELECT CONTEM, CONFERIDO, COALESCE(SIGNAT, 0) AS SIGNAT FROM TT_IVO"
                                     " WHERE FILVOL = :FILVOL AND SEQUEN = :SEQUEN")},
                     {{QStringLiteral("FILVOL"), FilVol}, {QStringLiteral("SEQUEN"), Sequen}});
    if (q->IsEmpty()) return false;
    Contem = q->FieldByName(QStringLiteral("CONTEM"))->Value();
    Conferido = q->FieldByName(QStringLiteral("CONFERIDO"))->Value();
    Versao = q->FieldByName(QStringLiteral("SIGNAT"))->AsInteger();
    return true;
}

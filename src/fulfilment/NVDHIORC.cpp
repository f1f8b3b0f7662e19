/*
 * Builds the SQL for the history of DAVs and runs it on the module's data sets. A search goes from
 * a filter record through ComandoHistoricoDAV into qrOrcamento. The current row there keys the
 * five detail queries of CarregaDetalhes and, on a second connection, the print queries of
 * AbreImpressao. Many statements come in two branches, one reaching the separation lines through
 * the sold item and one through the DAV item itself, joined by a union. The marks in REPLICAR link
 * the two halves: ItensMarcados reads them, and its item numbers can be handed to AbreImpressao.
 * Detail and print sets hold the values of the DAV they were opened for, so they must be reloaded
 * when the current DAV changes.
 */
#include "fulfilment/NVDHIORC.h"

#include "foundation/NVDDB.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/SysUtils.h"

#include <QSet>

namespace {

// the DAV situation, the title and the separation line's state as texts
const QString kSituacaoDAV =
    QStringLiteral("CASE ORC.FLGEST WHEN 'A' THEN 'Em Aberto' WHEN 'E' THEN 'Vendido'"
                   " WHEN 'C' THEN 'Cancelado' ELSE 'Concluído' END");
// Without an ELSE, a TIPPED other than 'O' or 'S' gets a null title. The list limits itself to
// those two types when no title filter is applied, so a null title can appear only when the filter
// asks for another type.
const QString kTitulo =
    QStringLiteral("CASE ORC.TIPPED WHEN 'O' THEN 'Orçamento' WHEN 'S' THEN 'Ordem de Serviço' END");
// Reads the alias IVO, so any select that embeds it must join TT_IVO under that name, as
// RamoItemRomaneio and RamoIvo do. A code outside the list gives null, unlike kSituacaoDAV, whose
// ELSE turns unknown codes into 'Concluído'.
const QString kSituacaoIvo =
    QStringLiteral("CASE IVO.FLGEST WHEN 'A' THEN 'Aberto' WHEN 'C' THEN 'Cancelado' WHEN 'D' THEN 'Devolver'"
                   " WHEN 'E' THEN 'Entregue' WHEN 'F' THEN 'Em Falta' WHEN 'N' THEN 'Não Separar'"
                   " WHEN 'O' THEN 'Encomendado' WHEN 'P' THEN 'Separado' END");

// One branch of the DAV list: a row per DAV item and separation line. Venda: the separation
// lines of the sold item the DAV item became; otherwise those of the DAV item itself.
QStringList RamoHistorico(bool Venda) {
    // The select list is shared by both branches because a union pairs columns by position; a
    // column added here reaches both at once. The region of the item's own delivery address (EN2)
    // wins over that of the DAV's address (EN1). When the item has a TT_BSC row with FILTIN
    // filled, volume and weight come from the grades reached through TT_ITI and TT_GRAXSC, not
    // from the item's own grade.
    QStringList l{
        QStringLiteral("SELECT DISTINCT ORC.CODFIL, ORC.NUMPED, ORC.FLGEST AS FLGORC, ROM.FLGEST AS FLGROM,"),
        QStringLiteral("       IVO.FLGEST AS FLGIVO, ORC.FILPRE, ORC.CODPRE, ") + kSituacaoDAV +
            QStringLiteral(" AS SITUAC,"),
        QStringLiteral(
            "       PLA.DESPGT, VDD.APEUSU AS APEVEN, ORC.PED_EM, ORC.QTDPAR, ORC.VLRPAR, ORC.VLRTOT,"),
        QStringLiteral(
            "       ORC.VLRDES, ORC.DATENT, ORC.SINAL, APR.APEUSU AS APEAPR, ORC.FILCLI, ORC.CODCLI,"),
        QStringLiteral(
            "       ORC.FILVEN, ORC.CODVEN, COALESCE(REG2.REGIAO, REG1.REGIAO) AS DESREG, CLI.NOMCLI,"),
        QStringLiteral("       CASE WHEN BSC.FILTIN IS NULL THEN GRA.VOLUME ELSE GRB.VOLUME END AS VOLUME,"),
        QStringLiteral("       CASE WHEN BSC.FILTIN IS NULL THEN GRA.PESBRU ELSE GRB.PESBRU END AS PESBRU,"),
        QStringLiteral("       IOR.QTDITE, COALESCE(EN2.REGIAO, EN1.REGIAO) AS REGIAO, ORC.TIPPED, ") +
            kTitulo + QStringLiteral(" AS TITULO,"),
        QStringLiteral("       CASE WHEN ORC.FILADI IS NULL THEN NULL"),
        QStringLiteral("            ELSE CAST(ORC.FILADI || '/' || TRIM(ORC.SEQADI) AS VARCHAR(254)) END"
                       " AS ADIANTAMENTOCC,"),
        QStringLiteral("       ORC.VLRADI"),
        QStringLiteral("  FROM TT_ORC ORC"),
        QStringLiteral(" INNER JOIN TT_IOR IOR ON IOR.CODFIL = ORC.CODFIL AND IOR.NUMPED = ORC.NUMPED"
                       " AND IOR.TIPPED = ORC.TIPPED"),
        QStringLiteral(" LEFT JOIN TT_BSC BSC ON BSC.FILPED = IOR.CODFIL AND BSC.TIPPED = IOR.TIPPED"
                       " AND BSC.NUMPED = IOR.NUMPED AND BSC.ITEPED = IOR.NUMITE"),
        QStringLiteral(" LEFT JOIN TT_ITI ITI ON ITI.CODFIL = BSC.FILTIN AND ITI.SEQUEN = BSC.SEQTIN"
                       " AND ITI.TIPITI = 'B' AND ITI.FLGATI = 'T'"),
        QStringLiteral(" LEFT JOIN TT_GRAXSC GXS ON GXS.CODFIL = ITI.FILCXS AND GXS.ID = ITI.ID_CXS"),
        QStringLiteral(" LEFT JOIN TT_GRA GRB ON GRB.FILMAT = GXS.FILMAT AND GRB.CODMAT = GXS.CODMAT"
                       " AND GRB.CODCOR = GXS.CODCOR AND GRB.CODTAM = GXS.CODTAM"),
        QStringLiteral(" LEFT JOIN TT_END EN1 ON EN1.FILCLI = ORC.FILCLI AND EN1.CODCLI = ORC.CODCLI"
                       " AND EN1.CODFIL = ORC.FILENT AND EN1.NUMEND = ORC.NUMENT"),
        QStringLiteral(" LEFT JOIN TD_REG REG1 ON REG1.CODTAB = EN1.REGIAO"),
        QStringLiteral(" LEFT JOIN TT_END EN2 ON EN2.FILCLI = ORC.FILCLI AND EN2.CODCLI = ORC.CODCLI"
                       " AND EN2.CODFIL = IOR.FILEND AND EN2.NUMEND = IOR.NUMEND"),
        QStringLiteral(" LEFT JOIN TD_REG REG2 ON REG2.CODTAB = EN2.REGIAO"),
        QStringLiteral(" LEFT JOIN TT_CLI CLI ON CLI.FILCLI = ORC.FILCLI AND CLI.CODCLI = ORC.CODCLI"),
        QStringLiteral(" INNER JOIN TT_GRA GRA ON GRA.FILMAT = IOR.FILMAT AND GRA.CODMAT = IOR.CODMAT"
                       " AND GRA.CODCOR = IOR.CODCOR AND GRA.CODTAM = IOR.CODTAM"),
        QStringLiteral(" INNER JOIN TT_PLA PLA ON PLA.FILPGT = ORC.FILPGT AND PLA.CODPGT = ORC.CODPGT"),
        QStringLiteral(" INNER JOIN TT_USU VDD ON VDD.FILUSU = ORC.FILVEN AND VDD.CODUSU = ORC.CODVEN"),
        QStringLiteral(" LEFT JOIN TT_USU APR ON APR.FILUSU = ORC.FILAPR AND APR.CODUSU = ORC.CODAPR"),
    };
    // The inner join to TT_IVE removes items that were not sold, so those come from the other
    // branch alone. TT_IVO is joined with LEFT in both cases: an item without separation lines
    // stays in the list, with a null FLGIVO.
    if (Venda)
        l << QStringLiteral(" INNER JOIN TT_IVE IFA ON IFA.CODFIL = IOR.FILIVE AND IFA.SEQUEN = IOR.SEQIVE"
                            " AND IFA.NUMITE = IOR.NUMIVE")
          << QStringLiteral(" LEFT JOIN TT_IVO IVO ON IVO.FILIVE = IFA.CODFIL AND IVO.SEQIVE = IFA.SEQUEN"
                            " AND IVO.NUMIVE = IFA.NUMITE");
    else
        l << QStringLiteral(" LEFT JOIN TT_IVO IVO ON IVO.FILPED = IOR.CODFIL AND IVO.NUMPED = IOR.NUMPED"
                            " AND IVO.TIPPED = IOR.TIPPED AND IVO.NUMITE = IOR.NUMITE");
    // Has to follow the joins chosen above, since it reads FILROM and SEQROM of IVO. The LEFT
    // keeps items that are on no manifest, with a null FLGROM.
    l << QStringLiteral(" LEFT JOIN TT_ROM ROM ON ROM.CODFIL = IVO.FILROM AND ROM.SEQUEN = IVO.SEQROM");
    return l;
}

// REPLICAR starts as 'T', so all items are marked for printing until MarcaItens or the user
// changes them. VLRDES and TAXDES compare VLRITE with VLRENT: 90 against 100 gives -10 and -10%,
// and a null or zero on either side makes TAXDES 0, which also avoids a division by zero. TOTDES
// subtracts amounts already rounded to cents, so it agrees with VLRCUS and VLRPGT: for 3 units,
// 270 - 300 = -30. Descriptions come from TT_TIN when the item is linked to a row there.
const QStringList kItens{
    QStringLiteral("SELECT CAST('T' AS VARCHAR(1)) AS REPLICAR, IOR.ORDITE, IOR.NUMITE,"),
    QStringLiteral(
        "       CASE IOR.FLGEST WHEN 'A' THEN 'Em Aberto' WHEN 'E' THEN 'Vendido' WHEN 'C' THEN 'Cancelado'"),
    QStringLiteral(
        "            WHEN 'T' THEN 'Em andamento' WHEN 'R' THEN 'Reservado' ELSE 'Concluído' END AS SITUAC,"),
    QStringLiteral(
        "       IPR.REFPRO, CASE WHEN TIN.SEQUEN IS NULL THEN IPR.DESMAT ELSE TIN.DESMAT END AS DESMAT,"),
    QStringLiteral("       CASE WHEN TIN.SEQUEN IS NULL THEN IPR.ESPMAT ELSE TIN.ESPMAT END AS ESPMAT,"),
    QStringLiteral("       IOR.QTDITE, IOR.VLRENT, IOR.VLRITE, (IOR.VLRITE - IOR.VLRENT) AS VLRDES,"),
    QStringLiteral("       CASE WHEN COALESCE(IOR.VLRITE, 0) <> 0 AND COALESCE(IOR.VLRENT, 0) <> 0"),
    QStringLiteral("            THEN ((IOR.VLRITE / IOR.VLRENT) * 100) - 100 ELSE 0 END AS TAXDES,"),
    QStringLiteral("       ROUND((IOR.QTDITE * IOR.VLRENT), 2) AS VLRPGT, ROUND((IOR.QTDITE * IOR.VLRITE), "
                   "2) AS VLRCUS,"),
    QStringLiteral(
        "       ROUND((IOR.QTDITE * IOR.VLRITE), 2) - ROUND((IOR.QTDITE * IOR.VLRENT), 2) AS TOTDES,"),
    QStringLiteral("       CASE WHEN EQP.CODFIL IS NOT NULL THEN EQP.CODFIL || '/' || TRIM(EQP.SEQUEN)"),
    QStringLiteral("            ELSE TRIM(EQP.SEQUEN) END AS CODEQP, EQP.DESEQP,"),
    QStringLiteral("       VEN.CODFIL, VEN.NUMECF, VEN.SERNOT AS CODSER, VEN.NUMNOT, IOR.NUMFOR,"),
    QStringLiteral("       IPR.ITEDIV AS NOMITDIV, IPR.ITESUB AS NOMITSUB, MAR.DESMAR, IOR.ENTREG,"),
    QStringLiteral("       CASE IOR.PERENT WHEN 'M' THEN 'MANHÃ' WHEN 'T' THEN 'TARDE'"),
    QStringLiteral("            WHEN 'N' THEN 'NOITE' END AS PERENT"),
    QStringLiteral("  FROM TT_IOR IOR"),
    QStringLiteral(" INNER JOIN TV_IPR IPR ON IPR.FILMAT = IOR.FILMAT AND IPR.CODMAT = IOR.CODMAT"
                   " AND IPR.CODCOR = IOR.CODCOR AND IPR.CODTAM = IOR.CODTAM"),
    QStringLiteral(" INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL AND ORC.TIPPED = IOR.TIPPED"
                   " AND ORC.NUMPED = IOR.NUMPED"),
    QStringLiteral(" LEFT JOIN TT_VEN VEN ON VEN.CODFIL = IOR.FILIVE AND VEN.SEQUEN = IOR.SEQIVE"),
    QStringLiteral(" LEFT JOIN TT_BSC BSC ON BSC.FILPED = IOR.CODFIL AND BSC.TIPPED = IOR.TIPPED"
                   " AND BSC.NUMPED = IOR.NUMPED AND BSC.ITEPED = IOR.NUMITE"),
    QStringLiteral(" LEFT JOIN TT_TIN TIN ON TIN.CODFIL = BSC.FILTIN AND TIN.SEQUEN = BSC.SEQTIN"),
    QStringLiteral(" LEFT JOIN TT_EQP EQP ON EQP.CODFIL = IOR.FILEQP AND EQP.SEQUEN = IOR.SEQEQP"),
    QStringLiteral(" LEFT JOIN TT_MAR MAR ON MAR.FILMAR = IPR.FILMAR AND MAR.CODMAR = IPR.CODMAR"
                   " AND MAR.ITEMAR = IPR.ITEMAR"),
    QStringLiteral(" WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED"),
    QStringLiteral(" ORDER BY IOR.ORDITE, IOR.NUMITE"),
};

// the sold items of the DAV's items, and the sold items issued from them on two more levels
const QString kVendaNivel1 =
    QStringLiteral("SELECT IFA.CODFIL, IFA.SEQUEN, IFA.NUMITE FROM TT_IOR IOR"
                   " INNER JOIN TT_IVE IFA ON IFA.CODFIL = IOR.FILIVE AND IFA.SEQUEN = IOR.SEQIVE AND "
                   "IFA.NUMITE = IOR.NUMIVE"
                   " WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED");
// Takes the sold items whose origin key (FILORI, NUMORI, ITEORI) is one of the first level's. It
// is concatenated from kVendaNivel1 at start-up, and objects of one source file are initialised in
// the order they are written, so kVendaNivel1 must stay above it, and both above kNotas.
const QString kVendaNivel2 = QStringLiteral("SELECT I2.CODFIL, I2.SEQUEN, I2.NUMITE FROM TT_IVE I2 WHERE "
                                            "(I2.FILORI, I2.NUMORI, I2.ITEORI) IN (") +
                             kVendaNivel1 + QStringLiteral(")");

// Stacks the three levels with UNION ALL and leaves the removal of repeats to the outer DISTINCT,
// since several items of a DAV often lead to the same document. Documents issued from the third
// level are not followed further. NATURE takes its first four characters from NATDEN when UFLOJA
// is 'T' and from NATFOR otherwise. A FLGEST other than 'A' or 'Q' reads 'Cancelado'.
const QStringList kNotas{
    QStringLiteral("SELECT DISTINCT VEN.CODFIL, VEN.SEQUEN, VEN.SERNOT AS CODSER, VEN.NUMNOT, VEN.NUMECF,"),
    QStringLiteral("       CASE VEN.FLGEST WHEN 'A' THEN 'Aberto' WHEN 'Q' THEN 'Quitado' ELSE 'Cancelado' "
                   "END AS FLGEST,"),
    QStringLiteral(
        "       VEN.VLRLIQ, VEN.VLRNOT, VEN.DESCON, VEN.DATHOR, VDD.APEUSU AS APEVDD, USU.APEUSU,"),
    QStringLiteral("       CASE WHEN VEN.UFLOJA = 'T' THEN SUBSTR(NAT.NATDEN, 1, 4) || ' - ' || NAT.NATURE"),
    QStringLiteral("            ELSE SUBSTR(NAT.NATFOR, 1, 4) || ' - ' || NAT.NATURE END AS NATURE"),
    QStringLiteral("  FROM TT_VEN VEN"),
    QStringLiteral(" INNER JOIN (SELECT N1.CODFIL, N1.SEQUEN FROM (") + kVendaNivel1 + QStringLiteral(") N1"),
    QStringLiteral("             UNION ALL"),
    QStringLiteral("             SELECT N2.CODFIL, N2.SEQUEN FROM (") + kVendaNivel2 + QStringLiteral(") N2"),
    QStringLiteral("             UNION ALL"),
    QStringLiteral("             SELECT I3.CODFIL, I3.SEQUEN FROM TT_IVE I3 WHERE (I3.FILORI, I3.NUMORI, "
                   "I3.ITEORI) IN (") +
        kVendaNivel2 + QStringLiteral(")) DOC ON DOC.CODFIL = VEN.CODFIL AND DOC.SEQUEN = VEN.SEQUEN"),
    QStringLiteral(" INNER JOIN TT_USU VDD ON VDD.FILUSU = VEN.FILVEN AND VDD.CODUSU = VEN.CODVEN"),
    QStringLiteral(" INNER JOIN TT_USU USU ON USU.FILUSU = VEN.FILUSU AND USU.CODUSU = VEN.CODUSU"),
    QStringLiteral(" INNER JOIN TD_NAT NAT ON NAT.CODTAB = VEN.NATURE"),
    QStringLiteral(" ORDER BY VEN.DATHOR, VEN.CODFIL, VEN.SEQUEN"),
};

// The manifests that carry the DAV: through the separation lines of its sold items (the
// manifest's user required) and through those of its own items.
QStringList RamoRomaneio(bool Venda) {
    // DISTINCT folds the items that travel on one manifest into a single row. IROCODFIL and
    // IROSEQUEN identify the TT_IRO row of this DAV on the manifest; they are null when there is
    // none. The select list holds no column that tells the branches apart, so a manifest reached
    // by both routes yields equal rows that the UNION of the constructor merges.
    QStringList l{
        QStringLiteral(
            "SELECT DISTINCT ROM.CODFIL, ROM.SEQUEN, ROM.VLRFRE, ROM.PLACAS, ROM.OBSERV, ROM.DATOPE,"),
        QStringLiteral(
            "       CASE ROM.FLGEST WHEN 'A' THEN 'Aberto' WHEN 'E' THEN 'Entregue' ELSE 'Fechado' END"
            " AS FLGEST,"),
        QStringLiteral(
            "       USU.APEUSU, CTR.NOMCLI AS NOMTRA, CTR.ULTNOM AS ULTTRA, CMO.NOMCLI AS NOMMOT,"),
        QStringLiteral("       CMO.ULTNOM AS ULTMOT, IRO.CODFIL AS IROCODFIL, IRO.SEQUEN AS IROSEQUEN"),
        QStringLiteral("  FROM TT_IOR IOR"),
    };
    // Here TT_IVO is joined with INNER, unlike in RamoHistorico: an item without a separation line
    // leads to no manifest and has nothing to list.
    if (Venda)
        l << QStringLiteral(" INNER JOIN TT_IVE IFA ON IFA.CODFIL = IOR.FILIVE AND IFA.SEQUEN = IOR.SEQIVE"
                            " AND IFA.NUMITE = IOR.NUMIVE")
          << QStringLiteral(" INNER JOIN TT_IVO IVO ON IVO.FILIVE = IFA.CODFIL AND IVO.SEQIVE = IFA.SEQUEN"
                            " AND IVO.NUMIVE = IFA.NUMITE");
    else
        l << QStringLiteral(" INNER JOIN TT_IVO IVO ON IVO.FILPED = IOR.CODFIL AND IVO.NUMPED = IOR.NUMPED"
                            " AND IVO.TIPPED = IOR.TIPPED AND IVO.NUMITE = IOR.NUMITE");
    // A manifest whose user is not found in TT_USU is dropped by the sold-item branch and kept,
    // with a null APEUSU, by the other. The names of the two partners need a TT_REL row of type
    // 'T' and 'O' respectively; a manifest that refers to another type stays in the list with
    // those names null.
    l << QStringLiteral(" INNER JOIN TT_ROM ROM ON ROM.CODFIL = IVO.FILROM AND ROM.SEQUEN = IVO.SEQROM")
      << (Venda ? QStringLiteral(
                      " INNER JOIN TT_USU USU ON USU.FILUSU = ROM.FILUSU AND USU.CODUSU = ROM.CODUSU")
                : QStringLiteral(
                      " LEFT JOIN TT_USU USU ON USU.FILUSU = ROM.FILUSU AND USU.CODUSU = ROM.CODUSU"))
      << QStringLiteral(
             " LEFT JOIN TT_IRO IRO ON IRO.FILROM = ROM.CODFIL AND IRO.SEQROM = ROM.SEQUEN"
             " AND IRO.FILPED = IOR.CODFIL AND IRO.TIPPED = IOR.TIPPED AND IRO.NUMPED = IOR.NUMPED")
      << QStringLiteral(" LEFT JOIN TT_REL REL ON REL.FILPAR = ROM.FILTRA AND REL.CODPAR = ROM.CODTRA"
                        " AND REL.TIPPAR = ROM.TIPTRA AND REL.TIPPAR = 'T'")
      << QStringLiteral(" LEFT JOIN TT_CLI CTR ON CTR.FILCLI = REL.FILPAR AND CTR.CODCLI = REL.CODPAR")
      << QStringLiteral(" LEFT JOIN TT_REL RMO ON RMO.FILPAR = ROM.FILMOT AND RMO.CODPAR = ROM.CODMOT"
                        " AND RMO.TIPPAR = ROM.TIPMOT AND RMO.TIPPAR = 'O'")
      << QStringLiteral(" LEFT JOIN TT_CLI CMO ON CMO.FILCLI = RMO.FILPAR AND CMO.CODCLI = RMO.CODPAR")
      << QStringLiteral(" WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED");
    return l;
}

// Lists what each manifest carries of the DAV, one row per separation line and matching TT_IRO
// row. CODFIL and SEQUEN come first as the manifest's key, which FiltraItensRomaneio uses to show
// the items of the current manifest, so both columns must remain in the result under these names.
QStringList RamoItemRomaneio(bool Venda) {
    // The quantity is that of the sold item (QTDMOV) or of the DAV item (QTDITE), both under the
    // name QTDMOV so the branches line up. A manifest without a TT_IRO row for the DAV counts as
    // 'Aberto' through the COALESCE, while a code other than 'A' or 'E' gives null.
    QStringList l{
        QStringLiteral(
            "SELECT ROM.CODFIL, ROM.SEQUEN, IPR.FILMAT, IPR.CODMAT, IPR.CODCOR, IPR.CODTAM, IPR.REFPRO,"),
        QStringLiteral("       IPR.NOMPRO, IPR.ITEDIV, IPR.ITESUB,") +
            (Venda ? QStringLiteral(" IFA.QTDMOV AS QTDMOV,") : QStringLiteral(" IOR.QTDITE AS QTDMOV,")),
        QStringLiteral("       CASE WHEN COALESCE(IRO.ENTREG, 'A') = 'A' THEN 'Aberto' WHEN IRO.ENTREG = 'E'"
                       " THEN 'Entregue' END AS ENTREG,"),
        QStringLiteral("       ") + kSituacaoIvo + QStringLiteral(" AS SITUACAO, IVO.SEQUEN AS SEQIVO"),
        QStringLiteral("  FROM TT_IOR IOR"),
    };
    // The product is joined inside each branch because its key comes from a different table: the
    // sold item's grade in one case, the DAV item's in the other. The two grades need not be the
    // same.
    if (Venda)
        l << QStringLiteral(" INNER JOIN TT_IVE IFA ON IFA.CODFIL = IOR.FILIVE AND IFA.SEQUEN = IOR.SEQIVE"
                            " AND IFA.NUMITE = IOR.NUMIVE")
          << QStringLiteral(" INNER JOIN TT_IVO IVO ON IVO.FILIVE = IFA.CODFIL AND IVO.SEQIVE = IFA.SEQUEN"
                            " AND IVO.NUMIVE = IFA.NUMITE")
          << QStringLiteral(
                 " INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = IFA.FILMAT AND IPR.CODMAT = IFA.CODMAT"
                 " AND IPR.CODCOR = IFA.CODCOR AND IPR.CODTAM = IFA.CODTAM");
    else
        l << QStringLiteral(" INNER JOIN TT_IVO IVO ON IVO.FILPED = IOR.CODFIL AND IVO.NUMPED = IOR.NUMPED"
                            " AND IVO.TIPPED = IOR.TIPPED AND IVO.NUMITE = IOR.NUMITE")
          << QStringLiteral(
                 " INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = IOR.FILMAT AND IPR.CODMAT = IOR.CODMAT"
                 " AND IPR.CODCOR = IOR.CODCOR AND IPR.CODTAM = IOR.CODTAM");
    // TT_ROM is joined with INNER, so a separation line not yet on a manifest is left out here;
    // RamoIvo still lists it.
    l << QStringLiteral(" INNER JOIN TT_ROM ROM ON ROM.CODFIL = IVO.FILROM AND ROM.SEQUEN = IVO.SEQROM")
      << QStringLiteral(
             " LEFT JOIN TT_IRO IRO ON IRO.FILROM = ROM.CODFIL AND IRO.SEQROM = ROM.SEQUEN"
             " AND IRO.FILPED = IOR.CODFIL AND IRO.TIPPED = IOR.TIPPED AND IRO.NUMPED = IOR.NUMPED")
      << QStringLiteral(" WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED");
    return l;
}

// The separation lines of the DAV: of its own items, and of the sold items they became.
QStringList RamoIvo(bool Venda) {
    // DOCUME names the document the line belongs to. A sale with SERNOT 1, NUMECF 2 and NUMNOT 345
    // reads 'NF 1/2-345', and with CNT_RO 7 'NF 1/2-345[7]'; a blank or zero CNT_RO adds no
    // brackets. For a DAV the cast to a number strips leading zeros: branch 001, type O, number
    // 00000123 gives 'Orçamento 001-O/123'. The stock sums are subqueries, not joins, so several
    // TT_SAL rows of one grade do not multiply the separation lines.
    QStringList l{
        QStringLiteral("SELECT IVO.FLGEST, ") + kSituacaoIvo + QStringLiteral(" AS SITUACAO,"),
        QStringLiteral("       CASE WHEN ROM.PLACAS IS NOT NULL THEN ROM.PLACAS || '-' || ROM.CODFIL || '/'"
                       " || TRIM(ROM.SEQUEN) END AS CARGAS,"),
        Venda ? QStringLiteral(
                    "       'NF ' || LTRIM(VEN.SERNOT) || '/' || LTRIM(VEN.NUMECF) || '-' ||"
                    " LTRIM(VEN.NUMNOT) || CASE WHEN CAST(COALESCE(NULLIF(TRIM(VEN.CNT_RO), ''), '0')"
                    " AS NUMERIC) > 0 THEN '[' || TRIM(VEN.CNT_RO) || ']' ELSE '' END AS DOCUME,"
                    " IVO.NUMIVE AS DOCITE,")
              : QStringLiteral("       'Orçamento ' || IVO.FILPED || '-' || IVO.TIPPED || '/' ||"
                               " CAST(CAST(IVO.NUMPED AS NUMERIC) AS VARCHAR(10)) AS DOCUME,"
                               " IVO.NUMITE AS DOCITE,"),
        QStringLiteral("       GRA.REFPRO, PRO.DESMAT, PRO.UNIDAD AS UNIMED, IVO.CONTEM, IVO.QTDFAL,"),
        QStringLiteral("       (SELECT SUM(SAL.QTDEST) FROM TT_SAL SAL WHERE SAL.CODFIL = IVO.FILVOL"
                       " AND SAL.FILMAT = GRA.FILMAT AND SAL.CODMAT = GRA.CODMAT AND SAL.CODCOR = GRA.CODCOR"
                       " AND SAL.CODTAM = GRA.CODTAM) AS QTDEST,"),
        QStringLiteral("       (SELECT SUM(SAL.RESERV) FROM TT_SAL SAL WHERE SAL.CODFIL = IVO.FILVOL"
                       " AND SAL.FILMAT = GRA.FILMAT AND SAL.CODMAT = GRA.CODMAT AND SAL.CODCOR = GRA.CODCOR"
                       " AND SAL.CODTAM = GRA.CODTAM) AS RESERV,"),
        QStringLiteral("       GRA.PESBRU, GRA.VOLUME, IVO.DATSEP, PRO.REFBAS, IVO.FILVOL, IVO.SEQUEN"),
        QStringLiteral("  FROM TT_IOR IOR"),
    };
    // TT_VEN is joined in the sold-item branch alone, because DOCUME reads it there. Both branches
    // must define GRA, since the shared columns, the stock subqueries and the product join below
    // depend on that alias.
    if (Venda)
        l << QStringLiteral(" INNER JOIN TT_IVE IFA ON IFA.CODFIL = IOR.FILIVE AND IFA.SEQUEN = IOR.SEQIVE"
                            " AND IFA.NUMITE = IOR.NUMIVE")
          << QStringLiteral(" INNER JOIN TT_VEN VEN ON VEN.CODFIL = IFA.CODFIL AND VEN.SEQUEN = IFA.SEQUEN")
          << QStringLiteral(" INNER JOIN TT_IVO IVO ON IVO.FILIVE = IFA.CODFIL AND IVO.SEQIVE = IFA.SEQUEN"
                            " AND IVO.NUMIVE = IFA.NUMITE")
          << QStringLiteral(" INNER JOIN TT_GRA GRA ON GRA.FILMAT = IFA.FILMAT AND GRA.CODMAT = IFA.CODMAT"
                            " AND GRA.CODCOR = IFA.CODCOR AND GRA.CODTAM = IFA.CODTAM");
    else
        l << QStringLiteral(" INNER JOIN TT_IVO IVO ON IVO.FILPED = IOR.CODFIL AND IVO.NUMPED = IOR.NUMPED"
                            " AND IVO.TIPPED = IOR.TIPPED AND IVO.NUMITE = IOR.NUMITE")
          << QStringLiteral(" INNER JOIN TT_GRA GRA ON GRA.FILMAT = IOR.FILMAT AND GRA.CODMAT = IOR.CODMAT"
                            " AND GRA.CODCOR = IOR.CODCOR AND GRA.CODTAM = IOR.CODTAM");
    // The manifest is optional here, so lines that are not loaded yet stay in the list with a null
    // CARGAS.
    l << QStringLiteral(" INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT")
      << QStringLiteral(" LEFT JOIN TT_ROM ROM ON ROM.CODFIL = IVO.FILROM AND ROM.SEQUEN = IVO.SEQROM")
      << QStringLiteral(" WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED");
    return l;
}

// Joins two branches into one statement. The union is wrapped as the derived table TAB so that the
// final ORDER BY can use the result's column names, whatever tables they come from in each branch.
// The caller picks the operator: UNION merges equal rows, UNION ALL keeps them. Both branches must
// return the same number of columns in the same order.
QStringList Uniao(const QStringList& a, const QString& junta, const QStringList& b, const QString& ordem) {
    QStringList l{QStringLiteral("SELECT * FROM (")};
    l << a << junta << b << QStringLiteral(") TAB") << ordem;
    return l;
}

// ---- the print ----

const QStringList kPedido{
    QStringLiteral(
        "SELECT ORC.CODFIL, ORC.TIPPED, ORC.NUMPED, CAST('00' || ORC.NUMPED AS CHAR(10)) AS NUMPED2,"),
    QStringLiteral(
        "       ORC.PED_EM, ORC.DATENT, CASE WHEN ORC.FLGEST = 'R' THEN 'A' ELSE ORC.FLGEST END AS FLGEST,"),
    QStringLiteral("       ORC.VLRTOT, ORC.VLRFRE, ORC.SINAL, ORC.VLRPAR, ORC.TIPENT, ORC.QTDPAR, "
                   "ORC.VLRDES, ORC.DATPRI,"),
    QStringLiteral(
        "       ORC.FILCLI, ORC.CODCLI, ORC.OBSORC, ORC.CODEXT, ORC.APROVA, ORC.PLACAS, ORC.QTD_KM,"),
    QStringLiteral("       (ORC.VLRTOT - COALESCE(ORC.VLRFRE, 0) - ORC.VLRDES) AS TOTITE,"),
    QStringLiteral(
        "       VEND.NOMUSU AS VEND_NOMUSU, SUP.NOMUSU AS SUP_NOMUSU, VEND.APEUSU AS VEND_APEUSU,"),
    // the document's user released one of its requests: the supervisor the DAV names
    QStringLiteral("       CASE WHEN EXISTS (SELECT 1 FROM TT_AUT AUT WHERE AUT.FILPED = ORC.CODFIL"
                   " AND AUT.TIPPED = ORC.TIPPED AND AUT.NUMPED = ORC.NUMPED AND AUT.FLGEST = 'A'"
                   " AND AUT.FILUSU = ORC.FILUSU AND AUT.CODUSU = ORC.CODUSU) THEN 'T' ELSE 'F' END"
                   " AS SUP_LIBEROU,"),
    QStringLiteral("       PLA.DESPGT AS PLA_DESPGT, CLI.NOMCLI, CLI.ULTNOM,"),
    QStringLiteral("       TRIM(CLI.NOMCLI) || ' ' || TRIM(CLI.ULTNOM) AS NOME_COMPLETO,"),
    QStringLiteral("       COALESCE(CLI.NUMDOC, VIN.NUMDOC) AS CLI_NUMDOC, SPC.E_MAIL,"),
    QStringLiteral(
        "       EENT.ENDERE AS EENT_ENDERE, EENT.COMPLE AS EENT_COMPLE, EENT.NUMERO AS EENT_NUMERO,"),
    QStringLiteral(
        "       EENT.BAIRRO AS EENT_BAIRRO, EENT.NOMCID AS EENT_NOMCID, EENT.SIGEST AS EENT_SIGEST,"),
    QStringLiteral(
        "       ECOB.ENDERE AS ECOB_ENDERE, ECOB.NUMERO AS ECOB_NUMERO, ECOB.BAIRRO AS ECOB_BAIRRO,"),
    QStringLiteral(
        "       ECOB.COMPLE AS ECOB_COMPLE, ECOB.LOCTRA AS ECOB_LOCTRA, ECOB.CODCEP AS ECOB_CODCEP,"),
    QStringLiteral(
        "       ECOB.CODLOG AS ECOB_CODLOG, ECOB.NOMCID AS ECOB_NOMCID, ECOB.SIGEST AS ECOB_SIGEST,"),
    QStringLiteral(
        "       ']E[' AS ONEXPANDIDO, '[E]' AS OFFEXPANDIDO, ']C[' AS ONCOMPRIMIDO, '[C]' AS OFFCOMPRIMIDO,"),
    QStringLiteral("       ']8[' AS ONOITAVOS, ']6[' AS ONSEXTOS,"),
    QStringLiteral(
        "       FIL.RAZSOC, FIL.CGCFIL, FIL.UFLOJA, '(' || FIL.DDDFIL || ') ' || FIL.FONFIL AS FONFIL,"),
    QStringLiteral("       CFG.ENVIAR_ENTREGA,"),
    QStringLiteral("       CASE ORC.TIPPED WHEN 'O' THEN 'ORCAMENTO' WHEN 'S' THEN 'ORDEM DE SERVICO'"
                   " WHEN 'P' THEN 'PRE-VENDA' ELSE '' END AS DES_TIPPED,"),
    QStringLiteral("       CASE ORC.TIPPED WHEN 'O' THEN 'DAV: ' WHEN 'S' THEN 'DAV-OS: ' END AS DES_DAV,"),
    QStringLiteral("       ESTA_RESERVADO.RESERVADO AS ESTA_RESERVADO"),
    QStringLiteral("  FROM TT_ORC ORC"),
    QStringLiteral("  LEFT JOIN TT_CLI CLI ON CLI.FILCLI = ORC.FILCLI AND CLI.CODCLI = ORC.CODCLI"),
    QStringLiteral("  LEFT JOIN TT_SPC SPC ON SPC.FILCLI = ORC.FILCLI AND SPC.CODCLI = ORC.CODCLI"),
    QStringLiteral("  LEFT JOIN TT_CLI VIN ON VIN.FILCLI = CLI.FILVIN AND VIN.CODCLI = CLI.CODVIN"),
    QStringLiteral("  LEFT JOIN TT_PLA PLA ON PLA.FILPGT = ORC.FILPGT AND PLA.CODPGT = ORC.CODPGT"),
    QStringLiteral("  LEFT JOIN TT_END EENT ON EENT.FILCLI = ORC.FILCLI AND EENT.CODCLI = ORC.CODCLI"
                   " AND EENT.CODFIL = ORC.FILENT AND EENT.NUMEND = ORC.NUMENT"),
    QStringLiteral("  LEFT JOIN TT_END ECOB ON ECOB.FILCLI = ORC.FILCLI AND ECOB.CODCLI = ORC.CODCLI"
                   " AND ECOB.CODFIL = ORC.FILCOB AND ECOB.NUMEND = ORC.NUMCOB"),
    QStringLiteral(" INNER JOIN TT_USU VEND ON VEND.FILUSU = ORC.FILVEN AND VEND.CODUSU = ORC.CODVEN"),
    QStringLiteral(" INNER JOIN TT_USU SUP ON SUP.FILUSU = ORC.FILUSU AND SUP.CODUSU = ORC.CODUSU"),
    QStringLiteral(" INNER JOIN TD_FIL FIL ON FIL.CODFIL = ORC.CODFIL"),
    QStringLiteral(
        " CROSS JOIN (SELECT CASE WHEN COUNT(*) > 0 THEN 'T' ELSE 'F' END AS RESERVADO FROM TT_IOR R"),
    QStringLiteral("              WHERE R.CODFIL = :CODFIL AND R.TIPPED = :TIPPED AND R.NUMPED = :NUMPED"
                   " AND R.FLGEST = 'R') ESTA_RESERVADO"),
    QStringLiteral(" CROSS JOIN TT_CFG CFG"),
    QStringLiteral(" WHERE ORC.CODFIL = :CODFIL AND ORC.TIPPED = :TIPPED AND ORC.NUMPED = :NUMPED"),
};

// DISTINCT leaves one row per document even when it covers several items of the DAV. The inner
// joins make the result empty for a DAV of which nothing was sold.
const QStringList kDocFis{
    QStringLiteral("SELECT DISTINCT VEN.NUMNOT, VEN.SERNOT AS CODSER, VEN.NUMECF FROM TT_IOR IOR"),
    QStringLiteral(" INNER JOIN TT_IVE IVE ON IVE.CODFIL = IOR.FILIVE AND IVE.SEQUEN = IOR.SEQIVE"
                   " AND IVE.NUMITE = IOR.NUMIVE"),
    QStringLiteral(" INNER JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN"),
    QStringLiteral(" WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED"),
    QStringLiteral(" ORDER BY VEN.NUMNOT"),
};

// The condition 1 = 0 makes the result empty, yet opening it still defines the columns with their
// types and sizes, so whatever is bound to qr_Sug finds its fields. It has no parameters, which
// the opening code in AbreImpressao allows for.
const QStringList kSug{
    QStringLiteral("SELECT CAST(NULL AS VARCHAR(3)) AS FILPGT, CAST(NULL AS VARCHAR(3)) AS CODPGT,"),
    QStringLiteral("       CAST(NULL AS VARCHAR(20)) AS APEPGT, CAST(NULL AS VARCHAR(60)) AS DESPGT,"),
    QStringLiteral("       CAST(NULL AS DATE) AS PED_DATPRI, CAST(NULL AS NUMERIC(3)) AS PED_QTDPAR,"),
    QStringLiteral(
        "       CAST(NULL AS NUMERIC(12,2)) AS PED_VLRPAR, CAST(NULL AS NUMERIC(12,2)) AS PED_VLRENT"),
    QStringLiteral("  FROM TT_CFG WHERE 1 = 0"),
};

// The customer set in the configuration (VC_FILCLI and VC_CODCLI of TT_CFG) is left out, so a DAV
// made for it gets an empty result here.
const QStringList kIndCli{
    QStringLiteral("SELECT IND.* FROM TV_IND_CLI IND"),
    QStringLiteral(" WHERE IND.FILCLI = :FILCLI AND IND.CODCLI = :CODCLI"),
    QStringLiteral("   AND NOT EXISTS (SELECT 1 FROM TT_CFG CFG WHERE CFG.VC_FILCLI = IND.FILCLI"
                   " AND CFG.VC_CODCLI = IND.CODCLI)"),
};

// Keeps the contacts whose relation is classified 'F' in TD_CON. The inner join also drops
// contacts with no relation code on record, which kContatos would still list.
const QStringList kParentes{
    QStringLiteral("SELECT CON.* FROM TT_CON CON"),
    QStringLiteral(" INNER JOIN TD_CON TCO ON TCO.CODTAB = CON.CODREL AND TCO.CLACON = 'F'"),
    QStringLiteral(" WHERE CON.FILCLI = :FILCLI AND CON.CODCLI = :CODCLI"),
};

// Starts from a key row built out of the parameters, one for each row of TT_CFG, and joins the
// contacts with LEFT. A customer without contacts therefore still yields a row, with all contact
// columns null, where a plain select on TT_CON would yield none. The casts give the parameters a
// definite type, as they stand in the select list with no column to take it from.
const QStringList kContatos{
    QStringLiteral("SELECT CON.*, TCO.DESCON FROM (SELECT CAST(:FILCLI AS VARCHAR(3)) AS F,"
                   " CAST(:CODCLI AS VARCHAR(6)) AS C FROM TT_CFG) CHAVE"),
    QStringLiteral("  LEFT JOIN TT_CON CON ON CON.FILCLI = CHAVE.F AND CON.CODCLI = CHAVE.C"),
    QStringLiteral("  LEFT JOIN TD_CON TCO ON TCO.CODTAB = CON.CODREL"),
};

// A task needs its situation in TD_SIT to appear, while the three users are optional and leave
// their name null when not found. ITEPED leads the order, so tasks of the same DAV item stay
// together.
const QStringList kTarefas{
    QStringLiteral("SELECT WOR.*, RES.APEUSU AS USURES, TST.APEUSU AS USUTST, REG.APEUSU AS USUREG,"),
    QStringLiteral("       SIT.DESSIT, RETORNAFLAG('C') AS FLGCAN"),
    QStringLiteral("  FROM TT_WOR WOR"),
    QStringLiteral(" INNER JOIN TD_SIT SIT ON SIT.CODTAB = WOR.FLGSIT"),
    QStringLiteral("  LEFT JOIN TT_USU RES ON RES.FILUSU = WOR.FILRES AND RES.CODUSU = WOR.CODRES"),
    QStringLiteral("  LEFT JOIN TT_USU TST ON TST.FILUSU = WOR.FILTST AND TST.CODUSU = WOR.CODTST"),
    QStringLiteral("  LEFT JOIN TT_USU REG ON REG.FILUSU = WOR.FILREG AND REG.CODUSU = WOR.CODREG"),
    QStringLiteral(" WHERE WOR.FILPED = :CODFIL AND WOR.TIPPED = :TIPPED AND WOR.NUMPED = :NUMPED"),
    QStringLiteral(" ORDER BY WOR.ITEPED, WOR.SEQUEN"),
};

// Takes the items with SERITE filled, the exact complement of the SERITE IS NULL in
// ComandoItensImpressao, so no item is printed in both lists. TOTAL repeats the sum of the SERITE
// group on each of its rows: two rows of 30 and 20 in VLRCUS both carry 50, and adding TOTAL over
// the rows would count it twice. The marks of the screen do not restrict this list.
const QStringList kServicos{
    QStringLiteral(
        "SELECT IOR.NUMITE, IOR.SERITE, IOR.QTDITE, IOR.VLRITE, IOR.VLRCUS, IPR.REFPRO, IPR.DESMAT,"),
    QStringLiteral(
        "       (SELECT SUM(S.VLRCUS) FROM TT_IOR S WHERE S.CODFIL = IOR.CODFIL AND S.TIPPED = IOR.TIPPED"),
    QStringLiteral("           AND S.NUMPED = IOR.NUMPED AND S.SERITE = IOR.SERITE) AS TOTAL"),
    QStringLiteral("  FROM TT_IOR IOR"),
    QStringLiteral(" INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = IOR.FILMAT AND IPR.CODMAT = IOR.CODMAT"
                   " AND IPR.CODCOR = IOR.CODCOR AND IPR.CODTAM = IOR.CODTAM"),
    QStringLiteral(" WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED"
                   " AND IOR.SERITE IS NOT NULL"),
    QStringLiteral(" ORDER BY IOR.NUMITE"),
};

// VALIDADE joins the description with the term: TIPVAL 1 and VALIDA 90 end in ' - 90 dia(s)',
// TIPVAL 2 counts months, and a TIPVAL other than 0, 1 and 2 counts years. Rows whose SOMTOT is
// not 'T' are left out.
const QStringList kSrvAdicionais{
    QStringLiteral("SELECT SAD.DESSAD || ' - ' || CASE SAV.TIPVAL WHEN 0 THEN 'Sem Garantia'"),
    QStringLiteral("         WHEN 1 THEN CAST(SAV.VALIDA AS VARCHAR(5)) || ' dia(s)'"),
    QStringLiteral("         WHEN 2 THEN CAST(SAV.VALIDA AS VARCHAR(5)) || ' mês(es)'"),
    QStringLiteral("         ELSE CAST(SAV.VALIDA AS VARCHAR(5)) || ' ano(s)' END AS VALIDADE,"),
    QStringLiteral(
        "       SAV.VALSAD, SAV.VALSADORI, SAV.PERSADORI, SAV.NUMSER, SAV.OBSERV, SAV.NUMITE, SAV.NUMSEQ,"),
    QStringLiteral("       DOM.DESDOM AS DOM_FLGPES"),
    QStringLiteral("  FROM TT_SAV SAV"),
    QStringLiteral(" INNER JOIN TD_SAD SAD ON SAD.CODTAB = SAV.CODSAD"),
    QStringLiteral("  LEFT JOIN TT_DOM DOM ON DOM.CODARQ = 'DSAD' AND DOM.NOMCPO = 'FLGPES'"
                   " AND DOM.CODCHR = CAST(SAD.FLGPES AS VARCHAR(5))"),
    QStringLiteral(" WHERE SAV.FILPED = :CODFIL AND SAV.NUMPED = :NUMPED AND SAV.TIPPED = :TIPPED"
                   " AND SAV.SOMTOT = 'T'"),
    QStringLiteral(" ORDER BY SAV.NUMITE, SAV.NUMSEQ"),
};

// Lists the sellers recorded in TT_VDD and adds the DAV's own seller as type 'P' with no
// percentage, unless TT_VDD already holds that seller. A DAV without TT_VDD rows thus still shows
// its seller. The NOT EXISTS keeps the two halves apart, which is why UNION ALL adds no repeated
// seller.
const QStringList kMultVendedor{
    QStringLiteral("SELECT VDD.FILVEN, VDD.CODVEN, VDD.TIPVDD, VDD.PERCOM, USU.APEUSU FROM TT_VDD VDD"),
    QStringLiteral(" INNER JOIN TT_USU USU ON USU.FILUSU = VDD.FILVEN AND USU.CODUSU = VDD.CODVEN"),
    QStringLiteral(" WHERE VDD.FILPED = :CODFIL AND VDD.TIPPED = :TIPPED AND VDD.NUMPED = :NUMPED"),
    QStringLiteral("UNION ALL"),
    QStringLiteral("SELECT ORC.FILVEN, ORC.CODVEN, 'P', CAST(NULL AS NUMERIC), USU.APEUSU FROM TT_ORC ORC"),
    QStringLiteral(" INNER JOIN TT_USU USU ON USU.FILUSU = ORC.FILVEN AND USU.CODUSU = ORC.CODVEN"),
    QStringLiteral(" WHERE ORC.CODFIL = :CODFIL AND ORC.TIPPED = :TIPPED AND ORC.NUMPED = :NUMPED"),
    QStringLiteral(
        "   AND NOT EXISTS (SELECT 1 FROM TT_VDD V WHERE V.FILPED = ORC.CODFIL AND V.TIPPED = ORC.TIPPED"),
    QStringLiteral(
        "                   AND V.NUMPED = ORC.NUMPED AND V.FILVEN = ORC.FILVEN AND V.CODVEN = ORC.CODVEN)"),
};

// Applies a number of digits and decimals to one column. It needs the data set's fields, so it is
// called after Open; a column the result does not have is skipped without an error.
void Formata(TDataSet& ds, const char* Campo, std::uint8_t Precisao, std::uint8_t Escala) {
    if (TField* f = ds.FindField(QLatin1String(Campo))) FormataCampoNumerico(f, Precisao, Escala, true);
}

// Locks all fields of an opened result. It works on the fields present at the time of the call, so
// it has to follow Open, and a column meant to stay editable must be unlocked afterwards, as
// CarregaDetalhes does with REPLICAR.
void SomenteLeitura(TDataSet& ds) {
    for (int i = 0; i < ds.FieldCount(); ++i)
        ds.Fields(i)->ReadOnly = true;
}

} // namespace

// Returns the first filter that is switched on but not filled in, as a message plus the name of
// the control it belongs to; an empty result means all are complete. The order of the tests
// decides which message the user sees when several are missing. A value made up of blanks counts
// as missing. Filters that are switched off are not looked at, whatever they hold.
TRecusaFiltro ValidaFiltrosHistoricoDAV(const TFiltrosHistoricoDAV& f) {
    const auto vazio = [](const QString& s) { return s.trimmed().isEmpty(); };
    if (f.SituacaoOrc && vazio(f.FlgOrc))
        return {QStringLiteral("Selecione a situação do DAV para efetuar a pesquisa."),
                QStringLiteral("cbSituacaoOrc")};
    if (f.SituacaoRom && vazio(f.FlgRom))
        return {QStringLiteral("Selecione a situação do romaneio para efetuar a pesquisa."),
                QStringLiteral("cbSituacaoRom")};
    if (f.SituacaoSep && vazio(f.FlgIvo))
        return {QStringLiteral("Selecione a situação da separação para efetuar a pesquisa."),
                QStringLiteral("cbSituacaoSep")};
    if (f.Vendedor && vazio(f.ChaveVendedor))
        return {QStringLiteral("Selecione o vendedor para efetuar a pesquisa."),
                QStringLiteral("cbvendedor")};
    if (f.Regiao && vazio(f.CodReg))
        return {QStringLiteral("Selecione a região para efetuar a pesquisa."), QStringLiteral("cbregiao")};
    // Points at the missing date: the first one when it is invalid, even if both are, otherwise
    // the second. The two dates are not compared with each other.
    if (f.Periodo && (!f.De.isValid() || !f.Ate.isValid()))
        return {QStringLiteral("Selecione o período para efetuar a pesquisa."),
                f.De.isValid() ? QStringLiteral("dtate") : QStringLiteral("dtde")};
    // Branch and number are both required; when both are missing the branch is named first.
    if (f.Orcamento && (vazio(f.FilOrc) || vazio(f.NumPed)))
        return {QStringLiteral("Selecione o DAV para efetuar a pesquisa."),
                vazio(f.FilOrc) ? QStringLiteral("cbFILORC") : QStringLiteral("cbNUMPED")};
    if (f.Titulo && vazio(f.TipPed))
        return {QStringLiteral("Selecione o título para efetuar a pesquisa."), QStringLiteral("cbTitulo")};
    return {};
}

// Uses the same conditions under which ComandoHistoricoDAV adds a clause, so a filter that is
// switched on but incomplete does not count. The two must change together, or a search could be
// taken as filtered while its statement is not. The customer has no switch: it counts as soon as
// branch and code are both filled. The default restriction to types 'O' and 'S' is not counted.
bool AlgumFiltroAtivo(const TFiltrosHistoricoDAV& f) {
    const auto cheio = [](const QString& s) { return !s.trimmed().isEmpty(); };
    return (cheio(f.FilCli) && cheio(f.CodCli)) || (f.SituacaoOrc && cheio(f.FlgOrc)) ||
           (f.Vendedor && cheio(f.ChaveVendedor)) || (f.Periodo && f.De.isValid() && f.Ate.isValid()) ||
           (f.Orcamento && cheio(f.FilOrc) && cheio(f.NumPed)) || (f.SituacaoRom && cheio(f.FlgRom)) ||
           (f.SituacaoSep && cheio(f.FlgIvo)) || (f.Regiao && cheio(f.CodReg)) ||
           (f.Titulo && cheio(f.TipPed));
}

// Turns typed text into the eight-character number the DAVs are compared by. Shorter text is
// filled with zeros on the left: '123' becomes '00000123'. The length is tested before trimming,
// so surrounding blanks count towards the limit.
QString NumeroDAVDigitado(const QString& Texto) {
    if (Texto.size() < 9) return PreencheEsquerda(Texto.trimmed(), QLatin1Char('0'), 8);
    // Undoes the ten-character form the list shows as LPNPED: '0000012345' loses its two leading
    // characters and gives '00012345'.
    return Texto.mid(2, 8);
}

// Wraps the two branches in an outer select that filters and groups them. Each filter adds its
// clause and its parameters in the same block, so the statement has no parameter without a value.
// Incomplete filters are left out without a message; telling the user about them is the job of
// ValidaFiltrosHistoricoDAV, which has to be called beforehand.
TComandoSQL ComandoHistoricoDAV(const TFiltrosHistoricoDAV& f) {
    const auto cheio = [](const QString& s) { return !s.trimmed().isEmpty(); };
    TComandoSQL c;
    c.Add(QStringLiteral(
        "SELECT DISTINCT CODFIL, NUMPED, LPAD(NUMPED, 10, '0') AS LPNPED, FLGORC, SITUAC, DESPGT,"));
    c.Add(QStringLiteral("       APEVEN, PED_EM, FILPRE, CODPRE,"));
    // A down payment (SINAL above 0) counts as one more instalment: QTDPAR 3 with a SINAL of 50
    // shows 4, and without it 3. SINAL is not shown itself but must be in the GROUP BY because
    // this expression uses it.
    c.Add(QStringLiteral(
        "       QTDPAR + CASE WHEN SINAL > 0 THEN 1 ELSE 0 END AS QTDPAR, VLRPAR, VLRTOT, VLRDES,"));
    c.Add(QStringLiteral("       DATENT, APEAPR, FILCLI, CODCLI, FILVEN, CODVEN, DESREG, NOMCLI,"));
    c.Add(QStringLiteral(
        "       SUM(VOLUME * QTDITE) AS VOLUME, SUM(PESBRU * QTDITE) AS PESBRU, REGIAO, TIPPED, TITULO,"));
    c.Add(QStringLiteral("       ADIANTAMENTOCC, VLRADI"));
    c.Add(QStringLiteral("  FROM ("));
    c.Linhas << RamoHistorico(true);
    // UNION, not UNION ALL: a sold item without separation lines comes out the same from both
    // branches, and keeping it twice would double its share of the VOLUME and PESBRU sums.
    c.Add(QStringLiteral("UNION"));
    c.Linhas << RamoHistorico(false);
    c.Add(QStringLiteral(") TAB"));
    // A condition that holds for all rows, so that each filter below can begin with AND whether or
    // not another came before it.
    c.Add(QStringLiteral(" WHERE 1=1"));
    // The customer key has two parts and a code alone may exist in several branches, so half a key
    // adds no clause.
    if (cheio(f.FilCli) && cheio(f.CodCli)) {
        c.Add(QStringLiteral("   AND FILCLI = :FILCLI AND CODCLI = :CODCLI"));
        c.Parametro(QStringLiteral("FILCLI"), f.FilCli.trimmed());
        c.Parametro(QStringLiteral("CODCLI"), f.CodCli);
    }
    if (f.SituacaoOrc && cheio(f.FlgOrc)) {
        c.Add(QStringLiteral("   AND FLGORC = :FLGORC"));
        c.Parametro(QStringLiteral("FLGORC"), f.FlgOrc);
    }
    // The key is a single text with the branch in the first three characters and the code in the
    // next three: '001042' filters on FILVEN '001' and CODVEN '042'.
    if (f.Vendedor && cheio(f.ChaveVendedor)) {
        c.Add(QStringLiteral("   AND FILVEN = :FILVEN AND CODVEN = :CODVEN"));
        c.Parametro(QStringLiteral("FILVEN"), f.ChaveVendedor.left(3));
        c.Parametro(QStringLiteral("CODVEN"), f.ChaveVendedor.mid(3, 3));
    }
    if (f.Periodo && f.De.isValid() && f.Ate.isValid()) {
        // whole days: from the first one's start to the last one's end
        c.Add(QStringLiteral("   AND PED_EM >= :PERINI AND PED_EM < :PERFIM"));
        c.Parametro(QStringLiteral("PERINI"), QDateTime(f.De, QTime(0, 0)));
        // The end is the start of the following day with a strict comparison. For the 3rd to the
        // 5th the limit is the 6th at 00:00, so a DAV of the 5th at 23:59:59 is still found;
        // comparing with the 5th itself would lose all of that day after midnight.
        c.Parametro(QStringLiteral("PERFIM"), QDateTime(f.Ate.addDays(1), QTime(0, 0)));
    }
    if (f.Orcamento && cheio(f.FilOrc) && cheio(f.NumPed)) {
        c.Add(QStringLiteral("   AND CODFIL = :FILORC AND NUMPED = :NUMPED"));
        c.Parametro(QStringLiteral("FILORC"), f.FilOrc.trimmed());
        // Compared as given, with no padding or trimming, so the caller must pass the number in
        // its stored form, such as the one NumeroDAVDigitado returns.
        c.Parametro(QStringLiteral("NUMPED"), f.NumPed);
    }
    // FLGROM is null for rows without a manifest, so this filter also removes DAVs that are on
    // none. FLGIVO below works the same way for DAVs without separation lines. Both act on the
    // rows before grouping, so volume and weight then add up the matching rows alone.
    if (f.SituacaoRom && cheio(f.FlgRom)) {
        c.Add(QStringLiteral("   AND FLGROM = :FLGROM"));
        c.Parametro(QStringLiteral("FLGROM"), f.FlgRom);
    }
    if (f.SituacaoSep && cheio(f.FlgIvo)) {
        c.Add(QStringLiteral("   AND FLGIVO = :FLGIVO"));
        c.Parametro(QStringLiteral("FLGIVO"), f.FlgIvo);
    }
    if (f.Regiao && cheio(f.CodReg)) {
        c.Add(QStringLiteral("   AND REGIAO = :REGIAO"));
        // REGIAO is compared as a number; a text that is not one becomes 0. The column is the
        // region of the item's delivery address, with that of the DAV as fallback, so a DAV can
        // match through a single item.
        c.Parametro(QStringLiteral("REGIAO"), f.CodReg.trimmed().toInt());
    }
    if (f.Titulo && cheio(f.TipPed)) {
        c.Add(QStringLiteral("   AND TIPPED = :TIPPED"));
        c.Parametro(QStringLiteral("TIPPED"), f.TipPed);
    } else {
        // With no title chosen the list is still held to quotes and service orders. TT_ORC has
        // other types too, such as the 'P' that the print query names 'PRE-VENDA', and they would
        // show up without this clause.
        c.Add(QStringLiteral("   AND ((TIPPED = 'O') OR (TIPPED = 'S'))"));
    }
    // REGIAO and DESREG are part of the group, so a DAV whose items go to two regions has two
    // rows, each repeating its VLRTOT; ValorTotal allows for that. FLGROM and FLGIVO are kept out
    // on purpose of the grouping: separation lines in different states do not split a DAV. A plain
    // column added to the select must be added here as well.
    c.Add(QStringLiteral(
        " GROUP BY REGIAO, DESREG, PED_EM, NOMCLI, CODFIL, TIPPED, NUMPED, FLGORC, SITUAC, DESPGT,"));
    c.Add(QStringLiteral(
        "       APEVEN, QTDPAR, TITULO, FILPRE, CODPRE, VLRPAR, VLRTOT, VLRDES, DATENT, SINAL, APEAPR,"));
    c.Add(QStringLiteral("       FILCLI, CODCLI, FILVEN, CODVEN, ADIANTAMENTOCC, VLRADI"));
    // NUMPED, CODFIL and TIPPED identify the DAV and come before REGIAO, which keeps the rows of
    // one DAV next to each other.
    c.Add(QStringLiteral(" ORDER BY NUMPED, CODFIL, TIPPED, REGIAO"));
    return c;
}

// Builds the print's item query for the chosen item numbers. Each number gets its own parameter:
// for 3 and 7 the list reads ':ITE0,:ITE1', with ITE0 = 3 and ITE1 = 7. The text thus depends on
// how many items there are, which is why it is built for each print and not set once in the
// constructor.
TComandoSQL ComandoItensImpressao(const QString& CodFil, const QString& TipPed, const QString& NumPed,
                                  const QList<int>& Itens) {
    TComandoSQL c;
    QStringList nomes;
    for (int i = 0; i < Itens.size(); ++i) {
        const QString n = QStringLiteral("ITE") + QString::number(i);
        nomes << QLatin1Char(':') + n;
        c.Parametro(n, Itens[i]);
    }
    // With no items the list becomes NULL: 'IN (NULL)' is valid SQL and matches no row, while
    // empty parentheses would be a syntax error. The print then opens with no items.
    const QString lista = nomes.isEmpty() ? QStringLiteral("NULL") : nomes.join(QLatin1Char(','));
    c.Add(QStringLiteral("SELECT CAST('F' AS VARCHAR(1)) AS REPLICAR, IOR.*"));
    c.Add(QStringLiteral(
        "  FROM (SELECT IOR.CODFIL, IOR.TIPPED, IOR.NUMPED, IOR.NUMITE, IOR.ORDITE, IOR.QTDITE,"));
    c.Add(QStringLiteral("               IOR.VLRITE, IOR.VLRCUS, IOR.VLRENT, IOR.FLGEST AS FLGEST_IOR,"));
    // A reserved item is reported as open ('A') unless FLGENC is 'T'. The stored code remains
    // available as FLGEST_IOR, and SITITE below is taken from that stored code, so such an item
    // has FLGEST 'A' together with the text 'Reservado'.
    c.Add(QStringLiteral(
        "               CASE WHEN IOR.FLGEST = 'R' AND COALESCE(IOR.FLGENC, 'F') <> 'T' THEN 'A'"));
    c.Add(QStringLiteral("                    ELSE IOR.FLGEST END AS FLGEST,"));
    c.Add(
        QStringLiteral("               CASE IOR.FLGEST WHEN 'C' THEN 'Cancelado' WHEN 'O' THEN 'Concluído'"));
    c.Add(QStringLiteral("                    WHEN 'A' THEN 'Em aberto' WHEN 'T' THEN 'Em andamento'"));
    c.Add(QStringLiteral(
        "                    WHEN 'E' THEN 'Faturado/Vendido' WHEN 'R' THEN 'Reservado' END AS SITITE,"));
    c.Add(QStringLiteral(
        "               IPR.REFPRO, IPR.UNIDAD, MED.DESMED AS UNIMED, IPR.DESMAT, IPR.ESPMAT,"));
    c.Add(QStringLiteral(
        "               CAST((IPR.NOMPRO || ' ' || COALESCE(MAR.DESMAR, '')) AS VARCHAR(254)) AS NOMPRO,"));
    c.Add(QStringLiteral("               MAR.DESMAR, CAST(NULL AS VARCHAR(20)) AS CODEXT,"));
    // The kind of delivery is described only when ENVIAR_ENTREGA is 'T' in the configuration;
    // otherwise the column exists but is null.
    c.Add(QStringLiteral("               CASE WHEN CFG.ENVIAR_ENTREGA = 'T' THEN CASE IOR.TIPENT"));
    c.Add(QStringLiteral("                    WHEN 6 THEN 'Apenas Orçamento' WHEN 0 THEN 'Cliente Leva'"));
    c.Add(QStringLiteral("                    WHEN 4 THEN 'Em Outra Loja' WHEN 1 THEN 'Entrega Direta'"));
    c.Add(QStringLiteral("                    WHEN 5 THEN 'Entrega Futura' WHEN 2 THEN 'Loja Entrega'"));
    c.Add(QStringLiteral(
        "                    WHEN 3 THEN 'Retira no Depósito' WHEN 7 THEN 'Venda sob Encomenda' END"));
    c.Add(QStringLiteral("               END AS DESTIPENT,"));
    // Padded to 40 characters, and a missing location becomes blanks, so the column keeps a fixed
    // width on the printed line.
    c.Add(QStringLiteral("               RPAD(COALESCE(FormataLocalizacao(SAL.LOCAL1, SAL.LOCAL2, SAL.LOCAL3,"
                         " IPR.LOCALI), ' '), 40, ' ') AS LOCALI,"));
    // The table price with the RESIPI percentage added: 100 with 5 gives 105. A product without a
    // TD_IPI row counts as 0%. The same expression is repeated in the discount columns below, so a
    // change here has to be made there too.
    c.Add(QStringLiteral(
        "               PRE.PRECOV + (PRE.PRECOV * COALESCE(IPI.RESIPI, 0) / 100) AS PRECOV,"));
    // Difference in percent between the item's value and the table price with tax: 94.50 against
    // 105 gives 90 - 100 = -10. When the table price is zero or null the item's value is divided
    // by itself, giving 0; NULLIF turns a zero value into null there and so avoids a division by
    // zero.
    c.Add(QStringLiteral("               CASE WHEN COALESCE(PRE.PRECOV, 0) = 0 THEN IOR.VLRITE * 100 / "
                         "NULLIF(IOR.VLRITE, 0)"));
    c.Add(QStringLiteral(
        "                    ELSE IOR.VLRITE * 100 / (PRE.PRECOV + (PRE.PRECOV * COALESCE(IPI.RESIPI, 0)"
        " / 100)) END - 100 AS TAXDES,"));
    // The same difference as an amount per unit: 94.50 - 105 = -10.50, and 0 when there is no
    // table price to compare with.
    c.Add(QStringLiteral("               CASE WHEN COALESCE(PRE.PRECOV, 0) = 0 THEN 0"));
    c.Add(QStringLiteral(
        "                    ELSE IOR.VLRITE - (PRE.PRECOV + (PRE.PRECOV * COALESCE(IPI.RESIPI, 0)"
        " / 100)) END AS VLRDES,"));
    c.Add(QStringLiteral(
        "               IOR.QTDITE * (IOR.VLRITE - (PRE.PRECOV + (PRE.PRECOV * COALESCE(IPI.RESIPI, 0)"
        " / 100))) AS TOTDES,"));
    // The limit of the price table comes first; zero or null there means it sets none, and the
    // product's own limit is used.
    c.Add(QStringLiteral("               CASE WHEN COALESCE(PRE.DESMAX, 0) = 0 THEN IPR.DESMAX ELSE "
                         "PRE.DESMAX END AS DESMAX,"));
    c.Add(QStringLiteral("               EQP.NUMSER AS SEREQP, EQP.DESEQP,"));
    c.Add(QStringLiteral(
        "               CAST(EnderecoCompleto(ENDE.FILCLI, ENDE.CODCLI, ENDE.CODFIL, ENDE.NUMEND)"
        " AS VARCHAR(255)) AS CHVEND,"));
    c.Add(QStringLiteral(
        "               COALESCE(SAL.QTDEST, 0) AS QTDEST, COALESCE(SAL.RESERV, 0) AS RESERV,"));
    c.Add(QStringLiteral("               DFIL.UFLOJA, AUX.MAXITE, AUX.MAXORD"));
    c.Add(QStringLiteral("          FROM TT_IOR IOR"));
    c.Add(QStringLiteral(
        "         INNER JOIN TV_IPR_FAST IPR ON IPR.FILMAT = IOR.FILMAT AND IPR.CODMAT = IOR.CODMAT"
        " AND IPR.CODCOR = IOR.CODCOR AND IPR.CODTAM = IOR.CODTAM"));
    c.Add(
        QStringLiteral("         INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL AND ORC.TIPPED = IOR.TIPPED"
                       " AND ORC.NUMPED = IOR.NUMPED"));
    c.Add(QStringLiteral(
        "         INNER JOIN TT_PLA PLA ON PLA.FILPGT = ORC.FILPGT AND PLA.CODPGT = ORC.CODPGT"));
    // The price comes from the table the DAV was made with (FILPRE and CODPRE), not from a current
    // default. Being an INNER join, it leaves out items whose grade has no row in that table.
    c.Add(
        QStringLiteral("         INNER JOIN TT_PRE PRE ON PRE.FILPRE = ORC.FILPRE AND PRE.CODPRE = ORC.CODPRE"
                       " AND PRE.FILMAT = IOR.FILMAT AND PRE.CODMAT = IOR.CODMAT AND PRE.CODCOR = IOR.CODCOR"
                       " AND PRE.CODTAM = IOR.CODTAM"));
    c.Add(QStringLiteral("          LEFT JOIN TD_MED MED ON MED.CODTAB = IPR.UNIDAD"));
    c.Add(QStringLiteral("          LEFT JOIN TD_IPI IPI ON IPI.CODTAB = IPR.RESIPI"));
    c.Add(
        QStringLiteral("          LEFT JOIN TT_MAR MAR ON MAR.FILMAR = IPR.FILMAR AND MAR.CODMAR = IPR.CODMAR"
                       " AND MAR.ITEMAR = IPR.ITEMAR"));
    // CODMUL is part of the join, so the stock is that of the item's own TT_SAL row in the DAV's
    // branch, not a sum over the grade as in RamoIvo. With no such row both quantities read 0.
    c.Add(
        QStringLiteral("          LEFT JOIN TT_SAL SAL ON SAL.CODFIL = ORC.CODFIL AND SAL.FILMAT = IOR.FILMAT"
                       " AND SAL.CODMAT = IOR.CODMAT AND SAL.CODCOR = IOR.CODCOR AND SAL.CODTAM = IOR.CODTAM"
                       " AND SAL.CODMUL = IOR.CODMUL"));
    c.Add(QStringLiteral(
        "          LEFT JOIN TT_EQP EQP ON EQP.CODFIL = IOR.FILEQP AND EQP.SEQUEN = IOR.SEQEQP"));
    c.Add(QStringLiteral(
        "          LEFT JOIN TT_END ENDE ON ENDE.CODFIL = IOR.FILEND AND ENDE.NUMEND = IOR.NUMEND"
        " AND ENDE.FILCLI = ORC.FILCLI AND ENDE.CODCLI = ORC.CODCLI"));
    // No condition ties TT_CFG to the items, so the query counts on that table holding a single
    // row; a second one would repeat each item.
    c.Add(QStringLiteral("         CROSS JOIN TT_CFG CFG"));
    c.Add(QStringLiteral("         INNER JOIN TD_FIL DFIL ON DFIL.CODFIL = IOR.CODFIL"));
    // Highest item number and highest order among the chosen items, repeated on each row so that a
    // row can be recognised as the last. An aggregate without GROUP BY returns exactly one row, so
    // this cross join cannot add or remove items.
    c.Add(QStringLiteral(
        "         CROSS JOIN (SELECT MAX(A.NUMITE) AS MAXITE, MAX(A.ORDITE) AS MAXORD FROM TT_IOR A"));
    c.Add(QStringLiteral(
        "                      WHERE A.CODFIL = :CODFIL AND A.TIPPED = :TIPPED AND A.NUMPED = :NUMPED"));
    c.Add(QStringLiteral("                        AND A.NUMITE IN (") + lista + QStringLiteral(")) AUX"));
    c.Add(QStringLiteral(
        "         WHERE IOR.CODFIL = :CODFIL AND IOR.TIPPED = :TIPPED AND IOR.NUMPED = :NUMPED"));
    // Uses the same parameter list as the maximums above. Items with SERITE filled are excluded
    // even when chosen, because kServicos lists them.
    c.Add(QStringLiteral("           AND IOR.NUMITE IN (") + lista +
          QStringLiteral(") AND IOR.SERITE IS NULL) IOR"));
    // SITITE is the text, so the situations follow in alphabetical order ('Cancelado' before 'Em
    // aberto'), and ORDITE orders the items inside each one.
    c.Add(QStringLiteral(" ORDER BY IOR.SITITE, IOR.ORDITE"));
    c.Parametro(QStringLiteral("CODFIL"), CodFil);
    c.Parametro(QStringLiteral("TIPPED"), TipPed);
    c.Parametro(QStringLiteral("NUMPED"), NumPed);
    return c;
}

// Names the data sets and gives them their fixed statements; nothing is opened and no connection
// is used yet. Both pointers are read again at each opening, so the connections have to exist for
// as long as the module is in use. qrOrcamento and qrdyn_Item get no statement here, since theirs
// depend on the filters and on the chosen items.
TdmHistoricoOrcamento::TdmHistoricoOrcamento(TCustomConnection* Db, TCustomConnection* Uni)
    : db_(Db), uni_(Uni) {
    const auto nomeia = [](TDataSet& ds, const char* nome) { ds.Name = QLatin1String(nome); };
    nomeia(qrOrcamento, "qrOrcamento");
    nomeia(qrItensOrcamento, "qrItensOrcamento");
    nomeia(qrNotas, "qrNotas");
    nomeia(qrRomaneios, "qrRomaneios");
    nomeia(qrItemRomaneio, "qrItemRomaneio");
    nomeia(qr_Ivo, "qr_Ivo");
    qrItensOrcamento.SQL.Assign(kItens);
    qrItensOrcamento.CachedUpdates = true; // the print marks stay in the data set
    qrNotas.SQL.Assign(kNotas);
    // UNION, because a manifest found through both the sold item and the DAV item should appear
    // once.
    qrRomaneios.SQL.Assign(Uniao(RamoRomaneio(true), QStringLiteral("UNION"), RamoRomaneio(false),
                                 QStringLiteral(" ORDER BY CODFIL, SEQUEN")));
    // UNION ALL, because each row stands for a separation line and lines that look alike must not
    // be merged. SEQIVO closes the order, which keeps lines of the same reference in a stable
    // sequence.
    qrItemRomaneio.SQL.Assign(Uniao(RamoItemRomaneio(true), QStringLiteral("UNION ALL"),
                                    RamoItemRomaneio(false),
                                    QStringLiteral(" ORDER BY CODFIL, SEQUEN, REFPRO, SEQIVO")));
    qr_Ivo.SQL.Assign(Uniao(RamoIvo(false), QStringLiteral("UNION ALL"), RamoIvo(true),
                            QStringLiteral(" ORDER BY DOCUME, DOCITE, REFBAS, FILVOL, SEQUEN")));

    nomeia(qrPedido, "qrPedido");
    nomeia(qrDocFis, "qrDocFis");
    nomeia(qrdyn_Item, "qrdyn_Item");
    nomeia(qr_Sug, "qr_Sug");
    nomeia(qr_IndCli, "qr_IndCli");
    nomeia(qr_Parentes, "qr_Parentes");
    nomeia(qr_Contatos, "qr_Contatos");
    nomeia(qr_Tarefas, "qr_Tarefas");
    nomeia(qr_Servicos, "qr_Servicos");
    nomeia(qr_SrvAdicionais, "qr_SrvAdicionais");
    nomeia(qr_MultVendedor, "qr_MultVendedor");
    qrPedido.SQL.Assign(kPedido);
    qrDocFis.SQL.Assign(kDocFis);
    qr_Sug.SQL.Assign(kSug);
    qr_IndCli.SQL.Assign(kIndCli);
    qr_Parentes.SQL.Assign(kParentes);
    qr_Contatos.SQL.Assign(kContatos);
    qr_Tarefas.SQL.Assign(kTarefas);
    qr_Servicos.SQL.Assign(kServicos);
    qr_SrvAdicionais.SQL.Assign(kSrvAdicionais);
    qr_MultVendedor.SQL.Assign(kMultVendedor);
}

TdmHistoricoOrcamento::~TdmHistoricoOrcamento() = default;

// The connection given to the constructor wins, then the session's first database. It raises when
// there is neither, so callers can use the result without testing for null.
TCustomConnection* TdmHistoricoOrcamento::Conexao() const {
    if (db_) return db_;
    if (TDatabase* d = Session().FirstDatabase()) return d;
    throw Exception(QStringLiteral("Não há conexão com o banco de dados."));
}

// The connection of the print queries: the second one given to the constructor, else that of
// dmGeral if the module exists and is connected, else the one the screen uses. The last step can
// raise, as in Conexao.
TCustomConnection* TdmHistoricoOrcamento::ConexaoImpressao() const {
    if (uni_) return uni_;
    if (dmGeral && dmGeral->Db.Connected()) return &dmGeral->Db;
    return Conexao();
}

// Runs the database procedure VINCULA_ROMANEIO inside a transaction. An exception in the call
// leaves the function before Commit is reached.
void TdmHistoricoOrcamento::VinculaRomaneio() {
    TTransactionGuard guarda(Conexao());
    ExecutaSQL(Conexao(), {MontaSQLChamadaProcedimento(QStringLiteral("VINCULA_ROMANEIO"), QString())});
    guarda.Commit();
}

// Closes everything first, because the details shown belong to a row of the previous list. The
// details are not loaded here: CarregaDetalhes has to be called once the list stands on a row.
// Locking and formatting come after Open, when the fields of the result exist.
void TdmHistoricoOrcamento::Pesquisa(const TFiltrosHistoricoDAV& Filtros) {
    FechaTudo();
    qrOrcamento.SetConnection(Conexao());
    ComandoHistoricoDAV(Filtros).AplicaEm(qrOrcamento);
    qrOrcamento.Open();
    SomenteLeitura(qrOrcamento);
    for (const char* c : {"VLRPAR", "VLRTOT", "VLRDES", "VLRADI"})
        Formata(qrOrcamento, c, 12, 2);
    Formata(qrOrcamento, "PESBRU", 14, 4);
    Formata(qrOrcamento, "VOLUME", 15, 5);
}

// Adds up VLRTOT over the list, or 0 while it is closed. Rows are read by index, with no First or
// Next, so the current DAV and its details are not affected. A DAV of 500 listed in two regions
// and another of 200 give 700, not 1200.
double TdmHistoricoOrcamento::ValorTotal() {
    if (!qrOrcamento.Active()) return 0;
    double total = 0;
    TField* f = qrOrcamento.FieldByName(QStringLiteral("VLRTOT"));
    TField* filial = qrOrcamento.FieldByName(QStringLiteral("CODFIL"));
    TField* tipo = qrOrcamento.FieldByName(QStringLiteral("TIPPED"));
    TField* numero = qrOrcamento.FieldByName(QStringLiteral("NUMPED"));
    // a DAV whose items go to several regions is listed once per region, and counted once
    QSet<QString> contados;
    for (int i = 0; i < qrOrcamento.RecordCount(); ++i) {
        // Branch, type and number together identify a DAV, as the same number can exist in another
        // branch or type. The bar keeps the parts from running into each other and forming equal
        // keys out of different ones.
        const QString chave = qrOrcamento.ValueAt(i, filial).toString() + QLatin1Char('|') +
                              qrOrcamento.ValueAt(i, tipo).toString() + QLatin1Char('|') +
                              qrOrcamento.ValueAt(i, numero).toString();
        if (contados.contains(chave)) continue;
        contados.insert(chave);
        total += qrOrcamento.ValueAt(i, f).toDouble();
    }
    return total;
}

// Opens the five detail sets for the list's current DAV. They are closed before the test, so an
// empty or closed list leaves no details of an earlier DAV on view.
void TdmHistoricoOrcamento::CarregaDetalhes() {
    FechaDetalhes();
    if (!qrOrcamento.Active() || qrOrcamento.IsEmpty()) return;
    const QString codfil = qrOrcamento.FieldByName(QStringLiteral("CODFIL"))->AsString();
    const QString tipped = qrOrcamento.FieldByName(QStringLiteral("TIPPED"))->AsString();
    const QString numped = qrOrcamento.FieldByName(QStringLiteral("NUMPED"))->AsString();
    // All five statements take the same three parameters, which is what allows one loop to serve
    // them; a query added here must have CODFIL, TIPPED and NUMPED, since ParamByName expects each
    // to exist.
    for (TQuery* q : {&qrNotas, &qrRomaneios, &qrItemRomaneio, &qr_Ivo, &qrItensOrcamento}) {
        q->SetConnection(Conexao());
        q->ParamByName(QStringLiteral("CODFIL"))->SetAsString(codfil);
        // the separation lines too are the DAV's own type's
        q->ParamByName(QStringLiteral("TIPPED"))->SetAsString(tipped);
        q->ParamByName(QStringLiteral("NUMPED"))->SetAsString(numped);
        q->Open();
        SomenteLeitura(*q);
    }
    for (const char* c : {"VLRLIQ", "VLRNOT", "DESCON"})
        Formata(qrNotas, c, 12, 2);
    Formata(qrRomaneios, "VLRFRE", 12, 2);
    for (const char* c : {"VLRENT", "VLRITE", "VLRDES", "TAXDES", "TOTDES", "VLRPGT", "VLRCUS"})
        Formata(qrItensOrcamento, c, 12, 2);
    // Has to come after the loop, where SomenteLeitura locked all the fields. The mark is the one
    // column that may be edited; left locked, MarcaItens could not write it.
    qrItensOrcamento.FieldByName(QStringLiteral("REPLICAR"))->ReadOnly = false;
    // Needs both manifest sets open, so it closes the sequence. It narrows the items to the
    // manifest that qrRomaneios stands on after opening.
    FiltraItensRomaneio();
}

void TdmHistoricoOrcamento::FechaDetalhes() {
    for (TQuery* q : {&qrNotas, &qrRomaneios, &qrItemRomaneio, &qr_Ivo, &qrItensOrcamento})
        q->Close();
}

// The details go first, then the list they depend on.
void TdmHistoricoOrcamento::FechaTudo() {
    FechaDetalhes();
    qrOrcamento.Close();
}

// Limits the manifest items to the current row of qrRomaneios. The key is copied into the filter
// text, so it does not follow the cursor: the method must be called again each time another
// manifest becomes current. With the item set closed it just switches the filter off.
void TdmHistoricoOrcamento::FiltraItensRomaneio() {
    qrItemRomaneio.SetFiltered(false);
    if (!qrItemRomaneio.Active()) return;
    QString filtro = QStringLiteral("CODFIL = '' AND SEQUEN = ''");
    if (qrRomaneios.Active() && !qrRomaneios.IsEmpty())
        filtro = QStringLiteral("CODFIL = ") +
                 QuotedStr(qrRomaneios.FieldByName(QStringLiteral("CODFIL"))->AsString()) +
                 QStringLiteral(" AND SEQUEN = ") +
                 QuotedStr(qrRomaneios.FieldByName(QStringLiteral("SEQUEN"))->AsString());
    qrItemRomaneio.SetFilter(filtro);
    qrItemRomaneio.SetFiltered(true);
}

// Sets the print mark of all items. Given 'T' or 'F' it writes that value to each row; given empty
// text it inverts each row by itself, so marks T, F, T become F, T, F. On a closed set it does
// nothing.
void TdmHistoricoOrcamento::MarcaItens(const QString& Valor) {
    TDataSet& q = qrItensOrcamento;
    if (!q.Active()) return;
    // Keeps the screen from following the cursor through the rows. It must be matched by
    // EnableControls on both ways out, or the grid would stay frozen; that is why the handler
    // below enables the controls before passing the exception on.
    q.DisableControls();
    const TBookmark b = q.GetBookmark();
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            TField* f = q.FieldByName(QStringLiteral("REPLICAR"));
            const QString novo = Valor.isEmpty() ? (f->AsString() != QLatin1String("F") ? QStringLiteral("F")
                                                                                        : QStringLiteral("T"))
                                                 : Valor;
            q.Edit();
            f->SetAsString(novo);
            q.Post();
        }
        // Puts the user back on the row that was current before the loop, provided it can still be
        // found.
        if (q.BookmarkValid(b)) q.GotoBookmark(b);
    } catch (...) {
        q.EnableControls();
        throw;
    }
    q.EnableControls();
}

// The item numbers whose mark is 'T', in the order the list shows them; empty when the set is
// closed or nothing is marked. This is the list that AbreImpressao expects.
QList<int> TdmHistoricoOrcamento::ItensMarcados() {
    QList<int> itens;
    TDataSet& q = qrItensOrcamento;
    if (!q.Active()) return itens;
    // Ends an edit still in progress first, so a mark the user has just changed and not yet posted
    // is taken into account.
    q.CheckBrowseMode();
    TField* marca = q.FieldByName(QStringLiteral("REPLICAR"));
    TField* item = q.FieldByName(QStringLiteral("NUMITE"));
    for (int i = 0; i < q.RecordCount(); ++i)
        if (q.ValueAt(i, marca).toString() == QLatin1String("T")) itens << q.ValueAt(i, item).toInt();
    return itens;
}

// Opens the print's data sets for the list's current DAV and the given items. qrOrcamento must be
// open and on that DAV, because the keys are read from it without a test. Unlike the details,
// these sets are neither locked nor formatted here.
void TdmHistoricoOrcamento::AbreImpressao(const QList<int>& Itens) {
    FechaImpressao();
    const QString codfil = qrOrcamento.FieldByName(QStringLiteral("CODFIL"))->AsString();
    const QString tipped = qrOrcamento.FieldByName(QStringLiteral("TIPPED"))->AsString();
    const QString numped = qrOrcamento.FieldByName(QStringLiteral("NUMPED"))->AsString();
    const QString filcli = qrOrcamento.FieldByName(QStringLiteral("FILCLI"))->AsString();
    const QString codcli = qrOrcamento.FieldByName(QStringLiteral("CODCLI"))->AsString();
    TCustomConnection* c = ConexaoImpressao();
    // Binds the parameters a statement has and skips the others, so one helper serves queries
    // keyed by the DAV, those keyed by the customer, and qr_Sug, which has none. A misspelt
    // parameter in a statement would therefore stay unbound without an error at this point.
    const auto abre = [&](TUniQuery& q) {
        q.SetConnection(c);
        for (const char* p : {"CODFIL", "TIPPED", "NUMPED"})
            if (TParam* par = q.FindParam(QLatin1String(p)))
                par->SetAsString(QLatin1String(p) == QLatin1String("CODFIL")   ? codfil
                                 : QLatin1String(p) == QLatin1String("TIPPED") ? tipped
                                                                               : numped);
        if (TParam* par = q.FindParam(QStringLiteral("FILCLI"))) par->SetAsString(filcli);
        if (TParam* par = q.FindParam(QStringLiteral("CODCLI"))) par->SetAsString(codcli);
        q.Open();
    };
    abre(qrPedido);
    abre(qrDocFis);
    qrdyn_Item.SetConnection(c);
    // Does not go through the helper: its text is replaced for each print, and the command brings
    // its own parameter values, including one per item.
    ComandoItensImpressao(codfil, tipped, numped, Itens).AplicaEm(qrdyn_Item);
    qrdyn_Item.Open();
    for (TUniQuery* q : {&qr_Sug, &qr_IndCli, &qr_Parentes, &qr_Contatos, &qr_Tarefas, &qr_Servicos,
                         &qr_SrvAdicionais, &qr_MultVendedor})
        abre(*q);
}

// Closes all the print sets. AbreImpressao calls it first, so that each query is run again with
// the new DAV's values and is not left on the earlier result.
void TdmHistoricoOrcamento::FechaImpressao() {
    for (TUniQuery* q : {&qrPedido, &qrDocFis, &qrdyn_Item, &qr_Sug, &qr_IndCli, &qr_Parentes, &qr_Contatos,
                         &qr_Tarefas, &qr_Servicos, &qr_SrvAdicionais, &qr_MultVendedor})
        q->Close();
}

// Finds a data source by its name, ignoring case, so that 'DSPEDIDO' finds dsPedido. The result
// points to a member of this module and is valid only while the module exists; the caller must not
// delete it. A name not in the table gives null, which the caller has to test for. A new data
// source can be found here only after it is added to the table.
TDataSource* TdmHistoricoOrcamento::FonteDados(const QString& Nome) {
    const std::pair<const char*, TDataSource*> fontes[] = {{"dsOrcamento", &dsOrcamento},
                                                           {"dsItensOrcamento", &dsItensOrcamento},
                                                           {"dsNotas", &dsNotas},
                                                           {"dsRomaneios", &dsRomaneios},
                                                           {"dsItemRomaneio", &dsItemRomaneio},
                                                           {"ds_Ivo", &ds_Ivo},
                                                           {"dsPedido", &dsPedido},
                                                           {"dsDocFis", &dsDocFis},
                                                           {"dsItem", &dsItem},
                                                           {"ds_Sug", &ds_Sug},
                                                           {"ds_IndCli", &ds_IndCli},
                                                           {"ds_Parentes", &ds_Parentes},
                                                           {"ds_Contatos", &ds_Contatos},
                                                           {"ds_Tarefas", &ds_Tarefas},
                                                           {"ds_Servicos", &ds_Servicos},
                                                           {"ds_SrvAdicionais", &ds_SrvAdicionais},
                                                           {"ds_MultVendedor", &ds_MultVendedor}};
    for (const auto& [nome, fonte] : fontes)
        if (Nome.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) return fonte;
    return nullptr;
}

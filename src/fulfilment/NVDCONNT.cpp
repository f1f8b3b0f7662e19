/*
 * Loads one sale's header and the lists that hang from it, and writes corrections to them back to
 * the database. The constructor fixes most of the SQL; an opening method then closes its query,
 * attaches the connection, sets the parameters and opens it. The header must be opened first,
 * because the sale's lists take their key from its current row. Edits to the header, account
 * entries, sellers and items are held in memory, and the save applies them in one transaction
 * after checking the user's rights and the sale's signature. A changed signature or a write
 * conflict ends the save with ENotaAlterada.
 */
#include "fulfilment/NVDCONNT.h"

#include "foundation/NVUFNGERDicionario.h"
#include "platform/Connection.h"
#include "shell/NVUSessao.h"

// The constructor does not set this pointer; the destructor clears it when it still points at the
// object being destroyed.
TDmConsultaNota* DmConsultaNota = nullptr;

namespace {

// The inner joins make a sale disappear from the result when its operator, seller, plan, customer,
// nature, series or CODCTR row is missing; the left joins only leave their columns null.
// DESCONTO_VAL is negative for a discount: net 115, insurance 5, freight 20 and goods 100 give 115
// - 5 - 20 - 100 = -10, and DESCONTO_PER is -10 / 100 * 100 = -10. TIPO_DEVOLUCAO compares
// quantities sold with those on return lines that name this sale as origin: 10 sold and 10
// returned is total, 10 and 4 is partial, no return line gives null.
const QStringList kVenda{
    QStringLiteral("SELECT VEN.*, RPAD(VEN.SERNOT, 2) AS CODSER,"),
    QStringLiteral("       CAST(COALESCE(NULLIF(TRIM(VEN.CNT_RO), ''), '0') AS INTEGER) AS CRO,"),
    QStringLiteral("       CASE WHEN TRIM(ENE.ENDERE) IS NULL OR TRIM(ENE.ENDERE) = '' THEN NULL"),
    QStringLiteral(
        "            ELSE ENE.ENDERE||', '||COALESCE(ENE.NUMERO,'')||' - '||COALESCE(ENE.COMPLE,'') END"
        " AS ENDERE_ENT,"),
    QStringLiteral("       ENE.BAIRRO AS ENT_BAIRRO, ENE.NOMCID AS ENT_CIDADE, ENE.SIGEST AS ENT_ESTADO,"),
    QStringLiteral("       COALESCE(VEN.VLRSEG,0) AS VLRSEG1, COALESCE(VEN.VLRFRE,0) AS VLRFRE1,"),
    QStringLiteral("       COALESCE(VEN.BASUBS,0) AS BASUBS1, COALESCE(VEN.SUBSTT,0) AS SUBSTT1,"),
    QStringLiteral("       VEN.FILVEN||VEN.CODVEN AS USUVEN, VEN.FILVDP||VEN.CODVDP AS USUVENP,"),
    QStringLiteral("       COALESCE(VEN.DOCNFP,'NULL') AS OLD_DOCNFP,"),
    QStringLiteral("       CASE WHEN COALESCE(VEN.VLRLIQ,0) = 0 THEN 0 ELSE VEN.CMSIND / VEN.VLRLIQ * 100 END"
                   " AS CMSIND_PER,"),
    QStringLiteral(
        "       OPE.APEUSU, VDD.APEUSU AS APEVEN, PLA.APEPGT, CLI.NOMCLI, CLI.ULTNOM, SER.MODNOT AS"
        " MODSER, NAT.NATURE AS NOMNAT,"),
    QStringLiteral(
        "       CASE WHEN COALESCE(VEN.VLRNOT,0) <> 0 THEN COALESCE(VEN.VLRLIQ,0) - COALESCE(VEN.VLRSEG,0)"
        " - COALESCE(VEN.OUTTAX,0) - COALESCE(VEN.VLRFRE,0) - COALESCE(VEN.SUBSTT,0) - VEN.VLRNOT"
        " ELSE 0 END AS DESCONTO_VAL,"),
    QStringLiteral(
        "       CASE WHEN COALESCE(VEN.VLRNOT,0) <> 0 THEN (COALESCE(VEN.VLRLIQ,0) - COALESCE(VEN.VLRSEG,0)"
        " - COALESCE(VEN.OUTTAX,0) - COALESCE(VEN.VLRFRE,0) - COALESCE(VEN.SUBSTT,0) - VEN.VLRNOT)"
        " / VEN.VLRNOT * 100 ELSE 0 END AS DESCONTO_PER,"),
    QStringLiteral(
        "       (SELECT SUM(I.VLR001) FROM TT_IVE I WHERE I.CODFIL = VEN.CODFIL AND I.SEQUEN = VEN.SEQUEN"
        " AND I.TIP001 = 'M') AS VALOR_ICMS,"),
    QStringLiteral(
        "       (SELECT SUM(I.TAX002) FROM TT_IVE I WHERE I.CODFIL = VEN.CODFIL AND I.SEQUEN = VEN.SEQUEN"
        " AND I.TIP001 = 'M') AS VALOR_IPI,"),
    QStringLiteral("       CASE WHEN VEN.EMIDES = 'T' THEN 1 ELSE 2 END AS FREPOR,"),
    QStringLiteral("       CASE WHEN VEN.UFLOJA = 'T' THEN NAT.NATDEN ELSE NAT.NATFOR END AS CFOP,"),
    QStringLiteral("       CASE WHEN VEN.UFLOJA = 'F' THEN NAT.NATFOR ELSE NAT.NATDEN END AS NATUREZA,"),
    QStringLiteral(
        "       CASE TipoVenda(VEN.CODFIL, VEN.SEQUEN) WHEN '+' THEN 'S' WHEN '-' THEN 'E' ELSE 'T' END"
        " AS TIPOVENDA,"),
    QStringLiteral(
        "       CASE WHEN EXISTS (SELECT 1 FROM TT_IVE D WHERE D.FILORI = VEN.CODFIL AND D.NUMORI ="
        " VEN.SEQUEN AND D.QTDMOV < 0 AND D.SITKIT IN ('2','3') AND D.SITMOV <> 'C')"),
    QStringLiteral(
        "            THEN CASE WHEN (SELECT COALESCE(SUM(I.QTDMOV),0) FROM TT_IVE I WHERE I.CODFIL ="
        " VEN.CODFIL AND I.SEQUEN = VEN.SEQUEN AND I.QTDMOV > 0 AND I.SITKIT IN ('2','3') AND"
        " I.SITMOV <> 'C')"),
    QStringLiteral(
        "                         - (SELECT ABS(SUM(D.QTDMOV)) FROM TT_IVE D WHERE D.FILORI = VEN.CODFIL"
        " AND D.NUMORI = VEN.SEQUEN AND D.QTDMOV < 0 AND D.SITKIT IN ('2','3') AND D.SITMOV <> 'C') = 0"),
    QStringLiteral("                      THEN 'Devolvida totalmente' ELSE 'Devolvida parcialmente' END"),
    QStringLiteral("       END AS TIPO_DEVOLUCAO,"),
    QStringLiteral(
        "       CASE VEN.IMPEST WHEN 'P' THEN 'Estornada Não Impressa' WHEN 'I' THEN 'Estornada Impressa'"
        " END AS TIPO_ESTORNO,"),
    QStringLiteral(
        "       GUI.NOMCLI AS GUI_NOMCLI, GUI.ULTNOM AS GUI_ULTNOM, CTR.DESCTR, CFG.SISDFE, GUA.GUA_MSG,"),
    QStringLiteral("       VXP.PLACAS, VXP.QTD_KM"),
    QStringLiteral("  FROM TT_VEN VEN"),
    QStringLiteral(" INNER JOIN TT_USU OPE ON OPE.FILUSU = VEN.FILUSU AND OPE.CODUSU = VEN.CODUSU"),
    QStringLiteral(" INNER JOIN TT_USU VDD ON VDD.FILUSU = VEN.FILVEN AND VDD.CODUSU = VEN.CODVEN"),
    QStringLiteral(" INNER JOIN TT_PLA PLA ON PLA.FILPGT = VEN.FILPGT AND PLA.CODPGT = VEN.CODPGT"),
    QStringLiteral(" INNER JOIN TT_CLI CLI ON CLI.FILCLI = VEN.FILCLI AND CLI.CODCLI = VEN.CODCLI"),
    QStringLiteral(" INNER JOIN TD_NAT NAT ON VEN.NATURE = NAT.CODTAB"),
    QStringLiteral(" INNER JOIN TD_SER SER ON SER.CODSER = VEN.SERNOT"),
    QStringLiteral(" INNER JOIN TD_CTR CTR ON VEN.CODCTR = CTR.CODTAB"),
    QStringLiteral("  LEFT JOIN TT_END ENE ON ENE.FILCLI = VEN.FILCLI AND ENE.CODCLI = VEN.CODCLI"
                   " AND ENE.NUMEND = VEN.ENDENT"),
    QStringLiteral("  LEFT JOIN TT_VXP VXP ON VXP.CODFIL = VEN.CODFIL AND CAST(VXP.SEQUEN AS VARCHAR) = "
                   "TRIM(VEN.SEQUEN)"),
    QStringLiteral("  LEFT JOIN TT_CLI GUI ON GUI.FILCLI = VEN.FILGUI AND GUI.CODCLI = VEN.CODGUI"),
    QStringLiteral("  LEFT JOIN TT_GUARDA GUA ON GUA.GUA_CODFIL = VEN.CODFIL AND GUA.GUA_NUMECF = VEN.NUMECF"
                   " AND GUA.GUA_CODSER = VEN.SERNOT AND GUA.GUA_NUMNOT = VEN.NUMNOT"),
    QStringLiteral(" CROSS JOIN (SELECT MAX(SISDFE) AS SISDFE FROM TT_CFG) CFG"),
    QStringLiteral(" WHERE VEN.CODFIL = :CODFIL AND VEN.NUMECF = :NUMECF AND VEN.SERNOT = :CODSER"
                   " AND VEN.NUMNOT = :NUMNOT"),
    QStringLiteral(
        "   AND CAST(COALESCE(NULLIF(TRIM(VEN.CNT_RO), ''), '0') AS INTEGER) = CAST(:CNT_RO AS INTEGER)")};

} // namespace

// Nothing here touches the database: the queries get names, SQL and update statements, while
// Prepara attaches the connection at opening time. Db may be null, in which case Conexao looks for
// one when it is needed.
TDmConsultaNota::TDmConsultaNota(TCustomConnection* Db) : db_(Db) {
    Venda.Name = QStringLiteral("Venda");
    Venda.SQL.Assign(kVenda);
    // The items, the instalments, the cheque detail and the related-invoice query get no SQL here,
    // since their opening methods assign it each time.
    qrDin_Itens.Name = QStringLiteral("qrDin_Itens");
    qrDin_Parcelas.Name = QStringLiteral("qrDin_Parcelas");
    qrCheques.Name = QStringLiteral("qrCheques");
    // The rows start from the sale's instalments, and the inner join drops those without a cheque.
    // A cheque that covers two instalments is listed twice, once with each NUMPAR and SUBPAR. The
    // other joins are left joins, so a cheque with no customer, user or status description still
    // shows.
    qrCheques.SQL.Assign(QStringList{
        QStringLiteral("SELECT CHR.*, CHR.NUMBCO AS CODBCO, CHR.NUMAGE AS CODAGE, CHR.NUMCTA AS NUMCON,"),
        QStringLiteral("       CHR.DATEMI AS DATOPE, CHR.OBSERV AS OBSLOG,"),
        QStringLiteral("       CLI.NOMCLI, USU.APEUSU, COB.DESCOB, REC.NUMPAR, REC.SUBPAR,"),
        QStringLiteral("       DOM.DESDOM AS STATUS"), QStringLiteral("  FROM TT_REC REC"),
        QStringLiteral(" INNER JOIN TT_CHR CHR ON CHR.CODFIL = REC.FILREC AND CHR.SEQUEN = REC.SEQCHE"),
        QStringLiteral("  LEFT JOIN TT_CLI CLI ON CLI.FILCLI = CHR.FILCLI AND CLI.CODCLI = CHR.CODCLI"),
        QStringLiteral("  LEFT JOIN TT_USU USU ON USU.FILUSU = CHR.FILUSU AND USU.CODUSU = CHR.CODUSU"),
        QStringLiteral("  LEFT JOIN TD_COB COB ON COB.TIPCOB = CHR.TIPCOB AND COB.CODTAB = CHR.PORTAD"),
        QStringLiteral(
            "  LEFT JOIN TT_DOM DOM ON DOM.CODARQ = 'CHR' AND DOM.NOMCPO = 'FLGEST' AND DOM.CODCHR ="
            " CHR.FLGEST"),
        QStringLiteral(" WHERE REC.CODFIL = :CODFIL AND REC.SEQUEN = :SEQUEN"),
        QStringLiteral(" ORDER BY REC.NUMPAR, REC.SUBPAR")});
    qrLanca.Name = QStringLiteral("qrLanca");
    // The entries point at the sale through CODVEN and SEQVEN; their own CODFIL and SEQUEN are the
    // entry's key, which the UPDATE below depends on. FATURA tells whether SEQFAT is filled, and
    // FATURAR whether the entry is marked for billing. NULLS LAST puts entries without an
    // instalment number at the end.
    qrLanca.SQL.Assign(QStringList{
        QStringLiteral("SELECT MCC.*, USU.APEUSU,"),
        QStringLiteral("       TRIM(CLI.NOMCLI)||' '||TRIM(COALESCE(CLI.ULTNOM,'')) AS CLIENTE, CCC.DESCCC,"),
        QStringLiteral("       CASE WHEN MCC.CHKFAT = 'T' THEN 'Sim' ELSE 'Não' END AS FATURAR,"),
        QStringLiteral("       DOM.DESDOM AS SITUACAO,"),
        QStringLiteral("       CASE WHEN MCC.SEQFAT IS NULL THEN 'Não' ELSE 'Sim' END AS FATURA"),
        QStringLiteral("  FROM TT_MCC MCC"),
        QStringLiteral("  LEFT JOIN TT_USU USU ON USU.FILUSU = MCC.FILUSU AND USU.CODUSU = MCC.CODUSU"),
        QStringLiteral("  LEFT JOIN TT_CLI CLI ON CLI.FILCLI = MCC.FILCLI AND CLI.CODCLI = MCC.CODCLI"),
        QStringLiteral("  LEFT JOIN TD_CCC CCC ON CCC.CODTAB = MCC.TIPCCC"),
        QStringLiteral("  LEFT JOIN TT_DOM DOM ON DOM.CODARQ = 'MCC' AND DOM.NOMCPO = 'STATUS' AND "
                       "DOM.CODCHR = MCC.STATUS"),
        QStringLiteral(" WHERE MCC.CODVEN = :CODFIL AND MCC.SEQVEN = :SEQUEN"),
        QStringLiteral(" ORDER BY MCC.NUMPAR NULLS LAST, MCC.SUBPAR, MCC.SEQUEN")});
    // Holding the edits back lets GravaCorrecoes write them in the same transaction as the
    // signature check; without it a posted entry would reach the database before the save.
    qrLanca.CachedUpdates = true;
    // Only these five columns are stored. An edit to another column of the list, such as a joined
    // name, stays on the screen and is not written. The OLD_ parameters carry the key as it was
    // read.
    upLanca.ModifySQL.Assign(QStringList{
        QStringLiteral(
            "UPDATE TT_MCC SET NUMDOC = :NUMDOC, VLRLAN = :VLRLAN, TIPCCC = :TIPCCC, COMPLE = :COMPLE,"),
        QStringLiteral("       PLACAS = :PLACAS"),
        QStringLiteral(" WHERE CODFIL = :OLD_CODFIL AND SEQUEN = :OLD_SEQUEN")});
    // The insert and delete statements are bare SQL comments, so the list carries a write only for
    // changes to existing entries.
    upLanca.InsertSQL.Assign(QStringList{QStringLiteral("--")});
    upLanca.DeleteSQL.Assign(QStringList{QStringLiteral("--")});
    qrLanca.SetUpdateObject(&upLanca);
    qr_Ope.Name = QStringLiteral("qr_Ope");
    // The operations are matched twice: by the register they ran on (CODFIL and NUMECF) and by the
    // sale they settle (FILREC and SEQREC). AbreOperacoes must fill all four parameters.
    qr_Ope.SQL.Assign(QStringList{
        QStringLiteral("SELECT OPE.CODFIL, OPE.NUMECF, OPE.TRN_ID,"),
        QStringLiteral("OPE.CUPFIS, OPE.NUMITE, OPE.VLROPE,"),
        QStringLiteral("OPE.DATOPE, Rtf2txt(OPE.TIPOPE) AS TIPOPE, Rtf2txt(OPE.DOCUME) AS DOCUME,"),
        QStringLiteral("TRIM(CLI.NOMCLI)||' '||TRIM(COALESCE(CLI.ULTNOM,'')) AS CLIENTE"),
        QStringLiteral("  FROM TV_OPE OPE"),
        QStringLiteral("  LEFT JOIN TT_CLI CLI ON CLI.FILCLI = OPE.FILCLI AND CLI.CODCLI = OPE.CODCLI"),
        QStringLiteral(" WHERE OPE.CODFIL = :CODFIL AND OPE.NUMECF = :NUMECF AND OPE.FILREC = :FILREC"
                       " AND OPE.SEQREC = :SEQREC"),
        QStringLiteral(" ORDER BY OPE.DATOPE, OPE.NUMITE")});
    qrVendasFaturadas.Name = QStringLiteral("qrVendasFaturadas");
    // EXISTS, rather than a join, keeps one row per sale: a sale with three entries billed on the
    // same invoice is listed once, not three times. Entries whose status is neither 'P' nor 'A' do
    // not count.
    qrVendasFaturadas.SQL.Assign(QStringList{
        QStringLiteral("SELECT VEN.CODFIL, RPAD(VEN.SERNOT, 2) AS CODSER, VEN.NUMECF, VEN.NUMNOT, VEN.DATHOR,"
                       " VEN.VLRNOT, VEN.DESCON, VEN.VLRLIQ"),
        QStringLiteral("  FROM TT_VEN VEN"),
        QStringLiteral(
            " WHERE EXISTS (SELECT 1 FROM TT_MCC MCC WHERE MCC.CODVEN = VEN.CODFIL AND MCC.SEQVEN ="
            " VEN.SEQUEN"),
        QStringLiteral(
            "                  AND MCC.FILFAT = :pFILFAT AND MCC.SEQFAT = :pSEQFAT AND MCC.STATUS IN"
            " ('P','A'))"),
        QStringLiteral(" ORDER BY VEN.DATHOR")});
    qr_Parceiro.Name = QStringLiteral("qr_Parceiro");
    qr_Parceiro.SQL.Assign(QStringList{
        QStringLiteral("SELECT NOMCLI, ULTNOM FROM TT_CLI WHERE FILCLI = :FILPAR AND CODCLI = :CODPAR")});
    qrBusca.Name = QStringLiteral("qrBusca");
    // Nearly the same SELECT as qr_Parceiro, but a separate query, so that looking up a customer
    // does not close the partner's name already on display.
    qrBusca.SQL.Assign(QStringList{QStringLiteral(
        "SELECT FILCLI, CODCLI, NOMCLI, ULTNOM FROM TT_CLI WHERE FILCLI = :PFILCLI AND CODCLI = :PCODCLI")});
    qrNotaTP.Name = QStringLiteral("qrNotaTP");
    // With SELECT * the columns are whatever TP_VEN has, so a column added to that table appears
    // without a change here.
    qrNotaTP.SQL.Assign(
        QStringList{QStringLiteral("SELECT * FROM TP_VEN WHERE CODFIL = :CODFIL AND SEQUEN = :SEQUEN")});
    qr_Nota.Name = QStringLiteral("qr_Nota");
    qrDin_Detalhes.Name = QStringLiteral("qrDin_Detalhes");
    // One text serves the three address lists set up at the end of the constructor. Every part of
    // the label is wrapped in COALESCE because in standard SQL one null operand makes the whole
    // concatenation null. A negative SIGNAT marks a deactivated address: -3 adds ' - DESATIVADO',
    // while 3 or null adds nothing. Such addresses stay in the result, so a sale that uses one can
    // still show it.
    const QStringList enderecos{
        QStringLiteral("SELECT ENDC.FILCLI, ENDC.CODCLI, ENDC.CODFIL, ENDC.SIGNAT, ENDC.NUMEND, ENDC.NOMCID,"
                       " ENDC.SIGEST,"),
        QStringLiteral("       TRIM(COALESCE(ENDC.NOMCID,''))||'/'||TRIM(COALESCE(TEN.DESEND,''))||'/'||"
                       "TRIM(COALESCE(ENDC.CODFIL,''))||'/'||TRIM(COALESCE(ENDC.NUMDOC,''))||'/'||"
                       "TRIM(COALESCE(ENDC.SIGEST,''))||"),
        QStringLiteral("       CASE WHEN ENDC.SIGNAT < 0 THEN ' - DESATIVADO' ELSE '' END AS ENDERECO"),
        QStringLiteral("  FROM TT_END ENDC"),
        QStringLiteral("  LEFT JOIN TD_END TEN ON TEN.CODTAB = ENDC.TIPEND"),
        QStringLiteral(" WHERE ENDC.FILCLI = :FILCLI AND ENDC.CODCLI = :CODCLI"),
        QStringLiteral(" ORDER BY ENDC.CODFIL, ENDC.NUMEND")};
    // the corrections of the header, written by the save only
    Venda.CachedUpdates = true;
    // The row is found by key alone, and SIGNAT is left out of the SET list because GravaCorrecoes
    // has already advanced it by the time this runs. A new editable header field must be added
    // here, or its change is not stored. The columns joined from other tables are for display.
    upVenda.ModifySQL.Assign(QStringList{
        QStringLiteral("UPDATE TT_VEN SET FILCLI = :FILCLI, CODCLI = :CODCLI, IMPRIM = :IMPRIM,"),
        QStringLiteral("       FILENT = :FILENT, ENDENT = :ENDENT, FILCOB = :FILCOB, ENDCOB = :ENDCOB,"),
        QStringLiteral("       FILFAT = :FILFAT, ENDFAT = :ENDFAT, FILVEN = :FILVEN, CODVEN = :CODVEN,"),
        QStringLiteral("       DOCNFP = :DOCNFP, OBSERV = :OBSERV, OBSFIS = :OBSFIS, FILVDP = :FILVDP,"),
        QStringLiteral("       CODVDP = :CODVDP, FILGUI = :FILGUI, CODGUI = :CODGUI, CMSIND = :CMSIND,"),
        QStringLiteral("       CHAVEA = :CHAVEA, CODCTR = :CODCTR, PROAUT = :PROAUT,"),
        QStringLiteral("       DATAUT = :DATAUT, PROCAN = :PROCAN, DATCAN = :DATCAN, NUMNFS = :NUMNFS,"),
        QStringLiteral("       CHVCAN = :CHVCAN, SATCAN = :SATCAN, FLGNFE = :FLGNFE"),
        QStringLiteral(" WHERE CODFIL = :OLD_CODFIL AND SEQUEN = :OLD_SEQUEN")});
    Venda.SetUpdateObject(&upVenda);
    // Held in memory like the entries, for the same single transaction.
    qrDin_Itens.CachedUpdates = true;
    // Unlike the other update statements, this one finds the row by the current CODFIL, SEQUEN and
    // NUMITE, not by their OLD_ values. The three columns must therefore stay in ComandoItens
    // under those plain names and must not be edited.
    up_ive.ModifySQL.Assign(QStringList{
        QStringLiteral(
            "UPDATE TT_IVE SET FILVDD = :FILVDD, CODVDD = :CODVDD, CODENQ = :CODENQ, CODCES = :CODCES"),
        QStringLiteral(" WHERE CODFIL = :CODFIL AND SEQUEN = :SEQUEN AND NUMITE = :NUMITE")});
    up_ive.InsertSQL.Assign(QStringList{QStringLiteral("--")});
    up_ive.DeleteSQL.Assign(QStringList{QStringLiteral("--")});
    qrDin_Itens.SetUpdateObject(&up_ive);
    qrVendedores.Name = QStringLiteral("qrVendedores");
    // Only rows of type 'O' are listed. The INSERT below does not write TIPVDD, so a new seller
    // shows up at the next opening only if the table's default type is 'O'. CHAVE joins branch and
    // code so that one value identifies the seller.
    qrVendedores.SQL.Assign(QStringList{
        QStringLiteral("SELECT  VDD.*, VDD.FILVDD || VDD.CODVDD AS CHAVE"),
        QStringLiteral("  FROM TT_VDV VDD"),
        QStringLiteral(" WHERE VDD.FILVEN = :FILVEN AND VDD.SEQVEN = :SEQVEN AND VDD.TIPVDD = 'O'"),
        QStringLiteral(" ORDER BY VDD.DATINC, VDD.SEQUEN")});
    qrVendedores.CachedUpdates = true;
    // A change may also rewrite DATINC, which the INSERT leaves to the table. The key is matched
    // by its OLD_ values.
    upVendedores.ModifySQL.Assign(QStringList{
        QStringLiteral(
            "UPDATE TT_VDV SET FILPED = :FILPED, TIPPED = :TIPPED, NUMPED = :NUMPED, FILVEN = :FILVEN,"),
        QStringLiteral("       SEQVEN = :SEQVEN, DATINC = :DATINC, FILVDD = :FILVDD, CODVDD = :CODVDD"),
        QStringLiteral(" WHERE CODFIL = :OLD_CODFIL AND SEQUEN = :OLD_SEQUEN")});
    // the new row's number, date and type come from the table's defaults
    upVendedores.InsertSQL.Assign(QStringList{
        QStringLiteral("INSERT INTO TT_VDV (CODFIL, FILPED, TIPPED, NUMPED, FILVEN, SEQVEN, FILVDD, CODVDD)"),
        QStringLiteral("VALUES (:CODFIL, :FILPED, :TIPPED, :NUMPED, :FILVEN, :SEQVEN, :FILVDD, :CODVDD)")});
    // A real statement this time: removing a row from this list deletes it from TT_VDV when the
    // save applies the updates.
    upVendedores.DeleteSQL.Assign(QStringList{
        QStringLiteral("DELETE FROM TT_VDV WHERE CODFIL = :OLD_CODFIL AND SEQUEN = :OLD_SEQUEN")});
    qrVendedores.SetUpdateObject(&upVendedores);
    qr_Log.Name = QStringLiteral("qr_Log");
    // In TL_VEN the sale's key is held in filven and seqven, hence the parameters codfil and
    // sequen against columns of other names. The left joins keep a log row whose user or
    // workstation is no longer found.
    qr_Log.SQL.Assign(QStringList{
        QStringLiteral(
            "select ven.*, usu.apeusu, lid.nommaq, lid.nomsis, lid.useros, lid.verbas, lid.versis"),
        QStringLiteral("  from tl_ven ven"),
        QStringLiteral("  left join tt_usu usu on usu.filusu = ven.filusu and usu.codusu = ven.codusu"),
        QStringLiteral("  left join tt_uid lid on lid.coduid = ven.coduid"),
        QStringLiteral(" where ven.filven = :codfil and ven.seqven = :sequen"),
        QStringLiteral(" order by ven.datope")});
    // the sale's own authorisations, then those of the DAVs it invoiced (one row per
    // authorisation however many of the DAV's lines the sale took); dated by its release (DATAUT),
    // or by DATOPE where an older release stored only that
    const QString autorizacao =
        QStringLiteral("SELECT CASE WHEN TRIM(AUT.FILUSU||'/'||AUT.CODUSU) = '/' THEN NULL ELSE "
                       "TRIM(AUT.FILUSU||'/'||AUT.CODUSU) END AS CODAUT,"
                       " RES.APEUSU AS APERES, AUT.COMPLE AS COMAUT,"
                       " COALESCE(AUT.DATAUT, AUT.DATOPE) AS DATAUT");
    qr_Aut.Name = QStringLiteral("qr_Aut");
    // Both halves start with the same column text because UNION ALL pairs columns by position.
    // GROUP BY belongs to the second half alone, while ORDER BY 4 sorts the combined rows by
    // DATAUT, the fourth column; moving a column in that text means renumbering both. UNION ALL
    // does not merge rows across the halves. In CODAUT, blank branch and user codes leave just
    // '/', which becomes null.
    qr_Aut.SQL.Assign(QStringList{
        autorizacao,
        QStringLiteral(
            "  FROM TT_VEN VEN INNER JOIN TT_AUT AUT ON AUT.CODFIL = VEN.CODFIL AND AUT.SEQVEN = VEN.SEQUEN"),
        QStringLiteral(" INNER JOIN TT_USU RES ON RES.FILUSU = AUT.FILUSU AND RES.CODUSU = AUT.CODUSU"),
        QStringLiteral(" WHERE VEN.CODFIL = :CODFIL AND VEN.SEQUEN = :SEQUEN"), QStringLiteral("UNION ALL"),
        autorizacao,
        QStringLiteral(
            "  FROM TT_VEN VEN INNER JOIN TT_IOR IOR ON IOR.FILIVE = VEN.CODFIL AND IOR.SEQIVE = VEN.SEQUEN"),
        QStringLiteral(
            " INNER JOIN TT_AUT AUT ON AUT.FILPED = IOR.CODFIL AND AUT.TIPPED = IOR.TIPPED AND AUT.NUMPED "
            "= IOR.NUMPED"),
        QStringLiteral(" INNER JOIN TT_USU RES ON RES.FILUSU = AUT.FILUSU AND RES.CODUSU = AUT.CODUSU"),
        QStringLiteral(" WHERE VEN.CODFIL = :CODFIL AND VEN.SEQUEN = :SEQUEN"),
        QStringLiteral(" GROUP BY 1, 2, 3, 4"), QStringLiteral(" ORDER BY 4")});
    qrCartaConsulta.Name = QStringLiteral("qrCartaConsulta");
    // CODFIL falls back to the sale's branch when the letter has none of its own. SEFAZ is a text
    // made from INDEMI, 'S' or 'R', and is null for another value; the raw INDEMI is selected as
    // well for code that needs it.
    qrCartaConsulta.SQL.Assign(QStringList{
        QStringLiteral(
            "SELECT COALESCE(CEE.CODFIL, CEE.FILVEN) AS CODFIL, CEE.NUMSEQ AS SEQUEN, CEE.DATCEE AS DATINC,"),
        QStringLiteral(
            "       CASE CEE.INDEMI WHEN 'S' THEN 'SEFAZ' WHEN 'R' THEN 'Receita Federal' END AS SEFAZ,"),
        QStringLiteral(
            "       CEE.TEXCEE AS TEXTOC, CEE.DATREG, CEE.PROTOC, CEE.FILVEN, CEE.SEQVEN, CEE.INDEMI"),
        QStringLiteral("  FROM TT_CEE CEE"),
        QStringLiteral(" WHERE CEE.FILVEN = :CODFIL AND CEE.SEQVEN = :SEQUEN"),
        QStringLiteral(" ORDER BY CEE.NUMSEQ")});
    // Changes to this list stay in memory: it gets no update object here, and neither Alterada nor
    // GravaCorrecoes looks at it.
    qrCartaConsulta.CachedUpdates = true;
    // Three queries with equal SQL but their own parameters, so the three lists can be open
    // together, even for different customers.
    for (auto [q, nome] : {std::pair<TQuery*, const char*>{&qrEndEnt, "qrEndEnt"},
                           {&qrEndFat, "qrEndFat"},
                           {&qrEndCob, "qrEndCob"}}) {
        q->Name = QLatin1String(nome);
        q->SQL.Assign(enderecos);
    }
}

TDmConsultaNota::~TDmConsultaNota() {
    // The comparison matters when another instance has since taken the global: destroying the
    // older one must not clear the pointer to the newer.
    if (DmConsultaNota == this) DmConsultaNota = nullptr;
}

// The connection given to the constructor wins, then the session's first database. With neither,
// it throws, so callers can use the result without a null test.
TCustomConnection* TDmConsultaNota::Conexao() const {
    if (db_) return db_;
    if (TDatabase* d = Session().FirstDatabase()) return d;
    throw Exception(QStringLiteral("Não há conexão com o banco de dados."));
}

// Has to come before the SQL or the parameters are touched: the query is closed first, which drops
// the rows of the sale shown before, and then tied to the current connection.
void TDmConsultaNota::Prepara(TQuery& q) {
    q.Close();
    q.SetConnection(Conexao());
}

// Reads the header's current row, including edits not yet saved. With the header closed or empty
// it returns an empty string, so a list opened too early is given an empty key instead of failing
// here.
QString TDmConsultaNota::Campo(const char* Nome) const {
    if (!Venda.Active() || Venda.IsEmpty()) return QString();
    return Venda.FieldByName(QLatin1String(Nome))->AsString();
}

// False means that no sale matched, or that one of the rows the header query requires by inner
// join is missing. The dependent lists are not refreshed: after a new sale is opened, those still
// open hold the previous one's rows until they are opened again.
bool TDmConsultaNota::AbreVenda(const QString& Filial, const QString& ECF, const QString& Serie,
                                const QString& Nota, int CRO) {
    Prepara(Venda);
    Venda.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Filial);
    Venda.ParamByName(QStringLiteral("NUMECF"))->SetAsString(ECF);
    // The header returns CODSER padded to two characters, '1' as '1 ', and a caller may pass that
    // value back. The trimmed text is compared with SERNOT as stored.
    Venda.ParamByName(QStringLiteral("CODSER"))->SetAsString(Serie.trimmed());
    Venda.ParamByName(QStringLiteral("NUMNOT"))->SetAsString(Nota);
    // The query compares both sides as integers, so 3 finds a CNT_RO stored as '003', and 0 finds
    // a blank or null one.
    Venda.ParamByName(QStringLiteral("CNT_RO"))->SetAsString(QString::number(CRO));
    Venda.Open();
    return !Venda.IsEmpty();
}

// Builds the item list's SQL for one kit choice. Columns with a quoted alias are headings for the
// reader, while the plain names are there for code: up_ive needs CODFIL, SEQUEN, NUMITE, FILVDD,
// CODVDD, CODENQ and CODCES, and ConfereDireitos checks the two seller columns. Renaming one of
// these breaks the save. A line whose product is missing from TV_IPR is not listed, as that join
// is an inner one.
QStringList TDmConsultaNota::ComandoItens(TExibeKit Kit) {
    // Two columns spread the header's totals over the lines by value. Take goods of 200, a net
    // value of 180 with no other charges, and a line of 50: DESCRAT is 50 / 200 * (180 - 200) =
    // -5.00, and the proportional net value is 180 * 50 / 200 = 45. A zero VLRNOT or QTDMOV would
    // divide by zero, so those cases yield 0. DESCRAT is also 0 for kit headers (SITKIT '1') and
    // for lines whose SITMOV is filled with something other than 'N', which therefore take no
    // share of the discount.
    QStringList sql{
        QStringLiteral(
            "SELECT SUBSTR(DICM.DESDOM, 1, 30) AS \"Tipo Tributação\", IVE.DUMMY AS \"Controle Interno\","),
        QStringLiteral("       IVE.SEQUEN AS \"Número Seq. Venda\", IVE.NUMEXT AS \"Núm.~Externo\","),
        QStringLiteral("       IVE.NUMITE AS \"Item\", IVE.NUMORI AS \"Número de Origem\", IVE.ITEORI AS "
                       "\"Item de Origem\","),
        QStringLiteral("       IVE.COMISS AS \"Comissão\", IVE.EXPORT AS \"Exportar?\","),
        QStringLiteral("       IVE.CODFIL, IVE.SEQUEN, IVE.NUMITE, IVE.FILVDD||IVE.CODVDD AS USUVDD, "
                       "USU.APEUSU AS APEVDD,"),
        QStringLiteral("       IVE.FILVDD, IVE.CODVDD, SUBSTR(DVIN.DESDOM, 1, 30) AS \"Vínculo\","),
        QStringLiteral("       IVE.FILMAT AS \"Filial~Produto\", IOR.FILRES AS \"Filial~Reserva\","
                       " IOR.CODFIL AS \"Filial do~Orçamento\","),
        QStringLiteral("       IOR.NUMPED AS \"Número do~orçamento\", IOR.NUMITE AS \"Item do~Orçamento\","),
        QStringLiteral("       SUBSTR(GETORIGEM(IVE.CODFIL, IVE.NUMORI, IVE.ITEORI), 1, 30) AS \"Origem\","),
        QStringLiteral(
            "       SUBSTR(DKIT.DESDOM, 1, 30) AS \"Kit\", SUBSTR(DMOV.DESDOM, 1, 30) AS \"Situação\","),
        QStringLiteral("       SUBSTR(DEST.DESDOM, 1, 30) AS \"Estoque\", SUBSTR(DTIP.DESDOM, 1, 30) AS "
                       "\"Tipo~Produto\","),
        // the packing as sold: its sub-unit's name (one line even when the packing has several)
        QStringLiteral("       (SELECT MIN(IVE3.NOMEXT) FROM TT_SUB IVE3 WHERE IVE3.CODITE = IVE.EMBORI)"
                       " AS \"Embalagem~Original\","),
        QStringLiteral("       IVE.VEN_DATHOR AS \"Data/Hora~Venda\","),
        QStringLiteral("       IVE.REDITE AS \"Base reduzida~ICMS\","),
        QStringLiteral(
            "       (COALESCE(VEN.VLRLIQ,0) - COALESCE(VEN.SUBSTT,0)) * (CASE WHEN COALESCE(VEN.VLRNOT,0) = 0"
            " THEN 0 ELSE IVE.VLRMOV / VEN.VLRNOT END) + COALESCE(IVE.SUBSTT,0) AS \"Valor "
            "Líquido~Proporcional\","),
        QStringLiteral("       CASE WHEN IVE.TIP001 = 'M' THEN IVE.TAXICM ELSE 0 END AS \"% ICMS\","),
        QStringLiteral("       CASE WHEN IVE.TIP001 = 'S' THEN IVE.TAXISS ELSE 0 END AS \"% ISS\","),
        QStringLiteral("       CASE WHEN IVE.TIP001 = 'M' THEN IVE.VLR001 ELSE 0 END AS \"Valor~ICMS\","),
        QStringLiteral("       CASE WHEN IVE.TIP001 = 'S' THEN IVE.VLRISS ELSE 0 END AS \"Valor~ISS\","),
        QStringLiteral("       IVE4.DESMUL AS \"Estoque~Multiplo\", IVE.QTDMOV AS \"Qtde\","),
        QStringLiteral("       CASE WHEN IVE.QTDMOV = 0 THEN 0 ELSE QTDCONVERTIDA(IVE.CODTAM, IVE.QTDMOV) "
                       "END AS \"Qtde~Conv.\","),
        QStringLiteral("       CASE WHEN IVE.QTDMOV = 0 THEN 0 ELSE QTDPENDENTE(IVE.CODFIL, IVE.SEQUEN, "
                       "IVE.NUMITE, IVE.QTDMOV)"
                       " END AS \"Qtde~Pendente\","),
        QStringLiteral(
            "       CASE WHEN IVE.QTDMOV = 0 THEN 0 ELSE QTDENTREGUE(IVE.CODFIL, IVE.SEQUEN, IVE.NUMITE)"
            " END AS \"Qtde~Entregue\","),
        QStringLiteral(
            "       CASE WHEN IVE.QTDMOV = 0 THEN 0 ELSE QTDDEVOLVIDA(IVE.CODFIL, IVE.SEQUEN, IVE.NUMITE)"
            " END AS \"Qtde~Devolvida\","),
        QStringLiteral(
            "       COALESCE(IVE.VLRMOV,0) AS \"Valor~Item\", IVE.EMBQTD AS \"Qtde~Original\", IVE.VLRMOV,"),
        QStringLiteral("       SUBSTR(DTRI.DESDOM, 1, 30) AS \"Tributado\","),
        QStringLiteral("       IPR.REFPRO AS \"Referência\", IPR.DESMAT AS \"Descrição\", IPR.ESPMAT AS "
                       "\"Especificação\","),
        QStringLiteral("       IPR.NOMDIV AS \"Divisão\", IPR.NOMSUB AS \"Subdivisão\","),
        QStringLiteral(
            "       CAST(COALESCE(IVE.NATFIS, NaturezaVenda(VEN.UFLOJA, IVE.ICMTIP, NAT.NATDEN, NAT.NATFOR,"
            " VEN.SUBSTT)) AS VARCHAR(6)) AS \"CFOP\","),
        QStringLiteral(
            "       CASE WHEN NAT.TIPNAT = 'D' THEN (SELECT "
            "ORI.CODFIL||'-'||ORI.NUMECF||'/'||RPAD(ORI.SERNOT, 2)"
            "||ORI.NUMNOT FROM TT_VEN ORI WHERE ORI.CODFIL = IVE.FILORI AND ORI.SEQUEN = IVE.NUMORI)"),
        QStringLiteral(
            "            ELSE NotasVinculadas(IVE.CODFIL, IVE.SEQUEN, IVE.NUMITE) END AS VINCULOS,"),
        QStringLiteral("       CASE WHEN IVE.QTDMOV = 0 THEN 0 ELSE ROUND(IVE.VLRMOV / IVE.QTDMOV, 4) END AS "
                       "\"Valor~Unitário\","),
        QStringLiteral("       IVE.VLRDES, IVE.COMIND,"),
        QStringLiteral("       COALESCE(IVE.VLRIBP, COALESCE(IVE.VLRIBPFED,0) + COALESCE(IVE.VLRIBPEST,0)"
                       " + COALESCE(IVE.VLRIBPMUN,0)) AS VLRIBP,"),
        QStringLiteral("       IVE.VLRIBPFED, IVE.VLRIBPEST, IVE.VLRIBPMUN, IVE.CODENQ,"),
        QStringLiteral("       IVE.PERFCPDES, IVE.VLRICMFCP, IVE.VLRICMDES, IVE.VLRICMORI, IVE.BASICMDES,"),
        QStringLiteral("       IVE.PERPARICM, IVE.ICMINTDES, IVE.TAXICMDES,"),
        QStringLiteral("       IVE.SITIPI, IVE.CODCES, IVE.CODNCM,"),
        QStringLiteral(
            "       IVE.BAS_II, IVE.VLR_II, IVE.VLRADU, IVE.PERPISCRE, IVE.VLRPISCRE, IVE.PERCOFCRE,"),
        QStringLiteral("       IVE.VLRCOFCRE, IVE.VLRANT, IVE.TRAIMP, IVE.VLR_CM, IVE.VLRCMG,"),
        QStringLiteral(
            "       CAST(OIP.DOCIMP||' - '||COALESCE(TO_CHAR(OIP.DATOPE,'DD/MM/YYYY'),'')||' - '"
            "||COALESCE(DOIP.CODCHR,'')||'-'||COALESCE(DOIP.DESDOM,'') AS VARCHAR(60)) AS DECIMP,"),
        QStringLiteral("       MAR.DESMAR AS MARCA,"),
        QStringLiteral("       CASE WHEN IVE.SITKIT = '1' OR COALESCE(IVE.SITMOV,'N') <> 'N' OR "
                       "COALESCE(VEN.VLRNOT,0) = 0"
                       " THEN 0"),
        QStringLiteral("            ELSE ROUND(COALESCE(IVE.VLRMOV,0) / VEN.VLRNOT * (COALESCE(VEN.VLRLIQ,0)"
                       " - COALESCE(VEN.VLRSEG,0) - COALESCE(VEN.OUTTAX,0) - COALESCE(VEN.VLRFRE,0)"
                       " - COALESCE(VEN.SUBSTT,0) - VEN.VLRNOT), 2) END AS DESCRAT"),
        QStringLiteral("  FROM TT_IVE IVE"),
        QStringLiteral(" INNER JOIN TV_IPR IPR ON IPR.FILMAT = IVE.FILMAT AND IPR.CODMAT = IVE.CODMAT"
                       " AND IPR.CODCOR = IVE.CODCOR AND IPR.CODTAM = IVE.CODTAM"),
        QStringLiteral(" INNER JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN"),
        QStringLiteral(" INNER JOIN TD_NAT NAT ON VEN.NATURE = NAT.CODTAB"),
        QStringLiteral("  LEFT JOIN TT_DOM DICM ON DICM.CODARQ = 'IVE' AND DICM.NOMCPO = 'ICMTIP' AND "
                       "DICM.CODCHR = IVE.ICMTIP"),
        QStringLiteral("  LEFT JOIN TT_DOM DKIT ON DKIT.CODARQ = 'IVE' AND DKIT.NOMCPO = 'SITKIT' AND "
                       "DKIT.CODCHR = IVE.SITKIT"),
        QStringLiteral("  LEFT JOIN TT_DOM DMOV ON DMOV.CODARQ = 'IVE' AND DMOV.NOMCPO = 'SITMOV' AND "
                       "DMOV.CODCHR = IVE.SITMOV"),
        QStringLiteral("  LEFT JOIN TT_DOM DVIN ON DVIN.CODARQ = 'IVE' AND DVIN.NOMCPO = 'VINCUL' AND "
                       "DVIN.CODCHR = IVE.VINCUL"),
        QStringLiteral("  LEFT JOIN TT_DOM DEST ON DEST.CODARQ = 'IVE' AND DEST.NOMCPO = 'LANEST' AND "
                       "DEST.CODCHR = IVE.LANEST"),
        QStringLiteral("  LEFT JOIN TT_DOM DTIP ON DTIP.CODARQ = 'IVE' AND DTIP.NOMCPO = 'TIPPRO' AND "
                       "DTIP.CODCHR = IVE.TIPPRO"),
        QStringLiteral("  LEFT JOIN TT_DOM DTRI ON DTRI.CODARQ = 'IVE' AND DTRI.NOMCPO = 'TIP001' AND "
                       "DTRI.CODCHR = IVE.TIP001"),
        QStringLiteral("  LEFT JOIN TD_MUL IVE4 ON IVE4.CODTAB = IVE.CODMUL"),
        QStringLiteral("  LEFT JOIN TT_MAR MAR ON MAR.FILMAR = IPR.FILMAR AND MAR.CODMAR = IPR.CODMAR"
                       " AND MAR.ITEMAR = IPR.ITEMAR"),
        QStringLiteral("  LEFT JOIN TT_OIP OIP ON OIP.CODFIL = IVE.FILOIP AND OIP.SEQUEN = IVE.SEQOIP"),
        QStringLiteral("  LEFT JOIN TT_DOM DOIP ON DOIP.CODARQ = 'OIP' AND DOIP.NOMCPO = 'TIPDOC' AND "
                       "DOIP.CODCHR = OIP.TIPDOC"),
        QStringLiteral("  LEFT JOIN TT_USU USU ON USU.FILUSU = IVE.FILVDD AND USU.CODUSU = IVE.CODVDD"),
        QStringLiteral("  LEFT JOIN TT_IOR IOR ON IOR.FILIVE = IVE.CODFIL AND IOR.SEQIVE = IVE.SEQUEN AND "
                       "IOR.NUMIVE = IVE.NUMITE"),
        QStringLiteral(" WHERE (IVE.CODFIL = :CODFIL"), QStringLiteral("   AND IVE.SEQUEN = :SEQUEN)")};
    // a line outside any kit has no kit mark: it is listed in every choice
    switch (Kit) {
    // The lines that make up a kit ('3') plus those outside kits ('2'), without the kit's own
    // header line. A null SITKIT counts as '2'.
    case TExibeKit::Itens:
        sql << QStringLiteral("   AND COALESCE(IVE.SITKIT, '2') IN ('2','3') ");
        break;
    // The reverse choice: the kit's header line ('1') stands for its contents, and the '3' lines
    // are left out.
    case TExibeKit::Headers:
        sql << QStringLiteral("   AND COALESCE(IVE.SITKIT, '2') IN ('1','2') ");
        break;
    // Decided line by line through IMPKIT. With 'T' the accepted marks are '2' and '3', so the
    // components are listed and a header line is dropped; with another value they are '2' and '1',
    // so the header is listed and the components are dropped.
    case TExibeKit::Impresso:
        sql << QStringLiteral(
            "   AND COALESCE(IVE.SITKIT, '2') IN ('2', IIF_CHAR_CHAR(IVE.IMPKIT,'T','3','1')) ");
        break;
    }
    // Added last because the kit condition above still extends the WHERE clause. A Kit value
    // outside the three cases adds no condition, and the whole sale is listed.
    sql << QStringLiteral("ORDER BY IVE.NUMITE ASC");
    return sql;
}

// Changing the kit choice means calling this again, which closes the list and reads it afresh from
// the database.
void TDmConsultaNota::AbreItens(TExibeKit Kit) {
    Prepara(qrDin_Itens);
    qrDin_Itens.SQL.Assign(ComandoItens(Kit));
    // The parameters are set after the SQL is assigned, since it is the new text that defines
    // them.
    qrDin_Itens.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Campo("CODFIL"));
    qrDin_Itens.ParamByName(QStringLiteral("SEQUEN"))->SetAsString(Campo("SEQUEN"));
    qrDin_Itens.Open();
}

// Returns a ready sentence about the sale that SEQFAT points to, searched in this sale's own
// branch. With register 001, series 1, number 123 and branch 01 it begins 'Nota Fiscal 001 - 1
// /123 emitida na filial 01'; the space before the slash comes from padding the series. An empty
// string means that there is no SEQFAT or that the sale was not found.
QString TDmConsultaNota::NotaRelacionada() {
    const QString filial = Campo("CODFIL"), fatura = Campo("SEQFAT");
    if (filial.trimmed().isEmpty() || fatura.trimmed().isEmpty()) return QString();
    Prepara(qr_Nota);
    qr_Nota.SQL.Assign(QStringList{
        QStringLiteral(
            "select 'Nota Fiscal '||numecf||' - '||RPAD(sernot, 2)||'/'||numnot||' emitida na filial '"
            "||codfil||' está relacionada a esta'  as obs    from tt_ven"),
        QStringLiteral("  where codfil = :CODFIL   and sequen = :SEQFAT")});
    qr_Nota.ParamByName(QStringLiteral("CODFIL"))->SetAsString(filial);
    qr_Nota.ParamByName(QStringLiteral("SEQFAT"))->SetAsString(fatura);
    qr_Nota.Open();
    // The text is copied out before Close, after which the row can no longer be read. Closing here
    // is also why FechaTudo does not need to know this query.
    const QString nota =
        qr_Nota.IsEmpty() ? QString() : qr_Nota.FieldByName(QStringLiteral("obs"))->AsString();
    qr_Nota.Close();
    return nota;
}

// The visible columns come from the layout, so the SQL is built again at each opening. "Data da
// Baixa" is the cheque's PAGAME when its FLGEST is 'B' or 'C'; an instalment without a cheque, or
// with one in another state, shows null.
void TDmConsultaNota::AbreParcelas() {
    Prepara(qrDin_Parcelas);
    // the layout's own columns, then what the screen needs to follow the instalment
    const QString extras = QStringLiteral(
        "REC.CODFIL, REC.SEQCHE, REC.NUMPAR, REC.SEQUEN AS SEQAUX, REC.SUBPAR AS SUBAUX, "
        "(SELECT CHR.PAGAME FROM TT_CHR CHR WHERE REC.FILREC = CHR.CODFIL AND REC.SEQCHE = CHR.SEQUEN"
        " AND CHR.FLGEST IN ('B','C')) AS \"Data da Baixa\"");
    QString sql =
        MontaSelectLayout(QStringLiteral("TV"), QStringLiteral("REC"), extras, QString(),
                          QStringLiteral("REC.CODFIL = :CODFIL AND REC.SEQUEN = :SEQUEN"), QString());
    qrDin_Parcelas.SQL.Assign(QStringList{sql});
    qrDin_Parcelas.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Campo("CODFIL"));
    qrDin_Parcelas.ParamByName(QStringLiteral("SEQUEN"))->SetAsString(Campo("SEQUEN"));
    qrDin_Parcelas.Open();
}

// Needs just the sale's key, because the SQL was fixed in the constructor.
void TDmConsultaNota::AbreCheques() {
    Prepara(qrCheques);
    qrCheques.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Campo("CODFIL"));
    qrCheques.ParamByName(QStringLiteral("SEQUEN"))->SetAsString(Campo("SEQUEN"));
    qrCheques.Open();
}

// The key is that of the cheque, passed by the caller, and not the sale's; the header row plays no
// part here.
void TDmConsultaNota::AbreDetalheCheque(const QString& Filial, const QString& Sequen) {
    Prepara(qrDin_Detalhes);
    qrDin_Detalhes.SQL.Assign(
        QStringList{MontaSQLDetalheEvento(QStringLiteral("TT"), QStringLiteral("CHR"),
                                          QStringLiteral("CHR.CODFIL = :CODFIL AND CHR.SEQUEN = :SEQUEN"))});
    qrDin_Detalhes.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Filial);
    qrDin_Detalhes.ParamByName(QStringLiteral("SEQUEN"))->SetAsString(Sequen);
    qrDin_Detalhes.Open();
    // Runs after Open, when the query's fields exist to be formatted.
    FormataCamposLayout(&qrDin_Detalhes, QStringLiteral("CHR"), QStringLiteral("NOMUSU"));
}

// Besides opening the entries, it tells whether at least one of them has STATUS 'P'. An empty list
// gives false.
bool TDmConsultaNota::AbreLancamentos() {
    Prepara(qrLanca);
    // A filter left on from an earlier use would hide rows from the scan below, and a 'P' entry
    // among them would be missed.
    qrLanca.SetFiltered(false);
    qrLanca.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Campo("CODFIL"));
    qrLanca.ParamByName(QStringLiteral("SEQUEN"))->SetAsString(Campo("SEQUEN"));
    qrLanca.Open();
    bool pago = false;
    // Next still runs after the match, before pago ends the loop, so the cursor stops one row past
    // the entry found. The First below is what leaves the list at its start, whether or not there
    // was a match.
    for (qrLanca.First(); !qrLanca.Eof() && !pago; qrLanca.Next())
        pago = qrLanca.FieldByName(QStringLiteral("STATUS"))->AsString() == QLatin1String("P");
    qrLanca.First();
    return pago;
}

// The sale's branch is passed twice, as the register's branch and as the branch of the sale being
// settled.
void TDmConsultaNota::AbreOperacoes() {
    Prepara(qr_Ope);
    qr_Ope.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Campo("CODFIL"));
    qr_Ope.ParamByName(QStringLiteral("NUMECF"))->SetAsString(Campo("NUMECF"));
    qr_Ope.ParamByName(QStringLiteral("FILREC"))->SetAsString(Campo("CODFIL"));
    qr_Ope.ParamByName(QStringLiteral("SEQREC"))->SetAsString(Campo("SEQUEN"));
    qr_Ope.Open();
}

// Here the open sale plays the part of the invoice: its key is compared with FILFAT and SEQFAT of
// the account entries, and the result is the sales those entries belong to.
void TDmConsultaNota::AbreVendasFaturadas() {
    Prepara(qrVendasFaturadas);
    qrVendasFaturadas.ParamByName(QStringLiteral("pFILFAT"))->SetAsString(Campo("CODFIL"));
    qrVendasFaturadas.ParamByName(QStringLiteral("pSEQFAT"))->SetAsString(Campo("SEQUEN"));
    qrVendasFaturadas.Open();
}

void TDmConsultaNota::AbreParceiro(const QString& Filial, const QString& Codigo) {
    Prepara(qr_Parceiro);
    qr_Parceiro.ParamByName(QStringLiteral("FILPAR"))->SetAsString(Filial);
    qr_Parceiro.ParamByName(QStringLiteral("CODPAR"))->SetAsString(Codigo);
    qr_Parceiro.Open();
}

// The query stays open after the test, so the caller can take the customer's name from qrBusca
// when the result is true.
bool TDmConsultaNota::AbreCliente(const QString& Filial, const QString& Codigo) {
    Prepara(qrBusca);
    qrBusca.ParamByName(QStringLiteral("PFILCLI"))->SetAsString(Filial);
    qrBusca.ParamByName(QStringLiteral("PCODCLI"))->SetAsString(Codigo);
    qrBusca.Open();
    return !qrBusca.IsEmpty();
}

// Meant for the three address queries, whose SQL has the FILCLI and CODCLI parameters. The
// customer is passed in, not read from the header, so that the list can follow one just chosen on
// the screen.
void TDmConsultaNota::AbreEnderecos(TQuery& q, const QString& Filial, const QString& Codigo) {
    Prepara(q);
    q.ParamByName(QStringLiteral("FILCLI"))->SetAsString(Filial);
    q.ParamByName(QStringLiteral("CODCLI"))->SetAsString(Codigo);
    q.Open();
}

void TDmConsultaNota::AbreCamposPersonalizados() {
    Prepara(qrNotaTP);
    qrNotaTP.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Campo("CODFIL"));
    qrNotaTP.ParamByName(QStringLiteral("SEQUEN"))->SetAsString(Campo("SEQUEN"));
    qrNotaTP.Open();
}

// Once the header is closed Campo returns empty strings and Alterada returns false. Edits that
// were not saved are not written here, so ask Alterada first. A query added to the module and left
// open by its method belongs in this list.
void TDmConsultaNota::FechaTudo() {
    for (TQuery* q : {&Venda, &qrDin_Itens, &qrDin_Parcelas, &qrCheques, &qrLanca, &qr_Ope,
                      &qrVendasFaturadas, &qr_Parceiro, &qrNotaTP, &qrEndEnt, &qrEndFat, &qrEndCob,
                      &qrDin_Detalhes, &qrVendedores, &qr_Log, &qr_Aut, &qrCartaConsulta, &qrBusca})
        q->Close();
}

namespace {

// Opens one of the sale's lists by its key.
void AbrePorVenda(TQuery& q, const char* Filial, const char* Sequen, const QString& CODFIL,
                  const QString& SEQUEN) {
    // The caller must have run Prepara on the query. The names are passed in because the queries
    // differ: the log uses codfil and sequen, the sellers FILVEN and SEQVEN.
    q.ParamByName(QLatin1String(Filial))->SetAsString(CODFIL);
    q.ParamByName(QLatin1String(Sequen))->SetAsString(SEQUEN);
    q.Open();
}

} // namespace

void TDmConsultaNota::AbreLog() {
    Prepara(qr_Log);
    AbrePorVenda(qr_Log, "codfil", "sequen", Campo("CODFIL"), Campo("SEQUEN"));
}

void TDmConsultaNota::AbreAutorizacoes() {
    Prepara(qr_Aut);
    AbrePorVenda(qr_Aut, "CODFIL", "SEQUEN", Campo("CODFIL"), Campo("SEQUEN"));
}

// Reopening reads the sellers from the table again, so rows added on the screen and not yet saved
// are not among them.
void TDmConsultaNota::AbreVendedores() {
    Prepara(qrVendedores);
    AbrePorVenda(qrVendedores, "FILVEN", "SEQVEN", Campo("CODFIL"), Campo("SEQUEN"));
}

void TDmConsultaNota::AbreCartas() {
    Prepara(qrCartaConsulta);
    AbrePorVenda(qrCartaConsulta, "CODFIL", "SEQUEN", Campo("CODFIL"), Campo("SEQUEN"));
}

// MAX returns one row even from an empty table, so the field can be read without an IsEmpty test;
// null then reads as not 'T'. With several rows, a single 'T' outranks 'F' and turns the option
// on.
bool TDmConsultaNota::MultiplosVendedores() {
    auto q = AbreConsulta(Conexao(), {QStringLiteral("SELECT MAX(MULT_VENDEDORES) AS MULT FROM TT_CFG")});
    return q->FieldByName(QStringLiteral("MULT"))->AsString() == QLatin1String("T");
}

// An empty result covers both an unknown branch and a branch with no series. The trim removes
// padding, so the value can be compared with the series typed or stored elsewhere.
QString TDmConsultaNota::SerieRPS(const QString& Filial) {
    auto q = AbreConsulta(Conexao(), {QStringLiteral("SELECT SERRPS FROM TD_FIL WHERE CODFIL = :FILIAL")},
                          {{QStringLiteral("FILIAL"), Filial}});
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("SERRPS"))->AsString().trimmed();
}

// Counts the sale's commissions whose FLGEST is 'P' or '2'; COUNT returns a row even when it is 0.
// Worth asking before a save with ReabreComissoes, which sets these rows to 'C' along with the
// others.
int TDmConsultaNota::ComissoesPagas() {
    auto q = AbreConsulta(
        Conexao(),
        {QStringLiteral("SELECT COUNT(*) AS COMISSOES_PAGAS FROM TT_CMS"),
         QStringLiteral(" WHERE FLGEST IN ('P', '2') AND FILREC = :FILREC AND SEQREC = :SEQREC")},
        {{QStringLiteral("FILREC"), Campo("CODFIL")}, {QStringLiteral("SEQREC"), Campo("SEQUEN")}});
    return q->FieldByName(QStringLiteral("COMISSOES_PAGAS"))->AsInteger();
}

// Looks at the four lists that GravaCorrecoes writes, and the two must be kept in step. The three
// tests cover different moments: a row being edited, changes posted but still in memory, and a new
// row just inserted with nothing typed in it yet.
bool TDmConsultaNota::Alterada() const {
    for (const TDataSet* d : {&Venda, &qrLanca, &qrDin_Itens, &qrVendedores})
        if (d->Active() && (d->Modified() || d->UpdatesPending() || d->State() == TDataSetState::dsInsert))
            return true;
    return false;
}

namespace {

// Permission numbers start at 1 and the table at 0, so 195 is read at index 194. Numero must be at
// least 1, as 0 would turn into a huge index. Without a session the answer is no.
bool TemPermissao(int Numero) {
    return Sessao && Sessao->Permissoes[size_t(Numero - 1)];
}

// Some of the fields of the current row differ from their values as read.
bool Alterados(const TDataSet& d, std::initializer_list<const char*> Campos) {
    // The comparison is by value, so a field changed from A to B and back to A counts as unchanged
    // and asks for no permission.
    for (const char* c : Campos) {
        const TField* f = d.FieldByName(QLatin1String(c));
        if (f->Value() != f->OldValue()) return true;
    }
    return false;
}

// Some row of d has one of the fields changed.
bool AlgumaLinhaAlterada(TDataSet& d, std::initializer_list<const char*> Campos) {
    // Relies on posted rows: one still being edited may not yet be among the pending updates,
    // which is why GravaCorrecoes posts before it checks.
    if (!d.Active() || !d.UpdatesPending()) return false;
    // The scan moves the cursor, so the user's place is kept here and restored at the end; the
    // controls are switched off meanwhile so the screen does not follow along.
    const TBookmark marca = d.GetBookmark();
    d.DisableControls();
    bool alterada = false;
    // Only modified rows are compared with their old values. Inserted or deleted ones do not
    // count, and the scan ends at the first row that differs.
    for (d.First(); !d.Eof() && !alterada; d.Next())
        alterada = d.UpdateStatus() == TUpdateStatus::usModified && Alterados(d, Campos);
    // The mark is tested first because the row it names may no longer be reachable.
    if (d.BookmarkValid(marca)) d.GotoBookmark(marca);
    d.EnableControls();
    return alterada;
}

} // namespace

// Throws ECorrecaoRecusada at the first right that is lacking. It runs before the transaction
// begins, so a refusal leaves the database untouched and the edits pending, ready to be corrected
// or dropped. The header must be open, as its fields are compared without a test.
void TDmConsultaNota::ConfereDireitos() {
    if (Alterados(Venda, {"FILCLI", "CODCLI"}) && !TemPermissao(195))
        throw ECorrecaoRecusada(
            QStringLiteral("Usuário sem permissão 195 - Alterar o cliente de uma venda."));
    // A seller can change in three places: the header, the item lines and the sale's list of
    // sellers. In that list a pending change of whatever kind counts, including an added or
    // removed row, while items are examined for the seller columns alone, so correcting CODENQ or
    // CODCES does not ask for permission 260.
    const bool vendedores = Alterados(Venda, {"FILVEN", "CODVEN", "FILVDP", "CODVDP"}) ||
                            AlgumaLinhaAlterada(qrDin_Itens, {"FILVDD", "CODVDD"}) ||
                            (qrVendedores.Active() && qrVendedores.UpdatesPending());
    if (vendedores && !TemPermissao(260))
        throw ECorrecaoRecusada(QStringLiteral("Usuário sem permissão 260 - Realizar troca de vendedor."));
}

// The order of the steps is the point: post the open rows, check the rights, claim the sale
// through its signature, mark the commissions, apply the updates and commit. ReabreComissoes sets
// the sale's commissions to 'C'. The method returns normally only after Commit; a refused right, a
// conflict or a database error leaves as an exception.
void TDmConsultaNota::GravaCorrecoes(bool ReabreComissoes) {
    const QString filial = Campo("CODFIL"), sequen = Campo("SEQUEN");
    // A row still in edit or insert state is not yet a pending update, so without Post its last
    // changes would escape both the rights check and the save.
    for (TDataSet* d : {&Venda, &qrLanca, &qrVendedores, &qrDin_Itens})
        if (d->Active() && (d->State() == TDataSetState::dsEdit || d->State() == TDataSetState::dsInsert))
            d->Post();
    ConfereDireitos();
    // The text says the invoice was opened again, but this method does not reopen it: that falls
    // to whoever catches ENotaAlterada.
    const QString alterada =
        QStringLiteral("Esta nota foi alterada em outra estação depois de aberta nesta e não foi gravada.\r\n"
                       "Ela foi aberta novamente com as alterações da outra estação: refaça as suas.");
    TCustomConnection* c = Conexao();
    // The signature, the commissions and the four lists succeed or fail together. Each throw below
    // leaves the scope without reaching Commit.
    TTransactionGuard guarda(c);
    // the sale as this workstation read it, locked; its signature moves on with these corrections
    const TField* assinatura = Venda.FieldByName(QStringLiteral("SIGNAT"));
    // OldValue gives the signature as it was read from the table. A null becomes 0 to agree with
    // the COALESCE in the WHERE clause; a plain comparison with null would match no row.
    const int lida = assinatura->OldValue().isNull() ? 0 : assinatura->OldValue().toInt();
    // Test and claim are one statement, which leaves no gap for another workstation between them.
    // If this one read 7 and another has since saved, the stored value is no longer 7, the UPDATE
    // touches 0 rows and the save stops. When it touches the row, the database keeps it locked
    // until the transaction ends, so a rival save waits and then finds a different signature.
    if (c->ExecSQL(
            QStringLiteral("UPDATE TT_VEN SET SIGNAT = PROXIMA_ASSINATURA(SIGNAT)"
                           " WHERE CODFIL = :CODFIL AND SEQUEN = :SEQUEN AND COALESCE(SIGNAT, 0) = :LIDA"),
            {{QStringLiteral("CODFIL"), filial},
             {QStringLiteral("SEQUEN"), sequen},
             {QStringLiteral("LIDA"), lida}}) != 1)
        throw ENotaAlterada(alterada);
    // the commissions are computed again from the corrected sellers and indicator
    if (ReabreComissoes)
        ExecutaSQL(c,
                   {QStringLiteral("UPDATE TT_CMS SET FLGEST = 'C'"),
                    QStringLiteral(" WHERE FILREC = :FILREC AND SEQREC = :SEQREC AND FLGEST <> 'C'")},
                   {{QStringLiteral("FILREC"), filial}, {QStringLiteral("SEQREC"), sequen}});
    // A conflict in one of the lists is reported with the same exception as a changed signature,
    // so the caller handles a single case. Other errors pass through unchanged.
    try {
        // The header's UPDATE searches by key and not by signature, so the new SIGNAT written
        // above does not make it miss its row. Lists that are closed or have nothing pending are
        // skipped.
        for (TDataSet* d : {&Venda, &qrLanca, &qrVendedores, &qrDin_Itens})
            if (d->Active() && d->UpdatesPending()) d->ApplyUpdates();
    } catch (const EConflitoEscrita&) {
        // a row of the invoice (an entry, a seller) another workstation changed or removed
        throw ENotaAlterada(alterada);
    }
    // Must stay last: work placed after it would fall outside the transaction that the signature
    // protects.
    guarda.Commit();
}

// Uses a query of its own, so a list on the screen is not disturbed. The codes are trimmed, in the
// form that AbreVenda compares.
QStringList TDmConsultaNota::Series() {
    TQuery q;
    q.SetConnection(Conexao());
    q.SQL.Assign(QStringList{QStringLiteral("SELECT CODSER FROM TD_SER ORDER BY CODSER")});
    q.Open();
    QStringList l;
    for (q.First(); !q.Eof(); q.Next())
        l << q.FieldByName(QStringLiteral("CODSER"))->AsString().trimmed();
    return l;
}

// Each entry is a label, a tab and the bare code, so the caller can show the first part and store
// the second: code 'A' described as 'Aberto' gives 'A - Aberto', a tab and 'A'. A domain with no
// rows gives an empty list. Inside this method Campo is the parameter, which hides the method of
// the same name.
QStringList TDmConsultaNota::ValoresDominio(const QString& Arquivo, const QString& Campo, bool CodigoTexto) {
    // A column name cannot be a bound parameter, so it is inserted into the SQL text; it is one of
    // these two literals, while the caller's values go in as parameters.
    const QString codigo = CodigoTexto ? QStringLiteral("CODSTR") : QStringLiteral("CODCHR");
    TQuery q;
    q.SetConnection(Conexao());
    q.SQL.Assign(QStringList{QStringLiteral("SELECT %1 AS CODIGO, DESDOM FROM TT_DOM").arg(codigo),
                             QStringLiteral(" WHERE CODARQ = :CODARQ AND NOMCPO = :NOMCPO"),
                             QStringLiteral(" ORDER BY %1").arg(codigo)});
    q.ParamByName(QStringLiteral("CODARQ"))->SetAsString(Arquivo);
    q.ParamByName(QStringLiteral("NOMCPO"))->SetAsString(Campo);
    q.Open();
    QStringList l;
    for (q.First(); !q.Eof(); q.Next()) {
        // Trimmed once and used on both sides of the tab, so the code shown and the code stored
        // agree.
        const QString c = q.FieldByName(QStringLiteral("CODIGO"))->AsString().trimmed();
        l << c + QStringLiteral(" - ") + q.FieldByName(QStringLiteral("DESDOM"))->AsString() +
                 QLatin1Char('\t') + c;
    }
    return l;
}

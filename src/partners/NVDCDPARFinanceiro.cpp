// Finance of the partner: current-account limits and their carriers per branch, the accounts,
// the last invoices and due-date rules, bonus rules, commercial agreements, credit references,
// the credit score's statements and the queued deletes of limits and carriers.
#include "partners/NVDCDPAR.h"
#include "partners/NVDCDPARSql.h"

using namespace ParceiroSql;

// Gives each finance query its name and, for most of them, its statement; nothing is opened here.
// The sets the user edits also get cached updates and an update object, so their changes wait
// until they are applied, and Define tells that object the table, the columns to write and the
// key. Columns that come from joins are for display and stay out of those lists. Most selects are
// bound to one partner by FILCLI and CODCLI, while the last statements are run on their own to
// read the score, update the partner or delete limits and carriers.
void TdmParceiro::MontaFinanceiro() {
    qrlim.Name = QStringLiteral("qrlim");
    // The inner joins drop a limit whose billing type, address, account type or payment plan has
    // no match; only the address description is optional. An address with a negative SIGNAT still
    // appears, with the suffix added to its description. EDITAR starts as 'N' on each row and
    // belongs to no table.
    qrlim.SQL.SetText(
        QStringLiteral("SELECT LIM.*, COB.DESCOB, DCCC.DESCCC, PLA.APEPGT,\n"
                       "       CASE WHEN EN.SIGNAT < 0 THEN DEND.DESEND || ' --> Desativado'\n"
                       "            ELSE DEND.DESEND END AS DESEND,\n"
                       "       EN.TIPEND, 'N' AS EDITAR\n"
                       "  FROM TT_LIM LIM\n"
                       " INNER JOIN TD_COB COB ON COB.CODTAB = LIM.CODCOB AND COB.TIPCOB = LIM.TIPCOB\n"
                       " INNER JOIN TT_END EN ON EN.FILCLI = LIM.FILCLI AND EN.CODCLI = LIM.CODCLI\n"
                       "                     AND EN.CODFIL = LIM.FILCOB AND EN.NUMEND = LIM.ENDCOB\n"
                       " INNER JOIN TD_CCC DCCC ON DCCC.CODTAB = LIM.TIPCCC\n"
                       " INNER JOIN TT_PLA PLA ON PLA.FILPGT = LIM.FILPGT AND PLA.CODPGT = LIM.CODPGT\n"
                       "  LEFT JOIN TD_END DEND ON DEND.CODTAB = EN.TIPEND\n"
                       " WHERE LIM.FILCLI = :FILCLI\n"
                       "   AND LIM.CODCLI = :CODCLI\n"
                       " ORDER BY LIM.TIPCCC"));
    qrlim.CachedUpdates = true;
    qrlim.SetUpdateObject(&uplim);
    // Only columns of TT_LIM itself may stand here: DESCOB, DESCCC, APEPGT, DESEND, TIPEND and
    // EDITAR come from the select and would break a write to the table.
    const QStringList lim =
        Lista({"FILCLI", "CODCLI", "TIPCCC", "LIMCCC", "VSALDO", "FILPGT", "CODPGT", "FILCOB", "ENDCOB",
               "TIPCOB", "CODCOB", "CARENC", "DIAFIX", "DESCON", "OBSERV", "FATEND"});
    // limits are deleted by the save's own statements
    Define(uplim, QStringLiteral("TT_LIM"), lim, lim, Lista({"FILCLI", "CODCLI", "TIPCCC"}), false);

    // the carriers are read for the partner's limits
    qr_limxfil.Name = QStringLiteral("qr_limxfil");
    // The join to TT_LIM brings only carriers whose account type still has a limit, and reads
    // those of all the partner's limits at once, not just the current one's. CODFIL comes twice,
    // the second time as FILIALCONSULTA, which is not written back.
    qr_limxfil.SQL.SetText(
        QStringLiteral(" SELECT LIMX.CODFIL, LIMX.SEQUEN,LIMX.CODFIL AS FILIALCONSULTA,  \n"
                       " LIMX.FILCLI, LIMX.CODCLI, LIMX.TIPCCC, LIMX.CODCOB       \n"
                       "   FROM TT_LIM LIM INNER JOIN TT_LIMXFIL LIMX ON LIMX.FILCLI = LIM.FILCLI \n"
                       "    AND LIMX.CODCLI = LIM.CODCLI  AND  LIMX.TIPCCC = LIM.TIPCCC \n"
                       "  WHERE LIM.FILCLI = :FILCLI AND LIM.CODCLI = :CODCLI"));
    qr_limxfil.CachedUpdates = true;
    qr_limxfil.SetUpdateObject(&upLimXFil);
    // SEQUEN identifies the row together with CODFIL but is missing from the written columns, so
    // this list does not supply it for a new carrier. The due-date, bonus and agreement lists
    // below leave it out in the same way.
    const QStringList limxfil = Lista({"CODFIL", "FILCLI", "CODCLI", "TIPCCC", "CODCOB"});
    Define(upLimXFil, QStringLiteral("TT_LIMXFIL"), limxfil, limxfil, Lista({"CODFIL", "SEQUEN"}));

    qrccc.Name = QStringLiteral("qrccc");
    qrccc.SQL.SetText(QStringLiteral("SELECT * FROM TT_CCC\n"
                                     " WHERE FILCLI = :FILCLI\n"
                                     "   AND CODCLI = :CODCLI\n"
                                     "   AND TIPCCC = :TIPCCC"));
    // With a master source, parameters named after master fields take the values of the current
    // master row, so TIPCCC follows the limit selected and this query shows the account of that
    // one type.
    qrccc.SetMasterSource(&dslim);

    qrfxc.Name = QStringLiteral("qrfxc");
    // The inner join hides rows whose account type is not in TD_CCC. The due-date rules below use
    // a left join instead, so a rule with no account type is still listed, with an empty
    // description.
    qrfxc.SQL.SetText(QStringLiteral("SELECT FXC.*, DCCC.DESCCC\n"
                                     "  FROM TT_FXC FXC\n"
                                     " INNER JOIN TD_CCC DCCC ON DCCC.CODTAB = FXC.TIPCCC\n"
                                     " WHERE FXC.FILCLI = :FILCLI\n"
                                     "   AND FXC.CODCLI = :CODCLI\n"
                                     " ORDER BY DCCC.DESCCC"));

    qrdxc.Name = QStringLiteral("qrdxc");
    qrdxc.SQL.SetText(QStringLiteral("SELECT DXC.*, DCCC.DESCCC\n"
                                     "  FROM TT_DXC DXC\n"
                                     "  LEFT JOIN TD_CCC DCCC ON DCCC.CODTAB = DXC.CODCCC\n"
                                     " WHERE DXC.FILCLI = :FILCLI\n"
                                     "   AND DXC.CODCLI = :CODCLI\n"
                                     " ORDER BY DXC.CODFIL, DXC.SEQUEN"));
    qrdxc.CachedUpdates = true;
    qrdxc.SetUpdateObject(&updxc);
    const QStringList dxc =
        Lista({"CODFIL", "FILCLI", "CODCLI", "CODCCC", "DIAMES", "DIASEM", "DIAVEN", "DIAFIX"});
    Define(updxc, QStringLiteral("TT_DXC"), dxc, dxc, Lista({"CODFIL", "SEQUEN"}));

    qrBonus.Name = QStringLiteral("qrBonus");
    // Sorting by SEQUEN, the last part of the key, keeps the rules in a fixed order each time they
    // are read.
    qrBonus.SQL.SetText(QStringLiteral("SELECT * FROM TT_BONXCLI\n"
                                       " WHERE FILCLI = :FILCLI\n"
                                       "   AND CODCLI = :CODCLI\n"
                                       " ORDER BY SEQUEN"));
    qrBonus.CachedUpdates = true;
    qrBonus.SetUpdateObject(&updBonus);
    const QStringList bon = Lista(
        {"FILCLI", "CODCLI", "FILVEN", "CLASS1", "CLASS2", "CLASS3", "CLASS4", "QTDVEN", "QTDBON", "TIPPAR"});
    Define(updBonus, QStringLiteral("TT_BONXCLI"), bon, bon, Lista({"FILCLI", "CODCLI", "SEQUEN"}));

    qrDesCon.Name = QStringLiteral("qrDesCon");
    // The left joins keep an agreement that names no product or no payment plan, leaving the
    // joined columns null. FILPGT, CODPGT and APEPGT are selected a second time under OLD_ names,
    // so the plan as loaded stays readable after the live columns are edited. For example,
    // changing CODPGT from 5 to 7 leaves OLD_CODPGT at 5.
    qrDesCon.SQL.SetText(
        QStringLiteral("SELECT DES.*, GRA.REFPRO, PRO.DESMAT, PLA.APEPGT,\n"
                       "       DES.FILPGT AS OLD_FILPGT, DES.CODPGT AS OLD_CODPGT,\n"
                       "       PLA.APEPGT AS OLD_APEPGT\n"
                       "  FROM TT_DESXCLI DES\n"
                       "  LEFT JOIN TT_GRA GRA ON GRA.FILMAT = DES.FILMAT AND GRA.CODMAT = DES.CODMAT\n"
                       "                      AND GRA.CODCOR = DES.CODCOR AND GRA.CODTAM = DES.CODTAM\n"
                       "  LEFT JOIN TT_PRO PRO ON PRO.FILMAT = DES.FILMAT AND PRO.CODMAT = DES.CODMAT\n"
                       "  LEFT JOIN TT_PLA PLA ON PLA.FILPGT = DES.FILPGT AND PLA.CODPGT = DES.CODPGT\n"
                       " WHERE DES.FILCLI = :FILCLI\n"
                       "   AND DES.CODCLI = :CODCLI\n"
                       " ORDER BY DES.SEQUEN"));
    qrDesCon.CachedUpdates = true;
    qrDesCon.SetUpdateObject(&upDesCon);
    // The OLD_ copies and the product and plan descriptions are left out on purpose: none of them
    // is a column of TT_DESXCLI.
    const QStringList des =
        Lista({"FILCLI", "CODCLI", "FILVEN", "FILMAT", "CODMAT", "CODCOR", "CODTAM", "CLASS1", "CLASS2",
               "CLASS3", "CLASS4", "TIPACO", "ACORDO", "DATVAL", "FILPGT", "CODPGT", "VLRVEN"});
    Define(upDesCon, QStringLiteral("TT_DESXCLI"), des, des, Lista({"FILCLI", "CODCLI", "SEQUEN"}));

    qr_RFC.Name = QStringLiteral("qr_RFC");
    qr_RFC.SQL.SetText(QStringLiteral("SELECT * FROM TT_RFC\n"
                                      " WHERE FILCLI = :FILCLI\n"
                                      "   AND CODCLI = :CODCLI\n"
                                      " ORDER BY NUMRFC"));
    qr_RFC.CachedUpdates = true;
    qr_RFC.SetUpdateObject(&up_RFC);
    // Unlike the other sets, the two lists differ here: FILCLI, CODCLI and NUMRFC are in the first
    // but not the second, so the key is written with a new reference and left alone when one is
    // changed. NUMRFC must therefore be filled in the row before it is applied.
    Define(up_RFC, QStringLiteral("TT_RFC"),
           Lista({"FILCLI", "CODCLI", "NUMRFC", "NOMRFC", "ENDERE", "DDDFON", "NUMFON", "E_MAIL", "OBSERV"}),
           Lista({"NOMRFC", "ENDERE", "DDDFON", "NUMFON", "E_MAIL", "OBSERV"}),
           Lista({"FILCLI", "CODCLI", "NUMRFC"}));

    qrdccc.Name = QStringLiteral("qrdccc");
    qrdccc.SQL.SetText(QStringLiteral("SELECT * FROM TD_CCC ORDER BY DESCCC"));
    // This query and the next receive only a name here; their SQL has to be set before they are
    // opened.
    qrDin_Pontos.Name = QStringLiteral("qrDin_Pontos");
    qrDin_Funcoes.Name = QStringLiteral("qrDin_Funcoes");
    qrSugestoes.Name = QStringLiteral("qrSugestoes");
    // Selecting from DUAL calls the function once and returns a single row, whose one column,
    // VALORES, holds the whole result.
    qrSugestoes.SQL.SetText(
        QStringLiteral("SELECT CreditScoreCadastro(:FILCLI, :CODCLI) AS VALORES FROM DUAL"));
    qrAtuValor1.Name = QStringLiteral("qrAtuValor1");
    // The parameter names do not follow the columns: VALOR1 goes to VALOR1, but VALOR2 goes to
    // LIMPAR.
    qrAtuValor1.SQL.SetText(QStringLiteral("UPDATE TT_CLI SET VALOR1 = :VALOR1, LIMPAR = :VALOR2\n"
                                           " WHERE FILCLI = :FILCLI\n"
                                           "   AND CODCLI = :CODCLI"));
    QryApagaLimite.Name = QStringLiteral("QryApagaLimite");
    QryApagaLimite.SQL.SetText(Exclusao(QStringLiteral("TT_LIM"), Lista({"FILCLI", "CODCLI", "TIPCCC"})));
    // Keyed by the limit, not by the carrier, so one run removes all carriers of that account
    // type. A limit with three carriers loses the three at once, whereas QrApagaItemChv below,
    // keyed by CODFIL and SEQUEN, would need three runs.
    QrApagaItem.Name = QStringLiteral("QrApagaItem");
    QrApagaItem.SQL.SetText(Exclusao(QStringLiteral("TT_LIMXFIL"), Lista({"FILCLI", "CODCLI", "TIPCCC"})));
    QrApagaItemChv.Name = QStringLiteral("QrApagaItemChv");
    QrApagaItemChv.SQL.SetText(
        QStringLiteral("DELETE FROM TT_LIMXFIL WHERE CODFIL = :CODFIL AND SEQUEN = :SEQUEN"));
}

/*
 * Produces stock balances for grade items: per warehouse as SQL text, per lot, and for one item as
 * a single available quantity. The warehouse statements number their columns by position in the
 * warehouse list, so QTD1, RES1 and SLD1 belong to the first warehouse whatever its code. One
 * builder picks between current stock rows and movement history by a cutoff date, and another
 * fills a caller's query and returns the matching grid columns. The single-item balance runs its
 * reads in sequence, as the kit test decides which balance is read, and the same reads can be
 * handed out unopened.
 */
#include "foundation/NVUFNGEREstoque.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "foundation/NVUProximoCodigo.h"
#include "foundation/NVUSQLAD.h"
#include "platform/Query.h"
#include "platform/SysUtils.h"

#include <map>
#include <memory>
#include <vector>

namespace {
// The balance after a movement row.
const QString kSaldoMov = QStringLiteral("COALESCE(MOV.SALANT,0)-COALESCE(MOV.QTDVEN,0)+COALESCE(MOV.QTDCOM,"
                                         "0)+COALESCE(MOV.QTDOUT,0)-COALESCE(MOV.VENFIS,0)");

// Writes the statement over the current stock rows (TT_SAL), with one group per branch and grade
// item. Each warehouse adds three sums, picked out by a CASE on its code. The kit flag switches
// between alternative lines of the same expression, so for either value the lines kept must still
// form one complete CASE.
void SaldoAtual(TSqlAdd& s, const QString& ref, const QList<int>& depositos, bool kit, const QString& D,
                const QString& T, const QString& parametro) {
    s.Add(QStringLiteral(" SELECT GRA.REFPRO, SAL.CODFIL,"));
    s.Add(QStringLiteral(
        "        MAX(SAL.PRECMP) AS VLRUNI, MAX(SAL.REPCMP) AS VLRREP, MAX(SAL.FRECMP) AS VLRFRE,"));
    for (int i = 0; i < depositos.size(); ++i) {
        const QVariant cod = depositos[i];
        // The suffix is the position, not the warehouse code: with warehouses 0 and 7, QTD1
        // belongs to 0 and QTD2 to 7.
        const QVariant n = i + 1;
        s.AddFmt(QStringLiteral("       SUM(CASE MUL.CODTAB WHEN %s THEN"), true, {cod});
        s.AddIf(QStringLiteral("           SAL.QTDEST"), !kit);
        // A kit's quantity is computed by the database function for the requested date instead of
        // being read from the stock row.
        s.AddFmt(
            QStringLiteral(
                "           SALDOKIT(To_date('%s','DD/MM/YYYY'),SAL.FILMAT,SAL.CODMAT,SAL.CODCOR,SAL.CODTAM,"
                "GRA.CODFIL,MUL.CODTAB)"),
            kit, {D});
        s.Add(QStringLiteral("                                  ELSE 0"));
        s.AddFmt(QStringLiteral("           END) AS QTD%s,"), true, {n});
        s.AddFmt(QStringLiteral("       SUM(CASE MUL.CODTAB WHEN %s THEN SAL.RESERV"), true, {cod});
        s.Add(QStringLiteral("                                  ELSE 0"));
        s.AddFmt(QStringLiteral("           END) AS RES%s,"), true, {n});
        s.AddFmt(QStringLiteral("       SUM(CASE MUL.CODTAB WHEN %s THEN"), true, {cod});
        // For a kit the real balance is the computed quantity less the reservations. This branch
        // has no ELSE, so rows of other warehouses give null, which SUM ignores.
        s.AddFmt(
            QStringLiteral(
                "           COALESCE(SALDOKIT(To_date('%s','DD/MM/YYYY'),SAL.FILMAT,SAL.CODMAT,SAL.CODCOR,"
                "SAL.CODTAM,GRA.CODFIL,MUL.CODTAB),0) - COALESCE(SAL.RESERV,0)"),
            kit, {D});
        // For other items the next lines build one expression: stock less reservations, plus
        // pending entries, less pending exits, divided by the conversion factor. With stock 100,
        // reserved 10, entries 20, exits 5 and factor 5, the result is 105 / 5 = 21. Stock of zero
        // or less gives 0 whatever is pending.
        s.AddIf(QStringLiteral("          CASE WHEN SAL.QTDEST  > 0 THEN (COALESCE(SAL.QTDEST,0) - "
                               "COALESCE(SAL.RESERV,0) +"),
                !kit);
        // Pending entries count only when this database parameter is 'T'; pending exits have a
        // separate parameter below, so either can be on without the other.
        s.AddIf(QStringLiteral(
                    "           case when LeParametroBoo('CONSID_ENTPEN_SALREA','', '', '', '') = 'T' then"),
                !kit);
        // When the size has a substitute in TD_SUB, the pending quantity is looked up under that
        // size instead of the row's own.
        s.AddIf(
            QStringLiteral("            COALESCE(PedidoPendente(SAL.CODFIL,SAL.FILMAT,SAL.CODMAT, SAL.CODCOR,"
                           "COALESCE(DSUB.CODSAL, SAL.CODTAM),'R','F','E', MUL.CODTAB,'F') ,0) else 0 end -"),
            !kit);
        s.AddIf(QStringLiteral(
                    "           case when LeParametroBoo('CONSID_SAIPEN_SALREA','', '', '', '') = 'T' then"),
                !kit);
        s.AddIf(QStringLiteral(
                    "            COALESCE(PedidoPendente(SAL.CODFIL,SAL.FILMAT,SAL.CODMAT, SAL.CODCOR,"
                    "COALESCE(DSUB.CODSAL, SAL.CODTAM),'R','F','S', MUL.CODTAB,'F') ,0) else 0 end) /"),
                !kit);
        // The factor applies only where a substitute size exists, and a null factor counts as 1.
        // The two ELSE 0 that follow close the stock test and the warehouse CASE, in that order.
        s.AddIf(QStringLiteral("           CASE WHEN DSUB.CODSAL IS NULL THEN 1 ELSE COALESCE(SUB.FATCON,1) "
                               "END ELSE 0 END ELSE 0"),
                !kit);
        s.AddFmt(QStringLiteral("               END) AS SLD%s,"), true, {n});
    }
    // The totals have no warehouse test, so they cover the item's stock in every warehouse of the
    // branch, including those without columns here.
    s.Add(QStringLiteral("       SUM(SAL.QTDEST * COALESCE(SAL.PRECMP,0)) AS TOTCOM,"));
    s.Add(QStringLiteral("       SUM(SAL.QTDEST * COALESCE(SAL.REPCMP,0)) AS TOTREP,"));
    s.Add(QStringLiteral("       SUM(SAL.QTDEST * COALESCE(SAL.FRECMP,0)) AS TOTFRE,"));
    s.Add(QStringLiteral("       MAX(SAL.FILMAT) AS FILMAT,"));
    s.Add(QStringLiteral("       MAX(SAL.CODMAT) AS CODMAT,"));
    s.Add(QStringLiteral("       MAX(SAL.CODCOR) AS CODCOR,"));
    s.Add(QStringLiteral("       MAX(SAL.CODTAM) AS CODTAM,"));
    // The warehouse is an argument but not a grouping column, so the call has to sit inside an
    // aggregate. MAX gives the largest warehouse value, not their sum.
    s.Add(QStringLiteral(
        "       MAX(SaldoEmTransito(SAL.FILMAT,SAL.CODMAT,SAL.CODCOR,SAL.CODTAM,SAL.CODMUL,SAL.CODFIL)) AS "
        "EM_TRANSITO,"));
    s.Add(QStringLiteral("       "
                         "MAX(SaldoVinculoFuturo(SAL.CODFIL,NULL,SAL.FILMAT,SAL.CODMAT,SAL.CODCOR,SAL.CODTAM,"
                         "SAL.CODMUL)) AS NF_PENDENTE,"));
    // Gives CUSTOMEDIO1 to CUSTOMEDIO5; the same number selects the cost and names the column. No
    // aggregate is needed because the item and branch arguments are all in the GROUP BY.
    for (int k = 1; k <= 5; ++k)
        s.AddFmt(
            QStringLiteral(
                "       COALESCE(CustoMedio(SAL.CODFIL,SAL.FILMAT,SAL.CODMAT,SAL.CODCOR,SAL.CODTAM,%s,%s),0) "
                "AS CUSTOMEDIO%s,"),
            true, {k, T, k});
    s.AddFmt(
        QStringLiteral(
            "       COALESCE(PedidoPendente(SAL.CODFIL,SAL.FILMAT,SAL.CODMAT,SAL.CODCOR,SAL.CODTAM,%s),0) AS "
            "QTDPED"),
        true, {QuotedStr(parametro)});
    // Pairs each grade item of the reference with each active branch, so the stock join below can
    // be made per branch.
    s.Add(QStringLiteral(
        "  FROM (SELECT GRA.REFPRO, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, FIL.CODFIL"));
    s.Add(QStringLiteral("       FROM TT_GRA GRA, TD_FIL FIL"));
    s.AddFmt(QStringLiteral("       WHERE GRA.REFPRO = %s AND FIL.FILATI = 'T') GRA"), true,
             {QuotedStr(ref)});
    // Outer joins from here on, so a missing stock, warehouse or substitute row does not remove
    // the item.
    s.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_SAL SAL ON GRA.CODFIL = SAL.CODFIL  AND GRA.FILMAT = SAL.FILMAT"));
    s.Add(QStringLiteral(
        "                                 AND GRA.CODMAT = SAL.CODMAT AND GRA.CODCOR = SAL.CODCOR"));
    s.Add(QStringLiteral("                                 AND GRA.CODTAM = SAL.CODTAM"));
    s.Add(QStringLiteral("       LEFT OUTER JOIN TD_MUL MUL ON SAL.CODMUL = MUL.CODTAB"));
    s.Add(QStringLiteral(
        "       LEFT OUTER JOIN TV_VAR VAR ON VAR.FILMAT = GRA.FILMAT AND VAR.CODMAT = GRA.CODMAT"));
    s.Add(QStringLiteral(
        "                                 AND VAR.CODCOR = GRA.CODCOR AND VAR.CODTAM = GRA.CODTAM"));
    s.Add(QStringLiteral("       LEFT OUTER JOIN TT_SUB SUB ON SUB.CODITE = GRA.CODTAM"));
    s.Add(QStringLiteral("       LEFT OUTER JOIN TD_SUB DSUB ON DSUB.CODTAB = SUB.CODSUB"));
    // The warehouse is left out of the grouping on purpose: its rows must fall into one group for
    // the sums above to spread them over columns.
    s.Add(QStringLiteral(" group by SAL.CODFIL, SAL.FILMAT, SAL.CODMAT, SAL.CODCOR, SAL.CODTAM, GRA.REFPRO"));
    s.Add(QStringLiteral(" order by sal.codfil asc"));
}

// Finds the balance on a past date in two steps: the inner query takes the moment of the last
// movement up to that date for each item, branch and warehouse, and the outer one joins that
// movement back and computes the balance after it. The warehouse and total columns keep the names
// SaldoAtual uses, so a reader can take either result.
void SaldoMovimento(TSqlAdd& s, const QString& ref, const QList<int>& depositos, const QString& D,
                    const QString& T) {
    s.Add(QStringLiteral("select DAT.REFPRO as REFPRO,"));
    s.Add(QStringLiteral("       DAT.CODFIL,"));
    for (int i = 0; i < depositos.size(); ++i) {
        const QVariant cod = depositos[i];
        const QVariant n = i + 1;
        // With SALANT 50, QTDVEN 8, QTDCOM 20, QTDOUT -2 and VENFIS 0 the balance after the
        // movement is 60. Each part is guarded against null, since one null would blank the whole
        // sum.
        s.AddFmt(QStringLiteral("     SUM(CASE MUL.CODTAB WHEN %s THEN ") + kSaldoMov, true, {cod});
        s.Add(QStringLiteral("                                 ELSE 0"));
        s.AddFmt(QStringLiteral("         END) AS QTD%s,"), true, {n});
        // Reservations are a fixed zero here, which is why SLD repeats the same expression as QTD.
        s.AddFmt(QStringLiteral("     0.00 as RES%s,"), true, {n});
        s.AddFmt(QStringLiteral("     SUM(CASE MUL.CODTAB WHEN %s THEN ") + kSaldoMov, true, {cod});
        s.Add(QStringLiteral("                                ELSE 0"));
        s.AddFmt(QStringLiteral("         END) AS SLD%s,"), true, {n});
    }
    s.Add(QStringLiteral("     MAX(ICO.CUSREP) AS VLRREP,"));
    // Unit cost is the movement's value over its quantity. A zero quantity is replaced by 1 to
    // avoid a division by zero, so the value itself becomes the unit cost.
    s.Add(QStringLiteral(
        "     MAX(ICO.VLRMOV / CASE WHEN ICO.QTDMOV=0 THEN 1 ELSE ICO.QTDMOV END) AS VLRUNI,"));
    s.Add(QStringLiteral("     MAX(FRE.CUSFRE) AS VLRFRE,"));
    // Each total is the balance over all warehouses times the highest cost found among them, not a
    // sum of balance times cost per warehouse.
    s.Add(QStringLiteral("     SUM(") + kSaldoMov + QLatin1Char(')'));
    s.Add(QStringLiteral("         *MAX(ICO.CUSREP) AS TOTREP,"));
    s.Add(QStringLiteral("     SUM(") + kSaldoMov + QLatin1Char(')'));
    s.Add(QStringLiteral(
        "         *MAX(ICO.VLRMOV / CASE WHEN ICO.QTDMOV=0 THEN 1 ELSE ICO.QTDMOV END) AS TOTCOM,"));
    s.Add(QStringLiteral("     SUM(") + kSaldoMov + QLatin1Char(')'));
    s.Add(QStringLiteral("         *MAX(FRE.CUSFRE) AS TOTFRE,"));
    // Asked for warehouse 0 only and taken with MAX: the quantity does not depend on the
    // warehouse, so summing it over the warehouse rows would count it several times.
    s.Add(QStringLiteral("      MAX(CASE MUL.CODTAB WHEN 0 THEN "
                         "PedidoPendente(DAT.CODFIL,DAT.FILMAT,DAT.CODMAT,DAT.CODCOR,DAT.CODTAM)"));
    s.Add(QStringLiteral("                             ELSE 0"));
    s.Add(QStringLiteral("      END) AS QTDPED,"));
    s.Add(QStringLiteral(
        "      MAX(SaldoEmTransito(DAT.FILMAT,DAT.CODMAT,DAT.CODCOR,DAT.CODTAM,DAT.CODMUL,DAT.CODFIL)) AS "
        "EM_TRANSITO,"));
    s.Add(QStringLiteral("      "
                         "MAX(SaldoVinculoFuturo(DAT.CODFIL,NULL,DAT.FILMAT,DAT.CODMAT,DAT.CODCOR,DAT.CODTAM,"
                         "DAT.CODMUL)) AS NF_PENDENTE,"));
    for (int k = 1; k <= 5; ++k)
        s.AddFmt(
            QStringLiteral("      CustoMedio(DAT.CODFIL,DAT.FILMAT,DAT.CODMAT,DAT.CODCOR,DAT.CODTAM,%s,%s) "
                           "AS CUSTOMEDIO%s,"),
            true, {k, T, k});
    s.Add(QStringLiteral("      DAT.FILMAT,DAT.CODMAT,DAT.CODCOR,DAT.CODTAM"));
    s.Add(QStringLiteral(
        "  from (select PRO.REFPRO, PRO.FILMAT, PRO.CODMAT, PRO.CODCOR, PRO.CODTAM, PRO.CODFIL,"));
    // An item with no movement up to the date has a null warehouse. Turning it into 0 gives it a
    // code that the inner join with TD_MUL can match, so it can appear with zero balances.
    s.Add(QStringLiteral("               max(MOV.DATMOV) as DATMOV, COALESCE(MOV.CODMUL,0) AS CODMUL"));
    s.Add(QStringLiteral(
        "          from (SELECT GRA.REFPRO, GRA.FILMAT,GRA.CODMAT,GRA.CODCOR,GRA.CODTAM, FIL.CODFIL"));
    s.Add(QStringLiteral("                  FROM TT_GRA GRA, TD_FIL FIL"));
    s.AddFmt(QStringLiteral("                  WHERE GRA.REFPRO = %s AND FIL.FILATI = 'T') PRO"), true,
             {QuotedStr(ref)});
    s.Add(QStringLiteral(
        "                LEFT JOIN TR_MOV MOV ON MOV.FILMAT = PRO.FILMAT AND MOV.CODMAT = PRO.CODMAT"));
    s.Add(QStringLiteral(
        "                                    AND MOV.CODCOR = PRO.CODCOR AND MOV.CODTAM = PRO.CODTAM"));
    // The time 23:59:59 brings in movements made during the day itself. The limit belongs in the
    // join condition: in a WHERE it would drop the branches without movements.
    s.AddFmt(
        QStringLiteral("                                    AND MOV.CODFIL = PRO.CODFIL AND MOV.DATMOV <= "
                       "TO_DATE( '%s 23:59:59', 'DD/MM/YYYY HH24:MI:SS')"),
        true, {D});
    s.Add(QStringLiteral("         group by MOV.CODFIL, MOV.CODMUL, PRO.REFPRO, PRO.FILMAT, PRO.CODMAT, "
                         "PRO.CODCOR, PRO.CODTAM, PRO.CODFIL"));
    s.Add(QStringLiteral("        ) DAT INNER JOIN TD_MUL MUL ON MUL.CODTAB = DAT.CODMUL"));
    // Joins back on the exact moment found by the inner query, so only the last movement of each
    // warehouse contributes a balance.
    s.Add(QStringLiteral(
        "                    LEFT JOIN TR_MOV MOV ON DAT.CODFIL = MOV.CODFIL AND DAT.FILMAT = MOV.FILMAT"));
    s.Add(QStringLiteral(
        "                                        AND DAT.CODMAT = MOV.CODMAT AND DAT.CODCOR = MOV.CODCOR"));
    s.Add(QStringLiteral(
        "                                        AND DAT.CODTAM = MOV.CODTAM AND DAT.DATMOV = MOV.DATMOV"));
    s.Add(QStringLiteral("                                        AND DAT.CODMUL = MOV.CODMUL"));
    // The purchase item linked to that movement supplies the replacement and unit costs. TT_ICO is
    // joined again as FRE through a separate key for CUSFRE.
    s.Add(QStringLiteral("                    LEFT JOIN TT_ICO ICO ON MOV.FILICO = ICO.CODFIL"));
    s.Add(QStringLiteral("                                        AND MOV.SEQICO = ICO.SEQUEN"));
    s.Add(QStringLiteral("                                        AND MOV.NUMICO = ICO.NUMITE"));
    s.Add(QStringLiteral("                    LEFT JOIN TT_ICO FRE ON MOV.FILFRE = FRE.CODFIL"));
    s.Add(QStringLiteral("                                        AND MOV.SEQFRE = FRE.SEQUEN"));
    s.Add(QStringLiteral("                                        AND MOV.NUMFRE = FRE.NUMITE"));
    s.Add(QStringLiteral("              LEFT OUTER JOIN TT_SAL SAL ON SAL.CODFIL = DAT.CODFIL"));
    s.Add(QStringLiteral("                                        AND SAL.FILMAT = DAT.FILMAT"));
    s.Add(QStringLiteral("                                        AND SAL.CODMAT = DAT.CODMAT"));
    s.Add(QStringLiteral("                                        AND SAL.CODCOR = DAT.CODCOR"));
    s.Add(QStringLiteral("                                        AND SAL.CODTAM = DAT.CODTAM"));
    // one stock row per warehouse row: without it every warehouse's movements were summed once per stock row
    s.Add(QStringLiteral("                                        AND SAL.CODMUL = DAT.CODMUL"));
    s.Add(QStringLiteral("              LEFT OUTER JOIN TT_GRA GRA ON GRA.FILMAT = DAT.FILMAT"));
    s.Add(QStringLiteral("                                        AND GRA.CODMAT = DAT.CODMAT"));
    s.Add(QStringLiteral("                                        AND GRA.CODCOR = DAT.CODCOR"));
    s.Add(QStringLiteral("                                        AND GRA.CODTAM = DAT.CODTAM"));
    s.Add(QStringLiteral("              LEFT OUTER JOIN TT_SUB SUB ON SUB.CODITE = DAT.CODTAM"));
    s.Add(QStringLiteral("             LEFT OUTER JOIN TD_SUB DSUB ON DSUB.CODTAB = SUB.CODSUB"));
    s.Add(QStringLiteral(" group by DAT.CODFIL, DAT.FILMAT, DAT.CODMAT, DAT.CODCOR, DAT.CODTAM, DAT.REFPRO"));
    s.Add(QStringLiteral(" order by DAT.codfil asc"));
}
} // namespace

// Returns text only; nothing is run here except the read of the server's clock. Kit and Parametro
// affect just the statement over current stock, since the movement version does not receive them.
QString MontaSQLSaldoDepositos(const QString& Referencia, const QList<int>& Depositos, bool Kit,
                               const QDateTime& Corte, const QDate& DataSaldo, const QString& Parametro) {
    // D is the bare date for places that put their own quotes or time around it; T is a complete
    // TO_DATE call for use as a function argument, and so must not be quoted again.
    const QString D = DataSaldo.toString(QStringLiteral("dd/MM/yyyy"));
    const QString T = QStringLiteral("TO_DATE( '") + D + QStringLiteral("', 'DD/MM/YYYY')");
    const QDateTime hoje(DataHoraServidor().date(), QTime(0, 0));
    // The server's midnight is compared with the cutoff. With a cutoff of 10 March 00:00, current
    // stock is still used on the 10th and movements from the 11th on. Without a valid cutoff the
    // movements are used.
    const bool movimento = !Corte.isValid() || hoje > Corte;

    // A scratch query that is never opened and needs no connection; it only collects the lines.
    TQuery rascunho;
    {
        TSqlAdd s(&rascunho);
        if (movimento)
            SaldoMovimento(s, Referencia.trimmed(), Depositos, D, T);
        else
            SaldoAtual(s, Referencia.trimmed(), Depositos, Kit, D, T, Parametro);
        // The text is read after this call and after the builder's scope has ended.
        s.Apply();
    }
    return rascunho.SQL.Text();
}

// Leaves the statement in Query with its parameter bound but does not open it; that is up to the
// caller. The warehouse list read here drives both the SELECT and the returned grid columns, so
// the numbers in the two agree.
QStringList MontaConsultaSaldoDepositos(TUniQuery* Query, const QString& Referencia, bool SoAtivos) {
    {
        struct Deposito {
            int codigo;
            QString nome;
        };
        std::vector<Deposito> ativos;
        TQuery mul;
        mul.SetConnection(Session().FirstDatabase());
        // Warehouse 0 is sorted as -99999 to come first, and so takes the columns numbered 1. The
        // others follow by code.
        mul.SQL.Add(QStringLiteral("SELECT CODTAB, DESMUL, MULATI FROM TD_MUL ORDER BY CASE CODTAB WHEN 0 "
                                   "THEN -99999 ELSE CODTAB END"));
        mul.Open();
        // Inactive warehouses get no columns, whatever SoAtivos says.
        for (mul.First(); !mul.Eof(); mul.Next())
            if (mul.FieldByName(QStringLiteral("MULATI"))->AsString() == QStringLiteral("T"))
                ativos.push_back({mul.FieldByName(QStringLiteral("CODTAB"))->AsInteger(),
                                  mul.FieldByName(QStringLiteral("DESMUL"))->AsString()});

        // One kit row for the reference is enough to switch the entire statement to kit balances.
        // The test goes by REFPRO alone, not by base reference or barcode.
        TQuery teste;
        teste.SetConnection(Session().FirstDatabase());
        teste.SQL.Add(QStringLiteral("SELECT GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM"));
        teste.SQL.Add(QStringLiteral("  FROM TT_GRA GRA INNER JOIN TT_KIT KIT ON KIT.FILMAT = GRA.FILMAT AND "
                                     "KIT.CODMAT = GRA.CODMAT"));
        teste.SQL.Add(QStringLiteral("                                       AND KIT.CODCOR = GRA.CODCOR AND "
                                     "KIT.CODTAM = GRA.CODTAM"));
        teste.SQL.Add(QStringLiteral(" WHERE GRA.REFPRO = :REFPRO"));
        teste.ParamByName(QStringLiteral("REFPRO"))->SetAsString(Referencia.trimmed());
        teste.Open();
        const bool kit = !teste.IsEmpty();

        // The kit balance as of now, cut to whole kits, with null taken as 0. It is used twice per
        // warehouse, for the balance and for the real balance.
        const QString saldoKit = QStringLiteral("COALESCE(TRUNC(SALDOKIT(Agora(),GRA.FILMAT,GRA.CODMAT,GRA."
                                                "CODCOR,GRA.CODTAM,GRA.CODFIL,sal.codmul)),0)");
        Query->Close();
        Query->SQL.Clear();
        auto L = [&](const QString& linha) { Query->SQL.Add(linha); };
        L(QStringLiteral("SELECT GRA.REFPRO, GRA.CODFIL,"));
        for (size_t i = 0; i < ativos.size(); ++i) {
            const QString c = QString::number(ativos[i].codigo);
            const QString n = QString::number(i + 1);
            // Both branches must give the same three column names, since the grid columns built at
            // the end do not depend on the kit flag.
            if (!kit) {
                L(QStringLiteral("       SUM(CASE MUL.CODTAB WHEN %1 THEN                    ").arg(c));
                L(QStringLiteral("           SAL.QTDEST                                      "));
                L(QStringLiteral("                                  ELSE 0                   "));
                L(QStringLiteral("           END) AS QTD%1,                                  ").arg(n));
                L(QStringLiteral("       SUM(CASE MUL.CODTAB WHEN %1 THEN SAL.RESERV         ").arg(c));
                L(QStringLiteral("                                  ELSE 0                   "));
                L(QStringLiteral("           END) AS RES%1,                                  ").arg(n));
                L(QStringLiteral("       SUM(CASE MUL.CODTAB WHEN %1 THEN                    ").arg(c));
                // Only reservations are taken off here: with stock 12 and 5 reserved the real
                // balance is 7. Pending orders and conversion factors are not considered, unlike
                // in SaldoAtual.
                L(QStringLiteral("           COALESCE(SAL.QTDEST,0) - COALESCE(SAL.RESERV,0) "));
                L(QStringLiteral("                                  ELSE 0                   "));
                L(QStringLiteral("           END) AS SLD%1,                                  ").arg(n));
            } else {
                // The three texts go in through one arg call, which replaces the markers in a
                // single pass and does not search the inserted text for more. Without an ELSE,
                // other warehouses give null and SUM skips them.
                L(QStringLiteral("       SUM(CASE MUL.CODTAB WHEN %1 THEN %2 END) AS QTD%3, ")
                      .arg(c, saldoKit, n));
                L(QStringLiteral(
                      "       SUM(CASE MUL.CODTAB WHEN %1 THEN COALESCE(SAL.RESERV,0) END ) AS RES%2,")
                      .arg(c, n));
                L(QStringLiteral(
                      "       SUM(CASE MUL.CODTAB WHEN %1 THEN %2 - COALESCE(SAL.RESERV,0) END) AS SLD%3, ")
                      .arg(c, saldoKit, n));
            }
            // Not inside an aggregate, so every column passed here must stay in the GROUP BY; that
            // is the reason GRA.LOCALI is carried through the three selects and grouped. The cast
            // gives the text a fixed maximum of 40 characters.
            L(QStringLiteral("       CAST(BuscaLocalizacao(SAL.FILMAT, SAL.CODMAT, SAL.CODCOR, SAL.CODTAM, "
                             "SAL.CODFIL, %1, "
                             "GRA.LOCALI) AS VARCHAR(40)) AS LOC%2, ")
                  .arg(c, n));
        }
        // Taken from the warehouse 0 row only, so the pending quantity is counted once and not per
        // warehouse.
        L(QStringLiteral(
            "       MAX(CASE  SAL.CODMUL WHEN 0 THEN PedidoPendente(GRA.CODFIL,GRA.FILMAT,GRA.CODMAT,  "));
        L(QStringLiteral(
            "                                                       GRA.CODCOR,GRA.CODTAM)      "));
        L(QStringLiteral(
            "                                ELSE 0                                             "));
        L(QStringLiteral("       END) AS QTDPED,"));
        // Read from the grade side, not from the stock row, so the item's key is filled even where
        // a branch has no stock.
        L(QStringLiteral("       MIN(GRA.FILMAT) AS FILMAT, MIN(GRA.CODMAT) AS CODMAT,"));
        L(QStringLiteral("       MIN(GRA.CODCOR) AS CODCOR, MIN(GRA.CODTAM) AS CODTAM"));
        // UNION: an item found by more than one of reference, base reference and barcode counts once
        L(QStringLiteral("  FROM (SELECT GRA.REFPRO, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, "
                         "FIL.CODFIL, GRA.LOCALI"));
        // The cross join gives the item one row for each active branch, before any stock is looked
        // up.
        L(QStringLiteral("          FROM TD_FIL FIL CROSS JOIN TT_GRA GRA"));
        L(QStringLiteral("         WHERE FIL.FILATI = 'T' AND GRA.REFPRO = :REFPRO"));
        L(QStringLiteral("        UNION"));
        L(QStringLiteral("        SELECT GRA.REFPRO, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, "
                         "FIL.CODFIL, GRA.LOCALI"));
        L(QStringLiteral("          FROM TD_FIL FIL CROSS JOIN TT_GRA GRA"));
        L(QStringLiteral(
            "               INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT"));
        L(QStringLiteral("         WHERE FIL.FILATI = 'T' AND PRO.REFBAS = :REFPRO"));
        L(QStringLiteral("        UNION"));
        L(QStringLiteral("        SELECT GRA.REFPRO, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, "
                         "FIL.CODFIL, GRA.LOCALI"));
        L(QStringLiteral("          FROM TD_FIL FIL CROSS JOIN TT_GRA GRA"));
        L(QStringLiteral(
            "               INNER JOIN TT_EAN EAN ON EAN.FILMAT = GRA.FILMAT AND EAN.CODMAT = GRA.CODMAT"));
        L(QStringLiteral(
            "                                    AND EAN.CODCOR = GRA.CODCOR AND EAN.CODTAM = GRA.CODTAM"));
        // All three selects use the same parameter name, so one typed text is tried as reference,
        // base reference and barcode.
        L(QStringLiteral("         WHERE FIL.FILATI = 'T' AND EAN.CODEAN = :REFPRO) GRA"));
        L(QStringLiteral(
            "       LEFT OUTER JOIN TT_SAL SAL ON SAL.CODFIL = GRA.CODFIL AND SAL.FILMAT = GRA.FILMAT"));
        L(QStringLiteral(
            "                                 AND SAL.CODMAT = GRA.CODMAT AND SAL.CODCOR = GRA.CODCOR"));
        L(QStringLiteral("                                 AND SAL.CODTAM = GRA.CODTAM"));
        L(QStringLiteral("       LEFT OUTER JOIN TD_MUL MUL ON MUL.CODTAB = SAL.CODMUL"));
        // The test also removes rows with no warehouse at all, because null is not equal to 'T'.
        // Branches without a stock row therefore appear only when SoAtivos is false.
        if (SoAtivos) L(QStringLiteral(" WHERE MUL.MULATI = 'T'"));
        L(QStringLiteral(" GROUP BY SAL.CODFIL, SAL.FILMAT, SAL.CODMAT, SAL.CODCOR, SAL.CODTAM, GRA.REFPRO, "
                         "GRA.CODFIL, GRA.LOCALI"));
        L(QStringLiteral(" ORDER BY GRA.CODFIL"));
        Query->ParamByName(QStringLiteral("REFPRO"))->SetAsString(Referencia);

        QStringList colunas;
        // Each entry is a tab-separated grid column: field, width, title, a flag, and a last part
        // that holds the warehouse name for the numbered columns.
        colunas << QStringLiteral("CODFIL\t3\t Filial \t\t");
        // Runs over the same list in the same order as the SELECT loop, so QTD2 here carries the
        // name of the warehouse whose code was placed in QTD2 there.
        for (size_t i = 0; i < ativos.size(); ++i) {
            const QString n = QString::number(i + 1);
            colunas << QStringLiteral("QTD") + n + QStringLiteral("\t10\tSaldo\tF\t") + ativos[i].nome;
            colunas << QStringLiteral("RES") + n + QStringLiteral("\t10\tReserva~Atual\tF\t") +
                           ativos[i].nome;
            colunas << QStringLiteral("SLD") + n + QStringLiteral("\t10\tSaldo~Real\tF\t") + ativos[i].nome;
            colunas << QStringLiteral("LOC") + n + QStringLiteral("\t30\tLocalizações\tF\t") + ativos[i].nome;
        }
        colunas << QStringLiteral("QTDPED\t10\tPedido~Pendente\t\t");
        colunas << QStringLiteral("DESMUL\t30\tEstoque\t\t");

        return colunas;
    }
}

// Stock less reservations of one lot in one warehouse, read without a lock. A lot with no row
// there counts as 0.
double SaldoLote(TCustomConnection* Conexao, const QString& Filial, const QString& FilialLote,
                 const QString& SequenciaLote, int Deposito) {
    TUniQuery q;
    q.SetConnection(Conexao);
    q.SQL.Add(QStringLiteral("SELECT COALESCE(SLT.QTDEST ,0) - COALESCE(SLT.RESERV ,0) AS QTDEST"));
    q.SQL.Add(QStringLiteral("  FROM TV_SLT SLT        "));
    q.SQL.Add(QStringLiteral(" WHERE CODFIL = :CODFIL   "));
    q.SQL.Add(QStringLiteral("   AND FILLOT = :FILLOT   "));
    q.SQL.Add(QStringLiteral("   AND SEQLOT = :SEQLOT   "));
    q.SQL.Add(QStringLiteral("   AND CODMUL = :CODMUL       "));
    q.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Filial);
    q.ParamByName(QStringLiteral("FILLOT"))->SetAsString(FilialLote);
    q.ParamByName(QStringLiteral("SEQLOT"))->SetAsString(SequenciaLote);
    q.ParamByName(QStringLiteral("CODMUL"))->SetAsInteger(Deposito);
    q.Open();
    return q.IsEmpty() ? 0.0 : q.FieldByName(QStringLiteral("QTDEST"))->AsFloat();
}

// Reads the balances of many lots in one statement and locks their rows. The locks last until the
// transaction ends, so the caller must already be in one for the balances to stay true while it
// saves. The array syntax is PostgreSQL's.
std::vector<double> SaldosLoteTravados(TCustomConnection* Conexao,
                                       const std::vector<TChaveSaldoLote>& Lotes) {
    // The result runs parallel to Lotes. A lot without a stock row keeps this 0.0, and no row is
    // locked for it.
    std::vector<double> saldos(Lotes.size(), 0.0);
    // Without lots there is nothing to lock, so the database is not asked.
    if (Lotes.empty()) return saldos;
    // Four lists of equal length, one per key column. UNNEST pairs them by position, so entry i of
    // each must come from the same lot.
    QVariantList filiais, filiaisLote, sequencias, depositos;
    for (const TChaveSaldoLote& l : Lotes) {
        filiais << l.Filial;
        filiaisLote << l.FilialLote;
        sequencias << l.SequenciaLote;
        depositos << l.Deposito;
    }
    // the rows in key order, so that two saves lock the same lots in the same order
    const auto q = AbreConsulta(
        Conexao,
        {QStringLiteral("SELECT CODFIL, FILLOT, SEQLOT, CODMUL,"),
         QStringLiteral("       COALESCE(QTDEST, 0) - COALESCE(RESERV, 0) AS QTDEST"),
         QStringLiteral("  FROM TT_SLO"), QStringLiteral(" WHERE (CODFIL, FILLOT, SEQLOT, CODMUL) IN"),
         QStringLiteral(
             "       (SELECT * FROM UNNEST(CAST(:CODFIL AS VARCHAR(3)[]), CAST(:FILLOT AS VARCHAR(3)[]),"),
         QStringLiteral(
             "                             CAST(:SEQLOT AS VARCHAR(10)[]), CAST(:CODMUL AS NUMERIC(4)[])))"),
         QStringLiteral(" ORDER BY CODFIL, FILLOT, SEQLOT, CODMUL"), QStringLiteral("   FOR UPDATE")},
        {{QStringLiteral("CODFIL"), filiais},
         {QStringLiteral("FILLOT"), filiaisLote},
         {QStringLiteral("SEQLOT"), sequencias},
         {QStringLiteral("CODMUL"), depositos}});
    // Rows arrive in key order, not in the caller's, so each is matched back by its full key. The
    // inner loop does not stop at the first match: a lot listed twice comes back as one row but
    // must fill both positions.
    for (q->First(); !q->Eof(); q->Next())
        for (size_t i = 0; i < Lotes.size(); ++i)
            if (Lotes[i].Filial == q->FieldByName(QStringLiteral("CODFIL"))->AsString() &&
                Lotes[i].FilialLote == q->FieldByName(QStringLiteral("FILLOT"))->AsString() &&
                Lotes[i].SequenciaLote == q->FieldByName(QStringLiteral("SEQLOT"))->AsString() &&
                Lotes[i].Deposito == q->FieldByName(QStringLiteral("CODMUL"))->AsInteger())
                saldos[i] = q->FieldByName(QStringLiteral("QTDEST"))->AsFloat();
    return saldos;
}

namespace {

// The reads of a grade item's balance (SaldoDisponivelItem), each with its values bound.
struct TLeiturasSaldoItem {
    // Holds references to the caller's texts, not copies, so an instance must not outlive the call
    // that made it. It is filled by position, which makes the order of these members part of its
    // use.
    TCustomConnection* Conexao;
    const QString &FILMAT, &CODMAT;
    int Cor, Deposito, Tamanho;
    const QString &FilialEstoque, &Lote, &FilialDAV, &NumeroDAV, &TipoDAV;
    bool PorLote, SemReservaDAV;

    // Gives a new query on the shared connection; the methods below add text and values but leave
    // the opening to their caller.
    std::unique_ptr<TUniQuery> Nova() const {
        auto q = std::make_unique<TUniQuery>();
        q->SetConnection(Conexao);
        return q;
    }
    // the grade item's values
    void DefineGrade(TUniQuery& q) const {
        q.ParamByName(QStringLiteral("FILMAT"))->SetAsString(FILMAT);
        q.ParamByName(QStringLiteral("CODMAT"))->SetAsString(CODMAT);
        q.ParamByName(QStringLiteral("CODCOR"))->SetAsInteger(Cor);
        q.ParamByName(QStringLiteral("CODTAM"))->SetAsInteger(Tamanho);
    }
    // the item's kit rows: a kit's balance comes from its components
    std::unique_ptr<TUniQuery> Kit() const {
        // Only the presence of rows matters to SaldoDisponivelItem; the quantity selected is not
        // used there.
        auto kit = Nova();
        kit->SQL.Add(QStringLiteral("Select kit.qtdite"));
        kit->SQL.Add(QStringLiteral("  from tt_gra gra inner join tt_kit kit on kit.filmat = gra.filmat and "
                                    "kit.codmat = gra.codmat"));
        kit->SQL.Add(QStringLiteral("                                       and kit.codcor = gra.codcor and "
                                    "kit.codtam = gra.codtam"));
        kit->SQL.Add(QStringLiteral(" where gra.filmat = :FILMAT and gra.codmat = :CODMAT"));
        kit->SQL.Add(QStringLiteral("   and gra.codcor = :CODCOR and gra.codtam = :CODTAM"));
        DefineGrade(*kit);
        return kit;
    }
    // EhKit changes both the value computed and its column name, SALKIT or SALREA, so whoever
    // reads the result must test the same flag.
    std::unique_ptr<TUniQuery> Saldo(bool EhKit) const {
        auto q = Nova();
        // The kit function receives the current date without its time.
        q->SQL.Add(EhKit ? QStringLiteral("select SaldoKit(trunc(agora()),filmat,codmat,codcor,codtam,codfil,"
                                          "codmul) as SALKIT ")
                         : QStringLiteral("select SALREA     "));
        // The lot filter exists only with the _EXT view, so the view, the condition on CODLOT and
        // its binding must be switched together.
        q->SQL.Add(PorLote ? QStringLiteral("  from TV_SLE_EXT ") : QStringLiteral("  from TV_SLE     "));
        q->SQL.Add(QStringLiteral(" where CODFIL = :CODFIL"));
        q->SQL.Add(QStringLiteral("   and FILMAT = :FILMAT"));
        q->SQL.Add(QStringLiteral("   and CODMAT = :CODMAT"));
        q->SQL.Add(QStringLiteral("   and CODCOR = :CODCOR    "));
        q->SQL.Add(QStringLiteral("   and CODMUL = :CODMUL    "));
        // The size is compared with TAMORI, not CODTAM, in this view.
        q->SQL.Add(QStringLiteral("   and TAMORI = :TAMORI    "));
        if (PorLote) q->SQL.Add(QStringLiteral("   and CODLOT = :CODLOT"));
        q->ParamByName(QStringLiteral("CODFIL"))->SetAsString(FilialEstoque);
        q->ParamByName(QStringLiteral("FILMAT"))->SetAsString(FILMAT);
        q->ParamByName(QStringLiteral("CODMAT"))->SetAsString(CODMAT);
        q->ParamByName(QStringLiteral("CODCOR"))->SetAsInteger(Cor);
        q->ParamByName(QStringLiteral("CODMUL"))->SetAsInteger(Deposito);
        q->ParamByName(QStringLiteral("TAMORI"))->SetAsInteger(Tamanho);
        if (PorLote) q->ParamByName(QStringLiteral("CODLOT"))->SetAsString(Lote);
        return q;
    }
    // while a DAV is edited its own reservations count as available to it; null: not read
    std::unique_ptr<TUniQuery> ReservaDAV() const {
        // The order is identified by branch, number and type together; with any of them missing
        // there is no order to give back to.
        if (FilialDAV.isEmpty() || NumeroDAV.isEmpty() || TipoDAV.isEmpty() || SemReservaDAV) return nullptr;
        auto r = Nova();
        // A sum without GROUP BY returns exactly one row, and the COALESCE makes it 0 when nothing
        // is reserved, so the result can be read without testing for empty.
        r->SQL.Add(QStringLiteral("select coalesce(sum(qtdite),0) as QTDITE  "));
        r->SQL.Add(QStringLiteral("  from TT_IOR "));
        r->SQL.Add(QStringLiteral(" where CODFIL = :CODFIL"));
        r->SQL.Add(QStringLiteral("   and NUMPED = :NUMPED"));
        r->SQL.Add(QStringLiteral("   and TIPPED = :TIPPED"));
        r->SQL.Add(QStringLiteral("   and FILMAT = :FILMAT"));
        r->SQL.Add(QStringLiteral("   and CODMAT = :CODMAT"));
        r->SQL.Add(QStringLiteral("   and CODCOR = :CODCOR    "));
        r->SQL.Add(QStringLiteral("   and CODTAM = :CODTAM    "));
        // Only items flagged as reserved count, and only those reserved in the branch whose stock
        // is being read.
        r->SQL.Add(QStringLiteral("   and FLGEST = 'R' "));
        r->SQL.Add(QStringLiteral("   and FILRES = :FILRES"));
        r->ParamByName(QStringLiteral("CODFIL"))->SetAsString(FilialDAV);
        r->ParamByName(QStringLiteral("NUMPED"))->SetAsString(NumeroDAV);
        r->ParamByName(QStringLiteral("TIPPED"))->SetAsString(TipoDAV);
        DefineGrade(*r);
        r->ParamByName(QStringLiteral("FILRES"))->SetAsString(FilialEstoque);
        return r;
    }
};

} // namespace

// Runs up to three reads in a fixed order: is the item a kit, what is its balance, and what does
// the order being edited already hold. The kit answer must come first because it decides the text
// of the second read.
double SaldoDisponivelItem(TCustomConnection* Conexao, const QString& FILMAT, const QString& CODMAT, int Cor,
                           int Deposito, int Tamanho, const QString& FilialEstoque, const QString& Lote,
                           const QString& FilialDAV, const QString& NumeroDAV, const QString& TipoDAV,
                           bool PorLote, bool SemReservaDAV) {
    // Values are matched to members by position: the warehouse comes before the size, and swapping
    // these two integers would compile without complaint.
    const TLeiturasSaldoItem leituras{Conexao, FILMAT,        CODMAT,       Cor,       Deposito,
                                      Tamanho, FilialEstoque, Lote,         FilialDAV, NumeroDAV,
                                      TipoDAV, PorLote,       SemReservaDAV};
    const auto kit = leituras.Kit();
    kit->Open();
    const bool ehKit = !kit->IsEmpty();
    const auto q = leituras.Saldo(ehKit);
    q->Open();
    // No row in the view means no balance, so 0 is returned instead of an error.
    double saldo =
        q->IsEmpty() ? 0.0
                     : q->FieldByName(ehKit ? QStringLiteral("SALKIT") : QStringLiteral("SALREA"))->AsFloat();
    // With a balance of 12 and 3 units reserved by this same order, 15 are available to it. A null
    // query means there is nothing to add back.
    if (const auto r = leituras.ReservaDAV()) {
        r->Open();
        saldo += r->FieldByName(QStringLiteral("QTDITE"))->AsFloat();
    }
    return saldo;
}

// Hands out the reads of SaldoDisponivelItem bound but unopened, for a caller that runs them
// itself. They come in the order kit, balance, reservation; the list has two entries when the
// reservation does not apply and three when it does.
std::vector<std::unique_ptr<TUniQuery>>
LeiturasSaldoDisponivelItem(TCustomConnection* Conexao, const QString& FILMAT, const QString& CODMAT, int Cor,
                            int Deposito, int Tamanho, const QString& FilialEstoque, const QString& Lote,
                            const QString& FilialDAV, const QString& NumeroDAV, const QString& TipoDAV,
                            bool PorLote, bool SemReservaDAV) {
    const TLeiturasSaldoItem leituras{Conexao, FILMAT,        CODMAT,       Cor,       Deposito,
                                      Tamanho, FilialEstoque, Lote,         FilialDAV, NumeroDAV,
                                      TipoDAV, PorLote,       SemReservaDAV};
    std::vector<std::unique_ptr<TUniQuery>> r;
    r.push_back(leituras.Kit());
    // Built as for an ordinary item, because the kit read has not been run yet. If that read turns
    // out to have rows, this balance is not the kit's.
    r.push_back(leituras.Saldo(false));
    if (auto reserva = leituras.ReservaDAV()) r.push_back(std::move(reserva));
    return r;
}

/*
 * Answers how much stock an item has in each branch and stock location, now or at the end of a
 * past day, with its promotions, retail price and purchase orders still to arrive. Free functions
 * build the statements and the matching grid layouts; TdmSalEst owns the queries and runs them.
 * The usual path is AbreEstoques for the active locations, a MontaSQL function fed with that list,
 * then AbreSaldo. Each location becomes a set of numbered columns, numbered by its place in the
 * list and not by its code, so statement, layout and field names must all be built from the same
 * list in the same order.
 */
#include "lookups/NVDSLEST.h"

#include "foundation/NVUFuncoesBanco.h"
#include "platform/SysUtils.h"

namespace {

QString N(int n) {
    return QString::number(n);
}

// The sum over the group of a value of one stock location (Senao: the value of the others;
// empty: none).
QString PorLocal(int Codigo, const QString& Valor, const QString& Senao = QStringLiteral("0")) {
    // Turns location rows into columns: code 2 with SAL.QTDEST gives SUM(CASE MUL.CODTAB WHEN 2
    // THEN SAL.QTDEST ELSE 0 END). With an empty Senao the other locations count as null, which
    // SUM skips, so a branch without a row for that location gets null instead of 0. The statement
    // must have TD_MUL under the alias MUL.
    return QStringLiteral("SUM(CASE MUL.CODTAB WHEN %1 THEN %2%3 END)")
        .arg(N(Codigo), Valor, Senao.isEmpty() ? QString() : QStringLiteral(" ELSE ") + Senao);
}

// A quantity of a size kept under its group's balance size: divided by the group's factor and,
// in whole packs, truncated. Tabela: the alias whose CODSAL and FATCON say so.
QString Embalagem(const QString& Valor, const QString& CodSal, const QString& FatCon) {
    // With a balance size and a factor of 12, a quantity of 25 gives TRUNC(25 / 12, 0) = 2 packs.
    // Without a balance size the divisor is 1 and four decimals are kept, so 2.5 stays 2.5. A null
    // factor counts as 1; a factor of 0 would make the division fail.
    return QStringLiteral("TRUNC((%1) / CASE WHEN %2 IS NULL THEN 1 ELSE COALESCE(%3,1) END, "
                          "CASE WHEN %2 IS NULL THEN 4 ELSE 0 END)")
        .arg(Valor, CodSal, FatCon);
}

QString Pendente(const QString& Chave, const QString& Sentido) {
    // Chave is five SQL expressions separated by commas: branch, the two material keys, colour and
    // size. Sentido is 'E' for the entries and 'S' for the exits. The location comes from
    // MUL.CODTAB, so this belongs inside PorLocal, where one location is picked.
    return QStringLiteral("COALESCE(PedidoPendente(%1, 'R', 'F', '%2', MUL.CODTAB, 'F'), 0)")
        .arg(Chave, Sentido);
}

// The closing balance of a movement day.
const QString kSaldoDia =
    QStringLiteral("COALESCE(MOV.SALANT,0)-COALESCE(MOV.QTDVEN,0)+COALESCE(MOV.QTDCOM,0)"
                   "+COALESCE(MOV.QTDOUT,0)-COALESCE(MOV.VENFIS,0)");

void ChaveGrade(TComandoSQL& c, const QString& Alias, const TChaveGrade& Chave) {
    // Both lines start with AND, so the command must already have a WHERE condition. The parameter
    // names are fixed, so one command can hold the key of a single item.
    c.Add(QStringLiteral("   AND %1.FILMAT = :FILMAT AND %1.CODMAT = :CODMAT").arg(Alias));
    c.Add(QStringLiteral("   AND %1.CODCOR = :CODCOR AND %1.CODTAM = :CODTAM").arg(Alias));
    c.Parametro(QStringLiteral("FILMAT"), Chave.FilMat);
    c.Parametro(QStringLiteral("CODMAT"), Chave.CodMat);
    c.Parametro(QStringLiteral("CODCOR"), Chave.CodCor);
    c.Parametro(QStringLiteral("CODTAM"), Chave.CodTam);
}

QString LinhaGrade(const QString& Campo, int Largura, const QString& Titulo,
                   const QString& Grupo = QString()) {
    // The parts are separated by tabs: field, width, title, the letter F and the group heading.
    // Without a group the text still ends in a tab, which keeps the number of parts the same.
    return Campo + QLatin1Char('\t') + N(Largura) + QLatin1Char('\t') + Titulo + QStringLiteral("\tF\t") +
           Grupo;
}

} // namespace

// ---- statements ----

TComandoSQL MontaSQLSaldoVazio(const std::vector<TLocalEstoque>& Locais) {
    // Gives the column names and types of a balance without any row, because 1=0 is never true. A
    // single location of code 7 yields QTD1, RES1, SLD1 and LOC1, since the suffix is its place in
    // the list.
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT '' as REFPRO, '' as CODFIL, "));
    for (size_t i = 0; i < Locais.size(); ++i) {
        const QString n = N(int(i) + 1);
        c.Add(QStringLiteral("0.00 AS QTD%1, 0.00 AS RES%1, 0.00 AS SLD%1, ' ' AS LOC%1,").arg(n));
    }
    c.Add(QStringLiteral("0.00 AS QTDPED, '' as FILMAT, '' as CODMAT, 0 as CODCOR, 0 as CODTAM"));
    c.Add(QStringLiteral("FROM dual"));
    c.Add(QStringLiteral("WHERE 1=0"));
    return c;
}

// Crosses the items that the text finds with the active branches, joins their balances and folds
// the locations into columns. A kit takes its quantity from SALDOKIT at the given date; other
// items take the stored balance plus pending and transit columns, and Data is then not used.
// CamposSaldo must be asked for the pending fields only when Kit is false, as the kit form doesn't
// have them.
TComandoSQL MontaSQLSaldoAtual(const QString& Texto, const std::vector<TLocalEstoque>& Locais, bool Kit,
                               const QDate& Data, bool ConsideraEntradas) {
    const QString codSal = QStringLiteral("DSUB.CODSAL");
    const QString fatCon = QStringLiteral("SUB.FATCON");
    auto P = [&](const QString& v) { return Embalagem(v, codSal, fatCon); };
    // Pending orders are looked up under the group's balance size when there is one, the same size
    // under which TT_SAL is joined below.
    const QString chave =
        QStringLiteral("SAL.CODFIL, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, COALESCE(DSUB.CODSAL, GRA.CODTAM)");
    // Works on the item's own size and is already truncated to whole kits, so it doesn't go
    // through P. A null result counts as 0.
    const QString saldoKit =
        QStringLiteral("COALESCE(TRUNC(SALDOKIT(:DATA, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, "
                       "GRA.CODTAM, GRA.CODFIL, SAL.CODMUL)), 0)");

    TComandoSQL c;
    c.Add(QStringLiteral("SELECT GRA.REFPRO, GRA.CODFIL, "));
    for (size_t i = 0; i < Locais.size(); ++i) {
        const int cod = Locais[i].Codigo;
        const QString n = N(int(i) + 1);
        if (Kit) {
            c.Add(QStringLiteral("       %1 AS QTD%2,").arg(PorLocal(cod, saldoKit, QString()), n));
            c.Add(QStringLiteral("       %1 AS RES%2,")
                      .arg(PorLocal(cod, QStringLiteral("COALESCE(SAL.RESERV, 0)"), QString()), n));
            // The real balance of a kit is the computed kits less the reserve: 8 kits with 3
            // reserved give 5.
            c.Add(QStringLiteral("       %1 AS SLD%2,")
                      .arg(PorLocal(cod, saldoKit + QStringLiteral(" - COALESCE(SAL.RESERV, 0)"), QString()),
                           n));
        } else {
            const QString entradas = Pendente(chave, QStringLiteral("E"));
            const QString saidas = Pendente(chave, QStringLiteral("S"));
            c.Add(
                QStringLiteral("       %1 AS QTD%2,").arg(PorLocal(cod, P(QStringLiteral("SAL.QTDEST"))), n));
            c.Add(
                QStringLiteral("       %1 AS RES%2,").arg(PorLocal(cod, P(QStringLiteral("SAL.RESERV"))), n));
            c.Add(QStringLiteral("       %1 AS QTDPEDENT%2,").arg(PorLocal(cod, P(entradas)), n));
            // Quantity in transit is asked for the item's own size and is not divided by the pack
            // factor, unlike its neighbours.
            c.Add(QStringLiteral("       %1 AS SLDTRA%2,")
                      .arg(PorLocal(cod, QStringLiteral("SaldoEmTransito(GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, "
                                                        "GRA.CODTAM, MUL.CODTAB, SAL.CODFIL)")),
                           n));
            c.Add(QStringLiteral("       %1 AS QTDPEDSAI%2,").arg(PorLocal(cod, P(saidas)), n));
            // The database parameters decide whether pending entries and exits count at all; one
            // that isn't 'T' contributes 0. With both on and the plus sign, a balance of 100,
            // reserve of 20, entries of 15 and exits of 5 give 100 - 20 + 15 - 5 = 90. The total
            // is formed before P divides it, so the truncation happens once and SLD can differ
            // from the sum of the truncated columns.
            const QString real =
                QStringLiteral("COALESCE(SAL.QTDEST,0) - COALESCE(SAL.RESERV,0) %1 "
                               "CASE WHEN LeParametroBoo('CONSID_ENTPEN_SALREA','', '', '', '') = 'T' "
                               "THEN %2 ELSE 0 END - "
                               "CASE WHEN LeParametroBoo('CONSID_SAIPEN_SALREA','', '', '', '') = 'T' "
                               "THEN %3 ELSE 0 END")
                    .arg(ConsideraEntradas ? QStringLiteral("+") : QStringLiteral("-"), entradas, saidas);
            c.Add(QStringLiteral("       %1 AS SLD%2,").arg(PorLocal(cod, P(real)), n));
        }
        // This column has no aggregate, so each SAL and GRA column it uses must also be in the
        // GROUP BY; that is why GRA.LOCALI is there.
        c.Add(QStringLiteral(
                  "       CAST(BuscaLocalizacao(SAL.FILMAT, SAL.CODMAT, SAL.CODCOR, SAL.CODTAM, SAL.CODFIL, "
                  "%1, GRA.LOCALI) AS VARCHAR(40)) AS LOC%2,")
                  .arg(N(cod), n));
    }
    // This pending quantity is for the whole branch, not for a location. It is taken on the row of
    // location 0 alone and with MAX, so that several locations don't multiply it; a group without
    // that row shows 0.
    c.Add(QStringLiteral("       MAX(CASE SAL.CODMUL WHEN 0 THEN %1 ELSE 0 END) AS QTDPED,")
              .arg(P(QStringLiteral("COALESCE(PedidoPendente(GRA.CODFIL, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, "
                                    "COALESCE(DSUB.CODSAL, GRA.CODTAM)), 0)"))));
    // The item's own key is not grouped, so it needs an aggregate. If items with the same
    // reference share a balance size and fall into one group, each column gives its lowest value.
    c.Add(QStringLiteral("       MIN(GRA.FILMAT) AS FILMAT, MIN(GRA.CODMAT) AS CODMAT,"));
    c.Add(QStringLiteral("       MIN(GRA.CODCOR) AS CODCOR, MIN(GRA.CODTAM) AS CODTAM"));
    // an item found by more than one of reference, base reference and barcode counts once
    const QString itens = QStringLiteral("SELECT GRA.REFPRO, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, "
                                         "DFIL.CODFIL, GRA.LOCALI");
    c.Add(QStringLiteral("  FROM (") + itens);
    c.Add(QStringLiteral("          FROM TD_FIL DFIL CROSS JOIN TT_GRA GRA"));
    // The cross join gives the item a row for each active branch, so a branch without stock still
    // appears in the result.
    c.Add(QStringLiteral("         WHERE DFIL.FILATI = 'T' AND GRA.REFPRO = :REFPRO"));
    c.Add(QStringLiteral("        UNION"));
    c.Add(QStringLiteral("        ") + itens);
    c.Add(QStringLiteral("          FROM TD_FIL DFIL CROSS JOIN TT_GRA GRA"));
    c.Add(QStringLiteral(
        "               INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT"));
    c.Add(QStringLiteral("         WHERE DFIL.FILATI = 'T' AND PRO.REFBAS = :REFPRO"));
    c.Add(QStringLiteral("        UNION"));
    c.Add(QStringLiteral("        ") + itens);
    c.Add(QStringLiteral("          FROM TD_FIL DFIL CROSS JOIN TT_GRA GRA"));
    c.Add(QStringLiteral(
        "               INNER JOIN TT_EAN EAN ON EAN.FILMAT = GRA.FILMAT AND EAN.CODMAT = GRA.CODMAT"));
    c.Add(QStringLiteral(
        "                                    AND EAN.CODCOR = GRA.CODCOR AND EAN.CODTAM = GRA.CODTAM"));
    c.Add(QStringLiteral("         WHERE DFIL.FILATI = 'T' AND EAN.CODEAN = :REFPRO) GRA"));
    // Left joins, since a size outside any group has no row here; CODSAL is then null, and the
    // item's own size and a factor of 1 apply.
    c.Add(QStringLiteral("       LEFT OUTER JOIN TT_SUB SUB ON SUB.CODITE = GRA.CODTAM"));
    c.Add(QStringLiteral("       LEFT OUTER JOIN TD_SUB DSUB ON DSUB.CODTAB = SUB.CODSUB"));
    // An item without a balance in the branch keeps its row, with null SAL columns. No location
    // then matches in PorLocal: the ordinary columns become 0 and the kit quantities null.
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TT_SAL SAL ON SAL.CODFIL = GRA.CODFIL AND SAL.FILMAT = GRA.FILMAT"));
    c.Add(QStringLiteral(
        "                                 AND SAL.CODMAT = GRA.CODMAT AND SAL.CODCOR = GRA.CODCOR"));
    c.Add(QStringLiteral(
        "                                 AND SAL.CODTAM = COALESCE(DSUB.CODSAL, GRA.CODTAM)"));
    c.Add(QStringLiteral("       LEFT OUTER JOIN TD_MUL MUL ON SAL.CODMUL = MUL.CODTAB"));
    c.Add(QStringLiteral(
        " GROUP BY SAL.CODFIL, SAL.FILMAT, SAL.CODMAT, SAL.CODCOR, SAL.CODTAM, GRA.REFPRO, GRA.CODFIL, "
        "GRA.LOCALI"));
    c.Add(QStringLiteral(" ORDER BY SAL.CODFIL"));
    // The text is bound once, though the name occurs in the three parts of the union.
    c.Parametro(QStringLiteral("REFPRO"), Texto);
    // The :DATA marker is written only by the kit columns inside the loop, so without locations
    // there is no such parameter to bind.
    if (Kit && !Locais.empty()) c.Parametro(QStringLiteral("DATA"), Data);
    return c;
}

// Works in two steps: the inner select DAT finds the last movement day per branch and location,
// and the outer one joins TR_MOV again on that day to read its balance. Unlike the current
// balance, it looks the text up as a reference only, not as a base reference or barcode.
TComandoSQL MontaSQLSaldoHistorico(const QString& Texto, const std::vector<TLocalEstoque>& Locais,
                                   const QDate& Data) {
    const QString codSal = QStringLiteral("DAT.CODSAL");
    const QString fatCon = QStringLiteral("DAT.FATCON");
    auto P = [&](const QString& v) { return Embalagem(v, codSal, fatCon); };
    const QString chave =
        QStringLiteral("DAT.CODFIL, DAT.FILMAT, DAT.CODMAT, DAT.CODCOR, COALESCE(DAT.CODSAL, DAT.CODTAM)");

    TComandoSQL c;
    c.Add(QStringLiteral("select DAT.REFPRO as REFPRO, "));
    c.Add(QStringLiteral("       DAT.CODFIL, "));
    for (size_t i = 0; i < Locais.size(); ++i) {
        const int cod = Locais[i].Codigo;
        const QString n = N(int(i) + 1);
        // The day closes at opening less QTDVEN, plus QTDCOM, plus QTDOUT, less VENFIS: 10 - 3 + 5
        // + 1 - 2 = 11. A location without movement comes out as 0, because each part is
        // coalesced.
        c.Add(QStringLiteral("       %1 AS QTD%2,").arg(PorLocal(cod, P(kSaldoDia)), n));
        // The reserve is a constant 0 here, so SLD repeats the expression of QTD. The column stays
        // because the layouts and CamposSaldo ask for it.
        c.Add(QStringLiteral("       0.00 AS RES%1,").arg(n));
        c.Add(QStringLiteral("       %1 AS SLD%2,").arg(PorLocal(cod, P(kSaldoDia)), n));
        // The pending and transit functions receive no date, so these columns are not tied to the
        // chosen day as the balances are.
        c.Add(QStringLiteral("       %1 AS QTDPEDENT%2,")
                  .arg(PorLocal(cod, P(Pendente(chave, QStringLiteral("E")))), n));
        c.Add(QStringLiteral("       %1 AS SLDTRA%2,")
                  .arg(PorLocal(cod, QStringLiteral(
                                         "SALDOEMTRANSITO(DAT.FILMAT, DAT.CODMAT, DAT.CODCOR, DAT.CODTAM, "
                                         "MUL.CODTAB, DAT.CODFIL)")),
                       n));
        c.Add(QStringLiteral("       %1 AS QTDPEDSAI%2,")
                  .arg(PorLocal(cod, P(Pendente(chave, QStringLiteral("S")))), n));
    }
    // As in the current balance, a branch-wide quantity taken from location 0 alone, so that it
    // counts once.
    c.Add(QStringLiteral("       MAX(CASE DAT.CODMUL WHEN 0 THEN %1 ELSE 0 END) AS QTDPED,")
              .arg(P(QStringLiteral("COALESCE(PedidoPendente(DAT.CODFIL, DAT.FILMAT, DAT.CODMAT, DAT.CODCOR, "
                                    "COALESCE(DAT.CODSAL, DAT.CODTAM)), 0)"))));
    c.Add(QStringLiteral("       DAT.FILMAT, DAT.CODMAT, DAT.CODCOR, DAT.CODTAM"));
    // the last movement day on or before the date of each branch and location; a size kept
    // under its group's balance size moves under that size
    c.Add(QStringLiteral(
        "  from (select GRA.REFPRO, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, FIL.CODFIL,"));
    c.Add(QStringLiteral("               DSUB.CODSAL, SUB.FATCON,"));
    // A branch without any movement up to the date has a null location, turned into 0 here so that
    // it passes the inner join with TD_MUL. Its DATMOV stays null, the second join to TR_MOV finds
    // nothing, and the balance becomes 0.
    c.Add(QStringLiteral("               MAX(MOV.DATMOV) AS DATMOV, COALESCE(MOV.CODMUL,0) AS CODMUL"));
    c.Add(QStringLiteral("          from TT_GRA GRA CROSS JOIN TD_FIL FIL"));
    c.Add(QStringLiteral("               LEFT OUTER JOIN TT_SUB SUB ON SUB.CODITE = GRA.CODTAM"));
    c.Add(QStringLiteral("               LEFT OUTER JOIN TD_SUB DSUB ON DSUB.CODTAB = SUB.CODSUB"));
    c.Add(QStringLiteral(
        "               LEFT OUTER JOIN TR_MOV MOV ON MOV.CODFIL = FIL.CODFIL AND MOV.FILMAT = GRA.FILMAT"));
    c.Add(QStringLiteral(
        "                                         AND MOV.CODMAT = GRA.CODMAT AND MOV.CODCOR = GRA.CODCOR"));
    c.Add(QStringLiteral(
        "                                         AND MOV.CODTAM = COALESCE(DSUB.CODSAL, GRA.CODTAM)"));
    // The date limit belongs to the join. In the WHERE it would drop the branches without
    // movement, for which DATMOV is null.
    c.Add(QStringLiteral("                                         AND MOV.DATMOV <= :FIMDIA"));
    c.Add(QStringLiteral("         where FIL.FILATI = 'T' AND GRA.REFPRO = :REFPRO"));
    c.Add(QStringLiteral(
        "         group by FIL.CODFIL, MOV.CODMUL, GRA.REFPRO, GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, "
        "GRA.CODTAM, DSUB.CODSAL, SUB.FATCON) DAT"));
    c.Add(QStringLiteral("       INNER JOIN TD_MUL MUL ON MUL.CODTAB = DAT.CODMUL"));
    c.Add(QStringLiteral(
        "       LEFT OUTER JOIN TR_MOV MOV ON MOV.CODFIL = DAT.CODFIL AND MOV.FILMAT = DAT.FILMAT"));
    c.Add(QStringLiteral(
        "                                 AND MOV.CODMAT = DAT.CODMAT AND MOV.CODCOR = DAT.CODCOR"));
    c.Add(
        QStringLiteral("                                 AND MOV.CODTAM = COALESCE(DAT.CODSAL, DAT.CODTAM)"));
    // Both day and location must match; on the day alone, the movements of other locations would
    // be added to this one.
    c.Add(QStringLiteral(
        "                                 AND MOV.DATMOV = DAT.DATMOV AND MOV.CODMUL = DAT.CODMUL"));
    c.Add(QStringLiteral(" group by DAT.CODFIL, DAT.FILMAT, DAT.CODMAT, DAT.CODCOR, DAT.CODTAM, DAT.REFPRO"));
    c.Add(QStringLiteral(" order by DAT.CODFIL"));
    c.Parametro(QStringLiteral("REFPRO"), Texto);
    // The limit is the last second of the day, so movements with a time of day on that date still
    // count.
    c.Parametro(QStringLiteral("FIMDIA"), QDateTime(Data, QTime(23, 59, 59)));
    return c;
}

// Lists the promotions in force today for one item. They hang from the price rows of TT_PRE, so a
// promotion whose price table has no price for the item is not listed.
TComandoSQL MontaSQLPromocoes(const TChaveGrade& Chave) {
    TComandoSQL c;
    // The plan comes through a left join: a promotion not tied to a known payment plan shows as
    // "QUALQUER".
    c.Add(QStringLiteral("SELECT TPR.DESPRE AS TABELA, COALESCE(PLA.APEPGT,'QUALQUER') AS PLANO,"));
    c.Add(QStringLiteral("       CPM.PRECOP AS PROMOCAO, CPM.DATVAL AS VALIDADE,"));
    c.Add(QStringLiteral(
        "       COALESCE(CPM.DATINI, TO_DATE('01/01/1900','DD/MM/YYYY')) AS DATINI, CPM.FILPRO"));
    c.Add(QStringLiteral("  FROM TT_PRE PRE"));
    c.Add(QStringLiteral(
        "       INNER JOIN TT_CPM CPM ON CPM.FILPRE = PRE.FILPRE AND CPM.CODPRE = PRE.CODPRE"));
    c.Add(QStringLiteral(
        "                            AND CPM.FILMAT = PRE.FILMAT AND CPM.CODMAT = PRE.CODMAT"));
    c.Add(QStringLiteral(
        "                            AND CPM.CODCOR = PRE.CODCOR AND CPM.CODTAM = PRE.CODTAM"));
    c.Add(
        QStringLiteral("       LEFT JOIN TT_PLA PLA ON PLA.FILPGT = CPM.FILPGT AND PLA.CODPGT = CPM.CODPGT"));
    c.Add(QStringLiteral(
        "       INNER JOIN TT_TPR TPR ON TPR.CODFIL = PRE.FILPRE AND TPR.CODPRE = PRE.CODPRE"));
    // The time is cut from the current moment, so a promotion ending today at midnight is still
    // listed all day. A null start counts as 1900, that is, already begun; a null end makes the
    // comparison unknown and leaves the promotion out.
    c.Add(QStringLiteral(
        " WHERE TRUNC(AGORA()) BETWEEN COALESCE(CPM.DATINI,TO_DATE('01/01/1900','DD/MM/YYYY')) "
        "AND CPM.DATVAL"));
    ChaveGrade(c, QStringLiteral("PRE"), Chave);
    c.Add(QStringLiteral("   AND TPR.SIGNAT >= 0"));
    c.Add(QStringLiteral(" ORDER BY TPR.DESPRE, PLA.APEPGT, CPM.FILPRO"));
    return c;
}

// Lists the purchase order items of one grade item that still have something to arrive, by branch,
// supplier and delivery date.
TComandoSQL MontaSQLEntregasPendentes(const TChaveGrade& Chave) {
    TComandoSQL c;
    c.Add(QStringLiteral(
        "SELECT VFOR.NOMCLI, PED.CODFIL, PED.NUMPED, PED.DATPED, PED.DATENT, PED.FILFOR, PED.CODFOR,"));
    // what is still to come of the item
    c.Add(QStringLiteral("       COALESCE(IPE.QTDPED,0) - COALESCE(IPE.QTDREC,0) AS QTDITE,"));
    // The WHERE lets through the states 'A' and '2' alone, so the ELSE stands for '2'. Allowing
    // another state there would label it "Autorizado" too.
    c.Add(QStringLiteral(
        "       CAST(CASE PED.FLGEST WHEN 'A' THEN 'Aberto' ELSE 'Autorizado' END AS VARCHAR(10)) "
        "AS SITUACAO"));
    c.Add(QStringLiteral("  FROM TT_PED PED"));
    c.Add(QStringLiteral(
        "       INNER JOIN TT_IPE IPE ON IPE.CODFIL = PED.CODFIL AND IPE.NUMPED = PED.NUMPED"));
    c.Add(QStringLiteral(
        "       INNER JOIN TV_FOR VFOR ON VFOR.FILCLI = PED.FILFOR AND VFOR.CODCLI = PED.CODFOR"));
    c.Add(QStringLiteral(" WHERE PED.FLGEST IN ('A', '2')"));
    // An item without a state counts as open.
    c.Add(QStringLiteral("   AND COALESCE(IPE.SITIPE, 'A') = 'A'"));
    // Ordered 10 and received 4 leaves 6 and is listed; ordered 10 and received 12 gives -2 and is
    // not. Nulls count as 0.
    c.Add(QStringLiteral("   AND COALESCE(IPE.QTDPED,0) - COALESCE(IPE.QTDREC,0) > 0"));
    ChaveGrade(c, QStringLiteral("IPE"), Chave);
    c.Add(QStringLiteral(" ORDER BY PED.CODFIL, PED.CODFOR, PED.DATENT"));
    return c;
}

TComandoSQL MontaSQLAtualizaMov(const QString& CodFil, const TChaveGrade& Chave, int CodMul) {
    TComandoSQL c;
    // MontaSQLChamadaFuncao turns the function call into a statement; the six markers inside it
    // are bound by name below, so a renamed marker must change in both places.
    c.Add(MontaSQLChamadaFuncao(
        QStringLiteral("ATUALIZAMOV(:CODFIL, :FILMAT, :CODMAT, :CODCOR, :CODTAM, :CODMUL)")));
    c.Parametro(QStringLiteral("CODFIL"), CodFil);
    c.Parametro(QStringLiteral("FILMAT"), Chave.FilMat);
    c.Parametro(QStringLiteral("CODMAT"), Chave.CodMat);
    c.Parametro(QStringLiteral("CODCOR"), Chave.CodCor);
    c.Parametro(QStringLiteral("CODTAM"), Chave.CodTam);
    c.Parametro(QStringLiteral("CODMUL"), CodMul);
    return c;
}

// ---- layouts ----

QStringList LayoutSaldoInicial(const std::vector<TLocalEstoque>& Locais) {
    // The branch column has an empty group and stands before the location groups.
    QStringList l{QStringLiteral("CODFIL\t3\t Filial \tF\t")};
    for (size_t i = 0; i < Locais.size(); ++i) {
        const QString n = N(int(i) + 1);
        // The location's name is the group heading over its columns, while the field names carry
        // the position number.
        const QString& g = Locais[i].Descricao;
        l << LinhaGrade(QStringLiteral("QTD") + n, 10, QStringLiteral("Saldo"), g)
          << LinhaGrade(QStringLiteral("RES") + n, 10, QStringLiteral("Reserva~Atual"), g)
          << LinhaGrade(QStringLiteral("SLD") + n, 10, QStringLiteral("Saldo~Real"), g)
          << LinhaGrade(QStringLiteral("SLDTRA") + n, 10, QStringLiteral("Saldo em~Trânsito"), g)
          << LinhaGrade(QStringLiteral("LOC") + n, 30, QStringLiteral("Localizações"), g);
    }
    l << LinhaGrade(QStringLiteral("QTDPEDENT"), 10, QStringLiteral("Entradas~Pendente"))
      << LinhaGrade(QStringLiteral("QTDPEDSAI"), 10, QStringLiteral("Saídas~Pendente"))
      << LinhaGrade(QStringLiteral("DESMUL"), 30, QStringLiteral("Estoque"));
    return l;
}

// The signs in the titles make each group read as a sum that ends in the real balance. Entries and
// exits get a sign only when their flag is on, so the flags should match what the statement really
// counted.
QStringList LayoutSaldo(const std::vector<TLocalEstoque>& Locais, bool ConsideraEntradas,
                        bool ConsideraSaidas) {
    QStringList l{QStringLiteral("CODFIL\t3\t Filial \tF\t")};
    for (size_t i = 0; i < Locais.size(); ++i) {
        const QString n = N(int(i) + 1);
        const QString& g = Locais[i].Descricao;
        l << LinhaGrade(QStringLiteral("QTD") + n, 10, QStringLiteral("Saldo"), g)
          << LinhaGrade(QStringLiteral("RES") + n, 10, QStringLiteral("( - ) Reserva~Atual"), g)
          << LinhaGrade(QStringLiteral("QTDPEDENT") + n, 12,
                        ConsideraEntradas ? QStringLiteral("( + ) Entradas~Pendentes")
                                          : QStringLiteral("Entradas~Pendentes"),
                        g)
          << LinhaGrade(QStringLiteral("SLDTRA") + n, 10, QStringLiteral("Saldo em~Trânsito"), g)
          << LinhaGrade(QStringLiteral("QTDPEDSAI") + n, 12,
                        ConsideraSaidas ? QStringLiteral("( - ) Saídas~Pendentes")
                                        : QStringLiteral("Saídas~Pendentes"),
                        g)
          << LinhaGrade(QStringLiteral("SLD") + n, 10, QStringLiteral("( = ) Saldo~Real"), g)
          << LinhaGrade(QStringLiteral("LOC") + n, 30, QStringLiteral("Localizações"), g);
    }
    l << LinhaGrade(QStringLiteral("QTDPED"), 10, QStringLiteral("Pedido~Pendente"));
    return l;
}

// Names the quantity fields of a balance; the LOC columns are text and are left out. Two locations
// give 2 * 3 + 1 = 7 names, or 2 * 6 + 1 = 13 with Pendentes.
QStringList CamposSaldo(const std::vector<TLocalEstoque>& Locais, bool Pendentes) {
    QStringList campos;
    for (size_t i = 0; i < Locais.size(); ++i) {
        const QString n = N(int(i) + 1);
        campos << QStringLiteral("QTD") + n << QStringLiteral("RES") + n;
        // Only statements that have these columns may be used with Pendentes on; the kit and empty
        // balances lack them.
        if (Pendentes)
            campos << QStringLiteral("QTDPEDENT") + n << QStringLiteral("SLDTRA") + n
                   << QStringLiteral("QTDPEDSAI") + n;
        campos << QStringLiteral("SLD") + n;
    }
    campos << QStringLiteral("QTDPED");
    return campos;
}

// ---- the data module ----

TdmSalEst::TdmSalEst(TCustomConnection* Geral) : geral_(Geral) {
    qrDin_Saldo.Name = QStringLiteral("qrDin_Saldo");
    qr_Estoques.Name = QStringLiteral("qr_Estoques");
    // Location 0 sorts as -99999 and so comes before the negative codes: -1, 0 and 2 are listed as
    // 0, -1, 2. AbreEstoques keeps this order, which makes 0, when active, the first group of
    // columns.
    qr_Estoques.SQL.Add(QStringLiteral(
        "SELECT CODTAB, DESMUL, MULATI FROM TD_MUL ORDER BY CASE CODTAB WHEN 0 THEN -99999 ELSE CODTAB END"));
    Detalhe.Name = QStringLiteral("Detalhe");
    const QString colunas = QStringLiteral(
        "SELECT IPR.DESMAT, CL1.CLASS1, CL2.CLASS2, CL3.CLASS3, CL4.CLASS4, IPR.ESPMAT, IPR.NOMDIV, "
        "IPR.ITEDIV, IPR.NOMSUB, IPR.ITESUB, DEP.DESDEP");
    const QString juncoes =
        QStringLiteral("  FROM TV_IPR_FAST IPR LEFT OUTER JOIN TD_CL1 CL1 ON CL1.CODTAB = IPR.CLASS1"
                       " LEFT OUTER JOIN TD_CL2 CL2 ON CL2.CODTAB = IPR.CLASS2 LEFT OUTER JOIN TD_CL3 CL3 ON "
                       "CL3.CODTAB = IPR.CLASS3"
                       " LEFT OUTER JOIN TD_CL4 CL4 ON CL4.CODTAB = IPR.CLASS4 LEFT OUTER JOIN TD_DEP DEP ON "
                       "DEP.CODTAB = IPR.DEPART");
    // The same columns are searched by reference, base reference and barcode. UNION ALL keeps
    // repeats, so a product whose reference equals its base reference comes back twice.
    Detalhe.SQL.Assign(QStringList{
        colunas, juncoes, QStringLiteral(" WHERE IPR.REFPRO = :REFPRO"), QStringLiteral("UNION ALL"), colunas,
        juncoes, QStringLiteral(" WHERE IPR.REFBAS = :REFPRO"), QStringLiteral("UNION ALL"), colunas, juncoes,
        QStringLiteral(" INNER JOIN TT_EAN EAN ON EAN.FILMAT = IPR.FILMAT AND EAN.CODMAT = IPR.CODMAT"
                       " AND EAN.CODCOR = IPR.CODCOR AND EAN.CODTAM = IPR.CODTAM"),
        QStringLiteral(" WHERE EAN.CODEAN = :REFPRO")});
    qr_CFG.Name = QStringLiteral("qr_CFG");
    qr_CFG.SQL.Add(QStringLiteral("SELECT CLASS1, CLASS2, CLASS3, CLASS4 FROM TT_CFG"));
    qrDin_Promocoes.Name = QStringLiteral("qrDin_Promocoes");
    qr_Preco.Name = QStringLiteral("qr_Preco");
    qr_Preco.SQL.Assign(QStringList{
        QStringLiteral("SELECT COALESCE(PRE.PRECOV, 0) AS PRECOV"),
        QStringLiteral(
            "  FROM TT_CFG CFG INNER JOIN TT_PRE PRE ON PRE.FILPRE = CFG.FILPRE AND PRE.CODPRE = CFG.CODPRE"),
        QStringLiteral(" WHERE PRE.FILMAT = :filmat AND PRE.CODMAT = :codmat"),
        QStringLiteral("   AND PRE.CODCOR = :codcor AND PRE.CODTAM = :codtam")});
    qr_EntregasPendentes.Name = QStringLiteral("qr_EntregasPendentes");
    // Covers the queries that DataSets lists, so a new query must be added there to be read-only.
    for (TDataSet* ds : DataSets())
        ds->ReadOnly = true;
}

TdmSalEst::~TdmSalEst() = default;

// Prefers the given connection, then the session's first database. It throws instead of returning
// null, so callers can use the result without a test.
TCustomConnection* ConexaoPrincipal(TCustomConnection* Geral) {
    if (Geral) return Geral;
    if (TDatabase* db = Session().FirstDatabase()) return db;
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

TCustomConnection* TdmSalEst::Conexao() const {
    // Resolved at each use, so a database opened after this object was built is still found.
    return ConexaoPrincipal(geral_);
}

std::vector<TDataSet*> TdmSalEst::DataSets() {
    return {&qrDin_Saldo, &qr_Estoques,         &Detalhe, &qr_CFG, &qrDin_Promocoes,
            &qr_Preco,    &qr_EntregasPendentes};
}

// Serves the queries whose text changes from call to call. The query is closed before its
// connection and text are replaced, and the parameters come along with the command.
void TdmSalEst::Abre(TQuery& Query, const TComandoSQL& Comando) {
    Query.Close();
    Query.SetConnection(Conexao());
    Comando.AplicaEm(Query);
    Query.Open();
}

// Returns only the active locations, while qr_Estoques keeps the inactive ones as well. The order
// of the result decides the column numbers in the statements and layouts.
std::vector<TLocalEstoque> TdmSalEst::AbreEstoques() {
    qr_Estoques.Close();
    qr_Estoques.SetConnection(Conexao());
    qr_Estoques.Open();
    std::vector<TLocalEstoque> ativos;
    for (qr_Estoques.First(); !qr_Estoques.Eof(); qr_Estoques.Next())
        if (qr_Estoques.FieldByName(QStringLiteral("MULATI"))->AsString() == QLatin1String("T"))
            ativos.push_back({qr_Estoques.FieldByName(QStringLiteral("CODTAB"))->AsInteger(),
                              qr_Estoques.FieldByName(QStringLiteral("DESMUL"))->AsString()});
    // The loop ends past the last row, so the cursor goes back to the start for whoever shows the
    // list.
    qr_Estoques.First();
    return ativos;
}

QDateTime TdmSalEst::DataHoraServidor() {
    // Takes the time from the database, so a wrong clock on the workstation doesn't matter.
    return Conexao()->SelectValue(QStringLiteral("SELECT Agora() AS DATHOR FROM DUAL")).toDateTime();
}

bool TdmSalEst::ReferenciaBasicaComGrade(const QString& Texto) {
    const QVariant v = Conexao()->SelectValue(
        QStringLiteral("SELECT MAX(COALESCE(CODGRA, 0)) AS CODGRA FROM TT_PRO WHERE REFBAS = :REFBAS"),
        {{QStringLiteral("REFBAS"), Texto.trimmed()}});
    // MAX over no rows gives null, which means that no product has this base reference. One
    // product with a grade code of 1 or more is enough for true.
    return !v.isNull() && v.toInt() >= 1;
}

// True when the item with this exact reference has at least one row in TT_KIT. A base reference or
// barcode gives false, although MontaSQLSaldoAtual accepts both.
bool TdmSalEst::EhKit(const QString& Texto) {
    return !AbreConsulta(
                Conexao(),
                {QStringLiteral("SELECT GRA.FILMAT FROM TT_GRA GRA"),
                 QStringLiteral("       INNER JOIN TT_KIT KIT ON KIT.FILMAT = GRA.FILMAT AND KIT.CODMAT = "
                                "GRA.CODMAT"),
                 QStringLiteral("                            AND KIT.CODCOR = GRA.CODCOR AND KIT.CODTAM = "
                                "GRA.CODTAM"),
                 QStringLiteral(" WHERE GRA.REFPRO = :REFPRO")},
                {{QStringLiteral("REFPRO"), Texto.trimmed()}})
                ->IsEmpty();
}

void TdmSalEst::AbreSaldo(const TComandoSQL& Comando) {
    // Takes a finished command, so the current, historical and empty balances all pass through the
    // same query, each replacing the one before.
    Abre(qrDin_Saldo, Comando);
}

void TdmSalEst::AbreDetalhe(const QString& Texto) {
    Detalhe.Close();
    Detalhe.SetConnection(Conexao());
    // One value serves the three parts of the union. It is used as given, without the trim that
    // EhKit applies.
    Detalhe.ParamByName(QStringLiteral("REFPRO"))->SetAsString(Texto);
    Detalhe.Open();
}

void TdmSalEst::AbreConfiguracao() {
    qr_CFG.Close();
    qr_CFG.SetConnection(Conexao());
    qr_CFG.Open();
}

void TdmSalEst::AbrePromocoes(const TChaveGrade& Chave) {
    // The text is built again for each item, because Abre replaces the whole statement.
    Abre(qrDin_Promocoes, MontaSQLPromocoes(Chave));
}

double TdmSalEst::PrecoVarejo(const TChaveGrade& Chave) {
    qr_Preco.Close();
    qr_Preco.SetConnection(Conexao());
    qr_Preco.ParamByName(QStringLiteral("filmat"))->SetAsString(Chave.FilMat);
    qr_Preco.ParamByName(QStringLiteral("codmat"))->SetAsString(Chave.CodMat);
    qr_Preco.ParamByName(QStringLiteral("codcor"))->SetAsInteger(Chave.CodCor);
    qr_Preco.ParamByName(QStringLiteral("codtam"))->SetAsInteger(Chave.CodTam);
    qr_Preco.Open();
    // An item without a row in the configured price table gives 0, which the caller can't tell
    // from a stored price of 0.
    return qr_Preco.IsEmpty() ? 0.0 : qr_Preco.FieldByName(QStringLiteral("PRECOV"))->AsFloat();
}

void TdmSalEst::AbreEntregasPendentes(const TChaveGrade& Chave) {
    // An item with nothing left to arrive opens an empty list, not an error.
    Abre(qr_EntregasPendentes, MontaSQLEntregasPendentes(Chave));
}

/*
 * Supplies the data of a product's history: sale prices, purchases, competitors' prices, change
 * logs, purchase orders, balances, average cost, and the movement chart with its turnover. The
 * constructor gives the fixed queries their SQL; the qrDin_ queries receive theirs when opened,
 * the chart's and the turnover's being built from a TFiltroGrafico. An Abre method closes its
 * query and sets the connection through Prepara, binds the values and opens it. AbreProduto
 * normally comes first, because ChaveProduto reads from its row the grade key that most of the
 * others take. The datasets are shared members, so reopening one replaces the rows its earlier
 * users were reading.
 */
#include "lookups/NVDHIPRO.h"

#include "foundation/NVUFuncoesBanco.h"
#include "platform/SysUtils.h"

TDmhispro* Dmhispro = nullptr;

namespace {

// The grade-key condition on a table alias, with parameters named after a prefix.
QString CondicaoChave(const QString& Alias, const QString& Prefixo = QString()) {
    return QStringLiteral("%1.FILMAT = :%2FILMAT AND %1.CODMAT = :%2CODMAT AND %1.CODCOR = :%2CODCOR "
                          "AND %1.CODTAM = :%2CODTAM")
        .arg(Alias, Prefixo);
}

// The movements of the item in the branches and the period (of one warehouse when asked), as
// rows of TR_MOV's columns with MAXDAT, the last moment a row stands for: the whole months of the
// period as monthly sums (DATMOV their first movement) when the chart is monthly, the days
// around them (or every day) as the movements themselves. Values bound by the caller.
QString OrigemMovimentos(const TFiltroGrafico& f, const QString& Filiais) {
    // The select lists of TR_MOV and TR_MVM come from this one template, which keeps the columns
    // of the UNION ALL in the same order. Only the two date expressions differ: a movement stands
    // for a single moment, a monthly sum for the span from MINDAT to MAXDAT.
    const QString colunas = QStringLiteral(
        "%1.CODFIL, %1.FILMAT, %1.CODMAT, %1.CODCOR, %1.CODTAM, %1.CODMUL, %2 AS DATMOV, %3 AS MAXDAT, "
        "%1.QTDVEN, %1.VLRVEN, %1.QTDCOM, %1.VLRCOM, %1.QTDOUT, %1.VLROUT, %1.VENFIS, %1.VENFIN");
    const auto filtro = [&](const QString& Alias) {
        // Filiais arrives as a ready list of quoted codes. Standard SQL accepts no empty IN list,
        // so the filter needs at least one branch.
        return QStringLiteral(" WHERE %1.CODFIL IN (").arg(Alias) + Filiais + QStringLiteral(") AND ") +
               CondicaoChave(Alias) +
               (f.FiltraEstoque ? QStringLiteral(" AND %1.CODMUL = :CODMUL").arg(Alias) : QString());
    };
    // This text ends inside its WHERE clause on purpose: it is used twice below, each time with
    // another date range appended by AND.
    const QString movimentos =
        QStringLiteral("SELECT ") +
        colunas.arg(QStringLiteral("MOV"), QStringLiteral("MOV.DATMOV"), QStringLiteral("MOV.DATMOV")) +
        QStringLiteral(" FROM TR_MOV MOV") + filtro(QStringLiteral("MOV"));
    // The three parts cover ranges that do not overlap: from DATINI up to MESINI as movements,
    // from MESINI up to MESFIM as monthly sums, and from MESFIM to DATFIM as movements again. The
    // strict upper bounds keep a movement on a boundary from being counted twice. UNION ALL is
    // needed because two movements with equal values are still two movements, and a plain UNION
    // would drop one.
    return QStringLiteral("SELECT ") +
           colunas.arg(QStringLiteral("RES"), QStringLiteral("RES.MINDAT"), QStringLiteral("RES.MAXDAT")) +
           QStringLiteral(" FROM TR_MVM RES") + filtro(QStringLiteral("RES")) +
           QStringLiteral(" AND RES.MESMOV >= :MESINI AND RES.MESMOV < :MESFIM") +
           QStringLiteral(" UNION ALL ") + movimentos +
           QStringLiteral(" AND MOV.DATMOV >= :DATINI AND MOV.DATMOV < :MESINI") +
           QStringLiteral(" UNION ALL ") + movimentos +
           QStringLiteral(" AND MOV.DATMOV >= :MESFIM AND MOV.DATMOV <= :DATFIM");
}

// The chart's and the turnover's inner select: the movements of the item in the branches and
// the period (of one warehouse when asked), grouped by period.
void SelecaoInterna(TComandoSQL& c, const TFiltroGrafico& f, const QStringList& Colunas,
                    const QString& AgrupamentoExtra) {
    // Opens the derived table INT and closes it again after the GROUP BY, so the caller adds its
    // outer SELECT before this call and any outer GROUP BY or ORDER BY after it. Colunas are the
    // caller's own aggregates over MOV.
    const QString grupo = ExpressaoGrupo(f.Apresentacao);
    // a week's title is an aggregate of its days, a month's and a day's a grouping expression
    const bool tituloAgrupado = f.Apresentacao != TApresentacao::Semanal;
    c.Add(QStringLiteral("  FROM (SELECT ") + ExpressaoTitulo(f.Apresentacao) +
          QStringLiteral(" AS TITULO,"));
    c.Add(QStringLiteral("               ") + grupo + QStringLiteral(" AS GRUPO,"));
    for (const QString& coluna : Colunas)
        c.Add(QStringLiteral("               ") + coluna + QLatin1Char(','));
    // Without a warehouse filter one period can mix several warehouses; MIN then keeps a single
    // description instead of splitting the period into one row for each.
    c.Add(QStringLiteral("               MIN(MUL.DESMUL) AS DESMUL, MAX(MOV.MAXDAT) AS MAXDAT,"));
    // AgrupamentoExtra starts with its own comma and has to appear both here and in the GROUP BY
    // below. The same holds for CODMUL, which INT offers only when the filter asks for one
    // warehouse.
    c.Add(QStringLiteral("               MOV.FILMAT, MOV.CODMAT, MOV.CODCOR, MOV.CODTAM") + AgrupamentoExtra +
          (f.FiltraEstoque ? QStringLiteral(", MOV.CODMUL") : QString()));
    QStringList filiais;
    // The number of branches varies, so their codes go into the text as quoted literals rather
    // than as parameters.
    for (const QString& filial : f.Filiais)
        filiais << QuotedStr(filial);
    c.Add(QStringLiteral("          FROM (") + OrigemMovimentos(f, filiais.join(QLatin1Char(','))) +
          QStringLiteral(") MOV"));
    // The inner join also acts as a filter: a movement whose CODMUL has no row in TD_MUL is not
    // counted.
    c.Add(QStringLiteral("               INNER JOIN TD_MUL MUL ON MOV.CODMUL = MUL.CODTAB"));
    c.Add(QStringLiteral("         GROUP BY ") +
          (tituloAgrupado ? ExpressaoTitulo(f.Apresentacao) + QStringLiteral(", ") : QString()) + grupo +
          QStringLiteral(", MOV.FILMAT, MOV.CODMAT, MOV.CODCOR, MOV.CODTAM") + AgrupamentoExtra +
          (f.FiltraEstoque ? QStringLiteral(", MOV.CODMUL") : QString()) + QStringLiteral(") INT"));
    c.Parametro(QStringLiteral("FILMAT"), f.Chave.FilMat);
    c.Parametro(QStringLiteral("CODMAT"), f.Chave.CodMat);
    c.Parametro(QStringLiteral("CODCOR"), f.Chave.CodCor);
    c.Parametro(QStringLiteral("CODTAM"), f.Chave.CodTam);
    // Bound under the same condition that put :CODMUL into the text; the two must change together.
    if (f.FiltraEstoque) c.Parametro(QStringLiteral("CODMUL"), f.Estoque);
    const QDateTime inicio(f.Inicial, QTime(0, 0));
    c.Parametro(QStringLiteral("DATINI"), inicio);
    c.Parametro(QStringLiteral("DATFIM"), f.Final);
    // the whole months of the period: from the first that starts in it to the last that ends in it
    QDateTime mesIni(QDate(f.Inicial.year(), f.Inicial.month(), 1), QTime(0, 0));
    // A month that began before the period is not whole, so the sums start with the next one. For
    // a period from 10 January, 1 January is earlier than the start and MESINI becomes 1 February.
    if (mesIni < inicio) mesIni = mesIni.addMonths(1);
    // Adding one second tells whether the last month is complete. A period ending on 30 April at
    // 23:59:59 moves to 1 May, so MESFIM is 1 May and April comes from the sums. One ending on 20
    // April at 23:59:59 moves to 21 April, so MESFIM is 1 April and April's days are read as
    // movements.
    const QDate depois = f.Final.addSecs(1).date();
    QDateTime mesFim(QDate(depois.year(), depois.month(), 1), QTime(0, 0));
    // With both limits equal to the start, the first two parts of the UNION ALL are empty and the
    // last one reads the whole period as movements. Weeks and days need this because a monthly sum
    // cannot be split. So does a period without a whole month: from 10 to 20 January MESINI would
    // be 1 February and MESFIM 1 January, and both movement parts would return the same rows,
    // doubling the totals.
    if (!f.Resumo || f.Apresentacao != TApresentacao::Mensal || mesIni >= mesFim) mesIni = mesFim = inicio;
    c.Parametro(QStringLiteral("MESINI"), mesIni);
    c.Parametro(QStringLiteral("MESFIM"), mesFim);
}

} // namespace

// The weekly title is built from the day number 1 to 7 that 'D' gives. For day 4 falling on 10
// January the offsets are -3 and +3, which gives 07/01 and 13/01 with the year. Each day of one
// calendar week yields the same pair, so the rows of different branches still share a title when
// the turnover groups by it.
QString ExpressaoTitulo(TApresentacao Apresentacao) {
    switch (Apresentacao) {
    case TApresentacao::Semanal:
        return QStringLiteral(
            "MIN(TO_CHAR(ADD_DAY(MOV.DATMOV, -TO_NUMBER(TO_CHAR(MOV.DATMOV,'D')) + 1), 'DD/MM')) || ' à ' || "
            "MIN(TO_CHAR(ADD_DAY(MOV.DATMOV, -TO_NUMBER(TO_CHAR(MOV.DATMOV,'D')) + 7), 'DD/MM/YYYY'))");
    case TApresentacao::Diario:
        return QStringLiteral("TO_CHAR(MOV.DATMOV, 'DD/MM/YYYY')");
    case TApresentacao::Mensal:
        break;
    }
    // the server's 'MON' names the months in English: MESANO names them in Portuguese
    return QStringLiteral("MESANO(MOV.DATMOV)");
}

// Both statements sort by this key and not by the title. The year comes first and the width is
// fixed, so text order is date order: 20231231 sorts before 20240101, while the title 31/12/2023
// would sort after 01/01/2024.
QString ExpressaoGrupo(TApresentacao Apresentacao) {
    switch (Apresentacao) {
    case TApresentacao::Semanal:
        return QStringLiteral("TO_CHAR(ADD_DAY(MOV.DATMOV, PRIMEIRODIAANO(MOV.DATMOV)), 'YYYYWW')");
    case TApresentacao::Diario:
        return QStringLiteral("TO_CHAR(MOV.DATMOV, 'YYYYMMDD')");
    case TApresentacao::Mensal:
        break;
    }
    return QStringLiteral("TO_CHAR(MOV.DATMOV, 'YYYYMM')");
}

TComandoSQL MontaSQLGrafico(const TFiltroGrafico& Filtro) {
    TComandoSQL c;
    // The balance is taken at MAXDAT, the last movement of the period, and summed over the rows of
    // TD_FIL; the branch list of the filter restricts the movements only. INT.CODMUL may be named
    // here only because SelecaoInterna selects it under the same condition.
    c.Add(QStringLiteral("SELECT (SELECT SUM(SALDODAFILIAL(INT.MAXDAT, INT.FILMAT, INT.CODMAT, INT.CODCOR, "
                         "INT.CODTAM, FIL.CODFIL") +
          (Filtro.FiltraEstoque ? QStringLiteral(", INT.CODMUL") : QString()) +
          QStringLiteral(")) FROM TD_FIL FIL) AS SALDO,"));
    c.Add(QStringLiteral(
        "       INT.TITULO, INT.GRUPO, INT.VLRVEN, INT.VLRCOM, INT.QTDVEN, INT.QTDCOM, INT.DESMUL,"));
    // The net of the other movements is split into two columns that are never negative, so each
    // sign can be drawn as a series of its own. A net of -5 gives 0 in the POS column and 5 in the
    // NEG column.
    c.Add(QStringLiteral("       CASE WHEN INT.VLROUT > 0 THEN INT.VLROUT ELSE 0 END AS VLROUT_POS,"));
    c.Add(QStringLiteral("       CASE WHEN INT.VLROUT < 0 THEN ABS(INT.VLROUT) ELSE 0 END AS VLROUT_NEG,"));
    c.Add(QStringLiteral("       CASE WHEN INT.QTDOUT > 0 THEN INT.QTDOUT ELSE 0 END AS QTDOUT_POS,"));
    c.Add(QStringLiteral("       CASE WHEN INT.QTDOUT < 0 THEN ABS(INT.QTDOUT) ELSE 0 END AS QTDOUT_NEG"));
    // VENFIS and VENFIN are added to the other movements, quantity and value respectively. Each
    // operand has its own COALESCE because a null on one side would make the whole sum null. The
    // sign is split only after this sum, so +8 and -3 in one period appear as 5 in the POS column.
    SelecaoInterna(c, Filtro,
                   {QStringLiteral("SUM(COALESCE(MOV.QTDVEN,0)) AS QTDVEN"),
                    QStringLiteral("SUM(COALESCE(MOV.VLRVEN,0)) AS VLRVEN"),
                    QStringLiteral("SUM(COALESCE(MOV.QTDCOM,0)) AS QTDCOM"),
                    QStringLiteral("SUM(COALESCE(MOV.VLRCOM,0)) AS VLRCOM"),
                    QStringLiteral("SUM(COALESCE(MOV.QTDOUT,0) + COALESCE(MOV.VENFIS,0)) AS QTDOUT"),
                    QStringLiteral("SUM(COALESCE(MOV.VLROUT,0) + COALESCE(MOV.VENFIN,0)) AS VLROUT")},
                   QString());
    c.Add(QStringLiteral(" ORDER BY INT.GRUPO"));
    return c;
}

TComandoSQL MontaSQLGiro(const TFiltroGrafico& Filtro) {
    // per branch the first and last movement of each period; the turnover then runs once per
    // period, from the earliest to the latest of them
    TComandoSQL c;
    // With one branch moving from 3 to 20 March and another from 10 to 28 March, the function is
    // called once, for 3 to 28 March.
    c.Add(QStringLiteral("SELECT GIROESTOQUE(MIN(INT.MINDAT), MAX(INT.MAXDAT), INT.FILMAT, INT.CODMAT, "
                         "INT.CODCOR, INT.CODTAM, NULL, ") +
          (Filtro.Resumo ? QStringLiteral("TRUE") : QStringLiteral("FALSE")) +
          QStringLiteral(") AS VLRGIR,"));
    c.Add(QStringLiteral("       INT.TITULO, INT.GRUPO, MIN(INT.DESMUL) AS DESMUL"));
    // Grouping by CODFIL as well makes INT return one row for each branch and period, which the
    // outer GROUP BY then merges.
    SelecaoInterna(c, Filtro, {QStringLiteral("MIN(MOV.DATMOV) AS MINDAT")}, QStringLiteral(", MOV.CODFIL"));
    // The grade key is listed because GIROESTOQUE receives it outside an aggregate. The filter
    // fixes a single key, so this adds no rows.
    c.Add(QStringLiteral(" GROUP BY INT.TITULO, INT.GRUPO, INT.FILMAT, INT.CODMAT, INT.CODCOR, INT.CODTAM"));
    c.Add(QStringLiteral(" ORDER BY INT.GRUPO"));
    return c;
}

// No connection is needed here: the texts are only stored, and Prepara assigns the connection at
// each opening.
TDmhispro::TDmhispro(TCustomConnection* Db) : db_(Db) {
    Produto.Name = QStringLiteral("Produto");
    // Both joins are outer, so a product without a producer or a brand still returns its row; with
    // inner joins AbreProduto would report it as not found.
    Produto.SQL.Assign(QStringList{
        QStringLiteral("SELECT IPR.*, CLI.ULTNOM AS PRODUTOR, MAR.DESMAR AS MARCA"),
        QStringLiteral("  FROM TV_IPR IPR"),
        QStringLiteral(
            "       LEFT OUTER JOIN TT_CLI CLI ON CLI.FILCLI = IPR.FILMAR AND CLI.CODCLI = IPR.CODMAR"),
        QStringLiteral(
            "       LEFT OUTER JOIN TT_MAR MAR ON MAR.FILMAR = IPR.FILMAR AND MAR.CODMAR = IPR.CODMAR"),
        QStringLiteral("                                 AND MAR.ITEMAR = IPR.ITEMAR"),
        QStringLiteral(" WHERE IPR.REFPRO = :REFPRO")});
    Venda.Name = QStringLiteral("Venda");
    // ORDER BY 4 refers to TABATV, so the tables marked 'A' come before those marked 'D', each
    // group by description. A null SIGNAT falls into the ELSE and counts as 'A'.
    Venda.SQL.Assign(QStringList{
        QStringLiteral("SELECT TPR.DESPRE AS TABELA, PRE.PRECOV AS PRECO, MOE.DESMOE AS MOEDA,"),
        QStringLiteral("       CASE WHEN TPR.SIGNAT < 0 THEN 'D' ELSE 'A' END AS TABATV"),
        QStringLiteral("  FROM TT_PRE PRE"),
        QStringLiteral("       INNER JOIN TT_TPR TPR ON PRE.FILPRE = TPR.CODFIL AND PRE.CODPRE = TPR.CODPRE"),
        QStringLiteral("       LEFT OUTER JOIN TD_MOE MOE ON PRE.CODMOE = MOE.CODTAB"),
        QStringLiteral(" WHERE ") + CondicaoChave(QStringLiteral("PRE")),
        QStringLiteral(" ORDER BY 4, TPR.DESPRE")});
    Compras.Name = QStringLiteral("Compras");
    // Two sources are stacked, so the second SELECT must keep the column order of the first; what
    // it lacks, such as the supplier, is filled with '' or 0. ABS makes its quantities and values
    // positive, like those of the purchases. The code '     0' is compared with its five leading
    // blanks, and rows carrying it are left out of both halves. Being a sort over a union, ORDER
    // BY 1 names the date by position and puts the newest entry of either source first.
    Compras.SQL.Assign(QStringList{
        QStringLiteral(
            "SELECT ICO.COM_DATOPE AS DATA, ICO.QTDMOV AS QTDE, ICO.VLRMOV / NVLZ(ICO.QTDMOV,1) AS VALOR,"),
        QStringLiteral("       ROUND(ICO.VLR_CM / NVLZ(ICO.QTD_CM,1), 4) AS VLRUNI_CM,"),
        QStringLiteral("       ROUND(ICO.VLRCMG / NVLZ(ICO.QTD_CM,1), 4) AS VLRUNI_CMG,"),
        QStringLiteral("       ICO.CUSREP AS CUSTO, ICO.FREFIS, ICO.CUSFRE,"),
        QStringLiteral(
            "       COM.CODFIL, COM.FILFOR, COM.CODFOR, CLI.NOMCLI, CLI.ULTNOM, COM.CODSER, COM.SUBSER,"),
        QStringLiteral("       COM.NUMNOT, COM.CHAVEA"), QStringLiteral("  FROM TT_ICO ICO"),
        QStringLiteral("       INNER JOIN TV_CMP COM ON COM.CODFIL = ICO.CODFIL AND COM.SEQUEN = ICO.SEQUEN"),
        QStringLiteral("       INNER JOIN TT_CLI CLI ON CLI.CODCLI = COM.CODFOR AND CLI.FILCLI = COM.FILFOR"),
        QStringLiteral(" WHERE ICO.SITMOV = 'N'"),
        QStringLiteral("   AND ") + CondicaoChave(QStringLiteral("ICO")),
        QStringLiteral("   AND ICO.COM_DATOPE BETWEEN :DATINI AND :DATFIM"),
        QStringLiteral("   AND COM.CODFOR <> '     0'"),
        QStringLiteral("   AND COALESCE(COM.FINNFE,'0') <> '2'"), QStringLiteral("UNION ALL"),
        // entries through the store's own invoices: a quantity of 0 takes no division
        QStringLiteral("SELECT IVE.VEN_DATHOR AS DATA, ABS(IVE.QTDMOV) AS QTDE,"),
        QStringLiteral("       ABS(IVE.VLRMOV) / NVLZ(ABS(IVE.QTDMOV),1) AS VALOR,"),
        QStringLiteral("       ROUND(IVE.VLR_CM / NVLZ(IVE.QTD_CM,1), 4) AS VLRUNI_CM,"),
        QStringLiteral("       ROUND(IVE.VLRCMG / NVLZ(IVE.QTD_CM,1), 4) AS VLRUNI_CMG,"),
        QStringLiteral("       IVE.CUSREP_FREFIS AS CUSTO, 0 AS FREFIS, 0 AS CUSFRE,"),
        QStringLiteral(
            "       VEN.CODFIL, '' AS FILFOR, '' AS CODFOR, '' AS NOMCLI, '' AS ULTNOM, VEN.CODSER,"),
        QStringLiteral("       '' AS SUBSER, VEN.NUMNOT, VEN.CHAVEA"), QStringLiteral("  FROM TT_IVE IVE"),
        QStringLiteral("       INNER JOIN TV_VEN VEN ON VEN.CODFIL = IVE.CODFIL AND VEN.SEQUEN = IVE.SEQUEN"),
        QStringLiteral("       INNER JOIN TD_NAT DNAT ON DNAT.CODTAB = VEN.CODNAT"),
        QStringLiteral(" WHERE IVE.SITMOV = 'N'"),
        QStringLiteral("   AND ") + CondicaoChave(QStringLiteral("IVE")),
        QStringLiteral("   AND IVE.VEN_DATHOR BETWEEN :DATINI AND :DATFIM"),
        QStringLiteral("   AND VEN.CODCLI <> '     0'"), QStringLiteral("   AND DNAT.TIPNAT = 'I'"),
        QStringLiteral(" ORDER BY 1 DESC")});
    Concor.Name = QStringLiteral("Concor");
    // The two differences are percentages. DIFCOLETA compares the competitor's current price with
    // its previous one: 110 after 100 gives 10. DIFNOSSOS compares our price with the competitor's
    // current one: 99 against 110 gives -10, so a negative value means that ours is lower.
    Concor.SQL.Assign(QStringList{
        QStringLiteral("SELECT DCNC.NOMCNC AS NOME, TPR.DESPRE AS TABELA, CNC.PREATU AS PRECOATUAL,"),
        QStringLiteral(
            "       CNC.DATATU AS DATAATUAL, CNC.PREANT AS PRECOANTERIOR, CNC.DATANT AS DATAANTERIOR,"),
        QStringLiteral("       NVLZ(CNC.PREATU,NULL) * 100 / NVLZ(CNC.PREANT,NULL) - 100 AS DIFCOLETA,"),
        QStringLiteral("       NVLZ(PRE.PRECOV,NULL) * 100 / NVLZ(CNC.PREATU,NULL) - 100 AS DIFNOSSOS"),
        QStringLiteral("  FROM TD_CNC DCNC"),
        QStringLiteral("       INNER JOIN TT_CNC CNC ON DCNC.CODTAB = CNC.CODCNC"),
        QStringLiteral("       INNER JOIN TT_PRE PRE ON CNC.CODFIL = PRE.FILPRE AND CNC.SEQUEN = PRE.SEQUEN"),
        QStringLiteral("       INNER JOIN TT_TPR TPR ON TPR.CODFIL = PRE.FILPRE AND TPR.CODPRE = PRE.CODPRE"),
        QStringLiteral(" WHERE ") + CondicaoChave(QStringLiteral("PRE")),
        QStringLiteral(" ORDER BY DCNC.NOMCNC")});
    TLPre.Name = QStringLiteral("TLPre");
    // The log is reached through TT_PRE, which carries the grade key, so entries show only while
    // their price row exists and their user is found in TT_USU.
    TLPre.SQL.Assign(QStringList{
        QStringLiteral("SELECT USU.APEUSU, TL_PRE.DATOPE, TL_PRE.MSGLOG"), QStringLiteral("  FROM TT_PRE"),
        QStringLiteral(
            "       INNER JOIN TL_PRE ON TT_PRE.FILPRE = TL_PRE.FILPRE AND TT_PRE.SEQUEN = TL_PRE.SEQPRE"),
        QStringLiteral(
            "       INNER JOIN TT_USU USU ON USU.FILUSU = TL_PRE.FILUSU AND USU.CODUSU = TL_PRE.CODUSU"),
        QStringLiteral(" WHERE ") + CondicaoChave(QStringLiteral("TT_PRE")),
        QStringLiteral("   AND TL_PRE.DATOPE BETWEEN :DATINI AND :DATFIM"),
        QStringLiteral(" ORDER BY TL_PRE.DATOPE DESC")});
    TLProTLGra.Name = QStringLiteral("TLProTLGra");
    {
        // who, when, what, and the access the change came through
        const QStringList acesso{
            QStringLiteral("       CASE WHEN IDL.CODUID IS NULL THEN '' ELSE"),
            QStringLiteral("         ' [Usuarios SO: ' || COALESCE(IDL.USEROS,'') || '] [Estação: ' || "
                           "COALESCE(IDL.NOMMAQ,'') ||"),
            QStringLiteral(
                "         '] [Versão da Base de Dados: ' || COALESCE(CAST(IDL.VERBAS AS VARCHAR(10)),'') ||"),
            QStringLiteral("         '] [Versão do Sistema: ' || COALESCE(IDL.VERSIS,'') || '] [Módulo: ' || "
                           "COALESCE(IDL.NOMSIS,'') || ']'"),
            QStringLiteral("       END AS MSGLOGUID")};
        QStringList sql;
        // Each pass adds one SELECT, first the log of the grade and then the log of the product.
        // The product's log is matched by FILMAT and CODMAT alone, so its changes show for
        // whichever colour and size is open. The prefixes G and P keep the two parameter sets
        // apart; AbreTLProTLGra fills them one after the other.
        for (const auto& [tabela, condicao] :
             {std::pair{
                  QStringLiteral("TL_GRA"),
                  QStringLiteral("LOG.FILMAT = :GFILMAT AND LOG.CODMAT = :GCODMAT AND LOG.CODCOR = :GCODCOR "
                                 "AND LOG.CODTAM = :GCODTAM")},
              std::pair{QStringLiteral("TL_PRO"),
                        QStringLiteral("LOG.FILMAT = :PFILMAT AND LOG.CODMAT = :PCODMAT")}}) {
            // UNION without ALL removes rows that are equal in all their columns, so a change
            // logged alike in both tables shows once.
            if (!sql.isEmpty()) sql << QStringLiteral("UNION");
            sql << QStringLiteral("SELECT USU.APEUSU, LOG.DATOPE, LOG.MSGLOG,");
            sql << acesso;
            sql << QStringLiteral("  FROM ") + tabela + QStringLiteral(" LOG");
            sql << QStringLiteral(
                "       INNER JOIN TT_USU USU ON USU.FILUSU = LOG.FILUSU AND USU.CODUSU = LOG.CODUSU");
            // An outer join, as an entry may have no access record; IDL.CODUID is then null and
            // the CASE gives an empty text. With a record, the COALESCE around each part keeps one
            // null from blanking the whole message.
            sql << QStringLiteral("       LEFT OUTER JOIN TT_UID IDL ON IDL.CODUID = LOG.CODUID");
            sql << QStringLiteral(" WHERE ") + condicao;
            sql << QStringLiteral("   AND LOG.DATOPE BETWEEN :INIDAT AND :FIMDAT");
        }
        // A union is sorted by column position: 2 is DATOPE, oldest first, unlike TLPre, which
        // shows the newest first.
        sql << QStringLiteral(" ORDER BY 2");
        TLProTLGra.SQL.Assign(sql);
    }
    Filiais.Name = QStringLiteral("Filiais");
    Filiais.SQL.Assign(QStringList{QStringLiteral("SELECT * FROM TD_FIL ORDER BY CODFIL")});
    qr_Estoques.Name = QStringLiteral("qr_Estoques");
    // Warehouse 0 is moved to the head of the list, ahead of negative codes too; the rest follow
    // by code.
    qr_Estoques.SQL.Assign(
        QStringList{QStringLiteral("SELECT CODTAB, DESMUL FROM TD_MUL"),
                    QStringLiteral(" ORDER BY CASE CODTAB WHEN 0 THEN -99999 ELSE CODTAB END")});
    qrPedidoDeCompra.Name = QStringLiteral("qrPedidoDeCompra");
    // The status filter acts on the order's FLGEST, returned as PED_FLGEST, while the column
    // called FLGEST holds the status of the item. With :FLGEST null the COALESCE compares the
    // order's status with itself, so any order that has a status passes. The CAST gives the null a
    // type. DATREB falls back to the date of the linked entry when the item has none of its own.
    qrPedidoDeCompra.SQL.Assign(QStringList{
        QStringLiteral(
            "SELECT PED.CODFIL, PED.NUMPED, PED.DATPED, PED.FILFOR, PED.CODFOR, PED.FLGEST AS PED_FLGEST,"),
        QStringLiteral("       CLI.NOMCLI, CLI.ULTNOM, CLI.NUMDOC, IPE.SITIPE AS FLGEST,"),
        QStringLiteral("       CAST(DESCRICAODOMINIO('IPE','SITIPE',IPE.SITIPE) AS VARCHAR(20)) AS DESEST,"),
        QStringLiteral(
            "       IPE.VLRUNI, IPE.VLRITE, IPE.QTDPED, IPE.VALCON, IPE.QTDITE, IPE.FILENT, IPE.QTDCAN,"),
        QStringLiteral("       IPE.QTDREC AS QTDENT,"),
        QStringLiteral("       COALESCE(IPE.DATREB, (SELECT ICO.COM_DATOPE FROM TT_ICO ICO"),
        QStringLiteral(
            "                              WHERE ICO.CODFIL = IPE.FILICO AND ICO.SEQUEN = IPE.SEQICO"),
        QStringLiteral("                                AND ICO.NUMITE = IPE.NUMICO)) AS DATREB"),
        QStringLiteral("  FROM TT_IPE IPE"),
        QStringLiteral("       INNER JOIN TT_PED PED ON PED.CODFIL = IPE.CODFIL AND PED.NUMPED = IPE.NUMPED"),
        QStringLiteral("       INNER JOIN TT_CLI CLI ON CLI.FILCLI = PED.FILFOR AND CLI.CODCLI = PED.CODFOR"),
        QStringLiteral(" WHERE ") + CondicaoChave(QStringLiteral("IPE")),
        QStringLiteral("   AND PED.FLGEST = COALESCE(CAST(:FLGEST AS CHAR(1)), PED.FLGEST)"),
        QStringLiteral("   AND PED.DATPED BETWEEN :DATINI AND :DATFIM"),
        QStringLiteral(" ORDER BY PED.DATPED DESC")});
    qrDin_Saldo.Name = QStringLiteral("qrDin_Saldo");
    qrDin_CusMed.Name = QStringLiteral("qrDin_CusMed");
    qrDin_Grafico.Name = QStringLiteral("qrDin_Grafico");
    qrDin_Giro.Name = QStringLiteral("qrDin_Giro");
    // The column is trimmed here and the parameter in EhKit, so surrounding blanks do not hide a
    // kit.
    kit_.SQL.Assign(QStringList{
        QStringLiteral("SELECT 1 FROM TT_GRA GRA"),
        QStringLiteral("       INNER JOIN TT_KIT KIT ON KIT.FILMAT = GRA.FILMAT AND KIT.CODMAT = GRA.CODMAT"),
        QStringLiteral("                           AND KIT.CODCOR = GRA.CODCOR AND KIT.CODTAM = GRA.CODTAM"),
        QStringLiteral(" WHERE TRIM(GRA.REFPRO) = :REFPRO")});
    // The first instance alive becomes the global one; later instances leave it alone, and the
    // destructor clears the pointer only if it is its own.
    if (!Dmhispro) Dmhispro = this;
}

TDmhispro::~TDmhispro() {
    if (Dmhispro == this) Dmhispro = nullptr;
}

// Asked at each opening rather than stored, so a module created without a connection uses the
// session's first database of that moment. It raises instead of returning null, and callers need
// no check.
TCustomConnection* TDmhispro::Conexao() const {
    if (db_) return db_;
    if (TDatabase* d = Session().FirstDatabase()) return d;
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

// Runs before the SQL text is replaced or the query is opened again; an open query would keep
// showing the rows of its old values. It leaves the parameters alone, which AbrePedidoDeCompra
// depends on.
void TDmhispro::Prepara(TCustomQuery& q) {
    q.Close();
    q.SetConnection(Conexao());
}

// FILMAT and CODMAT are expected in the statement; colour and size are set only if it has them,
// because the product half of TLProTLGra is matched without them.
void TDmhispro::Chave(TCustomQuery& q, const TChaveGrade& c, const QString& prefixo) {
    q.ParamByName(prefixo + QStringLiteral("FILMAT"))->SetAsString(c.FilMat);
    q.ParamByName(prefixo + QStringLiteral("CODMAT"))->SetAsString(c.CodMat);
    if (TParam* p = q.FindParam(prefixo + QStringLiteral("CODCOR"))) p->SetAsInteger(c.CodCor);
    if (TParam* p = q.FindParam(prefixo + QStringLiteral("CODTAM"))) p->SetAsInteger(c.CodTam);
}

bool TDmhispro::AbreProduto(const QString& Referencia) {
    Prepara(Produto);
    Produto.ParamByName(QStringLiteral("REFPRO"))->SetAsString(Referencia);
    Produto.Open();
    return !Produto.IsEmpty();
}

// Read from the parameter and not from the row, so it still gives the reference last asked for
// when no product was found.
QString TDmhispro::ReferenciaProduto() const {
    return Produto.ParamByName(QStringLiteral("REFPRO"))->AsString();
}

// Without an open product row the key comes back as constructed, so a caller should check what
// AbreProduto returned.
TChaveGrade TDmhispro::ChaveProduto() const {
    TChaveGrade c;
    if (!Produto.Active() || Produto.IsEmpty()) return c;
    c.FilMat = Produto.FieldByName(QStringLiteral("FILMAT"))->AsString();
    c.CodMat = Produto.FieldByName(QStringLiteral("CODMAT"))->AsString();
    c.CodCor = Produto.FieldByName(QStringLiteral("CODCOR"))->AsInteger();
    c.CodTam = Produto.FieldByName(QStringLiteral("CODTAM"))->AsInteger();
    return c;
}

void TDmhispro::AbreVenda(const TChaveGrade& c) {
    Prepara(Venda);
    Chave(Venda, c);
    Venda.Open();
}

// For queries whose limits are named DATINI and DATFIM. They compare with BETWEEN, which includes
// both ends and the time of day: a Fim of the 31st at 00:00 leaves out what was recorded later
// that day.
void TDmhispro::AbrePeriodo(TCustomQuery& q, const TChaveGrade& c, const QDateTime& Inicio,
                            const QDateTime& Fim) {
    Prepara(q);
    Chave(q, c);
    q.ParamByName(QStringLiteral("DATINI"))->SetAsDateTime(Inicio);
    q.ParamByName(QStringLiteral("DATFIM"))->SetAsDateTime(Fim);
    q.Open();
}

void TDmhispro::AbreCompras(const TChaveGrade& c, const QDateTime& Inicio, const QDateTime& Fim) {
    AbrePeriodo(Compras, c, Inicio, Fim);
}

void TDmhispro::AbreConcor(const TChaveGrade& c) {
    Prepara(Concor);
    Chave(Concor, c);
    Concor.Open();
}

void TDmhispro::AbreTLPre(const TChaveGrade& c, const QDateTime& Inicio, const QDateTime& Fim) {
    AbrePeriodo(TLPre, c, Inicio, Fim);
}

void TDmhispro::AbreTLProTLGra(const TChaveGrade& c, const QDateTime& Inicio, const QDateTime& Fim) {
    Prepara(TLProTLGra);
    Chave(TLProTLGra, c, QStringLiteral("G"));
    Chave(TLProTLGra, c, QStringLiteral("P"));
    // The limits have other names in this query, which is why it does not go through AbrePeriodo.
    TLProTLGra.ParamByName(QStringLiteral("INIDAT"))->SetAsDateTime(Inicio);
    TLProTLGra.ParamByName(QStringLiteral("FIMDAT"))->SetAsDateTime(Fim);
    TLProTLGra.Open();
}

void TDmhispro::AbrePedidoDeCompra(const TChaveGrade& c, const QDateTime& Inicio, const QDateTime& Fim,
                                   const QVariant& Situacao) {
    // The status is set before AbrePeriodo, which binds the key and the period and opens the
    // query. A null or empty Situacao clears the parameter and so lists orders of any status; the
    // type is set beforehand because a null value carries none.
    qrPedidoDeCompra.Close();
    TParam* situacao = qrPedidoDeCompra.ParamByName(QStringLiteral("FLGEST"));
    situacao->DataType = TFieldType::ftString;
    if (Situacao.isNull() || Situacao.toString().isEmpty())
        situacao->Clear();
    else
        situacao->SetAsString(Situacao.toString());
    AbrePeriodo(qrPedidoDeCompra, c, Inicio, Fim);
}

void TDmhispro::AbreFiliais() {
    // The branches are read once and kept, so a change in TD_FIL shows only after the dataset is
    // closed. AbreEstoques, by contrast, reads again at each call.
    if (Filiais.Active()) return;
    Prepara(Filiais);
    Filiais.Open();
}

void TDmhispro::AbreEstoques() {
    Prepara(qr_Estoques);
    qr_Estoques.Open();
}

QList<int> TDmhispro::CodigosEstoques() {
    if (!qr_Estoques.Active()) AbreEstoques();
    QList<int> r;
    // The walk moves the cursor of a dataset that others may be showing, so the current row is
    // remembered and restored afterwards.
    const TBookmark marca = qr_Estoques.GetBookmark();
    for (qr_Estoques.First(); !qr_Estoques.Eof(); qr_Estoques.Next())
        r << qr_Estoques.FieldByName(QStringLiteral("CODTAB"))->AsInteger();
    if (qr_Estoques.BookmarkValid(marca)) qr_Estoques.GotoBookmark(marca);
    return r;
}

QStringList TDmhispro::CodigosFiliais() {
    AbreFiliais();
    QStringList r;
    for (Filiais.First(); !Filiais.Eof(); Filiais.Next())
        r << Filiais.FieldByName(QStringLiteral("CODFIL"))->AsString();
    // Unlike CodigosEstoques, this leaves the cursor on the first branch, wherever it stood
    // before.
    Filiais.First();
    return r;
}

bool TDmhispro::EhKit(const QString& Referencia) {
    Prepara(kit_);
    kit_.ParamByName(QStringLiteral("REFPRO"))->SetAsString(Referencia.trimmed());
    kit_.Open();
    const bool kit = !kit_.IsEmpty();
    kit_.Close();
    return kit;
}

// The caller supplies the finished statement with its values already in it, since no parameter is
// bound before the opening; AbreCustoMedio works the same way.
void TDmhispro::AbreSaldo(const QString& Sql) {
    Prepara(qrDin_Saldo);
    qrDin_Saldo.SQL.SetText(Sql);
    qrDin_Saldo.Open();
}

void TDmhispro::AbreCustoMedio(const QString& Sql) {
    Prepara(qrDin_CusMed);
    qrDin_CusMed.SQL.SetText(Sql);
    qrDin_CusMed.Open();
}

void TDmhispro::AbreGrafico(const TFiltroGrafico& Filtro) {
    // Closed first because the text itself changes with the filter: presentation, branches and
    // warehouse each alter the SQL.
    Prepara(qrDin_Grafico);
    MontaSQLGrafico(Filtro).AplicaEm(qrDin_Grafico);
    qrDin_Grafico.Open();
}

void TDmhispro::AbreGiro(const TFiltroGrafico& Filtro) {
    Prepara(qrDin_Giro);
    MontaSQLGiro(Filtro).AplicaEm(qrDin_Giro);
    qrDin_Giro.Open();
}

// Recalculates the average cost of one item in each branch of TD_FIL, all within one transaction.
// An exception in any branch skips the Commit at the end, so the branches done before it are not
// committed either.
void TDmhispro::CalculaCustoMedioFiliais(const TChaveGrade& c) {
    const QStringList filiais = CodigosFiliais();
    TCustomConnection* db = Conexao();
    TTransactionGuard transacao(db);
    Prepara(calculo_);
    // The text is set once, outside the loop; each pass changes only the values and executes it
    // again.
    calculo_.SQL.SetText(MontaSQLChamadaFuncao(
        QStringLiteral("CALCULACUSTOMEDIO(:CODFIL, :FILMAT, :CODMAT, :CODCOR, :CODTAM)")));
    for (const QString& filial : filiais) {
        calculo_.ParamByName(QStringLiteral("CODFIL"))->SetAsString(filial);
        calculo_.ParamByName(QStringLiteral("FILMAT"))->SetAsString(c.FilMat);
        calculo_.ParamByName(QStringLiteral("CODMAT"))->SetAsString(c.CodMat);
        // colour and size go as texts, as the function takes them
        calculo_.ParamByName(QStringLiteral("CODCOR"))->SetAsString(QString::number(c.CodCor));
        calculo_.ParamByName(QStringLiteral("CODTAM"))->SetAsString(QString::number(c.CodTam));
        calculo_.ExecSQL();
    }
    transacao.Commit();
}

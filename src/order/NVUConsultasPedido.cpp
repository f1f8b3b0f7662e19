/*
 * Builds the SQL text the order screen reads with: the header, its lines, their tasks and detail
 * lines, costs, product data for a new or repriced line, and services. Nothing here touches a
 * connection; the functions return a string, and the caller binds the named parameters and runs
 * it. Private helpers produce lists of columns and lists of joins that belong together: a column
 * list names table aliases that its join list declares, so a statement that takes one must take
 * the other. Joins are appended in dependency order, because a join can read just the aliases
 * placed before it. Arguments of the helpers are SQL fragments (aliases, column names, parameter
 * names), spliced into the text as they stand, not values.
 */
#include "order/NVUConsultasPedido.h"
#include "order/NVUImpressaoPedido.h"

#include "platform/DB.h"

#include <QRegularExpression>

namespace ConsultasPedido {
namespace {

// Puts a line break between the clauses and nothing else, so a part must be a complete clause and
// bring its own keyword, such as WHERE or AND. The break is also what keeps the last word of one
// clause apart from the first word of the next.
QString Junta(const QStringList& linhas) {
    return linhas.join(QLatin1Char('\n'));
}

// The columns of an address of the header under a prefix; CeplogVazio: null parts of the
// postal code count as empty.
QStringList ColunasEndereco(const QString& p, const QString& reg, const QString& tipo, bool CeplogVazio) {
    // The prefix does two jobs: it is the alias of the address row in TT_END and the start of the
    // output names. With p = EENT, reg = REGE and tipo = DENE, the list begins EENT.NUMEND AS
    // EENT_NUMEND and takes the type's text as DENE.DESEND AS EENT_APEEND. The three aliases must
    // be the ones given to JuncoesEndereco.
    QStringList c;
    for (const char* col : {"NUMEND", "CODFIL"})
        c << QStringLiteral("%1.%2 AS %1_%2").arg(p, QLatin1String(col));
    c << QStringLiteral("%1.DESEND AS %2_APEEND").arg(tipo, p);
    for (const char* col : {"ENDCOB", "ENDCOR", "BAIRRO", "NUMDOC", "INSEST", "ENDERE", "COMPLE", "CODCEP",
                            "CODDDD", "NUMFON", "NUMFAX", "LOCTRA", "REGIAO", "CODLOG", "FLGNAC", "ESTRAN",
                            "CONTAT", "NUMERO", "NOMCID", "SIGEST", "SIGNAT", "CODARC", "TIPARC"})
        c << QStringLiteral("%1.%2 AS %1_%2").arg(p, QLatin1String(col));
    // The region's own text is renamed to DESREG because the loop above has already used the
    // REGIAO name for the code stored in the address. Both are needed: the code is what the region
    // table is joined by.
    c << QStringLiteral("%1.REGIAO AS %2_DESREG").arg(reg, p);
    // The two forms differ when a part is null. With CODCEP 01310 and a null CODLOG, CONCAT gives
    // "01310-", while the || form gives null for the whole value. An address that was not found
    // therefore reads "-" in the first form and null in the second.
    c << (CeplogVazio
              ? QStringLiteral("CAST(CONCAT(%1.CODCEP, '-', %1.CODLOG) AS VARCHAR(10)) AS %1_CEPLOG").arg(p)
              : QStringLiteral("CAST(%1.CODCEP || '-' || %1.CODLOG AS VARCHAR(10)) AS %1_CEPLOG").arg(p));
    // CONCAT skips nulls, so this text is not null even when the address has no telephone or no
    // row was joined: it then holds the bare labels "Fone:" and "Fax:". A reader that wants to
    // know whether an address exists has to look at NUMEND, not here.
    c << QStringLiteral(
             "CAST(CONCAT('Fone: ', %1.CODDDD, ' ', %1.NUMFON, ' / Fax: ', %1.NUMFAX) AS VARCHAR(80)) "
             "AS %1_FONFAX")
             .arg(p);
    // As with the telephones, a missing address leaves the separator " - " rather than a null.
    c << QStringLiteral("CAST(CONCAT(%1.NOMCID, ' - ', %1.SIGEST) AS VARCHAR(70)) AS %1_CIDEST").arg(p);
    return c;
}

// fil and num are the names of the header columns that hold the address's branch and number, for
// example FILENT and NUMENT. The address is matched by customer and by that pair, since the same
// number can exist under another customer. The region and type joins read the address's alias, so
// they must stay after it. Outer joins keep the header when it has no such address.
QStringList JuncoesEndereco(const QString& p, const QString& reg, const QString& tipo, const QString& fil,
                            const QString& num) {
    return {QStringLiteral("  LEFT OUTER JOIN TT_END %1 ON %1.FILCLI = ORC.FILCLI AND %1.CODCLI = ORC.CODCLI"
                           " AND %1.CODFIL = ORC.%2 AND %1.NUMEND = ORC.%3")
                .arg(p, fil, num),
            QStringLiteral("  LEFT OUTER JOIN TD_REG %1 ON %1.CODTAB = %2.REGIAO").arg(reg, p),
            QStringLiteral("  LEFT OUTER JOIN TD_END %1 ON %1.CODTAB = %2.TIPEND").arg(tipo, p)};
}

// The tax parameters of a product in a state: the columns of TT_IUF and its domains under
// the aliases that end with Sufixo, named with NomeSufixo ("" or "_DEST").
QStringList ColunasIUF(const QString& s, const QString& nome) {
    // s goes at the end of the table aliases and nome at the end of the output names. With s = D
    // and nome = _DEST the first column is IUFD.REGESP AS IUF_REGESP_DEST; with both empty it is
    // IUF.REGESP AS IUF_REGESP. This is how the same parameters can be read twice in one SELECT
    // without a clash of names.
    QStringList c;
    const QString iuf = QStringLiteral("IUF") + s;
    for (const char* col : {"REGESP", "SUBTRI", "CALSUB", "REDSIM", "FLGRED", "MVAVEN", "MVAC07", "MVAC12",
                            "PERSRV", "INSAGR", "ICMISE", "REDICM", "REGESPIMP", "REDINT", "PERFCP"})
        c << QStringLiteral("%1.%2 AS IUF_%2%3").arg(iuf, QLatin1String(col), nome);
    // These values are not in TT_IUF itself, which holds just the codes: they come from the domain
    // rows that JuncoesIUF joins under the same s. A TT_IUF row whose code has no domain row gives
    // null here, and a product with no TT_IUF row gives null in the whole list.
    c << QStringLiteral("ICM%1.RESICM AS ICM_RESICM%2").arg(s, nome)
      << QStringLiteral("IES%1.RESIES AS IES_ICMSES%2").arg(s, nome)
      << QStringLiteral("IRE%1.PERRED AS IRE_ICMSRE%2").arg(s, nome)
      << QStringLiteral("IRE%1.REDCON AS IRE_REDCON%2").arg(s, nome)
      << QStringLiteral("IRE%1.APLCON AS IRE_APLCON%2").arg(s, nome)
      << QStringLiteral("IR1%1.PERIR1 AS IR1_ICMSR1%2").arg(s, nome)
      << QStringLiteral("IR2%1.PERIR2 AS IR2_ICMSR2%2").arg(s, nome)
      << QStringLiteral("IME%1.RESIME AS IME_ICMSME%2").arg(s, nome);
    return c;
}

// estado and regesp are SQL expressions, a column, a parameter or a CASE, and produto is an alias
// that offers FILMAT and CODMAT. The suffix s has to be the one passed to ColunasIUF, because the
// aliases are built from it on both sides.
QStringList JuncoesIUF(const QString& s, const QString& produto, const QString& estado,
                       const QString& regesp) {
    const QString iuf = QStringLiteral("IUF") + s;
    // The parameters are matched by product, state and tax regime together. There is no fall-back
    // to another regime: when this exact combination is absent the join gives nulls, and so do the
    // domain joins below, which start from its codes.
    QStringList j{
        QStringLiteral("  LEFT OUTER JOIN TT_IUF %1 ON %1.FILMAT = %2.FILMAT AND %1.CODMAT = %2.CODMAT"
                       " AND %1.ESTADO = %3 AND %1.REGESP = %4")
            .arg(iuf, produto, estado, regesp)};
    // Left, the domain table with its alias; right, the TT_IUF column that holds the domain's
    // code. The code's name often differs from the domain's: TD_IES is reached by REDESP and
    // TD_IRE by REDALI, so the pairing cannot be derived and must be kept by hand.
    const std::pair<const char*, const char*> dominios[] = {
        {"TD_TRI TRI", "CODTRI"}, {"TD_ICM ICM", "RESICM"}, {"TD_FIS FIS", "CODFIS"},
        {"TD_IES IES", "REDESP"}, {"TD_IME IME", "REDUME"}, {"TD_IRE IRE", "REDALI"},
        {"TD_IR1 IR1", "REDUC1"}, {"TD_IR2 IR2", "REDUC2"}, {"TD_CFP CFP", "CODCFP"}};
    for (const auto& [tabela, coluna] : dominios) {
        // The first word of the pair is the table and the rest is the alias, which then gets the
        // suffix. For "TD_TRI TRI" with s = D the result is LEFT OUTER JOIN TD_TRI TRID ON
        // TRID.CODTAB = IUFD.CODTRI. The blank between the two words is what section() cuts at, so
        // it must stay a single one.
        const QString t = QLatin1String(tabela);
        const QString alias = t.section(QLatin1Char(' '), 1) + s;
        j << QStringLiteral("  LEFT OUTER JOIN %1 %2 ON %2.CODTAB = %3.%4")
                 .arg(t.section(QLatin1Char(' '), 0, 0), alias, iuf, QLatin1String(coluna));
    }
    return j;
}

// The federal parameters of the product PRO and the municipal ones of IMU/ISS.
QStringList ColunasFederais() {
    // PRO is the product's own row in TT_PRO, joined by JuncoesFederais apart from the view V that
    // the statements use for descriptions and prices. The PRO_ prefix keeps these fields from
    // meeting columns of the same name in the view or the line.
    QStringList c;
    for (const char* col :
         {"ISEPIS", "SUBFED", "RETCOF", "COD_EX", "SITIPI", "SITPIS", "VLRPIS", "VLRCOF", "TIPMPB", "ORIPRO",
          "LOTONL", "FOR060", "VENPISIMP", "VENCOFIMP", "CODENQ", "IIPTPR", "CODCES", "PROCON"})
        c << QStringLiteral("PRO.%1 AS PRO_%1").arg(QLatin1String(col));
    // IMU_CODCID falls back to '0' when the product has no municipal row for the city, so a reader
    // can tell that case from a real city code without testing for null. The other municipal
    // columns stay null then.
    c << QStringLiteral("NCM.QTDLIM_PJ AS NCM_QTDLIM_PJ") << QStringLiteral("NCM.QTDLIM_PF AS NCM_QTDLIM_PF")
      << QStringLiteral("IMU.SITTRI AS IMU_SITTRI") << QStringLiteral("ISS.RESISS AS ISS_RESISS")
      << QStringLiteral("CAST(COALESCE(IMU.CODCID, '0') AS VARCHAR(7)) AS IMU_CODCID");
    return c;
}

// NCM is found through PRO and ISS through IMU, which fixes the order of these four joins. cidade
// is the SQL expression of the branch's city, and the municipal row has to match it, so the same
// product can be taxed differently in branches of two cities.
QStringList JuncoesFederais(const QString& produto, const QString& cidade) {
    return {
        QStringLiteral("  LEFT OUTER JOIN TT_PRO PRO ON PRO.FILMAT = %1.FILMAT AND PRO.CODMAT = %1.CODMAT")
            .arg(produto),
        QStringLiteral("  LEFT OUTER JOIN TT_NCM NCM ON NCM.CODNCM = PRO.CODNCM"),
        QStringLiteral("  LEFT OUTER JOIN TT_IMU IMU ON IMU.FILMAT = %1.FILMAT AND IMU.CODMAT = %1.CODMAT"
                       " AND IMU.CODCID = %2")
            .arg(produto, cidade),
        QStringLiteral("  LEFT OUTER JOIN TD_ISS ISS ON ISS.CODTAB = IMU.RESISS")};
}

// The tax columns and joins of a product line in the branch's state and in the customer's state.
struct TImpostos {
    // The columns name aliases such as IUF, IUFD, PRO and IMU that are declared nowhere but in
    // juncoes. Both lists must go into the same SELECT, at the same nesting level.
    QStringList colunas, juncoes;
};

// produto is the alias that carries FILMAT and CODMAT; uf, regesp and cidade are expressions for
// the branch's state, regime and city. The aliases they name must be joined before juncoes is
// appended. The text contains the parameter :UFCLIENTE, so a statement built with this needs the
// customer's state bound, even if its reader uses just the branch's columns.
TImpostos Impostos(const QString& produto, const QString& uf, const QString& regesp, const QString& cidade) {
    TImpostos t;
    // Several of these values appear again below under prefixed names, for example RESICM here and
    // ICM_RESICM from ColunasIUF; both names must go on existing for their readers. CODTRI is read
    // from the domain row and not from TT_IUF, so a code that is not registered in TD_TRI comes
    // out null, whereas CODFIS is given as stored.
    t.colunas << QStringLiteral("IUF.LUCSUB") << QStringLiteral("IUF.SUBTRI") << QStringLiteral("IUF.CODCFP")
              << QStringLiteral("IUF.CALSUB") << QStringLiteral("CFP.VENCON") << QStringLiteral("CFP.VENREV")
              << QStringLiteral("IUF.CODFIS") << QStringLiteral("ICM.RESICM")
              << QStringLiteral("IES.RESIES AS ICMSES") << QStringLiteral("IME.RESIME AS ICMSME")
              << QStringLiteral("IRE.PERRED AS ICMSRE") << QStringLiteral("IR1.PERIR1 AS ICMSR1")
              << QStringLiteral("IR2.PERIR2 AS ICMSR2") << QStringLiteral("ISS.RESISS")
              << QStringLiteral("TRI.CODTAB AS CODTRI");
    t.colunas << ColunasIUF(QString(), QString()) << ColunasIUF(QStringLiteral("D"), QStringLiteral("_DEST"))
              << ColunasFederais();
    // The customer's state is looked up with the branch's regime when both states are equal, and
    // with regime 0 otherwise. For a branch in SP with regime 3, a customer in SP reads the SP row
    // of regime 3, the same row as the branch's, while one in RJ reads the RJ row of regime 0. A
    // null :UFCLIENTE matches no row, which leaves the _DEST columns that come from these joins
    // null.
    t.juncoes << JuncoesFederais(produto, cidade) << JuncoesIUF(QString(), produto, uf, regesp)
              << JuncoesIUF(QStringLiteral("D"), produto, QStringLiteral(":UFCLIENTE"),
                            QStringLiteral("CASE WHEN %1 = :UFCLIENTE THEN %2 ELSE 0 END").arg(uf, regesp));
    return t;
}

// Price of the price table with the product's IPI added.
QString PrecoComIPI(const QString& preco) {
    // preco is a column expression and the statement must join TD_IPI as IPI. A price of 200 with
    // a rate of 10 gives 200 + 200 * 10 / 100 = 220; a product without a rate keeps its price, and
    // a null price stays null. The result has no outer parentheses, so it may stand alone or in a
    // CASE branch, but has to be wrapped before it is multiplied or divided.
    return QStringLiteral("%1 + %1 * COALESCE(IPI.RESIPI, 0) / 100").arg(preco);
}

// The grade is a kit, or its reference has a grade with kit components.
const QString kGradeKit =
    QStringLiteral("EXISTS (SELECT 1 FROM TT_KIT KK WHERE KK.FILMAT = %1.FILMAT AND KK.CODMAT = %1.CODMAT"
                   " AND KK.CODCOR = %1.CODCOR AND KK.CODTAM = %1.CODTAM)");
// This test is wider than kGradeKit: it starts from the reference, so a grade with no components
// of its own still counts when another grade of the same REFPRO has some. Its alias must offer
// REFPRO, whereas kGradeKit needs the four grade columns. HEADER_KIT uses the narrow test and the
// stock columns the wide one.
const QString kReferenciaKit = QStringLiteral(
    "EXISTS (SELECT 1 FROM TT_GRA GK INNER JOIN TT_KIT KK ON KK.FILMAT = GK.FILMAT AND KK.CODMAT = GK.CODMAT"
    " AND KK.CODCOR = GK.CODCOR AND KK.CODTAM = GK.CODTAM WHERE GK.REFPRO = %1.REFPRO)");

// Stock columns of a grade (alias G) in a balance row (SAL) with the pending quantities of
// a reserve branch and location. With Lidos, the kit test and the pending quantities, which
// several columns use, come from the join JuncaoEstoque under that alias, read once per row.
QStringList ColunasEstoque(const QString& g, const QString& filres, const QString& codmul, bool entrada,
                           bool saida, const QString& Lidos = QString()) {
    // One template for both directions: %3 becomes E for quantities still to come in and S for
    // those still to go out, and the other arguments are the same. A null answer counts as 0,
    // because a null would otherwise turn the whole stock sum into null.
    const QString pendente =
        QStringLiteral("COALESCE(PEDIDOPENDENTE(%1, %2.FILMAT, %2.CODMAT, %2.CODCOR, %2.CODTAM,"
                       " 'R', 'F', '%3', %4, 'F'), 0)");
    // The text below goes into up to three columns (ESTOQUE, QTDPEN and QTDENT_PEN), so without
    // Lidos it stands for as many function calls per row. With Lidos it is a plain column read.
    // COALESCE is still needed there, as the joined value can be null.
    const QString entradas = Lidos.isEmpty() ? pendente.arg(filres, g, QStringLiteral("E"), codmul)
                                             : QStringLiteral("COALESCE(%1.ENTRADAS, 0)").arg(Lidos);
    const QString saidas = Lidos.isEmpty() ? pendente.arg(filres, g, QStringLiteral("S"), codmul)
                                           : QStringLiteral("COALESCE(%1.SAIDAS, 0)").arg(Lidos);
    // The stock of a kit is asked for the branch and stock unit of the joined balance row, as of
    // today. A null counts as 0 and a fraction is dropped, so 2.7 counts as 2 whole kits.
    const QString saldoKit =
        QStringLiteral("TRUNC(COALESCE(SALDOKIT(TRUNC(AGORA()), %1.FILMAT, %1.CODMAT, %1.CODCOR, %1.CODTAM,"
                       " SAL.CODFIL, SAL.CODMUL), 0))")
            .arg(g);
    // The kit test reads the alias V even when the grade's alias is another one, as in Itens where
    // g is IOR. A statement that uses these columns must therefore join the product view as V,
    // before the stock join.
    const QString kit =
        Lidos.isEmpty() ? kReferenciaKit.arg(QStringLiteral("V")) : QStringLiteral("%1.KITREF").arg(Lidos);
    // a setting is the same for every row: read once per statement
    const QString parametro = Lidos.isEmpty()
                                  ? QStringLiteral("LEPARAMETROBOO('%1', '', '', '', '')")
                                  : QStringLiteral("(SELECT LEPARAMETROBOO('%1', '', '', '', ''))");
    // The first case that fits decides: a kit uses its computed stock, a product with CODSAL is
    // converted by FATCON, and the rest use the balance as stored, each less the reserved
    // quantity. In the converted case the stock and the reserve are cut to whole units separately.
    // With 25 in stock, 8 reserved and a factor of 6 this gives 4 - 1 = 3, while cutting the
    // difference 17 / 6 would give 2.
    QString estoque =
        QStringLiteral("CASE WHEN %1 THEN %2 - COALESCE(SAL.RESERV, 0)"
                       " WHEN V.CODSAL IS NOT NULL THEN TRUNC(COALESCE(SAL.QTDEST, 0) / NVLZ(V.FATCON, 1))"
                       " - TRUNC(COALESCE(SAL.RESERV, 0) / NVLZ(V.FATCON, 1))"
                       " ELSE COALESCE(SAL.QTDEST, 0) - COALESCE(SAL.RESERV, 0) END")
            .arg(kit, saldoKit);
    // Added after the END of the CASE, so the pending quantities apply to whichever case was
    // chosen. A free stock of 3 with 10 coming in and 4 going out gives 9 when both flags are set
    // and 3 when neither is. The parentheses put around the sum below keep it one column
    // expression.
    if (entrada) estoque += QStringLiteral(" + ") + entradas;
    if (saida) estoque += QStringLiteral(" - ") + saidas;
    // QTDEST is the stock before the reserve and, outside kits, in the balance's own unit, so it
    // need not equal ESTOQUE plus RESERV for a converted product. QTDPEN loses its sign: 4 in and
    // 10 out give 6. The last two columns depend on the system settings and not on the entrada and
    // saida flags, so they can be 0 while ESTOQUE includes the same quantity, and the reverse.
    return {
        QStringLiteral("CASE WHEN %1 THEN %2 ELSE COALESCE(SAL.QTDEST, 0) END AS QTDEST").arg(kit, saldoKit),
        QStringLiteral("COALESCE(SAL.RESERV, 0) AS RESERV"),
        QStringLiteral("(") + estoque + QStringLiteral(") AS ESTOQUE"),
        QStringLiteral("ABS(%1 - %2) AS QTDPEN").arg(entradas, saidas),
        QStringLiteral("CASE WHEN %1 = 'T' THEN %2 ELSE 0 END AS QTDENT_PEN")
            .arg(parametro.arg(QLatin1String("CONSID_ENTPEN_SALREA")), entradas),
        QStringLiteral("CASE WHEN %1 = 'T' THEN %2 ELSE 0 END AS QTDSAI_PEN")
            .arg(parametro.arg(QLatin1String("CONSID_SAIPEN_SALREA")), saidas)};
}

// The join of ColunasEstoque's values read once per row of the grade G (after G and V):
// OFFSET 0 keeps the planner from copying them into each column that uses them.
QString JuncaoEstoque(const QString& g, const QString& filres, const QString& codmul, const QString& Lidos) {
    // Supplies the three names that ColunasEstoque reads when it gets the same Lidos: KITREF,
    // ENTRADAS and SAIDAS. The row comes from the function, so it has to give one row per grade: a
    // second one would repeat the line in the result. With none, the outer join keeps the line and
    // the quantities count as 0. LATERAL is what lets the call use columns of the grade on its
    // left.
    return QStringLiteral("  LEFT OUTER JOIN LATERAL (SELECT %1 AS KITREF, PEN.ENTRADAS, PEN.SAIDAS"
                          " FROM PEDIDOSPENDENTES(%2, %3.FILMAT, %3.CODMAT, %3.CODCOR, %3.CODTAM,"
                          " 'R', 'F', %4, 'F') PEN OFFSET 0) %5 ON 1 = 1")
        .arg(kReferenciaKit.arg(QStringLiteral("V")), filres, g, codmul, Lidos);
}

// A document line's item as the pending quantities are asked for it: reserve branch, grade and
// location, written as a row's text (a null and an empty text stay apart).
QString ChavePendentes(const QString& g) {
    // The map's keys and the look-ups are both written by this function, since they match as text.
    // Column order and types must be alike on the two sides: a numeric 1 and a numeric 1.0 are
    // equal as numbers but give different text, and the look-up would then find nothing.
    return QStringLiteral(
               "CAST(ROW(%1.FILRES, %1.FILMAT, %1.CODMAT, %1.CODCOR, %1.CODTAM, %1.CODMUL) AS TEXT)")
        .arg(g);
}

// The pending quantities of each item of the document :CODFIL/:TIPPED/:NUMPED, asked once per
// item however many lines repeat it (a paint base tinted in many colours): a map from
// ChavePendentes to [ENTRADAS, SAIDAS], computed once per statement, that each line G reads.
// The map answers every line, so the values are those PEDIDOSPENDENTES gives the line itself.
QString JuncaoEstoqueDocumento(const QString& g, const QString& Lidos) {
    // This subselect uses parameters and no column of the line, which is what allows the database
    // to compute it once. DISTINCT makes ten lines of the same item one call. Rows with SERITE are
    // left out. An item absent from the map, or a document with no lines, reads as null, which
    // ColunasEstoque counts as 0.
    const QString mapa =
        QStringLiteral("(SELECT JSONB_OBJECT_AGG(%1, JSONB_BUILD_ARRAY(P.ENTRADAS, P.SAIDAS))"
                       " FROM (SELECT DISTINCT D.FILRES, D.FILMAT, D.CODMAT, D.CODCOR, D.CODTAM, D.CODMUL"
                       " FROM TT_IOR D WHERE D.CODFIL = :CODFIL AND D.TIPPED = :TIPPED"
                       " AND D.NUMPED = :NUMPED AND D.SERITE IS NULL) K"
                       " CROSS JOIN LATERAL PEDIDOSPENDENTES(K.FILRES, K.FILMAT, K.CODMAT, K.CODCOR,"
                       " K.CODTAM, 'R', 'F', K.CODMUL, 'F') P)")
            .arg(ChavePendentes(QStringLiteral("K")));
    // The inner SELECT has no table behind it, so it gives one row even if the item is not in the
    // map, and KITREF is known in that case too. ->> takes the array element as text, a JSON null
    // becoming an SQL null, and the cast turns it back into a number. The inner OFFSET 0 keeps the
    // look-up from being repeated for the two elements.
    return QStringLiteral("  LEFT OUTER JOIN LATERAL (SELECT %1 AS KITREF,"
                          " CAST(PEN.V ->> 0 AS NUMERIC) AS ENTRADAS, CAST(PEN.V ->> 1 AS NUMERIC) AS SAIDAS"
                          " FROM (SELECT %2 -> %3 AS V OFFSET 0) PEN OFFSET 0) %4 ON 1 = 1")
        .arg(kReferenciaKit.arg(QStringLiteral("V")), mapa, ChavePendentes(g), Lidos);
}

// Expense percentages of the product V under the price table, for a branch; federal columns
// of the product with the branch's own PIS and COFINS rates first.
QStringList ColunasDespesas(const QString& filial) {
    // Makes two separate function calls per row, F for the fixed and V for the variable
    // percentage. The output names are those of ColunasDespesasLidas, so a statement takes one of
    // the two lists, not both. Besides V it needs :FILPRE and :CODPRE bound; filial is an SQL
    // expression for the branch code.
    const QString despesa =
        QStringLiteral("DESPESAOPERACIONAL('%1', :FILPRE, :CODPRE, V.CLASS1, V.CLASS2, V.CLASS3,"
                       " V.CLASS4, V.DEPART, %2) AS %3");
    return {despesa.arg(QStringLiteral("F"), filial, QStringLiteral("PERFIX")),
            despesa.arg(QStringLiteral("V"), filial, QStringLiteral("PERVAR"))};
}

// The same percentages read together in one join per row of the product V (alias DPO).
QStringList ColunasDespesasLidas() {
    // Needs JuncaoDespesas in the same SELECT, which declares DPO.
    return {QStringLiteral("DPO.PERFIX AS PERFIX"), QStringLiteral("DPO.PERVAR AS PERVAR")};
}

// Reads classes and department of V, so it goes after that join. ON 1 = 1 with an outer join keeps
// the product's row when the function returns nothing; both percentages are then null.
QString JuncaoDespesas(const QString& filial) {
    return QStringLiteral(
               "  LEFT OUTER JOIN LATERAL DESPESASOPERACIONAIS(:FILPRE, :CODPRE, V.CLASS1, V.CLASS2,"
               " V.CLASS3, V.CLASS4, V.DEPART, %1) DPO ON 1 = 1")
        .arg(filial);
}

// Here filial is a table alias whose VENPIS and VENCOF are read, unlike in ColunasDespesas, where
// it is a branch code. The statement must also join IPI and IRR, and PRO, which comes with the
// joins of Impostos. Itens has no use for this list because its branch columns and PRO are on
// different levels.
QStringList ColunasFederaisDoProduto(const QString& filial) {
    return {QStringLiteral("COALESCE(IPI.RESIPI, 0) AS IPI_RESIPI"),
            QStringLiteral("COALESCE(IRR.RESIRR, 0) AS IRR_RESIRR"),
            QStringLiteral("NVLZ(%1.VENPIS, PRO.VENPIS) AS PRO_VENPIS").arg(filial),
            QStringLiteral("NVLZ(%1.VENCOF, PRO.VENCOF) AS PRO_VENCOF").arg(filial)};
}

} // namespace

// An ORDER BY column cannot be a bound parameter, so the text goes into the statement as given and
// is checked here first. Each part between commas must be a name, optionally with an alias before
// it and ASC or DESC after it, in either case. "IOR.ORDITE desc, NUMITE" passes; "UPPER(NUMITE)",
// "1" and "NUMITE," throw EDatabaseError, the last because its second part is empty. A blank text
// means IOR.NUMITE. It checks the form and not whether the column exists, which the database
// reports.
QString ValidaOrdem(const QString& Ordem) {
    static const QRegularExpression termo(
        QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)?(\\s+(ASC|DESC))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QString o = Ordem.trimmed().isEmpty() ? QStringLiteral("IOR.NUMITE") : Ordem.trimmed();
    for (const QString& t : o.split(QLatin1Char(',')))
        if (!termo.match(t).hasMatch())
            throw EDatabaseError(QStringLiteral("Ordenação inválida para os itens do pedido: ") + Ordem);
    return o;
}

// One column list serves three forms, so their fields have the same names and types. The ordinary
// form reads the header by :CODFIL, :TIPPED and :NUMPED. Vazio gives the fields with no row and
// needs no parameter. Contexto gives one row whose header columns are null but whose branch, state
// and configuration columns are filled, and needs just :CODFIL. If both flags are set, Contexto
// decides.
QString Cabecalho(bool Vazio, bool Contexto) {
    QStringList c;
    // stored columns of the header
    for (const char* col :
         {"CODFIL",    "TIPPED",    "NUMPED",    "PED_EM",     "DATENT", "FLGECO", "VLRADI",    "FILADI",
          "SEQADI",    "NUMECF",    "CUPFIS",    "ATU_EM",     "DATAPR", "DATVAL", "VLRTOT",    "MARCAS",
          "VLRSEG",    "VLRFRE",    "PESBRU",    "PESLIQ",     "ESPECI", "DOCNFP", "NUMNOT",    "NUMLOT",
          "LOJORI",    "NUMORI",    "SINALP",    "SINAL",      "VLRPAR", "TIPENT", "QTDPAR",    "VLRDES",
          "DATPRI",    "SEPARA",    "NATURE",    "CODFIN",     "FILPRE", "CODPRE", "LABORI",    "NUMLOR",
          "OBSERV",    "NUMAUT",    "NUMRES",    "TIPOBS",     "RESERV", "SIGNAT", "NUMSER",    "FILALC",
          "ABATIM",    "CODEXT",    "FILPGT",    "CODPGT",     "FILCLI", "CODCLI", "FILENT",    "NUMENT",
          "FILFAT",    "NUMFAT",    "FILCOB",    "NUMCOB",     "NUMBLO", "FILVEN", "CODVEN",    "FILUSU",
          "CODUSU",    "OBSORC",    "DATSEG",    "APRCLI",     "CODVPE", "MSGVPE", "DDDCLI",    "TELCLI",
          "EMIDES",    "NUMVOL",    "DESVOL",    "FLGBON",     "CODSEQ", "APROVA", "CHVAPR",    "PLACAS",
          "QTD_KM",    "FILGUI",    "CODGUI",    "TELEVE",     "CODSER", "PREDAV", "VLRSAD",    "CODVEI",
          "FILTRA",    "CODTRA",    "CODFRE",    "PESBRU_ENT", "JURPAR", "PLACAT", "PERMCPTOT", "VLRMCPTOT",
          "PERMCOTOT", "VLRMCOTOT", "PERLUCTOT", "VLRLUCTOT",  "EMAILC", "TIPPAG", "CODCCC",    "FILCUP",
          "SEQCUP",    "NUMPEDCOM", "ORIVEN",    "TIPDIG",     "TAXDIG"})
        c << QStringLiteral("ORC.") + QLatin1String(col);
    // values as loaded
    c << QStringLiteral("ORC.VLRADI AS OLD_VLRADI") << QStringLiteral("ORC.VLRFRE AS VLRFRE_CALC");
    // The same stored column is read a second time, so an OLD_ field starts equal to its live one,
    // null included, and can be compared with it after an edit.
    for (const char* col : {"SINAL", "QTDPAR", "VLRPAR", "VLRDES", "VLRFRE", "TELEVE", "DATPRI", "DATSEG"})
        c << QStringLiteral("ORC.%1 AS OLD_%1").arg(QLatin1String(col));
    // The name stored in the header itself gets an alias of its own because NOMCLI is taken
    // further down by the customer record. The two can differ, and this is the one that exists
    // when the header has no registered customer.
    c << QStringLiteral("ORC.NOMCLI AS CLI_SEM_CADASTRO")
      << QStringLiteral("CAST(ORC.CODFIL AS VARCHAR(3)) AS CODFIL_COPIADO")
      << QStringLiteral("CAST(ORC.TIPPED AS VARCHAR(1)) AS TIPPED_COPIADO")
      << QStringLiteral("CAST(ORC.NUMPED AS VARCHAR(8)) AS NUMPED_COPIADO");
    // work columns the screen sets
    c << QStringLiteral("CAST('F' AS VARCHAR(1)) AS EXPIROU");
    // The casts set the field's type and scale. A bare 0 would make an integer field, and the
    // amounts later written to it would not fit. Amounts get two decimals here, percentages four
    // in the next loop, and the last group is floating point.
    for (const char* col : {"TOTPRM", "TOTPRMSEMDES", "OLD_TOTSUB"})
        c << QStringLiteral("CAST(0 AS NUMERIC(15,2)) AS ") + QLatin1String(col);
    for (const char* col : {"TAXDES", "OLD_TAXDES", "TAXDES_DESC", "TAXDES_ACRE"})
        c << QStringLiteral("CAST(0 AS NUMERIC(15,4)) AS ") + QLatin1String(col);
    for (const char* col : {"TOTDESITE", "TOTENTITE", "VLRDES_DESC", "VLRDES_ACRE"})
        c << QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS ") + QLatin1String(col);
    c << QStringLiteral("CAST('F' AS CHAR(1)) AS NOVO_ORCAMENTO");
    for (const char* col : {"COPIADO", "DAV_GRAVAR", "INSERINDO", "TEM_ACORDO"})
        c << QStringLiteral("CAST('F' AS VARCHAR(1)) AS ") + QLatin1String(col);
    const std::pair<const char*, const char*> marcas[] = {{"ONEXPANDIDO", "]E["},  {"OFFEXPANDIDO", "[E]"},
                                                          {"ONCOMPRIMIDO", "]C["}, {"OFFCOMPRIMIDO", "[C]"},
                                                          {"ONOITAVOS", "]8["},    {"ONSEXTOS", "]6["}};
    for (const auto& [nome, valor] : marcas)
        c << QStringLiteral("CAST('%1' AS VARCHAR(3)) AS %2").arg(QLatin1String(valor), QLatin1String(nome));

    // computed columns
    const QString linhas =
        QStringLiteral("FROM TT_IOR LIN WHERE LIN.CODFIL = ORC.CODFIL AND LIN.TIPPED = ORC.TIPPED"
                       " AND LIN.NUMPED = ORC.NUMPED");
    // A null state counts as 'A'. Without the COALESCE, a comparison of null with 'C' is not true
    // and such a line would drop out of the sums. The text without this condition stays in use
    // where cancelled lines matter as well. Both begin at FROM and end inside the WHERE, so a
    // further condition is added with AND.
    const QString abertas = linhas + QStringLiteral(" AND COALESCE(LIN.FLGEST, 'A') <> 'C'");
    // A stored 'R' is shown as 'A', so a reader of FLGEST sees a reserved document as an open one.
    // Whether lines are reserved is told by ESTA_RESERVADO, which looks at the lines themselves.
    c << QStringLiteral("CAST('00' || ORC.NUMPED AS CHAR(10)) AS NUMPED2")
      << QStringLiteral("CAST(CASE WHEN ORC.FLGEST = 'R' THEN 'A' ELSE ORC.FLGEST END AS CHAR(1)) AS FLGEST")
      << QStringLiteral(
             "CAST(CASE WHEN ORC.FILADI IS NOT NULL THEN 'T' ELSE 'F' END AS CHAR(1)) AS ADIANTAMENTO_PAGO")
      << QStringLiteral("CASE WHEN ORC.DOCNFP = '00000000000000' THEN 1 ELSE 0 END AS STTNFP");
    // Three fields with the same start value: branch and code of the payment plan joined. CONCAT
    // makes it an empty text, not null, when the header has no plan.
    for (const char* col : {"FILCODPLA", "OLD_FILCODPLA", "PLA_CODIGO_CALC"})
        c << QStringLiteral("CAST(CONCAT(ORC.FILPGT, ORC.CODPGT) AS VARCHAR(6)) AS ") + QLatin1String(col);
    // With VLRTOT 1050, VLRFRE 50, VLRDES 100 and VLRSAD 20, TOTITE is 880. TOTITESUB leaves
    // VLRSAD out and adds the lines' VLRSUB: with 30 of it, 1050 - 50 - 100 + 30 = 930. TOTSUB is
    // null for a document without open lines, while TOTITESUB counts that as 0. ESTA_RESERVADO has
    // three answers: null for no lines at all, 'T' when at least one is reserved, 'F' otherwise.
    c << QStringLiteral("ORC.SINAL + ORC.QTDPAR * ORC.VLRPAR AS VLRTOTPAR")
      << QStringLiteral(
             "ORC.VLRTOT - COALESCE(ORC.VLRFRE, 0) - ORC.VLRDES - COALESCE(ORC.VLRSAD, 0) AS TOTITE")
      << QStringLiteral("(SELECT SUM(LIN.VLRSUB) %1) AS TOTSUB").arg(abertas)
      << QStringLiteral("(SELECT SUM(LIN.VLRIPIFRE) %1) AS TOTVLRIPIFRE").arg(abertas)
      << QStringLiteral("ROUND((ORC.VLRTOT - COALESCE(ORC.VLRFRE, 0) - ORC.VLRDES)"
                        " + COALESCE((SELECT SUM(LIN.VLRSUB) %1), 0), 2) AS TOTITESUB")
             .arg(abertas)
      << QStringLiteral("(SELECT CAST(CASE WHEN COUNT(*) = 0 THEN NULL"
                        " WHEN SUM(CASE WHEN LIN.FLGEST = 'R' THEN 1 ELSE 0 END) > 0 THEN 'T' ELSE 'F' END"
                        " AS VARCHAR(1)) %1) AS ESTA_RESERVADO")
             .arg(linhas)
      << QStringLiteral("ORC.VLRTOT + COALESCE(ORC.VLRFRE, 0) - ORC.VLRDES AS PLA_TOTITE_CALC")
      << QStringLiteral("CAST(CASE WHEN CLI.FLGTIP = 0 THEN CONCAT(TRIM(CLI.NOMCLI), ' ', TRIM(CLI.ULTNOM))"
                        " ELSE CLI.NOMCLI END AS VARCHAR(160)) AS NOME_COMPLETO")
      << QStringLiteral("COALESCE(CLI.NUMDOC, VIN.NUMDOC) AS CLI_NUMDOC")
      << QStringLiteral(
             "CAST(CASE WHEN CLI.FLGTIP = 0 THEN 'CPF:' ELSE 'CNPJ:' END AS VARCHAR(5)) AS DOCUMENTO")
      << QStringLiteral("CAST(CASE CLI.CODSEX WHEN 0 THEN 'Não conhecido' WHEN 1 THEN 'Masculino'"
                        " WHEN 2 THEN 'Feminino' END AS VARCHAR(254)) AS SEXO")
      << QStringLiteral(
             "CAST(CASE CLI.ESTCIV WHEN 0 THEN 'Indefinido' WHEN 1 THEN 'Solteiro' WHEN 2 THEN 'Casado'"
             " WHEN 3 THEN 'Viuvo' WHEN 4 THEN 'Divorciado' WHEN 5 THEN 'União Estável' END"
             " AS VARCHAR(254)) AS EST_CIVIL")
      << QStringLiteral("CAST(CONCAT('(', SPC.DDDCEL, ')', SPC.NUMCEL) AS VARCHAR(30)) AS CELULAR_CLIENTE")
      << QStringLiteral(
             "CAST(CASE SPC.TIPRES WHEN 0 THEN 'Alugada' WHEN 1 THEN 'Financiada' WHEN 2 THEN 'Própria'"
             " WHEN 3 THEN 'Mora com parentes' WHEN 4 THEN 'Mora no trabalho' WHEN 5 THEN 'Não informada'"
             " END AS VARCHAR(30)) AS TIPO_RES")
      << QStringLiteral("CAST(CASE SPC.TIPRES WHEN 0 THEN 'Alugada' WHEN 1 THEN 'Financiada' ELSE '' END"
                        " AS VARCHAR(30)) AS ONUS")
      << QStringLiteral(
             "CAST(CASE WHEN SPC.NUMTEL IS NULL THEN ' ' ELSE CONCAT('(', SPC.NUMCOD, ')', SPC.NUMTEL) END"
             " AS VARCHAR(30)) AS FONE_TRA")
      << QStringLiteral(
             "CAST(CASE WHEN SPC.TELCON IS NULL THEN ' ' ELSE CONCAT('(', SPC.NUMCOC, ')', SPC.TELCON) END"
             " AS VARCHAR(30)) AS FONE_CON");
    // Left, the output name; right, the flag in the credit record. Whatever is not 'T' reads as
    // "Não", including a customer with no credit record.
    const std::pair<const char*, const char*> simNao[] = {
        {"CHEQUE", "TEM_TC"}, {"CAR_CRED", "TEM_CC"}, {"CAR_LOJA", "CARLOJ"}, {"TEM_AUTO", "TEMAUT"}};
    for (const auto& [nome, coluna] : simNao)
        c << QStringLiteral("CAST(CASE WHEN SPC.%1 = 'T' THEN 'Sim' ELSE 'Não' END AS VARCHAR(3)) AS %2")
                 .arg(QLatin1String(coluna), QLatin1String(nome));
    // QTDENT is the number of trips by weight: with a vehicle limit of 1000, a gross weight of 900
    // gives 1 and 2600 gives 3; no vehicle or no limit gives 1. NULLIF stays although zero is
    // tested first, because SQL does not promise to evaluate an OR from left to right. The two
    // CHAVEPARCEIRO fields are built alike so that they can be compared. DFIL_REGTRILUC folds two
    // branch columns into one letter: E or S when REGTRI is 'S', otherwise R or P by TIPLUC.
    c << QStringLiteral("CAST(CONCAT(ORC.FILENT, ORC.NUMENT) AS VARCHAR(7)) AS ENDENT")
      << QStringLiteral("CAST(CONCAT(ORC.FILCOB, ORC.NUMCOB) AS VARCHAR(7)) AS ENDCOB")
      << QStringLiteral("CAST(CONCAT(ORC.FILFAT, ORC.NUMFAT) AS VARCHAR(7)) AS ENDFAT")
      << QStringLiteral("CAST(CONCAT(FIL.ENDERE, ' ', FIL.COMPLE, ', ', FIL.NUMERO, ', ', FIL.BAIRRO)"
                        " AS VARCHAR(254)) AS ENDERECO")
      << QStringLiteral("CAST(CONCAT('(', FIL.DDDFIL, ') ', FIL.FONFIL) AS VARCHAR(30)) AS FONFIL")
      << QStringLiteral(
             "CAST(CONCAT('(', TRIM(EENT.CODDDD), ') ', TRIM(EENT.NUMFON)) AS VARCHAR(30)) AS FONCLI")
      << QStringLiteral("CAST(CASE ORC.TIPPED WHEN 'O' THEN 'ORCAMENTO' WHEN 'S' THEN 'ORDEM DE SERVICO'"
                        " WHEN 'P' THEN 'PRE-VENDA' ELSE '' END AS VARCHAR(254)) AS DES_TIPPED")
      << QStringLiteral("CAST(CASE ORC.TIPPED WHEN 'O' THEN 'DAV: ' WHEN 'S' THEN 'DAV-OS: ' ELSE '' END"
                        " AS VARCHAR(254)) AS DES_DAV")
      << QStringLiteral(
             "CAST(CASE WHEN EXISTS (SELECT 1 %1 AND LIN.FLGEST = 'E') THEN 'T' ELSE 'F' END AS CHAR(1))"
             " AS TEM_ITEM_FATURADO")
             .arg(linhas)
      << QStringLiteral("CAST(CASE ORC.PREDAV WHEN 'D' THEN 'DAV' WHEN 'P' THEN 'Pré-venda' ELSE '' END"
                        " AS VARCHAR(254)) AS DESPREDAV")
      << QStringLiteral("COALESCE(VEI.PESMAX, 0) AS PESMAX")
      << QStringLiteral("CASE WHEN COALESCE(VEI.PESMAX, 0) = 0 OR TRUNC(COALESCE(ORC.PESBRU, 0) / "
                        "NULLIF(VEI.PESMAX, 0)) < 1"
                        " THEN 1 ELSE ROUND(COALESCE(ORC.PESBRU, 0) / NULLIF(VEI.PESMAX, 0)) END AS QTDENT")
      << QStringLiteral("(SELECT SUM(LIN.QTDITE) %1) AS TOTQTDITE").arg(abertas)
      << QStringLiteral("CAST(CONCAT(CFG.VC_FILCLI, CFG.VC_CODCLI) AS VARCHAR(9)) AS CFG_CHAVEPARCEIRO")
      << QStringLiteral("CAST(CONCAT(ORC.FILCLI, ORC.CODCLI) AS VARCHAR(9)) AS ORC_CHAVEPARCEIRO")
      << QStringLiteral("ORC.VLRTOT - COALESCE(ORC.VLRFRE, 0) - ORC.VLRDES AS VLRTOT_BRU")
      << QStringLiteral("COALESCE(FIL.PEROPE, 0) AS PEROPE")
      << QStringLiteral("COALESCE(FIL.PEROPEFIX, 0) AS PEROPEFIX")
      << QStringLiteral(
             "CAST(CASE WHEN FIL.REGTRI = 'S' THEN CASE WHEN FIL.TRISIM = 'O' THEN 'E' ELSE 'S' END"
             " WHEN FIL.TIPLUC = 'R' THEN 'R' ELSE 'P' END AS CHAR(1)) AS DFIL_REGTRILUC")
      << QStringLiteral("CUP.NUMERO AS CUP_NUMERO");
    // the largest number of instalments due on one day (a form both database kinds accept)
    for (const char* col : {"QTDPARENT", "OLD_QTDPARENT"})
        c << QStringLiteral(
                 "(SELECT MAX(Q.QTD) FROM (SELECT COUNT(*) AS QTD FROM TT_POR POR"
                 " WHERE POR.CODFIL = ORC.CODFIL AND POR.TIPPED = ORC.TIPPED AND POR.NUMPED = ORC.NUMPED"
                 " GROUP BY POR.DATVEN) Q) AS %1")
                 .arg(QLatin1String(col));

    // joined rows
    c << QStringLiteral("VEN.NOMUSU AS VEND_NOMUSU") << QStringLiteral("VEN.APEUSU AS VEND_APEUSU")
      << QStringLiteral("VEN.E_MAIL AS VEND_E_MAIL") << QStringLiteral("VEN.PERCOM AS VEND_PERCOM")
      << QStringLiteral("USU.NOMUSU AS SUP_NOMUSU") << QStringLiteral("USU.APEUSU AS SUP_APEUSU")
      << ImpressaoPedido::ColunaSupervisorLiberou(QStringLiteral("ORC"));
    // The prefix separates the plan's fields from the header's. A few more plan columns follow
    // under shorter names, so a column added here has to be checked against those too. A header
    // without a plan has nulls in these.
    for (const char* col :
         {"APEPGT", "CODCOB", "PRAIDE", "PARIDE", "PRIIDE", "DE1IDE", "JURTOT", "PREINF", "FLGESP",
          "ENTVLR", "PRIMIN", "PRIMAX", "PARMIN", "PARMAX", "DE1MIN", "DE1MAX", "DESPGT", "VLRMIN",
          "VLRMAX", "DATMIN", "DATMAX", "PRAMIN", "PRAMAX", "PZOMIN", "PZOMAX", "JURFLX", "INDDES"})
        c << QStringLiteral("PLA.%1 AS PLA_%1").arg(QLatin1String(col));
    c << QStringLiteral("PLA.PERENT") << QStringLiteral("PLA.PERCOM")
      << QStringLiteral("PLA.CATEG1 AS PLACT1") << QStringLiteral("PLA.CATEG2 AS PLACT2")
      << QStringLiteral("PLA.CATEG3 AS PLACT3");
    c << QStringLiteral("CLI.NOMCLI") << QStringLiteral("CLI.ULTNOM") << QStringLiteral("CLI.SIMPLE")
      << QStringLiteral("CLI.FLGTIP AS CLI_FLGTIP") << QStringLiteral("CLI.DETTIP AS CLI_DETTIP")
      << QStringLiteral("CLI.ENTISE AS CLI_ENTISE") << QStringLiteral("CLI.INSEST AS CLI_INSEST")
      << QStringLiteral("CLI.SIGNAT AS CLI_SIGNAT") << QStringLiteral("CLI.CONTRIBUINTE AS CLI_CONTRIBUINTE");
    for (const char* col : {"DATNAS", "INSEST", "ID_ORG", "ID_EST", "ID_DAT", "NUMDOC", "NOMTRA", "DDTCON",
                            "TELCON", "CONJUG", "CATEG1", "CATEG2", "CATEG3"})
        c << QStringLiteral("CLI.") + QLatin1String(col);
    c << QStringLiteral("CLI.E_MCON AS CLI_EMAIL") << QStringLiteral("CLI.LIMPAR AS PREMAX")
      << QStringLiteral("CLI.VALOR1 AS LIMTOT") << QStringLiteral("CLI.TOTATR AS TOTABE")
      << QStringLiteral("CLI.SUFRAM AS CLI_SUFRAM") << QStringLiteral("CLI.ISENTO AS CLI_ISENTO")
      << QStringLiteral("CLI.TIPDOC AS CLI_TIPDOC");
    // E_MAIL comes from the credit record. CLI_EMAIL above is another address, E_MCON of the
    // customer record, so the two fields are not interchangeable.
    for (const char* col :
         {"MORMES", "FIRATU", "ENDERE", "COMPLE", "SALBAS", "FIRCON", "ENDCO1", "ENDCO2", "SALBAC", "E_MAIL"})
        c << QStringLiteral("SPC.") + QLatin1String(col);
    c << QStringLiteral("OCU.DESOCU AS OCU_CLI") << QStringLiteral("OCC.DESOCU AS OCU_CON");
    // The second address is the one that treats null postal code parts as empty, so its CEPLOG is
    // "-" where the other two give null. OLD_EENT_SIGEST takes the state of EFAT despite its name;
    // that is also the state EST2 is joined by.
    c << ColunasEndereco(QStringLiteral("EENT"), QStringLiteral("REGE"), QStringLiteral("DENE"), false)
      << ColunasEndereco(QStringLiteral("EFAT"), QStringLiteral("REGF"), QStringLiteral("DENF"), true)
      << ColunasEndereco(QStringLiteral("ECOB"), QStringLiteral("REGC"), QStringLiteral("DENC"), false)
      << QStringLiteral("EFAT.SIGEST AS OLD_EENT_SIGEST");
    c << QStringLiteral("TPR.DESPRE") << QStringLiteral("TPR.CATEG1 AS TPRCT1")
      << QStringLiteral("TPR.CATEG2 AS TPRCT2") << QStringLiteral("TPR.CATEG3 AS TPRCT3")
      << QStringLiteral("APR.DESAPR") << QStringLiteral("VPE.MOTVPE") << QStringLiteral("SER.MODNOT");
    c << QStringLiteral("FIL.PATPED") << QStringLiteral("FIL.RAZSOC") << QStringLiteral("FIL.CGCFIL")
      << QStringLiteral("FIL.UFLOJA") << QStringLiteral("FIL.NOMFIL") << QStringLiteral("MUN.NOMCID");
    for (const char* col :
         {"UFLOJA", "BASICM_MAJ", "RED_CF", "SUBSTITUTA", "TRISIM", "REGESP", "PERCRE", "VENPIS", "VENCOF",
          "ALISIM_ICMS", "OBS_DES_ST", "TIPCOM", "DESIPITRA", "SERRPS", "DESIPI"})
        c << QStringLiteral("FIL.%1 AS DFIL_%1").arg(QLatin1String(col));
    c << QStringLiteral("CFG.ENVIAR_ENTREGA");
    for (const char* col :
         {"TRANSPICM", "PERPARICM", "PERIPITRA", "PERIPIATA", "CLIREVSEMIE", "CKPACONSFI", "DESCPMORD"})
        c << QStringLiteral("CFG.%1 AS CFG_%1").arg(QLatin1String(col));
    // DEST_ describes the state of the branch and DEST2_ the state of the EFAT address. The second
    // group is null when that address is missing, and so in the context form as well.
    for (const char* col : {"PERICM", "ICMINT", "NORINT", "ICMIMP", "ESTADO", "BASMAR"})
        c << QStringLiteral("EST.%1 AS DEST_%1").arg(QLatin1String(col))
          << QStringLiteral("EST2.%1 AS DEST2_%1").arg(QLatin1String(col));
    // The operation read here is the one the configuration names in NATVEN, not the NATURE stored
    // in the header. It therefore has values in the context form too, where there is no header.
    for (const char* col :
         {"TRIBUT", "SERVIN", "TIPNAT", "CSTNOR", "CST_ST", "NATDEN", "NATFOR", "FINANC", "CONLOC"})
        c << QStringLiteral("NAT.%1 AS DNAT_%1").arg(QLatin1String(col));
    c << QStringLiteral("NAT.CODTAB AS DNAT_CODTAB");

    // In the context form a one-row table is joined to TT_ORC by a condition that is never true,
    // which yields one row with nulls for the whole header. The column expressions above then need
    // no second version. Joins keyed by header columns simply find nothing.
    QStringList s{
        QStringLiteral("SELECT ") + c.join(QStringLiteral(",\n       ")),
        Contexto ? QStringLiteral("  FROM (SELECT 1 AS UM) NOVO LEFT OUTER JOIN TT_ORC ORC ON 1 = 0")
                 : QStringLiteral("  FROM TT_ORC ORC"),
        QStringLiteral("  LEFT OUTER JOIN TT_CLI CLI ON CLI.FILCLI = ORC.FILCLI AND CLI.CODCLI = ORC.CODCLI"),
        QStringLiteral("  LEFT OUTER JOIN TT_SPC SPC ON SPC.FILCLI = CLI.FILCLI AND SPC.CODCLI = CLI.CODCLI"),
        QStringLiteral("  LEFT OUTER JOIN TD_OCU OCU ON OCU.CODTAB = SPC.CODOCU"),
        QStringLiteral("  LEFT OUTER JOIN TD_OCU OCC ON OCC.CODTAB = SPC.CONOCU"),
        QStringLiteral("  LEFT OUTER JOIN TT_PLA PLA ON PLA.FILPGT = ORC.FILPGT AND PLA.CODPGT = ORC.CODPGT"),
        QStringLiteral(
            "  LEFT OUTER JOIN TT_CLI VIN ON VIN.FILCLI = CLI.FILVIN AND VIN.CODCLI = CLI.CODVIN")};
    // The EFAT join must come before the next group, where EST2 takes its state from it.
    s << JuncoesEndereco(QStringLiteral("EENT"), QStringLiteral("REGE"), QStringLiteral("DENE"),
                         QStringLiteral("FILENT"), QStringLiteral("NUMENT"))
      << JuncoesEndereco(QStringLiteral("EFAT"), QStringLiteral("REGF"), QStringLiteral("DENF"),
                         QStringLiteral("FILFAT"), QStringLiteral("NUMFAT"))
      << JuncoesEndereco(QStringLiteral("ECOB"), QStringLiteral("REGC"), QStringLiteral("DENC"),
                         QStringLiteral("FILCOB"), QStringLiteral("NUMCOB"));
    // FIL comes before MUN and EST, and CFG before NAT, because they read from it. In the context
    // form the branch comes from the parameter, since ORC.CODFIL is null there. TT_CFG is joined
    // without a key, so it has to hold a single row: with two, the header would come back twice.
    s << QStringLiteral("  LEFT OUTER JOIN TT_USU VEN ON VEN.FILUSU = ORC.FILVEN AND VEN.CODUSU = ORC.CODVEN")
      << QStringLiteral("  LEFT OUTER JOIN TT_USU USU ON USU.FILUSU = ORC.FILUSU AND USU.CODUSU = ORC.CODUSU")
      << QStringLiteral("  LEFT OUTER JOIN TT_TPR TPR ON TPR.CODFIL = ORC.FILPRE AND TPR.CODPRE = ORC.CODPRE")
      << QStringLiteral("  LEFT OUTER JOIN TD_APR APR ON APR.APROVA = ORC.APROVA AND APR.CODTAB = ORC.CHVAPR")
      << (Contexto ? QStringLiteral("  LEFT OUTER JOIN TD_FIL FIL ON FIL.CODFIL = :CODFIL")
                   : QStringLiteral("  LEFT OUTER JOIN TD_FIL FIL ON FIL.CODFIL = ORC.CODFIL"))
      << QStringLiteral("  LEFT OUTER JOIN TT_MUN MUN ON TO_CHAR(MUN.CODIGO) = FIL.CODCID")
      << QStringLiteral("  LEFT OUTER JOIN TD_VPE VPE ON VPE.CODTAB = ORC.CODVPE")
      << QStringLiteral("  LEFT OUTER JOIN TD_SER SER ON SER.CODSER = ORC.CODSER")
      << QStringLiteral("  LEFT OUTER JOIN TD_VEI VEI ON VEI.CODTAB = ORC.CODVEI")
      << QStringLiteral("  LEFT OUTER JOIN TD_EST EST ON EST.ESTADO = FIL.UFLOJA")
      << QStringLiteral("  LEFT OUTER JOIN TD_EST EST2 ON EST2.ESTADO = EFAT.SIGEST")
      << QStringLiteral("  LEFT OUTER JOIN TT_CFG CFG ON 1 = 1")
      << QStringLiteral("  LEFT OUTER JOIN TD_NAT NAT ON NAT.CODTAB = CFG.NATVEN")
      << QStringLiteral(
             "  LEFT OUTER JOIN TT_CUP CUP ON CUP.CODFIL = ORC.FILCUP AND CUP.SEQUEN = ORC.SEQCUP");
    // A condition on ORC would remove the context row, whose header columns are null, so that form
    // gets no WHERE at all.
    if (Contexto)
        ; // the one row of the branch's context
    else if (Vazio)
        s << QStringLiteral(" WHERE 1 = 0");
    else
        s << QStringLiteral(" WHERE ORC.CODFIL = :CODFIL") << QStringLiteral("   AND ORC.TIPPED = :TIPPED")
          << QStringLiteral("   AND ORC.NUMPED = :NUMPED");
    return Junta(s);
}

// Works in two levels. The inner SELECT reads the line with its product, price, stock and branch;
// the outer one calls that whole result IOR again and adds the tax joins, which use branch columns
// the inner level has already fetched. An inner name used twice could not be referred to outside,
// hence the many renamed columns. Besides the document key, it needs :DCODFIL, :FILPRE, :CODPRE
// and :UFCLIENTE; SemChave removes the key.
QString Itens(const TOpcoesItens& o) {
    // Checked before anything is built, so a bad order throws at once. It is applied to the outer
    // SELECT, where IOR also offers the computed columns, and they can be sorted by as well.
    const QString ordem = ValidaOrdem(o.Ordem);
    // a line counts as promotional
    const QString promo =
        QStringLiteral("(((COALESCE(IOR.PROMOC, 'N') <> 'N' AND COALESCE(ORC.FLGBON, 'F') <> 'T')"
                       " OR ORC.FLGBON = 'T') AND COALESCE(IOR.PREMANCAM, 'F') <> 'T')");
    // The price charged as a percentage of VLRENT: 90 against 100 gives 90, and TAXDES then
    // subtracts 100 to get -10. A negative rate is thus a discount and a positive one an increase.
    const QString razao = QStringLiteral("IOR.VLRITE * 100 / NVLZ(IOR.VLRENT, IOR.VLRITE)");
    const QString semAbat = QStringLiteral("COALESCE(IOR.VLRABA, 0) = 0");
    // The line's VLRABA spread over its quantity, negated so that it has the sign of an ordinary
    // discount: 12 over 4 units gives -3. NULLIF turns a zero quantity into null and COALESCE into
    // 0, which avoids a division by zero.
    const QString abatUnit = QStringLiteral("COALESCE(-IOR.VLRABA / NULLIF(IOR.QTDITE, 0), 0)");
    // BSC is the one row, if there is one, that the inner joins pick for the line; a row not
    // cancelled is preferred to a cancelled one, then the highest ID. When it exists, description,
    // packaging text and weights come from the tint and not from the product.
    const QString tinta = QStringLiteral("BSC.ID IS NOT NULL");
    // Ties a child table to the current line. It names the child X, so a subselect that uses this
    // text must give its table that alias.
    const QString chaveLinha =
        QStringLiteral("X.FILPED = IOR.CODFIL AND X.TIPPED = IOR.TIPPED AND X.NUMPED = IOR.NUMPED"
                       " AND X.NUMITE = IOR.NUMITE");

    QStringList c;
    // the line's stored columns
    for (const char* col :
         {"CODFIL",  "TIPPED",  "NUMPED",  "NUMITE",  "FILMAT",    "CODMAT",    "CODCOR",    "CODTAM",
          "ATU_EM",  "PROMOC",  "QTDITE",  "VLRITE",  "FILFOR",    "CODFOR",    "QTDENT",    "PREUNI",
          "ENTREG",  "RESULT",  "VLRENT",  "NUMFOR",  "VLRCUS",    "VLRPGT",    "MONTAR",    "PHOMAR",
          "PHOTIP",  "PHOISO",  "PHOOUT",  "FILRES",  "SEQIVE",    "NUMIVE",    "FILIVE",    "FILPAR",
          "CODPAR",  "TIPPAR",  "FILUSU",  "CODUSU",  "APLICA",    "REPETE",    "PERIOD",    "PERIPI",
          "ISEICM",  "DIADUR",  "FILORI",  "TIPORI",  "NUMORI",    "ITEORI",    "ECFVEN",    "TIPPGT",
          "FILEQP",  "SEQEQP",  "CODAMB",  "FILDOU",  "SEQDOU",    "QTDPRE",    "FILRCT",    "SEQRCT",
          "ORDITE",  "CODMUL",  "CONCLU",  "QTDORI",  "DATINC",    "TIPENT",    "PERENT",    "DUMMY",
          "FILEND",  "NUMEND",  "FLGENC",  "FILLOT",  "SEQLOT",    "VLRFRE",    "VLRFREORI", "ICMTIP",
          "DESRAT",  "VLRSEG",  "BASIPI",  "VLRIPI",  "BASICM",    "VLRICM",    "BASSUB",    "VLRSUB",
          "BASSTC",  "VLRSTC",  "MVAVEN",  "TAXICM",  "TAXSUB",    "REDICM",    "REDSUB",    "VLRIPIFRE",
          "VLRABA",  "PROSUG",  "FILILI",  "SEQILI",  "NUMILI",    "CUSPRO",    "CUSMAR",    "BASPIS",
          "BASCOF",  "VLRPIS",  "VLRCOF",  "VLRIRR",  "VLRSOC",    "VLRCOM",    "VLROPE",    "VLROPEFIX",
          "VLRLUC",  "PERLUC",  "TIPDET",  "SUBTSF",  "PEROPEFIX", "PERMCP",    "VLRMCP",    "PERMCO",
          "VLRMCO",  "SIGNAT",  "FILCPM",  "SEQCPM",  "NUMPEDCOM", "ITEPEDCOM", "CLSABC",    "BASINSS",
          "PERINSS", "VLRINSS", "BASIRRF", "PERIRRF", "VLRIRRF",   "PERREDISS", "PERDEDISS", "VLRDEDISS",
          "SITISS",  "BASISS",  "PERISS",  "VLRISS",  "VLRISSRET", "PREORICAM", "PREMANCAM"})
        c << QStringLiteral("IOR.") + QLatin1String(col);
    // product and grade
    for (const char* col :
         {"DECIMA", "REFBAS", "CODDIV", "CODSUB", "CODNCM", "NOMDIV", "NOMSUB", "PTOQTD", "CUSREP", "PRECOM",
          "NUMEXT", "BRINDE", "DESECF", "TIPPRO", "VALCON", "MINQTD", "CONTRA", "CONTRO", "UNIFOR", "CONAPL",
          "UNIDAD", "UNIEMB", "QTDEMB", "UNIAPL", "FLGSER", "VALEST", "FATCON", "CODRGC", "USALOT", "DESFRE",
          "SUBFRE", "CLASS1", "CLASS2", "CLASS3", "CLASS4", "DEPART", "DESGRA"})
        c << QStringLiteral("V.") + QLatin1String(col);
    // UFLOJA, REGESP, CODCID, VENPIS and VENCOF of the branch are listed here because the outer
    // SELECT reads them as IOR columns for the tax joins and the PIS and COFINS rates; removing
    // one breaks the outer level. The units are taken from their domain rows, so a unit that is
    // not registered reads as null, while V.UNIDAD keeps the stored code.
    c << QStringLiteral("V.ITEDIV AS NOMITDIV") << QStringLiteral("V.ITESUB AS NOMITSUB")
      << QStringLiteral("V.MONTAR AS PODEMT") << QStringLiteral("IPI.RESIPI")
      << QStringLiteral("COALESCE(IPI.RESIPI, 0) AS IPI_RESIPI")
      << QStringLiteral("COALESCE(IRR.RESIRR, 0) AS IRR_RESIRR") << QStringLiteral("MEDV.CODTAB AS UNIMED")
      << QStringLiteral("MEDV.CODTAB AS UNIVEND") << QStringLiteral("MEDE.CODTAB AS EMBALAGEM")
      << QStringLiteral("MEDA.CODTAB AS APLICACAO") << QStringLiteral("PRE.CODMOE")
      << QStringLiteral("PRE.DESIDE") << QStringLiteral("PLA.PREINF") << QStringLiteral("FIL.UFLOJA")
      << QStringLiteral("FIL.REGESP") << QStringLiteral("FIL.CODCID") << QStringLiteral("FIL.VENPIS")
      << QStringLiteral("FIL.VENCOF") << QStringLiteral("BSC.FILTIN") << QStringLiteral("BSC.SEQTIN")
      << QStringLiteral("MAR.DESMAR") << QStringLiteral("LOT.NUMLOT") << QStringLiteral("LOT.FLGPON")
      << QStringLiteral("CPM.CLILEV") << QStringLiteral("RGC.FLGENC AS RGC_FLGENC")
      << QStringLiteral("FORN.FILCLI AS LOT_FILFOR") << QStringLiteral("FORN.CODCLI AS LOT_CODFOR")
      << QStringLiteral("FORN.NOMCLI AS LOT_NOMFOR") << QStringLiteral("FORN.ULTNOM AS LOT_ULTNOM")
      << QStringLiteral("SLT.QTDEST AS LOT_QTDEST") << QStringLiteral("LOT.PERABA AS LOT_PERABA")
      << QStringLiteral("CFG.DESCPMORD AS CFG_DESCPMORD") << QStringLiteral("PRE.PERLUC AS PRE_PERLUC")
      << QStringLiteral("PRE.PEROPEFIX AS PRE_PEROPEFIX") << QStringLiteral("PRE.DESFIX AS PRE_DESFIX")
      << QStringLiteral("PRE.LUCPRJ AS PRE_LUCPRJ") << QStringLiteral("PRE.PERLUCPRJ AS PRE_PERLUCPRJ");
    // computed
    for (const char* col : {"PRECOV", "PRECOP", "PRE_PRECOV"})
        c << PrecoComIPI(QStringLiteral("PRE.PRECOV")) + QStringLiteral(" AS ") + QLatin1String(col);
    // A promotional line counts as discounted just through VLRABA, not through the gap between its
    // two prices. Take VLRITE 90, VLRENT 100 and 4 units. An ordinary line gives TAXDES -10,
    // VLRDES -10 and TOTDES -40. A promotional one gives 0 in all three without VLRABA, and with a
    // VLRABA of 12 gives VLRDES -3 and TOTDES -12. DESMAX prefers the price table's limit and uses
    // the product's when that is null or 0.
    c << QStringLiteral("CASE WHEN COALESCE(PRE.DESMAX, 0) = 0 THEN V.DESMAX ELSE PRE.DESMAX END AS DESMAX")
      << QStringLiteral("ROUND(CASE WHEN COALESCE(IOR.VLRITE, 0) = 0 THEN 0 WHEN %1 THEN CASE WHEN %2 THEN 0"
                        " ELSE %3 - 100 END ELSE %3 - 100 END, 4) AS TAXDES")
             .arg(promo, semAbat, razao)
      << QStringLiteral(
             "ROUND(CASE WHEN %1 THEN CASE WHEN %2 THEN 0 ELSE %3 END ELSE IOR.VLRITE - IOR.VLRENT END, 4)"
             " AS VLRDES")
             .arg(promo, semAbat, abatUnit)
      << QStringLiteral("ROUND(CASE WHEN COALESCE(IOR.VLRITE, 0) = 0 THEN 0 WHEN %1 THEN CASE WHEN %2 THEN 0"
                        " ELSE %3 END ELSE %4 END, 4) AS OLD_TAXDES")
             .arg(promo, semAbat, abatUnit, razao)
      << QStringLiteral("ROUND(CASE WHEN %1 THEN CASE WHEN %2 THEN 0 ELSE -IOR.VLRABA END"
                        " ELSE IOR.QTDITE * (IOR.VLRITE - IOR.VLRENT) END, 2) AS TOTDES")
             .arg(promo, semAbat)
      << QStringLiteral(
             "CAST(CASE WHEN IOR.FLGEST = 'R' AND COALESCE(IOR.FLGENC, 'F') <> 'T'"
             " AND COALESCE(IOR.PROMOC, 'N') = 'N' THEN 'A' ELSE IOR.FLGEST END AS CHAR(1)) AS FLGEST")
      << QStringLiteral("ROUND(IOR.VLRITE + COALESCE(IOR.VLRSUB, 0), 2) AS VLRITESUB")
      << QStringLiteral("ROUND(COALESCE(IOR.VLRABA / NULLIF(IOR.QTDITE, 0), 0), 4) AS UNI_VLRABA")
      << QStringLiteral(
             "CAST(CASE IOR.FLGEST WHEN 'C' THEN 'Cancelado' WHEN 'O' THEN 'Concluído'"
             " WHEN 'A' THEN 'Em aberto' WHEN 'T' THEN 'Em andamento' WHEN 'E' THEN 'Faturado/Vendido'"
             " WHEN 'R' THEN 'Reservado' END AS VARCHAR(254)) AS SITITE")
      << QStringLiteral("CAST(CONCAT(V.NOMPRO, ' ', MAR.DESMAR) AS VARCHAR(254)) AS NOMPRO");
    // Four fields start with the same text: the tint's description if the line has one, otherwise
    // the product's.
    for (const char* col : {"DESCRI", "DESFON", "DESMAT", "OLD_DESMAT"})
        c << QStringLiteral("CAST(CASE WHEN %1 THEN TIN.DESCRI ELSE V.DESMAT END AS VARCHAR(60)) AS %2")
                 .arg(tinta, QLatin1String(col));
    // A tint's weight is the sum over its active components of type 'B', whose grades are found
    // through TT_GRAXSC. It is null, not 0, when none is found. The column name is filled in with
    // arg() before this text is placed in the CASE, since both use %1.
    const QString pesoBase = QStringLiteral("(SELECT SUM(GB.%1) FROM TT_ITI ITB INNER JOIN TT_GRAXSC CXB ON "
                                            "CXB.CODFIL = ITB.FILCXS AND CXB.ID = ITB.ID_CXS"
                                            " INNER JOIN TT_GRA GB ON GB.FILMAT = CXB.FILMAT AND GB.CODMAT = "
                                            "CXB.CODMAT AND GB.CODCOR = CXB.CODCOR"
                                            " AND GB.CODTAM = CXB.CODTAM WHERE ITB.CODFIL = BSC.FILTIN AND "
                                            "ITB.SEQUEN = BSC.SEQTIN AND ITB.TIPITI = 'B'"
                                            " AND ITB.FLGATI = 'T')");
    // The three shelf places are joined with commas just between those that exist: A1, null and C3
    // give "A1, C3". If none is set, the product's own place is used. RPAD makes the result 40
    // characters long, padding a short text and cutting a long one, so compare it trimmed. RESIRR
    // and PERSOC are 0 unless the branch's REGTRI is 'N'.
    c << QStringLiteral("CAST(CASE WHEN %1 THEN CONCAT(TIN.NOMCOR, ' - ', TIN.DESEMB) ELSE V.ESPMAT END"
                        " AS VARCHAR(200)) AS ESPMAT")
             .arg(tinta)
      << QStringLiteral("CASE WHEN %1 THEN %2 ELSE V.PESLIQ END AS PESLIQ")
             .arg(tinta, pesoBase.arg(QStringLiteral("PESLIQ")))
      << QStringLiteral("CASE WHEN %1 THEN %2 ELSE V.PESBRU END AS PESBRU")
             .arg(tinta, pesoBase.arg(QStringLiteral("PESBRU")))
      << QStringLiteral("CAST(RPAD(CASE WHEN COALESCE(SAL.LOCAL1, SAL.LOCAL2, SAL.LOCAL3) IS NOT NULL"
                        " THEN CONCAT(SAL.LOCAL1, CASE WHEN SAL.LOCAL1 IS NOT NULL AND SAL.LOCAL2 IS NOT NULL"
                        " THEN ', ' END, SAL.LOCAL2, CASE WHEN SAL.LOCAL3 IS NOT NULL"
                        " AND COALESCE(SAL.LOCAL1, SAL.LOCAL2) IS NOT NULL THEN ', ' END, SAL.LOCAL3)"
                        " ELSE COALESCE(V.LOCALI, '') END, 40) AS VARCHAR(254)) AS LOCALI")
      << QStringLiteral("COALESCE(V.QTDMUL, 0) AS QTDMUL")
      << QStringLiteral("CAST(V.REFPRO AS VARCHAR(40)) AS REFPRO")
      << QStringLiteral("CAST(V.REFPRO AS VARCHAR(40)) AS OLD_REFPRO")
      << QStringLiteral(
             "CASE WHEN FIL.REGTRI = 'N' THEN NVLZ(IRR.RESIRR, COALESCE(CFG.PERIR, 0)) ELSE 0 END AS RESIRR")
      << QStringLiteral("CASE WHEN FIL.REGTRI = 'N' THEN COALESCE(FIL.PERSOC, 0) ELSE 0 END AS PERSOC")
      << QStringLiteral("COALESCE(V.PERCOM, 0) AS PERCOM") << ColunasDespesasLidas()
      << QStringLiteral("COALESCE(V.NOMIMG, DEP.IMGDEP, FIL.IMGFIL) AS NOMIMG")
      << QStringLiteral("CAST(CASE WHEN EQP.CODFIL IS NOT NULL THEN EQP.CODFIL || '/' || TRIM(EQP.SEQUEN)"
                        " ELSE TRIM(EQP.SEQUEN) END AS VARCHAR(20)) AS CODEQP")
      << QStringLiteral("EQP.NUMSER AS SEREQP") << QStringLiteral("EQP.DESEQP")
      << QStringLiteral("COALESCE(URES.APEUSU, UEQ.APEUSU) AS TECEQP")
      << QStringLiteral("SIT.CODTAB AS FLGSIT") << QStringLiteral("COALESCE(WOR.TARPRE, 0) AS TARPRE")
      << QStringLiteral("COALESCE(WOR.COBRAR, 0) AS COBRAR");
    // Shows a count of sixtieths as hours: 135 becomes "2:15" and 65 becomes "1:05", where LPAD
    // supplies the zero. A line without a task shows "0:00". The outputs are TARPREVIR and
    // COBRARVIR.
    for (const char* col : {"TARPRE", "COBRAR"})
        c << QStringLiteral(
                 "CAST(CONCAT(TRUNC(COALESCE(WOR.%1, 0) / 60), ':',"
                 " LPAD(CAST(MOD(COALESCE(WOR.%1, 0), 60) AS VARCHAR), 2, '0')) AS VARCHAR(10)) AS %1VIR")
                 .arg(QLatin1String(col));
    // the document's last line number and order, read once for all its lines
    const QString documento = o.SemChave ? QStringLiteral("1 = 0")
                                         : QStringLiteral("M.CODFIL = :CODFIL AND M.TIPPED = :TIPPED"
                                                          " AND M.NUMPED = :NUMPED");
    // MAXITE and MAXORD look at every stored line of the document, cancelled ones too, so a number
    // taken by a cancelled line still counts. They do not depend on the current line. MAX in
    // CHVROM and CODEAN has another purpose: a line can have several load rows and a grade several
    // bar codes, and a subselect used as a column must give one value.
    c << QStringLiteral("(SELECT MAX(M.NUMITE) FROM TT_IOR M WHERE %1) AS MAXITE").arg(documento)
      << QStringLiteral("(SELECT MAX(M.ORDITE) FROM TT_IOR M WHERE %1) AS MAXORD").arg(documento)
      << QStringLiteral("CAST(CASE WHEN DOU.UF_CRM IS NULL OR DOU.UF_CRM = '0' THEN DOU.CODCRM"
                        " ELSE DOU.CODCRM || '-' || DOU.UF_CRM END AS VARCHAR(20)) AS CODCRM")
      << QStringLiteral("DOU.NOMDOU") << QStringLiteral("RCT.NUMRCT") << QStringLiteral("RCT.NOMPAC")
      << QStringLiteral("RCT.DATRCT")
      << QStringLiteral(
             "(SELECT MAX(X.FILROM || X.SEQROM) FROM TT_IVO X WHERE %1 AND X.FLGEST <> 'C') AS CHVROM")
             .arg(chaveLinha)
      << QStringLiteral(
             "(SELECT MAX(E.CODEAN) FROM TT_EAN E WHERE E.FILMAT = IOR.FILMAT AND E.CODMAT = IOR.CODMAT"
             " AND E.CODCOR = IOR.CODCOR AND E.CODTAM = IOR.CODTAM) AS CODEAN")
      << QStringLiteral(
             "CAST(ENDERECOCOMPLETO(ORC.FILCLI, ORC.CODCLI, IOR.FILEND, IOR.NUMEND) AS VARCHAR(255))"
             " AS CHVEND");
    // PND must be the alias given to the stock join at the end of the inner SELECT. The pending
    // quantities are asked for the line's reserve branch FILRES, while the balance row SAL is
    // joined for the document's branch. The two option flags affect just ESTOQUE.
    c << ColunasEstoque(QStringLiteral("IOR"), QStringLiteral("IOR.FILRES"), QStringLiteral("IOR.CODMUL"),
                        o.EntradaPendente, o.SaidaPendente, QStringLiteral("PND"));
    // Three questions about the purchase rows linked to the line. RECEBEU_ENCOMENDA needs a link
    // in state 'R' and TEM_PEDIDO a link to a purchase that is not cancelled, and both need the
    // line to be flagged FLGENC. VINCULO_COMPRA ignores that flag and asks whether a linked
    // purchase item has FILICO filled in. EXISTS keeps several links from repeating the line.
    c << QStringLiteral("CAST(CASE WHEN IOR.FLGENC = 'T' AND EXISTS (SELECT 1 FROM TT_IVEXIPE X WHERE %1"
                        " AND X.FLGEST = 'R') THEN 'T' ELSE 'F' END AS CHAR(1)) AS RECEBEU_ENCOMENDA")
             .arg(chaveLinha)
      << QStringLiteral(
             "CAST(CASE WHEN EXISTS (SELECT 1 FROM TT_IVEXIPE X INNER JOIN TT_IPE IPE"
             " ON IPE.CODFIL = X.FILIPE AND IPE.NUMPED = X.NUMIPE AND IPE.NUMITE = X.ITEIPE"
             " WHERE %1 AND IPE.FILICO IS NOT NULL) THEN 'T' ELSE 'F' END AS CHAR(1)) AS VINCULO_COMPRA")
             .arg(chaveLinha)
      << QStringLiteral(
             "CAST(CASE WHEN IOR.FLGENC = 'T' AND EXISTS (SELECT 1 FROM TT_IVEXIPE X WHERE %1"
             " AND X.FILIPE IS NOT NULL AND COALESCE(X.FLGEST, 'A') <> 'C') THEN 'T' ELSE 'F' END AS CHAR(1))"
             " AS TEM_PEDIDO")
             .arg(chaveLinha);
    // Totals of the purchase item the product points to, reduced to one unit below: 30.00 over a
    // QTDMOV of 8 gives 3.7500. The parentheses around the freight sum are needed, because
    // otherwise just its second term would be divided.
    const std::pair<const char*, const char*> compra[] = {
        {"ICO_BASSUB", "COALESCE(ICO.BASSUBDIF, 0)"},
        {"ICO_VLR_ST", "COALESCE(ICO.VLR_STDIF, 0)"},
        {"ICO_VLRICM", "COALESCE(ICO.VLRICMDIF, 0)"},
        {"ICO_BASIPI", "COALESCE(ICO.BASIPI, 0)"},
        {"ICO_VLRIPI", "COALESCE(ICO.VLRIPI, 0)"},
        {"ICO_VLRFRE", "(COALESCE(ICO.VLRFRE, 0) + COALESCE(ICO.IPIFRE, 0))"}};
    // A zero QTDMOV becomes null through NULLIF and then 0 through the outer COALESCE; a product
    // with no purchase item takes the same way and also gives 0.
    for (const auto& [nome, valor] : compra)
        c << QStringLiteral("ROUND(COALESCE(%1 / NULLIF(ICO.QTDMOV, 0), 0), 4) AS %2")
                 .arg(QLatin1String(valor), QLatin1String(nome));
    // HEADER_KIT tests the line's own grade, so it can be 'F' on a line whose stock is computed as
    // a kit's because another grade of the reference has components. TEMDES becomes 'X' when
    // PREMANCAM is 'T', whatever the campaign says, and is null for a line without a campaign.
    c << QStringLiteral("CAST(CASE WHEN %1 THEN 'T' ELSE 'F' END AS CHAR(1)) AS HEADER_KIT")
             .arg(kGradeKit.arg(QStringLiteral("IOR")))
      << QStringLiteral(
             "CAST(CASE WHEN IOR.FILILI IS NOT NULL THEN 'T' ELSE 'F' END AS CHAR(1)) AS ITEM_PRESENTE")
      << QStringLiteral(
             "CAST(CASE WHEN COALESCE(IOR.PREMANCAM, 'F') <> 'T' THEN CPM.TEMDES ELSE 'X' END AS CHAR(1))"
             " AS TEMDES")
      << QStringLiteral("RTF2TXT(IOR.OBSERV) AS OBSERV_ITEM")
      << QStringLiteral("RTF2TXT(V.OBSERV) AS OBSERV");
    // work columns and copies
    c << QStringLiteral("CAST('F' AS VARCHAR(1)) AS REPLICAR")
      << QStringLiteral("CAST('F' AS VARCHAR(1)) AS ALTENTREGA") << QStringLiteral("0 AS ALTNUMITE")
      << QStringLiteral("0 AS ALTNUMIVE") << QStringLiteral("CAST('F' AS VARCHAR(1)) AS ALTCANCELA");
    for (const char* col : {"VLRPGT1", "VLRPGT2", "DES_VLRPGT1", "DES_VLRPGT2", "VLRDES_DESC", "VLRDES_ACRE",
                            "VLRDXC", "PERDXC", "FIXDXC", "MARKUP", "COMISS"})
        c << QStringLiteral("CAST(0 AS DOUBLE PRECISION) AS ") + QLatin1String(col);
    // OLD_FLGEST carries the state as stored. FLGEST above shows a reserved line as 'A' when it
    // has neither FLGENC 'T' nor a promotion, so the two can differ from the start and a
    // difference alone does not mean an edit. The other OLD_ fields begin equal to their live
    // columns.
    c << QStringLiteral("CAST(0 AS NUMERIC(15,2)) AS QTDCPM")
      << QStringLiteral("CAST('F' AS VARCHAR(1)) AS PRECOINF")
      << QStringLiteral("CAST('T' AS VARCHAR(1)) AS ITEM_INSERIR")
      << QStringLiteral("CAST('F' AS VARCHAR(1)) AS NOVO_ITEM")
      << QStringLiteral("CAST('F' AS VARCHAR(1)) AS ITEM_EXCLUIR")
      << QStringLiteral("CAST('F' AS VARCHAR(1)) AS INSTAR") << QStringLiteral("IOR.VLRCUS AS OLD_VLRCUS")
      << QStringLiteral("IOR.ORDITE AS OLD_ORDITE") << QStringLiteral("IOR.FLGEST AS OLD_FLGEST")
      << QStringLiteral("IOR.VLRITE AS OLD_VLRITE") << QStringLiteral("IOR.VLRITE AS OLD_VLRITE2")
      << QStringLiteral("IOR.QTDITE AS OLD_QTDITE") << QStringLiteral("IOR.QTDITE AS AUX_QTDITE")
      << QStringLiteral("IOR.FLGENC AS OLD_FLGENC");

    // Each line's price is looked up by its key (LATERAL ... OFFSET 0): the plan made once for
    // every document would otherwise merge the lines with the price table's index read from its
    // start, thousands of prices for a store's own items.
    // A stored document's lines come from LINHASDOCUMENTO, which the server counts as a long
    // document's: the one plan then looks up the small tables by hashing them once instead of
    // scanning them again for each line (a key read straight from TT_IOR counts as a line or
    // two), and reaches products and grades by their keys wherever they lie in their indexes.
    // The header is read by the same key, one row for all the lines.
    QStringList inner{
        QStringLiteral("SELECT ") + c.join(QStringLiteral(",\n       ")),
        o.SemChave ? QStringLiteral("  FROM TT_IOR IOR")
                   : QStringLiteral("  FROM LINHASDOCUMENTO(:CODFIL, :TIPPED, :NUMPED) IOR"),
        o.SemChave ? QStringLiteral("  INNER JOIN TT_ORC ORC ON ORC.CODFIL = IOR.CODFIL"
                                    " AND ORC.TIPPED = IOR.TIPPED AND ORC.NUMPED = IOR.NUMPED")
                   : QStringLiteral("  INNER JOIN TT_ORC ORC ON ORC.CODFIL = :CODFIL AND ORC.TIPPED = :TIPPED"
                                    " AND ORC.NUMPED = :NUMPED"),
        QStringLiteral("  LEFT OUTER JOIN TV_IPR_FAST V ON V.FILMAT = IOR.FILMAT AND V.CODMAT = IOR.CODMAT"
                       " AND V.CODCOR = IOR.CODCOR AND V.CODTAM = IOR.CODTAM"),
        QStringLiteral("  LEFT OUTER JOIN TT_PLA PLA ON PLA.FILPGT = ORC.FILPGT AND PLA.CODPGT = ORC.CODPGT"),
        QStringLiteral("  LEFT OUTER JOIN LATERAL (SELECT P.* FROM TT_PRE P WHERE P.FILMAT = IOR.FILMAT"
                       " AND P.CODMAT = IOR.CODMAT AND P.CODCOR = IOR.CODCOR AND P.CODTAM = IOR.CODTAM"
                       " AND P.FILPRE = :FILPRE AND P.CODPRE = :CODPRE OFFSET 0) PRE ON 1 = 1"),
        QStringLiteral("  LEFT OUTER JOIN LATERAL (SELECT B.ID, B.FILTIN, B.SEQTIN FROM TT_BSC B"
                       " WHERE B.FILPED = IOR.CODFIL AND B.TIPPED = IOR.TIPPED AND B.NUMPED = IOR.NUMPED"
                       " AND B.ITEPED = IOR.NUMITE ORDER BY CASE WHEN B.FLGEST = 'C' THEN 1 ELSE 0 END,"
                       " B.ID DESC LIMIT 1) BSC ON 1 = 1"),
        QStringLiteral("  LEFT OUTER JOIN TT_TIN TIN ON TIN.CODFIL = BSC.FILTIN AND TIN.SEQUEN = BSC.SEQTIN"),
        QStringLiteral("  LEFT OUTER JOIN TD_DEP DEP ON DEP.CODTAB = V.DEPART"),
        QStringLiteral("  LEFT OUTER JOIN TD_MED MEDV ON MEDV.CODTAB = V.UNIDAD"),
        QStringLiteral("  LEFT OUTER JOIN TD_MED MEDA ON MEDA.CODTAB = V.UNIAPL"),
        QStringLiteral("  LEFT OUTER JOIN TD_MED MEDE ON MEDE.CODTAB = V.UNIEMB"),
        QStringLiteral("  LEFT OUTER JOIN TD_IRR IRR ON IRR.CODTAB = V.RESIRR"),
        QStringLiteral("  LEFT OUTER JOIN TD_IPI IPI ON IPI.CODTAB = V.RESIPI"),
        QStringLiteral("  LEFT OUTER JOIN TT_DOU DOU ON DOU.CODFIL = IOR.FILDOU AND DOU.SEQUEN = IOR.SEQDOU"),
        QStringLiteral("  LEFT OUTER JOIN TT_RCT RCT ON RCT.CODFIL = IOR.FILRCT AND RCT.SEQUEN = IOR.SEQRCT"),
        QStringLiteral("  LEFT OUTER JOIN TT_MAR MAR ON MAR.FILMAR = V.FILMAR AND MAR.CODMAR = V.CODMAR"
                       " AND MAR.ITEMAR = V.ITEMAR"),
        QStringLiteral("  LEFT OUTER JOIN TT_SAL SAL ON SAL.CODFIL = %1 AND SAL.FILMAT = IOR.FILMAT"
                       " AND SAL.CODMAT = IOR.CODMAT AND SAL.CODCOR = IOR.CODCOR"
                       " AND SAL.CODTAM = IOR.CODTAM AND SAL.CODMUL = IOR.CODMUL")
            .arg(o.SemChave ? QStringLiteral("''") : QStringLiteral(":CODFIL")),
        QStringLiteral("  LEFT OUTER JOIN TT_EQP EQP ON EQP.CODFIL = IOR.FILEQP AND EQP.SEQUEN = IOR.SEQEQP"),
        QStringLiteral("  LEFT OUTER JOIN TT_TEQ TEQ ON TEQ.CODFIL = EQP.FILTEQ AND TEQ.SEQUEN = EQP.SEQTEQ"),
        QStringLiteral("  LEFT OUTER JOIN TT_USU UEQ ON UEQ.FILUSU = TEQ.FILUSU AND UEQ.CODUSU = TEQ.CODUSU"),
        QStringLiteral("  LEFT OUTER JOIN TT_LOT LOT ON LOT.CODFIL = IOR.FILLOT AND LOT.SEQUEN = IOR.SEQLOT"
                       " AND LOT.LOTATI = 'T'"),
        QStringLiteral("  LEFT OUTER JOIN TV_SLT SLT ON SLT.FILLOT = IOR.FILLOT AND SLT.SEQLOT = IOR.SEQLOT"
                       " AND SLT.CODFIL = IOR.FILRES AND SLT.CODMUL = IOR.CODMUL"),
        QStringLiteral(
            "  LEFT OUTER JOIN TV_FOR FORN ON FORN.FILCLI = LOT.FILFOR AND FORN.CODCLI = LOT.CODFOR"),
        QStringLiteral("  LEFT OUTER JOIN LATERAL (SELECT W.FLGSIT, W.TARPRE, W.COBRAR, W.FILRES, W.CODRES"
                       " FROM TT_WOR W WHERE W.FILPED = IOR.CODFIL AND W.TIPPED = IOR.TIPPED"
                       " AND W.NUMPED = IOR.NUMPED AND W.ITEPED = IOR.NUMITE ORDER BY W.SEQUEN DESC LIMIT 1)"
                       " WOR ON 1 = 1"),
        QStringLiteral("  LEFT OUTER JOIN TD_SIT SIT ON SIT.CODTAB = WOR.FLGSIT"),
        QStringLiteral(
            "  LEFT OUTER JOIN TT_USU URES ON URES.FILUSU = WOR.FILRES AND URES.CODUSU = WOR.CODRES"),
        QStringLiteral("  LEFT OUTER JOIN TD_RGC RGC ON RGC.CODTAB = V.CODRGC"),
        QStringLiteral("  LEFT OUTER JOIN TT_ICO ICO ON ICO.CODFIL = V.FILCOM AND ICO.SEQUEN = V.SEQCOM"
                       " AND ICO.NUMITE = V.ITECOM"),
        QStringLiteral("  LEFT OUTER JOIN TT_CPM CPM ON CPM.FILCPM = IOR.FILCPM AND CPM.SEQUEN = IOR.SEQCPM"),
        QStringLiteral("  LEFT OUTER JOIN TD_FIL FIL ON FIL.CODFIL = :DCODFIL"),
        QStringLiteral("  LEFT OUTER JOIN TT_CFG CFG ON 1 = 1"),
        o.SemChave ? JuncaoEstoque(QStringLiteral("IOR"), QStringLiteral("IOR.FILRES"),
                                   QStringLiteral("IOR.CODMUL"), QStringLiteral("PND"))
                   : JuncaoEstoqueDocumento(QStringLiteral("IOR"), QStringLiteral("PND")),
        JuncaoDespesas(o.SemChave ? QStringLiteral("''") : QStringLiteral(":CODFIL"))};
    // SemChave stops the rows inside, where the document key would have been. The statement still
    // has the same columns but no :CODFIL, :TIPPED or :NUMPED, so its fields can be had before a
    // document is known. Vazio, tested further down, leaves those parameters in the text.
    if (o.SemChave) inner << QStringLiteral(" WHERE 1 = 0");

    // IOR here means the result of the inner SELECT, not the table, which is why state, regime and
    // city can be read from it.
    const TImpostos imp = Impostos(QStringLiteral("IOR"), QStringLiteral("IOR.UFLOJA"),
                                   QStringLiteral("IOR.REGESP"), QStringLiteral("IOR.CODCID"));
    // These columns depend on joins of the outer level: the rates need PRO, which comes with the
    // tax joins, and so they cannot move inside. IOR.* passes on the complete inner list. The
    // inner parentheses make join() cover both lists, giving one run of commas.
    QStringList outer{QStringLiteral("SELECT IOR.*,\n       ") +
                          (QStringList{QStringLiteral("CAST(ENT.DESENT AS VARCHAR(40)) AS DESTIPENT"),
                                       QStringLiteral("NVLZ(IOR.VENPIS, PRO.VENPIS) AS PRO_VENPIS"),
                                       QStringLiteral("NVLZ(IOR.VENCOF, PRO.VENCOF) AS PRO_VENCOF"),
                                       QStringLiteral("MUL.DESMUL"), QStringLiteral("AMB.DESAMB")}
                           << imp.colunas)
                              .join(QStringLiteral(",\n       ")),
                      QStringLiteral("  FROM (") + Junta(inner) + QStringLiteral(") IOR")};
    // The line keeps TIPENT as a number and TD_ENT as text, so it is converted for the comparison.
    // These three joins add descriptions and are outer ones, so an unknown code does not lose the
    // line.
    outer << imp.juncoes << QStringLiteral("  LEFT OUTER JOIN TD_MUL MUL ON MUL.CODTAB = IOR.CODMUL")
          << QStringLiteral("  LEFT OUTER JOIN TD_AMB AMB ON AMB.CODTAB = IOR.CODAMB")
          << QStringLiteral("  LEFT OUTER JOIN TD_ENT ENT ON ENT.TIPENT = TO_CHAR(IOR.TIPENT)");
    // Must stand between the joins and the ORDER BY. Placed here it cuts the outer result, and the
    // parameters of the inner SELECT still have to be bound.
    if (o.Vazio) outer << QStringLiteral(" WHERE 1 = 0");
    outer << QStringLiteral(" ORDER BY ") + ordem;
    return Junta(outer);
}

// Reads the tasks of the whole document, not of one line; ITEPED in the row tells which line a
// task belongs to. TT_USU is joined three times, for the responsible, test and registering users,
// under separate aliases. SITUAC and DESSIT are the same text in two lengths. No order is set, so
// a caller must not rely on one.
QString Tarefas(bool Vazio) {
    QStringList s{
        QStringLiteral("SELECT WOR.*,"),
        QStringLiteral("       CAST(SIT.DESSIT AS VARCHAR(40)) AS SITUAC,"),
        QStringLiteral("       CAST(SIT.DESSIT AS VARCHAR(254)) AS DESSIT,"),
        QStringLiteral("       CAST(RES.APEUSU AS VARCHAR(10)) AS USURES,"),
        QStringLiteral("       CAST(TST.APEUSU AS VARCHAR(10)) AS USUTST,"),
        QStringLiteral("       CAST(REG.APEUSU AS VARCHAR(10)) AS USUREG,"),
        QStringLiteral("       CAST(PRJ.NOMPRJ AS VARCHAR(254)) AS NOMPRJ,"),
        QStringLiteral("       CAST(DMOD.DESMOD AS VARCHAR(20)) AS DESMOD,"),
        QStringLiteral("       RETORNAFLAG('C') AS FLGCAN"),
        QStringLiteral("  FROM TT_WOR WOR"),
        QStringLiteral("  LEFT OUTER JOIN TD_SIT SIT ON SIT.CODTAB = WOR.FLGSIT"),
        QStringLiteral("  LEFT OUTER JOIN TT_USU RES ON RES.FILUSU = WOR.FILRES AND RES.CODUSU = WOR.CODRES"),
        QStringLiteral("  LEFT OUTER JOIN TT_USU TST ON TST.FILUSU = WOR.FILTST AND TST.CODUSU = WOR.CODTST"),
        QStringLiteral("  LEFT OUTER JOIN TT_USU REG ON REG.FILUSU = WOR.FILREG AND REG.CODUSU = WOR.CODREG"),
        QStringLiteral("  LEFT OUTER JOIN TT_PRJ PRJ ON PRJ.CODFIL = WOR.FILPRJ AND PRJ.SEQUEN = WOR.SEQPRJ"),
        QStringLiteral("  LEFT OUTER JOIN TD_MOD DMOD ON DMOD.CODTAB = WOR.MODULO")};
    // The document's branch is called :FILPED here, not :CODFIL as in the header and the lines.
    // The empty form has no parameters.
    if (Vazio)
        s << QStringLiteral(" WHERE 1 = 0");
    else
        s << QStringLiteral(" WHERE WOR.FILPED = :FILPED") << QStringLiteral("   AND WOR.TIPPED = :TIPPED")
          << QStringLiteral("   AND WOR.NUMPED = :NUMPED");
    return Junta(s);
}

// Presents the detail rows of the lines under the field names of ordinary lines, such as NUMITE,
// VLRENT and VLRITE, together with their own columns. One level is enough, as the tax joins can
// read the branch from FIL directly. It needs the document key, :DCODFIL, :FILPRE, :CODPRE and
// :UFCLIENTE.
QString DetalhesItens() {
    const TImpostos imp = Impostos(QStringLiteral("DET"), QStringLiteral("FIL.UFLOJA"),
                                   QStringLiteral("FIL.REGESP"), QStringLiteral("FIL.CODCID"));
    // VLRDES belongs to the whole row and is spread over the quantity: a unit value of 50 with 20
    // of discount on 4 units gives VLRITE 45, and VLRITESUB adds VLRSUB to that. With a zero
    // quantity the discount is left out and VLRITE is 50. NUMITE is the detail's own sequence as
    // text, not the number of the line it belongs to, which is ITEPED.
    QStringList c{
        QStringLiteral("DET.*"),
        QStringLiteral("CAST(TRIM(DET.SEQUEN) AS VARCHAR(10)) AS NUMITE"),
        QStringLiteral("CAST('A' AS CHAR(1)) AS FLGEST"),
        QStringLiteral("DET.VLRTOT AS VLRCUS"),
        QStringLiteral("DET.VLRUNI AS VLRENT"),
        QStringLiteral("ROUND(DET.VLRUNI - COALESCE(DET.VLRDES / NULLIF(DET.QTDITE, 0), 0), 2) AS VLRITE"),
        QStringLiteral("ROUND(DET.VLRUNI - COALESCE(DET.VLRDES / NULLIF(DET.QTDITE, 0), 0), 2)"
                       " + COALESCE(DET.VLRSUB, 0) AS VLRITESUB"),
        PrecoComIPI(QStringLiteral("PRE.PRECOV")) + QStringLiteral(" AS PRE_PRECOV"),
        QStringLiteral("CAST(CASE WHEN %1 THEN 'T' ELSE 'F' END AS CHAR(1)) AS HEADER_KIT")
            .arg(kGradeKit.arg(QStringLiteral("DET"))),
        QStringLiteral("CAST(CASE WHEN DET.FILTIN IS NOT NULL THEN TIN.DESCRI ELSE V.DESMAT END"
                       " AS VARCHAR(60)) AS DESMAT"),
        QStringLiteral("IOR.PROMOC"),
        QStringLiteral("IOR.TIPENT"),
        QStringLiteral("IOR.PROSUG"),
        QStringLiteral("IOR.FILCPM"),
        QStringLiteral("IOR.SEQCPM"),
        QStringLiteral("CAST('F' AS VARCHAR(1)) AS ITEM_EXCLUIR"),
        QStringLiteral("CAST(' ' AS CHAR(1)) AS CLSABC")};
    // Takes the expense columns in their two-call form, so no DPO join is added below. They are
    // computed for the branch :DCODFIL, whereas Itens computes them for the document's branch.
    c << ColunasFederaisDoProduto(QStringLiteral("FIL")) << ColunasDespesas(QStringLiteral(":DCODFIL"));
    c << imp.colunas;
    QStringList s{
        QStringLiteral("SELECT ") + c.join(QStringLiteral(",\n       ")),
        QStringLiteral("  FROM TT_IORXDET DET"),
        QStringLiteral("  LEFT OUTER JOIN TT_IOR IOR ON IOR.CODFIL = DET.FILPED AND IOR.TIPPED = DET.TIPPED"
                       " AND IOR.NUMPED = DET.NUMPED AND IOR.NUMITE = DET.ITEPED"),
        QStringLiteral("  LEFT OUTER JOIN TV_IPR_FAST V ON V.FILMAT = DET.FILMAT AND V.CODMAT = DET.CODMAT"
                       " AND V.CODCOR = DET.CODCOR AND V.CODTAM = DET.CODTAM"),
        QStringLiteral("  LEFT OUTER JOIN TT_TIN TIN ON TIN.CODFIL = DET.FILTIN AND TIN.SEQUEN = DET.SEQTIN"),
        // the price of each detail line looked up by its key (one plan serves every price table:
        // a table with no price for any item must not be read through)
        QStringLiteral("  LEFT OUTER JOIN LATERAL (SELECT P.* FROM TT_PRE P WHERE P.FILPRE = :FILPRE"
                       " AND P.CODPRE = :CODPRE AND P.FILMAT = DET.FILMAT AND P.CODMAT = DET.CODMAT"
                       " AND P.CODCOR = DET.CODCOR AND P.CODTAM = DET.CODTAM OFFSET 0) PRE ON 1 = 1"),
        QStringLiteral("  LEFT OUTER JOIN TD_IPI IPI ON IPI.CODTAB = V.RESIPI"),
        QStringLiteral("  LEFT OUTER JOIN TD_IRR IRR ON IRR.CODTAB = V.RESIRR"),
        QStringLiteral("  LEFT OUTER JOIN TD_FIL FIL ON FIL.CODFIL = :DCODFIL")};
    // The tax joins read FIL and DET, so they come after both. The document's branch is called
    // FILPED in this table but is bound as :CODFIL. Sorting by SEQUEN gives the order of the
    // details over the whole document, not grouped by line.
    s << imp.juncoes << QStringLiteral(" WHERE DET.FILPED = :CODFIL")
      << QStringLiteral("   AND DET.TIPPED = :TIPPED") << QStringLiteral("   AND DET.NUMPED = :NUMPED")
      << QStringLiteral(" ORDER BY DET.SEQUEN");
    return Junta(s);
}

// Grade is the alias with the four grade columns; the statement must also join CFG, SAL and PRE
// and bind :CODFIL. The configuration picks the source of each cost separately, so CUSPRO and
// CUSMAR can come from different places. Unlisted or null settings use replacement cost plus
// freight: 80 and 5 give 85, and a missing part counts as 0. The listed sources have no such
// default and give null when the balance or price row is absent.
QString ColunasCusto(const QString& Grade) {
    const QString chave = QStringLiteral(":CODFIL, %1.FILMAT, %1.CODMAT, %1.CODCOR, %1.CODTAM").arg(Grade);
    return QStringLiteral("CASE CFG.CUSTO_LUCRO_MARKUP WHEN '1' THEN SAL.PRECMP"
                          " WHEN '2' THEN CUSTOMEDIO(%1, 2, AGORA())"
                          " WHEN '3' THEN CUSTOMEDIO(%1, 4, AGORA())"
                          " WHEN '4' THEN PRE.PRECUS"
                          " ELSE COALESCE(SAL.REPCMP, 0) + COALESCE(SAL.FRECMP, 0) END AS CUSPRO,\n       "
                          "CASE CFG.BASE_MARKUP WHEN '1' THEN SAL.REPCMP WHEN '2' THEN PRE.PRECUS"
                          " ELSE COALESCE(SAL.REPCMP, 0) + COALESCE(SAL.FRECMP, 0) END AS CUSMAR")
        .arg(chave);
}

// Gives the two costs of one grade, found by its four key columns, under a price table and a
// branch. The balance is the one with CODMUL 0, not that of the line's stock unit as in
// DadosGrade. A missing price or balance leaves one row with whatever cost can be found, while an
// unknown grade gives no row. The configuration is cross joined, so its row is required here.
QString CustosGrade() {
    return QStringLiteral("SELECT ") + ColunasCusto(QStringLiteral("GRA")) +
           QStringLiteral(
               "\n  FROM TT_GRA GRA CROSS JOIN TT_CFG CFG\n"
               "  LEFT OUTER JOIN TT_PRE PRE ON PRE.FILMAT = GRA.FILMAT AND PRE.CODMAT = GRA.CODMAT"
               " AND PRE.CODCOR = GRA.CODCOR AND PRE.CODTAM = GRA.CODTAM"
               " AND PRE.FILPRE = :FILPRE AND PRE.CODPRE = :CODPRE\n"
               "  LEFT OUTER JOIN TT_SAL SAL ON SAL.CODFIL = :CODFIL AND SAL.FILMAT = GRA.FILMAT"
               " AND SAL.CODMAT = GRA.CODMAT AND SAL.CODCOR = GRA.CODCOR AND SAL.CODTAM = GRA.CODTAM"
               " AND SAL.CODMUL = 0\n"
               " WHERE GRA.FILMAT = :FILMAT AND GRA.CODMAT = :CODMAT AND GRA.CODCOR = :CODCOR"
               " AND GRA.CODTAM = :CODTAM");
}

namespace {

// A grade's data under a price table, a branch and the customer's state: everything a new line
// needs (Completo), or only what pricing a line again reads: its classes, price, costs and tax
// columns, without the descriptions, units, kit, plan, expenses and stock and their joins. The
// columns both read are the same expressions under the same names. Conjunto: the grades and
// stock units of many lines at once, given as arrays.
QString DadosGrade(bool Completo, bool Conjunto = false) {
    // The product is V, and the branch columns come from the FIL join, which has to be placed
    // before these joins further down.
    const TImpostos imp = Impostos(QStringLiteral("V"), QStringLiteral("FIL.UFLOJA"),
                                   QStringLiteral("FIL.REGESP"), QStringLiteral("FIL.CODCID"));
    // The four key columns come first in each form. In the set form they are needed to find which
    // line a row answers, because the statement sets no order.
    QStringList c{QStringLiteral("V.FILMAT"), QStringLiteral("V.CODMAT"), QStringLiteral("V.CODCOR"),
                  QStringLiteral("V.CODTAM")};
    // The columns of this block are for a new line and are left out when a line is priced again.
    // GRAATI is 'F' as soon as either the grade or its product is switched off, and 'T' when both
    // flags are null. FILRES is the bound branch, given back as the line's first reserve branch.
    // RGC is read by a subselect, so no join has to be matched to it.
    if (Completo)
        c << QStringLiteral("V.REFPRO") << QStringLiteral("V.REFBAS") << QStringLiteral("V.DESMAT")
          << QStringLiteral("V.ESPMAT") << QStringLiteral("V.DESGRA")
          << QStringLiteral("V.ITEDIV AS NOMITDIV") << QStringLiteral("V.ITESUB AS NOMITSUB")
          << QStringLiteral(
                 "CAST(CASE WHEN V.GRAATI = 'F' OR V.PROATI = 'F' THEN 'F' ELSE 'T' END AS CHAR(1))"
                 " AS GRAATI")
          << QStringLiteral("PRE.FLGEST") << QStringLiteral("COALESCE(V.QTDMUL, 0) AS QTDMUL")
          << QStringLiteral("(SELECT R.FLGENC FROM TD_RGC R WHERE R.CODTAB = V.CODRGC) AS RGC_FLGENC")
          << QStringLiteral("CAST(:CODFIL AS VARCHAR(3)) AS FILRES")
          << QStringLiteral("CAST(CASE WHEN %1 THEN 'T' ELSE 'F' END AS CHAR(1)) AS HEADER_KIT")
                 .arg(kGradeKit.arg(QStringLiteral("V")))
          << QStringLiteral("V.TIPPRO") << QStringLiteral("V.DECIMA") << QStringLiteral("V.UNIDAD")
          << QStringLiteral("V.UNIEMB") << QStringLiteral("V.UNIAPL") << QStringLiteral("V.QTDEMB")
          << QStringLiteral("V.MINQTD") << QStringLiteral("V.USALOT") << QStringLiteral("V.VALEST")
          << QStringLiteral("V.FLGSER") << QStringLiteral("V.CODRGC") << QStringLiteral("V.DESFRE")
          << QStringLiteral("V.SUBFRE") << QStringLiteral("V.PESLIQ") << QStringLiteral("V.PESBRU")
          << QStringLiteral("V.MONTAR AS PODEMT") << QStringLiteral("V.FATCON") << QStringLiteral("V.CODSAL");
    // PRECOV includes IPI just when the branch has DESIPI 'T', while PRE_PRECOV includes it
    // regardless. For a price of 200 and a rate of 10, a branch without that flag gets 200 and
    // 220. In Itens both fields include it. The cost columns come from ColunasCusto with V as the
    // grade.
    c << QStringLiteral("CASE WHEN FIL.DESIPI = 'T' THEN %1 ELSE PRE.PRECOV END AS PRECOV")
             .arg(PrecoComIPI(QStringLiteral("PRE.PRECOV")))
      << PrecoComIPI(QStringLiteral("PRE.PRECOV")) + QStringLiteral(" AS PRE_PRECOV")
      << QStringLiteral("CASE WHEN COALESCE(PRE.DESMAX, 0) = 0 THEN V.DESMAX ELSE PRE.DESMAX END AS DESMAX")
      << QStringLiteral("PRE.CODMOE") << QStringLiteral("PRE.DESIDE")
      << QStringLiteral("COALESCE(V.PERCOM, 0) AS PERCOM") << QStringLiteral("V.PERSER")
      << QStringLiteral("V.CLASS1") << QStringLiteral("V.CLASS2") << QStringLiteral("V.CLASS3")
      << QStringLiteral("V.CLASS4") << QStringLiteral("V.DEPART") << ColunasCusto(QStringLiteral("V"));
    // Goes with the PLA join below, which is added under the same condition; changing one test
    // without the other leaves an unknown alias in the text.
    if (Completo) c << QStringLiteral("PLA.PREINF");
    c << ColunasFederaisDoProduto(QStringLiteral("FIL"));
    // Both flags are false, so ESTOQUE here is the balance less the reserve, without pending
    // quantities; QTDPEN still reports them. EST and DPO are declared by the joins added under the
    // second Completo test below.
    if (Completo)
        c << ColunasDespesasLidas()
          << ColunasEstoque(QStringLiteral("V"), QStringLiteral(":CODFIL"), QStringLiteral(":CODMUL"), false,
                            false, QStringLiteral("EST"));
    c << imp.colunas;
    // The stock unit asked for, taken from the array and not from the balance, so it is there even
    // when the grade has no balance row. With the four grade columns it identifies the request a
    // row belongs to.
    if (Conjunto) c << QStringLiteral("L.CODMUL AS LINHA_CODMUL");
    QStringList s{QStringLiteral("SELECT ") + c.join(QStringLiteral(",\n       "))};
    // The five arrays are read side by side: the third element of each makes the third row. They
    // must have equal length, as UNNEST fills a shorter one with nulls and a null grade column
    // finds no product. An unknown grade gives no row, so there can be fewer rows than requests,
    // and a grade and unit sent twice come back twice.
    if (Conjunto)
        s << QStringLiteral(
                 "  FROM UNNEST(CAST(:FILMAT AS VARCHAR[]), CAST(:CODMAT AS VARCHAR[]),"
                 " CAST(:CODCOR AS NUMERIC[]), CAST(:CODTAM AS NUMERIC[]), CAST(:CODMUL AS NUMERIC[]))"
                 " AS L (FILMAT, CODMAT, CODCOR, CODTAM, CODMUL)")
          << QStringLiteral("  INNER JOIN TV_IPR_FAST V ON V.FILMAT = L.FILMAT AND V.CODMAT = L.CODMAT"
                            " AND V.CODCOR = L.CODCOR AND V.CODTAM = L.CODTAM");
    else
        s << QStringLiteral("  FROM TV_IPR_FAST V");
    // The price is joined outer, so a grade missing from the price table still returns its row,
    // with a null price. In the set form each request reads the balance of its own stock unit;
    // otherwise the unit is the single parameter.
    s << QStringLiteral("  LEFT OUTER JOIN TT_PRE PRE ON PRE.FILMAT = V.FILMAT AND PRE.CODMAT = V.CODMAT"
                        " AND PRE.CODCOR = V.CODCOR AND PRE.CODTAM = V.CODTAM"
                        " AND PRE.FILPRE = :FILPRE AND PRE.CODPRE = :CODPRE")
      << QStringLiteral("  LEFT OUTER JOIN TT_SAL SAL ON SAL.CODFIL = :CODFIL AND SAL.FILMAT = V.FILMAT"
                        " AND SAL.CODMAT = V.CODMAT AND SAL.CODCOR = V.CODCOR AND SAL.CODTAM = V.CODTAM"
                        " AND SAL.CODMUL = %1")
             .arg(Conjunto ? QStringLiteral("L.CODMUL") : QStringLiteral(":CODMUL"));
    if (Completo)
        s << QStringLiteral("  LEFT OUTER JOIN TT_PLA PLA ON PLA.FILPGT = :FILPGT AND PLA.CODPGT = :CODPGT");
    // PRE and SAL above, and CFG here, are what ColunasCusto reads; IPI, IRR and FIL serve the
    // price and federal columns. As elsewhere, the configuration has to be a single row for the
    // outer join not to multiply the result.
    s << QStringLiteral("  LEFT OUTER JOIN TD_IPI IPI ON IPI.CODTAB = V.RESIPI")
      << QStringLiteral("  LEFT OUTER JOIN TD_IRR IRR ON IRR.CODTAB = V.RESIRR")
      << QStringLiteral("  LEFT OUTER JOIN TD_FIL FIL ON FIL.CODFIL = :DCODFIL")
      << QStringLiteral("  LEFT OUTER JOIN TT_CFG CFG ON 1 = 1");
    if (Completo)
        s << JuncaoEstoque(QStringLiteral("V"), QStringLiteral(":CODFIL"), QStringLiteral(":CODMUL"),
                           QStringLiteral("EST"))
          << JuncaoDespesas(QStringLiteral(":DCODFIL"));
    // Placed after FIL, because the state, regime and city of the branch are part of these join
    // conditions.
    s << imp.juncoes;
    // The set form needs no WHERE: its inner join to the arrays already limits the products.
    // Without this condition the single form would read the whole product view.
    if (!Conjunto)
        s << QStringLiteral(" WHERE V.FILMAT = :FILMAT") << QStringLiteral("   AND V.CODMAT = :CODMAT")
          << QStringLiteral("   AND V.CODCOR = :CODCOR") << QStringLiteral("   AND V.CODTAM = :CODTAM");
    return Junta(s);
}

} // namespace

// Needs the four grade columns, :CODMUL, :CODFIL, :DCODFIL, :FILPRE, :CODPRE, :UFCLIENTE, and also
// :FILPGT and :CODPGT, which the two pricing statements below do not have. An unknown grade gives
// no row; one that is switched off is returned with GRAATI 'F', so the caller has to look at that
// field.
QString DetalheProduto() {
    return DadosGrade(true);
}

// Because it shares its expressions with DetalheProduto, pricing a line again yields the same
// price, costs and taxes as adding it anew with the same parameters and data. It returns no stock
// or expense fields, so those must not be looked for in its result.
QString DadosPrecoProduto() {
    return DadosGrade(false);
}

// Takes the grades and stock units as five arrays of equal length under the names that hold single
// values in the other two statements. The remaining parameters apply to the whole set, so lines
// under different price tables or customer states need separate calls.
QString DadosPrecoProdutos() {
    return DadosGrade(false, true);
}

QString Servicos() {
    return Junta(
        {QStringLiteral("SELECT IOR.*, V.DESMAT, V.ESPMAT, V.PERSER, V.SUGSER, V.PROCON,"),
         QStringLiteral("       NCM.QTDLIM_PJ, NCM.QTDLIM_PF,"),
         QStringLiteral("       (SELECT SUM(S.VLRCUS) FROM TT_IOR S WHERE S.CODFIL = IOR.CODFIL"
                        " AND S.TIPPED = IOR.TIPPED AND S.NUMPED = IOR.NUMPED AND S.SERITE = IOR.SERITE)"
                        " AS TOTAL,"),
         QStringLiteral("       CAST(0 AS NUMERIC(15,4)) AS ESTOQUE, CAST(0 AS NUMERIC(15,4)) AS QTDEST,"
                        " CAST(0 AS NUMERIC(15,4)) AS RESERV"),
         QStringLiteral("  FROM TT_IOR IOR"),
         QStringLiteral("  LEFT OUTER JOIN TV_IPR_FAST V ON V.FILMAT = IOR.FILMAT AND V.CODMAT = IOR.CODMAT"
                        " AND V.CODCOR = IOR.CODCOR AND V.CODTAM = IOR.CODTAM"),
         QStringLiteral("  LEFT OUTER JOIN TT_NCM NCM ON NCM.CODNCM = V.CODNCM"),
         QStringLiteral(" WHERE IOR.NUMPED = :numped"), QStringLiteral("   AND IOR.CODFIL = :codfil"),
         QStringLiteral("   AND IOR.TIPPED = :tipped"), QStringLiteral("   AND IOR.SERITE IS NOT NULL"),
         QStringLiteral(" ORDER BY IOR.NUMITE")});
}

} // namespace ConsultasPedido

/*
 * Turns the choices of a product search into one parameterised SELECT, runs it and keeps the
 * chosen item's key up to date. MontaSQLGrade writes a head for the order mode or for the plain
 * list, and both heads end inside an open WHERE so that the shared conditions, brand, price, lot
 * and sort order can follow. TAchaGrade::Pesquisa validates the filters first, then refreshes a
 * copy of the context, builds the statement, opens it on qrDin_Grade and selects the current row.
 * Localiza tries a typed code directly and falls back to the dialog, while its short lookups share
 * the single query qrBuscas. The free functions near the middle handle quantities and their
 * multiples in whole hundredths.
 */
#include "lookups/NVULCGRA.h"

#include "foundation/NVUFuncoes.h"
#include "foundation/NVUMensagens.h"

#include <QRegularExpression>
#include <cmath>

namespace {

bool Branco(const QString& s) {
    return s.trimmed().isEmpty();
}

// One arg() call fills all four %1 with the alias. The left side is fixed to IPR, so a join built
// from this works only at a level of the statement that has something aliased IPR.
const QString kChaveGra = QStringLiteral("IPR.FILMAT = %1.FILMAT AND IPR.CODMAT = %1.CODMAT "
                                         "AND IPR.CODCOR = %1.CODCOR AND IPR.CODTAM = %1.CODTAM");

// The text ends inside the ON condition, so a caller may append " AND ..." to narrow the join
// itself. For a LEFT OUTER join that matters: the same test in the WHERE would drop the items
// without a match. Junta("TT_SAL", "SAL", false) gives "LEFT OUTER JOIN TT_SAL SAL ON IPR.FILMAT =
// SAL.FILMAT AND ...".
QString Junta(const char* tabela, const char* alias, bool interna = true) {
    return QStringLiteral("%1 JOIN %2 %3 ON ")
               .arg(interna ? QStringLiteral("INNER") : QStringLiteral("LEFT OUTER"), QLatin1String(tabela),
                    QLatin1String(alias)) +
           kChaveGra.arg(QLatin1String(alias));
}

// The one slot behind RegistraPlanosProduto and PlanosProdutoRegistrado. Being a local static it
// is built on first use, so a registration made during another unit's start-up does not depend on
// initialisation order.
TAbrePlanosProduto& Planos() {
    static TAbrePlanosProduto abre;
    return abre;
}

// A code of a map-list combo as the numeric column takes it.
QVariant Codigo(const QString& s) {
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    // " 12 " becomes the number 12 and "007" becomes 7. A text that is no integer goes on as
    // typed, blanks included.
    return ok ? QVariant(n) : QVariant(s);
}

} // namespace

// The position in this list is the index OrdemGrade receives, so both lists must be changed
// together and in the same order.
const QStringList& OrdensGrade() {
    static const QStringList ordens{QStringLiteral("Nome do produto, Nome divisão e Nome subdivisão"),
                                    QStringLiteral("Referência básica, Nome divisão e Nome subdivisão"),
                                    QStringLiteral("Nome do produto, Ordem divisão e Ordem subdivisão"),
                                    QStringLiteral("Referência básica, Ordem divisão e Ordem subdivisão"),
                                    QStringLiteral("Referência de grade")};
    return ordens;
}

// An index outside 0 to 4 falls back to the first order, so -1 and 7 both sort by name. The result
// is pasted into the ORDER BY, which is possible because it comes from this fixed table. Entries 2
// and 3 sort by ORDDIV and ORDSUB, which CabecalhoSimples has to select for exactly those two
// indexes.
QString OrdemGrade(int Indice) {
    static const char* const ordens[] = {
        "IPR.DESMAT, IPR.ESPMAT, IPR.ITEDIV, IPR.ITESUB", "IPR.REFBAS, IPR.ITEDIV, IPR.ITESUB",
        "IPR.DESMAT, IPR.ESPMAT, IPR.ORDDIV, IPR.ORDSUB", "IPR.REFBAS, IPR.ORDDIV, IPR.ORDSUB", "IPR.REFPRO"};
    return QLatin1String(ordens[(Indice >= 0 && Indice < 5) ? Indice : 0]);
}

// ---- filters ----

bool TFiltrosGrade::ComAplicacao() const {
    // One filled field is enough. The answer decides whether Condicoes adds the subselect over
    // TT_GRAXMDV.
    for (const QString* s : {&Montadora, &Motor, &Ano, &Modelo, &Veiculo, &Cilindradas})
        if (!Branco(*s)) return true;
    return false;
}

// A ticked box counts as a filter even while its code is blank, and a filled code counts even
// while its box is not ticked, for the department, the classification and the four classes.
// Producer and supplier are judged by their box alone, Proprio by its text alone.
bool TFiltrosGrade::SemOutrosFiltros() const {
    bool classes = true;
    for (int i = 0; i < 4; ++i)
        classes = classes && Branco(CodigoClasse[i]) && !Classe[i];
    return !Produtor && ((Branco(FilCla) && Branco(SeqCla)) && !Classificacao) &&
           (Branco(Departamento) && !Depto) && classes && Branco(CodLpc) && !Fornecedor && Branco(Proprio);
}

// The counterpart of SemOutrosFiltros: Pesquisa refuses to run when both answer true. The three
// reference boxes tested at the end count by their tick alone, because Pesquisa has by then
// already stopped on a ticked one with no text.
bool TFiltrosGrade::SemTexto() const {
    for (const QString* s :
         {&NomeInicia, &NomeContem, &MarIni, &MarCon, &Divisao, &Subdivisao, &EspIni, &EspCon, &DesGraIni,
          &DesGraCon, &RefEAN, &Montadora, &Motor, &Modelo, &Veiculo, &Ano, &Cilindradas})
        if (!Branco(*s)) return false;
    // words of symbols only are no words
    return !TemLetraOuDigito(Palavras) && !PrecoVenda && !RefGrade && !RefBasica && !RefVenda;
}

// Both heads use this answer to join TT_PXF and Condicoes uses it to add the PXF conditions. The
// two must stay on the same test, or the WHERE would name an alias that is not joined.
bool TFiltrosGrade::FiltroFornecedor() const {
    return !PorReferencia() && Fornecedor && !Branco(FilFor) && !Branco(CodFor);
}

// Reads a number typed with a decimal comma or point. "1.234,56" gives 1234.56, "1.234" gives 1234
// and "1.5" gives 1.5. Blank or unreadable text returns false and leaves Valor as the caller set
// it.
bool LeNumeroBR(const QString& Texto, double& Valor) {
    QString t = Texto.trimmed();
    if (t.isEmpty()) return false;
    // Without a comma, points are taken as thousands separators only when one to three digits are
    // followed by groups of exactly three. "1.234.567" matches, while "12.50" and "1234.567" do
    // not and keep their point as the decimal one.
    static const QRegularExpression milhares(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})+$"));
    if (t.contains(QLatin1Char(','))) {
        // The points have to go before the comma becomes a point, otherwise the new decimal point
        // would be removed as well. A second comma leaves two points, and the conversion then
        // fails.
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    } else if (milhares.match(t).hasMatch()) {
        t.remove(QLatin1Char('.'));
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (ok) Valor = v;
    return ok;
}

// ---- the statement ----

namespace {

// The stock of the shop (SALREA) or of the deposit (SALDEP) in the order's head.
QStringList LinhasSaldo(const QString& Codfil, const QString& Reserv, const QString& Qtdest,
                        const QString& Embqtd, const QString& Embres, const QString& Fim) {
    // The arguments are column names, not values. A reference with rows in TT_KIT takes SALDOKIT
    // less the reserve; other items take quantity less reserve, from the plain pair when EMBTEM is
    // 'F' and from the EMB pair otherwise. With EMBTEM 'T', 5 in the quantity and 2 in the reserve
    // give 3. COALESCE makes a missing stock row count as zero. Fim has to start with END, since
    // it closes the CASE opened in the first line.
    return {
        QStringLiteral("(CASE WHEN (SELECT COUNT(*)"),
        QStringLiteral("FROM TT_GRA GRA INNER JOIN TT_KIT KIT ON KIT.FILMAT = GRA.FILMAT AND KIT.CODMAT = "
                       "GRA.CODMAT AND KIT.CODCOR = GRA.CODCOR AND KIT.CODTAM = GRA.CODTAM"),
        QStringLiteral("WHERE GRA.REFPRO = IPR.REFPRO) > 0 THEN COALESCE(TRUNC(SALDOKIT(AGORA(),"),
        QStringLiteral("IPR.FILMAT,IPR.CODMAT,IPR.CODCOR,"),
        QStringLiteral("IPR.CODTAM,") + Codfil + QStringLiteral(",0)),0)"),
        QStringLiteral("- COALESCE(") + Reserv + QStringLiteral(",0)"),
        QStringLiteral("ELSE COALESCE(CASE WHEN IPR.EMBTEM = 'F' THEN ") + Qtdest,
        QStringLiteral("ELSE ") + Embqtd,
        QStringLiteral("END, 0) -"),
        QStringLiteral("COALESCE(CASE WHEN IPR.EMBTEM = 'F' THEN ") + Reserv,
        QStringLiteral("ELSE ") + Embres,
        QStringLiteral("END, 0)"),
        Fim};
}

// Three nested SELECTs, each source aliased IPR so that Junta and Condicoes can name the same
// columns at every level. The innermost picks the items, the middle one adds the prices of the
// requested table and the stock, the outermost adds tax and names. The text stops inside the outer
// WHERE, ready for further AND lines.
void CabecalhoPedido(TComandoSQL& c, const TFiltrosGrade& f, const TContextoGrade& x) {
    // These two flags guard both the join and the condition that uses it, here and in
    // CabecalhoSimples, so EAN and REF are not named without being joined.
    const bool ean = f.RefVenda && !Branco(f.RefEAN);
    const bool refFor = f.RefFornecedor && !Branco(f.RefFor);
    // The suggested quantity is the item's own multiple when it is positive: QTDMUL 6 proposes 6.
    // A multiple of zero or null falls to the ELSE and proposes the default quantity of the
    // context.
    c.Add(QStringLiteral(
        "SELECT CAST('F' AS CHAR(1)) AS VIRTUAL, CASE WHEN IPR.QTDMUL > 0 THEN IPR.QTDMUL ELSE "
        "CAST(:QTDPAD AS NUMERIC(12,4)) END AS QTDITE,"));
    c.Parametro(QStringLiteral("QTDPAD"), x.QuantidadePadrao);
    // The tax is added only when the stock branch has DESIPI = 'T'. A price of 100 with a rate of
    // 10 shows 110, and an item without a rate keeps its price because the null counts as 0. The
    // promotional price below follows the same rule.
    c.Add(QStringLiteral(
        "(IPR.PRECOV + CASE WHEN DFIL.DESIPI = 'T' THEN (IPR.PRECOV * COALESCE(IPI.RESIPI,0) / "
        "100) ELSE 0 END) AS PRECOV,"));
    c.Add(QStringLiteral(
        "(IPR.PRECOP + CASE WHEN DFIL.DESIPI = 'T' THEN (IPR.PRECOP * COALESCE(IPI.RESIPI,0) / "
        "100) ELSE 0 END) AS PRECOP,"));
    c.Add(QStringLiteral("IPR.LOCALIZACAO, IPR.ITEDIV AS DIVISAO,  IPR.ITESUB AS "
                         "SUBDIVISAO,IPR.CODCOR,IPR.CODTAM,IPR.REFPRO,"));
    c.Add(QStringLiteral(
        "CLI.NOMCLI, CLI.ULTNOM, IPR.DESMAT,IPR.ESPMAT, MARCA,IPR.SIGNAT,IPR.REFBAS, IPR.FLGSER, "
        "IPR.USABON, IPR.QTDBON, IPR.DESGRA,"));
    c.Add(QStringLiteral("IPR.ORDDIV, IPR.ORDSUB,"));
    for (const QString& l :
         LinhasSaldo(QStringLiteral("IPR.CODFIL"), QStringLiteral("IPR.RESERV"), QStringLiteral("IPR.QTDEST"),
                     QStringLiteral("IPR.EMBQTD"), QStringLiteral("IPR.EMBRES"),
                     QStringLiteral("END) AS SALREA, IPR.EMBTEM,")))
        c.Add(l);
    // The same calculation over the D columns, which the middle SELECT reads from the deposit's
    // stock row.
    for (const QString& l : LinhasSaldo(QStringLiteral("IPR.DCODFIL"), QStringLiteral("IPR.DRESERV"),
                                        QStringLiteral("IPR.DQTDEST"), QStringLiteral("IPR.DEMBQTD"),
                                        QStringLiteral("IPR.DEMBRES"), QStringLiteral("END) AS SALDEP,")))
        c.Add(l);
    c.Add(QStringLiteral("IPR.TIPPRO, IPR.RESERV, IPR.QTDEST, IPR.FLGEST,"));
    c.Add(QStringLiteral("IPR.FILMAT, IPR.CODMAT, IPR.QTDMUL, IPR.ARREDONDAM"));
    // middle: prices of the table handed in, stock of the branch and of its deposit
    c.Add(QStringLiteral(
        "FROM (SELECT IPR.LOCALIZACAO, IPR.ITEDIV,IPR.ITESUB,IPR.FILMAT,IPR.CODMAT, IPR.CODCOR,"));
    c.Add(QStringLiteral(
        "IPR.CODTAM,IPR.REFBAS, PRE.PRECOV,PRE.FLGEST, IPR.DESMAT,IPR.ESPMAT,IPR.TIPPRO,MARCA,"));
    c.Add(QStringLiteral("IPR.DEPART, IPR.CLASS1,IPR.CLASS2,IPR.CLASS3,IPR.CLASS4,IPR.CODMAR,IPR.FILMAR,"));
    // Only whole multiples of FATCON count: 25 in stock with a factor of 12 gives 2. The reserve
    // is cut separately further down, so 13 reserved gives 1 and the balance shown is 1.
    c.Add(QStringLiteral("TRUNC(SAL.QTDEST / IPR.FATCON) AS EMBQTD, IPR.ORDDIV, IPR.ORDSUB,"));
    c.Add(QStringLiteral("IPR.USABON, IPR.QTDBON, IPR.DESGRA, IPR.ENVECO, IPR.IIPTPR,"));
    // EMBTEM records whether TD_SUB supplied a replacement code for the item. LinhasSaldo reads it
    // to choose between the plain and the converted quantities.
    c.Add(QStringLiteral("CASE WHEN IPR.CODSAL IS NULL THEN 'F'"));
    c.Add(QStringLiteral("ELSE 'T'"));
    c.Add(QStringLiteral("END AS EMBTEM, SAL.CODFIL,"));
    c.Add(QStringLiteral("TRUNC(SAL.RESERV / IPR.FATCON) AS EMBRES,"));
    c.Add(QStringLiteral("IPR.REFPRO, PRE.FILPRE, PRE.CODPRE, SAL.RESERV, SAL.QTDEST,IPR.SIGNAT, IPR.FLGSER, "
                         "IPR.QTDMUL, IPR.ARREDONDAM,"));
    c.Add(QStringLiteral("TRUNC(DSAL.QTDEST / IPR.FATCON) AS DEMBQTD,"));
    c.Add(QStringLiteral("TRUNC(DSAL.RESERV / IPR.FATCON) AS DEMBRES, DSAL.CODFIL AS DCODFIL,"));
    c.Add(QStringLiteral("DSAL.RESERV AS DRESERV, DSAL.QTDEST AS DQTDEST,"));
    // The promotion is looked up by CODTAM_ORI, the size before any replacement, like the price
    // join below. The argument list stays open here because one more argument may follow before
    // the parenthesis is closed.
    c.Add(QStringLiteral("PrecoPromocional(IPR.FILMAT, IPR.CODMAT, IPR.CODCOR, IPR.CODTAM_ORI,"));
    c.Add(QStringLiteral(" :FILPGT, :CODPGT,"));
    c.Parametro(QStringLiteral("FILPGT"), x.FilPgt);
    c.Parametro(QStringLiteral("CODPGT"), x.CodPgt);
    c.Add(QStringLiteral("PRE.FILPRE, PRE.CODPRE, Agora()"));
    // The marker and its value are added together, so a statement without the promotion branch
    // carries no stray parameter. Pesquisa clears the branch when promotions are not kept per
    // branch.
    if (!Branco(x.FilialPromocao)) {
        c.Add(QStringLiteral(" , :FILPRO"));
        c.Parametro(QStringLiteral("FILPRO"), x.FilialPromocao);
    }
    c.Add(QStringLiteral(") AS PRECOP"));
    // inner: the grade items priced in the default table
    c.Add(QStringLiteral("FROM (SELECT"));
    c.Add(QStringLiteral(
        "CAST(RPAD(FormataLocalizacao(SAL.LOCAL1, SAL.LOCAL2, SAL.LOCAL3, IPR.LOCALI), 40, ' ')AS "
        "VARCHAR(255)) AS LOCALIZACAO,"));
    c.Add(QStringLiteral("IPR.FILMAT, IPR.CODMAT, IPR.CODCOR, IPR.REFPRO, IPR.FATCON,IPR.REFBAS,"));
    // When TD_SUB gives a CODSAL it takes the place of the size, and the original stays available
    // as CODTAM_ORI. From the middle level on, CODTAM therefore leads to the stock and CODTAM_ORI
    // to the price.
    c.Add(QStringLiteral("CASE WHEN DSUB.CODSAL IS NULL THEN IPR.CODTAM"));
    c.Add(QStringLiteral("ELSE DSUB.CODSAL"));
    c.Add(QStringLiteral("END AS CODTAM, IPR.CODTAM AS CODTAM_ORI,"));
    c.Add(QStringLiteral("DSUB.CODSAL,IPR.DESMAT, IPR.ESPMAT, IPR.ITEDIV, IPR.TIPPRO,"));
    c.Add(QStringLiteral("IPR.FILMAR, IPR.CODMAR, IPR.DEPART, IPR.CLASS1, IPR.CLASS2,"));
    c.Add(QStringLiteral("IPR.CLASS3, IPR.CLASS4, IPR.SIGNAT, IPR.ITESUB, MAR.DESMAR AS MARCA,"));
    c.Add(QStringLiteral("IPR.ORDDIV, IPR.ORDSUB, IPR.FLGSER, IPR.QTDMUL, CFG.ARREDONDAM,"));
    c.Add(QStringLiteral("IPR.USABON, IPR.QTDBON, IPR.DESGRA, IPR.ENVECO, IPR.IIPTPR"));
    c.Add(QStringLiteral("FROM TV_IPR_FAST IPR ") + Junta("TT_PRE", "PRE"));
    c.AddIf(Junta("TT_EAN", "EAN"), ean);
    c.AddIf(Junta("TT_REF", "REF"), refFor);
    c.Add(QStringLiteral("LEFT OUTER JOIN TD_GRA DGRA ON IPR.CODGRA = DGRA.CODTAB"));
    c.Add(QStringLiteral("LEFT OUTER JOIN TD_SUB DSUB ON DGRA.CODSUB = DSUB.CODTAB"));
    c.Add(QStringLiteral(
        "LEFT OUTER JOIN TT_MAR MAR ON IPR.FILMAR = MAR.FILMAR AND IPR.CODMAR = MAR.CODMAR AND "
        "IPR.ITEMAR = MAR.ITEMAR"));
    c.Add(QStringLiteral(
        "LEFT OUTER JOIN TT_REL REL ON IPR.FILMAR = REL.FILPAR AND IPR.CODMAR = REL.CODPAR AND "
        "IPR.TIPMAR = REL.TIPPAR"));
    // At this level the stock row is found by the original size and serves the location text only.
    // The quantities come from the join repeated one level up.
    c.Add(Junta("TT_SAL", "SAL", false) + QStringLiteral(" AND SAL.CODFIL = :FILEST AND SAL.CODMUL = 0"));
    c.Add(QStringLiteral("CROSS JOIN TT_CFG CFG"));
    c.Add(QStringLiteral("WHERE IPR.SIGNAT > 0"));
    // Ties the price row to the table named in TT_CFG. Without it the join would return an item
    // once for each price table that holds it.
    c.Add(QStringLiteral("AND (PRE.FILPRE = CFG.FILPRE AND"));
    c.Add(QStringLiteral("PRE.CODPRE = CFG.CODPRE"));
    c.AddIf(QStringLiteral("OR IPR.SIGNAT < 0"), f.TodasTabelas);
    c.Add(QStringLiteral(")"));
    if (ean) {
        // The ESCAPE character in the SQL is a single backslash and must agree with the one
        // LiteralLike puts before the characters to be taken literally.
        c.Add(QStringLiteral(" AND EAN.CODEAN LIKE :CODEAN ESCAPE '\\'"));
        c.Parametro(QStringLiteral("CODEAN"), LiteralLike(f.RefEAN, true));
    }
    if (refFor) {
        c.Add(QStringLiteral(" AND REF.REFFOR LIKE :REFFOR ESCAPE '\\'"));
        c.Parametro(QStringLiteral("REFFOR"), LiteralLike(f.RefFor, true));
        // With a supplier chosen, the reference must belong to that supplier; otherwise any
        // supplier's matching reference will do. The parameter has its own name to stay apart from
        // :CODFOR in Condicoes.
        if (f.Fornecedor && !f.CodFor.isEmpty()) {
            c.Add(QStringLiteral(" AND REF.CODFOR = :REFCODFOR"));
            c.Parametro(QStringLiteral("REFCODFOR"), f.CodFor);
        }
    }
    // Written out instead of using Junta because the price belongs to CODTAM_ORI, not to the
    // possibly replaced CODTAM.
    c.Add(QStringLiteral(
        ") IPR LEFT OUTER JOIN TT_PRE PRE ON IPR.FILMAT = PRE.FILMAT AND IPR.CODMAT = PRE.CODMAT "
        "AND IPR.CODCOR = PRE.CODCOR AND IPR.CODTAM_ORI = PRE.CODTAM"));
    // The table is tested in the ON part, so an item without a price there survives with a null
    // PRECOV. Whether it is finally listed depends on the PrecoZero test at the end.
    c.Add(QStringLiteral(" AND PRE.FILPRE = :FILPRE         AND PRE.CODPRE = :CODPRE"));
    c.Parametro(QStringLiteral("FILPRE"), x.FilPre);
    c.Parametro(QStringLiteral("CODPRE"), Codigo(x.CodPre));
    // Joined on the CODTAM of the inner level, so a replaced size reads the stock of its
    // replacement. DSAL repeats the join for the deposit.
    c.Add(Junta("TT_SAL", "SAL", false) + QStringLiteral(" AND SAL.CODFIL = :FILEST AND SAL.CODMUL = 0"));
    c.Add(Junta("TT_SAL", "DSAL", false) +
          QStringLiteral(" AND DSAL.CODFIL = :DEPOSITO AND DSAL.CODMUL = 0"));
    // Bound once for the three places that name :FILEST: the two SAL joins and the branch row of
    // TD_FIL.
    c.Parametro(QStringLiteral("FILEST"), x.FilialEstoque);
    c.Parametro(QStringLiteral("DEPOSITO"), x.DepositoEstoque);
    // outer: taxes, producer, the supplier and the batch
    c.Add(QStringLiteral(") IPR"));
    c.Add(QStringLiteral("INNER JOIN TT_PRO PRO ON IPR.FILMAT = PRO.FILMAT AND IPR.CODMAT = PRO.CODMAT"));
    c.Add(QStringLiteral("LEFT JOIN TD_IPI IPI ON IPI.CODTAB = PRO.RESIPI"));
    c.Add(
        QStringLiteral("LEFT OUTER JOIN TT_CLI CLI ON PRO.FILMAR = CLI.FILCLI AND PRO.CODMAR = CLI.CODCLI"));
    c.AddIf(Junta("TT_PXF", "PXF", false), f.FiltroFornecedor());
    // The inner join keeps only items that have a lot. MontaSQLGrade adds the condition on the lot
    // number under the same test.
    c.AddIf(Junta("TT_LOT", "LOT"), !x.NumeroLote.isEmpty());
    c.Add(QStringLiteral(", TD_FIL DFIL"));
    // The comma join with TD_FIL is held to the stock branch, whose row supplies DESIPI. If that
    // branch is not in TD_FIL, the whole result is empty.
    c.Add(QStringLiteral(" WHERE DFIL.CODFIL =   :FILEST"));
    c.Add(QStringLiteral("AND (IPR.FILMAT, IPR.CODMAT, IPR.CODCOR, IPR.CODTAM) NOT IN"));
    // Leaves out the auxiliary item named in TT_CFG. A null FILMAT_AUX would make NOT IN neither
    // true nor false and could reject every item; with '000' in its place the comparison simply
    // differs for items of other FILMAT values.
    c.Add(QStringLiteral(
        "(SELECT COALESCE(FILMAT_AUX, '000'), CODMAT_AUX, CODCOR_AUX, CODTAM_AUX FROM TT_CFG)"));
    // Items without a price row have a null PRECOV, which counts as 0 here, so they drop out
    // unless zero prices are allowed.
    if (!x.PrecoZero) {
        c.Add(QStringLiteral("AND COALESCE(IPR.PRECOV,0) > 0"));
        // the price rows on sale ("F": deactivated in the table)
        c.Add(QStringLiteral("AND IPR.FLGEST = 'T'"));
    }
}

// A single-level list without stock or promotions. DISTINCT is needed because a pattern on EAN or
// REF may match several codes of one item, which would otherwise repeat it. Like the order head it
// ends inside the WHERE.
void CabecalhoSimples(TComandoSQL& c, const TFiltrosGrade& f, const TContextoGrade& x) {
    const bool ean = f.RefVenda && !Branco(f.RefEAN);
    const bool refFor = f.RefFornecedor && !Branco(f.RefFor);
    const bool livre = !f.PorReferencia();
    c.Add(
        QStringLiteral(" SELECT DISTINCT CAST('F' AS CHAR(1)) AS VIRTUAL, IPR.REFPRO,IPR.DESMAT,IPR.ESPMAT, "
                       "IPR.ITEDIV AS DIVISAO,IPR.ITESUB AS SUBDIVISAO, MAR.DESMAR AS MARCA,"));
    c.Add(QStringLiteral(
        "CLI.NOMCLI,CLI.ULTNOM,IPR.FILMAT,IPR.CODMAT,IPR.CODCOR,IPR.CODTAM,IPR.SIGNAT,IPR.REFBAS,"
        "COALESCE(PRE.PRECOV, 0) AS PRECOV,IPR.FLGSER,IPR.USABON,IPR.QTDBON,"));
    // the list orders go along only for the sort orders that name them, so that those run under
    // DISTINCT and the others do not pay for them
    c.Add(f.Ordem == 2 || f.Ordem == 3 ? QStringLiteral("IPR.DESGRA, IPR.QTDMUL, IPR.ORDDIV, IPR.ORDSUB,")
                                       : QStringLiteral("IPR.DESGRA, IPR.QTDMUL,"));
    // The smallest code stands for the item, so that an item with several codes still gives one
    // row under DISTINCT. Inside the subselect the alias EAN hides the one joined further down for
    // the search.
    c.Add(QStringLiteral("CAST((SELECT MIN(EAN.CODEAN)"));
    c.Add(QStringLiteral("FROM TT_EAN EAN"));
    c.Add(QStringLiteral("WHERE IPR.FILMAT = EAN.FILMAT"));
    c.Add(QStringLiteral("AND IPR.CODMAT = EAN.CODMAT"));
    c.Add(QStringLiteral("AND IPR.CODCOR = EAN.CODCOR"));
    c.Add(QStringLiteral("AND IPR.CODTAM = EAN.CODTAM"));
    c.Add(QStringLiteral(")AS VARCHAR(20)) AS CODEAN, CFG.ARREDONDAM"));
    // Every table: an inactive item is let in without a price in the default table, but still
    // once, with that table's price when it has one (joining all its prices would list it once
    // per table).
    if (f.TodasTabelas)
        c.Add(QStringLiteral("FROM TV_IPR_FAST IPR ") + Junta("TT_PRE", "PRE", false) +
              QStringLiteral(" AND (PRE.FILPRE, PRE.CODPRE) IN (SELECT FILPRE, CODPRE FROM TT_CFG)"));
    else
        c.Add(QStringLiteral("FROM TV_IPR_FAST IPR ") + Junta("TT_PRE", "PRE"));
    c.Add(QStringLiteral(
        "LEFT OUTER JOIN TT_REL REL ON IPR.FILMAR = REL.FILPAR AND IPR.CODMAR = REL.CODPAR AND "
        "IPR.TIPMAR = REL.TIPPAR"));
    c.Add(
        QStringLiteral("LEFT OUTER JOIN TT_CLI CLI ON REL.FILPAR = CLI.FILCLI AND REL.CODPAR = CLI.CODCLI"));
    c.Add(QStringLiteral(
        "LEFT OUTER JOIN TT_MAR MAR ON IPR.FILMAR = MAR.FILMAR AND IPR.CODMAR = MAR.CODMAR AND "
        "IPR.ITEMAR = MAR.ITEMAR"));
    if (f.FiltroFornecedor()) {
        c.Add(Junta("TT_PXF", "PXF"));
        // With a fixed supplier the item must also have a row in TT_IPF under one of that
        // supplier's TT_TPF rows, on top of the link in TT_PXF.
        if (x.FornecedorFixo) {
            c.Add(QStringLiteral("INNER JOIN TT_TPF TPF ON TPF.FILFOR = PXF.FILFOR"));
            c.Add(QStringLiteral("AND TPF.CODFOR = PXF.CODFOR"));
            c.Add(QStringLiteral("INNER JOIN TT_IPF IPF ON IPF.ID_TPF = TPF.ID_TPF"));
            c.Add(QStringLiteral("AND IPF.FILMAT = IPR.FILMAT"));
            c.Add(QStringLiteral("AND IPF.CODMAT = IPR.CODMAT"));
            c.Add(QStringLiteral("AND IPF.CODCOR = IPR.CODCOR"));
            c.Add(QStringLiteral("AND IPF.CODTAM = IPR.CODTAM"));
        }
    }
    // These three tests repeat those of Condicoes for the lines that name PRO. The table is joined
    // only if one of them will be written, so a change in one place has to be made in the other.
    const bool esp = livre && (!f.EspIni.isEmpty() || !f.EspCon.isEmpty());
    const bool lpc = livre && f.Lpc && !Branco(f.CodLpc);
    const bool cla = livre && f.Classificacao && !Branco(f.FilCla) && !Branco(f.SeqCla);
    c.AddIf(
        QStringLiteral("LEFT OUTER JOIN TT_PRO PRO ON IPR.FILMAT = PRO.FILMAT AND IPR.CODMAT = PRO.CODMAT"),
        esp || lpc || cla);
    c.AddIf(Junta("TT_EAN", "EAN"), ean);
    c.AddIf(Junta("TT_REF", "REF"), refFor);
    c.Add(QStringLiteral("CROSS JOIN TT_CFG CFG"));
    if (f.TodasTabelas) {
        // Tests the columns of IPR because the price is left-joined here. For an item without a
        // price the PRE columns are null, NOT IN would not be true, and the inactive items this
        // mode lets in would be lost.
        c.Add(QStringLiteral("WHERE (IPR.FILMAT, IPR.CODMAT, IPR.CODCOR, IPR.CODTAM) not in"));
        c.Add(QStringLiteral(
            "(select Coalesce(FILMAT_AUX, '000'), CODMAT_AUX, CODCOR_AUX, CODTAM_AUX from TT_CFG)"));
        // Passes an item that has a price in the default table, or an inactive one with or without
        // it. An active item with no such price stays out.
        c.Add(QStringLiteral("AND (PRE.FILPRE IS NOT NULL"));
        c.Add(QStringLiteral("OR IPR.SIGNAT < 0"));
    } else {
        c.Add(QStringLiteral("WHERE (PRE.FILMAT, PRE.CODMAT, PRE.CODCOR, PRE.CODTAM) not in"));
        c.Add(QStringLiteral(
            "(select Coalesce(FILMAT_AUX, '000'), CODMAT_AUX, CODCOR_AUX, CODTAM_AUX from TT_CFG)"));
        c.Add(QStringLiteral("AND (PRE.FILPRE = CFG.FILPRE AND"));
        c.Add(QStringLiteral("PRE.CODPRE = CFG.CODPRE"));
    }
    // Closes the parenthesis that either branch above left open.
    c.Add(QStringLiteral(")"));
    if (ean) {
        c.Add(QStringLiteral(" AND EAN.CODEAN LIKE :CODEAN ESCAPE '\\'"));
        c.Parametro(QStringLiteral("CODEAN"), LiteralLike(f.RefEAN, true));
    }
    if (refFor) {
        c.Add(QStringLiteral(" AND REF.REFFOR LIKE :REFFOR ESCAPE '\\'"));
        c.Parametro(QStringLiteral("REFFOR"), LiteralLike(f.RefFor, true));
        if (f.Fornecedor && !f.CodFor.isEmpty()) {
            c.Add(QStringLiteral(" AND REF.CODFOR = :REFCODFOR"));
            c.Parametro(QStringLiteral("REFCODFOR"), f.CodFor);
        }
    }
    // Only this plain list looks at the two restrictions on type '1'. With both switched on,
    // nothing can match.
    c.AddIf(QStringLiteral(" AND IPR.TIPPRO <> '1'"), x.ExcetoTipo1);
    c.AddIf(QStringLiteral(" AND IPR.TIPPRO =  '1'"), x.SoTipo1);
}

// Adds the filters common to both heads, each as a line starting with AND. Most free filters are
// dropped when the search is by reference, but the active flag, department, classes, e-commerce
// flag, service type and vehicle application still apply then. Values travel as parameters and
// only fixed text enters the statement.
void Condicoes(TComandoSQL& c, const TFiltrosGrade& f, const TContextoGrade& x) {
    const bool livre = !f.PorReferencia();
    // a LIKE takes its pattern as a typed text escaped (LiteralLike)
    auto like = [&](const char* linha, const char* nome, const QString& valor) {
        // Serves "=" lines as well as patterns: the escape clause follows only when the line ends
        // in LIKE. The parameter name must be unique within the statement, as it is both the
        // marker and the key of the value.
        const QString l = QLatin1String(linha);
        c.Add(l + QStringLiteral(" :") + QLatin1String(nome) +
              (l.endsWith(QLatin1String("LIKE")) ? EscapeLike() : QString()));
        c.Parametro(QLatin1String(nome), valor);
    };
    c.AddIf(QStringLiteral(" AND IPR.SIGNAT > 0"), f.Ativos);
    if (f.RefGrade) {
        c.Add(QStringLiteral(" AND IPR.REFPRO = :REFPRO"));
        c.Parametro(QStringLiteral("REFPRO"), f.Referencia);
    }
    if (livre && !f.NomeInicia.isEmpty())
        like(" AND IPR.DESMAT LIKE", "DESINI", PadraoIniciaCom(f.NomeInicia));
    // Name and complement are joined without a space between them, so "ABC" and "DEF" are searched
    // as "ABCDEF" and "CDE" finds the item. COALESCE keeps an item whose complement is null.
    if (livre && !f.NomeContem.isEmpty())
        like(" AND RTRIM(LTRIM(COALESCE(IPR.DESMAT,'')))||RTRIM(LTRIM(COALESCE(IPR.ESPMAT,''))) LIKE",
             "DESCON", PadraoContem(f.NomeContem));
    // Both sides are upper-cased and trimmed, so letter case and outer blanks do not matter for
    // this text.
    if (livre && !f.EspIni.isEmpty())
        like(" AND UPPER(TRIM(PRO.ESPMAT)) LIKE", "ESPINI", PadraoIniciaCom(f.EspIni.trimmed().toUpper()));
    if (livre && !f.EspCon.isEmpty())
        like(" AND UPPER(TRIM(PRO.ESPMAT)) LIKE", "ESPCON", PadraoContem(f.EspCon.trimmed().toUpper()));
    if (livre && !f.DesGraIni.isEmpty()) like(" AND IPR.DESGRA LIKE", "GRAINI", PadraoIniciaCom(f.DesGraIni));
    if (livre && !f.DesGraCon.isEmpty()) like(" AND IPR.DESGRA LIKE", "GRACON", PadraoContem(f.DesGraCon));
    if (f.FiltroFornecedor()) {
        like(" AND PXF.FILFOR =", "FILFOR", f.FilFor);
        like(" AND PXF.CODFOR =", "CODFOR", f.CodFor);
    }
    if (livre && !f.Divisao.isEmpty()) like(" AND IPR.ITEDIV LIKE", "ITEDIV", PadraoIniciaCom(f.Divisao));
    if (livre && !f.Subdivisao.isEmpty())
        like(" AND IPR.ITESUB LIKE", "ITESUB", PadraoIniciaCom(f.Subdivisao));
    if (livre && f.Produtor && !Branco(f.FilMar) && !Branco(f.CodMar)) {
        like(" AND IPR.FILMAR =", "FILMAR", f.FilMar);
        like(" AND IPR.CODMAR =", "CODMAR", f.CodMar);
    }
    if (!Branco(f.Departamento)) {
        c.Add(QStringLiteral(" AND IPR.DEPART = :DEPART"));
        c.Parametro(QStringLiteral("DEPART"), Codigo(f.Departamento));
    }
    for (int i = 0; i < 4; ++i)
        if (!Branco(f.CodigoClasse[i])) {
            // The four positions 0 to 3 stand for the columns CLASS1 to CLASS4. The single
            // argument fills both markers, so index 1 gives "IPR.CLASS2 = :CLASS2".
            const QString n = QString::number(i + 1);
            c.Add(QStringLiteral(" AND IPR.CLASS%1 = :CLASS%1").arg(n));
            c.Parametro(QStringLiteral("CLASS") + n, Codigo(f.CodigoClasse[i]));
        }
    c.AddIf(QStringLiteral(" AND IPR.ENVECO = 'T'"), f.EnviadosEcommerce);
    if (!x.TipoServico.isEmpty()) like(" AND IPR.FLGSER =", "FLGSER", x.TipoServico);
    if (f.RefBasica) like(" AND IPR.REFBAS LIKE", "REFBAS", LiteralLike(f.RefBas, true));
    if (livre && f.ProprioTerceiro && !f.Proprio.isEmpty()) like(" AND IPR.IIPTPR =", "IIPTPR", f.Proprio);
    if (livre && f.Lpc && !Branco(f.CodLpc)) {
        c.Add(QStringLiteral(" AND PRO.CODLPC = :CODLPC"));
        c.Parametro(QStringLiteral("CODLPC"), Codigo(f.CodLpc));
    }
    if (livre && f.Classificacao && !Branco(f.FilCla) && !Branco(f.SeqCla)) {
        like(" AND PRO.FILCLA =", "FILCLA", f.FilCla);
        like(" AND PRO.SEQCLA =", "SEQCLA", f.SeqCla);
    }
    // a word of symbols only restricts nothing
    if (livre && TemLetraOuDigito(f.Palavras)) {
        c.Add(QStringLiteral(" and (IPR.filmat,IPR.codmat,IPR.codcor,IPR.codtam) in"));
        // Oracle needs the function wrapped in TABLE(...) to select from it; the other form calls
        // it directly in the FROM. Both take the same three parameters.
        if (x.Oracle)
            c.Add(QStringLiteral(" (select filmat,codmat,codcor,codtam from table "
                                 "(produtos_nomes(:GRAFIA,:PALAVRAS,:CONCATENACAO)))"));
        else
            c.Add(QStringLiteral(" (select filmat,codmat,codcor,codtam from "
                                 "produtos_nomes(:GRAFIA,:PALAVRAS,:CONCATENACAO))"));
        c.Parametro(QStringLiteral("GRAFIA"), f.IgnoraGrafia ? 1 : 0);
        c.Parametro(QStringLiteral("PALAVRAS"), f.Palavras);
        // Ignoring the joining of words takes effect only while that option is also shown.
        c.Parametro(QStringLiteral("CONCATENACAO"), (f.MostraConcatenacao && f.IgnoraConcatenacao) ? 1 : 0);
    }
    if (f.ComAplicacao()) {
        // An IN subselect instead of a join, so an item with several matching applications is
        // still listed once. The filled fields must all hold for the same application row.
        c.Add(QStringLiteral(" AND (IPR.FILMAT, IPR.CODMAT, IPR.CODCOR, IPR.CODTAM) IN"));
        c.Add(QStringLiteral(" (SELECT GXM.FILMAT, GXM.CODMAT, GXM.CODCOR, GXM.CODTAM FROM TT_GRAXMDV GXM"));
        c.Add(QStringLiteral(" INNER JOIN TD_MDV DMDV ON DMDV.CODTAB = GXM.CODMDV"));
        c.Add(QStringLiteral(" INNER JOIN TD_VEI DVEI ON DVEI.CODTAB = DMDV.CODVEI"));
        c.Add(QStringLiteral(" INNER JOIN TD_MTD DMTD ON DMTD.CODTAB = DVEI.CODMTD"));
        c.Add(QStringLiteral(" INNER JOIN TD_MOT DMOT ON DMOT.CODTAB = GXM.CODMOT"));
        // Always true, so that each optional line below can start with AND whichever of them comes
        // first.
        c.Add(QStringLiteral(" WHERE 1=1"));
        if (!Branco(f.Modelo)) like(" AND DMDV.DESMDV LIKE", "APLMDV", PadraoIniciaCom(f.Modelo));
        if (!Branco(f.Veiculo)) like(" AND DVEI.DESVEI LIKE", "APLVEI", PadraoIniciaCom(f.Veiculo));
        if (!Branco(f.Montadora)) like(" AND DMTD.DESMTD LIKE", "APLMTD", PadraoIniciaCom(f.Montadora));
        if (!Branco(f.Motor)) like(" AND DMOT.DESCMO LIKE", "APLMOT", PadraoIniciaCom(f.Motor));
        if (!Branco(f.Cilindradas)) like(" AND DMOT.CILIND    =", "APLCIL", f.Cilindradas);
        // The year must lie between both ends, inclusive: 2012 matches an application from 2008 to
        // 2012. An application with a null start or end does not match. The value is bound once
        // for both markers.
        if (!Branco(f.Ano)) {
            c.Add(QStringLiteral(" AND :APLANO >= GXM.ANOINI"));
            c.Add(QStringLiteral(" AND :APLANO <= GXM.ANOFIM"));
            c.Parametro(QStringLiteral("APLANO"), f.Ano);
        }
        c.Add(QStringLiteral(" )"));
    }
}

} // namespace

// The head has to come first, as it opens the WHERE the other parts extend, and the ORDER BY last.
// Brand and price are added here rather than in Condicoes because their column names depend on the
// mode.
TComandoSQL MontaSQLGrade(const TFiltrosGrade& f, const TContextoGrade& x) {
    TComandoSQL c;
    const bool pedido = x.Modo == mgPedido;
    if (pedido)
        CabecalhoPedido(c, f, x);
    else
        CabecalhoSimples(c, f, x);
    Condicoes(c, f, x);
    const bool livre = !f.PorReferencia();
    // In order mode MARCA is a real column of the nested SELECT. In the plain list it is only an
    // alias of the same SELECT, which a WHERE cannot use, hence the table column.
    const QString marca = pedido ? QStringLiteral(" AND MARCA LIKE") : QStringLiteral(" AND MAR.DESMAR LIKE");
    if (livre && !f.MarIni.isEmpty()) {
        c.Add(marca + QStringLiteral(" :MARINI") + EscapeLike());
        c.Parametro(QStringLiteral("MARINI"), PadraoIniciaCom(f.MarIni));
    }
    if (livre && !f.MarCon.isEmpty()) {
        c.Add(marca + QStringLiteral(" :MARCON") + EscapeLike());
        c.Parametro(QStringLiteral("MARCON"), PadraoContem(f.MarCon));
    }
    double de = 0, ate = 0;
    // An unreadable initial price leaves the range out altogether. Both ends are inclusive, and in
    // order mode the comparison uses the price before the tax that the head adds for display.
    if (f.PrecoVenda && LeNumeroBR(f.PrecoDe, de)) {
        LeNumeroBR(f.PrecoAte, ate);
        c.Add(pedido ? QStringLiteral(" AND PRECOV BETWEEN :PRECO1 AND :PRECO2")
                     : QStringLiteral(" AND PRE.PRECOV BETWEEN :PRECO1 AND :PRECO2"));
        c.Parametro(QStringLiteral("PRECO1"), de);
        c.Parametro(QStringLiteral("PRECO2"), ate);
    }
    // Limited to the order mode because only that head joins TT_LOT.
    if (pedido && !x.NumeroLote.isEmpty()) {
        c.Add(QStringLiteral(" AND LOT.NUMLOT = :NUMLOT"));
        c.Add(QStringLiteral(" AND LOT.LOTATI = 'T'"));
        c.Parametro(QStringLiteral("NUMLOT"), x.NumeroLote);
    }
    c.Add(QStringLiteral(" ORDER BY ") + OrdemGrade(f.Ordem));
    return c;
}

// ---- gates and multiples ----

bool PodeAcessarSimilares(bool Permitido) {
    if (Permitido) return true;
    Mensagem(QStringLiteral("Usuário sem permissão \"312 - Acessar produtos similares\""),
             QStringLiteral("Aviso Permissão"), 1);
    return false;
}

// More than one cent is required: null, 0 and 0.01 are refused with the notice, 0.02 passes.
bool PrecoPermitePlanos(const QVariant& Preco) {
    // compared in whole cents, so that 0.01 stored as 0.0100000001 still counts as 0.01
    if (!Preco.isNull() && std::llround(Preco.toDouble() * 100) > 1) return true;
    Mensagem(QStringLiteral("Este produto está com preço zerado ou não informado."), QStringLiteral("Aviso"),
             1);
    return false;
}

namespace {
// Whole hundredths make the remainder tests exact. The rounding has to come before the cut: 0.29 *
// 100 is slightly below 29 in binary and would be cut to 28.
qint64 Centesimos(double v) {
    return qint64(std::trunc(ArredondaDecimais(v * 100, 0)));
}
} // namespace

// Gives the smallest multiple that is not below the quantity. 13 with a multiple of 6 becomes 1300
// and 600, the remainder 100 adds 500, and 1800 gives 18. A quantity below the multiple, such as 5
// with 6, gives the multiple itself. A multiple that comes to zero hundredths or less returns the
// quantity unchanged.
double SugestaoMultiplo(double Quantidade, double Multiplo) {
    const qint64 q = Centesimos(Quantidade), m = Centesimos(Multiplo);
    if (m <= 0) return Quantidade;
    qint64 s = q < m ? m : q;
    if (s % m != 0) s += m - s % m; // the next multiple, what counting up a hundredth at a time reaches
    return double(s) / 100.0;
}

QString TextoQuantidade(double Valor) {
    QString t = QString::number(ArredondaDecimais(Valor, 4), 'f', 4);
    // Cutting stops once the point is gone, so "100.0000" ends as "100" and keeps its own zeros.
    // "2.5000" ends as "2.5" and is then written with a comma.
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Sorts the chosen lines into accepted and refused. Accepted ones fill Referencias and
// Quantidades, which stay in step position by position; refused ones go to the report. Marcadas
// counts both kinds.
TVerificacaoMultiplos VerificaMultiplos(const std::vector<TLinhaEscolhida>& Linhas) {
    TVerificacaoMultiplos r;
    const QString crlf = QStringLiteral("\r\n");
    for (const TLinhaEscolhida& l : Linhas) {
        ++r.Marcadas;
        const qint64 q = Centesimos(l.Quantidade), m = Centesimos(l.Multiplo);
        // A quantity or multiple of zero or less is not checked and the line is accepted. 2.5 with
        // a multiple of 1 leaves a remainder of 50 hundredths and is refused, with 3 as the
        // suggestion.
        if (q > 0 && m > 0 && (m > q || q % m != 0)) {
            QString linha = QStringLiteral("- ") + l.DesMat + crlf + QStringLiteral("Múltiplo: ") +
                            TextoQuantidade(l.Multiplo) + QStringLiteral(" / ") +
                            QStringLiteral("Informada: ") + TextoQuantidade(l.Quantidade);
            const double sugestao = SugestaoMultiplo(l.Quantidade, l.Multiplo);
            // The report mentions the suggestion only for lines that may be rounded, while
            // Sugestao below is filled for any refused line.
            if (l.Arredonda)
                linha += QStringLiteral(" / ") + QStringLiteral("Sugerida: ") + FormatFloat("0.00", sugestao);
            r.Relatorio += linha + crlf + crlf;
            // Overwritten at each refusal, so after several of them these three fields describe
            // the last one.
            r.RefRecusada = l.RefPro;
            r.MultiploRecusado = l.Multiplo;
            r.Sugestao = sugestao;
            continue;
        }
        r.Referencias << l.RefPro;
        r.Quantidades << TextoQuantidade(l.Quantidade);
    }
    return r;
}

// A later registration replaces the earlier one.
void RegistraPlanosProduto(TAbrePlanosProduto Abre) {
    Planos() = std::move(Abre);
}

const TAbrePlanosProduto& PlanosProdutoRegistrado() {
    return Planos();
}

// ---- the rules ----

TAchaGrade::TAchaGrade(TdmAchaGra& Dm) : dm_(Dm) {
    // Default texts of the search; Pesquisa shows SemFiltro when no condition at all was given.
    Textos.Titulo = QStringLiteral("Pesquisa grade");
    Textos.NadaSelecionado = QStringLiteral("Nenhum item de grade foi selecionado");
    Textos.NadaEncontrado = QStringLiteral("Nenhum item de grade satisfaz a condição");
    Textos.SemFiltro =
        QStringLiteral("Preencha pelo menos uma das condições ao lado antes de iniciar a pesquisa");
}

// Picks one of three statements: a service type takes precedence, then the wider search by basic
// and sale reference, then the plain reference. On return qrBuscas stays open on the matches, so
// their columns can be read until another lookup reuses the query. A blank code answers false
// without touching the database.
bool TAchaGrade::ExisteGrade(const QString& Codigo, const QString& TipoServico, bool AceitaBasicaEAN,
                             const QString& UsaBonus) {
    if (Codigo.trimmed().isEmpty()) return false;
    const bool bonus = !UsaBonus.trimmed().isEmpty();
    const QString colunas =
        QStringLiteral("GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM, GRA.USABON, GRA.QTDBON ");
    TComandoSQL c;
    c.Parametro(QStringLiteral("CODIGO"), Codigo);
    // Bound only when the condition that names it is written; every branch below has to add that
    // condition under the same flag.
    if (bonus) c.Parametro(QStringLiteral("USABON"), UsaBonus);
    const QString condBonus = QStringLiteral("   AND GRA.USABON = :USABON");
    if (!TipoServico.isEmpty()) {
        c.Add(QStringLiteral("SELECT ") + colunas);
        c.Add(QStringLiteral(
            "  FROM TT_GRA GRA INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = "
            "GRA.CODMAT"));
        c.Add(QStringLiteral(" WHERE GRA.REFPRO = :CODIGO"));
        c.Add(QStringLiteral("   AND PRO.FLGSER = :FLGSER"));
        c.Parametro(QStringLiteral("FLGSER"), TipoServico);
        c.AddIf(condBonus, bonus);
    } else if (AceitaBasicaEAN) {
        c.Add(QStringLiteral("SELECT GRA.FILMAT, GRA.CODMAT,"));
        c.Add(QStringLiteral("       GRA.CODCOR, GRA.CODTAM,"));
        c.Add(QStringLiteral("       GRA.USABON, GRA.QTDBON"));
        c.Add(QStringLiteral("  FROM TT_GRA GRA"));
        c.Add(QStringLiteral(" WHERE GRA.REFPRO = :CODIGO"));
        c.AddIf(condBonus, bonus);
        // UNION ALL does not remove repeats, so a grade reached by more than one kind of reference
        // comes back more than once. The answer of this method depends only on whether there is
        // any row.
        c.Add(QStringLiteral("UNION ALL"));
        c.Add(QStringLiteral("SELECT GRA.FILMAT, GRA.CODMAT,"));
        c.Add(QStringLiteral("       GRA.CODCOR, GRA.CODTAM,"));
        c.Add(QStringLiteral("       GRA.USABON, GRA.QTDBON"));
        c.Add(QStringLiteral(
            "  FROM TT_GRA GRA INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = "
            "GRA.CODMAT"));
        c.Add(QStringLiteral("  WHERE PRO.REFBAS = :CODIGO"));
        c.AddIf(condBonus, bonus);
        c.Add(QStringLiteral("UNION ALL"));
        c.Add(QStringLiteral("SELECT GRA.FILMAT, GRA.CODMAT,"));
        c.Add(QStringLiteral("       GRA.CODCOR, GRA.CODTAM,"));
        c.Add(QStringLiteral("       GRA.USABON, GRA.QTDBON"));
        c.Add(QStringLiteral(
            "  FROM TT_GRA GRA INNER JOIN TT_EAN EAN ON EAN.FILMAT = GRA.FILMAT AND EAN.CODMAT = "
            "GRA.CODMAT"));
        c.Add(QStringLiteral("                              AND EAN.CODCOR = GRA.CODCOR AND EAN.CODTAM = "
                             "GRA.CODTAM"));
        // "%" in the code is the user's wildcard over the sale references
        c.Add(QStringLiteral(" WHERE EAN.CODEAN LIKE :CODEAN ESCAPE '\\'"));
        c.Parametro(QStringLiteral("CODEAN"), LiteralLike(Codigo, true));
        c.AddIf(condBonus, bonus);
        // several matches come in the grades' order, whatever the plan
        c.Add(QStringLiteral(" ORDER BY 1, 2, 3, 4"));
    } else {
        c.Add(QStringLiteral("SELECT ") + colunas);
        c.Add(QStringLiteral("  FROM TT_GRA GRA"));
        // The grade must be linked to the fixed supplier both through TT_TPF with TT_IPF and
        // through TT_PXF. FornecedorFilial and FornecedorCodigo have to be filled before the call.
        // The two branches above do not apply this restriction.
        if (Contexto.FornecedorFixo) {
            c.Add(QStringLiteral(" INNER JOIN TT_TPF TPF ON TPF.FILFOR = :FILFOR AND TPF.CODFOR = :CODFOR"));
            c.Add(QStringLiteral(
                " INNER JOIN TT_IPF IPF ON IPF.ID_TPF = TPF.ID_TPF AND IPF.FILMAT = GRA.FILMAT"));
            c.Add(QStringLiteral(
                "                      AND IPF.CODMAT = GRA.CODMAT AND IPF.CODCOR = GRA.CODCOR"));
            c.Add(QStringLiteral("                      AND IPF.CODTAM = GRA.CODTAM"));
            c.Add(QStringLiteral(
                " INNER JOIN TT_PXF PXF ON PXF.FILMAT = IPF.FILMAT AND PXF.CODMAT = IPF.CODMAT"));
            c.Add(QStringLiteral(
                "                      AND PXF.CODCOR = IPF.CODCOR AND PXF.CODTAM = IPF.CODTAM"));
            c.Add(QStringLiteral(
                "                      AND PXF.FILFOR = TPF.FILFOR AND PXF.CODFOR = TPF.CODFOR"));
            c.Parametro(QStringLiteral("FILFOR"), FornecedorFilial);
            c.Parametro(QStringLiteral("CODFOR"), FornecedorCodigo);
        }
        c.Add(QStringLiteral(" WHERE GRA.REFPRO = :CODIGO"));
        c.AddIf(condBonus, bonus);
    }
    dm_.Abre(dm_.qrBuscas, c);
    return !dm_.qrBuscas.IsEmpty();
}

// Reads the four key columns of the first grade with that reference. When it answers false the
// output arguments keep their earlier values. It reuses qrBuscas and closes it, which ends any
// result ExisteGrade left there.
bool TAchaGrade::ObtemChaveGrade(const QString& RefPro, QString& FilMat, QString& CodMat, int& CodCor,
                                 int& CodTam) {
    if (RefPro.trimmed().isEmpty()) return false;
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT FILMAT,CODMAT,CODCOR,CODTAM "));
    c.Add(QStringLiteral("  FROM TT_GRA "));
    c.Add(QStringLiteral(" WHERE REFPRO = :REFPRO"));
    c.Parametro(QStringLiteral("REFPRO"), RefPro);
    dm_.Abre(dm_.qrBuscas, c);
    const bool achou = !dm_.qrBuscas.IsEmpty();
    if (achou) {
        FilMat = dm_.qrBuscas.FieldByName(QStringLiteral("FILMAT"))->AsString();
        CodMat = dm_.qrBuscas.FieldByName(QStringLiteral("CODMAT"))->AsString();
        CodCor = dm_.qrBuscas.FieldByName(QStringLiteral("CODCOR"))->AsInteger();
        CodTam = dm_.qrBuscas.FieldByName(QStringLiteral("CODTAM"))->AsInteger();
    }
    dm_.qrBuscas.Close();
    return achou;
}

bool TAchaGrade::ProdutoDeBalanca(const QString& FilMat, const QString& CodMat) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT BALSIM "));
    c.Add(QStringLiteral("  FROM TT_PRO "));
    c.Add(QStringLiteral(" WHERE FILMAT = :FILMAT"));
    c.Add(QStringLiteral("   AND CODMAT = :CODMAT"));
    c.Parametro(QStringLiteral("FILMAT"), FilMat);
    c.Parametro(QStringLiteral("CODMAT"), CodMat);
    dm_.Abre(dm_.qrBuscas, c);
    // The emptiness test comes first so that the column is read only when there is a row. An
    // unknown product answers false.
    const bool balanca =
        !dm_.qrBuscas.IsEmpty() && dm_.qrBuscas.FieldByName(QStringLiteral("BALSIM"))->AsString() == "T";
    dm_.qrBuscas.Close();
    return balanca;
}

QString TAchaGrade::DepositoDaFilial(const QString& Filial) {
    TComandoSQL c;
    // A branch with no deposit of its own serves as its own deposit.
    c.Add(QStringLiteral("SELECT COALESCE(CODDEP,CODFIL) as CODDEP FROM TD_FIL WHERE CODFIL = :CODFIL"));
    c.Parametro(QStringLiteral("CODFIL"), Filial);
    return dm_.Valor(c);
}

// A code found directly leaves RefPro as typed. Otherwise the dialog opens and RefPro takes the
// first part of the chosen key. On false RefPro is unchanged.
bool TAchaGrade::Localiza(QString& RefPro, const QString& TipoServico, bool AceitaBasicaEAN,
                          const QString& UsaBonus) {
    // Kept for AcertoDireto, which repeats the check under the same conditions. They must be
    // stored before the dialog can open.
    tipoDireto_ = TipoServico;
    basicaDireto_ = AceitaBasicaEAN;
    bonusDireto_ = UsaBonus;
    LimpaChaveEscolhida();
    if (ExisteGrade(RefPro, TipoServico, AceitaBasicaEAN, UsaBonus)) return true;
    // With a fixed supplier an unknown code is final, and no dialog is offered.
    if (Contexto.FornecedorFixo) return false;
    // The order matters: the callback is tested before it is called, and the choice is looked at
    // only after the dialog was confirmed.
    if (!MostraDialogo || !MostraDialogo() || !TemEscolha()) return false;
    RefPro = ChaveEscolhida().value(0);
    return true;
}

// Uses the conditions of the last Localiza. An empty key gives an empty reference, which
// ExisteGrade refuses. On success qrBuscas is left open on the match.
bool TAchaGrade::AcertoDireto(const QStringList& Chave) {
    return ExisteGrade(Chave.value(0), tipoDireto_, basicaDireto_, bonusDireto_);
}

// Runs a search from validation to selection. Parada means it did not run, and the optional
// argument then tells the screen which page and field need attention. Vazia means it ran without a
// row, and Encontrada leaves qrDin_Grade open. The checks stop at the first problem, so only one
// message appears for them.
TAchaGrade::TResultado TAchaGrade::Pesquisa(const TFiltrosGrade& f, TParadaGrade* Parada) {
    const QString erro = QStringLiteral("Erro"), aviso = QStringLiteral("Aviso");
    auto para = [&](const QString& texto, const QString& titulo, int tipo, const char* pagina,
                    const char* campo) {
        Mensagem(texto, titulo, tipo);
        if (Parada) *Parada = {QLatin1String(pagina), QLatin1String(campo)};
        return TResultado::Parada;
    };
    if (f.RefGrade && Branco(f.Referencia))
        return para(QStringLiteral("Entre com o código da referência"), erro, 0, "Geral", "edReferencia");
    if (f.RefBasica && Branco(f.RefBas))
        return para(QStringLiteral("Entre com o código da referência básica"), erro, 0, "Geral", "edREFBAS");
    if (f.RefVenda && Branco(f.RefEAN))
        return para(QStringLiteral("Entre com o código da referência de venda"), erro, 0, "Geral",
                    "edREFEAN");
    if (f.RefFornecedor && Branco(f.RefFor))
        return para(QStringLiteral("Entre com o código da referência fornecedor"), erro, 0, "Geral",
                    "edREFFOR");
    // The fields of the other page are checked only when no reference box is ticked.
    if (!f.RefGrade && !f.RefBasica && !f.RefVenda && !f.RefFornecedor) {
        if (f.Produtor && Branco(f.FilMar) && Branco(f.CodMar))
            return para(QStringLiteral("Entre com a Filial e o Produtor"), erro, 0, "Outros", "edMarcaFil");
        if (f.Fornecedor && Branco(f.FilFor) && Branco(f.CodFor))
            return para(QStringLiteral("Entre com a Filial e o Fornecedor"), erro, 0, "Outros", "edFilFor");
        if (f.PrecoVenda) {
            double de = 0, ate = 0;
            if (!LeNumeroBR(f.PrecoDe, de))
                return para(QStringLiteral("Informe o preço do venda inicial."), aviso, 1, "Outros",
                            "edPrecoDe");
            if (!LeNumeroBR(f.PrecoAte, ate))
                return para(QStringLiteral("Informe o preço do venda final."), aviso, 1, "Outros",
                            "edPrecoAte");
            // Equal ends are accepted, so 10 to 10 searches for one exact price.
            if (ate < de)
                return para(QStringLiteral("O preço do venda inicial não pode ser maior que o final."), aviso,
                            1, "Outros", "edPrecoDe");
        }
    }
    const bool semOutros = f.SemOutrosFiltros();
    // A lot number in the context skips both the test for missing filters and the warning about a
    // slow search.
    if (Contexto.NumeroLote.isEmpty()) {
        if (f.SemTexto() && semOutros) {
            Mensagem(Textos.SemFiltro, aviso, 1);
            if (Parada) *Parada = {QStringLiteral("Geral"), QStringLiteral("CheckBoxRef")};
            // Closes the former result and clears its key, so that neither can be taken for the
            // outcome of the search just refused.
            dm_.qrDin_Grade.Close();
            dm_.qr_GradeXModelo.Close();
            LimpaChaveEscolhida();
            return TResultado::Parada;
        }
        const QString pergunta =
            QStringLiteral("Esta pesquisa fará uma busca demorada. Confirma mesmo assim?");
        // A beginning of one or two characters with no other restricting filter asks for
        // confirmation: "AB" asks, "ABC" does not. Each of the two texts is tested by itself, and
        // any answer other than 6 stops the search with no field to point at.
        for (const QString* inicio : {&f.NomeInicia, &f.EspIni}) {
            const int n = inicio->trimmed().size();
            if (n >= 1 && n <= 2 && semOutros && !f.PorReferencia() &&
                Mensagem(pergunta, QStringLiteral("Pesquisa grade"), 3) != 6) {
                if (Parada) *Parada = {};
                return TResultado::Parada;
            }
        }
    }
    // A copy, so that the settings read for this search do not alter Contexto. Without promotions
    // per branch the branch is cleared and the promotion call goes out with one argument less.
    TContextoGrade x = Contexto;
    x.PrecoZero = dm_.PermitePrecoZero();
    if (!Branco(x.FilialPromocao) && !dm_.PromocaoPorFilial()) x.FilialPromocao.clear();
    const TComandoSQL c = MontaSQLGrade(f, x);
    // The old key is dropped before the query opens, as it belongs to rows that are about to be
    // replaced.
    LimpaChaveEscolhida();
    dm_.Abre(dm_.qrDin_Grade, c);
    // The filter is applied to the opened result and before the emptiness test, so a search whose
    // rows are all filtered away also counts as empty.
    if (!FiltroCliente.isEmpty()) {
        dm_.qrDin_Grade.SetFilter(FiltroCliente);
        dm_.qrDin_Grade.SetFiltered(true);
    }
    if (dm_.qrDin_Grade.IsEmpty()) {
        dm_.qrDin_Grade.Close();
        dm_.qr_GradeXModelo.Close();
        if (SoBonus)
            Mensagem(QStringLiteral(
                         "Nenhum item de grade configurado para bonificação!\r\nConfiguração realizada no "
                         "modulo \"Retaguarda >>> Principal >>> Produto >>> Cadastro >>> Aba (Grade) >>> "
                         "Coluna (Usa Bônus?)\""),
                     aviso, 1);
        else
            MostraNadaEncontrado();
        return TResultado::Vazia;
    }
    AtualizaEscolha();
    return TResultado::Encontrada;
}

// Makes the current row's reference the chosen key. A closed or empty query clears the key in
// either mode; with Selecao on, the key is otherwise left as it is.
void TAchaGrade::AtualizaEscolha() {
    const TUniQuery& q = dm_.qrDin_Grade;
    if (!q.Active() || q.IsEmpty()) {
        LimpaChaveEscolhida();
        return;
    }
    if (!Selecao) DefineChaveEscolhida({q.FieldByName(QStringLiteral("REFPRO"))->AsString()});
}

/*
 * Prices paint formulas, rescales their quantities, and ties paint productions to the lines of a
 * document. TConsultasTinta::Formula reads a stored recipe into components that PrecoFormula
 * prices without touching the database, and BasePorUnidade supplies the factor for QuantidadeBase.
 * Productions live in two tables, bases in TT_BSC and their colorants in TT_CSC, joined by CODFIL
 * and ID. Both carry the link columns FILPED, NUMPED, TIPPED and ITEPED, which VinculaProducao
 * fills and the release methods set to null.
 */
#include "order/NVUTintas.h"

#include "foundation/NVUFuncoes.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Connection.h"
#include "platform/Query.h"

#include <algorithm>

namespace RegrasTinta {

// Adds up the priced components and raises the sum to the highest minimum price among them. For
// example, 2 x 10.00 and 0.3 x 3.33 give 20.00 + 1.00 = 21.00; with a minimum of 25.00 the price
// is 25.00 and Diferenca 4.00, while with a minimum of 21.00 or less the price stays 21.00 and
// Diferenca is not touched.
TPrecoTinta PrecoFormula(const std::vector<TComponentePrecoTinta>& Componentes) {
    TPrecoTinta r;
    for (const TComponentePrecoTinta& c : Componentes) {
        // A component without a price is skipped whole: its weights and its minimum do not count
        // either. Encontrada is therefore set once at least one component has a price, even if
        // others have none.
        if (!c.TemPreco) continue;
        r.Encontrada = true;
        // Each component is rounded to cents before it is added, so the total equals the sum of
        // the rounded parts. Three components of 0.334 give 0.99, where rounding only the sum
        // would give 1.00.
        r.PrecoComponentes += ArredondaDecimais(c.Quantidade * c.Preco, 2);
        // The weights are added as stored, not multiplied by Quantidade.
        if (c.Base) {
            r.PesoBruto += c.PesoBruto;
            r.PesoLiquido += c.PesoLiquido;
        }
        // Depends on CodigoBase, not on the Base flag tested above. Several minimums do not add
        // up: 20.00 and 25.00 give 25.00.
        if (c.CodigoBase > 0) r.PrecoMinimo = std::max(r.PrecoMinimo, c.PrecoMinimo);
    }
    // Removes the binary remainder of the additions, so that a sum equal to the minimum does not
    // compare as below it.
    r.PrecoComponentes = ArredondaDecimais(r.PrecoComponentes, 2);
    if (r.PrecoMinimo > 0 && r.PrecoComponentes < r.PrecoMinimo) {
        r.Preco = r.PrecoMinimo;
        r.Diferenca = ArredondaDecimais(r.PrecoMinimo - r.PrecoComponentes, 4);
    } else
        r.Preco = r.PrecoComponentes;
    return r;
}

// For 3 units at 0.8 of base each the result is 2.4. A factor of 1 gives the quantity itself, to
// four decimals.
double QuantidadeBase(double Quantidade, double BasePorUnidade) {
    return ArredondaDecimais(Quantidade * BasePorUnidade, 4);
}

double QuantidadeCorante(double Corante, double BaseAntes, double BaseDepois) {
    // Without an earlier base there is no proportion to apply, and the division would be by zero,
    // so the colorant stays as it is. Otherwise it follows the base: 0.12 with the base going from
    // 2 to 3 becomes 0.18.
    if (BaseAntes == 0) return Corante;
    return ArredondaDecimais(Corante * BaseDepois / BaseAntes, 6);
}

double ValorBase(double ValorAntes, double BaseAntes, double BaseDepois, double Preco) {
    // Preco is used only when there was no base before. Otherwise the earlier value is scaled,
    // which keeps whatever unit price it already had: 40.00 for a base of 2 becomes 60.00 for a
    // base of 3.
    if (BaseAntes == 0) return ArredondaDecimais(BaseDepois * Preco, 2);
    return ArredondaDecimais(ValorAntes * BaseDepois / BaseAntes, 2);
}

} // namespace RegrasTinta

namespace {

QString Texto(const TQuery& q, const char* Campo) {
    const TField* f = q.FindField(QLatin1String(Campo));
    return f ? f->AsString() : QString();
}
// A missing column, a null and a real zero all read as 0. Where the difference matters the query
// must say so itself, as TEMPRE does in Formula.
double Numero(const TQuery& q, const char* Campo) {
    const TField* f = q.FindField(QLatin1String(Campo));
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

// A numeric key typed as text ("1", "  1") as the number the table holds.
QVariant CodigoNumerico(const QString& Codigo) {
    // Text that is not a whole number, the empty one included, is passed on unchanged as text.
    bool ok = false;
    const int n = Codigo.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant(Codigo);
}

// The four columns are cleared together so that no row keeps half a link. Both release methods use
// this text.
const QString kLinksNulos =
    QStringLiteral("   SET FILPED = NULL, NUMPED = NULL, TIPPED = NULL, ITEPED = NULL");

} // namespace

TProdutoTintaConfigurado TConsultasTinta::ProdutoTinta() const {
    TProdutoTintaConfigurado p;
    auto q = AbreConsulta(db_, {QStringLiteral("SELECT CFG.FILMAT_TIN, CFG.CODMAT_TIN, CFG.CODCOR_TIN, "
                                               "CFG.CODTAM_TIN, GRA.REFPRO"),
                                QStringLiteral("  FROM TT_CFG CFG"),
                                QStringLiteral(" INNER JOIN TT_GRA GRA ON GRA.FILMAT = CFG.FILMAT_TIN"
                                               " AND GRA.CODMAT = CFG.CODMAT_TIN"),
                                QStringLiteral("                      AND GRA.CODCOR = CFG.CODCOR_TIN"
                                               " AND GRA.CODTAM = CFG.CODTAM_TIN")});
    // The inner join gives no row when nothing is configured or the configured grade is not in
    // TT_GRA; the caller then gets the default record.
    if (q->Eof()) return p;
    p.FILMAT = Texto(*q, "FILMAT_TIN");
    p.CODMAT = Texto(*q, "CODMAT_TIN");
    p.CODCOR = int(Numero(*q, "CODCOR_TIN"));
    p.CODTAM = int(Numero(*q, "CODTAM_TIN"));
    p.REFPRO = Texto(*q, "REFPRO");
    return p;
}

// Reads the formula and its active items in one query, priced in the given price table. Grade and
// price are left joins, so an item lacking either still comes back as a component. The items and
// TT_GRAXSC are inner joins, so a formula without a usable active item comes back with Existe
// unset, just like one that is not stored.
TFormulaTinta TConsultasTinta::Formula(const QString& FILTIN, const QString& SEQTIN, const QString& FILPRE,
                                       const QString& CODPRE) const {
    TFormulaTinta f;
    auto q = AbreConsulta(
        db_,
        {QStringLiteral("SELECT TIN.CODFIL, TIN.SEQUEN, TIN.DESCRI, TIN.NOMCOR, TIN.DESEMB, TIN.SISTIN,"),
         QStringLiteral(
             "       ITI.QTDITE, ITI.TIPITI, CXS.COD_BASE, CXS.PRECO_MIN, GRA.PESBRU, GRA.PESLIQ,"),
         QStringLiteral("       PRE.PRECOV, CASE WHEN PRE.FILMAT IS NULL THEN 'F' ELSE 'T' END AS TEMPRE"),
         QStringLiteral("  FROM TT_TIN TIN"),
         QStringLiteral(" INNER JOIN TT_ITI ITI ON ITI.CODFIL = TIN.CODFIL AND ITI.SEQUEN = TIN.SEQUEN"),
         QStringLiteral("                      AND ITI.FLGATI = 'T'"),
         QStringLiteral(" INNER JOIN TT_GRAXSC CXS ON CXS.CODFIL = ITI.FILCXS AND CXS.ID = ITI.ID_CXS"),
         QStringLiteral(
             "  LEFT OUTER JOIN TT_GRA GRA ON GRA.FILMAT = CXS.FILMAT AND GRA.CODMAT = CXS.CODMAT"),
         QStringLiteral(
             "                            AND GRA.CODCOR = CXS.CODCOR AND GRA.CODTAM = CXS.CODTAM"),
         QStringLiteral("  LEFT OUTER JOIN TT_PRE PRE ON PRE.FILPRE = :FILPRE AND PRE.CODPRE = :CODPRE"),
         QStringLiteral(
             "                            AND PRE.FILMAT = CXS.FILMAT AND PRE.CODMAT = CXS.CODMAT"),
         QStringLiteral(
             "                            AND PRE.CODCOR = CXS.CODCOR AND PRE.CODTAM = CXS.CODTAM"),
         QStringLiteral(" WHERE TIN.CODFIL = :FILTIN AND TIN.SEQUEN = :SEQTIN"),
         QStringLiteral(" ORDER BY ITI.NUMITE")},
        {{QStringLiteral("FILPRE"), FILPRE},
         {QStringLiteral("CODPRE"), CodigoNumerico(CODPRE)},
         {QStringLiteral("FILTIN"), FILTIN},
         {QStringLiteral("SEQTIN"), SEQTIN}});
    for (; !q->Eof(); q->Next()) {
        // The formula's own columns repeat on each item row, so they are taken from the first one
        // only.
        if (!f.Existe) {
            f.Existe = true;
            f.CODFIL = Texto(*q, "CODFIL");
            f.SEQUEN = Texto(*q, "SEQUEN");
            f.DESCRI = Texto(*q, "DESCRI");
            f.NOMCOR = Texto(*q, "NOMCOR");
            f.DESEMB = Texto(*q, "DESEMB");
            f.SISTIN = int(Numero(*q, "SISTIN"));
        }
        TComponentePrecoTinta c;
        c.Quantidade = Numero(*q, "QTDITE");
        // Says whether a price row exists, not whether the price is above zero: a component priced
        // at 0 still counts as priced in PrecoFormula.
        c.TemPreco = Texto(*q, "TEMPRE") == QLatin1String("T");
        c.Preco = Numero(*q, "PRECOV");
        c.Base = Texto(*q, "TIPITI") == QLatin1String("B");
        c.CodigoBase = int(Numero(*q, "COD_BASE"));
        c.PrecoMinimo = Numero(*q, "PRECO_MIN");
        c.PesoBruto = Numero(*q, "PESBRU");
        c.PesoLiquido = Numero(*q, "PESLIQ");
        f.Componentes.push_back(c);
    }
    return f;
}

namespace {

// Only existence matters, so one row is requested instead of a count of the table.
QStringList SqlExisteFormula() {
    return MontaSQLPrimeiros(QStringLiteral("CODFIL, SEQUEN"),
                             {QStringLiteral("SELECT CODFIL, SEQUEN FROM TT_TIN")},
                             QStringLiteral("CODFIL, SEQUEN"), 1);
}

// Looks at productions with FLGORI 'O', while ProducaoDaLinha looks at those with 'S', so the two
// never find the same row.
const QStringList& SqlBaseFabricada() {
    static const QStringList sql{
        QStringLiteral("SELECT COUNT(*) AS QTD FROM TT_BSC"),
        QStringLiteral(" WHERE FILPED = :FILPED AND NUMPED = :NUMPED AND TIPPED = :TIPPED"),
        QStringLiteral("   AND FLGORI = 'O' AND FLGEST = 'F'")};
    return sql;
}

// The names must match the parameters in SqlBaseFabricada.
TValoresSQL ChaveBaseFabricada(const QString& FILPED, const QString& NUMPED, const QString& TIPPED) {
    return {{QStringLiteral("FILPED"), FILPED},
            {QStringLiteral("NUMPED"), NUMPED},
            {QStringLiteral("TIPPED"), TIPPED}};
}

} // namespace

bool TConsultasTinta::ExisteFormula() const {
    try {
        auto q = AbreConsulta(db_, SqlExisteFormula());
        return !q->Eof();
    } catch (const std::exception&) {
        // A failed read is answered like an empty table and does not reach the caller.
        // ExisteBaseFabricada, in contrast, lets its errors through.
        return false;
    }
}

bool TConsultasTinta::ExisteBaseFabricada(const QString& FILPED, const QString& NUMPED,
                                          const QString& TIPPED) const {
    auto q = AbreConsulta(db_, SqlBaseFabricada(), ChaveBaseFabricada(FILPED, NUMPED, TIPPED));
    // COUNT returns a row even when nothing matches, so no end-of-data test is needed.
    return Numero(*q, "QTD") > 0;
}

// Builds the queries of ExisteFormula and ExisteBaseFabricada, in that order, and the caller owns
// them. Text and values come from the same helpers as the direct reads; change them there, or the
// two ways of asking will drift apart.
std::vector<std::unique_ptr<TQuery>> TConsultasTinta::LeiturasDocumento(const QString& FILPED,
                                                                        const QString& NUMPED,
                                                                        const QString& TIPPED) const {
    std::vector<std::unique_ptr<TQuery>> v;
    v.push_back(CriaConsulta(db_, SqlExisteFormula()));
    v.push_back(CriaConsulta(db_, SqlBaseFabricada(), ChaveBaseFabricada(FILPED, NUMPED, TIPPED)));
    return v;
}

double TConsultasTinta::BasePorUnidade(const QString& FILTIN, const QString& SEQTIN) const {
    // A line without a formula counts one unit of base per unit sold.
    if (FILTIN.trimmed().isEmpty()) return 1;
    auto q = AbreConsulta(db_,
                          {QStringLiteral("SELECT QTDITE FROM TT_ITI"),
                           QStringLiteral(" WHERE CODFIL = :CODFIL AND SEQUEN = :SEQUEN AND FLGATI = 'T'"),
                           QStringLiteral("   AND TIPITI = 'B'"), QStringLiteral(" ORDER BY NUMITE")},
                          {{QStringLiteral("CODFIL"), FILTIN}, {QStringLiteral("SEQUEN"), SEQTIN}});
    const double porUnidade = q->Eof() ? 0 : Numero(*q, "QTDITE");
    // No base item, a null, a zero or a negative quantity all become 1, so the factor is always
    // positive. With several active base items the lowest NUMITE decides.
    return porUnidade > 0 ? porUnidade : 1;
}

TProducaoLigada TConsultasTinta::ProducaoDaLinha(const QString& FILPED, const QString& TIPPED,
                                                 const QString& NUMPED, int ITEPED) const {
    TProducaoLigada p;
    // A blank part of the document key means there is nothing to look up, and the result keeps
    // Encontrada unset.
    if (FILPED.trimmed().isEmpty() || TIPPED.trimmed().isEmpty() || NUMPED.trimmed().isEmpty()) return p;
    // Only the first base by ID is used if several are linked to the line. A row with a null
    // FLGEST is not found, since the comparison with 'C' is then not true in SQL.
    auto b =
        AbreConsulta(db_,
                     {QStringLiteral("SELECT CODFIL, ID, FLGORI, FLGEST FROM TT_BSC"),
                      QStringLiteral(" WHERE FILPED = :FILPED AND TIPPED = :TIPPED AND NUMPED = :NUMPED"),
                      QStringLiteral("   AND ITEPED = :ITEPED AND FLGORI = 'S' AND FLGEST <> 'C'"),
                      QStringLiteral(" ORDER BY ID")},
                     {{QStringLiteral("FILPED"), FILPED},
                      {QStringLiteral("TIPPED"), TIPPED},
                      {QStringLiteral("NUMPED"), NUMPED},
                      {QStringLiteral("ITEPED"), ITEPED}});
    if (b->Eof()) return p;
    p.Encontrada = true;
    p.CODFIL = Texto(*b, "CODFIL");
    p.ID = Texto(*b, "ID");
    p.FLGORI = Texto(*b, "FLGORI");
    p.FLGEST = Texto(*b, "FLGEST");
    // The colorants are found through the base's own key, not through the document. Those with no
    // ITEPED belong to no line and are left out; Linhas lists the rest in NUMITE order.
    auto c = AbreConsulta(db_,
                          {QStringLiteral("SELECT ITEPED FROM TT_CSC"),
                           QStringLiteral(" WHERE CODFIL = :CODFIL AND ID = :ID AND ITEPED IS NOT NULL"),
                           QStringLiteral(" ORDER BY NUMITE")},
                          {{QStringLiteral("CODFIL"), p.CODFIL}, {QStringLiteral("ID"), p.ID}});
    for (; !c->Eof(); c->Next())
        p.Linhas.push_back(int(Numero(*c, "ITEPED")));
    return p;
}

QString TConsultasTinta::ProximoIdBase() const {
    auto q = AbreConsulta(db_, {MontaSQLProximaSequencia(QStringLiteral("sqbsc"))});
    // The number is right-aligned in ten characters: 123 becomes seven blanks and "123". The other
    // methods compare ID exactly as given, so these blanks are part of the key.
    return PreencheEsquerda(Texto(*q, "SEQUEN").trimmed(), QLatin1Char(' '), 10);
}

void TConsultasTinta::VinculaProducao(bool Corante, const QString& CODFIL, const QString& ID,
                                      int NUMITECorante, const QString& FILPED, const QString& TIPPED,
                                      const QString& NUMPED, int ITEPED) const {
    // Base and colorant rows have the same link columns, so only the table name and one extra
    // condition differ.
    QStringList sql{
        Corante ? QStringLiteral("UPDATE TT_CSC") : QStringLiteral("UPDATE TT_BSC"),
        QStringLiteral("   SET FILPED = :FILPED, NUMPED = :NUMPED, TIPPED = :TIPPED, ITEPED = :ITEPED"),
        QStringLiteral(" WHERE CODFIL = :CODFIL AND ID = :ID")};
    TValoresSQL valores{{QStringLiteral("FILPED"), FILPED}, {QStringLiteral("NUMPED"), NUMPED},
                        {QStringLiteral("TIPPED"), TIPPED}, {QStringLiteral("ITEPED"), ITEPED},
                        {QStringLiteral("CODFIL"), CODFIL}, {QStringLiteral("ID"), ID}};
    // A production can have several colorants under one CODFIL and ID. Without NUMITE they would
    // all be tied to the same document line. For a base NUMITECorante is ignored.
    if (Corante) {
        sql << QStringLiteral("   AND NUMITE = :NUMITE");
        valores.emplace_back(QStringLiteral("NUMITE"), NUMITECorante);
    }
    // If the update throws before Commit, the savepoint undoes this step and leaves the caller's
    // earlier work in place.
    TTransactionGuard escrita(db_, TTransactionGuard::TMode::Savepoint);
    ExecutaSQL(db_, sql, valores);
    escrita.Commit();
}

// Unlike VinculaProducao this takes no NUMITE: with Corante true it frees all the colorants of the
// production at once. The base and its colorants are separate calls.
void TConsultasTinta::LiberaProducao(bool Corante, const QString& CODFIL, const QString& ID) const {
    TTransactionGuard escrita(db_, TTransactionGuard::TMode::Savepoint);
    ExecutaSQL(db_,
               {Corante ? QStringLiteral("UPDATE TT_CSC") : QStringLiteral("UPDATE TT_BSC"), kLinksNulos,
                QStringLiteral(" WHERE CODFIL = :CODFIL AND ID = :ID")},
               {{QStringLiteral("CODFIL"), CODFIL}, {QStringLiteral("ID"), ID}});
    escrita.Commit();
}

// Frees the productions tied to a document that was never stored, and returns how many bases were
// freed. A blank key part frees nothing and returns 0.
int TConsultasTinta::LiberaProducoesNaoGravadas(const QString& FILPED, const QString& TIPPED,
                                                const QString& NUMPED) const {
    if (FILPED.trimmed().isEmpty() || TIPPED.trimmed().isEmpty() || NUMPED.trimmed().isEmpty()) return 0;
    const TValoresSQL chave{{QStringLiteral("FILPED"), FILPED},
                            {QStringLiteral("TIPPED"), TIPPED},
                            {QStringLiteral("NUMPED"), NUMPED}};
    // The condition goes into both updates, so a document present in TT_ORC keeps its links to
    // bases and colorants alike.
    const QString naoGravado = QStringLiteral(
        "   AND NOT EXISTS (SELECT 1 FROM TT_ORC ORC WHERE ORC.CODFIL = :FILPED AND ORC.TIPPED = :TIPPED"
        " AND ORC.NUMPED = :NUMPED)");
    const QString doDocumento =
        QStringLiteral(" WHERE FILPED = :FILPED AND TIPPED = :TIPPED AND NUMPED = :NUMPED");
    // one statement: the colorants and the bases go free together or not at all
    const QStringList sql{QStringLiteral("WITH CORANTES AS (UPDATE TT_CSC"),
                          kLinksNulos,
                          doDocumento,
                          naoGravado,
                          QStringLiteral(" RETURNING 1)"),
                          QStringLiteral("UPDATE TT_BSC"),
                          kLinksNulos,
                          doDocumento,
                          QStringLiteral("   AND FLGORI = 'S'"),
                          naoGravado};
    // Outside a transaction the single statement already succeeds or fails as a whole, so it needs
    // no guard.
    if (!db_->InTransaction()) return ExecutaSQL(db_, sql, chave);
    // inside the caller's transaction, a failure undoes this step alone
    TTransactionGuard escrita(db_, TTransactionGuard::TMode::Savepoint);
    // The count comes from the outer update on TT_BSC: freeing one base and four colorants returns
    // 1. Bases are limited to FLGORI 'S', while colorants are freed whatever their base's FLGORI.
    const int bases = ExecutaSQL(db_, sql, chave);
    escrita.Commit();
    return bases;
}

void TConsultasTinta::ExcluiCorantes(const QString& CODFIL, const QString& ID) const {
    // Removes all the colorants of the production and leaves its TT_BSC row. There is no savepoint
    // here, so undoing it is up to the caller's transaction.
    ExecutaSQL(db_, {QStringLiteral("DELETE FROM TT_CSC WHERE CODFIL = :CODFIL AND ID = :ID")},
               {{QStringLiteral("CODFIL"), CODFIL}, {QStringLiteral("ID"), ID}});
}

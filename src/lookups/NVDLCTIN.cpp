/*
 * Builds the paint search as one SELECT, opens it in qr_Tinta and turns the ticked rows into
 * chosen paints. Pesquisa adds the filters, binds the values and leaves only the tick and the
 * quantity editable. LinhasMarcadas then reads that same open dataset, so it needs a Pesquisa that
 * returned true. AvaliaTintas is static and touches no dataset: it judges only the rows handed to
 * it.
 */
#include "lookups/NVDLCTIN.h"

#include "lookups/NVULookup.h"

#include <cmath>

TdmAchaTinta* dmAchaTinta = nullptr;

namespace {

// The filtered columns in the order of the filter pairs.
const char* const ColunasFiltro[TFiltrosTinta::Pares] = {"DESCRI", "DESGRU", "NOMCOR", "DESCOR",
                                                         "DESBAS", "DESEMB", "DESMAT", "ESPMAT"};

// Indexed by TFiltrosTinta::Ordem: 0 sorts by DESCRI, 6 by DESMAT and then ESPMAT. CODEXT closes
// each entry so that paints equal in the chosen column still come out by code.
const char* const Ordens[] = {"TIN.DESCRI,TIN.CODEXT",           "TIN.DESGRU,TIN.CODEXT",
                              "TIN.NOMCOR,TIN.CODEXT",           "TIN.DESCOR,TIN.CODEXT",
                              "TIN.DESBAS,TIN.CODEXT",           "TIN.DESEMB,TIN.CODEXT",
                              "TIN.DESMAT,TIN.ESPMAT,TIN.CODEXT"};

// The active components of the paint joined to their products.
const char* const Componentes = "FROM TT_ITI ITI INNER JOIN TT_GRAXSC GXS ON GXS.CODFIL = ITI.FILCXS\n"
                                "AND GXS.ID = ITI.ID_CXS\n";

QString TextoCampo(const TDataSet& q, const char* Nome) {
    return q.FieldByName(QLatin1String(Nome))->AsString();
}
double NumeroCampo(const TDataSet& q, const char* Nome) {
    return q.FieldByName(QLatin1String(Nome))->AsFloat();
}

} // namespace

// The text boxes are tested untrimmed, so a single space counts as a filter, while a Sistema of
// blanks counts as none. Pesquisa uses the same tests to add its conditions; keep both in step.
bool TFiltrosTinta::Vazio() const {
    for (int i = 0; i < Pares; ++i)
        if (!Inicia[i].isEmpty() || !Contem[i].isEmpty()) return false;
    return Sistema.trimmed().isEmpty();
}

TdmAchaTinta::TdmAchaTinta(TCustomConnection* Db) : db_(Db) {
    qr_Tinta.Name = QStringLiteral("qr_Tinta");
    // VIRTUAL and QTDITE are computed by the SELECT and have no table column behind them, so what
    // the user changes in them can live only in the cache.
    qr_Tinta.CachedUpdates = true;
}

TCustomConnection* TdmAchaTinta::Conexao() const {
    return ConexaoUniDAC(db_);
}

// The inner join gives no row both when nothing is configured and when the configured key matches
// no grade.
QString TdmAchaTinta::RefProTinta() {
    auto q = AbreConsulta(Conexao(), {QStringLiteral("SELECT GRA.REFPRO"),
                                      QStringLiteral("FROM TT_CFG CFG INNER JOIN TT_GRA GRA ON GRA.FILMAT = "
                                                     "CFG.FILMAT_TIN"),
                                      QStringLiteral("AND GRA.CODMAT = CFG.CODMAT_TIN"),
                                      QStringLiteral("AND GRA.CODCOR = CFG.CODCOR_TIN"),
                                      QStringLiteral("AND GRA.CODTAM = CFG.CODTAM_TIN")});
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("REFPRO"))->AsString();
}

// The inner SELECT works out formula price, weights and minimum price per paint as subqueries. The
// outer one exists so that the CASE can use PRECOV_INT and PRECO_MIN by name.
bool TdmAchaTinta::Pesquisa(const TFiltrosTinta& F, const QString& FilPre, const QString& CodPre,
                            double QtdPadrao) {
    TComandoSQL c;
    c.Add(QStringLiteral("SELECT CAST('F' AS CHAR(1)) AS VIRTUAL,"));
    c.Add(QStringLiteral("CAST(:QTDPADRAO AS NUMERIC(12,4)) AS QTDITE,"));
    // With PRECOV_INT 42.50 and PRECO_MIN 50 the sale price is 50; with PRECO_MIN 0 it stays
    // 42.50.
    c.Add(QStringLiteral("CASE WHEN (TIN.PRECOV_INT < TIN.PRECO_MIN) AND (TIN.PRECO_MIN > 0)"));
    c.Add(QStringLiteral("THEN TIN.PRECO_MIN"));
    c.Add(QStringLiteral("ELSE TIN.PRECOV_INT"));
    c.Add(QStringLiteral("END AS PRECOV_TIN,"));
    c.Add(QStringLiteral("TIN.*"));
    c.Add(QStringLiteral("FROM ("));
    c.Add(QStringLiteral("SELECT TIN.CODFIL, TIN.SEQUEN, TIN.DESCRI, TIN.DESGRU, TIN.NOMCOR, TIN.DESCOR,"));
    c.Add(QStringLiteral("TIN.DESBAS, TIN.DESEMB, TIN.DESMAT, TIN.ESPMAT, TIN.FLGEST, TIN.CODEXT,"));
    // the formula price: each component's quantity times its price in the table, rounded
    c.Add(QStringLiteral("(SELECT SUM(ROUND(ITI.QTDITE*PRE.PRECOV,2))"));
    // Rounding comes before the sum: two components of 0.333 x 1.25 = 0.41625 give 0.42 + 0.42 =
    // 0.84, where rounding the total would give 0.83.
    c.Add(QLatin1String(Componentes));
    c.Add(QStringLiteral("INNER JOIN TT_PRE PRE ON PRE.FILMAT = GXS.FILMAT"));
    c.Add(QStringLiteral(
        "AND PRE.CODMAT = GXS.CODMAT AND PRE.CODCOR = GXS.CODCOR AND PRE.CODTAM = GXS.CODTAM"));
    c.Add(QStringLiteral("AND PRE.FILPRE = :FILPRE AND PRE.CODPRE = :CODPRE"));
    c.Add(QStringLiteral("WHERE ITI.CODFIL = TIN.CODFIL AND ITI.SEQUEN = TIN.SEQUEN AND ITI.FLGATI = 'T')"));
    c.Add(QStringLiteral("AS PRECOV_INT,"));
    // weights of the base components, summed; the highest minimum price among the bases
    for (const char* peso : {"PESBRU", "PESLIQ"}) {
        // Each pass yields one column, PESBRU_TIN and then PESLIQ_TIN, the names LinhasMarcadas
        // reads.
        c.Add(QStringLiteral("(SELECT SUM(GRA.%1)").arg(QLatin1String(peso)));
        c.Add(QLatin1String(Componentes));
        c.Add(QStringLiteral("INNER JOIN TT_GRA GRA ON GRA.FILMAT = GXS.FILMAT"));
        c.Add(QStringLiteral(
            "AND GRA.CODMAT = GXS.CODMAT AND GRA.CODCOR = GXS.CODCOR AND GRA.CODTAM = GXS.CODTAM"));
        c.Add(QStringLiteral("WHERE ITI.CODFIL = TIN.CODFIL AND ITI.SEQUEN = TIN.SEQUEN"));
        c.Add(QStringLiteral("AND ITI.TIPITI = 'B' AND ITI.FLGATI = 'T')"));
        c.Add(QStringLiteral("AS %1_TIN,").arg(QLatin1String(peso)));
    }
    // Components without a positive COD_BASE, and null minimums, count as 0. With no base
    // component at all MAX is null, the outer comparison is not true and the formula price stands.
    c.Add(
        QStringLiteral("(SELECT MAX(CASE WHEN GXS.COD_BASE > 0 THEN COALESCE(GXS.PRECO_MIN,0) ELSE 0 END)"));
    c.Add(QLatin1String(Componentes));
    c.Add(QStringLiteral("WHERE ITI.CODFIL = TIN.CODFIL AND ITI.SEQUEN = TIN.SEQUEN"));
    c.Add(QStringLiteral("AND ITI.TIPITI = 'B' AND ITI.FLGATI = 'T')"));
    c.Add(QStringLiteral("AS PRECO_MIN,"));
    c.Add(QStringLiteral("TIN.SISTIN,"));
    c.Add(QStringLiteral("DescricaoDominio('TIN','SISTIN',TO_CHAR(TIN.SISTIN, 'FM9999990')) AS DESC_SISTIN"));
    c.Add(QStringLiteral("FROM TT_TIN TIN"));
    // This fixed condition supplies the WHERE, so each optional filter can simply start with AND.
    c.Add(QStringLiteral("WHERE TIN.FLGEST = 'A'"));
    for (int i = 0; i < TFiltrosTinta::Pares; ++i) {
        const QString coluna = QLatin1String(ColunasFiltro[i]);
        if (!F.Inicia[i].isEmpty()) {
            // The prefixes I_ and C_ keep the two parameters of a column apart, for example
            // I_DESCRI and C_DESCRI, so both halves of a pair can apply at once. Both sides are
            // upper-cased to ignore case.
            c.Add(QStringLiteral("AND UPPER(TIN.%1) LIKE :I_%1").arg(coluna));
            c.Parametro(QStringLiteral("I_") + coluna, PadraoIniciaCom(F.Inicia[i].toUpper()));
        }
        if (!F.Contem[i].isEmpty()) {
            c.Add(QStringLiteral("AND UPPER(TIN.%1) LIKE :C_%1").arg(coluna));
            c.Parametro(QStringLiteral("C_") + coluna, PadraoContem(F.Contem[i].toUpper()));
        }
    }
    if (!F.Sistema.trimmed().isEmpty()) {
        c.Add(QStringLiteral("AND TIN.SISTIN = :SISTIN"));
        c.Parametro(QStringLiteral("SISTIN"), F.Sistema.trimmed().toInt());
    }
    c.Add(QStringLiteral(") TIN "));
    // An order outside the list falls back to item 0 instead of reading past the array.
    const int ordem = F.Ordem >= 0 && F.Ordem < int(std::size(Ordens)) ? F.Ordem : 0;
    c.Add(QStringLiteral(" ORDER BY ") + QLatin1String(Ordens[ordem]));
    c.Parametro(QStringLiteral("QTDPADRAO"), QtdPadrao);
    c.Parametro(QStringLiteral("FILPRE"), FilPre);
    c.Parametro(QStringLiteral("CODPRE"), CodPre.trimmed().toInt());
    qr_Tinta.Close();
    qr_Tinta.SetConnection(Conexao());
    c.AplicaEm(qr_Tinta);
    qr_Tinta.Open();
    // Fields can be set only once the query is open. Names are upper-cased first because a server
    // may report them in lower case, as PostgreSQL does for unquoted ones.
    for (int i = 0; i < qr_Tinta.FieldCount(); ++i) {
        TField* f = qr_Tinta.Fields(i);
        const QString n = f->FieldName.toUpper();
        f->ReadOnly = n != QLatin1String("VIRTUAL") && n != QLatin1String("QTDITE");
    }
    if (qr_Tinta.IsEmpty()) {
        qr_Tinta.Close();
        return false;
    }
    return true;
}

// The callback reads whichever row qr_Tinta stands on when PercorreMarcadas calls it, so it must
// not move the dataset itself.
std::vector<TLinhaTinta> TdmAchaTinta::LinhasMarcadas() {
    std::vector<TLinhaTinta> r;
    TUniQuery& q = qr_Tinta;
    PercorreMarcadas(q, [&] {
        TLinhaTinta l;
        l.Tinta.CodFil = TextoCampo(q, "CODFIL");
        l.Tinta.Sequen = TextoCampo(q, "SEQUEN");
        l.Tinta.Descri = TextoCampo(q, "DESCRI");
        l.Tinta.Especificacao = TextoCampo(q, "NOMCOR") + QStringLiteral(" - ") + TextoCampo(q, "DESEMB");
        l.Tinta.Quantidade = NumeroCampo(q, "QTDITE");
        // PRECOV_TIN already includes the minimum price; PRECOV_INT is the bare formula price.
        l.Tinta.Preco = NumeroCampo(q, "PRECOV_TIN");
        l.Tinta.PesoBruto = NumeroCampo(q, "PESBRU_TIN");
        l.Tinta.PesoLiquido = NumeroCampo(q, "PESLIQ_TIN");
        l.DesMat = TextoCampo(q, "DESMAT");
        l.EspMat = TextoCampo(q, "ESPMAT");
        l.SisTin = int(NumeroCampo(q, "SISTIN"));
        r.push_back(l);
    });
    return r;
}

TPassoTintas TdmAchaTinta::AvaliaTintas(const std::vector<TLinhaTinta>& Marcadas) {
    TPassoTintas p;
    if (Marcadas.empty()) return p;
    // The system is taken before any check, so the first row sets it even if its quantity then
    // leaves it out.
    p.Sistema = TEnum::TintometricoDoCodigo(Marcadas.front().SisTin);
    for (const TLinhaTinta& l : Marcadas) {
        const double q = l.Tinta.Quantidade;
        // 2.5 differs from its floor 2 and is listed; 3 goes on. The continue skips the checks
        // below, so such a row never causes a refusal.
        if (q > 0 && q != std::floor(q)) {
            p.Decimais +=
                QStringLiteral("- ") + l.DesMat + QStringLiteral(" ") + l.EspMat + QStringLiteral("\r\n");
            continue;
        }
        if (TEnum::TintometricoDoCodigo(l.SisTin) != p.Sistema) {
            p.Recusa =
                QStringLiteral("Não é permitido adicionar tintas de dois sistemas tintométricos diferentes "
                               "no mesmo orçamento.");
            break;
        }
        // Written as a negation so that a NaN price is refused along with zero and negative ones.
        if (!(l.Tinta.Preco > 0)) {
            p.Recusa = QStringLiteral("Não é permitido adicionar tintas sem preço de venda definido.");
            break;
        }
        p.Aceitas.push_back(l.Tinta);
    }
    // A refusal is all or nothing: if the first row passed and the second has another system, the
    // first is dropped too. Decimais keeps the lines gathered before the stop.
    if (!p.Recusa.isEmpty()) p.Aceitas.clear();
    return p;
}

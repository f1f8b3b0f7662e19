/*
 * Builds and runs the SQL that shows the ledger entries of one document, their balance per account
 * and their notes. An origin code, a branch and a number identify the document; Membros turns the
 * origin into one or more ledger views with conditions, and both SQLLancamentos and SQLResultados
 * expand that same list, so the listing and the balances follow the same documents. Prepara puts
 * the text into a query, and the Abre methods then bind the values and open it. Totais reads the
 * balances left open by AbreResultados, so it has to come after it.
 */
#include "credit/NVDVISFI.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoesBanco.h"

#include <cmath>

TdmVisualisaLctosFinanceiros* dmVisualisaLctosFinanceiros = nullptr;

namespace {

// One member of the listing or of the balances: a ledger view, an extra join and the conditions
// that tie its entries to the document asked for.
struct TMembro {
    // It also selects the view by name, since a table name cannot be a bound parameter.
    QString Origem; // the view TV_RFIN_<Origem>
    // A whole join line placed after the fixed joins, or empty when the member needs none. It may
    // refer to FIN.
    QString Juncao;
    // Each line starts with AND, because it is appended to a WHERE that already tests FIN.FLGFLX.
    QStringList Condicoes;
};

// The document's own key. Every member uses the same two names, :CODFIL and :SEQUEN, so the
// callers bind two values however many members the origin expands to.
const QString kProprio1 = QStringLiteral("   AND FIN.CODFIL = :CODFIL");
const QString kProprio2 = QStringLiteral("   AND FIN.SEQUEN = :SEQUEN");
// Brings in the purchase row of the entry, whose SEQFAT tells which invoice the purchase was
// grouped into.
const QString kFatura = QStringLiteral(
    "       INNER JOIN TV_CMP FAT ON FAT.CODFIL = FIN.CODFIL AND FAT.SEQUEN = CAST(FIN.SEQUEN AS NUMERIC)");
// The keys of what the payment document settled. Here :CODFIL and :SEQUEN identify the document,
// while the returned pair is the key under which the payment is stored.
const QString kPagosPeloDocumento = QStringLiteral(
    "(SELECT PAG.CODFIL, PAG.SEQUEN FROM TV_PGT PAG WHERE PAG.FILDOP = :CODFIL AND PAG.SEQDOP = :SEQUEN)");

// A purchase, a payment and a payment document show one another's entries: the purchases
// grouped into the invoice, the purchase itself, its payments and the documents that paid it;
// for a document, what its payments settled. Any other origin is its own view.
std::vector<TMembro> Membros(const QString& Origem) {
    const bool composto =
        Origem == QLatin1String("COM") || Origem == QLatin1String("PAG") || Origem == QLatin1String("DOP");
    // A single member, without the TIPLAN condition that the composite origins receive below.
    if (!composto) return {{Origem, QString(), {kProprio1, kProprio2}}};
    const bool documento = Origem == QLatin1String("DOP");
    std::vector<TMembro> m;
    // a. the purchases grouped into the purchase invoice
    m.push_back(
        {QStringLiteral("COM"), kFatura,
         documento ? QStringList{QStringLiteral("   AND (FAT.CODFIL, FAT.SEQFAT) IN ") + kPagosPeloDocumento}
                   : QStringList{QStringLiteral("   AND FAT.CODFIL = :CODFIL"),
                                 QStringLiteral("   AND FAT.SEQFAT = :SEQUEN")}});
    // Leaves out the purchase that is its own invoice, since UNION ALL would not remove a repeat.
    // Asking for purchase 10, with purchases 10, 11 and 12 all having SEQFAT 10, this member gives
    // 11 and 12, and the next one gives 10.
    m.back().Condicoes << QStringLiteral("   AND FAT.SEQFAT <> FIN.SEQUEN");
    // b. the purchase and c. its payments
    const QStringList pagos =
        documento ? QStringList{QStringLiteral("   AND (FIN.CODFIL, FIN.SEQUEN) IN ") + kPagosPeloDocumento}
                  : QStringList{kProprio1, kProprio2};
    // A purchase and its payments are found by the same branch and number, so one set of
    // conditions serves both views.
    m.push_back({QStringLiteral("COM"), QString(), pagos});
    m.push_back({QStringLiteral("PAG"), QString(), pagos});
    // d. the payment documents
    m.push_back({QStringLiteral("DOP"), QString(),
                 documento
                     ? QStringList{kProprio1, kProprio2}
                     : QStringList{QStringLiteral("   AND (FIN.CODFIL, FIN.SEQUEN) IN (SELECT PAG.FILDOP, "
                                                  "PAG.SEQDOP FROM TV_PGT PAG WHERE PAG.CODFIL = :CODFIL "
                                                  "AND PAG.SEQUEN = :SEQUEN)")}});
    // Applied to all four members at once, so the listing and the balances of a composite origin
    // leave out the same entries.
    for (TMembro& x : m)
        x.Condicoes << QStringLiteral("   AND FIN.TIPLAN <> 'NAO'");
    return m;
}

// The account's title, which SQLResultados groups by. Both sides of an entry use this one
// expression, so an account's amounts meet in one row whether it was the account or the
// counter-account.
const QString kRotulo = QStringLiteral("cast(COD_TITCTA(CTA.CODFIL, CTA.SEQUEN) as varchar(255)) AS CONTA");

} // namespace

TdmVisualisaLctosFinanceiros::TdmVisualisaLctosFinanceiros(TCustomConnection* Db) : db_(Db) {
    qrInconsis.SQL.Add(QStringLiteral("SELECT COUNT(*) AS QTD"));
    qrInconsis.SQL.Add(QStringLiteral("FROM TL_FIN"));
    qrInconsis.SQL.Add(QStringLiteral("WHERE ORIGEM=:ORIGEM"));
    qrInconsis.SQL.Add(QStringLiteral("AND FILORI=:FILORI"));
    qrInconsis.SQL.Add(QStringLiteral("AND SEQORI=:SEQORI"));
    qrInconsis.SQL.Add(QStringLiteral("AND FLGEST='I'"));
    // Only qrInconsis has a fixed text. The other three receive theirs from Prepara at each
    // opening, because it depends on the origin.
    for (TQuery* q : {&qrLancamentos, &qrResultados, &qrObservacao, &qrInconsis}) {
        q->DatabaseName = QStringLiteral("Geral");
        q->SetConnection(Conexao());
    }
}

TCustomConnection* TdmVisualisaLctosFinanceiros::Conexao() const {
    return db_ ? db_ : Session().FirstDatabase();
}

std::vector<TDataSet*> TdmVisualisaLctosFinanceiros::DataSets() {
    return {&qrLancamentos, &qrResultados, &qrObservacao, &qrInconsis};
}

// An origin added here also needs its TV_RFIN_ view and a branch in the TIPLAN CASE of
// SQLLancamentos; without the branch its label would come out null.
const QStringList& TdmVisualisaLctosFinanceiros::Origens() {
    static const QStringList o{QStringLiteral("REC"), QStringLiteral("CCC"), QStringLiteral("CHR"),
                               QStringLiteral("FIN"), QStringLiteral("PTR"), QStringLiteral("COM"),
                               QStringLiteral("DOP"), QStringLiteral("PAG"), QStringLiteral("TEF")};
    return o;
}

// The comparison is exact and case-sensitive: "COM" is accepted and "com" is not.
bool TdmVisualisaLctosFinanceiros::OrigemValida(const QString& Origem) {
    return Origens().contains(Origem);
}

// Writes one SELECT per member, joined by UNION ALL, so COM, PAG and DOP give four and the others
// one. The column list is the same in each, as a union requires, and the ORDER BY after the last
// one sorts the whole. TT_CFG is joined without a condition, so the listing relies on it holding
// exactly one row: none would empty it and two would double it. CODINT joins the entry's key, for
// example COM-01-55-1-A.
QStringList TdmVisualisaLctosFinanceiros::SQLLancamentos(const QString& Origem) {
    QStringList sql;
    bool primeiro = true;
    for (const TMembro& m : Membros(Origem)) {
        if (!primeiro) sql << QStringLiteral("UNION ALL");
        primeiro = false;
        sql << QStringLiteral("SELECT FIN.ORIGEM,")
            << QStringLiteral("       cast(COD_TITCTA(CTA.CODFIL, CTA.SEQUEN) as varchar(255)) AS CONTA,")
            << QStringLiteral("       cast(COD_TITCTA(CRT.CODFIL, CRT.SEQUEN) as varchar(255)) AS CONTRA,")
            << QStringLiteral("       FIN.NUMPAR, FIN.SUBPAR, FIN.DATLAN, FIN.VLRLAN, FIN.VLRCRT,")
            << QStringLiteral("       CLI.FILCLI||'/'||CLI.CODCLI AS CODCLI,")
            // the sundry partner of the configuration is named as such on payment documents
            << QStringLiteral("       CASE FIN.ORIGEM WHEN 'DOP' THEN")
            << QStringLiteral("         CASE WHEN FIN.FILCLI = CFG.VC_FILCLI AND FIN.CODCLI = CFG.VC_CODCLI")
            << QStringLiteral("              THEN 'DIVERSOS' ELSE CLI.NOMCLI END")
            << QStringLiteral("       ELSE CLI.NOMCLI END AS NOMCLI,")
            << QStringLiteral("       CASE FIN.ORIGEM WHEN 'DOP' THEN")
            << QStringLiteral("         CASE WHEN FIN.FILCLI = CFG.VC_FILCLI AND FIN.CODCLI = CFG.VC_CODCLI")
            << QStringLiteral("              THEN 'DIVERSOS' ELSE CLI.ULTNOM END")
            << QStringLiteral("       ELSE CLI.ULTNOM END AS ULTNOM,")
            << QStringLiteral("       EstruturaDeContas(FIN.FILCTA, FIN.SEQCTA) AS EST_CONTA,")
            << QStringLiteral("       EstruturaDeContas(FIN.FILCRT, FIN.SEQCRT) AS EST_CONTRA,")
            << QStringLiteral(
                   "       "
                   "ComplementoDadosFinanceiros(FIN.ORIGEM,FIN.CODFIL,FIN.SEQUEN,FIN.NUMPAR,FIN.SUBPAR, "
                   "3) AS DOCUME,")
            << QStringLiteral("       CAST(CASE FIN.ORIGEM WHEN 'REC' THEN 'Recebimentos'")
            << QStringLiteral("                            WHEN 'CCC' THEN 'Conta Corrente'")
            << QStringLiteral("                            WHEN 'CHR' THEN 'Cheques'")
            << QStringLiteral(
                   "                            WHEN 'FIN' THEN 'Financeira ' || CASE WHEN FIN.TIPCTA = 'N'")
            << QStringLiteral(
                   "                                                  THEN 'Numeraria' ELSE 'Gerencial' END")
            << QStringLiteral("                            WHEN 'PTR' THEN 'Títulos a Receber'")
            << QStringLiteral("                            WHEN 'COM' THEN 'Compras'")
            << QStringLiteral("                            WHEN 'DOP' THEN 'Documentos'")
            << QStringLiteral("                            WHEN 'PAG' THEN 'Pagamentos'")
            << QStringLiteral("                            WHEN 'TEF' THEN 'Cartão'")
            << QStringLiteral("       END AS VARCHAR(20)) AS TIPLAN,")
            << QStringLiteral(
                   "       FIN.ORIGEM||'-'||FIN.CODFIL||'-'||FIN.SEQUEN||'-'||FIN.NUMPAR||'-'||FIN.SUBPAR AS "
                   "CODINT,")
            << QStringLiteral("       FIN.ATU_EM, FIN.NUMLAN")
            << QStringLiteral("  FROM TT_CFG CFG, TV_RFIN_%1 FIN").arg(m.Origem)
            << QStringLiteral(
                   "       INNER JOIN TT_CTA CTA ON CTA.CODFIL = FIN.FILCTA AND CTA.SEQUEN = FIN.SEQCTA")
            << QStringLiteral("                            AND CTA.TIPCTA = FIN.TIPCTA")
            << QStringLiteral(
                   "       INNER JOIN TT_CTA CRT ON CRT.CODFIL = FIN.FILCRT AND CRT.SEQUEN = FIN.SEQCRT")
            << QStringLiteral("                            AND CRT.TIPCTA = FIN.TIPCRT")
            << QStringLiteral(
                   "       INNER JOIN TT_CLI CLI ON CLI.FILCLI = FIN.FILCLI AND CLI.CODCLI = FIN.CODCLI");
        // The extra join must come after FIN is introduced and before the WHERE, and the member's
        // conditions may then use its FAT alias.
        if (!m.Juncao.isEmpty()) sql << m.Juncao;
        sql << QStringLiteral(" WHERE FIN.FLGFLX = 'R'") << m.Condicoes
            << QStringLiteral("   AND FIN.VLRLAN <> 0");
    }
    // the entries of an instalment in the order they were made
    sql << QStringLiteral(" ORDER BY NUMPAR, SUBPAR, ORIGEM, NUMLAN");
    return sql;
}

// Gives each account one amount, in one of two columns. An entry of 100 from A to B yields DE 100
// for A and PARA 100 for B, so A shows LANCAMENTO 100 and B shows CONTRALANCAMENTO 100. An account
// found on both sides, with DE 30 and PARA 100, shows 0 and 130. As soon as SUM(PARA) is not zero,
// the whole net goes to the second column.
QStringList TdmVisualisaLctosFinanceiros::SQLResultados(const QString& Origem) {
    QStringList sql{
        QStringLiteral("SELECT CONTA,"),
        QStringLiteral("       CASE WHEN SUM(PARA) <> 0 THEN 0 ELSE SUM(DE) END AS LANCAMENTO,"),
        QStringLiteral("       CASE WHEN SUM(PARA) <> 0 THEN SUM(PARA+DE) ELSE 0 END AS CONTRALANCAMENTO"),
        QStringLiteral("  FROM (")};
    bool primeiro = true;
    for (const TMembro& m : Membros(Origem)) {
        // Each member is read twice: first for the account of the entry, then for its
        // counter-account.
        for (int credito = 0; credito < 2; ++credito) {
            if (!primeiro) sql << QStringLiteral("UNION ALL");
            primeiro = false;
            sql << QStringLiteral("SELECT ") + kRotulo + QLatin1Char(',');
            // When both accounts are of type N the amount is negated, so 100 moved between them
            // gives DE 100 on one and PARA -100 on the other. Totais takes this sign away again.
            if (credito)
                sql << QStringLiteral("       0 AS DE,")
                    << QStringLiteral("       CASE WHEN FIN.TIPCTA = 'N' AND FIN.TIPCRT = 'N'")
                    << QStringLiteral("            THEN FIN.VLRLAN * -1")
                    << QStringLiteral("            ELSE FIN.VLRLAN") << QStringLiteral("       END AS PARA,");
            else
                sql << QStringLiteral("       FIN.VLRLAN AS DE, 0 AS PARA,");
            // The date is carried only for the final ORDER BY, which lists the accounts by their
            // earliest entry.
            sql << QStringLiteral("       FIN.DATLAN")
                << QStringLiteral("  FROM TV_RFIN_%1 FIN").arg(m.Origem);
            // The join picks the account whose title the row gets, so it has to match the side
            // chosen above.
            sql << (credito ? QStringLiteral(
                                  "       INNER JOIN TT_CTA CTA ON CTA.CODFIL = FIN.FILCRT AND CTA.SEQUEN = "
                                  "FIN.SEQCRT AND CTA.TIPCTA = FIN.TIPCRT")
                            : QStringLiteral(
                                  "       INNER JOIN TT_CTA CTA ON CTA.CODFIL = FIN.FILCTA AND CTA.SEQUEN = "
                                  "FIN.SEQCTA AND CTA.TIPCTA = FIN.TIPCTA"));
            if (!m.Juncao.isEmpty()) sql << m.Juncao;
            sql << QStringLiteral(" WHERE FIN.FLGFLX = 'R'") << m.Condicoes;
        }
    }
    // One of the two columns is always 0, so their difference in the HAVING is zero only when both
    // are. An account with DE 100 and PARA -100 nets to 0 and is left out.
    sql << QStringLiteral(") A") << QStringLiteral("WHERE DE <> 0 or PARA <> 0")
        << QStringLiteral("GROUP BY CONTA")
        << QStringLiteral(
               "HAVING CASE WHEN SUM(PARA) <> 0 THEN 0 ELSE SUM(DE) END - CASE WHEN SUM(PARA) <> 0 THEN "
               "SUM(PARA+DE) ELSE 0 END <> 0")
        << QStringLiteral("ORDER BY MIN(DATLAN)");
    return sql;
}

// Closes the query before its text is replaced and looks the connection up again for this use.
// Callers bind their parameters afterwards, since the names belong to the new text.
void TdmVisualisaLctosFinanceiros::Prepara(TQuery& q, const QStringList& sql) {
    q.Close();
    q.SetConnection(Conexao());
    q.SQL.Clear();
    for (const QString& l : sql)
        q.SQL.Add(l);
}

// Calls the database function for one document under a savepoint guard; Commit is reached only
// when the call did not throw. No query is reopened here, so a listing already on screen keeps its
// rows until it is opened again.
void TdmVisualisaLctosFinanceiros::AtualizaDocumento(const QString& Origem, const QString& CodFil,
                                                     const QString& Sequen) {
    TCustomConnection* db = Conexao();
    TTransactionGuard guarda(db, TTransactionGuard::TMode::Savepoint);
    ExecutaSQL(db, {MontaSQLChamadaFuncao(QStringLiteral("AtualizaFinanceiro(:ORIGEM, :FILORI, :SEQORI)"))},
               {{QStringLiteral("ORIGEM"), Origem},
                {QStringLiteral("FILORI"), CodFil},
                {QStringLiteral("SEQORI"), Sequen}});
    guarda.Commit();
}

bool TdmVisualisaLctosFinanceiros::AbreLancamentos(const QString& Origem, const QString& CodFil,
                                                   const QString& Sequen) {
    Prepara(qrLancamentos, SQLLancamentos(Origem));
    qrLancamentos.ParamByName(QStringLiteral("CODFIL"))->SetAsString(CodFil);
    qrLancamentos.ParamByName(QStringLiteral("SEQUEN"))->SetAsString(Sequen);
    qrLancamentos.Open();
    // An empty listing is closed and reported as false; the formatting below needs the fields of
    // an open result.
    if (qrLancamentos.IsEmpty()) {
        qrLancamentos.Close();
        return false;
    }
    for (const char* c : {"VLRLAN", "VLRCRT"})
        FormataCampoNumerico(qrLancamentos.FieldByName(QLatin1String(c)), 14, 4);
    return true;
}

void TdmVisualisaLctosFinanceiros::AbreObservacao(const QString& Origem, const QString& CodFil,
                                                  const QString& Sequen, const QString& NumPar,
                                                  const QString& SubPar) {
    // A blank part widens the search instead of matching blanks: NumPar 1 with an empty SubPar
    // reads the notes of every sub-instalment of 1, and both blank read the whole document.
    const bool parcela = !NumPar.trimmed().isEmpty();
    const bool subParcela = !SubPar.trimmed().isEmpty();
    QStringList sql{
        QStringLiteral(
            "SELECT ComplementoDadosFinanceiros(:ORIGEM, CODFIL, SEQUEN, NUMPAR, SUBPAR, 1) AS OBSERV"),
        QStringLiteral("  FROM TV_RFIN_%1").arg(Origem), QStringLiteral(" WHERE CODFIL = :CODFIL"),
        QStringLiteral("   AND SEQUEN = :SEQUEN")};
    // Both sides are trimmed, so a stored " 1" matches a typed "1".
    if (parcela) sql << QStringLiteral("   AND TRIM(NUMPAR) = TRIM(:NUMPAR)");
    if (subParcela) sql << QStringLiteral("   AND TRIM(SUBPAR) = TRIM(:SUBPAR)");
    sql << QStringLiteral(" ORDER BY NUMPAR, SUBPAR, NUMLAN");
    Prepara(qrObservacao, sql);
    qrObservacao.ParamByName(QStringLiteral("ORIGEM"))->SetAsString(Origem);
    qrObservacao.ParamByName(QStringLiteral("CODFIL"))->SetAsString(CodFil);
    qrObservacao.ParamByName(QStringLiteral("SEQUEN"))->SetAsString(Sequen);
    // The same flags decide the condition and its value, because a parameter exists only if its
    // line was added.
    if (parcela) qrObservacao.ParamByName(QStringLiteral("NUMPAR"))->SetAsString(NumPar);
    if (subParcela) qrObservacao.ParamByName(QStringLiteral("SUBPAR"))->SetAsString(SubPar);
    qrObservacao.Open();
}

// Unlike AbreLancamentos, the query stays open when it has no rows, and Totais then returns two
// zeros.
void TdmVisualisaLctosFinanceiros::AbreResultados(const QString& Origem, const QString& CodFil,
                                                  const QString& Sequen) {
    Prepara(qrResultados, SQLResultados(Origem));
    qrResultados.ParamByName(QStringLiteral("CODFIL"))->SetAsString(CodFil);
    qrResultados.ParamByName(QStringLiteral("SEQUEN"))->SetAsString(Sequen);
    qrResultados.Open();
    for (const char* c : {"LANCAMENTO", "CONTRALANCAMENTO"})
        FormataCampoNumerico(qrResultados.FieldByName(QLatin1String(c)), 14, 4);
}

// Adds up both columns of the open balances, or gives zeros when they are closed. The counter side
// is added by absolute value: rows of -60 and 40 add up to 100, which can then be compared with a
// LANCAMENTO total of 100.
void TdmVisualisaLctosFinanceiros::Totais(double& Lancamento, double& ContraLancamento) {
    Lancamento = 0;
    ContraLancamento = 0;
    if (!qrResultados.Active()) return;
    qrResultados.DisableControls();
    for (qrResultados.First(); !qrResultados.Eof(); qrResultados.Next()) {
        Lancamento += qrResultados.FieldByName(QStringLiteral("LANCAMENTO"))->AsFloat();
        ContraLancamento +=
            std::fabs(qrResultados.FieldByName(QStringLiteral("CONTRALANCAMENTO"))->AsFloat());
    }
    // The cursor goes back to the first row, not to the one it was on before the call.
    qrResultados.First();
    qrResultados.EnableControls();
}

int TdmVisualisaLctosFinanceiros::Inconsistencias(const QString& Origem, const QString& CodFil,
                                                  const QString& Sequen) {
    qrInconsis.Close();
    qrInconsis.SetConnection(Conexao());
    qrInconsis.ParamByName(QStringLiteral("ORIGEM"))->SetAsString(Origem);
    qrInconsis.ParamByName(QStringLiteral("FILORI"))->SetAsString(CodFil);
    qrInconsis.ParamByName(QStringLiteral("SEQORI"))->SetAsString(Sequen);
    // COUNT(*) without grouping returns one row even when nothing matches, so QTD can be read
    // without testing for an empty result.
    qrInconsis.Open();
    return qrInconsis.FieldByName(QStringLiteral("QTD"))->AsInteger();
}

// qrInconsis is not closed here; Inconsistencias closes it itself before each new count.
void TdmVisualisaLctosFinanceiros::Fecha() {
    qrLancamentos.Close();
    qrResultados.Close();
    qrObservacao.Close();
}

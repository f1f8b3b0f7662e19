/*
 * Searches stock batches by item, supplier, number, purchase and validity, and shows the balances
 * of a chosen batch. Pesquisa builds its statement from the filters in use and reads the rows page
 * by page, which depends on the complete order that Ordem gives. CarregaSaldoLote then takes the
 * key of one batch and lists its balances by branch and location. The remaining methods are small
 * look-ups on queries of their own, so they do not disturb the result. Where a grade item draws on
 * the balance of another size, AbreGrade and AbreBuscasNumLot resolve it to that size.
 */
#include "lookups/NVDLCLOT.h"

#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoes.h"
#include "lookups/NVULookup.h"

TdmAchaLot* dmAchaLot = nullptr;

namespace {
// the stock-holding item of a grade item: the same colour in the size whose balance it draws on
const QString kItemEstoque = QStringLiteral(
    "SELECT IPR2.REFPRO, IPR2.FILMAT, IPR2.CODMAT, IPR2.CODCOR, IPR2.CODTAM, IPR2.NOMDIV, IPR2.NOMSUB,"
    " IPR2.DESMAT, IPR2.ESPMAT"
    "  FROM TV_IPR_FAST IPR INNER JOIN TV_IPR IPR2 ON IPR2.FILMAT = IPR.FILMAT"
    "                                           AND IPR2.CODMAT = IPR.CODMAT"
    "                                           AND IPR2.CODCOR = IPR.CODCOR"
    "                                           AND IPR2.CODTAM = COALESCE(IPR.CODSAL, IPR.CODTAM)");
} // namespace

TdmAchaLot::TdmAchaLot(TCustomConnection* Db) : db_(Db) {
    qrDin_Lote.Name = QStringLiteral("qrDin_Lote");
    qrDin_Lote.CachedUpdates = true; // never written
    // the first rows on screen at once, the rest as the grid scrolls
    qrDin_Lote.LinhasPorPagina = 100;
    qr_SaldoLote.Name = QStringLiteral("qr_SaldoLote");
    qr_Grade.Name = QStringLiteral("qr_Grade");
    // IPR is the item asked for and IPR2 the one returned. A size 3 whose CODSAL is 1 gives the
    // item of size 1; with CODSAL null it gives size 3 itself.
    qr_Grade.SQL.Assign(QStringList{kItemEstoque, QStringLiteral(" WHERE IPR.REFPRO = :REFPRO")});
    qr_Fornecedor.Name = QStringLiteral("qr_Fornecedor");
    qr_Fornecedor.SQL.Assign(QStringList{QStringLiteral("SELECT NOMCLI, ULTNOM FROM TT_CLI"),
                                         QStringLiteral(" WHERE FILCLI = :FILCLI AND CODCLI = :CODCLI")});
    qr_BuscasNumLot.Name = QStringLiteral("qr_BuscasNumLot");
    // The subquery turns the grade item into its stock-holding item, and the outer query finds the
    // active batches of that reference with the number. Several suppliers may use the same number,
    // so more than one row can come back, in a fixed order.
    qr_BuscasNumLot.SQL.Assign(QStringList{
        QStringLiteral(
            "SELECT LOT.CODFIL, LOT.SEQUEN, LOT.FILFOR, LOT.CODFOR, IPR.REFPRO, LOT.NUMLOT, LOT.PERABA,"),
        QStringLiteral("       VFOR.NOMCLI, VFOR.ULTNOM, LOT.FLGPON"),
        QStringLiteral("  FROM TT_LOT LOT INNER JOIN TV_IPR IPR ON IPR.FILMAT = LOT.FILMAT AND IPR.CODMAT = "
                       "LOT.CODMAT"),
        QStringLiteral("                                      AND IPR.CODCOR = LOT.CODCOR AND IPR.CODTAM = "
                       "LOT.CODTAM"),
        QStringLiteral(
            "       INNER JOIN TV_FOR VFOR ON VFOR.FILCLI = LOT.FILFOR AND VFOR.CODCLI = LOT.CODFOR"),
        QStringLiteral(" WHERE IPR.REFPRO IN (SELECT IPR2.REFPRO"),
        QStringLiteral(
            "                         FROM TV_IPR_FAST G INNER JOIN TV_IPR IPR2 ON IPR2.FILMAT = G.FILMAT"),
        QStringLiteral("                                                  AND IPR2.CODMAT = G.CODMAT"),
        QStringLiteral("                                                  AND IPR2.CODCOR = G.CODCOR"),
        QStringLiteral("                                                  AND IPR2.CODTAM = "
                       "COALESCE(G.CODSAL, G.CODTAM)"),
        QStringLiteral("                        WHERE G.FILMAT = :FILMAT AND G.CODMAT = :CODMAT"),
        QStringLiteral("                          AND G.CODCOR = :CODCOR AND G.CODTAM = :CODTAM)"),
        QStringLiteral("   AND LOT.NUMLOT = :NUMLOT"), QStringLiteral("   AND LOT.LOTATI = 'T'"),
        QStringLiteral(" ORDER BY LOT.FILFOR, LOT.CODFOR, LOT.CODFIL, LOT.SEQUEN")});
}

TCustomConnection* TdmAchaLot::Conexao() const {
    return ConexaoUniDAC(db_);
}

// The position of each text is the Item that Ordem receives, counted from 0, so the two must
// change together.
QStringList TdmAchaLot::Ordens() {
    return {QStringLiteral("Fornecedor, Referência de Grade e Número do Lote"),
            QStringLiteral("Referência de Grade, Fornecedor"), QStringLiteral("Fornecedor, Número de Lote")};
}

// Item 0 and any unknown value take the default order. Ordem(1, "CHA") sorts by CHA.REFPRO,
// CHA.FILFOR, CHA.CODFOR, CHA.CODFIL and CHA.SEQUEN, each with the "C" collation. A collation
// applies only to text, so a column added here must be a text column.
QString TdmAchaLot::Ordem(int Item, const QString& Apelido) {
    QStringList colunas;
    switch (Item) {
    case 1:
        colunas = {QStringLiteral("REFPRO"), QStringLiteral("FILFOR"), QStringLiteral("CODFOR")};
        break;
    case 2:
        colunas = {QStringLiteral("FILFOR"), QStringLiteral("CODFOR"), QStringLiteral("NUMLOT")};
        break;
    default:
        colunas = {QStringLiteral("FILFOR"), QStringLiteral("CODFOR"), QStringLiteral("REFPRO"),
                   QStringLiteral("NUMLOT")};
    }
    // the batch's key last: a complete order, so that the rows can come page by page; the texts
    // in byte order, the same on every database (codes and numbers are right-aligned with blanks,
    // which a language's collation passes over)
    colunas << QStringLiteral("CODFIL") << QStringLiteral("SEQUEN");
    // The alias is needed because in Pesquisa both CHA and TAB have columns with these names, and
    // a bare name would be ambiguous.
    for (QString& c : colunas)
        c = Apelido + QLatin1Char('.') + c + QStringLiteral(" COLLATE \"C\"");
    return colunas.join(QStringLiteral(", "));
}

// The statement has three levels: the innermost finds the batch keys under the filters, the middle
// one sorts them, and the outer one fetches the display columns for each key. A new filter on the
// batch, item or supplier belongs in the innermost level; a new column to show belongs in the
// LATERAL part.
void TdmAchaLot::Pesquisa(const TFiltrosLote& F) {
    // A batch, its grade item and its supplier: one row per batch (each joins on a whole key).
    const QString juncao[] = {
        QStringLiteral(
            "  FROM TT_LOT LOT INNER JOIN TV_IPR IPR ON IPR.FILMAT = LOT.FILMAT AND IPR.CODMAT = LOT.CODMAT"),
        QStringLiteral(
            "                                      AND IPR.CODCOR = LOT.CODCOR AND IPR.CODTAM = LOT.CODTAM"),
        QStringLiteral(
            "       INNER JOIN TV_FOR VFOR ON VFOR.FILCLI = LOT.FILFOR AND VFOR.CODCLI = LOT.CODFOR")};
    TComandoSQL c;
    // The keys of the batches found, in the order asked, come first; the balance test and the
    // columns shown are worked out only for the rows read, page by page.
    c.Add(QStringLiteral("SELECT TAB.*"));
    c.Add(QStringLiteral("  FROM (SELECT CHA.*"));
    c.Add(QStringLiteral("          FROM (SELECT LOT.CODFIL, LOT.SEQUEN, LOT.FILFOR, LOT.CODFOR, IPR.REFPRO, "
                         "LOT.NUMLOT"));
    for (const QString& l : juncao)
        c.Add(l);
    c.Add(QStringLiteral(" WHERE 1=1"));
    // Adds a condition and its parameter together, so the text never holds a placeholder without a
    // value. The line goes to the end of the statement built so far, so the place of each call
    // matters.
    auto cond = [&](bool usa, const char* linha, const char* nome, const QString& valor) {
        if (!usa) return;
        c.Add(QLatin1String(linha));
        c.Parametro(QLatin1String(nome), valor);
    };
    cond(F.Referencia && !F.RefPro.trimmed().isEmpty(), "   AND IPR.REFPRO = :REFPRO", "REFPRO", F.RefPro);
    // The supplier key has two halves; with only one of them filled in, the supplier filter is
    // left out.
    const bool fornecedor = F.Fornecedor && !F.FilFor.trimmed().isEmpty() && !F.CodFor.trimmed().isEmpty();
    cond(fornecedor, "   AND LOT.FILFOR = :FILFOR", "FILFOR", F.FilFor);
    cond(fornecedor, "   AND LOT.CODFOR = :CODFOR", "CODFOR", F.CodFor);
    cond(F.Lote && !F.NumLot.trimmed().isEmpty(), "   AND LOT.NUMLOT = :NUMLOT", "NUMLOT", F.NumLot);
    // a purchase that brought the batch (one row per batch, however many items brought it)
    const bool serie = F.Compra && !F.Serie.trimmed().isEmpty();
    const bool subserie = F.Compra && !F.Subserie.trimmed().isEmpty();
    const bool nota = F.Compra && !F.Nota.trimmed().isEmpty();
    // The subquery is opened only if at least one purchase field is given. Its conditions fall on
    // the same purchase: series 1 with note 500 needs one purchase having both, not two purchases
    // with one each.
    if (serie || subserie || nota) {
        c.Add(QStringLiteral("   AND EXISTS (SELECT 1 FROM TT_ICO ICO"));
        c.Add(QStringLiteral(
            "                 INNER JOIN TT_COM COM ON COM.CODFIL = ICO.CODFIL AND COM.SEQUEN = ICO.SEQUEN"));
        c.Add(QStringLiteral("                WHERE ICO.FILLOT = LOT.CODFIL AND ICO.SEQLOT = LOT.SEQUEN"));
        cond(serie, "                  AND COM.CODSER = :CODSER", "CODSER", F.Serie);
        cond(subserie, "                  AND COM.SUBSER = :SUBSER", "SUBSER", F.Subserie);
        cond(nota, "                  AND COM.NUMNOT = :NUMNOT", "NUMNOT", F.Nota);
        // Closes the EXISTS opened above; the purchase conditions must all be added before this
        // line.
        c.Add(QStringLiteral("               )"));
    }
    // Both dates must be valid; a range with one end missing does not filter.
    if (F.Validade && F.Inicial.isValid() && F.Final.isValid())
        c.Add(QStringLiteral("   AND ") +
              ClausulaEntreDatas(QStringLiteral("LOT.DATVAL"), F.Inicial, F.Final));
    // Ticking LotesInativos adds the inactive batches to the active ones; it does not show the
    // inactive ones alone.
    if (!F.LotesInativos) c.Add(QStringLiteral("   AND LOT.LOTATI = 'T'"));
    c.Add(QStringLiteral("               ) CHA"));
    c.Add(QStringLiteral("         ORDER BY ") + Ordem(F.Ordem, QStringLiteral("CHA")));
    // OFFSET 0 skips no rows. In PostgreSQL it keeps the planner from merging this subquery into
    // the outer one, so the keys are sorted before the work on each row begins.
    c.Add(QStringLiteral("        OFFSET 0) CHA"));
    // LATERAL lets the inner query use the CHA row at hand: the same joins run again, narrowed to
    // the key of one batch. The joins are inner ones in both places, so a key found above also
    // finds its row here.
    c.Add(QStringLiteral("       CROSS JOIN LATERAL (SELECT IPR.REFPRO,"));
    c.Add(QStringLiteral(
        "       IPR.DESMAT, IPR.ESPMAT, IPR.NOMDIV, IPR.NOMSUB, LOT.CODFIL, LOT.SEQUEN, LOT.FILFOR,"));
    c.Add(QStringLiteral(
        "       LOT.CODFOR, LOT.NUMLOT, LOT.DATVAL, LOT.TONALI, LOT.TAMANH, LOT.FLGPON, LOT.PERABA,"));
    c.Add(QStringLiteral("       VFOR.NOMCLI AS NOMFOR,"));
    c.Add(QStringLiteral("       VFOR.ULTNOM AS ULTNOMFOR,"));
    c.Add(QStringLiteral("       LOT.LOTATI"));
    for (const QString& l : juncao)
        c.Add(l);
    c.Add(QStringLiteral(" WHERE LOT.CODFIL = CHA.CODFIL AND LOT.SEQUEN = CHA.SEQUEN"));
    c.Add(QStringLiteral("                           OFFSET 0) TAB"));
    c.Add(QStringLiteral(" WHERE 1=1"));
    // The balance is summed over all the locations of the batch: 5 in one and -2 in another give
    // 3, and the batch stays. A batch without balance rows sums to null, which COALESCE turns into
    // 0, so it is left out.
    if (F.SomentePositivo) {
        c.Add(QStringLiteral("   AND (SELECT COALESCE(SUM(SLT.QTDEST),0)"));
        c.Add(QStringLiteral("          FROM TV_SLT SLT"));
        c.Add(QStringLiteral("         WHERE SLT.FILLOT = CHA.CODFIL"));
        c.Add(QStringLiteral("           AND SLT.SEQLOT = CHA.SEQUEN) > 0"));
    }
    // SQL does not promise that the order of a subquery survives outside it, so the same order is
    // asked for again at the outer level.
    c.Add(QStringLiteral(" ORDER BY ") + Ordem(F.Ordem, QStringLiteral("CHA")));
    // A filter left on the grid from the previous result would hide rows of the new one, so it is
    // cleared before opening.
    qrDin_Lote.Close();
    qrDin_Lote.SetFilter(QString());
    qrDin_Lote.SetFiltered(false);
    qrDin_Lote.SetConnection(Conexao());
    c.AplicaEm(qrDin_Lote);
    qrDin_Lote.Open();
    for (int i = 0; i < qrDin_Lote.FieldCount(); ++i)
        qrDin_Lote.Fields(i)->ReadOnly = true;
}

// CodFil and Sequen are the key of the batch, bound to FILLOT and SEQLOT. The CODFIL in the result
// is another thing: the branch that holds the stock. The text is rebuilt on each call because the
// condition on active locations is optional.
void TdmAchaLot::CarregaSaldoLote(const QString& CodFil, const QString& Sequen, bool SoEstoquesAtivos) {
    QStringList sql{QStringLiteral("SELECT SLT.CODFIL, SLT.QTDEST, SLT.RESERV, MUL.DESMUL"),
                    QStringLiteral("FROM TV_SLT SLT INNER JOIN TD_MUL MUL ON MUL.CODTAB = SLT.CODMUL"),
                    QStringLiteral("WHERE SLT.FILLOT = :FILLOT"), QStringLiteral("AND SLT.SEQLOT = :SEQLOT")};
    if (SoEstoquesAtivos) sql << QStringLiteral("AND MUL.MULATI = 'T'");
    // by branch and stock location
    sql << QStringLiteral("AND SLT.QTDEST <> 0") << QStringLiteral("ORDER BY SLT.CODFIL, SLT.CODMUL");
    qr_SaldoLote.Close();
    qr_SaldoLote.SQL.Assign(sql);
    qr_SaldoLote.SetConnection(Conexao());
    qr_SaldoLote.ParamByName(QStringLiteral("FILLOT"))->SetValue(CodFil);
    qr_SaldoLote.ParamByName(QStringLiteral("SEQLOT"))->SetValue(Sequen);
    qr_SaldoLote.Open();
    // The fields are looked up by name in the opened result, so the formatting has to come after
    // Open.
    FormataCampoNumerico(qr_SaldoLote.FieldByName(QStringLiteral("QTDEST")), 12, 4);
    FormataCampoNumerico(qr_SaldoLote.FieldByName(QStringLiteral("RESERV")), 12, 4);
}

// The row found may carry another reference than RefPro, that of the size holding the stock; use
// the REFPRO of qr_Grade for batches. An unknown reference returns false and leaves the query open
// without rows.
bool TdmAchaLot::AbreGrade(const QString& RefPro) {
    qr_Grade.Close();
    qr_Grade.SetConnection(Conexao());
    qr_Grade.ParamByName(QStringLiteral("REFPRO"))->SetValue(RefPro);
    qr_Grade.Open();
    return !qr_Grade.IsEmpty();
}

// Closing before the parameters change makes Open run again with the new key instead of keeping
// the previous supplier.
bool TdmAchaLot::AbreFornecedor(const QString& FilCli, const QString& CodCli) {
    qr_Fornecedor.Close();
    qr_Fornecedor.SetConnection(Conexao());
    qr_Fornecedor.ParamByName(QStringLiteral("FILCLI"))->SetValue(FilCli);
    qr_Fornecedor.ParamByName(QStringLiteral("CODCLI"))->SetValue(CodCli);
    qr_Fornecedor.Open();
    return !qr_Fornecedor.IsEmpty();
}

// The item given may be any size, as the statement itself finds the stock-holding one. The result
// is read from qr_BuscasNumLot, which may hold no row, one or several.
void TdmAchaLot::AbreBuscasNumLot(const QString& FilMat, const QString& CodMat, const QString& CodCor,
                                  const QString& CodTam, const QString& NumLot) {
    qr_BuscasNumLot.Close();
    qr_BuscasNumLot.SetConnection(Conexao());
    qr_BuscasNumLot.ParamByName(QStringLiteral("FILMAT"))->SetValue(FilMat);
    qr_BuscasNumLot.ParamByName(QStringLiteral("CODMAT"))->SetValue(CodMat);
    // Colour and size are bound as integers: " 12" becomes 12, and an empty or non-numeric text
    // becomes 0. The other codes are bound with their blanks, which are part of the stored text.
    qr_BuscasNumLot.ParamByName(QStringLiteral("CODCOR"))->SetValue(CodCor.trimmed().toInt());
    qr_BuscasNumLot.ParamByName(QStringLiteral("CODTAM"))->SetValue(CodTam.trimmed().toInt());
    qr_BuscasNumLot.ParamByName(QStringLiteral("NUMLOT"))->SetValue(NumLot);
    qr_BuscasNumLot.Open();
}

// Gives the reference of exactly this item, without passing to the size that holds its stock;
// AbreGrade makes that step from the reference. It uses a query of its own, so qr_Grade keeps its
// row. The result is empty when no item has the key.
QString TdmAchaLot::ReferenciaGrade(const QString& FilMat, const QString& CodMat, const QString& CodCor,
                                    const QString& CodTam) {
    auto q = AbreConsulta(Conexao(),
                          {QStringLiteral("SELECT REFPRO FROM TV_IPR"),
                           QStringLiteral(" WHERE FILMAT = :FILMAT AND CODMAT = :CODMAT"),
                           QStringLiteral("   AND CODCOR = :CODCOR AND CODTAM = :CODTAM")},
                          {{QStringLiteral("FILMAT"), FilMat},
                           {QStringLiteral("CODMAT"), CodMat},
                           {QStringLiteral("CODCOR"), CodCor.trimmed().toInt()},
                           {QStringLiteral("CODTAM"), CodTam.trimmed().toInt()}});
    return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("REFPRO"))->AsString();
}

// Closes the batches together with the balance panel, which does not follow the cursor by itself
// and would go on showing the last batch loaded. The look-up queries stay as they are.
void TdmAchaLot::FechaResultado() {
    qrDin_Lote.Close();
    qr_SaldoLote.Close();
}

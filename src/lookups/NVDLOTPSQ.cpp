/*
 * Loads the batches of a grade item and, in a second query, the stock balances of the current
 * batch. AbreLotes opens qr_Lote, applies the positive filter and then calls AbreSaldosLote, which
 * takes its key from the row qr_Lote stands on. Nothing here reopens the balances when that row
 * changes or when FiltraPositivos is used alone, so the caller has to call AbreSaldosLote again.
 */
#include "lookups/NVDLOTPSQ.h"

#include "foundation/NVDDB.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "platform/SysUtils.h"

TdmLotes::TdmLotes(TCustomConnection* Db) : db_(Db) {
    qr_Lote.Name = QStringLiteral("qr_Lote");
    qr_Lote.CachedUpdates = true;
    // SALDO adds up the batch's balances in all warehouses, active or not. COALESCE turns a batch
    // without balances into 0, so the filter on SALDO compares a number and not a null.
    qr_Lote.SQL.Assign(QStringList{
        QStringLiteral("SELECT CAST('F' AS CHAR(1)) AS VIRTUAL,"),
        QStringLiteral(
            "       IPR.REFPRO, IPR.DESMAT, IPR.ESPMAT, IPR.NOMDIV, IPR.NOMSUB, LOT.CODFIL, LOT.SEQUEN,"),
        QStringLiteral(
            "       LOT.FILFOR, LOT.CODFOR, LOT.NUMLOT, LOT.DATVAL, LOT.TONALI, LOT.TAMANH, LOT.FLGPON,"),
        QStringLiteral("       VFOR.NOMCLI, VFOR.ULTNOM,"),
        QStringLiteral("       (SELECT COALESCE(SUM(SLT.QTDEST),0) "),
        QStringLiteral("          FROM TV_SLT SLT"), QStringLiteral("         WHERE SLT.FILLOT = LOT.CODFIL"),
        QStringLiteral("           AND SLT.SEQLOT = LOT.SEQUEN"), QStringLiteral("       ) AS SALDO"),
        QStringLiteral("  FROM TT_LOT LOT INNER JOIN TV_IPR IPR ON IPR.FILMAT = LOT.FILMAT AND IPR.CODMAT = "
                       "LOT.CODMAT AND IPR.CODCOR = LOT.CODCOR AND IPR.CODTAM = LOT.CODTAM"),
        QStringLiteral("  INNER JOIN TV_FOR VFOR ON VFOR.FILCLI = LOT.FILFOR"),
        QStringLiteral("                        AND VFOR.CODCLI = LOT.CODFOR"),
        QStringLiteral(" WHERE IPR.FILMAT = :FILMAT"), QStringLiteral("   AND IPR.CODMAT = :CODMAT"),
        QStringLiteral("   AND IPR.CODCOR = :CODCOR"), QStringLiteral("   AND IPR.CODTAM = :CODTAM"),
        QStringLiteral("   and LOT.LOTATI = 'T'"),
        // the batches in the order they were registered, whatever the plan
        QStringLiteral(" ORDER BY LOT.CODFIL, LOT.SEQUEN")});
    qr_SaldoLote.Name = QStringLiteral("qr_SaldoLote");
    qr_SaldoLote.CachedUpdates = true;
    for (TUniQuery* q : {&qr_Lote, &qr_SaldoLote})
        q->SpecificOptions << QStringLiteral("PostgreSQL.UnknownAsString=True")
                           << QStringLiteral("PostgreSQL.ExtendedFieldsInfo=False");
    qr_SaldoLote.SpecificOptions << QStringLiteral("PostgreSQL.FetchAll=False");
}

// The connection given to the constructor wins over the global one. Within AbreLotes the exception
// thrown here ends up as the message shown to the user.
TCustomConnection* TdmLotes::Conexao() const {
    if (db_) return db_;
    if (dmGeral) return &dmGeral->Db;
    throw Exception(QStringLiteral("Sem conexão com o banco de dados."));
}

namespace {
// To be called after Open, since it walks the fields of the result.
void Protege(TDataSet& q) {
    for (int i = 0; i < q.FieldCount(); ++i)
        q.Fields(i)->ReadOnly = true;
    if (TField* v = q.FindField(QStringLiteral("VIRTUAL"))) v->Visible = false;
}
} // namespace

void TdmLotes::AbreLotes(const QString& FilMat, const QString& CodMat, const QString& CodCor,
                         const QString& CodTam, bool SoEstoquesAtivos, bool SomentePositivo) {
    try {
        qr_Lote.Close();
        qr_Lote.SetConnection(Conexao());
        qr_Lote.ParamByName(QStringLiteral("FILMAT"))->SetValue(FilMat);
        qr_Lote.ParamByName(QStringLiteral("CODMAT"))->SetValue(CodMat);
        // Blank or non-numeric text becomes 0, which is what toInt returns on failure.
        qr_Lote.ParamByName(QStringLiteral("CODCOR"))->SetValue(CodCor.trimmed().toInt());
        qr_Lote.ParamByName(QStringLiteral("CODTAM"))->SetValue(CodTam.trimmed().toInt());
        qr_Lote.Open();
        // Stored only after a successful Open, so a failure there leaves the former choice in
        // place.
        soAtivos_ = SoEstoquesAtivos;
        Protege(qr_Lote);
        // The filter goes first because it can change the current batch: with SALDO 0 on the first
        // row and 15 on the second, the balances wanted are those of the second.
        FiltraPositivos(SomentePositivo);
        AbreSaldosLote(soAtivos_);
    } catch (const EAbort&) {
        // An abort passes through unchanged, so the user sees no further message for it.
        throw;
    } catch (const Exception& e) {
        Mensagem(QStringLiteral("Não foi possível abrir a consulta. Erro: ") + e.Message,
                 QStringLiteral("Erro"), 0);
        // The error has been shown by now; the silent EAbort stops the caller's action without a
        // second message.
        throw EAbort();
    }
}

// Balances of 0 and -3 are hidden, 0.5 stays. Switching off clears the text as well as the flag.
void TdmLotes::FiltraPositivos(bool SomentePositivo) {
    qr_Lote.SetFilter(SomentePositivo ? QStringLiteral("SALDO > 0") : QString());
    qr_Lote.SetFiltered(SomentePositivo);
}

void TdmLotes::AbreSaldosLote(bool SoEstoquesAtivos) {
    qr_SaldoLote.Close();
    const bool temLote = qr_Lote.Active() && !qr_Lote.IsEmpty();
    // The text is rebuilt on each call because the active-warehouse condition comes and goes.
    QStringList sql{QStringLiteral("SELECT CAST('F' AS CHAR(1)) AS VIRTUAL,"),
                    QStringLiteral("       SLT.*,"),
                    QStringLiteral("       MUL.DESMUL"),
                    QStringLiteral("  FROM TV_SLT SLT INNER JOIN TD_MUL MUL ON MUL.CODTAB = SLT.CODMUL"),
                    QStringLiteral(" WHERE SLT.FILLOT = :FILLOT "),
                    QStringLiteral("   AND SLT.SEQLOT = :SEQLOT ")};
    if (SoEstoquesAtivos) sql << QStringLiteral("   AND MUL.MULATI = 'T'");
    // Negative balances are listed too: a batch with 5 in one warehouse and -5 in another has
    // SALDO 0 but two rows here.
    sql << QStringLiteral("   AND SLT.QTDEST <> 0") << QStringLiteral(" ORDER BY SLT.CODFIL, SLT.SEQLOT");
    qr_SaldoLote.SQL.Assign(sql);
    qr_SaldoLote.SetConnection(Conexao());
    // The query is opened even without a current batch, because the field settings below need an
    // open result.
    qr_SaldoLote.ParamByName(QStringLiteral("FILLOT"))
        ->SetValue(temLote ? qr_Lote.FieldByName(QStringLiteral("CODFIL"))->AsString() : QString());
    qr_SaldoLote.ParamByName(QStringLiteral("SEQLOT"))
        ->SetValue(temLote ? qr_Lote.FieldByName(QStringLiteral("SEQUEN"))->AsString() : QString());
    qr_SaldoLote.Open();
    Protege(qr_SaldoLote);
    FormataCampoNumerico(qr_SaldoLote.FieldByName(QStringLiteral("QTDEST")), 12, 4);
    FormataCampoNumerico(qr_SaldoLote.FieldByName(QStringLiteral("RESERV")), 12, 4);
}

/*
 * Answers the item entry's look-ups, preferring a registered dialog and falling back to a direct
 * database query or to no choice. The reference search goes straight to the dialog when there is
 * one, while the lot search first tries the query and opens a dialog only if that does not settle
 * on a single lot. The registrations are read at each call, so installing or replacing a dialog
 * takes effect at once.
 */
#include "order/NVUDialogosItens.h"

#include "lookups/NVUBuscasProdutoPedido.h"

#include "foundation/NVUMensagens.h"
#include "platform/Query.h"

TDialogosItens& DialogosItens() {
    static TDialogosItens d;
    return d;
}

// Resolves a typed code without a dialog. Escolha is written only on success, so a return of 0
// leaves what the caller typed in place.
int LocalizaReferenciaDireta(TCustomConnection* Db, TEscolhaReferencia& Escolha,
                             const TPedidoReferencia& Pedido) {
    const QString codigo = Escolha.RefPro.trimmed();
    // An empty code is no search at all: it returns 0 without the message, even when
    // AvisaNaoEncontrado is set.
    if (codigo.isEmpty()) return 0;
    // the grade reference, the barcode, or the basic reference of a product with one grade item:
    // each found through its own index (one condition joined with OR reads the whole catalogue)
    auto q = AbreConsulta(
        Db,
        {QStringLiteral("SELECT GRA.REFPRO, GRA.GRAATI, PRO.SIGNAT, PRO.NOMIMG"),
         QStringLiteral("  FROM TT_GRA GRA"),
         QStringLiteral(" INNER JOIN TT_PRO PRO ON PRO.FILMAT = GRA.FILMAT AND PRO.CODMAT = GRA.CODMAT"),
         QStringLiteral(" WHERE (GRA.FILMAT, GRA.CODMAT, GRA.CODCOR, GRA.CODTAM) IN ("),
         QStringLiteral("       SELECT G.FILMAT, G.CODMAT, G.CODCOR, G.CODTAM FROM TT_GRA G"),
         QStringLiteral("        WHERE G.REFPRO = :CODIGO"), QStringLiteral("       UNION ALL"),
         QStringLiteral("       SELECT EAN.FILMAT, EAN.CODMAT, EAN.CODCOR, EAN.CODTAM FROM TT_EAN EAN"),
         QStringLiteral("        WHERE EAN.CODEAN = :CODIGO"), QStringLiteral("       UNION ALL"),
         QStringLiteral("       SELECT G.FILMAT, G.CODMAT, G.CODCOR, G.CODTAM FROM TT_PRO P"),
         QStringLiteral("        INNER JOIN TT_GRA G ON G.FILMAT = P.FILMAT AND G.CODMAT = P.CODMAT"),
         QStringLiteral("        WHERE P.REFBAS = :CODIGO AND (SELECT COUNT(*) FROM TT_GRA G2"),
         QStringLiteral("               WHERE G2.FILMAT = P.FILMAT AND G2.CODMAT = P.CODMAT) = 1)"),
         QStringLiteral(" ORDER BY CASE WHEN GRA.REFPRO = :CODIGO THEN 0 ELSE 1 END, GRA.REFPRO")},
        {{QStringLiteral("CODIGO"), codigo}});
    // Silent unless the caller asked for the message; a deactivated product, below, is reported in
    // either case.
    if (q->IsEmpty()) {
        if (Pedido.AvisaNaoEncontrado)
            Mensagem(QStringLiteral("Nenhum produto foi encontrado com este código!"),
                     QStringLiteral("Aviso"), 2);
        return 0;
    }
    // Only the first row is looked at. The ORDER BY puts an exact grade reference ahead of barcode
    // and basic reference matches, so that row decides when a code fits several items.
    if (q->FieldByName(QStringLiteral("GRAATI"))->AsString() == QLatin1String("F") ||
        q->FieldByName(QStringLiteral("SIGNAT"))->AsInteger() < 0) {
        Mensagem(QStringLiteral("Produto está desativado!"), QStringLiteral("Aviso"), 1);
        return 0;
    }
    // The typed code is replaced by the item's grade reference, so a barcode comes back as the
    // REFPRO it belongs to.
    Escolha.RefPro = q->FieldByName(QStringLiteral("REFPRO"))->AsString();
    Escolha.Imagem = q->FieldByName(QStringLiteral("NOMIMG"))->AsString();
    return 1;
}

// Succeeds only when exactly one active lot fits; with none or with several it returns false and
// leaves Lote untouched, and BuscaLote goes on to ask.
bool LocalizaLoteDireto(TCustomConnection* Db, const TPedidoLote& Pedido, TLoteEscolhido& Lote) {
    QStringList sql{
        QStringLiteral("SELECT LOT.CODFIL, LOT.SEQUEN, LOT.NUMLOT, LOT.FLGPON, LOT.FILFOR, LOT.CODFOR,"),
        QStringLiteral("       LOT.PERABA, FORN.NOMCLI, FORN.ULTNOM"),
        QStringLiteral("  FROM TT_LOT LOT"),
        QStringLiteral(
            "  LEFT OUTER JOIN TV_FOR FORN ON FORN.FILCLI = LOT.FILFOR AND FORN.CODCLI = LOT.CODFOR"),
        QStringLiteral(" WHERE LOT.FILMAT = :FILMAT AND LOT.CODMAT = :CODMAT AND LOT.CODCOR = :CODCOR"),
        QStringLiteral("   AND LOT.CODTAM = :CODTAM AND LOT.LOTATI = 'T'")};
    TValoresSQL valores{{QStringLiteral("FILMAT"), Pedido.FILMAT},
                        {QStringLiteral("CODMAT"), Pedido.CODMAT},
                        {QStringLiteral("CODCOR"), Pedido.CODCOR},
                        {QStringLiteral("CODTAM"), Pedido.CODTAM}};
    // Each optional condition adds its SQL text and its parameter values together, so the
    // statement never names a parameter that has no value.
    if (!Pedido.NumeroLote.trimmed().isEmpty()) {
        sql << QStringLiteral("   AND LOT.NUMLOT = :NUMLOT");
        valores.push_back({QStringLiteral("NUMLOT"), Pedido.NumeroLote.trimmed()});
    }
    // The supplier's branch is compared only along with a supplier code; a branch alone does not
    // narrow the search.
    if (!Pedido.CodigoFornecedor.trimmed().isEmpty()) {
        sql << QStringLiteral("   AND LOT.FILFOR = :FILFOR AND LOT.CODFOR = :CODFOR");
        valores.push_back({QStringLiteral("FILFOR"), Pedido.FilialFornecedor});
        valores.push_back({QStringLiteral("CODFOR"), Pedido.CodigoFornecedor});
    }
    auto q = AbreConsulta(Db, sql, valores);
    if (q->RecordCount() != 1) return false;
    auto texto = [&](const char* c) { return q->FieldByName(QLatin1String(c))->AsString(); };
    Lote.CodFil = texto("CODFIL");
    Lote.Sequen = texto("SEQUEN");
    Lote.NumLot = texto("NUMLOT");
    Lote.FlgPon = texto("FLGPON");
    Lote.FilFor = texto("FILFOR");
    Lote.CodFor = texto("CODFOR");
    Lote.NomFor = texto("NOMCLI");
    Lote.UltNomFor = texto("ULTNOM");
    Lote.PerAba = q->FieldByName(QStringLiteral("PERABA"))->AsFloat();
    return true;
}

int BuscaReferencia(TCustomConnection* Db, TEscolhaReferencia& Escolha, const TPedidoReferencia& Pedido) {
    if (DialogosItens().LocalizaReferencia) return DialogosItens().LocalizaReferencia(Db, Escolha, Pedido);
    return LocalizaReferenciaDireta(Db, Escolha, Pedido);
}

bool BuscaLote(TCustomConnection* Db, const TPedidoLote& Pedido, TLoteEscolhido& Lote) {
    // a single matching lot is taken without the dialog
    if (LocalizaLoteDireto(Db, Pedido, Lote)) return true;
    if (DialogosItens().LocalizaLote) return DialogosItens().LocalizaLote(Db, Pedido, Lote);
    // the look-ups' lot search, on the product and the number typed (none: every lot of it)
    const auto& busca = BuscasProdutoPedido().LocalizaLote;
    // With neither a dialog nor a search installed, several matching lots count as none chosen.
    if (!busca) return false;
    TArgumentosLote a;
    a.FilMat = Pedido.FILMAT;
    a.CodMat = Pedido.CODMAT;
    a.CodCor = QString::number(Pedido.CODCOR);
    a.CodTam = QString::number(Pedido.CODTAM);
    a.NumLot = Pedido.NumeroLote.trimmed();
    a.FlgPon = Pedido.FLGPON;
    a.FilFor = Pedido.FilialFornecedor;
    a.CodFor = Pedido.CodigoFornecedor;
    // The second argument tells the search that no number was typed. An accepted search whose lot
    // number is empty still counts as nothing chosen.
    if (!busca(a, a.NumLot.isEmpty(), Pedido.SoEstoquesAtivos, false) || a.NumLot.isEmpty()) return false;
    // Filled by position, so this list must follow the member order of TLoteEscolhido; the seventh
    // member is left empty.
    Lote = {a.CodFil,    a.Sequen,  a.FilFor, a.CodFor, a.NomFor,
            a.UltNomFor, QString(), a.NumLot, a.FlgPon, a.PerAba};
    return true;
}

// With no dialog registered the answer is false and both lists stay as they came.
bool EscolheItensGrade(const TPedidoGrade& Pedido, QStringList& Referencias, QStringList& Quantidades) {
    return DialogosItens().SelecionaItens && DialogosItens().SelecionaItens(Pedido, Referencias, Quantidades);
}

// A permission the session already grants returns before the dialog is considered. Without a
// dialog the answer is raCancelada rather than raRecusada, so the caller can tell a missing answer
// from a refusal.
TRespostaAutoriza PedeAutorizacao(int Permissao, bool Supervisor, bool Concedida) {
    if (Concedida) return raConcedida;
    if (DialogosItens().Autoriza) return DialogosItens().Autoriza(Permissao, Supervisor);
    return raCancelada;
}

// The order screen's kits and tints as component lists, the kit detail dialog, the tint
// dispensing queue and the DAV format editing.
//
// The component list (qr_KITXGRA) is read on the current line: the tint variant for the tint
// product, the kit variant for a product with TT_KIT rows. Its statements are
// NVUComponentesItem's: every component is listed, with stock 0 where it has no stock row.

#include "foundation/NVUFNGER.h"
#include "foundation/NVUMensagens.h"
#include "order/NVUCamposPedido.h"
#include "order/NVUComponentesItem.h"
#include "order/NVUDialogosComponentes.h"
#include "order/NVUFilaDispensa.h"
#include "order/NVULeiturasJuntas.h"
#include "order/nvforder.h"
#include "platform/Query.h"

#include <optional>

using namespace CamposPedido;

namespace {

// The statement of the component list with the line's quantity, the document's branch and the
// line's stock location bound.
void PreparaComponentes(TdmOrder& dm, const QString& Sql) {
    // Binds the three parameters both variants share and leaves the query closed; the caller must
    // bind the variant's own keys before it opens it.
    TUniQuery& k = dm.qr_KITXGRA;
    k.Close();
    k.SQL.SetText(Sql);
    const TField* qtd = dm.qr_Item.Active() ? dm.qr_Item.FindField(QStringLiteral("QTDITE")) : nullptr;
    // The quantity is 0 when the lines are closed, the column is absent or its value is null, so
    // the list can still be opened without a usable line.
    k.ParamByName(QStringLiteral("QTDVEN"))->SetAsFloat(qtd && !qtd->IsNull() ? qtd->AsFloat() : 0.0);
    k.ParamByName(QStringLiteral("CODFIL"))->SetAsString(Texto(dm.qr_Pedido, QStringLiteral("CODFIL")));
    k.ParamByName(QStringLiteral("CODMUL"))
        ->SetAsInteger(qint64(Numero(dm.qr_Item, QStringLiteral("CODMUL"))));
}

// Columns are looked up with FindField, so one that a variant does not return is passed over
// instead of failing.
void FormataComponentes(TDataSet& k) {
    for (const char* c : {"QTDITE", "QTDVEN", "QTDTOT", "QTDEST", "RESERV", "ESTOQUE"})
        if (TField* f = k.FindField(QLatin1String(c))) FormataCampoNumerico(f, 12, 4);
    if (TField* f = k.FindField(QStringLiteral("QTDDPS"))) FormataCampoNumerico(f, 12, 2);
}

} // namespace

void TfrmOrder::AbreComponentesKit(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM) {
    PreparaComponentes(dm, ComponentesItem::SqlKit());
    TUniQuery& k = dm.qr_KITXGRA;
    k.ParamByName(QStringLiteral("FILMAT"))->SetAsString(FILMAT);
    k.ParamByName(QStringLiteral("CODMAT"))->SetAsString(CODMAT);
    k.ParamByName(QStringLiteral("CODCOR"))->SetAsInteger(CODCOR);
    k.ParamByName(QStringLiteral("CODTAM"))->SetAsInteger(CODTAM);
    k.Open();
}

// Found by the line's own tint, FILTIN and SEQTIN. The product's codes do not enter, so two lines
// of the same product can list different components.
void TfrmOrder::AbreComponentesTinta(const QString& FILTIN, const QString& SEQTIN) {
    PreparaComponentes(dm, ComponentesItem::SqlTinta());
    TUniQuery& k = dm.qr_KITXGRA;
    k.ParamByName(QStringLiteral("FILTIN"))->SetAsString(FILTIN);
    k.ParamByName(QStringLiteral("SEQTIN"))->SetAsString(SEQTIN);
    k.Open();
}

namespace {
// Key of the answers held in FKitsLidos: branch 01, product 123, colour 0 and size 2 give
// "01|123|0|2". The texts are not trimmed, so the same code with other padding is another key.
// Code that stores and code that looks up must both build it here.
QString ChaveKitLido(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM) {
    return FILMAT + QLatin1Char('|') + CODMAT + QLatin1Char('|') + QString::number(CODCOR) +
           QLatin1Char('|') + QString::number(CODTAM);
}
// The read of whether a grade item is a kit.
std::unique_ptr<TUniQuery> ConsultaContaKit(TCustomConnection* c, const QString& FILMAT,
                                            const QString& CODMAT, int CODCOR, int CODTAM) {
    // Returned bound but not opened: EhProdutoKit opens it at once, while the methods that read
    // ahead hand it over to TLeiturasJuntas. Building it in one place keeps the statement and its
    // values the same on both paths.
    auto q = std::make_unique<TUniQuery>();
    q->SetConnection(c);
    q->SQL.SetText(ComponentesItem::SqlContaKit());
    q->ParamByName(QStringLiteral("FILMAT"))->SetAsString(FILMAT);
    q->ParamByName(QStringLiteral("CODMAT"))->SetAsString(CODMAT);
    q->ParamByName(QStringLiteral("CODCOR"))->SetAsInteger(CODCOR);
    q->ParamByName(QStringLiteral("CODTAM"))->SetAsInteger(CODTAM);
    return q;
}
} // namespace

// Tells whether the item has components. With Teste true the list is closed again and just the
// answer counts; with Teste false a successful load leaves qr_KITXGRA open and formatted, and the
// caller has to close it.
bool TfrmOrder::CarregaComponentesItem(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM,
                                       const QString& SEQTIN, const QString& FILTIN, bool Teste) {
    TUniQuery& k = dm.qr_KITXGRA;
    // an item already known to be neither paint nor kit has no components to load
    if (FKitsLidos && !EhProdutoTinta(FILMAT, CODMAT, CODCOR, CODTAM) &&
        !FKitsLidos->value(ChaveKitLido(FILMAT, CODMAT, CODCOR, CODTAM), true)) {
        // The lookup above falls back to true, so an item not read yet goes on to the statements
        // below and just a stored "not a kit" ends here. Closing drops the list a previous item
        // may have left open.
        k.Close();
        return false;
    }
    try {
        // a failing statement inside the save must not spoil the save's transaction; outside a
        // transaction these reads need none
        std::optional<TTransactionGuard> guarda;
        // The guard lives inside the try block, so when a statement throws it is destroyed before
        // the handler closes the list.
        if (Conexao()->InTransaction()) guarda.emplace(Conexao(), TTransactionGuard::TMode::Savepoint);
        // Paint is tested first: a paint product that also has kit rows gets its tint's
        // components.
        if (EhProdutoTinta(FILMAT, CODMAT, CODCOR, CODTAM))
            AbreComponentesTinta(FILTIN, SEQTIN);
        else if (EhProdutoKit(FILMAT, CODMAT, CODCOR, CODTAM))
            AbreComponentesKit(FILMAT, CODMAT, CODCOR, CODTAM);
        else {
            k.Close();
            if (guarda) guarda->Commit();
            return false;
        }
        if (guarda) guarda->Commit();
        // Taken before the close below, while the rows can still be asked for.
        const bool tem = !k.IsEmpty();
        if (Teste)
            k.Close();
        else
            FormataComponentes(k);
        return tem;
    } catch (const std::exception&) {
        // A failed read gives the same answer as an item without components, and the list stays
        // closed.
        k.Close();
        return false;
    }
}

// Answers from FKitsLidos when that store exists, otherwise from the database on each call. A
// stored false is an answer too, hence the test with contains before the value is read.
bool TfrmOrder::EhProdutoKit(const QString& FILMAT, const QString& CODMAT, int CODCOR, int CODTAM) {
    const QString chave = ChaveKitLido(FILMAT, CODMAT, CODCOR, CODTAM);
    if (FKitsLidos && FKitsLidos->contains(chave)) return FKitsLidos->value(chave);
    const auto q = ConsultaContaKit(Conexao(), FILMAT, CODMAT, CODCOR, CODTAM);
    q->Open();
    const bool kit = q->FieldByName(QStringLiteral("QTD"))->AsInteger() > 0;
    if (FKitsLidos) FKitsLidos->insert(chave, kit);
    return kit;
}

void TfrmOrder::AntecipaLeiturasProdutoLinha(const QString& FILMAT, const QString& CODMAT, int CODCOR,
                                             int CODTAM, const QString& FILPRE, const QString& CODPRE,
                                             const QString& Filial) {
    // never inside a transaction: a read sent ahead that failed there would spoil it
    if (!Conexao() || Conexao()->InTransaction()) return;
    // Collects the reads that the product's line will need: the kit count, unless the product is
    // paint or already answered, then those of substitution and of operating expense. Envia comes
    // last, once all three groups are in.
    TLeiturasJuntas juntas(Conexao());
    if (!EhProdutoTinta(FILMAT, CODMAT, CODCOR, CODTAM) &&
        !(FKitsLidos && FKitsLidos->contains(ChaveKitLido(FILMAT, CODMAT, CODCOR, CODTAM))))
        juntas.Acrescenta(ConsultaContaKit(Conexao(), FILMAT, CODMAT, CODCOR, CODTAM));
    const TDataSet& det = dm.qr_Detalhe;
    // The classes and the department come from the detail of the item, the categories and the
    // branch from the order's header.
    const auto t = [&](const char* c) { return Texto(det, QLatin1String(c)); };
    AntecipaSubstituicao(juntas, t("CLASS1"), t("CLASS2"), t("CLASS3"), t("CLASS4"), t("DEPART"),
                         CampoPedido(QStringLiteral("CATEG1")), CampoPedido(QStringLiteral("CATEG2")),
                         CampoPedido(QStringLiteral("CATEG3")), CampoPedido(QStringLiteral("CODFIL")));
    AntecipaDespesaOperacional(juntas, FILPRE, CODPRE, t("CLASS1"), t("CLASS2"), t("CLASS3"), t("CLASS4"),
                               t("DEPART"), Filial);
    juntas.Envia();
}

// Adds the kit count to a batch owned by the caller, who also sends it. Without FKitsLidos nothing
// is added, unlike in AntecipaLeiturasProdutoLinha, which adds the count even then.
void TfrmOrder::AntecipaKit(TLeiturasJuntas& Juntas, const QString& FILMAT, const QString& CODMAT, int CODCOR,
                            int CODTAM) {
    if (FKitsLidos && !FKitsLidos->contains(ChaveKitLido(FILMAT, CODMAT, CODCOR, CODTAM)))
        Juntas.Acrescenta(ConsultaContaKit(Conexao(), FILMAT, CODMAT, CODCOR, CODTAM));
}

void TfrmOrder::btnDETKITClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btnDETKITClick"), QStringLiteral("1"));
    TDataSet& it = dm.qr_Item;
    const QString filmat = Texto(it, QStringLiteral("FILMAT")), codmat = Texto(it, QStringLiteral("CODMAT"));
    // A line without a product ends silently; the message below is for a product that has no
    // components.
    if (filmat.trimmed().isEmpty() || codmat.trimmed().isEmpty()) return;
    if (!CarregaComponentesItem(filmat, codmat, int(Numero(it, QStringLiteral("CODCOR"))),
                                int(Numero(it, QStringLiteral("CODTAM"))),
                                Texto(it, QStringLiteral("SEQTIN")), Texto(it, QStringLiteral("FILTIN")),
                                false)) {
        Mensagem(QStringLiteral("Produto não é um Kit!"), QStringLiteral("Aviso"), 1);
        dm.qr_KITXGRA.Close();
        return;
    }
    // The title is the grade item's description when there is one; otherwise "Esmalte" and
    // "Branco" in DESMAT and ESPMAT give "Esmalte Branco".
    const QString desgra = Texto(it, QStringLiteral("DESGRA"));
    const QString titulo =
        !desgra.trimmed().isEmpty()
            ? desgra
            : Texto(it, QStringLiteral("DESMAT")) + QLatin1Char(' ') + Texto(it, QStringLiteral("ESPMAT"));
    // The dialog reads the open list, so the list is closed after it on both ways out, and an
    // exception still reaches the caller. With no dialog registered nothing is shown and the list
    // is just closed.
    try {
        if (const auto& detalhe = DialogosComponentes().DetalheKit) detalhe(dm.qr_KITXGRA, titulo);
    } catch (...) {
        dm.qr_KITXGRA.Close();
        throw;
    }
    dm.qr_KITXGRA.Close();
}

// Acts on documents of type O alone, with blanks around the type ignored; for others it returns
// before it writes to the log.
void TfrmOrder::EnviaTintasFilaDispensa(const QString& CODFIL, const QString& NUMPED, int Sistema,
                                        const QString& TIPPED) {
    if (TIPPED.trimmed() != QLatin1String("O")) return;
    GravaLogPedido(QStringLiteral("EnviaTintasFilaDispensa"), QStringLiteral("1"));
    TClienteHttpQt http;
    std::unique_ptr<IStatusDispensa> status;
    // The factory may be unset or may return nothing. Either way the windowless status takes its
    // place, so the dereference below has an object.
    if (const auto& cria = DialogosComponentes().StatusDispensa) status = cria();
    if (!status) status = std::make_unique<TStatusDispensaSemJanela>();
    TFilaDispensa fila(Conexao(), http, *status);
    const bool enviado = fila.Envia(CODFIL, NUMPED, Sistema, TIPPED);
    // The outcome goes to the log alone, step 2 for sent and 3 for not sent; the caller receives
    // no result.
    GravaLogPedido(QStringLiteral("EnviaTintasFilaDispensa"),
                   enviado ? QStringLiteral("2") : QStringLiteral("3"));
}

void TfrmOrder::MenuItemAlterarFormatoDavClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("MenuItemAlterarFormatoDavClick"), QStringLiteral("1"));
    if (!TemPermissao(418)) {
        Mensagem(QStringLiteral("Usuário sem permissão para alterar formato de DAV.\r\n"
                                "Permissão: 418 - Acessar a edição de Report de DAV."),
                 QStringLiteral("Aviso"), 1);
        return;
    }
    // The option and the mode are set before the call, so both are in place when SomenteImpressao
    // runs.
    OpcaoSalvar = 12; // "MenuItemSomenteImprimirDAV"
    ModoImpressao = 1;
    SomenteImpressao(true);
    GravaLogPedido(QStringLiteral("MenuItemAlterarFormatoDavClick"), QStringLiteral("2"));
}

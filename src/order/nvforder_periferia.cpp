// The order screen's periphery: the delivery date a new line takes from its delivery type and the
// consumer-sale test. The rest of the group (gift lists, suggestion, wholesale grid, pharmacy,
// notes, exempt entity) is still in pendentes/nvforder_pend_periferia.cpp.

#include "foundation/NVUProximoCodigo.h"
#include "order/nvforder.h"
#include "platform/Query.h"

// The customer of the header is the consumer-sale customer of the configuration (exact text,
// blanks included); false while the configuration is closed.
bool TfrmOrder::EhVendaConsumidor() {
    if (!dm.qr_CFG.Active() || CampoPedido(QStringLiteral("FILCLI")).isEmpty()) return false;
    return CampoPedido(QStringLiteral("FILCLI")) ==
               dm.qr_CFG.FieldByName(QStringLiteral("VC_FILCLI"))->AsString() &&
           CampoPedido(QStringLiteral("CODCLI")) ==
               dm.qr_CFG.FieldByName(QStringLiteral("VC_CODCLI"))->AsString();
}

// A line of a product with a delivery type and no delivery date takes the forecast of its type:
// from the server's clock on a new document, from the document's date on a stored one dated
// today or later. A type without lead time leaves the line alone.
void TfrmOrder::PreencheEntregaItem() {
    TDataSet& it = dm.qr_Item;
    if (!it.Active() || it.IsEmpty()) return;
    TField* entrega = it.FindField(QStringLiteral("ENTREG"));
    TField* referencia = it.FindField(QStringLiteral("REFPRO"));
    TField* tipo = it.FindField(QStringLiteral("TIPENT"));
    if (!entrega || !referencia || !tipo || referencia->IsNull() || !entrega->IsNull() ||
        tipo->AsString().trimmed().isEmpty())
        return;
    const QDateTime servidor = DataHoraServidor(Conexao());
    QDateTime previsao = ChecaPrevisao(tipo->AsString(), servidor);
    if (!PrevisaoPeloTipoEntrega) return;
    if (!FNovoPedido) {
        TField* pedEm = dm.qr_Pedido.FindField(QStringLiteral("PED_EM"));
        if (!pedEm || pedEm->IsNull() || servidor.date() > pedEm->AsDateTime().date()) return;
        previsao = ChecaPrevisao(tipo->AsString(), pedEm->AsDateTime());
    }
    TControlesDesligados controles(it);
    if (it.State() != TDataSetState::dsEdit && it.State() != TDataSetState::dsInsert) it.Edit();
    const bool protegido = entrega->ReadOnly;
    entrega->ReadOnly = false;
    entrega->SetAsDateTime(QDateTime(previsao.date(), QTime(0, 0)));
    entrega->ReadOnly = protegido;
}

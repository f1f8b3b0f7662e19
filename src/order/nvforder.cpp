/*
 * Clears the global screen pointer when its screen dies, and answers field and permission queries.
 */
#include "order/nvforder.h"

#include "platform/Balanca.h"
#include "shell/NVUSessao.h"

TfrmOrder* frmOrder = nullptr;

TfrmOrder::TfrmOrder(TdmOrder& dm, ITelaPedido& Tela) : dm(dm), Tela(Tela) {}

TfrmOrder::~TfrmOrder() {
    if (frmOrder == this) frmOrder = nullptr;
}

namespace {
QString Campo(const TDataSet& ds, const QString& campo) {
    return ds.Active() && !ds.IsEmpty() ? ds.FieldByName(campo)->AsString() : QString();
}
} // namespace

QString TfrmOrder::CampoPedido(const QString& Campo) const {
    return ::Campo(dm.qr_Pedido, Campo);
}

QString TfrmOrder::CampoItem(const QString& Campo) const {
    return ::Campo(dm.qr_Item, Campo);
}

// Numbers start at 1, so permission 1 is element 0. Without a session, or outside the list, the
// answer is false.
bool TfrmOrder::TemPermissao(int Numero) const {
    return Sessao && Numero >= 1 && Numero <= int(Sessao->Permissoes.size()) &&
           Sessao->Permissoes[size_t(Numero - 1)];
}

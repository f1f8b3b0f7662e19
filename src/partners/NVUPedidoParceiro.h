#pragma once
// What the partner registry needs of the open order screen, which lives in a lower layer: the
// registry's registration (RegistraParceiros) wires these to the order screen; tests set their own.

#include <QString>
#include <functional>

struct TLigacaoPedido {
    // The order screen exists and a document is being edited on it (its undo button enabled).
    std::function<bool()> PedidoEmEdicao;
    // Copies a saved partner into the header of the open order.
    std::function<void(const QString& Filial, const QString& Codigo)> AtualizaParceiro;
};

TLigacaoPedido& LigacaoPedido();

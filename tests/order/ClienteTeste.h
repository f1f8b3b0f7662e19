#pragma once
// The fixture of the customer group's screen tests: a stored quote of customer 12 on screen with
// its header being edited.

#include "TelaPedidoTeste.h"

struct ClienteTeste : TelaPedidoTeste {
    TChavePedido k;

    // The document with Itens lines; Frete ticks "Usa frete" and "Permite entrega" first.
    void AbreDocumento(int Itens, bool Frete) {
        if (Frete) tela.Preferencias = {QStringLiteral("miUsaFrete"), QStringLiteral("miPermiteEntrega")};
        Cria();
        TDocumentoTeste d;
        d.Itens = Itens;
        k = CriaDocumentoTeste(Db, d);
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
        dm->qr_Pedido.Edit();
    }
    QString Cab(const char* Campo) { return dm->qr_Pedido.FieldByName(QLatin1String(Campo))->AsString(); }
};

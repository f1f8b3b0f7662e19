#pragma once
// A fresh demo database with the order data module on the test's connection, and the reading
// of a document the way the order screen reads it.

#include "order/nvdorder.h"
#include "support/OrderFixture.h"
#include "support/TestDb.h"

#include <memory>

struct PedidoTeste : DbTest {
    std::unique_ptr<TdmOrder> dm;

    void SetUp() override {
        DbTest::SetUp();
        dm = std::make_unique<TdmOrder>(&Db);
    }
    void TearDown() override { dm.reset(); }

    // Header, lines (with the header's price table, read from the document's branch), tasks.
    void Le(const QString& CODFIL, const QString& TIPPED, const QString& NUMPED) {
        dm->AbreQueryPedido(CODFIL, TIPPED, NUMPED);
        const QString filpre =
            dm->qr_Pedido.IsEmpty() ? QString() : dm->qr_Pedido.FieldByName("FILPRE")->AsString();
        const QString codpre =
            dm->qr_Pedido.IsEmpty() ? QString() : dm->qr_Pedido.FieldByName("CODPRE")->AsString();
        dm->AbreQueryItens(CODFIL, TIPPED, NUMPED, filpre, codpre, CODFIL);
        dm->AbreQueryTarefas(CODFIL, TIPPED, NUMPED);
        dm->AbreQueryServicos(CODFIL, TIPPED, NUMPED);
    }
    void Le(const TChavePedido& k) { Le(k.CODFIL, k.TIPPED, k.NUMPED); }

    // The current value of a column of the current header or line.
    QVariant Pedido(const char* campo) const { return dm->qr_Pedido.FieldByName(campo)->Value(); }
    QVariant Item(const char* campo) const { return dm->qr_Item.FieldByName(campo)->Value(); }
    bool VaiParaItem(int NUMITE) { return dm->qr_Item.Locate("NUMITE", NUMITE); }
};

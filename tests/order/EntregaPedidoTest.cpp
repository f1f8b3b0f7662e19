// The delivery types of the order screen: the lists offered (normal and telesales), the header
// type pushed down to the lines with one freight calculation, the refusals, permission 399,
// goods sold to order losing their lot, and the telesales box.

#include "ClienteTeste.h"

#include "order/NVUEntregaPedido.h"

namespace {

struct EntregaPedidoTeste : ClienteTeste {
    // The document with its lines delivered by the store.
    void Abre(int Itens = 3) {
        AbreDocumento(Itens, true);
        for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next()) {
            dm->qr_Item.Edit();
            dm->qr_Item.FieldByName(QStringLiteral("TIPENT"))->SetAsString(QStringLiteral("2"));
            dm->qr_Item.Post();
        }
    }
    void Linha(int Numite, const char* Campo, const QVariant& Valor) {
        ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), Numite));
        dm->qr_Item.Edit();
        dm->qr_Item.FieldByName(QLatin1String(Campo))->SetValue(Valor);
        dm->qr_Item.Post();
    }
    QString TipoLinha(int Numite) {
        EXPECT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), Numite));
        return dm->qr_Item.FieldByName(QStringLiteral("TIPENT"))->AsString();
    }
};

const QString kSem399 = QStringLiteral("Usuário sem permissão [399] para alterar Tipo de Entrega de \"Venda "
                                       "Sob Encomenda\" para \"Apenas Orçamento\".");

} // namespace

// The three filters, to the character, and the types each offers from the demo's list (7 is
// inactive there).
TEST_F(EntregaPedidoTeste, ListasDeTiposDeEntrega) {
    NV_REQUIRE_DB();
    EXPECT_EQ(FiltroTiposEntrega(false, false),
              QStringLiteral(" (TIPENT IN ('0','1','2','3','5','6','7')) AND (ENTATI='T') "));
    EXPECT_EQ(FiltroTiposEntrega(false, true), FiltroTiposEntrega(false, false));
    EXPECT_EQ(FiltroTiposEntrega(true, true),
              QStringLiteral(" (TIPENT IN ('2', '3', '7')) AND (ENTATI='T') "));
    EXPECT_EQ(FiltroTiposEntrega(true, false), QStringLiteral(" (TIPENT IN ('2','7')) AND (ENTATI='T') "));

    Abre(1);
    const auto codigos = [&](const char* combo) { return CodigosItens(tela.Itens(QLatin1String(combo))); };
    tela.Marca(QStringLiteral("ck_Televendas"), true);
    pedido->FSepararTip3 = true;
    pedido->cb_TransporDropDown(QStringLiteral("cb_Transpor"));
    EXPECT_EQ(codigos("cb_Transpor"), (QSet<QString>{QStringLiteral("2"), QStringLiteral("3")}));
    pedido->FSepararTip3 = false;
    pedido->cb_IorTipentDropDown(QStringLiteral("cb_IorTipent"));
    EXPECT_EQ(codigos("cb_IorTipent"), QSet<QString>{QStringLiteral("2")});
    // the close-up brings the normal list back
    tela.DefineValor(QStringLiteral("cb_Transpor"), QStringLiteral("2"));
    pedido->cb_TransporCloseUp(QStringLiteral("cb_Transpor"));
    EXPECT_EQ(codigos("cb_Transpor"), (QSet<QString>{"0", "1", "2", "3", "5", "6"}));
    // telesales off: the list is left as it is
    tela.Marca(QStringLiteral("ck_Televendas"), false);
    pedido->cb_TransporDropDown(QStringLiteral("cb_Transpor"));
    EXPECT_EQ(codigos("cb_Transpor").size(), 6);
}

// "Cliente Leva" on the header reaches every open line but the invoiced, cancelled, separated
// and received-to-order ones, with one warning per refused line and one freight calculation.
TEST_F(EntregaPedidoTeste, TipoDoCabecalhoNasLinhas) {
    NV_REQUIRE_DB();
    Abre(5);
    Linha(1, "FLGEST", QStringLiteral("E"));
    Linha(2, "FLGEST", QStringLiteral("C"));
    Linha(3, "VINCULO_COMPRA", QStringLiteral("T"));
    for (int i = 1; i <= 5; ++i)
        Linha(i, "PESBRU", 2.0);
    dm->qr_Pedido.FieldByName(QStringLiteral("CODFRE"))->SetValue(3);
    dm->qr_Pedido.FieldByName(QStringLiteral("PESMAX"))->SetValue(0.0);
    LimpaRastro();
    tela.DefineValor(QStringLiteral("cb_Transpor"), QStringLiteral("0"));
    pedido->cb_TransporCloseUp(QStringLiteral("cb_Transpor"));
    EXPECT_EQ(TipoLinha(1), QStringLiteral("2"));
    EXPECT_EQ(TipoLinha(2), QStringLiteral("2"));
    EXPECT_EQ(TipoLinha(3), QStringLiteral("2"));
    EXPECT_EQ(TipoLinha(4), QStringLiteral("0"));
    EXPECT_EQ(TipoLinha(5), QStringLiteral("0"));
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("TIPENT"))->AsString(), QStringLiteral("0"));
    EXPECT_EQ(Mensagens().count(QStringLiteral(
                  "Não é permitido alterar um item com encomenda recebida. Apenas é permitido excluí-lo.")),
              1);
    EXPECT_FALSE(Mensagens().contains(QStringLiteral("Não é permitido alterar um item com separação.")));
    EXPECT_EQ(Rastro().count(QStringLiteral("CalculeFrete Chamada")), 1);
    EXPECT_FALSE(pedido->FRecalcularFrete);
}

// Permission 399 guards the change from goods sold to order to a quote only, for every user; a
// user holding it, or a line of another type, changes freely.
TEST_F(EntregaPedidoTeste, Permissao399) {
    NV_REQUIRE_DB();
    struct Caso {
        const char* preferencia;
        bool permissao;
        const char* atual;
        bool recusa;
    } casos[] = {
        {"7", false, "7", true}, {"2", false, "7", true}, {"2", true, "7", false}, {"2", false, "2", false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.preferencia) + (c.permissao ? "+" : "-") + c.atual);
        dialogos.script.Messages.clear();
        Abre(1);
        Sessao->Transportadora = QLatin1String(c.preferencia);
        Sessao->Permissoes[398] = c.permissao; // permission 399
        Linha(1, "TIPENT", QLatin1String(c.atual));
        tela.DefineValor(QStringLiteral("cb_IorTipent"), QStringLiteral("6"));
        pedido->cb_IorTipentCloseUp(QStringLiteral("cb_IorTipent"));
        EXPECT_EQ(TipoLinha(1), c.recusa ? QLatin1String(c.atual) : QStringLiteral("6"));
        EXPECT_EQ(Mensagens().contains(kSem399), c.recusa);

        // the header: the same rule over its lines
        dialogos.script.Messages.clear();
        Linha(1, "TIPENT", QLatin1String(c.atual));
        tela.DefineValor(QStringLiteral("cb_Transpor"), QStringLiteral("6"));
        pedido->cb_TransporCloseUp(QStringLiteral("cb_Transpor"));
        EXPECT_EQ(TipoLinha(1), c.recusa ? QLatin1String(c.atual) : QStringLiteral("6"));
        EXPECT_EQ(Mensagens().contains(kSem399), c.recusa);
        dm->qr_Pedido.Cancel();
    }
}

// Goods sold to order carry no lot; leaving the line combo empty recalculates the freight,
// leaving it with a value does not; e-commerce and bonus documents keep their types.
TEST_F(EntregaPedidoTeste, TipoDaLinha) {
    NV_REQUIRE_DB();
    Abre(1);
    Linha(1, "USALOT", QStringLiteral("T"));
    Linha(1, "NUMLOT", QStringLiteral("L-77"));
    Linha(1, "SEQLOT", QStringLiteral("12"));
    // goods sold to order are offered where the type is active
    tela.DefineItens(QStringLiteral("cb_IorTipent"),
                     {QStringLiteral("Loja Entrega\t2"), QStringLiteral("Venda sob Encomenda\t7")});
    tela.DefineValor(QStringLiteral("cb_IorTipent"), QStringLiteral("7"));
    pedido->AlteraTipoEntregaItem(false);
    EXPECT_EQ(TipoLinha(1), QStringLiteral("7"));
    EXPECT_TRUE(dm->qr_Item.FieldByName(QStringLiteral("NUMLOT"))->IsNull());
    EXPECT_TRUE(dm->qr_Item.FieldByName(QStringLiteral("SEQLOT"))->IsNull());
    EXPECT_EQ(pedido->CampoAlteradoDesligado, 0);

    LimpaRastro();
    tela.DefineValor(QStringLiteral("cb_IorTipent"), QStringLiteral("2"));
    pedido->cb_IorTipentExit(QStringLiteral("cb_IorTipent"));
    EXPECT_FALSE(Rodou(QStringLiteral("CalculeFrete")));
    tela.DefineValor(QStringLiteral("cb_IorTipent"), QString());
    pedido->cb_IorTipentExit(QStringLiteral("cb_IorTipent"));
    EXPECT_TRUE(Rodou(QStringLiteral("CalculeFrete")));

    pedido->FPedidoBonus = true;
    tela.DefineValor(QStringLiteral("cb_IorTipent"), QStringLiteral("0"));
    pedido->AlteraTipoEntregaItem(false);
    EXPECT_EQ(TipoLinha(1), QStringLiteral("7"));
    EXPECT_TRUE(Mensagens().contains(QStringLiteral("Pedidos de bônus não podem ser alterados.")));
}

// The telesales box: a header of type 0 becomes 2 and the lines follow; the payment-kind group
// shows; a stored telesales document with received goods cannot leave telesales.
TEST_F(EntregaPedidoTeste, Televendas) {
    NV_REQUIRE_DB();
    Abre(2);
    pedido->FMeioPgtOrcDesk = false;
    tela.DefineValor(QStringLiteral("cb_Transpor"), QStringLiteral("0"));
    tela.Marca(QStringLiteral("ck_Televendas"), true);
    pedido->ck_TelevendasClick(QStringLiteral("ck_Televendas"));
    EXPECT_EQ(tela.Valor(QStringLiteral("cb_Transpor")), QStringLiteral("2"));
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("TELEVE"))->AsString(), QStringLiteral("T"));
    EXPECT_TRUE(tela.Visivel(QStringLiteral("grpTipoPagamento")));
    EXPECT_TRUE(tela.SomenteLeitura(QStringLiteral("db_CODCCC")));
    EXPECT_EQ(TipoLinha(1), QStringLiteral("2"));
    dm->qr_Pedido.Cancel();

    Abre(2);
    dm->qr_Pedido.FieldByName(QStringLiteral("OLD_TELEVE"))->SetAsString(QStringLiteral("T"));
    dm->qr_Pedido.FieldByName(QStringLiteral("TELEVE"))->SetAsString(QStringLiteral("T"));
    Linha(2, "VINCULO_COMPRA", QStringLiteral("T"));
    tela.Marca(QStringLiteral("ck_Televendas"), false);
    tela.DefineValor(QStringLiteral("cb_Transpor"), QStringLiteral("0"));
    pedido->ck_TelevendasClick(QStringLiteral("ck_Televendas"));
    EXPECT_TRUE(Mensagens().contains(QStringLiteral("Este pedido possui encomenda recebida, por isso não "
                                                    "pode ter \"Orçamento por Televendas\" alterado.")));
    EXPECT_TRUE(tela.Marcado(QStringLiteral("ck_Televendas")));
    EXPECT_EQ(TipoLinha(1), QStringLiteral("2"));
    EXPECT_FALSE(tela.Visivel(QStringLiteral("grpTipoPagamento")));
}

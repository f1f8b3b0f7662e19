// The freight of the order screen: a typed freight spread over the lines, the freight field's
// rules, the recalculation through the freight calculator with the vehicle's policy (region per
// load, minimum freight, discount), the vehicle choice and the several-loads notice.

#include "ClienteTeste.h"

#include <cmath>

namespace {

using TValores = std::initializer_list<std::pair<const char*, QVariant>>;

struct FretePedidoTeste : ClienteTeste {
    // A stored quote of customer 12 with Itens lines, on screen and being edited, without freight.
    void Abre(int Itens) {
        AbreDocumento(Itens, true);
        Cabecalho({{"VLRFRE", 0.0}, {"OLD_VLRFRE", 0.0}, {"VLRFRE_CALC", 0.0}, {"CODFRE", QVariant()}});
    }
    void Cabecalho(TValores v) {
        for (const auto& [c, x] : v)
            dm->qr_Pedido.FieldByName(QLatin1String(c))->SetValue(x);
    }
    // A delivered product line with that unit value and quantity, unless the values say otherwise.
    void Linha(int Numite, TValores v) {
        ASSERT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), Numite));
        dm->qr_Item.Edit();
        for (const auto& [c, x] :
             std::initializer_list<std::pair<const char*, QVariant>>{{"TIPENT", QStringLiteral("2")},
                                                                     {"TIPPRO", QStringLiteral("0")},
                                                                     {"FLGEST", QStringLiteral("A")},
                                                                     {"ISEICM", 0.0},
                                                                     {"SUBFRE", 0.0},
                                                                     {"SUBTSF", 0.0},
                                                                     {"DESFRE", 0.0}})
            dm->qr_Item.FieldByName(QLatin1String(c))->SetValue(x);
        for (const auto& [c, x] : v)
            dm->qr_Item.FieldByName(QLatin1String(c))->SetValue(x);
        dm->qr_Item.Post();
    }
    double FreteLinha(int Numite, const char* Campo = "VLRFRE") {
        EXPECT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), Numite));
        return dm->qr_Item.FieldByName(QLatin1String(Campo))->AsFloat();
    }
    double Cab(const char* Campo) { return dm->qr_Pedido.FieldByName(QLatin1String(Campo))->AsFloat(); }
    int Vezes(const QString& Metodo) { return int(Rastro().count(Metodo)); }
    bool Mostrou(const QString& Inicio) {
        for (const QString& m : Mensagens())
            if (m.startsWith(Inicio)) return true;
        return false;
    }
};

struct LinhaRateio {
    double valor, quantidade;
    const char* tipent;
    const char* tippro;
    const char* flgest;
    double esperado;
};
struct CasoRateio {
    const char* nome;
    double frete;
    bool enviarEntrega;
    std::vector<LinhaRateio> linhas;
};

} // namespace

// A typed freight spread by line value, to the cent, with the lines outside the base left at 0.
TEST_F(FretePedidoTeste, FreteDigitadoRateadoPelosItens) {
    NV_REQUIRE_DB();
    const CasoRateio casos[] = {
        {"30/70", 100, false, {{30, 1, "2", "0", "A", 30}, {70, 1, "2", "0", "A", 70}}},
        {"três iguais",
         100,
         false,
         {{10, 1, "2", "0", "A", 33.34}, {10, 1, "2", "0", "A", 33.33}, {10, 1, "2", "0", "A", 33.33}}},
        // a service beside the products takes no share (its share would push the first line below 0)
        {"serviço fora da base",
         100,
         false,
         {{30, 1, "2", "0", "A", 30}, {70, 1, "2", "0", "A", 70}, {100, 1, "2", "1", "A", 0}}},
        {"cliente leva e cancelado",
         90,
         false,
         {{20, 2, "2", "0", "A", 90}, {50, 1, "0", "0", "A", 0}, {50, 1, "2", "0", "C", 0}}},
        {"retira no depósito sem entrega",
         100,
         false,
         {{50, 1, "2", "0", "A", 50}, {50, 1, "3", "0", "A", 50}}},
        {"retira no depósito com entrega",
         100,
         true,
         {{50, 1, "2", "0", "A", 100}, {50, 1, "3", "0", "A", 0}}},
    };
    for (const CasoRateio& c : casos) {
        SCOPED_TRACE(c.nome);
        Abre(int(c.linhas.size()));
        pedido->FEnviarEntrega = c.enviarEntrega;
        for (size_t i = 0; i < c.linhas.size(); ++i) {
            const LinhaRateio& l = c.linhas[i];
            Linha(int(i) + 1, {{"VLRITE", l.valor},
                               {"QTDITE", l.quantidade},
                               {"TIPENT", QString::fromLatin1(l.tipent)},
                               {"TIPPRO", QString::fromLatin1(l.tippro)},
                               {"FLGEST", QString::fromLatin1(l.flgest)},
                               {"VLRFRE", 5.0},
                               {"VLRFREORI", 5.0}});
        }
        Cabecalho({{"VLRFRE", c.frete}});
        pedido->RateiaFreteItens(true);
        double soma = 0;
        for (size_t i = 0; i < c.linhas.size(); ++i) {
            EXPECT_NEAR(FreteLinha(int(i) + 1), c.linhas[i].esperado, 0.001) << "linha " << i + 1;
            EXPECT_NEAR(FreteLinha(int(i) + 1, "VLRFREORI"), c.linhas[i].esperado, 0.001)
                << "linha " << i + 1;
            EXPECT_GE(FreteLinha(int(i) + 1), 0);
            soma += FreteLinha(int(i) + 1);
        }
        EXPECT_NEAR(soma, c.frete, 0.001);
        dm->qr_Pedido.Cancel();
    }
}

// A document with a freight policy is never spread by value unless forced.
TEST_F(FretePedidoTeste, PoliticaNaoRateiaSemForcar) {
    NV_REQUIRE_DB();
    Abre(2);
    Linha(1, {{"VLRITE", 30.0}, {"QTDITE", 1.0}, {"VLRFRE", 7.0}});
    Linha(2, {{"VLRITE", 70.0}, {"QTDITE", 1.0}, {"VLRFRE", 3.0}});
    Cabecalho({{"VLRFRE", 100.0}, {"CODFRE", 3}});
    pedido->RateiaFreteItens(false);
    EXPECT_DOUBLE_EQ(FreteLinha(1), 7.0);
    EXPECT_DOUBLE_EQ(FreteLinha(2), 3.0);
}

// The freight field: a typed value is applied once, the instalment notice comes once per
// document, a return to 0 clears the flag and the lines, the same value again does nothing.
TEST_F(FretePedidoTeste, CampoFreteDigitado) {
    NV_REQUIRE_DB();
    Abre(2);
    Linha(1, {{"VLRITE", 30.0}, {"QTDITE", 1.0}});
    Linha(2, {{"VLRITE", 70.0}, {"QTDITE", 1.0}});
    Cabecalho({{"VLRFRE", 50.0}});
    pedido->ed_FreteExit(QStringLiteral("ed_Frete"));
    EXPECT_DOUBLE_EQ(Cab("OLD_VLRFRE"), 50.0);
    EXPECT_DOUBLE_EQ(Cab("VLRFRE_CALC"), 50.0);
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("EMIDES"))->AsString(), QStringLiteral("T"));
    EXPECT_DOUBLE_EQ(FreteLinha(1), 15.0);
    EXPECT_DOUBLE_EQ(FreteLinha(2), 35.0);
    EXPECT_EQ(Mensagens().count(QStringLiteral("Frete incluído no parcelamento.")), 1);
    EXPECT_TRUE(Rodou(QStringLiteral("GeraParcelas")));
    EXPECT_TRUE(Rodou(QStringLiteral("CalculaImpostosComTotais")));

    Cabecalho({{"VLRFRE", 80.0}});
    pedido->ed_FreteExit(QStringLiteral("ed_Frete"));
    EXPECT_DOUBLE_EQ(FreteLinha(2), 56.0);
    EXPECT_EQ(Mensagens().count(QStringLiteral("Frete incluído no parcelamento.")), 1);

    LimpaRastro();
    pedido->ed_FreteExit(QStringLiteral("ed_Frete"));
    EXPECT_FALSE(Rodou(QStringLiteral("CalculeTotal")));

    Cabecalho({{"VLRFRE", 0.0}});
    pedido->ed_FreteExit(QStringLiteral("ed_Frete"));
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("EMIDES"))->AsString(), QStringLiteral("F"));
    EXPECT_DOUBLE_EQ(FreteLinha(1), 0.0);
    EXPECT_DOUBLE_EQ(FreteLinha(2), 0.0);

    // a negative freight is refused: the applied one comes back
    Cabecalho({{"VLRFRE", -10.0}});
    pedido->ed_FreteExit(QStringLiteral("ed_Frete"));
    EXPECT_DOUBLE_EQ(Cab("VLRFRE"), 0.0);
}

// The consumer-sale customer pays no freight, except on a quote-only document when the user's
// preference allows it.
TEST_F(FretePedidoTeste, VendaConsumidor) {
    NV_REQUIRE_DB();
    struct Caso {
        const char* tipent;
        bool preferencia;
        double fica;
        const char* mensagem;
    } casos[] = {
        {"6", true, 40, nullptr},
        {"6", false, 0,
         "Não é permitido informar frete para cliente Venda ao Consumidor.\r\nO valor será zerado."},
        {"2", true, 0,
         "É permitido informar frete para cliente Venda ao Consumidor apenas para o tipo de entrega \"Apenas "
         "Orçamento\".\r\nO valor será zerado."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipent);
        dialogos.script.Messages.clear();
        Abre(1);
        Sessao->FreteApenasOrcamento = c.preferencia;
        Linha(1, {{"VLRITE", 30.0}, {"QTDITE", 1.0}});
        Cabecalho({{"FILCLI", QStringLiteral("001")},
                   {"CODCLI", QStringLiteral("     1")},
                   {"TIPENT", QString::fromLatin1(c.tipent)},
                   {"VLRFRE", 40.0}});
        pedido->ed_FreteExit(QStringLiteral("ed_Frete"));
        EXPECT_DOUBLE_EQ(Cab("VLRFRE"), c.fica);
        // the consumer sale's lines are outside the base of a spread freight
        EXPECT_DOUBLE_EQ(FreteLinha(1), 0.0);
        if (c.mensagem)
            EXPECT_TRUE(Mensagens().contains(QString::fromUtf8(c.mensagem)))
                << Mensagens().join("|").toStdString();
        else
            EXPECT_FALSE(Mostrou(QStringLiteral("Não é permitido")));
        dm->qr_Pedido.Cancel();
    }
}

// Region policy per load: a full load's band, then the band of the weight left on the last
// load; without the per-load switch one band for the whole weight and the several-loads notice
// once per document.
TEST_F(FretePedidoTeste, PoliticaPorRegiaoPorCarga) {
    NV_REQUIRE_DB();
    struct Caso {
        bool porCarga;
        double peso;
        double frete;
        double cargas;
        bool aviso;
    } casos[] = {
        // bands of region 1 (demo): up to 100 kg 25.00, to 1000 kg 45.00, above 65.00
        {true, 2500, 45 + 45 + 45, 3, false},
        {true, 2050, 45 + 45 + 25, 3, false},
        {true, 800, 45, 1, false},
        {false, 2500, 65, 3, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.peso);
        dialogos.script.Messages.clear();
        Abre(2);
        pedido->FFreteRegiaoPesoEnt = c.porCarga;
        pedido->FAvisoLimitePeso = false;
        Linha(1, {{"VLRITE", 10.0}, {"QTDITE", 10.0}, {"PESBRU", c.peso / 10}});
        Linha(2, {{"VLRITE", 50.0}, {"QTDITE", 1.0}, {"PESBRU", 0.0}, {"TIPENT", QStringLiteral("0")}});
        Cabecalho({{"CODFRE", 2}, {"PESMAX", 1000.0}, {"EENT_REGIAO", 1}, {"TOTQTDITE", 11.0}});
        pedido->FRecalcularFrete = true;
        pedido->CalculeFrete(true, false, false);
        EXPECT_NEAR(Cab("VLRFRE"), c.frete, 0.001);
        EXPECT_NEAR(Cab("VLRFRE_CALC"), c.frete, 0.001);
        EXPECT_DOUBLE_EQ(Cab("QTDENT"), c.cargas);
        EXPECT_DOUBLE_EQ(Cab("PESBRU_ENT"), c.peso);
        EXPECT_NEAR(FreteLinha(1), c.frete, 0.001);
        EXPECT_DOUBLE_EQ(FreteLinha(2), 0.0);
        EXPECT_FALSE(pedido->FRecalcularFrete);
        const QString aviso =
            QStringLiteral("Limite de peso para 3 carga(s) atingido. Será necessário outro pedido.");
        EXPECT_EQ(Mensagens().count(aviso), c.aviso ? 1 : 0);
        // the next recalculation of the same document does not repeat the notice
        pedido->FRecalcularFrete = true;
        pedido->CalculeFrete(true, false, false);
        EXPECT_EQ(Mensagens().count(aviso), c.aviso ? 1 : 0);
        dm->qr_Pedido.Cancel();
    }
}

// Weight policy: the minimum freight below it, the discount from its threshold up.
TEST_F(FretePedidoTeste, PoliticaPorPesoMinimoEDesconto) {
    NV_REQUIRE_DB();
    struct Caso {
        double peso, frete;
    } casos[] = {{40, 30.00}, {100, 35.00}, {2000, 630.00}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.peso);
        Abre(2);
        Linha(1, {{"VLRITE", 20.0}, {"QTDITE", 1.0}, {"PESBRU", c.peso / 4}});
        Linha(2, {{"VLRITE", 60.0}, {"QTDITE", 1.0}, {"PESBRU", c.peso * 3 / 4}});
        Cabecalho({{"CODFRE", 3}, {"PESMAX", 0.0}, {"TOTQTDITE", 2.0}});
        pedido->FRecalcularFrete = true;
        pedido->CalculeFrete(true, false, false);
        EXPECT_NEAR(Cab("VLRFRE"), c.frete, 0.001);
        EXPECT_NEAR(FreteLinha(1) + FreteLinha(2), c.frete, 0.011);
        EXPECT_NEAR(FreteLinha(1), c.frete / 4, 0.011);
        dm->qr_Pedido.Cancel();
    }
}

// One change, one calculation: a call without a pending change only writes its first step, and
// with "Usa frete" unticked nothing is computed but the pending flag is consumed.
TEST_F(FretePedidoTeste, CalculaUmaVezPorMudanca) {
    NV_REQUIRE_DB();
    Abre(1);
    Linha(1, {{"VLRITE", 20.0}, {"QTDITE", 1.0}, {"PESBRU", 200.0}});
    Cabecalho({{"CODFRE", 3}, {"PESMAX", 0.0}, {"TOTQTDITE", 1.0}});
    LimpaRastro();
    pedido->FRecalcularFrete = true;
    pedido->CalculeFrete(true, false, false);
    pedido->CalculeFrete(true, false, false);
    EXPECT_EQ(Vezes(QStringLiteral("CalculeFrete Chamada")), 1);
    EXPECT_DOUBLE_EQ(Cab("VLRFRE"), 70.0);

    tela.Preferencias.erase(QStringLiteral("miUsaFrete"));
    Linha(1, {{"VLRITE", 20.0}, {"QTDITE", 1.0}, {"PESBRU", 400.0}});
    pedido->FRecalcularFrete = true;
    pedido->CalculeFrete(true, false, false);
    EXPECT_FALSE(pedido->FRecalcularFrete);
    EXPECT_DOUBLE_EQ(Cab("VLRFRE"), 70.0);
    EXPECT_EQ(Vezes(QStringLiteral("CalculeFrete Chamada")), 1);
}

// The reference vehicle: emptied, the freight goes to 0 everywhere without a question; a vehicle
// without a policy asks before zeroing, and No keeps the typed freight spread over the lines; a
// vehicle with a policy computes it.
TEST_F(FretePedidoTeste, VeiculoReferencia) {
    NV_REQUIRE_DB();
    Abre(2);
    Linha(1, {{"VLRITE", 30.0}, {"QTDITE", 1.0}, {"PESBRU", 10.0}, {"VLRFRE", 15.0}});
    Linha(2, {{"VLRITE", 70.0}, {"QTDITE", 1.0}, {"PESBRU", 30.0}, {"VLRFRE", 35.0}});
    Cabecalho({{"VLRFRE", 50.0},
               {"OLD_VLRFRE", 50.0},
               {"VLRFRE_CALC", 50.0},
               {"CODVEI", 3},
               {"CODFRE", 3},
               {"TOTQTDITE", 2.0}});

    tela.DefineValor(QStringLiteral("DBCODVEI"), QString());
    pedido->DBCODVEICloseUp(QStringLiteral("DBCODVEI"));
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join("|").toStdString();
    EXPECT_DOUBLE_EQ(Cab("VLRFRE"), 0.0);
    EXPECT_DOUBLE_EQ(FreteLinha(1), 0.0);
    EXPECT_DOUBLE_EQ(FreteLinha(2), 0.0);
    EXPECT_TRUE(dm->qr_Pedido.FieldByName(QStringLiteral("CODVEI"))->IsNull());
    EXPECT_TRUE(dm->qr_Pedido.FieldByName(QStringLiteral("CODFRE"))->IsNull());
    EXPECT_FALSE(tela.SomenteLeitura(QStringLiteral("ed_Frete")));

    // the motorbike courier has no policy: No keeps the typed 50.00 and spreads it
    Cabecalho({{"VLRFRE", 50.0}});
    pedido->ed_FreteExit(QStringLiteral("ed_Frete"));
    tela.Itens(QStringLiteral("DBCODVEI"));
    tela.DefineItens(QStringLiteral("DBCODVEI"),
                     {QStringLiteral("MNO3P45\t5"), QStringLiteral("GHI7J89\t3")});
    tela.DefineValor(QStringLiteral("DBCODVEI"), QStringLiteral("5"));
    dialogos.script.Answers = {mrNo};
    pedido->DBCODVEICloseUp(QStringLiteral("DBCODVEI"));
    EXPECT_TRUE(Mensagens().contains(
        QStringLiteral("Veículo referência não possui política de frete. Deseja zerar o frete?")));
    EXPECT_DOUBLE_EQ(Cab("VLRFRE"), 50.0);
    EXPECT_DOUBLE_EQ(FreteLinha(1) + FreteLinha(2), 50.0);
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("CODVEI"))->AsInteger(), 5);

    // the pick-up truck's weight policy: 40 kg give the minimum 30.00, read-only field
    tela.DefineValor(QStringLiteral("DBCODVEI"), QStringLiteral("3"));
    pedido->DBCODVEICloseUp(QStringLiteral("DBCODVEI"));
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("CODFRE"))->AsInteger(), 3);
    EXPECT_DOUBLE_EQ(Cab("PESMAX"), 1000.0);
    EXPECT_DOUBLE_EQ(Cab("VLRFRE"), 30.0);
    EXPECT_TRUE(tela.SomenteLeitura(QStringLiteral("ed_Frete")));
    EXPECT_EQ(tela.Cor(QStringLiteral("ed_Frete")), clBtnFace);
    EXPECT_TRUE(tela.Visivel(QStringLiteral("bt_frete_explicacao")));
    EXPECT_FALSE(tela.Habilitado(QStringLiteral("ck_FreteManual")));
}

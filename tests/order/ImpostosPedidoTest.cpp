// The order's taxes through the tax service: a document inside the branch's state and one
// delivered to another state give, line by line, the figures the service computes for the
// demo's tax data; a document of services only; the engine's failure path; the INSS of a
// service line and the destination refresh.

#include "TelaPedidoTeste.h"

#include "ImpostosEsperados.h"
#include "business/NVUImpostos.h"
#include "foundation/NVUFuncoes.h"

namespace {

struct ImpostosPedidoTeste : TelaPedidoTeste {
    TChavePedido Abre(const TDocumentoTeste& d, const QString& endereco = QString()) {
        const TChavePedido k = CriaDocumentoTeste(Db, d);
        if (!endereco.isEmpty())
            exec(QStringLiteral("UPDATE TT_ORC SET NUMENT = %1, NUMFAT = %1, NUMCOB = %1 WHERE CODFIL = '%2'"
                                " AND TIPPED = '%3' AND NUMPED = '%4'")
                     .arg(endereco, k.CODFIL, k.TIPPED, k.NUMPED));
        dm->AbreQueryPedido(k.CODFIL, k.TIPPED, k.NUMPED);
        dm->AbreQueryItens(k.CODFIL, k.TIPPED, k.NUMPED, d.FILPRE, QString::number(d.CODPRE), k.CODFIL);
        dm->qr_Pedido.Edit();
        return k;
    }
    QString Campo(TDataSet& ds, const char* c) { return ds.FieldByName(QLatin1String(c))->AsString(); }
    double NumCampo(TDataSet& ds, const char* c) { return ds.FieldByName(QLatin1String(c))->AsFloat(); }
    std::unique_ptr<TImpostos> Esperado(const QString& uf) {
        return TImpostosEsperados{Db, *dm}.Esperado(uf);
    }
    void ConfereLinhas(TImpostos& esperado) { TImpostosEsperados{Db, *dm}.ConfereLinhas(esperado); }
};

} // namespace

TEST_F(ImpostosPedidoTeste, MesmoEstadoConfereComOServico) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 3; // cement, putty, 3.6 l paint: SP rows at 18%, IPI 0% and 5%
    d.CODCLI = QStringLiteral("    13");
    Abre(d);
    pedido->FPedidoAlterado = true;
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(pedido->FPedidoAlterado);
    const auto esperado = Esperado(QStringLiteral("SP"));
    ConfereLinhas(*esperado);
    EXPECT_GT(NumCampo(dm->qr_Pedido, "TOTITESUB"), 0);
    // the cement is taxed at 18%: its ICMS value is apart from its base
    dm->qr_Item.First();
    EXPECT_GT(NumCampo(dm->qr_Item, "VLRICM"), 0);
    EXPECT_NEAR(NumCampo(dm->qr_Item, "VLRICM"), NumCampo(dm->qr_Item, "BASICM") * 0.18, 0.005);
    // a second call without an edit does nothing
    dm->qr_Item.First();
    dm->qr_Item.Edit();
    dm->qr_Item.FieldByName(QStringLiteral("VLRICM"))->ReadOnly = false;
    dm->qr_Item.FieldByName(QStringLiteral("VLRICM"))->SetAsFloat(-1);
    dm->qr_Item.Post();
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    dm->qr_Item.First();
    EXPECT_EQ(NumCampo(dm->qr_Item, "VLRICM"), -1);
}

TEST_F(ImpostosPedidoTeste, OutroEstadoConfereComOServico) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 3;
    d.CODCLI = QStringLiteral("   101"); // the building company, invoiced in Rio de Janeiro
    Abre(d, QStringLiteral("2"));
    ASSERT_EQ(Campo(dm->qr_Pedido, "EENT_SIGEST"), QStringLiteral("RJ"));
    pedido->FPedidoAlterado = true;
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    const auto esperado = Esperado(QStringLiteral("RJ"));
    ConfereLinhas(*esperado);
    // the interstate rate, not the branch's internal one
    dm->qr_Item.First();
    EXPECT_NEAR(NumCampo(dm->qr_Item, "TAXICM"), 12, 0.0001);
}

// Services stay out of the engine; their value still reaches the header's total with taxes.
TEST_F(ImpostosPedidoTeste, SoServicos) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 2;
    d.CODCLI = QStringLiteral("    13");
    d.Grades = {{"001", "  301", 0, 0}};
    Abre(d);
    double total = 0;
    for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next()) {
        ASSERT_EQ(Campo(dm->qr_Item, "TIPPRO").trimmed(), QStringLiteral("1"));
        total += ArredondaDecimais(NumCampo(dm->qr_Item, "QTDITE") * NumCampo(dm->qr_Item, "VLRITE"), 2);
    }
    pedido->FPedidoAlterado = true;
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    EXPECT_TRUE(Mensagens().isEmpty());
    EXPECT_NEAR(NumCampo(dm->qr_Pedido, "TOTITESUB"), total, 0.001);
    EXPECT_EQ(NumCampo(dm->qr_Pedido, "TOTSUB"), 0);
    for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next())
        EXPECT_EQ(NumCampo(dm->qr_Item, "VLRICM"), 0);
}

// The consumer-sale customer is taxed as an exempt consumer of the branch's own state, whatever
// state the header's delivery address names.
TEST_F(ImpostosPedidoTeste, ConsumidorFicaNoEstadoDaFilial) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 1; // cement: 18% inside SP, 12% to RJ
    d.CODCLI = QStringLiteral("     1");
    Abre(d);
    ASSERT_EQ(Campo(dm->qr_Pedido, "CFG_CHAVEPARCEIRO").trimmed(), QStringLiteral("001     1").trimmed());
    dm->qr_Pedido.FieldByName(QStringLiteral("EENT_SIGEST"))->SetAsString(QStringLiteral("RJ"));
    pedido->FPedidoAlterado = true;
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(QLatin1Char('\n')).toStdString();
    dm->qr_Item.First();
    EXPECT_NEAR(NumCampo(dm->qr_Item, "TAXICM"), 18, 0.0001);
    EXPECT_GT(NumCampo(dm->qr_Item, "VLRICM"), 0);
}

// An invoiced line counts whole in the total with taxes: what was sold, not the part of it that
// was delivered yet (a future delivery invoiced and delivered in parts).
TEST_F(ImpostosPedidoTeste, LinhaFaturadaContaOQueFoiVendido) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 2; // quantities 2 and 3
    d.CODCLI = QStringLiteral("    13");
    d.Grades = {{"001", "  301", 0, 0}}; // services: summed, not taxed
    Abre(d);
    dm->qr_Item.First();
    dm->qr_Item.Edit();
    dm->qr_Item.FieldByName(QStringLiteral("FLGEST"))->SetAsString(QStringLiteral("E"));
    dm->qr_Item.FieldByName(QStringLiteral("QTDENT"))->SetAsFloat(1);
    dm->qr_Item.Post();
    double total = 0;
    for (dm->qr_Item.First(); !dm->qr_Item.Eof(); dm->qr_Item.Next())
        total += ArredondaDecimais(NumCampo(dm->qr_Item, "QTDITE") * NumCampo(dm->qr_Item, "VLRITE"), 2);
    pedido->FPedidoAlterado = true;
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    EXPECT_NEAR(NumCampo(dm->qr_Pedido, "TOTITESUB"), total, 0.001);
}

// The engine's failure: its report is shown, nothing is written to the header, and the request
// is answered all the same.
TEST_F(ImpostosPedidoTeste, ErroDoMotorMostraORelatorio) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 2;
    d.CODCLI = QStringLiteral("    13");
    Abre(d);
    dm->qr_Item.First();
    dm->qr_Item.Edit();
    dm->qr_Item.FieldByName(QStringLiteral("VLRCUS"))->SetAsFloat(0); // a line without a sale value
    dm->qr_Item.Post();
    const QVariant totsub = dm->qr_Pedido.FieldByName(QStringLiteral("TOTSUB"))->Value();
    const QVariant totitesub = dm->qr_Pedido.FieldByName(QStringLiteral("TOTITESUB"))->Value();
    const QVariant permco = dm->qr_Pedido.FieldByName(QStringLiteral("PERMCOTOT"))->Value();
    pedido->FPedidoAlterado = true;
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    const QStringList m = Mensagens();
    ASSERT_EQ(m.size(), 1);
    EXPECT_TRUE(
        m[0].startsWith(QStringLiteral("Os impostos não serão mais calculados, erro ao calcular impostos: "
                                       "\r\n")));
    EXPECT_TRUE(m[0].contains(QStringLiteral("É obrigatório informar o Preço de Venda.")));
    EXPECT_EQ(dialogos.script.Messages[0].title, QStringLiteral("Aviso"));
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("TOTSUB"))->Value(), totsub);
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("TOTITESUB"))->Value(), totitesub);
    EXPECT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("PERMCOTOT"))->Value(), permco);
    EXPECT_FALSE(pedido->FPedidoAlterado);
}

// Without the consumer-sale customer or nature the calculation stops: with a warning for a
// numbered document with lines.
TEST_F(ImpostosPedidoTeste, ConfiguracaoIncompleta) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 1;
    Abre(d);
    dm->qr_Pedido.FieldByName(QStringLiteral("CFG_CHAVEPARCEIRO"))->Clear();
    dm->qr_Pedido.FieldByName(QStringLiteral("DNAT_TIPNAT"))->Clear();
    pedido->FPedidoAlterado = true;
    pedido->CalculaImpostosComTotais(&dm->qr_Pedido, &dm->qr_Item, true, &dm->qr_Plano);
    EXPECT_EQ(Mensagens(),
              (QStringList{QStringLiteral("Informe o código do cliente destinado para Venda Ao Consumidor no "
                                          "NVConfig."),
                           QStringLiteral("Informe a natureza de Venda Ao Consumidor no NVConfig.")}));
    EXPECT_TRUE(pedido->FPedidoAlterado); // nothing was tried
}

TEST_F(ImpostosPedidoTeste, INSSDoServico) {
    NV_REQUIRE_DB();
    TDocumentoTeste d;
    d.Itens = 1;
    d.Grades = {{"001", "  301", 0, 0}};
    Abre(d);
    pedido->FAplInssComoDescOrd = true;
    TDataSet& l = dm->qr_Item;
    l.Edit();
    for (auto [c, v] : {std::pair{"PERINSS", 10.0}, {"BASINSS", 100.0}, {"VLRINSS", 5.0}, {"DESRAT", 3.0}}) {
        l.FieldByName(QLatin1String(c))->ReadOnly = false;
        l.FieldByName(QLatin1String(c))->SetAsFloat(v);
    }
    l.FieldByName(QStringLiteral("BASINSS"))->SetAsFloat(150);
    pedido->CalculaINSSItem();
    EXPECT_DOUBLE_EQ(NumCampo(l, "VLRINSS"), 15.00);
    EXPECT_DOUBLE_EQ(NumCampo(l, "DESRAT"), 13.00); // follows the INSS: 15 + (3 - 5)
}

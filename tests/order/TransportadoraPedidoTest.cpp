// The transporter on the tab "Outros dados" and the plate of its vehicle: a carrier confirmed
// with its name, the plates refused by format, registry, state or owner, and a plate whose owner
// becomes the transporter.

#include "ClienteTeste.h"

namespace {

struct TransportadoraPedidoTeste : ClienteTeste {
    void Abre() {
        AbreDocumento(1, false);
        tela.AtivaPagina(QStringLiteral("FichaOutros"));
    }
};

} // namespace

TEST_F(TransportadoraPedidoTeste, TransportadoraEPlaca) {
    NV_REQUIRE_DB();
    Abre();
    tela.DefineValor(QStringLiteral("DBFILTRA"), QStringLiteral("001"));
    tela.DefineTexto(QStringLiteral("DBCODTRA"), QStringLiteral("103"));
    pedido->DBCODTRAExit(QStringLiteral("DBCODTRA"));
    EXPECT_EQ(Cab("CODTRA"), QStringLiteral("   103"));
    EXPECT_EQ(tela.Texto(QStringLiteral("ed_NOMTRA")), QStringLiteral("TRANSPORTADORA RAPIDA LTDA"));

    struct Caso {
        const char* placa;
        const char* mensagem;
        const char* fica;
    } casos[] = {
        {"RAP1A2", "Formato de placa inválido", ""},
        {"ZZZ9Z99", "Placa não cadastrada ou desativada.", ""},
        {"RAP2B34", " Véiculo não possui Estado cadastrado!", ""},
        {"FRT4B21", "A placa não pertence a Transportadora deste orçamento e sim a Transportadora ", ""},
        {"RAP1A23", nullptr, "RAP1A23"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.placa);
        dialogos.script.Messages.clear();
        tela.DefineTexto(QStringLiteral("DBPLACAT"), QLatin1String(c.placa));
        pedido->DBPLACATExit(QStringLiteral("DBPLACAT"));
        EXPECT_EQ(Cab("PLACAT"), QLatin1String(c.fica));
        if (c.mensagem)
            EXPECT_TRUE(!Mensagens().isEmpty() &&
                        Mensagens().first().startsWith(QString::fromUtf8(c.mensagem)))
                << Mensagens().join("|").toStdString();
        else
            EXPECT_TRUE(Mensagens().isEmpty());
    }
    // leaving the plate unchanged asks nothing
    LimpaRastro();
    pedido->DBPLACATExit(QStringLiteral("DBPLACAT"));
    EXPECT_FALSE(Rodou(QStringLiteral("ConfirmaPlacaTra")));
}

// A plate chosen in the vehicle search with no transporter makes its owner the transporter.
TEST_F(TransportadoraPedidoTeste, PlacaDefineTransportadora) {
    NV_REQUIRE_DB();
    Abre();
    PesquisasCliente().LocalizaVeiculo = [](const QString&, const QString&, QString& placa) {
        placa = QStringLiteral("RAP1A23");
        return true;
    };
    pedido->DBPLACATCustomDlg(QStringLiteral("DBPLACAT"));
    EXPECT_EQ(Cab("FILTRA"), QStringLiteral("001"));
    EXPECT_EQ(Cab("CODTRA"), QStringLiteral("   103"));
    EXPECT_EQ(Cab("PLACAT"), QStringLiteral("RAP1A23"));
    EXPECT_EQ(tela.Texto(QStringLiteral("ed_NOMTRA")), QStringLiteral("TRANSPORTADORA RAPIDA LTDA"));
}

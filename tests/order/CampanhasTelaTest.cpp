// The order screen's discount campaigns against a middleware on loopback: when the order asks
// at all, what it sends, what a reply does to the lines and their links, the failures, the
// links reaching the database only with the save, and the coupon button.

#include "TelaPedidoTeste.h"

#include "order/NVUCampanhasPedido.h"
#include "platform/Segredos.h"
#include "support/GuiApp.h"
#include "support/MiddlewareSimulado.h"

#include <QTcpServer>
#include <QUrl>

using namespace middleware_teste;

namespace {

struct CampanhaResposta {
    const char* seq;
    const char* filcup;
    double qtd, liquido;
};
using ItensResposta = std::vector<std::pair<int, std::vector<CampanhaResposta>>>;

QByteArray Livre(const ItensResposta& itens) {
    TJSONValue lista = TJSONValue::array();
    for (const auto& [numite, campanhas] : itens) {
        TJSONValue cs = TJSONValue::array();
        for (const CampanhaResposta& c : campanhas) {
            TJSONValue campanha{{"Filial", "001"}, {"Sequen", c.seq}};
            if (c.filcup)
                campanha["Cupom"] =
                    TJSONValue{{"Chave", "001         1"}, {"Filial", c.filcup}, {"Sequen", "         1"}};
            cs.push_back({{"CampanhaDeDesconto", campanha},
                          {"QuantidadeAtendida", c.qtd},
                          {"ValorTotalDesconto", c.liquido < 0 ? -c.liquido : 0},
                          {"ValorTotalAcrescimoDesconto", c.liquido}});
        }
        lista.push_back({{"NumeroItem", numite}, {"ItensCampanha", cs}});
    }
    return QByteArray::fromStdString(TJSONValue{{"Itens", lista}}.dump());
}

Resposta Ok(const QByteArray& livre) {
    return {200, R"({"result":{"controle":{"err":false,"cod":"1","msg":"OK"},"conteudo":{"livre":)" + livre +
                     "}}}"};
}

} // namespace

struct CampanhasTelaTeste : TelaPedidoTeste {
    std::unique_ptr<MiddlewareSimulado> mw;
    QByteArray segredosAnteriores;
    TChavePedido chave;

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        if (IsSkipped()) return;
        EnsureApp();
        mw = std::make_unique<MiddlewareSimulado>();
        segredosAnteriores = qgetenv("NV_SECRETS_FILE");
        qputenv("NV_SECRETS_FILE", (pasta.path() + "/segredos.ini").toUtf8());
        GravaSegredo("MiddlewareUsuario", QString::fromLatin1(kLoginTeste));
        GravaSegredo("MiddlewareSenha", QString::fromLatin1(kSenhaTeste));
        GravaSegredo("ChaveSeguranca0", QString::fromLatin1(kChaveTeste));
        DesfazNoFim();
        Aponta(QUrl(mw->Base()).port());
        // one campaign for every branch, table, channel and value
        exec("INSERT INTO TT_CPR (CODFIL, SEQUEN, CPRATI, CANAPL) VALUES ('001', '        99', 'T', 'T')");
    }
    void TearDown() override {
        if (segredosAnteriores.isEmpty())
            qunsetenv("NV_SECRETS_FILE");
        else
            qputenv("NV_SECRETS_FILE", segredosAnteriores);
        TelaPedidoTeste::TearDown();
    }
    void Aponta(int porta) {
        Db.ExecSQL("UPDATE GX_CFG SET GX_CFGMIDDLEWARE_HOST = '127.0.0.1', GX_CFGMIDDLEWARE_PORT = :P",
                   {{"P", QString::number(porta)}});
    }
    // A stored document of three lines (quantities 2, 3 and 4) on the screen.
    void Abre(int Itens = 3) {
        Cria();
        TDocumentoTeste d;
        d.Itens = Itens;
        chave = CriaDocumentoTeste(Db, d);
        dm->AbreQueryPedido(chave.CODFIL, chave.TIPPED, chave.NUMPED);
        dm->AbreQueryItens(chave.CODFIL, chave.TIPPED, chave.NUMPED, d.FILPRE, QString::number(d.CODPRE),
                           chave.CODFIL);
        pedido->AbreQueryCampanhaDeDescontosItens(chave.CODFIL, chave.TIPPED, chave.NUMPED);
    }
    void Calcula() {
        pedido->FRecalcularCampanhas = true;
        pedido->CalculaCampanhaDeDescontos();
    }
    TDataSet& Linha(int numite) {
        EXPECT_TRUE(dm->qr_Item.Locate(QStringLiteral("NUMITE"), numite));
        return dm->qr_Item;
    }
    double Num(TDataSet& ds, const char* c) { return ds.FieldByName(QLatin1String(c))->AsFloat(); }
    QString Txt(TDataSet& ds, const char* c) { return ds.FieldByName(QLatin1String(c))->AsString(); }
    int VinculosGravados() {
        return valor("SELECT COUNT(*) FROM TT_IORXCPR WHERE FILIOR = '" + chave.CODFIL + "' AND NUMIOR = '" +
                     chave.NUMPED + "'")
            .toInt();
    }
    int VinculosNaTela() {
        int n = 0;
        TDataSet& oxc = dm->qr_IORXCPR;
        for (oxc.First(); !oxc.Eof(); oxc.Next())
            ++n;
        return n;
    }
    // -10.00 in two campaigns (one by coupon) on line 3, nothing on line 1.
    void AplicaDesconto() {
        mw->respostaServico = [](const Pedido&) {
            return Ok(Livre({{1, {}}, {3, {{"         1", nullptr, 4, -6}, {"         2", "001", 4, -4}}}}));
        };
        Calcula();
    }
};

// The request carries the whole order at table price; the reply's -10.00 on quantity 4 takes
// 2.50 from the table price of line 3, marks it as a campaign price, adds one link per campaign
// with a positive value and recomputes totals, plan and taxes; the links stay in the screen's
// data set until the order is saved, and a save that rolls back leaves the table untouched and
// the links ready for the next attempt.
TEST_F(CampanhasTelaTeste, DescontoAplicadoEVinculosSoNaGravacao) {
    NV_REQUIRE_DB();
    Abre();
    const double precov = Num(Linha(3), "PRECOV");
    ASSERT_GT(precov, 2.5);
    LimpaRastro();
    AplicaDesconto();

    ASSERT_EQ(mw->Servicos().size(), 1u);
    const Pedido p = mw->Servicos()[0];
    EXPECT_TRUE(p.caminho.endsWith("/middleware/rest/TVantisAPI/CalculaDescontoDaCampanha"))
        << p.caminho.toStdString();
    const TJSONValue& doc = p.dados["Documento"];
    EXPECT_EQ(doc["Chave"], (chave.CODFIL + chave.TIPPED + chave.NUMPED).toStdString());
    EXPECT_EQ(doc["Itens"].size(), 3u);
    EXPECT_NEAR(doc["Itens"][2]["ValorUnitario"].get<double>(), precov, 1e-9);
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join('|').toStdString();

    TDataSet& l3 = Linha(3);
    EXPECT_NEAR(Num(l3, "VLRITE"), precov - 2.5, 1e-9);
    EXPECT_NEAR(Num(l3, "VLRENT"), precov - 2.5, 1e-9);
    EXPECT_NEAR(Num(l3, "PREORICAM"), precov - 2.5, 1e-9);
    EXPECT_EQ(Txt(l3, "PROMOC"), "Q");
    EXPECT_EQ(Txt(l3, "TEMDES"), "X");
    EXPECT_EQ(Txt(l3, "PREMANCAM"), "F");
    EXPECT_FALSE(pedido->FRecalcularCampanhas);
    EXPECT_TRUE(Rodou("CalculaPlano"));
    EXPECT_TRUE(Rodou("CalculaImpostosComTotais"));

    TDataSet& oxc = dm->qr_IORXCPR;
    ASSERT_EQ(VinculosNaTela(), 2);
    oxc.First();
    EXPECT_EQ(oxc.FieldByName("ITEIOR")->AsInteger(), 3);
    EXPECT_DOUBLE_EQ(Num(oxc, "VLRMOV"), 6);
    EXPECT_TRUE(oxc.FieldByName("FILCUP")->IsNull());
    oxc.Next();
    EXPECT_DOUBLE_EQ(Num(oxc, "VLRMOV"), 4);
    EXPECT_DOUBLE_EQ(Num(oxc, "QTDMOV"), 4);
    EXPECT_EQ(Txt(oxc, "FILCUP"), "001");
    EXPECT_EQ(VinculosGravados(), 0);

    // a repeated call without a change asks nothing
    pedido->CalculaCampanhaDeDescontos();
    EXPECT_EQ(mw->Servicos().size(), 1u);

    {
        TTransactionGuard gravacao(&Db, TTransactionGuard::TMode::Savepoint);
        pedido->GravaCampanhaDeDescontosItens();
        EXPECT_EQ(VinculosGravados(), 2);
    } // the save failed after the links: rolled back
    EXPECT_EQ(VinculosGravados(), 0);
    EXPECT_TRUE(dm->qr_IORXCPR.UpdatesPending());
    {
        TTransactionGuard gravacao(&Db, TTransactionGuard::TMode::Savepoint);
        pedido->GravaCampanhaDeDescontosItens();
        gravacao.Commit();
    }
    EXPECT_EQ(VinculosGravados(), 2);
    EXPECT_EQ(valor("SELECT SUM(VLRMOV) FROM TT_IORXCPR WHERE NUMIOR = '" + chave.NUMPED + "' AND ITEIOR = 3")
                  .toDouble(),
              10);
}

// A reply applying nothing to an order that had links: the links go, the lines they priced
// return to the table price and the order's figures are recomputed.
TEST_F(CampanhasTelaTeste, NenhumaCampanhaDevolvePrecoDeTabela) {
    NV_REQUIRE_DB();
    Abre();
    const double precov = Num(Linha(3), "PRECOV");
    AplicaDesconto();
    ASSERT_NEAR(Num(Linha(3), "VLRITE"), precov - 2.5, 1e-9);
    mw->respostaServico = [](const Pedido&) { return Ok(Livre({{1, {}}, {2, {}}, {3, {}}})); };
    const int planos = Chamadas("CalculaPlano");
    Calcula();
    EXPECT_EQ(mw->Servicos().size(), 2u);
    EXPECT_EQ(VinculosNaTela(), 0);
    EXPECT_NEAR(Num(Linha(3), "VLRITE"), precov, 1e-9);
    EXPECT_GT(Chamadas("CalculaPlano"), planos);
    EXPECT_FALSE(pedido->FRecalcularCampanhas);
}

// No request at all: every line priced by hand (the old links stay), or no candidate campaign.
TEST_F(CampanhasTelaTeste, SemCandidatasOuSemLinhasNadaEnviado) {
    NV_REQUIRE_DB();
    Abre();
    AplicaDesconto();
    ASSERT_EQ(mw->Servicos().size(), 1u);
    TDataSet& it = dm->qr_Item;
    for (it.First(); !it.Eof(); it.Next()) {
        it.Edit();
        it.FieldByName("PREMANCAM")->SetAsString("T");
        it.Post();
    }
    Calcula();
    EXPECT_EQ(mw->Servicos().size(), 1u);
    EXPECT_EQ(VinculosNaTela(), 2);
    EXPECT_TRUE(pedido->FRecalcularCampanhas);

    exec("UPDATE TT_CPR SET VLRMIN = 999999");
    for (it.First(); !it.Eof(); it.Next()) {
        it.Edit();
        it.FieldByName("PREMANCAM")->SetAsString("F");
        it.Post();
    }
    Calcula();
    EXPECT_EQ(mw->Servicos().size(), 1u);
    EXPECT_EQ(VinculosNaTela(), 2);
}

// Which campaigns count as candidates for branch 001, table 001/1 and an order of 100.00.
TEST_F(CampanhasTelaTeste, CampanhasCandidatas) {
    NV_REQUIRE_DB();
    exec("DELETE FROM TT_CPR");
    const struct {
        const char* colunas;
        int conta;
    } casos[] = {
        {"CPRATI = 'T'", 1},
        {"CPRATI = 'F'", 0},
        {"DATINI = CURRENT_DATE + 1", 0},
        {"DATINI = CURRENT_DATE, DATFIM = CURRENT_DATE", 1},
        {"DATFIM = CURRENT_DATE - 1", 0},
        {"CANAPL = 'L'", 1},
        {"CANAPL = 'O'", 0},
        {"FILAPL = '001'", 1},
        {"FILAPL = '002'", 0},
        {"FILPRE = '001', CODPRE = 1", 1},
        {"FILPRE = '001', CODPRE = 2", 0},
        {"VLRMIN = 100", 1},
        {"VLRMIN = 100.01", 0},
        {"VLRMIN = NULL", 1},
    };
    TConsultasCampanhas c(&Db);
    for (const auto& caso : casos) {
        exec("INSERT INTO TT_CPR (CODFIL, SEQUEN, CPRATI, CANAPL) VALUES ('001', '         1', 'T', 'T')");
        exec(QStringLiteral("UPDATE TT_CPR SET ") + caso.colunas);
        EXPECT_EQ(c.CampanhasCandidatas("1", "1", " 1", 100), caso.conta) << caso.colunas;
        exec("DELETE FROM TT_CPR");
    }
}

// Each failure shows its message and leaves the campaigns to be asked again; a failed call on
// an order whose old links were removed still recomputes its figures.
TEST_F(CampanhasTelaTeste, FalhasMostramSuaMensagem) {
    NV_REQUIRE_DB();
    Abre();
    AplicaDesconto();
    const struct {
        QByteArray resposta;
        const char* inicio;
        const char* detalhe;
    } casos[] = {
        {R"({"error":"Serviço indisponível"})",
         "Erro ao realizar o calculo da campanha de desconto.\r\nErro: ", "Serviço indisponível."},
        {R"({"result":{"controle":{"err":true,"cod":"2","msg":"Tabela sem campanha"}}})",
         "Erro ao realizar o calculo da campanha de desconto.\r\nErro: ", "Tabela sem campanha."},
        {R"({"result":{"controle":{"err":false,"cod":"1","msg":"OK"},"conteudo":{}}})",
         "Erro ao realizar leitura do retorno do calculo da campanha de desconto.\r\n", ""},
    };
    for (const auto& c : casos) {
        dialogos.script.Messages.clear();
        const QByteArray corpo = c.resposta;
        mw->respostaServico = [corpo](const Pedido&) { return Resposta{200, corpo}; };
        Calcula();
        ASSERT_EQ(dialogos.script.Messages.size(), 1u) << c.resposta.toStdString();
        const auto& m = dialogos.script.Messages[0];
        EXPECT_TRUE(m.text.startsWith(QString::fromUtf8(c.inicio) + QString::fromUtf8(c.detalhe)))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains("Verifique a configuração do Middleware da Matriz"))
            << m.text.toStdString();
        EXPECT_EQ(m.title, "Erro");
        EXPECT_TRUE(pedido->FRecalcularCampanhas);
    }

    // the peer cannot be reached: its own text; the lines re-priced when their links went are
    // followed by the order's figures
    AplicaDesconto();
    ASSERT_EQ(VinculosNaTela(), 2);
    QTcpServer livre;
    livre.listen(QHostAddress::LocalHost, 0);
    const int porta = livre.serverPort();
    livre.close();
    Aponta(porta);
    dialogos.script.Messages.clear();
    const int planos = Chamadas("CalculaPlano");
    Calcula();
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_TRUE(
        dialogos.script.Messages[0].text.startsWith("Houve uma falha ao realizar o calculo da campanha de "
                                                    "desconto.\r\nErro: Não foi possível realizar conexão "
                                                    "com o Middleware Matriz..\r\nVerifique"))
        << dialogos.script.Messages[0].text.toStdString();
    EXPECT_TRUE(dialogos.script.Messages[0].text.contains("127.0.0.1:" + QString::number(porta)));
    EXPECT_EQ(VinculosNaTela(), 0);
    EXPECT_GT(Chamadas("CalculaPlano"), planos);
    EXPECT_TRUE(pedido->FRecalcularCampanhas);

    // no address configured: a warning, nothing sent
    exec("UPDATE GX_CFG SET GX_CFGMIDDLEWARE_PORT = NULL");
    dialogos.script.Messages.clear();
    Calcula();
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_TRUE(dialogos.script.Messages[0].text.startsWith(
        "Falha ao realizar o calculo das campanhas de desconto.\r\nConfigurações do Middleware da Matriz não "
        "foram "
        "encontradas."));
    EXPECT_EQ(dialogos.script.Messages[0].title, "Aviso");
}

// The coupon button: a valid coupon goes into the header and the campaigns are asked with it;
// the invalid ones are refused with their texts and leave the order without coupon; cancelling
// the box validates the current coupon again.
TEST_F(CampanhasTelaTeste, CupomDeDesconto) {
    NV_REQUIRE_DB();
    Abre(1);
    exec("UPDATE TT_ORC SET PED_EM = CURRENT_DATE + TIME '10:00' WHERE NUMPED = '" + chave.NUMPED + "'");
    dm->AbreQueryPedido(chave.CODFIL, chave.TIPPED, chave.NUMPED);
    exec("INSERT INTO TT_CUP (CODFIL, SEQUEN, NUMERO, CUPATI, DATINI, DATFIM) VALUES "
         "('001', '        91', 'HOJE', 'T', CURRENT_DATE, CURRENT_DATE + 5), "
         "('001', '        92', 'AMANHA', 'T', CURRENT_DATE + 1, NULL), "
         "('001', '        93', 'ONTEM', 'T', NULL, CURRENT_DATE - 1), "
         "('001', '        94', 'VELHO', 'F', CURRENT_DATE - 9, CURRENT_DATE - 2)");
    mw->respostaServico = [](const Pedido&) { return Ok(Livre({{1, {}}})); };
    const QString invalido = QStringLiteral("Cupom de desconto informado está inválido.\r\nErro: ");
    const struct {
        const char* numero;
        QString mensagem;
    } casos[] = {
        {"AMANHA", invalido + "Cupom está fora da validade inicial.."},
        {"ONTEM", invalido + "Cupom está fora da validade final.."},
        {"VELHO", invalido + "Cupom está desativo.\r\nCupom está fora da validade final.."},
        {"NENHUM", "Cupom de desconto não encontrado."},
        {"HOJE", QString()},
    };
    for (const auto& c : casos) {
        dialogos.script.Messages.clear();
        dialogos.script.InputAnswers = {QString::fromUtf8(c.numero)};
        pedido->btnCupomClick("btnCupom");
        EXPECT_EQ(Mensagens().join('|'), c.mensagem) << c.numero;
        EXPECT_EQ(dm->qr_Pedido.FieldByName("CUP_NUMERO")->AsString(), c.mensagem.isEmpty() ? c.numero : "")
            << c.numero;
    }
    ASSERT_EQ(dialogos.script.Inputs.size(), 5u);
    EXPECT_EQ(dialogos.script.Inputs[0].title, "Informe o Número do Cupom de Desconto");
    EXPECT_EQ(dialogos.script.Inputs[0].prompt, "Número do Cupom");
    EXPECT_EQ(Txt(dm->qr_Pedido, "FILCUP"), "001");
    EXPECT_EQ(Txt(dm->qr_Pedido, "SEQCUP"), "        91");
    ASSERT_EQ(mw->Servicos().size(), 1u);
    const TJSONValue cupons = mw->Servicos()[0].dados["Documento"]["Cupons"];
    ASSERT_EQ(cupons.size(), 1u);
    EXPECT_EQ(cupons[0]["Numero"], "HOJE");

    // cancelling: the box answers the current coupon, validated and sent again
    dialogos.script.InputAnswers = {std::nullopt};
    pedido->btnCupomClick("btnCupom");
    EXPECT_EQ(dialogos.script.Inputs.back().initial, "HOJE");
    EXPECT_EQ(Txt(dm->qr_Pedido, "CUP_NUMERO"), "HOJE");
    EXPECT_EQ(mw->Servicos().size(), 2u);

    // an empty answer removes the coupon and asks nothing now
    dialogos.script.InputAnswers = {QStringLiteral("  ")};
    pedido->btnCupomClick("btnCupom");
    EXPECT_TRUE(dm->qr_Pedido.FieldByName("FILCUP")->IsNull());
    EXPECT_EQ(Txt(dm->qr_Pedido, "CUP_NUMERO"), "");
    EXPECT_EQ(mw->Servicos().size(), 2u);
}

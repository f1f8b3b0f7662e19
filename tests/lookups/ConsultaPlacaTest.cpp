// The plate look-up against the loopback middleware: the request's path and body, the six
// kinds of reply, the year fields and the choice of a combo item.

#include "support/GuiApp.h"
#include "support/MiddlewareSimulado.h"
#include "support/Printers.h"
#include "support/TestDb.h"

#include "lookups/NVUConsultaPlaca.h"
#include "platform/Dialogs.h"
#include "platform/Segredos.h"
#include "platform/SysUtils.h"

#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace middleware_teste;

namespace {

class ConsultaPlaca : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        EnsureApp();
        mw = std::make_unique<MiddlewareSimulado>();
        Db.Connect();
        anterior = qgetenv("NV_SECRETS_FILE");
        qputenv("NV_SECRETS_FILE", (pasta.path() + "/segredos.ini").toUtf8());
        GravaSegredo("MiddlewareUsuario", QString::fromLatin1(kLoginTeste));
        GravaSegredo("MiddlewareSenha", QString::fromLatin1(kSenhaTeste));
        GravaSegredo("ChaveSeguranca0", QString::fromLatin1(kChaveTeste));
        const QUrl base(mw->Base());
        Db.ExecSQL("UPDATE GX_CFG SET GX_CFGMIDDLEWARE_HOST = :H, GX_CFGMIDDLEWARE_PORT = :P",
                   {{"H", base.host()}, {"P", QString::number(base.port())}});
        consulta.TempoLimite = 5;
    }
    void TearDown() override {
        if (anterior.isEmpty())
            qunsetenv("NV_SECRETS_FILE");
        else
            qputenv("NV_SECRETS_FILE", anterior);
    }
    void Responde(const QByteArray& livre) {
        mw->respostaServico = [livre](const Pedido&) {
            return Resposta{
                200, R"({"result":{"controle":{"err":false,"cod":"1","msg":"OK"},"conteudo":{"livre":)" +
                         livre + "}}}"};
        };
    }

    QTemporaryDir pasta;
    QByteArray anterior;
    std::unique_ptr<MiddlewareSimulado> mw; // made once the application exists
    TdmAchaGra dm{&Db};
    TConsultaPlaca consulta{dm};
    TScopedDialogs d;
};

} // namespace

TEST_F(ConsultaPlaca, SixRepliesOfThePlateService) {
    NV_REQUIRE_DB();
    // 1. a blank plate asks nothing
    EXPECT_FALSE(consulta.Consulta("  ", "001"));
    EXPECT_EQ(d.script.Messages.back().text, "Informe uma Placa válida antes de iniciar a busca.");
    EXPECT_TRUE(mw->pedidos.empty());

    // 2. a vehicle: the request carries the branch's CNPJ and the plate, after a new session
    Responde(R"({"plate":"ABC1D23","color":"BRANCA","brand":"FIAT","model":"FURGÃO","Cilindrada":"2.3",)"
             R"("madeYear":2014,"modelYear":2015})");
    ASSERT_TRUE(consulta.Consulta("ABC1D23", "001"));
    ASSERT_EQ(mw->Servicos().size(), 1u);
    const Pedido p = mw->Servicos()[0];
    EXPECT_TRUE(p.caminho.endsWith("/middleware/rest/TVeiculoAPI/ConsultaPlaca")) << p.caminho.toStdString();
    EXPECT_EQ(p.dados["CNPJ"], "47326581000110");
    EXPECT_EQ(p.dados["Placa"], "ABC1D23");
    EXPECT_EQ(mw->Sessoes(), 1);
    ASSERT_NE(consulta.Veiculo(), nullptr);
    EXPECT_EQ(consulta.Veiculo()->Marca, "FIAT");
    EXPECT_EQ(consulta.Veiculo()->AnoModelo, 2015);

    // 3. the service reports an error
    mw->respostaServico = [](const Pedido&) {
        return Resposta{200, R"({"result":{"controle":{"err":true,"cod":"-1","msg":"Placa inexistente"}}})"};
    };
    EXPECT_FALSE(consulta.Consulta("ZZZ9Z99", "001"));
    EXPECT_EQ(d.script.Messages.back().text,
              "Houve um erro ao executar o serviço de Consulta de Placa.\r\nErro: Placa inexistente");
    EXPECT_EQ(consulta.Veiculo()->Marca, "FIAT"); // the previous vehicle stays

    // 4. no vehicle object in the reply
    mw->respostaServico = [](const Pedido&) {
        return Resposta{200, R"({"result":{"controle":{"err":false,"cod":"1","msg":"OK"},"conteudo":{}}})"};
    };
    EXPECT_FALSE(consulta.Consulta("ABC1D23", "001"));
    EXPECT_EQ(d.script.Messages.back().text, "Serviço de Consulta de Placa.\r\nErro: Objeto não encontrado.");

    // 5. a vehicle that is no object: the reply is not valid, and the action stops
    Responde(R"("ABC1D23")");
    EXPECT_THROW(consulta.Consulta("ABC1D23", "001"), EAbort);
    EXPECT_TRUE(
        d.script.Messages.back().text.startsWith("Serviço não retornou uma resposta válida.\r\nErro: "));
    EXPECT_TRUE(d.script.Messages.back().text.endsWith("Por favor, tente novamente mais tarde."));

    // 6. the middleware's address missing: the configuration message, nothing sent
    const size_t enviados = mw->pedidos.size();
    TConsultaPlaca semConfiguracao(dm);
    Db.ExecSQL("UPDATE GX_CFG SET GX_CFGMIDDLEWARE_HOST = NULL");
    EXPECT_FALSE(semConfiguracao.Consulta("ABC1D23", "001"));
    EXPECT_EQ(d.script.Messages.back().text,
              "Não foram encontradas as configurações de IP, Porta do Middleware ou Filial.");
    EXPECT_EQ(semConfiguracao.Veiculo(), nullptr);
    EXPECT_EQ(mw->pedidos.size(), enviados);
}

TEST(ConsultaPlacaVeiculo, YearAndDisplacementTable) {
    struct Caso {
        int fabricacao, modelo;
        bool preenche;
        const char *ano, *anoModelo, *anoFabricacao;
    } casos[] = {
        {0, 2015, true, "2015", "2015", "0"},
        {2014, 2015, true, "2014", "2015", "2014"},
        {2014, 0, true, "2014", "0", "2014"},
        {0, 0, false, "", "", ""},
    };
    for (const Caso& c : casos) {
        TAnosVeiculo a;
        EXPECT_EQ(AnosVeiculo(c.fabricacao, c.modelo, a), c.preenche);
        EXPECT_EQ(a.Ano, c.ano);
        EXPECT_EQ(a.AnoModelo, c.anoModelo);
        EXPECT_EQ(a.AnoFabricacao, c.anoFabricacao);
    }
    // engines listed "name - displacement": the exact description wins, else the last containing
    const QStringList motores{"EA111 - 1.6", "FIRE - 1.0", "FIRE EVO - 1.0"};
    EXPECT_EQ(SelecionaItemCombo(motores, "fire"), -1); // the containing test keeps the case typed
    EXPECT_EQ(SelecionaItemCombo(motores, "FIRE"), 2);
    EXPECT_EQ(SelecionaItemCombo({"FIAT\t2", "FIAT PROFISSIONAL\t9"}, "fiat "), 0);
    EXPECT_EQ(SelecionaItemCombo({"VOLKSWAGEN", "FORD"}, "CHEVROLET"), -1);
    EXPECT_EQ(MensagemDadosNaoEncontrados("Montadora: CHEVROLET\r\n"),
              "Dados do veículo não encontrados na base.\r\nO(s) seguinte(s) dado(s) não foi/foram "
              "cadastrado(s):\r\nMontadora: CHEVROLET\r\n");
}

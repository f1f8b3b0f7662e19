/*
 * Checks the client that calls middleware services over HTTP, from address and header to session,
 * signed envelope and reply. A call made through Executa normally asks for a session, sends the
 * service request with that session's number and hands back the reply text, which TrataRetorno
 * then turns into control and content parts. Errors the middleware reports come back as results,
 * while connection failures and timeouts are raised as exceptions. The request tests run against a
 * simulated middleware that records what it receives and whose replies can be replaced. They read
 * their login and signing key from a settings file in a temporary folder, and several share the
 * global SessaoMiddleware, so its value carries over from call to call.
 */
#include "business/NVUAPICadastros.h"
#include "business/NVUCampanhaDeDesconto.h"
#include "business/NVUClientWS.h"
#include "foundation/NVUFuncoes.h"
#include "platform/Clock.h"
#include "platform/Segredos.h"
#include "support/GuiApp.h"
#include "support/MiddlewareSimulado.h"

#include <QCryptographicHash>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>

namespace {

using namespace middleware_teste;

// The protected settings file of the test: login, password and signing key of the stand-in.
class ClienteMiddleware : public ::testing::Test {
  protected:
    // The folder and the settings file in it are removed when the fixture is destroyed, which
    // happens after TearDown.
    QTemporaryDir pasta;
    // The value of the variable before the test, needed to put the environment back for the tests
    // that follow.
    QByteArray anterior;

    void SetUp() override {
        EnsureApp();
        anterior = qgetenv("NV_SECRETS_FILE");
        // This comes after saving the old value and before the first GravaSegredo, so that the
        // values written below go to the temporary file and not to one configured on the machine.
        qputenv("NV_SECRETS_FILE", (pasta.path() + "/segredos.ini").toUtf8());
        GravaSegredo("MiddlewareUsuario", QString::fromLatin1(kLoginTeste));
        GravaSegredo("MiddlewareSenha", QString::fromLatin1(kSenhaTeste));
        GravaSegredo("ChaveSeguranca0", QString::fromLatin1(kChaveTeste));
    }
    void TearDown() override {
        // qgetenv gives an empty array for a missing variable too, so empty is treated as not set
        // and the variable is removed.
        if (anterior.isEmpty())
            qunsetenv("NV_SECRETS_FILE");
        else
            qputenv("NV_SECRETS_FILE", anterior);
    }
};

// Runs the function and hands back the message of an Exception. Other exception types pass through
// and fail the test.
QString textoDaExcecao(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message;
    }
    // An empty text means that nothing was raised, so the checks on the message fail in that case.
    return QString();
}

} // namespace

TEST(ClientWS, MontaURLPutsExactlyOneSlashBeforeTheService) {
    struct Caso {
        const char *base, *servico, *sufixo, *esperado;
    } casos[] = {
        {"http://h:8080/middleware/rest", "TVeiculoAPI/ConsultaPlaca", "",
         "http://h:8080/middleware/rest/TVeiculoAPI/ConsultaPlaca"},
        {"http://h:8080/middleware/rest/", "TVeiculoAPI/ConsultaPlaca", "",
         "http://h:8080/middleware/rest/TVeiculoAPI/ConsultaPlaca"},
        {" http://h/rest/ ", "S", "  ", "http://h/rest/S"},
        {"http://h/rest", "S", "x", "http://h/rest/S/x"},
        {"http://h/rest", "S/", "x", "http://h/rest/S/x"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TClientWS::MontaURL(c.base, c.servico, c.sufixo), QString(c.esperado)) << c.base;
    // The machine name is trimmed, and the base address ends in a slash, which MontaURL does not
    // double.
    EXPECT_EQ(TClientWS::MontaBaseURL(" loja ", "8080"), "http://loja:8080/middleware/rest/");
}

// Zero and negative values choose the default of 600000 ms; a positive number is taken as seconds,
// so 30 gives 30000 ms.
TEST(ClientWS, TimeLimitIsTheGivenSecondsOrTenMinutes) {
    EXPECT_EQ(TClientWS::CriaHTTP(0)->TempoLimiteMs(), 600000);
    EXPECT_EQ(TClientWS::CriaHTTP(-1)->TempoLimiteMs(), 600000);
    EXPECT_EQ(TClientWS::CriaHTTP(30)->TempoLimiteMs(), 30000);
}

TEST(ClientWS, BuiltInLoginIsTheDefaultOfTheProtectedSettings) {
    QTemporaryDir pasta;
    const QByteArray anterior = qgetenv("NV_SECRETS_FILE");
    // The folder exists but the file does not, so no stored value can be found and the built-in
    // ones must be used.
    qputenv("NV_SECRETS_FILE", (pasta.path() + "/nao-existe.ini").toUtf8());
    EXPECT_EQ(TClienteHTTP::Autorizacao(), "Basic " + QByteArray("norvel:509174").toBase64());
    // The old value goes back first; if it was empty, the next line removes the variable, so that
    // it does not remain set to nothing.
    qputenv("NV_SECRETS_FILE", anterior);
    if (anterior.isEmpty()) qunsetenv("NV_SECRETS_FILE");
}

TEST(ClientWS, HeaderCarriesTheSessionRequestInOrder) {
    TManualClock relogio(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
    // The clock is a local object set for the whole program. It must be taken out again before
    // this function ends, or later code would use a destroyed clock.
    SetClock(&relogio);
    const TJSONValue c = TClientWS::MontaCabecalho("S");
    SetClock(nullptr);
    // membros gives the names in the order they were written, so this check fails if a member is
    // added, renamed or moved.
    EXPECT_EQ(membros(c), (std::vector<std::string>{"VersaoLayout", "CodigoEmpresa", "UserOS",
                                                    "DataSolicitacao", "NomeMaquina", "VersaoBase",
                                                    "NomeSistema", "VersaoSistema", "TipoRetorno"}));
    EXPECT_EQ(c["VersaoLayout"], 2);
    EXPECT_EQ(c["CodigoEmpresa"], 0);
    EXPECT_EQ(c["VersaoBase"], 255);
    // The date is written day first, here the fourth of March, with two digits for day, month and
    // time.
    EXPECT_EQ(c["DataSolicitacao"], "04/03/2026 05:06:07");
    EXPECT_EQ(c["TipoRetorno"], "S");
}

TEST(ClientWS, TrataRetornoReadsControlContentAndErrors) {
    {
        // The complete form of a reply. The code "-1" arrives as text, the abort mark is removed
        // from the message, and curr 1.5 is stored as 15000 with four decimals.
        auto r = TClientWS::TrataRetorno(
            R"({"result":{"controle":{"err":true,"cod":"-1","msg":"**ABORTE**Recusado"},"conteudo":{"int":5,"str":"x","curr":1.5,"bool":true,"livre":{"a":1}}}})",
            true);
        EXPECT_TRUE(r->GetControle()->Erro);
        EXPECT_EQ(r->GetControle()->Codigo, TEnumRetornoControle::Menos1);
        EXPECT_EQ(r->GetControle()->Texto, "Recusado");
        EXPECT_EQ(r->GetConteudo()->Inteiro, 5);
        EXPECT_EQ(r->GetConteudo()->Moeda, 15000);
        EXPECT_TRUE(r->GetConteudo()->Logico);
        ASSERT_TRUE(r->GetConteudo()->Livre.has_value());
        EXPECT_EQ((*r->GetConteudo()->Livre)["a"], 1); // still readable: the content holds its own copy
    }
    struct Caso {
        const char* retorno;
        bool erro;
        const char* texto;
    } casos[] = {
        {R"({"error":"Sessão inválida"})", true, "Sessão inválida"},
        {"<html>500</html>", true, "Retorno não é um JSON válido. [TClientWS.TrataRetorno]."},
        {"", true, "Retorno não é um JSON válido. [TClientWS.TrataRetorno]."},
        {"[1,2]", true, "Retorno não é um JSON válido. [TClientWS.TrataRetorno]."},
        {R"({"result":{"SessaoID":3}})", false, R"({"SessaoID":3})"},
        {R"({"result":{"aviso":"**ABORTE**Parou"}})", true, R"({"aviso":"Parou"})"},
    };
    // Replies without a control part. A top-level "error" becomes the error text, anything that is
    // not a JSON object gives a fixed message, and any other result is handed back as text. That
    // last form is an error only if it holds the abort mark, which is taken out of the text even
    // from inside a member.
    for (const Caso& c : casos) {
        auto r = TClientWS::TrataRetorno(QString::fromUtf8(c.retorno), true);
        EXPECT_EQ(r->GetControle()->Erro, c.erro) << c.retorno;
        // None of these replies carries a code, so the result is Outro for errors and for good
        // replies alike.
        EXPECT_EQ(r->GetControle()->Codigo, TEnumRetornoControle::Outro) << c.retorno;
        EXPECT_EQ(r->GetControle()->Texto, QString::fromUtf8(c.texto)) << c.retorno;
    }
    // a value the reader cannot take is raised with the reader's name
    const QString falha =
        textoDaExcecao([] { TClientWS::TrataRetorno(R"({"conteudo":{"int":1e30}})", true); });
    // The message must name both the member and the method, as this is what lets a reader of the
    // log find the bad value.
    EXPECT_TRUE(falha.endsWith(" [TClientWS.TrataRetorno]")) << falha.toStdString();
    EXPECT_TRUE(falha.contains("int")) << falha.toStdString();

    // without content asked, the content part stays empty
    auto r = TClientWS::TrataRetorno(R"({"result":{"controle":{"err":false},"conteudo":{"int":5}}})", false);
    // The 5 in the reply is ignored and the number keeps its default 0, so callers that need
    // content must pass true.
    EXPECT_EQ(r->GetConteudo()->Inteiro, 0);
}

TEST_F(ClienteMiddleware, SessionReplyIsReadAsANumber) {
    MiddlewareSimulado mw;
    struct Caso {
        int status;
        const char* corpo;
        qint64 sessao;
    } casos[] = {
        {200, R"({"result":{"SessaoID":42}})", 42},
        {200, "{\"result\":{\"SessaoID\":42}}\r\n", 42},
        {200, "", 0},
        {204, "", 0},
        {500, R"({"result":{"SessaoID":42}})", 0},
    };
    for (const Caso& c : casos) {
        // The reply function refers to the current case and is replaced on every turn, and once
        // more after the loop, before it could be used with a case that is gone.
        mw.respostaSessao = [&] { return Resposta{c.status, c.corpo}; };
        // A line break after the JSON does no harm. An empty body gives session 0, and status 500
        // gives 0 even though its body holds a proper number.
        EXPECT_EQ(TClientWS::ObtemSessao(mw.Base(), 5), c.sessao) << c.corpo;
    }
    mw.respostaSessao = [] { return Resposta{200, "sem sessao"}; };
    // A successful status with text that is not JSON raises an exception, unlike an empty body,
    // which just means no session.
    EXPECT_THROW(TClientWS::ObtemSessao(mw.Base(), 5), Exception);
}

// Follows one plate look-up through the whole path: session request, service request, reply and
// vehicle object.
TEST_F(ClienteMiddleware, PlateLookUpOpensASessionAndSendsASignedEnvelope) {
    MiddlewareSimulado mw;
    mw.respostaServico = [](const Pedido& p) {
        // The reply depends on both the path and the plate, so a request built wrongly gets a 404
        // and the checks at the end fail.
        if (!p.caminho.endsWith(kServicoConsultaPlaca) || p.dados["Placa"] != "ABC1D23")
            return Resposta{404, ""};
        return Resposta{
            200,
            R"({"result":{"controle":{"err":false,"cod":"1","msg":""},"conteudo":{"livre":)"
            R"({"plate":"ABC1D23","color":"Prata","brand":"Fiat","model":"Uno","madeYear":2019,"modelYear":2020,"Cilindrada":"1.0"}}}})"};
    };
    // The variable is shared by the whole program; clearing it makes the 42 expected below come
    // from this call.
    SessaoMiddleware = 0;
    TJSONValue dados = TJSONUtil::NovoObjeto();
    TJSONUtil::AdicionaPar(dados, "CNPJ", TJSONUtil::ValorTexto("12345678000195", false, false));
    TJSONUtil::AdicionaPar(dados, "Placa", TJSONUtil::ValorTexto("ABC1D23", false, false));
    QString retorno;
    // Executa receives the session by reference and changes it. A wait of 0 leaves the time limit
    // at its default.
    TClientWS::Executa(mw.Base(), kServicoConsultaPlaca, SessaoMiddleware, dados, true, 0, retorno);

    // One request for the session and one for the service, in this order, because the second needs
    // the number returned by the first.
    ASSERT_EQ(mw.pedidos.size(), 2u);
    EXPECT_TRUE(mw.pedidos[0].caminho.endsWith("/middleware/rest/TConexaoAPI/ConectaMiddleware"));
    // The body of the session request is the header itself; index 8 is its ninth and last member.
    EXPECT_EQ(membros(TJSONValue::parse(mw.pedidos[0].corpo.toStdString()))[8], "TipoRetorno");
    const Pedido& servico = mw.pedidos[1];
    EXPECT_EQ(servico.caminho, "/middleware/rest/TVeiculoAPI/ConsultaPlaca");
    // The simulated middleware sets this flag after checking the envelope it received, so signing
    // is tested from the receiver's side.
    EXPECT_TRUE(servico.envelopeValido);
    EXPECT_EQ(servico.tipoConteudo, "application/json;charset=UTF-8");
    // The session number obtained by the first request is sent with the second and also left in
    // the caller's variable for later calls.
    EXPECT_EQ(servico.id, 42);
    EXPECT_EQ(SessaoMiddleware, 42);
    // The data keep the order in which the pairs were added.
    EXPECT_EQ(membros(servico.dados), (std::vector<std::string>{"CNPJ", "Placa"}));

    auto r = TClientWS::TrataRetorno(retorno, true);
    // Checked before the content is read, since an error reply need not have the nested members
    // that the next lines go through.
    ASSERT_FALSE(r->GetControle()->Erro);
    const TJSONValue resposta = TJSONUtil::Interpreta(retorno);
    // The pointer leads into resposta, so that variable has to stay alive until the vehicle has
    // been built.
    auto veiculo = TRetornoConsultaPlacaVeiculoHelper::DoJSON(&resposta["result"]["conteudo"]["livre"]);
    EXPECT_EQ(veiculo->Placa, "ABC1D23");
    EXPECT_EQ(veiculo->Modelo, "Uno");
    EXPECT_EQ(veiculo->AnoFabricacao, 2019);
    EXPECT_EQ(veiculo->AnoModelo, 2020);
}

TEST_F(ClienteMiddleware, EnvelopeSignatureCoversNonAsciiAndEscapesAsTheMiddlewareDoes) {
    MiddlewareSimulado mw;
    qint64 sessao = 0;
    TJSONValue dados = TJSONUtil::NovoObjeto();
    // Accents, quotes and a line break have more than one valid spelling in JSON. If the signed
    // text and the sent text differed in one of them, the envelope would be refused.
    TJSONUtil::AdicionaPar(dados, "Texto", TJSONUtil::ValorTexto("Açaí \"doce\"\r\nlinha", true, false));
    TJSONUtil::AdicionaPar(dados, "Valor", TJSONUtil::ValorMoeda(12345, false));
    QString retorno;
    TClientWS::Executa(mw.Base(), "TTesteAPI/Eco", sessao, dados, false, 5, retorno);
    ASSERT_EQ(mw.Servicos().size(), 1u);
    EXPECT_TRUE(mw.Servicos()[0].envelopeValido);
    EXPECT_FALSE(TClientWS::TrataRetorno(retorno, false)->GetControle()->Erro);
}

// Sends a document with one line and one coupon, and reads it back with a campaign applied and the
// coupon moved to the used ones.
TEST_F(ClienteMiddleware, CampaignRequestReadsAppliedCampaignsAndCouponsBack) {
    MiddlewareSimulado mw;
    // Starting from the document that was received shows that the values checked at the end really
    // made the trip both ways.
    mw.respostaServico = [](const Pedido& p) {
        if (!p.caminho.endsWith(kServicoCampanhaDesconto)) return Resposta{404, ""};
        // the middleware answers with the same document, the campaign applied to line 1
        TJSONValue doc = p.dados["Documento"];
        TJSONValue aplicada = {
            {"Chave", "C1"},
            {"CampanhaDeDesconto", {{"Chave", "001000007"}, {"Descricao", "Semana do cliente"}}},
            {"TipoAplicacao", "P"},
            {"ValorAplicado", 10},
            {"QuantidadeAtendida", 2},
            {"ValorTotalDesconto", 5.25},
            {"ValorTotalAcrescimoDesconto", -5.25}};
        doc["Itens"][0]["ItensCampanha"] = TJSONValue::array({aplicada});
        // The coupons are copied to the used list before the original list is emptied; in the
        // opposite order both would be empty.
        doc["CuponsUtilizados"] = doc["Cupons"];
        doc["Cupons"] = TJSONValue::array();
        TJSONValue resposta = {
            {"result",
             {{"controle", {{"err", false}, {"cod", "1"}, {"msg", ""}}}, {"conteudo", {{"livre", doc}}}}}};
        return Resposta{200, QByteArray::fromStdString(resposta.dump())};
    };

    TCampanhaDeDescontoDocumento doc("001PD000123");
    doc.Filial = "001";
    doc.ValorTotal = 500000;
    doc.DataVenda = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    // The getter provides the customer to fill in; the test does not have to create one.
    doc.GetCliente()->FilCli = "001";
    doc.GetCliente()->CodCli = "000045";
    auto* cupom = new TCupomDeDesconto("001000009");
    cupom->Filial = "001";
    cupom->Sequen = "000009";
    cupom->Numero = "PROMO10";
    doc.GetCupons()->Adiciona(cupom);
    auto* linha = new TCampanhaDeDescontoDocumentoItem("1");
    linha->NumeroItem = 1;
    linha->Quantidade = 2;
    linha->ValorUnitario = 250000;
    // Two units at 25.00 make 50.00, held as 500000. No campaign is applied yet, so the total with
    // and without discount is the same.
    linha->ValorTotal = linha->ValorTotalSemAcrescimoDesconto = 500000;
    auto* produto = new TProdutoServico("001000123-0-0");
    produto->Filmat = "001";
    produto->Codmat = "000123";
    linha->SetProdutoServico(produto);
    doc.GetItens()->Adiciona(linha);

    TJSONValue dados = TJSONUtil::NovoObjeto();
    // The document travels under the name "Documento", which is where the reply function looks for
    // it.
    TJSONUtil::AdicionaPar(dados, "Documento", TCampanhaDeDescontoDocumentoHelper::ParaJSON(&doc));
    QString retorno;
    TClientWS::Executa(mw.Base(), kServicoCampanhaDesconto, SessaoMiddleware, dados, true, 0, retorno);
    ASSERT_EQ(mw.Servicos().size(), 1u);
    EXPECT_TRUE(mw.Servicos()[0].envelopeValido);

    ASSERT_FALSE(TClientWS::TrataRetorno(retorno, true)->GetControle()->Erro);
    const TJSONValue resposta = TJSONUtil::Interpreta(retorno);
    // The nested calls step through "result", "conteudo" and "livre" by pointer without copying.
    // They lead into resposta, which must outlive them.
    auto lido = TCampanhaDeDescontoDocumentoHelper::DoJSON(TJSONUtil::LeObjeto(
        TJSONUtil::LeObjeto(TJSONUtil::LeObjeto(&resposta, "result"), "conteudo"), "livre"));
    // Stops the test here if one of the steps found nothing, before the empty result is used.
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->GetKey(), "001PD000123");
    EXPECT_TRUE(lido->TemCampanhaAplicada());
    auto* l = lido->GetItens()->Itens(0);
    EXPECT_EQ(l->GetProdutoServico()->Codmat, "000123");
    ASSERT_EQ(l->GetItensCampanha()->Count(), 1);
    auto* aplicada = l->GetItensCampanha()->Itens(0);
    EXPECT_EQ(aplicada->GetCampanhaDeDesconto()->Descricao, "Semana do cliente");
    // The reply holds a net value of -5.25, which sets the discount to 52500; divided by the
    // quantity 2 this gives 26250 for one unit.
    EXPECT_EQ(aplicada->ValorTotalDesconto, 52500);
    EXPECT_EQ(aplicada->ValorUnitarioDesconto(), 26250);
    EXPECT_DOUBLE_EQ(l->ValorDescontoAcrescimoAplicados(), -5.25);
    EXPECT_DOUBLE_EQ(l->QuantidadeAtendida(), 2);
    EXPECT_EQ(lido->GetCupons()->Count(), 0);
    // The list of open coupons is now empty, so the same coupon is not counted twice.
    ASSERT_EQ(lido->GetCuponsUtilizados()->Count(), 1);
    EXPECT_EQ(lido->GetCuponsUtilizados()->Itens(0)->Numero, "PROMO10");
}

// When the reply says the session has expired, Executa asks for a new one and repeats the request
// once with unchanged data.
TEST_F(ClienteMiddleware, ExpiredSessionIsRenewedOnceAndTheSameDataSentAgain) {
    MiddlewareSimulado mw;
    int chamadas = 0;
    bool sempreExpira = false;
    // The function works on the two variables above by reference, so the test can change its
    // behaviour later by setting sempreExpira.
    mw.respostaServico = [&](const Pedido&) {
        ++chamadas;
        if (chamadas == 1 || sempreExpira)
            return Resposta{
                // An expired session arrives with HTTP status 200, so it can be recognised from
                // the body and not from the status.
                200,
                R"({"result":{"controle":{"err":true,"cod":"-2","msg":"ID de acesso expirado [Norvel Middleware]."}}})"};
        return Resposta{200, R"({"result":{"controle":{"err":false,"cod":"1","msg":"feito"}}})"};
    };
    qint64 sessao = 7; // a session held from before: not renewed up front
    QString retorno;
    // The false argument lets the call start with the session already held instead of asking for a
    // new one.
    TClientWS::Executa(mw.Base(), "TTesteAPI/Eco", sessao, TJSONValue{{"n", 1}}, false, 5, retorno);
    auto servicos = mw.Servicos();
    ASSERT_EQ(servicos.size(), 2u);
    EXPECT_EQ(mw.Sessoes(), 1);
    // The first attempt goes out with the old number 7 and the second with 42, while the data of
    // both are the same.
    EXPECT_EQ(servicos[0].id, 7);
    EXPECT_EQ(servicos[1].id, 42);
    EXPECT_EQ(servicos[0].dados, servicos[1].dados);
    // The new number replaces the old one in the caller's variable, so the next call does not run
    // into the same expiry.
    EXPECT_EQ(sessao, 42);
    EXPECT_EQ(TClientWS::TrataRetorno(retorno, false)->GetControle()->Texto, "feito");

    // a middleware that keeps saying so is not asked forever: the last reply comes back
    mw.pedidos.clear();
    sempreExpira = true;
    // Two service requests are the limit. No exception is raised, so the caller has to recognise
    // the expired session in the reply text.
    TClientWS::Executa(mw.Base(), "TTesteAPI/Eco", sessao, TJSONValue{{"n", 2}}, true, 5, retorno);
    EXPECT_EQ(mw.Servicos().size(), 2u);
    EXPECT_TRUE(retorno.contains(kSessaoExpirada));
}

TEST_F(ClienteMiddleware, BusinessErrorAndHttpErrorsReachTheCallerAsResults) {
    MiddlewareSimulado mw;
    Resposta proxima;
    // The function reads proxima when a request arrives, so assigning to it is enough to change
    // the next reply.
    mw.respostaServico = [&](const Pedido&) { return proxima; };
    struct Caso {
        Resposta resposta;
        const char* texto;
    } casos[] = {
        {{200, R"({"result":{"controle":{"err":true,"cod":"3","msg":"Cliente bloqueado"}}})"},
         "Cliente bloqueado"},
        {{500, "<html>Internal Server Error</html>"},
         "Retorno não é um JSON válido. [TClientWS.TrataRetorno]."},
        {{200, R"({"result":{"controle":)"}, "Retorno não é um JSON válido. [TClientWS.TrataRetorno]."},
        {{503, ""}, "Retorno não é um JSON válido. [TClientWS.TrataRetorno]."},
    };
    for (const Caso& c : casos) {
        proxima = c.resposta;
        QString retorno;
        // Executa returns normally for statuses 500 and 503 as well; the body goes to the caller,
        // and TrataRetorno turns a page or an empty text into an error result.
        TClientWS::Executa(mw.Base(), "TTesteAPI/Eco", SessaoMiddleware, TJSONValue::object(), true, 5,
                           retorno);
        auto r = TClientWS::TrataRetorno(retorno, true);
        EXPECT_TRUE(r->GetControle()->Erro) << c.texto;
        EXPECT_EQ(r->GetControle()->Texto, QString::fromUtf8(c.texto));
    }
    // a failed session request leaves the call without a session: the middleware decides
    mw.respostaSessao = [] { return Resposta{500, "falha"}; };
    proxima = {200, R"({"error":"Sessão inválida"})"};
    QString retorno;
    TClientWS::Executa(mw.Base(), "TTesteAPI/Eco", SessaoMiddleware, TJSONValue::object(), true, 5, retorno);
    // The true argument asks for a session even though an earlier call left one in the variable.
    // The failed request replaces it with 0, and the service is still called.
    EXPECT_EQ(mw.Servicos().back().id, 0);
    EXPECT_EQ(TClientWS::TrataRetorno(retorno, true)->GetControle()->Texto, "Sessão inválida");

    // the login comes from the protected settings: a wrong password is refused by the middleware
    mw.respostaSessao = nullptr;
    // The change reaches the next call without a restart, so the login is read again from the
    // settings. With its own reply function removed, the simulated middleware checks the login
    // itself.
    GravaSegredo("MiddlewareSenha", "errada");
    TClientWS::Executa(mw.Base(), "TTesteAPI/Eco", SessaoMiddleware, TJSONValue::object(), true, 5, retorno);
    // A refused login leaves the session at 0, and the reason reaches the caller through the reply
    // to the service call.
    EXPECT_EQ(SessaoMiddleware, 0);
    EXPECT_EQ(TClientWS::TrataRetorno(retorno, true)->GetControle()->Texto, "Acesso negado");
}

// Three failures with no reply at all: nobody listening, silence on the session request and
// silence on the service request. They are raised as exceptions whose texts tell the cases apart.
TEST_F(ClienteMiddleware, UnreachableOrSilentMiddlewareFailsAsAConnectionError) {
    QString fechado;
    {
        // Port 0 lets the system choose a free one. The server closes at the end of the block,
        // which leaves an address where nothing is listening.
        QTcpServer s;
        ASSERT_TRUE(s.listen(QHostAddress::LocalHost, 0));
        fechado = TClientWS::MontaBaseURL("127.0.0.1", QString::number(s.serverPort()));
    }
    // Starts with a text so that the check below can show that a failed call clears it; a caller
    // cannot mistake an older reply for a new one.
    QString retorno = "antes";
    const QString recusado = textoDaExcecao([&] {
        TClientWS::Executa(fechado, kServicoConsultaPlaca, SessaoMiddleware, TJSONValue::object(), true, 5,
                           retorno);
    });
    // The message is built in layers: the service asked for, then the failed connection, and at
    // the end the method and the address that was tried.
    EXPECT_TRUE(recusado.startsWith(
        "Erro ao executar serviço [TVeiculoAPI/ConsultaPlaca] : Erro ao realizar conexão com o Middleware: "))
        << recusado.toStdString();
    EXPECT_TRUE(recusado.contains("Conecta"));
    EXPECT_TRUE(recusado.endsWith("[TClientWS.ConectaMiddleware]. Endereço WS: " + fechado))
        << recusado.toStdString();
    EXPECT_TRUE(retorno.isEmpty());

    // accepts the connection and never answers: the configured wait ends the call
    MiddlewareSimulado mw;
    // The third value tells the simulated middleware to accept the request and send nothing back.
    mw.respostaSessao = [] { return Resposta{200, "", true}; };
    const QString silencio = textoDaExcecao([&] {
        // The wait of 1 second keeps the test short, and the same number must appear in the
        // message.
        TClientWS::Executa(mw.Base(), kServicoConsultaPlaca, SessaoMiddleware, TJSONValue::object(), true, 1,
                           retorno);
    });
    EXPECT_TRUE(silencio.contains("O Middleware não respondeu dentro do tempo limite de 1 segundo(s)."))
        << silencio.toStdString();
    EXPECT_TRUE(silencio.contains("Conecta"));

    // the same on the service call itself, after a session was opened
    mw.respostaSessao = nullptr;
    mw.respostaServico = [](const Pedido&) { return Resposta{200, "", true}; };
    const QString servico = textoDaExcecao([&] {
        TClientWS::Executa(mw.Base(), "TTesteAPI/Eco", SessaoMiddleware, TJSONValue::object(), true, 1,
                           retorno);
    });
    // The session was opened here, so the text goes straight from the service name to the timeout,
    // without the connection part and the address seen above.
    EXPECT_EQ(servico, "Erro ao executar serviço [TTesteAPI/Eco] : O Middleware não respondeu dentro do "
                       "tempo limite de 1 segundo(s).");
}

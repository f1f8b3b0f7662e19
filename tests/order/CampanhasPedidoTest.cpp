// The discount campaigns' rules without a database: the document the order sends, the reading
// of the middleware's reply, what a reply gives each line and the coupon's validity.

#include "order/NVUCampanhasPedido.h"

#include "foundation/NVUJSONUtil.h"

#include <gtest/gtest.h>

using namespace CampanhasPedido;

namespace {

// Builds a line whose table price (PRECOV) and own price (VLRITE) are given apart, so a test can
// tell which of the two was sent. The remaining fields are fixed defaults that a test overrides
// after the call. CODMAT keeps its leading spaces, since the padding is expected in the product
// key.
TLinha Linha(int numite, double qtd, double precov, double vlrite) {
    TLinha l;
    l.NUMITE = numite;
    l.QTDITE = qtd;
    l.PRECOV = precov;
    l.VLRITE = vlrite;
    l.VLRENT = precov;
    l.PROMOC = "N";
    l.FILMAT = "001";
    l.CODMAT = "  101";
    l.CODCOR = 3;
    l.CODTAM = 4;
    l.REFPRO = "7891";
    return l;
}

// A reply document: items (NUMITE, campaigns as {branch, sequence, coupon branch, quantity, net}).
struct CampanhaResposta {
    // A null filcup means a campaign without coupon. It is the only one of the three pointers that
    // may be null.
    const char *fil, *seq, *filcup;
    // liquido is signed: below zero it is a discount, above zero a surcharge.
    double qtd, liquido;
};
// Returns the reply as text, so the tests go through LeRetorno as well. A vector of pairs, rather
// than a map, keeps the items in the order written, and the test of ignored lines relies on that
// order.
QString Resposta(const std::vector<std::pair<int, std::vector<CampanhaResposta>>>& itens) {
    TJSONValue lista = TJSONValue::array();
    for (const auto& [numite, campanhas] : itens) {
        TJSONValue cs = TJSONValue::array();
        for (const CampanhaResposta& c : campanhas) {
            TJSONValue campanha{{"Filial", c.fil}, {"Sequen", c.seq}};
            // The check must come before the key is built, because a std::string cannot be made
            // from a null pointer. For "001" the key becomes "001    7".
            if (c.filcup)
                campanha["Cupom"] = TJSONValue{
                    {"Chave", std::string(c.filcup) + "    7"}, {"Filial", c.filcup}, {"Sequen", "    7"}};
            // The signed net is split into two amounts that are never negative: -6 gives a
            // discount of 6, a surcharge of 0 and a net of -6.
            cs.push_back({{"CampanhaDeDesconto", campanha},
                          {"QuantidadeAtendida", c.qtd},
                          {"ValorTotalDesconto", c.liquido < 0 ? -c.liquido : 0},
                          {"ValorTotalAcrescimo", c.liquido > 0 ? c.liquido : 0},
                          {"ValorTotalAcrescimoDesconto", c.liquido}});
        }
        lista.push_back({{"NumeroItem", numite}, {"ItensCampanha", cs}});
    }
    TJSONValue r{{"result",
                  {{"controle", {{"err", false}, {"cod", "1"}, {"msg", "OK"}}},
                   {"conteudo", {{"livre", {{"Chave", "001O00000002"}, {"Itens", lista}}}}}}}};
    return QString::fromStdString(r.dump());
}

} // namespace

TEST(CampanhasPedido, DocumentoEnviado) {
    TCabecalho c;
    c.CODFIL = "001";
    c.TIPPED = "O";
    c.NUMPED = "00000002";
    c.PED_EM = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
    // Deliberately not the sum of the lines, which would be 4 x 12.5 + 2 x 18 = 86, so the
    // ValorTotal check proves that the header's total is sent, and with its third decimal.
    c.TOTITE = 123.456;
    c.FILCLI = "001";
    c.CODCLI = "    12";
    c.FILPRE = "001";
    c.CODPRE = "1";
    c.FILPGT = "001";
    c.CODPGT = "  1";
    auto d = NovoDocumento(c);
    TLinha tabela = Linha(1, 4, 12.5, 11);
    TLinha acordo = Linha(2, 2, 20, 18);
    // Apart from number, quantity and prices, only PERDXC and PROMOC distinguish this line from
    // the first, and both of its flags are expected to be true.
    acordo.PERDXC = 5;
    acordo.PROMOC = "Q";
    AdicionaItem(*d, tabela);
    AdicionaItem(*d, acordo);
    AdicionaCupom(*d, c); // no number: no coupon
    TJSONValue o = Requisicao(*d);
    ASSERT_TRUE(o.contains("Documento"));
    // A reference into o, which therefore has to outlive it. The assertion above matters because
    // indexing a non-const JSON object with an absent key would insert a null instead of failing.
    const TJSONValue& doc = o["Documento"];
    EXPECT_EQ(doc["Chave"], "001O00000002");
    EXPECT_EQ(doc["Filial"], "001");
    EXPECT_EQ(doc["CanalVenda"], "L");
    EXPECT_EQ(doc["TabelaDePrecos"]["Codigo"], 1);
    EXPECT_EQ(doc["PlanoDePagamento"]["Chave"], "001  1");
    EXPECT_DOUBLE_EQ(doc["ValorTotal"].get<double>(), 123.456);
    ASSERT_EQ(doc["Itens"].size(), 2u);
    const TJSONValue& i1 = doc["Itens"][0];
    EXPECT_EQ(i1["NumeroItem"], 1);
    EXPECT_EQ(i1["PossuiAcordoComercial"], false);
    EXPECT_DOUBLE_EQ(i1["ValorUnitario"].get<double>(), 12.5); // the table price
    EXPECT_DOUBLE_EQ(i1["ValorTotal"].get<double>(), 50);
    EXPECT_EQ(i1["PrecoPromocinal"], false);
    // Branch, material, colour and size joined by hyphens, with the material's padding kept and
    // the two numbers unpadded.
    EXPECT_EQ(i1["ProdutoServico"]["Chave"], "001-  101-3-4");
    const TJSONValue& i2 = doc["Itens"][1];
    EXPECT_EQ(i2["PossuiAcordoComercial"], true);
    EXPECT_DOUBLE_EQ(i2["ValorUnitario"].get<double>(), 18); // an agreement goes at its own price
    EXPECT_DOUBLE_EQ(i2["ValorTotalSemAcrescimoDesconto"].get<double>(), 36);
    EXPECT_EQ(i2["PrecoPromocinal"], true);
    EXPECT_TRUE(doc["Cupons"].empty());

    // The same document is extended rather than rebuilt, so this also shows that Requisicao can be
    // called again after a later addition.
    c.FILCUP = "001";
    c.SEQCUP = "         1";
    c.CUP_NUMERO = "PINTURA10";
    AdicionaCupom(*d, c);
    // Taken by value, because the object returned by Requisicao is gone at the end of the
    // statement.
    const TJSONValue com = Requisicao(*d)["Documento"];
    ASSERT_EQ(com["Cupons"].size(), 1u);
    EXPECT_EQ(com["Cupons"][0]["Chave"], "001         1");
}

// -10.00 on a line of quantity 4 takes 2.50 from the table price; each campaign gets its link
// with a positive value; lines the reply cannot be applied to are left out and named.
TEST(CampanhasPedido, AplicacoesDoRetorno) {
    TRetorno r =
        LeRetorno(Resposta({{1, {{"001", "         1", nullptr, 4, -6}, {"001", "         2", "001", 4, -4}}},
                            {2, {}},
                            {3, {{"001", "         1", nullptr, 1, -1}}},
                            {9, {{"001", "         1", nullptr, 1, -1}}},
                            {4, {{"001", "         1", nullptr, 1, -50}}}}));
    ASSERT_EQ(r.Situacao, TSituacaoRetorno::Lido);
    ASSERT_TRUE(r.Documento->TemCampanhaAplicada());
    const std::map<int, TLinhaPreco> linhas{{1, {4, 12.5}}, {2, {1, 10}}, {3, {0, 10}}, {4, {1, 30}}};
    QStringList ignorados;
    const auto a = Aplicacoes(*r.Documento, linhas, ignorados);
    // Fatal on failure, since the checks below index into the list.
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].NUMITE, 1);
    EXPECT_DOUBLE_EQ(a[0].Valor, -10);
    EXPECT_DOUBLE_EQ(a[0].VLRITE, 10);
    ASSERT_EQ(a[0].Vinculos.size(), 2u);
    EXPECT_EQ(a[0].Vinculos[0].SEQCPR, "         1");
    EXPECT_DOUBLE_EQ(a[0].Vinculos[0].VLRMOV, 6);
    EXPECT_DOUBLE_EQ(a[0].Vinculos[0].QTDMOV, 4);
    EXPECT_TRUE(a[0].Vinculos[0].FILCUP.isEmpty());
    EXPECT_DOUBLE_EQ(a[0].Vinculos[1].VLRMOV, 4);
    EXPECT_EQ(a[0].Vinculos[1].FILCUP, "001");
    EXPECT_EQ(a[0].Vinculos[1].SEQCUP, "    7");
    // a line without campaigns only gets its values refreshed
    EXPECT_EQ(a[1].NUMITE, 2);
    EXPECT_DOUBLE_EQ(a[1].Valor, 0);
    EXPECT_TRUE(a[1].Vinculos.empty());
    // quantity 0, a line the order does not have, a price below zero
    ASSERT_EQ(ignorados.size(), 3);
    // The space after the number keeps "Item 3" from also matching "Item 30". The messages follow
    // the order of the reply, 3, 9, 4, not the order of the numbers.
    EXPECT_TRUE(ignorados[0].startsWith("Item 3 ")) << ignorados[0].toStdString();
    EXPECT_TRUE(ignorados[1].startsWith("Item 9 ")) << ignorados[1].toStdString();
    EXPECT_TRUE(ignorados[2].startsWith("Item 4 ")) << ignorados[2].toStdString();
}

// An error at the top level and a control block with err set give the same situation, each with
// its own text. Without err, a missing "livre" means no content, while an empty item list still
// counts as read.
TEST(CampanhasPedido, LeituraDoRetorno) {
    const struct {
        const char* retorno;
        TSituacaoRetorno situacao;
        const char* mensagem;
    } casos[] = {
        {R"({"error":"Falha interna"})", TSituacaoRetorno::ErroControle, "Falha interna"},
        {R"({"result":{"controle":{"err":true,"cod":"2","msg":"Campanha bloqueada"}}})",
         TSituacaoRetorno::ErroControle, "Campanha bloqueada"},
        {R"({"result":{"controle":{"err":false,"cod":"1","msg":"OK"}}})", TSituacaoRetorno::SemConteudo, ""},
        {R"({"result":{"controle":{"err":false,"cod":"1","msg":"OK"},"conteudo":{}}})",
         TSituacaoRetorno::SemConteudo, ""},
        {R"({"result":{"controle":{"err":false,"cod":"1","msg":"OK"},"conteudo":{"livre":{"Itens":[]}}}})",
         TSituacaoRetorno::Lido, ""},
    };
    for (const auto& c : casos) {
        const TRetorno r = LeRetorno(QString::fromUtf8(c.retorno));
        EXPECT_EQ(r.Situacao, c.situacao) << c.retorno;
        // The "OK" of an accepted reply is not passed on: the message is expected to be empty
        // unless the control reports an error.
        EXPECT_EQ(r.MensagemControle, QString::fromUtf8(c.mensagem)) << c.retorno;
    }
    // Being read and having something to apply are separate answers: this reply yields a document,
    // but one without any campaign. It also shows that "cod" and "msg" may be absent.
    EXPECT_FALSE(LeRetorno(R"({"result":{"controle":{"err":false},"conteudo":{"livre":{"Itens":[]}}}})")
                     .Documento->TemCampanhaAplicada());
}

// Limits count by whole day and include both ends. A null date sets no limit, and neither does
// 1899-12-30, which as a final date would otherwise make the coupon expired.
TEST(CampanhasPedido, ValidadeDoCupom) {
    // The afternoon hour matters: a coupon ending this day is stored as 00:00, so comparing full
    // timestamps would refuse it 15.5 hours too early.
    const QDateTime pedido(QDate(2026, 12, 14), QTime(15, 30));
    const QDateTime hoje(QDate(2026, 12, 14), QTime(0, 0));
    const auto dia = [&](int d) { return hoje.addDays(d); };
    const struct {
        const char* caso;
        const char* ativo;
        QDateTime ini, fim;
        QString problemas;
    } casos[] = {
        {"válido desde o dia do pedido", "T", hoje, dia(10), QString()},
        {"sem datas", "T", QDateTime(), QDateTime(), QString()},
        {"último dia, pedido à tarde", "T", dia(-10), hoje, QString()},
        {"começa depois", "T", dia(1), dia(10), "Cupom está fora da validade inicial."},
        {"terminou antes", "T", dia(-10), dia(-1), "Cupom está fora da validade final."},
        {"inativo e vencido", "F", dia(-10), dia(-1),
         "Cupom está desativo.\r\nCupom está fora da validade final."},
        {"data zero não conta", "T", QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
         QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QString()},
    };
    for (const auto& c : casos) {
        TCupom cupom;
        cupom.CUPATI = c.ativo;
        cupom.DATINI = c.ini;
        cupom.DATFIM = c.fim;
        // The whole text is compared, so when several problems apply their order and the line
        // break between them count too, with no break at the end.
        EXPECT_EQ(ProblemasCupom(cupom, pedido), c.problemas) << c.caso;
    }
}

// The order screen's small rules without a database: the order number's text, the observation
// size, the link restriction, the stock warning, the stock location of a delivery type, the
// technician's mark and the items tab's payment-type message.

#include "order/NVURegrasAuxiliaresPedido.h"

#include <gtest/gtest.h>

using namespace RegrasAuxiliares;

TEST(RegrasAuxiliaresPedido, FormataNumPed) {
    const struct {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {" 4567 ", "00004567"},     {"123", "00000123"},          {"90000012", "90000012"},
        {"1234567890", "34567890"}, {"12345678901", "345678901"}, // longer texts are never cut at the right
        {"", "00000000"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(FormataNumPed(QString::fromUtf8(c.texto)), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(RegrasAuxiliaresPedido, TamanhoObservacao) {
    const QString venda = QStringLiteral("venda");
    const struct {
        QStringList linhas;
        int maxLinhas, maxColunas;
        QString mensagem;
        int linhasFicam;
    } casos[] = {
        // five lines, two of them blank: three remain and fit
        {{"um", "  ", "dois", "", "três"}, 3, 10, QString(), 3},
        {{"um", "dois", "três", "quatro"},
         3,
         10,
         QStringLiteral("Máximo de Linhas (3) excedido para observação de venda."),
         4},
        {{"um", "uma linha longa"},
         3,
         10,
         QStringLiteral("Máximo de Colunas (10) excedido para observação de venda."),
         2},
        // a limit of 0 switches the check off (the blank lines still go)
        {{"um", "dois", "três", "quatro", ""}, 0, 10, QString(), 4},
        {{"uma linha longa demais"}, 3, 0, QString(), 1},
    };
    for (const auto& c : casos) {
        QStringList l = c.linhas;
        EXPECT_EQ(ConfereTamanhoObservacao(l, c.maxLinhas, c.maxColunas, venda), c.mensagem)
            << c.linhas.join('|').toStdString();
        EXPECT_EQ(l.size(), c.linhasFicam);
    }
    QStringList orcamento{"1", "2"};
    EXPECT_EQ(ConfereTamanhoObservacao(orcamento, 1, 5, QStringLiteral("orçamento")),
              QStringLiteral("Máximo de Linhas (1) excedido para observação de orçamento."));
}

TEST(RegrasAuxiliaresPedido, RestricaoCliente) {
    const struct {
        const char *fil, *cod, *restricao;
        bool esperado;
    } casos[] = {
        {"001", "    12", "T", true},  {"001", "    12", "F", false}, {"001", "    12", "", false},
        {"001", "     1", "T", false}, // the consumer-sale customer, whatever the switch says
        {"001", "1", "T", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RestricaoCliente(c.fil, c.cod, "001", "     1", c.restricao), c.esperado)
            << c.cod << c.restricao;
}

TEST(RegrasAuxiliaresPedido, AvisoEstoque) {
    TEstoqueLinha base;
    base.TIPENT = "1";
    base.NUMFOR = "";
    base.REFPRO = "7891";
    base.VALEST = "T";
    base.TIPPRO = 0;
    const struct {
        const char* caso;
        std::function<void(TEstoqueLinha&)> muda;
        double saldo, quantidade;
        bool avisa;
    } casos[] = {
        {"saldo basta", [](TEstoqueLinha&) {}, 5, 5, false},
        {"falta", [](TEstoqueLinha&) {}, 4, 5, true},
        {"serviço", [](TEstoqueLinha& l) { l.TIPPRO = 1; }, 0, 5, false},
        {"tipo 2", [](TEstoqueLinha& l) { l.TIPPRO = 2; }, 0, 5, false},
        {"sem estoque permitido, entrega futura",
         [](TEstoqueLinha& l) {
             l.VendeSemEstoque = true;
             l.TIPENT = "5";
         },
         0, 5, false},
        {"sem estoque permitido, outra entrega", [](TEstoqueLinha& l) { l.VendeSemEstoque = true; }, 0, 5,
         true},
        {"estoque externo sem fornecedor", [](TEstoqueLinha& l) { l.ValidaEstoqueExterno = true; }, 0, 5,
         false},
        {"estoque externo com fornecedor",
         [](TEstoqueLinha& l) {
             l.ValidaEstoqueExterno = true;
             l.NUMFOR = "L1";
         },
         0, 5, true},
        {"não valida estoque", [](TEstoqueLinha& l) { l.VALEST = "F"; }, 0, 5, false},
        {"sob encomenda", [](TEstoqueLinha& l) { l.TIPENT = "7"; }, 0, 5, false},
        {"validação desligada", [](TEstoqueLinha& l) { l.ValidaEstoqueOrder = false; }, 0, 5, false},
        {"tinta", [](TEstoqueLinha& l) { l.Tinta = true; }, 0, 5, false},
        {"sem referência", [](TEstoqueLinha& l) { l.REFPRO = " "; }, 0, 5, false},
        // pending entries less pending exits, as a positive figure, weigh against the balance
        {"pendente conta",
         [](TEstoqueLinha& l) {
             l.ConsideraEntradaPendente = true;
             l.QTDENT_PEN = 2;
         },
         6, 5, true},
        {"pendente não considerado", [](TEstoqueLinha& l) { l.QTDENT_PEN = 2; }, 6, 5, false},
    };
    for (const auto& c : casos) {
        TEstoqueLinha l = base;
        c.muda(l);
        EXPECT_EQ(AvisaEstoque(l, c.saldo, c.quantidade), c.avisa) << c.caso;
    }
    TEstoqueLinha p = base;
    p.ConsideraEntradaPendente = p.ConsideraSaidaPendente = true;
    p.QTDENT_PEN = 1;
    p.QTDSAI_PEN = 4;
    EXPECT_DOUBLE_EQ(Pendente(p), 3);
}

// A branch with only the location of delivery type 2: choosing 2 sets it, the other types leave
// the line alone; 4 and 6 never change it, even when the branch names a location for them.
TEST(RegrasAuxiliaresPedido, EstoquePorTipoEntrega) {
    TEstoquesTipoEntrega so2;
    so2.Tipo[2] = 7;
    EXPECT_FALSE(so2.Vazio());
    EXPECT_EQ(EstoquePorTipoEntrega(so2, 2), std::optional<int>(7));
    for (int t : {0, 1, 3, 4, 5, 6, 7, 9})
        EXPECT_FALSE(EstoquePorTipoEntrega(so2, t)) << t;
    TEstoquesTipoEntrega todos;
    for (int t : {0, 1, 2, 3, 4, 5, 7})
        todos.Tipo[t] = 10 + t;
    EXPECT_FALSE(EstoquePorTipoEntrega(todos, 4));
    EXPECT_FALSE(EstoquePorTipoEntrega(todos, 6));
    EXPECT_EQ(EstoquePorTipoEntrega(todos, 7), std::optional<int>(17));
    TEstoquesTipoEntrega vazio;
    vazio.Tipo[1] = QString(" ");
    EXPECT_TRUE(vazio.Vazio());
}

TEST(RegrasAuxiliaresPedido, InstalacaoETipoPagamento) {
    EXPECT_EQ(InstalacaoTecnico("T"), "T");
    for (const char* outro : {"F", "U", "", "t"})
        EXPECT_EQ(InstalacaoTecnico(outro), "U") << outro;

    // lines 2 and 5 with equipment and without payment type: one text naming both; line 3 has
    // no equipment and is not listed
    const std::vector<TItemTipoPagamento> linhas{
        {1, false, true}, {2, true, true}, {3, true, false}, {4, false, false}, {5, true, true}};
    EXPECT_EQ(ItensSemTipoPagamento(linhas),
              QStringLiteral("O Tipo de Pagamento não foi informado para o Item nro: 2\n\r"
                             "O Tipo de Pagamento não foi informado para o Item nro: 5"));
    EXPECT_TRUE(ItensSemTipoPagamento({{3, true, false}}).isEmpty());
}

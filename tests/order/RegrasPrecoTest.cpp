// The pricing rules without a data set: the totals of the lines and the grand total, the price
// a line gets from its price table and promotions, the lot rebate and the maximum discount.

#include "order/NVUPrecoLinha.h"
#include "order/NVUTotaisPedido.h"

#include <gtest/gtest.h>

namespace totais {
using namespace TotaisPedido;

namespace {

TLinha Linha(const char* flgest, double qtd, double vlrite, double vlrent = 0, const char* ref = "REF") {
    TLinha l;
    l.FLGEST = QLatin1String(flgest);
    l.QTDITE = qtd;
    l.VLRITE = vlrite;
    l.VLRENT = vlrent ? vlrent : vlrite;
    l.VLRCUS = qtd * vlrite;
    l.REFPRO = QLatin1String(ref);
    return l;
}

TSomaLinhas Soma(const std::vector<TLinha>& linhas, const QString& referencia = QString(),
                 bool isenta = false, const char* descpmord = "T") {
    return SomaLinhas(linhas, {}, isenta, QLatin1String(descpmord), referencia);
}

} // namespace

TEST(TotaisPedido, SemLinhasTudoZero) {
    const TSomaLinhas s = Soma({}, QStringLiteral("REF"));
    EXPECT_EQ(s.TOTITE, 0);
    EXPECT_EQ(s.TOTQTDITE, 0);
    EXPECT_EQ(s.PESBRU, 0);
    EXPECT_EQ(s.PERMCPTOT, 0);
    EXPECT_FALSE(s.Repetida);
}

// Each line state counts in its own sums: cancelled lines only in the discounts and the margin,
// invoiced ones whole (what was sold, however much of it was delivered) but not as promotions.
TEST(TotaisPedido, EstadosDasLinhas) {
    TLinha aberta = Linha("A", 2, 10.00, 12.00);
    aberta.TOTDES = -4.004;
    aberta.PESLIQ = 1.5;
    aberta.PESBRU = 2;
    aberta.TIPENT = QStringLiteral("1");
    aberta.VLRMCP = 3;
    aberta.PRE_PRECOV = 12;
    TLinha cancelada = Linha("C", 5, 7.00);
    cancelada.TOTDES = -1.50;
    cancelada.PESBRU = 10;
    cancelada.VLRMCP = 1;
    cancelada.PRE_PRECOV = 7;
    cancelada.PROMOC = QStringLiteral("Q");
    TLinha faturada = Linha("E", 4, 5.00);
    faturada.PESBRU = 1;
    faturada.TIPENT = QStringLiteral("0");
    faturada.PROMOC = QStringLiteral("Q");
    faturada.TEMDES = QStringLiteral("F");
    const TSomaLinhas s = Soma({aberta, cancelada, faturada});
    EXPECT_DOUBLE_EQ(s.TOTITE, 20.00 + 20.00); // the invoiced line on its 4 units sold
    EXPECT_DOUBLE_EQ(s.TOTENTITE, 24.00 + 20.00);
    EXPECT_DOUBLE_EQ(s.TOTDESITE, -4.00 - 1.50); // cancelled included, each rounded
    EXPECT_DOUBLE_EQ(s.TOTQTDITE, 2 + 4);        // open and invoiced lines
    EXPECT_DOUBLE_EQ(s.TOTPRM, 0);               // neither the cancelled nor the invoiced line
    EXPECT_DOUBLE_EQ(s.TOTPRMSEMDES, 0);
    EXPECT_DOUBLE_EQ(s.PESLIQ, 3);
    EXPECT_DOUBLE_EQ(s.PESBRU, 4 + 4);     // invoiced weights on QTDITE, cancelled none
    EXPECT_DOUBLE_EQ(s.PESBRU_ENT, 4);     // TIPENT "0": the customer takes it
    EXPECT_DOUBLE_EQ(s.VLRMCPTOT, 3 + 1);  // the cancelled line's margin counts
    EXPECT_DOUBLE_EQ(s.PERMCPTOT, 6.7797); // 4 / (24 + 35) x 100
}

TEST(TotaisPedido, EntidadeIsentaTiraOICMSIsento) {
    TLinha l = Linha("A", 2, 10.00);
    l.ISEICM = 3.40;
    EXPECT_DOUBLE_EQ(Soma({l}, QString(), true).TOTITE, 16.60);
    EXPECT_DOUBLE_EQ(Soma({l}, QString(), false).TOTITE, 20.00);
}

TEST(TotaisPedido, EntregaSemRetirada) {
    std::vector<TLinha> linhas;
    for (const char* tipent : {"0", "3", "1", "2"}) {
        TLinha l = Linha("A", 1, 1);
        l.PESBRU = 10;
        l.TIPENT = QLatin1String(tipent);
        linhas.push_back(l);
    }
    const TSomaLinhas s = Soma(linhas);
    EXPECT_DOUBLE_EQ(s.PESBRU, 40);
    EXPECT_DOUBLE_EQ(s.PESBRU_ENT, 20);
}

TEST(TotaisPedido, ReferenciaRepetida) {
    struct Caso {
        const char* estado2;
        const char* ref2;
        const char* testada;
        bool repetida;
    } casos[] = {
        {"A", "TINTA", "TINTA", true},  // two open lines
        {"C", "TINTA", "TINTA", false}, // an open and a cancelled line
        {"A", "ROLO", "TINTA", false},  // different references
        {"R", "TINTA", " TINTA", true}, // compared padded to 20
        {"A", "TINTA", "ROLO", false},  // another reference is repeated, not this one
    };
    for (const Caso& c : casos) {
        const TSomaLinhas s =
            Soma({Linha("A", 1, 1, 0, "TINTA"), Linha(c.estado2, 1, 1, 0, c.ref2)}, QLatin1String(c.testada));
        EXPECT_EQ(s.Repetida, c.repetida) << c.estado2 << " " << c.ref2 << " " << c.testada;
    }
}

TEST(TotaisPedido, PromocoesSemDescontoDoPedido) {
    struct Caso {
        const char* temdes;
        const char* descpmord;
        double semDesconto;
    } casos[] = {{"F", "T", 20}, {"T", "F", 0}, {"X", "F", 20}, {"X", "T", 0}};
    for (const Caso& c : casos) {
        TLinha l = Linha("A", 2, 10);
        l.PROMOC = QStringLiteral("E");
        l.TEMDES = QLatin1String(c.temdes);
        const TSomaLinhas s = Soma({l, Linha("A", 1, 5)}, QString(), false, c.descpmord);
        EXPECT_DOUBLE_EQ(s.TOTPRM, 20) << c.temdes << c.descpmord;
        EXPECT_DOUBLE_EQ(s.TOTPRMSEMDES, c.semDesconto) << c.temdes << c.descpmord;
    }
}

TEST(TotaisPedido, MargemDosDetalhes) {
    TLinha kit = Linha("A", 2, 50);
    kit.TemDetalhe = true;
    kit.VLRMCP = 99; // its margin comes from the detail lines
    kit.PRE_PRECOV = 99;
    TLinha simples = Linha("A", 1, 10);
    simples.VLRMCP = 2;
    simples.PRE_PRECOV = 10;
    const TSomaLinhas s =
        SomaLinhas({kit, simples}, {{3, 20, 2}, {1, 10, 1}}, false, QStringLiteral("T"), QString());
    EXPECT_TRUE(s.TemDetalhe);
    EXPECT_DOUBLE_EQ(s.VLRMCPTOT, 2 + 3 + 1);
    EXPECT_DOUBLE_EQ(s.PERMCPTOT, 10); // 6 / (10 + 40 + 10) x 100
}

TEST(TotaisPedido, TotalGeral) {
    TCabecalho c;
    c.TOTITE = 1000;
    c.TOTSUB = 50;
    c.TOTVLRIPIFRE = 5;
    c.VLRFRE = 30;
    c.VLRSAD = 12;
    c.PLA_DE1IDE = 2;
    c.TotalParcelas = 1096.999;
    c.JurosParcelas = 7;
    c.VLRDES = -100;
    c.TOTPRMSEMDES = 200;
    c.EntradaIdeal = 300;
    c.TAXDES_ACRE = 3;
    TTotalGeral t = TotalGeral(c);
    EXPECT_DOUBLE_EQ(t.JURPAR, 7);
    EXPECT_DOUBLE_EQ(t.VLRTOT, 1000 + 50 + 5 + 7 + 30 - 100 + 12);
    EXPECT_DOUBLE_EQ(t.VLRTOT_BRU, 1000 + 50 + 5 - 100 - 20);
    EXPECT_DOUBLE_EQ(t.VLRTOTPAR, 1097.00);
    ASSERT_TRUE(t.TAXDES);
    EXPECT_DOUBLE_EQ(*t.TAXDES, -20); // -100 x 100 / (1000 - 200 - 300)
    EXPECT_DOUBLE_EQ(t.TAXDES_DESC, 20);
    EXPECT_DOUBLE_EQ(t.TAXDES_ACRE, 3); // a discount leaves the surcharge rate as it was

    c.VLRDES = 70; // a surcharge: its base leaves the promotions in
    c.TAXDES_DESC = 4;
    t = TotalGeral(c);
    EXPECT_DOUBLE_EQ(*t.TAXDES, 10); // 70 x 100 / (1000 - 300)
    EXPECT_DOUBLE_EQ(t.TAXDES_ACRE, 10);
    EXPECT_DOUBLE_EQ(t.TAXDES_DESC, 4);

    c.Servicos = 150.004;
    EXPECT_DOUBLE_EQ(TotalGeral(c).VLRTOTPAR, 1247.00);
}

TEST(TotaisPedido, TaxaComBaseZeroEDescontoRemovido) {
    TCabecalho c;
    c.TOTITE = 300;
    c.TOTPRMSEMDES = 100;
    c.EntradaIdeal = 200;
    c.VLRDES = -12.5;
    EXPECT_DOUBLE_EQ(*TotalGeral(c).TAXDES, -1250); // base 0 becomes 1

    c.VLRDES = 0.00001;
    c.TAXDES_ACRE = c.TAXDES_DESC = c.VLRDES_ACRE = c.VLRDES_DESC = 5;
    const TTotalGeral t = TotalGeral(c);
    EXPECT_FALSE(t.TAXDES); // null, not 0
    EXPECT_EQ(t.TAXDES_ACRE, 0);
    EXPECT_EQ(t.TAXDES_DESC, 0);
    EXPECT_EQ(t.VLRDES_ACRE, 0);
    EXPECT_EQ(t.VLRDES_DESC, 0);
}

// The profit and margin figures the line and header columns can hold.
TEST(TotaisPedido, LimitesDeLucroEMargem) {
    EXPECT_DOUBLE_EQ(PercentualLucroLinha(1234567), 999999.9999);
    EXPECT_DOUBLE_EQ(PercentualLucroLinha(-1234567), -999999.9999);
    EXPECT_DOUBLE_EQ(PercentualLucroLinha(999999.9999), 999999.9999);
    EXPECT_DOUBLE_EQ(PercentualLucroLinha(-12.5), -12.5);
    struct Caso {
        double fixa, lucro, base, permco, vlrmco;
    };
    const Caso linhas[] = {
        {5, 15, 100, 20, 20},             // an ordinary line
        {0, 999.99, 100, 999.99, 999.99}, // just under 1000 %
        {0, 1000, 100, 0, 0},             // 1000 % and above: nothing
        {0, 1500, 100, 0, 0},
        {5, -10, 100, 0, 0}, // no margin
        {10, 0, 0, 0, 0},    // no line value
    };
    for (const Caso& c : linhas) {
        const TMargem m = MargemLinha(c.fixa, c.lucro, c.base);
        EXPECT_DOUBLE_EQ(m.PERMCO, c.permco) << c.lucro;
        EXPECT_DOUBLE_EQ(m.VLRMCO, c.vlrmco) << c.lucro;
    }
    EXPECT_DOUBLE_EQ(PercentualMargemCabecalho(25, 200), 12.5);
    EXPECT_DOUBLE_EQ(PercentualMargemCabecalho(1000, 100), 9999999);
    EXPECT_DOUBLE_EQ(PercentualMargemCabecalho(-5, 100), 0);
    EXPECT_DOUBLE_EQ(PercentualMargemCabecalho(5, 0), 0);
    EXPECT_DOUBLE_EQ(PercentualLucroCabecalho(-30, 200), -15);
    EXPECT_DOUBLE_EQ(PercentualLucroCabecalho(-12345.67, 0.01), -999999.9999);
    EXPECT_DOUBLE_EQ(PercentualLucroCabecalho(12345.67, 0.01), 999999.9999);
    EXPECT_DOUBLE_EQ(PercentualLucroCabecalho(30, 0), 0);
}

} // namespace totais

// ---- line price ----

namespace preco {
using namespace PrecoLinha;

namespace {
TPrecoTabela Tabela(double precov, double precop = 0, const char* promoc = "N", double qtdcpm = 0) {
    TPrecoTabela p;
    p.Encontrado = true;
    p.PRECOV = precov;
    p.PRECOP = precop;
    p.PROMOC = QLatin1String(promoc);
    p.QTDCPM = qtdcpm;
    return p;
}
TLinha LinhaPreco(double qtd, const char* flgest = "A", const char* promoc = "N") {
    TLinha l;
    l.TIPPRO = QStringLiteral("0");
    l.FLGEST = QLatin1String(flgest);
    l.QTDITE = qtd;
    l.PROMOC = QLatin1String(promoc);
    return l;
}
const TCabecalho kNovo{QStringLiteral("T"), QStringLiteral("F")};
const TCabecalho kGravado{QStringLiteral("F"), QStringLiteral("F")};
} // namespace

TEST(PrecoLinha, LimiteDaPromocao) {
    struct Caso {
        double limite, qtd, vendidoAntes;
        bool aplica;
    } casos[] = {
        {10, 2, 8, true},    // 8 sold + 2 = 10: within
        {10, 3, 8, false},   // 11 passes it
        {0, 500, 900, true}, // no limit
        {10, 11, 0, false},  // the line alone passes it
        {10, 10, 0, true},   // the line alone takes the whole limit
        {10, 0, 10, false},  // limit reached by others, line without quantity
        {20, 3, 17, true},   // 12 reserved + 5 sold + 3
        {20, 4, 17, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(DentroDoLimite(c.limite, c.qtd, c.vendidoAntes + c.qtd), c.aplica)
            << c.limite << " " << c.qtd << " " << c.vendidoAntes;
}

TEST(PrecoLinha, PromocaoComLimite) {
    // within the limit: promotional price, the promotion's marks, reserved
    TResultado r = Calcula(Tabela(30, 25, "Q", 10), LinhaPreco(2), kNovo, 30, 0, 0, 10);
    EXPECT_DOUBLE_EQ(r.VLRITE, 25);
    EXPECT_DOUBLE_EQ(r.VLRENT, 25);
    EXPECT_EQ(r.Marcas, TMarcas::Promocao);
    EXPECT_EQ(r.PROMOC, QStringLiteral("Q"));
    EXPECT_TRUE(r.Reserva);
    EXPECT_TRUE(r.AvisoLote);
    // over it: table price, marks cleared, not reserved
    r = Calcula(Tabela(30, 25, "Q", 10), LinhaPreco(3), kNovo, 30, 0, 0, 11);
    EXPECT_DOUBLE_EQ(r.VLRITE, 30);
    EXPECT_DOUBLE_EQ(r.VLRENT, 30);
    EXPECT_EQ(r.Marcas, TMarcas::Limpa);
    EXPECT_FALSE(r.Reserva);
    EXPECT_FALSE(r.AvisoLote);
}

TEST(PrecoLinha, PromocaoSemLimite) {
    // a stored document keeps the caller's mark; an invoiced line keeps its marks
    TResultado r = Calcula(Tabela(30, 25, "E"), LinhaPreco(1, "A", "Q"), kGravado, 30, 0, 0, 0);
    EXPECT_EQ(r.PROMOC, QStringLiteral("Q"));
    EXPECT_EQ(r.Marcas, TMarcas::Promocao);
    EXPECT_FALSE(r.Reserva);
    r = Calcula(Tabela(30, 25, "E"), LinhaPreco(1, "A", "Q"), kNovo, 30, 0, 0, 0);
    EXPECT_EQ(r.PROMOC, QStringLiteral("E"));
    r = Calcula(Tabela(30, 25, "E", 10), LinhaPreco(1, "E", "N"), kNovo, 30, 0, 0, 1);
    EXPECT_EQ(r.PROMOC, QStringLiteral("N"));
    EXPECT_EQ(r.Marcas, TMarcas::Mantem);
    EXPECT_FALSE(r.Reserva);
    EXPECT_DOUBLE_EQ(r.VLRITE, 25);
}

TEST(PrecoLinha, SemPromocao) {
    struct Caso {
        const char* nome;
        TPrecoTabela P;
        TLinha linha;
        TCabecalho cab;
        double base, deside, inddes;
        bool acordo;
        bool mantem;
        double vlrite, vlrent;
        TMarcas marcas;
    } casos[] = {
        {"plan's share of the ideal discount", Tabela(120), LinhaPreco(1), kNovo, 100, 10, 50, false, false,
         95.0000, 120, TMarcas::Limpa},
        {"an agreement starts from the table", Tabela(120), LinhaPreco(1), kNovo, 100, 10, 50, true, false,
         120, 120, TMarcas::Limpa},
        {"plan without index", Tabela(120.12345), LinhaPreco(1), kNovo, 100, 10, 0, false, false, 120.1235,
         120.12345, TMarcas::Limpa},
        {"stored document: base less the plan's share", Tabela(120), LinhaPreco(1, "A", "Q"), kGravado, 100,
         10, 50, false, false, 95, 120, TMarcas::Mantem},
        {"invoiced line", Tabela(120), LinhaPreco(1, "E"), kNovo, 100, 10, 0, false, false, 100, 120,
         TMarcas::Mantem},
    };
    for (const Caso& c : casos) {
        TLinha l = c.linha;
        l.TemAcordo = c.acordo;
        const TResultado r = Calcula(c.P, l, c.cab, c.base, c.deside, c.inddes, 0);
        EXPECT_EQ(r.MantemPreco, c.mantem) << c.nome;
        EXPECT_DOUBLE_EQ(r.VLRITE, c.vlrite) << c.nome;
        EXPECT_DOUBLE_EQ(r.VLRENT, c.vlrent) << c.nome;
        EXPECT_EQ(r.Marcas, c.marcas) << c.nome;
    }
}

TEST(PrecoLinha, LinhasQueMantemOPreco) {
    TLinha servico = LinhaPreco(1);
    servico.TIPPRO = QStringLiteral("1");
    EXPECT_TRUE(Calcula(Tabela(0), servico, kNovo, 50, 0, 0, 0).MantemPreco);
    EXPECT_FALSE(Calcula(Tabela(10), servico, kNovo, 50, 0, 0, 0).MantemPreco);
    TLinha digitado = LinhaPreco(1);
    digitado.PrecoInformado = true;
    EXPECT_TRUE(Calcula(Tabela(10, 8, "Q"), digitado, kNovo, 50, 0, 0, 0).MantemPreco);
    TLinha x = LinhaPreco(1);
    x.TEMDES = QStringLiteral("X");
    EXPECT_TRUE(Calcula(Tabela(10), x, kNovo, 50, 0, 0, 0).MantemPreco);
    EXPECT_FALSE(Calcula(Tabela(10), x, {QStringLiteral("T"), QStringLiteral("T")}, 50, 0, 0, 0).MantemPreco);
}

TEST(PrecoLinha, SemLinhaNaTabela) {
    // the empty query's mark is not "N": every value 0 and an empty mark on a new document
    const TResultado r = Calcula(TPrecoTabela{}, LinhaPreco(1), kNovo, 50, 0, 0, 0);
    EXPECT_FALSE(r.MantemPreco);
    EXPECT_EQ(r.VLRITE, 0);
    EXPECT_EQ(r.VLRENT, 0);
    EXPECT_TRUE(r.PROMOC.isEmpty());
}

TEST(PrecoLinha, AbatimentoDoLote) {
    EXPECT_DOUBLE_EQ(AplicaAbatimentoLote(9.80, 10.00, 0.50), 9.30); // discounted by 0.20 only
    EXPECT_DOUBLE_EQ(AplicaAbatimentoLote(9.50, 10.00, 0.50), 9.50); // already 0.50 off
    EXPECT_DOUBLE_EQ(AplicaAbatimentoLote(9.00, 10.00, 0.50), 9.00);
    EXPECT_DOUBLE_EQ(AplicaAbatimentoLote(10.00, 10.00, 0), 10.00);
}

TEST(PrecoLinha, DescontoMaximo) {
    EXPECT_DOUBLE_EQ(DescontoMaximo(2, 5, -3), 10);
    EXPECT_DOUBLE_EQ(DescontoMaximo(2, 5, 3), 7);
    EXPECT_DOUBLE_EQ(DescontoMaximo(0, 0, 0), 0);
}

} // namespace preco

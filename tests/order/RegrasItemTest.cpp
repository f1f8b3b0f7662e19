// The quantity and price rules of an order line as plain rules, without a database: the sale
// multiple in hundredths, the limits of a quantity, the typed value turned into a unit price
// with the lot rebate granted on top, the derived fields, and the checks of a new price.

#include "order/NVURegrasPreco.h"
#include "order/NVURegrasQuantidade.h"

#include <functional>
#include <gtest/gtest.h>

using RegrasQuantidade::TMultiplo;
using A = TMultiplo::TAcao;

// The multiple is tried in whole hundredths, so 1.25 against 0.5 is 125 against 50: two and a half
// multiples, rounded up to the third, 1.5. A quantity or multiple of zero leaves nothing to check
// and gives SemMultiplo, not a refusal.
TEST(RegrasQuantidade, MultiploDeVenda) {
    struct Caso {
        double quantidade, multiplo;
        // Matters in these cases when the quantity is below one multiple: 4 against 6 is refused
        // without it and raised to 6 with it, while 8 against 6 suggests 12 either way.
        bool arredonda;
        A acao;
        // Compared just for Sugere; the zeros in the other rows are fillers.
        double sugestao;
    };
    const Caso casos[] = {
        {8, 6, true, A::Sugere, 12},
        {8, 6, false, A::Sugere, 12},
        {4, 6, false, A::Insuficiente, 0},
        {4, 6, true, A::Sugere, 6},
        {12, 6, false, A::Aceita, 0},
        {1.25, 0.5, true, A::Sugere, 1.5},
        {1.5, 0.5, true, A::Aceita, 0},
        {5, 0, true, A::SemMultiplo, 0},
        {0, 6, true, A::SemMultiplo, 0},
        // below one hundredth there is nothing to divide by
        {5, 0.001, true, A::SemMultiplo, 0},
    };
    for (const Caso& c : casos) {
        const TMultiplo m = RegrasQuantidade::VerificaMultiplo(c.quantidade, c.multiplo, c.arredonda);
        EXPECT_EQ(m.Acao, c.acao) << c.quantidade << " / " << c.multiplo;
        if (c.acao == A::Sugere) {
            EXPECT_DOUBLE_EQ(m.Sugestao, c.sugestao) << c.quantidade << " / " << c.multiplo;
        }
    }
    // The texts use a decimal comma and drop trailing zeros: 0.5 shows as 0,5 and 6 as 6, with no
    // fixed number of decimals.
    EXPECT_EQ(RegrasQuantidade::PerguntaSugestao(0.5, 1.5),
              QStringLiteral("A quantidade inserida deve ser um número múltiplo do número: 0,5.\r\nO sistema "
                             "sugere 1,5. Deseja adicionar essa quantidade ao item?"));
    EXPECT_EQ(
        RegrasQuantidade::TextoInsuficiente(6),
        QStringLiteral("A quantidade informada é insuficiente para ser inserida como um número múltiplo do "
                       "número: 6."));
    // Both the quantity and the last flag are needed for a refusal: 1 passes with the flag set,
    // and 2 passes once it is off. Here the quantity is written with four decimals, unlike the
    // similar message of VerificaLimites.
    EXPECT_EQ(RegrasQuantidade::RecusaLoteIndividualMultiplo(2, 1, true),
              QStringLiteral("Quantidade deve ser 1,0000 para produto com \"Lote Individualizado (DNA)\"."));
    EXPECT_TRUE(RegrasQuantidade::RecusaLoteIndividualMultiplo(1, 1, true).isEmpty());
    EXPECT_TRUE(RegrasQuantidade::RecusaLoteIndividualMultiplo(2, 1, false).isEmpty());
}

TEST(RegrasQuantidade, LimitesNaOrdem) {
    // A line that passes every limit, so a case's message comes from what that case changes. The
    // flags it leaves alone count too: 999999.9999 is accepted below with Decimal untouched, so
    // fractions must be allowed by default.
    RegrasQuantidade::TLimites base;
    base.REFPRO = QStringLiteral("101");
    base.QTDITE = 2;
    base.VLRITE = 10;
    struct Caso {
        std::function<void(RegrasQuantidade::TLimites&)> muda;
        // Empty means the line is accepted. The accented texts are plain char literals and so have
        // to be read as UTF-8 for the comparison.
        const char* mensagem;
    };
    // The second case breaks two rules at once, no product and quantity zero, and expects the
    // product message: this is what pins the order of the checks. The individual lot case without
    // a quantity of its own is refused because the base holds 2.
    const Caso casos[] = {
        {[](auto&) {}, ""},
        {[](auto& l) {
             l.REFPRO.clear();
             l.QTDITE = 0;
         },
         "Primeiro informe o produto."},
        {[](auto& l) {
             l.Decimal = false;
             l.QTDITE = 1.5;
         },
         "Item configurado para não permitir quantidade em decimais."},
        {[](auto& l) {
             l.Decimal = false;
             l.QTDITE = 3;
         },
         ""},
        {[](auto& l) { l.QTDITE = 0; }, "Quantidade deve ser maior que zero."},
        {[](auto& l) { l.QTDITE = -1; }, "Quantidade deve ser maior que zero."},
        {[](auto& l) { l.QTDITE = 1000000; }, "Quantidade deve ser menor que 999.999,9999."},
        {[](auto& l) { l.QTDITE = 999999.9999; }, ""},
        {[](auto& l) { l.LoteIndividual = true; },
         "Quantidade deve ser 1 para produto com \"Lote Individualizado (DNA)\"."},
        {[](auto& l) {
             l.LoteIndividual = true;
             l.QTDITE = 1;
         },
         ""},
        {[](auto& l) { l.VLRITE = 0; }, "Valor unitário deve ser maior que zero."},
        {[](auto& l) {
             l.VLRITE = 0;
             l.Servico = true;
         },
         ""},
    };
    int i = 0;
    for (const Caso& c : casos) {
        // A fresh copy for each case, so one case's changes don't reach the next.
        RegrasQuantidade::TLimites l = base;
        c.muda(l);
        EXPECT_EQ(RegrasQuantidade::VerificaLimites(l), QString::fromUtf8(c.mensagem)) << "case " << i++;
    }
}

TEST(RegrasQuantidade, FaltaDeEstoqueComPendentes) {
    // The two flags tell which of the amounts apply: the third argument brings in 5, the fourth
    // brings in 2. With both, the second is taken off the first, 5 - 2 = 3; alone, each stands in
    // full; with neither, nothing is pending.
    EXPECT_DOUBLE_EQ(RegrasQuantidade::Pendente(5, 2, true, true), 3);
    EXPECT_DOUBLE_EQ(RegrasQuantidade::Pendente(5, 2, false, true), 2);
    EXPECT_DOUBLE_EQ(RegrasQuantidade::Pendente(5, 2, true, false), 5);
    EXPECT_DOUBLE_EQ(RegrasQuantidade::Pendente(5, 2, false, false), 0);
    // Using up the stock exactly is no shortage: 10 - 7 leaves 3, so 3 fits and 3.0001 does not.
    EXPECT_FALSE(RegrasQuantidade::FaltaEstoque(10, 7, 3));
    EXPECT_TRUE(RegrasQuantidade::FaltaEstoque(10, 7, 3.0001));
}

namespace {
// Price and reference price start equal, so the line has no discount or surcharge until a test
// sets one.
RegrasPreco::TValores Linha(double vlrent, double qtd = 1) {
    RegrasPreco::TValores v;
    v.VLRENT = vlrent;
    v.VLRITE = vlrent;
    v.QTDITE = qtd;
    return v;
}
} // namespace

// Whatever is typed becomes a unit price; the lot rebate is granted on top.
TEST(RegrasPreco, CampoDigitadoViraPreco) {
    struct Caso {
        const char* campo;
        std::function<void(RegrasPreco::TValores&)> prepara;
        double vlrite, taxdes;
    };
    // Negative percents are discounts. The inner lambda holds per by value because it is called
    // after this one has returned.
    auto rebate = [](double per) {
        return [per](RegrasPreco::TValores& v) {
            v.LOT_PERABA = 5;
            v.TAXDES = per;
        };
    };
    // The rebate comes off a typed surcharge or an unchanged price: 3 - 5 = -2, price 98. It does
    // not add up with a typed discount; the larger of the two stands, so -2 becomes -5 but -8
    // stays -8 and not -13. Rebates given as an amount follow the same rule: 10 - 4 = 6 gives 106,
    // and a typed price of 90 is already 10 below, beyond the rebate of 5.
    const Caso casos[] = {
        {"TAXDES", rebate(0), 95, -5},
        {"TAXDES", rebate(3), 98, -2},
        {"TAXDES", rebate(-2), 95, -5},
        {"TAXDES", rebate(-8), 92, -8},
        {"VLRDES_ACRE",
         [](auto& v) {
             v.VLRDES_ACRE = 10;
             v.UNI_VLRABA = 4;
         },
         106, 6},
        {"VLRITE",
         [](auto& v) {
             v.VLRITE = 100;
             v.UNI_VLRABA = 5;
         },
         95, -5},
        {"VLRITE",
         [](auto& v) {
             v.VLRITE = 90;
             v.UNI_VLRABA = 5;
         },
         90, -10},
    };
    for (const Caso& c : casos) {
        RegrasPreco::TValores v = Linha(100);
        c.prepara(v);
        RegrasPreco::AplicaCampo(QLatin1String(c.campo), v, false);
        EXPECT_NEAR(v.VLRITE, c.vlrite, 1e-9) << c.campo;
        EXPECT_NEAR(v.TAXDES, c.taxdes, 1e-9) << c.campo;
    }

    // no reference price: a typed percent leaves the price alone
    RegrasPreco::TValores zero = Linha(0);
    zero.VLRITE = 7;
    // Taking 10 % off a reference of 0 would wipe out the price of 7.
    zero.TAXDES = -10;
    RegrasPreco::AplicaCampo(QStringLiteral("TAXDES"), zero, false);
    EXPECT_DOUBLE_EQ(zero.VLRITE, 7);

    RegrasPreco::TValores d = Linha(10);
    d.VLRDES_DESC = 1.5;
    // A leftover surcharge, which the typed discount has to clear. VLRDES_DESC is positive while
    // VLRDES and TAXDES carry the sign: 1.5 becomes -1.5 and -15 %.
    d.VLRDES_ACRE = 3;
    RegrasPreco::AplicaCampo(QStringLiteral("VLRDES_DESC"), d, false);
    EXPECT_DOUBLE_EQ(d.VLRDES, -1.5);
    EXPECT_DOUBLE_EQ(d.VLRITE, 8.5);
    EXPECT_NEAR(d.TAXDES, -15, 1e-9);
    EXPECT_DOUBLE_EQ(d.VLRDES_ACRE, 0);
    RegrasPreco::TValores negativo = Linha(10);
    // A negative discount is set to 0; otherwise it would turn into a surcharge of 1.
    negativo.VLRDES_DESC = -1;
    RegrasPreco::AplicaCampo(QStringLiteral("VLRDES_DESC"), negativo, false);
    EXPECT_DOUBLE_EQ(negativo.VLRDES_DESC, 0);
    EXPECT_DOUBLE_EQ(negativo.VLRITE, 10);

    // the table switch keeps the percent unless the agreement fixes a price
    RegrasPreco::TValores troca = Linha(100);
    troca.VLRITE = 90;
    troca.TAXDES = -3;
    RegrasPreco::AplicaCampo(QStringLiteral("VLRITE"), troca, true);
    EXPECT_DOUBLE_EQ(troca.TAXDES, -3);
    // Any fixed price brings the percent back in line with VLRITE; its amount is not used for
    // this, since 90 against 100 gives -10 although FIXDXC is 1.
    troca.FIXDXC = 1;
    RegrasPreco::AplicaCampo(QStringLiteral("VLRITE"), troca, true);
    EXPECT_NEAR(troca.TAXDES, -10, 1e-9);
}

// A total difference or a line total over the quantity: a typed line total is the price also
// on a line entered since (PRECOINF empty), not only on one read from the database.
TEST(RegrasPreco, TotaisDigitadosPelaQuantidade) {
    for (const char* precoinf : {"F", ""}) {
        RegrasPreco::TValores v = Linha(10, 4);
        v.PRECOINF = QLatin1String(precoinf);
        // 34 over 4 units is 8.5 each, 15 % below the reference of 10.
        v.VLRCUS = 34;
        RegrasPreco::AplicaCampo(QStringLiteral("VLRCUS"), v, false);
        EXPECT_DOUBLE_EQ(v.VLRITE, 8.5) << precoinf;
        EXPECT_NEAR(v.TAXDES, -15, 1e-9) << precoinf;
    }
    RegrasPreco::TValores t = Linha(10, 4);
    // The difference is for the whole line: -6 over 4 units is -1.5 each.
    t.TOTDES = -6;
    RegrasPreco::AplicaCampo(QStringLiteral("TOTDES"), t, false);
    EXPECT_DOUBLE_EQ(t.VLRITE, 8.5);
    // the rebate: a smaller typed difference is raised to it
    RegrasPreco::TValores r = Linha(10, 4);
    // VLRABA is for the whole line too: -6 is raised to -8, which is -2 a unit.
    r.VLRABA = 8;
    r.TOTDES = -6;
    RegrasPreco::AplicaCampo(QStringLiteral("TOTDES"), r, false);
    EXPECT_DOUBLE_EQ(r.VLRITE, 8);
}

TEST(RegrasPreco, CamposDerivados) {
    RegrasPreco::TValores v = Linha(10, 3);
    v.VLRITE = 9;
    // Works from price, reference and quantity: VLRCUS is 3 x 9, VLRPGT is 3 x 10 at the reference
    // price, and TOTDES is the gap between them.
    RegrasPreco::Deriva(v);
    EXPECT_NEAR(v.TAXDES, -10, 1e-9);
    EXPECT_DOUBLE_EQ(v.VLRDES, -1);
    EXPECT_DOUBLE_EQ(v.VLRDES_DESC, 1);
    EXPECT_DOUBLE_EQ(v.VLRDES_ACRE, 0);
    EXPECT_DOUBLE_EQ(v.VLRCUS, 27);
    EXPECT_DOUBLE_EQ(v.VLRPGT, 30);
    EXPECT_DOUBLE_EQ(v.TOTDES, -3);
    RegrasPreco::TValores s = Linha(0, 2);
    s.VLRITE = 5;
    // A stale percent. Without a reference price there is nothing to take a percent of, so it goes
    // to 0 and the whole price shows as a surcharge.
    s.TAXDES = 12;
    RegrasPreco::Deriva(s);
    EXPECT_DOUBLE_EQ(s.TAXDES, 0);
    EXPECT_DOUBLE_EQ(s.VLRDES_ACRE, 5);
    EXPECT_DOUBLE_EQ(s.VLRCUS, 10);
}

TEST(RegrasPreco, ContrapartidaDoAcordo) {
    RegrasPreco::TValores v = Linha(100);
    v.PERDXC = 10;
    v.VLRDES = -10;
    EXPECT_TRUE(RegrasPreco::AjustaAcordo(QStringLiteral("TAXDES"), v, true));
    EXPECT_DOUBLE_EQ(v.VLRDXC, -10);
    // The result tells whether a field changed: the first call already brought the agreement into
    // line, so repeating it gives false.
    EXPECT_FALSE(RegrasPreco::AjustaAcordo(QStringLiteral("TAXDES"), v, true));

    RegrasPreco::TValores u = Linha(100);
    u.VLRDXC = 5;
    u.TAXDES = -5;
    // With the last flag off nothing is adjusted, which is why the same line still reports a
    // change in the next call.
    EXPECT_FALSE(RegrasPreco::AjustaAcordo(QStringLiteral("VLRDES_DESC"), u, false));
    EXPECT_TRUE(RegrasPreco::AjustaAcordo(QStringLiteral("VLRDES_DESC"), u, true));
    EXPECT_DOUBLE_EQ(u.PERDXC, -5);

    RegrasPreco::TValores f = Linha(100);
    f.VLRITE = 90;
    f.TAXDES = -10;
    EXPECT_FALSE(RegrasPreco::AjustaAcordo(QStringLiteral("VLRITE"), f, true));
    // A typed price moves the agreement's amount once a fixed price exists. The -10 % is then
    // taken of 90, not of the reference 100, hence -9.
    f.FIXDXC = 90;
    EXPECT_TRUE(RegrasPreco::AjustaAcordo(QStringLiteral("VLRITE"), f, true));
    EXPECT_DOUBLE_EQ(f.VLRDXC, -9);
}

TEST(RegrasPreco, ConferenciasDoNovoPreco) {
    // the plan's price policy, the rebate added back
    EXPECT_EQ(RegrasPreco::PoliticaPlano(QStringLiteral("M"), 9, 0, 10),
              QStringLiteral("Este plano não aceita descontos."));
    EXPECT_TRUE(RegrasPreco::PoliticaPlano(QStringLiteral("M"), 9.5, 0.5, 10).isEmpty());
    EXPECT_TRUE(RegrasPreco::PoliticaPlano(QStringLiteral("M"), 11, 0, 10).isEmpty());
    EXPECT_EQ(RegrasPreco::PoliticaPlano(QStringLiteral("F"), 11, 0, 10),
              QStringLiteral("Este plano não aceita mudanças no preço."));
    EXPECT_TRUE(RegrasPreco::PoliticaPlano(QStringLiteral("L"), 1, 0, 10).isEmpty());
    // The sign decides: a negative difference is refused, a surcharge passes.
    EXPECT_EQ(RegrasPreco::RecusaPromocao(-1), QStringLiteral("Produto em Promoção não aceita desconto."));
    EXPECT_TRUE(RegrasPreco::RecusaPromocao(2).isEmpty());

    // maximum 10 x plan 50 % = 5: a 6 % discount asks naming 5,00
    EXPECT_EQ(RegrasPreco::PerguntaDesconto(94, 100, 5, 2),
              QStringLiteral("Desconto maior que o máximo permitido (5,00%).\r\nAceita desconto maior?"));
    // 3 % lies between the ideal 2 and the maximum 5, so the ideal is named. The 6 % above exceeds
    // both and names the maximum, so that limit has to be tested first.
    EXPECT_EQ(RegrasPreco::PerguntaDesconto(97, 100, 5, 2),
              QStringLiteral("Desconto maior que o ideal configurado (2,00%).\r\nAceita desconto maior?"));
    // A discount equal to the ideal does not ask.
    EXPECT_TRUE(RegrasPreco::PerguntaDesconto(98, 100, 5, 2).isEmpty());
    // No reference price means no percent to compare, so no question.
    EXPECT_TRUE(RegrasPreco::PerguntaDesconto(50, 0, 5, 2).isEmpty());
    // True stands for raising a campaign price and false for lowering it; each has its own
    // permission number.
    EXPECT_EQ(
        RegrasPreco::RecusaPrecoCampanha(true),
        QStringLiteral("Usuário sem permissão 454 - Permite editar \"preço de campanhas\", para maior?"));
    EXPECT_EQ(
        RegrasPreco::RecusaPrecoCampanha(false),
        QStringLiteral("Usuário sem permissão 455 - Permite editar \"preço de campanhas\", para menor?"));
}

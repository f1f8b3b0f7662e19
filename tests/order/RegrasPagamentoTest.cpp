// The payment rules without a data set: the plan totals rule, the ideal entry, the limits of a
// plan, the credit-sale test, and the instalment rows with their dates, values and interest.

#include "order/NVUParcelas.h"
#include "order/NVUTotaisPlano.h"

#include <gtest/gtest.h>

namespace {

using namespace TotaisPlano;

const QDate kHoje(2026, 12, 14);

// A plan applied to an order of Itens with nothing else.
TEntrada Plano(double itens, int parcelas, double entrada, double percentual = 0, bool jurosTotal = false) {
    TEntrada e;
    e.Itens = itens;
    e.Parcelas = parcelas;
    e.Entrada = entrada;
    e.PlanoPRIIDE = entrada;
    e.PlanoPARIDE = parcelas;
    e.Percentual = percentual;
    e.JurosTotal = jurosTotal;
    e.DiasPrimeiro = 30;
    e.Hoje = kHoje;
    return e;
}

} // namespace

// The plan totals rule on the examples of its callers; the payments always add up to the
// amount to pay.
TEST(TotaisPlano, Exemplos) {
    struct Caso {
        const char* nome;
        TEntrada e;
        int qtdpar;
        double sinal, vlrpar, vlrdes;
    };
    TEntrada semDesconto = Plano(100, 2, 0);
    semDesconto.PromoSemDesconto = 20;
    TEntrada semDescontoTotal = semDesconto;
    semDescontoTotal.JurosTotal = true;
    TEntrada valor = Plano(100, 3, 30);
    valor.EntradaValor = true;
    TEntrada promoDesconto = Plano(100, 0, 100, -10);
    promoDesconto.PromoSemDesconto = 20;
    TEntrada promoAcrescimo = Plano(100, 0, 100, 10);
    promoAcrescimo.PromoSemDesconto = 20;
    TEntrada acimaDaEntrada = Plano(300, 3, 33, -10);
    acimaDaEntrada.IdealEntrada = 100;
    TEntrada entradaNoTotal = acimaDaEntrada;
    entradaNoTotal.JurosTotal = true;
    TEntrada comFrete = Plano(100, 0, 100);
    comFrete.VLRFRE = 15;
    comFrete.Sub = 5;
    comFrete.IPIFrete = 1;
    comFrete.VLRSAD = 4;
    const Caso casos[] = {
        // a cash plan: the whole amount is the entry, whatever the plan's ideal entry (the plan's
        // entry percentage of 0 would leave the order unpaid)
        {"cash, entry 100 %", Plano(100, 0, 100), 0, 100, 0, 0},
        {"cash, no ideal entry", Plano(100, 0, 0), 0, 100, 0, 0},
        {"cash with freight, taxes and services", comFrete, 0, 125, 0, 0},
        {"a third and two: the entry takes the remainder", Plano(100, 3, 33), 2, 33.32, 33.34, 0},
        {"a third and two, even", Plano(90, 3, 33), 2, 30, 30, 0},
        {"entry of one instalment", Plano(100, 4, -1), 4, 25, 18.75, 0},
        {"entry as an amount", valor, 2, 30, 35, 0},
        // rounded up beyond the amount: the instalment rows give the cent back (Parcelas.Gera)
        {"no entry, 200 in three", Plano(200, 3, 0), 3, 0, 66.67, 0},
        // the promotional lines without discount are charged: 2 x 50.00 (not 2 x 40.00)
        {"promotional lines in the instalments", semDesconto, 2, 0, 50, 0},
        {"promotional lines, interest on the total", semDescontoTotal, 2, 0, 50, 0},
        {"discount leaves the promotional lines alone", promoDesconto, 0, 92, 0, -8},
        {"surcharge takes them", promoAcrescimo, 0, 110, 0, 10},
        {"discount only above the ideal entry", acimaDaEntrada, 2, 93.32, 93.34, -20},
        {"interest on the total: the whole order", entradaNoTotal, 2, 90, 90, -30},
    };
    for (const Caso& c : casos) {
        const TResultado r = Calcula(c.e);
        ASSERT_TRUE(r.Calculado) << c.nome;
        EXPECT_EQ(r.QtdPar, c.qtdpar) << c.nome;
        EXPECT_DOUBLE_EQ(r.Sinal, c.sinal) << c.nome;
        EXPECT_DOUBLE_EQ(r.VlrPar, c.vlrpar) << c.nome;
        EXPECT_DOUBLE_EQ(r.VlrDes, c.vlrdes) << c.nome;
        // exact, but for cents an instalment plan without entry gives back on its rows
        EXPECT_NEAR(r.Sinal + r.QtdPar * r.VlrPar, r.Total, r.Sinal == 0 ? r.QtdPar * 0.01 : 1e-9) << c.nome;
        EXPECT_EQ(r.DatPri, kHoje.addDays(30)) << c.nome;
        EXPECT_EQ(r.TemDesconto, c.vlrdes != 0) << c.nome;
        EXPECT_EQ(r.MostraExplicacao, !c.e.JurosTotal) << c.nome;
    }
}

// Refusals, stored figures, the count while building and the retentions.
TEST(TotaisPlano, ModosECasosDeBorda) {
    // an entry above the amount to pay: nothing is written
    TEntrada alta = Plano(100, 3, 150);
    alta.EntradaValor = true;
    EXPECT_FALSE(Calcula(alta).Calculado);

    // not automatic: the stored figures stand, rounded; count and date are the target's
    TEntrada guardado = Plano(100, 3, 0);
    guardado.Automatico = false;
    guardado.QtdParAtual = 4;
    guardado.DatPriAtual = QDate(2027, 1, 5);
    guardado.SinalAtual = 10;
    guardado.VlrParAtual = 22.504;
    guardado.VlrDesAtual = -5.004;
    TResultado r = Calcula(guardado);
    EXPECT_EQ(r.QtdPar, 4);
    EXPECT_EQ(r.DatPri, QDate(2027, 1, 5));
    EXPECT_DOUBLE_EQ(r.Sinal, 10);
    EXPECT_DOUBLE_EQ(r.VlrPar, 22.5);
    EXPECT_DOUBLE_EQ(r.VlrDes, -5);

    // while instalments are built the count typed stands
    TEntrada gerando = Plano(100, 3, 33);
    gerando.GerandoParcelas = true;
    gerando.QtdParAtual = 4;
    EXPECT_EQ(Calcula(gerando).QtdPar, 4);

    // retentions are more discount in both senses of the value
    TEntrada sinal = Plano(100, 0, 100, -10);
    sinal.Retencoes = 3;
    EXPECT_DOUBLE_EQ(Calcula(sinal).VlrDes, -13);
    TEntrada modoDesconto = Plano(100, 0, 100, 10);
    modoDesconto.Desconto = true;
    modoDesconto.Retencoes = 3;
    r = Calcula(modoDesconto);
    EXPECT_DOUBLE_EQ(r.VlrDes, 13);
    EXPECT_DOUBLE_EQ(r.Sinal, 87);
}

// The count the edits pass keeps a plan without entry at the header's count.
TEST(TotaisPlano, ParcelasComEntrada) {
    for (int qtdpar : {0, 1, 3}) {
        TEntrada sem = Plano(120, ParcelasComEntrada(qtdpar, 0), 0);
        EXPECT_EQ(Calcula(sem).QtdPar, qtdpar);
        TEntrada com = Plano(120, ParcelasComEntrada(qtdpar, 33), 33);
        EXPECT_EQ(Calcula(com).QtdPar, qtdpar);
    }
}

TEST(TotaisPlano, EntradaIdealEFazDivide) {
    EXPECT_DOUBLE_EQ(EntradaIdeal(300, 33, 3, false, false), 99);
    EXPECT_DOUBLE_EQ(EntradaIdeal(300, 33, 3, false, true), 0);   // interest on the total
    EXPECT_DOUBLE_EQ(EntradaIdeal(300, -1, 4, false, false), 75); // one instalment's value
    EXPECT_DOUBLE_EQ(EntradaIdeal(300, 50, 3, true, false), 50);  // an amount
    EXPECT_DOUBLE_EQ(EntradaIdeal(300, 0, 3, false, false), 0);
    EXPECT_EQ(FazDivide(4, -1, 4), 4);
    EXPECT_EQ(FazDivide(2, 33, 3), 3);
    EXPECT_EQ(FazDivide(2, 34, 3), 3);
    EXPECT_EQ(FazDivide(3, 33, 4), 0);
    EXPECT_EQ(FazDivide(2, 25, 3), 0);
}

// The limits: 0.02 of slack on the discount, entry limits in percent of the payments or as
// amounts, and the count with the entry as one payment.
TEST(TotaisPlano, Limites) {
    TLimites l;
    l.DE1MIN = -10;
    l.DE1MAX = 5;
    struct {
        double pct;
        bool ok;
    } descontos[] = {{-10.02, true}, {-10.03, false}, {5.02, true}, {5.03, false}, {0, true}};
    for (const auto& d : descontos)
        EXPECT_EQ(DescontoNosLimites(l, d.pct, 100), d.ok) << d.pct;
    // outside by points but within 0.02 as an amount
    EXPECT_TRUE(DescontoNosLimites(l, -10.5, 1));
    EXPECT_FALSE(DescontoNosLimites(l, -10.5, 100));

    l.PRIMIN = 10;
    l.PRIMAX = 50;
    EXPECT_TRUE(EntradaNosLimites(l, 20, 200, 200));
    EXPECT_FALSE(EntradaNosLimites(l, 19.99, 200, 200));
    EXPECT_FALSE(EntradaNosLimites(l, 100.01, 200, 200));
    EXPECT_FALSE(EntradaNosLimites(l, 20, 0, 200)); // nothing to pay: only 0
    TLimites zero;
    EXPECT_TRUE(EntradaNosLimites(zero, 0, 200, 200));
    EXPECT_FALSE(EntradaNosLimites(zero, 0.01, 200, 200));
    l.ENTVLR = true;
    EXPECT_TRUE(EntradaNosLimites(l, 50, 0, 0));
    EXPECT_FALSE(EntradaNosLimites(l, 50.01, 0, 0));

    TLimites c;
    c.PARMIN = 2;
    c.PARMAX = 4;
    for (int n : {1, 2, 3})
        EXPECT_TRUE(ParcelasNosLimites(c, n)) << n;
    for (int n : {0, 4})
        EXPECT_FALSE(ParcelasNosLimites(c, n)) << n;
}

namespace {
struct TMeios {
    QString USADIN = QStringLiteral("F"), USACAM = USADIN, USACRE = USADIN, USACHE = USADIN, USATEF = USADIN,
            USAC_C = USADIN, USAOUT = USADIN, TIPCOB = QStringLiteral("P"), CARONL = USADIN, GERTIT = USADIN;
};
} // namespace

TEST(TotaisPlano, VendaAPrazo) {
    TMeios nenhum;
    TMeios dinheiro;
    const QString T = QStringLiteral("T");
    dinheiro.USADIN = T;
    TMeios cheque = dinheiro;
    cheque.USACHE = T;
    TMeios cartao;
    cartao.USACRE = T;
    cartao.USATEF = T;
    TMeios boleto = dinheiro;
    boleto.GERTIT = T;
    TMeios outraCobranca = nenhum;
    outraCobranca.TIPCOB = QStringLiteral("C");
    TMeios contaCorrente;
    contaCorrente.USAC_C = T;
    TMeios contaEDinheiro = contaCorrente;
    contaEDinheiro.USADIN = T;
    EXPECT_TRUE(VendaAPrazo(nenhum, false));
    EXPECT_FALSE(VendaAPrazo(dinheiro, false));
    EXPECT_TRUE(VendaAPrazo(cheque, false));
    EXPECT_FALSE(VendaAPrazo(cartao, false));
    EXPECT_TRUE(VendaAPrazo(boleto, false));
    EXPECT_FALSE(VendaAPrazo(outraCobranca, false));
    EXPECT_TRUE(VendaAPrazo(contaCorrente, true));
    EXPECT_FALSE(VendaAPrazo(contaEDinheiro, true));
}

namespace parcelas {
using namespace Parcelas;

TCondicoes Condicoes(double sinal, int qtdparent, int qtdpar, double vlrpar, QDate pri, QDate seg,
                     int period) {
    TCondicoes c;
    c.SINAL = sinal;
    c.QTDPARENT = qtdparent;
    c.QTDPAR = qtdpar;
    c.VLRPAR = vlrpar;
    c.DATPRI = pri;
    c.DATSEG = seg;
    c.PERIOD = period;
    return c;
}

// Built rows: entry rows keep the remainder; an order without entry starts at DATPRI; monthly
// dates keep to the month's end, a period counts days.
TEST(Parcelas, Gera) {
    const QDate pri(2027, 1, 15), seg(2027, 1, 31);
    std::vector<TParcela> r = Gera(Condicoes(100, 3, 2, 50, pri, seg, 0));
    ASSERT_EQ(r.size(), 5u);
    const double valores[] = {33.34, 33.33, 33.33, 50, 50};
    const QDate datas[] = {pri, pri, pri, seg, QDate(2027, 2, 28)};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(r[i].NUMPAR, i + 1);
        EXPECT_DOUBLE_EQ(r[i].VLRPAR, valores[i]) << i;
        EXPECT_EQ(r[i].DATVEN, datas[i]) << i;
        EXPECT_EQ(r[i].DATORI, datas[i]) << i;
    }
    r = Gera(Condicoes(0, 0, 4, 25, pri, seg, 0));
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].DATVEN, pri);
    EXPECT_EQ(r[1].DATVEN, seg);
    EXPECT_EQ(r[2].DATVEN, QDate(2027, 2, 28));
    EXPECT_EQ(r[3].DATVEN, QDate(2027, 3, 28));
    // 200.00 in three: 66.67 twice and 66.66, not 200.01
    TCondicoes duzentos = Condicoes(0, 0, 3, 66.67, pri, seg, 0);
    duzentos.Total = 200;
    r = Gera(duzentos);
    EXPECT_DOUBLE_EQ(r[0].VLRPAR + r[1].VLRPAR + r[2].VLRPAR, 200);
    EXPECT_DOUBLE_EQ(r[2].VLRPAR, 66.66);
    r = Gera(Condicoes(10, 0, 2, 45, pri, QDate(), 30));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].DATVEN, pri); // QTDPARENT 0 counts as one entry row
    EXPECT_EQ(r[1].DATVEN, pri.addDays(30));
    EXPECT_EQ(r[2].DATVEN, pri.addDays(60));
    EXPECT_EQ(NumeroSegundoVencimento(Condicoes(10, 2, 2, 45, pri, seg, 0)), 3);
    EXPECT_EQ(NumeroSegundoVencimento(Condicoes(0, 2, 2, 45, pri, seg, 0)), 2);
}

// Redating keeps the values, re-valuing keeps the dates.
TEST(Parcelas, RedataERevaloriza) {
    const QDate pri(2027, 1, 10);
    std::vector<TParcela> r = Gera(Condicoes(30, 1, 2, 35, pri, QDate(2027, 2, 10), 0));
    r[2].JURPAR = 1;
    Redata(r, Condicoes(30, 1, 2, 35, QDate(2027, 1, 20), QDate(2027, 2, 25), 0));
    EXPECT_EQ(r[0].DATVEN, QDate(2027, 1, 20));
    EXPECT_EQ(r[1].DATVEN, QDate(2027, 2, 25));
    EXPECT_EQ(r[2].DATVEN, QDate(2027, 3, 25));
    EXPECT_DOUBLE_EQ(r[1].VLRPAR, 35);
    Revaloriza(r, Condicoes(20.01, 1, 2, 40, pri, pri, 0));
    EXPECT_DOUBLE_EQ(r[0].VLRPAR, 20.01);
    EXPECT_DOUBLE_EQ(r[2].VLRPAR, 40);
    EXPECT_DOUBLE_EQ(r[2].JURPAR, 0);
    EXPECT_EQ(r[2].DATVEN, QDate(2027, 3, 25));
}

// 1 % a day on the value without interest: five days later 105.00, five earlier 95.00; a row
// moved back to its date loses the interest.
TEST(Parcelas, JurosFlexiveis) {
    const QDate ori(2027, 1, 10);
    TJuros j = JurosFlexiveis(100, 0, ori.addDays(5), ori, 1);
    EXPECT_DOUBLE_EQ(j.Valor, 105);
    EXPECT_DOUBLE_EQ(j.Juros, 5);
    j = JurosFlexiveis(105, 5, ori.addDays(-5), ori, 1);
    EXPECT_DOUBLE_EQ(j.Base, 100);
    EXPECT_DOUBLE_EQ(j.Valor, 95);
    j = JurosFlexiveis(105, 5, ori, ori, 1);
    EXPECT_DOUBLE_EQ(j.Valor, 100);
    EXPECT_DOUBLE_EQ(JurosFlexiveis(100, 0, ori.addDays(5), ori, 0).Valor, 100);
}

// An edited value spreads the rest over the later rows in cents that sum to the total.
TEST(Parcelas, Redistribui) {
    std::vector<double> v{10, 40, 30, 30};
    Redistribui(v, 0, 110);
    EXPECT_DOUBLE_EQ(v[1], 33.33);
    EXPECT_DOUBLE_EQ(v[2], 33.33);
    EXPECT_DOUBLE_EQ(v[3], 33.34);
    std::vector<double> ultimo{10, 40, 60};
    Redistribui(ultimo, 2, 110);
    EXPECT_EQ(ultimo, (std::vector<double>{10, 40, 60}));
    std::vector<double> demais{120, 10, 10};
    Redistribui(demais, 0, 110);
    EXPECT_EQ(demais, (std::vector<double>{120, 0, 0}));
}

TEST(Parcelas, SomasPrazoEValidade) {
    const QDate hoje(2027, 1, 1);
    std::vector<TParcela> r = Gera(Condicoes(0, 0, 2, 50, hoje.addDays(30), hoje.addDays(60), 30));
    r[1].VLRPAR = 52.5;
    r[1].JURPAR = 2.5;
    const TSoma s = Soma(r);
    EXPECT_DOUBLE_EQ(s.Total, 102.5);
    EXPECT_DOUBLE_EQ(s.Juros, 2.5);
    EXPECT_DOUBLE_EQ(s.SemJuros, 100);
    EXPECT_DOUBLE_EQ(s.SemPrimeira, 52.5);
    EXPECT_DOUBLE_EQ(PrazoMedio(r, hoje), 45);
    EXPECT_EQ(PrimeiraInvalida(r, hoje), -1);
    r[1].DATVEN = hoje.addDays(-1);
    EXPECT_EQ(PrimeiraInvalida(r, hoje), 1);
    r[1].DATVEN = hoje;
    r[0].VLRPAR = 0;
    EXPECT_EQ(PrimeiraInvalida(r, hoje), 0);
}

} // namespace parcelas

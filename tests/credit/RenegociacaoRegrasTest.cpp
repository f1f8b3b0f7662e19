// The rules of the renegotiation on plain values: the base of a plan, its conditions, the
// adjustments within and beyond the plan's limits, the new instalments and the checks before a
// save.

#include "credit/NVURenegociacao.h"
#include "foundation/NVUFuncoes.h"
#include "platform/SysUtils.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

TPlanoRenegociacao Plano(int Paride, double Priide, const char* Jurtot = "F") {
    TPlanoRenegociacao p;
    p.PARIDE = Paride;
    p.PRIIDE = Priide;
    p.JURTOT = QLatin1String(Jurtot);
    p.PRAIDE = 10;
    p.PARMIN = 1;
    p.PARMAX = 6;
    p.PRIMIN = 10;
    p.PRIMAX = 50;
    p.DE1MIN = -10;
    p.DE1MAX = 5;
    return p;
}

// The screen's answers: the questions asked, Yes or No to all, and the warnings shown.
class Tela : public IRenegociacaoTela {
  public:
    explicit Tela(bool Aceita = false) : aceita(Aceita) {}
    bool AceitaForaDoPlano(const QString& Pergunta) override {
        perguntas << Pergunta;
        return aceita;
    }
    void Aviso(const QString& Texto) override { avisos << Texto; }
    bool aceita;
    QStringList perguntas, avisos;
};

const QDate kHoje(2026, 12, 15);

} // namespace

TEST(RenegociacaoRegras, CondicoesIdeaisDosPlanos) {
    struct Caso {
        const char* nome;
        int paride;
        double priide, base, taxa;
        const char* jurtot;
        int n;
        double entrada, parcela;
    } casos[] = {
        {"entrada de 25 % da base e 3 parcelas", 4, 25, 1000, 0, "F", 3, 250, 250},
        {"25 % do total quando o desconto vale para tudo", 4, 25, 1000, 10, "T", 3, 275, 275},
        {"acréscimo só sobre o que não é entrada", 4, 25, 1000, 10, "F", 3, 250, 275},
        {"-1: um quarto de entrada e 4 parcelas", 4, -1, 1000, 0, "F", 4, 250, 187.5},
        {"33 com 3: um terço de entrada e 2 parcelas", 3, 33, 900, 0, "F", 2, 300, 300},
        {"34 com 3 também", 3, 34, 900, 0, "F", 2, 300, 300},
        {"sem entrada", 3, 0, 900, 0, "F", 3, 0, 300},
        {"um pagamento com entrada: tudo de entrada", 1, 25, 800, -5, "F", 0, 760, 0},
        {"nenhum pagamento: tudo de entrada", 0, 0, 800, 0, "F", 0, 800, 0},
    };
    for (const Caso& c : casos) {
        TPlanoRenegociacao p = Plano(c.paride, c.priide, c.jurtot);
        ASSERT_TRUE(CalculaCondicoes(p, c.base, c.taxa, true, kHoje)) << c.nome;
        EXPECT_EQ(p.QTDPAR, c.n) << c.nome;
        EXPECT_DOUBLE_EQ(p.VLRENT, c.entrada) << c.nome;
        EXPECT_DOUBLE_EQ(p.VLRPAR, c.parcela) << c.nome;
        EXPECT_EQ(p.DATPRI, kHoje.addDays(10)) << c.nome;
    }
}

TEST(RenegociacaoRegras, EntradaAbsorveOArredondamentoEParcelaNegativaERecusada) {
    TPlanoRenegociacao p = Plano(3, 0);
    ASSERT_TRUE(CalculaCondicoes(p, 1000, -7, true, kHoje));
    EXPECT_DOUBLE_EQ(p.VLRPAR, 310.0);
    EXPECT_NEAR(p.VLRENT + p.QTDPAR * p.VLRPAR, 930, 0.00005);
    p = Plano(4, 0);
    ASSERT_TRUE(CalculaCondicoes(p, 1234.57, 0, true, kHoje));
    EXPECT_DOUBLE_EQ(p.VLRPAR, 308.6425);
    EXPECT_NEAR(p.VLRENT + 4 * p.VLRPAR, 1234.57, 0.00005);
    EXPECT_DOUBLE_EQ(p.VLRDES, 0);
    // an entry worth more than the total would give a negative instalment
    TPlanoRenegociacao v = Plano(4, 2000);
    v.ENTVLR = QStringLiteral("T");
    v.QTDPAR = 7;
    v.VLRPAR = 1;
    EXPECT_FALSE(CalculaCondicoes(v, 1000, 0, true, kHoje));
    EXPECT_EQ(v.QTDPAR, 7);
    EXPECT_DOUBLE_EQ(v.VLRPAR, 1);
    // the row's own number and first date when the values are not the ideal ones
    TPlanoRenegociacao r = Plano(4, 25);
    r.QTDPAR = 5;
    r.DATPRI = QDate(2027, 1, 4);
    ASSERT_TRUE(CalculaCondicoes(r, 1000, 0, false, kHoje));
    EXPECT_EQ(r.QTDPAR, 5);
    EXPECT_DOUBLE_EQ(r.VLRPAR, 150);
    EXPECT_EQ(r.DATPRI, QDate(2027, 1, 4));
}

TEST(RenegociacaoRegras, BaseSobreOriginalOuSobreCorrigido) {
    TPlanoRenegociacao p = Plano(4, 25);
    p.DESJUR = 50;
    p.JURREN = 10;
    // updated: 1200 less half the 200 of interest, plus 10 %
    EXPECT_DOUBLE_EQ(BaseRenegociacao(p, 1000, 1200), 1210);
    p.RENSOB = QStringLiteral("O");
    EXPECT_DOUBLE_EQ(BaseRenegociacao(p, 1000, 1200), 1100);
}

TEST(RenegociacaoRegras, Datas) {
    const struct {
        int meses;
        QDate de, ate;
    } meses[] = {
        {1, QDate(2027, 1, 31), QDate(2027, 2, 28)},   {1, QDate(2028, 1, 31), QDate(2028, 2, 29)},
        {13, QDate(2026, 12, 15), QDate(2028, 1, 15)}, {12, QDate(2028, 2, 29), QDate(2029, 2, 28)},
        {2, QDate(2026, 12, 31), QDate(2027, 2, 28)},  {2, QDate(2027, 12, 31), QDate(2028, 2, 29)},
    };
    for (const auto& m : meses)
        EXPECT_EQ(AdicionaMeses(m.meses, m.de), m.ate)
            << m.de.toString(Qt::ISODate).toStdString() << " + " << m.meses;
    TPlanoRenegociacao p = Plano(4, 25);
    p.DATPRI = QDate(2027, 1, 31);
    EXPECT_EQ(SegundoVencimento(p), QDate(2027, 2, 28));
    p.PERIOD = 15;
    EXPECT_EQ(SegundoVencimento(p), QDate(2027, 2, 15));
}

TEST(RenegociacaoRegras, Limites) {
    TPlanoRenegociacao p = Plano(4, 25);
    EXPECT_TRUE(ValidaEntrada(p, 100, 1000));
    EXPECT_TRUE(ValidaEntrada(p, 500, 1000));
    EXPECT_FALSE(ValidaEntrada(p, 99.99, 1000));
    EXPECT_FALSE(ValidaEntrada(p, 500.01, 1000));
    p.ENTVLR = QStringLiteral("T");
    EXPECT_TRUE(ValidaEntrada(p, 50, 1000));
    EXPECT_FALSE(ValidaEntrada(p, 51, 1000));
    EXPECT_TRUE(ValidaDesconto(p, -10.1));
    EXPECT_FALSE(ValidaDesconto(p, -10.2));
    EXPECT_TRUE(ValidaDesconto(p, 5.1));
    EXPECT_FALSE(ValidaDesconto(p, 5.2));
}

// Each adjustment inside its limit, outside it refused (No, or Yes without permission: the
// screen answers false) and outside it taken.
TEST(RenegociacaoRegras, AjustesDentroEForaDosLimites) {
    const auto base = [] {
        TPlanoRenegociacao p = Plano(4, 25);
        EXPECT_TRUE(CalculaCondicoes(p, 1000, 0, true, kHoje));
        p.GuardaValores();
        return p;
    };
    struct Caso {
        const char* nome;
        std::function<void(TPlanoRenegociacao&)> digita;
        std::function<bool(TPlanoRenegociacao&, Tela&)> ajusta;
        bool fora;
        double entrada, parcela;
        int n;
    };
    const auto entrada = [](TPlanoRenegociacao& p, Tela& t) { return AjustaEntrada(p, 1000, t); };
    const auto quantidade = [](TPlanoRenegociacao& p, Tela& t) { return AjustaQuantidade(p, 1000, t); };
    const auto parcela = [](TPlanoRenegociacao& p, Tela& t) { return AjustaValorParcela(p, 1000, t); };
    const Caso casos[] = {
        {"entrada dentro", [](auto& p) { p.VLRENT = 400; }, entrada, false, 400, 200, 3},
        {"entrada fora", [](auto& p) { p.VLRENT = 700; }, entrada, true, 700, 100, 3},
        {"parcelas dentro", [](auto& p) { p.QTDPAR = 5; }, quantidade, false, 250, 150, 5},
        {"parcelas fora", [](auto& p) { p.QTDPAR = 6; }, quantidade, true, 250, 125, 6},
        {"valor da parcela dentro", [](auto& p) { p.VLRPAR = 200; }, parcela, false, 400, 200, 3},
        {"valor da parcela fora", [](auto& p) { p.VLRPAR = 320; }, parcela, true, 40, 320, 3},
    };
    for (const Caso& c : casos) {
        for (bool aceita : {false, true}) {
            TPlanoRenegociacao p = base();
            Tela t(aceita);
            c.digita(p);
            const bool tomou = c.ajusta(p, t);
            EXPECT_EQ(t.perguntas.size(), c.fora ? 1 : 0) << c.nome;
            if (c.fora && !aceita) {
                EXPECT_FALSE(tomou) << c.nome;
                EXPECT_DOUBLE_EQ(p.VLRENT, 250) << c.nome;
                EXPECT_DOUBLE_EQ(p.VLRPAR, 250) << c.nome;
                EXPECT_EQ(p.QTDPAR, 3) << c.nome;
                continue;
            }
            EXPECT_TRUE(tomou) << c.nome;
            EXPECT_DOUBLE_EQ(p.VLRENT, c.entrada) << c.nome;
            EXPECT_DOUBLE_EQ(p.VLRPAR, c.parcela) << c.nome;
            EXPECT_EQ(p.QTDPAR, c.n) << c.nome;
            EXPECT_DOUBLE_EQ(p.OLD_VLRENT, c.entrada) << c.nome;
            EXPECT_NEAR(p.Total(), 1000, 0.001) << c.nome;
        }
    }
    // an entry above the total is never taken: a warning and the old value back
    TPlanoRenegociacao p = base();
    Tela t(true);
    p.VLRENT = 1000.5;
    EXPECT_FALSE(AjustaEntrada(p, 1000, t));
    EXPECT_EQ(t.avisos,
              QStringList{"O valor da entrada não deve ser menor que zero e nem maior que o valor total."});
    EXPECT_DOUBLE_EQ(p.VLRENT, 250);
    // no instalments left: the whole total is the entry
    p.QTDPAR = 0;
    EXPECT_TRUE(AjustaQuantidade(p, 1000, t));
    EXPECT_DOUBLE_EQ(p.VLRENT, 1000);
    EXPECT_DOUBLE_EQ(p.VLRPAR, 0);
}

TEST(RenegociacaoRegras, DescontoPorValorEPorTaxa) {
    TPlanoRenegociacao p = Plano(4, 0);
    p.VLRBASE = 1000;
    ASSERT_TRUE(CalculaCondicoes(p, 1000, 0, true, kHoje));
    p.GuardaValores();
    Tela dentro;
    p.VLRDES = -50; // 5 % off
    ASSERT_TRUE(AjustaValorDesconto(p, 900, kHoje, dentro));
    EXPECT_TRUE(dentro.perguntas.isEmpty());
    EXPECT_DOUBLE_EQ(p.TAXDES, -5);
    EXPECT_DOUBLE_EQ(p.Total(), 950);
    // 20 % is beyond the plan: refused without permission, taken with it
    for (bool aceita : {false, true}) {
        TPlanoRenegociacao q = p;
        Tela t(aceita);
        q.TAXDES = -20;
        EXPECT_EQ(AjustaTaxaDesconto(q, 900, kHoje, t), aceita);
        EXPECT_EQ(t.perguntas.size(), 1);
        EXPECT_DOUBLE_EQ(q.TAXDES, aceita ? -20 : -5);
        EXPECT_DOUBLE_EQ(q.VLRDES, aceita ? -200 : -50);
        EXPECT_DOUBLE_EQ(q.Total(), aceita ? 800 : 950);
    }
    // a zero base leaves nothing to discount: a warning and the old values back
    TPlanoRenegociacao z = Plano(4, 0);
    z.GuardaValores();
    z.VLRDES = 10;
    Tela t;
    EXPECT_FALSE(AjustaValorDesconto(z, 0, kHoje, t));
    EXPECT_DOUBLE_EQ(z.VLRDES, 0);
    z.TAXDES = 3;
    EXPECT_FALSE(AjustaTaxaDesconto(z, 0, kHoje, t));
    EXPECT_DOUBLE_EQ(z.TAXDES, 0);
    EXPECT_EQ(t.avisos.size(), 2);
}

// The discount typed as a value or as a rate applies to what is left after the entry the
// conditions take, whatever kind of entry the plan has. Base 1.000,00; totals worked out by hand:
// entry of 150,00 as a value: -50 leaves 850 - 50 + 150 = 950; -10 % of 850 is -85: 915;
// entry of a third with PRIIDE -1 and 3 instalments: -75 on 666,67 gives 925; -12 % of 666,67
// is -80,00: 920; a third by PRIIDE 33 and PARIDE 3: -50 gives 950, -3 % of 666,67 is -20: 980;
// an entry of the whole base, or less than half a cent short of it, leaves nothing to discount:
// refused, the total stays 1.000.
TEST(RenegociacaoRegras, DescontoSobreOQueSobraDaEntrada) {
    struct Caso {
        const char* nome;
        int paride;
        double priide;
        const char* entvlr;
        bool porTaxa;
        double digitado, total, taxa;
        bool tomou;
    } casos[] = {
        {"entrada em valor, desconto em valor", 3, 150, "T", false, -50, 950, -5.8824, true},
        {"entrada em valor, desconto em taxa", 3, 150, "T", true, -10, 915, -10, true},
        {"PRIIDE -1, desconto em valor", 3, -1, "F", false, -75, 925, -11.25, true},
        {"PRIIDE -1, desconto em taxa", 3, -1, "F", true, -12, 920, -12, true},
        {"um terço, desconto em valor", 3, 33, "F", false, -50, 950, -7.5, true},
        {"um terço, desconto em taxa", 3, 33, "F", true, -3, 980, -3, true},
        {"entrada igual à base, desconto em valor", 3, 100, "F", false, -50, 1000, 0, false},
        {"entrada igual à base, desconto em taxa", 3, 100, "F", true, -5, 1000, 0, false},
        {"entrada em valor igual à base", 3, 1000, "T", false, -50, 1000, 0, false},
        {"entrada em valor 0,004 abaixo da base", 3, 999.996, "T", false, -50, 1000, 0, false},
    };
    for (const Caso& c : casos) {
        TPlanoRenegociacao p = Plano(c.paride, c.priide);
        p.ENTVLR = QLatin1String(c.entvlr);
        p.DE1MIN = -50;
        p.VLRBASE = 1000;
        ASSERT_TRUE(CalculaCondicoes(p, 1000, 0, true, kHoje)) << c.nome;
        p.GuardaValores();
        Tela t;
        bool tomou = false;
        if (c.porTaxa) {
            p.TAXDES = c.digitado;
            tomou = AjustaTaxaDesconto(p, 1000, kHoje, t);
        } else {
            p.VLRDES = c.digitado;
            tomou = AjustaValorDesconto(p, 1000, kHoje, t);
        }
        EXPECT_EQ(tomou, c.tomou) << c.nome;
        EXPECT_NEAR(p.Total(), c.total, 0.00005) << c.nome;
        EXPECT_NEAR(p.TAXDES, c.taxa, 0.00005) << c.nome;
        EXPECT_TRUE(t.perguntas.isEmpty()) << c.nome;
        EXPECT_EQ(t.avisos.size(), c.tomou ? 0 : 1) << c.nome;
        EXPECT_GE(p.VLRENT, 0) << c.nome;
        EXPECT_GE(p.VLRPAR, 0) << c.nome;
    }
}

// An entry of 0 never turns negative when the instalments' cents are put on it, and the new
// instalments still add up to the total.
TEST(RenegociacaoRegras, EntradaNuncaNegativa) {
    TPlanoRenegociacao p = Plano(3, 0);
    p.PRIMIN = 0;
    p.QTDPAR = 2;
    p.VLRPAR = 100;
    p.GuardaValores();
    Tela t;
    const auto soma = [&p] {
        double s = 0;
        for (const TParcelaNova& x : GeraParcelas(p, kHoje))
            s += x.VLRPAR;
        return ArredondaDecimais(s, 2);
    };
    p.QTDPAR = 3; // 3 x 66,67 would be 200,01
    EXPECT_TRUE(AjustaQuantidade(p, 200, t));
    EXPECT_DOUBLE_EQ(p.VLRENT, 0);
    EXPECT_DOUBLE_EQ(soma(), 200);
    EXPECT_EQ(GeraParcelas(p, kHoje).size(), 3u);
    p.VLRENT = 0;
    EXPECT_TRUE(AjustaEntrada(p, 200, t));
    EXPECT_DOUBLE_EQ(p.VLRENT, 0);
    EXPECT_DOUBLE_EQ(soma(), 200);
    EXPECT_NEAR(p.Total(), 200, 0.005);
    // an entry that leaves whole cents keeps the instalment at 2 decimals
    p.VLRENT = 50;
    EXPECT_TRUE(AjustaEntrada(p, 200, t));
    EXPECT_DOUBLE_EQ(p.VLRPAR, 50);
    EXPECT_TRUE(t.perguntas.isEmpty());
    EXPECT_TRUE(t.avisos.isEmpty());
}

TEST(RenegociacaoRegras, NovasParcelas) {
    TPlanoRenegociacao p = Plano(3, 0);
    p.QTDPAR = 3;
    p.VLRPAR = 100;
    p.DATPRI = QDate(2026, 12, 25);
    p.DATSEG = QDate(2027, 1, 31);
    auto r = GeraParcelas(p, kHoje);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].NUMPAR, " 1");
    EXPECT_EQ(r[2].NUMPAR, " 3");
    EXPECT_EQ(r[0].DATVEN, QDate(2027, 1, 31));
    EXPECT_EQ(r[1].DATVEN, QDate(2027, 2, 28));
    EXPECT_EQ(r[2].DATVEN, QDate(2027, 3, 31));
    // entry and two instalments
    p.QTDPAR = 2;
    p.VLRENT = 50;
    r = GeraParcelas(p, kHoje);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].DATVEN, QDate(2026, 12, 25));
    EXPECT_DOUBLE_EQ(r[0].VLRPAR, 50);
    EXPECT_EQ(r[1].DATVEN, QDate(2027, 1, 31));
    EXPECT_EQ(r[2].DATVEN, QDate(2027, 2, 28));
    // without a second date the instalments count from today
    p.DATSEG = QDate();
    r = GeraParcelas(p, kHoje);
    EXPECT_EQ(r[1].DATVEN, QDate(2027, 1, 15));
    // the cents the rows lose go to the first one: the rows add up to the total
    p.QTDPAR = 4;
    p.VLRPAR = 308.6425;
    p.VLRENT = 0.0000;
    r = GeraParcelas(p, kHoje);
    double soma = 0;
    for (const auto& x : r)
        soma += x.VLRPAR;
    EXPECT_NEAR(soma, 1234.57, 0.000001);
    EXPECT_DOUBLE_EQ(r[0].VLRPAR, 308.65);
}

TEST(RenegociacaoRegras, ValidacaoAntesDeGravar) {
    TPlanoRenegociacao p = Plano(3, 0);
    p.QTDPAR = 99;
    p.VLRPAR = 10;
    EXPECT_TRUE(ValidaRenegociacao("RC", "1", p, {}).isEmpty());
    p.VLRENT = 5;
    EXPECT_EQ(ValidaRenegociacao("RC", "1", p, {}),
              QStringList{"Renegociação não pode gerar mais que 99 parcelas!"});
    p.VLRENT = 0;
    TParcelaNova semData{" 1", QDate(), 10}, semValor{" 2", kHoje, 0, true}, zero{" 3", kHoje, 0.001},
        negativa{" 4", kHoje, -0.01};
    EXPECT_EQ(ValidaRenegociacao("", " ", p, {semData, semValor, zero, negativa}),
              (QStringList{"Informe a Série!", "Informe a Unidade de Negócio!",
                           "Faltou informar o Vencimento da Parcela nº 1!",
                           "Faltou informar o Valor da Parcela nº 2!",
                           "O Valor da Parcela nº 3 tem que ser diferente de 0,00!",
                           "O Valor da Parcela nº 4 não pode ser negativo!"}));
}

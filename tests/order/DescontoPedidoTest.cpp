// The order's discount and surcharge boxes without the screen: the header in memory, the plan
// and the totals of a small fake that writes what the plan rule would, and the user's answers
// scripted.

#include "order/NVUDescontoPedido.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"

#include <gtest/gtest.h>

namespace {

// The plan, totals and instalments as the screen recalculates them, reduced to what the rule
// reads back: the plan writes the side's value from the percentage on the base, the totals add
// lines, freight and VLRDES.
struct TRecalculoFalso : IRecalculoDesconto {
    // The same dataset the rule under test writes to, so the two talk through its fields; it is
    // held by reference and the header has to outlive this object.
    TDataSet& p;
    // Taken off the base in CalculaPlano, so a percentage applies only to what exceeds it.
    double Ideal = 0;
    double Minimo = -10, Maximo = 10; // the plan's limits of the signed percentage
    bool PlanoEscreve = true;
    double DiferencaParcelas = 0; // what the instalments differ from the total after the totals
    // Calls counted per kind; the table of cases compares them exactly, so one recalculation too
    // many fails as surely as a missing one.
    int Planos = 0, Revaloriza = 0, Reconstroi = 0, Impostos = 0;

    explicit TRecalculoFalso(TDataSet& Pedido) : p(Pedido) {}
    double V(const char* c) { return p.FieldByName(QLatin1String(c))->AsFloat(); }
    void Poe(const char* c, double v) { p.FieldByName(QLatin1String(c))->SetAsFloat(v); }

    double EntradaIdeal() override { return Ideal; }
    // Both ends are inside: a discount of 10 on 100 sits exactly on the 10 % limit and raises no
    // question, while 30 on 100 does.
    bool DentroDosLimites(double Percentual) override { return Percentual >= Minimo && Percentual <= Maximo; }
    bool CalculaPlano(bool Desconto, double Percentual, const QString& CampoValor) override {
        // Counted before the early return, so a plan that writes nothing still counts as asked
        // for.
        ++Planos;
        if (!PlanoEscreve) return false;
        // Promotional lines leave the base for a discount only; a surcharge applies to them too.
        // With lines of 300 and an ideal entry of 99 the base is 201.
        const double base = V("TOTITE") - (Desconto ? V("TOTPRMSEMDES") : 0) - Ideal;
        // Percentage times base is already in cents, so rounding it whole and dividing by 100
        // gives two decimals: 10 * 201 = 2010, written as 20.10.
        p.FieldByName(CampoValor)->SetAsFloat(std::round(Percentual * base) / 100);
        // This and the next value are constants whatever the percentage; the cases expect nothing
        // of either field.
        Poe("SINAL", 0);
        Poe("VLRPAR", 50);
        return true;
    }
    // Left empty, like the other two below, so the totals in the header come from TotalGeralPedido
    // alone.
    void SomaSrvAdicionais() override {}
    // The conditional picks the counter to increment: true counts a rebuild, false a revaluation
    // of the instalments there are.
    void GeraParcelas(bool Novas) override { ++(Novas ? Reconstroi : Revaloriza); }
    void AtualizaCamposOrc() override {}
    void CalculeTotal() override {}
    void TotalGeralPedido() override {
        // VLRDES carries its sign, so adding it serves both sides: 100 + 0 - 10 gives 90 for a
        // discount of 10.
        Poe("VLRTOT", V("TOTITE") + V("VLRFRE") + V("VLRDES"));
        // The difference is put back at each totalling, so rebuilding the instalments never cures
        // it. The case with 0.02 expects two plans and one rebuild, which holds the rule to a
        // single retry.
        Poe("VLRTOTPAR", V("VLRTOT") + DiferencaParcelas);
    }
    // Stands for the whole closing recalculation: its count is what the cases' recalcula flag is
    // checked against.
    void CalculaImpostos() override { ++Impostos; }
};

// One header row in memory, left in insert state by the constructor so that the rule finds it
// being edited. A field that the rule or the fake comes to use must be added to the list here.
struct TCabecalho {
    TVirtualTable t;
    TCabecalho() {
        for (const char* c : {"VLRDES_DESC", "TAXDES_DESC", "VLRDES_ACRE", "TAXDES_ACRE", "VLRDES", "TAXDES",
                              "OLD_VLRDES", "OLD_TAXDES", "TOTITE", "VLRFRE", "TOTPRMSEMDES", "SINAL",
                              "OLD_SINAL", "VLRPAR", "OLD_VLRPAR", "QTDPAR", "VLRTOT", "VLRTOTPAR"})
            t.AddField(QString::fromLatin1(c), TFieldType::ftFloat);
        t.Open();
        t.Append();
        // Zeros instead of nulls, so that a null means one thing only in these tests: a box the
        // user emptied.
        for (int i = 0; i < t.FieldCount(); ++i)
            t.Fields(i)->SetAsFloat(0);
    }
    double V(const char* c) { return t.FieldByName(QLatin1String(c))->AsFloat(); }
};

// A field and its amount, used both to fill the header before the box is left and to check it
// afterwards.
struct TValor {
    const char* campo;
    double valor;
};

} // namespace

// Each case: the header before (lines, freight, the entry standing), the box left, the plan's
// ideal entry and the user's answer; then the fields and the recalculations that follow.
TEST(DescontoPedido, CaixasDeDescontoEAcrescimo) {
    // Compared character by character with what the dialog shows, line breaks included.
    const QString fora = QStringLiteral("O valor do desconto/acréscimo (incluindo itens) \r\nestá fora dos "
                                        "limites para este plano\r\nContinuar?");
    // The amounts are passed as text because the message writes them with a decimal comma and no
    // padding: "119,99", "100". In that case 120 - 119.99 leaves 0.01, enough for the total check,
    // but 119.99 still exceeds the 100 of lines and the discount is dropped.
    auto acimaDosProdutos = [](const char* desconto, const char* produtos) {
        return QStringLiteral("Desconto concedido ($%1) é superior ao valor total dos produtos ($%2). \r\n"
                              "Desconsiderando os produtos em promoção.")
            .arg(QLatin1String(desconto), QLatin1String(produtos));
    };
    // The defaults describe a box that is accepted without questions, so a case names only where
    // it departs from that. Designated initialisers must follow the order of declaration; moving a
    // member here breaks the cases that set it.
    struct Caso {
        const char* nome;
        // The OLD_ fields stand for what was accepted last: 10.0005 typed against an OLD_VLRDES of
        // -10 is only 0.0005 away and expects no new plan.
        std::vector<TValor> antes;
        TCaixaDesconto caixa;
        const char* vazio = nullptr; // the box left empty
        double ideal = 0;
        std::vector<int> respostas = {}; // to the questions asked
        double diferencaParcelas = 0;
        std::vector<TValor> depois = {};
        QStringList mensagens = {};
        // A discount dropped for exceeding the products still takes the plan once; a No to the
        // limit question takes none.
        int planos = 1, revaloriza = 1, reconstroi = 0;
        // Independent of the counts above: after a No the plan is not taken, yet totals and taxes
        // still run.
        bool recalcula = true; // the totals and taxes follow
    } casos[] = {
        {.nome = "a discount value of 10 on 100 of lines is 10 %",
         .antes = {{"TOTITE", 100}, {"VLRDES_DESC", 10}},
         .caixa = TCaixaDesconto::Desconto,
         .depois =
             {{"TAXDES_DESC", 10}, {"VLRDES", -10}, {"TAXDES", -10}, {"OLD_VLRDES", -10}, {"VLRTOT", 90}}},
        {.nome = "a discount equal to lines and freight is refused; nothing is recalculated",
         .antes = {{"TOTITE", 100}, {"VLRFRE", 20}, {"VLRDES_DESC", 120}},
         .caixa = TCaixaDesconto::Desconto,
         .depois = {{"VLRDES_DESC", 0}, {"TAXDES_DESC", 0}, {"VLRDES", 0}},
         .mensagens = {QStringLiteral("Valor total menor, ou igual a zero.")},
         .planos = 0,
         .revaloriza = 0,
         .recalcula = false},
        {.nome = "a discount one cent below lines and freight passes the total check",
         .antes = {{"TOTITE", 100}, {"VLRFRE", 20}, {"VLRDES_DESC", 119.99}},
         .caixa = TCaixaDesconto::Desconto,
         .depois = {{"VLRDES", 0}, {"TAXDES", 0}},
         .mensagens = {acimaDosProdutos("119,99", "100")}},
        {.nome = "without lines nor freight the total check is skipped",
         .antes = {{"VLRDES_DESC", 5}},
         .caixa = TCaixaDesconto::Desconto,
         .depois = {{"VLRDES", 0}, {"TAXDES", 0}},
         .mensagens = {acimaDosProdutos("5", "0")}},
        {.nome = "the discount accepted last, typed again, recalculates nothing",
         .antes = {{"TOTITE", 100}, {"VLRDES_DESC", 10.0005}, {"OLD_VLRDES", -10}, {"VLRDES", -10}},
         .caixa = TCaixaDesconto::Desconto,
         .depois = {{"VLRDES", -10}},
         .planos = 0,
         .revaloriza = 0,
         .recalcula = false},
        {.nome = "a discount clears the surcharge standing",
         .antes = {{"TOTITE", 100},
                   {"VLRDES_ACRE", 5},
                   {"TAXDES_ACRE", 5},
                   {"VLRDES", 5},
                   {"OLD_VLRDES", 5},
                   {"VLRDES_DESC", 10}},
         .caixa = TCaixaDesconto::Desconto,
         .depois =
             {{"VLRDES_ACRE", 0}, {"TAXDES_ACRE", 0}, {"VLRDES_DESC", 10}, {"VLRDES", -10}, {"TAXDES", -10}}},
        {.nome = "a surcharge percentage clears the discount standing",
         .antes = {{"TOTITE", 200},
                   {"VLRDES_DESC", 10},
                   {"TAXDES_DESC", 5},
                   {"VLRDES", -10},
                   {"OLD_TAXDES", -5},
                   {"TAXDES_ACRE", 2}},
         .caixa = TCaixaDesconto::AcrescimoPercentual,
         .depois = {{"VLRDES_DESC", 0},
                    {"TAXDES_DESC", 0},
                    {"VLRDES_ACRE", 4},
                    {"VLRDES", 4},
                    {"TAXDES", 2},
                    {"OLD_TAXDES", 2}}},
        {.nome = "a discount above the lines, none promotional, with freight, is no discount",
         .antes = {{"TOTITE", 120}, {"VLRFRE", 50}, {"VLRDES_DESC", 150}},
         .caixa = TCaixaDesconto::Desconto,
         .depois = {{"VLRDES_DESC", 0}, {"VLRDES", 0}, {"TAXDES", 0}, {"VLRTOT", 170}},
         .mensagens = {acimaDosProdutos("150", "120")}},
        {.nome = "an ideal entry of 33 % leaves the percentage on the part above it",
         .antes = {{"TOTITE", 300}, {"TAXDES_DESC", 10}},
         .caixa = TCaixaDesconto::DescontoPercentual,
         .ideal = 99,
         .depois = {{"VLRDES_DESC", 20.1}, {"VLRDES", -20.1}, {"TAXDES", -10}}},
        {.nome = "a percentage on promotional lines only is no discount",
         .antes = {{"TOTITE", 80}, {"TOTPRMSEMDES", 80}, {"TAXDES_DESC", 5}},
         .caixa = TCaixaDesconto::DescontoPercentual,
         .depois = {{"TAXDES_DESC", 0}, {"VLRDES", 0}},
         .mensagens = {QStringLiteral("Produto em Promoção não aceita desconto.")}},
        {.nome = "No to the limit question brings the discount percentage standing back",
         .antes =
             {{"TOTITE", 100}, {"VLRDES_DESC", 30}, {"TAXDES_DESC", 5}, {"OLD_VLRDES", -5}, {"VLRDES", -5}},
         .caixa = TCaixaDesconto::Desconto,
         .respostas = {mrNo},
         .depois = {{"VLRDES_DESC", 5}, {"VLRDES", -5}},
         .mensagens = {fora},
         .planos = 0,
         .revaloriza = 0},
        {.nome = "No to the limit question without a discount standing leaves none",
         .antes = {{"TOTITE", 100}, {"VLRDES_DESC", 30}},
         .caixa = TCaixaDesconto::Desconto,
         .respostas = {mrNo},
         .depois = {{"VLRDES_DESC", 0}, {"VLRDES", 0}},
         .mensagens = {fora},
         .planos = 0,
         .revaloriza = 0},
        {.nome = "Yes to the limit question takes the discount",
         .antes = {{"TOTITE", 100}, {"VLRDES_DESC", 30}},
         .caixa = TCaixaDesconto::Desconto,
         .respostas = {mrYes},
         .depois = {{"VLRDES_DESC", 30}, {"VLRDES", -30}, {"TAXDES_DESC", 30}, {"OLD_VLRDES", -30}},
         .mensagens = {fora}},
        {.nome = "an emptied surcharge box clears the surcharge",
         .antes = {{"TOTITE", 100}, {"TAXDES_ACRE", 5}, {"VLRDES", 5}, {"TAXDES", 5}, {"OLD_VLRDES", 5}},
         .caixa = TCaixaDesconto::Acrescimo,
         .vazio = "VLRDES_ACRE",
         .depois = {{"VLRDES_ACRE", 0}, {"TAXDES_ACRE", 0}, {"VLRDES", 0}, {"TAXDES", 0}}},
        {.nome = "instalments that no longer match the total take the plan again and are rebuilt",
         .antes = {{"TOTITE", 100}, {"VLRDES_ACRE", 10}},
         .caixa = TCaixaDesconto::Acrescimo,
         .diferencaParcelas = 0.02,
         .depois = {{"VLRDES", 10}, {"TAXDES_ACRE", 10}},
         .planos = 2,
         .reconstroi = 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TCabecalho cab;
        for (const TValor& v : c.antes)
            cab.t.FieldByName(QLatin1String(v.campo))->SetAsFloat(v.valor);
        // Has to come after the values are set, and turns the constructor's zero into a null,
        // which is how an emptied box differs from a typed 0.
        if (c.vazio) cab.t.FieldByName(QLatin1String(c.vazio))->Clear();
        TRecalculoFalso r(cab.t);
        r.Ideal = c.ideal;
        r.DiferencaParcelas = c.diferencaParcelas;
        // Must be in place before Sai runs, since it supplies the answers and collects the texts.
        TScopedDialogs dialogos;
        dialogos.script.Answers = c.respostas;
        TDescontoPedido(cab.t, r).Sai(c.caixa);
        // Only the fields a case lists are checked; the tolerance absorbs binary fractions such as
        // 20.1.
        for (const TValor& v : c.depois)
            EXPECT_NEAR(cab.V(v.campo), v.valor, 1e-9) << v.campo;
        QStringList mostradas;
        for (const auto& m : dialogos.script.Messages)
            mostradas << m.text;
        // Questions are collected along with plain messages, and order matters; a case without
        // messages therefore demands silence.
        EXPECT_EQ(mostradas, c.mensagens);
        EXPECT_EQ(r.Planos, c.planos);
        EXPECT_EQ(r.Revaloriza, c.revaloriza);
        EXPECT_EQ(r.Reconstroi, c.reconstroi);
        // Exactly once even where the plan is taken twice.
        EXPECT_EQ(r.Impostos, c.recalcula ? 1 : 0);
    }
}

// A header that is not being edited is left alone.
TEST(DescontoPedido, CabecalhoSemEdicao) {
    TCabecalho cab;
    cab.t.FieldByName(QStringLiteral("TOTITE"))->SetAsFloat(100);
    cab.t.FieldByName(QStringLiteral("VLRDES_DESC"))->SetAsFloat(10);
    // Posting ends the insert state the constructor left. The amounts are those of the first case,
    // which yields -10 while editing, so the state alone explains the 0 expected here.
    cab.t.Post();
    TRecalculoFalso r(cab.t);
    TDescontoPedido(cab.t, r).Sai(TCaixaDesconto::Desconto);
    EXPECT_EQ(cab.V("VLRDES"), 0);
    EXPECT_EQ(r.Planos, 0);
}

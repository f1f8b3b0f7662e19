// The rules of the bonus redemption on plain values: the consumption of bonus rows oldest first,
// the money of a quantity, the checks of a manual adjustment, the validity of a row and the
// sales-multiple rule of a redeemed product.

#include "credit/NVURegrasBonus.h"
#include "platform/Query.h"

#include <gtest/gtest.h>
#include <tuple>

namespace {

// Both sides of an expectation go through the same conversion, so amounts are compared as Currency
// and not as floating values.
Currency C(double v) {
    return Currency::FromDouble(v);
}

// Bonus rows as the data module reads them, oldest first.
class Linhas {
  public:
    // Each pair is the grant time and the quantity of a row. Nothing here sorts, so the caller
    // must list them oldest first. DATRES, DUMMY and CODFIL are left unset, which makes every row
    // start as free.
    explicit Linhas(std::initializer_list<std::pair<QDateTime, double>> linhas) {
        for (const char* c :
             {"CODFIL", "FILCLI", "CODCLI", "DUMMY", "FILCCC", "SEQCCC", "HISTOR", "FILVEN", "SEQVEN"})
            t.AddField(QLatin1String(c), TFieldType::ftString, 254);
        t.AddField(QStringLiteral("DATOPE"), TFieldType::ftDateTime);
        t.AddField(QStringLiteral("DATRES"), TFieldType::ftDateTime);
        t.AddField(QStringLiteral("VLRLAN"), TFieldType::ftFloat);
        t.Open();
        int n = 0;
        for (const auto& [data, valor] : linhas) {
            t.Append();
            t.FieldByName("DATOPE")->SetAsDateTime(data);
            t.FieldByName("VLRLAN")->SetAsFloat(valor);
            // The same counter goes into the history and the sale number, so a row can still be
            // told by its origin after a split.
            t.FieldByName("HISTOR")->SetAsString(QStringLiteral("Compra %1").arg(++n));
            t.FieldByName("FILVEN")->SetAsString("001");
            // The field width of 10 pads the number with spaces on the left, which is why the
            // checks trim SEQVEN before comparing.
            t.FieldByName("SEQVEN")->SetAsString(QStringLiteral("%1").arg(n, 10));
            t.Post();
        }
    }
    // Runs the consumption at the fixed time held in agora. The callback supplies the row for an
    // unspent rest: it appends one and sets only CODFIL, without posting, so the other fields and
    // the post are left to BaixaBonus.
    bool Baixa(double qtd, const QString& seq = QString(), const QString& fil = QString()) {
        return BaixaBonus(t, seq, fil, C(qtd), agora, [this] {
            t.Append();
            t.FieldByName("CODFIL")->SetAsString("001");
        });
    }
    // VLRLAN/DUMMY/FILCCC+SEQCCC/redeemed of every row
    QStringList Estado() {
        // Walks the cursor to the end of the table, so a test must call First or Last before it
        // reads fields directly. Empty fields leave their separators behind: a free row of 2 reads
        // "2", three spaces, "livre", and a redeemed one without a link has two spaces after the
        // B.
        QStringList r;
        for (t.First(); !t.Eof(); t.Next())
            r << QStringLiteral("%1 %2 %3%4 %5")
                     .arg(t.FieldByName("VLRLAN")->AsFloat())
                     .arg(t.FieldByName("DUMMY")->AsString(), t.FieldByName("FILCCC")->AsString(),
                          t.FieldByName("SEQCCC")->AsString().trimmed(),
                          t.FieldByName("DATRES")->IsNull() ? QStringLiteral("livre")
                                                            : QStringLiteral("resgatado"));
        return r;
    }
    TVirtualTable t;
    // A fixed clock, later than both grant times below, keeps the results independent of the day
    // the tests run.
    QDateTime agora{QDate(2026, 12, 15), QTime(10, 0)};
};

// The two times of day differ, so a rest that kept only the date of its row would be noticed.
const QDateTime d1(QDate(2026, 12, 1), QTime(9, 30));
const QDateTime d2(QDate(2026, 12, 3), QTime(14, 0));

} // namespace

// Of the 7 asked, 5 come from the first row and 2 from the second. The second row shrinks from 4
// to the 2 redeemed, and the other 2 become a new free row at the end.
TEST(BaixaBonus, ConsumesOldestFirstAndSplitsTheLastRow) {
    Linhas b{{d1, 5}, {d2, 4}};
    ASSERT_TRUE(b.Baixa(7));
    EXPECT_EQ(b.Estado(), (QStringList{"5 B  resgatado", "2 B  resgatado", "2   livre"}));
    // the rest keeps the second row's grant time, history and sale
    b.t.Last();
    EXPECT_EQ(b.t.FieldByName("DATOPE")->AsDateTime(), d2);
    EXPECT_EQ(b.t.FieldByName("HISTOR")->AsString(), "Compra 2");
    EXPECT_EQ(b.t.FieldByName("SEQVEN")->AsString().trimmed(), "2");
    // The rows built by the constructor have no CODFIL, so this value shows that the rest came
    // through the callback.
    EXPECT_EQ(b.t.FieldByName("CODFIL")->AsString(), "001");
}

TEST(BaixaBonus, ExactSumTakesEveryRowWithoutARest) {
    Linhas b{{d1, 5}, {d2, 4}};
    // 9 is exactly 5 + 4, so no third row may appear. The sequence is passed padded to ten
    // characters, and Estado trims it, giving 00117 together with the branch.
    ASSERT_TRUE(b.Baixa(9, "        17", "001"));
    EXPECT_EQ(b.Estado(), (QStringList{"5 B 00117 resgatado", "4 B 00117 resgatado"}))
        << "linked to the credit";
    b.t.First();
    EXPECT_EQ(b.t.FieldByName("DATRES")->AsDateTime(), b.agora);
}

// Asking for one hundredth more than the 9 available must fail without leaving the first rows
// marked. With no rows, 1 is refused, but 0 succeeds because there is nothing to consume.
TEST(BaixaBonus, MoreThanTheRowsHoldChangesNothing) {
    Linhas b{{d1, 5}, {d2, 4}};
    EXPECT_FALSE(b.Baixa(9.01));
    EXPECT_EQ(b.Estado(), (QStringList{"5   livre", "4   livre"}));
    Linhas vazio{};
    EXPECT_FALSE(vazio.Baixa(1));
    EXPECT_TRUE(vazio.Baixa(0));
}

// Adding 0.005 and cutting at the cent gives 0.333 -> 0.338 -> 0.33 and 0.335 -> 0.340 -> 0.34.
// The product is rounded, not the unit value: 3 x 0.0025 is 0.0075 and becomes 0.01. 1.005 has no
// exact double, so the last two cases would be at risk in plain floating arithmetic.
TEST(ValorCreditoBonus, QuantityTimesValueTruncatedAfterHalfACent) {
    const struct {
        double qtd, valor, credito;
    } casos[] = {{125, 0.10, 12.50},
                 {1, 0.333, 0.33},
                 {1, 0.335, 0.34},
                 {3, 0.0025, 0.01},
                 {2, 0.0024, 0.00},
                 {99999999.99, 1.5, 149999999.99},
                 // half a cent exactly goes up
                 {1, 1.005, 1.01},
                 {201, 0.005, 1.01}};
    for (const auto& c : casos)
        EXPECT_EQ(ValorCreditoBonus(C(c.qtd), C(c.valor)), C(c.credito)) << c.qtd << " x " << c.valor;
}

// The last day counts: 15 November plus 30 days is 15 December, still valid, while the 14th ended
// the day before. A grant before the start date is refused even if its days have not run out, as
// with 1 December against a start on the 2nd.
TEST(ValidadeBonus, GrantDayPlusDaysNotBeforeTodayAndNotBeforeTheStart) {
    const QDate hoje(2026, 12, 15);
    const struct {
        QDate datope;
        // An absent number of days gives the same results here as 0.
        std::optional<int> dias;
        // A null date means that there is no start to respect.
        QDate inicio;
        bool valido;
    } casos[] = {{QDate(2026, 11, 15), 30, QDate(), true},
                 {QDate(2026, 11, 14), 30, QDate(), false},
                 {hoje, std::nullopt, QDate(), true},
                 {hoje.addDays(-1), std::nullopt, QDate(), false},
                 {QDate(2026, 12, 1), 30, QDate(2026, 12, 2), false},
                 {QDate(2026, 12, 2), 30, QDate(2026, 12, 2), true},
                 // no days of validity: the grant day only
                 {hoje, 0, QDate(), true},
                 {hoje.addDays(-1), 0, QDate(), false}};
    for (const auto& c : casos)
        EXPECT_EQ(BonusValido(c.datope, c.dias, c.inicio, hoje), c.valido)
            << c.datope.toString(Qt::ISODate).toStdString();
}

TEST(AjusteBonus, ChecksOfTheAdjustment) {
    const QDate hoje(2026, 12, 15);
    // Builds an adjustment that passes the date checks unless a test gives another date: today, 30
    // days of validity and a start on 1 October. Without a limit, MaxBon keeps its default.
    auto ajuste = [&](double valor, double saldo, std::optional<double> limite = std::nullopt,
                      QDate data = QDate()) {
        TAjusteBonus a;
        a.DatOpe = data.isValid() ? data : hoje;
        a.VlrLan = C(valor);
        a.Saldo = C(saldo);
        if (limite) a.MaxBon = C(*limite);
        a.DiasBonus = 30;
        a.DataBonus = QDate(2026, 10, 1);
        a.Hoje = hoje;
        return VerificaAjuste(a);
    };
    // A removal may empty the balance but not go below it: 20 out of 15 is refused, 15 out of 15
    // is accepted.
    EXPECT_EQ(ajuste(-20, 15).Outras, "Quantidade de bônus deve ser inferior ou igual ao saldo atual!\n");
    EXPECT_EQ(ajuste(-15, 15).Outras, "");
    // The limit applies to the resulting balance: 90 + 11 is 101 and exceeds 100, while 90 + 10
    // reaches it exactly and passes.
    EXPECT_EQ(ajuste(11, 90, 100).Outras,
              "Limite de bônus do parceiro excedido!\nLimite do parceiro: 100,00\n");
    EXPECT_EQ(ajuste(10, 90, 100).Outras, "");
    EXPECT_EQ(ajuste(500, 90, 0).Outras, "") << "a limit of 0 is no limit";
    EXPECT_EQ(ajuste(-5, 120, 100).Outras, "") << "a removal above the limit lowers the balance";
    EXPECT_EQ(ajuste(5, 120, 100).Outras,
              "Limite de bônus do parceiro excedido!\nLimite do parceiro: 100,00\n");
    EXPECT_EQ(ajuste(0, 90).Outras, "Quantidade de bônus deve ser diferente de ZERO!\n");
    EXPECT_EQ(ajuste(0, 90).Foco, "DBVLRLAN");

    const TVerificacaoAjuste futuro = ajuste(5, 0, std::nullopt, hoje.addDays(1));
    EXPECT_EQ(futuro.Outras, "Data da operação não pode ser superior a data atual!!\n");
    EXPECT_EQ(futuro.Foco, "DBDATOPE");
    // 1 September plus 30 days is 1 October, long past, and the date also precedes the start, so
    // both messages are collected. They go to Datas, apart from Outras, because
    // PerguntaDatasAjuste turns them into a question.
    const TVerificacaoAjuste antigo = ajuste(5, 0, std::nullopt, QDate(2026, 9, 1));
    EXPECT_EQ(antigo.Datas, "Data operação vencida!\nData operação anterior a \"Data inicial do bônus\"!\n");
    EXPECT_EQ(antigo.Outras, "");
    // no validity configured: even today's date is asked about
    TAjusteBonus semValidade;
    semValidade.DatOpe = semValidade.Hoje = hoje;
    semValidade.VlrLan = C(5);
    EXPECT_EQ(VerificaAjuste(semValidade).Datas, "Data operação vencida!\n");
    // Zero days is not the same as no days configured: today now passes, and only yesterday is
    // reported as expired.
    semValidade.DiasBonus = 0;
    EXPECT_EQ(VerificaAjuste(semValidade).Datas, "");
    semValidade.DatOpe = hoje.addDays(-1);
    EXPECT_EQ(VerificaAjuste(semValidade).Datas, "Data operação vencida!\n");
    EXPECT_EQ(
        PerguntaDatasAjuste(antigo.Datas),
        "Lançamento não será válido pelas inconsistências!\nData operação vencida!\nData operação anterior a "
        "\"Data inicial do bônus\"!\n\nDeseja continuar o lançamento?");
}

TEST(MultiploBonus, QuantityInHundredthsAgainstTheMultiple) {
    const QString semSugestao = QStringLiteral(
        "A quantidade inserida deve ser um número múltiplo do número: %1 para o produto TINTA.");
    const struct {
        double qtd, mul;
        bool arredonda;
        QString msg;
    } casos[] = {{10, 6, false, semSugestao.arg("6")},
                 {10, 6, true, semSugestao.arg("6") + "\nO sistema sugere 12."},
                 {1.5, 0.5, false, ""},
                 {1.5, 0.5, true, ""},
                 {6, 12, false, semSugestao.arg("12")},
                 {6, 12, true, semSugestao.arg("12") + "\nO sistema sugere 12."},
                 {1.2, 0.5, true, semSugestao.arg("0,5") + "\nO sistema sugere 1,5."},
                 {12, 6, false, ""},
                 {0, 6, false, ""},
                 {3, 0, false, ""}};
    for (const auto& c : casos)
        EXPECT_EQ(VerificaMultiplo(c.qtd, c.mul, c.arredonda, "TINTA"), c.msg) << c.qtd << " / " << c.mul;
}

TEST(ProdutosBonus, ChecksOfTheProductRedemption) {
    // qtdbon is the bonus one unit costs and qtdreg the units redeemed, so 3 and 10 spend 30. The
    // defaults keep the other checks quiet: a multiple of 0 sets no rule, and a price of 10 counts
    // as defined.
    auto linha = [](const char* ref, double qtdbon, double qtdreg, double qtdmul = 0, double precom = 10) {
        TProdutoBonus p;
        p.RefPro = ref;
        p.DesMat = QStringLiteral("TINTA %1").arg(ref);
        p.QtdBon = qtdbon;
        p.QtdReg = qtdreg;
        p.QtdMul = qtdmul;
        p.PreCom = precom;
        p.FilMat = QStringLiteral("001");
        p.CodMat = QStringLiteral("  571");
        return p;
    };
    const Currency saldo = C(50);
    EXPECT_EQ(VerificaProdutosBonus({}, saldo, false).Mensagens,
              "Deve ser informado pelo menos um produto para resgate!\n");
    // A row with a blank reference counts as no product, so its zero quantity is not reported as
    // well.
    EXPECT_EQ(VerificaProdutosBonus({linha(" ", 0, 0)}, saldo, false).Mensagens,
              "Deve ser informado pelo menos um produto para resgate!\n");

    // 30 + 25 against 50 refused, against 55 they spend exactly 55
    const std::vector<TProdutoBonus> duas{linha("A", 3, 10), linha("B", 5, 5)};
    EXPECT_EQ(VerificaProdutosBonus(duas, C(50), false).Mensagens,
              "Quantidade a utilizar excede o saldo disponível!\n");
    const TVerificacaoProdutos ok = VerificaProdutosBonus(duas, C(55), false);
    EXPECT_EQ(ok.Mensagens, "");
    EXPECT_EQ(ok.Total, C(55));

    // every row is checked and every message collected
    EXPECT_EQ(VerificaProdutosBonus({linha("A", 3, 0), linha("B", 1, 10, 6, 0)}, C(100), true).Mensagens,
              "\"Quantidade para Resgate\" deve ser superior a ZERO para o produto TINTA A!\n"
              "\"Preço de Compra\" não definido na grade para o produto TINTA B!\n"
              "A quantidade inserida deve ser um número múltiplo do número: 6 para o produto TINTA B.\n"
              "O sistema sugere 12.\n");
}

// The number has eight digits, filled with zeros on the left. 1000000123 and 123 both give
// 00000123, whereas 123456789 is refused instead of being cut to fit.
TEST(ProdutosBonus, DavNumberOfTheCounter) {
    const struct {
        qint64 contador;
        QString numero;
        bool ok;
    } casos[] = {{1000000123LL, "00000123", true}, {123, "00000123", true},    {12345678, "12345678", true},
                 {123456789, "", false},           {99999999999LL, "", false}, {0, "", false}};
    for (const auto& c : casos) {
        // Both strings are new for each case, since a refusal must leave the number empty and the
        // error filled, and a success the reverse.
        QString numero, erro;
        EXPECT_EQ(NumeroDAVBonus(c.contador, numero, erro), c.ok) << c.contador;
        EXPECT_EQ(numero, c.numero) << c.contador;
        EXPECT_EQ(erro.isEmpty(), c.ok) << c.contador;
    }
}

// The exemption needs all the conditions together: each refused case differs from the accepted one
// in a single value, the last by a state other than SP.
TEST(ProdutosBonus, IcmsOfAnExemptPublicCustomer) {
    EXPECT_TRUE(ClienteIsentoPublico("2", "E", "T", "SP", "SP"));
    for (const auto& [flgtip, dettip, entise, uf] :
         std::vector<std::tuple<QString, QString, QString, QString>>{
             {"1", "E", "T", "SP"}, {"2", "P", "T", "SP"}, {"2", "E", "F", "SP"}, {"2", "E", "T", "RJ"}})
        EXPECT_FALSE(ClienteIsentoPublico(flgtip, dettip, entise, uf, "SP"))
            << flgtip.toStdString() << uf.toStdString();

    // 2 x 50.00 with an ICMS of 18%: 18.00 deducted, 82.00 left
    const TIsencaoLinha isento = IsencaoICMSLinha(true, 2, 50, 0, 18, 0, 0);
    EXPECT_DOUBLE_EQ(isento.IseIcm, 18.0);
    EXPECT_DOUBLE_EQ(isento.VlrCus, 82.0);
    // a base reduced by 10% and a freight share
    const TIsencaoLinha reduzido = IsencaoICMSLinha(true, 1, 100, 10, 18, 0, 10);
    // The freight joins the base before the reduction: 100 + 10 is 110, less 10% is 99, and 18% of
    // that is 17.82.
    EXPECT_DOUBLE_EQ(reduzido.IseIcm, 17.82);
    const TIsencaoLinha outro = IsencaoICMSLinha(false, 3, 33.333, 0, 18, 0, 0);
    EXPECT_DOUBLE_EQ(outro.IseIcm, 0.0);
    // Without the exemption nothing is deducted, but the cost is still rounded to cents: 3 x
    // 33.333 is 99.999 and becomes 100.00.
    EXPECT_DOUBLE_EQ(outro.VlrCus, 100.0);
}

TEST(ProdutosBonus, TheWeightToDeliverLeavesOutWhatIsTakenAtTheCounterOrTheDepot) {
    std::vector<TLinhaDAVBonus> linhas(3);
    const char* tipos[] = {"0", "1", "3"};
    for (int i = 0; i < 3; ++i) {
        linhas[i].QtdIte = 2;
        // With two units each, the lines weigh 3, 6 and 9, so a delivered weight of 6 can only
        // come from the middle one.
        linhas[i].PesBru = 1.5 * (i + 1);
        linhas[i].TipEnt = QLatin1String(tipos[i]);
    }
    const TTotaisDAVBonus t = SomaTotaisDAVBonus(linhas, false, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(t.PesBru, 3 + 6 + 9);
    EXPECT_DOUBLE_EQ(t.PesBruEnt, 6) << "only the line delivered (type 1)";
}

/*
 * Checks, on fixed inputs and without a database, the rules that refuse header values, raise
 * numbered requests and decide who may release them. RequisicaoDesconto, CodigoNivelPlano and
 * RequisicoesLimitesPlano produce codes such as 7, 17 or 73, and the RegrasAutorizacao tests feed
 * those same numbers to Libera and AceitaSupervisor, so a renumbered code has to change on both
 * sides. Credit, IMEI and password rules are tested on their own, and the restriction queries only
 * as text. The tests share no state; Usuario builds the users of the authorisation tests.
 */
#include "order/NVURegrasAutorizacao.h"
#include "order/NVURegrasValidacao.h"

#include "foundation/NVUCRMD5.h"
#include "foundation/NVUFNGERUsuario.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace RegrasValidacao;

TEST(RegrasValidacao, EachCeilingHasItsMessageAndTheCentsDecide) {
    // Each refused row puts a single field over its ceiling, so the message shows which check
    // fired. The total is already refused at 99999999999.996, less than a cent above
    // 99999999999.99.
    const struct {
        double TOTITE, VLRTOT, VLRFRE, VLRPAR, VLRDES, SINAL;
        int QTDPAR;
        const char* mensagem;
    } casos[] = {
        {9999999999999.0, 99999999999.99, 0, 0, 0, 0, 9999, ""},
        {1e13, 0, 0, 0, 0, 0, 0, "Valor dos itens não suportado pelo sistema"},
        {1, 99999999999.996, 0, 0, 0, 0, 0, "Valor total não suportado pelo sistema"},
        {1, 1, 0, 0, 0, 0, 10000, "Número de parcelas não suportado pelo sistema"},
        {1, 1, 1e15, 0, 0, 0, 1, "Valor do frete não suportado pelo sistema"},
        // the instalments' value reports the same text as the total
        {1, 1, 0, 1e15, 0, 0, 1, "Valor total não suportado pelo sistema"},
        {1, 1, 0, 0, 1e15, 0, 1, "Valor do desconto não suportado pelo sistema"},
        {1, 1, 0, 0, 0, 1e15, 1, "Valor da Entrada não suportado pelo sistema"},
    };
    for (const auto& c : casos) {
        TValoresCabecalho v;
        v.TOTITE = c.TOTITE;
        v.VLRTOT = c.VLRTOT;
        v.VLRFRE = c.VLRFRE;
        v.VLRPAR = c.VLRPAR;
        v.VLRDES = c.VLRDES;
        v.SINAL = c.SINAL;
        v.QTDPAR = c.QTDPAR;
        // The expected texts have accents and are UTF-8 in the source; read as Latin-1 they would
        // not match.
        EXPECT_EQ(ValorNaoSuportado(v), QString::fromUtf8(c.mensagem)) << c.mensagem;
    }
}

TEST(RegrasValidacao, InstalmentsShiftDownWithAnIdealFirstInstalment) {
    EXPECT_TRUE(ParcelasNoPlano(1, 1, 3, 0));
    EXPECT_TRUE(ParcelasNoPlano(3, 1, 3, 0));
    EXPECT_FALSE(ParcelasNoPlano(0, 1, 3, 0));
    EXPECT_FALSE(ParcelasNoPlano(4, 1, 3, 0));
    // An ideal first instalment moves the range 1 to 3 down by one, to 0 to 2: no instalment at
    // all becomes valid and 3, valid above, is refused below.
    EXPECT_TRUE(ParcelasNoPlano(0, 1, 3, 100));
    EXPECT_TRUE(ParcelasNoPlano(2, 1, 3, 100));
    EXPECT_FALSE(ParcelasNoPlano(3, 1, 3, 100));
}

TEST(RegrasValidacao, PlanLevelAgainstUserLevel) {
    // A lower number is a higher level. A user whose number is above the plan's needs a release:
    // code 17 when the plan is at level 0, code 18 for the plans at levels 1 and 2.
    const struct {
        int plano, usuario, codigo;
    } casos[] = {{2, 0, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 18}, {1, 2, 18}, {0, 0, 0}, {0, 1, 17}, {0, 3, 17}};
    for (const auto& c : casos)
        EXPECT_EQ(CodigoNivelPlano(c.plano, c.usuario), c.codigo) << c.plano << " " << c.usuario;
}

TEST(RegrasValidacao, LineDiscountRequests) {
    // Discounts are negative rates, while the maximum and the ideal are positive. The promotion is
    // tested first, then the maximum, then the ideal: -10.5 passes both 10 and 5 but gives only
    // code 7. An ideal of 0 turns code 78 off, as the row with -8 and ideal 0 shows.
    const struct {
        double taxa, inddes, maximo, ideal;
        const char* promoc;
        int codigo;
        const char* texto;
    } casos[] = {
        // exactly the maximum: neither request
        {-10, 100, 10, 5, "N", 0, ""},
        {-10.5, 100, 10, 5, "N", 7,
         "O valor do desconto ( 10,5000% ) do Item: REF1, além do máximo permitido para o produto ( 10,0000% "
         ")."},
        // a plan index of 0 allows no discount
        {-1, 0, 10, 5, "N", 7,
         "O valor do desconto ( 1,0000% ) do Item: REF1, além do máximo permitido para o produto ( 0,0000% "
         ")."},
        {-8, 100, 10, 5, "N", 78,
         "O valor do desconto ( 8,0000% ) do Item: REF1, maior que o ideal do produto ( 5,0000% )."},
        {-4, 100, 10, 5, "N", 0, ""},
        {-8, 100, 10, 0, "N", 0, ""},
        // a line in promotion always asks, whatever the maximum
        {-1, 100, 50, 0, "E", 6,
         "Item: REF1, aplicado desconto ( -1,0000% ) para produto que já está em promoção"},
        {0, 100, 10, 5, "E", 0, ""},
    };
    for (const auto& c : casos) {
        TDescontoLinha l;
        l.TAXDES = c.taxa;
        l.PLA_INDDES = c.inddes;
        // This is the maximum before the plan has its say: an index of 100 leaves the 10 whole, an
        // index of 0 brings it down to 0.
        l.DescontoMaximo = c.maximo;
        l.DESIDE = c.ideal;
        l.PROMOC = QString::fromLatin1(c.promoc);
        l.REFPRO = QStringLiteral("REF1");
        const TRequisicao r = RequisicaoDesconto(l);
        EXPECT_EQ(r.Codigo, c.codigo) << c.taxa;
        EXPECT_EQ(r.Texto, QString::fromUtf8(c.texto)) << c.taxa;
    }
}

TEST(RegrasValidacao, ImeiDigitsAndLength) {
    // Lengths of 15, 16 and 17 digits are accepted.
    for (const char* v : {"", "123456789012345", "1234567890123456", "12345678901234567"})
        EXPECT_TRUE(ImeiValido(QLatin1String(v))) << v;
    // One digit too few, one too many, then two values of the right length: one with a letter, one
    // with a leading blank, which shows that the input is not trimmed.
    for (const char* v : {"12345678901234", "123456789012345678", "12345678901234A", " 23456789012345"})
        EXPECT_FALSE(ImeiValido(QLatin1String(v))) << v;
}

TEST(RegrasValidacao, PlanLimitsGiveTheirRequests) {
    // The current day is an input of the rules, so a fixed one keeps the dates in the expected
    // messages stable.
    const QDate hoje(2026, 12, 14);
    TLimitesPlano l;
    l.Hoje = hoje;
    l.VLRTOT = 100;
    l.VLRMIN = 50;
    l.VLRMAX = 500;
    l.DATMIN = hoje.addDays(-10);
    // The last day of validity still counts: a plan that ends today raises no request.
    l.DATMAX = hoje;
    l.DATPRI = hoje.addDays(30);
    l.PRAMIN = 28;
    l.PRAMAX = 32;
    l.PZOMIN = 30;
    l.PZOMAX = 60;
    l.PrazoMedio = 30.4;
    EXPECT_TRUE(RequisicoesLimitesPlano(l).isEmpty());

    // Three limits are broken at once, and the requests come in a fixed order: value (9), validity
    // (10), first due date (11). The first instalment falls 40 days ahead, over the maximum of 32.
    TLimitesPlano fora = l;
    fora.VLRTOT = 600;
    fora.DATMAX = hoje.addDays(-1);
    fora.DATPRI = hoje.addDays(40);
    fora.PrazoMedio = 29.5; // halves to even: 30 is within
    auto r = RequisicoesLimitesPlano(fora);
    // The lines below index the list, so a wrong size has to end the test here.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[0].Codigo, 9);
    EXPECT_EQ(r[0].Texto, QStringLiteral("Valor do orçamento está fora dos limites do plano de: 50 até 500"));
    EXPECT_EQ(r[1].Codigo, 10);
    EXPECT_EQ(r[1].Texto,
              QStringLiteral("A data deste plano expirou, válido de: 04/12/2026 até  13/12/2026"));
    EXPECT_EQ(r[2].Codigo, 11);
    fora = l;
    // The comparison uses the rounded 28 against the minimum of 30, but the message quotes the
    // average as given, 28,5.
    fora.PrazoMedio = 28.5; // 28: below
    // The flag changes only the wording of the value request, which keeps its place as the first
    // one.
    fora.OS = true;
    fora.VLRTOT = 10;
    r = RequisicoesLimitesPlano(fora);
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].Texto.startsWith(QStringLiteral("Valor da O.S. está fora")));
    EXPECT_EQ(r[1].Codigo, 73);
    EXPECT_EQ(r[1].Texto,
              QStringLiteral(
                  "O prazo médio das datas de vencimento 28,5 está fora dos limites do plano (30 a 60)"));

    // limits a plan does not set do not limit
    TLimitesPlano livre;
    livre.Hoje = hoje;
    livre.VLRTOT = 1e6;
    // Infinite bounds stand for limits that are not set, so the comparisons need no special case;
    // the validity dates are left unassigned for the same purpose.
    livre.VLRMIN = livre.PRAMIN = livre.PZOMIN = -std::numeric_limits<double>::infinity();
    livre.VLRMAX = livre.PRAMAX = livre.PZOMAX = std::numeric_limits<double>::infinity();
    livre.DATPRI = hoje.addDays(90);
    livre.PrazoMedio = 90;
    EXPECT_TRUE(RequisicoesLimitesPlano(livre).isEmpty());
}

TEST(RegrasValidacao, CreditValueByPlanAndFirstDate) {
    // With the first date today, a current-account plan takes the first value (300) and a credit
    // plan the second (200). With a later date only the credit plan takes anything, and then it is
    // the 300.
    const struct {
        bool hoje, contaCorrente, credito;
        double valor;
        bool tomado;
    } casos[] = {{true, true, false, 300, true},
                 {true, false, true, 200, true},
                 {true, false, false, 0, false},
                 {false, true, false, 0, false},
                 {false, false, true, 300, true}};
    for (const auto& c : casos) {
        // Reset for each row, so that a true left by the row before cannot pass for this one's
        // result.
        bool tomado = false;
        EXPECT_EQ(ValorCredito(c.hoje, c.contaCorrente, c.credito, 300, 200, tomado), c.valor);
        EXPECT_EQ(tomado, c.tomado);
    }
}

TEST(RegrasValidacao, UserCreditReleaseAndTolerance) {
    // The excess is debt plus new value less limit: 900 + 200 - 1000 = 100. It has to fit in
    // LIMCRE plus one tolerance, chosen by TIPTOL: V adds VALTOL (90 + 10), P adds PERTOL percent
    // of LIMCRE (25 % of 80 = 20). With P and 10 % the total is 88, and the VALTOL of 50 is
    // ignored.
    const struct {
        double limite, divida, valor, limcre;
        const char* tiptol;
        double pertol, valtol;
        bool liberado;
    } casos[] = {
        {1000, 900, 200, 100, "V", 0, 0, true},   // excess 100 within LIMCRE
        {1000, 900, 200, 99, "V", 0, 0, false},   // excess 100 above LIMCRE
        {1000, 900, 200, 90, "V", 0, 10, true},   // value tolerance
        {1000, 900, 200, 80, "P", 25, 0, true},   // 80 + 20 %
        {1000, 900, 200, 80, "P", 10, 50, false}, // percentage only
        {1000, 500, 200, 1000, "V", 0, 0, false}, // within the limit: not released by LIMCRE
    };
    for (const auto& c : casos) {
        TToleranciaCredito t;
        t.LIMITE = c.limite;
        t.DIVIDA = c.divida;
        t.Valor = c.valor;
        t.LIMCRE = c.limcre;
        t.TIPTOL = QLatin1String(c.tiptol);
        t.PERTOL = c.pertol;
        t.VALTOL = c.valtol;
        EXPECT_EQ(CreditoLiberado(t), c.liberado) << c.limcre << " " << c.tiptol;
    }
}

TEST(RegrasValidacao, CompanyRestrictionsCoverEveryBranchOfTheRootAndBindTheirValues) {
    QString ini, fim;
    // The blanks are trimmed first; then the first eight digits are kept and the last six run from
    // 000000 to 999999, which takes in every branch of the company.
    FaixaRaizCNPJ(QStringLiteral(" 12345678000190 "), ini, fim);
    EXPECT_EQ(ini, QStringLiteral("12345678000000"));
    EXPECT_EQ(fim, QStringLiteral("12345678999999"));
    const QString empresa = SQLRestricoes(true, true).join(QLatin1Char('\n'));
    // The range is compared as text. The "C" collation orders it by byte value, whatever the
    // locale of the database.
    EXPECT_TRUE(empresa.contains(QStringLiteral("NUMDOC COLLATE \"C\" BETWEEN :DOCINI AND :DOCFIM")));
    EXPECT_TRUE(empresa.contains(QStringLiteral("FROM TV_RES_005")));
    EXPECT_TRUE(empresa.contains(QStringLiteral("FILORI = :FILCLI AND CODORI = :CODCLI")));
    // A person has no root to share, so the document is matched exactly and the query on
    // TV_RES_005 is left out.
    const QString pessoa = SQLRestricoes(false, false).join(QLatin1Char('\n'));
    EXPECT_TRUE(pessoa.contains(QStringLiteral("NUMDOC = :NUMDOC")));
    EXPECT_FALSE(pessoa.contains(QStringLiteral("TV_RES_005")));
    // The values go in as named parameters; a quoted %s would mean that one is pasted into the
    // text.
    EXPECT_FALSE(pessoa.contains(QLatin1Char('\'') + QStringLiteral("%s")));
}

// ---- release rules of the authorisation screen ----

namespace {

// Builds a user whose permission numbers count from 1, while PERMIS is indexed from 0; they must
// lie between 1 and 500. SUPMAX 0 means no maximum discount, and level 2 releases neither code 17
// nor code 18.
TUsuarioAutorizacao Usuario(std::initializer_list<int> Permissoes, double SUPMAX = 0, int Nivel = 2) {
    TUsuarioAutorizacao u;
    u.FILUSU = QStringLiteral("001");
    u.CODUSU = QStringLiteral("  9");
    u.PERMIS = QString(500, QLatin1Char('N'));
    for (int p : Permissoes)
        u.PERMIS[p - 1] = QLatin1Char('S');
    u.SUPMAX = SUPMAX;
    u.NIVUSU = Nivel;
    return u;
}

} // namespace

TEST(RegrasAutorizacao, ReleaseRulesByCode) {
    using RegrasAutorizacao::Libera;
    // Holding all these permissions is not enough for every code: the 10 % maximum stops -12 on
    // codes 2, 6 and 7, level 2 stops 17 and 18, and 53 is refused as well. For code 12 the answer
    // also depends on the approval mark: A passes, E does not.
    const auto todos = Usuario({25, 31, 124, 151, 169, 213, 237, 251, 255, 265, 333, 391, 424}, 10, 2);
    const struct {
        int codigo;
        double taxa;
        const char* aprova;
        bool liberado;
    } casos[] = {
        {2, -12, "A", false}, {2, -10, "A", true}, {7, -12, "A", false}, {78, -9, "A", true},
        {6, -12, "A", false}, {12, 0, "A", true},  {12, 0, "E", false},  {15, 0, "E", false},
        {53, 0, "A", false},  {17, 0, "A", false}, {18, 0, "A", false},  {13, 0, "A", true},
        {104, 0, "A", true},  {3, 0, "A", true},   {73, 0, "A", true},
    };
    for (const auto& c : casos) {
        bool noLimite = true;
        EXPECT_EQ(Libera(todos, false, c.codigo, c.taxa, QLatin1String(c.aprova), noLimite), c.liberado)
            << c.codigo;
    }
    // without a maximum discount there is no limit; the master user releases everything
    bool noLimite = true;
    EXPECT_TRUE(Libera(Usuario({237}, 0), false, 2, -90, QStringLiteral("A"), noLimite));
    EXPECT_TRUE(noLimite);
    // Same permission and code as above, now with a maximum of 10: the refusal also clears
    // noLimite, which tells the caller that the discount was the reason.
    EXPECT_FALSE(Libera(Usuario({237}, 10), false, 2, -12, QStringLiteral("A"), noLimite));
    EXPECT_FALSE(noLimite);
    EXPECT_TRUE(Libera(Usuario({}), true, 53, 0, QStringLiteral("E"), noLimite));
    // the plan's levels
    EXPECT_TRUE(Libera(Usuario({}, 0, 0), false, 17, 0, QStringLiteral("A"), noLimite));
    // Level 1 is enough for code 18 but not for 17, which asks for level 0, matching the codes
    // CodigoNivelPlano gives.
    EXPECT_TRUE(Libera(Usuario({}, 0, 1), false, 18, 0, QStringLiteral("A"), noLimite));
    EXPECT_FALSE(Libera(Usuario({}, 0, 1), false, 17, 0, QStringLiteral("A"), noLimite));
}

TEST(RegrasAutorizacao, Permission169CoversOnlyItsCodes) {
    using RegrasAutorizacao::AceitaSupervisor;
    const auto p169 = Usuario({169});
    EXPECT_TRUE(AceitaSupervisor(p169, false, {}));
    EXPECT_TRUE(AceitaSupervisor(p169, false, {2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 14, 16}));
    // One code outside the list refuses the whole set, although 8 alone would be covered.
    EXPECT_FALSE(AceitaSupervisor(p169, false, {8, 15}));
    EXPECT_TRUE(AceitaSupervisor(Usuario({25}), false, {15, 53}));
    // Even with nothing to release, a user without permissions is not accepted as supervisor; the
    // master user needs none.
    EXPECT_FALSE(AceitaSupervisor(Usuario({}), false, {}));
    EXPECT_TRUE(AceitaSupervisor(Usuario({}), true, {53}));
}

TEST(RegrasAutorizacao, PasswordAgainstMd5OrOlderDigests) {
    using RegrasAutorizacao::SenhaConfere;
    TUsuarioAutorizacao md5 = Usuario({});
    md5.CSENHA = MD5Hexa(QStringLiteral("segredo"));
    // Blanks around the typed password are dropped before hashing, but upper and lower case still
    // differ.
    EXPECT_TRUE(SenhaConfere(md5, QStringLiteral(" segredo ")));
    EXPECT_FALSE(SenhaConfere(md5, QStringLiteral("Segredo")));
    EXPECT_FALSE(SenhaConfere(md5, QString()));

    TUsuarioAutorizacao antigo = Usuario({});
    // The digest is made with the trimmed user code, while CODUSU holds it padded, so SenhaConfere
    // has to trim the code to reach the same digest.
    antigo.SENHA1 = CodificaSenha(antigo.FILUSU, QStringLiteral("9"), 1, QStringLiteral("abc"));
    antigo.SENHA2 = CodificaSenha(antigo.FILUSU, QStringLiteral("9"), 2, QStringLiteral("abc"));
    // With an empty digest the checks below would say nothing about the comparison.
    ASSERT_FALSE(antigo.SENHA1.isEmpty());
    EXPECT_TRUE(SenhaConfere(antigo, QStringLiteral("abc")));
    EXPECT_FALSE(SenhaConfere(antigo, QStringLiteral("abd")));
    // an older digest never matches while the user has an MD5 one
    antigo.CSENHA = MD5Hexa(QStringLiteral("outra"));
    // SENHA1 and SENHA2 still hold matching digests, so it is the filled CSENHA alone that causes
    // the refusal.
    EXPECT_FALSE(SenhaConfere(antigo, QStringLiteral("abc")));
}

// The partner history's event query: its text for each choice of the screen (the same text on
// both kinds of database) with the partner, branch and product bound, and each statement run on
// PostgreSQL over the demo's history of MARIA DA SILVA SANTOS ("    12").

#include "support/Printers.h"
#include "support/TestDb.h"

#include "credit/NVUHIPAR.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// The Venda branch with its four children ticked as given.
TRamoMarcado Venda(bool Canceladas, bool Aberto, bool Quitadas, bool SemPagto) {
    // The flags are positional: the first three put 'C', 'A' and 'Q' in the state list, in that
    // order, and the fourth adds a second 'A' plus the subquery on instalments.
    return {rmVenda, {Canceladas, Aberto, Quitadas, SemPagto}};
}
TRamoMarcado Todos(TRamo Ramo) {
    // The list is sized from the branch's own children, so a child added to the table is ticked
    // here too. The index relies on the table keeping the order of TRamo.
    return {Ramo, std::vector<bool>(RamosFiltro()[size_t(Ramo)].Filhos.size(), true)};
}

// The code goes in without padding, because MontaSQLEventos aligns it when it binds CODPAR. The
// branches stay empty, so a test that sets none gets no state condition.
TParametrosEventos Parametros(int Tipo, const QString& Codigo = QStringLiteral("12")) {
    TParametrosEventos p;
    p.Tipo = Tipo;
    p.FilPar = QStringLiteral("001");
    p.CodPar = Codigo;
    return p;
}

// Compared character by character, so the blanks at the ends of lines count. It closes with a line
// break so that a group or the ORDER BY can follow directly.
const QString kCabecalhoVendas =
    "SELECT EVE_VEN.*, USU.APEUSU, USU.NOMUSU\n"
    "  FROM TV_EVE_VEN EVE_VEN LEFT OUTER JOIN TT_USU USU ON  USU.CODUSU = EVE_VEN.CODUSU AND USU.FILUSU = "
    "EVE_VEN.FILUSU  \n"
    " WHERE \n"
    "   EVE_VEN.FILCLI = :FILPAR\n"
    "   AND EVE_VEN.CODCLI = :CODPAR\n";
// Shared by the OR and the AND forms of the test. The first ten characters of CHVEVE are the
// sale's sequence, and one matching open instalment is enough for the sale to pass.
const QString kSemPagto =
    "       (SELECT COUNT(*) FROM TT_REC REC WHERE REC.CODFIL = EVE_VEN.CODFIL  \n"
    "                         AND REC.SEQUEN = SUBSTR(EVE_VEN.CHVEVE,1,10)      \n"
    "                         AND REC.FLGEST = 'A' AND REC.CARTAO IS NULL AND REC.SEQCHE IS "
    "NULL) > 0\n";

class ConsultaEventos : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so it has to be checked again
        // here before the connection is tried.
        if (IsSkipped()) return;
        Db.Connect();
    }
    // Runs the statement; the types and keys of the rows (TIPEVE + CHVEVE).
    std::vector<std::pair<QString, QString>> Executa(const TComandoSQL& c) {
        TQuery q;
        q.SetConnection(&Db);
        // Gives the query its statement and parameters, so it must come before Open.
        c.AplicaEm(q);
        q.Open();
        std::vector<std::pair<QString, QString>> r;
        for (q.First(); !q.Eof(); q.Next())
            r.emplace_back(q.FieldByName("TIPEVE")->AsString(),
                           q.FieldByName("CHVEVE")->AsString().trimmed());
        return r;
    }
    // Collapses the rows to their distinct types: a test using it checks which groups contributed,
    // not how many rows each gave.
    std::set<QString> Tipos(const TComandoSQL& c) {
        std::set<QString> r;
        for (const auto& [tipo, chave] : Executa(c))
            r.insert(tipo);
        return r;
    }
};

TEST(ConsultaEventosTexto, PartnerBoundAndTheVendaGroupsOfKind02) {
    struct TCaso {
        const char* Nome;
        TRamoMarcado Ramo;
        QString Grupo; // the lines between the partner and the order
    };
    // How the fourth flag joins depends on the others. With Aberto and Quitadas also ticked the
    // list is 'A','Q','A' and the test widens it with OR; ticked alone, the list is just 'A' and
    // the test narrows it with AND.
    const std::vector<TCaso> casos{
        {"Canceladas unticked: the OR test after 'A','Q','A'", Venda(false, true, true, true),
         "   AND (( EVE_VEN.FLGEST IN ('A','Q','A')\n"
         "        AND EVE_VEN.TIPEVE IN ('VEN'))\n"
         "    OR  EVE_VEN.FLGEST = 'A' AND                                         \n" +
             kSemPagto + " )\n"},
        {"only Sem Pagto.: the group closes before the AND test", Venda(false, false, false, true),
         "   AND (( EVE_VEN.FLGEST IN ('A')\n"
         "        AND EVE_VEN.TIPEVE IN ('VEN'))\n"
         "  ) AND (EVE_VEN.FLGEST = 'A' AND                                        \n" +
             kSemPagto + " )\n"},
        {"without Sem Pagto. no test", Venda(true, false, true, false),
         "   AND (( EVE_VEN.FLGEST IN ('C','Q')\n"
         "        AND EVE_VEN.TIPEVE IN ('VEN'))\n"
         " )\n"},
        {"nothing ticked restricts nothing", Venda(false, false, false, false), ""},
    };
    for (TTipoBanco banco : {TTipoBanco::tbOracle, TTipoBanco::tbPostgreSQL}) {
        // The database kind is global state, so the former value is put back after the cases for
        // the tests that run later. The checks inside are EXPECT, whose failure lets the loop
        // reach that line.
        const TTipoBanco anterior = ObtemTipoBanco();
        DefineTipoBanco(banco);
        for (const TCaso& caso : casos) {
            TParametrosEventos p = Parametros(2, "48");
            p.Ramos = {caso.Ramo};
            const TComandoSQL c = MontaSQLEventos(p);
            // Texto() has no final line break, while the expected pieces each end in one, hence
            // the one added. With Ordem untouched the order is by DATOPE.
            EXPECT_EQ(c.Texto() + "\n", kCabecalhoVendas + caso.Grupo + " ORDER BY\nEVE_VEN.DATOPE\n")
                << caso.Nome;
            EXPECT_EQ(c.ValorParametro("FILPAR").toString(), "001");
            EXPECT_EQ(c.ValorParametro("CODPAR").toString(), "    48") << "the code right-aligned to 6";
        }
        DefineTipoBanco(anterior);
    }
}

TEST(ConsultaEventosTexto, BranchPeriodProductAndTheFiveOrders) {
    TParametrosEventos p = Parametros(2);
    p.FilFil = "002";
    p.Periodo = true;
    p.Inicial = QDate(2026, 11, 1);
    // The final date is stretched to 23:59:59, so events late on 30 November still fall inside the
    // period.
    p.Final = QDate(2026, 11, 30);
    p.FiltraProduto = true;
    p.FilMat = "001";
    p.CodMat = "  501";
    // On the list of lines, contains() matches a whole line, trailing blanks included; on Texto()
    // it finds a fragment.
    const QStringList linhas = MontaSQLEventos(p).Linhas;
    EXPECT_TRUE(linhas.contains("   AND EVE_VEN.CODFIL = :FILFIL"));
    EXPECT_TRUE(linhas.contains("   AND EVE_VEN.DATOPE BETWEEN TO_DATE('01/11/2026 00:00:00','DD/MM/YYYY "
                                "HH24:MI:SS') AND TO_DATE('30/11/2026 23:59:59','DD/MM/YYYY HH24:MI:SS') "));
    EXPECT_TRUE(linhas.contains("        WHERE IVE.FILMAT = :FILMAT   "));
    EXPECT_TRUE(linhas.contains("          AND EVE_VEN.CHVEVE = IVE.SEQUEN        "));

    // the product takes part only in sales
    p.Tipo = 7;
    EXPECT_FALSE(MontaSQLEventos(p).Texto().contains("EXISTS"));
    // The product fields of p are still filled in, so this shows that kind 7 leaves the parameter
    // out along with the EXISTS text.
    EXPECT_FALSE(MontaSQLEventos(p).ValorParametro("FILMAT").isValid());

    const std::vector<std::pair<int, QString>> ordens{{0, "EVE_ORC.DATOPE"},
                                                      {1, "EVE_ORC.DATOPE DESC"},
                                                      {2, "EVE_ORC.DESEVE, EVE_ORC.DATOPE"},
                                                      {3, "EVE_ORC.DESEVE, EVE_ORC.EVE_ID"},
                                                      {4, "EVE_ORC.EVE_ID"}};
    for (const auto& [ordem, texto] : ordens) {
        p.Ordem = ordem;
        // The sort columns are the last line of the statement, so the check on that line is exact:
        // order 0 must not carry the DESC of order 1.
        EXPECT_EQ(MontaSQLEventos(p).Linhas.last(), texto) << ordem;
    }
}

TEST(ConsultaEventosTexto, OtherBranchesKeepTheirTypeLines) {
    // Compra takes its type from the alias; Receber's test reads the instalment from the key
    TParametrosEventos p = Parametros(19);
    p.Ramos = {Todos(rmCompra)};
    EXPECT_TRUE(MontaSQLEventos(p).Linhas.contains("        AND EVE_TRC.TIPEVE IN ('TRC'))"));
    p = Parametros(3);
    // Only the fifth child is ticked, which gives the AND form, as in a sale with Sem Pagto.
    // alone.
    p.Ramos = {{rmReceber, {false, false, false, false, true}}};
    const QString texto = MontaSQLEventos(p).Texto();
    EXPECT_TRUE(texto.contains("   AND (( EVE_REC.FLGEST IN ('A','1','2')\n"
                               "        AND EVE_REC.TIPEVE IN ('REC','PTR'))\n"
                               "  ) AND (EVE_REC.FLGEST = 'A' AND"));
    // Characters 11 and 12 of the key hold the instalment number, right after the ten of the
    // sequence.
    EXPECT_TRUE(texto.contains("AND REC.NUMPAR = TO_NUMBER(SUBSTR(EVE_REC.CHVEVE,11,2))"));
    // kind 01 without named roots has no state condition at all
    EXPECT_FALSE(MontaSQLEventos(Parametros(1)).Texto().contains("FLGEST"));
}

TEST(ConsultaEventosTexto, KindsAndTheirSortedCombo) {
    const QStringList itens = ItensComboEvento();
    // ASSERT, because the lines below index up to item 28 and would read past the end of a shorter
    // list.
    ASSERT_EQ(itens.size(), 29);
    EXPECT_EQ(itens[0], "Bônus\t17");
    EXPECT_EQ(itens[1], "Cadastros\t06");
    EXPECT_EQ(itens[28], "WorkFlow\t16");
    // The combo is sorted by caption, so an item's position is not its code: item 0 carries code
    // 17. Each code must lead back to the position it came from.
    for (int i = 0; i < itens.size(); ++i)
        EXPECT_EQ(IndiceComboEvento(CodigoItemEvento(itens[i])), i);
    EXPECT_EQ(RamosDoTipo(12).size(), 5u);
    EXPECT_EQ(RamosDoTipo(1).size(), 10u);
    EXPECT_TRUE(RamosDoTipo(6).empty());
}

TEST_F(ConsultaEventos, EveryKindRunsOnTheServer) {
    NV_REQUIRE_DB();
    for (const TTipoEvento& t : TiposEvento()) {
        TParametrosEventos p = Parametros(t.Codigo);
        for (TRamo r : RamosDoTipo(t.Codigo))
            p.Ramos.push_back(Todos(r));
        // The kinds share out the options: even ones run with the period, and the remainder by 5
        // spreads the five orders, so kind 7 runs without a period in order 2.
        p.Periodo = t.Codigo % 2 == 0;
        p.Inicial = QDate(2026, 1, 1);
        p.Final = QDate(2026, 12, 31);
        p.Ordem = t.Codigo % 5;
        EXPECT_NO_THROW(Executa(MontaSQLEventos(p))) << t.Legenda.toStdString();
    }
    // the demo partner has an event of every kind but the supplier's
    for (int tipo : {2, 3, 4, 6, 7, 8, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29})
        EXPECT_FALSE(Executa(MontaSQLEventos(Parametros(tipo))).empty()) << tipo;
    // These four kinds are read from partner 104 instead of the default one.
    for (int tipo : {5, 9, 10, 11})
        EXPECT_FALSE(Executa(MontaSQLEventos(Parametros(tipo, "104"))).empty()) << tipo;
}

TEST_F(ConsultaEventos, StatesOfTheSalesAndTheProduct) {
    NV_REQUIRE_DB();
    // sale 351 is open with an open instalment not paid by card or cheque; invoice 702 is
    // cancelled; 701, 705 and 706 are open without instalments of their own to pay
    TParametrosEventos p = Parametros(2);
    p.Ramos = {Venda(false, false, false, true)};
    // The exact list matters: 701, 705 and 706 are open too, and only the instalment subquery
    // keeps them out.
    EXPECT_EQ(Executa(MontaSQLEventos(p)), (std::vector<std::pair<QString, QString>>{{"VEN", "351"}}));
    p.Ramos = {Venda(true, false, false, false)};
    EXPECT_EQ(Executa(MontaSQLEventos(p)).size(), 1u) << "the cancelled invoice";
    p.Ramos = {Venda(false, true, true, true)};
    // The four are the open sales 351, 701, 705 and 706. State 'A' already admits them, so the OR
    // test brings no further row.
    EXPECT_EQ(Executa(MontaSQLEventos(p)).size(), 4u);

    // the sales with a line of the cement: 351 and the boleto sale of September
    p = Parametros(2);
    p.FiltraProduto = true;
    p.FilMat = "001";
    p.CodMat = "  501";
    std::set<QString> vendas;
    for (const auto& [tipo, chave] : Executa(MontaSQLEventos(p)))
        vendas.insert(chave);
    EXPECT_TRUE(vendas.count("351"));
    p.CodMat = "  999";
    // An empty result for a product without sales shows that the filter really restricts, which
    // finding 351 above would not prove.
    EXPECT_TRUE(Executa(MontaSQLEventos(p)).empty());
}

TEST_F(ConsultaEventos, Kind12ReturnsTheRowsOfEachTickedGroup) {
    NV_REQUIRE_DB();
    TParametrosEventos p = Parametros(12);
    for (TRamo r : RamosDoTipo(12))
        p.Ramos.push_back(Todos(r));
    const QString texto = MontaSQLEventos(p).Texto();
    // The extra parenthesis encloses all the groups. Without it the OR would escape the partner
    // condition, since AND binds tighter, and other partners' events would come in.
    EXPECT_TRUE(texto.contains("   AND ((( EVE_FIN.FLGEST IN"));
    EXPECT_TRUE(texto.contains("    OR (( EVE_FIN.FLGEST IN"));
    EXPECT_EQ(Tipos(MontaSQLEventos(p)), (std::set<QString>{"CHR", "VEN", "REC"}));

    // only the cheques and the receivables' paid ones
    p.Ramos = {Todos(rmCheques), {rmReceber, {false, false, false, true, false}}};
    EXPECT_EQ(Tipos(MontaSQLEventos(p)), (std::set<QString>{"CHR", "REC"}));
    // unticked groups take no part; every group unticked restricts nothing
    p.Ramos = {{rmCheques, std::vector<bool>(8, false)}, {rmReceber, {false, false, false, true, false}}};
    // An unticked group beside a ticked one must add nothing. Were it treated like a lone unticked
    // branch, which restricts nothing, CHR and VEN would appear as well.
    EXPECT_EQ(Tipos(MontaSQLEventos(p)), (std::set<QString>{"REC"}));
}

TEST(AcessoHistorico, PermissionOneOrThirtyTwoOrThePrompt) {
    struct TCaso {
        const char* Nome;
        QString Senha;      // the operation password preference
        bool P1, P32;       // the session's permissions
        int Resposta;       // the prompt: 0 confirmed, 2 cancelled; -1 not expected
        QString Permissoes; // of the confirmed user
        bool Concedido;
        bool Mensagem;
    };
    // Permissions are read by position, counted from 1: s1 has its S in the first place, and s32
    // has 31 N before the S in place 32.
    const QString s1 = "S" + QString(31, 'N'), s32 = QString(31, 'N') + "S", nenhuma(40, 'N');
    const std::vector<TCaso> casos{
        {"session: permission 1", "0", true, false, -1, {}, true, false},
        {"session: permission 32", "0", false, true, -1, {}, true, false},
        {"session: neither", "0", false, false, -1, {}, false, true},
        {"prompt: the confirmed user's 1", "1", false, false, 0, s1, true, false},
        {"prompt: the confirmed user's 32", "1", false, false, 0, s32, true, false},
        {"prompt: neither, whatever the session holds", "1", true, true, 0, nenhuma, false, true},
        {"prompt cancelled: silent", "1", true, true, 2, {}, false, false},
    };
    for (const TCaso& c : casos) {
        // A new script for each case, so the message count below belongs to that case alone.
        TScopedDialogs d;
        bool perguntou = false;
        // The callback stands in for the password prompt: it hands back the confirmed user's
        // permissions and the dialog's result, and records that it was called. Preference "0" must
        // decide from the session without reaching it.
        const bool r = VerificaAcessoHistorico(c.Senha, c.P1, c.P32, [&](QString& Permissoes) {
            perguntou = true;
            Permissoes = c.Permissoes;
            return c.Resposta;
        });
        EXPECT_EQ(r, c.Concedido) << c.Nome;
        EXPECT_EQ(perguntou, c.Resposta >= 0) << c.Nome;
        EXPECT_EQ(d.script.Messages.size(), c.Mensagem ? 1u : 0u) << c.Nome;
        // The count above is only an EXPECT, so the list is checked again before its first message
        // is read.
        if (c.Mensagem && !d.script.Messages.empty()) {
            EXPECT_EQ(d.script.Messages[0].text,
                      "Usuário não tem permissão para acessar as informações dos clientes!");
        }
    }
}

} // namespace

// The partner's finance: current-account limits and their carriers per branch, the credit
// limit and the credit score, the commercial terms, the linked partners and the credit
// references, over the demo partners (HORIZONTE 101 with its limits, the couple 12 and 13,
// D'AVILA 20 with three references).
#include "partners/NVDGravaParceiro.h"
#include "partners/NVUCreditoParceiro.h"
#include "partners/NVUGravaCliente.h"
#include "partners/NVULimitesParceiro.h"
#include "partners/NVUTermosParceiro.h"
#include "partners/NVUVinculosParceiro.h"
#include "platform/Dialogs.h"
#include "ApoioParceiro.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace {

// Checks the finance rules in two layers: plain functions run over tables of values, then fixtures
// that open the queries of dm for one partner and drive a helper object for limits, credit, terms
// or links over them. The helpers change the open rows and report through scripted dialogs, whose
// texts the tests compare. TGravacaoParceiro is what writes the rows to the database, so tests
// that save or update demo partners put the values back by hand. Partner codes are text
// right-aligned to six characters, as in this one.
const QString Horizonte = QStringLiteral("   101");

// Keeps the order in which the messages were shown but leaves out their titles; a test that needs
// a title reads Messages itself.
QStringList textos(const TScriptedDialogs& d) {
    QStringList t;
    for (const auto& m : d.Messages)
        t << m.text;
    return t;
}

} // namespace

// ---- rules without a database ----

TEST(RegrasCredito, CreditCellsShowTwoDecimalsWithAComma) {
    // -0.001 rounds to zero and must lose its minus sign, and a million is written without
    // thousands separators.
    const std::pair<double, const char*> casos[] = {
        {1234.5, "1234,50"}, {0, "0,00"}, {-69.15, "-69,15"}, {-0.001, "0,00"}, {1000000, "1000000,00"}};
    for (const auto& [valor, texto] : casos)
        EXPECT_EQ(FormataValorCredito(valor), QString::fromUtf8(texto)) << valor;
    // The fallback of -1 makes a text that could not be read fail the comparison, since it differs
    // from the expected value.
    EXPECT_EQ(LeValorCredito("930,85").value_or(-1), 930.85);
    EXPECT_FALSE(LeValorCredito("  ").has_value());
    EXPECT_FALSE(LeValorCredito("abc").has_value());
    // available = the field less the committed cell, only when both cells show a number
    EXPECT_EQ(TCreditoParceiro::Disponivel("1000,00", "69,15", 1000).value_or(""), "930,85");
    EXPECT_FALSE(TCreditoParceiro::Disponivel("", "69,15", 1000).has_value());
    EXPECT_FALSE(TCreditoParceiro::Disponivel("1000,00", "", 1000).has_value());
    EXPECT_FALSE(TCreditoParceiro::Disponivel("1000,00", "x", 1000).has_value());
}

TEST(RegrasCredito, PointsGroupTheirItemsAndTotalThemButThePurchaseHistory) {
    // The first number is the level: 0 opens a group and 1 adds an item to the group opened last.
    // "Órfão" comes before any group, so it has nowhere to go and is dropped.
    const std::vector<TLinhaPontos> linhas{{1, "Órfão", 7},        {0, "Dados cadastrais", 0},
                                           {1, "Renda", 20},       {1, "Tempo de residência", 10},
                                           {0, "Patrimônio", 0},   {0, "Histórico compras na empresa", 0},
                                           {1, "Maior atraso", -4}};
    const std::vector<TGrupoPontos> g = MontaPontos(linhas);
    ASSERT_EQ(g.size(), 3u);
    // 20 + 10 = 30; the 7 points of the item before the first group are not counted.
    EXPECT_EQ(g[0].Texto, "Dados cadastrais (30)");
    EXPECT_EQ(g[0].Itens, QStringList({"Renda (20)", "Tempo de residência (10)"}));
    EXPECT_EQ(g[1].Texto, "Patrimônio (0)"); // a group without items totals 0
    EXPECT_TRUE(g[1].Itens.isEmpty());
    // This heading is the exception that shows no total, while its item below keeps its own
    // points.
    EXPECT_EQ(g[2].Texto, "Histórico compras na empresa");
    EXPECT_EQ(g[2].Itens, QStringList{"Maior atraso (-4)"});
    EXPECT_TRUE(MontaPontos({}).empty());
}

TEST(RegrasCredito, TheCreditLimitRuleOfTheFinancePage) {
    // The five flags are the arguments of the rule in the same order, followed by the expected
    // state.
    struct Caso {
        bool codigo0, p378, somaLim, pode, p1;
        TEstadoLimiteCredito esperado;
    } casos[] = {
        {false, true, false, true, true, {true, true, false}},
        {false, true, true, true, true, {true, false, true}}, // the sum of the limits: never editable
        {false, false, false, true, true, {true, false, true}},
        {false, true, false, false, true, {true, false, true}},
        {false, true, false, true, false, {true, true, true}},  // without 1 only painted
        {true, true, false, true, true, {false, false, false}}, // the branch's own partner: untouched
        {true, true, false, true, false, {false, false, true}},
    };
    // In these rows Habilita needs p378 and pode, with somaLim and codigo0 both off. Losing p1
    // does not take Habilita away but turns Desabilitado on, so both can be true at once. With
    // codigo0 on, Altera is false and only p1 decides Desabilitado.
    for (const Caso& c : casos) {
        const TEstadoLimiteCredito e = RegraLimiteCredito(c.codigo0, c.p378, c.somaLim, c.pode, c.p1);
        EXPECT_EQ(e.Altera, c.esperado.Altera);
        EXPECT_EQ(e.Habilita, c.esperado.Habilita);
        EXPECT_EQ(e.Desabilitado, c.esperado.Desabilitado);
    }
}

TEST(RegrasLimites, TheButtonsAskRight45ThenRight159) {
    // Right 45 is asked first, so a user who has neither right is told only about 45. An empty
    // text means the button may go on.
    EXPECT_EQ(RecusaDireitosLimite(false, false), "Usuário sem permissão 45-Altera Limite de C/C.");
    EXPECT_EQ(RecusaDireitosLimite(false, true), "Usuário sem permissão 45-Altera Limite de C/C.");
    EXPECT_EQ(RecusaDireitosLimite(true, false),
              "Usuário sem permissão 159-Alterar Dados Financeiros e de Conta Corrente.");
    EXPECT_TRUE(RecusaDireitosLimite(true, true).isEmpty());
}

TEST(RegrasTermos, ClassTitlesFallBackToTheirNumbers) {
    // An empty title and one of blanks alone both fall back to the position counted from 1, so the
    // second and third become "Classe 2" and "Classe 3".
    const std::array<QString, 4> t = TitulosClasses({"Linha", "", "  ", "Marca"});
    EXPECT_EQ(t, (std::array<QString, 4>{"Linha", "Classe 2", "Classe 3", "Marca"}));
}

// ---- current-account limits and carriers ----

class LimitesParceiro : public ParceiroDbTest {
  protected:
    void SetUp() override {
        ParceiroDbTest::SetUp();
        if (IsSkipped()) return;
        abreParceiro(Horizonte);
    }
    // Opens the partner and its limits before building the helper, then filters the carriers.
    // Without that last call the carrier grid would not be tied to the limit the cursor is on.
    void abreParceiro(const QString& cod) {
        for (TQuery* q : {&dm->Clientes, &dm->Enderecos, &dm->qrlim, &dm->qr_limxfil})
            abre(*q, "001", cod);
        limites = std::make_unique<TLimitesParceiro>(*dm, excluidos, itensExcluidos);
        limites->FiltraPortadores();
    }
    // Moves to the limit of the given type and filters its carriers again, since the tests move
    // the cursor themselves. A failed ASSERT here only leaves this helper, and the calling test
    // goes on.
    void vaiPara(int tipo) {
        ASSERT_TRUE(dm->qrlim.Locate("TIPCCC", tipo));
        limites->FiltraPortadores();
    }
    // Keys of deleted limits, added when ExcluiLimite succeeds; a refused deletion adds nothing.
    // The helper fills this list and the save reads it, so it must outlive both.
    std::vector<TChavePortador> excluidos;
    // Keys of deleted carriers, added by ExcluiPortador and kept apart from the limits because a
    // carrier can go while its limit stays.
    std::vector<TChaveItemPortador> itensExcluidos;
    std::unique_ptr<TLimitesParceiro> limites;
    TScopedDialogs dlg;
};

TEST_F(LimitesParceiro, TheCarrierGridShowsTheCurrentLimitsCarriers) {
    NV_REQUIRE_DB();
    ASSERT_EQ(dm->qrlim.RecordCount(), 2);
    vaiPara(1);
    EXPECT_TRUE(limites->LimiteIdentificado());
    EXPECT_EQ(dm->qr_limxfil.RecordCount(), 2);
    vaiPara(3);
    EXPECT_EQ(dm->qr_limxfil.RecordCount(), 1);
    // The only carrier of the type 3 limit is in branch 003; later tests build on that branch
    // being taken.
    EXPECT_EQ(campo(dm->qr_limxfil, "FILIALCONSULTA")->AsString(), "003");
}

TEST_F(LimitesParceiro, ALimitGoesOnlyAfterItsCarriersAndNeverWithItsAccount) {
    NV_REQUIRE_DB();
    // the agreement limit still shows its carrier
    vaiPara(3);
    EXPECT_FALSE(limites->ExcluiLimite());
    EXPECT_EQ(textos(dlg.script), QStringList{"Para excluir o limite primeiro exclua os seus portadores!"});
    // Read before the deletion, because the row is gone from the query afterwards and the queued
    // key has to be compared with it.
    const QString sequen = campo(dm->qr_limxfil, "SEQUEN")->AsString();
    limites->ExcluiPortador();
    EXPECT_TRUE(limites->ExcluiLimite());
    ASSERT_EQ(itensExcluidos.size(), 1u);
    EXPECT_EQ(itensExcluidos[0].CODFIL, "003");
    EXPECT_EQ(itensExcluidos[0].SEQUEN, sequen);
    ASSERT_EQ(excluidos.size(), 1u);
    EXPECT_EQ(excluidos[0].TIPCCC, 3);

    // the account limit has its account in TT_CCC: refused once its carriers are gone
    dlg.script.Messages.clear();
    vaiPara(1);
    // The account limit has two carriers, so it takes two calls before the limit itself can be
    // tried.
    limites->ExcluiPortador();
    limites->ExcluiPortador();
    EXPECT_FALSE(limites->ExcluiLimite());
    EXPECT_EQ(textos(dlg.script), QStringList{"Não é possível apagar!"});
    // Two limits less the agreement one; the refused account limit is still in the query.
    EXPECT_EQ(dm->qrlim.RecordCount(), 1);
    EXPECT_EQ(excluidos.size(), 1u);

    // the save deletes the queued carriers, then the limit, in one transaction
    const auto conta = [this](const char* sql) {
        // Binds the partner's code as :C, so each statement passed in has to use that parameter.
        return Db.SelectValue(QString::fromLatin1(sql), {{"C", Horizonte}}).toInt();
    };
    dm->qr_limxfil.CancelUpdates(); // the account limit keeps its carriers
    // Three carriers are queued by now, first the one in 003 and then the two of the account
    // limit. Cutting the list to one leaves only the first for the save; otherwise the carriers
    // brought back above would be deleted too.
    itensExcluidos.resize(1);
    TOpcoesGravacao o;
    o.PortadoresExcluidos = &excluidos;
    o.ItensPortadorExcluidos = &itensExcluidos;
    TGravacaoParceiro(*dm).Grava(o);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_LIM WHERE CODCLI = :C"), 1);
    // Type 3 must have lost its carrier while type 1 keeps both, which shows that the save went by
    // the queued keys and not by the partner alone.
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_LIMXFIL WHERE CODCLI = :C AND TIPCCC = 3"), 0);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_LIMXFIL WHERE CODCLI = :C AND TIPCCC = 1"), 2);
    // The save empties both queues, so a second save would not repeat the deletions.
    EXPECT_TRUE(excluidos.empty());
    EXPECT_TRUE(itensExcluidos.empty());
    // The deletion is now stored, so the agreement limit and its carrier are put back for the
    // tests that count two limits and a carrier in 003.
    Db.ExecSQL("INSERT INTO TT_LIM (FILCLI, CODCLI, TIPCCC, LIMCCC, VSALDO, FILPGT, CODPGT, FILCOB, ENDCOB, "
               "TIPCOB, CODCOB, CARENC, DESCON, FATEND) "
               "VALUES ('001', '   101', 3, 5000, 0, '001', '  3', '001', 1, 'P', 1, 0, -2.5, 'T')");
    Db.ExecSQL("INSERT INTO TT_LIMXFIL (CODFIL, FILCLI, CODCLI, TIPCCC, CODCOB) "
               "VALUES ('003', '001', '   101', 3, 1)");
}

TEST_F(LimitesParceiro, ANewLimitTakesItsDefaultsAndItsTypeOnlyWhileNew) {
    NV_REQUIRE_DB();
    // a stored limit keeps its type
    vaiPara(1);
    EXPECT_FALSE(limites->EscolheTipo(2, "CRÉDITO DE DEVOLUÇÃO"));
    EXPECT_EQ(textos(dlg.script), QStringList{"Este campo não pode ser alterado!"});
    EXPECT_EQ(campo(dm->qrlim, "TIPCCC")->AsInteger(), 1);

    // A new limit takes its payment plan from this query, so it must be open before IncluiLimite
    // is called.
    dm->Planos.Open();
    limites->IncluiLimite();
    TQuery& lim = dm->qrlim;
    EXPECT_EQ(campo(lim, "FILCLI")->AsString(), "001");
    EXPECT_EQ(campo(lim, "CODCLI")->AsString(), Horizonte);
    EXPECT_EQ(campo(lim, "LIMCCC")->AsFloat(), 0);
    EXPECT_EQ(campo(lim, "VSALDO")->AsFloat(), 0);
    EXPECT_EQ(campo(lim, "FATEND")->AsString(), "F");
    // Back to the first plan, because the new limit's defaults are compared with that row.
    dm->Planos.First();
    EXPECT_EQ(campo(lim, "CODPGT")->AsString(), campo(dm->Planos, "CODPGT")->AsString());
    EXPECT_EQ(campo(lim, "APEPGT")->AsString(), campo(dm->Planos, "APEPGT")->AsString());
    // The collection address defaults to the partner's first address: branch and number both come
    // from row 0.
    EXPECT_EQ(campo(lim, "FILCOB")->AsString(), dm->Enderecos.ValueAt(0, campo(dm->Enderecos, "CODFIL")));
    EXPECT_EQ(campo(lim, "ENDCOB")->AsInteger(), dm->Enderecos.ValueAt(0, campo(dm->Enderecos, "NUMEND")));
    // The same call that was refused on the stored limit is accepted here, since the row is still
    // being inserted.
    EXPECT_TRUE(limites->EscolheTipo(2, "CRÉDITO DE DEVOLUÇÃO"));
    EXPECT_EQ(campo(lim, "TIPCCC")->AsInteger(), 2);
    lim.Cancel();
}

TEST_F(LimitesParceiro, TheSurchargeStaysWithinItsBounds) {
    NV_REQUIRE_DB();
    vaiPara(1);
    // Both bounds are exclusive at 100: 99.99 passes, while 100 is not cut to 99.99 but goes back
    // to 0 with a message. The negative side behaves the same way.
    const struct {
        double valor, depois;
        const char* mensagem;
    } casos[] = {{99.99, 99.99, nullptr},
                 {-99.99, -99.99, nullptr},
                 {100, 0, "O valor máximo para desconto é 99,99"},
                 {-100, 0, "O valor mínimo para desconto é -99,99"}};
    for (const auto& c : casos) {
        dlg.script.Messages.clear();
        dm->qrlim.Edit();
        campo(dm->qrlim, "DESCON")->SetAsFloat(c.valor);
        limites->ConfereDesconto();
        EXPECT_DOUBLE_EQ(campo(dm->qrlim, "DESCON")->AsFloat(), c.depois) << c.valor;
        EXPECT_EQ(textos(dlg.script), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList())
            << c.valor;
        // Gives the limit its stored surcharge back, so each case starts from the same row.
        dm->qrlim.Cancel();
    }
}

TEST_F(LimitesParceiro, TheCarrierCheckStopsRepeatedAndMovedBranches) {
    NV_REQUIRE_DB();
    // the account limit is collected in 001 and 002, the agreement limit in 003
    const auto valida = [this] { return ValidaPortadores(*dm, "001", Horizonte); };
    EXPECT_TRUE(valida().isEmpty());
    // the agreement's carrier removed, a new one may take the branch it leaves
    vaiPara(3);
    limites->ExcluiPortador();
    limites->IncluiPortador();
    // A new carrier shows "--" here, while a stored one shows its branch, such as 003.
    EXPECT_EQ(campo(dm->qr_limxfil, "FILIALCONSULTA")->AsString(), "--");
    EXPECT_EQ(campo(dm->qr_limxfil, "TIPCCC")->AsInteger(), 3);
    EXPECT_EQ(campo(dm->qr_limxfil, "CODFIL")->AsString(), "001");
    // The branch set by default is 001, which the account limit already holds, so it has to be
    // changed before the check can pass.
    campo(dm->qr_limxfil, "CODFIL")->SetAsString("003");
    campo(dm->qr_limxfil, "CODCOB")->SetAsInteger(2);
    dm->qr_limxfil.Post();
    EXPECT_TRUE(valida().isEmpty());
    // a branch taken by another limit of the partner
    dm->qr_limxfil.Edit();
    campo(dm->qr_limxfil, "CODFIL")->SetAsString("002");
    dm->qr_limxfil.Post();
    // Moves away from the agreement limit on purpose; otherwise the check would find the cursor
    // already on type 3 and bringing it back would prove nothing.
    vaiPara(1);
    // Without naming functions the text shows the bare carrier code, here the 2 given to the new
    // row.
    EXPECT_EQ(valida(), "Não é possível ter mais de um portador (Limites da C/C) por filial! (2).");
    EXPECT_EQ(campo(dm->qrlim, "TIPCCC")->AsInteger(), 3); // the grid brought to the faulty limit
    dm->qr_limxfil.CancelUpdates();

    // a stored carrier moved to another branch, here one that is taken: both told, a line break
    // (LF CR) between, the rows named as the grid's editors show them
    vaiPara(1);
    ASSERT_TRUE(dm->qr_limxfil.Locate("CODFIL", "002"));
    dm->qr_limxfil.Edit();
    // Breaks two rules at once: a stored carrier changes its branch, and 003 already belongs to
    // the agreement limit.
    campo(dm->qr_limxfil, "CODFIL")->SetAsString("003");
    dm->qr_limxfil.Post();
    // Two functions turn a branch and a carrier code into the texts used in the messages. The
    // first message names the moved row, carrier 2 in 003; the second names carrier 1, the one the
    // agreement limit has there.
    TTextosPortador nomes{[](const QString& f) { return "Filial " + f; },
                          [](const QVariant& c) { return "Portador " + c.toString(); }};
    EXPECT_EQ(ValidaPortadores(*dm, "001", Horizonte, nomes),
              "Não é possível alterar filial do portador! (Filial 003 - Portador 2).\n\r"
              "Não é possível ter mais de um portador (Limites da C/C) por filial! (Portador 1).");
    dm->qr_limxfil.CancelUpdates();

    // a missing branch or carrier is told without a line break
    limites->IncluiPortador();
    // The first new row has a carrier but no branch and the second a branch but no carrier, so
    // each message can only name the half that is filled: (1) and (002).
    campo(dm->qr_limxfil, "CODFIL")->Clear();
    campo(dm->qr_limxfil, "CODCOB")->SetAsInteger(1);
    dm->qr_limxfil.Post();
    limites->IncluiPortador();
    campo(dm->qr_limxfil, "CODFIL")->SetAsString("002");
    dm->qr_limxfil.Post();
    // Branch 002 is also taken by a stored carrier, yet only the missing values are told.
    EXPECT_EQ(valida(), "Informe a filial do portador! (1).Informe o portador da filial! (002).");
    dm->qr_limxfil.CancelUpdates();

    // another branch's partner with the same code takes no part
    dm->qr_limxfil.SetFiltered(false);
    dm->qr_limxfil.Append();
    // Same code, type and branch 001 as a stored carrier, with only FILCLI different. If the check
    // compared CODCLI alone, this row would count as a repeat.
    for (const auto& [c, v] : {std::pair<const char*, QVariant>{"FILCLI", "002"},
                               {"CODCLI", Horizonte},
                               {"TIPCCC", 1},
                               {"CODFIL", "001"},
                               {"CODCOB", 1},
                               {"FILIALCONSULTA", "--"}})
        campo(dm->qr_limxfil, c)->SetValue(v);
    dm->qr_limxfil.Post();
    EXPECT_TRUE(valida().isEmpty());
    dm->qr_limxfil.CancelUpdates();
}

TEST_F(LimitesParceiro, TheSaveStopsOnTheCarrierCheckFirst) {
    NV_REQUIRE_DB();
    vaiPara(1);
    ASSERT_TRUE(dm->qr_limxfil.Locate("CODFIL", "002"));
    dm->qr_limxfil.Edit();
    // Both carriers of the account limit now stand in 001, and the repeat is the only thing told.
    campo(dm->qr_limxfil, "CODFIL")->SetAsString("001");
    dm->qr_limxfil.Post();
    FormFalso form;
    // The save gives up on this text before anything else is asked: the list of messages holds
    // exactly one.
    EXPECT_FALSE(TGravaCliente(*dm, form).Executa());
    EXPECT_EQ(textos(dlg.script),
              QStringList{"Não é possível ter mais de um portador (Limites da C/C) por filial! (2)."});
    EXPECT_EQ(dlg.script.Messages[0].title, "Aviso");
    dm->qr_limxfil.CancelUpdates();
}

TEST_F(LimitesParceiro, GroupedBillingNeedsALinkedPartner) {
    NV_REQUIRE_DB();
    TField* global = campo(dm->Clientes, "GLOBAL");
    // Refused while FILVIN and CODVIN are empty, and GLOBAL must keep its "I". Once both name a
    // partner, the same call succeeds.
    EXPECT_FALSE(limites->EscolheFaturamento("G"));
    EXPECT_EQ(global->AsString(), "I");
    EXPECT_EQ(
        textos(dlg.script),
        QStringList{"Para utilizar essa opção, deve-se informar na guia Financeiro a opção Vinculado a."});
    campo(dm->Clientes, "FILVIN")->SetAsString("001");
    campo(dm->Clientes, "CODVIN")->SetAsString("    20");
    EXPECT_TRUE(limites->EscolheFaturamento("G"));
    EXPECT_EQ(global->AsString(), "G");
    dm->Clientes.Cancel();
}

// ---- credit limit and credit score ----

class CreditoParceiro : public ParceiroDbTest {
  protected:
    // Leaves Clientes in edit state, so the tests can change fields at once; they have to cancel
    // or save afterwards.
    void abreParceiro(const char* cod) {
        abre(dm->Clientes, "001", QString::fromLatin1(cod));
        dm->Clientes.Edit();
    }
    // Reads the stored value past the open query, which may show the score's limit instead. The
    // column goes into the SQL text because a name cannot be a bound parameter, so pass only
    // column names here.
    double limite(const char* cod, const char* coluna = "VALOR1") {
        return Db
            .SelectValue(QStringLiteral("SELECT %1 FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = :C")
                             .arg(QString::fromLatin1(coluna)),
                         {{"C", QString::fromLatin1(cod)}})
            .toDouble();
    }
    // Asks the server's score function directly, so the expected values follow the demo data and
    // are not fixed numbers.
    double score(const char* cod, const char* tipo) {
        return Db
            .SelectValue("SELECT CREDITSCORE_PONTOS('001', :C, :T) FROM DUAL",
                         {{"C", QString::fromLatin1(cod)}, {"T", QString::fromLatin1(tipo)}})
            .toDouble();
    }
    TScopedDialogs dlg;
};

TEST_F(CreditoParceiro, AScoredCreditShowsTheScoresLimit) {
    NV_REQUIRE_DB();
    // With EDICRE at "F", VALOR1 is read from the score instead of the stored column; with "T" the
    // stored 3500 comes back.
    Db.ExecSQL("UPDATE TT_CLI SET EDICRE = 'F' WHERE CODCLI = '    12'");
    abre(dm->Clientes, "001", "    12");
    EXPECT_DOUBLE_EQ(campo(dm->Clientes, "VALOR1")->AsFloat(), score("    12", "LIMITE"));
    // Guards the check above: if the score's limit and the stored one were equal, it would pass
    // whichever of them was shown.
    EXPECT_NE(score("    12", "LIMITE"), limite("    12"));
    Db.ExecSQL("UPDATE TT_CLI SET EDICRE = 'T' WHERE CODCLI = '    12'");
    abre(dm->Clientes, "001", "    12");
    EXPECT_DOUBLE_EQ(campo(dm->Clientes, "VALOR1")->AsFloat(), 3500);
}

TEST_F(CreditoParceiro, TheScorePageShowsPointsSuggestionsAndTheCommittedDebt) {
    NV_REQUIRE_DB();
    abreParceiro("    12");
    // An empty EDICRE must come out as "F" once the score is loaded.
    campo(dm->Clientes, "EDICRE")->Clear();
    TCreditoParceiro credito(*dm);
    // With false nothing is computed and the list of groups is empty, which a caller has to
    // expect.
    EXPECT_TRUE(credito.CarregaCreditScore(false).Grupos.empty()); // the score not in use
    const TCreditScore tela = credito.CarregaCreditScore(true);
    EXPECT_EQ(campo(dm->Clientes, "EDICRE")->AsString(), "F");
    EXPECT_TRUE(dlg.script.Messages.empty());
    QStringList grupos;
    int total = 0;
    for (const TGrupoPontos& g : tela.Grupos) {
        grupos << g.Texto;
        total += g.Total;
    }
    ASSERT_EQ(grupos.size(), 3);
    EXPECT_TRUE(grupos[0].startsWith("Dados cadastrais ("));
    EXPECT_EQ(grupos[2], "Histórico compras na empresa");
    EXPECT_DOUBLE_EQ(total, score("    12", "PONTOS")); // the points add up to the score's
    // the open instalment of the sale to the partner's CPF and the two open ones of her boleto sale
    EXPECT_EQ(tela.Comprometido, "369,08");
    EXPECT_DOUBLE_EQ(tela.Divida, 369.08);

    // the husband without credit-bureau data and without a CPF
    abreParceiro("    13");
    // Without the CPF the committed debt cannot be looked up: its cell stays empty and a message
    // is shown, but the points and suggestions are still loaded.
    campo(dm->Clientes, "NUMDOC")->Clear();
    const TCreditScore sem = credito.CarregaCreditScore(true);
    ASSERT_FALSE(sem.Grupos.empty());
    EXPECT_EQ(sem.Grupos[0].Texto, "Dados cadastrais (0)");
    EXPECT_TRUE(sem.Comprometido.isEmpty());
    EXPECT_EQ(textos(dlg.script), QStringList{"O campo CPF deve ser preenchido."});
    EXPECT_EQ(sem.Sugestoes, "Preencha os dados de SPC do parceiro.");
}

TEST_F(CreditoParceiro, TypingTheMaximumMarksTheCreditManualOnlyWithTheScoreOn) {
    NV_REQUIRE_DB();
    abreParceiro("    13");
    TCreditoParceiro credito(*dm);
    campo(dm->Clientes, "EDICRE")->SetAsString("F");
    // Both arguments must be true before EDICRE changes; each is tried alone first.
    EXPECT_FALSE(credito.MarcaManual(true, false));
    EXPECT_FALSE(credito.MarcaManual(false, true));
    EXPECT_EQ(campo(dm->Clientes, "EDICRE")->AsString(), "F");
    EXPECT_TRUE(credito.MarcaManual(true, true));
    EXPECT_EQ(campo(dm->Clientes, "EDICRE")->AsString(), "T");

    // leaving the limit of the finance page: only a changed limit marks it
    campo(dm->Clientes, "EDICRE")->SetAsString("F");
    // Both flags are on, but VALOR1 is still as it was read, so passing through the field leaves
    // EDICRE at "F".
    credito.LimiteDeixado(true, true);
    EXPECT_EQ(campo(dm->Clientes, "EDICRE")->AsString(), "F");
    campo(dm->Clientes, "VALOR1")->SetAsFloat(900);
    // Now the limit has changed to 900, but one flag is off; only the next call has all three
    // conditions.
    credito.LimiteDeixado(true, false);
    EXPECT_EQ(campo(dm->Clientes, "EDICRE")->AsString(), "F");
    credito.LimiteDeixado(true, true);
    EXPECT_EQ(campo(dm->Clientes, "EDICRE")->AsString(), "T");
    dm->Clientes.Cancel();
}

TEST_F(CreditoParceiro, AfterASaveScoredLimitsAreStoredAndHandSetOnesKept) {
    NV_REQUIRE_DB();
    // the wife's credit comes from the score; the husband's was set by hand
    Db.ExecSQL("UPDATE TT_CLI SET EDICRE = 'F' WHERE CODCLI = '    12'");
    // The amounts 1500 and 300 are given so that an unwanted recalculation of the husband's credit
    // would show.
    Db.ExecSQL("UPDATE TT_CLI SET EDICRE = 'T', VALOR1 = 1500, LIMPAR = 300 WHERE CODCLI = '    13'");
    abreParceiro("    12");
    TOpcoesGravacao o;
    o.PessoaFisica = true;
    o.CreditScore = true;
    // Saving the wife also goes over her husband's credit, which is why his row is checked after a
    // save that opened only hers.
    TGravacaoParceiro(*dm).Grava(o);
    EXPECT_DOUBLE_EQ(limite("    12"), score("    12", "LIMMAX"));
    EXPECT_DOUBLE_EQ(limite("    12", "LIMPAR"), score("    12", "PREMAX"));
    EXPECT_DOUBLE_EQ(limite("    13"), 1500);
    EXPECT_DOUBLE_EQ(limite("    13", "LIMPAR"), 300);

    // the husband's from the score too; a negative value of the score is stored as 0
    Db.ExecSQL("UPDATE TT_CLI SET EDICRE = 'F' WHERE CODCLI = '    13'");
    // The real function is renamed and a wrapper takes its name: it answers -5 for PREMAX and
    // passes other kinds on. That is how a negative score is produced without changing the data it
    // is computed from.
    Db.ExecSQL("ALTER FUNCTION creditscore_pontos(varchar, varchar, varchar) RENAME TO creditscore_real");
    Db.ExecSQL("CREATE FUNCTION creditscore_pontos(f varchar, c varchar, t varchar) RETURNS numeric "
               "LANGUAGE sql AS $$ SELECT CASE WHEN t = 'PREMAX' THEN -5 "
               "ELSE creditscore_real(f, c, t) END $$");
    abreParceiro("    12");
    TGravacaoParceiro(*dm).Grava(o);
    // Read while the wrapper is still there; LIMMAX passes through to the real function, so this
    // is the true limit.
    const double limiteMarido = score("    13", "LIMMAX");
    // The wrapper has to go before the rename, because two functions with the same name and
    // argument types cannot exist together.
    Db.ExecSQL("DROP FUNCTION creditscore_pontos(varchar, varchar, varchar)");
    Db.ExecSQL("ALTER FUNCTION creditscore_real(varchar, varchar, varchar) RENAME TO creditscore_pontos");
    EXPECT_DOUBLE_EQ(limite("    13"), limiteMarido);
    // PREMAX was -5 for both partners, and each is stored as 0.
    EXPECT_DOUBLE_EQ(limite("    13", "LIMPAR"), 0);
    EXPECT_DOUBLE_EQ(limite("    12", "LIMPAR"), 0);

    // a partner whose credit was set by hand keeps what was typed
    Db.ExecSQL("UPDATE TT_CLI SET EDICRE = 'T' WHERE CODCLI = '    12'");
    abreParceiro("    12");
    // With EDICRE at "T" the save must store 4321 as typed, even though the score is in use in the
    // options.
    campo(dm->Clientes, "VALOR1")->SetAsFloat(4321);
    TGravacaoParceiro(*dm).Grava(o);
    EXPECT_DOUBLE_EQ(limite("    12"), 4321);
    // Puts the couple's credit back, since other tests expect the wife's 3500.
    Db.ExecSQL("UPDATE TT_CLI SET VALOR1 = 3500, LIMPAR = 600 WHERE CODCLI = '    12'");
    Db.ExecSQL("UPDATE TT_CLI SET VALOR1 = 1500, LIMPAR = 300, EDICRE = 'T' WHERE CODCLI = '    13'");
}

TEST_F(CreditoParceiro, UnknownCreditBureauFlagsBecomeNo) {
    NV_REQUIRE_DB();
    abre(dm->SPC, "001", "    12");
    ASSERT_FALSE(dm->SPC.IsEmpty());
    dm->SPC.Edit();
    // Three kinds of unknown flag, empty, null and a letter other than T or F, next to one valid
    // "T" that must survive.
    campo(dm->SPC, "TEM_TC")->SetAsString("");
    campo(dm->SPC, "TEM_CC")->Clear();
    campo(dm->SPC, "CON_TC")->SetAsString("X");
    campo(dm->SPC, "TEMAUT")->SetAsString("T");
    dm->SPC.Post();
    TCreditoParceiro(*dm).NormalizaSPC();
    for (const char* c : {"TEM_TC", "TEM_CC", "CON_TC"})
        EXPECT_EQ(campo(dm->SPC, c)->AsString(), "F") << c;
    EXPECT_EQ(campo(dm->SPC, "TEMAUT")->AsString(), "T");
    dm->SPC.CancelUpdates();
}

// ---- commercial terms ----

class TermosParceiro : public ParceiroDbTest {
  protected:
    // Opens partner 12 in the queries used by the terms and builds the helper for branch 002, the
    // branch a new due date rule then carries.
    void SetUp() override {
        ParceiroDbTest::SetUp();
        if (IsSkipped()) return;
        for (TQuery* q : {&dm->Clientes, &dm->qrdxc, &dm->qrBonus, &dm->qrDesCon})
            abre(*q, "001", "    12");
        termos = std::make_unique<TTermosParceiro>(*dm, "002");
    }
    std::unique_ptr<TTermosParceiro> termos;
    TScopedDialogs dlg;
};

TEST_F(TermosParceiro, ADueDateRuleHasOneKindOfDayAndIsNotRepeated) {
    NV_REQUIRE_DB();
    TQuery& dxc = dm->qrdxc;
    termos->IncluiVencimento();
    EXPECT_EQ(campo(dxc, "CODFIL")->AsString(), "002");
    EXPECT_EQ(campo(dxc, "CODCLI")->AsString(), "    12");
    EXPECT_EQ(campo(dxc, "DIAVEN")->AsInteger(), 0);
    termos->EscolheTipoVencimento(1, "CONTA CORRENTE DO CLIENTE");
    campo(dxc, "DIASEM")->SetAsString("3");
    // The helper is told which field changed and clears the other kind of day, so the last one
    // typed wins: weekday 3 goes back to 0 once day 10 of the month is set.
    termos->VencimentoAlterado(campo(dxc, "DIASEM"));
    campo(dxc, "DIAMES")->SetAsString("10");
    termos->VencimentoAlterado(campo(dxc, "DIAMES"));
    EXPECT_EQ(campo(dxc, "DIASEM")->AsString(), "0");
    EXPECT_EQ(campo(dxc, "DIAMES")->AsString(), "10");
    dxc.Post();
    EXPECT_EQ(dxc.RecordCount(), 1);
    // the same type and days again
    termos->IncluiVencimento();
    termos->EscolheTipoVencimento(1, "CONTA CORRENTE DO CLIENTE");
    campo(dxc, "DIAMES")->SetAsString("10");
    // The repeat is found on Post, which drops the new row with a message; the count stays at the
    // first rule.
    dxc.Post();
    EXPECT_EQ(dxc.RecordCount(), 1);
    EXPECT_EQ(textos(dlg.script), QStringList{"Data de vencimento de faturamento já existe! Será apagado."});
    // the day of the week is shown and typed by its name
    DiaSemanaPorNome(dxc);
    EXPECT_EQ(campo(dxc, "DIASEM")->DisplayText(), "");
    dxc.Edit();
    campo(dxc, "DIASEM")->SetText("terça");
    EXPECT_EQ(campo(dxc, "DIASEM")->AsInteger(), 3);
    EXPECT_EQ(campo(dxc, "DIASEM")->DisplayText(), "Terça");
    campo(dxc, "DIASEM")->SetText("");
    EXPECT_EQ(campo(dxc, "DIASEM")->AsInteger(), 0);
    dxc.Cancel();
    // a rule without a type goes silently
    termos->IncluiVencimento();
    campo(dxc, "DIASEM")->SetAsString("2");
    dxc.Post();
    EXPECT_EQ(dxc.RecordCount(), 1);
    // Still only the message of the repeated rule.
    EXPECT_EQ(dlg.script.Messages.size(), 1u);
    dxc.CancelUpdates();
}

TEST_F(TermosParceiro, OneBlankBonusRowAtATimeAndQuantitiesNotNegative) {
    NV_REQUIRE_DB();
    TQuery& bon = dm->qrBonus;
    const int antes = bon.RecordCount();
    termos->IncluiBonus();
    bon.Post();
    // posted blank: removed
    EXPECT_EQ(bon.RecordCount(), antes);
    // the second "Inclui" drops the first blank row: one blank row is being added
    termos->IncluiBonus();
    termos->IncluiBonus();
    EXPECT_EQ(bon.State(), TDataSetState::dsInsert);
    // A row still being inserted is not counted, so the total equals the one before.
    EXPECT_EQ(bon.RecordCount(), antes);
    EXPECT_EQ(campo(bon, "CODCLI")->AsString(), "    12");
    // A negative quantity goes back to 0 with a message. The zero tried next adds none, so the
    // list holds exactly one.
    campo(bon, "QTDVEN")->SetAsFloat(-1);
    termos->BonusAlterado(campo(bon, "QTDVEN"));
    EXPECT_EQ(campo(bon, "QTDVEN")->AsFloat(), 0);
    EXPECT_EQ(campo(bon, "TIPPAR")->AsString(), "C");
    campo(bon, "QTDBON")->SetAsFloat(0); // zero is accepted
    termos->BonusAlterado(campo(bon, "QTDBON"));
    EXPECT_EQ(textos(dlg.script),
              QStringList{"Preencha o valor em \"quantidade comprada até\", com valor positivo."});
    bon.Cancel();
    bon.CancelUpdates();
}

TEST_F(TermosParceiro, AgreementValuesAndPlans) {
    NV_REQUIRE_DB();
    TQuery& des = dm->qrDesCon;
    struct Caso {
        const char* tipo;
        double acordo, depois;
        const char* mensagem;
    } casos[] = {{"V", 150, 150, nullptr},
                 {"P", 150, 0, "O percentual de acordo não pode ser maior que 100!"},
                 {"P", 100, 100, nullptr},
                 {"P", -10, -10, nullptr},
                 {"F", -1, 0, "O valor acordado não pode ser negativo!"}};
    ASSERT_TRUE(des.Locate("SEQUEN", 1));
    // The limits depend on TIPACO: "P" stops above 100 but accepts 100 itself and negatives, "V"
    // takes 150, and "F" refuses a negative. A refused value becomes 0 and is not cut to the
    // nearest bound.
    for (const Caso& c : casos) {
        dlg.script.Messages.clear();
        des.Edit();
        campo(des, "TIPACO")->SetAsString(QString::fromLatin1(c.tipo));
        campo(des, "ACORDO")->SetAsFloat(c.acordo);
        termos->AcordoAlterado(campo(des, "ACORDO"));
        EXPECT_DOUBLE_EQ(campo(des, "ACORDO")->AsFloat(), c.depois) << c.tipo << c.acordo;
        EXPECT_EQ(textos(dlg.script),
                  c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList());
        des.Cancel();
    }
    dlg.script.Messages.clear();
    des.Edit();
    // VLRVEN goes through the same call as ACORDO and also falls back to 0 when negative.
    campo(des, "VLRVEN")->SetAsFloat(-5);
    termos->AcordoAlterado(campo(des, "VLRVEN"));
    EXPECT_EQ(campo(des, "VLRVEN")->AsFloat(), 0);
    des.Cancel();

    // a deactivated plan gives back the plan the agreement was read with
    ASSERT_TRUE(des.Locate("SEQUEN", 3));
    dlg.script.Messages.clear();
    // The refusal restores both the code and the text of the plan, "  1" and "A VISTA", so the row
    // never keeps half of the refused one.
    EXPECT_FALSE(termos->EscolhePlanoAcordo("001", "  6", "ANTIGO", "Desativo"));
    EXPECT_EQ(textos(dlg.script), QStringList{"Planos desativados não podem ser utilizados"});
    EXPECT_EQ(campo(des, "CODPGT")->AsString(), "  1");
    EXPECT_EQ(campo(des, "APEPGT")->AsString(), "A VISTA");
    EXPECT_TRUE(termos->EscolhePlanoAcordo("001", "  4", "CHEQUE 30", "Ativo"));
    EXPECT_EQ(campo(des, "CODPGT")->AsString(), "  4");
    des.Cancel();
    des.CancelUpdates();
}

TEST_F(TermosParceiro, AnAgreementsProductComesFromTheGradeSearch) {
    NV_REQUIRE_DB();
    TQuery& des = dm->qrDesCon;
    // Taken from the table, so the test does not depend on a fixed product.
    const QString ref = Db.SelectValue("SELECT MIN(REFPRO) FROM TV_IPR").toString();
    // The description is closed to typing here, yet the helper must fill it; the last checks see
    // that the text is there and the field is read-only again.
    campo(des, "DESMAT")->ReadOnly = true;
    termos->IncluiAcordo();
    EXPECT_FALSE(termos->ConfirmaReferenciaAcordo("X")); // no search installed
    // A search that returns false counts as cancelled: the call fails and REFPRO stays null.
    termos->LocalizaGrade = [](QString&) { return false; };
    EXPECT_FALSE(termos->ConfirmaReferenciaAcordo("X"));
    EXPECT_TRUE(campo(des, "REFPRO")->IsNull());
    // The search hands the product back through its reference argument, and that value is what
    // gets written, not the text typed before.
    termos->LocalizaGrade = [ref](QString& r) {
        r = ref;
        return true;
    };
    EXPECT_TRUE(termos->ConfirmaReferenciaAcordo(QString()));
    EXPECT_EQ(campo(des, "REFPRO")->AsString(), ref);
    // A reference can have more than one material; the lowest code is expected.
    EXPECT_EQ(campo(des, "CODMAT")->AsString(),
              Db.SelectValue("SELECT MIN(CODMAT) FROM TV_IPR WHERE REFPRO = :R", {{"R", ref}}).toString());
    EXPECT_FALSE(campo(des, "DESMAT")->AsString().isEmpty());
    EXPECT_TRUE(campo(des, "DESMAT")->ReadOnly);
    des.Cancel();
    des.CancelUpdates();
}

TEST_F(TermosParceiro, DeletingOnAnEmptyAgreementListDoesNothingAndAPurchaseDiscountNeedsItsKind) {
    NV_REQUIRE_DB();
    abre(dm->qrDesCon, "001", "    30");
    ASSERT_TRUE(dm->qrDesCon.IsEmpty());
    termos->ExcluiAcordo();
    // Deleting on an empty list must not leave a change waiting for the next save.
    EXPECT_FALSE(dm->qrDesCon.UpdatesPending());

    dm->Clientes.Edit();
    campo(dm->Clientes, "DESCON")->SetAsFloat(5);
    campo(dm->Clientes, "TIPDES")->SetAsString("1");
    // True means there is a discount, so its kind is needed. With 0 the answer is false and the
    // kind is cleared, so none is left without a discount.
    EXPECT_TRUE(termos->DescontoCompraDeixado());
    campo(dm->Clientes, "DESCON")->SetAsFloat(0);
    EXPECT_FALSE(termos->DescontoCompraDeixado());
    EXPECT_TRUE(campo(dm->Clientes, "TIPDES")->IsNull());
    dm->Clientes.Cancel();
}

// ---- links and credit references ----

class VinculosParceiro : public ParceiroDbTest {
  protected:
    void SetUp() override {
        ParceiroDbTest::SetUp();
        if (IsSkipped()) return;
        abre(dm->Clientes, "001", "    20");
        dm->Clientes.Edit();
        vinculos = std::make_unique<TVinculosParceiro>(*dm);
        // the search takes a key that names a partner at once; otherwise the dialog is cancelled
        vinculos->Localiza = [this](TTipoVinculo t, QString& f, QString& c) {
            // Noted before the key is checked, so cancelled searches count as well.
            buscas << int(t);
            return !c.isEmpty() &&
                   Db.SelectValue("SELECT COUNT(*) FROM TV_PAR WHERE FILCLI = :F AND CODCLI = :C",
                                  {{"F", f}, {"C", c}})
                           .toInt() == 1;
        };
    }
    std::unique_ptr<TVinculosParceiro> vinculos;
    QList<int> buscas;
    TScopedDialogs dlg;
};

TEST_F(VinculosParceiro, ATypedCodeFindsItsPartnerAndACancelledSearchClearsThePair) {
    NV_REQUIRE_DB();
    // The code is typed as "12" and comes back padded to six characters, the form written to
    // CODVIN.
    std::optional<TParVinculo> par = vinculos->CodigoDeixado(TTipoVinculo::Vinculo, "001", "12");
    ASSERT_TRUE(par.has_value());
    EXPECT_EQ(par->Codigo, "    12");
    EXPECT_EQ(par->Nome, "MARIA DA SILVA");
    EXPECT_EQ(campo(dm->Clientes, "FILVIN")->AsString(), "001");
    EXPECT_EQ(campo(dm->Clientes, "CODVIN")->AsString(), "    12");
    // leaving it again with the same key: nothing runs
    EXPECT_FALSE(vinculos->CodigoDeixado(TTipoVinculo::Vinculo, "001", "12").has_value());
    EXPECT_EQ(buscas.size(), 1);
    // a code nobody has: the search is cancelled and the pair goes
    par = vinculos->CodigoDeixado(TTipoVinculo::Vinculo, "001", "9999");
    // A cancelled search still returns a value, with empty parts, so the caller can tell "clear
    // what is shown" from "nothing changed".
    ASSERT_TRUE(par.has_value());
    EXPECT_TRUE(par->Nome.isEmpty() && par->Filial.isEmpty() && par->Codigo.isEmpty());
    EXPECT_TRUE(campo(dm->Clientes, "FILVIN")->IsNull());
    EXPECT_TRUE(campo(dm->Clientes, "CODVIN")->IsNull());
    // each kind writes its own pair
    vinculos->Confirma(TTipoVinculo::Fiador, "001", "    13");
    vinculos->Confirma(TTipoVinculo::Indicador, "001", "    12");
    EXPECT_EQ(campo(dm->Clientes, "CODFIA")->AsString(), "    13");
    EXPECT_EQ(campo(dm->Clientes, "CODGUI")->AsString(), "    12");
    // The first two entries are the searches for 12 and 9999, so the list is compared from the
    // third on.
    EXPECT_EQ(buscas.mid(2), (QList<int>{int(TTipoVinculo::Fiador), int(TTipoVinculo::Indicador)}));
    dm->Clientes.Cancel();
}

TEST_F(VinculosParceiro, ReferencesAreNumberedAfterTheStoredOnesAndNamedOnce) {
    NV_REQUIRE_DB();
    TReferenciasParceiro referencias(*dm);
    abre(dm->qr_RFC, "001", "    20");
    // The counter starts from the partner's three stored references, so the next one added takes
    // 4.
    EXPECT_EQ(referencias.Contador(), 3);
    TQuery& rfc = dm->qr_RFC;
    // Adds a reference the way the page does: insert, fill, post. The checks for a repeated name
    // and for the e-mail run on the Post.
    const auto nova = [&](const char* nome, const char* email = nullptr) {
        referencias.Inclui();
        campo(rfc, "NOMRFC")->SetAsString(QString::fromUtf8(nome));
        if (email) campo(rfc, "E_MAIL")->SetAsString(QString::fromLatin1(email));
        rfc.Post();
    };
    nova("LOJA A");
    EXPECT_EQ(campo(rfc, "NUMRFC")->AsInteger(), 4);
    EXPECT_EQ(campo(rfc, "CODCLI")->AsString(), "    20");
    nova("DEPÓSITO SÃO JORGE"); // a name already there: dropped, no number taken
    EXPECT_EQ(textos(dlg.script), QStringList{" já existe! Será apagado."});
    nova("LOJA B");
    EXPECT_EQ(campo(rfc, "NUMRFC")->AsInteger(), 5);
    // Three stored plus LOJA A and LOJA B; the repeated name left no row and no gap in the
    // numbers.
    EXPECT_EQ(rfc.RecordCount(), 5);
    // an e-mail without its at sign stops the post and the next insert
    dlg.script.Messages.clear();
    referencias.Inclui();
    campo(rfc, "NOMRFC")->SetAsString("LOJA C");
    campo(rfc, "E_MAIL")->SetAsString("lojac.com.br");
    EXPECT_THROW(rfc.Post(), EAbort);
    EXPECT_EQ(textos(dlg.script), QStringList{"O endereço de e-mail digitado não é válido."});
    // The exception stopped the Post, so the row is still being inserted and has to be cancelled
    // before the pending rows are dropped.
    rfc.Cancel();
    rfc.CancelUpdates();
    // none stored: the counter starts at 0
    abre(rfc, "001", "    30");
    EXPECT_EQ(referencias.Contador(), 0);
}

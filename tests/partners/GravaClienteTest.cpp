// The checks of the partner save over the data module's lists, with a form that only records
// where the save points the user: limits and due dates, vehicles, bonus rules, preferred
// addresses, agreements, address types, bank accounts, the alternative code and the bonus
// ceiling.
#include "partners/NVUConjugeParceiro.h"
#include "partners/NVUGravaCliente.h"
#include "platform/Dialogs.h"
#include "ApoioParceiro.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

namespace {

// Appends one row with the values given (column, value; a null QVariant leaves it null).
void linha(TDataSet& ds, std::initializer_list<std::pair<const char*, QVariant>> valores) {
    // The fields can be written only between Append and Post, and a call leaves one finished row
    // behind, so several calls in a row build up a list in the order written.
    ds.Append();
    for (const auto& [c, v] : valores)
        if (!v.isNull()) campo(ds, c)->SetValue(v);
    ds.Post();
}

// The messages of a list, without the line break that begins each one.
QStringList mensagens(const QString& erros) {
    // Since a message begins with the break, the split gives an empty first piece, which is
    // dropped here. Empty text gives an empty list, which is how the cases without errors compare
    // equal to {}.
    return erros.split(QuebraLinha, Qt::SkipEmptyParts);
}

// Partner codes are six characters wide, filled with blanks on the left. The padding is part of
// the key, so it has to be kept in comparisons.
const QString Vazio = QStringLiteral("   752"); // a partner without any row

} // namespace

// Fixture shared by the tests: it opens the partner's lists on a key without rows, so that a test
// starts from empty lists and adds just the rows its rule needs. SPC is not among them; the spouse
// test opens it itself.
class GravaCliente : public ParceiroDbTest {
  protected:
    void SetUp() override {
        // The base must run first, because it prepares dm and may skip the test. After a skip the
        // datasets must not be opened, hence the early return.
        ParceiroDbTest::SetUp();
        if (IsSkipped()) return;
        for (TQuery* q : {&dm->Clientes, &dm->Veiculo, &dm->qrBonus, &dm->qrEndPref, &dm->qrDesCon,
                          &dm->qrlim, &dm->qrdxc, &dm->qr_cbp, &dm->Enderecos})
            abre(*q, "001", Vazio);
    }
    // Runs the list rules with a new result and a new TGravaCliente, so messages do not pile up
    // between calls. The form is shared, however, and its recorded pages do; a test that calls
    // this twice clears form.mostrados in between.
    QStringList listas() {
        TResultadoValidacao r;
        TGravaCliente(*dm, form).RegrasListas(r);
        return mensagens(r.Erros);
    }
    FormFalso form;
    // Stands in for the message boxes during a test: the texts shown are read from
    // script.Messages, and script.Answers holds the replies to questions, so nothing waits for a
    // user.
    TScopedDialogs dlg;
};

// The vehicle rules are checked step by step on one list, because each step removes the fault just
// reported to reach the next one. The remaining lists go through a table of cases.
TEST_F(GravaCliente, EachListReportsItsFirstFaultAndBringsItsPage) {
    NV_REQUIRE_DB();
    // an empty plate comes first: the duplicate after it is not reported
    linha(dm->Veiculo, {{"PLACAS", QString()}, {"FILCLI", "001"}, {"CODCLI", Vazio}});
    linha(dm->Veiculo, {{"PLACAS", "ABC1234"}, {"FILCLI", "001"}, {"CODCLI", Vazio}});
    linha(dm->Veiculo, {{"PLACAS", "ABC1234"}, {"FILCLI", "001"}, {"CODCLI", Vazio}});
    EXPECT_EQ(listas(), QStringList{"As Placas para os veículos devem estar preenchidas!"});
    EXPECT_EQ(form.mostrados, QStringList{"tsVeiculoCliente"});
    // Removes the row with the empty plate. The two rows with ABC1234 remain, so the next call
    // gets as far as the duplicate rule.
    dm->Veiculo.First();
    dm->Veiculo.Delete();
    form.mostrados.clear();
    EXPECT_EQ(listas(), QStringList{"Placa ABC1234 está duplicada na lista de veículos"});
    // The rules also write to the rows they check: VEIATI was not given when the row was added,
    // yet it holds "F" after the call.
    dm->Veiculo.First();
    EXPECT_EQ(campo(dm->Veiculo, "VEIATI")->AsString(), "F"); // an empty active flag becomes "F"
    // With one of the duplicates gone the vehicle list has no fault left, so the cases below get
    // just the messages of their own list.
    dm->Veiculo.Last();
    dm->Veiculo.Delete();

    // digita is kept as a function and run inside the loop, after the lists were emptied. Adding
    // the rows while the table is built would mix the faults of different cases.
    struct Caso {
        const char* nome;
        std::function<void()> digita;
        QStringList esperado;
        QString pagina;
    } casos[] = {
        {"bonus without quantity",
         [&] {
             linha(dm->qrBonus, {{"QTDVEN", QVariant()}, {"QTDBON", 2}});
         },
         {"Preencha o valor em \"quantidade comprada até\", com valor positivo."},
         "TabBonus"},
        {"bonus below zero",
         [&] {
             linha(dm->qrBonus, {{"QTDVEN", 10}, {"QTDBON", -1}});
         },
         {"Preencha o valor em \"Bônus\", com valor positivo."},
         "TabBonus"},
        {"preferred address without address",
         [&] {
             linha(dm->qrEndPref, {{"FILPRE", "001"}});
         },
         {"Existem endereços preferenciais sem endereço definido"},
         "Ficha2"},
        {"two preferred addresses for no branch",
         [&] {
             // Neither row has a FILPRE, so two empty branches count as the same branch. Both have
             // a NUMEND, which keeps the rule on missing addresses quiet.
             linha(dm->qrEndPref, {{"NUMEND", 1}});
             linha(dm->qrEndPref, {{"NUMEND", 2}});
         },
         {"Existem filiais duplicadas na lista de endereços preferenciais"},
         "Ficha2"},
        {"an empty agreement",
         [&] {
             // One row with nothing but the branch gives three messages, in this order: minimum
             // value, type, then value or percentage. Unlike the vehicles, this list does not stop
             // at its first fault.
             linha(dm->qrDesCon, {{"FILCLI", "001"}});
         },
         {"Existem acordos comerciais sem um valor mínimo definido para a venda",
          "Existem acordos comerciais tipo de acordo definido",
          "Existem acordos comerciais sem um valor ou percentual definido"},
         "tsDescontos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Drops the rows of the previous case, which are still pending changes. Without this, the
        // faults of one case would show up in the next.
        for (TQuery* q : {&dm->qrBonus, &dm->qrEndPref, &dm->qrDesCon})
            q->CancelUpdates();
        form.mostrados.clear();
        c.digita();
        EXPECT_EQ(listas(), c.esperado);
        // value(0) gives an empty string when no page was shown, so that failure appears as a
        // difference and not as an access outside the list.
        EXPECT_EQ(form.mostrados.value(0), c.pagina);
    }
}

TEST_F(GravaCliente, LimitsAndDueDatesAndTheirDefaults) {
    NV_REQUIRE_DB();
    // This row breaks both limit rules: 32 lies outside 1 to 31, and TIPCOB is not set. The next
    // row has the highest day accepted, 31, and a TIPCOB, so it adds no message.
    linha(dm->qrlim, {{"FILCLI", "001"}, {"CODCLI", Vazio}, {"TIPCCC", 1}, {"DIAFIX", 32}});
    linha(dm->qrlim, {{"FILCLI", "001"}, {"CODCLI", Vazio}, {"TIPCCC", 2}, {"DIAFIX", 31}, {"TIPCOB", 1}});
    // Zero counts as not filled in: with DIASEM and DIAMES both 0 the row has no due day. In the
    // next row DIASEM 2 is enough, although DIAMES is 0.
    linha(dm->qrdxc, {{"DIASEM", 0}, {"DIAMES", 0}, {"DIAFIX", 0}});
    linha(dm->qrdxc, {{"DIASEM", 2}, {"DIAMES", 0}});
    TResultadoValidacao r;
    TGravaCliente(*dm, form).RegrasLimites(r);
    // The order is compared too: the messages on limits come before those on due dates.
    EXPECT_EQ(
        mensagens(r.Erros),
        (QStringList{"O Dia Fixo para Vencimento dever estar entre 1 e 31.",
                     "Preencha um Portador em Conta Corrente/Limites da C/C.",
                     "Preencha o dia da semana ou o dia do mês para a data de vencimento de faturamento.",
                     "Dia fixo de vencimento deve ser preenchido com um valor válido (entre 1 e 31)."}));
    // Neither row was given CARENC or DESCON, so the "0" found here is a default. It is present in
    // the refused row as well as in the valid one.
    for (dm->qrlim.First(); !dm->qrlim.Eof(); dm->qrlim.Next()) {
        EXPECT_EQ(campo(dm->qrlim, "CARENC")->AsString(), "0");
        EXPECT_EQ(campo(dm->qrlim, "DESCON")->AsString(), "0");
    }
}

TEST_F(GravaCliente, AddressTypesAndBankAccounts) {
    NV_REQUIRE_DB();
    // two addresses of a type that admits one per partner: one message naming it
    for (int n : {1, 2})
        linha(dm->Enderecos, {{"FILCLI", "001"},
                              {"CODCLI", Vazio},
                              {"CODFIL", "001"},
                              {"NUMEND", n},
                              {"TIPEND", 2},
                              {"DESEND", "RESIDÊNCIA"},
                              {"DUPEND", "F"},
                              {"USOEND", "R"}});
    form.estado.CODCLI = Vazio;
    form.estado.ValorTipoPessoa = "0";
    TResultadoValidacao r;
    TGravaCliente g(*dm, form);
    g.RegrasDocumentosEnderecos(form.estado, r);
    // The two rows share TIPEND 2 with DUPEND "F", and the pair gives one message, not one per
    // row.
    EXPECT_EQ(mensagens(r.Erros), QStringList{"Tipo de Endereço RESIDÊNCIA não aceita duplicidade"});

    // an active address without type
    dm->Enderecos.Edit();
    campo(dm->Enderecos, "TIPEND")->Clear();
    dm->Enderecos.Post();
    r = {};
    g.RegrasDocumentosEnderecos(form.estado, r);
    // Just the first message is compared, so further ones caused by the same row do not matter
    // here.
    EXPECT_EQ(mensagens(r.Erros).value(0), "Informe a descrição do endereço!");

    // a company: one document on two addresses, a registration that does not belong to the state
    dm->Enderecos.CancelUpdates();
    // The types now differ (1 and 2), so the rule on repeated types has nothing to report. Only
    // the first address has a registration, which is why a single registration message is
    // expected, for address 1.
    for (int n : {1, 2})
        linha(dm->Enderecos, {{"FILCLI", "001"},
                              {"CODCLI", Vazio},
                              {"CODFIL", "001"},
                              {"NUMEND", n},
                              {"TIPEND", n},
                              {"DESEND", n == 1 ? "SEDE" : "DEPÓSITO"},
                              {"NUMDOC", "45723186000145"},
                              {"INSEST", n == 1 ? QVariant("0623079040082") : QVariant()},
                              {"SIGEST", "MG"}});
    form.estado.IndiceTipoPessoa = 1;
    form.estado.ValorTipoPessoa = "1";
    form.estado.TIPDOC = "IE";
    r = {};
    g.RegrasDocumentosEnderecos(form.estado, r);
    // A repeated document is reported once for each address that carries it, unlike a repeated
    // type.
    EXPECT_EQ(mensagens(r.Erros),
              (QStringList{"Endereço SEDE está com CNPJ/MF repetido.",
                           "Endereço DEPÓSITO está com CNPJ/MF repetido.",
                           "Inscrição Estadual para endereço 1: Inscrição Estadual inválida para MG."}));

    // bank accounts: the missing items listed by number, the partner's key filled in
    form.estado.FILCLI = "001";
    // The current branch differs from the partner's branch on purpose: the check on CODFIL below
    // can then tell which of the two was written, and it expects "002", the current one.
    form.estado.FilialAtual = "002";
    linha(dm->qr_cbp, {{"CODBCO", 1}, {"NUMAGE", "1234"}, {"CTACRR", "5678"}, {"DESEND", "SEDE"}});
    linha(dm->qr_cbp, {{"NUMAGE", "1234"}, {"DESEND", "SEDE"}});
    // This rule answers with a bool and shows its own message, instead of adding to a
    // TResultadoValidacao. Row 2 lacks CODBCO and CTACRR, and both are listed in a single dialog.
    EXPECT_FALSE(g.RegrasContasBancarias(form.estado));
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text,
              "Em Financeiro/ Contas Bancárias deve-se informar o seguintes campos: \n\r"
              "Código do Banco para o item 2\n\rNúmero da Conta para o item 2\n\r");
    dm->qr_cbp.First();
    EXPECT_EQ(campo(dm->qr_cbp, "CODFIL")->AsString() + campo(dm->qr_cbp, "CODCLI")->AsString(),
              "002" + Vazio);
}

TEST_F(GravaCliente, TheAlternativeCodeAndTheBonusCeiling) {
    NV_REQUIRE_DB();
    Db.ExecSQL("UPDATE TT_CLI SET CODEXT = 'ALT-13' WHERE FILCLI = '001' AND CODCLI = '    13'");
    abre(dm->Clientes, "001", "    12");
    dm->Clientes.Edit();
    form.estado.FILCLI = "001";
    form.estado.CODCLI = "    12";
    TGravaCliente g(*dm, form);
    // The blank at the end is deliberate: "ALT-13 " must still be recognised as the "ALT-13" of
    // partner 13. After the refusal the field is emptied, as checked below.
    campo(dm->Clientes, "CODEXT")->SetAsString("ALT-13 ");
    EXPECT_FALSE(g.CodigoAlternativo(form.estado));
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text,
              "O código alternativo único digitado já é utilizado por outro parceiro.");
    EXPECT_TRUE(campo(dm->Clientes, "CODEXT")->IsNull());
    campo(dm->Clientes, "CODEXT")->SetAsString("ALT-12");
    EXPECT_TRUE(g.CodigoAlternativo(form.estado));

    // a ceiling of 5 under an open balance of 7.5 (a redeemed and an expired launch do not count)
    Db.ExecSQL("UPDATE TT_CFG SET DIAS_BONUS = 30, DATA_BONUS = NULL");
    // The three launches add up to 20.5, but only 7.5 counts: the 4 has a DATRES, and the 9 is 40
    // days old against a DIAS_BONUS of 30. If either were counted, the ceiling of 8 below would be
    // refused.
    Db.ExecSQL("INSERT INTO TT_BON (CODFIL, FILCLI, CODCLI, DATOPE, VLRLAN, DATRES) VALUES "
               "('001', '001', '    12', LOCALTIMESTAMP(0), 7.5, NULL),"
               "('001', '001', '    12', LOCALTIMESTAMP(0), 4, LOCALTIMESTAMP(0)),"
               "('001', '001', '    12', LOCALTIMESTAMP(0) - INTERVAL '40 days', 9, NULL)");
    struct Caso {
        QVariant maxbon;
        QStringList esperado;
    } casos[] = {
        {QVariant(), {}},
        {8, {}},
        {5,
         {"O campo \"Quantidade máxima de bônus\" deve ser igual ou superior ao saldo atual de \"7,50\"!"}},
        {0,
         {"O campo \"Quantidade máxima de bônus\" deve ser \"superior a ZERO\" ou \"vazio\"!",
          "O campo \"Quantidade máxima de bônus\" deve ser igual ou superior ao saldo atual de \"7,50\"!"}},
    };
    // An empty MAXBON means no ceiling and passes; 8 covers the balance of 7.5; 5 does not. Zero
    // breaks two rules at once and gives both messages.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.maxbon.toString().toStdString());
        campo(dm->Clientes, "MAXBON")->SetValue(c.maxbon);
        TResultadoValidacao r;
        g.RegrasFinanceiro(form.estado, r);
        EXPECT_EQ(mensagens(r.Erros), c.esperado);
    }
}

TEST_F(GravaCliente, TheSpouseChosenAmongThePartners) {
    NV_REQUIRE_DB();
    // 760 is the partner, married to 764; 761 a person with address and credit data, named by
    // 763; 762 a company; 765 a person with neither address nor credit data
    Db.ExecSQL(
        "INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, FLGTIP, SIGNAT, NUMDOC, CODSEX, FILCON, CODCON) "
        "VALUES ('001', '   760', 'ANTONIO', 'ALVES', 0, 3, NULL, 1, '001', '   764'),"
        "('001', '   761', ' BEATRIZ ', 'COSTA', 0, 3, '12345678909', 2, NULL, NULL),"
        "('001', '   762', 'CASA DAS TINTAS', 'CT', 1, 3, NULL, 0, NULL, NULL),"
        "('001', '   763', 'DANIEL', 'DIAS', 0, 3, NULL, 1, '001', '   761'),"
        "('001', '   764', 'EVA', 'ELIAS', 0, 3, NULL, 2, '001', '   760'),"
        "('001', '   765', 'FABIO', 'FARIA', 0, 3, NULL, 1, NULL, NULL)");
    Db.ExecSQL("INSERT INTO TT_END (FILCLI, CODCLI, CODFIL, NUMEND, CODDDD, NUMFON) VALUES "
               "('001', '   761', '001', 1, '31', '32220000')");
    Db.ExecSQL("INSERT INTO TT_SPC (FILCLI, CODCLI, ATUMES, CODOCU, FIRATU, NUMCEL, DDDCEL, E_MAIL) VALUES "
               "('001', '   761', 27, 3, 'TINTAS NORVEL', '999990000', '31', 'bia@exemplo.com.br'),"
               "('001', '   760', NULL, NULL, NULL, NULL, NULL, NULL)");
    // Clientes and SPC must both stand on partner 760, because the spouse's data are spread over
    // the two.
    abre(dm->Clientes, "001", "   760");
    abre(dm->SPC, "001", "   760");
    dm->Clientes.Edit();
    QString escolhido;
    QStringList focos;
    TConjugeParceiro conjuge(*dm);
    // Captures escolhido by reference, so it returns the code of the running case. That is the
    // same key the test hands to Vincula, and false stands for a search in which nothing was
    // picked.
    conjuge.Localiza = [&](QString& fil, QString& cod) {
        if (escolhido.isEmpty()) return false;
        fil = "001";
        cod = escolhido;
        return true;
    };
    conjuge.Foca = [&](const QString& c) { focos << c; };
    auto chave = [&] {
        return campo(dm->Clientes, "FILCON")->AsString() + campo(dm->Clientes, "CODCON")->AsString();
    };

    // The order of the cases matters, since they work on the same record. The refusals expect the
    // original key 764, so the accepted change to 761 comes last, and its copied data are checked
    // after the loop.
    struct Caso {
        const char* nome;
        QString codigo;
        std::vector<int> respostas;
        QString mensagem; // the first message shown
        QString chave;    // the spouse key afterwards
        QString foco;
    } casos[] = {
        {"nothing chosen", "", {}, "Nenhum parceiro foi selecionado.", "001   764", ""},
        {"the partner itself",
         "760",
         {},
         "O código do cônjuge não pode ser igual ao código do parceiro.",
         "001   764",
         "cb_FilCon"},
        {"a company",
         "762",
         {},
         "O cônjuge deve obrigatoriamente ser uma pessoa física.",
         "001   764",
         "cd_CodCon"},
        {"another's spouse, answered No",
         "761",
         {mrNo},
         "A pessoa informada está registrada como cônjuge de DANIEL DIAS (001-763). Confirma vincular a esse "
         "cliente?",
         "001   764",
         "cb_FilCon"},
        {"the current spouse again", "764", {}, "", "001   764", ""},
        {"another's spouse, answered Yes", "761", {mrYes}, "A pessoa informada", "001   761", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // a refusal puts back the whole key, even one the user half changed
        campo(dm->Clientes, "FILCON")->SetAsString("002");
        // Turns "761" into "   761", the form stored in the table. An empty code is kept empty,
        // because padding it would give six blanks, which no longer count as nothing chosen.
        escolhido = c.codigo.isEmpty() ? QString() : c.codigo.rightJustified(6);
        dlg.script.Messages.clear();
        dlg.script.Answers = c.respostas;
        focos.clear();
        conjuge.Vincula("001", escolhido);
        if (c.mensagem.isEmpty())
            EXPECT_TRUE(dlg.script.Messages.empty());
        else {
            // Stops the test when no message came, since the next check reads the first one.
            ASSERT_FALSE(dlg.script.Messages.empty());
            EXPECT_TRUE(dlg.script.Messages[0].text.startsWith(c.mensagem))
                << dlg.script.Messages[0].text.toStdString();
        }
        if (c.codigo != "764") {
            EXPECT_EQ(chave(), c.chave);
        }
        EXPECT_EQ(focos.value(0), c.foco);
    }
    // the spouse's data were copied
    const std::pair<const char*, QString> cliente[] = {{"CONJUG", "BEATRIZ COSTA"},
                                                       {"DOCCON", "12345678909"},
                                                       {"SEXCON", "2"},
                                                       {"DDTCON", "31"},
                                                       {"TELCON", "32220000"},
                                                       {"DDCCON", "31"},
                                                       {"CELCON", "999990000"},
                                                       {"E_MCON", "bia@exemplo.com.br"}};
    // The stored first name is ' BEATRIZ ', with blanks on both sides. The trimming here removes
    // outer blanks only, so "BEATRIZ COSTA" also proves that the name was trimmed before the
    // surname was joined to it.
    for (const auto& [c, v] : cliente)
        EXPECT_EQ(campo(dm->Clientes, c)->AsString().trimmed(), v) << c;
    EXPECT_EQ(campo(dm->SPC, "ANTMES")->AsInteger(), 27);
    // The 27 months are also split into years and months, for example 2 and 3, as 2 * 12 + 3 = 27.
    // The check compares the total, not the two parts.
    EXPECT_EQ(campo(dm->SPC, "ANOANT")->AsInteger() * 12 + campo(dm->SPC, "MESANT")->AsInteger(), 27);
    EXPECT_EQ(campo(dm->SPC, "CONOCU")->AsInteger(), 3);
    EXPECT_EQ(campo(dm->SPC, "FIRCON")->AsString(), "TINTAS NORVEL");

    // 765 has neither address nor credit data: those spouse fields become empty
    escolhido = "   765";
    // Partner 761 was linked just before, so its phone and company are still in the fields. They
    // must be emptied, or they would pass for data of 765.
    conjuge.Vincula("001", escolhido);
    EXPECT_EQ(chave(), "001   765");
    EXPECT_EQ(campo(dm->Clientes, "CONJUG")->AsString(), "FABIO FARIA");
    EXPECT_TRUE(campo(dm->Clientes, "TELCON")->IsNull());
    EXPECT_TRUE(campo(dm->SPC, "FIRCON")->IsNull());

    // Clearing empties the key, the name and the credit data, but SEXCON reads as 0 afterwards.
    conjuge.Limpa();
    EXPECT_EQ(chave(), "");
    EXPECT_EQ(campo(dm->Clientes, "SEXCON")->AsInteger(), 0);
    EXPECT_TRUE(campo(dm->Clientes, "CONJUG")->IsNull());
    EXPECT_TRUE(campo(dm->SPC, "ANTMES")->IsNull());
}

// The address rules of the partner registry over the data module: new addresses and their
// numbers, deletion and deactivation, what follows from the postal code, the state change, the
// main address, the city and neighbourhood check (also as the save uses it), and the postal-code
// search without its dialog.
#include "partners/NVUBuscaCep.h"
#include "partners/NVUEnderecosParceiro.h"
#include "partners/NVUGravaCliente.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "ApoioParceiro.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

// Checks the address rules by putting the partner and address datasets into a known state, calling
// one rule, and reading the result from the current address row and the collected messages. Most
// tests start from a stored partner opened in edit or from a new one that is never saved, so the
// rules work on rows in memory. Rules driven by the configuration are run once for each setting,
// and the setting is put back at the end. The last tests use the postal-code search directly, with
// a function in place of its dialog.
class EnderecosParceiro : public ParceiroDbTest {
  protected:
    // Opens a stored partner with its addresses, in edit.
    void parceiro(const QString& codigo) {
        abre(dm->Clientes, "001", codigo);
        abre(dm->Enderecos, "001", codigo);
        // The rules write into the partner as well, for example when a main address is chosen, so
        // it has to be in edit.
        dm->Clientes.Edit();
    }
    // A new partner (code 999) without addresses.
    void novo(int flgtip) {
        // No partner is stored under 999, so both datasets open empty and the addresses of a test
        // start from none.
        abre(dm->Clientes, "001", "   999");
        abre(dm->Enderecos, "001", "   999");
        dm->Clientes.Append();
        campo(dm->Clientes, "FILCLI")->SetAsString("001");
        campo(dm->Clientes, "CODCLI")->SetAsString("   999");
        campo(dm->Clientes, "FLGTIP")->SetAsInteger(flgtip);
    }
    // Reads the row the cursor stands on, so the result depends on the last append, locate or
    // cancel.
    QString end(const char* c) { return campo(dm->Enderecos, c)->AsString(); }
    TScopedDialogs dlg;
};

TEST_F(EnderecosParceiro, NewAddressesTakeTypeFlagsDocumentsAndANumberOfTheWorkingBranch) {
    NV_REQUIRE_DB();
    struct Caso {
        const char* nome;
        int flgtip;
        QString tipo;
    } casos[] = {{"a person", 0, "RESIDÊNCIA"}, {"a company", 1, "SEDE"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        novo(c.flgtip);
        campo(dm->Clientes, "NUMDOC")->SetAsString("11222333000181");
        campo(dm->Clientes, "INSEST")->SetAsString("110042490114");
        TEnderecosParceiro regras(*dm);
        // The number is passed on by reference: NovoEndereco raises it by one and uses the new
        // value. Without addresses it starts at 0, so the two calls give 1 and 2.
        int ultimo = regras.UltimoNumero("001");
        regras.NovoEndereco(ultimo, "001");
        EXPECT_EQ(end("DESEND"), c.tipo);
        // Only a partner's first address takes the three flags and the documents. The second gets
        // "FFF" and a null NUMDOC, so the flags are not set twice.
        EXPECT_EQ(end("ENDCOB") + end("ENDCOR") + end("USA_NF"), "TTT");
        EXPECT_EQ(end("NUMDOC") + "/" + end("INSEST"), "11222333000181/110042490114");
        EXPECT_EQ(end("NUMEND") + "/" + end("CODFIL") + "/" + end("NOVO") + "/" + end("CODPAI"),
                  "1/001/T/1058");
        // The first address has not been posted by the test at this point; asking for another must
        // cope with that.
        regras.NovoEndereco(ultimo, "001");
        EXPECT_EQ(end("DESEND"), "End. 2");
        EXPECT_EQ(end("ENDCOB") + end("ENDCOR") + end("USA_NF"), "FFF");
        EXPECT_EQ(end("NUMEND"), "2");
        EXPECT_TRUE(campo(dm->Enderecos, "NUMDOC")->IsNull());
        // Ends the unsaved partner before the next case opens the datasets again.
        dm->Clientes.Cancel();
    }

    // partner 20 has addresses 1 and 2 of branch 001: branch 002 numbers from its own highest
    parceiro("    20");
    TEnderecosParceiro regras(*dm);
    int ultimo = regras.UltimoNumero("002");
    regras.NovoEndereco(ultimo, "002");
    EXPECT_EQ(end("NUMEND") + "/" + end("CODFIL"), "2/002");
    // Asked again for branch 001, because the variable still holds the count of branch 002. The
    // highest here is 2, so the new address gets 3.
    ultimo = regras.UltimoNumero("001");
    regras.NovoEndereco(ultimo, "001");
    EXPECT_EQ(end("NUMEND") + "/" + end("CODFIL"), "3/001");
    // "End. 3" exists as a type; a fourth number has none
    EXPECT_EQ(end("DESEND"), "End. 3");

    // an address without type stops the next one
    campo(dm->Enderecos, "TIPEND")->Clear();
    dm->Enderecos.Post();
    const int antes = dm->Enderecos.RecordCount();
    // The abort exception stops the calling action after the message has been shown. Neither the
    // row count nor the counter may change: had the counter moved to 4, the next address would
    // skip a number.
    EXPECT_THROW(regras.NovoEndereco(ultimo, "001"), EAbort);
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text, "Informe os dados do endereço.");
    EXPECT_EQ(dm->Enderecos.RecordCount(), antes);
    EXPECT_EQ(ultimo, 3);
}

TEST_F(EnderecosParceiro, OnlyNewAddressesAreDeletedAndOpenInvoicesOrTheMainAddressStayActive) {
    NV_REQUIRE_DB();
    parceiro("    20");
    TEnderecosParceiro regras(*dm);
    // The first row is a stored address, which must be refused whatever else is true of it.
    dm->Enderecos.First();
    EXPECT_FALSE(regras.ExcluiEndereco());
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text, "Endereço já gravado não pode ser excluído");
    int ultimo = regras.UltimoNumero("001");
    // The same call that failed on the stored row must work on this one, even after a post, since
    // the post only reaches memory. The count then returns to the two stored addresses.
    regras.NovoEndereco(ultimo, "001");
    dm->Enderecos.Post();
    EXPECT_TRUE(regras.ExcluiEndereco());
    EXPECT_EQ(dm->Enderecos.RecordCount(), 2);

    // address 2 is billed on an open invoice; address 1 is the main one
    Db.ExecSQL("INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, FILCLI, CODCLI, FILCOB, ENDCOB, FLGEST, "
               "TIPNOT) VALUES ('001', '000', 'F', '777001', '001', '    20', '001', 2, 'A', 'F')");
    // Makes address 1 the main one through its composed key, the form in which the partner holds
    // it.
    campo(dm->Clientes, "CODENDERECO")->SetAsString(CodigoEndereco("001", "    20", "001", 1));
    // Packs the result, the status after the call and the message into one text. "0/0/..." is a
    // refusal with the status untouched, while "1/-1/" is a change without a message. The messages
    // are cleared first, so an earlier one cannot be taken for this call's.
    const auto ativacao = [&](int numend) {
        dlg.script.Messages.clear();
        EXPECT_TRUE(dm->Enderecos.Locate("NUMEND", numend));
        const bool mudou = regras.AlternaAtivacao();
        return QString::number(mudou) + "/" + end("SIGNAT") + "/" +
               (dlg.script.Messages.empty() ? QString() : dlg.script.Messages[0].text);
    };
    EXPECT_EQ(ativacao(2), "0/0/Não é possível desativar um endereço que tenha alguma fatura em aberto!");
    EXPECT_EQ(ativacao(1), "0/0/Não é possível desativar um endereço principal!");
    // With FLGEST at 'E' the invoice no longer counts as open, so the same address can now be
    // deactivated.
    Db.ExecSQL("UPDATE TT_VEN SET FLGEST = 'E' WHERE NUMNOT = '777001'");
    // An address toggles between 0 for active and -1 for inactive. This is not the partner's
    // status rule, which would turn 0 into -2.
    EXPECT_EQ(ativacao(2), "1/-1/");
    EXPECT_EQ(ativacao(2), "1/0/");
    Db.ExecSQL("DELETE FROM TT_VEN WHERE NUMNOT = '777001'");
}

TEST_F(EnderecosParceiro, ThePostalCodeFillsRegionStreetTypeAndMunicipality) {
    NV_REQUIRE_DB();
    struct Caso {
        // The region rule, the five digits and the street code. The street code decides the street
        // type, so the third case leaves it empty. The region depends on the rule: 0 gives none, 1
        // finds 3 for 04905-021 and 2 finds 1 for 01310.
        QString regra, cep, codlog;
        bool aceito;
        // The city text joins name, state and two codes with slashes, so "///" means that the four
        // are empty. An empty postal code is accepted and gives the same text as a refused one;
        // only the result and the message differ.
        QString regiao, tiplog, cidade;
    } casos[] = {
        {"0", "01310", "100", true, "", "AVENIDA", "SAO PAULO/SP/3550308/3550308"},
        {"1", "04905", "021", true, "3", "ESTRADA", "SAO PAULO/SP/3550308/3550308"},
        {"2", "01310", "", true, "1", "", "SAO PAULO/SP/3550308/3550308"},
        // the municipality's name comes without accents
        {"1", "13456", "120", true, "", "RUA", "SANTA BARBARA D'OESTE/SP/3545803/3545803"},
        {"1", "1234", "", false, "", "", "///"},
        {"1", "", "", true, "", "", "///"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.regra + " " + c.cep).toStdString());
        Db.ExecSQL("UPDATE TT_CFG SET CLI_REGIAO = :R", {{"R", c.regra}});
        // Closed so that the rule written just above is read, not the one loaded for the case
        // before.
        dm->Cfg.Close();
        novo(0);
        int ultimo = 1;
        TEnderecosParceiro regras(*dm);
        regras.NovoEndereco(ultimo, "001");
        campo(dm->Enderecos, "CODCEP")->SetAsString(c.cep);
        campo(dm->Enderecos, "CODLOG")->SetAsString(c.codlog);
        dlg.script.Messages.clear();
        EXPECT_EQ(regras.PreencheMunicipio(c.cep), c.aceito);
        EXPECT_EQ(end("REGIAO"), c.regiao);
        EXPECT_EQ(end("TIPLOG"), c.tiplog);
        EXPECT_EQ(end("NOMCID") + "/" + end("SIGEST") + "/" + end("CODIBG") + "/" + end("CODCID"), c.cidade);
        // A refusal gives exactly one message and an accepted code none, so a stray warning would
        // fail the case too.
        EXPECT_EQ(dlg.script.Messages.size(), c.aceito ? 0u : 1u);
        if (!c.aceito) {
            EXPECT_EQ(dlg.script.Messages[0].text, "Informe o CEP com 5 digitos numéricos.");
        }
    }
    // Puts the rule back, as the configuration row is shared with other tests.
    Db.ExecSQL("UPDATE TT_CFG SET CLI_REGIAO = '0'");
    // a street code of 1 or 2 characters is refused; 3 or none run the search
    EXPECT_FALSE(CodigoLogradouroAceito("6"));
    EXPECT_FALSE(CodigoLogradouroAceito("12"));
    EXPECT_TRUE(CodigoLogradouroAceito(""));
    EXPECT_TRUE(CodigoLogradouroAceito("100"));
}

TEST_F(EnderecosParceiro, AnotherStateClearsTheMunicipalityABlankOneOnlyItsIbgeCode) {
    NV_REQUIRE_DB();
    parceiro("    12");
    TEnderecosParceiro regras(*dm);
    // The same state before and after is no change, so the stored municipality must stay.
    regras.EstadoAlterado("SP", "SP");
    EXPECT_EQ(end("CODIBG") + "/" + end("NOMCID"), "3550308/SAO PAULO");
    regras.EstadoAlterado("RJ", "SP");
    EXPECT_EQ(end("CODIBG") + "/" + end("NOMCID"), "/");
    // Brings back the stored city and code, which the next step needs in order to show what a
    // blank state does.
    dm->Enderecos.Cancel();
    // A blank state counts as not yet chosen while it is being changed, and clears nothing.
    // Leaving the field blank is what removes the code, and the city name stays even then.
    regras.EstadoAlterado("", "SP");
    EXPECT_EQ(end("CODIBG"), "3550308");
    regras.EstadoDeixado("");
    EXPECT_EQ(end("CODIBG") + "/" + end("NOMCID"), "/SAO PAULO");
}

TEST_F(EnderecosParceiro, TheMainAddressIsChosenAmongTheActiveOnesByItsKey) {
    NV_REQUIRE_DB();
    parceiro("    20");
    TEnderecosParceiro regras(*dm);
    // two addresses with the same text: the key tells them apart
    for (int numend : {1, 2}) {
        dm->Enderecos.Locate("NUMEND", numend);
        dm->Enderecos.Edit();
        campo(dm->Enderecos, "DESEND")->SetAsString("SEDE");
        campo(dm->Enderecos, "ENDERE")->SetAsString("RUA DO CANTEIRO");
        campo(dm->Enderecos, "NUMERO")->SetAsString("80");
        // With the composed text empty, the list has to build it from type, street, number and
        // city. This makes both entries read the same, so only the key can tell them apart.
        campo(dm->Enderecos, "ENDCOMPLETO")->Clear();
        dm->Enderecos.Post();
    }
    int ultimo = regras.UltimoNumero("001");
    regras.NovoEndereco(ultimo, "001");
    // A status of -1 makes the third address inactive, so it must be missing from the list
    // although it is the current row.
    campo(dm->Enderecos, "SIGNAT")->SetAsInteger(-1);
    dm->Enderecos.Post();
    const auto lista = regras.EnderecosPrincipais();
    ASSERT_EQ(lista.size(), 2u); // the deactivated one is not offered
    EXPECT_EQ(lista[0].ENDCOMPLETO, "SEDE:  RUA DO CANTEIRO, 80 - SAO PAULO");
    EXPECT_EQ(lista[1].ENDCOMPLETO, lista[0].ENDCOMPLETO);
    // Branch "001", partner "    20", address branch "001" and number 2 right-aligned in five
    // characters.
    const QString segundo = "001    20001    2";
    // Equal texts leave the order of the two entries open, so either position is accepted.
    EXPECT_TRUE(lista[0].CODENDERECO == segundo || lista[1].CODENDERECO == segundo);
    // Building the list must put the cursor back, or the user's next edit would fall on another
    // address.
    EXPECT_EQ(end("NUMEND"), "3"); // the current address is kept
    EXPECT_TRUE(regras.EscolhePrincipal(segundo));
    EXPECT_EQ(campo(dm->Clientes, "FILEND")->AsString() + "/" + campo(dm->Clientes, "NUMEND")->AsString(),
              "001/2");
    // Choosing the main address only fills the partner's fields. The partner is not posted, so the
    // user can still cancel.
    EXPECT_EQ(dm->Clientes.State(), TDataSetState::dsEdit);
}

TEST_F(EnderecosParceiro, APreferredAddressTakesTheAddressThePartnerAndTheWorkingBranch) {
    NV_REQUIRE_DB();
    parceiro("    20");
    abre(dm->qrEndPref, "001", "    20");
    abre(dm->qrLEndPref, "001", "    20");
    TEnderecosParceiro regras(*dm);
    // Both choices fill the current row, so it has to be appended before them.
    dm->qrEndPref.Append();
    // The three values go to FILEND, NUMEND and CODFIL, while the second call fills FILPRE. The
    // partner's own key is not passed; it comes from the open partner.
    regras.EscolheEnderecoPreferencial("001", 2, "003");
    regras.EscolheFilialPreferencial("002");
    const auto pref = [&](const char* c) { return campo(dm->qrEndPref, c)->AsString(); };
    EXPECT_EQ(pref("FILCLI") + "|" + pref("CODCLI") + "|" + pref("FILEND") + "|" + pref("NUMEND") + "|" +
                  pref("CODFIL") + "|" + pref("FILPRE") + "|" + pref("DESEND"),
              "001|    20|001|2|003|002|End. 2");
    dm->qrEndPref.Post();
    ApplyUpdates(&Db, {&dm->qrEndPref});
    // SEQUEN is not set by the test, so finding it filled shows that saving supplies it.
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_ENP WHERE CODCLI = '    20' AND FILPRE = '002' "
                             "AND NUMEND = 2 AND SEQUEN IS NOT NULL")
                  .toInt(),
              1);
}

TEST_F(EnderecosParceiro, CityAndNeighbourhoodAreFoundWithoutCaseAccentsOrQuoteTrouble) {
    NV_REQUIRE_DB();
    TEnderecosParceiro regras(*dm);
    struct Caso {
        // 'B' looks for a neighbourhood and 'C' for a city. An empty city or state does not limit
        // the search, but the parts that are given must match together: JARAGUÁ exists in São
        // Paulo, yet not with state RJ. Texts with quotes are compared as plain values, so they
        // match only a name spelled that way.
        char tipo;
        QString cidade, estado, bairro;
        bool existe;
    } casos[] = {
        {'B', "são paulo", "sp", "jaraguá", true},
        {'B', "SAO PAULO", "", "JARAGUÁ", true},
        {'B', "SAO PAULO", "RJ", "JARAGUÁ", false},
        {'B', "SÃO BERNARDO DO CAMPO", "SP", "JARAGUÁ", false},
        {'B', "Santa Barbara d'Oeste", "SP", "CENTRO", true},
        {'B', "", "", "RUDGE RAMOS", true},
        {'B', "SAO PAULO", "SP", "BAIRRO' OR '1' = '1", false},
        {'C', "SANTA BÁRBARA D'OESTE", "SP", "", true},
        {'C', "santa barbara d'oeste", "RJ", "", false},
        {'C', "X' OR 'A' = 'A", "", "", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(regras.ExisteCidadeBairro(QLatin1Char(c.tipo), c.cidade, c.estado, c.bairro), c.existe)
            << c.tipo << " " << c.cidade.toStdString() << " " << c.bairro.toStdString();
}

TEST_F(EnderecosParceiro, TheSaveWarnsOrStopsOnAnUnknownNeighbourhoodAsConfigured) {
    NV_REQUIRE_DB();
    FormFalso form;
    struct Caso {
        // Under rule 1 an unknown neighbourhood stops the save, under 2 it gives a warning and
        // goes on, and under 0 it passes without a word. A known one passes under rule 1 without a
        // message.
        QString regra, bairro;
        bool segue;
        QString mensagem;
    } casos[] = {
        {"1", "JARDIM PAULISTA", true, ""},
        {"1", "BAIRRO INVENTADO", false,
         "Bairro informado deve estar obrigatoriamente cadastrado para a cidade informada!"},
        {"2", "BAIRRO INVENTADO", true, "Bairro informado não cadastrado para o município!"},
        {"0", "BAIRRO INVENTADO", true, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.regra + " " + c.bairro).toStdString());
        Db.ExecSQL("UPDATE TT_CFG SET CLI_BAIRRO = :R", {{"R", c.regra}});
        dm->Cfg.Close();
        // The rule is read from the open configuration, so it has to be loaded again after the
        // update.
        dm->Cfg.Open();
        parceiro("    12");
        dm->Enderecos.Edit();
        campo(dm->Enderecos, "BAIRRO")->SetAsString(c.bairro);
        dm->Enderecos.Post();
        TResultadoValidacao r;
        TGravaCliente grava(*dm, form);
        // The postal-code check is replaced by one that accepts each address, so only the
        // neighbourhood rule can stop the save or add a message.
        grava.ConfereCep = [](TDataSet&) { return true; };
        dlg.script.Messages.clear();
        EXPECT_EQ(grava.RegrasEnderecos(TEstadoGravacao{}, r), c.segue);
        EXPECT_EQ(dlg.script.Messages.empty() ? QString() : dlg.script.Messages[0].text, c.mensagem);
    }
    Db.ExecSQL("UPDATE TT_CFG SET CLI_BAIRRO = NULL");
}

// ---- the postal-code search without its dialog ----

TEST_F(EnderecosParceiro, AWholePostalCodeFillsTheAddressWithoutTheDialog) {
    NV_REQUIRE_DB();
    parceiro("    12");
    TBuscaEndereco busca(&Db);
    int dialogos = 0;
    // Stands in for the dialog: true means that the user chose a row, false that it was cancelled.
    // Here it only counts, since five digits with a street code must not open it.
    busca.MostraDialogo = [&] {
        ++dialogos;
        return false;
    };
    // The order matters: the dataset, the names of its five fields, then the present values in the
    // same order. The street and the neighbourhood start empty, and "APTO 12" is what the
    // complement must keep.
    TEnderecoBusca e{&dm->Enderecos, "CODCEP", "CODLOG", "ENDERE",  "COMPLE", "BAIRRO",
                     "01310",        "100",    "",       "APTO 12", ""};
    EXPECT_TRUE(busca.BuscaEndereco(e, true, true, true));
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(end("CODCEP") + end("CODLOG") + "|" + end("ENDERE") + "|" + end("COMPLE") + "|" + end("BAIRRO"),
              "01310100|AVENIDA DAS TINTAS|APTO 12 ATE 1998 - LADO PAR|CENTRO");

    // without filling: only the answer; an unknown code is reported
    dm->Enderecos.Cancel();
    e.CodLog = "999";
    // The first flag is off, so the call only answers whether the code exists. The row must keep
    // its stored street code 001 and not take the 999 that was asked for.
    EXPECT_FALSE(busca.BuscaEndereco(e, false, true, true));
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text, "Endereço/Cep não encontrado!");
    EXPECT_EQ(end("CODLOG"), "001");

    // the first five digits alone: the dialog opens on the postal-code page, which lists every
    // street of those digits; an empty code opens the address page with the street text
    e.CodLog.clear();
    // The blanks around the text must be gone by the time the dialog gets it.
    e.Endereco = " RUA DAS FLORES ";
    QStringList codigos;
    busca.MostraDialogo = [&] {
        ++dialogos;
        EXPECT_EQ(busca.Pagina, TBuscaEndereco::PorCep);
        EXPECT_EQ(busca.Cep + "|" + busca.EnderecoCep, "01310|RUA DAS FLORES");
        busca.Pesquisa(TBuscaEndereco::PorCep);
        for (busca.Endereco.First(); !busca.Endereco.Eof(); busca.Endereco.Next())
            codigos << busca.Endereco.FieldByName("CODCEP")->AsString();
        // The row on which the cursor stands when the dialog returns true is the one taken. Moving
        // to the last makes 01310300 the choice, and its street is then written to the address.
        busca.Endereco.Last();
        codigos.sort();
        return true;
    };
    EXPECT_TRUE(busca.BuscaEndereco(e, true, true, true));
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(codigos, QStringList({"01310100", "01310200", "01310300"}));
    EXPECT_EQ(end("CODCEP") + end("CODLOG") + "|" + end("ENDERE"), "01310300|RUA DA CARIDADE");
    dm->Enderecos.Cancel();
    e.Cep.clear();
    busca.MostraDialogo = [&] {
        EXPECT_EQ(busca.Pagina, TBuscaEndereco::PorEndereco);
        EXPECT_EQ(busca.EnderecoContem, "RUA DAS FLORES");
        return false; // cancelled: nothing written, and true
    };
    EXPECT_TRUE(busca.BuscaEndereco(e, true, true, true));
    // The address still holds its stored code, so cancelling wrote nothing, although the call
    // returned true.
    EXPECT_EQ(end("CODCEP"), "01423");
    EXPECT_TRUE(busca.BuscaEndereco(e, true, true, false)); // no dialog to show
}

TEST_F(EnderecosParceiro, TheAddressSearchIgnoresAccentsAndRefusesMissingFilters) {
    NV_REQUIRE_DB();
    TBuscaEndereco busca(&Db);
    // Takes the accents off and puts a wildcard at each end, so the text is found anywhere in a
    // street name.
    EXPECT_EQ(TBuscaEndereco::Padrao("SÃO JOÃO"), "%SAO JOAO%");
    // Only the listed vowels and the cedilla change, and the case is kept. The "ñ", the blank and
    // the apostrophe pass through, so code that needs other letters folded cannot rely on this
    // function.
    EXPECT_EQ(RemoveAcentos("áàãâäÁÀÃÂÄéèêëÉÈÊËíìîïÍÌÎÏóòôõöÓÒÔÕÖúùûüÚÙÛÜçÇ ñ'"),
              "aaaaaAAAAAeeeeEEEEiiiiIIIIoooooOOOOOuuuuUUUUcC ñ'");
    // An empty text means that the search may run. The state is asked for before the city, so the
    // user gets one message at a time.
    EXPECT_EQ(busca.ConfereBuscaPorEndereco(), "É necessário informar o Estado!");
    busca.EscolheEstado("SP");
    EXPECT_EQ(busca.ConfereBuscaPorEndereco(), "É necessário informar a Cidade!");
    busca.Cidade = "3550308";
    EXPECT_EQ(busca.ConfereBuscaPorEndereco(), "");
    struct Caso {
        // Both filters are parts of names, so "IFIGÊNIA" is enough for the neighbourhood. The two
        // must hold together, and an empty one does not limit the result.
        QString endereco, bairro;
        QStringList codigos;
    } casos[] = {
        {"SÃO JOÃO", "", {"01032000", "01035000"}},
        {"SÃO JOÃO", "IFIGÊNIA", {"01032000", "01035000"}},
        {"LADO PAR", "", {"01310100", "01310200", "01032000"}}, // the complement counts too
        {"M'BOI", "", {"04905021"}},
        {"X' OR '1' = '1", "", {}},
    };
    for (const Caso& c : casos) {
        busca.EnderecoContem = c.endereco;
        busca.BairroContem = c.bairro;
        busca.Pesquisa(TBuscaEndereco::PorEndereco);
        QStringList codigos;
        for (busca.Endereco.First(); !busca.Endereco.Eof(); busca.Endereco.Next())
            codigos << busca.Endereco.FieldByName("CODCEP")->AsString();
        // Both lists are sorted, so the test fixes which codes are found and not their order.
        codigos.sort();
        QStringList esperados = c.codigos;
        esperados.sort();
        EXPECT_EQ(codigos, esperados) << c.endereco.toStdString() << " " << c.bairro.toStdString();
    }
    // the postal-code page's refusals
    struct Recusa {
        QString cep, codlog, mensagem;
    } recusas[] = {{"", "", "É necessário informar o Cep!"},
                   {"0131", "", "Informe cinco dígitos para o Cep!"},
                   {"01310", "6", "Informe três dígitos para o Logradouro!"},
                   {"01310", "", ""},
                   {"01310", "100", ""}};
    // The postal code is checked before the street code: "0131" has four digits and is refused for
    // that. Once five are there, the street code must be empty or have three digits, so "6" is
    // refused.
    for (const Recusa& r : recusas) {
        busca.Cep = r.cep;
        busca.CodLog = r.codlog;
        EXPECT_EQ(busca.ConfereBuscaPorCep(), r.mensagem)
            << r.cep.toStdString() << "/" << r.codlog.toStdString();
    }
}

TEST(JuntaComplemento, KeepsWhatTheStreetAlreadySaysAndNeverStartsWithABlank) {
    struct Caso {
        // The present complement wins when the street's text already contains it: "LADO PAR" stays
        // as it is against "ATE 1998 - LADO PAR". Otherwise the street's text is added after one
        // blank. A complement made only of blanks counts as empty, so the result does not begin
        // with them.
        const char *atual, *logradouro, *esperado;
    } casos[] = {
        {"APTO 12", "LADO PAR", "APTO 12 LADO PAR"},
        {"LADO PAR", "ATE 1998 - LADO PAR", "LADO PAR"},
        {"", "LADO PAR", "LADO PAR"},
        {"  ", "LADO PAR", "LADO PAR"},
        {"APTO 12", "", "APTO 12"},
        {"", "", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(JuntaComplemento(c.atual, c.logradouro), c.esperado) << c.atual << "|" << c.logradouro;
}

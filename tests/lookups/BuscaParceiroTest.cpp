// The partner search's rules against the demo partners: direct hits of each kind, the
// statement of the filters, searches by name (joined or not, with an apostrophe), the
// situation filter, the stops that keep the previous result and a partner renamed.

#include "support/Printers.h"
#include "support/TestDb.h"

#include "lookups/NVULCPAR.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace {

// Runs partner searches through regras and reads the rows they leave in dm.qrDin_Parceiro as a
// list of keys, whose order is checked along with its content. Most tests are tables of cases: a
// small function fills a fresh filter, ConfiguraTipo sets the kind before Pesquisa runs, and
// Chaves() collects the result. The real dialog of the direct lookup is replaced by a lambda
// driven by escolha, while messages and questions are answered by a TScopedDialogs script.
// Searches share one connection, so rows inserted inside an uncommitted transaction are visible to
// them. The joined-names option lives in the database and is set with UneNomes before a search
// that depends on it.
class BuscaParceiro : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the code would go on to connect.
        if (IsSkipped()) return;
        Db.Connect();
        // Stands in for the selection dialog and counts its calls. An empty escolha returns false,
        // a cancel; otherwise the comma expression first hands the key to DefineChaveEscolhida and
        // then yields true.
        regras.MostraDialogo = [this] {
            ++dialogos;
            return escolha.isEmpty() ? false : (regras.DefineChaveEscolhida(escolha), true);
        };
    }
    // The keys of the result, "FILCLI/CODCLI" trimmed, in the result's order.
    QStringList Chaves() {
        QStringList r;
        TDataSet& q = dm.qrDin_Parceiro;
        // A closed result and an open one without rows both give an empty list, so a case
        // expecting {} does not tell them apart.
        if (!q.Active()) return r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName("FILCLI")->AsString() + "/" + q.FieldByName("CODCLI")->AsString().trimmed();
        // The walk ends past the last row. The cursor goes back to the first one, not to where the
        // caller had it.
        q.First();
        return r;
    }
    // Writes the option as "T" or "F" and then closes dm's configuration, so that a value read
    // before the update is not used by the next search.
    void UneNomes(bool une) {
        Db.ExecSQL("UPDATE TT_CFG SET UNE_NOME_SOBRENOME = :U", {{"U", une ? "T" : "F"}});
        dm.FechaConfiguracao();
    }

    // Members are built in the order declared and destroyed in reverse, so dm must stay above
    // regras, which is built from it. Db comes from the base class and already exists here, though
    // it is connected only in SetUp.
    TdmAchaPar dm{&Db};
    TAchaParceiro regras{dm};
    int dialogos = 0;
    // FILCLI and CODCLI, in that order, that the replaced dialog picks; CODCLI is given with its
    // leading blanks.
    QStringList escolha;
};

} // namespace

// Localiza must return true without a dialog when the key exists for the kind asked for. Otherwise
// it opens the dialog once, and a cancel makes it return false. For example, "   601" is found as
// a Parceiro but not as a Produtor, while "   605" is found as both kinds a case asks for:
// Produtor here, Parceiro in a later search.
TEST_F(BuscaParceiro, HitAndKindTable) {
    NV_REQUIRE_DB();
    struct Caso {
        TTipoParceiro tipo;
        const char* filial;
        const char* codigo;
        bool direto; // found without the dialog
    } casos[] = {
        {TTipoParceiro::Parceiro, "001", "   601", true},
        {TTipoParceiro::Parceiro, "001", "   609", true}, // deactivated partners are found by key too
        {TTipoParceiro::Parceiro, "001", "601", false},   // the key as given: not right-aligned
        {TTipoParceiro::Parceiro, "001", "   999", false},
        {TTipoParceiro::Produtor, "001", "   605", true},
        {TTipoParceiro::Produtor, "001", "   601", false},
        {TTipoParceiro::Fornecedor, "002", "   617", true},
        {TTipoParceiro::Fornecedor, "001", "   607", false},
        {TTipoParceiro::Transportadora, "001", "   607", true},
        {TTipoParceiro::Indicador, "001", "   608", true},
        {TTipoParceiro::Indicador, "001", "   612", true},
        {TTipoParceiro::Indicador, "001", "   607", false},
        {TTipoParceiro::Parceiro, "", "   601", false},
        {TTipoParceiro::Parceiro, "001", "", false},
    };
    for (const Caso& c : casos) {
        const QString rotulo = ViewTipoParceiro(c.tipo) + " " + c.filial + "/" + c.codigo;
        // The fixture lives through the whole loop, so the count must restart for each case.
        dialogos = 0;
        escolha.clear(); // the dialog, when it shows, is cancelled
        // Localiza may write to both arguments, so it gets copies. Comparing them with the case
        // afterwards shows that neither a direct hit nor a cancelled dialog changes the typed key.
        QString filial = c.filial, codigo = c.codigo;
        EXPECT_EQ(regras.Localiza(c.tipo, filial, codigo), c.direto) << rotulo.toStdString();
        EXPECT_EQ(dialogos, c.direto ? 0 : 1) << rotulo.toStdString();
        EXPECT_EQ(filial, c.filial);
        EXPECT_EQ(codigo, c.codigo);
        if (c.direto) {
            // the result stands on the partner with the four columns of a direct hit
            ASSERT_EQ(dm.qrDin_Parceiro.RecordCount(), 1) << rotulo.toStdString();
            EXPECT_EQ(dm.qrDin_Parceiro.FieldNames(), (QStringList{"filcli", "codcli", "nomcli", "ultnom"}));
        }
    }
    // a choice in the dialog is written back
    escolha = QStringList{"001", "   604"};
    // Code 999 misses, as in the table, so the dialog is asked; this time it chooses 604, which
    // must replace the typed code.
    QString filial = "001", codigo = "   999";
    EXPECT_TRUE(regras.Localiza(TTipoParceiro::Parceiro, filial, codigo));
    EXPECT_EQ(codigo, "   604");
}

// ConfiguraTipo drops an open result only when the kind changes, so rows of one kind are not left
// under the title of another. The search must first succeed: with nothing open, the last check on
// Active() would hold for no reason.
TEST_F(BuscaParceiro, AnotherKindClosesThePreviousResult) {
    NV_REQUIRE_DB();
    TFiltrosParceiro f;
    f.NomeInicia = "TINTAS";
    regras.ConfiguraTipo(TTipoParceiro::Parceiro);
    ASSERT_EQ(regras.Pesquisa(f), TAchaParceiro::TResultado::Encontrada);
    regras.ConfiguraTipo(TTipoParceiro::Parceiro);
    EXPECT_TRUE(dm.qrDin_Parceiro.Active()); // the same kind keeps it
    regras.ConfiguraTipo(TTipoParceiro::Produtor);
    EXPECT_FALSE(dm.qrDin_Parceiro.Active());
    EXPECT_EQ(regras.Textos.Titulo, "Pesquisa Produtor");
}

TEST_F(BuscaParceiro, NamesJoinedOrNotApostrophesAndSituation) {
    NV_REQUIRE_DB();
    TScopedDialogs d;
    // One hash over every column of every partner, taken again at the end to show that the
    // searches and configuration changes leave TT_CLI as it was. The aggregate is ordered by key
    // because the server promises no row order, and another order would give another hash.
    const QString antes = Db.SelectValue("SELECT MD5(STRING_AGG(CLI::TEXT, ',' ORDER BY FILCLI, CODCLI)) "
                                         "FROM TT_CLI CLI")
                              .toString();
    // With names apart, "JOAO DA" must start the name itself, which only 602 does. Joined, name
    // and surname are compared as one text, so 601 also matches, its surname supplying the rest of
    // the prefix.
    struct Caso {
        const char* nome;
        bool une;
        std::function<void(TFiltrosParceiro&)> filtro;
        QStringList esperado;
    } casos[] = {
        {"JOAO DA, names apart", false, [](TFiltrosParceiro& f) { f.NomeInicia = "JOAO DA"; }, {"001/602"}},
        {"JOAO DA, names joined",
         true,
         [](TFiltrosParceiro& f) { f.NomeInicia = "JOAO DA"; },
         {"001/602", "001/601"}},
        {"accented name typed",
         false,
         [](TFiltrosParceiro& f) { f.NomeInicia = "JOÃO"; },
         {"001/602", "001/601"}},
        {"D'AVILA contained",
         false,
         [](TFiltrosParceiro& f) { f.NomeContem = "D'AVILA"; },
         {"001/604", "001/20"}},
        // joined, the first word alone also finds
        {"D'AVILA contained, joined",
         true,
         [](TFiltrosParceiro& f) { f.NomeContem = "D'AVILA LTDA"; },
         {"001/604", "001/20"}},
        {"surname starts", false, [](TFiltrosParceiro& f) { f.SobreInicia = "D'AV"; }, {"001/20"}},
        {"deactivated only",
         false,
         [](TFiltrosParceiro& f) {
             // A single letter is enough to make a filter; here it lets the situation decide which
             // of the many matching partners remain.
             f.NomeContem = "A";
             f.Situacao = TFiltrosParceiro::Desativados;
         },
         {"001/610", "001/609"}},
        {"active only",
         false,
         [](TFiltrosParceiro& f) {
             f.NomeInicia = "MARIA";
             f.Situacao = TFiltrosParceiro::Ativos;
         },
         {"001/12"}},
        {"spouse shown on request",
         false,
         [](TFiltrosParceiro& f) {
             // A spouse has no key of its own: the row carries the key of the partner, so the
             // search for MARIA APARECIDA answers 601, who is found by the name JOAO in the cases
             // above.
             f.NomeInicia = "MARIA APARECIDA";
             f.Conjuge = true;
         },
         {"001/601"}},
        {"contacts hidden unless asked", false, [](TFiltrosParceiro& f) { f.NomeInicia = "RENATO"; }, {}},
        {"contacts shown on request",
         false,
         [](TFiltrosParceiro& f) {
             // The same name finds nothing in the case before, without Contatos. The row carries
             // the key of the partner the contact belongs to.
             f.NomeInicia = "RENATO";
             f.Contatos = true;
         },
         {"001/20"}},
        {"phone of the partner, an address or a contact",
         false,
         [](TFiltrosParceiro& f) { f.Telefone = "5083120"; },
         {"001/20"}},
        {"document", false, [](TFiltrosParceiro& f) { f.Documento = "1122233300"; }, {"001/20"}},
        {"plate", false, [](TFiltrosParceiro& f) { f.Placa = "ABC1D23"; }, {"001/615"}},
        {"external code", false, [](TFiltrosParceiro& f) { f.CodigoExterno = "0601"; }, {"001/601"}},
        {"roles: producers and carriers",
         false,
         [](TFiltrosParceiro& f) { f.Papeis = "MT"; },
         {"001/20", "001/606", "001/605", "001/103", "001/607"}},
        {"customers with sales in February",
         false,
         [](TFiltrosParceiro& f) {
             f.Cliente = true;
             f.VendasDe = QDate(2026, 2, 1);
             f.VendasAte = QDate(2026, 2, 28);
         },
         {"001/20"}},
        {"users", false, [](TFiltrosParceiro& f) { f.Usuario = true; }, {"001/616"}},
        {"category 3 = 2 and legal person",
         false,
         [](TFiltrosParceiro& f) {
             // Both arrays count from zero, so index 2 is category 3, and its chosen code goes
             // under the same index.
             f.Categoria[2] = true;
             f.CodigoCategoria[2] = "2";
             f.TipoPessoa = QLatin1Char('1');
         },
         {"001/610"}},
        // a typed name with the partner's own conditions: the persons first, then their partners
        {"name and roles",
         false,
         [](TFiltrosParceiro& f) {
             // The same five keys in the same order as the case with roles alone: the name
             // condition narrows the roles, and here each of the five has an "A".
             f.NomeContem = "A";
             f.Papeis = "MT";
         },
         {"001/20", "001/606", "001/605", "001/103", "001/607"}},
        {"name and users",
         false,
         [](TFiltrosParceiro& f) {
             // Usuario alone finds 616. Its name has no "A", so both conditions together must find
             // nothing; an OR between them would bring rows.
             f.NomeContem = "A";
             f.Usuario = true;
         },
         {}},
        {"name of customers, spouses and contacts with each partner's sales",
         false,
         [](TFiltrosParceiro& f) {
             // A key appears once for each matching person, not once per partner: 001/12 and
             // 001/20 come three times, 001/601 and 001/101 twice. The order follows the persons'
             // names, so the rows of one partner are not side by side.
             f.NomeContem = "A";
             f.Cliente = true;
             f.Conjuge = true;
             f.Contatos = true;
         },
         {"001/12", "001/651", "001/107", "001/20", "001/101", "001/701", "001/12", "001/601", "001/802",
          "001/601", "001/12", "001/650", "001/630", "001/614", "001/101", "001/20", "001/20", "001/801"}},
        {"name, category and person type",
         false,
         [](TFiltrosParceiro& f) {
             f.NomeContem = "A";
             f.Categoria[2] = true;
             f.CodigoCategoria[2] = "2";
             f.TipoPessoa = QLatin1Char('1');
         },
         {"001/610"}},
        {"name and document of the partner or an address",
         false,
         [](TFiltrosParceiro& f) {
             f.NomeContem = "A";
             f.Documento = "1";
         },
         {"001/106", "001/20", "001/101"}},
    };
    for (const Caso& c : casos) {
        UneNomes(c.une);
        TFiltrosParceiro f;
        c.filtro(f);
        // A question answered with no would stop the search and keep the rows of the previous
        // case, which Chaves() would then read. The list is assigned anew in each turn so that
        // unused answers do not pile up.
        d.script.Answers = {mrYes, mrYes};
        regras.ConfiguraTipo(TTipoParceiro::Parceiro);
        regras.Pesquisa(f);
        EXPECT_EQ(Chaves(), c.esperado) << c.nome;
    }
    EXPECT_EQ(Db.SelectValue("SELECT MD5(STRING_AGG(CLI::TEXT, ',' ORDER BY FILCLI, CODCLI)) FROM TT_CLI CLI")
                  .toString(),
              antes);
}

// Only builds the statement and looks at its lines and parameters; nothing is run, so there is no
// database requirement here.
TEST_F(BuscaParceiro, TypedTextsAreBoundNeverWrittenIntoTheStatement) {
    TFiltrosParceiro f;
    f.NomeInicia = "JOAO DA";
    f.NomeContem = "D'AVILA";
    f.Telefone = "1133";
    f.Placa = "X'; DROP";
    // The last argument asks for names joined, which brings the conditions on BUSCA1 and BUSCA2
    // together checked below.
    const TComandoSQL c = MontaSQLParceiro(f, "TV_PAR", true);
    EXPECT_FALSE(c.Texto().contains("D'AVILA"));
    EXPECT_FALSE(c.Texto().contains("DROP"));
    // Linhas is searched for a whole line, so its leading blanks count. The first typed word is
    // tested on the name alone, and the full text on the joined names; a row must meet both.
    EXPECT_TRUE(c.Linhas.contains("   AND PES.BUSCA1 LIKE :NOMINI1 ESCAPE '\\'"));
    // COALESCE matters because a null joined to text gives null in SQL: a partner without a
    // surname would otherwise never match.
    EXPECT_TRUE(c.Linhas.contains(
        "   AND COALESCE(PES.BUSCA1,'')||' '||COALESCE(PES.BUSCA2,'') LIKE :NOMINI ESCAPE '\\'"));
    EXPECT_TRUE(c.Linhas.contains("   AND (PES.BUSCA1 LIKE :NOMCON1 ESCAPE '\\'"));
    // "Inicia" adds "%" at the end, "Contém" and the phone add it on both sides, and the plate
    // goes as typed, with no wildcard. "JOAO DA" gives two values: "JOAO%" for its first word and
    // "JOAO DA%" for the whole.
    EXPECT_EQ(c.ValorParametro("NOMINI1").toString(), "JOAO%");
    EXPECT_EQ(c.ValorParametro("NOMINI").toString(), "JOAO DA%");
    EXPECT_EQ(c.ValorParametro("NOMCON1").toString(), "%D'AVILA%");
    EXPECT_EQ(c.ValorParametro("FONE").toString(), "%1133%");
    EXPECT_EQ(c.ValorParametro("PLACAS").toString(), "X'; DROP");
    EXPECT_EQ(
        c.Linhas.first(),
        "SELECT PES.FILCLI,PES.CODCLI,TAB.SIGNAT,PES.NOMCLI,PES.ULTNOM,PES.NOMTRA,PES.NUMDOC,PES.DATNAS ");
    // the order in bytes, the same on every database
    EXPECT_EQ(c.Linhas.last(),
              " ORDER BY PES.NOMCLI COLLATE \"C\",PES.ULTNOM COLLATE \"C\",PES.NUMDOC COLLATE \"C\","
              "PES.FILCLI COLLATE \"C\",PES.CODCLI COLLATE \"C\",PES.NOMTRA COLLATE \"C\",PES.DATNAS");

    // roles only for the general kind
    TFiltrosParceiro papeis;
    // Each letter is one role: "MF" becomes the list 'M','F'. With the view TV_MAR the same filter
    // must add no condition on TT_REL.
    papeis.Papeis = "MF";
    EXPECT_TRUE(
        MontaSQLParceiro(papeis, "TV_PAR", false).Linhas.contains("   AND REL.TIPPAR IN ('M','F')      "));
    EXPECT_FALSE(MontaSQLParceiro(papeis, "TV_MAR", false).Texto().contains("TT_REL"));
}

// Persons that tie on the shown order come by the partner's key, page after page, and a person
// listed twice under one partner (two contacts of the same name and birth date) comes once.
TEST_F(BuscaParceiro, CompleteOrderPageByPageAndEachPersonOnce) {
    NV_REQUIRE_DB();
    TScopedDialogs d;
    // Opened before the inserts and before UneNomes, so the configuration change is undone along
    // with the rows.
    TTransactionGuard desfaz(&Db); // never committed
    // LPAD right-aligns the codes in six places. A blank sorts before a digit in byte order, so "
    // 9" comes before "    10" and the order by key is also the numeric one, 1 to 150.
    Db.ExecSQL(
        "INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, SIGNAT) "
        "SELECT 'TST', LPAD(G::TEXT, 6, ' '), 'ZULEICA TESTE', 'MESMA', 1 FROM GENERATE_SERIES(1, 150) G");
    // Two contacts of partner 7 that differ only in NUMCON, which the result does not show: they
    // must collapse into one row, making 151 in all.
    Db.ExecSQL("INSERT INTO TT_CON (FILCLI, CODCLI, NUMCON, CONTAT, DATNAS) "
               "VALUES ('TST', '     7', 1, 'ZULEICA TESTE', DATE '1990-01-01'), "
               "       ('TST', '     7', 2, 'ZULEICA TESTE', DATE '1990-01-01')");
    QStringList esperado;
    for (int i = 1; i <= 150; ++i)
        esperado << "TST/" + QString::number(i);
    esperado << "TST/7"; // the contact: its longer name after the partners
    TFiltrosParceiro f;
    f.NomeInicia = "ZULEICA";
    f.Contatos = true;
    UneNomes(false);
    d.script.Answers = {mrYes};
    regras.ConfiguraTipo(TTipoParceiro::Parceiro);
    ASSERT_EQ(regras.Pesquisa(f), TAchaParceiro::TResultado::Encontrada);
    // Must come before Chaves(), which walks to the end and makes the remaining rows load. Only
    // the first page of 100 has been read at this point.
    EXPECT_EQ(dm.qrDin_Parceiro.LinhasLidas(), 100);
    EXPECT_EQ(Chaves(), esperado);
}

// "Inicia com" reads the range of the texts that start with the typed prefix: the texts right
// before and right after that range stay out, whatever the case and accents of the stored name,
// in the name, the surname, the form of address, a spouse and a contact alike.
TEST_F(BuscaParceiro, StartsWithTakesExactlyTheTextsOfThePrefix) {
    NV_REQUIRE_DB();
    TScopedDialogs d;
    TTransactionGuard desfaz(&Db); // never committed
    // For the prefix QUIRINO, the names QUIRIN and QUIRINN fall just before the range, QUIRINP
    // just after it and QUIRINOZ inside. The surnames do the same around ZELIA, with ZELI and
    // ZELIB outside and "ZELIA~" still inside. Partner 804 matches only through its spouse.
    Db.ExecSQL("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, NOMTRA, CONJUG, SIGNAT) VALUES"
               " ('TST', '   801', 'QUIRINO', 'ZÉLIA', 'SR QUIRINO', NULL, 2),"
               " ('TST', '   802', 'QUIRINOZ', 'ZELIAX', 'SR QUIRINOZ', NULL, 2),"
               " ('TST', '   803', 'Quirino da Silva', 'zelia', 'Sr Quirino', 'QUIRINA', 2),"
               " ('TST', '   804', 'QUIRINP', 'ZELIB', 'SR QUIRINP', 'QUIRINO MARIDO', 2),"
               " ('TST', '   805', 'QUIRIN', 'ZELI', 'SR QUIRIN', NULL, -2),"
               " ('TST', '   806', 'QUIRINN', 'ZELIA~', 'SR QUIRINN', NULL, 2)");
    // Partner 806, whose own name is outside the range, has one contact inside it and one just
    // after.
    Db.ExecSQL(
        "INSERT INTO TT_CON (FILCLI, CODCLI, NUMCON, CONTAT) VALUES ('TST', '   806', 1, 'QUIRINO FILHO'),"
        " ('TST', '   806', 2, 'QUIRINP FILHA')");
    UneNomes(false);
    // Expected keys follow the stored name in byte order, whatever field is searched. "Quirino da
    // Silva" comes after QUIRINP because a lowercase "u" sorts after an uppercase "U", so 803 is
    // last.
    struct Caso {
        const char* nome;
        std::function<void(TFiltrosParceiro&)> filtro;
        QStringList esperado;
    } casos[] = {
        {"the name",
         [](TFiltrosParceiro& f) { f.NomeInicia = "quirino"; },
         {"TST/801", "TST/802", "TST/803"}},
        {"the name, active ones",
         [](TFiltrosParceiro& f) {
             // This shorter prefix fits all six names, but 805 has a negative SIGNAT, which marks
             // it as deactivated, so five remain, starting with QUIRINN.
             f.NomeInicia = "QUIRIN";
             f.Situacao = TFiltrosParceiro::Ativos;
         },
         {"TST/806", "TST/801", "TST/802", "TST/804", "TST/803"}},
        {"the whole name", [](TFiltrosParceiro& f) { f.NomeInicia = "QUIRINO DA SILVA"; }, {"TST/803"}},
        {"a name longer than any", [](TFiltrosParceiro& f) { f.NomeInicia = "QUIRINOZZ"; }, {}},
        {"the surname",
         [](TFiltrosParceiro& f) { f.SobreInicia = "Zelia"; },
         {"TST/806", "TST/801", "TST/802", "TST/803"}},
        {"the form of address",
         [](TFiltrosParceiro& f) { f.TratInicia = "SR QUIRINO"; },
         {"TST/801", "TST/802", "TST/803"}},
        {"spouses and contacts too",
         [](TFiltrosParceiro& f) {
             // 806 and 804 enter through a contact and a spouse, though their own names are
             // QUIRINN and QUIRINP. They sort by that person's name: "QUIRINO FILHO" and "QUIRINO
             // MARIDO" come before QUIRINOZ because a blank sorts before "Z".
             f.NomeInicia = "QUIRINO";
             f.Conjuge = true;
             f.Contatos = true;
         },
         {"TST/801", "TST/806", "TST/804", "TST/802", "TST/803"}},
    };
    for (const Caso& c : casos) {
        TFiltrosParceiro f;
        c.filtro(f);
        d.script.Answers = {mrYes, mrYes};
        regras.ConfiguraTipo(TTipoParceiro::Parceiro);
        regras.Pesquisa(f);
        EXPECT_EQ(Chaves(), c.esperado) << c.nome;
    }
}

// Pesquisa ends in three ways: Encontrada opens a new result, Parada leaves the old result and key
// alone, and Vazia closes the result and clears the key. A first successful search provides the
// state that the stops must preserve.
TEST_F(BuscaParceiro, StopsKeepThePreviousResultAndChosenKey) {
    NV_REQUIRE_DB();
    TScopedDialogs d;
    TFiltrosParceiro ok;
    ok.NomeInicia = "TINTAS";
    regras.ConfiguraTipo(TTipoParceiro::Parceiro);
    ASSERT_EQ(regras.Pesquisa(ok), TAchaParceiro::TResultado::Encontrada);
    // The chosen key keeps the leading blanks of CODCLI, unlike the trimmed text of Chaves().
    const QStringList chave = regras.ChaveEscolhida();
    ASSERT_EQ(chave, (QStringList{"001", "   605"}));

    // Each case must stop with exactly one message. An active or deactivated situation is not a
    // filter by itself, so choosing only Ativos counts as an empty form.
    struct Caso {
        const char* nome;
        std::function<void(TFiltrosParceiro&)> filtro;
        // Empty where the stop is a plain notice; mrNo where the search asks for confirmation and
        // must be refused.
        std::vector<int> respostas;
        QString mensagem, titulo;
    } casos[] = {
        {"period upside down",
         [](TFiltrosParceiro& f) {
             f.Cliente = true;
             f.VendasDe = QDate(2026, 3, 1);
             f.VendasAte = QDate(2026, 2, 1);
         },
         {},
         "Data final deve ser maior que a inicial.",
         "Aviso"},
        {"category without a choice",
         [](TFiltrosParceiro& f) {
             // The name would be a valid filter by itself, but a ticked category without its code
             // stops the search all the same.
             f.NomeInicia = "JOAO";
             f.Categoria[1] = true;
         },
         {},
         "Selecione uma categoria",
         "Aviso"},
        {"no filter",
         [](TFiltrosParceiro& f) { f.Situacao = TFiltrosParceiro::Ativos; },
         {},
         "Preencha pelo menos uma das condições para localizar o parceiro",
         "Erro"},
        {"slow search refused",
         [](TFiltrosParceiro& f) { f.NomeContem = "SILVA"; },
         {mrNo},
         "Esta pesquisa fará uma busca demorada. Confirma mesmo assim?",
         "Pesquisa Parceiro"},
        {"spouses asked for",
         [](TFiltrosParceiro& f) {
             // The search for "TINTAS" above ran with no scripted answer; a name prefix needs
             // confirmation once spouses are included.
             f.NomeInicia = "JOAO";
             f.Conjuge = true;
         },
         {mrNo},
         "Esta pesquisa fará uma busca demorada. Confirma mesmo assim?",
         "Pesquisa Parceiro"},
    };
    for (const Caso& c : casos) {
        // Cleared for each case, so the count below covers only this search and index 0 is its
        // message.
        d.script.Messages.clear();
        d.script.Answers = c.respostas;
        TFiltrosParceiro f;
        c.filtro(f);
        EXPECT_EQ(regras.Pesquisa(f), TAchaParceiro::TResultado::Parada) << c.nome;
        ASSERT_EQ(d.script.Messages.size(), 1u) << c.nome;
        EXPECT_EQ(d.script.Messages[0].text, c.mensagem) << c.nome;
        EXPECT_EQ(d.script.Messages[0].title, c.titulo) << c.nome;
        // Still the two rows of the first search, which shows that the stop came before the open
        // result was touched.
        EXPECT_EQ(Chaves(), (QStringList{"001/605", "001/104"})) << c.nome;
        EXPECT_EQ(regras.ChaveEscolhida(), chave) << c.nome;
    }

    // a role ticked while searching producers is no filter at all
    regras.ConfiguraTipo(TTipoParceiro::Produtor);
    d.script.Messages.clear();
    TFiltrosParceiro papel;
    // Papeis applies only to the general kind, as in the statement built for TV_MAR, so the form
    // counts as empty. The message names the kind set by ConfiguraTipo.
    papel.Papeis = "F";
    EXPECT_EQ(regras.Pesquisa(papel), TAchaParceiro::TResultado::Parada);
    ASSERT_EQ(d.script.Messages.size(), 1u);
    EXPECT_EQ(d.script.Messages[0].text, "Preencha pelo menos uma das condições para localizar o produtor");

    // a search that finds nothing closes the result and clears the key
    d.script.Messages.clear();
    TFiltrosParceiro nada;
    nada.NomeInicia = "ZZZZZ";
    EXPECT_EQ(regras.Pesquisa(nada), TAchaParceiro::TResultado::Vazia);
    EXPECT_FALSE(dm.qrDin_Parceiro.Active());
    EXPECT_FALSE(regras.TemEscolha());
    ASSERT_EQ(d.script.Messages.size(), 1u);
    EXPECT_EQ(d.script.Messages[0].text, "Nenhum produtor satisfaz a condição");
}

// Symbols typed into a name are taken as they stand ("\", "%" and "_" are no wildcards), "ß"
// folds alike in the program and in the server, and a partner never saved again (SIGNAT 0) is
// an active one.
TEST_F(BuscaParceiro, TypedSymbolsAreTakenAsTheyStand) {
    NV_REQUIRE_DB();
    TScopedDialogs d;
    TTransactionGuard desfaz(&Db);
    // 793 is the decoy: if "%" and "_" acted as wildcards, both "CEM%" and "M%_P" would also find
    // "CEM0X PORCENTO". The doubled backslash in the source stores a single one.
    Db.ExecSQL("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, FLGTIP, SIGNAT) VALUES"
               " ('001', '   791', 'BARRA\\INVERTIDA', 1, 0), ('001', '   792', 'CEM%_PORCENTO', 1, 2),"
               " ('001', '   793', 'CEM0X PORCENTO', 1, 2), ('001', '   794', 'GROßE TINTAS', 1, 2)");
    UneNomes(false);
    struct Caso {
        // The trailing backslash is the delicate case: unescaped, it would turn the closing "%" of
        // the pattern into a literal percent sign, and 791 would be missed.
        const char* nome;
        std::function<void(TFiltrosParceiro&)> filtro;
        QStringList esperado;
    } casos[] = {
        {"a backslash", [](TFiltrosParceiro& f) { f.NomeInicia = "BARRA\\INV"; }, {"001/791"}},
        {"a trailing backslash", [](TFiltrosParceiro& f) { f.NomeContem = "BARRA\\"; }, {"001/791"}},
        {"a percent sign", [](TFiltrosParceiro& f) { f.NomeInicia = "CEM%"; }, {"001/792"}},
        {"an underscore", [](TFiltrosParceiro& f) { f.NomeContem = "M%_P"; }, {"001/792"}},
        {"sharp s typed as ss", [](TFiltrosParceiro& f) { f.NomeInicia = "grosse"; }, {"001/794"}},
        {"sharp s typed", [](TFiltrosParceiro& f) { f.NomeInicia = "Große"; }, {"001/794"}},
        {"never saved again, active",
         [](TFiltrosParceiro& f) {
             f.NomeInicia = "BARRA";
             f.Situacao = TFiltrosParceiro::Ativos;
         },
         {"001/791"}},
    };
    for (const Caso& c : casos) {
        TFiltrosParceiro f;
        c.filtro(f);
        d.script.Answers = {mrYes, mrYes};
        regras.ConfiguraTipo(TTipoParceiro::Parceiro);
        regras.Pesquisa(f);
        EXPECT_EQ(Chaves(), c.esperado) << c.nome;
    }
    // the server's search form is the program's, for plain ASCII texts as for accented ones
    for (const char* t : {"Größe", "d'avila ltda", "JOÃO da Conceição", "ÿ ý Ñ ç", "", "  a%_\\ z "})
        EXPECT_EQ(Db.SelectValue("SELECT BuscaTexto(:T)", {{"T", QString::fromUtf8(t)}}).toString(),
                  FormaBusca(QString::fromUtf8(t)))
            << t;
    // Null stays null instead of becoming an empty text, which is why the joined search wraps both
    // columns in COALESCE.
    EXPECT_TRUE(Db.SelectValue("SELECT BuscaTexto(NULL)").isNull());
}

// The search form of a partner's name and surname is stored with the row: a partner renamed is
// found by its new name, typed with or without its accents and apostrophe, by "Contém" and
// "Inicia com", names apart or joined, and no longer by the old one.
TEST_F(BuscaParceiro, ARenamedPartnerIsFoundByItsNewNameOnly) {
    NV_REQUIRE_DB();
    TScopedDialogs d;
    TTransactionGuard desfaz(&Db); // never committed
    Db.ExecSQL("INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, ULTNOM, SIGNAT) "
               "VALUES ('TST', '   901', 'TEODORICO PRATES', 'XISTO', 2)");
    // Changing the row after the insert shows that the search form follows an update too. If it
    // stayed at the insert's value, the old-name cases would find 901 and the new-name ones would
    // not.
    Db.ExecSQL("UPDATE TT_CLI SET NOMCLI = 'Teodósio d''Ávila Prates', ULTNOM = 'Xênia' "
               " WHERE FILCLI = 'TST' AND CODCLI = '   901'");
    // "dósio d'ávila" matches in the middle of the folded "TEODOSIO D'AVILA PRATES", and the
    // joined case runs on into the surname XENIA. The old-name cases expect an empty list, since a
    // search without hits closes the previous result.
    struct Caso {
        const char* nome;
        bool une;
        std::function<void(TFiltrosParceiro&)> filtro;
        QStringList esperado;
    } casos[] = {
        {"new name contained",
         false,
         [](TFiltrosParceiro& f) { f.NomeContem = "D'AVILA PRATES"; },
         {"TST/901"}},
        {"new name contained, accents typed",
         false,
         [](TFiltrosParceiro& f) { f.NomeContem = "dósio d'ávila"; },
         {"TST/901"}},
        {"new name starts", false, [](TFiltrosParceiro& f) { f.NomeInicia = "teodosio"; }, {"TST/901"}},
        {"new surname contained", false, [](TFiltrosParceiro& f) { f.SobreContem = "XENI"; }, {"TST/901"}},
        {"new surname starts", false, [](TFiltrosParceiro& f) { f.SobreInicia = "xênia"; }, {"TST/901"}},
        {"new names joined",
         true,
         [](TFiltrosParceiro& f) { f.NomeInicia = "TEODOSIO D'AVILA PRATES XENIA"; },
         {"TST/901"}},
        {"old name contained", false, [](TFiltrosParceiro& f) { f.NomeContem = "TEODORICO"; }, {}},
        {"old name starts", false, [](TFiltrosParceiro& f) { f.NomeInicia = "TEODORICO"; }, {}},
        {"old surname starts", false, [](TFiltrosParceiro& f) { f.SobreInicia = "XISTO"; }, {}},
        {"old names joined", true, [](TFiltrosParceiro& f) { f.NomeInicia = "TEODORICO PRATES XISTO"; }, {}},
    };
    for (const Caso& c : casos) {
        UneNomes(c.une);
        TFiltrosParceiro f;
        c.filtro(f);
        d.script.Answers = {mrYes, mrYes};
        regras.ConfiguraTipo(TTipoParceiro::Parceiro);
        regras.Pesquisa(f);
        EXPECT_EQ(Chaves(), c.esperado) << c.nome;
    }
}

// "Inicia com" finds what BUSCA1 LIKE the typed text and "%" finds, whatever the database's
// collation (the tests run on a C and on a pt_BR database): names whose prefix goes on with a
// blank, a hyphen or an apostrophe, accents typed or stored, "%" and "_" typed, and a text with
// half of a character (a lone surrogate, which reaches the server as "?").
TEST_F(BuscaParceiro, StartsWithFindsWhatLikeFindsUnderAnyCollation) {
    NV_REQUIRE_DB();
    TScopedDialogs d;
    TTransactionGuard desfaz(&Db); // never committed
    // Language collations such as pt_BR may give blanks, hyphens and apostrophes little weight, so
    // a range compared that way could mix D'ARC, D ARC and DARC. These neighbours reveal a range
    // that does not follow byte order.
    Db.ExecSQL(
        "INSERT INTO TT_CLI (FILCLI, CODCLI, NOMCLI, SIGNAT) VALUES"
        " ('TST', '   701', 'JOAO SILVA', 2), ('TST', '   702', 'JOAO-PEDRO', 2),"
        " ('TST', '   703', 'JOAOA', 2), ('TST', '   704', 'João Batista', 2),"
        " ('TST', '   705', 'D''ARC', 2), ('TST', '   706', 'D ARC', 2), ('TST', '   707', 'DARC', 2),"
        " ('TST', '   708', 'CEM% OFF', 2), ('TST', '   709', 'CEMA', 2), ('TST', '   710', 'CEM_X', 2),"
        " ('TST', '   711', 'Érica', 2), ('TST', '   712', 'ERICA-MARIA', 2), ('TST', '   713', 'JOAO? X', "
        "2)");
    UneNomes(false);
    // After "JOAO" it searches for "JOAO?" and finds only 713, whose name really has a question
    // mark; alone or in front it finds nothing.
    const QString meia = QString(QChar(0xD800)); // a lone surrogate
    struct Caso {
        QString digitado;
        QStringList esperado; // the partners of the test among those found, by key
    } casos[] = {
        {"JOAO ", {"TST/701", "TST/704"}},
        {"JOAO-", {"TST/702"}},
        {"JOAO", {"TST/701", "TST/702", "TST/703", "TST/704", "TST/713"}},
        {"joão b", {"TST/704"}},
        {"D'", {"TST/705"}},
        {"D ", {"TST/706"}},
        {"DA", {"TST/707"}},
        {"CEM%", {"TST/708"}},
        {"CEM_", {"TST/710"}},
        {"CEM", {"TST/708", "TST/709", "TST/710"}},
        {"ERICA", {"TST/711", "TST/712"}},
        {"érica-", {"TST/712"}},
        {"JOAO" + meia, {"TST/713"}},
        {meia, {}},
        {meia + "JOAO", {}},
    };
    for (const Caso& c : casos) {
        const std::string rotulo = c.digitado.toUtf8().toStdString();
        TFiltrosParceiro f;
        f.NomeInicia = c.digitado;
        d.script.Answers = {mrYes, mrYes};
        regras.ConfiguraTipo(TTipoParceiro::Parceiro);
        regras.Pesquisa(f);
        QStringList achados = Chaves(), teste;
        // Demo partners may start with the same text, so only the TST keys are compared with the
        // list of the case.
        for (const QString& k : achados)
            if (k.startsWith("TST/")) teste << k;
        // The search returns rows by name, while the expected lists are written by key.
        teste.sort();
        EXPECT_EQ(teste, c.esperado) << rotulo;
        // the same as LIKE, over every partner of the database
        QStringList like;
        // The reference query reads the persons' view directly with the same folded text and
        // pattern. Spouses and contacts carry a marker in NOMCLI and are left out, because this
        // search does not ask for them. TRIM gives the keys the same form as Chaves().
        const auto q = AbreConsulta(&Db,
                                    {"SELECT FILCLI || '/' || TRIM(CODCLI) AS CHAVE FROM TV_PES",
                                     " WHERE BUSCA1 LIKE :P ESCAPE '\\' AND NOMCLI NOT LIKE '%Conjuge de:%'",
                                     "   AND NOMCLI NOT LIKE '%Contato de:%'"},
                                    {{"P", PadraoIniciaCom(FormaBusca(c.digitado))}});
        for (; !q->Eof(); q->Next())
            like << q->FieldByName("CHAVE")->AsString();
        // This query has no ORDER BY, so both lists are sorted before comparing; a missing, extra
        // or repeated key still shows.
        achados.sort();
        like.sort();
        EXPECT_EQ(achados, like) << rotulo;
    }
}

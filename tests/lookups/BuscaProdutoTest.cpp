// The product search's rules, the commercial agreements, the batches of a grade item, the
// similar items and the classifications, against the demo catalogue.

#include "support/Printers.h"
#include "support/TestDb.h"
#include "CatalogoBuscas.h"

#include "lookups/NVDLCCLA.h"
#include "lookups/NVDLCDXC.h"
#include "lookups/NVDLOTPSQ.h"
#include "lookups/NVULCPRO.h"
#include "lookups/nvdlcsim.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace {

// Runs the product search and its neighbouring lookups against a live demo database and checks
// their answers. The fixture connects, sets the current branch in the rules' context and shares
// one data module between the rules and the tests: a test fills a filter, calls the search, then
// reads the rows left in the product query. Questions and messages go through a script, which
// supplies the answers and keeps the texts, so a test clears or preloads it before the call it
// checks. The later tests build their own data modules on the same connection.
class BuscaProduto : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so without this check
        // the fixture would go on to connect to a database that is not there.
        if (IsSkipped()) return;
        Db.Connect();
        regras.Contexto.FilialAtual = "001";
    }
    // Collects the codes of the open search result that DoCatalogo accepts, so other rows in the
    // database do not disturb the expected lists. It moves the query's cursor to the end, which
    // matters to code that reads the current row afterwards.
    QStringList Codigos() {
        QStringList r;
        TDataSet& q = dm.qrDin_Produto;
        // A closed query counts as no rows, so it matches an expected empty list.
        if (!q.Active()) return r;
        for (q.First(); !q.Eof(); q.Next())
            if (DoCatalogo(q.FieldByName("CODMAT")->AsString()))
                r << q.FieldByName("CODMAT")->AsString().trimmed();
        // Sorting makes the comparison independent of the order in which the search returns its
        // rows.
        r.sort();
        return r;
    }
    // Members are built in declaration order: this must stay above the rules, which are
    // constructed from it. It only takes the connection's address here; the connection is opened
    // later, in SetUp.
    TdmAchaPro dm{&Db};
    TAchaProduto regras{dm};
    TScopedDialogs d;
};

} // namespace

TEST_F(BuscaProduto, DirectHitIsAnExactKeyButNeverTheAuxiliaryProduct) {
    NV_REQUIRE_DB();
    // Codes are stored right-aligned with leading spaces and compared as they stand: "  101" is
    // found, while the next line's unpadded "101" is not.
    EXPECT_TRUE(regras.ExisteProduto("001", "  101"));
    EXPECT_FALSE(regras.ExisteProduto("001", "101"));
    EXPECT_FALSE(regras.ExisteProduto("001", "  999")); // the auxiliary product
    EXPECT_FALSE(regras.ExisteProduto("001", " "));
    // Apostrophes in both key parts must give a plain "not found" and not a broken statement.
    EXPECT_FALSE(regras.ExisteProduto("0'1", "'"));
    int dialogos = 0;
    // The comma counts the call and then returns false, which plays a user who closes the dialog
    // without choosing.
    regras.MostraDialogo = [&] { return ++dialogos, false; };
    QString f = "001", c = "  999";
    // The direct lookup refuses this code, so the search falls back to the dialog, once. As the
    // dialog is declined, the code passed in must come back unchanged.
    EXPECT_FALSE(regras.Localiza(f, c, false, false));
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(c, "  999");
}

TEST_F(BuscaProduto, FiltersTableAndAnApostropheInEveryBox) {
    NV_REQUIRE_DB();
    // Each case fills a fresh filter and names the sorted codes it must find; an empty list means
    // the search runs and matches nothing.
    struct Caso {
        const char* nome;
        std::function<void(TFiltrosProduto&)> prepara;
        QStringList codigos;
    };
    const std::vector<Caso> casos = {
        {"name", [](TFiltrosProduto& f) { f.NomeInicia = "TINTA"; }, {"101"}},
        {"base reference exact",
         [](TFiltrosProduto& f) {
             // The flag is the ticked box and the other field its text. Without a wildcard the
             // text must match the whole reference, so "ROLO" finds nothing, while "ROLO%" in the
             // next case finds 201.
             f.RefBasica = true;
             f.RefBas = "ROLO";
         },
         {}},
        {"base reference pattern",
         [](TFiltrosProduto& f) {
             f.RefBasica = true;
             f.RefBas = "ROLO%";
         },
         {"201"}},
        {"grade reference ignores the rest",
         [](TFiltrosProduto& f) {
             f.RefGrade = true;
             f.Referencia = "ACR-AZ-18";
             // This name would rule out product 101, so finding it proves that the name condition
             // was dropped.
             f.NomeInicia = "CIMENTO";
         },
         {"101"}},
        {"sale reference",
         [](TFiltrosProduto& f) {
             f.RefVenda = true;
             f.RefEAN = "7891234567932";
         },
         {"501"}},
        {"situation and positive stock still apply with a reference",
         [](TFiltrosProduto& f) {
             f.RefVenda = true;
             f.RefEAN = "7891234567932";
             // The same reference without this situation finds 501 in the case above; the empty
             // result shows that the situation was still applied.
             f.Situacao = TFiltrosProduto::Desativados;
         },
         {}},
        {"department",
         [](TFiltrosProduto& f) {
             f.Depto = true;
             f.Departamento = "2";
         },
         {"401", "501"}},
        {"class",
         [](TFiltrosProduto& f) {
             f.Classe[0] = true;
             f.CodigoClasse[0] = "1";
         },
         {"101", "301", "900"}},
        {"classification",
         [](TFiltrosProduto& f) {
             f.Classificacao = true;
             f.FilCla = "001";
             f.SeqCla = "         2";
         },
         {"201", "601"}},
        {"supplier",
         [](TFiltrosProduto& f) {
             f.Fornecedor = true;
             f.FilFor = "001";
             f.CodFor = "   104";
         },
         {"101", "401"}},
        {"words", [](TFiltrosProduto& f) { f.Palavras = "PREGO 17 X27"; }, {"701"}},
        {"division name", [](TFiltrosProduto& f) { f.Divisao = "AZUL%"; }, {"101"}},
        {"grade description", [](TFiltrosProduto& f) { f.DesGraIni = "ROSCA"; }, {"801"}},
        {"positive stock",
         [](TFiltrosProduto& f) {
             f.EstoquePositivo = true;
             f.Depto = true;
             // The department narrows the stock condition to a short list; both conditions must
             // hold together.
             f.Departamento = "3";
         },
         {"201", "601", "701", "801"}},
        {"brand", [](TFiltrosProduto& f) { f.MarIni = "SUPR"; }, {"101", "401"}},
        {"producer, by the partner's own code",
         [](TFiltrosProduto& f) {
             f.Produtor = true;
             f.FilMar = "001";
             f.CodMar = "   606";
         },
         {"201", "601", "701", "801"}},
    };
    // Broad filters make the search ask for confirmation, and a No would stop it. A hundred Yes
    // answers are more than the sixteen cases can use up if each asks once.
    d.script.Answers.assign(100, mrYes);
    for (const Caso& c : casos) {
        TFiltrosProduto f;
        c.prepara(f);
        const auto r = regras.Pesquisa(f);
        // Only a stopped search is a failure here: two of the cases rightly come back empty.
        EXPECT_NE(r, TAchaProduto::TResultado::Parada) << c.nome;
        EXPECT_EQ(Codigos(), c.codigos) << c.nome;
    }
    // the list names each product's producer
    EXPECT_EQ(dm.qrDin_Produto.FieldByName("ULTNOM")->AsString().trimmed(), "SUVINIL");

    // an apostrophe in every box: bound values, the statement runs and finds nothing
    TFiltrosProduto q;
    // Pointers to the text fields let one loop put the apostrophe into all of them; a new text
    // condition has to be added to this list to be covered.
    for (QString* s : {&q.NomeInicia, &q.NomeContem, &q.EspIni, &q.EspCon, &q.MarIni, &q.MarCon, &q.RefBas,
                       &q.DesGraIni, &q.DesGraCon, &q.Palavras, &q.Divisao, &q.Subdivisao, &q.FilMar,
                       &q.CodMar, &q.FilCla, &q.SeqCla, &q.FilFor, &q.CodFor})
        *s = "D'AGUA";
    // These conditions have their own boxes, which are ticked so that their texts take part in the
    // search.
    q.RefBasica = q.Produtor = q.Classificacao = q.Fornecedor = true;
    // Building the statement separately from running it lets the test look at its text: the typed
    // value must not appear there.
    const TComandoSQL sql = MontaSQLProduto(q, regras.Contexto);
    EXPECT_FALSE(sql.Texto().contains("D'AGUA"));
    EXPECT_EQ(regras.Pesquisa(q), TAchaProduto::TResultado::Vazia);
    EXPECT_EQ(d.script.Messages.back().text, "Nenhum produto satisfaz a condição.");
    // The references need a filter of their own, because a grade reference makes the search ignore
    // conditions such as the name.
    TFiltrosProduto r;
    r.RefGrade = r.RefVenda = true;
    r.Referencia = r.RefEAN = "'";
    EXPECT_EQ(regras.Pesquisa(r), TAchaProduto::TResultado::Vazia);
    // This only chooses the dialect of the generated text. The statement is never run, so the test
    // needs no Oracle server.
    TContextoProduto oracle;
    oracle.Oracle = true;
    TFiltrosProduto w;
    w.Palavras = "TINTA";
    EXPECT_TRUE(MontaSQLProduto(w, oracle).Linhas.contains(
        "FROM TABLE (PRODUTOS_NOMES(:GRAFIA, :PALAVRAS, :CONCATENACAO)))"));
}

TEST_F(BuscaProduto, ChecksAndTheSlowSearchQuestion) {
    NV_REQUIRE_DB();
    struct Caso {
        std::function<void(TFiltrosProduto&)> prepara;
        // The second text is the name of the control reported with the refusal; it is empty when
        // no single field is to blame.
        const char *mensagem, *campo;
    } casos[] = {
        {[](TFiltrosProduto& f) { f.RefBasica = true; },
         "Entre com o código da referência básica do Produto.", "edREFBAS"},
        {[](TFiltrosProduto& f) {
             f.Produtor = true;
             // The branch alone is not a producer: with the code missing, the search must still
             // stop.
             f.FilMar = "001";
         },
         "Entre com o produtor.", "edMarcaFil"},
        {[](TFiltrosProduto& f) { f.Classificacao = true; }, "Entre com a classe.", "cb_filcla"},
        {[](TFiltrosProduto& f) { f.Lpc = true; }, "Entre com o produto controlado.", "cb_lpc"},
        {[](TFiltrosProduto& f) { f.Depto = true; }, "Entre com o departamento.", "ComboDepto"},
        {[](TFiltrosProduto& f) {
             f.Classe[2] = true;
             // The class name is trimmed before it goes into the message. The next case has no
             // name, so the message falls back to the position, counted from 1: index 3 becomes
             // "classe 4".
             f.NomeClasse[2] = " Linha ";
         },
         "Entre com a classe Linha.", "ComboClasse3"},
        {[](TFiltrosProduto& f) { f.Classe[3] = true; }, "Entre com a classe 4.", "ComboClasse4"},
        {[](TFiltrosProduto& f) { f.RefGrade = true; }, "Entre com a referência de grade.", "edReferencia"},
        {[](TFiltrosProduto& f) { f.RefVenda = true; }, "Entre com a referência de venda.", "edREFEAN"},
        {[](TFiltrosProduto& f) { f.Fornecedor = true; }, "Entre com o fornecedor.", "edFilFor"},
        {[](TFiltrosProduto&) {},
         "Preencha pelo menos uma das condições ao lado antes de iniciar a pesquisa.", ""},
    };
    for (const Caso& c : casos) {
        d.script.Messages.clear();
        TFiltrosProduto f;
        c.prepara(f);
        TParadaProduto p;
        EXPECT_EQ(regras.Pesquisa(f, &p), TAchaProduto::TResultado::Parada);
        // The assertion ends the test when there is no message, since the next line reads the
        // first one.
        ASSERT_EQ(d.script.Messages.size(), 1u);
        EXPECT_EQ(d.script.Messages[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(p.Campo, c.campo);
    }
    // three "Inicia com" of 3 characters and nothing else: no question; a name alone asks
    d.script.Messages.clear();
    TFiltrosProduto f;
    f.NomeInicia = f.EspIni = f.MarIni = "ABC";
    EXPECT_EQ(regras.Pesquisa(f), TAchaProduto::TResultado::Vazia);
    EXPECT_EQ(d.script.Messages.size(), 1u); // only "nothing found"
    d.script.Messages.clear();
    // A No gives the same result as a missing value, so the message title below is what shows that
    // the question was asked.
    d.script.Answers = {mrNo};
    TFiltrosProduto so;
    so.NomeInicia = "TINTA";
    EXPECT_EQ(regras.Pesquisa(so), TAchaProduto::TResultado::Parada);
    EXPECT_EQ(d.script.Messages[0].title, "Pesquisa de produto");
}

TEST_F(BuscaProduto, CommercialAgreementCases) {
    NV_REQUIRE_DB();
    TdmAchaAcordoComercial acordos{&Db};
    int dialogos = 0;
    bool confirma = true;
    // The answer is captured by reference, so changing the variable further down changes what the
    // dialog returns without installing it again.
    acordos.MostraDialogo = [&] { return ++dialogos, confirma; };
    auto linha = [](double unitario, double total) {
        TLinhaAcordo l;
        l.ValorUnitario = unitario;
        l.ValorTotal = total;
        return l;
    };
    TLinhaAcordo tinta = linha(89.90, 89.90);
    tinta.FilMat = "001";
    tinta.CodMat = "  101";
    tinta.CodCor = 1;
    tinta.CodTam = 1;
    tinta.FilVen = "001";
    tinta.Class1 = "1";
    TAcordo a;
    // -15.00 on the white paint: for a unit value of 89.90, not below 99.99 total for the 5%
    EXPECT_EQ(acordos.EscolheAcordo("001", "    12", tinta, a), saAplicado);
    EXPECT_EQ(a.TipAco, "V");
    EXPECT_DOUBLE_EQ(a.Acordo, -15);
    EXPECT_EQ(dialogos, 0);
    // a unit value of 10.00 cannot take 15.00 off
    tinta.ValorUnitario = 10;
    // 10.00 less 15.00 would be negative, and the total is still 89.90, under the 100.00 that the
    // percentage needs, so neither agreement is left.
    EXPECT_EQ(acordos.EscolheAcordo("001", "    12", tinta, a), saNenhum);
    // 1.234,56 of total: the 5% (minimum 100,00) applies too; two agreements open the dialog
    tinta.ValorUnitario = 1234.56;
    tinta.ValorTotal = 1234.56;
    // Two agreements apply and the answer is still 1: it tells whether there is one, not how many.
    EXPECT_EQ(acordos.ExisteAcordo("001", "    12", tinta), 1);
    EXPECT_EQ(acordos.EscolheAcordo("001", "    12", tinta, a), saAplicado);
    EXPECT_EQ(dialogos, 1);
    confirma = false;
    // Cancelling is told apart from having no agreement. The output still holds the previous
    // call's choice, so it must be cleared, as the next line checks.
    EXPECT_EQ(acordos.EscolheAcordo("001", "    12", tinta, a), saCancelado);
    EXPECT_TRUE(a.TipAco.isEmpty());
    // the minimum sale value: 99.99 is below 100.00
    TLinhaAcordo cimento = linha(32.5, 99.99);
    cimento.FilMat = "001";
    cimento.CodMat = "  501";
    EXPECT_EQ(acordos.ExisteAcordo("001", "    12", cimento), 0);
    // The minimum is inclusive: 99.99 is refused and exactly 100 is accepted.
    cimento.ValorTotal = 100;
    EXPECT_EQ(acordos.EscolheAcordo("001", "    12", cimento, a), saAplicado);
    EXPECT_EQ(a.TipAco, "P");
    EXPECT_DOUBLE_EQ(a.VlrVen, 100);
    // the roller's fixed price is for plan 1 only; a line without a plan matches it
    TLinhaAcordo rolo = linha(24.9, 24.9);
    rolo.FilMat = "001";
    rolo.CodMat = "  201";
    EXPECT_EQ(acordos.EscolheAcordo("001", "    12", rolo, a), saAplicado);
    EXPECT_EQ(a.TipAco, "F");
    EXPECT_EQ(a.CodPgtAcordo, "  1");
    rolo.FilPgt = "001";
    // An empty plan matched the agreement for plan 1, but a filled one has to be equal, so plan 2
    // gets nothing.
    rolo.CodPgt = "  2";
    EXPECT_EQ(acordos.EscolheAcordo("001", "    12", rolo, a), saNenhum);
    // the checks of the inputs touch no database
    EXPECT_EQ(acordos.EscolheAcordo("001", " ", rolo, a), saSemDados);
    EXPECT_EQ(d.script.Messages.back().text, "Cliente não Informado.");
    // The customer is valid this time, so the check that stops the call is the one on the value.
    EXPECT_EQ(acordos.EscolheAcordo("001", "    12", linha(-1, 0), a), saSemDados);
    EXPECT_EQ(d.script.Messages.back().text, "Valor de Venda não Informado.");
    EXPECT_FALSE(acordos.qrDXC.Active());
}

// A save asks the agreements of all its lines in one statement: each line gets the answer its own
// statement gives, whatever restricts it (branch, classes, plan, product) or is left empty.
TEST_F(BuscaProduto, CommercialAgreementsOfManyLinesAnswerAsEachLine) {
    NV_REQUIRE_DB();
    auto linha = [](double unitario, double total, const char* codmat, int cor = 1, const char* class1 = "",
                    const char* codpgt = "", const char* filven = "001") {
        TLinhaAcordo l;
        l.ValorUnitario = unitario;
        l.ValorTotal = total;
        // An empty code leaves the product fields unset, giving a line that names no product.
        if (*codmat) {
            l.FilMat = "001";
            l.CodMat = codmat;
            // One argument sets both colour and size, so 0 or 1 always applies to the pair.
            l.CodCor = l.CodTam = cor;
        }
        l.Class1 = class1;
        // The plan's branch is filled only together with its code; a line without a plan leaves
        // both empty.
        if (*codpgt) l.FilPgt = "001";
        l.CodPgt = codpgt;
        l.FilVen = filven;
        return l;
    };
    // each line's own statement is the answer each line of the set must give
    auto confere = [&](const QString& Cliente, const std::vector<TLinhaAcordo>& Linhas) {
        // The answers come back keyed by the line's contents, not by its position, so equal lines
        // share one entry. The demo list repeats its first line to cover that.
        const QHash<QString, bool> juntas = AcordosDasLinhas(&Db, "001", Cliente, Linhas);
        std::vector<bool> respostas;
        for (size_t i = 0; i < Linhas.size(); ++i) {
            const QString chave = ChaveAcordo("001", Cliente, Linhas[i]);
            const bool sozinha = ExisteAcordoComercial(&Db, "001", Cliente, Linhas[i]);
            // Presence is checked separately because value() returns false for a missing key,
            // which would look like a correct "no agreement".
            EXPECT_TRUE(juntas.contains(chave)) << i;
            EXPECT_EQ(juntas.value(chave), sozinha) << i;
            respostas.push_back(sozinha);
        }
        return respostas;
    };
    // the demo customer's agreements (the white paint's, the roller's on plan 1, 5% from 100.00)
    const std::vector<bool> demo = confere("    12", {
                                                         linha(89.90, 89.90, "  101"),
                                                         linha(10, 10, "  101"),
                                                         linha(89.90, 89.90, "  101", 1, "", "", "002"),
                                                         linha(1234.56, 1234.56, "  101"),
                                                         linha(32.5, 99.99, "  501"),
                                                         linha(32.5, 100, "  501"),
                                                         linha(24.9, 24.9, "  201", 0),
                                                         linha(24.9, 24.9, "  201", 0, "", "  2"),
                                                         linha(24.9, 24.9, "  201", 0, "", "  1"),
                                                         linha(24.9, 24.9, "  201", 1, "", "  1"),
                                                         linha(50, 500, ""),
                                                         linha(89.90, 89.90, "  101"),
                                                     });
    // some lines take an agreement and some do not
    EXPECT_GT(std::count(demo.begin(), demo.end(), true), 2);
    // Comparing the two ways proves little if every line answers the same, so both answers must
    // occur several times.
    EXPECT_GT(std::count(demo.begin(), demo.end(), false), 2);
    // a customer whose one agreement is for the products of class 2
    Db.StartTransaction();
    // The rows added from here on live in the transaction rolled back below. This one has no
    // minimum value, which leaves the class as the only restriction.
    Db.ExecSQL("INSERT INTO TT_DESXCLI (FILCLI, CODCLI, SEQUEN, TIPACO, ACORDO, VLRVEN, CLASS1)"
               " VALUES ('001', '    13', 90, 'P', 3, 0, 2)");
    const std::vector<bool> classes =
        confere("    13", {linha(50, 50, "", 1, "2"), linha(50, 50, "", 1, "3"), linha(50, 50, "", 1, " ")});
    // Class 2 matches and class 3 does not; a blank class counts as not given and matches as well.
    EXPECT_EQ(classes, (std::vector<bool>{true, false, true}));
    // a customer whose one agreement is a price off a unit dearer than 10,00: two lines of the same
    // total and other unit values answer apart
    Db.ExecSQL("INSERT INTO TT_DESXCLI (FILCLI, CODCLI, SEQUEN, TIPACO, ACORDO, VLRVEN)"
               " VALUES ('001', '    14', 91, 'V', -10, 0)");
    // 5 less 10 is negative and refused, 50 less 10 leaves 40 and is accepted. Both lines total
    // 100, so a key without the unit value would merge them and give one a wrong answer.
    const std::vector<bool> unitarios = confere("    14", {linha(5, 100, ""), linha(50, 100, "")});
    EXPECT_EQ(unitarios, (std::vector<bool>{false, true}));
    Db.Rollback();
    EXPECT_TRUE(AcordosDasLinhas(&Db, "001", "    12", {}).isEmpty());
}

TEST_F(BuscaProduto, BatchesSimilarItemsAndClassifications) {
    NV_REQUIRE_DB();
    TdmLotes lotes{&Db};
    // The last argument asks for batches with stock only; the balances opened along with them
    // belong to the current batch, here the first.
    lotes.AbreLotes("001", "  401", "0", "0", false, true);
    EXPECT_EQ(lotes.qr_Lote.RecordCount(), 2);
    EXPECT_EQ(lotes.qr_Lote.FieldByName("NUMLOT")->AsString(), "LT2026-01");
    EXPECT_EQ(lotes.qr_SaldoLote.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(lotes.qr_SaldoLote.FieldByName("QTDEST")->AsFloat(), 18);
    // a batch whose balances sum to nothing is hidden by the box, and shown again without a query
    Db.ExecSQL("UPDATE TT_SLO SET QTDEST = 0 WHERE SEQLOT = '        11'");
    // The batches are opened again so that the rows in memory reflect the update.
    lotes.AbreLotes("001", "  401", "0", "0", false, true);
    EXPECT_EQ(lotes.qr_Lote.RecordCount(), 1);
    lotes.FiltraPositivos(false);
    EXPECT_EQ(lotes.qr_Lote.RecordCount(), 2);
    // The balances follow the current batch, so the test must not go on from another row if this
    // one is not found.
    ASSERT_TRUE(lotes.qr_Lote.Locate("NUMLOT", "LT2026-02"));
    lotes.AbreSaldosLote(false);
    EXPECT_EQ(lotes.qr_SaldoLote.RecordCount(), 0); // a zero balance is never listed
    // A product without batches must leave both queries empty, not holding the previous product's
    // rows.
    lotes.AbreLotes("001", "  101", "1", "1", false, true);
    EXPECT_TRUE(lotes.qr_Lote.IsEmpty());
    EXPECT_TRUE(lotes.qr_SaldoLote.IsEmpty());

    TdmAchaSimilar similares{&Db};
    similares.Abre("ACR-BR-18");
    QStringList refs;
    for (similares.Similares.First(); !similares.Similares.Eof(); similares.Similares.Next())
        refs << similares.Similares.FieldByName("SIMREFPRO")->AsString();
    // The reference asked for is not in its own list. Nothing is sorted here, so the order is the
    // one the query gives.
    EXPECT_EQ(refs, (QStringList{"ACR-AZ-18", "ACR-BR-36"}));
    similares.Abre("CIMENTO-50");
    EXPECT_EQ(similares.ReferenciaAtual(), "");

    Tdmlccla classes{&Db};
    QString filial = "001", seq = "         2";
    EXPECT_TRUE(classes.Existe(filial, seq));
    // A miss empties the branch variable, as checked below, so these are variables set before each
    // call and not literals.
    filial = "001";
    seq = "2";
    EXPECT_FALSE(classes.Existe(filial, seq));
    EXPECT_TRUE(filial.isEmpty());
    classes.Pesquisa("", "");
    QStringList nomes;
    for (classes.qr_cla.First(); !classes.qr_cla.Eof(); classes.qr_cla.Next())
        nomes << classes.qr_cla.FieldByName("DESCLA")->AsString();
    // Empty arguments list all the classes, and the order expected is the query's own, by
    // description.
    EXPECT_EQ(nomes, (QStringList{"FERRAMENTAS DE PINTURA", "TINTAS IMOBILIÁRIAS"}));
    // Lower-case text finds "TINTAS IMOBILIÁRIAS", so the search ignores case.
    classes.Pesquisa("tin", "");
    EXPECT_EQ(classes.qr_cla.RecordCount(), 1);
    EXPECT_EQ(classes.NomeClassificacao(), "LINHA DE PRODUTOS");
}

// The grade search's rules against the demo catalogue: the direct resolutions, the entry's
// protocol, the statement of both heads for each filter (run on PostgreSQL; the Oracle word
// line as text), the search's checks, the order's multiples and the buttons' gates.

#include "support/Printers.h"
#include "support/TestDb.h"
#include "CatalogoBuscas.h"

#include "lookups/NVULCGRA.h"
#include "platform/Dialogs.h"

#include <gtest/gtest.h>

namespace {

// Runs the grade search without its window: TAchaGrade works on a TdmAchaGra, and its hook
// MostraDialogo is replaced by a counter that answers with escolha. Direct look-ups leave their
// rows in dm.qrBuscas and searches in dm.qrDin_Grade, which Buscas and Refs read back.
// MontaSQLGrade is also called by itself, so text and rows can be checked apart from the rules
// around them. Tests without this fixture need no database and cover blank keys, multiples, the
// buttons' gates and number texts. Tests that change rows put them back with a second update or
// rely on a transaction guard.
class BuscaGrade : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        Db.Connect();
        // An empty escolha plays a cancelled dialog. Otherwise the reference is handed over
        // through DefineChaveEscolhida before true is returned, since Localiza takes the new
        // reference from there.
        regras.MostraDialogo = [this] {
            ++dialogos;
            if (escolha.isEmpty()) return false;
            regras.DefineChaveEscolhida({escolha});
            return true;
        };
    }
    // The REFPROs of the result's catalogue items in its order (empty when closed).
    QStringList Refs() {
        QStringList r;
        TDataSet& q = dm.qrDin_Grade;
        if (!q.Active()) return r;
        // Rows of products outside the catalogue are passed over, so the expected lists hold even
        // when the database has more items that match.
        for (q.First(); !q.Eof(); q.Next())
            if (DoCatalogo(q.FieldByName("CODMAT")->AsString())) r << q.FieldByName("REFPRO")->AsString();
        // Leaves the cursor on the first row for the checks that follow.
        q.First();
        return r;
    }
    // The catalogue items of the direct resolution, as product/colour/size.
    QStringList Buscas() {
        // Product "  101" in colour 1 and size 2 gives "101/1/2"; only the product code is
        // trimmed.
        QStringList r;
        TDataSet& q = dm.qrBuscas;
        for (q.First(); !q.Eof(); q.Next())
            if (DoCatalogo(q.FieldByName("CODMAT")->AsString()))
                r << q.FieldByName("CODMAT")->AsString().trimmed() + "/" +
                         q.FieldByName("CODCOR")->AsString() + "/" + q.FieldByName("CODTAM")->AsString();
        return r;
    }
    // The context for the order head. The deposit is asked from regras, so this needs the
    // fixture's open connection. CodPgt carries its padding to three characters, while CodPre is
    // given without any.
    TContextoGrade Pedido() {
        TContextoGrade x;
        x.Modo = mgPedido;
        x.FilialEstoque = "001";
        x.DepositoEstoque = regras.DepositoDaFilial("001");
        x.FilPre = "001";
        x.CodPre = "1";
        x.FilPgt = "001";
        x.CodPgt = "  1";
        return x;
    }

    // Every priced item: a "%" typed into a name is a percent sign, not a wildcard.
    static TFiltrosGrade TodosOsPrecos() {
        // The lower end of 0,01 leaves out items without a price or priced at zero.
        TFiltrosGrade f;
        f.PrecoVenda = true;
        f.PrecoDe = "0,01";
        f.PrecoAte = "99999";
        return f;
    }

    TdmAchaGra dm{&Db};
    // Holds on to dm, so it has to be declared after it.
    TAchaGrade regras{dm};
    // Counts the openings of the dialog over the whole test; it is not reset between calls, so
    // expected values add up.
    int dialogos = 0;
    QString escolha;
    TScopedDialogs d;
};

} // namespace

TEST_F(BuscaGrade, ExisteGradeTable) {
    NV_REQUIRE_DB();
    struct Caso {
        const char *codigo, *tipo;
        bool basicaEAN;
        const char* bonus;
        bool fornecedorFixo;
        int linhas; // 0: false
    } casos[] = {
        {"ACR-BR-18", "", false, "", false, 1},
        {"ACR-AZ-36", "", false, "", false, 1},  // an inactive item is a direct hit too
        {"ACR-FOSCA", "", false, "", false, 0},  // a basic reference only with AceitaBasicaEAN
        {"ACR-FOSCA", "", true, "", false, 4},   // every item of the product
        {"7891234567%", "", true, "", false, 6}, // sale references by LIKE
        {"7891234567901", "", true, "", false, 1},
        {"ACR-FOSCA", "E", true, "", false, 0}, // a service kind: grade references only
        {"SRV-PINTURA", "E", true, "", false, 1},
        {"ACR-BR-18", "E", false, "", false, 0},
        {"ROLO-23", "", false, "T", false, 1},
        {"ACR-BR-18", "", false, "T", false, 0},
        {"ACR-BR-18", "", false, "", true, 1}, // in the supplier's price list
        {"ACR-AZ-18", "", false, "", true, 0}, // bought from it, but not in its list
        {"ROLO-23", "", false, "", true, 0},
        {"ACR'18", "", true, "", false, 0}, // an apostrophe is a character like any other
    };
    for (const Caso& c : casos) {
        // Set anew for each row, because regras is shared by all of them. The supplier's key is
        // filled in every time but makes a difference only in the rows with fornecedorFixo.
        regras.Contexto.FornecedorFixo = c.fornecedorFixo;
        regras.FornecedorFilial = "001";
        regras.FornecedorCodigo = "   104";
        const bool r = regras.ExisteGrade(c.codigo, c.tipo, c.basicaEAN, c.bonus);
        // The answer and the rows left in qrBuscas are checked separately: a true without rows, or
        // rows behind a false, would mislead a caller that goes on to read the query.
        EXPECT_EQ(r, c.linhas > 0) << c.codigo << " " << c.tipo;
        EXPECT_EQ(Buscas().size(), c.linhas) << c.codigo;
    }
    ASSERT_TRUE(regras.ExisteGrade("ACR-FOSCA", "", true, ""));
    // The four items come by colour and then by size, and the comparison depends on that order.
    EXPECT_EQ(Buscas(), (QStringList{"101/1/1", "101/1/2", "101/2/1", "101/2/2"}));
}

TEST(BuscaGradeSemBanco, BlankKeysRunNoStatement) {
    // no connection at all: any statement would raise
    TCustomConnection semBanco{"SemBanco"};
    TdmAchaGra dm{&semBanco};
    TAchaGrade regras{dm};
    int dialogos = 0;
    // The comma operator counts the call and then returns false, as a cancelled dialog does.
    regras.MostraDialogo = [&] { return ++dialogos, false; };
    EXPECT_FALSE(regras.ExisteGrade("   ", "", true, "T"));
    // Recognisable start values: a blank reference must return before any output is written, as
    // cor still being 7 shows.
    QString f = "x", c = "y";
    int cor = 7, tam = 8;
    EXPECT_FALSE(regras.ObtemChaveGrade(" ", f, c, cor, tam));
    EXPECT_EQ(cor, 7);
    QString ref = "  ";
    // A blank reference has no direct hit, so the dialog is asked once. It is declined, and the
    // reference stays as typed, blanks included.
    EXPECT_FALSE(regras.Localiza(ref, "", false, ""));
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(ref, "  ");
    EXPECT_FALSE(dm.qrBuscas.Active());
}

TEST_F(BuscaGrade, KeyOfAReferenceAndScaleProducts) {
    NV_REQUIRE_DB();
    QString filmat, codmat;
    int cor = -1, tam = -1;
    // One reference stands for the full key of four parts: branch 001, product "  101", colour 1
    // and size 2.
    ASSERT_TRUE(regras.ObtemChaveGrade("ACR-BR-36", filmat, codmat, cor, tam));
    EXPECT_EQ(filmat, "001");
    EXPECT_EQ(codmat, "  101");
    EXPECT_EQ(cor, 1);
    EXPECT_EQ(tam, 2);
    // The query is closed again once the key is copied out, so callers must use the four values
    // and not the dataset.
    EXPECT_FALSE(dm.qrBuscas.Active());
    EXPECT_FALSE(regras.ObtemChaveGrade("NAO-EXISTE", filmat, codmat, cor, tam));
    // A reference that is not found leaves the outputs of the previous call in place; only the
    // return value tells the two cases apart.
    EXPECT_EQ(codmat, "  101");

    EXPECT_TRUE(regras.ProdutoDeBalanca("001", "  701"));
    EXPECT_FALSE(regras.ProdutoDeBalanca("001", "  501"));
    EXPECT_FALSE(regras.ProdutoDeBalanca("001", "  777"));
    EXPECT_EQ(regras.DepositoDaFilial("001"), "001");
}

TEST_F(BuscaGrade, EntryDirectHitDialogAndImposedSupplier) {
    NV_REQUIRE_DB();
    // A reference that resolves directly never reaches the dialog.
    QString ref = "ACR-BR-18";
    EXPECT_TRUE(regras.Localiza(ref, "", false, ""));
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(ref, "ACR-BR-18");

    // "ACR" alone is no item, so the dialog decides, and the chosen reference replaces what was
    // typed.
    ref = "ACR";
    escolha = "ACR-AZ-18";
    EXPECT_TRUE(regras.Localiza(ref, "", false, ""));
    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(ref, "ACR-AZ-18");

    // After a cancel the typed text must survive, so that the user can go on from it.
    ref = "ACR";
    escolha.clear();
    EXPECT_FALSE(regras.Localiza(ref, "", false, ""));
    EXPECT_EQ(ref, "ACR");

    regras.Contexto.FornecedorFixo = true;
    regras.FornecedorFilial = "001";
    regras.FornecedorCodigo = "   104";
    ref = "ROLO-23";
    // A choice is prepared on purpose: if the dialog were opened after all, Localiza would succeed
    // and the check for false would fail. The count stays at the two earlier openings.
    escolha = "ACR-BR-18";
    EXPECT_FALSE(regras.Localiza(ref, "", false, ""));
    EXPECT_EQ(dialogos, 2); // no window for an imposed supplier
}

TEST_F(BuscaGrade, StatementTableOfBothHeads) {
    NV_REQUIRE_DB();
    struct Caso {
        const char* nome;
        std::function<void(TFiltrosGrade&)> prepara;
        int modo;
        const char* linha; // a line the statement must hold
        QStringList refs;  // the result on PostgreSQL
    };
    // In alphabetical order, as the lists are compared after sorting unless the row is about the
    // order itself.
    const QStringList tintas{"ACR-AZ-18", "ACR-BR-18", "ACR-BR-36"};
    const std::vector<Caso> casos = {
        {"name starts", [](TFiltrosGrade& f) { f.NomeInicia = "TINTA"; }, mgSimples,
         " AND IPR.DESMAT LIKE :DESINI ESCAPE '\\'", tintas},
        {"name starts, order", [](TFiltrosGrade& f) { f.NomeInicia = "TINTA"; }, mgPedido,
         " AND IPR.DESMAT LIKE :DESINI ESCAPE '\\'", tintas},
        {"name contains over name and product details", [](TFiltrosGrade& f) { f.NomeContem = "FOSCAACR"; },
         mgSimples,
         " AND RTRIM(LTRIM(COALESCE(IPR.DESMAT,'')))||RTRIM(LTRIM(COALESCE(IPR.ESPMAT,''))) LIKE :DESCON "
         "ESCAPE '\\'",
         tintas},
        {"grade reference only",
         [](TFiltrosGrade& f) {
             // The name and the words ask for a roller and would exclude this paint. It is found
             // all the same, so the grade reference must work alone.
             f.RefGrade = true;
             f.Referencia = "ACR-BR-18";
             f.NomeContem = "ROLO";
             f.Palavras = "ROLO";
         },
         mgSimples,
         " AND IPR.REFPRO = :REFPRO",
         {"ACR-BR-18"}},
        {"basic reference with %",
         [](TFiltrosGrade& f) {
             // In a reference a typed "%" is a wildcard, unlike in a name.
             f.RefBasica = true;
             f.RefBas = "ACR%";
         },
         mgSimples, " AND IPR.REFBAS LIKE :REFBAS ESCAPE '\\'", tintas},
        {"every table lets inactive items in",
         [](TFiltrosGrade& f) {
             f.NomeInicia = "TINTA";
             f.Ativos = false;
             f.TodasTabelas = true;
         },
         // the inactive item is priced in three tables and still listed once
         mgSimples,
         "OR IPR.SIGNAT < 0",
         {"ACR-AZ-18", "ACR-AZ-36", "ACR-BR-18", "ACR-BR-36"}},
        {"sale reference",
         [](TFiltrosGrade& f) {
             // Without a "%" the LIKE finds only the exact code.
             f.RefVenda = true;
             f.RefEAN = "7891234567918";
         },
         mgSimples,
         " AND EAN.CODEAN LIKE :CODEAN ESCAPE '\\'",
         {"ACR-BR-36"}},
        {"supplier reference",
         [](TFiltrosGrade& f) {
             f.RefFornecedor = true;
             f.RefFor = "SUP-1001%";
         },
         mgPedido,
         " AND REF.REFFOR LIKE :REFFOR ESCAPE '\\'",
         {"ACR-BR-18", "ACR-BR-36"}},
        {"supplier",
         [](TFiltrosGrade& f) {
             // The supplier's code is padded to six characters. One item that is no paint comes
             // along, which shows that the name plays no part.
             f.Fornecedor = true;
             f.FilFor = "001";
             f.CodFor = "   104";
         },
         mgSimples,
         " AND PXF.CODFOR = :CODFOR",
         {"ACR-AZ-18", "ACR-BR-18", "ACR-BR-36", "MASSA-25"}},
        {"words, sound-alike", [](TFiltrosGrade& f) { f.Palavras = "TINTA AKRILIKA"; }, mgSimples,
         " (select filmat,codmat,codcor,codtam from produtos_nomes(:GRAFIA,:PALAVRAS,:CONCATENACAO))",
         tintas},
        {"department and class",
         [](TFiltrosGrade& f) {
             // The array counts from 0 and the columns from 1, so the first entry is bound as
             // CLASS1.
             f.Departamento = "3";
             f.CodigoClasse[0] = "2";
         },
         // the brush has no price in the default table
         mgSimples,
         " AND IPR.CLASS1 = :CLASS1",
         {"FO-100", "PREGO-17X27", "ROLO-23"}},
        {"classification",
         [](TFiltrosGrade& f) {
             // The sequence is padded to ten characters, as it is bound as text.
             f.Classificacao = true;
             f.FilCla = "001";
             f.SeqCla = "         2";
         },
         mgSimples,
         " AND PRO.SEQCLA = :SEQCLA",
         {"ROLO-23"}},
        {"controlled list",
         [](TFiltrosGrade& f) {
             f.Lpc = true;
             f.CodLpc = "1";
         },
         mgSimples,
         " AND PRO.CODLPC = :CODLPC",
         {"MASSA-25"}},
        {"own production, order",
         [](TFiltrosGrade& f) {
             f.ProprioTerceiro = true;
             f.Proprio = "P";
         },
         mgPedido,
         " AND IPR.IIPTPR = :IIPTPR",
         {"KIT-PINTURA"}},
        {"e-commerce, order", [](TFiltrosGrade& f) { f.EnviadosEcommerce = true; }, mgPedido,
         " AND IPR.ENVECO = 'T'", tintas},
        {"brand, order",
         [](TFiltrosGrade& f) { f.MarIni = "VOTO"; },
         mgPedido,
         " AND MARCA LIKE :MARINI ESCAPE '\\'",
         {"CIMENTO-50"}},
        {"brand",
         [](TFiltrosGrade& f) { f.MarCon = "TLA"; },
         mgSimples,
         " AND MAR.DESMAR LIKE :MARCON ESCAPE '\\'",
         {"FO-100", "PREGO-17X27", "ROLO-23"}},
        {"price range",
         [](TFiltrosGrade& f) {
             // The comma is the decimal sign, so the range runs from 10.5 to 30, and BETWEEN
             // includes both ends.
             f.PrecoVenda = true;
             f.PrecoDe = "10,5";
             f.PrecoAte = "30";
         },
         mgSimples,
         " AND PRE.PRECOV BETWEEN :PRECO1 AND :PRECO2",
         {"ACR-BR-36", "PREGO-17X27", "ROLO-23"}},
        {"grade description",
         [](TFiltrosGrade& f) { f.DesGraCon = "3,6"; },
         mgSimples,
         " AND IPR.DESGRA LIKE :GRACON ESCAPE '\\'",
         {"ACR-BR-36"}},
        {"application by maker",
         [](TFiltrosGrade& f) { f.Montadora = "FIAT"; },
         mgSimples,
         " AND DMTD.DESMTD LIKE :APLMTD ESCAPE '\\'",
         {"FO-100"}},
        {"application year inside",
         [](TFiltrosGrade& f) { f.Ano = "2015"; },
         mgPedido,
         " AND :APLANO >= GXM.ANOINI",
         {"FO-100"}},
        {"application year outside",
         [](TFiltrosGrade& f) { f.Ano = "2021"; },
         mgSimples,
         " AND :APLANO <= GXM.ANOFIM",
         {}},
        {"application displacement",
         [](TFiltrosGrade& f) { f.Cilindradas = "2.3"; },
         mgSimples,
         " AND DMOT.CILIND    = :APLCIL",
         {"FO-100"}},
        {"a backslash in the basic reference is no escape",
         [](TFiltrosGrade& f) {
             // The text is ACR and one backslash. Left as the escape sign it would end the
             // pattern, which PostgreSQL refuses with an error; taken as a plain character it
             // simply matches nothing.
             f.RefBasica = true;
             f.RefBas = "ACR\\";
         },
         mgSimples,
         " AND IPR.REFBAS LIKE :REFBAS ESCAPE '\\'",
         {}},
        {"a backslash in the sale reference is no escape",
         [](TFiltrosGrade& f) {
             // The same rule in the order head and on another column.
             f.RefVenda = true;
             f.RefEAN = "789\\";
         },
         mgPedido,
         " AND EAN.CODEAN LIKE :CODEAN ESCAPE '\\'",
         {}},
        {"an underscore in a name is no wildcard",
         [](TFiltrosGrade& f) { f.NomeInicia = "TINT_"; },
         mgSimples,
         " AND IPR.DESMAT LIKE :DESINI ESCAPE '\\'",
         {}},
        {"a word of symbols only restricts nothing",
         [](TFiltrosGrade& f) {
             // Nothing is left to look up in "%% _", so the word condition is dropped. The name
             // alone then brings the three paints.
             f.NomeInicia = "TINTA";
             f.Palavras = "%% _";
         },
         mgSimples, " AND IPR.DESMAT LIKE :DESINI ESCAPE '\\'", tintas},
        {"a word of symbols beside a word", [](TFiltrosGrade& f) { f.Palavras = "% AKRILIKA"; }, mgSimples,
         " (select filmat,codmat,codcor,codtam from produtos_nomes(:GRAFIA,:PALAVRAS,:CONCATENACAO))",
         tintas},
        {"sort by colour order",
         [](TFiltrosGrade& f) {
             // From 2 on Ordem adds the colour order, so this result is compared in the sequence
             // in which it arrives.
             f.NomeInicia = "TINTA";
             f.Ordem = 2;
         },
         mgSimples, " ORDER BY IPR.DESMAT, IPR.ESPMAT, IPR.ORDDIV, IPR.ORDSUB", tintas},
        {"sort by basic reference and colour order",
         [](TFiltrosGrade& f) {
             f.RefBasica = true;
             f.RefBas = "ACR-FOSCA";
             f.Ordem = 3;
         },
         mgSimples, " ORDER BY IPR.REFBAS, IPR.ORDDIV, IPR.ORDSUB", tintas},
    };
    for (const Caso& c : casos) {
        TFiltrosGrade f;
        c.prepara(f);
        // The simple head needs no order data, so a default context does; the order head needs the
        // price table, payment plan and stock branch that Pedido fills in.
        TContextoGrade x = c.modo == mgPedido ? Pedido() : TContextoGrade{};
        const TComandoSQL sql = MontaSQLGrade(f, x);
        // Only one line is looked for, so other parts of the statement may change without breaking
        // the row. On a mismatch the whole text is printed.
        EXPECT_TRUE(sql.Linhas.contains(QString::fromUtf8(c.linha))) << c.nome << "\n"
                                                                     << sql.Texto().toStdString();
        dm.Abre(dm.qrDin_Grade, sql);
        QStringList refs = Refs();
        // The first orders are not under test here, so both sides are brought into alphabetical
        // order; sorting the others would hide a wrong ORDER BY.
        if (f.Ordem < 2) refs.sort();
        EXPECT_EQ(refs, c.refs) << c.nome;
    }
}

TEST_F(BuscaGrade, EveryTableListsAnInactiveItemOnceAtTheDefaultTablesPrice) {
    NV_REQUIRE_DB();
    TFiltrosGrade f;
    f.RefGrade = true;
    f.Referencia = "ACR-AZ-36"; // inactive, priced in the tables 1 (default), 2 and 3
    f.Ativos = false;
    f.TodasTabelas = true;
    // Refers to f, so each call builds the statement from the flags as they are at that moment. A
    // missing price is read as 0 by AsFloat.
    auto precos = [&] {
        dm.Abre(dm.qrDin_Grade, MontaSQLGrade(f, TContextoGrade{}));
        std::vector<double> r;
        TDataSet& q = dm.qrDin_Grade;
        for (q.First(); !q.Eof(); q.Next())
            r.push_back(q.FieldByName("PRECOV")->AsFloat());
        return r;
    };
    EXPECT_EQ(precos(), std::vector<double>{26.90});
    // a default table without its price: still listed, once, without a price
    Db.ExecSQL("UPDATE TT_CFG SET CODPRE = 12");
    const std::vector<double> semPreco = precos();
    f.TodasTabelas = false;
    const std::vector<double> soAtivos = precos();
    Db.ExecSQL("UPDATE TT_CFG SET CODPRE = 1");
    EXPECT_EQ(semPreco, std::vector<double>{0});
    // With table 12 as the default the item is reached only through TodasTabelas; without that
    // flag nothing is left.
    EXPECT_TRUE(soAtivos.empty());
}

TEST_F(BuscaGrade, OracleWordsGoThroughTableAndValuesStayOutOfTheText) {
    NV_REQUIRE_DB();
    TFiltrosGrade f;
    f.Palavras = "TINTA";
    f.MostraConcatenacao = false;
    f.IgnoraConcatenacao = true;
    TContextoGrade x;
    // Changes the text only. This statement is compared but not run, as the connection is
    // PostgreSQL.
    x.Oracle = true;
    const TComandoSQL oracle = MontaSQLGrade(f, x);
    EXPECT_TRUE(oracle.Linhas.contains(" (select filmat,codmat,codcor,codtam from table "
                                       "(produtos_nomes(:GRAFIA,:PALAVRAS,:CONCATENACAO)))"));
    // the box hidden: the third value is always 0
    EXPECT_EQ(oracle.ValorParametro("CONCATENACAO").toInt(), 0);
    EXPECT_EQ(oracle.ValorParametro("GRAFIA").toInt(), 1);

    // an apostrophe in every text box: bound, never in the text, and the statement runs
    TFiltrosGrade q;
    // Walks over pointers to the filter's own fields, so one loop fills them all with the same
    // text.
    for (QString* s : {&q.NomeInicia, &q.NomeContem, &q.EspIni, &q.EspCon, &q.MarIni, &q.MarCon, &q.DesGraIni,
                       &q.DesGraCon, &q.Divisao, &q.Subdivisao, &q.Palavras, &q.Montadora, &q.Veiculo,
                       &q.Modelo, &q.Motor, &q.Ano, &q.Cilindradas})
        *s = "D'AGUA";
    q.RefBasica = true;
    q.RefBas = "O'B%";
    q.Fornecedor = true;
    q.FilFor = "0'1";
    q.CodFor = "'";
    q.PrecoVenda = true;
    // The dot parts thousands and the comma decimals: 1234.5 and 2000 are what must be bound
    // below.
    q.PrecoDe = "1.234,50";
    q.PrecoAte = "2.000";
    for (int modo : {int(mgSimples), int(mgPedido)}) {
        TContextoGrade cx = modo == mgPedido ? Pedido() : TContextoGrade{};
        // The context's texts come from outside the filter and get an apostrophe as well.
        cx.NumeroLote = "L'1";
        cx.TipoServico = "'";
        const TComandoSQL c = MontaSQLGrade(q, cx);
        EXPECT_FALSE(c.Texto().contains("D'AGUA")) << modo;
        EXPECT_FALSE(c.Texto().contains("O'B")) << modo;
        EXPECT_DOUBLE_EQ(c.ValorParametro("PRECO1").toDouble(), 1234.5);
        EXPECT_DOUBLE_EQ(c.ValorParametro("PRECO2").toDouble(), 2000);
        // Running it is the real proof: an apostrophe pasted into the text would end a literal
        // early and break the statement. Bound, it just matches nothing.
        dm.Abre(dm.qrDin_Grade, c);
        EXPECT_TRUE(dm.qrDin_Grade.IsEmpty());
    }
}

TEST_F(BuscaGrade, OrderHeadQuantitiesPricesStockAndBatch) {
    NV_REQUIRE_DB();
    TFiltrosGrade f = TodosOsPrecos();
    regras.Contexto = Pedido();
    // A quantity that no sale multiple in the data would give, so its origin can be told in the
    // checks.
    regras.Contexto.QuantidadePadrao = 2.5;
    ASSERT_EQ(regras.Pesquisa(f), TAchaGrade::TResultado::Encontrada);
    TDataSet& q = dm.qrDin_Grade;
    // Moves the one shared cursor and returns the same dataset every time, so a value must be read
    // before the next call.
    auto linha = [&](const char* ref) {
        EXPECT_TRUE(q.Locate("REFPRO", ref)) << ref;
        return &q;
    };
    // The item's multiple of 6 wins over the default 2.5; the nail has no multiple and takes the
    // default.
    EXPECT_DOUBLE_EQ(linha("FO-100")->FieldByName("QTDITE")->AsFloat(), 6);        // the sale multiple
    EXPECT_DOUBLE_EQ(linha("PREGO-17X27")->FieldByName("QTDITE")->AsFloat(), 2.5); // the default quantity
    EXPECT_DOUBLE_EQ(linha("MASSA-25")->FieldByName("SALREA")->AsFloat(), 28);     // 30 less 2 reserved
    EXPECT_DOUBLE_EQ(linha("FO-100")->FieldByName("SALREA")->AsFloat(), 30);
    EXPECT_DOUBLE_EQ(linha("FO-100")->FieldByName("PRECOV")->AsFloat(), 39.90);  // the branch adds no IPI
    EXPECT_DOUBLE_EQ(linha("ROLO-23")->FieldByName("PRECOP")->AsFloat(), 19.90); // the roller's promotion
    EXPECT_TRUE(linha("ROLO-23")->FieldByName("LOCALIZACAO")->AsString().startsWith("CORREDOR 5"));
    EXPECT_FALSE(q.Locate("REFPRO", "PINCEL-2")); // no price in the table handed in
    EXPECT_FALSE(q.Locate("REFPRO", "AUXILIAR")); // the auxiliary product is never listed

    // an imposed batch alone is enough to search
    regras.Contexto.NumeroLote = "LT2026-01";
    ASSERT_EQ(regras.Pesquisa(TFiltrosGrade{}), TAchaGrade::TResultado::Encontrada);
    EXPECT_EQ(Refs(), QStringList{"MASSA-25"});
}

// The order head lists the items whose price row in the table is on sale ("T"; a deactivated
// row, "F", is left out), and hands the working branch to the promotional price only where the
// database has the feature "FILPRO_FPP": a promotion of another branch then leaves the price.
TEST_F(BuscaGrade, OrderHeadPricesOnSaleAndThePromotionsBranch) {
    NV_REQUIRE_DB();
    // The changes below are meant to last only as long as this object, so it has to come before
    // the first of them.
    TTransactionGuard desfaz(&Db);
    // Gives the roller's promotion to branch 002, while the order works with FilialPromocao 001.
    Db.ExecSQL("UPDATE TT_CPM SET FILPRO = '002' WHERE FILCPM = '001' AND SEQUEN = '         1'");
    Db.ExecSQL("UPDATE TT_PRE SET FLGEST = 'F' WHERE FILPRE = '001' AND CODPRE = 1 AND FILMAT = '001'"
               " AND CODMAT = '  701'");
    TFiltrosGrade f = TodosOsPrecos();
    regras.Contexto = Pedido();
    regras.Contexto.FilialPromocao = "001";
    TDataSet& q = dm.qrDin_Grade;
    ASSERT_EQ(regras.Pesquisa(f), TAchaGrade::TResultado::Encontrada);
    // Its price row is now "F". The row still exists, so only the check on its state can keep the
    // nail out.
    EXPECT_FALSE(q.Locate("REFPRO", "PREGO-17X27"));
    ASSERT_TRUE(q.Locate("REFPRO", "ROLO-23"));
    EXPECT_DOUBLE_EQ(q.FieldByName("PRECOP")->AsFloat(), 19.90); // no feature: every branch's promotion

    // The feature is switched on by a row in TT_FUN; the conflict clause lets the insert pass when
    // the row is there already.
    Db.ExecSQL("INSERT INTO TT_FUN (NOMFUN) VALUES ('FILPRO_FPP') ON CONFLICT DO NOTHING");
    ASSERT_EQ(regras.Pesquisa(f), TAchaGrade::TResultado::Encontrada);
    ASSERT_TRUE(q.Locate("REFPRO", "ROLO-23"));
    // Null and not zero: no promotion applies, which is something other than a promotional price
    // of 0.
    EXPECT_TRUE(q.FieldByName("PRECOP")->IsNull());
}

TEST_F(BuscaGrade, ChecksStopTheSearchWhereTheUserMustLook) {
    NV_REQUIRE_DB();
    struct Caso {
        std::function<void(TFiltrosGrade&)> prepara;
        const char* mensagem;
        // The name of the control to which the user is sent back, as reported in TParadaGrade.
        const char* campo;
    } casos[] = {
        {[](TFiltrosGrade& f) { f.RefGrade = true; }, "Entre com o código da referência", "edReferencia"},
        {[](TFiltrosGrade& f) { f.RefBasica = true; }, "Entre com o código da referência básica", "edREFBAS"},
        {[](TFiltrosGrade& f) { f.RefVenda = true; }, "Entre com o código da referência de venda",
         "edREFEAN"},
        {[](TFiltrosGrade& f) { f.RefFornecedor = true; }, "Entre com o código da referência fornecedor",
         "edREFFOR"},
        {[](TFiltrosGrade& f) { f.Produtor = true; }, "Entre com a Filial e o Produtor", "edMarcaFil"},
        {[](TFiltrosGrade& f) { f.Fornecedor = true; }, "Entre com a Filial e o Fornecedor", "edFilFor"},
        {[](TFiltrosGrade& f) { f.PrecoVenda = true; }, "Informe o preço do venda inicial.", "edPrecoDe"},
        {[](TFiltrosGrade& f) {
             // With the start filled in, the check goes on to the end of the range; the row before
             // stops at the start.
             f.PrecoVenda = true;
             f.PrecoDe = "10";
         },
         "Informe o preço do venda final.", "edPrecoAte"},
        {[](TFiltrosGrade& f) {
             f.PrecoVenda = true;
             // Read as 1234.56 and 1000, so the range runs backwards and the user is sent to its
             // start.
             f.PrecoDe = "1.234,56";
             f.PrecoAte = "1.000";
         },
         "O preço do venda inicial não pode ser maior que o final.", "edPrecoDe"},
        {[](TFiltrosGrade&) {}, "Preencha pelo menos uma das condições ao lado antes de iniciar a pesquisa",
         "CheckBoxRef"},
    };
    // An earlier result has to exist, or the check after the loop could not tell a closed query
    // from one never opened.
    TFiltrosGrade antes;
    antes.NomeInicia = "TINTA";
    ASSERT_EQ(regras.Pesquisa(antes), TAchaGrade::TResultado::Encontrada);
    for (const Caso& c : casos) {
        // Each row must give exactly one message, so those of the row before are removed first.
        d.script.Messages.clear();
        TFiltrosGrade f;
        c.prepara(f);
        TParadaGrade p;
        EXPECT_EQ(regras.Pesquisa(f, &p), TAchaGrade::TResultado::Parada);
        ASSERT_EQ(d.script.Messages.size(), 1u) << c.mensagem;
        EXPECT_EQ(d.script.Messages[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(p.Campo, c.campo);
    }
    // only "no condition" closed the earlier result
    EXPECT_FALSE(dm.qrDin_Grade.Active());

    // a short name with no list filter asks first; with a department it does not
    d.script.Messages.clear();
    // The question is answered with No, and a refusal counts as a stop like a failed check.
    d.script.Answers = {mrNo};
    TFiltrosGrade curto;
    curto.NomeInicia = "TI";
    EXPECT_EQ(regras.Pesquisa(curto), TAchaGrade::TResultado::Parada);
    ASSERT_EQ(d.script.Messages.size(), 1u);
    EXPECT_EQ(d.script.Messages[0].title, "Pesquisa grade");
    d.script.Messages.clear();
    // The department narrows the list enough, so the same two letters now go through without a
    // question.
    curto.Departamento = "1";
    EXPECT_EQ(regras.Pesquisa(curto), TAchaGrade::TResultado::Encontrada);
    EXPECT_TRUE(d.script.Messages.empty());

    // bonus items only, and the message when none matches
    regras.FiltroCliente = "USABON = 'T'";
    // Keeps only the items that meet FiltroCliente: department 3 has several items, and the roller
    // is the one left.
    regras.SoBonus = true;
    TFiltrosGrade todos;
    todos.Departamento = "3";
    EXPECT_EQ(regras.Pesquisa(todos), TAchaGrade::TResultado::Encontrada);
    EXPECT_EQ(Refs(), (QStringList{"ROLO-23"}));
    // This department gave rows in the search above, but none of them is a bonus item. The answer
    // is Vazia and not Parada, because the search did run.
    todos.Departamento = "1";
    EXPECT_EQ(regras.Pesquisa(todos), TAchaGrade::TResultado::Vazia);
    EXPECT_TRUE(
        d.script.Messages.back().text.startsWith("Nenhum item de grade configurado para bonificação!"));
}

TEST(GradeMultiplos, TableOfTheScreen) {
    // 12, 7 and 5 for multiples 6, 6 and 0: the second is refused with the suggestion 12
    const TVerificacaoMultiplos v = VerificaMultiplos(
        {{"A", "TINTA", 12, 6, true}, {"B", "ROLO", 7, 6, true}, {"C", "PINCEL", 5, 0, true}});
    // Counts the refused row too, while the two lists hold only the accepted ones, in step with
    // each other. A multiple of 0 sets no limit, so the quantity 5 passes.
    EXPECT_EQ(v.Marcadas, 3);
    EXPECT_EQ(v.Referencias, (QStringList{"A", "C"}));
    EXPECT_EQ(v.Quantidades, (QStringList{"12", "5"}));
    // 7 lies between 6 and 12, and the suggestion is rounded up to 12. The line names the item by
    // its description, and RefRecusada keeps the reference.
    EXPECT_EQ(v.Relatorio, "- ROLO\r\nMúltiplo: 6 / Informada: 7 / Sugerida: 12,00\r\n\r\n");
    EXPECT_EQ(v.RefRecusada, "B");
    EXPECT_DOUBLE_EQ(v.Sugestao, 12);

    struct Caso {
        double quantidade, multiplo;
        bool passa;
        double sugestao;
    } casos[] = {
        {1.5, 0.5, true, 1.5}, {1.25, 0.5, false, 1.5}, {7, 6, false, 12},
        {3, 6, false, 6},      {0.3, 0.1, true, 0.3}, // in whole hundredths, no floating-point remainder
        {18, 6, true, 18},
    };
    // Worked in hundredths: 1.25 against 0.5 is 125 over 50 with 25 left, so the next multiple,
    // 150, gives 1.5. For 0.3 and 0.1 it is 30 over 10 with nothing left, while a division of the
    // doubles falls just short of 3.
    for (const Caso& c : casos) {
        const TVerificacaoMultiplos r = VerificaMultiplos({{"X", "X", c.quantidade, c.multiplo, false}});
        EXPECT_EQ(r.Referencias.size() == 1, c.passa) << c.quantidade << "/" << c.multiplo;
        // A quantity that already fits is its own suggestion, so the function can be called
        // without checking first.
        EXPECT_DOUBLE_EQ(SugestaoMultiplo(c.quantidade, c.multiplo), c.sugestao) << c.quantidade;
        if (!c.passa) {
            EXPECT_FALSE(r.Relatorio.contains("Sugerida")); // ARREDONDAM off: no suggestion listed
        }
    }
}

TEST(GradeGates, Permission312AndPlansPrice) {
    TScopedDialogs d;
    EXPECT_TRUE(PodeAcessarSimilares(true));
    EXPECT_TRUE(d.script.Messages.empty());
    // The gate itself shows the message, so a caller only has to stop on false.
    EXPECT_FALSE(PodeAcessarSimilares(false));
    ASSERT_EQ(d.script.Messages.size(), 1u);
    EXPECT_EQ(d.script.Messages[0].text, "Usuário sem permissão \"312 - Acessar produtos similares\"");
    EXPECT_EQ(d.script.Messages[0].title, "Aviso Permissão");

    struct Caso {
        QVariant preco;
        bool abre;
    } casos[] = {{QVariant(), false},   {0.0, false}, {0.01, false},
                 {0.0100000001, false}, {0.02, true}, {89.9, true}};
    // A missing price is treated like zero, and 0.01 still counts as no price. The value
    // 0.0100000001 shows that a tiny excess over 0.01 does not open the plans either, whereas 0.02
    // does.
    for (const Caso& c : casos) {
        d.script.Messages.clear();
        EXPECT_EQ(PrecoPermitePlanos(c.preco), c.abre) << c.preco.toString().toStdString();
        // The message must appear exactly when the gate stays shut.
        EXPECT_EQ(d.script.Messages.empty(), c.abre);
        if (!c.abre) {
            EXPECT_EQ(d.script.Messages[0].text, "Este produto está com preço zerado ou não informado.");
        }
    }
}

TEST(GradeNumeros, BrazilianNumbers) {
    struct Caso {
        const char* texto;
        bool ok;
        double valor;
    } casos[] = {{"1.234,50", true, 1234.5}, {"1,5", true, 1.5}, {"10,5", true, 10.5},   {"20", true, 20},
                 {"1.234", true, 1234},      {"1.5", true, 1.5}, {" 0,01 ", true, 0.01}, {"", false, 0},
                 {"abc", false, 0},          {"1,2,3", false, 0}};
    // A dot followed by three digits parts thousands, so "1.234" is 1234, but "1.5" is read as one
    // and a half. Blanks around the number are accepted, and a second comma makes the text
    // invalid.
    for (const Caso& c : casos) {
        double v = 0;
        EXPECT_EQ(LeNumeroBR(c.texto, v), c.ok) << c.texto;
        // The value is compared only after a success; what v holds after a failure is left open.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
        }
    }
}

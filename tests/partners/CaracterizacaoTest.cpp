// The characterisation of partners and addresses: the check of a typed value by type and range,
// the tree of groups and attributes (orphans left out without a hang), the required attributes,
// the numbering of the custom pages, and the write of the values all or nothing.
#include "foundation/NVUFuncoesBanco.h"
#include "partners/NVUCaracterizacao.h"
#include "platform/Dialogs.h"
#include "ApoioParceiro.h"
#include "support/TestDb.h"

#include <gtest/gtest.h>

// Checks the rules for typed values, the placing of items and the page titles as plain functions,
// then runs TCaracterizacao against the database. There a Carrega call comes first and builds
// Itens, the list a screen would show; AlteraValor changes one item together with its row in
// qr_cli; GravaCaracterizacao sends the pending rows to TT_CRTXCLI. The tests look at both Itens
// and qr_cli because an edit has to keep the two in step, and they query the table itself to see
// what was really written.
TEST(Caracterizacao, TypedValuesAreCheckedByTypeRangeAndDecimals) {
    // Limits are written with a decimal point, as in "1.5", while the messages show them with a
    // comma.
    const auto item = [](const char* tipo, const char* minimo, const char* maximo, int decimais) {
        TItemCaracterizacao i;
        i.Chave = "16";
        i.Titulo = "Área";
        i.Tipo = tipo;
        i.Minimo = minimo;
        i.Maximo = maximo;
        i.Decimais = decimais;
        return i;
    };
    // Both limits are inclusive: for 1.5 to 10, the values 0,9 and 11 are refused and 1,5 itself
    // passes. A missing limit is not checked and appears as a blank in the message, as in the date
    // case.
    const QString faixa = "O Valor digitado para o campo Área deve estar entre: 1,5 e 10 .";
    const QString truncado =
        "A precisão deste valor esta maior que a definida em cadastro. O valor será truncado.";
    // resultado is the text to keep, empty when the value is refused. Excess decimals are cut and
    // not rounded: 2.71828 with two decimals gives 2.71, where rounding would give 2.72, and the
    // separator typed is kept. With zero decimals a fraction is refused instead of cut. Type X
    // shows that limits are ignored for a type the check does not know.
    struct Caso {
        TItemCaracterizacao item;
        QString valor;
        bool aceito;
        QString resultado, mensagem;
    } casos[] = {
        {item("N", "1.5", "10", 2), "0,9", false, "", faixa},
        {item("N", "1.5", "10", 2), "11", false, "", faixa},
        {item("N", "1.5", "10", 2), "1,5", true, "1,5", ""},
        {item("N", "1.5", "10", 2), "3,14159", true, "3,14", truncado},
        {item("N", "", "", 2), "2.71828", true, "2.71", truncado},
        {item("N", "", "", 0), "3,1", false, "", "O campo Área não permite valores com decimais."},
        {item("N", "", "", 0), "42", true, "42", ""},
        {item("N", "", "", 0), "", true, "", ""},
        {item("D", "01/01/1950", "", 0), "31/12/1949", false, "",
         "O Valor digitado para o campo Área deve estar entre: 01/01/1950 e  ."},
        {item("D", "01/01/1950", "", 0), "15/03/1987", true, "15/03/1987", ""},
        {item("S", "B", "M", 0), "A", false, "",
         "O Valor digitado para o campo Área deve estar entre: B e M ."},
        {item("S", "B", "M", 0), "CASA", true, "CASA", ""},
        {item("L", "", "", 0), "T", true, "T", ""},
        {item("X", "5", "6", 0), "qualquer", true, "qualquer", ""},
    };
    for (const Caso& c : casos) {
        const TConferenciaValor r = ConfereValor(c.item, c.valor);
        const QString qual = c.item.Tipo + " " + c.valor;
        EXPECT_EQ(r.Aceito, c.aceito) << qual.toStdString();
        EXPECT_EQ(r.Valor, c.resultado) << qual.toStdString();
        // A refused value explains itself in Erro; an accepted one may still carry a warning in
        // Aviso.
        EXPECT_EQ(r.Aceito ? r.Aviso : r.Erro, c.mensagem) << qual.toStdString();
    }
    // a value that is no number is refused with the conversion's own words
    const TConferenciaValor r = ConfereValor(item("N", "", "", 2), "doze");
    EXPECT_FALSE(r.Aceito);
    EXPECT_FALSE(r.Erro.isEmpty());
}

TEST(Caracterizacao, ItemsArePlacedUnderTheirParentsAndOrphansAreLeftOut) {
    const auto linha = [](const char* chave, const char* pai) {
        TItemCaracterizacao i;
        i.Chave = chave;
        i.Pai = pai;
        return i;
    };
    // a child listed before its parent, a grandchild, an attribute on the top, and a group whose
    // parent is not in the list with an attribute under it
    const auto itens = PosicionaItens({linha("02", "01"), linha("11", "02"), linha("01", ""),
                                       linha("12", "0"), linha("05", "09"), linha("13", "05")});
    QStringList r;
    for (const auto& i : itens)
        r << i.Chave + ">" + (i.IndicePai < 0 ? QStringLiteral("-") : itens[size_t(i.IndicePai)].Chave);
    EXPECT_EQ(r, QStringList({"01>-", "12>-", "02>01", "11>02"}));
}

TEST(Caracterizacao, TheCustomPagesAreNumberedAmongTheVisibleOnes) {
    // A hidden page keeps its place as an empty title, so positions stay fixed while the numbers
    // skip it: without the first page, Campos becomes 1 and Caracterização 2.
    EXPECT_EQ(TitulosPaginasPersonalizadas(false, true, true),
              QStringList({"", "&1 - Campos", "&2 - Caracterização"}));
    EXPECT_EQ(TitulosPaginasPersonalizadas(true, false, true),
              QStringList({"&1 - Farmácia", "", "&2 - Caracterização"}));
    EXPECT_EQ(TitulosPaginasPersonalizadas(true, true, true),
              QStringList({"&1 - Farmácia", "&2 - Campos", "&3 - Caracterização"}));
}

class CaracterizacaoDb : public ParceiroDbTest {
  protected:
    void SetUp() override {
        ParceiroDbTest::SetUp();
        // The database type is a setting shared by the whole program. It is saved even when the
        // base class skipped the test, because TearDown still runs then and puts it back.
        anterior = ObtemTipoBanco();
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
    }
    void TearDown() override {
        DefineTipoBanco(anterior);
        ParceiroDbTest::TearDown();
    }
    // The placed items as "caption>parent caption".
    static QStringList arvore(const TCaracterizacao& c) {
        QStringList r;
        for (const auto& i : c.Itens)
            r << i.Titulo + ">" +
                     (i.IndicePai < 0 ? QStringLiteral("-") : c.Itens[size_t(i.IndicePai)].Titulo);
        return r;
    }
    // Gives -1 when no item has this caption, so a caption used as an index must match the loaded
    // catalogue, accents included.
    static int indice(const TCaracterizacao& c, const QString& titulo) {
        for (size_t i = 0; i < c.Itens.size(); ++i)
            if (c.Itens[i].Titulo == titulo) return int(i);
        return -1;
    }
    TTipoBanco anterior = TTipoBanco::tbOracle;
    TScopedDialogs dlg;
};

TEST_F(CaracterizacaoDb, TheCatalogueBuildsTheTreeOfTheUsageWithTheStoredValues) {
    NV_REQUIRE_DB();
    // a group hanging on a group of addresses, with an attribute: never placed
    Db.ExecSQL("INSERT INTO TD_DET (CODTAB, PAIDET, DESDET, USODET, ORDDET) VALUES (50, 3, 'Órfão', 'C', 0)");
    Db.ExecSQL("INSERT INTO TD_CRT (CODTAB, DESCRT, USODET, ORDCRT, CODDET, TIPCRT) "
               "VALUES (51, 'Sem lugar', 'C', 0, 50, 'S')");
    TCaracterizacao c(&Db);
    c.CarregaCliente("001", "    20");
    EXPECT_EQ(arvore(c),
              QStringList({"Perfil do Cliente>-", "Obras>Perfil do Cliente", "Segmento>Perfil do Cliente",
                           "Cliente desde>Perfil do Cliente", "Área média das obras (m²)>Obras",
                           "Recebe ofertas>Perfil do Cliente"}));
    // A reference into Itens: it has to be read before CarregaEndereco below replaces the list.
    const TItemCaracterizacao& segmento = c.Itens[size_t(indice(c, "Segmento"))];
    EXPECT_EQ(segmento.Valor, "Construtora");
    EXPECT_EQ(segmento.Lista, QStringList({"Residencial", "Construtora", "Revenda", "Pintor profissional"}));
    EXPECT_FALSE(c.Itens[0].Editavel);
    EXPECT_TRUE(segmento.Editavel);
    // Asked by usage letter, so it answers for addresses although a customer is loaded.
    EXPECT_TRUE(c.TemAtributos('E'));
    EXPECT_FALSE(c.TemAtributos('X'));

    c.CarregaEndereco("001", "    20", "001", 2);
    EXPECT_EQ(arvore(c), QStringList({"Local de Entrega>-", "Ponto de Referência>Local de Entrega",
                                      "Portão de carga>Local de Entrega",
                                      "Altura máxima do veículo (m)>Local de Entrega"}));
    EXPECT_EQ(c.Itens[size_t(indice(c, "Altura máxima do veículo (m)"))].Valor, "3,8");
}

TEST_F(CaracterizacaoDb, ARequiredAttributeLeftBlankIsListedAndAClearedValueIsStoredEmpty) {
    NV_REQUIRE_DB();
    TCaracterizacao c(&Db);
    c.CarregaCliente("001", "    20");
    EXPECT_EQ(c.VerificaObrigatorios(), "");
    // Clearing a required attribute is accepted at this point; VerificaObrigatorios is what
    // reports it, so a caller must ask before writing.
    EXPECT_TRUE(c.AlteraValor(indice(c, "Segmento"), ""));
    EXPECT_EQ(c.VerificaObrigatorios(), "O campo Segmento é obrigatório.\r\n");
    ASSERT_TRUE(c.qr_cli.Locate("CODCRT", 4));
    EXPECT_EQ(c.qr_cli.FieldByName("DESCRT")->AsString(), "");

    // a refused value empties the item and its stored value, with the message
    EXPECT_FALSE(c.AlteraValor(indice(c, "Área média das obras (m²)"), "0,9"));
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].title, "Erro");
    ASSERT_TRUE(c.qr_cli.Locate("CODCRT", 21));
    EXPECT_EQ(c.qr_cli.FieldByName("DESCRT")->AsString(), "");
    // a value too precise is cut, with a warning
    EXPECT_TRUE(c.AlteraValor(indice(c, "Área média das obras (m²)"), "3,14159"));
    EXPECT_EQ(dlg.script.Messages.back().title, "Aviso");
    // Read without a new Locate: the cursor is still on attribute 21 from the search above.
    EXPECT_EQ(c.qr_cli.FieldByName("DESCRT")->AsString(), "3,14");
    c.GravaCaracterizacao();
    EXPECT_EQ(
        Db.SelectValue("SELECT DESCRT FROM TT_CRTXCLI WHERE CODCLI = '    20' AND CODCRT = 21").toString(),
        "3,14");
}

TEST_F(CaracterizacaoDb, AFailedWriteLeavesNothingKeepsTheValuesAndARetrySucceeds) {
    NV_REQUIRE_DB();
    // Only attribute 21 fails, so the row for Segmento is valid by itself and must still not be
    // left behind.
    Db.ExecSQL("CREATE FUNCTION falha_crt() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
               "IF NEW.CODCRT = 21 THEN RAISE EXCEPTION 'falha forçada'; END IF; RETURN NEW; END $$");
    Db.ExecSQL(
        "CREATE TRIGGER falha_crt BEFORE INSERT ON TT_CRTXCLI FOR EACH ROW EXECUTE FUNCTION falha_crt()");
    const auto gravados = [&] {
        return Db.SelectValue("SELECT COUNT(*) FROM TT_CRTXCLI WHERE CODCLI = '    12'").toInt();
    };
    TCaracterizacao c(&Db);
    c.CarregaCliente("001", "    12");
    ASSERT_TRUE(c.AlteraValor(indice(c, "Segmento"), "Residencial"));
    ASSERT_TRUE(c.AlteraValor(indice(c, "Área média das obras (m²)"), "120"));
    EXPECT_ANY_THROW(c.GravaCaracterizacao());
    EXPECT_EQ(gravados(), 0);
    // The failed write keeps the rows pending and the items filled, so the second
    // GravaCaracterizacao below needs no value typed again.
    EXPECT_TRUE(c.qr_cli.UpdatesPending());
    EXPECT_EQ(c.Itens[size_t(indice(c, "Segmento"))].Valor, "Residencial");
    Db.ExecSQL("DROP TRIGGER falha_crt ON TT_CRTXCLI");
    c.GravaCaracterizacao();
    EXPECT_EQ(gravados(), 2);
    EXPECT_FALSE(c.qr_cli.UpdatesPending());
}

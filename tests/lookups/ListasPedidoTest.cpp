// The lists the paint, SelfColor production and gift-list searches hand to the order screen
// (written and read back), and the data and OK rules of the paint and gift-list searches
// against the demo store.

#include "AmbienteTela.h"

#include "lookups/NVDLCLIS.h"
#include "lookups/NVDLCTIN.h"
#include "lookups/NVDSELFC.h"
#include "lookups/NVUListasPedido.h"
#include "platform/Query.h"

#include <gtest/gtest.h>

namespace {

// ---- the lists ----

TEST(ListasPedido, APaintEntryKeepsItsNumbersWhateverItsTextsHold) {
    // The specification holds both the ";" that separates values and the backslash used as escape,
    // and it ends in ";". If they were written bare, the reader would split this text into extra
    // values, so the round trip works just when both sides escape alike.
    TTintaEscolhida t{"001", "         1", "ACRÍLICO; PREMIUM", "AZUL\\SERENO; - GALÃO;", 3, 45, 4.1, 3.6};
    const QString e = ListasPedido::EscreveTinta(t);
    TTintaEscolhida lida;
    ASSERT_TRUE(ListasPedido::LeTinta(e, lida)) << e.toStdString();
    // The whole structs are compared, so the leading blanks of the sequence number have to survive
    // the trip too.
    EXPECT_EQ(lida, t);
    // the plain layout: values joined by ";" with a final one, numbers in the locale's format
    EXPECT_EQ(ListasPedido::EscreveTinta({"001", "1", "A", "B - C", 2, 41.37, 4.1, 0}),
              "001;1;A;B - C;2;41,37;4,1;0;");
    // entries of another layout, cut or with a stray escape are not read as paints
    for (const char* ruim : {"001;1;A;B - C;2;41,37;4,1;", "001;1;A;B - C;2;x;4,1;0;", "001;1;A;B\\", ""}) {
        // The target starts as a filled paint so that the check after the call can show that a
        // refused entry leaves it untouched. The first bad entry has seven values instead of
        // eight, the second a letter where the price belongs, the third ends on a bare backslash.
        TTintaEscolhida x = t;
        EXPECT_FALSE(ListasPedido::LeTinta(ruim, x)) << ruim;
        EXPECT_EQ(x, t);
    }
}

TEST(ListasPedido, ProductionLinesAreExactToTheirWidthsAndRefuseLongerValues) {
    const TLinhaFabricacao base{"001", "901", "BASE-A", 40, 1, "001", "1", ""};
    // The colorant has an item number and the base has none, which is what makes the two lines
    // differ in length.
    const TLinhaFabricacao corante{"001", "901", "CORANTE-AZ", 96, 0.0125, "001", "1", "1"};
    const QStringList linhas = ListasPedido::EscreveFabricacoes({base, corante});
    ASSERT_EQ(linhas.size(), 2);
    // The values are right-aligned in widths 3, 10, 20, 18, 18, 3 and 5, which add up to 77. There
    // is no separator, so the quantity "1" and the branch "001" run together as "1001" and the
    // widths alone tell where a value ends.
    EXPECT_EQ(linhas[0],
              QString("001       901              BASE-A                40                 1001    1"));
    EXPECT_EQ(linhas[0].size(), 77);
    // An item number appends one more field of 5, so 77 + 5 = 82. An empty one adds nothing to the
    // line.
    EXPECT_EQ(linhas[1].size(), 82);
    EXPECT_TRUE(linhas[1].endsWith("001    1    1"));
    TLinhaFabricacao a, b;
    ASSERT_TRUE(ListasPedido::LeFabricacao(linhas[0], a));
    ASSERT_TRUE(ListasPedido::LeFabricacao(linhas[1], b));
    // The padding must not count as part of the values: "901" went out as ten characters and still
    // compares equal.
    EXPECT_EQ(a, base);
    EXPECT_EQ(b, corante);
    // a value longer than its field is refused, never cut or shifted into the next one
    TLinhaFabricacao longa = corante;
    // This reference has 21 characters for a field of 20. The good line before it does not help:
    // the exception ends the whole list, so the caller gets no partial one.
    longa.RefPro = "REFERENCIA-COM-21-CAR";
    EXPECT_THROW(ListasPedido::EscreveFabricacoes({base, longa}), EListaPedido);
    longa = corante;
    // Six digits do not fit the field of 5. The writer of a single line refuses them just as the
    // writer of the list does.
    longa.NumIte = "123456";
    EXPECT_THROW(ListasPedido::EscreveFabricacao(longa), EListaPedido);
    // With 76 characters the line has neither of the two lengths written above, so it is turned
    // down instead of being read with a shortened last field.
    EXPECT_FALSE(ListasPedido::LeFabricacao(linhas[0].left(76), a));
}

TEST(ListasPedido, AGiftListEntryTravelsWithItsQuantity) {
    const TItemListaEscolhido i{"FO-100;X", "001", "         1", "1", 2};
    TItemListaEscolhido lido;
    ASSERT_TRUE(ListasPedido::LeItemLista(ListasPedido::EscreveItemLista(i), lido));
    EXPECT_EQ(lido, i);
    // Values go out as given, without padding, and 1.5 takes the decimal comma.
    EXPECT_EQ(ListasPedido::EscreveItemLista({"FO-100", "001", "1", "2", 1.5}), "FO-100;001;1;2;1,5;");
}

// ---- paint search ----

TLinhaTinta Tinta(const char* Sequen, double Quantidade, double Preco, int Sistema) {
    // DesMat and EspMat together name the paint in the messages, so sequence "A" appears there as
    // "TINTA A". Sistema 0 stands for SelfColor and 1 for ShotColor.
    TLinhaTinta l;
    l.Tinta.CodFil = "001";
    l.Tinta.Sequen = Sequen;
    l.Tinta.Quantidade = Quantidade;
    l.Tinta.Preco = Preco;
    l.DesMat = "TINTA";
    l.EspMat = Sequen;
    l.SisTin = Sistema;
    return l;
}

TEST(AchaTintaRegras, OkPassTakesWholeQuantitiesOfOneSystemWithPrice) {
    struct Caso {
        const char* nome;
        std::vector<TLinhaTinta> marcadas;
        QStringList aceitas;
        QString recusa, decimais;
        TEnumTintometrico sistema;
    };
    const QString doisSistemas =
        "Não é permitido adicionar tintas de dois sistemas tintométricos diferentes no "
        "mesmo orçamento.";
    const QString semPreco = "Não é permitido adicionar tintas sem preço de venda definido.";
    // A fractional quantity drops that one row and reports it in Decimais while the rest go on:
    // 2.5 of A is left out and B is accepted. A second system or a missing price refuses the whole
    // pass instead, so even the good row A is not accepted. In the mixed case the system reported
    // is that of the first row.
    const std::vector<Caso> casos = {
        {"none ticked", {}, {}, {}, {}, TEnumTintometrico::Nenhum},
        {"two whole",
         {Tinta("A", 1, 45, 0), Tinta("B", 3, 10, 0)},
         {"A", "B"},
         {},
         {},
         TEnumTintometrico::SelfColor},
        {"decimal left out",
         {Tinta("A", 2.5, 45, 1), Tinta("B", 2, 10, 1)},
         {"B"},
         {},
         "- TINTA A\r\n",
         TEnumTintometrico::ShotColor},
        {"other system",
         {Tinta("A", 1, 45, 0), Tinta("B", 1, 10, 1)},
         {},
         doisSistemas,
         {},
         TEnumTintometrico::SelfColor},
        {"unpriced",
         {Tinta("A", 1, 45, 0), Tinta("B", 1, 0, 0)},
         {},
         semPreco,
         {},
         TEnumTintometrico::SelfColor},
    };
    for (const Caso& c : casos) {
        // AvaliaTintas judges plain rows and needs no database, so the rows can be built by hand
        // and the fixture below is not used.
        const TPassoTintas p = TdmAchaTinta::AvaliaTintas(c.marcadas);
        QStringList aceitas;
        for (const TTintaEscolhida& t : p.Aceitas)
            aceitas << t.Sequen;
        EXPECT_EQ(aceitas, c.aceitas) << c.nome;
        EXPECT_EQ(p.Recusa, c.recusa) << c.nome;
        EXPECT_EQ(p.Decimais, c.decimais) << c.nome;
        EXPECT_EQ(p.Sistema, c.sistema) << c.nome;
    }
}

// The helpers here are about paints, but the gift-list and SelfColor tests further down share the
// fixture for its connection to the demo store.
class AchaTintaDados : public AmbienteTela {
  protected:
    // A formula of one base (its price, minimum and weights given; a second active base when
    // SegundaBase) and one colorant 0.5 x 0.333; Sequen "T1" ...
    void Formula(const QString& Sequen, double PrecoBase, double Minimo, bool SegundaBase = false) {
        // The same text serves as the paint's number and as its base's ID, so each formula gets a
        // base of its own and the minimum of one does not affect the others.
        const QString id = Sequen;
        ExecutaSQL(&uni,
                   {"INSERT INTO TT_GRAXSC (CODFIL, ID, FILMAT, CODMAT, CODCOR, CODTAM, COD_BASE, PRECO_MIN)",
                    "VALUES ('001', :ID, '001', '  851', 0, 0, 1, :MINIMO)"},
                   {{"ID", id}, {"MINIMO", Minimo}});
        ExecutaSQL(
            &uni,
            {"INSERT INTO TT_TIN (CODFIL, SEQUEN, DESMAT, ESPMAT, SISTIN, DESCRI, NOMCOR, DESEMB, FLGEST)",
             "VALUES ('001', :SEQ, 'TINTA PREPARADA', 'TESTE', 0, :DESCRI, 'COR', 'LATA', 'A')"},
            {{"SEQ", Sequen}, {"DESCRI", "TESTE " + Sequen}});
        // The base's quantity is worked back from the price wanted: at 40.00 a unit, 9.83 / 40 =
        // 0.24575 units cost 9.83. The colorant adds 0.5 x 0.333 = 0.1665, and the total of 9.9965
        // rounds to 10.00.
        ExecutaSQL(&uni,
                   {"INSERT INTO TT_ITI (CODFIL, SEQUEN, NUMITE, QTDITE, TIPITI, FILCXS, ID_CXS, FLGATI)",
                    "VALUES ('001', :SEQ, 1, :Q, 'B', '001', :ID, 'T'),",
                    "       ('001', :SEQ, 2, 0.5, 'C', '001', '         3', 'T')"},
                   {{"SEQ", Sequen}, {"Q", PrecoBase / 40.0}, {"ID", id}});
        // This line points to a base the store already has, with quantity 0. It adds nothing to
        // the price but still takes part in the minimum and the weights.
        if (SegundaBase)
            ExecutaSQL(&uni,
                       {"INSERT INTO TT_ITI (CODFIL, SEQUEN, NUMITE, QTDITE, TIPITI, FILCXS, ID_CXS, FLGATI)",
                        "VALUES ('001', :SEQ, 3, 0, 'B', '001', '         1', 'T')"},
                       {{"SEQ", Sequen}});
    }
    // The values of the paints listed, by SEQUEN.
    QVariant Valor(TdmAchaTinta& dm, const QString& Sequen, const char* Campo) {
        // Rows are read by index, so the caller need not move the current row. A missing paint is
        // recorded as a failure, and the invalid value returned reads as 0 in a number comparison.
        TDataSet& q = dm.qr_Tinta;
        for (int i = 0; i < q.RecordCount(); ++i)
            if (q.ValueAt(i, q.FieldByName("SEQUEN")).toString() == Sequen)
                return q.ValueAt(i, q.FieldByName(QLatin1String(Campo)));
        ADD_FAILURE() << "no paint " << Sequen.toStdString();
        return {};
    }
};

TEST_F(AchaTintaDados, FormulaPriceIsRaisedToTheBasesMinimum) {
    NV_REQUIRE_DB();
    Formula("T1", 9.83, 12.00); // 9.83 + 0.17 = 10.00, below 12.00
    Formula("T2", 9.83, 0);
    Formula("T3", 9.83, 10.00); // equal: the formula price
    // Its own base has a minimum of 12.00 and the second one brings 45.00, so the result shows
    // which of the two is taken.
    Formula("T4", 9.83, 12.00, true);
    TdmAchaTinta dm(&uni);
    TFiltrosTinta f;
    ASSERT_TRUE(dm.Pesquisa(f, "001", "1", 1));
    struct Caso {
        const char* seq;
        double preco;
    } casos[] = {{"         1", 45.00}, {"T1", 12.00}, {"T2", 10.00}, {"T3", 10.00}};
    for (const Caso& c : casos)
        EXPECT_NEAR(Valor(dm, c.seq, "PRECOV_TIN").toDouble(), c.preco, 1e-9) << c.seq;
    // PRECOV_INT still shows the price before the minimum is applied, while PRECOV_TIN of the same
    // paint is the raised 45.00.
    EXPECT_NEAR(Valor(dm, "         1", "PRECOV_INT").toDouble(), 41.37, 1e-9);
    // two active bases: their weights summed, the higher minimum
    EXPECT_NEAR(Valor(dm, "T4", "PESBRU_TIN").toDouble(), 8.2, 1e-9);
    EXPECT_NEAR(Valor(dm, "T4", "PRECO_MIN").toDouble(), 45.00, 1e-9);
    // The formula adds up to 10.00 and is raised to 45.00, not just to the 12.00 of its first
    // base.
    EXPECT_NEAR(Valor(dm, "T4", "PRECOV_TIN").toDouble(), 45.00, 1e-9);
    // the unpriced formula has no sale price; the inactive one is not listed
    EXPECT_TRUE(Valor(dm, "         2", "PRECOV_TIN").isNull() ||
                Valor(dm, "         2", "PRECOV_TIN").toDouble() == 0);
    EXPECT_EQ(Valor(dm, "         1", "DESC_SISTIN").toString(), "SelfColor");
    EXPECT_EQ(Valor(dm, "         3", "DESC_SISTIN").toString(), "ShotColor");
    // Valor would report an absent paint as a failure, so absence is checked by walking the rows.
    for (int i = 0; i < dm.qr_Tinta.RecordCount(); ++i)
        EXPECT_NE(dm.qr_Tinta.ValueAt(i, dm.qr_Tinta.FieldByName("SEQUEN")).toString(), "         4");
}

TEST_F(AchaTintaDados, FiltersAreBoundAndTheTickedRowsAreRead) {
    NV_REQUIRE_DB();
    TdmAchaTinta dm(&uni);
    EXPECT_EQ(dm.RefProTinta(), "TINTA-PREP");
    TFiltrosTinta f;
    EXPECT_TRUE(f.Vazio());
    f.Contem[2] = "L'AZUL"; // an apostrophe is only a character
    EXPECT_FALSE(dm.Pesquisa(f, "001", "1", 1));
    f.Contem[2] = "SERENO";
    f.Sistema = "0";
    // The last argument is the quantity the rows start with, which is why the ticked row read
    // further down has 3.
    ASSERT_TRUE(dm.Pesquisa(f, "001", "1", 3));
    ASSERT_EQ(dm.qr_Tinta.RecordCount(), 1);
    // The filters apply together: the same text under the other system finds nothing, and Pesquisa
    // answers false for an empty result.
    f.Sistema = "1";
    EXPECT_FALSE(dm.Pesquisa(f, "001", "1", 3));
    // Both filters are emptied before the order is checked, or the list would not hold the other
    // colours.
    f.Sistema.clear();
    f.Contem[2].clear();
    f.Ordem = 2; // by colour name
    ASSERT_TRUE(dm.Pesquisa(f, "001", "1", 3));
    TDataSet& q = dm.qr_Tinta;
    EXPECT_EQ(q.ValueAt(0, q.FieldByName("NOMCOR")).toString(), "AREIA");
    EXPECT_TRUE(q.FieldByName("PRECOV_TIN")->ReadOnly);
    EXPECT_FALSE(q.FieldByName("QTDITE")->ReadOnly);
    q.Last(); // AZUL SERENO, VERDE MATA: tick the last one
    q.Edit();
    // VIRTUAL holds the tick, as "T". The row is posted before LinhasMarcadas runs so that the
    // edit is part of it.
    q.FieldByName("VIRTUAL")->SetAsString("T");
    q.Post();
    const auto marcadas = dm.LinhasMarcadas();
    ASSERT_EQ(marcadas.size(), 1u);
    EXPECT_EQ(marcadas[0].Tinta.Especificacao, "VERDE MATA - GALÃO 3,6L");
    EXPECT_EQ(marcadas[0].Tinta.Quantidade, 3);
    EXPECT_NEAR(marcadas[0].Tinta.Preco, 40 * 1 + 4.80, 1e-9); // base 40.00, 0.05 x 96.00
    EXPECT_EQ(marcadas[0].SisTin, 1);
}

// ---- gift-list search ----

TEST_F(AchaTintaDados, GiftListItemsShowTheirBalanceAndExcessesAreListed) {
    NV_REQUIRE_DB();
    TdmAchaLis dm(&uni);
    TFiltrosLista f;
    EXPECT_FALSE(f.TemCondicao());
    f.CodCli = "   101"; // typed in the disabled box: a condition, but no filter
    EXPECT_TRUE(f.TemCondicao());
    ASSERT_TRUE(dm.Pesquisa(f));
    QStringList situacoes;
    for (int i = 0; i < dm.qrDin_Lista.RecordCount(); ++i)
        situacoes << dm.qrDin_Lista.ValueAt(i, dm.qrDin_Lista.FieldByName("SITUACAO")).toString();
    EXPECT_TRUE(situacoes.contains("Aberta"));
    EXPECT_TRUE(situacoes.contains("Cancelada"));
    f.Situacao = 1;
    f.Contem = "CASA N'OVA";
    EXPECT_FALSE(dm.Pesquisa(f));
    f.Contem = "CASA NOVA";
    ASSERT_TRUE(dm.Pesquisa(f));
    ASSERT_EQ(dm.qrDin_Lista.RecordCount(), 1);

    dm.AbreItens("001", "         1", 1);
    TDataSet& q = dm.qrDin_ListaItens;
    ASSERT_EQ(q.RecordCount(), 2);                   // the cancelled item is not shown
    EXPECT_EQ(q.FieldByName("SALDO")->AsFloat(), 2); // 5 wanted, 3 on a linked line
    EXPECT_EQ(q.FieldByName("QTDCOM")->AsFloat(), 3);
    // A quantity of 2 equals the balance and passes, 3 is one above it. Both rounds edit the same
    // first row, so the second quantity replaces the first.
    for (double qtd : {2.0, 3.0}) {
        q.First();
        q.Edit();
        q.FieldByName("VIRTUAL")->SetAsString("T");
        q.FieldByName("QTD")->SetAsFloat(qtd);
        q.Post();
        const TPassoItensLista p = TdmAchaLis::AvaliaItens(dm.ItensMarcados());
        if (qtd == 2) {
            ASSERT_EQ(p.Aceitos.size(), 1u);
            EXPECT_EQ(p.Aceitos[0].Quantidade, 2);
            EXPECT_EQ(p.Aceitos[0].NumIte, "1");
            EXPECT_TRUE(p.Excessos.isEmpty());
        } else {
            // An excess is not trimmed to what is available: the item is left out and reported
            // with the quantity asked for and the balance.
            EXPECT_TRUE(p.Aceitos.empty());
            EXPECT_TRUE(p.Excessos.endsWith("(Atual: 3 / Disponível: 2)\r\n")) << p.Excessos.toStdString();
        }
    }
}

} // namespace

namespace {

// ---- SelfColor productions ----

TEST_F(AchaTintaDados, OnlyFreeSelfColorProductionsAreListedByBranchAndNumber) {
    NV_REQUIRE_DB();
    TdmSelfColor dm(&uni);
    // The rows are read anew at each call, so the list reflects the latest search. The IDs come
    // padded with blanks, hence the trim.
    auto ids = [&dm] {
        QStringList r;
        TDataSet& q = dm.qr_BaseCor;
        for (int i = 0; i < q.RecordCount(); ++i)
            r << q.ValueAt(i, q.FieldByName("ID")).toString().trimmed();
        return r;
    };
    TFiltrosSelfColor f;
    f.Filial = "001";
    dm.Pesquisa(f); // linked, cancelled and made-for-a-document ones never show
    EXPECT_EQ(ids(), QStringList({"901", "902"}));
    // The 9th finds nothing, which shows that a full period does filter. The lone 11th lies after
    // both productions and they are listed all the same.
    struct Caso {
        QDate de, ate;
        QStringList esperado;
    } casos[] = {{QDate(2026, 5, 10), QDate(2026, 5, 10), {"901", "902"}}, // the whole day, 23:40 included
                 {QDate(2026, 5, 9), QDate(2026, 5, 9), {}},
                 {QDate(2026, 5, 11), QDate(), {"901", "902"}}}; // one day only: no period
    for (const Caso& c : casos) {
        f.De = c.de;
        f.Ate = c.ate;
        dm.Pesquisa(f);
        EXPECT_EQ(ids(), c.esperado) << c.de.toString().toStdString();
    }
    // The dates are cleared so that the empty list that follows can be put down to the seller
    // alone.
    f.De = f.Ate = QDate();
    f.Vendedor = true;
    f.CodigoVendedor = "001  1";
    dm.Pesquisa(f);
    EXPECT_TRUE(ids().isEmpty());
    f.CodigoVendedor = "      "; // a ticked box with no seller does not filter
    dm.Pesquisa(f);
    EXPECT_EQ(ids().size(), 2);
    f.Filial = "002";
    dm.Pesquisa(f);
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(AchaTintaDados, AProductionGivesItselfAndItsColorantsAboveZero) {
    NV_REQUIRE_DB();
    TdmSelfColor dm(&uni);
    TFiltrosSelfColor f;
    f.Filial = "001";
    dm.Pesquisa(f);
    // LinhasProducao works on the current row, so the cursor is set on 901 here and moved on to
    // 902 further down.
    dm.qr_BaseCor.First();
    const auto linhas = dm.LinhasProducao();
    ASSERT_EQ(linhas.size(), 3u);
    // The production itself comes first, without an item number, and its colorants follow with
    // theirs.
    EXPECT_EQ(linhas[0], (TLinhaFabricacao{"001", "       901", "BASE-A", 40, 1, "001", "1", ""}));
    EXPECT_EQ(linhas[1].NumIte, "1");
    EXPECT_EQ(linhas[1].Quantidade, 0.0125);
    EXPECT_EQ(linhas[2].NumIte, "3"); // item 2 has quantity 0
    EXPECT_EQ(linhas[2].RefPro, "CORANTE-AM");
    EXPECT_EQ(linhas[2].CodPre, "1");
    dm.qr_BaseCor.Next(); // only zero and null colorants
    // The production is not handed on alone: with no colorant above zero the whole list is empty,
    // which the screen can then refuse.
    EXPECT_TRUE(dm.LinhasProducao().empty());
    // a day in "De:" with "Até:" blank is out of order; a blank "De:" is not
    EXPECT_TRUE((TFiltrosSelfColor{"001", false, {}, QDate(2026, 5, 10), QDate()}).PeriodoInvertido());
    EXPECT_TRUE(
        (TFiltrosSelfColor{"001", false, {}, QDate(2026, 5, 11), QDate(2026, 5, 10)}).PeriodoInvertido());
    // This agrees with the order of QDate, where a null date sorts before a valid one.
    EXPECT_FALSE((TFiltrosSelfColor{"001", false, {}, QDate(), QDate(2026, 5, 10)}).PeriodoInvertido());
}

} // namespace

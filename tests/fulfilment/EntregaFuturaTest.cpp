// The future-delivery fulfilment without its window: the quantity rules, the multiple and the
// checks of a row as tables of cases, the numbers of a split in their formats, and, against the
// demonstration's sale 1/361, the search and the write: the pro-rata split in one transaction,
// the order links, a whole change of type, and the rollback when a row fails or another
// workstation changed an item after the search.

#include "AmbienteEntregaFutura.h"

#include "fulfilment/NVUEntregaFutura.h"
#include "fulfilment/nvdeffut.h"

#include <gtest/gtest.h>

namespace {

// One case of the recalculation: the quantities and type that go in, then the released, future and
// pending quantities that must come out, and whether the original item is to be cancelled.
struct CasoQuantidade {
    double QtdMov, QtdJaEnt, QtdSep, Entregar;
    const char* TipEnt;
    double Entregar2, QtdFut, QtdPen;
    bool Cancela;
};

// The future quantity is what was sold less what was delivered and what is released, held at zero:
// 10 - 2 - 3 leaves 5, and 10 - 11 leaves 0. The pending quantity depends on the type. A "5" holds
// the released quantity up to the quantity sold, so 11 gives 10; the other types in the table hold
// just what is separated, so releasing 4 with 3 separated gives 3.
TEST(RegrasEntregaFutura, QuantidadesDaLinha) {
    const CasoQuantidade casos[] = {
        {10, 0, 0, 4, "5", 4, 6, 4, false},    // as the search shows it: future 6 again
        {10, 0, 0, 7, "5", 7, 3, 7, false},    // more released
        {10, 0, 0, 4, "0", 4, 6, 0, false},    // a part changes type
        {10, 0, 0, 10, "0", 10, 0, 0, true},   // the whole item changes type
        {10, 0, 3, 4, "0", 4, 3, 3, false},    // the separated quantity stays pending
        {10, 2, 0, -1, "5", 0, 8, 0, false},   // a negative quantity is none
        {10, 2, 0, 3, "2", 3, 5, 0, false},    // delivered before: not cancelled
        {10, 0, 0, 11, "5", 11, 0, 10, false}, // more than sold: none held as future (refused at OK)
    };
    for (const auto& c : casos) {
        // The trace names the type and the released quantity, since the four checks below would
        // otherwise fail without saying which row of the table they belong to.
        SCOPED_TRACE(testing::Message() << c.TipEnt << " " << c.Entregar);
        const TQuantidadesCalculadas r =
            RecalculaQuantidades({c.QtdMov, c.QtdJaEnt, c.QtdSep, c.Entregar, QLatin1String(c.TipEnt)});
        EXPECT_DOUBLE_EQ(r.Entregar, c.Entregar2);
        EXPECT_DOUBLE_EQ(r.QtdFut, c.QtdFut);
        EXPECT_DOUBLE_EQ(r.QtdPen, c.QtdPen);
        EXPECT_EQ(r.CancelaOriginal, c.Cancela);
    }
}

TEST(RegrasEntregaFutura, MultiploDeVenda) {
    // A multiple of 0 means the product has no restriction, so 7 passes, and a released quantity
    // of 0 passes under any multiple tried here. Fractions count too: 1.5 is three times 0.5,
    // while 1.25 falls between two multiples.
    const struct {
        double Entregar, QtdMul;
        bool Aceito;
    } casos[] = {{12, 6, true},      {4, 6, false}, {13, 6, false},   {1.5, 0.5, true},
                 {1.25, 0.5, false}, {7, 0, true},  {7, 0.004, true}, {0, 6, true}};
    for (const auto& c : casos)
        EXPECT_EQ(MultiploAceito(c.Entregar, c.QtdMul), c.Aceito) << c.Entregar << " / " << c.QtdMul;
    EXPECT_EQ(MensagemMultiplo(6),
              QStringLiteral("A quantidade inserida deve ser um número múltiplo do número: 6."));
}

TEST(RegrasEntregaFutura, ConferenciaDaLinha) {
    // A row that passes with 10 released: 10 sold, none delivered or separated, type "5" before
    // and after. The cases below change just the fields they name, so each message comes from that
    // change. The space at the end of the document must not reach the messages, which read
    // 001/1-361-1.
    TLinhaConferida base;
    base.Docume = QStringLiteral("001/1-361 ");
    base.NumIte = 1;
    base.TipEnt = base.OldTipEnt = QStringLiteral("5");
    base.QtdMov = 10;
    base.QtdIte = 10;
    base.FatCon = 1;
    // Works on a copy of the base row, so no case inherits what an earlier one changed. An empty
    // string from the check means the row is accepted.
    const auto com = [&base](auto muda) {
        TLinhaConferida l = base;
        muda(l);
        return ConfereLinhaEntrega(l);
    };
    EXPECT_EQ(com([](TLinhaConferida& l) { l.Entregar = 10; }), QString());
    EXPECT_EQ(com([](TLinhaConferida& l) { l.TipEnt = QStringLiteral(" "); }),
              QStringLiteral("Tipo de entrega não informado para o item 001/1-361-1!"));
    EXPECT_EQ(com([](TLinhaConferida& l) { l.TipEnt = QStringLiteral("0"); }),
              QStringLiteral(
                  "É necessário informar quantidade a entregar para o item 001/1-361-1 com o novo tipo de "
                  "entrega!"));
    // 4 delivered: from 0 to 6 after a change of type
    EXPECT_EQ(com([](TLinhaConferida& l) {
                  l.TipEnt = QStringLiteral("0");
                  l.QtdJaEnt = 4;
                  l.Entregar = 6.5;
              }),
              QStringLiteral(
                  "A quantidade a ser entregue para o item 001/1-361-1 deve variar entre 0,0000 e 6,0000!"));
    // a "5" keeps its type: what was delivered is off the top
    EXPECT_EQ(com([](TLinhaConferida& l) {
                  l.QtdJaEnt = 4;
                  l.Entregar = 8;
              }),
              QStringLiteral(
                  "A quantidade a ser entregue para o item 001/1-361-1 deve variar entre 0,0000 e 6,0000!"));
    // 3 separated: a "5" keeps at least them
    EXPECT_EQ(com([](TLinhaConferida& l) {
                  l.QtdSep = 3;
                  l.Entregar = 2;
              }),
              QStringLiteral(
                  "A quantidade a ser entregue para o item 001/1-361-1 deve variar entre 3,0000 e 10,0000!"));
    // With a new type the separated quantity stays behind in the old item, so 7 of the 10 can move
    // and 7 is still accepted.
    EXPECT_EQ(com([](TLinhaConferida& l) {
                  l.QtdSep = 3;
                  l.TipEnt = QStringLiteral("2");
                  l.Entregar = 7;
              }),
              QString());
    // 6 separated and 4 delivered use up the 10 sold. Nothing is left to move to another type, so
    // the row gets this message and not one about a range.
    EXPECT_EQ(com([](TLinhaConferida& l) {
                  l.QtdSep = 6;
                  l.QtdJaEnt = 4;
                  l.TipEnt = QStringLiteral("2");
                  l.Entregar = 1;
              }),
              QStringLiteral(
                  "É permitido apenas alterar o endereço do item 001/1-361-1 porque ele já foi totalmente "
                  "separado!"));
    // The type is still "5" here. Once something was delivered, a new address needs a new type to
    // go with it, even though the quantity of 1 is within its range.
    EXPECT_EQ(com([](TLinhaConferida& l) {
                  l.QtdJaEnt = 1;
                  l.Entregar = 1;
                  l.EnderecoAlterado = true;
              }),
              QStringLiteral(
                  "Para alterar o endereço de entrega do item 001/1-361-1 informe um novo tipo de entrega. "
                  "Este item já foi separado e possui nota de remessa!"));
    EXPECT_EQ(
        com([](TLinhaConferida& l) { l.UsaLote = true; }),
        QStringLiteral("É obrigatório informar o número de lote, para produtos que usam lote 001/1-361-1!"));
    // The same product that uses lots passes without a lot number when its type is "7", unlike the
    // "5" just above.
    EXPECT_EQ(com([](TLinhaConferida& l) {
                  l.UsaLote = true;
                  l.TipEnt = QStringLiteral("7");
                  l.Entregar = 1;
              }),
              QString());
    // The split divides by the conversion factor, so a factor of 0 has to be stopped at the check,
    // before the write computes any part.
    EXPECT_EQ(
        com([](TLinhaConferida& l) {
            l.TipEnt = QStringLiteral("0");
            l.Entregar = 1;
            l.FatCon = 0;
        }),
        QStringLiteral("Não é possível dividir o item 001/1-361-1: a quantidade do item, a quantidade do "
                       "orçamento ou o fator de conversão é zero!"));
}

TEST(RegrasEntregaFutura, NumerosNosFormatosDasColunas) {
    // The item's part is the total times the released quantity over the quantity sold: 100 x 1 / 3
    // is written as 33.33. The text uses a point, as SQL needs, and keeps the zeros at the end, as
    // in 30.00.
    EXPECT_EQ(TextoNumero(ParteItem(100, 3, 1), 2, 12), QStringLiteral("33.33"));
    EXPECT_EQ(TextoNumero(ParteItem(100, 10, 3), 2, 12), QStringLiteral("30.00"));
    // The line counts packs while the release counts units: 12 units at 12 per pack are 1 of the
    // line's 2 packs, so half of 110.40.
    EXPECT_EQ(TextoNumero(ParteLinha(110.40, 2, 12, 12), 2, 12), QStringLiteral("55.20"));
    // A half rounds away from zero. 0.125 is exact in binary, and a conversion that rounds halves
    // to even would give 0.12.
    EXPECT_EQ(TextoNumero(0.125, 2, 5), QStringLiteral("0.13"));
    // Four decimals are allowed, but seven significant digits leave room for one after the six of
    // the whole part.
    EXPECT_EQ(TextoNumero(123456.789, 4, 7), QStringLiteral("123456.8"));
    // A small negative value that rounds to zero loses its sign, so the text is never "-0.00"
    // here.
    EXPECT_EQ(TextoNumero(-0.001, 2, 12), QStringLiteral("0.00"));

    // each column's format: decimals and significant digits, on a small and a large value
    const auto texto = [](const std::vector<TFormatoValor>& formatos, const char* coluna, double v) {
        for (const TFormatoValor& f : formatos)
            if (qstrcmp(f.Coluna, coluna) == 0) return TextoNumero(v, f.Decimais, f.Digitos);
        return QStringLiteral("<sem formato>");
    };
    // The limit of significant digits cuts decimals and never the whole part: with 2/5, 1234.56789
    // becomes 1234.6, yet 123456789 keeps its nine digits. With 4/12, the large value has room for
    // three decimals after those nine. The flag tells whether the column is looked up among the
    // item's values or the line's.
    const struct {
        bool item;
        const char* coluna;
        const char *pequeno, *grande;
    } colunas[] = {
        {true, "CUSSIM", "1234.5679", "123456789.1235"},   // 4/14
        {true, "VLRFILDES", "1234.5679", "123456789.123"}, // 4/12
        {true, "REDSUB", "1234.568", "123456789"},         // 4/7
        {true, "ICMINT", "1234.57", "123456789"},          // 4/6
        {true, "COMISS", "1234.57", "123456789"},          // 2/9
        {true, "SUBFRE", "1234.6", "123456789"},           // 2/5
        {true, "VLRMOV", "1234.57", "123456789.12"},       // 2/14
        {true, "QTDMPB", "1234.57", "123456789.12"},       // 2/12
        {true, "BASEFE", "1234.57", "123456789.12"},       // 2/12
        {false, "BASSTC", "1234.5679", "123456789.1235"},  // 4/14
        {false, "QTDORI", "1234.5679", "123456789.123"},   // 4/12
        {false, "PERMCP", "1234.5679", "123456789.123"},   // 4/12
        {false, "PERMCO", "1234.568", "123456789"},        // 4/7
        {false, "DESCON", "1234.57", "123456789.12"},      // 2/12
    };
    for (const auto& c : colunas) {
        const auto& formatos = c.item ? ValoresItemDivididos() : ValoresLinhaDivididos();
        EXPECT_EQ(texto(formatos, c.coluna, 1234.56789), QLatin1String(c.pequeno)) << c.coluna;
        EXPECT_EQ(texto(formatos, c.coluna, 123456789.123456), QLatin1String(c.grande)) << c.coluna;
    }
}

// ---- against the demonstration's future deliveries ----

class EntregaFutura : public AmbienteEntregaFutura {
  protected:
    void SetUp() override {
        AmbienteEntregaFutura::SetUp();
        // A skip raised in the base SetUp returns from that method alone, so this one must stop by
        // itself before it uses dm.
        if (IsSkipped()) return;
        // The functionalities are read once here, before the test body runs. A test that changes
        // TT_FUN afterwards has to call this again for the change to count.
        dm->LeFuncionalidades();
    }
    QVariant Valor(const QString& sql) { return Db.SelectValue(sql); }
    // A null converts to 0, so this cannot tell a missing row from a zero. Checks for absence go
    // through Valor and isNull.
    double Num(const QString& sql) { return Valor(sql).toDouble(); }
    // Searches with the default filters. The assertion leaves this helper but not the test that
    // called it, so a failed search is followed by further failures in the test body.
    void Pesquisa() {
        TFiltrosEntregaFutura f;
        ASSERT_TRUE(dm->Pesquisa(f));
    }
    // the row of the sale 1/361's item, in edit, with a new quantity and type through the rules
    void Muda(int Item, double Entregar, const char* Tipo) {
        TDataSet& n = dm->qrDinNotas;
        // Locate also leaves the cursor on the row, and some tests read its fields right after
        // this call or after the write.
        ASSERT_TRUE(n.Locate(QStringLiteral("DOCUME;NUMITE"), {QStringLiteral("001/1-361"), Item}));
        n.Edit();
        n.FieldByName(QStringLiteral("TIPENT"))->SetAsString(QLatin1String(Tipo));
        n.FieldByName(QStringLiteral("ENTREGAR"))->SetAsFloat(Entregar);
        // The rules depend on both the type and the quantity, so the recalculation comes after the
        // two fields are set and before Post, while the row is still in edit.
        dm->RecalculaQuantidades();
        n.Post();
    }
    // checks and writes what the marked rows hold; the messages of a failure
    QStringList Confirma() {
        // The filter is held to the end of the method, so that the check and the write go over the
        // same marked rows.
        TFiltroLocal marcadas(dm->qrDinNotas, QStringLiteral("APLICA = 'T'"));
        EXPECT_EQ(dm->ConfereLinhas(), QString());
        QStringList erros;
        // A failed write throws after filling the list. An empty list is what callers take as
        // success, so an exception that left it empty must fail the test here instead of passing
        // unnoticed.
        try {
            dm->GravaEntregas(erros);
        } catch (const std::exception&) {
            EXPECT_FALSE(erros.isEmpty());
        }
        return erros;
    }
    // Builds the query and does not run it; Valor or Num does that. The sale's number is stored
    // padded to six characters with spaces on the left. The first arg fills %1 and the second %2,
    // although %2 comes first in the text.
    QString Ive(int Item, const char* Coluna) {
        return QStringLiteral("SELECT %2 FROM TT_IVE IVE JOIN TT_VEN VEN ON VEN.CODFIL = IVE.CODFIL"
                              " AND VEN.SEQUEN = IVE.SEQUEN WHERE VEN.NUMNOT = '   361' AND IVE.NUMITE = %1")
            .arg(Item)
            .arg(QLatin1String(Coluna));
    }
    // the paints of item 1 in 5 packages of 2, 7 whole packs, with the taxes of the
    // functionalities SUBSTT_FUT and ICMSEFET
    void PreparaItemComImpostos() {
        // With 3 of the 10 released, these amounts split into plain numbers: 10 into 3 and 7, 50
        // into 15 and 35, 9 into 2.7 and 6.3. REDEFE and PEREFE are rates, which a split copies
        // whole.
        Db.ExecSQL(QStringLiteral("UPDATE TT_IVE SET EMBQTD = 5, QTDMPB = 7, SUBSTT_FUT = 10, BASEFE = 50,"
                                  " VLREFE = 9, REDEFE = 12.5, PEREFE = 18 WHERE NUMITE = 1 AND SEQUEN IN"
                                  " (SELECT SEQUEN FROM TT_VEN WHERE NUMNOT = '   361')"));
    }
    // Reads the order line behind the sale's item. Here the number is padded with zeros to eight
    // digits, unlike the sale's own number.
    QString Ior(int Item, const char* Coluna) {
        return QStringLiteral(
                   "SELECT %2 FROM TT_IOR WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = '00000361'"
                   " AND NUMITE = %1")
            .arg(Item)
            .arg(QLatin1String(Coluna));
    }
};

TEST_F(EntregaFutura, PesquisaMostraAsQuantidadesDeCadaItem) {
    NV_REQUIRE_DB();
    // a pending count above the quantity sold counts as the quantity sold
    Db.ExecSQL(QStringLiteral("UPDATE TT_IVE SET QTDPEN = 12 WHERE NUMITE = 1 AND SEQUEN IN"
                              " (SELECT SEQUEN FROM TT_VEN WHERE NUMNOT = '   361')"));
    Pesquisa();
    TDataSet& n = dm->qrDinNotas;
    EXPECT_EQ(n.RecordCount(), 6);
    // ordered by customer name: CONSTRUTORA HORIZONTE first
    n.First();
    EXPECT_EQ(n.FieldByName(QStringLiteral("CLIENTE"))->AsString(),
              QStringLiteral("CONSTRUTORA HORIZONTE LTDA HORIZONTE"));
    // Item 2 has 3 delivered and item 3 has 2 separated, so each origin of a quantity is seen
    // apart from the others. Item 5 is sold by the sheet and ordered in packs of 12, which is why
    // its factor is the one that differs from 1.
    const struct {
        int Item;
        double Entregar, QtdFut, JaEnt, Sep, FatCon;
    } casos[] = {{1, 4, 6, 0, 0, 1}, {2, 2, 3, 3, 0, 1}, {3, 2, 4, 0, 2, 1}, {5, 0, 24, 0, 0, 12}};
    for (const auto& c : casos) {
        ASSERT_TRUE(n.Locate(QStringLiteral("DOCUME;NUMITE"), {QStringLiteral("001/1-361"), c.Item}));
        EXPECT_DOUBLE_EQ(n.FieldByName(QStringLiteral("ENTREGAR"))->AsFloat(), c.Entregar) << c.Item;
        EXPECT_DOUBLE_EQ(n.FieldByName(QStringLiteral("QTDPEN"))->AsFloat(), c.Entregar) << c.Item;
        EXPECT_DOUBLE_EQ(n.FieldByName(QStringLiteral("QTDFUT"))->AsFloat(), c.QtdFut) << c.Item;
        EXPECT_DOUBLE_EQ(n.FieldByName(QStringLiteral("QTDJAENT"))->AsFloat(), c.JaEnt) << c.Item;
        EXPECT_DOUBLE_EQ(n.FieldByName(QStringLiteral("QTDSEP"))->AsFloat(), c.Sep) << c.Item;
        EXPECT_DOUBLE_EQ(n.FieldByName(QStringLiteral("FATCON"))->AsFloat(), c.FatCon) << c.Item;
        EXPECT_EQ(n.FieldByName(QStringLiteral("DESC_TIPENT"))->AsString(), QStringLiteral("Entrega Futura"));
    }
    // the three addresses of the customer and the volume of the brushes came too
    EXPECT_EQ(dm->qrDin_End.RecordCount(), 4);
    EXPECT_EQ(dm->qrDin_Ivo.RecordCount(), 1);

    // a filter with a quote in it is a value, never SQL
    TFiltrosEntregaFutura f;
    f.Documento = true;
    // Put into the SQL as text, this would make the condition true and bring rows back. As a value
    // it matches no series, and a search that finds nothing returns false.
    f.CodSer = QStringLiteral("1' OR '1'='1");
    EXPECT_FALSE(dm->Pesquisa(f));
    f.CodSer = QStringLiteral("1 ");
    f.NumNot = QStringLiteral("   362");
    ASSERT_TRUE(dm->Pesquisa(f));
    EXPECT_EQ(dm->qrDinNotas.RecordCount(), 1);
}

TEST_F(EntregaFutura, DivisaoProporcionalGuardaCadaTotal) {
    NV_REQUIRE_DB();
    // Round totals make the expected parts easy to follow: 3 of 10 takes 30 of 100 and leaves 70.
    Db.ExecSQL(QStringLiteral(
        "UPDATE TT_IVE SET VLRMOV = 100, VLRDES = 10, BASICM = 100, VLRICM = 18, VLRFRE = 7"
        " WHERE SEQUEN IN (SELECT SEQUEN FROM TT_VEN WHERE NUMNOT = '   361') AND NUMITE = 1"));
    // The branch's stock location for type 0, which the new line must carry in CODMUL.
    Db.ExecSQL(QStringLiteral("UPDATE TD_FIL SET MUL_TIPENT0 = 1 WHERE CODFIL = '001'"));
    Pesquisa();
    // The totals are read before the write, because afterwards they exist only as the sum of two
    // rows.
    const double antes = Num(Ive(1, "VLRMOV")), icmAntes = Num(Ive(1, "VLRICM")),
                 linhaAntes = Num(Ior(1, "VLRICM")), freteAntes = Num(Ior(1, "VLRFRE"));
    Muda(1, 3, "0");
    EXPECT_TRUE(Confirma().isEmpty());
    // the new item 6 and the new line 6 of the new type
    EXPECT_DOUBLE_EQ(Num(Ive(6, "VLRMOV")), 30.00);
    EXPECT_DOUBLE_EQ(Num(Ive(1, "VLRMOV")), 70.00);
    EXPECT_DOUBLE_EQ(Num(Ive(6, "QTDMOV")), 3);
    EXPECT_DOUBLE_EQ(Num(Ive(1, "QTDMOV")), 7);
    EXPECT_DOUBLE_EQ(Num(Ive(1, "QTDFUT")), 7);
    EXPECT_EQ(Valor(Ive(1, "FLGFUT")).toString(), QStringLiteral("E"));
    EXPECT_TRUE(Valor(Ive(6, "FLGFUT")).isNull());
    // What the new item takes and what the old one keeps must add up to the former total, with no
    // cent lost or gained by rounding: 18 becomes 5.40 and 12.60.
    EXPECT_DOUBLE_EQ(Num(Ive(6, "VLRICM")) + Num(Ive(1, "VLRICM")), icmAntes);
    EXPECT_DOUBLE_EQ(Num(Ive(6, "VLRDES")) + Num(Ive(1, "VLRDES")), 10);
    EXPECT_DOUBLE_EQ(antes, 100);
    EXPECT_DOUBLE_EQ(Num(Ior(6, "VLRICM")) + Num(Ior(1, "VLRICM")), linhaAntes);
    EXPECT_DOUBLE_EQ(Num(Ior(6, "VLRFRE")) + Num(Ior(1, "VLRFRE")), freteAntes);
    EXPECT_DOUBLE_EQ(Num(Ior(6, "QTDITE")), 3);
    EXPECT_DOUBLE_EQ(Num(Ior(1, "QTDITE")), 7);
    EXPECT_EQ(Valor(Ior(6, "TIPENT")).toInt(), 0);
    EXPECT_EQ(Valor(Ior(6, "FLGEST")).toString(), QStringLiteral("E"));
    EXPECT_EQ(Valor(Ior(6, "CODMUL")).toInt(), 1);
    EXPECT_EQ(Valor(Ior(6, "NUMIVE")).toInt(), 6);
    // the receipt shows the new type's description
    EXPECT_EQ(dm->qrDinNotas.FieldByName(QStringLiteral("DESC_TIPENT"))->AsString(),
              QStringLiteral("Cliente Leva"));

    // the item handled is not offered again
    Pesquisa();
    // A split item leaves the search even though 7 of it are still future. A release that keeps
    // type "5" behaves differently and is offered again.
    EXPECT_FALSE(dm->qrDinNotas.Locate(QStringLiteral("DOCUME;NUMITE"), {QStringLiteral("001/1-361"), 1}));
}

TEST_F(EntregaFutura, TercoArredondadoELinhaEmOutraUnidade) {
    NV_REQUIRE_DB();
    // Three sold with none delivered, so that releasing one asks for a third of 100, which has no
    // exact value in cents.
    Db.ExecSQL(QStringLiteral(
        "UPDATE TT_IVE SET VLRMOV = 100, QTDMOV = 3, QTDFUT = 3, QTDPEN = 3"
        " WHERE SEQUEN IN (SELECT SEQUEN FROM TT_VEN WHERE NUMNOT = '   361') AND NUMITE = 2"));
    Db.ExecSQL(QStringLiteral(
        "UPDATE TT_IOR SET QTDITE = 3, VLRCUS = 100, VLRPGT = 200 WHERE NUMPED = '00000361' AND NUMITE = 2"));
    Db.ExecSQL(QStringLiteral("UPDATE TT_IVEXIPE SET QTDENC = CASE FLGEST WHEN 'A' THEN 3 ELSE 4 END"
                              " WHERE NUMPED = '00000361'"));
    // Type 2 has a stock location and type 3 has none, so one write covers both cases.
    Db.ExecSQL(QStringLiteral("UPDATE TD_FIL SET MUL_TIPENT2 = 2, MUL_TIPENT3 = NULL WHERE CODFIL = '001'"));
    Pesquisa();
    // Two rows go into the same write. The sale has items 1 to 5, so the new ones are numbered 6
    // and 7 in the order the rows are handled.
    Muda(2, 1, "2");
    Muda(5, 24, "3");
    EXPECT_TRUE(Confirma().isEmpty());
    EXPECT_DOUBLE_EQ(Num(Ive(6, "VLRMOV")), 33.33);
    EXPECT_DOUBLE_EQ(Num(Ive(2, "VLRMOV")), 66.67);
    // the line's cost and paid value: the existing line loses the rounded third
    EXPECT_DOUBLE_EQ(Num(Ior(2, "VLRCUS")), 66.67);
    EXPECT_DOUBLE_EQ(Num(Ior(2, "VLRPGT")), 133.33);
    EXPECT_DOUBLE_EQ(Num(Ior(6, "VLRCUS")), 33.33);
    EXPECT_DOUBLE_EQ(Num(Ior(6, "VLRPGT")), 66.67);
    // each new line takes its type's stock location, none configured giving 0
    EXPECT_EQ(Valor(Ior(6, "CODMUL")).toInt(), 2);
    // Compared as text, because a null would also turn into 0 through toInt and hide a column left
    // empty.
    EXPECT_EQ(Valor(Ior(7, "CODMUL")).toString(), QStringLiteral("0"));
    // 24 sheets are 2 packs of 12: the whole line
    EXPECT_DOUBLE_EQ(Num(Ive(7, "QTDMOV")), 24);
    EXPECT_DOUBLE_EQ(Num(Ior(7, "QTDITE")), 2);
    // Releasing 24 of 24 leaves nothing in the old line and item, so both are cancelled instead of
    // reduced.
    EXPECT_EQ(Valor(Ior(5, "FLGEST")).toString(), QStringLiteral("C"));
    EXPECT_EQ(Valor(Ive(5, "SITMOV")).toString(), QStringLiteral("C"));
    // The links hold 3 and 4, and the 24 sheets released cover both.
    EXPECT_EQ(
        Num(QStringLiteral("SELECT COUNT(*) FROM TT_IVEXIPE WHERE NUMPED = '00000361' AND FLGEST = 'C'")), 2);
}

TEST_F(EntregaFutura, FreteDaLinhaPelaQuantidadeVendida) {
    NV_REQUIRE_DB();
    // the sheets' line holds 3 packs of the 24 sheets sold: its freight goes by the sale's
    // quantity, its other values by the packs released
    Db.ExecSQL(QStringLiteral("UPDATE TT_IOR SET QTDITE = 3, QTDENT = 3, VLRFRE = 12, BASICM = 30"
                              " WHERE NUMPED = '00000361' AND NUMITE = 5"));
    Pesquisa();
    Muda(5, 12, "0");
    EXPECT_TRUE(Confirma().isEmpty());
    // Half of 12 by sheets. Split by packs, the freight would be 4 and 8.
    EXPECT_DOUBLE_EQ(Num(Ior(6, "VLRFRE")), 6);
    EXPECT_DOUBLE_EQ(Num(Ior(5, "VLRFRE")), 6);
    EXPECT_DOUBLE_EQ(Num(Ior(6, "BASICM")), 10);
    EXPECT_DOUBLE_EQ(Num(Ior(5, "BASICM")), 20);
    EXPECT_DOUBLE_EQ(Num(Ior(6, "QTDITE")), 1);
    EXPECT_DOUBLE_EQ(Num(Ior(5, "QTDITE")), 2);
}

TEST_F(EntregaFutura, ParteSobEncomendaComAsFuncionalidadesDaLoja) {
    NV_REQUIRE_DB();
    PreparaItemComImpostos();
    Db.ExecSQL(QStringLiteral("UPDATE TD_FIL SET MUL_TIPENT7 = 3 WHERE CODFIL = '001'"));
    Pesquisa();
    Muda(1, 3, "7");
    EXPECT_TRUE(Confirma().isEmpty());
    // the packages taken off, the whole packs counted and the taxes of the functionalities shared
    EXPECT_DOUBLE_EQ(Num(Ive(1, "EMBQTD")), 3.5);
    // The count of whole packs stays whole: 7 divides into 2 and 5, where a plain share of 3 in 10
    // would be 2.1 and 4.9.
    EXPECT_DOUBLE_EQ(Num(Ive(6, "QTDMPB")), 2);
    EXPECT_DOUBLE_EQ(Num(Ive(1, "QTDMPB")), 5);
    const struct {
        const char* coluna;
        double novo, antigo;
    } partes[] = {{"SUBSTT_FUT", 3, 7}, {"BASEFE", 15, 35}, {"VLREFE", 2.7, 6.3}};
    for (const auto& p : partes) {
        EXPECT_DOUBLE_EQ(Num(Ive(6, p.coluna)), p.novo) << p.coluna;
        EXPECT_DOUBLE_EQ(Num(Ive(1, p.coluna)), p.antigo) << p.coluna;
    }
    // Rates are copied to the new item as they are, since a percentage does not shrink with the
    // quantity.
    EXPECT_DOUBLE_EQ(Num(Ive(6, "REDEFE")), 12.5);
    EXPECT_DOUBLE_EQ(Num(Ive(6, "PEREFE")), 18);
    // the part ordered is future and pending at once, and done for the fulfilment
    EXPECT_DOUBLE_EQ(Num(Ive(6, "QTDFUT")), 3);
    EXPECT_DOUBLE_EQ(Num(Ive(6, "QTDPEN")), 3);
    EXPECT_EQ(Valor(Ive(6, "FLGFUT")).toString(), QStringLiteral("E"));
    EXPECT_DOUBLE_EQ(Num(Ive(1, "QTDMOV")), 7);
    EXPECT_DOUBLE_EQ(Num(Ive(1, "QTDFUT")), 7);
    // The old item has nothing separated, so nothing of it stays pending once the part moves to
    // another type.
    EXPECT_DOUBLE_EQ(Num(Ive(1, "QTDPEN")), 0);
    EXPECT_EQ(Valor(Ive(1, "FLGFUT")).toString(), QStringLiteral("E"));
    EXPECT_EQ(Valor(Ior(6, "TIPENT")).toInt(), 7);
    EXPECT_EQ(Valor(Ior(6, "CODMUL")).toInt(), 3);
    EXPECT_DOUBLE_EQ(Num(Ior(1, "QTDITE")), 7);
}

TEST_F(EntregaFutura, SemAsFuncionalidadesSuasColunasFicamComoEstao) {
    NV_REQUIRE_DB();
    PreparaItemComImpostos();
    Db.ExecSQL(QStringLiteral("DELETE FROM TT_FUN WHERE NOMFUN IN ('SUBSTT_FUT', 'ICMSEFET', 'ALT_EMBQTD')"));
    // SetUp already read the functionalities while their rows existed, so without a second reading
    // the write would still share these columns.
    dm->LeFuncionalidades();
    Pesquisa();
    Muda(1, 3, "0");
    EXPECT_TRUE(Confirma().isEmpty());
    for (const char* c : {"SUBSTT_FUT", "BASEFE", "VLREFE", "REDEFE", "PEREFE"})
        EXPECT_DOUBLE_EQ(Num(Ive(6, c)), 0) << c << ": the database's default";
    // The old item keeps its full amounts, as no part was taken off. The sold quantity below still
    // drops to 7, which shows that the split itself took place.
    EXPECT_DOUBLE_EQ(Num(Ive(1, "SUBSTT_FUT")), 10);
    EXPECT_DOUBLE_EQ(Num(Ive(1, "BASEFE")), 50);
    EXPECT_DOUBLE_EQ(Num(Ive(1, "EMBQTD")), 5);
    EXPECT_DOUBLE_EQ(Num(Ive(1, "QTDMOV")), 7);
}

TEST_F(EntregaFutura, VinculosConsumidosPelaQuantidadeLiberada) {
    NV_REQUIRE_DB();
    // The link still to be ordered gets 3 and the one already ordered gets 4. They are counted in
    // sheets, like the quantity released, and not in packs.
    Db.ExecSQL(QStringLiteral("UPDATE TT_IVEXIPE SET QTDENC = CASE FLGEST WHEN 'A' THEN 3 ELSE 4 END"
                              " WHERE NUMPED = '00000361'"));
    Pesquisa();
    Muda(5, 12, "0"); // one pack of 12 of the 24 sheets
    EXPECT_TRUE(Confirma().isEmpty());
    EXPECT_DOUBLE_EQ(Num(Ior(5, "QTDITE")), 1);
    EXPECT_DOUBLE_EQ(Num(Ior(6, "QTDITE")), 1);
    EXPECT_DOUBLE_EQ(Num(Ior(5, "QTDENT")), 1);
    // 12 released: the link to order (3) is cancelled and the one ordered (4) too
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT STRING_AGG(FLGEST || ':' || QTDENC::NUMERIC(6,2), ' ' ORDER BY SEQUEN)"
                             " FROM TT_IVEXIPE WHERE NUMPED = '00000361'"))
            .toString(),
        QStringLiteral("C:3.00 C:4.00"));
}

// The released quantity uses up the links in turn: 3 of the 5 cancel the link still to be ordered,
// and the 2 left over bring the ordered one from 4 down to 2, with its state unchanged. A
// cancelled link keeps its quantity, so C:3.00 still shows the 3.
TEST_F(EntregaFutura, CincoLiberadosCancelamUmVinculoEReduzemOutro) {
    NV_REQUIRE_DB();
    Db.ExecSQL(QStringLiteral("UPDATE TT_IVEXIPE SET QTDENC = CASE FLGEST WHEN 'A' THEN 3 ELSE 4 END"
                              " WHERE NUMPED = '00000361'"));
    Pesquisa();
    Muda(5, 5, "0");
    EXPECT_TRUE(Confirma().isEmpty());
    // The order by SEQUEN and the cast to two decimals give the joined text one fixed form, so
    // both links are checked in a single comparison.
    EXPECT_EQ(
        Valor(QStringLiteral("SELECT STRING_AGG(FLGEST || ':' || QTDENC::NUMERIC(6,2), ' ' ORDER BY SEQUEN)"
                             " FROM TT_IVEXIPE WHERE NUMPED = '00000361'"))
            .toString(),
        QStringLiteral("C:3.00 E:2.00"));
}

TEST_F(EntregaFutura, ItemInteiroSobEncomenda) {
    NV_REQUIRE_DB();
    // Gives item 1 a volume that is not cancelled, so the last check can see it cancelled together
    // with its item.
    Db.ExecSQL(
        QStringLiteral("INSERT INTO TT_IVO (FILVOL, FILIVE, SEQIVE, NUMIVE, CONTEM, FLGEST, SIGNAT)"
                       " SELECT '001', CODFIL, SEQUEN, 1, 0, 'A', 2 FROM TT_VEN WHERE NUMNOT = '   361'"));
    Pesquisa();
    Muda(1, 10, "7");
    // All 10 go to the new type, so Muda's recalculation marks the original for cancelling. The
    // test stops here if it did not, since the results below belong to that path.
    ASSERT_EQ(dm->qrDinNotas.FieldByName(QStringLiteral("CANCELA_ORIGINAL"))->AsString(),
              QStringLiteral("T"));
    EXPECT_TRUE(Confirma().isEmpty());
    EXPECT_EQ(Valor(Ior(1, "FLGEST")).toString(), QStringLiteral("C"));
    EXPECT_EQ(Valor(Ive(1, "SITMOV")).toString(), QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(Num(Ive(1, "QTDFUT")), 0);
    EXPECT_DOUBLE_EQ(Num(Ive(1, "VLRMOV")), 899.00); // the cancelled item keeps its values
    EXPECT_DOUBLE_EQ(Num(Ive(6, "QTDFUT")), 10);
    EXPECT_DOUBLE_EQ(Num(Ive(6, "QTDPEN")), 10);
    EXPECT_EQ(Valor(Ive(6, "FLGFUT")).toString(), QStringLiteral("E"));
    // The new item takes the full value as well, so a sum over both rows without regard to SITMOV
    // would count 899.00 twice.
    EXPECT_DOUBLE_EQ(Num(Ive(6, "VLRMOV")), 899.00);
    EXPECT_EQ(Valor(QStringLiteral("SELECT FLGEST FROM TT_IVO WHERE NUMIVE = 1 AND SEQIVE IN"
                                   " (SELECT SEQUEN FROM TT_VEN WHERE NUMNOT = '   361')"))
                  .toString(),
              QStringLiteral("C"));
}

TEST_F(EntregaFutura, LiberacaoSemMudarTipoGravaFuturoELote) {
    NV_REQUIRE_DB();
    Pesquisa();
    // The type stays "5", so this is a release in place: the future quantity falls to 10 - 7 = 3,
    // the item keeps its 10 and no sixth item appears.
    Muda(1, 7, "5");
    EXPECT_TRUE(Confirma().isEmpty());
    EXPECT_DOUBLE_EQ(Num(Ive(1, "QTDFUT")), 3);
    EXPECT_DOUBLE_EQ(Num(Ive(1, "QTDMOV")), 10);
    EXPECT_EQ(Num(QStringLiteral("SELECT COUNT(*) FROM TT_IVE WHERE SEQUEN IN (SELECT SEQUEN FROM TT_VEN"
                                 " WHERE NUMNOT = '   361')")),
              5);
    Pesquisa();
    ASSERT_TRUE(dm->qrDinNotas.Locate(QStringLiteral("DOCUME;NUMITE"), {QStringLiteral("001/1-361"), 1}));
    // The released quantity survives the round trip: the new search works it out from what was
    // written and shows the same 7.
    EXPECT_DOUBLE_EQ(dm->qrDinNotas.FieldByName(QStringLiteral("ENTREGAR"))->AsFloat(), 7);
}

TEST_F(EntregaFutura, FalhaNaSegundaLinhaDesfazTudo) {
    NV_REQUIRE_DB();
    Pesquisa();
    // The first row is valid and would be written if it stood alone, so what becomes of it shows
    // whether the two rows share one transaction.
    Muda(1, 3, "0");
    Muda(2, 5, "5");
    // another workstation releases item 2 after the search
    TCustomConnection outra(QStringLiteral("outra"));
    database_->Configure(outra);
    outra.Connect();
    // The search saw 3 as the future quantity of item 2, so the value held in the row is now out
    // of date. The check of the rows in Confirma still passes; it is the write that must notice
    // the change.
    outra.ExecSQL(QStringLiteral("UPDATE TT_IVE SET QTDFUT = 1 WHERE SEQUEN IN (SELECT SEQUEN FROM TT_VEN"
                                 " WHERE NUMNOT = '   361') AND NUMITE = 2"));
    const QStringList erros = Confirma();
    // Stops the test if the count is wrong, because the two messages are read by index below:
    // first the row's own reason, then the general failure.
    ASSERT_EQ(erros.size(), 2);
    EXPECT_TRUE(erros[0].startsWith(QStringLiteral("O item 001/1-361-2 foi alterado em outra estação")))
        << erros[0].toStdString();
    EXPECT_EQ(erros[1], QStringLiteral("Não foi possível efetuar a gravação!"));
    // nothing of the first row stayed
    EXPECT_DOUBLE_EQ(Num(Ive(1, "VLRMOV")), 899.00);
    EXPECT_DOUBLE_EQ(Num(Ive(1, "QTDMOV")), 10);
    EXPECT_TRUE(Valor(Ive(6, "QTDMOV")).isNull());
    EXPECT_TRUE(Valor(Ior(6, "QTDITE")).isNull());
    // The failed write must also close its transaction, or later work on this connection would run
    // inside it.
    EXPECT_FALSE(Db.InTransaction());
}

} // namespace

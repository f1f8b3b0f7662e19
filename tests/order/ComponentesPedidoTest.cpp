// Kits and tints as component lists on the demo database: dispense quantities worked out in
// NUMERIC, kit totals, components without a stock row, the kit detail button and its dialog.

#include "TelaPedidoTeste.h"

#include "order/NVFDETKIT.h"
#include "order/NVUDialogosComponentes.h"
#include "platform/DBGrid.h"
#include "support/GuiApp.h"

#include <QApplication>
#include <QLabel>

namespace {

// The fixture keeps the key of the one document a test opens, and the handlers that stand in for
// the component dialogs. Those handlers are shared beyond a single test and the tests fill them
// with lambdas that capture their own locals by reference, so they are emptied on both sides of
// each test.
struct ComponentesTeste : TelaPedidoTeste {
    TChavePedido chave;

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        // A skip in the base set-up only returns from the base function, so it has to be asked for
        // here before the rest of the set-up goes on.
        if (IsSkipped()) return;
        DesfazNoFim();
        DialogosComponentes() = TDialogosComponentes{};
    }
    void TearDown() override {
        // Emptied before the base tears the screen down, because a handler left here would point
        // at locals of a finished test.
        DialogosComponentes() = TDialogosComponentes{};
        TelaPedidoTeste::TearDown();
    }
    // A document whose lines are the grades given; line n has quantity 1 + n mod 5.
    void Abre(const std::vector<TGradeTeste>& Grades) {
        Cria();
        TDocumentoTeste d;
        // One line per grade, so the position in the list decides the quantity: a single grade
        // gets 1 + 1 = 2, a second one 1 + 2 = 3. The totals expected in the tests rest on these
        // numbers.
        d.Itens = int(Grades.size());
        d.Grades = Grades;
        chave = CriaDocumentoTeste(Db, d);
        dm->AbreQueryPedido(chave.CODFIL, chave.TIPPED, chave.NUMPED);
        dm->AbreQueryItens(chave.CODFIL, chave.TIPPED, chave.NUMPED, "001", "1", chave.CODFIL);
    }
    // A formula of the tinting system with a base (putty, 2.5 per unit) and two colorants
    // (brush 0.05 and roller 0.0154 per unit).
    void CriaFormula(const QString& Seq, int Sistin, const QString& Codext) {
        // The three rows that the formula's items refer to by ID. The IDs carry Seq (BT1, CT1 and
        // DT1 for T1), so several formulas can stand side by side in one test.
        ExecutaSQL(Db, "INSERT INTO TT_GRAXSC (CODFIL, ID, FILMAT, CODMAT, CODCOR, CODTAM, COD_BASE) VALUES "
                       "('001', 'B" +
                           Seq +
                           "', '001', '  401', 0, 0, 3), "
                           "('001', 'C" +
                           Seq +
                           "', '001', '  601', 0, 0, 0), "
                           "('001', 'D" +
                           Seq + "', '001', '  201', 0, 0, 0)");
        // An empty Codext is stored as NULL and not as an empty text; the tests use it for a tint
        // without an external code.
        ExecutaSQL(Db,
                   "INSERT INTO TT_TIN (CODFIL, SEQUEN, DESMAT, ESPMAT, SISTIN, CODEXT) VALUES ('001', '" +
                       Seq + "', 'TINTA PREPARADA', 'VERDE', " + QString::number(Sistin) + ", " +
                       (Codext.isEmpty() ? QStringLiteral("NULL") : "'" + Codext + "'") + ")");
        // A colorant is item 1 and the base is item 2, so a list that merely followed NUMITE would
        // not begin with the base. Item 4 is inactive and points at the same row as item 1: it
        // would show up as a second brush if FLGATI were ignored.
        ExecutaSQL(
            Db, "INSERT INTO TT_ITI (CODFIL, SEQUEN, NUMITE, QTDITE, TIPITI, FILCXS, ID_CXS, FLGATI) VALUES "
                "('001', '" +
                    Seq + "', 1, 0.05, 'C', '001', 'C" + Seq +
                    "', 'T'), "
                    "('001', '" +
                    Seq + "', 2, 2.5, 'B', '001', 'B" + Seq +
                    "', 'T'), "
                    "('001', '" +
                    Seq + "', 3, 0.0154, 'C', '001', 'D" + Seq +
                    "', 'T'), "
                    "('001', '" +
                    Seq + "', 4, 0.3, 'C', '001', 'C" + Seq + "', 'F')");
    }
    // Reads one column of the component list from top to bottom, in the order the list was opened
    // with, so the tests can check order and content together. The cursor is left at the end.
    QStringList Coluna(const char* Campo) {
        QStringList r;
        TDataSet& k = dm->qr_KITXGRA;
        for (k.First(); !k.Eof(); k.Next())
            r << k.FieldByName(QLatin1String(Campo))->AsString();
        return r;
    }
    std::vector<double> Numeros(const char* Campo) {
        std::vector<double> r;
        TDataSet& k = dm->qr_KITXGRA;
        for (k.First(); !k.Eof(); k.Next())
            r.push_back(k.FieldByName(QLatin1String(Campo))->AsFloat());
        return r;
    }
};

// Product codes are texts filled with blanks on the left to five characters, and the blanks are
// part of the key.
const TGradeTeste kKitAcabamento{"001", "  910", 0, 0};
const TGradeTeste kCimento{"001", "  501", 0, 0};

} // namespace

TEST_F(ComponentesTeste, DispenseQuantitiesAreTruncatedFromExactDivisions) {
    NV_REQUIRE_DB();
    Abre({kCimento});
    CriaFormula(QStringLiteral("T1"), 0, QStringLiteral("EXT-1"));
    // T2 differs from T1 in the tinting system, 1 instead of 0, which doubles the divisor of the
    // colorants from 0.154 to 0.308. Its second colorant is again an exact division: 0.0154 /
    // 0.308 = 0.05.
    CriaFormula(QStringLiteral("T2"), 1, QString());
    struct Caso {
        const char* Seq;
        QStringList Tipos, Dispensa;
    } casos[] = {
        // SelfColor: 0.05 / 0.154 = 0.3246.., 0.0154 / 0.154 = 0.1 exactly (a double gives 0.09)
        {"T1", {"B", "C", "C"}, {"1", "0.32", "0.1"}},
        // ShotColor: 0.05 / 0.308 = 0.1623..
        {"T2", {"B", "C", "C"}, {"1", "0.16", "0.05"}},
    };
    for (const Caso& c : casos) {
        pedido->AbreComponentesTinta(QStringLiteral("001"), QLatin1String(c.Seq));
        EXPECT_EQ(Coluna("TIPITI"), c.Tipos) << c.Seq; // bases first; the inactive one is left out
        QStringList dispensa;
        // QString::number writes six significant digits at most, so the quantities can be compared
        // as the short decimals listed above.
        for (const double v : Numeros("QTDDPS"))
            dispensa << QString::number(v);
        EXPECT_EQ(dispensa, c.Dispensa) << c.Seq;
        // the line holds 2 bags of cement: 2 x 2.5 and 2 x 0.05 (kept to its decimals)
        EXPECT_EQ(Numeros("QTDTOT").front(), 5.0) << c.Seq;
        EXPECT_EQ(Numeros("QTDTOT").at(1), 0.1) << c.Seq;
    }
    // The loop ended on T2, which has no external code, so T1 has to be opened again before its
    // code can be read.
    pedido->AbreComponentesTinta(QStringLiteral("001"), QStringLiteral("T1"));
    EXPECT_EQ(Coluna("CODEXT").first(), QStringLiteral("EXT-1"));
    // the component key is also under the kit variant's names, for the stock checks
    EXPECT_EQ(Coluna("CODITE"), (QStringList{"  401", "  601", "  201"}));
}

TEST_F(ComponentesTeste, KitTotalsAndComponentsWithoutStockRow) {
    NV_REQUIRE_DB();
    // the brush has no stock row at the branch: it is still a component, with stock 0
    ExecutaSQL(Db, "DELETE FROM TT_SAL WHERE CODFIL = '001' AND FILMAT = '001' AND CODMAT = '  601'");
    Abre({kKitAcabamento, kKitAcabamento}); // quantities 2 and 3
    TDataSet& it = dm->qr_Item;
    // The totals follow the current line of the document. On the last line they are 3 times the
    // kit's recipe; on the first one the brushes would come to 2 x 2 = 4 and not to 6.
    it.Last();
    ASSERT_EQ(it.FieldByName("QTDITE")->AsFloat(), 3.0);
    ASSERT_TRUE(pedido->CarregaComponentesItem("001", "  910", 0, 0, QString(), QString(), false));
    // ordered by description: putty, brush, roller
    EXPECT_EQ(Coluna("CODITE"), (QStringList{"  401", "  601", "  201"}));
    EXPECT_EQ(Numeros("QTDITE").at(1), 2.0);
    EXPECT_EQ(Numeros("QTDTOT").at(1), 6.0); // 3 kits x 2 brushes
    EXPECT_EQ(Numeros("QTDEST").at(1), 0.0);
    EXPECT_EQ(Numeros("ESTOQUE").at(0), 28.0); // putty: 30 less 2 reserved
    EXPECT_EQ(Numeros("QTDDPS").at(0), 0.0);
    EXPECT_TRUE(Coluna("CODEXT").at(0).isEmpty());
    EXPECT_TRUE(dm->qr_KITXGRA.FieldByName("QTDTOT")->DisplayFormat.endsWith(QLatin1String(".###0")))
        << "display formats are set outside the test mode";

    // test mode: the answer only, the list closed again
    EXPECT_TRUE(pedido->CarregaComponentesItem("001", "  910", 0, 0, QString(), QString(), true));
    EXPECT_FALSE(dm->qr_KITXGRA.Active());
    // not a kit, not the tint product
    EXPECT_FALSE(pedido->CarregaComponentesItem("001", "  501", 0, 0, QString(), QString(), false));
    // A negative answer also leaves the list closed, so a caller may read components only after a
    // true one.
    EXPECT_FALSE(dm->qr_KITXGRA.Active());
    EXPECT_TRUE(pedido->EhProdutoKit("001", "  900", 0, 0));
    EXPECT_FALSE(pedido->EhProdutoKit("001", "  501", 0, 0));
}

TEST_F(ComponentesTeste, KitWhoseComponentsAllLackStockIsStillAKit) {
    NV_REQUIRE_DB();
    // With all three stock rows gone, a component query that required a stock row would return
    // nothing and the product would pass for one that is no kit.
    ExecutaSQL(Db, "DELETE FROM TT_SAL WHERE CODFIL = '001' AND CODMUL = 0 AND FILMAT = '001' "
                   "AND CODMAT IN ('  401', '  601', '  201')");
    Abre({kKitAcabamento});
    QString titulo;
    int componentes = 0;
    // Takes the place of the dialog window. The rows are counted inside the handler because the
    // list is open only while it runs.
    DialogosComponentes().DetalheKit = [&](TDataSet& k, const QString& t) {
        titulo = t;
        for (k.First(); !k.Eof(); k.Next())
            ++componentes;
    };
    pedido->btnDETKITClick();
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().join(" | ").toStdString();
    EXPECT_EQ(componentes, 3);
    EXPECT_EQ(titulo, QStringLiteral("KIT ACABAMENTO MASSA 25KG, DOIS PINCÉIS E UM ROLO"));
    EXPECT_FALSE(dm->qr_KITXGRA.Active()) << "the dialog's list is closed afterwards";
}

TEST_F(ComponentesTeste, DetailButtonOnAProductThatIsNoKit) {
    NV_REQUIRE_DB();
    Abre({kCimento});
    bool mostrou = false;
    // The handler only notes that it was called; for a product that is no kit the message has to
    // come instead of the dialog.
    DialogosComponentes().DetalheKit = [&](TDataSet&, const QString&) { mostrou = true; };
    pedido->btnDETKITClick();
    EXPECT_FALSE(mostrou);
    EXPECT_EQ(Mensagens(), QStringList{QStringLiteral("Produto não é um Kit!")});
}

TEST_F(ComponentesTeste, ComponentsInsideTheSaveRunUnderTheirOwnSavepoint) {
    NV_REQUIRE_DB();
    Abre({kKitAcabamento});
    // inside the save's transaction, a list that cannot be read answers false and the
    // transaction goes on
    TTransactionGuard gravacao(&Db);
    // Renaming a column the component query uses makes the server refuse that query. PostgreSQL
    // takes such a change inside a transaction, so it can be reverted below.
    ExecutaSQL(Db, "ALTER TABLE TT_KIT RENAME COLUMN SEQUEN TO SEQUEN_X");
    EXPECT_FALSE(pedido->CarregaComponentesItem("001", "  910", 0, 0, QString(), QString(), false));
    // After an error PostgreSQL rejects every further statement until a rollback, at least to a
    // savepoint. That this count is answered shows that the failed read was undone on its own.
    EXPECT_EQ(ValorSQL(Db, "SELECT COUNT(*) FROM TT_KIT WHERE CODMAT = '  910'"), QStringLiteral("3"));
    ExecutaSQL(Db, "ALTER TABLE TT_KIT RENAME COLUMN SEQUEN_X TO SEQUEN");
    EXPECT_TRUE(pedido->CarregaComponentesItem("001", "  910", 0, 0, QString(), QString(), true));
}

TEST_F(ComponentesTeste, DetailDialogShowsTheDispenseColumnOnlyForCodedTints) {
    NV_REQUIRE_DB();
    // The dialog is a widget, and Qt needs its application object before the first widget is made.
    EnsureApp();
    Abre({kCimento});
    CriaFormula(QStringLiteral("T3"), 0, QStringLiteral("EXT-3"));
    // T3 and T4 differ in the external code alone, so that code is what decides about the column.
    CriaFormula(QStringLiteral("T4"), 0, QString());
    struct Caso {
        const char* Seq;
        bool Mostra;
    } casos[] = {{"T3", true}, {"T4", false}};
    for (const Caso& c : casos) {
        pedido->AbreComponentesTinta(QStringLiteral("001"), QLatin1String(c.Seq));
        TfrmDetKit janela(dm->qr_KITXGRA, QStringLiteral("TINTA"));
        const int coluna = janela.grdKITXPRO->ColumnIndex(QStringLiteral("QTDDPS"));
        // The column must exist even when hidden; the index is checked first because the next call
        // uses it.
        ASSERT_GE(coluna, 0);
        EXPECT_EQ(janela.grdKITXPRO->ColumnShown(coluna), c.Mostra) << c.Seq;
        EXPECT_EQ(janela.grdKITXPRO->ColumnTitle(QStringLiteral("ESTOQUE")), QStringLiteral("Saldo Real"));
    }
    // A plain kit goes through the same dialog class and has no tint code either, so its dispense
    // column stays hidden.
    pedido->AbreComponentesKit("001", "  910", 0, 0);
    TfrmDetKit kit(dm->qr_KITXGRA, QStringLiteral("KIT"));
    EXPECT_FALSE(kit.grdKITXPRO->ColumnShown(kit.grdKITXPRO->ColumnIndex(QStringLiteral("QTDDPS"))));
    EXPECT_EQ(kit.pnKit->text(), QStringLiteral("KIT"));
}

TEST_F(ComponentesTeste, StockCheckOfAKitNamesTheComponentWithoutStock) {
    NV_REQUIRE_DB();
    ExecutaSQL(Db, "DELETE FROM TT_SAL WHERE CODFIL = '001' AND FILMAT = '001' AND CODMAT = '  601'");
    Abre({kKitAcabamento}); // 2 kits: 2 putties, 4 brushes, 2 rollers
    Sessao->ValidaEstoqueOrder = true;
    pedido->FPedidoEditavel = true;
    QStringList lista;
    const TValidacaoEstoqueRetorno r = pedido->ValidaEstoquePedido(lista, 1);
    EXPECT_FALSE(r.OK);
    TDataSet& a = pedido->dmAutorizacao().qrAUT;
    QStringList pedidos;
    for (a.First(); a.Active() && !a.Eof(); a.Next())
        pedidos << a.FieldByName("COMPLE")->AsString();
    // Each component is checked, but only the brush is short: 2 kits x 2 brushes = 4, with nothing
    // in stock. The request names the kit first and the missing component after it.
    ASSERT_EQ(pedidos.size(), 1) << pedidos.join(" | ").toStdString();
    EXPECT_TRUE(pedidos.first().startsWith(QStringLiteral("No item: KIT ACABAMENTO")));
    EXPECT_TRUE(
        pedidos.first().contains(QStringLiteral(", falta(m) 4 UN para o produto PINCEL-2    (PINCEL 2")))
        << pedidos.first().toStdString();
}

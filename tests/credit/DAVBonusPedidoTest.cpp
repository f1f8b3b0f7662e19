// A bonus DAV written by a product redemption, opened in the order screen as a seller opens any
// DAV: the screen opened by name from the main window, the number typed into its number box and
// Enter. Its lines and totals are read from the window, and closing it untouched asks nothing.

#include "ProdutosBonus.h"
#include "order/JanelaPedidoTeste.h"

#include <QMdiSubWindow>

namespace {

// The order screen's window on the test's database (the order tests' own fixture).
class DAVBonusPedido : public JanelaPedidoTeste {
  protected:
    // Redeems the products for the partner as the OK of "Resgate de Bônus" does; the DAV number.
    QString Resgata(const QString& codigo, const std::vector<std::pair<QString, double>>& linhas) {
        std::vector<TProdutoBonus> produtos;
        for (const auto& [referencia, quantidade] : linhas)
            produtos.push_back(ProdutoBonus(Db, referencia, quantidade));
        TdmResgateBonus resgate(&Db);
        const Currency total = PreparaResgate(resgate, codigo, produtos);
        TAutorBonus autor;
        autor.FilialAtual = autor.FilialUsuario = QStringLiteral("001");
        autor.CodigoUsuario = QStringLiteral("  3");
        return resgate.GravaResgateProdutos(autor, "001", codigo, produtos, total, 10);
    }
};

} // namespace

// The town hall of Itapevi (an ICMS-exempt public customer) redeems 2 painting kits and 1 m of
// sandpaper; the seller opens the DAV by its number and sees the two lines at the purchase price,
// less the ICMS deducted, and the DAV's total equal to its lines'.
TEST_F(DAVBonusPedido, TheBonusDAVOpensInTheOrderScreenWithItsLinesAndTotals) {
    NV_REQUIRE_DB();
    Db.ExecSQL("INSERT INTO TT_BON (CODFIL, FILCLI, CODCLI, DATOPE, VLRLAN) VALUES "
               "('001', '001', '   571', CURRENT_DATE, 100)");
    const QString numero = Resgata(QStringLiteral("   571"), {{"BONUS-KIT", 2}, {"BONUS-LIXA", 1}});
    ASSERT_EQ(numero.size(), 8);

    Ativa();
    TJanelaPedido* j = AbreComTipo(QStringLiteral("O"));
    ASSERT_NE(j, nullptr);
    // the number as the seller reads it from the redemption's message, and Enter
    dialogos.script.Answers = {mrYes}; // the first number typed may ask to rebuild the price settings
    Clica(QStringLiteral("EditCodigo"));
    Escreve(numero);
    Tecla(Qt::Key_Return);
    ASSERT_EQ(dm->qr_Pedido.FieldByName(QStringLiteral("NUMPED"))->AsString(), numero)
        << Mensagens().toStdString();
    EXPECT_EQ(j->Texto(QStringLiteral("EditCodigo")), numero);

    TwwDBGrid* g = j->Grade(QStringLiteral("gd_Item"));
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->model()->rowCount(), 2) << Mensagens().toStdString();
    auto celula = [&](int linha, const char* campo) {
        const int c = g->ColumnIndex(QLatin1String(campo));
        EXPECT_GE(c, 0) << campo;
        return g->model()->index(linha, c).data().toString().trimmed();
    };
    const struct {
        const char *ordite, *refpro, *qtdite, *vlrite, *vlrcus;
    } linhas[] = {{"1", "BONUS-KIT", "2,0000", "50,00", "82,00"},
                  {"2", "BONUS-LIXA", "1,0000", "2,50", "2,05"}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(celula(i, "ORDITE"), linhas[i].ordite);
        EXPECT_EQ(celula(i, "REFPRO"), linhas[i].refpro);
        EXPECT_EQ(celula(i, "QTDITE"), linhas[i].qtdite);
        EXPECT_EQ(celula(i, "VLRITE"), linhas[i].vlrite);
        EXPECT_EQ(celula(i, "VLRCUS"), linhas[i].vlrcus);
    }
    // the totals shown are the lines', the customer announced as the exempt entity it is
    EXPECT_EQ(j->Texto(QStringLiteral("lb_spc")), QString::fromUtf8("Entidade com Isenção de ICMS"));
    EXPECT_EQ(j->Texto(QStringLiteral("DBTOTAL")), "84,05");
    EXPECT_EQ(j->Texto(QStringLiteral("DBTOTITESUB")), "84,05");
    EXPECT_EQ(
        Db.SelectValue("SELECT VLRTOT FROM TT_ORC WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = :N",
                       {{"N", numero}})
            .toDouble(),
        84.05);

    // closed untouched, as the seller closes the window: nothing is asked and the window goes
    dialogos.script.Messages.clear();
    QMdiSubWindow* moldura = menu->FilhosMDI().value(0);
    ASSERT_NE(moldura, nullptr);
    EXPECT_TRUE(moldura->close());
    EXPECT_EQ(Mensagens(), QString());
    EXPECT_EQ(janela(), nullptr);
}

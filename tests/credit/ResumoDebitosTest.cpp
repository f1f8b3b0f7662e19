// The debt summary: whose debts a customer sees (a company's CNPJ root or its own document, a
// person's whole CPF, a foreign customer's partner key without cheques), what the date filters
// restrict, the total of the debt; and the screen driven through its window.

#include "TelaCredito.h"

#include "credit/nvfdebit.h"
#include "foundation/nvcFiltroData.h"
#include "foundation/nvcItemFiltroData.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {

class ResumoDebitos : public TelaCredito {
  protected:
    QStringList Coluna(TDataSet& q, const char* campo) {
        QStringList r;
        for (q.First(); !q.Eof(); q.Next())
            r << q.FieldByName(campo)->AsString().trimmed();
        q.First();
        return r;
    }
    TTotaisDebito Pesquisa(const QString& codigo, bool soEste = false, const TPesquisaDebitos& base = {}) {
        EXPECT_TRUE(dm.AbreCliente("001", codigo));
        TPesquisaDebitos p = base;
        p.SoEsteDocumento = soEste;
        return dm.Pesquisa(p);
    }
    TdmDebitos dm{&geral};
};

TEST_F(ResumoDebitos, ACompanySeesEveryBranchOfItsRootUnlessOnlyItsOwnDocumentIsAsked) {
    NV_REQUIRE_DB();
    struct Caso {
        bool soEste;
        QStringList abertas, naoFaturados, cheques, limites;
        double total;
    } casos[] = {
        {false,
         {"502/1", "502/2", "503/1"},
         {"4698", "4702", "4731"},
         {"000045", "000298", "000310", "000452"},
         {"11444777000161", "11444777000161", "11444777000242"},
         2240 + 1015 + 300 + 650 + 1369.90 + 900},
        {true,
         {"502/1", "502/2"},
         {"4698", "4731"},
         {"000298", "000310", "000452"},
         {"11444777000161", "11444777000161"},
         1600 + 735 + 300 + 500 + 1369.90 + 900},
    };
    for (const Caso& c : casos) {
        const TTotaisDebito t = Pesquisa("   101", c.soEste);
        EXPECT_EQ(Coluna(dm.qr_FatAberto, "DOCUME"), c.abertas);
        EXPECT_EQ(Coluna(dm.qr_NaoFat, "CUPFIS"), c.naoFaturados);
        QStringList cheques;
        for (const QString& ch : Coluna(dm.qr_Cheques, "CHEQUE"))
            cheques << ch.section('.', -1);
        cheques.sort();
        EXPECT_EQ(cheques, c.cheques);
        EXPECT_EQ(Coluna(dm.qr_Limite, "NUMDOC"), c.limites);
        EXPECT_NEAR(t.Total(), c.total, 0.001);
        // cash sales go by the partner key either way (with the invoice maintenance's demo invoice 703,
        // paid by cheque 000452)
        EXPECT_EQ(Coluna(dm.qr_AVista_A, "CUPFIS"), (QStringList{"1/000-703", "1/000-202"}));
    }
}

TEST_F(ResumoDebitos, APersonIsMatchedByTheWholeCpfAndAForeignerByKeyWithoutCheques) {
    NV_REQUIRE_DB();
    // Elisa's CPF shares its first eight digits with Maria da Silva's
    Pesquisa("   702");
    EXPECT_EQ(dm.Criterio(false), TdmDebitos::TCriterio::Documento);
    EXPECT_EQ(Coluna(dm.qr_NaoFat, "CUPFIS"), QStringList{"4688"});
    EXPECT_TRUE(Coluna(dm.qr_Cheques, "CHEQUE").isEmpty());
    EXPECT_EQ(Coluna(dm.qr_Limite, "NOMCLI"), QStringList{"ELISA MONTEIRO"});
    Pesquisa("    12");
    EXPECT_EQ(Coluna(dm.qr_Cheques, "FLGEST"), QStringList{"Devolvido"}) << "only Maria's returned cheque";
    EXPECT_FALSE(Coluna(dm.qr_NaoFat, "CUPFIS").contains("4688")) << "not Elisa's debit";
    // the foreign customer
    const TTotaisDebito t = Pesquisa("    30");
    EXPECT_EQ(dm.Criterio(false), TdmDebitos::TCriterio::Chave);
    EXPECT_EQ(Coluna(dm.qr_NaoFat, "CUPFIS"), QStringList{"4690"});
    EXPECT_TRUE(Coluna(dm.qr_Cheques, "CHEQUE").isEmpty()) << "his cheque is not listed";
    EXPECT_DOUBLE_EQ(t.ChePend, 0);
    // no document, or an unknown kind of customer: the partner key
    geral.ExecSQL("UPDATE TT_CLI SET ESTRAN = NULL WHERE FILCLI = '001' AND CODCLI = '   101'");
    Pesquisa("   101");
    EXPECT_EQ(dm.Criterio(false), TdmDebitos::TCriterio::Chave);
    EXPECT_EQ(Coluna(dm.qr_FatAberto, "DOCUME"), (QStringList{"502/1", "502/2"}));
}

TEST_F(ResumoDebitos, DateFiltersRestrictOnlyPaidInvoicesAndSettledOrCancelledSales) {
    NV_REQUIRE_DB();
    TPesquisaDebitos p;
    p.FiltroFaturados = {{"Emissão", "DATHOR", true, false, QDateTime(QDate(2026, 10, 15), QTime()), {}},
                         {"Vencimento", "DATVEN", false, false, {}, {}}};
    p.FiltroAVista = {{"Data", "DATHOR", false, true, {}, QDateTime(QDate(2026, 11, 30), QTime())}};
    Pesquisa("   101", false, p);
    EXPECT_TRUE(Coluna(dm.qr_FatPago, "DOCUME").isEmpty()) << "invoice 501 was issued on 01/10";
    EXPECT_EQ(Coluna(dm.qr_FatAberto, "DOCUME").size(), 3);
    // the cash sales of the São Paulo branch
    Pesquisa("   701", false, p);
    EXPECT_EQ(Coluna(dm.qr_AVista_Q, "CUPFIS"), QStringList{"1/000-411"});
    EXPECT_TRUE(Coluna(dm.qr_AVista_C, "CUPFIS").isEmpty()) << "cancelled on 01/12";
    EXPECT_EQ(Coluna(dm.qr_AVista_A, "CUPFIS"), QStringList{"1/000-413"}) << "open sales in full";
    // the two rows of the invoices' filter: either one
    p.FiltroFaturados[1] = {"Vencimento",
                            "DATVEN",
                            true,
                            true,
                            QDateTime(QDate(2026, 10, 20), QTime()),
                            QDateTime(QDate(2026, 10, 20), QTime())};
    Pesquisa("   101", false, p);
    EXPECT_EQ(Coluna(dm.qr_FatPago, "DOCUME"), QStringList{"501/1"});
    // a date alone as the upper bound takes in the whole of that day (501 was issued at 08:00)
    p.FiltroFaturados = {{"Emissão", "DATHOR", false, true, {}, QDateTime(QDate(2026, 10, 1), QTime())}};
    Pesquisa("   101", false, p);
    EXPECT_EQ(Coluna(dm.qr_FatPago, "DOCUME"), QStringList{"501/1"});
    // no row filled: no condition
    Pesquisa("   701");
    EXPECT_EQ(Coluna(dm.qr_AVista_C, "CUPFIS"), QStringList{"1/000-412"});
    p.FiltroAVista = {{"Data", "DATHOR", true, true, QDateTime(QDate(2026, 12, 2), QTime()),
                       QDateTime(QDate(2026, 12, 1), QTime())}};
    EXPECT_THROW(Pesquisa("   101", false, p), std::exception);
}

TEST_F(ResumoDebitos, TheScreenAddsUpTheDebt) {
    NV_REQUIRE_DB();
    TfrmDebitos tela(&dm);
    tela.LocalizaParceiro = Busca();
    tela.show();
    tela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&tela));
    QTest::keyClick(tela.ComboDlgCli, Qt::Key_F4);
    EXPECT_EQ(Textos(), QStringList{"Selecione o cliente."});
    EXPECT_FALSE(tela.pcDebitos->isEnabled());
    Parceiro(tela.cbCliFil, tela.ComboDlgCli, "001", "101");
    EXPECT_EQ(tela.DBNOMCLI->text(), "CONSTRUTORA HORIZONTE LTDA");
    // at 1366x768 the branch is shown whole, its arrow not covered by the code, and the date
    // filters' titles are not cut ("Vencimento")
    tela.resize(1366, 768);
    QCoreApplication::processEvents();
    EXPECT_GE(tela.cbCliFil->width(), tela.cbCliFil->sizeHint().width());
    EXPECT_FALSE(tela.cbCliFil->geometry().intersects(tela.ComboDlgCli->geometry()));
    EXPECT_GE(tela.FiltroDataFat->columnWidth(0),
              tela.FiltroDataFat->indentation() +
                  tela.FiltroDataFat->fontMetrics().horizontalAdvance(QStringLiteral("Vencimento")));
    QTest::keyClick(tela.ComboDlgCli, Qt::Key_F4);
    ASSERT_TRUE(tela.pcDebitos->isEnabled());
    EXPECT_FALSE(tela.btPesquisar->isEnabled());
    const QStringList totais{tela.lb_FatAbe->text(),  tela.lb_NaoFat->text(), tela.lb_CheDev->text(),
                             tela.lb_ChePend->text(), tela.lb_VenAbe->text(), tela.lb_TotDiv->text()};
    EXPECT_EQ(totais, (QStringList{"2.240,00", "1.015,00", "300,00", "950,00", "1.969,90", "6.474,90"}));
    EXPECT_EQ(tela.grdFatAberto->ColumnFooter("VLRLAN"), "-2.240,00");
    // the returned cheque painted red, the pending ones grey
    QAbstractItemModel* cheques = tela.grdCheques->model();
    ASSERT_GE(cheques->rowCount(), 2);
    for (int r = 0; r < cheques->rowCount(); ++r) {
        const bool devolvido = cheques->data(cheques->index(r, 0)).toString().trimmed() == "Devolvido";
        const QColor fundo =
            qvariant_cast<QBrush>(cheques->data(cheques->index(r, 1), Qt::BackgroundRole)).color();
        EXPECT_EQ(fundo == QColor(Qt::red), devolvido) << r;
    }
    EXPECT_EQ(TelaCredito::Coluna(tela.grdItensAberto, 1), QStringList{"ABC1D23"})
        << "the debits of invoice 502";
    tela.grdFatAberto->setFocus();
    QTest::keyClick(tela.grdFatAberto, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(TelaCredito::Coluna(tela.grdItensAberto, 1), QStringList{}) << "invoice 503 took no debit";
    // Esc undoes the search; only this document then
    QTest::keyClick(tela.grdFatAberto, Qt::Key_Escape);
    EXPECT_TRUE(tela.btPesquisar->isEnabled());
    EXPECT_EQ(tela.lb_TotDiv->text(), "0,00");
    QTest::mouseClick(tela.cb_IgnorarOutrasFiliais, Qt::LeftButton, {},
                      QPoint(6, tela.cb_IgnorarOutrasFiliais->height() / 2));
    QTest::mouseClick(tela.btPesquisar, Qt::LeftButton);
    EXPECT_EQ(tela.lb_TotDiv->text(), "5.404,90");
    QTest::keyClick(tela.grdFatAberto, Qt::Key_Escape);
    QTest::keyClick(tela.ComboDlgCli, Qt::Key_Escape);
    EXPECT_FALSE(tela.isVisible());
}

} // namespace

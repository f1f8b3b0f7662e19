// The receivables simulation through its window: the customer typed in, F4, the instalments
// valued at the date (fine and interest of the plan after the due date), the ticks (overdue
// ones at first, a click, the marking buttons), the totals, a new date, the refusals and the
// ledger entries of an instalment.

#include "TelaCredito.h"

#include "credit/NVDATUFIN.h"
#include "credit/NVDVISFI.h"
#include "credit/NVFSIMREC.h"
#include "credit/NVFVISFI.h"
#include "lookups/NVFLookup.h"

#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace {

class SimulacaoRecebimentos : public TelaCredito {
  protected:
    void SetUp() override {
        TelaCredito::SetUp();
        if (IsSkipped()) return;
        // a boleto sale of José Carlos: two instalments due yesterday, one today, one by card,
        // one by cheque
        geral.ExecSQL(
            "INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, FILCLI, CODCLI, FLGEST, FILPGT, "
            "CODPGT, DATHOR, VLRTOT) VALUES ('001', '000', '1', '   990', '       990', '001', '    13', "
            "'E', "
            "'001', '  3', TIMESTAMP '2026-11-14 10:00:00', 450)");
        geral.ExecSQL(
            "INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, VLRPAR, FLGEST, CARTAO, SEQCHE, "
            "TIPCOB, PORTAD) VALUES "
            "('001', '       990', 1, ' 0', TIMESTAMP '2026-12-14 00:00:00', 100, 'A', NULL, NULL, 'B', 1),"
            "('001', '       990', 2, ' 0', TIMESTAMP '2026-12-15 00:00:00', 100, 'A', NULL, NULL, 'B', 1),"
            "('001', '       990', 3, ' 0', TIMESTAMP '2026-12-15 00:00:00', 100, 'A', 'VISA', NULL, 'B', 1),"
            "('001', '       990', 4, ' 0', TIMESTAMP '2026-12-20 00:00:00', 100, 'A', NULL, '       901', "
            "'B', 1),"
            "('001', '       990', 5, ' 0', TIMESTAMP '2026-12-14 00:00:00', 50, 'A', NULL, NULL, 'B', 1)");
        tela = std::make_unique<TFrmSimulaRec>(&dm);
        tela->LocalizaParceiro = Busca();
        tela->show();
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela.get()));
    }
    void TearDown() override {
        tela.reset();
        TelaCredito::TearDown();
    }
    void Pesquisa(const QString& codigo) {
        Parceiro(tela->cb_Filial, tela->cb_Parceiro, "001", codigo);
        QTest::keyClick(tela->cb_Parceiro, Qt::Key_F4);
    }
    QStringList Totais() const {
        const QTreeWidgetItem* l = tela->lv_Totais->topLevelItem(0);
        return {l->text(0), l->text(1)};
    }
    // Clicks the tick cell of a row.
    void Marca(int linha) {
        const QRect r = tela->gd_Parcelas->visualRect(tela->gd_Parcelas->model()->index(linha, 0));
        QTest::mouseClick(tela->gd_Parcelas->viewport(), Qt::LeftButton, {}, r.center());
    }
    TdmSimulaRec dm{&geral};
    std::unique_ptr<TFrmSimulaRec> tela;
};

TEST_F(SimulacaoRecebimentos, OverdueTickedChequeAndCardLeftOutTotalsFollowTheTicks) {
    NV_REQUIRE_DB();
    Pesquisa("13");
    EXPECT_EQ(tela->ed_Parceiro->text(), "JOSE CARLOS");
    ASSERT_TRUE(tela->pn_Direita->isEnabled());
    EXPECT_FALSE(tela->bt_Pesquisar->isEnabled());
    EXPECT_EQ(Coluna(tela->gd_Parcelas, 6), (QStringList{"1-0", "5-0", "2-0"})) << "neither card nor cheque";
    EXPECT_EQ(Coluna(tela->gd_Parcelas, 5), (QStringList{"1/000-990", "1/000-990", "1/000-990"}));
    // the instalments due yesterday are ticked, the one due today is not; each keeps its value
    EXPECT_EQ(Coluna(tela->gd_Parcelas, 2), (QStringList{"100,00", "50,00", "100,00"}));
    EXPECT_EQ(Coluna(tela->gd_Parcelas, 3), (QStringList{"102,10", "51,05", "100,00"}));
    EXPECT_EQ(Totais(), (QStringList{"150,00", "153,15"}));
    QTest::mouseClick(tela->bt_DesmarcarTodos, Qt::LeftButton);
    EXPECT_EQ(Totais(), (QStringList{"0,00", "0,00"}));
    Marca(2);
    EXPECT_EQ(Totais(), (QStringList{"100,00", "100,00"}));
    QTest::mouseClick(tela->bt_InvRec, Qt::LeftButton);
    EXPECT_EQ(Totais(), (QStringList{"150,00", "153,15"}));
    QTest::mouseClick(tela->bt_MarcarTodos, Qt::LeftButton);
    EXPECT_EQ(Totais(), (QStringList{"250,00", "253,15"}));
    // a new date values them again and puts the ticks back on the overdue ones
    tela->ed_Data->setFocus();
    tela->ed_Data->setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(tela->ed_Data, "20122026");
    EXPECT_EQ(tela->ed_Data->Data(), QDate(2026, 12, 20));
    EXPECT_EQ(Coluna(tela->gd_Parcelas, 3), (QStringList{"102,60", "51,30", "102,50"}));
    EXPECT_EQ(Totais(), (QStringList{"150,00", "153,90"}));
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join('\n').toStdString();
    // Esc leaves the results, a second Esc closes
    QTest::keyClick(tela->gd_Parcelas, Qt::Key_Escape);
    EXPECT_TRUE(tela->bt_Pesquisar->isEnabled());
    EXPECT_EQ(Totais(), (QStringList{"0,00", "0,00"}));
    QTest::keyClick(tela->cb_Parceiro, Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
}

TEST_F(SimulacaoRecebimentos, OnlyTheCustomersOpenInstalmentsOfSalesUnderAPlan) {
    NV_REQUIRE_DB();
    // José Carlos's sale of the printer's second reduction counter, one of a plan that does not
    // exist; a paid and a cancelled instalment of his boleto sale; Maria's sale
    geral.ExecSQL(
        "INSERT INTO TT_VEN (CODFIL, NUMECF, SERNOT, NUMNOT, SEQUEN, FILCLI, CODCLI, FLGEST, FILPGT, CODPGT, "
        "CNT_RO, DATHOR) VALUES "
        "('001', '000', '1', '   991', '       991', '001', '    13', 'E', '001', '  3', '2', "
        "TIMESTAMP '2026-11-20 10:00:00'),"
        "('001', '000', '1', '   992', '       992', '001', '    13', 'E', '001', '999', NULL, "
        "TIMESTAMP '2026-11-20 10:00:00'),"
        "('001', '000', '1', '   993', '       993', '001', '    12', 'E', '001', '  3', NULL, "
        "TIMESTAMP '2026-11-20 10:00:00')");
    geral.ExecSQL(
        "INSERT INTO TT_REC (CODFIL, SEQUEN, NUMPAR, SUBPAR, DATVEN, VLRPAR, FLGEST, TIPCOB, PORTAD) VALUES "
        "('001', '       991', 1, ' 0', TIMESTAMP '2027-01-10 00:00:00', 1500, 'A', 'B', 1),"
        "('001', '       992', 1, ' 0', TIMESTAMP '2026-12-10 00:00:00', 70, 'A', 'B', 1),"
        "('001', '       993', 1, ' 0', TIMESTAMP '2026-12-10 00:00:00', 80, 'A', 'B', 1),"
        "('001', '       990', 6, ' 0', TIMESTAMP '2026-12-10 00:00:00', 90, 'P', 'B', 1),"
        "('001', '       990', 7, ' 0', TIMESTAMP '2026-12-10 00:00:00', 95, 'C', 'B', 1)");
    Pesquisa("13");
    EXPECT_EQ(Coluna(tela->gd_Parcelas, 5),
              (QStringList{"1/000-990", "1/000-990", "1/000-990", "1/000-991[2]"}));
    EXPECT_EQ(Coluna(tela->gd_Parcelas, 2), (QStringList{"100,00", "50,00", "100,00", "1.500,00"}));
    QTest::mouseClick(tela->bt_MarcarTodos, Qt::LeftButton);
    EXPECT_EQ(Totais(), (QStringList{"1.750,00", "1.753,15"}));
}

TEST_F(SimulacaoRecebimentos, RefusesWithoutCustomerAndWithoutOpenInstalments) {
    NV_REQUIRE_DB();
    QTest::mouseClick(tela->bt_Pesquisar, Qt::LeftButton);
    Pesquisa("40");
    EXPECT_EQ(Textos(),
              (QStringList{"Selecione o cliente a pesquisar!", "Nenhuma parcela em aberto foi encontrada!"}));
    EXPECT_TRUE(tela->bt_Pesquisar->isEnabled());
    EXPECT_FALSE(tela->pn_Direita->isEnabled());
}

TEST_F(SimulacaoRecebimentos, FinanceiroShowsTheInstalmentsEntries) {
    NV_REQUIRE_DB();
    TdmVisualisaLctosFinanceiros lancamentos(&geral);
    TdmAtualizaFinanc contas(&geral);
    TfrmVisualisaLctosFinanceiros dialogo(&lancamentos, &contas);
    frmVisualisaLctosFinanceiros = &dialogo;
    QString observacao;
    QStringList parcelas;
    d.script.OnModal = [&](QDialog* f) {
        if (f != &dialogo) return int(mrCancel);
        observacao = dialogo.reObservacao->toPlainText();
        parcelas = Coluna(dialogo.gdLancamentos, 2);
        return int(mrCancel);
    };
    Pesquisa("13");
    tela->gd_Parcelas->setFocus();
    QTest::keyClick(tela->gd_Parcelas, Qt::Key_End, Qt::ControlModifier);
    QTest::mouseClick(tela->btnFinanceiro, Qt::LeftButton);
    frmVisualisaLctosFinanceiros = nullptr;
    EXPECT_TRUE(observacao.contains("Parcela 2/0 de 100,00, vencimento 15/12/2026, em aberto."))
        << observacao.toStdString();
    EXPECT_EQ(parcelas, (QStringList{"1", "2", "3", "4", "5"})) << "the sale's entries, every instalment";
}

} // namespace

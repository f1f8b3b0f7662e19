// The financial update dialog: the run with nothing pending, with pending documents and card
// records to make, the account checks (change cheques in use or not, inactive branches), the
// diagnostics it lists, and the unattended run that closes itself after a clean end.

#include "TelaCredito.h"

#include "credit/NVFATUFIN.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class AtualizacaoFinanceira : public TelaCredito {
  protected:
    void SetUp() override {
        TelaCredito::SetUp();
        if (IsSkipped()) return;
        geral.SelectValue("SELECT AtualizaFinanceiro()"); // what the demo left pending
        tela = std::make_unique<TfrmAtualizaFinanc>(&dm);
    }
    void TearDown() override {
        tela.reset();
        TelaCredito::TearDown();
    }
    void Mostra() {
        tela->show();
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
        QCoreApplication::processEvents();
    }
    QString Memo() const { return tela->mm_Mensagem->toPlainText(); }
    int Valor(const QString& sql) { return geral.SelectValue(sql).toInt(); }
    TdmAtualizaFinanc dm{&geral};
    std::unique_ptr<TfrmAtualizaFinanc> tela;
};

TEST_F(AtualizacaoFinanceira, NothingPendingStillMakesCardRecordsAndReadsDiagnostics) {
    NV_REQUIRE_DB();
    Mostra();
    EXPECT_TRUE(Memo().startsWith("Rotina para atualização das tabelas"));
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_EQ(tela->Estado(), 'S');
    EXPECT_EQ(Memo(), "\nAtualizado com sucesso!");
    EXPECT_FALSE(tela->bt_Atualizar->isEnabled()) << "a clean run is not repeated";
    EXPECT_TRUE(tela->bt_Sair->isEnabled());
    EXPECT_TRUE(Textos().isEmpty());
    // a card instalment received meanwhile: its card record is made and its entries updated
    geral.ExecSQL(
        "UPDATE TT_REC SET CARTAO = 'MASTER 5500', PAGAME = TIMESTAMP '2026-12-15 09:00:00', VLRPGT = VLRPAR "
        "WHERE CODFIL = '002' AND SEQUEN = '        13' AND NUMPAR = 1");
    tela->bt_Atualizar->setEnabled(true);
    QTest::mouseClick(tela->bt_Atualizar, Qt::LeftButton);
    EXPECT_EQ(tela->Estado(), 'S');
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TT_TEF WHERE SEQREC = '        13'"), 1);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN"), 0);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TV_RFIN_TEF WHERE CODFIL = '002'"), 1);
    QTest::keyClick(tela.get(), Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
}

TEST_F(AtualizacaoFinanceira, AccountChecks) {
    NV_REQUIRE_DB();
    // change cheques in use: the inactive branch needs no change-cheque account, an active one does
    EXPECT_TRUE(tela->VerificaContas());
    geral.ExecSQL("UPDATE TD_FIL SET TIP_CT = NULL WHERE CODFIL = '002'");
    EXPECT_FALSE(tela->VerificaContas());
    // change cheques not in use: whatever the branches hold
    geral.ExecSQL("UPDATE TT_CTB SET CHETRO = 'F'");
    EXPECT_TRUE(tela->VerificaContas());
    // the treasury account of every branch, the inactive one too
    EXPECT_TRUE(tela->VerificaTesouraria());
    geral.ExecSQL("UPDATE TD_FIL SET TESSEQ = NULL WHERE CODFIL = '003'");
    EXPECT_FALSE(tela->VerificaTesouraria());
    Mostra();
    QTest::mouseClick(tela->bt_Atualizar, Qt::LeftButton);
    EXPECT_EQ(tela->Estado(), 'T');
    EXPECT_EQ(Memo(),
              "\nConta de tesouraria não informada para alguma filial.\nVerifique no NVConfig em: Outros > "
              "Filiais > Financeiro > Tesouraria");
    EXPECT_TRUE(tela->bt_Atualizar->isEnabled());
    geral.ExecSQL("UPDATE TD_FIL SET TESSEQ = '111' WHERE CODFIL = '003'");
    geral.ExecSQL("UPDATE TT_CTB SET CHETRO = 'T'");
    geral.ExecSQL("UPDATE TT_MCC SET HISTOR = 'Crédito' WHERE SEQUEN = '         1'"); // a pending document
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_EQ(tela->Estado(), 'C');
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM TL_FIN WHERE FLGEST = 'N'"), 1) << "nothing updated";
}

TEST_F(AtualizacaoFinanceira, OnlyDiagnosticsOfKinds02And09Count) {
    NV_REQUIRE_DB();
    geral.ExecSQL("INSERT INTO TT_DIA (CODFIL, TIPDIA, TIPERR, MSGERR) VALUES ('001', '05', 'Estoque', "
                  "'Outro assunto')");
    Mostra();
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_EQ(tela->Estado(), 'S');
    // a document that cannot be updated turns into a diagnostic of kind 09
    geral.ExecSQL("DELETE FROM TT_CTF WHERE CODFIL = '001' AND FINALI = 'CHD'");
    geral.ExecSQL("UPDATE TT_CHR SET OBSERV = 'Reapresentar' WHERE SEQUEN = '         2'");
    tela->bt_Atualizar->setEnabled(true);
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_EQ(tela->Estado(), 'E');
    EXPECT_TRUE(Memo().startsWith("A auditoria interna do sistema identificou"));
    EXPECT_TRUE(tela->gd_Diag->isEnabled());
    EXPECT_EQ(Coluna(tela->gd_Diag, 0), QStringList{"09"});
    EXPECT_EQ(Coluna(tela->gd_Diag, 5),
              QStringList{"Documento CHR 001-2: Conta financeira não informada na filial 001 para: CHD"});
    // a double click on the row shows its whole detail
    const QModelIndex detalhe = tela->gd_Diag->model()->index(0, 0);
    const QPoint ponto = tela->gd_Diag->visualRect(detalhe).center();
    QTest::mouseClick(tela->gd_Diag->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(tela->gd_Diag->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_EQ(Textos().value(0),
              "Documento CHR 001-2: Conta financeira não informada na filial 001 para: CHD");
}

TEST_F(AtualizacaoFinanceira, AnUnattendedRunClosesHalfASecondAfterACleanEnd) {
    NV_REQUIRE_DB();
    tela->Automatico = true;
    Mostra();
    EXPECT_EQ(tela->Estado(), 'S');
    EXPECT_TRUE(tela->gd_Diag->isHidden()) << "the compact dialog";
    relogio.Advance(499);
    EXPECT_TRUE(tela->isVisible());
    relogio.Advance(1);
    EXPECT_FALSE(tela->isVisible());
    // a run that ends with diagnostics opens the full dialog and stays
    geral.ExecSQL("INSERT INTO TT_DIA (CODFIL, TIPDIA, TIPERR, MSGERR) VALUES ('001', '02', 'TEF', 'Cartão "
                  "sem valor')");
    tela->Automatico = true;
    Mostra();
    EXPECT_EQ(tela->Estado(), 'E');
    EXPECT_FALSE(tela->Automatico);
    EXPECT_FALSE(tela->gd_Diag->isHidden());
    relogio.Advance(1000);
    EXPECT_TRUE(tela->isVisible());
}

} // namespace

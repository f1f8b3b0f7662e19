// "Resgate de Bônus" offscreen on the test's connections and clock: the partner typed as the user
// does, the balances shown, a current-account credit and a manual adjustment typed and confirmed
// with F12, the refusals, the operation buttons after an OK, and the question when the screen
// closes with an operation under way.

#include "support/GuiApp.h"
#include "support/TestDb.h"

#include "credit/NVFCDBON.h"
#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVDLCPAR.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBControls.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "shell/NVUSessao.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TelaResgateBonus : public DbTest {
  protected:
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        if (IsSkipped()) return;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(dmg.Db);
        dmg.Db.ProviderName = "PostgreSQL";
        dmg.Db.Connect();
        dmg.Db.SelectValue("SELECT set_config('nvorder.agora', '2026-12-15 10:00:00', false)");
        Db.Connect();
        Db.ExecSQL("DELETE FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   106'");
        Db.ExecSQL("DELETE FROM TT_CCC WHERE FILCLI = '001' AND CODCLI = '   106'");
        Db.ExecSQL("UPDATE TT_CFG SET DIAS_BONUS = 30, DATA_BONUS = TIMESTAMP '2026-10-01 00:00:00', "
                   "VALOR_BON = 0.10");
        Db.ExecSQL("UPDATE TT_CLI SET MAXBON = 100 WHERE FILCLI = '001' AND CODCLI = '   106'");
        Db.ExecSQL("INSERT INTO TT_BON (CODFIL, FILCLI, CODCLI, DATOPE, VLRLAN) VALUES "
                   "('001', '001', '   106', TIMESTAMP '2026-12-01 09:00:00', 60),"
                   "('001', '001', '   106', TIMESTAMP '2026-12-05 09:00:00', 30),"
                   "('001', '001', '   106', TIMESTAMP '2026-09-01 09:00:00', 70)"); // expired
        dominioAnterior = dmDominio;
        dmDominio = &dominio;
        sessaoAnterior = Sessao;
        sessao.ApelidoUsuario = "SUPERVISOR";
        sessao.FilialAtual = "001";
        sessao.FilialUsuario = "001";
        sessao.CodigoUsuario = "  3";
        sessao.Permissoes.fill(true);
        Sessao = &sessao;
    }
    void TearDown() override {
        tela.reset();
        delete frmAchaPar;
        delete dmAchaPar;
        Sessao = sessaoAnterior;
        dmDominio = dominioAnterior;
    }
    TfrmResgateBonus& Abre() {
        tela = std::make_unique<TfrmResgateBonus>(&dm);
        tela->resize(1000, 600);
        tela->show();
        tela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(tela.get()));
        return *tela;
    }
    // Types the partner's code, and Enter, as the user does (the branch is the working one).
    void Parceiro(const QString& codigo) {
        tela->DBParCod->setFocus();
        tela->DBParCod->selectAll();
        QTest::keyClicks(tela->DBParCod, codigo);
        QTest::keyClick(tela->DBParCod, Qt::Key_Return);
    }
    static void Digita(QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    void F12() {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tela.get(), Qt::Key_F12);
    }
    QStringList Textos() const {
        QStringList r;
        for (const auto& m : d.script.Messages)
            r << m.text;
        return r;
    }
    bool Operacoes() const {
        return tela->btResgateProduto->isEnabled() && tela->btResgateCC->isEnabled() &&
               tela->btAjuste->isEnabled();
    }
    bool NenhumaOperacao() const {
        return !tela->btResgateProduto->isEnabled() && !tela->btResgateCC->isEnabled() &&
               !tela->btAjuste->isEnabled();
    }
    int Creditos() {
        return Db.SelectValue("SELECT COUNT(*) FROM TT_CCC WHERE FILCLI = '001' AND CODCLI = '   106'")
            .toInt();
    }
    double SaldoServidor() {
        return Db
            .SelectValue(
                "SELECT COALESCE(SUM(VLRLAN), 0) FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   106' "
                "AND DATRES IS NULL AND DATOPE >= TIMESTAMP '2026-11-15 00:00:00'")
            .toDouble();
    }

    TdmGeral dmg;
    TdmDominio dominio{&dmg.Db};
    TdmDominio* dominioAnterior = nullptr;
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    TScopedDialogs d;
    TdmResgateBonus dm{&dmg.Db};
    std::unique_ptr<TfrmResgateBonus> tela;
};

} // namespace

TEST_F(TelaResgateBonus, TypedCodeIsRightAlignedAndShowsLimitAndBalance) {
    NV_REQUIRE_DB();
    Abre();
    EXPECT_TRUE(NenhumaOperacao());
    EXPECT_EQ(tela->DBParFil->Value(), "001");
    Parceiro("106");
    EXPECT_EQ(tela->DBParCod->text(), "   106");
    EXPECT_EQ(tela->DBNOMPAR->text(), "ANA BEATRIZ COSTA");
    EXPECT_EQ(tela->lbMAXBON->text(), "100,00");
    EXPECT_EQ(tela->lbSaldoAtual->text(), "90,00");
    EXPECT_EQ(tela->lbSaldoFinal->text(), "90,00");
    EXPECT_TRUE(Operacoes());
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join("|").toStdString();
}

TEST_F(TelaResgateBonus, CreditTypedAndConfirmedWithF12) {
    NV_REQUIRE_DB();
    Abre();
    Parceiro("106");
    QTest::mouseClick(tela->btResgateCC, Qt::LeftButton);
    ASSERT_EQ(tela->Modo(), "RC");
    EXPECT_EQ(tela->Notebook->currentWidget(), tela->pgResgateCC);
    EXPECT_FALSE(tela->DBParCod->isEnabled());
    EXPECT_TRUE(NenhumaOperacao());
    Digita(tela->DBQTDUTILIZADA, "70");
    QTest::keyClick(tela->DBQTDUTILIZADA, Qt::Key_Tab);
    EXPECT_EQ(tela->lbSaldoFinal->text(), "20,00");
    tela->DBQTDUTILIZADA->setFocus();
    F12();
    EXPECT_EQ(Textos(), QStringList{"Resgate para crédito em Conta Corrente realizado com sucesso."});
    EXPECT_EQ(Creditos(), 1);
    EXPECT_DOUBLE_EQ(
        Db.SelectValue("SELECT VLRLAN FROM TT_CCC WHERE FILCLI = '001' AND CODCLI = '   106'").toDouble(),
        7.0);
    EXPECT_DOUBLE_EQ(SaldoServidor(), 20.0);
    // after the OK: idle, balances 0, operations off until the code is left again
    EXPECT_TRUE(tela->Modo().isEmpty());
    EXPECT_TRUE(NenhumaOperacao());
    EXPECT_EQ(tela->lbSaldoAtual->text(), "0,00");
    EXPECT_TRUE(tela->DBParCod->isEnabled());
    tela->DBParCod->setFocus();
    QTest::keyClick(tela->DBParCod, Qt::Key_Tab);
    EXPECT_TRUE(Operacoes());
    EXPECT_EQ(tela->lbSaldoAtual->text(), "20,00");
}

TEST_F(TelaResgateBonus, RefusedCreditsWriteNothing) {
    NV_REQUIRE_DB();
    Abre();
    const struct {
        QString digitado, mensagem;
    } casos[] = {{"0", "Quantidade a utilizar deve ser superior à ZERO!"},
                 {"90,01", "Quantidade a utilizar excede o saldo disponível!"},
                 {"abc", "'abc' não é um valor válido para o campo 'QTDUTILIZADA'"}};
    for (const auto& c : casos) {
        d.script.Messages.clear();
        Parceiro("106");
        QTest::mouseClick(tela->btResgateCC, Qt::LeftButton);
        ASSERT_EQ(tela->Modo(), "RC") << c.digitado.toStdString();
        Digita(tela->DBQTDUTILIZADA, c.digitado);
        QTest::mouseClick(tela->btOk, Qt::LeftButton);
        EXPECT_EQ(Textos().value(Textos().size() - 1), c.mensagem) << c.digitado.toStdString();
        EXPECT_TRUE(NenhumaOperacao()) << "a refused OK ends the operation too";
        EXPECT_TRUE(tela->Modo().isEmpty());
    }
    EXPECT_EQ(Creditos(), 0);
    EXPECT_DOUBLE_EQ(SaldoServidor(), 90.0);

    // no value per unit configured: the operation does not start
    Db.ExecSQL("UPDATE TT_CFG SET VALOR_BON = NULL");
    dm.AbreConfiguracao("001");
    d.script.Messages.clear();
    Parceiro("106");
    QTest::mouseClick(tela->btResgateCC, Qt::LeftButton);
    EXPECT_TRUE(tela->Modo().isEmpty());
    EXPECT_TRUE(Textos().value(0).startsWith("As configurações necessárias não foram realizadas"));
}

TEST_F(TelaResgateBonus, AdjustmentNeedsItsPermissionAndChecksTheLimit) {
    NV_REQUIRE_DB();
    sessao.Permissoes[374] = false; // 375
    Abre();
    Parceiro("106");
    QTest::mouseClick(tela->btAjuste, Qt::LeftButton);
    EXPECT_EQ(Textos(), QStringList{"Usuário não tem permissão para lançamento avulso de bônus."});
    EXPECT_TRUE(tela->Modo().isEmpty());
    sessao.Permissoes[374] = true;

    // 90 of a limit of 100: 11 more is refused, 10 accepted
    d.script.Messages.clear();
    QTest::mouseClick(tela->btAjuste, Qt::LeftButton);
    ASSERT_EQ(tela->Modo(), "AJ");
    EXPECT_EQ(tela->Notebook->currentWidget(), tela->pgAjuste);
    EXPECT_EQ(tela->DBDATOPE->text(), "15/12/2026");
    Digita(tela->DBVLRLAN, "11");
    F12();
    EXPECT_EQ(Textos(), QStringList{"Limite de bônus do parceiro excedido!\nLimite do parceiro: 100,00"});
    Parceiro("106");
    d.script.Messages.clear();
    QTest::mouseClick(tela->btAjuste, Qt::LeftButton);
    Digita(tela->DBVLRLAN, "10");
    F12();
    EXPECT_EQ(Textos(), QStringList{"Ajuste realizado com sucesso."});
    EXPECT_DOUBLE_EQ(SaldoServidor(), 100.0);
    EXPECT_EQ(
        Db.SelectValue("SELECT TO_CHAR(DATOPE, 'DD/MM/YYYY HH24:MI') FROM TT_BON WHERE FILCLI = '001' AND "
                       "CODCLI = '   106' AND VLRLAN = 10")
            .toString(),
        "15/12/2026 10:00")
        << "today with the current time";
}

TEST_F(TelaResgateBonus, AdjustmentBeforeTheBonusStartIsWrittenWhenConfirmed) {
    NV_REQUIRE_DB();
    Abre();
    Parceiro("106");
    QTest::mouseClick(tela->btAjuste, Qt::LeftButton);
    Digita(tela->DBDATOPE, "20/09/2026");
    Digita(tela->DBVLRLAN, "5");
    d.script.Answers = {mrNo};
    F12();
    ASSERT_EQ(d.script.Messages.size(), 1u);
    EXPECT_TRUE(
        Textos().value(0).startsWith("Lançamento não será válido pelas inconsistências!\nData operação "
                                     "vencida!\nData operação anterior a \"Data inicial do bônus\"!"));
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_BON WHERE CODCLI = '   106' AND VLRLAN = 5").toInt(),
              0);

    Parceiro("106");
    QTest::mouseClick(tela->btAjuste, Qt::LeftButton);
    Digita(tela->DBDATOPE, "20/09/2026");
    Digita(tela->DBVLRLAN, "5");
    d.script.Answers = {mrYes};
    F12();
    EXPECT_EQ(Textos().last(), "Ajuste realizado com sucesso.");
    EXPECT_EQ(Db.SelectValue(
                    "SELECT TO_CHAR(DATOPE, 'DD/MM/YYYY') FROM TT_BON WHERE CODCLI = '   106' AND VLRLAN = 5")
                  .toString(),
              "20/09/2026");
    Parceiro("106");
    EXPECT_EQ(tela->lbSaldoAtual->text(), "90,00") << "written, never counted";
}

TEST_F(TelaResgateBonus, ClosingDuringAnOperationAsks) {
    NV_REQUIRE_DB();
    Abre();
    Parceiro("106");
    QTest::mouseClick(tela->btResgateCC, Qt::LeftButton);
    Digita(tela->DBQTDUTILIZADA, "10");
    // Cancel: the screen stays with the operation
    d.script.Answers = {mrCancel};
    QTest::keyClick(tela->DBQTDUTILIZADA, Qt::Key_Escape);
    EXPECT_TRUE(tela->isVisible());
    EXPECT_EQ(tela->Modo(), "RC");
    EXPECT_EQ(Textos().value(0),
              "Foram alterados dados do bônus. Deseja gravar as alterações antes de sair da tela?");
    // No: closes without writing
    d.script.Answers = {mrNo};
    QTest::keyClick(tela->DBQTDUTILIZADA, Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
    EXPECT_EQ(Creditos(), 0);

    // Yes: writes and closes
    tela.reset();
    d.script.Messages.clear();
    Abre();
    Parceiro("106");
    QTest::mouseClick(tela->btResgateCC, Qt::LeftButton);
    Digita(tela->DBQTDUTILIZADA, "10");
    d.script.Answers = {mrYes};
    QTest::keyClick(tela->DBQTDUTILIZADA, Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
    EXPECT_EQ(Creditos(), 1);
}

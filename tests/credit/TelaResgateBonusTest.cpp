// "Resgate de Bônus" offscreen on the test's connections and clock: the partner typed as the user
// does, the balances shown, a current-account credit and a manual adjustment typed and confirmed
// with F12, the refusals, the operation buttons after an OK, and the question when the screen
// closes with an operation under way.

#include "support/ErrosBancoPrograma.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include "credit/NVFCDBON.h"
#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVDLCPAR.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/Query.h"
#include "shell/NVUSessao.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture that puts one TfrmResgateBonus on a known database state, a fixed clock and scripted
// dialogs. A test opens the screen with Abre, loads a partner with Parceiro, starts an operation
// with its button, fills it in and confirms it. It then compares the labels, the recorded messages
// and the rows read straight from the tables. An OK, accepted or refused, ends the operation, so
// Parceiro has to run again before the next one.
class TelaResgateBonus : public DbTest {
  protected:
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        // A skip raised in the base SetUp returns only from that function, so it is checked here
        // before anything touches a connection.
        if (IsSkipped()) return;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(dmg.Db);
        dmg.Db.ProviderName = "PostgreSQL";
        dmg.Db.Connect();
        // The last argument of set_config, false, makes the setting last for the whole session
        // instead of one transaction. It belongs to this connection alone, so another connection
        // that needs the same clock must set it for itself.
        dmg.Db.SelectValue("SELECT set_config('nvorder.agora', '2026-12-15 10:00:00', false)");
        // Db is a different connection from dmg.Db, which the screen's data module uses. A change
        // made through Db therefore reaches the screen as another workstation's would, and a check
        // through Db sees only what was committed.
        Db.Connect();
        // Rows left for this partner would change the balance and the credit count, so both tables
        // start empty for it.
        Db.ExecSQL("DELETE FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   106'");
        Db.ExecSQL("DELETE FROM TT_CCC WHERE FILCLI = '001' AND CODCLI = '   106'");
        // With the clock at 15/12/2026, 30 days of validity put the cut-off at 15/11/2026. The
        // start of the bonus, 01/10/2026, is a separate and earlier limit. At 0.10 a unit, 70
        // units are worth 7.00.
        Db.ExecSQL("UPDATE TT_CFG SET DIAS_BONUS = 30, DATA_BONUS = TIMESTAMP '2026-10-01 00:00:00', "
                   "VALOR_BON = 0.10");
        Db.ExecSQL("UPDATE TT_CLI SET MAXBON = 100 WHERE FILCLI = '001' AND CODCLI = '   106'");
        // Only the 60 and the 30 fall inside the validity, so the partner opens with 90. The 70
        // would make it 160 if expired rows were counted.
        Db.ExecSQL("INSERT INTO TT_BON (CODFIL, FILCLI, CODCLI, DATOPE, VLRLAN) VALUES "
                   "('001', '001', '   106', TIMESTAMP '2026-12-01 09:00:00', 60),"
                   "('001', '001', '   106', TIMESTAMP '2026-12-05 09:00:00', 30),"
                   "('001', '001', '   106', TIMESTAMP '2026-09-01 09:00:00', 70)"); // expired
        // The globals are saved before being pointed at this fixture's objects, so that TearDown
        // can put them back.
        dominioAnterior = dmDominio;
        dmDominio = &dominio;
        sessaoAnterior = Sessao;
        sessao.ApelidoUsuario = "SUPERVISOR";
        sessao.FilialAtual = "001";
        sessao.FilialUsuario = "001";
        sessao.CodigoUsuario = "  3";
        // Every permission is granted here; a test about a missing one switches off just that
        // entry.
        sessao.Permissoes.fill(true);
        Sessao = &sessao;
    }
    void TearDown() override {
        // The screen goes first, while Sessao and dmDominio still point at live objects of the
        // fixture. They are restored afterwards because these members die with the fixture and the
        // globals would be left dangling.
        tela.reset();
        delete frmAchaPar;
        delete dmAchaPar;
        Sessao = sessaoAnterior;
        dmDominio = dominioAnterior;
    }
    // Creates the screen on dm and waits until its window is active, because setFocus and
    // QApplication::focusWidget, which the typing helpers rely on, need an active window. The
    // check is an EXPECT since gtest's ASSERT macros cannot be used in a function that returns a
    // value.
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
    // Replaces the whole text of a field through key events, so the field's own input handling
    // runs. It is static and takes the field, which lets it serve a screen other than tela; it
    // does not leave the field afterwards.
    static void Digita(QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // The key goes to the focused widget, as from a keyboard, and to the screen itself only when
    // nothing has the focus.
    void F12() {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : tela.get(), Qt::Key_F12);
    }
    // Texts of the dialogs shown so far, oldest first. The list grows until a test clears
    // d.script.Messages, so a comparison with the whole list needs that clearing first.
    QStringList Textos() const {
        QStringList r;
        for (const auto& m : d.script.Messages)
            r << m.text;
        return r;
    }
    // Operacoes wants all three buttons on and NenhumaOperacao wants all three off. They are not
    // opposites: with only one button on, both return false, so a half-enabled state fails
    // whichever one a test expects.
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
    // Computes the balance from the table, independently of the screen: rows without DATRES, dated
    // from 15/11/2026 on. That date is written out from the 30 days and the clock set in SetUp, so
    // changing either there means changing it here.
    double SaldoServidor() {
        return Db
            .SelectValue(
                "SELECT COALESCE(SUM(VLRLAN), 0) FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   106' "
                "AND DATRES IS NULL AND DATOPE >= TIMESTAMP '2026-11-15 00:00:00'")
            .toDouble();
    }

    // Types into a cell of the product grid, as the user does, and leaves it with Enter.
    void DigitaCelula(int linha, const char* coluna, const QString& texto) {
        TwwDBGrid* g = tela->gdResgateProduto;
        g->setFocus();
        g->setCurrentIndex(g->model()->index(linha, g->ColumnIndex(QLatin1String(coluna))));
        QTest::keyClick(g, Qt::Key_F2);
        QWidget* editor = g->CellEditor();
        ASSERT_NE(editor, nullptr);
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, texto);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Returns the cell as displayed, so numbers are compared in their formatted form, such as
    // "5,00".
    QString Celula(int linha, const char* coluna) {
        TwwDBGrid* g = tela->gdResgateProduto;
        return g->model()->index(linha, g->ColumnIndex(QLatin1String(coluna))).data().toString();
    }

    // Declared first and so destroyed last: dominio and dm both hold the address of its
    // connection.
    TdmGeral dmg;
    TdmDominio dominio{&dmg.Db};
    TdmDominio* dominioAnterior = nullptr;
    TSessao sessao;
    TSessao* sessaoAnterior = nullptr;
    // Records each message in script.Messages and takes the replies from script.Answers, so no
    // dialog waits for a user. A test sets the answer before the action that asks the question.
    TScopedDialogs d;
    TdmResgateBonus dm{&dmg.Db};
    // Declared after dm so that it is destroyed before the data module it was built on, even if
    // TearDown did not reset it.
    std::unique_ptr<TfrmResgateBonus> tela;
};

} // namespace

TEST_F(TelaResgateBonus, TypedCodeIsRightAlignedAndShowsLimitAndBalance) {
    NV_REQUIRE_DB();
    Abre();
    // With no partner loaded there is no balance to redeem from, so no operation can be started
    // yet.
    EXPECT_TRUE(NenhumaOperacao());
    EXPECT_EQ(tela->DBParFil->Value(), "001");
    Parceiro("106");
    // Codes are stored padded on the left to six characters, so the typed "106" has to become "
    // 106" to match the partner's key.
    EXPECT_EQ(tela->DBParCod->text(), "   106");
    EXPECT_EQ(tela->DBNOMPAR->text(), "ANA BEATRIZ COSTA");
    EXPECT_EQ(tela->lbMAXBON->text(), "100,00");
    // 60 + 30; the row of September is left out as expired. The final balance equals the current
    // one while no operation has taken anything from it.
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
    // The partner is locked while the operation runs, so the amount typed cannot end up against
    // another partner's balance.
    EXPECT_FALSE(tela->DBParCod->isEnabled());
    EXPECT_TRUE(NenhumaOperacao());
    Digita(tela->DBQTDUTILIZADA, "70");
    // Leaving the field brings the final balance up to date: 90 - 70 = 20.
    QTest::keyClick(tela->DBQTDUTILIZADA, Qt::Key_Tab);
    EXPECT_EQ(tela->lbSaldoFinal->text(), "20,00");
    // Tab moved the focus away; it returns to the amount so that F12 is pressed from the field the
    // user was editing.
    tela->DBQTDUTILIZADA->setFocus();
    F12();
    EXPECT_EQ(Textos(), QStringList{"Resgate para crédito em Conta Corrente realizado com sucesso."});
    EXPECT_EQ(Creditos(), 1);
    // The credit is in money, not in bonus units: 70 units at 0.10 each give 7.00.
    EXPECT_DOUBLE_EQ(
        Db.SelectValue("SELECT VLRLAN FROM TT_CCC WHERE FILCLI = '001' AND CODCLI = '   106'").toDouble(),
        7.0);
    // The 70 units take the whole row of 60 and 10 of the row of 30, so 20 must remain unredeemed.
    EXPECT_DOUBLE_EQ(SaldoServidor(), 20.0);
    // after the OK: idle, balances 0, operations off until the code is left again
    EXPECT_TRUE(tela->Modo().isEmpty());
    EXPECT_TRUE(NenhumaOperacao());
    EXPECT_EQ(tela->lbSaldoAtual->text(), "0,00");
    EXPECT_TRUE(tela->DBParCod->isEnabled());
    // Leaving the code field, even with its text unchanged, loads the partner again, and the
    // balance shown is now what the credit left.
    tela->DBParCod->setFocus();
    QTest::keyClick(tela->DBParCod, Qt::Key_Tab);
    EXPECT_TRUE(Operacoes());
    EXPECT_EQ(tela->lbSaldoAtual->text(), "20,00");
}

TEST_F(TelaResgateBonus, RefusedCreditsWriteNothing) {
    NV_REQUIRE_DB();
    Abre();
    // The cases are zero, one hundredth more than the balance of 90, and text that is not a
    // number. Each must stop at the OK with its own message.
    const struct {
        QString digitado, mensagem;
    } casos[] = {{"0", "Quantidade a utilizar deve ser superior à ZERO!"},
                 {"90,01", "Quantidade a utilizar excede o saldo disponível!"},
                 {"abc", "'abc' não é um valor válido para o campo 'Quantidade a utilizar'"}};
    for (const auto& c : casos) {
        d.script.Messages.clear();
        // The partner is loaded again on each pass because the previous refusal switched the
        // operation buttons off.
        Parceiro("106");
        QTest::mouseClick(tela->btResgateCC, Qt::LeftButton);
        ASSERT_EQ(tela->Modo(), "RC") << c.digitado.toStdString();
        Digita(tela->DBQTDUTILIZADA, c.digitado);
        QTest::mouseClick(tela->btOk, Qt::LeftButton);
        // Only the last message is compared. On an empty list, value(-1) yields an empty string,
        // so a missing message shows as a failed comparison and not as an access out of range.
        EXPECT_EQ(Textos().value(Textos().size() - 1), c.mensagem) << c.digitado.toStdString();
        EXPECT_TRUE(NenhumaOperacao()) << "a refused OK ends the operation too";
        EXPECT_TRUE(tela->Modo().isEmpty());
    }
    EXPECT_EQ(Creditos(), 0);
    EXPECT_DOUBLE_EQ(SaldoServidor(), 90.0);

    // no value per unit configured (by another workstation, while the screen is open): the
    // operation does not start
    Db.ExecSQL("UPDATE TT_CFG SET VALOR_BON = NULL");
    d.script.Messages.clear();
    Parceiro("106");
    QTest::mouseClick(tela->btResgateCC, Qt::LeftButton);
    EXPECT_TRUE(tela->Modo().isEmpty());
    EXPECT_TRUE(Textos().value(0).startsWith("As configurações necessárias não foram realizadas"));
}

TEST_F(TelaResgateBonus, AdjustmentNeedsItsPermissionAndChecksTheLimit) {
    NV_REQUIRE_DB();
    // Permissions are numbered from 1 and the array is indexed from 0, so permission 375 sits at
    // index 374.
    sessao.Permissoes[374] = false; // 375
    Abre();
    Parceiro("106");
    QTest::mouseClick(tela->btAjuste, Qt::LeftButton);
    EXPECT_EQ(Textos(), QStringList{"Usuário não tem permissão para lançamento avulso de bônus."});
    EXPECT_TRUE(tela->Modo().isEmpty());
    sessao.Permissoes[374] = true;

    // 90 of a limit of 100: 11 more is refused, 10 accepted
    d.script.Messages.clear();
    // The refusal for lack of permission came before any operation started, so the button still
    // works without loading the partner again.
    QTest::mouseClick(tela->btAjuste, Qt::LeftButton);
    ASSERT_EQ(tela->Modo(), "AJ");
    EXPECT_EQ(tela->Notebook->currentWidget(), tela->pgAjuste);
    EXPECT_EQ(tela->DBDATOPE->text(), "15/12/2026");
    // 90 + 11 = 101, one over the limit of 100. The 10 tried next lands exactly on 100, which
    // shows that the limit itself is allowed.
    Digita(tela->DBVLRLAN, "11");
    F12();
    EXPECT_EQ(Textos(), QStringList{"Limite de bônus do parceiro excedido!\nLimite do parceiro: 100,00"});
    // Loading the partner again turns the buttons back on after the refused OK; the messages are
    // cleared so that the next comparison sees just the outcome of the new adjustment.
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

    // a balance above a lowered limit: an addition is refused, a removal goes through
    Db.ExecSQL("UPDATE TT_CLI SET MAXBON = 50 WHERE FILCLI = '001' AND CODCLI = '   106'");
    // The balance is 100 against a limit of 50. Adding 5 is refused, while -5 passes although the
    // resulting 95 is still above the limit, so a removal is not held to it. Both literals decay
    // to const char*, which gives the two pairs the same type despite the different lengths.
    for (const auto& [valor, mensagem] :
         {std::pair{"5", "Limite de bônus do parceiro excedido!\nLimite do parceiro: 50,00"},
          std::pair{"-5", "Ajuste realizado com sucesso."}}) {
        Parceiro("106");
        d.script.Messages.clear();
        QTest::mouseClick(tela->btAjuste, Qt::LeftButton);
        Digita(tela->DBVLRLAN, valor);
        F12();
        EXPECT_EQ(Textos(), QStringList{mensagem}) << valor;
    }
    EXPECT_DOUBLE_EQ(SaldoServidor(), 95.0);
}

// The validity is the one configured at the OK: cleared by another workstation while the screen
// is open (even during the adjustment) the date is asked about; set again, it is not.
TEST_F(TelaResgateBonus, TheValidityIsReadAtTheOkAsAnotherWorkstationLeftIt) {
    NV_REQUIRE_DB();
    Abre();
    Parceiro("106");
    QTest::mouseClick(tela->btAjuste, Qt::LeftButton);
    ASSERT_EQ(tela->Modo(), "AJ");
    Digita(tela->DBVLRLAN, "5");
    // The change comes after the adjustment has started and before its OK. A validity kept from
    // the loading of the partner would still be 30, and the question below would not appear.
    Db.ExecSQL("UPDATE TT_CFG SET DIAS_BONUS = NULL");
    d.script.Answers = {mrNo};
    F12();
    // Only the expiry is listed: 15/12/2026 is later than the start of the bonus, so that second
    // complaint must be absent.
    EXPECT_EQ(Textos(),
              QStringList{"Lançamento não será válido pelas inconsistências!\nData operação vencida!\n"
                          "\nDeseja continuar o lançamento?"});
    // No row set up for this partner has the value 5, so the count finds just the adjustment typed
    // here.
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_BON WHERE CODCLI = '   106' AND VLRLAN = 5").toInt(),
              0);

    Db.ExecSQL("UPDATE TT_CFG SET DIAS_BONUS = 30");
    d.script.Messages.clear();
    Parceiro("106");
    QTest::mouseClick(tela->btAjuste, Qt::LeftButton);
    Digita(tela->DBVLRLAN, "5");
    F12();
    // The whole list is one message, which shows that no question came before the success. The 5
    // also fits the limit: 90 + 5 = 95.
    EXPECT_EQ(Textos(), QStringList{"Ajuste realizado com sucesso."});
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_BON WHERE CODCLI = '   106' AND VLRLAN = 5").toInt(),
              1);
}

// A reference that finds no product released for bonus (the search given up) is refused as a
// product that does not exist, not for its quantity or price; nothing is written.
TEST_F(TelaResgateBonus, AnUnknownReferenceIsRefusedAsAProductThatDoesNotExist) {
    NV_REQUIRE_DB();
    // SetUp cleans only partner 106, so this partner's bonus is replaced here by a single row of
    // 100.
    Db.ExecSQL("DELETE FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   572'");
    Db.ExecSQL("INSERT INTO TT_BON (CODFIL, FILCLI, CODCLI, DATOPE, VLRLAN) VALUES "
               "('001', '001', '   572', TIMESTAMP '2026-12-01 09:00:00', 100)");
    Abre();
    // Stands in for the product search the screen would open; returning false means the user chose
    // nothing.
    tela->LocalizaGradeBonus = [](QString&) { return false; };
    Parceiro("572");
    QTest::mouseClick(tela->btResgateProduto, Qt::LeftButton);
    ASSERT_EQ(tela->Modo(), "RP");
    DigitaCelula(0, "REFPRO", "BONUS-NENHUM");
    // The typed reference stays in the row with no description, so it is the OK that has to refuse
    // it.
    EXPECT_TRUE(Celula(0, "DESMAT").isEmpty());
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    // The last message has to name the reference, although the row's quantity and price are
    // missing as well: the existence of the product is checked ahead of them.
    EXPECT_EQ(
        Textos().value(Textos().size() - 1),
        QString::fromUtf8("O produto de referência \"BONUS-NENHUM\" não existe entre os produtos liberados "
                          "para bônus!"));
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_ORC WHERE FLGBON = 'T' AND CODCLI = '   572'").toInt(),
              0);
    EXPECT_DOUBLE_EQ(
        Db.SelectValue("SELECT SUM(VLRLAN) FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   572'"
                       " AND DATRES IS NULL")
            .toDouble(),
        100);
}

TEST_F(TelaResgateBonus, AdjustmentBeforeTheBonusStartIsWrittenWhenConfirmed) {
    NV_REQUIRE_DB();
    Abre();
    Parceiro("106");
    QTest::mouseClick(tela->btAjuste, Qt::LeftButton);
    // 20/09/2026 is before the cut-off of 15/11/2026 and also before the bonus start of
    // 01/10/2026, so the question lists both problems.
    Digita(tela->DBDATOPE, "20/09/2026");
    Digita(tela->DBVLRLAN, "5");
    d.script.Answers = {mrNo};
    F12();
    // An ASSERT, because the text of the question is read next and must be the only message.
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
    // The messages were not cleared between the two attempts, so the list also holds both
    // questions and only the last entry is the result.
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

TEST_F(TelaResgateBonus, ProductsTypedIntoTheGridBecomeABonusDAV) {
    NV_REQUIRE_DB();
    Db.ExecSQL("INSERT INTO TT_BON (CODFIL, FILCLI, CODCLI, DATOPE, VLRLAN) VALUES "
               "('001', '001', '   101', TIMESTAMP '2026-12-01 09:00:00', 100)");
    Abre();
    Parceiro("101");
    EXPECT_EQ(tela->lbSaldoAtual->text(), "100,00");

    // 10 rollers sold by 6: refused, and the refusal ends the operation
    QTest::mouseClick(tela->btResgateProduto, Qt::LeftButton);
    ASSERT_EQ(tela->Modo(), "RP");
    EXPECT_EQ(tela->Notebook->currentWidget(), tela->pgResgateProduto);
    DigitaCelula(0, "REFPRO", "BONUS-ROLO");
    // The reference alone fills in the row: description, 5,00 of bonus and a price of 12,00 for
    // each unit.
    EXPECT_EQ(Celula(0, "DESMAT"), QString::fromUtf8("ROLO LÃ ANTIGOTAS 23CM"));
    EXPECT_EQ(Celula(0, "QTDBON"), "5,00");
    EXPECT_EQ(Celula(0, "PRECOM"), "12,00");
    // 10 x 5,00 = 50,00 of bonus, well within the balance of 100. What fails is the quantity, as
    // 10 is not a multiple of 6.
    DigitaCelula(0, "QTDREG", "10");
    EXPECT_EQ(Celula(0, "TOTBON"), "50,00");
    EXPECT_EQ(tela->gdResgateProduto->ColumnFooter("TOTBON"), "50,00");
    EXPECT_EQ(tela->lbSaldoFinal->text(), "50,00");
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_EQ(
        Textos().value(Textos().size() - 1),
        QString::fromUtf8("A quantidade inserida deve ser um número múltiplo do número: 6 para o produto "
                          "ROLO LÃ ANTIGOTAS 23CM."));
    EXPECT_TRUE(tela->Modo().isEmpty());

    // 12 rollers, a brush that is not released for bonus (the search is given up), and 2 kits
    d.script.Messages.clear();
    int buscas = 0;
    // The counter shows when the search is opened: BONUS-ROLO is found directly, and only
    // BONUS-PINCEL leads to it, hence exactly one call at the check below.
    tela->LocalizaGradeBonus = [&](QString&) {
        ++buscas;
        return false;
    };
    Parceiro("101");
    QTest::mouseClick(tela->btResgateProduto, Qt::LeftButton);
    ASSERT_EQ(tela->Modo(), "RP");
    DigitaCelula(0, "REFPRO", "BONUS-ROLO");
    DigitaCelula(0, "QTDREG", "12");
    QTest::mouseClick(tela->btInsPro, Qt::LeftButton);
    DigitaCelula(1, "REFPRO", "BONUS-PINCEL");
    EXPECT_EQ(buscas, 1);
    EXPECT_TRUE(Celula(1, "DESMAT").isEmpty());
    QTest::mouseClick(tela->btDelPro, Qt::LeftButton); // the new row is dropped
    QTest::mouseClick(tela->btInsPro, Qt::LeftButton);
    DigitaCelula(1, "REFPRO", "BONUS-KIT");
    DigitaCelula(1, "QTDREG", "2");
    // 12 rollers at 5 make 60 and 2 kits at 10 make 20: 80 in all, leaving 20 of the 100.
    EXPECT_EQ(tela->gdResgateProduto->ColumnFooter("TOTBON"), "80,00");
    EXPECT_EQ(tela->lbSaldoFinal->text(), "20,00");
    QTest::mouseClick(tela->btOk, Qt::LeftButton);

    const QString numero =
        Db.SelectValue("SELECT NUMPED FROM TT_ORC WHERE FLGBON = 'T' AND CODCLI = '   101'").toString();
    // An ASSERT, because the number is the key of the queries below. With no DAV written the text
    // would be empty and the test stops here.
    ASSERT_EQ(numero.size(), 8);
    EXPECT_EQ(Textos().value(Textos().size() - 1),
              QString::fromUtf8("Resgate de Produto realizado com sucesso.\nDAV Bônus Nº: ") + numero);
    auto linhas = AbreConsulta(&Db,
                               {"SELECT NUMITE, FILMAT, CODMAT, QTDITE, VLRITE, VLRCUS FROM TT_IOR"
                                " WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = :N ORDER BY NUMITE"},
                               {{"N", numero}});
    // Two lines are expected, not three: the row of the brush, deleted before the OK, must leave
    // nothing in the DAV.
    ASSERT_EQ(linhas->RecordCount(), 2);
    EXPECT_EQ(linhas->FieldByName("CODMAT")->AsString(), "  571");
    EXPECT_DOUBLE_EQ(linhas->FieldByName("QTDITE")->AsFloat(), 12);
    // The cost is that of the whole line: 12 units x 12,00 = 144. The kits' line adds 100, which
    // gives the DAV's total of 244 checked below.
    EXPECT_DOUBLE_EQ(linhas->FieldByName("VLRCUS")->AsFloat(), 144);
    linhas->Next();
    EXPECT_EQ(linhas->FieldByName("NUMITE")->AsInteger(), 2);
    EXPECT_EQ(linhas->FieldByName("CODMAT")->AsString(), "  574");
    EXPECT_DOUBLE_EQ(linhas->FieldByName("VLRCUS")->AsFloat(), 100);
    EXPECT_DOUBLE_EQ(
        Db.SelectValue("SELECT VLRTOT FROM TT_ORC WHERE FLGBON = 'T' AND CODCLI = '   101'").toDouble(), 244);
    EXPECT_DOUBLE_EQ(
        Db.SelectValue("SELECT SUM(VLRLAN) FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   101'"
                       " AND DATRES IS NULL")
            .toDouble(),
        20);
}

// A product redemption refused, then failing to write, then written: the refusals and the failed
// write leave the bonus as it was; a row deleted from the grid leaves no gap in the DAV's lines;
// rows of 30 and 25 spend a balance of 55 to the last unit.
TEST_F(TelaResgateBonus, RefusedFailedAndWrittenProductRedemptions) {
    NV_REQUIRE_DB();
    Db.ExecSQL("DELETE FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   572'");
    Db.ExecSQL("INSERT INTO TT_BON (CODFIL, FILCLI, CODCLI, DATOPE, VLRLAN) VALUES "
               "('001', '001', '   572', TIMESTAMP '2026-12-01 09:00:00', 30),"
               "('001', '001', '   572', TIMESTAMP '2026-12-02 09:00:00', 20)");
    // Kept so that the configuration can be put back after the step that clears it; the last
    // redemption depends on it.
    const QVariant natureza = Db.SelectValue("SELECT NATVEN FROM TT_CFG");
    auto davs = [&] {
        return Db.SelectValue("SELECT COUNT(*) FROM TT_ORC WHERE FLGBON = 'T' AND CODCLI = '   572'").toInt();
    };
    // The argument completes "DATRES IS", so it must be "NULL" for what is still to be redeemed or
    // "NOT NULL" for what has been. There is no cut-off date, as this partner's rows are all from
    // December.
    auto saldo = [&](const char* condicao) {
        return Db
            .SelectValue(QStringLiteral("SELECT COALESCE(SUM(VLRLAN), 0) FROM TT_BON WHERE FILCLI = '001'"
                                        " AND CODCLI = '   572' AND DATRES IS ") +
                         QLatin1String(condicao))
            .toDouble();
    };
    auto ultima = [&] { return Textos().value(Textos().size() - 1); };
    // 6 rollers (30 of bonus), a kit (10) deleted again, and 12.5 m of sandpaper (25)
    auto produtos = [&] {
        Parceiro("572");
        QTest::mouseClick(tela->btResgateProduto, Qt::LeftButton);
        ASSERT_EQ(tela->Modo(), "RP");
        DigitaCelula(0, "REFPRO", "BONUS-ROLO");
        DigitaCelula(0, "QTDREG", "6");
        QTest::mouseClick(tela->btInsPro, Qt::LeftButton);
        DigitaCelula(1, "REFPRO", "BONUS-KIT");
        DigitaCelula(1, "QTDREG", "1");
        QTest::mouseClick(tela->btInsPro, Qt::LeftButton);
        DigitaCelula(2, "REFPRO", "BONUS-LIXA");
        DigitaCelula(2, "QTDREG", "12,5");
        EXPECT_EQ(tela->gdResgateProduto->ColumnFooter("TOTBON"), "65,00");
        // the kit's row chosen with a click, and deleted
        TwwDBGrid* g = tela->gdResgateProduto;
        const QModelIndex kit = g->model()->index(1, g->ColumnIndex(QStringLiteral("DESMAT")));
        // An item view gets its mouse events on the viewport, and visualRect is given in the
        // viewport's coordinates, so the click is sent there and not to the grid itself.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, g->visualRect(kit).center());
        d.script.Answers = {mrYes};
        QTest::mouseClick(tela->btDelPro, Qt::LeftButton);
        EXPECT_EQ(d.script.Messages.back().text, "Excluir o produto?");
        EXPECT_EQ(g->model()->rowCount(), 2);
        // The sandpaper moves up from the third row to the second, which is what later decides its
        // line number in the DAV.
        EXPECT_EQ(Celula(1, "REFPRO"), "BONUS-LIXA");
        EXPECT_EQ(tela->gdResgateProduto->ColumnFooter("TOTBON"), "55,00");
    };
    Abre();

    // OK with nothing typed
    Parceiro("572");
    QTest::mouseClick(tela->btResgateProduto, Qt::LeftButton);
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_EQ(ultima(), "Deve ser informado pelo menos um produto para resgate!");
    EXPECT_TRUE(tela->Modo().isEmpty());

    // 55 against a balance of 50
    produtos();
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_EQ(ultima(), QString::fromUtf8("Quantidade a utilizar excede o saldo disponível!"));

    // 5 more make 55, but the sale nature is missing from the configuration: nothing is written
    Db.ExecSQL("INSERT INTO TT_BON (CODFIL, FILCLI, CODCLI, DATOPE, VLRLAN) VALUES "
               "('001', '001', '   572', TIMESTAMP '2026-12-03 09:00:00', 5)");
    Db.ExecSQL("UPDATE TT_CFG SET NATVEN = NULL");
    produtos();
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    // Put back right after the OK, before the checks, so that the redemption that follows finds
    // the configuration whole.
    Db.ExecSQL("UPDATE TT_CFG SET NATVEN = :N", {{"N", natureza}});
    EXPECT_EQ(ultima(),
              QString::fromUtf8("Erro ao realizar \"Resgate de Produto\": Informe a natureza de Venda Ao "
                                "Consumidor no NVConfig."));
    // Neither the DAV nor the redemption may remain: no document exists and the full 55 is still
    // available.
    EXPECT_EQ(davs(), 0);
    EXPECT_DOUBLE_EQ(saldo("NULL"), 55);

    // written: two lines numbered 1 and 2, and every unit of the bonus spent
    produtos();
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    ASSERT_EQ(davs(), 1) << Textos().join("|").toStdString();
    const QString numero =
        Db.SelectValue("SELECT NUMPED FROM TT_ORC WHERE FLGBON = 'T' AND CODCLI = '   572'").toString();
    EXPECT_EQ(ultima(),
              QString::fromUtf8("Resgate de Produto realizado com sucesso.\nDAV Bônus Nº: ") + numero);
    // Each line is read as NUMITE/ORDITE, product and quantity. The sandpaper was typed as the
    // third row, and "2/2" shows that the numbering follows the rows left at the OK.
    EXPECT_EQ(
        Db.SelectValue("SELECT STRING_AGG(CONCAT(NUMITE, '/', ORDITE, ' ', TRIM(CODMAT), ' ', QTDITE), ', '"
                       " ORDER BY NUMITE) FROM TT_IOR WHERE CODFIL = '001' AND TIPPED = 'O' AND NUMPED = :N",
                       {{"N", numero}})
            .toString(),
        "1/1 571 6.0000, 2/2 572 12.5000");
    EXPECT_DOUBLE_EQ(saldo("NULL"), 0);
    // The redeemed rows must add up to exactly 55, so however the rows of 30, 20 and 5 are divided
    // between the two products, no unit is lost or counted twice.
    EXPECT_DOUBLE_EQ(saldo("NOT NULL"), 55);
}

// A row deleted with the grid's own Ctrl+Del (its question answered OK): the footer and the final
// balance are those of the rows left.
TEST_F(TelaResgateBonus, ARowDeletedWithTheGridsKeyLeavesTheTotalOfTheRest) {
    NV_REQUIRE_DB();
    Db.ExecSQL("DELETE FROM TT_BON WHERE FILCLI = '001' AND CODCLI = '   572'");
    Db.ExecSQL("INSERT INTO TT_BON (CODFIL, FILCLI, CODCLI, DATOPE, VLRLAN) VALUES "
               "('001', '001', '   572', TIMESTAMP '2026-12-01 09:00:00', 100)");
    Abre();
    Parceiro("572");
    QTest::mouseClick(tela->btResgateProduto, Qt::LeftButton);
    ASSERT_EQ(tela->Modo(), "RP");
    DigitaCelula(0, "REFPRO", "BONUS-KIT");
    DigitaCelula(0, "QTDREG", "2");
    QTest::mouseClick(tela->btInsPro, Qt::LeftButton);
    DigitaCelula(1, "REFPRO", "BONUS-ROLO");
    DigitaCelula(1, "QTDREG", "6");
    TwwDBGrid* g = tela->gdResgateProduto;
    // 2 kits at 10 and 6 rollers at 5: 20 + 30 = 50 of the 100.
    EXPECT_EQ(g->ColumnFooter("TOTBON"), "50,00");
    EXPECT_EQ(tela->lbSaldoFinal->text(), "50,00");

    // the kit's row, Ctrl+Del
    g->setFocus();
    QTest::keyClick(g, Qt::Key_Up);
    QTest::keyClick(g, Qt::Key_Up);
    // Makes sure the keys reached the kit's row before the deletion; with the rollers deleted
    // instead, the footer would be 20,00.
    ASSERT_EQ(Celula(g->currentIndex().row(), "REFPRO"), "BONUS-KIT");
    d.script.Answers = {mrOk};
    QTest::keyClick(g, Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(g->model()->rowCount(), 1);
    // Only the rollers' 30 remains, so the final balance rises from 50 to 70.
    EXPECT_EQ(g->ColumnFooter("TOTBON"), "30,00");
    EXPECT_EQ(tela->lbSaldoFinal->text(), "70,00");
}

// Two workstations redeem the same bonus: the second is told in its words that the other used
// it, nothing of its own is written, and its balance is read again. Its queries hand their
// failures to the program's database-error dialog, as in the program.
TEST_F(TelaResgateBonus, TheSecondWorkstationIsToldTheBonusWasUsedAndSeesTheNewBalance) {
    NV_REQUIRE_DB();
    // The second workstation has its own connection, data module and screen, declared in that
    // order so that each is destroyed before what it uses. The clock is set again because the
    // setting made in SetUp belongs to the other connection.
    TCustomConnection outraConexao("Outra");
    database_->Configure(outraConexao);
    outraConexao.Connect();
    outraConexao.SelectValue("SELECT set_config('nvorder.agora', '2026-12-15 10:00:00', false)");
    TdmResgateBonus outroDm(&outraConexao);
    TErrosBancoPrograma erros{&outroDm.qrCFG,        &outroDm.qrParceiro,   &outroDm.qrEndereco,
                              &outroDm.qrFilial,     &outroDm.qrSaldoBonus, &outroDm.qrBonus,
                              &outroDm.qrResgateCCC, &outroDm.qrFinanceiro, &outroDm.qrUsoGeral};
    TfrmResgateBonus outra(&outroDm);
    outra.resize(1000, 600);
    Abre();
    // Both screens reach the point before the OK first, so each has read the balance of 90 and
    // accepted 70. The partner is typed out here because Parceiro works only on tela.
    for (TfrmResgateBonus* t : {tela.get(), &outra}) {
        t->show();
        t->activateWindow();
        t->DBParCod->setFocus();
        QTest::keyClicks(t->DBParCod, "106");
        QTest::keyClick(t->DBParCod, Qt::Key_Return);
        QTest::mouseClick(t->btResgateCC, Qt::LeftButton);
        ASSERT_EQ(t->Modo(), "RC");
        Digita(t->DBQTDUTILIZADA, "70");
    }
    QTest::mouseClick(tela->btOk, Qt::LeftButton);
    EXPECT_EQ(Creditos(), 1);
    // Both screens report to the same script, so the first one's success message is removed before
    // the second one's is compared.
    d.script.Messages.clear();
    outra.activateWindow();
    QTest::mouseClick(outra.btOk, Qt::LeftButton);
    EXPECT_EQ(Textos(), QStringList{"Erro ao realizar Resgate para crédito em Conta Corrente: Outra estação "
                                    "utilizou o bônus deste parceiro; nada foi gravado nesta. O saldo foi "
                                    "lido novamente."});
    // Still the one credit of the first screen: 70 + 70 would exceed the 90, and the second
    // attempt must leave no partial write behind.
    EXPECT_EQ(Creditos(), 1);
    EXPECT_DOUBLE_EQ(SaldoServidor(), 20.0);
    // Unlike a successful OK, which leaves the label at 0,00, this refusal shows the balance read
    // again: 90 - 70 = 20.
    EXPECT_EQ(outra.lbSaldoAtual->text(), "20,00");
}

// The questionnaire of a customer: which questions are due (repetition, period, channel, the
// most asked at once), the pages and their answers, required comments, and the write of one
// call with one time in one transaction.
#include "foundation/NVUFuncoesBanco.h"
#include "partners/NVDRespQuest.h"
#include "partners/NVFRespQuest.h"
#include "platform/Dialogs.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QAbstractButton>
#include <functional>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

// Checks the customer questionnaire on two levels: the data module that lists the questions due,
// and the window that pages through them and writes the answers. SetUp rebuilds one questionnaire
// with three questions that differ in repetition, period and number of choices, and each test then
// changes rows or settings and looks at the effect. Results are read back from TT_RQU, the answer
// table. Messages and modal windows go through the scripted dialogs in dlg.
class Questionario : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        EnsureApp();
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        // the suite's tests share one database: each starts from the same questionnaire
        for (const char* t : {"TT_RQU", "TT_OPC", "TT_IQU", "TT_PER", "TT_QUE"})
            Db.ExecSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        // The last test leaves this trigger behind, and with it an insert for question 2 in any
        // later test would fail.
        Db.ExecSQL("DROP TRIGGER IF EXISTS falha_resposta ON TT_RQU");
        // Ten is above the three questions below, so the limit cuts nothing unless a test lowers
        // it.
        Db.ExecSQL("UPDATE TT_CFG SET MAXPER = 10");
        Db.ExecSQL(
            "INSERT INTO TT_QUE (FILQUE, CODQUE, TITQUE, DATINI, DATFIM, REGCLI, REGVEN, AVISTA, PRIPER) "
            "VALUES ('001', '1', 'CADASTRO', AGORA() - INTERVAL '1 year', AGORA() + INTERVAL '1 year', "
            "'T', 'F', 'T', 1)");
        // question n: REPETE, PERIOD, multiple choice; option 2 of each requires a comment
        const struct {
            const char* codigo;
            // The three rows cover REPETE 0, 1 and 2. Only the last has a period, and its code 2
            // acts as a month in the tests: 20 days are too few, 40 are enough.
            int repete, periodo;
            const char* multipla;
        } perguntas[] = {{"1", 0, 0, "F"}, {"2", 1, 0, "T"}, {"3", 2, 2, "F"}};
        int ordem = 0;
        for (const auto& p : perguntas) {
            const QString codigo = QString::fromLatin1(p.codigo);
            Db.ExecSQL("INSERT INTO TT_PER (FILPER, CODPER, TITPER, MSGPER, SIGNAT, REPETE, PERIOD, MULESC) "
                       "VALUES ('001', :C, :T, :X, 2, :R, :P, :M)",
                       {{"C", codigo},
                        {"T", "PERGUNTA " + codigo},
                        {"X", "Texto da pergunta " + codigo},
                        {"R", p.repete},
                        {"P", p.periodo},
                        {"M", p.multipla}});
            // NUMIQV follows the order of the array, 1 to 3, and the tests expect the questions in
            // that order.
            Db.ExecSQL("INSERT INTO TT_IQU (FILQUE, CODQUE, FILPER, CODPER, NUMIQV) VALUES ('001', '1', "
                       "'001', :C, :N)",
                       {{"C", p.codigo}, {"N", ++ordem}});
            Db.ExecSQL(
                "INSERT INTO TT_OPC (FILPER, CODPER, CODOPC, NOMOPC, COMENT) VALUES "
                "('001', :C, '1', 'SIM', 1), ('001', :C, '2', 'OUTRO', 2), ('001', :C, '3', 'TALVEZ', 3)",
                {{"C", p.codigo}});
        }
    }
    // An answer of the customer given some days ago.
    void respondida(const char* pergunta, int dias) {
        // The customer code is stored padded to six characters, whereas the tests pass plain "12"
        // to the module. An answer planted here counts only if the module brings both to the same
        // form.
        Db.ExecSQL("INSERT INTO TT_RQU (CODFIL, FILCLI, CODCLI, FILQUE, CODQUE, FILPER, CODPER, CODOPC, "
                   "NUMIQU, DATHOR) "
                   "VALUES ('001', '001', '    12', '001', '1', '001', :C, '1', 1, AGORA() - "
                   "make_interval(days => :D))",
                   {{"C", pergunta}, {"D", dias}});
    }
    // The codes of the questions due to customer 12 at registration.
    QStringList devidas(const char* cliente = "12") {
        // A new module for each call keeps earlier results out, so the list reflects the rows and
        // settings of that moment. The single "T" among the flags marks the registration channel.
        TdmRespQuest dm(&Db);
        dm.IniciaChamada("1", cliente, {"F", "F", "F", "T", "F", "F"});
        QStringList r;
        for (const TPerguntaQuestionario& p : dm.PerguntasDevidas())
            r << p.CODPER.trimmed();
        return r;
    }
    int conta(const QString& sql) { return Db.SelectValue(sql).toInt(); }
    TScopedDialogs dlg;
};

TEST_F(Questionario, RepetitionPeriodChannelAndTheMostAskedDecideWhatIsDue) {
    NV_REQUIRE_DB();
    EXPECT_EQ(devidas(), QStringList({"1", "2", "3"}));
    // Of the three answers only the first leaves its question due: 300 days do not revive question
    // 2, and 20 days fall short of the period of question 3.
    respondida("1", 1);   // REPETE 0: always asked
    respondida("2", 300); // REPETE 1: asked once only
    respondida("3", 20);  // REPETE 2, a month: not yet
    EXPECT_EQ(devidas(), QStringList({"1"}));
    Db.ExecSQL("UPDATE TT_RQU SET DATHOR = AGORA() - INTERVAL '40 days' WHERE CODPER = '3'");
    EXPECT_EQ(devidas(), QStringList({"1", "3"}));
    EXPECT_EQ(devidas("13"), QStringList({"1", "2", "3"})); // another customer's answers do not count

    // a questionnaire for sales only is not asked at registration
    Db.ExecSQL("UPDATE TT_QUE SET REGCLI = 'F', REGVEN = 'T'");
    EXPECT_TRUE(devidas().isEmpty());
    // REGVEN is still 'T' from the update above, so being open to sales as well does not keep a
    // questionnaire from registration.
    Db.ExecSQL("UPDATE TT_QUE SET REGCLI = 'T'");
    Db.ExecSQL("UPDATE TT_CFG SET MAXPER = 1");
    // Questions 1 and 3 are both due at this point; the limit of one keeps the first in order.
    EXPECT_EQ(devidas(), QStringList({"1"}));
    for (const char* maximo : {"0", "NULL"}) {
        Db.ExecSQL(QStringLiteral("UPDATE TT_CFG SET MAXPER = %1").arg(QLatin1String(maximo)));
        // Zero and NULL both mean that nothing is asked, not that there is no limit.
        EXPECT_TRUE(devidas().isEmpty()) << maximo;
    }
}

TEST_F(Questionario, TheListStopsAt201Questions) {
    NV_REQUIRE_DB();
    Db.ExecSQL("UPDATE TT_CFG SET MAXPER = 500");
    // These questions belong to branch 002, so their codes cannot clash with the three of branch
    // 001. Their order numbers start at 11 and place them after those three.
    Db.ExecSQL("INSERT INTO TT_PER (FILPER, CODPER, TITPER, SIGNAT, REPETE) "
               "SELECT '002', LPAD(N::text, 5, '0'), 'P', 2, 0 FROM generate_series(1, 205) N");
    Db.ExecSQL("INSERT INTO TT_IQU (FILQUE, CODQUE, FILPER, CODPER, NUMIQV) "
               "SELECT '001', '1', '002', LPAD(N::text, 5, '0'), 10 + N FROM generate_series(1, 205) N");
    TdmRespQuest dm(&Db);
    dm.IniciaChamada("001", "12", {"F", "F", "F", "T", "F", "F"});
    const auto lista = dm.PerguntasDevidas();
    // There are 208 questions due and the setting allows 500, so the cut comes from a fixed
    // ceiling. Three from SetUp and 198 of the new ones make 201, hence 00198 as the last code.
    ASSERT_EQ(lista.size(), 201u);
    // The key joins branch and code of the questionnaire, then branch and code of the question,
    // with the codes five wide: 001, 1 and four spaces, 002, 00198.
    EXPECT_EQ(lista.back().Entrada(), "0011    00200198");
}

TEST_F(Questionario, PagesKeepTheirAnswersLimparDropsThemAndARequiredCommentBlocksTheSave) {
    NV_REQUIRE_DB();
    TdmRespQuest dm(&Db);
    // Differs from the customer's branch 001, so the count after the save shows that CODFIL takes
    // the current branch.
    dm.FilialAtual = "002";
    dm.IniciaChamada("1", "12", {"F", "F", "F", "T", "F", "F"});
    TfrmRespQuest f(dm);
    ASSERT_TRUE(f.CarregaPerguntas());
    EXPECT_EQ(f.lbTotal->text(), "003");
    EXPECT_FALSE(f.sbAnterior->isEnabled());
    // page 1: a single choice with a comment that is required
    f.Opcao("2")->click();
    EXPECT_FALSE(f.Comentario("2")->isHidden());
    // The object name is built from branch, question and option. The button exists only while the
    // option's comment is shown, and the search for it further down must find nothing.
    EXPECT_NE(f.findChild<QToolButton*>("sb_001_1_2"), nullptr);
    f.Opcao("3")->click(); // another option hides and clears the first one's comment
    EXPECT_TRUE(f.Comentario("2")->isHidden());
    EXPECT_EQ(f.findChild<QToolButton*>("sb_001_1_2"), nullptr);
    f.Opcao("2")->click();
    // page 2: several choices
    f.sbProximo->click();
    // Atual counts from zero, so 1 is the second page.
    ASSERT_EQ(f.Atual, 1);
    ASSERT_NE(f.findChild<QAbstractButton*>("ck_001_2_1"), nullptr);
    f.Opcao("1")->click();
    f.Opcao("3")->click();
    f.Comentario("3")->setText("SO AS VEZES");
    f.Opcao("3")->click(); // unchecked: its comment goes
    EXPECT_TRUE(f.Comentario("3")->text().isEmpty());
    f.Opcao("3")->click();
    f.Comentario("3")->setText("AS VEZES");
    // page 3 answered and then cleared
    f.sbUltimo->click();
    f.Opcao("1")->click();
    // Question 3 must leave no row, which is why three rows are expected in the end: one for
    // question 1 and two for question 2.
    f.sbLimpaResposta->click();
    EXPECT_FALSE(f.Opcao("1")->isChecked());
    // back on page 2 its answers are there
    f.sbAnterior->click();
    EXPECT_TRUE(f.Opcao("1")->isChecked());
    EXPECT_EQ(f.Comentario("3")->text(), "AS VEZES");

    // the required comment of page 1 is missing
    f.sbGravaClick();
    // The save was started on page 2. It checks all pages, goes back to the first one that fails,
    // keeps the chosen option and writes nothing.
    EXPECT_EQ(dlg.script.Messages.back().text, "Resposta 2 da Pergunta 1 exige comentário!");
    EXPECT_EQ(f.Atual, 0);
    EXPECT_TRUE(f.Opcao("2")->isChecked());
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_RQU"), 0);
    f.Comentario("2")->setText("PREFERE WHATSAPP");
    f.sbGravaClick();
    EXPECT_TRUE(f.Finalizado);
    EXPECT_EQ(
        conta("SELECT COUNT(*) FROM TT_RQU WHERE FILCLI = '001' AND CODCLI = '    12' AND CODFIL = '002'"),
        3);
    // One distinct time over three rows shows that the time is taken once for the call, not per
    // answer.
    EXPECT_EQ(conta("SELECT COUNT(DISTINCT DATHOR) FROM TT_RQU"), 1);
    EXPECT_EQ(Db.SelectValue("SELECT STRING_AGG(CODPER || ':' || CODOPC || ':' || COALESCE(COMENT, '-'), ',' "
                             "ORDER BY CODPER, CODOPC) FROM TT_RQU")
                  .toString(),
              "1:2:PREFERE WHATSAPP,2:1:-,2:3:AS VEZES");
}

// "Sair", Esc and the title bar's close ask once whether to save; "Não" leaves, "Cancelar" stays.
TEST_F(Questionario, SairEscAndTheCloseButtonAskOnceAndLeave) {
    NV_REQUIRE_DB();
    TdmRespQuest dm(&Db);
    dm.IniciaChamada("1", "12", {"F", "F", "F", "T", "F", "F"});
    TfrmRespQuest f(dm);
    // The three ways out reach the window by different routes, a button, a key and close(), and
    // each must end in the same question.
    const std::function<void()> modos[] = {[&] { QTest::mouseClick(f.sbSair, Qt::LeftButton); },
                                           [&] { QTest::keyClick(&f, Qt::Key_Escape); }, [&] { f.close(); }};
    for (const auto& sai : modos) {
        ASSERT_TRUE(f.CarregaPerguntas());
        f.show();
        // An answer is given first, so there is something to save when the window is left.
        f.Opcao("1")->click();
        dlg.script.Messages.clear();
        dlg.script.Answers = {mrCancel};
        sai();
        EXPECT_TRUE(f.isVisible());
        dlg.script.Answers = {mrNo};
        sai();
        // Two attempts give exactly two messages. A third would mean that one way of leaving asked
        // twice, for example once on the button and again on the close.
        ASSERT_EQ(dlg.script.Messages.size(), 2u);
        EXPECT_EQ(dlg.script.Messages[1].text, "Deseja gravar as alterações antes de sair da tela?");
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.result(), int(QDialog::Rejected));
    }
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_RQU"), 0);
}

TEST_F(Questionario, OneCallWritesInOneTransactionAndFreesItsWindow) {
    NV_REQUIRE_DB();
    // the second answer fails: nothing of the call is written
    Db.ExecSQL(
        "CREATE FUNCTION falha_resposta() RETURNS trigger LANGUAGE plpgsql AS "
        "$$ BEGIN IF NEW.CODPER = '2' THEN RAISE EXCEPTION 'falha de teste'; END IF; RETURN NEW; END $$");
    // The trigger lets question 1 through and raises on question 2, so a row is already inserted
    // when the failure comes. Only a rollback can bring the count below back to zero.
    Db.ExecSQL("CREATE TRIGGER falha_resposta BEFORE INSERT ON TT_RQU FOR EACH ROW EXECUTE FUNCTION "
               "falha_resposta()");
    int janelas = 0;
    dlg.script.OnModal = [&](QDialog* d) {
        auto* f = dynamic_cast<TfrmRespQuest*>(d);
        if (!f) return int(mrCancel);
        ++janelas;
        f->Opcao("1")->click();
        f->sbProximo->click();
        f->Opcao("1")->click();
        // The error leaves the save handler and is caught here inside the hook, so
        // AbreQuestionario itself sees an ordinary cancel.
        EXPECT_THROW(f->sbGravaClick(), EDBError);
        return int(mrCancel);
    };
    EXPECT_NO_THROW(AbreQuestionario(&Db, "001", "12", "F", "F", "F", "F", "T", "F", "F"));
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(conta("SELECT COUNT(*) FROM TT_RQU"), 0);
    // The window is looked for among the top-level widgets, where it would still appear if it had
    // been closed but not deleted.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<TfrmRespQuest*>(w), nullptr);

    // nothing due, or an unknown customer: no window
    Db.ExecSQL("UPDATE TT_CFG SET MAXPER = 0");
    AbreQuestionario(&Db, "001", "12", "F", "F", "F", "F", "T", "F", "F");
    AbreQuestionario(&Db, "001", "99999", "F", "F", "F", "F", "T", "F", "F");
    // The counter still stands at the one window of the first call, so neither of the two later
    // calls opened another.
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(dlg.script.Messages.back().text, "Cliente não encontrado");
}

/*
 * Exercises the password change form against a PostgreSQL test database. AbreAlterarSenha receives
 * a password and decides whether the screen is needed: a forced change, an offer put as a
 * question, or nothing to show. FormShow and then bt_OkClick or bt_CancelaClick are called by
 * hand, in the order a user would cause them. The outcome is read from the scripted dialogs, the
 * process-wide Sessao and the digest in TT_USU, so user, passwords and answers have to be set
 * before the form is opened.
 */
#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUFNGERUsuario.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "shell/NVFALTSENHA.h"
#include "shell/NVFPRINC.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"
#include "foundation/PastasTeste.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

// Db prepares and reads the rows on a connection apart from geral and dm.Db, so a write made
// through either of these shows in Csenha only once it is committed.
class AlterarSenhaTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip raised in the base SetUp returns only from there, so it is checked before
        // database_ is used.
        if (IsSkipped()) return;
        EnsureApp();
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(geral);
        geral.ProviderName = "PostgreSQL";
        geral.Connect();
        database_->Configure(dm.Db);
        dm.Db.ProviderName = "PostgreSQL";
        dm.Db.Connect();
        AlocaSessao();
        Sessao->LoginEfetuado = true;
        SenhaForcada = false;
        // the suite shares its database: every test starts from the demo's passwords
        Db.ExecSQL(
            "UPDATE TT_USU SET CSENHA = UPPER(MD5(LOWER(APEUSU) || CASE WHEN APEUSU = 'CAIXA' THEN '2026' "
            "ELSE '' END)), SENHA1 = NULL, SENHA2 = NULL, VALSEN = NULL "
            "WHERE APEUSU IN ('CAIXA', 'VENDEDOR', 'NORVEL')");
        // ForcedChanges stores 30 here, and the null has to be back before the next test, or a
        // past VALSEN would force the screen.
        Db.ExecSQL("UPDATE TT_CFG SET EXPIRAR_SENHA = NULL");
        DonoBanco(true);
    }
    void TearDown() override {
        // the process-wide user look-up must not keep this test's connection
        if (TUniQuery* q = Dominio().Consulta(39)) {
            q->Close();
            q->SetConnection(nullptr);
        }
        // The session may not exist: a skipped SetUp returns before AlocaSessao.
        if (Sessao) LiberaSessao();
    }
    QString Csenha(const char* apelido) {
        return Db.SelectValue("SELECT CSENHA FROM TT_USU WHERE APEUSU = :A", {{"A", apelido}}).toString();
    }
    // Sets the expiry to midnight of the server's current day plus dias, whatever the hour of the
    // run: 3 is three calendar days ahead, 0 is today, -1 was yesterday.
    void ValidadeEm(const char* apelido, int dias) {
        Db.ExecSQL("UPDATE TT_USU SET VALSEN = DATE_TRUNC('day', LOCALTIMESTAMP) + :D * INTERVAL '1 day' "
                   "WHERE APEUSU = :A",
                   {{"D", dias}, {"A", apelido}});
    }
    void Digita(TfrmAlterarSenha& f, const QString& antiga, const QString& nova, const QString& confirmacao) {
        f.ed_SenhaAntiga->setText(antiga);
        f.ed_SenhaNova->setText(nova);
        f.ed_ConfirmaSenha->setText(confirmacao);
    }
    // Texts shown since the script was last cleared, in order. Messages accumulates, so a loop
    // clears it before each case.
    QStringList Textos() const {
        QStringList l;
        for (const auto& m : dialogos.script.Messages)
            l << m.text;
        return l;
    }

    // Members are destroyed in reverse order, so the folders and scripted dialogs still stand
    // while dm and geral go.
    PastasTeste pastas;
    TScopedDialogs dialogos;
    TDatabase geral{"DBGeral"};
    TdmGeral dm;
};

// The limit is inclusive: 7 days still asks and 8 does not. With EXPIRAR_SENHA null, as SetUp
// leaves it, 0 and -2 days neither ask nor force.
TEST_F(AlterarSenhaTest, NearExpiryIsOfferedOnlyWithinAWeek) {
    NV_REQUIRE_DB();
    Sessao->ApelidoUsuario = "CAIXA";
    struct Caso {
        int dias;
        bool pergunta;
    } casos[] = {{3, true}, {7, true}, {8, false}, {0, false}, {-2, false}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.dias);
        ValidadeEm("CAIXA", c.dias);
        dialogos.script.Messages.clear();
        // The answer is set for the silent cases too, so an unexpected question is recorded as a
        // text and fails the case.
        dialogos.script.Answers = {mrYes};
        TfrmAlterarSenha f;
        EXPECT_EQ(f.AbreAlterarSenha("norvel"), c.pergunta);
        if (c.pergunta) {
            ASSERT_EQ(Textos().size(), 1);
            EXPECT_EQ(Textos()[0],
                      QString("Senha expira em %1 dia(s)\r\nDeseja alterá-la agora?").arg(c.dias));
            EXPECT_TRUE(f.gb_Motivo->isHidden()); // a proposal, not forced
        } else {
            EXPECT_TRUE(Textos().isEmpty());
        }
    }
    // No to the question: nothing to show
    ValidadeEm("CAIXA", 3);
    dialogos.script.Answers = {mrNo};
    TfrmAlterarSenha f;
    EXPECT_FALSE(f.AbreAlterarSenha("norvel"));
}

TEST_F(AlterarSenhaTest, ForcedChanges) {
    NV_REQUIRE_DB();
    Sessao->ApelidoUsuario = "CAIXA";
    {
        // only the older digests: always shown, without a motive when the password is sound
        Db.ExecSQL("UPDATE TT_USU SET CSENHA = NULL WHERE APEUSU = 'CAIXA'");
        TfrmAlterarSenha f;
        EXPECT_TRUE(f.AbreAlterarSenha("norvel"));
        EXPECT_TRUE(f.gb_Motivo->isHidden());
        // The digest goes back so that the next block is forced by its password and not by the
        // missing digest.
        Db.ExecSQL("UPDATE TT_USU SET CSENHA = :C WHERE APEUSU = 'CAIXA'", {{"C", MD5Hexa("caixa2026")}});
    }
    {
        TfrmAlterarSenha f;
        EXPECT_TRUE(f.AbreAlterarSenha("abc"));
        EXPECT_FALSE(f.gb_Motivo->isHidden());
        EXPECT_EQ(f.lb_Motivo->text(), "Senha insegura");
    }
    {
        // Both settings are needed: NearExpiryIsOfferedOnlyWithinAWeek shows that a past date
        // alone, without a period, forces nothing.
        Db.ExecSQL("UPDATE TT_CFG SET EXPIRAR_SENHA = 30");
        ValidadeEm("CAIXA", -1);
        TfrmAlterarSenha f;
        EXPECT_TRUE(f.AbreAlterarSenha("norvel"));
        EXPECT_EQ(f.lb_Motivo->text(), "Senha expirada");
    }
}

// For CAIXA a missing digest brings up the screen even with a sound password; for the owner
// AbreAlterarSenha stores the digest of the given password itself and returns false.
TEST_F(AlterarSenhaTest, OwnerWithASoundPasswordIsStoredWithoutTheScreen) {
    NV_REQUIRE_DB();
    Sessao->ApelidoUsuario = "NORVEL";
    Db.ExecSQL("UPDATE TT_USU SET CSENHA = NULL WHERE APEUSU = 'NORVEL'");
    TfrmAlterarSenha f;
    EXPECT_FALSE(f.AbreAlterarSenha("Tinta2026"));
    EXPECT_EQ(Csenha("NORVEL"), MD5Hexa("Tinta2026"));
    // an insecure one forces the screen, with the user fixed
    TfrmAlterarSenha g;
    // This same password passed as sound for CAIXA in ForcedChanges. Here it equals the user's own
    // name apart from case, so the verdict depends on who is logged in.
    EXPECT_TRUE(g.AbreAlterarSenha("norvel"));
    EXPECT_EQ(g.lb_Motivo->text(), "Senha insegura");
    EXPECT_FALSE(g.cb_Usuario->isEnabled());
}

TEST_F(AlterarSenhaTest, CancellingAForcedChangeLogsOutAndConfirmingKeepsTheLogin) {
    NV_REQUIRE_DB();
    Sessao->ApelidoUsuario = "CAIXA";
    {
        TfrmAlterarSenha f;
        ASSERT_TRUE(f.AbreAlterarSenha("abc"));
        f.FormShow();
        f.bt_CancelaClick();
        EXPECT_FALSE(Sessao->LoginEfetuado);
        EXPECT_EQ(Csenha("CAIXA"), MD5Hexa("caixa2026"));
    }
    // The cancelled block cleared the flag in the shared session. It is set again so that the
    // check after bt_OkClick shows whether confirming keeps it.
    Sessao->LoginEfetuado = true;
    {
        TfrmAlterarSenha f;
        ASSERT_TRUE(f.AbreAlterarSenha("abc"));
        f.FormShow();
        EXPECT_EQ(f.cb_Usuario->Value(), "CAIXA");
        EXPECT_FALSE(f.cb_Usuario->isEnabled());
        // The old password typed is checked against the stored digest; it is not the one given to
        // AbreAlterarSenha, which served only to force the change.
        Digita(f, "caixa2026", "Verniz42", "Verniz42");
        f.bt_OkClick();
        EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
        EXPECT_TRUE(Sessao->LoginEfetuado);
        EXPECT_EQ(Csenha("CAIXA"), MD5Hexa("Verniz42"));
    }
}

TEST_F(AlterarSenhaTest, RefusedChangesKeepTheScreenOpen) {
    NV_REQUIRE_DB();
    Sessao->ApelidoUsuario = "CAIXA";
    // The second case types blanks around the old password and is still refused as equal to the
    // new one, so they do not count in that comparison.
    struct Caso {
        QString antiga, nova, confirmacao, mensagem;
    } casos[] = {
        {"errada", "Verniz42", "Verniz42", "Senha do sistema inválida!"},
        {" caixa2026 ", "caixa2026", "caixa2026", "Senha nova deve ser diferente da senha antiga!"},
        {"caixa2026", "Verniz42", "Verniz43", "A senha não confere com sua confirmação!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        dialogos.script.Messages.clear();
        TfrmAlterarSenha f;
        f.FormShow();
        Digita(f, c.antiga, c.nova, c.confirmacao);
        f.bt_OkClick();
        EXPECT_EQ(Textos(), QStringList{c.mensagem});
        EXPECT_EQ(dialogos.script.Messages[0].title, "Erro");
        // A new QDialog has result 0, which is also Rejected, so this proves only that the form
        // was not accepted.
        EXPECT_EQ(f.result(), 0);
        EXPECT_EQ(Csenha("CAIXA"), MD5Hexa("caixa2026"));
    }
    // the older digests are checked when there is no MD5 digest
    Db.ExecSQL("UPDATE TT_USU SET CSENHA = NULL, SENHA1 = :S1, SENHA2 = :S2 WHERE APEUSU = 'CAIXA'",
               {{"S1", CodificaSenha("001", "  4", 1, "caixa2026")},
                {"S2", CodificaSenha("001", "  4", 2, "caixa2026")}});
    dialogos.script.Messages.clear();
    TfrmAlterarSenha f;
    f.FormShow();
    // The old password differs only in its last digit from the one encoded in SENHA1 and SENHA2.
    // With CSENHA null the refusal comes from those two, under a message of its own.
    Digita(f, "caixa2027", "Verniz42", "Verniz42");
    f.bt_OkClick();
    EXPECT_EQ(Textos(), QStringList{"Senha de acesso ao sistema não confere com a do banco de dados!"});
}

TEST_F(AlterarSenhaTest, OwnerChangesOtherUsersAndStays) {
    NV_REQUIRE_DB();
    Sessao->ApelidoUsuario = "NORVEL";
    TfrmAlterarSenha f;
    f.FormShow();
    // The user can be chosen because this screen was not forced; a forced one fixes the user, for
    // the owner as well.
    ASSERT_TRUE(f.cb_Usuario->isEnabled());
    ASSERT_TRUE(f.cb_Usuario->SetValue("VENDEDOR"));
    // the owner needs no old password of another user
    Digita(f, "", "Esmalte77", "Esmalte77");
    f.bt_OkClick();
    EXPECT_EQ(Textos(), QStringList{"Senha alterada com sucesso!"});
    EXPECT_EQ(Csenha("VENDEDOR"), MD5Hexa("Esmalte77"));
    EXPECT_EQ(f.result(), 0); // still open for the next user
    EXPECT_TRUE(f.ed_SenhaNova->text().isEmpty());
    EXPECT_TRUE(Sessao->LoginEfetuado);
}

// The counterpart of the forced change: the offer made 3 days ahead is accepted, and confirming
// closes the form without touching the login.
TEST_F(AlterarSenhaTest, ProposedChangeKeepsTheSession) {
    NV_REQUIRE_DB();
    Sessao->ApelidoUsuario = "CAIXA";
    ValidadeEm("CAIXA", 3);
    dialogos.script.Answers = {mrYes};
    TfrmAlterarSenha f;
    ASSERT_TRUE(f.AbreAlterarSenha("norvel"));
    f.FormShow();
    Digita(f, "caixa2026", "Verniz42", "Verniz42");
    f.bt_OkClick();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_TRUE(Sessao->LoginEfetuado);
}

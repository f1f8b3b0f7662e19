/*
 * Checks the login from typed entries to a filled session, against a PostgreSQL test database. The
 * LoginTest cases mostly drive TLogin through TelaFalsa, which supplies the entries and records
 * what the login asks of the screen, and then compare the messages, the last focus, Sessao and the
 * rows left in the tables. Entra makes one attempt; a further attempt on the same TLogin goes on
 * from the earlier one unless Reinicia is called first. Other cases use the real TfrmSenha, the
 * parameter reader, the menu's login loop, or the program as a child process. Sessao, the aliases,
 * LoginAutomatico and the dialog's arguments outlive a single object, so the order of set-up and
 * clean-up matters.
 */
#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVDCabecalhoRelatorio.h"
#include "foundation/NVFMSGER.h"
#include "foundation/NVUCRMD5.h"
#include "foundation/NVUFNGERUsuario.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "shell/NVFPRINC.h"
#include "shell/NVFALTSENHA.h"
#include "shell/NVFSENHA.h"
#include "shell/NVULogin.h"
#include "support/GuiApp.h"
#include "support/TextosCortados.h"
#include "support/TestDb.h"
#include "foundation/PastasTeste.h"
#include "foundation/SegredosTeste.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRadioButton>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace {

// The dialog's side of the login, without widgets but the branch combo.
struct TelaFalsa : ILoginTela {
    // Members are constructed in declaration order and a widget needs the application object, so
    // app has to stay ahead of combo.
    struct App {
        App() { EnsureApp(); }
    } app;
    TEntradasLogin e;
    TMapListCombo combo;
    // Focus requests in order of arrival. Tests look at the last one, so a test with several
    // attempts clears the list when an old entry could pass for a new one.
    std::vector<TCampoLogin> focos;
    // Entra resets only concluiu. The other flags keep their value through all the attempts of a
    // test.
    bool autenticacaoVisivel = false, gravou = false, cancelou = false, concluiu = false, encerrou = false;
    // Entra types the branch with setEditText, which has no effect on a combo that is not
    // editable.
    TelaFalsa() { combo.setEditable(true); }
    TEntradasLogin Entradas() const override { return e; }
    TMapListCombo& ComboFilial() override { return combo; }
    void Foco(TCampoLogin c) override { focos.push_back(c); }
    bool AutenticacaoBancoVisivel() const override { return autenticacaoVisivel; }
    // The login reads this back through AutenticacaoBancoVisivel, so a group shown by one attempt
    // is still shown for the next. MasterUserGetsEveryPermissionAndLevelZero sets the flag by hand
    // to reach GravaDadosConexao.
    void MostraAutenticacaoBanco() override { autenticacaoVisivel = true; }
    void GravaDadosConexao() override { gravou = true; }
    void HabilitaOK(bool) override {}
    void CancelaLogin() override {
        // Both effects are needed: the flag tells a test that the login was cancelled, and the
        // session must stop counting as logged in because Entra reads it from there.
        cancelou = true;
        Sessao->LoginEfetuado = false;
    }
    void Conclui() override { concluiu = true; }
    void EncerraPrograma() override { encerrou = true; }
};

// The process-wide look-ups and report header keep the connection they last ran on: it goes
// with this test.
void SoltaConsultasGlobais() {
    // Consulta can give null for a kind, so each result is tested before it is used.
    for (int tipo : {31, 39})
        if (TUniQuery* q = Dominio().Consulta(tipo)) {
            // Closed first, then detached, so that no open result set is left when the connection
            // goes.
            q->Close();
            q->SetConnection(nullptr);
        }
    for (TUniQuery* q : {DUMMYCabecalho().IDFCFG.get(), DUMMYCabecalho().qrFiltros.get()}) {
        q->Close();
        q->SetConnection(nullptr);
    }
}

} // namespace

// Fixture for a whole login on a fresh TfrmMenu and TLogin. SetUp puts the rows and globals that
// the tests change back to a known state, Entra runs one attempt, and TearDown takes the session
// apart again.
class LoginTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // A base set-up that skipped leaves menu null, and TearDown relies on that to know there
        // is no session to release.
        if (IsSkipped()) return;
        EnsureApp();
        const auto& cfg = TestDbConfig::Get();
        // The alias name has to match tela.e.Alias below, since the login finds host, port and
        // database through it.
        DefineAliasesBDE({{QStringLiteral("NORVEL_POSTGRESQL"), QStringLiteral("PostgreSQL"), cfg.host,
                           database_->Name, cfg.port}});
        menu = std::make_unique<TfrmMenu>();
        // the suite shares its database: every test starts from the demo's state
        Db.ExecSQL("DELETE FROM TT_UID");
        // VERBAS 255 and RELEASE 4 are the numbers the program reports as its own in
        // VersionVerdicts, so from this state the version check passes without a message.
        Db.ExecSQL("UPDATE TT_IDF SET VERBAS = 255, RELEASE = 4, VERDET = NULL, VERPER = NULL, MANUT = 'F', "
                   "VERSEG = '7'");
        // The digest tests empty CSENHA and fill SENHA1 and SENHA2 for CAIXA. Without this reset,
        // the result of a later test would depend on the order in which they run.
        Db.ExecSQL("UPDATE TT_USU SET CSENHA = :C, SENHA1 = NULL, SENHA2 = NULL WHERE APEUSU = 'CAIXA'",
                   {{"C", MD5Hexa("caixa2026")}});
        tela.e.UsuarioDB = cfg.user;
        tela.e.SenhaDB = cfg.password;
        tela.e.Alias = "NORVEL_POSTGRESQL";
        // Global and set by some tests as well as by the real dialog. Left true, it would make an
        // empty branch pick the first one instead of asking.
        LoginAutomatico = false;
        DonoBanco(true);
    }
    void TearDown() override {
        // The shared queries let go of their connection while the menu, which holds DBGeral, still
        // exists. Only then are the menu and the session released.
        SoltaConsultasGlobais();
        if (menu) {
            menu.reset();
            LiberaSessao();
        }
        DefineAliasesBDE({});
        LoginAutomatico = false;
    }
    // Logs in as that user; true when the login went through.
    bool Entra(const QString& usuario, const QString& senha, const QString& filial = QString()) {
        // Cleared so that the end of an earlier attempt cannot count for this one.
        tela.concluiu = false;
        tela.e.UsuarioNorvel = usuario;
        tela.e.SenhaNorvel = senha;
        // Null and empty differ here: QString() leaves the combo as it stands, with an item
        // already chosen, while "" wipes the text and means that no branch was typed.
        if (!filial.isNull()) tela.combo.setEditText(filial);
        // Textos then holds the messages of this attempt alone, which lets tests compare the whole
        // list.
        dialogos.script.Messages.clear();
        login.Executa();
        // The session flag alone is not enough: the login must also have told the screen to finish
        // through Conclui.
        return Sessao->LoginEfetuado && tela.concluiu;
    }
    QStringList Textos() const {
        QStringList l;
        for (const auto& m : dialogos.script.Messages)
            l << m.text;
        return l;
    }
    // Counts over the whole table, for all users. The numbers hold because SetUp empties TT_UID;
    // one full login opens two accesses.
    int AcessosAbertos() { return Db.SelectValue("SELECT COUNT(*) FROM TT_UID WHERE TERMIN = 'F'").toInt(); }

    PastasTeste pastas;
    SegredosTeste segredos;
    TScopedDialogs dialogos;
    TdmGeral dm;
    std::unique_ptr<TfrmMenu> menu;
    // Declared before login, which is built from it. Destruction runs backwards, so login goes
    // first and never outlives its screen.
    TelaFalsa tela;
    TLogin login{tela};
};

// The failure comes from the database connection, before any look at the user's own password, so
// the credentials group opens for correction and no access is registered.
TEST_F(LoginTest, WrongDatabasePasswordShowsTheAuthenticationGroup) {
    NV_REQUIRE_DB();
    tela.e.SenhaDB = "errada";
    EXPECT_FALSE(Entra("NORVEL", "errada", "001"));
    ASSERT_EQ(Textos(), QStringList{"Usuário ou senha inválida. Conexão cancelada!"});
    EXPECT_EQ(dialogos.script.Messages[0].title, "Atenção");
    EXPECT_TRUE(tela.autenticacaoVisivel);
    EXPECT_EQ(tela.focos.back(), TCampoLogin::UsuarioDB);
    EXPECT_FALSE(menu->DBGeral.Connected());
    EXPECT_EQ(AcessosAbertos(), 0);
}

TEST_F(LoginTest, UnreachableServerIsNotFound) {
    NV_REQUIRE_DB();
    // Takes the place of the alias from SetUp under the same name. Nothing is expected to listen
    // on port 1 of the local machine, so the connection fails at the server and not at the
    // password.
    DefineAliasesBDE({{"NORVEL_POSTGRESQL", "PostgreSQL", "127.0.0.1", database_->Name, 1}});
    EXPECT_FALSE(Entra("NORVEL", tela.e.SenhaDB, "001"));
    EXPECT_EQ(Textos(), QStringList{"Servidor não encontrado. Conexão cancelada!"});
}

TEST_F(LoginTest, MasterUserGetsEveryPermissionAndLevelZero) {
    NV_REQUIRE_DB();
    // neither the rows nor the level of the owner count
    Db.ExecSQL("UPDATE TT_USU SET NIVUSU = 5 WHERE APEUSU = 'NORVEL'");
    tela.autenticacaoVisivel = true; // typed: the credentials are saved after the connection
    // The owner's password is the database password, not one from TT_USU. The refusals below
    // include the same user with another password.
    ASSERT_TRUE(Entra("NORVEL", tela.e.SenhaDB, "001")) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(tela.gravou);
    EXPECT_EQ(Sessao->NivelUsuario, 0);
    EXPECT_TRUE(std::all_of(Sessao->Permissoes.begin(), Sessao->Permissoes.end(), [](bool b) { return b; }));
    EXPECT_EQ(Sessao->ApelidoUsuario, "NORVEL");
    EXPECT_EQ(Sessao->FilialAtual, "001");
    EXPECT_EQ(Sessao->DepositoFilial, "001");
    EXPECT_EQ(Sessao->UsuarioBanco, tela.e.UsuarioDB);
    EXPECT_EQ(Sessao->ServidorBanco, "NORVEL_POSTGRESQL");
    EXPECT_EQ(Sessao->UltimoTipoBanco, "1");
    EXPECT_TRUE(Sessao->UsaPostgreSQL);
    EXPECT_EQ(NomeFilial, "NORVEL TINTAS E MATERIAIS");
    EXPECT_EQ(CNPJFilial, "47.326.581/0001-10");
    // The title carries the branch name and its registration number, so it can only be right once
    // the branch data has been loaded.
    EXPECT_EQ(menu->windowTitle(), "Norvel Vantis Order - NORVEL TINTAS E MATERIAIS - 47.326.581/0001-10");
    // both connections registered their signed access, and they name the user
    EXPECT_EQ(AcessosAbertos(), 2);
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_UID WHERE TERMIN = 'F' AND TRIM(ASSINA) <> ''").toInt(),
              2);
    EXPECT_EQ(dm.Db.SelectValue("SELECT APEUSU FROM TMP_UID").toString(), "NORVEL");
    EXPECT_EQ(Db.SelectValue("SELECT SERVID FROM TD_FIL WHERE CODFIL = '001'").toString(),
              TestDbConfig::Get().host);
}

// Runs the refusals one after another on a single TLogin. Each must give exactly one message and
// leave the focus on the field to correct.
TEST_F(LoginTest, RefusalsStopWithTheirMessage) {
    NV_REQUIRE_DB();
    // preparo is SQL run before the attempt, empty when the demo rows already lead to the refusal.
    // foco is the field that must receive the last focus request.
    struct Caso {
        const char* nome;
        const char* preparo;
        QString usuario, senha, filial, mensagem;
        TCampoLogin foco;
    } casos[] = {
        {"unknown user", "", "NINGUEM", "qualquer", "001", "Usuário não encontrado.",
         TCampoLogin::UsuarioNorvel},
        {"inactive user", "", "ANTIGO", "antigo2026", "001",
         "Usuário inativo não pode acessar o Norvel Vantis Order.", TCampoLogin::UsuarioNorvel},
        {"maintenance", "UPDATE TT_IDF SET MANUT = 'T'", "SUPERVISOR", "supervisor", "001",
         "O sistema está em manutenção. Tente novamente mais tarde.", TCampoLogin::UsuarioNorvel},
        {"permission 310", "DELETE FROM TT_PUS WHERE NUMPRM = 310", "VENDEDOR", "vendedor", "001",
         "Usuário não possui a permissão 310 de acesso ao Norvel Vantis Order", TCampoLogin::UsuarioNorvel},
        {"inactive branch without 258", "", "CAIXA", "caixa2026", "003",
         "Usuário não tem permissão [258] - Logar em filial desativada ", TCampoLogin::UsuarioNorvel},
        {"wrong password", "", "VENDEDOR", "errada", "001",
         "Senha de acesso ao Norvel Vantis Order inválida!", TCampoLogin::SenhaNorvel},
        // the digest is taken of the password as typed
        {"trailing blank", "", "VENDEDOR", "vendedor ", "001",
         "Senha de acesso ao Norvel Vantis Order inválida!", TCampoLogin::SenhaNorvel},
        {"owner without the database password", "", "NORVEL", "outra", "001",
         "Senha de acesso ao Norvel Vantis Order inválida!", TCampoLogin::SenhaNorvel},
        // a typed branch never changes the statement
        {"quote in the branch", "", "SUPERVISOR", "supervisor", "0'1", "Indique o local de trabalho!",
         TCampoLogin::Filial},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        if (*c.preparo) Db.ExecSQL(c.preparo);
        tela.focos.clear();
        // Without Reinicia and an empty combo, the attempt would go on from the previous case,
        // with its connection and its branch list.
        login.Reinicia();
        tela.combo.ClearItems();
        EXPECT_FALSE(Entra(c.usuario, c.senha, c.filial));
        EXPECT_EQ(Textos(), QStringList{c.mensagem});
        ASSERT_FALSE(tela.focos.empty());
        EXPECT_EQ(tela.focos.back(), c.foco);
        // Undoes either preparation without asking which one ran. Permission 310 is given to every
        // row of TT_USU, and ON CONFLICT DO NOTHING passes over those that still have it.
        if (*c.preparo) {
            Db.ExecSQL("UPDATE TT_IDF SET MANUT = 'F'");
            Db.ExecSQL("INSERT INTO TT_PUS (FILUSU, CODUSU, NUMPRM, PERMIT) SELECT FILUSU, CODUSU, 310, 'S' "
                       "FROM TT_USU "
                       "ON CONFLICT DO NOTHING");
        }
    }
}

// The counterpart of the refusal of CAIXA at the same branch 003: here the user holds permission
// 258.
TEST_F(LoginTest, Permission258OpensAnInactiveBranch) {
    NV_REQUIRE_DB();
    ASSERT_TRUE(Entra("SUPERVISOR", "supervisor", "003")) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Sessao->FilialAtual, "003");
    EXPECT_EQ(Sessao->DepositoFilial, "003");
    EXPECT_EQ(NomeFilial, "NORVEL FILIAL ANTIGA");
    // Permissoes counts from zero, so permission n sits at n - 1: index 257 is permission 258 and
    // index 115 is permission 116.
    EXPECT_TRUE(Sessao->Permissoes[257]);
    EXPECT_FALSE(Sessao->Permissoes[115]);
}

// With CSENHA null the login falls back on SENHA1 and SENHA2. When they match, it writes the MD5
// digest and empties the old pair, so the next login takes the newer path.
TEST_F(LoginTest, OldDigestsMoveToTheMD5Digest) {
    NV_REQUIRE_DB();
    Db.ExecSQL("UPDATE TT_USU SET CSENHA = NULL, SENHA1 = :S1, SENHA2 = :S2 WHERE APEUSU = 'CAIXA'",
               {{"S1", CodificaSenha("001", "  4", 1, "caixa2026")},
                {"S2", CodificaSenha("001", "  4", 2, "caixa2026")}});
    // the older digests ignore surrounding blanks
    ASSERT_TRUE(Entra("caixa", " caixa2026 ", "002")) << Textos().join(" | ").toStdString();
    // The digest stored is that of the trimmed password: " caixa2026 " was typed and the digest of
    // "caixa2026" is kept. Once moved, the user can no longer type the blanks, as the trailing
    // blank case shows.
    EXPECT_EQ(Db.SelectValue("SELECT CSENHA FROM TT_USU WHERE APEUSU = 'CAIXA'").toString(),
              MD5Hexa("caixa2026"));
    // COALESCE lets null and empty both count as cleared. Without it a single null would turn the
    // whole concatenation null and hide a digest left in the other column.
    EXPECT_TRUE(
        Db.SelectValue(
              "SELECT COALESCE(SENHA1, '') || COALESCE(SENHA2, '') FROM TT_USU WHERE APEUSU = 'CAIXA'")
            .toString()
            .isEmpty());
    // The user was typed as "caixa"; the session holds the name as the table spells it.
    EXPECT_EQ(Sessao->ApelidoUsuario, "CAIXA");
    EXPECT_EQ(Sessao->NivelUsuario, 2);
}

// A mismatch on the old digests has its own message and must not move anything: CSENHA stays null,
// so the wrong password never becomes the stored one.
TEST_F(LoginTest, WrongOldDigestIsRefused) {
    NV_REQUIRE_DB();
    Db.ExecSQL("UPDATE TT_USU SET CSENHA = NULL, SENHA1 = :S1, SENHA2 = :S2 WHERE APEUSU = 'CAIXA'",
               {{"S1", CodificaSenha("001", "  4", 1, "caixa2026")},
                {"S2", CodificaSenha("001", "  4", 2, "caixa2026")}});
    EXPECT_FALSE(Entra("CAIXA", "caixa2027", "002"));
    EXPECT_EQ(Textos(),
              QStringList{"Senha de acesso ao Norvel Vantis Order não confere com a do banco de dados!"});
    EXPECT_TRUE(Db.SelectValue("SELECT CSENHA FROM TT_USU WHERE APEUSU = 'CAIXA'").isNull());
}

// A wrong branch is no refusal for a user bound to one: the login warns, changes to the bound
// branch and goes through.
TEST_F(LoginTest, UserBoundToOneBranchWorksThere) {
    NV_REQUIRE_DB();
    // CAIXA is bound to 002 and typed 001
    ASSERT_TRUE(Entra("CAIXA", "caixa2026", "001")) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Textos(),
              QStringList{"Usuário não tem acesso neste local de trabalho - 001\n\rLocal permitido - 002 "
                          "(NORVEL FILIAL CENTRO)"});
    EXPECT_EQ(Sessao->FilialAtual, "002");
    EXPECT_EQ(Sessao->FilialFixaUsuario, "002");
    // The deposit comes from the branch row and need not equal the branch: 002 works with deposit
    // 001, while 001 and 003 each use their own.
    EXPECT_EQ(Sessao->DepositoFilial, "001");
    // the right branch typed: no warning
    menu->DBGeral.Disconnect();
    // Starts the second login from nothing; otherwise it would carry on from the one that has just
    // gone through.
    login.Reinicia();
    tela.combo.ClearItems();
    tela.concluiu = false;
    ASSERT_TRUE(Entra("CAIXA", "caixa2026", "002"));
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
}

TEST_F(LoginTest, SeveralBranchesAskForOneAndTheNextPressGoesOn) {
    NV_REQUIRE_DB();
    // An empty branch, not a null one: the combo text is wiped, so the login loads the list and
    // stops to ask.
    EXPECT_FALSE(Entra("SUPERVISOR", "supervisor", ""));
    EXPECT_EQ(Textos(), QStringList{"Indique o local de trabalho!"});
    EXPECT_EQ(tela.focos.back(), TCampoLogin::Filial);
    ASSERT_EQ(tela.combo.count(), 3);
    // The list is filled but nothing is chosen for the user, so pressing OK again without a choice
    // cannot slip into the first branch.
    EXPECT_EQ(tela.combo.currentIndex(), -1);
    // Taken between the two attempts: the first has already connected and registered, and the
    // second must add nothing.
    const int acessos = AcessosAbertos();

    tela.combo.SetValue("002");
    // The null branch keeps the item just chosen, and no Reinicia is called, so this attempt
    // continues on the open connection.
    ASSERT_TRUE(Entra("SUPERVISOR", "supervisor", QString())) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Sessao->FilialAtual, "002");
    EXPECT_EQ(AcessosAbertos(), acessos); // no second connection nor registration
}

// The same entries as in the test above, which stopped to ask. With LoginAutomatico set there is
// nobody to answer, so the first branch, 001, is taken without a message.
TEST_F(LoginTest, AutomaticLoginTakesTheFirstBranch) {
    NV_REQUIRE_DB();
    LoginAutomatico = true;
    ASSERT_TRUE(Entra("SUPERVISOR", "supervisor", "")) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(Textos().isEmpty());
    EXPECT_EQ(Sessao->FilialAtual, "001");
}

TEST_F(LoginTest, VersionVerdicts) {
    NV_REQUIRE_DB();
    const QString quebra = "\r\n\r\n";
    // ajuste is the assignment placed after SET, mensagem the single message expected, and entra
    // whether the login still goes through.
    struct Caso {
        const char* ajuste;
        QString mensagem;
        bool entra;
    } casos[] = {
        {"VERBAS = 256",
         "Versão da base de dados (256) maior que a configurada para o sistema (255)." + quebra +
             "Faça o \"upgrade\" do Norvel para continuar.",
         false},
        {"VERBAS = 254",
         "Versão configurada para o sistema (255) maior que a da base (254)." + quebra +
             "Entre em contato com o administrador do banco de dados para que ele faça a atualização.",
         false},
        {"VERDET = 'B'",
         "Detalhe da versão configurada para o sistema () é diferente da base (B)." + quebra +
             "Utilize a versão correta do Norvel para continuar.",
         false},
        {"VERPER = 'CLIENTE'",
         "Versão personalizada configurada para o sistema () é diferente da base (CLIENTE)." + quebra +
             "Utilize a versão correta do Norvel para continuar.",
         false},
        // another release of the same version only warns
        {"RELEASE = 3",
         "Release do sistema (4) está diferente da base de dados (3)." + quebra + "Faça a atualização.",
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ajuste);
        // Back to matching values before each case, so that only the column in ajuste differs.
        // With VERBAS = 254, for example, 255 against 254 makes the program the newer side.
        Db.ExecSQL("UPDATE TT_IDF SET VERBAS = 255, RELEASE = 4, VERDET = NULL, VERPER = NULL");
        Db.ExecSQL(QStringLiteral("UPDATE TT_IDF SET ") + c.ajuste);
        login.Reinicia();
        tela.combo.ClearItems();
        tela.concluiu = false;
        tela.focos.clear();
        EXPECT_EQ(Entra("SUPERVISOR", "supervisor", "001"), c.entra);
        // Holds for the release case too: it logs in, but with exactly one warning.
        EXPECT_EQ(Textos(), QStringList{c.mensagem});
        if (!c.entra) {
            EXPECT_EQ(tela.focos.back(), TCampoLogin::UsuarioNorvel);
        }
    }
}

// A signing version the program does not have is fatal, unlike the version verdicts: the login is
// cancelled, the program is told to end and preferences may not be saved.
TEST_F(LoginTest, MissingSigningVersionEndsTheProgram) {
    NV_REQUIRE_DB();
    Db.ExecSQL("UPDATE TT_IDF SET VERSEG = '99'");
    EXPECT_FALSE(Entra("SUPERVISOR", "supervisor", "001"));
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].title, "Aviso");
    EXPECT_TRUE(tela.cancelou);
    EXPECT_TRUE(tela.encerrou);
    EXPECT_FALSE(Sessao->PodeGravarPreferencias);
    EXPECT_EQ(AcessosAbertos(), 0); // rolled back
}

// The entries are checked in order: user, then password, then database credentials. Each attempt
// fills in what the one before lacked, and none of them may open the connection.
TEST_F(LoginTest, MissingEntriesStopBeforeConnecting) {
    NV_REQUIRE_DB();
    EXPECT_FALSE(Entra("", "x"));
    EXPECT_EQ(Textos(), QStringList{"Informe o usuário!"});
    // no password: no message
    EXPECT_FALSE(Entra("NORVEL", ""));
    EXPECT_TRUE(Textos().isEmpty());
    EXPECT_EQ(tela.focos.back(), TCampoLogin::SenhaNorvel);
    // Blanks alone count as no password, and the group is shown so that the user can type one.
    tela.e.SenhaDB = "  ";
    EXPECT_FALSE(Entra("NORVEL", "x"));
    EXPECT_EQ(Textos(), QStringList{"Informe o usuário e senha do banco de dados!"});
    EXPECT_TRUE(tela.autenticacaoVisivel);
    EXPECT_FALSE(menu->DBGeral.Connected());
}

// A login clears the leftovers whose names begin with $003, whatever follows: "A.DB" and "1.txt"
// both go. $004.DB belongs to another prefix and must survive.
TEST_F(LoginTest, TemporaryFilesOfTheUserGoFromThePrivateFolder) {
    NV_REQUIRE_DB();
    const QString pasta = PastaTemporaria();
    for (const char* nome : {"$003A.DB", "$0031.txt", "$004.DB"})
        PastasTeste::Grava(pasta + nome, "x");
    ASSERT_TRUE(Entra("SUPERVISOR", "supervisor", "001")) << Textos().join(" | ").toStdString();
    EXPECT_FALSE(QFile::exists(pasta + "$003A.DB"));
    EXPECT_FALSE(QFile::exists(pasta + "$0031.txt"));
    EXPECT_TRUE(QFile::exists(pasta + "$004.DB"));
}

// Walks one real dialog through four activations: five parameters, six, none, and six with a wrong
// password. The steps depend on each other, since the third reads the credentials saved by the
// second.
TEST_F(LoginTest, DialogTakesTheCommandLineAndKeepsTheTypedCredentials) {
    NV_REQUIRE_DB();
    const auto& cfg = TestDbConfig::Get();
    TfrmSenha frm(menu.get());
    // five of the six parameters fill the fields and wait
    TfrmSenha::DefineArgumentos(QStringList{cfg.user, "LOCAL", cfg.password, "supervisor", "001"});
    // Called directly, without showing the dialog. That is why the checks below use isHidden:
    // isVisible would be false for every child of a window that is not shown.
    frm.FormActivate();
    EXPECT_FALSE(LoginAutomatico);
    EXPECT_FALSE(Sessao->LoginEfetuado);
    EXPECT_EQ(frm.edUsuarioDB->text(), cfg.user);
    EXPECT_EQ(frm.edSenhaNorvel->text(), "supervisor");
    EXPECT_EQ(frm.EditFilial->currentText(), "001");
    EXPECT_FALSE(frm.gbAutenticacaoBanco->isHidden()); // nothing saved yet

    // all six log in at once; the typed database credentials are kept for the workstation
    TfrmSenha::DefineArgumentos(
        QStringList{cfg.user, "LOCAL", cfg.password, "supervisor", "001", "SUPERVISOR"});
    frm.FormActivate();
    // Lets anything the activation left in the event queue run before the results are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(LoginAutomatico);
    EXPECT_TRUE(Sessao->LoginEfetuado) << Textos().join(" | ").toStdString();
    EXPECT_EQ(frm.result(), int(QDialog::Accepted));
    EXPECT_EQ(Sessao->ApelidoUsuario, "SUPERVISOR");
    EXPECT_EQ(Sessao->ServidorDigitado, "LOCAL");

    // the next activation: saved credentials, hidden group, empty passwords and branch list
    TfrmSenha::DefineArgumentos(QStringList{});
    frm.FormActivate();
    EXPECT_EQ(frm.edUsuarioDB->text(), cfg.user);
    EXPECT_EQ(frm.edSenhaDB->text(), cfg.password);
    EXPECT_TRUE(frm.gbAutenticacaoBanco->isHidden());
    EXPECT_TRUE(frm.edSenhaNorvel->text().isEmpty());
    EXPECT_EQ(frm.EditFilial->count(), 0);
    EXPECT_FALSE(frm.Login.ListaFilialCarregada());

    // a failed automatic login closes the dialog all the same, without a login
    TfrmSenha::DefineArgumentos(QStringList{cfg.user, "LOCAL", cfg.password, "errada", "001", "SUPERVISOR"});
    // Wipes the Accepted left by the successful login, so the old result does not linger into this
    // attempt.
    frm.setResult(0);
    dialogos.script.Messages.clear();
    frm.FormActivate();
    QCoreApplication::processEvents();
    EXPECT_FALSE(Sessao->LoginEfetuado);
    EXPECT_EQ(Textos(), QStringList{"Senha de acesso ao Norvel Vantis Order inválida!"});
    // The arguments belong to the class and not to frm, so they would reach dialogs built by later
    // tests.
    TfrmSenha::DefineArgumentos(std::nullopt);
}

// Needs no database, so it builds its own folders, secrets and dialogs instead of using the
// fixture.
TEST(LoginDialog, TheBranchComboShowsTheBranchsWholeName) {
    EnsureApp();
    PastasTeste pastas;
    SegredosTeste segredos;
    TScopedDialogs dialogos;
    TfrmSenha::DefineArgumentos(QStringList{});
    TfrmSenha frm(nullptr);
    // The dialog must be shown for the layout to give the widgets their real sizes, which decide
    // whether a text is cut.
    frm.show();
    // Each item is the text shown, a tab and the value behind it. The second has a long name with
    // wide letters, to press on the width of the combo.
    frm.EditFilial->SetItems(
        {"001 (NORVEL TINTAS E MATERIAIS)\t001", "003 (MATERIAIS DE CONSTRUÇÃO E ACABAMENTO WMW)\t003"});
    for (int i : {0, 1}) {
        frm.EditFilial->setCurrentIndex(i);
        QCoreApplication::processEvents();
        EXPECT_EQ(TextosCortados(&frm), QStringList());
    }
    TfrmSenha::DefineArgumentos(std::nullopt);
}

// The order is database user, server, database password, user password, branch, user. Branch and
// user are cut to 3 and 10 characters: "0012" gives "001" and "VENDEDORMUITOLONGO" gives
// "VENDEDORMU".
TEST(LoginCommandLine, ParametersAreCutToTheirFieldsAndPasswordsMayComeFromTheEnvironment) {
    // Values already set on the machine would fill empty passwords and spoil the checks of
    // Completo.
    qunsetenv("NVORDER_SENHA");
    qunsetenv("NVORDER_SENHA_BANCO");
    TParametrosLogin p =
        LeParametrosLogin({"norvel", "SERVIDOR", "norvel", "segredo", "0012", "VENDEDORMUITOLONGO"});
    EXPECT_EQ(p.UsuarioDB, "norvel");
    EXPECT_EQ(p.Servidor, "SERVIDOR");
    EXPECT_EQ(p.SenhaDB, "norvel");
    EXPECT_EQ(p.SenhaNorvel, "segredo");
    EXPECT_EQ(p.Filial, "001");
    EXPECT_EQ(p.UsuarioNorvel, "VENDEDORMU");
    EXPECT_TRUE(p.Completo());

    EXPECT_FALSE(LeParametrosLogin({"norvel", "SERVIDOR", "norvel", "segredo", "001"}).Completo());
    // A blank password is as good as none, and with the variables still unset nothing can stand in
    // for it.
    EXPECT_FALSE(LeParametrosLogin({"norvel", "SERVIDOR", " ", "segredo", "001", "VENDEDOR"}).Completo());

    qputenv("NVORDER_SENHA", "dosistema");
    qputenv("NVORDER_SENHA_BANCO", "dobanco");
    p = LeParametrosLogin({"norvel", "SERVIDOR", "", "", "001", "VENDEDOR"});
    EXPECT_EQ(p.SenhaDB, "dobanco");
    EXPECT_EQ(p.SenhaNorvel, "dosistema");
    EXPECT_TRUE(p.Completo());
    // a password given on the command line wins
    EXPECT_EQ(LeParametrosLogin({"norvel", "SERVIDOR", "outra", "", "001", "VENDEDOR"}).SenhaDB, "outra");
    // The environment belongs to the whole process, so the values would reach later tests and the
    // programs they start.
    qunsetenv("NVORDER_SENHA");
    qunsetenv("NVORDER_SENHA_BANCO");
}

// Runs the built program in its own process, so Sessao and the screen here see nothing of it. The
// evidence is the exit code, the rows in TT_UID and the picture it saves.
TEST_F(LoginTest, ProgramStartedWithTheSixParametersLogsInAndShowsTheMainWindow) {
    NV_REQUIRE_DB();
    const auto& cfg = TestDbConfig::Get();
    QTemporaryDir dir;
    const QString tmp = dir.path() + "/tmp/", exe = dir.path() + "/bin/", cfgDir = dir.path() + "/cfg";
    for (const QString& p : {tmp, exe, cfgDir})
        QDir().mkpath(p);
    // This local path hides the fixture's tela until the end of the test.
    const QString tela = dir.path() + "/principal.png";
    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert("NV_TEMP_DIR", tmp);
    amb.insert("NV_EXE_DIR", exe);
    amb.insert("XDG_CONFIG_HOME", cfgDir);
    amb.insert("NV_SECRETS_FILE", dir.path() + "/segredos.ini");
    amb.insert("QT_QPA_PLATFORM", "offscreen");
    amb.insert("NV_PGHOST", cfg.host);
    amb.insert("NV_PGPORT", QString::number(cfg.port));
    // The same database as the fixture's, so that the accesses registered by the program can be
    // counted through Db.
    amb.insert("NV_PGDATABASE", database_->Name);
    amb.insert("NV_SCREENSHOT", tela);
    // the system password from the environment, out of the command line
    amb.insert("NVORDER_SENHA", "vendedor");
    amb.remove("NVORDER_SENHA_BANCO");
    QProcess programa;
    programa.setProcessEnvironment(amb);
    // The empty fourth parameter keeps its place, so branch and user stay fifth and sixth, and the
    // password comes from NVORDER_SENHA.
    programa.start(QStringLiteral(NVORDER_EXE), {cfg.user, "LOCAL", cfg.password, "", "001", "VENDEDOR"});
    // Waits up to two minutes, as the time is in milliseconds. Exit status and code mean something
    // only after the process has ended.
    ASSERT_TRUE(programa.waitForFinished(120000)) << "the program did not end";
    EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
    // both connections registered and signed their access
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_UID WHERE TRIM(ASSINA) <> ''").toInt(), 2);
    const QImage imagem(tela);
    // A null image means that the file is missing or cannot be read, so the program never got as
    // far as saving its window.
    ASSERT_FALSE(imagem.isNull());
    EXPECT_GT(imagem.width(), 200);
}

// Follows the menu's loop: a good login with an expired password opens the change dialog, and
// cancelling that brings the login back instead of letting the user in.
TEST_F(LoginTest, ExpiredPasswordForcesTheChangeAndCancellingReturnsToTheLogin) {
    NV_REQUIRE_DB();
    const auto& cfg = TestDbConfig::Get();
    Db.ExecSQL("UPDATE TT_CFG SET EXPIRAR_SENHA = 30");
    Db.ExecSQL("UPDATE TT_USU SET VALSEN = LOCALTIMESTAMP - INTERVAL '1 day' WHERE APEUSU = 'CAIXA'");
    TfrmSenha::DefineArgumentos(QStringList{});
    QStringList telas, motivos;
    // Answers each modal dialog in place of a user; the value returned serves as the dialog's
    // result. telas records the order in which they came.
    dialogos.script.OnModal = [&](QDialog* d) {
        telas << d->objectName();
        if (auto* s = dynamic_cast<TfrmSenha*>(d)) {
            // Before the fields are filled, because activation empties the passwords and the
            // branch list.
            s->FormActivate();
            // The first dialog finds one name in telas, the second login finds three. Without this
            // way out the script would log in again and the loop would repeat.
            if (telas.size() > 1) { // the second time the user gives up
                s->btnSaiClick();
                return int(QDialog::Rejected);
            }
            s->edUsuarioDB->setText(cfg.user);
            s->edSenhaDB->setText(cfg.password);
            s->edUsuarioNorvel->setText("CAIXA");
            s->edSenhaNorvel->setText("caixa2026");
            // The branch CAIXA is bound to, so no warning about the branch comes in between.
            s->EditFilial->setEditText("002");
            s->btnOKClick();
            return s->result();
        }
        auto* a = dynamic_cast<TfrmAlterarSenha*>(d);
        if (!a) return int(QDialog::Rejected);
        motivos << a->lb_Motivo->text();
        a->bt_CancelaClick();
        return a->result();
    };
    Sessao->PedeLogin = true;
    menu->ExecutaLogin();
    EXPECT_EQ(telas, QStringList({"frmSenha", "frmAlterarSenha", "frmSenha"}));
    EXPECT_EQ(motivos, QStringList{"Senha expirada"});
    // The first dialog did log in; cancelling the change and then the login must leave no trace of
    // that in the session.
    EXPECT_FALSE(Sessao->LoginEfetuado);
    TfrmSenha::DefineArgumentos(std::nullopt);
    // SetUp does not touch TT_CFG, so the expiry has to be taken back here for the tests that
    // share the database.
    Db.ExecSQL("UPDATE TT_CFG SET EXPIRAR_SENHA = NULL");
}

TEST(LoginDialog, AliasesDecideTheDatabaseKindChoice) {
    EnsureApp();
    // oracle stands for two things: the Oracle button being checked and the server field being
    // shown. oferecidos is the full alias list in its order.
    struct Caso {
        QList<TAliasBDE> aliases;
        bool escolhaVisivel, oracle;
        QStringList oferecidos;
    } casos[] = {
        {{{"NORVEL", "Oracle", "", "", 0}, {"NORVEL_POSTGRESQL", "PostgreSQL", "h", "d", 5432}},
         true,
         true,
         {"NORVEL_POSTGRESQL"}},
        {{{"LOJA", "PostgreSQL", "h", "d", 5432},
          {"NORVEL_POSTGRESQL", "PostgreSQL", "h", "d", 5432},
          {"OUTRO", "Oracle", "", "", 0}},
         false,
         false,
         {"LOJA", "NORVEL_POSTGRESQL"}},
    };
    for (const Caso& c : casos) {
        PastasTeste pastas; // a fresh per-user ini
        DefineAliasesBDE(c.aliases);
        // Built after the aliases are defined, since its choices are made from them. An Oracle
        // alias alone does not open the choice: "NORVEL" does in the first case, "OUTRO" does not
        // in the second. Oracle aliases are left out of the combo in both.
        TfrmSenha frm;
        QStringList oferecidos;
        for (int i = 0; i < frm.cbAlias->count(); ++i)
            oferecidos << frm.cbAlias->itemText(i);
        EXPECT_EQ(oferecidos, c.oferecidos);
        EXPECT_EQ(!frm.rgTipoBanco->isHidden(), c.escolhaVisivel);
        EXPECT_EQ(frm.rbOracle->isChecked(), c.oracle);
        EXPECT_EQ(!frm.edServidor->isHidden(), c.oracle);
        // Chosen by name and not by position: in the second case LOJA comes first in the list.
        EXPECT_EQ(frm.cbAlias->currentText(), "NORVEL_POSTGRESQL");
    }
    DefineAliasesBDE({});
}

/*
 * Drives the main window TfrmMenu through a user's session: login, reopening of saved screens,
 * idle expiry, change of user, forced password change and closing. Modal forms are not shown; the
 * dialog script hands them to SessaoTest::modal, which plays the login by filling the global
 * Sessao and connecting DBGeral. A test queues names in logins, calls ativa for the first login,
 * acts on the menu and then checks the open screens, the INI file, the TT_INI table and the
 * recorded messages. Db is the test's own connection and stays usable while DBGeral is closed.
 */
#include "TelasTeste.h"
#include "foundation/NVUArquivoIni.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "shell/NVFALTSENHA.h"
#include "shell/NVFPRINC.h"
#include "shell/NVFSENHA.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

namespace {

// A screen whose user does not let it close.
class TfrmTeimosa : public TfrmTeste {
  public:
    TfrmTeimosa() : TfrmTeste(QStringLiteral("frmTeimosa")) {}

  protected:
    // An ignored close event tells Qt that the window stays open, and that refusal is what the
    // menu has to notice before it ends a session.
    void closeEvent(QCloseEvent* e) override { e->ignore(); }
};

// The code is padded with blanks on the left to three characters, as in the query on TT_INI that
// looks for CODUSU = '  2'; a trimmed code would not match there.
struct Usuario {
    QString apelido, filial, codigo;
};
const Usuario Vendedor{QStringLiteral("VENDEDOR"), QStringLiteral("001"), QStringLiteral("  2")};
const Usuario Master{QStringLiteral("NORVEL"), QStringLiteral("001"), QStringLiteral("  1")};

// Private folders, the main window and a scripted login: every showing of the login dialog
// takes the next user of `logins` (an empty name leaves the dialog) and connects DBGeral to the
// suite's database, as the real login does.
class SessaoTest : public DbTest {
  protected:
    QTemporaryDir dir;
    TScopedDialogs dialogos;
    std::unique_ptr<TfrmMenu> menu;
    std::deque<QString> logins;
    QStringList modais; // the modal forms shown, in order
    // Whether DBGeral was still connected when the login was last asked, read before the scripted
    // login connects it again.
    bool conectadoNoLogin = false;
    // Plays the password change screen; when left empty, the screen is answered with mrOk.
    std::function<int(TfrmAlterarSenha&)> naTrocaDeSenha;
    // Runs inside a login showing, after the previous session was closed and before the next
    // user's data replaces it in Sessao.
    std::function<void()> aoPedirLogin;

    // Without a test database this returns early and menu stays null, so the tests begin with
    // NV_REQUIRE_DB before they touch it.
    void SetUp() override {
        DbTest::SetUp();
        if (!TestDbConfig::Get().available) return;
        EnsureApp();
        DefinePastaTemporaria(dir.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(dir.path() + QStringLiteral("/bin/"));
        // The screen registry is process-wide, so it is emptied before the test's own screens go
        // in. Names are registered in lower case, while the INI files and object names use mixed
        // case such as frmTeste.
        LimpaRegistrosTelas();
        RegistraTela(QStringLiteral("frmteste"), [] { return new TfrmTeste(QStringLiteral("frmTeste")); });
        RegistraTela(QStringLiteral("frmoutra"), [] { return new TfrmTeste(QStringLiteral("frmOutra")); });
        RegistraTela(QStringLiteral("frmteimosa"), [] { return new TfrmTeimosa; });
        Db.Connect();
        // A common starting point for the tests: 0 minutes keeps the idle timer off, TT_INI holds
        // no saved settings, and CFGINI = 'F' keeps the users' settings in the local file. Tests
        // change these values before the login reads them.
        Db.ExecSQL(QStringLiteral("UPDATE TT_CFG SET LIBERASESSAOMIN = 0"));
        Db.ExecSQL(QStringLiteral("DELETE FROM TT_INI"));
        Db.ExecSQL(QStringLiteral("UPDATE TT_USU SET CFGINI = 'F'"));
        menu = std::make_unique<TfrmMenu>();
        menu->setWindowState(Qt::WindowNoState);
        menu->resize(1000, 700);
        // the change screen's own verdict reads the user on the shared connection
        menu->PerguntaAlterarSenha = [](TfrmAlterarSenha&, const QString&) { return false; };
        dialogos.script.OnModal = [this](QDialog* f) { return modal(f); };
    }
    void TearDown() override {
        // The window goes first, while the session and the registered screens it works with still
        // exist. After an early return from SetUp the pointer is null and the reset does nothing.
        menu.reset();
        LiberaSessao();
        LimpaRegistrosTelas();
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
    }

    // Stands in for the modal loop and returns its result. A form that is neither the login nor
    // the password change is cancelled. An empty queue counts as an empty name, so a login beyond
    // the scripted ones is cancelled instead of waiting for input.
    int modal(QDialog* f) {
        modais << f->objectName();
        if (auto* alt = dynamic_cast<TfrmAlterarSenha*>(f))
            return naTrocaDeSenha ? naTrocaDeSenha(*alt) : mrOk;
        if (!dynamic_cast<TfrmSenha*>(f)) return mrCancel;
        // Has to come before the Connect below, which would make it true every time.
        conectadoNoLogin = menu->DBGeral.Connected();
        if (aoPedirLogin) aoPedirLogin();
        const QString apelido = logins.empty() ? QString() : logins.front();
        if (!logins.empty()) logins.pop_front();
        if (apelido.isEmpty()) return mrCancel;
        // Any name other than the master's logs in as the seller.
        const Usuario u = apelido == Master.apelido ? Master : Vendedor;
        Sessao->ApelidoUsuario = u.apelido;
        Sessao->FilialUsuario = u.filial;
        Sessao->CodigoUsuario = u.codigo;
        Sessao->FilialAtual = QStringLiteral("001");
        // The database type, server and database name set here are what the logout test later
        // expects in the GERAL section, where no ORA_CON_SID key may appear.
        Sessao->UsaPostgreSQL = true;
        Sessao->UltimoTipoBanco = QStringLiteral("1");
        Sessao->ServidorBanco = QStringLiteral("NORVEL_POSTGRESQL");
        Sessao->ServidorConexaoDireta = QStringLiteral("servidor-loja");
        Sessao->BancoConexaoDireta = QStringLiteral("nvorder");
        Sessao->PodeGravarPreferencias = true;
        database_->Configure(menu->DBGeral);
        menu->DBGeral.Connect();
        Sessao->LoginEfetuado = true;
        return mrOk;
    }

    // The first activation, as when the program's window first shows.
    void ativa() {
        menu->show();
        QCoreApplication::processEvents();
        // Called directly, so the login does not depend on an activation event from the platform.
        // Should showing the window have activated it already, this call must not ask again: the
        // tests count a single login here.
        menu->FormActivate();
    }
    // Hidden subwindows are skipped. The names come in the order of FilhosMDI, which the
    // comparisons with whole lists rely on.
    QStringList telas() const {
        QStringList r;
        for (QMdiSubWindow* s : menu->FilhosMDI())
            if (!s->isHidden()) r << s->widget()->objectName();
        return r;
    }
    // Null when no visible screen has the name, so callers have checked telas() or opened the
    // screen themselves before using the result.
    QMdiSubWindow* janela(const QString& nome) const {
        for (QMdiSubWindow* s : menu->FilhosMDI())
            if (!s->isHidden() && s->widget()->objectName() == nome) return s;
        return nullptr;
    }
    QTimer* timer() const { return menu->findChild<QTimer*>(QStringLiteral("tmLiberaSessao")); }
    // Emits by hand the signal that Qt's dispatcher sends before it waits for events, which gives
    // the menu an idle moment without a real wait.
    static void ocioso() { emit QAbstractEventDispatcher::instance()->aboutToBlock(); }
    // Objects released with deleteLater go only when their DeferredDelete event is handled, and
    // processEvents alone may leave it pending. Several rounds are made because one deletion can
    // post further events.
    static void descarta() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    // Takes a QVariant so that null and fractions can be stored too. Call it before the login or
    // ArmaTempoOcioso, where the value is read.
    void minutos(const QVariant& v) {
        Db.ExecSQL(QStringLiteral("UPDATE TT_CFG SET LIBERASESSAOMIN = :V"), {{QStringLiteral("V"), v}});
    }
};

TEST_F(SessaoTest, FirstLoginReopensTheDefaultScreensAndSetsUpTheSession) {
    NV_REQUIRE_DB();
    // a user without a section of his own gets the screens of "DEFAULT"; an unknown name and an
    // empty one open nothing and the next pair goes on
    TIniFile ini(ArquivoIni());
    // Each telaN goes with the statusN of the same number: status 1 reopens the screen minimized
    // and 2 maximized. The gaps at 1 and 2 show that reading does not stop at a bad entry, since
    // tela3 is still opened.
    ini.WriteString(QStringLiteral("DEFAULT"), QStringLiteral("tela0"), QStringLiteral("frmoutra"));
    ini.WriteString(QStringLiteral("DEFAULT"), QStringLiteral("status0"), QStringLiteral("1"));
    ini.WriteString(QStringLiteral("DEFAULT"), QStringLiteral("tela1"), QStringLiteral("frmSumiu"));
    ini.WriteString(QStringLiteral("DEFAULT"), QStringLiteral("status1"), QStringLiteral("0"));
    ini.WriteString(QStringLiteral("DEFAULT"), QStringLiteral("tela2"), QString());
    ini.WriteString(QStringLiteral("DEFAULT"), QStringLiteral("status2"), QStringLiteral("0"));
    ini.WriteString(QStringLiteral("DEFAULT"), QStringLiteral("tela3"), QStringLiteral("frmTeste"));
    ini.WriteString(QStringLiteral("DEFAULT"), QStringLiteral("status3"), QStringLiteral("2"));
    // The fraction is dropped, not rounded: 2.9 gives 2 minutes, an interval of 120000 ms.
    minutos(2.9);
    logins = {Vendedor.apelido};
    ativa();

    EXPECT_EQ(modais, QStringList{QStringLiteral("frmSenha")});
    EXPECT_TRUE(Sessao->LoginEfetuado);
    EXPECT_FALSE(Sessao->PedeLogin);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(telas(), (QStringList{QStringLiteral("frmOutra"), QStringLiteral("frmTeste")}));
    EXPECT_TRUE(janela(QStringLiteral("frmTeste"))->isMaximized());
    EXPECT_TRUE(janela(QStringLiteral("frmOutra"))->isMinimized());
    EXPECT_TRUE(menu->TmpDados.Active());
    ASSERT_NE(timer(), nullptr);
    EXPECT_EQ(timer()->interval(), 2 * 60000);
    EXPECT_FALSE(QApplication::overrideCursor()) << "the hourglass goes after the login";
    // Reports the text of an unexpected message, where a bare count would only say that there was
    // one.
    for (const auto& m : dialogos.script.Messages)
        ADD_FAILURE() << m.text.toStdString();
}

TEST_F(SessaoTest, IdleTimerTakesWholeMinutesAndOnlyUserInputRestartsIt) {
    NV_REQUIRE_DB();
    database_->Configure(menu->DBGeral);
    menu->DBGeral.Connect();
    // The order matters at the end: the checks after the loop need the timer armed at one minute,
    // so that case comes last. Null, zero, negative values and 0.5, which truncates to 0, give
    // interval 0 and leave the timer stopped.
    const struct {
        QVariant valor;
        int intervalo;
    } casos[] = {{0, 0}, {QVariant(), 0}, {-3, 0}, {0.5, 0}, {2.9, 120000}, {1, 60000}};
    for (const auto& c : casos) {
        minutos(c.valor);
        menu->ArmaTempoOcioso();
        ASSERT_NE(timer(), nullptr);
        EXPECT_EQ(timer()->interval(), c.intervalo) << c.valor.toString().toStdString();
        // Arming only sets the interval; the idle moment is what starts the count.
        ocioso();
        EXPECT_EQ(timer()->isActive(), c.intervalo > 0) << "an interval of 0 never fires";
        EXPECT_FALSE(menu->UsoGeral.Active());
    }

    // armed at one minute: a repaint or a screen's timer is no activity
    ASSERT_TRUE(timer()->isActive());
    // A plain widget with no tie to the menu, so input is noticed anywhere in the application and
    // not just in the main window.
    QWidget alvo;
    QEvent pintura(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(&alvo, &pintura);
    QTimerEvent relogio(12345);
    QCoreApplication::sendEvent(&alvo, &relogio);
    // A press alone does not stop the count; the mouse release tested below does.
    QMouseEvent aperto(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QCoreApplication::sendEvent(&alvo, &aperto);
    EXPECT_TRUE(timer()->isActive());

    QKeyEvent soltura(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QMouseEvent movimento(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QMouseEvent direito(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::RightButton,
                        Qt::NoButton, Qt::NoModifier);
    for (QEvent* e : std::initializer_list<QEvent*>{&soltura, &movimento, &direito}) {
        QCoreApplication::sendEvent(&alvo, e);
        EXPECT_FALSE(timer()->isActive()) << "input stops the count: " << int(e->type());
        ocioso();
        EXPECT_TRUE(timer()->isActive()) << "and the next idle moment starts it from zero";
        // More than 59000 of the 60000 ms left means a fresh count, not a resumed one.
        EXPECT_GT(timer()->remainingTime(), 59000);
    }
}

TEST_F(SessaoTest, IdleExpiryClosesTheScreensAndAsksTheLoginWithoutSaving) {
    NV_REQUIRE_DB();
    minutos(5);
    // The first name serves the login in ativa, the second the one asked after the expiry.
    logins = {Vendedor.apelido, Vendedor.apelido};
    ativa();
    menu->AbreTela(QStringLiteral("frmteste"));
    ocioso();
    ASSERT_TRUE(timer()->isActive());
    // The handler is called directly instead of waiting five minutes for the timer.
    menu->tmLiberaSessaoTimer();
    descarta();

    EXPECT_EQ(modais, (QStringList{QStringLiteral("frmSenha"), QStringLiteral("frmSenha")}));
    EXPECT_FALSE(conectadoNoLogin) << "the login is asked with the database closed";
    EXPECT_TRUE(telas().isEmpty()) << "the screens closed and were not saved for the next login";
    TIniFile ini(ArquivoIni());
    EXPECT_FALSE(ini.SectionExists(Vendedor.apelido)) << "nothing saved";
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("GERAL"), QStringLiteral("ULTIMO_USUARIO")));
    // The flag against saving must not outlive the expiry, or the new user's settings would not be
    // saved either.
    EXPECT_FALSE(Sessao->SemGravarPreferencias);
    EXPECT_TRUE(Sessao->LoginEfetuado);
    EXPECT_EQ(timer()->interval(), 5 * 60000) << "the new login arms the timer again";
    EXPECT_TRUE(dialogos.script.Messages.empty());
}

TEST_F(SessaoTest, FecharSavesTheSessionAndEachUserGetsHisOwnScreensBack) {
    NV_REQUIRE_DB();
    // Only the seller keeps his settings in the database; the master's stay in the local file, so
    // both ways of saving are covered.
    Db.ExecSQL(QStringLiteral("UPDATE TT_USU SET CFGINI = 'T' WHERE APEUSU = 'VENDEDOR'"));
    logins = {Vendedor.apelido};
    ativa();
    menu->AbreTela(QStringLiteral("frmoutra"));
    menu->AbreTela(QStringLiteral("frmteste"));
    // Maximized and opened last, this screen is the active one at logout, which fixes both its
    // place and its status in the saved section.
    janela(QStringLiteral("frmTeste"))->showMaximized();

    // the seller logs out; the master logs in and finds none of the seller's screens
    logins = {Master.apelido};
    menu->acFecharExecute();
    descarta();
    EXPECT_FALSE(conectadoNoLogin) << "\"Fechar\" closes the connection before the login";
    EXPECT_EQ(Sessao->ApelidoUsuario, Master.apelido);
    EXPECT_TRUE(telas().isEmpty());

    TIniFile ini(ArquivoIni());
    EXPECT_EQ(ini.ReadString(QStringLiteral("GERAL"), QStringLiteral("ULTIMO_USUARIO"), QString()),
              Vendedor.apelido);
    EXPECT_EQ(ini.ReadString(QStringLiteral("GERAL"), QStringLiteral("ULTIMO_TIPO_BANCO"), QString()),
              QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("GERAL"), QStringLiteral("PG_CON_SERVIDOR"), QString()),
              QStringLiteral("servidor-loja"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("GERAL"), QStringLiteral("PG_CON_DATABASE"), QString()),
              QStringLiteral("nvorder"));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("GERAL"), QStringLiteral("ORA_CON_SID")));
    // the seller keeps his settings in the database: his screens went to TT_INI, in the
    // order that leaves the active one on top
    const QString guardado =
        Db.SelectValue(QStringLiteral("SELECT REGINI FROM TT_INI WHERE FILUSU = '001' AND CODUSU = '  2' "
                                      "AND MODULO = 'OR'"))
            .toString();
    // Lines are joined by carriage returns alone. The normal window is saved with status 0 and the
    // maximized one with 2, and the active screen has the highest number so that reopening in
    // order ends with it.
    EXPECT_TRUE(
        guardado.contains(QStringLiteral("[VENDEDOR]\rtela0=frmOutra\rstatus0=0\rtela1=frmTeste\rstatus1=2")))
        << guardado.toStdString();
    EXPECT_FALSE(ini.SectionExists(Vendedor.apelido))
        << "the local file keeps only the workstation's sections";

    // the master logs out with nothing open; the seller comes back to his own screens
    logins = {Vendedor.apelido};
    QStringList secaoMaster;
    // Reads the master's section between his logout and the seller's login, before that login can
    // change the file.
    aoPedirLogin = [&] { secaoMaster = ini.ReadSectionValues(Master.apelido); };
    menu->TrocadeUsuarioClick();
    descarta();
    // With no screen open, one pair with an empty name is saved; at the next login such a name
    // opens nothing.
    EXPECT_EQ(secaoMaster, (QStringList{QStringLiteral("tela0="), QStringLiteral("status0=0")}));
    ASSERT_EQ(telas(), (QStringList{QStringLiteral("frmOutra"), QStringLiteral("frmTeste")}));
    EXPECT_TRUE(janela(QStringLiteral("frmTeste"))->isMaximized());
    EXPECT_EQ(menu->AreaMDI()->activeSubWindow(), janela(QStringLiteral("frmTeste")));
    EXPECT_TRUE(menu->DBGeral.Connected());
    EXPECT_TRUE(dialogos.script.Messages.empty());
}

TEST_F(SessaoTest, ACopyTheDatabaseRefusesIsReportedAndTheFileKeepsTheSettings) {
    NV_REQUIRE_DB();
    Db.ExecSQL(QStringLiteral("UPDATE TT_USU SET CFGINI = 'T' WHERE APEUSU = 'VENDEDOR'"));
    // The trigger makes the server refuse every insert or update on TT_INI, so the save fails in
    // the database itself and the menu has to handle a real error.
    Db.ExecSQL(QStringLiteral("CREATE OR REPLACE FUNCTION ini_recusa() RETURNS trigger LANGUAGE plpgsql AS "
                              "$$ BEGIN RAISE EXCEPTION 'cópia recusada'; END $$"));
    Db.ExecSQL(QStringLiteral("CREATE TRIGGER ini_recusa BEFORE INSERT OR UPDATE ON TT_INI "
                              "FOR EACH ROW EXECUTE FUNCTION ini_recusa()"));
    // Runs also when an ASSERT leaves the test early; otherwise the trigger would go on refusing
    // writes in later tests.
    auto limpa = qScopeGuard([this] { Db.ExecSQL(QStringLiteral("DROP TRIGGER ini_recusa ON TT_INI")); });
    logins = {Vendedor.apelido};
    ativa();
    menu->AbreTela(QStringLiteral("frmteste"));
    menu->SalvaSessao();

    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_TRUE(dialogos.script.Messages[0].text.startsWith(
        QStringLiteral("Falha na gravação do arquivo de inicialização. Erro: ")));
    EXPECT_TRUE(dialogos.script.Messages[0].text.contains(QStringLiteral("cópia recusada")));
    EXPECT_EQ(dialogos.script.Messages[0].title, QStringLiteral("Erro"));
    EXPECT_EQ(Db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM TT_INI")).toInt(), 0);
    EXPECT_TRUE(menu->DBGeral.Connected());
    // PostgreSQL rejects further commands in a failed transaction until it is rolled back, and the
    // session goes on using this connection.
    EXPECT_FALSE(menu->DBGeral.InTransaction());
    TIniFile ini(ArquivoIni());
    EXPECT_EQ(ini.ReadString(Vendedor.apelido, QStringLiteral("tela0"), QString()),
              QStringLiteral("frmTeste"))
        << "the user's settings stay in the local file";
}

TEST_F(SessaoTest, AScreenThatRefusesToCloseKeepsTheUserLoggedIn) {
    NV_REQUIRE_DB();
    logins = {Vendedor.apelido};
    ativa();
    menu->AbreTela(QStringLiteral("frmteimosa"));
    // The screens are closed before the connection and the login, so one refusal stops the change
    // of user with the session intact.
    menu->TrocadeUsuarioClick();
    EXPECT_EQ(modais.size(), 1) << "no second login";
    EXPECT_TRUE(Sessao->LoginEfetuado);
    EXPECT_TRUE(menu->DBGeral.Connected());

    menu->close();
    EXPECT_TRUE(menu->isVisible()) << "nor does the program end";
    // The count covers the whole test, so the attempt to change the user showed no message of its
    // own.
    EXPECT_EQ(dialogos.script.Messages.size(), 1u) << "the closing question was asked";
}

TEST_F(SessaoTest, APasswordChangeOnlyForcedAndCancelledAsksTheLoginAgain) {
    NV_REQUIRE_DB();
    // the change screen's verdict: shown or not, and with a motive (forced) or without
    const struct {
        // mostra is the verdict on showing the change screen; forcada sets whether gb_Motivo is
        // visible. The last two cases answer the screen alike, so only the motive separates a
        // change that may be skipped from one that sends the user back to the login.
        const char* caso;
        bool mostra, forcada;
        QStringList esperados;
        bool logado;
    } casos[] = {
        {"not asked", false, false, {"frmSenha"}, true},
        {"proposed, then left", true, false, {"frmSenha", "frmAlterarSenha"}, true},
        {"forced, then cancelled", true, true, {"frmSenha", "frmAlterarSenha", "frmSenha"}, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A new window per round brings back the first activation. The fixture's
        // PerguntaAlterarSenha went with the old window and is set again below, while OnModal
        // reads the menu member and so follows the new one.
        menu = std::make_unique<TfrmMenu>();
        // Sessao outlives the window, so what the previous round's login left in it is put back by
        // hand.
        Sessao->PedeLogin = true;
        Sessao->CodigoUsuario.clear();
        modais.clear();
        int perguntas = 0;
        menu->PerguntaAlterarSenha = [&](TfrmAlterarSenha& tela, const QString& senha) {
            ++perguntas;
            EXPECT_EQ(senha, QStringLiteral("norvel"));
            tela.gb_Motivo->setVisible(c.forcada);
            return c.mostra;
        };
        // the screen leaves LoginEfetuado false unless a forced change was confirmed
        naTrocaDeSenha = [](TfrmAlterarSenha&) {
            Sessao->LoginEfetuado = false;
            return mrCancel;
        };
        Sessao->SenhaBanco = QStringLiteral(" norvel ");
        // The empty second name leaves the repeated login and is used only in the forced case; the
        // list is set anew each round, so nothing carries over.
        logins = {Vendedor.apelido, QString()};
        ativa();
        EXPECT_EQ(modais, c.esperados);
        // One question in every round: in the forced case the second login is cancelled, so there
        // is no user to ask about.
        EXPECT_EQ(perguntas, 1);
        EXPECT_EQ(Sessao->LoginEfetuado, c.logado);
        EXPECT_EQ(menu->isVisible(), c.logado) << "leaving the login ends the program";
    }
}

TEST_F(SessaoTest, ClosingTheWindowAsksOnlyWithScreensOpen) {
    NV_REQUIRE_DB();
    // before anybody logged in: No shows the login again
    menu->AbreTela(QStringLiteral("frmteste"));
    // One answer per question: each close below is given its own, and the message count keeps
    // adding up to three by the end.
    dialogos.script.Answers = {mrNo};
    logins = {Vendedor.apelido};
    menu->close();
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text, QStringLiteral("Fechar o Norvel Vantis Order?"));
    EXPECT_EQ(dialogos.script.Messages[0].title, QStringLiteral("Saída"));
    EXPECT_EQ(dialogos.script.Messages[0].buttons, mbYes | mbNo);
    EXPECT_EQ(modais, QStringList{QStringLiteral("frmSenha")});
    EXPECT_TRUE(Sessao->LoginEfetuado);
    EXPECT_EQ(telas(), QStringList{QStringLiteral("frmTeste")});

    // logged in: No keeps everything; Yes saves the session and cleans up
    menu->show();
    dialogos.script.Answers = {mrNo};
    menu->close();
    EXPECT_TRUE(menu->isVisible());
    // Once a user is logged in, No only cancels the closing; a second login here would mean the
    // session had been dropped.
    EXPECT_EQ(modais.size(), 1);
    EXPECT_EQ(telas(), QStringList{QStringLiteral("frmTeste")});

    const QString temporario = PastaTemporaria() + QStringLiteral("$002sessao.tmp");
    // The file has to exist on disk, or its absence after closing would prove nothing about the
    // cleanup.
    QFile(temporario).open(QIODevice::WriteOnly);
    Sessao->ArquivosTemporarios << temporario;
    dialogos.script.Answers = {mrYes};
    menu->close();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(dialogos.script.Messages.size(), 3u);
    EXPECT_FALSE(QFile::exists(temporario));
    EXPECT_FALSE(menu->DBGeral.Connected());
    EXPECT_FALSE(Sessao->LoginEfetuado);
    TIniFile ini(ArquivoIni());
    EXPECT_EQ(ini.ReadString(Vendedor.apelido, QStringLiteral("tela0"), QString()),
              QStringLiteral("frmTeste"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("GERAL"), QStringLiteral("ULTIMO_USUARIO"), QString()),
              Vendedor.apelido);

    // a window without screens closes without a question
    menu = std::make_unique<TfrmMenu>();
    // The new window is never activated, so no login is asked, and the message count stays at
    // three.
    EXPECT_TRUE(menu->close());
    EXPECT_EQ(dialogos.script.Messages.size(), 3u);
}

} // namespace

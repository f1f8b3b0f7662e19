/*
 * Tests the start of the program: the order in which registered modules and dialogs are made, the
 * hooking of their database errors, the splash, the login dialog and the stored window handle. The
 * registered factories write to criacao and esperas as they run, and the tests compare those lists
 * with the fixed order. An Ambiente has to exist before anything is registered, since its
 * constructor empties the registrations and both lists. One test calls the startup steps one by
 * one, two run the whole of Executa, and the last makes the splash alone under a manual clock.
 */
#include "TelasTeste.h"
#include "foundation/NVDDB.h"
#include "foundation/NVFMSGER.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUVersao.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shell/NVFESPER.h"
#include "shell/NVFPRINC.h"
#include "shell/NVFSENHA.h"
#include "shell/NVORDER.h"
#include "support/GuiApp.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Class names in the order their factories ran, filled by both the test modules and the test
// dialogs.
QStringList criacao;
// The version text of the splash on screen as each module was made ("" when none showed).
QStringList esperas;

// A data module of a later subsystem, with handlers of its own on its data sets.
class TdmTeste : public QObject {
  public:
    // Hangs on the application object, where the tests look it up by name. The name drops the
    // first letter of the class, so "TdmOrder" is found as "dmOrder".
    explicit TdmTeste(const QString& classe) : QObject(QCoreApplication::instance()) {
        setObjectName(classe.mid(1));
        criacao << classe;
        esperas << (frmEspera && frmEspera->isVisible() ? frmEspera->lb_Versao->text() : QString());
        // These handlers answer "retry" while the program's dialog is expected to answer "abort",
        // so the result tells which of the two ran.
        qrBDE.OnPostError = [](TDataSet*, EDatabaseError&, TDataAction& a) { a = TDataAction::daRetry; };
        qrUni.OnUpdateError = [](TDataSet*, EDatabaseError&, TUpdateKind, TUpdateAction& a) {
            a = TUpdateAction::uaRetry;
        };
        // The in-memory table is registered with the queries so that a test can show that startup
        // passes over it.
        RegistraDataSets(this, {&qrBDE, &qrUni, &tabela});
    }
    TQuery qrBDE;
    TUniQuery qrUni;
    TVirtualTable tabela;
};

struct Ambiente {
    QTemporaryDir dir;
    TScopedDialogs dialogos;
    Ambiente() {
        EnsureApp();
        DefinePastaTemporaria(dir.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(dir.path() + QStringLiteral("/bin/"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           dir.path() + QStringLiteral("/cfg"));
        LimpaRegistrosTelas();
        criacao.clear();
        esperas.clear();
    }
    ~Ambiente() {
        // The registrations live outside this object, so without this the test factories would
        // still be there for whatever runs next.
        LimpaRegistrosTelas();
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
    }
};

void registraModulo(const char* classe) {
    const QString c = QString::fromLatin1(classe);
    // The name is captured by value because the factory runs during startup, long after this
    // function has returned.
    RegistraCriacaoInicial(c, [c] { return new TdmTeste(c); });
}

void registraDialogo(const char* classe) {
    const QString c = QString::fromLatin1(classe);
    // TfrmTeste keeps no log of its own, so the factory records the name. Nothing goes into
    // esperas here, which therefore counts modules only.
    RegistraDialogoInicial(c, [c] {
        criacao << c;
        return new TfrmTeste(c.mid(1));
    });
}

} // namespace

TEST(Startup, CreatesInTheFixedOrderHooksTheErrorsAndWritesTheHandle) {
    // Runs the start twice, each time with a fresh Ambiente, to show that the printer answer
    // decides only whether TFrmimpBar is made.
    for (bool impressora : {false, true}) {
        SCOPED_TRACE(impressora ? "with a default printer" : "without a default printer");
        Ambiente a;
        // registered in any order, as the subsystems land
        registraModulo("TdmExtra");
        registraModulo("TFrmimpBar");
        registraModulo("TdmOrder");
        registraModulo("TdmDominio");
        registraDialogo("TfrmAchaPar");
        registraDialogo("TfrmAchaLot");
        TInicioNVORDER inicio(TOpcoesInicio{[impressora] { return impressora; }, {}});
        ASSERT_TRUE(inicio.VerificaInstancia());
        inicio.Inicia();

        // With a printer the full order is TdmDominio, TdmOrder, TFrmimpBar, TdmExtra,
        // TfrmAchaLot, TfrmAchaPar. TdmExtra was registered first yet follows the other modules,
        // and the two dialogs come out in the reverse of their registration.
        QStringList esperado{"TdmDominio", "TdmOrder"};
        if (impressora) esperado << "TFrmimpBar";
        esperado << "TdmExtra"
                 << "TfrmAchaLot"
                 << "TfrmAchaPar";
        EXPECT_EQ(criacao, esperado);
        EXPECT_EQ(frmMenu, inicio.Menu());
        ASSERT_NE(frmMsgDBError, nullptr);
        ASSERT_NE(dmGeral, nullptr);
        EXPECT_EQ(frmEspera, nullptr) << "the splash is gone before the message loop";
        EXPECT_TRUE(a.dialogos.script.Messages.empty());

        // every BDE data set and UniDAC query created so far answers to the database-error dialog
        auto* dm =
            dynamic_cast<TdmTeste*>(BuscaComponente(QCoreApplication::instance(), QStringLiteral("dmOrder")));
        ASSERT_NE(dm, nullptr);
        EDatabaseError erro(QStringLiteral("falha ao gravar"));
        // Starts at a value that is neither "retry" nor "abort", so a handler that leaves it alone
        // is noticed too.
        TDataAction acao = TDataAction::daFail;
        dm->qrBDE.OnPostError(&dm->qrBDE, erro, acao);
        EXPECT_EQ(acao, TDataAction::daAbort) << "the module's own handler was replaced";
        TUpdateAction atualizacao = TUpdateAction::uaFail;
        dm->qrUni.OnUpdateError(&dm->qrUni, erro, TUpdateKind::ukInsert, atualizacao);
        EXPECT_EQ(atualizacao, TUpdateAction::uaAbort);
        // TdmTeste sets neither of these two events, so a handler found here can only have come
        // from the startup.
        EXPECT_TRUE(dm->qrUni.OnEditError && dm->qrBDE.OnDeleteError);
        EXPECT_FALSE(dm->tabela.OnPostError) << "an in-memory table is neither";
        EXPECT_TRUE(inicio.Menu()->Configuracao.OnPostError && inicio.Menu()->UsoGeral.OnUpdateError);
        EXPECT_TRUE(dmGeral->qrGeral.OnPostError);
        auto* achaPar = dynamic_cast<TfrmTeste*>(
            BuscaComponente(QCoreApplication::instance(), QStringLiteral("frmAchaPar")));
        ASSERT_NE(achaPar, nullptr);
        EXPECT_TRUE(achaPar->qrBDE.OnPostError);
        // the dialogs made through the main window get the grid layout and the editor button
        EXPECT_TRUE(achaPar->grade->IniAttributes.Enabled);
        EXPECT_NE(achaPar->grade->IndicatorButton(), nullptr);

        // Zero must be ruled out first: a second start that finds a zero handle reports an error
        // instead of bringing this window forward.
        EXPECT_NE(inicio.Handle(), 0);
        EXPECT_EQ(inicio.Handle(), qint64(inicio.Menu()->winId()));
        EXPECT_EQ(LeHandleRegistro(), inicio.Handle());
    }
}

TEST(Startup, TheMainBlockShowsTheMainWindowAndRunsTheLoop) {
    Ambiente a;
    bool exibida = false;
    TOpcoesInicio opcoes{[] { return false; },
                         [&] {
                             // The window's state is sampled while the program is running, and
                             // frmMenu is tested for null before it is used.
                             exibida = frmMenu && frmMenu->isVisible() && frmMenu->isMaximized();
                             // The exit is posted as an event because QCoreApplication::exit does
                             // nothing before the event loop runs; a direct call here could leave
                             // Executa running for good.
                             QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
                         }};
    TInicioNVORDER inicio(opcoes);
    EXPECT_EQ(inicio.Executa(), 0);
    EXPECT_TRUE(exibida);
}

// Run as the program runs it, the main block brings the login dialog before the forms, data
// modules and dialogs, and makes every one of them, in the fixed order, before the login goes to
// the database, however soon the login comes.
TEST(Startup, TheMainBlockMakesTheRestBehindTheLoginDialogAndAllOfItBeforeTheLogin) {
    Ambiente a;
    registraDialogo("TfrmAchaPar");
    registraModulo("TdmExtra");
    registraModulo("TdmOrder");
    registraDialogo("TfrmAchaLot");
    QStringList aoMostrarLogin, naLogin;
    bool login = false, esperaAoMostrarLogin = true;
    // Plays the user for each modal dialog. Only the first login dialog is worked on; the others,
    // a repeated login included, are cancelled, so the snapshots are taken once.
    a.dialogos.script.OnModal = [&](QDialog* form) {
        auto* senha = dynamic_cast<TfrmSenha*>(form);
        if (!senha || login) return int(mrCancel);
        login = true;
        // The list is copied just before and just after btnOKClick. The first copy must be empty
        // and the second complete, which places the making of all the modules and dialogs inside
        // that one call.
        aoMostrarLogin = criacao;
        esperaAoMostrarLogin = frmEspera != nullptr;
        senha->btnOKClick(); // no user typed: the login stops at its first check
        naLogin = criacao;
        return int(mrCancel);
    };
    TOpcoesInicio opcoes{[] { return false; },
                         [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); }};
    TInicioNVORDER inicio(opcoes);
    EXPECT_EQ(inicio.Executa(), 0);
    ASSERT_TRUE(login);
    EXPECT_EQ(aoMostrarLogin, QStringList());
    EXPECT_FALSE(esperaAoMostrarLogin) << "the splash comes after the login dialog";
    EXPECT_EQ(naLogin, (QStringList{"TdmOrder", "TdmExtra", "TfrmAchaLot", "TfrmAchaPar"}));
    // the splash, with its version, shows while the modules are made, and goes with the last
    const QString versao = TfrmEspera::TextoVersao(VersaoCompilacao);
    EXPECT_FALSE(versao.isEmpty());
    // Two entries, one each for TdmOrder and TdmExtra, both with the version text. A module made
    // without a visible splash would have left an empty string instead.
    EXPECT_EQ(esperas, QStringList(2, versao));
    EXPECT_EQ(frmEspera, nullptr);
    ASSERT_FALSE(a.dialogos.script.Messages.empty());
    EXPECT_EQ(a.dialogos.script.Messages.back().text, QStringLiteral("Informe o usuário!"));
    // the database-error dialog was made and hooked with the rest
    ASSERT_NE(frmMsgDBError, nullptr);
    auto* dm =
        dynamic_cast<TdmTeste*>(BuscaComponente(QCoreApplication::instance(), QStringLiteral("dmOrder")));
    ASSERT_NE(dm, nullptr);
    EDatabaseError erro(QStringLiteral("falha ao gravar"));
    TDataAction acao = TDataAction::daFail;
    dm->qrBDE.OnPostError(&dm->qrBDE, erro, acao);
    EXPECT_EQ(acao, TDataAction::daAbort);
}

TEST(Startup, SplashShowsModuleVersionAndTheYear) {
    EnsureApp();
    // Fixes the year at 2031 so that the notice can be checked for "-31 " whatever the real date
    // is.
    TManualClock relogio(QDateTime(QDate(2031, 5, 2), QTime(9, 0)));
    TClock* anterior = SetClock(&relogio);
    {
        TfrmEspera espera;
        EXPECT_EQ(frmEspera, &espera);
        EXPECT_EQ(espera.size(), QSize(502, 235));
        EXPECT_EQ(espera.lb_Titulo->text(), QStringLiteral("Order"));
        EXPECT_EQ(espera.lb_Titulo->geometry().topLeft(), QPoint(124, 121));
        EXPECT_EQ(espera.lb_Versao->text(), QStringLiteral("6.8r03-12-gc283a96df"));
        EXPECT_TRUE(espera.lb_Aviso->text().contains(QStringLiteral("-31 ")));
        EXPECT_TRUE(espera.imgLogo2->isHidden());
    }
    EXPECT_EQ(frmEspera, nullptr);
    EXPECT_EQ(TfrmEspera::TextoVersao(QString()), QStringLiteral("6.8 r4"))
        << "assembled when the full text is empty";
    // The previous clock goes back before relogio leaves scope, since the program would otherwise
    // keep a pointer to a destroyed object.
    SetClock(anterior);
}

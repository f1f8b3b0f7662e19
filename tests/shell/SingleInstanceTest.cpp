/*
 * Checks that a second start of the program gives way to one already running, whether the first is
 * a TInstanciaUnica held by the test process or a real child process. Each test builds a Pastas
 * first, because the stored window handle and the temporary folder must be the same ones for the
 * test and for the programs it starts. When the test process is itself the running instance, it
 * has to keep handling events while the child runs, or the child's request would go unanswered.
 */
#include "foundation/NVUVersao.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shell/NVORDER.h"
#include "support/GuiApp.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The private folder and the registry-backed ini of this test, shared with the programs it starts.
struct Pastas {
    // Declare a Pastas before the QProcess objects of a test: they are then destroyed first, which
    // stops their programs before the directory is removed.
    QTemporaryDir dir;
    QString tmp, cfg;
    Pastas() {
        EnsureApp();
        tmp = dir.path() + QStringLiteral("/tmp/");
        cfg = dir.path() + QStringLiteral("/cfg");
        QDir().mkpath(tmp);
        QDir().mkpath(cfg);
        DefinePastaTemporaria(tmp);
        // Matches XDG_CONFIG_HOME in Ambiente, so that this process and its children read and
        // write the same settings files.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, cfg);
    }
    ~Pastas() { DefinePastaTemporaria(QString()); }
    QProcessEnvironment Ambiente() const {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("NV_TEMP_DIR"), tmp);
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), cfg);
        e.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        e.remove(QStringLiteral("NV_SCREENSHOT"));
        return e;
    }
};

// Waits for a program while this process keeps answering its own socket.
bool espera(QProcess& p, int ms) {
    QElapsedTimer t;
    t.start();
    // Each pass blocks for 20 ms at most and then handles events. One long waitForFinished(ms)
    // would keep the callback of the instance in this process from running.
    while (!p.waitForFinished(20)) {
        QCoreApplication::processEvents();
        if (t.elapsed() > ms) return false;
    }
    return true;
}

} // namespace

TEST(SingleInstance, ASecondProgramBringsTheRunningOneForwardAndEnds) {
    Pastas d;
    TInstanciaUnica primeira(NomeSistema);
    ASSERT_TRUE(primeira.Adquire());
    QWidget janela;
    janela.show();
    // The window starts out minimized, so the isMinimized check at the end can pass only if the
    // callback has restored it.
    janela.showMinimized();
    QCoreApplication::processEvents();
    const qint64 handle = qint64(janela.winId());
    GravaHandleRegistro(handle);
    qint64 pedido = 0;
    // Keeps whatever handle arrives but restores the window only for the right one, so a wrong
    // handle shows up in both final checks.
    primeira.AoPedirAtivacao = [&](qint64 h) {
        pedido = h;
        if (h == handle) janela.showNormal();
    };

    QProcess segunda;
    segunda.setProcessEnvironment(d.Ambiente());
    segunda.start(QStringLiteral(NVORDER_EXE), {});
    ASSERT_TRUE(espera(segunda, 60000)) << "the second program did not end";
    EXPECT_EQ(segunda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda.exitCode(), 0);
    EXPECT_EQ(pedido, handle);
    EXPECT_FALSE(janela.isMinimized());
}

TEST(SingleInstance, TwoProgramsTheSecondEndsAndTheFirstGoesOn) {
    Pastas d;
    QProcess primeira;
    primeira.setProcessEnvironment(d.Ambiente());
    primeira.start(QStringLiteral(NVORDER_EXE), {});
    ASSERT_TRUE(primeira.waitForStarted(30000));
    // the first one is up once it has written its handle
    QElapsedTimer t;
    t.start();
    while (LeHandleRegistro() == 0 && t.elapsed() < 60000 && primeira.state() == QProcess::Running) {
        primeira.waitForFinished(50);
        // The handle is written by another process; sync() takes in its changes to the file before
        // the next read.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("NORVEL2000.INI")).sync();
    }
    ASSERT_NE(LeHandleRegistro(), 0) << primeira.readAllStandardError().toStdString();

    QProcess segunda;
    segunda.setProcessEnvironment(d.Ambiente());
    segunda.start(QStringLiteral(NVORDER_EXE), {});
    ASSERT_TRUE(espera(segunda, 60000));
    EXPECT_EQ(segunda.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(segunda.exitCode(), 0);
    EXPECT_EQ(primeira.state(), QProcess::Running);
    primeira.kill();
    primeira.waitForFinished(10000);
}

TEST(SingleInstance, WithoutAHandleTheSecondStartSaysSoAndCreatesNothing) {
    Pastas d;
    TInstanciaUnica primeira(NomeSistema);
    ASSERT_TRUE(primeira.Adquire());
    // With zero stored there is no window to bring forward, which is the case that must end in the
    // error message.
    GravaHandleRegistro(0);
    TScopedDialogs dlg;
    {
        TInicioNVORDER segunda;
        EXPECT_FALSE(segunda.VerificaInstancia());
        EXPECT_EQ(segunda.Menu(), nullptr);
    }
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text,
              QStringLiteral("Não foi possível carregar o Norvel Vantis Order.\r\n"
                             "Feche um ou mais aplicativos e tente novamente."));
    EXPECT_EQ(dlg.script.Messages[0].title, QStringLiteral("Norvel Vantis Order"));
    EXPECT_EQ(dlg.script.Messages[0].type, TMsgDlgType::mtError);
}

// NVORDER: the sales desktop client. For now the main window connects to the configured
// database and shows the server's version; the real start-up arrives with the shell.

#include "foundation/NVDDB.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString setting(const char* env, const QString& fallback) {
    QByteArray v = qgetenv(env);
    return v.isEmpty() ? fallback : QString::fromUtf8(v);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("NVORDER"));

    TdmGeral dm;
    QMainWindow win;
    win.setWindowTitle(QStringLiteral("NVORDER"));
    auto* mdi = new QMdiArea(&win);
    win.setCentralWidget(mdi);
    auto* info = new QLabel(&win);
    win.statusBar()->addWidget(info);
    win.resize(1024, 700);

    try {
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        dm.Conecta(1, setting("NV_PGHOST", QStringLiteral("127.0.0.1")), setting("NV_PGDATABASE", QStringLiteral("nvorder")),
                   setting("NV_PGUSER", QStringLiteral("norvel")), setting("NV_PGPASSWORD", QString()),
                   setting("NV_PGPORT", QStringLiteral("5432")));
        QVariant v = dm.Db.SelectValue(QStringLiteral("SELECT version() FROM DUAL"));
        info->setText(QStringLiteral("Conectado: %1").arg(v.toString()));
    } catch (const Exception& e) {
        info->setText(QStringLiteral("Sem conexão com o banco de dados"));
        Dialogs().MessageDlg(e.Message, QStringLiteral("Atenção"), TMsgDlgType::mtWarning, mbOK);
    }
    win.show();
    // NV_SCREENSHOT=file.png: saves a picture of the main window and quits (documentation, checks)
    if (QString shot = qEnvironmentVariable("NV_SCREENSHOT"); !shot.isEmpty())
        QTimer::singleShot(1500, &win, [&win, shot] {
            win.grab().save(shot);
            QApplication::quit();
        });
    return app.exec();
}

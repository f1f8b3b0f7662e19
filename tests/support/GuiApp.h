#pragma once
// A QApplication for tests that make widgets (offscreen platform).
#include <QApplication>

inline QApplication* EnsureApp() {
    if (auto* a = qobject_cast<QApplication*>(QCoreApplication::instance())) return a;
    static int argc = 1;
    static char name[] = "nvtest";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // never destroyed: tearing Qt down during static destruction can crash the test run at exit
    static QApplication* app = new QApplication(argc, argv);
    return app;
}

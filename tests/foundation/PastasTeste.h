#pragma once
// Private folders for a test: the temporary folder, the executable's folder and the log base
// point into a fresh temporary directory, and the program is called NVORDER, until the
// object goes out of scope.

#include "platform/Clock.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

struct PastasTeste {
    QTemporaryDir raiz;
    QString temp, exe;
    TManualClock relogio{QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9))};
    TClock* relogioAnterior;

    PastasTeste() {
        temp = raiz.path() + QStringLiteral("/tmp/");
        exe = raiz.path() + QStringLiteral("/bin/");
        QDir().mkpath(exe);
        DefinePastaTemporaria(temp);
        SetExecutableDir(exe);
        SetExecutableName(QStringLiteral("NVORDER"));
        SetLogBaseDir(QString());
        relogioAnterior = SetClock(&relogio);
    }
    ~PastasTeste() {
        SetClock(relogioAnterior);
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
        SetExecutableName(QString());
        SetLogBaseDir(QString());
    }
    static QByteArray Le(const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Grava(const QString& arquivo, const QByteArray& dados) {
        QFile f(arquivo);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(dados);
    }
};

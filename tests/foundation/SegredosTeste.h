#pragma once
// Points the protected settings file at a private file of the test (mode 0600, holding the
// secrets given) until the object goes out of scope; without secrets the file does not exist
// and every default applies.

#include "platform/Segredos.h"

#include <QTemporaryDir>
#include <initializer_list>
#include <utility>

struct SegredosTeste {
    QTemporaryDir pasta;
    QByteArray anterior = qgetenv("NV_SECRETS_FILE");
    bool tinha = qEnvironmentVariableIsSet("NV_SECRETS_FILE");

    explicit SegredosTeste(std::initializer_list<std::pair<QString, QString>> segredos = {}) {
        qputenv("NV_SECRETS_FILE", (pasta.path() + QStringLiteral("/segredos.ini")).toLocal8Bit());
        for (const auto& [nome, valor] : segredos)
            GravaSegredo(nome, valor);
    }
    ~SegredosTeste() {
        if (tinha)
            qputenv("NV_SECRETS_FILE", anterior);
        else
            qunsetenv("NV_SECRETS_FILE");
    }
};

/*
 * Reads and writes named values in one section of an INI file, whose path is worked out again on
 * each call. Reading checks the file's permissions first and gives the default when group or
 * others can read or write it.
 */
#include "platform/Segredos.h"
#include "platform/IniFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

QString ArquivoSegredos() {
    QString env = qEnvironmentVariable("NV_SECRETS_FILE");
    if (!env.isEmpty()) return env;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/nvorder/segredos.ini");
}

namespace {
bool arquivoPrivado(const QString& caminho) {
    QFileInfo fi(caminho);
    if (!fi.exists() || !fi.isFile()) return false;
    QFile::Permissions p = fi.permissions();
    return !(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}
} // namespace

QString Segredo(const QString& nome, const QString& padrao) {
    const QString caminho = ArquivoSegredos();
    if (!arquivoPrivado(caminho)) return padrao;
    TIniFile ini(caminho);
    return ini.ReadString(QStringLiteral("Segredos"), nome, padrao);
}

void GravaSegredo(const QString& nome, const QString& valor) {
    const QString caminho = ArquivoSegredos();
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    // An empty file is created first so that its permissions can be narrowed before the value goes
    // in.
    if (!QFileInfo::exists(caminho)) {
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly)) f.close();
    }
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
    TIniFile ini(caminho);
    ini.WriteString(QStringLiteral("Segredos"), nome, valor);
    ini.UpdateFile();
    // Repeated so that the file ends up private whatever the update did to it; otherwise Segredo
    // would ignore it.
    QFile::setPermissions(caminho, QFile::ReadOwner | QFile::WriteOwner);
}

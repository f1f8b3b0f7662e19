/*
 * Finds the program's folders and executable name. A getter takes the text fixed by its setter if
 * there is one, then for some folders an environment variable, and at last a value worked out from
 * the system. Nothing worked out is kept, so a setter or a changed environment counts from the
 * next call on.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <mutex>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Guards the five texts below. It is not recursive, so the getters copy their text and release it
// before they go on; LogBaseDir could not call ExecutableDir while holding it.
std::mutex mtx;
QString tempOverride, exeDirOverride, exeNameOverride, logDirOverride, docsOverride;

QString env(const char* name) {
    return qEnvironmentVariable(name);
}

QString runningExecutable() {
    // Qt knows the program's path once the application object exists; before that, the link in
    // /proc gives it.
    if (QCoreApplication::instance()) return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// Creates the folder (and its parents) when missing and makes sure it is a private folder
// of this user: a real folder, not a link, owned by the effective user, mode 0700.
bool privateFolder(const QString& path) {
    if (path.isEmpty()) return false;
    // The result is not looked at, because the lstat below decides: a folder that could not be
    // made fails there.
    QDir().mkpath(path);
    QByteArray p = QFile::encodeName(path);
    struct stat st;
    // lstat describes a link itself where stat would follow it, so a link to a folder fails the
    // S_ISDIR test.
    if (lstat(p.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return false;
    // A folder just made under umask 022 comes out as 0755 and is narrowed to 0700 here.
    if ((st.st_mode & 0777) != 0700 && chmod(p.constData(), 0700) != 0) return false;
    return access(p.constData(), R_OK | W_OK | X_OK) == 0;
}

} // namespace

bool IsPathDelimiter(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString NormalizePath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString WithTrailingDelimiter(const QString& path) {
    if (path.isEmpty() || IsPathDelimiter(path.back())) return path;
    return path + QLatin1Char('/');
}

QString PastaTemporaria() {
    QString fixed;
    {
        std::lock_guard<std::mutex> g(mtx);
        fixed = tempOverride;
    }
    if (fixed.isEmpty()) fixed = env("NV_TEMP_DIR");
    QStringList candidates;
    // A fixed folder is the sole candidate: when it cannot be had the result is empty, and the
    // cache folder is not tried instead.
    if (!fixed.isEmpty())
        candidates << fixed;
    else {
        QString cache = env("XDG_CACHE_HOME");
        if (cache.isEmpty() && !QDir::homePath().isEmpty() && QDir::homePath() != QLatin1String("/"))
            cache = QDir::homePath() + QStringLiteral("/.cache");
        if (!cache.isEmpty()) candidates << cache + QStringLiteral("/nvorder");
        candidates << QDir::tempPath() + QStringLiteral("/nvorder-") + QString::number(geteuid());
    }
    for (const QString& c : candidates) {
        // cleanPath also removes a final "/", with which lstat would follow a link to its target.
        QString dir = QDir::cleanPath(NormalizePath(c));
        if (privateFolder(dir)) return WithTrailingDelimiter(dir);
    }
    return QString();
}

void DefinePastaTemporaria(const QString& pasta) {
    std::lock_guard<std::mutex> g(mtx);
    tempOverride = pasta;
}

QString ExecutableDir() {
    QString d;
    {
        std::lock_guard<std::mutex> g(mtx);
        d = exeDirOverride;
    }
    if (d.isEmpty()) d = env("NV_EXE_DIR");
    if (d.isEmpty()) d = QFileInfo(runningExecutable()).absolutePath();
    return WithTrailingDelimiter(NormalizePath(d));
}

void SetExecutableDir(const QString& dir) {
    std::lock_guard<std::mutex> g(mtx);
    exeDirOverride = dir;
}

QString PastaDocumentos() {
    QString d;
    {
        std::lock_guard<std::mutex> g(mtx);
        d = docsOverride;
    }
    if (d.isEmpty()) d = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (d.isEmpty()) d = QDir::homePath();
    return WithTrailingDelimiter(NormalizePath(d));
}

void DefinePastaDocumentos(const QString& pasta) {
    std::lock_guard<std::mutex> g(mtx);
    docsOverride = pasta;
}

QString ExecutableName() {
    {
        std::lock_guard<std::mutex> g(mtx);
        if (!exeNameOverride.isEmpty()) return exeNameOverride;
    }
    QString n = QFileInfo(runningExecutable()).fileName();
    return n.isEmpty() ? QStringLiteral("NVORDER") : n;
}

void SetExecutableName(const QString& name) {
    std::lock_guard<std::mutex> g(mtx);
    exeNameOverride = name;
}

QString LogBaseDir() {
    QString d;
    {
        std::lock_guard<std::mutex> g(mtx);
        d = logDirOverride;
    }
    if (d.isEmpty()) d = env("NV_LOG_DIR");
    if (d.isEmpty()) return ExecutableDir();
    return WithTrailingDelimiter(NormalizePath(d));
}

void SetLogBaseDir(const QString& dir) {
    std::lock_guard<std::mutex> g(mtx);
    logDirOverride = dir;
}

/*
 * Checks where the temporary, executable and log folders are taken from and how their paths are
 * normalised. A folder set by a call wins over its environment variable, which in turn wins over a
 * default. Paths come back with forward slashes and one at the end. These settings belong to the
 * whole process, so a guard object clears them after each test.
 */
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Permission bits alone, or -1 when the path cannot be read. lstat looks at a link itself, not at
// its target.
int modo(const QString& pasta) {
    struct stat st;
    return lstat(QFile::encodeName(pasta).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// Being a destructor, this also runs when a failed ASSERT leaves the test early.
struct RestauraPastas {
    ~RestauraPastas() {
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
        SetLogBaseDir(QString());
        qunsetenv("NV_TEMP_DIR");
        qunsetenv("NV_EXE_DIR");
        qunsetenv("NV_LOG_DIR");
    }
};

} // namespace

TEST(Paths, TemporaryFolderIsPrivateToTheUser) {
    RestauraPastas restaura;
    QTemporaryDir dir;

    // created with mode 0700
    DefinePastaTemporaria(dir.path() + "/a/b");
    EXPECT_EQ(PastaTemporaria(), dir.path() + "/a/b/");
    EXPECT_EQ(modo(dir.path() + "/a/b"), 0700);

    // an existing folder open to others is closed
    QDir().mkpath(dir.path() + "/aberta");
    // Set apart from mkpath, whose resulting mode depends on the umask.
    chmod(QFile::encodeName(dir.path() + "/aberta").constData(), 0777);
    DefinePastaTemporaria(dir.path() + "/aberta");
    EXPECT_EQ(PastaTemporaria(), dir.path() + "/aberta/");
    EXPECT_EQ(modo(dir.path() + "/aberta"), 0700);

    // a link planted in its place, or a file, is refused
    ASSERT_EQ(symlink(QFile::encodeName(dir.path() + "/aberta").constData(),
                      QFile::encodeName(dir.path() + "/link").constData()),
              0);
    // The link leads to a folder accepted just above, so the refusal is due to the link itself.
    DefinePastaTemporaria(dir.path() + "/link");
    EXPECT_EQ(PastaTemporaria(), "");
    QFile f(dir.path() + "/arquivo");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    DefinePastaTemporaria(dir.path() + "/arquivo");
    EXPECT_EQ(PastaTemporaria(), "");

    // the setting from the environment, and the default under the user's cache folder
    DefinePastaTemporaria(QString());
    qputenv("NV_TEMP_DIR", QFile::encodeName(dir.path() + "/env"));
    EXPECT_EQ(PastaTemporaria(), dir.path() + "/env/");
    qunsetenv("NV_TEMP_DIR");
    QByteArray cacheAnterior = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(dir.path() + "/cache"));
    EXPECT_EQ(PastaTemporaria(), dir.path() + "/cache/nvorder/");
    EXPECT_EQ(modo(dir.path() + "/cache/nvorder"), 0700);
    if (cacheAnterior.isEmpty())
        qunsetenv("XDG_CACHE_HOME");
    else
        qputenv("XDG_CACHE_HOME", cacheAnterior);
}

TEST(Paths, ExecutableAndLogFoldersAreSettings) {
    RestauraPastas restaura;
    EXPECT_TRUE(ExecutableDir().endsWith('/'));
    EXPECT_TRUE(QDir(ExecutableDir()).exists());
    EXPECT_EQ(LogBaseDir(), ExecutableDir());

    // No slash at the end here: the getter adds it.
    qputenv("NV_EXE_DIR", "/opt/nvorder");
    EXPECT_EQ(ExecutableDir(), "/opt/nvorder/");
    EXPECT_EQ(LogBaseDir(), "/opt/nvorder/");
    // NV_EXE_DIR is still set, yet the call wins.
    SetExecutableDir("C:\\NORVEL\\");
    EXPECT_EQ(ExecutableDir(), "C:/NORVEL/");
    qputenv("NV_LOG_DIR", "/var/log/nv");
    EXPECT_EQ(LogBaseDir(), "/var/log/nv/");
    SetLogBaseDir("/srv/logs/");
    EXPECT_EQ(LogBaseDir(), "/srv/logs/");
}

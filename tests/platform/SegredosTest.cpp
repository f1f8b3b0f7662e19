/*
 * Checks that a secret falls back to the caller's default until one is stored in the file named by
 * NV_SECRETS_FILE.
 */
#include "platform/Segredos.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Segredos, DefaultsAndAPrivateFile) {
    QTemporaryDir dir;
    const QString arq = dir.path() + "/cfg/segredos.ini";
    qputenv("NV_SECRETS_FILE", arq.toUtf8());
    EXPECT_EQ(Segredo("ChaveAES", "padrao"), "padrao");
    GravaSegredo("ChaveAES", "outra chave");
    // Masking leaves just the group and other read bits, and both must be clear.
    EXPECT_EQ(QFile::permissions(arq) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    EXPECT_EQ(Segredo("ChaveAES", "padrao"), "outra chave");
    // a file others can read is not trusted
    QFile::setPermissions(arq, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    EXPECT_EQ(Segredo("ChaveAES", "padrao"), "padrao");
    qunsetenv("NV_SECRETS_FILE");
}

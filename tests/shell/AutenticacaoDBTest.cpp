/*
 * Checks how the database user and password are kept in one enciphered file in the executable's
 * folder, written by Grava and read back by Carrega. Carrega has three outcomes that the tests
 * keep apart: data with Encontrado true, Encontrado false for an absent or foreign file, and an
 * Exception when the file is there but cannot be read. The file name follows the executable
 * folder, which PastasTeste provides.
 */
#include "foundation/nvusegur.h"
#include "platform/SysUtils.h"
#include "shell/NVUAutenticacaoDB.h"
#include "foundation/PastasTeste.h"
#include "foundation/SegredosTeste.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

class AutenticacaoDBTest : public ::testing::Test {
  protected:
    PastasTeste pastas;
    SegredosTeste segredos;
    // Built from the folder and not taken from NomeArquivo, so that the first test can compare the
    // two.
    QString Arquivo() const { return pastas.exe + "db_conn_norvel.key"; }
};

TEST_F(AutenticacaoDBTest, RoundTripsAnyPassword) {
    EXPECT_EQ(TAutenticacaoDB::NomeArquivo(), Arquivo());
    EXPECT_FALSE(TAutenticacaoDB::Carrega().Encontrado); // no file
    // Blanks would reveal a trim, quotes and backslash need JSON escapes, and the euro sign,
    // Japanese text and emoji lie outside Latin-1. An empty password still counts as found.
    const QString senhas[] = {"norvel",   " com brancos ", "aspas ' e \" e \\",
                              "ação Ñ €", "tab\tdeg°",     QString::fromUtf8("日本 🙂"),
                              ""};
    for (const QString& senha : senhas) {
        TAutenticacaoDB::Grava("usuário", senha);
        TDadosConexao d = TAutenticacaoDB::Carrega();
        EXPECT_TRUE(d.Encontrado);
        EXPECT_EQ(d.Usuario, "usuário");
        EXPECT_EQ(d.Senha, senha);
    }
    // one enciphered line, readable by its owner alone
    TAutenticacaoDB::Grava("norvel", "segredo");
    const QByteArray conteudo = PastasTeste::Le(Arquivo());
    EXPECT_TRUE(conteudo.endsWith("\r\n"));
    EXPECT_EQ(conteudo.count('\n'), 1);
    EXPECT_FALSE(conteudo.contains("segredo"));
    const QFile::Permissions p = QFileInfo(Arquivo()).permissions();
    EXPECT_TRUE(p & QFile::ReadOwner && p & QFile::WriteOwner);
    EXPECT_FALSE(p & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST_F(AutenticacaoDBTest, ForeignFilesReadAsAbsent) {
    // Ordered by how far reading gets: no bytes, blanks only, text never enciphered, then
    // enciphered text that is no JSON, an array, and an object without the expected member.
    const QByteArray arquivos[] = {
        "",
        "\r\n   \r\n",
        "isto nao foi cifrado\r\n",
        Criptografa("não é json").toLatin1(),
        Criptografa("[1,2]").toLatin1(),
        Criptografa("{\"outro\":1}").toLatin1(),
    };
    for (const QByteArray& a : arquivos) {
        PastasTeste::Grava(Arquivo(), a);
        TDadosConexao d;
        EXPECT_NO_THROW(d = TAutenticacaoDB::Carrega()) << a.constData();
        EXPECT_FALSE(d.Encontrado) << a.constData();
        EXPECT_EQ(d.Usuario, "");
    }
    // the form written so far (member names in any of the three forms, accents as they were)
    PastasTeste::Grava(
        Arquivo(),
        (Criptografa(QString::fromUtf8("{\"DB_CONN\":{\"user\":\"norvel\",\"pass\":\"ação\"}}")) + "\r\n")
            .toLatin1());
    TDadosConexao d = TAutenticacaoDB::Carrega();
    EXPECT_TRUE(d.Encontrado);
    EXPECT_EQ(d.Usuario, "norvel");
    EXPECT_EQ(d.Senha, QString::fromUtf8("ação"));
}

TEST_F(AutenticacaoDBTest, FailuresAreReported) {
    PastasTeste::Grava(Arquivo(), "antigo");
    // Reading by others is switched on explicitly, so the check after Grava cannot pass merely
    // because of the umask.
    QFile::setPermissions(Arquivo(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    TAutenticacaoDB::Grava("norvel", "x"); // an earlier, readable file is replaced by a private one
    EXPECT_FALSE(QFileInfo(Arquivo()).permissions() & (QFile::ReadGroup | QFile::ReadOther));

    QFile::remove(Arquivo());
    // A directory takes the file's name: the path exists but cannot be read as a file, which must
    // raise an error and not look like an absent file.
    QDir().mkpath(Arquivo()); // a file that cannot be read
    try {
        TAutenticacaoDB::Carrega();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.startsWith("Ocorreu um erro ao carregar os dados de conexão: "))
            << e.Message.toStdString();
    }
    SetExecutableDir(pastas.exe + "nao/existe/");
    try {
        TAutenticacaoDB::Grava("norvel", "x");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message.startsWith("Ocorreu um erro ao salvar os dados de conexão: "))
            << e.Message.toStdString();
    }
}

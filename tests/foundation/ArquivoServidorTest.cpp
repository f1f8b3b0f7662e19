/*
 * Stores files under a public root through TnvSalvaArqServidor and checks names, contents and
 * errors on the real file system. A store checks its inputs, makes the sub-folder with optional
 * date folders, picks a free number and writes a plain or encrypted copy, returning its path with
 * backslashes. Most tests give the root directly through CaminhoPublico; the database fixture
 * leaves it unset so that it comes from TT_CFG. Each store uses a new object, so two of them can
 * only avoid each other by what lies on disk.
 */
#include "PastasTeste.h"
#include "SegredosTeste.h"
#include "support/Printers.h"
#include "support/TestDb.h"

#include "foundation/NVUSEGURDLL.h"
#include "foundation/nvuSalAr.h"
#include "platform/Connection.h"
#include "platform/SysUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// QCoreApplication keeps a reference to argc and uses argv for as long as it lives, hence the
// statics. Only one instance may exist, so an existing one is kept.
void EnsureCoreApp() {
    static int argc = 1;
    static char arg0[] = "test_foundation";
    static char* argv[] = {arg0, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

// A file that cannot be opened reads as empty, so comparing with known content also catches a
// missing file.
QByteArray Le(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under a folder, relative to it.
QStringList Arquivos(const QString& pasta) {
    QStringList r;
    const QDir raiz(pasta);
    // A std::function rather than auto, because the lambda has to call itself by name.
    const std::function<void(const QString&)> varre = [&](const QString& p) {
        for (const QFileInfo& fi : QDir(p).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (fi.isDir())
                varre(fi.filePath());
            else
                r << raiz.relativeFilePath(fi.filePath());
        }
    };
    varre(pasta);
    // The order of a folder listing is not something to rely on; sorting lets the tests compare
    // whole lists.
    r.sort();
    return r;
}

class ArquivoServidor : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureCoreApp();
        raiz = pastas.raiz.path() + QStringLiteral("/publico");
        fonte = pastas.raiz.path() + QStringLiteral("/origem/Relatorio.pdf");
        QDir().mkpath(pastas.raiz.path() + QStringLiteral("/origem"));
        QFile f(fonte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // not a multiple of 16 bytes: the final block carries the remainder
        conteudo = QByteArray("%PDF-1.4 relatorio de teste\n") + QByteArray(37, 'x');
        // 28 bytes of text and 37 of filler make 65, that is four full blocks and one byte over.
        f.write(conteudo);
    }
    QString Salva(const QString& sub, bool cifra, bool datas, bool completo = false) {
        TnvSalvaArqServidor a(QCoreApplication::instance(), &Session(), fonte, sub, cifra, datas);
        // With the root set here, no database is needed to look it up.
        a.CaminhoPublico = raiz;
        return a.Salva(completo);
    }
    PastasTeste pastas; // the clock stands at 05/03/2026
    SegredosTeste segredos;
    QString raiz, fonte;
    QByteArray conteudo;
};

TEST_F(ArquivoServidor, TwoStoresOfOneNameOnOneDayAreNumbered) {
    // The result is relative to the root unless the last argument asks for the full path, as the
    // next call does. The date folders come from the fixed test clock.
    EXPECT_EQ(Salva("Emails", false, true), "Emails\\2026\\03\\05\\Relatorio.pdf");
    EXPECT_EQ(Salva("Emails", false, true, true), raiz + "\\Emails\\2026\\03\\05\\Relatorio1.pdf");
    EXPECT_EQ(Salva("Anexos", true, true), "Anexos\\2026\\03\\05\\Relatorio.pdf.cps");
    EXPECT_EQ(Salva("Anexos", true, true), "Anexos\\2026\\03\\05\\Relatorio1.pdf.cps");
    // a blank sub-folder without date folders stores in the root itself, under its bare name
    EXPECT_EQ(Salva("", false, false), "Relatorio.pdf");

    // On disk the backslashes of the returned paths are real folder levels, not part of a file
    // name.
    EXPECT_EQ(Arquivos(raiz),
              (QStringList{"Anexos/2026/03/05/Relatorio.pdf.cps", "Anexos/2026/03/05/Relatorio1.pdf.cps",
                           "Emails/2026/03/05/Relatorio.pdf", "Emails/2026/03/05/Relatorio1.pdf",
                           "Relatorio.pdf"}));
    EXPECT_EQ(Le(raiz + "/Emails/2026/03/05/Relatorio1.pdf"), conteudo);
    // the source stays where it was, unchanged, and no copy is left in the temporary folder
    EXPECT_EQ(Le(fonte), conteudo);
    // The encrypted stores above must also have removed whatever they worked with in the temporary
    // folder.
    EXPECT_TRUE(Arquivos(pastas.temp).isEmpty());
}

TEST_F(ArquivoServidor, EncryptedCopyDecryptsToTheSourceWithTheConfiguredPhrase) {
    const QString padrao = "Q3K8W2M7R9T4B6N1V5X0C8L2P7H3J9D";
    QByteArray claro;
    const QString c1 = Salva("", true, false);
    ASSERT_TRUE(DecifraAES(Le(raiz + "/" + c1), padrao, claro));
    EXPECT_EQ(claro, conteudo);

    // A phrase changed between two stores applies to the next one at once; the first copy still
    // needs the old phrase.
    GravaSegredo("FraseArquivosServidor", "OUTRA FRASE");
    const QString c2 = Salva("", true, false);
    EXPECT_EQ(c2, "Relatorio1.pdf.cps");
    const QByteArray cifrado = Le(raiz + "/" + c2);
    EXPECT_NE(cifrado, Le(raiz + "/" + c1));
    ASSERT_TRUE(DecifraAES(cifrado, "OUTRA FRASE", claro));
    EXPECT_EQ(claro, conteudo);
}

TEST_F(ArquivoServidor, TakenNamesAreSkippedAndNumbersGoBeforeTheExtension) {
    // Sets up a gap in the numbers: the plain names 0 and 1 are taken, and number 2 is taken only
    // in its encrypted form.
    QDir().mkpath(raiz + "/Emails");
    for (const char* ocupado :
         {"/Emails/Relatorio.pdf", "/Emails/Relatorio1.pdf", "/Emails/Relatorio2.pdf.cps"}) {
        QFile f(raiz + ocupado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("de outra estação");
    }
    // A plain copy looks at plain names only, so Relatorio2.pdf is free although
    // Relatorio2.pdf.cps exists. The encrypted copy that follows finds 0, 1 and now 2 taken and
    // gets 3.
    EXPECT_EQ(Salva("Emails", false, false), "Emails\\Relatorio2.pdf");
    // an encrypted copy keeps clear of a plain file of the same name too
    EXPECT_EQ(Salva("Emails", true, false), "Emails\\Relatorio3.pdf.cps");
    EXPECT_EQ(Le(raiz + "/Emails/Relatorio.pdf"), "de outra estação"); // never overwritten

    // Number 0 leaves the name as it is. The dot in the folder v1.2 is not taken for an extension,
    // so there the number goes at the end.
    struct Caso {
        QString caminho;
        int numero;
        QString esperado;
    };
    for (const Caso& c :
         {Caso{"Emails\\2026\\Relatorio.pdf", 1, "Emails\\2026\\Relatorio1.pdf"},
          Caso{"v1.2\\Relatorio", 2, "v1.2\\Relatorio2"}, Caso{"Relatorio.pdf", 0, "Relatorio.pdf"}})
        EXPECT_EQ(TnvSalvaArqServidor::NumeraArquivo(c.caminho, c.numero), c.esperado)
            << c.caminho.toStdString();
    // The number goes before both extensions, and the encrypted suffix is recognised in capitals
    // too and keeps its case.
    EXPECT_EQ(TnvSalvaArqServidor::NumeraArquivoCriptografado("x.y\\Rel.pdf.CPS", 4), "x.y\\Rel4.pdf.CPS");
}

TEST_F(ArquivoServidor, ValidationFailsBeforeAnythingIsWritten) {
    struct Caso {
        QCoreApplication* app;
        TSession* sessao;
        QString arquivo;
        QString mensagem;
    };
    const QString inexistente = pastas.raiz.path() + "/origem/Nada.pdf";
    for (const Caso& c :
         {Caso{nullptr, &Session(), fonte, "Informe um objeto Application."},
          Caso{QCoreApplication::instance(), nullptr, fonte, "Informe um objeto Session."},
          Caso{QCoreApplication::instance(), &Session(), "", "Informe um arquivo para a copia."},
          Caso{QCoreApplication::instance(), &Session(), inexistente,
               "Arquivo inexistente. Arquivo: \r\n" + inexistente}}) {
        // Encryption and date folders are both on, so a check made too late would leave something
        // behind.
        TnvSalvaArqServidor a(c.app, c.sessao, c.arquivo, "Emails", true, true);
        a.CaminhoPublico = raiz;
        try {
            a.Salva(false);
            ADD_FAILURE() << "no error for " << c.mensagem.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, c.mensagem);
        }
    }
    // Not even the root folder may exist after the four refusals.
    EXPECT_FALSE(QFileInfo::exists(raiz));
}

TEST_F(ArquivoServidor, EncryptedCopyEntryReportsFailureAsEmptyText) {
    const QString pasta = pastas.raiz.path() + "/origem";
    // Unlike Salva, this entry does not throw for a missing source; the caller has to test for
    // empty text.
    EXPECT_EQ(SalvaArquivoCriptografado(pasta, "Nada.pdf", raiz, "Emails", "Nada.pdf", "T"), "");
    // The last argument decides about the source: "F" keeps it and "T" deletes it once the copy is
    // stored. The copy takes the given target name, not the source's.
    EXPECT_EQ(SalvaArquivoCriptografado(pasta, "Relatorio.pdf", raiz, "Emails", "Copia.pdf", "F"),
              "Emails\\2026\\03\\05\\Copia.pdf.cps");
    EXPECT_TRUE(QFileInfo::exists(fonte));
    EXPECT_EQ(SalvaArquivoCriptografado(pasta, "Relatorio.pdf", raiz, "Emails", "Copia.pdf", "T"),
              "Emails\\2026\\03\\05\\Copia1.pdf.cps");
    EXPECT_FALSE(QFileInfo::exists(fonte));
}

TEST_F(ArquivoServidor, AFileInTheWayOfAFolderFailsWithItsMessage) {
    QDir().mkpath(raiz);
    // A plain file called Emails takes the name the folder needs, so creating the folder must
    // fail.
    QFile f(raiz + "/Emails");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    try {
        Salva("Emails", false, true);
        ADD_FAILURE() << "stored although the sub-folder cannot be made";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message,
                  "Erro ao criar o diretório público \"Emails\" para os Arquivos. Caminho Atual: \r\nEmails");
    }
}

class ArquivoServidorBanco : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // After a skip the remaining set-up must not run, because there is no database to
        // configure.
        if (IsSkipped()) return;
        EnsureCoreApp();
        database_->Configure(geral);
        geral.Connect();
        fonte = pastas.raiz.path() + "/Relatorio.pdf";
        QFile f(fonte);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF");
    }
    PastasTeste pastas;
    SegredosTeste segredos;
    TDatabase geral{"DBGeral"};
    QString fonte;
};

TEST_F(ArquivoServidorBanco, RootComesFromTheConfigurationAndMustNotBeBlank) {
    NV_REQUIRE_DB();
    // The store gets only the session, so the test first makes sure that its first database is the
    // one connected here.
    ASSERT_EQ(Session().FirstDatabase(), &geral);
    // Adds a row only when TT_CFG is empty; otherwise the UPDATE below would change nothing.
    Db.ExecSQL("INSERT INTO TT_CFG (RBPATH) SELECT NULL WHERE NOT EXISTS (SELECT 1 FROM TT_CFG)");
    // Blanks alone must count as no root, just like an empty value.
    Db.ExecSQL("UPDATE TT_CFG SET PATH_ARQUIVOS = '  '");
    TnvSalvaArqServidor vazio(QCoreApplication::instance(), &Session(), fonte, "Emails", true, true);
    try {
        vazio.Salva(false);
        ADD_FAILURE() << "stored without a root";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Informe um caminho público em TT_CFG.PATH_ARQUIVOS.");
    }

    // the configured root may end with "\"
    const QString raiz = pastas.raiz.path() + "/publico";
    // The spaces around the value and its final backslash must both go, or the path returned below
    // would hold a blank or a double separator.
    Db.ExecSQL("UPDATE TT_CFG SET PATH_ARQUIVOS = :P", {{"P", " " + raiz + "\\ "}});
    TnvSalvaArqServidor a(QCoreApplication::instance(), &Session(), fonte, "Emails", false, false);
    EXPECT_EQ(a.Salva(true), raiz + "\\Emails\\Relatorio.pdf");
    EXPECT_EQ(Le(raiz + "/Emails/Relatorio.pdf"), "%PDF");
}

} // namespace

/*
 * Builds small archives in memory, writes them to a temporary folder and runs TCompactFile::Extrai
 * on them. Each test then compares the extracted files, the lists of source and target names, the
 * order of the callbacks and the message boxes. Failures take three routes: a missing file, a
 * wrong signature or another version shows a box and returns false; a bad checksum or unknown
 * method is reported through OnFileInfo and extraction goes on; damaged data or an unusable name
 * raises EInOutError. Once extraction has started, OnFim is expected on all of these routes.
 */
#include "foundation/uCompact.h"
#include "platform/Dialogs.h"
#include "support/ArquivoCompactado.h"
#include "support/GuiApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <optional>
#include <vector>
#include <zlib.h>

namespace {

using namespace arquivo_compactado;

// Returns a marker for a file that can't be opened, so a missing file is not mistaken for an empty
// one, which is a valid result for "vazio.txt".
QByteArray Le(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

class CompactFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        arquivo = dir.filePath("anexos.cmp");
        destino = dir.filePath("saida");
        QDir().mkpath(destino);
        // Off by default in these tests, so that only the test that checks the progress window
        // gets one.
        cf.MostreProgresso = false;
        cf.OnInicio = [this](TCompactFile*) { eventos << "inicio"; };
        cf.OnFim = [this](TCompactFile*) { eventos << "fim"; };
        // An empty text after the bar means the entry was extracted without error, as in
        // "foto.jpg|".
        cf.OnFileInfo = [this](TCompactFile*, const QString& nome, const QString& erro) {
            eventos << nome + "|" + erro;
        };
    }
    // Opening for writing truncates, so each call replaces the previous archive, and the file is
    // closed on return, before Extrai reads it. A failed ASSERT leaves only this helper, not the
    // calling test.
    void Grava(const QByteArray& conteudo) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    // Sorted by name, so the result can differ from the order of the entries in the archive.
    QStringList ArquivosDestino() const { return QDir(destino).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    QString arquivo, destino;
    TCompactFile cf;
    QStringList eventos;
    TScopedDialogs dialogs;
};

} // namespace

TEST_F(CompactFileTest, ExtractsStoredAndPredictedEntriesUnderSharedTemporaryStems) {
    EnsureApp();
    cf.MostreProgresso = true; // a progress window runs along
    QByteArray texto;
    for (int i = 0; i < 3000; ++i)
        texto += "Nota fiscal " + QByteArray::number(i % 17) + " -- ";
    QByteArray binario;
    for (int i = 0; i < 70000; ++i)
        binario.append(char((i * 7919) % 251)); // more than two blocks
    Entrada html = Comprimida("C:\\Anexos\\nota.html", texto);
    // Two extra blocks, one of them empty, and the extra archive header below must be passed over
    // correctly, or the data that follows would be read from the wrong position.
    html.extras = {QByteArray("ext1"), QByteArray()};
    Grava(MontaArquivo({html, Armazenada("anexos/nota.txt", binario), Comprimida("foto.jpg", binario)},
                       QByteArray("cabecalho extra")));

    ASSERT_TRUE(cf.Extrai(arquivo, destino));

    EXPECT_EQ(cf.FilesExtractOrigem, QStringList({"nota.html", "nota.txt", "foto.jpg"}));
    ASSERT_EQ(dialogs.script.Progresses.size(), 1u);
    EXPECT_EQ(dialogs.script.Progresses[0].title, "Processando...");
    EXPECT_EQ(dialogs.script.Progresses[0].steps, 3); // one step per entry
    ASSERT_EQ(cf.FilesExtractDestino.size(), 3);
    const QString html1 = cf.FilesExtractDestino[0], txt = cf.FilesExtractDestino[1],
                  jpg = cf.FilesExtractDestino[2];
    EXPECT_TRUE(html1.startsWith(destino + "/t")) << html1.toStdString();
    EXPECT_TRUE(html1.endsWith(".html"));
    // Dropping the five characters of ".html" leaves the generated stem. "nota.html" and
    // "nota.txt" share it because both have the base name "nota", while "foto" gets another.
    EXPECT_EQ(txt, html1.chopped(5) + ".txt"); // same base name, same stem
    EXPECT_NE(QFileInfo(jpg).completeBaseName(), QFileInfo(html1).completeBaseName());
    EXPECT_EQ(Le(html1), texto);
    EXPECT_EQ(Le(txt), binario);
    EXPECT_EQ(Le(jpg), binario);
    EXPECT_EQ(eventos, QStringList({"inicio", "nota.html|", "nota.txt|", "foto.jpg|", "fim"}));
    EXPECT_EQ(ArquivosDestino().size(), 3);
    EXPECT_TRUE(dialogs.script.Messages.empty());
}

TEST_F(CompactFileTest, KeepsTheNamesWithoutTemporaryFiles) {
    cf.CriarAquivoTMP = false;
    // Left over on purpose: Extrai has to empty the list before filling it, or this name would
    // show up in the comparison below.
    cf.FilesExtractOrigem = QStringList{"resto de antes"};
    { // an existing file of the same name is overwritten
        // The old content is longer than "novo", so its tail would remain if the file were not
        // truncated.
        QFile velho(destino + "/a.txt");
        ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
        velho.write("conteúdo antigo e mais comprido");
    }
    Grava(MontaArquivo({Armazenada("dir\\a.txt", "novo"), Comprimida("a.doc", "documento")}));
    ASSERT_TRUE(cf.Extrai(arquivo, destino + "\\")); // a Windows-style trailing separator is accepted
    EXPECT_EQ(cf.FilesExtractOrigem, QStringList({"a.txt", "a.doc"}));
    EXPECT_EQ(Le(destino + "/a.txt"), "novo");
    EXPECT_EQ(Le(destino + "/a.doc"), "documento");
    EXPECT_EQ(ArquivosDestino(), QStringList({"a.doc", "a.txt"}));
}

TEST_F(CompactFileTest, PredictionEdgeCases) {
    cf.CriarAquivoTMP = false;
    struct Caso {
        const char* nome;
        QByteArray armazenado;
        QByteArray esperado;
    };
    // A flag byte governs the next eight output bytes, lowest bit first: a set bit takes the
    // predicted byte, a clear one reads a literal. With 0x02, "a" is literal, the blank is
    // predicted, "b" is literal, and the end of data stops the fourth. Predictions start as
    // blanks, so 0xFF alone gives eight. In "contexto.bin", 0x20 sets bit 5, so five literals
    // precede the predicted "X". Lengths are given because of the zero bytes, and "\x02" stands
    // apart so that "ab" isn't read as more hex digits.
    const Caso casos[] = {
        {"literais.txt", QByteArray("\0abc", 4), "abc"},            // stops when a fourth literal is wanted
        {"brancos.txt", QByteArray("\xFF", 1), QByteArray(8, ' ')}, // predicted bytes without data
        {"vazio.txt", QByteArray(), QByteArray()},
        {"misto.txt",
         QByteArray("\x02"
                    "ab",
                    3),
         QByteArray("a b")}, // bit 1 set: the blank predicted after "a"
        // contexts (1, 0x00) and (0, 0x80) share the index 0x80: the "X" written under the first is
        // predicted under the second
        {"contexto.bin", QByteArray("\x20\x01\x00X\x00\x80", 6), QByteArray("\x01\x00X\x00\x80X", 6)},
    };
    std::vector<Entrada> entradas;
    // The checksum is taken from the expected output, not the stored bytes. A wrong prediction
    // would therefore also fail the checksum and keep the name out of FilesExtractOrigem, which
    // the final count of 5 would show.
    for (const Caso& c : casos)
        entradas.push_back(Nova(c.nome, 1, c.armazenado, Crc(c.esperado)));
    Grava(MontaArquivo(entradas));
    ASSERT_TRUE(cf.Extrai(arquivo, destino));
    for (const Caso& c : casos)
        EXPECT_EQ(Le(destino + "/" + c.nome), c.esperado) << c.nome;
    EXPECT_EQ(cf.FilesExtractOrigem.size(), 5);
}

TEST_F(CompactFileTest, EmptyArchiveAndErrorBoxes) {
    // An archive with a header and no entries is valid: it returns true and still fires both the
    // start and end callbacks.
    Grava(MontaArquivo({}));
    EXPECT_TRUE(cf.Extrai(arquivo, destino));
    EXPECT_EQ(eventos, QStringList({"inicio", "fim"}));
    EXPECT_TRUE(cf.FilesExtractOrigem.isEmpty());

    struct Caso {
        QByteArray conteudo;
        bool existe;
        const char* mensagem;
    };
    const Caso casos[] = {
        {{}, false, "Arquivo não encontrado"},
        {"PK\x03\x04 not ours", true, "Não é um arquivo válido!"},
        {"KW", true, "Não é um arquivo válido!"},
    };
    // The lists are refilled with an old name and the recorded events and messages cleared on each
    // round, so that the checks see only what this call did.
    for (const Caso& c : casos) {
        QFile::remove(arquivo);
        if (c.existe) Grava(c.conteudo);
        eventos.clear();
        dialogs.script.Messages.clear();
        cf.FilesExtractOrigem = QStringList{"velho"};
        cf.FilesExtractDestino = QStringList{"velho"};
        EXPECT_FALSE(cf.Extrai(arquivo, destino)) << c.mensagem;
        ASSERT_EQ(dialogs.script.Messages.size(), 1u);
        EXPECT_EQ(dialogs.script.Messages[0].text, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(dialogs.script.Messages[0].title, "Error");
        EXPECT_EQ(dialogs.script.Messages[0].type, TMsgDlgType::mtError);
        EXPECT_TRUE(cf.FilesExtractOrigem.isEmpty()); // cleared before the archive is opened
        EXPECT_TRUE(cf.FilesExtractDestino.isEmpty());
        EXPECT_TRUE(eventos.isEmpty()); // nothing started
    }
}

TEST_F(CompactFileTest, AnotherVersionStopsTheExtraction) {
    Entrada antiga = Armazenada("velho.txt", "velho");
    // The version field holds four bytes ending in zero, and the message shows only the three
    // digits.
    antiga.versao = QByteArray("001\0", 4);
    // The refused entry stands in the middle: the one before it must remain extracted, and the one
    // after it must not be reached.
    Grava(MontaArquivo({Armazenada("primeiro.txt", "um"), antiga, Armazenada("depois.txt", "nunca")}));
    EXPECT_FALSE(cf.Extrai(arquivo, destino));
    ASSERT_EQ(dialogs.script.Messages.size(), 1u);
    EXPECT_EQ(dialogs.script.Messages[0].text,
              "Este formato foi salvo com uma versão: 001, diferente da atual: 002");
    EXPECT_EQ(cf.FilesExtractOrigem, QStringList({"primeiro.txt"}));
    // Temporary naming is left on here, so the file's path has to come from the target list.
    EXPECT_EQ(Le(cf.FilesExtractDestino[0]), "um");
    EXPECT_EQ(ArquivosDestino().size(), 1); // nothing reserved for the refused entry
    EXPECT_EQ(eventos, QStringList({"inicio", "primeiro.txt|", "fim"}));
}

TEST_F(CompactFileTest, CrcMismatchKeepsTheFileAndGoesOn) {
    cf.CriarAquivoTMP = false;
    Entrada errada = Comprimida("pasta\\errado.txt", "conteúdo");
    // Flips one bit of the checksum only. The data stays intact, so the file is written with the
    // right content and just the comparison fails.
    errada.crc ^= 1;
    Grava(MontaArquivo({errada, Armazenada("certo.txt", "ok")}));
    EXPECT_TRUE(cf.Extrai(arquivo, destino));
    EXPECT_EQ(Le(destino + "/errado.txt"), QByteArray("conteúdo"));
    // The failed entry is reported with its stored path, folder included, while a successful one
    // is reported by its bare name. Since Extrai still returns true, a caller learns of the
    // mismatch only from this callback or from the name's absence in both lists.
    EXPECT_EQ(eventos, QStringList({"inicio", "pasta\\errado.txt|Crc ERROR!!!", "certo.txt|", "fim"}));
    EXPECT_EQ(cf.FilesExtractOrigem, QStringList({"certo.txt"}));
    EXPECT_EQ(cf.FilesExtractDestino, QStringList({destino + "/certo.txt"}));
}

TEST_F(CompactFileTest, UnknownMethodIsSkipped) {
    cf.CriarAquivoTMP = false;
    // No decoder exists for method 7, so the entry's data must be skipped by its stored length for
    // "depois.txt" to be found. No file is created for it.
    Entrada estranha = Nova("estranho.bin", 7, "dados que ninguém sabe ler", 0);
    Grava(MontaArquivo({estranha, Armazenada("depois.txt", "lido")}));
    EXPECT_TRUE(cf.Extrai(arquivo, destino));
    EXPECT_EQ(ArquivosDestino(), QStringList({"depois.txt"}));
    EXPECT_EQ(eventos[1], "estranho.bin|Método de compactação desconhecido: 7");
    EXPECT_EQ(cf.FilesExtractOrigem, QStringList({"depois.txt"}));
}

TEST_F(CompactFileTest, StoredPathsNeverLeaveTheFolder) {
    cf.CriarAquivoTMP = false;
    // Folders are cut at either kind of slash and a drive prefix at its colon, so "C:fora3.txt"
    // becomes "fora3.txt" inside the target folder.
    Grava(MontaArquivo({Armazenada("..\\..\\fora.txt", "a"), Armazenada("../../fora2.txt", "b"),
                        Armazenada("C:fora3.txt", "c")}));
    EXPECT_TRUE(cf.Extrai(arquivo, destino));
    EXPECT_EQ(ArquivosDestino(), QStringList({"fora.txt", "fora2.txt", "fora3.txt"}));
    EXPECT_FALSE(QFile::exists(dir.filePath("fora.txt")));

    // Names that give no usable file name once the folders are cut: "a\.." leaves "..", "dir/"
    // leaves nothing, and the last contains a line break. These raise an error instead of being
    // skipped, and the end callback still comes first.
    for (const QByteArray& nome :
         {QByteArray("a\\.."), QByteArray(".."), QByteArray("dir/"), QByteArray("a\nb")}) {
        Grava(MontaArquivo({Armazenada(nome, "x")}));
        eventos.clear();
        EXPECT_THROW(cf.Extrai(arquivo, destino), EInOutError) << nome.constData();
        EXPECT_EQ(eventos.last(), "fim");
    }
}

TEST_F(CompactFileTest, DamagedArchivesRaiseAfterTheEnd) {
    cf.CriarAquivoTMP = false;
    // "segundo arquivo" is 15 bytes long, so cutting 30 bytes removes all of it and reaches into
    // its header, while cutting 3 leaves the header whole and the data short.
    const QByteArray inteiro =
        MontaArquivo({Armazenada("a.txt", "primeiro"), Armazenada("b.txt", "segundo arquivo")});
    Entrada blocoRuim = Armazenada("c.txt", "x");
    // Makes the extra block's declared size too small to hold even its own length field.
    blocoRuim.extraInvalido = 1;
    const QByteArray casos[] = {
        inteiro.left(inteiro.size() - 30), // cut inside the second entry's header
        inteiro.left(inteiro.size() - 3),  // cut inside the second entry's data
        QByteArray("KWB\xFF\x05", 5),      // cut inside the archive header
        MontaArquivo({blocoRuim}),         // an extra block shorter than its own length field
    };
    for (const QByteArray& c : casos) {
        // Removed before each round, so that the check at the end speaks for this archive alone.
        QFile::remove(destino + "/b.txt");
        Grava(c);
        eventos.clear();
        EXPECT_THROW(cf.Extrai(arquivo, destino), EInOutError);
        EXPECT_EQ(eventos.last(), "fim");
        EXPECT_FALSE(QFile::exists(destino + "/b.txt")); // no half-written entry is left
    }
    // The first entry was complete before the cut in the first two archives, so its file survives
    // the error. Only the entry being written is withdrawn.
    EXPECT_EQ(Le(destino + "/a.txt"), "primeiro");
}

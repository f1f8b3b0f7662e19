#include "platform/IniFiles.h"
#include "platform/SysUtils.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QByteArray le(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& arquivo, const QByteArray& dados) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

class IniFile : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString arquivo = dir.path() + "/NVORDER.INI";
};

} // namespace

TEST_F(IniFile, ReadsSectionsAndKeysIgnoringCaseAndValuesVerbatim) {
    grava(arquivo, "; preferências\r\n"
                   "[Geral]\r\n"
                   "Filial = 001 \r\n"
                   "Filtro=CODCLI = '  42' AND NOME LIKE \"A%\"\r\n"
                   "Vazio=\r\n"
                   "sem sinal de igual\r\n"
                   "\r\n"
                   "[_frmAchaPar]\n"
                   "Largura=120\n"
                   "[geral]\r\n"
                   "Filial=999\r\n");
    TIniFile ini(arquivo);
    EXPECT_EQ(ini.ReadString("GERAL", "filial", "x"), "001");
    EXPECT_EQ(ini.ReadString("geral", "FILTRO", "x"), "CODCLI = '  42' AND NOME LIKE \"A%\"");
    EXPECT_EQ(ini.ReadString("Geral", "Vazio", "padrão"), ""); // present but empty is not the default
    EXPECT_EQ(ini.ReadString("Geral", "Falta", "padrão"), "padrão");
    EXPECT_EQ(ini.ReadString("Outra", "Filial", "padrão"), "padrão");
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Geral", "_frmAchaPar", "geral"}));
    EXPECT_EQ(ini.ReadSection("GERAL"), (QStringList{"Filial", "Filtro", "Vazio"}));
    EXPECT_EQ(ini.ReadSectionValues("_FRMACHAPAR"), QStringList{"Largura=120"});
    EXPECT_TRUE(ini.SectionExists("_frmachapar"));
    EXPECT_FALSE(ini.SectionExists("Falta"));
    EXPECT_TRUE(ini.ValueExists("GERAL", "VAZIO"));
    EXPECT_FALSE(ini.ValueExists("GERAL", "sem sinal de igual"));

    TStrings chaves;
    ini.ReadSection("Geral", chaves);
    EXPECT_EQ(chaves.Count(), 3);
}

TEST_F(IniFile, WritesGoToDiskAtOnceKeepingOrderCommentsAndOtherLines) {
    grava(arquivo, "; topo\r\n[A]\r\nx=1\r\n; nota\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    TIniFile ini(arquivo);
    TIniFile outro(arquivo);

    ini.WriteString("a", "Y", "dois");    // replaced in place
    ini.WriteString("A", "w", "novo");    // appended at the end of its section, before the blank line
    ini.WriteString("C", "k", "v=1;'q'"); // a new section at the end
    EXPECT_EQ(le(arquivo),
              "; topo\r\n[A]\r\nx=1\r\n; nota\r\nY=dois\r\nw=novo\r\n\r\n[B]\r\nz=3\r\n[C]\r\nk=v=1;'q'\r\n");
    EXPECT_EQ(outro.ReadString("c", "K", ""), "v=1;'q'");

    ini.WriteString("B", "quebra", "linha1\nlinha2"); // a value never spans lines
    EXPECT_EQ(outro.ReadString("B", "quebra", ""), "linha1 linha2");

    ini.DeleteKey("A", "X");
    ini.EraseSection("b");
    EXPECT_EQ(le(arquivo), "; topo\r\n[A]\r\n; nota\r\nY=dois\r\nw=novo\r\n\r\n[C]\r\nk=v=1;'q'\r\n");
    ini.DeleteKey("Falta", "x"); // nothing to do
    ini.UpdateFile();
    EXPECT_EQ(outro.ReadSections(), (QStringList{"A", "C"}));
}

// The lines of a file read some time after its last change are kept for the next reads; a change
// on disk by anyone (in place with the same size, or the file removed) is still seen at once.
TEST_F(IniFile, ReadsSeeEveryChangeOnDiskAlsoWhileTheLinesAreKept) {
    grava(arquivo, "[A]\r\nx=1\r\n");
    QThread::msleep(80); // old enough to be kept
    TIniFile ini(arquivo);
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "1");
    grava(arquivo, "[A]\r\nx=2\r\n");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "2");
    QThread::msleep(80);
    EXPECT_EQ(ini.ReadString("A", "x", ""), "2");
    TIniFile(arquivo).WriteString("A", "x", "3");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "3");
    QThread::msleep(20); // another writer a clock tick later, in place
    grava(arquivo, "[A]\r\nx=4\r\n");
    EXPECT_EQ(ini.ReadString("A", "x", ""), "4");
    ASSERT_TRUE(QFile::remove(arquivo));
    EXPECT_EQ(ini.ReadString("A", "x", "sem"), "sem");
}

TEST_F(IniFile, EraseSectionRemovesEveryCopyOfIt) {
    grava(arquivo, "[IMP]\r\na=1\r\n[X]\r\nb=2\r\n[imp]\r\nc=3\r\n");
    TIniFile ini(arquivo);
    ini.EraseSection("Imp");
    EXPECT_EQ(le(arquivo), "[X]\r\nb=2\r\n");
    EXPECT_FALSE(ini.SectionExists("IMP"));
}

// A section replaced whole leaves the file EraseSection and a write of each key would leave, and
// a file already so is not written at all.
TEST_F(IniFile, ReplaceSectionWritesOnceAndOnlyWhenTheFileChanges) {
    const std::vector<std::pair<QString, QString>> valores{
        {"Colunas", "2"}, {" Coluna0 ", "A\t10"}, {"Coluna1", "B\nC"}, {"coluna0", "D"}};
    struct TCaso {
        const char* nome;
        QByteArray antes;
    };
    const TCaso casos[] = {
        {"no file", QByteArray()},
        {"section in the middle, twice, with another key",
         "[G]\r\nx=1\r\n[X]\r\nb=2\r\n[g]\r\nvelha=1\r\n\r\n[Z]\r\nz=3\r\n"},
        {"section at the end", "; topo\r\n[Z]\r\nz=3\r\n[G]\r\nColuna0=antes\r\n"},
    };
    for (const TCaso& c : casos) {
        const QString sequencial = dir.path() + "/sequencial.ini";
        QFile::remove(arquivo);
        QFile::remove(sequencial);
        if (!c.antes.isNull()) {
            grava(arquivo, c.antes);
            grava(sequencial, c.antes);
        }
        TIniFile s(sequencial);
        s.EraseSection("G");
        for (const auto& [chave, valor] : valores)
            s.WriteString("G", chave, valor);
        TIniFile(arquivo).ReplaceSection("G", valores);
        EXPECT_EQ(le(arquivo), le(sequencial)) << c.nome;
    }
    // the same section again: the file keeps its time
    const QDateTime antiga(QDate(2020, 1, 1), QTime(8, 0));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(antiga, QFileDevice::FileModificationTime));
    }
    TIniFile(arquivo).ReplaceSection("G", valores);
    EXPECT_EQ(QFileInfo(arquivo).lastModified(), antiga);
    TIniFile(arquivo).ReplaceSection("G", {{"Colunas", "3"}});
    EXPECT_NE(QFileInfo(arquivo).lastModified(), antiga);
    EXPECT_EQ(le(arquivo), "; topo\r\n[Z]\r\nz=3\r\n[G]\r\nColunas=3\r\n");
    TIniFile(arquivo).ReplaceSection("G", {}); // no keys: no section
    EXPECT_EQ(le(arquivo), "; topo\r\n[Z]\r\nz=3\r\n");
}

// Writes between BeginUpdate and EndUpdate: read back at once, on disk only at the end and only
// when they change the file, and the same file as writing them one by one.
TEST_F(IniFile, WritesInOneUpdateGoToTheFileOnceAtTheEnd) {
    grava(arquivo, "; topo\r\n[A]\r\nx=1\r\n");
    const QString sequencial = dir.path() + "/sequencial.ini";
    grava(sequencial, "; topo\r\n[A]\r\nx=1\r\n");
    const auto escreve = [](TIniFile& f) {
        f.WriteString("A", "y", "2");
        f.WriteBool("B", "z", true);
        f.WriteInteger("a", "X", 7);
        f.DeleteKey("A", "y");
        f.WriteString("A", "w", "3");
    };
    TIniFile um(sequencial);
    escreve(um);
    TIniFile lote(arquivo);
    lote.BeginUpdate();
    escreve(lote);
    EXPECT_EQ(lote.ReadInteger("A", "x", 0), 7);
    EXPECT_EQ(le(arquivo), "; topo\r\n[A]\r\nx=1\r\n") << "nothing on disk before the end";
    lote.EndUpdate();
    EXPECT_EQ(le(arquivo), le(sequencial));

    // the same values again: the file keeps its time
    const QDateTime antiga(QDate(2020, 1, 1), QTime(8, 0));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(antiga, QFileDevice::FileModificationTime));
    }
    lote.BeginUpdate();
    escreve(lote);
    lote.EndUpdate();
    EXPECT_EQ(QFileInfo(arquivo).lastModified(), antiga);
}

// Two sections replaced together end as the two replaced in turn would leave the file, in one
// write; the same values again leave the file alone, although each section moved behind the
// other would change it. A section's pairs come in one read, as ReadString and ReadInteger read them.
TEST_F(IniFile, SectionsReplacedTogetherWriteOnceAndNotAtAllWhenUnchanged) {
    const std::vector<TIniFile::TSecao> secoes{{"Grade", {{"Colunas", "1"}, {"Coluna0", "REFPRO\t10"}}},
                                               {"Escolhas", {{"Grafia", "1"}, {"Ordena", "0"}}}};
    const QByteArray antes = "; topo\r\n[Escolhas]\r\nGrafia=0\r\n[Z]\r\nz=3\r\n";
    const QString sequencial = dir.path() + "/sequencial.ini";
    grava(arquivo, antes);
    grava(sequencial, antes);
    for (const auto& [secao, valores] : secoes)
        TIniFile(sequencial).ReplaceSection(secao, valores);
    TIniFile(arquivo).ReplaceSections(secoes);
    EXPECT_EQ(le(arquivo), le(sequencial));

    const QDateTime antiga(QDate(2020, 1, 1), QTime(8, 0));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(antiga, QFileDevice::FileModificationTime));
    }
    TIniFile(arquivo).ReplaceSections(secoes);
    EXPECT_EQ(QFileInfo(arquivo).lastModified(), antiga);
    TIniFile(arquivo).ReplaceSection(secoes[0].first, secoes[0].second); // alone, it moves
    EXPECT_NE(QFileInfo(arquivo).lastModified(), antiga);

    grava(arquivo, "[G]\r\n Colunas = $A \r\ncolunas=2\r\nx\r\n[g]\r\nCampos=B\r\n");
    std::vector<std::pair<QString, QString>> pares;
    TIniFile ini(arquivo);
    ASSERT_TRUE(ini.ReadSectionPairs("g", pares));
    EXPECT_EQ(InteiroIni(ValorSecao(pares, "COLUNAS"), -1), ini.ReadInteger("G", "Colunas", -1));
    EXPECT_EQ(ValorSecao(pares, "Campos", "nenhum"), ini.ReadString("G", "Campos", "nenhum"));
    EXPECT_FALSE(ini.ReadSectionPairs("H", pares));
    EXPECT_TRUE(pares.empty());
}

TEST_F(IniFile, IntegersAndBooleans) {
    TIniFile ini(arquivo); // the file does not exist yet: reads give the defaults
    EXPECT_EQ(ini.ReadInteger("N", "a", 7), 7);
    EXPECT_TRUE(ini.ReadBool("N", "b", true));
    EXPECT_TRUE(ini.ReadSections().isEmpty());

    ini.WriteInteger("N", "a", -42);
    ini.WriteBool("N", "b", false);
    ini.WriteBool("N", "c", true);
    ini.WriteString("N", "hex", "$1F");
    ini.WriteString("N", "hex2", "0x10");
    ini.WriteString("N", "texto", "True");
    EXPECT_EQ(ini.ReadInteger("N", "a", 0), -42);
    EXPECT_FALSE(ini.ReadBool("N", "b", true));
    EXPECT_TRUE(ini.ReadBool("N", "c", false));
    EXPECT_EQ(ini.ReadString("N", "c", ""), "1");
    EXPECT_EQ(ini.ReadInteger("N", "hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("N", "hex2", 0), 16);
    EXPECT_EQ(ini.ReadInteger("N", "texto", 5), 5); // not an integer: the default
    EXPECT_FALSE(ini.ReadBool("N", "texto", false));
}

TEST_F(IniFile, ReadsWindows1252FilesAndWritesUtf8) {
    grava(arquivo, "[Usu\xE1rio]\r\nDescri\xE7\xE3o=Caf\xE9 \x80 1\r\n");
    TIniFile ini(arquivo);
    EXPECT_EQ(ini.ReadString("Usuário", "Descrição", ""), "Café € 1");
    ini.WriteString("Usuário", "Outra", "ação");
    EXPECT_EQ(le(arquivo), QString("[Usuário]\r\nDescrição=Café € 1\r\nOutra=ação\r\n").toUtf8());
}

TEST_F(IniFile, AWriteThatCannotReachTheDiskRaises) {
    grava(dir.path() + "/arquivo", "x");
    TIniFile ini(dir.path() + "/arquivo/dentro.ini"); // a folder that is a file
    EXPECT_THROW(ini.WriteString("A", "b", "c"), Exception);
    EXPECT_EQ(ini.ReadString("A", "b", "d"), "d");
}

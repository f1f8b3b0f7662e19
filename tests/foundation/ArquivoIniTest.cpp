/*
 * Follows a user's INI file from login to logout. ArquivoIni gives its path in the private folder,
 * CarregaIniDoBanco rebuilds it from the text stored in TT_INI, and GravaIniNoBanco stores the
 * personal sections and cuts the file back to the workstation's [GERAL] and [IMP]. The plain tests
 * check the path, the section filter and the name replacement on files and strings alone; the
 * fixture adds three users, one for each way the database copy is used. Both database functions
 * return empty text on success and a message on failure, so the tests compare strings where others
 * would expect exceptions.
 */
#include "foundation/NVUArquivoIni.h"
#include "support/TestDb.h"
#include "PastasTeste.h"

#include <gtest/gtest.h>

TEST(ArquivoIni, LivesInThePrivateFolderSeededFromTheExecutablesCopy) {
    PastasTeste pastas;
    EXPECT_EQ(ArquivoIni(), pastas.temp + "NVORDER.INI");
    // Asking for the path creates nothing while there is no copy beside the executable to seed
    // from.
    EXPECT_FALSE(QFile::exists(ArquivoIni()));

    PastasTeste::Grava(pastas.exe + "NVORDER.INI", "[GERAL]\r\nOrigem=executavel\r\n");
    // The copy is made by the ArquivoIni call itself, so it must run before the file is read.
    EXPECT_EQ(PastasTeste::Le(ArquivoIni()), "[GERAL]\r\nOrigem=executavel\r\n");
    // an existing copy is never overwritten
    PastasTeste::Grava(pastas.temp + "NVORDER.INI", "[GERAL]\r\nOrigem=usuario\r\n");
    EXPECT_EQ(PastasTeste::Le(ArquivoIni()), "[GERAL]\r\nOrigem=usuario\r\n");

    // no private folder: no path, so nothing is written beside other users' files
    PastasTeste::Grava(pastas.raiz.path() + "/arquivo", "x");
    // The path leads through a plain file, so the folder cannot be created, whatever rights the
    // test runs with.
    DefinePastaTemporaria(pastas.raiz.path() + "/arquivo/tmp");
    EXPECT_EQ(ArquivoIni(), "");
}

TEST(ArquivoIni, KeepsOnlyTheWorkstationSections) {
    PastasTeste pastas;
    const QString arquivo = ArquivoIni();
    PastasTeste::Grava(arquivo,
                       "[_frmX]\r\na=1\r\n[imp]\r\nImpressora=HP\r\n[Geral]\r\nFilial=001\r\n; nota\r\n");
    MantemSecoesIni(true, true);
    // Section names match in any case and come out in capitals, [GERAL] first whatever the order
    // was before. Other sections and the loose comment line are dropped.
    EXPECT_EQ(PastasTeste::Le(arquivo), "[GERAL]\r\nFilial=001\r\n[IMP]\r\nImpressora=HP\r\n");
    PastasTeste::Grava(arquivo, "[_frmX]\r\na=1\r\n[GERAL]\r\nFilial=001\r\n");
    MantemSecoesIni(true, true);
    // A section that was not in the file is not added as an empty one.
    EXPECT_EQ(PastasTeste::Le(arquivo), "[GERAL]\r\nFilial=001\r\n");
    // The first flag stands for [GERAL]; switched off, nothing is left of this file.
    MantemSecoesIni(false, true);
    EXPECT_EQ(PastasTeste::Le(arquivo), "");
}

TEST(ArquivoIni, ReplacesWholeWordsOnly) {
    // The search ignores case. A match stays only when an ASCII letter or digit stands on both
    // sides: XJOAO1 is kept, while XJOAO and JOAOX are replaced because one side is free. An
    // underscore counts as free, which is why _JOAO1 changes.
    struct Caso {
        const char* texto;
        const char* esperado;
    } casos[] = {
        {"_JOAO1", "_MARIA1"},
        {"XJOAO1", "XJOAO1"},
        {"XJOAO", "XMARIA"},
        {"JOAOX", "MARIAX"},
        {"[_frmAchaParGridjoao]", "[_frmAchaParGridMARIA]"},
        {"joao=joão JOAO", "MARIA=joão MARIA"},
        {"ÁJOAOÉ", "ÁMARIAÉ"}, // accented letters are boundaries
        {"1JOAO2 JOAOJOAO", "1JOAO2 MARIAMARIA"},
        {"", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(SubstituiPalavra(c.texto, "joao", "MARIA"), c.esperado) << c.texto;
    // An empty search word would match everywhere, so the text comes back unchanged.
    EXPECT_EQ(SubstituiPalavra("abc", "", "x"), "abc");
    EXPECT_EQ(SubstituiPalavra("ab ab", "AB", "ab ab"), "ab ab ab ab"); // the new text is not searched again
}

class ArquivoIniNoBanco : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        database_->Configure(geral);
        geral.Connect();
        Db.ExecSQL("DELETE FROM TT_USU WHERE CODUSU IN ('991','992','993')");
        // CFGINI switches the database copy on. ANA keeps a copy of her own, BETO has it on but
        // points to ANA as his template through FILINI and CODINI, and CAIO has it off.
        Db.ExecSQL("INSERT INTO TT_USU (FILUSU, CODUSU, APEUSU, CFGINI, FILINI, CODINI) VALUES "
                   "('001','991','ANA','T',NULL,NULL),"
                   "('001','992','BETO','T','001','991'),"
                   "('001','993','CAIO','F',NULL,NULL)");
        arquivo = ArquivoIni();
    }
    // Gives empty text both for a missing row and for a NULL REGINI.
    QString regini(const char* codusu) {
        return Db
            .SelectValue(
                "SELECT REGINI FROM TT_INI WHERE FILUSU = '001' AND CODUSU = :C AND MODULO = 'Order'",
                {{"C", codusu}})
            .toString();
    }
    PastasTeste pastas;
    TDatabase geral{"DBGeral"};
    QString arquivo;
};

TEST_F(ArquivoIniNoBanco, OwnCopyRoundTrip) {
    PastasTeste::Grava(arquivo, "[GERAL]\r\nFilial=001\r\n"
                                "[_frmAchaParGridANA]\r\nColunas=NOMCLI;CODCLI\r\n"
                                "[IMP]\r\nImpressora=HP 'Sala'\r\n"
                                "[Filtros]\r\nNome=D'Ávila\r\nAspas=diz \"oi\"\r\n");
    EXPECT_EQ(GravaIniNoBanco(arquivo, "ANA", "001", "991", "Order"), "");
    // the stored text: the lines, each followed by CR, single quotes kept as double quotes
    EXPECT_EQ(regini("991"),
              "[_frmAchaParGridANA]\rColunas=NOMCLI;CODCLI\r[Filtros]\rNome=D\"Ávila\rAspas=diz \"oi\"\r");
    // What was stored leaves the file, so the next user of this workstation finds only its own
    // sections.
    EXPECT_EQ(PastasTeste::Le(arquivo), "[GERAL]\r\nFilial=001\r\n[IMP]\r\nImpressora=HP 'Sala'\r\n");

    // the next login rebuilds the file; the workstation's own sections stay as they are now
    TIniFile ini(arquivo);
    // Changed between logout and login, so that the value 002 further down proves the load does
    // not touch [GERAL].
    ini.WriteString("GERAL", "Filial", "002");
    EXPECT_EQ(CarregaIniDoBanco(ini, "ANA", "001", "991", "Order"), "");
    EXPECT_EQ(ini.ReadString("Filtros", "Nome", ""), "D'Ávila");
    EXPECT_EQ(ini.ReadString("Filtros", "Aspas", ""), "diz 'oi'"); // a double quote also comes back single
    EXPECT_EQ(ini.ReadString("_frmAchaParGridANA", "Colunas", ""), "NOMCLI;CODCLI");
    EXPECT_EQ(ini.ReadString("GERAL", "Filial", ""), "002");
    // The sections from the database come first, then the workstation's.
    EXPECT_EQ(ini.ReadSections(), (QStringList{"_frmAchaParGridANA", "Filtros", "GERAL", "IMP"}));

    // a second logout updates the same row
    ini.WriteString("Filtros", "Nome", "Outro");
    EXPECT_EQ(GravaIniNoBanco(arquivo, "ANA", "001", "991", "Order"), "");
    // GravaIniNoBanco gets a path and not the object, so the change made through ini must already
    // be in the file.
    EXPECT_TRUE(regini("991").contains("Nome=Outro\r"));
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_INI WHERE CODUSU = '991'").toInt(), 1);
}

// Without the flag both calls succeed but do nothing: the file stays byte for byte the same and no
// row appears.
TEST_F(ArquivoIniNoBanco, UsersWithoutTheFlagKeepEverythingLocal) {
    const QByteArray conteudo = "[GERAL]\r\nFilial=001\r\n[_frmX]\r\na=1\r\n";
    PastasTeste::Grava(arquivo, conteudo);
    EXPECT_EQ(GravaIniNoBanco(arquivo, "CAIO", "001", "993", "Order"), "");
    EXPECT_EQ(PastasTeste::Le(arquivo), conteudo);
    TIniFile ini(arquivo);
    EXPECT_EQ(CarregaIniDoBanco(ini, "CAIO", "001", "993", "Order"), "");
    EXPECT_EQ(PastasTeste::Le(arquivo), conteudo);
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_INI WHERE CODUSU = '993'").toInt(), 0);
    // a login name that is not the user's reads nothing either
    EXPECT_EQ(GravaIniNoBanco(arquivo, "ANA' OR '1'='1", "001", "991", "Order"), "");
    EXPECT_EQ(PastasTeste::Le(arquivo), conteudo);
}

TEST_F(ArquivoIniNoBanco, TemplateUserGetsTheTemplatesSectionsUnderHisOwnName) {
    // The template is put in as it is stored, with a bare CR after each line and double quotes,
    // because only the load is under test here.
    Db.ExecSQL("INSERT INTO TT_INI (FILUSU, CODUSU, MODULO, REGINI) VALUES ('001','991','Order', :R)",
               {{"R", "[_frmAchaParGridANA]\rColunas=NOMCLI\r[Lista]\rBANANA=1\rDono=ana\r\"x\"=1\r"}});
    PastasTeste::Grava(arquivo, "[IMP]\r\nImpressora=HP\r\n[_antiga]\r\nz=9\r\n[GERAL]\r\nFilial=001\r\n");
    TIniFile ini(arquivo);
    EXPECT_EQ(CarregaIniDoBanco(ini, "BETO", "001", "992", "Order"), "");
    // ANA's name becomes BETO in the section title and in the value, in any case, while BANANA is
    // left whole. The old [_antiga] goes, and [GERAL] and [IMP] survive.
    EXPECT_EQ(PastasTeste::Le(arquivo),
              "[_frmAchaParGridBETO]\r\nColunas=NOMCLI\r\n[Lista]\r\nBANANA=1\r\nDono=BETO\r\n'x'=1\r\n"
              "[GERAL]\r\nFilial=001\r\n[IMP]\r\nImpressora=HP\r\n");

    // logout: the template's sections are not stored, the file keeps the workstation's
    EXPECT_EQ(GravaIniNoBanco(arquivo, "BETO", "001", "992", "Order"), "");
    EXPECT_EQ(PastasTeste::Le(arquivo), "[GERAL]\r\nFilial=001\r\n[IMP]\r\nImpressora=HP\r\n");
    EXPECT_EQ(Db.SelectValue("SELECT COUNT(*) FROM TT_INI WHERE CODUSU = '992'").toInt(), 0);
}

TEST_F(ArquivoIniNoBanco, ADatabaseFailureIsReturnedAsText) {
    PastasTeste::Grava(arquivo, "[GERAL]\r\nFilial=001\r\n[_frmX]\r\na=1\r\n");
    TIniFile ini(arquivo);
    // the table cannot be written nor read
    Db.ExecSQL("ALTER TABLE TT_INI RENAME TO TT_INI_FORA");
    QString r;
    EXPECT_NO_THROW(r = GravaIniNoBanco(arquivo, "ANA", "001", "991", "Order"));
    EXPECT_TRUE(r.startsWith("Erro: ")) << r.toStdString();
    // "Erro: " has 6 characters, so a longer text proves that the database's message follows.
    EXPECT_GT(r.size(), 6);
    EXPECT_NO_THROW(r = CarregaIniDoBanco(ini, "ANA", "001", "991", "Order"));
    EXPECT_TRUE(r.startsWith("Erro: ")) << r.toStdString();
    // After both failures the personal section is still there: a failed save must not cut the file
    // and a failed load must not empty it.
    EXPECT_EQ(ini.ReadString("_frmX", "a", ""), "1");
    // The checks above are EXPECTs, so a failed one still reaches this line and later tests get
    // their table back.
    Db.ExecSQL("ALTER TABLE TT_INI_FORA RENAME TO TT_INI");
}

/*
 * Covers numeric field formatting, text search, folder and temporary file handling, small dataset
 * helpers, rich text conversion and the lookups that read configuration tables. PastasTeste
 * supplies the folders and the clock these functions work with, and TScopedDialogs collects the
 * messages they raise. The server fixture opens DBGeral and empties the tables it is about to
 * fill, so its tests start from known rows. Closing that connection halfway through a test checks
 * the fallback answers.
 */
#include "foundation/NVUFNGER.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"
#include "support/TestDb.h"
#include "PastasTeste.h"

#include <gtest/gtest.h>

TEST(FormataCampoNumerico, FormatsAndBounds) {
    // The bound follows from precision and scale: 10 and 2 leave eight integer digits and two
    // decimals, 99999999.99, and an integer field loses the decimals. With 12 and 6, the value
    // 999999.999999 rounded to four decimals becomes 1000000. An exibicao of 4 over a scale of 2
    // adds two optional decimals to the format but leaves the bound alone, and negativo adds a
    // second format section for values below zero.
    struct Caso {
        TFieldType tipo;
        int precisao, escala;
        bool negativo;
        int exibicao;
        const char* formato;
        double maximo;
    } casos[] = {
        {TFieldType::ftFloat, 10, 2, false, 0, "##,###,###,#0.#0", 99999999.99},
        {TFieldType::ftInteger, 10, 2, false, 0, "##,###,###,#0.#0", 99999999},
        {TFieldType::ftFloat, 7, 4, false, 0, "##,###,#0.###0", 999.9999},
        {TFieldType::ftFloat, 15, 2, true, 4, "#,###,###,###,###,#0.#0##;-#,###,###,###,###,#0.#0##",
         9999999999999.99},
        {TFieldType::ftInteger, 3, 0, false, 0, "#,#0", 999},
        {TFieldType::ftFMTBcd, 12, 6, false, 0, "#,###,###,###,#0.#####0",
         1000000}, // a currency bound: four decimals
        {TFieldType::ftFMTBcd, 12, 4, false, 0, "#,###,###,###,#0.###0", 99999999.9999},
    };
    for (const Caso& c : casos) {
        // A new table for each case lets the field name V be reused and gives every case a field
        // without earlier settings.
        TVirtualTable t;
        TField* f = t.AddField("V", c.tipo);
        FormataCampoNumerico(f, std::uint8_t(c.precisao), std::uint8_t(c.escala), c.negativo,
                             std::uint8_t(c.exibicao));
        EXPECT_EQ(f->DisplayFormat, c.formato) << c.precisao << "," << c.escala;
        EXPECT_DOUBLE_EQ(f->MaxValue, c.maximo) << c.precisao << "," << c.escala;
        EXPECT_DOUBLE_EQ(f->MinValue, -c.maximo) << c.precisao << "," << c.escala;
    }

    TVirtualTable t;
    TField* v = t.AddField("V", TFieldType::ftFloat);
    TField* q = t.AddField("Q", TFieldType::ftFloat);
    TField* n = t.AddField("N", TFieldType::ftInteger);
    v->DisplayFormat = "intacto";
    FormataCampoNumerico(v, 0, 2); // no precision: nothing changes
    EXPECT_EQ(v->DisplayFormat, "intacto");
    EXPECT_EQ(v->MaxValue, 0);

    FormataCampoNumerico(v, 10, 2);
    FormataCampoNumerico(q, 15, 2, true, 4);
    FormataCampoNumerico(n, 3, 0);
    t.Open();
    t.Append();
    // The format is written with a comma for groups and a point for decimals, while the displayed
    // text uses the Brazilian separators: 1234567.5 shows as 1.234.567,50.
    v->SetAsFloat(1234567.5);
    q->SetAsFloat(-1.23456);
    n->SetAsInteger(-999);
    EXPECT_EQ(v->DisplayText(), "1.234.567,50");
    // Two decimals are mandatory and two optional, so -1.23456 is rounded to four places for
    // display.
    EXPECT_EQ(q->DisplayText(), "-1,2346");
    EXPECT_EQ(n->DisplayText(), "-999");
    v->SetAsFloat(-0.5);
    EXPECT_EQ(v->DisplayText(), "-0,50");
    EXPECT_THROW(v->SetAsFloat(100000000), ERangeError);
    EXPECT_THROW(n->SetAsInteger(1000), ERangeError);
    // A refused assignment must leave the earlier value in the field.
    EXPECT_EQ(n->AsInteger(), -999);
}

TEST(FNGER, TextSearchAndReplace) {
    // The inserted text is not searched again; otherwise replacing X with XX would never end. The
    // last argument makes the search ignore case, and an empty search text leaves the input as it
    // is.
    EXPECT_EQ(SubstituiTudo("aXa", "X", "XX", false), "aXXa");
    EXPECT_EQ(SubstituiTudo("aXa", "x", "Y", true), "aYa");
    EXPECT_EQ(SubstituiTudo("aXa", "x", "Y", false), "aXa");
    EXPECT_EQ(SubstituiTudo("aaa", "a", "", false), "");
    EXPECT_EQ(SubstituiTudo("abc", "", "Z", false), "abc");
    // The width is a minimum: a longer number is kept whole.
    EXPECT_EQ(ZerosEsquerda(42, 5), "00042");
    EXPECT_EQ(ZerosEsquerda(123456, 3), "123456");
    // Positions count from one, which leaves zero free to mean "not found".
    EXPECT_EQ(PosicaoTexto("abcabc", "ca"), 3);
    EXPECT_EQ(PosicaoTexto("abc", "z"), 0);
    // "bc" stands at 2 and 5. A positive start searches forward from that position. A negative one
    // counts from the end and searches backward, and the match must finish by that point: -4 is
    // position 3, where the first "bc" ends, while -5 is position 2 and cuts it off. Zero gives
    // the last match, like -1.
    struct Caso {
        int inicio, esperado;
    } casos[] = {{3, 5}, {1, 2}, {6, 0}, {0, 5}, {-1, 5}, {-3, 2}, {-4, 2}, {-5, 0}};
    for (const Caso& c : casos)
        EXPECT_EQ(PosicaoAPartirDe("abcabc", "bc", c.inicio), c.esperado) << c.inicio;
    EXPECT_EQ(PosicaoAPartirDe("abc", "", 1), 0);
    EXPECT_TRUE(InteiroNaLista({1, 5, 9}, 5));
    EXPECT_FALSE(InteiroNaLista({}, 5));
}

TEST(FNGER, CreatesFolders) {
    PastasTeste pastas;
    const QString r = pastas.raiz.path();
    QDir().mkpath(r + "/A");
    EXPECT_TRUE(CriaDiretorios(r + "/A/B"));
    EXPECT_TRUE(QDir(r + "/A/B").exists());
    // Backslashes and a trailing separator are accepted, and several missing levels are created in
    // one call.
    EXPECT_TRUE(CriaDiretorios(r + "\\A\\B\\C\\D\\"));
    EXPECT_TRUE(QDir(r + "/A/B/C/D").exists());
    EXPECT_TRUE(CriaDiretorios(r + "/A")); // nothing missing
    EXPECT_FALSE(CriaDiretorios(""));
    PastasTeste::Grava(r + "/arquivo", "x");
    // A plain file in the middle of the path cannot hold a folder, so the call has to report
    // failure.
    EXPECT_FALSE(CriaDiretorios(r + "/arquivo/sub"));
}

TEST(FNGER, TemporaryFilesLiveInThePrivateFolder) {
    PastasTeste pastas;
    TScopedDialogs dialogos;
    const QString a = CriaTabelaTemporaria();
    const QString b = CriaTabelaTemporaria();
    EXPECT_TRUE(a.startsWith(pastas.temp + "$"));
    EXPECT_TRUE(a.endsWith(".DB"));
    EXPECT_NE(a, b);
    // The file already exists when the name is returned, which keeps a second call from handing
    // out the same name.
    EXPECT_TRUE(QFile::exists(a));
    EXPECT_TRUE(dialogos.script.Messages.empty());

    // the engine's work folder is cleared of the lock and work files of earlier runs
    const QString privada = pastas.temp + "Paradox/NVORDER/";
    QDir().mkpath(privada);
    // The names mix upper and lower case on purpose. DEL2.DB must go while manter.db stays, so the
    // clearing cannot go by the extension alone.
    for (const char* n :
         {"PARADOX.LCK", "pdoxusrs.lck", "SQL1.LOG", "BDES1.TMP", "DEL1.MB", "DEL2.DB", "manter.db"})
        PastasTeste::Grava(privada + n, "x");
    EXPECT_TRUE(ConfiguraDiretorioPrivadoBDE());
    EXPECT_EQ(PastaPrivadaBDE(), privada);
    EXPECT_EQ(QDir(privada).entryList(QDir::Files), QStringList{"manter.db"});

    // without a private folder nothing is created anywhere else
    PastasTeste::Grava(pastas.raiz.path() + "/arquivo", "x");
    // The new temporary folder would lie beneath a plain file, so creating it fails whatever
    // rights the test runs with.
    DefinePastaTemporaria(pastas.raiz.path() + "/arquivo/tmp");
    EXPECT_EQ(CriaTabelaTemporaria(), "");
    // ASSERT stops the test here if no message came, because the next lines read element 0.
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text, "Não foi possível criar a tabela Temporária!");
    EXPECT_EQ(dialogos.script.Messages[0].title, "Aviso");
    EXPECT_EQ(dialogos.script.Messages[0].type, TMsgDlgType::mtInformation);
    EXPECT_FALSE(ConfiguraDiretorioPrivadoBDE());
}

TEST(FNGER, DatasetAndComboHelpers) {
    TVirtualTable t;
    t.AddField("CODCLI", TFieldType::ftString, 6);
    t.AddField("VALOR", TFieldType::ftFloat)->ReadOnly = true;
    t.Open();
    t.Append();
    t.FieldByName("CODCLI")->SetAsString("    42");
    t.Post();
    // A line holds the field name, its value and T or F for read-only. The blanks that pad the key
    // are kept, and a field without a value gives an empty middle part.
    EXPECT_EQ(ListaCamposRegistro(&t), (QStringList{"CODCLI;    42;F;", "VALOR;;T;"}));

    // An item is a description, a tab and a code. The whole code is compared with case respected,
    // so "A" does not find "EA" and "a" finds nothing.
    const QStringList itens{"Aberto\tA", "Cancelado\tC", "Em aprovação\tEA"};
    EXPECT_EQ(DescricaoItemCombo("A", itens), "Aberto");
    EXPECT_EQ(DescricaoItemCombo("EA", itens), "Em aprovação");
    EXPECT_EQ(DescricaoItemCombo("X", itens), "");
    EXPECT_EQ(DescricaoItemCombo("a", itens), "");
}

TEST(FNGER, RichTextToPlainLines) {
    // The escape \'e1 is the hexadecimal byte for á, and \par ends a line. The last line is closed
    // with CR LF as well, even for input that is not rich text, but a blank text comes back
    // untouched.
    EXPECT_EQ(RTFParaTexto("{\\rtf1\\ansi Ol\\'e1\\par Mundo}"), "Olá\r\nMundo\r\n");
    EXPECT_EQ(RTFParaTexto("  "), "  ");
    EXPECT_EQ(RTFParaTexto("texto simples"), "texto simples\r\n");
}

TEST(FNGER, WaitRunsOnTheProgramsClock) {
    PastasTeste pastas;
    // Both readings come from the relogio of PastasTeste, so the test checks that Aguarda lets
    // that clock advance by the 2000 milliseconds requested.
    const QDateTime antes = pastas.relogio.Now();
    Aguarda(2000);
    EXPECT_GE(antes.msecsTo(pastas.relogio.Now()), 2000);
}

class FNGERNoServidor : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) return;
        database_->Configure(geral);
        geral.Connect();
        // Rows the database already holds would change the answers: an existing ASSINS entry, for
        // instance, would break the expectation that the feature is absent.
        Db.ExecSQL("DELETE FROM TT_CFG");
        Db.ExecSQL("DELETE FROM TT_IDF");
        Db.ExecSQL("DELETE FROM TT_FUN");
    }
    PastasTeste pastas;
    TDatabase geral{"DBGeral"};
};

TEST_F(FNGERNoServidor, ReportFolders) {
    Db.ExecSQL("INSERT INTO TT_CFG (RBPATH) VALUES ('C:\\REL\\')");
    EXPECT_EQ(PastaRelatorios(), "C:/REL/");
    // The folder is what follows the equals sign, and a leading backslash is absorbed. A path
    // given as second argument is returned as it is and the configuration is ignored.
    EXPECT_EQ(CaminhoRelatorio("Vendas=VENDAS", ""), "C:/REL/VENDAS/");
    EXPECT_EQ(CaminhoRelatorio("Vendas=\\VENDAS", ""), "C:/REL/VENDAS/");
    EXPECT_EQ(CaminhoRelatorio("Vendas=VENDAS", "/modelos/dav.rtm"), "/modelos/dav.rtm");
    Db.ExecSQL("UPDATE TT_CFG SET RBPATH = 'C:\\REL'");
    EXPECT_EQ(CaminhoRelatorio("Vendas=VENDAS", ""), "C:/REL/"); // no trailing delimiter: no sub-folder
    // A blank path counts as not configured, so the program's own folder is used. A closed
    // connection leads to the same fallback instead of an error.
    Db.ExecSQL("UPDATE TT_CFG SET RBPATH = '  '");
    EXPECT_EQ(PastaRelatorios(), pastas.exe);
    EXPECT_EQ(CaminhoRelatorio("Vendas=VENDAS", ""), pastas.exe + "VENDAS/");
    geral.Disconnect();
    EXPECT_EQ(PastaRelatorios(), pastas.exe);
}

TEST_F(FNGERNoServidor, FeaturesReleaseAndFreePartnerCode) {
    EXPECT_FALSE(ExisteFuncionalidade("ASSINS"));
    Db.ExecSQL("INSERT INTO TT_FUN (NOMFUN) VALUES ('ASSINS')");
    EXPECT_TRUE(ExisteFuncionalidade(" ASSINS "));
    // The quotes must reach the query as data. Spliced into the SQL text, the OR part would match
    // the ASSINS row and the answer would be true.
    EXPECT_FALSE(ExisteFuncionalidade("X' OR 'A'='A"));

    Db.ExecSQL("INSERT INTO TT_IDF (CODLOJ, RELEASE) VALUES ('001', 12)");
    EXPECT_TRUE(BancoDisponivel());
    EXPECT_EQ(ReleaseBase(), 12);
    EXPECT_EQ(TextoBase(), "base 12");
    geral.Disconnect();
    // Without a connection the release reads as zero, not as an exception.
    EXPECT_EQ(ReleaseBase(), 0);

    // a partner table of this connection's own stands in for the registry
    TUniConnection uni;
    database_->Configure(uni);
    uni.Connect();
    uni.ExecSQL("CREATE TEMPORARY TABLE tt_cli (filcli varchar(3), codcli varchar(6))");
    EXPECT_EQ(CodigoParceiroLivre(&uni, "001"), 1);
    // The answer is the lowest unused number within the branch: 1, 2 and 4 are taken in 001, so 3
    // is free. The 3 belonging to branch 002 does not count, and neither does the code ABC, which
    // is not a number.
    uni.ExecSQL(
        "INSERT INTO tt_cli VALUES ('001','     1'), ('001','     2'), ('001','     4'), ('002','     3'), "
        "('001','ABC')");
    EXPECT_EQ(CodigoParceiroLivre(&uni, "001"), 3);
    EXPECT_EQ(CodigoParceiroLivre(&uni, "002"), 1);
}

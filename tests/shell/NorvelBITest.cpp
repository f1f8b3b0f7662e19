#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/SysUtils.h"
#include "shell/BIObject.h"
#include "support/GuiApp.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Missing parent folders are created first, so a test can name a deep path directly. ASSERT_TRUE
// needs a void function and leaves only this helper: after a failure the calling test still goes
// on.
void cria(const QString& arquivo) {
    QDir().mkpath(QFileInfo(arquivo).path());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// The stand-in library beside the "executable", a query folder and a menu with one fixed item.
struct Ponte {
    QTemporaryDir dir;
    // Declared before bi, because creating the bridge object can already raise a warning, and the
    // script has to be there to record it.
    TScopedDialogs dialogos;
    QMenu menu;
    std::unique_ptr<TNorvelBI> bi;
    explicit Ponte(const char* versao = "3", bool comBiblioteca = true) {
        EnsureApp();
        // Set before TNorvelBI is created: a wrong version is already reported by the time this
        // constructor ends.
        qputenv("NV_BI_VERSAO", versao);
        // The folder "vazio" is not created anywhere, so looking for the library there must fail.
        SetExecutableDir(comBiblioteca ? QStringLiteral(NV_BI_DIR) : dir.path() + QStringLiteral("/vazio/"));
        // This item belongs to the host menu, not to the bridge; tests use it to show that
        // building, rebuilding and refusing leave other items alone.
        menu.addAction(QStringLiteral("Fixo"))->setObjectName(QStringLiteral("fixo"));
        bi = std::make_unique<TNorvelBI>();
        bi->SetMenuItem(&menu);
        bi->DirConsulta = dir.path() + QStringLiteral("/consultas");
        bi->Modulo = QStringLiteral("Order");
        bi->Usuario = QStringLiteral("ANA");
        bi->BCOAlias = QStringLiteral("NVORDER");
        bi->BCOUsuario = QStringLiteral("norvel");
        bi->BCOSenha = QStringLiteral("segredo");
        bi->BCOServidor = QStringLiteral("servidor");
    }
    ~Ponte() {
        // The object goes first, while the menu, the library folder and the version it worked with
        // are still in place.
        bi.reset();
        // The library folder is shared by the tests, unlike the temporary one. A preferences file
        // left there would carry one test's options into the next.
        QFile::remove(QStringLiteral(NV_BI_DIR) + QStringLiteral("NorvelBI.ini"));
        SetExecutableDir(QString());
        qunsetenv("NV_BI_VERSAO");
    }
    QString modulo() const { return dir.path() + QStringLiteral("/consultas/Order/"); }
    static QString registro() {
        // A QLibrary that goes out of scope does not unload the library, so this short-lived
        // handle reads the log of the copy already in use and leaves it loaded.
        QLibrary lib(TNorvelBI::ArquivoBiblioteca());
        // The cast has to match the exported signature by hand, as the compiler cannot check it.
        // fromLatin1 copies the text, so the result survives later changes to the log.
        auto f = reinterpret_cast<const char* (*)()>(lib.resolve("RegistroChamadas"));
        return f ? QString::fromLatin1(f()) : QString();
    }
    static void limpaRegistro() {
        QLibrary lib(TNorvelBI::ArquivoBiblioteca());
        if (auto f = reinterpret_cast<void (*)()>(lib.resolve("LimpaRegistro"))) f();
    }
};

// The captions of a menu, sub-menus as "name>".
QStringList textos(const QMenu* m) {
    QStringList r;
    for (const QAction* a : m->actions())
        r << (a->isSeparator() ? QStringLiteral("-")
                               : a->text() + (a->menu() ? QStringLiteral(">") : QString()));
    return r;
}

// Looks at one level only and compares the whole caption; without a match the result is null,
// which the caller has to check before use.
QMenu* submenu(const QMenu* m, const QString& texto) {
    for (const QAction* a : m->actions())
        if (a->menu() && a->text() == texto) return a->menu();
    return nullptr;
}

} // namespace

TEST(NorvelBI, BuildsTheQueryTreeByTheFolderRules) {
    Ponte p;
    ASSERT_TRUE(TNorvelBI::Compativel());
    const QString m = p.modulo();
    cria(m + QStringLiteral("Vendas/Faturamento diario.NDF"));
    cria(m + QStringLiteral("Vendas/Abc.NDF"));
    cria(m + QStringLiteral("Vendas/[rascunho].NDF")); // custom drafts are skipped
    cria(m + QStringLiteral("Vendas/minusculo.ndf"));  // the extension is compared exactly
    cria(m + QStringLiteral("Vendas/.oculto.NDF"));    // hidden files are not listed
    cria(m + QStringLiteral("Vendas/Curva ABC.NDM"));
    cria(m + QStringLiteral("Vendas/[modelo].NDM"));   // a model may begin with "["
    QDir().mkpath(m + QStringLiteral("Estoque/Giro")); // folders only: sub-menus, no headers
    cria(m + QStringLiteral("Solto.NDF"));             // files beside the sub-folders are listed too
    p.bi->BCOTipo = TBancoDados::bdPostgreSQL;

    p.bi->MontaMenu();
    // Sub-folders come first, in alphabetical order, then the header and the files of the module
    // folder itself, then the options. The four skipped files of "Vendas" must not show up at any
    // level.
    EXPECT_EQ(textos(&p.menu),
              (QStringList{"Fixo", "Estoque>", "Vendas>", "_  Personalizados _", "Solto",
                           "Ver totais em tela  (Colunas Vituais)", "Diferenciar Maiúscula de Minúscula",
                           "Permitir Cancelamento de Consultas", "Aceitar quebras nos títulos",
                           "Forçar quebra nos títulos", "Configurações..."}));
    // Worked example for the headers: " Modelos " takes 9 of the 18 characters, and of the 9 left
    // over 5 go before it and 4 after. "_  Personalizados _" has 19, so it is not padded.
    QMenu* vendas = submenu(&p.menu, QStringLiteral("Vendas"));
    ASSERT_NE(vendas, nullptr);
    // headers centred among "_" to the longest caption ("Faturamento diario", 18 characters; the
    // custom header is longer and keeps its length)
    EXPECT_EQ(textos(vendas), (QStringList{"_  Personalizados _", "Abc", "Faturamento diario",
                                           "_____ Modelos ____", "[modelo]", "Curva ABC"}));
    // Headers are ordinary actions that are disabled, so they take up an index in the sub-menu but
    // cannot be clicked.
    EXPECT_FALSE(vendas->actions().at(0)->isEnabled());
    // The caption has lost the folder and the extension; the tooltip keeps the full path.
    EXPECT_EQ(vendas->actions().at(1)->toolTip(), m + QStringLiteral("Vendas/Abc.NDF"));
    QMenu* estoque = submenu(&p.menu, QStringLiteral("Estoque"));
    ASSERT_NE(estoque, nullptr);
    EXPECT_EQ(textos(estoque), QStringList{"Giro>"});

    // PostgreSQL cannot cancel queries: the option is off whatever was set
    QAction* cancela = p.menu.findChild<QAction*>(QStringLiteral("im_CancelarConsultas"));
    ASSERT_NE(cancela, nullptr);
    EXPECT_FALSE(cancela->isEnabled());
    EXPECT_FALSE(cancela->isChecked());

    // rebuilding keeps the fixed item and gives no duplicates
    p.bi->MontaMenu();
    // One fixed item, two sub-menus, one header, one file, five options and the settings item make
    // 11. If the old items stayed, the second build would give 21.
    EXPECT_EQ(textos(&p.menu).size(), 11);
    EXPECT_EQ(textos(&p.menu).first(), QStringLiteral("Fixo"));
}

TEST(NorvelBI, ARunQueryConnectsOnceAndPassesPathCaptionAndOptions) {
    Ponte p;
    // The "&" is there on purpose: Qt marks a shortcut with it in captions, so caption and path
    // have to be handled differently.
    cria(p.modulo() + QStringLiteral("Vendas/R&D.NDF"));
    p.bi->BCOTipo = TBancoDados::bdOracle;
    // An empty function replaces the hook, so running a query depends on nothing outside this
    // test.
    TNorvelBI::VerificaSessao() = [] {};
    p.bi->MontaMenu();
    // Cleared after the menu is built, so that the log holds only the calls made by running
    // queries.
    Ponte::limpaRegistro();
    // Index 0 is the header, so the first query sits at index 1.
    QAction* consulta = submenu(&p.menu, QStringLiteral("Vendas"))->actions().at(1);
    // defaults: case-sensitive (8) and cancellable (64) on Oracle
    p.bi->ExecutaConsulta(consulta);
    p.bi->ExecutaConsulta(consulta);
    const QStringList linhas = Ponte::registro().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One Connect and two MenuClick lines. The second run must find the connection open;
    // connecting each time would give four lines.
    ASSERT_EQ(linhas.size(), 3) << Ponte::registro().toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("Connect|Order|NVORDER|servidor|ANA|norvel|***|0"));
    // The path keeps "R&D" while the caption arrives as "RD". The options add up to 8 + 64 = 72.
    const QString esperado =
        QStringLiteral("MenuClick|") + p.modulo() + QStringLiteral("Vendas/R&D.NDF|RD|72");
    EXPECT_EQ(linhas[1], esperado);
    EXPECT_EQ(linhas[2], esperado);
}

TEST(NorvelBI, OptionsAreKeptPerUserInTheLibrarysPreferences) {
    {
        Ponte p;
        // An empty sub-folder is enough: without one the menu would get no option items at all.
        QDir().mkpath(p.modulo() + QStringLiteral("Vendas"));
        p.bi->MontaMenu();
        QAction* totais = p.menu.findChild<QAction*>(QStringLiteral("im_TotaisColVirtual"));
        ASSERT_FALSE(totais->isChecked());
        // trigger() acts like a click and emits triggered; setChecked() alone would not. The
        // choice must be in the file right afterwards, without a separate save.
        totais->trigger();
        const TIniFile ini(TNorvelBI::ArquivoPreferencias());
        EXPECT_TRUE(
            ini.ReadBool(QStringLiteral("PREFERENCIAS(ANA)"), QStringLiteral("im_TotaisColVirtual"), false));
        // 16 for the totals just switched on, plus the two defaults, makes 88.
        EXPECT_EQ(p.bi->FlagsOpcoes(), 16 + 8 + 64);
        // another user keeps the defaults
        p.bi->Usuario = QStringLiteral("BETO");
        // The user's name is part of the section name, so after changing Usuario the menu has to
        // be rebuilt to show that user's choices.
        p.bi->MontaMenu();
        EXPECT_FALSE(p.menu.findChild<QAction*>(QStringLiteral("im_TotaisColVirtual"))->isChecked());
        p.bi->Usuario = QStringLiteral("ANA");
        p.bi->MontaMenu();
        EXPECT_TRUE(p.menu.findChild<QAction*>(QStringLiteral("im_TotaisColVirtual"))->isChecked());
    }
}

TEST(NorvelBI, AModuleFolderWithoutSubFoldersListsNothingAndTheItemReportsIt) {
    Ponte p;
    // Such a file is listed when sub-folders stand beside it, as "Solto" is in the tree test;
    // alone it is not enough to build anything.
    cria(p.modulo() + QStringLiteral("Solta.NDF"));
    // Asking for an option does not help either: no option item appears without a query tree.
    p.bi->Opcoes = ndoDifMaiusculaDeMinuscula;
    p.bi->MontaMenu();
    EXPECT_EQ(textos(&p.menu), QStringList{"Fixo"});
    // Building stays silent about the empty structure; it is the click that tells the user. The
    // path in the message has no closing slash, unlike the one modulo() gives.
    p.bi->MenuItemClick();
    ASSERT_EQ(p.dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(p.dialogos.script.Messages[0].text,
              QStringLiteral("Não foi encontrado estrutura de arquivos a partir de:\n") + p.dir.path() +
                  QStringLiteral("/consultas/Order"));
}

TEST(NorvelBI, ValidationNamesTheFirstMissingProperty) {
    Ponte p;
    QMenu outro;
    // tira takes one property away from an otherwise complete object, so that only this property
    // can explain the message.
    struct Caso {
        std::function<void(TNorvelBI&)> tira;
        QString mensagem;
    };
    const std::vector<Caso> casos{
        {[](TNorvelBI& b) { b.SetMenuItem(nullptr); },
         QStringLiteral("Informe o MenuItem para o TNorvelBI!")},
        {[](TNorvelBI& b) { b.DirConsulta.clear(); },
         QStringLiteral("Informe o DirConsulta para o TNorvelBI!")},
        {[](TNorvelBI& b) { b.Usuario.clear(); }, QStringLiteral("Informe o Usuario para o TNorvelBI!")},
        {[](TNorvelBI& b) { b.Modulo.clear(); }, QStringLiteral("Informe o Modulo para o TNorvelBI!")},
        {[](TNorvelBI& b) { b.BCOAlias.clear(); }, QStringLiteral("Informe o Alias para o TNorvelBI!")},
        {[](TNorvelBI& b) { b.BCOUsuario.clear(); },
         QStringLiteral("Informe o Usuário de Banco de banco para o TNorvelBI!")},
    };
    for (const Caso& c : casos) {
        // A new object for each case, so nothing removed earlier carries over. p stays alive
        // throughout because it keeps the compatible library in reach.
        TNorvelBI b;
        b.SetMenuItem(&outro);
        b.DirConsulta = p.bi->DirConsulta;
        // Validation asks only that these are not empty, so any text will do.
        b.Usuario = b.Modulo = b.BCOAlias = b.BCOUsuario = QStringLiteral("x");
        c.tira(b);
        EXPECT_EQ(b.Valida(), c.mensagem);
        // Valida returns the message as text, while MontaMenu throws the same message; both ways
        // are checked for each case.
        try {
            b.MontaMenu();
            ADD_FAILURE() << "no exception for " << c.mensagem.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.mensagem);
        }
    }
    // An empty result means that nothing is missing.
    EXPECT_TRUE(p.bi->Valida().isEmpty());
}

TEST(NorvelBI, AnotherVersionOrNoLibraryWarnsOnceAndRefusesToBuild) {
    struct Caso {
        const char* versao;
        bool biblioteca;
        QString aviso, validacao;
    };
    const std::vector<Caso> casos{
        {"2", true, QStringLiteral("Versão da DLL: 2 é diferente do esperado: 3"),
         QStringLiteral("Versão da DLL é imcompatível!")},
        {"3", false,
         QStringLiteral(
             "Incapaz de carregar o Norvel BI na memória.\nArquivo NorvelBI.dll não foi encontrado."),
         QStringLiteral("Arquivo NorvelBI.dll não foi encontrado!")},
    };
    for (const Caso& c : casos) {
        // The second case reports the right version, so the missing library is the only possible
        // reason for its refusal.
        Ponte p(c.versao, c.biblioteca);
        // Counted straight after construction: creating the object gives the warning, before
        // anybody asks for a menu.
        ASSERT_EQ(p.dialogos.script.Messages.size(), 1u) << c.versao;
        EXPECT_EQ(p.dialogos.script.Messages[0].text, c.aviso);
        EXPECT_FALSE(TNorvelBI::Compativel());
        EXPECT_EQ(p.bi->Valida(), c.validacao);
        EXPECT_THROW(p.bi->MontaMenu(), Exception);
        // The refusal comes before the menu is touched, so the fixed item is still there alone.
        EXPECT_EQ(textos(&p.menu), QStringList{"Fixo"});
    }
}

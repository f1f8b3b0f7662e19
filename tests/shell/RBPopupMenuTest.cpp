/*
 * Runs TRBPopupMenu against real folders: template files are created under a temporary folder, the
 * RBPATH field names the root, and Popup turns the files into menu items. Assertions then look at
 * the captions, the path given by ModeloEscolhido and the keys left in NVORDER.INI. Files and
 * settings have to be in place before Popup, since that call does the listing. The executable
 * folder and name are process-wide, so the fixture sets them before a test and clears them after
 * it.
 */
#include "support/GuiApp.h"

#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "platform/Query.h"
#include "shell/RBPOPMEN.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class RBPopupMenuTeste : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureApp();
        exe = pasta.path() + "/bin/";
        modelos = pasta.path() + "/modelos/";
        QDir().mkpath(exe);
        SetExecutableDir(exe);
        SetExecutableName("NVORDER");
        cfg.AddField("RBPATH", TFieldType::ftString, 254);
        cfg.Open();
        cfg.Append();
        // The stored root ends in two blanks while the expected paths are built from modelos
        // without them, so the menu has to trim the field before using it.
        cfg.FieldByName("RBPATH")->SetAsString(QDir::toNativeSeparators(modelos) + "  ");
        cfg.Post();
    }
    void TearDown() override {
        SetExecutableDir(QString());
        SetExecutableName(QString());
    }
    static void Cria(const QString& arquivo) {
        QDir().mkpath(QFileInfo(arquivo).path());
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The captions and extensions of the template items under a menu.
    static QStringList Itens(QMenu* menu) {
        QStringList r;
        if (!menu) return r;
        // The cast gives null for fixed items and separators, so only template items are listed.
        // The caption is upper case and the extension keeps the file's case: cupom.r40 becomes
        // CUPOM.r40.
        for (QAction* a : menu->actions())
            if (auto* m = qobject_cast<TRBMenuItem*>(a)) r << m->text() + m->Extensao;
        return r;
    }
    QString Ini(const QString& chave) const {
        // The file is opened anew on each call, so a value the menu has just written is seen; the
        // default text marks a missing key.
        return TIniFile(exe + "NVORDER.INI").ReadString("RBPopupMenu", chave, "<nada>");
    }
    // A print menu like the order screen's: fixed items, templates of \ORCAMENT under one.
    std::unique_ptr<TRBPopupMenu> Menu() {
        auto m = std::make_unique<TRBPopupMenu>();
        m->SetDataSource(&fonte);
        m->RBIniVar = "ORCAMENTO";
        m->addAction("Padrão")->setObjectName("MenuPadrao");
        m->addAction("Somente imprimir")->setObjectName("MenuItemSomenteImprimirDAV");
        // The entry pairs the object name of an item, not its caption, with a folder below the
        // root; without the setObjectName calls above, the templates would not find their parent
        // item.
        m->RBList.Assign(QStringList{"MenuItemSomenteImprimirDAV=\\ORCAMENT"});
        return m;
    }

    QTemporaryDir pasta;
    QString exe, modelos;
    TVirtualTable cfg;
    TDataSource fonte{&cfg};
};

TEST_F(RBPopupMenuTeste, ListsTemplatesOfAnyCaseWithTheRememberedOneFirst) {
    // Six files go in and four come out: the last extension decides, so notas.txt and
    // velho.rtm.bak are left out, while the case of the others does not matter.
    for (const char* a : {"ORCAMENT/dav.rtm", "ORCAMENT/Pedido.R80", "ORCAMENT/cupom.r40", "ORCAMENT/DAV.R40",
                          "ORCAMENT/notas.txt", "ORCAMENT/velho.rtm.bak"})
        Cria(modelos + a);
    auto menu = Menu();
    std::vector<TRBMenuItem*> escolhidos;
    menu->OnRBEventItem = [&](TRBMenuItem* i) { escolhidos.push_back(i); };

    menu->Popup();
    QMenu* sub = menu->Item("MenuItemSomenteImprimirDAV")->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(Itens(sub), (QStringList{"CUPOM.r40", "DAV.R40", "DAV.rtm", "PEDIDO.R80"}));
    // the same caption, told apart by the picture of its kind
    EXPECT_NE(TRBPopupMenu::IconeExtensao(".R40").pixmap(16).toImage(),
              TRBPopupMenu::IconeExtensao(".rtm").pixmap(16).toImage());

    TRBMenuItem* pedido = menu->ItensModelo().last();
    pedido->trigger();
    ASSERT_EQ(escolhidos.size(), 1u);
    EXPECT_EQ(escolhidos[0], pedido);
    // The caption is upper case, but the path and the remembered key keep the file's own spelling,
    // which matters where file names are case-sensitive.
    EXPECT_EQ(menu->ModeloEscolhido(), modelos + "ORCAMENT/Pedido.R80");
    EXPECT_TRUE(QFileInfo::exists(menu->ModeloEscolhido()));
    EXPECT_EQ(Ini("ORCAMENTO"), "Pedido.R80");
    EXPECT_EQ(Ini("ORCAMENTO_MenuItem"), "<nada>"); // only with a tool button

    // a new popup forgets the choice, lists again (new files at once) and puts the remembered first
    Cria(modelos + "ORCAMENT/Zeta.RTM");
    menu->Popup();
    EXPECT_EQ(menu->ModeloEscolhido(), "");
    EXPECT_EQ(Itens(menu->Item("MenuItemSomenteImprimirDAV")->menu()),
              (QStringList{"PEDIDO.R80", "CUPOM.r40", "DAV.R40", "DAV.rtm", "ZETA.RTM"}));
}

// A report folder setting that is empty or names no folder: the templates are those of the user's
// documents folder, and no folder is made there nor beside the executable.
TEST_F(RBPopupMenuTeste, EmptyOrMissingRootMeansTheUsersDocumentsAndUnknownItemsGoToTheTop) {
    const QString documentos = pasta.path() + "/documentos/";
    DefinePastaDocumentos(documentos);
    Cria(documentos + "IMPSEP/Separacao.RTM");
    for (const char* raiz : {"", "Z:\\NAOEXISTE\\RELATORIOS"}) {
        cfg.Edit();
        cfg.FieldByName("RBPATH")->SetAsString(QString::fromLatin1(raiz));
        cfg.Post();
        auto menu = Menu();
        // No item has this object name, so the templates of IMPSEP land at the top level of the
        // menu, after a separator.
        menu->RBList.Add("ItemQueNaoExiste=\\IMPSEP\\");
        TScopedDialogs d;
        menu->Popup();
        EXPECT_TRUE(d.script.Messages.empty()) << raiz;
        EXPECT_FALSE(QFileInfo::exists(exe + "ORCAMENT")) << raiz;
        EXPECT_FALSE(QFileInfo::exists(documentos + "ORCAMENT")) << raiz;
        EXPECT_EQ(menu->Item("MenuItemSomenteImprimirDAV")->menu(), nullptr);
        EXPECT_EQ(Itens(menu.get()), QStringList{"SEPARACAO.RTM"}) << raiz;
        // Indexes 0 and 1 are the two fixed items, so the separator sits at 2 and the first
        // template follows it.
        EXPECT_TRUE(menu->actions()[2]->isSeparator());
        EXPECT_TRUE(menu->actions()[2]->text().isEmpty()); // a plain line: a titled separator shows its text

        menu->ItensModelo()[0]->trigger();
        EXPECT_EQ(menu->ModeloEscolhido(), documentos + "IMPSEP/Separacao.RTM");
        // after a popup, the fixed item "Padrão" leaves the built-in layout
        menu->Popup();
        menu->Item("MenuPadrao")->trigger();
        EXPECT_EQ(menu->ModeloEscolhido(), "");
    }
    DefinePastaDocumentos(QString());
}

// The entries that list no templates name a folder that is never made.
TEST_F(RBPopupMenuTeste, TheFolderOfNoTemplatesIsNeverMade) {
    // With the root present, the fallback to the documents folder is out of play, and only the
    // folder's name can keep it from being made.
    QDir().mkpath(modelos);
    auto menu = Menu();
    menu->RBList.Assign(QStringList{"MenuItemSomenteImprimirDAV=\\DIRETORIOINVALIDO"});
    TScopedDialogs d;
    menu->Popup();
    EXPECT_TRUE(d.script.Messages.empty());
    EXPECT_FALSE(QFileInfo::exists(modelos + "DIRETORIOINVALIDO"));
    EXPECT_TRUE(menu->ItensModelo().isEmpty());
}

TEST_F(RBPopupMenuTeste, AFolderThatCannotBeMadeIsReportedAndTheOthersStillList) {
    Cria(modelos + "ORCAMENT"); // a file where the folder should be
    Cria(modelos + "OUTRO/Etiqueta.r40");
    auto menu = Menu();
    menu->RBList.Add("<< RAIZ >>=OUTRO");
    TScopedDialogs d;
    menu->Popup();
    ASSERT_EQ(d.script.Messages.size(), 1u);
    EXPECT_EQ(d.script.Messages[0].text, "Não foi possível criar o diretório " + modelos + "ORCAMENT/");
    EXPECT_EQ(Itens(menu.get()), QStringList{"ETIQUETA.r40"});
}

TEST_F(RBPopupMenuTeste, ToolButtonRepeatsTheRememberedTemplateOnItsFirstClick) {
    Cria(modelos + "ORCAMENT/DAV.RTM");
    Cria(modelos + "ORCAMENT/Cupom.R40");
    // Declared before the menus and so destroyed after them: a menu still reads the button's
    // ImageIndex when it is destroyed.
    QToolButton botao;
    botao.setObjectName("bt_imp");
    {
        auto menu = Menu();
        menu->SetRBToolButton(&botao);
        menu->Popup();
        for (TRBMenuItem* i : menu->ItensModelo())
            if (i->text() == "CUPOM") i->trigger();
        EXPECT_EQ(Ini("ORCAMENTO_MenuItem"), modelos + "ORCAMENT/Cupom.R40");
        botao.setProperty("ImageIndex", 7);
    } // the menu goes: the button's state is saved
    EXPECT_EQ(Ini("ORCAMENTO_IMAGEM_bt_imp"), "7");
    EXPECT_EQ(Ini("ORCAMENTO_MenuItem"), modelos + "ORCAMENT/Cupom.R40");

    // An invalid QVariant removes the dynamic property, so the 7 found after Loaded can only come
    // from the INI file.
    botao.setProperty("ImageIndex", QVariant());
    auto menu = Menu();
    int proprios = 0;
    QStringList escolhidos;
    menu->OnToolButtonClick = [&] { ++proprios; };
    menu->OnRBEventItem = [&](TRBMenuItem* i) { escolhidos << menu->ModeloEscolhido() + "|" + i->text(); };
    menu->SetRBToolButton(&botao);
    // No Popup is called on this second menu: Loaded alone has to find the remembered template.
    // The button is set first, since its object name is part of the key that holds the image.
    menu->Loaded();
    EXPECT_EQ(botao.property("ImageIndex").toInt(), 7);
    ASSERT_NE(menu->Lembrado(), nullptr);
    EXPECT_TRUE(menu->Lembrado()->isChecked());
    EXPECT_TRUE(menu->Item("MenuItemSomenteImprimirDAV")->isChecked());

    botao.click();
    botao.click();
    // Two clicks give one template event and one click of the button's own: the remembered
    // template is repeated once and not again.
    EXPECT_EQ(escolhidos, QStringList{modelos + "ORCAMENT/Cupom.R40|CUPOM"});
    EXPECT_EQ(proprios, 1);
}

} // namespace

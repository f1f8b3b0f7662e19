#include "TelasTeste.h"
#include "foundation/NVDDB.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUVersao.h"
#include "foundation/NVUFuncoesBanco.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/IniFiles.h"
#include "platform/Paths.h"
#include "shell/BIObject.h"
#include "shell/NVFPRINC.h"
#include "shell/NVFSOBRE.h"
#include "shell/nvfConfi.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QAction>
#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The main window on screen with a private folder; every screen name given is registered.
struct Janela {
    // Members are destroyed in reverse order, so the folder outlives the dialogs and the window
    // that work with its paths.
    QTemporaryDir dir;
    TScopedDialogs dialogos;
    std::unique_ptr<TfrmMenu> menu;
    explicit Janela(bool mostra = true) {
        EnsureApp();
        // The secrets file, temporary folder and executable folder are redirected before the
        // window is built, so that its constructor already runs against the private paths.
        qputenv("NV_SECRETS_FILE", (dir.path() + QStringLiteral("/segredos.ini")).toUtf8());
        DefinePastaTemporaria(dir.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(dir.path() + QStringLiteral("/bin/"));
        LimpaRegistrosTelas();
        menu = std::make_unique<TfrmMenu>();
        // MenusDb passes false because it still has to configure the window's database connection
        // after construction.
        if (mostra) {
            menu->setWindowState(Qt::WindowNoState);
            menu->resize(1000, 700);
            menu->show();
            QCoreApplication::processEvents();
        }
        Sessao->ApelidoUsuario = QStringLiteral("ANA");
        // "0" is operation passwords off, which keeps password prompts out of the tests; those
        // that need a prompt set "1".
        Sessao->SenhaOperacao = QStringLiteral("0");
    }
    // The window goes first, while the session and the paths it was built with still exist. The
    // global settings are reset afterwards, so the next test starts without this folder.
    ~Janela() {
        menu.reset();
        LiberaSessao();
        LimpaRegistrosTelas();
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
        qunsetenv("NV_SECRETS_FILE");
    }
    // The factory keeps its own copy of the name because it runs later, when the screen is opened
    // and the loop variable is gone.
    static void registra(const QStringList& nomes) {
        for (const QString& n : nomes)
            RegistraTela(n, [n] { return new TfrmTeste(n); });
    }
    // Replaces the whole permission set instead of adding to it, so an empty list revokes
    // everything. Permission numbers start at 1 and the array at 0: 323 sets Permissoes[322]. The
    // window is then told to apply the new set to its entries.
    void permissoes(std::initializer_list<int> numeros) {
        Sessao->Permissoes = TPermissoes{};
        for (int n : numeros)
            Sessao->Permissoes[n - 1] = true;
        menu->AplicaPermissoesUsuario();
    }
    // Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. A
    // missing component is reported by name and the caller receives null.
    QAction* acao(const QString& nome) const {
        QAction* a = menu->Componente(nome);
        EXPECT_NE(a, nullptr) << nome.toStdString();
        return a;
    }
    // Presses a shortcut of the window.
    bool tecla(const QString& k) const {
        // Emits the signal of the first shortcut with this key, without going through the
        // keyboard, focus or window activation. It therefore proves what the handler does but not
        // that a real key press arrives; the key ownership test covers that. False means that no
        // shortcut has the key.
        for (QShortcut* s : menu->findChildren<QShortcut*>())
            if (s->key() == QKeySequence(k)) {
                emit s->activated();
                return true;
            }
        return false;
    }
    // Messages pile up in the script until somebody clears them. Tests compare the whole list, so
    // one message too many fails as surely as a missing one.
    QStringList mensagens() const {
        QStringList r;
        for (const auto& m : dialogos.script.Messages)
            r << m.text;
        return r;
    }
    bool aberta(const QString& nome) const { return menu->BuscaTela(nome) != nullptr; }
    void fechaTudo() {
        // Closing may leave widgets waiting for deferred deletion, which processEvents alone does
        // not carry out here. Three rounds also give events posted by one round's deletions a
        // chance to run. The messages are cleared last, so any produced while closing are dropped
        // as well.
        menu->FechaTodas();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        dialogos.script.Messages.clear();
    }
    // Chooses a tree entry by its caption under a parent caption (empty: top level).
    void escolheNaArvore(const QString& pai, const QString& texto) {
        QTreeWidgetItem* alvo = nullptr;
        for (int i = 0; i < menu->TreeMenu->topLevelItemCount() && !alvo; ++i) {
            QTreeWidgetItem* t = menu->TreeMenu->topLevelItem(i);
            if (pai.isEmpty() && t->text(0) == texto) alvo = t;
            if (t->text(0) == pai)
                for (int j = 0; j < t->childCount(); ++j)
                    if (t->child(j)->text(0) == texto) alvo = t->child(j);
        }
        // A failed ASSERT leaves only this helper, so the calling test goes on with the previous
        // selection.
        ASSERT_NE(alvo, nullptr) << texto.toStdString();
        menu->TreeMenu->setCurrentItem(alvo);
    }
};

// One row of the permission matrix: an action, the permission it needs and the ways to reach it.
// An empty botao or atalho means that the action has no such way in, and its checks are skipped.
// An empty tela limits the row to the refusal half.
struct Guardado {
    QString acao;
    int permissao;
    QString item, botao, atalho, tela;
    QString recusa = {}; // the action's own refusal; empty: "Usuário sem a permissão: " and the number
};

} // namespace

TEST(Menus, PermissionMatrixOfMenuToolbarShortcutAndTree) {
    // One permission can guard several actions: 201 appears with acHistPro, which has its own
    // refusal, and with acMovimentacao, which uses the general one. acSepMe and
    // ConfernciadeMercadorias1 open the same screen under different permissions, 83 and 306.
    const std::vector<Guardado> casos{
        {"acHistPar", 323, "miacHistPar", "tbacHistPar", "Alt+H", "frmHistParc",
         "Usuário sem permissão 323 - Consultar Histórico de Parceiro."},
        {"acDebitos", 286, "miacDebitos", "tbacDebitos", "Alt+R", "frmDebitos"},
        {"acHistPro", 201, "miacHistPro", "tbacHistPro", "Ctrl+H", "frmHisPro",
         "Usuário sem permissão 201 - Visualizar Dados de Produtos."},
        {"acSaldo", 40, "miacSaldo", "tbacSaldo", "Alt+S", "frmSalEst"},
        {"acSaldoPorGrade", 428, "miacSaldoPorGrade", "tbacSaldoPorGrade", "Alt+G", "frmSaldoGrade",
         "Usuário não tem permissão para acessar Saldo Por Grade!"},
        {"acSepMe", 83, "miacSepMe", "tbacSepMe", "Ctrl+M", "frmSeparacaoMer"},
        {"acEtiquetas", 235, "miacEtiquetas", "", "Ctrl+E", "frmetiquetasprod"},
        {"ac_impsep", 203, "miac_impsep", "", "Ctrl+T", "frmimpsep"},
        {"ConfernciadeMercadorias1", 306, "ConfernciadeMercadorias1", "", "Ctrl+I", "frmSeparacaoMer"},
        {"acMovimentacao", 201, "miacMovimentacao", "tbacMovimentacao", "Ctrl+B", "frmHisMov"},
        {"acSilRec", 139, "miacSilRec", "tbacSilRec", "Ctrl+R", "FrmSimulaRec",
         "Usuário não tem permissão para acessar a tela de Simulação de Recebimentos!"},
        {"ac_ContVenECommerce", 345, "miac_ContVenECommerce", "tbac_ContVenECommerce", "Ctrl+N",
         "frmVendasECommerce", "Usuário sem permissão 345 - Controle de Vendas no E-Commerce."},
        {"acConNot", 38, "miacConNot", "tbacConNot", "Ctrl+K", "frmConNot"},
        {"ac_ServicosAvulsos", 364, "miac_ServicosAvulsos", "tbServicosAvulsos", "", "frmSERAVU",
         "Usuário sem permissão 364 - Acessar tela de venda de serviços adicionais avulsos."},
        {"ac_ConsultaServicosAdicionais", 365, "miac_ConsultaServicosAdicionais", "", "",
         "frmConsultaServicosAdicionais",
         "Usuário sem permissão 365 - Acessar tela de consulta de serviços adicionais pós-venda."},
        {"acReneg", 141, "miacReneg", "", "", "frmRenegocia",
         "Usuário sem permissão 141 - Renegociar contas a receber."},
        {"acResgateBonus", 374, "miacResgateBonus", "", "", "frmResgateBonus",
         "Usuário não tem permissão para Resgatar Bônus!"},
        {"acOrder", 29, "miacOrder", "tbDAVPreVenda", "Ctrl+O", "",
         "Usuário não tem permissão para acessar a tela de DAV/Pré-Venda!"},
    };
    Janela j;
    QStringList telas;
    for (const Guardado& c : casos)
        if (!c.tela.isEmpty()) telas << c.tela;
    // All screens are registered up front because an entry whose screen is unknown stays disabled
    // even with its permission, which would hide the effect being tested.
    Janela::registra(telas);
    for (const Guardado& c : casos) {
        const QString recusa =
            c.recusa.isEmpty() ? QStringLiteral("Usuário sem a permissão: %1").arg(c.permissao) : c.recusa;
        SCOPED_TRACE(c.acao.toStdString());
        // Each row starts with no open screen and no messages, which matters for rows that share a
        // screen.
        j.fechaTudo();
        j.permissoes({});
        EXPECT_FALSE(j.acao(c.item)->isEnabled());
        if (!c.botao.isEmpty()) {
            EXPECT_FALSE(j.acao(c.botao)->isVisible());
        }
        // every way in is refused the same way: shortcut, menu item, the action itself
        if (!c.atalho.isEmpty()) {
            ASSERT_TRUE(j.tecla(c.atalho));
        }
        // Runs the components by name because the menu item is disabled at this point and
        // QAction::trigger does nothing on a disabled action.
        j.menu->ExecutaComponente(c.item);
        j.menu->ExecutaComponente(c.acao);
        // Two calls by name plus the shortcut if there is one: acHistPar with Alt+H expects three
        // refusals, acReneg without a key expects two.
        const int vezes = c.atalho.isEmpty() ? 2 : 3;
        EXPECT_EQ(j.mensagens(), QStringList(QList<QString>(vezes, recusa)));
        // acOrder has no screen here because opening it also depends on the price configuration,
        // which the database tests cover.
        if (c.tela.isEmpty()) continue;
        EXPECT_FALSE(j.aberta(c.tela));
        // Drops the refusals so that the check at the end of the row sees only what the permitted
        // run produced.
        j.dialogos.script.Messages.clear();

        // Grants only this row's number, so a row also fails if its action really needs another
        // permission.
        j.permissoes({c.permissao});
        EXPECT_TRUE(j.acao(c.item)->isEnabled());
        if (!c.botao.isEmpty()) {
            EXPECT_TRUE(j.acao(c.botao)->isVisible());
        }
        if (!c.atalho.isEmpty()) {
            ASSERT_TRUE(j.tecla(c.atalho));
        } else {
            // The item is enabled now, so the real trigger path can be used where there is no
            // shortcut.
            j.acao(c.item)->trigger();
        }
        EXPECT_TRUE(j.aberta(c.tela));
        EXPECT_TRUE(j.mensagens().isEmpty()) << j.mensagens().join(QLatin1Char('|')).toStdString();
    }
}

TEST(Menus, EachKeyHasOneOwnerAlsoAfterAMenuWasOpenedAndClosed) {
    Janela j;
    // the window shown again as after a login (its first showing asked for one, left unanswered)
    Sessao->PedeLogin = false;
    // Both login flags are set before the window is shown again, so that no login request gets in
    // the way of the key presses.
    Sessao->LoginEfetuado = true;
    j.menu->show();
    j.menu->activateWindow();
    // Qt matches shortcuts against the active window; without activation the key presses below
    // would reach nobody.
    ASSERT_TRUE(QTest::qWaitForWindowActive(j.menu.get()));
    // a menu of the menu bar opened and closed with Esc
    QMenu* principal = j.menu->MenuPrincipal;
    j.menu->menuBar()->setActiveAction(principal->menuAction());
    QCoreApplication::processEvents();
    EXPECT_TRUE(principal->isVisible());
    // The first Escape goes to the open popup, the second to the menu bar, which can keep keyboard
    // focus after its popup has closed.
    QTest::keyClick(principal, Qt::Key_Escape);
    QTest::keyClick(j.menu->menuBar(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(principal->isVisible());
    // Text after a tab is drawn in a menu's shortcut column without registering a key, so the item
    // can show Ctrl+F while the QShortcut remains its only owner.
    EXPECT_TRUE(j.acao(QStringLiteral("miacFechar"))->text().endsWith(QStringLiteral("\tCtrl+F")));

    for (const char* tecla : {"Ctrl+F", "Ctrl+S", "Ctrl+A", "Ctrl+U", "F1", "Ctrl+F1", "Ctrl+R"}) {
        SCOPED_TRACE(tecla);
        const QKeySequence k(QString::fromLatin1(tecla));
        // Which match is picked does not matter. With a second owner of the key, Qt emits
        // activatedAmbiguously in place of activated, so ativado would stay at 0 and the test
        // would fail.
        QShortcut* dono = nullptr;
        for (QShortcut* s : j.menu->findChildren<QShortcut*>())
            if (s->key() == k) dono = s;
        ASSERT_NE(dono, nullptr);
        // the key's handler is left out: only who receives it counts here
        QObject::disconnect(dono, &QShortcut::activated, nullptr, nullptr);
        int ativado = 0, ambiguo = 0;
        QObject::connect(dono, &QShortcut::activated, [&] { ++ativado; });
        QObject::connect(dono, &QShortcut::activatedAmbiguously, [&] { ++ambiguo; });
        QTest::keySequence(j.menu->windowHandle(), k); // through the window, as the keyboard sends it
        EXPECT_EQ(ativado, 1);
        EXPECT_EQ(ambiguo, 0);
    }
}

TEST(Menus, EntriesOfScreensNotYetRegisteredWaitDisabled) {
    Janela j;
    // The permission is granted first, so the missing screen is the only reason left for the item
    // to be disabled.
    j.permissoes({323});
    QAction* item = j.acao(QStringLiteral("miacHistPar"));
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(item->toolTip(), QStringLiteral("Disponível em breve"));
    Janela::registra({QStringLiteral("frmHistParc")});
    // Stands for the user opening the menu. The item has to be up to date once this signal has
    // been handled, without permissions being applied again.
    emit j.menu->MenuPrincipal->aboutToShow();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_EQ(item->toolTip(), QStringLiteral("Histórico de Parceiros"));
}

TEST(Menus, AToolbarLeftWithoutButtonsClosesAndUnchecksItsItem) {
    Janela j;
    // Toolbars belong to the classic layout; the new layout hides them, which would make the check
    // below pass for the wrong reason.
    j.menu->AplicaLayout(false);
    j.permissoes({});
    EXPECT_FALSE(j.acao(QStringLiteral("miVerOrder"))->isChecked());
    // isHidden reports the widget's own state, whereas isVisible would also be false because of a
    // hidden parent.
    EXPECT_TRUE(j.menu->TBOrder->isHidden());
    // the partner registry's button needs no permission: its toolbar stays
    EXPECT_TRUE(j.acao(QStringLiteral("miVerParceiros"))->isChecked());
    EXPECT_FALSE(j.menu->TBParceiro->isHidden());
}

TEST(Menus, ToolbarChoicesAndTheClassicLayoutSurviveTheNextLogin) {
    Janela j;
    j.menu->AplicaLayout(false);
    // Triggering a checked item unchecks it, which hides the sales toolbar and is the choice that
    // has to be saved.
    j.acao(QStringLiteral("miVerVendas"))->trigger();
    EXPECT_TRUE(j.menu->TBVendas->isHidden());
    j.menu->GravaIniBarras();
    j.menu->GravaIniLayout();
    const TIniFile ini(ArquivoIni());
    // The default differs from "0", so a key that was not written fails the check instead of
    // passing as switched off.
    EXPECT_EQ(ini.ReadString(QStringLiteral("BARRAS"), QStringLiteral("Vendas"), QString()),
              QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(QStringLiteral("MENU"), QStringLiteral("LayoutNovo"), QString()),
              QStringLiteral("0"));

    // the next window reads them back
    j.menu.reset();
    // Same order as in the fixture's destructor: window first, then session. With both gone, the
    // new window can learn the choices only from the ini file.
    LiberaSessao();
    j.menu = std::make_unique<TfrmMenu>();
    j.menu->resize(1000, 700);
    j.menu->show();
    // Restores the layout before the toolbars, since the layout itself decides whether toolbars
    // are shown at all.
    j.menu->LeIniLayout();
    j.menu->LeIniBarras();
    EXPECT_FALSE(j.menu->LayoutNovo());
    EXPECT_FALSE(j.acao(QStringLiteral("miVerVendas"))->isChecked());
    EXPECT_TRUE(j.menu->TBVendas->isHidden());
    EXPECT_FALSE(j.menu->TBParceiro->isHidden());
    EXPECT_FALSE(j.menu->menuBar()->isHidden());
    EXPECT_TRUE(j.menu->pn_layoutTopo->isHidden());
}

TEST(Menus, SwitchingLayoutsKeepsTheBackgroundInMemory) {
    Janela j;
    // Keeps a copy of the pixels for comparison, because the new layout empties the picture held
    // by the window.
    const QImage original = j.menu->ImagemFundo.Picture.toImage();
    ASSERT_FALSE(original.isNull());
    j.menu->LeIniLayout(); // no ini file: the new layout
    EXPECT_TRUE(j.menu->LayoutNovo());
    EXPECT_TRUE(j.menu->menuBar()->isHidden());
    EXPECT_FALSE(j.menu->pn_layoutTopo->isHidden());
    EXPECT_FALSE(j.menu->ImgMenuCom->isHidden());
    EXPECT_TRUE(j.menu->TBParceiro->isHidden());
    // The new layout does without the background, but the window must still be able to bring it
    // back, as the later comparisons with the original show.
    EXPECT_TRUE(j.menu->ImagemFundo.Picture.isNull());

    Janela::registra({QStringLiteral("frmTeste")});
    // A screen is open during the switch to show that it survives: going to the classic layout
    // minimizes it and does not close it.
    j.menu->AbreTela(QStringLiteral("frmTeste"));
    j.menu->ExecutaComponente(QStringLiteral("AlterarMenu1"));
    EXPECT_FALSE(j.menu->LayoutNovo());
    EXPECT_TRUE(j.menu->FilhosMDI().first()->isMinimized());
    EXPECT_FALSE(j.menu->menuBar()->isHidden());
    EXPECT_TRUE(j.menu->pn_layoutTopo->isHidden());
    EXPECT_FALSE(j.menu->TBDock1->isHidden());
    EXPECT_EQ(j.menu->ImagemFundo.Picture.toImage(), original);

    // A second round trip catches a picture that could be restored only once.
    j.menu->AlterarMenuClick();
    EXPECT_TRUE(j.menu->LayoutNovo());
    j.menu->AlterarMenuClick();
    EXPECT_EQ(j.menu->ImagemFundo.Picture.toImage(), original);
    // nothing of the picture lands in a file
    QDirIterator it(j.dir.path(), QDirIterator::Subdirectories);
    while (it.hasNext())
        EXPECT_FALSE(it.next().endsWith(QStringLiteral(".jpg"))) << it.filePath().toStdString();
}

TEST(Menus, TheHeaderLinksOfTheNewLayoutShowAtEveryWidth) {
    Janela j;
    j.menu->LeIniLayout(); // no ini file: the new layout
    ASSERT_TRUE(j.menu->LayoutNovo());
    j.menu->show();
    QWidget* topo = j.menu->bt_link->parentWidget();
    // Goes from a narrow window to a wide one, because links placed for one width could be cut off
    // or covered at another.
    for (int largura : {640, 800, 1024, 1366, 1920}) {
        j.menu->resize(largura, 600);
        QCoreApplication::processEvents();
        SCOPED_TRACE(largura);
        for (QWidget* link :
             {static_cast<QWidget*>(j.menu->bt_link), static_cast<QWidget*>(j.menu->bt_site)}) {
            EXPECT_TRUE(link->isVisible()) << link->objectName().toStdString();
            // A widget's geometry is given in its parent's coordinates, so it is compared with the
            // band's own rectangle and not with the window's.
            EXPECT_TRUE(topo->rect().contains(link->geometry())) << link->objectName().toStdString();
            // and nothing of the band covers it
            EXPECT_FALSE(link->geometry().intersects(j.menu->tbConsultas->geometry()));
        }
        // Translates the band's corner into window coordinates. Without this step a band reaching
        // beyond the window's edge would go unnoticed, as the links are checked only against the
        // band.
        const QRect naJanela(topo->mapTo(j.menu.get(), QPoint()), topo->size());
        EXPECT_TRUE(j.menu->rect().contains(naJanela));
    }
}

// The header band names the program by its title, not by its settings key, and every text it
// shows can be drawn with its own font (no box for a missing glyph).
TEST(Menus, TheHeaderBandShowsTheProgramsTitleInGlyphsItsFontHas) {
    Janela j;
    j.menu->LeIniLayout();
    ASSERT_TRUE(j.menu->LayoutNovo());
    j.menu->show();
    QWidget* topo = j.menu->bt_link->parentWidget();
    auto* titulo = topo->findChild<QLabel*>(QStringLiteral("imgTopo"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_EQ(titulo->text(), TituloSistema);
    EXPECT_NE(titulo->text(), NomeModulo);
    int textos = 0;
    // Walks through all descendants; widgets that are neither label nor button leave the text
    // empty and are skipped.
    for (QWidget* w : topo->findChildren<QWidget*>()) {
        QString texto;
        if (auto* l = qobject_cast<QLabel*>(w)) texto = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texto = b->text();
        // In button captions an ampersand marks the access key and is not drawn as such, so it is
        // not part of the glyph check.
        texto.remove(QLatin1Char('&'));
        if (texto.isEmpty()) continue;
        ++textos;
        const QFontMetrics fm(w->font());
        // Works on whole code points: a symbol stored as a surrogate pair in UTF-16 is looked up
        // once as one character and not as two halves.
        for (const uint c : texto.toUcs4())
            EXPECT_TRUE(c == ' ' || fm.inFontUcs4(c))
                << w->objectName().toStdString() << ": U+" << std::hex << c;
    }
    // Keeps the loop from passing without having looked at anything; at least four texts must have
    // been checked.
    EXPECT_GT(textos, 3);
    // the links are pictures of the style
    EXPECT_FALSE(j.menu->bt_link->icon().isNull());
    EXPECT_FALSE(j.menu->bt_site->icon().isNull());
}

TEST(Menus, TreeEntriesRunTheirComponentsUnderTheSameGuard) {
    Janela j;
    j.menu->LeIniLayout();
    j.menu->MontaArvoreMenu();
    QTreeWidget* t = j.menu->TreeMenu;
    EXPECT_EQ(t->topLevelItemCount(), 16);
    EXPECT_EQ(t->topLevelItem(0)->childCount(), 4);
    Janela::registra({QStringLiteral("frmEfetivaEntregaFutura"), QStringLiteral("frmHistParc")});
    // No permission is held from here on, so what still opens needs none and the rest must be
    // refused.
    j.permissoes({});

    // a group entry does nothing and the panel stays open
    j.menu->AbreMenuArvore();
    EXPECT_FALSE(j.menu->pn_menu->isHidden());
    // Opening the panel leaves no entry selected, so there is nothing to run yet.
    EXPECT_TRUE(j.menu->EntradaArvore().isEmpty());
    j.escolheNaArvore(QString(), QStringLiteral("Parceiro"));
    j.menu->TreeMenuClick();
    EXPECT_FALSE(j.menu->pn_menu->isHidden());

    // dangling entries only close the panel
    for (const QString& entrada : {QStringLiteral("Redução Z"), QStringLiteral("DAV Emitidos")}) {
        // Running an entry closes the panel, so it is opened again for every entry.
        j.menu->AbreMenuArvore();
        j.escolheNaArvore(QStringLiteral("Acesso"), entrada);
        j.menu->TreeMenuClick();
        EXPECT_TRUE(j.menu->pn_menu->isHidden());
        EXPECT_FALSE(j.menu->ImgMenuCom->isHidden());
        EXPECT_TRUE(j.menu->ImgMenuSem->isHidden());
    }
    // Checked after both entries: they produced neither a refusal nor a screen.
    EXPECT_TRUE(j.mensagens().isEmpty());
    EXPECT_TRUE(j.menu->FilhosMDI().isEmpty());

    // Enter in the tree runs the entry as the menu item does
    j.menu->AbreMenuArvore();
    // The doubled backslash is one character in the caption. This entry opens its screen although
    // no permission is held.
    j.escolheNaArvore(QStringLiteral("Vendas\\Títulos"), QStringLiteral("Entrega Futura"));
    // The key event is sent straight to the tree, so the result does not depend on which widget
    // has the focus.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(t, &enter);
    EXPECT_TRUE(j.aberta(QStringLiteral("frmEfetivaEntregaFutura")));

    j.menu->AbreMenuArvore();
    j.escolheNaArvore(QStringLiteral("Parceiro"), QStringLiteral("Histórico"));
    j.menu->TreeMenuClick();
    // The tree reports the general text with the number, while the permission matrix expects the
    // action's own sentence for the same permission 323.
    EXPECT_EQ(j.mensagens(), QStringList{"Usuário sem a permissão: 323"});
    EXPECT_FALSE(j.aberta(QStringLiteral("frmHistParc")));
}

TEST(Menus, PartnerRegistryAndStockBesideTheOrderScreen) {
    Janela j;
    // Counts how often a factory runs, which tells a reused screen from a second one that a lookup
    // by name could not distinguish.
    int criadas = 0;
    for (const QString& n : {QStringLiteral("frmParceiro"), QStringLiteral("frmSalEst")})
        RegistraTela(n, [n, &criadas] {
            ++criadas;
            return new TfrmTeste(n);
        });
    // A plain widget is enough to play the active order screen. It lives on the stack and dies
    // before the window fixture does.
    QWidget pedido;
    Sessao->FormPedidoAtivo = &pedido;
    Sessao->UsoSimultaneo = true;

    j.permissoes({280, 40});
    j.menu->ExecutaComponente(QStringLiteral("acParceiro"));
    auto* parceiro =
        qobject_cast<QWidget*>(BuscaComponente(QCoreApplication::instance(), QStringLiteral("frmParceiro")));
    ASSERT_NE(parceiro, nullptr);
    EXPECT_TRUE(parceiro->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(j.menu->FilhosMDI().isEmpty()) << "beside the order screen, not inside the frame";
    j.menu->ExecutaComponente(QStringLiteral("acParceiro"));
    // The second run brings back the existing registry screen, so the counter stays at 1.
    EXPECT_EQ(criadas, 1);
    j.menu->ExecutaComponente(QStringLiteral("acSaldo"));
    EXPECT_EQ(criadas, 2);

    // the permissions hold beside the order screen too
    delete parceiro;
    // The registry screen was deleted first, so a wrongly permitted run would have to create a new
    // one and raise the counter to 3.
    j.permissoes({});
    j.menu->ExecutaComponente(QStringLiteral("acParceiro"));
    j.menu->ExecutaComponente(QStringLiteral("acSaldo"));
    EXPECT_EQ(criadas, 2);
    EXPECT_EQ(j.mensagens(), (QStringList{"Usuário não tem permissão para acessar o Cadastro de Parceiros!",
                                          "Usuário sem a permissão: 40"}));
    // The session must not keep a pointer to the local widget while the window and session are
    // taken down.
    Sessao->FormPedidoAtivo = nullptr;
}

TEST(Menus, GoodsSeparationAndCheckingShareOneScreen) {
    Janela j;
    Janela::registra({QStringLiteral("frmSeparacaoMer")});
    std::vector<bool> modos;
    // Records each change of mode, true for checking and false for separation, so the test sees
    // how often the mode was set as well as its last value.
    j.menu->DefineModoSeparacao = [&](QWidget*, bool conferencia) { modos.push_back(conferencia); };
    j.permissoes({83, 306});
    // Gives an empty title when the screen is not open, so a closed screen fails the comparison
    // instead of crashing the test.
    auto titulo = [&] {
        auto* w = qobject_cast<QWidget*>(j.menu->BuscaTela(QStringLiteral("frmSeparacaoMer")));
        return w ? w->windowTitle() : QString();
    };
    j.menu->ExecutaComponente(QStringLiteral("ConfernciadeMercadorias1"));
    EXPECT_EQ(titulo(), QStringLiteral("Conferência de Mercadorias"));
    j.menu->ExecutaComponente(QStringLiteral("ConfernciadeMercadorias1")); // already in that mode
    // The scripted Cancel answers the question about switching; the screen must then stay in
    // checking mode.
    j.dialogos.script.Answers = {mrCancel};
    j.menu->ExecutaComponente(QStringLiteral("acSepMe"));
    EXPECT_EQ(titulo(), QStringLiteral("Conferência de Mercadorias"));
    // Exactly one message also proves that the repeated run in the same mode asked nothing.
    EXPECT_EQ(j.mensagens(),
              QStringList{"Existe uma tela de Conferência ativa no momento. Fechar e abrir a tela de "
                          "Separação de Mercadorias?"});
    j.dialogos.script.Answers = {mrOk};
    j.menu->ExecutaComponente(QStringLiteral("acSepMe"));
    EXPECT_EQ(titulo(), QStringLiteral("Separação de Mercadorias"));
    // Four runs give only two entries: the first opening and the confirmed switch. The repeated
    // run and the cancelled one do not set the mode.
    EXPECT_EQ(modos, (std::vector<bool>{true, false}));
}

TEST(Menus, DAVMovementOpensWithoutQuestionsWhenOperationPasswordsAreOff) {
    Janela j;
    Janela::registra({QStringLiteral("frmhistoricoorcamento")});
    bool perguntou = false;
    // Called in place of showing a modal dialog; the returned value becomes its result, here a
    // cancel.
    j.dialogos.script.OnModal = [&](QDialog*) {
        perguntou = true;
        return int(mrCancel);
    };
    j.permissoes({324});
    EXPECT_TRUE(j.tecla(QStringLiteral("Ctrl+D")));
    EXPECT_TRUE(j.aberta(QStringLiteral("frmhistoricoorcamento")));
    EXPECT_FALSE(perguntou);
    // with operation passwords on, a cancelled prompt opens nothing
    j.fechaTudo();
    // Permission 324 is still held, so only the cancelled password prompt can keep the screen from
    // opening.
    Sessao->SenhaOperacao = QStringLiteral("1");
    j.tecla(QStringLiteral("Ctrl+D"));
    EXPECT_TRUE(perguntou);
    EXPECT_FALSE(j.aberta(QStringLiteral("frmhistoricoorcamento")));
}

TEST(Menus, HelpAboutBoxAndQueriesWithoutLibrary) {
    Janela j;
    QStringList abertos;
    // Collects what would be handed to the desktop and reports success, so no viewer is started.
    DefineAbridorDesktop([&](const QString& s) {
        abertos << s;
        return true;
    });
    j.menu->ExecutaComponente(QStringLiteral("AjudadoNorvelOrder1"));
    // Without the manual nothing may be opened; the user gets one message instead.
    EXPECT_TRUE(abertos.isEmpty());
    ASSERT_EQ(j.mensagens().size(), 1);
    // The fixture only sets the executable path and does not create the folder. The file can stay
    // empty, as its content is not read here.
    QDir().mkpath(ExecutableDir());
    QFile f(ExecutableDir() + QStringLiteral("Order.pdf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(j.tecla(QStringLiteral("F1")));
    EXPECT_EQ(abertos, QStringList{ExecutableDir() + QStringLiteral("Order.pdf")});
    // The recorder refers to a local list, so it is removed before that list goes out of scope.
    DefineAbridorDesktop({});

    QString titulo, versao;
    // The texts are copied while the dialog is open, because it may no longer exist after the call
    // returns.
    j.dialogos.script.OnModal = [&](QDialog* d) {
        titulo = d->windowTitle();
        versao = d->findChild<QLabel*>(QStringLiteral("lbVersao"))->text();
        return int(mrCancel);
    };
    j.menu->ExecutaComponente(QStringLiteral("miSobre"));
    EXPECT_EQ(titulo, QStringLiteral("Sobre o ") + TituloSistema);
    EXPECT_EQ(versao, QStringLiteral("Versão: ") + VersaoCompilacao);

    // a user without the module, then one with it but no library: the queries stay off
    j.dialogos.script.Messages.clear();
    Sessao->UsaBI = false;
    j.menu->HabilitaConsultasBI();
    EXPECT_FALSE(j.menu->MenuConsultas->menuAction()->isEnabled());
    // A user without the module gets no warning, only the disabled menu.
    EXPECT_TRUE(j.mensagens().isEmpty());
    Sessao->UsaBI = true;
    j.menu->HabilitaConsultasBI();
    EXPECT_FALSE(j.menu->MenuConsultas->menuAction()->isEnabled());
    // Only the query button is switched off; the preferences button in the same bar keeps working.
    EXPECT_FALSE(j.menu->tbConsultas->findChild<QToolButton*>(QStringLiteral("tlb1"))->isEnabled());
    EXPECT_TRUE(j.menu->tbConsultas->findChild<QToolButton*>(QStringLiteral("btPreferencias"))->isEnabled());
    EXPECT_EQ(j.mensagens().size(), 2) << "one warning per bridge";
}

// ---- with the database ----

namespace {

// Adds a real PostgreSQL connection for the window and one for TdmGeral. Without a configured
// database SetUp stops before j is created, which is also how TearDown knows that there is nothing
// to undo.
class MenusDb : public DbTest {
  protected:
    std::unique_ptr<Janela> j;
    std::unique_ptr<TdmGeral> geral;
    // A fixed time makes stamped values predictable. As 13 can only be a day, a swapped day and
    // month would show up at once.
    TManualClock relogio{QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30))};
    TClock* relogioAnterior = nullptr;
    TTipoBanco tipoAnterior = TipoBancoAtual;

    void SetUp() override {
        DbTest::SetUp();
        if (!TestDbConfig::Get().available) return;
        relogioAnterior = SetClock(&relogio);
        tipoAnterior = TipoBancoAtual;
        TipoBancoAtual = TTipoBanco::tbPostgreSQL;
        // Built without showing, so both connections can be configured first.
        j = std::make_unique<Janela>(false);
        database_->Configure(j->menu->DBGeral);
        j->menu->DBGeral.ProviderName = QStringLiteral("PostgreSQL");
        j->menu->DBGeral.Connect();
        geral = std::make_unique<TdmGeral>();
        database_->Configure(geral->Db);
        geral->Db.ProviderName = QStringLiteral("PostgreSQL");
        geral->Db.Connect();
        TSessao& s = *Sessao;
        s.FilialAtual = QStringLiteral("001");
        s.FilialUsuario = QStringLiteral("001");
        // The user code is padded with blanks to three characters.
        s.CodigoUsuario = QStringLiteral("  2");
        s.ApelidoUsuario = QStringLiteral("VENDEDOR");
    }
    void TearDown() override {
        if (!j) return;
        // Window and data module go before the clock is restored, so anything they do while
        // closing still sees the manual clock. The clock has to be put back because relogio dies
        // with this fixture.
        j.reset();
        geral.reset();
        SetClock(relogioAnterior);
        TipoBancoAtual = tipoAnterior;
    }
    void exec(const QString& sql) { Db.ExecSQL(sql); }
};

} // namespace

TEST_F(MenusDb, RegenerationChoosesTheNewestActiveTableOfTheBranch) {
    NV_REQUIRE_DB();
    exec("INSERT INTO TD_FIL (CODFIL, NOMFIL, FILATI, UFLOJA) VALUES ('002', 'FILIAL DOIS', 'T', 'SP') "
         "ON CONFLICT DO NOTHING");
    // Each table is ruled out for a different reason: 20 by its negative SIGNAT, 21 by naming
    // branch 002, 22 by its link to branch 002 below, 23 by having no date. Going by date alone,
    // table 22 of 3 June 2026 would win.
    exec("INSERT INTO TT_TPR (CODFIL, CODPRE, DESPRE, SIGNAT, FILDES, ATU_EM) VALUES "
         "('001', 20, 'INATIVA NOVA', -1, NULL, TIMESTAMP '2026-06-01 00:00:00'),"
         "('001', 21, 'SO DA 002', 0, '002', TIMESTAMP '2026-06-02 00:00:00'),"
         "('001', 22, 'EXCLUSIVA 002', 0, NULL, TIMESTAMP '2026-06-03 00:00:00'),"
         "('001', 23, 'SEM DATA', 0, NULL, NULL)");
    exec("INSERT INTO TT_TPRXFIL (FILPRE, CODPRE, CODFIL) VALUES ('001', 22, '002')");
    // the demo's newest usable table of branch 001 is the retail table, which prices its products;
    // the section just stamped is not reported as changed at the next order opened
    Sessao->ConfiguracaoPrecoAlterada = true;
    ASSERT_TRUE(j->menu->GeraConfiguracaoPreco());
    EXPECT_EQ(Sessao->CodigoPreco, QStringLiteral("1"));
    EXPECT_FALSE(Sessao->ConfiguracaoPrecoAlterada);

    exec("INSERT INTO TT_TPR (CODFIL, CODPRE, DESPRE, SIGNAT, FILDES, ATU_EM) VALUES "
         "('001', 24, 'EXCLUSIVA 001', 0, NULL, TIMESTAMP '2025-03-01 00:00:00')");
    // The link makes table 24 exclusive to branch 001. It is chosen although tables 20 to 22 have
    // later dates, so unusable tables are dropped before the dates are compared.
    exec("INSERT INTO TT_TPRXFIL (FILPRE, CODPRE, CODFIL) VALUES ('001', 24, '001')");
    ASSERT_TRUE(j->menu->GeraConfiguracaoPreco());
    const TSessao& s = *Sessao;
    EXPECT_EQ(s.CodigoPreco, QStringLiteral("24"));
    EXPECT_EQ(s.FilialPreco, QStringLiteral("001"));
    EXPECT_EQ(s.SenhaOperacao, QStringLiteral("0"));
    // Date and time come from the manual clock, in day/month/year order.
    EXPECT_EQ(s.DataAlteracao, QStringLiteral("13/12/2026"));
    EXPECT_EQ(s.HoraAlteracao, QStringLiteral("10:20:30"));
    // the stamped section passes the check of the next reading
    const TIniFile ini(ArquivoIni());
    EXPECT_EQ(ini.ReadString(QStringLiteral("Preco"), QStringLiteral("CodigoPreco"), QString()),
              QStringLiteral("24"));
    // Reads the section back from the file and applies it; the stamp just written must not count
    // as a change.
    j->menu->LeIniFile();
    j->menu->AplicaPreferencias();
    EXPECT_FALSE(Sessao->ConfiguracaoPrecoAlterada);
    exec("DELETE FROM TT_TPR WHERE CODPRE BETWEEN 20 AND 24");
}

TEST_F(MenusDb, TheOrderScreenOpensOnlyWithAUsablePriceConfiguration) {
    NV_REQUIRE_DB();
    Janela::registra({QStringLiteral("frmOrder")});
    j->permissoes({29});
    // a changed configuration: "No" sends the user to the settings
    Sessao->ConfiguracaoPrecoAlterada = true;
    QStringList modais;
    // Records which dialogs are opened and cancels them, so the test can tell the settings screen
    // from other prompts.
    j->dialogos.script.OnModal = [&](QDialog* d) {
        modais << d->objectName();
        return int(mrCancel);
    };
    // Answers are used in order: No to the question about the changed configuration, then OK to
    // the notice that follows.
    j->dialogos.script.Answers = {mrNo, mrOk};
    j->tecla(QStringLiteral("Ctrl+O"));
    EXPECT_FALSE(j->aberta(QStringLiteral("frmOrder")));
    EXPECT_EQ(modais, QStringList{"frmConfigura"});
    ASSERT_EQ(j->mensagens().size(), 2);
    EXPECT_EQ(j->mensagens()[1],
              QStringLiteral("Nesse caso, será necessário realizar a configuração de forma manual."));

    // "Yes" without any usable table: nothing opens
    exec("UPDATE TT_TPR SET SIGNAT = -5 WHERE COALESCE(SIGNAT,0) >= 0");
    // A negative SIGNAT marks a table as inactive. The value -5 also marks the rows changed here,
    // so they can be found again later.
    j->dialogos.script.Messages.clear();
    j->dialogos.script.Answers = {mrYes};
    j->menu->ExecutaComponente(QStringLiteral("acOrder"));
    EXPECT_FALSE(j->aberta(QStringLiteral("frmOrder")));
    // Looks for the message within the list, because the question answered with Yes is recorded
    // there too.
    EXPECT_TRUE(j->mensagens().contains(
        QStringLiteral("É necessário ter configurado na base ao menos uma tabela de preço ativa!")));

    // an unchanged configuration counts the general active tables
    Sessao->ConfiguracaoPrecoAlterada = false;
    j->dialogos.script.Messages.clear();
    j->menu->ExecutaComponente(QStringLiteral("acOrder"));
    // An unchanged configuration takes another path: no question is asked and the message also
    // speaks of tables without a category.
    EXPECT_EQ(j->mensagens(),
              QStringList{"É necessário ter configurado na base ao menos uma tabela de preço ativa e sem "
                          "categoria definida!"});
    // Only the rows set aside above come back; tables that were already inactive keep their own
    // values.
    exec("UPDATE TT_TPR SET SIGNAT = 0 WHERE SIGNAT = -5");
    j->dialogos.script.Messages.clear();
    j->menu->ExecutaComponente(QStringLiteral("acOrder"));
    EXPECT_TRUE(j->aberta(QStringLiteral("frmOrder")));
    EXPECT_TRUE(j->mensagens().isEmpty());
}

TEST_F(MenusDb, QueriesAreAuthorisedOnceAndReadTheUsersFolder) {
    NV_REQUIRE_DB();
    QTemporaryDir consultas;
    // Queries are expected in a folder named after the module, with one subfolder per group;
    // "Vendas" has to turn up as a menu entry.
    QDir().mkpath(consultas.path() + QStringLiteral("/") + NomeModulo + QStringLiteral("/Vendas"));
    QFile f(consultas.path() + QStringLiteral("/") + NomeModulo + QStringLiteral("/Vendas/Giro.NDF"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The two blanks after the path are deliberate: the folder read back below must come without
    // them.
    exec(QStringLiteral("UPDATE TT_USU SET PATNDB = '%1  ' WHERE APEUSU = 'VENDEDOR'").arg(consultas.path()));
    // Points to the folder with the query library, which the fixture's empty private folder lacks.
    // The window fixture resets this path when it ends.
    SetExecutableDir(QStringLiteral(NV_BI_DIR));
    Sessao->UsaBI = true;
    Sessao->UsuarioBanco = QStringLiteral("norvel");
    Sessao->AliasBanco = QStringLiteral("NVORDER");
    j->menu->HabilitaConsultasBI();
    ASSERT_TRUE(j->menu->MenuConsultas->menuAction()->isEnabled());

    // operation passwords off and a known user: no prompt; the login name is matched in upper case
    Sessao->UsuarioAutorizado = QStringLiteral("vendedor");
    // Emits the signal that precedes the menu's opening, which is when authorisation is obtained
    // and the list is filled.
    emit j->menu->MenuConsultas->aboutToShow();
    EXPECT_TRUE(j->menu->ConsultasAutorizadas());
    EXPECT_EQ(Sessao->DiretorioConsultas, consultas.path());
    QStringList itens;
    for (QAction* a : j->menu->MenuListar->actions())
        itens << a->text();
    EXPECT_TRUE(itens.contains(QStringLiteral("Vendas"))) << itens.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(j->mensagens().isEmpty()) << j->mensagens().join(QLatin1Char('|')).toStdString();

    // "Geral" withdraws it: with operation passwords on, the next click asks
    j->acao(QStringLiteral("miConsultasGeral"))->trigger();
    // Authorisation is withdrawn before passwords are turned on, so the prompt below cannot be
    // skipped because of the earlier approval.
    EXPECT_FALSE(j->menu->ConsultasAutorizadas());
    Sessao->SenhaOperacao = QStringLiteral("1");
    int perguntas = 0;
    j->dialogos.script.OnModal = [&](QDialog*) {
        ++perguntas;
        return int(mrCancel);
    };
    j->menu->ConsultasClick(j->menu->NorvelBI);
    EXPECT_EQ(perguntas, 1);
    // A cancelled prompt must not count as authorisation.
    EXPECT_FALSE(j->menu->ConsultasAutorizadas());
    exec("UPDATE TT_USU SET PATNDB = NULL WHERE APEUSU = 'VENDEDOR'");
}

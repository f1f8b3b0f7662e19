// The order screen's window, offscreen, opened by name from the main window.

#include "order/NVURegistroPedido.h"
#include "order/nvforderjanela.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "shell/NVFPRINC.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The main window on a fresh demo database, the order data module on the test's connection
// and the order screen registered with the form opener.
class JanelaPedidoTeste : public DbTest {
  protected:
    QTemporaryDir pasta;
    TScopedDialogs dialogos;
    std::unique_ptr<TfrmMenu> menu;
    std::unique_ptr<TdmOrder> dm;

    void SetUp() override {
        DbTest::SetUp();
        EnsureApp();
        DefinePastaTemporaria(pasta.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(pasta.path() + QStringLiteral("/bin/"));
        LimpaRegistrosTelas();
        menu = std::make_unique<TfrmMenu>();
        menu->CriaMenusPreferencias();
        menu->resize(1200, 800);
        menu->show();
        TSessao& s = *Sessao;
        s.ApelidoUsuario = QStringLiteral("VENDEDOR");
        s.FilialAtual = QStringLiteral("001");
        s.FilialPreco = QStringLiteral("001");
        s.CodigoPreco = QStringLiteral("1");
        s.PosicaoPainel = QStringLiteral("I");
        s.Permissoes.fill(true);
        dm = std::make_unique<TdmOrder>(&Db);
        dmOrder = dm.get();
        RegistraTelaPedido();
    }
    void TearDown() override {
        if (menu) {
            menu->FechaTodas();
            descarta();
        }
        dmOrder = nullptr;
        menu.reset();
        dm.reset();
        LiberaSessao();
        LimpaRegistrosTelas();
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
    }
    static void descarta() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    TJanelaPedido* janela() const {
        for (QMdiSubWindow* s : menu->FilhosMDI())
            if (auto* j = dynamic_cast<TJanelaPedido*>(s->widget())) return j;
        return nullptr;
    }
};

} // namespace

TEST_F(JanelaPedidoTeste, OpensOnceByNameAsAChildOfTheMainWindowWithEveryControl) {
    NV_REQUIRE_DB();
    menu->AbreTela(QStringLiteral("frmorder"));
    menu->AbreTela(QStringLiteral("FRMORDER"));
    ASSERT_EQ(menu->FilhosMDI().size(), 1);
    TJanelaPedido* j = janela();
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->objectName(), QStringLiteral("frmOrder"));
    EXPECT_EQ(Sessao->FormPedidoAtivo, j);
    EXPECT_EQ(frmOrder, &j->Pedido());
    EXPECT_EQ(j->ControlesAusentes(), QStringList());
    EXPECT_TRUE(bool(menu->AplicaConfiguracaoPedido)) << "the main window's preferences reach the screen";

    menu->FechaTodas();
    descarta();
    EXPECT_TRUE(menu->FilhosMDI().isEmpty());
    EXPECT_EQ(Sessao->FormPedidoAtivo, nullptr);
    EXPECT_EQ(frmOrder, nullptr);
    EXPECT_FALSE(bool(menu->AplicaConfiguracaoPedido));
}

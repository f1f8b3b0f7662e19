// The order screen and the partner registry together, offscreen, opened from the main window: a
// new document takes the consumer-sale customer, and a partner registered from the order's
// customer search becomes the open document's customer.
#include "foundation/NVDDB.h"
#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFNGER.h"
#include "foundation/NVUFuncoesBanco.h"
#include "lookups/NVDLCPAR.h"
#include "lookups/NVFLCPAR.h"
#include "order/NVURegistroPedido.h"
#include "order/nvforderjanela.h"
#include "partners/NVDValidaDocumento.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVUPedidoParceiro.h"
#include "partners/NVURegistroParceiros.h"
#include "platform/DBControls.h"
#include "platform/Dialogs.h"
#include "platform/MapListCombo.h"
#include "platform/Paths.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the main window, the order screen and the partner registry against a PostgreSQL test
// database and checks which customer ends up in the open order. SetUp builds the global state the
// screens read (session, database type, folders, selected partner) and registers both screens;
// TearDown closes the windows and releases the session. The tests drive the windows mostly by key
// presses, find them with tela(), and compare the order's dataset, the fields on screen and the
// stored rows. Modal dialogs go to a script, so a test need not wait for a user.
class PedidoParceiro : public DbTest {
  protected:
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        // A skip raised in the base SetUp only returns from that function, so it is checked here
        // before the connections are opened. GoogleTest still calls TearDown afterwards, which
        // then finds the pointers below empty.
        if (IsSkipped()) return;
        DefinePastaTemporaria(tmp.path() + QStringLiteral("/tmp/"));
        SetExecutableDir(tmp.path() + QStringLiteral("/bin/"));
        tipoAnterior = TipoBancoAtual;
        DefineTipoBanco(TTipoBanco::tbPostgreSQL);
        database_->Configure(dmg.Db);
        dmg.Db.ProviderName = QStringLiteral("PostgreSQL");
        dmg.Db.Connect();
        Db.ExecSQL("UPDATE TT_COD SET ULTCOD = 40 WHERE CODTAB = 'CLI' AND FILCOD = '001'");
        Db.ExecSQL("UPDATE TT_CFG SET CLIENTE_POR_DOC = 'F', LIMDIA = 0");
        LimpaRegistrosTelas();
        DefineParceiroSelecionado(QString(), QString());
        menu = std::make_unique<TfrmMenu>();
        database_->Configure(menu->DBGeral);
        menu->DBGeral.Connect();
        menu->CriaMenusPreferencias();
        menu->resize(1366, 768);
        Sessao->PedeLogin = false; // logged in already, at a branch of São Paulo
        Sessao->LoginEfetuado = true;
        Sessao->UFFilial = QStringLiteral("SP");
        menu->show();
        menu->activateWindow();
        // tecla() looks for the focus widget, and Qt reports none while no window of the
        // application is active. A failure here leaves SetUp at once and the test body is not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
        TSessao& s = *Sessao;
        s.ApelidoUsuario = QStringLiteral("VENDEDOR");
        s.FilialAtual = QStringLiteral("001");
        s.FilialPreco = QStringLiteral("001");
        s.CodigoPreco = QStringLiteral("1");
        s.OperacoesDisp = QStringLiteral("O,S,P");
        s.EmiteDAVNaoFiscal = true;
        s.SenhaOperacao = QStringLiteral("0");
        s.FilialClienteConsumidor = QStringLiteral("001");
        // Customer codes are kept right-aligned in six characters, here five spaces and the digit,
        // and the plan code below in three. The SQL in the tests compares against the same padded
        // form.
        s.CodigoClienteConsumidor = QStringLiteral("     1");
        s.FilialPlanoConsumidor = QStringLiteral("001");
        s.CodigoPlanoConsumidor = QStringLiteral("  1");
        s.Permissoes.fill(true);
        // The registry works through the menu's connection, the order and the document check
        // through dmg.Db, so a new partner is handed over between modules on different
        // connections.
        parceiros = std::make_unique<TdmParceiro>(&menu->DBGeral);
        documentos = std::make_unique<TdmValidaDocumento>(&dmg.Db);
        pedidos = std::make_unique<TdmOrder>(&dmg.Db, &log);
        // This global pointer owns nothing; pedidos does. TearDown clears it before it resets
        // pedidos, so it does not dangle.
        dmOrder = pedidos.get();
        RegistraTelaPedido();
        RegistraParceiros();
    }
    void TearDown() override {
        if (menu) {
            menu->FechaTodas();
            // Closed windows may be waiting in deleteLater(), and processEvents() alone need not
            // deliver those deletions. They are flushed while the data modules still exist, and
            // repeatedly, because one deletion can post another.
            for (int i = 0; i < 3; ++i) {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QCoreApplication::processEvents();
            }
        }
        LigacaoPedido() = {};
        dmOrder = nullptr;
        menu.reset();
        pedidos.reset();
        documentos.reset();
        parceiros.reset();
        LiberaSessao();
        LimpaRegistrosTelas();
        DefineTipoBanco(tipoAnterior);
        DefinePastaTemporaria(QString());
        SetExecutableDir(QString());
    }
    // Gives the first MDI child whose inner widget is a T, or nullptr when there is none. With two
    // windows of one class open the result depends on the order of FilhosMDI().
    template <class T> T* tela() const {
        for (QMdiSubWindow* s : menu->FilhosMDI())
            if (auto* t = dynamic_cast<T*>(s->widget())) return t;
        return nullptr;
    }
    // The order screen from the main window with the quote type chosen, and a new document (F10).
    TJanelaPedido* novoDocumento() {
        menu->AbreTela(QStringLiteral("frmorder"));
        TJanelaPedido* j = tela<TJanelaPedido>();
        // GoogleTest's ASSERT macros need a void function, so a missing window is returned as
        // nullptr and the callers assert on it.
        if (!j) return nullptr;
        j->Pedido().CarregaComboTipped();
        j->DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("O"));
        tecla(j, Qt::Key_F10);
        return j;
    }
    // A key pressed where the focus is in the window, as the user presses it.
    static void tecla(QWidget* janela, Qt::Key k) {
        QWidget* foco = QApplication::focusWidget();
        // Without a focus widget inside the window the key goes to the window itself. That also
        // covers a window that holds the focus, since isAncestorOf() is false for a widget and
        // itself.
        QTest::keyClick(foco && janela->isAncestorOf(foco) ? foco : janela, k);
    }
    QString cabecalho(const char* campo) const {
        return pedidos->qr_Pedido.FieldByName(QString::fromLatin1(campo))->AsString();
    }

    QTemporaryDir tmp;
    // Initialised at construction, so TearDown restores the right type even when SetUp returned
    // before changing it.
    TTipoBanco tipoAnterior = TipoBancoAtual;
    TdmGeral dmg;
    TdmDominio dominio;
    TScopedDialogs dialogos;
    std::unique_ptr<TfrmMenu> menu;
    // Members are destroyed in reverse order, so the log outlives the order module that was given
    // its address.
    TLogPedido log{[] { return false; }};
    std::unique_ptr<TdmParceiro> parceiros;
    std::unique_ptr<TdmValidaDocumento> documentos;
    std::unique_ptr<TdmOrder> pedidos;
};

// Types into a field editor and leaves it, as the user does.
void escreve(TDBEdit* e, const QString& texto) {
    e->setFocus();
    // Selecting first makes the typed text replace the old value instead of extending it.
    e->selectAll();
    QTest::keyClicks(e, texto);
    e->UpdateRecord();
}

// Chooses an item of a combo by its code, as the user does.
void escolhe(TMapListCombo* c, const QString& codigo) {
    c->setCurrentIndex(c->IndexOfCodigo(codigo));
    // Qt emits activated() for a choice by the user but not for setCurrentIndex(), so handlers
    // tied to it would not run without this.
    emit c->activated(c->currentIndex());
}

} // namespace

TEST_F(PedidoParceiro, F10StartsTheDocumentWithTheConsumerSaleCustomer) {
    NV_REQUIRE_DB();
    TJanelaPedido* j = novoDocumento();
    ASSERT_NE(j, nullptr);
    ASSERT_TRUE(pedidos->qr_Pedido.Active());
    EXPECT_EQ(cabecalho("FILCLI"), "001");
    EXPECT_EQ(cabecalho("CODCLI"), "     1");
    const QString nome =
        Db.SelectValue("SELECT NOMCLI FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = '     1'").toString();
    EXPECT_EQ(cabecalho("NOMCLI"), nome);
    // The screen text is compared without its padding, while the dataset above must hold all six
    // characters.
    EXPECT_EQ(j->Texto(QStringLiteral("cb_CodCli")).trimmed(), "1");
    EXPECT_EQ(j->Valor(QStringLiteral("cb_FilCli")), "001");
}

TEST_F(PedidoParceiro, APartnerRegisteredFromTheOrdersCustomerSearchBecomesItsCustomer) {
    NV_REQUIRE_DB();
    // the street typed must exist in the postal base
    Db.ExecSQL("INSERT INTO TT_MUN (CODIGO, NOMCID, SIGEST, CODIBG, CEPINI, CODCEP) VALUES "
               "(3106200, 'BELO HORIZONTE', 'MG', 3106200, '30000000', '31999999') ON CONFLICT DO NOTHING");
    Db.ExecSQL("INSERT INTO TT_BAI (CODBAI, CODMUN, NOMBAI) VALUES (9001, 3106200, 'CENTRO')");
    // The code 30160011 is typed below in two parts, 30160 and 011. It leads through district 9001
    // to city 3106200, the one chosen in the city combo.
    Db.ExecSQL("INSERT INTO TT_LOG (CODCEP, TIPLOG, NOMLOG, CODBAI) VALUES ('30160011', 'RUA', 'RUA DA "
               "BAHIA', 9001)");
    for (const bool externo : {false, true}) {
        SCOPED_TRACE(externo ? "customers checked by an outside register" : "the usual store");
        TJanelaPedido* j = novoDocumento();
        ASSERT_NE(j, nullptr);
        // the server restarted meanwhile: every other session of the workstation was ended
        if (!externo) {
            // The call waits up to 10000 milliseconds for each session to end, and
            // pg_backend_pid() spares the one running the query. A count above zero shows there
            // were connections to lose, so the search and the save below must work after that
            // loss.
            ASSERT_GT(Db.SelectValue("SELECT COUNT(pg_terminate_backend(pid, 10000)) FROM pg_stat_activity"
                                     " WHERE datname = current_database() AND pid <> pg_backend_pid()"
                                     "   AND backend_type = 'client backend'")
                          .toInt(),
                      0);
        }
        // "Geral", the customer's code, F4: the partner search; F10 there registers a new partner
        j->AtivaPagina(QStringLiteral("FichaDados"));
        auto* codigo = j->Controle<QLineEdit>(QStringLiteral("cb_CodCli"));
        ASSERT_NE(codigo, nullptr);
        codigo->setFocus();
        bool buscou = false;
        dialogos.script.OnModal = [&](QDialog* d) {
            if (auto* b = dynamic_cast<TfrmAchaPar*>(d)) {
                buscou = true;
                // The result is set to Rejected first, so Accepted after the key press can only
                // come from F10.
                b->setResult(QDialog::Rejected);
                QTest::keyClick(b->edNomeInicia, Qt::Key_F10);
                return b->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
            }
            return int(mrCancel);
        };
        QTest::keyClick(codigo, Qt::Key_F4);
        ASSERT_TRUE(buscou);
        // The hook holds a reference to buscou, a local of this pass, and must not stay installed
        // beyond it.
        dialogos.script.OnModal = nullptr;
        auto* f = tela<TfrmParceiro>();
        ASSERT_NE(f, nullptr);
        // The window has to work on the module built in SetUp, already inserting, because the code
        // read next is the key for the later checks.
        ASSERT_EQ(parceiros->Clientes.State(), TDataSetState::dsInsert);
        const QString novo = parceiros->Clientes.FieldByName("CODCLI")->AsString();

        // the registry filled in as the user does, then OK
        escreve(f->DBNOMCLI, QStringLiteral("JOAO"));
        escreve(f->DBULTNOM, QStringLiteral("PEREIRA"));
        escolhe(f->DBCODSEX, QStringLiteral("1"));
        // The first pass leaves its customer in the table, so the second needs another number.
        // Both have correct check digits and raise no question about the document.
        escreve(f->DBNUMDOC, externo ? QStringLiteral("24681357928") : QStringLiteral("12345678909"));
        escreve(f->DBENDERECli, QStringLiteral("RUA DA BAHIA"));
        escreve(f->DBNUMEROCli, QStringLiteral("1200"));
        escreve(f->DBBAIRROCli, QStringLiteral("CENTRO"));
        escreve(f->DBCODCEPCLI, QStringLiteral("30160"));
        escreve(f->DBCODLOGCli, QStringLiteral("011"));
        parceiros->Enderecos.FieldByName("SIGEST")->SetAsString("MG");
        // No list really drops down here, so its handler is called by hand, after the state is set
        // and before escolhe() looks the city code up.
        f->DBCODIBGBeforeDropDown();
        escolhe(f->DBCODIBG, QStringLiteral("3106200"));
        // The flag is on only while F12 saves, so opening and filling the registry is the same in
        // both passes.
        Sessao->ValidaClienteExterno = externo;
        tecla(f, Qt::Key_F12);
        Sessao->ValidaClienteExterno = false;
        // The row must exist in both passes: the outside check changes what the order receives,
        // not whether the partner is stored.
        ASSERT_EQ(
            Db.SelectValue("SELECT COUNT(*) FROM TT_CLI WHERE FILCLI = '001' AND CODCLI = :C", {{"C", novo}})
                .toInt(),
            1);

        if (externo) { // the customer comes only from the outside register's check
            EXPECT_EQ(cabecalho("CODCLI"), "     1");
        } else {
            EXPECT_EQ(cabecalho("FILCLI"), "001");
            EXPECT_EQ(cabecalho("CODCLI"), novo);
            EXPECT_EQ(cabecalho("NOMCLI"), "JOAO");
            EXPECT_EQ(j->Texto(QStringLiteral("cb_CodCli")), novo);
        }
        // the document is left without saving
        dialogos.script.Answers = {mrNo};
        menu->FechaTodas();
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        // A window left over would be found by tela() in the next pass in place of the new one.
        ASSERT_EQ(tela<TJanelaPedido>(), nullptr);
    }
}

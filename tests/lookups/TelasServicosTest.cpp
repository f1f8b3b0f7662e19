// The screens of additional services offscreen: the query of services sold (filters closed after
// a search, the log that follows the service under the cursor, the blank "Até" made today, Esc),
// the stand-alone search dialog (Esc gives no code, a choice gives its code) and the stand-alone
// sale (the consumer customer keeps the type list closed, a new service saved, opened again,
// undone, and its slip previewed).

#include "lookups/AmbienteTela.h"

#include "lookups/NVFLCSAV.h"
#include "lookups/NVFLCSERAVU.h"
#include "lookups/NVFSERAVU.h"
#include "lookups/NVFVENPE.h"
#include "lookups/NVURegistroLookups.h"
#include "foundation/NVDDB.h"
#include "shell/NVURegistroTelas.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"
#include "platform/ReportPreview.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Ground of the tests of additional services. Each test builds a data module on uni, hands it to a
// screen and drives that screen by keys, field values and exit handlers. It then checks the
// widgets, the module's queries and, through Db, the rows stored. Modal windows are answered by
// the handler in d.script, which has to be set before the call that opens them.
class TelasServicos : public AmbienteTela {
  protected:
    // Customer codes are stored filled with blanks on the left to six characters, so the caller
    // must pass "   601" and not "601". Only services with a stand-alone code are looked at.
    QString CodigoAvulsoDe(const char* codcli) {
        return Db
            .SelectValue("SELECT CODAVU FROM TT_SAV WHERE CODAVU IS NOT NULL AND CODCLI = :C",
                         {{"C", codcli}})
            .toString();
    }
};

} // namespace

TEST_F(TelasServicos, TheQueryClosesItsFiltersAndTheLogFollowsTheRow) {
    NV_REQUIRE_DB();
    // Declared before the screen so that it outlives it. The last check reads the module after the
    // screen has closed.
    TdmConsultaServicosAdicionais dm{&uni};
    TfrmConsultaServicosAdicionais tela(&dm);
    tela.show();
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Consulta de Serviços Adicionais"));
    TPainelFiltrosSAV* p = tela.pn_Filtros;
    // A filter's fields stay closed until its box is ticked, and there is nothing to undo before a
    // search.
    EXPECT_FALSE(p->cb_DataIncDe->isEnabled());
    EXPECT_FALSE(tela.bt_Desfaz->isEnabled());

    // the inclusion date from 01/01/2026 with a blank "Até": today
    p->ck_DataInclusao->setChecked(true);
    EXPECT_TRUE(p->cb_DataIncDe->isEnabled());
    p->cb_DataIncDe->DefineData(QDate(2026, 1, 1));
    QTest::keyClick(&tela, Qt::Key_F4);
    // The search itself fills in the blank end date. The expected day is a constant, so the test
    // counts on the environment's current day being set to it.
    EXPECT_EQ(p->cb_DataIncAte->Data(), QDate(2026, 3, 20));
    ASSERT_TRUE(dm.qrDin_ConsultaSAV.Active());
    EXPECT_FALSE(p->isEnabled());
    EXPECT_FALSE(tela.bt_Pesquisar->isEnabled());
    EXPECT_TRUE(tela.bt_Desfaz->isEnabled());
    EXPECT_EQ(tela.gd_ConsultaSAV->ColumnTitle("ORIGEM"), QStringLiteral("Origem do ~ Serviço Adicional"));

    // each row shows its own log
    ASSERT_GE(dm.qrDin_ConsultaSAV.RecordCount(), 2);
    // Moving to another service must bring that service's log. The check for an empty log comes
    // first, since the inner loop would pass without comparing anything.
    for (dm.qrDin_ConsultaSAV.First(); !dm.qrDin_ConsultaSAV.Eof(); dm.qrDin_ConsultaSAV.Next()) {
        ASSERT_TRUE(dm.qr_LogSAV.Active());
        ASSERT_FALSE(dm.qr_LogSAV.IsEmpty());
        for (dm.qr_LogSAV.First(); !dm.qr_LogSAV.Eof(); dm.qr_LogSAV.Next())
            EXPECT_EQ(dm.qr_LogSAV.FieldByName("SEQSAV")->AsString(),
                      dm.qrDin_ConsultaSAV.FieldByName("SEQUEN")->AsString());
    }

    // Esc undoes the search, a second Esc closes the screen
    QTest::keyClick(&tela, Qt::Key_Escape);
    EXPECT_TRUE(p->isEnabled());
    // The box is still ticked after the undo, so its date field opens again together with the
    // panel.
    EXPECT_TRUE(p->cb_DataIncDe->isEnabled());
    EXPECT_FALSE(dm.qrDin_ConsultaSAV.Active());
    EXPECT_FALSE(dm.qr_LogSAV.Active());
    QTest::keyClick(&tela, Qt::Key_Escape);
    EXPECT_FALSE(tela.isVisible());
    EXPECT_FALSE(dm.qr_ValorSeguro.Active());
}

TEST_F(TelasServicos, TheStandAloneSearchGivesItsCodeOrNone) {
    NV_REQUIRE_DB();
    TdmConsultaServicosAdicionaisAvulsos dm{&uni};
    TfrmConsultaServicosAdicionaisAvulsos busca(&dm);
    // Esc: false and no code
    d.script.OnModal = [](QDialog* f) {
        QTest::keyClick(f, Qt::Key_Escape);
        return f->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    EXPECT_FALSE(busca.LocalizaServicoAvulso());
    EXPECT_TRUE(busca.FCodigoAvulso.isEmpty());

    // a search by customer, F12 chooses; without a result OK only warns
    const QString codigo = CodigoAvulsoDe("   601");
    d.script.OnModal = [](QDialog* dlg) {
        // The only window expected here is the search itself, so the cast is not checked.
        auto* f = static_cast<TfrmConsultaServicosAdicionaisAvulsos*>(dlg);
        EXPECT_FALSE(f->bt_OK->isEnabled());
        f->pn_Filtros->ck_Cliente->setChecked(true);
        f->pn_Filtros->cb_FILCLI->SetValue("001");
        // Typed without the leading blanks that the table holds. The search has to find the
        // customer all the same.
        f->pn_Filtros->cd_CODCLI->setText("601");
        QTest::keyClick(f, Qt::Key_F4);
        EXPECT_TRUE(f->bt_OK->isEnabled());
        EXPECT_FALSE(f->pn_Filtros->isEnabled());
        QTest::keyClick(f, Qt::Key_F12);
        return f->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    EXPECT_TRUE(busca.LocalizaServicoAvulso());
    EXPECT_EQ(busca.FCodigoAvulso, codigo);
    // The dialog closes its query when it ends, so a second call on the same object starts afresh.
    EXPECT_FALSE(dm.qrDin_ConsultaSERAVU.Active());
}

TEST_F(TelasServicos, TheStandAloneSaleFromNewToSavedAndItsSlip) {
    NV_REQUIRE_DB();
    // Permissions are numbered from 1 and the list starts at 0, hence the 363 - 1. It is taken
    // away up front for the refused change of value further down.
    sessao.Permissoes[363 - 1] = false;
    TdmSERAVU dm{&uni};
    TfrmSERAVU tela(&dm);
    tela.show();
    EXPECT_TRUE(tela.bt_Novo->isEnabled());
    EXPECT_FALSE(tela.bt_OK->isEnabled());
    EXPECT_FALSE(tela.pn_Dados->isEnabled());

    // F10 starts a new service and gives it its code at once. The code is kept because the test
    // later opens the saved service by it.
    QTest::keyClick(&tela, Qt::Key_F10);
    const QString codigo = tela.ed_CodigoAvulso->text();
    ASSERT_FALSE(codigo.isEmpty());
    EXPECT_FALSE(tela.ed_CodigoAvulso->isEnabled());
    EXPECT_TRUE(tela.cb_CodCli->isEnabled());
    EXPECT_TRUE(tela.bt_OK->isEnabled());

    // the consumer-sale customer keeps the type list closed
    tela.cb_FilCli->SetValue("001");
    tela.cb_CodCli->setText("1");
    tela.cb_CodCliExit();
    EXPECT_EQ(Textos().back(), QStringLiteral("Não é permitida venda de serviço avulso ao consumidor"));
    EXPECT_FALSE(tela.lb_CODSAD->isEnabled());

    tela.cb_CodCli->setText("20");
    tela.cb_CodCliExit();
    EXPECT_TRUE(tela.lb_CODSAD->isEnabled());
    EXPECT_EQ(tela.cb_CodCli->text(), "20");
    EXPECT_EQ(tela.db_NOMCLI->text(), QStringLiteral("CONSTRUTORA D'AVILA LTDA"));
    // Choosing the type fills in the term, the value, the tax and the end date checked below.
    tela.lb_CODSAD->SetValue("8"); // the painting warranty: 2 years
    EXPECT_EQ(tela.db_VALIDADE->text(), "2 anos");
    EXPECT_EQ(tela.db_VALSADORI->text(), "250,00");
    EXPECT_EQ(tela.db_VLRIOF->text(), "18,45");
    // Two years are counted as 2 x 365 = 730 days, so a leap year in between moves the end date by
    // one calendar day.
    EXPECT_EQ(tela.db_DATFIM->text(),
              dm.qr_ServicoAdicional.FieldByName("DATINI")->AsDateTime().date().addDays(730).toString(
                  "dd/MM/yyyy"));
    EXPECT_TRUE(tela.db_VALSAD->isEnabled());
    tela.db_OBSERV->setPlainText(QStringLiteral("Fachada e muro, cor marfim."));
    // Setting the text from code leaves the document marked as unchanged. The mark is set by hand
    // so that the notes look typed by the user.
    tela.db_OBSERV->document()->setModified(true);

    QTest::keyClick(&tela, Qt::Key_F12);
    EXPECT_TRUE(tela.bt_Novo->isEnabled());
    EXPECT_TRUE(tela.ed_CodigoAvulso->isEnabled());
    EXPECT_FALSE(tela.pn_Dados->isEnabled());
    // The notes are stored as rich text, so the query turns them into plain text before they are
    // compared. The customer comes back with its blanks, "    20", although the screen shows "20".
    const auto r = Db.ExecuteNamed(
        "SELECT CODSAD, VALSAD, FILCLI, CODCLI, Rtf2txt(OBSERV) FROM TT_SAV WHERE CODAVU = :C",
        {{"C", codigo}});
    ASSERT_EQ(r->Rows(), 1);
    EXPECT_EQ(r->Value(0, 0).toInt(), 8);
    EXPECT_EQ(r->Value(0, 1).toDouble(), 250.0);
    EXPECT_EQ(r->Value(0, 3).toString(), "    20");
    EXPECT_EQ(r->Value(0, 4).toString(), QStringLiteral("Fachada e muro, cor marfim."));

    // opened again by its code: value, serial number and notes open, customer and type closed
    tela.ed_CodigoAvulso->setText(codigo);
    tela.ed_CodigoAvulsoExit();
    EXPECT_TRUE(tela.db_NUMSER->isEnabled());
    EXPECT_FALSE(tela.lb_CODSAD->isEnabled());
    EXPECT_FALSE(tela.cb_CodCli->isEnabled());
    EXPECT_EQ(tela.lb_CODSAD->currentText(), QStringLiteral("GARANTIA DE PINTURA - 2 anos"));
    EXPECT_EQ(tela.db_OBSERV->toPlainText(), QStringLiteral("Fachada e muro, cor marfim."));
    EXPECT_FALSE(tela.img_FLGEST->pixmap().isNull());

    // a changed value without permission 363 is refused
    tela.db_VALSAD->selectAll();
    QTest::keyClicks(tela.db_VALSAD, "240,00");
    tela.db_VALSADExit();
    // The tax follows the value in proportion: 18,45 x 240 / 250 = 17,712, shown as 17,71.
    EXPECT_EQ(tela.db_VLRIOF->text(), "17,71");
    QTest::keyClick(&tela, Qt::Key_F12);
    EXPECT_TRUE(Textos().back().contains("363 - Modificar termos dos serviços adicionais ao vender"));
    // The refusal has to come before the update, so the table still holds the first value.
    EXPECT_EQ(Db.SelectValue("SELECT VALSAD FROM TT_SAV WHERE CODAVU = :C", {{"C", codigo}}).toDouble(),
              250.0);

    // Esc asks before undoing
    d.script.Answers = {mrNo};
    QTest::keyClick(&tela, Qt::Key_Escape);
    EXPECT_EQ(Textos().back(), QStringLiteral("Desfaz este pedido?"));
    EXPECT_TRUE(tela.bt_Desfaz->isEnabled());
    d.script.Answers = {mrYes};
    QTest::keyClick(&tela, Qt::Key_Escape);
    EXPECT_TRUE(tela.ed_CodigoAvulso->text().isEmpty());
    EXPECT_TRUE(tela.bt_Novo->isEnabled());
    EXPECT_TRUE(dm.qr_ServicoAdicional.IsEmpty());

    // save and print: the slip of the saved service previewed
    tela.ed_CodigoAvulso->setText(codigo);
    tela.ed_CodigoAvulsoExit();
    int paginas = 0;
    QString linha;
    // The page count and LIN_DIGITAVEL are taken while the preview is open, since the screen goes
    // back to its starting state once the call ends. Any other window is cancelled and would leave
    // paginas at 0.
    d.script.OnModal = [&](QDialog* f) {
        auto* rel = dynamic_cast<TFRMRELATORIOS*>(f);
        if (!rel) return int(mrCancel);
        paginas = rel->ppViewer->PageCount();
        linha = dm.qr_ServicoAdicional.FieldByName("LIN_DIGITAVEL")->AsString();
        return int(mrOk);
    };
    tela.mi_ImprimirBoletoClick();
    EXPECT_EQ(paginas, 1);
    // The digit line of a Brazilian bank slip has 47 digits when written without dots and blanks.
    EXPECT_EQ(linha.size(), 47);
    EXPECT_TRUE(tela.bt_Novo->isEnabled());
    tela.close();
    EXPECT_FALSE(dm.qr_ServicoAdicional.Active());
}

// The main window's menu items open the three screens with the modules the program registers.
TEST_F(TelasServicos, TheMainMenuOpensTheScreens) {
    NV_REQUIRE_DB();
    // The screens must come from the registration done below and not from what an earlier test
    // left.
    LimpaRegistrosTelas();
    TdmGeral geral;
    database_->Configure(geral.Db);
    geral.Db.ProviderName = QStringLiteral("PostgreSQL");
    geral.Db.Connect();
    auto menu = std::make_unique<TfrmMenu>(); // keeps the test's session
    // The menu has a connection of its own, which is set up and opened before any screen is asked
    // of it.
    database_->Configure(menu->DBGeral);
    menu->DBGeral.Connect();
    menu->resize(1200, 800);
    menu->show();
    RegistraLookups();
    // Granted before AplicaPermissoesUsuario runs, because that call is what carries the
    // permissions over to the menu items.
    for (int n : {309, 364, 365})
        sessao.Permissoes[n - 1] = true;
    // the items of the menu bar, not the actions behind them
    auto item = [&](const QString& acao) -> QAction* {
        for (QMenu* m : menu->findChildren<QMenu*>())
            for (QAction* a : m->actions())
                if (a->property("Acao").toString() == acao) return a;
        return nullptr;
    };
    menu->AplicaPermissoesUsuario();
    for (const char* acao : {"ac_ConsultaServicosAdicionais", "ac_ServicosAvulsos", "acVenPer"}) {
        QAction* a = item(QLatin1String(acao));
        ASSERT_NE(a, nullptr) << acao;
        EXPECT_TRUE(a->isEnabled()) << acao;
    }

    item("ac_ConsultaServicosAdicionais")->trigger();
    // The cast gives null both when no screen of that name is open and when it is of another
    // class, so one assert covers both.
    auto* consulta =
        qobject_cast<TfrmConsultaServicosAdicionais*>(menu->BuscaTela("frmConsultaServicosAdicionais"));
    ASSERT_NE(consulta, nullptr);
    EXPECT_TRUE(consulta->isVisible());
    item("ac_ServicosAvulsos")->trigger();
    auto* avulso = qobject_cast<TfrmSERAVU*>(menu->BuscaTela("frmSERAVU"));
    ASSERT_NE(avulso, nullptr);
    EXPECT_TRUE(avulso->isVisible());
    // Two different items must leave two child windows side by side, so the second has not taken
    // the place of the first.
    EXPECT_EQ(menu->FilhosMDI().size(), 2);

    // the lost sales: a modal dialog, freed when it closes
    QString titulo;
    // The title is read while the dialog is open, as it is gone after the call. If another window
    // came up, titulo would stay empty and the check below would fail.
    d.script.OnModal = [&](QDialog* f) {
        if (dynamic_cast<TfrmVendasPerdidas*>(f)) titulo = f->windowTitle();
        return int(mrCancel);
    };
    item("acVenPer")->trigger();
    EXPECT_EQ(titulo, QStringLiteral("Vendas Não Efetivadas"));
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join("|").toStdString();

    // The child windows close first, then the menu goes while the session and the modules declared
    // before it still exist.
    menu->FechaTodas();
    menu.reset();
    LimpaRegistrosTelas();
}

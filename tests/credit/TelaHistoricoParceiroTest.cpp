// The partner history offscreen over the demo's MARIA DA SILVA SANTOS ("    12"): the partner
// typed by code, the kinds chosen in their combo, the state tree entered and unticked, the
// search and its refusals, the details loaded once where the cursor stops (the test's clock
// drives the 300 ms), the details of a sale and of an e-mail, the record view of a double
// click, the registry's call, the state kept in the per-user ini file and the period written
// back to the session.

#include "TelaHistorico.h"

#include "foundation/NVFRVIEW.h"
#include "foundation/NVFckaut.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/uTreeViewNorvel.h"
#include "platform/DBControls.h"
#include "platform/IniFiles.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

class TelaHistoricoParceiro : public TelaHistorico {};

TEST_F(TelaHistoricoParceiro, SearchOfAPartnerTypedByCode) {
    NV_REQUIRE_DB();
    TfrmHistParc& t = Abre();
    EXPECT_FALSE(t.PageControl2->isEnabled());
    EXPECT_EQ(t.DtInicial->Data(), QDate(2026, 1, 1)) << "the session's period";
    EXPECT_FALSE(t.DtInicial->isEnabled());

    // nothing typed yet: the partner is asked for first
    Tipo(2);
    Pesquisa();
    EXPECT_EQ(Textos(), QStringList{"Informe o parceiro!"});

    Parceiro("001", "12");
    EXPECT_EQ(t.ComboParCod->text(), "    12");
    EXPECT_EQ(t.DBNOMPAR->text() + " " + t.dbUltNom->text(), "MARIA DA SILVA SANTOS");
    EXPECT_FALSE(t.lb_spc->isHidden()) << "she has a debtor record";
    EXPECT_TRUE(t.comboProduto->isEnabled()) << "the product filter of the sales";

    d.script.Messages.clear();
    Pesquisa();
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(t.PageControl2->isEnabled());
    // her five sales, the four invoices of the invoice maintenance's demo and the future delivery's sale
    EXPECT_EQ(dm.DimEventos.RecordCount(), 10);
    EXPECT_EQ(Coluna(dm.DimEventos, "TIPEVE"), QStringList(10, "VEN"));
    EXPECT_EQ(t.grdEventos->ColumnTitle("DATOPE"), "Data");
    EXPECT_EQ(t.grdEventos->ColumnTitle("DESPGT"), "Plano de Pagamento") << "the sales show the plan";
    EXPECT_EQ(FilialParceiroHistorico(), "001");
    EXPECT_EQ(CodigoParceiroHistorico(), "    12");

    // the product of another kind is off; a kind without its events leaves the grid empty
    Tipo(9);
    EXPECT_FALSE(t.comboProduto->isEnabled());
    Pesquisa();
    EXPECT_EQ(Textos(), QStringList{"Não há nenhum evento para este parceiro."});
    EXPECT_FALSE(dm.DimEventos.Active());
    EXPECT_FALSE(t.bt_Cobranca->isEnabled());
    EXPECT_FALSE(t.bt_EnviaMail->isEnabled());
    EXPECT_EQ(t.PageControl2->currentWidget(), t.tsPrinc);
}

TEST_F(TelaHistoricoParceiro, RefusalsOfTheSearch) {
    NV_REQUIRE_DB();
    TfrmHistParc& t = Abre();
    Parceiro("001", "12");
    // a period the wrong way round
    Tipo(2);
    Clica(t.CheckBoxPer);
    EXPECT_TRUE(t.DtInicial->isEnabled());
    Digita(t.DtInicial, "01122026");
    Digita(t.DtFinal, "01112026");
    Pesquisa();
    EXPECT_EQ(Textos(), QStringList{"Data inicial não pode ser maior que a data final!"});
    // every state unticked
    d.script.Messages.clear();
    Digita(t.DtFinal, "31122026");
    t.pcFiltros->setCurrentIndex(1);
    QTest::mouseClick(t.bt_Desmarca, Qt::LeftButton);
    Pesquisa();
    EXPECT_EQ(Textos(), QStringList{"Informe ao menos um filtro para a pesquisa!"});
    // without the permissions 1 and 32
    d.script.Messages.clear();
    QTest::mouseClick(t.bt_Marca, Qt::LeftButton);
    sessao.Permissoes[0] = sessao.Permissoes[31] = false;
    Pesquisa();
    EXPECT_EQ(Textos(), QStringList{"Usuário não tem permissão para acessar as informações dos clientes!"});
    EXPECT_FALSE(dm.DimEventos.Active());

    // with an operation password the prompt decides: CONTATO holds 32; a cancel is silent
    d.script.Messages.clear();
    sessao.SenhaOperacao = "1";
    t.pcFiltros->setCurrentIndex(0);
    Clica(t.CheckBoxPer);
    bool cancela = false;
    d.script.OnModal = [&](QDialog* f) {
        auto* a = dynamic_cast<TfrmAutoriza*>(f);
        if (!a || cancela) return int(mrCancel);
        a->edNome->setText("CONTATO");
        a->edSenha->setText("contato");
        QTest::mouseClick(a->btnOk, Qt::LeftButton);
        return a->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    Pesquisa();
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_TRUE(dm.DimEventos.Active());
    cancela = true;
    Tipo(6);
    Pesquisa();
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(dm.DimEventos.FieldByName("TIPEVE")->AsString(), "VEN") << "the last search stands";
}

TEST_F(TelaHistoricoParceiro, StatesUntickedAfterEnteringTheTree) {
    NV_REQUIRE_DB();
    TfrmHistParc& t = Abre();
    Parceiro("001", "12");
    Tipo(2);
    // unticking "Canceladas" and "Em Aberto" and "Quitadas": only "Sem Pagto." is left
    t.pcFiltros->setCurrentIndex(1);
    t.Tree->setFocus();
    QTest::keyClick(t.Tree, Qt::Key_Home);
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(t.Tree, Qt::Key_Down);
        QTest::keyClick(t.Tree, Qt::Key_Space);
    }
    Pesquisa();
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Coluna(dm.DimEventos, "CHVEVE"), QStringList{"351"}) << "the open sale not paid";
    EXPECT_TRUE(dm.DimEventos.SQL.Text().contains("  ) AND (EVE_VEN.FLGEST = 'A' AND"));

    // every event: the tree is built again and restricts nothing, whatever was unticked
    Tipo(1);
    t.Tree->setFocus();
    QTest::keyClick(t.Tree, Qt::Key_Home);
    QTest::keyClick(t.Tree, Qt::Key_Space);
    Pesquisa();
    EXPECT_FALSE(dm.DimEventos.SQL.Text().contains("FLGEST"));
    EXPECT_GT(dm.DimEventos.RecordCount(), 30);
    EXPECT_FALSE(t.Tree->isEnabled());
    EXPECT_FALSE(t.bt_Marca->isEnabled());
}

TEST_F(TelaHistoricoParceiro, DetailsLoadOnceWhereTheCursorStops) {
    NV_REQUIRE_DB();
    TfrmHistParc& t = Abre();
    Parceiro("001", "12");
    Tipo(1);
    Pesquisa();
    ASSERT_GT(dm.DimEventos.RecordCount(), 40);
    const int depoisDaPesquisa = t.CargasDetalhe();
    EXPECT_EQ(depoisDaPesquisa, 1) << "the first event's details at once";

    // 50 moves within 300 ms: one load, for the row where the cursor stopped
    t.grdEventos->setFocus();
    for (int i = 0; i < 50; ++i) {
        relogio.Advance(5);
        QTest::keyClick(t.grdEventos, i % 5 == 4 ? Qt::Key_Up : Qt::Key_Down);
    }
    EXPECT_EQ(t.CargasDetalhe(), depoisDaPesquisa);
    relogio.Advance(299);
    EXPECT_EQ(t.CargasDetalhe(), depoisDaPesquisa);
    relogio.Advance(1);
    EXPECT_EQ(t.CargasDetalhe(), depoisDaPesquisa + 1);
    EXPECT_EQ(t.EventoCarregado(), dm.DimEventos.FieldByName("TIPEVE")->AsString() +
                                       dm.DimEventos.FieldByName("CHVEVE")->AsString());
    relogio.Advance(1000);
    EXPECT_EQ(t.CargasDetalhe(), depoisDaPesquisa + 1) << "the shot disables itself";
}

TEST_F(TelaHistoricoParceiro, ASaleShowsItsLinesAndInstalmentsWithoutFocus) {
    NV_REQUIRE_DB();
    TfrmHistParc& t = Abre();
    Parceiro("001", "12");
    Tipo(1);
    Pesquisa();
    VaiPara("VEN", "351");
    // the focus leaves the grid before the shot: a sale loads all the same
    t.ComboParCod->setFocus();
    relogio.Advance(300);
    EXPECT_EQ(t.EventoCarregado(), "VEN       351");
    EXPECT_FALSE(t.pn_Itens->isHidden());
    EXPECT_FALSE(t.pn_Parcelas->isHidden());
    EXPECT_EQ(dm.Itens.RecordCount(), 2) << "the kit's components are left out";
    EXPECT_EQ(Coluna(dm.Parcelas, "Parcela"), (QStringList{"1", "2", "3"}));
    EXPECT_FALSE(t.tb_Cobranca->isHidden()) << "a sale offers the promise";
    EXPECT_TRUE(t.tb_BtnEmail->isHidden());
    EXPECT_TRUE(t.pn_BtnEnviaMail->isHidden());
    EXPECT_TRUE(t.bt_Cobranca->isEnabled());

    // a registration change shows its text instead
    VaiPara("LOG");
    relogio.Advance(300);
    EXPECT_FALSE(t.pnlMemoMSGEVE->isHidden());
    EXPECT_TRUE(t.pn_Itens->isHidden());
    EXPECT_TRUE(t.DBMemoMSGEVE->toPlainText().contains("Limite de crédito") ||
                t.DBMemoMSGEVE->toPlainText().contains("[Estação: "));
}

TEST_F(TelaHistoricoParceiro, AnEmailShowsItselfItsAttachmentsAndTheResend) {
    NV_REQUIRE_DB();
    TfrmHistParc& t = Abre();
    Parceiro("001", "12");
    Tipo(14);
    Pesquisa();
    ASSERT_EQ(Coluna(dm.DimEventos, "TIPEVE"), QStringList{"MAI"});
    EXPECT_EQ(dm.Itens.RecordCount(), 1);
    EXPECT_EQ(dm.Itens.FieldByName("Assunto")->AsString(), "Sua compra e o boleto");
    EXPECT_EQ(Coluna(dm.Parcelas, "Nome do Arquivo"), (QStringList{"nota_fiscal_351.pdf", "boleto_351.pdf"}));
    EXPECT_FALSE(t.pn_BtnEnviaMail->isHidden());
    EXPECT_TRUE(t.bt_EnviaMail->isEnabled());
    EXPECT_FALSE(t.tb_BtnEmail->isHidden());
    EXPECT_TRUE(t.bt_AnexosMail->isEnabled());
    EXPECT_TRUE(t.tb_Cobranca->isHidden());
}

TEST_F(TelaHistoricoParceiro, DoubleClickShowsTheSourceRecord) {
    NV_REQUIRE_DB();
    Abre();
    Parceiro("001", "12");
    Tipo(1);
    Pesquisa();
    QString legenda, registro;
    d.script.OnModal = [&](QDialog* f) {
        legenda = f->windowTitle();
        if (auto* r = f->findChild<TwwRecordViewPanel*>())
            if (auto* e = qobject_cast<QLineEdit*>(r->Editor("Sequência"))) registro = e->text();
        return int(mrOk);
    };
    VaiPara("VEN", "351");
    DuploClique();
    EXPECT_EQ(legenda, "Detalhes da Venda");
    EXPECT_EQ(dm.Detalhes.RecordCount(), 1);
    EXPECT_EQ(dm.Detalhes.FieldByName("Sequência")->AsString().trimmed(), "351");
    EXPECT_EQ(registro.trimmed(), "351") << "the record panel shows it";

    // a pre-sale is a DAV of its own type
    VaiPara("PRE");
    DuploClique();
    EXPECT_EQ(legenda, "Detalhes da Pré-Venda");
    EXPECT_EQ(dm.Detalhes.RecordCount(), 1);

    VaiPara("LOG");
    DuploClique();
    EXPECT_EQ(Textos(), QStringList{"Não há dados detalhados a visualizar!"});
    EXPECT_EQ(d.script.Messages[0].title, "Mensagem");
}

TEST_F(TelaHistoricoParceiro, TheRegistryCallLandsOnCadastros) {
    NV_REQUIRE_DB();
    // the user last chose "Vendas": the registry's call searches the registration log all the same
    {
        TIniFile ini(ArquivoIni());
        ini.WriteString(SecaoHistParc("VENDEDOR"), "SelEve", QString::number(IndiceComboEvento(2)));
    }
    TfrmHistParc& t = Abre();
    EXPECT_EQ(t.TipoEscolhido(), 2);
    t.AbreParceiroCadastro("001", "12");
    EXPECT_EQ(t.TipoEscolhido(), 6);
    EXPECT_EQ(t.ComboEvento->currentText(), "Cadastros");
    EXPECT_TRUE(Textos().isEmpty()) << Textos().join(" | ").toStdString();
    EXPECT_EQ(Coluna(dm.DimEventos, "TIPEVE"), (QStringList{"LOG", "LOG"}));
    EXPECT_FALSE(dm.DimEventos.SQL.Text().contains("FLGEST IN")) << "the tree of Vendas was never entered";
}

TEST_F(TelaHistoricoParceiro, StateKeptInTheIniFileAndThePeriodGivenBack) {
    NV_REQUIRE_DB();
    TfrmHistParc& t = Abre();
    Parceiro("001", "12");
    Tipo(26);
    t.DBComboOrd->setFocus();
    QTest::keyClick(t.DBComboOrd, Qt::Key_Down);
    QTest::keyClick(t.DBComboOrd, Qt::Key_Down);
    Clica(t.CheckBoxPer);
    Digita(t.DtInicial, "01062026");
    Pesquisa();
    ASSERT_EQ(t.DBComboOrd->currentIndex(), 1);
    t.close();
    EXPECT_EQ(sessao.DataInicialPadrao, QDate(2026, 6, 1));
    {
        TIniFile ini(ArquivoIni());
        EXPECT_EQ(ini.ReadString(SecaoHistParc("VENDEDOR"), "SelEve", ""),
                  QString::number(IndiceComboEvento(26)));
        EXPECT_EQ(ini.ReadString(SecaoHistParc("VENDEDOR"), "ComboOrdena", ""), "1");
        EXPECT_TRUE(ini.ValueExists(SecaoHistParc("VENDEDOR"), "pn_EventosTop"));
    }
    tela.reset();
    TfrmHistParc& u = Abre();
    EXPECT_EQ(u.TipoEscolhido(), 26);
    EXPECT_EQ(u.DBComboOrd->currentIndex(), 1);
    EXPECT_EQ(u.DtInicial->Data(), QDate(2026, 6, 1));
    EXPECT_EQ(u.Tree->topLevelItemCount(), 0) << "Cobranças has no states";
}

} // namespace

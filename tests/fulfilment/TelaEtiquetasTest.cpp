// The product label screen through its window: the defaults on opening, the ordering item each
// source brings, the key boxes padded on leaving them, and a search of the product register
// typed into the panel, which locks the panel until Esc.

#include "AmbienteSeparacao.h"

#include "foundation/NVDDOMIN.h"
#include "foundation/NVUFuncoesBanco.h"
#include "fulfilment/NVFETQPR.h"
#include "lookups/NVFLCPRO.h"
#include "lookups/nvflcord.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QMap>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Builds the product and DAV searches, each a data module with its window, before the label
// screen, which is given just the connection. The tests work the screen with clicks and keys and
// then read its boxes, its label list in `Dm().DinProduto` and the messages shown.
class TelaEtiquetas : public AmbienteComBuscas {
  protected:
    void SetUp() override {
        AmbienteComBuscas::SetUp();
        // Stops here when the base was skipped, since a skip there returns from the base function
        // alone.
        if (IsSkipped()) return;
        // Each search window keeps to the module passed to it, so the module is created first and
        // released last.
        dmPro = std::make_unique<TdmAchaPro>(&uni);
        achaPro = std::make_unique<TfrmAchaPro>(dmPro.get());
        dmOrd = std::make_unique<TdmAchaOrd>(&uni);
        achaOrd = std::make_unique<TfrmAchaOrd>(dmOrd.get());
        tela = std::make_unique<TfrmEtiquetasProd>(&Db);
        tela->show();
        QApplication::setActiveWindow(tela.get());
    }
    void TearDown() override {
        // The reverse of SetUp: the screen that may open the searches goes first, then each window
        // ahead of its module.
        tela.reset();
        achaOrd.reset();
        dmOrd.reset();
        achaPro.reset();
        dmPro.reset();
        AmbienteComBuscas::TearDown();
    }
    // Chooses the source by its number in the button group: 0 purchases, 1 programmed repricing, 4
    // DAV, 5 the register, 6 none. The click lands near the left edge, on the indicator, because
    // the middle of a wide button can fall outside its clickable part.
    void Fonte(int i) {
        QAbstractButton* b = tela->rbSelecao->button(i);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(4, b->height() / 2));
    }
    // Toggles the box, so a second call on the same box unticks it.
    void Marca(QCheckBox* caixa) {
        QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(4, caixa->height() / 2));
    }
    QStringList Ordens() {
        QStringList l;
        for (int i = 0; i < tela->cb_Ordena->count(); ++i)
            l << tela->cb_Ordena->Descricao(i);
        return l;
    }
    // Types a text into a box and leaves it with Tab.
    void Digita(QLineEdit* caixa, const QString& texto) {
        // The text is added to what the box already holds, so tests clear a box before using it
        // again. Padding and lookups happen when Tab takes the focus away.
        caixa->setFocus();
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Tab);
    }

    // Chooses in a branch combo, by keyboard, the branch of the code given.
    void Filial(TMapListCombo* combo, const QString& codigo) {
        combo->setFocus();
        // The combo is searched by description, so the code is first translated into its text; the
        // check then confirms that typing it selected that same code.
        QTest::keyClicks(combo, combo->DescricaoDoCodigo(codigo));
        ASSERT_EQ(combo->Value(), codigo);
    }

    std::unique_ptr<TdmAchaPro> dmPro;
    std::unique_ptr<TfrmAchaPro> achaPro;
    std::unique_ptr<TdmAchaOrd> dmOrd;
    std::unique_ptr<TfrmAchaOrd> achaOrd;
    std::unique_ptr<TfrmEtiquetasProd> tela;
};

TEST_F(TelaEtiquetas, OpensOnPurchasesWithTodayInformedZeroAndTheConfiguredTable) {
    NV_REQUIRE_DB();
    EXPECT_TRUE(tela->rbSelecao->button(0)->isChecked());
    EXPECT_EQ(tela->rbSelecao->button(0)->text(), QStringLiteral("Compra / Transferência"));
    EXPECT_EQ(tela->DateDe->date(), QDate::currentDate());
    EXPECT_EQ(tela->DateAte->date(), QDate::currentDate());
    EXPECT_TRUE(tela->rbQTDinformada->isChecked());
    EXPECT_EQ(tela->QtdInformada->value(), 0);
    EXPECT_EQ(tela->luTabelaPreco->currentText(), QStringLiteral("VAREJO"));
    EXPECT_EQ(tela->luTabelaSegundoPreco->currentText(), QStringLiteral("VAREJO"));
    // The branch is filled in from the start but stays locked until its check box is ticked.
    EXPECT_EQ(tela->edFilial->Value(), QStringLiteral("001"));
    EXPECT_FALSE(tela->edFilial->isEnabled());
    Marca(tela->chkFilial);
    EXPECT_TRUE(tela->edFilial->isEnabled());
    EXPECT_EQ(tela->nb_Filtros->tabText(3), QStringLiteral("Outros Filtros"));

    EXPECT_TRUE(Ordens().contains(QStringLiteral("Número do Item")));
    // Going to the DAV and back to purchases shows that the ordering list is replaced for each
    // source: the item of the source just left must be gone.
    Fonte(4);
    EXPECT_TRUE(Ordens().contains(QStringLiteral("Itens do Orçamento")));
    EXPECT_FALSE(Ordens().contains(QStringLiteral("Número do Item")));
    EXPECT_TRUE(tela->gbDav->isEnabled());
    // A typed quantity is not offered for a DAV, where the labels follow the quantity sold.
    EXPECT_FALSE(tela->rbQTDinformada->isEnabled());
    Fonte(0);
    EXPECT_TRUE(Ordens().contains(QStringLiteral("Número do Item")));
    EXPECT_FALSE(Ordens().contains(QStringLiteral("Itens do Orçamento")));
    Fonte(5);
    EXPECT_EQ(Ordens().size(), 6);
    EXPECT_TRUE(tela->gbProduto->isEnabled());
    // Passes when either the group or the date box is disabled; what matters is that the date
    // cannot be used.
    EXPECT_FALSE(tela->gbPeriodo->isEnabled() && tela->DateDe->isEnabled());
}

TEST_F(TelaEtiquetas, KeyBoxesArePaddedWhenLeft) {
    NV_REQUIRE_DB();
    Fonte(4);
    // The page has to be the visible one, since a box on a hidden page cannot take the focus.
    tela->nb_Filtros->setCurrentIndex(3);
    Digita(tela->DBNUMORC, QStringLiteral("45"));
    EXPECT_EQ(tela->DBNUMORC->text(), QStringLiteral("00000045"));
    tela->DBNUMORC->clear();
    // Ten digits are cut to the last eight: 0100000123 becomes 00000123, where the shorter 45
    // above was filled with zeros to 00000045.
    Digita(tela->DBNUMORC, QStringLiteral("0100000123"));
    EXPECT_EQ(tela->DBNUMORC->text(), QStringLiteral("00000123"));
    Fonte(5);
    tela->nb_Filtros->setCurrentIndex(1);
    Marca(tela->CheckBoxMarca);
    Digita(tela->ComboDlgMarca, QStringLiteral("12"));
    // This code is padded with blanks, not zeros, to six characters.
    EXPECT_EQ(tela->ComboDlgMarca->text(), QStringLiteral("    12"));
}

TEST_F(TelaEtiquetas, RegisterSearchTypedInThePanelFillsTheListAndLocksItUntilEsc) {
    NV_REQUIRE_DB();
    Fonte(5);
    QTest::mouseClick(tela->btPesquisa, Qt::LeftButton);
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_EQ(dialogos.script.Messages[0].text,
              QStringLiteral(
                  "Para a seleção \"Cadastro\" deve ser informado pelo menos um filtro da aba Produtos"));
    // Besides the message, the refused search turns to the page where the missing filter can be
    // given.
    EXPECT_EQ(tela->nb_Filtros->currentIndex(), 1);
    EXPECT_FALSE(tela->Dm().DinProduto.Active());

    Marca(tela->CheckBoxDepto);
    tela->ComboDepto->setFocus();
    // The beginning of the name is enough: it selects "TINTAS E VERNIZES", whose code is 1.
    QTest::keyClicks(tela->ComboDepto, QStringLiteral("TINTAS"));
    EXPECT_EQ(tela->ComboDepto->Value(), QStringLiteral("1"));
    tela->nb_Filtros->setCurrentIndex(0);
    tela->QtdInformada->setFocus();
    // Selects the initial 0 so that the 2 replaces it.
    tela->QtdInformada->selectAll();
    QTest::keyClicks(tela->QtdInformada, QStringLiteral("2"));
    // Sent to the window itself, so the search must answer F4 without the button having the focus.
    QTest::keyClick(tela.get(), Qt::Key_F4);
    // Still the one message from the refused attempt: this search added none.
    EXPECT_TRUE(dialogos.script.Messages.size() == 1u);
    ASSERT_TRUE(tela->Dm().DinProduto.Active());
    TDataSet& lista = tela->Dm().DinProduto;
    // Fatal, because the loop below would pass without checking anything on an empty list.
    ASSERT_GT(lista.RecordCount(), 0);
    for (lista.First(); !lista.Eof(); lista.Next()) {
        EXPECT_EQ(lista.FieldByName(QStringLiteral("DESDEP"))->AsString(),
                  QStringLiteral("TINTAS E VERNIZES"));
        // Each product gets the informed quantity, 2, as its number of labels.
        EXPECT_EQ(lista.FieldByName(QStringLiteral("QTDETI"))->AsInteger(), 2);
    }
    EXPECT_TRUE(tela->gdEtiquetas->isEnabled());
    EXPECT_FALSE(tela->btPesquisa->isEnabled());
    EXPECT_FALSE(tela->nb_Filtros->isEnabled());
    EXPECT_FALSE(tela->gbSelecao->isEnabled());

    // Esc where the focus is after a search (the list, the filters just locked) reaches the screen
    QWidget* foco = QApplication::focusWidget();
    ASSERT_TRUE(foco && tela->isAncestorOf(foco));
    // The key goes to the widget that really has the focus, and not to the window, which proves
    // that Esc works from where the user is left after a search.
    QTest::keyClick(foco, Qt::Key_Escape);
    EXPECT_FALSE(lista.Active());
    foco = QApplication::focusWidget();
    // The focus must not stay on a widget that was disabled, or the next key would be lost.
    EXPECT_TRUE(foco && tela->isAncestorOf(foco) && foco->isEnabled());
    EXPECT_TRUE(tela->btPesquisa->isEnabled());
    EXPECT_TRUE(tela->nb_Filtros->isEnabled());
    EXPECT_TRUE(tela->gbSelecao->isEnabled());
    // Unlocking gives back the state from before the search: the department is still ticked, so
    // its combo is usable, while the dates stay disabled for this source.
    EXPECT_TRUE(tela->ComboDepto->isEnabled());
    EXPECT_FALSE(tela->DateDe->isEnabled()); // still the register's panel

    // "&Cancelar" unlocks it as well (F4 in a filter box searches); "Nenhuma" with nothing given
    // opens an empty list silently
    QTest::keyClick(tela->QtdInformada, Qt::Key_F4);
    ASSERT_FALSE(tela->nb_Filtros->isEnabled());
    QTest::mouseClick(tela->btCancela, Qt::LeftButton);
    EXPECT_FALSE(lista.Active());
    EXPECT_TRUE(tela->nb_Filtros->isEnabled());
    EXPECT_TRUE(tela->btPesquisa->isEnabled());
    Marca(tela->CheckBoxDepto); // unticked: no department
    Fonte(6);
    QTest::mouseClick(tela->btPesquisa, Qt::LeftButton);
    // No new message: unlike the register, this source accepts a search without filters.
    EXPECT_EQ(dialogos.script.Messages.size(), 1u);
    ASSERT_TRUE(lista.Active());
    EXPECT_EQ(lista.RecordCount(), 0);
    EXPECT_TRUE(tela->gdEtiquetas->isEnabled());
    EXPECT_FALSE(tela->nb_Filtros->isEnabled());
}

// "DAV" with the number typed finds the DAV's grades, each with the quantity it sells.
TEST_F(TelaEtiquetas, DavSearchTypedInThePanelListsTheDavsGrades) {
    NV_REQUIRE_DB();
    Fonte(4);
    tela->DateDe->setFocus();
    QTest::keyClick(tela->DateDe, Qt::Key_Down); // a day back: the open DAV is from yesterday
    tela->nb_Filtros->setCurrentIndex(3);
    tela->DBNUMORC->setFocus();
    // Typed without leaving the box, so F4 has to take the "2" as it stands, before any padding on
    // leaving.
    QTest::keyClicks(tela->DBNUMORC, QStringLiteral("2"));
    QTest::keyClick(tela.get(), Qt::Key_F4);
    // The text after the check is evaluated only when it fails, that is, when there is a first
    // message to show.
    EXPECT_TRUE(dialogos.script.Messages.empty()) << dialogos.script.Messages.front().text.toStdString();
    ASSERT_TRUE(tela->Dm().DinProduto.Active());
    TDataSet& lista = tela->Dm().DinProduto;
    QMap<QString, int> etiquetas;
    for (lista.First(); !lista.Eof(); lista.Next())
        etiquetas.insert(lista.FieldByName(QStringLiteral("REFPRO"))->AsString().trimmed(),
                         lista.FieldByName(QStringLiteral("QTDETI"))->AsInteger());
    // A reference that is not in the map gives 0, so this line also fails when the product is not
    // listed.
    EXPECT_EQ(etiquetas.value(QStringLiteral("CIMENTO-50")), 10);
    EXPECT_FALSE(tela->btPesquisa->isEnabled());
}

// The key boxes look their codes up when left: a producer or product that exists is taken at once
// with its name, an unknown code opens the search, and a supplier the search does not give
// leaves both boxes blank. The DAV box's button fills branch and number from the DAV search.
TEST_F(TelaEtiquetas, KeyBoxesLookTheirCodesUpAndShowWhatTheyName) {
    NV_REQUIRE_DB();
    QStringList buscas; // the searches opened, by window title
    // Each modal search is noted and cancelled. The size of `buscas` therefore tells which codes
    // were resolved without opening one.
    dialogos.script.OnModal = [&](QDialog* d) {
        buscas << d->windowTitle();
        return int(mrCancel);
    };
    Fonte(5);
    tela->nb_Filtros->setCurrentIndex(1);
    Marca(tela->CheckBoxMarca);
    Digita(tela->ComboDlgMarca, QStringLiteral("605"));
    EXPECT_EQ(tela->ComboDlgMarca->text(), QStringLiteral("   605"));
    EXPECT_EQ(tela->DBNOMMAR->text(), QStringLiteral("TINTAS CORAL S/A"));
    Marca(tela->ch_CodPro);
    Digita(tela->cd_CodPro, QStringLiteral("101"));
    EXPECT_EQ(tela->cd_CodPro->text(), QStringLiteral("  101"));
    EXPECT_EQ(tela->ed_DesPro->text(), QStringLiteral("TINTA ACRÍLICA FOSCA"));
    EXPECT_TRUE(buscas.isEmpty()) << buscas.join(QLatin1Char(',')).toStdString();
    // Without clearing, 998 would be added to the padded 101.
    tela->cd_CodPro->clear();
    Digita(tela->cd_CodPro, QStringLiteral("998"));
    // The unknown code opened the first search. As it was cancelled, the description of product
    // 101 must not remain beside the new code.
    EXPECT_EQ(buscas.size(), 1);
    EXPECT_TRUE(tela->ed_DesPro->text().isEmpty());

    Fonte(0);
    tela->nb_Filtros->setCurrentIndex(3);
    // The branch is chosen before the code, so that leaving the code box looks the supplier up
    // with both parts given.
    Filial(tela->ed_com_filfor, QStringLiteral("002"));
    Digita(tela->DB_com_codfor, QStringLiteral("617"));
    EXPECT_EQ(tela->DB_com_codfor->text(), QStringLiteral("   617"));
    EXPECT_EQ(tela->DBNOMFOR->text(), QStringLiteral("MADEIREIRA BOA VISTA LTDA BOA VISTA"));
    // Still the one search from the unknown product: the supplier was found directly.
    EXPECT_EQ(buscas.size(), 1);
    tela->DB_com_codfor->clear();
    Digita(tela->DB_com_codfor, QStringLiteral("601")); // a customer, not a supplier
    EXPECT_EQ(buscas.size(), 2);
    EXPECT_TRUE(tela->DB_com_codfor->text().isEmpty());
    EXPECT_TRUE(tela->DBNOMFOR->text().isEmpty());

    // the DAV search: the first DAV found is chosen with F12
    Fonte(4);
    QString filial, numero;
    // Replaces the cancelling handler with one that works the DAV search itself. The window is
    // shown without blocking, searched and confirmed here, and mrOk is returned just when F12
    // really accepted it. When no DAV is found, `numero` stays empty and the check after the click
    // reports it.
    dialogos.script.OnModal = [&](QDialog* d) {
        auto* f = dynamic_cast<TfrmAchaOrd*>(d);
        if (!f) return int(mrCancel);
        d->show();
        d->activateWindow();
        QTest::mouseClick(f->btPesquisar, Qt::LeftButton);
        TDataSet& r = f->Dm().qrDin_Pes;
        if (!r.Active() || r.IsEmpty()) return int(mrCancel);
        // Branch and number are read before F12 ends the dialog, to be compared with what the
        // screen receives.
        filial = r.FieldByName(QStringLiteral("CODFIL"))->AsString();
        numero = r.FieldByName(QStringLiteral("NUMPED"))->AsString();
        QTest::keyClick(f, Qt::Key_F12);
        return f->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    QTest::mouseClick(tela->btNumOrc, Qt::LeftButton);
    ASSERT_FALSE(numero.isEmpty()) << "the DAV search found none";
    EXPECT_EQ(tela->cbFilOrc->Value(), filial);
    EXPECT_EQ(tela->DBNUMORC->text(), numero);
    // The handler refers to locals of this test, so it is removed before they go out of scope.
    dialogos.script.OnModal = nullptr;
}

} // namespace

TEST_F(TelaEtiquetas, NothingFoundOfAPurchaseAsksAboutTheProgrammedPricesOnlyForProgrammedRepricing) {
    NV_REQUIRE_DB();
    const QString nada = QStringLiteral(
        "Nenhuma situação foi encontrada. Verifique a data das compras e se a mesmas possuem itens.");
    const QString precos =
        QStringLiteral("Verifique se os preços dos produtos das compras seleciondas foram programados.");
    // Source 1 must show both messages in this order, source 0 just the first.
    for (const auto& [fonte, esperadas] :
         std::vector<std::pair<int, QStringList>>{{1, {nada, precos}}, {0, {nada}}}) {
        SCOPED_TRACE(fonte);
        Fonte(fonte);
        tela->nb_Filtros->setCurrentIndex(0);
        // The second round would otherwise type after the number left by the first.
        tela->ed_com_NumNot->clear();
        Digita(tela->ed_com_NumNot, QStringLiteral("999999"));
        dialogos.script.Messages.clear();
        QTest::mouseClick(tela->btPesquisa, Qt::LeftButton);
        QStringList mostradas;
        for (const auto& m : dialogos.script.Messages)
            mostradas << m.text;
        // Comparing whole lists checks the texts, their order and that no other message came up.
        EXPECT_EQ(mostradas, esperadas);
        // A search that finds nothing leaves the panel unlocked, so the next round can search
        // straight away.
        EXPECT_TRUE(tela->btPesquisa->isEnabled());
    }
}

// The product search, the similar-products and classification dialogs and the commercial
// agreements' choice offscreen: keys, the reference boxes hiding the other groups, the
// classification's two Esc, an empty similar list, and two agreements opening the dialog.

#include "TelaLookup.h"
#include "support/Printers.h"

#include "lookups/NVFLCCLA.h"
#include "lookups/NVFLCDXC.h"
#include "lookups/NVFLCPRO.h"
#include "lookups/nvflcsim.h"
#include "platform/DBGrid.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using TelaBuscas = TelaLookup;

TEST_F(TelaBuscas, ProductSearchByKeysAndTheReferenceBoxes) {
    NV_REQUIRE_DB();
    TdmAchaPro dm(&uni);
    TfrmAchaPro tela(&dm);
    QString filial = "001", codigo = "  101";
    int janelas = 0;
    Responde<TfrmAchaPro>([&](TfrmAchaPro*) { ++janelas; });
    EXPECT_TRUE(tela.LocalizaProduto(filial, codigo)); // a product key: no window
    EXPECT_EQ(janelas, 0);

    codigo = "  999"; // the auxiliary product is never a direct hit
    Responde<TfrmAchaPro>([](TfrmAchaPro* f) {
        EXPECT_TRUE(f->rbAtivos[0]->isChecked());
        f->CheckBoxRef->setChecked(true);
        EXPECT_TRUE(f->grbNomeProd->isHidden());
        EXPECT_TRUE(f->gb_For->isHidden());
        f->ckREFEAN->setChecked(true);
        EXPECT_FALSE(f->CheckBoxRef->isChecked());
        f->ckREFEAN->setChecked(false);
        EXPECT_FALSE(f->grbNomeProd->isHidden());
        f->edProdutoInicia->setText("FIL");
        QTest::keyClick(f->edProdutoInicia, Qt::Key_F4); // a name alone asks; answered Yes
        ASSERT_TRUE(f->GridProdutos->isEnabled());
        EXPECT_EQ(f->GridProdutos->ColumnTitle("CODEAN"), "Referência da venda");
        EXPECT_FALSE(f->GridProdutos->ColumnShown(f->GridProdutos->ColumnIndex("VIRTUAL")));
        QTest::keyClick(f->GridProdutos, Qt::Key_Return);
    });
    d.script.Answers = {mrYes};
    EXPECT_TRUE(tela.LocalizaProduto(filial, codigo));
    EXPECT_EQ(filial, "001");
    EXPECT_EQ(codigo, "  801");
    EXPECT_FALSE(dm.qrDin_Produto.Active()); // callers use the key only

    // no product: the warning, then OK with nothing chosen; Esc keeps the caller's key
    d.script.Messages.clear();
    Responde<TfrmAchaPro>([](TfrmAchaPro* f) {
        EXPECT_EQ(f->edProdutoInicia->text(), "FIL"); // the filters of the last call
        f->edProdutoInicia->setText("ZZZ");
        f->ed_EspIni->setText("ZZZ");
        f->edMarIni->setText("ZZZ");
        QTest::keyClick(f->edProdutoInicia, Qt::Key_F4);
        QTest::keyClick(f->edProdutoInicia, Qt::Key_F12);
        QTest::keyClick(f->edProdutoInicia, Qt::Key_Escape);
    });
    codigo = "  12";
    EXPECT_FALSE(tela.LocalizaProduto(filial, codigo));
    EXPECT_EQ(codigo, "  12");
    ASSERT_EQ(d.script.Messages.size(), 2u); // three names of 3 letters: no slow-search question
    EXPECT_EQ(d.script.Messages[0].text, "Nenhum produto satisfaz a condição.");
    EXPECT_EQ(d.script.Messages[1].text, "Nenhum produto foi selecionado.");
}

TEST_F(TelaBuscas, SimilarItemsAndClassifications) {
    NV_REQUIRE_DB();
    TdmAchaSimilar dmSim(&uni);
    TFrmAchaSimilar similar(&dmSim);
    QString escolhido = "antes";
    Responde<TFrmAchaSimilar>([](TFrmAchaSimilar* f) {
        EXPECT_EQ(f->windowTitle(), "Pesquisa de Produtos Similares");
        QTest::keyClick(f->gdSimilares, Qt::Key_F12); // empty list: the error, still open
        EXPECT_EQ(f->result(), QDialog::Rejected);
        QTest::keyClick(f->gdSimilares, Qt::Key_Escape);
    });
    EXPECT_FALSE(similar.LocalizaSimilar("CIMENTO-50", escolhido));
    EXPECT_EQ(escolhido, "antes");
    ASSERT_EQ(d.script.Messages.size(), 1u);
    EXPECT_EQ(d.script.Messages[0].text, "Nenhum item de grade foi selecionado");
    EXPECT_FALSE(dmSim.Similares.Active());

    Tdmlccla dmCla(&uni);
    Tfrmlccla classes(&dmCla);
    QString filial = "001", codigo = "         2";
    EXPECT_TRUE(classes.LocalizaClasse(filial, codigo)); // a direct hit
    EXPECT_EQ(codigo, "         2");

    // a code that does not exist: the dialog, the choice comes back with false
    codigo = "        99";
    Responde<Tfrmlccla>([](Tfrmlccla* f) {
        EXPECT_EQ(f->windowTitle(), "Localização de LINHA DE PRODUTOS");
        QTest::keyClick(f->ed_descla, Qt::Key_F4);
        ASSERT_EQ(f->gd_cla->DataSet()->RecordCount(), 2); // the discontinued one is never listed
        EXPECT_EQ(f->gd_cla->DataSet()->FieldByName("DESCLA")->AsString(), "FERRAMENTAS DE PINTURA");
        // the branch column shows the branch as its combo names it; the value stays the code
        EXPECT_EQ(f->gd_cla->DataSet()->FieldByName("CODFIL")->DisplayText(),
                  "001 (NORVEL TINTAS E MATERIAIS)");
        EXPECT_EQ(f->gd_cla->DataSet()->FieldByName("CODFIL")->AsString(), "001");
        f->gd_cla->DataSet()->Next();
        QTest::keyClick(f->gd_cla, Qt::Key_F12);
    });
    EXPECT_FALSE(classes.LocalizaClasse(filial, codigo));
    EXPECT_EQ(filial, "001");
    EXPECT_EQ(codigo, "         1");

    // Esc empties the list and keeps the dialog; a second Esc closes it, with the error when
    // nothing was chosen
    d.script.Messages.clear();
    codigo = "        99";
    Responde<Tfrmlccla>([](Tfrmlccla* f) {
        f->ed_descla->setText("zzz");
        QTest::keyClick(f->ed_descla, Qt::Key_F4);
        QTest::keyClick(f->ed_descla, Qt::Key_Escape);
        EXPECT_EQ(f->result(), QDialog::Rejected);
        EXPECT_FALSE(f->gd_cla->DataSet()->Active());
        QTest::keyClick(f->ed_descla, Qt::Key_Escape);
    });
    EXPECT_FALSE(classes.LocalizaClasse(filial, codigo));
    EXPECT_EQ(codigo, "");
    ASSERT_EQ(d.script.Messages.size(), 1u);
    EXPECT_EQ(d.script.Messages[0].text, "Nenhuma Classificação foi selecionada");
}

TEST_F(TelaBuscas, TwoAgreementsOpenTheDialog) {
    NV_REQUIRE_DB();
    TdmAchaAcordoComercial dm(&uni);
    TfrmAchaAcordoComercial tela(&dm);
    // the white 18L paint for 120,00: 5% over 100,00 and 15,00 off that paint
    TLinhaAcordo l;
    l.ValorUnitario = 120;
    l.ValorTotal = 120;
    l.FilMat = "001";
    l.CodMat = "  101";
    l.CodCor = 1;
    l.CodTam = 1;
    l.FilVen = "001";
    TAcordo a;
    Responde<TfrmAchaAcordoComercial>([](TfrmAchaAcordoComercial* f) {
        EXPECT_FALSE(f->pnTop->isHidden());
        EXPECT_EQ(f->edREFPRO->text(), "ACR-BR-18");
        EXPECT_EQ(f->gdDXC->DataSet()->RecordCount(), 2);
        f->reject(); // the window's close box
    });
    EXPECT_EQ(tela.EscolheAcordo("001", "    12", "ACR-BR-18", "TINTA ACRÍLICA FOSCA", "", l, a),
              saCancelado);
    EXPECT_EQ(a.TipAco, "");

    Responde<TfrmAchaAcordoComercial>([](TfrmAchaAcordoComercial* f) {
        EXPECT_TRUE(f->pnTop->isHidden()); // no product given
        f->gdDXC->DataSet()->Locate("TIPACO", "V");
        QTest::keyClick(f->gdDXC, Qt::Key_F12);
    });
    EXPECT_EQ(tela.EscolheAcordo("001", "    12", "", "", "", l, a), saAplicado);
    EXPECT_EQ(a.TipAco, "V");
    EXPECT_EQ(a.Acordo, -15);
    EXPECT_EQ(tela.ExisteAcordo("001", "    12", l), 1);
}

// The partner search dialog offscreen: a search and a choice by keys, cancel, the filter groups
// kept per user in the ini file, "Novo" through the partner registry's opener, the inactive
// picture and the phone box.

#include "TelaLookup.h"
#include "support/GuiApp.h"
#include "support/Printers.h"

#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGER.h"
#include "lookups/NVFLCPAR.h"
#include "platform/DBGrid.h"
#include "platform/IniFiles.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TelaAchaPar : public TelaLookup {
  protected:
    void SetUp() override {
        TelaLookup::SetUp();
        if (IsSkipped()) return;
        sessao.FilialAtual.clear();
        tela = std::make_unique<TfrmAchaPar>(&dm);
    }
    void TearDown() override {
        tela.reset();
        RegistraCadastroParceiro(nullptr);
        TelaLookup::TearDown();
    }
    // Runs an entry with the dialog answered by the action (its result: the dialog's).
    bool Localiza(QString& filial, QString& codigo, bool permiteNovo,
                  const std::function<void(TfrmAchaPar*)>& acao) {
        Responde<TfrmAchaPar>(acao);
        return tela->LocalizaParceiro(filial, codigo, permiteNovo);
    }

    TdmAchaPar dm{&uni};
    std::unique_ptr<TfrmAchaPar> tela;
};

} // namespace

TEST_F(TelaAchaPar, SearchAndChooseByKeysCancelKeepsTheTypedKey) {
    NV_REQUIRE_DB();
    QString filial = "001", codigo = "   999";
    const bool ok = Localiza(filial, codigo, false, [](TfrmAchaPar* f) {
        EXPECT_EQ(f->windowTitle(), "Pesquisa Parceiro");
        f->edNomeInicia->setText("JOAO DA");
        QTest::keyClick(f->edNomeInicia, Qt::Key_F4);
        EXPECT_TRUE(f->GridParceiros->isEnabled());
        EXPECT_EQ(f->GridParceiros->ColumnTitle("NOMCLI"), "Nome/Razão Social");
        f->Dm().qrDin_Parceiro.Last(); // the grid moves: the chosen key follows
        QTest::keyClick(f->GridParceiros, Qt::Key_Return);
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(filial, "001");
    EXPECT_EQ(codigo, "   602");
    EXPECT_EQ(dm.qrDin_Parceiro.FieldByName("NOMCLI")->AsString(), "JOAO DAMASCENO");

    // Esc: false, the typed key stays; the filters of the previous call are still there
    filial = "001";
    codigo = "  12";
    EXPECT_FALSE(Localiza(filial, codigo, false, [](TfrmAchaPar* f) {
        EXPECT_EQ(f->edNomeInicia->text(), "JOAO DA");
        QTest::keyClick(f->edNomeInicia, Qt::Key_Escape);
    }));
    EXPECT_EQ(codigo, "  12");

    // F12 with nothing chosen: the error, and the dialog stays open
    d.script.Messages.clear();
    EXPECT_FALSE(Localiza(filial, codigo, false, [](TfrmAchaPar* f) {
        f->edNomeInicia->setText("ZZZZ");
        QTest::keyClick(f->edNomeInicia, Qt::Key_F4);
        QTest::keyClick(f->edNomeInicia, Qt::Key_F12);
        EXPECT_EQ(f->result(), QDialog::Rejected);
    }));
    ASSERT_EQ(d.script.Messages.size(), 2u);
    EXPECT_EQ(d.script.Messages[0].text, "Nenhum parceiro satisfaz a condição");
    EXPECT_EQ(d.script.Messages[0].type, TMsgDlgType::mtInformation);
    EXPECT_EQ(d.script.Messages[1].text, "Nenhum parceiro foi selecionado");
}

TEST_F(TelaAchaPar, FilterGroupsKeptPerUserInTheIniFile) {
    NV_REQUIRE_DB();
    QString filial, codigo;
    Localiza(filial, codigo, false, [](TfrmAchaPar* f) {
        f->pcFiltros->setCurrentIndex(1);
        f->ch_Cliente->setChecked(true);
        f->edInicial->DefineData(QDate(2026, 1, 1));
        f->edFinal->DefineData(QDate(2026, 1, 31));
        f->chPapeis[0]->setChecked(true); // Produtor
        f->ch_Conjuge->setChecked(true);
        QTest::keyClick(f->edNomeInicia, Qt::Key_Escape);
    });
    TIniFile ini(ArquivoIni());
    EXPECT_EQ(ini.ReadSectionValues("_frmAchaParVENDEDORgb_TipPar"),
              (QStringList{"ch_Produtor=True", "ch_Cliente=True"}));
    EXPECT_EQ(ini.ReadSectionValues("_frmAchaParVENDEDORgb_Periodo"),
              (QStringList{"edInicial=01/01/2026", "edFinal=31/01/2026"}));
    EXPECT_EQ(ini.ReadSectionValues("_frmAchaParVENDEDORgb_Outros"), (QStringList{"ch_Conjuge=True"}));

    // a fresh dialog (the next run of the program) takes them back
    tela = std::make_unique<TfrmAchaPar>(&dm);
    EXPECT_FALSE(tela->edInicial->isEnabled());
    Localiza(filial, codigo, false, [](TfrmAchaPar* f) {
        EXPECT_EQ(f->pcFiltros->currentIndex(), 0);
        EXPECT_TRUE(f->ch_Cliente->isChecked());
        EXPECT_TRUE(f->edInicial->isEnabled()); // the restored tick enabled the period
        EXPECT_EQ(f->edInicial->Data(), QDate(2026, 1, 1));
        EXPECT_EQ(f->edFinal->Data(), QDate(2026, 1, 31));
        EXPECT_TRUE(f->chPapeis[0]->isChecked());
        EXPECT_TRUE(f->ch_Conjuge->isChecked());
        EXPECT_FALSE(f->ch_Usuario->isChecked());
        QTest::keyClick(f->edNomeInicia, Qt::Key_Escape);
    });
    // another user has his own sections
    sessao.ApelidoUsuario = "SUPERVISOR";
    tela = std::make_unique<TfrmAchaPar>(&dm);
    Localiza(filial, codigo, false, [](TfrmAchaPar* f) {
        EXPECT_FALSE(f->ch_Cliente->isChecked());
        QTest::keyClick(f->edNomeInicia, Qt::Key_Escape);
    });
}

TEST_F(TelaAchaPar, NovoRunsThePartnerRegistrysOpener) {
    NV_REQUIRE_DB();
    int aberturas = 0;
    RegistraCadastroParceiro([&] {
        ++aberturas;
        EXPECT_EQ(FilialParceiroSelecionado(), "NEW");
        EXPECT_EQ(CodigoParceiroSelecionado(), "NEW");
    });
    QString filial, codigo;
    EXPECT_FALSE(Localiza(filial, codigo, true, [](TfrmAchaPar* f) {
        EXPECT_TRUE(f->bt_Novo->isVisibleTo(f));
        QTest::keyClick(f->edNomeInicia, Qt::Key_F10);
    }));
    EXPECT_EQ(aberturas, 1);
    EXPECT_EQ(FilialParceiroSelecionado(), "NEW");

    // F7 hands the current row over without a choice
    EXPECT_FALSE(Localiza(filial, codigo, true, [](TfrmAchaPar* f) {
        EXPECT_EQ(FilialParceiroSelecionado(), ""); // emptied when shown
        f->edNomeInicia->setText("TINTAS");
        QTest::keyClick(f->edNomeInicia, Qt::Key_F4);
        QTest::keyClick(f->GridParceiros, Qt::Key_F7);
    }));
    EXPECT_EQ(CodigoParceiroSelecionado(), "   605");

    // without PermiteNovo the button is hidden and F10 does nothing
    EXPECT_FALSE(Localiza(filial, codigo, false, [](TfrmAchaPar* f) {
        EXPECT_FALSE(f->bt_Novo->isVisibleTo(f));
        QTest::keyClick(f->edNomeInicia, Qt::Key_F10);
        QTest::keyClick(f->edNomeInicia, Qt::Key_Escape);
    }));
    EXPECT_EQ(aberturas, 1);
}

TEST_F(TelaAchaPar, DeactivatedPartnersShowTheInactivePictureAndPhonesTakeDigitsOnly) {
    NV_REQUIRE_DB();
    QString filial, codigo;
    Localiza(filial, codigo, false, [this](TfrmAchaPar* f) {
        f->edNomeInicia->clear();
        f->edNomeContem->setText("A");
        f->rbAtivos[2]->setChecked(true);
        d.script.Answers = {mrYes}; // the slow search is confirmed
        QTest::keyClick(f->edNomeContem, Qt::Key_F4);
        auto* imagens = dynamic_cast<TImagemCelula*>(f->GridParceiros->itemDelegate());
        ASSERT_TRUE(imagens);
        ASSERT_EQ(f->Dm().qrDin_Parceiro.RecordCount(), 2);
        EXPECT_EQ(imagens->IndiceImagem(0), 9);
        EXPECT_EQ(imagens->IndiceImagem(1), 9);

        QTest::keyClicks(f->ed_fone, "11a9-");
        EXPECT_EQ(f->ed_fone->text(), "119");
        EXPECT_EQ(d.script.Beeps, 2);
        QTest::keyClicks(f->ed_codext, "X'1");
        EXPECT_EQ(f->ed_codext->text(), "X1");
        QTest::keyClick(f->edNomeInicia, Qt::Key_Escape);
    });
}

// The look-ups' filter dates take a date typed over the whole box (after Ctrl+A or when the box is
// empty), as well as one typed section by section.
TEST(DataFiltro, TypedDatesReplaceTheBoxWhole) {
    const struct {
        const char* nome;
        QDate antes;
        bool selecionaTudo;
    } casos[] = {{"over a date, after Ctrl+A", QDate(2026, 1, 1), true},
                 {"into an empty box", QDate(), false},
                 {"into an empty box, after Ctrl+A", QDate(), true},
                 {"over a date, from its first section", QDate(2026, 1, 1), false}};
    EnsureApp();
    for (const auto& c : casos) {
        TDataFiltro d;
        d.DefineData(c.antes);
        d.show();
        QApplication::setActiveWindow(&d);
        d.setFocus();
        if (c.selecionaTudo) QTest::keyClick(&d, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&d, QStringLiteral("15032025"));
        EXPECT_EQ(d.Data(), QDate(2025, 3, 15)) << c.nome << " shows " << d.text().toStdString();
    }
}

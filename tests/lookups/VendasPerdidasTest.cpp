// The lost-sales register offscreen: the consumer-sale customer preset, the fields a product or a
// description opens, the user typed as an external code, the checks of OK, a refused login and
// a failed save that write nothing, Esc that abandons the data and closes, and the save.

#include "lookups/AmbienteTela.h"

#include "lookups/NVFVENPE.h"
#include "platform/DBControls.h"
#include "platform/MapListCombo.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test drives the lost-sales form through its handlers and simulated keys, then checks the
// widgets, the scripted messages and the rows in TT_VPE. A description or a product reference
// opens the sale fields, the reason, contact and quantity complete the row, and OK checks the
// typed user before writing. The form works on dm, which works on bde, so setup connects bde
// before building the form and teardown destroys the form first. Exit handlers are called directly
// after setText, because setting text from code moves no focus.
class VendasPerdidas : public AmbienteTela {
  protected:
    void SetUp() override {
        AmbienteTela::SetUp();
        // A skip raised in the base setup only returns from that function, so without this check
        // the form would be built with no database behind it. TearDown still copes, since
        // resetting an empty pointer does nothing.
        if (IsSkipped()) return;
        database_->Configure(bde);
        bde.Connect();
        tela = std::make_unique<TfrmVendasPerdidas>(&dm);
        tela->FormShow();
    }
    void TearDown() override {
        tela.reset();
        AmbienteTela::TearDown();
    }
    int Perdas() { return Db.SelectValue("SELECT COUNT(*) FROM TT_VPE").toInt(); }
    // A description of a product the store does not sell, for the preset consumer.
    void Descreve(const char* texto) {
        tela->edComplemento->setText(QString::fromUtf8(texto));
        tela->edComplementoExit();
    }
    // A choice of the user in a combo.
    static void Escolhe(TMapListCombo* combo, const char* codigo) {
        // Qt emits activated only for a user's choice, not for a value set from code, so the
        // signal is sent by hand for the form's handlers to run.
        combo->SetValue(QString::fromLatin1(codigo));
        Q_EMIT combo->activated(combo->currentIndex());
    }
    void Preenche(const char* quantidade) {
        Escolhe(tela->dbMotivo, "2");
        Escolhe(tela->DBCODCTR, "1");
        // Selecting everything first makes the typed keys replace the quantity already shown
        // instead of being added to it.
        tela->edQTDPerd->selectAll();
        QTest::keyClicks(tela->edQTDPerd, QString::fromLatin1(quantidade));
        tela->edQTDPerdExit();
    }

    // Declaration order matters: dm keeps the address of bde and the form that of dm, and members
    // are destroyed in reverse.
    TDatabase bde{"DBGeral"};
    TdmVendPerd dm{&bde};
    std::unique_ptr<TfrmVendasPerdidas> tela;
};

} // namespace

// Digits alone, after trimming, are padded with zeros to ten places, so " 2 " gives "0000000002".
// One letter, as in "12A", is enough to leave the text as typed, and an empty text stays empty
// instead of becoming ten zeros.
TEST(VendasPerdidasRegras, AUserOfDigitsIsAnExternalCode) {
    EXPECT_EQ(NormalizaUsuario("123"), "0000000123");
    EXPECT_EQ(NormalizaUsuario(" 2 "), "0000000002");
    EXPECT_EQ(NormalizaUsuario("VENDEDOR"), "VENDEDOR");
    EXPECT_EQ(NormalizaUsuario("12A"), "12A");
    EXPECT_EQ(NormalizaUsuario(""), "");
}

TEST_F(VendasPerdidas, TheConsumerPresetAndADescriptionOpenTheFields) {
    NV_REQUIRE_DB();
    EXPECT_EQ(tela->dbFilCli->Value(), "001");
    EXPECT_EQ(tela->CodigoCliente->text(), "1");
    EXPECT_EQ(tela->NOMCLI->text(), "CONSUMIDOR");
    EXPECT_FALSE(tela->GroupVendas->isEnabled());
    EXPECT_FALSE(tela->btOk->isEnabled());

    // F12 with nothing entered does nothing
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_TRUE(d.script.Messages.empty());

    Descreve("TINTA EPÓXI AZUL 18L");
    EXPECT_TRUE(tela->GroupVendas->isEnabled());
    EXPECT_TRUE(tela->btOk->isEnabled());
    // Description and reference exclude each other: once a free description is entered, the
    // reference can no longer be typed.
    EXPECT_FALSE(tela->RefPro->isEnabled());
    EXPECT_EQ(dm.qrVendas.State(), TDataSetState::dsInsert);
    EXPECT_EQ(dm.qrVendas.FieldByName("QTDPER")->AsFloat(), 0.0);

    // a registered reference for another customer
    d.script.Answers = {mrYes};
    // The reply is scripted before the click, so that a question raised inside the handler finds
    // it waiting.
    tela->btDesfazClick();
    tela->CodigoCliente->setText("12");
    tela->CodigoClienteExit();
    EXPECT_EQ(tela->NOMCLI->text(), "MARIA DA SILVA");
    // A customer alone does not open the sale fields; the reference below does.
    EXPECT_FALSE(tela->GroupVendas->isEnabled());
    tela->RefPro->setText("ACR-AZ-18");
    tela->RefProExit();
    EXPECT_EQ(tela->DESMAT->text(), QString::fromUtf8("TINTA ACRÍLICA FOSCA"));
    EXPECT_TRUE(tela->GroupVendas->isEnabled());
}

TEST_F(VendasPerdidas, OkChecksTheUserAndTheRowAndWritesNothingWhenRefused) {
    NV_REQUIRE_DB();
    const int antes = Perdas();
    Descreve("TELHA COLONIAL");
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_EQ(Textos().back(), QString::fromUtf8("Informe o usuário!"));

    tela->edNome->setText("VENDEDOR");
    tela->edSenha->setText("errada");
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_EQ(Textos().back(), QString::fromUtf8("Usuário ou senha não conferem!"));
    EXPECT_EQ(Perdas(), antes);

    // the external code 2 is the seller; quantity 0 and no reason are refused together
    tela->edNome->setText("2");
    tela->edNomeExit();
    EXPECT_EQ(tela->edNome->text(), "0000000002");
    tela->edSenha->setText("vendedor");
    // The contact is chosen here, so the refusal lists just the missing reason and the zero
    // quantity.
    Escolhe(tela->DBCODCTR, "1");
    QTest::keyClick(tela.get(), Qt::Key_F12);
    EXPECT_EQ(
        Textos().back(),
        QString::fromUtf8("Informe um motivo para a não efetivação desta compra\r\nInforme uma quantidade "
                          "perdida.\r\n"));
    EXPECT_EQ(Perdas(), antes);
    EXPECT_TRUE(tela->GroupVendas->isEnabled());
}

TEST_F(VendasPerdidas, TheSaveWritesTheRowOfTheUserAndAFailureKeepsIt) {
    NV_REQUIRE_DB();
    const int antes = Perdas();
    Descreve("TELHA COLONIAL");
    Preenche("12,5");
    tela->edNome->setText("VENDEDOR");
    tela->edSenha->setText("vendedor");

    // a database failure: its message, rolled back, the row kept for another try
    Db.ExecSQL(
        "CREATE FUNCTION pg_temp.recusa() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN RAISE EXCEPTION "
        "'venda recusada'; END $$");
    // Firing after the insert means the row had already reached the table when the exception came,
    // so an unchanged count proves the rollback.
    Db.ExecSQL(
        "CREATE TRIGGER tg_recusa AFTER INSERT ON TT_VPE FOR EACH ROW EXECUTE FUNCTION pg_temp.recusa()");
    tela->btOkClick();
    Db.ExecSQL("DROP TRIGGER tg_recusa ON TT_VPE");
    EXPECT_TRUE(Textos().back().contains("venda recusada"));
    EXPECT_EQ(d.script.Messages.back().type, TMsgDlgType::mtError);
    EXPECT_EQ(Perdas(), antes);
    EXPECT_FALSE(bde.InTransaction());
    EXPECT_FALSE(VendaPerdidaGravada);
    EXPECT_TRUE(tela->btOk->isEnabled());

    // Nothing is filled in again before this second click: the row and the user left by the failed
    // save are enough.
    tela->btOkClick();
    EXPECT_TRUE(VendaPerdidaGravada);
    EXPECT_EQ(tela->result(), QDialog::Accepted);
    EXPECT_EQ(Perdas(), antes + 1);
    const auto r =
        Db.ExecuteNamed("SELECT CODFIL, SEQUEN, COMPLE, QTDPER, CODVPE, FILCLI, CODCLI, FILVDD, CODVDD, "
                        "DATVPE, CODCTR, FILMAT FROM TT_VPE WHERE COMPLE = 'TELHA COLONIAL'");
    ASSERT_EQ(r->Rows(), 1);
    EXPECT_EQ(r->Value(0, 0).toString(), "001");
    EXPECT_FALSE(r->IsNull(0, 1));
    EXPECT_EQ(r->Value(0, 3).toDouble(), 12.5);
    EXPECT_EQ(r->Value(0, 4).toInt(), 2);
    // Codes are stored right-aligned with blanks, six wide for the customer and three for the
    // seller, so "1" becomes "     1" and "2" becomes "  2".
    EXPECT_EQ(r->Value(0, 6).toString(), "     1");
    EXPECT_EQ(r->Value(0, 8).toString(), "  2");
    EXPECT_EQ(r->Value(0, 9).toDateTime(), QDateTime(QDate(2026, 3, 20), QTime(0, 0)));
    EXPECT_EQ(r->Value(0, 10).toInt(), 1);
    // A free description names no registered product, so the product's branch stays null.
    EXPECT_TRUE(r->IsNull(0, 11));
}

TEST_F(VendasPerdidas, EscWithDataAsksAndYesCloses) {
    NV_REQUIRE_DB();
    // The form must be visible first, or the later check that Esc hid it would prove nothing.
    tela->show();
    Descreve("TELHA COLONIAL");
    d.script.Answers = {mrNo};
    QTest::keyClick(tela.get(), Qt::Key_Escape);
    EXPECT_EQ(Textos().back(),
              QString::fromUtf8(
                  "Foi informado dados para venda não efetivada. Deseja abandonar estas informações?"));
    EXPECT_TRUE(tela->isVisible());
    EXPECT_TRUE(tela->GroupVendas->isEnabled());

    d.script.Answers = {mrYes};
    QTest::keyClick(tela.get(), Qt::Key_Escape);
    EXPECT_FALSE(tela->isVisible());
    EXPECT_EQ(tela->result(), QDialog::Rejected);
    EXPECT_FALSE(dm.qrVendas.Active());
    EXPECT_TRUE(tela->edComplemento->text().isEmpty());
}

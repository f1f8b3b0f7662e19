// Prescriptions: the look-up by number with its chooser, and the register, against the demo
// store's two prescriptions numbered 445566.

#include "AmbienteTela.h"

#include "lookups/NVDCDRCT.h"
#include "lookups/NVFCDRCT.h"
#include "lookups/NVFSELFC.h"
#include "lookups/NVUListasPedido.h"
#include "platform/MapListCombo.h"
#include "platform/Query.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class Receitas : public AmbienteTela {
  protected:
    // Tests compare this count before and after a step to show whether a prescription was really
    // written.
    int Linhas() {
        auto q = AbreConsulta(&uni, {"SELECT COUNT(*) FROM TT_RCT"});
        return q->Fields(0)->AsInteger();
    }
};

TEST_F(Receitas, TheChooserOpensForEveryMatchAndItsOutcomeIsTheAnswer) {
    NV_REQUIRE_DB();
    TdmCadRct dm(&uni);
    TLocalizaReceita regra(dm);
    int escolhas = 0;
    TEscolhaReceita como = TEscolhaReceita::Escolhida;
    // The chooser's window is replaced by a function that counts its calls and answers with the
    // outcome set in "como". It captures by reference, so each case can change the answer without
    // installing it again.
    regra.MostraEscolha = [&] {
        ++escolhas;
        return como;
    };
    const int antes = Linhas();
    struct Caso {
        TEscolhaReceita como;
        bool resposta;
        QString codfil, sequen, nompac;
    } casos[] = {
        {TEscolhaReceita::Escolhida, true, "001", "         2", "JOÃO PEDRO SOUZA"}, // first by patient
        {TEscolhaReceita::Nova, false, "", "", ""},
        {TEscolhaReceita::Desfeita, true, "xxx", "xxx", "xxx"},
    };
    for (const Caso& c : casos) {
        como = c.como;
        // The three texts start with a marker so that the case of a new prescription shows them
        // being cleared, not merely left alone.
        QString codfil = "ant", sequen = "ant", nompac = "ant";
        // The blanks around the number do not keep it from being found.
        EXPECT_EQ(regra.LocalizaReceita(false, false, " 445566 ", codfil, sequen, nompac), c.resposta);
        EXPECT_EQ(QStringList({codfil, sequen, nompac}), QStringList({c.codfil, c.sequen, c.nompac}));
    }
    EXPECT_EQ(escolhas, 3);
    EXPECT_EQ(Linhas(), antes); // "xxx" is never written

    // one match still opens the chooser
    const TChaveReceita nova = dm.Grava({"001", "778899", QDate(2026, 12, 1), "ANA LIMA", "112233"});
    EXPECT_FALSE(nova.Sequen.trimmed().isEmpty()); // given by the table's trigger
    QString codfil, sequen, nompac;
    como = TEscolhaReceita::Escolhida;
    // A chooser is shown even for a single match, so the counter goes from 3 to 4.
    EXPECT_TRUE(regra.LocalizaReceita(false, false, "778899", codfil, sequen, nompac));
    EXPECT_EQ(escolhas, 4);
    EXPECT_EQ(sequen, nova.Sequen);

    // just registered: the newest of the number, no chooser; the kind decides the numbering
    codfil = sequen = nompac = QString();
    // The first argument ends up in GeraNumeroReceita and the second says that the prescription
    // was just registered, which skips the chooser.
    EXPECT_TRUE(regra.LocalizaReceita(true, true, "445566", codfil, sequen, nompac));
    EXPECT_EQ(nompac, "JOÃO PEDRO SOUZA");
    EXPECT_EQ(escolhas, 4);
    EXPECT_TRUE(dm.GeraNumeroReceita);
    codfil = sequen = QString();
    // No prescription has this number, so the answer is false; the kind's setting is still passed
    // on to the data module.
    EXPECT_FALSE(regra.LocalizaReceita(false, true, "000", codfil, sequen, nompac));
    EXPECT_FALSE(dm.GeraNumeroReceita);
}

TEST_F(Receitas, TheRegisterAppendsOneCheckedPrescription) {
    NV_REQUIRE_DB();
    sessao.FilialAtual = "001";
    TdmCadRct dm(&uni);
    TfrmCadRct f(&dm);
    EXPECT_FALSE(f.ed_numrct->isEnabled()); // opens empty
    EXPECT_TRUE(f.bt_novo->isEnabled());
    f.Novo();
    EXPECT_EQ(f.ed_numrct->text(), ""); // no document open: typed by the user
    EXPECT_EQ(f.cb_datrct->date(), QDate(2026, 3, 20));
    // The letter is refused with a beep and the digits around it are kept. The one typed in the
    // next field makes the second beep.
    QTest::keyClicks(f.ed_numrct, "12a3");
    QTest::keyClicks(f.ed_rg_pac, "x9");
    EXPECT_EQ(f.ed_numrct->text(), "123");
    EXPECT_EQ(f.ed_rg_pac->text(), "9");
    EXPECT_EQ(d.script.Beeps, 2);
    QTest::keyClick(&f, Qt::Key_F10); // a new prescription is already under way
    EXPECT_EQ(f.ed_numrct->text(), "123");
    // With this field emptied two values are missing, and the check reports both in one message
    // instead of stopping at the first.
    f.ed_rg_pac->clear();
    const int antes = Linhas();
    EXPECT_FALSE(f.Ok());
    EXPECT_EQ(Textos().value(0), "Informe o nome do Paciente\rInforme o RG do Paciente\r");
    // a database error keeps the row for correction
    ExecutaSQL(&uni, {"ALTER TABLE TT_RCT ADD CONSTRAINT CK_TESTE CHECK (NOMPAC <> 'RECUSADO')"});
    f.ed_nompac->setText("RECUSADO");
    f.ed_rg_pac->setText("55");
    EXPECT_FALSE(f.Ok());
    EXPECT_TRUE(Textos().value(1).startsWith("Não foi possível gravar receita.\n"));
    EXPECT_TRUE(f.ed_nompac->isEnabled());
    EXPECT_EQ(f.ed_numrct->text(), "123");
    EXPECT_EQ(Linhas(), antes);
    // Correcting the name is enough: the number and the RG are still in the row after the refusal,
    // so the same prescription can be sent again.
    f.ed_nompac->setText("CARLOS DIAS");
    ASSERT_TRUE(f.Ok());
    EXPECT_EQ(f.FNumeroReceita, "123");
    EXPECT_EQ(Linhas(), antes + 1);
    EXPECT_FALSE(f.ed_numrct->isEnabled());

    // a kind that generates numbers, with the open document's buyer
    dm.GeraNumeroReceita = true;
    // Both the numbering and the buyer are set before Novo, which fills the fields from them.
    // First name and surname are joined with a blank.
    f.Pedido = {true, "999", "MARIA", "SOUZA", "445"};
    f.Novo();
    EXPECT_TRUE(f.ed_numrct->text().startsWith("RCE"));
    EXPECT_EQ(f.ed_nompac->text(), "MARIA SOUZA");
    EXPECT_EQ(f.ed_rg_pac->text(), "445");
    EXPECT_TRUE(f.Ok());
    EXPECT_TRUE(f.FNumeroReceita.startsWith("RCE"));
    // Desfaz drops a new one
    f.Novo();
    // The count stays at two above the start: the typed number and the generated one were stored,
    // this third one was not.
    f.Desfaz();
    EXPECT_EQ(f.ed_numrct->text(), "");
    EXPECT_EQ(Linhas(), antes + 2);
}

// ---- SelfColor productions on screen ----

TEST_F(Receitas, AProductionWithOnlyZeroColorantsIsRefusedAndAGoodOneIsHanded) {
    NV_REQUIRE_DB();
    TdmSelfColor dm(&uni);
    TfrmSelfColor f(&dm);
    QStringList lista;
    // This runs in place of the user while the form is modal. A dialog of another kind is simply
    // cancelled.
    d.script.OnModal = [&](QDialog* dlg) {
        auto* s = dynamic_cast<TfrmSelfColor*>(dlg);
        if (!s) return int(mrCancel);
        s->dtde->DefineData(QDate(2026, 5, 10));
        // A start date without an end date counts as an inverted period, so the form warns and the
        // search is not run, which leaves the dataset closed.
        s->btPesquisar->click(); // "Até:" blank
        EXPECT_FALSE(dm.qr_BaseCor.Active());
        s->dtate->DefineData(QDate(2026, 5, 10));
        s->btPesquisar->click();
        EXPECT_EQ(dm.qr_BaseCor.RecordCount(), 2);
        // The last row is the production whose colorants are zero or null. OK warns and keeps the
        // form open, so the other row can be tried in the same session.
        dm.qr_BaseCor.Last();
        s->btOK->click();
        EXPECT_NE(s->result(), QDialog::Accepted);
        dm.qr_BaseCor.First();
        s->btOK->click();
        return s->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
    };
    ASSERT_TRUE(f.SelecionaFabricacoes(lista, QString(), "001"));
    EXPECT_EQ(Textos(),
              QStringList({"Data inicial maior que data final.", "Produção não contém nenhum item"}));
    // The list holds the production and its two colorants above zero, written as fixed-width lines
    // that LeFabricacao can read back.
    ASSERT_EQ(lista.size(), 3);
    TLinhaFabricacao l;
    ASSERT_TRUE(ListasPedido::LeFabricacao(lista[2], l));
    EXPECT_EQ(l.NumIte, "3");
    EXPECT_EQ(l.Quantidade, 0.5);
    // The form closes its search on the way out, so the next opening does not start with old rows.
    EXPECT_FALSE(dm.qr_BaseCor.Active());
}

} // namespace

// The pharmacy page: codes typed into a row, repeated rows, the two searches and their OK.
#include "partners/NVDCDPAR.h"
#include "partners/NVDLCFarmacia.h"
#include "partners/NVFLCFarmacia.h"
#include "ApoioParceiro.h"
#include "platform/Dialogs.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <gtest/gtest.h>

// Runs the drug and disease rows of the pharmacy page against a test database, with partner 001 /
// "    12" opened in SetUp. A typed code goes through ConfereCodigoFarmacia, which uses a search
// object to fill the row or clear it; a search can also be run directly, and its choice is then
// written to the row by EscolheFarmacia. Scripted dialogs record the messages, which the tests
// compare as plain texts.
class FarmaciaParceiro : public ParceiroDbTest {
  protected:
    void SetUp() override {
        ParceiroDbTest::SetUp();
        // A skip in the base SetUp only leaves that function, so without this return the queries
        // would be opened with no database behind them.
        if (IsSkipped()) return;
        for (TQuery* q : {&dm->Clientes, &dm->qrdoe, &dm->qrdru})
            abre(*q, "001", "    12");
    }
    QStringList textos() const {
        QStringList t;
        for (const auto& m : dlg.script.Messages)
            t << m.text;
        return t;
    }
    TScopedDialogs dlg;
};

TEST_F(FarmaciaParceiro, ATypedCodeShowsItsDescriptionOrIsClearedWhenItDoesNotExist) {
    NV_REQUIRE_DB();
    Tdmlccid doencas(&Db);
    Tdmlcdro remedios(&Db);
    struct Caso {
        TQuery* lista;
        TdmPesquisaFarmacia* pesquisa;
        const char* codigo;
        const char* descricao; // null: the code does not exist
    } casos[] = {
        {&dm->qrdoe, &doencas, "J45", "ASMA"},
        {&dm->qrdoe, &doencas, "X99", nullptr},
        {&dm->qrdoe, &doencas, "J45' OR '1'='1", nullptr},
        {&dm->qrdru, &remedios, "1001", "METFORMINA 850 MG"},
        {&dm->qrdru, &remedios, "9999", nullptr},
        {&dm->qrdru, &remedios, "12A", nullptr}, // not a number: no drug, no server error
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        // One script serves all the cases, so texts left from an earlier case would make the exact
        // comparison below fail.
        dlg.script.Messages.clear();
        c.lista->Append();
        // For J45' OR '1'='1 the answer must be false: the quotes have to count as part of the
        // code, or the condition would match every disease.
        EXPECT_EQ(dm->ConfereCodigoFarmacia(*c.lista, *c.pesquisa, QString::fromUtf8(c.codigo)),
                  c.descricao != nullptr);
        if (c.descricao) {
            EXPECT_EQ(c.lista->FieldByName(c.pesquisa->ColunaCodigo())->AsString(),
                      QString::fromUtf8(c.codigo));
            EXPECT_EQ(c.lista->FieldByName(c.pesquisa->ColunaDescricao())->AsString(), c.descricao);
            EXPECT_TRUE(dlg.script.Messages.empty());
        } else {
            EXPECT_TRUE(c.lista->FieldByName(c.pesquisa->ColunaCodigo())->IsNull());
            EXPECT_EQ(textos(), QStringList{"Código não existe!"});
        }
        // Drops the appended row, so each case starts on a fresh one and nothing is posted.
        c.lista->Cancel();
    }
    // a new row carries the partner, the working branch and the user
    dm->qrdru.Append();
    // "001" plus the code right-aligned to six characters, hence the four blanks before 12.
    EXPECT_EQ(campo(dm->qrdru, "FILCLI")->AsString() + campo(dm->qrdru, "CODCLI")->AsString(), "001    12");
    dm->qrdru.Cancel();
}

TEST_F(FarmaciaParceiro, ARepeatedDrugOrDiseaseIsDroppedAndARowWithoutCodeVanishes) {
    NV_REQUIRE_DB();
    const int remedios = dm->qrdru.RecordCount();
    dm->qrdru.Append();
    campo(dm->qrdru, "CODDRO")->SetAsInteger(1002); // already in use
    dm->qrdru.Post();
    EXPECT_EQ(dm->qrdru.RecordCount(), remedios);
    EXPECT_EQ(textos(), QStringList{"Remédios em Uso já existe! Será apagado."});
    // No code is set here: the row goes without a message, so the count stays at the one told for
    // drug 1002.
    dm->qrdru.Append();
    dm->qrdru.Post();
    EXPECT_EQ(dm->qrdru.RecordCount(), remedios);
    EXPECT_EQ(dlg.script.Messages.size(), 1u);

    dm->qrdoe.Append();
    campo(dm->qrdoe, "CODCID")->SetAsString("J45");
    dm->qrdoe.Post();
    dm->qrdoe.Append();
    campo(dm->qrdoe, "CODCID")->SetAsString("J45");
    dm->qrdoe.Post();
    EXPECT_EQ(dlg.script.Messages.back().text, "Doenças Crônicas já existe! Será apagado.");
    // Locate stops at the first match, so this shows that the first J45 survived when the repeat
    // was dropped.
    EXPECT_EQ(dm->qrdoe.Locate("CODCID", "J45") ? 1 : 0, 1);
}

TEST_F(FarmaciaParceiro, TheSearchesTakeTheirConditionsAndOkWithoutResultChangesNothing) {
    NV_REQUIRE_DB();
    using P = TdmPesquisaFarmacia::TPesquisa;
    Tdmlccid doencas(&Db);
    Tdmlcdro remedios(&Db);
    // blanks alone are a condition for drugs only
    EXPECT_EQ(doencas.Pesquisa("", "   "), P::SemCondicao);
    EXPECT_EQ(doencas.Pesquisa("", ""), P::SemCondicao);
    EXPECT_EQ(remedios.Pesquisa("", ""), P::SemCondicao);
    // Three blanks are searched for as typed and no drug name holds them in a row, while the
    // disease search above treats them as no condition.
    EXPECT_EQ(remedios.Pesquisa("", "   "), P::SemResultado);
    EXPECT_EQ(remedios.Pesquisa("", " "), P::Encontrada); // names with a blank
    EXPECT_EQ(doencas.Pesquisa("DIABETES", "NAO"), P::Encontrada);
    EXPECT_EQ(doencas.qrPes.RecordCount(), 1);
    EXPECT_TRUE(doencas.EscolheAtual());
    EXPECT_EQ(doencas.CodigoEscolhido + "/" + doencas.DescricaoEscolhida,
              "E14/DIABETES MELLITUS NAO ESPECIFICADO");
    EXPECT_EQ(doencas.Pesquisa("ASMA' OR 'X'='X", ""), P::SemResultado);

    // the dialog: an empty search is refused; OK without a result cancels
    EnsureApp();
    // The form is a widget, so the application object must exist before it is built.
    Tfrmlcdro f(&Db);
    f.edContem->setText("");
    f.btPesquisarClick();
    EXPECT_EQ(textos().back(), "Selecione pelo menos uma condição!");
    f.edInicia->setText("XYZ");
    f.btPesquisarClick();
    EXPECT_EQ(textos().back(), "Nenhum Pedido satisfaz a condição de pesquisa!");
    f.btOKClick();
    EXPECT_EQ(f.result(), int(QDialog::Rejected));
    f.edInicia->setText("LOSAR");
    f.btPesquisarClick();
    f.btOKClick();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(f.dm().CodigoEscolhido, "1002");
    // The dialog only holds the choice; this call puts the drug's description into the row.
    dm->EscolheFarmacia(dm->qrdru, f.dm());
    EXPECT_EQ(campo(dm->qrdru, "DESDRO")->AsString(), "LOSARTANA POTASSICA 50 MG");
}

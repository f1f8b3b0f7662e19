// The postal-code component over five address editors, offscreen, with its dialog driven by the
// scripted modal hook.
#include "partners/NVDCDPAR.h"
#include "partners/NVFBuscaEndereco.h"
#include "partners/NVUBuscaCep.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Dialogs.h"
#include "platform/SysUtils.h"
#include "support/GuiApp.h"
#include "support/TestDb.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Plays the user in the address search that Executa opens, then checks what reached the Enderecos
// data set. SetUp opens one partner's addresses and binds five editors to the current row; the
// component takes its search text from them, and an accepted choice ends up in the row's fields.
// OnModal stands in for the modal loop, so the whole conversation with the dialog happens inside
// the hook, and resultado turns the dialog's own result into the modal result the hook must
// return. Accepted values stay pending on the row, so the test cancels them before the next
// search.
int resultado(const QDialog* d) {
    return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
}

} // namespace

class BuscaCep : public DbTest {
  protected:
    void SetUp() override {
        EnsureApp();
        DbTest::SetUp();
        if (IsSkipped()) return;
        tela = std::make_unique<QWidget>();
        dm = std::make_unique<TdmParceiro>(&Db);
        TQuery& e = dm->Enderecos;
        e.ParamByName("FILCLI")->SetAsString("001");
        e.ParamByName("CODCLI")->SetAsString("    12");
        e.Open();
        // Each pair holds the address of a fixture pointer, so the loop stores every new editor in
        // the member the tests use.
        const std::pair<TDBEdit**, const char*> editores[] = {{&cep, "CODCEP"},
                                                              {&codlog, "CODLOG"},
                                                              {&endereco, "ENDERE"},
                                                              {&complemento, "COMPLE"},
                                                              {&bairro, "BAIRRO"}};
        for (const auto& [editor, campo] : editores) {
            *editor = new TDBEdit(tela.get());
            (*editor)->SetDataSource(&dm->SrcEnderecos);
            (*editor)->SetDataField(campo);
        }
        componente = std::make_unique<TNVBuscaCep>("NVBuscaCep", &Db);
        componente->Cep = cep;
        componente->CodLog = codlog;
        componente->Endereco = endereco;
        componente->Complemento = complemento;
        componente->Bairro = bairro;
    }
    void TearDown() override {
        // The component refers to the editors, the window owns them and they are bound to a data
        // source inside dm, so the teardown goes from user to owner.
        componente.reset();
        tela.reset();
        dm.reset();
    }
    QString end(const char* c) { return dm->Enderecos.FieldByName(c)->AsString(); }

    std::unique_ptr<TdmParceiro> dm;
    std::unique_ptr<QWidget> tela;
    TDBEdit *cep = nullptr, *codlog = nullptr, *endereco = nullptr, *complemento = nullptr, *bairro = nullptr;
    std::unique_ptr<TNVBuscaCep> componente;
    TScopedDialogs dlg;
};

TEST_F(BuscaCep, AnEditorRemovedFromItsFormIsNamedBeforeAnythingRuns) {
    NV_REQUIRE_DB();
    // With these two gone the message names Endereco, so it is checked before Bairro; once codlog
    // is gone as well, CodLog is named ahead of both.
    delete endereco;
    delete bairro;
    int dialogos = 0;
    dlg.script.OnModal = [&](QDialog*) {
        ++dialogos;
        return int(mrCancel);
    };
    try {
        componente->Executa(true, true, true);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Informe a propriedade Endereco para o componente: NVBuscaCep!");
    }
    delete codlog;
    try {
        componente->Executa(true, true, true);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Informe a propriedade CodLog  para o componente: NVBuscaCep!");
    }
    EXPECT_EQ(dialogos, 0);
    // The refusal comes before the row is put in edit, so a caller has nothing to cancel.
    EXPECT_EQ(dm->Enderecos.State(), TDataSetState::dsBrowse);
}

TEST_F(BuscaCep, TheDialogSearchesByPostalCodeOrByStreetAndFillsTheChosenRow) {
    NV_REQUIRE_DB();
    // the first five digits alone: the postal-code page, filled in and searched with F4
    codlog->clear();
    QStringList vistos;
    dlg.script.OnModal = [&](QDialog* d) {
        auto* f = dynamic_cast<TfrmBuscaEndereco*>(d);
        if (!f) return int(mrCancel);
        vistos << f->windowTitle()
               << f->edCep->text() + "|" + f->edCodLog->text() + "|" + f->edEnderecoCep->text();
        // One digit where three are required stops the search; with the field cleared again, the
        // five digits 01423 are enough to find one row.
        f->edCodLog->setText("6");
        f->btBuscaPorCep->click();
        vistos << (dlg.script.Messages.empty() ? QString() : dlg.script.Messages.back().text);
        f->edCodLog->clear();
        // Sent to the edit and not to the button, so the shortcut has to work while the user is
        // typing there.
        QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
        QCoreApplication::sendEvent(f->edCep, &f4);
        vistos << QString::number(f->Grid->model()->rowCount());
        f->btOk->click();
        return resultado(d);
    };
    EXPECT_TRUE(componente->Executa(true, true, true));
    EXPECT_EQ(vistos, QStringList({"Busca Endereço por Cep", "01423||RUA DAS FLORES",
                                   "Informe três dígitos para o Logradouro!", "1"}));
    EXPECT_EQ(end("CODCEP") + end("CODLOG") + "|" + end("ENDERE") + "|" + end("COMPLE") + "|" + end("BAIRRO"),
              "01423001|RUA DAS FLORES|APTO 12 ATE 600|JARDIM PAULISTA");
    dm->Enderecos.Cancel();

    // no postal code: the street page with the street text; state and city are required
    cep->clear();
    endereco->setText("SÃO JOÃO");
    vistos.clear();
    dlg.script.Messages.clear();
    dlg.script.OnModal = [&](QDialog* d) {
        auto* f = dynamic_cast<TfrmBuscaEndereco*>(d);
        if (!f) return int(mrCancel);
        vistos << f->windowTitle() << f->edEndereco->text();
        // The button is pressed three times: without a state, with SP but no city, and with both.
        // The first two presses each leave a message, and the third one searches.
        f->btBuscaPorEnd->click();
        f->cbEstado->SetValue("SP");
        f->cbEstadoCloseUp();
        f->btBuscaPorEnd->click();
        f->cbCidade->SetValue("3550308");
        f->btBuscaPorEnd->click();
        vistos << QString::number(f->Grid->model()->rowCount());
        // Index 1 is the second of the two rows found; moving to it shows its own complement, and
        // F12 then accepts that row.
        f->Grid->setCurrentIndex(f->Grid->model()->index(1, 0));
        vistos << f->edComplemento->text();
        QKeyEvent f12(QEvent::KeyPress, Qt::Key_F12, Qt::NoModifier);
        QCoreApplication::sendEvent(f->edEndereco, &f12);
        return resultado(d);
    };
    EXPECT_TRUE(componente->Executa(true, true, true));
    EXPECT_EQ(vistos, QStringList({"Busca Cep por Endereço", "SÃO JOÃO", "2", "DE 601 AO FIM"}));
    QStringList mensagens;
    for (const auto& m : dlg.script.Messages)
        mensagens << m.text;
    EXPECT_EQ(mensagens, QStringList({"É necessário informar o Estado!", "É necessário informar a Cidade!"}));
    EXPECT_EQ(end("CODCEP") + end("CODLOG") + "|" + end("ENDERE") + "|" + end("BAIRRO"),
              "01035000|AVENIDA SAO JOAO|SANTA IFIGÊNIA");

    // cancelled: nothing written
    dm->Enderecos.Cancel();
    cep->clear();
    dlg.script.OnModal = [](QDialog*) { return int(mrCancel); };
    // True although the dialog was cancelled, so the return value does not tell a caller whether
    // an address was chosen.
    EXPECT_TRUE(componente->Executa(true, true, true));
    EXPECT_EQ(end("CODCEP") + end("CODLOG"), "01423001");
}

// The periphery's windows offscreen with scripted answers: the doctors' search with the registry
// it offers when nothing is found, and the lost-sale reason asked by the save.

#include "TelaPedidoTeste.h"
#include "foundation/NVDDOMIN.h"
#include "order/NVFCADDOU.h"
#include "order/NVFLCDOU.h"
#include "order/NVFVPEORC.h"
#include "platform/DBControls.h"
#include "platform/MapListCombo.h"
#include "support/GuiApp.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

namespace {

struct TelasPeriferiaTeste : TelaPedidoTeste {
    TUniConnection uni{"Db"};
    std::unique_ptr<TdmDominio> dominio;
    TdmDominio* dominioAnterior = nullptr;

    void SetUp() override {
        TelaPedidoTeste::SetUp();
        if (IsSkipped()) return;
        EnsureApp();
        database_->Configure(uni);
        uni.Connect();
        dominio = std::make_unique<TdmDominio>(&uni);
        dominioAnterior = dmDominio;
        dmDominio = dominio.get();
    }
    void TearDown() override {
        dmDominio = dominioAnterior;
        dominio.reset();
        TelaPedidoTeste::TearDown();
    }
    // Each modal window goes to the action of its type; the result is what the action left.
    template <class T> static bool Responde(QDialog* d, const std::function<void(T*)>& Acao) {
        auto* f = dynamic_cast<T*>(d);
        if (!f) return false;
        d->setResult(QDialog::Rejected);
        Acao(f);
        return true;
    }
    static int Resultado(QDialog* d) { return d->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel); }
    static void Tecla(QWidget* w, int Tecla) {
        QKeyEvent e(QEvent::KeyPress, Tecla, Qt::NoModifier);
        QCoreApplication::sendEvent(w, &e);
    }
    static void Preenche(Tfrmcaddou* r, const QString& Filial, const QString& Nome, const QString& CRM,
                         const QString& UF) {
        r->cbFilial->SetValue(Filial);
        r->edNome->setText(Nome);
        r->edCRM->setText(CRM);
        r->cbUF->SetValue(UF);
    }
};

// A part of the name finds the doctor anywhere in it; OK takes the row shown; no condition
// warns; Esc chooses nothing.
TEST_F(TelasPeriferiaTeste, PesquisaDeMedicos) {
    NV_REQUIRE_DB();
    dialogos.script.OnModal = [&](QDialog* d) {
        Responde<Tfrmlcdou>(d, [&](Tfrmlcdou* f) {
            EXPECT_EQ(f->windowTitle(), "Pesquisa Médicos");
            f->btPesquisar->click();
            EXPECT_FALSE(f->gd->isEnabled());
            f->edContem->setText("ALVES");
            Tecla(f->edContem, Qt::Key_F12); // F12 in a search box searches
            ASSERT_EQ(f->gd->rowCount(), 1);
            EXPECT_TRUE(f->gd->isEnabled());
            EXPECT_EQ(f->gd->item(0, 0)->text(), "52311-RJ");
            Tecla(f->gd, Qt::Key_Return);
        });
        return Resultado(d);
    };
    TMedicoEscolhido m;
    {
        Tfrmlcdou busca(&Db);
        ASSERT_TRUE(busca.LocalizaMedico(m));
    }
    EXPECT_EQ(m.NOMDOU, "ROBERTO ALVES LIMA");
    EXPECT_EQ(m.CODCRM, "52311-RJ");
    EXPECT_EQ(m.CODFIL, "001");
    EXPECT_FALSE(m.SEQUEN.trimmed().isEmpty());
    EXPECT_EQ(Mensagens(), QStringList{"Selecione pelo menos uma condição!"});

    dialogos.script.OnModal = [&](QDialog* d) {
        Responde<Tfrmlcdou>(d, [&](Tfrmlcdou* f) {
            f->edInicia->setText("MARIA");
            f->btPesquisar->click();
            Tecla(f, Qt::Key_Escape);
        });
        return Resultado(d);
    };
    TMedicoEscolhido nenhum;
    Tfrmlcdou busca(&Db);
    EXPECT_FALSE(busca.LocalizaMedico(nenhum));
    EXPECT_TRUE(nenhum.NOMDOU.isEmpty());
}

// A search without result offers the registry, which opens empty to append; what it saves is
// searched by its name and listed.
TEST_F(TelasPeriferiaTeste, NenhumMedicoOfereceORegistro) {
    NV_REQUIRE_DB();
    int registros = 0;
    dialogos.script.OnModal = [&](QDialog* d) {
        Responde<Tfrmcaddou>(d, [&](Tfrmcaddou* r) {
            ++registros;
            EXPECT_EQ(r->windowTitle(), "Cadastro de Médicos");
            EXPECT_TRUE(r->edNome->isEnabled());
            EXPECT_TRUE(r->edNome->text().isEmpty());
            EXPECT_TRUE(r->cbFilial->Value().isEmpty());
            EXPECT_FALSE(r->bt_novo->isEnabled());
            EXPECT_EQ(r->edCRM->maxLength(), 6);
            r->cbUF->SetValue("MG");
            r->bt_ok->click();
            EXPECT_TRUE(r->bt_ok->isEnabled()); // refused: still being entered
            // Esc drops the doctor, F10 starts another
            Tecla(r->edNome, Qt::Key_Escape);
            EXPECT_FALSE(r->edNome->isEnabled());
            Tecla(r, Qt::Key_F10);
            EXPECT_TRUE(r->edNome->isEnabled());
            Preenche(r, "001", "Clara Nunes", "55501", "MG");
            Tecla(r->edCRM, Qt::Key_F12);
            EXPECT_FALSE(r->edNome->isEnabled());
            EXPECT_TRUE(r->bt_novo->isEnabled());
            Tecla(r, Qt::Key_Space); // nothing being entered: any key closes
        });
        Responde<Tfrmlcdou>(d, [&](Tfrmlcdou* f) {
            f->edInicia->setText("CLARA");
            f->edContem->setText("X");
            dialogos.script.Answers = {mrYes};
            f->btPesquisar->click();
            EXPECT_EQ(f->edInicia->text(), "CLARA NUNES");
            EXPECT_TRUE(f->edContem->text().isEmpty());
            ASSERT_EQ(f->gd->rowCount(), 1);
            EXPECT_EQ(f->gd->item(0, 1)->text(), "Clara Nunes");
            f->btOK->click();
        });
        return Resultado(d);
    };
    TMedicoEscolhido m;
    Tfrmlcdou busca(&Db);
    ASSERT_TRUE(busca.LocalizaMedico(m));
    EXPECT_EQ(registros, 1);
    EXPECT_EQ(m.CODCRM, "55501-MG");
    EXPECT_EQ(Mensagens(),
              QStringList({"Nenhum médico satisfaz a condição de pesquisa!\rDeseja incluir um novo "
                           "registro?",
                           "Informe a Filial\rInforme o nome\rInforme o CRM\r"}));
    EXPECT_EQ(dialogos.script.Messages[1].type, TMsgDlgType::mtWarning);
    exec("DELETE FROM TT_DOU WHERE NOMDOU = 'Clara Nunes'");
}

// A doctor the database refuses is not kept and stays on screen to be mended and saved again;
// declining the registry lists nothing.
TEST_F(TelasPeriferiaTeste, MedicoRecusadoFicaEditavel) {
    NV_REQUIRE_DB();
    exec("ALTER TABLE TT_DOU ADD CONSTRAINT CK_DOU_TESTE CHECK (NOMDOU <> 'RECUSADO')");
    struct TDesfaz {
        TelasPeriferiaTeste& t;
        ~TDesfaz() { t.exec("ALTER TABLE TT_DOU DROP CONSTRAINT CK_DOU_TESTE"); }
    } desfaz{*this};
    Tfrmcaddou registro(&Db);
    registro.DefineModoNovo(true);
    dialogos.script.OnModal = [&](QDialog* d) {
        Responde<Tfrmcaddou>(d, [&](Tfrmcaddou* r) {
            Preenche(r, "001", "RECUSADO", "1", "SP");
            r->bt_ok->click();
            EXPECT_TRUE(r->edNome->isEnabled());
            EXPECT_TRUE(r->NomeGravado().isEmpty());
            r->edNome->setText("ACEITO DEPOIS");
            r->bt_ok->click();
        });
        return Resultado(d);
    };
    EXPECT_EQ(registro.Cadastra(), "ACEITO DEPOIS");
    ASSERT_EQ(dialogos.script.Messages.size(), 1u);
    EXPECT_TRUE(dialogos.script.Messages[0].text.startsWith("Não foi Possível Gravar Médico.\n"));
    EXPECT_EQ(dialogos.script.Messages[0].type, TMsgDlgType::mtError);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TT_DOU WHERE NOMDOU IN ('RECUSADO', 'ACEITO DEPOIS')"), "1");
    exec("DELETE FROM TT_DOU WHERE NOMDOU = 'ACEITO DEPOIS'");

    dialogos.script.Messages.clear();
    dialogos.script.OnModal = [&](QDialog* d) {
        Responde<Tfrmlcdou>(d, [&](Tfrmlcdou* f) {
            f->edInicia->setText("NINGUEM");
            dialogos.script.Answers = {mrNo};
            f->btPesquisar->click();
            EXPECT_EQ(f->gd->rowCount(), 0);
            f->btOK->click();
        });
        return Resultado(d);
    };
    TMedicoEscolhido m;
    Tfrmlcdou busca(&Db);
    EXPECT_FALSE(busca.LocalizaMedico(m));
    EXPECT_EQ(dialogos.script.Messages.size(), 1u);
}

// OK without a reason keeps the dialog open; with one it closes and the reason and the note are
// on the header; any other way out answers no, and a second question while one shows passes.
TEST_F(TelasPeriferiaTeste, MotivoDaVendaPerdida) {
    NV_REQUIRE_DB();
    TTransactionGuard desfaz(&Db);
    Cria();
    const TChavePedido chave = CriaDocumentoTeste(Db, TDocumentoTeste());
    dm->AbreQueryPedido(chave.CODFIL, chave.TIPPED, chave.NUMPED);
    int modais = 0;
    dialogos.script.OnModal = [&](QDialog* d) {
        ++modais;
        Responde<TfrmVendasPerdidasOrc>(d, [&](TfrmVendasPerdidasOrc* f) {
            EXPECT_EQ(f->windowTitle(), "Venda Perdida");
            EXPECT_TRUE(PerguntaVendaPerdida(&dm->ds_Pedido)); // already showing: no second one
            EXPECT_EQ(CodigosItens(f->dbMotivo->Items()), QSet<QString>({"1", "2", "3", "4", "5"}));
            f->dbObs->setPlainText("ACHOU CARO");
            f->btOk->click();
            EXPECT_NE(f->result(), QDialog::Accepted);
            const int i = f->dbMotivo->IndexOfCodigo("3");
            f->dbMotivo->setCurrentIndex(i);
            emit f->dbMotivo->activated(i);
            Tecla(f, Qt::Key_F12);
        });
        return Resultado(d);
    };
    EXPECT_TRUE(PerguntaVendaPerdida(&dm->ds_Pedido));
    EXPECT_EQ(modais, 1);
    EXPECT_EQ(Mensagens(), QStringList{"Informe um motivo para a perda da venda."});
    EXPECT_EQ(dialogos.script.Messages[0].title, "Erro!");
    EXPECT_EQ(dm->qr_Pedido.FieldByName("CODVPE")->AsString(), "3");
    EXPECT_EQ(dm->qr_Pedido.FieldByName("MSGVPE")->AsString(), "ACHOU CARO");

    dialogos.script.OnModal = [](QDialog*) { return int(mrCancel); };
    EXPECT_FALSE(PerguntaVendaPerdida(&dm->ds_Pedido));
}

} // namespace

// The grade search dialog offscreen: the order's multiple choice with its multiples table, the
// single choice by keys, the similar-products and plans buttons behind their gates, the batch
// imposed by the caller, the ini file's "Ignora grafia" and sort order, the engines of a
// displacement and the reference boxes.

#include "TelaLookup.h"
#include "support/Printers.h"

#include "lookups/NVFLCGRA.h"
#include "lookups/NVFLOTPSQ.h"
#include "lookups/nvflcsim.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class TelaAchaGra : public TelaLookup {
  protected:
    void SetUp() override {
        TelaLookup::SetUp();
        if (IsSkipped()) return;
        sessao.FilialPreco = "001";
        sessao.CodigoPreco = "1";
        tela = std::make_unique<TfrmAchaGra>(&dm);
    }
    void TearDown() override {
        tela.reset();
        RegistraPlanosProduto(nullptr);
        TelaLookup::TearDown();
    }
    // Answers the grade search's window with the action (and any window opened from it with
    // the second action).
    void Responde(const std::function<void(TfrmAchaGra*)>& acao,
                  const std::function<void(QDialog*)>& outra = nullptr) {
        TelaLookup::Responde<TfrmAchaGra>(acao, outra);
    }
    bool Seleciona(QStringList& refs, QStringList& qtds, const std::function<void(TfrmAchaGra*)>& acao,
                   bool simples = false, const QString& lote = QString()) {
        Responde(acao);
        return tela->SelecionaItens(&refs, &qtds, "1", false, 0, "001", "001", 1, "001", "  1", simples,
                                    false, false, "", "", lote, false, false, false);
    }
    // Every priced item listed, by its basic reference.
    static void ListaTudo(TfrmAchaGra* f) {
        f->ckREFBAS->setChecked(true);
        f->edREFBAS->setText("%");
        f->dbOrdenar->setCurrentIndex(4);
        QTest::keyClick(f->edREFBAS, Qt::Key_F4);
    }
    // Ticks a row with a quantity, as the user types them in the grid.
    static void Marca(TfrmAchaGra* f, const QString& ref, double qtd) {
        TDataSet& q = f->Dm().qrDin_Grade;
        ASSERT_TRUE(q.Locate("REFPRO", ref)) << ref.toStdString();
        QTest::keyClick(f->GridItens, Qt::Key_Space); // ticks the current row
        ASSERT_EQ(q.FieldByName("VIRTUAL")->AsString(), "T");
        q.Edit();
        q.FieldByName("QTDITE")->SetAsFloat(qtd);
        q.Post();
    }

    TdmAchaGra dm{&uni};
    std::unique_ptr<TfrmAchaGra> tela;
};

} // namespace

TEST_F(TelaAchaGra, OrderChoiceChecksTheSaleMultiples) {
    NV_REQUIRE_DB();
    uni.ExecSQL("UPDATE TT_CFG SET ARREDONDAM = 'T'");
    uni.ExecSQL("UPDATE TT_PRO SET QTDMUL = 6 WHERE FILMAT = '001' AND CODMAT = '  401'"); // MASSA-25

    // 12 of 6, 7 of 6, 5 of nothing: the second is refused (suggestion 12); No keeps the others
    QStringList refs{"X"}, qtds{"X"};
    d.script.Answers = {mrNo};
    EXPECT_TRUE(Seleciona(refs, qtds, [](TfrmAchaGra* f) {
        ListaTudo(f);
        ASSERT_TRUE(f->GridItens->isEnabled());
        EXPECT_EQ(f->GridItens->ColumnTitle("QTDITE"), "Quantidade");
        EXPECT_EQ(f->GridItens->ColumnTitle("VIRTUAL"), "Selecionar");
        // Ctrl+Left collapses the filter panel and Ctrl+Right restores it, from the grid, the
        // grade-description boxes and the other controls alike
        QTest::keyClick(f->GridItens, Qt::Key_Left, Qt::ControlModifier);
        EXPECT_TRUE(f->pnlEsq->isHidden());
        QTest::keyClick(f->edGradeCom, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_FALSE(f->pnlEsq->isHidden());
        QTest::keyClick(f->edGradeInicia, Qt::Key_Left, Qt::ControlModifier);
        EXPECT_TRUE(f->pnlEsq->isHidden());
        QTest::keyClick(f->GridItens, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_FALSE(f->pnlEsq->isHidden());
        QTest::keyClick(f->CheckBoxRef, Qt::Key_Left, Qt::ControlModifier);
        EXPECT_TRUE(f->pnlEsq->isHidden());
        QTest::keyClick(f->btOK, Qt::Key_Right, Qt::ControlModifier);
        EXPECT_FALSE(f->pnlEsq->isHidden());
        TDataSet& q = f->Dm().qrDin_Grade;
        ASSERT_TRUE(q.Locate("REFPRO", "FO-100"));
        EXPECT_EQ(q.FieldByName("QTDITE")->AsFloat(), 6); // starts at the multiple
        ASSERT_TRUE(q.Locate("REFPRO", "CIMENTO-50"));
        EXPECT_EQ(q.FieldByName("QTDITE")->AsFloat(), 1); // the default quantity
        EXPECT_TRUE(q.FieldByName("DESMAT")->ReadOnly);
        EXPECT_FALSE(q.FieldByName("QTDITE")->ReadOnly);
        Marca(f, "FO-100", 12);
        Marca(f, "MASSA-25", 7);
        Marca(f, "PREGO-17X27", 5);
        QTest::keyClick(f->GridItens, Qt::Key_F12);
    }));
    EXPECT_EQ(refs, (QStringList{"FO-100", "PREGO-17X27"}));
    EXPECT_EQ(qtds, (QStringList{"12", "5"}));
    ASSERT_EQ(d.script.Messages.size(), 1u);
    EXPECT_EQ(d.script.Messages[0].text,
              "Os seguintes produtos estão com a quantidade múltipla incorreta:\r\n\r\n"
              "- MASSA CORRIDA 25KG\r\nMúltiplo: 6 / Informada: 7 / Sugerida: 12,00\r\n\r\n"
              "Deseja retornar e alterar estes itens?\r\n"
              "Caso não sejam informadas quantidades válidas, os itens não serão adicionados.");

    // one row, 7 of 6: Yes takes the suggestion
    d.script.Messages.clear();
    d.script.Answers = {mrYes};
    EXPECT_TRUE(Seleciona(refs, qtds, [](TfrmAchaGra* f) {
        EXPECT_FALSE(f->Dm().qrDin_Grade.Active()); // closed after the last choice
        ListaTudo(f);
        Marca(f, "FO-100", 7);
        QTest::keyClick(f->GridItens, Qt::Key_F12);
    }));
    EXPECT_EQ(refs, QStringList{"FO-100"});
    EXPECT_EQ(qtds, QStringList{"12"});
    ASSERT_EQ(d.script.Messages.size(), 1u);
    EXPECT_TRUE(d.script.Messages[0].text.startsWith(
        "A quantidade informada para o produto deve ser um número múltiplo do número: 6,00.\r\n"
        "O sistema sugere 12,00."));

    // Yes to "return and change" keeps the dialog open; then No to one row keeps it open too
    d.script.Answers = {mrYes};
    EXPECT_FALSE(Seleciona(refs, qtds, [](TfrmAchaGra* f) {
        ListaTudo(f);
        Marca(f, "FO-100", 7);
        Marca(f, "MASSA-25", 7);
        QTest::keyClick(f->GridItens, Qt::Key_F12);
        EXPECT_EQ(f->result(), QDialog::Rejected);
        QTest::keyClick(f->GridItens, Qt::Key_Escape);
    }));
    EXPECT_EQ(refs, QStringList{"FO-100"}); // Esc leaves the lists as they were

    // hundredths: 1,5 of 0,5 passes; OK with nothing ticked returns both lists empty
    uni.ExecSQL("UPDATE TT_PRO SET QTDMUL = 0.5 WHERE FILMAT = '001' AND CODMAT = '  401'");
    d.script.Messages.clear();
    EXPECT_TRUE(Seleciona(refs, qtds, [](TfrmAchaGra* f) {
        ListaTudo(f);
        Marca(f, "MASSA-25", 1.5);
        QTest::keyClick(f->GridItens, Qt::Key_F12);
    }));
    EXPECT_EQ(qtds, QStringList{"1,5"});
    EXPECT_TRUE(d.script.Messages.empty());
    EXPECT_TRUE(Seleciona(refs, qtds, [](TfrmAchaGra* f) {
        ListaTudo(f);
        QTest::keyClick(f->GridItens, Qt::Key_F12);
    }));
    EXPECT_TRUE(refs.isEmpty());
    EXPECT_TRUE(qtds.isEmpty());
}

TEST_F(TelaAchaGra, TickingButtonsAndTheSimpleMultipleChoice) {
    NV_REQUIRE_DB();
    QStringList refs, qtds{"intocada"};
    EXPECT_TRUE(Seleciona(
        refs, qtds,
        [](TfrmAchaGra* f) {
            ListaTudo(f);
            EXPECT_EQ(f->GridItens->ColumnIndex("QTDITE"), -1);
            EXPECT_TRUE(f->bt_MarcaTodos->isVisibleTo(f));
            f->bt_MarcaTodos->click();
            f->bt_InvSelecao->click(); // nothing ticked
            TDataSet& q = f->Dm().qrDin_Grade;
            ASSERT_TRUE(q.Locate("REFPRO", "ROLO-23"));
            QTest::keyClick(f->GridItens, Qt::Key_Space);
            ASSERT_TRUE(q.Locate("REFPRO", "CIMENTO-50"));
            QTest::keyClick(f->GridItens, Qt::Key_Space);
            QTest::keyClick(f->GridItens, Qt::Key_Space); // and back
            ASSERT_TRUE(q.Locate("REFPRO", "ACR-BR-18"));
            QTest::keyClick(f->GridItens, Qt::Key_Return); // Enter ticks the row and chooses
        },
        true));
    EXPECT_EQ(refs, (QStringList{"ACR-BR-18", "ROLO-23"}));
    EXPECT_EQ(qtds, QStringList{"intocada"}); // quantities belong to the order's choice
}

TEST_F(TelaAchaGra, SingleChoiceByKeysAndTheButtonsGates) {
    NV_REQUIRE_DB();
    // a direct hit shows nothing
    QString ref = "ACR-BR-18";
    int janelas = 0;
    Responde([&](TfrmAchaGra*) { ++janelas; });
    EXPECT_TRUE(tela->LocalizaGrade(ref));
    EXPECT_EQ(janelas, 0);

    // a name: search, move, F12
    ref = "TINTA";
    Responde([](TfrmAchaGra* f) {
        EXPECT_EQ(f->windowTitle(), "Pesquisa grade");
        f->edGradeCom->setText("ACRÍLICA");
        QTest::keyClick(f->edGradeCom, Qt::Key_F4);
        ASSERT_TRUE(f->GridItens->isEnabled());
        EXPECT_EQ(f->GridItens->ColumnTitle("CODEAN"), "Referência da venda");
        f->Dm().qrDin_Grade.Locate("REFPRO", "ACR-BR-36");
        QTest::keyClick(f->GridItens, Qt::Key_F12);
    });
    EXPECT_TRUE(tela->LocalizaGrade(ref));
    EXPECT_EQ(ref, "ACR-BR-36");
    EXPECT_EQ(dm.qrDin_Grade.FieldByName("REFPRO")->AsString(), "ACR-BR-36"); // stays on the choice

    // F6 without permission 312 warns; with it the similar item closes the search as its choice
    ref = "X";
    Responde(
        [](TfrmAchaGra* f) {
            f->Dm().qrDin_Grade.Locate("REFPRO", "ACR-BR-18");
            QTest::keyClick(f->GridItens, Qt::Key_F6);
            EXPECT_EQ(f->result(), QDialog::Rejected);
            Sessao->Permissoes[311] = true;
            QTest::keyClick(f->GridItens, Qt::Key_F6);
        },
        [](QDialog* dlg) {
            auto* s = dynamic_cast<TFrmAchaSimilar*>(dlg);
            ASSERT_TRUE(s);
            EXPECT_EQ(s->Escolhida(), "ACR-AZ-18");
            s->gdSimilares->setFocus();
            QTest::keyClick(s->gdSimilares, Qt::Key_Down);
            QTest::keyClick(s->gdSimilares, Qt::Key_F12);
        });
    d.script.Messages.clear();
    EXPECT_TRUE(tela->LocalizaGrade(ref));
    EXPECT_EQ(ref, "ACR-BR-36");
    ASSERT_EQ(d.script.Messages.size(), 1u);
    EXPECT_EQ(d.script.Messages[0].text, "Usuário sem permissão \"312 - Acessar produtos similares\"");
    EXPECT_EQ(d.script.Messages[0].title, "Aviso Permissão");

    // F7: 0,01 warns, 0,02 opens the plans of the product
    uni.ExecSQL("UPDATE TT_PRE SET PRECOV = 0.01 WHERE FILMAT = '001' AND CODMAT = '  501' AND CODPRE = 1");
    QStringList planos;
    RegistraPlanosProduto([&](const QString& r, const QString& filpre, const QString& codpre) {
        planos << r + "/" + filpre + "/" + codpre;
        return true;
    });
    ref.clear();
    Responde([this](TfrmAchaGra* f) {
        f->edGradeCom->clear();
        f->edGradeInicia->setText("CIMENTO");
        QTest::keyClick(f->edGradeInicia, Qt::Key_F4);
        QTest::keyClick(f->GridItens, Qt::Key_F7);
        uni.ExecSQL("UPDATE TT_PRE SET PRECOV = 0.02 WHERE FILMAT = '001' AND CODMAT = '  501'");
        QTest::keyClick(f->edGradeInicia, Qt::Key_F4);
        QTest::keyClick(f->GridItens, Qt::Key_F7);
        QTest::keyClick(f->GridItens, Qt::Key_Escape);
    });
    d.script.Messages.clear();
    EXPECT_FALSE(tela->LocalizaGrade(ref));
    ASSERT_GE(d.script.Messages.size(), 1u);
    EXPECT_EQ(d.script.Messages[0].text, "Este produto está com preço zerado ou não informado.");
    EXPECT_EQ(planos, QStringList{"CIMENTO-50/001/1"});
}

TEST_F(TelaAchaGra, ImposedBatchAndPanelsFollowTheRow) {
    NV_REQUIRE_DB();
    // the first batch of the demo's wall filler
    const QString numero = "LT2026-01";
    QStringList refs, qtds;
    EXPECT_FALSE(Seleciona(
        refs, qtds,
        [](TfrmAchaGra* f) {
            EXPECT_TRUE(f->pnlEsq->isHidden());
            EXPECT_FALSE(f->pnl_BotaoDireita->isHidden());
            TDataSet& g = f->Dm().qrDin_Grade;
            ASSERT_TRUE(g.Active());
            ASSERT_EQ(g.RecordCount(), 1);
            EXPECT_EQ(g.FieldByName("REFPRO")->AsString(), "MASSA-25");
            // the batches and the stock of the row
            f->bt_MostraLote->click();
            EXPECT_FALSE(f->pLote->isHidden());
            EXPECT_TRUE(f->freLotes1->Dm().qr_Lote.Active());
            EXPECT_FALSE(f->freLotes1->Dm().qr_Lote.IsEmpty());
            f->bt_MostraLote->click();
            EXPECT_TRUE(f->pLote->isHidden());
            f->btCancelar2->click(); // closes the dialog
        },
        false, numero));
}

TEST_F(TelaAchaGra, GrafiaAndSortOrderComeBackFromTheIniFile) {
    NV_REQUIRE_DB();
    QString ref;
    Responde([](TfrmAchaGra* f) {
        EXPECT_TRUE(f->ckGrafia->isChecked()); // default
        f->ckGrafia->setChecked(false);
        f->dbOrdenar->setCurrentIndex(3);
        f->edGradeInicia->setText("ROLO");
        QTest::keyClick(f->edGradeInicia, Qt::Key_Escape);
    });
    EXPECT_FALSE(tela->LocalizaGrade(ref));
    tela = std::make_unique<TfrmAchaGra>(&dm);
    Responde([](TfrmAchaGra* f) {
        EXPECT_FALSE(f->ckGrafia->isChecked());
        EXPECT_EQ(f->dbOrdenar->currentIndex(), 3);
        EXPECT_EQ(f->edGradeInicia->text(), ""); // other filters are not kept in the file
        QTest::keyClick(f->edGradeInicia, Qt::Key_Escape);
    });
    EXPECT_FALSE(tela->LocalizaGrade(ref));
}

TEST_F(TelaAchaGra, EngineComboFollowsTheDisplacementAndTheReferenceBoxesExcludeEachOther) {
    NV_REQUIRE_DB();
    QString ref;
    Responde([](TfrmAchaGra* f) {
        f->Fichario->setCurrentIndex(2);
        const int todos = f->cb_MotorAplicacao->count();
        EXPECT_GT(todos, 1);
        QTest::keyClicks(f->ed_CilindradasAplicacao, "1.6");
        EXPECT_EQ(f->cb_MotorAplicacao->count(), 1);
        EXPECT_EQ(f->cb_MotorAplicacao->Value(), "EA111");
        f->ed_CilindradasAplicacao->clear();
        EXPECT_EQ(f->cb_MotorAplicacao->count(), todos);
        EXPECT_EQ(f->cb_MotorAplicacao->currentIndex(), -1);

        f->Fichario->setCurrentIndex(0);
        f->CheckBoxRef->setChecked(true);
        EXPECT_TRUE(f->gbNome->isHidden());
        f->ckREFEAN->setChecked(true);
        EXPECT_FALSE(f->CheckBoxRef->isChecked());
        EXPECT_TRUE(f->gbNome->isHidden());
        f->ckREFFOR->setChecked(true);
        EXPECT_FALSE(f->ckREFEAN->isChecked());
        EXPECT_FALSE(f->gbNome->isHidden());
        f->ckAtivos->setChecked(false);
        EXPECT_FALSE(f->ck_TodasTabelasPreco->isHidden());
        QTest::keyClick(f->edGradeInicia, Qt::Key_Escape);
    });
    EXPECT_FALSE(tela->LocalizaGrade(ref));
}

// The filter combos are filled each time the dialog shows, all in one round trip: a department
// and a branch another workstation adds meanwhile are offered the next time, and a choice made
// stays when its option is still there.
TEST_F(TelaAchaGra, FilterListsAreReadEachTimeTheDialogShows) {
    NV_REQUIRE_DB();
    QString ref;
    QStringList departamentos;
    QString escolhido;
    Responde([&](TfrmAchaGra* f) {
        departamentos = f->ComboDepto->Items();
        f->ComboDepto->setCurrentIndex(0);
        escolhido = f->ComboDepto->Value();
        QTest::keyClick(f->edGradeInicia, Qt::Key_Escape);
    });
    EXPECT_FALSE(tela->LocalizaGrade(ref));
    ASSERT_FALSE(departamentos.isEmpty());
    EXPECT_FALSE(departamentos.join("|").contains("DEPARTAMENTO NOVO"));

    TCustomConnection outra{QStringLiteral("Outra")};
    database_->Configure(outra);
    outra.Connect();
    outra.ExecSQL("INSERT INTO TD_DEP (CODTAB, DESDEP, DEPATI) VALUES (9901, 'DEPARTAMENTO NOVO', 'T')");
    outra.ExecSQL(
        "INSERT INTO TD_FIL (CODFIL, NOMFIL) SELECT 'X99', 'FILIAL NOVA' FROM TD_FIL WHERE CODFIL = '001'");
    Responde([&](TfrmAchaGra* f) {
        EXPECT_TRUE(f->ComboDepto->Items().contains("DEPARTAMENTO NOVO\t9901"));
        EXPECT_EQ(f->ComboDepto->Value(), escolhido); // the choice of the last time
        EXPECT_TRUE(f->edMarcaFil->Items().join("|").contains("X99 (FILIAL NOVA)"));
        EXPECT_TRUE(f->cb_filcla->Items().join("|").contains("X99 (FILIAL NOVA)"));
        QTest::keyClick(f->edGradeInicia, Qt::Key_Escape);
    });
    EXPECT_FALSE(tela->LocalizaGrade(ref));

    // every list of the filters in one round trip
    uni.ZeraEstatisticas();
    const auto listas = dm.ListasFiltros({31, 4, 0, 1, 2, 3, 79, 184, 183, 186, 185});
    EXPECT_EQ(uni.Estatisticas().IdasEVoltas, 1u);
    EXPECT_EQ(listas.value(4).size(), departamentos.size() + 1);
}

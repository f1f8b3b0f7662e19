// The paint and gift-list searches offscreen, against the demo store, with scripted answers:
// what OK hands to the order screen and when the dialog stays open.

#include "AmbienteTela.h"

#include "lookups/NVFLCLIS.h"
#include "lookups/NVFLCTIN.h"
#include "lookups/NVUListasPedido.h"
#include "foundation/NVSpliter.h"
#include "platform/DBGrid.h"
#include "platform/MapListCombo.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class TelaListasPedido : public AmbienteTela {
  protected:
    // Goes to the row whose field holds the value and sets its tick and quantity.
    static void Marca(TDataSet& q, const char* Campo, const QString& Valor, const char* CampoQtd, double Qtd,
                      bool Marcada = true) {
        for (q.First(); !q.Eof(); q.Next())
            if (q.FieldByName(QLatin1String(Campo))->AsString() == Valor) {
                q.Edit();
                q.FieldByName("VIRTUAL")->SetAsString(Marcada ? "T" : "F");
                q.FieldByName(QLatin1String(CampoQtd))->SetAsFloat(Qtd);
                q.Post();
                return;
            }
        ADD_FAILURE() << "no row " << Valor.toStdString();
    }
    // Runs the dialog with the actions: each runs inside the modal dialog, in turn.
    template <class T> void Roteiro(std::vector<std::function<void(T*)>> Passos) {
        d.script.OnModal = [Passos](QDialog* dlg) {
            dlg->setResult(QDialog::Rejected);
            if (auto* f = dynamic_cast<T*>(dlg))
                for (const auto& p : Passos)
                    if (f->result() != QDialog::Accepted) p(f);
            return dlg->result() == QDialog::Accepted ? int(mrOk) : int(mrCancel);
        };
    }
};

TEST_F(TelaListasPedido, PaintsAreHandedAsOneSystemWithWholeQuantitiesAndAPrice) {
    NV_REQUIRE_DB();
    TdmAchaTinta dm(&uni);
    TfrmAchaTinta f(&dm);
    QStringList itens{"antigo"}, quantidades{"antigo"};
    TEnumTintometrico sistema = TEnumTintometrico::Nenhum;
    QStringList avisos;
    Roteiro<TfrmAchaTinta>({
        [&](TfrmAchaTinta* t) {
            d.script.Answers = {mrYes}; // no filter: search anyway
            t->btPesquisar->click();
            ASSERT_EQ(dm.qr_Tinta.RecordCount(), 3);
            EXPECT_TRUE(t->gdTinta->isEnabled());
            Marca(dm.qr_Tinta, "NOMCOR", "AZUL SERENO", "QTDITE", 3);
            Marca(dm.qr_Tinta, "NOMCOR", "VERDE MATA", "QTDITE", 1);
            t->btOK->click(); // SelfColor and ShotColor: refused
            Marca(dm.qr_Tinta, "NOMCOR", "VERDE MATA", "QTDITE", 1, false);
            Marca(dm.qr_Tinta, "NOMCOR", "AREIA", "QTDITE", 1);
            t->btOK->click(); // no price: refused
            Marca(dm.qr_Tinta, "NOMCOR", "AREIA", "QTDITE", -2, false);
            EXPECT_EQ(dm.qr_Tinta.FieldByName("QTDITE")->AsFloat(), 1); // a negative quantity is undone
            Marca(dm.qr_Tinta, "NOMCOR", "AREIA", "QTDITE", 1, false);
            for (const auto& m : d.script.Messages)
                avisos << m.text;
            t->btOK->click();
        },
    });
    ASSERT_TRUE(f.SelecionaTintas(itens, quantidades, sistema, "1", "001", "1"));
    EXPECT_EQ(avisos.mid(1), QStringList({"Não é permitido adicionar tintas de dois sistemas tintométricos "
                                          "diferentes no mesmo orçamento.",
                                          "Não é permitido adicionar tintas sem preço de venda definido."}));
    EXPECT_EQ(sistema, TEnumTintometrico::SelfColor);
    ASSERT_EQ(itens, QStringList({"TINTA-PREP"})); // only the last pass's rows, once
    ASSERT_EQ(quantidades.size(), 1);
    TTintaEscolhida t;
    ASSERT_TRUE(ListasPedido::LeTinta(quantidades[0], t));
    EXPECT_EQ(t.Sequen, "         1");
    EXPECT_EQ(t.Especificacao, "AZUL SERENO - GALÃO 3,6L");
    EXPECT_EQ(t.Quantidade, 3);
    EXPECT_NEAR(t.Preco, 45.00, 1e-9);
    EXPECT_FALSE(dm.qr_Tinta.Active()); // closed after the call
}

TEST_F(TelaListasPedido, PaintDecimalsAskAndNoneTickedGivesEmptyLists) {
    NV_REQUIRE_DB();
    TdmAchaTinta dm(&uni);
    TfrmAchaTinta f(&dm);
    f.ed_Contem[2]->setText("SERENO");
    QStringList itens{"antigo"}, quantidades{"antigo"};
    TEnumTintometrico sistema = TEnumTintometrico::ShotColor;
    Roteiro<TfrmAchaTinta>({[&](TfrmAchaTinta* t) {
        t->btPesquisar->click();
        t->btOK->click(); // nothing ticked
    }});
    ASSERT_TRUE(f.SelecionaTintas(itens, quantidades, sistema, "1", "001", "1"));
    EXPECT_TRUE(itens.isEmpty());
    EXPECT_TRUE(quantidades.isEmpty());
    EXPECT_EQ(sistema, TEnumTintometrico::ShotColor);

    int perguntas = 0;
    Roteiro<TfrmAchaTinta>({[&](TfrmAchaTinta* t) {
        t->btPesquisar->click();
        Marca(dm.qr_Tinta, "NOMCOR", "AZUL SERENO", "QTDITE", 2.5);
        d.script.Answers = {mrYes};
        t->btOK->click(); // back to change it
        perguntas = int(d.script.Messages.size());
        EXPECT_NE(t->result(), QDialog::Accepted);
        d.script.Answers = {mrNo};
        t->btOK->click(); // closes without the row
    }});
    d.script.Messages.clear();
    ASSERT_TRUE(f.SelecionaTintas(itens, quantidades, sistema, "1", "001", "1"));
    EXPECT_EQ(perguntas, 1);
    ASSERT_FALSE(d.script.Messages.empty());
    EXPECT_TRUE(d.script.Messages[0].text.startsWith("As seguintes tintas estão informadas com quantidades "
                                                     "decimais:\r\n\r\n- TINTA PREPARADA ACRÍLICO PREMIUM"));
    EXPECT_TRUE(itens.isEmpty());
    // the filters stay for the next call
    EXPECT_EQ(f.ed_Contem[2]->text(), "SERENO");
}

TEST_F(TelaListasPedido, GiftListItemsUpToTheirBalanceReachTheOrderScreen) {
    NV_REQUIRE_DB();
    TdmAchaLis dm(&uni);
    TfrmAchaLis f(&dm);
    f.LocalizaParceiro = [](QString&, QString&) { return false; };
    QStringList itens;
    Roteiro<TfrmAchaLis>({[&](TfrmAchaLis* l) {
        l->btPesquisar->click(); // no condition
        EXPECT_EQ(Textos().value(0),
                  "Preencha pelo menos uma das condições ao lado antes de iniciar a pesquisa");
        l->edListaContem->setText("CASA NOVA");
        l->btPesquisar->click();
        ASSERT_TRUE(dm.qrDin_ListaItens.Active());
        Marca(dm.qrDin_ListaItens, "REFPRO", dm.qrDin_ListaItens.FieldByName("REFPRO")->AsString(), "QTD", 3);
        d.script.Answers = {mrNo}; // above the balance, not changed: nothing left to hand
        l->btOk->click();
        EXPECT_NE(l->result(), QDialog::Accepted);
        dm.qrDin_ListaItens.First();
        Marca(dm.qrDin_ListaItens, "NUMITE", "1", "QTD", 2);
        l->btOk->click();
    }});
    ASSERT_TRUE(f.SelecionaItensLista(itens, "1"));
    const QStringList textos = Textos();
    ASSERT_GE(textos.size(), 3);
    EXPECT_TRUE(textos[1].contains("(Atual: 3 / Disponível: 2)"));
    EXPECT_EQ(textos[2], "Nenhum item da lista foi selecionado");
    ASSERT_EQ(itens.size(), 1);
    TItemListaEscolhido i;
    ASSERT_TRUE(ListasPedido::LeItemLista(itens[0], i));
    EXPECT_EQ(i.Quantidade, 2);
    EXPECT_EQ(i.Sequen, "         1");
    EXPECT_FALSE(dm.qrDin_Lista.Active());

    // with the items panel collapsed no items are read and OK has nothing to hand
    d.script.Messages.clear();
    Roteiro<TfrmAchaLis>({[&](TfrmAchaLis* l) {
        l->sp_ListaItens->Recolhe();
        l->btPesquisar->click();
        EXPECT_FALSE(dm.qrDin_ListaItens.Active());
        l->btOk->click();
    }});
    // the dialog restores the panel when it shows: collapse it after showing
    EXPECT_FALSE(f.SelecionaItensLista(itens, "1"));
    EXPECT_EQ(Textos().value(0), "Nenhum item da lista foi selecionado");
}

// The list's items typed for and ticked with the keyboard: the "Selecionar" column shows a check
// box that follows Space on the grid, never the flag's letter.
TEST_F(TelaListasPedido, SpaceOnTheItemsGridTicksTheSelectCheckBox) {
    NV_REQUIRE_DB();
    TdmAchaLis dm(&uni);
    TfrmAchaLis f(&dm);
    f.LocalizaParceiro = [](QString&, QString&) { return false; };
    QStringList itens, estados;
    Roteiro<TfrmAchaLis>({[&](TfrmAchaLis* l) {
        QTest::keyClicks(l->edListaContem, "CASA NOVA");
        QTest::mouseClick(l->btPesquisar, Qt::LeftButton);
        ASSERT_TRUE(dm.qrDin_ListaItens.Active());
        ASSERT_FALSE(dm.qrDin_ListaItens.IsEmpty());
        TwwDBGrid* g = l->GridListaItens;
        const QModelIndex celula = g->Model()->index(0, g->ColumnIndex(QStringLiteral("VIRTUAL")));
        auto estado = [&] {
            estados << QString::number(g->Model()->data(celula, Qt::CheckStateRole).toInt()) +
                           g->Model()->data(celula, Qt::DisplayRole).toString();
        };
        g->setFocus();
        estado();
        QTest::keyClick(g, Qt::Key_Space);
        estado();
        QTest::keyClick(g, Qt::Key_Space);
        estado();
    }});
    EXPECT_FALSE(f.SelecionaItensLista(itens, "1"));
    EXPECT_EQ(estados, (QStringList{"0", "2", "0"}));
}

// The filters folded away come back when the dialog shows again; the items panel stays as the
// user left it; the list grid keeps the columns the user moved.
TEST_F(TelaListasPedido, FoldedFiltersComeBackAndTheListGridKeepsItsColumns) {
    NV_REQUIRE_DB();
    sessao.ApelidoUsuario = QStringLiteral("VENDEDOR");
    TdmAchaLis dm(&uni);
    TfrmAchaLis f(&dm);
    QStringList itens;
    QString primeira;
    Roteiro<TfrmAchaLis>({[&](TfrmAchaLis* l) {
        l->show(); // laid out, as on the desktop
        QCoreApplication::processEvents();
        EXPECT_FALSE(l->sp_Filtros->Recolhido());
        l->sp_Filtros->Button()->click();
        EXPECT_TRUE(l->sp_Filtros->Recolhido());
        l->sp_ListaItens->Button()->click();
        EXPECT_TRUE(l->sp_ListaItens->Recolhido());
        primeira = l->GridListas->Column(0).FieldName;
        l->GridListas->horizontalHeader()->moveSection(0, 2); // dragged by its title
        QCoreApplication::processEvents();
        EXPECT_NE(l->GridListas->Column(0).FieldName, primeira);
        l->hide();
    }});
    EXPECT_FALSE(f.SelecionaItensLista(itens, "1"));
    bool visto = false;
    Roteiro<TfrmAchaLis>({[&](TfrmAchaLis* l) {
        visto = true;
        EXPECT_FALSE(l->sp_Filtros->Recolhido());
        EXPECT_TRUE(l->sp_ListaItens->Recolhido());
    }});
    EXPECT_FALSE(f.SelecionaItensLista(itens, "1"));
    EXPECT_TRUE(visto);
    // a dialog made again reads the moved columns
    TfrmAchaLis outro(&dm);
    Roteiro<TfrmAchaLis>({[&](TfrmAchaLis* l) { EXPECT_EQ(l->GridListas->Column(2).FieldName, primeira); }});
    EXPECT_FALSE(outro.SelecionaItensLista(itens, "1"));
}

} // namespace

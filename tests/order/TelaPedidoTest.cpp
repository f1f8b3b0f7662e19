// The order screen's controls without a window: the control table, the screen in memory and
// the column lines.

#include "order/nvfordertela.h"
#include "platform/SysUtils.h"

#include <QSet>
#include <gtest/gtest.h>

// One set collects control names and label names alike, so a label may not reuse a control's name
// either. Because it fills in table order, it also records what came before the current entry.
TEST(ControlesPedido, EveryControlHasOneNameAndItsContainerComesFirst) {
    QSet<QString> vistos;
    for (const TControlePedido& c : ControlesPedido()) {
        EXPECT_FALSE(vistos.contains(c.Nome)) << c.Nome.toStdString();
        vistos.insert(c.Nome);
        if (!c.NomeRotulo.isEmpty()) {
            EXPECT_FALSE(vistos.contains(c.NomeRotulo)) << c.NomeRotulo.toStdString();
            vistos.insert(c.NomeRotulo);
        }
        if (c.Pai.isEmpty()) continue;
        const TControlePedido* pai = ControlePedido(c.Pai);
        // The assertion ends the test here because pai is dereferenced below.
        ASSERT_NE(pai, nullptr) << c.Nome.toStdString();
        // The look-up above does not prove order, since it is not tied to the loop's position;
        // finding the container among the names already seen does.
        EXPECT_TRUE(vistos.contains(c.Pai)) << c.Nome.toStdString();
        // pages belong to page controls, and page controls hold nothing but pages
        EXPECT_EQ(c.Tipo == TTipoControle::Pagina, pai->Tipo == TTipoControle::Paginas)
            << c.Nome.toStdString();
    }
    // The lists are compared element by element, so moving a page in the table fails here as well
    // as adding or removing one.
    EXPECT_EQ(PaginasDe(QStringLiteral("Fichario")),
              (QStringList{"FichaItens", "ts_SrvAdicionais", "FichaDados", "FichaParcelas", "FichaOutros",
                           "ts_Alteracoes"}));
}

TEST(TelaPedidoMemoria, KnowsOnlyTheScreensControlsAndKeepsWhatIsSet) {
    TTelaPedidoMemoria t;
    EXPECT_THROW(t.Habilita(QStringLiteral("btnInexistente"), false), Exception);
    EXPECT_THROW(t.DefineItens(QStringLiteral("btnOk"), {}), Exception) << "only a combo has items";
    EXPECT_EQ(t.Texto(QStringLiteral("btnOk")), QStringLiteral("O&K F12"))
        << "a button starts with its caption";
    EXPECT_EQ(t.Texto(QStringLiteral("lb_Financeira")), QStringLiteral("Financeira")) << "a named label";

    // Each item is a description, a tab and a code. DefineValor chooses by code while Texto gives
    // the description: S picks the second item and reads back as DAV-OS.
    t.DefineItens(QStringLiteral("cbTipOrc"), {"DAV\tO", "DAV-OS\tS", "Pré-Venda\tP"});
    t.DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("S"));
    EXPECT_EQ(t.Valor(QStringLiteral("cbTipOrc")), QStringLiteral("S"));
    EXPECT_EQ(t.Texto(QStringLiteral("cbTipOrc")), QStringLiteral("DAV-OS"));
    t.DefineValor(QStringLiteral("cbTipOrc"), QStringLiteral("X"));
    EXPECT_EQ(t.Valor(QStringLiteral("cbTipOrc")), QString()) << "a code in no item clears the choice";

    // No page has been activated yet, so the page control starts on its first one.
    EXPECT_EQ(t.PaginaAtiva(QStringLiteral("Fichario")), QStringLiteral("FichaItens"));
    t.AtivaPagina(QStringLiteral("FichaParcelas"));
    EXPECT_EQ(t.PaginaAtiva(QStringLiteral("Fichario")), QStringLiteral("FichaParcelas"));
    // Each page control keeps its own active page: activating FichaParcelas leaves pgEndereco on
    // its page.
    EXPECT_EQ(t.PaginaAtiva(QStringLiteral("pgEndereco")), QStringLiteral("FichaDestino"));
}

TEST(TelaPedidoMemoria, FocusGoesOnlyWhereAUserCouldClick) {
    TTelaPedidoMemoria t;
    EXPECT_TRUE(t.PodeFocar(QStringLiteral("edReferencia")));
    EXPECT_FALSE(t.PodeFocar(QStringLiteral("cb_Plano"))) << "its page is not the active one";
    // Only the panel is disabled, not the edit, so PodeFocar has to look at the containers as well
    // as the control itself.
    t.Habilita(QStringLiteral("pnItens"), false);
    EXPECT_FALSE(t.PodeFocar(QStringLiteral("edReferencia"))) << "its panel is disabled";
    EXPECT_FALSE(t.PodeFocar(QStringLiteral("lb_spc"))) << "a label";

    // Enter as Tab walks the tab order, past what cannot take the focus
    t.Foca(QStringLiteral("EditCodigo"));
    t.ProximoControle();
    EXPECT_EQ(t.ControleAtivo(), QStringLiteral("btnBusca"));
    t.Foca(QStringLiteral("btnOk"));
    t.ProximoControle();
    // The page control itself is a stop in the tab order, before the controls that follow it.
    EXPECT_EQ(t.ControleAtivo(), QStringLiteral("Fichario")) << "the menu and the timer are skipped";
    t.ProximoControle();
    EXPECT_EQ(t.ControleAtivo(), QStringLiteral("BtnInserir"));
}

TEST(ColunasGrade, LinesArePutRemovedAndTitled) {
    QStringList l{"REFPRO\t15\tReferência\tF", "QTDITE\t8\tQtde.\tF", "VLRITE\t10\tUnitário\tF"};
    // Field names match whatever their case, here and in the removal below, and positions count
    // from 0.
    EXPECT_EQ(PosicaoColuna(l, QStringLiteral("qtdite")), 1);
    PoeColuna(l, QStringLiteral("QTDORI\t10\tQtd. Original"), 7);
    EXPECT_EQ(l.last(), QStringLiteral("QTDORI\t10\tQtd. Original")) << "past the end: appended";
    // Putting a field that already has a line moves it: three lines plus QTDORI stay four, not
    // five.
    PoeColuna(l, QStringLiteral("QTDORI\t10\tQtd. Original"), 0);
    EXPECT_EQ(PosicaoColuna(l, QStringLiteral("QTDORI")), 0) << "an earlier line of the field goes first";
    EXPECT_EQ(l.size(), 4);
    // The tilde is part of the title and must come back unchanged.
    DefineTituloColuna(l, QStringLiteral("VLRITE"), QStringLiteral("Plano~À vista"));
    EXPECT_EQ(TituloColuna(l, QStringLiteral("VLRITE")), QStringLiteral("Plano~À vista"));
    RemoveColuna(l, QStringLiteral("refpro"));
    EXPECT_EQ(PosicaoColuna(l, QStringLiteral("REFPRO")), -1);
}

#include "platform/MapListCombo.h"
#include "support/GuiApp.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

// Codes that are prefixes, extensions or blank-padded forms of one another must never be
// mistaken for each other.
TEST(MapListCombo, CodesOfOneAndSeveralCharacters) {
    EnsureApp();
    TMapListCombo cb;
    const QStringList itens{"Aberto\tA",   "Em aprovação\tEA", "Um\t1",       "Doze\t12",
                            "Filial\t001", "Vendedor\t001  2", "Sem código\t"};
    cb.SetItems(itens);
    EXPECT_EQ(cb.Items(), itens);
    EXPECT_EQ(cb.count(), itens.size());
    EXPECT_EQ(cb.currentIndex(), -1);
    EXPECT_EQ(cb.Value(), "");
    EXPECT_EQ(cb.itemText(1), "Em aprovação"); // the list shows descriptions only

    struct Caso {
        const char* codigo;
        int indice;
        const char* descricao;
    };
    const Caso casos[] = {
        {"A", 0, "Aberto"}, {"EA", 1, "Em aprovação"}, {"E", -1, ""},   {"a", -1, ""},
        {"1", 2, "Um"},     {"12", 3, "Doze"},         {"2", -1, ""},   {"001", 4, "Filial"},
        {"1  ", -1, ""},    {"001  2", 5, "Vendedor"}, {"  2", -1, ""}, {"", 6, "Sem código"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(cb.IndexOfCodigo(c.codigo), c.indice);
        EXPECT_EQ(cb.DescricaoDoCodigo(c.codigo), QString::fromUtf8(c.descricao));
        EXPECT_EQ(cb.SetValue(c.codigo), c.indice >= 0);
        EXPECT_EQ(cb.currentIndex(), c.indice);
        EXPECT_EQ(cb.Value(), c.indice >= 0 ? QString::fromUtf8(c.codigo) : QString());
        if (c.indice >= 0) {
            EXPECT_EQ(cb.currentText(), QString::fromUtf8(c.descricao));
        }
    }

    // a refill drops the choice; without map list the whole line is the text and the value
    cb.SetValue("EA");
    cb.SetItems({"Novo\tN"});
    EXPECT_EQ(cb.Value(), "");
    cb.SetMapList(false);
    EXPECT_EQ(cb.itemText(0), "Novo\tN");
    EXPECT_TRUE(cb.SetValue("Novo\tN"));
    EXPECT_FALSE(cb.SetValue("N"));
    cb.SetMapList(true);
    EXPECT_EQ(cb.itemText(0), "Novo");
    EXPECT_TRUE(cb.SetValue("N"));
}

// A description may itself hold a tab: the code is what follows the last one.
TEST(MapListCombo, CodeFollowsTheLastTab) {
    EXPECT_EQ(TMapListCombo::DescricaoDoItem("Linha\tcom tab\tX"), "Linha\tcom tab");
    EXPECT_EQ(TMapListCombo::CodigoDoItem("Linha\tcom tab\tX"), "X");
    EXPECT_EQ(TMapListCombo::CodigoDoItem("Sem tab"), "Sem tab");
}

// A list that opens as the user types keeps taking the typed text where the keys now go (the
// open list), and Tab there chooses the highlighted item and goes on to the next control.
TEST(MapListCombo, TypingIntoTheOpenedListAndTabChooseAndMoveOn) {
    EnsureApp();
    QWidget janela;
    auto* layout = new QVBoxLayout(&janela);
    auto* cb = new TMapListCombo;
    auto* seguinte = new QLineEdit;
    layout->addWidget(cb);
    layout->addWidget(seguinte);
    cb->SetItems({"002 (LOJA CENTRO)\t002", "001 (MATRIZ)\t001", "010 (DEPOSITO)\t010"});
    cb->AutoDropDown = true;
    janela.show();
    janela.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    cb->setFocus();
    for (const QChar c : QStringLiteral("001")) {
        QWidget* foco = QApplication::focusWidget();
        QTest::keyClicks(foco ? foco : cb, QString(c));
    }
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : cb, Qt::Key_Tab);
    EXPECT_FALSE(cb->view()->isVisible());
    EXPECT_EQ(cb->Value(), QStringLiteral("001"));
    EXPECT_EQ(QApplication::focusWidget(), seguinte);
}

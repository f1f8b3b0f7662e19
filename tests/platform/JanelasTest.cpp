#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/DialogsQt.h"
#include "platform/Formulario.h"
#include "support/GuiApp.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A form whose body asks for more room than any screen has, with its buttons below the body.
struct FormaGrande : QDialog {
    QPushButton* ok;
    explicit FormaGrande(QWidget* dono) : QDialog(dono) {
        auto* corpo = new QWidget;
        corpo->setMinimumSize(2400, 1600);
        auto* rolagem = new TScrollBox(this);
        rolagem->setWidget(corpo);
        ok = new QPushButton(QStringLiteral("OK"), this);
        auto* l = new QVBoxLayout(this);
        l->addWidget(rolagem, 1);
        l->addWidget(ok);
    }
};

// A form with two boxes; leaving the first one runs its exit handler, which counts on the form.
template <class TBase> struct FormaComSaida : TBase {
    QLineEdit* codigo;
    explicit FormaComSaida(int* Saidas) {
        codigo = new QLineEdit(this);
        new QLineEdit(this);
        new QVBoxLayout(this);
        this->layout()->addWidget(codigo);
        QObject::connect(codigo, &QLineEdit::editingFinished, this, [Saidas] { ++*Saidas; });
    }
};

} // namespace

// A form that goes while a box it was typed into has the focus runs none of its handlers: the Qt
// dialog under it hides the window as it goes, and the box's exit handler would run on a form
// whose members are gone. The bare Qt dialog shows the fault the base guards against.
TEST(Janelas, AFormGoingWithTheFocusInATypedBoxRunsNoHandler) {
    EnsureApp();
    const auto saidas = [](auto* Forma, int& Contador) {
        Forma->show();
        QApplication::setActiveWindow(Forma);
        Forma->codigo->setFocus();
        QTest::keyClicks(Forma->codigo, QStringLiteral("123"));
        EXPECT_TRUE(Forma->codigo->hasFocus());
        EXPECT_EQ(Contador, 0);
        delete Forma;
        return Contador;
    };
    int comBase = 0, semBase = 0;
    EXPECT_EQ(saidas(new FormaComSaida<TFormulario<QDialog>>(&comBase), comBase), 0);
    EXPECT_EQ(saidas(new FormaComSaida<QDialog>(&semBase), semBase), 1);
    // leaving the box while the form lives still runs it
    int viva = 0;
    FormaComSaida<TFormulario<QDialog>> forma(&viva);
    forma.show();
    QApplication::setActiveWindow(&forma);
    forma.codigo->setFocus();
    QTest::keyClicks(forma.codigo, QStringLiteral("9"));
    QTest::keyClick(forma.codigo, Qt::Key_Tab);
    EXPECT_EQ(viva, 1);
}

TEST(Janelas, AFormOpensInsideTheScreenCentredOnItsOpener) {
    EnsureApp();
    QWidget principal;
    principal.setGeometry(40, 30, 600, 400);
    principal.show();
    const QRect livre = principal.screen()->availableGeometry();

    // a small form: its own size, centred on the window that opens it
    QDialog pequeno(&principal);
    pequeno.resize(200, 100);
    EncaixaNaTela(&pequeno);
    pequeno.show();
    EXPECT_EQ(pequeno.size(), QSize(200, 100));
    const QPoint desvio = pequeno.frameGeometry().center() - principal.frameGeometry().center();
    EXPECT_LE(std::abs(desvio.x()), 20);
    EXPECT_LE(std::abs(desvio.y()), 20);

    // a form larger than the screen: cut to the screen, its body scrolls, its buttons stay in sight
    FormaGrande grande(&principal);
    EXPECT_GE(grande.sizeHint().width(), 2400); // it asks for its whole body
    EncaixaNaTela(&grande);
    grande.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(livre.contains(grande.frameGeometry()));
    EXPECT_TRUE(grande.rect().contains(QRect(grande.ok->mapTo(&grande, QPoint()), grande.ok->size())));

    // a form that placed itself keeps its place, brought inside the screen
    QDialog fora(&principal);
    fora.resize(200, 100);
    fora.move(livre.right() + 500, livre.top() + 10);
    EncaixaNaTela(&fora);
    EXPECT_EQ(fora.pos().y(), livre.top() + 10);
    EXPECT_LE(fora.pos().x() + 200, livre.right() + 1);
}

TEST(Janelas, QtsOwnTextsAreInPortuguese) {
    EnsureApp();
    ASSERT_TRUE(CarregaTraducoesQt()) << "the Qt translations are not installed (scripts/setup)";
    EXPECT_TRUE(CarregaTraducoesQt()); // once for the whole run
    EXPECT_EQ(QCoreApplication::translate("QColorDialog", "&Basic colors"), QStringLiteral("Cores &básicas"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copiar"));
}

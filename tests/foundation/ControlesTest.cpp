/*
 * Checks helpers that enable, colour and lock the controls of a container, filter keys in numeric
 * editors and hand out shared image lists. The widget trees are built in memory and never shown;
 * the helpers are steered by the parent chain and by the dynamic properties Tag and HelpContext.
 * The image tests all read the one object behind DUMMY(), so its lists are compared by address as
 * well as by content.
 */
#include "foundation/NVFDUMMY.h"
#include "foundation/NVUFNGERControles.h"
#include "foundation/NVUFuncoesImpressora.h"
#include "foundation/TravaContainer.h"
#include "platform/Query.h"
#include "support/GuiApp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// The parent owns the new widget and deletes it, so the tests keep plain pointers.
template <class T> T* filho(QWidget* pai, const char* nome) {
    auto* w = new T(pai);
    w->setObjectName(nome);
    return w;
}
} // namespace

TEST(Controles, EnableControlsWithLabelsAndCheckBoxes) {
    EnsureApp();
    QWidget painel;
    auto* edit = filho<QLineEdit>(&painel, "edit");
    auto* rotulo = filho<QLabel>(&painel, "rotulo");
    auto* grupo = filho<QGroupBox>(&painel, "grupo");
    auto* check = filho<QCheckBox>(grupo, "check");
    int cliques = 0;
    // Enabling an enclosed check box emits clicked once and disabling emits nothing, so code
    // connected to it runs inside HabilitaControles. The box sits in a group box, which shows that
    // nested controls are reached too.
    QObject::connect(check, &QCheckBox::clicked, [&] { ++cliques; });
    HabilitaControles(&painel, false, false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_TRUE(rotulo->isEnabled());
    EXPECT_EQ(cliques, 0);
    HabilitaControles(&painel, true, false);
    EXPECT_TRUE(check->isEnabled());
    EXPECT_EQ(cliques, 1);
}

TEST(Controles, PaintAndEnableByTag) {
    EnsureApp();
    QWidget painel;
    auto* edit = filho<QLineEdit>(&painel, "edit");
    filho<QLabel>(&painel, "rotulo");
    edit->setProperty("Tag", 1);
    edit->setEnabled(false);
    PintaControles(&painel);
    EXPECT_EQ(CorControle(edit), CorDesabilitado);

    auto* obrig = filho<QLineEdit>(&painel, "obrig");
    obrig->setProperty("Tag", 5);
    // A nonzero HelpContext marks the field as required: enabled, it gets CorObrigatorio instead
    // of the window colour. Disabled, it looks like the others.
    obrig->setProperty("HelpContext", 1);
    auto* livre = filho<QLineEdit>(&painel, "livre");
    livre->setProperty("Tag", 5);
    HabilitaPorTag(&painel, 5, true);
    EXPECT_EQ(CorControle(obrig), CorObrigatorio);
    EXPECT_EQ(CorControle(livre), CorJanela);
    HabilitaPorTag(&painel, 5, false);
    EXPECT_FALSE(obrig->isEnabled());
    EXPECT_EQ(CorControle(obrig), CorDesabilitado);
    HabilitaPorTag(&painel, 0, true); // tag 0 changes nothing
    EXPECT_FALSE(obrig->isEnabled());
}

TEST(Controles, NumericKeyFilter) {
    // esperado is the key after the filter: itself when accepted, 0 when swallowed, 7 when the
    // integer part is full. "#,##0" has four digit places, so a fifth digit after 1234 gives 7.
    // Without its thousands comma the format has 7 characters: 1234,5 has 6 and takes one more,
    // 1234,56 has 7 and does not. An empty format sets no limit.
    struct Case {
        const char* formato;
        const char* texto;
        char tecla;
        int esperado;
    } cases[] = {
        {"#,##0.00", "1234", '5', 7},                                      // integer part full
        {"#,##0.00", "1234,5", '6', '6'}, {"#,##0.00", "1234,56", '7', 0}, // as long as the format
        {"#,##0.00", "12", '3', '3'},     {"#,##0.00", "1234", ',', ','},  // not a digit
        {"000", "123", '4', 0},           {"", "123", '4', '4'},
    };
    for (const auto& c : cases) {
        QChar k(c.tecla);
        FiltraTeclaNumericaFormato(k, c.formato, c.texto);
        EXPECT_EQ(k.unicode(), c.esperado) << c.formato << " " << c.texto;
    }
    EnsureApp();
    TVirtualTable t;
    TField* s = t.AddField("NOME", TFieldType::ftString, 10);
    s->DisplayFormat = "000";
    QLineEdit ed;
    ed.setText("123");
    // Ties the editor to the field, whose format and type the filter then uses. The same text and
    // key gave 0 with "000" above, so the 4 survives only because of the field's type.
    DefineCampoDoEditor(&ed, s);
    QChar k('4');
    FiltraTeclaNumerica(k, &ed); // a text field is never filtered
    EXPECT_EQ(k, QChar('4'));
}

TEST(Controles, EmptyToolbarAndMdi) {
    EnsureApp();
    TTBToolbar barra;
    int fechou = 0;
    barra.OnClose = [&](QObject*) { ++fechou; };
    QAction* a = barra.addAction("a");
    barra.addAction("b")->setVisible(false);
    // One action is still visible, so OnClose is not called; it is called once the last one is
    // hidden.
    VerificaBarraVazia(&barra);
    EXPECT_EQ(fechou, 0);
    a->setVisible(false);
    VerificaBarraVazia(&barra);
    EXPECT_EQ(fechou, 1);
    QWidget solto;
    EXPECT_FALSE(AtivaFormMDI(&solto));
}

TEST(TravaContainer, LocksAndRestoresExactlyWhatItLocked) {
    EnsureApp();
    QWidget form;
    auto* painel = filho<QWidget>(&form, "pnlDados");
    auto* edit = filho<QLineEdit>(painel, "edNome");
    auto* combo = filho<QComboBox>(painel, "cbTipo");
    auto* interno = filho<QWidget>(painel, "pnlInterno");
    auto* edit2 = filho<QLineEdit>(interno, "edCidade");
    // Disabled before the lock, so unlocking must leave it that way: only controls that the lock
    // itself disabled are enabled again.
    combo->setEnabled(false);
    TravaContainer(painel, false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_FALSE(edit2->isEnabled());
    EXPECT_TRUE(interno->isEnabledTo(painel)); // the inner panel itself is not disabled
    // If a second lock recorded the states anew, it would find everything disabled and the unlock
    // would restore nothing.
    TravaContainer(painel, false);             // twice: nothing
    TravaContainer(painel, true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_TRUE(edit2->isEnabled());
    EXPECT_FALSE(combo->isEnabled());
    QWidget nunca;
    nunca.setObjectName("nunca");
    TravaContainer(&nunca, true); // never locked: nothing happens
}

TEST(Impressora, DefaultPrinterAnswersWithoutBlocking) {
    EnsureApp();
    // no printer is configured on the test machines
    EXPECT_FALSE(TFuncoesImpressora::ExisteImpressoraPadrao());
}

TEST(ImagensCompartilhadas, ListsAnswerToTheirComponentNames) {
    EnsureApp();
    const struct {
        const char* caminho;
        int tamanho;
    } listas[] = {
        {"DUMMY.img_forms_cor_16", 16},
        {"DUMMY.img_forms_cinza_16", 16},
        {"DUMMY.img_forms_cor_24", 24},
        {"img_forms_cinza_24", 24},
        {"DUMMY.img_principais_cor_24", 24},
        {"DUMMY.img_principais_cor_16", 16},
        {"DUMMY.img_principais_cor_32", 32},
        {"DUMMY.img_principais_cinza_32", 32},
        {"DUMMY.imgQuente", 16},
        {"DUMMY.imgFrio", 16},
        {"DUMMY.imgQuentePrincipal", 16},
        {"DUMMY.imgFrioPrincipal", 16},
        {"DUMMY.ImgListTipProduto", 16},
        {"dummy.imglisttipproduto", 16},
        {"DUMMY.ImageList1", 16},
        {"DUMMY.ImageList2", 16},
        {"DUMMY.imStatus", 16},
        {"DUMMY.imStatus2", 16},
        {"DUMMY.img_tar", 16},
    };
    for (const auto& l : listas) {
        // The search ignores case and also takes a name without the "DUMMY." prefix, as the fourth
        // entry shows.
        TImageList* lista = DUMMY().ImageList(QString::fromLatin1(l.caminho));
        ASSERT_NE(lista, nullptr) << l.caminho;
        EXPECT_EQ(lista->Width(), l.tamanho) << l.caminho;
    }
    EXPECT_EQ(DUMMY().ImageList("DUMMY.img_forms_cor_16"), &DUMMY().img_forms_cor_16);
    EXPECT_EQ(DUMMY().ImageList("DUMMY.dsIDFCFG"), nullptr);
    EXPECT_FALSE(DUMMY().img_forms_cor_16.Icon(Glifo::Alerta).isNull());
    EXPECT_TRUE(DUMMY().img_forms_cor_16.Icon(100).isNull()); // no picture: nothing drawn
}

// Every named picture of every family is a real picture of the icon set, each index given once;
// the grey lists give the same pictures without colour.
TEST(ImagensCompartilhadas, EveryNamedIndexHasAPictureOfTheIconSet) {
    EnsureApp();
    // Stops here when the icon folder is missing, since every picture below would then fail for
    // that one reason.
    ASSERT_FALSE(PastaIcones().isEmpty()) << "the icon set (scripts/setup) is missing";
    const struct {
        const char* familia;
        const std::vector<TFiguraLista>& figuras;
        const TImageList& cor;
        const TImageList& cinza;
    } familias[] = {
        {"forms", TDUMMY::FigurasForms(), DUMMY().img_forms_cor_24, DUMMY().img_forms_cinza_16},
        {"principais", TDUMMY::FigurasPrincipais(), DUMMY().img_principais_cor_32,
         DUMMY().img_principais_cinza_16},
        {"tipos de produto", TDUMMY::FigurasTipoProduto(), DUMMY().ImgListTipProduto,
         DUMMY().ImgListTipProduto},
    };
    for (const auto& f : familias) {
        // A new set for each family: an index may recur in another family but not within its own.
        QSet<int> indices;
        for (const TFiguraLista& figura : f.figuras) {
            SCOPED_TRACE(std::string(f.familia) + " " + std::to_string(figura.Indice) + " " + figura.Icone);
            EXPECT_FALSE(indices.contains(figura.Indice));
            indices.insert(figura.Indice);
            const QImage cor = f.cor.Pixmap(figura.Indice).toImage();
            ASSERT_EQ(cor.width(), f.cor.Width());
            bool desenhada = false; // a picture, not an empty square
            // Stops at the first pixel that is not fully transparent, which is enough to prove
            // that something was drawn.
            for (int y = 0; y < cor.height() && !desenhada; ++y)
                for (int x = 0; x < cor.width() && !desenhada; ++x)
                    desenhada = qAlpha(cor.pixel(x, y)) > 0;
            EXPECT_TRUE(desenhada);
            // The product types give the same list for both members, so there is no grey version
            // to check.
            if (&f.cinza != &f.cor) {
                EXPECT_TRUE(f.cinza.Pixmap(figura.Indice).toImage().allGray());
            }
        }
    }
    // the state pictures of the item grid and the searches' state columns
    for (int i : {9, 23, 24, 50, 52, 55, 83, 91, 92, 102, 106, 108})
        EXPECT_FALSE(DUMMY().img_forms_cor_16.Icon(i).isNull()) << i;
}

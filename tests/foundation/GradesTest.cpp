/*
 * Exercises the saving of grid layouts per screen and user, the editing of a grid's column lines,
 * and the splitter whose button folds a pane away. A small in-memory dataset feeds the grids.
 * ConfigSalvaGrid ties a grid to a section of the ini file, and the handlers passed to it store
 * the layout when the user changes it. Later forms with the same name read it back. The splitter
 * tests click the real button and look at the panes and its caption.
 */
#include "foundation/NVSpliter.h"
#include "foundation/NVUArquivoIni.h"
#include "foundation/NVUFNGERGrades.h"
#include "platform/DBGrid.h"
#include "platform/IniFiles.h"
#include "platform/Query.h"
#include "support/GuiApp.h"
#include "PastasTeste.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

struct Itens {
    TVirtualTable t;
    // Declared after the table because it is built from its address. Members are destroyed in
    // reverse order, so the source goes before the table it points to.
    TDataSource src{&t};
    Itens() {
        t.AddField(QStringLiteral("CODFIL"), TFieldType::ftString, 3);
        // The name contains CODFIL, which lets the column tests tell a plain text search from a
        // comparison of whole names.
        t.AddField(QStringLiteral("FILCODFIL"), TFieldType::ftString, 3);
        t.AddField(QStringLiteral("DESCRI"), TFieldType::ftString, 40);
        t.AddField(QStringLiteral("VLRITE"), TFieldType::ftFMTBcd);
        t.Open();
        t.Append();
        t.FieldByName(QStringLiteral("DESCRI"))->SetAsString(QStringLiteral("Tinta"));
        t.Post();
    }
};

// A line holds field name, width, title and a flag, separated by tabs. FILCODFIL exists in the
// dataset but is left out of this design.
const QStringList Desenho{QStringLiteral("CODFIL\t3\tFilial\tF"), QStringLiteral("DESCRI\t30\tDescrição\tF"),
                          QStringLiteral("VLRITE\t10\tValor\tF")};

TwwDBGrid* grade(QWidget* form, const QString& nome, TDataSource* src, int tag = 0) {
    auto* g = new TwwDBGrid(form);
    g->setObjectName(nome);
    g->SetTag(tag);
    g->SetDataSource(src);
    // Selected holds plain text lines, and ApplySelected turns them into columns. After a change
    // to the lines it has to be called again. The form given as parent owns the grid and deletes
    // it.
    g->Selected.Assign(Desenho);
    g->ApplySelected();
    return g;
}

QStringList campos(const TwwDBGrid* g) {
    QStringList l;
    for (int i = 0; i < g->ColumnCount(); ++i)
        l << g->Column(i).FieldName;
    return l;
}

// Two handlers are needed because ConfigSalvaGrid takes callbacks of different signatures, one for
// a moved column and one for a changed width. Both ignore the positions and store the whole
// layout.
void salvaERecarrega(TwwDBGrid* g, int, int) {
    AtualizaLayoutGrade(g, true);
}
void salvaLargura(TwwDBGrid* g, int) {
    AtualizaLayoutGrade(g, true);
}

} // namespace

TEST(Grades, OnlyResizableGridsWhoseTagDoesNotBeginWithOneAreBound) {
    // Qt needs an application object before the first widget is created.
    EnsureApp();
    PastasTeste pastas;
    Itens d;
    QWidget form;
    form.setObjectName(QStringLiteral("frmTeste"));
    struct Caso {
        int tag;
        bool vinculada;
    };
    // The tag is judged by its first written character, not by its value: 12 and 100 are excluded
    // like 1, while -1 begins with a minus sign and is bound.
    const Caso casos[] = {{0, true}, {2, true}, {-1, true}, {1, false}, {12, false}, {100, false}};
    std::vector<TwwDBGrid*> grades;
    for (const Caso& c : casos)
        grades.push_back(grade(&form, QStringLiteral("grd%1").arg(c.tag < 0 ? 99 : c.tag), &d.src, c.tag));
    TwwDBGrid* fixa = grade(&form, QStringLiteral("grdFixa"), &d.src);
    // The tag of this grid is 0, which would qualify, so the missing resize option is the single
    // reason it stays unbound.
    fixa->SetOptions(fixa->Options() & ~dgColumnResize);

    ConfigSalvaGrid(&form, QStringLiteral("ANA"), salvaERecarrega, nullptr);
    for (size_t i = 0; i < grades.size(); ++i) {
        EXPECT_EQ(grades[i]->IniAttributes.Enabled, casos[i].vinculada) << "Tag " << casos[i].tag;
        if (casos[i].vinculada) {
            // The section joins an underscore, the form name, the grid name and the user, for
            // example _frmTestegrd0ANA. Renaming a form or grid therefore detaches the layouts
            // already stored.
            EXPECT_EQ(grades[i]->IniAttributes.SectionName,
                      QStringLiteral("_frmTeste") + grades[i]->objectName() + "ANA");
            EXPECT_EQ(grades[i]->IniAttributes.FileName, ArquivoIni());
            EXPECT_TRUE(grades[i]->IniAttributes.CheckNewFields);
        }
    }
    EXPECT_FALSE(fixa->IniAttributes.Enabled);
}

TEST(Grades, EachUserKeepsHisOwnLayoutAndCodeSettingsSurviveAReload) {
    EnsureApp();
    PastasTeste pastas;
    Itens d;
    {
        // The form lives in its own block and is gone before the next one is built, so a layout
        // that reappears later has to come from the ini file.
        QWidget form;
        form.setObjectName(QStringLiteral("frmTeste"));
        TwwDBGrid* g = grade(&form, QStringLiteral("grdItens"), &d.src);
        ConfigSalvaGrid(&form, QStringLiteral("ANA"), salvaERecarrega, salvaLargura);
        g->MoveColumn(2, 0); // the handler saves ANA's order
        // After the move, index 1 is CODFIL, so the width of 8 belongs to that field.
        g->ResizeColumn(1, 8);
        EXPECT_EQ(campos(g), (QStringList{"VLRITE", "CODFIL", "DESCRI"}));
    }
    // another user on the same screen still gets the designed layout
    QWidget outro;
    // Form and grid names are the same as before, which leaves the user as the only difference
    // between the sections.
    outro.setObjectName(QStringLiteral("frmTeste"));
    TwwDBGrid* gb = grade(&outro, QStringLiteral("grdItens"), &d.src);
    ConfigSalvaGrid(&outro, QStringLiteral("BIA"), salvaERecarrega, nullptr);
    EXPECT_EQ(campos(gb), (QStringList{"CODFIL", "DESCRI", "VLRITE"}));

    // ANA again; the screen's code hid a field and changed a label and a title before the load
    QWidget form;
    form.setObjectName(QStringLiteral("frmTeste"));
    TwwDBGrid* g = grade(&form, QStringLiteral("grdItens"), &d.src);
    // These settings are made before the load on purpose: reading the stored layout may change
    // order and widths but must not overwrite what the screen's code has decided.
    d.t.FieldByName(QStringLiteral("VLRITE"))->Visible = false;
    d.t.FieldByName(QStringLiteral("DESCRI"))->DisplayLabel = QStringLiteral("Produto");
    g->SetColumnTitle(QStringLiteral("CODFIL"), QStringLiteral("Loja"));
    g->SetColumnReadOnly(QStringLiteral("DESCRI"), true);
    ConfigSalvaGrid(&form, QStringLiteral("ANA"), salvaERecarrega, nullptr);
    EXPECT_EQ(campos(g), (QStringList{"VLRITE", "CODFIL", "DESCRI"}));
    EXPECT_EQ(g->Column(1).Width, 8);
    EXPECT_TRUE(g->isColumnHidden(0)) << "a field hidden by code stays hidden although the section lists it";
    EXPECT_EQ(g->ColumnTitle(QStringLiteral("CODFIL")), QStringLiteral("Loja"));
    EXPECT_TRUE(g->ColumnReadOnly(QStringLiteral("DESCRI")));
    EXPECT_EQ(d.t.FieldByName(QStringLiteral("DESCRI"))->DisplayLabel, QStringLiteral("Produto"));

    // a damaged section leaves the designed layout
    TIniFile(ArquivoIni())
        .WriteString(QStringLiteral("_frmTestegrdItensCAIO"), QStringLiteral("Colunas"), QStringLiteral("x"));
    QWidget caio;
    caio.setObjectName(QStringLiteral("frmTeste"));
    TwwDBGrid* gc = grade(&caio, QStringLiteral("grdItens"), &d.src);
    ConfigSalvaGrid(&caio, QStringLiteral("CAIO"), salvaERecarrega, nullptr);
    EXPECT_EQ(campos(gc), (QStringList{"CODFIL", "DESCRI", "VLRITE"}));
}

TEST(Grades, AddAndRemoveColumnLines) {
    EnsureApp();
    Itens d;
    QWidget form;
    TwwDBGrid* g = grade(&form, QStringLiteral("grdItens"), &d.src);
    // The new selection leaves out CODFIL but keeps FILCODFIL, which contains that name.
    g->Selected.Assign(
        QStringList{QStringLiteral("FILCODFIL\t3\tFilial\tF"), QStringLiteral("DESCRI\t30\tDescrição\tF")});
    g->ApplySelected();

    IncluiColunaGrade(g, QStringLiteral("CODFIL"), QStringLiteral("CODFIL\t3\tLoja\tF"), -1);
    EXPECT_EQ(campos(g), (QStringList{"FILCODFIL", "DESCRI"}))
        << "the plain text search finds CODFIL inside FILCODFIL";
    IncluiColunaGrade(g, QStringLiteral("VLRITE"), QStringLiteral("VLRITE\t10\tValor\tF"), 1);
    // The column is already present, so the second call must not add it twice. The first call
    // placed it at index 1, between the two others.
    IncluiColunaGrade(g, QStringLiteral("VLRITE"), QStringLiteral("VLRITE\t10\tValor\tF"), -1);
    EXPECT_EQ(campos(g), (QStringList{"FILCODFIL", "VLRITE", "DESCRI"}));

    RemoveColunaGrade(g, QStringLiteral(" CODFIL "));
    EXPECT_EQ(campos(g), (QStringList{"FILCODFIL", "VLRITE", "DESCRI"}))
        << "another field's line is never taken";
    RemoveColunaGrade(g, QStringLiteral("VLRITE"));
    EXPECT_EQ(campos(g), (QStringList{"FILCODFIL", "DESCRI"}));
    // The lines in Selected have to shrink together with the visible columns, or the next
    // ApplySelected would bring the column back.
    EXPECT_EQ(g->Selected.Count(), 2);
}

TEST(Grades, SplittersGetTheMinimumSizeAndNoSnapping) {
    EnsureApp();
    QWidget form;
    auto* comum = new QSplitter(Qt::Vertical, &form);
    comum->addWidget(new QLabel(QStringLiteral("a")));
    comum->addWidget(new QLabel(QStringLiteral("b")));
    auto* nv = new TnvSplitter(TAlign::alLeft, &form);
    nv->addWidget(new QLabel(QStringLiteral("filtros")));
    nv->addWidget(new QLabel(QStringLiteral("grade")));
    SetaTamanhoSplitter(&form, 20);
    // The cast gives both list entries the type QSplitter*; a braced list with two pointer types
    // would not compile here.
    for (QSplitter* s : {comum, static_cast<QSplitter*>(nv)}) {
        EXPECT_FALSE(s->childrenCollapsible());
        EXPECT_EQ(s->property("MinSize").toInt(), 20);
        EXPECT_EQ(s->count(), 2) << "the splitter's button is not one of its panes";
    }
    // The minimum applies along the direction of the split: height for the vertical splitter,
    // width for the one aligned left.
    EXPECT_EQ(comum->widget(0)->minimumHeight(), 20);
    EXPECT_EQ(nv->widget(1)->minimumWidth(), 20);
}

TEST(Splitter, ButtonHidesAndShowsTheNeighbourOnTheAlignedSide) {
    EnsureApp();
    // Left and top alignment fold the first pane, right and bottom the second. The captions swap
    // accordingly: the one that means expanded on the left means folded on the right.
    struct Caso {
        TAlign alinhamento;
        int vizinho; // pane the bar resizes
        const char* expandido;
        const char* recolhido;
    };
    const Caso casos[] = {{TAlign::alLeft, 0, "3", "4"},
                          {TAlign::alRight, 1, "4", "3"},
                          {TAlign::alTop, 0, "5", "6"},
                          {TAlign::alBottom, 1, "6", "5"}};
    for (const Caso& c : casos) {
        QWidget form;
        form.resize(400, 300);
        auto* s = new TnvSplitter(c.alinhamento, &form);
        s->setObjectName(QStringLiteral("Splitter1"));
        s->addWidget(new QLabel(QStringLiteral("um")));
        s->addWidget(new QLabel(QStringLiteral("dois")));
        s->resize(400, 300);
        // isVisible is true only for a widget whose parents are shown, so the form must be on
        // screen before the button is checked. isHidden, used for the panes, reports whether the
        // pane itself was hidden.
        form.show();
        QCoreApplication::processEvents();
        TnvSplitterButton* b = s->Button();
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->objectName(), QStringLiteral("sbSplitter1"));
        EXPECT_EQ(b->Caption(), QString::fromLatin1(c.expandido));
        b->click();
        EXPECT_TRUE(s->Recolhido());
        EXPECT_TRUE(s->widget(c.vizinho)->isHidden());
        EXPECT_FALSE(s->widget(1 - c.vizinho)->isHidden());
        EXPECT_EQ(b->Caption(), QString::fromLatin1(c.recolhido));
        EXPECT_TRUE(b->isVisible()) << "the button stays reachable while the neighbour is hidden";
        b->click();
        EXPECT_FALSE(s->Recolhido());
        EXPECT_FALSE(s->widget(c.vizinho)->isHidden());
        EXPECT_EQ(b->Caption(), QString::fromLatin1(c.expandido));
    }
}

TEST(Splitter, WithoutAVisibleEnabledNeighbourAClickDoesNothing) {
    EnsureApp();
    QWidget form;
    auto* s = new TnvSplitter(TAlign::alLeft, &form);
    s->addWidget(new QLabel(QStringLiteral("um")));
    s->addWidget(new QLabel(QStringLiteral("dois")));
    s->resize(300, 200);
    form.show();
    QCoreApplication::processEvents();
    // The pane is still visible, so its disabled state alone must stop the click.
    s->widget(0)->setEnabled(false);
    s->Button()->click();
    EXPECT_FALSE(s->Recolhido());
    EXPECT_FALSE(s->widget(0)->isHidden());
    EXPECT_EQ(s->Button()->Caption(), QStringLiteral("3"));

    // alClient names no side, so there is no neighbour to fold. The direct call to Recolhe leaves
    // the state as it was, and the caption stays "n".
    auto* nenhum = new TnvSplitter(TAlign::alClient, &form);
    nenhum->addWidget(new QLabel(QStringLiteral("a")));
    nenhum->addWidget(new QLabel(QStringLiteral("b")));
    nenhum->Recolhe();
    EXPECT_FALSE(nenhum->Recolhido());
    EXPECT_EQ(nenhum->Button()->Caption(), QStringLiteral("n"));
}

TEST(Splitter, ButtonIsFoundByNameAndFollowsARename) {
    EnsureApp();
    QWidget form;
    // The button exists before the splitter and already bears the name "sb" plus the future
    // splitter name. Naming the splitter is what makes it adopt this button instead of keeping
    // another.
    auto* existente = new TnvSplitterButton(&form);
    existente->setObjectName(QStringLiteral("sbDivisor"));
    auto* s = new TnvSplitter(TAlign::alTop, &form);
    s->setObjectName(QStringLiteral("Divisor"));
    EXPECT_EQ(s->Button(), existente);
    EXPECT_EQ(form.findChildren<TnvSplitterButton*>().size(), 1) << "no second button";
    // The button is renamed along with the splitter, so that a search by the new name still finds
    // it.
    s->setObjectName(QStringLiteral("Painel"));
    EXPECT_EQ(existente->objectName(), QStringLiteral("sbPainel"));
}

/*
 * Checks TwwDBGrid, a grid widget, on an in-memory table of three products. Every test builds a
 * Produtos and ties a grid to its data source; nearly all then put tab-separated lines into
 * Selected and call ApplySelected, which turns them into columns. The result is read from the
 * grid's column list, from the Qt model behind it and from the widths in pixels. Later steps
 * change the layout, the ini file or the table and check what reaches the grid.
 */
#include "platform/DBGrid.h"
#include "platform/IniFiles.h"
#include "platform/Query.h"
#include "support/GuiApp.h"

#include <QHeaderView>
#include <QStyle>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Products: CODPRO, DESCRI, QTDITE, VLRITE.
struct Produtos {
    TVirtualTable t;
    // Declared after t because it takes t's address: members are built in this order and destroyed
    // in reverse, so the table is there for the source's whole life.
    TDataSource src{&t};
    Produtos() {
        t.Name = QStringLiteral("qrProdutos");
        t.AddField(QStringLiteral("CODPRO"), TFieldType::ftString, 6);
        t.AddField(QStringLiteral("DESCRI"), TFieldType::ftString, 40);
        t.AddField(QStringLiteral("QTDITE"), TFieldType::ftInteger);
        t.AddField(QStringLiteral("VLRITE"), TFieldType::ftFMTBcd);
        t.Open();
        add("1", "Tinta Acrílica", 2, 120.5);
        add("2", "Pincel", 10, 12);
        add("3", "Rolo de lã", 1, 35.9);
        // The last row added is still current here. Tests count on starting from the first one: a
        // single Next() must then reach model row 1.
        t.First();
    }
    void add(const char* cod, const char* descri, int qtd, double valor) {
        t.Append();
        t.FieldByName(QStringLiteral("CODPRO"))->SetAsString(QString::fromUtf8(cod));
        t.FieldByName(QStringLiteral("DESCRI"))->SetAsString(QString::fromUtf8(descri));
        t.FieldByName(QStringLiteral("QTDITE"))->SetAsInteger(qtd);
        t.FieldByName(QStringLiteral("VLRITE"))->SetAsFloat(valor);
        t.Post();
    }
};

// One line per column, its parts split by tabs: field, width in characters, title, "T" for
// read-only or "F" for editable, and an optional group title. A "~" breaks the title into two
// lines. Tests address lines and columns by number, so the order matters.
const QStringList Desenho{
    QStringLiteral("CODPRO\t6\tCódigo\tT"), QStringLiteral("DESCRI\t30\tDescrição~do produto\tF"),
    QStringLiteral("QTDITE\t5\tQtd.\tF\tValores"), QStringLiteral("VLRITE\t10\tValor\tF\tValores")};

QStringList campos(const TwwDBGrid& g) {
    QStringList l;
    for (int i = 0; i < g.ColumnCount(); ++i)
        l << g.Column(i).FieldName;
    return l;
}

} // namespace

TEST(Grade, ColumnLinesGiveColumnsTitlesGroupsAndReadOnlyCells) {
    EnsureApp();
    Produtos p;
    TwwDBGrid g;
    g.SetDataSource(&p.src);
    // Two lines that must not become columns: the first has an empty field name, the second has
    // "largo" where a number is expected. Six lines thus give four columns.
    g.Selected.Assign(Desenho + QStringList{QStringLiteral("\tsem campo"), QStringLiteral("X\tlargo\tX\tF")});
    g.ApplySelected();

    ASSERT_EQ(campos(g), (QStringList{"CODPRO", "DESCRI", "QTDITE", "VLRITE"}))
        << "lines without field or width are left out";
    EXPECT_EQ(g.Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Descrição\ndo produto"));
    EXPECT_EQ(g.ColumnGroup(QStringLiteral("vlrite")), QStringLiteral("Valores"));
    EXPECT_FALSE(g.Model()->flags(g.Model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_TRUE(g.Model()->flags(g.Model()->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(g.columnWidth(1), g.CharsToPixels(30));
    EXPECT_EQ(g.PixelsToChars(g.CharsToPixels(17)), 17);
    // a column of n characters shows n digits whole (a branch code in 3), inside the cell's margins
    const int margem = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    for (const char* codigo : {"001", "0000000655"})
        EXPECT_LE(g.fontMetrics().horizontalAdvance(QLatin1String(codigo)) + margem,
                  g.CharsToPixels(int(strlen(codigo))))
            << codigo;

    // a line round trip keeps every part
    TGridColumn c;
    ASSERT_TRUE(TwwDBGrid::ParseColumnLine(Desenho[3], c));
    EXPECT_EQ(TwwDBGrid::ColumnLine(c), Desenho[3]);
}

// A column the program made narrower than its title is widened to show the title whole, each line of
// a title of two; a width the user chose is kept, even one that cuts the title.
TEST(Grade, AColumnShowsItsWholeTitleUnlessTheUserNarrowedIt) {
    EnsureApp();
    Produtos p;
    TwwDBGrid g;
    g.SetDataSource(&p.src);
    g.Selected.Assign({QStringLiteral("CODPRO\t3\tQtd. Saídas Pendentes\tF"),
                       QStringLiteral("DESCRI\t30\tDescrição\tF"),
                       QStringLiteral("QTDITE\t2\tQtd. Entradas~Pendentes\tF")});
    g.ApplySelected();
    const QFontMetrics fm = g.horizontalHeader()->fontMetrics();
    EXPECT_GT(g.columnWidth(0), fm.horizontalAdvance(QStringLiteral("Qtd. Saídas Pendentes")));
    EXPECT_GT(g.columnWidth(2), fm.horizontalAdvance(QStringLiteral("Qtd. Entradas")));
    // Less than the joined title: the width follows the longer of the two lines, not the text as
    // if it stood on one.
    EXPECT_LT(g.columnWidth(2), fm.horizontalAdvance(QStringLiteral("Qtd. Entradas Pendentes")));
    EXPECT_EQ(g.columnWidth(1), g.CharsToPixels(30)) << "a column wider than its title keeps its width";
    EXPECT_EQ(g.Column(0).Width, 3) << "the layout keeps the program's width";

    g.ResizeColumn(0, 4);
    EXPECT_EQ(g.columnWidth(0), g.CharsToPixels(4));
    // The second way to narrow a column, through the header itself. Both choices must outlive the
    // next ApplySelected, though 4 and 3 characters cut the titles.
    g.horizontalHeader()->resizeSection(2, g.CharsToPixels(3));
    g.ApplySelected();
    EXPECT_EQ(g.columnWidth(0), g.CharsToPixels(4));
    EXPECT_EQ(g.columnWidth(2), g.CharsToPixels(3));
}

// A "T"/"F" flag column shown as a check box: no letter, checked for "T", kept when the columns are
// applied again.
TEST(Grade, AFlagColumnShowsACheckBoxInsteadOfItsLetter) {
    EnsureApp();
    Produtos p;
    TwwDBGrid g;
    g.SetDataSource(&p.src);
    g.Selected.Assign(Desenho);
    g.ApplySelected();
    // The second argument is the value that counts as checked. Here it is "2", so of the codes 1,
    // 2 and 3 just the middle row is checked.
    g.SetCheckColumn(QStringLiteral("codpro"), QStringLiteral("2"));
    g.ApplySelected();
    QStringList marcas, textos;
    for (int r = 0; r < 3; ++r) {
        const QModelIndex i = g.Model()->index(r, 0);
        marcas << QString::number(g.Model()->data(i, Qt::CheckStateRole).toInt());
        textos << g.Model()->data(i, Qt::DisplayRole).toString();
    }
    // These are Qt's check states as numbers, 0 for Qt::Unchecked and 2 for Qt::Checked; the "2"
    // is not the product code.
    EXPECT_EQ(marcas, (QStringList{"0", "2", "0"}));
    EXPECT_EQ(textos, (QStringList{"", "", ""}));
    EXPECT_FALSE(g.Model()->data(g.Model()->index(0, 1), Qt::CheckStateRole).isValid());
}

TEST(Grade, UserMovesAndResizesColumnsAndTheLayoutSurvivesTheIniFile) {
    EnsureApp();
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("NVORDER.INI"));
    Produtos p;
    TwwDBGrid g;
    g.setObjectName(QStringLiteral("grdItens"));
    g.SetDataSource(&p.src);
    g.Selected.Assign(Desenho);
    g.ApplySelected();
    // The last two parts name the file and the section. The damaged-section step below writes to
    // this section by its literal name, so both texts must stay the same.
    g.IniAttributes = {true, true, ini, QStringLiteral("_frmTestegrdItensANA")};
    std::vector<std::pair<int, int>> movidas;
    std::vector<int> larguras;
    g.OnColumnMoved = [&](TwwDBGrid*, int de, int para) { movidas.push_back({de, para}); };
    g.OnColWidthChanged = [&](TwwDBGrid*, int c) { larguras.push_back(c); };

    g.MoveColumn(3, 0);
    // Moving column 3 to 0 pushes the others one place right, so index 2 is now DESCRI, which was
    // 1 in Desenho.
    g.ResizeColumn(2, 44);
    EXPECT_EQ(movidas, (std::vector<std::pair<int, int>>{{3, 0}}));
    EXPECT_EQ(larguras, std::vector<int>{2});
    EXPECT_EQ(campos(g), (QStringList{"VLRITE", "CODPRO", "DESCRI", "QTDITE"}));
    EXPECT_EQ(g.Selected[2], QStringLiteral("DESCRI\t44\tDescrição~do produto\tF"));
    g.SaveToIniFile();

    // the same screen opened again, now with a column for a field unknown when the layout was saved
    TwwDBGrid outra;
    outra.SetDataSource(&p.src);
    outra.Selected.Assign(Desenho + QStringList{QStringLiteral("OBSERV\t20\tObservação\tF")});
    outra.ApplySelected();
    outra.IniAttributes = g.IniAttributes;
    outra.LoadFromIniFile();
    // The saved order comes first, and the column the file does not know goes after it.
    EXPECT_EQ(campos(outra), (QStringList{"VLRITE", "CODPRO", "DESCRI", "QTDITE", "OBSERV"}));
    EXPECT_EQ(outra.Column(2).Width, 44);
    EXPECT_EQ(outra.columnWidth(2), outra.CharsToPixels(44));
    EXPECT_EQ(outra.Column(0).Group, QStringLiteral("Valores"));

    // a damaged section changes nothing and says so
    TIniFile(ini).WriteString(QStringLiteral("_frmTestegrdItensANA"), QStringLiteral("Coluna1"),
                              QStringLiteral("\t"));
    TwwDBGrid terceira;
    terceira.SetDataSource(&p.src);
    terceira.Selected.Assign(Desenho);
    terceira.ApplySelected();
    terceira.IniAttributes = g.IniAttributes;
    EXPECT_THROW(terceira.LoadFromIniFile(), Exception);
    // The layout saved from g starts with VLRITE; finding CODPRO in front shows that no part of it
    // was applied before the load raised.
    EXPECT_EQ(campos(terceira), (QStringList{"CODPRO", "DESCRI", "QTDITE", "VLRITE"}));

    // a header drag reorders the columns once the header has finished with it
    movidas.clear();
    g.horizontalHeader()->moveSection(0, 2);
    // The grid answers the move from the event loop, not inside moveSection, so pending events
    // must run before the result is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(movidas, (std::vector<std::pair<int, int>>{{0, 2}}));
    EXPECT_EQ(campos(g), (QStringList{"CODPRO", "DESCRI", "VLRITE", "QTDITE"}));
    // The move now lives in the column order itself, so the header must be back to its natural
    // order. Otherwise the shift from 0 to 2 would show twice.
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(g.horizontalHeader()->logicalIndex(v), v);
}

TEST(Grade, FieldsHiddenByCodeHideTheirColumnsAndFootersAreKept) {
    EnsureApp();
    Produtos p;
    TwwDBGrid g;
    g.SetOptions(g.Options() | dgShowFooter);
    g.SetDataSource(&p.src);
    g.Selected.Assign(Desenho);
    g.ApplySelected();
    EXPECT_FALSE(g.isColumnHidden(0));
    p.t.FieldByName(QStringLiteral("CODPRO"))->Visible = false;
    g.UpdateHidden();
    EXPECT_TRUE(g.isColumnHidden(0));
    g.SetColumnFooter(QStringLiteral("vlrite"), QStringLiteral("168,40"));
    EXPECT_EQ(g.ColumnFooter(QStringLiteral("VLRITE")), QStringLiteral("168,40"));
    ASSERT_NE(g.FooterBar(), nullptr);
    // reapplying the columns keeps the hidden state
    g.SetColumnTitle(QStringLiteral("DESCRI"), QStringLiteral("Produto"));
    EXPECT_TRUE(g.isColumnHidden(0));
    EXPECT_EQ(g.Selected[1], QStringLiteral("DESCRI\t30\tProduto\tF"));
}

TEST(Grade, FieldChangedFiresForCodeAssignmentsUnlessControlsAreDisabled) {
    EnsureApp();
    Produtos p;
    TwwDBGrid g;
    g.SetDataSource(&p.src);
    QStringList mudados;
    g.OnFieldChanged = [&](TwwDBGrid*, TField* f) { mudados << f->FieldName; };
    p.t.Edit();
    p.t.FieldByName(QStringLiteral("QTDITE"))->SetAsInteger(3);
    // The calls nest: after two disables the first EnableControls leaves one level, so VLRITE
    // stays as silent as DESCRI. The second lets CODPRO be reported, and the silenced changes are
    // not reported afterwards.
    p.t.DisableControls();
    p.t.DisableControls();
    p.t.FieldByName(QStringLiteral("DESCRI"))->SetAsString(QStringLiteral("Tinta"));
    p.t.EnableControls();
    p.t.FieldByName(QStringLiteral("VLRITE"))->SetAsFloat(1);
    p.t.EnableControls();
    p.t.FieldByName(QStringLiteral("CODPRO"))->SetAsString(QStringLiteral("9"));
    p.t.Post();
    EXPECT_EQ(mudados, (QStringList{"QTDITE", "CODPRO"}));
}

TEST(Grade, CurrentCellAndDataSetCursorFollowEachOther) {
    EnsureApp();
    Produtos p;
    TwwDBGrid g;
    g.SetDataSource(&p.src);
    g.Selected.Assign(Desenho);
    g.ApplySelected();
    p.t.Next();
    // RecNo counts from 1 and model rows from 0, so record 2 is row 1 here and row 2 is record 3
    // below.
    EXPECT_EQ(g.currentIndex().row(), 1);
    g.setCurrentIndex(g.Model()->index(2, 1));
    EXPECT_EQ(p.t.RecNo(), 3);
    EXPECT_EQ(p.t.FieldByName(QStringLiteral("CODPRO"))->AsString(), QStringLiteral("3"));
}

// The same columns applied again with other read-only marks (a line that allows other changes
// than the last one) change what may be edited without resetting the grid: the current cell stays
// and the widths are not measured again; a new width or title lays the columns out anew.
TEST(Grade, ReadOnlyMarksAppliedAloneKeepTheCurrentCell) {
    EnsureApp();
    Produtos p;
    TwwDBGrid g;
    g.SetDataSource(&p.src);
    g.Selected.Assign(Desenho);
    g.ApplySelected();
    g.setCurrentIndex(g.Model()->index(2, 2));
    int reinicios = 0;
    // A model reset makes a Qt view drop its current index, so the count tells whether the columns
    // were rebuilt or just remarked.
    QObject::connect(g.Model(), &QAbstractItemModel::modelReset, [&] { ++reinicios; });

    QStringList marcas = Desenho;
    marcas[2] = QStringLiteral("QTDITE\t5\tQtd.\tT\tValores");
    g.Selected.Assign(marcas);
    g.ApplySelected();
    EXPECT_EQ(reinicios, 0);
    EXPECT_FALSE(g.Model()->flags(g.Model()->index(1, 2)) & Qt::ItemIsEditable);
    EXPECT_TRUE(g.Model()->flags(g.Model()->index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(g.currentIndex(), g.Model()->index(2, 2));
    EXPECT_TRUE(g.ColumnReadOnly(QStringLiteral("QTDITE")));

    marcas[2] = QStringLiteral("QTDITE\t8\tQtd.\tT\tValores");
    g.Selected.Assign(marcas);
    g.ApplySelected();
    EXPECT_EQ(reinicios, 1);
    EXPECT_EQ(g.columnWidth(2), g.CharsToPixels(8));
}

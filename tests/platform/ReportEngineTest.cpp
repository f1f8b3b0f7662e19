/*
 * Tests a report engine from data to output: in-memory tables are registered by name with a
 * report, a JSON template is loaded, and the generated document is checked. The checks look at
 * item positions in millimetres, at the character layout of text reports, and at finished output
 * such as rendered pixels or files on disk. Data sets and calculations are registered before
 * generating, because the template refers to them by name. The report is handed plain pointers, so
 * each table has to stay alive while its report is generated. A fixed clock makes printed dates
 * and times predictable.
 */
#include "platform/Clock.h"
#include "platform/Query.h"
#include "platform/ReportBarcode.h"
#include "platform/ReportEngine.h"
#include "platform/ReportRender.h"
#include "support/GuiApp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct Col {
    const char* name;
    TFieldType type;
};

// Builds an open table with its cursor on the first row. Values go to the fields by position, so a
// row may be shorter than the column list but not longer. An invalid QVariant is skipped, which
// leaves that field null; this is how a test asks for a missing value. Strings get a size of 60,
// the other types 0.
std::unique_ptr<TVirtualTable> MakeTable(const char* name, const std::vector<Col>& cols,
                                         const std::vector<QVariantList>& rows) {
    auto t = std::make_unique<TVirtualTable>();
    t->Name = QString::fromLatin1(name);
    for (const Col& c : cols)
        t->AddField(QString::fromLatin1(c.name), c.type, c.type == TFieldType::ftString ? 60 : 0);
    t->Open();
    for (const QVariantList& row : rows) {
        t->Append();
        for (int i = 0; i < row.size(); ++i)
            if (row[i].isValid()) t->Fields(i)->SetValue(row[i]);
        t->Post();
    }
    t->First();
    return t;
}

// Texts of a page's text items, top to bottom.
QStringList Texts(const TReportDocument& doc, int page) {
    std::vector<const TReportItem*> items;
    for (const TReportItem& it : doc.Pages[page].Items)
        if (it.Kind == TReportItemKind::Text) items.push_back(&it);
    // The sort must be stable: items printed on the same line share their y, and they then keep
    // the order in which the document lists them.
    std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->Rect.y() < b->Rect.y(); });
    QStringList out;
    for (auto* it : items)
        out << it->Text;
    return out;
}

// Searches page by page and returns the first text item equal to the whole text, so a repeated
// text yields its earliest occurrence. The pointer leads into the document and is valid only while
// that lives. When nothing matches, page is left as it was, which is why callers start it at -1.
const TReportItem* FindText(const TReportDocument& doc, const QString& text, int* page = nullptr) {
    for (int p = 0; p < doc.PageCount(); ++p)
        for (const TReportItem& it : doc.Pages[p].Items)
            if (it.Kind == TReportItemKind::Text && it.Text == text) {
                if (page) *page = p;
                return &it;
            }
    return nullptr;
}

// Rendering and fonts need the application object, so it is made sure of before each test. The
// clock stands at 2 January 2026, 14:05:09, and is unset in TearDown, before the fixture member
// that SetClock points to is destroyed.
class ReportEngine : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureApp();
        SetClock(&clock);
    }
    void TearDown() override { SetClock(nullptr); }
    TManualClock clock{QDateTime(QDate(2026, 1, 2), QTime(14, 5, 9))};
};

// Rows of one group stand together, since a group ends when its field changes value. The null
// price of the last row is deliberate: it prints as blank, adds nothing to a sum, reads as 0 in a
// calculation, and its row still counts.
std::unique_ptr<TVirtualTable> Produtos() {
    using T = TFieldType;
    return MakeTable("Produtos", {{"GRUPO", T::ftString}, {"NOME", T::ftString}, {"PRECO", T::ftFMTBcd}},
                     {{"Tintas", "Acrílica", 1234.5},
                      {"Tintas", "Esmalte", 99.9},
                      {"Pincéis", "Trincha", 12.0},
                      {"Pincéis", "Rolo", QVariant()}});
}

} // namespace

// Groups break on a field, footers see their group's last row and totals, masks format numbers,
// the summary totals the whole report; all laid out in characters for a 40-column printer.
TEST_F(ReportEngine, TextLayoutWithGroupsAndTotals) {
    auto produtos = Produtos();
    TReport r(QStringLiteral("rpLista"));
    r.RegisterDataSet(QStringLiteral("Produtos"), produtos.get());
    r.Template.LoadFromText(R"({
      "dataSet": "Produtos",
      "title": {"elements": [{"type": "text", "text": "LISTA DE PREÇOS", "align": "center"}]},
      "groups": [{"field": "GRUPO",
        "header": {"elements": [{"type": "field", "field": "GRUPO"}]},
        "footer": {"elements": [
          {"type": "text", "text": "Total", "x": 2, "width": 8},
          {"type": "field", "field": "NOME", "x": 10, "width": 10},
          {"type": "aggregate", "function": "sum", "field": "PRECO", "mask": "#,##0.00", "x": 28, "width": 12, "align": "right"}]}}],
      "detail": {"elements": [
        {"type": "field", "field": "NOME", "x": 2, "width": 24},
        {"type": "field", "field": "PRECO", "mask": "#,##0.00", "x": 28, "width": 12, "align": "right"}]},
      "summary": {"elements": [
        {"type": "line", "text": "="},
        {"type": "aggregate", "function": "count", "y": 1, "width": 10},
        {"type": "aggregate", "function": "sum", "field": "PRECO", "mask": "#,##0.00", "x": 28, "y": 1, "width": 12, "align": "right"}]}
    })",
                            QStringLiteral("LISTA.R40"));
    // The JSON has neither "kind" nor "page": the text layout and its 40 columns come from the
    // template name given as second argument, LISTA.R40.
    ASSERT_TRUE(r.Template.IsText());
    EXPECT_EQ(r.Template.PageSize().width(), 40);
    // Starting on the last row also shows that the report goes to the first row by itself;
    // otherwise the lines before "Rolo" would be missing.
    produtos->Last(); // the report leaves the cursor where it was
    const QString text = ReportDocumentText(*r.Generate(true));
    // The title has 15 characters, so centring it in 40 leaves 12 blanks before it. Prices fill
    // columns 28 to 39 and end at the right edge. The group sums are 1234.50 + 99.90 = 1334.40 and
    // 12.00, together 1346.40, while the count is 4 because the row without a price is included.
    // Blanks at the end of a line are not written.
    EXPECT_EQ(text, QString::fromUtf8("            LISTA DE PREÇOS\n"
                                      "Tintas\n"
                                      "  Acrílica                      1.234,50\n"
                                      "  Esmalte                          99,90\n"
                                      "  Total   Esmalte               1.334,40\n"
                                      "Pincéis\n"
                                      "  Trincha                          12,00\n"
                                      "  Rolo\n"
                                      "  Total   Rolo                     12,00\n"
                                      "========================================\n"
                                      "4                               1.346,40\n"));
    EXPECT_EQ(produtos->FieldByName("NOME")->AsString(), "Rolo");
}

// Pages break where the body is full; header and footer print on every page and the footer
// knows the page count.
TEST_F(ReportEngine, PagesWithHeaderFooterAndPageNumbers) {
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 60; ++i)
        rows.push_back({i});
    auto t = MakeTable("Linhas", {{"N", TFieldType::ftInteger}}, rows);
    TReport r;
    r.RegisterDataSet(QStringLiteral("Linhas"), t.get());
    // A4 with 10 mm margins: 297 - 20 - 10 (header) - 10 (footer) leaves 257 mm: 25 rows of 10 mm
    r.Template.LoadFromText(R"({
      "page": {"size": "A4", "margins": 10},
      "dataSet": "Linhas",
      "pageHeader": {"height": 10, "elements": [{"type": "system", "text": "Emitido em {date} às {time}", "width": 100}]},
      "detail": {"height": 10, "elements": [{"type": "field", "field": "N", "width": 20}]},
      "pageFooter": {"height": 10, "elements": [{"type": "system", "text": "Página {page} de {pages}", "y": 4, "width": 60}]}
    })");
    // Sixty rows at 25 a page give 25, 25 and 10. The total in "{pages}" is already right on the
    // first page, although it depends on the layout of all the rows.
    auto doc = r.Generate();
    ASSERT_EQ(doc->PageCount(), 3);
    const int perPage[] = {25, 25, 10};
    for (int p = 0; p < 3; ++p) {
        // Sorted by y, the header text comes first and the footer text last, so taking 2 from the
        // size leaves the number of detail rows on the page.
        QStringList texts = Texts(*doc, p);
        EXPECT_EQ(texts.first(), "Emitido em 02/01/2026 às 14:05:09");
        EXPECT_EQ(texts.last(), QStringLiteral("Página %1 de 3").arg(p + 1));
        EXPECT_EQ(texts.size() - 2, perPage[p]);
    }
    int page = -1;
    // Row 26 is the first after the 25 that fill page 1, so it must be on the page with index 1.
    // Its y is the 10 mm margin plus the 10 mm header.
    const TReportItem* first2 = FindText(*doc, QStringLiteral("26"), &page);
    ASSERT_TRUE(first2);
    EXPECT_EQ(page, 1);
    EXPECT_DOUBLE_EQ(first2->Rect.y(), 20); // right below the header
    const TReportItem* footer = FindText(*doc, QStringLiteral("Página 3 de 3"));
    // Page height, less the bottom margin, less the footer's height, plus the element's own y of
    // 4: 281 mm. The ten rows of this page end far above that, at 120 mm.
    EXPECT_DOUBLE_EQ(footer->Rect.y(), 297 - 10 - 10 + 4); // footers sit at the bottom even on a short page
}

// Where each one-letter group header printed: the letter and its page ("A1").
QStringList HeaderPages(const TReportDocument& doc) {
    // Tells headers from other texts by their length of one character, so the templates using it
    // must print nothing else that short; "fim", "linha" and "P00001" are passed over. Pages are
    // counted from 1 here, unlike in FindText.
    QStringList where;
    for (int p = 0; p < doc.PageCount(); ++p)
        for (const QString& s : Texts(doc, p))
            if (s.size() == 1) where << QStringLiteral("%1%2").arg(s).arg(p + 1);
    return where;
}

// A kept-together group that does not fit moves to the next page, unless it would not fit on
// any page; a reprinted header repeats on the pages its group continues on.
TEST_F(ReportEngine, KeepTogetherAndReprintedGroupHeaders) {
    std::vector<QVariantList> rows;
    for (int i = 0; i < 5; ++i)
        rows.push_back({"A"});
    for (int i = 0; i < 3; ++i)
        rows.push_back({"B"});
    for (int i = 0; i < 12; ++i)
        rows.push_back({"C"});
    auto t = MakeTable("G", {{"K", TFieldType::ftString}}, rows);
    // Lays out the same rows with a new report each time, so that no setting carries over between
    // variants. The document is read after this local report is destroyed, so it has to stand on
    // its own.
    auto layout = [&](bool keep, bool reprint) {
        TReport r;
        r.RegisterDataSet(QStringLiteral("G"), t.get());
        r.Template.LoadFromText(QString::fromUtf8(R"({
          "page": {"size": [100, 100], "margins": 0},
          "dataSet": "G",
          "groups": [{"field": "K", "keepTogether": %1, "reprintHeader": %2,
                      "header": {"height": 10, "elements": [{"type": "field", "field": "K", "width": 20}]},
                      "footer": {"height": 10, "elements": [{"type": "text", "text": "fim", "width": 20}]}}],
          "detail": {"height": 10, "elements": [{"type": "text", "text": "linha", "width": 20}]}
        })")
                                    .arg(keep ? "true" : "false", reprint ? "true" : "false"));
        return r.Generate();
    };
    // A takes 70 mm; B (50 mm) fits no more on page 1; C (140 mm) fits on no page and follows B at once
    auto kept = layout(true, false);
    // A ends at 70 mm and leaves 30, less than the 50 that B needs, so B opens page 2 and ends at
    // 50 mm. C, too tall for a whole page, gains nothing from moving and starts right there, at y
    // 50.
    EXPECT_EQ(HeaderPages(*kept), (QStringList{"A1", "B2", "C2"}));
    int page = -1;
    EXPECT_DOUBLE_EQ(FindText(*kept, QStringLiteral("C"), &page)->Rect.y(), 50);
    // Without keeping together, B starts at 70 mm on page 1 with its header and two rows. Its last
    // row and footer take 20 mm of page 2, where C follows.
    auto loose = layout(false, false);
    EXPECT_EQ(HeaderPages(*loose), (QStringList{"A1", "B1", "C2"}));
    // C prints its header and four rows on page 2. Page 3 takes the repeated header, the other
    // eight rows and the footer: 10 + 80 + 10 mm, just the height of the page, so there is no C4.
    auto reprinted = layout(true, true);
    EXPECT_EQ(HeaderPages(*reprinted), (QStringList{"A1", "B2", "C2", "C3"}));
    EXPECT_EQ(Texts(*reprinted, 2).first(), "C");
}

// A group asking for room starts on a new page when less is left; page numbers take their mask.
TEST_F(ReportEngine, GroupsAskingForRoomAndMaskedPageNumbers) {
    std::vector<QVariantList> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back({"A"});
    for (int i = 0; i < 2; ++i)
        rows.push_back({"B"});
    rows.push_back({"C"});
    auto t = MakeTable("G", {{"K", TFieldType::ftString}}, rows);
    // The room asked for goes into "minSpace" in millimetres; 0 asks for none. Each page has a 10
    // mm header, so 90 mm of the 100 are left for groups.
    auto layout = [&](double room) {
        TReport r;
        r.RegisterDataSet(QStringLiteral("G"), t.get());
        r.Template.LoadFromText(QString::fromUtf8(R"({
          "page": {"size": [100, 100], "margins": 0},
          "dataSet": "G",
          "pageHeader": {"height": 10, "elements": [{"type": "system", "text": "P{page}", "mask": "###00000", "width": 40}]},
          "groups": [{"field": "K", "minSpace": %1,
                      "header": {"height": 10, "elements": [{"type": "field", "field": "K", "width": 20}]}}],
          "detail": {"height": 10, "elements": [{"type": "text", "text": "linha", "width": 20}]}
        })")
                                    .arg(room));
        return r.Generate();
    };
    // A ends 80 mm down: 20 mm left is less than B asks for; after B 60 mm are left, enough for C
    auto room = layout(40);
    EXPECT_EQ(HeaderPages(*room), (QStringList{"A1", "B2", "C2"}));
    // The mask shapes the number before it is put in the text: page 1 becomes 00001, and the "P"
    // stands before it untouched.
    EXPECT_EQ(Texts(*room, 0).first(), "P00001");
    EXPECT_EQ(Texts(*room, 1).first(), "P00002");
    // With no room asked for, B's header and first row fill the last 20 mm of page 1. Its second
    // row goes to page 2, ahead of C.
    EXPECT_EQ(HeaderPages(*layout(0)), (QStringList{"A1", "B1", "C2"}));
}

// Sub-reports print below their band, only with the detail rows linked to the current master
// row; a drill-down sub-report prints only when expanded.
TEST_F(ReportEngine, SubReportsLinkedByMasterFields) {
    using T = TFieldType;
    auto pedidos = MakeTable("Pedidos", {{"FILIAL", T::ftString}, {"NUMERO", T::ftInteger}},
                             {{"001", 1}, {"001", 2}, {"002", 1}});
    // The rows are not in the order of the master rows, and one belongs to order 3, which does not
    // exist. This shows that linking picks rows by value: "Outro" must not print, and "Lixa",
    // though first here, prints under the last order.
    auto itens = MakeTable(
        "Itens",
        {{"FILIAL", T::ftString}, {"NUMERO", T::ftInteger}, {"PRODUTO", T::ftString}, {"VALOR", T::ftFloat}},
        {{"002", 1, "Lixa", 3.0},
         {"001", 1, "Tinta", 100.0},
         {"001", 1, "Rolo", 20.5},
         {"001", 3, "Outro", 9.0}});
    // Linked by number alone, so this one note belongs to order 1 of branch 001 and to order 1 of
    // branch 002.
    auto obs = MakeTable("Obs", {{"NUM", T::ftInteger}, {"TEXTO", T::ftString}}, {{1, "entregar cedo"}});
    TReport r;
    r.RegisterDataSet(QStringLiteral("Pedidos"), pedidos.get());
    r.RegisterDataSet(QStringLiteral("Itens"), itens.get());
    r.RegisterDataSet(QStringLiteral("Obs"), obs.get());
    // Link fields may be given as one text split by semicolons or as a list. Without
    // "detailFields" the same names are used on both sides; the second sub-report needs them
    // because NUMERO is matched with NUM. An aggregate without a "function" sums. The sub-report's
    // x of 2 shifts its elements two columns to the right.
    r.Template.LoadFromText(R"({
      "kind": "text", "page": {"width": 30},
      "dataSet": "Pedidos",
      "detail": {"elements": [
        {"type": "field", "field": "FILIAL", "width": 4}, {"type": "field", "field": "NUMERO", "x": 4, "width": 4},
        {"type": "subreport", "x": 2, "dataSet": "Itens", "masterFields": "FILIAL;NUMERO",
         "detail": {"elements": [{"type": "field", "field": "PRODUTO", "width": 10},
                                 {"type": "field", "field": "VALOR", "mask": "0.00", "x": 10, "width": 8, "align": "right"}]},
         "summary": {"elements": [{"type": "aggregate", "field": "VALOR", "mask": "0.00", "x": 10, "width": 8, "align": "right"}]}},
        {"type": "subreport", "x": 2, "dataSet": "Obs", "masterFields": ["NUMERO"], "detailFields": ["NUM"], "drillDown": true,
         "detail": {"elements": [{"type": "field", "field": "TEXTO"}]}}]}
    })");
    EXPECT_TRUE(r.Template.HasDrillDown());
    // Both fields must match: order 1 of branch 001 gets 100.00 + 20.50 = 120.50, and order 1 of
    // branch 002 gets 3.00. Order 2 has no items, yet its sub-report still prints the summary,
    // with 0,00. The notes are left out because drill-downs start collapsed.
    EXPECT_EQ(ReportDocumentText(*r.Generate(true)), "001 1\n"
                                                     "  Tinta       100,00\n"
                                                     "  Rolo         20,50\n"
                                                     "              120,50\n"
                                                     "001 2\n"
                                                     "                0,00\n"
                                                     "002 1\n"
                                                     "  Lixa          3,00\n"
                                                     "                3,00\n");
    r.ExpandDrillDowns = true;
    const QStringList lines = ReportDocumentText(*r.Generate(true)).split('\n');
    EXPECT_EQ(lines[4], "  entregar cedo");
    EXPECT_EQ(lines.count("  entregar cedo"), 2); // order 1 of both branches
}

// Computed values come from the caller's callbacks, with the element's mask; visibility too.
TEST_F(ReportEngine, ComputedValuesAndVisibility) {
    auto produtos = Produtos();
    TReport r(QStringLiteral("rpCalc"));
    r.RegisterDataSet(QStringLiteral("Produtos"), produtos.get());
    // Registered as "Desconto" and asked for as "desconto" in the template: the names match
    // whatever their case. The callback reads the data set at the row being printed, so it must
    // not move the cursor.
    r.RegisterCalc(QStringLiteral("Desconto"), [](const TReportCalcArgs& a) {
        return QVariant(a.DataSet->FieldByName("PRECO")->AsFloat() * 0.1);
    });
    // The same kind of callback serves "visibleIf", where its result decides whether the element
    // prints. Prices of 1234.5 and 99.9 pass the limit of 50 and get the asterisk; 12 and the null
    // price do not.
    r.RegisterCalc(QStringLiteral("Caro"), [](const TReportCalcArgs& a) {
        return QVariant(a.DataSet->FieldByName("PRECO")->AsFloat() > 50);
    });
    r.Template.LoadFromText(R"({
      "kind": "text", "page": {"width": 30}, "dataSet": "Produtos",
      "detail": {"elements": [{"type": "field", "field": "NOME", "width": 10},
                              {"type": "calc", "calc": "desconto", "mask": "#,##0.00", "x": 10, "width": 8, "align": "right"},
                              {"type": "text", "text": "*", "x": 19, "width": 1, "visibleIf": "Caro"}]}
    })");
    // The discount is a tenth of the price: 1234.5 gives 123,45. The null price reads as 0, so the
    // calculation prints 0,00 where the field itself would print blank.
    EXPECT_EQ(ReportDocumentText(*r.Generate(true)), QString::fromUtf8("Acrílica    123,45 *\n"
                                                                       "Esmalte       9,99 *\n"
                                                                       "Trincha       1,20\n"
                                                                       "Rolo          0,00\n"));
    // Loading again replaces the template of the same report. The call stands outside the try
    // block because an unknown calculation is not noticed on loading: it raises when the report is
    // generated, and the message must name it.
    r.Template.LoadFromText(
        R"({"kind": "text", "detail": {"elements": [{"type": "calc", "calc": "Falta"}]}})");
    try {
        r.Generate(true);
        FAIL() << "an unknown calculation must raise";
    } catch (const EReportError& e) {
        EXPECT_TRUE(e.Message.contains("Falta")) << e.Message.toStdString();
    }
}

// A text that does not fit grows its band when the element stretches; the next band follows.
TEST_F(ReportEngine, StretchingTextGrowsItsBand) {
    auto t = MakeTable("Obs", {{"TEXTO", TFieldType::ftMemo}}, {{"um dois tres quatro cinco seis"}, {"fim"}});
    TReport r;
    r.RegisterDataSet(QStringLiteral("Obs"), t.get());
    r.Template.LoadFromText(R"({"kind": "text", "dataSet": "Obs",
      "detail": {"elements": [{"type": "field", "field": "TEXTO", "width": 10, "wrap": true, "stretch": true}]}})");
    // Lines break at blanks to stay within 10 characters. "um dois tres" would need 12 and "tres
    // quatro" 11, so both are split, while "cinco seis" has just 10 and stays whole. "fim" follows
    // on the fifth line, below the grown band.
    EXPECT_EQ(ReportDocumentText(*r.Generate(true)), "um dois\ntres\nquatro\ncinco seis\nfim\n");

    r.Template.LoadFromText(R"({"page": {"size": "A4"}, "dataSet": "Obs",
      "detail": {"height": 5, "elements": [{"type": "field", "field": "TEXTO", "width": 15, "height": 5, "wrap": true, "stretch": true}]}})");
    auto doc = r.Generate();
    // In a graphic report the wrapped text remains one item with its full text, so it can be found
    // by the unbroken string. What changes is its rectangle, taller than the 5 mm of the template,
    // and the next row begins exactly at its bottom.
    const TReportItem* first = FindText(*doc, QStringLiteral("um dois tres quatro cinco seis"));
    const TReportItem* next = FindText(*doc, QStringLiteral("fim"));
    ASSERT_TRUE(first && next);
    EXPECT_GT(first->Rect.height(), 5);
    EXPECT_DOUBLE_EQ(next->Rect.y(), first->Rect.bottom());
}

// Detail bands side by side (labels): left to right, then the next row.
TEST_F(ReportEngine, DetailColumnsForLabels) {
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 5; ++i)
        rows.push_back({QStringLiteral("E%1").arg(i)});
    auto t = MakeTable("Etq", {{"COD", TFieldType::ftString}}, rows);
    TReport r;
    r.RegisterDataSet(QStringLiteral("Etq"), t.get());
    // Two columns with a gap of 10 share the 100 mm: (100 - 10) / 2 = 45 each, so the second
    // begins at 55 and its element, with x 1, at 56. Two rows of 10 mm fit in the height of 25; a
    // third would need 30, so E5 starts page 2 in the first column.
    r.Template.LoadFromText(
        R"({"page": {"size": [100, 25], "margins": 0, "detailColumns": 2, "columnGap": 10},
      "dataSet": "Etq", "detail": {"height": 10, "elements": [{"type": "field", "field": "COD", "x": 1, "width": 40}]}})");
    auto doc = r.Generate();
    ASSERT_EQ(doc->PageCount(), 2);
    struct {
        const char* cod;
        int page;
        double x, y;
    } expected[] = {{"E1", 0, 1, 0}, {"E2", 0, 56, 0}, {"E3", 0, 1, 10}, {"E4", 0, 56, 10}, {"E5", 1, 1, 0}};
    for (auto& e : expected) {
        int page = -1;
        const TReportItem* it = FindText(*doc, QString::fromLatin1(e.cod), &page);
        ASSERT_TRUE(it) << e.cod;
        EXPECT_EQ(page, e.page) << e.cod;
        EXPECT_EQ(it->Rect.topLeft(), QPointF(e.x, e.y)) << e.cod;
    }
}

TEST_F(ReportEngine, DateTimeMasks) {
    // Day, month, hour, minute and second all have one digit, so a mask that pads (07, 09) gives a
    // different text from one that does not (7). The month names come out in Portuguese, and text
    // in single quotes is copied as it is.
    const QDateTime dt(QDate(2026, 3, 7), QTime(9, 4, 5));
    struct {
        const char* mask;
        const char* text;
    } cases[] = {{"dd/mm/yyyy", "07/03/2026"},
                 {"d/m/yy", "7/3/26"},
                 {"hh:nn:ss", "09:04:05"},
                 {"hh:mm", "09:04"}, // m after an hour means minutes
                 {"dd/mm/yyyy hh:mm", "07/03/2026 09:04"},
                 {"dd 'de' mmmm 'de' yyyy", "07 de março de 2026"},
                 {"mmm/yyyy", "mar./2026"}};
    for (auto& c : cases)
        EXPECT_EQ(FormatDateTimeMask(QString::fromUtf8(c.mask), dt), QString::fromUtf8(c.text)) << c.mask;
}

// Barcodes: EAN-13 computes or checks its digit, invalid values are reported, bars reach the page.
TEST_F(ReportEngine, BarcodesThroughZint) {
    // Twelve digits, so the thirteenth is computed. With weights 1 and 3 in turn the sum is 135,
    // and 5 brings it to the next multiple of ten: the code ends in 5.
    auto ean = MakeReportBarcode(QStringLiteral("ean13"), QStringLiteral("789123456789"), true);
    ASSERT_TRUE(ean->Error.isEmpty()) << ean->Error.toStdString();
    QString digits;
    // The digits under the bars may come in several labels with blanks; they are joined and the
    // blanks removed before comparing.
    for (const auto& l : ean->Labels)
        digits += l.Text;
    EXPECT_EQ(digits.remove(' '), "7891234567895");
    // The refused values cover different rules: a check digit of 0 where 5 is right, a wrong
    // length for EAN-13, an odd number of digits for i2of5, which codes them in pairs, and a
    // letter among the digits.
    struct {
        const char* symbology;
        const char* data;
        bool ok;
    } cases[] = {{"ean13", "7891234567895", true},
                 {"ean13", "7891234567890", false},
                 {"ean13", "78912345", false},
                 {"ean8", "1234567", true},
                 {"code128", "DAV-001/123", true},
                 {"code39", "ABC-12", true},
                 {"itf14", "1789123456789", true},
                 {"qrcode", "https://exemplo.com.br/dav?n=1", true},
                 {"i2of5", "00099138100000150000000100005000000012340000", true},
                 {"i2of5", "123", false},
                 {"i2of5", "12A4", false}};
    for (auto& c : cases) {
        auto s = MakeReportBarcode(QString::fromLatin1(c.symbology), QString::fromLatin1(c.data), true);
        EXPECT_EQ(s->Error.isEmpty(), c.ok) << c.symbology << " " << c.data << ": " << s->Error.toStdString();
        if (c.ok) {
            // Guards against a symbol that reports no error but has next to nothing to draw.
            EXPECT_GT(s->Bars.size(), 10u) << c.symbology;
        }
    }
    // a bank slip's 44 digits: start, 22 pairs of five bars, stop
    EXPECT_EQ(MakeReportBarcode(QStringLiteral("i2of5"),
                                QStringLiteral("00099138100000150000000100005000000012340000"), false)
                  ->Bars.size(),
              2u + 22 * 5 + 2);

    TReport r;
    // There is no data set here, and the detail band prints once.
    r.Template.LoadFromText(R"({"page": {"size": [60, 30], "margins": 0},
      "detail": {"elements": [{"type": "barcode", "symbology": "ean13", "text": "7891234567895", "showText": false,
                               "x": 5, "y": 5, "width": 50, "height": 20}]}})");
    QImage img = RenderReportPage(*r.Generate(), 0, 300);
    // Pixels per millimetre at 300 dots per inch, about 11.8. The scan line at 15 mm runs through
    // the middle of the barcode, which spans 5 to 25 mm.
    const double px = 300 / 25.4;
    const int y = int(15 * px);
    int edges = 0;
    bool dark = false;
    // Walks the line from left to right and counts the changes between light and dark. It starts
    // from light, so a bar gives two edges. One millimetre of slack is allowed on either side of
    // the barcode's 5 to 55 mm, and outside it no pixel may be dark.
    for (int x = 0; x < img.width(); ++x) {
        const bool d = qGray(img.pixel(x, y)) < 128;
        if (d != dark) ++edges, dark = d;
        if (x < int(4 * px) || x > int(56 * px)) {
            EXPECT_FALSE(d) << "ink outside the barcode at " << x;
        }
    }
    // Three guards of two bars and twelve coded digits of two bars each make 30 bars, hence 60
    // edges.
    EXPECT_EQ(edges, 60); // 30 bars of an EAN-13
}

// Pictures, charts and rich text reach the page.
TEST_F(ReportEngine, ImagesChartsAndRichText) {
    QTemporaryDir dir;
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath("logo.png")));
    using T = TFieldType;
    auto vendas = MakeTable("Vendas", {{"MES", T::ftString}, {"VALOR", T::ftFloat}},
                            {{"jan", 10.0}, {"fev", 30.0}, {"mar", 20.0}});
    // The RTF holds what the plain text must lose or convert: bold switched on and off, \'e0 for
    // "à" in code page 1252, and a paragraph end, which becomes a line break. The \par at the very
    // end must not leave an empty line.
    auto obs = MakeTable(
        "Obs", {{"TEXTO", T::ftMemo}},
        {{R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}}\f0\fs20 Entrega \b urgente\b0\par Pagamento \'e0 vista\par})"}});
    // The template is written beside the picture and loaded from its file, not from text:
    // "logo.png" has no folder, and is found because it is looked up next to the template.
    QFile f(dir.filePath("rel.rtm"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"page": {"size": [100, 100], "margins": 0}, "dataSet": "Obs",
      "detail": {"elements": [
        {"type": "image", "file": "logo.png", "x": 0, "y": 0, "width": 20, "height": 10},
        {"type": "richText", "field": "TEXTO", "x": 30, "y": 0, "width": 60, "height": 20},
        {"type": "chart", "dataSet": "Vendas", "chartType": "bar", "categoryField": "MES", "legend": false,
         "series": [{"field": "VALOR", "title": "Vendas", "color": "#1060c0"}], "x": 0, "y": 30, "width": 100, "height": 70}]}})");
    // Closing writes out what is still buffered; the template is read from disk just below.
    f.close();
    TReport r;
    r.RegisterDataSet(QStringLiteral("Vendas"), vendas.get());
    r.RegisterDataSet(QStringLiteral("Obs"), obs.get());
    r.Template.LoadFromFile(dir.filePath("rel.rtm"));
    auto doc = r.Generate();
    EXPECT_TRUE(FindText(*doc, QString::fromUtf8("Entrega urgente\nPagamento à vista")));
    QImage img = RenderReportPage(*doc, 0, 100);
    const double px = 100 / 25.4;
    // The point at 10 and 5 mm is the centre of the picture, which covers 20 by 10 mm from the
    // corner, so blurred edges cannot affect the colour.
    EXPECT_EQ(img.pixel(int(10 * px), int(5 * px)), qRgb(255, 0, 0));
    int bars = 0;
    // Counts pixels of exactly the series colour from 30 mm down, where the chart starts. Blended
    // pixels at the edges of the bars do not count, so the limit is set low, to show that the bars
    // are there and not to measure them.
    for (int y = int(30 * px); y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == qRgb(0x10, 0x60, 0xc0)) ++bars;
    EXPECT_GT(bars, 200) << "the chart's bars are drawn";
}

// Every file device writes what it should; a missing printer or file name is an error.
TEST_F(ReportEngine, OutputDevices) {
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 30; ++i)
        rows.push_back({QStringLiteral("Produto %1").arg(i)});
    auto t = MakeTable("P", {{"NOME", TFieldType::ftString}}, rows);
    TReport r(QStringLiteral("rpSaida"));
    r.RegisterDataSet(QStringLiteral("P"), t.get());
    r.Template.LoadFromText(
        R"({"report": "Saída", "page": {"size": "A5", "orientation": "landscape", "margins": 10}, "dataSet": "P",
      "detail": {"height": 10, "elements": [{"type": "field", "field": "NOME", "width": 80}]}})");
    // A5 on its side is 148 mm high, less two margins of 10. Thirty rows therefore take pages of
    // 12, 12 and 6, and the checks on the devices below rely on these three pages.
    ASSERT_EQ(r.Generate()->PageCount(), 3); // 128 mm of body: 12 rows a page
    QTemporaryDir dir;

    // From here on the same report is printed again and again: DeviceType chooses the kind of
    // output and TextFileName where it goes. Both are set before each Print, as they keep their
    // last value.
    r.DeviceType = "PDFFile";
    r.TextFileName = dir.filePath("saida.pdf");
    ASSERT_TRUE(r.Print());
    QFile pdf(r.TextFileName);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Counts the page objects in the raw bytes. The last part of the pattern keeps out "/Type
    // /Pages", the node that lists them.
    EXPECT_EQ(QString::fromLatin1(bytes).count(QRegularExpression("/Type\\s*/Page[^s]")), 3);

    r.DeviceType = "GraphicFile";
    r.ImageResolution = 50;
    // The run of x is replaced by the page number, padded with zeros to the same length: five of
    // them give 00001. One file is written per page, and OutputFiles lists them in page order.
    r.TextFileName = dir.filePath("IMGxxxxx.png");
    ASSERT_TRUE(r.Print());
    ASSERT_EQ(r.OutputFiles, (QStringList{dir.filePath("IMG00001.png"), dir.filePath("IMG00002.png"),
                                          dir.filePath("IMG00003.png")}));
    QImage page2(r.OutputFiles[1]);
    // 210 mm at 50 dots per inch is 413.4 pixels and 148 mm is 291.3, both cut to whole pixels.
    EXPECT_EQ(page2.size(), QSize(413, 291)); // A5 landscape at 50 dpi

    r.DeviceType = "HTMLFile";
    r.TextFileName = dir.filePath("pagina.html");
    ASSERT_TRUE(r.Print());
    ASSERT_EQ(r.OutputFiles.size(), 3);
    // A name without a run of x gets an underscore and five digits before its extension. The third
    // page holds rows 25 to 30, so the last product must be in it.
    QFile html(dir.filePath("pagina_00003.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_TRUE(html.readAll().contains("Produto 30"));

    r.DeviceType = "ReportTextFile";
    r.TextFileName = dir.filePath("saida.txt");
    ASSERT_TRUE(r.Print());
    QFile txt(r.TextFileName);
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(txt.readAll());
    // A form feed stands between pages and not after the last, so three pages have two.
    EXPECT_EQ(text.count('\f'), 2);
    EXPECT_TRUE(text.startsWith("Produto 1\n\nProduto 2\n")); // 10 mm rows are two or three 4.23 mm lines

    r.DeviceType = "Printer";
    // A name that no printer has must raise an error with this message, which users read; the job
    // must not go silently to some other printer.
    r.PrinterName = "Impressora Que Não Existe";
    try {
        r.Print();
        FAIL() << "a missing printer must raise";
    } catch (const EReportError& e) {
        EXPECT_EQ(e.Message,
                  QString::fromUtf8("A impressora \"Impressora Que Não Existe\" não foi encontrada."));
    }
    r.DeviceType = "PDFFile";
    // A file device with no file name raises as well, rather than returning false.
    r.TextFileName.clear();
    EXPECT_THROW(r.Print(), EReportError);
}

// The sample templates shipped with the tests stay valid and print.
TEST_F(ReportEngine, SampleTemplates) {
    using T = TFieldType;
    auto produtos =
        MakeTable("Produtos",
                  {{"GRUPO", T::ftString},
                   {"CODIGO", T::ftString},
                   {"NOME", T::ftString},
                   {"PRECO", T::ftFMTBcd},
                   {"EAN", T::ftString},
                   {"OBS", T::ftMemo}},
                  {{"Tintas", "     1", "Tinta acrílica fosca 18 l", 389.9, "7891234567895", QVariant()},
                   {"Tintas", "     2", "Esmalte sintético 3,6 l", 129.5, "7891234567888",
                    R"({\rtf1\ansi Secagem r\'e1pida\par})"},
                   {"Acessórios", "    10", "Rolo de lã 23 cm", 35.0, "7891234567871", QVariant()}});
    auto vendas =
        MakeTable("Vendas", {{"GRUPO", T::ftString}, {"MES", T::ftString}, {"VALOR", T::ftFloat}},
                  {{"Tintas", "jan", 1200.0}, {"Tintas", "fev", 1850.0}, {"Acessórios", "mar", 300.0}});
    // The folder is a macro set by the build. It must expand to a string literal, as
    // QStringLiteral takes nothing else.
    const QString data = QStringLiteral(NV_REPORT_TEST_DATA);
    // Each template gets its own report with the same two data sets and the same calculation, so
    // one loop serves them all. A new sample that names anything else needs it registered here
    // too.
    for (const char* file : {"ListaPrecos.RTM", "Etiquetas.RTM", "ListaPrecos.R40"}) {
        TReport r;
        r.RegisterDataSet(QStringLiteral("Produtos"), produtos.get());
        r.RegisterDataSet(QStringLiteral("Vendas"), vendas.get());
        // Adds 5 per cent to the price of the current row: 35.00 becomes 36.75.
        r.RegisterCalc(QStringLiteral("PrecoAPrazo"), [](const TReportCalcArgs& a) {
            return QVariant(a.DataSet->FieldByName("PRECO")->AsFloat() * 1.05);
        });
        // A template that fails to load ends the test here, with its file name in the message,
        // before anything is generated from it.
        ASSERT_NO_THROW(r.Template.LoadFromFile(data + "/" + file)) << file;
        auto doc = r.Generate();
        EXPECT_GE(doc->PageCount(), 1) << file;
    }
}

// A graphic report with a title, a grouped detail with footers, a sub-report and a barcode
// written to PDF: the PDF's own text (as pdftotext reads it) holds the values in print order.
TEST_F(ReportEngine, PdfTextInPrintOrder) {
    using T = TFieldType;
    auto pedidos =
        MakeTable("Pedidos", {{"GRUPO", T::ftString}, {"NUMERO", T::ftInteger}, {"EAN", T::ftString}},
                  {{"Balcão", 101, "7891234567895"},
                   {"Balcão", 102, "7891234567888"},
                   {"Entrega", 201, "7891234567871"}});
    // Order 102 has no items on purpose: in the PDF its number is followed directly by the footer
    // of its group.
    auto itens =
        MakeTable("Itens", {{"NUMERO", T::ftInteger}, {"PRODUTO", T::ftString}, {"VALOR", T::ftFloat}},
                  {{101, "Tinta acrílica", 389.9}, {101, "Rolo de lã", 35.0}, {201, "Massa corrida", 48.2}});
    TReport r;
    r.RegisterDataSet(QStringLiteral("Pedidos"), pedidos.get());
    r.RegisterDataSet(QStringLiteral("Itens"), itens.get());
    // The font given at the top holds for the whole report; an element names just what differs,
    // such as size 14 and bold for the title. The items print below the 16 mm band of their order,
    // and the group footer counts orders, not items: 2 for "Balcão" and 1 for "Entrega".
    r.Template.LoadFromText(R"({
      "report": "Pedidos do dia", "page": {"size": "A4", "margins": 10}, "dataSet": "Pedidos",
      "font": {"family": "DejaVu Sans", "size": 10},
      "title": {"height": 12, "elements": [{"type": "text", "text": "Pedidos do dia", "width": 120, "height": 9,
                                              "font": {"size": 14, "bold": true}}]},
      "groups": [{"field": "GRUPO",
        "header": {"height": 7, "elements": [{"type": "field", "field": "GRUPO", "width": 80, "font": {"bold": true}}]},
        "footer": {"height": 7, "elements": [
          {"type": "text", "text": "Pedidos no grupo:", "width": 40},
          {"type": "aggregate", "function": "count", "mask": "0", "x": 42, "width": 10}]}}],
      "detail": {"height": 16, "elements": [
        {"type": "field", "field": "NUMERO", "mask": "0", "width": 20},
        {"type": "barcode", "symbology": "ean13", "field": "EAN", "x": 140, "width": 40, "height": 14},
        {"type": "subreport", "x": 25, "dataSet": "Itens", "masterFields": "NUMERO",
         "detail": {"height": 6, "elements": [
           {"type": "field", "field": "PRODUTO", "width": 60},
           {"type": "field", "field": "VALOR", "mask": "#,##0.00", "x": 62, "width": 25, "align": "right"}]}}]}
    })");
    QTemporaryDir dir;
    r.DeviceType = "PDFFile";
    r.TextFileName = dir.filePath("pedidos.pdf");
    ASSERT_TRUE(r.Print());

    QProcess pdftotext;
    // With -layout the words keep their places on the page, so a line reads from left to right;
    // the final "-" sends the text to standard output, where it is read below.
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), r.TextFileName, QStringLiteral("-")});
    // The tool is not part of the program, so a machine without it skips the rest instead of
    // failing. The PDF has been printed by then, so that much is tested anyway.
    if (!pdftotext.waitForStarted()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    ASSERT_TRUE(pdftotext.waitForFinished());
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    int pos = 0;
    // Each search begins past the previous match, so a value that is present but printed too early
    // still fails. This also lets a text be listed twice: the first "Pedidos no grupo:" must be
    // followed by 2, the second by 1.
    for (const char* esperado :
         {"Pedidos do dia", "Balcão", "101", "Tinta acrílica", "389,90", "Rolo de lã", "35,00", "102",
          "Pedidos no grupo:", "2", "Entrega", "201", "Massa corrida", "48,20", "Pedidos no grupo:", "1"}) {
        const int at = text.indexOf(QString::fromUtf8(esperado), pos);
        ASSERT_GE(at, 0) << "\"" << esperado << "\" missing after offset " << pos << " in:\n"
                         << text.toStdString();
        pos = at + int(qstrlen(esperado));
    }
    // NV_DOCS_DIR=folder: the sample page the user guide shows is taken here
    if (!qEnvironmentVariableIsEmpty("NV_DOCS_DIR"))
        RenderReportPage(*r.Generate(), 0, 80)
            .save(qEnvironmentVariable("NV_DOCS_DIR") + "/report-sample.png");
}

/*
 * Feeds JSON report layouts to TReportTemplate and compares the object built from them with the
 * expected one. The text passed to LoadFromText carries the layout, and the optional name beside
 * it supplies the extension and appears in error messages. Parsing fills the page, the groups and
 * the detail elements, with omitted values taken from the page or the enclosing font. Bad input
 * raises EReportTemplateError. LoadFromFile and SaveToFile are exercised on real files in a
 * temporary folder.
 */
#include "platform/ReportTemplate.h"

#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

// The file's extension decides the kind and width of text layouts; pages, defaults and
// inherited fonts are read as documented.
TEST(ReportTemplate, ReadsKindsPagesAndDefaults) {
    // One object is loaded three times, so each load has to replace what the last one left: the
    // final one must turn IsText back to false.
    TReportTemplate t;
    t.LoadFromText(R"({"detail": {"elements": [{"type": "text", "text": "x", "x": 10}]}})", "CUPOM.R40");
    EXPECT_TRUE(t.IsText());
    EXPECT_EQ(t.PageSize(), QSizeF(40, 0));
    // The .R40 name gives a page width of 40 and the element starts at 10, so the omitted width
    // becomes 40 - 10 = 30.
    EXPECT_EQ(t.Main.Detail.Elements[0].Width, 30); // to the right edge
    EXPECT_EQ(t.Main.Detail.Height, 1);
    t.LoadFromText(R"({"page": {"height": 66}})", "cupom.r80");
    // The lower-case extension works as well, and an explicit height leaves the width taken from
    // the extension in place.
    EXPECT_EQ(t.PageSize(), QSizeF(80, 66));

    t.LoadFromText(R"(
      // comments are allowed
      {"page": {"size": "A4", "orientation": "landscape", "margins": [5, 6, 7, 8]},
       "font": {"family": "DejaVu Serif", "size": 8},
       "dataSet": "Pedidos",
       "groups": [{"field": "FILIAL;NUMERO", "keepTogether": true, "header": {"height": 7}}],
       "detail": {"elements": [
         {"type": "field", "field": "NOME", "font": {"bold": true}},
         {"type": "subreport", "dataSet": "Itens", "masterFields": ["FILIAL", "NUMERO"], "detailFields": "FILDAV;NUMDAV",
          "detail": {"height": 4}}]}})",
                   "DAV.RTM");
    EXPECT_FALSE(t.IsText());
    // Landscape swaps the sides of A4, 210 x 297, so the width is 297.
    EXPECT_EQ(t.PageSize(), QSizeF(297, 210));
    // The fourth margin is the bottom one; the width check below shows that the first and third, 5
    // and 7, are the sides.
    EXPECT_EQ(t.Page.Bottom, 8);
    const TReportElement& nome = t.Main.Detail.Elements[0];
    EXPECT_EQ(nome.Font.Family, "DejaVu Serif");
    EXPECT_TRUE(nome.Font.Bold);
    // The element's font sets just bold, so family and size come from the report's font.
    EXPECT_EQ(nome.Font.Size, 8);
    EXPECT_EQ(nome.Width, 297 - 5 - 7);
    // Field lists may be one string separated by semicolons or a JSON array; both forms give the
    // same kind of list.
    EXPECT_EQ(t.Main.Groups[0].Fields, (QStringList{"FILIAL", "NUMERO"}));
    EXPECT_TRUE(t.Main.Groups[0].KeepTogether);
    const TReportElement& sub = t.Main.Detail.Elements[1];
    EXPECT_EQ(sub.Sub->DataSet, "Itens");
    EXPECT_EQ(sub.DetailFields, (QStringList{"FILDAV", "NUMDAV"}));
    EXPECT_FALSE(t.HasDrillDown());
}

// Mistakes are reported with the file and the place, never ignored.
TEST(ReportTemplate, ErrorsNameThePlace) {
    // Each message is a fragment that the error must contain, not its whole text. In the margins
    // case, 30 on both sides of a height of 50 leaves 50 - 60 = -10, hence the error.
    struct {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"detail": {"elements": [{"type": "field", "fiel": "NOME"}]}})", "relatório.detail.elements[0]"},
        {R"({"detail": {"elements": [{"type": "field", "field": "A", "fiel": "B"}]}})",
         "relatório.detail.elements[0].fiel: propriedade desconhecida"},
        {R"({"detail": {"elements": [{"type": "label"}]}})", "tipo \"label\" desconhecido"},
        {R"({"detail": {"elements": [{"type": "barcode", "symbology": "upc", "text": "1"}]}})",
         "código \"upc\" desconhecido"},
        {R"({"page": {"size": "A9"}})", "papel \"A9\" desconhecido"},
        {R"({"page": {"size": [100, 50], "margins": 30}})", "as margens não deixam espaço na página"},
        {R"({"groups": [{"field": "A"}]})", "grupos precisam de um conjunto de dados"},
        {R"({"dataSet": "D", "detail": {"elements": [{"type": "subreport", "dataSet": "I", "masterFields": "A;B", "detailFields": "A"}]}})",
         "masterFields e detailFields precisam ter o mesmo número de campos"},
        {R"({"detail": {"height": "10"}})", "relatório.detail.height: esperado um número"},
        {R"({"pageFooter": {"elements": [{"type": "aggregate", "function": "count"}]}})",
         "relatório.pageFooter: totais"},
        {R"({"detail": )", "DAV.RTM"},
    };
    for (auto& c : cases) {
        TReportTemplate t;
        try {
            t.LoadFromText(QString::fromUtf8(c.json), "DAV.RTM");
            // Reached when the load did not throw; without it a wrongly accepted layout would pass
            // unnoticed.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const EReportTemplateError& e) {
            EXPECT_TRUE(e.Message.contains(QString::fromUtf8(c.message))) << e.Message.toStdString();
            EXPECT_TRUE(e.Message.contains("DAV.RTM")) << e.Message.toStdString();
        }
    }
    // a failed load keeps the template that was there
    TReportTemplate t;
    t.LoadFromText(R"({"report": "bom"})");
    EXPECT_THROW(t.LoadFromText("{"), EReportTemplateError);
    EXPECT_EQ(t.ReportName, "bom");
}

// Paths stored with "\" are read; the text is kept as loaded and written back unchanged.
TEST(ReportTemplate, FilesKeepTheirText) {
    QTemporaryDir dir;
    const QByteArray text = "{ \"report\": \"Orçamento\" } // nosso\n";
    QFile f(dir.filePath("ORCAMENTO.RTM"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    // Closing flushes QFile's buffer, so the load below finds the complete text on disk.
    f.close();
    TReportTemplate t;
    QString windows = dir.path() + "\\ORCAMENTO.RTM";
    t.LoadFromFile(windows);
    EXPECT_EQ(t.ReportName, QString::fromUtf8("Orçamento"));
    // The backslash is turned into "/" before the name is stored, which also lets Folder() split
    // it on any platform.
    EXPECT_EQ(t.FileName, dir.filePath("ORCAMENTO.RTM"));
    EXPECT_EQ(t.Folder(), dir.path());
    t.SaveToFile(dir.filePath("copia.rtm"));
    QFile c(dir.filePath("copia.rtm"));
    ASSERT_TRUE(c.open(QIODevice::ReadOnly));
    // The trailing comment and the spacing would be lost if saving rebuilt the JSON from the
    // parsed fields.
    EXPECT_EQ(c.readAll(), text);
    EXPECT_THROW(t.LoadFromFile(dir.filePath("falta.rtm")), EReportTemplateError);
}

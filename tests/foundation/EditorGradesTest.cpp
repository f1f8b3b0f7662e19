/*
 * Exercises the editor button that is installed on grids, the record view behind its left half and
 * the export menu behind its right half, all on an in-memory table, so no database is needed.
 * Itens holds the data and must exist before the Tela whose grid points at it. Modal dialogs are
 * answered by the OnModal handler of TScopedDialogs, which stands in for the user. In an export
 * that handler picks the target path, the exporter writes the file and hands it to the opener,
 * Abridor records the path, and the test reads the bytes back.
 */
#include "foundation/NVUEditorGrades.h"
#include "platform/CodePage.h"
#include "platform/DBControls.h"
#include "platform/DBGrid.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Query.h"
#include "support/GuiApp.h"
#include "PastasTeste.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <gtest/gtest.h>
#include <zlib.h>

namespace {

// The two rows carry what each format has to escape: quotes and a semicolon for CSV and SYLK,
// angle brackets and an ampersand for HTML and XML, and accented letters for the encodings. The
// source is built on t, so t has to be declared first.
struct Itens {
    TVirtualTable t;
    TDataSource src{&t};
    Itens() {
        t.AddField(QStringLiteral("CODFIL"), TFieldType::ftString, 3);
        t.AddField(QStringLiteral("DESCRI"), TFieldType::ftString, 40);
        t.AddField(QStringLiteral("QTDITE"), TFieldType::ftInteger);
        // The format shows in the text exports, where 1234.5 becomes "1.234,50"; the spreadsheet
        // exports write the bare number.
        t.AddField(QStringLiteral("VLRITE"), TFieldType::ftFMTBcd)->DisplayFormat =
            QStringLiteral("#,##0.00");
        t.Open();
        add("001", "Tinta Acrílica \"Premium\"; 18L", 2, 1234.5);
        add("001", "Rolo <lã> & cabo", 10, 12);
        // Appending leaves the cursor on the last row; going back makes the acrylic paint row the
        // one the record view edits.
        t.First();
    }
    void add(const char* fil, const char* descri, int qtd, double valor) {
        t.Append();
        t.FieldByName(QStringLiteral("CODFIL"))->SetAsString(QString::fromUtf8(fil));
        t.FieldByName(QStringLiteral("DESCRI"))->SetAsString(QString::fromUtf8(descri));
        t.FieldByName(QStringLiteral("QTDITE"))->SetAsInteger(qtd);
        t.FieldByName(QStringLiteral("VLRITE"))->SetAsFloat(valor);
        t.Post();
    }
};

// Tab-separated parts: field, width, title, read-only flag and, for the last two, a group title
// shared by neighbouring columns.
const QStringList Desenho{QStringLiteral("CODFIL\t3\tFilial\tF"), QStringLiteral("DESCRI\t30\tDescrição\tF"),
                          QStringLiteral("QTDITE\t5\tQtd.\tF\tValores"),
                          QStringLiteral("VLRITE\t10\tTotal\tF\tValores")};

// A screen with one grid on the items.
struct Tela {
    QWidget form;
    // Owned by form as its Qt parent, so it is not deleted here.
    TwwDBGrid* grade;
    // The names are part of what is tested: the grid's name ends up in "RecView_grdItens", and the
    // window title heads the HTML and text exports. A negative tag keeps the editor button off the
    // grid.
    explicit Tela(TDataSource* src, int tag = 0) {
        form.setObjectName(QStringLiteral("frmTeste"));
        form.setWindowTitle(QStringLiteral("Itens do DAV"));
        grade = new TwwDBGrid(&form);
        grade->setObjectName(QStringLiteral("grdItens"));
        grade->SetTag(tag);
        grade->SetDataSource(src);
        grade->Selected.Assign(Desenho);
        grade->ApplySelected();
    }
};

// One member of a zip file (the spreadsheet format), inflated.
QByteArray membroZip(const QByteArray& z, const QString& nome) {
    // Zip numbers are little-endian, so bytes 34 12 read as 0x1234. The uchar cast stops a byte
    // above 0x7F from being sign-extended and spoiling the higher bits.
    auto u16 = [&](qsizetype p) { return quint32(uchar(z[p])) | quint32(uchar(z[p + 1])) << 8; };
    auto u32 = [&](qsizetype p) { return u16(p) | u16(p + 2) << 16; };
    // The directory's end record sits at the tail of the file, hence the search from the back.
    // Without it the data is no zip and the result is empty.
    const qsizetype fim = z.lastIndexOf(QByteArray("PK\x05\x06", 4));
    if (fim < 0) return {};
    qsizetype p = u32(fim + 16);
    for (quint32 i = 0, n = u16(fim + 10); i < n; ++i) {
        // Sizes are taken from the central directory because a local header may hold zeros when
        // the writer only knew them afterwards.
        const quint32 metodo = u16(p + 10), comprimido = u32(p + 20), tamanho = u32(p + 24);
        const quint32 ln = u16(p + 28), le = u16(p + 30), lc = u16(p + 32), local = u32(p + 42);
        if (QString::fromUtf8(z.mid(p + 46, ln)) == nome) {
            // The local header has 30 fixed bytes plus a name and an extra part, whose lengths
            // must come from that header since its extra part can differ from the directory's. For
            // "xl/sharedStrings.xml", 20 characters, with no extra part, the data starts at local
            // + 50.
            const QByteArray dados = z.mid(local + 30 + u16(local + 26) + u16(local + 28), comprimido);
            if (metodo == 0) return dados;
            QByteArray saida(qsizetype(tamanho), '\0');
            z_stream s{};
            // Negative window bits ask for raw deflate data, as zip members have no zlib header.
            // The output buffer already has the full size, so one call with Z_FINISH is enough.
            inflateInit2(&s, -MAX_WBITS);
            s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(dados.data()));
            s.avail_in = uInt(dados.size());
            s.next_out = reinterpret_cast<Bytef*>(saida.data());
            s.avail_out = uInt(saida.size());
            inflate(&s, Z_FINISH);
            inflateEnd(&s);
            return saida;
        }
        // On to the next directory entry: 46 fixed bytes plus name, extra part and comment.
        p += 46 + ln + le + lc;
    }
    return {};
}

// Replaces the global desktop opener while it lives. The handler captures this, so the destructor
// must take it out again before abertos is gone.
struct Abridor {
    QStringList abertos;
    Abridor() {
        DefineAbridorDesktop([this](const QString& a) {
            abertos << a;
            return true;
        });
    }
    ~Abridor() { DefineAbridorDesktop(nullptr); }
};

} // namespace

TEST(EditorGrades, ButtonGoesOnEveryGridWithoutOneUnlessItsTagIsNegative) {
    EnsureApp();
    Itens d;
    Tela tela(&d.src);
    auto* negativa = new TwwDBGrid(&tela.form);
    negativa->SetTag(-1);
    auto* propria = new TwwDBGrid(&tela.form);
    auto* botaoProprio = new QToolButton;
    // This grid brings its own button, which the installer has to leave in place.
    propria->SetIndicatorButton(botaoProprio);
    tela.grade->SetTitleLines(2);

    InstalaEditorGrades(&tela.form);
    QAbstractButton* b = tela.grade->IndicatorButton();
    ASSERT_NE(b, nullptr);
    // The height follows the title lines: two lines give 13 * 2 + 9 = 35. The width of 22 is what
    // puts the middle between 11 and 12 in the click test.
    EXPECT_EQ(b->size(), QSize(22, 13 * 2 + 9));
    EXPECT_EQ(b->toolTip(), QStringLiteral("Norvel Vantis (Editor)"));
    EXPECT_EQ(b->parentWidget(), tela.grade);
    EXPECT_EQ(negativa->IndicatorButton(), nullptr);
    EXPECT_EQ(propria->IndicatorButton(), botaoProprio);
    InstalaEditorGrades(&tela.form);
    EXPECT_EQ(tela.grade->IndicatorButton(), b) << "installed once";
}

TEST(EditorGrades, LeftHalfOpensTheRecordViewRightHalfTheExportMenu) {
    EnsureApp();
    Itens d;
    Tela tela(&d.src);
    InstalaEditorGrades(&tela.form);
    QAbstractButton* b = tela.grade->IndicatorButton();
    TScopedDialogs dlg;
    std::vector<QDialog*> vistas;
    // Each modal dialog arrives here instead of being shown to a user, and the returned value
    // becomes its result.
    dlg.script.OnModal = [&](QDialog* f) {
        vistas.push_back(f);
        return int(mrCancel);
    };

    d.t.Close();
    EditorGradeClick(b, 5);
    EXPECT_TRUE(vistas.empty()) << "a closed data set: nothing happens";
    d.t.Open();

    // 11 is the last position that counts as the left half of the 22-wide button; 12, further
    // down, is the first of the right half.
    EditorGradeClick(b, 11);
    EditorGradeClick(b, 11);
    ASSERT_EQ(vistas.size(), 2u);
    EXPECT_EQ(vistas[0], vistas[1]) << "the record view is made once per grid";
    EXPECT_EQ(vistas[0]->objectName(), QStringLiteral("RecView_grdItens"));
    EXPECT_EQ(vistas[0]->windowTitle(), QStringLiteral("Norvel Vantis (Editor)"));

    EditorGradeClick(b, 12);
    // Still two, since the right half opens a menu and no further modal dialog.
    EXPECT_EQ(vistas.size(), 2u);
    auto* menu = tela.grade->findChild<QMenu*>(QStringLiteral("MenuExportacao"));
    ASSERT_NE(menu, nullptr);
    QStringList itens;
    for (QAction* a : menu->actions())
        itens << a->text();
    EXPECT_EQ(itens, (QStringList{"HTML", "Excel", "Txt", "CSV", "PDF"}));
}

TEST(EditorGrades, RecordViewFollowsTheGridAndItsDataSet) {
    EnsureApp();
    Itens d;
    {
        // an editable grid on an in-memory table: OK and Cancel, insert and delete when allowed
        Tela tela(&d.src);
        // Set before the record view is prepared, because the insert and delete buttons expected
        // below depend on these two options.
        tela.grade->KeyOptions |= dgAllowInsert | dgAllowDelete;
        TwwRecordViewDialog* rv = PreparaEditorGrade(tela.grade);
        EXPECT_EQ(rv->OKCancelOptions, int(rvokShowOKCancel));
        EXPECT_EQ(rv->NavigatorButtons, nbFirst | nbPrior | nbNext | nbLast | nbPost | nbCancel |
                                            nbSaveBookmark | nbRestoreBookmark | nbInsert | nbDelete);
        // The group title is folded into the column title with a tilde and its own part
        // disappears; the record view later shows the tilde as a line break.
        EXPECT_EQ(rv->Selected.Lines(),
                  (QStringList{"CODFIL\t3\tFilial\tF", "DESCRI\t30\tDescrição\tF",
                               "QTDITE\t5\tValores~Qtd.\tF", "VLRITE\t10\tValores~Total\tF"}));
        // typing into the editor and OK writes the row
        TScopedDialogs dlg;
        dlg.script.OnModal = [&](QDialog* f) {
            auto* rvd = static_cast<TwwRecordViewDialog*>(f);
            EXPECT_EQ(rvd->LabelText(QStringLiteral("QTDITE")), QStringLiteral("Valores\nQtd."));
            auto* e = qobject_cast<QLineEdit*>(rvd->Editor(QStringLiteral("DESCRI")));
            EXPECT_NE(e, nullptr);
            // ASSERT cannot be used in a lambda that returns a value, so a missing editor is
            // reported by the EXPECT and then stepped over.
            if (e) {
                e->setText(QStringLiteral("Massa corrida"));
                // Qt's setText does not emit textEdited, which stands for typing by the user, so
                // the signal is sent by hand.
                Q_EMIT e->textEdited(e->text());
            }
            return int(mrOk);
        };
        EXPECT_TRUE(rv->Execute());
        EXPECT_EQ(d.t.State(), TDataSetState::dsBrowse);
        EXPECT_EQ(d.t.FieldByName(QStringLiteral("DESCRI"))->AsString(), QStringLiteral("Massa corrida"));
    }
    {
        // a read-only grid: no OK and Cancel, every field read-only, only moving and bookmarks
        Tela tela(&d.src);
        tela.grade->SetReadOnly(true);
        TwwRecordViewDialog* rv = PreparaEditorGrade(tela.grade);
        EXPECT_EQ(rv->OKCancelOptions, 0);
        EXPECT_EQ(rv->NavigatorButtons,
                  nbFirst | nbPrior | nbNext | nbLast | nbSaveBookmark | nbRestoreBookmark);
        EXPECT_EQ(rv->Selected[0], QStringLiteral("CODFIL\t3\tFilial\tT"))
            << "an ungrouped title stays as it is";
    }
    // which data sets can be edited through the record view
    struct Caso {
        const char* nome;
        // A factory, so that each case gets a fresh data set that the loop then owns.
        std::function<std::unique_ptr<TDataSet>()> cria;
        bool editavel;
    };
    // A BDE query counts as editable only with RequestLive, a UniDAC query only with
    // CachedUpdates.
    const Caso casos[] = {
        {"BDE query", [] { return std::make_unique<TQuery>(); }, false},
        {"live BDE query",
         [] {
             auto q = std::make_unique<TQuery>();
             q->RequestLive = true;
             return std::unique_ptr<TDataSet>(std::move(q));
         },
         true},
        {"UniDAC query", [] { return std::make_unique<TUniQuery>(); }, false},
        {"cached UniDAC query",
         [] {
             auto q = std::make_unique<TUniQuery>();
             q->CachedUpdates = true;
             return std::unique_ptr<TDataSet>(std::move(q));
         },
         true},
    };
    for (const Caso& c : casos) {
        std::unique_ptr<TDataSet> ds = c.cria();
        // The data set stays closed and has just two of the four fields in the layout, one of them
        // in lower case.
        ds->AddField(QStringLiteral("codfil"), TFieldType::ftString, 3);
        ds->AddField(QStringLiteral("DESCRI"), TFieldType::ftString, 40);
        TDataSource src(ds.get());
        Tela tela(&src);
        TwwRecordViewDialog* rv = PreparaEditorGrade(tela.grade);
        EXPECT_EQ(rv->OKCancelOptions != 0, c.editavel) << c.nome;
        // lines of fields the data set lacks go; names match in any letter case
        EXPECT_EQ(rv->Selected.Count(), 2) << c.nome;
    }
}

TEST(EditorGrades, ExportsWriteTheRowsAndOpenTheFile) {
    EnsureApp();
    PastasTeste pastas;
    QDir().mkpath(pastas.temp);
    Itens d;
    Tela tela(&d.src);
    // The footer is handed over as finished text and has to appear unchanged in the HTML, text and
    // CSV files.
    tela.grade->SetColumnFooter(QStringLiteral("VLRITE"), QStringLiteral("1.246,50"));
    tela.grade->OnCalcCellColors = [](TwwDBGrid*, TField* f, int row, QColor& texto, QColor&, QFont&) {
        if (row == 1 && f->FieldName == QLatin1String("QTDITE")) texto = QColor(0xC0, 0, 0);
    };
    Abridor abridor;
    TScopedDialogs dlg;
    QString sugerido, destino;
    dlg.script.OnModal = [&](QDialog* f) {
        auto* fd = qobject_cast<QFileDialog*>(f);
        if (!fd) return int(mrCancel);
        // The proposed name has to be read before selectFile replaces it with the test's own path.
        sugerido = QFileInfo(fd->selectedFiles().value(0)).fileName();
        fd->selectFile(destino);
        return int(mrOk);
    };
    struct Caso {
        void (*exporta)(TwwDBGrid*);
        const char* arquivo;
        const char* sugerido;
        std::function<void(const QByteArray&)> confere;
    };
    const Caso casos[] = {
        {ExportaGradeHTML, "itens.html", "ExportaHtml.html",
         [](const QByteArray& b) {
             const QString h = QString::fromUtf8(b);
             EXPECT_TRUE(h.contains(QStringLiteral("<h3>Itens do DAV</h3>")));
             EXPECT_TRUE(h.contains(QStringLiteral("<th colspan=\"2\">Valores</th>")));
             EXPECT_TRUE(h.contains(QStringLiteral("Tinta Acrílica &quot;Premium&quot;; 18L")));
             EXPECT_TRUE(h.contains(QStringLiteral("Rolo &lt;lã&gt; &amp; cabo")));
             EXPECT_TRUE(h.contains(QStringLiteral(">1.234,50</td>")));
             EXPECT_TRUE(h.contains(QStringLiteral("color:#c00000")));
             EXPECT_TRUE(h.contains(QStringLiteral("<b>1.246,50</b>")));
         }},
        {ExportaGradeTexto, "itens.txt", "ExportaTxT.txt",
         [](const QByteArray& b) {
             const QStringList l = QString::fromUtf8(b).split(QStringLiteral("\r\n"));
             // Title, headings, two rows and the footer. A failed ASSERT leaves only this lambda,
             // which still protects the indexing below.
             ASSERT_GE(l.size(), 5);
             EXPECT_EQ(l[0], QStringLiteral("Itens do DAV"));
             EXPECT_TRUE(l[1].startsWith(QStringLiteral("Filial Descrição")));
             // The column is as wide as the longer of its width 3 and the six letters of "Filial",
             // plus one space, so four spaces follow 001.
             EXPECT_TRUE(l[2].startsWith(QStringLiteral("001    Tinta Acrílica \"Premium\"; 18L")));
             EXPECT_TRUE(l[3].endsWith(QStringLiteral("10      12,00")));
             EXPECT_TRUE(l[4].endsWith(QStringLiteral("1.246,50")));
         }},
        {ExportaGradeCSV, "itens.csv", "ExportaCsv.csv",
         [](const QByteArray& b) {
             // Skips the three bytes of the UTF-8 mark, which the next line checks, so that the
             // first heading compares cleanly.
             const QStringList l = QString::fromUtf8(b.mid(3)).split(QStringLiteral("\r\n"));
             EXPECT_TRUE(b.startsWith("\xEF\xBB\xBF"));
             EXPECT_EQ(l.value(0), QStringLiteral("Filial;Descrição;Qtd.;Total"));
             // Only the value with a semicolon and quotes is wrapped, its inner quotes doubled;
             // the others stay bare.
             EXPECT_EQ(l.value(1), QStringLiteral("001;\"Tinta Acrílica \"\"Premium\"\"; 18L\";2;1.234,50"));
             EXPECT_EQ(l.value(3), QStringLiteral(";;;1.246,50"));
         }},
        {ExportaGradePDF, "itens.pdf", "ExportaPdf.pdf",
         [](const QByteArray& b) { EXPECT_TRUE(b.startsWith("%PDF")); }},
        {ExportaGradeExcel, "itens.xls", "ExportaExcel.xlsx",
         [](const QByteArray& b) {
             const QString s = FromWin1252(b);
             EXPECT_TRUE(s.startsWith(QStringLiteral("ID;PWXL")));
             // In this .xls text format semicolons are doubled as well as quotes. Column 1 holds
             // the row number, so DESCRI, the second field, lands in X3, and the 2 in Y4;X1 is the
             // second row's number, not a quantity.
             EXPECT_TRUE(s.contains(QStringLiteral("C;Y3;X3;K\"Tinta Acrílica \"\"Premium\"\";; 18L\"")));
             EXPECT_TRUE(s.contains(QStringLiteral("C;Y3;X5;K1234.5")));
             EXPECT_TRUE(s.contains(QStringLiteral("C;Y4;X1;K2")));
             EXPECT_TRUE(s.trimmed().endsWith(QLatin1Char('E')));
         }},
        {ExportaGradeExcel, "itens.xlsx", "ExportaExcel.xlsx",
         [](const QByteArray& b) {
             EXPECT_TRUE(b.startsWith("PK"));
             // Texts are kept in a shared table and numbers in the sheet itself, so two members
             // have to be unpacked. A member not found comes back empty and fails the checks.
             const QString textos = QString::fromUtf8(membroZip(b, QStringLiteral("xl/sharedStrings.xml")));
             const QString folha =
                 QString::fromUtf8(membroZip(b, QStringLiteral("xl/worksheets/sheet1.xml")));
             EXPECT_TRUE(textos.contains(QStringLiteral("Tinta Acrílica \"Premium\"; 18L")));
             EXPECT_TRUE(textos.contains(QStringLiteral("Rolo &lt;lã&gt; &amp; cabo")));
             EXPECT_TRUE(folha.contains(QStringLiteral("<v>1234.5</v>")));
         }},
    };
    for (const Caso& c : casos) {
        // Set before the export because the dialog handler reads it by reference. Each case needs
        // a file name of its own, since an exporter refuses a file that already exists; the
        // extension also decides whether the Excel export writes .xls text or an .xlsx zip.
        destino = QDir(pastas.temp).filePath(QString::fromLatin1(c.arquivo));
        abridor.abertos.clear();
        c.exporta(tela.grade);
        SCOPED_TRACE(c.arquivo);
        EXPECT_EQ(sugerido, QString::fromLatin1(c.sugerido));
        EXPECT_EQ(abridor.abertos, QStringList{destino});
        c.confere(PastasTeste::Le(destino));
        // The global base name must be back at its default after each export, or the next dialog
        // would propose a wrong name.
        EXPECT_EQ(NomeExportacao, QStringLiteral("Exporta"));
    }
    EXPECT_TRUE(dlg.script.Messages.empty());
}

TEST(EditorGrades, AnExistingFileIsNeverOverwritten) {
    EnsureApp();
    PastasTeste pastas;
    QDir().mkpath(pastas.temp);
    Itens d;
    Tela tela(&d.src);
    Abridor abridor;
    const QString destino = QDir(pastas.temp).filePath(QStringLiteral("existente.html"));
    PastasTeste::Grava(destino, "conteúdo anterior");
    TScopedDialogs dlg;
    dlg.script.OnModal = [&](QDialog* f) {
        // The cast result is used without a check, so this handler only suits exports, where the
        // modal dialog is a file dialog.
        qobject_cast<QFileDialog*>(f)->selectFile(destino);
        return int(mrOk);
    };
    ExportaGradeHTML(tela.grade);
    // The dialog was accepted with OK, so the refusal comes from the exporter: one warning, the
    // old bytes intact and nothing opened.
    ASSERT_EQ(dlg.script.Messages.size(), 1u);
    EXPECT_EQ(dlg.script.Messages[0].text, QStringLiteral("Já existe um arquivo com o mesmo nome."));
    EXPECT_EQ(dlg.script.Messages[0].title, QStringLiteral("Aviso."));
    EXPECT_EQ(dlg.script.Messages[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(PastasTeste::Le(destino), QByteArray("conteúdo anterior"));
    EXPECT_TRUE(abridor.abertos.isEmpty());

    // a cancelled dialog writes nothing either
    dlg.script.OnModal = [](QDialog*) { return int(mrCancel); };
    ExportaGradeTexto(tela.grade);
    EXPECT_TRUE(abridor.abertos.isEmpty());
    // Cancelling must leave the base name at its default too, just as a finished export does.
    EXPECT_EQ(NomeExportacao, QStringLiteral("Exporta"));
}

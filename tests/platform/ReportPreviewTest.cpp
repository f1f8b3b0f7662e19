/*
 * Exercises the report preview window end to end: template loading, filters, page navigation,
 * export, e-mail, editing and printing. A small report form with a numbered dataset feeds the
 * window, which is built through one helper that fills in the long constructor argument list.
 * Static hooks on the window class stand in for the host application, and scripted dialogs answer
 * the modal windows and record messages. Hooks and dialog scripts must be set before the action
 * that uses them, and the fixture resets the hooks around each test because they outlive a window.
 */
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Query.h"
#include "platform/ReportPreview.h"
#include "platform/ReportRender.h"
#include "support/GuiApp.h"
#include "support/ImpressoraPdf.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// 60 rows of 10 mm on A4 with 10 mm margins: three pages.
const char* const kLista = R"({"report": "Lista", "page": {"size": "A4", "margins": 10}, "dataSet": "Linhas",
  "detail": {"height": 10, "elements": [{"type": "field", "field": "N", "width": 30}]}})";

// Supplies one report over an in-memory dataset. The names given to the dataset and the report
// must match the "dataSet" in kLista and the defaults in Args, since the window finds the report
// by name.
class FormLista : public TReportForm {
  public:
    // With the default 60 rows the template gives three pages: 277 mm of usable height holds 27
    // rows of 10 mm, so the pages take 27, 27 and 6.
    explicit FormLista(bool* destroyed = nullptr, int rows = 60)
        : TReportForm(QStringLiteral("frmRelLista")), destroyed_(destroyed) {
        linhas.Name = QStringLiteral("Linhas");
        linhas.AddField(QStringLiteral("N"), TFieldType::ftInteger);
        linhas.Open();
        for (int i = 1; i <= rows; ++i) {
            linhas.Append();
            linhas.FieldByName(QStringLiteral("N"))->SetAsInteger(i);
            linhas.Post();
        }
        TReport* r = AddReport(QStringLiteral("rpLista"));
        // The report receives the address of a member, so the dataset has to live as long as the
        // report uses it; keeping both in the same form ensures that.
        r->RegisterDataSet(QStringLiteral("Linhas"), &linhas);
        r->Template.LoadFromText(QString::fromUtf8(kLista));
        AddDesigner(QStringLiteral("dsLista"), r);
    }
    // Lets a test observe the moment the owning window deletes the form.
    ~FormLista() override {
        if (destroyed_) *destroyed_ = true;
    }
    TVirtualTable linhas;

  private:
    // May be null. When set, it must point to a bool that outlives the form, because the
    // destructor writes through it.
    bool* destroyed_;
};

struct Args {
    QString report = QStringLiteral("rpLista"), designer = QStringLiteral("dsLista"), templ, filter, filCli,
            codCli, textFile, filDoc, numDoc, permission;
    bool notice = false;
};

// Passes a null form, so the window has to create one through cls. The local pointer is gone after
// the return; tests reach the form through the window. Errors raised by the constructor reach the
// caller.
std::unique_ptr<TFRMRELATORIOS> Open(
    const Args& a = Args(), TReportFormClass cls = [] { return std::make_unique<FormLista>(); }) {
    TReportForm* form = nullptr;
    return std::make_unique<TFRMRELATORIOS>(nullptr, cls, form, a.report, a.designer, a.templ, a.filter,
                                            a.filCli, a.codCli, a.textFile, a.filDoc, a.numDoc, a.notice,
                                            true, a.permission);
}

// Delivers the press synchronously and straight to the target, so neither focus nor a visible
// window is needed and the event can live on the stack. No release follows.
void Key(QObject* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

// Matches the object name rather than the visible text. Returns null for an unknown name, and the
// tests use the result unchecked, so a renamed menu item crashes the test instead of failing an
// expectation.
QAction* Item(TFRMRELATORIOS& w, const char* name) {
    for (QAction* a : w.PopupMenu1->actions())
        if (a->objectName() == QLatin1String(name)) return a;
    return nullptr;
}

// A failed ASSERT leaves just this helper: the failure is recorded but the calling test carries
// on. The file is closed on return, so the data can be read right afterwards.
void WriteFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class ReportPreview : public ::testing::Test {
  protected:
    void SetUp() override {
        EnsureApp();
        // The hooks are static, so start from empty ones and then set just the report folder.
        TFRMRELATORIOS::Hooks() = TFRMRELATORIOS::THooks();
        TFRMRELATORIOS::Hooks().PastaRelatorios = [this] { return root.path(); };
        DefinePastaTemporaria(temp.path());
    }
    void TearDown() override {
        // The folder hook captures this fixture, so it must be dropped before the fixture is
        // destroyed.
        TFRMRELATORIOS::Hooks() = TFRMRELATORIOS::THooks();
        DefinePastaTemporaria(QString());
    }
    // Report folder, private temporary folder and output folder. GoogleTest builds a new fixture
    // for each test, so files do not carry over from one to the next.
    QTemporaryDir root, temp, out;
    // Runs OnModal in place of a modal dialog's interaction, takes message box replies from
    // Answers and collects the boxes in Messages.
    TScopedDialogs dialogs;
};

} // namespace

// The template argument loads a file or is kept as the template folder; the window owns the
// report form, created by it or by the caller.
TEST_F(ReportPreview, TemplateArgumentAndReportForm) {
    // Rows of 100 mm fit two to a page, so 60 rows give 30 pages. That tells this file apart from
    // the built-in template with its three.
    WriteFile(root.filePath("DAV.RTM"), R"({"report": "Do arquivo", "dataSet": "Linhas",
      "detail": {"height": 100, "elements": [{"type": "field", "field": "N"}]}})");
    // A file that loads leaves PastaModelo empty. A folder, or a file that is not there, is kept
    // in PastaModelo with forward slashes, and the form's own template stays in use.
    struct {
        QString templ;
        QString pasta;
        QString report;
        int pages;
    } cases[] = {
        {root.path() + "\\DAV.RTM", QString(), "Do arquivo", 30},
        {root.path() + "\\", root.path() + "/", "Lista", 3},
        {root.path() + "\\FALTA.RTM", root.path() + "/FALTA.RTM", "Lista",
         3}, // a missing file is not an error
    };
    for (auto& c : cases) {
        Args a;
        a.templ = c.templ;
        auto w = Open(a);
        EXPECT_EQ(w->PastaModelo(), c.pasta) << c.templ.toStdString();
        EXPECT_EQ(w->Report()->Template.ReportName, c.report);
        EXPECT_EQ(w->ppViewer->PageCount(), c.pages);
        EXPECT_EQ(w->edPaginaAtual->maximum(), c.pages);
    }

    // Declared before the window, so it still exists when the form's destructor writes to it.
    bool destroyed = false;
    // The raw pointer is handed to the window, which deletes it; the test must not.
    TReportForm* mine = new FormLista(&destroyed);
    auto w = std::make_unique<TFRMRELATORIOS>(nullptr, TReportFormClass(), mine, "rpLista", "", "", "", "",
                                              "", "", "", "", false, false, "");
    EXPECT_EQ(w->ReportForm(), mine);
    w->FormShow();
    EXPECT_FALSE(w->SpdBtnEditar->isEnabled()); // no designer
    w.reset();
    EXPECT_TRUE(destroyed);

    // Starts as null and is filled in by the constructor with the form it created through the
    // factory.
    TReportForm* created = nullptr;
    w = std::make_unique<TFRMRELATORIOS>(
        nullptr, [] { return std::make_unique<FormLista>(); }, created, "rpLista", "dsNada", "", "", "", "",
        "", "", "", false, true, "");
    EXPECT_EQ(created, w->ReportForm());
    EXPECT_EQ(w->Designer(), nullptr);
    // An unknown designer name merely leaves Designer() null, as above, but an unknown report name
    // makes the constructor throw.
    Args missing;
    missing.report = "rpNada";
    EXPECT_THROW(Open(missing), EReportError);
}

// The filter text reaches the report header with bare carriage returns, quoted for SQL.
TEST_F(ReportPreview, FilterTextForTheReportHeader) {
    Args a;
    a.filter = QString::fromUtf8("Filial: 001\r\nVendedor: D'Ávila");
    QString filtro;
    // The hook runs during construction, so the temporary window below is enough to capture the
    // text.
    TFRMRELATORIOS::Hooks().AbreFiltros = [&](const QString& s) { filtro = s; };
    Open(a);
    EXPECT_EQ(filtro, QString::fromUtf8("Filial: 001\rVendedor: D'Ávila"));

    // With no hook the text goes into the FILTROS field of the static Filtros() dataset, which a
    // report can read under the name qrFiltros.
    TFRMRELATORIOS::Hooks().AbreFiltros = nullptr;
    auto w = Open(a);
    EXPECT_EQ(TFRMRELATORIOS::Filtros()->FieldByName("FILTROS")->AsString(),
              QString::fromUtf8("Filial: 001\rVendedor: D'Ávila"));
    w->Report()->Template.LoadFromText(R"({"pageHeader": {"elements": [
      {"type": "field", "dataSet": "qrFiltros", "field": "FILTROS", "width": 100, "wrap": true, "stretch": true}]}})");
    // The bare carriage return must still break the line in the generated report, where it comes
    // out as a newline.
    EXPECT_EQ(ReportDocumentText(*w->Report()->Generate(true)).trimmed(),
              QString::fromUtf8("Filial: 001\nVendedor: D'Ávila"));
    // Filtros() is shared between windows, so a blank filter has to overwrite the field; otherwise
    // this report would show the text from the window before.
    a.filter = "  ";
    Open(a); // a blank filter does not leave the previous one behind
    EXPECT_EQ(TFRMRELATORIOS::Filtros()->FieldByName("FILTROS")->AsString(), "");
}

// Page buttons and the page edit move the preview; the edit stays within the pages.
TEST_F(ReportPreview, NavigationZoomAndPageEdit) {
    auto w = Open();
    w->FormShow();
    ASSERT_EQ(w->ppViewer->PageCount(), 3);
    EXPECT_EQ(w->edPaginaAtual->value(), 1);
    // The steps build on each other: each click starts from the page the previous one left. The
    // third and the last row click past an end, where the page must stay at 3 and 1.
    struct {
        QToolButton* button;
        int page;
    } steps[] = {{w->SpdBtnProximo, 2},  {w->SpdBtnUltimo, 3},   {w->SpdBtnProximo, 3},
                 {w->SpdBtnAnterior, 2}, {w->SpdBtnPrimeiro, 1}, {w->SpdBtnAnterior, 1}};
    for (auto& s : steps) {
        s.button->click();
        EXPECT_EQ(w->ppViewer->AbsolutePageNo(), s.page) << s.button->text().toStdString();
        EXPECT_EQ(w->edPaginaAtual->value(), s.page);
    }
    // The spin box clamps to its range: 99 becomes 3 and 0 becomes 1, and the preview follows the
    // clamped value.
    w->edPaginaAtual->setValue(99);
    EXPECT_EQ(w->edPaginaAtual->value(), 3);
    EXPECT_EQ(w->ppViewer->AbsolutePageNo(), 3);
    w->edPaginaAtual->setValue(0);
    EXPECT_EQ(w->ppViewer->AbsolutePageNo(), 1);
    // Start from page 2, so that a jump to either end would show when the edit is emptied.
    w->edPaginaAtual->setValue(2);
    w->edPaginaAtual->findChild<QLineEdit*>()->clear();
    EXPECT_EQ(w->ppViewer->AbsolutePageNo(), 2); // clearing the edit does not move

    // The button toggles between 100% and whole page, and its tooltip names what the next click
    // will do.
    w->SpdBtnAmplia->click();
    EXPECT_EQ(w->ppViewer->ZoomSetting(), TReportViewer::zs100Percent);
    EXPECT_EQ(w->SpdBtnAmplia->toolTip(), "Diminui");
    w->SpdBtnAmplia->click();
    EXPECT_EQ(w->ppViewer->ZoomSetting(), TReportViewer::zsWholePage);
    EXPECT_EQ(w->SpdBtnAmplia->toolTip(), "Amplia 100%");
    w->SpdBtnLargura->click();
    EXPECT_EQ(w->ppViewer->ZoomSetting(), TReportViewer::zsPageWidth);
    EXPECT_FALSE(w->ppViewer->PageImage().isNull());
}

// "&Gravar": the first click offers the formats; a PDF of a document proposes branch and
// number; later clicks (and F12) repeat the format without the menu.
TEST_F(ReportPreview, SaveAsPdfAndRepeat) {
    Args a;
    a.filDoc = "001";
    a.numDoc = "000123";
    auto w = Open(a);
    w->FormShow();
    QStringList proposed;
    // The dialog script captures this by reference, so assigning a new path redirects the next
    // export.
    QString target = out.filePath("dav.pdf");
    // Records the proposed name before choosing another, because selecting the target could hide
    // it. Dialogs of another kind are cancelled.
    dialogs.script.OnModal = [&](QDialog* d) {
        auto* s = qobject_cast<TReportSaveDialog*>(d);
        if (!s) return int(mrCancel);
        proposed << s->FileName;
        s->selectFile(target);
        return int(mrOk);
    };
    w->SpdBtnSalvar->click();
    EXPECT_TRUE(w->PopupMenu1->isVisible());
    EXPECT_TRUE(proposed.isEmpty());
    // Hidden by hand so that the visibility check after the second click shows whether the menu
    // opened again.
    w->PopupMenu1->hide();
    QStringList items;
    for (QAction* act : w->PopupMenu1->actions())
        items << (act->isSeparator() ? QStringLiteral("-") : act->text());
    EXPECT_EQ(items, (QStringList{"Bitmap (*.bmp)", "HyperText (*.html)", "HTMLLayerFile (*.htm)",
                                  "Jpg (*.jpg)", "PNG (*.png)", "-", "Acrobat (*.pdf)", "Texto (*.txt)"}));

    Item(*w, "ItemPDF")->trigger();
    // Branch "001" followed by number "000123" gives "001000123.pdf".
    EXPECT_EQ(proposed, QStringList{"001000123.pdf"});
    EXPECT_EQ(w->Salvar->Filter, "Acrobat (*.pdf)|*.pdf");
    EXPECT_TRUE(Item(*w, "ItemPDF")->isChecked());
    QFile pdf(target);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(4) == "%PDF");
    pdf.close();
    QFile::remove(target);

    target = out.filePath("de novo.pdf");
    w->SpdBtnSalvar->click();
    EXPECT_FALSE(w->PopupMenu1->isVisible());
    EXPECT_EQ(proposed.size(), 2);
    EXPECT_TRUE(QFile::exists(target));
    target = out.filePath("tecla.pdf");
    // This is the third export, which is why the later check on the proposed names skips three
    // entries.
    Key(w.get(), Qt::Key_F12);
    EXPECT_TRUE(QFile::exists(target));

    // without a document the PDF keeps the previous name; other formats start empty
    auto semDoc = Open();
    semDoc->Salvar->FileName = "anterior.pdf";
    Item(*semDoc, "ItemPDF")->trigger();
    Item(*semDoc, "ItemTXT")->trigger();
    EXPECT_EQ(proposed.mid(3), (QStringList{"anterior.pdf", ""}));

    // a report folder that is not set or names no folder: the dialog starts in the user's documents
    QTemporaryDir documentos;
    // The fixture does not reset the documents folder, so the test must clear it at the end,
    // before the temporary folder goes away.
    DefinePastaDocumentos(documentos.path());
    for (const QString& pasta : {QString(), QStringLiteral("/nao/existe/rb")}) {
        // Captured by value, so the hook keeps its own copy of the path after the loop moves on.
        TFRMRELATORIOS::Hooks().PastaRelatorios = [pasta] { return pasta; };
        auto outra = Open();
        QString inicio;
        // Notes the start folder and cancels, so nothing is written.
        dialogs.script.OnModal = [&](QDialog* d) {
            if (auto* s = qobject_cast<TReportSaveDialog*>(d)) inicio = s->InitialDir;
            return int(mrCancel);
        };
        Item(*outra, "ItemPDF")->trigger();
        EXPECT_EQ(inicio, documentos.path() + "/") << pasta.toStdString();
    }
    DefinePastaDocumentos(QString());
}

// Picture and HTML formats write one file per page into a chosen folder.
TEST_F(ReportPreview, PerPageFormatsIntoAFolder) {
    auto w = Open();
    QString start;
    // The "imagens" folder does not exist yet and the path uses a backslash; the export has to
    // cope with both.
    QString folder = out.path() + "\\imagens";
    // Receives the folder to start from and returns the chosen one; an empty result means the user
    // cancelled.
    TFRMRELATORIOS::Hooks().LocalizaPasta = [&](const QString& s) {
        start = s;
        return folder;
    };
    Item(*w, "ItemPNG")->trigger();
    EXPECT_EQ(start, root.path());
    // The page number is padded to five digits, so page 3 becomes IMG00003.png.
    for (int p = 1; p <= 3; ++p)
        EXPECT_TRUE(
            QFile::exists(out.filePath(QStringLiteral("imagens/IMG%1.png").arg(p, 5, 10, QChar('0')))));
    EXPECT_EQ(w->FormatoAtual(), 4);
    // The window was never shown, so isVisible() would be false anyway; isVisibleTo() tells
    // whether the viewer itself was left hidden.
    EXPECT_TRUE(w->ppViewer->isVisibleTo(w.get()));

    // a second export into the same folder asks first; No keeps the earlier pages
    QFile::remove(out.filePath("imagens/IMG00003.png"));
    // Page 3 was just removed, so whether it reappears shows if the export ran. Page 1 is still
    // there and is the file the question names.
    const size_t antes = dialogs.script.Messages.size();
    dialogs.script.Answers = {mrNo};
    Item(*w, "ItemPNG")->trigger();
    ASSERT_EQ(dialogs.script.Messages.size(), antes + 1);
    EXPECT_TRUE(dialogs.script.Messages.back().text.contains("IMG00001.png"));
    EXPECT_FALSE(QFile::exists(out.filePath("imagens/IMG00003.png")));
    dialogs.script.Answers = {mrYes};
    Item(*w, "ItemPNG")->trigger();
    EXPECT_TRUE(QFile::exists(out.filePath("imagens/IMG00003.png")));

    folder.clear(); // cancelled
    Item(*w, "ItemBMP")->trigger();
    EXPECT_FALSE(QFile::exists(out.filePath("imagens/IMG00001.bmp")));

    // without a folder picker the platform's folder dialog is used
    TFRMRELATORIOS::Hooks().LocalizaPasta = nullptr;
    dialogs.script.OnModal = [&](QDialog* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        fd->setDirectory(out.path());
        return int(mrOk);
    };
    Item(*w, "ItemHTML")->trigger();
    EXPECT_TRUE(QFile::exists(out.filePath("IMG00003.html")));
}

// "&Enviar" writes Relatorio.pdf in the private temporary folder and hands it on.
TEST_F(ReportPreview, SendHandsThePdfToTheMailQueue) {
    Args a;
    a.filCli = "001";
    a.codCli = "    42";
    auto w = Open(a);
    w->FormShow();
    EXPECT_FALSE(w->SpdBtnEnviar->isEnabled()); // no e-mail queue yet

    std::vector<TReportEmail> sent;
    // The hook is in place before a new window is opened, and that window then enables the button.
    TFRMRELATORIOS::Hooks().EnviarEmail = [&](const TReportEmail& e) { sent.push_back(e); };
    w = Open(a);
    w->FormShow();
    ASSERT_TRUE(w->SpdBtnEnviar->isEnabled());
    w->SpdBtnEnviar->click();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].PdfFile, WithTrailingDelimiter(temp.path()) + "Relatorio.pdf");
    EXPECT_EQ(sent[0].FilCli, "001");
    // The customer code keeps its leading blanks; trimming it would change the value passed on.
    EXPECT_EQ(sent[0].CodCli, "    42");
    EXPECT_EQ(sent[0].ReportFormName, "frmRelLista");
    // The file must still exist after the hook returns, so that a queue can pick it up later.
    EXPECT_TRUE(QFile::exists(sent[0].PdfFile));
}

// "E&ditar" is refused without permission; the start folder must exist.
TEST_F(ReportPreview, EditRefusals) {
    int designers = 0;
    // Counts each modal dialog that opens. It has to stay at zero, since a refusal must come
    // before the designer is shown.
    dialogs.script.OnModal = [&](QDialog*) { return ++designers, int(mrOk); };
    Args a;
    a.permission = QString::fromUtf8("418 - Acessar a edição de Report de DAV");
    Open(a)->SpdBtnEditar->click();
    // This time the permission text comes from the hook, with none passed to the window.
    TFRMRELATORIOS::Hooks().PermissaoEdicao = [](const TFRMRELATORIOS&) {
        return QStringLiteral("419 - Editar relatórios");
    };
    Open()->SpdBtnEditar->click();
    // Removing the permission hook lets the third click get as far as the folder check.
    TFRMRELATORIOS::Hooks().PermissaoEdicao = nullptr;
    TFRMRELATORIOS::Hooks().PastaRelatorios = [] { return QStringLiteral("/nao/existe/rb"); };
    Open()->SpdBtnEditar->click();
    ASSERT_EQ(dialogs.script.Messages.size(), 3u);
    EXPECT_EQ(dialogs.script.Messages[0].text,
              QString::fromUtf8("Usuário sem permissão para editar relatório.\nPermissão: 418 - Acessar a "
                                "edição de Report de DAV."));
    EXPECT_EQ(dialogs.script.Messages[0].title, "Aviso");
    EXPECT_EQ(dialogs.script.Messages[0].type, TMsgDlgType::mtWarning);
    EXPECT_EQ(dialogs.script.Messages[1].text,
              QString::fromUtf8(
                  "Usuário sem permissão para editar relatório.\nPermissão: 419 - Editar relatórios."));
    EXPECT_EQ(dialogs.script.Messages[2].text,
              QString::fromUtf8("Diretório configurado para o Report Builder (/nao/existe/rb) não existe."));
    EXPECT_EQ(dialogs.script.Messages[2].title, "Erro");
    EXPECT_EQ(dialogs.script.Messages[2].type, TMsgDlgType::mtError);
    EXPECT_EQ(designers, 0);
}

// The designer edits the template's text beside a live preview and saves it into the start
// folder: a report without a template file becomes "Relatorio.rtm" there.
TEST_F(ReportPreview, EditInTheDesigner) {
    Args a;
    // The trailing separator marks this as a folder to save into, not a template file to load.
    a.templ = out.path() + "\\";
    auto w = Open(a);
    w->FormShow();
    ASSERT_TRUE(w->SpdBtnEditar->isEnabled());
    QString seen;
    // Runs inside the click on the edit button, while the designer is open, so the window's own
    // state is checked after the click returns.
    dialogs.script.OnModal = [&](QDialog* d) {
        auto* f = qobject_cast<TReportDesignerForm*>(d);
        seen = f->Editor->toPlainText();
        // Text that does not parse must make Atualizar() return false and explain itself in the
        // status line, without a message box.
        f->Editor->setPlainText("{ oops");
        EXPECT_FALSE(f->Atualizar());
        EXPECT_TRUE(f->Status->text().contains("inválido")) << f->Status->text().toStdString();
        // Raising the row height from 10 to 100 mm takes the 60 rows from 3 pages to 30, so a
        // stale preview is easy to spot.
        f->Editor->setPlainText(QString::fromUtf8(kLista).replace("\"height\": 10", "\"height\": 100"));
        EXPECT_TRUE(f->Salvar());
        EXPECT_EQ(f->Preview->PageCount(), 30);
        return int(mrOk);
    };
    w->SpdBtnEditar->click();
    EXPECT_EQ(seen, QString::fromUtf8(kLista));
    const QString saved = out.filePath("Relatorio.rtm");
    EXPECT_EQ(w->Report()->Template.FileName, saved);
    QFile f(saved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("\"height\": 100"));
    EXPECT_EQ(w->ppViewer->PageCount(), 30); // the preview shows the new layout
    EXPECT_EQ(w->edPaginaAtual->maximum(), 30);
    EXPECT_TRUE(dialogs.script.Messages.empty());
}

// Editing the budget template "ORCAMENTO" ends with the approval notice unless the caller
// says it was seen; the template keeps its own extension when saved again.
TEST_F(ReportPreview, BudgetTemplateNotice) {
    WriteFile(root.filePath("ORCAMENTO.R80"),
              R"({"dataSet": "Linhas", "detail": {"elements": [{"type": "field", "field": "N"}]}})");
    // Saves without changing the text, which is enough to bring up the notice and to check the
    // file name.
    dialogs.script.OnModal = [](QDialog* d) {
        qobject_cast<TReportDesignerForm*>(d)->Salvar();
        return int(mrOk);
    };
    for (bool notice : {false, true}) {
        Args a;
        a.templ = root.filePath("ORCAMENTO.R80");
        a.notice = notice;
        auto w = Open(a);
        // Each round must count just its own messages.
        dialogs.script.Messages.clear();
        w->Editar();
        EXPECT_EQ(w->Report()->Template.FileName, root.filePath("ORCAMENTO.R80"));
        if (notice) {
            EXPECT_TRUE(dialogs.script.Messages.empty());
        } else {
            ASSERT_EQ(dialogs.script.Messages.size(), 1u);
            EXPECT_EQ(dialogs.script.Messages[0].text,
                      QString::fromUtf8(
                          "Para utilizar este DAV é necessário enviar o RTM para aprovação da Norvel."));
            EXPECT_EQ(dialogs.script.Messages[0].title, "Aviso");
            EXPECT_EQ(dialogs.script.Messages[0].type, TMsgDlgType::mtInformation);
        }
    }
}

// Esc leaves, F8 runs whatever "&Imprimir" is bound to (also from the page edit), and the
// print dialog prints where the user chose.
TEST_F(ReportPreview, KeysPrintDialogAndRebinding) {
    auto w = Open();
    w->FormShow();
    const QString target = out.filePath("impresso.pdf");
    int dialogsShown = 0;
    dialogs.script.OnModal = [&](QDialog* d) {
        ++dialogsShown;
        auto* p = qobject_cast<QPrintDialog*>(d);
        if (!p) return int(mrCancel);
        // Giving a QPrinter an output file makes it write there instead of to a device, so the
        // result can be read back.
        p->printer()->setOutputFileName(target);
        return int(mrOk);
    };
    Key(w.get(), Qt::Key_F8);
    EXPECT_EQ(dialogsShown, 1);
    QFile pdf(target);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Counts page objects. The [^s] keeps the "/Type /Pages" tree node out of the count, leaving
    // one match for each of the three pages.
    EXPECT_EQ(QString::fromLatin1(pdf.readAll()).count(QRegularExpression("/Type\\s*/Page[^s]")), 3);

    int mine = 0;
    // Removes the built-in print handler, so F8 must go through the button's click to reach the
    // new one. The dialog count staying at 1 confirms that the old handler no longer runs.
    QObject::disconnect(w->SpdBtnImprimir, nullptr, nullptr, nullptr);
    QObject::connect(w->SpdBtnImprimir, &QToolButton::clicked, [&] { ++mine; });
    // Sent to the page edit to check that the key also works while that control has the focus.
    Key(w->edPaginaAtual, Qt::Key_F8);
    EXPECT_EQ(mine, 1);
    EXPECT_EQ(dialogsShown, 1);

    // F12 must respect the disabled button and not open the menu by another way.
    w->SpdBtnSalvar->setEnabled(false);
    Key(w.get(), Qt::Key_F12);
    EXPECT_FALSE(w->PopupMenu1->isVisible());

    // Shown first, so that being invisible after Esc means the key closed it.
    w->show();
    Key(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_FALSE(w->Report()->ShowPrintDialog);
}

// A text-file argument prints at once; direct printing needs the named printer to exist.
TEST_F(ReportPreview, TextFileAndDirectPrinting) {
    Args a;
    a.textFile = out.filePath("lista.txt");
    // Names a file that does not exist, so the form's own template is kept and PastaModelo()
    // starts out non-empty.
    a.templ = root.filePath("nada");
    // Building the window is enough to write the file; FormShow is not called.
    auto w = Open(a);
    QFile txt(a.textFile);
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    EXPECT_TRUE(txt.readAll().startsWith("1\n\n2\n"));

    WriteFile(root.filePath("ETIQUETA.RTM"),
              R"({"report": "Etiqueta", "page": {"size": [50, 30], "margins": 1},
      "detail": {"elements": [{"type": "text", "text": "x"}]}})");
    // Caught by hand rather than with EXPECT_THROW because the message text is checked too.
    try {
        w->ImprimeDireto(root.filePath("ETIQUETA.RTM"), QString::fromUtf8("Zebra Balcão"));
        FAIL() << "a missing printer must raise";
    } catch (const EReportError& e) {
        EXPECT_EQ(e.Message, QString::fromUtf8("A impressora \"Zebra Balcão\" não foi encontrada."));
    }
    // The template is loaded before the printer is looked up, so even after the exception the
    // report is the label and PastaModelo() has been cleared.
    EXPECT_EQ(w->Report()->Template.ReportName, "Etiqueta");
    EXPECT_TRUE(w->PastaModelo().isEmpty());
}

// Direct printing to a named printer: a PDF printer of the print system (scripts/test sets one up
// when it can and names it in NV_TEST_PDF_PRINTER, with the folder its files land in).
TEST_F(ReportPreview, DirectPrintToANamedPdfPrinter) {
    const QString impressora = qEnvironmentVariable("NV_TEST_PDF_PRINTER");
    const QString saida = qEnvironmentVariable("NV_TEST_PDF_PRINTER_DIR");
    // Both variables are needed: the printer to print to and the folder to look in. Without them
    // the test is skipped, not failed.
    if (impressora.isEmpty() || saida.isEmpty()) GTEST_SKIP() << "no PDF printer set up for the tests";
    QDir pasta(saida);
    // Taken before printing, so that the new PDF can be told from those already in the folder.
    const QStringList antes = PdfsImpressos(pasta);
    Args a;
    a.templ = root.filePath("nada");
    auto w = Open(a);
    WriteFile(root.filePath("ETIQUETA.RTM"),
              R"({"report": "Etiqueta direta", "page": {"size": [50, 30], "margins": 1},
      "detail": {"elements": [{"type": "text", "text": "x"}]}})");
    w->ImprimeDireto(root.filePath("ETIQUETA.RTM"), impressora);
    const QByteArray conteudo = AguardaPdfImpresso(pasta, antes);
    ASSERT_FALSE(conteudo.isEmpty()) << "nothing printed into " << saida.toStdString();
    EXPECT_TRUE(conteudo.startsWith("%PDF"));
    // The closing marker shows that the whole file was read, not one still being written.
    EXPECT_TRUE(conteudo.trimmed().endsWith("%%EOF"));
}

// "Expandir Tudo" and "Encolher Tudo" serve reports with drill-down sub-reports.
TEST_F(ReportPreview, DrillDownButtons) {
    auto cls = [] {
        // Three rows keep the collapsed report on one page. The template is replaced here, before
        // the window receives the form.
        auto f = std::make_unique<FormLista>(nullptr, 3);
        f->FindReport("rpLista")->Template.LoadFromText(R"({"dataSet": "Linhas", "detail": {"elements": [
          {"type": "field", "field": "N"},
          {"type": "subreport", "dataSet": "Linhas", "drillDown": true, "detail": {"height": 100}}]}})");
        return std::unique_ptr<TReportForm>(std::move(f));
    };
    auto w = Open(Args(), cls);
    w->FormShow();
    EXPECT_TRUE(w->SpdBtnExpandir->isEnabled());
    EXPECT_EQ(w->ppViewer->PageCount(), 1);
    w->SpdBtnExpandir->click();
    // Each of the three rows opens a sub-report over the same three rows, nine bands of 100 mm in
    // all. At two to a page that needs more than three pages.
    EXPECT_GT(w->ppViewer->PageCount(), 3);
    EXPECT_EQ(w->edPaginaAtual->maximum(), w->ppViewer->PageCount());
    w->SpdBtnEncolher->click();
    EXPECT_EQ(w->ppViewer->PageCount(), 1);

    // A report without drill-down sub-reports has nothing to expand, so both buttons are disabled.
    auto plain = Open();
    plain->FormShow();
    EXPECT_FALSE(plain->SpdBtnExpandir->isEnabled());
    EXPECT_FALSE(plain->SpdBtnEncolher->isEnabled());
}

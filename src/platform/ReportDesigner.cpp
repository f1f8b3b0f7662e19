/*
 * Shows a template's text beside a preview and applies the edits to the report the designer points
 * to. Text flows from the editor through Atualizar into the report's Template and from there to
 * the preview; Salvar takes the same path before it writes the file. The designer and its report
 * are held by plain pointers, so both must outlive the form.
 */
#include "platform/ReportDesigner.h"

#include "platform/Dialogs.h"
#include "platform/ReportPreview.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

int TReportDesigner::ShowModal() {
    TReportDesignerForm form(this);
    return Dialogs().ShowModal(&form);
}

TReportDesignerForm::TReportDesignerForm(TReportDesigner* designer, QWidget* parent)
    : TFormulario<QDialog>(parent), designer_(designer) {
    TReport* r = designer_->Report;
    setWindowTitle(QStringLiteral("Editar relatório - ") + QFileInfo(r->Template.FileName).fileName());
    resize(1100, 700);
    Editor = new QPlainTextEdit(this);
    Editor->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    QString text = r->Template.Source;
    // A blank template opens with a minimal skeleton, so the first Atualizar has a document to
    // read.
    if (text.trimmed().isEmpty())
        text = QStringLiteral("{\n  \"report\": \"%1\",\n  \"page\": { \"size\": \"A4\", \"margins\": 10 },\n"
                              "  \"detail\": { \"height\": 6, \"elements\": [] }\n}\n")
                   .arg(r->Name);
    Editor->setPlainText(text);
    Preview = new TReportViewer(this);
    Preview->SetReport(r);
    auto* split = new QSplitter(this);
    split->addWidget(Editor);
    split->addWidget(Preview);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 1);
    Status = new QLabel(this);
    Status->setWordWrap(true);
    BtnAtualizar = new QPushButton(QStringLiteral("&Atualizar (F5)"), this);
    // The shortcut must be set after the text: a text with & sets a shortcut of its own, which
    // would replace F5.
    BtnAtualizar->setShortcut(QKeySequence(Qt::Key_F5));
    BtnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    BtnSalvar->setShortcut(QKeySequence::Save);
    auto* btnComo = new QPushButton(QStringLiteral("Salvar &como..."), this);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Status, 1);
    for (QPushButton* b : {BtnAtualizar, BtnSalvar, btnComo, BtnFechar}) {
        // With autoDefault on, as buttons in a QDialog have it, Enter could press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(split, 1);
    layout->addLayout(buttons);

    connect(BtnAtualizar, &QPushButton::clicked, this, [this] { Atualizar(); });
    connect(BtnSalvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(btnComo, &QPushButton::clicked, this, [this] {
        TReportSaveDialog dlg(this);
        const QFileInfo fi(designer_->Report->Template.FileName);
        dlg.Filter = designer_->Filter;
        dlg.DefaultExt = designer_->DefaultExt;
        dlg.InitialDir = fi.absolutePath();
        dlg.FileName = fi.fileName();
        if (!dlg.Execute()) return;
        // Set before Salvar, because Atualizar copies the report's FileName into the template it
        // builds.
        designer_->Report->Template.FileName = dlg.FileName;
        Salvar();
    });
    connect(BtnFechar, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last because it uses Editor, Preview and Status.
    Atualizar();
}

// The text is parsed into a separate template, which replaces the report's only when parsing
// succeeds. A failure while the preview is refreshed goes to Status but still returns true, since
// the template itself was accepted; Salvar can therefore store a template whose preview fails.
bool TReportDesignerForm::Atualizar() {
    TReport* r = designer_->Report;
    TReportTemplate t;
    t.FileName = r->Template.FileName;
    try {
        t.LoadFromText(Editor->toPlainText(), t.FileName);
    } catch (const Exception& e) {
        Status->setText(e.Message);
        return false;
    }
    r->Template = std::move(t);
    try {
        Preview->RefreshPages();
        Status->setText(QStringLiteral("%1 página(s).").arg(Preview->PageCount()));
    } catch (const std::exception& e) {
        Status->setText(QString::fromUtf8(e.what()));
    }
    return true;
}

// Returns false without writing when the text does not parse. A blank name becomes Relatorio.rtm,
// and a name without a suffix gets DefaultExt, whether that has its dot or not: vendas becomes
// vendas.rtm.
bool TReportDesignerForm::Salvar() {
    if (!Atualizar()) return false;
    TReportTemplate& t = designer_->Report->Template;
    QString file = t.FileName;
    if (file.trimmed().isEmpty()) file = QStringLiteral("Relatorio.rtm");
    if (QFileInfo(file).suffix().isEmpty())
        file += designer_->DefaultExt.startsWith(QLatin1Char('.')) ? designer_->DefaultExt
                                                                   : QLatin1Char('.') + designer_->DefaultExt;
    try {
        t.SaveToFile(file);
    } catch (const Exception& e) {
        Status->setText(e.Message);
        return false;
    }
    // The completed name is stored only once the file has been written.
    t.FileName = file;
    setWindowTitle(QStringLiteral("Editar relatório - ") + QFileInfo(file).fileName());
    Status->setText(QStringLiteral("Gravado em %1.").arg(file));
    return true;
}

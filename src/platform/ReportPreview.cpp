/*
 * Shows a generated report in a window, with page navigation, zoom, printing, file export, e-mail
 * and template editing. The report form owns reports and designers; the window owns the form and
 * points the viewer at one of its reports. The viewer generates a document, keeps it and renders
 * one page at a time as a picture, while the window keeps the page spin box in step with it.
 * Output goes through the same report object, steered by its device, file name and dialog
 * settings, so these are set just before each Print. Application-specific behaviour comes in
 * through a shared set of hooks.
 */
#include "platform/ReportPreview.h"

#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"
#include "platform/Query.h"
#include "platform/ReportRender.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// ================= report form =================

TReportForm::~TReportForm() = default;

// The form owns the report. Holding it by unique_ptr keeps the returned pointer valid when later
// calls make the vector grow; it dies with the form.
TReport* TReportForm::AddReport(const QString& name) {
    reports_.push_back(std::make_unique<TReport>(name));
    return reports_.back().get();
}

TReportDesigner* TReportForm::AddDesigner(const QString& name, TReport* report) {
    designers_.push_back(std::make_unique<TReportDesigner>(name, report));
    return designers_.back().get();
}

// Names compare without regard to case, and the first match in order of addition wins when two
// reports share a name. An unknown name gives null, which the report window turns into an error.
TReport* TReportForm::FindReport(const QString& name) const {
    for (auto& r : reports_)
        if (r->Name.compare(name, Qt::CaseInsensitive) == 0) return r.get();
    return nullptr;
}

TReportDesigner* TReportForm::FindDesigner(const QString& name) const {
    for (auto& d : designers_)
        if (d->Name.compare(name, Qt::CaseInsensitive) == 0) return d.get();
    return nullptr;
}

// True as soon as one report's template has a drill-down, not necessarily the one being previewed.
// The report window uses it to enable the expand and collapse buttons.
bool TReportForm::HasDrillDown() const {
    for (auto& r : reports_)
        if (r->Template.HasDrillDown()) return true;
    return false;
}

// ================= viewer =================

TReportViewer::TReportViewer(QWidget* parent) : QScrollArea(parent), label_(new QLabel) {
    label_->setAlignment(Qt::AlignCenter);
    // The scroll area takes ownership of the label here, which was created without a parent.
    setWidget(label_);
    setAlignment(Qt::AlignCenter);
    setBackgroundRole(QPalette::Dark);
    // The label must keep the size Render gives it, that of the page picture; a resizable widget
    // would be stretched to the viewport and the scroll bars would no longer follow the page.
    setWidgetResizable(false);
}

// Drops the old document and only blanks the view, because Render finds no document. Nothing is
// generated until RefreshPages is called, so passing null is a way to detach the viewer from a
// report about to be destroyed.
void TReportViewer::SetReport(TReport* report) {
    report_ = report;
    doc_.reset();
    page_ = 0;
    Render();
}

void TReportViewer::RefreshPages() {
    if (!report_) return;
    doc_ = report_->Generate();
    // Keeps the reader on the same page where the new document still has it. On index 8 (the ninth
    // page) with a new document of 4 pages, the result is clamp(8, 0, 3) = 3, the last page; an
    // empty document gives 0.
    page_ = std::clamp(page_, 0, std::max(0, doc_->PageCount() - 1));
    Render();
    Q_EMIT PageChanged(AbsolutePageNo());
}

void TReportViewer::GotoPage(int page) {
    if (!doc_ || doc_->PageCount() == 0) return;
    // Callers count pages from 1 while page_ counts from 0. Out-of-range requests go to the
    // nearest end: page 12 of 5 becomes 5 - 1 = 4. When that is the page already shown, nothing is
    // drawn and no signal is sent.
    const int p = std::clamp(page, 1, doc_->PageCount()) - 1;
    if (p == page_) return;
    page_ = p;
    Render();
    Q_EMIT PageChanged(AbsolutePageNo());
}

void TReportViewer::SetZoomSetting(TZoomSetting z) {
    zoom_ = z;
    Render();
}

void TReportViewer::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    // The two fitted zooms depend on the viewport's size and must be drawn again; at 100% the
    // resolution comes from the screen alone, so the picture stays as it is.
    if (zoom_ != zs100Percent) Render();
}

// Zoom is done by choosing the resolution at which the page is drawn, not by scaling a finished
// picture, so text stays sharp at each size. Without a document or pages the label is emptied and
// shrunk to nothing.
void TReportViewer::Render() {
    if (!doc_ || doc_->PageCount() == 0) {
        image_ = QImage();
        label_->clear();
        label_->resize(0, 0);
        return;
    }
    const QSizeF mm = doc_->PageSizeMm(page_);
    const double screenDpi = std::max(48, logicalDpiX());
    const QSize room = viewport()->size() - QSize(16, 16);
    // The size hint is used because the bar may be hidden at this moment. Its width is set aside
    // in the page-width zoom, where a tall page usually brings the vertical bar up; otherwise that
    // bar would cover part of the width just fitted.
    const double scrollBar = verticalScrollBar()->sizeHint().width();
    double dpi = screenDpi;
    // The smaller of the two ratios makes both sides fit. For a 210 by 297 mm page in 800 by 600
    // pixels, the width allows 800 * 25.4 / 210 = 96.8 dpi and the height 600 * 25.4 / 297 = 51.3,
    // so 51.3 is used.
    if (zoom_ == zsWholePage)
        dpi = std::min(room.width() * 25.4 / mm.width(), room.height() * 25.4 / mm.height());
    else if (zoom_ == zsPageWidth)
        dpi = (room.width() - scrollBar) * 25.4 / mm.width();
    // A viewport smaller than the 16-pixel allowance makes the room negative, and with it the
    // resolution; the lower limit still yields a drawable picture. The upper limit bounds the
    // picture's memory.
    dpi = std::clamp(dpi, 10.0, 600.0);
    image_ = RenderReportPage(*doc_, page_, dpi);
    label_->setPixmap(QPixmap::fromImage(image_));
    label_->resize(image_.size());
}

// ================= save dialog =================

TReportSaveDialog::TReportSaveDialog(QWidget* parent) : QFileDialog(parent) {
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setOption(QFileDialog::DontUseNativeDialog, true);
}

// Translates the Delphi-style settings to Qt's, runs the dialog and stores the choice in FileName.
// Filter holds pairs of caption and mask: "Texto|*.txt" becomes "Texto (*.txt)", since Qt reads
// the pattern from the parentheses, while a caption that already has a parenthesis is taken as it
// is. A last part without a partner is ignored.
bool TReportSaveDialog::Execute() {
    QStringList filters;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << (parts[i].contains(QLatin1Char('('))
                        ? parts[i]
                        : parts[i] + QStringLiteral(" (") + parts[i + 1] + QLatin1Char(')'));
    setNameFilters(filters);
    // FilterIndex counts from 1; a value outside the list leaves Qt's own selection.
    if (FilterIndex >= 1 && FilterIndex <= filters.size()) selectNameFilter(filters[FilterIndex - 1]);
    QString ext = DefaultExt;
    if (ext.startsWith(QLatin1Char('.'))) ext.remove(0, 1);
    setDefaultSuffix(ext);
    if (!InitialDir.isEmpty()) setDirectory(NormalizePath(InitialDir));
    selectFile(NormalizePath(FileName));
    if (Dialogs().ShowModal(this) != mrOk) return false;
    const QStringList files = selectedFiles();
    // An empty choice or a folder counts as cancelled, and FileName then keeps its earlier value.
    if (files.isEmpty() || files.first().isEmpty() || QFileInfo(files.first()).isDir()) return false;
    FileName = files.first();
    return true;
}

// ================= the report window =================

// Formats that Qt writes; RTF, Lotus, Excel, Quattro and the report archive have no writer here.
const TExtensao Extensoes[] = {
    {"ItemBMP", "Bitmap (*.bmp)", "*.bmp", "GraphicFile", true},
    {"ItemHTML", "HyperText (*.html)", "*.html", "HTMLFile", true},
    {"ItemHTM", "HTMLLayerFile (*.htm)", "*.htm", "HTMLLayerFile", true},
    {"ItemJPG", "Jpg (*.jpg)", "*.jpg", "GraphicFile", true},
    {"ItemPNG", "PNG (*.png)", "*.png", "GraphicFile", true},
    {"ItemPDF", "Acrobat (*.pdf)", "*.pdf", "PDFFile", false},
    {"ItemTXT", "Texto (*.txt)", "*.txt", "ReportTextFile", false},
};
// Derived from the table, so a new row reaches the menu without further changes. Rows with one
// file per page must stay together at the top, as the menu puts its separator where that group
// ends.
const int ExtensoesCount = int(sizeof(Extensoes) / sizeof(Extensoes[0]));

namespace {

// SP_CustomBase stands for "no icon": such a button shows its text. With an icon the text is still
// set but not displayed. The parent owns the button and also supplies the style for the icon.
QToolButton* makeButton(QWidget* parent, const QString& text, const QString& hint,
                        QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    if (icon != QStyle::SP_CustomBase) {
        b->setIcon(parent->style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    } else {
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    b->setAutoRaise(true);
    return b;
}

void mensagem(const QString& texto, const QString& titulo, TMsgDlgType tipo) {
    if (TFRMRELATORIOS::Hooks().Mensagem)
        TFRMRELATORIOS::Hooks().Mensagem(texto, titulo, tipo);
    else
        Dialogs().MessageDlg(texto, titulo, tipo, mbOK);
}

} // namespace

// One set of hooks for all report windows, created on first use, so it can be filled before a
// window exists. Several hooks are tested before each call and have a fallback here when unset.
TFRMRELATORIOS::THooks& TFRMRELATORIOS::Hooks() {
    static THooks h;
    return h;
}

// A single table shared by all report windows. Its field is added on the first call only, as the
// field count is no longer zero afterwards; the name is the one under which the constructor
// registers it for reports.
TDataSet* TFRMRELATORIOS::Filtros() {
    static TVirtualTable t;
    if (t.FieldCount() == 0) {
        t.Name = QStringLiteral("qrFiltros");
        t.AddField(QStringLiteral("FILTROS"), TFieldType::ftMemo);
    }
    return &t;
}

TFRMRELATORIOS::TFRMRELATORIOS(QWidget* owner, const TReportFormClass& reportFormClass,
                               TReportForm*& reportForm, const QString& reportName,
                               const QString& designerName, const QString& templateArg,
                               const QString& filterText, const QString& filCli, const QString& codCli,
                               const QString& textFile, const QString& filDoc, const QString& numDoc,
                               bool templateNotice, bool createForm, const QString& editPermission)
    : TFormulario<QDialog>(owner), filCli_(filCli), codCli_(codCli), filDoc_(filDoc), numDoc_(numDoc),
      avisoModelo_(templateNotice), permissao_(editPermission) {
    // The window owns the form in both cases. A created one is also handed back through
    // reportForm, for use while the window lives; one passed in is taken over, so the caller must
    // not delete it.
    if (createForm) {
        form_ = reportFormClass ? reportFormClass() : nullptr;
        reportForm = form_.get();
    } else {
        form_.reset(reportForm);
    }
    if (!form_) throw EReportError(QStringLiteral("Nenhum formulário de relatório foi informado."));

    report_ = form_->FindReport(reportName);
    if (!report_)
        throw EReportError(QStringLiteral("O relatório %1 não existe em %2.").arg(reportName, form_->Name));
    report_->ShowPrintDialog = false;

    // The argument may be a template file or a folder. A file is loaded at once and the path
    // cleared; otherwise the path stays in pastaModelo_ and, if that folder exists, becomes the
    // starting folder for editing and saving.
    if (!templateArg.isEmpty()) {
        pastaModelo_ = NormalizePath(templateArg);
        if (QFileInfo(pastaModelo_).isFile()) {
            report_->Template.LoadFromFile(pastaModelo_);
            pastaModelo_.clear();
        }
    }

    designer_ = designerName.isEmpty() ? nullptr : form_->FindDesigner(designerName);

    // The header's filter line; a blank filter clears the previous report's.
    QString filtro = filterText.trimmed().isEmpty() ? QString() : filterText;
    filtro.replace(QStringLiteral("\r\n"), QStringLiteral("\r"));
    if (Hooks().AbreFiltros) {
        Hooks().AbreFiltros(filtro);
    } else {
        auto* t = static_cast<TVirtualTable*>(Filtros());
        t->Close();
        t->Open();
        t->Append();
        t->FieldByName(QStringLiteral("FILTROS"))->SetAsString(filtro);
        t->Post();
        // The shared registration outlives this window, so it is made once; later windows only
        // replace the row. A data set already registered under the name is left in place.
        if (!FindSharedReportDataSet(t->Name)) RegisterSharedReportDataSet(t->Name, t);
    }

    setWindowTitle(QStringLiteral("Relatórios"));
    resize(756, 434);
    auto* top = new QHBoxLayout;
    lblPagina = new QLabel(QStringLiteral("Página:"), this);
    edPaginaAtual = new QSpinBox(this);
    edPaginaAtual->setRange(1, 99999);
    lblPagina->setBuddy(edPaginaAtual);
    top->addWidget(lblPagina);
    top->addWidget(edPaginaAtual);
    SpdBtnEditar = makeButton(this, QStringLiteral("E&ditar"), QStringLiteral("Edita o relatório atual"));
    SpdBtnFechar =
        makeButton(this, QStringLiteral("&Sair"), QStringLiteral("Sai do visualizador de relatórios"));
    SpdBtnEnviar =
        makeButton(this, QStringLiteral("&Enviar"), QStringLiteral("Envia o relatório por e-mail"));
    SpdBtnImprimir =
        makeButton(this, QStringLiteral("&Imprimir"), QStringLiteral("Imprimir.  Via teclado use F8"));
    SpdBtnSalvar = makeButton(this, QStringLiteral("&Gravar"), QString());
    for (QToolButton* b : {SpdBtnEditar, SpdBtnFechar, SpdBtnEnviar, SpdBtnImprimir, SpdBtnSalvar})
        top->addWidget(b);
    top->addSpacing(12);
    SpdBtnPrimeiro = makeButton(this, QStringLiteral("Primeiro"), QStringLiteral("Primeiro"),
                                QStyle::SP_MediaSkipBackward);
    SpdBtnAnterior = makeButton(this, QStringLiteral("Anterior"), QStringLiteral("Anterior"),
                                QStyle::SP_MediaSeekBackward);
    SpdBtnProximo =
        makeButton(this, QStringLiteral("Próximo"), QStringLiteral("Próximo"), QStyle::SP_MediaSeekForward);
    SpdBtnUltimo =
        makeButton(this, QStringLiteral("Último"), QStringLiteral("Último"), QStyle::SP_MediaSkipForward);
    SpdBtnLargura = makeButton(this, QStringLiteral("Largura Total"), QStringLiteral("Largura Total"));
    SpdBtnAltura = makeButton(this, QStringLiteral("Altura Total"), QStringLiteral("Altura Total"));
    SpdBtnAmplia = makeButton(this, QStringLiteral("100%"), QStringLiteral("Amplia 100%"));
    SpdBtnExpandir = makeButton(this, QStringLiteral("Expandir Tudo"), QStringLiteral("Expandir Tudo"));
    SpdBtnEncolher = makeButton(this, QStringLiteral("Encolher Tudo"), QStringLiteral("Encolher Tudo"));
    for (QToolButton* b : {SpdBtnPrimeiro, SpdBtnAnterior, SpdBtnProximo, SpdBtnUltimo, SpdBtnLargura,
                           SpdBtnAltura, SpdBtnAmplia, SpdBtnExpandir, SpdBtnEncolher})
        top->addWidget(b);
    top->addStretch();
    ppViewer = new TReportViewer(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(top);
    layout->addWidget(ppViewer, 1);
    Salvar = new TReportSaveDialog(this);
    PopupMenu1 = new QMenu(this);
    SpdBtnSalvar->setMenu(PopupMenu1);
    // Clicking the button itself runs Gravar, which repeats the last format; the arrow beside it
    // opens the format menu.
    SpdBtnSalvar->setPopupMode(QToolButton::MenuButtonPopup);

    // Button clicks hand their errors to the application's handler; callers may rebind them.
    auto bind = [this](QToolButton* b, void (TFRMRELATORIOS::*slot)()) {
        connect(b, &QToolButton::clicked, this,
                [this, slot] { Protegido(this, [this, slot] { (this->*slot)(); }); });
    };
    bind(SpdBtnEditar, &TFRMRELATORIOS::Editar);
    bind(SpdBtnFechar, &TFRMRELATORIOS::Sair);
    bind(SpdBtnEnviar, &TFRMRELATORIOS::Enviar);
    bind(SpdBtnImprimir, &TFRMRELATORIOS::Imprimir);
    bind(SpdBtnSalvar, &TFRMRELATORIOS::Gravar);
    bind(SpdBtnPrimeiro, &TFRMRELATORIOS::Primeiro);
    bind(SpdBtnAnterior, &TFRMRELATORIOS::Anterior);
    bind(SpdBtnProximo, &TFRMRELATORIOS::Proximo);
    bind(SpdBtnUltimo, &TFRMRELATORIOS::Ultimo);
    bind(SpdBtnLargura, &TFRMRELATORIOS::LarguraTotal);
    bind(SpdBtnAltura, &TFRMRELATORIOS::AlturaTotal);
    bind(SpdBtnAmplia, &TFRMRELATORIOS::Amplia100);
    bind(SpdBtnExpandir, &TFRMRELATORIOS::ExpandirTudo);
    bind(SpdBtnEncolher, &TFRMRELATORIOS::EncolherTudo);
    // The spin box and the viewer drive each other: an edit moves the viewer, and a page change in
    // the viewer updates the box. SyncPage blocks the box's signals, which keeps the two from
    // calling each other in a circle.
    connect(edPaginaAtual, &QSpinBox::valueChanged, this,
            [this](int v) { Protegido(this, [this, v] { PaginaEditada(v); }); });
    connect(ppViewer, &TReportViewer::PageChanged, this, [this] { SyncPage(); });
    // The spin box receives key presses before the dialog does, so Esc, F8 and F12 are caught
    // there too.
    edPaginaAtual->installEventFilter(this);

    // Must come after the widgets are built, since it uses the viewer, the spin box and the menu,
    // and after the filter row is posted, since it generates the report and the report may read
    // that row.
    FormCreate();

    // With a text file given, the report is written during construction, whether or not the window
    // is ever shown. The device stays on text until FormShow sets it back to the screen.
    if (!textFile.isEmpty()) {
        report_->TextFileName = textFile;
        report_->DeviceType = QStringLiteral("ReportTextFile");
        report_->ShowPrintDialog = false;
        report_->Print();
    }
}

TFRMRELATORIOS::~TFRMRELATORIOS() {
    // Members, the form among them, are destroyed before the QWidget base deletes its child
    // widgets. The viewer therefore outlives the report and has to let go of it first.
    ppViewer->SetReport(nullptr);
}

void TFRMRELATORIOS::FormCreate() {
    ppViewer->SetReport(report_);
    report_->ShowPrintDialog = false;
    report_->DeviceType = QStringLiteral("Screen");
    ppViewer->RefreshPages();
    ppViewer->LastPage();
    // At least 1 even for an empty document, so the maximum never falls below the box's minimum.
    edPaginaAtual->setMaximum(std::max(1, ppViewer->PageCount()));
    ppViewer->FirstPage();
    SyncPage();

    PopupMenu1->clear();
    for (int i = 0; i < ExtensoesCount; ++i) {
        // The separator goes where the one-file-per-page formats end: before ItemPDF, whose
        // predecessor ItemPNG is per page.
        if (i > 0 && Extensoes[i - 1].PerPage && !Extensoes[i].PerPage) PopupMenu1->addSeparator();
        QAction* a = PopupMenu1->addAction(QString::fromUtf8(Extensoes[i].Caption));
        // ItemClick finds the chosen action again by this object name.
        a->setObjectName(QString::fromLatin1(Extensoes[i].Item));
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] { Protegido(this, [this, i] { ItemClick(i); }); });
    }
}

void TFRMRELATORIOS::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window; they must not generate the report again.
    if (!e->spontaneous()) Protegido(this, [this] { FormShow(); });
}

// Settings and data may have changed between construction and display, so the device is reset and
// the pages are generated afresh, with the spin box's maximum following the new count.
void TFRMRELATORIOS::FormShow() {
    SpdBtnEditar->setEnabled(designer_ != nullptr);
    const bool drill = form_->HasDrillDown();
    SpdBtnExpandir->setEnabled(drill);
    SpdBtnEncolher->setEnabled(drill);
    if (!Hooks().EnviarEmail) SpdBtnEnviar->setEnabled(false);
    report_->DeviceType = QStringLiteral("Screen");
    ppViewer->RefreshPages();
    edPaginaAtual->setMaximum(std::max(1, ppViewer->PageCount()));
    SyncPage();
    if (!pastaModelo_.isEmpty() && QDir(pastaModelo_).exists()) Salvar->InitialDir = pastaModelo_;
}

// The result is checked for existence only when it is the template folder; the hook's folder is
// returned as configured, so callers test it themselves.
QString TFRMRELATORIOS::PastaInicial() const {
    if (!pastaModelo_.trimmed().isEmpty() && QDir(pastaModelo_).exists()) return pastaModelo_;
    return Hooks().PastaRelatorios ? NormalizePath(Hooks().PastaRelatorios()) : ExecutableDir();
}

// Where a file is saved or pages are exported: the template's or the report folder, when it exists;
// else the user's documents, never a folder beside the executable.
QString TFRMRELATORIOS::PastaSalvar() const {
    const QString pasta = PastaInicial();
    // The folder gets a trailing delimiter before the comparison, so it is recognised as the
    // executable's folder whether or not it was configured with one.
    if (!pasta.trimmed().isEmpty() && QDir(pasta).exists() &&
        WithTrailingDelimiter(NormalizePath(pasta)) != ExecutableDir())
        return pasta;
    return PastaDocumentos();
}

void TFRMRELATORIOS::SyncPage() {
    // Without the blocker, setValue would emit valueChanged and come back through PaginaEditada.
    QSignalBlocker block(edPaginaAtual);
    edPaginaAtual->setValue(std::max(1, ppViewer->AbsolutePageNo()));
}

void TFRMRELATORIOS::PaginaEditada(int value) {
    // A number beyond the last page is pulled back and written into the box: 12 typed for a 5-page
    // report shows 5. The correction is made with signals blocked, so this method does not enter
    // itself again.
    const int page = std::clamp(value, 1, std::max(1, ppViewer->PageCount()));
    if (page != value) {
        QSignalBlocker block(edPaginaAtual);
        edPaginaAtual->setValue(page);
    }
    if (page != ppViewer->AbsolutePageNo()) ppViewer->GotoPage(page);
}

void TFRMRELATORIOS::Primeiro() {
    ppViewer->FirstPage();
    SyncPage();
}
void TFRMRELATORIOS::Anterior() {
    ppViewer->PriorPage();
    SyncPage();
}
void TFRMRELATORIOS::Proximo() {
    ppViewer->NextPage();
    SyncPage();
}
void TFRMRELATORIOS::Ultimo() {
    ppViewer->LastPage();
    SyncPage();
}
void TFRMRELATORIOS::LarguraTotal() {
    ppViewer->SetZoomSetting(TReportViewer::zsPageWidth);
}
void TFRMRELATORIOS::AlturaTotal() {
    ppViewer->SetZoomSetting(TReportViewer::zsWholePage);
}

// Works as a switch between 100% and the whole page; the tool tip is changed to tell what the next
// click will do.
void TFRMRELATORIOS::Amplia100() {
    if (ppViewer->ZoomSetting() != TReportViewer::zs100Percent) {
        ppViewer->SetZoomSetting(TReportViewer::zs100Percent);
        SpdBtnAmplia->setToolTip(QStringLiteral("Diminui"));
    } else {
        ppViewer->SetZoomSetting(TReportViewer::zsWholePage);
        SpdBtnAmplia->setToolTip(QStringLiteral("Amplia 100%"));
    }
}

void TFRMRELATORIOS::ExpandirTudo() {
    // The setting belongs to the report, not the viewer, so the pages have to be generated again
    // to show it; their number can change, hence the new maximum.
    report_->ExpandDrillDowns = true;
    ppViewer->RefreshPages();
    edPaginaAtual->setMaximum(std::max(1, ppViewer->PageCount()));
    SyncPage();
}

void TFRMRELATORIOS::EncolherTudo() {
    report_->ExpandDrillDowns = false;
    ppViewer->RefreshPages();
    edPaginaAtual->setMaximum(std::max(1, ppViewer->PageCount()));
    SyncPage();
}

void TFRMRELATORIOS::Imprimir() {
    report_->ShowPrintDialog = true;
    report_->DeviceType = QStringLiteral("Printer");
    // A cancelled print dialog is only a false result and calls for nothing further, so the result
    // is not looked at; printer failures arrive as EReportError.
    report_->Print();
    report_->DeviceType = QStringLiteral("Screen");
}

void TFRMRELATORIOS::Sair() {
    report_->ShowPrintDialog = false;
    reject();
}

void TFRMRELATORIOS::Gravar() {
    // A negative formato_ means that no format has been picked yet, so the menu is offered;
    // afterwards the button and F12 repeat the last one.
    if (formato_ < 0) {
        PopupMenu1->popup(QCursor::pos());
        return;
    }
    ItemClick(formato_);
}

// Exports in the format of one table row. Per-page formats ask for a folder and write numbered
// pictures or pages there; the others ask for a single file name. Both ways end in WriteFile, and
// cancelling a dialog leaves without writing.
void TFRMRELATORIOS::ItemClick(int index) {
    if (index < 0 || index >= ExtensoesCount) return;
    const TExtensao& x = Extensoes[index];
    const QList<QAction*> actions = PopupMenu1->actions();
    // A click toggles a checkable action by itself, so all marks are set anew to leave just the
    // chosen format checked. The separator is not checkable and is skipped.
    for (QAction* a : actions)
        if (a->isCheckable()) a->setChecked(a->objectName() == QLatin1String(x.Item));
    const QString mask = QString::fromLatin1(x.Mask);
    const QString device = QString::fromLatin1(x.Device);
    // Remembered before the dialogs, so the format stays chosen for the next Gravar even when this
    // export is cancelled.
    formato_ = index;
    if (x.PerPage) {
        // The mask without its asterisk is the extension: "*.png" gives "IMGxxxxx.png". The five
        // x's correspond to the five question marks in the search for earlier pages below, and the
        // two patterns must change together.
        const QString nome = QStringLiteral("IMGxxxxx") + mask.mid(1);
        const QString inicio = PastaSalvar();
        QString pasta;
        if (Hooks().LocalizaPasta) {
            pasta = Hooks().LocalizaPasta(inicio);
        } else {
            QFileDialog dlg(this, QString(), inicio);
            dlg.setFileMode(QFileDialog::Directory);
            dlg.setOption(QFileDialog::ShowDirsOnly, true);
            dlg.setOption(QFileDialog::DontUseNativeDialog, true);
            if (Dialogs().ShowModal(&dlg) == mrOk && !dlg.selectedFiles().isEmpty())
                pasta = dlg.selectedFiles().first();
        }
        if (pasta.trimmed().isEmpty()) return;
        // pages of an earlier export in the same folder are replaced only when the user agrees
        const QDir destino(NormalizePath(pasta));
        const QStringList anteriores =
            destino.entryList({QStringLiteral("IMG?????") + mask.mid(1)}, QDir::Files | QDir::CaseSensitive);
        if (!anteriores.isEmpty() &&
            Dialogs().MessageDlg(QStringLiteral("Já existem páginas gravadas nesta pasta (") +
                                     anteriores.first() + QStringLiteral("). Deseja substituí-las?"),
                                 QStringLiteral("Confirmação"), TMsgDlgType::mtConfirmation,
                                 mbYes | mbNo) != mrYes)
            return;
        WriteFile(device, WithTrailingDelimiter(NormalizePath(pasta)) + nome);
        return;
    }
    Salvar->InitialDir = PastaSalvar();
    Salvar->Filter = QString::fromUtf8(x.Caption) + QLatin1Char('|') + mask;
    Salvar->FilterIndex = 1;
    Salvar->DefaultExt = mask.mid(1);
    if (device == QLatin1String("PDFFile")) {
        // The suggested name joins both document parts: "01" and "123" give "01123.pdf". If either
        // is missing, the dialog keeps the name it already holds.
        if (!filDoc_.isEmpty() && !numDoc_.isEmpty())
            Salvar->FileName = filDoc_ + numDoc_ + QStringLiteral(".pdf");
    } else {
        Salvar->FileName.clear();
    }
    if (Salvar->Execute()) WriteFile(device, Salvar->FileName);
}

// Common path of export and e-mail: points the report at the file device, prints without a dialog
// and hides the viewer meanwhile.
void TFRMRELATORIOS::WriteFile(const QString& device, const QString& fileName) {
    report_->DeviceType = device;
    report_->TextFileName = fileName;
    report_->ShowPrintDialog = false;
    ppViewer->hide();
    // Restoring in a destructor covers the case where Print raises an error: the viewer reappears
    // and the device returns to the screen before the error reaches the caller.
    struct Restore {
        TFRMRELATORIOS* w;
        ~Restore() {
            w->report_->ShowPrintDialog = true;
            w->report_->DeviceType = QStringLiteral("Screen");
            w->ppViewer->show();
        }
    } restore{this};
    report_->Print();
}

void TFRMRELATORIOS::Enviar() {
    const QString pasta = PastaTemporaria();
    if (pasta.isEmpty())
        throw EReportError(QStringLiteral("A pasta temporária do usuário não está disponível."));
    const QString pdf = WithTrailingDelimiter(pasta) + QStringLiteral("Relatorio.pdf");
    // An output file that cannot be used raises an error here, so the e-mail hook is not called
    // for it.
    WriteFile(QStringLiteral("PDFFile"), pdf);
    if (Hooks().EnviarEmail) Hooks().EnviarEmail(TReportEmail{pdf, filCli_, codCli_, form_->Name});
}

// The permission text works in reverse: a non-blank one names the permission the user lacks and
// refuses the edit. The window's own value has priority, and the hook is asked only when that is
// blank.
void TFRMRELATORIOS::Editar() {
    QString permissao = permissao_;
    if (permissao.trimmed().isEmpty() && Hooks().PermissaoEdicao) permissao = Hooks().PermissaoEdicao(*this);
    if (!permissao.trimmed().isEmpty()) {
        mensagem(QStringLiteral("Usuário sem permissão para editar relatório.\nPermissão: ") + permissao +
                     QLatin1Char('.'),
                 QStringLiteral("Aviso"), TMsgDlgType::mtWarning);
        return;
    }
    if (!designer_) return;
    // Held by reference, so the file name read after the designer closes is the one it left in the
    // template.
    TReportTemplate& t = designer_->Report->Template;
    const QFileInfo atual(t.FileName);
    const QString nome = atual.completeBaseName();
    // a template saved again keeps its kind; a new one is a graphic template
    designer_->DefaultExt =
        atual.suffix().isEmpty() ? QStringLiteral(".rtm") : QLatin1Char('.') + atual.suffix();
    designer_->Filter = QStringLiteral("Report File Gráfico(*.rtm)|*.rtm") +
                        QStringLiteral("|Report File Texto 40c(*.r40)|*.r40") +
                        QStringLiteral("|Report File Texto 80c(*.r80)|*.r80");
    const QString pasta = PastaInicial();
    // PastaInicial may return a configured folder that does not exist, so it is tested before the
    // designer opens.
    if (!QDir(pasta).exists()) {
        mensagem(QStringLiteral("Diretório configurado para o Report Builder (") + pasta +
                     QStringLiteral(") não existe."),
                 QStringLiteral("Erro"), TMsgDlgType::mtError);
        return;
    }
    t.FileName = WithTrailingDelimiter(pasta) + (nome.isEmpty() ? QStringLiteral("Relatorio.rtm") : nome);
    designer_->ShowModal();
    // Saves only over a file that exists; a new template whose name never reached the disk is not
    // created here.
    if (!t.FileName.trimmed().isEmpty() && QFileInfo::exists(t.FileName)) t.SaveToFile(t.FileName);
    // the new layout shows at once
    ppViewer->RefreshPages();
    edPaginaAtual->setMaximum(std::max(1, ppViewer->PageCount()));
    SyncPage();
    if (QFileInfo(t.FileName).completeBaseName().toUpper() == QLatin1String("ORCAMENTO") && !avisoModelo_)
        mensagem(QStringLiteral("Para utilizar este DAV é necessário enviar o RTM para aprovação da Norvel."),
                 QStringLiteral("Aviso"), TMsgDlgType::mtInformation);
}

// Prints without a dialog on the named printer, a blank name meaning the default one. The template
// argument is treated as in the constructor: a file is loaded, and another path is kept as the
// starting folder.
void TFRMRELATORIOS::ImprimeDireto(const QString& templateFile, const QString& printerName) {
    if (!templateFile.isEmpty()) {
        pastaModelo_ = NormalizePath(templateFile);
        if (QFileInfo(pastaModelo_).isFile()) {
            report_->Template.LoadFromFile(pastaModelo_);
            pastaModelo_.clear();
        }
    }
    report_->ShowPrintDialog = false;
    report_->DeviceType = QStringLiteral("Printer");
    report_->PrinterName = printerName;
    report_->Print();
}

// Returns true when the key belongs to the window, even if its button is disabled, so the key goes
// no further. The shortcuts click the buttons rather than call the methods, which keeps them
// working when a caller rebinds a button.
bool TFRMRELATORIOS::HandleKey(int key) {
    switch (key) {
    case Qt::Key_Escape:
        Protegido(this, [this] { Sair(); });
        return true;
    case Qt::Key_F8:
        if (SpdBtnImprimir->isEnabled()) SpdBtnImprimir->click();
        return true;
    case Qt::Key_F12:
        if (SpdBtnSalvar->isEnabled()) SpdBtnSalvar->click();
        return true;
    default:
        return false;
    }
}

void TFRMRELATORIOS::keyPressEvent(QKeyEvent* e) {
    if (!HandleKey(e->key())) QDialog::keyPressEvent(e);
}

bool TFRMRELATORIOS::eventFilter(QObject* o, QEvent* e) {
    // Returning true keeps the key from the spin box; other keys go on to it for normal editing.
    if (o == edPaginaAtual && e->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(e)->key()))
        return true;
    return QDialog::eventFilter(o, e);
}

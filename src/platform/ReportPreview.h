#pragma once
// The report window "Relatórios" (TFRMRELATORIOS): preview with page navigation and zoom,
// printing, saving in several file formats, sending as PDF to the e-mail queue, editing the
// template; and direct printing on a named printer without any window.

#include "platform/Dialogs.h"
#include "platform/ReportDesigner.h"
#include "platform/ReportEngine.h"
#include "platform/Formulario.h"

#include <QDialog>
#include <QFileDialog>
#include <QScrollArea>

class QLabel;
class QMenu;
class QSpinBox;
class QToolButton;

// A report form: the reports and designers of one printed document or list (and, in the
// forms that derive from it, the data sets they read). Owned by the report window.
class TReportForm {
  public:
    explicit TReportForm(const QString& name = QString()) : Name(name) {}
    virtual ~TReportForm();
    TReportForm(const TReportForm&) = delete;
    TReportForm& operator=(const TReportForm&) = delete;

    QString Name;
    TReport* AddReport(const QString& name);
    TReportDesigner* AddDesigner(const QString& name, TReport* report);
    TReport* FindReport(const QString& name) const;
    TReportDesigner* FindDesigner(const QString& name) const;
    // True when some report of the form has a sub-report that expands on demand.
    bool HasDrillDown() const;

  private:
    std::vector<std::unique_ptr<TReport>> reports_;
    std::vector<std::unique_ptr<TReportDesigner>> designers_;
};
// The "class" of a report form: creates one.
using TReportFormClass = std::function<std::unique_ptr<TReportForm>()>;

// The page viewer of the report window.
class TReportViewer : public QScrollArea {
    Q_OBJECT
  public:
    enum TZoomSetting { zsWholePage, zsPageWidth, zs100Percent };
    explicit TReportViewer(QWidget* parent = nullptr);

    void SetReport(TReport* report);
    TReport* Report() const { return report_; }
    // Generates the pages again.
    void RefreshPages();
    const TReportDocument* Document() const { return doc_.get(); }
    int PageCount() const { return doc_ ? doc_->PageCount() : 0; }
    int AbsolutePageNo() const { return doc_ ? page_ + 1 : 0; } // 1-based
    void FirstPage() { GotoPage(1); }
    void PriorPage() { GotoPage(AbsolutePageNo() - 1); }
    void NextPage() { GotoPage(AbsolutePageNo() + 1); }
    void LastPage() { GotoPage(PageCount()); }
    void GotoPage(int page); // clamped to the pages there are
    void SetZoomSetting(TZoomSetting z);
    TZoomSetting ZoomSetting() const { return zoom_; }
    // The page as shown.
    QImage PageImage() const { return image_; }

  Q_SIGNALS:
    void PageChanged(int page);

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    void Render();
    TReport* report_ = nullptr;
    std::shared_ptr<const TReportDocument> doc_;
    int page_ = 0;
    TZoomSetting zoom_ = zsWholePage;
    QLabel* label_;
    QImage image_;
};

// The preview's save dialog: filter as "caption|mask" pairs, default extension, file name.
class TReportSaveDialog : public QFileDialog {
    Q_OBJECT
  public:
    explicit TReportSaveDialog(QWidget* parent = nullptr);
    QString FileName, InitialDir, Filter, DefaultExt;
    int FilterIndex = 1;
    // Runs through the dialog service; true (FileName set) when confirmed.
    bool Execute();
};

// What "&Enviar" hands to the e-mail queue.
struct TReportEmail {
    QString PdfFile;        // the report written as PDF in the private temporary folder
    QString FilCli, CodCli; // the document's partner
    QString ReportFormName;
};

// The format records of the "&Gravar" menu.
struct TExtensao {
    const char* Item;
    const char* Caption;
    const char* Mask;
    const char* Device;
    bool PerPage; // one file per page, into a chosen folder
};
extern const TExtensao Extensoes[];
extern const int ExtensoesCount;

class TFRMRELATORIOS : public TFormulario<QDialog> {
    Q_OBJECT
  public:
    TFRMRELATORIOS(QWidget* owner, const TReportFormClass& reportFormClass, TReportForm*& reportForm,
                   const QString& reportName, const QString& designerName, const QString& templateArg,
                   const QString& filterText, const QString& filCli, const QString& codCli,
                   const QString& textFile, const QString& filDoc, const QString& numDoc, bool templateNotice,
                   bool createForm, const QString& editPermission);
    ~TFRMRELATORIOS() override;

    // Services the layers above provide; each has a working default.
    struct THooks {
        // The report root folder (TT_CFG.RBPATH or the executable's folder).
        std::function<QString()> PastaRelatorios;
        // The e-mail queue screen: receives the PDF; without it "&Enviar" is disabled.
        std::function<void(const TReportEmail&)> EnviarEmail;
        // The missing edit permission ("418 - ..."), asked when the caller passed none;
        // blank: editing allowed.
        std::function<QString(const TFRMRELATORIOS&)> PermissaoEdicao;
        // The folder picker: the chosen folder, or blank when cancelled.
        std::function<QString(const QString& start)> LocalizaPasta;
        // Opens the report header's filter query with one row holding this filter text (line breaks
        // as bare carriage returns; blank clears it); without it the text fills the platform's own
        // one-row data set "qrFiltros" (field FILTROS).
        std::function<void(const QString& filtro)> AbreFiltros;
        // Shows one of the window's messages (permission, report folder, template notice); without
        // it the dialog service shows it.
        std::function<void(const QString& texto, const QString& titulo, TMsgDlgType tipo)> Mensagem;
    };
    static THooks& Hooks();
    // The platform's filter data set (used when no AbreFiltros hook is set).
    static TDataSet* Filtros();

    QLabel* lblPagina;
    QSpinBox* edPaginaAtual;
    QToolButton* SpdBtnEditar;
    QToolButton* SpdBtnFechar;
    QToolButton* SpdBtnEnviar;
    QToolButton* SpdBtnImprimir;
    QToolButton* SpdBtnSalvar;
    QToolButton* SpdBtnPrimeiro;
    QToolButton* SpdBtnAnterior;
    QToolButton* SpdBtnProximo;
    QToolButton* SpdBtnUltimo;
    QToolButton* SpdBtnLargura;
    QToolButton* SpdBtnAltura;
    QToolButton* SpdBtnAmplia;
    QToolButton* SpdBtnExpandir;
    QToolButton* SpdBtnEncolher;
    QMenu* PopupMenu1;
    TReportViewer* ppViewer;
    TReportSaveDialog* Salvar;

    TReport* Report() const { return report_; }
    TReportDesigner* Designer() const { return designer_; }
    TReportForm* ReportForm() const { return form_.get(); }
    QString PastaModelo() const { return pastaModelo_; }
    // The format the "&Gravar" button repeats (index into Extensoes), -1 before the first choice.
    int FormatoAtual() const { return formato_; }

    // Previews the report on screen (also called when the window is shown).
    void FormShow();
    // Prints with no window and no dialog on the named printer (blank: the default one).
    void ImprimeDireto(const QString& templateFile, const QString& printerName);

  public Q_SLOTS:
    void Primeiro();
    void Anterior();
    void Proximo();
    void Ultimo();
    void LarguraTotal();
    void AlturaTotal();
    void Amplia100();
    void ExpandirTudo();
    void EncolherTudo();
    void Imprimir();
    void Sair();
    void Enviar();
    void Editar();
    void Gravar();
    void ItemClick(int index);

  protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool HandleKey(int key);
    void FormCreate();
    QString PastaInicial() const;
    QString PastaSalvar() const;
    void WriteFile(const QString& device, const QString& fileName);
    void SyncPage();
    void PaginaEditada(int value);

    std::unique_ptr<TReportForm> form_;
    TReport* report_ = nullptr;
    TReportDesigner* designer_ = nullptr;
    QString pastaModelo_;
    QString filCli_, codCli_, filDoc_, numDoc_;
    bool avisoModelo_;
    QString permissao_;
    int formato_ = -1;
};

#pragma once
// The report designer: the template's text in a plain editor beside a live preview.

#include "platform/ReportEngine.h"
#include "platform/Formulario.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TReportViewer;

class TReportDesigner {
  public:
    TReportDesigner(const QString& name, TReport* report) : Name(name), Report(report) {}
    QString Name;
    TReport* Report;
    // The save dialog used when the template has no file yet (the report window sets them).
    QString DefaultExt = QStringLiteral(".rtm");
    QString Filter;
    // Opens the designer form modally through the dialog service.
    int ShowModal();
};

class TReportDesignerForm : public TFormulario<QDialog> {
    Q_OBJECT
  public:
    explicit TReportDesignerForm(TReportDesigner* designer, QWidget* parent = nullptr);

    QPlainTextEdit* Editor;
    TReportViewer* Preview;
    QLabel* Status;
    QPushButton* BtnAtualizar;
    QPushButton* BtnSalvar;
    QPushButton* BtnFechar;

    // Reads the edited text into the report's template and previews it again; an invalid text
    // leaves the template as it was and the reason in the status line.
    bool Atualizar();
    // Atualizar, then writes the text to the template's file (asking for a name when it has
    // no extension yet).
    bool Salvar();

  private:
    TReportDesigner* designer_;
};

#pragma once
// The editor button in the indicator corner of every grid of a screen: a click on its left half
// opens the record view of the grid's current row, on its right half a menu that exports the
// grid to a file (never over an existing one) and opens the file.

#include <QString>

class QAbstractButton;
class QMenu;
class QWidget;
class TwwDBGrid;
class TwwRecordViewDialog;

// Installs the button on every grid of the form whose Tag is 0 or more and that has no
// indicator button yet.
void InstalaEditorGrades(QWidget* Form);
// The button's click, X pixels from its left edge: up to 11 the record view, beyond the menu.
void EditorGradeClick(QAbstractButton* Botao, int X);
// The record view of the grid ("RecView_" + grid name on its form, created at first use), set
// up for the current layout as the click does before running it.
TwwRecordViewDialog* PreparaEditorGrade(TwwDBGrid* Grade);
// The export menu the click shows (owned by the grid); the caller shows it.
QMenu* MenuExportacaoGrade(TwwDBGrid* Grade);

void ExportaGradeHTML(TwwDBGrid* Grade);
void ExportaGradeExcel(TwwDBGrid* Grade);
void ExportaGradeTexto(TwwDBGrid* Grade);
void ExportaGradeCSV(TwwDBGrid* Grade);
void ExportaGradePDF(TwwDBGrid* Grade);

// The start of the default export file name ("Exporta"), set back after every export.
extern QString NomeExportacao;

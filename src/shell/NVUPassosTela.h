#pragma once
// Steps that open a screen or a dialog as a user does, for the pictures of the screen gallery and
// the checks of its layout: one step a text "kind:argument", several separated by ";".
//   tela:frmSalEst        opens a screen by name (the form opener)
//   acao:acSaldo          runs a menu command of the main window (with its permission check)
//   botao:btnBusca        clicks the button of that name in the window in front
//   texto:EditCodigo=20   types a text into the box of that name in the window in front
//   tecla:F4              presses a key (Qt's key names: F4, Return, Alt+3) where the focus is
//   digita:CIMENTO-50     types the characters where the focus is
//   pagina:Fichario=2     shows a page of the tab set of that name in the window in front
//   foco:cb_Plano         clicks into the control of that name in the window in front (it takes the focus)
//   celula:gd_Item=REFPRO clicks the cell of that field in the current line of the grid of that name
//   busca:db_NUMLOT       clicks the search icon at the end of the box of that name in the window in front

#include <QString>
#include <QStringList>

class QWidget;
class TfrmMenu;

QStringList PassosTela(const QString& Texto);

// The window in front: the modal dialog, or else the active screen of the main window, or the
// main window itself.
QWidget* JanelaDaFrente(TfrmMenu& Menu);

// Runs one step; false when its control or command is not found. A step that opens a modal dialog
// returns when the dialog closes.
bool ExecutaPassoTela(TfrmMenu& Menu, const QString& Passo);

#pragma once
// The windows that the kit and tint operations of the order screen open, reached without the
// widgets: the window's library installs them (RegistraTelasPedido), tests install their own.
// What each does when nothing is installed is written beside it.

#include <QString>
#include <functional>
#include <memory>

class TDataSet;
class TCustomConnection;
class IStatusDispensa;

struct TDialogosComponentes {
    // "Detalhe do Kit": the component list (open) under a caption naming the line, modal.
    // Not installed: nothing is shown.
    std::function<void(TDataSet& Componentes, const QString& Titulo)> DetalheKit;
    // The status window of the tint-dispensing queue ("Sistema Tintométrico"). Not installed:
    // a status without a window, whose error state asks through the dialog service.
    std::function<std::unique_ptr<IStatusDispensa>()> StatusDispensa;
    // The tinting order of a stored document in the report preview. Not installed: nothing
    // is printed.
    std::function<void(TCustomConnection* Db, const QString& CODFIL, const QString& TIPPED,
                       const QString& NUMPED)>
        OrdemTingimento;
};

TDialogosComponentes& DialogosComponentes();

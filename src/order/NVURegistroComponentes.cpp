// The windows of the order screen's kits and tints, installed for the screen's operations.

#include "order/NVFCONSULTAVANTISWEB.h"
#include "order/NVFDETKIT.h"
#include "order/NVRORDEMTINGIMENTO.h"
#include "order/NVUDialogosComponentes.h"
#include "order/NVURegistroPedido.h"
#include "platform/Dialogs.h"
#include "shell/NVFPRINC.h"

#include <QApplication>

void RegistraDialogosComponentes() {
    TDialogosComponentes& d = DialogosComponentes();
    d.DetalheKit = [](TDataSet& Componentes, const QString& Titulo) {
        TfrmDetKit janela(Componentes, Titulo, QApplication::activeWindow());
        // the user's layout of its grid, as for every form the main window creates
        if (frmMenu) frmMenu->ConfigSalvaGridLocal(&janela, false);
        Dialogs().ShowModal(&janela);
    };
    d.StatusDispensa = []() -> std::unique_ptr<IStatusDispensa> {
        return std::make_unique<TfrmConsultaVantisWeb>(QApplication::activeWindow());
    };
    d.OrdemTingimento = &ImprimeOrdemTingimento;
}

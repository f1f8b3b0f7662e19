#include "app/NVURegistroAtualizacaoImpostos.h"

#include "business/NVDATUIFC.h"
#include "business/NVFATUIFC.h"
#include "shell/NVURegistroTelas.h"

#include <QCoreApplication>

namespace {

// The data module as one of the application's modules, so its data sets get the error hooks.
class TModuloAtualizaIFC : public QObject {
  public:
    TModuloAtualizaIFC() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmAtualizaIFC"));
        RegistraDataSets(this, {&dm.qr_IFC, &dm.qr_MIFC, &dm.qr_Auxiliar, &dm.qr_PXF});
    }
    TdmAtualizaIFC dm;
};

} // namespace

void RegistraTelasAtualizacaoImpostos() {
    RegistraCriacaoInicial(QStringLiteral("TdmAtualizaIFC"), [] { return new TModuloAtualizaIFC; });
    // Opened by name it works the queue off at once and closes by itself.
    RegistraTela(
        QStringLiteral("frmAtualizaIFC"),
        []() -> QWidget* {
            auto* form = new TfrmAtualizaIFC;
            form->setAttribute(Qt::WA_DeleteOnClose);
            form->Automatico = true;
            return form;
        },
        false);
}

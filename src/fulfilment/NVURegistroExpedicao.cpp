#include "fulfilment/NVURegistroExpedicao.h"

#include "fulfilment/NVDIMPSEP.h"
#include "fulfilment/NVFETQPR.h"
#include "fulfilment/NVFIMPSEP.h"
#include "fulfilment/nvdsepme.h"
#include "fulfilment/nvfsepme.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QCoreApplication>

namespace {

// The separation's data module as one of the application's modules, on the main database.
class TModuloSeparacao : public QObject {
  public:
    TModuloSeparacao() : QObject(QCoreApplication::instance()), dm(frmMenu ? &frmMenu->DBGeral : nullptr) {
        setObjectName(QStringLiteral("dmSeparacaoMer"));
        dmSeparacaoMer = &dm;
        for (TDataSet* ds : dm.DataSets())
            RegistraDataSets(this, {ds});
    }
    TdmSeparacaoMer dm;
};

// The pending-separation report's data module, on the main database.
class TModuloIMPSEP : public QObject {
  public:
    TModuloIMPSEP() : QObject(QCoreApplication::instance()), dm(frmMenu ? &frmMenu->DBGeral : nullptr) {
        setObjectName(QStringLiteral("dmIMPSEP"));
        dmIMPSEP = &dm;
        RegistraDataSets(this, {&dm.qr_cfg, &dm.qr_ivo, &dm.qr_par});
    }
    TdmIMPSEP dm;
};

} // namespace

void RegistraExpedicao() {
    RegistraCriacaoInicial(QStringLiteral("TdmSeparacaoMer"), [] { return new TModuloSeparacao; });
    RegistraCriacaoInicial(QStringLiteral("TdmIMPSEP"), [] { return new TModuloIMPSEP; });
    RegistraTela(QStringLiteral("frmetiquetasprod"), []() -> QWidget* {
        auto* form = new TfrmEtiquetasProd;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
    RegistraTela(QStringLiteral("frmimpsep"), []() -> QWidget* {
        auto* form = new TfrmIMPSEP;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
    RegistraTela(QStringLiteral("frmSeparacaoMer"), []() -> QWidget* {
        // the menu actions give the screen its mode once it is open
        if (frmMenu && !frmMenu->DefineModoSeparacao)
            frmMenu->DefineModoSeparacao = [](QWidget* Tela, bool Conferencia) {
                if (auto* f = qobject_cast<TfrmSeparacaoMer*>(Tela)) f->DefineModo(Conferencia);
            };
        auto* form = new TfrmSeparacaoMer;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
}

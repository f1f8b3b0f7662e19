#include "credit/NVURegistroCredito.h"

#include "credit/NVDHIPAR.h"
#include "credit/NVFDATPRO.h"
#include "credit/Nvfhipar.h"
#include "credit/nvddatpro.h"
#include "partners/NVUHistoricoParceiro.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QCoreApplication>

namespace {

// The data modules as the application's modules, so that their data sets get the error hooks.
class TModuloHistParc : public QObject {
  public:
    TModuloHistParc() : QObject(QCoreApplication::instance()), dm(frmMenu ? &frmMenu->DBGeral : nullptr) {
        setObjectName(QStringLiteral("dmHistParc"));
        for (TDataSet* ds : dm.DataSets())
            RegistraDataSets(this, {ds});
        dmHistParc = &dm;
    }
    ~TModuloHistParc() override {
        if (dmHistParc == &dm) dmHistParc = nullptr;
    }
    TdmHistParc dm;
};

class TModuloDataPromessa : public QObject {
  public:
    TModuloDataPromessa() : QObject(QCoreApplication::instance()), dm(frmMenu ? &frmMenu->DBGeral : nullptr) {
        setObjectName(QStringLiteral("dmDataPromessa"));
        RegistraDataSets(this, {&dm.qrDocumento});
        dmDataPromessa = &dm;
    }
    ~TModuloDataPromessa() override {
        if (dmDataPromessa == &dm) dmDataPromessa = nullptr;
    }
    TdmDataPromessa dm;
};

} // namespace

void RegistraCredito() {
    RegistraCriacaoInicial(QStringLiteral("TdmHistParc"), [] { return new TModuloHistParc; });
    RegistraCriacaoInicial(QStringLiteral("TdmDataPromessa"), [] { return new TModuloDataPromessa; });
    RegistraDialogoInicial(QStringLiteral("TFrmDatPro"), []() -> QWidget* { return &DatPro(); });
    RegistraTela(QStringLiteral("frmHistParc"), []() -> QWidget* {
        auto* form = new TfrmHistParc;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
    // the partner registry's history button opens the history on its partner
    RegistraHistoricoParceiro([](const QString& Filial, const QString& Codigo) {
        if (!frmMenu) return;
        frmMenu->AbreTela(QStringLiteral("frmHistParc"));
        if (auto* h = dynamic_cast<TfrmHistParc*>(frmMenu->BuscaTela(QStringLiteral("frmhistparc"))))
            h->AbreParceiroCadastro(Filial, Codigo);
    });
}

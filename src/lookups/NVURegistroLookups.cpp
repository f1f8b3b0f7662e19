#include "lookups/NVURegistroLookups.h"

#include "lookups/NVFLCHIVENSIM.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/nvflcord.h"
#include "shell/NVURegistroTelas.h"

#include <QCoreApplication>

namespace {

// The partner search's data module as one of the application's modules (its data sets get
// the database-error hooks).
class TModuloAchaPar : public QObject {
  public:
    TModuloAchaPar() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmAchaPar"));
        RegistraDataSets(this, {&dm.qrDin_Parceiro, &dm.qrDin_Comando, &dm.qrCfg});
        if (!dmAchaPar) dmAchaPar = &dm;
    }
    ~TModuloAchaPar() override {
        if (dmAchaPar == &dm) dmAchaPar = nullptr;
    }
    TdmAchaPar dm;
};

// The DAV search's data module.
class TModuloAchaOrd : public QObject {
  public:
    TModuloAchaOrd() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmAchaOrd"));
        RegistraDataSets(this, {&dm.qrDin_Pes, &dm.qr_Item, &dm.qrBusGrade, &dm.qr_Aprovacao, &dm.qr_Cfg});
        if (!dmAchaOrd) dmAchaOrd = &dm;
    }
    ~TModuloAchaOrd() override {
        if (dmAchaOrd == &dm) dmAchaOrd = nullptr;
    }
    TdmAchaOrd dm;
};

// The simplified sales history's data module.
class TModuloHistVenSim : public QObject {
  public:
    TModuloHistVenSim() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmHistVenSim"));
        RegistraDataSets(this, {&dm.qr_Venda, &dm.qr_Item, &dm.qr_Parcela});
        if (!dmHistVenSim) dmHistVenSim = &dm;
    }
    ~TModuloHistVenSim() override {
        if (dmHistVenSim == &dm) dmHistVenSim = nullptr;
    }
    TdmHistVenSim dm;
};

} // namespace

void RegistraLookups() {
    RegistraCriacaoInicial(QStringLiteral("TdmAchaPar"), [] { return new TModuloAchaPar; });
    RegistraDialogoInicial(QStringLiteral("TfrmAchaPar"), []() -> QWidget* { return &AchaPar(); });
    RegistraCriacaoInicial(QStringLiteral("TdmAchaOrd"), [] { return new TModuloAchaOrd; });
    RegistraDialogoInicial(QStringLiteral("TfrmAchaOrd"), []() -> QWidget* { return &AchaOrd(); });
    RegistraCriacaoInicial(QStringLiteral("TdmHistVenSim"), [] { return new TModuloHistVenSim; });
    RegistraDialogoInicial(QStringLiteral("TfrmHistVenSim"), []() -> QWidget* { return &HistVenSim(); });
}

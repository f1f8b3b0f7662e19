/*
 * Hands the application's registries the factories of the credit data modules, screens and
 * dialogs, each under a text name. The data modules are wrapped in QObjects owned by the
 * application; a wrapper registers its data sets, publishes its module through a process-wide
 * pointer and clears that pointer when destroyed. Most screens are built anew per opening, while
 * the start-up dialogs reuse one instance. A last callback links the partner registry to the
 * history screen.
 */
#include "credit/NVURegistroCredito.h"

#include "credit/NVDCDBON.h"
#include "credit/NVDHIPAR.h"
#include "credit/NVFCDBON.h"
#include "credit/NVDATUFIN.h"
#include "credit/NVDSIMREC.h"
#include "credit/NVDVISFI.h"
#include "credit/NVFATUFIN.h"
#include "credit/NVFDATPRO.h"
#include "credit/NVFSIMREC.h"
#include "credit/NVFVISFI.h"
#include "credit/Nvfhipar.h"
#include "credit/nvddatpro.h"
#include "credit/nvddebit.h"
#include "credit/nvfdebit.h"
#include "credit/nvdreneg.h"
#include "credit/nvfreneg.h"
#include "partners/NVUHistoricoParceiro.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QCoreApplication>

namespace {

// A data module as one of the application's modules, so that its data sets get the error hooks;
// while it lives it is the process-wide instance Global points at.
template <class T> class TModulo : public QObject {
  public:
    // The QCoreApplication must already exist, since it becomes the parent and deletes this
    // object. The database is picked here once: if frmMenu is still null, dm is built with a null
    // connection and does not pick one up later from here.
    TModulo(const char* Nome, T*& Global)
        : QObject(QCoreApplication::instance()), dm(frmMenu ? &frmMenu->DBGeral : nullptr), global_(Global) {
        setObjectName(QLatin1String(Nome));
        for (TDataSet* ds : dm.DataSets())
            RegistraDataSets(this, {ds});
        global_ = &dm;
    }
    ~TModulo() override {
        // Clears the pointer only if it still refers to this dm, so a newer instance stays
        // published. The body runs before dm is destroyed, so the global does not outlive its
        // target.
        if (global_ == &dm) global_ = nullptr;
    }
    T dm;

  private:
    // A reference to the global pointer variable itself, not a copy of its value; that is what
    // lets the destructor reset it.
    T*& global_;
};

// The ledger dialog's data and the financial update's checks live together.
class TModuloVisualisaLctos : public TModulo<TdmVisualisaLctosFinanceiros> {
  public:
    // The base is complete before contas is built, so dmVisualisaLctosFinanceiros is already
    // published at that point. Destruction goes the other way: dmAtualizaFinanc is cleared first,
    // then the base clears its own pointer.
    TModuloVisualisaLctos()
        : TModulo("dmVisualisaLctosFinanceiros", dmVisualisaLctosFinanceiros),
          contas(frmMenu ? &frmMenu->DBGeral : nullptr) {
        RegistraDataSets(this, {&contas.qr_Dia});
        dmAtualizaFinanc = &contas;
    }
    ~TModuloVisualisaLctos() override {
        if (dmAtualizaFinanc == &contas) dmAtualizaFinanc = nullptr;
    }
    TdmAtualizaFinanc contas;
};

// Separate from TModulo because its module is built without a connection argument. Its data sets
// are listed by hand, so a new one has to be added to that list to be registered.
class TModuloResgateBonus : public QObject {
  public:
    TModuloResgateBonus() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmResgateBonus"));
        RegistraDataSets(this, {&dm.qrCFG, &dm.qrParceiro, &dm.qrEndereco, &dm.qrFilial, &dm.qrSaldoBonus,
                                &dm.qrBonus, &dm.qrResgateCCC, &dm.qrFinanceiro, &dm.qrUsoGeral});
        dmResgateBonus = &dm;
    }
    ~TModuloResgateBonus() override {
        if (dmResgateBonus == &dm) dmResgateBonus = nullptr;
    }
    TdmResgateBonus dm; // on the shared connection dmGeral->Db
};

} // namespace

// Factories run when the registries call them, not here. The names are lookup keys, and
// frmHistParc is also used as one further down.
void RegistraCredito() {
    RegistraCriacaoInicial(QStringLiteral("TdmHistParc"),
                           [] { return new TModulo<TdmHistParc>("dmHistParc", dmHistParc); });
    RegistraCriacaoInicial(QStringLiteral("TdmDataPromessa"),
                           [] { return new TModulo<TdmDataPromessa>("dmDataPromessa", dmDataPromessa); });
    RegistraCriacaoInicial(QStringLiteral("TdmResgateBonus"), [] { return new TModuloResgateBonus; });
    RegistraTela(QStringLiteral("frmResgateBonus"), []() -> QWidget* {
        auto* form = new TfrmResgateBonus;
        // The form deletes itself on close, so a pointer to it must not be kept past that moment;
        // the next opening builds another.
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
    RegistraDialogoInicial(QStringLiteral("TFrmDatPro"), []() -> QWidget* { return &DatPro(); });
    // the ledger dialog and the financial update live from start-up to exit
    RegistraCriacaoInicial(QStringLiteral("TdmVisualisaLctosFinanceiros"),
                           [] { return new TModuloVisualisaLctos; });
    RegistraDialogoInicial(QStringLiteral("TfrmVisualisaLctosFinanceiros"),
                           []() -> QWidget* { return &VisualisaLctosFinanceiros(); });
    RegistraDialogoInicial(QStringLiteral("TfrmAtualizaFinanc"), []() -> QWidget* {
        // Created on first use and shared with the menu entry below; whichever factory runs first
        // builds the dialog.
        if (!frmAtualizaFinanc) frmAtualizaFinanc = new TfrmAtualizaFinanc;
        return frmAtualizaFinanc;
    });
    RegistraCriacaoInicial(QStringLiteral("TdmSimulaRec"),
                           [] { return new TModulo<TdmSimulaRec>("dmSimulaRec", dmSimulaRec); });
    RegistraTela(QStringLiteral("FrmSimulaRec"), []() -> QWidget* {
        auto* form = new TFrmSimulaRec;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
    RegistraCriacaoInicial(QStringLiteral("TdmDebitos"),
                           [] { return new TModulo<TdmDebitos>("dmDebitos", dmDebitos); });
    RegistraTela(QStringLiteral("frmDebitos"), []() -> QWidget* {
        auto* form = new TfrmDebitos;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
    RegistraCriacaoInicial(QStringLiteral("Tdmrenegocia"),
                           [] { return new TModulo<Tdmrenegocia>("dmrenegocia", dmrenegocia); });
    RegistraTela(QStringLiteral("frmRenegocia"), []() -> QWidget* {
        auto* form = new TfrmRenegocia;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
    // the full update offered in the menu: the start-up dialog, attended
    RegistraTela(
        QStringLiteral("frmAtualizaFinanc"),
        []() -> QWidget* {
            if (!frmAtualizaFinanc) frmAtualizaFinanc = new TfrmAtualizaFinanc;
            // Set on each opening, because the instance is shared and may still carry the value
            // from its start-up use.
            frmAtualizaFinanc->Automatico = false;
            return frmAtualizaFinanc;
        },
        false);
    RegistraTela(QStringLiteral("frmHistParc"), []() -> QWidget* {
        auto* form = new TfrmHistParc;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
    // the partner registry's history button opens the history on its partner
    RegistraHistoricoParceiro([](const QString& Filial, const QString& Codigo) {
        // Without a main window there is nowhere to open the screen. AbreTela has to come before
        // the lookup, and the cast gives null if no history form is found, in which case the
        // partner is simply not loaded.
        if (!frmMenu) return;
        frmMenu->AbreTela(QStringLiteral("frmHistParc"));
        if (auto* h = dynamic_cast<TfrmHistParc*>(frmMenu->BuscaTela(QStringLiteral("frmhistparc"))))
            h->AbreParceiroCadastro(Filial, Codigo);
    });
}

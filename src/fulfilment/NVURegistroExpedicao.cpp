#include "fulfilment/NVURegistroExpedicao.h"

#include "credit/NVFVISFI.h"
#include "fulfilment/NVDIMPSEP.h"
#include "fulfilment/NVDCONNT.h"
#include "fulfilment/NVFCONNT.h"
#include "fulfilment/NVFETQPR.h"
#include "fulfilment/NVFHIORC.h"
#include "fulfilment/NVFIMPSEP.h"
#include "fulfilment/nvdeffut.h"
#include "fulfilment/NVFLCNOT.h"
#include "fulfilment/NVFRDINT.h"
#include "fulfilment/NVFVENEC.h"
#include "fulfilment/nvdsepme.h"
#include "fulfilment/nvfeffut.h"
#include "fulfilment/nvfsepme.h"
#include "shell/NVFPRINC.h"

#include <QMdiSubWindow>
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

// The future-delivery fulfilment's data module, on the main database.
class TModuloEntregaFutura : public QObject {
  public:
    TModuloEntregaFutura()
        : QObject(QCoreApplication::instance()), dm(frmMenu ? &frmMenu->DBGeral : nullptr) {
        setObjectName(QStringLiteral("dmEfetivaEntregaFutura"));
        dmEfetivaEntregaFutura = &dm;
        RegistraDataSets(this, {&dm.qrDinNotas, &dm.qrDin_End, &dm.qrDin_Ivo, &dm.Parceiro});
    }
    TdmEfetivaEntregaFutura dm;
};

// The issued-invoice search's data module, on the main database.
class TModuloLocalizaNF : public QObject {
  public:
    TModuloLocalizaNF() : QObject(QCoreApplication::instance()), dm(frmMenu ? &frmMenu->DBGeral : nullptr) {
        setObjectName(QStringLiteral("dmLocalizaNF"));
        if (!dmLocalizaNF) dmLocalizaNF = &dm;
        RegistraDataSets(this, {&dm.qr_DinLocalizaNF, &dm.qr_Parceiro});
    }
    TdmLocalizaNF dm;
};

// The invoice maintenance's data module, on the main database.
class TModuloConsultaNota : public QObject {
  public:
    TModuloConsultaNota() : QObject(QCoreApplication::instance()), dm(frmMenu ? &frmMenu->DBGeral : nullptr) {
        setObjectName(QStringLiteral("DmConsultaNota"));
        if (!DmConsultaNota) DmConsultaNota = &dm;
        RegistraDataSets(this, {&dm.Venda, &dm.qrDin_Itens, &dm.qrDin_Parcelas, &dm.qrCheques, &dm.qr_Ope});
    }
    TDmConsultaNota dm;
};

// The online-store sales control's data module, on the session's shared connection.
class TModuloVenECo : public QObject {
  public:
    TModuloVenECo() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmVenECo"));
        if (!dmVenECo) dmVenECo = &dm;
        RegistraDataSets(this, {&dm.qr_VenECo, &dm.qr_DomFLGECO});
    }
    TdmVenECo dm;
};

// The marketing-integration flags' data module, on the session's shared connection.
class TModuloRDInt : public QObject {
  public:
    TModuloRDInt() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmRDInt"));
        if (!dmRDInt) dmRDInt = &dm;
        RegistraDataSets(this, {&dm.qr_integracao, &dm.qr_Parceiro});
    }
    TdmRDInt dm;
};

} // namespace

void RegistraExpedicao() {
    // "Financeiro" of the invoice maintenance shows the sale's ledger entries
    MostraLancamentosVenda = [](const QString& Origem, const QString& Filial, const QString& Sequen,
                                const QString& Parcela, const QString& SubParcela) {
        VisualisaLctosFinanceiros().MostraLancamentos(Origem, Filial, Sequen, Parcela, SubParcela);
    };
    // "Consulta Nota" of the future-delivery fulfilment opens the invoice maintenance (the one
    // already open, when there is one) on the row's invoice
    TfrmEfetivaEntregaFutura::AbreConsultaNota = [](const QString& CodFil, const QString& NumEcf,
                                                    const QString& CodSer, const QString& NumNot) {
        if (!frmMenu) throw Exception(QStringLiteral("Menu principal indisponível"));
        frmMenu->AbreTela(QStringLiteral("frmconnot"));
        for (QMdiSubWindow* s : frmMenu->FilhosMDI())
            if (auto* f = dynamic_cast<TFrmConNot*>(s->widget())) {
                f->AbreNota(CodFil, NumEcf, CodSer, NumNot);
                return;
            }
        throw Exception(QStringLiteral("Manutenção de Notas indisponível"));
    };
    // the linked-document button of the DAV movement history opens the invoice maintenance too
    TfrmHistoricoOrcamento::AbreConsultaNota = TfrmEfetivaEntregaFutura::AbreConsultaNota;
    RegistraTela(QStringLiteral("frmhistoricoorcamento"), []() -> QWidget* {
        auto* form = new TfrmHistoricoOrcamento;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
    // the online-store sales control, and the history it opens on a row's DAV
    RegistraCriacaoInicial(QStringLiteral("TdmVenECo"), [] { return new TModuloVenECo; });
    RegistraTela(QStringLiteral("frmVendasECommerce"), []() -> QWidget* {
        auto* form = new TfrmVendasECommerce;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
    TfrmVendasECommerce::AbreTela = [](const QString& Nome) {
        if (frmMenu) frmMenu->AbreTela(Nome);
    };
    RegistraCriacaoInicial(QStringLiteral("TdmRDInt"), [] { return new TModuloRDInt; });
    RegistraTela(QStringLiteral("frmIntegracaoRDSM"), []() -> QWidget* {
        auto* form = new TfrmIntegracaoRDSM;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
    RegistraCriacaoInicial(QStringLiteral("TDmConsultaNota"), [] { return new TModuloConsultaNota; });
    RegistraTela(QStringLiteral("frmconnot"), []() -> QWidget* {
        auto* form = new TFrmConNot;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
    RegistraCriacaoInicial(QStringLiteral("TdmLocalizaNF"), [] { return new TModuloLocalizaNF; });
    RegistraDialogoInicial(QStringLiteral("TfrmLocalizaNF"), []() -> QWidget* { return &LocalizaNF(); });
    RegistraCriacaoInicial(QStringLiteral("TdmSeparacaoMer"), [] { return new TModuloSeparacao; });
    RegistraCriacaoInicial(QStringLiteral("TdmIMPSEP"), [] { return new TModuloIMPSEP; });
    RegistraCriacaoInicial(QStringLiteral("TdmEfetivaEntregaFutura"),
                           [] { return new TModuloEntregaFutura; });
    RegistraTela(QStringLiteral("frmEfetivaEntregaFutura"), []() -> QWidget* {
        auto* form = new TfrmEfetivaEntregaFutura;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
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

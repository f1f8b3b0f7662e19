#include "partners/NVURegistroParceiros.h"
#include "foundation/NVDDB.h"
#include "lookups/NVULCPAR.h"
#include "order/nvforder.h"
#include "partners/NVDValidaDocumento.h"
#include "partners/NVFCDPAR.h"
#include "partners/NVUPedidoParceiro.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QCoreApplication>

namespace {

// The data modules as the application's modules, so that their data sets get the error hooks.
class TModuloParceiro : public QObject {
  public:
    TModuloParceiro() : QObject(QCoreApplication::instance()), dm(frmMenu ? &frmMenu->DBGeral : nullptr) {
        setObjectName(QStringLiteral("dmParceiro"));
        for (TDataSet* ds : dm.DataSets())
            RegistraDataSets(this, {ds});
    }
    TdmParceiro dm;
};

class TModuloValidaDocumento : public QObject {
  public:
    TModuloValidaDocumento()
        : QObject(QCoreApplication::instance()),
          dm(dmGeral ? static_cast<TCustomConnection*>(&dmGeral->Db) : nullptr) {
        setObjectName(QStringLiteral("dmValidaDocumento"));
        RegistraDataSets(this, {&dm.qr_docume});
    }
    TdmValidaDocumento dm;
};

} // namespace

void RegistraParceiros() {
    RegistraCriacaoInicial(QStringLiteral("TdmParceiro"), [] { return new TModuloParceiro; });
    RegistraCriacaoInicial(QStringLiteral("TdmValidaDocumento"), [] { return new TModuloValidaDocumento; });
    RegistraTela(QStringLiteral("frmParceiro"), []() -> QWidget* {
        auto* form = new TfrmParceiro;
        form->setAttribute(Qt::WA_DeleteOnClose);
        return form;
    });
    // "Novo" of the partner search opens the registry on a new partner
    RegistraCadastroParceiro(&AbreNovoParceiro);
    // the registry reaches the open order screen: a saved partner becomes its document's customer
    TLigacaoPedido& pedido = LigacaoPedido();
    pedido.PedidoEmEdicao = [] { return frmOrder && frmOrder->Tela.Habilitado(QStringLiteral("BtnDesfaz")); };
    pedido.AtualizaParceiro = [](const QString& Filial, const QString& Codigo) {
        if (frmOrder) frmOrder->AtualizaParceiro(Filial, Codigo);
    };
}

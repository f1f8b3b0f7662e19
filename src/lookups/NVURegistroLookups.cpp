/*
 * Plugs the search and inquiry screens into the application by handing over factories and
 * callbacks under fixed names. Small QObject wrappers own the data modules; they belong to the
 * application object, and several publish their module's address in a process-wide pointer that
 * the dialogs can share. RegistraLookups is the entry point: it registers data modules, shared
 * dialogs and screens opened by name, then fills the function slots of BuscasProdutoPedido through
 * which the order screen calls the searches. Connections and dialogs are looked up inside the
 * lambdas, at the time of the call, so registration itself needs no open database or window.
 */
#include "lookups/NVURegistroLookups.h"

#include "foundation/NVDDB.h"
#include "lookups/NvFhimov.h"
#include "lookups/NVFHIPRO.h"
#include "lookups/NVFLCCLA.h"
#include "lookups/NVFLCDXC.h"
#include "lookups/NVFLCGRA.h"
#include "lookups/NVFLCHIVENSIM.h"
#include "lookups/nvflcord.h"
#include "lookups/NVFLCPAR.h"
#include "lookups/NVFLCPRO.h"
#include "lookups/NVFLCSAV.h"
#include "lookups/NVFLCSERAVU.h"
#include "lookups/nvflcsim.h"
#include "lookups/NVFORIRE.h"
#include "lookups/NVFSALNA.h"
#include "lookups/NVFSERAVU.h"
#include "lookups/NVFSLEST.h"
#include "lookups/NVFSLGRA.h"
#include "lookups/NVFVENPE.h"
#include "lookups/NVUBuscasEstoque.h"
#include "lookups/NVUFrmMsg.h"
#include "lookups/NVFSERAVU.h"
#include "lookups/NVFVENPE.h"
#include "lookups/NVUFrmMsg.h"
#include "lookups/nvflcord.h"
#include "lookups/NVFLCEQP.h"
#include "lookups/NVFLCLIS.h"
#include "lookups/NVFLCTIN.h"
#include "lookups/NVFSELFC.h"
#include "lookups/NVFCDRCT.h"
#include "lookups/NVFLCLOT.h"
#include "lookups/NVFLCPROFON.h"
#include "lookups/NVFLCVEI.h"
#include "lookups/nvflcref.h"
#include "lookups/nvflcsim.h"
#include "lookups/NVUBuscasProdutoPedido.h"
#include "platform/Dialogs.h"
#include "shell/NVFPRINC.h"
#include "shell/NVURegistroTelas.h"

#include <QCoreApplication>

namespace {

// The partner search's data module as one of the application's modules (its data sets get
// the database-error hooks).
class TModuloAchaPar : public QObject {
  public:
    // Having the application object as parent means Qt deletes this module together with the
    // application. QCoreApplication must therefore exist before the module is built, or it would
    // have no owner.
    TModuloAchaPar() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmAchaPar"));
        RegistraDataSets(this, {&dm.qrDin_Parceiro, &dm.qrDin_Comando, &dm.qrCfg});
        // The first instance wins. A second one, built while the pointer is set, must not redirect
        // code that already works on the first one's data sets.
        if (!dmAchaPar) dmAchaPar = &dm;
    }
    ~TModuloAchaPar() override {
        // Clears the pointer only when it shows this object's own member, so destroying a second
        // instance leaves the published one in place. The body runs before dm is destroyed, so the
        // pointer is already null when the data sets go.
        if (dmAchaPar == &dm) dmAchaPar = nullptr;
    }
    TdmAchaPar dm;
};

// The DAV search's data module.
class TModuloAchaOrd : public QObject {
  public:
    TModuloAchaOrd() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmAchaOrd"));
        // The list is kept by hand: a query added to TdmAchaOrd is not passed to RegistraDataSets
        // here until it is named, unlike TModulo, which asks the data module for its sets.
        RegistraDataSets(this, {&dm.qrDin_Pes, &dm.qr_Item, &dm.qrBusGrade, &dm.qr_Aprovacao, &dm.qr_Cfg});
        if (!dmAchaOrd) dmAchaOrd = &dm;
    }
    ~TModuloAchaOrd() override {
        if (dmAchaOrd == &dm) dmAchaOrd = nullptr;
    }
    TdmAchaOrd dm;
};

// Gives null while there is no main window. Call it at the moment a screen is built, not earlier,
// so that the connection is picked up once frmMenu exists.
TCustomConnection* Geral() {
    return frmMenu ? &frmMenu->DBGeral : nullptr;
}
// Follows the same rule as Geral for the database held by dmGeral: null until that module exists,
// so the result must be fetched late.
TCustomConnection* Uni() {
    return dmGeral ? static_cast<TCustomConnection*>(&dmGeral->Db) : nullptr;
}

// The simplified sales history's data module.
class TModuloHistVenSim : public QObject {
  public:
    TModuloHistVenSim() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmHistVenSim"));
        // The data sets are members of dm, which is fully built before this constructor body runs,
        // so their addresses are valid here and stay valid as long as the module lives.
        RegistraDataSets(this, {&dm.qr_Venda, &dm.qr_Item, &dm.qr_Parcela});
        if (!dmHistVenSim) dmHistVenSim = &dm;
    }
    ~TModuloHistVenSim() override {
        if (dmHistVenSim == &dm) dmHistVenSim = nullptr;
    }
    TdmHistVenSim dm;
};

// The data module of a screen as one of the application's modules: the process-wide instance
// while it lives.
template <class TDm> class TModulo : public QObject {
  public:
    // Global is taken as a reference to the pointer variable, not as a copy of its value, because
    // the destructor has to reset that same variable. Members are initialised in declaration
    // order, so TDm's constructor runs before global_ is bound and before the instance is
    // published.
    TModulo(const char* Nome, TDm*& Global) : QObject(QCoreApplication::instance()), global_(Global) {
        setObjectName(QLatin1String(Nome));
        // TDm must be default-constructible and offer DataSets(). The sets are registered one at a
        // time because their number is known only at run time.
        for (TDataSet* ds : dm.DataSets())
            RegistraDataSets(this, {ds});
        if (!global_) global_ = &dm;
    }
    ~TModulo() override {
        if (global_ == &dm) global_ = nullptr;
    }
    TDm dm;

  private:
    // Refers to the process-wide pointer itself, so the variable passed in must outlive this
    // module; a local pointer would leave the destructor with a dangling reference.
    TDm*& global_;
};

// A screen opened by name inside the main window, freed when closed.
template <class TForm> QWidget* TelaMDI() {
    // The form is created without a parent, and WA_DeleteOnClose makes Qt delete it when it
    // closes. Callers must not keep the pointer after that, nor delete the form a second time.
    auto* form = new TForm;
    form->setAttribute(Qt::WA_DeleteOnClose);
    return form;
}
// The grade search's data module.
class TModuloAchaGra : public QObject {
  public:
    TModuloAchaGra() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmAchaGra"));
        // Lookup sets such as Marca and Fornecedor are listed along with the search query itself,
        // since each set is registered on its own and not through the data module.
        RegistraDataSets(this, {&dm.qrDin_Grade, &dm.qrBuscas, &dm.CFG, &dm.Marca, &dm.Fornecedor,
                                &dm.qr_SaldoEstoque, &dm.qrUsoGeral, &dm.qr_GradeXModelo});
        if (!dmAchaGra) dmAchaGra = &dm;
    }
    ~TModuloAchaGra() override {
        if (dmAchaGra == &dm) dmAchaGra = nullptr;
    }
    TdmAchaGra dm;
};

// The product search's data module.
class TModuloAchaPro : public QObject {
  public:
    TModuloAchaPro() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmAchaPro"));
        RegistraDataSets(this, {&dm.qrDin_Produto, &dm.Marca, &dm.CFG, &dm.Fornecedor, &dm.qr_SaldoEstoque,
                                &dm.qr_SaldoOrder, &dm.qrUso});
        if (!dmAchaPro) dmAchaPro = &dm;
    }
    ~TModuloAchaPro() override {
        if (dmAchaPro == &dm) dmAchaPro = nullptr;
    }
    TdmAchaPro dm;
};

// The commercial agreements' data module.
class TModuloAchaAcordo : public QObject {
  public:
    TModuloAchaAcordo() : QObject(QCoreApplication::instance()) {
        setObjectName(QStringLiteral("dmAchaAcordoComercial"));
        RegistraDataSets(this, {&dm.qrDXC});
    }
    ~TModuloAchaAcordo() override {
        if (dmAchaAcordoComercial == &dm) dmAchaAcordoComercial = nullptr;
    }
    TdmAchaAcordoComercial dm;
};

// The product history's data module, on the main window's database.
class TModuloHispro : public QObject {
  public:
    // The connection is fixed when the module is built and is not looked up again, so frmMenu has
    // to exist by then; otherwise dm receives a null connection. This wrapper neither sets nor
    // clears a process-wide pointer.
    TModuloHispro() : QObject(QCoreApplication::instance()), dm(frmMenu ? &frmMenu->DBGeral : nullptr) {
        setObjectName(QStringLiteral("Dmhispro"));
        RegistraDataSets(this, {&dm.Produto, &dm.Venda, &dm.Compras, &dm.Concor, &dm.TLPre, &dm.TLProTLGra,
                                &dm.Filiais, &dm.qr_Estoques, &dm.qrPedidoDeCompra, &dm.qrDin_Saldo,
                                &dm.qrDin_CusMed, &dm.qrDin_Grafico, &dm.qrDin_Giro});
    }
    TDmhispro dm;
};

} // namespace

// Builds a table of callbacks so that the balance screen's frames can be created, loaded and
// closed by code that handles them only as QWidget pointers. The concrete frame types stay known
// to this function alone within the table.
void RegistraQuadrosSaldoEstoque() {
    TQuadrosSaldo quadros;
    // The parameter hides the file's own Geral() function, so the frame uses the connection its
    // caller passes. It is created without a parent, which leaves placing and owning it to the
    // caller.
    quadros.Natureza = [](TCustomConnection* Geral) -> QWidget* { return new TfreSaldoNatureza(Geral); };
    quadros.Reservas = [](TCustomConnection* Geral) -> QWidget* { return new TfreOrigemReservas(Geral); };
    quadros.CarregaNatureza = [](QWidget* Quadro, const QString& RefPro) {
        // qobject_cast gives null for a null pointer or a widget of another class, so a wrong
        // frame is ignored instead of being read as the wrong type.
        if (auto* q = qobject_cast<TfreSaldoNatureza*>(Quadro)) q->CarregaSaldos(RefPro);
    };
    quadros.FechaNatureza = [](QWidget* Quadro) {
        if (auto* q = qobject_cast<TfreSaldoNatureza*>(Quadro)) q->Fecha();
    };
    quadros.CarregaReservas = [](QWidget* Quadro, const TChaveGrade& Chave) {
        // The frame takes the colour and size codes as text while the key holds numbers. They are
        // written without padding: a CodCor of 7 goes over as "7", not "007".
        if (auto* q = qobject_cast<TfreOrigemReservas*>(Quadro))
            q->CarregaReservas(Chave.FilMat, Chave.CodMat, QString::number(Chave.CodCor),
                               QString::number(Chave.CodTam));
    };
    // The table is moved out, so quadros must not be used after this call and every callback has
    // to be assigned before it.
    RegistraQuadrosSaldo(std::move(quadros));
}

// Two kinds of factory are mixed here. Those using new hand over a fresh object, while those
// returning the address of an accessor's result, such as &AchaPar(), hand over a shared object
// that the receiver must not delete. Where a dialog has its own data module in this list, the
// module is registered first.
void RegistraLookups() {
    RegistraCriacaoInicial(QStringLiteral("TdmAchaPar"), [] { return new TModuloAchaPar; });
    RegistraDialogoInicial(QStringLiteral("TfrmAchaPar"), []() -> QWidget* { return &AchaPar(); });
    RegistraCriacaoInicial(QStringLiteral("TdmAchaOrd"), [] { return new TModuloAchaOrd; });
    RegistraDialogoInicial(QStringLiteral("TfrmAchaOrd"), []() -> QWidget* { return &AchaOrd(); });
    // the product history, its data module and the notice box it shows
    RegistraCriacaoInicial(QStringLiteral("TDmhispro"), [] { return new TModuloHispro; });
    // The message box is an existing shared object, not a new one. The lambda spells out QObject*
    // as its return type so that the address converts to the base pointer the registration works
    // with.
    RegistraCriacaoInicial(QStringLiteral("TFrmMensagem"), []() -> QObject* { return &Mensagens(); });
    // The template instance itself serves as the factory, so each call builds another form that
    // frees itself on closing.
    RegistraTela(QStringLiteral("frmhispro"), TelaMDI<TFrmhispro>);
    RegistraQuadrosSaldoEstoque();
    RegistraCriacaoInicial(QStringLiteral("TdmHistVenSim"), [] { return new TModuloHistVenSim; });
    RegistraDialogoInicial(QStringLiteral("TfrmHistVenSim"), []() -> QWidget* { return &HistVenSim(); });

    // additional services sold, the stand-alone sale and its search, lost sales
    RegistraCriacaoInicial(QStringLiteral("TdmConsultaServicosAdicionais"), [] {
        // The first argument becomes the Qt object name; the second is the process-wide pointer
        // the module fills while it lives. The two must belong to the same data module.
        return new TModulo<TdmConsultaServicosAdicionais>("dmConsultaServicosAdicionais",
                                                          dmConsultaServicosAdicionais);
    });
    RegistraCriacaoInicial(QStringLiteral("TdmConsultaServicosAdicionaisAvulsos"), [] {
        return new TModulo<TdmConsultaServicosAdicionaisAvulsos>("dmConsultaServicosAdicionaisAvulsos",
                                                                 dmConsultaServicosAdicionaisAvulsos);
    });
    RegistraCriacaoInicial(QStringLiteral("TdmSERAVU"),
                           [] { return new TModulo<TdmSERAVU>("dmSERAVU", dmSERAVU); });
    RegistraCriacaoInicial(QStringLiteral("TdmVendPerd"),
                           [] { return new TModulo<TdmVendPerd>("dmVendPerd", dmVendPerd); });
    RegistraDialogoInicial(QStringLiteral("TfrmConsultaServicosAdicionaisAvulsos"),
                           []() -> QWidget* { return &ConsultaServicosAvulsos(); });
    RegistraTela(QStringLiteral("frmConsultaServicosAdicionais"), TelaMDI<TfrmConsultaServicosAdicionais>);
    RegistraTela(QStringLiteral("frmSERAVU"), TelaMDI<TfrmSERAVU>);
    // shown modally by the menu, which frees it afterwards
    RegistraTela(
        QStringLiteral("frmVendasPerdidas"), []() -> QWidget* { return new TfrmVendasPerdidas; }, false);
    RegistraCriacaoInicial(QStringLiteral("TdmAchaGra"), [] { return new TModuloAchaGra; });
    RegistraDialogoInicial(QStringLiteral("TfrmAchaGra"), []() -> QWidget* { return &AchaGra(); });
    RegistraCriacaoInicial(QStringLiteral("TdmAchaPro"), [] { return new TModuloAchaPro; });
    RegistraDialogoInicial(QStringLiteral("TfrmAchaPro"), []() -> QWidget* { return &AchaPro(); });
    RegistraDialogoInicial(QStringLiteral("TFrmAchaSimilar"), []() -> QWidget* { return &AchaSimilar(); });
    RegistraDialogoInicial(QStringLiteral("Tfrmlccla"), []() -> QWidget* { return &AchaClasse(); });
    RegistraCriacaoInicial(QStringLiteral("TdmAchaAcordoComercial"), [] { return new TModuloAchaAcordo; });
    RegistraDialogoInicial(QStringLiteral("TfrmAchaAcordoComercial"),
                           []() -> QWidget* { return &AchaAcordoComercial(); });
    // the stock inquiries choose their grade item and product through the searches
    RegistraLocalizaGradeEstoque([](QString& RefPro, bool AceitaBasicaEAN) {
        return AchaGra().LocalizaGrade(RefPro, false, QString(), AceitaBasicaEAN);
    });
    RegistraLocalizaProdutoEstoque(
        [](QString& FilMat, QString& CodMat) { return AchaPro().LocalizaProduto(FilMat, CodMat); });
    // the DAV search's product filter looks references up through the grade search
    RegistraLocalizaGrade([](QString& Referencia, TChaveGrade& Chave) {
        // The key is resolved only after the search succeeds; on failure Chave keeps what it held.
        // The first call may rewrite Referencia, and the second one must work on that new text, so
        // the two cannot be swapped.
        if (!AchaGra().LocalizaGrade(Referencia)) return false;
        return AchaGra().ObtemChaveGrade(Referencia, Chave.FilMat, Chave.CodMat, Chave.CodCor, Chave.CodTam);
    });

    // the stock inquiries, opened by name (the balance also beside the order screen, with a
    // reference handed through DefineParametroTela)
    RegistraTela(QStringLiteral("frmSalEst"), []() -> QWidget* { return new TfrmSalEst(Geral(), Uni()); });
    RegistraTela(QStringLiteral("frmSaldoGrade"), []() -> QWidget* { return new TfrmSaldoGrade(Uni()); });
    RegistraTela(QStringLiteral("frmHisMov"), []() -> QWidget* { return new TFrmhismov(Geral()); });
    // the order screen's searches
    RegistraCriacaoInicial(QStringLiteral("TdmAchaRef"),
                           [] { return new TModulo<TdmAchaRef>("dmAchaRef", dmAchaRef); });
    RegistraDialogoInicial(QStringLiteral("TfrmAchaRef"), []() -> QWidget* { return &AchaRef(); });
    // The first six arguments are non-const references and carry results back to the order screen.
    // Many neighbours share the type QString, so a swapped pair would still compile; keep the
    // order in step with LocalizaReferencia.
    BuscasProdutoPedido().LocalizaReferencia =
        [](QString& RefPro, QString& NomeImagem, QString& NumeroLote, QString& FilialFornecedorLote,
           QString& CodigoFornecedorLote, QString& FilialReserva, double Quantidade,
           const QString& FilialEstoque, const QString& FilPre, int CodPre, const QString& FilPgt,
           const QString& CodPgt, bool IgnoraValidacoes, bool AvisaNaoEncontrado) {
            return AchaRef().LocalizaReferencia(RefPro, NomeImagem, NumeroLote, FilialFornecedorLote,
                                                CodigoFornecedorLote, FilialReserva, Quantidade,
                                                FilialEstoque, FilPre, CodPre, FilPgt, CodPgt,
                                                IgnoraValidacoes, AvisaNaoEncontrado);
        };
    RegistraCriacaoInicial(QStringLiteral("TdmAchaProFon"),
                           [] { return new TModulo<TdmAchaProFon>("dmAchaProFon", dmAchaProFon); });
    RegistraDialogoInicial(QStringLiteral("TfrmAchaProFon"), []() -> QWidget* { return &AchaProFon(); });
    // Only Texto can carry a result back; TextoPedido is read-only input to the search.
    BuscasProdutoPedido().LocalizaFonetica = [](QString& Texto, const QString& TextoPedido) {
        return AchaProFon().LocalizaFonetica(Texto, TextoPedido);
    };
    RegistraCriacaoInicial(QStringLiteral("TdmAchaLot"),
                           [] { return new TModulo<TdmAchaLot>("dmAchaLot", dmAchaLot); });
    RegistraDialogoInicial(QStringLiteral("TfrmAchaLot"), []() -> QWidget* { return &AchaLot(); });
    BuscasProdutoPedido().LocalizaLote = [](TArgumentosLote& A, bool AbreSemLote, bool SoEstoquesAtivos,
                                            bool PermiteLotesInativos) {
        // The dialog is shared between calls, so the flag is set on every call before the search
        // starts. Without this, a lookup would inherit the permission left by the previous one.
        AchaLot().FPermiteLotesInativos = PermiteLotesInativos;
        return AchaLot().LocalizaLote(A, AbreSemLote, SoEstoquesAtivos);
    };
    RegistraCriacaoInicial(QStringLiteral("TdmLocalizaVeiculo"), [] {
        return new TModulo<TdmLocalizaVeiculo>("dmLocalizaVeiculo", dmLocalizaVeiculo);
    });
    RegistraDialogoInicial(QStringLiteral("TfrmLocalizaVeiculo"),
                           []() -> QWidget* { return &LocalizaVeiculoDlg(); });
    BuscasProdutoPedido().LocalizaVeiculo = [](const QString& FilTransp, const QString& CodTransp,
                                               const QString& PlacaInicial, QString& Placa) {
        // This slot returns no success flag; what the caller receives comes back in Placa.
        LocalizaVeiculoDlg().LocalizaVeiculo(FilTransp, CodTransp, PlacaInicial, Placa);
    };
    RegistraCriacaoInicial(QStringLiteral("TdmBusEqui"),
                           [] { return new TModulo<TdmBusEqui>("dmBusEqui", dmBusEqui); });
    RegistraDialogoInicial(QStringLiteral("TfrmBusEqui"), []() -> QWidget* { return &BusEqui(); });
    // The equipment is identified by the pair CodFil and Sequen, both filled through references,
    // so a caller should use them together and according to the returned value.
    BuscasProdutoPedido().LocalizaEquipamento = [](QString& CodFil, QString& Sequen) {
        return BusEqui().LocalizaEquipamento(CodFil, Sequen);
    };
    // the searches that hand lists of paints and gift-list items to the order screen
    RegistraCriacaoInicial(QStringLiteral("TdmAchaTinta"),
                           [] { return new TModulo<TdmAchaTinta>("dmAchaTinta", dmAchaTinta); });
    RegistraDialogoInicial(QStringLiteral("TfrmAchaTinta"), []() -> QWidget* { return &AchaTinta(); });
    BuscasProdutoPedido().SelecionaTintas = [](QStringList& Itens, QStringList& Quantidades,
                                               TEnumTintometrico& Sistema, const QString& QtdPadrao,
                                               const QString& FilPre, const QString& CodPre) {
        // Itens, Quantidades and Sistema are passed by reference and may be changed by the dialog;
        // the remaining arguments only feed the search.
        return AchaTinta().SelecionaTintas(Itens, Quantidades, Sistema, QtdPadrao, FilPre, CodPre);
    };
    RegistraCriacaoInicial(QStringLiteral("TdmAchaLis"),
                           [] { return new TModulo<TdmAchaLis>("dmAchaLis", dmAchaLis); });
    RegistraDialogoInicial(QStringLiteral("TfrmAchaLis"), []() -> QWidget* { return &AchaLis(); });
    BuscasProdutoPedido().SelecionaItensLista = [](QStringList& Itens, const QString& QtdPadrao) {
        return AchaLis().SelecionaItensLista(Itens, QtdPadrao);
    };
    // the SelfColor productions: the data module for the whole run, the dialog for one call
    RegistraCriacaoInicial(QStringLiteral("TdmSelfColor"),
                           [] { return new TModulo<TdmSelfColor>("dmSelfColor", dmSelfColor); });
    BuscasProdutoPedido().SelecionaFabricacoes = [](QStringList& Lista, const QString& Texto,
                                                    const QString& Filial) {
        // Covers a call made while no module is published. The instance created here fills the
        // process-wide pointer, so later calls reuse it, and a TModulo built afterwards finds the
        // pointer taken and leaves it alone.
        if (!dmSelfColor) dmSelfColor = new TdmSelfColor;
        // The dialog lives only for this call and is destroyed on return, so the selection has to
        // reach the caller through Lista and the return value, never through a pointer into the
        // dialog.
        TfrmSelfColor dialogo(dmSelfColor);
        return dialogo.SelecionaFabricacoes(Lista, Texto, Filial);
    };
    // prescriptions: the register by name, and the look-up and register of the order items
    RegistraCriacaoInicial(QStringLiteral("TdmCadRct"),
                           [] { return new TModulo<TdmCadRct>("dmCadRct", dmCadRct); });
    // Gives the published prescription module, creating it when none exists. It captures nothing,
    // so the lambdas below can copy it and still use it after RegistraLookups has returned; the
    // pointer is checked afresh on each call.
    auto modulo = [] {
        if (!dmCadRct) dmCadRct = new TdmCadRct;
        return dmCadRct;
    };
    // Built with a plain new and without delete-on-close, as for frmVendasPerdidas, so closing the
    // form does not free it.
    RegistraTela(
        QStringLiteral("frmcadrct"), [modulo]() -> QWidget* { return new TfrmCadRct(modulo()); }, false);
    BuscasProdutoPedido().LocalizaReceita = [modulo](bool Tipo, bool NovaReceita, const QString& NumRct,
                                                     QString& CodFil, QString& Sequen, QString& NomPac) {
        TfrmCadRct cadastro(modulo());
        // The flag belongs to the form and has to be set before LocalizaReceita runs, since it is
        // not among that method's arguments.
        cadastro.FNovaReceita = NovaReceita;
        return cadastro.LocalizaReceita(Tipo, NumRct, CodFil, Sequen, NomPac);
    };
    BuscasProdutoPedido().CadastraReceita = [modulo](const TDadosReceitaPedido& Pedido) {
        TfrmCadRct cadastro(modulo());
        // This path starts with the new-prescription flag on and hands over the order's data
        // before the form is shown, so both are in place when it opens.
        cadastro.FNovaReceita = true;
        cadastro.Pedido = Pedido;
        // ShowModal returns once the form is closed, and its result is not examined. The number is
        // read while the local form still exists; if the user leaves without saving, the caller
        // gets whatever FNumeroReceita then holds.
        Dialogs().ShowModal(&cadastro);
        return cadastro.FNumeroReceita;
    };
}

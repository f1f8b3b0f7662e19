#pragma once
// "Pesquisa DAV/Pré-Venda": the DAV search dialog, one instance for the whole run. It is always
// shown; OK leaves dmAchaOrd->qrDin_Pes on the chosen document (CODFIL, TIPPED, NUMPED ...),
// which the caller reads and may close. The lines of the document under the cursor show below
// the result, and while "Em Aprovação" is ticked the result is read again every 10 seconds.

#include "lookups/NVDLCORD.h"
#include "lookups/NVFLookup.h"
#include "lookups/NVULCORD.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TMapListCombo;
class TwwDBGrid;

// Looks a product up for the product filter (Referencia in-out, as typed or empty for the
// search button); the grade search installs itself here. Until it does, a reference that names
// a grade item is taken as it is.
using TLocalizaGrade = std::function<bool(QString& Referencia, TChaveGrade& Chave)>;
void RegistraLocalizaGrade(TLocalizaGrade Localiza);
// Runs the installed grade search; false when none is installed or nothing was chosen.
bool LocalizaGradeInstalada(QString& Referencia, TChaveGrade& Chave);

class TfrmAchaOrd : public TfrmLookup {
    Q_OBJECT
  public:
    explicit TfrmAchaOrd(TdmAchaOrd* Dm, QWidget* parent = nullptr);
    ~TfrmAchaOrd() override;

    // Offers the types whose letters ("O", "S", "P") Operacoes holds; true on OK.
    bool LocalizaDAV(const QString& Operacoes);
    // Shows the dialog with the types of the last call (callers that skip the entry).
    bool Mostra();

    TAchaOrd& Regras() { return regras_; }
    TdmAchaOrd& Dm() const { return *dm_; }
    TFiltrosDAV Filtros() const;

    void Pesquisar() override;
    void Escolher() override;
    // Leaving the customer's code and the reference, and their search buttons.
    void ClienteSaida();
    void ClienteBotao();
    void ProdutoSaida();
    void ProdutoBotao();
    // The type combo closed up: the service-order group follows the type.
    void TipoFechado();
    // The credit-approval value chosen (close-up).
    void AprovacaoFechada();

    QTabWidget* pcFiltros;
    QLineEdit *ed_NumRes, *ed_NumBlo, *cdcliente, *ednome, *edsobrenome, *ed_Placas, *ed_Km, *cdproduto,
        *eddesmat, *edespmat;
    QCheckBox *chfilial, *chVendedor, *chCliente, *chSituacao, *ck_Operacao, *chAprov, *ck_TipoEntrega,
        *chAprCli, *ck_Situacao, *chProduto, *ckSituacaoItem, *ck_ctr;
    TMapListCombo *cbFilial, *cbvendedor, *cbfilcli, *cbTipFlgSit, *cbFlgSit, *cb_Operacao, *cbAprova,
        *lcDescAprova, *cbAprCli, *cb_Situacao, *CBSituacaoItem, *cb_ctr;
    QComboBox* CBExcetoSituacao;
    TDataFiltro *dtde, *dtate;
    QGroupBox *gbOrdemServico, *gbVeiculo;
    QPushButton *btPesquisar, *btOK, *btCliente, *btProduto;
    TwwDBGrid *gdPedido, *gd_Itens;

  protected:
    void AoMostrar() override;
    void AoFechar() override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void CarregaMotivos();
    void Habilita(QCheckBox* caixa, const std::vector<QWidget*>& controles);
    TdmAchaOrd* dm_;
    TAchaOrd regras_;
    TChaveGrade produto_;
    bool mostrando_ = false;
};

extern TfrmAchaOrd* frmAchaOrd;
// The process-wide dialog, created (with its data module) on first use.
TfrmAchaOrd& AchaOrd();

#pragma once
// "Histórico de vendas simplificado": a viewer of the issued sales of a branch, partner,
// document, period or seller, with the lines and instalments of the sale under the cursor.
// One instance for the whole run, shown modally pre-filled with a branch and a partner; it
// hands nothing back.

#include "lookups/NVDLCHIVENSIM.h"
#include "lookups/NVFLookup.h"
#include "lookups/NVULCHIVENSIM.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TMapListCombo;
class TwwDBGrid;

class TfrmHistVenSim : public TfrmLookup {
    Q_OBJECT
  public:
    explicit TfrmHistVenSim(TdmHistVenSim* Dm, QWidget* parent = nullptr);
    ~TfrmHistVenSim() override;

    // Shows the sales of the branch (when not blank) and of the partner (when both parts are
    // not blank); true when the dialog ends with OK.
    bool MostraHistorico(const QString& Filial, const QString& FilCli, const QString& CodCli);

    TdmHistVenSim& Dm() const { return *dm_; }
    THistVenSim& Regras() { return regras_; }
    // The filters as the controls hold them.
    TFiltrosVendaSimples Filtros() const;

    void Pesquisar() override;
    void Escolher() override;
    void Cancelar();
    // Leaving the partner's code, and its search button.
    void ParceiroSaida();
    void ParceiroBotao();
    void EcfSaida();
    void NumeroSaida();

    QGroupBox* pnFiltros;
    QCheckBox *chfilial, *chParceiro, *chDocumento, *chPeriodo, *chVendedor;
    TMapListCombo *cbFilial, *cbfilpar, *cbFilVen, *cbApeVen;
    QLineEdit *cdCodPar, *ednome, *edsobrenome, *edSerDoc, *edNumDoc, *edEcfDoc;
    QPushButton* btParceiro;
    TDataFiltro *dtPerIni, *dtPerFim;
    QComboBox* cbOrdem;
    QPushButton *btPesquisar, *btCancelar, *btOk;
    TwwDBGrid *gdVenda, *gdItem, *gdParcela;

  protected:
    void AoMostrar() override;
    void AoFechar() override;
    bool TeclaPropria(QKeyEvent* e) override;
    bool PodePesquisar() const override;
    bool PodeEscolher() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void HabilitaCombo(QCheckBox* Caixa, TMapListCombo* Combo);
    void HabilitaPesquisa(bool Habilita);
    void HabilitaFiltros();
    void LocalizaParceiro(QString Filial, QString Codigo);
    void CarregaDetalhes();

    TdmHistVenSim* dm_;
    THistVenSim regras_;
    QString FFilialInicial, FFilCliInicial, FCodCliInicial;
};

extern TfrmHistVenSim* frmHistVenSim;
// The process-wide dialog, created (with its data module) on first use.
TfrmHistVenSim& HistVenSim();

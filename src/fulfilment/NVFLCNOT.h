#pragma once
// "Busca de Notas Fiscais Emitidas": finds issued sale invoices by customer, document, period,
// seller, nature, value, stand-alone bill code, correction letter, kind of issue, SAT numbers and
// SEFAZ situation, and returns the key of the chosen one. Created at start-up and kept until exit,
// so the filters of one search are there at the next, except after a search preset with a key
// that more than one invoice carries, which empties them.

#include "fulfilment/NVDLCNOT.h"
#include "lookups/NVFLookup.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSplitter;
class QWidget;
class TMapListCombo;
class TDataFiltro;
class TwwDBGrid;

class TfrmLocalizaNF : public TfrmLookup {
  public:
    // dm: the search's data module (null: the one created at start-up).
    explicit TfrmLocalizaNF(TdmLocalizaNF* dm = nullptr, QWidget* parent = nullptr);
    ~TfrmLocalizaNF() override;

    TdmLocalizaNF& Dm() const { return *dm_; }

    // Finds the invoice of the key typed by the caller: one invoice with that branch, series, ECF
    // and number is returned at once with its counter; otherwise the dialog is shown (preset with
    // the key when several carry it). False when the user leaves without choosing.
    bool LocalizaNota(TChaveNotaFiscal& Chave);

    void Pesquisar() override; // "&Pesquisar"
    void Escolher() override;  // "O&K"
    void Cancelar();           // "&Cancelar"
    TFiltrosNota Filtros() const;
    bool ModoPreset() const { return preset_; }

    QCheckBox *ch_Cliente, *ch_Documento, *ch_Periodo, *ch_Vendedor, *ch_Natureza, *ch_Valor;
    QCheckBox *ch_CodAvulsoIniCom, *ch_CodAvulsoContem, *ch_CartaCorrecao, *ch_TipoEmissao;
    QCheckBox *ck_FiltraSerieSat, *ck_FiltraNumeroCFeSat, *ch_SituacaoSefaz;
    TMapListCombo *cb_FilCli, *cb_FilDoc, *cb_ApeVen, *cb_Nature, *cb_FLGNFE;
    QComboBox *cb_Ordem, *cb_TipoEmissao;
    QLineEdit *cd_CodCli, *ed_NomCli, *ed_SerDoc, *ed_EcfDoc, *ed_NumDoc, *ed_ValIni, *ed_ValFim;
    QLineEdit *ed_CODAVUIniCom, *ed_CODAVUContem, *ed_FiltraSerieSat, *ed_FiltraNumeroCFeSat;
    QPushButton *bt_CodCli, *btPesquisar, *btCancelar, *btOk;
    TDataFiltro *dt_PerIni, *dt_PerFim;
    TwwDBGrid* gd_NF;
    QWidget* pn_Filtros;
    QSplitter* spFiltros;

  protected:
    void AoMostrar() override;
    bool PodePesquisar() const override;
    bool PodeEscolher() const override;
    bool TeclaPropria(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void MontaTela();
    void Liga(QCheckBox* Caixa, const std::vector<QWidget*>& Controles);
    void EstadoPesquisa(bool Pesquisa);
    void cd_CodCliExit(bool Botao);
    void LeChaveLinha();
    void LimpaFiltros();

    TdmLocalizaNF* dm_;
    std::vector<std::pair<QCheckBox*, std::vector<QWidget*>>> grupos_;
    TChaveNotaFiscal chave_, chavePreset_;
    bool preset_ = false;
    bool listas_ = false;
};

extern TfrmLocalizaNF* frmLocalizaNF;
// The search created at start-up (created on first use when the start-up did not).
TfrmLocalizaNF& LocalizaNF();

#pragma once
// "Pesquisa parceiros": the partner search dialog, one instance for the whole run. Callers
// look a partner, producer, supplier, carrier or sale indicator up by key; a key naming one
// returns at once, otherwise the dialog runs and OK hands back the chosen partner. After true,
// dmAchaPar->qrDin_Parceiro stands on the partner (FILCLI, CODCLI, NOMCLI, ULTNOM ...).

#include "lookups/NVFLookup.h"
#include "lookups/NVULCPAR.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TMapListCombo;
class TwwDBGrid;

class TfrmAchaPar : public TfrmLookup {
    Q_OBJECT
  public:
    explicit TfrmAchaPar(TdmAchaPar* Dm, QWidget* parent = nullptr);
    ~TfrmAchaPar() override;

    // The entries; PermiteNovo offers "&Novo" (F10) and F7 in the dialog.
    bool LocalizaParceiro(QString& Filial, QString& Codigo, bool PermiteNovo = false);
    bool LocalizaProdutor(QString& Filial, QString& Codigo);
    bool LocalizaFornecedor(QString& Filial, QString& Codigo);
    bool LocalizaTransportadora(QString& Filial, QString& Codigo);
    bool LocalizaIndicador(QString& Filial, QString& Codigo);
    // The key of the grid's current row, as last chosen.
    void ObtemPKParceiro(QString& Filial, QString& Codigo) const;

    TAchaParceiro& Regras() { return regras_; }
    TdmAchaPar& Dm() const { return *dm_; }
    // The filters as the controls hold them.
    TFiltrosParceiro Filtros() const;

    void Pesquisar() override;
    void Escolher() override;
    // "&Novo" (F10): a new partner through the partner registry; the dialog closes without a choice.
    void Novo();

    QTabWidget* pcFiltros;
    QLineEdit *edNomeInicia, *edNomeContem, *edSobreInicia, *edSobreContem, *edNomeTratInicia,
        *edNomeTratContem, *edDocPar, *ed_fone, *ed_codext, *ed_placa;
    QComboBox* cbbTipoPessoa;
    QGroupBox* rgAtivos;
    std::array<QRadioButton*, 3> rbAtivos; // "Todos", "Ativos ", "Desativados"
    QGroupBox *gb_TipPar, *gb_Periodo, *gb_Outros, *gb_categorias;
    QCheckBox *ch_Usuario, *ch_Cliente;
    std::array<QCheckBox*, 10> chPapeis; // in the order of PapeisParceiro()
    TDataFiltro *edInicial, *edFinal;
    QCheckBox *ch_Prospect, *ch_Conjuge, *ch_Contato;
    std::array<QCheckBox*, 3> ck_categ;
    std::array<TMapListCombo*, 3> cb_categ;
    QPushButton *bt_Novo, *btPesquisar, *btOK;
    TwwDBGrid* GridParceiros;

  protected:
    void AoMostrar() override;
    void AoFechar() override;
    bool TeclaPropria(QKeyEvent* e) override;
    bool PodePesquisar() const override;
    bool PodeEscolher() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool Localiza(TTipoParceiro Tipo, QString& Filial, QString& Codigo);
    bool Dialogo();
    void ClienteClick();
    void CategoriaClick(int i);
    QString Apelido() const;

    TdmAchaPar* dm_;
    TAchaParceiro regras_;
    QString apelido_;
};

extern TfrmAchaPar* frmAchaPar;
// The process-wide dialog, created (with its data module) on first use.
TfrmAchaPar& AchaPar();

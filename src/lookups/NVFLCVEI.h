#pragma once
// "Pesquisa de Veículos": finds an active vehicle of a carrier by plate, carrier, brand and
// model and hands back its plate. The dialog is always shown, with plate and carrier preset
// from the caller; it switches between the filters and the result (Esc goes back from the
// result; Esc on the filters closes without a plate). One instance for the whole run.

#include "lookups/NVDLCVEI.h"
#include "lookups/NVFLookup.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TMapListCombo;
class TwwDBGrid;

class TfrmLocalizaVeiculo : public TfrmLookup {
    Q_OBJECT
  public:
    explicit TfrmLocalizaVeiculo(TdmLocalizaVeiculo* Dm, QWidget* parent = nullptr);
    ~TfrmLocalizaVeiculo() override;

    // Placa: the plate chosen, or empty when the dialog closed without one.
    void LocalizaVeiculo(const QString& FilTransp, const QString& CodTransp, const QString& PlacaInicial,
                         QString& Placa);

    TdmLocalizaVeiculo& Dm() const { return *dm_; }
    TFiltrosVeiculo Filtros() const;
    void Pesquisar() override;
    void Escolher() override;
    // The carrier search with a key (empty: the dialog of the partner search).
    void EscolheTransportadora(const QString& FilTransp, const QString& CodTransp);
    // The filter state (false) or the result state (true).
    void AlternaEstado(bool Resultado);
    bool EmResultado() const { return resultado_; }

    // The partner search's carrier entry (replaceable by tests).
    std::function<bool(QString& Filial, QString& Codigo)> LocalizaTransportadora;

    QComboBox* cb_Ordem;
    QCheckBox *ck_Placa, *ck_Transportadora, *ck_Marca, *ck_Modelo;
    QLineEdit *ed_Placa, *cb_CodTransp, *ed_RazTransp, *ed_Marca, *ed_Modelo;
    TMapListCombo* cb_FilTransp;
    QToolButton* bt_CodTransp;
    QPushButton *bt_Pesquisar, *bt_Cancelar, *bt_Ok;
    TwwDBGrid* gd_Vei;

  protected:
    bool TeclaPropria(QKeyEvent* e) override;
    bool PodePesquisar() const override;
    bool PodeEscolher() const override;
    void AoFechar() override;

  private:
    void PintaFiltros();
    void SaiCodigo();

    TdmLocalizaVeiculo* dm_;
    QStringList placas_;
    bool resultado_ = false;
};

extern TfrmLocalizaVeiculo* frmLocalizaVeiculo;
TfrmLocalizaVeiculo& LocalizaVeiculoDlg();

#pragma once
// "Pesquisa Fabricações SelfColor": the seller picks one free production of the SelfColor
// tinting machine; OK hands it to the order screen as fixed-width lines (the production, then
// its colorants; see NVUListasPedido). Created for one call and freed afterwards.

#include "lookups/NVDSELFC.h"
#include "lookups/NVFLookup.h"

class QCheckBox;
class QPushButton;
class TMapListCombo;

class TfrmSelfColor : public TfrmLookup {
    Q_OBJECT
  public:
    explicit TfrmSelfColor(TdmSelfColor* Dm, QWidget* parent = nullptr);

    // Shows the dialog for the productions of Filial; true when it closed with OK, and then
    // Lista holds the chosen production's lines. Texto has no effect.
    bool SelecionaFabricacoes(QStringList& Lista, const QString& Texto, const QString& Filial);

    void Pesquisar() override;
    void Escolher() override;

    QCheckBox* chVendedor;
    TMapListCombo* cbvendedor;
    TDataFiltro *dtde, *dtate;
    QPushButton *btPesquisar, *btOK;
    TwwDBGrid* gdSelfColor;

  protected:
    void AoMostrar() override;
    void AoFechar() override;

  private:
    TdmSelfColor* dm_;
    QStringList* lista_ = nullptr;
    QString filial_;
};

#pragma once
// "Consulta de Serviços Adicionais Avulsos": the dialog in which the stand-alone sale picks an
// existing stand-alone service. It is always shown (no key, no direct hit); the filters stay in
// the controls between calls; OK leaves the chosen stand-alone code in FCodigoAvulso.

#include "lookups/NVDLCSERAVU.h"
#include "lookups/NVFLookup.h"
#include "lookups/NVULCSAV.h"

#include <memory>

class QPushButton;
class TPainelFiltrosSAV;
class TwwDBGrid;

class TfrmConsultaServicosAdicionaisAvulsos : public TfrmLookup {
    Q_OBJECT
  public:
    explicit TfrmConsultaServicosAdicionaisAvulsos(TdmConsultaServicosAdicionaisAvulsos* Dm,
                                                   QWidget* parent = nullptr);
    ~TfrmConsultaServicosAdicionaisAvulsos() override;

    // Shows the dialog; true when it closed with OK (then FCodigoAvulso holds the code).
    bool LocalizaServicoAvulso();
    QString FCodigoAvulso;

    TdmConsultaServicosAdicionaisAvulsos& Dm() const { return *dm_; }

    void Pesquisar() override;
    void Escolher() override;
    void Desfaz();

    TPainelFiltrosSAV* pn_Filtros;
    QPushButton *bt_Pesquisar, *bt_Desfaz, *bt_OK;
    TwwDBGrid* gd_ConsultaSERAVU;

  protected:
    void AoMostrar() override;
    void AoFechar() override;
    bool TeclaPropria(QKeyEvent* e) override;
    bool PodePesquisar() const override;
    bool PodeEscolher() const override;

  private:
    TdmConsultaServicosAdicionaisAvulsos* dm_;
    std::unique_ptr<TConsultaAvulsos> regras_;
};

extern TfrmConsultaServicosAdicionaisAvulsos* frmConsultaServicosAdicionaisAvulsos;
// The process-wide dialog, created (with its data module) on first use.
TfrmConsultaServicosAdicionaisAvulsos& ConsultaServicosAvulsos();

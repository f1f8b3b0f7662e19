#pragma once
// "Pesquisa Acordo Comercial": the commercial agreements of a customer that apply to an order
// line. ExisteAcordo answers whether any applies; EscolheAcordo takes the only one at once or
// lets the seller choose among several (status 1 taken, 2 cancelled, 3 missing customer or
// value, 5 none).

#include "lookups/NVDLCDXC.h"
#include "lookups/NVFLookup.h"

class QLineEdit;
class QPushButton;
class TwwDBGrid;

class TfrmAchaAcordoComercial : public TfrmLookup {
    Q_OBJECT
  public:
    explicit TfrmAchaAcordoComercial(TdmAchaAcordoComercial* Dm, QWidget* parent = nullptr);
    ~TfrmAchaAcordoComercial() override;

    int ExisteAcordo(const QString& FilCli, const QString& CodCli, const TLinhaAcordo& Linha);
    int EscolheAcordo(const QString& FilCli, const QString& CodCli, const QString& RefPro,
                      const QString& DesMat, const QString& EspMat, const TLinhaAcordo& Linha,
                      TAcordo& Acordo);

    void Pesquisar() override {}
    void Escolher() override;
    TdmAchaAcordoComercial& Dm() const { return *dm_; }

    QWidget* pnTop;
    QLineEdit *edREFPRO, *edDESMAT, *edESPMAT;
    TwwDBGrid* gdDXC;
    QPushButton *btCancela, *btOk;

  protected:
    bool PodePesquisar() const override { return false; }
    bool PodeEscolher() const override;

  private:
    TdmAchaAcordoComercial* dm_;
};

extern TfrmAchaAcordoComercial* frmAchaAcordoComercial;
// The process-wide dialog, created (with its data module) on first use.
TfrmAchaAcordoComercial& AchaAcordoComercial();

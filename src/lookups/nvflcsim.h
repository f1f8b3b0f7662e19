#pragma once
// "Pesquisa de Produtos Similares": the grade items registered as similar to one item; always
// shown (an empty list too), OK hands back the chosen similar reference. The list is closed
// when the dialog is left.

#include "lookups/NVFLookup.h"
#include "lookups/nvdlcsim.h"

class QPushButton;
class TwwDBGrid;

class TFrmAchaSimilar : public TfrmLookup {
    Q_OBJECT
  public:
    explicit TFrmAchaSimilar(TdmAchaSimilar* Dm, QWidget* parent = nullptr);
    ~TFrmAchaSimilar() override;

    // True on OK, with the chosen similar REFPRO in RefProSimilar.
    bool LocalizaSimilar(const QString& RefPro, QString& RefProSimilar);

    void Pesquisar() override {}
    void Escolher() override;
    const QString& Escolhida() const { return escolhida_; }

    TwwDBGrid* gdSimilares;
    QPushButton* btOK;

  protected:
    void AoFechar() override;
    bool PodePesquisar() const override { return false; }
    bool PodeEscolher() const override;

  private:
    TdmAchaSimilar* dm_;
    QString escolhida_;
};

extern TFrmAchaSimilar* FrmAchaSimilar;
// The process-wide dialog, created (with its data module, on Db or the shared connection) on
// first use.
TFrmAchaSimilar& AchaSimilar(TCustomConnection* Db = nullptr);

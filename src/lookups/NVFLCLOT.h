#pragma once
// "Pesquisa lote": the batch search. Called with a grade item and a typed batch number: a
// number naming one active batch of the item (or one of the caller's supplier) returns it at
// once; otherwise the dialog opens on the item's reference (fixed) and the number, lists the
// batches with their balances per branch and location, and OK returns the chosen batch. The
// order and the balance boxes are kept in the per-user ini file. One instance for the run.

#include "lookups/NVFLookup.h"
#include "lookups/NVULCLOT.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;
class TDataFiltro;
class TMapListCombo;
class TwwDBGrid;

class TfrmAchaLot : public TfrmLookup {
    Q_OBJECT
  public:
    explicit TfrmAchaLot(TdmAchaLot* Dm, QWidget* parent = nullptr);
    ~TfrmAchaLot() override;

    bool LocalizaLote(QString& CodFil, QString& Sequen, QString& FilFor, QString& CodFor, QString& NomFor,
                      QString& UltNomFor, QString& FilMat, QString& CodMat, QString& NumLot, QString& CodCor,
                      QString& CodTam, QString& FlgPon, double& PerAba, bool AbreSemLote,
                      bool SoEstoquesAtivos);
    bool LocalizaLoteSimples(QString& CodFil, QString& Sequen, QString& FilFor, QString& CodFor,
                             QString& NomFor, QString& UltNomFor, QString& FilMat, QString& CodMat,
                             QString& NumLot, QString& CodCor, QString& CodTam, QString& FlgPon,
                             bool AbreSemLote, bool SoEstoquesAtivos);
    bool LocalizaLote(TArgumentosLote& A, bool AbreSemLote, bool SoEstoquesAtivos);

    TAchaLot& Regras() { return regras_; }
    TdmAchaLot& Dm() const { return *dm_; }
    // "Trazer lotes inativos" may be ticked in the next call.
    bool FPermiteLotesInativos = false;

    void Pesquisar() override;
    void Escolher() override;
    // The controls into the rule's filters, and back.
    void LeFiltros();
    void MostraFiltros();

    QCheckBox *ckCompra, *ckFornecedor, *ckRefPro, *ckLote, *ckValidade, *ck_SomenteSaldoPositivo,
        *ck_LotesInativos;
    QLineEdit *edNroSerie, *edNroNota, *edSubserie, *cdCodFor, *edNomFor, *edUltNom, *cdRefPro, *edDesMat,
        *edEspMat, *edNomDiv, *edNomSub, *edNumLot;
    QToolButton *btCodFor, *btRefPro;
    TMapListCombo* cbFilFor;
    TDataFiltro *edInicial, *edFinal;
    QComboBox* dbOrdenar;
    QPushButton *btPesquisar, *btOk;
    TwwDBGrid *GridLotes, *GridSaldo;

  protected:
    void AoFechar() override;
    bool PodeEscolher() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool Dialogo();
    void PintaGrupos();

    TdmAchaLot* dm_;
    TAchaLot regras_;
    bool mostrando_ = false, pesquisando_ = false;
};

extern TfrmAchaLot* frmAchaLot;
TfrmAchaLot& AchaLot();

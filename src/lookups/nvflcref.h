#pragma once
// "Pesquisa Grades": the reference search by colour and size. The product of a typed code as a
// cross table, colours down and sizes across, each cell with its price and real stock; the
// detail of the current grade item; for products sold by batch, the batches frame where one
// batch and one balance are ticked. One instance for the whole run.

#include "lookups/NVFLookup.h"
#include "lookups/NVULCREF.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class TfreLotes;
class TwwDBGrid;

class TfrmAchaRef : public TfrmLookup {
    Q_OBJECT
  public:
    // Db: the connection of the batches frame (null: the shared one).
    explicit TfrmAchaRef(TdmAchaRef* Dm, TCustomConnection* Db = nullptr, QWidget* parent = nullptr);
    ~TfrmAchaRef() override;

    int LocalizaReferencia(QString& RefPro, QString& NomeImagem, QString& NumeroLote,
                           QString& FilialFornecedorLote, QString& CodigoFornecedorLote,
                           QString& FilialReserva, double Quantidade, const QString& FilialEstoque,
                           const QString& FilPre, int CodPre, const QString& FilPgt, const QString& CodPgt,
                           bool IgnoraValidacoes, bool AvisaNaoEncontrado);

    TAchaRef& Regras() { return regras_; }
    TdmAchaRef& Dm() const { return *dm_; }

    void Pesquisar() override {}
    // "O&K": the current cell chosen; closes with OK when it names a grade item.
    void Escolher() override;
    // The current cell changed (Real) or is taken as chosen.
    void CelulaAtual(bool Real);
    // A tick in a grid of the batches frame (single choice).
    void MarcaLote(bool Saldo, bool Valor);

    QLineEdit *eddesc, *edesp;
    QWidget* pnDetalhe;
    QLabel *lbREFPRO, *lbPROMOC, *lbQTDEST, *lbRESERV, *lbSALREA, *lbEmbalagens;
    TwwDBGrid* gd_Referencia;
    QWidget* pnLotes;
    TfreLotes* freLotes1;
    QPushButton *btCancelar, *btOK;

  protected:
    bool PodePesquisar() const override { return false; }
    bool PodeEscolher() const override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    int Dialogo();
    void Detalhe(bool Habilitado);
    void LiberaMarcas();

    TdmAchaRef* dm_;
    TAchaRef regras_;
    bool emDialogo_ = false;
};

extern TfrmAchaRef* frmAchaRef;
// The process-wide dialog, created (with its data module) on first use.
TfrmAchaRef& AchaRef();

#pragma once
// The batches frame of a grade item: its active batches above (with their supplier and total
// balance) and the balances per branch and warehouse of the current batch below. Embedded
// read-only in the grade search; the box hides the batches whose balances sum to 0 or less.

#include "lookups/NVDLOTPSQ.h"
#include "platform/Formulario.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class TwwDBGrid;

class TfreLotes : public TFormulario<QWidget> {
    Q_OBJECT
  public:
    // Db: the connection of the frame's queries (null: the shared one).
    explicit TfreLotes(TCustomConnection* Db = nullptr, QWidget* parent = nullptr);
    ~TfreLotes() override;

    // The batches of one grade item and the balances of the first shown.
    void AbreLotes(const QString& FilMat, const QString& CodMat, const QString& CodCor, const QString& CodTam,
                   bool SoEstoquesAtivos);
    // Reloads the balances of the current batch.
    void AbreSaldosLote(bool SoEstoquesAtivos);

    // What the embedding form may replace: the current batch changed, the box changed.
    std::function<void()> GridLotesRowChanged;
    std::function<void()> ck_SomenteSaldoPositivoClick;

    TdmLotes& Dm() { return dm_; }

    QCheckBox* ck_SomenteSaldoPositivo;
    QGroupBox *gbLote, *gbSaldo;
    TwwDBGrid *GridLotes, *GridSaldo;

  private:
    TdmLotes dm_;
    bool abrindo_ = false;
};

#pragma once
// Data of the batches frame: the active batches of one grade item with their total balance,
// and the balances per branch and warehouse of the current batch.

#include "platform/Query.h"

class TdmLotes {
  public:
    explicit TdmLotes(TCustomConnection* Db = nullptr);
    TdmLotes(const TdmLotes&) = delete;
    TdmLotes& operator=(const TdmLotes&) = delete;

    TUniQuery qr_Lote; // VIRTUAL, the batch and its supplier, SALDO
    TDataSource ds_Lote{&qr_Lote};
    TUniQuery qr_SaldoLote; // VIRTUAL, TV_SLT.*, DESMUL
    TDataSource ds_SaldoLote{&qr_SaldoLote};

    // The batches of the grade item and the balances of the first; SomentePositivo hides the
    // batches whose balances sum to 0 or less. A failure is shown ("Não foi possível abrir a
    // consulta. Erro: ...") and the action aborted.
    void AbreLotes(const QString& FilMat, const QString& CodMat, const QString& CodCor, const QString& CodTam,
                   bool SoEstoquesAtivos, bool SomentePositivo);
    // The balances of the current batch (non-zero ones, of active warehouses when asked).
    void AbreSaldosLote(bool SoEstoquesAtivos);
    // Switches the "SALDO > 0" filter without a new query.
    void FiltraPositivos(bool SomentePositivo);
    bool SoEstoquesAtivos() const { return soAtivos_; }

  private:
    TCustomConnection* Conexao() const;
    TCustomConnection* db_;
    bool soAtivos_ = false;
};

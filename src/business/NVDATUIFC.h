#pragma once
// Data module of the supplier-tax update: the working selection, the queue, look-ups and the
// simulated purchase, all on the shared connection.

#include "platform/Query.h"

class TdmAtualizaIFC {
  public:
    // Null: the shared connection (dmGeral->Db).
    explicit TdmAtualizaIFC(TCustomConnection* conexao = nullptr);
    ~TdmAtualizaIFC();
    TdmAtualizaIFC(const TdmAtualizaIFC&) = delete;
    TdmAtualizaIFC& operator=(const TdmAtualizaIFC&) = delete;

    TCustomConnection* Db() const { return FDb; }

    TUniQuery qr_IFC;      // the working selection, replaced at each use
    TUniQuery qr_MIFC;     // queue rows
    TUniQuery qr_Auxiliar; // look-ups and statements
    TUniQuery qr_PXF;      // the simulated purchase of one grade from one supplier

  private:
    TCustomConnection* FDb;
};

// The one instance created at program start (the first one created).
extern TdmAtualizaIFC* dmAtualizaIFC;

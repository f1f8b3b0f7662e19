#pragma once
// Data of the supplier-reference chooser: the grade items that carry one supplier's
// reference, with the tick column of the choice.

#include "platform/Query.h"

#include <vector>

class TdmBuscaProdRef {
  public:
    explicit TdmBuscaProdRef(TCustomConnection* Db = nullptr);
    TdmBuscaProdRef(const TdmBuscaProdRef&) = delete;
    TdmBuscaProdRef& operator=(const TdmBuscaProdRef&) = delete;

    // VIRTUAL, CODMAT, DESMAT, REFPRO, DESDIV, DESSUB (ticks stay in the cache; nothing is
    // ever written)
    TQuery qr_Produto;
    TDataSource ds_Produto{&qr_Produto};

    // The items of the supplier's reference, by description; the number listed.
    int AbreItens(const QString& FilFor, const QString& CodFor, const QString& RefFor);

    std::vector<TDataSet*> DataSets() { return {&qr_Produto}; }

  private:
    TCustomConnection* db_;
};

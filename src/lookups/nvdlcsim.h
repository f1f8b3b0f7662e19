#pragma once
// Data of the similar-products search: the grade items registered as similar to one item.

#include "platform/Query.h"

class TdmAchaSimilar {
  public:
    explicit TdmAchaSimilar(TCustomConnection* Db = nullptr);
    TdmAchaSimilar(const TdmAchaSimilar&) = delete;
    TdmAchaSimilar& operator=(const TdmAchaSimilar&) = delete;

    TQuery Similares; // SIM.*, the item's and the similar item's columns (SIMREFPRO ...)
    TDataSource SrcSimilares{&Similares};

    void Abre(const QString& RefPro);
    void Fecha() { Similares.Close(); }
    // SIMREFPRO of the current row; empty when the list is empty.
    QString ReferenciaAtual() const;

  private:
    TCustomConnection* db_;
};

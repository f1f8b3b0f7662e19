#pragma once
// A state of a tax document: its origin or its destination.

#include "business/NVUImpostosValidacao.h"

class TImpostosUF {
  public:
    explicit TImpostosUF(TImpostosValidacao* validacao) : FImpostosValidacao(validacao) {}
    TImpostosUF(const TImpostosUF&) = delete;
    TImpostosUF& operator=(const TImpostosUF&) = delete;

    const QString& SiglaUF() const { return FSiglaUF; }
    // A blank code is reported and the previous one kept.
    void SetSiglaUF(const QString& sigla);
    bool Valida();

    double AliquotaInterestadual = 0;
    double AliquotaInterna = 0;
    bool NormaInterna = false;
    double AliquotaImportados = 0;
    double AliquotaFCP = 0;
    bool BaseMajorada = true;

  private:
    TImpostosValidacao* FImpostosValidacao;
    QString FSiglaUF;
};

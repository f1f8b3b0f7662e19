#pragma once
// Nature of operation of a tax document.

#include "business/NVUImpostosValidacao.h"
#include "foundation/NVUEnumeradores.h"

class TImpostosNatureza {
  public:
    explicit TImpostosNatureza(TImpostosValidacao* validacao) : FImpostosValidacao(validacao) {}
    TImpostosNatureza(const TImpostosNatureza&) = delete;
    TImpostosNatureza& operator=(const TImpostosNatureza&) = delete;

    // A type without a known code is reported.
    bool Valida();
    // Whether the nature is an output (sale side) operation.
    bool EhSaida() const;

    bool Tributada = true;
    QString TextoServin;
    TEnumTipoNatureza Tipo = TEnumTipoNatureza::V;
    QString CSTNormal;
    QString CSTSubstituicao;
    QString CFOPInterno;
    QString CFOPInterestadual;
    bool Financeira = false;
    bool ConsumoLocal = false;
    bool ConsumidorFinal = false;
    QString CSTPIS;
    QString CSTCOFINS;

  private:
    TImpostosValidacao* FImpostosValidacao;
};

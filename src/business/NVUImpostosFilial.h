/*
 * Describes a branch by its state, tax regime, rates and switches, all plain fields the caller
 * fills in. Valida looks at the state only, so the other fields keep their defaults unnoticed when
 * they are not set. A document owns its branches through unique pointers, so each one must be a
 * separate heap object.
 */
#pragma once
// Issuing branch of a tax document (also the destination branch of a transfer).

#include "business/Currency.h"
#include "business/NVUImpostosValidacao.h"
#include "foundation/NVUEnumeradores.h"

class TImpostosFilial {
  public:
    explicit TImpostosFilial(TImpostosValidacao* validacao) : FImpostosValidacao(validacao) {}
    TImpostosFilial(const TImpostosFilial&) = delete;
    TImpostosFilial& operator=(const TImpostosFilial&) = delete;

    // A blank state is reported.
    bool Valida();

    QString UF;
    bool BaseICMSMajorada = false;
    bool ReducaoConsumidorFinal = true;
    bool IncluiIPIBaseICMS = false;
    bool SubstitutoTributario = false;
    quint8 RegimeTributario = 0; // 0 "S" (Simples), 1 other, 2 "R", 3 "E"
    TEnumRegimeEspecial RegimeEspecial = TEnumRegimeEspecial::Nao;
    double PercentualDespesaVariavel = 0;
    double PercentualDespesaFixa = 0;
    bool ContribuinteIPI = true;
    Currency AliquotaPIS;
    Currency AliquotaCOFINS;
    bool PermiteCreditoSimples = true;
    Currency AliquotaCreditoSimples;
    TEnumTributacaoSimples TributacaoSimples = TEnumTributacaoSimples::Nenhum;
    QString ObservacaoST;
    TEnumTipoComercio TipoComercio = TEnumTipoComercio::Varejo;
    bool DestacaIPITransferencia = false;
    QString CNPJ;
    Currency ValorMinimoRetencao;
    Currency AliquotaPISRetencao;
    Currency AliquotaCOFINSRetencao;
    Currency AliquotaCSLLRetencao;
    bool SempreRevenda = false;

  private:
    // Borrowed: the branch never frees the collector, which must still exist when Valida is
    // called.
    TImpostosValidacao* FImpostosValidacao;
};

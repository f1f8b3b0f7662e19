#pragma once
// State (ICMS) data of a product in one state.

#include "business/NVUImpostosValidacao.h"
#include "foundation/NVUEnumeradores.h"

#include <array>

class TImpostosEstaduais {
  public:
    explicit TImpostosEstaduais(TImpostosValidacao* validacao) : FImpostosValidacao(validacao) {}
    TImpostosEstaduais(const TImpostosEstaduais&) = delete;
    TImpostosEstaduais& operator=(const TImpostosEstaduais&) = delete;

    // The ICMS CSTs that carry a benefit code, in the order of CodigosBeneficio.
    static const std::array<const char*, 11> CSTsBeneficio;
    // Benefit code of a two-digit ICMS CST; empty for a CST without one.
    QString CodigoBeneficioCST(const QString& cst) const;

    double PercentualMVA = 0;
    TEnumRegimeEspecial RegimeEspecial = TEnumRegimeEspecial::Nao;
    double PercentualReducao = 0;
    double PercentualReducaoInterna = 0; // wins over every other reduction
    TEnumCalculoSubstituicao CalculoSubstituicao = TEnumCalculoSubstituicao::Outro;
    TEnumTipoTributacao TipoTributacao = TEnumTipoTributacao::Nenhum;
    double AliquotaICMS = 0;
    double PercentualReducao7 = 0;
    double PercentualReducao12 = 0;
    double PercentualReducaoMVASimples = 0;
    TEnumTipoReducao TipoReducao = TEnumTipoReducao::C;
    double PercentualReducaoConsumidor = 0;
    TEnumAplicacaoReducao AplicacaoReducao = TEnumAplicacaoReducao::Outro; // every operation
    double AliquotaICMSEspecial = 0;
    bool RegimeEspecialImportados = false;
    bool ReduzBaseST = false;
    double AliquotaFCP = 0;
    std::array<QString, 11> CodigosBeneficio; // CST 00, 10, 20, 30, 40, 41, 50, 51, 60, 70, 90
    double PercentualDiferimento = 0;
    double PercentualReducaoBaseDIFAL = 0;
    double MVAAjustada4 = 0;
    double MVAAjustada7 = 0;
    double MVAAjustada12 = 0;

  private:
    [[maybe_unused]] TImpostosValidacao* FImpostosValidacao; // kept like every model object's
};

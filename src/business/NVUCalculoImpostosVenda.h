#pragma once
// Tax engine of sales and of every nature that is not an import: classifies the document and its items,
// chooses the CST/CSOSN and CFOP codes and computes ICMS, ST, FCP, DIFAL, IPI, PIS, COFINS, ISS, the
// federal retentions, commission, expenses and profit of each item.

#include "business/NVUCalculoImpostosClass.h"

class TCalculoImpostosVenda : public TCalculoImpostosClass {
  public:
    using TCalculoImpostosClass::TCalculoImpostosClass;

    // The item's profit after costs, taxes, commission and expenses.
    double ValorLiquidoItem(TImpostosItemDocumento* item) override;
    void ValidaAliquotaICMS() override;

    // Document parameters
    void DefineContribuinte() override;
    void DefineConsumidorFinal() override;
    void DefineOperacaoInterna() override;
    void DefineIndicadorIPI() override;
    void DefineNaturezaTributada() override;
    void DefineCreditoSimples() override;
    void DefineRegraUFDestino() override;
    void DefineParametrosDocumento() override;

    // Item parameters
    void DefineIndicadorST(TImpostosItemDocumento* item) override;
    void DefineModalidadeST(TImpostosItemDocumento* item) override;
    void DefineTributacaoItem(TImpostosItemDocumento* item) override;
    void DefineMVA(TImpostosItemDocumento* item) override;
    void DefineReducaoBaseICMS(TImpostosItemDocumento* item) override;
    void DefineAliquotaICMS(TImpostosItemDocumento* item) override;
    void DefineParametrosItens() override;

    // Codes
    void DefineCSTICMS() override;
    void DefineCSTIPI() override;
    void DefineCSTPIS() override;
    void DefineCSTCOFINS() override;
    void DefineCFOP() override;

    // Amounts
    void AntesCalculo() override {}
    void CalculaIPI() override;
    void CalculaICMS() override;
    void CalculaICMSSTRetido(TImpostosItemDocumento* item) override;
    // Interstate difference of an interstate sale to a final consumer that is not a contributor.
    virtual void CalculaDIFAL();
    void CalculaISS() override;
    void CalculaCustosComissao() override;
    void CalculaRetencoes() override;

    // The whole run: the base's checks and parameters, codes, taxes, CFOP, costs, totals and remarks.
    void CalculaImpostos() override;

    // Interstate rate between the document's states: the destination's own rate when given (or always,
    // with IgnoraRegiaoAliquota), else 7 from the South and Southeast (but ES) to the other regions and
    // ES, 12 otherwise.
    Currency AliquotaInterestadualRegiao() const;

  private:
    // Shared by the CST of PIS and of COFINS: the nature's code where it applies, else the product's.
    QString CSTPISCOFINS(const QString& cstNatureza, const TImpostosItemDocumento* item) const;
    // Valor / (1 - aliquotas / 100); a rate sum of 100 % or more is reported for the item and gives 0.
    double BasePorDentro(double valor, double aliquotas, const TImpostosItemDocumento* item,
                         const char* passo);
};

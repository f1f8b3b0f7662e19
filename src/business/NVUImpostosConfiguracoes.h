/*
 * Holds the options of one tax calculation as plain fields that the caller writes directly,
 * without any check. The consumer-sale partner key is the exception: it goes through a setter that
 * reports a blank value to the collector given at construction.
 */
#pragma once
// Switches of a tax calculation, filled by the caller from its configuration.

#include "business/Currency.h"
#include "business/NVUImpostosValidacao.h"

class TImpostosConfiguracoes {
  public:
    // The collector is borrowed, not owned, so it has to outlive this object.
    explicit TImpostosConfiguracoes(TImpostosValidacao* validacao) : FImpostosValidacao(validacao) {}
    TImpostosConfiguracoes(const TImpostosConfiguracoes&) = delete;
    TImpostosConfiguracoes& operator=(const TImpostosConfiguracoes&) = delete;

    const QString& ChaveParceiroVendaAoConsumidor() const { return FChaveParceiroVendaAoConsumidor; }
    // A blank key is reported and not stored.
    void SetChaveParceiroVendaAoConsumidor(const QString& chave);

    bool UsaImpostosUFDestino = true;
    bool DispensaTesteNatureza = false;
    bool ValidaCodEnquadramentoIPI = false;
    bool ValidaCEST = false;
    double PercentualPartilhaICMS = 0;
    // Percentages are written as whole numbers, 90 meaning 90%; this and the next field start at
    // 90, not 0, when the caller sets nothing.
    double PercentualIPITransferencia = 90;
    double PercentualIPIAtacado = 90;
    bool ClienteRevendaSemIE = false;
    bool ConsumidorFinalSempre = false;
    bool MostraSTRetidoObservacao = true;
    bool BaseDuplaICMS = false;
    bool CSTTributadoTransferencia = false;
    Currency AliquotaICMSImportacao;
    Currency PercentualDiferimentoImportacao;
    QString NumeroTTD;
    bool STImportacao = false;
    bool IPIBaseSemDescontos = false;
    double AliquotaContribuinteInterna = 0;
    bool SemDIFAL = false;
    bool CST51ParaSimples = false;
    bool CalculaICMSImportacao = false;
    bool IgnoraRegiaoAliquota = false;
    bool DesoneracaoSomenteSUFRAMA = false;
    bool CSOSNAlternativoST = false;
    bool BaseDuplaDIFAL = false;

  private:
    TImpostosValidacao* FImpostosValidacao;
    // Stays empty until the setter accepts a key.
    QString FChaveParceiroVendaAoConsumidor;
};

#pragma once
// The tax calculation service: the one entry point through which a sales document's taxes are computed.
// The caller fills the configuration and the document (with its parties and items) with the service's
// collector, calls Calcula and reads the results back from the same objects.

#include "business/NVUCalculoImpostosClass.h"

#include <memory>

class TImpostos {
  public:
    TImpostos();
    ~TImpostos();
    TImpostos(const TImpostos&) = delete;
    TImpostos& operator=(const TImpostos&) = delete;

    // Owned: setting one frees the one it replaces.
    TImpostosConfiguracoes* Configuracoes() const { return FConfiguracoes.get(); }
    void SetConfiguracoes(TImpostosConfiguracoes* configuracoes);
    TImpostosDocumento* Documento() const { return FDocumento.get(); }
    void SetDocumento(TImpostosDocumento* documento);
    // The collector every model object of the calculation is created with.
    TImpostosValidacao* ImpostosValidacao() const { return FImpostosValidacao.get(); }
    // The engine of the last run; null before the first.
    TCalculoImpostosClass* CalculoImpostos() const { return FCalculoImpostos.get(); }
    // True only after a run that ended without failure.
    bool Calculado() const { return FCalculado; }

    // Computes the document's taxes with the sale engine, or the import engine for imports (nature type
    // 14). A document without items is left as it is. Every failure reaches the caller as one Exception
    // whose text lists the collected messages (at most 999), errors first. Each run starts from the
    // caller's inputs: the results, remarks and messages of a previous run are cleared first; messages the
    // model collected while it was being filled stay and fail the run.
    void Calcula();

  private:
    // Drops the messages of the previous run, keeping those collected since.
    void DescartaMensagensDaExecucaoAnterior();

    // Declared in reverse order of destruction: configuration, document, engine, collector.
    std::unique_ptr<TImpostosValidacao> FImpostosValidacao;
    std::unique_ptr<TCalculoImpostosClass> FCalculoImpostos;
    std::unique_ptr<TImpostosDocumento> FDocumento;
    std::unique_ptr<TImpostosConfiguracoes> FConfiguracoes;
    bool FCalculado = false;
    int FMensagensDaExecucao = 0; // messages in the collector when the last run ended
};

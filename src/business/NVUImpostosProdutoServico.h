#pragma once
// Tax profile of what an item sells: a product or a service.

#include "business/NVUImpostosEstaduais.h"
#include "business/NVUImpostosFederais.h"

#include <memory>

// Import duty data of a product.
class TImpostoImportacao {
  public:
    double AliquotaII = 0;
};

// Municipal data of a service.
class TImpostosMunicipais {
  public:
    double AliquotaISS = 0;
};

class TImpostosProdutoServico {
  public:
    explicit TImpostosProdutoServico(TImpostosValidacao* validacao) : FImpostosValidacao(validacao) {}
    virtual ~TImpostosProdutoServico();
    TImpostosProdutoServico(const TImpostosProdutoServico&) = delete;
    TImpostosProdutoServico& operator=(const TImpostosProdutoServico&) = delete;

    // Reports missing federal or origin-state data.
    virtual bool Valida();

    // The parts below are taken over; setting one frees the one it replaces.
    TImpostosEstaduais* EstaduaisOrigem() const { return FEstaduaisOrigem.get(); }
    void SetEstaduaisOrigem(TImpostosEstaduais* dados);
    // The destination-state data; the origin data when none was given (origin and destination the same).
    TImpostosEstaduais* EstaduaisDestino() const {
        return FEstaduaisDestino ? FEstaduaisDestino.get() : FEstaduaisOrigem.get();
    }
    void SetEstaduaisDestino(TImpostosEstaduais* dados);
    TImpostosFederais* Federais() const { return FFederais.get(); }
    void SetFederais(TImpostosFederais* dados);
    TImpostoImportacao* ImpostoImportacao() const { return FImpostoImportacao.get(); }
    void SetImpostoImportacao(TImpostoImportacao* dados);

    // What the last purchase brought in, for the sold quantity.
    double BaseICMSSTRetido = 0;
    double ValorICMSSTRetido = 0;
    double BaseIPIEntrada = 0;
    double ValorIPIEntrada = 0;
    double FreteEntrada = 0;
    double ValorICMSEntrada = 0;
    TEnumOrigemProduto Origem = TEnumOrigemProduto::Nenhum;
    bool ProducaoPropria = false; // CFOP x101 instead of x102
    QString CEST;
    bool STRetidoFornecedor = false;

  protected:
    TImpostosValidacao* FImpostosValidacao;

  private:
    std::unique_ptr<TImpostosEstaduais> FEstaduaisOrigem;
    std::unique_ptr<TImpostosEstaduais> FEstaduaisDestino;
    std::unique_ptr<TImpostosFederais> FFederais;
    std::unique_ptr<TImpostoImportacao> FImpostoImportacao;
};

class TImpostosProduto : public TImpostosProdutoServico {
  public:
    using TImpostosProdutoServico::TImpostosProdutoServico;
    // Any exception during the check counts as a failed check.
    bool Valida() override;
};

class TImpostosServico : public TImpostosProdutoServico {
  public:
    using TImpostosProdutoServico::TImpostosProdutoServico;
    ~TImpostosServico() override;
    // Also reports missing municipal data; any exception counts as a failed check.
    bool Valida() override;

    TImpostosMunicipais* ImpostosMunicipais() const { return FImpostosMunicipais.get(); }
    void SetImpostosMunicipais(TImpostosMunicipais* dados);

  private:
    std::unique_ptr<TImpostosMunicipais> FImpostosMunicipais;
};

/*
 * Holds the partner data that a tax calculation reads, with errors going to a collector supplied
 * at construction. The key is private so that it passes the setter's test; the other fields are
 * freely writable.
 */
#pragma once
// Partner (customer) of a tax document.

#include "business/NVUImpostosValidacao.h"
#include "foundation/NVUEnumeradores.h"

class TImpostosParceiro {
  public:
    explicit TImpostosParceiro(TImpostosValidacao* validacao) : FImpostosValidacao(validacao) {}
    TImpostosParceiro(const TImpostosParceiro&) = delete;
    TImpostosParceiro& operator=(const TImpostosParceiro&) = delete;

    const QString& ChaveParceiro() const { return FChaveParceiro; }
    // A blank key is reported and not stored.
    void SetChaveParceiro(const QString& chave);
    // Returns false while no key has been accepted, since a refused set leaves the key as it was,
    // initially empty.
    bool Valida();

    bool OptanteSimples = false;
    QString InscricaoEstadual;
    TEnumTipoDocumento TipoDocumento = TEnumTipoDocumento::Outro;
    bool Isento = true;
    TEnumTipoPessoa TipoPessoa = TEnumTipoPessoa::Nenhum;
    int CodigoPais = 1058;
    TEnumTipoEntidade TipoEntidade = TEnumTipoEntidade::Outro;
    bool EntidadeIsenta = false;
    QString InscricaoSUFRAMA;
    QString NumeroDocumento;
    bool SemDiferimentoSimples = false;
    bool Contribuinte = false;

  private:
    // Not owned: it must outlive this object, and a null one makes the setter and the check raise.
    TImpostosValidacao* FImpostosValidacao;
    QString FChaveParceiro;
};

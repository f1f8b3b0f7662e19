#pragma once
// The address rules of the partner form over the addresses of TdmParceiro: a new address and its
// number, type and defaults; deleting a new one; deactivating and reactivating; the data that
// follow from the postal code (region, street type, municipality, IBGE code); the state change;
// the main address; the return mark; the city and neighbourhood check the save uses.

#include "partners/NVDCDPAR.h"

#include <QString>
#include <vector>

// The 17-character key of an address: branch of the partner, partner code, branch of the address
// and number, each filled to its width.
QString CodigoEndereco(const QString& FILCLI, const QString& CODCLI, const QString& CODFIL, int NUMEND);
// A street code typed on the address page: 1 or 2 characters are refused (3 or none run the search).
bool CodigoLogradouroAceito(const QString& CodLog);

// One address the main-address combo offers.
struct TEnderecoPrincipal {
    QString ENDCOMPLETO, CODENDERECO;
};

class TEnderecosParceiro {
  public:
    explicit TEnderecosParceiro(TdmParceiro& dm) : dm_(dm) {}

    // A new address of the partner: the first takes the partner's documents, the type "SEDE"
    // (company) or "RESIDÊNCIA" (person) and the three flags "T"; a later one is numbered one above
    // UltimoNumero (the highest of the working branch), takes the type "End. " + its number and the
    // flags "F". An existing address without type stops it ("Informe os dados do endereço.").
    void NovoEndereco(int& UltimoNumero, const QString& FilialAtual);
    // The highest number of the partner's addresses created in the branch, at least 1.
    int UltimoNumero(const QString& FilialAtual);
    // The address list of the limits tab (EnderecoLim) rebuilt from the addresses: one row each,
    // described by its type (" --> Desativado" after a deactivated one; none for a type TD_END
    // lacks); the current address's number stays current in the list.
    void MontaListaEnderecos();
    // Deletes the current address when it was added since the load; false (after the message)
    // for a stored one.
    bool ExcluiEndereco();
    // Deactivates an active address, reactivates a deactivated one; false when refused (an open
    // invoice billed to it, or the partner's main address).
    bool AlternaAtivacao();
    // Writes an active type into the current address; a deactivated type is refused and the old
    // type (stored address) or none (new address) comes back. False when refused.
    bool EscolheTipo(const QVariant& CodigoTipo);

    // The data that follow from the postal code of the current address. False: the code was too
    // short (message given); an empty code does nothing.
    bool PreencheMunicipio(const QString& TextoCep);
    // The region of a postal code (TD_REG.CODTAB and its name); false when no active range holds it.
    bool RegiaoDoCep(const QString& Cep, int& Codigo, QString& Nome);

    // The state of the current address changed to UF while the IBGE municipality shown belongs to
    // EstadoIBGE: a different, non-blank state clears the IBGE code and the city.
    void EstadoAlterado(const QString& UF, const QString& EstadoIBGE);
    // The state left blank: the IBGE code is cleared.
    void EstadoDeixado(const QString& UF);
    // The leading and trailing blanks of the complement go.
    void AparaComplemento();
    // The return mark of the current address by its description ("<Endereço OK>" clears it).
    void EscolheARC(const QString& Descricao);

    // The addresses offered as main address (the active ones), after filling the missing texts.
    std::vector<TEnderecoPrincipal> EnderecosPrincipais();
    // The partner's main address becomes the address with this key.
    bool EscolhePrincipal(const QString& CodigoEnderecoEscolhido);

    // The current preferred-address row takes the partner's address (branch and number) and the
    // working branch as the branch that created it; FILPRE is the branch it is preferred for.
    void EscolheEnderecoPreferencial(const QString& FilEnd, int NumEnd, const QString& FilialAtual);
    void EscolheFilialPreferencial(const QString& FilPre);

    // Whether a neighbourhood (Tipo "B") or a city (other Tipo) is registered; names compared in
    // upper case, the city also without accents; a blank city or state does not restrict.
    bool ExisteCidadeBairro(QChar Tipo, const QString& Cidade, const QString& Estado, const QString& Bairro);

  private:
    void CompletaTextos();
    TdmParceiro& dm_;
};

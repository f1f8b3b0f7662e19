#pragma once
// The partners a partner points to (the linked partner, the default sale indicator and the
// guarantor), each confirmed through the partner search and remembered as last confirmed, and
// the partner's credit references numbered one after the other, over TdmParceiro.

#include "partners/NVDCDPAR.h"

#include <QString>
#include <functional>
#include <optional>

enum class TTipoVinculo { Vinculo, Indicador, Fiador };

// One of the three pairs as the form shows it.
struct TParVinculo {
    QString Filial, Codigo, Nome;
};

class TVinculosParceiro {
  public:
    explicit TVinculosParceiro(TdmParceiro& dm) : dm_(dm) {}

    // The search of the kind (the partner search for the link and the guarantor, the indicator
    // search for the indicator): a key naming one partner comes back at once, otherwise the
    // dialog runs. False when nothing was chosen.
    std::function<bool(TTipoVinculo, QString& Filial, QString& Codigo)> Localiza;

    // The key last confirmed of each kind (the load sets it from the partner row).
    void DefineConfirmado(TTipoVinculo Tipo, const QString& Filial, const QString& Codigo);

    // Confirms a branch and a code (both empty from the search button): the partner found gets
    // its name shown, is remembered and written into the partner row; none found clears the pair.
    TParVinculo Confirma(TTipoVinculo Tipo, const QString& Filial, const QString& Codigo);
    // Leaving the code field: the same key as last confirmed does nothing (nullopt); another one
    // is confirmed with the code right-aligned to 6.
    std::optional<TParVinculo> CodigoDeixado(TTipoVinculo Tipo, const QString& Filial,
                                             const QString& CodigoDigitado);

  private:
    TQuery& consulta(TTipoVinculo Tipo);
    TdmParceiro& dm_;
    QString filial_[3], codigo_[3];
};

// The credit references of the partner (qr_RFC): numbered from the highest stored number, each
// name once, the e-mail with its at sign; the row events are installed for the object's life.
class TReferenciasParceiro {
  public:
    explicit TReferenciasParceiro(TdmParceiro& dm);
    ~TReferenciasParceiro();
    TReferenciasParceiro(const TReferenciasParceiro&) = delete;
    TReferenciasParceiro& operator=(const TReferenciasParceiro&) = delete;

    // The counter from the stored references (0 without any); run after the data set opens.
    void Abriu();
    int Contador() const { return contador_; }
    void Inclui();
    void Exclui();
    // Leaving the note editor of the current reference (being edited): the note is kept as the
    // plain text of the rich text typed.
    void NotaDeixada();

  private:
    void AntesIncluir();
    void AntesGravar();
    void AposGravar();
    TdmParceiro& dm_;
    int contador_ = 0;
    bool numerando_ = false;
};

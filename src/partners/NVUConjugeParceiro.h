#pragma once
// The spouse of a natural person chosen among the registered partners: the checks of the choice
// and the spouse data copied from the chosen partner into the partner row and its credit-bureau
// row. The form gives the partner search and where to put the focus after a refusal.

#include "partners/NVDCDPAR.h"

#include <functional>

class TConjugeParceiro {
  public:
    explicit TConjugeParceiro(TdmParceiro& dm) : dm_(dm) {}

    // The partner search: answers at once when the key names a partner, otherwise lets the user
    // choose; false when nothing was chosen.
    std::function<bool(QString& Filial, QString& Codigo)> Localiza;
    // Focus after a refusal: "cb_FilCon" (the spouse's branch) or "cd_CodCon" (its code).
    std::function<void(const QString& Controle)> Foca;

    // Links the partner named by the key (or the one the search gives) as spouse. A refused
    // choice puts the whole spouse key back as it was; choosing the current spouse again
    // changes nothing.
    void Vincula(const QString& FilialConjuge, const QString& CodigoConjuge);
    // Empties the spouse key and every spouse datum of the partner and its credit-bureau row.
    void Limpa();

  private:
    void Restaura(const QVariant& Filial, const QVariant& Codigo);
    void Foco(const char* Controle);
    TdmParceiro& dm_;
};

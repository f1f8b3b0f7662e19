#pragma once
// Tax engine of imports: from the foreign unit price, the quantity, the international freight and
// insurance and the exchange rates, the customs value and from it import duty (II), IPI, PIS and COFINS on
// imports, ICMS grossed up by its own rate with its deferral, the sale value of each item and its codes.

#include "business/NVUCalculoImpostosClass.h"

class TCalculoImpostosImportacao : public TCalculoImpostosClass {
  public:
    using TCalculoImpostosClass::TCalculoImpostosClass;

    // ST is charged only for items under ST computed at the destination, from a branch that is not a tax
    // substitute, when imports may carry ST; every other item is taxed normally.
    void DefineModalidadeST(TImpostosItemDocumento* item) override;
    void DefineParametrosItens() override;
    // "ICMS Diferido." and the special regime's number.
    void MontaObservacoesFiscais() override;
    void CalculaImpostos() override;

  private:
    // Numerador / divisor; a zero divisor gives 0, reported with the message when there was something to
    // share (a numerator other than 0).
    double Divide(double numerador, double divisor, const QString& mensagem,
                  const QString& origem = QString());
};

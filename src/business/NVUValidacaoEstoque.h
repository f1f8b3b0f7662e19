#pragma once
// Stock-check record of one product and place of the order screen, and its keyed list.

#include "business/NVUNorvelList.h"

class TValidacaoEstoque : public TNorvelObject {
  public:
    // The key is the order screen's product-and-place key.
    explicit TValidacaoEstoque(const QString& chave);

    QString FILMAT;
    QString CODMAT;
    int CODCOR = 0;
    int CODTAM = 0;
    QString REFPRO;
    QString DESMAT; // DESMAT, a blank and ESPMAT
    QString MEDUNI;
    QString FILLOT;
    QString SEQLOT;
    QString NUMLOT;
    QString FilialReserva; // as shown in the screen's branch combo
    QString DESMUL;
    double QuantidadeSolicitada = 0; // what the order asks for
    double QuantidadeDisponivel = 0; // stock available
    QString FILTIN;
    QString SEQTIN;
    int NUMITE = 0;
};

class TValidacaoEstoqueList : public TNorvelList {
  public:
    // Takes the record over under the given key; returns its position.
    int Adiciona(TValidacaoEstoque* registro, const QString& chave);
    // The record registered under the key; null when the key is not in the index.
    TValidacaoEstoque* Localiza(const QString& chave) const;
};

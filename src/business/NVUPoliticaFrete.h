#pragma once
// Freight policy of the vehicle chosen for a delivery.

#include <QString>
#include <QtGlobal>

// How the policy charges (first letter of DFRE_TIPCOB).
enum TTipoPoliticaFrete : quint8 {
    tpfValorVenda = 0,         // "V": value of the sale; no total is computed
    tpfValorPorEntrega = 1,    // "E": per vehicle load
    tpfValorPorPeso = 2,       // "P": per unit of gross weight
    tpfValorPorQuantidade = 3, // "Q": per unit of item quantity
    tpfValorPorRegiao = 4      // "R": the band value of the delivery region
};

class TPoliticaFrete {
  public:
    TPoliticaFrete() = default;

    // "V", "E", "P", "Q" or "R" as the first letter; anything else, and an empty text, tpfValorVenda.
    static TTipoPoliticaFrete ConverteTipoPolitica(const QString& letra);

    double ValorPorPeso = 0;        // DFRE_VALPES
    double ValorMinimoDesconto = 0; // DFRE_MINDES: total from which the discount applies; 0 = always
    double ValorPorQuantidade = 0;  // DFRE_VALQTD
    double PercentualVenda = 0;     // DFRE_PERVEN: only validated
    double ValorPorEntrega = 0;     // DFRE_VALENT
    double PercentualDesconto = 0;  // DFRE_PERDES: discount on the total freight
    double FreteMinimo = 0;         // DFRE_FREMIN
    int Codigo = 0;                 // CODTAB
    QString Descricao;              // DESFRE
    TTipoPoliticaFrete TipoPolitica = tpfValorVenda; // DFRE_TIPCOB
    QString Ativo;                                   // FREATI
};

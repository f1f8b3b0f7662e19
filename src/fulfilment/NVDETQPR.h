#pragma once
// The product label screen's data: the label list of one screen, the price tables its filter
// panel offers with the configured default one, and the search that fills the list.

#include "fulfilment/NVUFontesEtiquetas.h"
#include "platform/Query.h"

#include <vector>

class TdmEtiquetasProd {
  public:
    explicit TdmEtiquetasProd(TCustomConnection* Db);

    struct TTabelaPreco {
        QString Filial;
        int Codigo = 0;
        QString Descricao;
    };
    // The active price tables (TT_TPR with SIGNAT >= 0) in the order of their keys.
    std::vector<TTabelaPreco> TabelasPreco() const;
    // The configuration's default price table; code 0 when none is configured.
    TTabelaPreco TabelaPadrao() const;

    // Builds the source's statement and, unless it is refused, opens the list with it.
    TPesquisaEtiquetas Pesquisa(const TFiltrosEtiqueta& Filtros);
    void Fecha() { DinProduto.Close(); }

    TCustomConnection* Db;
    TQuery DinProduto; // the label list: one row per grade with its labels in QTDETI
};

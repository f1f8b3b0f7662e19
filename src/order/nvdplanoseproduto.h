#pragma once
// The data of the plans-by-product dialog and of the comparison columns of the order's lines:
// one product (qr_Produtos) and every sales plan (qr_Plano) with the product's table and
// promotional prices under it and the figures of one unit under the plan. Each user of the
// data keeps its own instance; rows are never written back.

#include "order/NVUDialogosLucratividade.h"
#include "platform/Query.h"

#include <functional>

// What one computation of the plans gives its caller.
struct TResultadoPlanos {
    double ValorAVista = 0;                       // the entry of the plan with CODEXT "0000000001"
    double TotalPlano1 = 0, PercentualPlano1 = 0; // the plan described as the first comparison column
    double TotalPlano2 = 0, PercentualPlano2 = 0; // the same for the second
};

class TdmPlanoseProduto {
  public:
    explicit TdmPlanoseProduto(TCustomConnection* Conexao);

    TQuery qr_Produtos; // the product of REFPRO (TV_IPR)
    TQuery qr_Plano;    // the plans with the product's prices and the figures of one unit

    // The price of a tint under a price table (0 when it has none).
    using TPrecoTinta = std::function<double(const QString& FILTIN, const QString& SEQTIN)>;

    // Reads the product and the plans under the price table for the working branch FILLOG;
    // false when the reference is not found (nothing else is read).
    bool AbreProduto(const TProdutoPlanos& Produto, const QString& FILLOG);
    // Prices every plan (whatever filter stands) at its own prices; Titulo1 and Titulo2 are the
    // titles of the order grid's comparison columns (used when Pedido). The filter by the
    // customer's categories is set afterwards by FiltraCategorias.
    TResultadoPlanos CalculeTotal(bool Pedido, bool Tinta, const QString& FILTIN, const QString& SEQTIN,
                                  const QString& Titulo1 = QString(), const QString& Titulo2 = QString(),
                                  const TPrecoTinta& PrecoTinta = {});
    void FiltraCategorias(const QString& C1, const QString& C2, const QString& C3);

  private:
    TCustomConnection* conexao_;
};

#pragma once
// Data and rules of "Pesquisa Fabricações SelfColor": the paints the SelfColor tinting machine
// made at a branch that no document uses yet (TT_BSC of origin "S", not cancelled, without a
// document), by seller and day; and the lines of the chosen production with its colorants of
// a positive quantity (TT_CSC), as the order screen reads them.

#include "lookups/NVUListasPedido.h"
#include "platform/Query.h"

#include <QDate>
#include <vector>

// The filters of one search: the branch; the seller (FILUSU + CODUSU, 3 + 3 characters) when
// Vendedor is on and the code is not blank; the period when both days are given.
struct TFiltrosSelfColor {
    QString Filial;
    bool Vendedor = false;
    QString CodigoVendedor;
    QDate De, Ate;
    // "De:" later than "Até:", a blank day counting as the earliest of all.
    bool PeriodoInvertido() const;
};

class TdmSelfColor {
  public:
    explicit TdmSelfColor(TCustomConnection* Db = nullptr);
    TdmSelfColor(const TdmSelfColor&) = delete;
    TdmSelfColor& operator=(const TdmSelfColor&) = delete;

    // the productions: CODFIL, ID, FILUSU, CODUSU, DATINC, ATU_EM, VLRMOV, QTDMOV, FLGEST,
    // FILPRE, NUMPED, ITEPED, CODPRE, FILMAT ... PRECOV, APEUSU, REFPRO, DESMAT, ESPMAT, CODEAN
    TUniQuery qr_BaseCor;
    TDataSource ds_BaseCor{&qr_BaseCor};
    // the colorants of the chosen production: CODFIL, ID, NUMITE, COD_COLOR, QTDITE, PRECOV,
    // REFPRO, DESMAT, ESPMAT, CODEAN ...
    TUniQuery qr_Colorantes;
    TDataSource ds_Colorantes{&qr_Colorantes};

    // Lists the free productions of the filters, by branch and number.
    void Pesquisa(const TFiltrosSelfColor& F);
    // The lines of the current production: the production, then its colorants of a positive
    // quantity in item order; empty when it has no such colorant.
    std::vector<TLinhaFabricacao> LinhasProducao();
    void Fecha();

    std::vector<TDataSet*> DataSets() { return {&qr_BaseCor, &qr_Colorantes}; }

  private:
    TCustomConnection* Conexao() const;
    TCustomConnection* db_;
};

extern TdmSelfColor* dmSelfColor;

#pragma once
// Data of the search of stand-alone additional services: the result (its statement rebuilt by
// each search) and the name of the customer chosen in the filters.

#include "lookups/NVULookup.h"
#include "platform/Query.h"

#include <vector>

class TdmConsultaServicosAdicionaisAvulsos {
  public:
    // The queries run on Db (null: the shared connection dmGeral->Db at each use).
    explicit TdmConsultaServicosAdicionaisAvulsos(TCustomConnection* Db = nullptr);
    ~TdmConsultaServicosAdicionaisAvulsos();
    TdmConsultaServicosAdicionaisAvulsos(const TdmConsultaServicosAdicionaisAvulsos&) = delete;
    TdmConsultaServicosAdicionaisAvulsos& operator=(const TdmConsultaServicosAdicionaisAvulsos&) = delete;

    TCustomConnection* Conexao() const;
    // The data sets of the module (they get the database-error hooks).
    std::vector<TDataSet*> DataSets() { return {&qrDin_ConsultaSERAVU, &qr_Cliente}; }

    TUniQuery qrDin_ConsultaSERAVU; // the result, ordered by the stand-alone code
    TDataSource ds_ConsultaSERAVU{&qrDin_ConsultaSERAVU};
    TUniQuery qr_Cliente; // FILCLI, CODCLI, NOMCLI, ULTNOM
    TDataSource ds_Cliente{&qr_Cliente};

    void AbrePesquisa(const TComandoSQL& Comando);
    void AbreCliente(const QString& Filial, const QString& Codigo);
    void Fecha();

  private:
    TCustomConnection* db_;
};

extern TdmConsultaServicosAdicionaisAvulsos* dmConsultaServicosAdicionaisAvulsos;

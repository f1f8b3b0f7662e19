#pragma once
// Data of the query of additional services sold: the result (its statement rebuilt by each
// search), the range of values typed (one row of its own, never written), the change log of
// the service under the cursor and the name of the customer chosen in the filters.

#include "lookups/NVULookup.h"
#include "platform/Query.h"

#include <vector>

// The customer of a filter: FILCLI, CODCLI, NOMCLI, ULTNOM of the partner with that key (the
// query stays empty when there is none). Shared by the searches of services.
void AbreClienteFiltro(TUniQuery& Query, TCustomConnection* Db, const QString& Filial, const QString& Codigo);

class TdmConsultaServicosAdicionais {
  public:
    // The queries run on Db (null: the shared connection dmGeral->Db at each use).
    explicit TdmConsultaServicosAdicionais(TCustomConnection* Db = nullptr);
    ~TdmConsultaServicosAdicionais();
    TdmConsultaServicosAdicionais(const TdmConsultaServicosAdicionais&) = delete;
    TdmConsultaServicosAdicionais& operator=(const TdmConsultaServicosAdicionais&) = delete;

    TCustomConnection* Conexao() const;
    // The data sets of the module (they get the database-error hooks).
    std::vector<TDataSet*> DataSets() {
        return {&qrDin_ConsultaSAV, &qr_ValorSeguro, &qr_LogSAV, &qr_Cliente};
    }

    TUniQuery qrDin_ConsultaSAV; // the result
    TDataSource ds_ConsultaSAV{&qrDin_ConsultaSAV};
    TVirtualTable qr_ValorSeguro; // VALOR1, VALOR2: the range of values
    TDataSource ds_ValorSeguro{&qr_ValorSeguro};
    TUniQuery qr_LogSAV; // FILSAV, SEQSAV, DATOPE, NOMUSU, MSGLOG, newest first
    TDataSource ds_LogSAV{&qr_LogSAV};
    TUniQuery qr_Cliente; // FILCLI, CODCLI, NOMCLI, ULTNOM
    TDataSource ds_Cliente{&qr_Cliente};

    void AbrePesquisa(const TComandoSQL& Comando);
    // The value row, both values 0.00.
    void AbreValores();
    // The log of the result's current service (closed when there is none).
    void AbreLog();
    void AbreCliente(const QString& Filial, const QString& Codigo);
    // Closes the result, the value row, the log and the customer.
    void Fecha();

  private:
    TCustomConnection* db_;
};

extern TdmConsultaServicosAdicionais* dmConsultaServicosAdicionais;

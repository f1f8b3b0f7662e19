#pragma once
// Data of the lost-sales register: the lost sale being recorded (an empty set to append to,
// written through its update object), the product of a reference and the customer.

#include "foundation/NVUUpSQL.h"
#include "platform/Query.h"

#include <vector>

class TdmVendPerd {
  public:
    // The queries run on Db (null: the BDE session's first database, DBGeral, at each use).
    explicit TdmVendPerd(TCustomConnection* Db = nullptr);
    ~TdmVendPerd();
    TdmVendPerd(const TdmVendPerd&) = delete;
    TdmVendPerd& operator=(const TdmVendPerd&) = delete;

    TCustomConnection* Conexao() const;
    // The data sets of the module (they get the database-error hooks).
    std::vector<TDataSet*> DataSets() { return {&qrVendas, &qrDinProduto, &qrDinCliente}; }

    TQuery qrVendas; // TT_VPE, cached
    TDataSource dsVendas{&qrVendas};
    TNORVELUpdateSQL upVendas;
    TQuery qrDinProduto; // TV_IPR_FAST of a reference
    TDataSource dsProduto{&qrDinProduto};
    TQuery qrDinCliente; // TT_CLI of a key, or the consumer-sale customer with VC_FILCLI, VC_CODCLI
    TDataSource dsCliente{&qrDinCliente};

    // The lost-sale set, opened again (empty).
    void AbreVendas();
    // The grade item of a reference; false when there is none.
    bool AbreProduto(const QString& Referencia);
    // The customer of a key; false when there is none.
    bool AbreCliente(const QString& Filial, const QString& Codigo);
    // The configuration's consumer-sale customer; false when it is not registered.
    bool AbreConsumidor();
    bool ProdutoCarregado() const { return qrDinProduto.Active() && !qrDinProduto.IsEmpty(); }
    bool ClienteCarregado() const { return qrDinCliente.Active() && !qrDinCliente.IsEmpty(); }
    // Posts the row and writes it in one transaction on the set's own connection.
    void Grava();
    void Fecha();

  private:
    TCustomConnection* db_;
};

extern TdmVendPerd* dmVendPerd;

#pragma once
// Data of the stand-alone additional-service sale: the service being sold or edited (cached,
// written through its update object, with the payment slip's barcode and typeable line computed
// by the database), the kinds that may be sold on their own with their validity text, and the
// chosen customer with the configuration's consumer-sale customer.

#include "platform/Query.h"

#include <vector>

// The validity of a kind: "Sem Garantia" for unit 0, otherwise the count and its unit (" dia",
// " mes", " ano"; " dias", " meses", " anos" for counts other than 1).
QString TextoValidade(int TipVal, int Valida);
// Days of the validity: the count in days (1), months of 30 days (2), years of 365 days (3);
// 0 for any other unit.
int DiasValidade(int TipVal, int Valida);

class TdmSERAVU {
  public:
    // The queries run on Db (null: the shared connection dmGeral->Db at each use).
    explicit TdmSERAVU(TCustomConnection* Db = nullptr);
    ~TdmSERAVU();
    TdmSERAVU(const TdmSERAVU&) = delete;
    TdmSERAVU& operator=(const TdmSERAVU&) = delete;

    TCustomConnection* Conexao() const;
    // The data sets of the module (they get the database-error hooks).
    std::vector<TDataSet*> DataSets() { return {&qr_ServicoAdicional, &qr_TDSAD, &qr_Cliente, &qr_Cfg}; }

    TUniQuery qr_ServicoAdicional; // TT_SAV with NOMCLI, ULTNOM, DESSAD, VALIDADE, COD_BARRAS, LIN_DIGITAVEL
    TDataSource ds_ServicoAdicional{&qr_ServicoAdicional};
    TUniUpdateSQL up_ServicoAdicional;
    TUniQuery qr_TDSAD; // the kinds sold stand-alone, with DATINI (server time), DESCRICAO and VALIDADE
    TDataSource ds_TDSAD{&qr_TDSAD};
    TUniQuery qr_Cliente; // the customer, with VENDA: the consumer-sale customer's branch and code
    TDataSource ds_Cliente{&qr_Cliente};
    TUniQuery qr_Cfg; // RBPATH: the report folder of the slip's template menu
    TDataSource ds_Cfg{&qr_Cfg};

    // The service with this stand-alone code (an empty code: no row); display formats applied.
    void AbreServico(const QString& CodigoAvulso);
    void AbreTipos();
    // Puts the type list on a kind; false when it is not offered.
    bool PosicionaTipo(const QVariant& CodigoTipo);
    // The customer of that key; false when there is none.
    bool AbreCliente(const QString& Filial, const QString& Codigo);
    // The next stand-alone code: the identifier sequence on the service query's connection.
    QString ProximoCodigoAvulso(int TipoBanco);
    // Writes the cached service in one transaction on the service query's own connection.
    void Grava();
    // The service row has a change not yet written.
    bool TemAlteracoes() const;
    void FormataCampos();
    void Fecha();

  private:
    TCustomConnection* db_;
};

extern TdmSERAVU* dmSERAVU;

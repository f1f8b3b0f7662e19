#pragma once
// Data of the DAV search: the result (its statement rebuilt by each search), the lines of the
// current document, the product data of a reference, the credit-approval reasons and the
// configuration switch of the vehicle data.

#include "lookups/NVULookup.h"
#include "platform/Query.h"

class TdmAchaOrd {
  public:
    // The queries run on Db (null: the BDE session's first database at each use).
    explicit TdmAchaOrd(TCustomConnection* Db = nullptr);
    ~TdmAchaOrd();
    TdmAchaOrd(const TdmAchaOrd&) = delete;
    TdmAchaOrd& operator=(const TdmAchaOrd&) = delete;

    TCustomConnection* Conexao() const;

    TQuery qrDin_Pes; // the result; callers read the chosen document from its current row
    TDataSource SrcPes{&qrDin_Pes};
    TQuery qr_Item; // REFPRO, NOMPRO, NUMITE, QTDITE, VLRITE, FLGEST of one document
    TDataSource ds_Item{&qr_Item};
    TQuery qrBusGrade;   // product data of a reference
    TQuery qr_Aprovacao; // credit-approval reasons of one approval value
    TDataSource ds_Aprovacao{&qr_Aprovacao};
    TQuery qr_Cfg; // USA_PLACA_ORCAMENTO

    void AbrePesquisa(const TComandoSQL& Comando);
    // Closes and opens the result again with the same statement.
    void Reabre();
    // The lines of the result's current document (closed when there is none).
    void AbreItens();
    // The reasons of an approval value ("A" or "R").
    void AbreAprovacao(const QString& Aprova);
    void FechaAprovacao();
    // The vehicle's data are used on the DAV (USA_PLACA_ORCAMENTO not "F").
    bool UsaPlaca();
    // Product data of a reference; false when it names no grade item.
    bool BuscaGrade(const QString& Referencia);

  private:
    void Prepara(TCustomQuery& q);
    TCustomConnection* db_;
};

extern TdmAchaOrd* dmAchaOrd;

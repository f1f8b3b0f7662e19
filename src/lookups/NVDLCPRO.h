#pragma once
// Data of the product search: the result (rebuilt by every search, never written back), the
// producer and supplier names of the filters, the class names, the stock panel and the
// dataset of the order screen's stock grid (filled by the order screen).

#include "lookups/NVULookup.h"
#include "platform/Query.h"

class TdmAchaPro {
  public:
    explicit TdmAchaPro(TCustomConnection* Db = nullptr);
    ~TdmAchaPro();
    TdmAchaPro(const TdmAchaPro&) = delete;
    TdmAchaPro& operator=(const TdmAchaPro&) = delete;

    TCustomConnection* Conexao() const;

    TUniQuery qrDin_Produto;
    TDataSource SrcProduto{&qrDin_Produto};
    TUniQuery Marca; // NOMCLI
    TDataSource SrcMarca{&Marca};
    TUniQuery CFG; // Class1..class4
    TDataSource SrcCFG{&CFG};
    TUniQuery Fornecedor; // NOMCLI, ULTNOM
    TDataSource dsFornecedor{&Fornecedor};
    TUniQuery qr_SaldoEstoque;
    TDataSource ds_SaldoEstoque{&qr_SaldoEstoque};
    TUniQuery qr_SaldoOrder; // the order screen's stock grid
    TDataSource ds_SaldoOrder{&qr_SaldoOrder};
    TUniQuery qrUso; // scratch

    void Abre(TUniQuery& Query, const TComandoSQL& Comando);
    // Opens CFG, Marca and Fornecedor with the filters' keys (the names beside the codes).
    void AbreFiltros(const QString& FilMar, const QString& CodMar, const QString& FilFor,
                     const QString& CodFor);
    // The first value of a one-column look-up; empty when no row.
    QString Valor(const TComandoSQL& Comando);

  private:
    TCustomConnection* db_;
};

extern TdmAchaPro* dmAchaPro;

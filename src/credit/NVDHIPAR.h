#pragma once
// Data of the partner history: the partner searched, its debtor mark, the product of the sales
// filter, the event list built at each search, and the records behind the current event (its
// items or lines, its instalments or attachments, and the record shown by a double-click),
// each loaded through the data dictionary.

#include "lookups/NVULookup.h"
#include "platform/Query.h"

class TdmHistParc {
  public:
    // The queries run on Db (null: the BDE session's first database at each use).
    explicit TdmHistParc(TCustomConnection* Db = nullptr);
    TdmHistParc(const TdmHistParc&) = delete;
    TdmHistParc& operator=(const TdmHistParc&) = delete;

    TCustomConnection* Conexao() const;

    TQuery Parceiro; // NOMCLI, ULTNOM, NUMDOC, FILCLI, CODCLI of the partner (TV_PAR)
    TDataSource SrcParceiro{&Parceiro};
    TQuery qr_Dev;  // the debtor count
    TQuery Produto; // the grade item of the sales filter (TV_IPR)
    TDataSource ds_Produto{&Produto};
    TQuery DimEventos; // the event list
    TDataSource dsEventos{&DimEventos};
    TQuery Itens, Parcelas, Detalhes; // the current event's records
    TDataSource dsItens{&Itens};
    TDataSource dsParcelas{&Parcelas};
    TDataSource dsDetalhes{&Detalhes};

    // Opens the partner; false when there is none.
    bool AbreParceiro(const QString& Filial, const QString& Codigo);
    // The partner has a debtor record that was not excluded.
    bool Devedor(const QString& Filial, const QString& Codigo);
    // Opens the grade item of a reference; false when there is none.
    bool AbreProduto(const QString& Referencia);
    // Opens the event list with the statement (its values bound).
    void AbreEventos(const TComandoSQL& Comando);
    // Closes the event list and the detail grids.
    void FechaEventos();
    // Loads a detail query from the data dictionary's table Tabela restricted by Condicao, and
    // formats its numeric columns.
    void AbreDetalhe(TQuery& Query, const QString& Tabela, const QString& Condicao);
    // The data sets the history owns, for the database-error hooks.
    std::vector<TDataSet*> DataSets();

  private:
    TCustomConnection* db_;
};

extern TdmHistParc* dmHistParc;

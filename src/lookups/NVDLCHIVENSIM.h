#pragma once
// Data of the simplified sales history: the sales found by a search (statement rebuilt by each
// search), and the lines and instalments of the sale under the cursor.

#include "lookups/NVULookup.h"
#include "platform/Query.h"

class TdmHistVenSim {
  public:
    // The queries run on Db (null: the shared connection dmGeral->Db at each use).
    explicit TdmHistVenSim(TCustomConnection* Db = nullptr);
    ~TdmHistVenSim();
    TdmHistVenSim(const TdmHistVenSim&) = delete;
    TdmHistVenSim& operator=(const TdmHistVenSim&) = delete;

    TCustomConnection* Conexao() const;

    TUniQuery qr_Venda;
    TDataSource ds_Venda{&qr_Venda};
    TUniQuery qr_Item; // lines of the current sale (:CODFIL, :SEQUEN), kit components not printed left out
    TDataSource ds_Item{&qr_Item};
    TUniQuery qr_Parcela; // instalments of the current sale
    TDataSource ds_Parcela{&qr_Parcela};

    void AbrePesquisa(const TComandoSQL& Comando);
    // The lines and instalments of the current sale, each opened when closed (they follow the
    // sale under the cursor from then on); closed when there is no sale.
    void AbreDetalhes();
    void Fecha();

    // The key column of the row whose search column equals Valor (identifiers from the
    // program's own code, the value bound); empty when no row has it.
    QString ObtemChave(const QString& Tabela, const QString& Valor, const QString& CampoBusca,
                       const QString& CampoChave);

  private:
    void Prepara(TCustomQuery& q);
    TCustomConnection* db_;
    TUniQuery chave_;
};

extern TdmHistVenSim* dmHistVenSim;

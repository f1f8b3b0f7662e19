#pragma once
// Data of the partner search: the result query (its statement replaced by every search and
// every direct-hit check), a scratch query and the configuration query (joined-name switch and
// the names of the three partner categories).

#include "lookups/NVULookup.h"
#include "platform/Query.h"

class TdmAchaPar {
  public:
    // The queries run on Db (null: the shared connection dmGeral->Db at each use).
    explicit TdmAchaPar(TCustomConnection* Db = nullptr);
    ~TdmAchaPar();
    TdmAchaPar(const TdmAchaPar&) = delete;
    TdmAchaPar& operator=(const TdmAchaPar&) = delete;

    TCustomConnection* Conexao() const;

    TUniQuery qrDin_Parceiro; // the result; after a choice or a direct hit, on the partner
    TDataSource SrcParceiro{&qrDin_Parceiro};
    TUniQuery qrDin_Comando; // scratch
    TUniQuery qrCfg;         // UNE_NOME_SOBRENOME, CATEG1, CATEG2, CATEG3
    TDataSource ds_cfg{&qrCfg};

    // Opens the result on the partner of the kind's view with exactly this key (as given);
    // true when there is one.
    bool AbreAcertoDireto(const QString& View, const QString& Filial, const QString& Codigo);
    // Opens the result with a search statement.
    void AbrePesquisa(const TComandoSQL& Comando);
    void FechaResultado();

    void AbreConfiguracao();
    void FechaConfiguracao();
    // "T" in UNE_NOME_SOBRENOME: names are searched over name and surname together.
    bool UneNomeSobrenome();
    // The name of partner category 1..3 (empty when not configured).
    QString NomeCategoria(int Categoria);

  private:
    void Prepara(TUniQuery& q);
    TCustomConnection* db_;
};

extern TdmAchaPar* dmAchaPar;

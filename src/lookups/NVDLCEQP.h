#pragma once
// Data of the equipment search: a customer's equipment (TT_EQP) by customer and by type, the
// type alone or with every type below it in the type tree (TT_TEQ), and the tree itself.

#include "platform/Query.h"

#include <vector>

// A node of the type tree with the types below it, in description order.
struct TTipoEquipamento {
    QString CodFil, Sequen, DesTip;
    int ImgEqp = -1;
    std::vector<TTipoEquipamento> Filhos;
};

// The filters of one search: the customer (both parts), and the type when Tipo is on (with
// the types below it when Componentes).
struct TFiltrosEquipamento {
    QString FilCli, CodCli;
    bool Tipo = false, Componentes = false;
    QString FilTeq, SeqTeq;
};

class TdmBusEqui {
  public:
    explicit TdmBusEqui(TCustomConnection* Db = nullptr);
    TdmBusEqui(const TdmBusEqui&) = delete;
    TdmBusEqui& operator=(const TdmBusEqui&) = delete;

    TQuery qr_buseqp; // CODFIL, SEQUEN, DESEQP, NUMSER, OBSERV, DESTIP, IMGEQP
    TDataSource ds_eqp{&qr_buseqp};

    // The equipment of an exact key; true when it exists.
    bool AbreEquipamento(const QString& CodFil, const QString& Sequen);
    // The whole type tree, roots first.
    std::vector<TTipoEquipamento> TiposEquipamento();
    // The missing customer parts, each message followed by a carriage return; empty when both
    // are given.
    static QString ValidaCliente(const QString& FilCli, const QString& CodCli);
    // Lists the equipment of the filters; true when there is any.
    bool Pesquisa(const TFiltrosEquipamento& F);
    // The customer's name; false when there is no such partner.
    bool NomeCliente(const QString& FilCli, const QString& CodCli, QString& Nome);

    std::vector<TDataSet*> DataSets() { return {&qr_buseqp}; }

  private:
    void Filhos(const QString& FilTeq, const QString& SeqTeq, std::vector<TTipoEquipamento>& Nos);
    TCustomConnection* Conexao() const;
    TCustomConnection* db_;
};

extern TdmBusEqui* dmBusEqui;

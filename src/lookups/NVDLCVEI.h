#pragma once
// Data of the vehicle search: the active vehicles of the carriers (owners with the carrier
// role "T") by plate, carrier, brand and model, and the name of the chosen carrier.

#include "platform/Query.h"

#include <vector>

// The filters of one search; each takes part only when its box is ticked.
struct TFiltrosVeiculo {
    bool Placa = false, Transportadora = false, Marca = false, Modelo = false;
    QString TextoPlaca, FilTransp, CodTransp, TextoMarca, TextoModelo;
    int Ordem = 1; // 0 "Placa", 1 "Transportadora"
};

// What stops a search: its message (empty: none) and the filter to focus.
struct TFalhaVeiculo {
    QString Mensagem;
    QString Controle;
    bool Vazia() const { return Mensagem.isEmpty(); }
};

class TdmLocalizaVeiculo {
  public:
    explicit TdmLocalizaVeiculo(TCustomConnection* Db = nullptr);
    TdmLocalizaVeiculo(const TdmLocalizaVeiculo&) = delete;
    TdmLocalizaVeiculo& operator=(const TdmLocalizaVeiculo&) = delete;

    TQuery qr_Vei; // VIRTUAL, VEIATI, NOMTRA, PLACAS, DESVTP, DESCOR, MODVEI, MARVEI, ANOVEI, SIGEST, NOMEST
    TDataSource ds_Vei{&qr_Vei};
    TQuery qr_Transp; // NOMCLI, ULTNOM, TIPPAR of the carrier
    TDataSource ds_Transp{&qr_Transp};

    // The first filter left blank, in the order the search checks them.
    static TFalhaVeiculo Valida(const TFiltrosVeiculo& F);
    // Lists the vehicles (closed first); true when there are any.
    bool Pesquisa(const TFiltrosVeiculo& F);
    // The carrier's name; false when the partner is no carrier.
    bool AbreTransportadora(const QString& FilCli, const QString& CodCli);

    std::vector<TDataSet*> DataSets() { return {&qr_Vei, &qr_Transp}; }

  private:
    TCustomConnection* Conexao() const;
    TCustomConnection* db_;
};

extern TdmLocalizaVeiculo* dmLocalizaVeiculo;

#pragma once
// The look-up dialogs the customer group of the order screen opens: the partner search (also for
// a new partner), the carrier search and the vehicle search. The window's registration installs the dialogs;
// tests install their answers. Without a dialog a key that names a partner of the kind is taken as it is, and
// any other key finds nothing.

#include <QString>
#include <functional>

class TCustomConnection;

struct TPesquisasCliente {
    // True with the chosen key in Filial/Codigo.
    std::function<bool(QString& Filial, QString& Codigo, bool PermiteNovo)> LocalizaParceiro;
    std::function<bool(QString& Filial, QString& Codigo)> LocalizaTransportadora;
    // The vehicle search of a partner (an empty key: every partner); true with the chosen plate.
    std::function<bool(const QString& Filial, const QString& Codigo, QString& Placa)> LocalizaVeiculo;
};

TPesquisasCliente& PesquisasCliente();

// The searches in use, with the direct hit on Db when no dialog is installed.
bool LocalizaParceiroPedido(TCustomConnection* Db, QString& Filial, QString& Codigo, bool PermiteNovo);
bool LocalizaTransportadoraPedido(TCustomConnection* Db, QString& Filial, QString& Codigo);

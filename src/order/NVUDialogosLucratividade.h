#pragma once
// The dialogs of the order screen's profitability and plans that live in the window's library:
// the window's registration installs them (RegistraTelasPedido), tests install scripted ones.
// What each does when nothing is installed is written beside it.

#include <QString>
#include <functional>

class TfrmOrder;

// One product priced under every plan open to a customer.
struct TProdutoPlanos {
    QString REFPRO;
    QString FILPRE, CODPRE;         // the price table
    bool Pedido = false;            // opened from the order screen
    QString CATEG1, CATEG2, CATEG3; // the customer's categories; empty for none
    bool Tinta = false;             // the configured tint product
    QString FILTIN, SEQTIN;         // its tint
};

struct TDialogosLucratividade {
    // The profitability of the order's stored lines (modal). Not installed: nothing.
    std::function<void(TfrmOrder&)> Lucratividade;
    // The permission prompt labelled "Usuário" for one permission, with the seller row when
    // MostraVendedor; true when granted. Not installed: false.
    std::function<bool(int Permissao, bool MostraVendedor)> AutorizaUsuario;
    // The plans of one product (not modal); false when the product is not found. Not installed:
    // false.
    std::function<bool(const TProdutoPlanos&)> PlanosProduto;
};

TDialogosLucratividade& DialogosLucratividade();

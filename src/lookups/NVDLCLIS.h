#pragma once
// Data and rules of the gift-list search "Pesquisa lista de presentes": the lists (TT_LIS) of a
// customer, description, state and validity; the items of one list with the quantity still
// available (TV_LIS_SAL), ticked with a quantity each in the cache; and the OK pass that turns
// the ticked items into the chosen ones, listing those above what is available.

#include "lookups/NVUListasPedido.h"
#include "platform/Query.h"

#include <vector>

// The filters of one search. The customer filter is on when Cliente is ticked and both parts
// are given; Situacao 0 all lists, 1 open, 2 cancelled; CondicoesData: the validity conditions
// of the date filter (each a condition on LIS.DATVAL written by the program).
struct TFiltrosLista {
    bool Cliente = false;
    QString FilCli, CodCli;
    QString Inicia, Contem;
    int Situacao = 0;
    QStringList CondicoesData;
    // At least one of customer (typed, ticked or not), description and validity is given.
    bool TemCondicao() const;
};

// A ticked item as the OK pass reads it.
struct TLinhaItemLista {
    TItemListaEscolhido Item;
    QString DesMat, EspMat;
    double Saldo = 0;
};

// What one OK pass decided.
struct TPassoItensLista {
    std::vector<TItemListaEscolhido> Aceitos;
    // "- DESMAT ESPMAT (Atual: q / Disponível: s)" lines of the items above their balance.
    QString Excessos;
};

class TdmAchaLis {
  public:
    explicit TdmAchaLis(TCustomConnection* Db = nullptr);
    TdmAchaLis(const TdmAchaLis&) = delete;
    TdmAchaLis& operator=(const TdmAchaLis&) = delete;

    // CODFIL, SEQUEN, CODEXT, FILCLI, CODCLI, NOMCLI, ULTNOM, DESLIS, DATVAL, SITUACAO
    TUniQuery qrDin_Lista;
    TDataSource ds_Lista{&qrDin_Lista};
    TUniQuery qr_Cliente; // NOMCLI, ULTNOM
    TDataSource ds_Cliente{&qr_Cliente};
    // VIRTUAL, QTD, CODFIL, SEQUEN, NUMITE, CODEXT, FILMAT, CODMAT, CODCOR, CODTAM, QTDITE,
    // QTDRES, QTDCOM, SALDO, SITUACAO, REFPRO, DESMAT, ESPMAT, DIVISAO, SUBDIVISAO
    TUniQuery qrDin_ListaItens;
    TDataSource ds_ListaItens{&qrDin_ListaItens};

    // Lists the gift lists of the filters; true when any (otherwise the lists and items are
    // closed).
    bool Pesquisa(const TFiltrosLista& F);
    // The items of a list that are not cancelled, each with the first quantity QtdPadrao.
    void AbreItens(const QString& CodFil, const QString& Sequen, double QtdPadrao);
    // The customer's names into qr_Cliente; true when he exists.
    bool AbreCliente(const QString& FilCli, const QString& CodCli);
    void Fecha();
    // The ticked items in item order (the current item stays current).
    std::vector<TLinhaItemLista> ItensMarcados();

    // The OK pass: an item whose quantity is above its balance is listed as an excess and
    // left out; the others are chosen.
    static TPassoItensLista AvaliaItens(const std::vector<TLinhaItemLista>& Marcados);

    std::vector<TDataSet*> DataSets() { return {&qrDin_Lista, &qr_Cliente, &qrDin_ListaItens}; }

  private:
    TCustomConnection* Conexao() const;
    TCustomConnection* db_;
};

extern TdmAchaLis* dmAchaLis;

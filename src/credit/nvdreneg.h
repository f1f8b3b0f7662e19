#pragma once
// Data of the renegotiation of open instalments: a customer's open sales that still have an open
// instalment (neither cheque nor card), a tick per sale chosen, its open instalments valued by
// the server today, the items of its open sales, the renegotiation plans with their conditions,
// the new sale and its new instalments, and the save that writes them all in one transaction.

#include "credit/NVURenegociacao.h"
#include "platform/Query.h"

#include <QDate>
#include <QSet>
#include <vector>

class Tdmrenegocia {
  public:
    // The queries run on Db (null: the BDE session's first database at each use).
    explicit Tdmrenegocia(TCustomConnection* Db = nullptr);
    Tdmrenegocia(const Tdmrenegocia&) = delete;
    Tdmrenegocia& operator=(const Tdmrenegocia&) = delete;

    TCustomConnection* Conexao() const;
    // The highest active series that issues stand-alone titles; empty when there is none.
    QString SerieSugerida() const;

    TQuery qrClientes; // NOMCLI, ULTNOM
    TDataSource dsClientes{&qrClientes};
    // RENEG (the tick, the only editable column), CODFIL, DOCUME, CODCLI, FILCLI, SEQUEN,
    // DATHOR, VLRLIQ, PERCENTUAL, FILCOB, ENDCOB, FILENT, ENDENT, FILFAT, ENDFAT
    TQuery qrVendas;
    TDataSource dsVendas{&qrVendas};
    TQuery qrParcelas; // every open instalment of the customer
    TDataSource dsParcelas{&qrParcelas};
    TQuery qrRenegocia; // the open instalments of the sales ticked
    TDataSource dsRenegocia{&qrRenegocia};
    TQuery qrItens;
    TDataSource dsItens{&qrItens};
    // the new sale (one row, in memory until the save) and its instalments (VLRPAR and DATVEN
    // editable)
    TQuery qr_VenApos;
    TQuery qrApos;
    TDataSource dsApos{&qrApos};

    std::vector<TPlanoRenegociacao> Planos;
    double TotalOriginal = 0, TotalCorrigido = 0, TotalBase = 0;

    QDate Hoje();
    // Opens the customer's name and open sales; false (and closed) when there is no sale to
    // renegotiate. The instalments and items follow.
    bool AbreCliente(const QString& Filial, const QString& Codigo);
    // Ticks or unticks the current sale.
    void AlternaVenda();
    int VendasMarcadas();
    // The instalments of the ticked sales (closed when none) and their totals.
    void FiltraParcelas();
    // Each ticked sale's share of the ticked sales' net value.
    void CalculaPercentualVenda();
    // Reads the plans and works out each one's ideal conditions from the totals; false when no
    // plan is configured. Excedeu tells that the updated total passed the largest one taken.
    bool CarregaPlanos(bool& Excedeu);
    // The base of the plan spread over the instalments in proportion to their updated value.
    void RateiaValorBase(const TPlanoRenegociacao& Plano);
    // The new sale, numbered in the series of the working branch (once per preview).
    void CriaNovaVenda(const QString& Serie, const TPlanoRenegociacao& Plano);
    bool TemNovaVenda() const;
    // Fills the new instalments from the plan's conditions.
    void MontaParcelas(const TPlanoRenegociacao& Plano);
    // The new instalments as the grid holds them.
    std::vector<TParcelaNova> ParcelasApos();
    // The entry as its title stands in the new instalments (the first row, which a user with
    // right 213 may have changed), or as it will be written when there are none yet.
    double EntradaGravada(const TPlanoRenegociacao& Plano);
    // Writes the new sale, its instalments, the closing of the old ones, the renegotiation and
    // the old sales' marks in one transaction; raises (nothing written) on any failure, an old
    // instalment no longer open included, a negative instalment, and an instalment other than
    // the plan's from a user without right 213. The record keeps the entry as saved.
    void Grava(const TPlanoRenegociacao& Plano, const QString& Unidade);
    void FechaPrevia();
    void Fecha();
    std::vector<TDataSet*> DataSets();

  private:
    TCustomConnection* db_;
    QSet<QString> marcadas_; // CODFIL|SEQUEN of the ticked sales
    QString filial_, codigo_;
};

extern Tdmrenegocia* dmrenegocia;

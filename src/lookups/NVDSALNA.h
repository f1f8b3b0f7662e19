#pragma once
// Data of the "Pendente por Natureza" frame: a grade item's quantity in transit and, per branch
// and sales nature that delivers later, the quantity still held for future deliveries in each
// active stock location (one column T_s per location, s its code with "-" as "_"). Also the
// data of the frame that lists the documents reserving a grade item.

#include "lookups/NVDSLEST.h"

#include <utility>

// The alias suffix of a stock location's column: its code with a leading "-" as "_" (-1: "_1").
QString SufixoLocal(int Codigo);
// Every branch crossed with every sales nature that delivers later, keeping the rows where some
// location's quantity held for future deliveries is above 0.
TComandoSQL MontaSQLSaldoNatureza(const TChaveGrade& Chave, const std::vector<TLocalEstoque>& Locais);
// The reserved DAV lines and the reserving sale lines of a grade item.
TComandoSQL MontaSQLOrigemReservas(const TChaveGrade& Chave);

class TSaldoNatureza {
  public:
    explicit TSaldoNatureza(TCustomConnection* Geral = nullptr);
    TSaldoNatureza(const TSaldoNatureza&) = delete;
    TSaldoNatureza& operator=(const TSaldoNatureza&) = delete;

    TQuery qr_Item;
    TDataSource ds_Item{&qr_Item};
    TQuery qr_PrimeiraDimensao;
    TDataSource ds_PrimeiraDimensao{&qr_PrimeiraDimensao};
    TQuery qr_ConsultaFinal;
    TDataSource ds_ConsultaFinal{&qr_ConsultaFinal};

    std::vector<TDataSet*> DataSets() { return {&qr_Item, &qr_PrimeiraDimensao, &qr_ConsultaFinal}; }
    // Fills the three queries for the grade item of the reference.
    void CarregaSaldos(const QString& RefPro);
    void Fecha();
    // The titles of the result's columns: "Filial", "Natureza" and each location's name.
    std::vector<std::pair<QString, QString>> TitulosColunas() const;

  private:
    TCustomConnection* Conexao() const;
    TCustomConnection* geral_;
    std::vector<std::pair<QString, QString>> titulos_;
};

class TOrigemReservas {
  public:
    explicit TOrigemReservas(TCustomConnection* Geral = nullptr);
    TOrigemReservas(const TOrigemReservas&) = delete;
    TOrigemReservas& operator=(const TOrigemReservas&) = delete;

    TQuery qr_Consulta;
    TDataSource ds_Consulta{&qr_Consulta};

    // Fills the list for the grade item; a failure is shown ("Não foi possível abrir a
    // consulta. Erro: " and the error) and gives false.
    bool CarregaReservas(const QString& FilMat, const QString& CodMat, const QString& CodCor,
                         const QString& CodTam);
    // The grid's columns: field, width, title.
    static QStringList Layout();

  private:
    TCustomConnection* Conexao() const;
    TCustomConnection* geral_;
};

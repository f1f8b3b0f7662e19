#pragma once
// Data of the stock movement inquiry: the grade item of a reference, its movements in one branch
// and stock location over a period with the balance before and after each one (computed in
// memory), the balance at the end of the day before the first movement, the company's name for
// the print heading and the kit test.

#include "lookups/NVDSLEST.h"
#include "foundation/NVUUpSQL.h"

enum class TOrdemMovimento { Data = 0, NaturezaData = 1, QuantidadeData = 2 };

struct TFiltroMovimento {
    QString Filial;
    TChaveGrade Chave;
    int Estoque = 0;
    QDate Inicio, Fim;
    TOrdemMovimento Ordem = TOrdemMovimento::Data;
};

// The movements of the period, in the chosen order.
TComandoSQL MontaSQLMovimentos(const TFiltroMovimento& Filtro);
// The balance at the end of the day before Data.
TComandoSQL MontaSQLSaldoAnterior(const TFiltroMovimento& Filtro, const QDate& Data);

class TDmHisMov {
  public:
    explicit TDmHisMov(TCustomConnection* Geral = nullptr);
    ~TDmHisMov();
    TDmHisMov(const TDmHisMov&) = delete;
    TDmHisMov& operator=(const TDmHisMov&) = delete;

    TCustomConnection* Conexao() const;
    std::vector<TDataSet*> DataSets() { return {&LocalizaGrade, &qrDin_Estoque, &TRMOV, &Filial, &qrKit}; }

    TQuery LocalizaGrade;
    TDataSource DsLocaliza{&LocalizaGrade};
    TQuery qrDin_Estoque;
    TDataSource DsEstoque{&qrDin_Estoque};
    // edits the grid's rows in memory only: its statements are comments and never run
    TNORVELUpdateSQL UpdateSQLqrDin_Estoque;
    TQuery TRMOV;
    TQuery Filial;
    TDataSource Dsfilial{&Filial};
    TQuery qrKit;

    // The grade item of a reference; true when there is one.
    bool AbreGrade(const QString& Referencia);
    TChaveGrade ChaveGrade() const;
    bool EhKit(const QString& Referencia);
    void AbreFilial();
    // Opening and closing the result enable and disable the print.
    std::function<void(bool Aberto)> AoAbrirResultado;

  private:
    TCustomConnection* geral_;
};

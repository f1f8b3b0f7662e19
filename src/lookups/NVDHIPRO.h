#pragma once
// Data of the product history ("Histórico do Produto"): the grade item of a reference, its sale
// prices and their change log, the last purchases, the competitors' prices, the registration
// change log, the branches and warehouses, the supplier purchase orders, and the statements
// built at run time: stock by branch, the average-cost movements, the chart's movement totals
// per period and the stock turnover per period. Also the average-cost recalculation of every
// branch, in one transaction.

#include "lookups/NVULookup.h"
#include "platform/Query.h"

#include <QDateTime>

// How the chart groups the movements.
enum class TApresentacao { Mensal = 0, Semanal = 1, Diario = 2 };

// What the chart and turnover statements select.
struct TFiltroGrafico {
    QStringList Filiais; // branch codes of the movements (never empty)
    TChaveGrade Chave;
    bool FiltraEstoque = false; // one warehouse only
    int Estoque = 0;
    QDate Inicial;
    QDateTime Final; // the end of the period (the final day's last moment)
    TApresentacao Apresentacao = TApresentacao::Mensal;
    // whole months read from the monthly sums of the movements (TR_MVM); false: every movement
    // is read (the sums must give the same figures)
    bool Resumo = true;
};

// The period expressions: the title shown under a bar and the key the rows are grouped and
// ordered by (a week is titled "dd/mm à dd/mm/yyyy", Sunday to Saturday; a month "FEV/2026").
QString ExpressaoTitulo(TApresentacao Apresentacao);
QString ExpressaoGrupo(TApresentacao Apresentacao);
// Movement totals per period: values and quantities sold, bought and of the other movements
// (split into positive and negative ones), and SALDO, the balance over every branch at the
// period's last movement (of the warehouse when the chart is of one). The branch list is
// written quoted into the statement; every other value is bound.
TComandoSQL MontaSQLGrafico(const TFiltroGrafico& Filtro);
// Stock turnover per period (VLRGIR, over every branch), one row per period.
TComandoSQL MontaSQLGiro(const TFiltroGrafico& Filtro);

class TDmhispro {
  public:
    // The queries run on Db (null: the BDE session's first database at each use).
    explicit TDmhispro(TCustomConnection* Db = nullptr);
    ~TDmhispro();
    TDmhispro(const TDmhispro&) = delete;
    TDmhispro& operator=(const TDmhispro&) = delete;

    TCustomConnection* Conexao() const;
    // The connection given at creation (null: the session's first database).
    TCustomConnection* Db() const { return db_; }

    TQuery Produto; // the grade item of :REFPRO (TV_IPR) with PRODUTOR and MARCA
    TDataSource DsProduto{&Produto};
    TQuery Venda; // sale prices of the item in every price table, active tables first
    TDataSource Dsvenda{&Venda};
    TQuery Compras; // last purchases
    TDataSource Dscompras{&Compras};
    TQuery Concor; // competitors' prices
    TDataSource Dsconcor{&Concor};
    TQuery TLPre; // price change log
    TDataSource dsTLPre{&TLPre};
    TQuery TLProTLGra; // registration change log of the product and the grade item
    TDataSource dsTLProTLGra{&TLProTLGra};
    TQuery Filiais;     // every branch (TD_FIL)
    TQuery qr_Estoques; // the warehouses, the main one (0) first
    TQuery qrPedidoDeCompra;
    TDataSource dsPedidoDeCompra{&qrPedidoDeCompra};
    TQuery qrDin_Saldo; // stock by branch (statement of MontaSQLSaldoDepositos)
    TDataSource dsSaldo{&qrDin_Saldo};
    TQuery qrDin_CusMed; // average-cost movements (statement of MontaSQLMovimentoCustoMedio)
    TDataSource ds_CusMed{&qrDin_CusMed};
    TQuery qrDin_Grafico;
    TDataSource DsGrafico{&qrDin_Grafico};
    TQuery qrDin_Giro;
    TDataSource dsGiro{&qrDin_Giro};

    // The grade item of a reference; false when there is none.
    bool AbreProduto(const QString& Referencia);
    // The reference the product query was last opened with.
    QString ReferenciaProduto() const;
    // The grade key of the product query's row.
    TChaveGrade ChaveProduto() const;

    void AbreVenda(const TChaveGrade& Chave);
    void AbreCompras(const TChaveGrade& Chave, const QDateTime& Inicio, const QDateTime& Fim);
    void AbreConcor(const TChaveGrade& Chave);
    void AbreTLPre(const TChaveGrade& Chave, const QDateTime& Inicio, const QDateTime& Fim);
    void AbreTLProTLGra(const TChaveGrade& Chave, const QDateTime& Inicio, const QDateTime& Fim);
    // Purchase orders of the period; a null state lists every state.
    void AbrePedidoDeCompra(const TChaveGrade& Chave, const QDateTime& Inicio, const QDateTime& Fim,
                            const QVariant& Situacao);
    void AbreFiliais();
    void AbreEstoques();
    // The codes of the warehouse list, in its order (it is opened when closed).
    QList<int> CodigosEstoques();
    // Every branch code of TD_FIL.
    QStringList CodigosFiliais();
    // The reference names a kit (its grade item has components).
    bool EhKit(const QString& Referencia);

    void AbreSaldo(const QString& Sql);
    void AbreCustoMedio(const QString& Sql);
    void AbreGrafico(const TFiltroGrafico& Filtro);
    void AbreGiro(const TFiltroGrafico& Filtro);

    // Rebuilds the average-cost movements of the item in every branch (CALCULACUSTOMEDIO), in
    // one transaction; any error rolls everything back and reaches the caller.
    void CalculaCustoMedioFiliais(const TChaveGrade& Chave);

  private:
    void Prepara(TCustomQuery& q);
    void Chave(TCustomQuery& q, const TChaveGrade& c, const QString& prefixo = QString());
    void AbrePeriodo(TCustomQuery& q, const TChaveGrade& c, const QDateTime& Inicio, const QDateTime& Fim);
    TCustomConnection* db_;
    TQuery kit_;
    TQuery calculo_;
};

extern TDmhispro* Dmhispro;

#pragma once
// Data of the reference search by colour and size: the products and grade items a typed code
// names (grade reference, base reference, sale reference or product code), the sizes of the
// product, one row per grade item with price, promotion, stock and picture, and the cross
// table of colours by sizes whose cells read "R$ price (SALDO real stock)".

#include "platform/Query.h"

#include <vector>

// What the item query is computed for: the branch whose stock shows, the price table and the
// document's plan (its promotions).
struct TParametrosRef {
    QString FilialEstoque, FilPre;
    int CodPre = 0;
    QString FilPgt, CodPgt;
};

class TdmAchaRef {
  public:
    explicit TdmAchaRef(TCustomConnection* Db = nullptr);
    TdmAchaRef(const TdmAchaRef&) = delete;
    TdmAchaRef& operator=(const TdmAchaRef&) = delete;

    TQuery qrDin_Busca;    // the products and grade items of the code
    TQuery qrTitulo;       // ITESUB, CODTAM, FATCON, ORDSUB of the product's sizes
    TQuery qrDin_Grid;     // CODCOR, ITEDIV, ORDDIV and one column "T_" + size per size
    TQuery qrDin_Consulta; // one row per grade item
    TDataSource SrcGrid{&qrDin_Grid};
    TDataSource SrcConsulta{&qrDin_Consulta};

    // The rows the code names (the code is bound once, whatever the number of its uses).
    void AbreBusca(const QString& Codigo);
    // The sizes of the product in list order.
    void AbreTitulo(const QString& FilMat, const QString& CodMat);
    // The sizes of the open qrTitulo (their codes), in its order.
    std::vector<int> Tamanhos() const;
    // The grade items of the product, and the cross table of its active ones.
    void AbreConsulta(const QString& FilMat, const QString& CodMat, const TParametrosRef& P);
    void AbreGrid(const QString& FilMat, const QString& CodMat, const TParametrosRef& P);
    // Puts qrDin_Consulta on the grade item; false when the product has none of that colour
    // and size.
    bool LocalizaItem(int CodCor, int CodTam);
    void FechaTudo();

    std::vector<TDataSet*> DataSets() { return {&qrDin_Busca, &qrTitulo, &qrDin_Grid, &qrDin_Consulta}; }

  private:
    QStringList ConsultaItens(bool SoAtivos) const;
    void Parametros(TQuery& q, const QString& FilMat, const QString& CodMat, const TParametrosRef& P) const;
    TCustomConnection* Conexao() const;
    TCustomConnection* db_;
};

// The process-wide data module while it lives.
extern TdmAchaRef* dmAchaRef;

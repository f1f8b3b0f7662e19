#pragma once
// Data of the stock by grade: a product chosen by its base reference, the sizes of its grade,
// the installation's class captions and retail table, and the pivot with one row per active
// branch and colour and, per balance size, the real balance in one stock location at a date,
// the retail price and the wholesale price.

#include "lookups/NVULookup.h"
#include "platform/Query.h"

#include <QDate>
#include <vector>

// A size of the grade; a balance size is a column of the pivot.
struct TTamanhoGrade {
    int Codigo = 0;
    QString Nome;
    int CodSal = 0;
    bool TemCodSal = false;
    // Its stock is kept under itself: it is its group's balance size, or the group has none.
    bool Saldo() const { return !TemCodSal || CodSal == Codigo; }
};

struct TFiltroSaldoGrade {
    QString FilMat, CodMat;
    QString Filial;        // empty: every active branch
    QString TabelaVarejo;  // branch followed by the code ("0011")
    QString TabelaAtacado; // may be empty
    QString Estoque;       // stock location code
    QDate Data;
    bool Historico = false; // the date is before the server's date: balances from the movements
};

// The alias suffix of a size's columns: its code with a leading "-" as "_".
QString SufixoTamanho(int Codigo);
// The pivot over the balance sizes (none: no statement can be made, an empty command).
TComandoSQL MontaSQLSaldoGrade(const TFiltroSaldoGrade& Filtro, const std::vector<TTamanhoGrade>& Tamanhos);

class TdmSaldoGrade {
  public:
    // Uni: the program's direct connection (null: the shared dmGeral->Db at each use).
    explicit TdmSaldoGrade(TCustomConnection* Uni = nullptr);
    TdmSaldoGrade(const TdmSaldoGrade&) = delete;
    TdmSaldoGrade& operator=(const TdmSaldoGrade&) = delete;

    TCustomConnection* Conexao() const;
    std::vector<TDataSet*> DataSets() { return {&qrPesquisa, &qrCFG, &qrProduto, &qrSubDivisoes}; }

    TUniQuery qrPesquisa;
    TDataSource dsPesquisa{&qrPesquisa};
    TUniQuery qrCFG;
    TDataSource dsCFG{&qrCFG};
    TUniQuery qrProduto;
    TDataSource dsProduto{&qrProduto};
    TUniQuery qrSubDivisoes;
    TDataSource dsSubDivisoes{&qrSubDivisoes};

    void AbreConfiguracao();
    // The product of a base reference, or of a product key; true when there is one.
    bool AbreProdutoReferencia(const QString& RefBas);
    bool AbreProdutoChave(const QString& FilMat, const QString& CodMat);
    // The sizes of a grade, in size order, then by name.
    std::vector<TTamanhoGrade> AbreTamanhos(int CodGra);
    QDate DataServidor();

  private:
    void Prepara(TUniQuery& q);
    TCustomConnection* uni_;
};

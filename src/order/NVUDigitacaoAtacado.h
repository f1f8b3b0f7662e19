#pragma once
// The wholesale grid of the order screen ("Digitação Para Atacado"): a branch that sells
// wholesale types one code and fills a colour-by-size table of quantities instead of one grade
// item per line. TDigitacaoAtacado finds the product of the code, builds the table with the
// price and stock of every grade item, collects what OK confirms and checks each chosen item
// against its price row and its stock.
//
// The window (TfrmDigitacaoAtacado, NVFDIGATA.h) is reached through
// DialogosPeriferia().MostraDigitacaoAtacado: it edits Grade() and calls Confirma on OK. Without
// a window installed the table is cancelled.

#include "platform/Query.h"

#include <QString>
#include <QStringList>
#include <vector>

class TCustomConnection;

// One chosen grade item.
struct TGrade {
    QString REFPRO;
    double Quantidade = 0;
    double Preco = 0; // the promotional price when there is one
    double Saldo = 0; // available stock at the reserve branch
    QString FLGEST;   // state of the price row ("F": not sold in that table)
    int TIPPRO = 0;   // 1 a service
    QString NOMIMG;
};

class TDigitacaoAtacado {
  public:
    explicit TDigitacaoAtacado(TCustomConnection* Db);
    TDigitacaoAtacado(const TDigitacaoAtacado&) = delete;
    TDigitacaoAtacado& operator=(const TDigitacaoAtacado&) = delete;

    // The product of Codigo and its table: nothing when refused or cancelled; one empty text
    // when the code names one grade item (Codigo then holds its reference); otherwise one text
    // "REFPRO;quantity;" per chosen item that passes its check (every chosen item with Tinta).
    // Imagem: the product's picture (else its department's, else the branch's).
    QStringList SelecionaGrade(QString& Codigo, QString& Imagem, bool Tinta, const QString& FILPGT,
                               const QString& CODPGT, const QString& FILPRE, const QString& CODPRE,
                               const QString& FilialReserva, double Quantidade);
    // The check of one chosen item: its price row, its price and, for a product that is not a
    // service while the order screen validates stock, its Quantidade against its stock (asked).
    bool ValidaGrade(const QString& REFPRO, const QString& FLGEST, bool ValidaEstoque, int TIPPRO,
                     double Quantidade, double Saldo, double Preco);

    // ---- what the window shows and does ----
    QString Descricao, Especificacao;
    // One row per colour (CODCOR, ITEDIV, ORDDIV) and a column T_<size> per size: 0 where the
    // grade item exists, null where it does not.
    TDataSet& Grade() { return qrDin_Grid; }
    // The grid's column lines (the colour name, then one column per size).
    QStringList ColunasGrade() const;
    // The grade item of a colour and size: qrDin_Consulta on its row; false when none exists.
    bool LocalizaItem(int CODCOR, int CODTAM);
    TDataSet& Item() { return qrDin_Consulta; }
    // The size of a column of the table (T_<code>); false for any other column.
    static bool TamanhoDaColuna(const QString& Campo, int& CODTAM);
    // OK: every cell above 0 becomes a chosen item; true when there is one.
    bool Confirma();
    const std::vector<TGrade>& Escolhidos() const { return escolhidos_; }

  private:
    void LeConfiguracao();
    bool BuscaProduto(const QString& Codigo);
    void MontaTabela(const QString& FILPGT, const QString& CODPGT, const QString& FILPRE,
                     const QString& CODPRE, const QString& FilialReserva);
    QString ImagemProduto(const QString& FilialReserva);
    void Fecha();

    TCustomConnection* db_;
    TQuery qrDin_Busca, qrTitulo, qrDin_Consulta, qrDin_Grid, qr_Cfg;
    bool validaEstoqueExterno_ = false, validaEstoque_ = false;
    QString filmat_, codmat_;
    std::vector<int> tamanhos_;
    std::vector<QString> titulos_;
    std::vector<TGrade> escolhidos_;
};

#pragma once
// Data of the batch search: the batches found by the search, the balances of the current batch
// per branch and stock location, the stock-holding item of a reference, a supplier's name and
// the batches of a typed number.

#include "platform/Query.h"

#include <vector>

// The filters of one search; a group takes part only when its box is on and its fields are
// filled (the supplier with both parts; series, sub-series and number each on its own).
struct TFiltrosLote {
    bool Compra = false;
    QString Serie, Nota, Subserie;
    bool Fornecedor = false;
    QString FilFor, CodFor;
    bool Referencia = false;
    QString RefPro;
    bool Lote = false;
    QString NumLot;
    bool Validade = false;
    QDate Inicial, Final;
    int Ordem = 0;               // "Ordenar por:" item
    bool SomentePositivo = true; // "Desconsiderar lotes com saldo zerado ou negativo"
    bool LotesInativos = false;  // "Trazer lotes inativos"
};

class TdmAchaLot {
  public:
    explicit TdmAchaLot(TCustomConnection* Db = nullptr);
    TdmAchaLot(const TdmAchaLot&) = delete;
    TdmAchaLot& operator=(const TdmAchaLot&) = delete;

    TUniQuery qrDin_Lote; // the result, page by page
    TDataSource SrcLote{&qrDin_Lote};
    TUniQuery qr_SaldoLote; // CODFIL, QTDEST, RESERV, DESMUL of the current batch
    TDataSource ds_SaldoLote{&qr_SaldoLote};
    TUniQuery qr_Grade; // the stock-holding item of :REFPRO
    TDataSource ds_Grade{&qr_Grade};
    TUniQuery qr_Fornecedor; // NOMCLI, ULTNOM of :FILCLI, :CODCLI
    TDataSource ds_Fornecedor{&qr_Fornecedor};
    TUniQuery qr_BuscasNumLot; // the active batches of a number of the grade item

    // The texts of "Ordenar por:" and the order each gives, over the columns of Apelido.
    static QStringList Ordens();
    static QString Ordem(int Item, const QString& Apelido);

    // Lists the batches of the filters (closed first).
    void Pesquisa(const TFiltrosLote& F);
    // The balances of a batch, non-zero ones, of active locations when asked.
    void CarregaSaldoLote(const QString& CodFil, const QString& Sequen, bool SoEstoquesAtivos);
    // The stock-holding item of a reference; false when there is none.
    bool AbreGrade(const QString& RefPro);
    bool AbreFornecedor(const QString& FilCli, const QString& CodCli);
    // The active batches of the number for the grade item's stock-holding item.
    void AbreBuscasNumLot(const QString& FilMat, const QString& CodMat, const QString& CodCor,
                          const QString& CodTam, const QString& NumLot);
    // The reference of a grade item (empty when there is none).
    QString ReferenciaGrade(const QString& FilMat, const QString& CodMat, const QString& CodCor,
                            const QString& CodTam);
    void FechaResultado();

    std::vector<TDataSet*> DataSets() {
        return {&qrDin_Lote, &qr_SaldoLote, &qr_Grade, &qr_Fornecedor, &qr_BuscasNumLot};
    }

  private:
    TCustomConnection* Conexao() const;
    TCustomConnection* db_;
};

extern TdmAchaLot* dmAchaLot;

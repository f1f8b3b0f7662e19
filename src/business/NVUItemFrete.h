#pragma once
// Freight line of one document line: its inputs and its share of the document's freight.

#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <vector>

class TItemFrete {
  public:
    TItemFrete() = default;

    // First character "0".."7" gives 0..7 (the order's delivery types); anything else, and an empty text, 8.
    static quint8 ConverteTipoEntrega(const QString& texto);
    // First character "1" gives 1, "2" gives 2; anything else, and an empty text, 0 (a product).
    static quint8 ConverteTipoProduto(const QString& texto);

    // The delivery type takes the line into the gross weight: 2 and above, except 3.
    bool EntregaComFrete() const;
    // The line bears freight: a product with a delivery that takes freight.
    bool SuportaFrete() const;

    double ValorFrete() const { return FValorFrete; }
    // Sets the net freight; a gross share of exactly 0 takes the same value.
    void SetValorFrete(double valor);
    // Every result back to 0.
    void ZeraFrete();

    QString Chave;                             // NUMITE in decimal digits
    double Quantidade = 0;                     // QTDITE
    quint8 TipoEntrega = 8;                    // TIPENT
    quint8 TipoProduto = 0;                    // TIPPRO
    double PercentualSubsidioValorProduto = 0; // SUBFRE: part of the line's value that pays freight
    double PercentualSubsidioCustoFrete = 0;   // SUBTSF: part of the line's freight that is subsidised
    double ValorItem = 0;                      // VLRITE: unit value
    double PesoBruto = 0;                      // PESBRU: gross weight of one unit
    double PercentualAcrescimoFrete = 0;       // the product's DESFRE: added to the weight share
    double QuantidadeEntrega = 0;              // QTDENT
    double ValorIsencaoICMS = 0;               // ISEICM

    double ValorSubsidioValorProduto = 0;
    double ValorSubsidioCustoFrete = 0;
    double ValorFreteSemSubsidio = 0; // gross share

  private:
    double FValorFrete = 0; // net share
};

// Owning list of freight lines: freeing the list frees its lines.
class TItemFreteList {
  public:
    TItemFreteList() = default;
    TItemFreteList(const TItemFreteList&) = delete;
    TItemFreteList& operator=(const TItemFreteList&) = delete;

    // Takes the line over and returns its position; a null line is not added and gives -1.
    int Add(TItemFrete* item);
    int Count() const { return int(FItens.size()); }
    // Line at a position; a position outside the list raises EListError.
    TItemFrete* Items(int posicao) const;
    void Clear() { FItens.clear(); }

    // Stable sort by a "comes before" test over two lines.
    template <class Menor> void Ordena(Menor menor) {
        std::stable_sort(FItens.begin(), FItens.end(),
                         [&](const std::unique_ptr<TItemFrete>& a, const std::unique_ptr<TItemFrete>& b) {
                             return menor(*a, *b);
                         });
    }
    // By Chave read as an integer, ascending; a key that is not an integer raises EConvertError and
    // leaves the order as it was.
    void OrdenaPorChave();

  private:
    std::vector<std::unique_ptr<TItemFrete>> FItens;
};

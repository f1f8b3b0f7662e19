#pragma once
// Data and rules of the paint search "Pesquisa Tintas": the ready-made paints (TT_TIN) of one
// price table, priced by their formula (the sum over the active components of quantity times
// the component's price, each rounded to 2 places, raised to the base's minimum price when that
// is positive and higher), with the tick and quantity of each row kept in the cache; and the
// OK pass that turns the ticked rows into the chosen paints.

#include "foundation/NVUEnumeradores.h"
#include "lookups/NVUListasPedido.h"
#include "platform/Query.h"

#include <array>
#include <vector>

// The filters of one search: the pairs "Inicia com" / "Contém" in screen order (formula name,
// group, colour name, colour description, base, packing, product name, its ESPMAT text), the
// order item (0 Produto ... 6 Descrição) and the tinting system's code (empty: any).
struct TFiltrosTinta {
    static constexpr int Pares = 8;
    std::array<QString, Pares> Inicia, Contem;
    int Ordem = 0;
    QString Sistema;
    // True when no text box holds anything and no system is chosen.
    bool Vazio() const;
};

// A ticked row as the OK pass reads it.
struct TLinhaTinta {
    TTintaEscolhida Tinta;
    QString DesMat, EspMat;
    int SisTin = 0;
};

// What one OK pass decided.
struct TPassoTintas {
    // A refusal (two systems, no price): the warning to show; the dialog stays open.
    QString Recusa;
    // "- DESMAT ESPMAT" lines of the rows with decimal quantities (left out of Aceitas).
    QString Decimais;
    std::vector<TTintaEscolhida> Aceitas;
    TEnumTintometrico Sistema = TEnumTintometrico::Nenhum;
};

class TdmAchaTinta {
  public:
    explicit TdmAchaTinta(TCustomConnection* Db = nullptr);
    TdmAchaTinta(const TdmAchaTinta&) = delete;
    TdmAchaTinta& operator=(const TdmAchaTinta&) = delete;

    // VIRTUAL, QTDITE, PRECOV_TIN, CODFIL, SEQUEN, DESCRI, DESGRU, NOMCOR, DESCOR, DESBAS,
    // DESEMB, DESMAT, ESPMAT, FLGEST, CODEXT, PRECOV_INT, PESBRU_TIN, PESLIQ_TIN, PRECO_MIN,
    // SISTIN, DESC_SISTIN (ticks and quantities stay in the cache)
    TUniQuery qr_Tinta;
    TDataSource ds_Tinta{&qr_Tinta};

    // The reference of the configured tint product's grade; empty when none is configured.
    QString RefProTinta();
    // Lists the active paints of the filters priced in the table; true when any. QtdPadrao is
    // every row's first quantity.
    bool Pesquisa(const TFiltrosTinta& F, const QString& FilPre, const QString& CodPre, double QtdPadrao);
    // The ticked rows in grid order (the current row stays current).
    std::vector<TLinhaTinta> LinhasMarcadas();

    // The OK pass over the ticked rows: a row with a fractional quantity is listed and left
    // out; the first row sets the system; a row of another system, or without a sale price,
    // stops the pass with its warning.
    static TPassoTintas AvaliaTintas(const std::vector<TLinhaTinta>& Marcadas);

    std::vector<TDataSet*> DataSets() { return {&qr_Tinta}; }

  private:
    TCustomConnection* Conexao() const;
    TCustomConnection* db_;
};

extern TdmAchaTinta* dmAchaTinta;

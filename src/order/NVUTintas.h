#pragma once
// The rules and statements of the paints sold on the order screen.
// - The price of a formula: each active component priced in the table adds its quantity per
//   unit of paint times its price, rounded to cents component by component; a base may carry a
//   minimum sale price for any paint made on it, and a sum below the highest such minimum is
//   raised to it (the raise is the formula's difference to the minimum). Components without a
//   price in the table take no part in any sum.
// - The scaling of a production to a new line quantity: the base takes the line quantity times
//   the base quantity per unit of paint, and its value and every colorant keep their proportion
//   to the base.
// - TConsultasTinta: the statements of the tint product, the formulas and the productions
//   (every value a bound parameter). The links of a tinting-machine production to a document
//   are written at once, outside the save, so that no other document can take it meanwhile.

#include "foundation/NVUEnumeradores.h"

#include <QString>
#include <memory>
#include <vector>

class TCustomConnection;

// One active component of a formula as the price rule sees it.
struct TComponentePrecoTinta {
    double Quantidade = 0; // per unit of paint
    bool TemPreco = false; // the component's product has a price in the table
    double Preco = 0;
    bool Base = false;      // TIPITI "B"
    int CodigoBase = 0;     // COD_BASE above 0: a base that may carry a minimum price
    double PrecoMinimo = 0; // PRECO_MIN (0 when null)
    double PesoBruto = 0, PesoLiquido = 0;
};

// What the price rule gives a formula.
struct TPrecoTinta {
    bool Encontrada = false;               // some component has a price
    double PrecoComponentes = 0;           // the sum of the priced components
    double PrecoMinimo = 0;                // the highest minimum of the bases
    double Preco = 0;                      // the sale price of one unit of paint
    double Diferenca = 0;                  // Preco - PrecoComponentes when the minimum raised it, else 0
    double PesoBruto = 0, PesoLiquido = 0; // of the base components
};

namespace RegrasTinta {

TPrecoTinta PrecoFormula(const std::vector<TComponentePrecoTinta>& Componentes);

// The base quantity of a line of Quantidade units.
double QuantidadeBase(double Quantidade, double BasePorUnidade);
// A colorant's quantity when its base goes from BaseAntes to BaseDepois (unchanged when the
// base had no quantity).
double QuantidadeCorante(double Corante, double BaseAntes, double BaseDepois);
// The base's value when its quantity goes from BaseAntes to BaseDepois: the value it had, in
// proportion (the price it was made at stays); without a quantity before, BaseDepois x Preco.
double ValorBase(double ValorAntes, double BaseAntes, double BaseDepois, double Preco);

} // namespace RegrasTinta

// The sale data of a formula read from the database: its texts and its priced components.
struct TFormulaTinta {
    bool Existe = false;
    QString CODFIL, SEQUEN, DESCRI, NOMCOR, DESEMB;
    int SISTIN = 0;
    std::vector<TComponentePrecoTinta> Componentes;
};

// A tinting machine's production linked to a document line, as stored.
struct TProducaoLigada {
    bool Encontrada = false;
    QString CODFIL, ID, FLGORI, FLGEST;
    std::vector<int> Linhas; // the lines of its colorants, in order
};

// The configured tint product.
struct TProdutoTintaConfigurado {
    QString FILMAT, CODMAT;
    int CODCOR = 0, CODTAM = 0;
    QString REFPRO;
};

class TQuery;

class TConsultasTinta {
  public:
    explicit TConsultasTinta(TCustomConnection* Db) : db_(Db) {}

    // The tint product of the configuration with its reference; empty when none is configured
    // or the grade does not exist.
    TProdutoTintaConfigurado ProdutoTinta() const;
    // The formula and its active components, each with its price in the table when it has one.
    TFormulaTinta Formula(const QString& FILTIN, const QString& SEQTIN, const QString& FILPRE,
                          const QString& CODPRE) const;
    // Some formula exists (a query of one row).
    bool ExisteFormula() const;
    // The document has a base made for it already mixed by the dispensing system.
    bool ExisteBaseFabricada(const QString& FILPED, const QString& NUMPED, const QString& TIPPED) const;
    // The statements of ExisteFormula and ExisteBaseFabricada, not run: sent ahead with a
    // document's other reads, the calls are answered from them.
    std::vector<std::unique_ptr<TQuery>> LeiturasDocumento(const QString& FILPED, const QString& NUMPED,
                                                           const QString& TIPPED) const;
    // The base quantity per unit of paint of a formula: its first active base component (1 when
    // the formula has none).
    double BasePorUnidade(const QString& FILTIN, const QString& SEQTIN) const;
    // The tinting machine's production, not cancelled, whose base is linked to the line.
    TProducaoLigada ProducaoDaLinha(const QString& FILPED, const QString& TIPPED, const QString& NUMPED,
                                    int ITEPED) const;
    // A new production number, right-aligned to the width of TT_BSC.ID.
    QString ProximoIdBase() const;

    // Links the base (Corante false) or one colorant of a production to a document line.
    void VinculaProducao(bool Corante, const QString& CODFIL, const QString& ID, int NUMITECorante,
                         const QString& FILPED, const QString& TIPPED, const QString& NUMPED,
                         int ITEPED) const;
    // Clears the document links of the base (Corante false) or of all colorants of a production.
    void LiberaProducao(bool Corante, const QString& CODFIL, const QString& ID) const;
    // Frees the tinting-machine productions linked to a document whose header was never stored;
    // the number of bases freed.
    int LiberaProducoesNaoGravadas(const QString& FILPED, const QString& TIPPED, const QString& NUMPED) const;
    // Deletes the colorants of a production (its base is being deleted).
    void ExcluiCorantes(const QString& CODFIL, const QString& ID) const;

  private:
    TCustomConnection* db_;
};

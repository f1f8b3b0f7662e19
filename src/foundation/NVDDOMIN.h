#pragma once
// Domain look-ups: one query per kind of domain value (branches, sellers, delivery types,
// classes, states ...) and the fill of the code/description combos from them. Each query
// returns the text shown, the active flag ("T" active) and the code, in that order; an
// inactive entry is shown with " --> Desativado".

#include "platform/Query.h"

#include <QVariant>
#include <array>
#include <memory>
#include <utility>
#include <vector>

class TMapListCombo;

// Values of the :NAME parameters of a filter.
using TValoresFiltro = std::vector<std::pair<QString, QVariant>>;

class TdmDominio {
  public:
    static constexpr int QuantidadeTipos = 189;
    static const QString Macro;      // "%MACRO%": where a filter goes
    static const QString Desativado; // " --> Desativado"

    // Without a connection the queries run on the shared connection dmGeral->Db.
    explicit TdmDominio(TUniConnection* conexao = nullptr);
    ~TdmDominio();
    TdmDominio(const TdmDominio&) = delete;
    TdmDominio& operator=(const TdmDominio&) = delete;

    // The query of a kind (0..188), or null outside that range.
    TUniQuery* Consulta(int tipo) const;
    // The query named after its kind ("Filial", "TipoEntrega" ...), or null.
    TUniQuery* ConsultaPorNome(const QString& nome) const;
    static QString NomeTipo(int tipo);

    // Fills the combo with the rows of one kind, the filter (a condition on the kind's
    // columns, written by the program) going where the statement has its placeholder: after
    // "AND" when a WHERE comes before it, after "WHERE" otherwise. Values reach the filter
    // only as :NAME parameters. A kind without placeholder ignores the filter; a kind outside
    // 0..188 empties the combo. Raises the database error of a failing statement, leaving the
    // combo as it was; the statement is restored in every case.
    void CarregaComboDominioFiltro(TMapListCombo& Combo, int Tipo, const QString& Filtro,
                                   const TValoresFiltro& Valores = {});
    // The items such a fill puts in a combo ("description<TAB>code"), without the combo; an
    // empty list for a kind outside 0..188. Conexao, when given, is the connection to read on.
    QStringList ItensDominio(int Tipo, const QString& Filtro, const TValoresFiltro& Valores = {},
                             TCustomConnection* Conexao = nullptr);
    // The reads ItensDominio makes for these kinds and filters without values, each a query on
    // Conexao ready to be handed ahead (TCustomQuery::Instrucao, TCustomConnection::Antecipa).
    std::vector<std::unique_ptr<TUniQuery>>
    ConsultasItens(const std::vector<std::pair<int, QString>>& TiposEFiltros,
                   TCustomConnection* Conexao) const;

    // The statement a kind runs with this filter (the placeholder replaced).
    QString ComandoComFiltro(int tipo, const QString& filtro) const;

  private:
    TUniConnection* Conexao() const;
    TUniConnection* conexao_;
    std::array<std::unique_ptr<TUniQuery>, QuantidadeTipos> consultas_;
};

// The process-wide instance, created at start-up; the fill routines create it on first use
// when nobody has.
extern TdmDominio* dmDominio;
TdmDominio& Dominio();

void CarregaComboDominio(TMapListCombo& Combo, int Tipo);
// Puts items read by ItensDominio in the combo, set up as every domain combo is.
void PreencheComboDominio(TMapListCombo& Combo, const QStringList& Itens);
void CarregaComboDominioFiltro(TMapListCombo& Combo, int Tipo, const QString& Filtro);
void CarregaComboDominioFiltro(TMapListCombo& Combo, int Tipo, const QString& Filtro,
                               const TValoresFiltro& Valores);

// The description of the combo's item whose code equals Codigo exactly; empty when none.
QString DescricaoItemCombo(const QString& Codigo, const TMapListCombo& Combo);

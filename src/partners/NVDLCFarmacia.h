#pragma once
// The two pickers of the pharmacy page: chronic diseases (TV_CID, "Pesquisa Doenças") and drugs
// (TV_DRO, "Pesquisa Remédios"). Each searches descriptions by their beginning and by a part,
// looks a typed code up and keeps its last choice.

#include "platform/Query.h"

#include <QString>

class TdmPesquisaFarmacia {
  public:
    // What a search came to.
    enum class TPesquisa { SemCondicao, SemResultado, Encontrada };

    virtual ~TdmPesquisaFarmacia() = default;
    TdmPesquisaFarmacia(const TdmPesquisaFarmacia&) = delete;
    TdmPesquisaFarmacia& operator=(const TdmPesquisaFarmacia&) = delete;

    TQuery qrPes; // the result of the last search (open while it has rows)

    // The descriptions that begin with Inicia and contain Contem, each condition when given;
    // without any condition nothing is searched. The texts are matched as typed.
    TPesquisa Pesquisa(const QString& Inicia, const QString& Contem);
    // The current result row becomes the choice; false on an empty result.
    bool EscolheAtual();
    // A code looked up directly: when it exists it becomes the choice.
    bool Existe(const QString& Codigo);

    QString CodigoEscolhido, DescricaoEscolhida;
    QString ColunaCodigo() const { return codigo_; }
    QString ColunaDescricao() const { return descricao_; }

  protected:
    TdmPesquisaFarmacia(TCustomConnection* Db, const QString& Visao, const QString& Codigo,
                        const QString& Descricao, bool CodigoNumerico, bool CondicaoSemBrancos);

  private:
    TCustomConnection* db_;
    QString visao_, codigo_, descricao_;
    bool numerico_, semBrancos_;
};

// Chronic diseases: a condition of blanks alone is no condition.
class Tdmlccid : public TdmPesquisaFarmacia {
  public:
    explicit Tdmlccid(TCustomConnection* Db);
    bool ExisteDoenca(const QString& Codigo) { return Existe(Codigo); }
};

// Drugs in use: any text typed is a condition, blanks included; codes are whole numbers.
class Tdmlcdro : public TdmPesquisaFarmacia {
  public:
    explicit Tdmlcdro(TCustomConnection* Db);
    bool ExisteRemedio(const QString& Codigo) { return Existe(Codigo); }
};

#pragma once
// Data and rules of the classification search: the direct resolution of a branch and code,
// and the search by description and external code (active classifications only).

#include "platform/Query.h"

class Tdmlccla {
  public:
    explicit Tdmlccla(TCustomConnection* Db = nullptr);
    Tdmlccla(const Tdmlccla&) = delete;
    Tdmlccla& operator=(const Tdmlccla&) = delete;

    TQuery qr_cfg; // NOME_CLASSIFICACAO
    TQuery qr_cla; // the result
    TDataSource ds_cla{&qr_cla};
    TQuery qr_uso; // the direct resolution

    // The row of the branch and code: true and the arguments take its values; false and
    // both are emptied.
    bool Existe(QString& Filial, QString& Sequencia);
    // Opens the result for the texts (blank ones do not filter), ordered by description.
    void Pesquisa(const QString& Descricao, const QString& CodigoExterno);
    QString NomeClassificacao();
    // The name as a title ("Linha De Produtos"), for the searches' classification box.
    QString TituloClassificacao();
    QString Descricao(const QString& Filial, const QString& Sequencia);

    TCustomConnection* Conexao() const;

  private:
    TCustomConnection* db_;
};

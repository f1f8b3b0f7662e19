#pragma once
// The postal-code search: the streets of the postal base (TT_LOG, with their neighbourhood
// TT_BAI and municipality TT_MUN) found by the full postal code, by its first five digits, or by
// state, city, neighbourhood and street; the chosen street written into the address being
// edited. TBuscaEndereco holds the search and its answer without widgets; the dialog
// "Busca Cep pelo Endereço" (NVFBuscaEndereco.h) shows it, and the component TNVBuscaCep binds it
// to the five address editors of a form.

#include "platform/Query.h"

#include <QPointer>
#include <QString>
#include <functional>

class QObject;
class TDBEdit;

// The text without the accents of the 46 accented letters (and the cedilla) searches ignore.
QString RemoveAcentos(const QString& Texto);
// The complement after choosing a street: the current one followed by the street's, unless the
// current one is part of the street's (it stays); without a current one, the street's alone.
QString JuntaComplemento(const QString& Atual, const QString& DoLogradouro);

// The address being filled: its data set, the fields the five editors show and their texts.
struct TEnderecoBusca {
    TDataSet* DataSet = nullptr;
    QString CampoCep, CampoCodLog, CampoEndereco, CampoComplemento, CampoBairro;
    QString Cep, CodLog, Endereco, Complemento, Bairro;
};

class TBuscaEndereco {
  public:
    enum TForma { PorEndereco, PorCep };
    explicit TBuscaEndereco(TCustomConnection* Db);

    // The page shown and the filters of both pages (kept between runs).
    TForma Pagina = PorEndereco;
    QString Estado, Cidade; // state and municipality code (TT_MUN.CODIGO)
    QString BairroContem, EnderecoContem;
    QString Cep, CodLog, EnderecoCep, BairroCep;

    TQuery Endereco;    // TIPLOG, NOMCID, NOMLOG, NOMBAI, CODCEP, COMPLE of the streets found
    TQuery EstadoLista; // ESTADO, NOMEST of TD_EST
    TQuery CidadeLista; // SIGEST, NOMCID, CODIGO of TT_MUN of the state (UF)

    // Shows the dialog modally on the current page; true when the user chose a row (OK).
    std::function<bool()> MostraDialogo;

    // Runs the search of one page over its filters; the result in Endereco.
    void Pesquisa(TForma Forma);
    // The refusal of each page's search button ("" when it may run) and the filter at fault.
    QString ConfereBuscaPorEndereco(QString* Campo = nullptr) const;
    QString ConfereBuscaPorCep(QString* Campo = nullptr) const;
    // The pattern a text is searched with: without accents, between "%".
    static QString Padrao(const QString& Texto);
    // Reopens the city list for a state and forgets the city chosen.
    void EscolheEstado(const QString& UF);

    // Finds the address and, with Preenche, writes the chosen street into it. True when found,
    // or when the user cancelled or no dialog was to be shown (nothing written); false when the
    // search found nothing (with "Endereço/Cep não encontrado!" when AvisaNaoEncontrado).
    bool BuscaEndereco(const TEnderecoBusca& e, bool Preenche, bool AvisaNaoEncontrado, bool Mostra);

  private:
    TCustomConnection* db_;
};

// The component a form places beside its address editors: postal code, street code, street,
// complement and neighbourhood. It keeps guarded references (an editor destroyed leaves its
// reference empty) and runs the search with the dialog made on first use.
class TNVBuscaCep {
  public:
    TNVBuscaCep(const QString& Nome, TCustomConnection* Db);
    ~TNVBuscaCep();
    TNVBuscaCep(const TNVBuscaCep&) = delete;
    TNVBuscaCep& operator=(const TNVBuscaCep&) = delete;

    QString Name;
    QPointer<TDBEdit> Cep, CodLog, Endereco, Complemento, Bairro;

    // Checks the five references in their order (a missing one raises "Informe a propriedade ...
    // para o componente: " + Name + "!") and runs the search (TBuscaEndereco::BuscaEndereco).
    bool Executa(bool Preenche, bool AvisaNaoEncontrado, bool MostraDialogo);
    // The search behind the dialog (made on first use).
    TBuscaEndereco& Busca();

  private:
    TCustomConnection* db_;
    class TDialogo;
    TDialogo* dialogo_ = nullptr;
};

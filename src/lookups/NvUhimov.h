#pragma once
// The stock movement inquiry's rules, without widgets: the reference's check, the search's
// checks (plain message boxes), the question before a long period, the movements with their
// balances (always computed in date order, whatever order the list is shown in) and the
// print heading's texts.

#include "lookups/NvDhimov.h"

enum class TCampoMovimento { Nenhum, Filial, Referencia, Estoque, Inicio, Fim };

struct TEntradasMovimento {
    QString Filial, Referencia, Estoque;
    QDate Inicio, Fim;
    TOrdemMovimento Ordem = TOrdemMovimento::Data;
};

class THistoricoMovimento {
  public:
    explicit THistoricoMovimento(TDmHisMov& Dm);

    // Leaving the reference: empty, not found ("A Referência não existe!..." shown) or found.
    enum class TReferencia { Vazia, NaoExiste, Encontrada };
    TReferencia SaiReferencia(const QString& Texto);

    // "&Pesquisar": false when a check or the long-period question stopped it (Campo: the field
    // to focus). Periods longer than this many days ask first.
    static constexpr int DiasSemPergunta = 90;
    bool Pesquisa(const TEntradasMovimento& Entradas, TCampoMovimento* Campo = nullptr);
    void Cancela();

    // The result's grid (field, width, title).
    static QStringList Layout();
    // The print heading's lines that depend on the search.
    QString TituloPeriodo() const;
    QString Empresa();
    static QString Versao();
    const TEntradasMovimento& Entradas() const { return entradas_; }

    TDmHisMov& Dm() const { return dm_; }

  private:
    void CalculaSaldos();
    TDmHisMov& dm_;
    TEntradasMovimento entradas_;
};

// A plain message box (the program's title, no icon).
void MensagemSimples(const QString& Texto);

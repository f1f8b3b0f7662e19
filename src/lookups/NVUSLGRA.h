#pragma once
// The stock by grade's rules, without widgets: choosing the product by its base reference (or
// through the product search), the checks of a search collected into one message, the pivot of
// the balance sizes with its formats and the display kinds (balances, retail or wholesale
// prices) that decide which columns show.

#include "lookups/NVDSLGRA.h"

#include <QStringList>

// What the screen's fields hold when "&Pesquisar" is pressed.
struct TEntradasSaldoGrade {
    QString Referencia; // the base reference field
    bool FilialMarcada = false;
    QString Filial; // the branch combo's code
    QDate Data;
    QString Estoque; // stock location code
    QString TabelaVarejo, TabelaAtacado;
};

enum class TCampoSaldoGrade { Nenhum, Referencia, Data, Filial, TabelaVarejo, Estoque };

class TSaldoGrade {
  public:
    explicit TSaldoGrade(TdmSaldoGrade& Dm);

    // The product of a typed base reference; a blank text runs the product search. False
    // (details closed) when none was chosen or found ("Produto não localizado." for a
    // reference that names none); then Referencia holds the product's base reference.
    bool SelecionaProduto(QString& Referencia);
    bool ProdutoCarregado() const;

    // "&Pesquisar": the checks, then the pivot. False when a check failed (its message shown,
    // the field to focus in Campo) or the pivot is empty ("Nenhum registro satisfaz a
    // condição.": the caller resets the screen).
    bool Pesquisa(const TEntradasSaldoGrade& Entradas, TCampoSaldoGrade* Campo = nullptr);
    // Builds and opens the pivot for a product; false when its own checks fail or it is empty.
    bool MontaSaldoGrade(const QString& FilMat, const QString& CodMat, int CodGra, const QString& Filial,
                         const QString& TabelaVarejo, const QString& TabelaAtacado, const QString& Estoque,
                         const QDate& Data);
    void FechaPesquisa();

    // The grid's column lines of the open pivot.
    const QStringList& Layout() const { return layout_; }
    // Display kind "E" balances, "V" retail prices, "A" wholesale prices: the columns of the
    // other kinds are hidden. "A" without a wholesale table warns and changes nothing.
    void TipoExibicao(QChar Tipo, bool TemTabelaAtacado);
    const std::vector<TTamanhoGrade>& Tamanhos() const { return tamanhos_; }

    TdmSaldoGrade& Dm() const { return dm_; }

  private:
    TdmSaldoGrade& dm_;
    std::vector<TTamanhoGrade> tamanhos_;
    QStringList layout_;
    QChar tipo_ = QLatin1Char('E');
};

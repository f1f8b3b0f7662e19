#pragma once
// The product label screen's data: the label list of one screen, the price tables its filter
// panel offers with the configured default one, the search that fills the list, the completion
// of a row from a typed reference, and the print rows (one per label) with the characteristics
// of their products, grades, partners and addresses.

#include "fulfilment/NVUFontesEtiquetas.h"
#include "platform/Query.h"

#include <array>
#include <memory>
#include <vector>

// The layout a code names: "0" the built-in one; another code an active layout of TD_ETI with its
// template file in the report folder.
struct TFormatoEtiqueta {
    bool Valido = false;
    bool Embutido = false;
    QString Arquivo; // the template's path (a layout of TD_ETI)
};

// Why a list cannot be printed: its message and the row it stands on (0: none).
struct TListaEtiquetas {
    QString Mensagem;
    int Linha = 0;
    bool Pronta() const { return Mensagem.isEmpty(); }
};

// Columns a print row takes from rows read apart from the list: Origem's fields from
// PrimeiraColuna on stand in the place of the list's fields [Posicao, Posicao + Substitui), and
// a list row takes those of Origem's row LinhaOrigem[row] (-1 or none: empty). Nomes, when given,
// names every print column in its order.
struct TColunasInseridas {
    TDataSet* Origem = nullptr;
    int PrimeiraColuna = 0;
    int Posicao = 0, Substitui = 0;
    QStringList Nomes;
    std::vector<int> LinhaOrigem;
};

// The print rows of a list: QTDETI copies of each row (none for 0 or less), in the list's order,
// with the list's columns (and those inserted); VLRUNT is PRECOV / FATCON when the factor (as a
// whole number) is above 0; a date of 01/01/1900 or no date is empty.
void MontaLinhasImpressao(TDataSet& Lista, TVirtualTable& Impressao,
                          const TColunasInseridas* Inseridas = nullptr);
// The list's first row without a number of labels, or the empty list.
TListaEtiquetas VerificaListaEtiquetas(TDataSet& Lista);

// The printer NVORDER's label prints use for the user of this workstation (kept in the per-user
// ini file, section "IMP"); blank: the system's default printer.
QString ImpressoraEtiquetasUsuario();
void GravaImpressoraEtiquetasUsuario(const QString& Impressora);

class TdmEtiquetasProd {
  public:
    explicit TdmEtiquetasProd(TCustomConnection* Db);

    struct TTabelaPreco {
        QString Filial;
        int Codigo = 0;
        QString Descricao;
    };
    // The active price tables (TT_TPR with SIGNAT >= 0) in the order of their keys.
    std::vector<TTabelaPreco> TabelasPreco() const;
    // The configuration's default price table; code 0 when none is configured.
    TTabelaPreco TabelaPadrao() const;

    // The names of the four product classes (TT_CFG), each "Nª CLASSE" when the configuration has
    // none. Raises when the configuration cannot be read.
    std::array<QString, 4> NomesClasses() const;
    // The name of a producer (TV_MAR), the description of a product (TT_PRO) and the name of a
    // supplier (TV_FOR); empty when the key names none.
    QString NomeProdutor(const QString& Filial, const QString& Codigo) const;
    QString DescricaoProduto(const QString& Filial, const QString& Codigo) const;
    QString NomeFornecedor(const QString& Filial, const QString& Codigo) const;

    // Builds the source's statement and, unless it is refused, opens the list with it.
    TPesquisaEtiquetas Pesquisa(const TFiltrosEtiqueta& Filtros);
    void Fecha() { DinProduto.Close(); }

    // Opens DinReferencia for a reference typed in the list and the working branch; true when it
    // names a grade.
    bool LocalizaReferencia(const QString& RefPro, const QString& Filial);
    // Completes the list's current row (being edited) from DinReferencia's first row and reads
    // its prices in the tables and promotion branch of the filters.
    void CompletaLinha(const TFiltrosEtiqueta& Filtros);

    // The layout of a code (bound; an unknown, inactive or non-numeric code is not valid).
    TFormatoEtiqueta Formato(const QString& Codigo) const;
    // Builds the print rows from the list anew, and the characteristics of their keys.
    void MontaImpressao();
    // Names of the print data sets in the label templates.
    static const QString NomeImpressao;
    static const std::array<QString, 4> NomesCaracteristicas; // product, grade, partner, address

    TCustomConnection* Db;
    TQuery DinProduto;                          // the label list: one row per grade with its labels in QTDETI
    TQuery DinReferencia;                       // the grade of a typed reference
    std::unique_ptr<TVirtualTable> qrImpressao; // the print rows, one per label
    // The characteristics of the print rows' products, grades, partners and addresses: one row
    // per key with its key columns and a column per characteristic, named by its description.
    std::array<std::unique_ptr<TVirtualTable>, 4> qrCaracterizacao;

  private:
    void CarregaCaracteristicas();
    // The partner columns of the print rows, read once for the keys of the rows printed; false
    // when the list has no partner block.
    bool LeParceiros(TQuery& Parceiros, TColunasInseridas& Colunas);
    TFonteEtiqueta fonte_ = TFonteEtiqueta::Nenhuma; // the source of the list's last search
};

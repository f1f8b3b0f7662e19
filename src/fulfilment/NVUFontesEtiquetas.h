#pragma once
// The product label screen without widgets: which filters each of the seven label sources
// offers, the padding of the key boxes, and the search statement of each source built as text
// plus bound values (every filter value travels as a parameter, never inside the text).

#include "platform/Query.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

// The seven sources of the "Seleção" group, in their order on the screen.
enum class TFonteEtiqueta : int {
    CompraTransferencia = 0,
    ReajusteProgramado = 1,
    ReajusteEfetivado = 2,
    Venda = 3,
    Dav = 4,
    Cadastro = 5,
    Nenhuma = 6
};
inline constexpr int NumeroFontesEtiqueta = 7;

// How a source leaves a control: enabled, disabled, or as it was.
enum class TEstadoControle : std::uint8_t { Habilitado, Desabilitado, Inalterado };

// What one source offers on the filter panel.
struct TDisponibilidadeFonte {
    TEstadoControle Comprada;          // "Comprada / Transferida"
    TEstadoControle EstoqueMenorValor; // "Até saldo de estoque" and "Menor valor"
    TEstadoControle Informada;         // "Informada" and its quantity box
    TEstadoControle SomenteFilial;     // Inalterado: enabled only when already ticked
    TEstadoControle MaiorQueZero;      // "Quantidade > 0"
    TEstadoControle Periodo;           // dates, "Especificar Horas:" and the hours
    bool DesmarcaHoras;                // "Especificar Horas:" also unticked
    TEstadoControle TabelasPreco;
    TEstadoControle FormatoProdutorDepto; // "Somente do Formato", "Produtor", "Departamento"
    TEstadoControle Classes;
    TEstadoControle Natureza;
    TEstadoControle NotaEmitida;
    TEstadoControle NotaCompra;
    TEstadoControle Dav;
    TEstadoControle CodigoProduto;
    TEstadoControle TextosProduto; // basic reference, name and technical description (ESPMAT), producer name
    TEstadoControle OutrosFiltros; // the "Outros Filtros" page
    QString ItemOrdenacaoExtra;    // the ordering item of value 2, empty when the source has none
};

TDisponibilidadeFonte DisponibilidadeFonte(TFonteEtiqueta fonte);

// The key a producer code typed in its box is looked up with: right-aligned with blanks to 6.
QString ChaveProdutorDigitada(const QString& codigo);
// The same for a product code: 5 characters.
QString ChaveProdutoDigitada(const QString& codigo);
// A DAV number typed or scanned: up to 8 characters zero-filled on the left to 8; a longer text
// (a scanned code) keeps its characters 3 to 10.
QString NumeroDavDigitado(const QString& texto);

// The orderings of the "Ordenação" combo (value 2 is the source's extra item).
struct TOrdemEtiqueta {
    QString Texto;
    int Valor;
};
std::vector<TOrdemEtiqueta> OrdensEtiqueta(TFonteEtiqueta fonte);

// The filter values read at the start of a search. Empty texts are "not given".
struct TFiltrosEtiqueta {
    TFonteEtiqueta Fonte = TFonteEtiqueta::CompraTransferencia;
    QString Filial; // "Somente Filial" (empty when not ticked)
    bool QuantidadeMaiorQueZero = false;
    double Quantidade = 0; // the informed quantity Q
    bool Comprada = false, Estoque = false, Informada = true, MenorValor = false;
    QString FilMar, CodMar; // producer
    QString Departamento;
    std::array<QString, 4> Classes;
    QString NotaCodFil, NotaCodSer, NotaNumEcf, NotaNumNot, Natureza; // sale document
    QString FilPro, CodPro;                                           // product code ("Código" ticked)
    QString ComCodFil, ComFilFor, ComCodFor, ComCodSer, ComSubSer, ComNumNot; // purchase document
    QString RefBas;
    QString NomeInicia, NomeContem, EspecificacaoInicia, EspecificacaoContem, MarcaInicia, MarcaContem;
    QString DavFilial, DavNumero;
    QString FilialPromocao;
    bool PromocaoSemFilial = false;
    QString Formato; // label layout of the product
    // promotion validity: "Inicial" and "Final" rows, each "Desde"/"Até"
    std::optional<QDate> InicialDesde, InicialAte, FinalDesde, FinalAte;
    bool ExcetoValidade = false;
    QDate De, Ate;
    bool Horas = false;
    QString HoraDe, HoraAte; // "hh:mm"
    QString Tabela1Fil, Tabela2Fil;
    int Tabela1Cod = 0, Tabela2Cod = 0;
    int Referencia = 0;                          // 0 any, 1 except EAN13, 2 only EAN13
    QString FilialTrabalho = QStringLiteral(""); // the working branch: the stock row of the location
    int Ordem = 0;

    bool TemCompra() const;
    bool TemValidade() const;
};

// The search of one source: its statement, or the refusal the screen shows.
struct TPesquisaEtiquetas {
    QStringList Sql;
    TValoresSQL Valores;
    QString Mensagem, Titulo;    // a refusal: nothing to run
    bool Erro = false;           // the refusal is shown as an error (else a warning)
    bool FocoHoraDe = false;     // the refusal puts the focus on the start hour
    bool PaginaProdutos = false; // the refusal brings the page "Produtos" to the front
    bool Recusada() const { return !Mensagem.isEmpty(); }
};

TPesquisaEtiquetas MontaPesquisaEtiquetas(const TFiltrosEtiqueta& filtros);

// The grade a reference typed into the label list names (its own reference, its product's basic
// reference or one of its barcodes) with the list's columns of the grade: the product's own
// conversion factor, and the location of the branch's stock row (Filial) with the product's.
TPesquisaEtiquetas MontaReferenciaEtiqueta(const QString& Referencia, const QString& Filial);
// The prices of a grade in the two price tables of the filters, the promotion running now (of
// any branch or of the promotion branch chosen) and the discounts and dates of both price records.
TPesquisaEtiquetas MontaPrecosEtiqueta(const QString& RefPro, const TFiltrosEtiqueta& Filtros);

// The list's partner block, in this order: the address's key (FILCLI_1, NUMEND), the user
// (FILUSU, CODUSU, APEUSU, NOMUSU) and the partner's key (FILCLI, CODCLI); the partner's and the
// address's other columns are read for the print rows only.
inline const QString PrimeiraColunaParceiro = QStringLiteral("FILCLI_1");
inline constexpr int ColunasAntesChaveParceiro = 6; // from FILCLI_1 to the partner's FILCLI

// The keys of the print rows, as parallel lists: the partner (FILCLI, CODCLI), its address
// (FILCLI_1, NUMEND) and the product (FILMAT, CODMAT).
struct TChavesParceirosEtiqueta {
    QVariantList FilCli, CodCli, FilEnd, NumEnd, FilMat, CodMat;
};
// The partner columns of the print rows, one row per key in the order given after its number N:
// every column of the partner, its address, one credit-protection registration, the custom
// attributes of partner, address and product, and for the sales and DAVs those of the product's
// producer as well.
TPesquisaEtiquetas MontaParceirosEtiqueta(TFonteEtiqueta Fonte, const TChavesParceirosEtiqueta& Chaves);

// The file of a label layout: the report folder, a separator unless it ends with one, the file.
QString CaminhoFormatoEtiqueta(const QString& Pasta, const QString& Arquivo);

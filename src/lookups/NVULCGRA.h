#pragma once
// The grade search's rules (no widgets): the direct resolutions the other screens call
// (ExisteGrade, ObtemChaveGrade, ProdutoDeBalanca), the filters and the two statements of the
// result (single choice, and the order's multiple choice with quantities, prices and stock),
// the search's checks, the multiple-quantity check of the order's choice and the gates of the
// similar-products and plans buttons. The dialog (lookups/NVFLCGRA.h) reads its controls into
// TFiltrosGrade and acts on what these rules answer.

#include "lookups/NVDLCGRA.h"
#include "lookups/NVULookup.h"

#include <QStringList>
#include <array>
#include <functional>

// Modes of the result: one grade item, or several with quantities (the order's items).
enum TModoGrade : int { mgSimples = 0, mgPedido = 7 };

// Items of the sort combo, in order, and the ORDER BY list of each.
const QStringList& OrdensGrade();
QString OrdemGrade(int Indice);

struct TFiltrosGrade {
    // "&Busca:" (the four reference boxes exclude one another)
    bool RefGrade = false;
    QString Referencia;
    bool RefBasica = false;
    QString RefBas;
    bool RefVenda = false;
    QString RefEAN;
    bool RefFornecedor = false;
    QString RefFor;
    bool Ativos = true;
    bool TodasTabelas = false;
    // texts
    QString NomeInicia, NomeContem, EspIni, EspCon, MarIni, MarCon, DesGraIni, DesGraCon;
    QString Divisao, Subdivisao;
    QString Palavras;
    bool IgnoraGrafia = true;
    bool IgnoraConcatenacao = false;
    bool MostraConcatenacao = false; // the "Ignora concatenação" box is offered
    // "&Outros Filtros:"
    bool Produtor = false;
    QString FilMar, CodMar;
    bool Depto = false;
    QString Departamento; // the chosen code; empty when none
    std::array<bool, 4> Classe{};
    std::array<QString, 4> CodigoClasse;
    bool Classificacao = false;
    QString FilCla, SeqCla;
    bool Lpc = false;
    QString CodLpc;
    bool ProprioTerceiro = false;
    QString Proprio; // "P" or "T"; empty when none chosen
    bool EnviadosEcommerce = false;
    bool Fornecedor = false;
    QString FilFor, CodFor;
    bool PrecoVenda = false;
    QString PrecoDe, PrecoAte; // as typed ("10,5", "1.234,50")
    // "&Aplicação"
    QString Montadora, Veiculo, Modelo, Motor, Ano, Cilindradas;
    int Ordem = 0;

    // The reference ("Referência Grade" or "Referência Venda") is all that counts.
    bool PorReferencia() const { return RefGrade || RefVenda; }
    bool ComAplicacao() const;
    bool SemOutrosFiltros() const;
    bool SemTexto() const;
    bool FiltroFornecedor() const;
};

// What a call fixed for its searches.
struct TContextoGrade {
    int Modo = mgSimples;
    bool FornecedorFixo = false;
    QString TipoServico; // "E", "B" or empty
    bool ExcetoTipo1 = false, SoTipo1 = false;
    QString NumeroLote;
    double QuantidadePadrao = 1;
    // the order's choice: stock branch and its deposit, price table, payment plan
    QString FilialEstoque, DepositoEstoque, FilPre, CodPre, FilPgt, CodPgt;
    bool PrecoZero = false; // TT_CFG.PREZER
    bool Oracle = false;    // the words go through TABLE(...)
    QString FilialPromocao; // the branch handed to the promotional price (empty: none)
};

// A number typed the Brazilian way ("1.234,50", "10,5", "20"); false when it is none.
bool LeNumeroBR(const QString& Texto, double& Valor);

// The statement of a search.
TComandoSQL MontaSQLGrade(const TFiltrosGrade& Filtros, const TContextoGrade& Contexto);

// Where a stopped search sends the user: the page and the control to focus.
struct TParadaGrade {
    QString Pagina; // "Geral", "Outros" or "Aplicacao"
    QString Campo;  // the control's name
};

// Permitido: the session grants 312; otherwise "Usuário sem permissão ..." is shown.
bool PodeAcessarSimilares(bool Permitido);
// The plans of a product need a price above 0.01; false shows the warning.
bool PrecoPermitePlanos(const QVariant& Preco);

// The multiple-quantity check of the order's choice: a ticked row of the result.
struct TLinhaEscolhida {
    QString RefPro, DesMat;
    double Quantidade = 0, Multiplo = 0;
    bool Arredonda = false; // ARREDONDAM "T": a suggestion is offered
};
struct TVerificacaoMultiplos {
    QStringList Referencias, Quantidades; // the rows that pass
    QString Relatorio;                    // the refused rows
    int Marcadas = 0;
    // the single refused row (for the question of one row)
    QString RefRecusada;
    double MultiploRecusado = 0, Sugestao = 0;
};
TVerificacaoMultiplos VerificaMultiplos(const std::vector<TLinhaEscolhida>& Linhas);
// The smallest multiple not below the quantity, counted in hundredths.
double SugestaoMultiplo(double Quantidade, double Multiplo);
// Quantity texts of the lists: the value with "," and up to 4 decimals.
QString TextoQuantidade(double Valor);

// The plans-by-product window lives in a later layer: it registers its opener here.
using TAbrePlanosProduto =
    std::function<bool(const QString& RefPro, const QString& FilPre, const QString& CodPre)>;
void RegistraPlanosProduto(TAbrePlanosProduto Abre);
const TAbrePlanosProduto& PlanosProdutoRegistrado();

class TAchaGrade : public TLookup {
  public:
    explicit TAchaGrade(TdmAchaGra& Dm);

    // True when the code names a grade item under the restrictions (a blank code runs
    // nothing); qrBuscas then holds the matches (FILMAT, CODMAT, CODCOR, CODTAM, USABON,
    // QTDBON). A basic or sale reference matches too with AceitaBasicaEAN (unless a service
    // kind is given); with an imposed supplier only items of its price list match.
    bool ExisteGrade(const QString& Codigo, const QString& TipoServico, bool AceitaBasicaEAN,
                     const QString& UsaBonus);
    bool ObtemChaveGrade(const QString& RefPro, QString& FilMat, QString& CodMat, int& CodCor, int& CodTam);
    bool ProdutoDeBalanca(const QString& FilMat, const QString& CodMat);
    // The deposit branch of a branch (the branch itself when it has none).
    QString DepositoDaFilial(const QString& Filial);

    // The entry of the single choice: the direct hit (ExisteGrade with these arguments), else,
    // unless the supplier is imposed, the dialog; true with the chosen reference in RefPro.
    bool Localiza(QString& RefPro, const QString& TipoServico, bool AceitaBasicaEAN, const QString& UsaBonus);

    enum class TResultado { Parada, Vazia, Encontrada };
    // "&Pesquisar": the checks (messages shown, Parada tells where to go), the statement, the
    // outcome. A stop leaves the previous result, except "no condition", which closes it.
    TResultado Pesquisa(const TFiltrosGrade& Filtros, TParadaGrade* Parada = nullptr);
    // The chosen reference follows the current row (outside the multiple choice).
    void AtualizaEscolha();

    TContextoGrade Contexto;
    bool Selecao = false;                       // the multiple choice is running
    bool SoBonus = false;                       // the call asked for bonus items
    QString FiltroCliente;                      // the client-side filter of the call ("" none)
    QString FornecedorFilial, FornecedorCodigo; // the supplier filter of the call

    TdmAchaGra& Dm() const { return dm_; }

  protected:
    bool AcertoDireto(const QStringList& Chave) override;

  private:
    TdmAchaGra& dm_;
    QString tipoDireto_, bonusDireto_;
    bool basicaDireto_ = false;
};

#pragma once
// The product history's rules, without widgets: the period and its last moment, the ten kinds
// of tab content and which are loaded (each at most once per search), what each tab loads, the
// average-cost recalculation before the stock or the cost tab, the stock-by-branch grid's
// columns and totals, the chart series of each format and display, the colours of the cost
// rows, the access check and the screen's state kept in the per-user ini file. The screen
// (lookups/NVFHIPRO.h) plugs the frames and charts in through callbacks.

#include "lookups/NVDHIPRO.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <array>
#include <functional>
#include <vector>

class TIniFile;

// The kinds of tab content.
enum TTipoAba {
    taPrecos = 1,       // sale prices
    taCompras = 2,      // last purchases
    taSaldo = 3,        // stock by branch
    taConcorrencia = 4, // competitors' prices
    taLogPrecos = 5,    // price change log
    taLogCadastro = 6,  // registration change log, then the charts
    taReservas = 7,     // origins of the reservations
    taNatureza = 8,     // stock by nature
    taCustoMedio = 9,   // average-cost movements
    taPedidoCompra = 10 // purchase orders
};
// The sub-tabs of "Saldo de Estoque".
enum TSubAbaSaldo { saPorFilial = 0, saPorNatureza = 1, saOrigemReservas = 2 };

// The kinds the tab of that index loads, in order (the stock tab by its sub-tab).
std::vector<int> TiposDaAba(int Aba, int SubAbaSaldo);

// The choices of the left panel that the loads read.
struct TOpcoesHistorico {
    QString Referencia;
    QString FilialGrafico; // blank: every branch
    bool FiltraEstoque = false;
    int Estoque = 0;
    TApresentacao Apresentacao = TApresentacao::Mensal;
    QString FilialCustoMedio;
    bool Consolidado = true;
    bool FiltraSituacao = false;
    QString SituacaoPedido;
};

// One series of a chart.
struct TSerieGrafico {
    QString Titulo;
    QColor Cor;
    QString Campo; // the value field
    bool Linha = false;
    bool Visivel = true;
};
// A chart as shown: the notebook page, its title and series; labels come from TITULO.
struct TConfiguracaoGrafico {
    QString Pagina; // "Barras", "Linhas", "GiroBar", "GiroLin"
    QString Titulo;
    std::vector<TSerieGrafico> Series;
};
// Formato: 0 "Barras", 1 "Linhas"; Exibir: 0 "Valores", 1 "Quantidades", 2 "Giros".
TConfiguracaoGrafico ConfiguraSeries(int Formato, int Exibir);

// The stock-by-branch grid's column lines for the warehouses (code and description) in order:
// three per warehouse and fifteen more.
QStringList ColunasSaldo(const std::vector<std::pair<int, QString>>& Estoques);
// The column totals of the stock by branch (the rows walked, the current row kept).
struct TTotaisSaldo {
    std::vector<double> Saldo, Reserva, Real; // one per warehouse
    double TotCom = 0, TotRep = 0, TotFre = 0, QtdPed = 0;
};
TTotaisSaldo SomaTotaisSaldo(TDataSet& Saldo, int Estoques);

// The background of a row of the average-cost grid.
QColor CorCustoMedio(const QString& TIPMOV, double ORD_CM);

// The screen's state in the per-user ini file (section "_frmHisPro" + login name).
struct TEstadoHistorico {
    QString WState, Largura, Altura, Pagina; // as read; WState "0" maximised, "1" normal
    QString Filial;
    bool SituacaoPedido = false;
    QString ValorSituacaoPedido;
};
QString SecaoHistorico(const QString& Apelido);
// Reads the keys; Filial defaults to the installation's branch.
TEstadoHistorico LeEstadoHistorico(const TIniFile& Ini, const QString& Apelido,
                                   const QString& FilialInstalacao);
// Erases the section and writes the state; a minimised window writes no "WState".
void GravaEstadoHistorico(TIniFile& Ini, const QString& Apelido, const TEstadoHistorico& Estado,
                          bool Minimizada);

// The access to the product data: with an operation password the supervisor prompt (Autoriza
// answers 0 when permission 3 is granted); otherwise the session's permission 3, with
// "Usuário não tem permissão para acessar as informações dos produtos!" when missing.
bool VerificaPermissaoHistorico(const QString& SenhaOperacao, bool Permissao3,
                                const std::function<int()>& Autoriza);

// The notice on how the average cost is computed; its last line is the address of the help page
// (the setting "EnderecoAjudaCustoMedio" of [GERAL] in the per-user ini file, empty by default).
QString TextoAjudaCustoMedio(const QString& Endereco);
QString EnderecoAjudaCustoMedio();

class THistoricoProduto {
  public:
    explicit THistoricoProduto(TDmhispro& Dm);

    TDmhispro& Dm() const { return dm_; }

    // The period: the initial day from 00:00, the final day up to its last moment.
    QDate Inicial;
    void DefineFinal(const QDate& Final);
    QDate Final() const { return final_; }
    QDateTime InicioPeriodo() const { return QDateTime(Inicial, QTime(0, 0)); }
    QDateTime FimPeriodo() const { return fim_; }

    // The loaded kinds (1 to 10).
    bool AbaCarregada(int Tipo) const { return carregada_[size_t(Tipo - 1)]; }
    void MarcaAbasCarregadas(bool Valor);

    // Loads a kind unless it is loaded; the flag is set only when the load succeeded.
    void CarregaAba(int Tipo, const TOpcoesHistorico& Opcoes);
    // The stock by branch: the recalculation unless the costs are loaded, then the statement.
    void CarregaSaldoFiliais(const TOpcoesHistorico& Opcoes);
    void CarregaGraficos(const TOpcoesHistorico& Opcoes);

    // What the screen plugs in.
    std::function<void()> CarregaReservas;    // kind 7: the frame of the reservations' origins
    std::function<void()> CarregaNatureza;    // kind 8: the frame of the stock by nature
    std::function<void()> SaldoCarregado;     // the stock grid is rebuilt (columns and totals)
    std::function<void()> GraficosCarregados; // the charts are rebuilt

    // The warehouses of the last stock load (code, description), in the grid's order.
    const std::vector<std::pair<int, QString>>& Estoques() const { return estoques_; }

  private:
    void RecalculaCustos();
    TDmhispro& dm_;
    std::array<bool, 10> carregada_{};
    QDate final_;
    QDateTime fim_;
    std::vector<std::pair<int, QString>> estoques_;
};

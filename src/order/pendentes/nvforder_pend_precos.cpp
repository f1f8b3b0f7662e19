// Stand-ins of the order screen's pricing: totals, line price, re-pricing and price-table change, promotions,
// agreements and costs, fiscal parameters and taxes: each keeps its contract in the simplest sound way until
// the group is built in order/nvforder_precos.cpp, which replaces this file.

#include "order/nvforder.h"
#include "business/NVUItensVendidos.h"
#include "shell/NVUSessao.h"

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculeTotal(const QString& /*Referencia*/, bool& /*Repetida*/) {
    GravaLogPedido(QStringLiteral("CalculeTotal"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::TotalGeralPedido() {
    GravaLogPedido(QStringLiteral("TotalGeralPedido"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AtualizaPreco(const QString& /*FILMAT*/, const QString& /*CODMAT*/, int /*CODCOR*/,
                              int /*CODTAM*/, const QString& /*FILPRE*/, const QString& /*CODPRE*/,
                              const QString& /*FILPGT*/, const QString& /*CODPGT*/, const QString& /*CODFIL*/,
                              const QString& /*TIPENT*/, double /*PrecoBase*/, const QString& /*PROMOC*/,
                              const QString& /*FILLOT*/, const QString& /*SEQLOT*/, double /*DESIDE*/,
                              double /*PLA_INDDES*/, bool /*AvisaLote*/, const QString& /*FILTIN*/,
                              const QString& /*SEQTIN*/, bool /*PrecoInformado*/, double /*Quantidade*/) {
    GravaLogPedido(QStringLiteral("AtualizaPreco"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AtualizaPrecoItemAtual(bool /*AvisaLote*/) {
    GravaLogPedido(QStringLiteral("AtualizaPrecoItemAtual"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CarregaQueryPrecoVenda(const QString& /*FILMAT*/, const QString& /*CODMAT*/, int /*CODCOR*/,
                                       int /*CODTAM*/, const QString& /*FILPRE*/, const QString& /*CODPRE*/,
                                       const QString& /*FILPGT*/, const QString& /*CODPGT*/,
                                       const QString& /*FILLOT*/, const QString& /*SEQLOT*/,
                                       TDataSet* /*Consulta*/, const QString& /*CODFIL*/,
                                       const QString& /*TIPENT*/, double /*Quantidade*/) {
    GravaLogPedido(QStringLiteral("CarregaQueryPrecoVenda"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CarregaQueryPromocao(const QString& /*FILMAT*/, const QString& /*CODMAT*/, int /*CODCOR*/,
                                     int /*CODTAM*/, const QString& /*FILPRE*/, const QString& /*CODPRE*/,
                                     const QString& /*FILPGT*/, const QString& /*CODPGT*/,
                                     const QString& /*FILLOT*/, const QString& /*SEQLOT*/,
                                     TDataSet* /*Consulta*/, const QString& /*CODFIL*/,
                                     const QString& /*TIPENT*/, double /*Quantidade*/) {
    GravaLogPedido(QStringLiteral("CarregaQueryPromocao"), QStringLiteral("1"));
}

// Stand-in: answers 0; changes nothing.
double TfrmOrder::DescontoMaximoItem() {
    return 0;
}

// Stand-in: answers an empty text; changes nothing.
QString TfrmOrder::VerificaPrecosOrcamento() {
    return QString();
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AtualizaTodosPrecos(const QString& /*CampoPreco*/, bool /*VerificaPlano*/,
                                    bool /*MudouPlano*/) {
    GravaLogPedido(QStringLiteral("AtualizaTodosPrecos"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DoAlteraTabela(bool /*Combo*/) {
    GravaLogPedido(QStringLiteral("DoAlteraTabela"), QStringLiteral("1"));
}

// Stand-in: an empty list, owned by the caller.
std::unique_ptr<TItensVendidosList> TfrmOrder::QuantidadesPorProduto(TDataSet* /*Linhas*/) {
    return std::make_unique<TItensVendidosList>();
}

// Stand-in: the table of the header for a document read, else the session one.
TTabelaPreco TfrmOrder::TabelaUtilizada() {
    if (FPedidoLido && !CampoPedido(QStringLiteral("FILPRE")).trimmed().isEmpty())
        return {CampoPedido(QStringLiteral("FILPRE")), CampoPedido(QStringLiteral("CODPRE"))};
    return Sessao ? TTabelaPreco{Sessao->FilialPreco, Sessao->CodigoPreco} : TTabelaPreco{};
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::TrocaTabela(const QString& /*Filial*/, const QString& /*Codigo*/) {
    GravaLogPedido(QStringLiteral("TrocaTabela"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_TabPreCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_TabPreCloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::Aplica_PromocaoQuantidadeMinima() {
    GravaLogPedido(QStringLiteral("Aplica_PromocaoQuantidadeMinima"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::FichaItensExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("FichaItensExit"), QStringLiteral("1"));
}

// Stand-in: answers 0; changes nothing.
double TfrmOrder::QuantidadeVendidaClienteMes(const QString& /*FILMAT*/, const QString& /*CODMAT*/,
                                              int /*CODCOR*/, int /*CODTAM*/, const QString& /*NUMPED*/,
                                              const QString& /*TIPPED*/, int /*NUMITE*/) {
    return 0;
}

// Stand-in: answers 0; changes nothing.
double TfrmOrder::QuantidadeVendidaPromocao(const QString& /*FILMAT*/, const QString& /*CODMAT*/,
                                            int /*CODCOR*/, int /*CODTAM*/, const QString& /*FILLOT*/,
                                            const QString& /*SEQLOT*/, const QString& /*CODFIL*/,
                                            const QString& /*TIPPED*/, const QString& /*NUMPED*/,
                                            const QDateTime& /*Inicio*/) {
    return 0;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::TotaisProdutoPromocao() {
    GravaLogPedido(QStringLiteral("TotaisProdutoPromocao"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AjustaCustoEmbalagem() {
    GravaLogPedido(QStringLiteral("AjustaCustoEmbalagem"), QStringLiteral("1"));
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::AplicaAcordoComercial(TDataSet* /*Cabecalho*/, TDataSet* /*Linha*/) {
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaDespesaOperacional(const QString& /*FILPRE*/, const QString& /*CODPRE*/,
                                          const QString& /*CLASS1*/, const QString& /*CLASS2*/,
                                          const QString& /*CLASS3*/, const QString& /*CLASS4*/,
                                          const QString& /*DEPART*/, const QString& /*Filial*/,
                                          double& /*PercentualFixo*/, double& /*PercentualVariavel*/) {
    GravaLogPedido(QStringLiteral("CalculaDespesaOperacional"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaMargemContribuicao() {
    GravaLogPedido(QStringLiteral("CalculaMargemContribuicao"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CarregaTiposEntrega() {
    GravaLogPedido(QStringLiteral("CarregaTiposEntrega"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CopiaDadosPreco() {
    GravaLogPedido(QStringLiteral("CopiaDadosPreco"), QStringLiteral("1"));
}

// Stand-in: answers 0; changes nothing.
double TfrmOrder::PercentualSubstituicao(const QString& /*CLASS1*/, const QString& /*CLASS2*/,
                                         const QString& /*CLASS3*/, const QString& /*CLASS4*/,
                                         const QString& /*DEPART*/, const QString& /*CATEG1*/,
                                         const QString& /*CATEG2*/, const QString& /*CATEG3*/,
                                         const QString& /*Filial*/) {
    return 0;
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::ProdutoRepetido(const QString& /*FILMAT*/, const QString& /*CODMAT*/, int /*CODCOR*/,
                                int /*CODTAM*/, const QString& /*Lote*/, TDataSet* /*Linhas*/) {
    return false;
}

// Stand-in: answers 0; changes nothing.
double TfrmOrder::VerificaCustoMedio(const QString& /*FilialReserva*/, const QString& /*Modo*/,
                                     const QString& /*FILMAT*/, const QString& /*CODMAT*/, int /*CODCOR*/,
                                     int /*CODTAM*/) {
    return 0;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::VerificaEmbalagem(int /*CODTAM*/, int& /*CodigoBase*/, double& /*Fator*/) {
    GravaLogPedido(QStringLiteral("VerificaEmbalagem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaImpostosComTotais(TDataSet* /*Cabecalho*/, TDataSet* /*Itens*/, bool /*Rateia*/,
                                         TDataSet* /*Plano*/) {
    GravaLogPedido(QStringLiteral("CalculaImpostosComTotais"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AtualizaInformacoesEstadoDestino() {
    GravaLogPedido(QStringLiteral("AtualizaInformacoesEstadoDestino"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::BloqueiaCamposImpostos(TDataSet* /*Dados*/, bool /*SomenteLeitura*/) {
    GravaLogPedido(QStringLiteral("BloqueiaCamposImpostos"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaINSSItem() {
    GravaLogPedido(QStringLiteral("CalculaINSSItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CarregaDadosFiscaisPedido() {
    GravaLogPedido(QStringLiteral("CarregaDadosFiscaisPedido"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CopiaParametrosFiscaisItem(TDataSet* /*Destino*/, TDataSet* /*Origem*/) {
    GravaLogPedido(QStringLiteral("CopiaParametrosFiscaisItem"), QStringLiteral("1"));
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::ExisteItemSemPeso() {
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::btnBuscaHistoricoVendaSimplificadoClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btnBuscaHistoricoVendaSimplificadoClick"), QStringLiteral("1"));
}

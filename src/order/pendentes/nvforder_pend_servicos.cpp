// Stand-ins of the order screen's services attached to lines, service orders, additional services: each keeps
// its contract in the simplest sound way until the group is built in order/nvforder_servicos.cpp, which
// replaces this file.

#include "order/NVUConsultasCarga.h"
#include "order/nvforder.h"

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AdicionaServicos(const QStringList& /*Chaves*/) {
    GravaLogPedido(QStringLiteral("AdicionaServicos"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AjustaServicos(int /*NumItem*/, bool /*Ajustar*/) {
    GravaLogPedido(QStringLiteral("AjustaServicos"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaIRRFItem() {
    GravaLogPedido(QStringLiteral("CalculaIRRFItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaISSItem() {
    GravaLogPedido(QStringLiteral("CalculaISSItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::IgualaValoresItem() {
    GravaLogPedido(QStringLiteral("IgualaValoresItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::RateiaDescontoServicos() {
    GravaLogPedido(QStringLiteral("RateiaDescontoServicos"), QStringLiteral("1"));
}

// Stand-in: answers 0; changes nothing.
double TfrmOrder::SomaServicos() {
    return 0;
}

// Stand-in: answers 0; changes nothing.
double TfrmOrder::TotalRetencoes() {
    return 0;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AplicaRetencoesComoDesconto() {
    GravaLogPedido(QStringLiteral("AplicaRetencoesComoDesconto"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_DelSrvClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_DelSrvClick"), QStringLiteral("1"));
}

// Stand-in: NUMPED of the open document of the comanda, branch and type; empty when none.
QString TfrmOrder::ExisteComanda(const QString& CodFil, const QString& TipPed, const QString& NumBlo) {
    GravaLogPedido(QStringLiteral("ExisteComanda "), QStringLiteral("1"));
    return TConsultasCarga(Conexao()).DocumentoDaComanda(CodFil, TipPed, NumBlo);
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::InsereEquipamento(const QString& /*Codigo*/, bool /*Limpar*/) {
    GravaLogPedido(QStringLiteral("InsereEquipamento"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::InsereTarefa() {
    GravaLogPedido(QStringLiteral("InsereTarefa"), QStringLiteral("1"));
}

// Stand-in: answers 0; changes nothing.
double TfrmOrder::SaldoCliente(const QString& /*NumeroDocumento*/) {
    return 0;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cdEquipamentoExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cdEquipamentoExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::edHorCobKeyPress(QChar& /*Key*/) {
    GravaLogPedido(QStringLiteral("edHorCobKeyPress"), QStringLiteral("1"));
}

// Stand-in: opens the additional services of the key of the header.
void TfrmOrder::AbreQuerySrvAdicionais() {
    dm.AbreQuerySrvAdicionais(CampoPedido(QStringLiteral("CODFIL")), CampoPedido(QStringLiteral("TIPPED")),
                              CampoPedido(QStringLiteral("NUMPED")));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CancelaLinhaSrvAdicional() {
    GravaLogPedido(QStringLiteral("CancelaLinhaSrvAdicional"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CancelaSrvAdicionaisPedido() {
    GravaLogPedido(QStringLiteral("CancelaSrvAdicionaisPedido"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CancelaSrvAdicionalItem(int /*NumItem*/, const QString& /*CodSad*/) {
    GravaLogPedido(QStringLiteral("CancelaSrvAdicionalItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::HabilitaCancelaSrvAdicional() {
    GravaLogPedido(QStringLiteral("HabilitaCancelaSrvAdicional"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::InsereServicosAdicionais(const QStringList& /*Registros*/) {
    GravaLogPedido(QStringLiteral("InsereServicosAdicionais"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ProtegeCamposSrvAdicionais(bool /*SomenteLeitura*/) {
    GravaLogPedido(QStringLiteral("ProtegeCamposSrvAdicionais"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::RecalculaSrvAdicionais(bool /*Todos*/) {
    GravaLogPedido(QStringLiteral("RecalculaSrvAdicionais"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::SomaSrvAdicionais() {
    GravaLogPedido(QStringLiteral("SomaSrvAdicionais"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::UpdateFooterSrvAdicionais() {
    GravaLogPedido(QStringLiteral("UpdateFooterSrvAdicionais"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_SrvAdicionalClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_SrvAdicionalClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_ExcluirSrvAdicionalClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_ExcluirSrvAdicionalClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::gd_SrvAdicionaisCalcCellColors(TField* /*Field*/, bool /*Destacada*/, TColor& /*Fundo*/,
                                               TColor& /*Fonte*/) {
    GravaLogPedido(QStringLiteral("gd_SrvAdicionaisCalcCellColors"), QStringLiteral("1"));
}

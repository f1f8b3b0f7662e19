// Stand-ins of the order screen's customer, addresses, restriction check, freight, reference vehicle,
// transporter and delivery types: each keeps its contract in the simplest sound way until the group is built
// in order/nvforder_cliente.cpp, which replaces this file.

#include "order/nvforder.h"

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AtualizaParceiro(const QString& /*Filial*/, const QString& /*Codigo*/) {
    GravaLogPedido(QStringLiteral("AtualizaParceiro"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ConfirmaParceiro(const QString& /*Filial*/, const QString& /*Codigo*/) {
    GravaLogPedido(QStringLiteral("ConfirmaParceiro"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DoMudouCliente() {
    GravaLogPedido(QStringLiteral("DoMudouCliente"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DoVerificaEndereco() {
    GravaLogPedido(QStringLiteral("DoVerificaEndereco"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::VerificaVendaConsumidor() {
    GravaLogPedido(QStringLiteral("VerificaVendaConsumidor"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_CodCliCustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_CodCliCustomDlg"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_CodCliExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_CodCliExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DesabiliteEndereco() {
    GravaLogPedido(QStringLiteral("DesabiliteEndereco"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::PreenchaEndereco(const QString& /*Prefixo*/, TDataSet* /*Lista*/) {
    GravaLogPedido(QStringLiteral("PreenchaEndereco"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_EndDestinoCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_EndDestinoCloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_EndDestinoExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_EndDestinoExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_EndCobrancaCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_EndCobrancaCloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_EndCobrancaExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_EndCobrancaExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_EndFaturaCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_EndFaturaCloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_EndFaturaExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_EndFaturaExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ed_FreteExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ed_FreteExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::RateiaFrete(bool /*Forcar*/) {
    GravaLogPedido(QStringLiteral("RateiaFrete"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AlteraTipoEntregaItem(bool /*Recalcular*/) {
    GravaLogPedido(QStringLiteral("AlteraTipoEntregaItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::btAlteraEntregaClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btAlteraEntregaClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_IorTipentCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_IorTipentCloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_IorTipentDropDown(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_IorTipentDropDown"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_IorTipentExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_IorTipentExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_TransporCloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_TransporCloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::cb_TransporDropDown(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("cb_TransporDropDown"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ck_TelevendasClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ck_TelevendasClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AtualizaCampoFrete() {
    GravaLogPedido(QStringLiteral("AtualizaCampoFrete"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaPesoEntrega() {
    GravaLogPedido(QStringLiteral("CalculaPesoEntrega"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculeFrete(bool /*Aplicar*/, bool /*Perguntar*/, bool /*Zerar*/) {
    GravaLogPedido(QStringLiteral("CalculeFrete"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ConfirmaPlacaTra(const QString& /*Filial*/, const QString& /*Codigo*/,
                                 const QString& /*Placa*/) {
    GravaLogPedido(QStringLiteral("ConfirmaPlacaTra"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ConfirmaTra(const QString& /*Filial*/, const QString& /*Codigo*/) {
    GravaLogPedido(QStringLiteral("ConfirmaTra"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBCODTRACustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBCODTRACustomDlg"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBCODTRAExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBCODTRAExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBCODVEICloseUp(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBCODVEICloseUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBCODVEIExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBCODVEIExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBCODVEIKeyUp(int /*Key*/) {
    GravaLogPedido(QStringLiteral("DBCODVEIKeyUp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBFILTRAExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBFILTRAExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBPLACATCustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBPLACATCustomDlg"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::DBPLACATExit(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("DBPLACATExit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::RateiaFreteItens(bool /*Forcar*/) {
    GravaLogPedido(QStringLiteral("RateiaFreteItens"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::VerificaLimitePesoCarga() {
    GravaLogPedido(QStringLiteral("VerificaLimitePesoCarga"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ZeraFrete() {
    GravaLogPedido(QStringLiteral("ZeraFrete"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::bt_frete_explicacaoClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("bt_frete_explicacaoClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ck_FreteManualClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("ck_FreteManualClick"), QStringLiteral("1"));
}

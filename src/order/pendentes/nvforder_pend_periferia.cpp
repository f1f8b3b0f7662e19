// Stand-ins of the order screen's gift lists, product suggestion, wholesale grid, pharmacy, notes, exempt
// entity: each keeps its contract in the simplest sound way until the group is built in
// order/nvforder_periferia.cpp (which already holds the delivery date of a new line and the
// consumer-sale test), which then replaces this file.

#include "order/nvforder.h"

// Stand-in: answers false; changes nothing.
bool TfrmOrder::ExisteItemSemListaPresente(const QString& /*Referencia*/) {
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::MarcaItemListaPresente(bool /*Marca*/, const QString& /*FilIli*/, const QString& /*SeqIli*/,
                                       const QString& /*NumIli*/) {
    GravaLogPedido(QStringLiteral("MarcaItemListaPresente"), QStringLiteral("1"));
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::UsaListaPresente() {
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::btnInserirItemListaPresenteClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btnInserirItemListaPresenteClick"), QStringLiteral("1"));
}

// Stand-in: answers an empty text; changes nothing.
QString TfrmOrder::VerificaVarejo(const QString& /*FILPRE*/, const QString& /*CODPRE*/) {
    return QString();
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CalculaDuracaoDoRemedio(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("CalculaDuracaoDoRemedio"), QStringLiteral("1"));
}

// Stand-in: answers an empty QDateTime; changes nothing.
QDateTime TfrmOrder::DataMaximaReceita(const QString& /*Filial*/, const QString& /*Sequencia*/) {
    return {};
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::dbCODCRMCustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("dbCODCRMCustomDlg"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::dbNUMRCTCustomDlg(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("dbNUMRCTCustomDlg"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ChecaEntidade() {
    GravaLogPedido(QStringLiteral("ChecaEntidade"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::PreencheObservacoesItens() {
    GravaLogPedido(QStringLiteral("PreencheObservacoesItens"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AtualizaCamposOrc() {
    GravaLogPedido(QStringLiteral("AtualizaCamposOrc"), QStringLiteral("1"));
}

// Stand-ins of the order screen's save, persistence, version counter and print: each keeps its contract in
// the simplest sound way until the group is built in order/nvforder_gravacao.cpp, which replaces this file.

#include "order/nvforder.h"

// Stand-in: the save (GravaOrcamento) whatever the option.
void TfrmOrder::btnOkClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btnOkClick"), QStringLiteral("1"));
    GravaOrcamento();
}

// Stand-in: writes the cached changes of the header and the lines in one transaction, all or
// nothing (a failure rolls back and reaches the caller); none of the save's checks, numbering,
// requests or print.
void TfrmOrder::GravaOrcamento() {
    GravaLogPedido(QStringLiteral("GravaOrcamento"), QStringLiteral("1"));
    ApplyUpdates(Conexao(), {&dm.qr_Pedido, &dm.qr_Item});
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::SomenteImpressao(bool /*AlterarFormato*/) {
    GravaLogPedido(QStringLiteral("SomenteImpressao"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::RegistraDesistencia() {
    GravaLogPedido(QStringLiteral("RegistraDesistencia"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::GravaDavPreVenda(const QString& /*Origem*/) {
    GravaLogPedido(QStringLiteral("GravaDavPreVenda"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::GravaItens(bool /*Flag*/) {
    GravaLogPedido(QStringLiteral("GravaItens"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::GravaServicos() {
    GravaLogPedido(QStringLiteral("GravaServicos"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::GravaServicosItens() {
    GravaLogPedido(QStringLiteral("GravaServicosItens"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::PersisteItem(TDataSet* /*Itens*/) {
    GravaLogPedido(QStringLiteral("PersisteItem"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ApagaItem(TDataSet* /*Itens*/) {
    GravaLogPedido(QStringLiteral("ApagaItem"), QStringLiteral("1"));
}

// Stand-in: (Versao + 1) mod 100000.
int TfrmOrder::ProximaVersao(int Versao) {
    return TdmOrder::ProximoSignat(Versao);
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::TodosItensPreenchidos(TDataSet* /*Itens*/) {
    return false;
}

// Stand-in: answers an empty text; changes nothing.
QString TfrmOrder::VerificaEstadoImp() {
    return QString();
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AplicaEstadoImp() {
    GravaLogPedido(QStringLiteral("AplicaEstadoImp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AtualizaEstadoImp() {
    GravaLogPedido(QStringLiteral("AtualizaEstadoImp"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ImprimeOrcamento(bool /*AlterarFormato*/) {
    GravaLogPedido(QStringLiteral("ImprimeOrcamento"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::SolicitaAutorizacaoRemota(const QString& /*CODFIL*/, const QString& /*TIPPED*/,
                                          const QString& /*NUMPED*/) {
    GravaLogPedido(QStringLiteral("SolicitaAutorizacaoRemota"), QStringLiteral("1"));
}

// Stand-ins of the order screen's validation of the document and authorisation requests: each keeps its
// contract in the simplest sound way until the group is built in order/nvforder_validacao.cpp, which replaces
// this file.

#include "order/nvforder.h"

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CheckPedido(bool& /*DefinicaoImpostos*/) {
    GravaLogPedido(QStringLiteral("CheckPedido"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AdicionaErro(const QString& /*Texto*/, const QString& /*FilMat*/, const QString& /*CodMat*/,
                             double /*CodCor*/, double /*CodTam*/, int /*Codigo*/, QStringList& /*Lista*/,
                             double /*TaxDes*/) {
    GravaLogPedido(QStringLiteral("AdicionaErro"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ComplementaAutorizacao() {
    GravaLogPedido(QStringLiteral("ComplementaAutorizacao"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ComplementaVendedores() {
    GravaLogPedido(QStringLiteral("ComplementaVendedores"), QStringLiteral("1"));
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::ExisteRNTCTransportadora(const QString& /*Filial*/, const QString& /*Codigo*/) {
    return false;
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::ExisteLoteSemEstoque() {
    return false;
}

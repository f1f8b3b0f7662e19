// Stand-ins of the order screen's branch parameters, promotion marks and weighing scale: each keeps its
// contract in the simplest sound way until the group is built in order/nvforder_parametros.cpp, which
// replaces this file.

#include "order/nvforder.h"

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::CarregaParametrosFilial() {
    GravaLogPedido(QStringLiteral("CarregaParametrosFilial"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::LimpaPromocaoItem(TDataSet* /*Linha*/) {
    GravaLogPedido(QStringLiteral("LimpaPromocaoItem"), QStringLiteral("1"));
}

// Stand-in: answers 0; changes nothing.
double TfrmOrder::LePesoBalanca() {
    return 0;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::QuantidadePelaBalanca() {
    GravaLogPedido(QStringLiteral("QuantidadePelaBalanca"), QStringLiteral("1"));
}

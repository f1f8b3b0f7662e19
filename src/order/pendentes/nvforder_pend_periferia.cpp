// Stand-ins of the order screen's product suggestion and wholesale grid: each keeps its contract in
// the simplest sound way until it is built in order/nvforder_periferia.cpp, which then replaces
// this file.

#include "order/nvforder.h"

// Stand-in: answers an empty text; changes nothing.
QString TfrmOrder::VerificaVarejo(const QString& /*FILPRE*/, const QString& /*CODPRE*/) {
    return QString();
}

/*
 * Returns an SQL condition on TIPENT and ENTATI; SepararTip3 adds type '3' under Televendas and is
 * ignored otherwise.
 */
#include "order/NVUEntregaPedido.h"

QString FiltroTiposEntrega(bool Televendas, bool SepararTip3) {
    // type "4" (another store) is never offered
    if (!Televendas) return QStringLiteral(" (TIPENT IN ('0','1','2','3','5','6','7')) AND (ENTATI='T') ");
    if (SepararTip3) return QStringLiteral(" (TIPENT IN ('2', '3', '7')) AND (ENTATI='T') ");
    return QStringLiteral(" (TIPENT IN ('2','7')) AND (ENTATI='T') ");
}

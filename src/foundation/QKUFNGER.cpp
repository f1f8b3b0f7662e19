/*
 * Supplies the fixed release and build numbers as texts, the release prefix being optional.
 */
#include "foundation/QKUFNGER.h"

int NumeroRelease() {
    return 4;
}

QString VersaoRelease(int, bool SemPrefixo) {
    return (SemPrefixo ? QString() : QStringLiteral("r")) + QString::number(NumeroRelease());
}

QString VersaoBuild() {
    return QStringLiteral("build ") + QString::number(503);
}

// Stand-ins of the order screen's kit and tint components, dispensing queue and tinting-order format: each
// keeps its contract in the simplest sound way until the group is built, which replaces this file.

#include "order/nvforder.h"

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AbreComponentesKit(const QString& /*FILMAT*/, const QString& /*CODMAT*/, int /*CODCOR*/,
                                   int /*CODTAM*/) {
    GravaLogPedido(QStringLiteral("AbreComponentesKit"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::AbreComponentesTinta(const QString& /*FILTIN*/, const QString& /*SEQTIN*/) {
    GravaLogPedido(QStringLiteral("AbreComponentesTinta"), QStringLiteral("1"));
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::CarregaComponentesItem(const QString& /*FILMAT*/, const QString& /*CODMAT*/, int /*CODCOR*/,
                                       int /*CODTAM*/, const QString& /*SEQTIN*/, const QString& /*FILTIN*/,
                                       bool /*Teste*/) {
    return false;
}

// Stand-in: answers false; changes nothing.
bool TfrmOrder::EhProdutoKit(const QString& /*FILMAT*/, const QString& /*CODMAT*/, int /*CODCOR*/,
                             int /*CODTAM*/) {
    return false;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::btnDETKITClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("btnDETKITClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::EnviaTintasFilaDispensa(const QString& /*CODFIL*/, const QString& /*NUMPED*/, int /*Sistema*/,
                                        const QString& /*TIPPED*/) {
    GravaLogPedido(QStringLiteral("EnviaTintasFilaDispensa"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::MenuItemAlterarFormatoDavClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("MenuItemAlterarFormatoDavClick"), QStringLiteral("1"));
}

// Stand-ins of the order screen's profitability columns and dialog: each keeps its contract in the
// simplest sound way until the group is built in order/nvforder_lucratividade.cpp, which replaces this file.

#include "order/nvforder.h"

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::BtnLucClick(const QString& /*Sender*/) {
    GravaLogPedido(QStringLiteral("BtnLucClick"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::BuscarColunasLucratividade() {
    GravaLogPedido(QStringLiteral("BuscarColunasLucratividade"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::ManipulaColunasLucratividade() {
    GravaLogPedido(QStringLiteral("ManipulaColunasLucratividade"), QStringLiteral("1"));
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::UpdateFooterLucratividade() {
    GravaLogPedido(QStringLiteral("UpdateFooterLucratividade"), QStringLiteral("1"));
}

// Stand-in: the branch parameter EXIBE_LUC_GRIDIOR.
bool TfrmOrder::VerificaPermissaoLucratividade() {
    return FExibeLucGridIor;
}

// Stand-in: writes its trace step; changes nothing.
void TfrmOrder::gd_LookupCalcCellColors(bool /*Destacada*/, const QString& /*PROMOC*/, TColor& /*Fundo*/,
                                        TColor& /*Fonte*/) {
    GravaLogPedido(QStringLiteral("gd_LookupCalcCellColors"), QStringLiteral("1"));
}
